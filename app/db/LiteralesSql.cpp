// SPDX-License-Identifier: Apache-2.0
#include "db/LiteralesSql.h"

#include "ui/Entrada.h"

#include <algorithm>
#include <cmath>

namespace sx::db {

namespace {
QString entreApostrofos(const QString &texto) { return QLatin1Char('\'') + texto + QLatin1Char('\''); }
} // namespace

// Apostrophes are doubled before quoting, so O'Brien becomes 'O''Brien' and the quote inside
// cannot end the literal early.
QString TextoSql(const QString &texto) { return entreApostrofos(F_DuplicarApostrofos(texto)); }

QString FechaSql(const QDate &fecha) { return entreApostrofos(FechaIso(fecha)); }

QString FechaIso(const QDate &fecha)
{
    int anio = 0, mes = 0, dia = 0;
    fecha.getDate(&anio, &mes, &dia);
    // getDate gives zeros for an invalid date. That case, and any year outside 1..9999, goes to
    // Qt's own formatting, because the four fixed year digits below cannot hold those values.
    if (anio < 1 || anio > 9999)
        return fecha.toString(Qt::ISODate);
    // For 2026-12-13 the characters are 2,0,2,6,-,1,2,-,1,3. The array has no terminating null, so
    // its length is sizeof t, which is ten.
    const char t[] = {char('0' + anio / 1000),
                      char('0' + anio / 100 % 10),
                      char('0' + anio / 10 % 10),
                      char('0' + anio % 10),
                      '-',
                      char('0' + mes / 10),
                      char('0' + mes % 10),
                      '-',
                      char('0' + dia / 10),
                      char('0' + dia % 10)};
    return QString::fromLatin1(t, sizeof t);
}

QString FechaHoraSql(const QDateTime &cuando)
{
    // The format string is fixed, so the text does not depend on the locale: day, month and year
    // joined by points, then a 24-hour time.
    return entreApostrofos(cuando.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
}

QString NumeroSql(float valor)
{
    // Zero, negative zero, infinity and NaN are all written as 0.
    if (valor == 0.0f || !std::isfinite(valor))
        return QStringLiteral("0"); // also for -0
    const double v = valor;
    // The decimals are chosen so that seven significant digits show. For 12.5, floor(log10) is 1,
    // which gives 5 decimals and "12.50000". For 0.0005 it is -4, which gives 10 decimals. From
    // 10^6 up the count is clamped to 0.
    const int decimales = std::max(0, 6 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    QString texto = QString::number(v, 'f', decimales);
    // Trailing zeros are cut only when a point is present, so a whole number such as 100 keeps its
    // zeros; a dangling point is dropped too.
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    return texto;
}

QString ImporteSql(qint64 centavos)
{
    // Written digit by digit: a big list formats one per row.
    const qint64 a = centavos < 0 ? -centavos : centavos;
    // The remainder is taken from the absolute value, so it is 0..99. For -1250: a is 1250, resto
    // is 50, and the result is "-" + "12" + "." + "5" + "0".
    const int resto = static_cast<int>(a % 100);
    QString t;
    t.reserve(24);
    if (centavos < 0)
        t += QLatin1Char('-');
    t += QString::number(a / 100);
    t += QLatin1Char('.');
    // Two cent digits are always written, so 5 cents gives 0.05 and not 0.5.
    t += QLatin1Char(static_cast<char>('0' + resto / 10));
    t += QLatin1Char(static_cast<char>('0' + resto % 10));
    return t;
}

} // namespace sx::db
