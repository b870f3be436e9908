// SPDX-License-Identifier: Apache-2.0
// saldexa-admin: the install driver from the command line, on real stand-in
// company databases.
#include "EmpresaPrueba.h"
#include "TextosSistema.h"
#include "Proceso.h"
#include "ServidorPrueba.h"
#include "schema/Verificacion.h"

namespace sx::test {
namespace {

// Runs the admin program as a child process against test company databases and checks its exit
// codes and printed output for install, version, verify and help. The Admin fixture builds each
// command with the fixture's folder and company and reads back the version log table. Verificar
// installs, then posts three customer sales so that verify has ledger rows, running balances,
// customer attributes and monthly totals to compare; its tests then alter these in known ways. One
// test calls the repair steps directly on two connections to check the row lock against a running
// posting, and the last runs through a server that SX_EXIGIR_SERVIDOR provides.
const QString kAdmin = QStringLiteral(SALDEXA_ADMIN);

// Admin_ always passes --folder and --company before any extra options, so each test adds only
// what differs.
class Admin : public EmpresaPrueba {
protected:
    Salida Admin_(const QString &orden, const QStringList &mas = {})
    {
        return Correr(kAdmin, QStringList{orden, QStringLiteral("--folder"), carpeta, QStringLiteral("--company"), kEmpresa} + mas);
    }
    // Rows are ordered by version and include FECHA_HORA_CREACION, so two snapshots compare
    // directly and a run that rewrote a row would change the list.
    QStringList Registro()
    {
        return Filas(ruta, QStringLiteral("SELECT VERSION_BD, MODULO, FECHA_HORA_CREACION FROM KVR_VERSIONES_BD "
                                          "ORDER BY VERSION_BD"));
    }
};

// A first install prints one "Paso n de N" line for each step up to kVersionMonedero and leaves
// one log row per version. A second install prints no step, still connects, and leaves the log
// rows unchanged down to their creation times; version then prints only the number.
TEST_F(Admin, InstallsToTheLatestVersionAndASecondRunChangesNothing)
{
    Salida s = Admin_(QStringLiteral("install"));
    ASSERT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    for (int paso = 1; paso <= kVersionMonedero; ++paso)
        EXPECT_TRUE(s.out.contains(QStringLiteral("Paso %1 de %2").arg(paso).arg(kVersionMonedero))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("[informacion] Telvoro ..::Saldexa::..: ") + test::kConectado)) << s.out.toStdString();
    const QStringList registro = Registro();
    EXPECT_EQ(registro.size(), kVersionMonedero);

    s = Admin_(QStringLiteral("install"));
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_FALSE(s.out.contains(QStringLiteral("Paso"))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(test::kConectado));
    EXPECT_EQ(Registro(), registro);

    s = Admin_(QStringLiteral("version"));
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("%1\n").arg(kVersionMonedero));
}

TEST_F(Admin, AFailedStepPrintsWhereItStoppedAndExitsNonZero)
{
    // A table named KVR_MONEDERO_PV already exists before install runs, and install is expected to
    // stop at version 1 of N with exit code 1 and no connected message. Version then prints 1.
    Ejecutar(ruta, QStringLiteral("CREATE TABLE KVR_MONEDERO_PV (X INTEGER)"));
    Salida s = Admin_(QStringLiteral("install"));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_FALSE(s.out.contains(test::kConectado));
    EXPECT_TRUE(s.err.contains(QStringLiteral("versión 1 de %1").arg(kVersionMonedero))) << s.err.toStdString();
    s = Admin_(QStringLiteral("version"));
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("1\n"));
}

