// SPDX-License-Identifier: Apache-2.0
// The grid: model consistency, cell types, finding, filling from a real
// recordset, the current cell, editor events and input, driven by real key and
// mouse events on a shown window.
#include "main/Grid.h"
#include "Impresion.h"
#include "Teclado.h"

#include "BaseTemporal.h"
#include "ui/Entrada.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

using sx::Alineacion;
using sx::Grid;
using sx::LineasGrid;
using sx::ResultadoEdicion;
using sx::TipoCelda;
using sx::test::DobleClic;
using sx::test::Pulsar;
using sx::test::Teclear;

// Collects what QAbstractItemModelTester reports in its warning mode.
QStringList gFallosModelo;
// Message handler installed only while a QAbstractItemModelTester runs; it keeps every non-debug
// message whose category begins with "qt.modeltest", so the test can turn the tester's warnings
// into one failure with the full text.
void capturarModelo(QtMsgType tipo, const QMessageLogContext &ctx, const QString &msg)
{
    // The category pointer is checked before use because messages can arrive without one; the
    // prefix match also takes any subcategory of qt.modeltest.
    if (ctx.category && QByteArray(ctx.category).startsWith("qt.modeltest") && tipo != QtDebugMsg)
        gFallosModelo << msg;
}

// A shown window holding a grid with the columns of a policy list:
// NOMBRE (text), PCTJE_MONEDERO (text, right), ACTIVO (check box), ID (hidden).
class GridTest : public ::testing::Test {
protected:
    // Builds a fresh grid before each test without showing it; tests that need real focus, pixels
    // or input call mostrar(). AddCol returns the new column's number counted from 1, so pct is 2
    // and act is 3.
    void SetUp() override
    {
        ventana.resize(640, 420);
        // Parenting the grid to the window hands ownership to Qt, so the window deletes it when
        // the fixture is destroyed; the raw pointer is never deleted here.
        grid = new Grid(&ventana);
        grid->setObjectName(QStringLiteral("GridPrueba"));
        // The grid fills the whole window, so the points taken from CellRect lie inside the
        // visible area once the window is shown.
        grid->setGeometry(0, 0, 640, 420);
        grid->AddCol(QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 200);
        const int pct = grid->AddCol(QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("Pctje"), 110);
        grid->SetColCellAlign(pct, Alineacion::Derecha);
        const int act = grid->AddCol(QStringLiteral("ACTIVO"), QStringLiteral("Activo"), 70);
        grid->SetColType(act, TipoCelda::Casilla);
        grid->SetColCellAlign(act, Alineacion::Centro);
        // ID is added hidden with width -1; the layout string checked later reads ID:80:0 for it.
        grid->AddCol(QStringLiteral("ID"), QString(), -1, Alineacion::Izquierda, false);
    }

    // Appends a row and sets the four fixture columns by key; returns the new row's number,
    // counted from 1.
    int fila(const QString &nombre, const QString &pct, int activo, int id)
    {
        const int f = grid->AddRow();
        grid->SetCellValue(f, QStringLiteral("NOMBRE"), nombre);
        grid->SetCellValue(f, QStringLiteral("PCTJE_MONEDERO"), pct);
        grid->SetCellValue(f, QStringLiteral("ACTIVO"), activo);
        grid->SetCellValue(f, QStringLiteral("ID"), id);
        return f;
    }

    // Rows 1 to 3 are Mango, Manzana and Pera with percentage text 10, 2 and 2.5, ACTIVO 1, 0, 0
    // and ID 30, 10, 20, so the ID order differs from the row order.
    void tresFilas()
    {
        fila(QStringLiteral("Mango"), QStringLiteral("10"), 1, 30);
        fila(QStringLiteral("Manzana"), QStringLiteral("2"), 0, 10);
        fila(QStringLiteral("Pera"), QStringLiteral("2.5"), 0, 20);
    }

    // Shows the window and waits until it is active so that synthetic key and mouse events reach
    // the grid; a failed ASSERT here only returns from this helper.
    void mostrar()
    {
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        grid->setFocus();
        // Delivers the pending focus change before focusWidget is checked.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), grid);
    }

    QWidget ventana;
    Grid *grid = nullptr;
};

// ---------------------------------------------------------------- model

TEST_F(GridTest, ModeloConsistenteBajoTodasLasOperaciones)
{
    gFallosModelo.clear();
    // The previous handler is kept so it can be put back once the tester is gone.
    auto anterior = qInstallMessageHandler(capturarModelo);
    {
        // The tester lives in its own block, so it checks every signal the operations below emit
        // and is destroyed before the handler is restored; Warning mode reports through qWarning
        // instead of aborting, which is what capturarModelo collects.
        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        tresFilas();
        // Adds a fifth column, which is the column 5 given the list type below.
        grid->AddCol(QStringLiteral("EXTRA"), QStringLiteral("Extra"));
        grid->SetCellValue(2, QStringLiteral("EXTRA"), QStringLiteral("x"));
        grid->SetSortText(QStringLiteral("NOMBRE DESC"));
        grid->SetCurCell(2, 1);
        grid->RemoveRow(1);
        grid->SetCellBold(1, 1, true);
        grid->SetCellForeColor(1, 1, Qt::red);
        // The list is created before the column refers to it, and an item is added only after the
        // column type is set, so a list change must also raise consistent model signals.
        sx::ListaCombo *l = grid->AddCombo(QStringLiteral("CBO"));
        grid->SetColType(5, TipoCelda::Lista, QStringLiteral("CBO"));
        l->AddItem(QStringLiteral("Uno"), 1);
        // RemoveAllRows keeps the columns; Clear then drops columns too, and the grid is rebuilt
        // from nothing.
        grid->RemoveAllRows();
        tresFilas();
        grid->Clear();
        grid->AddCol(QStringLiteral("A"));
        grid->AddRow();
    }
    qInstallMessageHandler(anterior);
    // The collected messages are joined so a failure shows every report at once.
    EXPECT_TRUE(gFallosModelo.isEmpty()) << gFallosModelo.join(QLatin1Char('\n')).toStdString();
}

// Grid rows and columns are numbered from 1, 0 stands for "none", and any read or write outside
// the grid is refused without changing anything.
TEST_F(GridTest, FilasDesdeUnoYFueraDeRangoSinEfecto)
{
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(grid->AddRow(), 1);
    EXPECT_EQ(grid->AddRow(), 2);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->ColKey(2), QStringLiteral("PCTJE_MONEDERO"));
    // Key lookup ignores case; an unknown key gives 0, and ColKey of 0 or past the last column
    // gives an empty string.
    EXPECT_EQ(grid->ColIndex(QStringLiteral("activo")), 3);
    EXPECT_EQ(grid->ColIndex(QStringLiteral("NO_EXISTE")), 0);
    EXPECT_EQ(grid->ColKey(0), QString());
    EXPECT_EQ(grid->ColKey(5), QString());

    // Writes outside the grid (a row not found is 0) change nothing.
    EXPECT_FALSE(grid->SetCellValue(0, QStringLiteral("NOMBRE"), QStringLiteral("x")));
    // With two rows, row 3 does not exist.
    EXPECT_FALSE(grid->SetCellValue(3, 1, QStringLiteral("x")));
    EXPECT_FALSE(grid->SetCellValue(1, QStringLiteral("NO_EXISTE"), QStringLiteral("x")));
    EXPECT_FALSE(grid->CellValue(0, 1).isValid());
    EXPECT_FALSE(grid->CellValue(1, 9).isValid());
    // A cell never set reads as empty text.
    EXPECT_EQ(grid->CellText(1, QStringLiteral("NOMBRE")), QString());
    EXPECT_FALSE(grid->RemoveRow(0));
    EXPECT_FALSE(grid->RemoveRow(3));
    EXPECT_EQ(grid->RowCount(), 2);

    grid->SetCellValue(2, QStringLiteral("NOMBRE"), QStringLiteral("segunda"));
    // Removing row 1 moves row 2 up to number 1.
    EXPECT_TRUE(grid->RemoveRow(1));
    EXPECT_EQ(grid->CellText(1, QStringLiteral("NOMBRE")), QStringLiteral("segunda"));

    grid->RemoveAllRows();
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(grid->ColCount(), 4);
    grid->Clear();
    EXPECT_EQ(grid->ColCount(), 0);
}

