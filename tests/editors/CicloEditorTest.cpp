// SPDX-License-Identifier: Apache-2.0
// The lifecycle shared by the editors, driven through the customer type and
// payment method editors with real events: opening list rows, the reuse of an
// open editor, the close protocol, F5/F6, Modificar, Eliminar, the name box.
#include "PruebaEditores.h"
#include "Foco.h"

#include "config/Configuracion.h"
#include "editors/FormasCobro.h"
#include "editors/TiposClientes.h"

#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace sx::test {
namespace {

// Object name of the customer type editor's name box, used by every lookup below.
const QString kTxt = QStringLiteral("TxtNombreTipoCliente");

// Fixture driving the customer type editor from the main window's list, with helpers for the view
// state and the new-record state.
class CicloEditor : public PruebaEditores {
protected:
    // Works as the company fixture's SYSDBA.
    QString usuarioSesion() const override { return QString(); }

    // Returns the open customer type window found by its form name, or nullptr; the static_cast
    // relies on that form name being registered only by TiposClientes.
    TiposClientes *editor() { return static_cast<TiposClientes *>(EditorBase::Ventana(TiposClientes::kForma)); }

    // Opens a customer type from the list shown, as the main window does.
    TiposClientes *abrir(const QString &nombre)
    {
        // Looks the id up by name, then opens it the way the main window does, from the list shown
        // and with the main window as parent.
        F_AbrirDesdeLista(idDe(QStringLiteral("TIPOS_CLIENTES"), nombre), QStringLiteral("TIPOS_CLIENTES"), lista(),
                          principal);
        return editor();
    }

    QString nombreEnBase(int id)
    {
        // Reads the name from the database, so a test can tell a saved change from one that is
        // only on screen.
        return valorDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("TIPO_CLIENTE_ID"), id, QStringLiteral("NOMBRE"));
    }

    // What the view state shows: the record, locked, only Modificar and Eliminar usable.
    void esperarVista(EditorBase *e, const QString &nombre)
    {
        // A failed ASSERT here returns only from the helper; the calling test goes on.
        ASSERT_TRUE(e);
        // View state: consulting, visible, name shown read-only, the check box disabled, only
        // Modificar and Eliminar enabled.
        EXPECT_EQ(e->EstadoEdicion(), ESTADO_CONSULTA);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), nombre);
        EXPECT_TRUE(hijo<QLineEdit>(e, kTxt)->isReadOnly());
        EXPECT_FALSE(hijo<QCheckBox>(e, QStringLiteral("ChkUsarParaMonedero"))->isEnabled());
        EXPECT_EQ(hijo<QLabel>(e, QStringLiteral("LblAccionTipoCliente"))->text(), QStringLiteral("Tipo cliente"));
        EXPECT_TRUE(hijo<QAbstractButton>(e, QStringLiteral("BtnModificar"))->isEnabled());
        EXPECT_TRUE(hijo<QAbstractButton>(e, QStringLiteral("BtnEliminar"))->isEnabled());
        EXPECT_FALSE(hijo<QAbstractButton>(e, QStringLiteral("BtnGuardaryNuevo"))->isEnabled());
        EXPECT_FALSE(hijo<QAbstractButton>(e, QStringLiteral("BtnGuardaryCerrar"))->isEnabled());
    }

    // What a new record shows: empty, unlocked, Modificar and Eliminar disabled.
    void esperarNuevo(EditorBase *e)
    {
        ASSERT_TRUE(e);
        // New state: unsaved, empty and editable name, an enabled and unchecked check box, and the
        // "Nuevo" caption.
        EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);
        EXPECT_FALSE(e->Guardado());
        EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), QString());
        EXPECT_FALSE(hijo<QLineEdit>(e, kTxt)->isReadOnly());
        EXPECT_TRUE(hijo<QCheckBox>(e, QStringLiteral("ChkUsarParaMonedero"))->isEnabled());
        EXPECT_FALSE(hijo<QCheckBox>(e, QStringLiteral("ChkUsarParaMonedero"))->isChecked());
        EXPECT_EQ(hijo<QLabel>(e, QStringLiteral("LblAccionTipoCliente"))->text(),
                  QStringLiteral("Nuevo tipo cliente"));
        EXPECT_FALSE(hijo<QAbstractButton>(e, QStringLiteral("BtnModificar"))->isEnabled());
        EXPECT_FALSE(hijo<QAbstractButton>(e, QStringLiteral("BtnEliminar"))->isEnabled());
        EXPECT_TRUE(hijo<QAbstractButton>(e, QStringLiteral("BtnGuardaryNuevo"))->isEnabled());
    }
};

// ---- opening rows of the main window's list ----

enum class Disparo { DobleClic, Enter, CmdAbrir };

// Opens the list's current row in one of three ways: double click, Enter, or the main window's
// CmdAbrir button.
class AbrirFila : public CicloEditor, public ::testing::WithParamInterface<Disparo> {
protected:
    void disparar()
    {
        switch (GetParam()) {
        // Double-clicks the current row, or row 1 when there is none (CurRow 0).
        case Disparo::DobleClic: dobleClicFila(lista()->CurRow() ? lista()->CurRow() : 1); break;
        case Disparo::Enter:
            lista()->setFocus();
            QTest::keyClick(lista(), Qt::Key_Return);
            break;
        case Disparo::CmdAbrir: clic(principal, QStringLiteral("CmdAbrir")); break;
        }
    }
};

