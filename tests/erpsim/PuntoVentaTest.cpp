// SPDX-License-Identifier: Apache-2.0
// The stand-in point of sale: documents with consistent totals, and posting and
// unposting through APLICA_DOCTO_PV / DESAPLICA_DOCTO_PV with their observable
// work, with the company integrated with inventory and receivables and without.
#include "LecturaPrueba.h"
#include "ErpFixture.h"
#include "erpsim/Erpsim.h"

#include <gtest/gtest.h>

namespace {

using namespace sx::erpsim;

// Tests the point-of-sale helpers against a fresh company database: documents with totals worked
// out from their lines, posting and unposting through APLICA_DOCTO_PV and DESAPLICA_DOCTO_PV, and
// adding or changing payments. The PuntoVenta fixture looks up the cash and credit payment
// methods, the walk-in customer, one regular customer and two articles, then builds a standard
// sale from them. AplicarPorTipo posts each document type with integration on or off, counts the
// inventory, receivables and link rows the posting adds, and checks that unposting removes them
// all. Other tests cover posting twice, rejected documents, links left without detail, payments
// refused by a trigger, and a company built without sample data.
std::string s(const QString &t) { return t.toStdString(); }

// Builds a return ('D') for a customer with the given lines and ties it to the source document
// origen; every other field keeps Documento's defaults.
Documento devolucion(int cliente, const QVector<LineaDocto> &lineas, int origen)
{
    Documento d;
    d.tipo = 'D';
    d.clienteId = cliente;
    d.lineas = lineas;
    d.origenId = origen;
    return d;
}

class PuntoVenta : public sx::test::ErpFixture {
protected:
    void SetUp() override
    {
        // If the base fixture failed fatally there is no database to query, so the lookups are
        // skipped. The ids are all looked up first and then each must be above 0.
        ErpFixture::SetUp();
        if (HasFatalFailure())
            return;
        r = erp().rutaEmpresa();
        efectivo = sx::test::IdDe(r, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
        credito = sx::test::IdDe(r, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Crédito"));
        eventual = sx::test::IdDe(r, QStringLiteral("CLIENTES"), QStringLiteral("Público en general"));
        // Picks the first active customer by id that is not the walk-in one; the walk-in customer
        // gets no receivables documents (see VentaAlClienteEventual).
        cliente = static_cast<int>(entero(QStringLiteral("SELECT FIRST 1 CLIENTE_ID FROM CLIENTES WHERE CLIENTE_ID <> %1 "
                                                         "AND ESTATUS = 'A' ORDER BY CLIENTE_ID")
                                              .arg(eventual)));
        martillo = articuloDe(QStringLiteral("HER-00001"));
        tornillo = articuloDe(QStringLiteral("TOR-00001"));
        ASSERT_GT(efectivo, 0);
        ASSERT_GT(credito, 0);
        ASSERT_GT(eventual, 0);
        ASSERT_GT(cliente, 0);
        ASSERT_GT(martillo, 0);
        ASSERT_GT(tornillo, 0);
    }

    qint64 entero(const QString &sql)
    {
        // Returns the first column of the first row as an integer, or -1 when the query failed or
        // found no row; a failed query also records a failure that names the SQL.
        const Consulta q = Consultar(r, sql);
        EXPECT_TRUE(q.ok) << s(sql) << "\n" << s(q.error);
        return q.ok && !q.rs.eof() ? q.rs.campo(0).aEntero() : -1;
    }
    // Reads through the test reader, which fails the test on a query error and gives empty text
    // when there is no row.
    QString texto(const QString &sql) { return sx::test::Leer(r, sql).aTexto(); }
    int articuloDe(const QString &clave)
    {
        return static_cast<int>(
            entero(QStringLiteral("SELECT ARTICULO_ID FROM CLAVES_ARTICULOS WHERE CLAVE_ARTICULO = '%1'").arg(clave)));
    }
    QString aplicado(int id) { return texto(QStringLiteral("SELECT APLICADO FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(id)); }
    QString estatus(int id) { return texto(QStringLiteral("SELECT ESTATUS FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(id)); }
    // Counts every row of a table; callers compare the counts before and after an operation.
    qint64 contar(const char *tabla) { return entero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))); }
    qint64 ligas(int id)
    {
        // Counts the links from this point-of-sale document to documents in other modules.
        return entero(QStringLiteral("SELECT COUNT(*) FROM DOCTOS_ENTRE_SIS WHERE CLAVE_SIS_FTE = 'PV' AND DOCTO_FTE_ID = %1")
                          .arg(id));
    }

    // 2 hammers at 50.00 with 2 % off and one box of screws at 100.00: 198.00,
    // of which 48.00 on credit.
    Documento venta(int clienteId)
    {
        Documento d;
        d.clienteId = clienteId;
        d.lineas = {LineaDocto{martillo, 2, 50, 2}, LineaDocto{tornillo, 1, 100}};
        d.cobros = {CobroDocto{efectivo, 150}, CobroDocto{credito, 48}};
        return d;
    }
    int crear(const Documento &d)
    {
        // Creates the document and returns its id; a failure is recorded with the helper's
        // message.
        const Resultado res = CrearDocumento(r, d);
        EXPECT_TRUE(res) << s(res.error);
        return res.id;
    }
    int ventaAplicada()
    {
        // Creates the standard sale for the regular customer, posts it and returns its id.
        const int id = crear(venta(cliente));
        const Resultado a = Aplicar(r, id);
        EXPECT_TRUE(a) << s(a.error);
        return id;
    }

    QString r;
    int efectivo = 0, credito = 0, eventual = 0, cliente = 0, martillo = 0, tornillo = 0;
};

TEST_F(PuntoVenta, DocumentoConTotalesDeSusRenglones)
{
    const int id = crear(venta(cliente));
    ASSERT_GT(id, 0);
    Consulta q = Consultar(r, QStringLiteral("SELECT TIPO_DOCTO, CLIENTE_ID, IMPORTE_NETO, TOTAL_IMPUESTOS, APLICADO, FECHA "
                                             "FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1")
                                  .arg(id));
    ASSERT_TRUE(q.ok && !q.rs.eof()) << s(q.error);
    // The document is stored as type V with the given customer, today's date and APLICADO set to N
    // until it is posted.
    EXPECT_EQ(s(q.rs.campo(0).aTexto()), "V");
    EXPECT_EQ(q.rs.campo(1).aEntero(), cliente);
    // 98.00 + 100.00 with 16 % tax included: 170.69 without tax, 27.31 of tax.
    EXPECT_EQ(s(q.rs.campo(2).aTexto()), "170.69");
    EXPECT_EQ(s(q.rs.campo(3).aTexto()), "27.31");
    EXPECT_EQ(s(q.rs.campo(4).aTexto()), "N");
    // FECHA comes back as day.month.year text, so today's date is formatted the same way.
    EXPECT_EQ(q.rs.campo(5).aTexto(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

    q = Consultar(r, QStringLiteral("SELECT CLAVE_ARTICULO, UNIDADES, PRECIO_UNITARIO_IMPTO, PCTJE_DSCTO, "
                                    "PRECIO_UNITARIO_IMPTO * UNIDADES FROM DOCTOS_PV_DET WHERE DOCTO_PV_ID = %1 ORDER BY POSICION")
                         .arg(id));
    // PRECIO_UNITARIO_IMPTO times UNIDADES leaves out the discount, so the hammers give 2 × 50 =
    // 100 rather than 98.
    ASSERT_EQ(q.rs.recordCount(), 2);
    EXPECT_EQ(s(q.rs.campo(0).aTexto()), "HER-00001");
    EXPECT_EQ(q.rs.campo(1).aDoble(), 2.0);
    EXPECT_EQ(q.rs.campo(2).aDoble(), 50.0);
    EXPECT_EQ(q.rs.campo(3).aDoble(), 2.0);
    EXPECT_EQ(q.rs.campo(4).aDoble(), 100.0);
    // The payments add up to 150 + 48 = 198, the total including tax.
    EXPECT_EQ(entero(QStringLiteral("SELECT SUM(IMPORTE) FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = %1").arg(id)), 198);

    // Totals given by the caller are kept as given.
    Documento d = venta(cliente);
    // A net of 200 and tax of 0 are stored as given, instead of the 170.69 and 27.31 the lines
    // would give.
    d.importeNeto = 200;
    d.totalImpuestos = 0;
    const int dado = crear(d);
    EXPECT_EQ(s(texto(QStringLiteral("SELECT IMPORTE_NETO + TOTAL_IMPUESTOS FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(dado))),
              "200");
}

TEST_F(PuntoVenta, SinClienteEsElClienteEventual)
{
    // A customer id of 0 means no customer, and the document is stored with the walk-in customer.
    const int id = crear(venta(0));
    EXPECT_EQ(entero(QStringLiteral("SELECT CLIENTE_ID FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(id)), eventual);
}

// One posting case: the document type, whether integration is on, whether the sale goes to the
// walk-in customer, and the APLICADO expected after posting. It also gives how many inventory
// documents, receivables documents and cross-module links the posting must add.
struct CasoAplicar {
    const char *nombre;
    char tipo;
    bool integrado;
    bool alEventual;
    const char *aplicadoTras;  // APLICADO after posting
    int inventario, cuentas, ligas;
    const char *naturalezaIn;  // of the inventory document, "" when none
    const char *estatusOrigen; // of the source document after posting, "" when there is none
};

class AplicarPorTipo : public PuntoVenta, public ::testing::WithParamInterface<CasoAplicar> {};

TEST_P(AplicarPorTipo, YDesaplicarDejanTodoComoEstaba)
{
    const CasoAplicar &c = GetParam();
    // Both integration flags are set the same way, and the same call turns them off while the
    // source sale is made.
    ASSERT_TRUE(FijarIntegracion(r, c.integrado, c.integrado));

    Documento d = venta(c.alEventual ? eventual : cliente);
    d.tipo = c.tipo;
    int origen = 0;
    // A case with a source status needs a posted sale to point at. That sale is made and posted
    // with integration off; the case document then links to it and is paid 198 in cash only.
    if (*c.estatusOrigen) {
        ASSERT_TRUE(FijarIntegracion(r, false, false));
        origen = ventaAplicada();
        ASSERT_TRUE(FijarIntegracion(r, c.integrado, c.integrado));
        d.origenId = origen;
        d.cobros = {CobroDocto{efectivo, 198}};
    }
    // A payment document ('P') has no lines, only a cash payment of 500.
    if (c.tipo == 'P') {
        d.lineas.clear();
        d.cobros = {CobroDocto{efectivo, 500}};
    }
    // The counts are taken after the source sale exists, so only what this document's posting adds
    // is compared.
    const qint64 inAntes = contar("DOCTOS_IN"), ccAntes = contar("DOCTOS_CC"), detInAntes = contar("DOCTOS_IN_DET");
    const int id = crear(d);
    ASSERT_GT(id, 0);

    const Resultado a = sx::erpsim::Aplicar(r, id);
    ASSERT_TRUE(a) << s(a.error);
    EXPECT_EQ(s(aplicado(id)), c.aplicadoTras);
    EXPECT_EQ(contar("DOCTOS_IN") - inAntes, c.inventario);
    EXPECT_EQ(contar("DOCTOS_CC") - ccAntes, c.cuentas);
    EXPECT_EQ(ligas(id), c.ligas);
    // When posting makes an inventory document, its nature must match the case (S for a sale, E
    // for a return) and it must hold one detail row for each document line.
    if (*c.naturalezaIn) {
        const QString in = QStringLiteral("(SELECT DOCTO_DEST_ID FROM DOCTOS_ENTRE_SIS WHERE CLAVE_SIS_FTE = 'PV' AND "
                                          "DOCTO_FTE_ID = %1 AND CLAVE_SIS_DEST = 'IN')")
                               .arg(id);
        EXPECT_EQ(s(texto(QStringLiteral("SELECT NATURALEZA_CONCEPTO FROM DOCTOS_IN WHERE DOCTO_IN_ID = %1").arg(in))),
                  c.naturalezaIn);
        EXPECT_EQ(contar("DOCTOS_IN_DET") - detInAntes, d.lineas.size());
    }
    if (origen) {
        EXPECT_EQ(s(estatus(origen)), c.estatusOrigen);
    }

    // Unposting must set APLICADO back to N, return every count to its value before posting,
    // remove all links and reset the source's status to N.
    const Resultado u = Desaplicar(r, id);
    ASSERT_TRUE(u) << s(u.error);
    EXPECT_EQ(s(aplicado(id)), "N");
    EXPECT_EQ(contar("DOCTOS_IN"), inAntes);
    EXPECT_EQ(contar("DOCTOS_IN_DET"), detInAntes);
    EXPECT_EQ(contar("DOCTOS_CC"), ccAntes);
    EXPECT_EQ(ligas(id), 0);
    if (origen) {
        EXPECT_EQ(s(estatus(origen)), "N");
    }
}

// An integrated sale makes 1 inventory and 2 receivables documents, so 3 links; to the walk-in
// customer it makes only the inventory one. A return makes 1 + 1 and marks its source D, and a
// payment makes one receivables document. Orders, held sales and invoices are marked S with no
// other work, the invoice marking its source F, and type R stays N.
INSTANTIATE_TEST_SUITE_P(
    Documentos, AplicarPorTipo,
    ::testing::Values(
        CasoAplicar{"VentaIntegrada", 'V', true, false, "S", 1, 2, 3, "S", ""},
        CasoAplicar{"VentaAlClienteEventual", 'V', true, true, "S", 1, 0, 1, "S", ""},
        CasoAplicar{"VentaSinIntegrar", 'V', false, false, "S", 0, 0, 0, "", ""},
        CasoAplicar{"DevolucionIntegrada", 'D', true, false, "S", 1, 1, 2, "E", "D"},
        CasoAplicar{"DevolucionSinIntegrar", 'D', false, false, "S", 0, 0, 0, "", "D"},
        CasoAplicar{"Pedido", 'O', true, false, "S", 0, 0, 0, "", ""},
        CasoAplicar{"VentaRetenida", 'v', true, false, "S", 0, 0, 0, "", ""},
        CasoAplicar{"Factura", 'F', true, false, "S", 0, 0, 0, "", "F"},
        CasoAplicar{"CobroIntegrado", 'P', true, false, "S", 0, 1, 1, "", ""},
        CasoAplicar{"CobroSinIntegrar", 'P', false, false, "S", 0, 0, 0, "", ""},
        CasoAplicar{"OtroMovimiento", 'R', true, false, "N", 0, 0, 0, "", ""}),
    [](const ::testing::TestParamInfo<CasoAplicar> &i) { return std::string(i.param.nombre); });

TEST_F(PuntoVenta, VentaIntegradaCargaElTotalYAbonaLoCobradoDeContado)
{
    const int id = ventaAplicada();
    // Selects the receivables documents linked to the sale, with the charge C before the credit R
    // because of the ordering on NATURALEZA_CONCEPTO.
    Consulta q = Consultar(r, QStringLiteral("SELECT C.NATURALEZA_CONCEPTO, C.IMPORTE, C.CLIENTE_ID, C.DOCTO_CC_ACR_ID, "
                                             "C.DOCTO_CC_ID, E.TIPO_DOCTO FROM DOCTOS_ENTRE_SIS E JOIN DOCTOS_CC C ON "
                                             "C.DOCTO_CC_ID = E.DOCTO_DEST_ID WHERE E.CLAVE_SIS_FTE = 'PV' AND "
                                             "E.CLAVE_SIS_DEST = 'CC' AND E.DOCTO_FTE_ID = %1 ORDER BY C.NATURALEZA_CONCEPTO")
                                  .arg(id));
    ASSERT_TRUE(q.ok) << s(q.error);
    // There are two rows: a charge for the full 198 and a credit for the 150 paid in cash.
    ASSERT_EQ(q.rs.recordCount(), 2);
    EXPECT_EQ(s(q.rs.campo(0).aTexto()), "C");
    EXPECT_EQ(s(q.rs.campo(1).aTexto()), "198");
    EXPECT_EQ(q.rs.campo(2).aEntero(), cliente);
    EXPECT_EQ(s(q.rs.campo(5).aTexto()), "C");
    const qint64 cargo = q.rs.campo(4).aEntero();
    q.rs.moveNext();
    EXPECT_EQ(s(q.rs.campo(0).aTexto()), "R");
    EXPECT_EQ(s(q.rs.campo(1).aTexto()), "150");   // the 48.00 on credit stays owed
    // The credit is applied against the charge through DOCTO_CC_ACR_ID.
    EXPECT_EQ(q.rs.campo(3).aEntero(), cargo);
    EXPECT_EQ(s(q.rs.campo(5).aTexto()), "R");

    // The inventory document holds 2 hammers + 1 box of screws = 3 units.
    EXPECT_EQ(entero(QStringLiteral("SELECT SUM(D.UNIDADES) FROM DOCTOS_IN_DET D JOIN DOCTOS_ENTRE_SIS E ON "
                                    "E.DOCTO_DEST_ID = D.DOCTO_IN_ID WHERE E.CLAVE_SIS_DEST = 'IN' AND E.DOCTO_FTE_ID = %1")
                          .arg(id)),
              3);
    EXPECT_EQ(s(texto(QStringLiteral("SELECT METODO_COSTEO FROM DOCTOS_IN I JOIN DOCTOS_ENTRE_SIS E ON "
                                     "E.DOCTO_DEST_ID = I.DOCTO_IN_ID WHERE E.CLAVE_SIS_DEST = 'IN' AND E.DOCTO_FTE_ID = %1")
                          .arg(id))),
              "P");
}

TEST_F(PuntoVenta, AplicarDeNuevoTrasDesaplicarNoDuplica)
{
    const int id = ventaAplicada();
    // These counts are taken after the first posting; posting again after an unpost must give the
    // same totals and 3 links.
    const qint64 in = contar("DOCTOS_IN"), cc = contar("DOCTOS_CC");
    ASSERT_TRUE(Desaplicar(r, id));
    ASSERT_TRUE(sx::erpsim::Aplicar(r, id));
    EXPECT_EQ(contar("DOCTOS_IN"), in);
    EXPECT_EQ(contar("DOCTOS_CC"), cc);
    EXPECT_EQ(ligas(id), 3);
    // The procedure itself run twice also leaves one set.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(id)));
    EXPECT_EQ(contar("DOCTOS_IN"), in);
    EXPECT_EQ(contar("DOCTOS_CC"), cc);
}

TEST_F(PuntoVenta, RechazosDelPuntoDeVenta)
{
    // One posted and one pending document show that the failed calls touch neither of them.
    const int aplicadoId = ventaAplicada();
    const int pendiente = crear(venta(cliente));
    const struct {
        const char *nombre;
        Resultado res;
        QString mensaje;
    } casos[] = {
        {"aplicar inexistente", sx::erpsim::Aplicar(r, 999999), QStringLiteral("El documento 999999 no existe.")},
        {"desaplicar inexistente", Desaplicar(r, 999999), QStringLiteral("El documento 999999 no existe.")},
    };
    // Posting or unposting an id that does not exist both fail with the same message.
    for (const auto &c : casos) {
        EXPECT_FALSE(c.res) << c.nombre;
        EXPECT_EQ(s(c.res.error), s(c.mensaje)) << c.nombre;
    }
    EXPECT_EQ(s(aplicado(aplicadoId)), "S");
    EXPECT_EQ(s(aplicado(pendiente)), "N");
}

// Posted or not, an existing document reaches the ERP's procedures: what a
// second posting or an unposting of a pending document does is theirs to
// decide, and a kinder stand-in would hide it from every test.
TEST_F(PuntoVenta, AplicarYDesaplicarLleganSiempreAlProcedimiento)
{
    const int aplicadoId = ventaAplicada();
    const int pendiente = crear(venta(cliente));
    // Both procedures are replaced by ones that only log their calls in LLAMADAS, so the test sees
    // whether Aplicar and Desaplicar called them, whatever the real procedures would do.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("CREATE TABLE LLAMADAS (PROC CHAR(1), DOCTO INTEGER)")));
    // left(1) turns APLICA and DESAPLICA into the codes A and D stored in PROC.
    for (const char *proc : {"APLICA", "DESAPLICA"})
        ASSERT_TRUE(Ejecutar(r, QStringLiteral("CREATE OR ALTER PROCEDURE %1_DOCTO_PV (V_DOCTO_PV_ID INTEGER) AS BEGIN "
                                               "INSERT INTO LLAMADAS VALUES ('%2', :V_DOCTO_PV_ID); END")
                                    .arg(QLatin1String(proc), QLatin1String(proc).left(1))));
    const auto llamadas = [&](char proc, int docto) {
        return entero(QStringLiteral("SELECT COUNT(*) FROM LLAMADAS WHERE PROC = '%1' AND DOCTO = %2").arg(proc).arg(docto));
    };

    // Posting an already posted sale and unposting a pending one both succeed, and each reaches
    // its procedure once, for two calls in all.
    const Resultado otraVez = sx::erpsim::Aplicar(r, aplicadoId);
    EXPECT_TRUE(otraVez) << s(otraVez.error);
    EXPECT_EQ(llamadas('A', aplicadoId), 1);
    const Resultado sinAplicar = Desaplicar(r, pendiente);
    EXPECT_TRUE(sinAplicar) << s(sinAplicar.error);
    EXPECT_EQ(llamadas('D', pendiente), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM LLAMADAS")), 2);
}

TEST_F(PuntoVenta, DocumentosInvalidosNoDejanNada)
{
    // Taken before the source sale is made, so the final check expects exactly that one new
    // document.
    const qint64 antes = contar("DOCTOS_PV");
    const int origen = ventaAplicada();
    Documento tipoMalo = venta(cliente);
    tipoMalo.tipo = 'X';
    // A return whose second line is an article, BEB-00001, that the source sale never had.
    const Documento articuloAjeno =
        devolucion(cliente, {LineaDocto{martillo, 1, 50}, LineaDocto{articuloDe(QStringLiteral("BEB-00001")), 1, 10}}, origen);
    Documento descuentoMalo = venta(cliente);
    // A discount above 100 percent.
    descuentoMalo.lineas[0].pctjeDescuento = 120;
    // A customer id with no row in CLIENTES.
    Documento clienteInexistente = venta(987654);

    // Each document must be rejected with a message. Afterwards only the source sale has been
    // added, and the rejected return has left no link rows.
    for (const Documento &d : {tipoMalo, articuloAjeno, descuentoMalo, clienteInexistente}) {
        const Resultado res = CrearDocumento(r, d);
        EXPECT_FALSE(res) << d.tipo;
        EXPECT_FALSE(res.error.isEmpty());
    }
    EXPECT_EQ(contar("DOCTOS_PV"), antes + 1);
    EXPECT_EQ(contar("DOCTOS_PV_LIGAS"), 0);
}

// Step 5 of the posting: links of the document left without detail go.
TEST_F(PuntoVenta, AplicarQuitaLigasSinDetalle)
{
    // Integration stays off for the whole test, so posting makes no inventory or receivables
    // documents.
    ASSERT_TRUE(FijarIntegracion(r, false, false));
    const int origen = ventaAplicada();
    // Two returns against the same sale, each adding one row to DOCTOS_PV_LIGAS.
    const int sinRenglones = crear(devolucion(cliente, {LineaDocto{martillo, 1, 50}}, origen));
    const int completa = crear(devolucion(cliente, {LineaDocto{tornillo, 1, 100}}, origen));
    ASSERT_EQ(contar("DOCTOS_PV_LIGAS"), 2);
    // Emptying one return's detail leaves it with a link but no detail rows.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("DELETE FROM DOCTOS_PV_DET WHERE DOCTO_PV_ID = %1").arg(sinRenglones)));

    ASSERT_TRUE(sx::erpsim::Aplicar(r, sinRenglones));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DOCTOS_PV_LIGAS WHERE DOCTO_PV_DEST_ID = %1").arg(sinRenglones)), 0);
    EXPECT_EQ(s(estatus(origen)), "N");   // nothing links it to the return any more

    // The return that still has detail keeps its link, and posting it marks the source D.
    ASSERT_TRUE(sx::erpsim::Aplicar(r, completa));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DOCTOS_PV_LIGAS WHERE DOCTO_PV_DEST_ID = %1").arg(completa)), 1);
    EXPECT_EQ(s(estatus(origen)), "D");
}

TEST_F(PuntoVenta, CobrosAgregadosYCambiados)
{
    const int id = crear(venta(cliente));
    // AgregarCobro returns the id of the new payment row, and an amount of 20.5 reads back as
    // "20.5".
    const Resultado nuevo = AgregarCobro(r, id, efectivo, 20.5);
    ASSERT_TRUE(nuevo) << s(nuevo.error);
    EXPECT_EQ(s(texto(QStringLiteral("SELECT IMPORTE FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_COBRO_ID = %1").arg(nuevo.id))), "20.5");
    // CambiarCobro changes both the payment method and the amount.
    ASSERT_TRUE(CambiarCobro(r, nuevo.id, credito, 30));
    EXPECT_EQ(entero(QStringLiteral("SELECT FORMA_COBRO_ID FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_COBRO_ID = %1").arg(nuevo.id)),
              credito);
    const Resultado falta = CambiarCobro(r, 999999, credito, 30);
    EXPECT_FALSE(falta);
    EXPECT_EQ(s(falta.error), "El cobro 999999 no existe.");

    // A trigger that refuses a payment (as the wallet's balance check does)
    // reaches the caller with its message, and nothing is stored.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("CREATE EXCEPTION EX_PRUEBA 'Pago rechazado por la prueba.'")));
    // The trigger rejects any amount above 1000, on insert or on update.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("CREATE TRIGGER PRUEBA_COBROS FOR DOCTOS_PV_COBROS ACTIVE AFTER INSERT OR UPDATE "
                                           "POSITION 0 AS BEGIN IF (NEW.IMPORTE > 1000) THEN EXCEPTION EX_PRUEBA; END")));
    const qint64 cobros = contar("DOCTOS_PV_COBROS");
    // 1000.01 is just over the limit; the trigger's exception text reaches the error, and no row
    // is added.
    const Resultado grande = AgregarCobro(r, id, efectivo, 1000.01);
    EXPECT_FALSE(grande);
    EXPECT_TRUE(grande.error.contains(QStringLiteral("Pago rechazado por la prueba."))) << s(grande.error);
    EXPECT_EQ(contar("DOCTOS_PV_COBROS"), cobros);
    // The refused update leaves the amount at the 30 set earlier.
    EXPECT_FALSE(CambiarCobro(r, nuevo.id, efectivo, 5000));
    EXPECT_EQ(s(texto(QStringLiteral("SELECT IMPORTE FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_COBRO_ID = %1").arg(nuevo.id))), "30");
    Documento d = venta(cliente);
    // A document whose only payment breaks the limit is refused as a whole and leaves no DOCTOS_PV
    // row behind.
    d.cobros = {CobroDocto{efectivo, 2000}};
    const qint64 doctos = contar("DOCTOS_PV");
    EXPECT_FALSE(CrearDocumento(r, d));
    EXPECT_EQ(contar("DOCTOS_PV"), doctos);
}

TEST(PuntoVentaSinEjemplo, VentaConCatalogosPropios)
{
    // A company with no sample data, so the catalogs a sale needs are inserted by hand before
    // anything else can be created.
    sx::test::DatosErp datos(sx::test::DatosErp::Datos::SinEjemplo);
    ASSERT_TRUE(datos.valido()) << s(datos.error());
    const QString r = datos.rutaEmpresa();
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("INSERT INTO MONEDAS (MONEDA_ID, NOMBRE, SIMBOLO, ES_PREDET) VALUES (-1, 'Peso', '$', 'S')")));
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, TIPO) VALUES (-1, 'Efectivo', 'E')")));
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("INSERT INTO TIPOS_CLIENTES (TIPO_CLIENTE_ID, NOMBRE) VALUES (-1, 'General')")));
    // The apostrophe in the name checks that the text reaches the database intact and can be found
    // again by name.
    const Resultado cliente = CrearCliente(r, QStringLiteral("Ferretería O'Brien"),
                                           sx::test::IdDe(r, QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("General")));
    const Resultado articulo = CrearArticulo(r, QStringLiteral("Pala cuadrada"), 0, {QStringLiteral("PALA-1")});
    ASSERT_TRUE(cliente) << s(cliente.error);
    ASSERT_TRUE(articulo) << s(articulo.error);
    EXPECT_EQ(sx::test::IdDe(r, QStringLiteral("CLIENTES"), QStringLiteral("Ferretería O'Brien")), cliente.id);
    // Creating a customer also creates exactly one LIBRES_CLIENTES row for it.
    EXPECT_EQ(sx::test::Leer(r, QStringLiteral("SELECT COUNT(*) FROM LIBRES_CLIENTES WHERE CLIENTE_ID = %1").arg(cliente.id)).aEntero(), 1);

    // No walk-in customer in the registry: a document without customer has none.
    Documento d;
    d.lineas = {LineaDocto{articulo.id, 1, 250, 0, 16}};
    d.cobros = {CobroDocto{sx::test::IdDe(r, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo")), 250}};
    const Resultado sinCliente = CrearDocumento(r, d);
    ASSERT_TRUE(sinCliente) << s(sinCliente.error);
    EXPECT_TRUE(sx::test::Leer(r, QStringLiteral("SELECT CLIENTE_ID FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(sinCliente.id)).esNulo());
    // Posting this document makes the inventory document but no receivables documents, since there
    // is no customer to charge.
    ASSERT_TRUE(Aplicar(r, sinCliente.id));
    EXPECT_EQ(sx::test::Leer(r, QStringLiteral("SELECT COUNT(*) FROM DOCTOS_CC")).aEntero(), 0);
    EXPECT_EQ(sx::test::Leer(r, QStringLiteral("SELECT COUNT(*) FROM DOCTOS_IN")).aEntero(), 1);

    d.clienteId = cliente.id;
    const Resultado conCliente = CrearDocumento(r, d);
    ASSERT_TRUE(conCliente && Aplicar(r, conCliente.id));
    // With a customer, the posting adds two receivables documents for a sale paid in full in cash,
    // as with the integrated sale.
    EXPECT_EQ(sx::test::Leer(r, QStringLiteral("SELECT COUNT(*) FROM DOCTOS_CC")).aEntero(), 2);
}

} // namespace
