// SPDX-License-Identifier: Apache-2.0
// Benchmark: the wallet views on a stand-in company of 100,000 customers and
// 5,000,000 ledger rows (SALDEXA_BANCO_CLIENTES and SALDEXA_BANCO_DOCTOS, the
// documents per customer of ten ledger rows each, change the size). The views
// read on a worker: each is timed from the request until its rows are shown,
// while a 1 ms timer records the longest stall of the event loop. Prints the
// times of "Saldos de clientes", of a 10,000-movement statement (loaded,
// charted, shown) and of the home view, against their goals (0.5 s, 0.3 s,
// 0.3 s; stall 50 ms), and the balances of every customer at a past day, at
// a month's end and today (goal 1 s at 10,000 customers over 1,000,000 rows);
// run by hand at full size it fails when a median misses its goal. Under
// CTest it runs on 200 customers with the checks of rows and figures only.
#include "Banco.h"
#include "EsperaLecturas.h"
#include "LecturaPrueba.h"
#include "ErpFixture.h"

#include "main/ConfigGrid.h"
#include "main/EstadoCuenta.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "monedero/Movimientos.h"
#include "schema/Instalador.h"
#include "schema/Scripts.h"
#include "schema/Verificacion.h"
#include "DoblesMensajes.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

int tamano(const char *variable, int completo, int chico)
{
    const int v = qEnvironmentVariableIntValue(variable);
    return v > 0 ? v : sx::test::TamanoBanco(completo, chico);
}
const int kClientes = tamano("SALDEXA_BANCO_CLIENTES", 100000, 200);
const int kDoctosPorCliente = tamano("SALDEXA_BANCO_DOCTOS", 5, 10); // 10 ledger rows each
const int kDoctosCliente1 = sx::test::TamanoBanco(1000, 50);   // the customer with 10,000 movements
constexpr int kCorridas = 5;
// Every document credits nine rows of 1.25 and pays 5.00 with the wallet.
constexpr qint64 kAbonoDocto = 9 * 125, kPagoDocto = 500;

