// SPDX-License-Identifier: Apache-2.0
// The grid's cell-editor protocol: opening, committing and closing the one
// editor, with the handlers' say through solicitudEdicion and finEdicion.
#include "main/Grid.h"

#include "main/GridModelo.h"

#include <QPointer>

namespace sx {

bool Grid::Editing() const
{
    return editor_ != nullptr;
}

int Grid::EditRow() const
{
    return editor_ ? filaEditor_ : 0;
}

int Grid::EditCol() const
{
    return editor_ ? colEditor_ : 0;
}

QString Grid::EditorText() const
{
    return editor_ ? DelegadoGrid::textoEditor(editor_) : QString();
}

void Grid::SetEditorText(const QString &t)
{
    if (editor_)
        DelegadoGrid::ponerTextoEditor(editor_, t);
}

// Invalid row or column numbers are refused before any editor is touched or any signal is emitted.
bool Grid::StartEdit(int fila, int col)
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return false;
    // An editor that is already open is committed first. If that commit is not stored, because the
    // handler discarded it or kept it open, no new edit starts and the call returns false.
    if (editor_ && !CommitEdit())
        return false;
    // The grid's numbering starts at 1 and the model's at 0, so both numbers are shifted down by
    // one.
    const QModelIndex i = modelo_->index(fila - 1, col - 1);
    setCurrentIndex(i);
    // AllEditTriggers always passes the trigger test in edit(), so solicitudEdicion is still
    // asked. Success is judged by editor_ afterwards, because the handler may have refused.
    edit(i, QAbstractItemView::AllEditTriggers, nullptr);
    return editor_ != nullptr;
}

bool Grid::CommitEdit()
{
    if (!editor_)
        return false;
    // The pointer is copied because finEdicion handlers may close the editor and clear editor_
    // while commitData runs.
    QWidget *editor = editor_;
    // Reset so that only this commit's outcome is reported.
    confirmado_ = false;
    commitData(editor);
    // The editor no longer matches editor_, so the handler already closed it. Whatever commitData
    // recorded is the answer.
    if (editor_ != editor)
        return confirmado_; // the handler closed it
    // MantenerAbierto: the one-shot flag is cleared here so a later close is not blocked, and the
    // editor stays open.
    if (mantenerEditor_) {
        mantenerEditor_ = false;
        return false;
    }
    // After Descartar, confirmado_ is still false, so the editor closes with nothing stored and
    // the call returns false.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return confirmado_;
}

void Grid::CancelEdit()
{
    if (!editor_)
        return;
    // Cleared first, otherwise closeEditor would refocus the editor instead of closing it.
    mantenerEditor_ = false;
    closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
}

void Grid::commitData(QWidget *editor)
{
    // Editors other than the tracked one go straight to Qt, without finEdicion.
    if (editor != editor_) {
        QTableView::commitData(editor);
        return;
    }
    if (enFinEdicion_)
        return; // the handler's own message box took the focus from the editor
    const int fila = filaEditor_, col = colEditor_;
    ResultadoEdicion resultado = ResultadoEdicion::Confirmar;
    // The QPointer notices if the handler deletes the editor, so it is not used afterwards.
    QPointer<QWidget> guardia(editor);
    enFinEdicion_ = true;
    emit finEdicion(fila, col, DelegadoGrid::textoEditor(editor), &resultado);
    enFinEdicion_ = false;
    if (!guardia || editor_ != editor)
        return;
    // The editor can only stay open on the cell that is still current.
    const QModelIndex celda = modelo_->index(fila - 1, col - 1);
    // For example, the handler asks MantenerAbierto but the current cell has moved to another row:
    // the text is dropped instead.
    if (resultado == ResultadoEdicion::MantenerAbierto && currentIndex() != celda)
        resultado = ResultadoEdicion::Descartar;
    mantenerEditor_ = resultado == ResultadoEdicion::MantenerAbierto;
    if (resultado != ResultadoEdicion::Confirmar)
        return;
    // Stores the text through the delegate into the model. celdaEditada is emitted only after the
    // value is in place.
    QTableView::commitData(editor);
    confirmado_ = true;
    emit celdaEditada(fila, col);
}

void Grid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == editor_) {
        // Closes requested while finEdicion runs are ignored, as in commitData.
        if (enFinEdicion_)
            return;
        // A kept-open editor gets the focus back. The flag works once only.
        if (mantenerEditor_) {
            mantenerEditor_ = false;
            editor->setFocus();
            return;
        }
        // Bookkeeping is reset before Qt destroys the editor, so EditRow and EditCol already read
        // 0.
        editor_ = nullptr;
        filaEditor_ = colEditor_ = 0;
    }
    QTableView::closeEditor(editor, hint);
}

bool Grid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!editable_ || !index.isValid())
        return false;
    // Tells whether Qt would open an editor for this trigger at all.
    const bool abriria = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    // Check-box cells skip the request here. Their toggle asks solicitudEdicion through
    // alternarCasilla instead.
    if (abriria && !editor_ && ColType(index.column() + 1) != TipoCelda::Casilla) {
        // A persistent index follows row changes the handler makes. If the handler removed the
        // row, the index turns invalid and the edit is refused. Editable is checked again as well.
        const QPersistentModelIndex celda(index);
        bool cancelar = false;
        emit solicitudEdicion(index.row() + 1, index.column() + 1, &cancelar);
        if (cancelar || !celda.isValid() || !editable_)
            return false;
        return QTableView::edit(celda, trigger, event);
    }
    return QTableView::edit(index, trigger, event);
}

bool Grid::alternarCasilla(int fila, int col)
{
    if (!editable_)
        return false;
    bool cancelar = false;
    emit solicitudEdicion(fila, col, &cancelar);
    // Checked again after the handler, which may have removed rows or changed the column's type.
    if (cancelar || fila > RowCount() || ColType(col) != TipoCelda::Casilla)
        return false;
    // A value of 1 becomes 0, and any other value becomes 1.
    SetCellValue(fila, col, CellValue(fila, col).toInt() == 1 ? 0 : 1);
    emit celdaEditada(fila, col);
    return true;
}

void Grid::currentChanged(const QModelIndex &actual, const QModelIndex &anterior)
{
    QTableView::currentChanged(actual, anterior);
    // Emitted in the grid's numbering: 0, 0 when no cell is current.
    if (actual != anterior)
        emit celdaActualCambiada(actual.isValid() ? actual.row() + 1 : 0,
                                 actual.isValid() ? actual.column() + 1 : 0);
}

} // namespace sx
