// SPDX-License-Identifier: Apache-2.0
#include "startup/Empresas.h"

#include "db/Sentencias.h"
#include "main/Grid.h"

namespace sx {
namespace {

struct ListaEmpresas {
    db::Recordset rs;
    bool cargada = false;
    bool disponible = false; // the last load succeeded
};

ListaEmpresas &Lista()
{
    static ListaEmpresas l;
    return l;
}

} // namespace

db::Recordset &RsEmpresas() { return Lista().rs; }
bool EmpresasCargadas() { return Lista().cargada; }

bool F_LlenarEmpresas(Grid *grid, bool recargar)
{
    ListaEmpresas &l = Lista();
    if (recargar)
        l.cargada = false;

    if (!l.cargada) {
        l.cargada = true;
        l.disponible = false;
        l.rs.cerrar(); // no rows of an earlier load survive a failed one
        db::Conexion c;
        if (db::F_ConectarBD(c, db::BD_CONFIGURACION, false))
            l.disponible = db::F_EjecutarSQL(c, QStringLiteral("SELECT NOMBRE_CORTO, EMPRESA_ID FROM EMPRESAS"),
                                             &l.rs, false);
        // The rows stay in memory; the connection goes when c does.
        l.rs.detach();
    }

    try {
        if (l.disponible && grid && l.rs.abierto() && l.rs.recordCount() >= 1) {
            l.rs.setFilter(QString());
            l.rs.moveFirst();
            l.rs.setSort(QStringLiteral("NOMBRE_CORTO"));
            grid->FillFromRS(l.rs);
            l.rs.setFilter(QString());
            l.rs.moveFirst();
        }
    } catch (const db::DbError &) {
        return false;
    }
    return l.disponible;
}

} // namespace sx
