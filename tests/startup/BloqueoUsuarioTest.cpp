// SPDX-License-Identifier: Apache-2.0
// The embedded engine's lock folder is per user: saldexa-admin run as root and
// then, on the same data, as an ordinary user both work, each with a private
// folder (0700, its own) under the runtime folder, or under TMPDIR when there
// is none; FIREBIRD_LOCK, when set, is used as given. Needs root (to make the
// user and run as it); CI runs the tests as root.
#include "Impresion.h"
#include "erpsim/Erpsim.h"
#include "schema/Instalador.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sx::test {
namespace {

// The account UsuarioPrueba creates with useradd when it is missing, and the one runuser runs the
// second install as.
const char *const kUsuario = "saldexa-prueba";

// codigo stays -1 when the run did not end normally, and salida then holds a "no terminó" note
// instead of output.
struct Ejecucion {
    int codigo = -1;
    QString salida;
};

// Waits up to 300000 ms (five minutes). On timeout or abnormal end it kills the process and
// returns codigo -1. Otherwise salida is all of stdout followed by all of stderr, not interleaved,
// so an exact comparison of salida also requires empty stderr.
Ejecucion Correr(const QString &programa, const QStringList &args, const QProcessEnvironment &entorno)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(programa, args);
    Ejecucion e;
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        e.salida = QStringLiteral("no terminó: ") + programa;
        return e;
    }
    e.codigo = p.exitCode();
    e.salida = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    return e;
}

// The unprivileged user, made when missing.
bool UsuarioPrueba(uid_t *uid, gid_t *gid, QString *error)
{
    // The user is looked up again after useradd so uid and gid come from the passwd entry either
    // way. A useradd failure is reported with its own output.
    if (!::getpwnam(kUsuario)) {
        const Ejecucion e = Correr(QStringLiteral("useradd"),
                                   {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                    QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                                    QString::fromLatin1(kUsuario)},
                                   QProcessEnvironment::systemEnvironment());
        if (e.codigo != 0) {
            *error = QStringLiteral("useradd: ") + e.salida;
            return false;
        }
    }
    const passwd *pw = ::getpwnam(kUsuario);
    if (!pw) {
        *error = QStringLiteral("no existe el usuario de prueba");
        return false;
    }
    *uid = pw->pw_uid;
    *gid = pw->pw_gid;
    return true;
}

