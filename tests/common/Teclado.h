// SPDX-License-Identifier: Apache-2.0
#pragma once
// Keys and double clicks delivered as the window system would: keys to the
// open popup's focus widget, else to the focus widget.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace sx::test {

inline QWidget *DestinoTeclado()
{
    if (QWidget *p = QApplication::activePopupWidget())
        return p->focusWidget() ? p->focusWidget() : p;
    return QApplication::focusWidget();
}

// Press and release of one key. A key that closed its window has nowhere to be
// released: the release is then skipped and the result is false. A press with
// no widget to take it fails the test.
inline bool Pulsar(Qt::Key tecla, const QString &texto = QString(), Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget *w = DestinoTeclado();
    EXPECT_NE(w, nullptr) << "no widget has the keyboard focus";
    if (!w)
        return false;
    QTest::sendKeyEvent(QTest::Press, w, tecla, texto, mod);
    QWidget *r = DestinoTeclado();
    if (!r)
        return false;
    QTest::sendKeyEvent(QTest::Release, r, tecla, texto, mod);
    return true;
}

// Types a text one key press at a time (Latin-1 letters have their own keys).
// False when a key had nowhere to be released.
inline bool Teclear(const QString &texto)
{
    bool todas = true;
    for (QChar c : texto)
        todas = Pulsar(Qt::Key(c.toUpper().unicode()), QString(c)) && todas;
    return todas;
}

// What a real double click delivers: press and release, then the double click.
inline void DobleClic(QWidget *w, const QPoint &pos)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
}

} // namespace sx::test
