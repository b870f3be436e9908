// SPDX-License-Identifier: Apache-2.0
#include "editors/FormasCobro.h"

#include "db/Driver.h"
#include "db/Sentencias.h"
#include "main/Listas.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace sx {

namespace {

// Edits one payment method (FORMAS_COBRO row) made of a name, a kind from the fixed kTipos table,
// a currency and the wallet mark. Init reloads the shared currency list into the combo.
// CopiarCampos fills the controls from a row of ConsultaRegistro. LeerRegistro turns the controls
// back into a RegistroFormaCobro, which validates and saves itself and reports which method would
// lose the wallet mark. The currencies come from a static recordset, read from the ERP once and
// filled again only when asked, that F_LlenarComboMonedas shares between calls.
struct TipoCobro {
    const char *texto;
    const char *codigo;
};
// The order is the index of CboTipo.
const TipoCobro kTipos[] = {
    {"Efectivo", "E"}, {"Cheque", "C"}, {"Tarjeta de crédito", "T"}, {"Crédito", "R"}, {"Otra", "O"},
};

// The currencies, kept between calls detached from any connection.
db::Recordset &Monedas()
{
    static db::Recordset rs;
    return rs;
}

// An item is chosen only when the combo shows exactly that item.
bool haySeleccion(const QComboBox *combo)
{
    const int i = combo->currentIndex();
    // Example: an editable combo left on index 1 "Cheque" while the user typed "Che" shows a text
    // that differs from the item, so nothing counts as chosen.
    return i >= 0 && (!combo->isEditable() || combo->currentText() == combo->itemText(i));
}

QComboBox *comboCompletable(QWidget *padre, const QString &nombre)
{
    auto *cb = new QComboBox(padre);
    cb->setObjectName(nombre);
    cb->setEditable(true);
    FiltroEntrada::Instalar(cb, FiltroEntrada::Autocompletar | FiltroEntrada::SeleccionarAlEntrar);
    return cb;
}

} // namespace

FormasCobro::FormasCobro(QWidget *duenio)
    : EditorBase({kForma, QStringLiteral("LblAccionFormaCobro"), QStringLiteral("Nueva Forma de Cobro"),
                  QStringLiteral("Forma de cobro"), QStringLiteral("TxtNombreFormaCobro")},
                 duenio)
{
    setWindowTitle(QStringLiteral("Forma de cobro"));
    QFormLayout *campos = CrearVentanaGeneral();
    QWidget *datos = campos->parentWidget();

    txtNombre_ = new QLineEdit(datos);
    // This name must equal the cajaNombre of the definition above, or CargarVentana will not find
    // the name box.
    txtNombre_->setObjectName(QStringLiteral("TxtNombreFormaCobro"));
    txtNombre_->setMaxLength(50); // FORMAS_COBRO.NOMBRE

    cboTipo_ = comboCompletable(datos, QStringLiteral("CboTipo"));
    for (const TipoCobro &t : kTipos)
        cboTipo_->addItem(QString::fromUtf8(t.texto), QString::fromLatin1(t.codigo));
    // Adding the first item to an empty combo selects it, so the selection is removed and a new
    // record starts with no kind.
    cboTipo_->setCurrentIndex(-1);

    cboMonedas_ = comboCompletable(datos, QStringLiteral("CboMoneadas"));

    chkMonedero_ = new QCheckBox(QStringLiteral("&Usar para monedero"), datos);
    chkMonedero_->setObjectName(QStringLiteral("ChkUsarPararMonedero"));

    AgregarCampo(campos, QStringLiteral("&Nombre:"), txtNombre_);
    AgregarCampo(campos, QStringLiteral("&Tipo cobro:"), cboTipo_);
    AgregarCampo(campos, QStringLiteral("&Moneda:"), cboMonedas_);
    AgregarCampo(campos, QString(), chkMonedero_);

    setTabOrder(txtNombre_, cboTipo_);
    setTabOrder(cboTipo_, cboMonedas_);
    setTabOrder(cboMonedas_, chkMonedero_);
    resize(420, 260);
}

