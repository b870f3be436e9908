// SPDX-License-Identifier: Apache-2.0
// Linked into each command: the lock folder is chosen before main, so no path
// into the embedded engine can run before it.
#include "db/CarpetaBloqueo.h"

#include <cstdio>

namespace {

const bool g_carpetaBloqueo = [] {
    std::string error;
    if (!sx::db::UsarCarpetaBloqueoPropia(&error))
        std::fprintf(stderr, "aviso: no se usa una carpeta de bloqueo propia de Firebird (%s)\n", error.c_str());
    return true;
}();

} // namespace
