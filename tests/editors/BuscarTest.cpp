// SPDX-License-Identifier: Apache-2.0
// The article search dialog on the stand-in company: the two queries with their
// match modes, every article listed once with its main key, the dialog's keys
// and commands, and the choice written into the origin grid's current row.
#include "LecturaPrueba.h"
#include "Foco.h"
#include "PruebaPoliticas.h"
#include "EsperaBusqueda.h"

#include "main/ConfigGrid.h"

#include <QCheckBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace sx::test {
namespace {

// Fixture for the search dialog. It seeds articles whose names and keys the search must find or
// skip. It builds an origin grid with two rows and the current cell on row 2. It then takes the
// program's single Buscar dialog through FormaBuscar.
class PruebaBuscar : public PruebaPoliticas {
protected:
    void SetUp() override
    {
        PruebaPoliticas::SetUp();
        // Stops before seeding when the base SetUp failed fatally, so no insert runs against a
        // company that was not set up.
        if (HasFatalFailure())
            return;
        // Names and keys no sample article has.
        azul = articulo(QStringLiteral("Zirconio azul"), {QStringLiteral("QTZ-002")});
        // Three keys on one article: the name cases expect it listed once with QTZ-001, and the
        // bar code case expects it listed with 9990001112223 when only that key matches.
        rojo = articulo(QStringLiteral("zirconio rojo"),
                        {QStringLiteral("QTZ-001"), QStringLiteral("9990001112223"), QStringLiteral("QTZ-PROV")});
        // ZIRCONIO is in the middle of the name, so this article is found only when the mode is 1
        // (any position).
        pluma = articulo(QStringLiteral("Pluma ZIRCONIO"), {QStringLiteral("PLQ-1")});
        // Passed false: the tests expect this article never to be found until its ESTATUS is set
        // to 'A'.
        viejo = articulo(QStringLiteral("Zirconio viejo"), {QStringLiteral("QTZ-009")}, false);
        // No key rows at all: a name search lists it with an empty key, and a key search leaves it
        // out.
        sinClave = articulo(QStringLiteral("Zirconio sin clave"), {});
        // Only a bar code: no main key.
        soloBarras = articulo(QStringLiteral("Zirconio de barras"), {});
        // The key row is written straight into CLAVES_ARTICULOS with role 18, so this article's
        // only key is QTZ-BARRAS; the cases expect it listed with that key.
        sql(QStringLiteral("INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, "
                           "ROL_CLAVE_ART_ID) VALUES (-1, 'QTZ-BARRAS', %1, 18)")
                .arg(soloBarras));
        // Upper-case accented letters, so that a lower-case search "ñandú" must still match.
        articulo(QStringLiteral("ÑANDÚ de peluche"), {QStringLiteral("NAN-1")});
        // Apostrophes in both the name and the key: the search text must reach the query without
        // breaking its quoting.
        apostrofo = articulo(QStringLiteral("Llave D'Artagnan"), {QStringLiteral("LL'01")});
        // Texts with the pattern characters, and look-alikes they must not match.
        articulo(QStringLiteral("Quórum 50% extra"), {QStringLiteral("QRM_50%")});
        // Look-alike for the pattern tests: "quórum_50" would match this name, and "qrm_50%" its
        // key QRMX50Z, if "_" or "%" acted as wildcards.
        articulo(QStringLiteral("Quórum 50 piezas"), {QStringLiteral("QRMX50Z")});
        // After C++ escaping the name is Quórum tubo 1\2 "largo" and the key QRM\1, with a real
        // backslash and real double quotes.
        articulo(QStringLiteral("Quórum tubo 1\\2 \"largo\""), {QStringLiteral("QRM\\1")});
        // Cyrillic letters and an emoji outside the basic plane, so case folding and matching are
        // checked beyond Latin text.
        articulo(QStringLiteral("Quórum Кофе 😀"), {QStringLiteral("QRM-Ж")});

        // The origin window is a plain parent widget; deleting it in TearDown also deletes the
        // grid created under it.
        ventana = new QWidget;
        ventana->setObjectName(QStringLiteral("Origen"));
        origen = new Grid(ventana);
        // The kMonederoArticulos layout supplies the ARTICULO_ID, NOMBRE_ARTICULO and
        // CLAVE_ARTICULO columns that the choice tests read back.
        F_ConfigurarGrid(origen, kMonederoArticulos);
        origen->AddRow();
        origen->AddRow();
        // Row 2 is current, while buscar passes 1 as the row; the choice tests use this to tell
        // which of the two rows the dialog writes.
        origen->SetCurCell(2, QStringLiteral("NOMBRE_ARTICULO"));
        // FormaBuscar hands back the same dialog on every call, as the first test checks, so every
        // test drives this one object.
        dialogo = FormaBuscar(ventana);
    }

