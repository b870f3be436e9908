// SPDX-License-Identifier: Apache-2.0
// "Saldos de clientes", the statement window and the home view, driven
// offscreen with real clicks and keys; the charts checked by their series.
#include "PruebaMovimientos.h"

#include "EsperaLecturas.h"
#include "Solapamientos.h"
#include "Teclado.h"

#include "main/ConfigGrid.h"
#include "main/EstadoCuenta.h"
#include "main/ExportarGrid.h"
#include "main/Graficas.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "monedero/Movimientos.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCalendarWidget>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QToolButton>
#include <QValueAxis>

#include "ui/Traducciones.h"

using namespace sx;
using sx::test::Columna;
using sx::test::PruebaMovimientos;

namespace {

// Fixture for the window tests: PruebaMovimientos supplies the customer, the four documents and
// the dates relative to hoy, and ConPrincipal supplies the main window `ventana`, its list `grid`
// and the `mensajes` recorder that the tests read. Neither is declared here.
class Ventanas : public sx::test::ConPrincipal<PruebaMovimientos> {
protected:
    // Reads the text of a QLabel found by object name under the main window. The tests use it for
    // the title label and the two status bar panels.
    QString panel(const char *nombre) const { return ventana->findChild<QLabel *>(QLatin1String(nombre))->text(); }
    // Opens the balances list the way a user does, by clicking its toolbar button. Because these
    // are ASSERTs inside a void helper, a failure returns only from the helper, and the calling
    // test then goes on to its own checks.
    void mostrarSaldos()
    {
        auto *boton = ventana->findChild<QToolButton *>(QStringLiteral("OpSaldosClientes"));
        ASSERT_NE(boton, nullptr);
        QTest::mouseClick(boton, Qt::LeftButton);
        // The click must have sent the balances list option, not some other option.
        ASSERT_EQ(F_MANDAOPCION(), kListaSaldosClientes);
        // The list loads through reads that finish later, so the grid is only filled once they are
        // done.
        test::EsperarLecturas();
    }
    // Finds the fixture customer's row by its CLIENTE_ID. Rows count from 1, so callers treat a
    // result that is not positive as not found.
    int filaDelCliente() const
    {
        return grid->FindRow(QStringLiteral("CLIENTE_ID"), QString::number(cliente));
    }

};

// Checks the balances list as a whole: one row per customer of the wallet's type, the count and
// the total in the status bar, and the fixture customer's formatted cells.
TEST_F(Ventanas, ListaDeSaldosConCuentaYTotalEnLaBarra)
{
    mostrarSaldos();
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(ventana->findChild<QLabel *>(QStringLiteral("LblSystem"))->text(), QStringLiteral("Saldos de clientes"));
    // The expected count comes straight from CLIENTES, so any other members of the type count too,
    // whatever their balance.
    const qint64 miembros = entero(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE TIPO_CLIENTE_ID = %1").arg(tipo));
    EXPECT_EQ(grid->RowCount(), miembros);
    EXPECT_EQ(panel("Panel1"), QStringLiteral("No. de registros: %1").arg(miembros));
    // Only the fixture customer has movements: 20.00 - 10.00 + 4.20 - 8.00 = 6.20. The cancelled
    // sale adds 8.00 and takes 8.00 away, so it leaves this unchanged.
    EXPECT_EQ(panel("Panel2"), QStringLiteral("Total de saldos: $6.20"));

    // Name order, with the balance and the last movement of each customer.
    QStringList nombres = Columna(grid, QStringLiteral("NOMBRE"));
    QStringList ordenados = nombres;
    std::sort(ordenados.begin(), ordenados.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(nombres.size(), ordenados.size());
    // The assertions below read cells of this row by column name, so a missing row must stop the
    // test here.
    const int f = filaDelCliente();
    ASSERT_GT(f, 0);
    // The name with a comma, quotes and accents comes back from the database unchanged.
    EXPECT_EQ(grid->CellText(f, QStringLiteral("NOMBRE")), test::kNombreCliente);
    EXPECT_EQ(grid->CellText(f, QStringLiteral("TIPO_CLIENTE")), QStringLiteral("Clientes frecuentes"));
    // Money with the company's currency symbol, the date in the screen's one form.
    EXPECT_EQ(grid->CellText(f, QStringLiteral("SALDO")), QStringLiteral("$6.20"));
    // The last movement is the cancelled sale at hoy-10, and the grid shows its date as
    // dd/MM/yyyy.
    EXPECT_EQ(grid->CellText(f, QStringLiteral("FECHA_ULT_MOVTO")),
              hoy.addDays(-10).toString(QStringLiteral("dd/MM/yyyy")));

    // Read only: typing over a cell does not open an editor.
    grid->SetCurCell(f, QStringLiteral("SALDO"));
    // The check passes if StartEdit refuses, or if it returns true but no editor is left open.
    EXPECT_FALSE(grid->StartEdit(f, grid->ColIndex(QStringLiteral("SALDO"))) && grid->Editing());
}

// Return on a row opens that customer's statement window with its grid and chart. A later double
// click on the same row must reuse the open window.
TEST_F(Ventanas, EnterAbreElEstadoDeCuentaConSuGraficaYDobleClicNoDuplica)
{
    mostrarSaldos();
    const int f = filaDelCliente();
    ASSERT_GT(f, 0);
    // The key goes to the widget that has focus, so the grid needs focus and a current cell before
    // Return is sent.
    grid->setFocus();
    grid->SetCurCell(f, QStringLiteral("NOMBRE"));
    QTest::keyClick(grid, Qt::Key_Return);
    test::EsperarLecturas();
    // The statement window is looked up as a child of the main window, so the count also shows
    // that no second window was made.
    auto ventanas = ventana->findChildren<VentanaEstadoCuenta *>();
    ASSERT_EQ(ventanas.size(), 1);
    VentanaEstadoCuenta *e = ventanas.first();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Estado de cuenta del monedero"));
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("LblCliente"))->text(), test::kNombreCliente);
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("LblTipoCliente"))->text(),
              QStringLiteral("Tipo de cliente: Clientes frecuentes"));
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("LblSaldoActual"))->text(), QStringLiteral("Saldo actual: $6.20"));
    // Default range: the last 12 months, nothing carried in here.
    EXPECT_EQ(e->findChild<QDateEdit *>(QStringLiteral("DtpDesde"))->date(), hoy.addMonths(-12));
    EXPECT_EQ(e->findChild<QDateEdit *>(QStringLiteral("DtpHasta"))->date(), hoy);

    Grid *movs = e->GridMovimientos();
    // Five rows: sale 1, its return, sale 2's credit, sale 2's wallet payment, and cancelled sale
    // 3.
    ASSERT_EQ(movs->RowCount(), 5);
    EXPECT_EQ(Columna(movs, QStringLiteral("TIPO")),
              (QStringList{"venta", "devolución", "venta", "pago con monedero", "venta cancelada"}));
    // Running balance: 20.00, then 20.00 - 10.00 = 10.00, then + 4.20 = 14.20, then - 8.00 = 6.20.
    // The cancelled sale credits 8.00 and charges 8.00, so the balance stays at 6.20.
    EXPECT_EQ(Columna(movs, QStringLiteral("SALDO")), (QStringList{"$20.00", "$10.00", "$14.20", "$6.20", "$6.20"}));
    EXPECT_EQ(Columna(movs, QStringLiteral("ABONO")), (QStringList{"$20.00", "$0.00", "$4.20", "$0.00", "$8.00"}));
    EXPECT_EQ(Columna(movs, QStringLiteral("CARGO")), (QStringList{"$0.00", "$10.00", "$0.00", "$8.00", "$8.00"}));
    // Row 1 is the oldest movement, so the grid runs in ascending date order.
    EXPECT_EQ(movs->CellText(1, QStringLiteral("FECHA")), hoy.addDays(-40).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("LblRegistros"))->text(), QStringLiteral("No. de movimientos: 5"));

    // One line series in steps: the carried-in balance, each day with movements
    // (the old balance, then the new one on the same day), the end of the range.
    const QList<QAbstractSeries *> series = e->Grafica()->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto *linea = qobject_cast<QLineSeries *>(series.first());
    ASSERT_NE(linea, nullptr);
    const QList<QPointF> puntos = linea->points();
    QList<double> y;
    for (const QPointF &p : puntos)
        y << p.y();
    // The two rows of hoy-20 give a single step from 10 to 6.2, so the in-between 14.20 of the
    // grid never shows on the line. The cancelled sale shows only as flat 6.2 points.
    EXPECT_EQ(y, (QList<double>{0.0, 0.0, 20.0, 20.0, 10.0, 10.0, 6.2, 6.2, 6.2}));
    // X values are milliseconds since the epoch. The first point sits on the range start, points 1
    // and 2 share the date hoy-40 (the vertical rise to 20), and the last point sits on hoy.
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(puntos.first().x())).date(), hoy.addMonths(-12));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(puntos[1].x())).date(), hoy.addDays(-40));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(puntos[2].x())).date(), hoy.addDays(-40));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(puntos.last().x())).date(), hoy);

    // The same customer again brings the same window forward.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(f, 1).center());
    // Still one statement window, so the open one was reused for the same customer.
    EXPECT_EQ(ventana->findChildren<VentanaEstadoCuenta *>().size(), 1);
}

