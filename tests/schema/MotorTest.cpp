// SPDX-License-Identifier: Apache-2.0
// The wallet engine through the ERP's own entry points: documents made in the
// stand-in point of sale, posted with APLICA_DOCTO_PV, unposted with
// DESAPLICA_DOCTO_PV, payments inserted into DOCTOS_PV_COBROS.
#include "MonederoPrueba.h"
#include "Proceso.h"
#include "schema/Verificacion.h"

#include <QDate>
#include <QScopeGuard>

#include <chrono>
#include <functional>
#include <thread>

namespace sx::test {
namespace {

// The document's three ledger rows follow the numbers traced at EjemploResuelto.
TEST_F(Monedero, WorkedExampleRowForRow)
{
    // This gives the customer a starting balance of 100.00, enough for the 50 paid with the
    // wallet.
    Acreditar(QStringLiteral("100"));
    ASSERT_EQ(Saldo(), QStringLiteral("100.00"));

    const int docto = CrearYAplicar(EjemploResuelto());
    const QString forma = QString::number(formaMonedero);

    // Line rows carry the wallet method as well when the document has a wallet payment; in
    // documents without one the method is null. The payment row has no line, 0 per cent, and the
    // 50.00 on the out side.
    EXPECT_EQ(Movimientos(docto),
              (QStringList{Fila(QString::number(Det(docto, artDiez)), 'V', cliente, forma, "8.000000", "6.00", "0.00"),
                           Fila(QString::number(Det(docto, artGeneral)), 'V', cliente, forma, "5.000000", "3.75", "0.00"),
                           Fila("<null>", 'V', cliente, forma, "0.000000", "0.00", "50.00")}));
    // Every row of the document takes the document's date.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT DISTINCT FECHA, CLAVE_CLIENTE FROM KVR_MONEDERO_PV WHERE DOCTO_PV_ID = %1")
                              .arg(docto)),
              QStringList{QStringLiteral("15.03.2024|<null>")});
    // 100 + 6.00 + 3.75 − 50 = 59.75, and the customer's attribute is expected to follow the
    // running balance.
    EXPECT_EQ(Saldo(), QStringLiteral("59.75"));
    EXPECT_EQ(Atributo(), QStringLiteral("59.75"));
}

// The percentage of an article: article, line, group, then the policy's own;
// the first level that has a row wins, even with 0.
struct CasoNivel {
    const char *nombre;
    bool conLinea;
    bool lineaConGrupo;
    // An empty string means no row at that level; the other two fields follow the same rule.
    const char *articulo;   // "" for no row at that level
    const char *linea;
    const char *grupo;
    // The procedure's value is compared as text, so its scale must match too.
    const char *esperado;   // what GET_KVR_MONEDERO_ART returns
};

class NivelPorcentaje : public Monedero, public ::testing::WithParamInterface<CasoNivel> {};

TEST_P(NivelPorcentaje, FirstLevelWithARowWins)
{
    const CasoNivel &c = GetParam();
    // A fresh group is made for every case, even when the line is not placed in it.
    Ejecutar(ruta, QStringLiteral("INSERT INTO GRUPOS_LINEAS (GRUPO_LINEA_ID, NOMBRE) VALUES (-1, 'G')"));
    const int g = sx::test::IdDe(ruta, QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("G"));
    // conLinea false gives an article with no line; lineaConGrupo false gives a line with no
    // group. Either one leaves the levels above it with nothing to match.
    const int l = c.conLinea ? NuevaLinea(QStringLiteral("L"), c.lineaConGrupo ? g : 0) : 0;
    const int a = NuevoArticulo(QStringLiteral("A"), l);
    // The first character is tested, so "" skips the level while "0" still writes a row.
    if (*c.articulo)
        PctArticulo(a, QString::fromLatin1(c.articulo));
    if (*c.linea)
        PctLinea(l, QString::fromLatin1(c.linea));
    if (*c.grupo)
        PctGrupo(g, QString::fromLatin1(c.grupo));

    // The procedure returns the percentage as stored at its level. "SixDecimalsKept" shows 2.125
    // coming back whole, while the ledger row for the same value holds 2.13.
    EXPECT_EQ(sx::test::Leer(ruta, QStringLiteral("EXECUTE PROCEDURE GET_KVR_MONEDERO_ART %1, %2").arg(politica).arg(a))
                  .aTexto(),
              QString::fromLatin1(c.esperado));
}

// The policy's own percentage is 5 from SetUp, which is what the cases without rows expect.
INSTANTIATE_TEST_SUITE_P(
    Casos, NivelPorcentaje,
    ::testing::Values(CasoNivel{"ArticleOverLineAndGroup", true, true, "10", "7", "6", "10"},
                      CasoNivel{"LineOverGroup", true, true, "", "7", "6", "7"},
                      CasoNivel{"GroupOverGeneral", true, true, "", "", "6", "6"},
                      CasoNivel{"GeneralWhenNoRow", true, true, "", "", "", "5"},
                      CasoNivel{"StoredZeroAtArticleWins", true, true, "0", "5", "", "0"},
                      CasoNivel{"StoredZeroAtLineWins", true, true, "", "0", "6", "0"},
                      CasoNivel{"ArticleWithoutLineTakesGeneral", false, false, "", "", "", "5"},
                      CasoNivel{"ArticleWithoutLineKeepsItsOwn", false, false, "3", "", "", "3"},
                      CasoNivel{"LineWithoutGroupTakesGeneral", true, false, "", "", "", "5"},
                      CasoNivel{"SixDecimalsKept", true, true, "2.125", "", "", "2.125"}),
    [](const auto &info) { return std::string(info.param.nombre); });

TEST_F(Monedero, UnknownPolicyGivesNull)
{
    // A policy id that does not exist gives a null result rather than an error or a zero.
    EXPECT_TRUE(sx::test::Leer(ruta, QStringLiteral("EXECUTE PROCEDURE GET_KVR_MONEDERO_ART -5, %1").arg(artDiez)).esNulo());
}

TEST_F(Monedero, LinesEarnByLevelAndDiscountPointForPoint)
{
    // Stored 0 at article level: this article earns nothing even though its line gets 7 below.
    const int artCero = NuevoArticulo(QStringLiteral("Sin monedero"), linea);
    PctArticulo(artCero, QStringLiteral("0"));
    // The line row also covers artDiez, but artDiez's article row still wins.
    PctLinea(linea, QStringLiteral("7"));   // artGeneral now earns its line's 7
    // This article has no line, so its own row is the only level that can match before the
    // policy's.
    const int artFraccion = NuevoArticulo(QStringLiteral("Fracción"), 0);
    PctArticulo(artFraccion, QStringLiteral("2.125"));

    // A discount at or above the percentage earns nothing and writes no row. 200 at 10 − 2.5 =
    // 7.5% earns 15.00, 2 × 25 at 7% earns 3.50, and 100 at 2.13% earns 2.13, for a total of
    // 20.63.
    const int docto = CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100, 12),    // 12 off 10: nothing
                                               Linea(artDiez, 3, 10, 10),       // 10 off 10: nothing
                                               Linea(artDiez, 1, 200, 2.5),     // 10 - 2.50 = 7.50
                                               Linea(artGeneral, 2, 25),        // line 7
                                               Linea(artCero, 1, 500),          // stored 0 wins over the line's 7
                                               Linea(artFraccion, 1, 100)}));   // held as 2.13
    // Only three rows are expected, so lines that earn nothing leave no ledger trace.
    const QStringList filas = Movimientos(docto);
    // The two earning lines of artDiez and the others, by line id order.
    const QStringList dets = Filas(ruta, QStringLiteral("SELECT DOCTO_PV_DET_ID, ARTICULO_ID, PCTJE_DSCTO FROM DOCTOS_PV_DET "
                                                        "WHERE DOCTO_PV_ID = %1 ORDER BY DOCTO_PV_DET_ID").arg(docto));
    // det(i) takes the i-th line by id, which the expectations treat as the order the lines were
    // given.
    ASSERT_EQ(dets.size(), 6);
    const auto det = [&](int i) { return dets[i].section(QLatin1Char('|'), 0, 0); };
    // The percentage is held with two decimals (2.125 becomes 2.13) and the
    // whole of it is applied: 7.50 per cent of 200.00 is 15.00, not 14.00.
    EXPECT_EQ(filas, (QStringList{Fila(det(2), 'V', cliente, "<null>", "7.500000", "15.00", "0.00"),
                                  Fila(det(3), 'V', cliente, "<null>", "7.000000", "3.50", "0.00"),
                                  Fila(det(5), 'V', cliente, "<null>", "2.130000", "2.13", "0.00")}));
    // 15.00 + 3.50 + 2.13 = 20.63. The balance and the attribute agree.
    EXPECT_EQ(Saldo(), QStringLiteral("20.63"));
    EXPECT_EQ(Atributo(), QStringLiteral("20.63"));
}

TEST_F(Monedero, NoActivePolicyOrUnmarkedCustomerTypeRecordsNothing)
{
    // The unmarked customer type: the sale posts but writes no ledger row.
    CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100)}, {}, clienteSinMarca));
    EXPECT_EQ(FilasLedger(), 0);
    // The customer still has an attribute row, and it reads 0.00 rather than null.
    EXPECT_EQ(Atributo(clienteSinMarca), QStringLiteral("0.00"));

    // With the only policy inactive, even the marked customer earns nothing.
    Ejecutar(ruta, QStringLiteral("UPDATE KVR_POLITICAS_MONEDERO SET ACTIVO = 'N'"));
    CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100)}));
    EXPECT_EQ(FilasLedger(), 0);
    EXPECT_EQ(Atributo(), QStringLiteral("0.00"));
}

