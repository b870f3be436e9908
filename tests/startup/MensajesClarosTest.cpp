// SPDX-License-Identifier: Apache-2.0
// Plain answers instead of the engine's or Qt's: the wallet commands of
// saldexa-admin on a company where the wallet was never installed, and saldexa
// started where there is no display.
#include "Impresion.h"
#include "erpsim/Erpsim.h"
#include "startup/Pantalla.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sx::test {
namespace {

struct Ejecucion {
    bool termino = false;
    int codigo = -1;
    QString out, err;
};

Ejecucion Correr(const QString &programa, const QStringList &args, const QProcessEnvironment &entorno)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(programa, args);
    Ejecucion e;
    e.termino = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit;
    if (!e.termino)
        p.kill();
    e.codigo = p.exitCode();
    e.out = QString::fromUtf8(p.readAllStandardOutput());
    e.err = QString::fromUtf8(p.readAllStandardError());
    return e;
}

struct CasoSinMonedero {
    const char *orden;
    int codigo; // as the usage text and the manual page give it
};

class AdminSinMonedero : public ::testing::TestWithParam<CasoSinMonedero> {};

TEST_P(AdminSinMonedero, DiceQueNoEstaInstalado)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    erpsim::Resultado r = erpsim::CrearBaseConfiguracion(dir.path(), {QStringLiteral("TIENDA")}, true);
    if (r.ok)
        r = erpsim::CrearEmpresa(dir.path(), QStringLiteral("TIENDA"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    QStringList args = {QString::fromLatin1(GetParam().orden), QStringLiteral("--folder"), dir.path(),
                        QStringLiteral("--company"), QStringLiteral("TIENDA")};
    if (QLatin1String(GetParam().orden) == QLatin1String("statement"))
        args << QStringLiteral("--customer") << QStringLiteral("1");
    const Ejecucion e = Correr(QStringLiteral(SALDEXA_ADMIN), args, QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(e.termino) << e.err.toStdString();
    EXPECT_EQ(e.codigo, GetParam().codigo);
    // The program's prefix, as on every error line of saldexa-admin, then the
    // message; balances adds the list's own message after it.
    EXPECT_EQ(e.err.section(u'\n', 0, 0), QStringLiteral("saldexa-admin: El monedero no está instalado en la empresa TIENDA."))
        << e.err.toStdString();
    EXPECT_FALSE(e.err.contains(QStringLiteral("Table unknown"))) << e.err.toStdString();
    EXPECT_EQ(e.out, QString());
}

INSTANTIATE_TEST_SUITE_P(Ordenes, AdminSinMonedero,
                         ::testing::Values(CasoSinMonedero{"verify", 2}, CasoSinMonedero{"balances", 1},
                                           CasoSinMonedero{"statement", 1}),
                         [](const ::testing::TestParamInfo<CasoSinMonedero> &i) { return std::string(i.param.orden); });

// The environment saldexa sees; "-" removes the variable.
struct CasoPantalla {
    const char *nombre;
    const char *display;
    const char *wayland;
    const char *plataforma;
    bool soloElMensaje; // false: Qt's own warnings come before it
};

class SinPantalla : public ::testing::TestWithParam<CasoPantalla> {};

TEST_P(SinPantalla, LoDiceYTerminaConUno)
{
    const CasoPantalla c = GetParam();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    const auto fijar = [&entorno](const char *nombre, const char *valor) {
        if (QLatin1String(valor) == QLatin1String("-"))
            entorno.remove(QLatin1String(nombre));
        else
            entorno.insert(QLatin1String(nombre), QLatin1String(valor));
    };
    fijar("DISPLAY", c.display);
    fijar("WAYLAND_DISPLAY", c.wayland);
    fijar("QT_QPA_PLATFORM", c.plataforma);
    QTemporaryDir dir;
    entorno.insert(QStringLiteral("SALDEXA_HOME"), dir.path());
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    const Ejecucion e = Correr(QStringLiteral(SALDEXA), {}, entorno);
    ASSERT_TRUE(e.termino) << "terminó por una señal: " << e.err.toStdString();
    EXPECT_EQ(e.codigo, kSalidaSinPantalla) << e.err.toStdString();
    if (c.soloElMensaje)
        EXPECT_EQ(e.err, QString::fromUtf8(kMensajeSinPantalla));
    else
        EXPECT_TRUE(e.err.contains(QString::fromUtf8(kMensajeSinPantalla))) << e.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Entornos, SinPantalla,
    ::testing::Values(CasoPantalla{"sin_variables", "-", "-", "-", true},
                      CasoPantalla{"variables_vacias", "", "", "", true},
                      CasoPantalla{"xcb_pedido_solo_wayland", "-", "wayland-0", "xcb", true},
                      // Named but nobody there: only Qt finds out.
                      CasoPantalla{"display_inalcanzable", ":97", "-", "xcb", false}),
    [](const ::testing::TestParamInfo<CasoPantalla> &i) { return std::string(i.param.nombre); });

} // namespace
} // namespace sx::test