// Grid columns count from 1 while QTableView's count from 0, so view column 3 is grid column 4
// (ID) and header section 0 is grid column 1.
TEST_F(GridTest, ColumnaOcultaYPropiedades)
{
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_FALSE(grid->ColVisible(4));
    EXPECT_TRUE(grid->ColVisible(1));
    EXPECT_EQ(grid->ColWidth(1), 200);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), 200);
    EXPECT_EQ(grid->ColCellAlign(2), Alineacion::Derecha);
    // With no rows the model index is invalid, so no alignment comes back.
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0), Qt::TextAlignmentRole), QVariant());
    grid->AddRow();
    // View column 1 is grid column 2, set to right alignment; only the horizontal bits are
    // compared, since a vertical flag may be set as well.
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>()
                  & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    // Showing ID must also give it a usable width, because it was added with width -1.
    grid->SetColVisible(4, true);
    EXPECT_FALSE(grid->isColumnHidden(3));
    EXPECT_GT(grid->horizontalHeader()->sectionSize(3), 0);
}

// ---------------------------------------------------------------- cell types

struct CasoCasilla {
    const char *nombre;
    QVariant entrada;
    // The 1 or 0 the cell must hold after the input is written.
    int esperado;
};

// A check box cell always stores int 1 or 0: any nonzero number (2.5 included) or true becomes 1,
// while zero, false, empty, null and non-numeric text such as "S" become 0.
TEST_F(GridTest, CasillaGuardaUnoOCero)
{
    const CasoCasilla casos[] = {
        {"entero 1", 1, 1},
        {"entero 0", 0, 0},
        {"texto 1", QStringLiteral("1"), 1},
        {"texto 0", QStringLiteral("0"), 0},
        {"bool", true, 1},
        {"bool falso", false, 0},
        {"vacio", QStringLiteral(""), 0},
        {"nulo", QVariant(), 0},
        {"texto no numerico", QStringLiteral("S"), 0},
        {"otro numero", 2.5, 1},
        {"qint64", QVariant::fromValue<qint64>(1), 1},
    };
    const int f = grid->AddRow();
    for (const CasoCasilla &c : casos) {
        grid->SetCellValue(f, QStringLiteral("ACTIVO"), c.entrada);
        const QVariant v = grid->CellValue(f, QStringLiteral("ACTIVO"));
        EXPECT_EQ(v.toInt(), c.esperado) << c.nombre;
        // The stored type is always Int, so bool, double or qint64 input is converted rather than
        // kept.
        EXPECT_EQ(v.typeId(), QMetaType::Int) << c.nombre;
        EXPECT_EQ(grid->CellText(f, QStringLiteral("ACTIVO")), QString::number(c.esperado)) << c.nombre;
    }
    // A new row's check box is 0, and a text column turned into check boxes follows.
    EXPECT_EQ(grid->CellValue(grid->AddRow(), QStringLiteral("ACTIVO")).toInt(), 0);
    // Column 2 holds "7" as text; turning it into check boxes converts the existing value to 1.
    grid->SetCellValue(1, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("7"));
    grid->SetColType(2, TipoCelda::Casilla);
    EXPECT_EQ(grid->CellValue(1, 2), QVariant(1));
}

// A list cell stores the value and displays the text of the item whose value matches; values not
// in the list show as themselves.
TEST_F(GridTest, CeldaDeListaMuestraElTextoDelValor)
{
    sx::ListaCombo *lista = grid->AddCombo(QStringLiteral("CBOGRUPOS"));
    // This is the fifth column, so col is 5.
    const int col = grid->AddCol(QStringLiteral("GRUPO_LINEA_ID"), QStringLiteral("Nombre"), 300);
    grid->SetColType(col, TipoCelda::Lista, QStringLiteral("CBOGRUPOS"));
    // Items are added after the column type is set, so matching is done when the cell is shown,
    // not when the type is set.
    lista->AddItem(QStringLiteral("Ferretería"), QVariant::fromValue<qint64>(7));
    lista->AddItem(QStringLiteral("Eléctrico"), 8);

    const int f = grid->AddRow();
    EXPECT_EQ(grid->CellText(f, col), QString());
    // The int 7 must match the qint64 item value 7, and the text "8" the int 8, so the match does
    // not depend on the variant type.
    grid->SetCellValue(f, col, 7); // int against the qint64 item value
    EXPECT_EQ(grid->CellText(f, col), QStringLiteral("Ferretería"));
    EXPECT_EQ(grid->CellValue(f, col).toInt(), 7);
    // The model index counts from 0, so grid cell (f, col) is (f - 1, col - 1) there.
    EXPECT_EQ(grid->model()->data(grid->model()->index(f - 1, col - 1), Qt::DisplayRole).toString(),
              QStringLiteral("Ferretería"));
    grid->SetCellValue(f, col, QStringLiteral("8"));
    EXPECT_EQ(grid->CellText(f, col), QStringLiteral("Eléctrico"));
    grid->SetCellValue(f, col, 99); // not in the list: the value itself
    EXPECT_EQ(grid->CellText(f, col), QStringLiteral("99"));

    // Clearing and refilling the list changes what the cells show.
    grid->SetCellValue(f, col, 7);
    // The spy is attached before Clear so that the refresh of list cells, reported as dataChanged,
    // can be counted.
    QSignalSpy cambios(grid->model(), &QAbstractItemModel::dataChanged);
    lista->Clear();
    EXPECT_GE(cambios.count(), 1);
    EXPECT_EQ(grid->CellText(f, col), QStringLiteral("7"));
    lista->AddItem(QStringLiteral("Otra"), 7);
    EXPECT_EQ(grid->CellText(f, col), QStringLiteral("Otra"));

    // Lists are counted and found by name; adding a name again replaces it.
    grid->AddCombo(QStringLiteral("CBOLINEAS"));
    EXPECT_EQ(grid->ComboCount(), 2);
    // Adding an existing name, looked up without regard to case, replaces the list with a new
    // empty one; the cells fall back to their raw value "7".
    sx::ListaCombo *nueva = grid->AddCombo(QStringLiteral("CBOGRUPOS"));
    EXPECT_EQ(grid->ComboCount(), 2);
    EXPECT_EQ(nueva->Count(), 0);
    EXPECT_EQ(grid->Combo(QStringLiteral("cbogrupos")), nueva);
    EXPECT_EQ(grid->CellText(f, col), QStringLiteral("7"));
    // RemoveCombo succeeds once; a second call for the same name returns false.
    EXPECT_TRUE(grid->RemoveCombo(QStringLiteral("CBOLINEAS")));
    EXPECT_FALSE(grid->RemoveCombo(QStringLiteral("CBOLINEAS")));
    EXPECT_EQ(grid->ComboCount(), 1);
    EXPECT_EQ(grid->Combo(QStringLiteral("CBOLINEAS")), nullptr);
    // ComboAt counts from 0, unlike rows and columns.
    EXPECT_EQ(grid->ComboAt(0), nueva);

    // The drop-down fits its longest item.
    nueva->AddItem(QStringLiteral("Un nombre de grupo bastante largo"), 1);
    nueva->AddItem(QStringLiteral("Corto"), 2);
    // Ancho stays 0 until AutoAdjustWidth, which must make it wider than the text of the longest
    // item measured in the grid font.
    EXPECT_EQ(nueva->Ancho(), 0);
    nueva->AutoAdjustWidth();
    EXPECT_GT(nueva->Ancho(), QFontMetrics(grid->font()).horizontalAdvance(nueva->ItemText(0)));
    // IndiceDeValor matches "2" against the int 2 and returns the 0-based index 1; a null value
    // gives -1 and ItemText past the end gives an empty string.
    EXPECT_EQ(nueva->IndiceDeValor(QStringLiteral("2")), 1);
    EXPECT_EQ(nueva->IndiceDeValor(QVariant()), -1);
    EXPECT_EQ(nueva->ItemText(5), QString());
}

