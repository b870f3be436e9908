// SPDX-License-Identifier: Apache-2.0
// Wallet money on every path a till or an administrator can take: every
// document kind, every later change of a wallet payment row, a moved wallet
// mark, linked returns, customer changes and amounts at the ERP's limits.
// Each case ends with the ledger, the running balance, the attribute copy and
// the monthly totals agreeing on the expected balance.
#include "MonederoPrueba.h"
#include "Proceso.h"
#include "schema/Verificacion.h"

namespace sx::test {
namespace {

class Cobros : public Monedero {
protected:
    // A document of kind tipo paying importe with the wallet method, total importe.
    erpsim::Documento PagoConMonedero(char tipo, double importe)
    {
        return ConTotal(Docto(tipo, {}, {{formaMonedero, importe}}), importe);
    }

    int CobroDe(int docto, int forma)
    {
        return Texto(ruta, QStringLiteral("SELECT MAX(DOCTO_PV_COBRO_ID) FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = %1 "
                                          "AND FORMA_COBRO_ID = %2")
                               .arg(docto)
                               .arg(forma))
            .toInt();
    }

    // A payment row as the till writes it; the stand-in's helper takes no negative amounts.
    erpsim::Resultado InsertarCobro(int docto, int forma, const QString &importe)
    {
        return erpsim::Ejecutar(ruta, QStringLiteral("INSERT INTO DOCTOS_PV_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, "
                                                     "FORMA_COBRO_ID, IMPORTE, IMPORTE_MON_DOC) VALUES (-1, %1, %2, %3, %3)")
                                          .arg(docto)
                                          .arg(forma)
                                          .arg(importe));
    }

    erpsim::Resultado BorrarCobro(int cobro)
    {
        return erpsim::Ejecutar(ruta,
                                QStringLiteral("DELETE FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_COBRO_ID = %1").arg(cobro));
    }

    // Debited for the document's wallet payments, as the ledger holds it.
    QString DebitadoLibro(int docto)
    {
        return Texto(ruta, QStringLiteral("SELECT CAST(COALESCE(SUM(SALIDAS_IMPORTE - ENTRADAS_IMPORTE), 0) AS "
                                          "VARCHAR(20)) FROM KVR_MONEDERO_PV WHERE DOCTO_PV_ID = %1 "
                                          "AND DOCTO_PV_DET_ID IS NULL")
                               .arg(docto));
    }

    void MoverMarca(int forma)
    {
        Ejecutar(ruta, QStringLiteral("DELETE FROM KVR_FORMA_COBRO_MONEDERO"));
        if (forma)
            Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) "
                                          "VALUES (%1, 'S')")
                               .arg(forma));
    }
};

// Every kind the ERP posts debits its wallet payment once and gives it back
// on unposting; a second payment the balance no longer covers is refused.
class TipoQueAplica : public Cobros, public ::testing::WithParamInterface<char> {};

TEST_P(TipoQueAplica, DebitsTheWalletPaymentOnceAndGivesItBackOnUnposting)
{
    Acreditar(QStringLiteral("50"));
    const int docto = CrearYAplicar(PagoConMonedero(GetParam(), 50));
    Cuadra(QStringLiteral("0.00"));
    EXPECT_EQ(DebitadoLibro(docto), QStringLiteral("50.00"));

    // Posting again changes nothing.
    ASSERT_TRUE(erpsim::Aplicar(ruta, docto).ok);
    Cuadra(QStringLiteral("0.00"));

    // The balance now covers no second payment of that kind.
    RechazadoPorSaldo(erpsim::CrearDocumento(ruta, PagoConMonedero(GetParam(), 50)));

    const erpsim::Resultado r = erpsim::Desaplicar(ruta, docto);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    Cuadra(QStringLiteral("50.00"));
    EXPECT_EQ(DebitadoLibro(docto), QStringLiteral("0.00"));
}

