// SPDX-License-Identifier: Apache-2.0
#include "startup/Login.h"

#include "config/Catalogo.h"
#include "config/Conexiones.h"
#include "config/Configuracion.h"
#include "config/ControlPerfilon.h"
#include "startup/Inicio.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include "main/Iconos.h"
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace sx {
namespace {

// Builds a label owned by `padre` whose buddy is `control`, so the "&" letter in its text moves
// the focus there: Alt+N reaches txtNombreUsuario_ through "&Nombre de usuario:".
QLabel *etiqueta(const char *nombre, const QString &texto, QWidget *control, QWidget *padre)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    l->setBuddy(control);
    return l;
}

// The component could not be created: the run-time error of a missing component.
constexpr int kErrComponente = 429;

} // namespace

// Qt::Window makes the form a top-level window even when a parent is given. All widgets, layouts,
// tab order, filters and connections are set up before cargar() runs, because cargar() fills
// cboConexion_ and txtNombreUsuario_.
Login::Login(QWidget *padre) : QWidget(padre, Qt::Window)
{
    // Qt needs no separate initialisation of the platform's common controls.
    setObjectName(QStringLiteral("Login"));
    setWindowTitle(QStringLiteral("Bienvenido"));
    setWindowIcon(IconoTema(QStringLiteral("system-users")));
    // The profile must exist before cargar(), which checks valido() on it before it reads the
    // connection list. The unique_ptr owns it.
    perfil_ = std::make_unique<ControlPerfilon>(this);

    label1_ = new QLabel(QStringLiteral("Escriba los datos de usuario para iniciar la sesión."), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);

    txtNombreUsuario_ = new QLineEdit(this);
    txtNombreUsuario_->setObjectName(QStringLiteral("TxtNombreUsuario"));
    txtContrasena_ = new QLineEdit(this);
    txtContrasena_->setObjectName(QStringLiteral("TxtContrasena"));
    txtContrasena_->setEchoMode(QLineEdit::Password);
    // Every character shows as "*", whatever the style's own mask character.
    txtContrasena_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Editable, so a connection name can be typed. The Autocompletar filter installed below
    // switches off Qt's own completer and item insertion for it.
    cboConexion_ = new QComboBox(this);
    cboConexion_->setObjectName(QStringLiteral("CboConexion"));
    cboConexion_->setEditable(true);
    cboConexion_->setMinimumWidth(200);

    btnConexion_ = new QPushButton(QStringLiteral("..."), this);
    btnConexion_->setObjectName(QStringLiteral("BtnConexion"));
    btnConexion_->setToolTip(QStringLiteral("Conexiones"));
    // Kept false, unlike Aceptar and Cancelar further down, so Enter on this button does not press
    // it.
    btnConexion_->setAutoDefault(false);
    btnConexion_->setFixedWidth(32);

    cmdAceptar_ = new QPushButton(IconoTema(QStringLiteral("dialog-ok"), QStyle::SP_DialogOkButton), QStringLiteral("&Aceptar"), this);
    cmdAceptar_->setObjectName(QStringLiteral("CmdAceptar"));
    cmdCancelar_ = new QPushButton(IconoTema(QStringLiteral("dialog-cancel"), QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this);
    cmdCancelar_->setObjectName(QStringLiteral("CmdCancelar"));

    picImage_ = new QLabel(this);
    picImage_->setObjectName(QStringLiteral("PicImage"));
    picImage_->setPixmap(IconoTema(QStringLiteral("kwalletmanager"), QStyle::SP_DirHomeIcon).pixmap(64, 64));
    picImage_->setAlignment(Qt::AlignCenter);
    picImage_->setFixedWidth(112);
    picImage_->setStyleSheet(QStringLiteral(
        "#PicImage { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3ecf7, stop:1 #c5d6ea);"
        " border-right: 1px solid #9fb6d3; }"));
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setPixmap(IconoTema(QStringLiteral("dialog-password")).pixmap(32, 32));

    mnuConexion_ = new QMenu(this);
    mnuConexion_->setObjectName(QStringLiteral("MnuConexion"));
    opNueva_ = mnuConexion_->addAction(IconoTema(QStringLiteral("document-new")), QStringLiteral("&Nueva"));
    opNueva_->setObjectName(QStringLiteral("OpNuevaConexion"));
    opAbrir_ = mnuConexion_->addAction(IconoTema(QStringLiteral("document-open")), QStringLiteral("&Abrir"));
    opAbrir_->setObjectName(QStringLiteral("OpAbrirConexion"));

    // Layout: a picture band on the left, the fields on the right, buttons below.
    auto *encabezado = new QHBoxLayout;
    encabezado->addWidget(image1_);
    encabezado->addWidget(label1_, 1);

    auto *campos = new QGridLayout;
    campos->addWidget(etiqueta("LblUsuario", QStringLiteral("&Nombre de usuario:"), txtNombreUsuario_, this), 0, 0);
    campos->addWidget(txtNombreUsuario_, 0, 1, 1, 2);
    campos->addWidget(etiqueta("LblContrasena", QStringLiteral("Contra&seña:"), txtContrasena_, this), 1, 0);
    campos->addWidget(txtContrasena_, 1, 1, 1, 2);
    campos->addWidget(etiqueta("LblConexion", QStringLiteral("C&onexión:"), cboConexion_, this), 2, 0);
    campos->addWidget(cboConexion_, 2, 1);
    campos->addWidget(btnConexion_, 2, 2);
    campos->setColumnStretch(1, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar_);
    botones->addWidget(cmdCancelar_);

    auto *derecha = new QVBoxLayout;
    derecha->addLayout(encabezado);
    derecha->addSpacing(8);
    derecha->addLayout(campos);
    derecha->addStretch(1);
    derecha->addLayout(botones);

    auto *capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(14);
    capa->addWidget(picImage_);
    derecha->setContentsMargins(0, 12, 12, 12);
    capa->addLayout(derecha, 1);
    // The width is at least 480 px and the height is the layout's size hint. The hint is only
    // meaningful now that every layout is in place.
    resize(std::max(480, sizeHint().width()), sizeHint().height());
    // Centred on the screen, as a first window should be.
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());

    setTabOrder(txtNombreUsuario_, txtContrasena_);
    setTabOrder(txtContrasena_, cboConexion_);
    // Enter walks user, password, connection, then lands on Aceptar.
    setTabOrder(cboConexion_, cmdAceptar_);
    setTabOrder(cmdAceptar_, cmdCancelar_);
    // The connection button comes last in the Tab chain, after Cancelar.
    setTabOrder(cmdCancelar_, btnConexion_);
    // Enter on a focused button presses it, as in a dialog.
    cmdAceptar_->setAutoDefault(true);
    cmdCancelar_->setAutoDefault(true);

    // In the user and password fields Enter behaves as Tab. The combo gets list completion
    // instead, and there Enter is turned into Tab by F_TeclaCombo. All three select their text on
    // entry, so typing replaces it.
    FiltroEntrada::Instalar(txtNombreUsuario_, FiltroEntrada::EnterComoTab | FiltroEntrada::SeleccionarAlEntrar);
    FiltroEntrada::Instalar(txtContrasena_, FiltroEntrada::EnterComoTab | FiltroEntrada::SeleccionarAlEntrar);
    FiltroEntrada::Instalar(cboConexion_, FiltroEntrada::Autocompletar | FiltroEntrada::SeleccionarAlEntrar);

    connect(cmdAceptar_, &QPushButton::clicked, this, &Login::Aceptar);
    // Cancelar only closes the form, so closeEvent still stores the connection name.
    connect(cmdCancelar_, &QPushButton::clicked, this, &QWidget::close);
    connect(btnConexion_, &QPushButton::clicked, this, &Login::MostrarMenuConexion);
    // The lambda drops the editor pointer that NuevaConexion returns.
    connect(opNueva_, &QAction::triggered, this, [this] { NuevaConexion(); });
    connect(opAbrir_, &QAction::triggered, this, &Login::AbrirConexion);

    cargar();
}

