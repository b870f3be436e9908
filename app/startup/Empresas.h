// SPDX-License-Identifier: Apache-2.0
#pragma once
// The company list of the configuration database, kept in memory for the rest
// of the run once loaded.
#include "db/Driver.h"

namespace sx {

class Grid;

// The program-wide company recordset and whether it has been loaded.
db::Recordset &RsEmpresas();
bool EmpresasCargadas();

// Fills the grid with the companies (NOMBRE_CORTO order); reload forgets the
// list loaded before. True when the list is available. A failed load counts as
// loaded until the next reload (and keeps answering false).
bool F_LlenarEmpresas(Grid *grid, bool recargar);

} // namespace sx
