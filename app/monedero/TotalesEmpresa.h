// SPDX-License-Identifier: Apache-2.0
#pragma once
// The company's wallet figures per month (KVR_MONEDERO_MESES_EMPRESA): the
// tills only add rows to it, readers fold them.
#include "monedero/Movimientos.h"

namespace sx::db {
class Conexion;
}

namespace sx {

// Every month with wallet movements, oldest first, read in one snapshot
// transaction of its own on c (c must have none open). Months with more than
// one row are folded in the same transaction: the rows it summed are deleted
// and their sum written, while rows the tills add meanwhile stay untouched
// because the snapshot never sees them. Folding is only tidying, so when it
// fails (another reader folding at the same moment, no right to write) it is
// undone and the figures read stand. Throws db::DbError when the read fails.
QVector<MesMonedero> LeerMesesEmpresa(db::Conexion &c);

} // namespace sx