TEST_F(GridTest, ValorPredeterminadoYFormato)
{
    const int col = grid->AddCol(QStringLiteral("LINEA"));
    // With an empty-string default, a new row holds a valid empty string instead of an invalid
    // QVariant.
    grid->SetColDefault(col, QStringLiteral(""));
    const int f = grid->AddRow();
    EXPECT_TRUE(grid->CellValue(f, col).isValid());
    EXPECT_EQ(grid->CellValue(f, col).toString(), QString());

    // The format applies to numbers and to numeric text: 1234.5 shows as "1,234.50" and "7" as
    // "7.00", while "n/a" is shown unchanged.
    grid->SetColFormat(2, QStringLiteral("#,##0.00"));
    grid->SetCellValue(f, 2, 1234.5);
    EXPECT_EQ(grid->CellText(f, 2), QStringLiteral("1,234.50"));
    grid->SetCellValue(f, 2, QStringLiteral("7"));
    EXPECT_EQ(grid->CellText(f, 2), QStringLiteral("7.00"));
    grid->SetCellValue(f, 2, QStringLiteral("n/a"));
    EXPECT_EQ(grid->CellText(f, 2), QStringLiteral("n/a"));
    // With no format a float shows in its short form, 12.5f as "12.5".
    grid->SetColFormat(2, QString());
    grid->SetCellValue(f, 2, 12.5f);
    EXPECT_EQ(grid->CellText(f, 2), QStringLiteral("12.5"));
}

