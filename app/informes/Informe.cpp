// SPDX-License-Identifier: Apache-2.0
#include "informes/Informe.h"

#include <QFile>
#include <QHash>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace sx {

namespace {

// The palette: dark ink for text, blue for the title and the rule under the table header, a light
// fill behind the header, a paler band behind every second row and grey for the thinner rules.
const QColor kTinta(0x1d, 0x2b, 0x3a);
const QColor kAzul(0x1d, 0x4a, 0x75);
const QColor kFondoCabecera(0xdc, 0xe4, 0xee);
const QColor kFondoBanda(0xf3, 0xf6, 0xf9);
const QColor kRaya(0xb4, 0xbf, 0xcc);
// The same margin on all four sides, in millimetres, applied by PrepararPagina.
constexpr qreal kMargenMm = 12;

// One pass over the report: with a painter it paints, without one it only
// measures, so the count of the first pass is the "de m" of the second.
class Maqueta {
public:
    // Each font is rebound to the device, so every metric below is in the device's pixels. Both
    // passes build their own Maqueta on the same device, so they reach the same column widths,
    // split cells and row heights.
    Maqueta(const Informe &informe, const QPaintDevice &dispositivo)
        : inf_(informe), disp_(dispositivo), fEmpresa_(FuenteInforme(11, true), &dispositivo),
          fTitulo_(FuenteInforme(15, true), &dispositivo), fTituloBreve_(FuenteInforme(11, true), &dispositivo),
          fTexto_(FuenteInforme(9), &dispositivo), fTextoNegrita_(FuenteInforme(9, true), &dispositivo),
          fTabla_(FuenteInforme(8), &dispositivo), fCabecera_(FuenteInforme(8, true), &dispositivo),
          fPie_(FuenteInforme(7), &dispositivo)
    {
        ancho_ = dispositivo.width();
        alto_ = dispositivo.height();
        const QFontMetricsF pie(fPie_, &disp_);
        // The footer's reserve is its font height plus 3 mm. limite() subtracts it from the page
        // height, and everything else must end above that line.
        altoPie_ = pie.height() + mm(3);
        const QFontMetricsF tabla(fTabla_, &disp_);
        altoFila_ = tabla.height() * 1.5;
        relleno_ = mm(1.6);
        medirColumnas();
    }

    // With a null painter nothing is drawn but y advances exactly as in painting, so the returned
    // page count matches the painted one. The order is: first-page heading, table header, rows
    // (breaking pages and repeating the header), closing lines, drawing, last footer. In the
    // counting pass total is 0 and no footer is drawn, so the 0 never shows.
    int Recorrer(QPainter *p, QPagedPaintDevice *dispositivo, int total)
    {
        p_ = p;
        disp2_ = dispositivo;
        total_ = total;
        pagina_ = 1;
        qreal y = encabezado(true);
        y = cabeceraTabla(y);
        // The message fills the table only when there are no rows and it is not empty; otherwise
        // an empty table shows just its header.
        if (inf_.filas.isEmpty() && !inf_.sinFilas.isEmpty()) {
            escribir(fTabla_, kTinta, QRectF(0, y, ancho_, altoFila_), Qt::AlignCenter, inf_.sinFilas);
            y += altoFila_;
            raya(y, kRaya);
        }
        for (int i = 0; i < inf_.filas.size(); ++i) {
            const qreal alto = altoDeFila(i);
            // A row that would cross the footer line sends it to a new page: this page's footer,
            // the short heading, then the header again.
            if (y + alto > limite()) {
                y = nuevaPagina();
                y = cabeceraTabla(y);
            }
            fila(y, i);
            y += alto;
        }
        if (!inf_.filas.isEmpty())
            raya(y, kRaya);

        if (!inf_.cierre.isEmpty()) {
            const QFontMetricsF fm(fTextoNegrita_, &disp_);
            const qreal altoLinea = fm.height() * 1.35;
            y += mm(3);
            // The closing lines are kept together. When the whole block does not fit it moves to
            // the next page under the short heading, without a table header.
            if (y + altoLinea * inf_.cierre.size() > limite())
                y = nuevaPagina();
            // The values share one right-aligned column as wide as the widest value in bold. The
            // labels end 4 mm to its left.
            qreal anchoValor = 0;
            for (const LineaInforme &l : inf_.cierre)
                anchoValor = std::max(anchoValor, fm.horizontalAdvance(l.valor));
            for (const LineaInforme &l : inf_.cierre) {
                const QFont &fuente = l.negrita ? fTextoNegrita_ : fTexto_;
                escribir(fuente, kTinta, QRectF(0, y, ancho_ - anchoValor - mm(4), altoLinea),
                         Qt::AlignRight | Qt::AlignVCenter, l.etiqueta);
                escribir(fuente, kTinta, QRectF(ancho_ - anchoValor, y, anchoValor, altoLinea),
                         Qt::AlignRight | Qt::AlignVCenter, l.valor);
                y += altoLinea;
            }
        }

        // Drawn only with both a callback and a positive height. The painter state is saved and
        // restored, so whatever pen, font or transform the callback leaves does not reach the
        // footer.
        if (inf_.dibujo && inf_.altoDibujoMm > 0) {
            const qreal alto = mm(inf_.altoDibujoMm);
            y += mm(5);
            if (y + alto > limite())
                y = nuevaPagina() + mm(2);
            // The counting pass still reserves the drawing's space, so a drawing that forces a
            // page is counted.
            if (p_) {
                p_->save();
                inf_.dibujo(*p_, QRectF(0, y, ancho_, alto));
                p_->restore();
            }
        }
        // Footers of earlier pages were drawn by nuevaPagina; this is the last page's.
        pie();
        return pagina_;
    }

private:
    // For example, at 300 dpi 1 mm is 300 / 25.4 ≈ 11.81 pixels.
    qreal mm(qreal v) const { return MmEnPixeles(disp_, v); }
    qreal limite() const { return alto_ - altoPie_; }