Login::~Login() = default;

// Exactly one of three paths fills the combo. An invalid profile gives error 429 with the
// profile's own message and leaves the list empty. An existing catalogue lists its connections.
// Otherwise the default entry is created and kConexionPredeterminada is added. At most one error
// message is shown, and then the last connection and user are restored from the settings.
void Login::cargar()
{
    ErrorArchivo error;
    if (!perfil_->valido()) {
        error = {kErrComponente, perfil_->error()};
    } else if (ExisteCatalogo()) {
        cboConexion_->addItems(ListarConexiones(&error));
    } else if (CrearEntradaPredeterminada(*perfil_, &error)) {
        cboConexion_->addItem(kConexionPredeterminada);
    }
    if (error) {
        // A missing path gets its own message. Any other error is shown as number and text, for
        // example "Error 429. " followed by the profile's description.
        if (error.numero == kErrRutaNoEncontrada)
            MsgBox(QStringLiteral("La carpeta Conexiones no éxiste en esta ruta. Por favor créela para poder continuar."),
                   Icono::Error, Botones::Aceptar, kTituloComun);
        else
            MsgBox(QStringLiteral("Error ") + QString::number(error.numero) + QStringLiteral(". ")
                       + error.descripcion,
                   Icono::Error, Botones::AceptarCancelar, kTituloComun);
    }

    const QString ultima = LeerConfig(kAppSaldexa, QStringLiteral("CONEXION"), QStringLiteral("Default"));
    const QString usuario = LeerConfig(kAppSaldexa, QStringLiteral("USUARIO"), QStringLiteral("Default"));
    // An empty stored user falls back to SYSDBA, the only user F_IniciarSesion admits.
    txtNombreUsuario_->setText(usuario.isEmpty() ? QStringLiteral("SYSDBA") : usuario);
    // With an empty saved name the first item is chosen. Otherwise the item whose text matches
    // exactly is chosen, and when none matches F_BuscarEnCombo gives -1, which leaves no item
    // selected.
    if (cboConexion_->count() >= 1)
        cboConexion_->setCurrentIndex(ultima.isEmpty() ? 0 : F_BuscarEnCombo(0, cboConexion_, ultima));
    else
        cboConexion_->setCurrentIndex(-1);
}

