// SPDX-License-Identifier: Apache-2.0
#include "editors/TiposClientes.h"

#include "db/Driver.h"
#include "db/Sentencias.h"
#include "editors/RegistroTipoCliente.h"
#include "main/Listas.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace sx {

// Builds the window from EditorBase's general form: a name field and a wallet checkbox. The first
// argument is kForma, the key under which EditorBase keeps this kind's single window.
TiposClientes::TiposClientes(QWidget *duenio)
    : EditorBase({kForma, QStringLiteral("LblAccionTipoCliente"), QStringLiteral("Nuevo tipo cliente"),
                  QStringLiteral("Tipo cliente"), QStringLiteral("TxtNombreTipoCliente")},
                 duenio)
{
    setWindowTitle(QStringLiteral("Tipo de cliente"));
    QFormLayout *campos = CrearVentanaGeneral();
    QWidget *datos = campos->parentWidget();

    txtNombre_ = new QLineEdit(datos);
    txtNombre_->setObjectName(QStringLiteral("TxtNombreTipoCliente"));
    // The cap is the 50 characters that Validar also checks for the name.
    txtNombre_->setMaxLength(50); // TIPOS_CLIENTES.NOMBRE

    chkMonedero_ = new QCheckBox(datos);
    chkMonedero_->setObjectName(QStringLiteral("ChkUsarParaMonedero"));

    AgregarCampo(campos, QStringLiteral("&Nombre:"), txtNombre_);
    AgregarCampo(campos, QStringLiteral("Usar para monedero:"), chkMonedero_);

    setTabOrder(txtNombre_, chkMonedero_);
    resize(420, 220);
}

// A qint64 id is narrowed to int, since the editor and RegistroTipoCliente hold int ids.
void TiposClientes::F_InitFormTiposClientes(short PlEstado, qint64 PlTipoClienteId,
                                            const QString &PlNombreTipoCliente, Grid *PlObjeto)
{
    EditorBase::Init(PlEstado, PlObjeto);
    setRegistroId(static_cast<int>(PlTipoClienteId));
    nombreCargado_ = PlNombreTipoCliente;
}

void TiposClientes::F_AbrirTipoCliente(db::Recordset &RsTemp, QWidget *PlForm)
{
    Q_UNUSED(PlForm);
    LlenarRegistro(RsTemp);
}

// The LEFT OUTER JOIN leaves TIPO_ID null when the type has no KVR_TIPOS_CLIENTES row, which
// CopiarCampos reads as not using the wallet.
QString TiposClientes::ConsultaRegistro(int id) const
{
    return QStringLiteral("SELECT ") + QStringLiteral("A.TIPO_CLIENTE_ID, NOMBRE, B.TIPO_CLIENTE_ID AS TIPO_ID ")
        + QStringLiteral("FROM ")
        + QStringLiteral("TIPOS_CLIENTES A LEFT OUTER JOIN KVR_TIPOS_CLIENTES B ON "
                         "(A.TIPO_CLIENTE_ID=B.TIPO_CLIENTE_ID)")
        + QStringLiteral("WHERE ") + QStringLiteral("A.TIPO_CLIENTE_ID=") + QString::number(id);
}

void TiposClientes::CopiarCampos(db::Recordset &rs)
{
    setRegistroId(static_cast<int>(rs.campo(QStringLiteral("TIPO_CLIENTE_ID")).aEntero()));
    nombreCargado_ = rs.campo(QStringLiteral("NOMBRE")).aTexto();
    txtNombre_->setText(nombreCargado_);
    // Checked exactly when the joined wallet row exists, whatever its columns hold.
    chkMonedero_->setChecked(!rs.campo(QStringLiteral("TIPO_ID")).esNulo());
}

RegistroTipoCliente TiposClientes::LeerRegistro() const
{
    RegistroTipoCliente r;
    r.estado = EstadoEdicion();
    r.usuario = db::Estado().UsuarioSesion;
    r.datos.id = RegistroId();
    r.datos.nombre = txtNombre_->text(); // as typed
    r.datos.usarMonedero = chkMonedero_->isChecked();
    return r;
}

// Both checks in Validar concern the name, so focus always returns to the name field.
bool TiposClientes::F_ValidarDatos()
{
    const QString mensaje = LeerRegistro().Validar();
    if (mensaje.isEmpty())
        return true;
    MsgBox(mensaje, Icono::Advertencia, Botones::Aceptar, kTituloComun);
    txtNombre_->setFocus();
    return false;
}

bool TiposClientes::GuardarRegistro()
{
    if (!F_ValidarDatos())
        return false;
    RegistroTipoCliente r = LeerRegistro();
    const bool guardado = r.Guardar();
    // The id is kept even when the save fails, because a new type may already have taken its ERP
    // id before a later statement failed.
    if (r.datos.id > 0)
        setRegistroId(r.datos.id);
    // On failure the loaded name and the list stay as they were.
    if (!guardado)
        return false;
    nombreCargado_ = r.datos.nombre;
    // Refreshes the row in the list grid with the wallet flag as "S" or "N" and the current edit
    // state.
    F_ActualizaTipoClienteLista(PlObjeto(), RegistroId(), r.datos.nombre,
                                r.datos.usarMonedero ? QStringLiteral("S") : QStringLiteral("N"), EstadoEdicion());
    return true;
}

bool TiposClientes::EliminarRegistro() { return F_EliminarTipoCliente(PlObjeto(), RegistroId()); }

void F_AbrirDatosTipoCliente(int id, Grid *PlObjeto, QWidget *duenio)
{
    EditorBase::AbrirExistente<TiposClientes>(id, PlObjeto, duenio);
}

} // namespace sx
