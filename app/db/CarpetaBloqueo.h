// SPDX-License-Identifier: Apache-2.0
#pragma once
// The embedded engine keeps its lock files in one folder (FIREBIRD_LOCK,
// /tmp/firebird by default). A run as root leaves that folder root's, and every
// later run by another user then fails, so each user gets a private one.
// Plain POSIX: it runs before main, before Qt or the engine exist.
#include <string>
#include <sys/types.h>

namespace sx::db {

// The lock folder for a user: "<runtime>/saldexa-firebird" when runtime (the
// user's XDG_RUNTIME_DIR) is an absolute folder, else
// "<tmp or /tmp>/saldexa-firebird-<uid>".
std::string CarpetaBloqueoDe(const char *runtime, const char *tmp, uid_t uid);

// Unless FIREBIRD_LOCK is set, creates the calling user's lock folder (mode
// 0700; an existing one must be the user's own folder, not a link) and sets
// FIREBIRD_LOCK to it. False, with the reason in error, when the folder cannot
// be used; FIREBIRD_LOCK is then left unset.
bool UsarCarpetaBloqueoPropia(std::string *error);

} // namespace sx::db
