// SPDX-License-Identifier: Apache-2.0
// Balance adjustments and opening balances: in the engine among sales,
// returns, wallet payments and undoings, and through saldexa-admin with good
// and bad input.
#include "MonederoPrueba.h"
#include "Proceso.h"
#include "db/LiteralesSql.h"
#include "monedero/Ajustes.h"
#include "schema/Verificacion.h"

#include <QTemporaryDir>

namespace sx::test {
namespace {

// Fixture for adjustments made in SQL and through saldexa-admin; `ruta`, `carpeta`, `cliente` and
// the balance helpers come from Monedero, and every case starts with no adjustment on record.
class Ajustes : public Monedero {
protected:
    // One adjustment in its own transaction, as the programs make it.
    erpsim::Resultado Ajustar(int clienteId, const QString &importe, const QString &motivo = QStringLiteral("Prueba"))
    {
        // The amount goes into the SQL unquoted, so it must be a numeric literal such as "-5.50".
        // The reason goes through db::TextoSql. The two-argument arg fills %2 with the amount and
        // %3 with the reason.
        return erpsim::Ejecutar(ruta, QStringLiteral("SELECT AJUSTE_ID FROM KVR_AJUSTA_SALDO(%1, %2, %3, 'saldexa-admin')")
                                          .arg(clienteId)
                                          .arg(importe, db::TextoSql(motivo)));
    }

    Salida Admin(const QStringList &args)
    {
        // The folder and company options are appended after the caller's arguments, so each case
        // passes only the subcommand and its own options.
        return Correr(QStringLiteral(SALDEXA_ADMIN),
                      args + QStringList{QStringLiteral("--folder"), carpeta, QStringLiteral("--company"), kEmpresa});
    }

    // Counts adjustment records. Cases use it to show that a refused adjustment or a failed import
    // wrote no record.
    int Ajustes_() { return Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_AJUSTES")).toInt(); }
};

// Worked balance: 50 credited, +25.50 gives 75.50. A 70 wallet payment on an article that earns
// nothing leaves 5.50. A -5.51 is refused, while -5.50 leaves 0.00. Unposting the sale gives back
// 70, and a 100 return of a 10 per cent article takes 10, leaving 60.00.
TEST_F(Ajustes, AdjustmentsMoveEveryFigureAmongSalesReturnsAndPayments)
{
    Acreditar(QStringLiteral("50"));
    ASSERT_TRUE(Ajustar(cliente, QStringLiteral("25.50"), QStringLiteral("Queja del 3 de marzo")).ok);
    Cuadra(QStringLiteral("75.50"));
    const int articulo = ArticuloSinMonedero();
    const int venta = CrearYAplicar(ConTotal(Docto('V', {Linea(articulo, 1, 70)}, {{formaMonedero, 70}}), 70));
    Cuadra(QStringLiteral("5.50"));
    // A debit the balance does not cover is refused and writes nothing.
    RechazadoPorSaldo(Ajustar(cliente, QStringLiteral("-5.51")));
    // Still one record: the refused -5.51 left no adjustment row behind.
    EXPECT_EQ(Ajustes_(), 1);
    ASSERT_TRUE(Ajustar(cliente, QStringLiteral("-5.50"), QStringLiteral("Devolución mal capturada")).ok);
    Cuadra(QStringLiteral("0.00"));
    ASSERT_TRUE(erpsim::Desaplicar(ruta, venta).ok);
    Cuadra(QStringLiteral("70.00"));
    CrearYAplicar(Docto('D', {Linea(artDiez, 1, 100)}));
    Cuadra(QStringLiteral("60.00"));

    // Each adjustment on record: who, from where, why; its ledger row of kind 'A'.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT CAST(IMPORTE AS VARCHAR(20)), MOTIVO, USUARIO, ORIGEN "
                                         "FROM KVR_MONEDERO_AJUSTES ORDER BY AJUSTE_ID")),
              (QStringList{QStringLiteral("25.50|Queja del 3 de marzo|SYSDBA|saldexa-admin"),
                           QStringLiteral("-5.50|Devolución mal capturada|SYSDBA|saldexa-admin")}));
    // Adjustment ledger rows carry kind 'A' and no document. A credit sits in ENTRADAS_IMPORTE and
    // a debit in SALIDAS_IMPORTE, so -5.50 shows as 0.00|5.50.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT TIPO_DOCTO, DOCTO_PV_ID, CAST(ENTRADAS_IMPORTE AS VARCHAR(20)), "
                                         "CAST(SALIDAS_IMPORTE AS VARCHAR(20)) FROM KVR_MONEDERO_PV "
                                         "WHERE AJUSTE_ID IS NOT NULL ORDER BY AJUSTE_ID")),
              (QStringList{QStringLiteral("A|<null>|25.50|0.00"), QStringLiteral("A|<null>|0.00|5.50")}));

    // Never changed or deleted: a mistake is undone by another adjustment.
    for (const QString &sql : {QStringLiteral("UPDATE KVR_MONEDERO_AJUSTES SET IMPORTE = 1"),
                               QStringLiteral("DELETE FROM KVR_MONEDERO_AJUSTES")}) {
        const erpsim::Resultado r = erpsim::Ejecutar(ruta, sql);
        EXPECT_FALSE(r.ok) << sql.toStdString();
        // The refusal must come from the engine's own exception, not from some other error.
        EXPECT_TRUE(r.error.contains(QStringLiteral("EX_MONEDERO_AJUSTE"))) << r.error.toStdString();
    }

    // verify sees them like any movement; a repair puts them back in the running balance.
    db::Conexion c;
    ASSERT_TRUE(db::F_ConectarBD(c, db::BD_EMPRESA, true));
    EXPECT_TRUE(SaldosDistintos(c).isEmpty());
    EXPECT_TRUE(DoctosDistintos(c).isEmpty());
    // Zeroing the running balance and dropping the monthly rows makes the ledger disagree with
    // them for exactly this customer, which the next check expects.
    c.ejecutar(QStringLiteral("UPDATE KVR_MONEDERO_SALDOS SET SALDO = 0 WHERE CLIENTE_ID = %1").arg(cliente));
    c.ejecutar(QStringLiteral("DELETE FROM KVR_MONEDERO_MESES WHERE CLIENTE_ID = %1").arg(cliente));
    EXPECT_EQ(SaldosDistintos(c).size(), 1);
    // Rebuilds from the ledger. The result is 60.00 again only if the two 'A' rows are counted
    // with the sales and returns.
    SaldosDesdeLibro(c);
    EXPECT_TRUE(SaldosDistintos(c).isEmpty());
    ASSERT_TRUE(db::F_DesconectarBD(c, true));
    Cuadra(QStringLiteral("60.00"));
}

