#include "editors/AbrirDesdeLista.h"

#include "editors/FormasCobro.h"
#include "editors/TiposClientes.h"

#include <QHash>

namespace sx {

namespace {

QHash<QString, AbridorEditor> &Abridores()
{
    // POLITICAS_MONEDERO is registered by the policy editor's unit.
    static QHash<QString, AbridorEditor> a{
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
