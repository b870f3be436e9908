// SPDX-License-Identifier: Apache-2.0
// Editing the policy's percentage grids with real key and mouse events: the
// arrows and Enter with the completeness check, the number filter, the pop-up
// menu, the article lookup on commit with its messages, F4 searching, the tabs.
#include "PruebaPoliticas.h"
#include "EsperaBusqueda.h"
#include "Foco.h"

#include "editors/GridsPolitica.h"

#include <QComboBox>
#include <QPushButton>

namespace sx::test {
namespace {

class EdicionPolitica : public PruebaPoliticas {
protected:
    void SetUp() override
    {
        PruebaPoliticas::SetUp();
        if (HasFatalFailure())
            return;
        abanico = articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1"), QStringLiteral("ABA-B")});
        llave = articulo(QStringLiteral("Llave D'Artagnan"), {QStringLiteral("LL'01")});
        hogar = idDe(QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Hogar"));
        cocina = idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Cocina"));
    }

    // A new policy with the tab of the grid chosen.
    PoliticasMonedero *nuevaEn(int pestana)
    {
        PoliticasMonedero *e = nueva();
        if (e)
            hijo<QTabWidget>(e, QStringLiteral("SSTab1"))->setCurrentIndex(pestana);
        return e;
    }

    static void completar(Grid *g, int fila, const QString &columnaId, qint64 id, const QString &pctje)
    {
        g->SetCellValue(fila, columnaId, id);
        g->SetCellValue(fila, QStringLiteral("PCTJE_MONEDERO"), pctje);
    }

    // Puts the cursor on a cell with the grid focused, as a click would.
    static void ir(Grid *g, int fila, const QString &columna)
    {
        g->setFocus();
        g->SetCurCell(fila, columna);
    }

    static int col(Grid *g, const char *clave) { return g->ColIndex(QString::fromLatin1(clave)); }

    void clicDerecho(Grid *g, const QPoint &p) { QTest::mouseClick(g->viewport(), Qt::RightButton, {}, p); }

    QMenu *menu(QWidget *e) { return hijo<QMenu>(e, QStringLiteral("MnuOpciones")); }
    QAction *accion(QWidget *e, const char *nombre)
    {
        return e->findChild<QAction *>(QString::fromLatin1(nombre));
    }
    void elegir(QWidget *e, const char *nombre)
    {
        QMenu *m = menu(e);
        ASSERT_TRUE(m->isVisible());
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(accion(e, nombre)).center());
        EXPECT_FALSE(m->isVisible());
    }

    int abanico = 0, llave = 0, hogar = 0, cocina = 0;
};

TEST_F(EdicionPolitica, DownAppendsARowOnlyWhenEveryRowIsComplete)
{
    PoliticasMonedero *e = nuevaEn(1);
    ASSERT_TRUE(e);
    Grid *g = e->GridLineas();
    EXPECT_TRUE(ConFoco(g));
    EXPECT_EQ(g->CurRow(), 1);
    EXPECT_EQ(g->CurCol(), 1);
    completar(g, 1, QStringLiteral("LINEA_ARTICULO_ID"), cocina, QStringLiteral("2"));
    ir(g, 1, QStringLiteral("PCTJE_MONEDERO"));
    tecla(g, Qt::Key_Down);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->CurRow(), 2);
    EXPECT_EQ(g->CurCol(), col(g, "PCTJE_MONEDERO"));
    // The new row is incomplete: Down only moves (here nowhere).
    tecla(g, Qt::Key_Down);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->CurRow(), 2);
    tecla(g, Qt::Key_Up);
    // Up dropped the blank row and was swallowed: the cursor is on the new last row.
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_EQ(g->CurRow(), 1);
    EXPECT_EQ(g->CurCol(), col(g, "PCTJE_MONEDERO"));
}

