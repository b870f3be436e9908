// SPDX-License-Identifier: Apache-2.0
// CREAR_AJUSTES_SX: balance adjustments, a wallet movement of their own kind.
//
// An adjustment credits or debits one customer's wallet by hand, with a
// reason, the login user, the time and the program it came from
// (KVR_MONEDERO_AJUSTES). Its money is one ledger row of its own, kind 'A',
// without a document (DOCTO_PV_ID NULL) and pointing at the adjustment, so the
// running balance, the attribute copy, the monthly totals (as credits, net)
// and every sum over the ledger count it like any other movement, in the same
// transaction. It takes the customer's row first like every movement, and a
// debit larger than the balance is refused with EX_SALDEXA. Adjustments are
// never changed or deleted: a mistaken one is undone by another.
//
// The table, its generator and the ledger's two changes (the document made
// optional, the adjustment column) come from PREPARAR_AJUSTES_SX, committed on
// its own before this step and safe to run again.
#include "schema/Scripts.h"

namespace sx::schema {

namespace {

const char *const kCrearTabla =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KVR_MONEDERO_AJUSTES')) THEN "
    "EXECUTE STATEMENT 'CREATE TABLE KVR_MONEDERO_AJUSTES ("
    "AJUSTE_ID   INTEGER NOT NULL,"
    "CLIENTE_ID  INTEGER NOT NULL,"
    "IMPORTE     NUMERIC(15,2) NOT NULL,"
    "MOTIVO      VARCHAR(1000) NOT NULL,"
    "USUARIO     VARCHAR(31) DEFAULT CURRENT_USER NOT NULL,"
    "FECHA_HORA  TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,"
    "ORIGEN      VARCHAR(20) NOT NULL,"
    "CONSTRAINT KVR_MONEDERO_AJUSTES_PK PRIMARY KEY (AJUSTE_ID),"
    "CONSTRAINT CLIENTES_A_KVR_MONEDERO_AJUSTES FOREIGN KEY (CLIENTE_ID) REFERENCES CLIENTES (CLIENTE_ID),"
    "CONSTRAINT KVR_MONEDERO_AJUSTES_IMPORTE CHECK (IMPORTE <> 0),"
    "CONSTRAINT KVR_MONEDERO_AJUSTES_MOTIVO CHECK (TRIM(MOTIVO) <> ''''),"
    "CONSTRAINT KVR_MONEDERO_AJUSTES_ORIGEN CHECK (ORIGEN IN (''saldexa'', ''saldexa-admin'')))'; "
    "END";

const char *const kCrearGenerador =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'KVR_MONEDERO_AJUSTES_GEN')) THEN "
    "EXECUTE STATEMENT 'CREATE SEQUENCE KVR_MONEDERO_AJUSTES_GEN'; "
    "END";

// An adjustment's ledger row has no document.
const char *const kDocumentoOpcional =
    "EXECUTE BLOCK AS BEGIN "
    "IF (EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KVR_MONEDERO_PV' "
    "AND RDB$FIELD_NAME = 'DOCTO_PV_ID' AND RDB$NULL_FLAG = 1)) THEN "
    "EXECUTE STATEMENT 'ALTER TABLE KVR_MONEDERO_PV ALTER DOCTO_PV_ID DROP NOT NULL'; "
    "END";

const char *const kColumnaAjuste =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KVR_MONEDERO_PV' "
    "AND RDB$FIELD_NAME = 'AJUSTE_ID')) THEN "
    "EXECUTE STATEMENT 'ALTER TABLE KVR_MONEDERO_PV ADD AJUSTE_ID INTEGER'; "
    "END";

const char *const kLlaveAjuste =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'KVR_AJUSTES_A_KVR_MONEDERO_PV')) "
    "THEN EXECUTE STATEMENT 'ALTER TABLE KVR_MONEDERO_PV ADD CONSTRAINT KVR_AJUSTES_A_KVR_MONEDERO_PV "
    "FOREIGN KEY (AJUSTE_ID) REFERENCES KVR_MONEDERO_AJUSTES (AJUSTE_ID)'; "
    "END";

const char *const kExcepcion =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'EX_MONEDERO_AJUSTE')) THEN "
    "EXECUTE STATEMENT 'CREATE EXCEPTION EX_MONEDERO_AJUSTE ''Los ajustes del monedero no se cambian ni se "
    "borran; corrija un ajuste con otro ajuste.'''; "
    "END";

