// SPDX-License-Identifier: Apache-2.0
// CREAR_PROCEDURES_SX_MS: the ERP's posting and unposting of point-of-sale
// documents, with every ERP step kept and the wallet calls added. Same names
// and parameter, so every caller in the ERP reaches these versions.
#include "schema/Scripts.h"

namespace sx::schema {

namespace {

// Posting template with two slots. %1 sits inside the receivables-payment branch ('P'), just
// before its EXIT. %2 follows the whole per-type ELSE IF chain, so wallet code placed there runs
// after whichever ERP step posted the document. Types 'R', 'I' and 'o' leave before any wallet
// call. Sales and returns always call KVR_CALCULA_MONEDERO with their own type right after their
// ERP step. Returns then recompute the status of their source documents, and both end by
// refreshing the customer's attribute.
const char *const kAplicaDoctoPv = R"(
create or alter procedure APLICA_DOCTO_PV (
    V_DOCTO_PV_ID integer)
as
declare variable ID_PREFER_EMP integer;
declare variable DUMMY_ID integer;
declare variable VALOR_DUMMY varchar(30);
declare variable INTEG_IN char(1);
declare variable METODO_COSTEO char(1);
declare variable INTEG_CC char(1);
declare variable CLIENTE_EVENTUAL_ID integer;
declare variable TIPO_DOCTO char(1);
declare variable DOCTO_PV_FTE_ID integer;
declare variable DOCTO_PV_LIGA_ID integer;
declare variable EXISTE integer;
declare variable ARTICULO_ID integer;
begin
  SELECT TIPO_DOCTO FROM DOCTOS_PV WHERE DOCTO_PV_ID = :V_DOCTO_PV_ID
  INTO :TIPO_DOCTO;

  IF (TIPO_DOCTO IN ('R', 'I', 'o')) THEN EXIT;

  IF (TIPO_DOCTO = 'P') THEN
  BEGIN
    EXECUTE PROCEDURE APLICA_COBRO_CC_PV V_DOCTO_PV_ID;%1
    EXIT;
  END

  EXECUTE PROCEDURE GET_ELEM_REGISTRY 0, 'PreferenciasEmpresa' 
  RETURNING_VALUES :ID_PREFER_EMP, :VALOR_DUMMY;
  EXECUTE PROCEDURE GET_ELEM_REGISTRY ID_PREFER_EMP, 'INTEG_IN_PV'
  RETURNING_VALUES :DUMMY_ID, :INTEG_IN;
  IF (INTEG_IN = 'S') THEN
    EXECUTE PROCEDURE GET_ELEM_REGISTRY ID_PREFER_EMP, 'METODO_COSTEO'
    RETURNING_VALUES :DUMMY_ID, :METODO_COSTEO;
  EXECUTE PROCEDURE GET_ELEM_REGISTRY ID_PREFER_EMP, 'INTEG_CC_PV'
  RETURNING_VALUES :DUMMY_ID, :INTEG_CC;
  IF (INTEG_CC = 'S') THEN
    EXECUTE PROCEDURE GET_ELEM_REGISTRY ID_PREFER_EMP, 'CLIENTE_EVENTUAL_PV_ID'
    RETURNING_VALUES :DUMMY_ID, :CLIENTE_EVENTUAL_ID;

  IF (TIPO_DOCTO NOT IN ('F', 'C')) THEN
  BEGIN
    FOR SELECT DOCTO_PV_LIGA_ID FROM DOCTOS_PV_LIGAS
    WHERE DOCTO_PV_FTE_ID = :V_DOCTO_PV_ID OR DOCTO_PV_DEST_ID = :V_DOCTO_PV_ID
    INTO :DOCTO_PV_LIGA_ID
    DO
    BEGIN
      SELECT COUNT(DOCTO_PV_LIGA_ID) FROM DOCTOS_PV_LIGAS_DET
      WHERE DOCTO_PV_LIGA_ID = :DOCTO_PV_LIGA_ID
      INTO :EXISTE;
      IF (EXISTE = 0) THEN
        DELETE FROM DOCTOS_PV_LIGAS WHERE DOCTO_PV_LIGA_ID = :DOCTO_PV_LIGA_ID;
    END
  END

