// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one data grid behind every table on the forms: a QTableView over our own
// table model. Rows and columns are numbered from 1 (0 = none); columns are
// addressed by key or number. Use the operations below rather than the
// QTableView/model API, so row numbering, cell types and events stay right.
//
// Events are Qt signals; "by reference" arguments are pointers the handler may
// change (a key code set to 0 is consumed, a cancel flag set to true refuses).
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <memory>
#include <vector>

namespace sx::db {
class Recordset;
}

namespace sx {

class Grid;
class ModeloGrid;
class DelegadoGrid;

// Alignment codes as the settings store them: 0 left, 1 centred, 2 right.
enum class Alineacion { Izquierda = 0, Centro = 1, Derecha = 2 };

enum class TipoCelda {
    Texto,   // edited as text
    Casilla, // check box holding 1 (ticked) or 0
    Lista    // drop-down bound to a named combo list; holds the item value
};

enum class LineasGrid { Ninguna, Verticales, Horizontales, Ambas };

// What the handler of finEdicion decides about the text being committed.
enum class ResultadoEdicion {
    Confirmar,      // store it and close the editor (the default)
    Descartar,      // do not store it; close the editor with the old content
    MantenerAbierto // do not store it; the editor stays open with its text
};

// A named list of choices owned by a grid, shown by drop-down cells.
class ListaCombo {
public:
    const QString &Nombre() const { return nombre_; }
    void Clear();
    void AddItem(const QString &sItemText, const QVariant &vItemValue);
    int Count() const { return static_cast<int>(items_.size()); }
    QString ItemText(int i) const;   // 0-based; "" out of range
    QVariant ItemValue(int i) const; // 0-based; invalid out of range
    int IndiceDeValor(const QVariant &v) const; // -1 when no item holds v
    // Width of the drop-down: fits the longest item in the grid's cell font.
    void AutoAdjustWidth();
    int Ancho() const { return ancho_; } // 0 until adjusted

private:
    friend class Grid;
    ListaCombo(Grid *grid, QString nombre) : grid_(grid), nombre_(std::move(nombre)) {}
    struct Item {
        QString texto;
        QVariant valor;
    };
    Grid *grid_;
    QString nombre_;
    std::vector<Item> items_;
    int ancho_ = 0;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // ---- rows ----
    int RowCount() const;
    int AddRow();                 // appends a row of column defaults; returns its number
    bool RemoveRow(int fila);     // false when out of range
    void RemoveAllRows();         // columns stay
    void Clear();                 // all rows and all columns; combo lists stay
    // One row per record of rs, from its first record to the end (rs is left at
    // EOF); each column takes the field named like its key, other fields are
    // ignored. Text cells hold the value's text form; check-box cells 1/0;
    // drop-down cells the value. Any stored sort order is applied afterwards.
    // False (and no row added) when the recordset cannot be read.
    bool FillFromRS(sx::db::Recordset &rs);
    // Many rows at once, each a list of values in column order (missing ones
    // take the column default); much faster than AddRow and SetCellValue.
    void AddRows(const QVector<QVariantList> &filas);

    // ---- columns ----
    // Returns the new column's number. width < 0 gives a default width.
    int AddCol(const QString &key, const QString &caption = QString(), int width = -1,
               Alineacion alineacionEncabezado = Alineacion::Izquierda, bool visible = true);
    int ColCount() const;
    QString ColKey(int col) const;           // "" out of range
    int ColIndex(const QString &key) const;  // case-insensitive; 0 when none
    QString ColCaption(int col) const;
    int ColWidth(int col) const;
    void SetColWidth(int col, int ancho);
    bool ColVisible(int col) const;
    void SetColVisible(int col, bool visible);
    Alineacion ColHeaderAlign(int col) const;
    void SetColHeaderAlign(int col, Alineacion a);
    Alineacion ColCellAlign(int col) const;
    void SetColCellAlign(int col, Alineacion a);
    // Numeric display format: "0", "0.00", "#,##0.00" (digits after the point,
    // ',' groups thousands). Non-numeric values are shown as they are.
    QString ColFormat(int col) const;
    void SetColFormat(int col, const QString &formato);
    TipoCelda ColType(int col) const;
    QString ColCombo(int col) const;
    void SetColType(int col, TipoCelda tipo, const QString &combo = QString());
    QVariant ColDefault(int col) const;
    void SetColDefault(int col, const QVariant &valor); // used by AddRow

