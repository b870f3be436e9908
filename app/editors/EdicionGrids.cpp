// SPDX-License-Identifier: Apache-2.0
#include "editors/EdicionGrids.h"

#include "db/LiteralesSql.h"
#include "db/Driver.h"
#include "db/Sentencias.h"
#include "editors/Buscar.h"
#include "main/Grid.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <QColor>
#include <QStringList>

namespace sx {

namespace {

const QString kArticuloId = QStringLiteral("ARTICULO_ID");
const QString kNombre = QStringLiteral("NOMBRE_ARTICULO");
const QString kClave = QStringLiteral("CLAVE_ARTICULO");

// The cursor on the last row, in the current column (column 1 when none).
void alUltimoRenglon(Grid *grid)
{
    if (grid->RowCount() == 0)
        grid->AddRow();
    const int col = grid->CurCol() > 0 ? grid->CurCol() : 1;
    grid->SetCurCell(grid->RowCount(), col);
}

bool abrirBusqueda(Grid *articulos, const QString &titulo, const QString &tipo, const QString &buscarEn,
                   const QString &texto, int fila)
{
    if (!articulos)
        return false;
    Buscar *b = FormaBuscar(articulos->window());
    b->F_InitFormBuscar(titulo, tipo, QStringLiteral("artículos "), buscarEn, texto, 1, articulos, false, fila, true,
                        0, nullptr, 0);
    const bool elegido = EjecutarModal(*b) == QDialog::Accepted;
    // The chosen article is in the row already; a cell editor still open holds
    // only what was typed to search for it.
    if (elegido && articulos->Editing())
        articulos->CancelEdit();
    return elegido;
}

} // namespace

QString F_ValidarRenglones(Grid *grid, int filaActual, const QString &requeridos, bool agregar, bool quitarBlanco)
{
    if (!grid || filaActual == 0)
        return QString();
    const QStringList claves = requeridos.split(QLatin1Char(','));
    QVector<int> columnas;
    for (const QString &clave : claves)
        columnas << grid->ColIndex(clave.trimmed());

    bool incompleto = false;
    int blanco = 0; // the last row with every required cell empty
    for (int f = 1; f <= grid->RowCount(); ++f) {
        int vacias = 0;
        for (int col : columnas) {
            if (!grid->CellText(f, col).isEmpty())
                continue;
            incompleto = true;
            ++vacias;
            if (agregar)
                break;
        }
        if (!agregar && vacias == columnas.size())
            blanco = f;
    }

    if (!incompleto) {
        if (!agregar)
            return QString();
        grid->AddRow();
        return QStringLiteral("N");
    }
    if (quitarBlanco && blanco > 0) {
        // The blank row goes, not whatever row is last: a filled last row
        // would be lost when the blank one sits above it.
        grid->RemoveRow(blanco);
        alUltimoRenglon(grid);
        return QStringLiteral("E");
    }
    return QStringLiteral("X");
}

void F_ElimarFila(Grid *PxGrid)
{
    if (!PxGrid)
        return;
    PxGrid->RemoveRow(PxGrid->CurRow());
    alUltimoRenglon(PxGrid);
}

bool F_BuscarArticulo(QString LcDato, const QString &BuscarX, Grid *PlOrigen, int PnReg)
{
    if (!PlOrigen)
        return false;
    const bool porClave = BuscarX == kBuscarArticulosClave;
    const QString consulta = porClave
        ? QStringLiteral("SELECT CA.CLAVE_ARTICULO, A.NOMBRE AS NOMBRE_ARTICULO, A.UNIDAD_VENTA AS UMED, "
                         "A.ARTICULO_ID, A.ES_JUEGO FROM (CLAVES_ARTICULOS CA INNER JOIN ARTICULOS A ON "
                         "CA.ARTICULO_ID=A.ARTICULO_ID) WHERE CLAVE_ARTICULO=")
            + db::TextoSql(LcDato)
        : QStringLiteral("SELECT A.NOMBRE AS NOMBRE_ARTICULO, A.UNIDAD_VENTA AS UMED, A.ARTICULO_ID, A.ES_JUEGO "
                         "FROM ARTICULOS A WHERE A.NOMBRE=")
            + db::TextoSql(LcDato);

    db::Conexion c;
    db::Recordset rs;
    // A failed query has shown its message; it finds nothing.
    if (!db::F_ConsultarSQL(c, rs, consulta, db::BD_EMPRESA) || !rs.abierto() || rs.recordCount() == 0)
        return false;
    rs.moveFirst();
    // The row being edited: a commit made by clicking another cell arrives
    // when the current row has already moved on.
    const int fila = (PnReg >= 1 && PnReg <= PlOrigen->RowCount()) ? PnReg : PlOrigen->CurRow();
    const QString articuloId = rs.campo(kArticuloId).aTexto();
    PlOrigen->SetCellValue(fila, kArticuloId, articuloId);
    PlOrigen->SetCellValue(fila, kNombre, rs.campo(kNombre).aTexto());
    if (porClave) {
        PlOrigen->SetCellValue(fila, kClave, rs.campo(kClave).aTexto());
    } else if (F_ExisteColumna(PlOrigen, kClave)) {
        PlOrigen->SetCellValue(fila, kClave,
                               db::F_ObtenerDato(QStringLiteral("EXECUTE PROCEDURE GET_CLAVE_ART (") + articuloId
                                                     + QLatin1Char(')'),
                                                 kClave));
    }
    for (int col = 1; col <= PlOrigen->ColCount(); ++col) {
        PlOrigen->SetCellForeColor(fila, col, QColor());
        PlOrigen->SetCellBold(fila, col, false);
    }
    return true;
}

bool F_ExisteColumna(const Grid *grid, const QString &clave)
{
    return grid && grid->RowCount() > 0 && grid->ColIndex(clave) > 0;
}

bool F_BuscarArticuloPorNombre(Grid *articulos, const QString &texto, int fila)
{
    return abrirBusqueda(articulos, QStringLiteral("Buscar artículo por nombre"), QStringLiteral("Nombre:"),
                         kBuscarArticulosNombre, texto, fila);
}

bool F_BuscarArticuloPorClave(Grid *articulos, const QString &texto, int fila)
{
    return abrirBusqueda(articulos, QStringLiteral("Buscar artículo por clave"), QStringLiteral("Clave:"),
                         kBuscarArticulosClave, texto, fila);
}

} // namespace sx