TEST_F(Monedero, AReturnDebitsAndItsUnpostingGivesTheDebitBack)
{
    // 2 × 100 at 10 per cent gives 20.00 to take back from.
    const int venta = CrearYAplicar(Docto('V', {Linea(artDiez, 2, 100)}));
    ASSERT_EQ(Saldo(), QStringLiteral("20.00"));
    erpsim::Documento dev = Docto('D', {Linea(artDiez, 1, 100)});
    // The return is linked to its sale and debits the line's 10 per cent of 100: 10.00 out, kind
    // 'D'.
    dev.origenId = venta;
    const int devolucion = CrearYAplicar(dev);
    const QString det = QString::number(Det(devolucion, artDiez));
    EXPECT_EQ(Movimientos(devolucion), QStringList{Fila(det, 'D', cliente, "<null>", "10.000000", "0.00", "10.00")});
    Cuadra(QStringLiteral("10.00"));

    // Unposted, its row nets to zero as an unposted sale's do.
    const erpsim::Resultado r = erpsim::Desaplicar(ruta, devolucion);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(Movimientos(devolucion), QStringList{Fila(det, 'D', cliente, "<null>", "10.000000", "0.00", "0.00")});
    Cuadra(QStringLiteral("20.00"));

    // Posted again, it debits once.
    ASSERT_TRUE(erpsim::Aplicar(ruta, devolucion).ok);
    EXPECT_EQ(Movimientos(devolucion).size(), 2);
    Cuadra(QStringLiteral("10.00"));
}

TEST_F(Monedero, UnpostingASaleTakesBackItsCreditsAndGivesBackItsPayment)
{
    // This gives a balance of 80, enough for the 60 paid with the wallet.
    Acreditar(QStringLiteral("80"));
    const QString saldoAntes = Saldo();
    // Two earning lines plus one payment row give the three rows asserted next.
    const int venta = CrearYAplicar(Docto('V', {Linea(artDiez, 1, 300), Linea(artGeneral, 2, 50)},
                                          {{efectivo, 340}, {formaMonedero, 60}}));
    ASSERT_EQ(Movimientos(venta).size(), 3);
    ASSERT_NE(Saldo(), saldoAntes);

    const erpsim::Resultado r = erpsim::Desaplicar(ruta, venta);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QStringList filas = Movimientos(venta);
    ASSERT_EQ(filas.size(), 3);
    // After unposting, every row keeps its kind and has in equal to out. The rows stay, net to
    // zero, and the balance returns to what it was.
    for (const QString &f : filas) {
        const QStringList c = f.split(QLatin1Char('|'));
        EXPECT_EQ(c[1], QStringLiteral("V")) << f.toStdString();
        EXPECT_EQ(c[5], c[6]) << f.toStdString();
    }
    EXPECT_EQ(Saldo(), saldoAntes);
    EXPECT_EQ(Atributo(), saldoAntes);

    // Posting it again writes a fresh set of rows.
    const erpsim::Resultado otra = erpsim::Aplicar(ruta, venta);
    ASSERT_TRUE(otra.ok) << otra.error.toStdString();
    EXPECT_EQ(Movimientos(venta).size(), 6);
    EXPECT_EQ(Atributo(), Saldo());
}

TEST_F(Monedero, AWalletPaymentUpToTheBalanceIsAcceptedAndOneCentMoreRefused)
{
    Acreditar(QStringLiteral("100"));
    const int docs = Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM DOCTOS_PV")).toInt();

    // 100.01 against a balance of 100.00 is one cent over.
    const erpsim::Resultado mas = erpsim::CrearDocumento(ruta, Docto('V', {Linea(artGeneral, 1, 200)},
                                                                      {{efectivo, 99.99}, {formaMonedero, 100.01}}));
    RechazadoPorSaldo(mas);
    // The document count is unchanged, so the refusal undid the whole creation and not just the
    // payment.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM DOCTOS_PV")).toInt(), docs);

    // Exactly the balance is accepted, and the wallet payment is stored at its full amount.
    const int venta = Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(artGeneral, 1, 200)},
                                                                {{efectivo, 100}, {formaMonedero, 100}})));
    ASSERT_GT(venta, 0);
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT CAST(SUM(IMPORTE) AS VARCHAR(20)) FROM DOCTOS_PV_COBROS "
                                         "WHERE DOCTO_PV_ID = %1 AND FORMA_COBRO_ID = %2").arg(venta).arg(formaMonedero)),
              QStringLiteral("100.00"));
}

TEST_F(Monedero, ChangingAPaymentToTheWalletIsTestedTheSameWay)
{
    Acreditar(QStringLiteral("40"));
    const int venta = Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(artGeneral, 1, 100)}, {{efectivo, 100}})));
    const int cobro = Texto(ruta, QStringLiteral("SELECT DOCTO_PV_COBRO_ID FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = %1")
                                      .arg(venta)).toInt();

    // Switching an existing cash payment to the wallet for one cent more than the balance is
    // refused.
    const erpsim::Resultado mas = erpsim::CambiarCobro(ruta, cobro, formaMonedero, 40.01);
    RechazadoPorSaldo(mas);
    // The refused change leaves the payment as it was: cash, 100.00.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT FORMA_COBRO_ID, CAST(IMPORTE AS VARCHAR(20)) FROM DOCTOS_PV_COBROS "
                                         "WHERE DOCTO_PV_COBRO_ID = %1").arg(cobro)),
              QStringList{QStringLiteral("%1|100.00").arg(efectivo)});

    // Exactly the balance, 40, is accepted.
    const erpsim::Resultado justo = erpsim::CambiarCobro(ruta, cobro, formaMonedero, 40);
    EXPECT_TRUE(justo.ok) << justo.error.toStdString();
}

TEST_F(Monedero, WithoutAMarkedMethodNoPaymentIsTested)
{
    // With no method marked, the payment is not checked against the balance, and this customer's
    // balance is zero.
    Ejecutar(ruta, QStringLiteral("DELETE FROM KVR_FORMA_COBRO_MONEDERO"));
    const erpsim::Resultado r =
        erpsim::CrearDocumento(ruta, Docto('V', {Linea(artGeneral, 1, 100)}, {{formaMonedero, 100}}));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
}

// Two wallet payments in one document: the posting must not fail on a
// singleton SELECT, and the payments together may not exceed the balance.
TEST_F(Monedero, TwoWalletPaymentsCountTogether)
{
    Acreditar(QStringLiteral("100"));

    // 60 + 40.01 = 100.01 together exceeds the balance of 100, even though each payment alone
    // fits.
    const erpsim::Resultado mas = erpsim::CrearDocumento(
        ruta, Docto('V', {Linea(artGeneral, 1, 200)}, {{formaMonedero, 60}, {formaMonedero, 40.01}, {efectivo, 99.99}}));
    RechazadoPorSaldo(mas);

    // The total is given as 200 so the wallet share is 100 of 200: the line earns 200 × 0.5 × 5% =
    // 5.00.
    const int venta = CrearYAplicar(
        ConTotal(Docto('V', {Linea(artGeneral, 1, 200)}, {{formaMonedero, 60}, {formaMonedero, 40}, {efectivo, 100}}), 200));
    // Half the total paid with the wallet: the line earns on 100.00; each
    // wallet payment row is debited by a ledger row of its own.
    const QString forma = QString::number(formaMonedero);
    // Each wallet payment gets its own row with no line.
    EXPECT_EQ(Movimientos(venta),
              (QStringList{Fila(QString::number(Det(venta, artGeneral)), 'V', cliente, forma, "5.000000", "5.00", "0.00"),
                           Fila("<null>", 'V', cliente, forma, "0.000000", "0.00", "40.00"),
                           Fila("<null>", 'V', cliente, forma, "0.000000", "0.00", "60.00")}));
    // 100 + 5.00 − 100 = 5.00 left.
    EXPECT_EQ(Saldo(), QStringLiteral("5.00"));

    // A third wallet payment added later is tested against what is left.
    EXPECT_TRUE(erpsim::AgregarCobro(ruta, venta, formaMonedero, 5).ok);
    // 5 more fits the 5.00 left; the next 5.01 does not.
    const erpsim::Resultado otro = erpsim::AgregarCobro(ruta, venta, formaMonedero, 5.01);
    RechazadoPorSaldo(otro);
}

// A document whose total is 0 with a wallet payment posts; its lines earn on
// their own amounts.
TEST_F(Monedero, ADocumentTotallingZeroWithAWalletPaymentPosts)
{
    Acreditar(QStringLiteral("30"));
    // With a total of 0, there is no share to scale by: the line earns on its full 100 × 5% =
    // 5.00, and 30 + 5 − 10 = 25.00.
    const int venta = CrearYAplicar(ConTotal(Docto('V', {Linea(artGeneral, 1, 100)}, {{formaMonedero, 10}}), 0));
    const QString forma = QString::number(formaMonedero);
    EXPECT_EQ(Movimientos(venta),
              (QStringList{Fila(QString::number(Det(venta, artGeneral)), 'V', cliente, forma, "5.000000", "5.00", "0.00"),
                           Fila("<null>", 'V', cliente, forma, "0.000000", "0.00", "10.00")}));
    EXPECT_EQ(Saldo(), QStringLiteral("25.00"));
}