// The balances at a past date read one month of the ledger by date.
const char *const kIndiceFecha =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'KVR_MONEDERO_PV_FECHA')) THEN "
    "EXECUTE STATEMENT 'CREATE INDEX KVR_MONEDERO_PV_FECHA ON KVR_MONEDERO_PV (FECHA)'; "
    "END";

// Writes one adjustment and its ledger row for the customer, after taking the
// customer's row; a debit the balance does not cover is refused.
const char *const kAjustaSaldo = R"(
create or alter procedure KVR_AJUSTA_SALDO (
    CLIENTE_ID integer,
    IMPORTE numeric(15,2),
    MOTIVO varchar(1000),
    ORIGEN varchar(20))
returns (
    AJUSTE_ID integer,
    SALDO_MONEDERO numeric(15,2))
as
begin
  EXECUTE PROCEDURE KVR_BLOQUEA_SALDO :CLIENTE_ID
  RETURNING_VALUES :SALDO_MONEDERO;
  IF (IMPORTE < 0 AND -IMPORTE > SALDO_MONEDERO) THEN EXCEPTION EX_SALDEXA;
  AJUSTE_ID = GEN_ID(KVR_MONEDERO_AJUSTES_GEN, 1);
  INSERT INTO KVR_MONEDERO_AJUSTES (AJUSTE_ID, CLIENTE_ID, IMPORTE, MOTIVO, ORIGEN)
  VALUES (:AJUSTE_ID, :CLIENTE_ID, :IMPORTE, :MOTIVO, :ORIGEN);
  INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLAVE_CLIENTE,
  CLIENTE_ID, FECHA, FORMA_COBRO_ID, PCTJE_MONEDERO,
  ENTRADAS_IMPORTE, SALIDAS_IMPORTE, AJUSTE_ID)
  VALUES (NULL, 'A', NULL, NULL,
  :CLIENTE_ID, CURRENT_DATE, NULL, 0,
  IIF(:IMPORTE > 0, :IMPORTE, 0), IIF(:IMPORTE < 0, -:IMPORTE, 0), :AJUSTE_ID);
  SELECT SALDO FROM KVR_MONEDERO_SALDOS WHERE CLIENTE_ID = :CLIENTE_ID
  INTO :SALDO_MONEDERO;
  UPDATE LIBRES_CLIENTES SET SALDO_MONEDERO = :SALDO_MONEDERO WHERE CLIENTE_ID = :CLIENTE_ID;
  suspend;
end)";

const char *const kTriggerIntocable = R"(
CREATE OR ALTER TRIGGER KVR_MONEDERO_AJUSTES_BU FOR KVR_MONEDERO_AJUSTES
ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
begin
  EXCEPTION EX_MONEDERO_AJUSTE;
end)";

} // namespace

QString ScriptPrepararAjustes(int n)
{
    static const QStringList sentencias = {
        QString::fromLatin1(kCrearTabla),   QString::fromLatin1(kCrearGenerador),
        QString::fromLatin1(kDocumentoOpcional), QString::fromLatin1(kColumnaAjuste),
        QString::fromLatin1(kLlaveAjuste),  QString::fromLatin1(kExcepcion),
    };
    return SentenciaDeLista(sentencias, n);
}

QString ScriptCrearAjustes(int n)
{
    static const QStringList sentencias = [] {
        QStringList s;
        // The months take adjustments as credits from now on.
        s << ProcedimientoSumaMes();
        s << TriggerMeses();
        s << QString::fromLatin1(kIndiceFecha);
        s << LineasCrLf(kAjustaSaldo);
        s << LineasCrLf(kTriggerIntocable);
        s << QStringLiteral("GRANT SELECT, INSERT, REFERENCES ON KVR_MONEDERO_AJUSTES TO USUARIO_MICROSIP;");
        s << QStringLiteral("GRANT USAGE ON SEQUENCE KVR_MONEDERO_AJUSTES_GEN TO USUARIO_MICROSIP;");
        s << QStringLiteral("GRANT EXECUTE ON PROCEDURE KVR_AJUSTA_SALDO TO USUARIO_MICROSIP;");
        return s;
    }();
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