// Whichever trigger is used, the editor opens in view state on the row's record, remembers the
// list, and is a non-modal top-level window owned by the main window.
TEST_P(AbrirFila, AbreElRegistroDeLaFilaEnSuEditor)
{
    mostrarLista(kListaTiposClientes);
    const int id = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mayoreo"));
    const int fila = filaDe(QStringLiteral("TIPO_CLIENTE_ID"), id);
    ASSERT_GT(fila, 0);
    lista()->SetCurCell(fila, QStringLiteral("NOMBRE"));
    disparar();

    TiposClientes *e = editor();
    esperarVista(e, QStringLiteral("Mayoreo"));
    EXPECT_EQ(e->RegistroId(), id);
    // PlObjeto is the list the editor was opened from.
    EXPECT_EQ(e->PlObjeto(), lista());
    // Non-modal, owned by the main window.
    EXPECT_TRUE(e->isWindow());
    EXPECT_EQ(e->parentWidget(), principal.data());
    EXPECT_FALSE(e->isModal());
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

// With no list shown nothing opens and no message appears.
TEST_P(AbrirFila, SinListaElegidaNoAbreNada)
{
    disparar();
    EXPECT_EQ(EditorBase::Ventana(TiposClientes::kForma), nullptr);
    EXPECT_EQ(EditorBase::Ventana(FormasCobro::kForma), nullptr);
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

TEST_P(AbrirFila, SinFilaActualNoAbreNada)
{
    mostrarLista(kListaFormasCobro);
    ASSERT_GT(lista()->RowCount(), 0);
    // Row and column 0 leave the list with no current cell.
    lista()->SetCurCell(0, 0);
    if (GetParam() == Disparo::DobleClic) {
        // A double click below the last row.
        const QRect ultima = lista()->CellRect(lista()->RowCount(), 1);
        const QPoint debajo(ultima.center().x(), ultima.bottom() + 40);
        ASSERT_LT(debajo.y(), lista()->viewport()->height());
        QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, debajo);
    } else {
        disparar();
    }
    EXPECT_EQ(EditorBase::Ventana(FormasCobro::kForma), nullptr);
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Disparos, AbrirFila, ::testing::Values(Disparo::DobleClic, Disparo::Enter, Disparo::CmdAbrir));

// The table name passed to F_AbrirDesdeLista selects the editor, whatever list is shown.
TEST_F(CicloEditor, AbrirDesdeListaEligeElEditorPorLaTabla)
{
    mostrarLista(kListaFormasCobro);
    const int forma = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Cheque"));
    // The table string here is FORMAS_COBROS, and it must open the payment method editor.
    F_AbrirDesdeLista(forma, QStringLiteral("FORMAS_COBROS"), lista(), principal);
    EditorBase *fc = EditorBase::Ventana(FormasCobro::kForma);
    ASSERT_TRUE(fc);
    EXPECT_EQ(fc->RegistroId(), forma);
    EXPECT_EQ(EditorBase::Ventana(TiposClientes::kForma), nullptr);

    const int tipo = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Empleados"));
    F_AbrirDesdeLista(tipo, QStringLiteral("TIPOS_CLIENTES"), lista(), principal);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->RegistroId(), tipo);

    // Adds a wallet policy, then reads its id back by name.
    sql(QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, ACTIVO) "
                       "VALUES (-1, 'Clientes leales', 5, 'S')"));
    const int politica = static_cast<int>(entero(QStringLiteral(
        "SELECT POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO WHERE NOMBRE='Clientes leales'")));
    F_AbrirDesdeLista(politica, QStringLiteral("POLITICAS_MONEDERO"), lista(), principal);
    ASSERT_TRUE(EditorBase::Ventana(QStringLiteral("PoliticasMonedero")));
    EXPECT_EQ(EditorBase::Ventana(QStringLiteral("PoliticasMonedero"))->RegistroId(), politica);

    // A table no editor answers to changes nothing.
    F_AbrirDesdeLista(tipo, QStringLiteral("CLIENTES"), lista(), principal);
    F_AbrirDesdeLista(tipo, QStringLiteral("tipos_clientes"), lista(), principal);
    EXPECT_EQ(editor()->RegistroId(), tipo);
    EXPECT_EQ(EditorBase::Ventana(FormasCobro::kForma)->RegistroId(), forma);
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

TEST_F(CicloEditor, RegistroQueYaNoExisteLoDiceYNoMuestraLaVentana)
{
    mostrarLista(kListaTiposClientes);
    // The id 987654 names no customer type, so a warning is shown and no window is left.
    F_AbrirDesdeLista(987654, QStringLiteral("TIPOS_CLIENTES"), lista(), principal);
    esperarMensaje(kRegistroInexistente, Icono::Advertencia);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(EditorBase::Abierto(TiposClientes::kForma));

    // With a record on screen, the window goes rather than keep a record the user left.
    mensajes->mostrados.clear();
    // The same happens with a record already on screen: the window is removed rather than kept.
    ASSERT_TRUE(abrir(QStringLiteral("Mayoreo")));
    F_AbrirDesdeLista(987654, QStringLiteral("TIPOS_CLIENTES"), lista(), principal);
    esperarMensaje(kRegistroInexistente, Icono::Advertencia);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(EditorBase::Abierto(TiposClientes::kForma));
}

