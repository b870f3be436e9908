// SPDX-License-Identifier: Apache-2.0
// The grid reads as Spanish readers expect: rows sort in Spanish order with
// case and accents ignored, numbers as numbers and dates as dates whatever
// their shown form; type-ahead ignores accents and case; a header click sorts
// a grid that allows it; money shows with its currency symbol.
#include "main/Grid.h"
#include "main/GridModelo.h"
#include "Teclado.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using sx::Grid;
using sx::test::Teclear;

QStringList columna(const Grid &g, int col)
{
    QStringList r;
    for (int f = 1; f <= g.RowCount(); ++f)
        r << g.CellText(f, col);
    return r;
}

class GridIdioma : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.AddCol(QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 160);
        grid.AddCol(QStringLiteral("SALDO"), QStringLiteral("Saldo"), 90);
        grid.AddCol(QStringLiteral("FECHA"), QStringLiteral("Fecha"), 90);
        grid.SetColFormat(2, QStringLiteral("$#,##0.00"));
        grid.SetColFormat(3, QStringLiteral("dd/MM/yyyy"));
        grid.SetEditable(false);
        // Stored as the database gives them: amounts and ISO dates as text.
        grid.AddRows({{QStringLiteral("Méndez"), QStringLiteral("9.5"), QStringLiteral("2026-01-05")},
                      {QStringLiteral("Zapata"), QStringLiteral("-1234.5"), QStringLiteral("2025-12-31")},
                      {QStringLiteral("Álvarez"), QStringLiteral("100"), QStringLiteral("2026-10-29")},
                      {QStringLiteral("mónica"), QStringLiteral("10"), QString()},
                      {QStringLiteral("Ñandú"), QStringLiteral("0"), QStringLiteral("2024-02-29")},
                      {QStringLiteral("Nuñez"), QStringLiteral("0.004"), QStringLiteral("2026-01-04")},
                      {QStringLiteral("alba"), QStringLiteral("1000000"), QStringLiteral("2026-03-01")},
                      {QStringLiteral("Oscar"), QStringLiteral("-0.001"), QStringLiteral("2026-01-06")}});
        grid.resize(420, 260);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }
    Grid grid;
};

TEST_F(GridIdioma, OrdenEspanolNumerosComoNumerosYFechasComoFechas)
{
    grid.SortRows(1);
    EXPECT_EQ(columna(grid, 1),
              (QStringList{"alba", "Álvarez", "Méndez", "mónica", "Nuñez", "Ñandú", "Oscar", "Zapata"}));
    grid.SortRows(1, true);
    EXPECT_EQ(columna(grid, 1).first(), QStringLiteral("Zapata"));
    EXPECT_EQ(columna(grid, 1).last(), QStringLiteral("alba"));

    // By the stored amount, not by the shown text "$1,000,000.00".
    grid.SortRows(2);
    EXPECT_EQ(columna(grid, 2),
              (QStringList{"-$1,234.50", "$0.00", "$0.00", "$0.00", "$9.50", "$10.00", "$100.00", "$1,000,000.00"}));
    // By the date, not by the shown dd/MM/yyyy text; a blank first.
    grid.SortRows(3);
    EXPECT_EQ(columna(grid, 3),
              (QStringList{"", "29/02/2024", "31/12/2025", "04/01/2026", "05/01/2026", "06/01/2026", "01/03/2026",
                           "29/10/2026"}));
}