INSTANTIATE_TEST_SUITE_P(Tipos, TipoQueAplica, ::testing::Values('V', 'D', 'v', 'O', 'F', 'C', 'P'),
                         [](const ::testing::TestParamInfo<char> &i) {
                             return std::string(1, i.param) + (std::islower(i.param) ? "minuscula" : "");
                         });

// Kinds the ERP never posts cannot spend the wallet at all.
class TipoSinAplicar : public Cobros, public ::testing::WithParamInterface<char> {};

TEST_P(TipoSinAplicar, RefusesAWalletPayment)
{
    Acreditar(QStringLiteral("50"));
    RechazadoPorSaldo(erpsim::CrearDocumento(ruta, PagoConMonedero(GetParam(), 10)));
    const int docto = Crear(erpsim::CrearDocumento(ruta, ConTotal(Docto(GetParam(), {}, {{efectivo, 10}}), 10)));
    RechazadoPorSaldo(erpsim::AgregarCobro(ruta, docto, formaMonedero, 10));
    RechazadoPorSaldo(erpsim::CambiarCobro(ruta, CobroDe(docto, efectivo), formaMonedero, 10));
    Cuadra(QStringLiteral("50.00"));
}

INSTANTIATE_TEST_SUITE_P(Tipos, TipoSinAplicar, ::testing::Values('R', 'I', 'o'),
                         [](const ::testing::TestParamInfo<char> &i) {
                             return std::string(1, i.param) + (std::islower(i.param) ? "minuscula" : "");
                         });

TEST_F(Cobros, DeletingAWalletPaymentOfAPostedSaleGivesItBack)
{
    Acreditar(QStringLiteral("100"));
    const int articulo = ArticuloSinMonedero();
    const int venta = CrearYAplicar(ConTotal(Docto('V', {Linea(articulo, 1, 40)}, {{formaMonedero, 40}}), 40));
    Cuadra(QStringLiteral("60.00"));
    ASSERT_TRUE(BorrarCobro(CobroDe(venta, formaMonedero)).ok);
    Cuadra(QStringLiteral("100.00"));
    EXPECT_EQ(DebitadoLibro(venta), QStringLiteral("0.00"));
    // Unposting afterwards gives back nothing more.
    ASSERT_TRUE(erpsim::Desaplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("100.00"));
}

TEST_F(Cobros, EachWalletPaymentRowOfAPostedSaleStaysDebitedAtItsAmount)
{
    Acreditar(QStringLiteral("2000"));
    const int articulo = ArticuloSinMonedero();
    const int venta = CrearYAplicar(ConTotal(Docto('V', {Linea(articulo, 1, 40)}, {{formaMonedero, 40}}), 40));
    Cuadra(QStringLiteral("1960.00"));

    // -1,000.00, then +1,000.00, then the -1,000.00 deleted: 1,040.00 paid.
    ASSERT_TRUE(InsertarCobro(venta, formaMonedero, QStringLiteral("-1000")).ok);
    Cuadra(QStringLiteral("2960.00"));
    ASSERT_TRUE(erpsim::AgregarCobro(ruta, venta, formaMonedero, 1000).ok);
    Cuadra(QStringLiteral("1960.00"));
    const int negativo =
        Texto(ruta, QStringLiteral("SELECT DOCTO_PV_COBRO_ID FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = %1 AND IMPORTE < 0")
                        .arg(venta))
            .toInt();
    ASSERT_TRUE(BorrarCobro(negativo).ok);
    Cuadra(QStringLiteral("960.00"));
    EXPECT_EQ(DebitadoLibro(venta), QStringLiteral("1040.00"));

    // A raise the balance does not cover is refused and changes nothing; a cut gives back.
    const int mil = CobroDe(venta, formaMonedero);
    RechazadoPorSaldo(erpsim::CambiarCobro(ruta, mil, formaMonedero, 2000));
    Cuadra(QStringLiteral("960.00"));
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT CAST(IMPORTE AS VARCHAR(20)) FROM DOCTOS_PV_COBROS "
                                         "WHERE DOCTO_PV_COBRO_ID = %1")
                              .arg(mil)),
              QStringLiteral("1000.00"));
    ASSERT_TRUE(erpsim::CambiarCobro(ruta, mil, formaMonedero, 400).ok);
    Cuadra(QStringLiteral("1560.00"));

    // Changed to cash, it is no longer a wallet payment: all of it back.
    ASSERT_TRUE(erpsim::CambiarCobro(ruta, mil, efectivo, 400).ok);
    Cuadra(QStringLiteral("1960.00"));
    // And cash changed to the wallet is checked and debited at once.
    RechazadoPorSaldo(erpsim::CambiarCobro(ruta, mil, formaMonedero, 5000));
    ASSERT_TRUE(erpsim::CambiarCobro(ruta, mil, formaMonedero, 400).ok);
    Cuadra(QStringLiteral("1560.00"));

    // Unposting gives back exactly what is debited now.
    ASSERT_TRUE(erpsim::Desaplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("2000.00"));
}