TEST_F(Monedero, OtherDocumentKindsLeaveTheLedgerAndTheAttributeAlone)
{
    // The attribute is set by hand, so any recalculation by these kinds would show as a change
    // from 123.45.
    Ejecutar(ruta, QStringLiteral("UPDATE LIBRES_CLIENTES SET SALDO_MONEDERO = 123.45 WHERE CLIENTE_ID = %1").arg(cliente));
    // Lowercase 'v' and 'o' are separate kinds from 'V' and 'O'. The loop checks both posting and
    // unposting for each kind.
    for (char tipo : {'O', 'F', 'C', 'P', 'v', 'R', 'I', 'o'}) {
        SCOPED_TRACE(std::string(1, tipo));
        const QVector<erpsim::LineaDocto> lineas =
            tipo == 'P' ? QVector<erpsim::LineaDocto>{} : QVector<erpsim::LineaDocto>{Linea(artDiez, 1, 100)};
        const int docto = CrearYAplicar(Docto(tipo, lineas, {{efectivo, 100}}));
        EXPECT_EQ(FilasLedger(), 0);
        EXPECT_EQ(Atributo(), QStringLiteral("123.45"));
        const erpsim::Resultado r = erpsim::Desaplicar(ruta, docto);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(FilasLedger(), 0);
        EXPECT_EQ(Atributo(), QStringLiteral("123.45"));
    }
}

TEST_F(Monedero, ACustomerWithoutAttributeRowGetsNone)
{
    const int tipo = Texto(ruta, QStringLiteral("SELECT TIPO_CLIENTE_ID FROM KVR_TIPOS_CLIENTES")).toInt();
    // The last argument false makes the customer without an attribute row.
    const int sinLibres = Crear(erpsim::CrearCliente(ruta, QStringLiteral("Sin libres"), tipo, false));
    CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100)}, {}, sinLibres));
    // The running balance still counts the sale, 100 at 10 per cent.
    EXPECT_EQ(Saldo(sinLibres), QStringLiteral("10.00"));
    // Posting does not create the missing attribute row.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM LIBRES_CLIENTES WHERE CLIENTE_ID = %1").arg(sinLibres)),
              QStringLiteral("0"));
}

TEST_F(Monedero, ASourceOtherThanThePointOfSaleDoesNothing)
{
    // The document is created but not posted, so the procedure calls below write the only rows.
    const int venta = Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(artDiez, 1, 100)}, {{efectivo, 100}})));
    // Run with source 'CC', the calculation writes nothing.
    Ejecutar(ruta, QStringLiteral("EXECUTE PROCEDURE KVR_CALCULA_MONEDERO %1, 'CC', 'V'").arg(venta));
    EXPECT_EQ(FilasLedger(), 0);
    // Run with 'PV' for kind 'V', it writes the one credit row of the sale.
    Ejecutar(ruta, QStringLiteral("EXECUTE PROCEDURE KVR_CALCULA_MONEDERO %1, 'PV', 'V'").arg(venta));
    ASSERT_EQ(FilasLedger(), 1);
    // With 'CC' and kind 'C', the row's out side stays 0.00.
    Ejecutar(ruta, QStringLiteral("EXECUTE PROCEDURE KVR_CALCULA_MONEDERO %1, 'CC', 'C'").arg(venta));
    EXPECT_EQ(Movimientos(venta)[0].section(QLatin1Char('|'), 6, 6), QStringLiteral("0.00"));

    // The attribute is set by hand to 1, so the next call would show any rewrite.
    Ejecutar(ruta, QStringLiteral("UPDATE LIBRES_CLIENTES SET SALDO_MONEDERO = 1 WHERE CLIENTE_ID = %1").arg(cliente));
    Ejecutar(ruta, QStringLiteral("EXECUTE PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE %1, 'CC'").arg(venta));
    EXPECT_EQ(Atributo(), QStringLiteral("1.00"));

    // Source 'CC' gives one row of nulls rather than no row.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT SALDO_MONEDERO, NOMBRE_CLIENTE FROM KVR_CALC_SALDO_MON(%1, 'CC')").arg(cliente)),
              QStringList{QStringLiteral("<null>|<null>")});
    // An unmarked customer with source 'PV' still gets a row, with 0.00 and its name.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT CAST(SALDO_MONEDERO AS VARCHAR(20)), NOMBRE_CLIENTE "
                                         "FROM KVR_CALC_SALDO_MON(%1, 'PV')").arg(clienteSinMarca)),
              QStringList{QStringLiteral("0.00|Beto Ruiz")});

    const int cobro = Texto(ruta, QStringLiteral("SELECT DOCTO_PV_COBRO_ID FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = %1")
                                      .arg(venta)).toInt();
    // The cash row taken for a wallet payment: the mark moved onto its method.
    Ejecutar(ruta, QStringLiteral("UPDATE KVR_FORMA_COBRO_MONEDERO SET FORMA_COBRO_ID = %1").arg(efectivo));
    // The check with source 'CC' passes; with 'PV' it raises EX_SALDEXA.
    EXPECT_TRUE(erpsim::Ejecutar(ruta, QStringLiteral("EXECUTE PROCEDURE KVR_COMPRUEBA_SALDO %1, 'CC', %2").arg(venta).arg(cobro)).ok);
    const erpsim::Resultado pv =
        erpsim::Ejecutar(ruta, QStringLiteral("EXECUTE PROCEDURE KVR_COMPRUEBA_SALDO %1, 'PV', %2").arg(venta).arg(cobro));
    EXPECT_FALSE(pv.ok);
    EXPECT_TRUE(pv.error.contains(QStringLiteral("EX_SALDEXA"))) << pv.error.toStdString();
}