// Rows ordered away from the window's thread (OrdenTextos) and put in as they
// are stand exactly where the grid's own sort puts them: blanks, numbers,
// accents, case and ties (which keep their place) included.
TEST_F(GridIdioma, ElOrdenHechoFueraDelGridEsElDelGrid)
{
    const QStringList textos = {"Méndez", "zapata", "", "Álvarez", "10", "9", "mónica", "Ñandú", "Nuñez",
                                "alba",   "ALBA",   "Oscar", "",  "méndez", "2x", "Z", "ñandu", "Alba", "nan", "-3"};
    Grid g;
    g.AddCol(QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 160);
    g.AddCol(QStringLiteral("N"), QStringLiteral("N"), 40);
    QVector<QVariantList> filas;
    for (int i = 0; i < textos.size(); ++i)
        filas << QVariantList{textos[i], QString::number(i)};
    g.AddRows(filas);
    g.SortRows(1);
    const QStringList delGrid = columna(g, 2);

    const std::vector<int> orden = sx::OrdenTextos(textos);
    QVector<QVariantList> ordenadas;
    for (const int i : orden)
        ordenadas << filas[i];
    Grid h;
    h.AddCol(QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 160);
    h.AddCol(QStringLiteral("N"), QStringLiteral("N"), 40);
    h.ReplaceRows(QVector<QVariantList>(ordenadas), 1);
    EXPECT_EQ(columna(h, 2), delGrid);
    // The order is kept for later fills, as SortRows keeps its own.
    EXPECT_EQ(h.SortCol(), 1);
    EXPECT_FALSE(h.SortDesc());
    EXPECT_EQ(h.horizontalHeader()->sortIndicatorSection(), 0);

    // A list long enough to be ordered in two halves at once: many ties, which
    // keep their place across the halves' merge.
    QStringList muchos;
    QVector<QVariantList> muchasFilas;
    for (int i = 0; i < 9001; ++i) {
        muchos << textos[(i * 7) % textos.size()];
        muchasFilas << QVariantList{muchos.last(), QString::number(i)};
    }
    Grid m;
    m.AddCol(QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 160);
    m.AddCol(QStringLiteral("N"), QStringLiteral("N"), 40);
    m.AddRows(muchasFilas);
    m.SortRows(1);
    QStringList delOrden;
    for (const int i : sx::OrdenTextos(muchos))
        delOrden << QString::number(i);
    EXPECT_EQ(delOrden, columna(m, 2));
}

// Rows put in all at once replace every old row: in the order they come when
// told it is the grid's own, else in the grid's stored order; a short row
// takes the column defaults, a check box holds 1 or 0 as with AddRows.
TEST_F(GridIdioma, FilasReemplazadasDeUnaVez)
{
    Grid h;
    h.AddCol(QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 160);
    h.AddCol(QStringLiteral("N"), QStringLiteral("N"), 40);
    h.AddCol(QStringLiteral("ACTIVO"), QStringLiteral("Activo"), 40);
    h.SetColType(3, sx::TipoCelda::Casilla);
    h.SetColDefault(2, QStringLiteral("0"));
    h.AddRows({{QStringLiteral("viejo"), QStringLiteral("7"), 1}, {QStringLiteral("otro"), QStringLiteral("8"), 0}});

    const QVector<QVariantList> ordenadas = {{QStringLiteral("Álvarez"), QStringLiteral("3"), true},
                                             {QStringLiteral("Méndez"), QStringLiteral("1"), QStringLiteral("2")},
                                             {QStringLiteral("zapata")}};
    h.ReplaceRows(QVector<QVariantList>(ordenadas), 1);
    EXPECT_EQ(columna(h, 1), (QStringList{"Álvarez", "Méndez", "zapata"}));
    EXPECT_EQ(columna(h, 2), (QStringList{"3", "1", "0"}));
    EXPECT_EQ(h.CellValue(1, 3), QVariant(1));
    EXPECT_EQ(h.CellValue(2, 3), QVariant(1));
    EXPECT_EQ(h.CellValue(3, 3), QVariant(0));
    EXPECT_EQ(h.SortCol(), 1);
    EXPECT_EQ(h.horizontalHeader()->sortIndicatorSection(), 0);

    // Without an order of their own they take the one the grid keeps.
    h.SortRows(2, true);
    h.ReplaceRows(QVector<QVariantList>(ordenadas));
    EXPECT_EQ(columna(h, 2), (QStringList{"3", "1", "0"}));
    EXPECT_EQ(columna(h, 1), (QStringList{"Álvarez", "Méndez", "zapata"}));
    h.SortRows(2);
    h.ReplaceRows(QVector<QVariantList>(ordenadas));
    EXPECT_EQ(columna(h, 1), (QStringList{"zapata", "Méndez", "Álvarez"}));
    EXPECT_EQ(h.SortCol(), 2);
    // Nothing: every row goes.
    h.ReplaceRows({});
    EXPECT_EQ(h.RowCount(), 0);

    // Many rows going are freed a slice at a time later: what stays is untouched.
    const auto muchas = [](int n, const QString &prefijo) {
        QVector<QVariantList> f;
        for (int i = 0; i < n; ++i)
            f << QVariantList{prefijo + QString::number(i), QString::number(i), 0};
        return f;
    };
    h.ReplaceRows(muchas(5000, QStringLiteral("a")), 2);
    h.ReplaceRows(muchas(4500, QStringLiteral("b")), 2);
    h.RemoveAllRows();
    h.ReplaceRows(muchas(3000, QStringLiteral("c")), 2);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(h.RowCount(), 3000);
    EXPECT_EQ(h.CellText(1, 1), QStringLiteral("c0"));
    EXPECT_EQ(h.CellText(3000, 1), QStringLiteral("c2999"));
}

