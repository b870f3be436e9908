// SPDX-License-Identifier: Apache-2.0
// The administrator password: in the desktop's secret store when one runs
// (ctest runs these cases again under tests/config/con_almacen.sh, a private
// session bus with GNOME Keyring, which sets SALDEXA_PRUEBA_ALMACEN), else in
// the settings file with one comment line saying why.
#include "ArchivosPrueba.h"

#include "config/ClaveAdministrador.h"
#include "config/Configuracion.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

using sx::GuardarClaveAdministrador;
using sx::GuardarConfig;
using sx::LeerClaveAdministrador;
using sx::LeerConfig;

// con_almacen.sh sets this variable. Each fixture below runs its cases only on its side of it, so
// every run skips one of the two groups.
bool ConAlmacen() { return qEnvironmentVariableIsSet("SALDEXA_PRUEBA_ALMACEN"); }

// The settings file's raw text, decoded as UTF-8, so a test can see what really landed on disk.
QString Archivo() { return QString::fromUtf8(sx::test::Leer(sx::RutaConfig(sx::kAppSaldexa))); }

// What the store itself holds under the program's key, read past the program.
QString EnElAlmacen()
{
    // Reads the store directly through QtKeychain with the "Saldexa" service and the program's
    // key, bypassing LeerClaveAdministrador. Auto-delete is off because the job lives on the
    // stack, and deleting itself after finishing would destroy it a second time.
    QKeychain::ReadPasswordJob job(QStringLiteral("Saldexa"));
    job.setAutoDelete(false);
    job.setKey(sx::LlaveClaveAdministrador());
    // The local loop turns the asynchronous job into a blocking call. The connection is made
    // before start() so that finished cannot be missed.
    QEventLoop bucle;
    QObject::connect(&job, &QKeychain::Job::finished, &bucle, &QEventLoop::quit);
    job.start();
    bucle.exec();
    // On failure it returns the error text in angle brackets, so a failed comparison shows why
    // instead of an empty string.
    return job.error() == QKeychain::NoError ? job.textData() : QStringLiteral("<%1>").arg(job.errorString());
}

// Skipped when a store runs, because then the password never goes to the settings file.
class SinAlmacen : public sx::test::CarpetasPrueba {
protected:
    void SetUp() override
    {
        if (ConAlmacen())
            GTEST_SKIP() << "hay un almacén de secretos";
    }
};

// A settings write with no password adds no comment. Saving the password stores it under [SYSDBA]
// Pwd and puts the comment line first. Later rewrites keep the comment first and exactly once, and
// deleting Pwd removes it.
TEST_F(SinAlmacen, LaClaveQuedaEnElArchivoQueDicePorQueUnaSolaVez)
{
    GuardarConfig(sx::kAppSaldexa, "USUARIO", "Default", "SYSDBA");
    EXPECT_FALSE(Archivo().contains(sx::kNotaClaveEnArchivo)) << "no password, no comment";

    GuardarClaveAdministrador("primera");
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "SYSDBA", "Pwd"), "primera");
    EXPECT_EQ(LeerClaveAdministrador(), "primera");
    EXPECT_TRUE(Archivo().startsWith(sx::kNotaClaveEnArchivo + u'\n')) << Archivo().toStdString();

    // Every later write rewrites the file; the comment stays, once.
    GuardarClaveAdministrador("segunda");
    GuardarConfig(sx::kAppSaldexa, "EMPRESA", "Default", "DEMO");
    GuardarConfig(sx::kAppSaldexa, "F_FormasCobro", "Left", "1500");
    EXPECT_TRUE(Archivo().startsWith(sx::kNotaClaveEnArchivo + u'\n')) << Archivo().toStdString();
    EXPECT_EQ(Archivo().count(sx::kNotaClaveEnArchivo), 1) << Archivo().toStdString();
    EXPECT_EQ(LeerClaveAdministrador(), "segunda");
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "EMPRESA", "Default"), "DEMO");
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "USUARIO", "Default"), "SYSDBA");

    sx::BorrarConfig(sx::kAppSaldexa, "SYSDBA", "Pwd");
    EXPECT_FALSE(Archivo().contains(sx::kNotaClaveEnArchivo)) << "the comment goes with the password";
    EXPECT_EQ(LeerClaveAdministrador(), "");
}

// Mirror of SinAlmacen: these cases need the store that con_almacen.sh starts.
class EnAlmacen : public sx::test::CarpetasPrueba {
protected:
    void SetUp() override
    {
        if (!ConAlmacen())
            GTEST_SKIP() << "sin almacén de secretos (tests/config/con_almacen.sh lo pone)";
    }
};

// '=', ';' and '#' are special in settings-file syntax, but the password must come back intact
// from the store. The file must hold neither the password, a Pwd key nor the comment.
TEST_F(EnAlmacen, LaClaveVaAlAlmacenYNoAlArchivo)
{
    GuardarConfig(sx::kAppSaldexa, "USUARIO", "Default", "SYSDBA");
    GuardarClaveAdministrador("s3creta=;#");
    EXPECT_EQ(EnElAlmacen(), "s3creta=;#");
    EXPECT_EQ(LeerClaveAdministrador(), "s3creta=;#");
    const QString archivo = Archivo();
    EXPECT_FALSE(archivo.contains("s3creta")) << archivo.toStdString();
    EXPECT_FALSE(archivo.contains("Pwd")) << archivo.toStdString();
    EXPECT_FALSE(archivo.contains(sx::kNotaClaveEnArchivo)) << archivo.toStdString();

    GuardarClaveAdministrador("otra");
    EXPECT_EQ(EnElAlmacen(), "otra") << "replaced after the next good login";
    EXPECT_EQ(LeerClaveAdministrador(), "otra");
}

// A password found in the file is read while the store has none. Saving it moves it to the store
// and removes it and its comment from the file, while other settings stay.
TEST_F(EnAlmacen, LaClaveDeUnArchivoAnteriorPasaAlAlmacen)
{
    // Written while no store was running (or by an older version).
    GuardarConfig(sx::kAppSaldexa, "SYSDBA", "Pwd", "vieja");
    GuardarConfig(sx::kAppSaldexa, "EMPRESA", "Default", "DEMO");
    ASSERT_TRUE(Archivo().contains("vieja"));
    EXPECT_EQ(LeerClaveAdministrador(), "vieja") << "read from the file while the store has none";

    GuardarClaveAdministrador("vieja");
    EXPECT_EQ(EnElAlmacen(), "vieja");
    const QString archivo = Archivo();
    EXPECT_FALSE(archivo.contains("vieja")) << archivo.toStdString();
    EXPECT_FALSE(archivo.contains(sx::kNotaClaveEnArchivo)) << archivo.toStdString();
    EXPECT_EQ(LeerConfig(sx::kAppSaldexa, "EMPRESA", "Default"), "DEMO");
}

} // namespace
