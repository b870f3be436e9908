// SPDX-License-Identifier: Apache-2.0
#include "config/Conexiones.h"

#include "config/Catalogo.h"
#include "config/ControlPerfilon.h"
#include "config/Rutas.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sx {
namespace {

// These are the stored protocols the editor will show. The drop-down starts with TCP/IP only, and
// the other two are added when an opened connection holds one of them.
const QStringList kProtocolosConocidos = {QStringLiteral("NetBeui"), kProtocoloTcpIp, QStringLiteral("SPX")};

// setBuddy ties the label's & mnemonic to the control, so for example Alt+T moves focus to the
// type list.
QLabel *etiqueta(const char *nombre, const QString &texto, QWidget *control, QWidget *padre)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    l->setBuddy(control);
    return l;
}

// Exact, case-sensitive text match; an empty text matches only an empty item.
int indiceExacto(const QComboBox *combo, const QString &texto)
{
    // MatchFixedString together with MatchCaseSensitive compares the whole text exactly, so
    // "local" does not find "Local".
    return combo->findText(texto, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

} // namespace

// perfil_ is owned by the dialog and listaLogin_ may be null. Nothing is read from the catalogue
// here; that happens on the first show, once F_InitFormConexiones has set the mode.
Conexiones::Conexiones(QComboBox *listaLogin, QWidget *padre)
    : QDialog(padre), perfil_(std::make_unique<ControlPerfilon>(this)), listaLogin_(listaLogin)
{
    setObjectName(QStringLiteral("Conexiones"));
    setWindowTitle(QStringLiteral("Conexión"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("network-server-database")));

    cboTipoConexion_ = new QComboBox(this);
    cboTipoConexion_->setObjectName(QStringLiteral("CboTipoConexion"));
    cboTipoConexion_->addItems({kTipoLocal, kTipoRemota});
    // The type starts unselected. In any mode other than open or new it stays blank, and Aceptar
    // then stores an empty type.
    cboTipoConexion_->setCurrentIndex(-1);
    txtNombre_ = new QLineEdit(this);
    txtNombre_->setObjectName(QStringLiteral("TxtNombre"));
    cboServidor_ = new QComboBox(this);
    cboServidor_->setObjectName(QStringLiteral("CboServidor"));
    cboServidor_->setEditable(true);
    // With NoInsert a typed server is not added to the list, but currentText still returns it, and
    // that is the value Aceptar stores.
    cboServidor_->setInsertPolicy(QComboBox::NoInsert);
    cboProtocolo_ = new QComboBox(this);
    cboProtocolo_->setObjectName(QStringLiteral("CboProtocolo"));
    cboProtocolo_->addItem(kProtocoloTcpIp);
    // The protocol starts blank until abrir or elegirTipo selects index 0.
    cboProtocolo_->setCurrentIndex(-1);
    txtCarpetaDatos_ = new QLineEdit(this);
    txtCarpetaDatos_->setObjectName(QStringLiteral("TxtCarpetaDatos"));
    txtCarpetaDatos_->setMinimumWidth(300);

    cmdAceptar_ = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-ok")), QStringLiteral("&Aceptar"), this);
    cmdAceptar_->setObjectName(QStringLiteral("CmdAceptar"));
    cmdCancelar_ = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Ca&ncelar"), this);
    cmdCancelar_->setObjectName(QStringLiteral("CmdCancelar"));
    cmdEliminar_ = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-delete")), QStringLiteral("&Eliminar..."), this);
    cmdEliminar_->setObjectName(QStringLiteral("CmdEliminar"));
    // Enter in the fields moves on; a button only answers when it has the focus.
    for (QPushButton *b : {cmdAceptar_, cmdCancelar_, cmdEliminar_})
        b->setDefault(false);

    picFrm_ = new QLabel(this);
    picFrm_->setObjectName(QStringLiteral("picFrm"));
    picFrm_->setPixmap(QIcon::fromTheme(QStringLiteral("network-server-database"),
                                        QIcon::fromTheme(QStringLiteral("network-server")))
                           .pixmap(48, 48));
    picFrm_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *campos = new QFormLayout;
    campos->addRow(etiqueta("LblTipo", QStringLiteral("&Tipo de conexión:"), cboTipoConexion_, this),
                   cboTipoConexion_);
    campos->addRow(etiqueta("LblNombre", QStringLiteral("&Nombre:"), txtNombre_, this), txtNombre_);
    campos->addRow(etiqueta("LblServidor", QStringLiteral("&Servidor:"), cboServidor_, this), cboServidor_);
    campos->addRow(etiqueta("LblProtocolo", QStringLiteral("&Protocolo:"), cboProtocolo_, this), cboProtocolo_);
    campos->addRow(etiqueta("Label2", QStringLiteral("&Carpeta de datos:"), txtCarpetaDatos_, this),
                   txtCarpetaDatos_);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(picFrm_);
    arriba->addSpacing(8);
    arriba->addLayout(campos, 1);

    auto *botones = new QHBoxLayout;
    botones->addWidget(cmdEliminar_);
    botones->addStretch(1);
    botones->addWidget(cmdAceptar_);
    botones->addWidget(cmdCancelar_);

    auto *capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addSpacing(6);
    capa->addLayout(botones);

    setTabOrder(cboTipoConexion_, txtNombre_);
    setTabOrder(txtNombre_, cboServidor_);
    setTabOrder(cboServidor_, cboProtocolo_);
    setTabOrder(cboProtocolo_, txtCarpetaDatos_);
    setTabOrder(txtCarpetaDatos_, cmdAceptar_);
    setTabOrder(cmdAceptar_, cmdCancelar_);
    setTabOrder(cmdCancelar_, cmdEliminar_);

    FiltroEntrada::Instalar(cboTipoConexion_, FiltroEntrada::EnterComoTab);
    FiltroEntrada::Instalar(cboProtocolo_, FiltroEntrada::EnterComoTab);
    for (QWidget *w : std::initializer_list<QWidget *>{txtNombre_, cboServidor_, txtCarpetaDatos_})
        FiltroEntrada::Instalar(w, FiltroEntrada::EnterComoTab | FiltroEntrada::SeleccionarAlEntrar);

    // Every change of the type index re-applies the enabled state of server and protocol.
    connect(cboTipoConexion_, &QComboBox::currentIndexChanged, this, &Conexiones::elegirTipo);
    connect(cmdAceptar_, &QPushButton::clicked, this, &Conexiones::Aceptar);
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdEliminar_, &QPushButton::clicked, this, &Conexiones::Eliminar);
}