// An amount as the home view shows it: thousands grouped with commas.
QString ImporteConMiles(qint64 centavos)
{
    QString enteros = QString::number(centavos / 100);
    for (int i = enteros.size() - 3; i > 0; i -= 3)
        enteros.insert(i, QLatin1Char(','));
    return enteros + QLatin1Char('.') + QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

void ejecutar(const QString &ruta, const QString &sql)
{
    const sx::erpsim::Resultado r = sx::erpsim::Ejecutar(ruta, sql);
    ASSERT_TRUE(r.ok) << sql.left(200).toStdString() << ": " << r.error.toStdString();
}

// Documents of one line for the customers in [desde, hasta]: nine credit rows on
// the line and one wallet payment row per document; dates over the last two
// years, the heavy customer's within the last year.
QString bloqueLibro(int desde, int hasta, int pesado, int articulo, int forma)
{
    return QStringLiteral(
               "EXECUTE BLOCK AS DECLARE C INTEGER; DECLARE N INTEGER; DECLARE J INTEGER; DECLARE K INTEGER; "
               "DECLARE D INTEGER; DECLARE F DATE; BEGIN "
               "FOR SELECT CLIENTE_ID FROM CLIENTES WHERE CLIENTE_ID BETWEEN %1 AND %2 INTO :C DO BEGIN "
               "  N = IIF(C = %3, %4, %5); J = 0; "
               "  WHILE (J < N) DO BEGIN "
               "    D = GEN_ID(ID_CATALOGOS, 1); "
               "    F = CURRENT_DATE - IIF(C = %3, MOD(J * 7, 365), MOD(C * 31 + J * 73, 730)); "
               "    INSERT INTO DOCTOS_PV (DOCTO_PV_ID, TIPO_DOCTO, FOLIO, FECHA, CLIENTE_ID, IMPORTE_NETO, "
               "      TOTAL_IMPUESTOS, APLICADO) VALUES (:D, 'V', 'B' || :D, :F, :C, 100, 16, 'S'); "
               "    INSERT INTO DOCTOS_PV_DET (DOCTO_PV_DET_ID, DOCTO_PV_ID, CLAVE_ARTICULO, ARTICULO_ID, UNIDADES, "
               "      PRECIO_UNITARIO_IMPTO, POSICION) VALUES (:D, :D, 'BEN-1', %6, 1, 116, 1); "
               "    K = 0; "
               "    WHILE (K < 9) DO BEGIN "
               "      INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLIENTE_ID, FECHA, "
               "        PCTJE_MONEDERO, ENTRADAS_IMPORTE, SALIDAS_IMPORTE) VALUES (:D, 'V', :D, :C, :F, 5, 1.25, 0); "
               "      K = K + 1; "
               "    END "
               "    INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLIENTE_ID, FECHA, "
               "      FORMA_COBRO_ID, PCTJE_MONEDERO, ENTRADAS_IMPORTE, SALIDAS_IMPORTE) "
               "      VALUES (:D, 'V', NULL, :C, :F, %7, 0, 0, 5); "
               "    J = J + 1; "
               "  END "
               "END END")
        .arg(desde)
        .arg(hasta)
        .arg(pesado)
        .arg(kDoctosCliente1)
        .arg(kDoctosPorCliente)
        .arg(articulo)
        .arg(forma);
}

struct Medida {
    const char *nombre;
    double meta; // seconds
    std::vector<double> s;
    std::vector<double> hueco; // the longest stall of the event loop of each run, seconds
};

void imprimir(Medida &m)
{
    std::sort(m.s.begin(), m.s.end());
    const double mediana = m.s[m.s.size() / 2];
    std::printf("%-44s best %.3f s, median %.3f s; goal %.1f s, median/goal = %.2f", m.nombre, m.s.front(), mediana,
                m.meta, mediana / m.meta);
    if (!m.hueco.empty())
        std::printf("; longest stall %.0f ms", *std::max_element(m.hueco.begin(), m.hueco.end()) * 1000);
    std::printf("\n");
}

// A timer ticking every millisecond stands for the user: the longest time
// between two ticks is the longest the window could not answer.
class Latido {
public:
    Latido()
    {
        t_.setInterval(1);
        t_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&t_, &QTimer::timeout, [this] { tic(); });
    }
    void empezar()
    {
        mayor_ = 0;
        reloj_.start();
        ultimo_ = 0;
        t_.start();
    }
    // Seconds.
    double parar()
    {
        tic();
        t_.stop();
        return mayor_ / 1e9;
    }

private:
    void tic()
    {
        const qint64 ahora = reloj_.nsecsElapsed();
        mayor_ = std::max(mayor_, ahora - ultimo_);
        ultimo_ = ahora;
    }
    QTimer t_;
    QElapsedTimer reloj_;
    qint64 ultimo_ = 0, mayor_ = 0;
};

// Times pedir until its rows are shown, and the longest stall meanwhile.
template <class F>
void medir(Medida &m, Latido &latido, F pedir)
{
    QApplication::processEvents();
    latido.empezar();
    QElapsedTimer t;
    t.start();
    pedir();
    sx::test::EsperarLecturas();
    m.s.push_back(t.nsecsElapsed() / 1e9);
    // Paint what came, as the window would, inside the stall's measure.
    QApplication::processEvents();
    m.hueco.push_back(latido.parar());
}

