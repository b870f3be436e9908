// SPDX-License-Identifier: Apache-2.0
// CREAR_COBROS_SX: every wallet payment row of the point of sale on record,
// with what has been debited for it, and the engine that keeps each row's
// debit equal to the row.
//
// A payment row is a wallet payment when it is written with the method then
// marked for the wallet, and it stays one while its method is kept; moving the
// mark later changes new payments only. KVR_MONEDERO_COBROS holds each such
// row (DOCTO_PV_COBRO_ID) with the amount last written and DEBITADO, what the
// ledger holds for it. While the wallet holds the document as posted
// (KVR_MONEDERO_DOCTOS) DEBITADO equals the amount; otherwise it is 0. Every
// change of DEBITADO is one ledger row without a line: SALIDAS_IMPORTE for
// more debit, ENTRADAS_IMPORTE for money given back.
//
// Every kind that the ERP posts debits its wallet payments; the kinds it never
// posts ('R', 'I', 'o') refuse them. Unposting gives back exactly what was
// debited, whatever the kind. A return linked to its sale takes back what the
// sale line earned, in proportion to the units, not today's percentage.
//
// Like the running balances, the table comes from PREPARAR_COBROS_SX,
// committed on its own just before this step and safe to run again.
#include "schema/Scripts.h"

namespace sx::schema {

namespace {

const char *const kCrearTablaCobros =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KVR_MONEDERO_COBROS')) THEN "
    "EXECUTE STATEMENT 'CREATE TABLE KVR_MONEDERO_COBROS ("
    "DOCTO_PV_COBRO_ID  INTEGER NOT NULL,"
    "DOCTO_PV_ID        INTEGER NOT NULL,"
    "FORMA_COBRO_ID     INTEGER NOT NULL,"
    "IMPORTE            NUMERIC(15,2) DEFAULT 0 NOT NULL,"
    "CLIENTE_ID         INTEGER,"
    "DEBITADO           NUMERIC(15,2) DEFAULT 0 NOT NULL,"
    "CONSTRAINT KVR_MONEDERO_COBROS_PK PRIMARY KEY (DOCTO_PV_COBRO_ID),"
    "CONSTRAINT DOCTOS_PV_A_KVR_MONEDERO_COBROS FOREIGN KEY (DOCTO_PV_ID) REFERENCES DOCTOS_PV (DOCTO_PV_ID) "
    "ON DELETE CASCADE)'; "
    "END";

// Unposting a sale whose linked returns took credits back from the wallet
// would take its credits back a second time.
const char *const kExcepcionVentaDevuelta =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'EX_MONEDERO_VENTA_DEVUELTA')) THEN "
    "EXECUTE STATEMENT 'CREATE EXCEPTION EX_MONEDERO_VENTA_DEVUELTA ''La venta tiene devoluciones aplicadas que "
    "descontaron del monedero; desaplique primero esas devoluciones.'''; "
    "END";

// An index on one column of an ERP table, made only when no active index
// starts with that column.
QString IndiceSiFalta(const char *nombre, const char *tabla, const char *columna)
{
    return QStringLiteral("EXECUTE BLOCK AS BEGIN "
                          "IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S "
                          "ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                          "WHERE I.RDB$RELATION_NAME = '%2' AND S.RDB$FIELD_NAME = '%3' AND S.RDB$FIELD_POSITION = 0 "
                          "AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0)) THEN "
                          "EXECUTE STATEMENT 'CREATE INDEX %1 ON %2 (%3)'; "
                          "END")
        .arg(QLatin1String(nombre), QLatin1String(tabla), QLatin1String(columna));
}

// Every customer gets its running-balance row, so no first movement ever has
// to create it; customers made later get theirs from the trigger below.
const char *const kSaldosDeTodos =
    "INSERT INTO KVR_MONEDERO_SALDOS (CLIENTE_ID, SALDO, FECHA_ULT_MOVTO) "
    "SELECT C.CLIENTE_ID, "
    "COALESCE((SELECT SUM(M.ENTRADAS_IMPORTE - M.SALIDAS_IMPORTE) FROM KVR_MONEDERO_PV M "
    "WHERE M.CLIENTE_ID = C.CLIENTE_ID), 0), "
    "(SELECT MAX(M.FECHA) FROM KVR_MONEDERO_PV M WHERE M.CLIENTE_ID = C.CLIENTE_ID) "
    "FROM CLIENTES C "
    "WHERE NOT EXISTS(SELECT 1 FROM KVR_MONEDERO_SALDOS S WHERE S.CLIENTE_ID = C.CLIENTE_ID)";