TEST_F(Cobros, APaymentWithTheNewlyMarkedMethodOnAPostedSaleIsCheckedAndDebited)
{
    Acreditar(QStringLiteral("60"));
    const int articulo = ArticuloSinMonedero();
    const int venta = CrearYAplicar(ConTotal(Docto('V', {Linea(articulo, 1, 100)}, {{efectivo, 100}}), 100));
    Ejecutar(ruta, QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE) VALUES (-1, 'Monedero nuevo')"));
    const int nueva = sx::test::IdDe(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Monedero nuevo"));
    MoverMarca(nueva);
    RechazadoPorSaldo(erpsim::AgregarCobro(ruta, venta, nueva, 61));
    ASSERT_TRUE(erpsim::AgregarCobro(ruta, venta, nueva, 50).ok);
    Cuadra(QStringLiteral("10.00"));
}

TEST_F(Cobros, AMarkMovedBetweenPostingAndRepostingKeepsTheSaleAsItWasPaid)
{
    Acreditar(QStringLiteral("100"));
    // 200.00 at 10 per cent, 50.00 of it with the wallet: 15.00 earned on 150.00.
    const int venta = CrearYAplicar(
        ConTotal(Docto('V', {Linea(artDiez, 1, 200)}, {{efectivo, 150}, {formaMonedero, 50}}), 200));
    Cuadra(QStringLiteral("65.00"));
    MoverMarca(0);
    ASSERT_TRUE(erpsim::Desaplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("100.00"));
    ASSERT_TRUE(erpsim::Aplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("65.00"));
}

// A linked return takes back what its sale line earned, whatever today's
// percentages and customer type say, and never more than that in all.
TEST_F(Cobros, ALinkedReturnTakesBackWhatTheSaleEarned)
{
    const int venta = CrearYAplicar(Docto('V', {Linea(artDiez, 3, 100)}));
    Cuadra(QStringLiteral("30.00"));
    Ejecutar(ruta, QStringLiteral("UPDATE KVR_MONEDERO_ARTS SET PCTJE_MONEDERO = 1"));

    erpsim::Documento una = Docto('D', {Linea(artDiez, 1, 100)});
    una.origenId = venta;
    const int primera = CrearYAplicar(una);
    Cuadra(QStringLiteral("20.00"));

    // With the customer's type no longer in the wallet the rest still goes back.
    Ejecutar(ruta, QStringLiteral("DELETE FROM KVR_TIPOS_CLIENTES"));
    erpsim::Documento dos = Docto('D', {Linea(artDiez, 2, 100)});
    dos.origenId = venta;
    const int devolucion = CrearYAplicar(dos);
    Cuadra(QStringLiteral("0.00"));

    // Nothing is left to take: returning again takes nothing.
    erpsim::Documento otra = Docto('D', {Linea(artDiez, 1, 100)});
    otra.origenId = venta;
    CrearYAplicar(otra);
    Cuadra(QStringLiteral("0.00"));

    // The sale cannot be unposted while its returns hold what they took back:
    // its whole credit would be taken a second time.
    const erpsim::Resultado antes = erpsim::Desaplicar(ruta, venta);
    EXPECT_FALSE(antes.ok);
    EXPECT_TRUE(antes.error.contains(QStringLiteral("desaplique primero esas devoluciones"))) << antes.error.toStdString();
    Cuadra(QStringLiteral("0.00"));

    // Unposting a return gives back what it took; with every return unposted
    // the sale unposts and its credit goes.
    ASSERT_TRUE(erpsim::Desaplicar(ruta, devolucion).ok);
    Cuadra(QStringLiteral("20.00"));
    ASSERT_TRUE(erpsim::Desaplicar(ruta, primera).ok);
    Cuadra(QStringLiteral("30.00"));
    ASSERT_TRUE(erpsim::Desaplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("0.00"));
}

TEST_F(Cobros, ThirdsOfALinkedReturnAddUpToTheWholeCredit)
{
    const int venta = CrearYAplicar(Docto('V', {Linea(artDiez, 3, 33.33)}));
    Cuadra(QStringLiteral("10.00"));
    for (int i = 0; i < 3; ++i) {
        erpsim::Documento d = Docto('D', {Linea(artDiez, 1, 33.33)});
        d.origenId = venta;
        CrearYAplicar(d);
    }
    Cuadra(QStringLiteral("0.00"));
}

TEST_F(Cobros, AnUnlinkedReturnKeepsTodaysRule)
{
    CrearYAplicar(Docto('V', {Linea(artDiez, 1, 500)}));
    Ejecutar(ruta, QStringLiteral("UPDATE KVR_MONEDERO_ARTS SET PCTJE_MONEDERO = 1"));
    CrearYAplicar(Docto('D', {Linea(artDiez, 1, 500)}));
    Cuadra(QStringLiteral("45.00"));
}

TEST_F(Cobros, UnpostingASaleWhoseCustomerChangedRefreshesBothCustomers)
{
    const int otro = Crear(erpsim::CrearCliente(
        ruta, QStringLiteral("Carla Díaz"), Texto(ruta, QStringLiteral("SELECT TIPO_CLIENTE_ID FROM KVR_TIPOS_CLIENTES")).toInt()));
    const int venta = CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100)}));
    Cuadra(QStringLiteral("10.00"));
    Ejecutar(ruta, QStringLiteral("UPDATE DOCTOS_PV SET CLIENTE_ID = %1 WHERE DOCTO_PV_ID = %2").arg(otro).arg(venta));
    ASSERT_TRUE(erpsim::Desaplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("0.00"));
    Cuadra(QStringLiteral("0.00"), otro);
}