// Changes the owner of raiz and of every entry below it, hidden ones included. ok is placed after
// the call so every chown still runs after an earlier failure. The result is false if any chown
// failed.
bool CambiarDueno(const QString &raiz, uid_t uid, gid_t gid)
{
    bool ok = ::chown(QFile::encodeName(raiz).constData(), uid, gid) == 0;
    QDirIterator it(raiz, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::chown(QFile::encodeName(it.next()).constData(), uid, gid) == 0 && ok;
    return ok;
}

// "propia" when the folder is a real folder of that user with mode 0700 that the engine used.
QString Estado(const QString &carpeta, uid_t uid)
{
    // lstat, not stat, so a symlink at the path is reported as "no es carpeta" rather than
    // followed. The checks run in order (exists, is a folder, owner, mode, not empty) and the
    // first failure is returned. For example, mode 0755 gives "modo 755".
    struct stat st {};
    if (::lstat(QFile::encodeName(carpeta).constData(), &st) != 0)
        return QStringLiteral("no existe");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("no es carpeta");
    if (st.st_uid != uid)
        return QStringLiteral("de otro usuario (%1)").arg(st.st_uid);
    if ((st.st_mode & 0777) != 0700)
        return QStringLiteral("modo %1").arg(st.st_mode & 0777, 0, 8);
    // An empty folder counts as one the engine never used, even when owner and mode are right.
    if (QDir(carpeta).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return QStringLiteral("vacía");
    return QStringLiteral("propia");
}

// How the run chooses its folder: by TMPDIR (no runtime folder), by
// XDG_RUNTIME_DIR, or by FIREBIRD_LOCK.
enum class Via { Tmp, Runtime, Variable };

// nombre is the gtest case name; via picks which variable entorno sets and which path esperada
// predicts.
struct CasoBloqueo {
    const char *nombre;
    Via via;
};

class BloqueoPorUsuario : public ::testing::TestWithParam<CasoBloqueo> {
protected:
    void SetUp() override
    {
        // Skipped, not failed, without root, since creating the user and running runuser both need
        // it.
        if (::geteuid() != 0)
            GTEST_SKIP() << "hace falta root para crear el usuario de prueba y correr como él";
        QString error;
        ASSERT_TRUE(UsuarioPrueba(&uid, &gid, &error)) << error.toStdString();
        ASSERT_TRUE(dir.isValid());
        // Every user may make its folder here, as in /tmp.
        for (const char *c : {"tmp", "datos", "runtime-root", "runtime-usuario", "lock-root", "lock-usuario"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(c)));
        // The shared TMPDIR gets 01777 (sticky, world-writable, like /tmp) so root and the test
        // user can each create their own lock folder there. The temporary root gets 0755 so the
        // test user can walk into it.
        ASSERT_EQ(::chmod(QFile::encodeName(ruta("tmp")).constData(), 01777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        // Each runtime and lock folder is 0700. The "-usuario" ones are then handed to the test
        // user, so each run gets a private folder owned by whoever runs it.
        for (const char *c : {"runtime-root", "runtime-usuario", "lock-root", "lock-usuario"})
            ASSERT_EQ(::chmod(QFile::encodeName(ruta(c)).constData(), 0700), 0);
        ASSERT_TRUE(CambiarDueno(ruta("runtime-usuario"), uid, gid));
        ASSERT_TRUE(CambiarDueno(ruta("lock-usuario"), uid, gid));
    }

    QString ruta(const char *nombre) const { return dir.filePath(QLatin1String(nombre)); }

    // Starts from this process's environment and drops FIREBIRD_LOCK, XDG_RUNTIME_DIR and
    // ISC_PASSWORD. TMPDIR always points at the shared tmp folder. Only the one variable this
    // case's Via selects is added back, so the runtime and lock arguments matter only for their
    // own case.
    QProcessEnvironment entorno(const char *runtime, const char *lock) const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("FIREBIRD_LOCK"));
        e.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        e.remove(QStringLiteral("ISC_PASSWORD"));
        e.insert(QStringLiteral("TMPDIR"), ruta("tmp"));
        if (GetParam().via == Via::Runtime)
            e.insert(QStringLiteral("XDG_RUNTIME_DIR"), ruta(runtime));
        if (GetParam().via == Via::Variable)
            e.insert(QStringLiteral("FIREBIRD_LOCK"), ruta(lock));
        return e;
    }

    // The folder the run of this case should have used.
    QString esperada(const char *runtime, const char *lock, uid_t deQuien) const
    {
        switch (GetParam().via) {
        case Via::Runtime: return ruta(runtime) + QStringLiteral("/saldexa-firebird");
        case Via::Variable: return ruta(lock);
        case Via::Tmp: break;
        }
        return ruta("tmp") + QStringLiteral("/saldexa-firebird-") + QString::number(deQuien);
    }

    // Created under a fixed /tmp path rather than TMPDIR, and removed with everything in it when
    // the fixture is destroyed.
    QTemporaryDir dir{QStringLiteral("/tmp/sx-bloqueo-XXXXXX")};
    uid_t uid = 0;
    gid_t gid = 0;
};

TEST_P(BloqueoPorUsuario, RootYLuegoUnUsuarioComun)
{
    const QString datos = ruta("datos");
    // Builds the configuration base and the DEMO company in the data folder before either run, and
    // stops at the first failed step.
    erpsim::Resultado r = erpsim::CrearBaseConfiguracion(datos, {QStringLiteral("DEMO")}, true);
    if (r.ok)
        r = erpsim::CrearEmpresa(datos, QStringLiteral("DEMO"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QStringList empresa = {QStringLiteral("--folder"), datos, QStringLiteral("--company"), QStringLiteral("DEMO")};

    const Ejecucion comoRoot =
        Correr(QStringLiteral(SALDEXA_ADMIN), QStringList{QStringLiteral("install")} + empresa,
               entorno("runtime-root", "lock-root"));
    ASSERT_EQ(comoRoot.codigo, 0) << comoRoot.salida.toStdString();
    // Root's run must leave a non-empty 0700 folder owned by uid 0 at the path this case predicts.
    EXPECT_EQ(Estado(esperada("runtime-root", "lock-root", 0), 0), QStringLiteral("propia"));

    // The data made and installed by root is given to the test user so the second run can open the
    // same files.
    ASSERT_TRUE(CambiarDueno(datos, uid, gid));
    // runuser -u <user> -- <admin> version plus the same folder and company arguments, with the
    // user's own runtime or lock folder.
    const Ejecucion comoUsuario =
        Correr(QStringLiteral("runuser"),
               QStringList{QStringLiteral("-u"), QString::fromLatin1(kUsuario), QStringLiteral("--"),
                           QStringLiteral(SALDEXA_ADMIN), QStringLiteral("version")}
                   + empresa,
               entorno("runtime-usuario", "lock-usuario"));
    EXPECT_EQ(comoUsuario.codigo, 0) << comoUsuario.salida.toStdString();
    // Since salida joins stdout and stderr, this exact match also means the user's run wrote
    // nothing to stderr.
    EXPECT_EQ(comoUsuario.salida, QString::number(kVersionMonedero) + u'\n');
    EXPECT_EQ(Estado(esperada("runtime-usuario", "lock-usuario", uid), uid), QStringLiteral("propia"));
    // When a runtime folder or FIREBIRD_LOCK is given, neither run may put anything in TMPDIR. In
    // the Tmp case both folders are expected there.
    if (GetParam().via != Via::Tmp)
        EXPECT_TRUE(QDir(ruta("tmp")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot)) << "se usó TMPDIR";
}

INSTANTIATE_TEST_SUITE_P(Carpetas, BloqueoPorUsuario,
                         ::testing::Values(CasoBloqueo{"sin_runtime_en_tmpdir", Via::Tmp},
                                           CasoBloqueo{"en_xdg_runtime_dir", Via::Runtime},
                                           CasoBloqueo{"firebird_lock_fijada", Via::Variable}),
                         [](const ::testing::TestParamInfo<CasoBloqueo> &i) { return std::string(i.param.nombre); });

} // namespace
} // namespace sx::test
