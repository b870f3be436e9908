// SPDX-License-Identifier: Apache-2.0
#pragma once
// Opening a row of the main window's list in the editor of its table.
#include <QString>

class QWidget;

namespace sx {

class Grid;

// An editor's F_AbrirDatos*: record id, list grid, owner form.
using AbridorEditor = void (*)(int id, Grid *lista, QWidget *duenio);

// Opens record id in the editor that answers to the table name ("FORMAS_COBROS",
// "TIPOS_CLIENTES", "POLITICAS_MONEDERO"); any other name does nothing.
void F_AbrirDesdeLista(int id, const QString &tabla, Grid *grid, QWidget *ventana);

// Wires the main window to the editors: rows open through F_AbrirDesdeLista and
// the toolbar's new-policy button starts a policy. Called once at start-up.
void ConectarEditores();

} // namespace sx