// One saldexa-admin adjust case, named by `nombre` in test names and failure output.
struct CasoAjuste {
    const char *nombre;
    QStringList args;     // after "adjust --customer ID"
    // Exit code: 0 for success, 2 for input refused before reaching the database, 1 for a debit
    // the balance does not cover.
    int codigo;
    const char *mensaje;  // in stderr; empty when it succeeds
    const char *saldo;    // the balance afterwards
};
// Lets gtest print a failing parameter as its case name instead of its raw bytes.
void PrintTo(const CasoAjuste &c, std::ostream *os) { *os << c.nombre; }

class AjusteAdmin : public Ajustes, public ::testing::WithParamInterface<CasoAjuste> {};

TEST_P(AjusteAdmin, TheCommandUsesGoodInputExactlyAndRefusesTheRest)
{
    // Every case starts from a balance of 10.00. The expected saldo is therefore 10 plus the
    // amount on success, and 10.00 unchanged otherwise.
    Acreditar(QStringLiteral("10"));
    const CasoAjuste &k = GetParam();
    const Salida s = Admin(QStringList{QStringLiteral("adjust"), QStringLiteral("--customer"), QString::number(cliente)} +
                           k.args);
    EXPECT_EQ(s.codigo, k.codigo) << (s.out + s.err).toStdString();
    if (*k.mensaje) {
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(k.mensaje))) << s.err.toStdString();
    }
    Cuadra(QString::fromLatin1(k.saldo));
    // Exactly one adjustment on success and none on any refusal, so nothing is half written.
    EXPECT_EQ(Ajustes_(), k.codigo == 0 ? 1 : 0);
    if (k.codigo == 0) {
        const int i = k.args.indexOf(QStringLiteral("--reason"));
        // The stored reason is the given one with its outer spaces trimmed, while inner quotes and
        // accents are kept. This lookup relies on every successful case passing --reason.
        EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT MOTIVO FROM KVR_MONEDERO_AJUSTES")), k.args.at(i + 1).trimmed());
        EXPECT_TRUE(s.out.startsWith(QStringLiteral("Ajuste "))) << s.out.toStdString();
    }
}

