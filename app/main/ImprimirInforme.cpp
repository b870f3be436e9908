// SPDX-License-Identifier: Apache-2.0
#include "main/ImprimirInforme.h"

#include "main/Grid.h"
#include "ui/Mensajes.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cmath>

namespace sx {

bool MostrarVistaPrevia(const Informe &informe, QWidget *padre)
{
    // HighResolution sets the printer to the device's full resolution. The report draws through
    // the painter it is given, so the mode changes only how finely the preview and the print come
    // out.
    QPrinter impresora(QPrinter::HighResolution);
    // A real printer keeps the paper it is set up with; only the margins are the report's.
    if (impresora.outputFormat() == QPrinter::PdfFormat || impresora.printerName().isEmpty()) {
        PrepararPagina(impresora, PapelPredeterminado());
    } else {
        QPageLayout pagina = impresora.pageLayout();
        pagina.setOrientation(QPageLayout::Portrait);
        impresora.setPageLayout(pagina);
        impresora.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    }
    impresora.setDocName(informe.titulo);
    QPrintPreviewDialog vista(&impresora, padre);
    vista.setObjectName(QStringLiteral("VistaPreviaImpresion"));
    // paintRequested fires each time the preview redraws and again when the print button prints,
    // so the report draws itself anew on each page set. The lambda holds informe by reference;
    // that reference is only used while the modal dialog runs inside this call.
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                     [&informe](QPrinter *destino) { informe.Dibujar(*destino); });
    // The result is true only when the dialog was accepted, which its print button does.
    return EjecutarModal(vista) == QDialog::Accepted;
}

bool GuardarPdfPreguntando(const Informe &informe, const QString &titulo, const QString &sugerido,
                           const QString &avisoGuardado)
{
    QString ruta = PreguntarArchivoGuardar(titulo, sugerido, QStringLiteral("Documentos PDF (*.pdf)"));
    // An empty path is how the seam reports a cancel.
    if (ruta.isEmpty())
        return false;
    // For example, "saldos" becomes "saldos.pdf", while "saldos.txt" is kept as it is.
    if (QFileInfo(ruta).suffix().isEmpty())
        ruta += QStringLiteral(".pdf");
    QString error;
    // GuardarPdf fills error, which is then shown next to the native form of the path.
    if (!GuardarPdf(informe, ruta, PapelPredeterminado(), &error)) {
        MsgBox(QStringLiteral("No se pudo guardar el archivo %1: %2").arg(QDir::toNativeSeparators(ruta), error),
               Icono::Error, Botones::Aceptar, kTituloComun);
        return false;
    }
    MsgBox(avisoGuardado.arg(QDir::toNativeSeparators(ruta)), Icono::Informacion, Botones::Aceptar, kTituloComun);
    return true;
}

QVector<SaldoCliente> SaldosDeLaLista(const Grid *grid)
{
    QVector<SaldoCliente> filas;
    if (!grid)
        return filas;
    filas.reserve(grid->RowCount());
    // Grid rows are 1-based. The rows are read in the order they are shown.
    for (int f = 1; f <= grid->RowCount(); ++f) {
        SaldoCliente s;
        s.clienteId = grid->CellValue(f, QStringLiteral("CLIENTE_ID")).toInt();
        s.nombre = grid->CellText(f, QStringLiteral("NOMBRE")).trimmed();
        s.tipo = grid->CellText(f, QStringLiteral("TIPO_CLIENTE")).trimmed();
        // The balance is held in cents and rounded half away from zero: 123.456 gives
        // llround(12345.6) = 12346.
        s.saldo = std::llround(grid->CellValue(f, QStringLiteral("SALDO")).toDouble() * 100.0);
        const QVariant ultimo = grid->CellValue(f, QStringLiteral("FECHA_ULT_MOVTO"));
        // A cell holding a QDate is used as it is. Text is read from its first ten characters as
        // an ISO date, so a trailing time is dropped. Anything else gives an invalid date.
        s.ultimoMovto = ultimo.typeId() == QMetaType::QDate
            ? ultimo.toDate()
            : QDate::fromString(ultimo.toString().trimmed().left(10), Qt::ISODate);
        filas.append(s);
    }
    return filas;
}

} // namespace sx
