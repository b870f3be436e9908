#include "main/Grid.h"

#include "db/Driver.h"
#include "main/GridModelo.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>

namespace sx {

namespace {
constexpr int kAnchoPredeterminado = 80;
constexpr int kPausaBusquedaMs = 1000; // type-ahead starts afresh after this pause
} // namespace

// ---------------------------------------------------------------- combo lists

void ListaCombo::Clear()
{
    items_.clear();
    grid_->listaCambiada(nombre_);
}

void ListaCombo::AddItem(const QString &sItemText, const QVariant &vItemValue)
{
    items_.push_back({sItemText, vItemValue});
    grid_->listaCambiada(nombre_);
}

QString ListaCombo::ItemText(int i) const
{
    return (i >= 0 && i < Count()) ? items_[i].texto : QString();
}

QVariant ListaCombo::ItemValue(int i) const
{
    return (i >= 0 && i < Count()) ? items_[i].valor : QVariant();
}

int ListaCombo::IndiceDeValor(const QVariant &v) const
{
    for (int i = 0; i < Count(); ++i)
        if (MismoValorGrid(items_[i].valor, v))
            return i;
    return -1;
}

void ListaCombo::AutoAdjustWidth()
{
    const QFontMetrics fm(grid_->font());
    int ancho = 0;
    for (const Item &it : items_)
        ancho = std::max(ancho, fm.horizontalAdvance(it.texto));
    // Room for the frame and the scroll bar of the drop-down.
    ancho_ = ancho + 2 * fm.averageCharWidth() + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// ---------------------------------------------------------------- grid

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
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(16);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(0);

    // The chosen row stays highlighted when the grid loses the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int seccion) {
        bool procesado = false;
        emit celdaDobleClic(0, seccion + 1, &procesado);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int seccion, int, int nuevo) {
        if (seccion >= 0 && seccion < modelo_->columnas().size() && !isColumnHidden(seccion) && nuevo > 0)
            modelo_->columna(seccion).ancho = nuevo;
    });
}

Grid::~Grid() = default;

bool Grid::colValida(int col) const
{
    return col >= 1 && col <= modelo_->columnas().size();
}

// ---- rows

int Grid::RowCount() const
{
    return modelo_->rowCount();
}

int Grid::AddRow()
{
    return modelo_->agregarFila() + 1;
}

bool Grid::RemoveRow(int fila)
{
    if (fila < 1 || fila > RowCount())
        return false;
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
        QVector<int> origen(cols.size(), -1);
        for (int c = 0; c < cols.size(); ++c)
            for (int i = 0; i < campos.size(); ++i)
                if (campos[i].compare(cols[c].key, Qt::CaseInsensitive) == 0) {
                    origen[c] = i;
                    break;
                }
        filas.reserve(std::max(0, rs.recordCount()));
        rs.moveFirst();
        while (!rs.eof()) {
            FilaGrid fila;
            fila.valores.resize(cols.size());
            for (int c = 0; c < cols.size(); ++c) {
                if (origen[c] < 0) {
                    fila.valores[c] = modelo_->normalizar(c, cols[c].defecto);
                    continue;
                }
                const sx::db::Valor v = rs.campo(origen[c]);
                switch (cols[c].tipo) {
                case TipoCelda::Casilla:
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
            filas.push_back(std::move(fila));
            rs.moveNext();
        }
    } catch (const sx::db::DbError &) {
        return false; // nothing added: a half-read result is not shown
    }
    if (editor_)
        CancelEdit();
    modelo_->agregarFilas(std::move(filas));
    aplicarOrden();
    return true;
}

void Grid::AddRows(const QVector<QVariantList> &filas)
{
    const QVector<ColumnaGrid> &cols = modelo_->columnas();
    std::vector<FilaGrid> nuevas;
    nuevas.reserve(filas.size());
    for (const QVariantList &valores : filas) {
        FilaGrid fila;
        fila.valores.resize(cols.size());
        for (int c = 0; c < cols.size(); ++c)
            fila.valores[c] = modelo_->normalizar(c, c < valores.size() ? valores[c] : cols[c].defecto);
        nuevas.push_back(std::move(fila));
    }
    if (editor_)
        CancelEdit();
    modelo_->agregarFilas(std::move(nuevas));
    aplicarOrden();
}

// ---- columns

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

// ---- cells

QVariant Grid::CellValue(int fila, const QString &key) const
{
    return CellValue(fila, ColIndex(key));
}

QVariant Grid::CellValue(int fila, int col) const
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return QVariant();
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
    return e ? e->color : QColor();
}

void Grid::SetCellForeColor(int fila, int col, const QColor &color)
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return;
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

// ---- current cell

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
    if (fila < 1 || fila > RowCount() || ColCount() == 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
        return;
    }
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

