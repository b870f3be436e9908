// SPDX-License-Identifier: Apache-2.0
#include "main/Grid.h"

#include "db/Driver.h"
#include "main/GridModelo.h"
#include "main/TextosConfigGrid.h"
#include "ui/Entrada.h"

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>

#include <utility>

namespace sx {

namespace {
// The width AddCol uses when it is given a negative width; a width of 0 is kept as given.
constexpr int kAnchoPredeterminado = 80;
} // namespace

Grid::Grid(QWidget *parent) : QTableView(parent)
{
    modelo_ = new ModeloGrid(this);
    delegado_ = new DelegadoGrid(this);
    setModel(modelo_);
    setItemDelegate(delegado_);

    setShowGrid(false); // the delegate draws the lines, one direction at a time if asked
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(true); // Tab (and Enter sent on as Tab) moves to the next cell

    verticalHeader()->hide();
    // Rows have a fixed height, 16 until SetDefaultRowHeight changes it. The minimum of 1 lets
    // that height be made very small.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(16);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    // A minimum of 0 lets SetColWidth set a width of 0.
    horizontalHeader()->setMinimumSectionSize(0);

    // The chosen row stays highlighted when the grid loses the focus.
    QPalette pal = palette();
    // The inactive highlight colors are copied from the active ones.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int seccion) {
        bool procesado = false;
        // A header double-click is reported as row 0 with the 1-based column, so listeners can
        // tell it from a cell. The handled flag is not read afterwards.
        emit celdaDobleClic(0, seccion + 1, &procesado);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int seccion) {
        if (!ordenEncabezado_)
            return;
        // The same column again reverses the order.
        const bool mismo = orden_.size() == 1 && orden_.front().col == seccion + 1;
        SortRows(seccion + 1, mismo && !orden_.front().desc);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int seccion, int, int nuevo) {
        // Sections are logical model indexes. Only visible columns with a positive new size update
        // the stored width, so a hidden column keeps the width SetColVisible restores.
        if (seccion >= 0 && seccion < modelo_->columnas().size() && !isColumnHidden(seccion) && nuevo > 0)
            modelo_->columna(seccion).ancho = nuevo;
    });
}

Grid::~Grid() = default;

bool Grid::colValida(int col) const
{
    // Columns are 1-based; 0 and any index past the last count as invalid for every column
    // accessor.
    return col >= 1 && col <= modelo_->columnas().size();
}

int Grid::RowCount() const
{
    return modelo_->rowCount();
}

int Grid::AddRow()
{
    // The model's 0-based index becomes the grid's 1-based row.
    return modelo_->agregarFila() + 1;
}

bool Grid::RemoveRow(int fila)
{
    if (fila < 1 || fila > RowCount())
        return false;
    // An open editor is cancelled before the rows under it change.
    if (editor_)
        CancelEdit();
    modelo_->quitarFila(fila - 1);
    return true;
}

void Grid::RemoveAllRows()
{
    if (editor_)
        CancelEdit();
    modelo_->quitarFilas();
}

void Grid::Clear()
{
    if (editor_)
        CancelEdit();
    // Besides the rows, Clear also drops the sort order, its text, the search column and the typed
    // prefix.
    orden_.clear();
    ordenTexto_.clear();
    colBusqueda_ = 0;
    prefijo_.clear();
    modelo_->limpiar();
}

