// SPDX-License-Identifier: Apache-2.0
// CREAR_PERMISOS_SX: rights of the ERP's role on the wallet tables and procedures.
#include "schema/Scripts.h"

namespace sx::schema {

// Returns the n-th grant of the list below through SentenciaDeLista, so callers step n from 0 to
// run the grants one at a time in the order shown.
QString ScriptCrearPermisos(int n)
{
    // Built on the first call and kept for later ones. Each entry is one complete GRANT to
    // USUARIO_MICROSIP on a wallet table or procedure, and every object it names must already
    // exist in the database.
    static const QStringList sentencias = {
        QStringLiteral("GRANT ALL ON KVR_FORMA_COBRO_MONEDERO TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT ALL ON KVR_POLITICAS_MONEDERO TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT ALL ON KVR_MONEDERO_PV TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT ALL ON KVR_MONEDERO_ARTS TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT ALL ON KVR_MONEDERO_ARTS_LINEAS TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT ALL ON KVR_MONEDERO_ARTS_GRUPOS TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT EXECUTE ON PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT EXECUTE ON PROCEDURE KVR_CALCULA_MONEDERO TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT EXECUTE ON PROCEDURE KVR_CALC_SALDO_MON TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT EXECUTE ON PROCEDURE KVR_COMPRUEBA_SALDO TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT EXECUTE ON PROCEDURE GET_KVR_MONEDERO_ART TO USUARIO_MICROSIP;"),
        QStringLiteral("GRANT ALL ON KVR_TIPOS_CLIENTES TO USUARIO_MICROSIP;"),
    };
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
