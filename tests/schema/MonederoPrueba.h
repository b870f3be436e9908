// SPDX-License-Identifier: Apache-2.0
#pragma once
// The installed company with the wallet configured, and the readers the
// engine tests check the ledger and every balance figure with.
#include "EmpresaPrueba.h"

#include <QDate>

namespace sx::test {

// RechazadoPorSaldo looks for this text as a substring of the error, so the raised message must
// contain it character for character or every refusal check in the engine tests fails.
inline const QString kMensajeSaldo = QStringLiteral(
    "El saldo del cliente es insuficiente para cubrir el pago. Por favor verifíquelo antes de continuar.");

// An installed company with the wallet configured: a payment method marked,
// one customer type marked, an active policy at 5 per cent and an article at 10.
class Monedero : public EmpresaPrueba {
protected:
    // Setup runs in three stages, each needing the one before: the company is made, then the
    // wallet is installed, then it is configured. The ids it leaves in the fields below are what
    // every test helper falls back to when given 0.
    void SetUp() override
    {
        EmpresaPrueba::SetUp();
        // An ASSERT that fails inside the base SetUp only returns from that call, so this check
        // stops setup from going on with a company that was never made.
        if (HasFatalFailure())
            return;
        // This is virtual so that upgrade fixtures can stop the install at an earlier version and
        // run the remaining steps inside the test. The same fatal-failure check follows it.
        InstalarMonedero();
        if (HasFatalFailure())
            return;

        // The -1 key is not used again: the method's id is read back by its name on the next line.
        Ejecutar(ruta, QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE) VALUES (-1, 'Monedero electrónico')"));
        formaMonedero = sx::test::IdDe(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Monedero electrónico"));
        // This marks the new method as the wallet's. Payments made with it are the only ones
        // checked against the balance and debited from the ledger.
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (%1, 'S')")
                           .arg(formaMonedero));
        // Cash is expected to exist already in the company, and the assertion below requires the
        // lookup to find it.
        efectivo = sx::test::IdDe(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));

        const int tipoMarcado = sx::test::IdDe(ruta, QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Clientes frecuentes"));
        const int tipoSinMarca = sx::test::IdDe(ruta, QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mayoreo"));
        // Any lookup that gives zero or less stops the setup here, before configuration is built
        // on a missing row.
        ASSERT_GT(formaMonedero, 0);
        ASSERT_GT(efectivo, 0);
        ASSERT_GT(tipoMarcado, 0);
        ASSERT_GT(tipoSinMarca, 0);
        // Only tipoMarcado is flagged. The customer of tipoSinMarca is the one that the engine
        // tests expect to earn nothing.
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')")
                           .arg(tipoMarcado));
        // Both customers are made through the simulated ERP. Crear reports a failed creation
        // without stopping the setup.
        cliente = Crear(erpsim::CrearCliente(ruta, QStringLiteral("Ana López"), tipoMarcado));
        clienteSinMarca = Crear(erpsim::CrearCliente(ruta, QStringLiteral("Beto Ruiz"), tipoSinMarca));

        Ejecutar(ruta, QStringLiteral("INSERT INTO GRUPOS_LINEAS (GRUPO_LINEA_ID, NOMBRE) VALUES (-1, 'Grupo monedero')"));
        grupo = sx::test::IdDe(ruta, QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Grupo monedero"));
        linea = NuevaLinea(QStringLiteral("Línea monedero"), grupo);

        // This is the only policy at this point: active, at 5 per cent. Articles with no row at
        // article, line or group level fall back to this percentage.
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, "
                                      "ACTIVO) VALUES (-1, 'Política general', 5, 'S')"));
        // No filter is needed while only one policy exists. Tests that add another one look it up
        // by name.
        politica = Texto(ruta, QStringLiteral("SELECT POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO")).toInt();

