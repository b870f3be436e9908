#include "db/Numeros.h"

#include <cmath>
#include <limits>

namespace sx::db {

double ValorNumerico(const QString &texto)
{
    const int n = texto.size();
    int i = 0;
    while (i < n && texto.at(i).isSpace())
        ++i;
    QString num;
    if (i < n && (texto.at(i) == u'+' || texto.at(i) == u'-'))
        num += texto.at(i++);
    int digitos = 0;
    while (i < n && texto.at(i) >= u'0' && texto.at(i) <= u'9') {
        num += texto.at(i++);
        ++digitos;
    }
    if (i < n && texto.at(i) == u'.') {
        num += texto.at(i++);
        while (i < n && texto.at(i) >= u'0' && texto.at(i) <= u'9') {
            num += texto.at(i++);
            ++digitos;
        }
    }
    if (digitos == 0)
        return 0;
    // An exponent counts only when digits follow it ("5e" reads as 5).
    if (i < n && (texto.at(i) == u'e' || texto.at(i) == u'E')) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (texto.at(j) == u'+' || texto.at(j) == u'-'))
            exp += texto.at(j++);
        int d = 0;
        while (j < n && texto.at(j) >= u'0' && texto.at(j) <= u'9') {
            exp += texto.at(j++);
            ++d;
        }
        if (d > 0)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

qint64 ValorEntero(const QString &texto)
{
    const double v = std::round(ValorNumerico(texto));
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

} // namespace sx::db
