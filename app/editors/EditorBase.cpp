#include "editors/EditorBase.h"

#include "config/Configuracion.h"
#include "db/Driver.h"
#include "db/Sentencias.h"
#include "main/Grid.h"
#include "main/Iconos.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace sx {

namespace {

const char *const kPropBloqueado = "sxBloqueado";
const QString kNombreFiltroBloqueo = QStringLiteral("sxFiltroBloqueo");

// Controls that belong to a composite (a grid's cell editor, a combo's line
// edit, a spin box's text, a tab bar's scroll buttons) follow their owner.
// Controls of another window owned by this one (the search dialog) are that
// window's own business.
bool dentroDeCompuesto(const QWidget *w, const QWidget *raiz)
{
    if (w->isWindow())
        return true;
    for (const QWidget *p = w->parentWidget(); p && p != raiz; p = p->parentWidget()) {
        if (p->isWindow() || qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractItemView *>(p)
            || qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QTabBar *>(p))
            return true;
    }
    return false;
}

// Keeps a locked combo from changing: no list, no wheel, no keys that move the
// selection. Tab, Enter and the function keys still pass, so the focus moves
// and F5/F6 keep working.
class FiltroBloqueoCombo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *combo = qobject_cast<QComboBox *>(o);
        if (!combo || !combo->property(kPropBloqueado).toBool())
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return true;
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(e);
            const int t = k->key();
            if (t == Qt::Key_Tab || t == Qt::Key_Backtab || t == Qt::Key_Return || t == Qt::Key_Enter
                || (t >= Qt::Key_F1 && t <= Qt::Key_F35 && t != Qt::Key_F4) || k->matches(QKeySequence::Copy))
                return false;
            return true;
        }
        default: return false;
        }
    }
};

void bloquearCombo(QComboBox *combo, bool bloquear)
{
    combo->setProperty(kPropBloqueado, bloquear);
    if (combo->lineEdit())
        combo->lineEdit()->setReadOnly(bloquear);
    if (bloquear) {
        combo->hidePopup();
        QObject *f = combo->findChild<QObject *>(kNombreFiltroBloqueo, Qt::FindDirectChildrenOnly);
        if (!f) {
            f = new FiltroBloqueoCombo(combo);
            f->setObjectName(kNombreFiltroBloqueo);
        }
        // Installed last, so it sees the keys before the completing-combo filter.
        combo->removeEventFilter(f);
        combo->installEventFilter(f);
    }
}

struct RegistroEditor {
    QPointer<EditorBase> ventana;
    bool abierto = false;
};

QHash<QString, RegistroEditor> &Registros()
{
    static QHash<QString, RegistroEditor> r;
    return r;
}

RegistroEditor &Registro(const QString &forma) { return Registros()[forma]; }

} // namespace

void F_LimpiarControles(QWidget *ventana)
{
    if (!ventana)
        return;
    const auto hijos = ventana->findChildren<QWidget *>();
    for (QWidget *w : hijos) {
        if (dentroDeCompuesto(w, ventana))
            continue;
        if (auto *g = qobject_cast<Grid *>(w)) {
            g->RemoveAllRows();
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            cb->setCurrentIndex(-1);
            if (cb->isEditable())
                cb->setEditText(QString());
        } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
            le->clear();
        } else if (auto *ch = qobject_cast<QCheckBox *>(w)) {
            ch->setChecked(false);
        } else if (auto *lw = qobject_cast<QListWidget *>(w)) {
            lw->clear();
        } else if (auto *tw = qobject_cast<QTreeWidget *>(w)) {
            tw->clear();
        } else if (auto *tbl = qobject_cast<QTableWidget *>(w)) {
            tbl->setRowCount(0);
        } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
            pt->clear();
        } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
            te->clear();
        }
    }
}

