// SPDX-License-Identifier: Apache-2.0
#include "main/GridModelo.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace sx {

// The delegate is a child of the grid, so it is deleted with it. It works on the grid's model and
// editor fields directly.
DelegadoGrid::DelegadoGrid(Grid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

// Checkbox columns are painted as the item background (with text cleared) plus a check indicator;
// other columns use the standard painting. Every cell then draws its share of the grid lines.
void DelegadoGrid::paint(QPainter *p, const QStyleOptionViewItem &opcion, const QModelIndex &index) const
{
    const ColumnaGrid &col = grid_->modelo_->columnas()[index.column()];
    QStyle *estilo = opcion.widget ? opcion.widget->style() : QApplication::style();
    if (col.tipo == TipoCelda::Casilla) {
        QStyleOptionViewItem opt = opcion;
        initStyleOption(&opt, index);
        opt.text.clear();
        estilo->drawControl(QStyle::CE_ItemViewItem, &opt, p, opcion.widget);
        // The box itself, placed by the column's cell alignment.
        QStyleOptionViewItem caja = opt;
        const int ancho = estilo->pixelMetric(QStyle::PM_IndicatorWidth, &opt, opcion.widget);
        const int alto = estilo->pixelMetric(QStyle::PM_IndicatorHeight, &opt, opcion.widget);
        // The indicator is limited to the row height minus 2. Example: a 13x13 indicator in a 12
        // px row becomes 10x10.
        const int lado = std::min({ancho, alto, opt.rect.height() - 2});
        caja.rect = QStyle::alignedRect(opt.direction, AlineacionQt(col.celda), QSize(lado, lado),
                                        opt.rect.adjusted(2, 0, -2, 0));
        // Only a value that converts to the integer 1 is drawn as checked. Null, "0", -1 and text
        // that is not a number are all drawn unchecked.
        const bool marcada = grid_->modelo_->valor(index.row(), index.column()).toInt() == 1;
        // The checked state comes from the stored value rather than the item's check role, and the
        // focus flag is removed from the box.
        caja.state = (opt.state & ~(QStyle::State_On | QStyle::State_Off | QStyle::State_HasFocus))
                     | (marcada ? QStyle::State_On : QStyle::State_Off);
        estilo->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &caja, p, opcion.widget);
    } else {
        QStyledItemDelegate::paint(p, opcion, index);
    }

    const LineasGrid lineas = grid_->GridLines();
    if (lineas == LineasGrid::Ninguna)
        return;
    // The style's grid-line colour, read as an RGBA value.
    const int pista = estilo->styleHint(QStyle::SH_Table_GridLineColor, &opcion, opcion.widget);
    p->save();
    p->setPen(QColor::fromRgba(static_cast<QRgb>(pista)));
    const QRect r = opcion.rect;
    // Each cell draws only its right and bottom edges, so adjacent cells complete the lines
    // without drawing any edge twice.
    if (lineas == LineasGrid::Verticales || lineas == LineasGrid::Ambas)
        p->drawLine(r.topRight(), r.bottomRight());
    if (lineas == LineasGrid::Horizontales || lineas == LineasGrid::Ambas)
        p->drawLine(r.bottomLeft(), r.bottomRight());
    p->restore();
}

// Checkbox columns get no editor; editorEvent toggles them instead. For other columns the editor
// and its 1-based cell are recorded on the grid, so eventFilter, CommitEdit and the editor's
// signals know which cell is being edited.
QWidget *DelegadoGrid::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const ColumnaGrid &col = grid_->modelo_->columnas()[index.column()];
    QWidget *editor = nullptr;
    if (col.tipo == TipoCelda::Casilla)
        return nullptr;
    if (col.tipo == TipoCelda::Lista) {
        auto *combo = new QComboBox(parent);
        combo->setFrame(false);
        // A combo name that is not registered leaves the drop-down empty.
        if (const ListaCombo *lista = grid_->Combo(col.combo)) {
            for (int i = 0; i < lista->Count(); ++i)
                combo->addItem(lista->ItemText(i), lista->ItemValue(i));
            if (lista->Ancho() > 0)
                combo->view()->setMinimumWidth(lista->Ancho());
        }
        // Choosing an item is the end of the edit, as in a drop-down cell.
        connect(combo, &QComboBox::activated, grid_, [g = grid_, combo] {
            // The commit happens only while this combo is still the grid's current editor.
            if (g->editor_ == combo)
                g->CommitEdit();
        });
        editor = combo;
    } else {
        auto *linea = new QLineEdit(parent);
        linea->setFrame(false);
        linea->setAlignment(AlineacionQt(col.celda));
        editor = linea;
    }
    editor->setFont(grid_->font());
    grid_->editor_ = editor;
    grid_->filaEditor_ = index.row() + 1;
    grid_->colEditor_ = index.column() + 1;
    grid_->mantenerEditor_ = false;
    return editor;
}