Conexiones::~Conexiones() = default;

// Must be called before the dialog is first shown, because abrir reads nombre_ and modo_ only
// then.
void Conexiones::F_InitFormConexiones(const QString &nombre, const QString &modo)
{
    nombre_ = nombre;
    modo_ = modo;
}

// abrir runs once, on the first show only, so hiding and showing again keeps what the user has
// typed.
void Conexiones::showEvent(QShowEvent *e)
{
    if (!abierto_) {
        abierto_ = true;
        abrir();
    }
    QDialog::showEvent(e);
}

void Conexiones::abrir()
{
    if (modo_ == kModoAbrir) {
        // The name is locked when opening, because it names the section that EscribirConexion will
        // write.
        txtNombre_->setEnabled(false);
        // The folder is ensured before reading; a missing section or key simply reads back as
        // empty text.
        CrearCarpetaConexiones();
        const DatosConexion d = LeerConexion(*perfil_, nombre_);
        if (d.tipo == kTipoRemota || d.tipo == kTipoLocal) {
            cboTipoConexion_->setCurrentText(d.tipo);
            // setCurrentText to the index that is already current emits no signal, so the enabled
            // state is applied directly here.
            elegirTipo(); // a choice of the type even when the index did not change
        }
        txtNombre_->setText(d.nombre);
        cboServidor_->setEditText(d.servidor);
        // A protocol outside the known three leaves the drop-down blank, and a later Aceptar
        // stores empty text.
        if (kProtocolosConocidos.contains(d.protocolo)) {
            // The list holds only TCP/IP; an older stored protocol is shown (and kept) as it is.
            if (cboProtocolo_->findText(d.protocolo, Qt::MatchExactly) < 0)
                cboProtocolo_->addItem(d.protocolo);
            cboProtocolo_->setCurrentText(d.protocolo);
        }
        txtCarpetaDatos_->setText(d.carpeta);
    } else if (modo_ == kModoNuevo) {
        cboTipoConexion_->setCurrentText(kTipoLocal);
        elegirTipo();
        cboProtocolo_->setCurrentIndex(0);
        txtCarpetaDatos_->setText(AgregarSeparador(CarpetaPrograma()));
    }
}

