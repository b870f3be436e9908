// SPDX-License-Identifier: Apache-2.0
// The payment method editor on the stand-in company with the wallet: fields,
// currencies, checks, the save with the wallet mark, and the list kept right.
#include "PruebaEditores.h"
#include "Foco.h"

#include "editors/FormasCobro.h"

#include <QDateTime>

namespace sx::test {
namespace {

// Object name of the method-name line edit; the tests fetch it by this name with hijo rather than
// holding a pointer, so each lookup finds the widget of whatever window is current.
const QString kTxt = QStringLiteral("TxtNombreFormaCobro");
// The warnings are compared verbatim by esperarMensaje, so their wording must match the editor's
// text exactly; each one names the first field the save stops on.
const QString kMsgNombre =
    QStringLiteral("El nombre de la Forma de cobro no ha sido indicado. Por favor indíquelo antes de continuar.");
const QString kMsgMoneda = QStringLiteral("La moneda no ha sido indicado. Por favor indíquelo antes de continuar.");
const QString kMsgTipo =
    QStringLiteral("El tipo de cobro no ha sido indicado. Por favor indíquelo antes de continuar.");

// Fixture for the payment method editor; it hands the base fixture the table FORMAS_COBRO and its
// key column FORMA_COBRO_ID.
class PruebaFormasCobro : public PruebaEditores {
protected:
    PruebaFormasCobro() : PruebaEditores({QStringLiteral("FORMAS_COBRO"), QStringLiteral("FORMA_COBRO_ID")}) {}

    // The currency ids are looked up by name after the base setup; a fatal failure there returns
    // early so the lookups never run against an unprepared database.
    void SetUp() override
    {
        PruebaEditores::SetUp();
        if (HasFatalFailure())
            return;
        peso = idDe(QStringLiteral("MONEDAS"), QStringLiteral("Peso mexicano"));
        dolar = idDe(QStringLiteral("MONEDAS"), QStringLiteral("Dólar estadounidense"));
        // idDe yields 0 for a missing name (the tests use forma(...) == 0 to prove absence), so
        // these asserts stop the suite if either currency is not in MONEDAS.
        ASSERT_GT(peso, 0);
        ASSERT_GT(dolar, 0);
    }

    int forma(const QString &nombre) { return idDe(QStringLiteral("FORMAS_COBRO"), nombre); }

    // Opens the method through the list's open path and returns the one editor registered under
    // kForma; later tests show a second call hands back the same window showing another record.
    FormasCobro *abrir(const QString &nombre)
    {
        F_AbrirDesdeLista(forma(nombre), QStringLiteral("FORMAS_COBROS"), lista(), principal);
        return static_cast<FormasCobro *>(EditorBase::Ventana(FormasCobro::kForma));
    }

    FormasCobro *nueva() { return abrirNuevo<FormasCobro>(); }