// ---- find

int Grid::FindRow(const QString &key, const QString &texto, int desde, Qt::CaseSensitivity cs) const
{
    const int col = ColIndex(key);
    if (col == 0)
        return 0;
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
    for (int i = 0; i < n; ++i) {
        const int f = (inicio - 1 + i) % n + 1;
        if (CellText(f, col).startsWith(prefijo, Qt::CaseInsensitive))
            return f;
    }
    return 0;
}

void Grid::SetSearchCol(int col)
{
    const int nueva = colValida(col) ? col : 0;
    // Windows switch it on from the current-cell event, which the search itself
    // raises: only another column starts the typed text afresh.
    if (nueva != colBusqueda_)
        prefijo_.clear();
    colBusqueda_ = nueva;
}

// ---- look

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
    if (suspensiones_++ == 0)
        setUpdatesEnabled(false);
}

void Grid::ResumeDrawing()
{
    if (suspensiones_ == 0)
        return;
    if (--suspensiones_ == 0)
        setUpdatesEnabled(true);
}

void Grid::SetEditable(bool e)
{
    if (!e && editor_)
        CancelEdit();
    editable_ = e;
}

void Grid::SetRowSelection(bool filaCompleta)
{
    setSelectionBehavior(filaCompleta ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// ---- combo lists

int Grid::ComboCount() const
{
    return static_cast<int>(combos_.size());
}

ListaCombo *Grid::Combo(const QString &nombre) const
{
    for (const auto &l : combos_)
        if (l->Nombre().compare(nombre, Qt::CaseInsensitive) == 0)
            return l.get();
    return nullptr;
}

ListaCombo *Grid::ComboAt(int i) const
{
    return (i >= 0 && i < ComboCount()) ? combos_[i].get() : nullptr;
}

ListaCombo *Grid::AddCombo(const QString &nombre)
{
    RemoveCombo(nombre);
    combos_.push_back(std::unique_ptr<ListaCombo>(new ListaCombo(this, nombre)));
    listaCambiada(nombre);
    return combos_.back().get();
}

bool Grid::RemoveCombo(const QString &nombre)
{
    for (auto it = combos_.begin(); it != combos_.end(); ++it)
        if ((*it)->Nombre().compare(nombre, Qt::CaseInsensitive) == 0) {
            if (editor_ && ColType(colEditor_) == TipoCelda::Lista
                && ColCombo(colEditor_).compare(nombre, Qt::CaseInsensitive) == 0)
                CancelEdit();
            combos_.erase(it);
            listaCambiada(nombre);
            return true;
        }
    return false;
}

void Grid::listaCambiada(const QString &nombre)
{
    const QVector<ColumnaGrid> &cols = modelo_->columnas();
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].tipo == TipoCelda::Lista && cols[c].combo.compare(nombre, Qt::CaseInsensitive) == 0)
            modelo_->columnaCambiada(c);
}

// ---- stored layout and sort order

bool Grid::SetColLayout(const QString &texto)
{
    struct Entrada {
        QString key;
        int ancho;
        int visible; // -1 not given
    };
    QList<Entrada> entradas;
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    const QStringList partes = texto.split(separador);
    for (const QString &bruta : partes) {
        const QString parte = bruta.trimmed();
        if (parte.isEmpty())
            continue;
        const QStringList campos = parte.split(QLatin1Char(':'));
        if (campos.size() < 2 || campos.size() > 3)
            return false;
        Entrada e{campos[0].trimmed(), 0, -1};
        bool ok = false;
        e.ancho = campos[1].trimmed().toInt(&ok);
        if (e.key.isEmpty() || !ok || e.ancho < 0 || e.ancho > 10000)
            return false;
        if (campos.size() == 3) {
            const QString v = campos[2].trimmed();
            if (v == QLatin1String("1"))
                e.visible = 1;
            else if (v == QLatin1String("0"))
                e.visible = 0;
            else
                return false;
        }
        entradas.append(e);
    }
    int posicion = 0;
    for (const Entrada &e : entradas) {
        const int col = ColIndex(e.key);
        if (col == 0)
            continue; // a column this grid no longer has
        QHeaderView *h = horizontalHeader();
        h->moveSection(h->visualIndex(col - 1), posicion++);
        if (e.visible >= 0)
            SetColVisible(col, e.visible == 1);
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
        partes << QStringLiteral("%1:%2:%3").arg(ColKey(col)).arg(ColWidth(col)).arg(ColVisible(col) ? 1 : 0);
    }
    return partes.join(QLatin1Char(','));
}

