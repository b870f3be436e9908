// SPDX-License-Identifier: Apache-2.0
// Per-user settings and form positions, in a temp configuration folder.
#include "ArchivosPrueba.h"

#include "config/Configuracion.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <sys/stat.h>

namespace {

using sx::GuardarConfig;
using sx::LeerConfig;

// Permission bits including setuid, setgid and sticky (mask 07777). It returns 0 when stat fails,
// which never equals the modes expected below.
unsigned modo(const QString &ruta)
{
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// No extra setup: each test uses the fixture's own configuration folder.
class Configuracion : public sx::test::CarpetasPrueba {};

// A missing section, or a missing key in an existing section, reads as an empty string.
TEST_F(Configuracion, MissingValuesReadEmpty)
{
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "CONEXION", "Default"), "");
    GuardarConfig(sx::kAppSaldexa, "USUARIO", "Default", "SYSDBA");
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "CONEXION", "Default"), "");
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "USUARIO", "Otra"), "");
}

// Values with settings-file syntax characters, quotes, leading or trailing blanks, an empty value,
// colons and backslashes must all read back exactly as written. A second write replaces the first.
TEST_F(Configuracion, ValuesSurviveAsWritten)
{
    const std::pair<QString, QString> casos[] = {
        {"USUARIO", "SYSDBA"},
        {"SYSDBA", "Contraseña=;#[x] \"entre\" comillas"},
        {"CONEXION", "Oficina, planta alta"},
        {"EMPRESA", "  ACME "},
        {"VACIA", ""},
        {"CARPETA", "srv1:D:\\Datos\\"},
    };
    for (const auto &[seccion, valor] : casos)
        GuardarConfig(sx::kAppSaldexa, seccion, "Default", valor);
    for (const auto &[seccion, valor] : casos)
        EXPECT_EQ(LeerConfig(sx::kAppSaldexa, seccion, "Default"), valor) << seccion.toStdString();

    GuardarConfig(sx::kAppSaldexa, "USUARIO", "Default", "OTRO");
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "USUARIO", "Default"), "OTRO") << "replaced";
}

// Each application key gets its own file under ruta("config/"). The same section and key in two
// files keep separate values.
TEST_F(Configuracion, OneFilePerApplicationKeyUnderTheUsersConfigFolder)
{
    GuardarConfig(sx::kAppSaldexa, "S", "k", "programa");
    GuardarConfig(sx::kAppVelso, "S", "k", "rejilla");
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "S", "k"), "programa");
    EXPECT_EQ(LeerConfig(sx::kAppVelso, "S", "k"), "rejilla");
    EXPECT_TRUE(sx::RutaConfig(sx::kAppSaldexa).startsWith(ruta("config/")));
    EXPECT_NE(sx::RutaConfig(sx::kAppSaldexa), sx::RutaConfig(sx::kAppVelso));
    EXPECT_TRUE(QFile::exists(sx::RutaConfig(sx::kAppSaldexa)));
    EXPECT_TRUE(QFile::exists(sx::RutaConfig(sx::kAppVelso)));
}

// Files are created with mode 0600 and their folder with 0700, and a rewrite keeps 0600. A file
// widened to 0644 must be narrowed by the next write, and the stored password must be unchanged.
TEST_F(Configuracion, FileIsReadableByItsOwnerOnly)
{
    const QString archivo = sx::RutaConfig(sx::kAppSaldexa);
    GuardarConfig(sx::kAppSaldexa, "SYSDBA", "Pwd", "secreta");
    EXPECT_EQ(modo(archivo), 0600u);
    EXPECT_EQ(modo(QFileInfo(archivo).absolutePath()), 0700u);
    GuardarConfig(sx::kAppSaldexa, "SYSDBA", "Pwd", "otra");
    EXPECT_EQ(modo(archivo), 0600u) << "still private after a rewrite";

    // A file left readable by others is tightened by the next write.
    ASSERT_EQ(::chmod(QFile::encodeName(archivo).constData(), 0644), 0);
    GuardarConfig(sx::kAppSaldexa, "USUARIO", "Default", "SYSDBA");
    EXPECT_EQ(modo(archivo), 0600u);
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "SYSDBA", "Pwd"), "otra");
}

