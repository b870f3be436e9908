#include "editors/TiposClientes.h"

#include "db/Driver.h"
#include "db/Sentencias.h"
#include "main/Listas.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace sx {

TiposClientes::TiposClientes(QWidget *duenio)
    : EditorBase({kForma, QStringLiteral("LblAccionTipoCliente"), QStringLiteral("Nuevo tipo cliente"),
                  QStringLiteral("Tipo cliente"), QStringLiteral("TxtNombreTipoCliente")},
                 duenio)
{
    setWindowTitle(QStringLiteral("Tipo de cliente"));
    QFormLayout *campos = F_CrearVentanaGeneral();
    QWidget *datos = campos->parentWidget();

    txtNombre_ = new QLineEdit(datos);
    txtNombre_->setObjectName(QStringLiteral("TxtNombreTipoCliente"));
    txtNombre_->setMaxLength(50); // TIPOS_CLIENTES.NOMBRE

    chkMonedero_ = new QCheckBox(datos);
    chkMonedero_->setObjectName(QStringLiteral("ChkUsarParaMonedero"));

    F_AgregarCampo(campos, QStringLiteral("&Nombre:"), txtNombre_);
    F_AgregarCampo(campos, QStringLiteral("Usar para monedero:"), chkMonedero_);

    setTabOrder(txtNombre_, chkMonedero_);
    resize(420, 220);
}

void TiposClientes::F_InitFormTiposClientes(short PlEstado, qint64 PlTipoClienteId,
                                            const QString &PlNombreTipoCliente, Grid *PlObjeto)
{
    EditorBase::F_Init(PlEstado, PlObjeto);
    setRegistroId(static_cast<int>(PlTipoClienteId));
    nombreCargado_ = PlNombreTipoCliente;
}

void TiposClientes::F_AbrirTipoCliente(db::Recordset &RsTemp, QWidget *PlForm)
{
    Q_UNUSED(PlForm);
    F_LlenarRegistro(RsTemp);
}

QString TiposClientes::F_ConsultaRegistro(int id) const
{
    return QStringLiteral("SELECT ") + QStringLiteral("A.TIPO_CLIENTE_ID, NOMBRE, B.TIPO_CLIENTE_ID AS TIPO_ID ")
        + QStringLiteral("FROM ")
        + QStringLiteral("TIPOS_CLIENTES A LEFT OUTER JOIN KVR_TIPOS_CLIENTES B ON "
                         "(A.TIPO_CLIENTE_ID=B.TIPO_CLIENTE_ID)")
        + QStringLiteral("WHERE ") + QStringLiteral("A.TIPO_CLIENTE_ID=") + QString::number(id);
}

void TiposClientes::F_CopiarCampos(db::Recordset &rs)
{
    setRegistroId(static_cast<int>(rs.campo(QStringLiteral("TIPO_CLIENTE_ID")).aEntero()));
    nombreCargado_ = rs.campo(QStringLiteral("NOMBRE")).aTexto();
    txtNombre_->setText(nombreCargado_);
    chkMonedero_->setChecked(!rs.campo(QStringLiteral("TIPO_ID")).esNulo());
}

bool TiposClientes::F_ValidarDatos()
{
    if (!txtNombre_->text().trimmed().isEmpty())
        return true;
    MsgBox(QStringLiteral("El nombre del tipo de cliente no ha sido indicado. Por favor indíquelo antes de "
                          "continuar."),
           Icono::Advertencia, Botones::Aceptar, kTituloComun);
    txtNombre_->setFocus();
    return false;
}

bool TiposClientes::F_GuardarRegistro()
{
    if (!F_ValidarDatos())
        return false;

    const QString nombre = txtNombre_->text();
    const QString nombreSql = F_DuplicarApostrofos(nombre);
    const QString bandera = chkMonedero_->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    const QString usuario = F_DuplicarApostrofos(db::Estado().UsuarioSesion);

    QString sentencia;
    if (Estado() == ESTADO_NUEVO) {
        if (!F_TomarIdNuevo())
            return false;
        // A new type is never the ERP's default type.
        sentencia = QStringLiteral("INSERT INTO TIPOS_CLIENTES (TIPO_CLIENTE_ID, NOMBRE, ES_PREDET, USUARIO_CREADOR) "
                                   "VALUES (")
            + QString::number(RegistroId()) + QStringLiteral(",'") + nombreSql + QStringLiteral("', '")
            + QStringLiteral("N") + QStringLiteral("','") + usuario + QStringLiteral("')");
    } else {
        // ES_PREDET is the ERP's own flag and keeps its value.
        sentencia = QStringLiteral("UPDATE TIPOS_CLIENTES SET NOMBRE='") + nombreSql
            + QStringLiteral("', USUARIO_ULT_MODIF='") + usuario + QStringLiteral("' WHERE TIPO_CLIENTE_ID=")
            + QString::number(RegistroId());
    }

    db::Conexion c;
    if (!F_ConectarEmpresa(c, true))
        return false;
    // The type and its wallet row are saved together or not at all: a failure
    // of any statement leaves the transaction uncommitted, and it goes with
    // the connection.
    const QString id = QString::number(RegistroId());
    if (!db::F_EjecutarSQL(c, sentencia, nullptr, false))
        return false;
    if (!db::F_EjecutarSQL(c, QStringLiteral("DELETE FROM KVR_TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=") + id, nullptr,
                           false))
        return false;
    if (bandera == QLatin1String("S")
        && !db::F_EjecutarSQL(c,
                              QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (")
                                  + id + QStringLiteral(",'S')"),
                              nullptr, false))
        return false;
    if (!db::F_DesconectarBD(c, true))
        return false;

    nombreCargado_ = nombre;
    F_ActualizaTipoClienteLista(PlObjeto(), RegistroId(), nombre, bandera, Estado());
    return true;
}

bool TiposClientes::F_EliminarRegistro() { return F_EliminarTipoCliente(PlObjeto(), RegistroId()); }

void F_AbrirDatosTipoCliente(int id, Grid *PlObjeto, QWidget *duenio)
{
    EditorBase::AbrirExistente<TiposClientes>(id, PlObjeto, duenio);
}

} // namespace sx