bool Grid::FillFromRS(sx::db::Recordset &rs)
{
    const QVector<ColumnaGrid> &cols = modelo_->columnas();
    std::vector<FilaGrid> filas;
    try {
        if (!rs.abierto())
            return false;
        const QStringList campos = rs.nombresCampos();
        // Each grid column is matched to the first recordset field with the same name, ignoring
        // case; -1 means there is no such field.
        QVector<int> origen(cols.size(), -1);
        for (int c = 0; c < cols.size(); ++c)
            for (int i = 0; i < campos.size(); ++i)
                if (campos[i].compare(cols[c].key, Qt::CaseInsensitive) == 0) {
                    origen[c] = i;
                    break;
                }
        // A negative record count (count unknown) reserves nothing.
        filas.reserve(std::max(0, rs.recordCount()));
        rs.moveFirst();
        while (!rs.eof()) {
            FilaGrid fila;
            fila.valores.resize(cols.size());
            for (int c = 0; c < cols.size(); ++c) {
                if (origen[c] < 0) {
                    // A column with no matching field takes its default value, normalized by the
                    // model.
                    fila.valores[c] = modelo_->normalizar(c, cols[c].defecto);
                    continue;
                }
                const sx::db::Valor v = rs.campo(origen[c]);
                switch (cols[c].tipo) {
                case TipoCelda::Casilla:
                    // A check box holds 1 when the numeric value is nonzero and 0 otherwise.
                    fila.valores[c] = (v.aDoble() != 0) ? 1 : 0;
                    break;
                case TipoCelda::Lista:
                    fila.valores[c] = v.aVariant();
                    break;
                case TipoCelda::Texto:
                    fila.valores[c] = v.aTexto();
                    break;
                }
            }
            // Rows are gathered in a local vector, so neither a closed recordset nor a database
            // error mid-read changes the grid.
            filas.push_back(std::move(fila));
            rs.moveNext();
        }
    } catch (const sx::db::DbError &) {
        return false; // nothing added: a half-read result is not shown
    }
    // The editor is cancelled only once the whole read has succeeded, just before the rows are
    // added.
    if (editor_)
        CancelEdit();
    modelo_->agregarFilas(std::move(filas));
    // aplicarOrden runs after every batch of added rows, both here and in AddRows.
    aplicarOrden();
    return true;
}

void Grid::AddRows(const QVector<QVariantList> &filas)
{
    std::vector<FilaGrid> nuevas;
    nuevas.reserve(filas.size());
    for (const QVariantList &valores : filas)
        nuevas.push_back(modelo_->filaDe(valores));
    if (editor_)
        CancelEdit();
    modelo_->agregarFilas(std::move(nuevas));
    aplicarOrden();
}

int Grid::AddCol(const QString &key, const QString &caption, int width, Alineacion alineacionEncabezado,
                 bool visible)
{
    ColumnaGrid col;
    col.key = key;
    col.caption = caption;
    col.ancho = width < 0 ? kAnchoPredeterminado : width;
    col.visible = visible;
    col.encabezado = alineacionEncabezado;
    const int c = modelo_->agregarColumna(col);
    // The model returns the 0-based section index; the caller gets it 1-based.
    horizontalHeader()->resizeSection(c, col.ancho);
    setColumnHidden(c, !visible);
    return c + 1;
}

int Grid::ColCount() const
{
    return modelo_->columnCount();
}

QString Grid::ColKey(int col) const
{
    return colValida(col) ? modelo_->columnas()[col - 1].key : QString();
}

int Grid::ColIndex(const QString &key) const
{
    const QVector<ColumnaGrid> &cols = modelo_->columnas();
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].key.compare(key, Qt::CaseInsensitive) == 0)
            return c + 1;
    return 0;
}

QString Grid::ColCaption(int col) const
{
    return colValida(col) ? modelo_->columnas()[col - 1].caption : QString();
}

int Grid::ColWidth(int col) const
{
    return colValida(col) ? modelo_->columnas()[col - 1].ancho : 0;
}

void Grid::SetColWidth(int col, int ancho)
{
    if (!colValida(col) || ancho < 0)
        return;
    modelo_->columna(col - 1).ancho = ancho;
    // A hidden column only stores the width; SetColVisible applies it when the column is shown
    // again.
    if (!isColumnHidden(col - 1))
        horizontalHeader()->resizeSection(col - 1, ancho);
}

bool Grid::ColVisible(int col) const
{
    return colValida(col) && modelo_->columnas()[col - 1].visible;
}

void Grid::SetColVisible(int col, bool visible)
{
    if (!colValida(col))
        return;
    modelo_->columna(col - 1).visible = visible;
    setColumnHidden(col - 1, !visible);
    if (visible)
        horizontalHeader()->resizeSection(col - 1, modelo_->columnas()[col - 1].ancho);
}

Alineacion Grid::ColHeaderAlign(int col) const
{
    return colValida(col) ? modelo_->columnas()[col - 1].encabezado : Alineacion::Izquierda;
}