    // ---- cells ---- (out-of-range reads give an invalid value / "", writes are ignored)
    QVariant CellValue(int fila, const QString &key) const;
    QVariant CellValue(int fila, int col) const;
    bool SetCellValue(int fila, const QString &key, const QVariant &valor);
    bool SetCellValue(int fila, int col, const QVariant &valor);
    // The text the user sees: the item text of a drop-down cell (its value when
    // no item matches), "1"/"0" for a check box, the formatted value otherwise.
    QString CellText(int fila, const QString &key) const;
    QString CellText(int fila, int col) const;
    QColor CellForeColor(int fila, int col) const; // invalid = the grid's default
    void SetCellForeColor(int fila, int col, const QColor &color);
    bool CellBold(int fila, int col) const;
    void SetCellBold(int fila, int col, bool negrita);

    // ---- current cell ----
    int CurRow() const; // 0 when none
    int CurCol() const; // 0 when none
    // fila 0 (or out of range) clears the current cell. Scrolls it into view.
    void SetCurCell(int fila, int col);
    void SetCurCell(int fila, const QString &key);

    // ---- find ----
    // First row from `desde` whose displayed text in the column equals texto; 0 when none.
    int FindRow(const QString &key, const QString &texto, int desde = 1,
                Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // First row, searching from `desde` onwards and wrapping, whose displayed text
    // starts with prefijo, case and accents ignored ("mon" finds "Mónica"); 0 when
    // none. Type-ahead uses it.
    int FindPrefix(int col, const QString &prefijo, int desde = 1) const;
    // Type-ahead search on a column (0 switches it off): typed characters move
    // the current row to the first row that starts with what was typed.
    void SetSearchCol(int col);
    int SearchCol() const { return colBusqueda_; }

    // ---- look ----
    QFont CellFont() const;
    void SetCellFont(const QFont &f);
    QFont HeaderFont() const;
    void SetHeaderFont(const QFont &f);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int alto);
    LineasGrid GridLines() const { return lineas_; }
    void SetGridLines(LineasGrid l);
    // Nested: drawing resumes when every suspension has been resumed.
    void SuspendDrawing();
    void ResumeDrawing();
    bool Editable() const { return editable_; }
    void SetEditable(bool e); // default true; false: no editor opens, check boxes do not toggle
    // Full-row highlight (default) or just the current cell.
    void SetRowSelection(bool filaCompleta);

    // ---- combo lists ----
    int ComboCount() const;
    ListaCombo *Combo(const QString &nombre) const; // nullptr when absent
    ListaCombo *ComboAt(int i) const;               // 0-based
    // Creates an empty list of that name; an existing one of the name is replaced.
    ListaCombo *AddCombo(const QString &nombre);
    bool RemoveCombo(const QString &nombre);

    // ---- stored layout and sort order (their text formats are in ConfigGrid.h) ----
    // Unreadable text is ignored whole (returns false); unknown keys are skipped.
    bool SetColLayout(const QString &texto);
    QString ColLayout() const;
    bool SetSortText(const QString &texto); // also sorts the rows now
    QString SortText() const { return ordenTexto_; }
    // Sorts the rows now by one column and keeps that order for later fills
    // (the stored sort text stays as it was). Numbers compare as numbers, dates
    // as dates, text in Spanish order with case and accents ignored.
    void SortRows(int col, bool desc = false);
    // The one column the rows keep their order by (0: none, or several) and its direction.
    int SortCol() const { return orden_.size() == 1 ? orden_.front().col : 0; }
    bool IsSorted() const { return !orden_.empty(); }
    bool SortDesc() const { return !orden_.empty() && orden_.front().desc; }
    // Puts filas in place of every row, moved in rather than copied (each a
    // list of values in column order). With col, they stand in the order
    // SortRows(col, desc) would give them and keep it without sorting again;
    // without, any stored order is applied. Many old rows are freed a slice
    // at a time while the window is idle (so are RemoveAllRows' and Clear's).
    void ReplaceRows(QVector<QVariantList> &&filas, int col = 0, bool desc = false);
    // A click on a column header sorts by it; a second click reverses the order.
    void SetHeaderSort(bool activo);
    bool HeaderSort() const { return ordenEncabezado_; }

