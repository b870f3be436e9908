// SPDX-License-Identifier: Apache-2.0
// Input helpers driven by real key and mouse events on shown widgets.
#include "ui/Entrada.h"
#include "Foco.h"
#include "Impresion.h"
#include "Teclado.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

using sx::FiltroEntrada;
using sx::test::ConFoco;
using sx::test::SinFoco;

// A fatal assertion in a void helper only returns from the helper, so the test continues after a
// failed key. The text is the key's character, such as "\b" for Backspace.
void pulsar(Qt::Key tecla, const QString &texto = QString())
{
    ASSERT_TRUE(sx::test::Pulsar(tecla, texto)) << "the key had no widget to be released on";
}

void escribir(const QString &texto)
{
    // EXPECT rather than ASSERT, so one failed key does not stop the rest of the text from being
    // typed.
    EXPECT_TRUE(sx::test::Teclear(texto)) << "a key had no widget to be released on";
}

// A shown window with a completing combo (Abono, Abril), a second combo and two
// line edits, in that tab order.
class Forma : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The typed prefix is shared by all completing combos and outlives a test, so it is
        // cleared before each one and again in TearDown.
        sx::PrefijoTecleado().clear();
        auto *l = new QVBoxLayout(&ventana);
        combo = new QComboBox;
        combo->setObjectName("CboTipo");
        combo->setEditable(true);
        combo->addItems({"Abono", "Abril"});
        // Starts with no item, so the first key typed completes from an empty field; `otro` starts
        // on Efectivo.
        combo->setCurrentIndex(-1);
        otro = new QComboBox;
        otro->setEditable(true);
        otro->addItems({"Efectivo", "Cheque"});
        otro->setCurrentIndex(0);
        texto = new QLineEdit;
        numero = new QLineEdit;
        // The casts give the initializer list a single element type.
        for (QWidget *w : {static_cast<QWidget *>(combo), static_cast<QWidget *>(otro),
                           static_cast<QWidget *>(texto), static_cast<QWidget *>(numero)})
            l->addWidget(w);
        // The combo both completes and selects on entry; `otro` only completes; `texto` turns
        // Enter into Tab and selects; `numero` accepts numbers only.
        FiltroEntrada::Instalar(combo, FiltroEntrada::Autocompletar | FiltroEntrada::SeleccionarAlEntrar);
        FiltroEntrada::Instalar(otro, FiltroEntrada::Autocompletar);
        FiltroEntrada::Instalar(texto, FiltroEntrada::EnterComoTab | FiltroEntrada::SeleccionarAlEntrar);
        FiltroEntrada::Instalar(numero, FiltroEntrada::SoloNumeros);
        ventana.show();
        // The window has to be active for key events to reach its focus widget.
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    void TearDown() override
    {
        // A test may end with a combo's list still open; it is closed here.
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
        sx::PrefijoTecleado().clear();
    }
    // The completed part that the line edit selects after the typed letters: "bono" after typing
    // "a" into Abono.
    QString seleccion() const { return combo->lineEdit()->selectedText(); }

    QWidget ventana;
    QComboBox *combo = nullptr;
    QComboBox *otro = nullptr;
    QLineEdit *texto = nullptr;
    QLineEdit *numero = nullptr;
};

// "a" completes to Abono, the first item, with "bono" selected; "b" keeps Abono with "ono"
// selected; "r" makes the prefix "Abr" and moves to Abril with "il" selected.
TEST_F(Forma, TypingCompletesFromTheListAbonoThenAbril)
{
    combo->setFocus();
    escribir("a");
    EXPECT_TRUE(combo->view()->isVisible()) << "a key other than Enter opens the list";
    EXPECT_EQ(combo->currentText(), "Abono");
    EXPECT_EQ(seleccion(), "bono");
    EXPECT_EQ(combo->currentIndex(), 0);

    escribir("b");
    EXPECT_EQ(combo->currentText(), "Abono");
    EXPECT_EQ(seleccion(), "ono");

    escribir("r");
    // The prefix takes the capital from the completed item: "Abr", not the "abr" typed.
    EXPECT_EQ(sx::PrefijoTecleado(), "Abr");
    EXPECT_EQ(combo->currentText(), "Abril");
    EXPECT_EQ(seleccion(), "il");
    EXPECT_EQ(combo->currentIndex(), 1);
}