// Narrows the range to hoy-25..hoy-15. Only sale 2's two rows fall inside it, and sale 1 plus its
// return (20.00 - 10.00) become the carried-in 10.00. It then exports the grid, with the file
// question answered through `mensajes`.
TEST_F(Ventanas, OtroRangoConSaldoAnteriorYExportarPorElSeam)
{
    // Opens the statement directly, not through the balances list.
    auto *e = AbrirEstadoCuenta(cliente, ventana.get());
    test::EsperarLecturas();
    auto *desde = e->findChild<QDateEdit *>(QStringLiteral("DtpDesde"));
    auto *hasta = e->findChild<QDateEdit *>(QStringLiteral("DtpHasta"));
    desde->setDate(hoy.addDays(-25));
    hasta->setDate(hoy.addDays(-15));
    QTest::mouseClick(e->findChild<QPushButton *>(QStringLiteral("CmdConsultar")), Qt::LeftButton);
    test::EsperarLecturas();
    ASSERT_EQ(e->GridMovimientos()->RowCount(), 2);
    EXPECT_EQ(
        e->findChild<QLabel *>(QStringLiteral("LblSaldoAnterior"))->text(),
        QStringLiteral("Saldo anterior al %1: $10.00").arg(hoy.addDays(-25).toString(QStringLiteral("dd/MM/yyyy"))));
    auto *linea = qobject_cast<QLineSeries *>(e->Grafica()->chart()->series().value(0));
    ASSERT_NE(linea, nullptr);
    // Four points: the start of the range at 10.00, the two ends of the step to 6.20 on hoy-20,
    // and the end of the range.
    EXPECT_EQ(linea->count(), 4); // 10.00 from the start, down to 6.20 on hoy-20, to the end

    // Cancelled: nothing written, nothing said.
    auto *exportar = e->findChild<QPushButton *>(QStringLiteral("CmdExportar"));
    // No path is queued in `mensajes->archivos`, so the file question gets no answer and the
    // export stops. The question itself is still recorded, with its filter.
    QTest::mouseClick(exportar, Qt::LeftButton);
    ASSERT_EQ(mensajes->preguntasArchivo.size(), 1);
    EXPECT_EQ(mensajes->preguntasArchivo[0].filtro, QStringLiteral("Archivos CSV (*.csv)"));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());

    // The temporary directory is removed when the test ends. The queued path answers the next file
    // question.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estado.csv"));
    mensajes->archivos.enqueue(ruta);
    QTest::mouseClick(exportar, Qt::LeftButton);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // For people: a byte-order mark, the headers, and every cell exactly as the grid shows it.
    const QByteArray bytes = f.readAll();
    // This export of what the grid shows starts with a UTF-8 byte order mark. The CSV exports that
    // TextoArchivoCsv reads are expected to have none.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The three BOM bytes are dropped before parsing, or they would stick to the first header.
    const QList<QStringList> filas = test::LeerCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(filas.size(), 1 + 2);
    // The header row holds the grid's captions, one for each visible column: nine in all.
    EXPECT_EQ(filas[0],
              (QStringList{"Fecha", "Folio", "Documento", "Renglón", "Artículo", "Pctje", "Abono", "Cargo", "Saldo"}));
    Grid *movs = e->GridMovimientos();
    QList<QStringList> enPantalla;
    // Rebuilds the expected rows from the grid, with rows and columns counted from 1, hidden
    // columns skipped and cells trimmed.
    for (int fila = 1; fila <= movs->RowCount(); ++fila) {
        QStringList celdas;
        for (int col = 1; col <= movs->ColCount(); ++col)
            if (movs->ColVisible(col))
                celdas << movs->CellText(fila, col).trimmed();
        enPantalla << celdas;
    }
    EXPECT_EQ(filas.mid(1), enPantalla);
    // Row 1 is sale 2's credit on hoy-20, and the last field of row 2 is the balance after the
    // payment.
    EXPECT_EQ(filas[1][0], hoy.addDays(-20).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(filas[2][8], QStringLiteral("$6.20"));
    // A successful export reports once, with the information icon and the common title.
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    EXPECT_EQ(mensajes->mostrados[0].icono, Icono::Informacion);
    EXPECT_EQ(mensajes->mostrados[0].titulo, kTituloComun);

    // A path that cannot be written is reported with the error icon.
    mensajes->archivos.enqueue(dir.filePath(QStringLiteral("no/existe/estado.csv")));
    QTest::mouseClick(exportar, Qt::LeftButton);
    ASSERT_EQ(mensajes->mostrados.size(), 2);
    EXPECT_EQ(mensajes->mostrados[1].icono, Icono::Error);
    EXPECT_TRUE(mensajes->mostrados[1].texto.startsWith(QStringLiteral("No se pudo guardar el archivo")));
}

