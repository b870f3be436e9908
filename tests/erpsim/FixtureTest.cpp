// SPDX-License-Identifier: Apache-2.0
// The shared fixture: fresh, independent databases reached through the
// connection state by the program's own statement helpers.
#include "ErpFixture.h"
#include "LecturaPrueba.h"
#include "Proceso.h"
#include "db/Numeros.h"
#include "db/Sentencias.h"
#include "erpsim/Erpsim.h"

#include <QFileInfo>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using namespace sx;

// Checks the shared test fixture and the helpers built on it. The fixture test confirms that the
// global connection state points at a fresh data folder holding a configuration database and a
// company named DEMO. It also confirms that the program's own connect, field and procedure helpers
// reach both databases through that state. DatosErp objects are shown to be independent copies
// that take over the global state while alive and hand the earlier state back when destroyed. The
// reading helpers must read absent rows as empty values yet turn a failed query into a test
// failure, and the process runner must tell a normal exit, a crash and a hang apart.
class Fixture : public test::ErpFixture {};

TEST_F(Fixture, EstadoDeConexionApuntaALasBases)
{
    // Estado() is global, so each field is tied to this fixture's folder, including the trailing
    // slash that CarpetaDatos keeps and RutaConfiguracion does not.
    const db::EstadoConexion &e = db::Estado();
    EXPECT_EQ(e.CarpetaDatos, erp().carpeta() + QStringLiteral("/"));
    EXPECT_EQ(e.RutaConfiguracion, erp().carpeta() + QStringLiteral("/System/Config.fdb"));
    EXPECT_EQ(e.EmpresaActual, QStringLiteral("DEMO"));
    EXPECT_EQ(e.UsuarioBD, QStringLiteral("SYSDBA"));
    EXPECT_EQ(e.UsuarioSesion, QStringLiteral("SYSDBA"));
    EXPECT_FALSE(e.ClaveBD.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(erp().rutaEmpresa()));
    EXPECT_TRUE(QFileInfo::exists(erp().rutaConfiguracion()));

    // Each database is opened and closed on its own Conexion, and UltimoError is streamed so that
    // a failed connect shows the driver's message.
    for (short destino : {db::BD_CONFIGURACION, db::BD_EMPRESA}) {
        db::Conexion c;
        EXPECT_TRUE(db::F_ConectarBD(c, destino, true)) << destino << " " << e.UltimoError.toStdString();
        EXPECT_TRUE(db::F_DesconectarBD(c, false));
    }
    db::Conexion c;
    EXPECT_EQ(db::F_ObtenerCampo(QStringLiteral("SELECT NOMBRE_CORTO FROM EMPRESAS"), c, QStringLiteral("NOMBRE_CORTO"),
                                 db::BD_CONFIGURACION),
              QStringLiteral("DEMO"));
    // A procedure call through F_ObtenerDato must return a CATALOGO_ID that is above 1 once read
    // as an integer with ValorEntero.
    EXPECT_GT(db::ValorEntero(db::F_ObtenerDato(QStringLiteral("EXECUTE PROCEDURE GEN_CATALOGO_ID"), QStringLiteral("CATALOGO_ID"))), 1);
}