void F_BloquearControles(QWidget *ventana, bool bloquear)
{
    if (!ventana)
        return;
    const auto hijos = ventana->findChildren<QWidget *>();
    for (QWidget *w : hijos) {
        if (dentroDeCompuesto(w, ventana))
            continue;
        if (auto *g = qobject_cast<Grid *>(w)) {
            if (bloquear && g->Editing())
                g->CancelEdit();
            g->SetEditable(!bloquear);
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            bloquearCombo(cb, bloquear);
        } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
            le->setReadOnly(bloquear);
        } else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w)) {
            sb->setReadOnly(bloquear);
        } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
            pt->setReadOnly(bloquear);
        } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
            te->setReadOnly(bloquear);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            b->setEnabled(!bloquear);
        }
    }
}

bool ComboBloqueado(const QWidget *combo) { return combo && combo->property(kPropBloqueado).toBool(); }

// ---- EditorBase -------------------------------------------------------------

EditorBase::EditorBase(DefinicionEditor def, QWidget *duenio) : QWidget(duenio, Qt::Window), def_(std::move(def))
{
    setObjectName(def_.forma);
    setAttribute(Qt::WA_DeleteOnClose);
}

EditorBase::~EditorBase()
{
    // A window destroyed without its close (its owner went first) frees its kind.
    RegistroEditor &r = Registro(def_.forma);
    if (r.ventana == this) {
        r.ventana = nullptr;
        r.abierto = false;
    }
}

void EditorBase::CargarVentana(QWidget *duenio)
{
    Q_UNUSED(duenio);
    cajaNombre_ = findChild<QLineEdit *>(def_.cajaNombre);
    etiquetaAccion_ = findChild<QLabel *>(def_.etiquetaAccion);
    Q_ASSERT(cajaNombre_ && etiquetaAccion_);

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
        FiltroEntrada::Instalar(cajaNombre_, FiltroEntrada::EnterComoTab | FiltroEntrada::SeleccionarAlEntrar);
        connect(cajaNombre_, &QLineEdit::textChanged, this, &EditorBase::NombreCambiado);
    }
    for (QCheckBox *ch : findChildren<QCheckBox *>())
        FiltroEntrada::Instalar(ch, FiltroEntrada::EnterComoTab);

    // The designed size never hides the controls; the centring then uses the real size.
    if (layout())
        layout()->activate();
    resize(size().expandedTo(sizeHint()));

    RegistroEditor &r = Registro(def_.forma);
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
    accion->setObjectName(def_.etiquetaAccion);
    QFont negrita = accion->font();
    negrita.setBold(true);
    negrita.setPointSizeF(negrita.pointSizeF() * 1.3);
    accion->setFont(negrita);

    auto *tab = new QTabWidget(this);
    tab->setObjectName(QStringLiteral("SSTab1"));
    auto *general = new QWidget(tab);
    auto *datos = new QGroupBox(QStringLiteral("Datos generales"), general);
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
        campos->addRow(QString(), control);
        return;
    }
    auto *l = new QLabel(etiqueta, campos->parentWidget());
    l->setBuddy(control);
    campos->addRow(l, control);
}

QAbstractButton *EditorBase::Boton(const QString &nombre) const { return findChild<QAbstractButton *>(nombre); }

void EditorBase::NombreCambiado(const QString &texto)
{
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
    if (estado == ESTADO_NUEVO)
        NuevoRegistro();
}

void EditorBase::NuevoRegistro()
{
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
    if (!ConfirmarCeldas())
        return false;
    try {
        return GuardarRegistro();
    } catch (const db::DbError &e) {
        MsgBox(QStringLiteral("Error. ") + QString::number(e.numero) + QLatin1Char(' ') + e.descripcion,
               Icono::Error, Botones::Aceptar, kTituloPrograma);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("Error. 0 ") + QString::fromLocal8Bit(e.what()), Icono::Error, Botones::Aceptar,
               kTituloPrograma);
    }
    return false;
}

