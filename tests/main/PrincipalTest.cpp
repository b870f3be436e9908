// SPDX-License-Identifier: Apache-2.0
// The main window driven as a user would: real widgets found by their names,
// real mouse and key events, the scripted message seam, stand-in companies.
#include "PruebaPrincipal.h"
#include "Teclado.h"

#include "config/Configuracion.h"
#include "main/ConfigGrid.h"
#include "main/Listas.h"
#include "main/Principal.h"
#include "schema/Instalador.h"
#include "ui/Anclaje.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

using namespace sx;
using sx::test::Columna;
using sx::test::kNoConectado;

namespace {

// What the hooks of the window received.
struct Apertura {
    // Record id passed to the opener hook. Entries recorded by the new-policy hook store 0.
    int id;
    // Table text passed to the opener hook. It is empty for new-policy entries.
    QString tabla;
    // The grid and window the hook received are compared with the fixture's own grid and window.
    Grid *grid;
    QWidget *ventana;
};

// The window's hooks record what they receive.
template <typename Base>
class ConVentana : public sx::test::ConPrincipal<Base> {
protected:
    using sx::test::ConPrincipal<Base>::ventana;
    using sx::test::ConPrincipal<Base>::grid;

    // Both static hooks are installed before the base SetUp, so they are already in place once the
    // window exists.
    void SetUp() override
    {
        Principal::EstablecerAbridorRegistros([this](int id, const QString &tabla, Grid *g, QWidget *v) {
            aperturas.append({id, tabla, g, v});
        });
        Principal::EstablecerNuevaPolitica([this](Grid *g, QWidget *v) { nuevas.append({0, QString(), g, v}); });
        sx::test::ConPrincipal<Base>::SetUp();
    }
    // The base TearDown runs first. Then the hooks are reset to empty functions, so the lambdas
    // capturing this cannot run after the fixture is gone.
    void TearDown() override
    {
        sx::test::ConPrincipal<Base>::TearDown();
        Principal::EstablecerAbridorRegistros({});
        Principal::EstablecerNuevaPolitica({});
    }

    // Finds a window child by object name. A missing name records a failure naming it, but nullptr
    // is still returned, so callers that dereference the result should ASSERT first.
    template <typename T = QWidget>
    T *control(const QString &nombre)
    {
        T *w = ventana->template findChild<T *>(nombre);
        EXPECT_NE(w, nullptr) << nombre.toStdString();
        return w;
    }
    // A real left-button press and release at the centre of the named widget.
    void clic(const QString &nombre) { QTest::mouseClick(control(nombre), Qt::LeftButton); }
    // Text of the status label PanelN. Panel1 holds the record count and Panel2 is expected blank
    // after a load.
    QString panel(int n) { return control<QLabel>(QStringLiteral("Panel%1").arg(n))->text(); }
    static void dobleClic(QWidget *w, const QPoint &pos) { sx::test::DobleClic(w, pos); }
    // Double-clicks the centre of cell (fila, col) on the grid's viewport, which is the widget the
    // cell rectangle is measured against.
    void dobleClic(int fila, int col) { dobleClic(grid->viewport(), grid->CellRect(fila, col).center()); }

