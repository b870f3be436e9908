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

// DESAPLICA_DOCTO_PV; with deshaceDevoluciones a return's wallet debit is
// given back on unposting as a sale's movements are.
QString DesaplicaDoctoPv(bool deshaceDevoluciones);

// Sets the running balances and the customer attribute from the ledger where
// they differ: the fill of the install and the repair of the verification.
QStringList SentenciasSaldosDesdeLibro();

// Each ledger row as it counts in its customer's month (columns CLIENTE_ID,
// MES = first day, ABONOS, PAGOS); filtro, when given, is a condition on the
// ledger's columns.
QString MovimientosPorMes(const QString &filtro = {});

// Sets the monthly totals from the ledger where they differ and drops months
// without ledger rows: the fill of the install and the repair of the verification.
QStringList SentenciasMesesDesdeLibro();

// The customer attribute row for a given position (statement 1 of
// CREAR_PARTICULARES_MS_SX without the database look-up).
QString SentenciaAtributoSaldo(qint64 posicion);

} // namespace sx::schema
