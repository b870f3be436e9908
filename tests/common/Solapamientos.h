// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether a window laid out at some size shows every control whole: visible
// siblings that overlap, a control that sticks out of its parent, or one
// smaller than the least it needs to show its text (a cut label or button).
// Inside scroll areas, spin boxes, combo boxes, charts and the like Qt places
// its own parts over each other on purpose, so those are not entered.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>

namespace sx::test {

inline QString NombreControl(const QWidget *w)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Containers whose children are the form's own controls.
inline bool EsContenedor(const QWidget *w)
{
    const QByteArray clase = w->metaObject()->className();
    return w->isWindow() || clase == "QWidget" || clase == "QFrame" || clase == "QGroupBox" || clase == "QSplitter"
        || clase == "QStackedWidget" || clase == "QTabWidget" || clase == "QStatusBar"
        || (w->inherits("QWidget") && !w->inherits("QAbstractScrollArea") && !w->inherits("QAbstractSpinBox")
            && !w->inherits("QComboBox") && !w->inherits("QAbstractButton") && !w->inherits("QLabel")
            && !w->inherits("QLineEdit") && !w->inherits("QTabBar") && !w->inherits("QMenuBar")
            && !w->inherits("QSplitterHandle") && !w->inherits("QSizeGrip") && w->layout());
}

// Every fault found below w, one line each; empty when all shows whole.
inline QStringList Solapamientos(const QWidget *w)
{
    QStringList fallas;
    QList<const QWidget *> hijos;
    for (const QObject *o : w->children())
        if (const auto *h = qobject_cast<const QWidget *>(o); h && !h->isWindow() && h->isVisible())
            hijos << h;
    const QRect dentro = w->rect();
    for (int i = 0; i < hijos.size(); ++i) {
        const QWidget *a = hijos[i];
        if (!dentro.contains(a->geometry()))
            fallas << QStringLiteral("%1 sale de %2").arg(NombreControl(a), NombreControl(w));
        const QSize minimo = a->minimumSizeHint();
        const bool conTexto = qobject_cast<const QLabel *>(a) || qobject_cast<const QAbstractButton *>(a);
        if (conTexto && minimo.isValid() && (a->width() < minimo.width() || a->height() < minimo.height()))
            fallas << QStringLiteral("%1 cortado: %2x%3 < %4x%5")
                          .arg(NombreControl(a))
                          .arg(a->width())
                          .arg(a->height())
                          .arg(minimo.width())
                          .arg(minimo.height());
        for (int j = i + 1; j < hijos.size(); ++j)
            if (a->geometry().intersects(hijos[j]->geometry()))
                fallas << QStringLiteral("%1 se encima con %2").arg(NombreControl(a), NombreControl(hijos[j]));
        if (EsContenedor(a))
            fallas << Solapamientos(a);
    }
    return fallas;
}

// The window at its minimum size (shown, laid out), then Solapamientos.
inline QStringList SolapamientosEnMinimo(QWidget *ventana)
{
    ventana->showNormal();
    ventana->resize(ventana->minimumSize().expandedTo(QSize(1, 1)));
    QApplication::processEvents();
    if (ventana->layout())
        ventana->layout()->activate();
    QApplication::processEvents();
    return Solapamientos(ventana);
}

} // namespace sx::test