// Amounts at the ERP's limits post; a wallet payment above the total gives
// no negative credit.
TEST_F(Cobros, LargeLinesAndOverpaidDocumentsPost)
{
    const int grande = CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100000000)}));
    Cuadra(QStringLiteral("10000000.00"));
    EXPECT_EQ(Movimientos(grande),
              QStringList{Fila(QString::number(Det(grande, artDiez)), 'V', cliente, QStringLiteral("<null>"),
                               QStringLiteral("10.000000"), QStringLiteral("10000000.00"), QStringLiteral("0.00"))});

    const int muchas = CrearYAplicar(ConTotal(Docto('V', {Linea(artDiez, 5000000, 1000)}), 5000000000.0));
    Cuadra(QStringLiteral("510000000.00"));
    ASSERT_TRUE(erpsim::Desaplicar(ruta, muchas).ok);
    ASSERT_TRUE(erpsim::Desaplicar(ruta, grande).ok);
    Cuadra(QStringLiteral("0.00"));

    Acreditar(QStringLiteral("150"));
    const int sobrepagada =
        CrearYAplicar(ConTotal(Docto('V', {Linea(artDiez, 1, 100)}, {{formaMonedero, 150}}), 100));
    Cuadra(QStringLiteral("0.00"));
    EXPECT_EQ(DebitadoLibro(sobrepagada), QStringLiteral("150.00"));
}

