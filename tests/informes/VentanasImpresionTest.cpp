// SPDX-License-Identifier: Apache-2.0
// "Imprimir..." and "Exportar PDF..." of the statement window and of the
// balances list, driven offscreen with the seams scripted: the PDF holds
// exactly what the window shows, the preview is asked for with its pages.
#include "EsperaLecturas.h"
#include "PruebaPdf.h"

#include "main/ConfigGrid.h"
#include "main/EstadoCuenta.h"
#include "main/Grid.h"
#include "main/Principal.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace sx;
using namespace sx::test;

namespace {

class VentanasImpresion : public ConPrincipal<PruebaMovimientos> {
protected:
    void mostrarSaldos()
    {
        auto *boton = ventana->findChild<QToolButton *>(QStringLiteral("OpSaldosClientes"));
        ASSERT_NE(boton, nullptr);
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_EQ(F_MANDAOPCION(), kListaSaldosClientes);
        EsperarLecturas();
    }
    VentanaEstadoCuenta *abrirEstado()
    {
        VentanaEstadoCuenta *e = AbrirEstadoCuenta(cliente, ventana.get());
        EsperarLecturas();
        // EXPECT rather than ASSERT because this helper returns a pointer, and gtest's ASSERT
        // macros only work in functions returning void; callers check the pointer for null
        // themselves.
        EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
        return e;
    }
    // The preview's page count and paper, answered by closing it.
    void esperarVistaPrevia(EjecutorGuion &ejecutor, int *paginas, QPageSize::PageSizeId *papel)
    {
        // The step runs on the dialog when the window opens it, so the caller's locals must
        // outlive the click that shows the preview. reject() closes it without printing. When the
        // dialog is not a QPrintPreviewDialog, papel stays as the caller set it, so
        // QPageSize::Custom shows that no paper was read.
        ejecutor.encolar([paginas, papel](QDialog &d) {
            auto *vista = d.findChild<QPrintPreviewWidget *>();
            ASSERT_NE(vista, nullptr);
            *paginas = vista->pageCount();
            if (auto *dialogo = qobject_cast<QPrintPreviewDialog *>(&d))
                *papel = dialogo->printer()->pageLayout().pageSize().id();
            d.reject();
        });
    }
    // Only joins the name to the temporary folder; nothing is created or checked here.
    QString ruta(const QString &nombre) const { return dir_.filePath(nombre); }

private:
    // QTemporaryDir removes the folder and every exported PDF when the fixture is destroyed, so
    // tests never see each other's files.
    QTemporaryDir dir_;
};

TEST_F(VentanasImpresion, ExportarPdfDelEstadoEsLoQueMuestraLaVentana)
{
    VentanaEstadoCuenta *e = abrirEstado();
    ASSERT_NE(e, nullptr);
    auto *boton = e->findChild<QPushButton *>(QStringLiteral("CmdExportarPdf"));
    ASSERT_NE(boton, nullptr);
    // The '&' is the mnemonic marker, dropped so only the visible caption is compared.
    EXPECT_EQ(boton->text().remove(u'&'), QStringLiteral("Exportar PDF..."));

    // Cancelled: nothing written, nothing said.
    QTest::mouseClick(boton, Qt::LeftButton);
    // No name was queued in mensajes->archivos, so the file question goes unanswered as a cancel:
    // it is recorded once and no message follows.
    ASSERT_EQ(mensajes->preguntasArchivo.size(), 1);
    EXPECT_TRUE(mensajes->mostrados.isEmpty());

    // A range typed but not yet read is read first, as the CSV export does;
    // a name without an extension gets ".pdf".
    const QDate desde = hoy.addDays(-25);
    // setDate without Return leaves the range typed but not yet read, so the export has to read it
    // before writing.
    e->findChild<QDateEdit *>(QStringLiteral("DtpDesde"))->setDate(desde);
    // The answer has no extension; the file checked at 297 is "estado.pdf".
    mensajes->archivos.enqueue(ruta(QStringLiteral("estado")));
    QTest::mouseClick(boton, Qt::LeftButton);
    EsperarLecturas();
    ASSERT_EQ(mensajes->preguntasArchivo.size(), 2);
    const PreguntaArchivo &p = mensajes->preguntasArchivo.last();
    EXPECT_EQ(p.titulo, QStringLiteral("Exportar estado de cuenta en PDF"));
    // The suggested name is monedero_<cliente>_<today as yyyyMMdd>.pdf.
    EXPECT_TRUE(p.ruta.endsWith(
        QStringLiteral("monedero_%1_%2.pdf").arg(cliente).arg(hoy.toString(QStringLiteral("yyyyMMdd")))))
        << p.ruta.toStdString();
    EXPECT_EQ(p.filtro, QStringLiteral("Documentos PDF (*.pdf)"));
    const QString f = ruta(QStringLiteral("estado.pdf"));
    esperarMensaje(QStringLiteral("El estado de cuenta se guardó en %1.").arg(f), Icono::Informacion);
    ASSERT_TRUE(QFile::exists(f));

    const QString texto = TextoPdf(f);
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Empresa DEMO$")).size(), 1) << texto.toStdString();
    EXPECT_EQ(
        LineasCon(texto, QStringLiteral("^Cliente:\\s+") + QRegularExpression::escape(kNombreCliente) + u'$').size(),
        1);
    const QString d = desde.toString(QStringLiteral("dd/MM/yyyy"));
    // In the pattern, "$" and "." are escaped because they are regex metacharacters; the opening
    // balance is the one before desde.
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Saldo anterior al %1:\\s+\\$10\\.00$").arg(d)).size(), 1)
        << texto.toStdString();
    // The window's rows, no more: the three movements of the range.
    ASSERT_EQ(e->GridMovimientos()->RowCount(), 3);
    // Only movement rows begin with a dd/MM/yyyy date. "Saldo anterior al" and "Saldo final al"
    // carry dates later in the line, so they are not counted.
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^\\s*\\d\\d/\\d\\d/\\d{4}\\s")).size(),
              e->GridMovimientos()->RowCount());
    // Each CSV row of the same range must appear once, with its amounts and with a lone credit or
    // debit under its own header.
    ExigirMovimientosEnPdf(f, estadoEsperadoCsv(desde, hoy));
    // The final balance is sumaLibro() in cents, printed as DineroPdf does it; for example 123456
    // gives "$1,234.56".
    EXPECT_EQ(LineasCon(texto,
                        QStringLiteral("Saldo final al %1:\\s+%2\\s*$")
                            .arg(hoy.toString(QStringLiteral("dd/MM/yyyy")),
                                 QRegularExpression::escape(DineroPdf(sumaLibro()))))
                  .size(),
              1)
        << texto.toStdString();
    // The page rendered at 50 dpi must hold real ink, not only a text layer over a blank page.
    EXPECT_GT(PixelesConTinta(f, 1), 4000);
}