  IF (TIPO_DOCTO = 'O') THEN
    EXECUTE PROCEDURE APLICA_OVTA_PV V_DOCTO_PV_ID;
  ELSE IF (TIPO_DOCTO = 'V') THEN
  BEGIN
    EXECUTE PROCEDURE APLICA_VTA_PV V_DOCTO_PV_ID, INTEG_IN,
    METODO_COSTEO, INTEG_CC, CLIENTE_EVENTUAL_ID;
    EXECUTE PROCEDURE KVR_CALCULA_MONEDERO V_DOCTO_PV_ID, 'PV', TIPO_DOCTO;
  END
  ELSE IF (TIPO_DOCTO = 'v') THEN
    EXECUTE PROCEDURE APLICA_VTARET_PV V_DOCTO_PV_ID;
  ELSE IF (TIPO_DOCTO = 'D') THEN
  BEGIN
    EXECUTE PROCEDURE APLICA_DEVVTA_PV V_DOCTO_PV_ID,
    INTEG_IN, METODO_COSTEO, INTEG_CC, CLIENTE_EVENTUAL_ID;
    EXECUTE PROCEDURE KVR_CALCULA_MONEDERO V_DOCTO_PV_ID, 'PV', TIPO_DOCTO;
  END
  ELSE IF (TIPO_DOCTO IN ('F', 'C')) THEN
    EXECUTE PROCEDURE APLICA_FAC_PV V_DOCTO_PV_ID, INTEG_CC;%2

  IF (TIPO_DOCTO = 'D') THEN
  BEGIN
    FOR SELECT DOCTO_PV_FTE_ID FROM DOCTOS_PV_LIGAS
    WHERE DOCTO_PV_DEST_ID = :V_DOCTO_PV_ID
    INTO :DOCTO_PV_FTE_ID
    DO
      EXECUTE PROCEDURE RECALC_ESTATUS_DOCTO_PV DOCTO_PV_FTE_ID;
  END

  IF (TIPO_DOCTO IN ('V', 'D')) THEN
    EXECUTE PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE(:V_DOCTO_PV_ID,'PV');
end)";

// Unposting template whose slots come in reverse order. %2 follows the read of the type, ahead of
// the exit for 'v', 'R' and 'I'. %1 follows the preferences, ahead of the ERP steps that delete
// the inventory and receivables documents, so the wallet is undone before those documents go.
// Preferences other than 'S' skip those deletions. The DOCTOS_ENTRE_SIS links from the document
// are removed for every type that reaches the end.
const char *const kDesaplicaDoctoPv = R"(
create or alter procedure DESAPLICA_DOCTO_PV (
    V_DOCTO_PV_ID integer)
as
declare variable ID_PREFER_EMP integer;
declare variable DUMMY_ID integer;
declare variable VALOR_DUMMY varchar(30);
declare variable INTEG_IN char(1);
declare variable INTEG_CC char(1);
declare variable TIPO_DOCTO char(1);
declare variable DOCTO_PV_LIGA_ID integer;
declare variable DOCTO_PV_FTE_ID integer;
declare variable ARTICULO_ID integer;
declare variable DOCTO_IN_ID integer;
declare variable DOCTO_CC_ID integer;
begin
  SELECT TIPO_DOCTO FROM DOCTOS_PV WHERE DOCTO_PV_ID = :V_DOCTO_PV_ID
  INTO :TIPO_DOCTO;%2

  IF (TIPO_DOCTO IN ('v', 'R', 'I')) THEN EXIT;

