// SPDX-License-Identifier: Apache-2.0
// CREAR_MESES_SX: each customer's wallet credits and wallet payments per
// month, kept in step with the ledger, so the home view's chart reads a few
// thousand rows instead of summing the ledger.
//
// The rows are per customer on purpose. Every ledger change reaches them
// after the running-balance trigger (position 0) has taken the customer's
// KVR_MONEDERO_SALDOS row, so only movements of the same customer, which
// already wait for each other there, ever write the same row; a row shared by
// all customers would make every two terminals posting at once meet on it.
//
// The figures are those of the home view: a row on a document line counts
// its credit less its debit (a return takes a credit back), a row without a
// line its debit less its credit (a wallet payment). Unposting nets a
// document's rows in place, so an undone sale or return drops out of its
// month by itself.
//
// Like the running balances' tables, the table comes from PREPARAR_MESES_SX,
// committed on its own just before this step and safe to run again.
#include "schema/Scripts.h"

namespace sx::schema {

namespace {

const char *const kCrearTablaMeses =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KVR_MONEDERO_MESES')) THEN "
    "EXECUTE STATEMENT 'CREATE TABLE KVR_MONEDERO_MESES ("
    "CLIENTE_ID  INTEGER NOT NULL,"
    "MES         DATE NOT NULL,"
    "ABONOS      NUMERIC(15,2) DEFAULT 0 NOT NULL,"
    "PAGOS       NUMERIC(15,2) DEFAULT 0 NOT NULL,"
    "CONSTRAINT KVR_MONEDERO_MESES_PK PRIMARY KEY (CLIENTE_ID, MES),"
    "CONSTRAINT CLIENTES_A_KVR_MONEDERO_MESES FOREIGN KEY (CLIENTE_ID) REFERENCES CLIENTES (CLIENTE_ID) "
    "ON DELETE CASCADE)'; "
    "END";

// The home view reads a range of months over all customers.
const char *const kIndiceMes =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'KVR_MONEDERO_MESES_MES')) THEN "
    "EXECUTE STATEMENT 'CREATE INDEX KVR_MONEDERO_MESES_MES ON KVR_MONEDERO_MESES (MES)'; "
    "END";

// Adds to one customer's month. A missing row is made from the ledger, which
// already holds the change that called, so it is right whatever came before.
const char *const kSumaMes = R"(
create or alter procedure KVR_SUMA_MES (
    CLIENTE_ID integer,
    FECHA date,
    ABONOS numeric(15,2),
    PAGOS numeric(15,2))
as
declare variable MES date;
begin
  IF (ABONOS = 0 AND PAGOS = 0) THEN EXIT;
  MES = FECHA - EXTRACT(DAY FROM FECHA) + 1;
  UPDATE KVR_MONEDERO_MESES SET ABONOS = ABONOS + :ABONOS, PAGOS = PAGOS + :PAGOS
  WHERE CLIENTE_ID = :CLIENTE_ID AND MES = :MES;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO KVR_MONEDERO_MESES (CLIENTE_ID, MES, ABONOS, PAGOS)
    SELECT :CLIENTE_ID, :MES,
    COALESCE(SUM(%1), 0),
    COALESCE(SUM(%2), 0)
    FROM KVR_MONEDERO_PV WHERE CLIENTE_ID = :CLIENTE_ID
    AND FECHA >= :MES AND FECHA < DATEADD(1 MONTH TO :MES);
end)";

// The old row's part leaves its month, the new row's joins its own; a change
// within one customer's month is one write.
const char *const kTriggerMeses = R"(
CREATE OR ALTER TRIGGER KVR_MONEDERO_PV_MESES FOR KVR_MONEDERO_PV
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 1
AS
declare variable ABONOS numeric(15,2);
declare variable PAGOS numeric(15,2);
begin
  IF (UPDATING OR DELETING) THEN
  BEGIN
    ABONOS = %1;
    PAGOS = %2;
    IF (UPDATING) THEN
      IF (OLD.CLIENTE_ID = NEW.CLIENTE_ID
          AND OLD.FECHA - EXTRACT(DAY FROM OLD.FECHA) = NEW.FECHA - EXTRACT(DAY FROM NEW.FECHA)) THEN
      BEGIN
        EXECUTE PROCEDURE KVR_SUMA_MES NEW.CLIENTE_ID, NEW.FECHA,
          %3 - :ABONOS,
          %4 - :PAGOS;
        EXIT;
      END
    EXECUTE PROCEDURE KVR_SUMA_MES OLD.CLIENTE_ID, OLD.FECHA, -:ABONOS, -:PAGOS;
  END
  IF (INSERTING OR UPDATING) THEN
    EXECUTE PROCEDURE KVR_SUMA_MES NEW.CLIENTE_ID, NEW.FECHA,
      %3,
      %4;