    // Text in a box; only when painting (the counting pass only measures).
    void escribir(const QFont &fuente, const QColor &color, const QRectF &r, int alineacion, const QString &texto)
    {
        if (!p_)
            return;
        p_->setFont(fuente);
        p_->setPen(color);
        p_->drawText(r, alineacion, texto);
    }

    void raya(qreal y, const QColor &color, qreal grosorMm = 0.2)
    {
        if (!p_)
            return;
        p_->setPen(QPen(color, mm(grosorMm)));
        p_->drawLine(QPointF(0, y), QPointF(ancho_, y));
    }

    // Natural widths (the widest cell or header), then the stretching
    // columns take what is left or give up what is missing.
    void medirColumnas()
    {
        const int n = inf_.columnas.size();
        anchos_.fill(0, n);
        const QFontMetricsF fmTabla(fTabla_, &disp_);
        const QFontMetricsF fmCabecera(fCabecera_, &disp_);
        // Headers start each column at the width of their title in the bold header font.
        for (int c = 0; c < n; ++c)
            anchos_[c] = fmCabecera.horizontalAdvance(inf_.columnas[c].titulo);
        // Only non-stretching columns grow to their widest cell. A row with fewer cells than
        // columns leaves the rest out, and cells beyond the last column are ignored.
        for (const QStringList &f : inf_.filas)
            for (int c = 0; c < n && c < f.size(); ++c)
                if (!inf_.columnas[c].estirar)
                    anchos_[c] = std::max(anchos_[c], fmTabla.horizontalAdvance(f[c]));
        for (qreal &a : anchos_)
            a += 2 * relleno_;
        qreal fijo = 0;
        int estiran = 0;
        for (int c = 0; c < n; ++c) {
            if (inf_.columnas[c].estirar)
                ++estiran;
            else
                fijo += anchos_[c];
        }
        if (estiran > 0) {
            // Stretching columns share what is left equally but never drop below 25 mm each. For
            // example, on A4 (186 mm between margins), 120 mm of fixed columns and two stretching
            // ones give 33 mm each. With 170 mm fixed and one stretching column it gets 25 mm, the
            // sum is 195 mm, and everything is then scaled by 186/195.
            const qreal resto = std::max((ancho_ - fijo) / estiran, mm(25));
            for (int c = 0; c < n; ++c)
                if (inf_.columnas[c].estirar)
                    anchos_[c] = resto;
        }
        qreal suma = 0;
        for (qreal a : anchos_)
            suma += a;
        // Without a column to stretch the spare width spreads evenly; too
        // wide a table shrinks as a whole (its longest texts then shortened).
        if (suma > ancho_ || estiran == 0)
            for (qreal &a : anchos_)
                a *= ancho_ / suma;
        // xs_ holds each column's left edge; xs_[n] is the table's full width.
        xs_.resize(n + 1);
        xs_[0] = 0;
        for (int c = 0; c < n; ++c)
            xs_[c + 1] = xs_[c] + anchos_[c];

        // A long name or article takes a second line rather than being shortened.
        for (int i = 0; i < inf_.filas.size(); ++i) {
            const QStringList &f = inf_.filas[i];
            for (int c = 0; c < n && c < f.size(); ++c) {
                if (!inf_.columnas[c].estirar || fmTabla.horizontalAdvance(f[c]) <= anchos_[c] - 2 * relleno_ + 1)
                    continue;
                const QStringList lineas = partir(f[c], fmTabla, anchos_[c] - 2 * relleno_);
                // A one-line result, such as a single word too wide, is not stored; celda shortens
                // it with "…".
                if (lineas.size() > 1)
                    partidas_[qMakePair(i, c)] = lineas;
            }
        }
        // The second line sits one line spacing of the table font below the first.
        segundaLinea_ = fmTabla.lineSpacing();
    }