TEST_F(Monedero, DeletingErpRecordsCascadesToTheWalletRows)
{
    const int artBorrar = NuevoArticulo(QStringLiteral("Para borrar"), linea);
    // No ACTIVO column is given, so this second policy takes whatever the column's default is.
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO) "
                                  "VALUES (-1, 'Segunda', 1)"));
    const int segunda = Texto(ruta, QStringLiteral("SELECT POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO "
                                                   "WHERE NOMBRE = 'Segunda'")).toInt();
    PctArticulo(artBorrar, QStringLiteral("4"));
    // The article now has rows in both policies. Deleting it must clear both.
    PctArticulo(artBorrar, QStringLiteral("4"), segunda);
    // artGeneral gets a row in the second policy only, so deleting that policy must clear it.
    PctArticulo(artGeneral, QStringLiteral("4"), segunda);
    const int lineaBorrar = NuevaLinea(QStringLiteral("Línea para borrar"), grupo);
    PctLinea(lineaBorrar, QStringLiteral("3"));
    Ejecutar(ruta, QStringLiteral("INSERT INTO GRUPOS_LINEAS (GRUPO_LINEA_ID, NOMBRE) VALUES (-1, 'Grupo sin líneas')"));
    const int grupoBorrar = sx::test::IdDe(ruta, QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Grupo sin líneas"));
    PctGrupo(grupoBorrar, QStringLiteral("2"));

    const auto cuenta = [&](const QString &sql) { return Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM ") + sql).toInt(); };
    // Each ERP deletion is followed by a count of the wallet rows that referred to it.
    Ejecutar(ruta, QStringLiteral("DELETE FROM ARTICULOS WHERE ARTICULO_ID = %1").arg(artBorrar));
    EXPECT_EQ(cuenta(QStringLiteral("KVR_MONEDERO_ARTS WHERE ARTICULO_ID = %1").arg(artBorrar)), 0);
    Ejecutar(ruta, QStringLiteral("DELETE FROM LINEAS_ARTICULOS WHERE LINEA_ARTICULO_ID = %1").arg(lineaBorrar));
    EXPECT_EQ(cuenta(QStringLiteral("KVR_MONEDERO_ARTS_LINEAS WHERE LINEA_ARTICULO_ID = %1").arg(lineaBorrar)), 0);
    Ejecutar(ruta, QStringLiteral("DELETE FROM GRUPOS_LINEAS WHERE GRUPO_LINEA_ID = %1").arg(grupoBorrar));
    EXPECT_EQ(cuenta(QStringLiteral("KVR_MONEDERO_ARTS_GRUPOS WHERE GRUPO_LINEA_ID = %1").arg(grupoBorrar)), 0);
    Ejecutar(ruta, QStringLiteral("DELETE FROM KVR_POLITICAS_MONEDERO WHERE POLITICA_MONEDERO_ID = %1").arg(segunda));
    EXPECT_EQ(cuenta(QStringLiteral("KVR_MONEDERO_ARTS WHERE POLITICA_MONEDERO_ID = %1").arg(segunda)), 0);
    // The other policy's rows stay.
    EXPECT_EQ(cuenta(QStringLiteral("KVR_MONEDERO_ARTS WHERE POLITICA_MONEDERO_ID = %1").arg(politica)), 1);

    // Customer types and payment methods take their wallet flags with them.
    Ejecutar(ruta, QStringLiteral("INSERT INTO TIPOS_CLIENTES (TIPO_CLIENTE_ID, NOMBRE) VALUES (-1, 'Temporal')"));
    const int tipo = sx::test::IdDe(ruta, QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Temporal"));
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES VALUES (%1, 'S')").arg(tipo));
    Ejecutar(ruta, QStringLiteral("DELETE FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID = %1").arg(tipo));
    EXPECT_EQ(cuenta(QStringLiteral("KVR_TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID = %1").arg(tipo)), 0);
    // Deleting the wallet method clears its mark; the count covers the whole table since only one
    // method was marked.
    Ejecutar(ruta, QStringLiteral("DELETE FROM FORMAS_COBRO WHERE FORMA_COBRO_ID = %1").arg(formaMonedero));
    EXPECT_EQ(cuenta(QStringLiteral("KVR_FORMA_COBRO_MONEDERO")), 0);
}

TEST_F(Monedero, DeletingDocumentsAndLinesCascadesToTheLedger)
{
    Acreditar(QStringLiteral("50"));
    // 20 of 200 is paid with the wallet, so the lines earn on 90%: 9.00 + 4.50 = 13.50, and 50 +
    // 13.50 − 20 = 43.50.
    const int venta = CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100), Linea(artGeneral, 1, 100)},
                                          {{efectivo, 180}, {formaMonedero, 20}}));
    ASSERT_EQ(Movimientos(venta).size(), 3);
    ASSERT_EQ(Saldo(), QStringLiteral("43.50"));
    // A negative amount is refused by a check on the ledger.
    EXPECT_FALSE(erpsim::Ejecutar(ruta, QStringLiteral("UPDATE KVR_MONEDERO_PV SET ENTRADAS_IMPORTE = -1")).ok);
    // Deleting the 10 per cent line takes its 9.00 row: 34.50.
    Ejecutar(ruta, QStringLiteral("DELETE FROM DOCTOS_PV_DET WHERE DOCTO_PV_DET_ID = %1").arg(Det(venta, artDiez)));
    EXPECT_EQ(Movimientos(venta).size(), 2);
    EXPECT_EQ(Saldo(), QStringLiteral("34.50"));
    // Deleting the document takes the rest, and the balance returns to the 50.00 credited first.
    Ejecutar(ruta, QStringLiteral("DELETE FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(venta));
    EXPECT_EQ(Movimientos(venta).size(), 0);
    EXPECT_EQ(Saldo(), QStringLiteral("50.00"));
}

TEST_F(Monedero, LedgerRowsHoldOnToTheirCustomerAndPaymentMethod)
{
    // No receivables or inventory documents, whose own keys would refuse first.
    ASSERT_TRUE(erpsim::FijarIntegracion(ruta, false, false).ok);
    // A balance of 50 covers the 20 paid with the wallet.
    Acreditar(QStringLiteral("50"));
    // 100 × 80/100 × 10% = 8.00 credit plus one payment row: two rows.
    const int venta = CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100)}, {{efectivo, 80}, {formaMonedero, 20}}));
    ASSERT_EQ(Movimientos(venta).size(), 2);
    // Without the ERP's own references in the way, the ledger's keys refuse.
    Ejecutar(ruta, QStringLiteral("DELETE FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = %1").arg(venta));
    const erpsim::Resultado forma =
        erpsim::Ejecutar(ruta, QStringLiteral("DELETE FROM FORMAS_COBRO WHERE FORMA_COBRO_ID = %1").arg(formaMonedero));
    EXPECT_FALSE(forma.ok);
    EXPECT_TRUE(forma.error.contains(QStringLiteral("FORMAS_COBRO_A_KVR_MONEDERO_PV"))) << forma.error.toStdString();

    // The documents are moved to the other customer so that only the ledger rows point at this
    // one.
    Ejecutar(ruta, QStringLiteral("UPDATE DOCTOS_PV SET CLIENTE_ID = %1 WHERE CLIENTE_ID = %2").arg(clienteSinMarca).arg(cliente));
    const erpsim::Resultado cli =
        erpsim::Ejecutar(ruta, QStringLiteral("DELETE FROM CLIENTES WHERE CLIENTE_ID = %1").arg(cliente));
    EXPECT_FALSE(cli.ok);
    EXPECT_TRUE(cli.error.contains(QStringLiteral("CLIENTES_A_KVR_MONEDERO_PV"))) << cli.error.toStdString();
}

// Keys and checks the editors rely on.
TEST_F(Monedero, UniqueIndicesAndChecksRefuseBadRows)
{
    // No percentage is given for this second policy.
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE) VALUES (-1, 'Otra')"));
    const int otra = Texto(ruta, QStringLiteral("SELECT POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO WHERE NOMBRE = 'Otra'")).toInt();
    const struct {
        const char *tabla;
        const char *id;
        const char *columna;
        int valor;
        const char *indice;
    } casos[] = {{"KVR_MONEDERO_ARTS", "MONEDERO_ART_ID", "ARTICULO_ID", artGeneral, "KVR_MONEDERO_ARTS_AK1"},
                 {"KVR_MONEDERO_ARTS_LINEAS", "MONEDERO_ART_LINEA_ID", "LINEA_ARTICULO_ID", linea,
                  "KVR_MONEDERO_ARTS_LINEAS_AK1"},
                 {"KVR_MONEDERO_ARTS_GRUPOS", "MONEDERO_ART_GRUPO_ID", "GRUPO_LINEA_ID", grupo,
                  "KVR_MONEDERO_ARTS_GRUPOS_AK1"}};
    // For each table: a second row for the same policy and item is refused by the named unique
    // index. The same item under the other policy is accepted. A negative percentage is refused.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabla);
        const auto insertar = [&](int pol, const char *pct) {
            return erpsim::Ejecutar(ruta, QStringLiteral("INSERT INTO %1 (%2, POLITICA_MONEDERO_ID, %3, PCTJE_MONEDERO) "
                                                         "VALUES (-1, %4, %5, %6)")
                                              .arg(QString::fromLatin1(c.tabla), QString::fromLatin1(c.id),
                                                   QString::fromLatin1(c.columna))
                                              .arg(pol)
                                              .arg(c.valor)
                                              .arg(QString::fromLatin1(pct)));
        };
        EXPECT_TRUE(insertar(politica, "1").ok);
        const erpsim::Resultado dup = insertar(politica, "2");
        EXPECT_FALSE(dup.ok);
        EXPECT_TRUE(dup.error.contains(QString::fromLatin1(c.indice))) << dup.error.toStdString();
        EXPECT_TRUE(insertar(otra, "2").ok);
        EXPECT_FALSE(erpsim::Ejecutar(ruta, QStringLiteral("UPDATE %1 SET PCTJE_MONEDERO = -1")
                                                .arg(QString::fromLatin1(c.tabla))).ok);
    }
    // A duplicate policy name is refused.
    const erpsim::Resultado nombre = erpsim::Ejecutar(
        ruta, QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE) VALUES (-1, 'Otra')"));
    EXPECT_FALSE(nombre.ok);
    EXPECT_TRUE(nombre.error.contains(QStringLiteral("KVR_POLITICAS_MONEDERO_AK1"))) << nombre.error.toStdString();
    // Negative percentages and ACTIVO values other than the accepted ones are refused on the
    // policy too.
    EXPECT_FALSE(erpsim::Ejecutar(ruta, QStringLiteral("UPDATE KVR_POLITICAS_MONEDERO SET PCTJE_MONEDERO = -0.5")).ok);
    EXPECT_FALSE(erpsim::Ejecutar(ruta, QStringLiteral("UPDATE KVR_POLITICAS_MONEDERO SET ACTIVO = 'X'")).ok);
}

// ---- Money integrity ---------------------------------------------------------

// A wallet payment is debited however the policy and the customer type stand;
// only the credits depend on them.
struct CasoSinAbono {
    const char *nombre;
    const char *preparacion;
};

class PagoSinAbono : public Monedero, public ::testing::WithParamInterface<CasoSinAbono> {};