    // aperturas collects the calls of the record opener, and nuevas collects those of the
    // new-policy hook.
    QList<Apertura> aperturas, nuevas;
};

using PruebaVentana = ConVentana<sx::test::PruebaEmpresa>;
using PruebaVentanaSinMonedero = ConVentana<sx::test::PruebaEmpresaSinMonedero>;

// ---------------------------------------------------------------- opening

TEST_F(PruebaVentana, AbreMaximizadaEnLaVistaDeInicio)
{
    EXPECT_EQ(ventana->objectName(), QStringLiteral("Principal"));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("::. Saldexa para Microsip ver. 3.3 .::"));
    EXPECT_TRUE(ventana->isMaximized());
    EXPECT_EQ(ventana->font().family(), FuenteTahoma().family());
    EXPECT_TRUE(control(QStringLiteral("PictureImagen"))->isVisible());
    // At start the grid is hidden, the home picture is visible, no list key is set and Panel1 is
    // blank.
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(control<QLabel>(QStringLiteral("LblSystem"))->text(), QStringLiteral("Sistema de Saldexa"));
    EXPECT_EQ(F_MANDAOPCION(), QString());
    EXPECT_EQ(panel(1), QString());
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

TEST_F(PruebaVentana, CadaControlConSuTipoTextoIconoYMarcas)
{
    // One entry per designed control: expected class, caption or tool tip, whether it must have an
    // icon, and the anchor marks expected in its Tag.
    const struct {
        const char *nombre;
        const QMetaObject *clase;
        const char *texto;   // caption, or tool tip of a picture button
        bool icono;
        const char *tag;     // anchor marks as designed, "" for none
    } controles[] = {
        {"FrameBarraEstandar", &QFrame::staticMetaObject, "", false, "<top><left><right>"},
        {"CmdAbrir", &QToolButton::staticMetaObject, "Abrir", true, ""},
        {"BtnComodin", &QPushButton::staticMetaObject, "KVR Monedero", true, ""},
        {"CmdHome", &QToolButton::staticMetaObject, "Home", true, ""},
        {"Picture1", &QFrame::staticMetaObject, "", false, "<top><left><right>"},
        {"LblSystem", &QLabel::staticMetaObject, "Sistema de Saldexa", false, ""},
        {"FrameMenu", &QFrame::staticMetaObject, "", false, "<BOTTOM><TOP>"},
        {"BtnListas", &QPushButton::staticMetaObject, "Listas", true, ""},
        {"FrameListas", &QFrame::staticMetaObject, "", false, ""},
        {"OpPoliticasMonedero", &QToolButton::staticMetaObject, "Políticas de Saldexa", true, ""},
        {"LblPolitcasMonedero", &QLabel::staticMetaObject, "&Políticas de Saldexa", false, ""},
        {"OpFormasCobro", &QToolButton::staticMetaObject, "Formas de cobro", true, ""},
        {"LblFormasCobro", &QLabel::staticMetaObject, "&Formas de cobro", false, ""},
        {"OptTiposClientes", &QToolButton::staticMetaObject, "Tipos clientes", true, ""},
        {"Label1", &QLabel::staticMetaObject, "&Tipos clientes", false, ""},
        {"GridVista", &Grid::staticMetaObject, "", false, "<top><left><right><bottom>"},
        {"PictureImagen", &QWidget::staticMetaObject, "", false, "<top><left><right><bottom>"},
        {"StatusBar1", &QStatusBar::staticMetaObject, "", false, "<left><right><bottom>"},
        {"Image1", &QLabel::staticMetaObject, "", false, "<right><bottom>"},
    };
    // Matches a margin followed by a closing mark. For example, "<TOP><LEFT><RIGHT>12</RIGHT>"
    // loses "12</RIGHT>" and becomes "<TOP><LEFT><RIGHT>", which is then compared with the
    // expected tag in upper case.
    static const QRegularExpression margen(QStringLiteral("-?\\d+(</RIGHT>|</BOTTOM>)"));
    for (const auto &c : controles) {
        SCOPED_TRACE(c.nombre);
        QWidget *w = control(QLatin1String(c.nombre));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->metaObject()->inherits(c.clase)) << w->metaObject()->className();
        const QString texto = QString::fromUtf8(c.texto);
        // Tool buttons are checked by tool tip and push buttons by text. Labels are checked by
        // text only when a text is expected.
        if (auto *b = qobject_cast<QToolButton *>(w)) {
            EXPECT_EQ(b->toolTip(), texto);
        } else if (auto *p = qobject_cast<QPushButton *>(w)) {
            EXPECT_EQ(p->text(), texto);
        } else if (auto *l = qobject_cast<QLabel *>(w); l && !texto.isEmpty()) {
            EXPECT_EQ(l->text(), texto);
        }
        if (c.icono) {
            // Every entry flagged icono is a button class in the table, so this cast yields a
            // button.
            EXPECT_FALSE(qobject_cast<QAbstractButton *>(w)->icon().isNull());
        }
        // Anchoring ran on load: marks in upper case, each right and bottom mark closed by its margin.
        const QString tag = w->property("Tag").toString();
        EXPECT_EQ(QString(tag).remove(margen), QString::fromLatin1(c.tag).toUpper());
        // Each opening RIGHT or BOTTOM mark must have a matching closing mark, so every such
        // anchor recorded a margin.
        EXPECT_EQ(tag.count(QStringLiteral("</RIGHT>")), tag.count(QStringLiteral("<RIGHT>")));
        EXPECT_EQ(tag.count(QStringLiteral("</BOTTOM>")), tag.count(QStringLiteral("<BOTTOM>")));
    }
    // Image1 has no text, so it is checked for a pixmap instead.
    EXPECT_FALSE(control<QLabel>(QStringLiteral("Image1"))->pixmap().isNull());
}