    void TearDown() override
    {
        // Deleting the window takes the origin grid with it before the base fixture tears the
        // company down.
        delete ventana;
        PruebaPoliticas::TearDown();
    }

    // A first call as the policy editor makes it.
    void buscar(const QString &buscarEn, const QString &texto, short cualquierPosicion = 1)
    {
        // Only an exact match with kBuscarArticulosClave selects the key captions; any other value
        // gets the name captions.
        const bool porClave = buscarEn == kBuscarArticulosClave;
        // The arguments are caption, label, list noun, where to search, text, mode and origin
        // grid, then the fixed values the policy editor passes; the 1 after false is what
        // FilaOrigen later reports.
        dialogo->F_InitFormBuscar(porClave ? QStringLiteral("Buscar artículo por clave")
                                           : QStringLiteral("Buscar artículo por nombre"),
                                  porClave ? QStringLiteral("Clave:") : QStringLiteral("Nombre:"),
                                  QStringLiteral("artículos "), buscarEn, texto, cualquierPosicion, origen, false, 1,
                                  true, 0, nullptr, 0);
        // F_InitFormBuscar can return before the answer arrives (see the event loop test), so the
        // helper waits before any list is read.
        EsperarBusqueda(dialogo);
    }

    Grid *resultados() { return dialogo->Resultados(); }
    QStringList nombres() { return Columna(resultados(), QStringLiteral("NOMBRE_ARTICULO")); }
    QStringList claves() { return Columna(resultados(), QStringLiteral("CLAVE_ARTICULO")); }
    // "name|key" of each listed row.
    QStringList listados()
    {
        QStringList r;
        // Grid rows count from 1 to RowCount, so an empty list yields an empty QStringList.
        for (int f = 1; f <= resultados()->RowCount(); ++f)
            r << resultados()->CellText(f, QStringLiteral("NOMBRE_ARTICULO")) + QLatin1Char('|')
                    + resultados()->CellText(f, QStringLiteral("CLAVE_ARTICULO"));
        return r;
    }

    void mostrar()
    {
        // Shows and activates the dialog; the focus and current-row checks only hold on an active
        // window.
        dialogo->show();
        activar(dialogo);
    }

