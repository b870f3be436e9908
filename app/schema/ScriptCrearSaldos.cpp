// SPDX-License-Identifier: Apache-2.0
// CREAR_SALDOS_SX: one row per customer that holds the running wallet balance
// and serialises that customer's wallet movements, and the engine that keeps it
// in step with the ledger.
//
// Every wallet movement of a customer (payment check, posting, unposting)
// first updates the customer's KVR_MONEDERO_SALDOS row and only then reads the
// balance there. A second transaction doing the same for that customer waits
// or fails on the row lock instead of reading a balance that is about to
// change, so no two wallet payments can both see the same money. The ledger
// KVR_MONEDERO_PV stays the record: a trigger on it moves the running balance
// with every row written, changed or deleted (cascades included), in the same
// transaction.
//
// KVR_MONEDERO_DOCTOS names the documents whose wallet movements are in the
// ledger, so posting a posted document adds nothing and unposting gives back
// exactly what posting wrote.
//
// A table cannot be used in the transaction that creates it, so the two tables
// come from PREPARAR_SALDOS_SX, committed on its own just before this step and
// written so that running it again changes nothing.
#include "schema/Scripts.h"

namespace sx::schema {

namespace {

const char *const kCrearTablaSaldos =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KVR_MONEDERO_SALDOS')) THEN "
    "EXECUTE STATEMENT 'CREATE TABLE KVR_MONEDERO_SALDOS ("
    "CLIENTE_ID       INTEGER NOT NULL,"
    "SALDO            NUMERIC(15,2) DEFAULT 0 NOT NULL,"
    "FECHA_ULT_MOVTO  DATE,"
    "CONSTRAINT KVR_MONEDERO_SALDOS_PK PRIMARY KEY (CLIENTE_ID),"
    "CONSTRAINT CLIENTES_A_KVR_MONEDERO_SALDOS FOREIGN KEY (CLIENTE_ID) REFERENCES CLIENTES (CLIENTE_ID) "
    "ON DELETE CASCADE)'; "
    "END";

const char *const kCrearTablaDoctos =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KVR_MONEDERO_DOCTOS')) THEN "
    "EXECUTE STATEMENT 'CREATE TABLE KVR_MONEDERO_DOCTOS ("
    "DOCTO_PV_ID  INTEGER NOT NULL,"
    "CONSTRAINT KVR_MONEDERO_DOCTOS_PK PRIMARY KEY (DOCTO_PV_ID),"
    "CONSTRAINT DOCTOS_PV_A_KVR_MONEDERO_DOCTOS FOREIGN KEY (DOCTO_PV_ID) REFERENCES DOCTOS_PV (DOCTO_PV_ID) "
    "ON DELETE CASCADE)'; "
    "END";

// A customer's ledger rows in date order (statements, the balance check of
// the fill) need an index on both columns; made only when none exists.
const char *const kIndiceClienteFecha =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES I WHERE I.RDB$RELATION_NAME = 'KVR_MONEDERO_PV' "
    "AND I.RDB$SEGMENT_COUNT = 2 AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 "
    "AND COALESCE(I.RDB$INDEX_TYPE, 0) = 0 "
    "AND EXISTS(SELECT 1 FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
    "AND S.RDB$FIELD_NAME = 'CLIENTE_ID' AND S.RDB$FIELD_POSITION = 0) "
    "AND EXISTS(SELECT 1 FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
    "AND S.RDB$FIELD_NAME = 'FECHA' AND S.RDB$FIELD_POSITION = 1))) THEN "
    "EXECUTE STATEMENT 'CREATE INDEX KVR_MONEDERO_PV_CLIENTE_FECHA ON KVR_MONEDERO_PV (CLIENTE_ID, FECHA)'; "
    "END";

// Documents already posted by an earlier version: those with ledger rows
// that do not net to zero, or that the ERP marks posted.
const char *const kDoctosAplicados =
    "INSERT INTO KVR_MONEDERO_DOCTOS (DOCTO_PV_ID) "
    "SELECT DISTINCT M.DOCTO_PV_ID FROM KVR_MONEDERO_PV M "
    "WHERE (M.ENTRADAS_IMPORTE <> M.SALIDAS_IMPORTE "
    "OR EXISTS(SELECT 1 FROM DOCTOS_PV D WHERE D.DOCTO_PV_ID = M.DOCTO_PV_ID AND D.APLICADO = 'S')) "
    "AND NOT EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS K WHERE K.DOCTO_PV_ID = M.DOCTO_PV_ID)";

// Takes the customer's wallet row (creating it from the ledger when missing)
// and returns the balance as it stands once no one else can change it. Two
// first movements of a customer at once: the second one's insert waits for the
// first (on a waiting connection) and then takes the row the first committed;
// on a connection that does not wait it fails on the row's key at once.
const char *const kBloqueaSaldo = R"(
create or alter procedure KVR_BLOQUEA_SALDO (
    CLIENTE_ID integer)
returns (
    SALDO_MONEDERO numeric(15,2))
as
declare variable FECHA date;
begin
  SALDO_MONEDERO = 0;
  IF (CLIENTE_ID IS NULL) THEN EXIT;
  UPDATE KVR_MONEDERO_SALDOS SET SALDO = SALDO
  WHERE CLIENTE_ID = :CLIENTE_ID
  RETURNING SALDO INTO :SALDO_MONEDERO;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    SELECT COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0), MAX(FECHA)
    FROM KVR_MONEDERO_PV WHERE CLIENTE_ID = :CLIENTE_ID
    INTO :SALDO_MONEDERO, :FECHA;
    INSERT INTO KVR_MONEDERO_SALDOS (CLIENTE_ID, SALDO, FECHA_ULT_MOVTO)
    VALUES (:CLIENTE_ID, :SALDO_MONEDERO, :FECHA);
    WHEN GDSCODE unique_key_violation DO
    BEGIN
      UPDATE KVR_MONEDERO_SALDOS SET SALDO = SALDO
      WHERE CLIENTE_ID = :CLIENTE_ID
      RETURNING SALDO INTO :SALDO_MONEDERO;
      IF (ROW_COUNT = 0) THEN EXCEPTION;
    END
  END
end)";