TEST_F(PruebaVentana, MenusConSusOpcionesEIconos)
{
    struct Opcion {
        const char *accion;
        const char *texto;
    };
    const struct {
        const char *menu;
        const char *titulo;
        QList<Opcion> opciones; // separators left out
    } menus[] = {
        {"MnuArchivo",
         "&Archivo",
         {{"OpImprimir", "&Imprimir..."}, {"OpExportarPdf", "Exportar &PDF..."}, {"OpSalir", "&Salir"}}},
        {"MnuConfiguracion", "&Configuración", {{"OpConectarMonedero", "&Conectar monedero"}}},
    };
    // Exactly two menus are in the bar. Index i pairs each bar action with the named menu, in the
    // order Archivo then Configuración.
    const QList<QAction *> barra = ventana->menuBar()->actions();
    ASSERT_EQ(barra.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(menus[i].menu);
        QMenu *m = control<QMenu>(QLatin1String(menus[i].menu));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(barra[i]->menu(), m);
        EXPECT_EQ(m->title(), QString::fromUtf8(menus[i].titulo));
        QList<QAction *> acciones;
        // Separators are skipped, so only the named actions are compared, in order, each with a
        // non-empty icon.
        for (QAction *a : m->actions())
            if (!a->isSeparator())
                acciones << a;
        ASSERT_EQ(acciones.size(), menus[i].opciones.size());
        for (int j = 0; j < acciones.size(); ++j) {
            QAction *a = acciones[j];
            EXPECT_EQ(a->objectName(), QLatin1String(menus[i].opciones[j].accion));
            EXPECT_EQ(a->text(), QString::fromUtf8(menus[i].opciones[j].texto));
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
    }
}

TEST(MostrarPrincipal, UnaSolaVentanaQueSeBorraAlCerrar)
{
    // MostrarPrincipal shows the window. A second call while that window is alive returns the same
    // one.
    QPointer<Principal> p = MostrarPrincipal();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->isMaximized());
    EXPECT_TRUE(p->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(MostrarPrincipal(), p.data());
    p->MostrarInicio();
    EXPECT_TRUE(p->close());
    // WA_DeleteOnClose schedules a deferred delete on close. Running the posted DeferredDelete
    // events destroys the window, so the QPointer turns null and no list key remains.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(F_MANDAOPCION(), QString());
}

// ---------------------------------------------------------------- the lists

struct CasoLista {
    const char *nombre;
    // Button clicked by ListaSinMonedero to open the list.
    const char *boton;
    // Label clicked by ListaConMonedero, which checks that the label opens the same list as its
    // button.
    const char *etiqueta;
    QString clave;
    // Banner text expected in LblSystem while the list is shown.
    const char *titulo;
    QStringList encabezados; // visible columns
};

const CasoLista kCasosLista[] = {
    {"Politicas", "OpPoliticasMonedero", "LblPolitcasMonedero", kListaPoliticas, "Políticas del Saldexa",
     {"Nombre", "Pctje Monedero", "Activo"}},
    {"FormasCobro", "OpFormasCobro", "LblFormasCobro", kListaFormasCobro, "Formas de cobro",
     {"Nombre", "Usar para monedero"}},
    {"TiposClientes", "OptTiposClientes", "Label1", kListaTiposClientes, "Tipos de clientes",
     {"Nombre", "Usar para monedero"}},
};

// Captions of the visible columns. Columns are numbered from 1 up to ColCount inclusive, and
// hidden columns are skipped.
QStringList encabezadosVisibles(const Grid *g)
{
    QStringList t;
    for (int c = 1; c <= g->ColCount(); ++c)
        if (g->ColVisible(c))
            t << g->ColCaption(c);
    return t;
}

class ListaSinMonedero : public PruebaVentanaSinMonedero, public ::testing::WithParamInterface<CasoLista> {};

TEST_P(ListaSinMonedero, DiceQueFaltaElMonederoYCuentaCero)
{
    const CasoLista &c = GetParam();
    // Panel2 gets stale text first, so the test can see that opening the list clears it.
    control<QLabel>(QStringLiteral("Panel2"))->setText(QStringLiteral("texto viejo"));
    clic(QLatin1String(c.boton));

    // Without the wallet tables the list still opens. The key, banner and headers are set and the
    // grid is shown, but kNoConectado appears and no rows load.
    esperarMensaje(kNoConectado, Icono::Error);
    EXPECT_EQ(F_MANDAOPCION(), c.clave);
    EXPECT_EQ(control<QLabel>(QStringLiteral("LblSystem"))->text(), QString::fromUtf8(c.titulo));
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(control(QStringLiteral("PictureImagen"))->isVisible());
    EXPECT_EQ(encabezadosVisibles(grid), c.encabezados);
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(panel(1), QStringLiteral("No. de registros: 0"));
    EXPECT_EQ(panel(2), QString());
}

INSTANTIATE_TEST_SUITE_P(Principal, ListaSinMonedero, ::testing::ValuesIn(kCasosLista),
                         [](const auto &i) { return std::string(i.param.nombre); });

class ListaConMonedero : public PruebaVentana, public ::testing::WithParamInterface<CasoLista> {};

// The label beside each button shows its list too.
TEST_P(ListaConMonedero, SeCargaSinMensajesConSuCuenta)
{
    const CasoLista &c = GetParam();
    // The policy table is otherwise empty. One row gives every list a positive count for EXPECT_GT
    // below.
    sql(QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, ACTIVO) "
                       "VALUES (-1, 'General', 2, 'S')"));
    clic(QLatin1String(c.etiqueta));

    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(F_MANDAOPCION(), c.clave);
    EXPECT_EQ(control<QLabel>(QStringLiteral("LblSystem"))->text(), QString::fromUtf8(c.titulo));
    EXPECT_EQ(encabezadosVisibles(grid), c.encabezados);
    // Picks the table behind the list, so its rows can be counted straight from the database.
    const QString tabla = c.clave == kListaPoliticas ? QStringLiteral("KVR_POLITICAS_MONEDERO")
                          : c.clave == kListaFormasCobro ? QStringLiteral("FORMAS_COBRO")
                                                          : QStringLiteral("TIPOS_CLIENTES");
    const qint64 n = entero(QStringLiteral("SELECT COUNT(*) FROM ") + tabla);
    EXPECT_GT(n, 0);
    // The grid must hold every row of that table, and the panel must show the same count.
    EXPECT_EQ(grid->RowCount(), n);
    EXPECT_EQ(panel(1), QStringLiteral("No. de registros: %1").arg(n));
}