TEST_F(VentanasImpresion, ElEstadoNoGuardadoLoDice)
{
    VentanaEstadoCuenta *e = abrirEstado();
    ASSERT_NE(e, nullptr);
    // The folder does not exist, so the write has to fail.
    const QString f = ruta(QStringLiteral("no/hay/carpeta.pdf"));
    mensajes->archivos.enqueue(f);
    EXPECT_FALSE(e->ExportarPdf());
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    EXPECT_TRUE(mensajes->mostrados[0].texto.startsWith(QStringLiteral("No se pudo guardar el archivo %1: ").arg(f)))
        << mensajes->mostrados[0].texto.toStdString();
    EXPECT_EQ(mensajes->mostrados[0].icono, Icono::Error);
    // A failed export must leave no partial file behind.
    EXPECT_FALSE(QFile::exists(f));
}

TEST_F(VentanasImpresion, CtrlPEnElEstadoAbreLaVistaPreviaConSusPaginas)
{
    VentanaEstadoCuenta *e = abrirEstado();
    ASSERT_NE(e, nullptr);
    // The window has to be active before the key press, or Ctrl+P reaches no shortcut.
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    EjecutorGuion ejecutor;
    int paginas = -1;
    QPageSize::PageSizeId papel = QPageSize::Custom;
    esperarVistaPrevia(ejecutor, &paginas, &papel);
    QTest::keyClick(e->GridMovimientos(), Qt::Key_P, Qt::ControlModifier);
    // The runner records each scripted dialog by name, so exactly one preview was opened.
    EXPECT_EQ(ejecutor.ejecutados, QStringList{QStringLiteral("VistaPreviaImpresion")});
    EXPECT_EQ(paginas, 1);
    // The tests' C locale has A4 paper.
    EXPECT_EQ(papel, QPageSize::A4);

    // The button does the same.
    auto *boton = e->findChild<QPushButton *>(QStringLiteral("CmdImprimir"));
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->text().remove(u'&'), QStringLiteral("Imprimir..."));
    // The first step was used up by the first preview, so another is queued; paginas is reset so
    // the 1 left from before cannot pass.
    esperarVistaPrevia(ejecutor, &paginas, &papel);
    paginas = -1;
    QTest::mouseClick(boton, Qt::LeftButton);
    // Two entries in all: one preview from Ctrl+P and one from the button.
    EXPECT_EQ(ejecutor.ejecutados.size(), 2);
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