const char *const kTriggerClientes = R"(
CREATE OR ALTER TRIGGER KVR_CLIENTES_SALDO FOR CLIENTES
ACTIVE AFTER INSERT POSITION 0
AS
begin
  UPDATE OR INSERT INTO KVR_MONEDERO_SALDOS (CLIENTE_ID) VALUES (NEW.CLIENTE_ID)
  MATCHING (CLIENTE_ID);
end)";

// The wallet payments written before this step: every payment row with the
// method marked now. What the ledger holds for a document's payments is
// shared out over its rows in order, each up to its amount.
const char *const kCobrosExistentes = R"(
EXECUTE BLOCK AS
declare variable COBRO_ID integer;
declare variable DOCTO_ID integer;
declare variable ANTERIOR integer;
declare variable FORMA_COBRO_ID integer;
declare variable IMPORTE numeric(15,2);
declare variable RESTO numeric(15,2);
declare variable DEBITADO numeric(15,2);
declare variable CLIENTE_ID integer;
begin
  ANTERIOR = NULL;
  FOR SELECT P.DOCTO_PV_COBRO_ID, P.DOCTO_PV_ID, P.FORMA_COBRO_ID, P.IMPORTE
  FROM DOCTOS_PV_COBROS P
  WHERE P.FORMA_COBRO_ID = (SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO WHERE USAR_MONEDERO = 'S')
  AND NOT EXISTS(SELECT 1 FROM KVR_MONEDERO_COBROS K WHERE K.DOCTO_PV_COBRO_ID = P.DOCTO_PV_COBRO_ID)
  ORDER BY P.DOCTO_PV_ID, P.DOCTO_PV_COBRO_ID
  INTO :COBRO_ID, :DOCTO_ID, :FORMA_COBRO_ID, :IMPORTE
  DO
  BEGIN
    IF (DOCTO_ID IS DISTINCT FROM ANTERIOR) THEN
    BEGIN
      RESTO = 0;
      CLIENTE_ID = NULL;
      SELECT COALESCE(SUM(SALIDAS_IMPORTE - ENTRADAS_IMPORTE), 0), MAX(CLIENTE_ID) FROM KVR_MONEDERO_PV
      WHERE DOCTO_PV_ID = :DOCTO_ID AND DOCTO_PV_DET_ID IS NULL
      INTO :RESTO, :CLIENTE_ID;
      ANTERIOR = DOCTO_ID;
    END
    DEBITADO = 0;
    IF (IMPORTE > 0 AND RESTO > 0) THEN
      DEBITADO = IIF(RESTO < IMPORTE, RESTO, IMPORTE);
    RESTO = RESTO - DEBITADO;
    INSERT INTO KVR_MONEDERO_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, FORMA_COBRO_ID, IMPORTE, CLIENTE_ID, DEBITADO)
    VALUES (:COBRO_ID, :DOCTO_ID, :FORMA_COBRO_ID, :IMPORTE, IIF(:DEBITADO = 0, NULL, :CLIENTE_ID), :DEBITADO);
  END
end)";

// Takes the customer's wallet row and returns the balance as it stands once
// no one else can change it. A terminal that waited for another one holding
// the row gets Firebird's update conflict when that one commits; the row is
// then taken again and the committed balance read (under snapshot isolation
// the conflict stands, as for any row that changed under it). The insert path
// is left only for a customer made while this step ran.
const char *const kBloqueaSaldo = R"(
create or alter procedure KVR_BLOQUEA_SALDO (
    CLIENTE_ID integer)
returns (
    SALDO_MONEDERO numeric(15,2))
as
declare variable FECHA date;
declare variable INTENTOS integer = 0;
begin
  SALDO_MONEDERO = 0;
  IF (CLIENTE_ID IS NULL) THEN EXIT;
  WHILE (INTENTOS < 3) DO
  BEGIN
    INTENTOS = INTENTOS + 1;
    BEGIN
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
      END
      EXIT;
      WHEN GDSCODE update_conflict, GDSCODE deadlock, GDSCODE unique_key_violation DO
        IF (INTENTOS >= 3) THEN EXCEPTION;
    END
  END
end)";