// Per-cell colour and bold are unset by default, appear through ForegroundRole and FontRole, and
// move with their row when rows before it are removed.
TEST_F(GridTest, ColorYNegritaPorCelda)
{
    tresFilas();
    EXPECT_FALSE(grid->CellForeColor(2, 1).isValid());
    EXPECT_FALSE(grid->CellBold(2, 1));
    grid->SetCellForeColor(2, 1, Qt::red);
    grid->SetCellBold(2, 1, true);
    EXPECT_EQ(grid->CellForeColor(2, 1), QColor(Qt::red));
    EXPECT_TRUE(grid->CellBold(2, 1));
    // Model index (1, 0) is grid cell (2, 1).
    const QModelIndex i = grid->model()->index(1, 0);
    EXPECT_EQ(grid->model()->data(i, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(grid->model()->data(i, Qt::FontRole).value<QFont>().bold());
    // Other cells keep the default, and the style follows its row when rows go.
    EXPECT_FALSE(grid->CellBold(2, 2));
    grid->RemoveRow(1);
    // After row 1 is removed, the bold cell formerly at row 2 is now row 1.
    EXPECT_TRUE(grid->CellBold(1, 1));
    // An invalid colour and false bold remove the override, so both roles return an invalid
    // QVariant again.
    grid->SetCellForeColor(1, 1, QColor());
    grid->SetCellBold(1, 1, false);
    EXPECT_FALSE(grid->model()->data(i.sibling(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(grid->model()->data(i.sibling(0, 0), Qt::FontRole).isValid());
}

// ---------------------------------------------------------------- find

TEST_F(GridTest, BuscarFilaPorTextoMostrado)
{
    EXPECT_EQ(grid->FindRow(QStringLiteral("NOMBRE"), QStringLiteral("Pera")), 0); // empty grid
    tresFilas();
    fila(QStringLiteral("Pera"), QStringLiteral("9"), 0, 40);
    EXPECT_EQ(grid->FindRow(QStringLiteral("NOMBRE"), QStringLiteral("Pera")), 3); // the first of two
    // Starting at row 4 skips the first Pera at row 3 and finds the second.
    EXPECT_EQ(grid->FindRow(QStringLiteral("NOMBRE"), QStringLiteral("Pera"), 4), 4);
    EXPECT_EQ(grid->FindRow(QStringLiteral("NOMBRE"), QStringLiteral("pera")), 0);
    EXPECT_EQ(grid->FindRow(QStringLiteral("NOMBRE"), QStringLiteral("pera"), 1, Qt::CaseInsensitive), 3);
    EXPECT_EQ(grid->FindRow(QStringLiteral("NOMBRE"), QStringLiteral("Per")), 0); // exact only
    EXPECT_EQ(grid->FindRow(QStringLiteral("ID"), QStringLiteral("10")), 2);        // hidden column
    EXPECT_EQ(grid->FindRow(QStringLiteral("NO_EXISTE"), QStringLiteral("10")), 0);

    // FindPrefix takes the column number, the prefix and the starting row; the match ignores case
    // and includes the starting row, so "man" from row 1 is Mango and from row 2 Manzana.
    EXPECT_EQ(grid->FindPrefix(1, QStringLiteral("man"), 1), 1);
    EXPECT_EQ(grid->FindPrefix(1, QStringLiteral("man"), 2), 2);
    // From row 3 (Pera) the search passes the last row and wraps to row 1.
    EXPECT_EQ(grid->FindPrefix(1, QStringLiteral("man"), 3), 1); // wraps
    EXPECT_EQ(grid->FindPrefix(1, QStringLiteral("x"), 1), 0);
    // Column 9 does not exist, so nothing is found.
    EXPECT_EQ(grid->FindPrefix(9, QStringLiteral("m"), 1), 0);
}

// ---------------------------------------------------------------- stored layout and sort

TEST_F(GridTest, DisposicionDeColumnas)
{
    struct Caso {
        const char *texto;
        bool leido;
    };
    // Each text breaks the KEY:width:visible form (visibility 0 or 1, width a plain non-negative
    // number within range, no extra field, a key present, each entry with a width); the whole text
    // is refused, even its valid first entry.
    const Caso ilegibles[] = {
        {"basura", false},         {"NOMBRE:ancho:1", false}, {"NOMBRE:10:2", false},
        {"NOMBRE:10:1:1", false},  {":10:1", false},          {"NOMBRE:-5:1", false},
        {"NOMBRE:10:1,PCTJE", false}, {"NOMBRE:99999999:1", false},
    };
    for (const Caso &c : ilegibles) {
        EXPECT_EQ(grid->SetColLayout(QString::fromLatin1(c.texto)), c.leido) << c.texto;
        // The baseline layout lists every column in definition order with its width and
        // visibility.
        EXPECT_EQ(grid->ColLayout(), QStringLiteral("NOMBRE:200:1,PCTJE_MONEDERO:110:1,ACTIVO:70:1,ID:80:0"))
            << c.texto;
    }
    // An empty layout text is accepted.
    EXPECT_TRUE(grid->SetColLayout(QString()));
    // Spaces are trimmed, both ';' and ',' separate entries, a trailing separator is allowed, keys
    // ignore case and the unknown OTRA is skipped; listed columns move to the front in the given
    // order and the rest keep their order after them.
    EXPECT_TRUE(grid->SetColLayout(QStringLiteral(" ACTIVO:50:1 ; OTRA:10:1, nombre:150:0;")));
    EXPECT_EQ(grid->ColLayout(), QStringLiteral("ACTIVO:50:1,NOMBRE:150:0,PCTJE_MONEDERO:110:1,ID:80:0"));
    // Logical view column 2 (ACTIVO) is now shown first.
    EXPECT_EQ(grid->horizontalHeader()->visualIndex(2), 0);
    // nombre:150:0 hid NOMBRE, view column 0.
    EXPECT_TRUE(grid->isColumnHidden(0));
    // Column numbers stay those of the definition.
    EXPECT_EQ(grid->ColIndex(QStringLiteral("ACTIVO")), 3);
    // An entry with only a width keeps the column's current visibility.
    EXPECT_TRUE(grid->SetColLayout(QStringLiteral("NOMBRE:120")));
    EXPECT_FALSE(grid->ColVisible(1)); // visibility kept when not given
    EXPECT_EQ(grid->ColWidth(1), 120);
}

// SetSortText reorders the rows, the current row follows its data, and numeric text compares as
// numbers.
TEST_F(GridTest, OrdenGuardadoOrdenaLasFilas)
{
    tresFilas(); // Mango 10, Manzana 2, Pera 2.5
    // Collects column 1 of every row, top to bottom, as one comma-separated string.
    auto nombres = [&] {
        QStringList l;
        for (int f = 1; f <= grid->RowCount(); ++f)
            l << grid->CellText(f, 1);
        return l.join(QLatin1Char(','));
    };
    grid->SetCurCell(3, 1); // Pera stays current through sorts
    EXPECT_TRUE(grid->SetSortText(QStringLiteral("NOMBRE DESC")));
    EXPECT_EQ(nombres(), QStringLiteral("Pera,Manzana,Mango"));
    EXPECT_EQ(grid->CellText(grid->CurRow(), 1), QStringLiteral("Pera"));
    EXPECT_TRUE(grid->SetSortText(QStringLiteral("pctje_monedero asc")));
    EXPECT_EQ(nombres(), QStringLiteral("Manzana,Pera,Mango")); // numbers as numbers: 2 < 2.5 < 10
    EXPECT_EQ(grid->CellText(grid->CurRow(), 1), QStringLiteral("Pera"));
    // ACTIVO descending puts Mango (1) first; the tie at 0 falls to NOMBRE, ascending by default,
    // giving Manzana then Pera.
    EXPECT_TRUE(grid->SetSortText(QStringLiteral("ACTIVO DESC; NOMBRE")));
    EXPECT_EQ(nombres(), QStringLiteral("Mango,Manzana,Pera"));

    // An unknown direction word or an extra word is refused, and the stored text keeps the last
    // accepted value, spacing included.
    for (const char *malo : {"NOMBRE ARRIBA", "NOMBRE DESC EXTRA", "NOMBRE DESC;ID UP"}) {
        EXPECT_FALSE(grid->SetSortText(QString::fromLatin1(malo))) << malo;
        EXPECT_EQ(grid->SortText(), QStringLiteral("ACTIVO DESC; NOMBRE")) << malo;
    }
    // An unknown key is skipped, the rest applies.
    EXPECT_TRUE(grid->SetSortText(QStringLiteral("OTRA; NOMBRE DESC")));
    EXPECT_EQ(nombres(), QStringLiteral("Pera,Manzana,Mango"));
    // Rows added by hand go to the end; empty text stops sorting.
    EXPECT_TRUE(grid->SetSortText(QString()));
    fila(QStringLiteral("Aguacate"), QStringLiteral("1"), 0, 50);
    EXPECT_EQ(grid->CellText(4, 1), QStringLiteral("Aguacate"));
}

// ---------------------------------------------------------------- fill from a recordset

class GridBaseTest : public sx::test::BaseTemporal {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the database path is ready before any test uses it.
        BaseTemporal::SetUp();
        grid = new Grid(&ventana);
        grid->AddCol(QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 200);
        grid->AddCol(QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("Pctje"), 110);
        grid->SetColType(grid->AddCol(QStringLiteral("ACTIVO")), TipoCelda::Casilla);
        // The list named CBO is referred to before it is created just below, with one item whose
        // value is 7.
        grid->SetColType(grid->AddCol(QStringLiteral("GRUPO_ID")), TipoCelda::Lista, QStringLiteral("CBO"));
        grid->AddCol(QStringLiteral("POLITICA_MONEDERO_ID"), QString(), -1, Alineacion::Izquierda, false);
        const int sinCampo = grid->AddCol(QStringLiteral("SIN_CAMPO"));
        grid->SetColDefault(sinCampo, QStringLiteral("-"));
        sx::ListaCombo *l = grid->AddCombo(QStringLiteral("CBO"));
        l->AddItem(QStringLiteral("Grupo siete"), 7);
    }
    QWidget ventana;
    Grid *grid = nullptr;
};

// FillFromRS matches columns to fields by name, appends after existing rows and keeps the
// recordset's own sort when the grid has none.
TEST_F(GridBaseTest, LlenaDesdeRecordsetPorNombreDeCampo)
{
    using namespace sx::test;
    Ejecutar(ruta, {
        QStringLiteral("CREATE TABLE P (POLITICA_MONEDERO_ID INTEGER, NOMBRE VARCHAR(50), "
                       "PCTJE_MONEDERO NUMERIC(18,6), ACTIVO CHAR(1), GRUPO_ID INTEGER, OTRO VARCHAR(10))"),
        QStringLiteral("INSERT INTO P VALUES (1, 'Zeta', 12.5, 'S', 7, 'x')"),
        QStringLiteral("INSERT INTO P VALUES (2, 'Alfa', 3, 'N', 99, 'y')"),
        QStringLiteral("INSERT INTO P VALUES (3, 'Nula', NULL, NULL, NULL, NULL)"),
    });
    sx::db::Recordset rs = Consultar(ruta, QStringLiteral(
        "SELECT POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, "
        "CASE WHEN ACTIVO = 'S' THEN 1 ELSE 0 END AS ACTIVO, GRUPO_ID, OTRO FROM P"));
    // Sorting the recordset by NOMBRE gives Alfa, Nula, Zeta as grid rows 2 to 4, after the row
    // already there.
    rs.setSort(QStringLiteral("NOMBRE ASC"));
    const int previa = grid->AddRow();
    grid->SetCellValue(previa, 1, QStringLiteral("ya estaba"));

    ASSERT_TRUE(grid->FillFromRS(rs));
    ASSERT_EQ(grid->RowCount(), 4); // appended after the row already there
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("ya estaba"));
    EXPECT_EQ(grid->CellText(2, QStringLiteral("NOMBRE")), QStringLiteral("Alfa"));
    EXPECT_EQ(grid->CellText(3, QStringLiteral("NOMBRE")), QStringLiteral("Nula"));
    EXPECT_EQ(grid->CellText(4, QStringLiteral("NOMBRE")), QStringLiteral("Zeta"));
    // Text form of the value; check boxes 1/0; drop-down cells the value.
    EXPECT_EQ(grid->CellValue(4, QStringLiteral("PCTJE_MONEDERO")), QVariant(QStringLiteral("12.5")));
    EXPECT_EQ(grid->CellValue(2, QStringLiteral("PCTJE_MONEDERO")), QVariant(QStringLiteral("3")));
    EXPECT_EQ(grid->CellText(3, QStringLiteral("PCTJE_MONEDERO")), QString());
    EXPECT_EQ(grid->CellValue(4, QStringLiteral("ACTIVO")), QVariant(1));
    EXPECT_EQ(grid->CellValue(2, QStringLiteral("ACTIVO")), QVariant(0));
    // The list cell keeps the field value 7, shown as the item text; 99 has no item and shows as
    // "99".
    EXPECT_EQ(grid->CellValue(4, QStringLiteral("GRUPO_ID")).toLongLong(), 7);
    EXPECT_EQ(grid->CellText(4, QStringLiteral("GRUPO_ID")), QStringLiteral("Grupo siete"));
    EXPECT_EQ(grid->CellText(2, QStringLiteral("GRUPO_ID")), QStringLiteral("99"));
    EXPECT_EQ(grid->CellText(4, QStringLiteral("POLITICA_MONEDERO_ID")), QStringLiteral("1"));
    // A column without a field takes its default; a field without a column is ignored.
    EXPECT_EQ(grid->CellText(4, QStringLiteral("SIN_CAMPO")), QStringLiteral("-"));
    // OTRO has no column, and filling adds none for it.
    EXPECT_EQ(grid->ColIndex(QStringLiteral("OTRO")), 0);

    // A stored sort order applies to every fill.
    grid->RemoveAllRows();
    // The grid's stored sort overrides the recordset's: by percentage descending Zeta (12.5) comes
    // before Alfa (3).
    grid->SetSortText(QStringLiteral("PCTJE_MONEDERO DESC"));
    ASSERT_TRUE(grid->FillFromRS(rs));
    EXPECT_EQ(grid->CellText(1, QStringLiteral("NOMBRE")), QStringLiteral("Zeta"));
    EXPECT_EQ(grid->CellText(2, QStringLiteral("NOMBRE")), QStringLiteral("Alfa"));

    // A closed recordset adds nothing.
    rs.cerrar();
    EXPECT_FALSE(grid->FillFromRS(rs));
    EXPECT_EQ(grid->RowCount(), 3);
}

// Fills 10000 rows and prints the time taken; the timing is reported, not asserted, and the checks
// that follow are on content.
TEST_F(GridBaseTest, DiezMilFilas)
{
    using namespace sx::test;
    Ejecutar(ruta, {
        QStringLiteral("CREATE TABLE P (POLITICA_MONEDERO_ID INTEGER, NOMBRE VARCHAR(50), "
                       "PCTJE_MONEDERO NUMERIC(18,6), ACTIVO SMALLINT, GRUPO_ID INTEGER)"),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 10000) DO BEGIN "
                       "INSERT INTO P VALUES (:I, 'Nombre ' || :I, :I / 7.0, MOD(:I, 2), 7); I = I + 1; END END"),
    });
    sx::db::Recordset rs = Consultar(ruta, QStringLiteral("SELECT * FROM P"));
    ASSERT_EQ(rs.recordCount(), 10000);

    // The tester watches the model through all three fills; its reports go to the normal message
    // output, since no handler collects them in this test.
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ventana.resize(600, 400);
    grid->setGeometry(0, 0, 600, 400);
    ventana.show();
    // Best of three fills, so a busy machine does not decide the figure.
    double llenar = 1e9, mostrar = 1e9;
    for (int vez = 0; vez < 3; ++vez) {
        grid->RemoveAllRows();
        QApplication::processEvents();
        QElapsedTimer reloj;
        reloj.start();
        ASSERT_TRUE(grid->FillFromRS(rs));
        // nsecsElapsed divided by 1e6 gives milliseconds.
        llenar = std::min(llenar, reloj.nsecsElapsed() / 1e6);
        // The second reading includes the fill, then the layout and first paint done by processing
        // events.
        QApplication::processEvents(); // layout and first paint of the view
        mostrar = std::min(mostrar, reloj.nsecsElapsed() / 1e6);
    }
    std::printf("[ timing ] FillFromRS 10000 rows: %.1f ms; with layout and paint: %.1f ms (best of 3)\n",
                llenar, mostrar);
    EXPECT_EQ(grid->RowCount(), 10000);
    // With no sort, row 10000 holds i = 9999, and row 9999 holds i = 9998, which is even, so its
    // ACTIVO is 0.
    EXPECT_EQ(grid->CellText(10000, QStringLiteral("NOMBRE")), QStringLiteral("Nombre 9999"));
    EXPECT_EQ(grid->CellValue(9999, QStringLiteral("ACTIVO")), QVariant(0));
    EXPECT_EQ(grid->CellText(9999, QStringLiteral("GRUPO_ID")), QStringLiteral("Grupo siete"));
}

// ---------------------------------------------------------------- current cell

TEST_F(GridTest, CeldaActual)
{
    // With no rows there is no current cell, shown as row 0 and column 0.
    EXPECT_EQ(grid->CurRow(), 0);
    EXPECT_EQ(grid->CurCol(), 0);
    tresFilas();
    // celdaActualCambiada carries the new row and column; exactly one emission per move is
    // expected.
    QSignalSpy movida(grid, &Grid::celdaActualCambiada);
    grid->SetCurCell(2, QStringLiteral("PCTJE_MONEDERO"));
    EXPECT_EQ(grid->CurRow(), 2);
    EXPECT_EQ(grid->CurCol(), 2);
    ASSERT_EQ(movida.count(), 1);
    EXPECT_EQ(movida.at(0).at(0).toInt(), 2);
    EXPECT_EQ(movida.at(0).at(1).toInt(), 2);
    // Column 0 selects the first column.
    grid->SetCurCell(3, 0); // no column given: the first
    EXPECT_EQ(grid->CurRow(), 3);
    EXPECT_EQ(grid->CurCol(), 1);
    // A row out of range leaves no current cell, and the signal reports row 0.
    grid->SetCurCell(9, 1); // out of range: no current cell
    EXPECT_EQ(grid->CurRow(), 0);
    EXPECT_EQ(movida.last().at(0).toInt(), 0);
    grid->SetCurCell(1, 1);
    // Removing all rows also clears the current cell.
    grid->RemoveAllRows();
    EXPECT_EQ(grid->CurRow(), 0);
}

// ---------------------------------------------------------------- look

// The delegate draws grid lines one direction at a time; check the pixels.
TEST_F(GridTest, LineasDeLaCuadricula)
{
    struct Caso {
        LineasGrid lineas;
        bool vertical, horizontal;
    };
    const Caso casos[] = {{LineasGrid::Ninguna, false, false},
                          {LineasGrid::Verticales, true, false},
                          {LineasGrid::Horizontales, false, true},
                          {LineasGrid::Ambas, true, true}};
    tresFilas();
    // Cells (1, 1) and (2, 1) are blanked so no text falls on the sampled pixels.
    grid->SetCellValue(1, 1, QString());
    grid->SetCellValue(2, 1, QString());
    mostrar();
    // Clearing the current cell keeps the selection colour from tinting the cell under test.
    grid->SetCurCell(0, 0);
    const QRect r = grid->CellRect(1, 1);
    // CellRect is in viewport coordinates while grab captures the whole grid, header included, so
    // the offset maps one to the other.
    const QPoint offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    const QColor fondo = grid->palette().color(QPalette::Base);
    for (const Caso &c : casos) {
        grid->SetGridLines(c.lineas);
        EXPECT_EQ(grid->GridLines(), c.lineas);
        const QImage img = grid->grab().toImage();
        // One pixel on the right edge at mid height shows a vertical line, one on the bottom edge
        // at mid width a horizontal one; each must differ from the Base colour only when that line
        // is drawn.
        const QColor derecha = img.pixelColor(offset + QPoint(r.right(), r.center().y()));
        const QColor abajo = img.pixelColor(offset + QPoint(r.center().x(), r.bottom()));
        // The enum value is printed as an int to tell the cases apart on failure.
        EXPECT_EQ(derecha != fondo, c.vertical) << static_cast<int>(c.lineas);
        EXPECT_EQ(abajo != fondo, c.horizontal) << static_cast<int>(c.lineas);
    }
}

TEST_F(GridTest, FuentesAltoYDibujoSuspendido)
{
    // Only the point size and bold flag are checked, so any fallback for the family does not
    // matter.
    QFont celdas(QStringLiteral("DejaVu Sans"));
    celdas.setPointSize(9);
    QFont encabezado = celdas;
    encabezado.setBold(true);
    grid->SetCellFont(celdas);
    grid->SetHeaderFont(encabezado);
    EXPECT_EQ(grid->CellFont().pointSize(), 9);
    EXPECT_FALSE(grid->CellFont().bold());
    EXPECT_TRUE(grid->HeaderFont().bold());
    // The height is set before rows are added; view row 1 (grid row 2) must get it.
    grid->SetDefaultRowHeight(21);
    tresFilas();
    EXPECT_EQ(grid->rowHeight(1), 21);
    EXPECT_EQ(grid->DefaultRowHeight(), 21);

    // SuspendDrawing nests: updates stay off until each suspend has its resume, and an extra
    // resume leaves them on.
    grid->SuspendDrawing();
    grid->SuspendDrawing();
    EXPECT_FALSE(grid->updatesEnabled());
    grid->ResumeDrawing();
    EXPECT_FALSE(grid->updatesEnabled());
    grid->ResumeDrawing();
    EXPECT_TRUE(grid->updatesEnabled());
    grid->ResumeDrawing(); // one too many does no harm
    EXPECT_TRUE(grid->updatesEnabled());
}

// ---------------------------------------------------------------- editing

TEST_F(GridTest, SolicitudDeEdicionCancelableYSoloLectura)
{
    tresFilas();
    mostrar();
    QList<QPair<int, int>> pedidas;
    bool cancelar = true;
    // Connected with the grid as context and run directly in this thread, so the flag written here
    // is seen by the grid before it goes on.
    QObject::connect(grid, &Grid::solicitudEdicion, grid, [&](int f, int c, bool *cancel) {
        pedidas.append({f, c});
        *cancel = cancelar;
    });
    // Cancelled: no editor, and a click does not toggle a check box.
    EXPECT_FALSE(grid->StartEdit(2, 1));
    EXPECT_FALSE(grid->Editing());
    ASSERT_EQ(pedidas.size(), 1);
    EXPECT_EQ(pedidas[0], qMakePair(2, 1));
    // Cell (1, 3) is Mango's check box, set to 1; the refused click must leave it at 1.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 3).center());
    EXPECT_EQ(grid->CellValue(1, 3), QVariant(1));
    EXPECT_EQ(pedidas.last(), qMakePair(1, 3));
    grid->SetCurCell(2, 1);
    // Typing on a refused cell opens no editor and leaves the text.
    Teclear(QStringLiteral("x"));
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("Manzana"));

    // Allowed: the click toggles and reports the edit.
    cancelar = false;
    QSignalSpy editadas(grid, &Grid::celdaEditada);
    // Once allowed, the click toggles Mango from 1 to 0 and Space toggles Manzana from 0 to 1,
    // each reported by celdaEditada.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 3).center());
    EXPECT_EQ(grid->CellValue(1, 3), QVariant(0));
    grid->SetCurCell(2, 3);
    Pulsar(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(grid->CellValue(2, 3), QVariant(1));
    EXPECT_EQ(editadas.count(), 2);

    // Read-only: nothing is even asked.
    grid->SetEditable(false);
    const auto antes = pedidas.size();
    EXPECT_FALSE(grid->StartEdit(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 3).center());
    grid->SetCurCell(2, 1);
    Teclear(QStringLiteral("x"));
    EXPECT_EQ(pedidas.size(), antes);
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->CellValue(1, 3), QVariant(0));
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(GridTest, EdicionConTecladoYConfirmacion)
{
    tresFilas();
    mostrar();
    ResultadoEdicion decision = ResultadoEdicion::Confirmar;
    QStringList finales;
    // finEdicion passes the cell and the typed text; the handler's choice decides whether the text
    // is written, discarded, or the editor stays open.
    QObject::connect(grid, &Grid::finEdicion, grid, [&](int f, int c, const QString &t, ResultadoEdicion *r) {
        finales << QStringLiteral("%1,%2:%3").arg(f).arg(c).arg(t);
        *r = decision;
    });
    // Only digits and one point pass into the percentage editor.
    QObject::connect(grid, &Grid::teclaPresionadaEditor, grid, [&](int, int c, int *codigo) {
        // For column 2, printable codes that are not digits are set to 0 and dropped, except the
        // first '.'; tracing "4a.5.x": 4 stays, a goes, . stays, 5 stays, the second . goes and x
        // goes, leaving "4.5".
        if (c == 2 && *codigo >= 32 && !QChar(*codigo).isDigit()
            && !(*codigo == '.' && !grid->EditorText().contains(QLatin1Char('.'))))
            *codigo = 0;
    });

    // Typing on a cell opens its editor with what was typed.
    grid->SetCurCell(1, 2);
    // The first typed key both opens the editor and becomes its first character.
    Teclear(QStringLiteral("4a.5.x"));
    ASSERT_TRUE(grid->Editing());
    EXPECT_EQ(grid->EditRow(), 1);
    EXPECT_EQ(grid->EditCol(), 2);
    EXPECT_EQ(grid->EditorText(), QStringLiteral("4.5"));
    Pulsar(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("4.5"));
    EXPECT_EQ(finales, QStringList{QStringLiteral("1,2:4.5")});

    // Refused and closed: the old text stays.
    decision = ResultadoEdicion::Descartar;
    ASSERT_TRUE(grid->StartEdit(2, 1));
    grid->SetEditorText(QStringLiteral("Otra"));
    // A discarded commit returns false, closes the editor and keeps the old text.
    EXPECT_FALSE(grid->CommitEdit());
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("Manzana"));

    // Refused and kept open: the typed text stays in the editor, not in the cell.
    decision = ResultadoEdicion::MantenerAbierto;
    ASSERT_TRUE(grid->StartEdit(2, 1));
    grid->SetEditorText(QStringLiteral("Inexistente"));
    Pulsar(Qt::Key_Return, QStringLiteral("\r"));
    // Events are processed so anything the grid defers after Return has run before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(grid->Editing());
    EXPECT_EQ(grid->EditorText(), QStringLiteral("Inexistente"));
    EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("Manzana"));
    // Escape closes the editor without writing the typed text.
    Pulsar(Qt::Key_Escape, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("Manzana"));

    // Confirmed through the method while the editor is open.
    decision = ResultadoEdicion::Confirmar;
    ASSERT_TRUE(grid->StartEdit(3, 1));
    // A new editor starts with the cell's current text.
    EXPECT_EQ(grid->EditorText(), QStringLiteral("Pera"));
    grid->SetEditorText(QStringLiteral("Pera roja"));
    EXPECT_TRUE(grid->CommitEdit());
    EXPECT_EQ(grid->CellText(3, 1), QStringLiteral("Pera roja"));
    EXPECT_EQ(finales.last(), QStringLiteral("3,1:Pera roja"));
}