    // The table is emptied before the insert, so after marcar exactly one method carries 'S', the
    // single-mark state the editor is expected to keep.
    void marcar(int id)
    {
        sql(QStringLiteral("DELETE FROM KVR_FORMA_COBRO_MONEDERO"));
        sql(QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (")
            + QString::number(id) + QStringLiteral(", 'S')"));
    }

    // The marked methods, as "id:flag" texts.
    QStringList marcas()
    {
        // Rows are ordered by id so the list compares stably; a marked method with id 3 reads as
        // "3:S".
        return filas(QStringLiteral("SELECT FORMA_COBRO_ID, USAR_MONEDERO FROM KVR_FORMA_COBRO_MONEDERO ORDER BY 1"), u':');
    }

    // The three widgets are found by object name each time; the names are used exactly as the
    // editor sets them.
    static QComboBox *tipo(QWidget *e) { return hijo<QComboBox>(e, QStringLiteral("CboTipo")); }
    static QComboBox *moneda(QWidget *e) { return hijo<QComboBox>(e, QStringLiteral("CboMoneadas")); }
    static QCheckBox *casilla(QWidget *e) { return hijo<QCheckBox>(e, QStringLiteral("ChkUsarPararMonedero")); }

    // Filled by SetUp with the ids of the two currencies; 0 only before SetUp runs.
    int peso = 0, dolar = 0;
};

// A new window shows the currencies by symbol, with the default one (peso) already chosen, the
// kinds with none chosen, and the wallet box unchecked.
TEST_F(PruebaFormasCobro, NuevaPreseleccionaLaMonedaPredeterminada)
{
    FormasCobro *e = nueva();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Forma de cobro"));
    EXPECT_EQ(hijo<QLabel>(e, QStringLiteral("LblAccionFormaCobro"))->text(), QStringLiteral("Nueva Forma de Cobro"));
    QComboBox *m = moneda(e);
    ASSERT_EQ(m->count(), 3);
    EXPECT_EQ(m->itemText(0), QStringLiteral("$"));
    EXPECT_EQ(m->currentData().toInt(), peso);
    EXPECT_EQ(m->currentText(), QStringLiteral("$"));
    // Each item's data must be the id of the currency its symbol belongs to, so the symbols map
    // back to names: "$" to peso, "US$" to dollar, the rest to euro.
    for (int i = 0; i < m->count(); ++i)
        EXPECT_EQ(m->itemData(i).toInt(), idDe(QStringLiteral("MONEDAS"), m->itemText(i) == QLatin1String("$")
                                                                          ? QStringLiteral("Peso mexicano")
                                                                      : m->itemText(i) == QLatin1String("US$")
                                                                          ? QStringLiteral("Dólar estadounidense")
                                                                          : QStringLiteral("Euro")));
    QComboBox *t = tipo(e);
    ASSERT_EQ(t->count(), 5);
    EXPECT_EQ(t->itemText(2), QStringLiteral("Tarjeta de crédito"));
    EXPECT_EQ(t->currentIndex(), -1);
    EXPECT_FALSE(casilla(e)->isChecked());
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

// Without a default currency nothing is chosen for the user, so the currency
// check has something to catch.
TEST_F(PruebaFormasCobro, SinMonedaPredeterminadaNoSeEligeNingunaYAlGuardarSePide)
{
    // With no currency flagged as default, the new window has nothing to preselect.
    sql(QStringLiteral("UPDATE MONEDAS SET ES_PREDET='N'"));
    // The count taken before the save proves the refused save wrote no row.
    const qint64 formas = entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO"));
    FormasCobro *e = nueva();
    ASSERT_TRUE(e);
    EXPECT_EQ(moneda(e)->count(), 3);
    EXPECT_EQ(moneda(e)->currentIndex(), -1);
    EXPECT_EQ(moneda(e)->currentText(), QString());

    hijo<QLineEdit>(e, kTxt)->setText(QStringLiteral("Bonos"));
    // Index 0 is a valid kind and the name is filled, so the currency is the only missing field
    // and its warning is the one expected.
    tipo(e)->setCurrentIndex(0);
    clic(e, QStringLiteral("BtnGuardaryNuevo"));
    esperarMensaje(kMsgMoneda, Icono::Advertencia);
    EXPECT_TRUE(ConFoco(moneda(e)));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO")), formas);

    // A plain fill of an empty combo chooses nothing either.
    QComboBox suelto;
    // The second argument asks for a reload; false still fills an empty combo with the three
    // currencies but selects none.
    ASSERT_TRUE(F_LlenarComboMonedas(&suelto, false));
    EXPECT_EQ(suelto.count(), 3);
    EXPECT_EQ(suelto.currentIndex(), -1);
}

// The session user goes into the audit columns with its apostrophe and is
// never changed by the save: the second method records the same user.
TEST_F(PruebaFormasCobro, ElUsuarioDeLaSesionNoCambiaAlGuardar)
{
    // The session user carries an apostrophe; saving twice in the loop shows that the first save
    // leaves it untouched for the second.
    db::Estado().UsuarioSesion = QStringLiteral("O'NEIL");
    FormasCobro *e = nueva();
    ASSERT_TRUE(e);
    for (const QString &nombre : {QStringLiteral("Bonos"), QStringLiteral("Vales")}) {
        hijo<QLineEdit>(e, kTxt)->setText(nombre);
        tipo(e)->setCurrentIndex(4);
        clic(e, QStringLiteral("BtnGuardaryNuevo"));
        EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
        EXPECT_EQ(db::Estado().UsuarioSesion, QStringLiteral("O'NEIL"));
        const int id = forma(nombre);
        ASSERT_GT(id, 0);
        // The audit column keeps the session user verbatim, apostrophe included.
        EXPECT_EQ(campo(id, QStringLiteral("USUARIO_ULT_MODIF")), QStringLiteral("O'NEIL")) << nombre.toStdString();
    }
}

TEST_F(PruebaFormasCobro, LasMonedasSeGuardanEntreLlamadasYSeRecarganCuandoSePide)
{
    QComboBox a, b, c;
    // Combo a loads the list with a reload; the database is then changed so that peso's symbol
    // becomes "MX$" and the default moves to dolar.
    ASSERT_TRUE(F_LlenarComboMonedas(&a, true));
    sql(QStringLiteral("UPDATE MONEDAS SET SIMBOLO='MX$', ES_PREDET='N' WHERE MONEDA_ID=") + QString::number(peso));
    sql(QStringLiteral("UPDATE MONEDAS SET ES_PREDET='S' WHERE MONEDA_ID=") + QString::number(dolar));

    // Without a reload the kept currencies are used.
    ASSERT_TRUE(F_LlenarComboMonedas(&b, false));
    // Peso's item still carries the old "$" symbol and peso is still selected, so b was filled
    // from the list kept at the first call.
    EXPECT_EQ(b.findData(peso), b.findText(QStringLiteral("$")));
    EXPECT_EQ(b.currentData().toInt(), peso);

    // With a reload the new symbol and the new default (dolar) are read.
    ASSERT_TRUE(F_LlenarComboMonedas(&c, true));
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.itemText(c.findData(peso)), QStringLiteral("MX$"));
    EXPECT_EQ(c.currentData().toInt(), dolar);

    // A reload rebuilds the list rather than adding to it.
    ASSERT_TRUE(F_LlenarComboMonedas(&a, true));
    EXPECT_EQ(a.count(), 3);
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

TEST_F(PruebaFormasCobro, NuevaConTecladoSeGuardaMarcadaYEsLaUnicaMarca)
{
    // Efectivo holds the mark before the test starts, and the list shows it as "1".
    marcar(forma(QStringLiteral("Efectivo")));
    mostrarLista(kListaFormasCobro);
    ASSERT_EQ(marcaEnLista(forma(QStringLiteral("Efectivo"))), QStringLiteral("1"));
    // The row count is taken before the save to check that the new method is appended at the end.
    const int filas = lista()->RowCount();
    // The stored time has whole seconds only, so the allowed range is widened by one second on
    // each side.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);

    FormasCobro *e = nueva();
    ASSERT_TRUE(e);
    hijo<QLineEdit>(e, kTxt)->setFocus();
    // The apostrophe is sent with its own key code; the field ends up with a capital leading 'V'
    // while the 'd' typed after the space stays lower case.
    teclear(QStringLiteral("vale d"));
    pulsar(Qt::Key_Apostrophe, QStringLiteral("'"));
    teclear(QStringLiteral("Oro"));
    EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), QStringLiteral("Vale d'Oro"));
    // Return moves the focus along the form: name, kind, currency, then the wallet box.
    pulsar(Qt::Key_Return);
    ASSERT_TRUE(ConFoco(tipo(e)));
    // Typing "ch" in the kind combo picks the item starting with those letters, here "Cheque".
    teclear(QStringLiteral("ch"));
    pulsar(Qt::Key_Return);
    EXPECT_EQ(tipo(e)->currentText(), QStringLiteral("Cheque"));
    ASSERT_TRUE(ConFoco(moneda(e)));
    // Return on the currency keeps the preselected peso.
    pulsar(Qt::Key_Return);
    ASSERT_TRUE(ConFoco(casilla(e)));
    pulsar(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(casilla(e)->isChecked());
    // Taking the mark from "Efectivo" is asked first.
    mensajes->responder(Respuesta::Si);
    // F5 saves and leaves the window ready for another method, as the checks at the end show.
    pulsar(Qt::Key_F5);

    // The only message is the question about moving the mark, and its text names the method that
    // loses it.
    ASSERT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
    EXPECT_TRUE(
        mensajes->mostrados[0].texto.startsWith(QStringLiteral("«Efectivo» es la forma de cobro del monedero.")));
    const int id = forma(QStringLiteral("Vale d'Oro"));
    ASSERT_GT(id, 0);
    // The kind is stored as a one-letter code: "Cheque" becomes "C".
    EXPECT_EQ(campo(id, QStringLiteral("TIPO")), QStringLiteral("C"));
    EXPECT_EQ(campo(id, QStringLiteral("MONEDA_ID")), QString::number(peso));
    EXPECT_EQ(campo(id, QStringLiteral("USUARIO_ULT_MODIF")), QStringLiteral("CAJERO1"));
    const QDateTime cuando = QDateTime::fromString(campo(id, QStringLiteral("FECHA_HORA_ULT_MODIF")),
                                                   QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    EXPECT_GE(cuando, antes);
    EXPECT_LE(cuando, QDateTime::currentDateTime().addSecs(1));
    // Only the new method is marked; the Efectivo row is gone from the mark table.
    EXPECT_EQ(marcas(), QStringList{QString::number(id) + QStringLiteral(":S")});

    // The list gains the row at its end and keeps one mark.
    ASSERT_EQ(lista()->RowCount(), filas + 1);
    // Rows here count from 1, so the appended row is at filas + 1.
    EXPECT_EQ(lista()->CellText(filas + 1, QStringLiteral("NOMBRE")), QStringLiteral("Vale d'Oro"));
    EXPECT_EQ(lista()->CellText(filas + 1, QStringLiteral("USAR_MONEDERO")), QStringLiteral("1"));
    // Exactly one row of the mark column shows "1" after the save.
    EXPECT_EQ(Columna(lista(), QStringLiteral("USAR_MONEDERO")).count(QStringLiteral("1")), 1);

    // The window goes on with a new method.
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);
    EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), QString());
    EXPECT_EQ(tipo(e)->currentIndex(), -1);
    // The currency goes back to the default for the next method.
    EXPECT_EQ(moneda(e)->currentData().toInt(), peso);
}

TEST_F(PruebaFormasCobro, MarcarBMientrasAEstaMarcadaDejaSoloB)
{
    const int a = forma(QStringLiteral("Efectivo")), b = forma(QStringLiteral("Cheque"));
    marcar(a);
    mostrarLista(kListaFormasCobro);
    FormasCobro *e = abrir(QStringLiteral("Cheque"));
    ASSERT_TRUE(e);
    // After activation the box shows the committed state; Cheque is unmarked.
    activar(e);
    EXPECT_FALSE(casilla(e)->isChecked());
    // Editing is enabled first, since the box only takes the click in modify state.
    clic(e, QStringLiteral("BtnModificar"));
    clicCasilla(casilla(e));
    ASSERT_TRUE(casilla(e)->isChecked());
    mensajes->responder(Respuesta::Si);
    // F6 is sent straight to the window to save the changed method.
    QTest::keyClick(e, Qt::Key_F6);

    ASSERT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(mensajes->mostrados[0].icono, Icono::Pregunta);
    EXPECT_EQ(marcas(), QStringList{QString::number(b) + QStringLiteral(":S")});
    // Both list rows are updated: A loses its mark and B gains it.
    EXPECT_EQ(marcaEnLista(a), QStringLiteral("0"));
    EXPECT_EQ(marcaEnLista(b), QStringLiteral("1"));
    EXPECT_EQ(campo(b, QStringLiteral("USUARIO_AUT_MODIF")), QStringLiteral("CAJERO1"));
}

// Unchecking A removes the mark only when the committed mark is A's own.
class DesmarcarA : public PruebaFormasCobro, public ::testing::WithParamInterface<bool> {};

// With the parameter true, B takes the mark after A's window loaded, so the window still shows A
// as checked.
TEST_P(DesmarcarA, SoloQuitaLaMarcaSiEsDeA)
{
    const bool bMarcadaDespues = GetParam();
    const int a = forma(QStringLiteral("Efectivo")), b = forma(QStringLiteral("Cheque"));
    marcar(a);
    mostrarLista(kListaFormasCobro);
    FormasCobro *e = abrir(QStringLiteral("Efectivo"));
    ASSERT_TRUE(e);
    activar(e);
    EXPECT_TRUE(casilla(e)->isChecked());
    // Meanwhile B became the wallet method elsewhere.
    if (bMarcadaDespues)
        marcar(b);
    clic(e, QStringLiteral("BtnModificar"));
    clicCasilla(casilla(e));
    ASSERT_FALSE(casilla(e)->isChecked());
    // Unchecking moves no mark, so no question is asked and the save goes straight through.
    clic(e, QStringLiteral("BtnGuardaryCerrar"));

    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    // A's own mark is removed; B's mark, set elsewhere, is kept.
    EXPECT_EQ(marcas(), bMarcadaDespues ? QStringList{QString::number(b) + QStringLiteral(":S")} : QStringList{});
    EXPECT_EQ(marcaEnLista(a), QStringLiteral("0"));
}

// Bool runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(Marcas, DesmarcarA, ::testing::Bool());

TEST_F(PruebaFormasCobro, CambiarUnaFormaExistenteRefrescaSuFila)
{
    const int id = forma(QStringLiteral("Tarjeta de débito"));
    mostrarLista(kListaFormasCobro);
    // The row of the method is recorded to check that it is updated in place.
    const int fila = filaDe(QStringLiteral("FORMA_COBRO_ID"), id);
    const int filas = lista()->RowCount();
    FormasCobro *e = abrir(QStringLiteral("Tarjeta de débito"));
    ASSERT_TRUE(e);
    activar(e);
    EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), QStringLiteral("Tarjeta de débito"));
    EXPECT_EQ(e->NombreCargado(), QStringLiteral("Tarjeta de débito"));
    EXPECT_EQ(tipo(e)->currentText(), QStringLiteral("Tarjeta de crédito"));
    EXPECT_EQ(moneda(e)->currentData().toInt(), peso);
    // Both combos stay locked until BtnModificar is pressed.
    EXPECT_TRUE(ComboBloqueado(tipo(e)));
    EXPECT_TRUE(ComboBloqueado(moneda(e)));

    clic(e, QStringLiteral("BtnModificar"));
    EXPECT_FALSE(ComboBloqueado(tipo(e)));
    escribir(hijo<QLineEdit>(e, kTxt), QStringLiteral("Débito O'Higgins"));
    pulsar(Qt::Key_Return);
    // Typed prefixes pick items: "ot" picks "Otra" and "us" picks "US$".
    teclear(QStringLiteral("ot"));
    pulsar(Qt::Key_Return);
    teclear(QStringLiteral("us"));
    pulsar(Qt::Key_Return);
    EXPECT_EQ(tipo(e)->currentText(), QStringLiteral("Otra"));
    EXPECT_EQ(moneda(e)->currentText(), QStringLiteral("US$"));
    pulsar(Qt::Key_F6);

    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(campo(id, QStringLiteral("NOMBRE")), QStringLiteral("Débito O'Higgins"));
    // "Otra" is stored as "O".
    EXPECT_EQ(campo(id, QStringLiteral("TIPO")), QStringLiteral("O"));
    EXPECT_EQ(campo(id, QStringLiteral("MONEDA_ID")), QString::number(dolar));
    EXPECT_EQ(campo(id, QStringLiteral("USUARIO_ULT_MODIF")), QStringLiteral("CAJERO1"));
    EXPECT_EQ(campo(id, QStringLiteral("USUARIO_AUT_MODIF")), QStringLiteral("CAJERO1"));
    // The row count does not change; the existing row shows the new name.
    EXPECT_EQ(lista()->RowCount(), filas);
    EXPECT_EQ(lista()->CellText(fila, QStringLiteral("NOMBRE")), QStringLiteral("Débito O'Higgins"));
    // No mark appears, since none was set and the box was left alone.
    EXPECT_EQ(marcas(), QStringList{});
}

