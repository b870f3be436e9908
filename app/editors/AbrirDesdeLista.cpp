// SPDX-License-Identifier: Apache-2.0
#include "editors/AbrirDesdeLista.h"

#include "editors/FormasCobro.h"
#include "editors/PoliticasMonedero.h"
#include "editors/TiposClientes.h"
#include "main/Principal.h"

#include <QHash>

namespace sx {

namespace {

const QHash<QString, AbridorEditor> &Abridores()
{
    // The table is built once, on the first call. Lookups match the table name exactly, with case
    // counted.
    static const QHash<QString, AbridorEditor> a{
        {QStringLiteral("POLITICAS_MONEDERO"), &F_AbrirDatosPolitica},
        {QStringLiteral("FORMAS_COBROS"), &F_AbrirDatosFormaCobro},
        {QStringLiteral("TIPOS_CLIENTES"), &F_AbrirDatosTipoCliente},
    };
    return a;
}

} // namespace

void F_AbrirDesdeLista(int id, const QString &tabla, Grid *grid, QWidget *ventana)
{
    // For an unknown name, value() gives a null pointer, so nothing opens.
    if (AbridorEditor abrir = Abridores().value(tabla))
        abrir(id, grid, ventana);
}

void ConectarEditores()
{
    // From here on, the main window opens list rows and new policies through these functions.
    Principal::EstablecerAbridorRegistros(&F_AbrirDesdeLista);
    Principal::EstablecerNuevaPolitica(&AbrirNuevaPoliticaMonedero);
}

} // namespace sx