// Moves what is debited for one wallet payment row to OBJETIVO with one
// ledger row for the difference. More debit is checked against the balance
// of the customer who holds the debit (the document's, until something is
// debited); less is given back to that customer.
const char *const kDebitaCobro = R"(
create or alter procedure KVR_DEBITA_COBRO (
    DOCTO_PV_COBRO_ID integer,
    OBJETIVO numeric(15,2))
as
declare variable DOCTO_ID integer;
declare variable FORMA_COBRO_ID integer;
declare variable CLIENTE_ID integer;
declare variable DEBITADO numeric(15,2);
declare variable DIFERENCIA numeric(15,2);
declare variable SALDO_MONEDERO numeric(15,2);
declare variable TIPO_DOCTO char(1);
declare variable FECHA date;
declare variable CLIENTE_DOCTO integer;
begin
  SELECT DOCTO_PV_ID, FORMA_COBRO_ID, CLIENTE_ID, DEBITADO FROM KVR_MONEDERO_COBROS
  WHERE DOCTO_PV_COBRO_ID = :DOCTO_PV_COBRO_ID
  INTO :DOCTO_ID, :FORMA_COBRO_ID, :CLIENTE_ID, :DEBITADO;
  IF (DOCTO_ID IS NULL) THEN EXIT;
  DIFERENCIA = OBJETIVO - DEBITADO;
  IF (DIFERENCIA = 0) THEN EXIT;
  SELECT TIPO_DOCTO, FECHA, CLIENTE_ID FROM DOCTOS_PV WHERE DOCTO_PV_ID = :DOCTO_ID
  INTO :TIPO_DOCTO, :FECHA, :CLIENTE_DOCTO;
  IF (DEBITADO = 0 OR CLIENTE_ID IS NULL) THEN CLIENTE_ID = CLIENTE_DOCTO;
  EXECUTE PROCEDURE KVR_BLOQUEA_SALDO :CLIENTE_ID
  RETURNING_VALUES :SALDO_MONEDERO;
  IF (DIFERENCIA > 0 AND (CLIENTE_ID IS NULL OR DIFERENCIA > SALDO_MONEDERO)) THEN EXCEPTION EX_SALDEXA;
  INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLAVE_CLIENTE,
  CLIENTE_ID, FECHA, FORMA_COBRO_ID, PCTJE_MONEDERO,
  ENTRADAS_IMPORTE, SALIDAS_IMPORTE)
  VALUES (:DOCTO_ID, :TIPO_DOCTO, NULL, NULL,
  :CLIENTE_ID, :FECHA, :FORMA_COBRO_ID, 0,
  IIF(:DIFERENCIA < 0, -:DIFERENCIA, 0), IIF(:DIFERENCIA > 0, :DIFERENCIA, 0));
  UPDATE KVR_MONEDERO_COBROS SET DEBITADO = :OBJETIVO, CLIENTE_ID = IIF(:OBJETIVO = 0, NULL, :CLIENTE_ID)
  WHERE DOCTO_PV_COBRO_ID = :DOCTO_PV_COBRO_ID;
end)";

// The customer attribute of everyone the document moves: its customer and
// whoever holds a ledger row of it (a customer changed on a posted document,
// the sale's customer of a linked return).
const char *const kActualizaSaldoCliente = R"(
create or alter procedure KVR_ACTUALIZA_SALDO_CLIENTE (
    DOCTO_ID integer,
    SISTEMA_ORIGEN char(2))
as
declare variable CLIENTE_ID integer;
declare variable SALDO_MONEDERO numeric(15,2);
declare variable NOMBRE_CLIENTE varchar(100);
begin
  IF (SISTEMA_ORIGEN = 'PV') THEN
  FOR SELECT CLIENTE_ID FROM DOCTOS_PV WHERE DOCTO_PV_ID = :DOCTO_ID
  UNION SELECT CLIENTE_ID FROM KVR_MONEDERO_PV WHERE DOCTO_PV_ID = :DOCTO_ID
  INTO :CLIENTE_ID
  DO
  BEGIN
    EXECUTE PROCEDURE KVR_CALC_SALDO_MON :CLIENTE_ID,:SISTEMA_ORIGEN
    RETURNING_VALUES :SALDO_MONEDERO, :NOMBRE_CLIENTE;
    IF (SALDO_MONEDERO IS NULL) THEN SALDO_MONEDERO = 0;
    UPDATE LIBRES_CLIENTES SET SALDO_MONEDERO = :SALDO_MONEDERO WHERE CLIENTE_ID = :CLIENTE_ID;
  END