TEST_P(PagoSinAbono, AWalletPaymentIsDebitedOnceWhateverThePolicyAndTheCustomerType)
{
    // A balance of 100 lets the payment through the creation check.
    Acreditar(QStringLiteral("100"));
    Ejecutar(ruta, QString::fromLatin1(GetParam().preparacion));
    // The document is created and posted in two steps so that each one is asserted.
    const int venta = Crear(erpsim::CrearDocumento(
        ruta, Docto('V', {Linea(artDiez, 1, 100)}, {{formaMonedero, 100}})));
    ASSERT_TRUE(erpsim::Aplicar(ruta, venta).ok);
    // The only row is the debit: whichever case applies, the line earns nothing.
    const QStringList pago{Fila("<null>", 'V', cliente, QString::number(formaMonedero), "0.000000", "0.00", "100.00")};
    EXPECT_EQ(Movimientos(venta), pago);
    Cuadra(QStringLiteral("0.00"));

    // The same money cannot be spent again.
    RechazadoPorSaldo(erpsim::CrearDocumento(ruta, Docto('V', {Linea(artDiez, 1, 100)}, {{formaMonedero, 100}})));
    // Posting again writes no second debit.
    ASSERT_TRUE(erpsim::Aplicar(ruta, venta).ok);
    EXPECT_EQ(Movimientos(venta), pago);
    Cuadra(QStringLiteral("0.00"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PagoSinAbono,
    ::testing::Values(CasoSinAbono{"NoActivePolicy", "UPDATE KVR_POLITICAS_MONEDERO SET ACTIVO = 'N'"},
                      CasoSinAbono{"CustomerTypeNotMarked", "DELETE FROM KVR_TIPOS_CLIENTES"},
                      CasoSinAbono{"NeitherOfThem", "EXECUTE BLOCK AS BEGIN DELETE FROM KVR_TIPOS_CLIENTES; "
                                                    "DELETE FROM KVR_POLITICAS_MONEDERO; END"}),
    [](const auto &info) { return std::string(info.param.nombre); });

TEST_F(Monedero, PostingAPostedDocumentChangesNothing)
{
    Acreditar(QStringLiteral("100"));
    const int venta = CrearYAplicar(EjemploResuelto());
    // Half the sale's discounted artDiez line, 1 of 2 at 50, is returned. The test expects it to
    // take back 3.00 of the 6.00: 59.75 − 3.00 = 56.75.
    erpsim::Documento dev = Docto('D', {Linea(artDiez, 1, 50)}, {});
    dev.origenId = venta;
    const int devolucion = CrearYAplicar(dev);
    const QStringList filasVenta = Movimientos(venta), filasDev = Movimientos(devolucion);
    ASSERT_EQ(filasVenta.size(), 3);
    ASSERT_EQ(filasDev.size(), 1);
    // The linked return takes back half of the 6.00 its sale line earned.
    Cuadra(QStringLiteral("56.75"));

    // The sale is posted twice around the return, and none of the three calls may add rows.
    for (int docto : {venta, devolucion, venta}) {
        const erpsim::Resultado r = erpsim::Aplicar(ruta, docto);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
    }
    EXPECT_EQ(Movimientos(venta), filasVenta);
    EXPECT_EQ(Movimientos(devolucion), filasDev);
    Cuadra(QStringLiteral("56.75"));

    // Unposting twice takes back once (its linked return first).
    ASSERT_TRUE(erpsim::Desaplicar(ruta, devolucion).ok);
    Cuadra(QStringLiteral("59.75"));
    // The sale is unposted once through the ERP and once more straight through the procedure. The
    // second call succeeds and changes nothing: 59.75 − 9.75 + 50 = 100.00.
    ASSERT_TRUE(erpsim::Desaplicar(ruta, venta).ok);
    ASSERT_TRUE(erpsim::Ejecutar(ruta, QStringLiteral("EXECUTE PROCEDURE DESAPLICA_DOCTO_PV %1").arg(venta)).ok);
    Cuadra(QStringLiteral("100.00"));
}

// A wallet payment added to a posted document, or raised, is spent there and
// then: only the increase is tested and it is debited at once, so the money
// cannot be spent again and the document's rows still net to its payments.
TEST_F(Monedero, AWalletPaymentAddedToAPostedDocumentIsDebitedAtOnce)
{
    Acreditar(QStringLiteral("100"));
    // This article earns nothing, so the only movements are the wallet payments.
    const int art = ArticuloSinMonedero();
    const int venta = CrearYAplicar(Docto('V', {Linea(art, 1, 100)}, {{efectivo, 100}}));
    Cuadra(QStringLiteral("100.00"));

    // The payment is added to a document that is already posted and is debited at once: 100 − 30 =
    // 70.
    ASSERT_TRUE(erpsim::AgregarCobro(ruta, venta, formaMonedero, 30).ok);
    Cuadra(QStringLiteral("70.00"));
    const int cobro = Texto(ruta, QStringLiteral("SELECT DOCTO_PV_COBRO_ID FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = %1 "
                                                 "AND FORMA_COBRO_ID = %2").arg(venta).arg(formaMonedero)).toInt();
    // Raising 30 to 80 checks only the increase of 50 against 70 and debits it: 20.00.
    const erpsim::Resultado sube = erpsim::CambiarCobro(ruta, cobro, formaMonedero, 80);
    ASSERT_TRUE(sube.ok) << sube.error.toStdString();
    Cuadra(QStringLiteral("20.00"));
    // Raising to 100.01 is an increase of 70.01 against 20.00 and is refused, leaving the balance
    // as it was.
    RechazadoPorSaldo(erpsim::CambiarCobro(ruta, cobro, formaMonedero, 100.01));
    Cuadra(QStringLiteral("20.00"));

    // Posting, unposting and posting again each move exactly the 80 paid with the wallet.
    ASSERT_TRUE(erpsim::Aplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("20.00"));
    ASSERT_TRUE(erpsim::Desaplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("100.00"));
    ASSERT_TRUE(erpsim::Aplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("20.00"));
    // The document's rows net to 80.00, the sum of its wallet payments after the raise.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT CAST(SUM(SALIDAS_IMPORTE - ENTRADAS_IMPORTE) AS VARCHAR(20)) "
                                         "FROM KVR_MONEDERO_PV WHERE DOCTO_PV_ID = %1").arg(venta)),
              QStringLiteral("80.00"));
}

// Two documents made before either is posted each passed the payment check
// against the same balance: posting is where the second one is refused, and
// the refusal takes the whole posting with it.
TEST_F(Monedero, DocumentsWaitingToBePostedCannotTogetherSpendMoreThanTheBalance)
{
    Acreditar(QStringLiteral("50"));
    const int art = ArticuloSinMonedero();
    // Each document passes the creation check on its own against the balance of 50.
    const auto pagaCuarenta = [&] {
        return Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(art, 1, 40)}, {{formaMonedero, 40}})));
    };
    const int a = pagaCuarenta(), b = pagaCuarenta();
    // The first posting spends 40 and leaves 10.
    ASSERT_TRUE(erpsim::Aplicar(ruta, a).ok);
    Cuadra(QStringLiteral("10.00"));

    // The second posting is refused on the balance. The document is left unposted with no rows.
    RechazadoPorSaldo(erpsim::Aplicar(ruta, b));
    EXPECT_EQ(Aplicado(b), QStringLiteral("N"));
    EXPECT_TRUE(Movimientos(b).isEmpty());
    Cuadra(QStringLiteral("10.00"));

    // Unpost, spend elsewhere, post again: the same refusal.
    ASSERT_TRUE(erpsim::Desaplicar(ruta, a).ok);
    Cuadra(QStringLiteral("50.00"));
    ASSERT_TRUE(erpsim::Aplicar(ruta, b).ok);
    Cuadra(QStringLiteral("10.00"));
    RechazadoPorSaldo(erpsim::Aplicar(ruta, a));
    EXPECT_EQ(Aplicado(a), QStringLiteral("N"));
    Cuadra(QStringLiteral("10.00"));
}

// Only wallet payments are refused: a return of goods whose credit was spent
// and the unposting of such a sale may leave the balance below zero.
TEST_F(Monedero, ReturnsAndUnpostingsMayTakeTheBalanceBelowZero)
{
    // 3 × 100 at 10 per cent gives 30.00.
    const int venta = CrearYAplicar(Docto('V', {Linea(artDiez, 3, 100)}));
    Cuadra(QStringLiteral("30.00"));
    const int art = ArticuloSinMonedero();
    // The credit is spent in full: 0.00.
    CrearYAplicar(Docto('V', {Linea(art, 1, 30)}, {{formaMonedero, 30}}));
    Cuadra(QStringLiteral("0.00"));

    erpsim::Documento dev = Docto('D', {Linea(artDiez, 1, 100)});
    dev.origenId = venta;
    // The linked return debits 10.00 with nothing left, taking the balance to −10.00 and not
    // refused.
    const int devolucion = CrearYAplicar(dev);
    Cuadra(QStringLiteral("-10.00"));
    // The sale unposts once its return is unposted; its credit, already spent, goes.
    ASSERT_TRUE(erpsim::Desaplicar(ruta, devolucion).ok);
    // The sale can be unposted once its return is unposted. Its 30.00 credit goes, giving −30.00.
    ASSERT_TRUE(erpsim::Desaplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("-30.00"));

    // Below zero, no wallet payment passes, not even one of nothing more.
    RechazadoPorSaldo(erpsim::CrearDocumento(ruta, Docto('V', {Linea(art, 1, 10)}, {{formaMonedero, 0.01}})));
    // A sale without the wallet still posts and earns.
    CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100)}, {{efectivo, 100}}));
    Cuadra(QStringLiteral("-20.00"));
}

// Two terminals: whoever reaches the customer's wallet row second is refused
// at once (no wait) instead of reading a balance that is about to change.
class DosTerminales : public Monedero {
protected:
    void Abrir(db::Conexion &c)
    {
        // NoWait=Y makes a lock conflict fail at once instead of waiting.
        c.setConnectionString(QStringLiteral("Dbname=") + ruta + QStringLiteral(";NoWait=Y;Dialect=3;PWD=;UID=SYSDBA"));
        c.abrir();
        // Abrir starts a transaction, so everything run on the connection stays uncommitted until
        // commitTrans or rollbackTrans.
        c.beginTrans();
    }
    // The statement's failure text; empty when it ran.
    static QString Falla(db::Conexion &c, const QString &sql)
    {
        try {
            c.ejecutar(sql);
            return {};
        } catch (const db::DbError &e) {
            return e.descripcion.isEmpty() ? QStringLiteral("?") : e.descripcion;
        }
    }
    static void Conflicto(const QString &error)
    {
        // The test matches on the word "conflict", case-insensitive, not on a full message.
        EXPECT_TRUE(error.contains(QStringLiteral("conflict"), Qt::CaseInsensitive)) << error.toStdString();
    }
    QString Pago(int docto, double importe)
    {
        // A raw insert of a wallet payment, bypassing the simulated ERP. %3 fills both amount
        // columns with the same value, formatted with two decimals.
        return QStringLiteral("INSERT INTO DOCTOS_PV_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, FORMA_COBRO_ID, IMPORTE, "
                              "IMPORTE_MON_DOC) VALUES (-1, %1, %2, %3, %3)")
            .arg(docto)
            .arg(formaMonedero)
            .arg(importe, 0, 'f', 2);
    }
};

