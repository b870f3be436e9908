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

// EX_SALDEXA's own message out of Firebird's error text (the line after the
// exception's name); the whole text when it holds none.
QString TextoRechazo(const QString &descripcion);

// True when clave is the administrator's (SYSDBA's) password. A fresh
// attachment to the company database is opened with it: a server checks the
// password there. The embedded engine (a data folder without a "host:" prefix)
// lets any password in, so there it must also equal the one the login
// accepted (EstadoConexion::ClaveBD). Throws nothing: a failed attachment is a
// wrong password.
bool ClaveAdministradorValida(const QString &clave);

// True when a data folder names a server ("host:path", "host/port:path"), not
// a local path for the embedded engine ("C:\\...", "/...").
bool EsCarpetaServidor(const QString &carpeta);

// The back office's adjustment, step by step, without widgets: the amount as
// typed (always positive) and credit or debit, the reason, the password, then
// one adjustment on a fresh connection in its own transaction.
class AjusteSaldo {
public:
    explicit AjusteSaldo(int clienteId) : clienteId_(clienteId) {}

    // Reads the amount and the reason; a debit when cargo. False with Error().
    bool Preparar(const QString &importe, bool cargo, const QString &motivo);
    // False with Error() when clave is not the administrator's password.
    bool VerificarClave(const QString &clave);
    // Writes the prepared adjustment (origin kOrigenVentanas). False with
    // Error(): EX_SALDEXA's message when a debit is larger than the balance.
    bool Aplicar();

    int ClienteId() const { return clienteId_; }
    qint64 Centavos() const { return centavos_; }
    const QString &Motivo() const { return motivo_; }
    const AjusteHecho &Hecho() const { return hecho_; }
    const QString &Error() const { return error_; }

private:
    int clienteId_;
    qint64 centavos_ = 0;
    QString motivo_;
    bool claveBuena_ = false;
    AjusteHecho hecho_;
    QString error_;
};

inline const QString kClaveIncorrecta =
    QStringLiteral("La contraseña del administrador no es correcta. No se hizo el ajuste.");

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
