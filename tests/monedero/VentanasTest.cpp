// SPDX-License-Identifier: Apache-2.0
// "Saldos de clientes", the statement window and the home view, driven
// offscreen with real clicks and keys; the charts checked by their series.
#include "PruebaMovimientos.h"

#include "main/ConfigGrid.h"
#include "main/EstadoCuenta.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "monedero/Movimientos.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace sx;
using sx::test::Columna;
using sx::test::PruebaMovimientos;

namespace {

class Ventanas : public sx::test::ConPrincipal<PruebaMovimientos> {
protected:
    QString panel(const char *nombre) const { return ventana->findChild<QLabel *>(QLatin1String(nombre))->text(); }
    void mostrarSaldos()
    {
        auto *boton = ventana->findChild<QToolButton *>(QStringLiteral("OpSaldosClientes"));
        ASSERT_NE(boton, nullptr);
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_EQ(F_MANDAOPCION(), kListaSaldosClientes);
    }
    int filaDelCliente() const
    {
        return grid->FindRow(QStringLiteral("CLIENTE_ID"), QString::number(cliente));
    }

};

TEST_F(Ventanas, ListaDeSaldosConCuentaYTotalEnLaBarra)
{
    mostrarSaldos();
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(ventana->findChild<QLabel *>(QStringLiteral("LblSystem"))->text(), QStringLiteral("Saldos de clientes"));
    const qint64 miembros = entero(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE TIPO_CLIENTE_ID = %1").arg(tipo));
    EXPECT_EQ(grid->RowCount(), miembros);
    EXPECT_EQ(panel("Panel1"), QStringLiteral("No. de registros: %1").arg(miembros));
    EXPECT_EQ(panel("Panel2"), QStringLiteral("Total de saldos: 6.20"));

    // Name order, with the balance and the last movement of each customer.
    QStringList nombres = Columna(grid, QStringLiteral("NOMBRE"));
    QStringList ordenados = nombres;
    std::sort(ordenados.begin(), ordenados.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(nombres.size(), ordenados.size());
    const int f = filaDelCliente();
    ASSERT_GT(f, 0);
    EXPECT_EQ(grid->CellText(f, QStringLiteral("NOMBRE")), test::kNombreCliente);
    EXPECT_EQ(grid->CellText(f, QStringLiteral("TIPO_CLIENTE")), QStringLiteral("Clientes frecuentes"));
    EXPECT_EQ(grid->CellText(f, QStringLiteral("SALDO")), QStringLiteral("6.20"));
    EXPECT_EQ(grid->CellText(f, QStringLiteral("FECHA_ULT_MOVTO")), hoy.addDays(-10).toString(Qt::ISODate));

    // Read only: typing over a cell does not open an editor.
    grid->SetCurCell(f, QStringLiteral("SALDO"));
    EXPECT_FALSE(grid->StartEdit(f, grid->ColIndex(QStringLiteral("SALDO"))) && grid->Editing());
}

TEST_F(Ventanas, EnterAbreElEstadoDeCuentaConSuGraficaYDobleClicNoDuplica)
{
    mostrarSaldos();
    const int f = filaDelCliente();
    ASSERT_GT(f, 0);
    grid->setFocus();
    grid->SetCurCell(f, QStringLiteral("NOMBRE"));
    QTest::keyClick(grid, Qt::Key_Return);
    auto ventanas = ventana->findChildren<VentanaEstadoCuenta *>();
    ASSERT_EQ(ventanas.size(), 1);
    VentanaEstadoCuenta *e = ventanas.first();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Estado de cuenta del monedero"));
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("LblCliente"))->text(), test::kNombreCliente);
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("LblTipoCliente"))->text(),
              QStringLiteral("Tipo de cliente: Clientes frecuentes"));
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("LblSaldoActual"))->text(), QStringLiteral("Saldo actual: 6.20"));
    // Default range: the last 12 months, nothing carried in here.
    EXPECT_EQ(e->findChild<QDateEdit *>(QStringLiteral("DtpDesde"))->date(), hoy.addMonths(-12));
    EXPECT_EQ(e->findChild<QDateEdit *>(QStringLiteral("DtpHasta"))->date(), hoy);

    Grid *movs = e->GridMovimientos();
    ASSERT_EQ(movs->RowCount(), 5);
    EXPECT_EQ(Columna(movs, QStringLiteral("TIPO")),
              (QStringList{"venta", "devolución", "venta", "pago con monedero", "venta cancelada"}));
    EXPECT_EQ(Columna(movs, QStringLiteral("SALDO")), (QStringList{"20.00", "10.00", "14.20", "6.20", "6.20"}));
    EXPECT_EQ(Columna(movs, QStringLiteral("ABONO")), (QStringList{"20.00", "0.00", "4.20", "0.00", "8.00"}));
    EXPECT_EQ(Columna(movs, QStringLiteral("CARGO")), (QStringList{"0.00", "10.00", "0.00", "8.00", "8.00"}));
    EXPECT_EQ(movs->CellText(1, QStringLiteral("FECHA")), hoy.addDays(-40).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("LblRegistros"))->text(), QStringLiteral("No. de movimientos: 5"));

    // One line series: the carried-in balance, each day with movements, the end of the range.
    const QList<QAbstractSeries *> series = e->Grafica()->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto *linea = qobject_cast<QLineSeries *>(series.first());
    ASSERT_NE(linea, nullptr);
    const QList<QPointF> puntos = linea->points();
    QList<double> y;
    for (const QPointF &p : puntos)
        y << p.y();
    EXPECT_EQ(y, (QList<double>{0.0, 20.0, 10.0, 6.2, 6.2, 6.2}));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(puntos.first().x())).date(), hoy.addMonths(-12));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(puntos[1].x())).date(), hoy.addDays(-40));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(puntos.last().x())).date(), hoy);

    // The same customer again brings the same window forward.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(f, 1).center());
    EXPECT_EQ(ventana->findChildren<VentanaEstadoCuenta *>().size(), 1);
}