        // artDiez earns 10 per cent through an article row. artGeneral has no row at any level,
        // and neither its line nor the group has one, so it earns the policy's 5.
        artDiez = NuevoArticulo(QStringLiteral("Artículo al diez"), linea);
        PctArticulo(artDiez, QStringLiteral("10"));
        artGeneral = NuevoArticulo(QStringLiteral("Artículo general"), linea);
    }

    void TearDown() override
    {
        // This check runs before the base teardown. A connection that a test left attached to the
        // database counts here as a failure.
        EXPECT_EQ(Adjuntos(ruta), 0);
        EmpresaPrueba::TearDown();
    }

    // By default the whole install runs. Subclasses override this to stop at an older version.
    virtual void InstalarMonedero() { Instalar(); }

    // The payment trigger refused: EX_SALDEXA's message reached the point of sale.
    static void RechazadoPorSaldo(const erpsim::Resultado &r)
    {
        EXPECT_FALSE(r.ok);
        // The error text is also printed, so a refusal for some other reason shows what it was.
        EXPECT_TRUE(r.error.contains(kMensajeSaldo)) << r.error.toStdString();
    }

    // A document whose total is given outright: all of it net, no tax.
    static erpsim::Documento ConTotal(erpsim::Documento d, double total)
    {
        // With tax at zero, the net amount is the whole document total. That total is what the
        // engine measures the wallet share against: in EjemploResuelto, 50 of 200.
        d.importeNeto = total;
        d.totalImpuestos = 0;
        return d;
    }

    static int Crear(const erpsim::Resultado &r)
    {
        // This check does not stop the test. On failure the test goes on with whatever id the
        // result holds.
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.id;
    }