end)";

// A wallet payment row leaves the record (deleted, moved to another document,
// or given another method): what was debited for it is given back. While its
// document is being deleted there is nothing to give back to: the document's
// ledger rows go with it.
const char *const kQuitaCobro = R"(
create or alter procedure KVR_QUITA_COBRO (
    DOCTO_PV_COBRO_ID integer)
as
declare variable DOCTO_ID integer;
begin
  SELECT DOCTO_PV_ID FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_COBRO_ID = :DOCTO_PV_COBRO_ID
  INTO :DOCTO_ID;
  IF (DOCTO_ID IS NULL) THEN EXIT;
  IF (EXISTS(SELECT 1 FROM DOCTOS_PV WHERE DOCTO_PV_ID = :DOCTO_ID)) THEN
  BEGIN
    EXECUTE PROCEDURE KVR_DEBITA_COBRO :DOCTO_PV_COBRO_ID, 0;
    DELETE FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_COBRO_ID = :DOCTO_PV_COBRO_ID;
    EXECUTE PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE :DOCTO_ID, 'PV';
  END
  ELSE
    DELETE FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_COBRO_ID = :DOCTO_PV_COBRO_ID;
end)";

// A payment row written (inserted or changed). A wallet payment of a document
// the wallet holds as posted is debited at once, to exactly its amount; one
// of a document not posted yet is checked together with the document's other
// wallet payments, when it asks for more than before. A kind the ERP never
// posts refuses wallet payments outright.
const char *const kCompruebaSaldo = R"(
create or alter procedure KVR_COMPRUEBA_SALDO (
    DOCTO_ID integer,
    SISTEMA_ORIGEN char(2),
    DOCTO_PV_COBRO_ID integer)
as
declare variable CLIENTE_ID integer;
declare variable IMPORTE numeric(15,2);
declare variable IMPORTE_ANTES numeric(15,2);
declare variable SALDO_MONEDERO numeric(15,2);
declare variable PENDIENTE numeric(15,2);
declare variable FORMA_COBRO_ID integer;
declare variable FORMA_REGISTRADA integer;
declare variable FORMA_MONEDERO integer;
declare variable TIPO_DOCTO char(1);
begin
  IF (SISTEMA_ORIGEN IS DISTINCT FROM 'PV') THEN EXIT;
  SELECT FORMA_COBRO_ID, IMPORTE FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_COBRO_ID = :DOCTO_PV_COBRO_ID
  INTO :FORMA_COBRO_ID, :IMPORTE;
  SELECT FORMA_COBRO_ID, IMPORTE FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_COBRO_ID = :DOCTO_PV_COBRO_ID
  INTO :FORMA_REGISTRADA, :IMPORTE_ANTES;
  SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO WHERE USAR_MONEDERO = 'S'
  INTO :FORMA_MONEDERO;

  IF (FORMA_COBRO_ID IS NULL OR (FORMA_COBRO_ID IS DISTINCT FROM FORMA_REGISTRADA
      AND FORMA_COBRO_ID IS DISTINCT FROM FORMA_MONEDERO)) THEN
  BEGIN
    EXECUTE PROCEDURE KVR_QUITA_COBRO :DOCTO_PV_COBRO_ID;
    EXIT;
  END

  IF (FORMA_REGISTRADA IS NULL) THEN
  BEGIN
    IMPORTE_ANTES = 0;
    INSERT INTO KVR_MONEDERO_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, FORMA_COBRO_ID, IMPORTE)
    VALUES (:DOCTO_PV_COBRO_ID, :DOCTO_ID, :FORMA_COBRO_ID, :IMPORTE);
  END
  ELSE
    UPDATE KVR_MONEDERO_COBROS SET FORMA_COBRO_ID = :FORMA_COBRO_ID, IMPORTE = :IMPORTE
    WHERE DOCTO_PV_COBRO_ID = :DOCTO_PV_COBRO_ID;

  SELECT TIPO_DOCTO, CLIENTE_ID FROM DOCTOS_PV WHERE DOCTO_PV_ID = :DOCTO_ID
  INTO :TIPO_DOCTO, :CLIENTE_ID;
  IF (IMPORTE <> 0 AND TIPO_DOCTO NOT IN ('V', 'D', 'v', 'O', 'F', 'C', 'P')) THEN EXCEPTION EX_SALDEXA;

  IF (EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = :DOCTO_ID)) THEN
  BEGIN
    EXECUTE PROCEDURE KVR_DEBITA_COBRO :DOCTO_PV_COBRO_ID, :IMPORTE;
    EXECUTE PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE :DOCTO_ID, 'PV';
  END
  ELSE IF (IMPORTE > IMPORTE_ANTES) THEN
  BEGIN
    EXECUTE PROCEDURE KVR_BLOQUEA_SALDO :CLIENTE_ID
    RETURNING_VALUES :SALDO_MONEDERO;
    SELECT COALESCE(SUM(IMPORTE - DEBITADO), 0) FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_ID = :DOCTO_ID
    INTO :PENDIENTE;
    IF (PENDIENTE > SALDO_MONEDERO) THEN EXCEPTION EX_SALDEXA;
  END
