// SPDX-License-Identifier: Apache-2.0
#include "editors/EditorBase.h"

#include "editors/RegistroEditores.h"

#include "config/Configuracion.h"
#include "db/Driver.h"
#include "db/Sentencias.h"
#include "main/Grid.h"
#include "main/Iconos.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sx {

using detalle::RegistroDe;
using detalle::RegistroEditor;

// Runs the lifecycle shared by the catalogue editors, which moves between the states new, modify
// and view. CargarVentana runs after a subclass has built its controls: it finds the name box and
// action label by their DefinicionEditor names, wires the four buttons and F5/F6, and records the
// window in its kind's registry entry. Init, NuevoRegistro and LlenarRegistro set the state, the
// caption and which buttons are enabled. Saving goes through F_Guardar and the subclass hooks.
// closeEvent reads the registry flags to tell a real close from a request to reuse the window.
EditorBase::EditorBase(DefinicionEditor def, QWidget *duenio) : QWidget(duenio, Qt::Window), def_(std::move(def))
{
    setObjectName(def_.forma);
    setAttribute(Qt::WA_DeleteOnClose);
}

EditorBase::~EditorBase()
{
    // A window destroyed without its close (its owner went first) frees its kind.
    RegistroEditor &r = RegistroDe(def_.forma);
    // Only the registered window clears the entry, so a newer window of the same kind keeps its
    // registration when an older one is destroyed.
    if (r.ventana == this) {
        r.ventana = nullptr;
        r.abierto = false;
    }
}

void EditorBase::CargarVentana(QWidget *duenio)
{
    Q_UNUSED(duenio);
    // The lookups use the names given in DefinicionEditor, so the subclass must have created and
    // named both controls before this runs.
    cajaNombre_ = findChild<QLineEdit *>(def_.cajaNombre);
    etiquetaAccion_ = findChild<QLabel *>(def_.etiquetaAccion);
    Q_ASSERT(cajaNombre_ && etiquetaAccion_);

    // Boton returns nullptr for an unknown name, so a subclass without one of these buttons simply
    // gets no connection for it.
    if (auto *b = Boton(QStringLiteral("BtnGuardaryNuevo")))
        connect(b, &QAbstractButton::clicked, this, [this] { GuardarYNuevo(); });
    if (auto *b = Boton(QStringLiteral("BtnGuardaryCerrar")))
        connect(b, &QAbstractButton::clicked, this, [this] { GuardarYCerrar(); });
    if (auto *b = Boton(QStringLiteral("BtnModificar")))
        connect(b, &QAbstractButton::clicked, this, [this] { Modificar(); });
    if (auto *b = Boton(QStringLiteral("BtnEliminar")))
        connect(b, &QAbstractButton::clicked, this, [this] { Eliminar(); });

    // The window sees these keys before any of its controls; the key is consumed.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, [this] { GuardarYNuevo(); });
    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(f6, &QShortcut::activated, this, [this] { GuardarYCerrar(); });

    if (cajaNombre_) {
        // NombreCambiado also runs on setText from code, so a one-letter name loaded from a record
        // is upper-cased too.
        FiltroEntrada::Instalar(cajaNombre_, FiltroEntrada::EnterComoTab | FiltroEntrada::SeleccionarAlEntrar);
        connect(cajaNombre_, &QLineEdit::textChanged, this, &EditorBase::NombreCambiado);
        connect(cajaNombre_, &QLineEdit::textEdited, this, [this] { QuitarMitadesSueltas(cajaNombre_); });
    }
    for (QCheckBox *ch : findChildren<QCheckBox *>())
        FiltroEntrada::Instalar(ch, FiltroEntrada::EnterComoTab);

    // The designed size never hides the controls; the centring then uses the real size.
    if (layout())
        layout()->activate();
    // The window only grows: a designed 420x260 that is smaller than the layout's hint becomes the
    // hint in that direction, and is never shrunk.
    resize(size().expandedTo(sizeHint()));

    // The registry marks the window as open before the saved position is applied; the destructor
    // and closeEvent clear these same flags.
    RegistroEditor &r = RegistroDe(def_.forma);
    r.ventana = this;
    r.abierto = true;
    F_CargarPosicionForma(this);
}