// ---- reuse of an open editor ----

TEST_F(CicloEditor, SegundoRegistroEnVistaReemplazaAlPrimeroSinPreguntar)
{
    mostrarLista(kListaTiposClientes);
    // Opening a second record while the first is only viewed reuses the same window without
    // asking.
    TiposClientes *primero = abrir(QStringLiteral("Mayoreo"));
    ASSERT_TRUE(primero);
    TiposClientes *segundo = abrir(QStringLiteral("Empleados"));
    EXPECT_EQ(segundo, primero);
    esperarVista(segundo, QStringLiteral("Empleados"));
    EXPECT_EQ(segundo->RegistroId(), idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Empleados")));
    EXPECT_TRUE(EditorBase::Abierto(TiposClientes::kForma));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

// Opening another record while one is being modified asks whether to save, for each of the three
// answers.
class ReusoEnModificacion : public CicloEditor, public ::testing::WithParamInterface<Respuesta> {};

TEST_P(ReusoEnModificacion, PreguntaSiGuardarYRespetaLaRespuesta)
{
    mostrarLista(kListaTiposClientes);
    const int mayoreo = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mayoreo"));
    TiposClientes *e = abrir(QStringLiteral("Mayoreo"));
    ASSERT_TRUE(e);
    // Activated first, so clicks and typing reach the editor.
    activar(e);
    clic(e, QStringLiteral("BtnModificar"));
    escribir(hijo<QLineEdit>(e, kTxt), QStringLiteral("Mayoreo norte"));

    // Sets the answer that the next question will get.
    mensajes->responder(GetParam());
    EXPECT_EQ(abrir(QStringLiteral("Empleados")), e);
    ASSERT_GE(mensajes->mostrados.size(), 1);
    // The question offers Yes, No and Cancel, with Cancel as the default.
    esperarPregunta(mensajes->mostrados.first(), kPreguntaGuardarCambios, Botones::SiNoCancelar, Respuesta::Cancelar);
    EXPECT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
    EXPECT_TRUE(EditorBase::Abierto(TiposClientes::kForma));

    // Cancel keeps the edited first record; No drops the edit and shows the second; the default
    // branch, for Si, saves the edit before showing the second.
    switch (GetParam()) {
    case Respuesta::Cancelar:
        // The first record stays for further editing; the second is not read.
        EXPECT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
        EXPECT_EQ(e->RegistroId(), mayoreo);
        EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), QStringLiteral("Mayoreo norte"));
        EXPECT_FALSE(hijo<QLineEdit>(e, kTxt)->isReadOnly());
        // Nothing was written to the database.
        EXPECT_EQ(nombreEnBase(mayoreo), QStringLiteral("Mayoreo"));
        break;
    case Respuesta::No:
        esperarVista(e, QStringLiteral("Empleados"));
        EXPECT_EQ(nombreEnBase(mayoreo), QStringLiteral("Mayoreo"));
        EXPECT_EQ(lista()->CellText(filaDe(QStringLiteral("TIPO_CLIENTE_ID"), mayoreo), QStringLiteral("NOMBRE")),
                  QStringLiteral("Mayoreo"));
        break;
    default:
        esperarVista(e, QStringLiteral("Empleados"));
        EXPECT_EQ(nombreEnBase(mayoreo), QStringLiteral("Mayoreo norte"));
        EXPECT_EQ(lista()->CellText(filaDe(QStringLiteral("TIPO_CLIENTE_ID"), mayoreo), QStringLiteral("NOMBRE")),
                  QStringLiteral("Mayoreo norte"));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Respuestas, ReusoEnModificacion,
                         ::testing::Values(Respuesta::Cancelar, Respuesta::No, Respuesta::Si));

// A save that fails during a close keeps the window, its state and its record,
// whether the close came from the window itself or from opening another record.
class GuardarQueFallaAlCerrar : public CicloEditor, public ::testing::WithParamInterface<bool> {};

// porReuso picks the trigger of the close: opening another record (true) or closing the window
// (false).
TEST_P(GuardarQueFallaAlCerrar, MantieneLaVentanaConSuRegistro)
{
    const bool porReuso = GetParam();
    mostrarLista(kListaTiposClientes);
    const int mayoreo = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mayoreo"));
    QPointer<TiposClientes> e = abrir(QStringLiteral("Mayoreo"));
    ASSERT_TRUE(e);
    activar(e);
    clic(e, QStringLiteral("BtnModificar"));
    // A name of spaces only, which fails validation when saved.
    escribir(hijo<QLineEdit>(e, kTxt), QStringLiteral("   "));

    // Answering Si to the save question leads to the failed save.
    mensajes->responder(Respuesta::Si);
    if (porReuso)
        abrir(QStringLiteral("Empleados"));
    else
        EXPECT_FALSE(e->close());
    // Runs pending deferred deletions, so a window queued for deletion would already be gone and
    // the QPointer would be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Two messages: the save question, then the validation warning.
    ASSERT_EQ(mensajes->mostrados.size(), 2) << mensajes->textos().join(u'|').toStdString();
    esperarPregunta(mensajes->mostrados[0], kPreguntaGuardarCambios, Botones::SiNoCancelar, Respuesta::Cancelar);
    EXPECT_EQ(mensajes->mostrados[1].texto,
              QStringLiteral("El nombre del tipo de cliente no ha sido indicado. Por favor indíquelo antes de "
                             "continuar."));
    EXPECT_EQ(mensajes->mostrados[1].icono, Icono::Advertencia);
    EXPECT_EQ(mensajes->mostrados[1].titulo, kTituloComun);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(EditorBase::Abierto(TiposClientes::kForma));
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
    EXPECT_EQ(e->RegistroId(), mayoreo);

    // A later save still writes the same record.
    escribir(hijo<QLineEdit>(e, kTxt), QStringLiteral("Medio mayoreo"));
    mensajes->mostrados.clear();
    // F6 saves and closes; once deletions have run, the QPointer must be null.
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(nombreEnBase(mayoreo), QStringLiteral("Medio mayoreo"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(e);
}

INSTANTIATE_TEST_SUITE_P(CierreYReuso, GuardarQueFallaAlCerrar, ::testing::Values(false, true));

// Asking for a new record while an unsaved new one is open asks whether to leave it without
// saving.
TEST_F(CicloEditor, NuevoMientrasHayUnNuevoSinGuardar)
{
    mostrarLista(kListaTiposClientes);
    // Held in a QPointer so its deletion can be detected after Yes.
    QPointer<TiposClientes> e = EditorBase::AbrirNuevo<TiposClientes>(lista(), principal);
    esperarNuevo(e);
    // Moved so the reopened window's position can be compared.
    e->move(140, 90);
    hijo<QLineEdit>(e, kTxt)->setText(QStringLiteral("Sin guardar"));

    // No: the unsaved record stays.
    mensajes->responder(Respuesta::No);
    // Answering No returns nullptr and leaves the unsaved record untouched.
    EXPECT_EQ(EditorBase::AbrirNuevo<TiposClientes>(lista(), principal), nullptr);
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    esperarPregunta(mensajes->mostrados[0], kPreguntaSalirSinGuardar, Botones::SiNo, Respuesta::No);
    ASSERT_TRUE(e);
    EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), QStringLiteral("Sin guardar"));
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);

    // Yes: the window closes and opens again empty, where it was.
    mensajes->mostrados.clear();
    mensajes->responder(Respuesta::Si);
    // Answering Yes closes the old window and returns a new, empty one.
    TiposClientes *otra = EditorBase::AbrirNuevo<TiposClientes>(lista(), principal);
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    esperarPregunta(mensajes->mostrados[0], kPreguntaSalirSinGuardar, Botones::SiNo, Respuesta::No);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(e);
    ASSERT_TRUE(otra);
    esperarNuevo(otra);
    EXPECT_EQ(otra->pos(), QPoint(140, 90));
    // The position is stored in twips: the pixel value times kTwipsPorPixel, for example 140 px is
    // stored as 140 * kTwipsPorPixel.
    EXPECT_EQ(LeerConfig(kAppSaldexa, QStringLiteral("F_TiposClientes"), QStringLiteral("Left")),
              QString::number(140 * kTwipsPorPixel));
    EXPECT_EQ(LeerConfig(kAppSaldexa, QStringLiteral("F_TiposClientes"), QStringLiteral("Top")),
              QString::number(90 * kTwipsPorPixel));
    EXPECT_EQ(mensajes->mostrados.size(), 1);
}