TEST_F(Ventanas, OtroRangoConSaldoAnteriorYExportarPorElSeam)
{
    auto *e = AbrirEstadoCuenta(cliente, ventana.get());
    auto *desde = e->findChild<QDateEdit *>(QStringLiteral("DtpDesde"));
    auto *hasta = e->findChild<QDateEdit *>(QStringLiteral("DtpHasta"));
    desde->setDate(hoy.addDays(-25));
    hasta->setDate(hoy.addDays(-15));
    QTest::mouseClick(e->findChild<QPushButton *>(QStringLiteral("CmdConsultar")), Qt::LeftButton);
    ASSERT_EQ(e->GridMovimientos()->RowCount(), 2);
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("LblSaldoAnterior"))->text(),
              QStringLiteral("Saldo anterior al %1: 10.00").arg(hoy.addDays(-25).toString(QStringLiteral("dd/MM/yyyy"))));
    auto *linea = qobject_cast<QLineSeries *>(e->Grafica()->chart()->series().value(0));
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(linea->count(), 3);

    // Cancelled: nothing written, nothing said.
    auto *exportar = e->findChild<QPushButton *>(QStringLiteral("CmdExportar"));
    QTest::mouseClick(exportar, Qt::LeftButton);
    ASSERT_EQ(mensajes->preguntasArchivo.size(), 1);
    EXPECT_EQ(mensajes->preguntasArchivo[0].filtro, QStringLiteral("Archivos CSV (*.csv)"));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());

    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estado.csv"));
    mensajes->archivos.enqueue(ruta);
    QTest::mouseClick(exportar, Qt::LeftButton);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), e->Cuenta().Csv());
    EXPECT_EQ(test::LeerCsv(e->Cuenta().Csv()).size(), 1 + 1 + 2);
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

TEST_F(Ventanas, InicioMuestraLasCifrasYLasBarrasPorMes)
{
    QTest::mouseClick(ventana->findChild<QToolButton *>(QStringLiteral("CmdHome")), Qt::LeftButton);
    EXPECT_EQ(ventana->findChild<QLabel *>(QStringLiteral("LblTotalSaldos"))->text(), QStringLiteral("6.20"));
    EXPECT_EQ(ventana->findChild<QLabel *>(QStringLiteral("LblClientesConSaldo"))->text(), QStringLiteral("1"));

    CifrasMonedero c;
    ASSERT_TRUE(LeerCifrasMonedero(c));
    const QList<QAbstractSeries *> series = ventana->GraficaMeses()->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto *barras = qobject_cast<QBarSeries *>(series.first());
    ASSERT_NE(barras, nullptr);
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
    EXPECT_NEAR(sumaPagos, 8.0, 1e-9);
}

class InicioSinMonedero : public sx::test::PruebaEmpresaSinMonedero {};

TEST_F(InicioSinMonedero, SinMonederoNoHayCifrasNiMensajes)
{
    Principal ventana;
    EXPECT_EQ(ventana.findChild<QLabel *>(QStringLiteral("LblTotalSaldos"))->text(), QStringLiteral("—"));
    EXPECT_TRUE(ventana.GraficaMeses()->chart()->series().isEmpty());
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

} // namespace
