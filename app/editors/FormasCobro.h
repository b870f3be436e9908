// SPDX-License-Identifier: Apache-2.0
#pragma once
// The payment method editor: the ERP's FORMAS_COBRO rows, and the one method
// marked for the wallet (the only row of KVR_FORMA_COBRO_MONEDERO).
#include "editors/EditorBase.h"
#include "editors/RegistroFormaCobro.h"

class QCheckBox;
class QComboBox;

namespace sx {

class FormasCobro : public EditorBase {
    Q_OBJECT
public:
    static inline const QString kForma = QStringLiteral("FormasCobro");

    explicit FormasCobro(QWidget *duenio = nullptr);

    // Init: state and list grid (state 1 runs F_NuevaFormaCobro), then the
    // currencies are read afresh in every state.
    void F_InitFormFormaCobro(short PlEstado, Grid *PlObjeto);
    void Init(short estado, Grid *lista) override { F_InitFormFormaCobro(estado, lista); }
    void F_NuevaFormaCobro() { NuevoRegistro(); }
    // Fill from a row of the opening query; PlForm is not used.
    void F_AbrirFormaCobro(db::Recordset &RsTemp, QWidget *PlForm);
    bool F_ValidarDatos() override;

    QString NombreCargado() const { return nombreCargado_; }
    // The record as the controls hold it, with the state and the session user.
    RegistroFormaCobro LeerRegistro() const;

protected:
    void CopiarCampos(db::Recordset &rs) override;
    bool GuardarRegistro() override;
    bool EliminarRegistro() override;
    QString ConsultaRegistro(int id) const override;

private:
    QLineEdit *txtNombre_;
    QComboBox *cboTipo_;
    QComboBox *cboMonedas_;
    QCheckBox *chkMonedero_;
    QString nombreCargado_;
};

// Opens payment method id in its editor (table name "FORMAS_COBROS").
void F_AbrirDatosFormaCobro(int id, Grid *PlObjeto, QWidget *duenio);

// Fills a currency combo: symbols as items, MONEDA_ID as item data, the ERP's
// default currency (ES_PREDET 'S') selected. The currencies are read once and
// kept; recargar reads them again and rebuilds the list. False when they had
// to be read and the read failed (its message has been shown).
bool F_LlenarComboMonedas(QComboBox *combo, bool recargar);

} // namespace sx
