// SPDX-License-Identifier: Apache-2.0
#pragma once
// A typed field value as the driver reads it.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace sx::db {

// A typed value of one field. NULL is kept; decimals are exact (scaled integer).
class Valor {
public:
    enum class Tipo { Nulo, Entero, Decimal, Doble, Texto, Fecha, Hora, FechaHora };
    Valor() = default;
    static Valor entero(qint64 v);
    static Valor decimal(qint64 escalado, int escala); // 1250, 2 -> 12.50
    static Valor doble(double v);
    static Valor texto(const QString &v);
    static Valor fechaHora(const QDateTime &v, Tipo t = Tipo::FechaHora);

    Tipo tipo() const { return t_; }
    bool esNulo() const { return t_ == Tipo::Nulo; }
    // Shortest text form as a user reads it: 12.5 not 12.500000; NULL gives "".
    // Dates "dd.MM.yyyy", times "hh:mm:ss", timestamps "dd.MM.yyyy hh:mm:ss".
    QString aTexto() const;
    double aDoble() const;    // NULL and non-numeric text give 0
    qint64 aEntero() const;   // rounded; NULL gives 0
    // For the grid: qint64, double, QString, QDate, QTime or QDateTime; NULL invalid.
    QVariant aVariant() const;
    bool operator==(const Valor &o) const;

private:
    Tipo t_ = Tipo::Nulo;
    qint64 i_ = 0;
    int escala_ = 0;
    double d_ = 0;
    QString s_;
    QDateTime dt_;
};

} // namespace sx::db
