// SPDX-License-Identifier: Apache-2.0
// The development entry: --company/--folder straight into the main window.
#include "EntornoInicio.h"

#include "main/Principal.h"
#include "startup/Desarrollo.h"

namespace sx::test {
namespace {

// Table-driven check of LeerEntradaDesarrollo. Each row gives the argument list and the expected
// pedida flag, company, folder, password and whether an error text comes back. Qt's own options
// such as -platform leave the request off. --company alone, or --company as the last argument with
// no value, is requested but reported as an error. An option name standing where a value should be
// is not taken as that value.
TEST(EntradaDesarrollo, Argumentos)
{
    struct Caso {
        const char *nombre;
        QStringList args;
        bool pedida;
        QString empresa, carpeta, clave;
        // Only whether the returned error text is non-empty is compared; its wording is not.
        bool error;
    } casos[] = {
        {"sin argumentos", {}, false, {}, {}, {}, false},
        {"argumentos de Qt", {QStringLiteral("-platform"), QStringLiteral("offscreen")}, false, {}, {}, {}, false},
        {"completa",
         {QStringLiteral("--company"), QStringLiteral("DEMO"), QStringLiteral("--folder"), QStringLiteral("/d"),
          QStringLiteral("--password"), QStringLiteral("pw")},
         true, QStringLiteral("DEMO"), QStringLiteral("/d"), QStringLiteral("pw"), false},
        {"falta la carpeta", {QStringLiteral("--company"), QStringLiteral("DEMO")}, true, QStringLiteral("DEMO"), {}, {},
         true},
        {"valor ausente al final", {QStringLiteral("--folder"), QStringLiteral("/d"), QStringLiteral("--company")}, true,
         {}, QStringLiteral("/d"), {}, true},
        {"otra opción en lugar del valor",
         {QStringLiteral("--company"), QStringLiteral("--folder"), QStringLiteral("/d")}, true, {}, {}, {}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const EntradaDesarrollo e = LeerEntradaDesarrollo(c.args);
        EXPECT_EQ(e.pedida, c.pedida);
        EXPECT_EQ(e.empresa, c.empresa);
        EXPECT_EQ(e.carpeta, c.carpeta);
        EXPECT_EQ(e.clave, c.clave);
        // On a mismatch the reported text is streamed, so the failure shows what
        // LeerEntradaDesarrollo said.
        EXPECT_EQ(!e.error.isEmpty(), c.error) << e.error.toStdString();
    }
}

// Uses EntornoInicio's data folder, configuration helpers and its message and window seams
// unchanged.
class EntradaDirecta : public EntornoInicio {};

TEST_F(EntradaDirecta, AbreLaVentanaPrincipalDeLaEmpresa)
{
    crearConfiguracion({QStringLiteral("DEMO")});
    erpsim::Opciones o;
    o.datosEjemplo = false;
    o.escriturasAsincronas = true;
    // DEMO.FDB has to exist in the data folder before the direct entry can open it. Creation must
    // succeed or the rest is meaningless.
    const erpsim::Resultado r = erpsim::CrearEmpresa(datos, QStringLiteral("DEMO"), o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    EntradaDesarrollo e = LeerEntradaDesarrollo(
        {QStringLiteral("--company"), QStringLiteral("DEMO"), QStringLiteral("--folder"), datos});
    QString error;
    ASSERT_TRUE(AbrirEmpresaDirecta(e, &error)) << error.toStdString();
    const db::EstadoConexion &s = db::Estado();
    EXPECT_EQ(s.EmpresaActual, QStringLiteral("DEMO"));
    // The folder is stored with a trailing slash, e.g. datos "/tmp/x" becomes "/tmp/x/". The
    // configuration path below is built from the same folder.
    EXPECT_EQ(s.CarpetaDatos, datos + u'/');
    EXPECT_EQ(s.RutaConfiguracion, datos + QStringLiteral("/System/Config.fdb"));
    EXPECT_EQ(s.UsuarioSesion, QStringLiteral("SYSDBA"));
    EXPECT_EQ(s.UsuarioBD, QStringLiteral("SYSDBA"));
    EXPECT_FALSE(s.ClaveBD.isEmpty());
    // The third ';'-separated field of the company connection string (index 2) must name the
    // company database file.
    EXPECT_EQ(db::F_CadenaConexion(db::BD_EMPRESA).section(u';', 2, 2),
              QStringLiteral("Dbname=") + datos + QStringLiteral("/DEMO.FDB"));
    EXPECT_NE(ventana<Principal>(QStringLiteral("Principal")), nullptr);
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

// Two refusals. A missing company file names its full path in the error and opens no window. When
// LeerEntradaDesarrollo already reported a missing folder, AbrirEmpresaDirecta fails with exactly
// that text.
TEST_F(EntradaDirecta, EmpresaInexistenteSeRechazaSinVentana)
{
    EntradaDesarrollo e = LeerEntradaDesarrollo(
        {QStringLiteral("--company"), QStringLiteral("NADA"), QStringLiteral("--folder"), datos});
    QString error;
    EXPECT_FALSE(AbrirEmpresaDirecta(e, &error));
    EXPECT_TRUE(error.contains(datos + QStringLiteral("/NADA.FDB"))) << error.toStdString();
    EXPECT_EQ(ventana(QStringLiteral("Principal")), nullptr);

    e = LeerEntradaDesarrollo({QStringLiteral("--company"), QStringLiteral("NADA")});
    EXPECT_FALSE(AbrirEmpresaDirecta(e, &error));
    EXPECT_EQ(error, e.error);
}

} // namespace
} // namespace sx::test