    // Words on a first line as far as they fit, the rest on a second one,
    // shortened with "…" when even two lines are not enough.
    static QStringList partir(const QString &texto, const QFontMetricsF &fm, qreal ancho)
    {
        // Empty parts are skipped, so runs of spaces collapse to one. For example, if only
        // "Refresco de cola" fits, "Refresco de cola 600 ml" gives that line plus "600 ml".
        const QStringList palabras = texto.split(u' ', Qt::SkipEmptyParts);
        QString primera;
        int i = 0;
        for (; i < palabras.size(); ++i) {
            const QString prueba = primera.isEmpty() ? palabras[i] : primera + u' ' + palabras[i];
            if (fm.horizontalAdvance(prueba) > ancho)
                break;
            primera = prueba;
        }
        // Even the first word does not fit, so the whole text becomes one shortened line.
        if (primera.isEmpty())
            return {fm.elidedText(texto, Qt::ElideRight, ancho)};
        const QString resto = palabras.mid(i).join(u' ');
        if (resto.isEmpty())
            return {primera};
        return {primera, fm.elidedText(resto, Qt::ElideRight, ancho)};
    }

    // A row gets one extra line spacing when any of its cells was split. It is searched column by
    // column on each call.
    qreal altoDeFila(int i) const
    {
        for (int c = 0; c < inf_.columnas.size(); ++c)
            if (partidas_.contains(qMakePair(i, c)))
                return altoFila_ + segundaLinea_;
        return altoFila_;
    }

    // Called only while painting; the caller has already set the font and pen.
    void celda(qreal y, int c, const QString &texto, const QFontMetricsF &fm)
    {
        // The box is inset by the padding on both sides and is one row high, so a second line is
        // drawn by moving y, not by growing the box.
        const QRectF r(xs_[c] + relleno_, y, anchos_[c] - 2 * relleno_, altoFila_);
        const Qt::Alignment a = inf_.columnas[c].alineacion | Qt::AlignVCenter;
        // The widest cell fits its column exactly; rounding must not shorten it.
        if (fm.horizontalAdvance(texto) <= r.width() + 1)
            p_->drawText(r, a, texto);
        else
            p_->drawText(r, a, fm.elidedText(texto, Qt::ElideRight, r.width()));
    }

    // With no columns there is no header and no rule, and y is unchanged. The counting pass still
    // advances y by the header's height.
    qreal cabeceraTabla(qreal y)
    {
        if (inf_.columnas.isEmpty())
            return y;
        if (p_) {
            p_->fillRect(QRectF(0, y, ancho_, altoFila_), kFondoCabecera);
            p_->setFont(fCabecera_);
            p_->setPen(kTinta);
            const QFontMetricsF fm(fCabecera_, &disp_);
            for (int c = 0; c < inf_.columnas.size(); ++c)
                celda(y, c, inf_.columnas[c].titulo, fm);
        }
        y += altoFila_;
        raya(y, kAzul);
        return y;
    }

    void fila(qreal y, int i)
    {
        if (!p_)
            return;
        // The second, fourth… rows are shaded over their full height, including a second line.
        if (i % 2 == 1)
            p_->fillRect(QRectF(0, y, ancho_, altoDeFila(i)), kFondoBanda);
        p_->setFont(fTabla_);
        p_->setPen(kTinta);
        const QFontMetricsF fm(fTabla_, &disp_);
        const QStringList &f = inf_.filas[i];
        // The other cells stand on the first line of a row that takes two.
        for (int c = 0; c < inf_.columnas.size() && c < f.size(); ++c) {
            const auto partida = partidas_.constFind(qMakePair(i, c));
            if (partida == partidas_.constEnd()) {
                celda(y, c, f[c], fm);
                continue;
            }
            celda(y, c, partida->at(0), fm);
            // Both lines are centred vertically in boxes of the same height, one line spacing
            // apart.
            celda(y + segundaLinea_, c, partida->at(1), fm);
        }
    }