// teclaAbajoEditor sees every key pressed in the editor as a Qt key code, and
// teclaPresionadaEditor the character codes; setting either to 0 consumes it.
TEST_F(GridTest, TeclasDelEditorConsumibles)
{
    tresFilas();
    mostrar();
    QList<int> abajo;
    QObject::connect(grid, &Grid::teclaAbajoEditor, grid, [&](int, int, int *tecla, Qt::KeyboardModifiers) {
        abajo << *tecla;
        if (*tecla == Qt::Key_F4)
            *tecla = 0;
    });
    int enter = 0;
    QObject::connect(grid, &Grid::teclaPresionadaEditor, grid, [&](int, int, int *codigo) {
        if (*codigo == 13) {
            ++enter;
            *codigo = 0; // the handler takes Enter itself
        }
    });
    ASSERT_TRUE(grid->StartEdit(1, 1));
    grid->SetEditorText(QString());
    Teclear(QStringLiteral("Ki"));
    Pulsar(Qt::Key_F4);
    Pulsar(Qt::Key_Return, QStringLiteral("\r"));
    // Return is still reported as a key before its character code 13 is consumed, so the key
    // signal comes first for the same press.
    EXPECT_EQ(abajo, (QList<int>{Qt::Key_K, Qt::Key_I, Qt::Key_F4, Qt::Key_Return}));
    EXPECT_EQ(enter, 1);
    EXPECT_TRUE(grid->Editing()); // Enter was consumed: still editing
    EXPECT_EQ(grid->EditorText(), QStringLiteral("Ki"));
    // Cancelling after the consumed Enter writes nothing, so the cell still reads Mango.
    grid->CancelEdit();
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("Mango"));
}