TEST_F(DosTerminales, APaymentCheckAndAPostingHoldTheCustomerUntilTheyCommit)
{
    Acreditar(QStringLiteral("50"));
    const int art = ArticuloSinMonedero();
    // The documents are created without payments. The payments are added below on the two
    // terminals.
    const auto documento = [&] { return Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(art, 1, 40)}))); };
    const int a = documento(), b = documento();

    {
        db::Conexion uno, otro;
        Abrir(uno);
        Abrir(otro);
        // The first terminal's payment check holds the customer's wallet row until it ends its
        // transaction.
        ASSERT_EQ(Falla(uno, Pago(a, 40)), QString());
        // The second terminal meets that hold and fails at once, then rolls back.
        Conflicto(Falla(otro, Pago(b, 40)));
        otro.rollbackTrans();
        // Posting runs in the same transaction as the payment, so both commit together.
        ASSERT_EQ(Falla(uno, QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(a)), QString());
        uno.commitTrans();
    }
    // 50 − 40 = 10.00.
    Cuadra(QStringLiteral("10.00"));
    // b's payment of 40 now fails on the balance instead of on the lock.
    RechazadoPorSaldo(erpsim::AgregarCobro(ruta, b, formaMonedero, 40));

    // Two postings of the same customer at once: the second waits for nothing.
    const int c = Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(artDiez, 1, 100)})));
    const int d = Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(artDiez, 1, 100)})));
    {
        db::Conexion uno, otro;
        Abrir(uno);
        Abrir(otro);
        // Each posting of the same customer takes that customer's row: c earns 10.00, and d meets
        // the hold.
        ASSERT_EQ(Falla(uno, QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(c)), QString());
        Conflicto(Falla(otro, QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(d)));
        otro.rollbackTrans();
        uno.commitTrans();
    }
    Cuadra(QStringLiteral("20.00"));
    // 10 + 10 = 20.00. d stays unposted after its rollback.
    EXPECT_EQ(Aplicado(d), QStringLiteral("N"));
}

// A customer gets its wallet row when it is made, so two first movements at
// once meet on that row like any others: the second fails on the lock, never
// on the row's key.
TEST_F(DosTerminales, ANewCustomerHasItsRowFromTheStart)
{
    const int tipo = Texto(ruta, QStringLiteral("SELECT TIPO_CLIENTE_ID FROM KVR_TIPOS_CLIENTES")).toInt();
    const int nuevo = Crear(erpsim::CrearCliente(ruta, QStringLiteral("Nueva"), tipo));
    // The row exists as soon as the customer is made, with 0.00 and no last movement date.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT CAST(SALDO AS VARCHAR(20)), FECHA_ULT_MOVTO FROM KVR_MONEDERO_SALDOS "
                                         "WHERE CLIENTE_ID = %1").arg(nuevo)),
              QStringList{QStringLiteral("0.00|<null>")});
    const int a = Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(artDiez, 1, 100)}, {}, nuevo)));
    const int b = Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(artDiez, 1, 200)}, {}, nuevo)));
    {
        db::Conexion uno, otro;
        Abrir(uno);
        Abrir(otro);
        ASSERT_EQ(Falla(uno, QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(a)), QString());
        // The conflict comes from the lock, since the row was already there to lock.
        Conflicto(Falla(otro, QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(b)));
        otro.rollbackTrans();
        uno.commitTrans();
    }
    // 100 at 10 per cent = 10.00.
    Cuadra(QStringLiteral("10.00"), nuevo);
    // The last movement date is the document's date.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT FECHA_ULT_MOVTO FROM KVR_MONEDERO_SALDOS WHERE CLIENTE_ID = %1").arg(nuevo)),
              QStringLiteral("15.03.2024"));
}

// Two terminals posting for two customers in the same month at once: each
// writes only its own customer's rows, so neither waits for or fails on the other.
TEST_F(DosTerminales, TwoCustomersPostingInTheSameMonthDoNotMeet)
{
    const int tipo = Texto(ruta, QStringLiteral("SELECT TIPO_CLIENTE_ID FROM KVR_TIPOS_CLIENTES")).toInt();
    // A second marked customer, so the two postings touch different customers' rows.
    const int otro = Crear(erpsim::CrearCliente(ruta, QStringLiteral("Otra"), tipo));
    Acreditar(QStringLiteral("50"));
    Acreditar(QStringLiteral("50"), otro);
    const int art = ArticuloSinMonedero();
    const int a = Crear(erpsim::CrearDocumento(
        ruta, Docto('V', {Linea(artDiez, 1, 100), Linea(art, 1, 20)}, {{efectivo, 100}, {formaMonedero, 20}})));
    const int b = Crear(erpsim::CrearDocumento(
        ruta, Docto('V', {Linea(artDiez, 1, 200), Linea(art, 1, 30)}, {{efectivo, 200}, {formaMonedero, 30}}, otro)));
    {
        db::Conexion uno, dos;
        Abrir(uno);
        Abrir(dos);
        ASSERT_EQ(Falla(uno, QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(a)), QString());
        // The second posting runs while the first is still uncommitted and must succeed.
        EXPECT_EQ(Falla(dos, QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(b)), QString());
        uno.commitTrans();
        dos.commitTrans();
    }
    // 50 + 100 x 100 / 120 x 10% - 20 and 50 + 200 x 200 / 230 x 10% - 30.
    Cuadra(QStringLiteral("38.33"));
    Cuadra(QStringLiteral("37.39"), otro);
    // The month's credits are 50 + 8.33 = 58.33 and payments 20.00. The other customer has 50 +
    // 17.39 = 67.39 and 30.00.
    EXPECT_EQ(MesesGuardados(), QStringList{QStringLiteral("2024|3|1|58.33|20.00")});
    EXPECT_EQ(MesesGuardados(otro), QStringList{QStringLiteral("2024|3|1|67.39|30.00")});
}

// On a connection that waits, the second posting of a new customer waits for
// the first one's commit (seen in the database's lock-wait counter of its
// attachment) and then goes on with the committed balance; under snapshot
// isolation it fails on the update conflict, never on a key.
struct CasoEspera {
    const char *nombre;
    // When false, the second terminal's transaction uses the connection's default level, which the
    // case name gives as read committed.
    bool instantanea;  // the waiting terminal's transaction is a snapshot
};
// Google Test uses this to print the case by its name in failure messages.
void PrintTo(const CasoEspera &c, std::ostream *os) { *os << c.nombre; }

class Espera : public DosTerminales, public ::testing::WithParamInterface<CasoEspera> {
protected:
    // Lock waits counted so far for attachment id.
    qint64 Esperas(db::Conexion &mirador, qint64 id)
    {
        // This reads the record-wait counter of one attachment through the monitoring tables. It
        // gives −1 when that attachment is not found.
        db::Recordset rs;
        mirador.consultar(QStringLiteral("SELECT R.MON$RECORD_WAITS FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS R "
                                         "ON R.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = %1")
                              .arg(id),
                          rs);
        return rs.eof() ? -1 : rs.campo(0).aEntero();
    }
};