// One thousand 'ñ' are 2000 bytes in UTF-8. Because 1000 of them is accepted and 1001 refused, the
// limit counts characters, not bytes.
const QString kMil = QString(1000, QChar(u'ñ'));

INSTANTIATE_TEST_SUITE_P(
    Casos, AjusteAdmin,
    ::testing::Values(
        CasoAjuste{"Abono", {"--amount", "5.25", "--reason", "Cortesía por la queja"}, 0, "", "15.25"},
        CasoAjuste{"CargoJusto", {"--amount", "-10", "--reason", "Error de captura"}, 0, "", "0.00"},
        CasoAjuste{"ComillasYAcentos", {"--amount", "1", "--reason", "  O'Brien dijo \"gracias\", ¡ñandú!  "}, 0, "", "11.00"},
        CasoAjuste{"MotivoDeMil", {"--amount", "1", "--reason", kMil}, 0, "", "11.00"},
        CasoAjuste{"MotivoDeMilUno", {"--amount", "1", "--reason", kMil + QStringLiteral("ñ")}, 2, "el máximo es 1000", "10.00"},
        CasoAjuste{"MotivoVacio", {"--amount", "1", "--reason", "   "}, 2, "motivo", "10.00"},
        CasoAjuste{"Cero", {"--amount", "0", "--reason", "x"}, 2, "no puede ser cero", "10.00"},
        CasoAjuste{"TresDecimales", {"--amount", "-0.001", "--reason", "x"}, 2, "no es válido", "10.00"},
        CasoAjuste{"Exponente", {"--amount", "1e9", "--reason", "x"}, 2, "no es válido", "10.00"},
        CasoAjuste{"Coma", {"--amount", "1,5", "--reason", "x"}, 2, "no es válido", "10.00"},
        CasoAjuste{"Texto", {"--amount", "diez", "--reason", "x"}, 2, "no es válido", "10.00"},
        CasoAjuste{"CargoSinSaldo", {"--amount", "-10.01", "--reason", "x"}, 1,
                   "El saldo del cliente es insuficiente para cubrir el pago.", "10.00"}),
    [](const ::testing::TestParamInfo<CasoAjuste> &i) { return std::string(i.param.nombre); });

struct CasoArchivo {
    const char *nombre;
    QByteArray contenido;  // %A, %B: the two customers' ids; %N: the first one's name
    int codigo;
    QStringList errores;  // lines of stderr expected, in order
};
void PrintTo(const CasoArchivo &c, std::ostream *os) { *os << c.nombre; }

class Importacion : public Ajustes, public ::testing::WithParamInterface<CasoArchivo> {
protected:
    // Adds the customers the file cases refer to. `otro`'s name holds a comma and quotes, to
    // exercise CSV quoting. The two customers named "Repetido" make that name ambiguous.
    void SetUp() override
    {
        Ajustes::SetUp();
        // Stop if the base setup already failed, since there is then no database to add customers
        // to.
        if (HasFatalFailure())
            return;
        const int tipo = Texto(ruta, QStringLiteral("SELECT TIPO_CLIENTE_ID FROM KVR_TIPOS_CLIENTES")).toInt();
        otro = Crear(erpsim::CrearCliente(ruta, QStringLiteral("Dora, la de \"El Sol\""), tipo));
        for (int i = 0; i < 2; ++i)
            Crear(erpsim::CrearCliente(ruta, QStringLiteral("Repetido"), tipo));
    }
    int otro = 0;
};