end)";

// The wallet movements of one document. Posting (any kind the ERP posts)
// takes the customer's row, debits each wallet payment row by itself and,
// for a sale or a return, writes the credits or debits of its lines.
// Unposting ('C') nets every row of the document in place, whatever its kind,
// so each customer gets back exactly what the document moved.
//
// Line amounts and credits are the declared exact arithmetic up to amounts
// where it would overflow its 18 digits; above them the same formulas run in
// double precision, so no posting fails in the wallet step.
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
declare variable TIPO_CLIENTE_ID integer;
declare variable IMPORTE_COBRO numeric(15,2);
declare variable IMPORTE_TEMP numeric(15,6);
declare variable IMPORTE_DOCTO numeric(15,2);
declare variable SALDO_MONEDERO numeric(15,2);
declare variable PRECIO numeric(18,6);
declare variable UNIDADES numeric(18,5);
declare variable MONTO numeric(15,2);
declare variable COBRO_ID integer;
declare variable DET_FUENTE integer;
declare variable GANADO numeric(15,2);
declare variable TOMADO numeric(15,2);
declare variable VENDIDAS numeric(18,5);
declare variable DEVUELTAS numeric(18,5);
declare variable CLIENTE_ABONO integer;
declare variable PCTJE_ABONO numeric(15,2);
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
    /* A sale's credits that posted linked returns have partly taken back are
       not taken back again: those returns go first. */
    IF (EXISTS(SELECT 1 FROM DOCTOS_PV_DET S
        JOIN DOCTOS_PV_LIGAS_DET L ON L.DOCTO_PV_DET_FTE_ID = S.DOCTO_PV_DET_ID
        JOIN KVR_MONEDERO_PV R ON R.DOCTO_PV_DET_ID = L.DOCTO_PV_DET_DEST_ID
        WHERE S.DOCTO_PV_ID = :DOCTO_ID AND R.SALIDAS_IMPORTE <> R.ENTRADAS_IMPORTE
        AND R.DOCTO_PV_ID <> :DOCTO_ID)
        AND EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = :DOCTO_ID)) THEN
      EXCEPTION EX_MONEDERO_VENTA_DEVUELTA;
    FOR SELECT DISTINCT CLIENTE_ID FROM KVR_MONEDERO_PV
    WHERE DOCTO_PV_ID = :DOCTO_ID AND CLIENTE_ID IS DISTINCT FROM :CLIENTE_ID
    INTO :CLIENTE_ABONO
    DO
      EXECUTE PROCEDURE KVR_BLOQUEA_SALDO :CLIENTE_ABONO
      RETURNING_VALUES :SALDO_MONEDERO;
    DELETE FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = :DOCTO_ID;
    UPDATE KVR_MONEDERO_PV SET SALIDAS_IMPORTE = KVR_MONEDERO_PV.ENTRADAS_IMPORTE
    WHERE DOCTO_PV_ID = :DOCTO_ID AND SALIDAS_IMPORTE <> ENTRADAS_IMPORTE;
    UPDATE KVR_MONEDERO_COBROS SET DEBITADO = 0, CLIENTE_ID = NULL
    WHERE DOCTO_PV_ID = :DOCTO_ID AND DEBITADO <> 0;
    EXIT;
  END

  IF (EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = :DOCTO_ID)) THEN EXIT;
  INSERT INTO KVR_MONEDERO_DOCTOS (DOCTO_PV_ID) VALUES (:DOCTO_ID);

  /* Sorted as an expression: ordering by the key itself would walk the whole
     primary key index instead of the document's few entries. */
  FOR SELECT DOCTO_PV_COBRO_ID, IMPORTE FROM KVR_MONEDERO_COBROS
  WHERE DOCTO_PV_ID = :DOCTO_ID ORDER BY DOCTO_PV_COBRO_ID + 0
  INTO :COBRO_ID, :IMPORTE
  DO
    EXECUTE PROCEDURE KVR_DEBITA_COBRO :COBRO_ID, :IMPORTE;

  IF (TIPO_DOCTO NOT IN ('V', 'D')) THEN EXIT;

  SELECT MAX(FORMA_COBRO_ID), COALESCE(SUM(IMPORTE), 0) FROM KVR_MONEDERO_COBROS
  WHERE DOCTO_PV_ID = :DOCTO_ID
  INTO :FORMA_COBRO_ID, :IMPORTE_COBRO;
  IF (IMPORTE_COBRO < 0) THEN IMPORTE_COBRO = 0;
  IF (IMPORTE_DOCTO > 0 AND IMPORTE_COBRO > IMPORTE_DOCTO) THEN IMPORTE_COBRO = IMPORTE_DOCTO;

  SELECT FIRST 1 POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO WHERE ACTIVO = 'S' 
  INTO :POLITICA_MONEDERO_ID;

  SELECT A.TIPO_CLIENTE_ID FROM CLIENTES A INNER JOIN KVR_TIPOS_CLIENTES B 
  ON (A.TIPO_CLIENTE_ID = B.TIPO_CLIENTE_ID) 
  WHERE A.CLIENTE_ID = :CLIENTE_ID 
  INTO :TIPO_CLIENTE_ID;

  FOR SELECT DOCTO_PV_DET_ID, CLAVE_ARTICULO, ARTICULO_ID,
  PCTJE_DSCTO, PRECIO_UNITARIO_IMPTO, UNIDADES
  FROM DOCTOS_PV_DET WHERE DOCTO_PV_ID = :DOCTO_ID 
  INTO :DOCTO_PV_DET_ID, :CLAVE_ARTICULO, :ARTICULO_ID, :PCTJE_DSCTO, :PRECIO, :UNIDADES
  DO
  BEGIN
    ENTRADAS_IMPORTE = 0;
    SALIDAS_IMPORTE = 0;
    DET_FUENTE = NULL;
    IF (TIPO_DOCTO = 'D') THEN
      SELECT FIRST 1 DOCTO_PV_DET_FTE_ID FROM DOCTOS_PV_LIGAS_DET
      WHERE DOCTO_PV_DET_DEST_ID = :DOCTO_PV_DET_ID AND DOCTO_PV_DET_FTE_ID IS NOT NULL
      INTO :DET_FUENTE;

    IF (DET_FUENTE IS NOT NULL) THEN
    BEGIN
      /* A linked return: the sale line's earned credit, in proportion to the
         units returned so far, less what earlier returns took. */
      GANADO = 0;
      CLIENTE_ABONO = NULL;
      SELECT COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0) FROM KVR_MONEDERO_PV
      WHERE DOCTO_PV_DET_ID = :DET_FUENTE AND TIPO_DOCTO = 'V'
      INTO :GANADO;
      SELECT FIRST 1 CLIENTE_ID, PCTJE_MONEDERO FROM KVR_MONEDERO_PV
      WHERE DOCTO_PV_DET_ID = :DET_FUENTE AND TIPO_DOCTO = 'V' AND ENTRADAS_IMPORTE > SALIDAS_IMPORTE
      INTO :CLIENTE_ABONO, :PCTJE_ABONO;
      IF (GANADO > 0 AND CLIENTE_ABONO IS NOT NULL) THEN
      BEGIN
        VENDIDAS = 0;
        SELECT UNIDADES FROM DOCTOS_PV_DET WHERE DOCTO_PV_DET_ID = :DET_FUENTE
        INTO :VENDIDAS;
        SELECT COALESCE(SUM(D.UNIDADES), 0) FROM DOCTOS_PV_LIGAS_DET L
        JOIN DOCTOS_PV_DET D ON D.DOCTO_PV_DET_ID = L.DOCTO_PV_DET_DEST_ID
        WHERE L.DOCTO_PV_DET_FTE_ID = :DET_FUENTE AND D.DOCTO_PV_ID <> :DOCTO_ID
        AND EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS K WHERE K.DOCTO_PV_ID = D.DOCTO_PV_ID)
        INTO :DEVUELTAS;
        SELECT COALESCE(SUM(M.SALIDAS_IMPORTE - M.ENTRADAS_IMPORTE), 0) FROM DOCTOS_PV_LIGAS_DET L
        JOIN KVR_MONEDERO_PV M ON M.DOCTO_PV_DET_ID = L.DOCTO_PV_DET_DEST_ID
        WHERE L.DOCTO_PV_DET_FTE_ID = :DET_FUENTE AND M.DOCTO_PV_ID <> :DOCTO_ID
        INTO :TOMADO;
        DEVUELTAS = DEVUELTAS + UNIDADES;
        IF (VENDIDAS > 0 AND DEVUELTAS > 0) THEN
        BEGIN
          IF (DEVUELTAS >= VENDIDAS) THEN
            MONTO = GANADO;
          ELSE
            MONTO = CAST(GANADO AS DOUBLE PRECISION) * DEVUELTAS / VENDIDAS;
          SALIDAS_IMPORTE = MONTO - TOMADO;
          IF (SALIDAS_IMPORTE > 0) THEN
          BEGIN
            IF (CLIENTE_ABONO <> CLIENTE_ID) THEN
              EXECUTE PROCEDURE KVR_BLOQUEA_SALDO :CLIENTE_ABONO
              RETURNING_VALUES :SALDO_MONEDERO;
            INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLAVE_CLIENTE,
            CLIENTE_ID, FECHA, FORMA_COBRO_ID, PCTJE_MONEDERO,
            ENTRADAS_IMPORTE, SALIDAS_IMPORTE) 
            VALUES (:DOCTO_ID, :TIPO_DOCTO, :DOCTO_PV_DET_ID, :CLAVE_CLIENTE,
            :CLIENTE_ABONO, :FECHA, :FORMA_COBRO_ID, :PCTJE_ABONO,
            0, :SALIDAS_IMPORTE);
          END
        END
      END
    END
    ELSE IF ((POLITICA_MONEDERO_ID IS NOT NULL) AND (TIPO_CLIENTE_ID IS NOT NULL)) THEN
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
          IF (ABS(CAST(PRECIO AS DOUBLE PRECISION) * UNIDADES) < 90000000) THEN
            IMPORTE = PRECIO * UNIDADES;
          ELSE
            IMPORTE = CAST(PRECIO AS DOUBLE PRECISION) * UNIDADES;

          IF ((IMPORTE_COBRO > 0) AND (IMPORTE_DOCTO > 0)) THEN
          BEGIN
            IF (IMPORTE_DOCTO < 1000000000 AND ABS(IMPORTE) < 1000000000) THEN
            BEGIN
              IMPORTE_TEMP = IMPORTE_DOCTO - IMPORTE_COBRO; 
              IMPORTE_TEMP = 100 -((IMPORTE_TEMP * 100) / IMPORTE_DOCTO); 
              IMPORTE_TEMP = IMPORTE -(IMPORTE * (IMPORTE_TEMP/100)); 
              IMPORTE = IMPORTE_TEMP;
            END
            ELSE
              IMPORTE = CAST(IMPORTE AS DOUBLE PRECISION) * (IMPORTE_DOCTO - IMPORTE_COBRO) / IMPORTE_DOCTO;
          END

          /* Multiply before dividing: PCTJE_MONEDERO/100 alone keeps two
             decimals and would turn 7.50 per cent into 7. */
          IF (ABS(IMPORTE) < 1000000000) THEN
            MONTO = IMPORTE * PCTJE_MONEDERO / 100;
          ELSE
            MONTO = CAST(IMPORTE AS DOUBLE PRECISION) * PCTJE_MONEDERO / 100;
          /* A negative line (a discount written as a line) moves the other way. */
          IF ((TIPO_DOCTO = 'V' AND MONTO >= 0) OR (TIPO_DOCTO = 'D' AND MONTO < 0)) THEN
            ENTRADAS_IMPORTE = ABS(MONTO);
          ELSE
            SALIDAS_IMPORTE = ABS(MONTO);

          INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLAVE_CLIENTE,
          CLIENTE_ID, FECHA, FORMA_COBRO_ID, PCTJE_MONEDERO,
          ENTRADAS_IMPORTE, SALIDAS_IMPORTE) 
          VALUES (:DOCTO_ID, :TIPO_DOCTO, :DOCTO_PV_DET_ID, :CLAVE_CLIENTE,
          :CLIENTE_ID, :FECHA, :FORMA_COBRO_ID, :PCTJE_MONEDERO,
          :ENTRADAS_IMPORTE, :SALIDAS_IMPORTE);
        END
      END
    END
  END
