// SPDX-License-Identifier: Apache-2.0
#include "db/Numeros.h"

#include <cmath>
#include <limits>

namespace sx::db {

double ValorNumerico(const QString &texto)
{
    const int n = texto.size();
    int i = 0;
    auto esDigito = [&](int k) { return k < n && texto.at(k) >= u'0' && texto.at(k) <= u'9'; };
    auto esSigno = [&](int k) { return k < n && (texto.at(k) == u'+' || texto.at(k) == u'-'); };
    while (i < n && texto.at(i).isSpace())
        ++i;
    const int inicio = i;
    if (esSigno(i))
        ++i;
    int digitos = 0;
    for (; esDigito(i); ++i)
        ++digitos;
    // A point counts with or without digits around it: "5." reads 5 and ".5" reads 0.5. A lone "."
    // or "-" leaves digitos at 0 and gives 0.
    if (i < n && texto.at(i) == u'.')
        for (++i; esDigito(i); ++i)
            ++digitos;
    if (digitos == 0)
        return 0;
    // An exponent counts only when digits follow it ("5e" reads as 5).
    if (i < n && (texto.at(i) == u'e' || texto.at(i) == u'E')) {
        int j = i + 1;
        if (esSigno(j))
            ++j;
        // i moves past the exponent only when at least one digit follows. "2e-3x" reads 0.002,
        // while "5e+" stops at the e and reads 5.
        if (esDigito(j)) {
            while (esDigito(j))
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double v = texto.mid(inicio, i - inicio).toDouble(&ok);
    // An exponent too large for a double, such as 1e999, gives 0 rather than infinity.
    return ok && std::isfinite(v) ? v : 0;
}

qint64 ValorEntero(const QString &texto)
{
    const double v = std::round(ValorNumerico(texto));
    // 9.2e18 is just below 2^63, so the cast can never overflow. Anything at or beyond the limit
    // saturates; "1e19" gives the largest qint64.
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

} // namespace sx::db
