// SPDX-License-Identifier: Apache-2.0
#pragma once
// The login procedure and the start-up sequence that runs inside it: company
// selection, the choice recorded, the main window opened.
#include <QString>
#include <functional>

class QWidget;

namespace sx {

class ControlPerfilon;

inline const QString kConectado = QStringLiteral("Conectado.");

// Tests the credentials against the configuration database of the connection
// named `conexion`, admits only SYSDBA, remembers what worked and runs the
// start-up sequence. "Conectado." when the login went through (or after the
// empty-password notice), otherwise the message to show. `padre` owns the
// company selection dialog.
QString F_IniciarSesion(ControlPerfilon &perfil, const QString &conexion, const QString &usuario,
                        const QString &clave, QWidget *padre = nullptr);

// Company selection, then (with a company) "BD" in the catalogue through
// `perfil`, "EMPRESA"/"Default" in the settings and the main window. Without a
// company the program is ended at once; false then.
bool SecuenciaInicio(ControlPerfilon &perfil, QWidget *padre = nullptr);

// Ending the program at once: runs the installed hook (the program's quits the
// event loop; tests record the call) and marks the run as ended, so that no
// form saves anything on its way out.
void TerminarPrograma();
bool ProgramaTerminado();
// nullptr restores the default (QCoreApplication::exit(0)). Clears the mark.
void InstalarTerminarPrograma(std::function<void()> gancho);

// Creates and shows (not modal) the main window for the company in the
// connection state.
QWidget *AbrirVentanaPrincipal();

} // namespace sx
