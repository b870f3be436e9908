// SPDX-License-Identifier: Apache-2.0
#pragma once
// The statement's balance chart painted with QPainter alone (no QtCharts, so
// the command line draws it too): the balance held over time as steps (it
// holds until the next movement), a money axis on whole units and a date
// axis with Spanish month names.
#include "monedero/Movimientos.h"

class QPainter;
class QRectF;

namespace sx {

// desde and hasta bound the date axis; a null one takes the first or last point's date.
void DibujarGraficaSaldo(QPainter &p, const QRectF &marco, const QVector<PuntoSaldo> &puntos, QDate desde, QDate hasta,
                         const QString &simbolo);

// The axis' steps, apart for their checks: a round step (1, 2 or 5 times a
// power of ten, at least 1) that covers [menor, mayor] and zero,
// with the ends on a step (at most seven steps between them).
struct EscalaDinero {
    double menor = 0, mayor = 1, paso = 1;
};
EscalaDinero EscalaDe(double menor, double mayor);

} // namespace sx