QLayout *EditorBase::CrearBotones()
{
    auto *fila = new QHBoxLayout;
    const struct {
        const char *nombre;
        const char *texto;
        const char *icono;
        QStyle::StandardPixmap alterno;
    } botones[] = {{"BtnGuardaryNuevo", "F5 Guardar y nuevo", "document-save", QStyle::SP_DialogSaveButton},
                   {"BtnGuardaryCerrar", "F6 Guardar y cerrar", "document-save-as", QStyle::SP_DialogOkButton},
                   {"BtnModificar", "&Modificar", "document-edit", QStyle::SP_FileDialogDetailedView},
                   {"BtnEliminar", "&Eliminar", "edit-delete", QStyle::SP_TrashIcon}};
    for (const auto &b : botones) {
        // The object names are the ones CargarVentana and the state methods look up through Boton,
        // so renaming one silently cuts that button off from its command.
        auto *boton = new QPushButton(IconoTema(QLatin1String(b.icono), b.alterno), QString::fromUtf8(b.texto), this);
        boton->setObjectName(QLatin1String(b.nombre));
        boton->setAutoDefault(false);
        fila->addWidget(boton);
    }
    fila->addStretch();
    return fila;
}

QFormLayout *EditorBase::CrearVentanaGeneral()
{
    auto *accion = new QLabel(def_.captionNuevo, this);
    // Named from the definition so that CargarVentana finds this label and the captions can be
    // switched on it.
    accion->setObjectName(def_.etiquetaAccion);
    QFont negrita = accion->font();
    negrita.setBold(true);
    // The caption is 30% larger than the default font, for example 9 pt becomes 11.7 pt.
    negrita.setPointSizeF(negrita.pointSizeF() * 1.3);
    accion->setFont(negrita);

    auto *tab = new QTabWidget(this);
    tab->setObjectName(QStringLiteral("SSTab1"));
    auto *general = new QWidget(tab);
    auto *datos = new QGroupBox(QStringLiteral("Datos generales"), general);
    // The form layout is installed on the group box, so campos->parentWidget() is the group box,
    // which AgregarCampo and subclasses use as the parent of the fields.
    auto *campos = new QFormLayout(datos);
    auto *capa = new QVBoxLayout(general);
    capa->addWidget(datos);
    capa->addStretch();
    tab->addTab(general, QStringLiteral("General"));

    auto *ventana = new QVBoxLayout(this);
    ventana->addWidget(accion);
    ventana->addWidget(tab);
    ventana->addLayout(CrearBotones());
    return campos;
}

void EditorBase::AgregarCampo(QFormLayout *campos, const QString &etiqueta, QWidget *control)
{
    if (etiqueta.isEmpty()) {
        // An empty label gives a row with no label cell, as used for check boxes that carry their
        // own text.
        campos->addRow(QString(), control);
        return;
    }
    auto *l = new QLabel(etiqueta, campos->parentWidget());
    // The buddy makes the label's & mnemonic move the focus to the control.
    l->setBuddy(control);
    campos->addRow(l, control);
}

QAbstractButton *EditorBase::Boton(const QString &nombre) const { return findChild<QAbstractButton *>(nombre); }

void EditorBase::NombreCambiado(const QString &texto)
{
    // Only the first character is handled: when the box holds exactly one letter, "a" becomes "A"
    // and the cursor goes after it; longer texts are left alone.
    if (texto.length() != 1)
        return;
    const QString mayuscula = texto.toUpper();
    if (mayuscula != texto)
        cajaNombre_->setText(mayuscula); // comes back here once with the upper-case text
    cajaNombre_->setCursorPosition(1);
}

void EditorBase::Init(short estado, Grid *lista)
{
    estado_ = estado;
    lista_ = lista;
    // Any other state only stores the state and grid; the controls are filled later through
    // LlenarRegistro.
    if (estado == ESTADO_NUEVO)
        NuevoRegistro();
}

void EditorBase::NuevoRegistro()
{
    // Clearing and unlocking come before PrepararNuevo, so values the subclass sets there are not
    // wiped.
    F_LimpiarControles(this);
    F_BloquearControles(this, false);
    PrepararNuevo();
    etiquetaAccion_->setText(def_.captionNuevo);
    if (auto *b = Boton(QStringLiteral("BtnEliminar")))
        b->setEnabled(false);
    if (auto *b = Boton(QStringLiteral("BtnModificar")))
        b->setEnabled(false);
}

void EditorBase::LlenarRegistro(db::Recordset &rs)
{
    // Locked first, because a record being viewed is read-only until Modificar unlocks it.
    F_BloquearControles(this, true);
    CopiarCampos(rs);
    etiquetaAccion_->setText(def_.captionRegistro);
    if (auto *b = Boton(QStringLiteral("BtnModificar")))
        b->setEnabled(true);
    if (auto *b = Boton(QStringLiteral("BtnEliminar")))
        b->setEnabled(true);
}

