// SPDX-License-Identifier: Apache-2.0
#include "main/Graficas.h"

#include <QCategoryAxis>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace sx {

namespace {

// 1, 2, 5, 10, 20, 50, ... the first that is at least minimo.
double pasoRedondo(double minimo)
{
    // Example: minimo 37 tries 1, 2 and 5, then 10 and 20, and returns 50.
    double base = 1;
    while (true) {
        for (const double m : {1.0, 2.0, 5.0})
            if (base * m >= minimo)
                return base * m;
        base *= 10;
    }
}

} // namespace

QValueAxis *EjeDinero(double menor, double mayor, const QString &titulo)
{
    if (mayor < menor)
        std::swap(menor, mayor);
    // The step aims at about five intervals and is never below 1, so ticks stay on whole units.
    // Example: menor 3, mayor 142 gives 139/5 = 27.8, so the step is 50. The ends become 0 and
    // 150, which gives 4 ticks.
    const double paso = pasoRedondo(std::max(1.0, (mayor - menor) / 5.0));
    double bajo = std::floor(menor / paso) * paso;
    double alto = std::ceil(mayor / paso) * paso;
    // Equal ends that fall on a step (menor = mayor = 100) would give an empty range, so the top
    // is raised one step and two ticks show.
    if (alto <= bajo)
        alto = bajo + paso;
    auto *eje = new QValueAxis;
    eje->setRange(bajo, alto);
    // lround absorbs floating error in the division, so the tick count lands on the whole number
    // of steps.
    eje->setTickCount(static_cast<int>(std::lround((alto - bajo) / paso)) + 1);
    eje->setLabelFormat(QStringLiteral("%.0f"));
    if (!titulo.isEmpty())
        eje->setTitleText(titulo);
    return eje;
}

qreal XDeFecha(const QDate &fecha) { return static_cast<qreal>(fecha.startOfDay().toMSecsSinceEpoch()); }

QDate FechaDeX(qreal x)
{
    // Rounded to the nearest midnight, so a point drawn on a day reads as that day.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(x)) + 12 * 3600 * 1000);
    return t.date();
}

QCategoryAxis *EjeFechas(const QDate &desde, QDate hasta)
{
    // An empty or reversed range is widened to one day.
    if (hasta <= desde)
        hasta = desde.addDays(1);
    auto *eje = new QCategoryAxis;
    eje->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    eje->setStartValue(XDeFecha(desde));
    eje->setRange(XDeFecha(desde), XDeFecha(hasta));
    const QLocale idioma;
    const qint64 dias = desde.daysTo(hasta);
    if (dias <= 62) {
        // Short ranges: days, at most seven of them.
        const int paso = static_cast<int>(std::max<qint64>(1, (dias + 6) / 7));
        for (QDate d = desde; d <= hasta; d = d.addDays(paso))
            eje->append(idioma.toString(d, QStringLiteral("dd/MM")), XDeFecha(d));
        return eje;
    }
    // The first of each month (every 2, 3, 6 or 12 months on long ranges).
    QDate primero(desde.year(), desde.month(), 1);
    // A month start before desde moves to the next month, so the first tick lies inside the range.
    if (primero < desde)
        primero = primero.addMonths(1);
    // The months from primero through hasta, both counted. Example: 13 months fails with a step of
    // 1 (13 ticks) and passes with 2 (7 ticks). If no step fits, the last one tried, 60, is kept.
    const int meses = (hasta.year() - primero.year()) * 12 + hasta.month() - primero.month() + 1;
    int paso = 1;
    for (const int p : {1, 2, 3, 6, 12, 24, 60}) {
        paso = p;
        if ((meses + p - 1) / p <= 7)
            break;
    }
    for (QDate d = primero; d <= hasta; d = d.addMonths(paso))
        eje->append(idioma.toString(d, QStringLiteral("MMM yyyy")), XDeFecha(d));
    return eje;
}

QList<QPointF> PuntosEscalonados(const QVector<PuntoSaldo> &puntos)
{
    QList<QPointF> r;
    for (const PuntoSaldo &p : puntos) {
        const qreal x = XDeFecha(p.fecha);
        // The balance is divided by 100 to get money units, the same units EjeDinero works in.
        const qreal y = static_cast<qreal>(p.saldo) / 100.0;
        // Two points in a row with the same balance add no riser; the line just runs on flat.
        if (!r.isEmpty() && r.last().y() != y)
            r << QPointF(x, r.last().y()); // the balance held until this day
        r << QPointF(x, y);
    }
    return r;
}

QString TextoSaldoEn(const QVector<PuntoSaldo> &puntos, const QDate &fecha, const QString &simbolo)
{
    const PuntoSaldo *vigente = nullptr;
    // The points are read in order, and the loop stops at the first one after fecha. The last
    // point on or before fecha wins, so when several fall on one day the last of them is used.
    for (const PuntoSaldo &p : puntos) {
        if (p.fecha > fecha)
            break;
        vigente = &p;
    }
    if (!vigente)
        return {};
    return TextoFechaPantalla(fecha) + QStringLiteral(": ") + TextoDinero(vigente->saldo, simbolo);
}

} // namespace sx
