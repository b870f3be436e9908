// SPDX-License-Identifier: Apache-2.0
// The shared guard of the private-server tests: skip by hand, fail under scripts/test.
#include "ServidorPrueba.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using sx::test::ServidorPrueba;

// Puts the variables back as they were, set or not.
class EntornoGuardado {
public:
    // Records each of the three variables as it stands at construction: its bytes if set,
    // std::nullopt if unset. This keeps a variable set to an empty value apart from one that is
    // absent.
    EntornoGuardado()
    {
        for (const char *n : {"SALDEXA_FB_PORT", "SALDEXA_FB_PASSWORD", "SALDEXA_REQUIRE_FBSERVER"})
            if (qEnvironmentVariableIsSet(n))
                antes_[n] = qgetenv(n);
            else
                antes_[n] = std::nullopt;
    }
    // Restores every recorded variable, setting or unsetting it as recorded. It runs even when an
    // ASSERT leaves the test early, so later tests see the original environment.
    ~EntornoGuardado()
    {
        for (const auto &[n, v] : antes_)
            if (v)
                qputenv(n, *v);
            else
                qunsetenv(n);
    }

private:
    // Keyed by the address of each literal rather than its text. The constructor and destructor
    // pass those same pointers to qputenv and qunsetenv.
    std::map<const char *, std::optional<QByteArray>> antes_;
};

bool g_siguio = false;

void exigir()
{
    // Reset before each run. If the guard stops exigir before the last line, the flag keeps false
    // and the caller reads that it did not go on.
    g_siguio = false;
    SX_EXIGIR_SERVIDOR(srv);
    g_siguio = srv.hay();
}

// What the guard reported, and whether the caller went on past it.
struct Reporte {
    ::testing::TestPartResultArray partes;
    bool siguio = false;
};

// Runs exigir under a fake reporter, so the guard's skip or failure lands in r.partes instead of
// marking the enclosing test. The inner block ends the interception before the flag is read.
void correrExigir(Reporte &r)
{
    {
        ::testing::ScopedFakeTestPartResultReporter captura(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &r.partes);
        exigir();
    }
    r.siguio = g_siguio;
}

TEST(ServidorPrueba, SinVariablesSeOmiteAManoYFallaCuandoSeExige)
{
    EntornoGuardado guardado;
    // Each case sets the three variables, with nullptr unsetting one. For example, "exigido con 0
    // es a mano" expects the same skip as having no variables at all.
    struct Caso {
        const char *nombre;
        const char *puerto, *clave, *exigido; // nullptr: unset
        bool falla, omite;
    } casos[] = {
        {"a mano, sin servidor", nullptr, nullptr, nullptr, false, true},
        {"exigido, sin servidor", nullptr, nullptr, "1", true, false},
        {"exigido, sin clave", "3050", nullptr, "1", true, false},
        {"exigido, puerto vacío", "", "clave", "1", true, false},
        {"exigido con 0 es a mano", nullptr, nullptr, "0", false, true},
        {"exigido, con servidor", "3050", "clave", "1", false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto fijar = [](const char *n, const char *v) {
            if (v)
                qputenv(n, v);
            else
                qunsetenv(n);
        };
        fijar("SALDEXA_FB_PORT", c.puerto);
        fijar("SALDEXA_FB_PASSWORD", c.clave);
        fijar("SALDEXA_REQUIRE_FBSERVER", c.exigido);
        Reporte r;
        correrExigir(r);
        // A failure or a skip each leave exactly one result, and a run that goes on leaves none.
        // The ASSERT stops the loop on a wrong count, before GetTestPartResult(0) is read.
        ASSERT_EQ(r.partes.size(), (c.falla || c.omite) ? 1 : 0);
        EXPECT_EQ(r.siguio, !c.falla && !c.omite);
        if (c.falla) {
            EXPECT_TRUE(r.partes.GetTestPartResult(0).fatally_failed());
            EXPECT_NE(std::string(r.partes.GetTestPartResult(0).message()).find("SALDEXA_REQUIRE_FBSERVER is set but"),
                      std::string::npos)
                << r.partes.GetTestPartResult(0).message();
        }
        if (c.omite) {
            EXPECT_TRUE(r.partes.GetTestPartResult(0).skipped());
        }
    }
}

} // namespace