// With no item starting with "x", the text stays as typed, with no index and nothing selected.
TEST_F(Forma, TextWithNoMatchingItemStaysAsTyped)
{
    combo->setFocus();
    escribir("x");
    EXPECT_EQ(combo->currentText(), "x");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(seleccion(), "");
}

TEST_F(Forma, BackspaceShortensThePrefixAndCompletesAgain)
{
    combo->setFocus();
    escribir("abr");
    ASSERT_EQ(combo->currentText(), "Abril");
    // The first Backspace deletes the selected "il"; the prefix loses its "r".
    pulsar(Qt::Key_Backspace, "\b");
    EXPECT_EQ(sx::PrefijoTecleado(), "Ab");
    EXPECT_EQ(combo->currentText(), "Abono");
    EXPECT_EQ(seleccion(), "ono");
}

// Backspace with an empty prefix clears both the item and the text.
TEST_F(Forma, BackspaceWithAnEmptyPrefixClearsTheCombo)
{
    combo->setCurrentIndex(1);
    combo->setFocus();
    ASSERT_TRUE(sx::PrefijoTecleado().isEmpty());
    pulsar(Qt::Key_Backspace, "\b");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), "");
}

TEST_F(Forma, PrefixIsSharedBetweenCombos)
{
    combo->setFocus();
    escribir("ab");
    // The list is closed first so that focus can move to the other combo.
    if (QApplication::activePopupWidget())
        combo->hidePopup();
    // Backspace first thing in another combo works on the prefix "Ab" left here.
    otro->setFocus();
    pulsar(Qt::Key_Backspace, "\b");
    EXPECT_EQ(sx::PrefijoTecleado(), "A");
    // Backspace itself deleted the last letter; no item starts with "A" to complete.
    EXPECT_EQ(otro->currentText(), "Efectiv");
}

// Enter closes the open list and moves on, keeping the completed Abril rather than reopening it.
TEST_F(Forma, EnterInComboClosesListMovesFocusAndIsNotCompleted)
{
    combo->setFocus();
    escribir("abr");
    ASSERT_TRUE(combo->view()->isVisible());
    pulsar(Qt::Key_Return, "\r");
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), otro);
    EXPECT_EQ(combo->currentText(), "Abril");
}

// Arriving at a completing combo by keyboard is not typing in it: the release
// of the key that moved the focus (or a Shift held from the field before)
// reaches the combo and must leave its item alone.
TEST_F(Forma, ArrivingByEnterTabOrShiftTabKeepsTheNextCombosItem)
{
    struct Caso {
        const char *nombre;
        QWidget *desde;
        std::function<void()> llegar;
    };
    const Caso casos[] = {
        {"Enter in the combo before", combo, [] { pulsar(Qt::Key_Return, "\r"); }},
        {"Tab from the combo before", combo, [] { pulsar(Qt::Key_Tab, "\t"); }},
        {"Shift+Tab from the box after", texto,
         [] {
             // Shift is pressed before the Backtab and released after it, as on a real keyboard,
             // so the combo receives the Shift release once focus has arrived. The target is read
             // again for each event because focus moves between press and release.
             QTest::sendKeyEvent(QTest::Press, sx::test::DestinoTeclado(), Qt::Key_Shift, QString(), Qt::NoModifier);
             QTest::sendKeyEvent(QTest::Press, sx::test::DestinoTeclado(), Qt::Key_Backtab, QString(), Qt::ShiftModifier);
             QTest::sendKeyEvent(QTest::Release, sx::test::DestinoTeclado(), Qt::Key_Backtab, QString(), Qt::ShiftModifier);
             QTest::sendKeyEvent(QTest::Release, sx::test::DestinoTeclado(), Qt::Key_Shift, QString(), Qt::NoModifier);
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Reset to Cheque on each pass, so any change made by the arriving key shows up.
        otro->setCurrentIndex(1);
        c.desde->setFocus();
        c.llegar();
        ASSERT_EQ(QApplication::focusWidget(), otro);
        EXPECT_EQ(otro->currentText(), "Cheque");
        EXPECT_EQ(otro->currentIndex(), 1);
    }
    // Typing in it afterwards still completes.
    escribir("e");
    // After the arrivals, typing "e" still completes to Efectivo.
    EXPECT_EQ(otro->currentText(), "Efectivo");
}

// Tab with the list open closes it and leaves Abril selected at index 1, like Enter does.
TEST_F(Forma, TabWithTheListOpenLeavesTheComboWithTheCompletedItem)
{
    combo->setFocus();
    escribir("abr");
    ASSERT_TRUE(combo->view()->isVisible());
    pulsar(Qt::Key_Tab, "\t");
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), otro);
    EXPECT_EQ(combo->currentText(), "Abril");
    EXPECT_EQ(combo->currentIndex(), 1);
}

