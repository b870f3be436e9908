// SPDX-License-Identifier: Apache-2.0
#pragma once
// A paged report painted with QPainter on any QPagedPaintDevice: a PDF file
// (QPdfWriter, no display needed), a printer or the print preview (QPrinter).
// The first page opens with the company, the title and the heading lines; the
// next ones with a short heading. The table's column headers repeat on every
// page; the closing lines and an optional drawing follow the last row; every
// page ends with the date printed and "Página n de m".
#include "informes/Papel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QFont;
class QPainter;
class QPagedPaintDevice;
class QPaintDevice;
class QRectF;

namespace sx {

// The reports' one typeface (DejaVu Sans, installed with the program's
// packages; a sans serif where it is missing) at a size in points.
QFont FuenteInforme(qreal puntos, bool negrita = false);
// Millimetres in the device's pixels.
qreal MmEnPixeles(const QPaintDevice &dispositivo, qreal mm);

struct ColumnaInforme {
    QString titulo;
    Qt::Alignment alineacion = Qt::AlignLeft;
    // Takes the width the other columns leave (a name, an article); a text
    // that still does not fit is shortened with "…", never cut.
    bool estirar = false;
};

// A heading or closing line: a label and its value, or only a label (a whole line).
struct LineaInforme {
    QString etiqueta;
    QString valor;
    bool negrita = false;
};

class Informe {
public:
    QString titulo;
    QString empresa;
    QVector<LineaInforme> encabezado; // first page, under the title
    QString continuacion;             // the next pages, under the title
    QVector<ColumnaInforme> columnas;
    QVector<QStringList> filas;   // the cells as printed, one text per column
    QString sinFilas;             // the table's only line when there are no rows
    QVector<LineaInforme> cierre; // right-aligned under the table, like a receipt's totals
    // Painted under the closing lines, the page's width and altoDibujoMm
    // high; it goes to a page of its own when it does not fit.
    std::function<void(QPainter &, const QRectF &)> dibujo;
    qreal altoDibujoMm = 0;
    QDateTime impreso;

    // Paints on the device from its current page on and returns the page
    // count; 0 when the painter could not start on it.
    int Dibujar(QPagedPaintDevice &dispositivo) const;
    // The pages it takes on the device, painting nothing.
    int Paginas(const QPagedPaintDevice &dispositivo) const;
};

// The paper, portrait, with the margins every report keeps.
void PrepararPagina(QPagedPaintDevice &dispositivo, Papel papel);

// Writes the report as a PDF file (title and creator set); false with the
// reason in *error. *paginas, when given, gets the page count.
bool GuardarPdf(const Informe &informe, const QString &ruta, Papel papel, QString *error, int *paginas = nullptr);

} // namespace sx