// A message box shown by the commit handler takes the focus from the editor;
// the grid must not ask twice nor close the editor behind the handler's back.
TEST_F(GridTest, MensajeDuranteFinEdicionNoReentra)
{
    tresFilas();
    mostrar();
    int llamadas = 0;
    // A separate top-level window, shown from inside the handler to take the focus the way a
    // message box would.
    QWidget otra;
    QObject::connect(grid, &Grid::finEdicion, grid, [&](int, int, const QString &, ResultadoEdicion *r) {
        ++llamadas;
        otra.show();
        otra.activateWindow();
        // Activating the other window moves focus out of the editor while finEdicion is still
        // running; the grid must not treat that as a second commit.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&otra));
        otra.hide();
        *r = ResultadoEdicion::MantenerAbierto;
    });
    ASSERT_TRUE(grid->StartEdit(2, 1));
    grid->SetEditorText(QStringLiteral("Nueva"));
    EXPECT_FALSE(grid->CommitEdit());
    EXPECT_EQ(llamadas, 1);
    EXPECT_TRUE(grid->Editing());
    EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("Manzana"));
    // Closes the editor that was kept open, so none is left at teardown.
    grid->CancelEdit();
}

// A list column edits through a QComboBox filled from its list; choosing an item stores the item's
// value and ends the edit.
TEST_F(GridTest, EditorDeListaGuardaElValor)
{
    sx::ListaCombo *lista = grid->AddCombo(QStringLiteral("CBOLINEAS"));
    lista->AddItem(QStringLiteral("Tornillos"), 11);
    lista->AddItem(QStringLiteral("Clavos"), 12);
    const int col = grid->AddCol(QStringLiteral("LINEA_ARTICULO_ID"), QStringLiteral("Nombre"), 200);
    grid->SetColType(col, TipoCelda::Lista, QStringLiteral("CBOLINEAS"));
    tresFilas();
    mostrar();
    QStringList finales;
    // The handler leaves the result as the grid set it; the edit below is still committed.
    QObject::connect(grid, &Grid::finEdicion, grid, [&](int, int, const QString &t, ResultadoEdicion *) { finales << t; });
    ASSERT_TRUE(grid->StartEdit(1, col));
    // The editor takes the focus when the edit starts, which is how the combo is found.
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    // The cell is empty, so no item is selected at first.
    EXPECT_EQ(combo->currentIndex(), -1);
    combo->setCurrentIndex(1);
    // Emitting activated directly stands for the user choosing the item.
    emit combo->activated(1); // choosing an item ends the edit
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->CellValue(1, col).toInt(), 12);
    EXPECT_EQ(grid->CellText(1, col), QStringLiteral("Clavos"));
    // finEdicion gets the item text, while the cell stores the value 12.
    EXPECT_EQ(finales, QStringList{QStringLiteral("Clavos")});
}