TEST_F(PruebaFormasCobro, TipoDesconocidoConservaElTipoQueSeMostrabaYAlGuardarLoPide)
{
    const int vales = forma(QStringLiteral("Vales de despensa"));
    // 'X' matches none of the combo's kinds.
    sql(QStringLiteral("UPDATE FORMAS_COBRO SET TIPO='X' WHERE FORMA_COBRO_ID=") + QString::number(vales));
    mostrarLista(kListaFormasCobro);

    // A new window shows no kind.
    FormasCobro *e = abrir(QStringLiteral("Vales de despensa"));
    ASSERT_TRUE(e);
    activar(e);
    // A freshly opened window shows no kind for the unknown code.
    EXPECT_EQ(tipo(e)->currentIndex(), -1);
    clic(e, QStringLiteral("BtnModificar"));
    // The save is refused with the kind warning, the window stays in modify state, and the
    // database keeps 'X'.
    QTest::keyClick(e, Qt::Key_F6);
    esperarMensaje(kMsgTipo, Icono::Advertencia);
    EXPECT_TRUE(ConFoco(tipo(e)));
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
    EXPECT_EQ(campo(vales, QStringLiteral("TIPO")), QStringLiteral("X"));

    // A reused window keeps the kind of the method it showed before.
    mensajes->mostrados.clear();
    // Opening another method while modifying asks a question; No is the answer, and it is the
    // single message counted at the end.
    mensajes->responder(Respuesta::No);
    ASSERT_EQ(abrir(QStringLiteral("Cheque")), e);
    EXPECT_EQ(tipo(e)->currentText(), QStringLiteral("Cheque"));
    // Reopening the method with 'X' in the same window changes the record id, but the kind combo
    // still shows "Cheque", because 'X' selects nothing.
    ASSERT_EQ(abrir(QStringLiteral("Vales de despensa")), e);
    EXPECT_EQ(e->RegistroId(), vales);
    EXPECT_EQ(tipo(e)->currentText(), QStringLiteral("Cheque"));
    EXPECT_EQ(mensajes->mostrados.size(), 1);
}

