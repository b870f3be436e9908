// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program speaks Spanish (Mexico) whatever the machine's locale says:
// Qt's own texts (message box buttons, the context menus of text fields, the
// standard dialogs), month and day names, calendars and numbers.
class QTranslator;

namespace sx {

// Loads Qt's Spanish catalogue from Qt's translations folder and installs it
// on the application. The translator belongs to the application; nullptr when
// the catalogue is not there (the texts then stay in English).
QTranslator *CargarTraduccionesQt();

// Makes es_MX the default locale of everything created from now on (dates,
// calendars, chart axes, numbers), whatever LANG and LC_* say.
void FijarIdiomaEspanol();

} // namespace sx