// On leaving, only an exact, case-sensitive item stays: "Abril" keeps index 1, while "abril",
// "Abr" and "Otro" clear the combo to -1.
TEST_F(Forma, LeavingTheComboKeepsOnlyExactListItems)
{
    struct Caso {
        QString escrito;
        QString queda;
        int indice;
    };
    const Caso casos[] = {
        {"Abril", "Abril", 1},
        {"abril", "", -1}, // differs only in case: not accepted
        {"Abr", "", -1},
        {"Otro", "", -1},
    };
    for (const Caso &c : casos) {
        combo->setFocus();
        combo->setCurrentIndex(0);
        combo->setEditText(c.escrito);
        texto->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(combo->currentText(), c.queda) << c.escrito.toStdString();
        EXPECT_EQ(combo->currentIndex(), c.indice) << c.escrito.toStdString();
    }
}

// Opening the list does not apply the leaving rule: "x" stays even though no item matches.
TEST_F(Forma, OpeningTheListDoesNotValidate)
{
    combo->setFocus();
    escribir("x");
    ASSERT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->currentText(), "x");
}

TEST_F(Forma, EnterInLineEditMovesFocusAndIsDropped)
{
    // returnPressed is never emitted: Enter is taken as Tab before the line edit handles it.
    QSignalSpy enter(texto, &QLineEdit::returnPressed);
    texto->setFocus();
    pulsar(Qt::Key_Return, "\r");
    EXPECT_EQ(QApplication::focusWidget(), numero);
    EXPECT_EQ(enter.count(), 0);
}

