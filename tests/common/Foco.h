// SPDX-License-Identifier: Apache-2.0
#pragma once
// Who holds the keyboard focus, asked of the application and of the widget's
// own window. hasFocus() asks only the first, which is empty while the window
// is not active, so a focus move inside an inactive window goes unseen.
#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace sx::test {

// The widget that takes the focus for w: w, or the end of its focus proxies.
inline const QWidget *DuenioFoco(const QWidget *w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

inline std::string NombreWidget(const QWidget *w)
{
    if (!w)
        return "nobody";
    const QString n = w->objectName();
    return (QLatin1String(w->metaObject()->className()) + (n.isEmpty() ? QString() : QLatin1Char(' ') + n)).toStdString();
}

// w has the focus: it is the application's focus widget and its window's.
inline ::testing::AssertionResult ConFoco(const QWidget *w)
{
    const QWidget *d = DuenioFoco(w);
    if (!d)
        return ::testing::AssertionFailure() << "no widget to ask";
    const QWidget *app = QApplication::focusWidget();
    const QWidget *ventana = d->window()->focusWidget();
    if (app == d && ventana == d)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << NombreWidget(d) << " lacks the focus: the application's is on "
                                         << NombreWidget(app) << ", its window's on " << NombreWidget(ventana);
}

// w has no focus: neither the application's focus widget nor its window's.
inline ::testing::AssertionResult SinFoco(const QWidget *w)
{
    const QWidget *d = DuenioFoco(w);
    if (!d)
        return ::testing::AssertionFailure() << "no widget to ask";
    const QWidget *app = QApplication::focusWidget();
    const QWidget *ventana = d->window()->focusWidget();
    if (app != d && ventana != d)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << NombreWidget(d) << " has the focus"
                                         << (app == d ? " of the application" : "")
                                         << (ventana == d ? " of its window" : "");
}

} // namespace sx::test
