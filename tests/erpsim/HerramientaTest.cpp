// SPDX-License-Identifier: Apache-2.0
// saldexa-erpsim as the demo script and the benchmarks use it.
#include "LecturaPrueba.h"
#include "Proceso.h"
#include "erpsim/Erpsim.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace sx::erpsim;

// Runs the saldexa-erpsim command-line program as a child process and checks its exit codes, its
// output and the databases it leaves behind. Each test makes a temporary folder, runs commands
// through correr, and reads the results back with Consultar or the test readers. The tests cover
// creating configuration and company databases without overwriting existing ones, opening them
// with isql-fb when it is installed, and posting and unposting a sale and a return from the
// command line. They also cover help and usage errors. The checks expect 0 for success, 1 for a
// refused operation, 2 for bad usage and 3 for a refusal to overwrite.
std::string s(const QString &t) { return t.toStdString(); }

using sx::test::Salida;

// Runs the tool, or another program when one is given, with the shared process wait; the result
// carries the exit code and both output streams.
Salida correr(const QStringList &args, const QString &entrada = QString(), const QString &programa = QStringLiteral(ERPSIM_TOOL))
{
    return sx::test::Correr(programa, args, sx::test::kEsperaProceso, entrada);
}

// Returns the company short names from a configuration database, sorted. It uses EXPECT rather
// than ASSERT because gtest's fatal assertions only work in functions returning void, so a failed
// query gives an empty list plus a recorded failure.
QStringList nombresCortos(const QString &config)
{
    Consulta q = Consultar(config, QStringLiteral("SELECT NOMBRE_CORTO FROM EMPRESAS ORDER BY NOMBRE_CORTO"));
    EXPECT_TRUE(q.ok) << s(q.error);
    QStringList l;
    for (q.rs.moveFirst(); !q.rs.eof(); q.rs.moveNext())
        l << q.rs.campo(0).aTexto();
    return l;
}

TEST(Herramienta, CreaLasBasesYNoPisaLasExistentes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This subfolder does not exist yet, so create must make the folder itself.
    const QString carpeta = dir.path() + QStringLiteral("/datos");
    Salida r = correr({QStringLiteral("create"), QStringLiteral("--folder"), carpeta, QStringLiteral("--companies"),
                       QStringLiteral("ACME,BETA"), QStringLiteral("--articles"), QStringLiteral("30"),
                       QStringLiteral("--customers"), QStringLiteral("10")});
    ASSERT_EQ(r.codigo, 0) << s(r.err);
    EXPECT_EQ(nombresCortos(RutaConfiguracion(carpeta)), (QStringList{"ACME", "BETA"}));
    for (const char *e : {"ACME", "BETA"}) {
        const QString ruta = RutaEmpresa(carpeta, QLatin1String(e));
        // Each company in the comma list gets 30 articles; CLIENTES holds one row more than
        // --customers asks for, which is 11 for 10.
        EXPECT_EQ(sx::test::Leer(ruta, QStringLiteral("SELECT COUNT(*) FROM ARTICULOS")).aEntero(), 30) << e;
        EXPECT_EQ(sx::test::Leer(ruta, QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).aEntero(), 11) << e;
    }

    // Again: refused as a whole, nothing touched.
    const QDateTime antes = QFileInfo(RutaEmpresa(carpeta, QStringLiteral("ACME"))).lastModified();
    r = correr({QStringLiteral("create"), carpeta, QStringLiteral("--company"), QStringLiteral("ACME"),
                QStringLiteral("--company"), QStringLiteral("GAMA")});
    // The folder can also be given as a plain argument, and --company can repeat. Because ACME
    // exists, the whole command fails with code 3 and names ACME's path, and GAMA is not created
    // even though it is missing.
    EXPECT_EQ(r.codigo, 3);
    EXPECT_TRUE(r.err.contains(RutaEmpresa(carpeta, QStringLiteral("ACME")))) << s(r.err);
    EXPECT_FALSE(QFileInfo::exists(RutaEmpresa(carpeta, QStringLiteral("GAMA"))));
    // An unchanged modification time shows that ACME's file was not rewritten.
    EXPECT_EQ(QFileInfo(RutaEmpresa(carpeta, QStringLiteral("ACME"))).lastModified(), antes);

    // Skipping what exists: only the missing company is made; the configuration stays as it was.
    r = correr({QStringLiteral("create"), carpeta, QStringLiteral("--companies"), QStringLiteral("ACME,GAMA"),
                QStringLiteral("--no-sample"), QStringLiteral("--skip-existing")});
    // With --skip-existing the existing company is reported on stdout and left alone, and GAMA is
    // made empty because of --no-sample. EMPRESAS still lists only ACME and BETA, so the
    // configuration is not updated for the new company.
    EXPECT_EQ(r.codigo, 0) << s(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Se deja como está: ") + RutaEmpresa(carpeta, QStringLiteral("ACME"))));
    EXPECT_EQ(sx::test::Leer(RutaEmpresa(carpeta, QStringLiteral("GAMA")), QStringLiteral("SELECT COUNT(*) FROM ARTICULOS")).aEntero(), 0);
    EXPECT_EQ(QFileInfo(RutaEmpresa(carpeta, QStringLiteral("ACME"))).lastModified(), antes);
    EXPECT_EQ(nombresCortos(RutaConfiguracion(carpeta)), (QStringList{"ACME", "BETA"}));
}

TEST(Herramienta, LasBasesSeAbrenConIsql)
{
    // The check needs isql-fb; without it the test is skipped rather than failed.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb no está instalado";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // With no --company the tool makes a single company named DEMO, which is the one opened below.
    ASSERT_EQ(correr({QStringLiteral("create"), dir.path(), QStringLiteral("--articles"), QStringLiteral("5"),
                      QStringLiteral("--customers"), QStringLiteral("2")})
                  .codigo,
              0);
    // isql reads the commands from standard input; putting a label before each count gives text
    // that can be found in the output whatever column layout isql uses.
    const Salida r = correr({QStringLiteral("-q")},
                            QStringLiteral("connect '%1'; select 'EMPRESAS=' || count(*) from empresas;\n"
                                           "connect '%2'; select 'ARTICULOS=' || count(*) from articulos;\n")
                                .arg(RutaConfiguracion(dir.path()), RutaEmpresa(dir.path(), QStringLiteral("DEMO"))),
                            isql);
    EXPECT_EQ(r.codigo, 0) << s(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("EMPRESAS=1"))) << s(r.out) << s(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("ARTICULOS=5"))) << s(r.out) << s(r.err);
}