TEST_F(GridIdioma, TecleoAnticipadoSinAcentosNiMayusculas)
{
    struct Caso {
        const char *tecleado;
        const char *encontrado;
    } casos[] = {{"mon", "mónica"}, {"MEN", "Méndez"}, {"alv", "Álvarez"}, {"ñan", "Ñandú"}, {"alb", "alba"}};
    grid.SortRows(1);
    grid.SetSearchCol(1);
    for (const Caso &c : casos) {
        grid.SetCurCell(1, 1);
        // Another column and back starts the typed text afresh.
        grid.SetSearchCol(2);
        grid.SetSearchCol(1);
        grid.setFocus();
        ASSERT_TRUE(Teclear(QString::fromUtf8(c.tecleado)));
        EXPECT_EQ(grid.CellText(grid.CurRow(), 1), QString::fromUtf8(c.encontrado)) << c.tecleado;
    }
    EXPECT_EQ(grid.FindPrefix(1, QStringLiteral("MONI")),
              grid.FindRow(QStringLiteral("NOMBRE"), QStringLiteral("mónica")));
    EXPECT_EQ(grid.FindPrefix(1, QStringLiteral("x")), 0);
}

TEST_F(GridIdioma, ClicEnElEncabezadoOrdenaYOtroClicInvierte)
{
    const QStringList antes = columna(grid, 1);
    QHeaderView *h = grid.horizontalHeader();
    const QPoint saldo(h->sectionViewportPosition(1) + 10, h->height() / 2);
    // Off by default: the editable grids keep their order.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, saldo);
    EXPECT_EQ(columna(grid, 1), antes);

    grid.SetHeaderSort(true);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, saldo);
    EXPECT_EQ(columna(grid, 2).first(), QStringLiteral("-$1,234.50"));
    EXPECT_EQ(h->sortIndicatorSection(), 1);
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::AscendingOrder);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, saldo);
    EXPECT_EQ(columna(grid, 2).first(), QStringLiteral("$1,000,000.00"));
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST(TextoValorGrid, DineroConSimboloYFechaEnLaFormaDePantalla)
{
    struct Caso {
        QVariant valor;
        const char *formato;
        const char *texto;
    } casos[] = {
        {QStringLiteral("1234.5"), "$#,##0.00", "$1,234.50"},
        {QStringLiteral("-6.2"), "US$#,##0.00", "-US$6.20"},
        {-0.001, "$#,##0.00", "$0.00"},
        {QStringLiteral("12.5"), "0.00", "12.50"},
        {QStringLiteral("2026-10-29"), "dd/MM/yyyy", "29/10/2026"},
        {QDate(2026, 1, 5), "dd/MM/yyyy", "05/01/2026"},
        {QStringLiteral("sin fecha"), "dd/MM/yyyy", "sin fecha"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(sx::TextoValorGrid(c.valor, QString::fromUtf8(c.formato)), QString::fromUtf8(c.texto)) << c.texto;
}

} // namespace
