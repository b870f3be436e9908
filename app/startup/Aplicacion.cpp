// SPDX-License-Identifier: Apache-2.0
#include "startup/Aplicacion.h"

#include "editors/AbrirDesdeLista.h"
#include "main/ConfigGrid.h"
#include "main/Iconos.h"
#include "ui/Traducciones.h"

#include <QApplication>
#include <QStyle>

namespace sx {

void PrepararAplicacion()
{
    QApplication::setApplicationName(QStringLiteral("Saldexa"));
    QApplication::setOrganizationName(QStringLiteral("Telvoro"));
    FijarIdiomaEspanol();
    CargarTraduccionesQt();
    // The forms are designed for Tahoma; a similar sans serif stands in where it is missing.
    QApplication::setFont(FuenteTahoma(9));
    QApplication::setWindowIcon(IconoTema(QStringLiteral("wallet-open"), QStyle::SP_ComputerIcon));
    // Rows of the main window's lists open in their editors; the toolbar starts a policy.
    ConectarEditores();
}

} // namespace sx