    // Heading lines: the labels in one column, the values wrapped beside them.
    qreal lineasEncabezado(qreal y)
    {
        // The label column is as wide as the widest bold label among lines that have a value.
        // Label-only lines do not widen it.
        const QFontMetricsF fmNegrita(fTextoNegrita_, &disp_);
        const QFontMetricsF fm(fTexto_, &disp_);
        qreal anchoEtiqueta = 0;
        for (const LineaInforme &l : inf_.encabezado)
            if (!l.valor.isEmpty())
                anchoEtiqueta = std::max(anchoEtiqueta, fmNegrita.horizontalAdvance(l.etiqueta));
        const qreal xValor = anchoEtiqueta + mm(3);
        for (const LineaInforme &l : inf_.encabezado) {
            // A label-only line wraps across the whole width in its own weight and takes the
            // wrapped height.
            if (l.valor.isEmpty()) {
                const QFontMetricsF &f = l.negrita ? fmNegrita : fm;
                const QRectF r = f.boundingRect(QRectF(0, y, ancho_, alto_), Qt::TextWordWrap, l.etiqueta);
                escribir(l.negrita ? fTextoNegrita_ : fTexto_, kTinta, QRectF(0, y, ancho_, r.height()),
                         Qt::TextWordWrap, l.etiqueta);
                y += r.height() + mm(1);
                continue;
            }
            const QFontMetricsF &fv = l.negrita ? fmNegrita : fm;
            const QRectF r = fv.boundingRect(QRectF(xValor, y, ancho_ - xValor, alto_), Qt::TextWordWrap, l.valor);
            // At least one bold line high, so a short value never clips its label.
            const qreal alto = std::max(r.height(), fmNegrita.height());
            escribir(fTextoNegrita_, kTinta, QRectF(0, y, anchoEtiqueta, fmNegrita.height()), Qt::AlignLeft,
                     l.etiqueta);
            escribir(l.negrita ? fTextoNegrita_ : fTexto_, kTinta, QRectF(xValor, y, ancho_ - xValor, alto),
                     Qt::TextWordWrap, l.valor);
            y += alto + mm(1);
        }
        return y;
    }