// A currency that is not in MONEDAS (none, or one the list does not hold).
class MonedaDesconocida : public PruebaFormasCobro, public ::testing::WithParamInterface<bool> {};

TEST_P(MonedaDesconocida, QuedaSinElegirYAlGuardarLaPide)
{
    const int id = forma(QStringLiteral("Cheque"));
    // True drops the foreign key so that an id absent from MONEDAS can be stored; false stores
    // NULL instead.
    if (GetParam()) {
        sql(QStringLiteral("ALTER TABLE FORMAS_COBRO DROP CONSTRAINT MONEDAS_A_FORMAS_COBRO"));
        sql(QStringLiteral("UPDATE FORMAS_COBRO SET MONEDA_ID=987654 WHERE FORMA_COBRO_ID=") + QString::number(id));
    } else {
        sql(QStringLiteral("UPDATE FORMAS_COBRO SET MONEDA_ID=NULL WHERE FORMA_COBRO_ID=") + QString::number(id));
    }
    mostrarLista(kListaFormasCobro);
    FormasCobro *e = abrir(QStringLiteral("Cheque"));
    ASSERT_TRUE(e);
    activar(e);
    EXPECT_EQ(moneda(e)->currentIndex(), -1);
    EXPECT_EQ(moneda(e)->currentText(), QString());
    EXPECT_EQ(tipo(e)->currentText(), QStringLiteral("Cheque"));
    clic(e, QStringLiteral("BtnModificar"));
    // Saving unchanged data is refused because no currency is chosen.
    clic(e, QStringLiteral("BtnGuardaryCerrar"));
    esperarMensaje(kMsgMoneda, Icono::Advertencia);
    EXPECT_TRUE(ConFoco(moneda(e)));
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
}

