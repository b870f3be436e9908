// SPDX-License-Identifier: Apache-2.0
// The INI reader/writer and the Windows-1252 text under it, on real files.
#include "ArchivosPrueba.h"

#include "profile/IniPerfil.h"
#include "profile/TextoPerfil.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ctlini::EscribirPerfil;
using ctlini::LeerPerfil;
using sx::test::Escribir;
using sx::test::Leer;

// Builds all 256 byte values in order and expects decoding to give one character per byte and
// encoding to give the same bytes back, so no byte is lost or merged, even where the code page
// assigns no character.
TEST(Ansi, EveryByteSurvivesARoundTrip)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString texto = ctlini::DecodificarAnsi(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(ctlini::CodificarAnsi(texto), todos);
}

TEST(Ansi, CodePageCharacters)
{
    // Each case pairs text with the bytes that encoding should give, and a '?' in those bytes
    // marks text the code page cannot hold.
    const std::pair<QString, QByteArray> casos[] = {
        {QStringLiteral("€"), "\x80"},
        {QStringLiteral("Ÿ"), "\x9f"},
        {QStringLiteral("‘’“”"), "\x91\x92\x93\x94"},
        {QStringLiteral("Sección año ü"), "Secci\xf3n a\xf1o \xfc"},
        {QStringLiteral("ĉ日"), "??"},
        {QStringLiteral("a😀b"), "a?b"}, // one '?' per character, not per UTF-16 unit
    };
    for (const auto &[texto, bytes] : casos) {
        EXPECT_EQ(ctlini::CodificarAnsi(texto), bytes) << texto.toStdString();
        EXPECT_EQ(ctlini::RepresentableEnAnsi(texto), !bytes.contains('?')) << texto.toStdString();
    }
    // Decoding is also checked on its own: bytes 0x80 and 0xF1 must give the euro sign and ñ.
    EXPECT_EQ(ctlini::DecodificarAnsi("\x80\xf1"), QStringLiteral("€ñ"));
}

// Gives each test its own temporary folder. archivo() is the profile path inside it, and
// sobrantes() lists leftover files, hidden ones included, so tests can check that writes leave no
// temporary file behind.
class Ini : public ::testing::Test {
protected:
    QString archivo() const { return dir.filePath("perfil.ini"); }
    QStringList sobrantes() const
    {
        // QStringList::filter matches substrings, so any name containing ".tmp" counts, not only
        // names ending in it.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(".tmp");
    }
    QTemporaryDir dir;
};

TEST_F(Ini, Reading)
{
    // Each case holds the raw file bytes, the section and key asked for, and the result expected,
    // with def meaning not found.
    struct Caso {
        const char *que;
        QByteArray contenido;
        QString seccion, llave, esperado;
    };
    // No case stores this value, so a missing entry can be told apart from an empty value.
    const QString def = "<def>";
    const Caso casos[] = {
        {"plain", "[Local]\r\nServidor=srv1\r\n", "Local", "Servidor", "srv1"},
        {"names without case", "[LOCAL]\r\nservidor=x\r\n", "local", "SERVIDOR", "x"},
        {"blanks around names and value", "  [ Local ]  \r\n  Servidor  =   a b  \r\n", "Local", "Servidor", "a b"},
        {"tabs are blanks", "[L]\r\nk=\tv\t\r\n", "L", "k", "v"},
        {"value holding =", "[L]\r\nk=a=b\r\n", "L", "k", "a=b"},
        {"missing section", "[L]\r\nk=1\r\n", "X", "k", def},
        {"missing key", "[L]\r\nk=1\r\n", "L", "j", def},
        {"empty value is a value", "[L]\r\nk=\r\n", "L", "k", ""},
        {"first section of a name", "[L]\r\na=1\r\n[l]\r\na=2\r\nb=3\r\n", "L", "a", "1"},
        {"only the first section counts", "[L]\r\na=1\r\n[l]\r\nb=3\r\n", "L", "b", def},
        {"first key of a name", "[L]\r\na=1\r\nA=2\r\n", "L", "a", "1"},
        {"LF line ends, no final one", "[L]\na=1\nb=2", "L", "b", "2"},
        {"CR line ends", "[L]\ra=1\r", "L", "a", "1"},
        {"keys before any section", "a=1\r\n[L]\r\n", "L", "a", def},
        {"line without =", "[L]\r\nk\r\n", "L", "k", def},
        {"deleted header is no section", "[A]\r\nx=1\r\n*B*\r\ny=2\r\n", "B", "y", def},
        {"lines after a deleted header stay in the section above", "[A]\r\nx=1\r\n*B*\r\ny=2\r\n", "A", "y", "2"},
        {"code page", "[Secci\xf3n]\r\nk=\x80 \xe9\r\n", "Sección", "k", "€ é"},
        {"accents match without case", "[SECCI\xd3N]\r\nk=1\r\n", "sección", "k", "1"},
        {"garbage lines", QByteArray("\x00\xff\x01[L]\xfe\r\n[L]\r\nk=v", 17), "L", "k", "v"},
        {"value with brackets", "[L]\r\nCarpeta de datos=D:\\[old]\\\r\n", "L", "Carpeta de datos", "D:\\[old]\\"},
    };
    // The same file is overwritten for each case, so no case depends on the one before it.
    for (const Caso &c : casos) {
        Escribir(archivo(), c.contenido);
        EXPECT_EQ(LeerPerfil(archivo(), c.seccion, c.llave, def), c.esperado) << c.que;
    }
    // A missing file and a file in a missing folder both read as the default rather than failing.
    EXPECT_EQ(LeerPerfil(dir.filePath("no-existe.ini"), "L", "k", def), def);
    EXPECT_EQ(LeerPerfil(dir.filePath("falta/perfil.ini"), "L", "k", def), def);
}