bool EditorBase::ConfirmarCeldas()
{
    for (Grid *g : findChildren<Grid *>()) {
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
    guardado_ = true;
    close();
}

void EditorBase::Modificar()
{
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
        return MsgBox(kPreguntaSalirSinGuardar, Icono::Error, Botones::SiNo, kTituloComun, Respuesta::No)
            == Respuesta::Si;
    case ESTADO_MODIFICAR:
        switch (MsgBox(kPreguntaGuardarCambios, Icono::Error, Botones::SiNoCancelar, kTituloComun,
                       Respuesta::Cancelar)) {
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
    guardado_ = false;
    estado_ = ESTADO_CONSULTA;
    RegistroEditor &r = Registro(def_.forma);
    if (r.ventana != this) {
        e->accept(); // no longer the window of its kind
        return;
    }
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

void EditorBase::MostrarEnFrente(QWidget *duenio)
{
    if (duenio && parentWidget() != duenio)
        setParent(duenio, windowFlags() | Qt::Window);
    show();
    raise();
    activateWindow();
}

bool EditorBase::Abierto(const QString &forma) { return Registro(forma).abierto; }

EditorBase *EditorBase::Ventana(const QString &forma) { return Registro(forma).ventana.data(); }

EditorBase *EditorBase::ObtenerDe(const QString &forma, const Fabrica &crear, QWidget *duenio)
{
    RegistroEditor &r = Registro(forma);
    if (r.ventana)
        return r.ventana;
    EditorBase *v = crear(duenio);
    v->CargarVentana(duenio);
    return v;
}

EditorBase *EditorBase::AbrirExistenteDe(const QString &forma, const Fabrica &crear, int id, Grid *lista,
                                         QWidget *duenio)
{
    RegistroEditor &r = Registro(forma);
    QPointer<EditorBase> previa = r.ventana;
    if (previa) {
        r.abierto = false;
        previa->close();
        if (!r.abierto) {
            // The user stayed with the record on screen.
            r.abierto = true;
            previa->MostrarEnFrente(nullptr);
            return nullptr;
        }
    }

    // The query of the editor, taken from the window (or a new one) before reading.
    EditorBase *v = previa ? previa.data() : ObtenerDe(forma, crear, duenio);
    db::Conexion c;
    db::Recordset rs;
    bool leido = false;
    if (ConectarEmpresa(c, false)) {
        leido = db::F_EjecutarSQL(c, v->ConsultaRegistro(id), &rs, false);
        rs.detach();
        db::F_DesconectarBD(c, false);
    }
    if (leido && rs.recordCount() == 0) {
        MsgBox(kRegistroInexistente, Icono::Advertencia, Botones::Aceptar, kTituloComun);
        leido = false;
    }
    if (!leido) {
        // Never show a window filled from nothing, nor the record the user just left.
        if (previa) {
            v->close();
        } else {
            r.ventana = nullptr;
            r.abierto = false;
            delete v; // never shown: nothing to ask, no position to keep
        }
        return nullptr;
    }
    rs.moveFirst();
    v->Init(ESTADO_CONSULTA, lista);
    try {
        v->LlenarRegistro(rs);
    } catch (const db::DbError &e) {
        // A row without the fields the editor reads: say so and show nothing half-filled.
        MsgBox(QString::number(e.numero) + QStringLiteral(". ") + e.descripcion, Icono::Error, Botones::Aceptar,
               kTituloComun);
        v->close();
        return nullptr;
    }
    v->MostrarEnFrente(duenio);
    return v;
}

EditorBase *EditorBase::AbrirNuevoDe(const QString &forma, const Fabrica &crear, Grid *lista, QWidget *duenio)
{
    RegistroEditor &r = Registro(forma);
    if (r.ventana && r.abierto) {
        QPointer<EditorBase> previa = r.ventana;
        previa->close();
        if (r.abierto && previa) {
            previa->MostrarEnFrente(nullptr);
            return nullptr;
        }
    }
    EditorBase *v = ObtenerDe(forma, crear, duenio);
    v->Init(ESTADO_NUEVO, lista);
    v->MostrarEnFrente(duenio);
    return v;
}

} // namespace sx
