// Saldexa: the login form, or with --company/--folder the main window of that
// company at once (development and tests).
#include "editors/AbrirDesdeLista.h"
#include "main/ConfigGrid.h"
#include "main/Iconos.h"
#include "main/Principal.h"
#include "startup/Desarrollo.h"
#include "startup/Login.h"
#include "startup/Senales.h"
#include "ui/Traducciones.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    sx::AtenderSenalesDeTerminacion();
    QApplication::setApplicationName(QStringLiteral("Saldexa"));
    QApplication::setOrganizationName(QStringLiteral("Telvoro"));
    sx::CargarTraduccionesQt();
    // The forms are designed for Tahoma; a similar sans serif stands in where it is missing.
    QApplication::setFont(sx::FuenteTahoma(9));
    QApplication::setWindowIcon(sx::IconoTema(QStringLiteral("wallet-open"), QStyle::SP_ComputerIcon));
    // Rows of the main window's lists open in their editors; the toolbar starts a policy.
    sx::F_ConectarEditores();

    const sx::EntradaDesarrollo desarrollo = sx::LeerEntradaDesarrollo(QApplication::arguments().mid(1));
    QPointer<sx::Login> login;
    if (desarrollo.pedida || !desarrollo.error.isEmpty()) {
        QString error;
        if (!sx::F_AbrirEmpresaDirecta(desarrollo, &error)) {
            std::fprintf(stderr, "saldexa: %s\n", qUtf8Printable(error));
            return 2;
        }
    } else {
        login = new sx::Login;
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
    }
    const int codigo = QApplication::exec();
    // Ended at company selection: the form goes without its closing step.
    delete login.data();
    return codigo;
}
