// SPDX-License-Identifier: Apache-2.0
// The connection catalogue on real files in a temp program folder, values
// going through the real Perfilon component.
#include "ArchivosPrueba.h"

#include "config/Catalogo.h"
#include "config/ControlPerfilon.h"
#include "config/Rutas.h"
#include "DoblesMensajes.h"

#include <sys/stat.h>

namespace {

using sx::test::Escribir;
using sx::test::Leer;

// Fixture over CarpetasPrueba: each test gets its own ControlPerfilon and MensajeroGuion.
// predeterminado() embeds ruta("programa"), so the default entry these tests expect points at the
// fixture's program folder.
class Catalogo : public sx::test::CarpetasPrueba {
protected:
    // A fatal assert in SetUp skips the test body. Every case therefore runs only with a usable
    // Perfilon component, and the component's own error text is printed when it is not usable.
    void SetUp() override { ASSERT_TRUE(control.valido()) << control.error().toStdString(); }
    // Makes the connections folder, then writes the given bytes unchanged, with no encoding or
    // line-end conversion. Each case sets the exact file contents, and each call overwrites what
    // the previous case left.
    void catalogo(const QByteArray &datos)
    {
        QDir().mkpath(sx::CarpetaConexiones());
        Escribir(sx::RutaCatalogo(), datos);
    }
    // The bytes CrearEntradaPredeterminada is expected to write: CRLF line ends, an empty
    // Servidor, and Carpeta de datos set to the program folder in file-system encoding plus a
    // final '/'.
    QByteArray predeterminado() const
    {
        return "[Local]\r\nTipo de conexion=Local\r\nNombre=Local\r\nServidor=\r\nProtocolo=TCP/IP\r\n"
               "Carpeta de datos="
               + QFile::encodeName(ruta("programa")) + "/\r\n";
    }
    // Tests read mensajes.mostrados to check that no message text was shown. Members are built in
    // declaration order, so mensajes is constructed before control and destroyed after it.
    sx::test::MensajeroGuion mensajes;
    sx::ControlPerfilon control;
};

// First start: neither the folder nor the file exists. One call must create both, write exactly
// the default entry, report no error and show no message.
TEST_F(Catalogo, FirstStartCreatesFolderAndDefaultEntry)
{
    ASSERT_FALSE(sx::ExisteCatalogo());
    ASSERT_FALSE(QFileInfo::exists(sx::CarpetaConexiones()));
    sx::ErrorArchivo error;
    ASSERT_TRUE(sx::CrearEntradaPredeterminada(control, &error));
    EXPECT_FALSE(error);
    EXPECT_TRUE(sx::ExisteCatalogo());
    EXPECT_EQ(Leer(sx::RutaCatalogo()), predeterminado());
    EXPECT_EQ(sx::ListarConexiones(), QStringList{"Local"});
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

// SALDEXA_HOME points at a folder that does not exist. Creation must fail with
// kErrRutaNoEncontrada without making any parent folder, and listing must report the same number.
TEST_F(Catalogo, MissingProgramFolderIsAPathNotFound)
{
    sx::test::Entorno otro("SALDEXA_HOME", QFile::encodeName(ruta("no/existe")));
    sx::ErrorArchivo error;
    EXPECT_FALSE(sx::CrearEntradaPredeterminada(control, &error));
    EXPECT_EQ(error.numero, sx::kErrRutaNoEncontrada);
    EXPECT_FALSE(QFileInfo::exists(ruta("no")));

    // Reset so the next check sees only the error set by ListarConexiones.
    error = {};
    EXPECT_EQ(sx::ListarConexiones(&error), QStringList{});
    EXPECT_EQ(error.numero, sx::kErrRutaNoEncontrada);
}

// The folder exists but the file does not, which is a different error number from a missing
// folder. A directory with the catalogue's name must still not count as the catalogue.
TEST_F(Catalogo, ListingMissingFile)
{
    QDir().mkpath(sx::CarpetaConexiones());
    sx::ErrorArchivo error;
    EXPECT_EQ(sx::ListarConexiones(&error), QStringList{});
    EXPECT_EQ(error.numero, sx::kErrArchivoNoEncontrado);
    EXPECT_FALSE(sx::ExisteCatalogo());
    QDir().mkpath(sx::RutaCatalogo());
    EXPECT_FALSE(sx::ExisteCatalogo()) << "a folder of that name is not the catalogue";
}

// Only section headers are listed. A value such as x=[y], a line starting with a non-blank byte
// before '[', and a deleted *B* header are all skipped. Every bracket is removed and the blanks
// around it are kept: "  [ Mi conexión ]  " gives three spaces on each side. Bytes are read in a
// single-byte code page rather than UTF-8, and duplicates keep file order.
TEST_F(Catalogo, ListingTakesHeaderLinesOnly)
{
    struct Caso {
        const char *que;
        QByteArray datos;
        QStringList nombres;
    };
    const Caso casos[] = {
        {"no section lines", "Tipo de conexion=Local\r\nsin nada\r\n", {}},
        {"empty file", "", {}},
        {"file order, duplicates kept", "[B]\r\n[A]\r\n[B]\r\n", {"B", "A", "B"}},
        {"a value holding [ is no name", "[A]\r\nCarpeta de datos=D:\\[old]\\\r\nx=[y]\r\n", {"A"}},
        {"deleted connections are not listed", "*B*\r\nk=1\r\n[C]\r\n", {"C"}},
        {"brackets removed, the rest kept", "  [ Mi conexi\xf3n ]  \r\n[a]b]\r\n[sin cierre\r\n",
         {"   Mi conexión   ", "ab", "sin cierre"}},
        {"apostrophes as stored", "[O''Brien]\r\n", {"O''Brien"}},
        {"code page", "[Almac\xe9n \x80]\r\n", {"Almacén €"}},
        {"LF line ends, no final one", "[A]\nk=1\n[B]", {"A", "B"}},
        {"CR line ends", "[A]\rk=1\r[B]\r", {"A", "B"}},
        {"binary garbage", QByteArray("\x00\xff[X\x00]\x01\r\n\x1b[Y]\r\n[Z]\r\n", 20), {"Z"}},
    };
    // Each case rewrites the file. The error must stay false even for empty or garbage files,
    // since the file exists.
    for (const Caso &c : casos) {
        catalogo(c.datos);
        sx::ErrorArchivo error;
        EXPECT_EQ(sx::ListarConexiones(&error), c.nombres) << c.que;
        EXPECT_FALSE(error) << c.que;
    }
}

// A 1 MiB value made only of '[' must neither be taken as a header nor stop the listing. B, which
// has no final line end, must still be found.
TEST_F(Catalogo, ListingAHugeLine)
{
    catalogo("[A]\r\nx=" + QByteArray(1 << 20, '[') + "\r\n[B]");
    EXPECT_EQ(sx::ListarConexiones(), (QStringList{"A", "B"}));
}

// Apostrophes are doubled in headers and values ("O'Brien" becomes "O''Brien"). A folder gets the
// final separator of its own style. New sections are appended after the default entry in the order
// they are written, and listing returns names as stored, with the doubled apostrophes.
TEST_F(Catalogo, WritingAConnection)
{
    ASSERT_TRUE(sx::CrearEntradaPredeterminada(control));
    sx::EscribirConexion(control, {"Remota", "O'Brien", "srv'1", "TCP/IP", "D:\\Datos d'Ana"});
    sx::EscribirConexion(control, {"Remota", "Linux", "db.local", "TCP/IP", "/srv/datos/"});
    sx::EscribirConexion(control, {"Remota", "Sin barra", "db", "TCP/IP", "/srv/datos"});
    EXPECT_EQ(Leer(sx::RutaCatalogo()),
              predeterminado()
                  + "[O''Brien]\r\nTipo de conexion=Remota\r\nNombre=O''Brien\r\nServidor=srv''1\r\n"
                    "Protocolo=TCP/IP\r\nCarpeta de datos=D:\\Datos d''Ana\\\r\n"
                    "[Linux]\r\nTipo de conexion=Remota\r\nNombre=Linux\r\nServidor=db.local\r\n"
                    "Protocolo=TCP/IP\r\nCarpeta de datos=/srv/datos/\r\n"
                    "[Sin barra]\r\nTipo de conexion=Remota\r\nNombre=Sin barra\r\nServidor=db\r\n"
                    "Protocolo=TCP/IP\r\nCarpeta de datos=/srv/datos/\r\n");
    EXPECT_EQ(sx::ListarConexiones(), (QStringList{"Local", "O''Brien", "Linux", "Sin barra"}));
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

// In an existing section, keys already present are updated where they stand and unknown keys such
// as BD are kept. Missing keys are added after the section's last key line, before the blank line
// that precedes [B].
TEST_F(Catalogo, RewritingKeepsTheKeysWhereTheyWere)
{
    catalogo("[A]\r\nServidor=viejo\r\nBD=ACME\r\nTipo de conexion=Local\r\n\r\n[B]\r\nNombre=B\r\n");
    sx::EscribirConexion(control, {"Remota", "A", "nuevo", "TCP/IP", "C:\\Datos\\"});
    EXPECT_EQ(Leer(sx::RutaCatalogo()),
              "[A]\r\nServidor=nuevo\r\nBD=ACME\r\nTipo de conexion=Remota\r\nNombre=A\r\nProtocolo=TCP/IP\r\n"
              "Carpeta de datos=C:\\Datos\\\r\n\r\n[B]\r\nNombre=B\r\n");
}

// With no folder and no file, writing alone must create both, so listing then finds only the new
// entry.
TEST_F(Catalogo, WritingCreatesTheMissingFolder)
{
    sx::EscribirConexion(control, {"Local", "Nueva", "", "TCP/IP", "/datos/"});
    EXPECT_EQ(sx::ListarConexiones(), QStringList{"Nueva"});
}

// Section lookup ignores case ("oficina" finds Oficina). A missing key or a missing section reads
// as an empty string, and a successful read shows no message.
TEST_F(Catalogo, ReadingValuesAndRecordingTheCompany)
{
    catalogo("[Oficina]\r\nTipo de conexion=Remota\r\nNombre=Oficina\r\nServidor=srv1\r\nProtocolo=TCP/IP\r\n"
             "Carpeta de datos=D:\\Microsip datos\\\r\n[Otra]\r\nServidor=srv2\r\n");
    EXPECT_EQ(sx::LeerValorConexion(control, "Oficina", sx::kLlaveTipo), "Remota");
    EXPECT_EQ(sx::LeerValorConexion(control, "oficina", sx::kLlaveServidor), "srv1");
    EXPECT_EQ(sx::LeerValorConexion(control, "Oficina", sx::kLlaveBD), "");
    EXPECT_EQ(sx::LeerValorConexion(control, "Falta", sx::kLlaveServidor), "");
    const sx::DatosConexion d = sx::LeerConexion(control, "Oficina");
    EXPECT_EQ(d.tipo, "Remota");
    EXPECT_EQ(d.nombre, "Oficina");
    EXPECT_EQ(d.servidor, "srv1");
    EXPECT_EQ(d.protocolo, "TCP/IP");
    EXPECT_EQ(d.carpeta, "D:\\Microsip datos\\");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());

    // This read's result is discarded. The checks below expect RegistrarEmpresa to put BD=ACME in
    // Oficina, just after its last key and before [Otra].
    sx::LeerValorConexion(control, "Oficina", sx::kLlaveCarpeta);
    sx::RegistrarEmpresa(control, "ACME");
    EXPECT_EQ(sx::LeerValorConexion(control, "Oficina", sx::kLlaveBD), "ACME");
    EXPECT_TRUE(Leer(sx::RutaCatalogo()).contains("Carpeta de datos=D:\\Microsip datos\\\r\nBD=ACME\r\n[Otra]"));
}

// An empty connection name shows the message on each read, not only the first: three reads give
// three identical texts, and each returns an empty string.
TEST_F(Catalogo, EmptyConnectionNameShowsTheMessageOnEveryRead)
{
    catalogo("[A]\r\nServidor=x\r\n");
    for (const QString &llave : {sx::kLlaveTipo, sx::kLlaveServidor, sx::kLlaveCarpeta})
        EXPECT_EQ(sx::LeerValorConexion(control, "", llave), "");
    EXPECT_EQ(mensajes.textos(), QStringList(3, "No se ha especificado Llave."));
}

// Deleting rewrites [B] as *B* and leaves its keys in place. Only whole headers that match in
// exact case are changed, and surrounding blanks and line ends are kept. The name is given as
// listed and encoded to the code page. Unknown, empty or unencodable names change nothing.
TEST_F(Catalogo, Deleting)
{
    struct Caso {
        const char *que;
        QByteArray antes;
        QString nombre;
        QByteArray despues;
    };
    const Caso casos[] = {
        {"header rewritten, keys stay", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "B", "[A]\r\nx=1\r\n*B*\r\ny=2\r\n"},
        {"the name inside a value is left alone", "[A]\r\nCarpeta de datos=D:\\[B]\\\r\n[B]\r\n", "B",
         "[A]\r\nCarpeta de datos=D:\\[B]\\\r\n*B*\r\n"},
        {"exact case", "[B]\r\n", "b", "[B]\r\n"},
        {"every header of that name", "[B]\r\n[C]\r\n[B]\r\n", "B", "*B*\r\n[C]\r\n*B*\r\n"},
        {"blanks around the header kept", "  [B]  \r\n", "B", "  *B*  \r\n"},
        {"apostrophes as listed", "[O''Brien]\r\nNombre=O''Brien\r\n", "O''Brien",
         "*O''Brien*\r\nNombre=O''Brien\r\n"},
        {"code page", "[Almac\xe9n]\r\n", "Almacén", "*Almac\xe9n*\r\n"},
        {"LF line ends and no final line end kept", "[A]\nx=1\n[B]", "B", "[A]\nx=1\n*B*"},
        {"unknown name", "[A]\r\n", "Z", "[A]\r\n"},
        {"empty name marks nothing", "[]\r\n[A]\r\n", "", "[]\r\n[A]\r\n"},
        {"a name outside the code page", "[A]\r\n", "日本", "[A]\r\n"},
    };
    // Every case, including those that change nothing, is expected to return true.
    for (const Caso &c : casos) {
        catalogo(c.antes);
        EXPECT_TRUE(sx::EliminarConexion(c.nombre)) << c.que;
        EXPECT_EQ(Leer(sx::RutaCatalogo()), c.despues) << c.que;
    }
}

// A deleted section is invisible to listing and reading. Writing the same name again appends a
// fresh section at the end instead of reviving the *Oficina* block.
TEST_F(Catalogo, DeletedConnectionIsRecreatedAtTheEnd)
{
    ASSERT_TRUE(sx::CrearEntradaPredeterminada(control));
    sx::EscribirConexion(control, {"Remota", "Oficina", "srv1", "TCP/IP", "D:\\Datos\\"});
    ASSERT_TRUE(sx::EliminarConexion("Oficina"));
    EXPECT_EQ(sx::ListarConexiones(), QStringList{"Local"});
    EXPECT_EQ(sx::LeerValorConexion(control, "Oficina", sx::kLlaveServidor), "");

    sx::EscribirConexion(control, {"Remota", "Oficina", "srv2", "TCP/IP", "E:\\Datos\\"});
    EXPECT_EQ(sx::ListarConexiones(), (QStringList{"Local", "Oficina"}));
    EXPECT_TRUE(Leer(sx::RutaCatalogo()).endsWith("[Oficina]\r\nTipo de conexion=Remota\r\nNombre=Oficina\r\n"
                                                  "Servidor=srv2\r\nProtocolo=TCP/IP\r\nCarpeta de datos=E:\\Datos\\\r\n"));
    EXPECT_EQ(sx::LeerValorConexion(control, "Oficina", sx::kLlaveServidor), "srv2");
}

// With no catalogue, deletion succeeds and creates neither the file nor its folder.
TEST_F(Catalogo, DeletingWithoutAFileDoesNothing)
{
    EXPECT_TRUE(sx::EliminarConexion("Local"));
    EXPECT_FALSE(QFileInfo::exists(sx::RutaCatalogo()));
    EXPECT_FALSE(QFileInfo::exists(sx::CarpetaConexiones()));
}

// Everything outside the matching header survives byte for byte, including NULs, a 1 MiB run and
// mixed LF/CR line ends. QByteArray::replace on the single "[B]" builds the expected file.
TEST_F(Catalogo, BadFilesStayExactlyAsTheyWere)
{
    const QByteArray basura = QByteArray("\x00\xff\x01 [X\r\n", 9) + QByteArray(1 << 20, 'z') + "\n[B]\rk=1";
    catalogo(basura);
    ASSERT_TRUE(sx::EliminarConexion("B"));
    QByteArray esperado = basura;
    esperado.replace("[B]", "*B*");
    EXPECT_EQ(Leer(sx::RutaCatalogo()), esperado);

    // Read-only catalogue: writes and deletions fail silently and change nothing.
    catalogo("[A]\r\nServidor=x\r\n[B]\r\n");
    // With the file at mode 0444, deletion returns false, and writes to an existing or a new name
    // leave the bytes unchanged without showing any message. Listing and reading still work.
    ASSERT_EQ(::chmod(QFile::encodeName(sx::RutaCatalogo()).constData(), 0444), 0);
    EXPECT_FALSE(sx::EliminarConexion("B"));
    sx::EscribirConexion(control, {"Remota", "A", "y", "TCP/IP", "/d/"});
    sx::EscribirConexion(control, {"Remota", "N", "y", "TCP/IP", "/d/"});
    EXPECT_EQ(Leer(sx::RutaCatalogo()), "[A]\r\nServidor=x\r\n[B]\r\n");
    EXPECT_EQ(sx::ListarConexiones(), (QStringList{"A", "B"})) << "reads still work";
    EXPECT_EQ(sx::LeerValorConexion(control, "A", sx::kLlaveServidor), "x");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

} // namespace
