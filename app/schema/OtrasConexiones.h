// SPDX-License-Identifier: Apache-2.0
#pragma once
// The other connections to the company database that have used the wallet,
// as the database's monitoring tables show them.
#include <QStringList>

namespace sx {

// One line per other attachment that has read or written a wallet table or
// the point-of-sale tables the wallet hooks into: user, address, program and
// process. Empty when there are none or they cannot be read.
QStringList OtrasConexionesDelMonedero();

// The warning that names them and asks to close them.
QString MensajeOtrasConexiones(const QStringList &conexiones);

// Shows that warning when there are such connections; true when there are none.
bool AvisarOtrasConexiones();

} // namespace sx
