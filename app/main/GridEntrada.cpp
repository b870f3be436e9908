// SPDX-License-Identifier: Apache-2.0
// The grid's keys and mouse buttons: what its handlers get to decide first,
// Tab leaving the grid at either end and the type-ahead search column.
#include "main/Grid.h"

#include "main/GridModelo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace sx {

namespace {
constexpr int kPausaBusquedaMs = 1000; // type-ahead starts afresh after this pause
} // namespace

void Grid::keyPressEvent(QKeyEvent *e)
{
    if (editor_) {
        QTableView::keyPressEvent(e);
        return;
    }
    int tecla = e->key();
    emit teclaAbajo(&tecla, e->modifiers());
    if (tecla == 0) {
        e->accept();
        return;
    }
    int codigo = CodigoCaracter(e);
    if (codigo != 0) {
        emit teclaPresionada(&codigo);
        if (codigo == 0) {
            e->accept();
            return;
        }
    }
    if (codigo == 13) {
        e->accept(); // Enter belongs to the grid's handlers, never to a default button
        return;
    }
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        e->ignore(); // Ctrl+Tab changes the page of a tab control around the grid
        return;
    }
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && !(e->modifiers() & Qt::ControlModifier)
        && currentIndex().isValid()) {
        // Past the last cell (or before the first) Tab leaves the grid instead of wrapping.
        const bool atras = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        const QModelIndex actual = currentIndex();
        const QModelIndex otra = moveCursor(atras ? MovePrevious : MoveNext, Qt::NoModifier);
        const int va = horizontalHeader()->visualIndex(actual.column());
        const int vo = otra.isValid() ? horizontalHeader()->visualIndex(otra.column()) : -1;
        const bool vuelta = !otra.isValid()
                            || (atras ? (otra.row() > actual.row() || (otra.row() == actual.row() && vo >= va))
                                      : (otra.row() < actual.row() || (otra.row() == actual.row() && vo <= va)));
        if (vuelta) {
            e->ignore();
            return;
        }
    }
    if (colBusqueda_ > 0 && codigo >= 32 && RowCount() > 0) {
        if (!relojPrefijo_.isValid() || relojPrefijo_.elapsed() > kPausaBusquedaMs)
            prefijo_.clear();
        relojPrefijo_.start();
        const QChar c(codigo);
        int fila = 0;
        if (prefijo_.isEmpty() || (prefijo_.size() == 1 && prefijo_.at(0).toCaseFolded() == c.toCaseFolded())) {
            // A first letter, or the same letter again, goes on to the next row that starts with it.
            prefijo_ = QString(c);
            fila = FindPrefix(colBusqueda_, prefijo_, CurRow() + 1);
        } else {
            // Further letters narrow the search, starting at the row already found.
            prefijo_ += c;
            fila = FindPrefix(colBusqueda_, prefijo_, std::max(CurRow(), 1));
        }
        if (fila > 0)
            SetCurCell(fila, CurCol() > 0 ? CurCol() : colBusqueda_);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void Grid::keyboardSearch(const QString &)
{
    // Qt's own search is replaced by the type-ahead column above.
}

void Grid::mousePressEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    const QModelIndex i = indexAt(pos);
    const int col = columnAt(pos.x()) + 1;
    const int fila = i.isValid() ? i.row() + 1 : 0;
    QPointer<Grid> guardia(this);
    emit botonMouse(fila, col, e->button(), e->globalPosition().toPoint());
    if (!guardia)
        return;
    if (e->button() == Qt::RightButton) {
        e->accept(); // the handler decides what becomes current
        return;
    }
    QTableView::mousePressEvent(e);
}

void Grid::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    const QModelIndex i = indexAt(pos);
    const int col = columnAt(pos.x()) + 1;
    const int fila = i.isValid() ? i.row() + 1 : 0;
    bool procesado = false;
    QPointer<Grid> guardia(this);
    emit celdaDobleClic(fila, col, &procesado);
    if (!guardia)
        return;
    if (procesado) {
        e->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

} // namespace sx