TEST_F(CicloEditor, VentanaNuevaSinPosicionGuardadaSaleCentrada)
{
    // Without a saved position the window is centred: x is within 1 px of (screen width − window
    // width) / 2, and y likewise.
    TiposClientes *e = EditorBase::AbrirNuevo<TiposClientes>(nullptr, principal);
    ASSERT_TRUE(e);
    const QRect pantalla = e->screen()->geometry();
    EXPECT_NEAR(e->pos().x(), (pantalla.width() - e->width()) / 2, 1);
    EXPECT_NEAR(e->pos().y(), (pantalla.height() - e->height()) / 2, 1);
}

// ---- commands ----

TEST_F(CicloEditor, F5YF6EnVistaNoHacenNada)
{
    // In view state F5 and F6 change neither the window, the list nor the database.
    mostrarLista(kListaTiposClientes);
    TiposClientes *e = abrir(QStringLiteral("Mayoreo"));
    ASSERT_TRUE(e);
    activar(e);
    const QStringList antes = Columna(lista(), QStringLiteral("NOMBRE"));
    const qint64 tipos = entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES"));

    QTest::keyClick(e, Qt::Key_F5);
    // F5 goes to the window and F6 to the name box, so both targets are covered.
    QTest::keyClick(hijo<QLineEdit>(e, kTxt), Qt::Key_F6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(editor(), e);
    esperarVista(e, QStringLiteral("Mayoreo"));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
    EXPECT_EQ(Columna(lista(), QStringLiteral("NOMBRE")), antes);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES")), tipos);
}

// Escape in a new record neither closes the window nor clears the typed text.
TEST_F(CicloEditor, EscapeNoCierraNiCambiaNada)
{
    mostrarLista(kListaTiposClientes);
    TiposClientes *e = EditorBase::AbrirNuevo<TiposClientes>(lista(), principal);
    activar(e);
    QTest::keyClicks(hijo<QLineEdit>(e, kTxt), QStringLiteral("Nuevo"));
    QTest::keyClick(hijo<QLineEdit>(e, kTxt), Qt::Key_Escape);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), QStringLiteral("Nuevo"));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