  EXECUTE PROCEDURE GET_ELEM_REGISTRY 0, 'PreferenciasEmpresa' 
  RETURNING_VALUES :ID_PREFER_EMP, :VALOR_DUMMY;
  EXECUTE PROCEDURE GET_ELEM_REGISTRY ID_PREFER_EMP, 'INTEG_IN_PV'
  RETURNING_VALUES :DUMMY_ID, :INTEG_IN;
  EXECUTE PROCEDURE GET_ELEM_REGISTRY ID_PREFER_EMP, 'INTEG_CC_PV'
  RETURNING_VALUES :DUMMY_ID, :INTEG_CC;%1

  IF (TIPO_DOCTO = 'O') THEN
    EXECUTE PROCEDURE DESAPLICA_OVTA_PV V_DOCTO_PV_ID;
  ELSE IF (TIPO_DOCTO = 'D') THEN
    EXECUTE PROCEDURE DESAPLICA_DEV_PV V_DOCTO_PV_ID;
  ELSE IF (TIPO_DOCTO IN ('F', 'C')) THEN
    EXECUTE PROCEDURE DESAPLICA_FAC_PV V_DOCTO_PV_ID, INTEG_CC;

  IF ((INTEG_IN = 'S') AND (TIPO_DOCTO IN ('V', 'D'))) THEN
  BEGIN
    SELECT DOCTO_DEST_ID FROM DOCTOS_ENTRE_SIS
    WHERE CLAVE_SIS_DEST = 'IN' 
    AND CLAVE_SIS_FTE = 'PV' 
    AND DOCTO_FTE_ID = :V_DOCTO_PV_ID 
    INTO :DOCTO_IN_ID;
    IF (DOCTO_IN_ID IS NOT NULL) THEN
      DELETE FROM DOCTOS_IN WHERE DOCTO_IN_ID = :DOCTO_IN_ID;
  END

  IF ((INTEG_CC = 'S') AND (TIPO_DOCTO IN ('V', 'D', 'P'))) THEN
  BEGIN
    FOR SELECT DOCTO_DEST_ID FROM DOCTOS_ENTRE_SIS
    WHERE CLAVE_SIS_DEST = 'CC' 
    AND CLAVE_SIS_FTE = 'PV' 
    AND DOCTO_FTE_ID = :V_DOCTO_PV_ID 
    ORDER BY TIPO_DOCTO DESC 
    INTO :DOCTO_CC_ID
    DO
      DELETE FROM DOCTOS_CC WHERE DOCTO_CC_ID = :DOCTO_CC_ID;
  END

  DELETE FROM DOCTOS_ENTRE_SIS 
  WHERE CLAVE_SIS_FTE = 'PV' 
  AND DOCTO_FTE_ID = :V_DOCTO_PV_ID;
end)";

// The wallet undo inside the unposting: for sales only, as the ERP was
// given it; for sales and returns; or, from the per-payment records on, for
// every document the wallet holds as posted, before the kinds that the ERP
// unposts with nothing else leave.
const char *const kDeshacerVentas = R"(

  IF (TIPO_DOCTO IN ('V')) THEN
  BEGIN
    EXECUTE PROCEDURE KVR_CALCULA_MONEDERO V_DOCTO_PV_ID, 'PV','C';
    EXECUTE PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE(:V_DOCTO_PV_ID,'PV');
  END)";
// Same as the sales-only undo but covering returns too: 'C' tells KVR_CALCULA_MONEDERO to undo the
// posting, and the customer's attribute is refreshed afterwards.
const char *const kDeshacerVentasYDevoluciones = R"(

  IF (TIPO_DOCTO IN ('V', 'D')) THEN
  BEGIN
    EXECUTE PROCEDURE KVR_CALCULA_MONEDERO V_DOCTO_PV_ID, 'PV','C';
    EXECUTE PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE(:V_DOCTO_PV_ID,'PV');
  END)";