// Differences left by the old engine or by hand (triggers bypassed): a wallet
// payment row deleted under its debit, a posted sale the wallet forgot, a
// record's debit gone wrong, an amount raised behind the record. verify names
// each document and --repair brings the ledger to what the payment rows say.
TEST_F(Cobros, VerifyNamesEachDocumentAndRepairMendsIt)
{
    Acreditar(QStringLiteral("200"));
    const int articulo = ArticuloSinMonedero();
    const auto venta = [&](double pago) {
        return CrearYAplicar(ConTotal(Docto('V', {Linea(articulo, 1, pago)}, {{formaMonedero, pago}}), pago));
    };
    const int borrado = venta(40), olvidado = venta(30), debito = venta(20), subido = venta(10);
    Cuadra(QStringLiteral("100.00"));

    const auto sinDisparar = [&](const QString &trigger, const QString &sql) {
        Ejecutar(ruta, QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(trigger));
        Ejecutar(ruta, sql);
        Ejecutar(ruta, QStringLiteral("ALTER TRIGGER %1 ACTIVE").arg(trigger));
    };
    sinDisparar(QStringLiteral("DOCTOS_PV_COBROS_AD0"),
                QStringLiteral("DELETE FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = %1").arg(borrado));
    Ejecutar(ruta, QStringLiteral("DELETE FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = %1").arg(olvidado));
    Ejecutar(ruta, QStringLiteral("UPDATE KVR_MONEDERO_COBROS SET DEBITADO = 0 WHERE DOCTO_PV_ID = %1").arg(debito));
    sinDisparar(QStringLiteral("DOCTOS_PV_COBROS_AU0"),
                QStringLiteral("UPDATE DOCTOS_PV_COBROS SET IMPORTE = 15 WHERE DOCTO_PV_ID = %1").arg(subido));

    const auto renglon = [&](int docto, const char *aplicado, const char *cobros, const char *debitado,
                             const char *libro) {
        return QStringLiteral("Documento %1 (V) del cliente %2, %3: cobros con monedero %4, debitado %5, en el libro %6\n")
            .arg(docto)
            .arg(cliente)
            .arg(QLatin1String(aplicado), QLatin1String(cobros), QLatin1String(debitado), QLatin1String(libro));
    };
    const QString distintos = renglon(borrado, "aplicado", "40.00", "40.00", "40.00")
        + renglon(olvidado, "sin aplicar", "30.00", "30.00", "30.00") + renglon(debito, "aplicado", "20.00", "0.00", "20.00")
        + renglon(subido, "aplicado", "10.00", "10.00", "10.00");
    const QStringList base{QStringLiteral("verify"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company"),
                           kEmpresa};
    Salida s = Correr(QStringLiteral(SALDEXA_ADMIN), base);
    EXPECT_EQ(s.codigo, 1) << s.err.toStdString();
    EXPECT_EQ(s.out, distintos + QStringLiteral("4 documentos con cobros con monedero distintos de lo debitado.\n"));

    s = Correr(QStringLiteral(SALDEXA_ADMIN), base + QStringList{QStringLiteral("--repair")});
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_EQ(s.out, distintos + QStringLiteral("Reparados 4 documentos.\nTodos los saldos cuadran.\n"));
    // The deleted 40.00 given back, the raise to 15.00 debited.
    Cuadra(QStringLiteral("135.00"));
    EXPECT_EQ(DebitadoLibro(borrado), QStringLiteral("0.00"));
    EXPECT_EQ(DebitadoLibro(subido), QStringLiteral("15.00"));
    // The forgotten sale is held as posted again: posting it once more adds nothing.
    ASSERT_TRUE(erpsim::Aplicar(ruta, olvidado).ok);
    EXPECT_EQ(DebitadoLibro(olvidado), QStringLiteral("30.00"));
    Cuadra(QStringLiteral("135.00"));
    EXPECT_EQ(Correr(QStringLiteral(SALDEXA_ADMIN), base).codigo, 0);
}

} // namespace
} // namespace sx::test