// The home view shows the total balance, the number of customers with a balance, and a bar chart
// of monthly credits and wallet payments.
TEST_F(Ventanas, InicioMuestraLasCifrasYLasBarrasPorMes)
{
    QTest::mouseClick(ventana->findChild<QToolButton *>(QStringLiteral("CmdHome")), Qt::LeftButton);
    test::EsperarLecturas();
    EXPECT_EQ(ventana->findChild<QLabel *>(QStringLiteral("LblTotalSaldos"))->text(), QStringLiteral("$6.20"));
    EXPECT_EQ(ventana->findChild<QLabel *>(QStringLiteral("LblClientesConSaldo"))->text(), QStringLiteral("1"));

    // LeerCifrasMonedero is read separately and used as the reference. Each bar must equal its
    // month's value in cents divided by 100.
    CifrasMonedero c;
    ASSERT_TRUE(LeerCifrasMonedero(c));
    const QList<QAbstractSeries *> series = ventana->GraficaMeses()->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto *barras = qobject_cast<QBarSeries *>(series.first());
    ASSERT_NE(barras, nullptr);
    // Two bar sets, credits first and payments second, with twelve months in each.
    ASSERT_EQ(barras->count(), 2);
    QBarSet *abonos = barras->barSets()[0];
    QBarSet *pagos = barras->barSets()[1];
    EXPECT_EQ(abonos->label(), QStringLiteral("Abonos ganados"));
    EXPECT_EQ(pagos->label(), QStringLiteral("Pagos con monedero"));
    ASSERT_EQ(abonos->count(), 12);
    ASSERT_EQ(pagos->count(), 12);
    double sumaAbonos = 0, sumaPagos = 0;
    for (int i = 0; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(abonos->at(i), c.meses[i].abonos / 100.0) << i;
        EXPECT_DOUBLE_EQ(pagos->at(i), c.meses[i].pagos / 100.0) << i;
        sumaAbonos += abonos->at(i);
        sumaPagos += pagos->at(i);
    }
    // Credits 20 - 10 + 4.20, one payment of 8.
    EXPECT_NEAR(sumaAbonos, 14.20, 1e-9);
    // Only sale 2 paid with the wallet: one payment of 8.00.
    EXPECT_NEAR(sumaPagos, 8.0, 1e-9);
}

