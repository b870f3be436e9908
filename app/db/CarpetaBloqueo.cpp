// SPDX-License-Identifier: Apache-2.0
#include "db/CarpetaBloqueo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace sx::db {
namespace {

bool carpetaAbsoluta(const char *ruta)
{
    struct stat st {};
    // Null, relative, missing or non-folder paths all fail. stat follows links here, unlike the
    // lstat check below.
    return ruta && ruta[0] == '/' && ::stat(ruta, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string CarpetaBloqueoDe(const char *runtime, const char *tmp, uid_t uid)
{
    // No uid suffix here: only the per-user runtime folder gives a per-user path without one.
    if (carpetaAbsoluta(runtime))
        return std::string(runtime) + "/saldexa-firebird";
    const std::string base = carpetaAbsoluta(tmp) ? tmp : "/tmp";
    // For example, a null runtime, a null tmp and uid 1000 give "/tmp/saldexa-firebird-1000".
    return base + "/saldexa-firebird-" + std::to_string(uid);
}

bool UsarCarpetaBloqueoPropia(std::string *error)
{
    // A non-empty FIREBIRD_LOCK is used as it stands and never checked. An empty one counts as
    // unset.
    const char *fijada = std::getenv("FIREBIRD_LOCK");
    if (fijada && *fijada)
        return true;
    const uid_t uid = ::geteuid();
    const std::string carpeta = CarpetaBloqueoDe(std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"), uid);
    const auto falla = [&](const std::string &porque) {
        if (error)
            *error = carpeta + ": " + porque;
        return false;
    };
    // An existing path (EEXIST) is accepted here and checked below.
    if (::mkdir(carpeta.c_str(), 0700) != 0 && errno != EEXIST)
        return falla(std::strerror(errno));
    // In a shared /tmp another user may have made the folder, or a link, first.
    struct stat st {};
    // lstat does not follow links, so a symlink fails the S_ISDIR test even when it points at a
    // folder.
    if (::lstat(carpeta.c_str(), &st) != 0)
        return falla(std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return falla("no es una carpeta");
    if (st.st_uid != uid)
        return falla("pertenece a otro usuario");
    // chmod runs only when group or other bits are set. The mode is left alone when it is already
    // private.
    if ((st.st_mode & 077) != 0 && ::chmod(carpeta.c_str(), 0700) != 0)
        return falla(std::strerror(errno));
    ::setenv("FIREBIRD_LOCK", carpeta.c_str(), 1);
    return true;
}

} // namespace sx::db
