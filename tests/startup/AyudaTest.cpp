// SPDX-License-Identifier: Apache-2.0
// --help and --version of the three commands: exit 0, the text on stdout,
// nothing on stderr, and no display needed (saldexa answers before Qt starts).
#include "Proceso.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Each case runs one program with one argument. nombre becomes the gtest case name through the
// lambda at the end of the file. The last path segment of programa is the command name the output
// must show. argumento is either --help or --version, and the branch further down picks the checks
// for it.
struct CasoAyuda {
    const char *nombre;
    const char *programa;
    const char *argumento;
};

class AyudaYVersion : public ::testing::TestWithParam<CasoAyuda> {};

TEST_P(AyudaYVersion, SalidaEstandarYCodigoCero)
{
    const CasoAyuda c = GetParam();
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM gone from the child's environment, a
    // command that reached for a GUI platform would have none to use. Exit 0 with empty stderr
    // therefore shows the answer came before any.
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        entorno.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(entorno);
    p.start(QString::fromLocal8Bit(c.programa), {QString::fromLatin1(c.argumento)});
    // A hung command fails here within the short wait, killed.
    const bool termino = p.waitForFinished(sx::test::kEsperaProceso);
    // On timeout the child is killed and reaped before the assertion below ends the test, so no
    // process outlives the case.
    if (!termino) {
        p.kill();
        p.waitForFinished(10000);
    }
    ASSERT_TRUE(termino) << c.programa << " did not end within " << sx::test::kEsperaProceso << " ms";
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // Everything after the last '/', so a program path such as "/build/bin/saldexa" gives
    // "saldexa".
    const QString comando = QString::fromLocal8Bit(c.programa).section(u'/', -1);
    if (QLatin1String(c.argumento) == QLatin1String("--version")) {
        // The whole of stdout must be exactly one line, "<command> <expected version>\n", with
        // nothing before or after it.
        EXPECT_EQ(out, comando + u' ' + QStringLiteral(SALDEXA_VERSION_ESPERADA) + u'\n');
    } else {
        // Help must begin with "Uso", name the command followed by a space, and mention --version.
        EXPECT_TRUE(out.startsWith(QStringLiteral("Uso"))) << out.toStdString();
        EXPECT_TRUE(out.contains(comando + QStringLiteral(" "))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("--version"))) << out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Comandos, AyudaYVersion,
                         ::testing::Values(CasoAyuda{"saldexa_help", SALDEXA, "--help"},
                                           CasoAyuda{"saldexa_version", SALDEXA, "--version"},
                                           CasoAyuda{"admin_help", SALDEXA_ADMIN, "--help"},
                                           CasoAyuda{"admin_version", SALDEXA_ADMIN, "--version"},
                                           CasoAyuda{"erpsim_help", SALDEXA_ERPSIM, "--help"},
                                           CasoAyuda{"erpsim_version", SALDEXA_ERPSIM, "--version"}),
                         [](const ::testing::TestParamInfo<CasoAyuda> &i) { return std::string(i.param.nombre); });

} // namespace
