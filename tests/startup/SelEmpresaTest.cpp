// SPDX-License-Identifier: Apache-2.0
// The company selection form and the company list behind it.
#include "EntornoInicio.h"
#include "TextosSistema.h"

#include "db/Driver.h"
#include "main/Grid.h"
#include "startup/Empresas.h"
#include "startup/SelEmpresa.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace sx::test {
namespace {

// Column key for the company's short name, used to read cells and to place the cursor in every
// grid these tests check.
const QString kNombreCorto = QStringLiteral("NOMBRE_CORTO");

class SelEmpresaPrueba : public EntornoInicio {
protected:
    // Fills the shared connection state so the form and F_LlenarEmpresas find the configuration
    // database under this test's data folder; the base SetUp runs before `datos` is read.
    void SetUp() override
    {
        EntornoInicio::SetUp();
        db::EstadoConexion &e = db::Estado();
        e.UsuarioBD = QStringLiteral("SYSDBA");
        e.ClaveBD = QStringLiteral("x");
        e.UsuarioSesion = QStringLiteral("SYSDBA");
        e.CarpetaDatos = datos + u'/';
        // Derived from CarpetaDatos, so it has to come after the folder with its trailing slash is
        // set.
        e.RutaConfiguracion = db::RutaConfiguracion(e.CarpetaDatos);
    }
    // The form as the start-up sequence shows it.
    SelEmpresa *abrir()
    {
        // Shown and activated so that the key and mouse events sent by QTest reach it; the
        // activation wait fails the test rather than letting events go nowhere.
        auto *s = new SelEmpresa;
        s->show();
        s->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        return s;
    }
    // Grid rows are numbered from 1, so the loop runs 1..RowCount and gives the short names in
    // display order.
    static QStringList filas(Grid *g)
    {
        QStringList r;
        for (int f = 1; f <= g->RowCount(); ++f)
            r << g->CellText(f, kNombreCorto);
        return r;
    }
    // Centre of a cell in the grid's viewport coordinates, the point mouse events are sent to.
    static QPoint centroCelda(Grid *g, int fila, int col) { return g->CellRect(fila, col).center(); }
};

// Companies are created out of order and listed by name. The proposed row is the saved default if
// it still exists, else the first by name: a saved "BORRADA" gives ACME.
TEST_F(SelEmpresaPrueba, ListaOrdenadaYEmpresaPropuesta)
{
    crearConfiguracion({QStringLiteral("MEDIO"), QStringLiteral("ZETA"), QStringLiteral("ACME")});
    struct Caso {
        const char *nombre;
        QString guardada;
        QString propuesta;
    } casos[] = {
        {"primera vez: la primera por nombre", QString(), QStringLiteral("ACME")},
        {"la guardada", QStringLiteral("ZETA"), QStringLiteral("ZETA")},
        {"la guardada ya no existe", QStringLiteral("BORRADA"), QStringLiteral("ACME")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Written before the form opens, so each case's form reads its own saved company.
        fijarConfig(QStringLiteral("EMPRESA"), QStringLiteral("Default"), c.guardada);
        SelEmpresa *s = abrir();
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Seleccionar empresa"));
        EXPECT_EQ(s->findChild<QLabel *>(QStringLiteral("Label3"))->text(),
                  QStringLiteral("Seleccione la empresa con la que desee trabajar:"));
        Grid *g = s->grid();
        EXPECT_EQ(g->objectName(), QStringLiteral("GridEmpresas"));
        EXPECT_EQ(filas(g), (QStringList{QStringLiteral("ACME"), QStringLiteral("MEDIO"), QStringLiteral("ZETA")}));
        EXPECT_EQ(g->CellText(g->CurRow(), kNombreCorto), c.propuesta);
        EXPECT_EQ(g->CurCol(), g->ColIndex(kNombreCorto));
        // EMPRESA_ID is hidden but still filled, so a selection can be tied to its id.
        EXPECT_FALSE(g->ColVisible(g->ColIndex(QStringLiteral("EMPRESA_ID"))));
        EXPECT_FALSE(g->CellText(1, QStringLiteral("EMPRESA_ID")).isEmpty());
        delete s;
    }
    // None of the cases shows a message.
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(SelEmpresaPrueba, AceptarPorBotonDobleClicOEnter)
{
    crearConfiguracion({QStringLiteral("ACME"), QStringLiteral("ZETA")});
    enum class Via { Boton, DobleClic, Enter };
    for (Via via : {Via::Boton, Via::DobleClic, Via::Enter}) {
        SCOPED_TRACE(int(via));
        // Cleared on each pass, or the ZETA left by the previous way of accepting would satisfy
        // the check by itself.
        db::Estado().EmpresaActual.clear();
        SelEmpresa *s = abrir();
        Grid *g = s->grid();
        // Row 2 is ZETA because the list is sorted: ACME, ZETA.
        g->SetCurCell(2, kNombreCorto);
        switch (via) {
        case Via::Boton: QTest::mouseClick(s->findChild<QPushButton *>(QStringLiteral("BtnAceptar")), Qt::LeftButton); break;
        case Via::DobleClic:
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centroCelda(g, 2, 1));
            break;
        case Via::Enter:
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Return);
            break;
        }
        EXPECT_EQ(s->result(), QDialog::Accepted);
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(db::Estado().EmpresaActual, QStringLiteral("ZETA"));
        delete s;
    }
}

TEST_F(SelEmpresaPrueba, DobleClicEnElEncabezadoNoAcepta)
{
    crearConfiguracion({QStringLiteral("ACME")});
    SelEmpresa *s = abrir();
    Grid *g = s->grid();
    QHeaderView *h = g->horizontalHeader();
    // Five pixels into the first header section, at half its height: on the header, not on any
    // row.
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionPosition(0) + 5, h->height() / 2));
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(db::Estado().EmpresaActual.isEmpty());
    // Cancel then leaves it empty, as the start-up expects.
    QTest::mouseClick(s->findChild<QPushButton *>(QStringLiteral("BtnCancelar")), Qt::LeftButton);
    EXPECT_EQ(s->result(), QDialog::Rejected);
    EXPECT_TRUE(db::Estado().EmpresaActual.isEmpty());
}