// The running balance moves with every ledger row. A deleted row can only
// come from a cascade (a document or line deleted), which no posting follows,
// so the customer attribute is refreshed here too.
const char *const kTriggerLibro = R"(
CREATE OR ALTER TRIGGER KVR_MONEDERO_PV_SALDOS FOR KVR_MONEDERO_PV
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
declare variable IMPORTE numeric(15,2);
begin
  IF (INSERTING OR UPDATING) THEN
  BEGIN
    IMPORTE = NEW.ENTRADAS_IMPORTE - NEW.SALIDAS_IMPORTE;
    IF (UPDATING) THEN
      IF (OLD.CLIENTE_ID = NEW.CLIENTE_ID) THEN
        IMPORTE = IMPORTE - (OLD.ENTRADAS_IMPORTE - OLD.SALIDAS_IMPORTE);
    UPDATE KVR_MONEDERO_SALDOS SET SALDO = SALDO + :IMPORTE,
    FECHA_ULT_MOVTO = IIF(FECHA_ULT_MOVTO IS NULL OR FECHA_ULT_MOVTO < NEW.FECHA, NEW.FECHA, FECHA_ULT_MOVTO)
    WHERE CLIENTE_ID = NEW.CLIENTE_ID;
    IF (ROW_COUNT = 0) THEN
      INSERT INTO KVR_MONEDERO_SALDOS (CLIENTE_ID, SALDO, FECHA_ULT_MOVTO)
      SELECT NEW.CLIENTE_ID, COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0), MAX(FECHA)
      FROM KVR_MONEDERO_PV WHERE CLIENTE_ID = NEW.CLIENTE_ID;
  END
  IF (DELETING) THEN
    UPDATE KVR_MONEDERO_SALDOS SET SALDO = SALDO - (OLD.ENTRADAS_IMPORTE - OLD.SALIDAS_IMPORTE)
    WHERE CLIENTE_ID = OLD.CLIENTE_ID;
  ELSE IF (OLD.CLIENTE_ID <> NEW.CLIENTE_ID) THEN
    UPDATE KVR_MONEDERO_SALDOS SET SALDO = SALDO - (OLD.ENTRADAS_IMPORTE - OLD.SALIDAS_IMPORTE)
    WHERE CLIENTE_ID = OLD.CLIENTE_ID;
  IF (DELETING OR (UPDATING AND (OLD.CLIENTE_ID <> NEW.CLIENTE_ID OR NEW.FECHA < OLD.FECHA))) THEN
    UPDATE KVR_MONEDERO_SALDOS SET FECHA_ULT_MOVTO =
    (SELECT MAX(FECHA) FROM KVR_MONEDERO_PV WHERE CLIENTE_ID = OLD.CLIENTE_ID)
    WHERE CLIENTE_ID = OLD.CLIENTE_ID AND FECHA_ULT_MOVTO <= OLD.FECHA;
  IF (DELETING) THEN
    UPDATE LIBRES_CLIENTES SET SALDO_MONEDERO =
    (SELECT SALDO FROM KVR_MONEDERO_SALDOS WHERE CLIENTE_ID = OLD.CLIENTE_ID)
    WHERE CLIENTE_ID = OLD.CLIENTE_ID;
