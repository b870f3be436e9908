// SPDX-License-Identifier: Apache-2.0
#include "editors/Registro.h"

#include "db/Numeros.h"
#include "db/Sentencias.h"
#include "ui/Mensajes.h"

#include <limits>

namespace sx {

bool ConectarEmpresa(db::Conexion &c, bool conTransaccion)
{
    // Cleared first so that any message shown comes from this attempt only. A failure that sets no
    // error shows nothing.
    db::Estado().UltimoError.clear();
    if (db::F_ConectarBD(c, db::BD_EMPRESA, conTransaccion))
        return true;
    if (!db::Estado().UltimoError.isEmpty())
        MsgBox(db::Estado().UltimoError, Icono::Error, Botones::Aceptar, kTituloComun);
    return false;
}

int TomarIdCatalogo()
{
    db::Estado().UltimoError.clear();
    const qint64 id = db::ValorEntero(
        db::F_ObtenerDato(QStringLiteral("EXECUTE PROCEDURE GEN_CATALOGO_ID"), QStringLiteral("CATALOGO_ID")));
    // The 64-bit result must fit a positive int: 0, negative values or 3000000000 are all refused
    // and give 0.
    if (id > 0 && id <= std::numeric_limits<int>::max())
        return static_cast<int>(id);
    // Without an id from the ERP nothing can be inserted.
    const QString error = db::Estado().UltimoError;
    MsgBox(error.isEmpty() ? QStringLiteral("No se pudo obtener el identificador del nuevo registro.") : error,
           Icono::Error, Botones::Aceptar, kTituloComun);
    return 0;
}

bool PrepararGuardado(short estado, int &id)
{
    // The view state never saves. The modify state passes with id unchanged.
    if (estado == ESTADO_CONSULTA)
        return false;
    if (estado == ESTADO_NUEVO) {
        id = TomarIdCatalogo();
        return id > 0;
    }
    return true;
}

bool EjecutarEnTransaccion(const QStringList &sentencias)
{
    db::Conexion c;
    if (!ConectarEmpresa(c, true))
        return false;
    // A failure leaves the transaction uncommitted; it goes with the connection.
    for (const QString &sentencia : sentencias)
        if (!db::F_EjecutarSQL(c, sentencia, nullptr, false))
            return false;
    // Disconnecting with true commits the transaction.
    return db::F_DesconectarBD(c, true);
}

// Surrogate pairs count once: "a😀" is 3 UTF-16 units but 2 here.
int Caracteres(const QString &texto) { return static_cast<int>(texto.toUcs4().size()); }

} // namespace sx