TEST_P(Importacion, AFileIsBroughtInWholeOrNotAtAll)
{
    const CasoArchivo &k = GetParam();
    QByteArray datos = k.contenido;
    datos.replace("%A", QByteArray::number(cliente));
    datos.replace("%B", QByteArray::number(otro));
    // %S becomes the id of the customer whose type does not use the wallet, as expected by row 6
    // of RenglonesMalos.
    datos.replace("%S", QByteArray::number(clienteSinMarca));
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("saldos.csv"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
    f.close();
    // Ledger rows are counted before any run, so both the dry run and a failed import can be shown
    // to add none.
    const int filasAntes = FilasLedger();

    // The dry run must decide exactly as the real run will, same exit code, yet write nothing.
    const Salida prueba = Admin({QStringLiteral("import-balances"), QStringLiteral("--file"), archivo,
                                 QStringLiteral("--dry-run")});
    EXPECT_EQ(prueba.codigo, k.codigo) << (prueba.out + prueba.err).toStdString();
    EXPECT_EQ(FilasLedger(), filasAntes);

    const Salida s = Admin({QStringLiteral("import-balances"), QStringLiteral("--file"), archivo});
    EXPECT_EQ(s.codigo, k.codigo) << (s.out + s.err).toStdString();
    if (k.codigo == 0) {
        // One opening-balance ledger row per customer: 12.50 for `cliente` and 3.00 for `otro`.
        EXPECT_EQ(FilasLedger(), filasAntes + 2);
        Cuadra(QStringLiteral("12.50"));
        Cuadra(QStringLiteral("3.00"), otro);
        EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT FIRST 1 MOTIVO FROM KVR_MONEDERO_AJUSTES")),
                  QStringLiteral("Saldo inicial importado de saldos.csv"));
    } else {
        EXPECT_EQ(FilasLedger(), filasAntes);
        EXPECT_EQ(Ajustes_(), 0);
        QStringList esperado = k.errores;
        esperado.replaceInStrings(QStringLiteral("%A"), QString::number(cliente));
        esperado.replaceInStrings(QStringLiteral("%B"), QString::number(otro));
        esperado.replaceInStrings(QStringLiteral("%S"), QString::number(clienteSinMarca));
        // Every failing run ends with this line after the row errors, and the comparison is line
        // by line and in order.
        esperado << QStringLiteral("saldexa-admin: no se escribió nada.");
        EXPECT_EQ(s.err.trimmed().split(QLatin1Char('\n')), esperado);
    }
}

// The good files differ only in form: header, CRLF with a byte-order mark and a blank trailing
// line, or a customer given by exact name. All of them must give the same two balances.
INSTANTIATE_TEST_SUITE_P(
    Archivos, Importacion,
    ::testing::Values(
        CasoArchivo{"LfConEncabezado", "cliente,importe\n%A,12.50\n\"Dora, la de \"\"El Sol\"\"\",3\n", 0, {}},
        CasoArchivo{"CrLfConMarcaDeOrden", "\xEF\xBB\xBF%A,12.5\r\n%B,3.00\r\n\r\n", 0, {}},
        CasoArchivo{"NombreExacto", "Ana López,12.50\n%B,3\n", 0, {}},
        CasoArchivo{"Vacio", "", 1, {"El archivo no tiene saldos que traer."}},
        CasoArchivo{"SoloEncabezado", "Cliente,Saldo\r\n", 1, {"El archivo no tiene saldos que traer."}},
        CasoArchivo{"Binario", QByteArray("\x00\x01\x02\xFF\xFE", 5), 1,
                    {"El archivo no es texto UTF-8; guárdelo como CSV en UTF-8."}},
        CasoArchivo{"RenglonesMalos",
                    "%A,12.50\n999999,1\nRepetido,2\nNadie Así,3\n%A,4\n%S,5\n%B,1,5\n%B,cero\n%B,2\n", 1,
                    {"Renglón 2: no hay cliente con el número 999999.",
                     "Renglón 3: hay 2 clientes con el nombre «Repetido»; use su número.",
                     "Renglón 4: no hay cliente con el nombre «Nadie Así».",
                     "Renglón 5: el cliente %A Ana López ya está en el renglón 1.",
                     "Renglón 6: el tipo del cliente %S Beto Ruiz no usa el monedero.",
                     "Renglón 7: se esperaban dos campos (cliente,importe) y hay 3.",
                     "Renglón 8: el importe «cero» no es válido: escriba sólo dígitos, con punto y hasta dos "
                     "decimales (por ejemplo 150.50 o -20).",
                     "Renglón 9: el cliente %B Dora, la de \"El Sol\" ya está en el renglón 8."}},
        CasoArchivo{"Negativo", "%A,-3\n", 1, {"Renglón 1: el saldo inicial debe ser mayor que cero."}},
        CasoArchivo{"Cero", "%A,0.00\n", 1, {"Renglón 1: el importe no puede ser cero."}}),
    [](const ::testing::TestParamInfo<CasoArchivo> &i) { return std::string(i.param.nombre); });

} // namespace
} // namespace sx::test