bool EditorBase::F_Guardar()
{
    if (estado_ == ESTADO_CONSULTA)
        return false;
    // Open cell editors are committed first so that GuardarRegistro reads what the grids show.
    if (!ConfirmarCeldas())
        return false;
    try {
        return GuardarRegistro();
    } catch (const db::DbError &e) {
        MsgBox(QStringLiteral("Error. ") + QString::number(e.numero) + QLatin1Char(' ') + e.descripcion,
               Icono::Error, Botones::Aceptar, kTituloPrograma);
    } catch (const std::exception &e) {
        // Errors that are not database errors are reported with the number 0.
        MsgBox(QStringLiteral("Error. 0 ") + QString::fromLocal8Bit(e.what()), Icono::Error, Botones::Aceptar,
               kTituloPrograma);
    }
    return false;
}

bool EditorBase::ConfirmarCeldas()
{
    for (Grid *g : findChildren<Grid *>()) {
        // A grid whose top-level window is not this editor belongs to another window and is left
        // alone.
        if (g->window() != this || !g->Editing())
            continue;
        g->CommitEdit();
        // The grid refused the value (its message has been shown): the window stays as it is.
        if (g->Editing())
            return false;
    }
    return true;
}

void EditorBase::GuardarYNuevo()
{
    if (!F_Guardar())
        return;
    SiguienteNuevo();
}

void EditorBase::GuardarYCerrar()
{
    if (!F_Guardar())
        return;
    // Setting the flag before close() lets PuedeCerrar accept without asking; closeEvent clears it
    // again.
    guardado_ = true;
    close();
}

void EditorBase::Modificar()
{
    // Only a record being viewed can be switched into the modify state.
    if (estado_ != ESTADO_CONSULTA)
        return;
    F_BloquearControles(this, false);
    if (auto *b = Boton(QStringLiteral("BtnModificar")))
        b->setEnabled(false);
    if (auto *b = Boton(QStringLiteral("BtnEliminar")))
        b->setEnabled(false);
    estado_ = ESTADO_MODIFICAR;
    cajaNombre_->setFocus();
    F_SeleccionarTexto(cajaNombre_);
}

void EditorBase::Eliminar()
{
    // Only an existing record on view can be deleted.
    if (estado_ != ESTADO_CONSULTA)
        return;
    if (MsgBox(kPreguntaEliminar, Icono::Error, Botones::SiNo, kTituloComun, Respuesta::Si) != Respuesta::Si)
        return;
    if (!EliminarRegistro())
        return;
    SiguienteNuevo();
}

void EditorBase::SiguienteNuevo()
{
    // Init is virtual, so a subclass override, for example one that reloads currencies, also runs
    // here.
    Init(ESTADO_NUEVO, lista_);
    cajaNombre_->setFocus();
    guardado_ = false;
}

bool EditorBase::PuedeCerrar()
{
    if (guardado_)
        return true;
    switch (estado_) {
    case ESTADO_NUEVO:
        // The default answer is No, so confirming the dialog without thinking keeps the unsaved
        // new record open.
        return MsgBox(kPreguntaSalirSinGuardar, Icono::Error, Botones::SiNo, kTituloComun, Respuesta::No)
            == Respuesta::Si;
    case ESTADO_MODIFICAR:
        switch (MsgBox(kPreguntaGuardarCambios, Icono::Error, Botones::SiNoCancelar, kTituloComun,
                       Respuesta::Cancelar)) {
        // Yes closes only if the save succeeds; No discards the changes; Cancel or any other
        // answer keeps the window open.
        case Respuesta::Si: return F_Guardar();
        case Respuesta::No: return true;
        default: return false;
        }
    default: return true;
    }
}

void EditorBase::closeEvent(QCloseEvent *e)
{
    if (!PuedeCerrar()) {
        e->ignore();
        return;
    }
    // The state is reset before the registry check, so a reused window also comes back in the view
    // state with the saved flag clear.
    guardado_ = false;
    estado_ = ESTADO_CONSULTA;
    RegistroEditor &r = RegistroDe(def_.forma);
    if (r.ventana != this) {
        e->accept(); // no longer the window of its kind
        return;
    }
    // The open flag still set means a real close: the registry is cleared and the position saved.
    // If this is still the registered window but the flag was cleared beforehand, the close is a
    // reuse request.
    if (r.abierto) {
        r.abierto = false;
        r.ventana = nullptr;
        F_GuardarPosicionForma(this);
        e->accept();
    } else {
        // A reuse request: the window stays, now in the view state.
        r.abierto = true;
        e->ignore();
    }
}

} // namespace sx