TEST(Herramienta, VentaCreadaYAplicadaDesdeLaLineaDeOrdenes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(correr({QStringLiteral("create"), dir.path(), QStringLiteral("--articles"), QStringLiteral("40"),
                      QStringLiteral("--customers"), QStringLiteral("5")})
                  .codigo,
              0);
    const QString db = RutaEmpresa(dir.path(), QStringLiteral("DEMO"));
    // Takes the first customer by id other than 'Público en general', read by name because the
    // sale command takes a customer name.
    const QString cliente = sx::test::Leer(db, QStringLiteral("SELECT FIRST 1 NOMBRE FROM CLIENTES WHERE NOMBRE <> 'Público en general' "
                                                         "ORDER BY CLIENTE_ID"))
                                .aTexto();

    // Each --line is key:units:price with an optional fourth field. Two hammers at 50 with 2 % off
    // come to 98, and one box at 100 brings the total to 198, which the Efectivo:198 payment
    // covers and the check below confirms.
    Salida r = correr({QStringLiteral("sale"), QStringLiteral("--db"), db, QStringLiteral("--customer"), cliente,
                       QStringLiteral("--line"), QStringLiteral("HER-00001:2:50:2"), QStringLiteral("--line"),
                       QStringLiteral("TOR-00001:1:100"), QStringLiteral("--pay"), QStringLiteral("Efectivo:198"),
                       QStringLiteral("--post")});
    ASSERT_EQ(r.codigo, 0) << s(r.err);
    // The command prints the new document id on stdout; trimmed drops the line end before toInt,
    // which gives 0 for anything that is not a number.
    const int venta = r.out.trimmed().toInt();
    ASSERT_GT(venta, 0) << s(r.out);
    // --post posts the sale, so APLICADO reads S, and net plus tax gives back the 198.
    EXPECT_EQ(s(sx::test::Leer(db, QStringLiteral("SELECT APLICADO FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(venta)).aTexto()), "S");
    EXPECT_EQ(s(sx::test::Leer(db, QStringLiteral("SELECT IMPORTE_NETO + TOTAL_IMPUESTOS FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1")
                                  .arg(venta))
                    .aTexto()),
              "198");

    // A return of one hammer at 50 against the sale, made without --post.
    r = correr({QStringLiteral("return"), QStringLiteral("--db"), db, QStringLiteral("--from"), QString::number(venta),
                QStringLiteral("--line"), QStringLiteral("HER-00001:1:50")});
    ASSERT_EQ(r.codigo, 0) << s(r.err);
    const int devolucion = r.out.trimmed().toInt();
    // The result is D for the return type followed by N, because it was not posted.
    EXPECT_EQ(s(sx::test::Leer(db, QStringLiteral("SELECT TIPO_DOCTO || APLICADO FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1")
                                  .arg(devolucion))
                    .aTexto()),
              "DN");
    // Without --pay the default payment method takes the whole total.
    EXPECT_EQ(s(sx::test::Leer(db, QStringLiteral("SELECT F.NOMBRE || ' ' || C.IMPORTE FROM DOCTOS_PV_COBROS C JOIN FORMAS_COBRO F "
                                             "ON F.FORMA_COBRO_ID = C.FORMA_COBRO_ID WHERE C.DOCTO_PV_ID = %1")
                                  .arg(devolucion))
                    .aTexto()),
              "Efectivo 50.00");

    EXPECT_EQ(correr({QStringLiteral("post"), QStringLiteral("--db"), db, QStringLiteral("--doc"), QString::number(devolucion)}).codigo, 0);
    // Like the point of sale's own buttons the tool posts a document once and
    // unposts only a posted one (the erpsim helpers hand either to the procedures).
    r = correr({QStringLiteral("post"), QStringLiteral("--db"), db, QStringLiteral("--doc"), QString::number(devolucion)});
    // Posting the same return a second time is refused with code 1, a message on stderr and
    // nothing on stdout.
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("El documento %1 ya está aplicado.").arg(devolucion))) << s(r.err);
    EXPECT_TRUE(r.out.isEmpty()) << s(r.out);
    // Once the return is posted, the original sale's ESTATUS reads D.
    EXPECT_EQ(s(sx::test::Leer(db, QStringLiteral("SELECT ESTATUS FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(venta)).aTexto()), "D");
    // Unposting the sale sets APLICADO back to N, and a second unpost is refused in the same way
    // as the second post.
    EXPECT_EQ(correr({QStringLiteral("unpost"), QStringLiteral("--db"), db, QStringLiteral("--doc"), QString::number(venta)}).codigo, 0);
    EXPECT_EQ(s(sx::test::Leer(db, QStringLiteral("SELECT APLICADO FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(venta)).aTexto()), "N");
    r = correr({QStringLiteral("unpost"), QStringLiteral("--db"), db, QStringLiteral("--doc"), QString::number(venta)});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("El documento %1 no está aplicado.").arg(venta))) << s(r.err);
    EXPECT_TRUE(r.out.isEmpty()) << s(r.out);

    ASSERT_EQ(correr({QStringLiteral("integration"), QStringLiteral("--db"), db, QStringLiteral("--inventory"), QStringLiteral("N")}).codigo, 0);
    // The integration command with --inventory N writes N to the INTEG_IN_PV registry entry.
    EXPECT_EQ(s(sx::test::Leer(db, QStringLiteral("SELECT VALOR FROM REGISTRY WHERE NOMBRE = 'INTEG_IN_PV'")).aTexto()), "N");

    // The wallet is not installed in a fresh company.
    r = correr({QStringLiteral("balance"), QStringLiteral("--db"), db, QStringLiteral("--customer"), cliente});
    // balance exits with code 1 and names the missing wallet on stderr.
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("El monedero no está instalado"))) << s(r.err);
}

TEST(Herramienta, AyudaYUsoIncorrecto)
{
    const Salida ayuda = correr({QStringLiteral("--help")});
    EXPECT_EQ(ayuda.codigo, 0);
    // Each command must appear in the help text as two spaces, its name and one more space, which
    // is how the command list is laid out.
    for (const char *orden : {"create", "sale", "return", "post", "unpost", "balance", "integration"})
        EXPECT_TRUE(ayuda.out.contains(QStringLiteral("  %1 ").arg(QLatin1String(orden)))) << orden;

    QTemporaryDir dir;
    // Each entry is an argument list that the tool must reject as bad usage.
    const struct {
        const char *nombre;
        QStringList args;
    } malos[] = {
        {"sin orden", {}},
        {"orden desconocida", {QStringLiteral("vender")}},
        {"sin carpeta", {QStringLiteral("create")}},
        {"artículos negativos", {QStringLiteral("create"), dir.path(), QStringLiteral("--articles"), QStringLiteral("-5")}},
        {"nombre inválido", {QStringLiteral("create"), dir.path(), QStringLiteral("--company"), QStringLiteral("MAL/NOMBRE")}},
        {"opción sin valor", {QStringLiteral("post"), QStringLiteral("--db")}},
        {"renglón mal escrito", {QStringLiteral("sale"), QStringLiteral("--db"), dir.path() + QStringLiteral("/X.FDB"),
                                 QStringLiteral("--line"), QStringLiteral("HER-00001:dos:50")}},
    };
    // Every bad call must end with code 2 and a message on stderr. The malformed "dos" line counts
    // as a usage error even though X.FDB does not exist.
    for (const auto &m : malos) {
        const Salida r = correr(m.args);
        EXPECT_EQ(r.codigo, 2) << m.nombre << ": " << s(r.err);
        EXPECT_FALSE(r.err.isEmpty()) << m.nombre;
    }
    // None of the rejected create calls may leave files in the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
