// SPDX-License-Identifier: Apache-2.0
#pragma once
// What "Imprimir..." and "Exportar PDF..." of the windows share: the print
// preview run through the dialog seam (EjecutarModal), the file name asked
// through the message seam, and the balances list's rows as the grid shows
// them. The report itself is informes/InformesMonedero's.
#include "informes/Informe.h"
#include "monedero/Movimientos.h"

class QWidget;

namespace sx {

class Grid;

// The print preview of the report ("VistaPreviaImpresion"); its print button
// prints. The paper is the printer's own, or, with no printer or a PDF, the
// locale's (PapelPredeterminado). True when it was printed.
bool MostrarVistaPrevia(const Informe &informe, QWidget *padre);

// Asks where to save (titulo and the suggested path through the seam) and
// writes the PDF on the locale's paper; ".pdf" is added to a name without an
// extension. avisoGuardado (%1: the path) or the reason it failed is shown.
// False when cancelled or not written.
bool GuardarPdfPreguntando(const Informe &informe, const QString &titulo, const QString &sugerido,
                           const QString &avisoGuardado);

// The rows of the balances list in the order shown: name and type as shown,
// the balance and the last movement from the cells' values.
QVector<SaldoCliente> SaldosDeLaLista(const Grid *grid);

} // namespace sx