end)";

// Same name, parameters and result; the balance is the running one, which
// the trigger above keeps equal to the ledger sum.
const char *const kCalcSaldoMon = R"(
create or alter procedure KVR_CALC_SALDO_MON (
    CLIENTE_ID integer,
    SISTEMA_ORIGEN char(2))
returns (
    SALDO_MONEDERO numeric(15,2),
    NOMBRE_CLIENTE varchar(100))
as
begin
  IF (SISTEMA_ORIGEN = 'PV') THEN
  BEGIN
    SELECT SALDO FROM KVR_MONEDERO_SALDOS
    WHERE CLIENTE_ID = :CLIENTE_ID
    INTO :SALDO_MONEDERO;
    IF (SALDO_MONEDERO IS NULL) THEN SALDO_MONEDERO = 0; 
    SELECT NOMBRE FROM CLIENTES WHERE CLIENTE_ID = :CLIENTE_ID
    INTO :NOMBRE_CLIENTE;
  END
  suspend;
end)";

// A payment is tested together with the document's other payments of its
// method that the ledger does not hold yet, so two wallet payments cannot
// together spend more than the balance. On a document already posted only
// what its payments now add to the debit is tested, and it is debited at
// once (posting again adds nothing), with the attribute refreshed. The
// customer's wallet row is taken before the balance is read.
const char *const kCompruebaSaldo = R"(
create or alter procedure KVR_COMPRUEBA_SALDO (
    DOCTO_ID integer,
    SISTEMA_ORIGEN char(2),
    DOCTO_PV_COBRO_ID integer)
as
declare variable CLIENTE_ID integer;
declare variable IMPORTE numeric(15,2);
declare variable SALDO_MONEDERO numeric(15,2);
declare variable FORMA_COBRO_ID integer;
declare variable OTROS_COBROS numeric(15,2);
declare variable COBRO_REGISTRADO numeric(15,2);
declare variable FALTA numeric(15,2);
begin
  IF (SISTEMA_ORIGEN = 'PV') THEN
  BEGIN
    SELECT CLIENTE_ID FROM DOCTOS_PV WHERE DOCTO_PV_ID = :DOCTO_ID
    INTO :CLIENTE_ID;
    EXECUTE PROCEDURE KVR_BLOQUEA_SALDO :CLIENTE_ID
    RETURNING_VALUES :SALDO_MONEDERO;
    SELECT IMPORTE, FORMA_COBRO_ID FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = :DOCTO_ID
    AND DOCTO_PV_COBRO_ID = :DOCTO_PV_COBRO_ID
    INTO :IMPORTE, :FORMA_COBRO_ID;
    SELECT COALESCE(SUM(IMPORTE), 0) FROM DOCTOS_PV_COBROS
    WHERE DOCTO_PV_ID = :DOCTO_ID AND FORMA_COBRO_ID = :FORMA_COBRO_ID
    AND DOCTO_PV_COBRO_ID <> :DOCTO_PV_COBRO_ID
    INTO :OTROS_COBROS;
    SELECT COALESCE(SUM(SALIDAS_IMPORTE - ENTRADAS_IMPORTE), 0) FROM KVR_MONEDERO_PV
    WHERE DOCTO_PV_ID = :DOCTO_ID AND DOCTO_PV_DET_ID IS NULL
    INTO :COBRO_REGISTRADO;
    IF (EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = :DOCTO_ID)) THEN
    BEGIN
      FALTA = IMPORTE + OTROS_COBROS - COBRO_REGISTRADO;
      IF (FALTA > 0) THEN
      BEGIN
        IF (FALTA > SALDO_MONEDERO) THEN EXCEPTION EX_SALDEXA;
        INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLAVE_CLIENTE,
        CLIENTE_ID, FECHA, FORMA_COBRO_ID, PCTJE_MONEDERO,
        ENTRADAS_IMPORTE, SALIDAS_IMPORTE)
        SELECT DOCTO_PV_ID, TIPO_DOCTO, NULL, NULL, CLIENTE_ID, FECHA, :FORMA_COBRO_ID, 0, 0, :FALTA
        FROM DOCTOS_PV WHERE DOCTO_PV_ID = :DOCTO_ID;
        EXECUTE PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE :DOCTO_ID, 'PV';
      END
    END
    ELSE
    BEGIN
      IF (OTROS_COBROS > COBRO_REGISTRADO) THEN
        IMPORTE = IMPORTE + (OTROS_COBROS - COBRO_REGISTRADO);
      IF (IMPORTE > SALDO_MONEDERO) THEN EXCEPTION EX_SALDEXA;
    END
  END