end)";

// The insert trigger stays as it was: a new row is a wallet payment exactly
// when it has the marked method. A changed row is also looked at when it was
// one, and a deleted one gives its debit back.
const char *const kTriggerCobroCambiado =
    "CREATE OR ALTER TRIGGER DOCTOS_PV_COBROS_AU0 FOR DOCTOS_PV_COBROS ACTIVE AFTER UPDATE POSITION 0 AS "
    "begin "
    "IF (OLD.DOCTO_PV_COBRO_ID <> NEW.DOCTO_PV_COBRO_ID OR OLD.DOCTO_PV_ID <> NEW.DOCTO_PV_ID) THEN "
    "EXECUTE PROCEDURE KVR_QUITA_COBRO OLD.DOCTO_PV_COBRO_ID; "
    "IF (NEW.FORMA_COBRO_ID = (SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO WHERE USAR_MONEDERO='S') "
    "OR EXISTS(SELECT 1 FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_COBRO_ID = NEW.DOCTO_PV_COBRO_ID)) THEN "
    "EXECUTE PROCEDURE KVR_COMPRUEBA_SALDO NEW.DOCTO_PV_ID, 'PV', NEW.DOCTO_PV_COBRO_ID;"
    "end";

const char *const kTriggerCobroBorrado =
    "CREATE OR ALTER TRIGGER DOCTOS_PV_COBROS_AD0 FOR DOCTOS_PV_COBROS ACTIVE AFTER DELETE POSITION 0 AS "
    "begin EXECUTE PROCEDURE KVR_QUITA_COBRO OLD.DOCTO_PV_COBRO_ID;end";

