// SPDX-License-Identifier: Apache-2.0
#include "informes/GraficaSaldo.h"

#include "informes/Informe.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace sx {

namespace {

// Palette of the chart. The fill's alpha of 40 lets the grid show through the area under the
// balance.
const QColor kTinta(0x1d, 0x2b, 0x3a);
const QColor kLinea(0x1d, 0x4a, 0x75);
const QColor kRelleno(0x3b, 0x7c, 0xc0, 40);
const QColor kCuadricula(0xdd, 0xe2, 0xe8);
const QColor kEje(0x6b, 0x76, 0x84);

// Whole money units, grouped: 1234 -> "$1,234".
QString textoEje(double unidades, const QString &simbolo)
{
    // TextoDinero takes cents, so units are rounded and scaled by 100. Chopping the last three
    // characters drops the separator and two decimals: 1234.6 rounds to 1235, becomes 123500
    // cents, then "$1,235.00", then "$1,235".
    QString t = TextoDinero(std::llround(unidades) * 100, simbolo);
    t.chop(3);
    return t;
}

struct Marca {
    QDate fecha;
    QString texto;
};

// A mark at the start of every month, or every few months, so that at most
// seven show; a range of under two months marks days instead.
QVector<Marca> marcasFechas(const QDate &desde, const QDate &hasta)
{
    const QLocale es(QLocale::Spanish, QLocale::Mexico);
    QVector<Marca> marcas;
    const qint64 dias = desde.daysTo(hasta);
    if (dias < 60) {
        // paso is dias/6 rounded up, at least 1. For 45 days it is 8, so marks fall on days 0, 8,
        // 16, 24, 32 and 40. For a single day it is 1.
        const qint64 paso = std::max<qint64>(1, (dias + 5) / 6);
        for (QDate d = desde; d <= hasta; d = d.addDays(paso))
            marcas.append({d, d.toString(QStringLiteral("dd/MM"))});
        return marcas;
    }
    // Moves to the first day of a month on or after desde, so a month mark never falls before the
    // axis start.
    QDate mes(desde.year(), desde.month(), 1);
    if (mes < desde)
        mes = mes.addMonths(1);
    QVector<QDate> meses;
    for (; mes <= hasta; mes = mes.addMonths(1))
        meses.append(mes);
    // One month in every ceil(n/7). For 20 months salto is 3, so months 0, 3, …, 18 give seven
    // marks.
    const int salto = std::max<int>(1, (meses.size() + 6) / 7);
    for (int i = 0; i < meses.size(); i += salto) {
        QString t = es.toString(meses[i], QStringLiteral("MMM yyyy"));
        // Removes any period the locale puts after an abbreviated month name.
        t.remove(QLatin1Char('.'));
        marcas.append({meses[i], t});
    }
    return marcas;
}

} // namespace

// Example: -50 and 430 give a range of 480, a raw step of 80 and a power of 10. The first multiple
// of 10 reaching 80 is 100, so the axis runs from -100 to 500 in six steps.
EscalaDinero EscalaDe(double menor, double mayor)
{
    menor = std::min(menor, 0.0);
    mayor = std::max(mayor, 0.0);
    // A flat or all-zero series still gets a span of one unit, which keeps log10 finite.
    if (mayor - menor < 1)
        mayor = menor + 1;
    const double bruto = (mayor - menor) / 6;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    double paso = 10 * potencia;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * potencia >= bruto) {
            paso = m * potencia;
            break;
        }
    }
    paso = std::max(paso, 1.0);
    EscalaDinero e;
    e.paso = paso;
    // The 1e-9 nudges keep an end already on a multiple of the step from being pushed out one more
    // step by rounding error.
    e.menor = std::floor(menor / paso + 1e-9) * paso;
    e.mayor = std::ceil(mayor / paso - 1e-9) * paso;
    if (e.mayor <= e.menor)
        e.mayor = e.menor + paso;
    return e;
}

