// SPDX-License-Identifier: Apache-2.0
#include "ui/Anclaje.h"

#include <QLayout>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>

namespace sx {

namespace {

// The dynamic property that both F_AnclarControles and F_AjustarControles read, and that
// F_AnclarControles rewrites.
const char *const kPropiedadTag = "Tag";

// The anchored controls of a form: every descendant with a tag whose geometry
// is its own (a layout would undo whatever we set).
QList<QWidget *> controlesAnclables(QWidget *forma)
{
    QList<QWidget *> res;
    const QList<QWidget *> todos = forma->findChildren<QWidget *>();
    for (QWidget *w : todos) {
        // Windows and parentless widgets have no container whose edges could be measured.
        if (w->isWindow() || !w->parentWidget())
            continue;
        const QVariant tag = w->property(kPropiedadTag);
        if (!tag.isValid() || tag.toString().isEmpty())
            continue;
        // A widget held by its parent's layout would have its geometry reset by that layout, so it
        // is skipped.
        if (const QLayout *l = w->parentWidget()->layout(); l && l->indexOf(w) >= 0)
            continue;
        res.append(w);
    }
    return res;
}

// The leading number between the first `abre` and the first `cierra` of the tag.
bool leerMargen(const QString &tag, const QString &abre, const QString &cierra, int *margen)
{
    // Only the first occurrence of each mark counts. If the closing mark is missing or comes
    // before the end of the opening mark, no margin is read. For example, "<RIGHT>12</RIGHT>"
    // gives i=0 and j=9, and mid(7,2) is "12".
    const int i = tag.indexOf(abre);
    const int j = tag.indexOf(cierra);
    if (i < 0 || j < i + abre.size())
        return false;
    // Only an optional sign and the digits that follow are read; anything after the number inside
    // the marks is ignored.
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch m = numero.match(tag.mid(i + abre.size(), j - i - abre.size()));
    if (!m.hasMatch())
        return false;
    bool ok = false;
    *margen = m.captured(0).trimmed().toInt(&ok);
    return ok;
}

} // namespace

void F_AnclarControles(QWidget *forma)
{
    if (!forma)
        return;
    for (QWidget *w : controlesAnclables(forma)) {
        const QWidget *contenedor = w->parentWidget();
        // Upper-casing lets the marks be written in any case; the stored tag stays upper-case
        // afterwards.
        QString tag = w->property(kPropiedadTag).toString().toUpper();
        const QRect g = w->geometry();
        const int derecho = contenedor->width() - (g.x() + g.width());
        const int inferior = contenedor->height() - (g.y() + g.height());
        // For a container 800 wide holding a control at x 600 with width 150, the right margin is
        // 800-750=50, and "<RIGHT>" becomes "<RIGHT>50</RIGHT>".
        tag.replace(QLatin1String("<RIGHT>"), QStringLiteral("<RIGHT>%1</RIGHT>").arg(derecho));
        tag.replace(QLatin1String("<BOTTOM>"), QStringLiteral("<BOTTOM>%1</BOTTOM>").arg(inferior));
        w->setProperty(kPropiedadTag, tag);
    }
}

void F_AjustarControles(QWidget *forma)
{
    // A minimised window is skipped because its size does not reflect its contents.
    if (!forma || forma->window()->isMinimized())
        return;
    for (QWidget *w : controlesAnclables(forma)) {
        const QWidget *contenedor = w->parentWidget();
        const int ancho = contenedor->width(), alto = contenedor->height();
        const QString tag = w->property(kPropiedadTag).toString();
        QRect g = w->geometry();
        int margen = 0;
        if (tag.contains(QLatin1String("<RIGHT>"))
            && leerMargen(tag, QStringLiteral("<RIGHT>"), QStringLiteral("</RIGHT>"), &margen)) {
            // Take a width of 1000, x 600, width 150 and margin 50. With <LEFT> the width becomes
            // 1000-600-50=350, never below 100. Without it the control moves to x 1000-150-50=800.
            if (tag.contains(QLatin1String("<LEFT>")))
                g.setWidth(std::max(ancho - g.x() - margen, kMinimoAnclaje));
            else
                g.moveLeft(ancho - g.width() - margen);
        }
        if (tag.contains(QLatin1String("<BOTTOM>"))
            && leerMargen(tag, QStringLiteral("<BOTTOM>"), QStringLiteral("</BOTTOM>"), &margen)) {
            if (tag.contains(QLatin1String("<TOP>")))
                g.setHeight(std::max(alto - g.y() - margen, kMinimoAnclaje));
            else
                g.moveTop(alto - g.height() - margen);
        }
        // setGeometry is called only when something changed, so an unchanged control gets no move
        // or resize event.
        if (g != w->geometry())
            w->setGeometry(g);
    }
}

} // namespace sx