INSTANTIATE_TEST_SUITE_P(NulaOInexistente, MonedaDesconocida, ::testing::Bool());

// One validation case: the name typed, the kind index to set, whether the preselected currency is
// kept, the warning expected, and the object name of the widget that must get focus.
struct CasoValidacion {
    const char *nombre;
    int tipo;   // index of CboTipo, -1 none
    bool moneda;
    const QString *mensaje;
    const char *foco;
};

class Validacion : public PruebaFormasCobro, public ::testing::WithParamInterface<CasoValidacion> {};

TEST_P(Validacion, ElPrimerDatoQueFaltaSeAvisaYNadaSeEscribe)
{
    const CasoValidacion &c = GetParam();
    const qint64 formas = entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO"));
    FormasCobro *e = nueva();
    ASSERT_TRUE(e);
    // A name of spaces only counts as missing, just like an empty one.
    hijo<QLineEdit>(e, kTxt)->setText(QString::fromUtf8(c.nombre));
    tipo(e)->setCurrentIndex(c.tipo);
    if (!c.moneda)
        moneda(e)->setCurrentIndex(-1);
    clic(e, QStringLiteral("BtnGuardaryNuevo"));
    esperarMensaje(*c.mensaje, Icono::Advertencia);
    EXPECT_TRUE(ConFoco(hijo<QWidget>(e, QLatin1String(c.foco))));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO")), formas);
    // The typed name is left in the field after the refusal.
    EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), QString::fromUtf8(c.nombre));
}