TEST_F(EdicionPolitica, UpIsSwallowedOnlyWhenABlankRowIsDropped)
{
    PoliticasMonedero *e = nuevaEn(0);
    ASSERT_TRUE(e);
    Grid *g = e->GridGrupos();
    completar(g, 1, QStringLiteral("GRUPO_LINEA_ID"), hogar, QStringLiteral("3"));
    g->AddRow();
    completar(g, 2, QStringLiteral("GRUPO_LINEA_ID"), idDe(QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Abarrotes")),
              QStringLiteral("1"));
    g->AddRow();
    ir(g, 3, QStringLiteral("PCTJE_MONEDERO"));
    tecla(g, Qt::Key_Up);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->CurRow(), 2);
    EXPECT_EQ(g->CurCol(), 2);
    // Every row complete: Up just moves.
    tecla(g, Qt::Key_Up);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->CurRow(), 1);
}

TEST_F(EdicionPolitica, EnterInThePercentageAppendsWhenCompleteAndMovesOn)
{
    PoliticasMonedero *e = nuevaEn(0);
    ASSERT_TRUE(e);
    Grid *g = e->GridGrupos();
    completar(g, 1, QStringLiteral("GRUPO_LINEA_ID"), hogar, QStringLiteral("3"));
    ir(g, 1, QStringLiteral("PCTJE_MONEDERO"));
    tecla(g, Qt::Key_Return);
    EXPECT_EQ(g->RowCount(), 2);
    // On as Tab: past the hidden id to the first cell of the new row.
    EXPECT_EQ(g->CurRow(), 2);
    EXPECT_EQ(g->CurCol(), 1);
    // Enter outside the percentage only moves.
    tecla(g, Qt::Key_Return);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->CurRow(), 2);
    EXPECT_EQ(g->CurCol(), 2);
    // With an incomplete row Enter in the percentage appends nothing.
    tecla(g, Qt::Key_Return);
    EXPECT_EQ(g->RowCount(), 2);
}

TEST_F(EdicionPolitica, TypingAPercentageEditsTheCellThroughTheNumberFilter)
{
    PoliticasMonedero *e = nuevaEn(1);
    ASSERT_TRUE(e);
    Grid *g = e->GridLineas();
    completar(g, 1, QStringLiteral("LINEA_ARTICULO_ID"), cocina, QString());
    ir(g, 1, QStringLiteral("PCTJE_MONEDERO"));
    teclear(g, QStringLiteral("x1a2.-5.,"));
    EXPECT_TRUE(g->Editing());
    EXPECT_EQ(g->EditorText(), QStringLiteral("12.5"));
    tecla(g, Qt::Key_Return);
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(g->CellText(1, QStringLiteral("PCTJE_MONEDERO")), QStringLiteral("12.5"));
    // The row was complete once the percentage was in: a new one was appended.
    EXPECT_EQ(g->RowCount(), 2);

    // Escape still abandons an edit.
    ir(g, 1, QStringLiteral("PCTJE_MONEDERO"));
    teclear(g, QStringLiteral("7"));
    tecla(g, Qt::Key_Escape);
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(g->CellText(1, QStringLiteral("PCTJE_MONEDERO")), QStringLiteral("12.5"));
}

TEST_F(EdicionPolitica, ChoosingALineInItsCellList)
{
    PoliticasMonedero *e = nuevaEn(1);
    ASSERT_TRUE(e);
    Grid *g = e->GridLineas();
    ir(g, 1, QStringLiteral("LINEA_ARTICULO_ID"));
    tecla(g, Qt::Key_F2);
    ASSERT_TRUE(g->Editing());
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Cocina")));
    tecla(g, Qt::Key_Return);
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(g->CellText(1, QStringLiteral("LINEA_ARTICULO_ID")), QStringLiteral("Cocina"));
    EXPECT_EQ(g->CellValue(1, QStringLiteral("LINEA_ARTICULO_ID")).toLongLong(), cocina);
    EXPECT_EQ(g->CurCol(), col(g, "PCTJE_MONEDERO"));
}