void FormasCobro::F_InitFormFormaCobro(short PlEstado, Grid *PlObjeto)
{
    EditorBase::Init(PlEstado, PlObjeto);
    // The base Init runs first, so in the new state the currencies are reloaded after the clear
    // and the default currency ends up selected.
    F_LlenarComboMonedas(cboMonedas_, true);
}

void FormasCobro::F_AbrirFormaCobro(db::Recordset &RsTemp, QWidget *PlForm)
{
    Q_UNUSED(PlForm);
    LlenarRegistro(RsTemp);
}

QString FormasCobro::ConsultaRegistro(int id) const
{
    // The outer join still returns methods that have no wallet row; their USAR_MONEDERO is then
    // null.
    return QStringLiteral("SELECT ") + QStringLiteral("A.FORMA_COBRO_ID, A.NOMBRE, A.MONEDA_ID, A.TIPO, B.USAR_MONEDERO ")
        + QStringLiteral("FROM ")
        + QStringLiteral("FORMAS_COBRO A LEFT OUTER JOIN KVR_FORMA_COBRO_MONEDERO B ON "
                         "(A.FORMA_COBRO_ID=B.FORMA_COBRO_ID) ")
        + QStringLiteral("WHERE ") + QStringLiteral("A.FORMA_COBRO_ID = ") + QString::number(id);
}

void FormasCobro::CopiarCampos(db::Recordset &rs)
{
    setRegistroId(static_cast<int>(rs.campo(QStringLiteral("FORMA_COBRO_ID")).aEntero()));
    nombreCargado_ = rs.campo(QStringLiteral("NOMBRE")).aTexto();
    txtNombre_->setText(nombreCargado_);

    const db::Valor moneda = rs.campo(QStringLiteral("MONEDA_ID"));
    // A null currency leaves the combo with no selection, not the first or default item.
    cboMonedas_->setCurrentIndex(moneda.esNulo() ? -1 : F_BuscarEnCombo(moneda.aEntero(), cboMonedas_, QString()));

    chkMonedero_->setChecked(rs.campo(QStringLiteral("USAR_MONEDERO")).aTexto() == QLatin1String("S"));

    // An unknown kind leaves the selection as it was.
    const QString tipo = rs.campo(QStringLiteral("TIPO")).aTexto();
    for (int i = 0; i < static_cast<int>(std::size(kTipos)); ++i)
        if (tipo == QLatin1String(kTipos[i].codigo))
            cboTipo_->setCurrentIndex(i);
}

RegistroFormaCobro FormasCobro::LeerRegistro() const
{
    RegistroFormaCobro r;
    r.estado = EstadoEdicion();
    r.usuario = db::Estado().UsuarioSesion;
    r.datos.id = RegistroId();
    r.datos.nombre = txtNombre_->text(); // as typed
    // A text that is not exactly an item counts as nothing chosen.
    r.datos.monedaId = haySeleccion(cboMonedas_) ? cboMonedas_->currentData().toLongLong() : 0;
    r.datos.tipo = haySeleccion(cboTipo_) ? cboTipo_->currentData().toString() : QString();
    r.datos.usarMonedero = chkMonedero_->isChecked();
    return r;
}

bool FormasCobro::F_ValidarDatos()
{
    const RegistroFormaCobro::Falla falla = LeerRegistro().Validar();
    if (!falla)
        return true;
    MsgBox(falla.mensaje, Icono::Advertencia, Botones::Aceptar, kTituloComun);
    switch (falla.campo) {
    case RegistroFormaCobro::Campo::Moneda: cboMonedas_->setFocus(); break;
    case RegistroFormaCobro::Campo::Tipo: cboTipo_->setFocus(); break;
    // Name failures and any failure without its own case put the focus back in the name box.
    default: txtNombre_->setFocus(); break;
    }
    return false;
}