// ---------------------------------------------------------------- keys and mouse

TEST_F(GridTest, TeclasDeLaCuadricula)
{
    tresFilas();
    mostrar();
    grid->SetCurCell(1, 1);
    QList<int> presionadas;
    bool comerArriba = true;
    QObject::connect(grid, &Grid::teclaPresionada, grid, [&](int *codigo) { presionadas << *codigo; });
    QObject::connect(grid, &Grid::teclaAbajo, grid, [&](int *tecla, Qt::KeyboardModifiers) {
        if (*tecla == Qt::Key_Up && comerArriba)
            *tecla = 0;
    });
    grid->SetCurCell(2, 1);
    Pulsar(Qt::Key_Up);
    // The consumed Up does not move the current row.
    EXPECT_EQ(grid->CurRow(), 2); // consumed by the handler
    comerArriba = false;
    Pulsar(Qt::Key_Up);
    EXPECT_EQ(grid->CurRow(), 1);
    Pulsar(Qt::Key_Down);
    EXPECT_EQ(grid->CurRow(), 2);

    // Enter reaches the handler as 13 and goes no further (no editor, no move).
    QSignalSpy solicitudes(grid, &Grid::solicitudEdicion);
    Pulsar(Qt::Key_Return, QStringLiteral("\r"));
    // Enter arrives as 13, opens no editor, moves nothing and asks for no edit.
    EXPECT_EQ(presionadas, QList<int>{13});
    EXPECT_EQ(grid->CurRow(), 2);
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(solicitudes.count(), 0);
}

