// SPDX-License-Identifier: Apache-2.0
#pragma once
// The lists of the main window: their queries, loading them into the list
// grid, deleting a record with its row, and keeping the row of a record an
// editor has just saved up to date without a reload.
//
// Deletes and refreshes touch the grid only while the main window shows the
// list of their table (F_MANDAOPCION); the grid argument may be nullptr.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QVector>

namespace sx {

class Grid;
struct SaldoCliente;

// A list key with its query, the column that holds each row's identifier and
// the table name by which an editor is chosen for a row.
struct DatosLista {
    QString clave;
    QString consulta;
    QString columnaId;
    QString tabla;
};

// nullptr for a key that names none of the lists.
const DatosLista *ListaPorClave(const QString &clave);

// Fill a grid already prepared by F_ConfigurarGrid, rows in name order. A query
// that fails has shown its message; the grid keeps its columns and no rows.
void F_CargarListaPoliticas(Grid *grid);
void F_CargarListaFormasCobro(Grid *grid);
void F_CargarListaTiposClientes(Grid *grid);
// The customers' wallet balances; read only (the point of sale alone changes them).
void CargarListaSaldosClientes(Grid *grid);
// Rows read elsewhere (the main window reads them on a worker) made ready
// away from the window's thread, so the window only puts them in: the cells
// in the order of the grid's columns, the rows in the order they come (in the
// grid's name order when porNombre: LeerSaldosClientes with OrdenTextos),
// their total in cents. Values stay raw: the amount with a point, the date ISO.
struct CeldasSaldos {
    QVector<QVariantList> celdas;
    bool porNombre = false; // in the order SortRows on NOMBRE gives
    qint64 total = 0;
};
CeldasSaldos PrepararListaSaldos(const QVector<SaldoCliente> &filas, const QStringList &columnas, bool porNombre);
// Whether the list's rows go in by name: a fresh list (nueva) without a stored
// order, or one the grid keeps by name alone.
bool ListaSaldosPorNombre(const Grid *grid, bool nueva);
// The grid's column keys, in order, for PrepararListaSaldos.
QStringList ColumnasGrid(const Grid *grid);
// Fills the grid with them: in name order when they come so (a fresh list
// without a stored order, or a list kept by name); in the grid's own order else.
void LlenarListaSaldosClientes(Grid *grid, CeldasSaldos &&celdas);
// Sum of the SALDO column of the balances list, in cents.
qint64 TotalSaldosLista(const Grid *grid);

// Delete the record from the company database and, when its list is shown, its
// row. False when the database refused (the table's message has been shown) or
// could not be opened (nothing shown; the translation is in UltimoError).
bool F_EliminarFormaCobro(Grid *grid, int id);
bool F_EliminarTipoCliente(Grid *grid, int id);
bool F_EliminarPolitica(Grid *grid, int id);

// After an editor's save. modo 1: the record is new, a row is appended;
// modo 2: the row of the identifier is rewritten (none when it is not listed).
// Flags are 'S' or 'N'; a wallet payment method or an active policy clears the
// mark of every other row. The list is not re-sorted.
void F_ActualizaFormaCobroLista(Grid *grid, int id, const QString &nombre, const QString &usarMonedero,
                                int modo);
void F_ActualizaTipoClienteLista(Grid *grid, int id, const QString &nombre, const QString &usarMonedero,
                                 int modo);
void F_ActualizaPoliticaLista(Grid *grid, int id, const QString &nombre, float pctjeMonedero,
                              const QString &activo, int modo);

// The first row whose displayed text under the column equals texto exactly; 0 when none.
int F_BuscarFila(Grid *grid, const QString &columna, const QString &texto);

} // namespace sx
