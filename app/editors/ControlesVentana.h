// SPDX-License-Identifier: Apache-2.0
#pragma once
// Walks over a window's controls to empty or lock its inputs.
class QWidget;

namespace sx {

// Empties every input of a window: text boxes, check boxes (unchecked), combo
// boxes (no selection, empty text; their items stay), list boxes and list views
// (no items), grids (no rows). Controls inside a grid or a combo are left alone.
void F_LimpiarControles(QWidget *ventana);

// bloquear true: text boxes and combo boxes read-only (a locked combo opens no
// list and takes no keys that change it), check boxes and buttons disabled,
// grids not editable. false: the reverse. Labels, tabs and menus untouched.
void F_BloquearControles(QWidget *ventana, bool bloquear);

// Whether F_BloquearControles left a combo box locked.
bool ComboBloqueado(const QWidget *combo);

} // namespace sx