INSTANTIATE_TEST_SUITE_P(Principal, ListaConMonedero, ::testing::ValuesIn(kCasosLista),
                         [](const auto &i) { return std::string(i.param.nombre); });

TEST_F(PruebaVentana, CadaPulsacionRecargaYLasFilasNuevasQuedanEnOrden)
{
    // The seed data has eight payment methods.
    clic(QStringLiteral("OpFormasCobro"));
    ASSERT_EQ(grid->RowCount(), 8);
    // A row inserted behind the window's back does not change the panel, which still reads 8 until
    // the list is loaded again.
    sql(QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, TIPO) VALUES (-1, 'Bonos', 'O')"));
    EXPECT_EQ(panel(1), QStringLiteral("No. de registros: 8"));

    clic(QStringLiteral("OpFormasCobro"));
    EXPECT_EQ(grid->RowCount(), 9);
    // The reload keeps name order, so "Bonos" comes before "Cheque".
    EXPECT_EQ(grid->CellText(1, QStringLiteral("NOMBRE")), QStringLiteral("Bonos"));
    EXPECT_EQ(grid->CellText(2, QStringLiteral("NOMBRE")), QStringLiteral("Cheque"));
    EXPECT_EQ(panel(1), QStringLiteral("No. de registros: 9"));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

TEST_F(PruebaVentana, VistaDeInicioOcultaLaListaYConservaLaClave)
{
    clic(QStringLiteral("OpFormasCobro"));
    ASSERT_GT(grid->RowCount(), 0);
    clic(QStringLiteral("CmdHome"));

    EXPECT_FALSE(grid->isVisible());
    // The home view empties the rows but keeps the three configured columns, and F_MANDAOPCION
    // still reports the payment list.
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(grid->ColCount(), 3); // the columns stay
    EXPECT_TRUE(control(QStringLiteral("PictureImagen"))->isVisible());
    EXPECT_EQ(F_MANDAOPCION(), kListaFormasCobro);
    // The home view's own banner; the list's count leaves the status bar.
    EXPECT_EQ(control<QLabel>(QStringLiteral("LblSystem"))->text(), QStringLiteral("Sistema de Saldexa"));
    EXPECT_EQ(panel(1), QString());
    EXPECT_EQ(panel(2), QString());

    // Choosing another list shows the grid again with the five seed client types.
    clic(QStringLiteral("OptTiposClientes"));
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(control(QStringLiteral("PictureImagen"))->isVisible());
    EXPECT_EQ(grid->RowCount(), 5);
}

// ---------------------------------------------------------------- opening rows

struct CasoAbrir {
    const char *nombre;
    const char *boton;
    QString columnaId;
    // Text the opener hook is expected to receive as tabla for this list.
    const char *tabla;
};

const CasoAbrir kCasosAbrir[] = {
    {"Politicas", "OpPoliticasMonedero", QStringLiteral("POLITICA_MONEDERO_ID"), "POLITICAS_MONEDERO"},
    {"FormasCobro", "OpFormasCobro", QStringLiteral("FORMA_COBRO_ID"), "FORMAS_COBROS"},
    {"TiposClientes", "OptTiposClientes", QStringLiteral("TIPO_CLIENTE_ID"), "TIPOS_CLIENTES"},
};

class AbrirFila : public PruebaVentana, public ::testing::WithParamInterface<CasoAbrir> {};

TEST_P(AbrirFila, DobleClicEnterYCmdAbrirAbrenLaFilaActual)
{
    const CasoAbrir &c = GetParam();
    // Three policies are inserted so that the policy case also has the three rows the steps below
    // use.
    for (const char *n : {"Uno", "Dos", "Tres"})
        sql(QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, "
                           "ACTIVO) VALUES (-1, '%1', 1, 'N')")
                .arg(QLatin1String(n)));

    // Before any list is chosen, CmdAbrir calls no hook.
    clic(QStringLiteral("CmdAbrir")); // no list chosen yet
    EXPECT_TRUE(aperturas.isEmpty());

    clic(QLatin1String(c.boton));
    ASSERT_GE(grid->RowCount(), 3);
    // Reads a row's id from the case's id column, to compare with what the hook received.
    const auto idDeFila = [&](int f) { return grid->CellValue(f, c.columnaId).toInt(); };

    // A double click on row 2 opens it. The hook gets that row's positive id, the table text, the
    // grid and the window.
    dobleClic(2, 1);
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_EQ(aperturas[0].id, idDeFila(2));
    EXPECT_GT(aperturas[0].id, 0);
    EXPECT_EQ(aperturas[0].tabla, QLatin1String(c.tabla));
    EXPECT_EQ(aperturas[0].grid, grid);
    EXPECT_EQ(aperturas[0].ventana, ventana.get());

    // Return opens the row of the current cell, here row 3. CmdAbrir then opens that same current
    // row.
    grid->SetCurCell(3, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(aperturas.size(), 2);
    EXPECT_EQ(aperturas[1].id, idDeFila(3));

    clic(QStringLiteral("CmdAbrir"));
    ASSERT_EQ(aperturas.size(), 3);
    EXPECT_EQ(aperturas[2].id, idDeFila(3));
    EXPECT_EQ(aperturas[2].tabla, QLatin1String(c.tabla));

    // A double click on the header is not on a row.
    dobleClic(grid->horizontalHeader()->viewport(), QPoint(20, 5));
    EXPECT_EQ(aperturas.size(), 3);

    // The home view leaves no row to open.
    clic(QStringLiteral("CmdHome"));
    clic(QStringLiteral("CmdAbrir"));
    EXPECT_EQ(aperturas.size(), 3);
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Principal, AbrirFila, ::testing::ValuesIn(kCasosAbrir),
                         [](const auto &i) { return std::string(i.param.nombre); });

TEST_F(PruebaVentana, ListaVaciaNoAbreNada)
{
    // With no policies in the table, neither Return nor CmdAbrir finds a row, so no hook is
    // called.
    clic(QStringLiteral("OpPoliticasMonedero"));
    ASSERT_EQ(grid->RowCount(), 0);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    clic(QStringLiteral("CmdAbrir"));
    EXPECT_TRUE(aperturas.isEmpty());
}

TEST_F(PruebaVentana, BtnComodinSoloConLaListaDePoliticas)
{
    // BtnComodin calls the new-policy hook only while the list key is the policies. It does
    // nothing before any list is chosen and nothing with the payment list.
    clic(QStringLiteral("BtnComodin")); // no list yet
    clic(QStringLiteral("OpFormasCobro"));
    clic(QStringLiteral("BtnComodin"));
    EXPECT_TRUE(nuevas.isEmpty());

    clic(QStringLiteral("OpPoliticasMonedero"));
    clic(QStringLiteral("BtnComodin"));
    ASSERT_EQ(nuevas.size(), 1);
    EXPECT_EQ(nuevas[0].grid, grid);
    EXPECT_EQ(nuevas[0].ventana, ventana.get());

    // The home view keeps the key of the policies.
    clic(QStringLiteral("CmdHome"));
    clic(QStringLiteral("BtnComodin"));
    EXPECT_EQ(nuevas.size(), 2);

    // Switching to another list key stops BtnComodin from calling the hook again.
    clic(QStringLiteral("OptTiposClientes"));
    clic(QStringLiteral("BtnComodin"));
    EXPECT_EQ(nuevas.size(), 2);
}

TEST_F(PruebaVentana, LaListaEsDeSoloLecturaYBuscaEnLaColumnaActual)
{
    // Removes the recording opener for this test, which checks only how the grid handles clicks
    // and keys.
    Principal::EstablecerAbridorRegistros({});
    clic(QStringLiteral("OpFormasCobro"));
    const int colMarca = grid->ColIndex(QStringLiteral("USAR_MONEDERO"));
    const QStringList marcas = Columna(grid, QStringLiteral("USAR_MONEDERO"));

    // Neither a double click nor the space bar toggles a check box; F2 opens no editor.
    dobleClic(1, colMarca);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(Columna(grid, QStringLiteral("USAR_MONEDERO")), marcas);
    // A plain click makes column 1 current before F2 is tried.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_FALSE(grid->Editing());

    // Typing searches the column of the current cell.
    EXPECT_EQ(grid->SearchCol(), 1);
    // Typing "ta" with the name column current is expected to land on "Tarjeta de crédito" without
    // opening an editor.
    QTest::keyClicks(grid, QStringLiteral("ta"));
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->CellText(grid->CurRow(), QStringLiteral("NOMBRE")), QStringLiteral("Tarjeta de crédito"));
    // Clicking a cell in the flag column makes that column the search column.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(2, colMarca).center());
    EXPECT_EQ(grid->SearchCol(), colMarca);
}

