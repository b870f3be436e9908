// SPDX-License-Identifier: Apache-2.0
// CREAR_MESES_EMPRESA_SX: the company's wallet credits and payments per
// month, so the home view's chart reads a handful of rows whatever the number
// of customers (summing the customers' monthly totals read one row per
// customer and month).
//
// A single row per month shared by every till would make any two postings at
// once meet on it. So the ledger's trigger only inserts: each change adds a
// row with what it moved in its month (and takes what it moved out of its old
// month), and no posting ever waits on another here. The rows of a month add
// up to the ledger's figures for it; readers fold them into one now and then
// (monedero/TotalesEmpresa.h), deleting only rows they have summed.
//
// The figures count like the customers' monthly totals (AbonosDelMes,
// PagosDelMes). The table comes from PREPARAR_MESES_EMPRESA_SX, committed on
// its own just before this step and safe to run again.
#include "schema/Scripts.h"

namespace sx::schema {

namespace {

const char *const kCrearTabla =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KVR_MONEDERO_MESES_EMPRESA')) THEN "
    "EXECUTE STATEMENT 'CREATE TABLE KVR_MONEDERO_MESES_EMPRESA ("
    "MES         DATE NOT NULL,"
    "ABONOS      NUMERIC(15,2) DEFAULT 0 NOT NULL,"
    "PAGOS       NUMERIC(15,2) DEFAULT 0 NOT NULL)'; "
    "END";

// No index: readers read the whole table, which folding keeps to about a row
// per month, and a till's insert touches one data page.
const char *const kTrigger = R"(
CREATE OR ALTER TRIGGER KVR_MONEDERO_PV_EMPRESA FOR KVR_MONEDERO_PV
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 2
AS
declare variable ABONOS numeric(15,2) = 0;
declare variable PAGOS numeric(15,2) = 0;
declare variable MES date;
begin
  IF (UPDATING OR DELETING) THEN
  BEGIN
    ABONOS = -(%1);
    PAGOS = -(%2);
    MES = OLD.FECHA - EXTRACT(DAY FROM OLD.FECHA) + 1;
    IF (NOT DELETING) THEN
      IF (NEW.FECHA - EXTRACT(DAY FROM NEW.FECHA) + 1 <> MES) THEN
      BEGIN
        IF (ABONOS <> 0 OR PAGOS <> 0) THEN
          INSERT INTO KVR_MONEDERO_MESES_EMPRESA (MES, ABONOS, PAGOS) VALUES (:MES, :ABONOS, :PAGOS);
        ABONOS = 0;
        PAGOS = 0;
      END
  END
  IF (INSERTING OR UPDATING) THEN
  BEGIN
    ABONOS = ABONOS + %3;
    PAGOS = PAGOS + %4;
    MES = NEW.FECHA - EXTRACT(DAY FROM NEW.FECHA) + 1;
  END
  IF (ABONOS <> 0 OR PAGOS <> 0) THEN
    INSERT INTO KVR_MONEDERO_MESES_EMPRESA (MES, ABONOS, PAGOS) VALUES (:MES, :ABONOS, :PAGOS);
end)";

QString Trigger()
{
    const QString viejo = QStringLiteral("OLD."), nuevo = QStringLiteral("NEW.");
    return LineasCrLf(QString::fromLatin1(kTrigger).arg(AbonosDelMes(viejo), PagosDelMes(viejo), AbonosDelMes(nuevo),
                                                        PagosDelMes(nuevo)));
}

} // namespace

QStringList SentenciasMesesEmpresaDesdeLibro()
{
    return {
        QStringLiteral("DELETE FROM KVR_MONEDERO_MESES_EMPRESA"),
        QStringLiteral("INSERT INTO KVR_MONEDERO_MESES_EMPRESA (MES, ABONOS, PAGOS) "
                       "SELECT MES, SUM(ABONOS), SUM(PAGOS) FROM (%1) GROUP BY MES "
                       "HAVING SUM(ABONOS) <> 0 OR SUM(PAGOS) <> 0")
            .arg(MovimientosPorMes()),
    };
}

QString ScriptPrepararMesesEmpresa(int n)
{
    static const QStringList sentencias = {QString::fromLatin1(kCrearTabla)};
    return SentenciaDeLista(sentencias, n);
}

QString ScriptCrearMesesEmpresa(int n)
{
    static const QStringList sentencias = [] {
        // The step holds the ledger (reserved), so no posting commits between
        // the fill and the trigger.
        QStringList s = SentenciasMesesEmpresaDesdeLibro();
        s << Trigger();
        s << QStringLiteral("GRANT INSERT ON KVR_MONEDERO_MESES_EMPRESA TO TRIGGER KVR_MONEDERO_PV_EMPRESA;");
        s << QStringLiteral("GRANT SELECT, INSERT ON KVR_MONEDERO_MESES_EMPRESA TO USUARIO_MICROSIP;");
        return s;
    }();
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
