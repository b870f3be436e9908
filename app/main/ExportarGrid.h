// SPDX-License-Identifier: Apache-2.0
#pragma once
// A grid's rows as a CSV file for people: the visible columns in the order
// shown, their headers as captioned, every cell as displayed (dates and money
// in the screen's forms), UTF-8 with a byte-order mark so that spreadsheet
// programs read the accents right.
#include <QString>

namespace sx {

class Grid;

QString CsvPantalla(const Grid *grid);
// Writes the byte-order mark and CsvPantalla; false with the reason in *error.
bool GuardarCsvPantalla(const Grid *grid, const QString &ruta, QString *error);

} // namespace sx