// ---------------------------------------------------------------- anchoring

class Anclaje : public PruebaVentana {
protected:
    // Distances from each edge of the central widget, plus width and height.
    struct Margenes {
        int izquierda, arriba, derecha, abajo, ancho, alto;
    };
    Margenes margenes(const char *nombre)
    {
        const QWidget *w = control(QLatin1String(nombre));
        const QWidget *area = ventana->centralWidget();
        const QRect g = w->geometry();
        // QRect::right() is x + width - 1, hence the extra - 1. For example, a widget at x 10 with
        // width 880 in a 900 wide area has a right margin of 900 - 889 - 1 = 10.
        return {g.x(), g.y(), area->width() - g.right() - 1, area->height() - g.bottom() - 1, g.width(), g.height()};
    }
    void tamano(int ancho, int alto)
    {
        // processEvents lets the resize and the anchoring it sets off finish before any geometry
        // is read.
        ventana->resize(ancho, alto);
        QApplication::processEvents();
    }
};

TEST_F(Anclaje, LosControlesSiguenElTamanoDeLaVentana)
{
    // showNormal lets the window take the explicit sizes below instead of staying maximised.
    ventana->showNormal();
    tamano(1300, 900);
    const Margenes grande[] = {margenes("GridVista"), margenes("StatusBar1"), margenes("Image1"),
                               margenes("FrameMenu"), margenes("FrameBarraEstandar")};
    tamano(900, 560);
    const Margenes chico[] = {margenes("GridVista"), margenes("StatusBar1"), margenes("Image1"),
                              margenes("FrameMenu"), margenes("FrameBarraEstandar")};

    // GridVista: stretches both ways from a fixed top-left corner.
    EXPECT_EQ(chico[0].izquierda, grande[0].izquierda);
    EXPECT_EQ(chico[0].arriba, grande[0].arriba);
    EXPECT_EQ(chico[0].derecha, grande[0].derecha);
    EXPECT_EQ(chico[0].abajo, grande[0].abajo);
    // The window shrank by 400 wide (1300 to 900) and 340 high (900 to 560). A grid anchored on
    // all four sides must shrink by exactly those amounts.
    EXPECT_EQ(grande[0].ancho - chico[0].ancho, 400);
    EXPECT_EQ(grande[0].alto - chico[0].alto, 340);
    // StatusBar1: stretches across and rides on the bottom edge, its height fixed.
    EXPECT_EQ(chico[1].izquierda, 0);
    EXPECT_EQ(chico[1].derecha, grande[1].derecha);
    EXPECT_EQ(chico[1].abajo, grande[1].abajo);
    EXPECT_EQ(chico[1].alto, grande[1].alto);
    // Image1: keeps to the bottom right corner, its size fixed.
    EXPECT_EQ(chico[2].derecha, grande[2].derecha);
    EXPECT_EQ(chico[2].abajo, grande[2].abajo);
    EXPECT_EQ(chico[2].ancho, grande[2].ancho);
    // Image1 follows the right edge, so its left offset is larger in the big window.
    EXPECT_GT(grande[2].izquierda, chico[2].izquierda);
    // FrameMenu: only its height follows.
    EXPECT_EQ(chico[3].ancho, grande[3].ancho);
    // FrameMenu keeps both its width and its bottom margin while only its height changes.
    EXPECT_EQ(chico[3].abajo, grande[3].abajo);
    // The toolbar spans the width.
    EXPECT_EQ(chico[4].derecha, grande[4].derecha);
    EXPECT_EQ(chico[4].alto, grande[4].alto);
    // The status bar and the picture never overlap the list.
    EXPECT_LE(control(QStringLiteral("GridVista"))->geometry().bottom(),
              control(QStringLiteral("StatusBar1"))->geometry().top());
}