end)";

// The wallet movements of one document. The customer's wallet row is taken
// first. A document already posted adds nothing. The wallet payment is
// debited whatever the policy and the customer type, and refused when the
// balance, as it stands at posting, does not cover it; only the credits
// depend on the policy. Unposting ('C') nets every row of the document, a
// return's as a sale's, and forgets that it was posted.
const char *const kCalculaMonedero = R"(
create or alter procedure KVR_CALCULA_MONEDERO (
    DOCTO_ID integer,
    SISTEMA_ORIGEN char(2),
    TIPO_DOCTO char(1))
as
declare variable FORMA_COBRO_ID integer;
declare variable IMPORTE numeric(15,2);
declare variable PCTJE_DSCTO numeric(15,2);
declare variable PCTJE_MONEDERO numeric(15,2);
declare variable ENTRADAS_IMPORTE numeric(15,2);
declare variable SALIDAS_IMPORTE numeric(15,2);
declare variable FECHA date;
declare variable CLIENTE_ID integer;
declare variable POLITICA_MONEDERO_ID integer;
declare variable DOCTO_PV_DET_ID integer;
declare variable CLAVE_ARTICULO varchar(20);
declare variable ARTICULO_ID integer;
declare variable CLAVE_CLIENTE varchar(20);
declare variable FORMA_COBRO_MONEDERO integer;
declare variable TIPO_CLIENTE_ID integer;
declare variable IMPORTE_COBRO numeric(15,2);
declare variable IMPORTE_TEMP numeric(15,6);
declare variable IMPORTE_DOCTO numeric(15,2);
declare variable SALDO_MONEDERO numeric(15,2);
begin
  SALIDAS_IMPORTE = 0;
  ENTRADAS_IMPORTE = 0;
  IF (SISTEMA_ORIGEN IS DISTINCT FROM 'PV') THEN EXIT;

  SELECT FECHA, CLIENTE_ID, (IMPORTE_NETO+TOTAL_IMPUESTOS) FROM DOCTOS_PV WHERE DOCTO_PV_ID = :DOCTO_ID
  INTO :FECHA, :CLIENTE_ID, :IMPORTE_DOCTO;

  EXECUTE PROCEDURE KVR_BLOQUEA_SALDO :CLIENTE_ID
  RETURNING_VALUES :SALDO_MONEDERO;

  IF (TIPO_DOCTO = 'C') THEN
  BEGIN
    DELETE FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = :DOCTO_ID;
    UPDATE KVR_MONEDERO_PV SET SALIDAS_IMPORTE = KVR_MONEDERO_PV.ENTRADAS_IMPORTE
    WHERE DOCTO_PV_ID = :DOCTO_ID AND SALIDAS_IMPORTE <> ENTRADAS_IMPORTE;
    EXIT;
  END

  IF (EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = :DOCTO_ID)) THEN EXIT;
  INSERT INTO KVR_MONEDERO_DOCTOS (DOCTO_PV_ID) VALUES (:DOCTO_ID);

  IMPORTE_COBRO = 0;

  SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO WHERE USAR_MONEDERO = 'S' 
  INTO :FORMA_COBRO_MONEDERO;

  SELECT MAX(FORMA_COBRO_ID), COALESCE(SUM(IMPORTE), 0) 
  FROM DOCTOS_PV_COBROS 
  WHERE DOCTO_PV_ID = :DOCTO_ID AND FORMA_COBRO_ID = :FORMA_COBRO_MONEDERO 
  INTO :FORMA_COBRO_ID, :IMPORTE_COBRO;

  IF ((IMPORTE_COBRO > 0) AND (IMPORTE_COBRO > SALDO_MONEDERO)) THEN EXCEPTION EX_SALDEXA;

  SELECT FIRST 1 POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO WHERE ACTIVO = 'S' 
  INTO :POLITICA_MONEDERO_ID;

  SELECT A.TIPO_CLIENTE_ID FROM CLIENTES A INNER JOIN KVR_TIPOS_CLIENTES B 
  ON (A.TIPO_CLIENTE_ID = B.TIPO_CLIENTE_ID) 
  WHERE A.CLIENTE_ID = :CLIENTE_ID 
  INTO :TIPO_CLIENTE_ID;

  IF ((POLITICA_MONEDERO_ID IS NOT NULL) AND (TIPO_CLIENTE_ID IS NOT NULL)) THEN
  FOR SELECT DOCTO_PV_DET_ID, CLAVE_ARTICULO, ARTICULO_ID,
  PCTJE_DSCTO , (PRECIO_UNITARIO_IMPTO * UNIDADES) 
  FROM DOCTOS_PV_DET WHERE DOCTO_PV_ID = :DOCTO_ID 
  INTO :DOCTO_PV_DET_ID, :CLAVE_ARTICULO, :ARTICULO_ID, :PCTJE_DSCTO, :IMPORTE
  DO
  BEGIN
    EXECUTE PROCEDURE GET_KVR_MONEDERO_ART :POLITICA_MONEDERO_ID, :ARTICULO_ID
    RETURNING_VALUES :PCTJE_MONEDERO;

    IF (PCTJE_MONEDERO > 0) THEN
    BEGIN
      IF (PCTJE_DSCTO > 0) THEN
      BEGIN
        IF (PCTJE_DSCTO > PCTJE_MONEDERO) THEN
          PCTJE_MONEDERO = 0;
        ELSE
          PCTJE_MONEDERO = PCTJE_MONEDERO - PCTJE_DSCTO;
      END

      IF (PCTJE_MONEDERO > 0) THEN
      BEGIN
        IF ((IMPORTE_COBRO > 0) AND (IMPORTE_DOCTO <> 0)) THEN
        BEGIN
          IMPORTE_TEMP = IMPORTE_DOCTO - IMPORTE_COBRO; 
          IMPORTE_TEMP = 100 -((IMPORTE_TEMP * 100) / IMPORTE_DOCTO); 
          IMPORTE_TEMP = IMPORTE -(IMPORTE * (IMPORTE_TEMP/100)); 
          IMPORTE = IMPORTE_TEMP;
        END

        /* Multiply before dividing: PCTJE_MONEDERO/100 alone keeps two
           decimals and would turn 7.50 per cent into 7. */
        IF (TIPO_DOCTO = 'V') THEN
          ENTRADAS_IMPORTE = IMPORTE * PCTJE_MONEDERO / 100;
        ELSE IF (TIPO_DOCTO = 'D') THEN
          SALIDAS_IMPORTE = IMPORTE * PCTJE_MONEDERO / 100;

        INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLAVE_CLIENTE,
        CLIENTE_ID, FECHA, FORMA_COBRO_ID, PCTJE_MONEDERO,
        ENTRADAS_IMPORTE, SALIDAS_IMPORTE) 
        VALUES (:DOCTO_ID, :TIPO_DOCTO, :DOCTO_PV_DET_ID, :CLAVE_CLIENTE,
        :CLIENTE_ID, :FECHA, :FORMA_COBRO_ID, :PCTJE_MONEDERO,
        :ENTRADAS_IMPORTE, :SALIDAS_IMPORTE);
      END
    END
  END

  IF (IMPORTE_COBRO > 0) THEN
  BEGIN
    PCTJE_MONEDERO = 0;
    ENTRADAS_IMPORTE = 0;
    SALIDAS_IMPORTE = IMPORTE_COBRO;
    INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLAVE_CLIENTE,
    CLIENTE_ID, FECHA, FORMA_COBRO_ID, PCTJE_MONEDERO,
    ENTRADAS_IMPORTE, SALIDAS_IMPORTE) 
    VALUES (:DOCTO_ID, :TIPO_DOCTO, NULL, NULL,
    :CLIENTE_ID, :FECHA, :FORMA_COBRO_ID, :PCTJE_MONEDERO,
    :ENTRADAS_IMPORTE, :SALIDAS_IMPORTE);
  END