TEST_F(EdicionPolitica, RightClickOffersTheRowCommands)
{
    PoliticasMonedero *e = nuevaEn(2);
    ASSERT_TRUE(e);
    Grid *g = e->GridArticulos();
    // Below the last row: only a new row.
    const QRect celda = g->CellRect(1, 2);
    clicDerecho(g, celda.center() + QPoint(0, 3 * celda.height()));
    EXPECT_TRUE(menu(e)->isVisible());
    EXPECT_TRUE(accion(e, "OpNuevoRenglon")->isEnabled());
    EXPECT_FALSE(accion(e, "OpEliminarRenglon")->isEnabled());
    elegir(e, "OpNuevoRenglon");
    EXPECT_EQ(g->RowCount(), 2);

    // On a row: that cell becomes current and both commands are offered.
    g->SetCellValue(2, QStringLiteral("NOMBRE_ARTICULO"), QStringLiteral("segunda"));
    g->SetCurCell(1, 1);
    clicDerecho(g, g->CellRect(2, 2).center());
    EXPECT_EQ(g->CurRow(), 2);
    EXPECT_EQ(g->CurCol(), 2);
    EXPECT_TRUE(accion(e, "OpNuevoRenglon")->isEnabled());
    EXPECT_TRUE(accion(e, "OpEliminarRenglon")->isEnabled());
    elegir(e, "OpEliminarRenglon");
    EXPECT_EQ(Columna(g, QStringLiteral("NOMBRE_ARTICULO")), QStringList{QString()});

    // Deleting the only row leaves one blank row.
    g->SetCellValue(1, QStringLiteral("NOMBRE_ARTICULO"), QStringLiteral("única"));
    clicDerecho(g, g->CellRect(1, 2).center());
    elegir(e, "OpEliminarRenglon");
    EXPECT_EQ(Columna(g, QStringLiteral("NOMBRE_ARTICULO")), QStringList{QString()});
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

TEST_F(EdicionPolitica, ViewedPolicyIgnoresArrowsAndMenuButEnterStillMoves)
{
    const int id = politica(QStringLiteral("Navidad"));
    agregarLinea(id, QStringLiteral("Cocina"), QStringLiteral("2"));
    PoliticasMonedero *e = abrir(id);
    ASSERT_TRUE(e);
    hijo<QTabWidget>(e, QStringLiteral("SSTab1"))->setCurrentIndex(1);
    Grid *g = e->GridLineas();
    ASSERT_EQ(g->RowCount(), 2); // the stored line and the blank row
    ir(g, 2, QStringLiteral("PCTJE_MONEDERO"));
    tecla(g, Qt::Key_Up);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->CurRow(), 1);
    clicDerecho(g, g->CellRect(1, 1).center());
    EXPECT_FALSE(menu(e)->isVisible());
    // Typing does not edit a locked grid.
    ir(g, 1, QStringLiteral("PCTJE_MONEDERO"));
    teclear(g, QStringLiteral("9"));
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(g->CellText(1, QStringLiteral("PCTJE_MONEDERO")), QStringLiteral("2"));
    tecla(g, Qt::Key_Return);
    EXPECT_EQ(g->RowCount(), 2); // the blank row keeps the grid incomplete
    EXPECT_EQ(g->CurRow(), 2);
}

