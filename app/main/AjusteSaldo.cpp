// SPDX-License-Identifier: Apache-2.0
#include "main/AjusteSaldo.h"

#include "monedero/Ajustes.h"
#include "ui/Mensajes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sx {

namespace {

// Aceptar / Cancelar in Spanish whatever the locale; Enter accepts.
QDialogButtonBox *BotonesDialogo(QDialog *dlg)
{
    // The buttons are owned by dlg. Ok is the default button, so Enter accepts, and both buttons
    // close the dialog through accept and reject. The object names let each button be found by
    // name.
    auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CmdAceptar"));
    botones->button(QDialogButtonBox::Ok)->setDefault(true);
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    botones->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CmdCancelar"));
    QObject::connect(botones, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return botones;
}

// "DlgClaveAdministrador": the password, never shown, asked afresh each time.
class DialogoClave : public QDialog {
public:
    // A new dialog is built on each request, so nothing typed earlier is kept.
    explicit DialogoClave(QWidget *padre) : QDialog(padre)
    {
        setObjectName(QStringLiteral("DlgClaveAdministrador"));
        setWindowTitle(QStringLiteral("Contraseña del administrador"));
        auto *raiz = new QVBoxLayout(this);
        auto *texto = new QLabel(QStringLiteral("Para hacer el ajuste escriba la &contraseña del administrador "
                                                "(SYSDBA):"),
                                 this);
        texto->setWordWrap(true);
        clave_ = new QLineEdit(this);
        clave_->setObjectName(QStringLiteral("TxtClave"));
        clave_->setEchoMode(QLineEdit::Password);
        // The buddy makes Alt+C, from "&contraseña", move focus to the password field.
        texto->setBuddy(clave_);
        raiz->addWidget(texto);
        raiz->addWidget(clave_);
        raiz->addWidget(BotonesDialogo(this));
        setMinimumWidth(360);
    }
    QString Clave() const { return clave_->text(); }

private:
    QLineEdit *clave_;
};

} // namespace

// The amount is typed as text and only checked later, by AjusteSaldo::Preparar.
DialogoAjusteSaldo::DialogoAjusteSaldo(const QString &cliente, QWidget *padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("DlgAjusteSaldo"));
    setWindowTitle(QStringLiteral("Ajustar saldo"));
    auto *raiz = new QVBoxLayout(this);
    auto *quien = new QLabel(QStringLiteral("Cliente: ") + cliente, this);
    quien->setObjectName(QStringLiteral("LblCliente"));
    quien->setWordWrap(true);
    raiz->addWidget(quien);

    auto *campos = new QFormLayout;
    importe_ = new QLineEdit(this);
    importe_->setObjectName(QStringLiteral("TxtImporte"));
    importe_->setPlaceholderText(QStringLiteral("150.50"));
    campos->addRow(QStringLiteral("&Importe:"), importe_);

    // The sign is a choice of its own: the amount is always typed positive.
    auto *clase = new QHBoxLayout;
    abono_ = new QRadioButton(QStringLiteral("A&bono (sube el saldo)"), this);
    abono_->setObjectName(QStringLiteral("OptAbono"));
    cargo_ = new QRadioButton(QStringLiteral("Ca&rgo (baja el saldo)"), this);
    cargo_->setObjectName(QStringLiteral("OptCargo"));
    // Abono is preselected, so a plain amount and Enter make a credit.
    abono_->setChecked(true);
    clase->addWidget(abono_);
    clase->addWidget(cargo_);
    clase->addStretch(1);
    campos->addRow(QStringLiteral("Tipo:"), clase);

    motivo_ = new QLineEdit(this);
    motivo_->setObjectName(QStringLiteral("TxtMotivo"));
    // The field stops at kLargoMotivo characters, the same number its label shows.
    motivo_->setMaxLength(kLargoMotivo);
    campos->addRow(QStringLiteral("&Motivo (hasta %1 caracteres):").arg(kLargoMotivo), motivo_);
    raiz->addLayout(campos);
    raiz->addWidget(BotonesDialogo(this));
    setMinimumWidth(460);
    importe_->setFocus();
}

QString DialogoAjusteSaldo::Importe() const { return importe_->text(); }
bool DialogoAjusteSaldo::EsCargo() const { return cargo_->isChecked(); }
QString DialogoAjusteSaldo::Motivo() const { return motivo_->text(); }

// The same dialog is shown again, keeping what was typed, until Preparar accepts the amount, type
// and reason or the user cancels. Only then is the password asked. The result is true only after
// Aplicar succeeds, and false on any cancel or failure.
bool PedirAjusteSaldo(int clienteId, const QString &cliente, QWidget *padre)
{
    AjusteSaldo ajuste(clienteId);
    DialogoAjusteSaldo dialogo(cliente, padre);
    for (;;) {
        if (EjecutarModal(dialogo) != QDialog::Accepted)
            return false;
        if (ajuste.Preparar(dialogo.Importe(), dialogo.EsCargo(), dialogo.Motivo()))
            break;
        MsgBox(ajuste.Error(), Icono::Advertencia, Botones::Aceptar, kTituloComun);
    }
    DialogoClave clave(padre);
    if (EjecutarModal(clave) != QDialog::Accepted)
        return false;
    // The checks run in order and stop at the first failure: Aplicar never runs after a rejected
    // password, and Error() explains whichever step failed.
    if (!ajuste.VerificarClave(clave.Clave()) || !ajuste.Aplicar()) {
        MsgBox(ajuste.Error(), Icono::Advertencia, Botones::Aceptar, kTituloComun);
        return false;
    }
    return true;
}

} // namespace sx
