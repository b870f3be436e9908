// SPDX-License-Identifier: Apache-2.0
#pragma once
// How GoogleTest prints Qt's strings in a failed check: the text itself, quoted.
// Beside the Qt types (the global namespace) so that the printer finds them.
// CMake forces this header into every file of every test binary (sx_testsupport),
// so no file makes a second printer; TestMain.cpp checks it in every binary.
#include <QByteArray>
#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// Bytes with line ends and control characters escaped, the first 200 only.
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"';
    for (char c : b.left(200)) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r') *os << "\\r";
        else if (u == '\n') *os << "\\n";
        else if (u < 0x20 || u >= 0x7f) *os << "\\x" << "0123456789abcdef"[u >> 4] << "0123456789abcdef"[u & 15];
        else *os << c;
    }
    *os << (b.size() > 200 ? "...\"" : "\"");
}
QT_END_NAMESPACE