bool FormasCobro::GuardarRegistro()
{
    if (!F_ValidarDatos())
        return false;
    RegistroFormaCobro r = LeerRegistro();
    // Only one method pays with the wallet: moving the mark is asked first.
    if (const QString pierde = r.FormaQuePierdeMarca(); !pierde.isEmpty()
        && MsgBox(r.PreguntaCambioMarca(pierde), Icono::Pregunta, Botones::SiNo, kTituloComun, Respuesta::No)
            != Respuesta::Si) {
        chkMonedero_->setFocus();
        return false;
    }
    const bool guardado = r.Guardar();
    // The id is taken whenever Guardar left one above zero, even when it returned false.
    if (r.datos.id > 0)
        setRegistroId(r.datos.id);
    if (!guardado)
        return false;
    nombreCargado_ = r.datos.nombre;
    // The list row gets the saved name and the wallet mark as "S" or "N", in the same state the
    // save ran in.
    F_ActualizaFormaCobroLista(PlObjeto(), RegistroId(), r.datos.nombre,
                               r.datos.usarMonedero ? QStringLiteral("S") : QStringLiteral("N"), EstadoEdicion());
    return true;
}

bool FormasCobro::EliminarRegistro() { return F_EliminarFormaCobro(PlObjeto(), RegistroId()); }

void F_AbrirDatosFormaCobro(int id, Grid *PlObjeto, QWidget *duenio)
{
    EditorBase::AbrirExistente<FormasCobro>(id, PlObjeto, duenio);
}

bool F_LlenarComboMonedas(QComboBox *combo, bool recargar)
{
    db::Recordset &rs = Monedas();
    // Reloading closes the cached set, so the next check reads the currencies from the database
    // again.
    if (recargar)
        rs.cerrar();
    bool resultado = true;
    if (!rs.abierto()) {
        db::Conexion c;
        resultado = ConectarEmpresa(c, false)
            && db::F_EjecutarSQL(c, QStringLiteral("SELECT MONEDA_ID, SIMBOLO, ES_PREDET ") + QStringLiteral("FROM ")
                                        + QStringLiteral("MONEDAS "),
                                 &rs, false);
        // Detached so the set stays usable after the connection below is closed.
        rs.detach();
        if (c.abierta())
            db::F_DesconectarBD(c, false);
        if (!resultado)
            rs.cerrar();
    }
    // A null combo only refreshes the cache; the result tells whether the read succeeded.
    if (!combo || !rs.abierto())
        return resultado;
    try {
        if (rs.recordCount() > 0) {
            rs.setFilter(QString());
            rs.setSort(QStringLiteral("SIMBOLO ASC"));
            rs.moveFirst();
            if (recargar)
                combo->clear();
            // The first item added to an empty combo becomes its choice; only
            // the ERP's default currency may be chosen for the user.
            const int previa = combo->count() > 0 ? combo->currentIndex() : -1;
            for (; !rs.eof(); rs.moveNext())
                combo->addItem(rs.campo(QStringLiteral("SIMBOLO")).aTexto(),
                               rs.campo(QStringLiteral("MONEDA_ID")).aEntero());
            combo->setCurrentIndex(previa);
            // The filter narrows the set to the default currency; when there is none, the
            // selection from previa stays.
            rs.setFilter(QStringLiteral("ES_PREDET='S'"));
            if (rs.recordCount() > 0) {
                rs.moveFirst();
                combo->setCurrentIndex(
                    F_BuscarEnCombo(rs.campo(QStringLiteral("MONEDA_ID")).aEntero(), combo, QString()));
            }
        }
        // The filter is removed and the set rewound so that the next call finds the cache whole.
        rs.setFilter(QString());
        rs.moveFirst();
    } catch (const db::DbError &) {
        // The query names its fields, so this only happens with an unreadable set.
        rs.cerrar();
        return false;
    }
    return resultado;
}

} // namespace sx
