// SPDX-License-Identifier: Apache-2.0
#pragma once
// The wallet's figures per customer (ledger sum, running balance, customer
// attribute, monthly totals) compared, and set again from the ledger.
#include <QString>
#include <QVector>

namespace sx::db {
class Conexion;
}

namespace sx {

// A customer whose figures do not agree. The running balance is empty when the
// customer has no KVR_MONEDERO_SALDOS row, the copy when no LIBRES_CLIENTES
// row; an empty attribute value counts as 0.00, as an unposted customer's does.
struct SaldoDistinto {
    int clienteId = 0;
    QString nombre;
    QString libro;       // ledger sum, "0.00" without rows
    QString corriente;   // KVR_MONEDERO_SALDOS.SALDO
    QString copia;       // LIBRES_CLIENTES.SALDO_MONEDERO
    // The months (yyyy-mm, apart by spaces) whose KVR_MONEDERO_MESES totals
    // differ from the ledger's; a month without a row counts as zero.
    QString meses;
};

// Every customer whose figures differ, by id. Runs on an open connection, in
// its transaction if it has one; throws db::DbError (for instance when the
// wallet is not installed at the current version).
QVector<SaldoDistinto> SaldosDistintos(db::Conexion &c);

// Takes every customer's running balance row in the connection's open
// transaction, as a posting takes its customer's, so no posting runs until it
// ends. Throws db::DbError (a lock conflict when a posting is running).
void TomarSaldos(db::Conexion &c);

// Sets the running balances, their last dates, the customer attributes and
// the monthly totals from the ledger where they differ, in the connection's open transaction (the
// caller commits). Throws db::DbError.
void SaldosDesdeLibro(db::Conexion &c);

} // namespace sx