bool Grid::SetSortText(const QString &texto)
{
    std::vector<Orden> orden;
    static const QRegularExpression separador(QStringLiteral("[;,]")); // as in SetColLayout
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    for (const QString &bruta : texto.split(separador)) {
        const QString parte = bruta.trimmed();
        if (parte.isEmpty())
            continue;
        const QStringList palabras = parte.split(blancos);
        if (palabras.size() > 2)
            return false;
        bool desc = false;
        if (palabras.size() == 2) {
            if (palabras[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                desc = true;
            else if (palabras[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                return false;
        }
        const int col = ColIndex(palabras[0]);
        if (col > 0)
            orden.push_back({col, desc});
    }
    orden_ = std::move(orden);
    ordenTexto_ = texto.trimmed();
    aplicarOrden();
    return true;
}

void Grid::aplicarOrden()
{
    if (orden_.empty() || RowCount() < 2)
        return;
    if (editor_)
        CancelEdit();
    modelo_->ordenar([this](int a, int b) {
        for (const Orden &o : orden_) {
            const QString ta = modelo_->texto(a, o.col - 1);
            const QString tb = modelo_->texto(b, o.col - 1);
            bool okA = false, okB = false;
            const double da = QLocale::c().toDouble(ta, &okA);
            const double db = QLocale::c().toDouble(tb, &okB);
            int cmp = 0;
            if (okA && okB)
                cmp = da < db ? -1 : (da > db ? 1 : 0);
            else
                cmp = ta.compare(tb, Qt::CaseInsensitive);
            if (cmp != 0)
                return o.desc ? cmp > 0 : cmp < 0;
        }
        return false;
    });
}

// ---- cell editor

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

bool Grid::StartEdit(int fila, int col)
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return false;
    if (editor_ && !CommitEdit())
        return false;
    const QModelIndex i = modelo_->index(fila - 1, col - 1);
    setCurrentIndex(i);
    edit(i, QAbstractItemView::AllEditTriggers, nullptr);
    return editor_ != nullptr;
}

bool Grid::CommitEdit()
{
    if (!editor_)
        return false;
    QWidget *editor = editor_;
    confirmado_ = false;
    commitData(editor);
    if (editor_ != editor)
        return confirmado_; // the handler closed it
    if (mantenerEditor_) {
        mantenerEditor_ = false;
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return confirmado_;
}

void Grid::CancelEdit()
{
    if (!editor_)
        return;
    mantenerEditor_ = false;
    closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
}

void Grid::commitData(QWidget *editor)
{
    if (editor != editor_) {
        QTableView::commitData(editor);
        return;
    }
    if (enFinEdicion_)
        return; // the handler's own message box took the focus from the editor
    const int fila = filaEditor_, col = colEditor_;
    ResultadoEdicion resultado = ResultadoEdicion::Confirmar;
    QPointer<QWidget> guardia(editor);
    enFinEdicion_ = true;
    emit finEdicion(fila, col, DelegadoGrid::textoEditor(editor), &resultado);
    enFinEdicion_ = false;
    if (!guardia || editor_ != editor)
        return;
    // The editor can only stay open on the cell that is still current.
    const QModelIndex celda = modelo_->index(fila - 1, col - 1);
    if (resultado == ResultadoEdicion::MantenerAbierto && currentIndex() != celda)
        resultado = ResultadoEdicion::Descartar;
    mantenerEditor_ = resultado == ResultadoEdicion::MantenerAbierto;
    if (resultado != ResultadoEdicion::Confirmar)
        return;
    QTableView::commitData(editor);
    confirmado_ = true;
    emit celdaEditada(fila, col);
}

void Grid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == editor_) {
        if (enFinEdicion_)
            return;
        if (mantenerEditor_) {
            mantenerEditor_ = false;
            editor->setFocus();
            return;
        }
        editor_ = nullptr;
        filaEditor_ = colEditor_ = 0;
    }
    QTableView::closeEditor(editor, hint);
}

bool Grid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!editable_ || !index.isValid())
        return false;
    const bool abriria = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    if (abriria && !editor_ && ColType(index.column() + 1) != TipoCelda::Casilla) {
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
    if (cancelar || fila > RowCount() || ColType(col) != TipoCelda::Casilla)
        return false;
    SetCellValue(fila, col, CellValue(fila, col).toInt() == 1 ? 0 : 1);
    emit celdaEditada(fila, col);
    return true;
}

void Grid::currentChanged(const QModelIndex &actual, const QModelIndex &anterior)
{
    QTableView::currentChanged(actual, anterior);
    if (actual != anterior)
        emit celdaActualCambiada(actual.isValid() ? actual.row() + 1 : 0,
                                 actual.isValid() ? actual.column() + 1 : 0);
}

// ---- input events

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

QRect Grid::CellRect(int fila, int col) const
{
    if (fila < 1 || fila > RowCount() || !colValida(col))
        return QRect();
    return visualRect(modelo_->index(fila - 1, col - 1));
}

} // namespace sx
