// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's side of the component runtime: creates a component by its
// programmatic identifier from the library the per-user registry names, else
// from a library beside the executable, and registers libraries.
#include <QString>

class QWidget;

namespace sx {

// Path of the library that would serve progId (registry first, then the
// program's folder), or empty text when none does.
QString BibliotecaDeComponente(const QString &progId);

// A new instance, or nullptr with the reason in *error.
QWidget *CrearComponente(const QString &progId, QWidget *padre, QString *error = nullptr);

// Calls the library's DllRegisterServer / DllUnregisterServer; true on success.
bool RegistrarBiblioteca(const QString &ruta);
bool DesregistrarBiblioteca(const QString &ruta);

} // namespace sx
