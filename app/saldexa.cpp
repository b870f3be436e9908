#include "editors/AbrirDesdeLista.h"
#include "main/Principal.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Rows of the main window's lists open in their editors.
    sx::Principal::EstablecerAbridorRegistros(&sx::F_AbrirDesdeLista);
    return 0;
}