TEST_P(Espera, TheSecondTerminalWaitsForTheFirstOnTheCustomersRow)
{
    const int tipo = Texto(ruta, QStringLiteral("SELECT TIPO_CLIENTE_ID FROM KVR_TIPOS_CLIENTES")).toInt();
    const int nuevo = Crear(erpsim::CrearCliente(ruta, QStringLiteral("Nueva"), tipo));
    const int a = Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(artDiez, 1, 100)}, {}, nuevo)));
    const int b = Crear(erpsim::CrearDocumento(ruta, Docto('V', {Linea(artDiez, 1, 200)}, {}, nuevo)));
    {
        db::Conexion uno, otro, mirador;
        Abrir(uno);
        // NoWait=N makes this terminal wait on a held row instead of failing at once.
        otro.setConnectionString(QStringLiteral("Dbname=") + ruta + QStringLiteral(";NoWait=N;Dialect=3;PWD=;UID=SYSDBA"));
        otro.abrir();
        // A third connection only reads the counter, so it is never blocked by the other two.
        mirador.setConnectionString(QStringLiteral("Dbname=") + ruta + QStringLiteral(";NoWait=Y;Dialect=3;PWD=;UID=SYSDBA"));
        mirador.abrir();
        db::Recordset rs;
        // The attachment id is read before the transaction starts, so the watcher knows whose
        // counter to read.
        otro.consultar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), rs);
        const qint64 idOtro = rs.campo(0).aEntero();
        if (GetParam().instantanea)
            otro.setIsolationLevel(65536);
        otro.beginTrans();
        // The first posting holds the new customer's row until it commits.
        ASSERT_EQ(Falla(uno, QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(a)), QString());
        // This is the counter before the second posting starts. Only a rise above it counts as a
        // wait.
        const qint64 antes = Esperas(mirador, idOtro);
        std::atomic<bool> hecho{false};
        QString segundo = QStringLiteral("not run");
        // The second posting runs on its own thread, because on this connection it blocks until
        // the first one commits.
        std::thread espera([&] {
            segundo = Falla(otro, QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(b));
            hecho = true;
        });
        // Until the database counts the second terminal waiting, or it ends without waiting.
        bool vista = false;
        // The loop polls up to 2000 times at 5 ms, about ten seconds. It stops when a wait is
        // counted or when the thread ends without one.
        for (int i = 0; i < 2000 && !vista && !hecho; ++i) {
            vista = Esperas(mirador, idOtro) > antes;
            if (!vista)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // This is read before the commit. If the thread had already ended, the second terminal
        // never waited.
        const bool terminoAntes = hecho.load();
        uno.commitTrans();
        espera.join();
        EXPECT_TRUE(vista) << "the second terminal was never counted waiting";
        EXPECT_FALSE(terminoAntes) << "the second terminal ended before the first committed: " << segundo.toStdString();
        // Under snapshot isolation, the second posting fails with an update conflict that names no
        // primary key or duplicate. Otherwise it succeeds on the committed balance.
        if (GetParam().instantanea) {
            Conflicto(segundo);
            EXPECT_FALSE(segundo.contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive)) << segundo.toStdString();
            EXPECT_FALSE(segundo.contains(QStringLiteral("duplicate"), Qt::CaseInsensitive)) << segundo.toStdString();
            otro.rollbackTrans();
        } else {
            EXPECT_EQ(segundo, QString());
            otro.commitTrans();
        }
        mirador.cerrar();
    }
    // 100 at 10 per cent earns 10.00 alone, or with 200 at 10 per cent added, 10 + 20 = 30.00.
    Cuadra(GetParam().instantanea ? QStringLiteral("10.00") : QStringLiteral("30.00"), nuevo);
}

INSTANTIATE_TEST_SUITE_P(Aislamientos, Espera,
                         ::testing::Values(CasoEspera{"LecturaConfirmada", false}, CasoEspera{"Instantanea", true}),
                         [](const ::testing::TestParamInfo<CasoEspera> &i) { return std::string(i.param.nombre); });

// A company at version 10 upgrades by running the install again: the monthly
// totals come from its ledger, and running the step once more sets them right
// again without counting anything twice.
class DesdeVersionDiez : public Monedero {
protected:
    // The install stops so that the company reads version 10, as the test asserts first.
    void InstalarMonedero() override { InstalarHasta(9); }
};

TEST_F(DesdeVersionDiez, TheUpgradeFillsTheMonthlyTotalsFromTheLedger)
{
    ASSERT_EQ(VersionInstalada(), 10);
    Acreditar(QStringLiteral("100"));
    CrearYAplicar(EjemploResuelto());
    OtroCliente o;
    ASSERT_NO_FATAL_FAILURE(CrearOtroCliente(&o));
    const int otro = o.id, deshecha = o.deshecha;

    // Connecting runs the remaining install steps. The only message expected is the connected one,
    // and afterwards the version is the current one.
    const auto instalar = [&] {
        test::MensajeroGuion m;
        F_ConectarMonedero();
        EXPECT_EQ(m.textos(), QStringList{test::kConectado});
        EXPECT_EQ(VersionInstalada(), kVersionMonedero);
    };
    // 100 earned, then 6.00 + 3.75 earned and 50 paid; the undone sale nets to nothing.
    const QStringList mesesCliente{QStringLiteral("2024|3|1|109.75|50.00")};
    const QStringList mesesOtro{QStringLiteral("2023|12|1|30.00|0.00")};
    // The first upgrade fills the months from the ledger. It also checks both customers' figures
    // in full.
    instalar();
    EXPECT_EQ(MesesGuardados(), mesesCliente);
    EXPECT_EQ(MesesGuardados(otro), mesesOtro);
    Cuadra(QStringLiteral("59.75"));
    Cuadra(QStringLiteral("30.00"), otro);

    // The step again, over totals gone wrong: one changed, one missing, one
    // for a month without ledger rows.
    Ejecutar(ruta, QStringLiteral("UPDATE KVR_MONEDERO_MESES SET ABONOS = 999 WHERE CLIENTE_ID = %1").arg(cliente));
    Ejecutar(
        ruta,
        QStringLiteral("DELETE FROM KVR_MONEDERO_MESES WHERE CLIENTE_ID = %1 AND MES = DATE '2023-12-01'").arg(otro));
    Ejecutar(ruta,
             QStringLiteral("INSERT INTO KVR_MONEDERO_MESES (CLIENTE_ID, MES, ABONOS, PAGOS) "
                            "VALUES (%1, DATE '2020-01-01', 5, 0)")
                 .arg(otro));
    // Steps 11 (the monthly totals) and the ones after it run again.
    Ejecutar(ruta, QStringLiteral("DELETE FROM KVR_VERSIONES_BD WHERE VERSION_BD >= %1").arg(kVersionTotalesMes));
    instalar();
    // The second run gives the same months: 999 is replaced, December comes back, and the 2020 row
    // no longer shows.
    EXPECT_EQ(MesesGuardados(), mesesCliente);
    EXPECT_EQ(MesesGuardados(otro), mesesOtro);
    {
        db::Conexion c;
        // The application's own company connection is used here, and SaldosDistintos is expected
        // to report nothing.
        ASSERT_TRUE(db::F_ConectarBD(c, db::BD_EMPRESA, true));
        EXPECT_TRUE(SaldosDistintos(c).isEmpty());
        ASSERT_TRUE(db::F_DesconectarBD(c, true));
    }

    // Undone before the upgrade: posts afresh into its month.
    ASSERT_TRUE(erpsim::Aplicar(ruta, deshecha).ok);
    Cuadra(QStringLiteral("40.00"), otro);
    EXPECT_EQ(MesesGuardados(otro),
              (QStringList{QStringLiteral("2023|12|1|30.00|0.00"), QStringLiteral("2024|3|1|10.00|0.00")}));
}