void Grid::SetColHeaderAlign(int col, Alineacion a)
{
    if (!colValida(col))
        return;
    modelo_->columna(col - 1).encabezado = a;
    // The header-changed signal is emitted so the header repaints with the new alignment.
    emit modelo_->headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

Alineacion Grid::ColCellAlign(int col) const
{
    return colValida(col) ? modelo_->columnas()[col - 1].celda : Alineacion::Izquierda;
}

void Grid::SetColCellAlign(int col, Alineacion a)
{
    if (!colValida(col))
        return;
    modelo_->columna(col - 1).celda = a;
    modelo_->columnaCambiada(col - 1);
}

QString Grid::ColFormat(int col) const
{
    return colValida(col) ? modelo_->columnas()[col - 1].formato : QString();
}

void Grid::SetColFormat(int col, const QString &formato)
{
    if (!colValida(col))
        return;
    modelo_->columna(col - 1).formato = formato;
    modelo_->columnaCambiada(col - 1);
}

TipoCelda Grid::ColType(int col) const
{
    return colValida(col) ? modelo_->columnas()[col - 1].tipo : TipoCelda::Texto;
}

QString Grid::ColCombo(int col) const
{
    return colValida(col) ? modelo_->columnas()[col - 1].combo : QString();
}

void Grid::SetColType(int col, TipoCelda tipo, const QString &combo)
{
    if (!colValida(col))
        return;
    if (editor_)
        CancelEdit();
    ColumnaGrid &c = modelo_->columna(col - 1);
    c.tipo = tipo;
    // The list text is kept only for Lista columns and is cleared for any other type.
    c.combo = tipo == TipoCelda::Lista ? combo : QString();
    // Cells already there follow the new type (check boxes hold 1/0).
    for (int f = 0; f < RowCount(); ++f)
        modelo_->ponerValor(f, col - 1, modelo_->valor(f, col - 1));
    modelo_->columnaCambiada(col - 1);
}

QVariant Grid::ColDefault(int col) const
{
    return colValida(col) ? modelo_->columnas()[col - 1].defecto : QVariant();
}

void Grid::SetColDefault(int col, const QVariant &valor)
{
    if (colValida(col))
        modelo_->columna(col - 1).defecto = valor;
}

QVariant Grid::CellValue(int fila, const QString &key) const
{
    return CellValue(fila, ColIndex(key));
}

QVariant Grid::CellValue(int fila, int col) const
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return QVariant();
    // Grid coordinates are 1-based; the model's are 0-based.
    return modelo_->valor(fila - 1, col - 1);
}

bool Grid::SetCellValue(int fila, const QString &key, const QVariant &valor)
{
    return SetCellValue(fila, ColIndex(key), valor);
}

bool Grid::SetCellValue(int fila, int col, const QVariant &valor)
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return false;
    modelo_->ponerValor(fila - 1, col - 1, valor);
    return true;
}

QString Grid::CellText(int fila, const QString &key) const
{
    return CellText(fila, ColIndex(key));
}

QString Grid::CellText(int fila, int col) const
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return QString();
    return modelo_->texto(fila - 1, col - 1);
}

QColor Grid::CellForeColor(int fila, int col) const
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return QColor();
    const EstiloCelda *e = modelo_->estilo(fila - 1, col - 1);
    // A cell with no style gives an invalid color.
    return e ? e->color : QColor();
}

void Grid::SetCellForeColor(int fila, int col, const QColor &color)
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return;
    // estiloEditable gives a writable style for the cell, and estiloCambiado then reports the
    // change.
    modelo_->estiloEditable(fila - 1, col - 1).color = color;
    modelo_->estiloCambiado(fila - 1, col - 1);
}

bool Grid::CellBold(int fila, int col) const
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return false;
    const EstiloCelda *e = modelo_->estilo(fila - 1, col - 1);
    return e && e->negrita;
}

void Grid::SetCellBold(int fila, int col, bool negrita)
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return;
    modelo_->estiloEditable(fila - 1, col - 1).negrita = negrita;
    modelo_->estiloCambiado(fila - 1, col - 1);
}

int Grid::CurRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int Grid::CurCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void Grid::SetCurCell(int fila, int col)
{
    // A row out of range, or a grid with no columns, clears the current cell and the selection, so
    // row 0 is the way to select nothing.
    if (fila < 1 || fila > RowCount() || ColCount() == 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
        return;
    }
    // An invalid column falls back to the first column.
    if (!colValida(col))
        col = 1;
    const QModelIndex i = modelo_->index(fila - 1, col - 1);
    setCurrentIndex(i);
    scrollTo(i);
}

void Grid::SetCurCell(int fila, const QString &key)
{
    SetCurCell(fila, ColIndex(key));
}

