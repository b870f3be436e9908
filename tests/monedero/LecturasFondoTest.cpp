// SPDX-License-Identifier: Apache-2.0
// The wallet views read on a worker: an answer overtaken by a newer request is
// dropped, the event loop runs while a read is in flight, and the balances at
// a past day (the list's "Saldos al", the home view's month) agree with the
// ledger summed apart from the program.
#include "EsperaLecturas.h"
#include "PruebaMovimientos.h"

#include "main/ConfigGrid.h"
#include "main/EstadoCuenta.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "monedero/LecturaFondo.h"
#include "monedero/Movimientos.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdio>

using namespace sx;
using sx::test::PruebaMovimientos;

namespace {

// ---- The request numbers, without a database ----------------------------------

TEST(LecturaEnFondo, LaRespuestaDeUnaPeticionSuperadaSeDescartaAunqueLlegueDespues)
{
    LecturaEnFondo lectura;
    QList<int> aplicadas, senales;
    QObject::connect(&lectura, &LecturaEnFondo::aplicada, [&](int n) { senales << n; });
    // A is slow and ends after B: only B, the current request, is shown.
    const int a = lectura.Iniciar<int>(
        [] {
            QThread::msleep(150);
            return 1;
        },
        [&](const int &v) { aplicadas << v; });
    const int b = lectura.Iniciar<int>([] { return 2; }, [&](const int &v) { aplicadas << v; });
    EXPECT_NE(a, b);
    EXPECT_EQ(lectura.Actual(), b);
    EXPECT_EQ(LecturaEnFondo::Pendientes(), 2);
    test::EsperarLecturas();
    EXPECT_EQ(aplicadas, QList<int>{2});
    EXPECT_EQ(senales, QList<int>{b});
    EXPECT_EQ(lectura.EnCurso(), 0);

    // Descartar drops the answer still to come.
    lectura.Iniciar<int>([] { return 3; }, [&](const int &v) { aplicadas << v; });
    lectura.Descartar();
    test::EsperarLecturas();
    EXPECT_EQ(aplicadas, QList<int>{2});
}

TEST(LecturaEnFondo, SuDuenoCerradoAMitadDeUnaLecturaNoRecibeNada)
{
    bool aplicada = false;
    auto *lectura = new LecturaEnFondo;
    lectura->Iniciar<QString>(
        [] {
            QThread::msleep(100);
            return QStringLiteral("tarde");
        },
        [&](const QString &) { aplicada = true; });
    delete lectura;
    EXPECT_EQ(LecturaEnFondo::Pendientes(), 0);
    // The read ends on its own; nothing is left to call.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(aplicada);
}

// ---- Through the windows ---------------------------------------------------------

class LecturasVentanas : public sx::test::ConPrincipal<PruebaMovimientos> {
protected:
    QString texto(const char *nombre) const { return ventana->findChild<QLabel *>(QLatin1String(nombre))->text(); }
    QDateEdit *fecha(const char *nombre) const { return ventana->findChild<QDateEdit *>(QLatin1String(nombre)); }
    void mostrarSaldos()
    {
        QTest::mouseClick(ventana->findChild<QToolButton *>(QStringLiteral("OpSaldosClientes")), Qt::LeftButton);
        test::EsperarLecturas();
    }
    // "Saldos al" typed and applied with Enter, as the user does.
    void saldosAl(const QDate &dia)
    {
        QDateEdit *al = fecha("DtpSaldosAl");
        al->setFocus();
        al->setDate(dia);
        QTest::keyClick(al, Qt::Key_Return);
        test::EsperarLecturas();
    }
    // Each customer's ledger summed up to the end of dia, in cents, apart from the program.
    QHash<int, qint64> libroAl(const QDate &dia)
    {
        QHash<int, qint64> saldos;
        const QStringList lineas = filas(QStringLiteral("SELECT CLIENTE_ID || ' ' || CAST(SUM(ENTRADAS_IMPORTE - "
                                                        "SALIDAS_IMPORTE) * 100 AS BIGINT) FROM KVR_MONEDERO_PV "
                                                        "WHERE FECHA <= '%1' GROUP BY CLIENTE_ID")
                                             .arg(dia.toString(Qt::ISODate)));
        for (const QString &l : lineas)
            saldos.insert(l.section(u' ', 0, 0).toInt(), l.section(u' ', 1, 1).toLongLong());
        return saldos;
    }
    static qint64 total(const QHash<int, qint64> &saldos)
    {
        qint64 t = 0;
        for (qint64 s : saldos)
            t += s;
        return t;
    }
    static int conSaldo(const QHash<int, qint64> &saldos)
    {
        int n = 0;
        for (qint64 s : saldos)
            n += s != 0;
        return n;
    }
    // The days every balance at a date is checked on.
    QList<QDate> dias() const
    {
        const QDate finMesPasado = hoy.addDays(-hoy.day());
        QDate dentro = hoy.addDays(-25);
        if (dentro.day() == dentro.daysInMonth())
            dentro = dentro.addDays(-1);
        return {hoy.addDays(-41), dentro, finMesPasado, hoy};
    }
};

TEST_F(LecturasVentanas, SaldosAlDiaContraElLibroSumadoAparte)
{
    mostrarSaldos();
    EXPECT_EQ(fecha("DtpSaldosAl")->date(), hoy);
    EXPECT_EQ(texto("LblSaldosAl"), QStringLiteral("Saldos al"));
    EXPECT_TRUE(fecha("DtpSaldosAl")->isVisible());
    const int clientes = grid->RowCount();
    ASSERT_GT(clientes, 1);
    for (const QDate &dia : dias()) {
        saldosAl(dia);
        const QHash<int, qint64> libro = libroAl(dia);
        ASSERT_EQ(grid->RowCount(), clientes) << dia.toString(Qt::ISODate).toStdString();
        for (int f = 1; f <= grid->RowCount(); ++f) {
            const int id = grid->CellValue(f, QStringLiteral("CLIENTE_ID")).toInt();
            EXPECT_EQ(std::llround(grid->CellValue(f, QStringLiteral("SALDO")).toDouble() * 100), libro.value(id))
                << "customer " << id << " at " << dia.toString(Qt::ISODate).toStdString();
        }
        const QString rotulo = dia == hoy ? QStringLiteral("Total de saldos: ")
                                          : QStringLiteral("Total de saldos al %1: ").arg(TextoFechaPantalla(dia));
        EXPECT_EQ(texto("Panel2"), rotulo + TextoDinero(total(libro), QStringLiteral("$")));
        EXPECT_EQ(texto("Panel1"), QStringLiteral("No. de registros: %1").arg(clientes));
    }
    // Before the first movement the customer owed nothing; at hoy-20 (its last row) 6.20.
    EXPECT_EQ(libroAl(hoy.addDays(-41)).value(cliente), 0);
    EXPECT_EQ(libroAl(hoy).value(cliente), 620);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

TEST_F(LecturasVentanas, ElTotalAdeudadoAlCierreDeUnMesPasado)
{
    ventana->MostrarInicio();
    test::EsperarLecturas();
    QDateEdit *mes = fecha("DtpMesTotal");
    ASSERT_NE(mes, nullptr);
    EXPECT_EQ(mes->date().month(), hoy.month());
    for (const QDate &dia : {hoy.addDays(-hoy.day()), hoy.addDays(-41).addDays(-hoy.addDays(-41).day()), hoy}) {
        mes->setDate(dia);
        test::EsperarLecturas();
        const QHash<int, qint64> libro = libroAl(dia);
        EXPECT_EQ(texto("LblTotalSaldos"), TextoDinero(total(libro), QStringLiteral("$")))
            << dia.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(texto("LblClientesConSaldo"), QString::number(conSaldo(libro)))
            << dia.toString(Qt::ISODate).toStdString();
    }
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

TEST_F(LecturasVentanas, SoloSeMuestraLaUltimaFechaPedida)
{
    mostrarSaldos();
    QList<int> aplicadas;
    QObject::connect(ventana->LecturaLista(), &LecturaEnFondo::aplicada, ventana.get(), [&](int n) { aplicadas << n; });
    // A (before any movement) and B (today) asked before either answer is in.
    QDateEdit *al = fecha("DtpSaldosAl");
    al->setFocus();
    al->setDate(hoy.addDays(-41));
    QTest::keyClick(al, Qt::Key_Return);
    al->setDate(hoy);
    QTest::keyClick(al, Qt::Key_Return);
    const int b = ventana->LecturaLista()->Actual();
    test::EsperarLecturas();
    EXPECT_EQ(aplicadas, QList<int>{b});
    const int f = grid->FindRow(QStringLiteral("CLIENTE_ID"), QString::number(cliente));
    ASSERT_GT(f, 0);
    EXPECT_EQ(grid->CellText(f, QStringLiteral("SALDO")), QStringLiteral("$6.20"));
    EXPECT_EQ(texto("Panel2"),
              QStringLiteral("Total de saldos: ") + TextoDinero(total(libroAl(hoy)), QStringLiteral("$")));

    // Another list chosen while the balances are on their way: they never land in its grid.
    aplicadas.clear();
    al->setDate(hoy.addDays(-41));
    QTest::keyClick(al, Qt::Key_Return);
    ventana->MostrarLista(kListaFormasCobro);
    test::EsperarLecturas();
    EXPECT_TRUE(aplicadas.isEmpty());
    EXPECT_EQ(F_MANDAOPCION(), kListaFormasCobro);
    EXPECT_EQ(grid->ColIndex(QStringLiteral("SALDO")), 0);
    EXPECT_FALSE(al->isVisible());

    // And the statement: of two ranges asked, the last one is shown.
    VentanaEstadoCuenta *e = AbrirEstadoCuenta(cliente, ventana.get());
    auto *desde = e->findChild<QDateEdit *>(QStringLiteral("DtpDesde"));
    desde->setDate(hoy.addDays(-25));
    e->Consultar();
    desde->setDate(hoy.addDays(-45));
    e->Consultar();
    test::EsperarLecturas();
    EXPECT_EQ(e->Cuenta().Desde(), hoy.addDays(-45));
    EXPECT_EQ(e->GridMovimientos()->RowCount(), 5);
}

TEST_F(LecturasVentanas, CerrarLaVentanaAMitadDeUnaLecturaNoDejaNada)
{
    QPointer<VentanaEstadoCuenta> e = AbrirEstadoCuenta(cliente, ventana.get());
    ASSERT_EQ(e->Lectura()->EnCurso(), 1);
    e->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(e);
    mostrarSaldos();
    ventana.reset();
    EXPECT_EQ(LecturaEnFondo::Pendientes(), 0);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

// A company big enough that reading its balances takes a while.
class LecturasGrandes : public LecturasVentanas {
protected:
    static constexpr int kClientes = 20000;
    void SetUp() override
    {
        LecturasVentanas::SetUp();
        if (HasFatalFailure())
            return;
        sql(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                "INSERT INTO CLIENTES (CLIENTE_ID, NOMBRE, TIPO_CLIENTE_ID) VALUES (GEN_ID(ID_CATALOGOS, 1), "
                "'Cliente ' || LPAD(MOD(:I * 7919, %1), 5, '0'), %2); I = I + 1; END END")
                .arg(kClientes)
                .arg(tipo));
    }
};

TEST_F(LecturasGrandes, LaVentanaAtiendeMientrasLeeLaLista)
{
    const qint64 miembros =
        entero(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE TIPO_CLIENTE_ID = %1").arg(tipo));
    ASSERT_GT(miembros, kClientes);
    // A timer ticking every 2 ms stands for the user: each tick is the event loop answering.
    int ticks = 0, ticksAlLlegar = -1;
    qint64 ultimo = 0, mayorHueco = 0;
    QElapsedTimer reloj;
    QTimer latido;
    latido.setInterval(2);
    QObject::connect(&latido, &QTimer::timeout, [&] {
        ++ticks;
        mayorHueco = std::max(mayorHueco, reloj.elapsed() - ultimo);
        ultimo = reloj.elapsed();
    });
    QObject::connect(ventana->LecturaLista(), &LecturaEnFondo::aplicada, [&](int) { ticksAlLlegar = ticks; });
    reloj.start();
    latido.start();
    QTest::mouseClick(ventana->findChild<QToolButton *>(QStringLiteral("OpSaldosClientes")), Qt::LeftButton);
    // The click returns before the rows are in.
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(texto("Panel1"), QStringLiteral("Leyendo los saldos..."));
    const qint64 inicio = reloj.elapsed();
    test::EsperarLecturas();
    const qint64 fin = reloj.elapsed();
    latido.stop();
    EXPECT_GT(ticksAlLlegar, 0) << "the event loop did not run while the list was read";
    EXPECT_EQ(grid->RowCount(), miembros);
    std::printf("List of %lld customers read in %lld ms; %d ticks before the rows came, longest gap %lld ms\n",
                static_cast<long long>(miembros), static_cast<long long>(fin - inicio), ticksAlLlegar,
                static_cast<long long>(mayorHueco));
}

} // namespace