TEST_F(SelEmpresaPrueba, ListaDeSoloLectura)
{
    crearConfiguracion({QStringLiteral("ACME")});
    SelEmpresa *s = abrir();
    Grid *g = s->grid();
    // The list cannot be edited: the edit does not start and the cell keeps its text.
    EXPECT_FALSE(g->StartEdit(1, 1));
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(g->CellText(1, kNombreCorto), QStringLiteral("ACME"));
}

// With an empty list, Accept leaves the form open, sets no company and shows no message.
TEST_F(SelEmpresaPrueba, SinEmpresasAceptarNoHaceNada)
{
    crearConfiguracion({});
    SelEmpresa *s = abrir();
    EXPECT_EQ(s->grid()->RowCount(), 0);
    QTest::mouseClick(s->findChild<QPushButton *>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(db::Estado().EmpresaActual.isEmpty());
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

// crearConfiguracion is not called, so there is no configuration database; the error is kept in
// UltimoError rather than shown.
TEST_F(SelEmpresaPrueba, CargaFallidaNoRompeElFormulario)
{
    // No configuration database: nothing is shown, the translation is kept.
    SelEmpresa *s = abrir();
    EXPECT_EQ(s->grid()->RowCount(), 0);
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
    EXPECT_EQ(db::Estado().UltimoError,
              test::kRutaNoValida);
    QTest::mouseClick(s->findChild<QPushButton *>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
    EXPECT_TRUE(s->isVisible());
}

TEST_F(SelEmpresaPrueba, ConsultaFallidaMuestraSuMensaje)
{
    // A database without EMPRESAS: the query fails and says so.
    ASSERT_TRUE(QDir().mkpath(datos + QStringLiteral("/System")));
    ASSERT_NO_THROW(db::CrearBaseDatos(db::Estado().RutaConfiguracion));
    Grid g;
    // The database exists but has no EMPRESAS table: the fill fails and shows one error naming the
    // table, with the common title.
    EXPECT_FALSE(F_LlenarEmpresas(&g, true));
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_TRUE(mensajes.mostrados[0].texto.contains(QStringLiteral("EMPRESAS")));
    EXPECT_EQ(mensajes.mostrados[0].icono, Icono::Error);
    EXPECT_EQ(mensajes.mostrados[0].titulo, kTituloComunPrueba);
    EXPECT_EQ(g.RowCount(), 0);
    // Still counted as loaded: no second attempt (and no second message) until a reload.
    EXPECT_TRUE(EmpresasCargadas());
    // Without a reload the failed list is not queried again, so it returns false and adds no
    // second message.
    EXPECT_FALSE(F_LlenarEmpresas(&g, false));
    EXPECT_EQ(mensajes.mostrados.size(), 1);
}

// The loaded list is kept in memory, not bound to the database, so a fill without a reload works
// after the file is gone.
TEST_F(SelEmpresaPrueba, ListaEnMemoriaSinConexion)
{
    crearConfiguracion({QStringLiteral("ZETA"), QStringLiteral("ACME")});
    Grid g;
    g.AddCol(kNombreCorto);
    ASSERT_TRUE(F_LlenarEmpresas(&g, true));
    EXPECT_FALSE(RsEmpresas().vinculado());
    EXPECT_EQ(RsEmpresas().recordCount(), 2);
    // The database goes; the loaded list still fills a grid without a reload.
    ASSERT_TRUE(QFile::remove(db::Estado().RutaConfiguracion));
    // Emptied first so that the rows counted come from this fill alone.
    g.RemoveAllRows();
    EXPECT_TRUE(F_LlenarEmpresas(&g, false));
    EXPECT_EQ(filas(&g), (QStringList{QStringLiteral("ACME"), QStringLiteral("ZETA")}));
    // A reload finds nothing now.
    g.RemoveAllRows();
    // Reloading with the file removed fails and also empties the kept list: 0 records.
    EXPECT_FALSE(F_LlenarEmpresas(&g, true));
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(RsEmpresas().recordCount(), 0);
}

} // namespace
} // namespace sx::test
