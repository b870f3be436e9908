// SPDX-License-Identifier: Apache-2.0
#pragma once
// The install scripts as data. Each script function returns statement n
// (from 0), the end marker right after the last statement and empty text past
// it; Instalador picks the function by the script's name.
#include <QString>
#include <QStringList>

namespace sx::schema {

inline const QString kFinScript = QStringLiteral("END_SCRIPT");

// Statement n of a fixed list, then the marker, then empty text.
QString SentenciaDeLista(const QStringList &sentencias, int n);

// A procedure text written one line per source line, sent with CR LF line ends.
QString LineasCrLf(const char *texto);
QString LineasCrLf(const QString &texto);

QString ScriptCrearTablas(int n);          // CREAR_TABLAS_SX
QString ScriptCrearIndices(int n);         // CREAR_INDICES_SX
QString ScriptCrearTriggers(int n);        // CREAR_TRIGGERS_SX
QString ScriptCrearParticulares(int n);    // CREAR_PARTICULARES_MS_SX
QString ScriptCrearProcedures(int n);      // CREAR_PROCEDURES_SX
QString ScriptCrearProceduresMs(int n);    // CREAR_PROCEDURES_SX_MS
QString ScriptCrearTriggersMs(int n);      // CREAR_TRIGGERS_MS_SX
QString ScriptCrearPermisos(int n);        // CREAR_PERMISOS_SX
QString ScriptPrepararSaldos(int n);       // PREPARAR_SALDOS_SX, committed before CREAR_SALDOS_SX
QString ScriptCrearSaldos(int n);          // CREAR_SALDOS_SX
QString ScriptPrepararMeses(int n);        // PREPARAR_MESES_SX, committed before CREAR_MESES_SX
QString ScriptCrearMeses(int n);           // CREAR_MESES_SX
QString ScriptPrepararCobros(int n);       // PREPARAR_COBROS_SX, committed before CREAR_COBROS_SX
QString ScriptCrearCobros(int n);          // CREAR_COBROS_SX
QString ScriptPrepararAjustes(int n);      // PREPARAR_AJUSTES_SX, committed before CREAR_AJUSTES_SX
QString ScriptCrearAjustes(int n);         // CREAR_AJUSTES_SX
QString ScriptCrearCambiosArticulos(int n); // CREAR_CAMBIOS_ARTICULOS_SX
QString ScriptPrepararMesesEmpresa(int n); // PREPARAR_MESES_EMPRESA_SX, committed before CREAR_MESES_EMPRESA_SX
QString ScriptCrearMesesEmpresa(int n);   // CREAR_MESES_EMPRESA_SX

// The ERP's posting procedures as each install step leaves them: the wallet
// on sales and returns as first given; unposting a return giving its debit
// back; the wallet on every kind that posts, undone for every document the
// wallet holds as posted.
enum class VersionPosteo { Original, DevolucionesDeshechas, TodosLosTipos };
QString AplicaDoctoPv(VersionPosteo version);
QString DesaplicaDoctoPv(VersionPosteo version);

// Sets the running balances and the customer attribute from the ledger where
// they differ: the fill of the install and the repair of the verification.
QStringList SentenciasSaldosDesdeLibro();

// Each ledger row as it counts in its customer's month (columns CLIENTE_ID,
// MES = first day, ABONOS, PAGOS); filtro, when given, is a condition on the
// ledger's columns.
QString MovimientosPorMes(const QString &filtro = {});

// What a ledger row counts in its month (prefijo "OLD." or "NEW." inside a
// trigger): a row of a document line, or an adjustment (no document), its
// credit less its debit as credits; a row of a document without a line (a
// wallet payment) its debit less its credit as payments.
QString AbonosDelMes(const QString &prefijo = {});
QString PagosDelMes(const QString &prefijo = {});
// KVR_SUMA_MES and the monthly totals' trigger on the ledger.
QString ProcedimientoSumaMes();
QString TriggerMeses();

// Sets the monthly totals from the ledger where they differ and drops months
// without ledger rows: the fill of the install and the repair of the verification.
QStringList SentenciasMesesDesdeLibro();

// Sets the company's monthly totals (KVR_MONEDERO_MESES_EMPRESA) from the
// ledger, one row per month: the fill of the install and the repair of the
// verification.
QStringList SentenciasMesesEmpresaDesdeLibro();

// The customer attribute row for a given position (statement 1 of
// CREAR_PARTICULARES_MS_SX without the database look-up).
QString SentenciaAtributoSaldo(qint64 posicion);

} // namespace sx::schema