    int NuevaLinea(const QString &nombre, int grupoId)
    {
        // grupoId 0 is written as NULL, so the line belongs to no group and its articles skip the
        // group level.
        Ejecutar(ruta, QStringLiteral("INSERT INTO LINEAS_ARTICULOS (LINEA_ARTICULO_ID, NOMBRE, GRUPO_LINEA_ID) "
                                      "VALUES (-1, '%1', %2)")
                           .arg(nombre, grupoId ? QString::number(grupoId) : QStringLiteral("NULL")));
        return sx::test::IdDe(ruta, QStringLiteral("LINEAS_ARTICULOS"), nombre);
    }
    int NuevoArticulo(const QString &nombre, int lineaId)
    {
        // The article is made through the simulated ERP with the line it is given.
        const int id = Crear(erpsim::CrearArticulo(ruta, nombre, lineaId, {}));
        // When lineaId is 0, the line is cleared afterwards with an explicit NULL, whatever the
        // creation call stored. This lets an article without a line reach the policy's own
        // percentage.
        if (!lineaId)
            Ejecutar(ruta, QStringLiteral("UPDATE ARTICULOS SET LINEA_ARTICULO_ID = NULL WHERE ARTICULO_ID = %1").arg(id));
        return id;
    }
    void PctArticulo(int articulo, const QString &pct, int pol = 0)
    {
        // pol 0 means the fixture's policy. pct goes into the SQL text as given, so it must be a
        // valid number literal such as "2.125".
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS (MONEDERO_ART_ID, POLITICA_MONEDERO_ID, ARTICULO_ID, "
                                      "PCTJE_MONEDERO) VALUES (-1, %1, %2, %3)")
                           .arg(pol ? pol : politica).arg(articulo).arg(pct));
    }
    void PctLinea(int lineaId, const QString &pct)
    {
        // This adds a line-level row for the fixture's policy. It applies to articles of that line
        // that have no article-level row.
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS_LINEAS (MONEDERO_ART_LINEA_ID, POLITICA_MONEDERO_ID, "
                                      "LINEA_ARTICULO_ID, PCTJE_MONEDERO) VALUES (-1, %1, %2, %3)")
                           .arg(politica).arg(lineaId).arg(pct));
    }
    void PctGrupo(int grupoId, const QString &pct)
    {
        // This adds a group-level row for the fixture's policy. It is reached only when neither
        // the article nor its line has a row.
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS_GRUPOS (MONEDERO_ART_GRUPO_ID, POLITICA_MONEDERO_ID, "
                                      "GRUPO_LINEA_ID, PCTJE_MONEDERO) VALUES (-1, %1, %2, %3)")
                           .arg(politica).arg(grupoId).arg(pct));
    }

    static erpsim::LineaDocto Linea(int articulo, double unidades, double precio, double descuento = 0)
    {
        // The price includes tax. The discount is a percentage, and the engine tests show it taken
        // off the earning percentage point for point: 10 with 2 off earns 8.
        erpsim::LineaDocto l;
        l.articuloId = articulo;
        l.unidades = unidades;
        l.precioConImpuesto = precio;
        l.pctjeDescuento = descuento;
        return l;
    }

    erpsim::Documento Docto(char tipo, QVector<erpsim::LineaDocto> lineas, QVector<erpsim::CobroDocto> cobros = {},
                            int clienteId = 0)
    {
        erpsim::Documento d;
        // The customer defaults to the marked one, and the date is fixed at 15 March 2024.
        // Expected ledger dates and month rows in the tests depend on that date.
        d.tipo = tipo;
        d.clienteId = clienteId ? clienteId : cliente;
        d.fecha = QDate(2024, 3, 15);
        d.lineas = std::move(lineas);
        d.cobros = std::move(cobros);
        return d;
    }

    // Total 200.00, 50.00 of it paid with the wallet; the line of 2 x 50.00 with
    // 2 per cent off an article at 10, and one more line at the general 5.
    erpsim::Documento EjemploResuelto()
    {
        // 150 of the 200 is not paid with the wallet, so the lines earn on three quarters of their
        // amounts: 100 × 0.75 × 8% = 6.00 and 100 × 0.75 × 5% = 3.75.
        return ConTotal(Docto('V', {Linea(artDiez, 2, 50, 2), Linea(artGeneral, 1, 100)},
                              {{efectivo, 150}, {formaMonedero, 50}}),
                        200);
    }

    int CrearYAplicar(const erpsim::Documento &d)
    {
        // Creation is checked by Crear and posting by the expectation below. Neither stops the
        // test, and the id comes back even when posting failed.
        const int id = Crear(erpsim::CrearDocumento(ruta, d));
        const erpsim::Resultado r = erpsim::Aplicar(ruta, id);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return id;
    }

    // A second customer of a marked type with a sale of 1 December 2023 and a
    // later sale posted and then undone.
    struct OtroCliente {
        // These ids stay 0 until CrearOtroCliente fills them.
        int id = 0;
        int deshecha = 0;
    };
    void CrearOtroCliente(OtroCliente *o)
    {
        // The type is read without a filter, which works because the fixture marks only one
        // customer type.
        o->id = Crear(erpsim::CrearCliente(
            ruta, QStringLiteral("Otro"),
            Texto(ruta, QStringLiteral("SELECT TIPO_CLIENTE_ID FROM KVR_TIPOS_CLIENTES")).toInt()));
        // 300 at artDiez's 10 per cent earns 30.00 in December 2023, a month that no other fixture
        // document uses.
        erpsim::Documento antes = Docto('V', {Linea(artDiez, 1, 300)}, {}, o->id);
        antes.fecha = QDate(2023, 12, 1);
        CrearYAplicar(antes);
        // This sale, 100 at 10, earns 10.00 and is undone straight away, so its rows net to zero.
        // Tests post it again later to reach 40.00.
        o->deshecha = CrearYAplicar(Docto('V', {Linea(artDiez, 1, 100)}, {}, o->id));
        // ASSERT only returns from this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(erpsim::Desaplicar(ruta, o->deshecha).ok);
    }

    // Gives the customer a balance: a sale at ten per cent.
    void Acreditar(const QString &importe, int clienteId = 0)
    {
        // A line of ten times the amount at artDiez's 10 per cent earns exactly the amount: "100"
        // gives a line of 1000 that earns 100.00.
        CrearYAplicar(Docto('V', {Linea(artDiez, 1, importe.toDouble() * 10)}, {}, clienteId));
    }

    // The document's ledger rows: line, kind, customer, method, percentage, in, out.
    QStringList Movimientos(int docto)
    {
        // NULLS LAST puts the payment rows, which have no line, after the line rows. The casts
        // make values compare as text at their stored scale: six decimals for the percentage, two
        // for amounts.
        return Filas(ruta, QStringLiteral("SELECT DOCTO_PV_DET_ID, TIPO_DOCTO, CLIENTE_ID, FORMA_COBRO_ID, "
                                          "CAST(PCTJE_MONEDERO AS VARCHAR(20)), CAST(ENTRADAS_IMPORTE AS VARCHAR(20)), "
                                          "CAST(SALIDAS_IMPORTE AS VARCHAR(20)) FROM KVR_MONEDERO_PV "
                                          "WHERE DOCTO_PV_ID = %1 ORDER BY DOCTO_PV_DET_ID NULLS LAST")
                                .arg(docto));
    }
    QString Fila(const QString &det, char tipo, int clienteId, const QString &forma, const QString &pct,
                 const QString &entra, const QString &sale)
    {
        // This builds a row in the same '|' layout that Filas returns for Movimientos, so the two
        // can be compared as strings.
        return QStringList{det, QString(QLatin1Char(tipo)), QString::number(clienteId), forma, pct, entra, sale}.join(
            QLatin1Char('|'));
    }
    int Det(int docto, int articulo)
    {
        // MIN picks the first line of that article in the document when there are several.
        return Texto(ruta, QStringLiteral("SELECT MIN(DOCTO_PV_DET_ID) FROM DOCTOS_PV_DET WHERE DOCTO_PV_ID = %1 "
                                          "AND ARTICULO_ID = %2")
                               .arg(docto)
                               .arg(articulo))
            .toInt();
    }
    QString Saldo(int clienteId = 0)
    {
        // This is the balance as the engine's own procedure reports it for the point of sale
        // source.
        return Texto(ruta, QStringLiteral("SELECT CAST(SALDO_MONEDERO AS VARCHAR(20)) FROM KVR_CALC_SALDO_MON(%1, 'PV')")
                               .arg(clienteId ? clienteId : cliente));
    }
    QString Atributo(int clienteId = 0)
    {
        // This is the copy of the balance kept on the customer. Tests that change it by hand show
        // which calls rewrite it.
        return Texto(ruta, QStringLiteral("SELECT CAST(SALDO_MONEDERO AS VARCHAR(20)) FROM LIBRES_CLIENTES "
                                          "WHERE CLIENTE_ID = %1")
                               .arg(clienteId ? clienteId : cliente));
    }
    int FilasLedger() { return Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_PV")).toInt(); }
    // The balance as the ledger has it, summed row by row.
    QString Libro(int clienteId = 0)
    {
        // COALESCE makes a customer with no ledger rows read as zero instead of null.
        return Texto(ruta, QStringLiteral("SELECT CAST(COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0) AS "
                                          "VARCHAR(20)) FROM KVR_MONEDERO_PV WHERE CLIENTE_ID = %1")
                               .arg(clienteId ? clienteId : cliente));
    }
    // The customer's months that hold something, as year|month|day|credits|payments:
    // summed from the ledger as the home view counts it (an adjustment, without a
    // document, among the credits), and as kept.
    QStringList MesesLibro(int clienteId = 0)
    {
        return MesesDelLibro(QStringLiteral("WHERE CLIENTE_ID = %1").arg(clienteId ? clienteId : cliente));
    }
    // The same over every customer, and the company's totals as kept (a
    // month's rows added up).
    QStringList MesesEmpresaLibro() { return MesesDelLibro({}); }
    QStringList MesesEmpresaGuardados()
    {
        // The sum is taken per month because the company table may hold several rows for one month
        // until a reader folds them. HAVING drops months that net to zero in both columns.
        return Filas(ruta, QStringLiteral("SELECT EXTRACT(YEAR FROM MES), EXTRACT(MONTH FROM MES), EXTRACT(DAY FROM MES), "
                                          "CAST(SUM(ABONOS) AS VARCHAR(20)), CAST(SUM(PAGOS) AS VARCHAR(20)) "
                                          "FROM KVR_MONEDERO_MESES_EMPRESA GROUP BY MES "
                                          "HAVING SUM(ABONOS) <> 0 OR SUM(PAGOS) <> 0 ORDER BY 1, 2"));
    }
    QStringList MesesDelLibro(const QString &filtro)
    {
        // A row with a document but no line is a wallet payment and counts as a payment (out less
        // in); every other row counts as a credit (in less out). The day is fixed at 1 to match
        // the stored MES. For EjemploResuelto's month: 100 + 6.00 + 3.75 = 109.75 credits and
        // 50.00 paid.
        return Filas(
            ruta,
            QStringLiteral("SELECT EXTRACT(YEAR FROM FECHA), EXTRACT(MONTH FROM FECHA), 1, "
                           "CAST(SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, 0, ENTRADAS_IMPORTE - SALIDAS_IMPORTE)) "
                           "AS VARCHAR(20)), "
                           "CAST(SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)) "
                           "AS VARCHAR(20)) "
                           "FROM KVR_MONEDERO_PV %1 GROUP BY 1, 2 "
                           "HAVING SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, 0, ENTRADAS_IMPORTE - SALIDAS_IMPORTE)) <> 0 "
                           "OR SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)) <> 0 "
                           "ORDER BY 1, 2")
                .arg(filtro));
    }
    QStringList MesesGuardados(int clienteId = 0)
    {
        // The same layout as MesesLibro, read from the customer's stored months, with all-zero
        // months left out.
        return Filas(ruta,
                     QStringLiteral("SELECT EXTRACT(YEAR FROM MES), EXTRACT(MONTH FROM MES), EXTRACT(DAY FROM MES), "
                                    "CAST(ABONOS AS VARCHAR(20)), CAST(PAGOS AS VARCHAR(20)) "
                                    "FROM KVR_MONEDERO_MESES WHERE CLIENTE_ID = %1 AND (ABONOS <> 0 OR PAGOS <> 0) "
                                    "ORDER BY 1, 2")
                         .arg(clienteId ? clienteId : cliente));
    }
    // Ledger sum, running balance and customer attribute are one figure, and
    // the monthly totals (the customer's and the company's) are the ledger's.
    void Cuadra(const QString &esperado, int clienteId = 0)
    {
        // All five checks are non-fatal, so a mismatch in one figure still reports the others.
        EXPECT_EQ(Libro(clienteId), esperado);
        EXPECT_EQ(Saldo(clienteId), esperado);
        EXPECT_EQ(Atributo(clienteId), esperado);
        EXPECT_EQ(MesesGuardados(clienteId), MesesLibro(clienteId));
        EXPECT_EQ(MesesEmpresaGuardados(), MesesEmpresaLibro());
    }
    QString Aplicado(int docto)
    {
        // The flag on the document that tests compare with "N" to show that a refused posting left
        // it unposted.
        return Texto(ruta, QStringLiteral("SELECT APLICADO FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(docto));
    }
    // An article that earns nothing, so only the wallet payment moves money.
    int ArticuloSinMonedero()
    {
        // Adds a new article on the fixture's line.
        const int a = NuevoArticulo(QStringLiteral("Sin monedero"), linea);
        // A stored 0 at article level wins over the line's and the policy's percentages, so only
        // wallet payments move money for this article.
        PctArticulo(a, QStringLiteral("0"));
        return a;
    }

    // Filled by SetUp. They stay 0 if setup stopped early.
    int formaMonedero = 0, efectivo = 0, cliente = 0, clienteSinMarca = 0;
    int grupo = 0, linea = 0, politica = 0, artDiez = 0, artGeneral = 0;
};

} // namespace sx::test