    // ---- cell editor ----
    bool Editing() const;
    int EditRow() const; // 0 when not editing
    int EditCol() const;
    QString EditorText() const;            // "" when not editing
    void SetEditorText(const QString &t);
    // Opens the editor on a cell (through solicitudEdicion). False when refused.
    bool StartEdit(int fila, int col);
    // Commits through finEdicion; true when the value was stored and the editor closed.
    bool CommitEdit();
    void CancelEdit(); // closes the editor, nothing stored

    // For tests and pop-up menus: a cell's rectangle in viewport coordinates.
    QRect CellRect(int fila, int col) const;

    void keyboardSearch(const QString &search) override;

signals:
    void celdaDobleClic(int fila, int columna, bool *procesado); // fila 0: header or empty area
    // Key down, before anything else: Qt key code; set *tecla = 0 to consume it.
    void teclaAbajo(int *tecla, Qt::KeyboardModifiers modificadores);
    // A key that gives a character (Enter 13, Backspace 8, Esc 27, printable
    // text): its character code; set *codigo = 0 to consume it.
    void teclaPresionada(int *codigo);
    // Before an editor opens or a check box toggles; set *cancelar = true to refuse.
    void solicitudEdicion(int fila, int columna, bool *cancelar);
    void celdaActualCambiada(int fila, int columna);
    // Any mouse button pressed on the grid; fila 0 below the rows, columna 0
    // outside the columns. Right button: the grid leaves the current cell alone.
    void botonMouse(int fila, int columna, Qt::MouseButton boton, const QPoint &posGlobal);
    // Keys in the cell editor, as teclaAbajo / teclaPresionada.
    void teclaAbajoEditor(int fila, int columna, int *tecla, Qt::KeyboardModifiers modificadores);
    void teclaPresionadaEditor(int fila, int columna, int *codigo);
    // Before the editor's text is stored.
    void finEdicion(int fila, int columna, const QString &texto, sx::ResultadoEdicion *resultado);
    // After a cell was changed by the user (editor commit or check box toggle).
    void celdaEditada(int fila, int columna);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &actual, const QModelIndex &anterior) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class ListaCombo;
    friend class DelegadoGrid;
    friend class ModeloGrid;
    void listaCambiada(const QString &nombre);
    bool colValida(int col) const;
    void aplicarOrden();
    bool alternarCasilla(int fila, int col);

    ModeloGrid *modelo_;
    DelegadoGrid *delegado_;
    std::vector<std::unique_ptr<ListaCombo>> combos_;
    LineasGrid lineas_ = LineasGrid::Ambas;
    bool editable_ = true;
    bool ordenEncabezado_ = false;
    int suspensiones_ = 0;
    int colBusqueda_ = 0;
    QString prefijo_;
    QElapsedTimer relojPrefijo_;
    QString ordenTexto_;
    struct Orden {
        int col;
        bool desc;
    };
    std::vector<Orden> orden_;
    // Cell editor bookkeeping.
    QWidget *editor_ = nullptr;
    int filaEditor_ = 0, colEditor_ = 0;
    bool enFinEdicion_ = false;
    bool mantenerEditor_ = false;
    bool confirmado_ = false;
};

// The positions of textos in the order a text column of the grid sorts them
// ascending (blanks first, numbers by value, other text in Spanish order with
// case and accents ignored; ties keep their place). Safe on any thread.
std::vector<int> OrdenTextos(const QStringList &textos);

} // namespace sx
