// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Ajustar saldo...": the adjustment dialog (amount, credit or debit, reason),
// then the administrator's password, then the adjustment itself. The checks
// and the writing are AjusteSaldo's (monedero/Ajustes.h); this only asks.
// Both dialogs run through the message seam, so tests drive them with keys.
#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace sx {

// The dialog "DlgAjusteSaldo" with its fields TxtImporte, OptAbono, OptCargo,
// TxtMotivo and the buttons Aceptar/Cancelar.
class DialogoAjusteSaldo : public QDialog {
    Q_OBJECT
public:
    DialogoAjusteSaldo(const QString &cliente, QWidget *padre = nullptr);
    QString Importe() const;
    bool EsCargo() const;
    QString Motivo() const;

private:
    QLineEdit *importe_;
    QRadioButton *abono_;
    QRadioButton *cargo_;
    QLineEdit *motivo_;
};

// The whole adjustment of one customer (cliente: the name shown). A bad amount
// or reason is said and the dialog comes back; a cancel, a wrong password or
// a refusal writes nothing (the last two are said). True when written.
bool PedirAjusteSaldo(int clienteId, const QString &cliente, QWidget *padre);

} // namespace sx
