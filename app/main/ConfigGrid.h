// SPDX-License-Identifier: Apache-2.0
#pragma once
// Prepares a grid for a list key: empties it, gives it the common look, creates
// the key's columns and applies the user's stored preferences.
//
// Preferences are read (never written) from the settings application "VELSO",
// section = the grid's objectName, key = word + upper-case session user:
//   "Col"    column layout, entries in display order separated by ',':
//              KEY:width[:visible]      e.g. NOMBRE:250:1,USAR_MONEDERO:90:1
//            width in pixels (0..10000), visible 1 or 0 (kept when omitted).
//            Columns not named keep their order after the named ones; keys the
//            grid does not have are skipped.
//   "Sort"   sort order, entries separated by ',':
//              KEY [ASC|DESC]           e.g. NOMBRE DESC,USAR_MONEDERO
//            The rows are sorted by the shown text (numbers as numbers) after
//            every fill; keys the grid does not have are skipped.
//   "Lineas" "H", "V" or "A": horizontal, vertical or both grid lines.
//   "AlineacionColumnas" "C" centres every column header; anything else
//            aligns them left (cell alignment stays as the columns define it).
// ';' also separates entries, but only inside a quoted value: unquoted, it
// starts a comment in the INI file. A "Col" or "Sort" text that cannot be read
// is ignored whole.
#include <QFont>
#include <QString>

namespace sx {

class Grid;

inline const QString kListaPoliticas = QStringLiteral("LISTA_POLITICAS_MONEDERO");
inline const QString kListaFormasCobro = QStringLiteral("LISTA_FORMAS_COBRO");
inline const QString kListaTiposClientes = QStringLiteral("LISTA_TIPOS_CLIENTES");
inline const QString kListaSaldosClientes = QStringLiteral("LISTA_SALDOS_CLIENTES");
inline const QString kEstadoCuentaMonedero = QStringLiteral("ESTADO_CUENTA_MONEDERO");
inline const QString kListaEmpresas = QStringLiteral("LISTA_EMPRESAS");
inline const QString kMonederoGrupos = QStringLiteral("MONEDERO_GRUPOS");
inline const QString kMonederoLineas = QStringLiteral("MONEDERO_LINEAS");
inline const QString kMonederoArticulos = QStringLiteral("MONEDERO_ARTICULOS");

// Tahoma at the given size; on systems without Tahoma a similar sans serif.
QFont FuenteTahoma(qreal puntos = 8, bool negrita = false);
// Row height of the prepared grids: 16 px, more if the font needs it.
int AltoFilaGrid();

void F_ConfigurarGrid(Grid *grid, const QString &clave);
// Its two inner steps.
void F_DefinirColumnas(Grid *grid, const QString &clave);
void F_AplicarPreferenciasGrid(Grid *grid);

} // namespace sx
