// SPDX-License-Identifier: Apache-2.0
#include "main/Listas.h"

#include "db/LiteralesSql.h"
#include "db/Sentencias.h"
#include "main/ConfigGrid.h"
#include "main/EnParalelo.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "monedero/Movimientos.h"
#include "ui/Mensajes.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace sx {

namespace {

// Each entry gives a list's key, its query, its id column and a further name. The queries turn 'S'
// flags into 1 or 0 for the check-box columns. With the LEFT JOINs, rows missing from the KVR
// table still appear: their NULL flag falls to the ELSE and gives 0.
const DatosLista kListas[] = {
    {kListaPoliticas,
     QStringLiteral("SELECT POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, CASE WHEN ACTIVO = 'S' THEN 1 "
                    "ELSE 0 END AS ACTIVO FROM KVR_POLITICAS_MONEDERO"),
     QStringLiteral("POLITICA_MONEDERO_ID"), QStringLiteral("POLITICAS_MONEDERO")},
    {kListaFormasCobro,
     QStringLiteral("SELECT A.FORMA_COBRO_ID, NOMBRE, CASE WHEN USAR_MONEDERO = 'S' THEN 1 ELSE 0 END AS "
                    "USAR_MONEDERO FROM FORMAS_COBRO A LEFT JOIN KVR_FORMA_COBRO_MONEDERO B ON "
                    "(A.FORMA_COBRO_ID = B.FORMA_COBRO_ID)"),
     QStringLiteral("FORMA_COBRO_ID"), QStringLiteral("FORMAS_COBROS")},
    {kListaTiposClientes,
     QStringLiteral("SELECT NOMBRE, A.TIPO_CLIENTE_ID, ES_PREDET, CASE WHEN USAR_MONEDERO = 'S' THEN 1 ELSE "
                    "0 END AS USAR_MONEDERO FROM TIPOS_CLIENTES A LEFT JOIN KVR_TIPOS_CLIENTES B ON "
                    "(A.TIPO_CLIENTE_ID = B.TIPO_CLIENTE_ID)"),
     QStringLiteral("TIPO_CLIENTE_ID"), QStringLiteral("TIPOS_CLIENTES")},
    {kListaSaldosClientes, ConsultaSaldosClientes(), QStringLiteral("CLIENTE_ID"),
     QStringLiteral("SALDOS_CLIENTES")},
};

void cargarLista(Grid *grid, const QString &clave)
{
    const DatosLista *lista = ListaPorClave(clave);
    // A null grid or an unknown key does nothing.
    if (!grid || !lista)
        return;
    db::Conexion c;
    if (!db::F_ConectarBD(c, db::BD_EMPRESA, false)) {
        // The grid stays empty; say why rather than show an empty list as if it were true.
        const QString error = db::Estado().UltimoError;
        MsgBox(error.isEmpty() ? QStringLiteral("No se pudo abrir la base de datos de la empresa.") : error,
               Icono::Error, Botones::Aceptar, kTituloComun);
        return;
    }
    db::Recordset rs;
    // A failed query or an empty result leaves the grid as it was.
    if (db::F_EjecutarSQL(c, lista->consulta, &rs, false)) {
        try {
            if (rs.recordCount() > 0) {
                // The recordset is sorted by NOMBRE before filling. The grid's own sort then
                // redoes it with the Spanish collator, unless the user stored a different order.
                rs.setSort(QStringLiteral("NOMBRE ASC"));
                grid->FillFromRS(rs);
                // Names in Spanish order ("Álvarez" before "Méndez"), unless the user stored an order.
                if (grid->SortText().isEmpty())
                    grid->SortRows(grid->ColIndex(QStringLiteral("NOMBRE")));
            }
        } catch (const db::DbError &) {
            // Every list query has NOMBRE; nothing more to do if the rows cannot be read.
        }
    }
    rs.detach();
}

// The delete of one record; the row goes only once the delete is committed.
bool eliminar(Grid *grid, int id, const QString &sentencia, const QString &clave, const QString &mensaje)
{
    db::Conexion c;
    if (!db::F_ConectarBD(c, db::BD_EMPRESA, true))
        return false;
    if (!db::F_EjecutarSQL(c, sentencia + QString::number(id), nullptr, true)) {
        MsgBox(mensaje, Icono::Error, Botones::Aceptar, kTituloComun);
        return false;
    }
    if (!db::F_DesconectarBD(c, true))
        return false;
    if (grid && F_MANDAOPCION() == clave) {
        const int fila = F_BuscarFila(grid, ListaPorClave(clave)->columnaId, QString::number(id));
        if (fila > 0)
            grid->RemoveRow(fila);
    }
    return true;
}

// The row a refresh writes: a new last row (modo 1) or the row of the id (modo 2); 0 for none.
int filaDeRefresco(Grid *grid, const QString &clave, int id, int modo)
{
    if (!grid || F_MANDAOPCION() != clave)
        return 0;
    if (modo == 1) {
        grid->AddRow();
        return grid->RowCount();
    }
    if (modo == 2)
        return F_BuscarFila(grid, ListaPorClave(clave)->columnaId, QString::number(id));
    return 0;
}

void desmarcarTodas(Grid *grid, const QString &columna)
{
    for (int f = 1; f <= grid->RowCount(); ++f)
        grid->SetCellValue(f, columna, 0);
}

int marca(const QString &bandera)
{
    // Only an exact "S" counts: "s", "N" and empty all give 0.
    return bandera == QLatin1String("S") ? 1 : 0;
}

// The shortest text that reads back as the same single-precision number, in
// plain notation, as a loaded row shows the stored value (12.5, 0.0005; never
// 12.5000000 nor 5e-04).
QString textoPorcentaje(float v)
{
    // to_chars with fixed notation and no precision writes the shortest digits that read back as
    // the same float. For example, 12.5f gives "12.5" and 0.0005f gives "0.0005". If to_chars
    // fails, Qt's shortest form is used instead.
    if (v == 0.0f)
        return QStringLiteral("0"); // also for -0
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString::number(static_cast<double>(v), 'f', QLocale::FloatingPointShortest);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}

} // namespace

