// SPDX-License-Identifier: Apache-2.0
// The grid's named drop-down lists and the cells that show them.
#include "main/Grid.h"

#include "main/GridModelo.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace sx {

void ListaCombo::Clear()
{
    items_.clear();
    // Each change to the items repaints every list column bound to this list's name.
    grid_->listaCambiada(nombre_);
}

void ListaCombo::AddItem(const QString &sItemText, const QVariant &vItemValue)
{
    items_.push_back({sItemText, vItemValue});
    grid_->listaCambiada(nombre_);
}

QString ListaCombo::ItemText(int i) const
{
    // An out-of-range index gives an empty text rather than failing. ItemValue gives a null
    // QVariant the same way.
    return (i >= 0 && i < Count()) ? items_[i].texto : QString();
}

QVariant ListaCombo::ItemValue(int i) const
{
    return (i >= 0 && i < Count()) ? items_[i].valor : QVariant();
}

// Returns the first item whose value matches. Numbers compare as numbers, so 5 and "5.0" match.
// Returns -1 when no item matches.
int ListaCombo::IndiceDeValor(const QVariant &v) const
{
    for (int i = 0; i < Count(); ++i)
        if (MismoValorGrid(items_[i].valor, v))
            return i;
    return -1;
}

// The width is the widest item text plus two average character widths and the style's scroll-bar
// extent. The result is stored in ancho_.
void ListaCombo::AutoAdjustWidth()
{
    const QFontMetrics fm(grid_->font());
    int ancho = 0;
    for (const Item &it : items_)
        ancho = std::max(ancho, fm.horizontalAdvance(it.texto));
    // Room for the frame and the scroll bar of the drop-down.
    ancho_ = ancho + 2 * fm.averageCharWidth() + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int Grid::ComboCount() const
{
    return static_cast<int>(combos_.size());
}

// Names compare case-insensitively. The pointer stays owned by combos_ and dangles once the list
// is removed or replaced.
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
    // Removing an existing list of the same name first keeps names unique regardless of case.
    // Pointers to the old list stop being valid.
    RemoveCombo(nombre);
    combos_.push_back(std::unique_ptr<ListaCombo>(new ListaCombo(this, nombre)));
    listaCambiada(nombre);
    return combos_.back().get();
}

bool Grid::RemoveCombo(const QString &nombre)
{
    for (auto it = combos_.begin(); it != combos_.end(); ++it)
        if ((*it)->Nombre().compare(nombre, Qt::CaseInsensitive) == 0) {
            // An open editor on a list column bound to this name is cancelled before the list is
            // erased.
            if (editor_ && ColType(colEditor_) == TipoCelda::Lista
                && ColCombo(colEditor_).compare(nombre, Qt::CaseInsensitive) == 0)
                CancelEdit();
            combos_.erase(it);
            listaCambiada(nombre);
            return true;
        }
    return false;
}

// Used on add, change and removal alike, so columns that name a list before it exists, or after it
// goes, are repainted too.
void Grid::listaCambiada(const QString &nombre)
{
    const QVector<ColumnaGrid> &cols = modelo_->columnas();
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].tipo == TipoCelda::Lista && cols[c].combo.compare(nombre, Qt::CaseInsensitive) == 0)
            modelo_->columnaCambiada(c);
}

} // namespace sx
