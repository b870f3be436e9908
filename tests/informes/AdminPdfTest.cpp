// SPDX-License-Identifier: Apache-2.0
// saldexa-admin statement --pdf and balances --pdf, run as the program; the
// PDF read back with poppler-utils and checked against the ledger read apart.
#include "PruebaPdf.h"

#include "db/Driver.h"
#include "monedero/Ajustes.h"

using namespace sx;
using namespace sx::test;

namespace {

// The admin program's path, fixed at build time; every test runs it as a separate process and
// reads back only its exit code, its output and the files it writes.
const QString kAdmin = QStringLiteral(SALDEXA_ADMIN);
// A name with accents, commas and a period, so a report must carry it through as UTF-8, and each
// test escapes it before using it in a pattern.
const QString kEmpresa = QStringLiteral("Ferretería Núñez, S.A. de C.V.");

// Adds three things to the PruebaMovimientos ledger: the company renamed to its long name, a
// runner for the admin program aimed at that company, and a temporary folder for each test's PDFs.
class AdminPdf : public PruebaMovimientos {
protected:
    void SetUp() override
    {
        PruebaMovimientos::SetUp();
        // An assertion inside the base SetUp returns only from that call, so a fatal failure has
        // to be checked here before the ERP is touched.
        if (HasFatalFailure())
            return;
        // The company as the ERP's list of companies names it, not its short name.
        const erpsim::Resultado r = erpsim::Ejecutar(
            erp().rutaConfiguracion(),
            QStringLiteral("UPDATE EMPRESAS SET NOMBRE = '%1' WHERE NOMBRE_CORTO = 'DEMO'").arg(kEmpresa));
        // If the rename fails, setup stops with the ERP's own message, and no test runs against
        // the short company name.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    Salida admin(const QStringList &args)
    {
        // The test's arguments come first and the folder and company options are always added
        // after them, so the command name stays the first argument.
        return Correr(kAdmin,
                      args
                          + QStringList{QStringLiteral("--folder"), erp().carpeta(), QStringLiteral("--company"),
                                        QStringLiteral("DEMO")});
    }
    // Each test gets its own QTemporaryDir, so files from different tests never collide and are
    // deleted when the fixture goes away.
    QString pdf(const QString &nombre) const { return dir_.filePath(nombre); }

    // Balance adjustments of the customer, one per reason, in one transaction.
    void ajustes(int n)
    {
        db::Conexion c;
        // Opens a connection straight to the company's database file rather than going through the
        // admin program.
        c.setConnectionString(QStringLiteral("Dbname=") + erp().rutaEmpresa()
                              + QStringLiteral(";Dialect=3;PWD=;UID=SYSDBA"));
        c.abrir();
        // All n adjustments are written in one transaction, and only the commit below makes them
        // visible.
        c.beginTrans();
        for (int i = 1; i <= n; ++i)
            AjustarSaldo(c, cliente, 100 + i, QStringLiteral("Ajuste de prueba %1").arg(i, 3, 10, QLatin1Char('0')),
                         kOrigenAdmin);
        c.commitTrans();
        c.cerrar();
    }

    // Each wallet customer's balance at the end of the day, summed from the ledger here.
    qint64 saldoAl(int id, const QDate &dia)
    {
        // Uses FECHA <= day, so movements on that day count. COALESCE makes a customer with no
        // rows 0. Multiplying by 100 and rounding gives whole units, so 10.00 becomes 1000 even if
        // the double read back is 9.9999.
        return std::llround(Leer(erp().rutaEmpresa(),
                                 QStringLiteral("SELECT COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0) FROM "
                                                "KVR_MONEDERO_PV WHERE CLIENTE_ID = %1 AND FECHA <= '%2'")
                                     .arg(id)
                                     .arg(dia.toString(Qt::ISODate)))
                                .aDoble()
                            * 100);
    }

private:
    QTemporaryDir dir_;
};

TEST_F(AdminPdf, StatementConCadaMovimientoYElSaldoFinalDelLibro)
{
    const QString f = pdf(QStringLiteral("estado.pdf"));
    const Salida s = admin({QStringLiteral("statement"), QStringLiteral("--customer"), QString::number(cliente),
                            QStringLiteral("--pdf"), f});
    // A non-zero exit stops the test here, because there would be no PDF to read.
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // The program reports the page count on stdout, and the next line checks that count against
    // the file itself.
    EXPECT_TRUE(s.out.contains(QStringLiteral("(1 página)"))) << s.out.toStdString();
    ASSERT_EQ(PaginasPdf(f), 1);
    const QString texto = TextoPdf(f);
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Estado de cuenta del monedero$")).size(), 1) << texto.toStdString();
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^") + QRegularExpression::escape(kEmpresa) + u'$').size(), 1)
        << texto.toStdString();
    EXPECT_EQ(
        LineasCon(texto, QStringLiteral("^Cliente:\\s+") + QRegularExpression::escape(kNombreCliente) + u'$').size(), 1)
        << texto.toStdString();
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Tipo de cliente:\\s+Clientes frecuentes$")).size(), 1);
    // Without a range: from the first movement to the day printed, nothing carried in.
    const QString primero = hoy.addDays(-40).toString(QStringLiteral("dd/MM/yyyy"));
    const QString ultimo = hoy.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Periodo:\\s+del %1 al %2$").arg(primero, ultimo)).size(), 1);
    // With no range, the opening balance is the one before the first movement, and the ledger has
    // nothing earlier, so it must be zero.
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Saldo anterior al %1:\\s+\\$0\\.00$").arg(primero)).size(), 1);
    // The table's rows must match the expected statement CSV for the whole ledger.
    ExigirMovimientosEnPdf(f, estadoEsperadoCsv());
    // The closing balance is the ledger's, summed here.
    EXPECT_EQ(LineasCon(texto,
                        QStringLiteral("Saldo final al %1:\\s+%2\\s*$")
                            .arg(ultimo, QRegularExpression::escape(DineroPdf(sumaLibro()))))
                  .size(),
              1)
        << texto.toStdString();
    // Fixed sums of the fixture's credits and debits, unlike the closing balance, which is
    // computed from the ledger.
    EXPECT_EQ(LineasCon(texto, QStringLiteral("Total de abonos:\\s+\\$32\\.20\\s*$")).size(), 1);
    EXPECT_EQ(LineasCon(texto, QStringLiteral("Total de cargos:\\s+\\$26\\.00\\s*$")).size(), 1);
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Saldo del monedero$")).size(), 1) << "the chart's title";
    // The footer's time is matched loosely because the run's minute is not known beforehand; its
    // date must be the same day used as the period's end.
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Impreso el %1 \\d\\d:\\d\\d\\s+Página 1 de 1$").arg(ultimo)).size(), 1)
        << texto.toStdString();
    // Ink on the page: the table and the chart, not a white sheet with text metadata.
    EXPECT_GT(PixelesConTinta(f, 1), 4000);
}

TEST_F(AdminPdf, StatementDeUnRangoLlevaElSaldoAnteriorYSoloSusMovimientos)
{
    const QDate desde = hoy.addDays(-25), hasta = hoy.addDays(-15);
    const QString f = pdf(QStringLiteral("rango.pdf"));
    const Salida s = admin({QStringLiteral("statement"), QStringLiteral("--customer"), QString::number(cliente),
                            QStringLiteral("--from"), desde.toString(Qt::ISODate), QStringLiteral("--to"),
                            hasta.toString(Qt::ISODate), QStringLiteral("--pdf"), f});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QString texto = TextoPdf(f);
    const QString d = desde.toString(QStringLiteral("dd/MM/yyyy")), h = hasta.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Periodo:\\s+del %1 al %2$").arg(d, h)).size(), 1)
        << texto.toStdString();
    // The opening balance sums strictly before the start date, while the closing one below
    // includes the end date. A movement dated exactly on the start day is therefore a row of the
    // period, not part of the opening balance.
    const qint64 anterior = sumaLibro(QStringLiteral("AND FECHA < '%1'").arg(desde.toString(Qt::ISODate)));
    EXPECT_EQ(
        LineasCon(
            texto,
            QStringLiteral("^Saldo anterior al %1:\\s+%2$").arg(d, QRegularExpression::escape(DineroPdf(anterior))))
            .size(),
        1)
        << texto.toStdString();
    ExigirMovimientosEnPdf(f, estadoEsperadoCsv(desde, hasta));
    // Only the two movements of the range are rows of the table.
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^\\s*\\d\\d/\\d\\d/\\d{4}\\s")).size(), 2) << texto.toStdString();
    const qint64 final = sumaLibro(QStringLiteral("AND FECHA <= '%1'").arg(hasta.toString(Qt::ISODate)));
    EXPECT_EQ(
        LineasCon(texto,
                  QStringLiteral("Saldo final al %1:\\s+%2\\s*$").arg(h, QRegularExpression::escape(DineroPdf(final))))
            .size(),
        1)
        << texto.toStdString();
}

TEST_F(AdminPdf, StatementLargoEnDosPaginasConLasCabecerasEnCadaUna)
{
    // Sixty extra adjustments push the statement past one page.
    ajustes(60);
    // Stops if writing the adjustments failed fatally.
    if (HasFatalFailure())
        return;
    const QString f = pdf(QStringLiteral("largo.pdf"));
    const Salida s = admin({QStringLiteral("statement"), QStringLiteral("--customer"), QString::number(cliente),
                            QStringLiteral("--pdf"), f});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("(2 páginas)"))) << s.out.toStdString();
    ASSERT_EQ(PaginasPdf(f), 2);
    const QString uno = TextoPdf(f, 1), dos = TextoPdf(f, 2);
    EXPECT_EQ(LineasCon(uno, QStringLiteral("Página 1 de 2$")).size(), 1) << uno.toStdString();
    EXPECT_EQ(LineasCon(dos, QStringLiteral("Página 2 de 2$")).size(), 1) << dos.toStdString();
    // The column header must repeat exactly once on each page.
    EXPECT_EQ(LineasCon(uno, kPatronCabeceraEstado).size(), 1) << uno.toStdString();
    EXPECT_EQ(LineasCon(dos, kPatronCabeceraEstado).size(), 1) << dos.toStdString();
    // The next page says whose statement it is.
    EXPECT_EQ(LineasCon(dos, QStringLiteral("^Cliente: ") + QRegularExpression::escape(kNombreCliente)).size(), 1)
        << dos.toStdString();
    // Every adjustment once over the two pages: none lost or repeated at the break.
    QStringList motivos;
    int enLaDos = 0;
    for (const QString &pagina : {uno, dos})
        for (const QString &l : LineasCon(pagina, QStringLiteral("\\sajuste\\s"))) {
            motivos << QRegularExpression(QStringLiteral("Ajuste de prueba (\\d{3})")).match(l).captured(1);
            // Counts the adjustment rows that fell on the second page.
            enLaDos += pagina == dos ? 1 : 0;
        }
    QStringList esperados;
    for (int i = 1; i <= 60; ++i)
        esperados << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    // Sorting makes the check independent of the table's row order; zero-padding keeps "010" after
    // "009".
    motivos.sort();
    EXPECT_EQ(motivos, esperados);
    EXPECT_GT(enLaDos, 0) << "the last rows go on page 2";
    // The closing balance appears only at the end, on the last page.
    EXPECT_EQ(
        LineasCon(
            dos,
            QStringLiteral("Saldo final al .*:\\s+%1\\s*$").arg(QRegularExpression::escape(DineroPdf(sumaLibro()))))
            .size(),
        1)
        << dos.toStdString();
    EXPECT_GT(PixelesConTinta(f, 2), 4000);
}

