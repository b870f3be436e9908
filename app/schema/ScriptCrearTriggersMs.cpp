// SPDX-License-Identifier: Apache-2.0
// CREAR_TRIGGERS_MS_SX: the balance check on the ERP's point-of-sale payments.
#include "schema/Scripts.h"

namespace sx::schema {

namespace {

QString TriggerCobro(const QString &nombre, const QString &disparo)
{
    // The check runs only for the wallet payment method. The subquery must return at most one row,
    // so flagging more than one method 'S' makes every payment write fail. With none flagged, the
    // comparison is null and no check runs.
    return QStringLiteral("CREATE OR ALTER TRIGGER ") + nombre + QStringLiteral(" FOR DOCTOS_PV_COBROS ")
        + disparo + QStringLiteral(" AS ")
        + QStringLiteral("begin IF (NEW.FORMA_COBRO_ID = (SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO "
                         "WHERE USAR_MONEDERO='S')) THEN EXECUTE PROCEDURE KVR_COMPRUEBA_SALDO "
                         "NEW.DOCTO_PV_ID, 'PV', NEW.DOCTO_PV_COBRO_ID;end");
}

} // namespace

QString ScriptCrearTriggersMs(int n)
{
    // Both inserts and updates run the check, so raising the amount of an existing wallet payment
    // is tested as well.
    static const QStringList sentencias = {
        TriggerCobro(QStringLiteral("DOCTOS_PV_COBROS_AI0"), QStringLiteral("ACTIVE AFTER INSERT POSITION 0")),
        TriggerCobro(QStringLiteral("DOCTOS_PV_COBROS_AU0"), QStringLiteral("ACTIVE AFTER UPDATE POSITION 0")),
    };
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
