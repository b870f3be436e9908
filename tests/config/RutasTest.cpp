// SPDX-License-Identifier: Apache-2.0
// Program folder and the separator rule for data folders.
#include "ArchivosPrueba.h"

#include "config/Rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A trailing slash in SALDEXA_HOME is dropped, and a relative value is resolved against the
// current directory. An empty value behaves as if unset, giving the executable's folder.
// Conexiones/Conexiones.txt sits under the program folder.
TEST(Rutas, ProgramFolderFromSaldexaHomeElseTheExecutable)
{
    {
        sx::test::Entorno e("SALDEXA_HOME", "/opt/saldexa/");
        EXPECT_EQ(sx::CarpetaPrograma(), "/opt/saldexa");
        EXPECT_EQ(sx::CarpetaConexiones(), "/opt/saldexa/Conexiones");
        EXPECT_EQ(sx::RutaCatalogo(), "/opt/saldexa/Conexiones/Conexiones.txt");
    }
    {
        sx::test::Entorno e("SALDEXA_HOME", "relativa");
        EXPECT_EQ(sx::CarpetaPrograma(), QDir::current().absoluteFilePath("relativa"));
    }
    {
        sx::test::Entorno e("SALDEXA_HOME", "");
        EXPECT_EQ(sx::CarpetaPrograma(), QCoreApplication::applicationDirPath());
    }
}

// The test lays out build/bin, and usr/bin with usr/lib/saldexa beside it. The build tree uses the
// executable's own folder, while the installed layout uses XDG_DATA_HOME/Saldexa. SALDEXA_HOME
// overrides both.
TEST(Rutas, InstalledProgramKeepsItsFolderPerUser)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString construccion = raiz.filePath("build/bin");
    const QString instalada = raiz.filePath("usr/bin");
    ASSERT_TRUE(QDir().mkpath(construccion));
    ASSERT_TRUE(QDir().mkpath(instalada));
    ASSERT_TRUE(QDir().mkpath(raiz.filePath("usr/lib/saldexa")));
    const QString datosUsuario = raiz.filePath("datos-usuario");
    sx::test::Entorno xdg("XDG_DATA_HOME", datosUsuario.toUtf8());

    // Each row gives an executable folder, a SALDEXA_HOME value (empty meaning none) and the
    // expected program folder.
    const struct {
        const char *nombre;
        QString ejecutable;
        QByteArray home;
        QString esperada;
    } casos[] = {
        {"build tree", construccion, "", construccion},
        {"installed", instalada, "", datosUsuario + "/Saldexa"},
        {"installed, SALDEXA_HOME", instalada, "/srv/saldexa", "/srv/saldexa"},
        {"build tree, SALDEXA_HOME", construccion, "/srv/saldexa", "/srv/saldexa"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Declared inside the loop, so each case sets SALDEXA_HOME and has it restored when the
        // iteration ends.
        sx::test::Entorno home("SALDEXA_HOME", c.home);
        EXPECT_EQ(sx::CarpetaProgramaDe(c.ejecutable), c.esperada);
    }
    // The per-user folder is made, so the catalogue can be created in it.
    EXPECT_TRUE(QFileInfo(datosUsuario + "/Saldexa").isDir());
    EXPECT_FALSE(sx::EsInstalacion(construccion));
    EXPECT_TRUE(sx::EsInstalacion(instalada));
}

// The expected results add the kind of the last separator in the text and leave an existing final
// separator alone. With no separator, a drive ending in ':' gets '\', a plain name gets '/', and
// an empty string gets '\'.
TEST(Rutas, FinalSeparatorFollowsTheFoldersStyle)
{
    const std::pair<QString, QString> casos[] = {
        {"D:\\Datos", "D:\\Datos\\"},
        {"D:\\Datos\\", "D:\\Datos\\"},
        {"srv1:D:\\Datos", "srv1:D:\\Datos\\"},
        {"srv1:D:\\Datos\\", "srv1:D:\\Datos\\"},
        {"D:", "D:\\"},
        {"srv1:D:", "srv1:D:\\"},
        {"/srv/datos", "/srv/datos/"},
        {"/srv/datos/", "/srv/datos/"},
        {"srv1:/srv/datos", "srv1:/srv/datos/"},
        {"C:\\mixta/", "C:\\mixta/"},
        {"C:\\mixta/datos", "C:\\mixta/datos/"},
        {"datos", "datos/"},
        {"", "\\"},
    };
    for (const auto &[carpeta, esperado] : casos)
        EXPECT_EQ(sx::AgregarSeparador(carpeta), esperado) << carpeta.toStdString();
}

// Parts are joined with the separator of the folder's own style, and a "server:" prefix is kept
// unchanged.
TEST(Rutas, JoinUsesTheFoldersSeparator)
{
    const QStringList config{"System", "Config.fdb"};
    EXPECT_EQ(sx::UnirRuta("srv1:D:\\Datos\\", config), "srv1:D:\\Datos\\System\\Config.fdb");
    EXPECT_EQ(sx::UnirRuta("C:\\Microsip datos\\", config), "C:\\Microsip datos\\System\\Config.fdb");
    EXPECT_EQ(sx::UnirRuta("/srv/datos/", config), "/srv/datos/System/Config.fdb");
    EXPECT_EQ(sx::UnirRuta("srv1:/srv/datos/", config), "srv1:/srv/datos/System/Config.fdb");
}

} // namespace