// The saved section is "F_" plus the form's object name. Each test starts from position 7,9 and
// size 400x300. pantalla holds the primary screen size, used to work out the centred position.
class PosicionForma : public sx::test::CarpetasPrueba {
protected:
    void SetUp() override
    {
        forma.setObjectName("FormasCobro");
        forma.move(7, 9);
        forma.resize(400, 300);
        pantalla = QGuiApplication::primaryScreen()->geometry().size();
    }
    void guardar(const QString &llave, const QString &valor)
    {
        GuardarConfig(sx::kAppSaldexa, "F_FormasCobro", llave, valor);
    }
    QWidget forma;
    QSize pantalla;
};

// Positions are stored in twips at 15 per pixel here: 100 px becomes 1500, and 300 px becomes
// 4500. Loading into another widget with the same object name restores the same position and size.
TEST_F(PosicionForma, SavedInTwipsUnderTheFormsSection)
{
    forma.move(100, 50);
    forma.resize(300, 200);
    sx::F_GuardarPosicionForma(&forma);
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "F_FormasCobro", "Left"), "1500");
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "F_FormasCobro", "Top"), "750");
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "F_FormasCobro", "Width"), "4500");
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "F_FormasCobro", "Height"), "3000");

    QWidget otra;
    otra.setObjectName("FormasCobro");
    sx::F_CargarPosicionForma(&otra);
    EXPECT_EQ(otra.pos(), QPoint(100, 50));
    EXPECT_EQ(otra.size(), QSize(300, 200));
}

// Left 0 centres the form and uses the stored size. A negative Left moves and resizes nothing. A
// top of -300 twips becomes -20 px. Texts are read up to their first non-number and rounded:
// 3000.2 / 15 gives 200.01, which becomes 200. A form wider than the screen with nothing stored
// stays put.
TEST_F(PosicionForma, Loading)
{
    struct Caso {
        const char *que;
        QStringList guardado; // Left, Top, Width, Height ("-" = not stored)
        QSize tamanoForma;
        QPoint pos;  // expected
        QSize tamano;
    };
    // The centre for the 400x300 form, used even where a stored size replaces it. On a 1920-wide
    // screen cx = (1920 - 400) / 2 = 760.
    const int cx = (pantalla.width() - 400) / 2, cy = (pantalla.height() - 300) / 2;
    const Caso casos[] = {
        {"first run: centred at its designed size", {"-", "-", "-", "-"}, {400, 300}, {cx, cy}, {400, 300}},
        {"all stored", {"1500", "750", "4500", "3000"}, {400, 300}, {100, 50}, {300, 200}},
        {"left 0: centred on the current width, stored size", {"0", "0", "4500", "3000"}, {400, 300},
         {cx, cy}, {300, 200}},
        {"left negative: not moved even with a size", {"-150", "750", "4500", "3000"}, {400, 300}, {7, 9},
         {400, 300}},
        {"negative top is kept when left is positive", {"1500", "-300", "-", "-"}, {400, 300}, {100, -20},
         {400, 300}},
        {"unreadable texts count as missing", {"abc", "", "x9", "-"}, {400, 300}, {cx, cy}, {400, 300}},
        {"leading number read and rounded", {"1500.4 twips", "750abc", "4500", "3000.2"}, {400, 300},
         {100, 50}, {300, 200}},
        {"wider than the screen, nothing stored: not moved", {"-", "-", "-", "-"},
         {pantalla.width() + 200, 300}, {7, 9}, {pantalla.width() + 200, 300}},
    };
    const char *llaves[] = {"Left", "Top", "Width", "Height"};
    for (const Caso &c : casos) {
        // The file is removed so keys from the previous case cannot leak into this one.
        QFile::remove(sx::RutaConfig(sx::kAppSaldexa));
        for (int i = 0; i < 4; ++i)
            if (c.guardado[i] != "-")
                guardar(llaves[i], c.guardado[i]);
        // Restores the known 7,9 position so cases that expect no move can be told apart.
        forma.move(7, 9);
        forma.resize(c.tamanoForma);
        sx::F_CargarPosicionForma(&forma);
        EXPECT_EQ(forma.pos(), c.pos) << c.que;
        EXPECT_EQ(forma.size(), c.tamano) << c.que;
    }
}

// TiposClientes saves under its own section. FormasCobro finds nothing there and keeps its 400x300
// size.
TEST_F(PosicionForma, FormsKeepTheirOwnSections)
{
    QWidget otra;
    otra.setObjectName("TiposClientes");
    otra.move(300, 150);
    otra.resize(200, 100);
    sx::F_GuardarPosicionForma(&otra);
    sx::F_CargarPosicionForma(&forma);
    EXPECT_EQ(forma.size(), QSize(400, 300)) << "nothing stored under F_FormasCobro";
}

} // namespace
