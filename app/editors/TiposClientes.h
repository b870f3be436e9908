// SPDX-License-Identifier: Apache-2.0
#pragma once
// The customer type editor: the ERP's TIPOS_CLIENTES rows, and which of them
// take part in the wallet (a row in KVR_TIPOS_CLIENTES).
#include "editors/EditorBase.h"
#include "editors/RegistroTipoCliente.h"

class QCheckBox;

namespace sx {

class TiposClientes : public EditorBase {
    Q_OBJECT
public:
    static inline const QString kForma = QStringLiteral("TiposClientes");

    explicit TiposClientes(QWidget *duenio = nullptr);

    // Init: state and list grid (state 1 runs F_NuevoTipoCliente), then the
    // record id and the loaded name.
    void F_InitFormTiposClientes(short PlEstado, qint64 PlTipoClienteId, const QString &PlNombreTipoCliente,
                                 Grid *PlObjeto);
    void Init(short estado, Grid *lista) override { F_InitFormTiposClientes(estado, 0, QString(), lista); }
    void F_NuevoTipoCliente() { NuevoRegistro(); }
    // Fill from a row of the opening query; PlForm is not used.
    void F_AbrirTipoCliente(db::Recordset &RsTemp, QWidget *PlForm);
    bool F_ValidarDatos() override;

    QString NombreCargado() const { return nombreCargado_; }
    // The record as the controls hold it, with the state and the session user.
    RegistroTipoCliente LeerRegistro() const;

protected:
    void CopiarCampos(db::Recordset &rs) override;
    bool GuardarRegistro() override;
    bool EliminarRegistro() override;
    QString ConsultaRegistro(int id) const override;

private:
    QLineEdit *txtNombre_;
    QCheckBox *chkMonedero_;
    QString nombreCargado_;
};

// Opens customer type id in its editor (table name "TIPOS_CLIENTES").
void F_AbrirDatosTipoCliente(int id, Grid *PlObjeto, QWidget *duenio);

} // namespace sx