TEST_F(Admin, AShownErrorIsPrinted)
{
    ASSERT_TRUE(F_CrearTablaVersiones());
    // A log row already holding version 1 makes install break KVR_VERSIONES_BD_PK. The error
    // appears on stdout as an error-level line naming the constraint, and the exit code is 1.
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_VERSIONES_BD (VERSION_BD, MODULO) VALUES (1, 'XX')"));
    const Salida s = Admin_(QStringLiteral("install"));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.contains(QStringLiteral("[error] Telvoro ..::Saldexa::..: "))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("KVR_VERSIONES_BD_PK"))) << s.out.toStdString();
}

// Usage errors exit 2, and install or version against a missing database exit 1. Verify exits 2
// for both kinds, because 1 is its answer for balances that differ. Every case writes to stderr
// starting with the program name and writes nothing to stdout.
TEST_F(Admin, BadUsageAndMissingDatabasesAreReported)
{
    const struct {
        QStringList args;
        int codigo;
    } casos[] = {
        {{}, 2},
        {{QStringLiteral("instalar")}, 2},
        {{QStringLiteral("install"), QStringLiteral("--folder"), carpeta}, 2},
        {{QStringLiteral("install"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company")}, 2},
        {{QStringLiteral("install"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company"), kEmpresa,
          QStringLiteral("--otra"), QStringLiteral("x")},
         2},
        {{QStringLiteral("install"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company"),
          QStringLiteral("NO_EXISTE")},
         1},
        {{QStringLiteral("version"), QStringLiteral("--folder"), carpeta + QStringLiteral("/nada"),
          QStringLiteral("--company"), kEmpresa},
         1},
        // Only verify takes --repair, and it takes no value.
        {{QStringLiteral("install"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company"), kEmpresa,
          QStringLiteral("--repair")},
         2},
        {{QStringLiteral("verify"), QStringLiteral("--repair"), QStringLiteral("--folder"), carpeta}, 2},
        {{QStringLiteral("verify"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company"), kEmpresa,
          QStringLiteral("--repair"), QStringLiteral("si")},
         2},
        // A database that cannot be opened, or has no wallet yet, is an error of the run.
        {{QStringLiteral("verify"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company"),
          QStringLiteral("NO_EXISTE")},
         2},
        {{QStringLiteral("verify"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company"), kEmpresa,
          QStringLiteral("--repair")},
         2},
    };
    for (const auto &c : casos) {
        // Adds the arguments to any failure message so the failing case can be told apart.
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Salida s = Correr(kAdmin, c.args);
        EXPECT_EQ(s.codigo, c.codigo);
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("saldexa-admin: "))) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
    }
    // No case may create the missing database or the version table as a side effect.
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/NO_EXISTE.FDB")));
    EXPECT_FALSE(F_ExisteTabla(QStringLiteral("KVR_VERSIONES_BD")));
}

TEST_F(Admin, HelpPrintsTheUsageOfEveryCommand)
{
    // Both -h and --help print the usage of install, version and verify, including [--repair], on
    // stdout and exit 0.
    for (const QString &ayuda : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const Salida s = Correr(kAdmin, {ayuda});
        EXPECT_EQ(s.codigo, 0);
        EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();
        for (const char *orden : {"install", "version", "verify"})
            EXPECT_TRUE(s.out.contains(QStringLiteral("saldexa-admin %1 ").arg(QLatin1String(orden)))) << s.out.toStdString();
        EXPECT_TRUE(s.out.contains(QStringLiteral("[--repair]"))) << s.out.toStdString();
    }
}

// verify on an installed company where three customers have posted sales.
class Verificar : public Admin {
protected:
    // An ASSERT inside a helper leaves only that helper, so each step checks HasFatalFailure and
    // returns rather than build on a half-made company. After installing, it marks the first
    // customer type as using the wallet and adds an active 10 percent policy with id -1.
    void SetUp() override
    {
        Admin::SetUp();
        if (HasFatalFailure())
            return;
        Instalar();
        if (HasFatalFailure())
            return;
        // FIRST 1 takes any existing row; the id must be above zero for the inserts below.
        const int tipo = Texto(ruta, QStringLiteral("SELECT FIRST 1 TIPO_CLIENTE_ID FROM TIPOS_CLIENTES")).toInt();
        const int articulo = Texto(ruta, QStringLiteral("SELECT FIRST 1 ARTICULO_ID FROM ARTICULOS")).toInt();
        ASSERT_GT(tipo, 0);
        ASSERT_GT(articulo, 0);
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')").arg(tipo));
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, "
                                      "ACTIVO) VALUES (-1, 'General', 10, 'S')"));
        // Prices go 100, 200, 300, so the 10 percent policy gives the three customers wallets of
        // 10, 20 and 30, the figures the expected lines use.
        int precio = 100;
        for (const QString &nombre : {QStringLiteral("Ana López"), QStringLiteral("Beto Ruiz"), QStringLiteral("Ciro Díaz")}) {
            // Each customer gets one sale, which is created and then applied so that it posts to
            // the wallet tables.
            const erpsim::Resultado cli = erpsim::CrearCliente(ruta, nombre, tipo);
            ASSERT_TRUE(cli.ok) << cli.error.toStdString();
            clientes << cli.id;
            erpsim::Documento d;
            d.tipo = 'V';
            d.clienteId = cli.id;
            erpsim::LineaDocto l;
            l.articuloId = articulo;
            l.unidades = 1;
            l.precioConImpuesto = precio;
            d.lineas = {l};
            const erpsim::Resultado docto = erpsim::CrearDocumento(ruta, d);
            ASSERT_TRUE(docto.ok) << docto.error.toStdString();
            const erpsim::Resultado aplicado = erpsim::Aplicar(ruta, docto.id);
            ASSERT_TRUE(aplicado.ok) << aplicado.error.toStdString();
            precio += 100;
        }
    }
    // Ledger sum, running balance and attribute of a customer.
    QString Cifras(int cliente)
    {
        // Selecting from RDB$DATABASE yields exactly one row, so the three subqueries come back as
        // a single row joined with |. A healthy first customer gives "10.00|10.00|10.00".
        return Filas(ruta, QStringLiteral("SELECT CAST((SELECT SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE) FROM KVR_MONEDERO_PV "
                                          "WHERE CLIENTE_ID = %1) AS VARCHAR(20)), "
                                          "CAST((SELECT SALDO FROM KVR_MONEDERO_SALDOS WHERE CLIENTE_ID = %1) AS VARCHAR(20)), "
                                          "CAST((SELECT SALDO_MONEDERO FROM LIBRES_CLIENTES WHERE CLIENTE_ID = %1) AS VARCHAR(20)) "
                                          "FROM RDB$DATABASE")
                                .arg(cliente))
            .value(0);
    }
    // Customer ids in creation order, which the expected names and amounts depend on.
    QList<int> clientes;
};

// After a clean verify, the first customer's running balance is set to 7, the second's attribute
// to 3.5, and the third's running balance row is deleted, which prints as "-". Verify prints one
// line per customer plus a count and exits 1. With --repair it prints the same lines, rebuilds all
// three from the ledger, checks again and exits 0.
TEST_F(Verificar, PrintsEachCustomerThatDiffersAndRepairsThemInOneGo)
{
    ASSERT_EQ(clientes.size(), 3);
    EXPECT_EQ(Cifras(clientes[0]), QStringLiteral("10.00|10.00|10.00"));
    Salida s = Admin_(QStringLiteral("verify"));
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_EQ(s.out, QStringLiteral("Todos los saldos cuadran.\n"));

    Ejecutar(ruta, QStringLiteral("UPDATE KVR_MONEDERO_SALDOS SET SALDO = 7 WHERE CLIENTE_ID = %1").arg(clientes[0]));
    Ejecutar(ruta, QStringLiteral("UPDATE LIBRES_CLIENTES SET SALDO_MONEDERO = 3.5 WHERE CLIENTE_ID = %1").arg(clientes[1]));
    Ejecutar(ruta, QStringLiteral("DELETE FROM KVR_MONEDERO_SALDOS WHERE CLIENTE_ID = %1").arg(clientes[2]));
    const QString distintos = QStringLiteral("Cliente %1 Ana López: libro 10.00, saldo corriente 7.00, atributo 10.00\n"
                                             "Cliente %2 Beto Ruiz: libro 20.00, saldo corriente 20.00, atributo 3.50\n"
                                             "Cliente %3 Ciro Díaz: libro 30.00, saldo corriente -, atributo 30.00\n")
                                  .arg(clientes[0])
                                  .arg(clientes[1])
                                  .arg(clientes[2]);
    s = Admin_(QStringLiteral("verify"));
    EXPECT_EQ(s.codigo, 1) << s.err.toStdString();
    EXPECT_EQ(s.out, distintos + QStringLiteral("3 clientes con saldos distintos.\n"));
    // Looking changes nothing.
    EXPECT_EQ(Cifras(clientes[0]), QStringLiteral("10.00|7.00|10.00"));
    // A second plain verify still exits 1, which shows the first one repaired nothing.
    EXPECT_EQ(Admin_(QStringLiteral("verify")).codigo, 1);

    s = Admin_(QStringLiteral("verify"), {QStringLiteral("--repair")});
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_EQ(s.out, distintos + QStringLiteral("Reparados 3 clientes.\nTodos los saldos cuadran.\n"));
    EXPECT_EQ(Cifras(clientes[0]), QStringLiteral("10.00|10.00|10.00"));
    EXPECT_EQ(Cifras(clientes[1]), QStringLiteral("20.00|20.00|20.00"));
    EXPECT_EQ(Cifras(clientes[2]), QStringLiteral("30.00|30.00|30.00"));
    s = Admin_(QStringLiteral("verify"));
    EXPECT_EQ(s.codigo, 0) << s.out.toStdString();
    // A running balance row made again gets its last date too.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT FECHA_ULT_MOVTO FROM KVR_MONEDERO_SALDOS WHERE CLIENTE_ID = %1")
                              .arg(clientes[2])),
              Texto(ruta, QStringLiteral("SELECT MAX(FECHA) FROM KVR_MONEDERO_PV WHERE CLIENTE_ID = %1").arg(clientes[2])));
}

// The monthly totals are compared and repaired with the balances: a changed
// month, a missing one and one without ledger rows.
TEST_F(Verificar, MonthlyTotalsThatDifferAreNamedAndRepaired)
{
    ASSERT_EQ(clientes.size(), 3);
    // Every customer's month rows, with both totals as text, so the rows before and after repair
    // compare exactly.
    const auto meses = [&] {
        return Filas(ruta,
                     QStringLiteral("SELECT CLIENTE_ID, MES, CAST(ABONOS AS VARCHAR(20)), CAST(PAGOS AS VARCHAR(20)) "
                                    "FROM KVR_MONEDERO_MESES ORDER BY 1, 2"));
    };
    // Three rows: each customer has one month, from their single sale.
    const QStringList antes = meses();
    ASSERT_EQ(antes.size(), 3);
    // The first customer's month cut to its first seven characters, year and month, the form the
    // messages print; the second customer's expected line reuses it.
    const QString mes = Texto(ruta,
                              QStringLiteral("SELECT LEFT(CAST(MES AS VARCHAR(10)), 7) FROM KVR_MONEDERO_MESES "
                                             "WHERE CLIENTE_ID = %1")
                                  .arg(clientes[0]));
    // The first customer's PAGOS is changed, the second's month is deleted, and the third gains a
    // month with no ledger rows. Balances stay equal, so only the months part of each line
    // differs.
    Ejecutar(ruta, QStringLiteral("UPDATE KVR_MONEDERO_MESES SET PAGOS = 1 WHERE CLIENTE_ID = %1").arg(clientes[0]));
    Ejecutar(ruta, QStringLiteral("DELETE FROM KVR_MONEDERO_MESES WHERE CLIENTE_ID = %1").arg(clientes[1]));
    Ejecutar(ruta,
             QStringLiteral("INSERT INTO KVR_MONEDERO_MESES (CLIENTE_ID, MES, ABONOS, PAGOS) "
                            "VALUES (%1, DATE '2001-02-01', 0, 0.01)")
                 .arg(clientes[2]));
    const QString distintos =
        QStringLiteral(
            "Cliente %1 Ana López: libro 10.00, saldo corriente 10.00, atributo 10.00, meses distintos %4\n"
            "Cliente %2 Beto Ruiz: libro 20.00, saldo corriente 20.00, atributo 20.00, meses distintos %4\n"
            "Cliente %3 Ciro Díaz: libro 30.00, saldo corriente 30.00, atributo 30.00, meses distintos 2001-02\n")
            .arg(clientes[0])
            .arg(clientes[1])
            .arg(clientes[2])
            .arg(mes);
    Salida s = Admin_(QStringLiteral("verify"));
    EXPECT_EQ(s.codigo, 1) << s.err.toStdString();
    EXPECT_EQ(s.out, distintos + QStringLiteral("3 clientes con saldos distintos.\n"));

    s = Admin_(QStringLiteral("verify"), {QStringLiteral("--repair")});
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_EQ(s.out, distintos + QStringLiteral("Reparados 3 clientes.\nTodos los saldos cuadran.\n"));
    // Repair restores the original rows exactly, including removing the extra month.
    EXPECT_EQ(meses(), antes);
}

// The company's monthly totals are compared with the ledger's months and
// repaired with the rest: a month changed and one without ledger rows.
TEST_F(Verificar, CompanyMonthsThatDifferAreNamedAndRepaired)
{
    const auto meses = [&] {
        // Grouped by month, so several rows for one month are summed. Before any change there is
        // one month.
        return Filas(ruta, QStringLiteral("SELECT MES, CAST(SUM(ABONOS) AS VARCHAR(20)), CAST(SUM(PAGOS) AS VARCHAR(20)) "
                                          "FROM KVR_MONEDERO_MESES_EMPRESA GROUP BY MES ORDER BY 1"));
    };
    const QStringList antes = meses();
    ASSERT_EQ(antes.size(), 1);
    const QString mes = Texto(ruta, QStringLiteral("SELECT LEFT(CAST(MES AS VARCHAR(10)), 7) FROM KVR_MONEDERO_MESES_EMPRESA"));
    // Adds a month with no ledger rows, then a second row with ABONOS 1 for each later month,
    // which raises the existing month's sum. Both months are reported, and repair returns the
    // table from 3 rows to 1.
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_MONEDERO_MESES_EMPRESA (MES, ABONOS, PAGOS) VALUES (DATE '2001-02-01', 0, 0.01)"));
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_MONEDERO_MESES_EMPRESA (MES, ABONOS, PAGOS) "
                                  "SELECT MES, 1, 0 FROM KVR_MONEDERO_MESES_EMPRESA WHERE MES > DATE '2001-02-01'"));
    const QString distintos = QStringLiteral("Totales de la empresa distintos del libro en los meses 2001-02 %1\n").arg(mes);
    Salida s = Admin_(QStringLiteral("verify"));
    EXPECT_EQ(s.codigo, 1) << s.err.toStdString();
    EXPECT_EQ(s.out, distintos + QStringLiteral("2 meses con totales de la empresa distintos.\n"));

    s = Admin_(QStringLiteral("verify"), {QStringLiteral("--repair")});
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_EQ(s.out, distintos + QStringLiteral("Reparados 2 meses de la empresa.\nTodos los saldos cuadran.\n"));
    EXPECT_EQ(meses(), antes);
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_MESES_EMPRESA")), QStringLiteral("1"));
}

// A repair holds every customer's wallet row: with a posting running it
// stops on the lock conflict before it changes anything.
TEST_F(Verificar, ARepairDoesNotRunUnderAPosting)
{
    // Only the first customer's balance is broken; the posting below holds the second customer's
    // row.
    Ejecutar(ruta, QStringLiteral("UPDATE KVR_MONEDERO_SALDOS SET SALDO = 7 WHERE CLIENTE_ID = %1").arg(clientes[0]));
    // NoWait=Y, so the repair connection gets a conflict error at once instead of waiting for the
    // posting to end.
    const QString cadena = QStringLiteral("Dbname=") + ruta + QStringLiteral(";NoWait=Y;Dialect=3;PWD=;UID=SYSDBA");
    db::Conexion posteo, reparacion;
    posteo.setConnectionString(cadena);
    reparacion.setConnectionString(cadena);
    posteo.abrir();
    reparacion.abrir();
    posteo.beginTrans();
    // KVR_BLOQUEA_SALDO runs inside the open posting transaction, so its hold on the second
    // customer's row lasts until the commit.
    posteo.ejecutar(QStringLiteral("EXECUTE PROCEDURE KVR_BLOQUEA_SALDO %1").arg(clientes[1]));
    reparacion.beginTrans();
    try {
        // TomarSaldos takes every customer's row, so it must meet the held one and throw before
        // anything is changed.
        TomarSaldos(reparacion);
        ADD_FAILURE() << "the running posting's row was taken";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.descripcion.contains(QStringLiteral("conflict"), Qt::CaseInsensitive)) << e.descripcion.toStdString();
    }
    // Rolling back the repair and committing the posting releases the lock, so the repair can be
    // retried.
    reparacion.rollbackTrans();
    posteo.commitTrans();

    // The retry follows the repair order: take every row, find exactly one differing customer,
    // rebuild from the ledger, find none, then commit.
    reparacion.beginTrans();
    TomarSaldos(reparacion);
    ASSERT_EQ(SaldosDistintos(reparacion).size(), 1);
    SaldosDesdeLibro(reparacion);
    EXPECT_TRUE(SaldosDistintos(reparacion).isEmpty());
    reparacion.commitTrans();
    posteo.cerrar();
    reparacion.cerrar();
    EXPECT_EQ(Cifras(clientes[0]), QStringLiteral("10.00|10.00|10.00"));
}