// Local clears and disables the server and forces the protocol to index 0, which is TCP/IP because
// it was added first. Any other text, blank included, enables both fields and keeps their values.
void Conexiones::elegirTipo()
{
    if (cboTipoConexion_->currentText() == kTipoLocal) {
        cboServidor_->setEditText(QString());
        cboServidor_->setEnabled(false);
        cboProtocolo_->setCurrentIndex(0);
        cboProtocolo_->setEnabled(false);
    } else {
        cboServidor_->setEnabled(true);
        cboProtocolo_->setEnabled(true);
    }
}

void Conexiones::Aceptar()
{
    // Empty name and empty folder are checked first, each with its own message. RevisarConexion
    // would not catch an empty folder, because AgregarSeparador adds a separator to it.
    if (txtNombre_->text().isEmpty() || txtCarpetaDatos_->text().isEmpty()) {
        MsgBox(txtNombre_->text().isEmpty()
                   ? QStringLiteral("El nombre de la conexión no ha sido indicado. Por favor indíquelo antes de continuar.")
                   : QStringLiteral("La ruta de la carpeta de datos esta vacía. Por favor indíquela antes de continuar."),
               Icono::Advertencia, Botones::Aceptar, kTituloComun);
        return;
    }
    DatosConexion d;
    d.tipo = cboTipoConexion_->currentText();
    d.nombre = txtNombre_->text();
    d.servidor = cboServidor_->currentText();
    d.protocolo = cboProtocolo_->currentText();
    d.carpeta = txtCarpetaDatos_->text();
    if (const ProblemaConexion p = RevisarConexion(d)) {
        MsgBox(p.mensaje, Icono::Advertencia, Botones::Aceptar, kTituloComun);
        // Focus moves to the field at fault. Nombre and Servidor are mapped explicitly, and any
        // other field goes to the folder box.
        QWidget *campo = p.campo == CampoConexion::Nombre ? static_cast<QWidget *>(txtNombre_)
            : p.campo == CampoConexion::Servidor         ? static_cast<QWidget *>(cboServidor_)
                                                         : static_cast<QWidget *>(txtCarpetaDatos_);
        campo->setFocus();
        return;
    }
    // On failure the dialog stays open with the user's texts, and the login list is not touched.
    if (!EscribirConexion(*perfil_, d)) {
        // Nothing is listed that the catalogue does not hold.
        MsgBox(QStringLiteral("No se pudo guardar la conexión en el archivo Conexiones.txt. Verifique que el "
                              "archivo y su carpeta se puedan modificar."),
               Icono::Error, Botones::Aceptar, kTituloComun);
        return;
    }

    if (listaLogin_) {
        // The list names sections as the file holds them (apostrophes doubled),
        // so the new entry can be logged in with at once.
        const QString seccion = F_DuplicarApostrofos(d.nombre);
        // The entry is added only when no item with exactly this text exists, so editing an
        // existing connection does not duplicate it.
        if (indiceExacto(listaLogin_, seccion) < 0)
            listaLogin_->addItem(seccion);
    }
    accept();
}

// The catalogue entry is deleted by nombre_, the name given at initialisation. The confirmation
// text and the login list entry, however, use the text now in the name box.
void Conexiones::Eliminar()
{
    const Respuesta r = MsgBox(QStringLiteral("¿Desea eliminar permanentemente la conexión ") + txtNombre_->text()
                                   + QStringLiteral("?"),
                               Icono::Advertencia, Botones::SiNo, kTituloComun, Respuesta::No);
    // The default answer is No. When the catalogue is missing the dialog stays open and no message
    // is shown.
    if (r != Respuesta::Si || !ExisteCatalogo())
        return;
    // EliminarConexion also returns true when no header matched, so the dialog then closes as if
    // the connection had been deleted.
    if (!EliminarConexion(nombre_)) {
        MsgBox(QStringLiteral("No se pudo escribir el archivo Conexiones.txt. La conexión no se eliminó."),
               Icono::Error, Botones::Aceptar, kTituloComun);
        return;
    }
    if (listaLogin_) {
        // The item is removed only on an exact, case-sensitive match with the name box text. When
        // there is no such item the list is left as it is.
        const int i = indiceExacto(listaLogin_, txtNombre_->text());
        if (i >= 0)
            listaLogin_->removeItem(i);
    }
    accept();
}

} // namespace sx