void DelegadoGrid::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant &v = grid_->modelo_->valor(index.row(), index.column());
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const ColumnaGrid &col = grid_->modelo_->columnas()[index.column()];
        const ListaCombo *lista = grid_->Combo(col.combo);
        // The stored value is mapped back to an item index; with no list, -1 leaves nothing
        // selected.
        combo->setCurrentIndex(lista ? lista->IndiceDeValor(v) : -1);
    } else if (auto *linea = qobject_cast<QLineEdit *>(editor)) {
        linea->setText(TextoValorGrid(v));
    }
}

void DelegadoGrid::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // With no item selected, the cell keeps its previous value.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
    } else if (auto *linea = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, linea->text(), Qt::EditRole);
    }
}

// Acts only on checkbox columns; other columns return false and keep the default editing. A
// left-button release inside the cell, Space or Select toggles the box, and true consumes the
// event.
bool DelegadoGrid::editorEvent(QEvent *e, QAbstractItemModel *, const QStyleOptionViewItem &opcion,
                               const QModelIndex &index)
{
    if (grid_->modelo_->columnas()[index.column()].tipo != TipoCelda::Casilla)
        return false;
    const int fila = index.row() + 1, col = index.column() + 1;
    switch (e->type()) {
    case QEvent::MouseButtonRelease: {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton && opcion.rect.contains(m->position().toPoint())) {
            grid_->alternarCasilla(fila, col);
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Space || k->key() == Qt::Key_Select) {
            grid_->alternarCasilla(fila, col);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

QString DelegadoGrid::textoEditor(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText();
    if (auto *linea = qobject_cast<QLineEdit *>(editor))
        return linea->text();
    return QString();
}

// findText returns -1 for a text that is not in the list, which clears the selection.
void DelegadoGrid::ponerTextoEditor(QWidget *editor, const QString &t)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->findText(t));
    else if (auto *linea = qobject_cast<QLineEdit *>(editor))
        linea->setText(t);
}

// Key presses in the current editor go first to teclaAbajoEditor, as a key code that a handler may
// set to 0. A 0 swallows the key, and so does an edit that the handler ended (editor_ changed).
// Then the character code goes to teclaPresionadaEditor under the same rules, but only when
// CodigoCaracter returns a non-zero code.
bool DelegadoGrid::eventFilter(QObject *obj, QEvent *e)
{
    auto *editor = qobject_cast<QWidget *>(obj);
    if (editor && editor == grid_->editor_ && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const int fila = grid_->filaEditor_, col = grid_->colEditor_;
        int tecla = k->key();
        emit grid_->teclaAbajoEditor(fila, col, &tecla, k->modifiers());
        if (tecla == 0 || grid_->editor_ != editor)
            return true;
        int codigo = CodigoCaracter(k);
        if (codigo != 0) {
            emit grid_->teclaPresionadaEditor(fila, col, &codigo);
            if (codigo == 0 || grid_->editor_ != editor)
                return true;
        }
        // Enter commits now rather than from a queued call, so the grid is
        // up to date when the key handling returns.
        if (codigo == 13) {
            grid_->CommitEdit();
            return true;
        }
    }
    // Other events, and editors that are no longer current, get the standard delegate handling.
    return QStyledItemDelegate::eventFilter(obj, e);
}

} // namespace sx