// F5 and the button do the same; so do F6 and its button.
class Guardar : public CicloEditor, public ::testing::WithParamInterface<bool> {
protected:
    // A true parameter presses the key in the name box; false clicks the matching button.
    void ejecutar(EditorBase *e, Qt::Key tecla, const QString &boton)
    {
        if (GetParam())
            QTest::keyClick(hijo<QLineEdit>(e, kTxt), tecla);
        else
            clic(e, boton);
    }
};

// Save and New writes the record, appends it as the list's last row with its new id, and resets
// the editor to an empty new record.
TEST_P(Guardar, GuardarYNuevoDejaUnNuevoVacioConElFocoEnElNombre)
{
    mostrarLista(kListaTiposClientes);
    const int filas = lista()->RowCount();
    TiposClientes *e = EditorBase::AbrirNuevo<TiposClientes>(lista(), principal);
    activar(e);
    QTest::keyClicks(hijo<QLineEdit>(e, kTxt), QStringLiteral("Socios"));
    ejecutar(e, Qt::Key_F5, QStringLiteral("BtnGuardaryNuevo"));

    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    ASSERT_EQ(editor(), e);
    esperarNuevo(e);
    EXPECT_TRUE(ConFoco(hijo<QLineEdit>(e, kTxt)));
    // A new record has id 0 until it is saved.
    EXPECT_EQ(e->RegistroId(), 0);
    ASSERT_EQ(lista()->RowCount(), filas + 1);
    EXPECT_EQ(lista()->CellText(filas + 1, QStringLiteral("NOMBRE")), QStringLiteral("Socios"));
    const int id = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Socios"));
    EXPECT_GT(id, 0);
    EXPECT_EQ(lista()->CellText(filas + 1, QStringLiteral("TIPO_CLIENTE_ID")), QString::number(id));

    // Closing the empty new record still asks.
    mensajes->responder(Respuesta::No);
    // Closing the empty new record left by Save and New still asks before leaving.
    EXPECT_FALSE(e->close());
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    esperarPregunta(mensajes->mostrados[0], kPreguntaSalirSinGuardar, Botones::SiNo, Respuesta::No);
}