// Through the private server, where the password is checked.
TEST_F(Admin, ThroughAServerThePasswordCounts)
{
    SX_EXIGIR_SERVIDOR(srv);
    const QString &servidor = srv.servidor;
    const QString &clave = srv.clave;

    // The real password with an extra x makes install exit 1 with the server's login error on
    // stderr. The correct one installs every version.
    Salida s = Admin_(QStringLiteral("install"), {QStringLiteral("--server"), servidor, QStringLiteral("--password"),
                                                  clave + QStringLiteral("x")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Your user name and password are not defined"))) << s.err.toStdString();

    s = Admin_(QStringLiteral("install"), {QStringLiteral("--server"), servidor, QStringLiteral("--password"), clave});
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_TRUE(s.out.contains(test::kConectado));
    EXPECT_EQ(Registro().size(), kVersionMonedero);

    // verify takes the same connection: a wrong password is an error of the run.
    s = Admin_(QStringLiteral("verify"), {QStringLiteral("--server"), servidor, QStringLiteral("--password"),
                                          clave + QStringLiteral("x")});
    // For verify the failed login is an error of the run, exit 2, not a report of differing
    // balances.
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Your user name and password are not defined"))) << s.err.toStdString();
    s = Admin_(QStringLiteral("verify"), {QStringLiteral("--server"), servidor, QStringLiteral("--password"), clave});
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_EQ(s.out, QStringLiteral("Todos los saldos cuadran.\n"));
}

} // namespace
} // namespace sx::test