// Chosen by whether KVR_MONEDERO_DOCTOS holds a row for the document, not by its type, so a 'v' or
// any other kind the wallet recorded is undone as well. The attribute refresh still runs only for
// sales, returns, or documents with KVR_MONEDERO_COBROS rows. For example, a recorded 'O' with no
// payment rows is undone without a refresh.
const char *const kDeshacerAplicados = R"(

  IF (EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = :V_DOCTO_PV_ID)) THEN
  BEGIN
    EXECUTE PROCEDURE KVR_CALCULA_MONEDERO V_DOCTO_PV_ID, 'PV','C';
    IF (TIPO_DOCTO IN ('V', 'D')
        OR EXISTS(SELECT 1 FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_ID = :V_DOCTO_PV_ID)) THEN
      EXECUTE PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE(:V_DOCTO_PV_ID,'PV');
  END)";

// Posting a receivables payment runs the wallet before it leaves; the other
// kinds that post ('v', 'O', 'F', 'C') after their ERP step. An invoice 'C'
// goes in as 'F': to the wallet 'C' means undoing a posting.
// Their customer's attribute is refreshed only when they carry wallet payments,
// as nothing else of them moves the wallet.
const char *const kAplicarCobroCc = R"(
    EXECUTE PROCEDURE KVR_CALCULA_MONEDERO V_DOCTO_PV_ID, 'PV', TIPO_DOCTO;
    IF (EXISTS(SELECT 1 FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_ID = :V_DOCTO_PV_ID)) THEN
      EXECUTE PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE(:V_DOCTO_PV_ID,'PV');)";
// 'V' and 'D' stay out because the chain already runs the wallet for them, and 'P' never gets here
// because its branch exits. The leading IF makes this a statement of its own after the chain, not
// part of the 'F'/'C' branch.
const char *const kAplicarOtros = R"(

  IF (TIPO_DOCTO IN ('v', 'O', 'F', 'C')) THEN
  BEGIN
    EXECUTE PROCEDURE KVR_CALCULA_MONEDERO V_DOCTO_PV_ID, 'PV', IIF(TIPO_DOCTO = 'C', 'F', TIPO_DOCTO);
    IF (EXISTS(SELECT 1 FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_ID = :V_DOCTO_PV_ID)) THEN
      EXECUTE PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE(:V_DOCTO_PV_ID,'PV');
  END)";

} // namespace

QString AplicaDoctoPv(VersionPosteo version)
{
    const bool todos = version == VersionPosteo::TodosLosTipos;
    // The first argument replaces %1 (the payment branch) and the second %2 (after the chain),
    // matching their places in the template.
    return LineasCrLf(QString::fromUtf8(kAplicaDoctoPv)
                          .arg(todos ? QString::fromUtf8(kAplicarCobroCc) : QString(),
                               todos ? QString::fromUtf8(kAplicarOtros) : QString()));
}

// Exactly one slot receives text. Original and DevolucionesDeshechas put a type-based undo in %1,
// after the preferences. Every other version leaves %1 empty and puts kDeshacerAplicados in %2,
// before the early exit, so 'v' documents are reached.
QString DesaplicaDoctoPv(VersionPosteo version)
{
    const char *deshacer = version == VersionPosteo::Original ? kDeshacerVentas
        : version == VersionPosteo::DevolucionesDeshechas     ? kDeshacerVentasYDevoluciones
                                                              : nullptr;
    return LineasCrLf(QString::fromUtf8(kDesaplicaDoctoPv)
                          .arg(deshacer ? QString::fromUtf8(deshacer) : QString(),
                               deshacer ? QString() : QString::fromUtf8(kDeshacerAplicados)));
}

// Installs posting as entry 0 and unposting as entry 1, both in their Original form. The wallet
// runs on sales and returns when posting, but is undone only for sales when unposting.
QString ScriptCrearProceduresMs(int n)
{
    // Built on the first call and reused, so calls with any n index the same two texts.
    static const QStringList sentencias = {
        AplicaDoctoPv(VersionPosteo::Original),
        DesaplicaDoctoPv(VersionPosteo::Original),
    };
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