// A --paper value and the page size poppler must report for it.
struct CasoPapel {
    const char *papel; // empty: the default under the tests' C locale
    const char *tamano;
};

// Names each case in the test output, with the empty option shown as "(default)".
void PrintTo(const CasoPapel &c, std::ostream *os) { *os << (*c.papel ? c.papel : "(default)"); }

class PapelPdf : public AdminPdf, public ::testing::WithParamInterface<CasoPapel> {};

TEST_P(PapelPdf, ElPapelPedidoEnCadaInforme)
{
    const CasoPapel caso = GetParam();
    // An empty case passes no --paper option at all, rather than an empty value.
    const QStringList papel =
        *caso.papel ? QStringList{QStringLiteral("--paper"), QLatin1String(caso.papel)} : QStringList();
    const QString estado = pdf(QStringLiteral("estado.pdf")), saldos = pdf(QStringLiteral("saldos.pdf"));
    Salida s = admin(QStringList{QStringLiteral("statement"), QStringLiteral("--customer"), QString::number(cliente),
                                 QStringLiteral("--pdf"), estado}
                     + papel);
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    s = admin(QStringList{QStringLiteral("balances"), QStringLiteral("--pdf"), saldos} + papel);
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // Both reports must come out on the requested paper, not just the statement.
    EXPECT_EQ(InfoPdf(estado, QStringLiteral("Page size")), QLatin1String(caso.tamano));
    EXPECT_EQ(InfoPdf(saldos, QStringLiteral("Page size")), QLatin1String(caso.tamano));
}

