// SPDX-License-Identifier: Apache-2.0
#pragma once
// The three percentage grids of a wallet policy (line groups, article lines,
// articles): their cell lists, loading a policy's rows into them, and writing
// them back inside the policy's save transaction.
#include "editors/RegistroPolitica.h"

#include <QString>

namespace sx {

class Grid;
class ListaCombo;

namespace db {
class Conexion;
}

inline const QString kComboGrupos = QStringLiteral("CBOGRUPOS");
inline const QString kComboLineas = QStringLiteral("CBOLINEAS");

// The columns a row needs to be complete, one text per grid (F_ValidarRenglones).
inline const QString kRequeridosGrupos = QStringLiteral("GRUPO_LINEA_ID,PCTJE_MONEDERO");
inline const QString kRequeridosLineas = QStringLiteral("LINEA_ARTICULO_ID,PCTJE_MONEDERO");
inline const QString kRequeridosArticulos = QStringLiteral("ARTICULO_ID,NOMBRE_ARTICULO,PCTJE_MONEDERO");

// Fill a cell list with the ERP's line groups (in the order the database gives)
// or article lines (by name): one item per row, text NOMBRE, value the id. The
// rows are read once and kept for the next call; recargar reads them again.
// Items are added only when this call read rows; true then. A failed read has
// shown its message.
bool F_LlenarGrupos(ListaCombo *destino, bool recargar);
bool F_LlenarLineas(ListaCombo *destino, bool recargar);

// Append the stored rows of policy politicaId to the grid, in name order. True
// when the query ran (a failure has shown its message and adds nothing).
bool F_CargarGruposPolitica(Grid *grid, int politicaId);
bool F_CargarLineasPolitica(Grid *grid, int politicaId);
bool F_CargarArticulosPolitica(Grid *grid, int politicaId);

// Grid settings, cell list and stored rows of one grid.
void F_PrepararGridGrupos(Grid *grid, int politicaId);
void F_PrepararGridLineas(Grid *grid, int politicaId);
void F_PrepararGridArticulos(Grid *grid, int politicaId);

// The rows of a percentage grid as the save reads them: the id of the group,
// line or article (empty = 0), the article key, the percentage of its text.
QList<PorcentajeRenglon> RenglonesDeGrid(const Grid *grid, SetPolitica set);

// Replace the policy's rows of one set by the grid's rows, on the save's open
// connection and transaction. Groups and lines need an id above 1, articles
// above 0; other rows are skipped. A failed delete has shown its message; a
// failed insert (run silent) leaves its translation in UltimoError and sets
// *insercionFallida. False on the first failure.
bool F_GuardaGruposMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId,
                            bool *insercionFallida = nullptr);
bool F_GuardaLineasMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId,
                            bool *insercionFallida = nullptr);
bool F_GuardaArticulosMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId,
                               bool *insercionFallida = nullptr);

} // namespace sx
