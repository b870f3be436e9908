// SPDX-License-Identifier: Apache-2.0
// The policy editor worked from the keyboard only: Enter or Tab through every
// control into a grid, a cell still being edited when F5 or F6 is pressed, and
// the database rows compared with what the window showed.
#include "PruebaPoliticas.h"
#include "Foco.h"

#include <QComboBox>

namespace sx::test {
namespace {

class TecladoPolitica : public PruebaPoliticas {
protected:
    // Keys go where the window system would deliver them, grid or not.
    using PruebaEditores::teclear;

    static QLineEdit *nombre(QWidget *e) { return hijo<QLineEdit>(e, QStringLiteral("TxtNombrePolitica")); }
    static QLineEdit *pctje(QWidget *e) { return hijo<QLineEdit>(e, QStringLiteral("TxtMonederoGral")); }
    static QCheckBox *activa(QWidget *e) { return hijo<QCheckBox>(e, QStringLiteral("ChkActivaMonedero")); }

    // The given columns of every row whose first one is filled, joined by "|",
    // as the grid shows them; a cell still being edited counts with the text
    // of its editor.
    static QStringList mostrados(Grid *g, const QStringList &columnas)
    {
        QStringList r;
        for (int f = 1; f <= g->RowCount(); ++f) {
            QStringList campos;
            for (const QString &columna : columnas) {
                const int col = g->ColIndex(columna);
                campos << (g->EditRow() == f && g->EditCol() == col ? g->EditorText() : g->CellText(f, col));
            }
            if (!campos.first().isEmpty())
                r << campos.join(u'|');
        }
        r.sort();
        return r;
    }

    // The policy's own row as "name|percentage|active".
    QStringList cabecera(int id)
    {
        return filas(QStringLiteral("SELECT NOMBRE, PCTJE_MONEDERO, ACTIVO FROM KVR_POLITICAS_MONEDERO WHERE "
                                    "POLITICA_MONEDERO_ID = ")
                     + QString::number(id));
    }

