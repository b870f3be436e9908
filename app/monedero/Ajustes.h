// SPDX-License-Identifier: Apache-2.0
#pragma once
// Balance adjustments by hand and opening balances brought in from a file,
// without widgets: the amount and reason checks, the adjustment itself (one
// call of KVR_AJUSTA_SALDO in the caller's transaction) and the reading of an
// opening-balances file against the company's customers.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace sx::db {
class Conexion;
}

namespace sx {

// The longest reason an adjustment keeps (KVR_MONEDERO_AJUSTES.MOTIVO).
inline constexpr int kLargoMotivo = 1000;
// Where an adjustment was made, as KVR_MONEDERO_AJUSTES.ORIGEN records it.
inline const QString kOrigenVentanas = QStringLiteral("saldexa");
inline const QString kOrigenAdmin = QStringLiteral("saldexa-admin");

// An amount as typed: an optional '-', digits, and at most two decimals after
// a point ("12", "-7.5", "0.05"). No thousands separators, no comma, no
// exponent, not zero. True with the amount in cents; false with the reason.
bool LeerImporteAjuste(const QString &texto, qint64 &centavos, QString &error);

// The reason trimmed; empty text and more than kLargoMotivo characters are
// refused (error says why).
bool LeerMotivo(const QString &texto, QString &motivo, QString &error);

struct ClienteMonedero {
    int id = 0;
    QString nombre;
    bool enMonedero = false;  // its type is marked for the wallet
};

// The customer by id on an open connection; false when there is none.
// Throws db::DbError.
bool BuscarCliente(db::Conexion &c, int clienteId, ClienteMonedero &cliente);

struct AjusteHecho {
    int ajusteId = 0;
    qint64 saldo = 0;  // the customer's balance afterwards, in cents
};

// One adjustment (credit when centavos > 0, debit when < 0) in c's open
// transaction. Throws db::DbError: EX_SALDEXA's message when a debit is larger
// than the balance.
AjusteHecho AjustarSaldo(db::Conexion &c, int clienteId, qint64 centavos, const QString &motivo,
                         const QString &origen);

// ---- Opening balances from a file --------------------------------------------

struct SaldoInicial {
    int linea = 0;  // in the file, from 1
    ClienteMonedero cliente;
    qint64 centavos = 0;
};

struct LecturaSaldos {
    QVector<SaldoInicial> saldos;
    QStringList errores;  // "Renglón N: ..." in file order; empty when every line can be used
};

// Reads an opening-balances file: UTF-8 (a byte-order mark is skipped), lines
// ended by LF or CR LF, each "customer,amount" in CSV (a field may be quoted);
// the customer is its CLIENTE_ID or its exact name, the amount as
// LeerImporteAjuste and above zero. A first line "cliente,importe" is a
// header; blank lines are skipped. Every line that cannot be used is
// reported: unknown or ambiguous customer, bad amount, a customer twice, a
// customer whose type is not in the wallet. A file that is not text, or has
// no lines, gives one error without a line number. Throws db::DbError.
LecturaSaldos LeerSaldosIniciales(db::Conexion &c, const QByteArray &datos);

} // namespace sx
