#include "editors/AbrirDesdeLista.h"

#include "editors/FormasCobro.h"
#include "editors/PoliticasMonedero.h"
#include "editors/TiposClientes.h"

#include <QHash>

namespace sx {

namespace {

QHash<QString, AbridorEditor> &Abridores()
{
    static QHash<QString, AbridorEditor> a{
        {QStringLiteral("POLITICAS_MONEDERO"), &F_AbrirDatosPolitica},
        {QStringLiteral("FORMAS_COBROS"), &F_AbrirDatosFormaCobro},
        {QStringLiteral("TIPOS_CLIENTES"), &F_AbrirDatosTipoCliente},
    };
    return a;
}

} // namespace

void F_AbrirDesdeLista(int id, const QString &tabla, Grid *grid, QWidget *ventana)
{
    if (AbridorEditor abrir = Abridores().value(tabla))
        abrir(id, grid, ventana);
}

void F_RegistrarAbridor(const QString &tabla, AbridorEditor abridor) { Abridores().insert(tabla, abridor); }

} // namespace sx