void DibujarGraficaSaldo(QPainter &p, const QRectF &marco, const QVector<PuntoSaldo> &puntos, QDate desde, QDate hasta,
                         const QString &simbolo)
{
    const QPaintDevice &d = *p.device();
    const auto mm = [&d](qreal v) { return MmEnPixeles(d, v); };
    const QFont fTitulo(FuenteInforme(9, true), &d);
    const QFont fEje(FuenteInforme(7), &d);
    const QFontMetricsF ft(fTitulo, &d);
    const QFontMetricsF fe(fEje, &d);

    p.setFont(fTitulo);
    p.setPen(kTinta);
    const bool vacia = puntos.isEmpty();
    p.drawText(QRectF(marco.left(), marco.top(), marco.width(), ft.height()), Qt::AlignLeft | Qt::AlignVCenter,
               vacia ? QStringLiteral("Sin movimientos") : QStringLiteral("Saldo del monedero"));
    if (vacia)
        return;

    // Balances are held in cents and divided by 100 for the axis. Starting both extremes at 0
    // keeps zero inside the scale.
    if (!desde.isValid())
        desde = puntos.first().fecha;
    if (!hasta.isValid())
        hasta = puntos.last().fecha;
    // Keeps diasTotal above zero, since x divides by it.
    if (hasta <= desde)
        hasta = desde.addDays(1);

    double menor = 0, mayor = 0;
    for (const PuntoSaldo &pt : puntos) {
        menor = std::min(menor, pt.saldo / 100.0);
        mayor = std::max(mayor, pt.saldo / 100.0);
    }
    const EscalaDinero escala = EscalaDe(menor, mayor);
    // The widest money label sets the left margin, so every label fits right-aligned beside the
    // plot.
    qreal anchoEtiquetas = 0;
    for (double v = escala.menor; v <= escala.mayor + 1e-9; v += escala.paso)
        anchoEtiquetas = std::max(anchoEtiquetas, fe.horizontalAdvance(textoEje(v, simbolo)));

    const QRectF area(marco.left() + anchoEtiquetas + mm(2), marco.top() + ft.height() + mm(2),
                      marco.width() - anchoEtiquetas - mm(2) - mm(4), 0);
    QRectF plano = area;
    plano.setBottom(marco.bottom() - fe.height() - mm(2));

    const qreal diasTotal = desde.daysTo(hasta);
    const auto x = [&](const QDate &f) {
        // Dates outside desde..hasta are pinned to the plot's left or right edge.
        const qreal t = std::clamp<qreal>(desde.daysTo(f) / diasTotal, 0, 1);
        return plano.left() + t * plano.width();
    };
    const auto y = [&](double v) {
        return plano.bottom() - (v - escala.menor) / (escala.mayor - escala.menor) * plano.height();
    };

    // The money axis: a grid line and a label per step.
    p.setFont(fEje);
    for (double v = escala.menor; v <= escala.mayor + 1e-9; v += escala.paso) {
        const qreal yy = y(v);
        // The zero line is drawn in the axis colour and every other step in the grid colour.
        p.setPen(QPen(std::abs(v) < 1e-9 ? kEje : kCuadricula, mm(0.2)));
        p.drawLine(QPointF(plano.left(), yy), QPointF(plano.right(), yy));
        p.setPen(kTinta);
        p.drawText(QRectF(marco.left(), yy - fe.height() / 2, anchoEtiquetas, fe.height()),
                   Qt::AlignRight | Qt::AlignVCenter, textoEje(v, simbolo));
    }
    // The date axis: a tick and a label per mark, each label kept inside the frame.
    p.setPen(QPen(kEje, mm(0.2)));
    p.drawLine(plano.bottomLeft(), plano.bottomRight());
    p.drawLine(plano.bottomLeft(), plano.topLeft());
    for (const Marca &m : marcasFechas(desde, hasta)) {
        const qreal xx = x(m.fecha);
        p.setPen(QPen(kEje, mm(0.2)));
        p.drawLine(QPointF(xx, plano.bottom()), QPointF(xx, plano.bottom() + mm(1)));
        const qreal ancho = fe.horizontalAdvance(m.texto);
        // Centres the label under its tick but shifts it so it never crosses either side of the
        // frame.
        const qreal izquierda = std::clamp(xx - ancho / 2, marco.left(), marco.right() - ancho);
        p.setPen(kTinta);
        p.drawText(QRectF(izquierda, plano.bottom() + mm(1.2), ancho + 1, fe.height()), Qt::AlignLeft | Qt::AlignTop,
                   m.texto);
    }

    // The balance as steps, filled down to zero.
    QPainterPath linea;
    linea.moveTo(x(puntos.first().fecha), y(puntos.first().saldo / 100.0));
    for (int i = 1; i < puntos.size(); ++i) {
        const qreal xx = x(puntos[i].fecha);
        // Each movement first runs level at the previous balance and then rises or drops to the
        // new one, drawing steps rather than slopes.
        linea.lineTo(xx, y(puntos[i - 1].saldo / 100.0));
        linea.lineTo(xx, y(puntos[i].saldo / 100.0));
    }
    // The last balance holds to the end of the range (a statement without an
    // end date ends today, after its last movement).
    if (x(hasta) > linea.currentPosition().x())
        linea.lineTo(x(hasta), y(puntos.last().saldo / 100.0));
    QPainterPath relleno = linea;
    // Closes the fill down to the zero line and back to the first point, so negative balances are
    // shaded above the curve, up to zero.
    relleno.lineTo(linea.currentPosition().x(), y(0));
    relleno.lineTo(x(puntos.first().fecha), y(0));
    relleno.closeSubpath();
    p.fillPath(relleno, kRelleno);
    // Flat caps and miter joins keep the step corners square.
    p.setPen(QPen(kLinea, mm(0.5), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(linea);
}

} // namespace sx