// The whole text is selected whether focus comes from code or from a mouse click; processEvents
// lets the click's queued events run before the check.
TEST_F(Forma, FocusSelectsWholeTextForEveryReason)
{
    texto->setText("Telvoro");
    numero->setFocus();
    texto->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(texto->selectedText(), "Telvoro");

    numero->setFocus();
    QTest::mouseClick(texto, Qt::LeftButton, Qt::NoModifier, QPoint(5, texto->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(ConFoco(texto));
    EXPECT_EQ(texto->selectedText(), "Telvoro");
}

TEST_F(Forma, NumberFieldTakesDigitsAndOnePoint)
{
    numero->setFocus();
    // Digits and the first point are kept; the second point, "-", "a", the space and "," are
    // dropped, leaving "1.2345". Backspace still deletes.
    escribir("1.2.3-4a ,5");
    EXPECT_EQ(numero->text(), "1.2345");
    pulsar(Qt::Key_Backspace, "\b");
    EXPECT_EQ(numero->text(), "1.234");
}

TEST_F(Forma, NumberFieldEnterMovesFocusOnce)
{
    numero->setFocus();
    pulsar(Qt::Key_Return, "\r");
    // `numero` is last in the tab order, so Enter wraps to the first combo.
    EXPECT_EQ(QApplication::focusWidget(), combo) << "tab order wraps to the first field";
}

TEST(Entrada, EnterAsTabDoesNotPressTheDialogsDefaultButton)
{
    QDialog d;
    auto *l = new QVBoxLayout(&d);
    auto *a = new QLineEdit;
    auto *b = new QLineEdit;
    auto *ok = new QPushButton("&Aceptar");
    ok->setDefault(true);
    l->addWidget(a);
    l->addWidget(b);
    l->addWidget(ok);
    FiltroEntrada::Instalar(a, FiltroEntrada::EnterComoTab);
    QSignalSpy clics(ok, &QPushButton::clicked);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    a->setFocus();
    // The keypad Enter key is used; it moves focus to `b` without clicking the default button or
    // closing the dialog.
    pulsar(Qt::Key_Enter, "\r");
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(clics.count(), 0);
    EXPECT_TRUE(d.isVisible());
}

// Counts the key events any object of the application receives.
class ContadorTeclas : public QObject {
public:
    int teclas = 0;
    // ShortcutOverride is counted too, since Qt sends it ahead of a key press. Returning false
    // lets every event through unchanged.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride)
            ++teclas;
        return false;
    }
};

// With no focus widget there is nobody to send the Tab to: no key event goes
// anywhere (not to a shown window's first field either) and no focus moves.
TEST(Entrada, EnviarTabWithoutFocusWidgetDoesNothing)
{
    QWidget ventana;
    auto *l = new QVBoxLayout(&ventana);
    auto *a = new QLineEdit;
    auto *b = new QLineEdit;
    l->addWidget(a);
    l->addWidget(b);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // Focus is removed from the application and from the inactive window's remembered child, so
    // F_EnviarTab finds no widget at all.
    QApplication::setActiveWindow(nullptr);
    if (QWidget *w = QApplication::focusWidget())
        w->clearFocus();
    // The inactive window still remembers a focus child: cleared too.
    if (QWidget *w = ventana.focusWidget())
        w->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    ASSERT_EQ(ventana.focusWidget(), nullptr);

    ContadorTeclas contador;
    // A filter on the application sees the events for every object, so any key sent anywhere is
    // counted.
    qApp->installEventFilter(&contador);
    sx::F_EnviarTab();
    QApplication::processEvents();
    qApp->removeEventFilter(&contador);

    EXPECT_EQ(contador.teclas, 0);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(ventana.focusWidget(), nullptr);
    EXPECT_TRUE(SinFoco(a));
    EXPECT_TRUE(SinFoco(b));
}

// The key is returned when allowed and 0 when not, and the result is also written back through the
// reference. A point passes once ("12"), but not a second time ("1.2" or "."); 8 passes; "-", ",",
// letters, space and 13 give 0.
TEST(Entrada, FiltrarTeclaNumerica)
{
    struct Caso {
        int tecla;
        QString actual;
        int resultado;
    };
    const Caso casos[] = {
        {'0', "", '0'}, {'9', "12", '9'}, {8, "12", 8},  {'.', "12", '.'}, {'.', "1.2", 0},
        {'.', ".", 0},  {'-', "", 0},     {',', "1", 0}, {'a', "", 0},    {' ', "", 0},
        {13, "", 0},
    };
    for (const Caso &c : casos) {
        int t = c.tecla;
        EXPECT_EQ(sx::F_FiltrarTeclaNumerica(t, c.actual), c.resultado) << c.tecla;
        EXPECT_EQ(t, c.resultado) << "stored back for " << c.tecla;
    }
}

// Every apostrophe is doubled: "'a'b'" gives "''a''b''". The input string is left unchanged, and a
// second pass doubles again ("''" to "''''" to eight).
TEST(Entrada, DuplicarApostrofos)
{
    const std::pair<QString, QString> casos[] = {
        {"", ""}, {"sin", "sin"}, {"O'Brien", "O''Brien"}, {"''", "''''"}, {"'a'b'", "''a''b''"},
    };
    for (const auto &[entrada, salida] : casos) {
        QString t = entrada;
        EXPECT_EQ(sx::F_DuplicarApostrofos(t), salida);
        EXPECT_EQ(t, entrada) << "a named text passed in keeps its apostrophes";
        EXPECT_EQ(sx::F_DuplicarApostrofos(sx::F_DuplicarApostrofos(t)), sx::F_DuplicarApostrofos(salida));
    }
}

// A non-empty text wins and must match exactly, with case, taking the first match ("Peso" gives 0,
// not 3; "PESO" gives -1). An empty text searches by the item's data (9 gives 1, 13 gives 3), and
// 0 finds nothing when every item has data.
TEST(Entrada, BuscarEnCombo)
{
    QComboBox c;
    EXPECT_EQ(sx::F_BuscarEnCombo(0, &c, "x"), -1) << "empty list";
    EXPECT_EQ(sx::F_BuscarEnCombo(0, &c, ""), -1) << "empty list";
    c.addItem("Peso", 7);
    c.addItem("Dólar", 9);
    c.addItem("peso", 11);
    c.addItem("Peso", 13);
    struct Caso {
        qint64 valor;
        QString texto;
        int indice;
    };
    const Caso casos[] = {
        {0, "Peso", 0}, {0, "peso", 2}, {0, "PESO", -1}, {0, "Dólar", 1}, {9, "", 1},
        {13, "", 3},    {0, "", -1},    {99, "Peso", 0}, // the text wins when given
    };
    for (const Caso &k : casos)
        EXPECT_EQ(sx::F_BuscarEnCombo(k.valor, &c, k.texto), k.indice)
            << k.valor << " " << k.texto.toStdString();

    // Items without data count as 0, so an empty text finds the first of them.
    QComboBox s;
    s.addItems({"Local", "Remota"});
    EXPECT_EQ(sx::F_BuscarEnCombo(0, &s, ""), 0);
}

// An empty text falls back to the item whose data is 0: "Local", which has no data, is chosen. A
// combo whose only item has data 1 stays empty at -1.
TEST(Entrada, ValidarComboWithEmptyTextTakesTheItemWithData0)
{
    QComboBox s;
    s.setEditable(true);
    s.addItems({"Local", "Remota"});
    s.setEditText("");
    sx::F_ValidarCombo(&s);
    EXPECT_EQ(s.currentIndex(), 0);
    EXPECT_EQ(s.currentText(), "Local");

    QComboBox m;
    m.setEditable(true);
    m.addItem("Peso", 1);
    m.setEditText("");
    sx::F_ValidarCombo(&m);
    EXPECT_EQ(m.currentIndex(), -1);
    EXPECT_EQ(m.currentText(), "");
}

// With a read-only line edit, completion changes neither the text nor the shared prefix.
TEST(Entrada, AutocompletarDoesNothingOnLockedCombo)
{
    QComboBox c;
    c.setEditable(true);
    c.addItems({"Abono", "Abril"});
    c.setEditText("a");
    c.lineEdit()->setReadOnly(true);
    sx::PrefijoTecleado() = "Z";
    sx::F_AutocompletarCombo(&c, 'A');
    EXPECT_EQ(c.currentText(), "a");
    EXPECT_EQ(sx::PrefijoTecleado(), "Z");
    sx::PrefijoTecleado().clear();
}

TEST(Entrada, AutocompletarIgnoresEnterAndArrows)
{
    QComboBox c;
    c.setEditable(true);
    c.addItems({"Abono", "Abril"});
    // None of these key codes completes: the text stays "ab" and the prefix stays "Q" for each of
    // them.
    for (int codigo : {13, 37, 38, 39, 40}) {
        c.setEditText("ab");
        sx::PrefijoTecleado() = "Q";
        sx::F_AutocompletarCombo(&c, codigo);
        EXPECT_EQ(c.currentText(), "ab") << codigo;
        EXPECT_EQ(sx::PrefijoTecleado(), "Q") << codigo;
    }
    sx::PrefijoTecleado().clear();
}

TEST(Entrada, AutocompletarIgnoresAccentsAndCase)
{
    QComboBox c;
    c.setEditable(true);
    // Matching compares search keys, lowercased and without accents, so "CREDI" and "credito" find
    // Crédito, while "ch" stops at Cheque.
    c.addItems({QStringLiteral("Cheque"), QStringLiteral("Crédito"), QStringLiteral("Tarjeta de crédito")});
    const struct {
        const char *tecleado;
        const char *elegido;
    } casos[] = {{"CREDI", "Crédito"},
                 {"credito", "Crédito"},
                 {"tarjeta de cre", "Tarjeta de crédito"},
                 {"ch", "Cheque"}};
    for (const auto &caso : casos) {
        c.setCurrentIndex(-1);
        c.setEditText(QString::fromUtf8(caso.tecleado));
        // The 'x' code is not added to what is matched; completion works from the edit text
        // already set.
        sx::F_AutocompletarCombo(&c, 'x');
        EXPECT_EQ(c.currentText(), QString::fromUtf8(caso.elegido)) << caso.tecleado;
    }
    sx::PrefijoTecleado().clear();
    EXPECT_EQ(sx::ClaveBusqueda(QStringLiteral("Ñandú MÓNICA")), QStringLiteral("nandu monica"));
}

TEST(Entrada, ValNumerico)
{
    // A leading number is read, with spaces skipped (" 4 5" gives 45), a sign and an exponent
    // accepted ("1e3" gives 1000, "1e" gives 1), and reading stops at the first other character
    // ("12.5kg" gives 12.5, "12,5" gives 12). Empty text, a lone "-" and non-ASCII digits give 0.
    const std::pair<QString, double> casos[] = {
        {"", 0},       {"abc", 0},     {"12", 12},      {"12.5kg", 12.5}, {"-3", -3},
        {" 4 5", 45},  {"1e3", 1000},  {"1e", 1},       {".5", 0.5},     {"12,5", 12},
        {"-", 0},      {"7.", 7},      {"+2.25x", 2.25}, {"١٢", 0},
    };
    for (const auto &[t, v] : casos)
        EXPECT_DOUBLE_EQ(sx::ValNumerico(t), v) << t.toStdString();
}

} // namespace