// The order of the checks follows from the cases: case 2 lacks all three fields and warns about
// the name; case 3 lacks kind and currency and warns about the currency, so the currency is
// checked before the kind.
INSTANTIATE_TEST_SUITE_P(
    Casos, Validacion,
    ::testing::Values(CasoValidacion{"", 0, true, &kMsgNombre, "TxtNombreFormaCobro"},
                      CasoValidacion{"   ", -1, false, &kMsgNombre, "TxtNombreFormaCobro"},
                      CasoValidacion{"Bonos", -1, false, &kMsgMoneda, "CboMoneadas"},
                      CasoValidacion{"Bonos", 1, false, &kMsgMoneda, "CboMoneadas"},
                      CasoValidacion{"Bonos", -1, true, &kMsgTipo, "CboTipo"}),
    [](const auto &i) { return std::to_string(i.index) + "_" + i.param.foco; });

TEST_F(PruebaFormasCobro, TextoQueNoEsDeLaListaNoCuentaComoElegido)
{
    FormasCobro *e = nueva();
    ASSERT_TRUE(e);
    hijo<QLineEdit>(e, kTxt)->setText(QStringLiteral("Bonos"));
    tipo(e)->setCurrentIndex(1);
    // Edit text that matches no item overrides the chosen index, so the kind counts as missing.
    tipo(e)->setEditText(QStringLiteral("Chequera"));
    clic(e, QStringLiteral("BtnGuardaryNuevo"));
    esperarMensaje(kMsgTipo, Icono::Advertencia);
    // Nothing named Bonos was written.
    EXPECT_EQ(forma(QStringLiteral("Bonos")), 0);
}

