// SPDX-License-Identifier: Apache-2.0
// The statement, the balances and the home figures read from a stand-in company
// whose ledger was written by the real posting procedures.
#include "PruebaMovimientos.h"

#include "db/EstadoConexion.h"
#include "monedero/Movimientos.h"

#include <algorithm>
#include <numeric>

using namespace sx;
using sx::test::LeerCsv;
using sx::test::PruebaMovimientos;

namespace {

// One expected statement row: its class and its credit, debit and running balance, all in cents.
struct Fila {
    ClaseMovto clase;
    qint64 abono, cargo, saldo;
};

// Checks the statement row by row against the expected list, after first requiring equal counts so
// the indexing below stays in range; classes are compared through TextoClase so a mismatch prints
// readable labels.
void esperarFilas(const EstadoCuentaMonedero &e, const QVector<Fila> &esperadas)
{
    // ASSERT_EQ only leaves this helper, not the calling test; the caller's later checks still run
    // after a count mismatch.
    ASSERT_EQ(e.Movimientos().size(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i) {
        const MovimientoMonedero &m = e.Movimientos()[i];
        EXPECT_EQ(TextoClase(m.clase), TextoClase(esperadas[i].clase)) << "fila " << i;
        EXPECT_EQ(m.abono, esperadas[i].abono) << "fila " << i;
        EXPECT_EQ(m.cargo, esperadas[i].cargo) << "fila " << i;
        EXPECT_EQ(m.saldo, esperadas[i].saldo) << "fila " << i;
    }
}

// Loads the customer's whole statement and checks every movement class against the running balance
// the ledger implies.
TEST_F(PruebaMovimientos, EstadoCompletoConCadaClaseYSaldoCorridoDelLibro)
{
    EstadoCuentaMonedero e;
    ASSERT_TRUE(e.Cargar(cliente)) << mensajes->textos().join(u'|').toStdString();
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
    EXPECT_EQ(e.Nombre(), test::kNombreCliente);
    EXPECT_EQ(e.Tipo(), QStringLiteral("Clientes frecuentes"));
    EXPECT_EQ(e.SaldoAnterior(), 0);
    // The running balance traced: 0 + 2000 = 2000, less the 1000 return = 1000, plus 420 = 1420,
    // less the 800 wallet payment = 620; the cancelled sale credits and debits 800 at once, so it
    // stays 620.
    esperarFilas(e, {{ClaseMovto::Venta, 2000, 0, 2000},
                     {ClaseMovto::Devolucion, 0, 1000, 1000},
                     {ClaseMovto::Venta, 420, 0, 1420},
                     {ClaseMovto::PagoMonedero, 0, 800, 620},
                     {ClaseMovto::VentaCancelada, 800, 800, 620}});
    // The last running balance is the customer's balance, however it is asked.
    EXPECT_EQ(e.Movimientos().last().saldo, saldoMotor());
    // The statement's last balance must agree with both the engine's figure and the ledger summed
    // directly, so all three ways of asking give 620.
    EXPECT_EQ(e.Movimientos().last().saldo, sumaLibro());
    EXPECT_EQ(e.SaldoActual(), saldoMotor());

    const MovimientoMonedero &primera = e.Movimientos().first();
    EXPECT_EQ(primera.fecha, hoy.addDays(-40));
    EXPECT_EQ(primera.doctoId, venta1);
    EXPECT_FALSE(primera.folio.isEmpty());
    EXPECT_EQ(primera.linea, 1);
    EXPECT_FALSE(primera.articulo.isEmpty());
    EXPECT_EQ(primera.pctje, QStringLiteral("10"));
    // The payment row has no line or article.
    const MovimientoMonedero &pago = e.Movimientos()[3];
    EXPECT_EQ(pago.doctoId, venta2);
    EXPECT_EQ(pago.linea, 0);
    EXPECT_TRUE(pago.articulo.isEmpty());
    EXPECT_TRUE(pago.pctje.isEmpty());
    EXPECT_EQ(e.Movimientos()[1].doctoId, devolucion);
    EXPECT_EQ(e.Movimientos()[4].doctoId, venta3);
}

// Part of a posted wallet payment given back (the payment lowered) reads as
// given back, not as a second payment: a credit with its own label.
TEST_F(PruebaMovimientos, UnPagoDevueltoNoSeLeeComoPago)
{
    // An order paid 5 by wallet debits 500 cents: 620 - 500 = 120.
    const int pedido = documento('O', hoy.addDays(-5), 1, 5, {{formaMonedero, 5}});
    ASSERT_GT(pedido, 0);
    // Lowering the payment from 5 to 2 gives back 300 cents, so the second row is a credit: 120 +
    // 300 = 420.
    sql(QStringLiteral("UPDATE DOCTOS_PV_COBROS SET IMPORTE = 2 WHERE DOCTO_PV_ID = %1").arg(pedido));

    EstadoCuentaMonedero e;
    // Reading from hoy-5 keeps only the two rows this test adds.
    ASSERT_TRUE(e.Cargar(cliente, hoy.addDays(-5)));
    esperarFilas(e, {{ClaseMovto::PagoMonedero, 0, 500, 120}, {ClaseMovto::PagoDevuelto, 300, 0, 420}});
    EXPECT_EQ(TextoClase(e.Movimientos()[1].clase), QStringLiteral("pago devuelto al monedero"));
    EXPECT_EQ(e.Movimientos().last().saldo, sumaLibro());
}

TEST_F(PruebaMovimientos, UnRangoTraeElSaldoAnteriorYTerminaEnSuFecha)
{
    EstadoCuentaMonedero e;
    // From hoy-25 to hoy-15: the sale at hoy-40 and the return at hoy-30 fall before the range, so
    // they are carried in as 2000 - 1000 = 1000.
    ASSERT_TRUE(e.Cargar(cliente, hoy.addDays(-25), hoy.addDays(-15)));
    EXPECT_EQ(e.SaldoAnterior(), 1000);
    EXPECT_EQ(e.SaldoAnterior(), sumaLibro(QStringLiteral("AND FECHA < '%1'").arg(hoy.addDays(-25).toString(Qt::ISODate))));
    esperarFilas(e, {{ClaseMovto::Venta, 420, 0, 1420}, {ClaseMovto::PagoMonedero, 0, 800, 620}});

    // Chart points: the carried-in balance, one per day with movements, the end of the range.
    const QVector<PuntoSaldo> p = e.PuntosSaldo();
    // Three points: the start of the range with the carried-in 1000, hoy-20 (the only day with
    // movements, net 620), and the end of the range repeating 620.
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].fecha, hoy.addDays(-25));
    EXPECT_EQ(p[0].saldo, 1000);
    EXPECT_EQ(p[1].fecha, hoy.addDays(-20));
    EXPECT_EQ(p[1].saldo, 620);
    EXPECT_EQ(p[2].fecha, hoy.addDays(-15));
    EXPECT_EQ(p[2].saldo, 620);

