// SPDX-License-Identifier: Apache-2.0
// CREAR_CAMBIOS_ARTICULOS_SX: a record of which articles and keys changed.
//
// The article search keeps the active articles' names and keys in memory and
// must answer exactly what the ERP's tables hold. Telling whether anything
// changed by reading the tables (a count, a checksum, record versions) reads
// every row, which at a million articles takes longer than a search may. So
// every insert, delete or change of what the search reads (an article's id,
// name, status or sale unit; a key's text, article or role) writes the
// article's id (and the key's id) with the writing transaction's number. A
// search reads only the rows of transactions not yet finished when it last
// looked (an index range), then those articles and keys again by their
// primary keys. Rows are only inserted, so two users editing articles never
// wait on each other here.
#include "schema/Scripts.h"

namespace sx::schema {

namespace {

const char *const kCrearTabla =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KVR_ARTICULOS_CAMBIOS')) THEN "
    "EXECUTE STATEMENT 'CREATE TABLE KVR_ARTICULOS_CAMBIOS ("
    "ARTICULO_ID        INTEGER NOT NULL,"
    "CLAVE_ARTICULO_ID  INTEGER,"
    "TRANSACCION        BIGINT NOT NULL)'; "
    "END";

const char *const kIndice =
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'KVR_ARTICULOS_CAMBIOS_TR')) THEN "
    "EXECUTE STATEMENT 'CREATE INDEX KVR_ARTICULOS_CAMBIOS_TR ON KVR_ARTICULOS_CAMBIOS (TRANSACCION)'; "
    "END";

const char *const kTriggerArticulos = R"(
CREATE OR ALTER TRIGGER KVR_ARTICULOS_CAMBIOS_AIUD FOR ARTICULOS
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 32000
AS
begin
  IF (INSERTING OR DELETING
      OR OLD.ARTICULO_ID IS DISTINCT FROM NEW.ARTICULO_ID
      OR OLD.NOMBRE IS DISTINCT FROM NEW.NOMBRE
      OR OLD.ESTATUS IS DISTINCT FROM NEW.ESTATUS
      OR OLD.UNIDAD_VENTA IS DISTINCT FROM NEW.UNIDAD_VENTA) THEN
  begin
    IF (NOT INSERTING) THEN
      INSERT INTO KVR_ARTICULOS_CAMBIOS (ARTICULO_ID, CLAVE_ARTICULO_ID, TRANSACCION)
      VALUES (OLD.ARTICULO_ID, NULL, CURRENT_TRANSACTION);
    IF (INSERTING OR (UPDATING AND NEW.ARTICULO_ID IS DISTINCT FROM OLD.ARTICULO_ID)) THEN
      INSERT INTO KVR_ARTICULOS_CAMBIOS (ARTICULO_ID, CLAVE_ARTICULO_ID, TRANSACCION)
      VALUES (NEW.ARTICULO_ID, NULL, CURRENT_TRANSACTION);
  end
end)";

const char *const kTriggerClaves = R"(
CREATE OR ALTER TRIGGER KVR_CLAVES_ART_CAMBIOS_AIUD FOR CLAVES_ARTICULOS
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 32000
AS
begin
  IF (INSERTING OR DELETING
      OR OLD.CLAVE_ARTICULO_ID IS DISTINCT FROM NEW.CLAVE_ARTICULO_ID
      OR OLD.CLAVE_ARTICULO IS DISTINCT FROM NEW.CLAVE_ARTICULO
      OR OLD.ARTICULO_ID IS DISTINCT FROM NEW.ARTICULO_ID
      OR OLD.ROL_CLAVE_ART_ID IS DISTINCT FROM NEW.ROL_CLAVE_ART_ID) THEN
  begin
    IF (NOT INSERTING) THEN
      INSERT INTO KVR_ARTICULOS_CAMBIOS (ARTICULO_ID, CLAVE_ARTICULO_ID, TRANSACCION)
      VALUES (OLD.ARTICULO_ID, OLD.CLAVE_ARTICULO_ID, CURRENT_TRANSACTION);
    IF (INSERTING OR (UPDATING AND (NEW.ARTICULO_ID IS DISTINCT FROM OLD.ARTICULO_ID
        OR NEW.CLAVE_ARTICULO_ID IS DISTINCT FROM OLD.CLAVE_ARTICULO_ID))) THEN
      INSERT INTO KVR_ARTICULOS_CAMBIOS (ARTICULO_ID, CLAVE_ARTICULO_ID, TRANSACCION)
      VALUES (NEW.ARTICULO_ID, NEW.CLAVE_ARTICULO_ID, CURRENT_TRANSACTION);
  end
end)";

} // namespace

QString ScriptCrearCambiosArticulos(int n)
{
    static const QStringList sentencias = {
        QString::fromLatin1(kCrearTabla),
        QString::fromLatin1(kIndice),
        LineasCrLf(kTriggerArticulos),
        LineasCrLf(kTriggerClaves),
        // The ERP's users write articles; the triggers write the record for them.
        QStringLiteral("GRANT INSERT ON KVR_ARTICULOS_CAMBIOS TO TRIGGER KVR_ARTICULOS_CAMBIOS_AIUD;"),
        QStringLiteral("GRANT INSERT ON KVR_ARTICULOS_CAMBIOS TO TRIGGER KVR_CLAVES_ART_CAMBIOS_AIUD;"),
        QStringLiteral("GRANT SELECT, INSERT ON KVR_ARTICULOS_CAMBIOS TO USUARIO_MICROSIP;"),
    };
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