// Save and Close saves the edit and closes without any question.
TEST_P(Guardar, GuardarYCerrarCierraSinPreguntar)
{
    mostrarLista(kListaTiposClientes);
    QPointer<TiposClientes> e = abrir(QStringLiteral("Empleados"));
    ASSERT_TRUE(e);
    activar(e);
    clic(e, QStringLiteral("BtnModificar"));
    escribir(hijo<QLineEdit>(e, kTxt), QStringLiteral("Empleados y familia"));
    ejecutar(e, Qt::Key_F6, QStringLiteral("BtnGuardaryCerrar"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_FALSE(e);
    EXPECT_FALSE(EditorBase::Abierto(TiposClientes::kForma));
    // Looked up by the new name, so this passes only if the rename reached the database.
    EXPECT_EQ(nombreEnBase(idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Empleados y familia"))),
              QStringLiteral("Empleados y familia"));
}

// Saving an empty name shows a warning and leaves the new record unsaved, with the focus back in
// the name box.
TEST_P(Guardar, GuardarQueNoValidaNoCambiaNada)
{
    mostrarLista(kListaTiposClientes);
    TiposClientes *e = EditorBase::AbrirNuevo<TiposClientes>(lista(), principal);
    activar(e);
    ejecutar(e, Qt::Key_F6, QStringLiteral("BtnGuardaryCerrar"));
    esperarMensaje(QStringLiteral("El nombre del tipo de cliente no ha sido indicado. Por favor indíquelo antes "
                                  "de continuar."),
                   Icono::Advertencia);
    ASSERT_EQ(editor(), e);
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);
    EXPECT_FALSE(e->Guardado());
    EXPECT_TRUE(ConFoco(hijo<QLineEdit>(e, kTxt)));
}

// Cases are named Tecla for the key and Boton for the button.
INSTANTIATE_TEST_SUITE_P(TeclasYBotones, Guardar, ::testing::Values(true, false),
                         [](const auto &i) { return i.param ? "Tecla" : "Boton"; });

// Closing after Modificar asks to save even when nothing was changed; Cancel keeps the window and
// No closes it.
TEST_F(CicloEditor, ModificarYCerrarPreguntaAunqueNadaCambio)
{
    mostrarLista(kListaTiposClientes);
    QPointer<TiposClientes> e = abrir(QStringLiteral("Distribuidores"));
    ASSERT_TRUE(e);
    activar(e);
    clic(e, QStringLiteral("BtnModificar"));

    EXPECT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
    QLineEdit *nombre = hijo<QLineEdit>(e, kTxt);
    EXPECT_FALSE(nombre->isReadOnly());
    EXPECT_TRUE(ConFoco(nombre));
    // Modificar selects the whole name in the box.
    EXPECT_EQ(nombre->selectedText(), QStringLiteral("Distribuidores"));
    EXPECT_TRUE(hijo<QCheckBox>(e, QStringLiteral("ChkUsarParaMonedero"))->isEnabled());
    EXPECT_FALSE(hijo<QAbstractButton>(e, QStringLiteral("BtnModificar"))->isEnabled());
    EXPECT_FALSE(hijo<QAbstractButton>(e, QStringLiteral("BtnEliminar"))->isEnabled());
    EXPECT_TRUE(hijo<QAbstractButton>(e, QStringLiteral("BtnGuardaryCerrar"))->isEnabled());

    mensajes->responder(Respuesta::Cancelar);
    EXPECT_FALSE(e->close());
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    esperarPregunta(mensajes->mostrados[0], kPreguntaGuardarCambios, Botones::SiNoCancelar, Respuesta::Cancelar);
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);

    // No drops the (absent) changes and closes.
    mensajes->responder(Respuesta::No);
    EXPECT_TRUE(e->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(e);
    EXPECT_FALSE(EditorBase::Abierto(TiposClientes::kForma));
    EXPECT_EQ(mensajes->mostrados.size(), 2);
}

// Closing the main window goes through the editor's close question; Cancel stops the main window
// closing.
TEST_F(CicloEditor, CerrarLaVentanaPrincipalPasaPorElCierreDelEditor)
{
    mostrarLista(kListaTiposClientes);
    QPointer<TiposClientes> e = abrir(QStringLiteral("Mayoreo"));
    ASSERT_TRUE(e);
    clic(e, QStringLiteral("BtnModificar"));

    mensajes->responder(Respuesta::Cancelar);
    EXPECT_FALSE(principal->close());
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    esperarPregunta(mensajes->mostrados[0], kPreguntaGuardarCambios, Botones::SiNoCancelar, Respuesta::Cancelar);
    EXPECT_TRUE(principal->isVisible());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);

    mensajes->responder(Respuesta::No);
    EXPECT_TRUE(principal->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(e);
    EXPECT_FALSE(EditorBase::Abierto(TiposClientes::kForma));
}

// A window in view state closes without a question and stores its position and size, which the
// next editor opened takes back.
TEST_F(CicloEditor, VistaCierraSinPreguntarYGuardaLaPosicion)
{
    mostrarLista(kListaTiposClientes);
    QPointer<TiposClientes> e = abrir(QStringLiteral("Mayoreo"));
    ASSERT_TRUE(e);
    e->move(210, 120);
    e->resize(500, 300);
    EXPECT_TRUE(e->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(e);
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
    const QString seccion = QStringLiteral("F_TiposClientes");
    // Stored in twips: pixels times kTwipsPorPixel.
    EXPECT_EQ(LeerConfig(kAppSaldexa, seccion, QStringLiteral("Left")), QString::number(210 * kTwipsPorPixel));
    EXPECT_EQ(LeerConfig(kAppSaldexa, seccion, QStringLiteral("Width")), QString::number(500 * kTwipsPorPixel));

    TiposClientes *otra = abrir(QStringLiteral("Empleados"));
    ASSERT_TRUE(otra);
    EXPECT_EQ(otra->pos(), QPoint(210, 120));
    EXPECT_EQ(otra->size(), QSize(500, 300));
}

// nuevoTipo inserts a customer type and returns its id. The name is pasted into the SQL text, so
// it must not contain an apostrophe.
class Eliminar : public CicloEditor {
protected:
    int nuevoTipo(const QString &nombre)
    {
        sql(QStringLiteral("INSERT INTO TIPOS_CLIENTES (TIPO_CLIENTE_ID, NOMBRE, ES_PREDET) VALUES (-1, '")
            + nombre + QStringLiteral("', 'N')"));
        return idDe(QStringLiteral("TIPOS_CLIENTES"), nombre);
    }
};

// A delete confirmed with Yes removes the record and its list row, and leaves an empty new record
// with the focus in the name box.
TEST_F(Eliminar, ExitosoDejaUnNuevoVacioYQuitaLaFila)
{
    const int id = nuevoTipo(QStringLiteral("Temporal"));
    mostrarLista(kListaTiposClientes);
    ASSERT_GT(filaDe(QStringLiteral("TIPO_CLIENTE_ID"), id), 0);
    const int filas = lista()->RowCount();
    TiposClientes *e = abrir(QStringLiteral("Temporal"));
    ASSERT_TRUE(e);
    activar(e);

    clic(e, QStringLiteral("BtnEliminar"));
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    esperarPregunta(mensajes->mostrados[0], kPreguntaEliminar, Botones::SiNo, Respuesta::Si);
    ASSERT_EQ(editor(), e);
    esperarNuevo(e);
    EXPECT_TRUE(ConFoco(hijo<QLineEdit>(e, kTxt)));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=") + QString::number(id)),
              0);
    EXPECT_EQ(filaDe(QStringLiteral("TIPO_CLIENTE_ID"), id), 0);
    EXPECT_EQ(lista()->RowCount(), filas - 1);
}

// Answering No to the delete question keeps the record, its row and the view state.
TEST_F(Eliminar, ContestarNoNoEliminaNada)
{
    const int id = nuevoTipo(QStringLiteral("Temporal"));
    mostrarLista(kListaTiposClientes);
    TiposClientes *e = abrir(QStringLiteral("Temporal"));
    ASSERT_TRUE(e);
    mensajes->responder(Respuesta::No);
    clic(e, QStringLiteral("BtnEliminar"));
    EXPECT_EQ(mensajes->mostrados.size(), 1);
    esperarVista(e, QStringLiteral("Temporal"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=") + QString::number(id)),
              1);
    EXPECT_GT(filaDe(QStringLiteral("TIPO_CLIENTE_ID"), id), 0);
}

// The database refuses the delete of Mostrador; after the Yes answer comes an error, and the
// window stays as it was.
TEST_F(Eliminar, RechazadoDejaLaVentanaComoEstaba)
{
    // Mostrador has customers.
    mostrarLista(kListaTiposClientes);
    const int id = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mostrador"));
    TiposClientes *e = abrir(QStringLiteral("Mostrador"));
    ASSERT_TRUE(e);
    clic(e, QStringLiteral("BtnEliminar"));
    ASSERT_EQ(mensajes->mostrados.size(), 2) << mensajes->textos().join(u'|').toStdString();
    esperarPregunta(mensajes->mostrados[0], kPreguntaEliminar, Botones::SiNo, Respuesta::Si);
    EXPECT_EQ(mensajes->mostrados[1].texto, QStringLiteral("Este tipo de cliente no se puede eliminar, debido a que "
                                                            "esta asignado a algún documento."));
    EXPECT_EQ(mensajes->mostrados[1].icono, Icono::Error);
    EXPECT_EQ(mensajes->mostrados[1].titulo, kTituloComun);
    esperarVista(e, QStringLiteral("Mostrador"));
    EXPECT_EQ(e->RegistroId(), id);
    EXPECT_GT(filaDe(QStringLiteral("TIPO_CLIENTE_ID"), id), 0);
}

// ---- the name box ----

TEST_F(CicloEditor, PrimeraLetraDelNombreEnMayuscula)
{
    // A name box holding one character shows it in upper case. Longer texts stay exactly as typed
    // or pasted.
    TiposClientes *e = EditorBase::AbrirNuevo<TiposClientes>(nullptr, principal);
    activar(e);
    QLineEdit *nombre = hijo<QLineEdit>(e, kTxt);
    nombre->setFocus();

    // Typing one character into the empty box gives "A", and the caret stays after it.
    QTest::keyClick(nombre, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(nombre->text(), QStringLiteral("A"));
    EXPECT_EQ(nombre->cursorPosition(), 1);
    QTest::keyClicks(nombre, QStringLiteral("bono"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Abono"));

    // Longer texts stay as typed, wherever the caret is.
    nombre->setText(QStringLiteral("mayoreo"));
    nombre->setCursorPosition(0);
    QTest::keyClick(nombre, Qt::Key_X);
    EXPECT_EQ(nombre->text(), QStringLiteral("xmayoreo"));

    // Deleting down to one character upper-cases it too.
    nombre->setText(QStringLiteral("ab"));
    nombre->setCursorPosition(2);
    QTest::keyClick(nombre, Qt::Key_Backspace);
    EXPECT_EQ(nombre->text(), QStringLiteral("A"));

    // Pasting one character, and pasting more.
    nombre->clear();
    // Pasting a single "ñ" gives "Ñ"; pasting "ñu" keeps it lower-case.
    QGuiApplication::clipboard()->setText(QStringLiteral("ñ"));
    QTest::keyClick(nombre, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nombre->text(), QStringLiteral("Ñ"));
    EXPECT_EQ(nombre->cursorPosition(), 1);
    nombre->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("ñu"));
    QTest::keyClick(nombre, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nombre->text(), QStringLiteral("ñu"));
}

// Enter in the name box and then in the check box each moves the focus on, without toggling the
// box or closing the window.
TEST_F(CicloEditor, EnterEnElNombreYLaCasillaPasaAlSiguienteControl)
{
    TiposClientes *e = EditorBase::AbrirNuevo<TiposClientes>(nullptr, principal);
    activar(e);
    QLineEdit *nombre = hijo<QLineEdit>(e, kTxt);
    QCheckBox *casilla = hijo<QCheckBox>(e, QStringLiteral("ChkUsarParaMonedero"));
    nombre->setFocus();
    QTest::keyClicks(nombre, QStringLiteral("Socios"));
    QTest::keyClick(nombre, Qt::Key_Return);
    EXPECT_TRUE(ConFoco(casilla));
    EXPECT_EQ(nombre->text(), QStringLiteral("Socios"));
    QTest::keyClick(casilla, Qt::Key_Return);
    EXPECT_TRUE(SinFoco(casilla));
    EXPECT_FALSE(casilla->isChecked());
    EXPECT_TRUE(e->isVisible());

    // Entering the name box selects its whole text.
    casilla->setFocus();
    // Backtab into the name box selects its whole text.
    QTest::keyClick(casilla, Qt::Key_Backtab);
    ASSERT_TRUE(ConFoco(nombre));
    EXPECT_EQ(nombre->selectedText(), QStringLiteral("Socios"));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

// ---- clearing and locking a window's inputs ----

class ControlesVentana : public ::testing::Test {
protected:
    // A window with one input of each kind. The grid sits inside a tab widget and has one column
    // and two rows.
    void SetUp() override
    {
        texto = new QLineEdit(QStringLiteral("hola"), &ventana);
        combo = new QComboBox(&ventana);
        combo->setEditable(true);
        combo->addItems({QStringLiteral("Uno"), QStringLiteral("Dos")});
        combo->setCurrentIndex(1);
        fijo = new QComboBox(&ventana);
        fijo->addItems({QStringLiteral("A"), QStringLiteral("B")});
        fijo->setCurrentIndex(0);
        casilla = new QCheckBox(&ventana);
        casilla->setChecked(true);
        boton = new QPushButton(QStringLiteral("Ok"), &ventana);
        etiqueta = new QLabel(QStringLiteral("Etiqueta"), &ventana);
        lista = new QListWidget(&ventana);
        lista->addItems({QStringLiteral("x"), QStringLiteral("y")});
        pestanas = new QTabWidget(&ventana);
        grid = new Grid(pestanas);
        pestanas->addTab(grid, QStringLiteral("Grid"));
        grid->AddCol(QStringLiteral("A"));
        grid->AddRow();
        grid->AddRow();
        grid->SetCellValue(1, QStringLiteral("A"), QStringLiteral("z"));
    }

    // Owns every control created in SetUp as a child, so none needs deleting.
    QWidget ventana;
    QLineEdit *texto;
    QComboBox *combo, *fijo;
    QCheckBox *casilla;
    QPushButton *boton;
    QLabel *etiqueta;
    QListWidget *lista;
    QTabWidget *pestanas;
    Grid *grid;
};

// Clearing empties every input and leaves labels and buttons alone.
TEST_F(ControlesVentana, LimpiarVaciaCadaEntradaYDejaLoDemas)
{
    F_LimpiarControles(&ventana);
    EXPECT_EQ(texto->text(), QString());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), QString());
    // Combo items and grid columns stay; only the selection and the rows are cleared.
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(fijo->currentIndex(), -1);
    EXPECT_FALSE(casilla->isChecked());
    EXPECT_EQ(lista->count(), 0);
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Etiqueta"));
    EXPECT_EQ(boton->text(), QStringLiteral("Ok"));
}

// Locking makes line edits read-only while still enabled, locks both combos, and disables check
// boxes and buttons; labels, the tab bar and the list stay enabled.
TEST_F(ControlesVentana, BloquearYDesbloquear)
{
    ventana.show();
    // Waits until the window is exposed, so the clicks below reach the combos.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    F_BloquearControles(&ventana, true);
    EXPECT_TRUE(texto->isReadOnly());
    EXPECT_TRUE(texto->isEnabled());
    EXPECT_TRUE(ComboBloqueado(combo));
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
    EXPECT_TRUE(ComboBloqueado(fijo));
    EXPECT_FALSE(casilla->isEnabled());
    EXPECT_FALSE(boton->isEnabled());
    EXPECT_FALSE(grid->Editable());
    EXPECT_TRUE(etiqueta->isEnabled());
    EXPECT_TRUE(pestanas->tabBar()->isEnabled());
    EXPECT_TRUE(lista->isEnabled());

    // A locked combo takes no keys, wheel or clicks that would change it.
    for (QComboBox *c : {combo, fijo}) {
        const int antes = c->currentIndex();
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Down);
        QTest::keyClick(c, Qt::Key_Up);
        QTest::keyClick(c, Qt::Key_B);
        // Clicks 5 px from the right edge, near the drop-down arrow.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 5, c->height() / 2));
        EXPECT_EQ(c->currentIndex(), antes);
        EXPECT_FALSE(c->view()->isVisible());
    }
    EXPECT_EQ(combo->currentText(), QStringLiteral("Dos"));

    // Unlocking restores editing, and the plain combo takes keys again: Down moves it from index 0
    // to 1.
    F_BloquearControles(&ventana, false);
    EXPECT_FALSE(texto->isReadOnly());
    EXPECT_FALSE(ComboBloqueado(combo));
    EXPECT_FALSE(combo->lineEdit()->isReadOnly());
    EXPECT_TRUE(casilla->isEnabled());
    EXPECT_TRUE(boton->isEnabled());
    EXPECT_TRUE(grid->Editable());
    fijo->setFocus();
    QTest::keyClick(fijo, Qt::Key_Down);
    EXPECT_EQ(fijo->currentIndex(), 1);
}

} // namespace
} // namespace sx::test