// A linear search with an exact, case-sensitive match. Returns nullptr for an unknown key.
const DatosLista *ListaPorClave(const QString &clave)
{
    for (const DatosLista &l : kListas)
        if (l.clave == clave)
            return &l;
    return nullptr;
}

void F_CargarListaPoliticas(Grid *grid)
{
    cargarLista(grid, kListaPoliticas);
}

void F_CargarListaFormasCobro(Grid *grid)
{
    cargarLista(grid, kListaFormasCobro);
}

void F_CargarListaTiposClientes(Grid *grid)
{
    cargarLista(grid, kListaTiposClientes);
}

void CargarListaSaldosClientes(Grid *grid)
{
    cargarLista(grid, kListaSaldosClientes);
}

bool ListaSaldosPorNombre(const Grid *grid, bool nueva)
{
    // A fresh list without a stored order goes by name; one the grid keeps by name stays so.
    const int col = grid->ColIndex(QStringLiteral("NOMBRE"));
    if (nueva && grid->SortText().isEmpty())
        return col > 0;
    // Returns false when there is no NOMBRE column. Otherwise it is true for a fresh list with no
    // stored order, or when the grid is sorted ascending by NOMBRE.
    return col > 0 && grid->SortCol() == col && !grid->SortDesc();
}

QStringList ColumnasGrid(const Grid *grid)
{
    QStringList claves;
    // Column keys are 1-based and in grid order. A null grid gives an empty list.
    for (int c = 1; grid && c <= grid->ColCount(); ++c)
        claves << grid->ColKey(c);
    return claves;
}

CeldasSaldos PrepararListaSaldos(const QVector<SaldoCliente> &filas, const QStringList &columnas, bool porNombre)
{
    const QStringList claves = {QStringLiteral("CLIENTE_ID"), QStringLiteral("NOMBRE"), QStringLiteral("TIPO_CLIENTE"),
                                QStringLiteral("SALDO"), QStringLiteral("FECHA_ULT_MOVTO")};
    // colDe maps each grid column to its index among the five values below, or -1. For example,
    // the columns {NOMBRE, X, SALDO} give {1, -1, 3}, and X gets a null value.
    QVector<int> colDe(columnas.size());
    for (int c = 0; c < columnas.size(); ++c)
        colDe[c] = claves.indexOf(columnas[c]);
    CeldasSaldos r;
    r.porNombre = porNombre;
    // resize makes every row's list before the threads start. Each half then writes only its own
    // rows, so the threads share no list.
    r.celdas.resize(filas.size());
    // Each half of the rows on its own thread, into its own cells.
    QVariantList *celdas = r.celdas.data();
    EnDosMitades(static_cast<int>(filas.size()), [&](int desde, int hasta) {
        for (int k = desde; k < hasta; ++k) {
            const SaldoCliente &s = filas[k];
            const QVariant valores[] = {QString::number(s.clienteId), s.nombre, s.tipo, TextoImporte(s.saldo),
                                        s.ultimoMovto.isValid() ? db::FechaIso(s.ultimoMovto) : QVariant()};
            QVariantList &fila = celdas[k];
            fila.reserve(columnas.size());
            for (int c = 0; c < columnas.size(); ++c)
                fila << (colDe[c] >= 0 ? valores[colDe[c]] : QVariant());
        }
    });
    // The total is summed in cents on the calling thread once both halves are done.
    for (const SaldoCliente &s : filas)
        r.total += s.saldo;
    return r;
}

