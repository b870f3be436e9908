// SPDX-License-Identifier: Apache-2.0
#include "main/ExportarGrid.h"

#include "main/Grid.h"
#include "monedero/Movimientos.h"

#include <QFile>
#include <QHeaderView>

namespace sx {

// Returns an empty string for a null grid, so GuardarCsvPantalla then writes a file holding only
// the byte-order mark.
QString CsvPantalla(const Grid *grid)
{
    if (!grid)
        return {};
    QList<int> columnas;
    const QHeaderView *h = grid->horizontalHeader();
    // The loop goes over visual positions; logicalIndex maps each one to the model column, and +1
    // turns it into the grid's 1-based column. Hidden columns are dropped, so headers and cells
    // keep the order seen on screen.
    for (int v = 0; v < grid->ColCount(); ++v) {
        const int col = h->logicalIndex(v) + 1;
        if (grid->ColVisible(col))
            columnas << col;
    }
    QStringList campos;
    for (const int col : columnas)
        campos << grid->ColCaption(col);
    QString t = LineaCsv(campos);
    // Grid rows are 1-based. Every cell is the displayed text with its surrounding spaces trimmed.
    for (int f = 1; f <= grid->RowCount(); ++f) {
        campos.clear();
        for (const int col : columnas)
            campos << grid->CellText(f, col).trimmed();
        t += LineaCsv(campos);
    }
    return t;
}

bool GuardarCsvPantalla(const Grid *grid, const QString &ruta, QString *error)
{
    QFile f(ruta);
    const QByteArray datos = QByteArrayLiteral("\xEF\xBB\xBF") + CsvPantalla(grid).toUtf8();
    // Any failure (open, a write shorter than the data, or flush) returns false with the file's
    // error string.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.close();
    return true;
}

} // namespace sx
