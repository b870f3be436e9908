// SPDX-License-Identifier: Apache-2.0
#pragma once
// Qt's own texts (message box buttons, the context menus of text fields, the
// standard dialogs) in Spanish, like the rest of the program.
class QTranslator;

namespace sx {

// Loads Qt's Spanish catalogue from Qt's translations folder and installs it
// on the application. The translator belongs to the application; nullptr when
// the catalogue is not there (the texts then stay in English).
QTranslator *CargarTraduccionesQt();

} // namespace sx