TEST_F(VentanasImpresion, SaldosEnPdfEnElOrdenDeLaListaConSuTotal)
{
    mostrarSaldos();
    // The list as the user left it: by balance, highest first.
    grid->SortRows(grid->ColIndex(QStringLiteral("SALDO")), true);
    const QStringList nombres = Columna(grid, QStringLiteral("NOMBRE"));
    ASSERT_GT(nombres.size(), 2);
    ASSERT_EQ(nombres.first(), kNombreCliente);

    mensajes->archivos.enqueue(ruta(QStringLiteral("saldos.pdf")));
    auto *pdf = ventana->findChild<QAction *>(QStringLiteral("OpExportarPdf"));
    ASSERT_NE(pdf, nullptr);
    pdf->trigger();
    ASSERT_EQ(mensajes->preguntasArchivo.size(), 1);
    EXPECT_EQ(mensajes->preguntasArchivo[0].titulo, QStringLiteral("Exportar saldos de clientes en PDF"));
    const QString f = ruta(QStringLiteral("saldos.pdf"));
    esperarMensaje(QStringLiteral("Los saldos de clientes se guardaron en %1.").arg(f), Icono::Informacion);

    const QString texto = TextoPdf(f);
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Saldos al %1$").arg(hoy.toString(QStringLiteral("dd/MM/yyyy")))).size(),
              1)
        << texto.toStdString();
    // Each row once, as shown, in the list's order.
    const QStringList lineas = texto.split(u'\n');
    // Line index of the previous row's match; each row must land on a later line than the one
    // before.
    int anterior = -1;
    for (int r = 1; r <= grid->RowCount(); ++r) {
        // The last-movement group is optional, so a row whose FECHA_ULT_MOVTO cell is empty still
        // matches.
        const QString patron =
            QStringLiteral("^\\s*%1\\s+%2\\s+%3(\\s+%4)?\\s*$")
                .arg(QRegularExpression::escape(grid->CellText(r, QStringLiteral("NOMBRE"))),
                     QRegularExpression::escape(grid->CellText(r, QStringLiteral("TIPO_CLIENTE"))),
                     QRegularExpression::escape(grid->CellText(r, QStringLiteral("SALDO"))),
                     QRegularExpression::escape(grid->CellText(r, QStringLiteral("FECHA_ULT_MOVTO"))));
        const QRegularExpression re(patron);
        // en keeps the last matching line and veces counts the matches; exactly one match makes en
        // that row's line.
        int en = -1, veces = 0;
        for (int i = 0; i < lineas.size(); ++i)
            if (re.match(lineas[i]).hasMatch()) {
                en = i;
                ++veces;
            }
        EXPECT_EQ(veces, 1) << patron.toStdString() << "\n" << texto.toStdString();
        EXPECT_GT(en, anterior) << "row " << r << " out of the list's order";
        anterior = en;
    }
    // The total as the status bar gives it.
    const QString total = ventana->findChild<QLabel *>(QStringLiteral("Panel2"))->text();
    ASSERT_TRUE(total.startsWith(QStringLiteral("Total de saldos: "))) << total.toStdString();
    // The amount after the label's prefix, compared as text so the PDF's total is formatted
    // exactly like the status bar's.
    const QString importe = total.mid(QStringLiteral("Total de saldos: ").size());
    EXPECT_EQ(
        LineasCon(texto, QStringLiteral("Total de saldos:\\s+%1\\s*$").arg(QRegularExpression::escape(importe))).size(),
        1)
        << total.toStdString() << "\n"
        << texto.toStdString();
}