// A company fixture that is not PruebaMovimientos, so this test has none of that fixture's
// customer data.
class InicioSinMonedero : public sx::test::PruebaEmpresaSinMonedero {};

TEST_F(InicioSinMonedero, SinMonederoNoHayCifrasNiMensajes)
{
    // The main window is built directly on the stack. The test checks what it shows once its reads
    // finish.
    Principal ventana;
    test::EsperarLecturas();
    EXPECT_EQ(ventana.findChild<QLabel *>(QStringLiteral("LblTotalSaldos"))->text(), QStringLiteral("—"));
    EXPECT_TRUE(ventana.GraficaMeses()->chart()->series().isEmpty());
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

// ---- Spanish whatever the locale, a truthful chart, what is shown is what is saved

// Each tick of a value axis on a whole money unit, every label different.
void EsperarEjeEntero(const QValueAxis *eje)
{
    // Checks that a value axis has at least two ticks, starts on a whole number and steps by a
    // whole number of at least 1. The step is (max - min) / (ticks - 1); for example min 0, max 24
    // and 5 ticks give 6. With the "%.0f" format every label is then a distinct whole amount.
    ASSERT_NE(eje, nullptr);
    ASSERT_GE(eje->tickCount(), 2);
    const double paso = (eje->max() - eje->min()) / (eje->tickCount() - 1);
    EXPECT_EQ(eje->min(), std::floor(eje->min()));
    EXPECT_GE(paso, 1.0);
    EXPECT_EQ(paso, std::floor(paso));
    EXPECT_EQ(eje->labelFormat(), QStringLiteral("%.0f"));
}

// The program as it starts: es_MX and Qt's Spanish texts, though the tests run under LC_ALL=C.UTF-8.
class EnEspanol : public Ventanas {
protected:
    // Sets the Spanish language and installs Qt's translator before the base SetUp builds the main
    // window, so every widget is made with Spanish texts from the start.
    void SetUp() override
    {
        FijarIdiomaEspanol();
        // Loaded once; it belongs to the application and is only taken off between tests.
        static QTranslator *cargado = CargarTraduccionesQt();
        traductor = cargado;
        if (traductor)
            QCoreApplication::installTranslator(traductor);
        Ventanas::SetUp();
    }
    // Undoes things in reverse order: the base TearDown closes the windows first, then the
    // translator comes off and the default locale goes back to C, so later tests see the plain
    // locale.
    void TearDown() override
    {
        Ventanas::TearDown();
        if (traductor)
            QCoreApplication::removeTranslator(traductor);
        QLocale::setDefault(QLocale::c());
    }
    // Opens the statement and makes it the active window. Key presses such as Escape and typed
    // text only arrive once the window is active.
    VentanaEstadoCuenta *abrir()
    {
        auto *e = AbrirEstadoCuenta(cliente, ventana.get());
        test::EsperarLecturas();
        e->activateWindow();
        QApplication::setActiveWindow(e);
        EXPECT_TRUE(QTest::qWaitForWindowActive(e));
        return e;
    }
    static QDateEdit *fecha(QWidget *e, const char *nombre) { return e->findChild<QDateEdit *>(QLatin1String(nombre)); }
    QTranslator *traductor = nullptr;
};

// The locale ASSERT makes sure the Spanish texts come from the program's own setup and not from
// the machine. The date range chosen has no movements, which tests the empty chart's axes.
TEST_F(EnEspanol, EjesYCalendarioEnEspanolAunqueElSistemaNoLoEste)
{
    ASSERT_NE(QLocale::system().language(), QLocale::Spanish) << "the test must run under a non-Spanish locale";
    VentanaEstadoCuenta *e = abrir();
    // Enter in a date box applies the new range.
    QDateEdit *desde = fecha(e, "DtpDesde");
    QDateEdit *hasta = fecha(e, "DtpHasta");
    hasta->setDate(QDate(2021, 3, 31));
    desde->setDate(QDate(2020, 12, 1));
    desde->setFocus();
    // Return in a date box applies the range. Cuenta() then reports the new Desde and Hasta.
    QTest::keyClick(desde, Qt::Key_Return);
    test::EsperarLecturas();
    EXPECT_EQ(e->Cuenta().Desde(), QDate(2020, 12, 1));
    EXPECT_EQ(e->Cuenta().Hasta(), QDate(2021, 3, 31));

    QChart *grafica = e->Grafica()->chart();
    // No fixture movement falls in December 2020 to March 2021, so the chart shows its empty-state
    // title but still has axes.
    EXPECT_EQ(grafica->title(), QStringLiteral("Sin movimientos"));
    const auto ejesX = grafica->axes(Qt::Horizontal);
    ASSERT_EQ(ejesX.size(), 1);
    auto *meses = qobject_cast<QCategoryAxis *>(ejesX.first());
    ASSERT_NE(meses, nullptr);
    // One category for each month of the range, as lower-case Spanish abbreviations with the year.
    EXPECT_EQ(meses->categoriesLabels(), (QStringList{"dic 2020", "ene 2021", "feb 2021", "mar 2021"}));
    EsperarEjeEntero(qobject_cast<QValueAxis *>(grafica->axes(Qt::Vertical).value(0)));

    // The date boxes' calendar: Spanish month and day names.
    desde->setDate(QDate(2026, 10, 15));
    QCalendarWidget *calendario = desde->calendarWidget();
    ASSERT_NE(calendario, nullptr);
    calendario->setCurrentPage(2026, 10);
    auto *mes = calendario->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(mes, nullptr);
    EXPECT_EQ(mes->text(), QStringLiteral("octubre"));
    auto *dias = calendario->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(dias, nullptr);
    QStringList cabecera;
    for (int c = 1; c < dias->model()->columnCount(); ++c)
        cabecera << dias->model()->index(0, c).data().toString();
    EXPECT_TRUE(cabecera.contains(QStringLiteral("lun"))) << cabecera.join(u',').toStdString();
    EXPECT_FALSE(cabecera.contains(QStringLiteral("Mon"))) << cabecera.join(u',').toStdString();

    // The home view's months too.
    ventana->MostrarInicio();
    test::EsperarLecturas();
    auto *ejeMeses = qobject_cast<QBarCategoryAxis *>(ventana->GraficaMeses()->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(ejeMeses, nullptr);
    // Accepts "sep" or "sept" for September, followed by a two-digit year. Each of the twelve home
    // view categories must match.
    static const QRegularExpression mesEspanol(
        QStringLiteral("^(ene|feb|mar|abr|may|jun|jul|ago|sept?|oct|nov|dic) \\d\\d$"));
    ASSERT_EQ(ejeMeses->categories().size(), 12);
    for (const QString &m : ejeMeses->categories())
        EXPECT_TRUE(mesEspanol.match(m).hasMatch()) << m.toStdString();
}

// The statement's line must move only in steps. Its first point is the carried-in balance, and at
// the end of each day it stands at the grid's running balance for that day.
TEST_F(EnEspanol, LaSerieEsEscalonadaYSusValoresSonLosSaldosCorridos)
{
    VentanaEstadoCuenta *e = abrir();
    Grid *movs = e->GridMovimientos();
    auto *linea = qobject_cast<QLineSeries *>(e->Grafica()->chart()->series().value(0));
    ASSERT_NE(linea, nullptr);
    const QList<QPointF> puntos = linea->points();
    ASSERT_GE(puntos.size(), 2);
    // Steps: each segment is flat or straight up or down, never a slope.
    for (int i = 1; i < puntos.size(); ++i)
        EXPECT_TRUE(puntos[i].x() == puntos[i - 1].x() || puntos[i].y() == puntos[i - 1].y()) << i;
    // SaldoAnterior is in cents, and the chart is in money units.
    EXPECT_EQ(puntos.first().y(), e->Cuenta().SaldoAnterior() / 100.0);
    // Where a day's movements end, the line stands at that day's last running balance of the grid.
    for (int f = 1; f <= movs->RowCount(); ++f) {
        const QDate dia = movs->CellValue(f, QStringLiteral("FECHA")).toDate();
        if (f < movs->RowCount() && movs->CellValue(f + 1, QStringLiteral("FECHA")).toDate() == dia)
            continue;
        // NaN never compares equal, so a day with no point on the line fails the check instead of
        // matching a stale value.
        double y = std::nan("");
        for (const QPointF &p : puntos)
            if (FechaDeX(p.x()) == dia)
                y = p.y(); // the last point of the day
        EXPECT_DOUBLE_EQ(y, movs->CellValue(f, QStringLiteral("SALDO")).toDouble()) << f;
    }
    QValueAxis *eje = qobject_cast<QValueAxis *>(e->Grafica()->chart()->axes(Qt::Vertical).value(0));
    EsperarEjeEntero(eje);
    EXPECT_EQ(eje->titleText(), QStringLiteral("Saldo ($)"));
    EXPECT_EQ(e->Grafica()->chart()->title(), QStringLiteral("Saldo del monedero"));
    auto *fechas = qobject_cast<QCategoryAxis *>(e->Grafica()->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(fechas, nullptr);
    const QStringList etiquetas = fechas->categoriesLabels();
    // Between three and seven date labels on the horizontal axis, whatever the range.
    EXPECT_GE(etiquetas.size(), 3);
    EXPECT_LE(etiquetas.size(), 7);

    // The date and the balance under the pointer: 10.00 from hoy-30 until hoy-20.
    QChart *grafica = e->Grafica()->chart();
    // Maps the data point (hoy-25, 3.0) to chart, then scene, then view coordinates. The height
    // 3.0 only has to fall inside the plot. The text must say 10.00, the balance between hoy-30
    // and hoy-20, so it comes from the date and not from the pointer's height.
    const QPointF enGrafica = grafica->mapToPosition(QPointF(XDeFecha(hoy.addDays(-25)), 3.0), linea);
    const QPoint enVista = e->Grafica()->mapFromScene(grafica->mapToScene(enGrafica));
    const QString esperado = hoy.addDays(-25).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(": $10.00");
    EXPECT_EQ(e->TextoEnPosicion(enVista), esperado);
    // A synthetic mouse move sent to the chart's viewport must put the same text in LblPuntero.
    QMouseEvent mover(QEvent::MouseMove, QPointF(enVista), e->Grafica()->viewport()->mapToGlobal(QPointF(enVista)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(e->Grafica()->viewport(), &mover);
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("LblPuntero"))->text(), esperado);
    // The point (1, 1) is outside the plot area, so it gives no text.
    EXPECT_EQ(e->TextoEnPosicion(QPoint(1, 1)), QString());
}

// A date typed but not applied must still decide what is exported. Leaving a date box must apply
// it.
TEST_F(EnEspanol, ExportarTrasCambiarLasFechasEscribeLoQueSeMuestra)
{
    VentanaEstadoCuenta *e = abrir();
    ASSERT_EQ(e->GridMovimientos()->RowCount(), 5);
    // Typed but not applied (the focus stays in the grid): the export reads the
    // range the fields show first.
    e->GridMovimientos()->setFocus();
    fecha(e, "DtpDesde")->setDate(hoy.addDays(-25));
    ASSERT_EQ(e->GridMovimientos()->RowCount(), 5);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estado.csv"));
    mensajes->archivos.enqueue(ruta);
    // The export first applies hoy-25 as the start: sale 2's credit, its payment and the cancelled
    // sale 3, so three rows.
    QTest::mouseClick(e->findChild<QPushButton *>(QStringLiteral("CmdExportar")), Qt::LeftButton);
    test::EsperarLecturas();
    Grid *movs = e->GridMovimientos();
    ASSERT_EQ(movs->RowCount(), 3);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Skips the three BOM bytes before parsing.
    const QList<QStringList> filas = test::LeerCsv(QString::fromUtf8(f.readAll().mid(3)));
    ASSERT_EQ(filas.size(), 1 + movs->RowCount());
    for (int r = 1; r <= movs->RowCount(); ++r) {
        // File columns 0, 2 and 8 are Fecha, Documento and Saldo. They must match the grid's text
        // for TIPO and the other columns read here.
        EXPECT_EQ(filas[r][0], movs->CellText(r, QStringLiteral("FECHA")));
        EXPECT_EQ(filas[r][2], movs->CellText(r, QStringLiteral("TIPO")));
        EXPECT_EQ(filas[r][8], movs->CellText(r, QStringLiteral("SALDO")));
        EXPECT_GE(movs->CellValue(r, QStringLiteral("FECHA")).toDate(), hoy.addDays(-25));
    }

    // Leaving a date box applies it too.
    QDateEdit *hasta = fecha(e, "DtpHasta");
    // Focus goes in before the change and out after it, so it is the focus leaving that applies
    // hoy-25..hoy-15: two rows.
    hasta->setFocus();
    hasta->setDate(hoy.addDays(-15));
    movs->setFocus();
    test::EsperarLecturas();
    EXPECT_EQ(e->Cuenta().Hasta(), hoy.addDays(-15));
    EXPECT_EQ(movs->RowCount(), 2);
}

// Escape must close and delete the statement, both when focus is in its grid and when it is in a
// date box.
TEST_F(EnEspanol, EscapeCierraElEstadoDeCuenta)
{
    for (const char *foco : {"GridMovimientos", "DtpHasta"}) {
        QPointer<VentanaEstadoCuenta> e = abrir();
        ASSERT_TRUE(e);
        e->findChild<QWidget *>(QLatin1String(foco))->setFocus();
        sx::test::Pulsar(Qt::Key_Escape);
        // Runs the pending deleteLater calls so that the QPointer becomes null if the window was
        // deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(e) << foco;
    }
}

TEST_F(EnEspanol, SaldosEnOrdenEspanolConBusquedaSinAcentosYOrdenPorEncabezado)
{
    // Three new customers of the wallet's type with no movements, so they show a zero balance.
    // Plain code-point order would put "Álvarez" after "Méndez", so the list must order by Spanish
    // rules, ignoring case and accents.
    for (const char *nombre : {"Méndez Soto", "Álvarez Ruiz", "mónica Pérez"}) {
        const erpsim::Resultado r = erpsim::CrearCliente(erp().rutaEmpresa(), QString::fromUtf8(nombre), tipo);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    mostrarSaldos();
    const QStringList nombres = Columna(grid, QStringLiteral("NOMBRE"));
    EXPECT_LT(nombres.indexOf(QStringLiteral("Álvarez Ruiz")), nombres.indexOf(QStringLiteral("Méndez Soto")));
    EXPECT_LT(nombres.indexOf(QStringLiteral("Méndez Soto")), nombres.indexOf(QStringLiteral("mónica Pérez")));

    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    grid->setFocus();
    grid->SetCurCell(1, QStringLiteral("NOMBRE"));
    // "mon" typed without an accent must land on "mónica Pérez".
    ASSERT_TRUE(sx::test::Teclear(QStringLiteral("mon")));
    EXPECT_EQ(grid->CellText(grid->CurRow(), QStringLiteral("NOMBRE")), QStringLiteral("mónica Pérez"));

    QHeaderView *h = grid->horizontalHeader();
    // ColIndex counts from 1 and header sections count from 0, hence the - 1.
    const int saldo = grid->ColIndex(QStringLiteral("SALDO")) - 1;
    const QPoint enSaldo(h->sectionViewportPosition(saldo) + 5, h->height() / 2);
    // The first click sorts the balances ascending and puts the only non-zero balance, 6.20, last.
    // The second click sorts descending and puts it first.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, enSaldo);
    EXPECT_EQ(grid->CellText(grid->RowCount(), QStringLiteral("SALDO")), QStringLiteral("$6.20"));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, enSaldo);
    EXPECT_EQ(grid->CellText(1, QStringLiteral("SALDO")), QStringLiteral("$6.20"));
    EXPECT_EQ(grid->CellText(1, QStringLiteral("NOMBRE")), test::kNombreCliente);

    // The statement's headers sort it too.
    VentanaEstadoCuenta *e = abrir();
    Grid *movs = e->GridMovimientos();
    QHeaderView *hm = movs->horizontalHeader();
    // The statement sorted ascending by balance: 6.20, 6.20, 10.00, 14.20, 20.00.
    const int col = movs->ColIndex(QStringLiteral("SALDO")) - 1;
    QTest::mouseClick(hm->viewport(), Qt::LeftButton, {},
                      QPoint(hm->sectionViewportPosition(col) + 5, hm->height() / 2));
    EXPECT_EQ(Columna(movs, QStringLiteral("SALDO")), (QStringList{"$6.20", "$6.20", "$10.00", "$14.20", "$20.00"}));
}

TEST_F(EnEspanol, CadaVentanaEnSuTamanoMinimoSeMuestraEnteraYCabeEn1024x600)
{
    // expandedTo returns the same size only when the window is no wider and no taller than the
    // screen.
    const QSize pantalla(1024, 570); // 600 less a title bar
    // The home view, then a list.
    ventana->MostrarInicio();
    test::EsperarLecturas();
    // Gets a list of layout problems, which is empty when the window passes. Failures are reported
    // one per line.
    QStringList fallas = test::SolapamientosEnMinimo(ventana.get());
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    EXPECT_TRUE(pantalla.expandedTo(ventana->size()) == pantalla) << ventana->width() << "x" << ventana->height();
    mostrarSaldos();
    fallas = test::Solapamientos(ventana.get());
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();

    VentanaEstadoCuenta *e = abrir();
    fallas = test::SolapamientosEnMinimo(e);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    EXPECT_TRUE(pantalla.expandedTo(e->size()) == pantalla) << e->width() << "x" << e->height();
    // At full width the article column takes the room.
    e->resize(1366, 700);
    QApplication::processEvents();
    const int art = e->GridMovimientos()->ColIndex(QStringLiteral("ARTICULO"));
    // columnWidth takes a 0-based column, hence art - 1.
    EXPECT_GT(e->GridMovimientos()->columnWidth(art - 1), 230);
}

// Going home after the balances list must put back the default title and empty both status bar
// panels.
TEST_F(EnEspanol, LaCasaLimpiaElTituloYLaBarraDeEstado)
{
    mostrarSaldos();
    ASSERT_FALSE(panel("Panel2").isEmpty());
    QTest::mouseClick(ventana->findChild<QToolButton *>(QStringLiteral("CmdHome")), Qt::LeftButton);
    test::EsperarLecturas();
    EXPECT_EQ(panel("LblSystem"), QStringLiteral("Sistema de Saldexa"));
    EXPECT_EQ(panel("Panel1"), QString());
    EXPECT_EQ(panel("Panel2"), QString());
}

// Hovering a payment bar sets the chart's tooltip to its month and amount, and leaving it clears
// the tooltip. The signal is emitted directly instead of moving the mouse.
TEST_F(EnEspanol, ElPunteroSobreUnaBarraMuestraSuMesYSuImporte)
{
    ventana->MostrarInicio();
    test::EsperarLecturas();
    QChart *grafica = ventana->GraficaMeses()->chart();
    auto *barras = qobject_cast<QBarSeries *>(grafica->series().value(0));
    ASSERT_NE(barras, nullptr);
    auto *meses = qobject_cast<QBarCategoryAxis *>(grafica->axes(Qt::Horizontal).value(0));
    ASSERT_NE(meses, nullptr);
    EsperarEjeEntero(qobject_cast<QValueAxis *>(grafica->axes(Qt::Vertical).value(0)));
    QBarSet *pagos = barras->barSets().value(1);
    ASSERT_NE(pagos, nullptr);
    // Looks for a month whose payment bar is not zero. The fixture has one payment, the 8.00 of
    // sale 2.
    int mes = -1;
    for (int i = 0; i < pagos->count(); ++i)
        if (pagos->at(i) != 0)
            mes = i;
    ASSERT_GE(mes, 0);
    emit barras->hovered(true, mes, pagos);
    EXPECT_EQ(ventana->GraficaMeses()->toolTip(),
              meses->categories()[mes] + QStringLiteral(" · Pagos con monedero: $8.00"));
    emit barras->hovered(false, mes, pagos);
    EXPECT_EQ(ventana->GraficaMeses()->toolTip(), QString());
}

// The plain company fixture with no wallet movements. Unlike the fixture without a wallet, which
// shows "—", the total reads $0.00 and the chart shows its empty title with no series and no axes.
class InicioSinMovimientos : public sx::test::PruebaEmpresa {};

TEST_F(InicioSinMovimientos, LaGraficaVaciaLoDiceYNoTieneEjes)
{
    Principal ventana;
    test::EsperarLecturas();
    EXPECT_EQ(ventana.GraficaMeses()->chart()->title(), QStringLiteral("Sin movimientos"));
    EXPECT_TRUE(ventana.GraficaMeses()->chart()->series().isEmpty());
    EXPECT_TRUE(ventana.GraficaMeses()->chart()->axes().isEmpty());
    EXPECT_EQ(ventana.findChild<QLabel *>(QStringLiteral("LblTotalSaldos"))->text(), QStringLiteral("$0.00"));
}

} // namespace
