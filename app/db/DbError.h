// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one exception of the driver layer.
#include <QString>
#include <stdexcept>

namespace sx::db {

struct DbError : std::runtime_error {
    DbError(long numero, QString descripcion, QString fuente);
    long numero;          // Firebird error code (ISC number), or 0 for our own
    QString descripcion;  // the whole formatted status text
    QString fuente;       // where it came from, e.g. "Firebird" or "Recordset"
};

} // namespace sx::db
