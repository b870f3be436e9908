// SPDX-License-Identifier: Apache-2.0
// CREAR_TRIGGERS_SX: the id-assigning triggers of the wallet tables with an id.
#include "schema/Scripts.h"

namespace sx::schema {

namespace {

// A row inserted with id -1 takes the next catalogue id, shared with the ERP.
QString TriggerId(const QString &tabla, const QString &campo)
{
    return QStringLiteral("CREATE OR ALTER TRIGGER %1_BEFINS FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                          "IF (NEW.%2 = -1) THEN NEW.%2 = GEN_ID(ID_CATALOGOS,1);END")
        .arg(tabla, campo);
}

} // namespace

QString ScriptCrearTriggers(int n)
{
    static const QStringList sentencias = {
        TriggerId(QStringLiteral("KVR_POLITICAS_MONEDERO"), QStringLiteral("POLITICA_MONEDERO_ID")),
        TriggerId(QStringLiteral("KVR_MONEDERO_ARTS"), QStringLiteral("MONEDERO_ART_ID")),
        TriggerId(QStringLiteral("KVR_MONEDERO_ARTS_LINEAS"), QStringLiteral("MONEDERO_ART_LINEA_ID")),
        TriggerId(QStringLiteral("KVR_MONEDERO_ARTS_GRUPOS"), QStringLiteral("MONEDERO_ART_GRUPO_ID")),
    };
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
