// SPDX-License-Identifier: Apache-2.0
// Translation of the driver's failure texts, on fixed texts and on Firebird's own words.
#include "BaseTemporal.h"
#include "EstadoGuardado.h"
#include "ServidorPrueba.h"
#include "TextosSistema.h"
#include "db/Errores.h"
#include "db/EstadoConexion.h"
#include "db/Sentencias.h"
#include "DoblesMensajes.h"

namespace sx::test {
using namespace sx::db;
namespace {

// Expected UltimoError texts for the four unique-index violations in the table test below.
const QString kGrupo = QStringLiteral("El grupo de líneas está duplicado. Por favor verifíque antes de continuar.");
const QString kLinea = QStringLiteral("La línea de artículos está duplicada. Por favor verifíque antes de continuar.");
const QString kArticulo = QStringLiteral("Uno de los artículos está duplicado. Por favor verifíque antes de continuar.");
const QString kPolitica = QStringLiteral(
    "El nombre de la política ya existe en la base de datos. Por favor verifíque antes de continuar.");

// Fixture whose only member is a test::EstadoGuardado, held for the whole test around its writes
// to Estado().
class Traduccion : public ::testing::Test {
protected:
    test::EstadoGuardado estado;
};

TEST_F(Traduccion, Tabla)
{
    // F_TraducirError writes UltimoError: patterns match in any case and anywhere in the text,
    // login beats everything, a missing file beats an index, and the GRUPOS index beats the plain
    // ARTS one.
    const struct {
        const char *nombre;
        QString texto;
        QString mensaje;
    } casos[] = {
        {"login", "Your user name and password are not defined. Ask your database administrator to set up a Firebird login.", test::kUsuarioNoValido},
        {"login en mayusculas", "YOUR USER NAME AND PASSWORD ARE NOT DEFINED", test::kUsuarioNoValido},
        {"login en minusculas, en medio", "x\nyour user name and password are not defined\ny", test::kUsuarioNoValido},
        {"archivo, texto original", "[ODBC] File Database is not found", test::kRutaNoValida},
        {"archivo, texto de Firebird",
         "I/O error during \"open\" operation for file \"/x/ACME.FDB\"\n-Error while trying to open file\n-No such file or directory", test::kRutaNoValida},
        {"grupo", "attempt to store duplicate value (visible to active transactions) in unique index \"KVR_MONEDERO_ARTS_GRUPOS_AK1\"", kGrupo},
        {"linea", "in unique index \"kvr_monedero_arts_lineas_ak1\"", kLinea},
        {"articulo", "attempt to store duplicate value (visible to active transactions) in unique index \"KVR_MONEDERO_ARTS_AK1\"", kArticulo},
        {"politica", "in unique index \"KVR_POLITICAS_MONEDERO_AK1\"", kPolitica},
        {"ruta antes que politica", "KVR_POLITICAS_MONEDERO_AK1 ... File Database is not found", test::kRutaNoValida},
        {"login antes que todo", "KVR_MONEDERO_ARTS_AK1 Your user name and password are not defined", test::kUsuarioNoValido},
        {"grupo antes que articulo", "KVR_MONEDERO_ARTS_AK1 KVR_MONEDERO_ARTS_GRUPOS_AK1", kGrupo},
        {"servidor inalcanzable", "Unable to complete network request to host \"srv1\".\n-Failed to establish a connection.", ""},
        {"archivo que no es base", "I/O error during \"read\" operation for file \"/x/y\"", ""},
        {"tabla desconocida", "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-KVR_TIPOS_CLIENTES", ""},
        {"otra violacion", "violation of PRIMARY or UNIQUE KEY constraint \"PK_X\" on table \"X\"", ""},
        {"vacio", "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Seeding "anterior" proves that each case, the empty results included, overwrites the old
        // text.
        Estado().UltimoError = QStringLiteral("anterior");
        F_TraducirError(c.texto);
        EXPECT_EQ(Estado().UltimoError, c.mensaje);
    }
}

// Firebird's real words, through the private server the test script starts.
class ServidorPrivado : public Traduccion {
protected:
    void SetUp() override
    {
        Traduccion::SetUp();
        SX_EXIGIR_SERVIDOR(srv);
        clave = srv.clave;
        ASSERT_TRUE(dir.isValid());
        servidor = srv.servidor;
        // As a "Remota" connection: server, colon, data folder.
        Estado() = EstadoConexion();
        Estado().CarpetaDatos = servidor + u':' + dir.path() + u'/';
        Estado().RutaConfiguracion = RutaConfiguracion(Estado().CarpetaDatos);
        Estado().EmpresaActual = QStringLiteral("ACME");
        Estado().UsuarioBD = QStringLiteral("SYSDBA");
        Estado().ClaveBD = clave;
        // Only the company database is created; System/Config.fdb never exists here, which
        // ArchivoInexistente relies on.
        ASSERT_NO_THROW(CrearBaseDatos(servidor + u':' + dir.filePath("ACME.FDB"), "SYSDBA", clave));
    }
    QTemporaryDir dir;
    QString servidor, clave;
    test::MensajeroGuion mensajes;
};

TEST_F(ServidorPrivado, ConexionCorrectaPorElServidor)
{
    Conexion c;
    ASSERT_TRUE(F_ConectarBD(c, 2, true)) << Estado().UltimoError.toStdString();
    Recordset rs;
    ASSERT_TRUE(F_EjecutarSQL(c, "SELECT MON$REMOTE_PROTOCOL AS P FROM MON$ATTACHMENTS "
                                 "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION", &rs, false));
    // TCPv4 shows the attachment went through the server rather than opening the file directly.
    EXPECT_EQ(rs.campo("P").aTexto(), "TCPv4");
    EXPECT_TRUE(F_DesconectarBD(c, true));
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(ServidorPrivado, ClaveRechazada)
{
    Estado().ClaveBD = clave + "x";
    Conexion directa;
    directa.setConnectionString(F_CadenaConexion(2));
    try {
        directa.abrir();
        FAIL() << "the server took a wrong password";
    } catch (const DbError &e) {
        // Opening directly shows the raw DbError before F_ConectarBD's translation of it is
        // checked.
        EXPECT_EQ(e.numero, 335544472L);
        EXPECT_TRUE(e.descripcion.startsWith("Your user name and password are not defined. Ask your database "
                                             "administrator to set up a Firebird login."))
            << e.descripcion.toStdString();
    }
    // For both destinos the rejected password is what gets reported, even for destino 1, whose
    // file does not exist.
    for (short destino : {short(1), short(2)}) {
        Estado().UltimoError.clear();
        Conexion c;
        EXPECT_FALSE(F_ConectarBD(c, destino, true));
        EXPECT_FALSE(c.abierta());
        EXPECT_EQ(Estado().UltimoError, test::kUsuarioNoValido);
    }
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(ServidorPrivado, ArchivoInexistente)
{
    Estado().EmpresaActual = "NO_EXISTE";
    Conexion directa;
    directa.setConnectionString(F_CadenaConexion(2));
    try {
        directa.abrir();
        FAIL() << "opened a missing file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.descripcion.startsWith("I/O error during \"open\" operation for file"))
            << e.descripcion.toStdString();
    }
    Conexion c;
    EXPECT_FALSE(F_ConectarBD(c, 1, false)); // System/Config.fdb does not exist either
    EXPECT_EQ(Estado().UltimoError, test::kRutaNoValida);
    // Cleared so the second check cannot pass on the first one's value.
    Estado().UltimoError.clear();
    EXPECT_FALSE(F_ConectarBD(c, 2, false));
    EXPECT_EQ(Estado().UltimoError, test::kRutaNoValida);
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(ServidorPrivado, ServidorInalcanzable)
{
    // Nothing listens on port 1 of the loopback.
    Estado().CarpetaDatos = QStringLiteral("127.0.0.1/1:") + dir.path() + u'/';
    Estado().UltimoError = "anterior";
    Conexion c;
    // A network failure matches no pattern, so UltimoError becomes empty, and F_ConectarBD shows
    // no message.
    EXPECT_FALSE(F_ConectarBD(c, 2, false));
    EXPECT_FALSE(c.abierta());
    EXPECT_EQ(Estado().UltimoError, "");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(ServidorPrivado, NadaQuedaAdjuntoTrasLosFallos)
{
    {
        Conexion c;
        ASSERT_TRUE(F_ConectarBD(c, 2, true));
        // Two failures, one silent and one shown, on a connection left open until the block ends.
        EXPECT_FALSE(F_EjecutarSQL(c, "SELEC 1", nullptr, true));
        EXPECT_FALSE(F_EjecutarSQL(c, "SELECT * FROM NO_EXISTE", nullptr, false));
        Recordset rs;
        EXPECT_FALSE(F_ConsultarSQL(c, rs, "SELECT * FROM NO_EXISTE", 1)); // c already open: refused
    }
    Conexion otra;
    Recordset rs;
    ASSERT_TRUE(F_ConectarBD(otra, 2, false));
    ASSERT_TRUE(F_EjecutarSQL(otra, sx::test::kContarOtrosAdjuntos, &rs, false));
    // Counted on a fresh connection: N must be 0 once the earlier one has gone, failures and all.
    EXPECT_EQ(rs.campo("N").aEntero(), 0);
    EXPECT_TRUE(F_DesconectarBD(otra, false));
}

} // namespace
} // namespace sx::test