// No option gives A4, and the uppercase case shows the paper name is not case-sensitive.
INSTANTIATE_TEST_SUITE_P(Papeles, PapelPdf,
                         ::testing::Values(CasoPapel{"", "595 x 842 pts (A4)"}, CasoPapel{"a4", "595 x 842 pts (A4)"},
                                           CasoPapel{"letter", "612 x 792 pts (letter)"},
                                           CasoPapel{"LETTER", "612 x 792 pts (letter)"}));

TEST_F(AdminPdf, BalancesAUnaFechaConCadaSaldoYElTotalDelLibro)
{
    // The customer's second wallet movement is 30 days back; 25 days back it held 10.00.
    const QDate al = hoy.addDays(-25);
    const QString f = pdf(QStringLiteral("saldos.pdf"));
    const Salida s = admin(
        {QStringLiteral("balances"), QStringLiteral("--at"), al.toString(Qt::ISODate), QStringLiteral("--pdf"), f});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // Messages on stderr are allowed as long as none of them is an error.
    EXPECT_TRUE(s.err.isEmpty() || !s.err.contains(QStringLiteral("error"))) << s.err.toStdString();
    const QString texto = TextoPdf(f);
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Saldos de clientes$")).size(), 1) << texto.toStdString();
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^") + QRegularExpression::escape(kEmpresa) + u'$').size(), 1);
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Saldos al %1$").arg(al.toString(QStringLiteral("dd/MM/yyyy")))).size(),
              1)
        << texto.toStdString();
    // Checks the fixture's own history first: 10.00 as whole units is 1000.
    EXPECT_EQ(saldoAl(cliente, al), 1000);
    // Every customer of the wallet's type with its balance at that day, read apart.
    const QStringList miembros =
        filas(QStringLiteral("SELECT CLIENTE_ID, TRIM(NOMBRE) FROM CLIENTES WHERE TIPO_CLIENTE_ID = %1").arg(tipo));
    ASSERT_FALSE(miembros.isEmpty());
    qint64 total = 0;
    for (const QString &m : miembros) {
        const int id = m.section(u'|', 0, 0).toInt();
        const QString nombre = m.section(u'|', 1);
        const qint64 saldo = saldoAl(id, al);
        total += saldo;
        // Each member must have exactly one row with its name, the type and its balance on that
        // day. A balance of 1000 is printed as DineroPdf(1000).
        EXPECT_EQ(LineasCon(texto,
                            QStringLiteral("^\\s*%1\\s+Clientes frecuentes\\s+%2(\\s|$)")
                                .arg(QRegularExpression::escape(nombre), QRegularExpression::escape(DineroPdf(saldo))))
                      .size(),
                  1)
            << nombre.toStdString() << " " << DineroPdf(saldo).toStdString() << "\n"
            << texto.toStdString();
    }
    EXPECT_EQ(LineasCon(texto, QStringLiteral("^Clientes:\\s+%1$").arg(miembros.size())).size(), 1);
    // The fixture customer alone holds 1000 here, so the other members' balances must sum to zero.
    EXPECT_EQ(total, 1000);
    EXPECT_EQ(LineasCon(texto,
                        QStringLiteral("Total de saldos:\\s+%1\\s*$").arg(QRegularExpression::escape(DineroPdf(total))))
                  .size(),
              1)
        << texto.toStdString();
    EXPECT_EQ(LineasCon(texto, QStringLiteral("Página 1 de 1$")).size(), 1);
    EXPECT_GT(PixelesConTinta(f, 1), 1000);
}

