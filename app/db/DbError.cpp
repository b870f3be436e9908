// SPDX-License-Identifier: Apache-2.0
#include "db/DbError.h"

namespace sx::db {

// Hands the description to runtime_error as well, so what() gives the same text as descripcion.
DbError::DbError(long n, QString d, QString f)
    : std::runtime_error(d.toStdString()), numero(n), descripcion(std::move(d)), fuente(std::move(f))
{
}

} // namespace sx::db
