// SPDX-License-Identifier: Apache-2.0
#pragma once
// The wallet's figures per customer (ledger sum, running balance, customer
// attribute, monthly totals) compared, and set again from the ledger.
#include <QString>
#include <QStringList>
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

// A point-of-sale document whose wallet payments and debits do not agree:
// a payment row on record debited differently from its amount (while the
// wallet holds the document as posted) or at all (while it does not), a record
// whose payment row was changed or deleted behind it, the record's debits and
// the ledger's apart, or ledger movements that do not net to zero on a
// document the wallet does not hold as posted.
struct DoctoDistinto {
    int doctoId = 0;
    QString tipo;      // DOCTOS_PV.TIPO_DOCTO, empty when the document is gone
    int clienteId = 0;
    bool aplicado = false;  // held as posted (KVR_MONEDERO_DOCTOS)
    QString cobros;    // its wallet payments on record
    QString debitado;  // what the record says is debited for them
    QString libro;     // what the ledger holds for them
};

// Every such document, by id. Same transaction rules as SaldosDistintos.
QVector<DoctoDistinto> DoctosDistintos(db::Conexion &c);

// Mends one document: posted when the ledger shows it posted, the payment
// records taken from the ledger, then each record's debit brought to its
// payment row (its amount while posted, nothing otherwise) with one ledger row
// per difference. In the connection's open transaction; throws db::DbError.
void DoctoDesdeLibro(db::Conexion &c, int doctoId);

// The months (yyyy-mm, oldest first) whose company totals
// (KVR_MONEDERO_MESES_EMPRESA) differ from the ledger's sums, a month without
// rows counting as zero. Same transaction rules as SaldosDistintos.
QStringList MesesEmpresaDistintos(db::Conexion &c);

// What a verification found: its lines (documents, customers, company
// months) as saldexa-admin prints them.
struct Diferencias {
    QVector<DoctoDistinto> doctos;
    QVector<SaldoDistinto> clientes;
    QStringList meses;

    // All three, on c. Same transaction rules as SaldosDistintos.
    static Diferencias Leer(db::Conexion &c);
    bool vacia() const;
    // One line per difference, each ending in a line feed; empty when none.
    QString texto() const;
    // What was found, counted: "3 clientes", "3 clientes y 2 documentos",
    // "3 clientes, 2 documentos y 1 meses de la empresa".
    QString cuenta() const;
};

// Takes every customer's running balance row in the connection's open
// transaction, as a posting takes its customer's, so no posting runs until it
// ends. Throws db::DbError (a lock conflict when a posting is running).
void TomarSaldos(db::Conexion &c);

// The tables a repair holds still for its whole transaction (reserved for
// protected write, as the install steps that fill from the ledger do).
QStringList TablasDeLaReparacion();

// Sets the running balances, their last dates, the customer attributes and
// the monthly totals (the customers' and the company's) from the ledger where
// they differ, in the connection's open transaction (the caller commits).
// Throws db::DbError.
void SaldosDesdeLibro(db::Conexion &c);

} // namespace sx