end)";

// The ledger summed per customer and month.
QString ConsultaMesesDelLibro();

} // namespace

QString AbonosDelMes(const QString &prefijo)
{
    return QStringLiteral("IIF(%1DOCTO_PV_DET_ID IS NULL AND %1DOCTO_PV_ID IS NOT NULL, 0, "
                          "%1ENTRADAS_IMPORTE - %1SALIDAS_IMPORTE)")
        .arg(prefijo);
}

QString PagosDelMes(const QString &prefijo)
{
    return QStringLiteral("IIF(%1DOCTO_PV_DET_ID IS NULL AND %1DOCTO_PV_ID IS NOT NULL, "
                          "%1SALIDAS_IMPORTE - %1ENTRADAS_IMPORTE, 0)")
        .arg(prefijo);
}

QString ProcedimientoSumaMes()
{
    return LineasCrLf(QString::fromLatin1(kSumaMes).arg(AbonosDelMes(), PagosDelMes()));
}

QString TriggerMeses()
{
    const QString viejo = QStringLiteral("OLD."), nuevo = QStringLiteral("NEW.");
    return LineasCrLf(QString::fromLatin1(kTriggerMeses)
                          .arg(AbonosDelMes(viejo), PagosDelMes(viejo), AbonosDelMes(nuevo), PagosDelMes(nuevo)));
}

namespace {

QString ConsultaMesesDelLibro()
{
    return QStringLiteral("SELECT CLIENTE_ID, MES, SUM(ABONOS) AS ABONOS, SUM(PAGOS) AS PAGOS FROM (%1) "
                          "GROUP BY CLIENTE_ID, MES")
        .arg(MovimientosPorMes());
}

} // namespace

QString MovimientosPorMes(const QString &filtro)
{
    return QStringLiteral("SELECT CLIENTE_ID, FECHA - EXTRACT(DAY FROM FECHA) + 1 AS MES, "
                          "%2 AS ABONOS, %3 AS PAGOS FROM KVR_MONEDERO_PV%1")
        .arg(filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro, AbonosDelMes(), PagosDelMes());
}

QStringList SentenciasMesesDesdeLibro()
{
    return {
        QStringLiteral("MERGE INTO KVR_MONEDERO_MESES T USING (") + ConsultaMesesDelLibro()
            + QStringLiteral(") L ON T.CLIENTE_ID = L.CLIENTE_ID AND T.MES = L.MES "
                             "WHEN MATCHED AND (T.ABONOS <> L.ABONOS OR T.PAGOS <> L.PAGOS) THEN "
                             "UPDATE SET ABONOS = L.ABONOS, PAGOS = L.PAGOS "
                             "WHEN NOT MATCHED THEN "
                             "INSERT (CLIENTE_ID, MES, ABONOS, PAGOS) VALUES (L.CLIENTE_ID, L.MES, L.ABONOS, L.PAGOS)"),
        // Months left without ledger rows.
        QStringLiteral(
            "DELETE FROM KVR_MONEDERO_MESES T WHERE NOT EXISTS(SELECT 1 FROM KVR_MONEDERO_PV M "
            "WHERE M.CLIENTE_ID = T.CLIENTE_ID AND M.FECHA >= T.MES AND M.FECHA < DATEADD(1 MONTH TO T.MES))"),
    };
}

QString ScriptPrepararMeses(int n)
{
    static const QStringList sentencias = {QString::fromLatin1(kCrearTablaMeses)};
    return SentenciaDeLista(sentencias, n);
}

QString ScriptCrearMeses(int n)
{
    static const QStringList sentencias = [] {
        QStringList s;
        // Postings wait for (or fail on) their customer's row until the step
        // commits, so none lands between the fill and the trigger.
        s << QStringLiteral("UPDATE KVR_MONEDERO_SALDOS SET SALDO = SALDO");
        s << QString::fromLatin1(kIndiceMes);
        s << SentenciasMesesDesdeLibro();
        s << ProcedimientoSumaMes();
        s << TriggerMeses();
        s << QStringLiteral("GRANT ALL ON KVR_MONEDERO_MESES TO USUARIO_MICROSIP;");
        s << QStringLiteral("GRANT EXECUTE ON PROCEDURE KVR_SUMA_MES TO USUARIO_MICROSIP;");
        return s;
    }();
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