end)";

} // namespace

QStringList SentenciasSaldosDesdeLibro()
{
    return {
        // Running balances and last dates from the ledger, where they differ.
        QStringLiteral("MERGE INTO KVR_MONEDERO_SALDOS S "
                       "USING (SELECT CLIENTE_ID, SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE) AS SALDO, "
                       "MAX(FECHA) AS FECHA FROM KVR_MONEDERO_PV GROUP BY CLIENTE_ID) M "
                       "ON S.CLIENTE_ID = M.CLIENTE_ID "
                       "WHEN MATCHED AND (S.SALDO <> M.SALDO OR S.FECHA_ULT_MOVTO IS DISTINCT FROM M.FECHA) THEN "
                       "UPDATE SET SALDO = M.SALDO, FECHA_ULT_MOVTO = M.FECHA "
                       "WHEN NOT MATCHED THEN "
                       "INSERT (CLIENTE_ID, SALDO, FECHA_ULT_MOVTO) VALUES (M.CLIENTE_ID, M.SALDO, M.FECHA)"),
        // Customers left without ledger rows.
        QStringLiteral("UPDATE KVR_MONEDERO_SALDOS S SET SALDO = 0, FECHA_ULT_MOVTO = NULL "
                       "WHERE (S.SALDO <> 0 OR S.FECHA_ULT_MOVTO IS NOT NULL) "
                       "AND NOT EXISTS(SELECT 1 FROM KVR_MONEDERO_PV M WHERE M.CLIENTE_ID = S.CLIENTE_ID)"),
        // The customer attribute; a customer never posted keeps it empty.
        QStringLiteral("UPDATE LIBRES_CLIENTES L SET SALDO_MONEDERO = "
                       "COALESCE((SELECT S.SALDO FROM KVR_MONEDERO_SALDOS S WHERE S.CLIENTE_ID = L.CLIENTE_ID), 0) "
                       "WHERE COALESCE(L.SALDO_MONEDERO, 0) <> "
                       "COALESCE((SELECT S.SALDO FROM KVR_MONEDERO_SALDOS S WHERE S.CLIENTE_ID = L.CLIENTE_ID), 0)"),
    };
}