int Grid::FindRow(const QString &key, const QString &texto, int desde, Qt::CaseSensitivity cs) const
{
    const int col = ColIndex(key);
    if (col == 0)
        return 0;
    // A start below 1 counts as 1. The match is on the whole displayed text with the given case
    // rule, and 0 means no row matched.
    for (int f = std::max(desde, 1); f <= RowCount(); ++f)
        if (CellText(f, col).compare(texto, cs) == 0)
            return f;
    return 0;
}

int Grid::FindPrefix(int col, const QString &prefijo, int desde) const
{
    const int n = RowCount();
    if (!colValida(col) || n == 0)
        return 0;
    const int inicio = (desde < 1 || desde > n) ? 1 : desde;
    const QString clave = ClaveBusqueda(prefijo);
    for (int i = 0; i < n; ++i) {
        // The search wraps around. Example: 5 rows starting at 4 checks rows 4, 5, 1, 2, 3. An
        // out-of-range start begins at row 1.
        const int f = (inicio - 1 + i) % n + 1;
        if (ClaveBusqueda(CellText(f, col)).startsWith(clave))
            return f;
    }
    return 0;
}

void Grid::SetSearchCol(int col)
{
    // An invalid column turns the typed search off (0).
    const int nueva = colValida(col) ? col : 0;
    // Windows switch it on from the current-cell event, which the search itself
    // raises: only another column starts the typed text afresh.
    if (nueva != colBusqueda_)
        prefijo_.clear();
    colBusqueda_ = nueva;
}

QFont Grid::CellFont() const
{
    return font();
}

void Grid::SetCellFont(const QFont &f)
{
    setFont(f);
}

QFont Grid::HeaderFont() const
{
    return horizontalHeader()->font();
}

void Grid::SetHeaderFont(const QFont &f)
{
    horizontalHeader()->setFont(f);
}

int Grid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void Grid::SetDefaultRowHeight(int alto)
{
    if (alto > 0)
        verticalHeader()->setDefaultSectionSize(alto);
}

void Grid::SetGridLines(LineasGrid l)
{
    lineas_ = l;
    viewport()->update();
}

void Grid::SuspendDrawing()
{
    // Suspensions nest. Only the first call turns updates off, and only the matching last
    // ResumeDrawing turns them back on.
    if (suspensiones_++ == 0)
        setUpdatesEnabled(false);
}

void Grid::ResumeDrawing()
{
    // A ResumeDrawing with no suspension pending is ignored.
    if (suspensiones_ == 0)
        return;
    if (--suspensiones_ == 0)
        setUpdatesEnabled(true);
}

void Grid::SetEditable(bool e)
{
    // Turning editing off also cancels an edit in progress.
    if (!e && editor_)
        CancelEdit();
    editable_ = e;
}

void Grid::SetRowSelection(bool filaCompleta)
{
    setSelectionBehavior(filaCompleta ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

bool Grid::SetColLayout(const QString &texto)
{
    const auto entradas = LeerDisenoColumnas(texto);
    // Unreadable text returns false, leaving the order, widths and visibility unchanged.
    if (!entradas)
        return false;
    int posicion = 0;
    for (const EntradaDiseno &e : *entradas) {
        const int col = ColIndex(e.key);
        if (col == 0)
            continue; // a column this grid no longer has
        QHeaderView *h = horizontalHeader();
        // Listed columns take visual positions 0, 1, 2, ... in list order. Keys the grid lacks
        // take no position, and columns left out of the list end up after the listed ones.
        h->moveSection(h->visualIndex(col - 1), posicion++);
        // A negative visibility leaves the column's visibility as it is.
        if (e.visible >= 0)
            SetColVisible(col, e.visible == 1);
        // SetColWidth ignores a negative width, leaving the stored one.
        SetColWidth(col, e.ancho);
    }
    return true;
}

QString Grid::ColLayout() const
{
    QStringList partes;
    const QHeaderView *h = horizontalHeader();
    for (int v = 0; v < ColCount(); ++v) {
        const int col = h->logicalIndex(v) + 1;
        // Each entry is key:width:visible, in visual order, with the same three fields
        // SetColLayout applies.
        partes << QStringLiteral("%1:%2:%3").arg(ColKey(col)).arg(ColWidth(col)).arg(ColVisible(col) ? 1 : 0);
    }
    return partes.join(QLatin1Char(','));
}

QRect Grid::CellRect(int fila, int col) const
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return QRect();
    // Out-of-range cells give an empty rectangle; otherwise it is the cell's rectangle in viewport
    // coordinates.
    return visualRect(modelo_->index(fila - 1, col - 1));
}

} // namespace sx