TEST_F(Ini, ReadingAHugeLine)
{
    // A 1 MiB value checks that lines have no fixed length limit and that the key after the long
    // line is still found.
    const QByteArray grande(1 << 20, 'x');
    Escribir(archivo(), "[L]\r\nlargo=" + grande + "\r\nk=fin\r\n");
    EXPECT_EQ(LeerPerfil(archivo(), "L", "largo").size(), grande.size());
    EXPECT_EQ(LeerPerfil(archivo(), "L", "k"), "fin");
}

TEST_F(Ini, Writing)
{
    struct Caso {
        const char *que;
        QByteArray antes;
        QString seccion, llave, valor;
        QByteArray despues;
    };
    // New headers and keys are written with CRLF even in an LF file, while a replaced value keeps
    // its line's own end. The key keeps its spelling and the blanks before '=', and drops the
    // blanks after it.
    const Caso casos[] = {
        {"empty file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"replace in place, key keeps its spelling", "[S]\r\nKey = old \r\nz=1\r\n", "s", "KEY", "new",
         "[S]\r\nKey =new\r\nz=1\r\n"},
        {"replace keeps LF line ends", "[S]\nk=1\nz=2\n", "S", "k", "9", "[S]\nk=9\nz=2\n"},
        {"replace on a last line without line end", "[S]\r\nk=1", "S", "k", "22", "[S]\r\nk=22"},
        {"new key after the section's last line, before blank lines",
         "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n", "A", "c", "3", "[A]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=1\r\n"},
        {"new key, blank lines at the end of the file", "[A]\r\na=1\r\n  \r\n\t\r\n", "A", "b", "2",
         "[A]\r\na=1\r\nb=2\r\n  \r\n\t\r\n"},
        {"new key in a last section without final line end", "[A]\r\na=1", "A", "b", "2",
         "[A]\r\na=1\r\nb=2\r\n"},
        {"new key right after a bare header", "[A]\r\n[B]\r\n", "A", "a", "1", "[A]\r\na=1\r\n[B]\r\n"},
        {"new section at the end", "[A]\r\na=1\r\n", "B", "b", "2", "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
        {"new section after a last line without line end", "[A]\r\na=1", "B", "b", "2",
         "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
        {"new section in a LF file", "[A]\na=1\n", "B", "b", "2", "[A]\na=1\n[B]\r\nb=2\r\n"},
        {"code page both ways", "[SECCI\xd3N]\r\n", "sección", "k", "año €", "[SECCI\xd3N]\r\nk=a\xf1o \x80\r\n"},
        {"characters outside the code page", "", "S", "k", "日本", "[S]\r\nk=??\r\n"},
        {"line breaks in a value become blanks", "", "S", "k", "x\r\n[Otra]\ny", "[S]\r\nk=x [Otra] y\r\n"},
        {"a deleted section gets a fresh one", "*S*\r\nk=1\r\n", "S", "k", "2", "*S*\r\nk=1\r\n[S]\r\nk=2\r\n"},
        {"empty value", "[S]\r\nk=1\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
    };
    // The whole file is compared byte for byte after each write, and leftovers are checked once
    // after all cases.
    for (const Caso &c : casos) {
        Escribir(archivo(), c.antes);
        EXPECT_TRUE(EscribirPerfil(archivo(), c.seccion, c.llave, c.valor)) << c.que;
        EXPECT_EQ(Leer(archivo()), c.despues) << c.que;
    }
    EXPECT_TRUE(sobrantes().isEmpty()) << sobrantes().join(',').toStdString();
}

TEST_F(Ini, WritingCreatesTheFileWithOneSection)
{
    ASSERT_FALSE(QFile::exists(archivo()));
    // Writing to a missing file in an existing folder creates it holding just the one section and
    // key, and it reads back with the names in another case.
    EXPECT_TRUE(EscribirPerfil(archivo(), "Local", "Tipo de conexion", "Local"));
    EXPECT_EQ(Leer(archivo()), "[Local]\r\nTipo de conexion=Local\r\n");
    EXPECT_EQ(LeerPerfil(archivo(), "local", "tipo de conexion"), "Local");
}

TEST_F(Ini, WritingLeavesEveryOtherByteAlone)
{
    const QByteArray basura("\xff\x00junk \x81\x8d\r\n", 12);
    const QByteArray grande = "  " + QByteArray(1 << 20, 'y');
    // The file opens with bytes that form no valid line, holds a 1 MiB line starting with blanks,
    // and mixes LF, CR and CRLF line ends. The only change allowed is b=1 becoming b=2.
    const QByteArray antes = basura + "[A]\r\n" + grande + "\n[B]\rb=1\r\n;comentario\r\n";
    Escribir(archivo(), antes);
    ASSERT_TRUE(EscribirPerfil(archivo(), "B", "b", "2"));
    QByteArray esperado = antes;
    // "b=1" occurs once in antes, so this replacement yields exactly the expected file.
    esperado.replace("b=1", "b=2");
    EXPECT_EQ(Leer(archivo()), esperado);
}

TEST_F(Ini, RefusedNamesLeaveTheFileAlone)
{
    const QByteArray antes = "[S]\r\nk=1\r\n";
    // Each pair must be refused: an empty or blank section, an empty key, a ']' in a section, an
    // '=' or '[' in a key, or a line break in either.
    const std::pair<QString, QString> casos[] = {
        {"", "k"}, {"S", ""}, {"  ", "k"}, {"a]b", "k"}, {"S", "a=b"}, {"S", "[k"}, {"S\r\n[X]", "k"}, {"S", "k\nx"},
    };
    for (const auto &[seccion, llave] : casos) {
        Escribir(archivo(), antes);
        EXPECT_FALSE(EscribirPerfil(archivo(), seccion, llave, "v")) << seccion.toStdString() << "/" << llave.toStdString();
        EXPECT_EQ(Leer(archivo()), antes);
    }
}

TEST_F(Ini, FailedWritesLeaveEverythingAsItWas)
{
    const QByteArray antes = "[S]\r\nk=1\r\n";
    // A file marked read-only is never written, whoever runs the program.
    Escribir(archivo(), antes);
    // Sets mode 0444. The two attempts below cover replacing an existing key and adding a new
    // section.
    ASSERT_TRUE(QFile::setPermissions(archivo(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_FALSE(EscribirPerfil(archivo(), "S", "k", "2"));
    EXPECT_FALSE(EscribirPerfil(archivo(), "T", "k", "2"));
    EXPECT_EQ(Leer(archivo()), antes);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(archivo()).constData(), &st), 0);
    // The mode must still be exactly 0444, so a failed write leaves permissions alone too.
    EXPECT_EQ(st.st_mode & 07777, 0444u);

    // A missing folder is not created.
    const QString enFalta = dir.filePath("falta/perfil.ini");
    EXPECT_FALSE(EscribirPerfil(enFalta, "S", "k", "1"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("falta")));

    // A folder where the file should be.
    ASSERT_TRUE(QDir(dir.path()).mkdir("carpeta.ini"));
    EXPECT_FALSE(EscribirPerfil(dir.filePath("carpeta.ini"), "S", "k", "1"));
    // The folder must be neither removed nor replaced by a file.
    EXPECT_TRUE(QFileInfo(dir.filePath("carpeta.ini")).isDir());

    EXPECT_TRUE(sobrantes().isEmpty()) << sobrantes().join(',').toStdString();
}

// Root reads any file whatever its mode. While one of these lives, this thread
// reaches files as another user (Linux file system uid): root's override of
// file modes is dropped for this thread only, and comes back when it goes.
class ComoUsuario {
public:
    // setfsuid returns the previous file system uid, which is kept so the destructor can restore
    // it.
    explicit ComoUsuario(uid_t uid) : anterior_(static_cast<uid_t>(::setfsuid(uid)))
    {
        // setfsuid returns the previous value whether or not it made the change, so reading the
        // current value back is the only check that the switch took place.
        activo_ = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == uid; // -1 only reads it back
    }
    // Restores the saved uid when the object leaves scope, including when an ASSERT returns early.
    ~ComoUsuario() { ::setfsuid(anterior_); }
    // Copies are deleted so the saved uid is restored exactly once.
    ComoUsuario(const ComoUsuario &) = delete;
    ComoUsuario &operator=(const ComoUsuario &) = delete;
    bool activo() const { return activo_; }

private:
    uid_t anterior_;
    bool activo_ = false;
};

// A file that exists but cannot be read is not taken for an empty one and
// replaced. The folder stays writable, so only the failed read stops the write.
TEST_F(Ini, UnreadableFileIsNotReplaced)
{
    const QByteArray antes = "[S]\r\nk=1\r\n";
    Escribir(archivo(), antes);
    // Only the owner's write bit is left (mode 0200), so the file can be opened for writing but
    // not read.
    ASSERT_TRUE(QFile::setPermissions(archivo(), QFile::WriteOwner));
    const QByteArray carpeta = QFile::encodeName(dir.path()), ruta = QFile::encodeName(archivo());
    // As root, mode 0200 does not stop reading. So the folder and file are handed to another uid
    // and this thread acts as that uid, while other users rely on the mode alone.
    if (::geteuid() == 0) {
        const uid_t nadie = 65534; // "nobody": owns the folder and the file, may not read the file
        ASSERT_EQ(::chown(carpeta.constData(), nadie, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chown(ruta.constData(), nadie, static_cast<gid_t>(-1)), 0);
        ComoUsuario como(nadie);
        ASSERT_TRUE(como.activo()) << "setfsuid refused";
        // Checks directly that open fails with EACCES before calling the writer, so a pass comes
        // from the unreadable file and not from another cause.
        const int fd = ::open(ruta.constData(), O_RDONLY);
        // errno is saved at once because close may change it.
        const int causa = errno;
        if (fd >= 0)
            ::close(fd);
        ASSERT_LT(fd, 0) << "the file is still readable";
        ASSERT_EQ(causa, EACCES);
        EXPECT_FALSE(EscribirPerfil(archivo(), "S", "j", "2"));
    } else {
        EXPECT_FALSE(EscribirPerfil(archivo(), "S", "j", "2"));
    }
    // Read permission is given back so the file can be compared with the original bytes.
    ASSERT_TRUE(QFile::setPermissions(archivo(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(Leer(archivo()), antes);
    EXPECT_TRUE(sobrantes().isEmpty()) << sobrantes().join(',').toStdString();
}

TEST_F(Ini, WriteKeepsPermissionsAndWritesThroughALink)
{
    Escribir(archivo(), "[S]\r\nk=1\r\n");
    ::chmod(QFile::encodeName(archivo()).constData(), 0640);
    ASSERT_TRUE(EscribirPerfil(archivo(), "S", "k", "2"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(archivo()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const QString enlace = dir.filePath("enlace.ini");
    // Through a symbolic link, the write must change the target and leave the link itself a link.
    ASSERT_TRUE(QFile::link(archivo(), enlace));
    ASSERT_TRUE(EscribirPerfil(enlace, "S", "k", "3"));
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_EQ(Leer(archivo()), "[S]\r\nk=3\r\n");
}

TEST_F(Ini, SameValueDoesNotRewriteTheFile)
{
    Escribir(archivo(), "[S]\r\nk=1\r\n");
    struct stat antes {}, despues {};
    ::stat(QFile::encodeName(archivo()).constData(), &antes);
    ASSERT_TRUE(EscribirPerfil(archivo(), "S", "k", "1"));
    ::stat(QFile::encodeName(archivo()).constData(), &despues);
    // Writing the value already stored must succeed without replacing the file. The unchanged
    // inode number shows it was not swapped for a new file.
    EXPECT_EQ(antes.st_ino, despues.st_ino);
}

} // namespace