// A failing statement leaves FORMAS_COBRO and the wallet mark as they were.
class FalloAlGuardar : public PruebaFormasCobro, public ::testing::WithParamInterface<short> {};

TEST_P(FalloAlGuardar, NoSeGuardaNadaYLaVentanaSigueIgual)
{
    const short estado = GetParam();
    const int efectivo = forma(QStringLiteral("Efectivo")), cheque = forma(QStringLiteral("Cheque"));
    marcar(efectivo);
    // The trigger raises the exception on every insert into the mark table, so the save fails at
    // the mark step.
    sql(QStringLiteral("CREATE EXCEPTION EX_PRUEBA_FALLA 'Falla de prueba'"));
    sql(QStringLiteral("CREATE TRIGGER TRG_PRUEBA_FALLA FOR KVR_FORMA_COBRO_MONEDERO BEFORE INSERT AS "
                       "BEGIN EXCEPTION EX_PRUEBA_FALLA; END"));
    mostrarLista(kListaFormasCobro);
    // The list names are kept to prove the list is left unchanged after the failure.
    const QStringList nombres = Columna(lista(), QStringLiteral("NOMBRE"));
    const qint64 formas = entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO"));

    FormasCobro *e = nullptr;
    if (estado == ESTADO_NUEVO) {
        e = nueva();
        ASSERT_TRUE(e);
        hijo<QLineEdit>(e, kTxt)->setText(QStringLiteral("Monedero electrónico"));
        tipo(e)->setCurrentIndex(4);
    } else {
        e = abrir(QStringLiteral("Cheque"));
        ASSERT_TRUE(e);
        activar(e);
        clic(e, QStringLiteral("BtnModificar"));
        escribir(hijo<QLineEdit>(e, kTxt), QStringLiteral("Cheque nominativo"));
    }
    clicCasilla(casilla(e));
    // The id is read before the save to check that a failed modify keeps it.
    const int id = e->RegistroId();
    mensajes->responder(Respuesta::Si); // the mark moves from "Efectivo"
    clic(e, QStringLiteral("BtnGuardaryCerrar"));

    ASSERT_FALSE(mensajes->mostrados.isEmpty());
    // takeFirst removes the question so the failure reported by the exception is checked next.
    EXPECT_EQ(mensajes->mostrados.takeFirst().icono, Icono::Pregunta);
    ASSERT_NO_FATAL_FAILURE(esperarExcepcion(QStringLiteral("Falla de prueba")));

    // The window stays open, in the same state and unsaved.
    ASSERT_EQ(EditorBase::Ventana(FormasCobro::kForma), e);
    EXPECT_EQ(e->EstadoEdicion(), estado);
    EXPECT_FALSE(e->Guardado());
    // Nothing of the save remains: the mark, the row count, Cheque's name and the new name are all
    // unchanged.
    EXPECT_EQ(marcas(), QStringList{QString::number(efectivo) + QStringLiteral(":S")});
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO")), formas);
    EXPECT_EQ(campo(cheque, QStringLiteral("NOMBRE")), QStringLiteral("Cheque"));
    EXPECT_EQ(forma(QStringLiteral("Monedero electrónico")), 0);
    EXPECT_EQ(Columna(lista(), QStringLiteral("NOMBRE")), nombres);
    if (estado == ESTADO_MODIFICAR) {
        EXPECT_EQ(e->RegistroId(), id);
    }

    // Once the database takes it, the same save goes through.
    sql(QStringLiteral("DROP TRIGGER TRG_PRUEBA_FALLA"));
    mensajes->mostrados.clear();
    // The guarded pointer becomes null once the window is deleted after the save closes it.
    QPointer<FormasCobro> ventana = e;
    mensajes->responder(Respuesta::Si);
    clic(e, QStringLiteral("BtnGuardaryCerrar"));
    ASSERT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(mensajes->mostrados[0].icono, Icono::Pregunta);
    const int guardada =
        estado == ESTADO_NUEVO ? forma(QStringLiteral("Monedero electrónico")) : forma(QStringLiteral("Cheque nominativo"));
    ASSERT_GT(guardada, 0);
    if (estado == ESTADO_MODIFICAR) {
        EXPECT_EQ(guardada, cheque);
    }
    EXPECT_EQ(marcas(), QStringList{QString::number(guardada) + QStringLiteral(":S")});
    // Deferred deletes are flushed so that a deleteLater from the close has already run when the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ventana);
}