// The monthly totals after each kind of movement, as the home view counts
// them: credits on lines less what returns take back, wallet payments less
// what is given back.
TEST_F(Monedero, TheMonthlyTotalsFollowEveryKindOfMovement)
{
    // Takes the document by value and returns it with the given date, so each step can place its
    // document in a month.
    const auto fecha = [](erpsim::Documento d, const QDate &f) {
        d.fecha = f;
        return d;
    };
    // These ids are filled by earlier steps and used by later ones, so the steps must run in this
    // order.
    int venta = 0, pagada = 0, devolucion = 0;
    const struct {
        const char *movimiento;
        std::function<void()> hacer;
        QStringList meses;
    } pasos[] = {
        {"sale in March earning 30.00",
         [&] { venta = CrearYAplicar(fecha(Docto('V', {Linea(artDiez, 1, 300)}), QDate(2024, 3, 15))); },
         {"2024|3|1|30.00|0.00"}},
        {"sale in April, 20.00 of 100.00 paid with the wallet: earns 8.00",
         [&] {
             // 20 of 100 is paid with the wallet: 100 × 80/100 × 10% = 8.00 earned, 20.00 paid.
             pagada = CrearYAplicar(
                 fecha(ConTotal(Docto('V', {Linea(artDiez, 1, 100)}, {{efectivo, 80}, {formaMonedero, 20}}), 100),
                       QDate(2024, 4, 10)));
         },
         {"2024|3|1|30.00|0.00", "2024|4|1|8.00|20.00"}},
        {"return in April of the March sale takes 30.00 back",
         [&] {
             // The return is dated April, so its 30.00 falls in April, not in its sale's March: 8
             // − 30 = −22.00.
             erpsim::Documento d = fecha(Docto('D', {Linea(artDiez, 1, 300)}), QDate(2024, 4, 20));
             d.origenId = venta;
             devolucion = CrearYAplicar(d);
         },
         {"2024|3|1|30.00|0.00", "2024|4|1|-22.00|20.00"}},
        {"the April sale undone",
         [&] { ASSERT_TRUE(erpsim::Desaplicar(ruta, pagada).ok); },
         {"2024|3|1|30.00|0.00", "2024|4|1|-30.00|0.00"}},
        {"the return undone", [&] { ASSERT_TRUE(erpsim::Desaplicar(ruta, devolucion).ok); }, {"2024|3|1|30.00|0.00"}},
        {"the April sale posted again",
         [&] { ASSERT_TRUE(erpsim::Aplicar(ruta, pagada).ok); },
         {"2024|3|1|30.00|0.00", "2024|4|1|8.00|20.00"}},
        {"and once more, which changes nothing",
         [&] { ASSERT_TRUE(erpsim::Aplicar(ruta, pagada).ok); },
         {"2024|3|1|30.00|0.00", "2024|4|1|8.00|20.00"}},
        {"a wallet payment added to the posted sale",
         [&] { ASSERT_TRUE(erpsim::AgregarCobro(ruta, pagada, formaMonedero, 5).ok); },
         {"2024|3|1|30.00|0.00", "2024|4|1|8.00|25.00"}},
        {"the April sale's rows moved into May",
         [&] {
             // Changing only the rows' date moves their totals out of April and into May.
             Ejecutar(ruta,
                      QStringLiteral("UPDATE KVR_MONEDERO_PV SET FECHA = DATE '2024-05-02' WHERE DOCTO_PV_ID = %1")
                          .arg(pagada));
         },
         {"2024|3|1|30.00|0.00", "2024|5|1|8.00|25.00"}},
        {"the March sale deleted with its rows",
         [&] {
             // The return goes first, since it points at the sale through origenId.
             Ejecutar(ruta, QStringLiteral("DELETE FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(devolucion));
             Ejecutar(ruta, QStringLiteral("DELETE FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(venta));
         },
         {"2024|5|1|8.00|25.00"}},
    };
    // Each step's months are compared as stored, as summed from the ledger, and as the company's.
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.movimiento);
        p.hacer();
        // An ASSERT inside a step only returns from its lambda, so this check stops the loop.
        if (HasFatalFailure())
            return;
        EXPECT_EQ(MesesGuardados(), p.meses);
        EXPECT_EQ(MesesLibro(), p.meses);
        // One customer: the company's months are the same.
        EXPECT_EQ(MesesEmpresaGuardados(), p.meses);
    }
}

// A company posting with the engine of version 9 upgrades by running the
// install again: its running balances come from the ledger, the attribute is
// set right, and what it had posted stays posted once.
class DesdeVersionNueve : public Monedero {
protected:
    // The install stops so that the company reads version 9.
    void InstalarMonedero() override { InstalarHasta(8); }
};

TEST_F(DesdeVersionNueve, TheUpgradeFillsTheRunningBalancesFromTheLedger)
{
    ASSERT_EQ(VersionInstalada(), 9);
    Acreditar(QStringLiteral("100"));
    const int venta = CrearYAplicar(EjemploResuelto());
    OtroCliente o;
    ASSERT_NO_FATAL_FAILURE(CrearOtroCliente(&o));
    const int otro = o.id, deshecha = o.deshecha;
    // A copy left behind by a race of the old engine.
    Ejecutar(ruta, QStringLiteral("UPDATE LIBRES_CLIENTES SET SALDO_MONEDERO = 999 WHERE CLIENTE_ID = %1").arg(cliente));
    // The sale's rows before the upgrade, to show that posting again after it adds none.
    const QStringList filasVenta = Movimientos(venta);

    // The messages from the upgrade are captured, and only the connected one is expected.
    test::MensajeroGuion m;
    F_ConectarMonedero();
    EXPECT_EQ(m.textos(), QStringList{test::kConectado});
    ASSERT_EQ(VersionInstalada(), kVersionMonedero);
    // The attribute set to 999 is back at the ledger's 59.75.
    Cuadra(QStringLiteral("59.75"));
    Cuadra(QStringLiteral("30.00"), otro);
    {
        db::Conexion c;
        ASSERT_TRUE(db::F_ConectarBD(c, db::BD_EMPRESA, true));
        EXPECT_TRUE(SaldosDistintos(c).isEmpty());
        ASSERT_TRUE(db::F_DesconectarBD(c, true));
    }
    // The last date for both customers is 15 March 2024. For the other customer that comes from
    // the undone sale, whose rows still carry their date.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT CLIENTE_ID, FECHA_ULT_MOVTO FROM KVR_MONEDERO_SALDOS "
                                         "WHERE FECHA_ULT_MOVTO IS NOT NULL ORDER BY 1")),
              (QStringList{QStringLiteral("%1|15.03.2024").arg(cliente), QStringLiteral("%1|15.03.2024").arg(otro)}));

    // Posted before, posted now: once.
    ASSERT_TRUE(erpsim::Aplicar(ruta, venta).ok);
    EXPECT_EQ(Movimientos(venta), filasVenta);
    Cuadra(QStringLiteral("59.75"));
    // Undone before: posts afresh.
    ASSERT_TRUE(erpsim::Aplicar(ruta, deshecha).ok);
    Cuadra(QStringLiteral("40.00"), otro);
}

// The running balance and the last date follow every ledger change, also
// the deletions that cascade from the ERP's documents.
TEST_F(Monedero, TheRunningBalanceFollowsEveryLedgerChange)
{
    const auto fecha = [&] {
        return Texto(ruta, QStringLiteral("SELECT FECHA_ULT_MOVTO FROM KVR_MONEDERO_SALDOS WHERE CLIENTE_ID = %1").arg(cliente));
    };
    erpsim::Documento antigua = Docto('V', {Linea(artDiez, 1, 100)});
    antigua.fecha = QDate(2024, 1, 10);
    // A January sale: 100 at 10 per cent = 10.00.
    const int vieja = CrearYAplicar(antigua);
    // 200 at 10 and 100 at 5 per cent: 20 + 5, for a total of 35.00.
    const int nueva = CrearYAplicar(Docto('V', {Linea(artDiez, 1, 200), Linea(artGeneral, 1, 100)}));
    Cuadra(QStringLiteral("35.00"));
    EXPECT_EQ(fecha(), QStringLiteral("15.03.2024"));

    // Deleting a line takes its 5.00: 30.00.
    Ejecutar(ruta, QStringLiteral("DELETE FROM DOCTOS_PV_DET WHERE DOCTO_PV_DET_ID = %1").arg(Det(nueva, artGeneral)));
    Cuadra(QStringLiteral("30.00"));
    Ejecutar(ruta, QStringLiteral("DELETE FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(nueva));
    Cuadra(QStringLiteral("10.00"));
    // With the March document gone, the last date falls back to January's.
    EXPECT_EQ(fecha(), QStringLiteral("10.01.2024"));
    Ejecutar(ruta, QStringLiteral("DELETE FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(vieja));
    Cuadra(QStringLiteral("0.00"));
    // With no rows left, the date reads as empty.
    EXPECT_EQ(fecha(), QString());
}

} // namespace
} // namespace sx::test

// ---- Database health --------------------------------------------------------

namespace sx::test {
namespace {

TEST_F(Monedero, AValidationFindsNothingWrongAfterPostings)
{
    Acreditar(QStringLiteral("100"));
    CrearYAplicar(EjemploResuelto());
    // Validation is run only once no connection is left attached, as asserted here.
    ASSERT_EQ(Adjuntos(ruta), 0);
    const Salida s = Correr(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"),
                                                     QStringLiteral("-user"), QStringLiteral("SYSDBA"), ruta});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    // A clean validation is expected to print nothing at all, on either stream.
    EXPECT_EQ(s.out + s.err, QString());
}

TEST_F(Monedero, ABackupRestoresAndTheRestoredDatabasePostsCorrectly)
{
    Acreditar(QStringLiteral("100"));
    const int venta = CrearYAplicar(EjemploResuelto());
    const QStringList movimientos = Movimientos(venta);
    const QString saldo = Saldo();
    ASSERT_EQ(Adjuntos(ruta), 0);

    // The backup file goes into the fixture's folder.
    const QString respaldo = carpeta + QStringLiteral("/DEMO.FBK");
    Salida s = Correr(QStringLiteral("gbak"), {QStringLiteral("-b"), ruta, respaldo, QStringLiteral("-user"),
                                               QStringLiteral("SYSDBA")});
    ASSERT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    // The restored copy lives in a temporary folder that is removed when the test ends.
    QTemporaryDir otro;
    const QString restaurada = erpsim::RutaEmpresa(otro.path(), kEmpresa);
    // The restored copy goes with this test; TearDown checks the fixture's own database.
    const auto deVuelta = qScopeGuard([this, original = ruta]() { ruta = original; });
    s = Correr(QStringLiteral("gbak"), {QStringLiteral("-c"), respaldo, restaurada, QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA")});
    ASSERT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();

    ruta = restaurada;
    // From here on, the helpers and the version read work on the restored copy.
    ApuntarA(otro.path());
    EXPECT_EQ(VersionInstalada(), kVersionMonedero);
    EXPECT_EQ(Movimientos(venta), movimientos);
    EXPECT_EQ(Saldo(), saldo);

    // 100 + 6.00 + 3.75 - 50 = 59.75; a new sale earns and pays as before.
    ASSERT_EQ(saldo, QStringLiteral("59.75"));
    // 50 of 100 is paid with the wallet: 100 × 0.5 × 10% = 5.00, and 59.75 + 5 − 50 = 14.75.
    const int nueva = CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100)}, {{efectivo, 50}, {formaMonedero, 50}}));
    EXPECT_EQ(Movimientos(nueva),
              (QStringList{Fila(QString::number(Det(nueva, artDiez)), 'V', cliente, QString::number(formaMonedero),
                                "10.000000", "5.00", "0.00"),
                           Fila("<null>", 'V', cliente, QString::number(formaMonedero), "0.000000", "0.00", "50.00")}));
    EXPECT_EQ(Saldo(), QStringLiteral("14.75"));
    EXPECT_EQ(Atributo(), QStringLiteral("14.75"));
    // 14.76 is one cent over the 14.75 left, so the check still works in the restored database.
    const erpsim::Resultado mas =
        erpsim::CrearDocumento(ruta, Docto('V', {Linea(artDiez, 1, 100)}, {{efectivo, 85.24}, {formaMonedero, 14.76}}));
    RechazadoPorSaldo(mas);
    EXPECT_EQ(Adjuntos(ruta), 0);
}

} // namespace
} // namespace sx::test
