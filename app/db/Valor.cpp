// SPDX-License-Identifier: Apache-2.0
#include "db/Valor.h"

#include "db/Numeros.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace sx::db {

Valor Valor::entero(qint64 v)
{
    Valor r;
    r.t_ = Tipo::Entero;
    r.i_ = v;
    return r;
}

// The scale is clamped to 0..18 so that the power of ten built from it in aTexto and aEntero fits
// in 64 bits. For example, decimal(1250, 2) keeps 1250 with scale 2, and a scale of 25 is stored
// as 18.
Valor Valor::decimal(qint64 escalado, int escala)
{
    Valor r;
    r.t_ = Tipo::Decimal;
    r.i_ = escalado;
    r.escala_ = std::clamp(escala, 0, 18);
    return r;
}

Valor Valor::doble(double v)
{
    Valor r;
    r.t_ = Tipo::Doble;
    r.d_ = v;
    return r;
}

Valor Valor::texto(const QString &v)
{
    Valor r;
    r.t_ = Tipo::Texto;
    r.s_ = v;
    return r;
}

Valor Valor::fechaHora(const QDateTime &v, Tipo t)
{
    Valor r;
    // Any other Tipo passed in falls back to FechaHora, so a value made here is always one of the
    // three date kinds.
    r.t_ = (t == Tipo::Fecha || t == Tipo::Hora) ? t : Tipo::FechaHora;
    r.dt_ = v;
    return r;
}

QString Valor::aTexto() const
{
    switch (t_) {
    case Tipo::Nulo:
        return {};
    case Tipo::Entero:
        return QString::number(i_);
    case Tipo::Decimal: {
        if (escala_ == 0)
            return QString::number(i_);
        const bool negativo = i_ < 0;
        // Unsigned so that the smallest 64-bit value has a magnitude too.
        const quint64 magnitud = negativo ? 0 - static_cast<quint64>(i_) : static_cast<quint64>(i_);
        quint64 potencia = 1;
        for (int k = 0; k < escala_; ++k)
            potencia *= 10;
        // The fraction is left-padded to the full scale before trailing zeros are cut. Trace for
        // -1250 at scale 2: magnitude 1250, power 100, fraction "50" then "5", whole part "12",
        // giving "-12.5". For 5 at scale 2 the fraction is "05", giving "0.05".
        QString fraccion = QString::number(magnitud % potencia).rightJustified(escala_, u'0');
        while (fraccion.endsWith(u'0'))
            fraccion.chop(1);
        QString r = QString::number(magnitud / potencia);
        if (!fraccion.isEmpty())
            r += u'.' + fraccion;
        // The sign goes on last, in front of the whole text, so -50 at scale 2 reads "-0.5" even
        // though its whole part is 0.
        if (negativo && magnitud != 0)
            r.prepend(u'-');
        return r;
    }
    case Tipo::Doble:
        // Negative zero is mapped to 0.0 so that it prints "0". Shortest form gives the fewest
        // digits that read back to the same double, such as 12.5.
        return QString::number(d_ == 0 ? 0.0 : d_, 'f', QLocale::FloatingPointShortest);
    case Tipo::Texto:
        return s_;
    case Tipo::Fecha:
        return dt_.date().toString(QStringLiteral("dd.MM.yyyy"));
    case Tipo::Hora:
        return dt_.time().toString(QStringLiteral("hh:mm:ss"));
    case Tipo::FechaHora:
        return dt_.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    return {};
}

double Valor::aDoble() const
{
    switch (t_) {
    case Tipo::Entero:
        return static_cast<double>(i_);
    case Tipo::Decimal:
        // The conversion goes through the exact decimal text: 1250 at scale 2 becomes "12.5", then
        // 12.5.
        return aTexto().toDouble();
    case Tipo::Doble:
        return d_;
    case Tipo::Texto:
        return ValorNumerico(s_);
    default:
        return 0;
    }
}

qint64 Valor::aEntero() const
{
    switch (t_) {
    case Tipo::Entero:
        return i_;
    case Tipo::Decimal: {
        qint64 potencia = 1;
        for (int k = 0; k < escala_; ++k)
            potencia *= 10;
        const qint64 entero = i_ / potencia;
        const qint64 resto = i_ % potencia;
        // Halves away from zero, exactly.
        if (2 * (resto < 0 ? -resto : resto) >= potencia)
            return entero + (i_ < 0 ? -1 : 1);
        return entero;
    }
    case Tipo::Doble:
        // NaN and infinities give 0; llround also rounds halves away from zero.
        return std::isfinite(d_) ? static_cast<qint64>(std::llround(d_)) : 0;
    case Tipo::Texto:
        return ValorEntero(s_);
    default:
        return 0;
    }
}

QVariant Valor::aVariant() const
{
    switch (t_) {
    case Tipo::Nulo:
        return {};
    case Tipo::Entero:
        return QVariant::fromValue<qint64>(i_);
    case Tipo::Decimal:
        return aDoble();
    case Tipo::Doble:
        return d_;
    case Tipo::Texto:
        return s_;
    case Tipo::Fecha:
        return dt_.date();
    case Tipo::Hora:
        return dt_.time();
    case Tipo::FechaHora:
        return dt_;
    }
    return {};
}

bool Valor::operator==(const Valor &o) const
{
    // Different kinds never compare equal, even Entero 12 against Decimal 12.
    if (t_ != o.t_)
        return false;
    switch (t_) {
    case Tipo::Nulo:
        return true;
    case Tipo::Entero:
        return i_ == o.i_;
    case Tipo::Decimal:
        // Decimals are compared by their text, so the same amount at different scales matches:
        // 1250 at scale 2 and 125 at scale 1 both read "12.5".
        return aTexto() == o.aTexto();
    case Tipo::Doble:
        return d_ == o.d_;
    case Tipo::Texto:
        return s_ == o.s_;
    default:
        return dt_ == o.dt_;
    }
}

} // namespace sx::db