    QString cuenta() { return hijo<QLabel>(principal, QStringLiteral("Panel1"))->text(); }
};

// ---------------------------------------------------------------- every control

// A new or a stored policy; Enter or Tab to move on; F5 or F6 to save.
using CasoTeclado = std::tuple<bool, Qt::Key, Qt::Key>;

class RecorridoPolitica : public TecladoPolitica, public ::testing::WithParamInterface<CasoTeclado> {};

TEST_P(RecorridoPolitica, WhatTheWindowShowedIsWhatIsStored)
{
    const auto [existente, avance, guardar] = GetParam();
    const QString textoAvance = avance == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r");
    auto avanzar = [&] { pulsar(avance, textoAvance); };

    articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    PoliticasMonedero *e = nullptr;
    int id = 0;
    if (existente) {
        id = politica(QStringLiteral("Verano"), QStringLiteral("2"));
        agregarGrupo(id, QStringLiteral("Ferretería"), QStringLiteral("4"));
        mostrarLista(kListaPoliticas);
        e = abrir(id);
        ASSERT_TRUE(e);
        // Modificar (its Alt+M is shared with the percentage's label) puts the
        // focus in the name with its text selected.
        clic(e, QStringLiteral("BtnModificar"));
        ASSERT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
    } else {
        e = nueva();
        ASSERT_TRUE(e);
        nombre(e)->setFocus();
    }
    ASSERT_TRUE(ConFoco(nombre(e)));
    teclear(QStringLiteral("verano dos"));
    avanzar();
    ASSERT_TRUE(ConFoco(pctje(e)));
    teclear(QStringLiteral("5.5"));
    avanzar();
    ASSERT_TRUE(ConFoco(activa(e)));
    pulsar(Qt::Key_Space, QStringLiteral(" "));
    avanzar();
    // Into the tab control, which hands the focus to the first cell of its grid.
    Grid *g = e->GridGrupos();
    ASSERT_TRUE(ConFoco(g));
    ASSERT_EQ(g->CurRow(), 1);
    ASSERT_EQ(g->CurCol(), 1);
    if (existente) {
        // The stored row's percentage changes.
        avanzar();
        teclear(QStringLiteral("6"));
    } else {
        // A group from the cell's list, then its percentage.
        pulsar(Qt::Key_F2);
        ASSERT_TRUE(g->Editing());
        teclear(QStringLiteral("h"));
        avanzar();
        ASSERT_EQ(g->CellText(1, QStringLiteral("GRUPO_LINEA_ID")), QStringLiteral("Hogar"));
        ASSERT_EQ(g->CurCol(), g->ColIndex(QStringLiteral("PCTJE_MONEDERO")));
        teclear(QStringLiteral("7.5"));
    }
    // Enter commits the percentage; Ctrl+Tab goes on to the lines tab and its grid.
    pulsar(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_FALSE(g->Editing());
    pulsar(Qt::Key_Tab, QStringLiteral("\t"), Qt::ControlModifier);
    Grid *l = e->GridLineas();
    ASSERT_EQ(e->GridActual(), l);
    ASSERT_TRUE(ConFoco(l));
    pulsar(Qt::Key_F2);
    ASSERT_TRUE(l->Editing());
    teclear(QStringLiteral("c"));
    avanzar();
    ASSERT_FALSE(l->CellText(1, QStringLiteral("LINEA_ARTICULO_ID")).isEmpty());
    ASSERT_EQ(l->CurCol(), l->ColIndex(QStringLiteral("PCTJE_MONEDERO")));
    teclear(QStringLiteral("2.25"));
    pulsar(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_FALSE(l->Editing());
    // The articles: a key typed is looked up on leaving its cell.
    pulsar(Qt::Key_Tab, QStringLiteral("\t"), Qt::ControlModifier);
    Grid *a = e->GridArticulos();
    ASSERT_EQ(e->GridActual(), a);
    ASSERT_TRUE(ConFoco(a));
    ASSERT_EQ(a->CurCol(), a->ColIndex(QStringLiteral("CLAVE_ARTICULO")));
    teclear(QStringLiteral("ABA-1"));
    avanzar();
    ASSERT_EQ(a->CellText(1, QStringLiteral("NOMBRE_ARTICULO")), QStringLiteral("Abanico de mano"));
    avanzar();
    ASSERT_EQ(a->CurCol(), a->ColIndex(QStringLiteral("PCTJE_MONEDERO")));
    teclear(QStringLiteral("12.5"));

    // Saved from inside the cell editor of the last grid.
    ASSERT_TRUE(a->Editing());
    const QString nombreMostrado = nombre(e)->text();
    const QString pctjeMostrado = pctje(e)->text();
    const QString activaMostrada = activa(e)->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    const QString pct = QStringLiteral("PCTJE_MONEDERO");
    const QStringList gruposMostrados = mostrados(g, {QStringLiteral("GRUPO_LINEA_ID"), pct});
    const QStringList lineasMostradas = mostrados(l, {QStringLiteral("LINEA_ARTICULO_ID"), pct});
    const QStringList articulosMostrados =
        mostrados(a, {QStringLiteral("CLAVE_ARTICULO"), QStringLiteral("NOMBRE_ARTICULO"), pct});
    EXPECT_EQ(nombreMostrado, QStringLiteral("Verano dos"));
    EXPECT_EQ(gruposMostrados, existente ? QStringList{QStringLiteral("Ferretería|6")}
                                         : QStringList{QStringLiteral("Hogar|7.5")});
    EXPECT_EQ(lineasMostradas.size(), 1);
    EXPECT_EQ(articulosMostrados, QStringList{QStringLiteral("ABA-1|Abanico de mano|12.5")});
    QPointer<PoliticasMonedero> ventana(e);
    pulsar(guardar);

    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    if (!existente)
        id = idPolitica(nombreMostrado);
    ASSERT_GT(id, 0);
    EXPECT_EQ(cabecera(id), QStringList{nombreMostrado + QLatin1Char('|') + pctjeMostrado + QLatin1Char('|')
                                        + activaMostrada});
    EXPECT_EQ(grupos(id), gruposMostrados);
    EXPECT_EQ(lineas(id), lineasMostradas);
    EXPECT_EQ(articulos(id), articulosMostrados);

    // The list shows the saved policy and counts its rows.
    const int fila = lista()->FindRow(QStringLiteral("POLITICA_MONEDERO_ID"), QString::number(id));
    ASSERT_GT(fila, 0);
    EXPECT_EQ(lista()->CellText(fila, QStringLiteral("NOMBRE")), nombreMostrado);
    EXPECT_EQ(lista()->CellText(fila, QStringLiteral("PCTJE_MONEDERO")), pctjeMostrado);
    EXPECT_EQ(cuenta(), QStringLiteral("No. de registros: ") + QString::number(lista()->RowCount()));

    esperarTrasGuardar(ventana.data(), guardar);
}

INSTANTIATE_TEST_SUITE_P(Politica, RecorridoPolitica,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Qt::Key_Return, Qt::Key_Tab),
                                            ::testing::Values(Qt::Key_F5, Qt::Key_F6)),
                         [](const ::testing::TestParamInfo<CasoTeclado> &i) {
                             return std::string(std::get<0>(i.param) ? "Guardada" : "Nueva")
                                 + (std::get<1>(i.param) == Qt::Key_Tab ? "Tab" : "Enter")
                                 + (std::get<2>(i.param) == Qt::Key_F5 ? "F5" : "F6");
                         });

// ---------------------------------------------------------------- a cell being edited

struct CasoCeldaAbierta {
    const char *nombre;
    const char *columna; // typed into the article grid's first row
    const char *texto;
    Qt::Key guardar;
    bool guardada; // otherwise refused with the lookup's message
};

void PrintTo(const CasoCeldaAbierta &c, std::ostream *os) { *os << c.nombre; }

class CeldaAbierta : public TecladoPolitica, public ::testing::WithParamInterface<CasoCeldaAbierta> {};

// F5 or F6 while a cell editor is open commits it first, with the lookup an
// Enter would make; a value the grid refuses keeps the window and saves nothing.
TEST_P(CeldaAbierta, SaveCommitsTheOpenCellOrRefusesWithItsMessage)
{
    const CasoCeldaAbierta &c = GetParam();
    articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(nombre(e), QStringLiteral("Con celda abierta"));
    hijo<QTabWidget>(e, QStringLiteral("SSTab1"))->setCurrentIndex(2);
    Grid *g = e->GridArticulos();
    g->setFocus();
    g->SetCurCell(1, QString::fromLatin1(c.columna));
    teclear(QString::fromUtf8(c.texto));
    ASSERT_TRUE(g->Editing());
    QPointer<PoliticasMonedero> ventana(e);
    pulsar(c.guardar);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const int id = idPolitica(QStringLiteral("Con celda abierta"));
    if (c.guardada) {
        // The cell is committed with its lookup; the row's blank percentage then
        // stops the save, and a typed 0 is a valid 0 %.
        ASSERT_EQ(mensajes->textos(), QStringList{kMsgPorcentajeRenglonVacio});
        EXPECT_EQ(id, 0);
        ASSERT_TRUE(ventana);
        EXPECT_FALSE(g->Editing());
        EXPECT_EQ(g->CellText(1, QStringLiteral("CLAVE_ARTICULO")), QStringLiteral("ABA-1"));
        EXPECT_EQ(g->CurRow(), 1);
        EXPECT_EQ(g->ColKey(g->CurCol()), QStringLiteral("PCTJE_MONEDERO"));
        g->SetCellValue(1, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("0"));
        mensajes->mostrados.clear();
        pulsar(c.guardar);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
        const int guardada = idPolitica(QStringLiteral("Con celda abierta"));
        ASSERT_GT(guardada, 0);
        EXPECT_EQ(articulos(guardada), QStringList{QStringLiteral("ABA-1|Abanico de mano|0")});
        return;
    }
    esperarMensaje(QString::fromLatin1(c.columna) == QLatin1String("CLAVE_ARTICULO") ? kMsgClaveArticulo
                                                                                     : kMsgNombreArticulo,
                   Icono::Informacion);
    EXPECT_EQ(id, 0);
    ASSERT_TRUE(ventana);
    EXPECT_EQ(ventana->EstadoEdicion(), ESTADO_NUEVO);
    EXPECT_TRUE(g->Editing());
    EXPECT_EQ(g->EditorText(), QString::fromUtf8(c.texto));
    EXPECT_EQ(nombre(ventana)->text(), QStringLiteral("Con celda abierta"));
}

INSTANTIATE_TEST_SUITE_P(
    Articulos, CeldaAbierta,
    ::testing::Values(CasoCeldaAbierta{"ClaveF6", "CLAVE_ARTICULO", "ABA-1", Qt::Key_F6, true},
                      CasoCeldaAbierta{"NombreF5", "NOMBRE_ARTICULO", "Abanico de mano", Qt::Key_F5, true},
                      CasoCeldaAbierta{"ClaveInexistenteF6", "CLAVE_ARTICULO", "NO-EXISTE", Qt::Key_F6, false},
                      CasoCeldaAbierta{"NombreInexistenteF5", "NOMBRE_ARTICULO", "Nadie", Qt::Key_F5, false}),
    [](const ::testing::TestParamInfo<CasoCeldaAbierta> &i) { return std::string(i.param.nombre); });

// The issue's own case: a group chosen, 7 typed into its percentage, F6 at once.
TEST_F(TecladoPolitica, PercentageTypedIntoACellAndF6IsStored)
{
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(nombre(e), QStringLiteral("Siete"));
    Grid *g = e->GridGrupos();
    g->setFocus();
    g->SetCurCell(1, QStringLiteral("GRUPO_LINEA_ID"));
    pulsar(Qt::Key_F2);
    teclear(QStringLiteral("h"));
    pulsar(Qt::Key_Return, QStringLiteral("\r"));
    teclear(QStringLiteral("7"));
    ASSERT_TRUE(g->Editing());
    pulsar(Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(grupos(idPolitica(QStringLiteral("Siete"))), QStringList{QStringLiteral("Hogar|7")});
}

// Closing a changed policy and answering "Sí" to save it also stores the cell
// still being edited.
TEST_F(TecladoPolitica, SavingFromTheCloseQuestionCommitsTheOpenCell)
{
    const int id = politica(QStringLiteral("Al cerrar"), QStringLiteral("1"));
    agregarGrupo(id, QStringLiteral("Hogar"), QStringLiteral("2"));
    PoliticasMonedero *e = modificar(id);
    ASSERT_TRUE(e);
    Grid *g = e->GridGrupos();
    g->setFocus();
    g->SetCurCell(1, QStringLiteral("PCTJE_MONEDERO"));
    teclear(QStringLiteral("9"));
    ASSERT_TRUE(g->Editing());
    mensajes->responder(Respuesta::Si);
    e->close();
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    EXPECT_EQ(mensajes->mostrados.first().texto, kPreguntaGuardarCambios);
    EXPECT_EQ(grupos(id), QStringList{QStringLiteral("Hogar|9")});
}

} // namespace
} // namespace sx::test