    // Called with true once, from Recorrer, and with false from each nuevaPagina. It returns the y
    // below the heading, 3 mm under its rule.
    qreal encabezado(bool primera)
    {
        qreal y = 0;
        if (primera) {
            const QFontMetricsF fe(fEmpresa_, &disp_);
            const QFontMetricsF ft(fTitulo_, &disp_);
            escribir(fEmpresa_, kTinta, QRectF(0, y, ancho_, fe.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     fe.elidedText(inf_.empresa, Qt::ElideRight, ancho_));
            y += fe.height() + mm(1);
            escribir(fTitulo_, kAzul, QRectF(0, y, ancho_, ft.height()), Qt::AlignLeft | Qt::AlignVCenter, inf_.titulo);
            y += ft.height() + mm(1.5);
            raya(y, kAzul, 0.5);
            y += mm(3);
            y = lineasEncabezado(y);
            return y + mm(3);
        }
        // The next pages: the title and the company on one line, then what the report is about.
        const QFontMetricsF ft(fTituloBreve_, &disp_);
        const QFontMetricsF fm(fTexto_, &disp_);
        escribir(fTituloBreve_, kAzul, QRectF(0, y, ancho_, ft.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 inf_.titulo);
        // The company is right-aligned in what the title leaves, after a 6 mm gap, and shortened
        // to fit.
        const qreal anchoTitulo = ft.horizontalAdvance(inf_.titulo) + mm(6);
        escribir(fTexto_, kTinta, QRectF(anchoTitulo, y, ancho_ - anchoTitulo, ft.height()),
                 Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(inf_.empresa, Qt::ElideRight, ancho_ - anchoTitulo));
        y += ft.height() + mm(1);
        if (!inf_.continuacion.isEmpty()) {
            escribir(fTexto_, kTinta, QRectF(0, y, ancho_, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     fm.elidedText(inf_.continuacion, Qt::ElideRight, ancho_));
            y += fm.height() + mm(1);
        }
        raya(y, kAzul, 0.3);
        return y + mm(3);
    }

    void pie()
    {
        if (!p_)
            return;
        // The footer band begins 2 mm below limite(). Its text box starts 0.8 mm under the rule
        // and is altoPie_ − 2.8 mm high, which is the footer font's height plus 0.2 mm.
        const qreal y = alto_ - altoPie_ + mm(2);
        raya(y, kRaya);
        const QRectF r(0, y + mm(0.8), ancho_, altoPie_ - mm(2.8));
        // Both texts share one box, one aligned left and one right, so the date and "Página n de
        // m" sit on the same line.
        escribir(fPie_, kTinta, r, Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Impreso el ") + inf_.impreso.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        escribir(fPie_, kTinta, r, Qt::AlignRight | Qt::AlignVCenter,
                 QStringLiteral("Página %1 de %2").arg(pagina_).arg(total_));
    }

    // The footer is drawn before pagina_ grows, so it carries the page being closed. The counting
    // pass skips newPage but still counts the page.
    qreal nuevaPagina()
    {
        pie();
        if (p_ && disp2_)
            disp2_->newPage();
        ++pagina_;
        return encabezado(false);
    }

    // Held by reference: the Informe and the device must outlive the Maqueta, as the temporaries
    // in Paginas and Dibujar do.
    const Informe &inf_;
    const QPaintDevice &disp_;
    QFont fEmpresa_, fTitulo_, fTituloBreve_, fTexto_, fTextoNegrita_, fTabla_, fCabecera_, fPie_;
    qreal ancho_ = 0, alto_ = 0, altoPie_ = 0, altoFila_ = 0, relleno_ = 0;
    QVector<qreal> anchos_, xs_;
    QHash<QPair<int, int>, QStringList> partidas_; // (row, column): the two lines of a long text
    qreal segundaLinea_ = 0;
    // Null in the counting pass; disp2_ is only used to start new pages.
    QPainter *p_ = nullptr;
    QPagedPaintDevice *disp2_ = nullptr;
    int pagina_ = 1, total_ = 0;
};

} // namespace

QFont FuenteInforme(qreal puntos, bool negrita)
{
    // The style hint picks a sans serif when the family is not installed.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // No ligatures: "fi" stays two letters, so the PDF's text reads and searches as typed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    // The size is in points; Maqueta converts it to the device's pixels by rebinding the font to
    // the device.
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

// The vertical logical DPI serves both directions, so millimetres are the same across and down.
qreal MmEnPixeles(const QPaintDevice &dispositivo, qreal mm) { return mm * dispositivo.logicalDpiY() / 25.4; }

int Informe::Paginas(const QPagedPaintDevice &dispositivo) const
{
    // A counting pass: no painter, no device to turn pages, total 0.
    return Maqueta(*this, dispositivo).Recorrer(nullptr, nullptr, 0);
}

int Informe::Dibujar(QPagedPaintDevice &dispositivo) const
{
    // Counted before the painter starts, so each footer can show "de m".
    const int total = Paginas(dispositivo);
    QPainter p;
    if (!p.begin(&dispositivo))
        return 0;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A fresh Maqueta on the same device reproduces the counting pass's layout, so the painted
    // pages equal total.
    Maqueta(*this, dispositivo).Recorrer(&p, &dispositivo, total);
    p.end();
    return total;
}

void PrepararPagina(QPagedPaintDevice &dispositivo, Papel papel)
{
    // Portrait, in millimetres, with kMargenMm on every side.
    dispositivo.setPageLayout(QPageLayout(TamanoPapel(papel), QPageLayout::Portrait,
                                          QMarginsF(kMargenMm, kMargenMm, kMargenMm, kMargenMm),
                                          QPageLayout::Millimeter));
}

bool GuardarPdf(const Informe &informe, const QString &ruta, Papel papel, QString *error, int *paginas)
{
    QFile archivo(ruta);
    // The file is truncated, so a failed attempt leaves no old contents behind.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = archivo.errorString();
        return false;
    }
    int n = 0;
    {
        // The writer lives only in this block, so it is gone before the file is flushed and its
        // error checked.
        QPdfWriter pdf(&archivo);
        // 300 dpi, so 1 mm is about 11.81 pixels in every measure Maqueta takes.
        pdf.setResolution(300);
        pdf.setTitle(informe.titulo);
        pdf.setCreator(QStringLiteral("Saldexa"));
        PrepararPagina(pdf, papel);
        n = informe.Dibujar(pdf);
    }
    // On any failure the partial file is removed. The reason is the drawing failure when no pages
    // came out, otherwise the file's own error.
    if (n == 0 || !archivo.flush() || archivo.error() != QFileDevice::NoError) {
        if (error)
            *error = n == 0 ? QStringLiteral("no se pudo dibujar el documento") : archivo.errorString();
        archivo.close();
        archivo.remove();
        return false;
    }
    archivo.close();
    // The page count is reported only on success.
    if (paginas)
        *paginas = n;
    return true;
}

} // namespace sx