// The optimizer weighs indices by their selectivity, which Firebird computes
// only when asked: every index of the wallet's tables, and the wallet's own
// indices on the ERP's, get theirs now.
const char *const kEstadisticas =
    "EXECUTE BLOCK AS DECLARE NOMBRE VARCHAR(63); BEGIN "
    "FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
    "WHERE RDB$RELATION_NAME STARTING WITH 'KVR_' OR RDB$INDEX_NAME STARTING WITH 'KVR_' INTO :NOMBRE DO "
    "EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || NOMBRE || '\"'; "
    "END";

} // namespace

QString ScriptPrepararCobros(int n)
{
    static const QStringList sentencias = {QString::fromLatin1(kCrearTablaCobros),
                                           QString::fromLatin1(kExcepcionVentaDevuelta)};
    return SentenciaDeLista(sentencias, n);
}

QString ScriptCrearCobros(int n)
{
    static const QStringList sentencias = [] {
        QStringList s;
        s << IndiceSiFalta("KVR_LIGAS_DET_DESTINO", "DOCTOS_PV_LIGAS_DET", "DOCTO_PV_DET_DEST_ID");
        s << IndiceSiFalta("KVR_LIGAS_DET_FUENTE", "DOCTOS_PV_LIGAS_DET", "DOCTO_PV_DET_FTE_ID");
        s << QString::fromLatin1(kSaldosDeTodos);
        s << LineasCrLf(kTriggerClientes);
        s << LineasCrLf(kCobrosExistentes);
        s << LineasCrLf(kBloqueaSaldo);
        s << LineasCrLf(kDebitaCobro);
        s << LineasCrLf(kActualizaSaldoCliente);
        s << LineasCrLf(kQuitaCobro);
        s << LineasCrLf(kCompruebaSaldo);
        s << LineasCrLf(kCalculaMonedero);
        s << QString::fromLatin1(kTriggerCobroCambiado);
        s << QString::fromLatin1(kTriggerCobroBorrado);
        s << AplicaDoctoPv(VersionPosteo::TodosLosTipos);
        s << DesaplicaDoctoPv(VersionPosteo::TodosLosTipos);
        s << QStringLiteral("GRANT ALL ON KVR_MONEDERO_COBROS TO USUARIO_MICROSIP;");
        s << QStringLiteral("GRANT EXECUTE ON PROCEDURE KVR_DEBITA_COBRO TO USUARIO_MICROSIP;");
        s << QStringLiteral("GRANT EXECUTE ON PROCEDURE KVR_QUITA_COBRO TO USUARIO_MICROSIP;");
        s << QString::fromLatin1(kEstadisticas);
        return s;
    }();
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
