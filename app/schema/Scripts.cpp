// SPDX-License-Identifier: Apache-2.0
#include "schema/Scripts.h"

namespace sx::schema {

QString SentenciaDeLista(const QStringList &sentencias, int n)
{
    if (n >= 0 && n < sentencias.size())
        return sentencias.at(n);
    // For example, with three statements, n from 0 to 2 gives them, n = 3 gives END_SCRIPT, and n
    // = 4 or any negative n gives empty text.
    if (n == sentencias.size())
        return kFinScript;
    return {};
}

QString LineasCrLf(const char *texto) { return LineasCrLf(QString::fromUtf8(texto)); }

QString LineasCrLf(const QString &texto)
{
    QString s = texto;
    // Only one leading and one trailing newline are dropped, so a raw literal that opens and
    // closes on its own line sends no blank first or last line.
    if (s.startsWith(QLatin1Char('\n')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s.split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
}

} // namespace sx::schema
