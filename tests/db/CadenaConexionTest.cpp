// SPDX-License-Identifier: Apache-2.0
// Connection strings built from the connection state, and what the driver reads back out of them.
#include "EstadoGuardado.h"

#include "db/Driver.h"
#include "db/EstadoConexion.h"

#include <gtest/gtest.h>

namespace sx::db {
namespace {

const QString kInicio = QStringLiteral("Provider=MSDASQL.1;Extended Properties=Driver=Firebird/InterBase(r) driver;Dbname=");

// Fixture whose only member is a test::EstadoGuardado, which lives for the whole test around the
// writes each case makes to the shared Estado().
class CadenaConexion : public ::testing::Test {
protected:
    test::EstadoGuardado estado;
};

TEST_F(CadenaConexion, FormasDeEjemplo)
{
    // One row of the table: the five state fields to set, the destino to ask for, and the two
    // values expected back, the path after Dbname= and the UID.
    struct Caso {
        const char *nombre;
        QString carpeta, empresa, usuario, clave;
        // The cases show that 1 selects the configuration database and that every other value
        // tried (0, 2 and 7) selects the company file CarpetaDatos + EmpresaActual + ".FDB".
        short destino;
        QString base; // what follows Dbname= up to the fixed tail
        // For destino 1 the expected UID copies usuario, even when it is empty; for every other
        // destino it is SYSDBA whatever usuario holds.
        QString uid;
    };
    // Windows-style data folder with its trailing backslash; the pieces are joined with nothing
    // added, so a folder without the separator runs into the file name ("D:\Datos" + "ACME.FDB"
    // gives "D:\DatosACME.FDB").
    const QString kWin = QStringLiteral("D:\\Datos\\");
    const Caso casos[] = {
        {"local, configuracion", kWin, "ACME", "SYSDBA", "clave", 1, "D:\\Datos\\System\\Config.fdb", "SYSDBA"},
        {"local, empresa", kWin, "ACME", "SYSDBA", "clave", 2, "D:\\Datos\\ACME.FDB", "SYSDBA"},
        {"remota, configuracion", "srv1:" + kWin, "ACME", "SYSDBA", "k", 1, "srv1:D:\\Datos\\System\\Config.fdb", "SYSDBA"},
        {"remota, empresa", "srv1:" + kWin, "ACME", "SYSDBA", "k", 2, "srv1:D:\\Datos\\ACME.FDB", "SYSDBA"},
        {"destino 0 es la empresa", kWin, "ACME", "SYSDBA", "k", 0, "D:\\Datos\\ACME.FDB", "SYSDBA"},
        {"destino 7 es la empresa", kWin, "ACME", "SYSDBA", "k", 7, "D:\\Datos\\ACME.FDB", "SYSDBA"},
        // The configuration string names UsuarioBD; the company one always SYSDBA.
        {"configuracion sin usuario aun", kWin, "ACME", "", "k", 1, "D:\\Datos\\System\\Config.fdb", ""},
        {"empresa sin usuario aun", kWin, "ACME", "", "k", 2, "D:\\Datos\\ACME.FDB", "SYSDBA"},
        {"empresa no elegida", kWin, "", "SYSDBA", "k", 2, "D:\\Datos\\.FDB", "SYSDBA"},
        {"servidor vacio", ":" + kWin, "ACME", "SYSDBA", "k", 2, ":D:\\Datos\\ACME.FDB", "SYSDBA"},
        {"carpeta sin separador final", "D:\\Datos", "ACME", "SYSDBA", "k", 2, "D:\\DatosACME.FDB", "SYSDBA"},
        {"carpeta linux", "/srv/datos/", "ACME", "SYSDBA", "k", 1, "/srv/datos/System/Config.fdb", "SYSDBA"},
        {"carpeta linux, empresa", "/srv/datos/", "ACME", "SYSDBA", "k", 2, "/srv/datos/ACME.FDB", "SYSDBA"},
        {"clave con punto y coma", kWin, "ACME", "SYSDBA", "a;b=c", 2, "D:\\Datos\\ACME.FDB", "SYSDBA"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Estado().CarpetaDatos = c.carpeta;
        // RutaConfiguracion is set from the same folder before each call, because the destino-1
        // string is expected to carry that derived path.
        Estado().RutaConfiguracion = RutaConfiguracion(c.carpeta);
        Estado().EmpresaActual = c.empresa;
        Estado().UsuarioBD = c.usuario;
        Estado().ClaveBD = c.clave;
        // Expected layout: the fixed prefix, the path, then the fixed parameters in this order,
        // with the password written raw even when it holds ';' and '=' (case "a;b=c").
        const QString esperado = kInicio + c.base + QStringLiteral(";JDBCDRIVER=IscDbc;NoWait=Y;Dialect=3;PWD=") + c.clave + QStringLiteral(";UID=") + c.uid;
        EXPECT_EQ(F_CadenaConexion(c.destino), esperado);

        // The driver reads back exactly the pieces it needs.
        const ParametrosCadena p = LeerCadenaConexion(F_CadenaConexion(c.destino));
        // Parsing the string just built must give back the same path, password and user, so the
        // builder and LeerCadenaConexion agree on the format even for a password with separators
        // in it.
        EXPECT_EQ(p.baseDatos, c.base);
        EXPECT_EQ(p.clave, c.clave);
        EXPECT_EQ(p.usuario, c.uid);
        EXPECT_EQ(p.dialecto, 3);
        EXPECT_TRUE(p.sinEspera);
    }
}

TEST_F(CadenaConexion, LeeElEstadoEnElMomento)
{
    // Only the three fields the destino-1 string uses are set; the rest keep what the fixture
    // left.
    Estado().RutaConfiguracion = QStringLiteral("A\\System\\Config.fdb");
    Estado().ClaveBD = QStringLiteral("uno");
    Estado().UsuarioBD = QStringLiteral("SYSDBA");
    const QString antes = F_CadenaConexion(1);
    // A change made after the first call must show in the next one, so the string is built from
    // the state at call time and not kept from before.
    Estado().ClaveBD = QStringLiteral("dos");
    EXPECT_NE(F_CadenaConexion(1), antes);
    EXPECT_TRUE(F_CadenaConexion(1).endsWith(QStringLiteral(";PWD=dos;UID=SYSDBA")));
}

TEST(RutaConfiguracion, SeparadorSegunLaCarpeta)
{
    // The cases expect a trailing separator to decide which one follows; without one, a folder
    // holding '/' gets '/' and any other gets '\', and nothing is inserted between folder and
    // "System" ("/srv/datos" gives "/srv/datosSystem/Config.fdb").
    const struct {
        QString carpeta, ruta;
    } casos[] = {
        {"D:\\Datos\\", "D:\\Datos\\System\\Config.fdb"},
        {"srv1:D:\\Datos\\", "srv1:D:\\Datos\\System\\Config.fdb"},
        {"D:\\Datos", "D:\\DatosSystem\\Config.fdb"},
        {"", "System\\Config.fdb"}, // first attempt with an unknown connection type
        {"srv1:", "srv1:System\\Config.fdb"},
        {"/srv/datos/", "/srv/datos/System/Config.fdb"},
        {"srv1:/srv/datos/", "srv1:/srv/datos/System/Config.fdb"},
        {"localhost/3051:/srv/datos/", "localhost/3051:/srv/datos/System/Config.fdb"},
        {"/srv/datos", "/srv/datosSystem/Config.fdb"},
        {"/srv/odd\\", "/srv/odd\\System\\Config.fdb"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.carpeta.toStdString());
        EXPECT_EQ(RutaConfiguracion(c.carpeta), c.ruta);
    }
}

// Keys match in any case and in any order; a missing key leaves an empty text, dialect 3 or
// no-wait on.
TEST(LeerCadenaConexion, ClavesSinDistinguirMayusculasYValoresPorOmision)
{
    const struct {
        QString cadena;
        QString base, usuario, clave;
        // An unrecognised value falls back to the default as well: Dialect=9 reads as 3 and
        // NoWait=quizas as true; only NoWait=N turns it off.
        int dialecto;
        bool sinEspera;
    } casos[] = {
        {"dbname=/x/a.fdb;uid=ana;pwd=s3;dialect=1;nowait=N", "/x/a.fdb", "ana", "s3", 1, false},
        {"Dbname=/x/a.fdb", "/x/a.fdb", "", "", 3, true},
        {"Dbname=/x/a.fdb;Dialect=9;NoWait=quizas", "/x/a.fdb", "", "", 3, true},
        {"Dbname=h/3050:/x/a.fdb;PWD=;UID=SYSDBA", "h/3050:/x/a.fdb", "SYSDBA", "", 3, true},
        {"Dbname=a.fdb;PWD=p;w;d=1;UID=SYSDBA", "a.fdb", "SYSDBA", "p;w;d=1", 3, true},
        {"UID=SYSDBA;PWD=abc;Dbname=a.fdb", "a.fdb", "SYSDBA", "abc", 3, true},
        {"", "", "", "", 3, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cadena.toStdString());
        const ParametrosCadena p = LeerCadenaConexion(c.cadena);
        EXPECT_EQ(p.baseDatos, c.base);
        EXPECT_EQ(p.usuario, c.usuario);
        EXPECT_EQ(p.clave, c.clave);
        EXPECT_EQ(p.dialecto, c.dialecto);
        EXPECT_EQ(p.sinEspera, c.sinEspera);
    }
}

} // namespace
} // namespace sx::db