TEST(BenchSaldos, CienMilClientesYCincoMillonesDeMovimientos)
{
    sx::test::DatosErp erp(sx::test::DatosErp::Datos::SinEjemplo);
    ASSERT_TRUE(erp.valido()) << erp.error().toStdString();
    const QString ruta = erp.rutaEmpresa();
    // SALDEXA_BANCO_CONSERVAR=1 keeps the company, to study its plans afterwards.
    if (qEnvironmentVariableIntValue("SALDEXA_BANCO_CONSERVAR") == 1) {
        erp.Conservar();
        std::printf("Company kept in %s\n", qPrintable(ruta));
    }
    sx::test::MensajeroGuion mensajes;
    sx::F_ConectarMonedero();
    ASSERT_EQ(mensajes.textos(), QStringList{QStringLiteral("El Saldexa se ha conectado con Microsip.")});
    mensajes.mostrados.clear();

    QElapsedTimer carga;
    carga.start();
    ejecutar(ruta, QStringLiteral("INSERT INTO TIPOS_CLIENTES (TIPO_CLIENTE_ID, NOMBRE) VALUES (-1, 'Frecuentes')"));
    const int tipo = sx::test::IdDe(ruta, QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Frecuentes"));
    ASSERT_GT(tipo, 0);
    ejecutar(ruta, QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')").arg(tipo));
    ejecutar(ruta, QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, TIPO) VALUES (-1, 'Monedero', 'O')"));
    const int forma = sx::test::IdDe(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Monedero"));
    ASSERT_GT(forma, 0);
    const sx::erpsim::Resultado art =
        sx::erpsim::CrearArticulo(ruta, QStringLiteral("Artículo de prueba"), 0, {QStringLiteral("BEN-1")});
    ASSERT_TRUE(art.ok) << art.error.toStdString();
    ejecutar(ruta, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO CLIENTES (CLIENTE_ID, NOMBRE, TIPO_CLIENTE_ID) VALUES (GEN_ID(ID_CATALOGOS, 1), "
                                  "'Cliente ' || LPAD(MOD(:I * 7919, %1), 5, '0'), %2); I = I + 1; END END")
                       .arg(kClientes)
                       .arg(tipo));
    std::vector<int> ids;
    {
        sx::erpsim::Consulta q = sx::erpsim::Consultar(
            ruta, QStringLiteral("SELECT CLIENTE_ID FROM CLIENTES WHERE TIPO_CLIENTE_ID = %1 ORDER BY CLIENTE_ID").arg(tipo));
        ASSERT_TRUE(q.ok) << q.error.toStdString();
        for (q.rs.moveFirst(); !q.rs.eof(); q.rs.moveNext())
            ids.push_back(static_cast<int>(q.rs.campo(0).aEntero()));
    }
    ASSERT_EQ(static_cast<int>(ids.size()), kClientes);
    const int pesado = ids.front();

    // Bulk load with the ledger's triggers off, then the balances from the
    // ledger; the monthly totals come from their install step, timed below.
    ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_SALDOS INACTIVE"));
    ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_MESES INACTIVE"));
    ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_EMPRESA INACTIVE"));
    for (size_t i = 0; i < ids.size(); i += 1000) {
        const size_t fin = std::min(ids.size(), i + 1000) - 1;
        ejecutar(ruta, bloqueLibro(ids[i], ids[fin], pesado, art.id, forma));
        if (::testing::Test::HasFatalFailure())
            return;
    }
    ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_SALDOS ACTIVE"));
    for (const QString &s : sx::schema::SentenciasSaldosDesdeLibro())
        ejecutar(ruta, s);
    const qint64 doctos = qint64(kClientes - 1) * kDoctosPorCliente + kDoctosCliente1;
    const qint64 filasLibro = sx::test::LeerEntero(ruta, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_PV"));
    std::printf("Stand-in company: %d customers, %lld ledger rows, loaded in %.1f s\n", kClientes,
                static_cast<long long>(filasLibro), carga.elapsed() / 1000.0);
    ASSERT_EQ(filasLibro, doctos * 10);

    // The monthly totals from the ledger in one pass, each row counted as the
    // install step's fill counts it (its MERGE, or the step run again, took
    // minutes at a million rows), then their trigger on again for what the
    // program writes later.
    QElapsedTimer paso;
    paso.start();
    ejecutar(ruta, QStringLiteral("DELETE FROM KVR_MONEDERO_MESES"));
    ejecutar(ruta, QStringLiteral("INSERT INTO KVR_MONEDERO_MESES (CLIENTE_ID, MES, ABONOS, PAGOS) "
                                  "SELECT CLIENTE_ID, MES, SUM(ABONOS), SUM(PAGOS) FROM (%1) GROUP BY CLIENTE_ID, MES")
                       .arg(sx::schema::MovimientosPorMes()));
    ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_MESES ACTIVE"));
    for (const QString &s : sx::schema::SentenciasMesesEmpresaDesdeLibro())
        ejecutar(ruta, s);
    ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_EMPRESA ACTIVE"));
    // The index statistics as an install step leaves them after its fill: the
    // optimizer's plans depend on them.
    ejecutar(ruta, QStringLiteral("EXECUTE BLOCK AS DECLARE NOMBRE VARCHAR(63); BEGIN "
                                  "FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                                  "WHERE RDB$RELATION_NAME STARTING WITH 'KVR_' OR RDB$INDEX_NAME STARTING WITH 'KVR_' "
                                  "INTO :NOMBRE DO EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || NOMBRE || '\"'; END"));
    std::printf("Monthly totals from the ledger and index statistics: %.1f s\n", paso.elapsed() / 1000.0);
    ASSERT_EQ(sx::VersionInstalada(), sx::kVersionMonedero);
    mensajes.mostrados.clear();
    // The monthly totals hold every credit and payment of the ledger; a failed
    // query fails here instead of reading as nothing.
    const auto centavos = [&](const QString &sql) { return std::llround(sx::test::Leer(ruta, sql).aDoble() * 100); };
    EXPECT_EQ(centavos(QStringLiteral("SELECT SUM(ABONOS) FROM KVR_MONEDERO_MESES")), doctos * kAbonoDocto);
    EXPECT_EQ(centavos(QStringLiteral("SELECT SUM(PAGOS) FROM KVR_MONEDERO_MESES")), doctos * kPagoDocto);
    EXPECT_EQ(centavos(QStringLiteral("SELECT SUM(ABONOS) FROM KVR_MONEDERO_MESES_EMPRESA")), doctos * kAbonoDocto);
    EXPECT_EQ(centavos(QStringLiteral("SELECT SUM(PAGOS) FROM KVR_MONEDERO_MESES_EMPRESA")), doctos * kPagoDocto);
    EXPECT_EQ(centavos(QStringLiteral("SELECT SUM(IIF(DOCTO_PV_DET_ID IS NULL, 0, ENTRADAS_IMPORTE - SALIDAS_IMPORTE)) "
                                      "FROM KVR_MONEDERO_PV")),
              doctos * kAbonoDocto);
    EXPECT_EQ(centavos(QStringLiteral("SELECT SUM(IIF(DOCTO_PV_DET_ID IS NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)) "
                                      "FROM KVR_MONEDERO_PV")),
              doctos * kPagoDocto);

    // saldexa-admin verify over the whole company, the monthly totals included.
    {
        sx::db::Conexion c;
        c.setConnectionString(QStringLiteral("Dbname=") + ruta + QStringLiteral(";Dialect=3;PWD=;UID=SYSDBA"));
        c.abrir();
        c.beginTrans();
        QElapsedTimer v;
        v.start();
        EXPECT_TRUE(sx::SaldosDistintos(c).isEmpty());
        std::printf("Verification of balances and monthly totals: %.1f s\n", v.elapsed() / 1000.0);
        c.commitTrans();
        c.cerrar();
    }

    sx::Principal ventana;
    ventana.show();
    sx::test::EsperarLecturas();
    QApplication::processEvents();
    Latido latido;
    Medida lista{"Saldos de clientes, read and shown", 0.5, {}, {}};
    Medida estado{"Statement of 10,000 movements, charted, shown", 0.3, {}, {}};
    Medida inicio{"Home view figures and monthly chart", 0.3, {}, {}};
    Medida inicioMes{"Home view, total owed at last month's end", 0.3, {}, {}};
    // What the wallet owed at the end of a day inside last month (monthly
    // totals before it, that month's ledger rows up to the day), at the end of
    // last month (monthly totals only) and today, straight from the reader.
    Medida alDia{"Balances of every customer at a past day", 1.0, {}, {}};
    Medida alFinMes{"Balances of every customer at a month's end", 1.0, {}, {}};
    Medida alHoy{"Balances of every customer today (ledger)", 1.0, {}, {}};
    // The statement's read alone, on this thread, without a window.
    Medida soloEstado{"  of which: the statement's read alone", 0.3, {}, {}};
    // The same shown in the list through its "Saldos al" box.
    Medida listaAlDia{"Saldos de clientes at a past day, shown", 1.0, {}, {}};
    const QDate hoy = QDate::currentDate();
    const QDate diaPasado = QDate(hoy.year(), hoy.month(), 1).addMonths(-1).addDays(14);
    const QDate finMesPasado = QDate(hoy.year(), hoy.month(), 1).addDays(-1);
    QDateEdit *saldosAl = ventana.FechaSaldos();
    QDateEdit *mesTotal = ventana.MesTotal();
    for (int i = 0; i < kCorridas; ++i) {
        saldosAl->setDate(hoy);
        medir(lista, latido, [&] { ventana.MostrarLista(sx::kListaSaldosClientes); });
        EXPECT_EQ(ventana.GridVista()->RowCount(), kClientes);

        medir(listaAlDia, latido, [&] {
            saldosAl->setDate(diaPasado);
            saldosAl->setFocus();
            emit saldosAl->editingFinished();
        });
        EXPECT_EQ(ventana.GridVista()->RowCount(), kClientes);

        sx::VentanaEstadoCuenta *e = nullptr;
        medir(estado, latido, [&] { e = sx::AbrirEstadoCuenta(pesado, &ventana); });
        EXPECT_EQ(e->GridMovimientos()->RowCount(), kDoctosCliente1 * 10);
        delete e;
        {
            QElapsedTimer t;
            t.start();
            sx::EstadoCuentaMonedero cuenta;
            EXPECT_TRUE(cuenta.Cargar(pesado, hoy.addMonths(-12), hoy));
            soloEstado.s.push_back(t.nsecsElapsed() / 1e9);
        }

        mesTotal->setDate(hoy);
        medir(inicio, latido, [&] { ventana.MostrarInicio(); });
        // Every customer has a balance of 6.25 per document.
        EXPECT_EQ(ventana.findChild<QLabel *>(QStringLiteral("LblTotalSaldos"))->text(),
                  ImporteConMiles(doctos * (kAbonoDocto - kPagoDocto)));
        EXPECT_EQ(ventana.findChild<QLabel *>(QStringLiteral("LblClientesConSaldo"))->text(), QString::number(kClientes));

        medir(inicioMes, latido, [&] { mesTotal->setDate(finMesPasado); });
        const qint64 owedThen = std::llround(
            sx::test::Leer(ruta, QStringLiteral("SELECT COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0) FROM "
                                                "KVR_MONEDERO_PV WHERE FECHA <= '%1'")
                                     .arg(finMesPasado.toString(Qt::ISODate)))
                .aDoble()
            * 100);
        EXPECT_EQ(ventana.findChild<QLabel *>(QStringLiteral("LblTotalSaldos"))->text(),
                  ImporteConMiles(owedThen));

        QVector<sx::SaldoCliente> filas;
        for (auto [m, dia] : {std::pair{&alDia, diaPasado}, std::pair{&alFinMes, finMesPasado}, std::pair{&alHoy, hoy}}) {
            QElapsedTimer t;
            t.start();
            EXPECT_TRUE(sx::LeerSaldosClientes(filas, dia));
            m->s.push_back(t.nsecsElapsed() / 1e9);
            EXPECT_EQ(filas.size(), kClientes);
        }
    }
    EXPECT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    for (Medida *m : {&lista, &listaAlDia, &estado, &soloEstado, &inicio, &inicioMes, &alDia, &alFinMes, &alHoy})
        imprimir(*m);
    for (const Medida *m : {&lista, &estado, &inicio}) {
        sx::test::ExigirMeta(m->nombre, m->s[m->s.size() / 2], m->meta);
        std::vector<double> h = m->hueco;
        std::sort(h.begin(), h.end());
        sx::test::ExigirMeta("  its longest stall of the event loop", h[h.size() / 2], 0.05);
    }
    // The goal of the balances at a date is set at 10,000 customers over 1,000,000 ledger rows.
    if (kClientes <= 10000 && filasLibro <= 1000000)
        for (const Medida *m : {&alDia, &alFinMes, &alHoy})
            sx::test::ExigirMeta(m->nombre, m->s[m->s.size() / 2], m->meta);
}

} // namespace
