// SPDX-License-Identifier: Apache-2.0
#pragma once
// In-place editing of the policy's percentage grids: the row completeness
// check that appends or drops the blank row, deleting a row, and entering an
// article by its exact key or name or through the search dialog.
#include <QString>

namespace sx {

class Grid;

// Checks the required cells (keys separated by commas) of every row.
// "": no current row, or every row complete without agregar.
// "N": every row complete and agregar: an empty row was appended.
// "E": some row is incomplete, quitarBlanco and a row has all its required
//      cells empty: that row (the last such) was removed and the cursor put
//      on the new last row (same column).
// "X": some row is incomplete, nothing changed.
// With agregar a row counts once however many of its cells are empty.
QString F_ValidarRenglones(Grid *grid, int filaActual, const QString &requeridos, bool agregar, bool quitarBlanco);

// Removes the current row without asking; a grid left without rows gets one
// empty row; the cursor goes to the last row, same column (column 1 if none).
void F_ElimarFila(Grid *PxGrid);

// Looks an article up by its exact key (BuscarX "ARTICULOS_CLAVE") or exact
// name ("ARTICULOS_NOMBRE") and writes ARTICULO_ID, NOMBRE_ARTICULO and
// CLAVE_ARTICULO (the article's main key for a name) into row PnReg (the
// current row when PnReg is not a row), in the default colour and not bold.
// False when nothing was found or the query failed (its message has been shown).
bool F_BuscarArticulo(QString LcDato, const QString &BuscarX, Grid *PlOrigen, int PnReg);

// Whether the grid has a column with that key (read through its last row, so
// a grid without rows has none).
bool F_ExisteColumna(const Grid *grid, const QString &clave);

// Opens the search dialog for articles (modal, through sx::EjecutarModal) on
// the text typed, for row fila of the article grid. True when the user chose
// an article, which has been written into the grid's current row.
bool F_BuscarArticuloPorNombre(Grid *articulos, const QString &texto, int fila);
bool F_BuscarArticuloPorClave(Grid *articulos, const QString &texto, int fila);

} // namespace sx
