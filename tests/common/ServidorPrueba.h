// SPDX-License-Identifier: Apache-2.0
#pragma once
// The private Firebird server that scripts/fbserver starts for the tests.
//
// fbserver_start exports SALDEXA_FB_PORT, SALDEXA_FB_PASSWORD and
// SALDEXA_FB_ROOT. A test that needs the server begins with
//   SX_EXIGIR_SERVIDOR(srv);
// (in SetUp or in the test body). Without those variables the test is skipped,
// so ctest run by hand still works; when SALDEXA_REQUIRE_FBSERVER=1 is set
// (scripts/test sets it, as it always starts the server) it fails instead, so
// a server that went missing can never show up as a pass.
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace sx::test {

struct ServidorPrueba {
    QString puerto;
    QString clave;    // SYSDBA's password on that server
    QString raiz;     // the server's root folder (SALDEXA_FB_ROOT), may be empty
    QString servidor; // "127.0.0.1/<port>", the host part of a connection string

    bool hay() const { return !puerto.isEmpty() && !clave.isEmpty(); }
    // "127.0.0.1/<port>:<path>"
    QString ruta(const QString &archivo) const { return servidor + QLatin1Char(':') + archivo; }
    // Which variables are missing, for the skip or failure message.
    std::string faltante() const;

    static ServidorPrueba Leer();
    // True when SALDEXA_REQUIRE_FBSERVER is set to something other than "" or "0".
    static bool Obligatorio();
};

} // namespace sx::test

// Declares `var` and fills it from the environment; without a server it ends the
// calling function with a skip, or with a failure when the server is required.
#define SX_EXIGIR_SERVIDOR(var)                                                                     \
    const ::sx::test::ServidorPrueba var = ::sx::test::ServidorPrueba::Leer();                      \
    if (!var.hay()) {                                                                               \
        if (::sx::test::ServidorPrueba::Obligatorio())                                              \
            FAIL() << "SALDEXA_REQUIRE_FBSERVER is set but " << var.faltante() << " is not";        \
        else                                                                                        \
            GTEST_SKIP() << var.faltante() << " not set: no private Firebird server (scripts/test " \
                            "starts one)";                                                          \
    }
