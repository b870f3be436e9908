// SPDX-License-Identifier: Apache-2.0
#include "erpsim/Guion.h"

#include <QRegularExpression>

namespace sx::erpsim {

// Reads the script once, left to right, adding characters to the current statement and closing it
// at each terminator; quoted text is copied whole, so a terminator inside it never splits a
// statement.
QStringList DividirGuion(const QString &guion)
{
    // Anchored at both ends and tried on the trimmed statement, so only a statement that is
    // nothing but "SET TERM x" changes the terminator; that statement is consumed and never
    // returned.
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList sentencias;
    QString terminador = QStringLiteral(";");
    QString actual;

    auto cerrar = [&]() {
        const QString s = actual.trimmed();
        actual.clear();
        if (s.isEmpty())
            return;
        const QRegularExpressionMatch m = setTerm.match(s);
        if (m.hasMatch())
            terminador = m.captured(1);
        else
            sentencias << s;
    };

    const qsizetype n = guion.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = guion.at(i);
        // A line comment is skipped up to its newline, which is kept, so the words on either side
        // stay apart.
        if (c == u'-' && i + 1 < n && guion.at(i + 1) == u'-') {
            const qsizetype fin = guion.indexOf(u'\n', i);
            i = fin < 0 ? n : fin;
            continue;
        }
        // A block comment becomes one blank so the words on either side do not join; an unclosed
        // one runs to the end of the script.
        if (c == u'/' && i + 1 < n && guion.at(i + 1) == u'*') {
            const qsizetype fin = guion.indexOf(QStringLiteral("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
            actual += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside the text is part of it.
            qsizetype j = i + 1;
            while (j < n) {
                if (guion.at(j) == c) {
                    if (j + 1 < n && guion.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote takes the rest of the script as text.
            const qsizetype fin = j < n ? j + 1 : n;
            actual += guion.mid(i, fin - i);
            i = fin;
            continue;
        }
        if (QStringView(guion).mid(i, terminador.size()) == terminador) {
            cerrar();
            i += terminador.size();
            continue;
        }
        actual += c;
        ++i;
    }
    // Text after the last terminator still becomes a statement.
    cerrar();
    return sentencias;
}

} // namespace sx::erpsim