// Enter sent on as Tab walks the visible cells, then leaves the grid.
TEST_F(GridTest, TabPasaALaSiguienteCelda)
{
    tresFilas();
    // Created after the grid, so it comes next in the default tab order.
    auto *siguiente = new QLineEdit(&ventana);
    siguiente->setGeometry(0, 400, 100, 20);
    mostrar();
    grid->SetCurCell(2, 3);
    // From (2, 3) the next visible cell is (3, 1), because hidden ID is skipped.
    sx::F_EnviarTab();
    EXPECT_EQ(grid->CurRow(), 3); // the hidden ID column is skipped
    EXPECT_EQ(grid->CurCol(), 1);
    sx::F_EnviarTab();
    EXPECT_EQ(grid->CurCol(), 2);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    grid->SetCurCell(3, 3);
    // From the last visible cell, Tab leaves the grid for the next widget instead of wrapping, and
    // the current row stays.
    sx::F_EnviarTab();
    EXPECT_EQ(QApplication::focusWidget(), siguiente); // no wrap to the first cell
    EXPECT_EQ(grid->CurRow(), 3);
    grid->setFocus();
    grid->SetCurCell(1, 1);
    // Backtab from the first cell also leaves the grid.
    Pulsar(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->CurRow(), 1);
}

// With a search column set, typing selects rows by prefix of that column instead of editing; with
// search off, typing edits.
TEST_F(GridTest, BusquedaAlTeclear)
{
    tresFilas();
    fila(QStringLiteral("Melón"), QStringLiteral("1"), 0, 40);
    grid->SetEditable(true);
    mostrar();
    // As the lists do: the search follows the current column.
    QObject::connect(grid, &Grid::celdaActualCambiada, grid, [&](int, int c) {
        if (c >= 1)
            grid->SetSearchCol(c);
    });
    grid->SetCurCell(3, 1);
    QSignalSpy solicitudes(grid, &Grid::solicitudEdicion);
    // "manz" from row 3 selects Manzana, row 2.
    Teclear(QStringLiteral("manz"));
    EXPECT_EQ(grid->CurRow(), 2);
    EXPECT_FALSE(grid->Editing()); // search, not edit
    EXPECT_EQ(solicitudes.count(), 0);

    // After a pause the same letter walks through the rows that start with it.
    QTest::qWait(1100);
    Teclear(QStringLiteral("m"));
    // A single "m" from row 2 moves to the next match, Melón at row 4, and another wraps to Mango
    // at row 1.
    EXPECT_EQ(grid->CurRow(), 4);
    Teclear(QStringLiteral("m"));
    EXPECT_EQ(grid->CurRow(), 1);
    QTest::qWait(1100);
    Teclear(QStringLiteral("q")); // nothing starts with it: stays
    EXPECT_EQ(grid->CurRow(), 1);

    grid->SetCurCell(1, 2); // another column: its own search
    // The move to column 2 set the search column through the connection above; "2" selects
    // Manzana, row 2.
    Teclear(QStringLiteral("2"));
    EXPECT_EQ(grid->CurRow(), 2);
    EXPECT_EQ(grid->SearchCol(), 2);

    grid->SetCurCell(1, 1);
    // Search column 0 turns searching off.
    grid->SetSearchCol(0);
    QTest::qWait(1100);
    Teclear(QStringLiteral("p"));
    EXPECT_EQ(grid->CurRow(), 1); // search off: typing edits instead
    EXPECT_TRUE(grid->Editing());
    grid->CancelEdit();
}

// botonMouse reports clicks with the cell under the pointer; celdaDobleClic lets a handler take a
// double click, and one not taken starts an edit.
TEST_F(GridTest, BotonesDelRaton)
{
    tresFilas();
    mostrar();
    grid->SetCurCell(1, 1);
    QList<QList<int>> eventos;
    QObject::connect(grid, &Grid::botonMouse, grid, [&](int f, int c, Qt::MouseButton b, const QPoint &) {
        eventos.append({f, c, static_cast<int>(b)});
    });
    QList<QPair<int, int>> dobles;
    bool procesar = true;
    QObject::connect(grid, &Grid::celdaDobleClic, grid, [&](int f, int c, bool *procesado) {
        dobles.append({f, c});
        *procesado = procesar;
    });

    // Right button over a row: reported, the current cell is the handler's business.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(3, 2).center());
    ASSERT_EQ(eventos.size(), 1);
    EXPECT_EQ(eventos[0], (QList<int>{3, 2, Qt::RightButton}));
    EXPECT_EQ(grid->CurRow(), 1);
    // Below the last row: row 0, the column under the pointer.
    const QRect ultima = grid->CellRect(3, 2);
    // 40 pixels below the last row is still inside the viewport; the report gives row 0 and the
    // column under the pointer.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(ultima.center().x(), ultima.bottom() + 40));
    EXPECT_EQ(eventos.last(), (QList<int>{0, 2, Qt::RightButton}));
    // Left button moves the current cell as usual.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(2, 2).center());
    EXPECT_EQ(eventos.last(), (QList<int>{2, 2, Qt::LeftButton}));
    EXPECT_EQ(grid->CurRow(), 2);

    // Double click on a cell; on the header the row is 0.
    DobleClic(grid->viewport(), grid->CellRect(3, 1).center());
    ASSERT_FALSE(dobles.isEmpty());
    EXPECT_EQ(dobles.last(), qMakePair(3, 1));
    EXPECT_FALSE(grid->Editing()); // the handler took it
    QHeaderView *h = grid->horizontalHeader();
    // The point lies 20 pixels into header section 1, which is grid column 2, so the report is (0,
    // 2).
    DobleClic(h->viewport(), QPoint(h->sectionViewportPosition(1) + 20, h->height() / 2));
    EXPECT_EQ(dobles.last(), qMakePair(0, 2));
    // Not handled: a double click edits the cell.
    procesar = false;
    // With the handler not taking it, the double click opens the editor.
    DobleClic(grid->viewport(), grid->CellRect(3, 1).center());
    EXPECT_TRUE(grid->Editing());
    grid->CancelEdit();
}

} // namespace
