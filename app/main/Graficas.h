// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the balance chart and the home view's chart share: a value axis in
// whole money units, a date axis whose ticks never repeat, the balance as
// steps (it holds until the next movement) and the text under the pointer.
#include "monedero/Movimientos.h"

#include <QList>
#include <QPointF>

QT_BEGIN_NAMESPACE
class QCategoryAxis;
class QValueAxis;
QT_END_NAMESPACE

namespace sx {

// The text a chart shows when it has nothing to draw.
inline const QString kSinMovimientos = QStringLiteral("Sin movimientos");

// A value axis from menor to mayor (in money units) with ticks on whole
// units: a round step of at least 1, the ends on a step, never one tick
// alone. titulo may be empty.
QValueAxis *EjeDinero(double menor, double mayor, const QString &titulo);

// A date axis over [desde, hasta] (milliseconds since the epoch, as the
// series' x): a tick at the start of every month, or of every few months or
// days so that at most seven show, each label once, in the default locale.
QCategoryAxis *EjeFechas(const QDate &desde, QDate hasta);

// x of a date on the axes above.
qreal XDeFecha(const QDate &fecha);
QDate FechaDeX(qreal x);

// The balance as steps: each point's balance holds until the next point, where
// the line rises or falls straight up or down.
QList<QPointF> PuntosEscalonados(const QVector<PuntoSaldo> &puntos);

// The balance held at the end of fecha, "29/10/2026: $14.20"; empty before
// the first point.
QString TextoSaldoEn(const QVector<PuntoSaldo> &puntos, const QDate &fecha, const QString &simbolo);

} // namespace sx