TEST_F(EdicionPolitica, ExistingKeyOrNameTypedInFillsTheArticle)
{
    PoliticasMonedero *e = nuevaEn(2);
    ASSERT_TRUE(e);
    Grid *g = e->GridArticulos();
    ir(g, 1, QStringLiteral("CLAVE_ARTICULO"));
    teclear(g, QStringLiteral("ABA-B"));
    EXPECT_TRUE(e->Validacion());
    tecla(g, Qt::Key_Return);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(g->CellText(1, QStringLiteral("CLAVE_ARTICULO")), QStringLiteral("ABA-B"));
    EXPECT_EQ(g->CellText(1, QStringLiteral("NOMBRE_ARTICULO")), QStringLiteral("Abanico de mano"));
    EXPECT_EQ(g->CellText(1, QStringLiteral("ARTICULO_ID")), QString::number(abanico));
    EXPECT_EQ(g->CurCol(), col(g, "NOMBRE_ARTICULO"));

    // A name: the key becomes the article's main key.
    g->AddRow();
    ir(g, 2, QStringLiteral("NOMBRE_ARTICULO"));
    teclear(g, QStringLiteral("Llave D'Artagnan"));
    tecla(g, Qt::Key_Return);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(g->CellText(2, QStringLiteral("CLAVE_ARTICULO")), QStringLiteral("LL'01"));
    EXPECT_EQ(g->CellText(2, QStringLiteral("NOMBRE_ARTICULO")), QStringLiteral("Llave D'Artagnan"));
    EXPECT_EQ(g->CellText(2, QStringLiteral("ARTICULO_ID")), QString::number(llave));
    // Letters go into key and name cells unfiltered; the percentage still filters.
    ir(g, 2, QStringLiteral("PCTJE_MONEDERO"));
    teclear(g, QStringLiteral("a5"));
    tecla(g, Qt::Key_Return);
    EXPECT_EQ(g->CellText(2, QStringLiteral("PCTJE_MONEDERO")), QStringLiteral("5"));

    // Leaving the cell by a click also looks the text up, for the row edited.
    g->AddRow();
    ir(g, 3, QStringLiteral("CLAVE_ARTICULO"));
    teclear(g, QStringLiteral("ABA-1"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(1, 3).center());
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(g->CellText(3, QStringLiteral("ARTICULO_ID")), QString::number(abanico));
    EXPECT_EQ(g->CellText(1, QStringLiteral("CLAVE_ARTICULO")), QStringLiteral("ABA-B"));
}

struct CasoInexistente {
    const char *nombre;
    const char *columna;
    const char *texto;
    bool porNombre;
    int encontrados; // by the first search, for the text typed
};

class ArticuloInexistente : public EdicionPolitica, public ::testing::WithParamInterface<CasoInexistente> {};

TEST_P(ArticuloInexistente, IsRefusedAndF4SearchesForIt)
{
    const CasoInexistente &c = GetParam();
    PoliticasMonedero *e = nuevaEn(2);
    ASSERT_TRUE(e);
    Grid *g = e->GridArticulos();
    const QString columna = QString::fromLatin1(c.columna);
    ir(g, 1, columna);
    teclear(g, QString::fromUtf8(c.texto));
    tecla(g, Qt::Key_Return);
    esperarMensaje(c.porNombre ? kMsgNombreArticulo : kMsgClaveArticulo, Icono::Informacion);
    // Not committed; the editor keeps the text for F4; the switch is off.
    EXPECT_TRUE(g->Editing());
    EXPECT_EQ(g->EditorText(), QString::fromUtf8(c.texto));
    EXPECT_EQ(g->CellText(1, columna), QString());
    EXPECT_EQ(g->CellText(1, QStringLiteral("ARTICULO_ID")), QString());
    EXPECT_FALSE(e->Validacion());

    EjecutorGuion ejecutor;
    ejecutor.encolar([&](QDialog &d) {
        auto *b = qobject_cast<Buscar *>(&d);
        ASSERT_TRUE(b);
        EsperarBusqueda(b);
        EXPECT_EQ(b->windowTitle(), c.porNombre ? QStringLiteral("Buscar artículo por nombre")
                                                : QStringLiteral("Buscar artículo por clave"));
        EXPECT_EQ(hijo<QLabel>(b, QStringLiteral("LblTipo"))->text(),
                  c.porNombre ? QStringLiteral("Nombre:") : QStringLiteral("Clave:"));
        EXPECT_EQ(hijo<QLabel>(b, QStringLiteral("LblLista"))->text(),
                  QStringLiteral("Lista de artículos encontrados:"));
        EXPECT_TRUE(hijo<QCheckBox>(b, QStringLiteral("ChkCualquierPosicion"))->isChecked());
        auto *txt = hijo<QLineEdit>(b, QStringLiteral("TxtDato"));
        EXPECT_EQ(txt->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(b->Resultados()->RowCount(), c.encontrados);
        EXPECT_EQ(b->FilaOrigen(), 1);
        EXPECT_TRUE(b->Agregar());
        // The user searches again and takes the match with Enter.
        txt->setFocus();
        txt->setText(c.porNombre ? QStringLiteral("abanico") : QStringLiteral("aba-"));
        QTest::keyClick(txt, Qt::Key_Return);
        EsperarBusqueda(b);
        ASSERT_EQ(b->Resultados()->RowCount(), 1);
        QTest::keyClick(b->Resultados(), Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    EXPECT_EQ(ejecutor.ejecutados, QStringList{QStringLiteral("Buscar")});
    EXPECT_FALSE(e->Validacion());
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(g->CellText(1, QStringLiteral("ARTICULO_ID")), QString::number(abanico));
    EXPECT_EQ(g->CellText(1, QStringLiteral("NOMBRE_ARTICULO")), QStringLiteral("Abanico de mano"));
    EXPECT_EQ(g->CellText(1, QStringLiteral("CLAVE_ARTICULO")), QStringLiteral("ABA-1"));
    EXPECT_EQ(mensajes->mostrados.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Columnas, ArticuloInexistente,
                         ::testing::Values(CasoInexistente{"Clave", "CLAVE_ARTICULO", "NO-EXISTE", false, 0},
                                           // Not a whole name, but part of one.
                                           CasoInexistente{"Nombre", "NOMBRE_ARTICULO", "Abanico", true, 1}),
                         [](const ::testing::TestParamInfo<CasoInexistente> &i) {
                             return std::string(i.param.nombre);
                         });

TEST_F(EdicionPolitica, CancelledSearchLeavesTheRowAsItWas)
{
    PoliticasMonedero *e = nuevaEn(2);
    ASSERT_TRUE(e);
    Grid *g = e->GridArticulos();
    ir(g, 1, QStringLiteral("NOMBRE_ARTICULO"));
    teclear(g, QStringLiteral("aban"));
    EjecutorGuion ejecutor;
    ejecutor.encolar([](QDialog &d) {
        auto *b = qobject_cast<Buscar *>(&d);
        ASSERT_TRUE(b);
        EsperarBusqueda(b);
        // "aban" matched the article; the user cancels all the same.
        EXPECT_EQ(b->Resultados()->RowCount(), 1);
        QTest::mouseClick(b->findChild<QPushButton *>(QStringLiteral("CmdCancelar")), Qt::LeftButton);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    EXPECT_EQ(ejecutor.ejecutados, QStringList{QStringLiteral("Buscar")});
    EXPECT_FALSE(e->Validacion());
    EXPECT_EQ(g->CellText(1, QStringLiteral("ARTICULO_ID")), QString());
    // The text typed to search for is never stored without a lookup, whether
    // the editor closed when the dialog took the focus or closes now.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(1, 3).center());
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(g->CellText(1, QStringLiteral("NOMBRE_ARTICULO")), QString());
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

TEST_F(EdicionPolitica, F4InTheKeyColumnSearchesByKeyForTheTextTyped)
{
    PoliticasMonedero *e = nuevaEn(2);
    ASSERT_TRUE(e);
    Grid *g = e->GridArticulos();
    g->AddRow();
    ir(g, 2, QStringLiteral("CLAVE_ARTICULO"));
    teclear(g, QStringLiteral("ll'"));
    EjecutorGuion ejecutor;
    ejecutor.encolar([](QDialog &d) {
        auto *b = qobject_cast<Buscar *>(&d);
        ASSERT_TRUE(b);
        EsperarBusqueda(b);
        EXPECT_EQ(b->BuscarEn(), kBuscarArticulosClave);
        EXPECT_EQ(b->Resultados()->ColKey(1), QStringLiteral("CLAVE_ARTICULO"));
        ASSERT_EQ(b->Resultados()->RowCount(), 1);
        // Shown, it lands on the match; a double click takes it.
        EXPECT_EQ(b->Resultados()->CurRow(), 1);
        const QPoint p = b->Resultados()->CellRect(1, 1).center();
        QTest::mouseDClick(b->Resultados()->viewport(), Qt::LeftButton, {}, p);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    EXPECT_EQ(g->CellText(2, QStringLiteral("CLAVE_ARTICULO")), QStringLiteral("LL'01"));
    EXPECT_EQ(g->CellText(2, QStringLiteral("ARTICULO_ID")), QString::number(llave));
    EXPECT_EQ(g->CellText(1, QStringLiteral("ARTICULO_ID")), QString());

    // F4 in the percentage only turns the switch off.
    activar(e);
    ir(g, 2, QStringLiteral("PCTJE_MONEDERO"));
    teclear(g, QStringLiteral("4"));
    EXPECT_TRUE(e->Validacion());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    EXPECT_FALSE(e->Validacion());
    EXPECT_EQ(ejecutor.ejecutados.size(), 1);
}

// The search dialog belongs to the editor that opened it, but unlocking the
// editor must not unlock the dialog: its results are never edited in place.
TEST_F(EdicionPolitica, UnlockingThePolicyLeavesTheSearchResultsReadOnly)
{
    const int id = politica(QStringLiteral("Con búsqueda"));
    PoliticasMonedero *e = abrir(id);
    ASSERT_TRUE(e);
    // The dialog of an earlier search, kept by the editor.
    Buscar *dialogo = FormaBuscar(e);
    auto *txt = hijo<QLineEdit>(dialogo, QStringLiteral("TxtDato"));
    clic(e, QStringLiteral("BtnModificar"));
    ASSERT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
    EXPECT_FALSE(dialogo->Resultados()->Editable());

    hijo<QTabWidget>(e, QStringLiteral("SSTab1"))->setCurrentIndex(2);
    Grid *g = e->GridArticulos();
    ir(g, 1, QStringLiteral("CLAVE_ARTICULO"));
    teclear(g, QStringLiteral("aba-"));
    EjecutorGuion ejecutor;
    ejecutor.encolar([&](QDialog &d) {
        EsperarBusqueda(qobject_cast<Buscar *>(&d));
        Grid *r = qobject_cast<Buscar *>(&d)->Resultados();
        ASSERT_GE(r->RowCount(), 1);
        ASSERT_EQ(r->CurRow(), 1);
        EXPECT_FALSE(r->Editable());
        // Neither typing on a result nor F2 opens a cell editor.
        QTest::keyClicks(r, QStringLiteral("X9"));
        EXPECT_FALSE(r->Editing());
        QTest::keyClick(r, Qt::Key_F2);
        EXPECT_FALSE(r->Editing());
        EXPECT_EQ(r->CellText(1, QStringLiteral("CLAVE_ARTICULO")), QStringLiteral("ABA-1"));
        r->SetCurCell(1, 1);
        QTest::keyClick(r, Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    EXPECT_EQ(ejecutor.ejecutados, QStringList{QStringLiteral("Buscar")});
    EXPECT_EQ(g->CellText(1, QStringLiteral("CLAVE_ARTICULO")), QStringLiteral("ABA-1"));
    EXPECT_EQ(g->CellText(1, QStringLiteral("ARTICULO_ID")), QString::number(abanico));

    // Locking the editor again (another record shown) leaves the dialog's search box usable.
    F_LimpiarControles(e);
    F_BloquearControles(e, true);
    EXPECT_FALSE(txt->isReadOnly());
    EXPECT_GT(dialogo->Resultados()->RowCount(), 0);
    EXPECT_FALSE(dialogo->Resultados()->Editable());
}

TEST_F(EdicionPolitica, ChoosingATabPutsTheCursorInItsGrid)
{
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    auto *tab = hijo<QTabWidget>(e, QStringLiteral("SSTab1"));
    for (int i : {2, 1, 0}) {
        Grid *g = i == 0 ? e->GridGrupos() : i == 1 ? e->GridLineas() : e->GridArticulos();
        g->SetCurCell(0, 0);
        QTest::mouseClick(tab->tabBar(), Qt::LeftButton, {}, tab->tabBar()->tabRect(i).center());
        EXPECT_EQ(e->GridActual(), g);
        EXPECT_TRUE(ConFoco(g)) << i;
        EXPECT_EQ(g->CurRow(), 1) << i;
        EXPECT_EQ(g->CurCol(), 1) << i;
    }
    // Tabbing into the tab control goes on into its grid.
    e->GridGrupos()->SetCurCell(0, 0);
    hijo<QCheckBox>(e, QStringLiteral("ChkActivaMonedero"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(ConFoco(e->GridGrupos()));
    EXPECT_EQ(e->GridGrupos()->CurRow(), 1);
}

} // namespace
} // namespace sx::test