// The list at a past day prints that day and its figures; a day typed in the
// box but not read yet does not relabel the rows shown.
TEST_F(VentanasImpresion, SaldosAlDiaSeImprimenConElDiaQueMuestraLaLista)
{
    mostrarSaldos();
    const QDate dia = hoy.addDays(-25);
    auto *al = ventana->findChild<QDateEdit *>(QStringLiteral("DtpSaldosAl"));
    ASSERT_NE(al, nullptr);
    al->setFocus();
    al->setDate(dia);
    // Return makes the list read the chosen day, so the grid then holds balances up to dia.
    QTest::keyClick(al, Qt::Key_Return);
    EsperarLecturas();
    const int fila = grid->FindRow(QStringLiteral("NOMBRE"), kNombreCliente);
    ASSERT_GT(fila, 0);
    const QString saldo = grid->CellText(fila, QStringLiteral("SALDO"));
    // The client's shown balance is its ledger sum up to dia, formatted as DineroPdf formats it.
    EXPECT_EQ(saldo, DineroPdf(sumaLibro(QStringLiteral("AND FECHA <= '%1'").arg(dia.toString(Qt::ISODate)))));
    // A later day is typed but not read; the PDF must still print dia and the figures on screen.
    al->setDate(hoy.addDays(-2));

    auto *pdf = ventana->findChild<QAction *>(QStringLiteral("OpExportarPdf"));
    ASSERT_NE(pdf, nullptr);
    const QString f = ruta(QStringLiteral("saldos_al.pdf"));
    mensajes->archivos.enqueue(f);
    pdf->trigger();
    esperarMensaje(QStringLiteral("Los saldos de clientes se guardaron en %1.").arg(f), Icono::Informacion);
    const QString texto = TextoPdf(f);
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Saldos al %1$").arg(dia.toString(QStringLiteral("dd/MM/yyyy")))).size(),
              1)
        << texto.toStdString();
    // The client's name starts the line, and the balance appears later as its own word.
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^\\s*%1\\s.*\\s%2(\\s|$)")
                                   .arg(QRegularExpression::escape(kNombreCliente), QRegularExpression::escape(saldo)))
                  .size(),
              1)
        << texto.toStdString();
}

TEST_F(VentanasImpresion, CtrlPSoloConLaListaDeSaldos)
{
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    auto *menu = ventana->findChild<QMenu *>(QStringLiteral("MnuArchivo"));
    auto *imprimir = ventana->findChild<QAction *>(QStringLiteral("OpImprimir"));
    auto *pdf = ventana->findChild<QAction *>(QStringLiteral("OpExportarPdf"));
    ASSERT_TRUE(menu && imprimir && pdf);
    EXPECT_EQ(imprimir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EjecutorGuion ejecutor;

    // The home view has nothing to print.
    emit menu->aboutToShow();
    EXPECT_FALSE(imprimir->isEnabled());
    EXPECT_FALSE(pdf->isEnabled());
    // Called directly on the home view, both return false without asking for a file or opening a
    // preview.
    EXPECT_FALSE(ventana->ImprimirSaldos());
    EXPECT_FALSE(ventana->ExportarPdfSaldos());
    EXPECT_TRUE(ejecutor.ejecutados.isEmpty());
    EXPECT_TRUE(mensajes->preguntasArchivo.isEmpty());

    mostrarSaldos();
    emit menu->aboutToShow();
    // With the balances list shown, the same update enables both actions.
    EXPECT_TRUE(imprimir->isEnabled());
    EXPECT_TRUE(pdf->isEnabled());
    int paginas = -1;
    QPageSize::PageSizeId papel = QPageSize::Custom;
    esperarVistaPrevia(ejecutor, &paginas, &papel);
    grid->setFocus();
    // The key goes to the grid, which has focus, so the window's Ctrl+P shortcut must reach the
    // list's printing from there.
    QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(ejecutor.ejecutados, QStringList{QStringLiteral("VistaPreviaImpresion")});
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(papel, QPageSize::A4);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

} // namespace
