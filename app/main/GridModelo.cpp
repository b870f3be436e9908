// SPDX-License-Identifier: Apache-2.0
#include "main/GridModelo.h"

#include <QApplication>
#include <QDate>
#include <QRegularExpression>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>

namespace sx {

namespace {

// Only integer and floating-point variants count. Text and booleans are left to comoNumero.
bool esNumeroVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// A value as a number: numeric variants, or text that reads as a number with a point.
bool comoNumero(const QVariant &v, double *d)
{
    // Null and invalid values are never numbers, so an empty cell never compares as 0.
    if (!v.isValid() || v.isNull())
        return false;
    if (esNumeroVariant(v)) {
        *d = v.toDouble();
        return true;
    }
    // Booleans are not numbers here, even though QVariant could convert them.
    if (v.typeId() == QMetaType::Bool)
        return false;
    bool ok = false;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return false;
    // Only these can start a number ("inf" and "nan" included); most texts
    // are names, and a big list asks for each one.
    const char16_t c = t.front().unicode();
    if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'i' || c == u'I' || c == u'n'
          || c == u'N'))
        return false;
    *d = QLocale::c().toDouble(t, &ok);
    return ok;
}

} // namespace

// Text is always centred vertically. Any code other than Centro or Derecha aligns left.
Qt::Alignment AlineacionQt(Alineacion a)
{
    switch (a) {
    case Alineacion::Centro:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alineacion::Derecha:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A format counts as a date format when it contains "yyyy", e.g. "dd/MM/yyyy".
bool EsFormatoFecha(const QString &formato) { return formato.contains(QLatin1String("yyyy")); }

QDate FechaGrid(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Text is read as ISO yyyy-MM-dd, and anything after the tenth character, such as a time, is
    // dropped. Any other text gives an invalid QDate.
    return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

bool NumeroGrid(const QVariant &v, double *d) { return comoNumero(v, d); }

// Example: -1234.5 with "$#,##0.00" gives prefix "$" and pattern "#,##0.00", two decimals,
// grouping on, so "1,234.50", shown as "-$1,234.50".
QString TextoValorGrid(const QVariant &v, const QString &formato)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (EsFormatoFecha(formato)) {
        // Dates are held as dates or ISO text (so they sort) and shown in the screen's one form.
        const QDate fecha = FechaGrid(v);
        // A value that is not a date falls through and is shown as plain text.
        if (fecha.isValid())
            return fecha.toString(formato);
    } else if (!formato.isEmpty()) {
        double d = 0;
        // What comes before the digits' pattern is a literal prefix, e.g. a currency symbol.
        qsizetype inicioPatron = 0;
        // Stops at the first '#' or '0'. Everything before it is the literal prefix.
        while (inicioPatron < formato.size() && formato[inicioPatron] != QLatin1Char('#')
               && formato[inicioPatron] != QLatin1Char('0'))
            ++inicioPatron;
        const QString prefijo = formato.left(inicioPatron);
        const QString patron = formato.mid(inicioPatron);
        // A format with no digit pattern, or a value that is not numeric, falls through to plain
        // text.
        if (!patron.isEmpty() && comoNumero(v, &d)) {
            // Decimals are the run of '0' or '#' after the point, e.g. "0.0#" gives 2, and no
            // point gives 0.
            const int punto = patron.indexOf(QLatin1Char('.'));
            int decimales = 0;
            if (punto >= 0)
                for (int i = punto + 1;
                     i < patron.size() && (patron[i] == QLatin1Char('0') || patron[i] == QLatin1Char('#')); ++i)
                    ++decimales;
            QLocale loc = QLocale::c();
            loc.setNumberOptions(patron.contains(QLatin1Char(',')) ? QLocale::DefaultNumberOptions
                                                                   : QLocale::OmitGroupSeparator);
            // The absolute value is formatted so the sign can be placed before the prefix.
            QString numero = loc.toString(std::abs(d), 'f', decimales);
            // A value that rounds to zero shows no sign.
            const bool negativo = d < 0 && numero.contains(QRegularExpression(QStringLiteral("[1-9]")));
            return (negativo ? QStringLiteral("-") : QString()) + prefijo + numero;
        }
    }
    // Booleans are shown as "1" or "0" when no date or numeric format applies to them.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

// Two nulls are equal, and a null equals nothing else. Numbers compare by value, so 1 and "1.0"
// match. Anything else compares as text.
bool MismoValorGrid(const QVariant &a, const QVariant &b)
{
    const bool nulaA = !a.isValid() || a.isNull();
    const bool nulaB = !b.isValid() || b.isNull();
    if (nulaA || nulaB)
        return nulaA && nulaB;
    double da = 0, db = 0;
    if (comoNumero(a, &da) && comoNumero(b, &db))
        return da == db;
    return a.toString() == b.toString();
}

// Enter, Backspace and Esc get fixed codes. Other keys give their first character's code, or 0
// when it is not printable.
int CodigoCaracter(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString t = e->text();
    // Control characters, such as the text of a Tab key, give 0.
    if (t.isEmpty() || !t.at(0).isPrint())
        return 0;
    return t.at(0).unicode();
}

ModeloGrid::ModeloGrid(Grid *grid) : QAbstractTableModel(grid), grid_(grid) {}

bool ModeloGrid::valido(const QModelIndex &i) const
{
    // Rejects indexes from other models or out of range, as views may pass indexes left over from
    // before a change.
    return i.isValid() && i.model() == this && i.row() < static_cast<int>(filas_.size()) && i.column() < cols_.size();
}

int ModeloGrid::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has child rows.
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : cols_.size();
}

// f and c must be in range; callers check first.
QString ModeloGrid::texto(int f, int c) const
{
    const ColumnaGrid &col = cols_[c];
    const QVariant &v = filas_[f].valores[c];
    // A drop-down cell shows its item's text. It falls back to the formatted value when the list
    // is missing or holds no such value.
    if (col.tipo == TipoCelda::Lista) {
        if (const ListaCombo *lista = grid_->Combo(col.combo)) {
            const int i = lista->IndiceDeValor(v);
            if (i >= 0)
                return lista->ItemText(i);
        }
    }
    return TextoValorGrid(v, col.formato);
}

QVariant ModeloGrid::data(const QModelIndex &index, int role) const
{
    if (!valido(index))
        return QVariant();
    const int f = index.row(), c = index.column();
    const ColumnaGrid &col = cols_[c];
    switch (role) {
    case Qt::DisplayRole:
        // Check-box cells have no display text. Their 1 or 0 is read through EditRole.
        if (col.tipo == TipoCelda::Casilla)
            return QVariant();
        return texto(f, c);
    case Qt::EditRole:
        // EditRole gives the stored value unformatted.
        return filas_[f].valores[c];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlineacionQt(col.celda));
    case Qt::ForegroundRole:
        // A colour is given only when one was set for that cell.
        if (const EstiloCelda *e = estilo(f, c); e && e->color.isValid())
            return e->color;
        return QVariant();
    case Qt::FontRole:
        if (const EstiloCelda *e = estilo(f, c); e && e->negrita) {
            // Built from the grid's widget font, with bold added.
            QFont fuente = grid_->font();
            fuente.setBold(true);
            return fuente;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ModeloGrid::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headers and out-of-range sections get Qt's default header data.
    if (o != Qt::Horizontal || section < 0 || section >= cols_.size())
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return cols_[section].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlineacionQt(cols_[section].encabezado));
    return QVariant();
}

Qt::ItemFlags ModeloGrid::flags(const QModelIndex &index) const
{
    if (!valido(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check boxes never get an editor. With Editable off, no cell is editable.
    if (grid_->Editable() && cols_[index.column()].tipo != TipoCelda::Casilla)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloGrid::setData(const QModelIndex &index, const QVariant &valor, int role)
{
    // Only EditRole writes go through, and each is normalised by ponerValor.
    if (role != Qt::EditRole || !valido(index))
        return false;
    ponerValor(index.row(), index.column(), valor);
    return true;
}

QVariant ModeloGrid::normalizar(int c, const QVariant &v) const
{
    if (cols_[c].tipo != TipoCelda::Casilla)
        return v;
    // Check boxes hold exactly 1 or 0, whatever the caller passes.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    double d = 0;
    // Examples: "2" stores 1, while "abc" and null store 0.
    return (comoNumero(v, &d) && d != 0) ? 1 : 0;
}

void ModeloGrid::ponerValor(int f, int c, const QVariant &v)
{
    // Every write is normalised, then views are told that both its text and its value changed.
    filas_[f].valores[c] = normalizar(c, v);
    const QModelIndex i = index(f, c);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

const EstiloCelda *ModeloGrid::estilo(int f, int c) const
{
    const auto &est = filas_[f].estilos;
    // Rows with no styles skip the lookup. Styles are kept per column number.
    if (est.isEmpty())
        return nullptr;
    auto it = est.constFind(c);
    return it == est.constEnd() ? nullptr : &it.value();
}

EstiloCelda &ModeloGrid::estiloEditable(int f, int c)
{
    // Creates an empty style when the cell has none. Callers must call estiloCambiado afterwards
    // so views repaint.
    return filas_[f].estilos[c];
}

void ModeloGrid::estiloCambiado(int f, int c)
{
    const QModelIndex i = index(f, c);
    emit dataChanged(i, i, {Qt::ForegroundRole, Qt::FontRole});
}

int ModeloGrid::agregarColumna(const ColumnaGrid &col)
{
    // New columns always go at the end. Existing rows take the column's default, normalised.
    const int n = cols_.size();
    beginInsertColumns(QModelIndex(), n, n);
    cols_.append(col);
    for (FilaGrid &fila : filas_)
        fila.valores.append(normalizar(n, col.defecto));
    endInsertColumns();
    return n;
}

void ModeloGrid::columnaCambiada(int c)
{
    emit headerDataChanged(Qt::Horizontal, c, c);
    // The whole column is refreshed, since a new format or type changes how every cell is shown.
    if (!filas_.empty())
        emit dataChanged(index(0, c), index(static_cast<int>(filas_.size()) - 1, c));
}

// Example: with three columns, {a} becomes {a, default 2, default 3}. A longer list is cut to the
// column count by the resize.
FilaGrid ModeloGrid::filaDe(QVariantList valores) const
{
    FilaGrid fila;
    fila.valores = std::move(valores);
    fila.valores.reserve(cols_.size());
    for (int c = static_cast<int>(fila.valores.size()); c < cols_.size(); ++c)
        fila.valores.append(cols_[c].defecto);
    fila.valores.resize(cols_.size());
    // Other cells are kept as given: only check boxes need a look.
    for (int c = 0; c < cols_.size(); ++c)
        if (cols_[c].tipo == TipoCelda::Casilla)
            fila.valores[c] = normalizar(c, fila.valores[c]);
    return fila;
}

int ModeloGrid::agregarFila()
{
    const int n = static_cast<int>(filas_.size());
    // An empty list gives a row made only of column defaults.
    FilaGrid fila = filaDe({});
    beginInsertRows(QModelIndex(), n, n);
    filas_.push_back(std::move(fila));
    endInsertRows();
    return n;
}

void ModeloGrid::agregarFilas(std::vector<FilaGrid> &&filas)
{
    if (filas.empty())
        return;
    const int n = static_cast<int>(filas_.size());
    // One insertion for the whole batch: views relayout once, not per row.
    beginInsertRows(QModelIndex(), n, n + static_cast<int>(filas.size()) - 1);
    // Into an empty model the batch is moved whole, with no per-row moves.
    if (filas_.empty()) {
        filas_ = std::move(filas);
    } else {
        filas_.reserve(filas_.size() + filas.size());
        std::move(filas.begin(), filas.end(), std::back_inserter(filas_));
    }
    endInsertRows();
}

void ModeloGrid::soltar(std::vector<FilaGrid> &&filas)
{
    // Up to 2000 rows are destroyed with the caller's local vector. Larger batches wait in
    // papelera_.
    constexpr size_t kPocas = 2000;
    if (filas.size() <= kPocas)
        return; // freed by the caller, at once
    papelera_.push_back(std::move(filas));
    if (!vaciado_) {
        // Created on first use. An interval of 0 fires on every idle pass of the event loop.
        vaciado_ = new QTimer(this);
        vaciado_->setInterval(0);
        connect(vaciado_, &QTimer::timeout, this, &ModeloGrid::vaciarUnPoco);
    }
    vaciado_->start();
}

void ModeloGrid::vaciarUnPoco()
{
    // About a millisecond's worth per pass of the event loop.
    constexpr size_t kPorVuelta = 2000;
    // Shrinks the last batch by 2000 rows from its end. A batch of 5000 takes three passes (5000,
    // 3000, 1000, then gone).
    std::vector<FilaGrid> &v = papelera_.back();
    v.resize(v.size() > kPorVuelta ? v.size() - kPorVuelta : 0);
    if (v.empty())
        papelera_.pop_back();
    if (papelera_.empty())
        vaciado_->stop();
}

void ModeloGrid::reemplazarFilas(std::vector<FilaGrid> &&filas)
{
    beginResetModel();
    // The old rows are taken inside the reset and freed only after it ends.
    std::vector<FilaGrid> viejas = std::exchange(filas_, std::move(filas));
    endResetModel();
    soltar(std::move(viejas));
}

void ModeloGrid::quitarFila(int f)
{
    // f must be in range; the caller checks.
    beginRemoveRows(QModelIndex(), f, f);
    filas_.erase(filas_.begin() + f);
    endRemoveRows();
}

void ModeloGrid::quitarFilas()
{
    if (filas_.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(filas_.size()) - 1);
    std::vector<FilaGrid> viejas = std::exchange(filas_, {});
    endRemoveRows();
    soltar(std::move(viejas));
}

void ModeloGrid::limpiar()
{
    beginResetModel();
    std::vector<FilaGrid> viejas = std::exchange(filas_, {});
    // Columns go too, and old rows are released as in quitarFilas.
    cols_.clear();
    endResetModel();
    soltar(std::move(viejas));
}

void ModeloGrid::ordenar(const std::function<bool(int, int)> &menor)
{
    const int n = static_cast<int>(filas_.size());
    // With 0 or 1 rows there is nothing to order.
    if (n < 2)
        return;
    std::vector<int> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    // The indexes are sorted stably, so menor compares original row numbers and ties keep their
    // order.
    std::stable_sort(orden.begin(), orden.end(), menor);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> nuevaPos(n);
    std::vector<FilaGrid> nuevas;
    nuevas.reserve(n);
    for (int i = 0; i < n; ++i) {
        // nuevaPos maps an old row to its new place. For orden {2,0,1}: nuevaPos[2]=0,
        // nuevaPos[0]=1, nuevaPos[1]=2.
        nuevaPos[orden[i]] = i;
        nuevas.push_back(std::move(filas_[orden[i]]));
    }
    filas_ = std::move(nuevas);
    // Persistent indexes, such as the current cell or an open editor's, are remapped so they
    // follow their rows rather than their positions.
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList despues;
    despues.reserve(antes.size());
    for (const QModelIndex &i : antes)
        despues.append(index(nuevaPos[i.row()], i.column()));
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace sx