TEST_F(Anclaje, EnElTamanoMinimoLoEstiradoQuedaEnCien)
{
    // The anchoring's own floor lies below the window's minimum size.
    ventana->centralWidget()->setMinimumSize(0, 0);
    ventana->showNormal();
    tamano(1100, 800);
    const Margenes normal = margenes("GridVista");
    const Margenes barraNormal = margenes("StatusBar1");
    // 240 by 160 is small enough that the grid's stretched width and height stop at
    // kMinimoAnclaje.
    tamano(240, 160);
    const Margenes minimo = margenes("GridVista");
    EXPECT_EQ(minimo.ancho, kMinimoAnclaje);
    EXPECT_EQ(minimo.alto, kMinimoAnclaje);
    EXPECT_EQ(minimo.izquierda, normal.izquierda);
    EXPECT_EQ(minimo.arriba, normal.arriba);
    const Margenes barra = margenes("StatusBar1");
    // The status bar starts at x 0, so its width is the area width minus its designed right
    // margin, but never less than kMinimoAnclaje.
    EXPECT_EQ(barra.ancho, std::max(kMinimoAnclaje, ventana->centralWidget()->width() - barraNormal.derecha));

    // Growing again restores the designed distances.
    tamano(1100, 800);
    const Margenes otraVez = margenes("GridVista");
    // The anchoring keeps the designed margins, not the clamped ones, so they come back exactly.
    EXPECT_EQ(otraVez.derecha, normal.derecha);
    EXPECT_EQ(otraVez.abajo, normal.abajo);
}

