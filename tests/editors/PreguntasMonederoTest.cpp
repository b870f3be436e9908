// SPDX-License-Identifier: Apache-2.0
// A money rule never changes without a word: moving the wallet mark to another
// payment method names the method that loses it, a percentage above 100 asks
// to be confirmed, and a blank percentage of a group, line or article row is
// refused (a typed 0 is a valid 0 %). No keeps everything as it was. Also: the
// editors at their minimum size show every control whole.
#include "PruebaPoliticas.h"
#include "Solapamientos.h"

#include "editors/FormasCobro.h"
#include "editors/PoliticasMonedero.h"
#include "editors/TiposClientes.h"

#include <QTabWidget>

using namespace sx;
using namespace sx::test;

namespace {

class Preguntas : public PruebaPoliticas {
protected:
    int forma(const QString &nombre) { return idDe(QStringLiteral("FORMAS_COBRO"), nombre); }
    QStringList marcas()
    {
        return filas(QStringLiteral("SELECT F.NOMBRE FROM KVR_FORMA_COBRO_MONEDERO K JOIN FORMAS_COBRO F ON "
                                    "F.FORMA_COBRO_ID = K.FORMA_COBRO_ID"));
    }
    QStringList politicas()
    {
        return filas(QStringLiteral("SELECT NOMBRE, PCTJE_MONEDERO, ACTIVO FROM KVR_POLITICAS_MONEDERO ORDER BY 1"));
    }
    static QLineEdit *caja(QWidget *e, const char *nombre) { return hijo<QLineEdit>(e, QLatin1String(nombre)); }
};

// The payment method «Monedero electrónico» is made to hold the wallet mark first. Its id is read
// back by name with forma, so the test does not depend on the -1 written in the insert.
TEST_F(Preguntas, MoverLaMarcaDelMonederoNombraLaFormaQueLaPierde)
{
    sql(QStringLiteral(
        "INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, TIPO) VALUES (-1, 'Monedero electrónico', 'O')"));
    sql(QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (%1, 'S')")
            .arg(forma(QStringLiteral("Monedero electrónico"))));
    mostrarLista(kListaFormasCobro);
    // No runs before Si. No leaves the mark where it was and the window open, and Si then moves
    // the mark from that same starting state.
    for (const Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
        SCOPED_TRACE(respuesta == Respuesta::No ? "No" : "Si");
        F_AbrirDesdeLista(forma(QStringLiteral("Efectivo")), QStringLiteral("FORMAS_COBROS"), lista(), principal);
        QPointer<EditorBase> e = EditorBase::Ventana(FormasCobro::kForma);
        ASSERT_TRUE(e);
        activar(e);
        clic(e, QStringLiteral("BtnModificar"));
        // Efectivo starts without the mark, so this click ticks it and the save has to take the
        // mark from the other method.
        clicCasilla(hijo<QCheckBox>(e, QStringLiteral("ChkUsarPararMonedero")));
        // Earlier messages are cleared so the size check counts only what the F6 save shows. The
        // answer is scripted before the key so the question finds it ready.
        mensajes->mostrados.clear();
        mensajes->responder(respuesta);
        QTest::keyClick(e, Qt::Key_F6);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
        const Mensaje &m = mensajes->mostrados[0];
        EXPECT_EQ(m.icono, Icono::Pregunta);
        EXPECT_EQ(m.botones, Botones::SiNo);
        // The default button is No, so pressing Enter on the question leaves both methods
        // unchanged.
        EXPECT_EQ(m.predeterminada, Respuesta::No);
        EXPECT_TRUE(m.texto.contains(QStringLiteral("«Monedero electrónico» dejará de usarse para el monedero")))
            << m.texto.toStdString();
        EXPECT_TRUE(m.texto.contains(QStringLiteral("«Efectivo»"))) << m.texto.toStdString();
        if (respuesta == Respuesta::No) {
            // Nothing changed, the window waits with the tick as the user left it.
            EXPECT_EQ(marcas(), QStringList{QStringLiteral("Monedero electrónico")});
            ASSERT_TRUE(e);
            EXPECT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
            EXPECT_TRUE(hijo<QCheckBox>(e, QStringLiteral("ChkUsarPararMonedero"))->isChecked());
            // The window still open after No is deleted, so the Si pass opens a fresh editor from
            // the list.
            delete e.data();
        } else {
            EXPECT_EQ(marcas(), QStringList{QStringLiteral("Efectivo")});
            EXPECT_FALSE(e);
        }
    }
    // The method that holds the mark saves again without a question.
    F_AbrirDesdeLista(forma(QStringLiteral("Efectivo")), QStringLiteral("FORMAS_COBROS"), lista(), principal);
    QPointer<EditorBase> e = EditorBase::Ventana(FormasCobro::kForma);
    ASSERT_TRUE(e);
    activar(e);
    clic(e, QStringLiteral("BtnModificar"));
    mensajes->mostrados.clear();
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(marcas(), QStringList{QStringLiteral("Efectivo")});
}

// Before the save, policy General is active at 5 %. The expected rows show that saving an active
// policy marks the one already active as N, so answering No must keep General at S.
TEST_F(Preguntas, UnPorcentajeMayorA100SeConfirmaYNoNoCambiaNada)
{
    politica(QStringLiteral("General"), QStringLiteral("5"), true);
    const QStringList antes = politicas();
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(caja(e, "TxtNombrePolitica"), QStringLiteral("Generosa"));
    caja(e, "TxtMonederoGral")->setFocus();
    QTest::keyClicks(caja(e, "TxtMonederoGral"), QStringLiteral("150"));
    // The box is ticked directly rather than clicked, which keeps focus in the percentage box,
    // where the No answer is expected to leave it.
    hijo<QCheckBox>(e, QStringLiteral("ChkActivaMonedero"))->setChecked(true);

    mensajes->responder(Respuesta::No);
    QTest::keyClick(e, Qt::Key_F6);
    ASSERT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(mensajes->mostrados[0].icono, Icono::Pregunta);
    EXPECT_EQ(mensajes->mostrados[0].predeterminada, Respuesta::No);
    EXPECT_TRUE(mensajes->mostrados[0].texto.contains(QStringLiteral("150 %"))) << mensajes->textos()[0].toStdString();
    // The policy that was active stays so, and nothing new is written.
    EXPECT_EQ(politicas(), antes);
    ASSERT_EQ(editor(), e);
    // After No, focus returns to the percentage that raised the question.
    EXPECT_TRUE(caja(e, "TxtMonederoGral")->hasFocus());

    mensajes->mostrados.clear();
    mensajes->responder(Respuesta::Si);
    QTest::keyClick(e, Qt::Key_F6);
    // Si still shows exactly one message, the same question, and then the save goes through.
    EXPECT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
    // Rows are "name|percentage|active" in name order. Example: General keeps 5 but drops to N,
    // and Generosa is stored at 150 and S.
    EXPECT_EQ(politicas(), (QStringList{QStringLiteral("General|5|N"), QStringLiteral("Generosa|150|S")}));
}

TEST_F(Preguntas, UnRenglonMayorA100TambienSePreguntaEnSuPestana)
{
    const int abanico = articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(caja(e, "TxtNombrePolitica"), QStringLiteral("Con artículo"));
    Grid *g = e->GridArticulos();
    g->SetCellValue(1, QStringLiteral("ARTICULO_ID"), QString::number(abanico));
    g->SetCellValue(1, QStringLiteral("CLAVE_ARTICULO"), QStringLiteral("ABA-1"));
    g->SetCellValue(1, QStringLiteral("NOMBRE_ARTICULO"), QStringLiteral("Abanico de mano"));
    g->SetCellValue(1, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("120"));
    caja(e, "TxtNombrePolitica")->setFocus();
    mensajes->responder(Respuesta::No);
    QTest::keyClick(e, Qt::Key_F6);
    ASSERT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
    EXPECT_TRUE(mensajes->mostrados[0].texto.contains(QStringLiteral("120 %")));
    // A result of 0 from idPolitica means no policy named «Con artículo» was written after
    // answering No.
    EXPECT_EQ(idPolitica(QStringLiteral("Con artículo")), 0);
    EXPECT_EQ(hijo<QTabWidget>(e, QStringLiteral("SSTab1"))->currentIndex(), 2);
    EXPECT_EQ(g->CurRow(), 1);
}

// A blank percentage would be saved as 0 % and override the line's and the
// policy's percentage: refused in each of the three sets; a typed 0 saves.
class PorcentajeEnBlanco : public Preguntas, public ::testing::WithParamInterface<int> {};

TEST_P(PorcentajeEnBlanco, SeRechazaConSuMensajeYUnCeroEscritoSeGuarda)
{
    const int pestana = GetParam();
    const int abanico = articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(caja(e, "TxtNombrePolitica"), QStringLiteral("En blanco"));
    // The array index, the test parameter and the tab index agree: 0 is groups, 1 is lines, 2 is
    // articles.
    Grid *grids[] = {e->GridGrupos(), e->GridLineas(), e->GridArticulos()};
    Grid *g = grids[pestana];
    if (pestana == 0) {
        g->SetCellValue(1, QStringLiteral("GRUPO_LINEA_ID"),
                        idDe(QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Hogar")));
    } else if (pestana == 1) {
        g->SetCellValue(1, QStringLiteral("LINEA_ARTICULO_ID"),
                        idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Cocina")));
    } else {
        g->SetCellValue(1, QStringLiteral("ARTICULO_ID"), QString::number(abanico));
        g->SetCellValue(1, QStringLiteral("CLAVE_ARTICULO"), QStringLiteral("ABA-1"));
        g->SetCellValue(1, QStringLiteral("NOMBRE_ARTICULO"), QStringLiteral("Abanico de mano"));
    }
    // A single space stands for a blank percentage.
    g->SetCellValue(1, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral(" "));
    hijo<QTabWidget>(e, QStringLiteral("SSTab1"))->setCurrentIndex(pestana == 0 ? 2 : 0);
    caja(e, "TxtNombrePolitica")->setFocus();

    QTest::keyClick(e, Qt::Key_F6);
    esperarMensaje(kMsgPorcentajeRenglonVacio, Icono::Advertencia);
    EXPECT_EQ(idPolitica(QStringLiteral("En blanco")), 0);
    EXPECT_EQ(hijo<QTabWidget>(e, QStringLiteral("SSTab1"))->currentIndex(), pestana);
    EXPECT_EQ(g->CurRow(), 1);
    // The cursor lands on the percentage cell of the row, not just on the row.
    EXPECT_EQ(g->ColKey(g->CurCol()), QStringLiteral("PCTJE_MONEDERO"));

    mensajes->mostrados.clear();
    // The same row with a typed 0 now saves without any message.
    g->SetCellValue(1, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("0"));
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    const int id = idPolitica(QStringLiteral("En blanco"));
    ASSERT_GT(id, 0);
    // The helpers return "name|percentage" for groups and lines and "key|name|percentage" for
    // articles, which is why the expected texts differ.
    const QStringList guardados = pestana == 0 ? grupos(id) : pestana == 1 ? lineas(id) : articulos(id);
    const QString esperado = pestana == 0 ? QStringLiteral("Hogar|0")
        : pestana == 1                    ? QStringLiteral("Cocina|0")
                                          : QStringLiteral("ABA-1|Abanico de mano|0");
    EXPECT_EQ(guardados, QStringList{esperado});
}

// Each of the three percentage sets runs once.
INSTANTIATE_TEST_SUITE_P(Pestanas, PorcentajeEnBlanco, ::testing::Values(0, 1, 2));

TEST_F(Preguntas, CadaEditorEnSuTamanoMinimoSeMuestraEnteroYCabeEn1024x600)
{
    // The window fits when expanding this size by the editor's size leaves it unchanged, meaning
    // width ≤ 1024 and height ≤ 570. Example: an editor of 1000x600 expands it to 1024x600, which
    // differs from 1024x570 and fails.
    const QSize pantalla(1024, 570);
    PoliticasMonedero *p = nueva();
    ASSERT_TRUE(p);
    // An empty list of failure texts passes, and the texts are printed when it is not empty.
    QStringList fallas = SolapamientosEnMinimo(p);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    EXPECT_TRUE(pantalla.expandedTo(p->size()) == pantalla) << p->width() << "x" << p->height();
    // Every tab of the policy: its grid has room for a few rows.
    auto *tab = hijo<QTabWidget>(p, QStringLiteral("SSTab1"));
    // Each tab is made current and events are processed so its page is laid out before overlaps
    // are checked on it.
    for (int i = 0; i < tab->count(); ++i) {
        tab->setCurrentIndex(i);
        QApplication::processEvents();
        fallas = Solapamientos(p);
        EXPECT_TRUE(fallas.isEmpty()) << i << ": " << fallas.join(u'\n').toStdString();
    }
    for (Grid *g : {p->GridGrupos(), p->GridLineas(), p->GridArticulos()})
        EXPECT_GE(g->height(), 4 * AltoFilaGrid());
    // The policy editor is deleted before the next editor is opened, so each check sees one
    // window.
    delete p;

    mostrarLista(kListaFormasCobro);
    // This editor is opened directly and not activated; the checks at this point only need its
    // size and layout.
    EditorBase *f = EditorBase::AbrirNuevo<FormasCobro>(lista(), principal);
    ASSERT_TRUE(f);
    fallas = SolapamientosEnMinimo(f);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    EXPECT_TRUE(pantalla.expandedTo(f->size()) == pantalla);
    delete f;

    mostrarLista(kListaTiposClientes);
    EditorBase *t = EditorBase::AbrirNuevo<TiposClientes>(lista(), principal);
    ASSERT_TRUE(t);
    fallas = SolapamientosEnMinimo(t);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    EXPECT_TRUE(pantalla.expandedTo(t->size()) == pantalla);
    delete t;
}

} // namespace