// An invocation the admin program must reject, the exit code expected and a piece of its stderr.
struct CasoError {
    QStringList args; // after the command's own
    // In these cases, usage errors exit with 2 and failures found while running exit with 1.
    int codigo;
    const char *mensaje;
};

void PrintTo(const CasoError &c, std::ostream *os) { *os << c.args.join(u' ').toStdString(); }

class ErroresPdf : public AdminPdf, public ::testing::WithParamInterface<CasoError> {};

TEST_P(ErroresPdf, UnErrorNoDejaArchivo)
{
    const CasoError caso = GetParam();
    const QString f = pdf(QStringLiteral("x.pdf"));
    QStringList args = caso.args;
    // The placeholders are replaced inside each string, so "ARCHIVO/no/hay/carpeta.pdf" becomes a
    // path under a folder that does not exist.
    args.replaceInStrings(QStringLiteral("CLIENTE"), QString::number(cliente));
    args.replaceInStrings(QStringLiteral("ARCHIVO"), f);
    const Salida s = admin(args);
    EXPECT_EQ(s.codigo, caso.codigo) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QString::fromUtf8(caso.mensaje))) << s.err.toStdString();
    // Whether the failure is in the options or comes later, no PDF may be left at the requested
    // path.
    EXPECT_FALSE(QFile::exists(f));
}

// The cases cover --paper without --pdf, an unknown paper, an empty file name, --pdf on a command
// that does not take it, an unknown customer and a folder that cannot be written.
INSTANTIATE_TEST_SUITE_P(
    Casos, ErroresPdf,
    ::testing::Values(
        CasoError{{"statement", "--customer", "CLIENTE", "--paper", "letter"}, 2, "--paper va con --pdf"},
        CasoError{{"balances", "--pdf", "ARCHIVO", "--paper", "a3"}, 2, "papel no válido (a4 o letter): a3"},
        CasoError{{"statement", "--customer", "CLIENTE", "--pdf", ""}, 2, "falta el nombre del archivo de --pdf"},
        CasoError{{"version", "--pdf", "ARCHIVO"}, 2, "opción desconocida: --pdf"},
        CasoError{{"statement", "--customer", "999999", "--pdf", "ARCHIVO"}, 1, "No existe el cliente 999999."},
        CasoError{{"balances", "--pdf", "ARCHIVO/no/hay/carpeta.pdf"}, 1, "no se pudo escribir"}));

} // namespace