TEST_F(Anclaje, MinimizadaNoSeMueveNadaYAlRestaurarSeAjusta)
{
    ventana->showNormal();
    tamano(1000, 700);
    const QRect antes = control(QStringLiteral("GridVista"))->geometry();
    const Margenes margen = margenes("GridVista");

    ventana->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(ventana->isMinimized());
    tamano(800, 600); // e.g. a size change that arrives while minimised
    // While minimised, a resize must leave the grid's geometry unchanged.
    EXPECT_EQ(control(QStringLiteral("GridVista"))->geometry(), antes);

    // Restoring runs the anchoring again, and the grid's designed right and bottom margins return.
    ventana->showNormal();
    QApplication::processEvents();
    const Margenes despues = margenes("GridVista");
    EXPECT_EQ(despues.derecha, margen.derecha);
    EXPECT_EQ(despues.abajo, margen.abajo);
}

// ---------------------------------------------------------------- preferences

TEST_F(PruebaVentana, PreferenciasDeOtroUsuarioNoCuentan)
{
    // Each preference key ends with a user name. OTRO is not the session user, so every list must
    // keep its defaults: both grid lines, NOMBRE visible and at least 200 wide, and left header
    // alignment.
    const QString seccion = QStringLiteral("GridVista");
    GuardarConfig(kAppVelso, seccion, QStringLiteral("LineasOTRO"), QStringLiteral("V"));
    GuardarConfig(kAppVelso, seccion, QStringLiteral("ColOTRO"), QStringLiteral("NOMBRE:40:0"));
    GuardarConfig(kAppVelso, seccion, QStringLiteral("AlineacionColumnasOTRO"), QStringLiteral("C"));

    for (const char *boton : {"OpPoliticasMonedero", "OpFormasCobro", "OptTiposClientes"}) {
        SCOPED_TRACE(boton);
        clic(QLatin1String(boton));
        EXPECT_EQ(grid->GridLines(), LineasGrid::Ambas);
        const int nombre = grid->ColIndex(QStringLiteral("NOMBRE"));
        EXPECT_TRUE(grid->ColVisible(nombre));
        EXPECT_GE(grid->ColWidth(nombre), 200);
        EXPECT_EQ(grid->ColHeaderAlign(nombre), Alineacion::Izquierda);
    }

    // The same value under the session user's key acts on all three lists.
    GuardarConfig(kAppVelso, seccion, QStringLiteral("LineasSYSDBA"), QStringLiteral("V"));
    for (const char *boton : {"OpPoliticasMonedero", "OpFormasCobro", "OptTiposClientes"}) {
        SCOPED_TRACE(boton);
        clic(QLatin1String(boton));
        EXPECT_EQ(grid->GridLines(), LineasGrid::Verticales);
    }
}