QString ScriptPrepararSaldos(int n)
{
    static const QStringList sentencias = {
        QString::fromLatin1(kCrearTablaSaldos),
        QString::fromLatin1(kCrearTablaDoctos),
    };
    return SentenciaDeLista(sentencias, n);
}

QString ScriptCrearSaldos(int n)
{
    static const QStringList sentencias = [] {
        QStringList s;
        s << QString::fromLatin1(kIndiceClienteFecha);
        s << SentenciasSaldosDesdeLibro();
        s << QString::fromLatin1(kDoctosAplicados);
        s << LineasCrLf(kBloqueaSaldo);
        s << LineasCrLf(kTriggerLibro);
        s << LineasCrLf(kCalcSaldoMon);
        s << LineasCrLf(kCompruebaSaldo);
        s << LineasCrLf(kCalculaMonedero);
        s << DesaplicaDoctoPv(VersionPosteo::DevolucionesDeshechas);
        s << QStringLiteral("GRANT ALL ON KVR_MONEDERO_SALDOS TO USUARIO_MICROSIP;");
        s << QStringLiteral("GRANT ALL ON KVR_MONEDERO_DOCTOS TO USUARIO_MICROSIP;");
        s << QStringLiteral("GRANT EXECUTE ON PROCEDURE KVR_BLOQUEA_SALDO TO USUARIO_MICROSIP;");
        return s;
    }();
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