void LlenarListaSaldosClientes(Grid *grid, CeldasSaldos &&celdas)
{
    if (!grid)
        return;
    // A header clicked while the rows were made wins over their name order.
    const int col = grid->ColIndex(QStringLiteral("NOMBRE"));
    // A column of 0 is not a valid column, so ReplaceRows applies the grid's stored order. With
    // NOMBRE it only sets the header indicator and trusts that the rows are already in order.
    const bool enOrden = celdas.porNombre && (!grid->IsSorted() || (grid->SortCol() == col && !grid->SortDesc()));
    grid->ReplaceRows(std::move(celdas.celdas), enOrden ? col : 0);
}

qint64 TotalSaldosLista(const Grid *grid)
{
    qint64 total = 0;
    if (!grid)
        return 0;
    // Uses the same cents rounding as SaldosDeLaLista, so the two totals agree.
    for (int f = 1; f <= grid->RowCount(); ++f)
        total += std::llround(grid->CellValue(f, QStringLiteral("SALDO")).toDouble() * 100.0);
    return total;
}

bool F_EliminarFormaCobro(Grid *grid, int id)
{
    return eliminar(grid, id, QStringLiteral("DELETE FROM FORMAS_COBRO WHERE FORMA_COBRO_ID = "), kListaFormasCobro,
                    QStringLiteral("Esta forma de cobro no se puede eliminar, debido a que esta asignada a algún "
                                   "elemento."));
}

bool F_EliminarTipoCliente(Grid *grid, int id)
{
    return eliminar(grid, id, QStringLiteral("DELETE FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID="),
                    kListaTiposClientes,
                    QStringLiteral("Este tipo de cliente no se puede eliminar, debido a que esta asignado a algún "
                                   "documento."));
}

bool F_EliminarPolitica(Grid *grid, int id)
{
    return eliminar(grid, id, QStringLiteral("DELETE FROM KVR_POLITICAS_MONEDERO WHERE POLITICA_MONEDERO_ID = "),
                    kListaPoliticas,
                    QStringLiteral("Esta política de monedero no se puede eliminar, debido a que esta asignada a "
                                   "algún elemento."));
}

void F_ActualizaFormaCobroLista(Grid *grid, int id, const QString &nombre, const QString &usarMonedero, int modo)
{
    const int fila = filaDeRefresco(grid, kListaFormasCobro, id, modo);
    if (fila == 0)
        return;
    grid->SetCellValue(fila, QStringLiteral("FORMA_COBRO_ID"), QString::number(id));
    // Only one payment method pays with the wallet.
    if (marca(usarMonedero) == 1)
        desmarcarTodas(grid, QStringLiteral("USAR_MONEDERO"));
    grid->SetCellValue(fila, QStringLiteral("USAR_MONEDERO"), marca(usarMonedero));
    grid->SetCellValue(fila, QStringLiteral("NOMBRE"), nombre);
}

void F_ActualizaTipoClienteLista(Grid *grid, int id, const QString &nombre, const QString &usarMonedero, int modo)
{
    const int fila = filaDeRefresco(grid, kListaTiposClientes, id, modo);
    if (fila == 0)
        return;
    grid->SetCellValue(fila, QStringLiteral("TIPO_CLIENTE_ID"), QString::number(id));
    grid->SetCellValue(fila, QStringLiteral("USAR_MONEDERO"), marca(usarMonedero));
    grid->SetCellValue(fila, QStringLiteral("NOMBRE"), nombre);
}

void F_ActualizaPoliticaLista(Grid *grid, int id, const QString &nombre, float pctjeMonedero,
                              const QString &activo, int modo)
{
    const int fila = filaDeRefresco(grid, kListaPoliticas, id, modo);
    if (fila == 0)
        return;
    grid->SetCellValue(fila, QStringLiteral("POLITICA_MONEDERO_ID"), QString::number(id));
    grid->SetCellValue(fila, QStringLiteral("NOMBRE"), nombre);
    // The percentage is written as text, in the same form a loaded row shows.
    grid->SetCellValue(fila, QStringLiteral("PCTJE_MONEDERO"), textoPorcentaje(pctjeMonedero));
    // Only one policy is active.
    if (marca(activo) == 1)
        desmarcarTodas(grid, QStringLiteral("ACTIVO"));
    grid->SetCellValue(fila, QStringLiteral("ACTIVO"), marca(activo));
}

int F_BuscarFila(Grid *grid, const QString &columna, const QString &texto)
{
    // A null grid gives 0, which callers treat as no row.
    return grid ? grid->FindRow(columna, texto) : 0;
}

} // namespace sx