    // Article ids returned by articulo(); they stay 0 until SetUp seeds them.
    int azul = 0, rojo = 0, pluma = 0, viejo = 0, sinClave = 0, soloBarras = 0, apostrofo = 0;
    QWidget *ventana = nullptr;
    Grid *origen = nullptr;
    Buscar *dialogo = nullptr;
};

// The first call sets the captions from its arguments and remembers the origin grid, the search
// kind and the row passed in.
TEST_F(PruebaBuscar, FirstCallSetsCaptionsModeAndRemembersTheOrigin)
{
    buscar(kBuscarArticulosNombre, QStringLiteral("zirconio"));
    EXPECT_EQ(dialogo->objectName(), QStringLiteral("Buscar"));
    EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Buscar artículo por nombre"));
    EXPECT_EQ(hijo<QLabel>(dialogo, QStringLiteral("LblTipo"))->text(), QStringLiteral("Nombre:"));
    EXPECT_EQ(hijo<QLabel>(dialogo, QStringLiteral("LblLista"))->text(),
              QStringLiteral("Lista de artículos encontrados:"));
    EXPECT_TRUE(hijo<QCheckBox>(dialogo, QStringLiteral("ChkCualquierPosicion"))->isChecked());
    auto *txt = hijo<QLineEdit>(dialogo, QStringLiteral("TxtDato"));
    EXPECT_EQ(txt->text(), QStringLiteral("zirconio"));
    // The whole text comes back selected, so typing replaces it rather than appending.
    EXPECT_EQ(txt->selectedText(), QStringLiteral("zirconio"));
    EXPECT_EQ(dialogo->Origen(), origen);
    EXPECT_EQ(dialogo->BuscarEn(), kBuscarArticulosNombre);
    // FilaOrigen is the row argument (1), not the origin grid's current row (2).
    EXPECT_EQ(dialogo->FilaOrigen(), 1);
    EXPECT_TRUE(dialogo->Agregar());
    // On failure the shown messages are printed joined by "|".
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();

    // Mode 0 must clear the check box that the first call had set.
    buscar(kBuscarArticulosClave, QStringLiteral("x"), 0);
    EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Buscar artículo por clave"));
    EXPECT_EQ(hijo<QLabel>(dialogo, QStringLiteral("LblTipo"))->text(), QStringLiteral("Clave:"));
    EXPECT_FALSE(hijo<QCheckBox>(dialogo, QStringLiteral("ChkCualquierPosicion"))->isChecked());
    // The dialog is one for the whole program.
    EXPECT_EQ(FormaBuscar(ventana), dialogo);
}

TEST_F(PruebaBuscar, ResultColumnsPutTheKeyFirstForTheSearchByKey)
{
    buscar(kBuscarArticulosNombre, QStringLiteral("zirconio"));
    Grid *g = resultados();
    // Five columns: name, key, and the three hidden ones checked below.
    ASSERT_EQ(g->ColCount(), 5);
    EXPECT_EQ(g->ColKey(1), QStringLiteral("NOMBRE_ARTICULO"));
    EXPECT_EQ(g->ColCaption(1), QStringLiteral("Nombre"));
    EXPECT_EQ(g->ColKey(2), QStringLiteral("CLAVE_ARTICULO"));
    EXPECT_EQ(g->ColCaption(2), QStringLiteral("Clave"));
    EXPECT_EQ(g->ColWidth(2), 100);
    for (const QString &oculta : {QStringLiteral("ARTICULO_ID"), QStringLiteral("UNIDAD_VENTA"),
                                  QStringLiteral("CLAVE_ARTICULO_ID")})
        EXPECT_FALSE(g->ColVisible(g->ColIndex(oculta))) << oculta.toStdString();
    EXPECT_EQ(g->CellFont().pointSizeF(), 8);

    buscar(kBuscarArticulosClave, QStringLiteral("qtz"));
    // The second call must rebuild the columns; adding to the old ones would give ten.
    ASSERT_EQ(g->ColCount(), 5); // rebuilt, not added to
    EXPECT_EQ(g->ColKey(1), QStringLiteral("CLAVE_ARTICULO"));
    EXPECT_EQ(g->ColKey(2), QStringLiteral("NOMBRE_ARTICULO"));
    EXPECT_EQ(g->ColWidth(1), 100);
}

// One table case. nombre is the test name suffix, buscarEn the raw search kind string, texto UTF-8
// bytes, and modo 1 for any position or 0 for a match at the start.
struct CasoBusqueda {
    const char *nombre;
    const char *buscarEn;
    const char *texto;
    short modo;
    QStringList esperado; // "name|key" in the order listed
};

// The fixture seeds each case's articles afresh through PruebaBuscar::SetUp.
class BusquedaTabla : public PruebaBuscar, public ::testing::WithParamInterface<CasoBusqueda> {};

TEST_P(BusquedaTabla, ListsEveryMatchOnceWithItsMainKey)
{
    const CasoBusqueda &c = GetParam();
    // The text is decoded as UTF-8 because the cases hold accented, Cyrillic and emoji literals;
    // the kind strings are plain ASCII.
    buscar(QString::fromLatin1(c.buscarEn), QString::fromUtf8(c.texto), c.modo);
    EXPECT_EQ(listados(), c.esperado);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

// The lambda names each case after its nombre field, so every nombre must be unique and usable as
// a gtest name.
INSTANTIATE_TEST_SUITE_P(
    Casos, BusquedaTabla,
    ::testing::Values(
        // Case does not matter; inactive articles are not found; an article
        // with three keys is listed once with its main key, one without keys
        // with an empty key, one with only a bar code with that code.
        // Articles with their main key come first in name order, then the others.
        CasoBusqueda{"NombreEnCualquierPosicion", "ARTICULOS_NOMBRE", "ZiRcOnIo", 1,
                     {"Pluma ZIRCONIO|PLQ-1", "Zirconio azul|QTZ-002", "zirconio rojo|QTZ-001",
                      "Zirconio de barras|QTZ-BARRAS", "Zirconio sin clave|"}},
        CasoBusqueda{"NombreAlPrincipio", "ARTICULOS_NOMBRE", "ZIRCONIO", 0,
                     {"Zirconio azul|QTZ-002", "zirconio rojo|QTZ-001", "Zirconio de barras|QTZ-BARRAS",
                      "Zirconio sin clave|"}},
        CasoBusqueda{"NombreConAcentos", "ARTICULOS_NOMBRE", "ñandú", 1, {"ÑANDÚ de peluche|NAN-1"}},
        CasoBusqueda{"NombreConApostrofo", "ARTICULOS_NOMBRE", "d'art", 1, {"Llave D'Artagnan|LL'01"}},
        CasoBusqueda{"NombreSinCoincidencias", "ARTICULOS_NOMBRE", "zzzz inexistente", 1, {}},
        // Whole text as one pattern: the words are not searched apart.
        CasoBusqueda{"NombreVariasPalabras", "ARTICULOS_NOMBRE", "azul zirconio", 1, {}},
        CasoBusqueda{"ClaveEnCualquierPosicion", "ARTICULOS_CLAVE", "qtz", 1,
                     {"zirconio rojo|QTZ-001", "Zirconio azul|QTZ-002", "Zirconio de barras|QTZ-BARRAS"}},
        // Only a bar code matched: the article is listed with it.
        CasoBusqueda{"ClaveDeBarras", "ARTICULOS_CLAVE", "99900011", 0, {"zirconio rojo|9990001112223"}},
        CasoBusqueda{"ClaveConApostrofo", "ARTICULOS_CLAVE", "ll'0", 0, {"Llave D'Artagnan|LL'01"}},
        CasoBusqueda{"ClaveAlPrincipioNoEnMedio", "ARTICULOS_CLAVE", "tz-", 0, {}},
        // What staff type is looked for as typed: "%" and "_" are not wildcards.
        CasoBusqueda{"NombrePorcentaje", "ARTICULOS_NOMBRE", "50%", 1, {"Quórum 50% extra|QRM_50%"}},
        CasoBusqueda{"NombreGuionBajoNoEsComodin", "ARTICULOS_NOMBRE", "quórum_50", 1, {}},
        CasoBusqueda{"ClaveGuionBajo", "ARTICULOS_CLAVE", "qrm_", 0, {"Quórum 50% extra|QRM_50%"}},
        CasoBusqueda{"ClavePorcentajeAlFinal", "ARTICULOS_CLAVE", "qrm_50%", 0, {"Quórum 50% extra|QRM_50%"}},
        CasoBusqueda{"NombreBarraYComillas", "ARTICULOS_NOMBRE", "1\\2 \"largo\"", 1,
                     {"Quórum tubo 1\\2 \"largo\"|QRM\\1"}},
        CasoBusqueda{"ClaveBarraInvertida", "ARTICULOS_CLAVE", "qrm\\", 0, {"Quórum tubo 1\\2 \"largo\"|QRM\\1"}},
        CasoBusqueda{"NombreCirilicoYEmoji", "ARTICULOS_NOMBRE", "КОФЕ 😀", 1, {"Quórum Кофе 😀|QRM-Ж"}},
        CasoBusqueda{"ClaveCirilica", "ARTICULOS_CLAVE", "qrm-ж", 0, {"Quórum Кофе 😀|QRM-Ж"}},
        CasoBusqueda{"ApostrofoSuelto", "ARTICULOS_NOMBRE", "'", 1, {"Llave D'Artagnan|LL'01"}}),
    [](const ::testing::TestParamInfo<CasoBusqueda> &i) { return std::string(i.param.nombre); });

// An empty text must still produce a list with no article repeated, whichever kind of search runs.
TEST_F(PruebaBuscar, EmptyTextListsActiveArticlesEachOnce)
{
    // By name: the first 50 rows of the join in name order.
    buscar(kBuscarArticulosNombre, QString());
    const QStringList porNombre = nombres();
    // A name search lists at least one row and caps the list at 50.
    EXPECT_GT(porNombre.size(), 0);
    EXPECT_LE(porNombre.size(), 50);
    QStringList ids = Columna(resultados(), QStringLiteral("ARTICULO_ID"));
    // Duplicates show up as a set smaller than the list it came from.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());

    // By key: every active article that has a key, once.
    buscar(kBuscarArticulosClave, QString());
    ids = Columna(resultados(), QStringLiteral("ARTICULO_ID"));
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    // Expected count: distinct active articles with at least one key row. An article with three
    // keys counts once, and the one with only a bar code counts too.
    EXPECT_EQ(ids.size(), entero(QStringLiteral("SELECT COUNT(DISTINCT A.ARTICULO_ID) FROM CLAVES_ARTICULOS CA "
                                                "JOIN ARTICULOS A ON A.ARTICULO_ID = CA.ARTICULO_ID WHERE "
                                                "A.ESTATUS = 'A'")));
    // Inactive articles are left out even when they have a key.
    EXPECT_FALSE(ids.contains(QString::number(viejo)));
    // An article with no key row cannot appear in a key listing.
    EXPECT_FALSE(ids.contains(QString::number(sinClave)));
    // Every article with a main key shows it.
    const int fila = resultados()->FindRow(QStringLiteral("ARTICULO_ID"), QString::number(rojo));
    ASSERT_GT(fila, 0);
    EXPECT_EQ(resultados()->CellText(fila, QStringLiteral("CLAVE_ARTICULO")), QStringLiteral("QTZ-001"));
}

TEST_F(PruebaBuscar, HiddenColumnsCarryTheArticle)
{
    // The full name matches only one article, whatever the mode.
    buscar(kBuscarArticulosNombre, QStringLiteral("zirconio rojo"));
    ASSERT_EQ(resultados()->RowCount(), 1);
    EXPECT_EQ(resultados()->CellText(1, QStringLiteral("ARTICULO_ID")), QString::number(rojo));
    EXPECT_EQ(resultados()->CellText(1, QStringLiteral("UNIDAD_VENTA")), QStringLiteral("PIEZA"));
    // The hidden key id is the id of the QTZ-001 row, the key that is shown, read straight from
    // the company's database.
    EXPECT_EQ(resultados()->CellText(1, QStringLiteral("CLAVE_ARTICULO_ID")),
              sx::test::Leer(erp().rutaEmpresa(),
                                QStringLiteral("SELECT CLAVE_ARTICULO_ID FROM CLAVES_ARTICULOS WHERE "
                                               "CLAVE_ARTICULO = 'QTZ-001'"))
                  .aTexto());
}

// Searching leaves no current row (0); showing the dialog moves to row 1, column 1 and gives the
// list the focus.
TEST_F(PruebaBuscar, ShowingLandsOnTheFirstMatch)
{
    buscar(kBuscarArticulosNombre, QStringLiteral("zirconio"));
    EXPECT_EQ(resultados()->CurRow(), 0);
    mostrar();
    EXPECT_EQ(resultados()->CurRow(), 1);
    EXPECT_EQ(resultados()->CurCol(), 1);
    EXPECT_TRUE(ConFoco(resultados()));
}

// A new search runs on the box's text and the check box's state, not on what the first call
// passed.
TEST_F(PruebaBuscar, EnterInTheBoxSearchesAgainWithTheBoxTextAndMode)
{
    buscar(kBuscarArticulosNombre, QStringLiteral("pluma"));
    mostrar();
    auto *txt = hijo<QLineEdit>(dialogo, QStringLiteral("TxtDato"));
    auto *chk = hijo<QCheckBox>(dialogo, QStringLiteral("ChkCualquierPosicion"));
    // With the box cleared the match must start the name, so "ZIRCONIO A" finds Zirconio azul and
    // not Pluma ZIRCONIO.
    chk->setChecked(false);
    txt->setFocus();
    txt->setText(QStringLiteral("ZIRCONIO A"));
    QTest::keyClick(txt, Qt::Key_Return);
    EsperarBusqueda(dialogo);
    EXPECT_EQ(listados(), QStringList{QStringLiteral("Zirconio azul|QTZ-002")});
    // The match is current and has the focus; the kept origin is unchanged.
    EXPECT_TRUE(ConFoco(resultados()));
    EXPECT_EQ(resultados()->CurRow(), 1);
    // The current column is the name column, which is column 1 for a search by name.
    EXPECT_EQ(resultados()->ColKey(resultados()->CurCol()), QStringLiteral("NOMBRE_ARTICULO"));
    // A search run from the box keeps the origin and search kind set by the first call.
    EXPECT_EQ(dialogo->Origen(), origen);
    EXPECT_EQ(dialogo->BuscarEn(), kBuscarArticulosNombre);
    EXPECT_TRUE(dialogo->isVisible());

    // No match: an empty list, no message, the focus back in the box.
    txt->setFocus();
    txt->setText(QStringLiteral("no existe tal cosa"));
    // Clicking CmdBuscar searches the same way Enter does.
    QTest::mouseClick(hijo<QPushButton>(dialogo, QStringLiteral("CmdBuscar")), Qt::LeftButton);
    EsperarBusqueda(dialogo);
    EXPECT_EQ(resultados()->RowCount(), 0);
    EXPECT_TRUE(ConFoco(txt));
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_TRUE(dialogo->isVisible());

    // Down from the box enters the list when there is one.
    txt->setText(QStringLiteral("zirconio"));
    QTest::keyClick(txt, Qt::Key_Return);
    EsperarBusqueda(dialogo);
    txt->setFocus();
    // Down from the box moves the focus into the list now that it has rows.
    QTest::keyClick(txt, Qt::Key_Down);
    EXPECT_TRUE(ConFoco(resultados()));
}

// The three ways of choosing a row must all write the same article into the origin grid's current
// row and accept the dialog.
TEST_F(PruebaBuscar, ChoosingWritesIntoTheOriginsCurrentRowAndCloses)
{
    enum Via { DobleClic, Enter, Aceptar };
    for (Via via : {DobleClic, Enter, Aceptar}) {
        // The trace prints the numeric Via value of the failing pass.
        SCOPED_TRACE(via);
        // Rebuilds the origin on each pass, because the previous pass wrote into row 2.
        origen->RemoveAllRows();
        origen->AddRow();
        origen->AddRow();
        origen->SetCurCell(2, QStringLiteral("CLAVE_ARTICULO"));
        buscar(kBuscarArticulosClave, QStringLiteral("qtz"));
        mostrar();
        Grid *g = resultados();
        const int fila = g->FindRow(QStringLiteral("NOMBRE_ARTICULO"), QStringLiteral("Zirconio de barras"));
        ASSERT_GT(fila, 0);
        switch (via) {
        case DobleClic: {
            // The single click makes the row current first; the double click then lands on the
            // same cell centre.
            const QPoint p = g->CellRect(fila, 1).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
            break;
        }
        case Enter:
            // Enter is pressed on column 2, so the choice writes the whole article whichever cell
            // is current.
            g->SetCurCell(fila, 2);
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Return);
            break;
        case Aceptar:
            g->SetCurCell(fila, 1);
            QTest::mouseClick(hijo<QPushButton>(dialogo, QStringLiteral("CmdAceptar")), Qt::LeftButton);
            break;
        }
        EXPECT_FALSE(dialogo->isVisible());
        EXPECT_EQ(dialogo->result(), QDialog::Accepted);
        // Written into the current row (2), not into the remembered row (1).
        EXPECT_EQ(origen->CellText(2, QStringLiteral("ARTICULO_ID")), QString::number(soloBarras));
        EXPECT_EQ(origen->CellText(2, QStringLiteral("NOMBRE_ARTICULO")), QStringLiteral("Zirconio de barras"));
        EXPECT_EQ(origen->CellText(2, QStringLiteral("CLAVE_ARTICULO")), QStringLiteral("QTZ-BARRAS"));
        // Row 1, passed to the dialog as the row argument, stays empty.
        EXPECT_EQ(origen->CellText(1, QStringLiteral("ARTICULO_ID")), QString());
    }
}

// The origin row starts with an old key, which the choice of an article without a key must replace
// with empty text.
TEST_F(PruebaBuscar, ArticleWithoutKeyIsWrittenWithAnEmptyKey)
{
    origen->SetCellValue(2, QStringLiteral("CLAVE_ARTICULO"), QStringLiteral("VIEJA"));
    buscar(kBuscarArticulosNombre, QStringLiteral("sin clave"));
    ASSERT_EQ(resultados()->RowCount(), 1);
    // F_DevolverSeleccion is called directly with list row 1, without showing the dialog.
    dialogo->F_DevolverSeleccion(1);
    EXPECT_EQ(origen->CellText(2, QStringLiteral("ARTICULO_ID")), QString::number(sinClave));
    EXPECT_EQ(origen->CellText(2, QStringLiteral("CLAVE_ARTICULO")), QString());
}

// With no match there is no current row, so Aceptar leaves the dialog open; Cancelar closes it as
// rejected.
TEST_F(PruebaBuscar, AcceptWithoutCurrentRowAndCancelWriteNothing)
{
    buscar(kBuscarArticulosNombre, QStringLiteral("no existe tal cosa"));
    mostrar();
    QTest::mouseClick(hijo<QPushButton>(dialogo, QStringLiteral("CmdAceptar")), Qt::LeftButton);
    EXPECT_TRUE(dialogo->isVisible());

    // Searching again with the dialog still shown; Cancelar must then hide it.
    buscar(kBuscarArticulosNombre, QStringLiteral("zirconio"));
    QTest::mouseClick(hijo<QPushButton>(dialogo, QStringLiteral("CmdCancelar")), Qt::LeftButton);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
    // No origin row, of either the two, receives an article id.
    for (int f = 1; f <= origen->RowCount(); ++f)
        EXPECT_EQ(origen->CellText(f, QStringLiteral("ARTICULO_ID")), QString());
}

// A long search must leave the GUI event loop turning and deliver its answer later.
TEST_F(PruebaBuscar, TheWindowKeepsRunningWhileASearchIsAtWork)
{
    // Enough articles that building the index takes a while.
    sql(QStringLiteral("EXECUTE BLOCK AS DECLARE K INTEGER = 0; BEGIN WHILE (K < 30000) DO BEGIN "
                       "INSERT INTO ARTICULOS (ARTICULO_ID, NOMBRE, ESTATUS) VALUES (-1, 'Relleno ' || :K, 'A'); "
                       "K = K + 1; END END"));
    // A zero-interval timer ticks once per event loop pass, so the tick count shows whether events
    // were processed.
    int vueltas = 0;
    QTimer reloj;
    reloj.setInterval(0);
    QObject::connect(&reloj, &QTimer::timeout, [&vueltas] { ++vueltas; });
    reloj.start();
    // Called directly rather than through buscar, so nothing waits and the pending state can be
    // checked.
    dialogo->F_InitFormBuscar(QStringLiteral("Buscar artículo por nombre"), QStringLiteral("Nombre:"),
                              QStringLiteral("artículos "), kBuscarArticulosNombre, QStringLiteral("zirconio a"), 1,
                              origen, false, 1, true, 0, nullptr, 0);
    // The call came back before the answer: the list waits for it, empty.
    ASSERT_TRUE(dialogo->Buscando());
    EXPECT_EQ(resultados()->RowCount(), 0);
    const int alPedir = vueltas;
    EsperarBusqueda(dialogo);
    // More than one tick between the request and the answer means the loop kept turning during the
    // search.
    EXPECT_GT(vueltas - alPedir, 1) << "the event loop did not turn while the search was at work";
    EXPECT_EQ(listados(), QStringList{QStringLiteral("Zirconio azul|QTZ-002")});
}

// When a second search starts while the first answer is in flight, only the second answer may ever
// reach the list.
TEST_F(PruebaBuscar, AnAnswerToAnEarlierSearchIsNeverShown)
{
    QStringList mostrados;
    // Records the list each time busquedaTerminada fires; a stale answer that was shown would
    // leave an extra entry.
    QObject::connect(dialogo, &Buscar::busquedaTerminada, [&] { mostrados << listados().join(u','); });
    // The first search's answer is on its way when the second is asked for.
    const int enviadas = dialogo->Buscador()->Enviadas();
    dialogo->F_InitFormBuscar(QStringLiteral("Buscar artículo por nombre"), QStringLiteral("Nombre:"),
                              QStringLiteral("artículos "), kBuscarArticulosNombre, QStringLiteral("zirconio"), 1,
                              origen, false, 1, true, 0, nullptr, 0);
    // Spins until the first request has gone out, so its answer is truly on its way when the
    // second call is made.
    while (dialogo->Buscador()->Enviadas() == enviadas)
        QThread::yieldCurrentThread();
    // buscar waits for the second search, and any answer to the first arrives meanwhile.
    buscar(kBuscarArticulosNombre, QStringLiteral("ñandú"));
    // Delivers any signal still queued, so a late first answer would be counted before the checks.
    QCoreApplication::processEvents();
    // Exactly one answer, the first one, was thrown away.
    EXPECT_EQ(dialogo->Descartadas(), 1);
    EXPECT_EQ(mostrados, QStringList{QStringLiteral("ÑANDÚ de peluche|NAN-1")});
    EXPECT_EQ(listados(), QStringList{QStringLiteral("ÑANDÚ de peluche|NAN-1")});
}

TEST_F(PruebaBuscar, TheNextSearchShowsArticlesChangedMeanwhile)
{
    // The plain query answers until the index is built; then the index does.
    do {
        buscar(kBuscarArticulosNombre, QStringLiteral("zafiro"));
        EXPECT_TRUE(listados().isEmpty());
    } while (!dialogo->ConIndice());
    // Renames azul, and both renames and activates viejo, after the index exists.
    sql(QStringLiteral("UPDATE ARTICULOS SET NOMBRE = 'Zafiro azul' WHERE ARTICULO_ID = %1").arg(azul));
    sql(QStringLiteral("UPDATE ARTICULOS SET ESTATUS = 'A', NOMBRE = 'Zafiro viejo' WHERE ARTICULO_ID = %1")
            .arg(viejo));
    buscar(kBuscarArticulosNombre, QStringLiteral("zafiro"));
    EXPECT_TRUE(dialogo->ConIndice());
    // The index path picks up both changes: the rename and the article that became active.
    EXPECT_EQ(listados(), (QStringList{QStringLiteral("Zafiro azul|QTZ-002"), QStringLiteral("Zafiro viejo|QTZ-009")}));

    // Without the record of changes (its trigger switched off) an index could
    // miss a change: the search asks the database itself.
    sql(QStringLiteral("ALTER TRIGGER KVR_ARTICULOS_CAMBIOS_AIUD INACTIVE"));
    sql(QStringLiteral("UPDATE ARTICULOS SET NOMBRE = 'Zafiro rojo' WHERE ARTICULO_ID = %1").arg(rojo));
    buscar(kBuscarArticulosNombre, QStringLiteral("zafiro"));
    // ConIndice false shows the answer came from the database query.
    EXPECT_FALSE(dialogo->ConIndice());
    // All three renamed articles are listed, including the rename made while the trigger was off.
    EXPECT_EQ(listados(),
              (QStringList{QStringLiteral("Zafiro azul|QTZ-002"), QStringLiteral("Zafiro rojo|QTZ-001"),
                           QStringLiteral("Zafiro viejo|QTZ-009")}));
}

// A company name that cannot be opened gives an empty list and one error message.
TEST_F(PruebaBuscar, UnreachableCompanyLeavesTheListEmpty)
{
    // Points the current company at a name with no company behind it.
    db::Estado().EmpresaActual = QStringLiteral("NOEXISTE");
    buscar(kBuscarArticulosNombre, QStringLiteral("zirconio"));
    EXPECT_EQ(resultados()->RowCount(), 0);
    esperarMensaje(kRutaNoValida,
                   Icono::Error);
}

} // namespace
} // namespace sx::test