    // A range with nothing in it still carries the balance in.
    ASSERT_TRUE(e.Cargar(cliente, hoy.addDays(-5), hoy));
    EXPECT_TRUE(e.Movimientos().isEmpty());
    EXPECT_EQ(e.SaldoAnterior(), 620);
}

TEST_F(PruebaMovimientos, CsvDelEstadoConCadaColumna)
{
    EstadoCuentaMonedero e;
    // From hoy-35, four of the five movements fall in range: the return and the three later rows.
    ASSERT_TRUE(e.Cargar(cliente, hoy.addDays(-35)));
    const QList<QStringList> esperadas = estadoEsperadoCsv(hoy.addDays(-35));
    // The other two lines beyond those four are what estadoEsperadoCsv adds to the rows.
    ASSERT_EQ(esperadas.size(), 1 + 1 + 4);
    EXPECT_EQ(LeerCsv(e.Csv()), esperadas);
    // The whole statement, from the first movement.
    ASSERT_TRUE(e.Cargar(cliente));
    EXPECT_EQ(LeerCsv(e.Csv()), estadoEsperadoCsv());
}

TEST_F(PruebaMovimientos, ClienteInexistenteSeDiceSinMensaje)
{
    EstadoCuentaMonedero e;
    // An unknown id makes Cargar fail and leaves the reason in Error() without showing any
    // message.
    EXPECT_FALSE(e.Cargar(999999));
    EXPECT_EQ(e.Error(), QStringLiteral("No existe el cliente 999999."));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

TEST_F(PruebaMovimientos, SaldosDeLosClientesQueParticipanOTienenMovimientos)
{
    // A customer of a type not marked, with ledger rows from when it was, still lists.
    const int otroTipo = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mostrador"));
    // Another customer, of a type marked for the wallet only while its sale is posted, so its
    // ledger rows outlive the type's mark.
    const erpsim::Resultado otro = erpsim::CrearCliente(erp().rutaEmpresa(), QStringLiteral("Ángel Ruiz"), otroTipo);
    ASSERT_TRUE(otro.ok);
    sql(QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')").arg(otroTipo));
    // cliente is what documento posts for, so it is swapped to the new customer for one sale and
    // then restored.
    const int c = cliente;
    cliente = otro.id;
    // A cash sale of 30 that leaves this customer a balance of 300 cents, checked below.
    documento('V', hoy.addDays(-3), 1, 30, {{efectivo, 30}});
    cliente = c;
    sql(QStringLiteral("DELETE FROM KVR_TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID = %1").arg(otroTipo));

    QVector<SaldoCliente> filas;
    ASSERT_TRUE(LeerSaldosClientes(filas));
    // Expected rows: every customer of the wallet type, moved or not, plus the unmarked-type
    // customer because it has ledger rows.
    const qint64 esperados = entero(QStringLiteral(
        "SELECT COUNT(*) FROM CLIENTES C WHERE C.TIPO_CLIENTE_ID = %1 OR C.CLIENTE_ID = %2").arg(tipo).arg(otro.id));
    ASSERT_EQ(filas.size(), esperados);
    QHash<int, SaldoCliente> porId;
    for (const SaldoCliente &s : filas)
        porId.insert(s.clienteId, s);
    ASSERT_TRUE(porId.contains(cliente));
    EXPECT_EQ(porId[cliente].saldo, 620);
    // The last movement is the cancelled sale at hoy-10, not the later-dated ones of other
    // customers.
    EXPECT_EQ(porId[cliente].ultimoMovto, hoy.addDays(-10));
    EXPECT_EQ(porId[cliente].tipo, QStringLiteral("Clientes frecuentes"));
    ASSERT_TRUE(porId.contains(otro.id));
    EXPECT_EQ(porId[otro.id].saldo, 300);
    // Members without movements list with a zero balance and no date.
    for (const SaldoCliente &s : filas)
        if (s.clienteId != cliente && s.clienteId != otro.id) {
            EXPECT_EQ(s.saldo, 0);
            EXPECT_FALSE(s.ultimoMovto.isValid());
        }

    // The window's read (plain scans joined in the program) gives the same
    // rows, also for a customer without a type and a balance row without a
    // movement (not listed unless of a wallet type).
    const erpsim::Resultado sinTipo = erpsim::CrearCliente(erp().rutaEmpresa(), QStringLiteral("Sin tipo"), 0);
    const erpsim::Resultado sinMovto = erpsim::CrearCliente(erp().rutaEmpresa(), QStringLiteral("Sin movimiento"), otroTipo);
    ASSERT_TRUE(sinTipo.ok && sinMovto.ok);
    // A balance row for a customer with no type; -12.34 is read back below as -1234 cents with an
    // empty type.
    sql(QStringLiteral("UPDATE OR INSERT INTO KVR_MONEDERO_SALDOS (CLIENTE_ID, SALDO, FECHA_ULT_MOVTO) "
                       "VALUES (%1, -12.34, '2025-02-28')").arg(sinTipo.id));
    // A balance row with no movement date, for a customer whose type is not marked: it must stay
    // out of the list.
    sql(QStringLiteral("UPDATE OR INSERT INTO KVR_MONEDERO_SALDOS (CLIENTE_ID, SALDO, FECHA_ULT_MOVTO) "
                       "VALUES (%1, 5, NULL)").arg(sinMovto.id));
    QVector<SaldoCliente> deLaBase, delPrograma;
    ASSERT_TRUE(LeerSaldosClientes(deLaBase));
    // The second read goes through the background connection string and joins its scans in the
    // program; its error text is reported if it fails.
    OrigenLectura fondo = OrigenLectura::Fondo(db::F_CadenaConexion(db::BD_EMPRESA));
    ASSERT_TRUE(LeerSaldosClientes(delPrograma, {}, fondo, false)) << fondo.error.toStdString();
    // Sorted by id so it lines up with delPrograma row by row, which the loop below depends on.
    std::sort(deLaBase.begin(), deLaBase.end(),
              [](const SaldoCliente &a, const SaldoCliente &b) { return a.clienteId < b.clienteId; });
    // Exactly one more row than before: sinTipo joins the list, while sinMovto is left out.
    ASSERT_EQ(deLaBase.size(), filas.size() + 1);
    ASSERT_EQ(delPrograma.size(), deLaBase.size());
    for (int i = 0; i < deLaBase.size(); ++i) {
        const SaldoCliente &a = deLaBase[i], &b = delPrograma[i];
        EXPECT_EQ(b.clienteId, a.clienteId);
        EXPECT_EQ(b.nombre, a.nombre);
        EXPECT_EQ(b.tipo, a.tipo);
        EXPECT_EQ(b.saldo, a.saldo) << a.clienteId;
        EXPECT_EQ(b.ultimoMovto, a.ultimoMovto) << a.clienteId;
    }
    // In the caller's order of names (here Z to A, equal names by number), the same rows.
    const OrdenNombres alReves = [](const QStringList &n) {
        std::vector<int> o(n.size());
        std::iota(o.begin(), o.end(), 0);
        std::stable_sort(o.begin(), o.end(), [&n](int a, int b) { return n[a] > n[b]; });
        return o;
    };
    QVector<SaldoCliente> ordenadas;
    ASSERT_TRUE(LeerSaldosClientes(ordenadas, {}, fondo, false, alReves)) << fondo.error.toStdString();
    // The expected order comes from the id-sorted rows sorted stably by descending name, so equal
    // names keep ascending id, the same tie rule the callback yields.
    QVector<SaldoCliente> esperadas = deLaBase;
    std::stable_sort(esperadas.begin(), esperadas.end(),
                     [](const SaldoCliente &a, const SaldoCliente &b) { return a.nombre > b.nombre; });
    ASSERT_EQ(ordenadas.size(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(ordenadas[i].clienteId, esperadas[i].clienteId) << i;
        EXPECT_EQ(ordenadas[i].saldo, esperadas[i].saldo) << i;
    }
    EXPECT_TRUE(std::any_of(delPrograma.begin(), delPrograma.end(), [&](const SaldoCliente &s) {
        return s.clienteId == sinTipo.id && s.saldo == -1234 && s.ultimoMovto == QDate(2025, 2, 28) && s.tipo.isEmpty();
    }));

    // One CSV line per row plus one more line; the only non-zero rows besides the main customer
    // are the other customer's 300 at hoy-3.
    const QList<QStringList> csv = LeerCsv(CsvSaldos(filas));
    ASSERT_EQ(csv.size(), filas.size() + 1);
    EXPECT_EQ(csv, saldosEsperadosCsv({{otro.id, 300, hoy.addDays(-3)}}));
    EXPECT_TRUE(csv.contains(QStringList{QString::number(cliente), test::kNombreCliente, "Clientes frecuentes", "6.20",
                                         test::FechaCsv(hoy.addDays(-10))}));
}

TEST_F(PruebaMovimientos, CifrasDeInicioPorMes)
{
    CifrasMonedero c;
    // Twelve months ending at the month of hoy, oldest first.
    ASSERT_TRUE(LeerCifrasMonedero(c, true, hoy));
    EXPECT_EQ(c.totalSaldos, 620);
    EXPECT_EQ(c.clientesConSaldo, 1);
    ASSERT_EQ(c.meses.size(), 12);
    EXPECT_EQ(c.meses.last().mes, QDate(hoy.year(), hoy.month(), 1));
    EXPECT_EQ(c.meses.first().mes, QDate(hoy.year(), hoy.month(), 1).addMonths(-11));
    // What each day added, summed into its month: credits less the return, and the wallet payment.
    QMap<QDate, QPair<qint64, qint64>> esperado;
    auto mes = [](const QDate &d) { return QDate(d.year(), d.month(), 1); };
    esperado[mes(hoy.addDays(-40))].first += 2000;
    esperado[mes(hoy.addDays(-30))].first -= 1000;
    esperado[mes(hoy.addDays(-20))].first += 420;
    esperado[mes(hoy.addDays(-20))].second += 800;
    for (const MesMonedero &m : c.meses) {
        EXPECT_EQ(m.abonos, esperado.value(m.mes).first) << m.mes.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(m.pagos, esperado.value(m.mes).second) << m.mes.toString(Qt::ISODate).toStdString();
    }
}

// The home figures cut at a given day, with three more documents in 2024:
//   2024-03-05  sale 1 x 100.00                        credit 10.00
//   2024-03-25  sale 1 x 50.00, 8.00 paid by wallet    credit  4.20, payment 8.00
//   2024-04-02  return of the 2024-03-05 sale          debit  10.00
// Read from the monthly totals and, once the register says version 10, from
// the ledger: the same twelve months either way.
struct CasoCorte {
    const char *nombre;
    QDate hoy;
    // A map lookup with value() returns zero pairs for months not listed, which is what the
    // comparison below relies on.
    QMap<QDate, QPair<qint64, qint64>> meses; // month -> credits, payments; the rest are zero
};

class CifrasAlCorte : public PruebaMovimientos, public ::testing::WithParamInterface<CasoCorte> {};

TEST_P(CifrasAlCorte, IgualesDesdeLosTotalesPorMesYDesdeElLibro)
{
    const CasoCorte &caso = GetParam();
    // The three dated documents from the table above; the return refers back to the first sale by
    // its id.
    const int marzo = documento('V', QDate(2024, 3, 5), 1, 100, {{efectivo, 100}});
    documento('V', QDate(2024, 3, 25), 1, 50, {{formaMonedero, 8}, {efectivo, 42}});
    documento('D', QDate(2024, 4, 2), 1, 100, {{efectivo, 100}}, marzo);
    if (HasFatalFailure())
        return;

    // The first pass reads with every version still registered; the deletion at the end of that
    // pass makes the second read from the ledger, and both must give the same months.
    for (const char *origen : {"monthly totals", "ledger"}) {
        SCOPED_TRACE(origen);
        CifrasMonedero c;
        ASSERT_TRUE(LeerCifrasMonedero(c, true, caso.hoy));
        EXPECT_TRUE(mensajes->mostrados.isEmpty());
        ASSERT_EQ(c.meses.size(), 12);
        EXPECT_EQ(c.meses.last().mes, QDate(caso.hoy.year(), caso.hoy.month(), 1));
        for (const MesMonedero &m : c.meses) {
            SCOPED_TRACE(m.mes.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(m.abonos, caso.meses.value(m.mes).first);
            EXPECT_EQ(m.pagos, caso.meses.value(m.mes).second);
        }
        // On the second pass nothing above 10 is left, so this deletion changes nothing.
        sql(QStringLiteral("DELETE FROM KVR_VERSIONES_BD WHERE VERSION_BD > 10"));
    }
}

// The cases cut before any movement, mid-March (only the 1000 credit), end of March and the first
// of April (1000 + 420 = 1420 credit, 800 paid, the return not yet in), and two cuts a year later
// where March is the window's first month or has just left it.
INSTANTIATE_TEST_SUITE_P(
    Casos, CifrasAlCorte,
    ::testing::Values(CasoCorte{"AntesDeTodo", QDate(2024, 2, 29), {}},
                      CasoCorte{"MitadDeMarzo", QDate(2024, 3, 10), {{QDate(2024, 3, 1), {1000, 0}}}},
                      CasoCorte{"FinDeMarzo", QDate(2024, 3, 31), {{QDate(2024, 3, 1), {1420, 800}}}},
                      CasoCorte{"PrimeroDeAbril", QDate(2024, 4, 1), {{QDate(2024, 3, 1), {1420, 800}}}},
                      CasoCorte{"MarzoEsElPrimerMes",
                                QDate(2025, 2, 28),
                                {{QDate(2024, 3, 1), {1420, 800}}, {QDate(2024, 4, 1), {-1000, 0}}}},
                      CasoCorte{"MarzoQuedaFuera", QDate(2025, 3, 1), {{QDate(2024, 4, 1), {-1000, 0}}}}),
    [](const auto &info) { return std::string(info.param.nombre); });

// Both ways to the total owed at the end of a past day give the ledger's own
// sum up to that day, and the customers whose sum is not zero: before any
// movement, inside a month, a month's first and last days, the rest of the
// shop's history.
TEST_F(PruebaMovimientos, TotalAlDiaDesdeElInicioYDesdeHoy)
{
    const int marzo = documento('V', QDate(2024, 3, 5), 1, 100, {{efectivo, 100}});
    documento('V', QDate(2024, 3, 25), 1, 50, {{formaMonedero, 8}, {efectivo, 42}});
    documento('D', QDate(2024, 4, 2), 1, 100, {{efectivo, 100}}, marzo);
    ASSERT_FALSE(HasFatalFailure());
    // Days before, inside and at the edges of the months in the 2024 table, then days among the
    // movements dated relative to hoy.
    for (const QDate &dia : {QDate(2024, 2, 29), QDate(2024, 3, 5), QDate(2024, 3, 24), QDate(2024, 3, 31),
                             QDate(2024, 4, 1), QDate(2024, 4, 30), hoy.addDays(-36), hoy.addDays(-11),
                             hoy.addDays(-1)}) {
        const QString hasta = dia.toString(Qt::ISODate);
        // COALESCE makes a day with no ledger rows sum to 0 instead of NULL.
        const qint64 libro = entero(QStringLiteral("SELECT CAST(COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0) "
                                                   "* 100 AS BIGINT) FROM KVR_MONEDERO_PV WHERE FECHA <= '%1'")
                                        .arg(hasta));
        // Only customers whose summed balance is not zero count, so one whose movements cancel out
        // is left out.
        const qint64 conSaldo = entero(QStringLiteral("SELECT COUNT(*) FROM (SELECT CLIENTE_ID FROM KVR_MONEDERO_PV "
                                                      "WHERE FECHA <= '%1' GROUP BY CLIENTE_ID "
                                                      "HAVING SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE) <> 0)")
                                           .arg(hasta));
        for (const SentidoSaldo sentido : {SentidoSaldo::DesdeElInicio, SentidoSaldo::DesdeHoy}) {
            SCOPED_TRACE(hasta.toStdString() + (sentido == SentidoSaldo::DesdeHoy ? " from today" : " from the start"));
            // Each direction's query text is wrapped as a subquery and must yield TOTAL and
            // CLIENTES matching the ledger's own sums.
            const QString consulta = ConsultaTotalSaldosAl(dia, true, sentido);
            EXPECT_EQ(entero(QStringLiteral("SELECT CAST(TOTAL * 100 AS BIGINT) FROM (%1)").arg(consulta)), libro);
            EXPECT_EQ(entero(QStringLiteral("SELECT CLIENTES FROM (%1)").arg(consulta)), conSaldo);
        }
    }
}

// From version 15 the months are the company's totals, at 11 to 14 those
// kept per customer, below that the ledger's: each changed by hand here by a
// different amount shows where the figures came from.
TEST_F(PruebaMovimientos, LasCifrasSalenDeLosTotalesQueLaVersionTiene)
{
    // The month of the hoy-20 sale and wallet payment, whose payments are 800 cents in the ledger.
    const QDate mes(hoy.addDays(-20).year(), hoy.addDays(-20).month(), 1);
    // Adds 1.00 to the per-customer month row, so read from those totals the month shows 900.
    sql(QStringLiteral("UPDATE KVR_MONEDERO_MESES SET PAGOS = PAGOS + 1 WHERE CLIENTE_ID = %1 AND MES = '%2'")
            .arg(cliente)
            .arg(mes.toString(Qt::ISODate)));
    // A company row for the month, after which the company-level read shows 1000, so each source
    // gives a different figure.
    sql(QStringLiteral("INSERT INTO KVR_MONEDERO_MESES_EMPRESA (MES, ABONOS, PAGOS) VALUES ('%1', 0, 2)")
            .arg(mes.toString(Qt::ISODate)));
    const auto pagos = [&] {
        CifrasMonedero c;
        EXPECT_TRUE(LeerCifrasMonedero(c, true, hoy));
        for (const MesMonedero &m : c.meses)
            if (m.mes == mes)
                return m.pagos;
        ADD_FAILURE() << "no month " << mes.toString(Qt::ISODate).toStdString();
        return qint64(-1);
    };
    // Removing versions from 15 upward falls back to the per-customer totals (900); removing those
    // from 11 upward falls back to the ledger's 800.
    EXPECT_EQ(pagos(), 1000);
    sql(QStringLiteral("DELETE FROM KVR_VERSIONES_BD WHERE VERSION_BD >= 15"));
    EXPECT_EQ(pagos(), 900);
    sql(QStringLiteral("DELETE FROM KVR_VERSIONES_BD WHERE VERSION_BD >= 11"));
    EXPECT_EQ(pagos(), 800);
}

class PruebaSinMonedero : public sx::test::PruebaEmpresaSinMonedero {};

TEST_F(PruebaSinMonedero, SinMonederoLasCifrasCallanYElEstadoLoDice)
{
    CifrasMonedero c;
    // Without wallet tables the home figures fail without a message, while the balances list fails
    // with the not-connected text.
    EXPECT_FALSE(LeerCifrasMonedero(c, false));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
    QVector<SaldoCliente> filas;
    EXPECT_FALSE(LeerSaldosClientes(filas));
    EXPECT_EQ(mensajes->textos(), QStringList{sx::test::kNoConectado});
}

struct CasoCsv {
    const char *entrada;
    const char *salida;
};

class CampoCsvTest : public ::testing::TestWithParam<CasoCsv> {};

TEST_P(CampoCsvTest, SeCitaSoloLoQueHaceFalta)
{
    // Plain text passes through as is; a comma, a quote or a line break makes the field quoted,
    // with inner quotes doubled.
    EXPECT_EQ(CampoCsv(QString::fromUtf8(GetParam().entrada)), QString::fromUtf8(GetParam().salida));
}

INSTANTIATE_TEST_SUITE_P(Casos, CampoCsvTest,
                         ::testing::Values(CasoCsv{"Peña", "Peña"}, CasoCsv{"", ""}, CasoCsv{"a,b", "\"a,b\""},
                                           CasoCsv{"dijo \"sí\"", "\"dijo \"\"sí\"\"\""},
                                           CasoCsv{"dos\nlíneas", "\"dos\nlíneas\""}));

TEST(TextoImporte, PuntoYDosDecimalesConSigno)
{
    // Cents split into units and two decimals with a point, keeping the sign even below one unit,
    // as -5 giving -0.05 shows.
    EXPECT_EQ(TextoImporte(0), QStringLiteral("0.00"));
    EXPECT_EQ(TextoImporte(5), QStringLiteral("0.05"));
    EXPECT_EQ(TextoImporte(-1250), QStringLiteral("-12.50"));
    EXPECT_EQ(TextoImporte(-5), QStringLiteral("-0.05"));
    EXPECT_EQ(TextoImporte(123456789), QStringLiteral("1234567.89"));
}

TEST(TextoImporte, EnPantallaConMiles)
{
    const struct {
        qint64 centavos;
        const char *texto;
    } casos[] = {{0, "0.00"},          {99999, "999.99"},        {100000, "1,000.00"},   {-100000, "-1,000.00"},
                 {160367, "1,603.67"}, {-12345, "-123.45"},      {123456789, "1,234,567.89"},
                 {-123456789, "-1,234,567.89"}, {10000000000, "100,000,000.00"}};
    // The screen form adds comma thousands groups, as 160367 cents giving 1,603.67 and 10000000000
    // giving 100,000,000.00 show.
    for (const auto &c : casos)
        EXPECT_EQ(TextoImportePantalla(c.centavos), QString::fromLatin1(c.texto)) << c.centavos;
}

} // namespace
