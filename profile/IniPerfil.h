// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading and writing one value of an INI-style profile file, with the
// private-profile semantics that files made on Windows expect:
// - section and key names match without regard to case (surrounding blanks ignored);
// - a missing file, section or key reads as the default; the first section
//   of a name and the first key of a name in it count;
// - a write replaces the value of an existing key in place (the key keeps its
//   spelling), appends a new key after the last non-blank line of its section
//   (so trailing blank lines stay after it), or appends a new section at the
//   end of the file; new lines end with CRLF;
// - the file is in the Windows-1252 code page; every byte a write does not
//   change stays as it was, and a failed write leaves the file untouched.
#include <QString>

namespace ctlini {

// The value with its surrounding blanks removed, or predeterminado.
QString LeerPerfil(const QString &archivo, const QString &seccion, const QString &llave,
                   const QString &predeterminado = QString());

// false when nothing was written: empty names, a name that could not be read
// back (a section holding ']', a key holding '=' or starting with '[', line
// breaks in either), a missing folder, a read-only or unreadable file.
// Line breaks inside the value are written as blanks, so a value never
// becomes more than one line.
bool EscribirPerfil(const QString &archivo, const QString &seccion, const QString &llave,
                    const QString &valor);

} // namespace ctlini