INSTANTIATE_TEST_SUITE_P(NuevaYExistente, FalloAlGuardar, ::testing::Values(short(ESTADO_NUEVO), short(ESTADO_MODIFICAR)));

TEST_F(PruebaFormasCobro, EliminarDejaUnaFormaNuevaConLaMonedaPredeterminada)
{
    const int transferencia = forma(QStringLiteral("Transferencia electrónica"));
    mostrarLista(kListaFormasCobro);
    FormasCobro *e = abrir(QStringLiteral("Dólares en efectivo"));
    ASSERT_TRUE(e);
    // The dollar method is shown first so the currency combo holds dolar before the next record
    // loads.
    ASSERT_EQ(moneda(e)->currentData().toInt(), dolar);
    // The same window is reused for the method to be deleted.
    ASSERT_EQ(abrir(QStringLiteral("Transferencia electrónica")), e);
    clic(e, QStringLiteral("BtnEliminar"));
    EXPECT_EQ(mensajes->mostrados.size(), 1);
    EXPECT_EQ(forma(QStringLiteral("Transferencia electrónica")), 0);
    // filaDe gives 0 once the row is gone from the list.
    EXPECT_EQ(filaDe(QStringLiteral("FORMA_COBRO_ID"), transferencia), 0);
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);
    EXPECT_EQ(hijo<QLabel>(e, QStringLiteral("LblAccionFormaCobro"))->text(), QStringLiteral("Nueva Forma de Cobro"));
    // After the delete the new state selects the default currency instead of keeping dolar from
    // the earlier record.
    EXPECT_EQ(moneda(e)->currentData().toInt(), peso);
    EXPECT_EQ(tipo(e)->currentIndex(), -1);
}

} // namespace
} // namespace sx::test