// F_IniciarSesion may run the whole start-up sequence. On success the form closes, which stores
// the connection name; on failure its message is shown and the focus goes back to the password.
void Login::Aceptar()
{
    const QString resultado = F_IniciarSesion(*perfil_, cboConexion_->currentText(), txtNombreUsuario_->text(),
                                              txtContrasena_->text(), this);
    // When the start-up sequence has ended the program (no company chosen), no message is shown
    // and the form is not closed from here.
    if (ProgramaTerminado())
        return;
    if (resultado != kConectado) {
        MsgBox(resultado, Icono::Error, Botones::Aceptar, kTituloComun);
        txtContrasena_->setFocus(Qt::OtherFocusReason);
        return;
    }
    close();
}

void Login::MostrarMenuConexion()
{
    opNueva_->setEnabled(true);
    // Abrir needs a connection name in the combo; Nueva is always available.
    opAbrir_->setEnabled(!cboConexion_->currentText().isEmpty());
    // Mapping (0, height()) to global coordinates opens the menu at the button's bottom-left
    // corner.
    mnuConexion_->popup(btnConexion_->mapToGlobal(QPoint(0, btnConexion_->height())));
}

Conexiones *Login::NuevaConexion()
{
    // The form is the parent and WA_DeleteOnClose frees the editor when it closes. Because it is
    // not modal, the login stays usable while it is open. The pointer is returned so the caller
    // can reach the open editor.
    auto *dlg = new Conexiones(cboConexion_, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->F_InitFormConexiones(QString(), kModoNuevo);
    dlg->setModal(false);
    dlg->show();
    return dlg;
}

void Login::AbrirConexion()
{
    // The editor lives on the stack only for the duration of EjecutarModal. It opens on the
    // connection named by the combo's current text.
    Conexiones dlg(cboConexion_, this);
    dlg.F_InitFormConexiones(cboConexion_->currentText(), kModoAbrir);
    EjecutarModal(dlg);
}

void Login::closeEvent(QCloseEvent *e)
{
    // The name is stored whether or not the login succeeded. It is skipped once TerminarPrograma
    // has marked the run as ended.
    if (!ProgramaTerminado())
        GuardarConfig(kAppSaldexa, QStringLiteral("CONEXION"), QStringLiteral("Default"),
                      cboConexion_->currentText());
    QWidget::closeEvent(e);
}

} // namespace sx