// ---------------------------------------------------------------- install and close

TEST_F(PruebaVentanaSinMonedero, ConectarMonederoMuestraCadaPasoDeNueve)
{
    struct Visto {
        int paso, total, valor;
        bool visible;
        QString texto;
    };
    // Each pasoMonedero signal snapshots the progress dialog's value, visibility and label at that
    // step.
    QList<Visto> vistos;
    QObject::connect(ventana.get(), &Principal::pasoMonedero, [&](int paso, int total) {
        auto *d = ventana->findChild<QProgressDialog *>(QStringLiteral("DlgProgresoMonedero"));
        ASSERT_NE(d, nullptr);
        vistos.append({paso, total, d->value(), d->isVisible(), d->labelText()});
    });
    QAction *conectar = control<QAction>(QStringLiteral("OpConectarMonedero"));
    // trigger returns only after the install has run, which is why the steps can be checked right
    // after it.
    conectar->trigger();

    ASSERT_EQ(vistos.size(), kVersionMonedero);
    for (int i = 0; i < kVersionMonedero; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vistos[i].paso, i + 1);
        EXPECT_EQ(vistos[i].total, kVersionMonedero);
        // The bar value lags the step by one. Step 1 of kVersionMonedero shows 0, and the last
        // step shows kVersionMonedero - 1.
        EXPECT_EQ(vistos[i].valor, i);
        EXPECT_TRUE(vistos[i].visible);
        EXPECT_TRUE(vistos[i].texto.contains(QStringLiteral("Paso %1 de %2").arg(i + 1).arg(kVersionMonedero)))
            << vistos[i].texto.toStdString();
        // Each step shows its own label from the install table.
        EXPECT_FALSE(EtiquetaPaso(i).isEmpty());
        EXPECT_TRUE(vistos[i].texto.endsWith(QStringLiteral(": ") + EtiquetaPaso(i))) << vistos[i].texto.toStdString();
    }
    esperarMensaje(sx::test::kConectado, Icono::Informacion);
    // The dialog no longer exists once the install ends, and the stored module version equals
    // kVersionMonedero.
    EXPECT_EQ(ventana->findChild<QProgressDialog *>(QStringLiteral("DlgProgresoMonedero")), nullptr);
    EXPECT_EQ(entero(QStringLiteral("SELECT MAX(VERSION_BD) FROM KVR_VERSIONES_BD WHERE MODULO = 'SX'")), kVersionMonedero);

    // The lists work now; a second run has no step left and says so again.
    clic(QStringLiteral("OpFormasCobro"));
    EXPECT_EQ(grid->RowCount(), 8);
    // Only the kConectado message has been shown so far, so loading the list produced no error.
    EXPECT_EQ(mensajes->mostrados.size(), 1);
    vistos.clear();
    // A second run emits no steps but still reports kConectado.
    conectar->trigger();
    EXPECT_TRUE(vistos.isEmpty());
    EXPECT_EQ(mensajes->textos(), (QStringList{sx::test::kConectado, sx::test::kConectado}));
}

// An editor that keeps its window open, as one with unsaved work whose user said Cancel.
class VentanaTerca : public QWidget {
public:
    using QWidget::QWidget;
    // Set to true to let the window close.
    bool dejarCerrar = false;

protected:
    // Ignoring the close event keeps the window open, as an editor that refuses to close would.
    void closeEvent(QCloseEvent *e) override
    {
        if (dejarCerrar)
            e->accept();
        else
            e->ignore();
    }
};

TEST_F(PruebaVentana, SalirCierraSalvoQueUnEditorSeNiegue)
{
    // The editor is a child of the main window but a separate top-level window through Qt::Window.
    auto *editor = new VentanaTerca(ventana.get());
    editor->setWindowFlag(Qt::Window);
    editor->show();
    QAction *salir = control<QAction>(QStringLiteral("OpSalir"));

    // On the first Salir the editor refuses, and the main window stays open with it.
    salir->trigger();
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(editor->isVisible());

    editor->dejarCerrar = true;
    // Once the editor accepts, the same action closes both windows.
    salir->trigger();
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_FALSE(editor->isVisible());
}

} // namespace