TEST(DatosErp, CadaUnoEsIndependienteYDevuelveElEstado)
{
    // These made-up values let the test see whether destroying the DatosErp objects puts back
    // exactly what was there before.
    db::Estado().CarpetaDatos = QStringLiteral("/antes/");
    db::Estado().EmpresaActual = QStringLiteral("ANTES");
    QString carpetaA;
    {
        // Each DatosErp builds its own folder and points Estado() at it; b is made last, so b is
        // the one left in the state, as checked below.
        test::DatosErp a;
        test::DatosErp b;
        ASSERT_TRUE(a.valido() && b.valido()) << a.error().toStdString() << b.error().toStdString();
        carpetaA = a.carpeta();
        EXPECT_NE(a.carpeta(), b.carpeta());
        // A change in a's company must not show in b's, which shows that the two folders share no
        // files.
        ASSERT_TRUE(erpsim::Ejecutar(a.rutaEmpresa(), QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'Cambiado'")));
        EXPECT_GT(test::IdDe(a.rutaEmpresa(), QStringLiteral("CLIENTES"), QStringLiteral("Cambiado")), 0);
        EXPECT_EQ(test::IdDe(b.rutaEmpresa(), QStringLiteral("CLIENTES"), QStringLiteral("Cambiado")), 0);
        EXPECT_EQ(db::Estado().CarpetaDatos, b.carpeta() + QStringLiteral("/"));
    }
    // Leaving the scope destroys b and then a, so a's folder is removed and the state ends as it
    // was before a existed, not as b left it.
    EXPECT_FALSE(QFileInfo::exists(carpetaA));
    EXPECT_EQ(db::Estado().CarpetaDatos, QStringLiteral("/antes/"));
    EXPECT_EQ(db::Estado().EmpresaActual, QStringLiteral("ANTES"));
    // The global state is reset so that the made-up folder does not carry over into later tests in
    // this process.
    db::Estado() = db::EstadoConexion{};
}

// The readers of the checks: what is not there reads as NULL, 0 or "" and the
// test goes on; a query that failed fails the test instead of reading as absent.
QString g_ruta; // the statements of EXPECT_NONFATAL_FAILURE reach no locals

TEST_F(Fixture, LecturaFallidaFallaLaPrueba)
{
    g_ruta = erp().rutaEmpresa();
    // Rows that are not there read as NULL, 0 or 0 attachments without failing; each unrunnable
    // query below must add exactly one nonfatal failure whose message contains the given text.
    EXPECT_TRUE(test::Leer(g_ruta, QStringLiteral("SELECT CLIENTE_ID FROM CLIENTES WHERE CLIENTE_ID < 0")).esNulo());
    EXPECT_EQ(test::IdDe(g_ruta, QStringLiteral("CLIENTES"), QStringLiteral("Nadie se llama así")), 0);
    EXPECT_EQ(test::Adjuntos(g_ruta), 0);

    EXPECT_NONFATAL_FAILURE(test::Leer(g_ruta, QStringLiteral("SELECT COUNT(*) FROM NO_EXISTE")), "NO_EXISTE");
    // A division by zero fails while the statement runs, which is a separate case from an unknown
    // table or procedure.
    EXPECT_NONFATAL_FAILURE(test::LeerEntero(g_ruta, QStringLiteral("SELECT 1 / 0 FROM RDB$DATABASE")),
                            "the query failed");
    EXPECT_NONFATAL_FAILURE(test::LeerTexto(g_ruta, QStringLiteral("EXECUTE PROCEDURE NO_EXISTE")), "the query failed");
    EXPECT_NONFATAL_FAILURE(test::IdDe(g_ruta, QStringLiteral("NO_ES_CATALOGO"), QStringLiteral("x")), "NO_ES_CATALOGO");
    // A database file that does not exist must be reported by name, and trying to read it must not
    // create it.
    g_ruta = erp().carpeta() + QStringLiteral("/FALTA.FDB");
    EXPECT_NONFATAL_FAILURE(test::Adjuntos(g_ruta), "FALTA.FDB");
    EXPECT_NONFATAL_FAILURE(test::IdDe(g_ruta, QStringLiteral("CLIENTES"), QStringLiteral("x")), "FALTA.FDB");
    EXPECT_FALSE(QFileInfo::exists(g_ruta));
}

// The helper that runs the command-line programs: a program that hangs is
// killed and reported with its own code, never read as a clean exit.
TEST(Proceso, CodigoDeSalidaColgadoYCaido)
{
    // Each case gives a shell script, a wait in milliseconds, the standard input, and the expected
    // exit code and standard output.
    const struct {
        const char *nombre;
        QString guion;
        int espera;
        QString entrada;
        int codigo;
        QString out;
    } casos[] = {
        {"termina bien", QStringLiteral("printf hola"), 30000, QString(), 0, QStringLiteral("hola")},
        {"su propio código", QStringLiteral("exit 3"), 30000, QString(), 3, QString()},
        {"lee la entrada", QStringLiteral("cat"), 30000, QStringLiteral("a\nb"), 0, QStringLiteral("a\nb")},
        {"se cae", QStringLiteral("kill -9 $$"), 30000, QString(), sx::test::kNoTermino, QString()},
        {"colgado", QStringLiteral("printf antes; exec sleep 60"), 300, QString(), sx::test::kColgado,
         QStringLiteral("antes")},
    };
    // The hung case waits only 300 ms. exec replaces the shell with sleep, so the process the
    // runner stops is the sleeping one, and the "antes" printed before the hang must still come
    // back.
    for (const auto &c : casos) {
        // Names the case in every failure message from this pass of the loop.
        SCOPED_TRACE(c.nombre);
        const sx::test::Salida s =
            sx::test::Correr(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), c.guion}, c.espera, c.entrada);
        EXPECT_EQ(s.codigo, c.codigo) << s.err.toStdString();
        EXPECT_EQ(s.out, c.out);
        // The timeout message must appear for the hung case only, so a crash or a nonzero exit is
        // never reported as a hang.
        EXPECT_EQ(s.err.contains(QStringLiteral("no terminó en 300 ms")), c.codigo == sx::test::kColgado)
            << s.err.toStdString();
    }
}

} // namespace
