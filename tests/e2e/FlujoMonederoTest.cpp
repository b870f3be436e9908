// SPDX-License-Identifier: Apache-2.0
// End to end through the real windows: log in, choose the company, connect
// the wallet, mark a payment method and a customer type in their editors,
// create an active policy with a general, a line and an article percentage;
// then a sale posted by the stand-in point of sale credits the customer
// exactly what the policy gives, and a wallet payment above the new balance
// is refused.
#include "LecturaPrueba.h"
#include "Foco.h"
#include "EntornoInicio.h"
#include "TextosSistema.h"

#include "editors/AbrirDesdeLista.h"
#include "editors/EditorBase.h"
#include "editors/PoliticasMonedero.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "startup/Login.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace sx::test {
namespace {

// The refusal text the sale must contain when the wallet payment exceeds the customer's balance.
// It is matched by contains, so surrounding text in the error is allowed.
const QString kSaldoInsuficiente = QStringLiteral(
    "El saldo del cliente es insuficiente para cubrir el pago. Por favor verifíquelo antes de continuar.");

class FlujoMonedero : public EntornoInicio {
protected:
    // Builds the DEMO company through erpsim and keeps its path in empresa, which every database
    // read in the test uses.
    void SetUp() override
    {
        EntornoInicio::SetUp();
        // A fatal failure in the base SetUp only returns from that call, so it is checked here
        // before the company is built.
        if (HasFatalFailure())
            return;
        crearConfiguracion({QStringLiteral("DEMO")});
        erpsim::Opciones o;
        o.escriturasAsincronas = true;
        const erpsim::Resultado r = erpsim::CrearEmpresa(datos, QStringLiteral("DEMO"), o);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        empresa = erpsim::RutaEmpresa(datos, QStringLiteral("DEMO"));
        catalogoLocal();
        // What the program's main sets up before the login form.
        ConectarEditores();
    }

    void TearDown() override
    {
        // Principal keeps these openers as static state, so they are emptied before the base
        // teardown to keep them from reaching the next test.
        Principal::EstablecerAbridorRegistros({});
        Principal::EstablecerNuevaPolitica({});
        EntornoInicio::TearDown();
    }

    static void activar(QWidget *w)
    {
        // QTest key events and focus changes need the window to be active. An EXPECT records a
        // window that never activates and lets the flow go on.
        w->activateWindow();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }

    template <class W>
    static W *hijo(QWidget *v, const QString &nombre)
    {
        // A null parent gives null. A missing child is reported by name, and callers still receive
        // the null.
        W *w = v ? v->findChild<W *>(nombre) : nullptr;
        EXPECT_TRUE(w) << "no " << nombre.toStdString();
        return w;
    }
    static void clic(QWidget *v, const QString &nombre)
    {
        if (auto *b = hijo<QAbstractButton>(v, nombre))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    static void marcar(QWidget *v, const QString &nombre)
    {
        // Space toggles the focused box, so it must start unchecked for the check after it to
        // pass. The ASSERT returns from this helper only.
        auto *chk = hijo<QCheckBox>(v, nombre);
        ASSERT_TRUE(chk);
        chk->setFocus();
        QTest::keyClick(chk, Qt::Key_Space);
        EXPECT_TRUE(chk->isChecked()) << nombre.toStdString();
    }
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->setFocus();
        QTest::keyClicks(caja, texto);
    }
    // Keys typed into a grid go to its cell editor once one is open.
    static void teclear(Grid *g, const QString &texto)
    {
        // Focus is read again for each character, so a cell editor opened by an earlier key
        // receives the keys that follow it.
        for (const QChar c : texto) {
            QWidget *w = QApplication::focusWidget();
            QTest::keyClicks((w && g->isAncestorOf(w)) ? w : g, QString(c));
        }
    }
    static void enter(Grid *g)
    {
        QWidget *w = QApplication::focusWidget();
        QTest::keyClick((w && g->isAncestorOf(w)) ? w : g, Qt::Key_Return);
    }

    // Opens the list row of a name with a double click, as the user does.
    EditorBase *abrirFila(Principal *p, const QString &nombre, const QString &forma)
    {
        // FindRow gives a row above 0 when the name is found. The single click selects the cell
        // before the double click opens it. The editor is then found by its form name.
        Grid *g = p->GridVista();
        const int fila = g->FindRow(QStringLiteral("NOMBRE"), nombre);
        EXPECT_GT(fila, 0) << nombre.toStdString();
        const QPoint punto = g->CellRect(fila, g->ColIndex(QStringLiteral("NOMBRE"))).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
        EditorBase *e = EditorBase::Ventana(forma);
        EXPECT_TRUE(e) << forma.toStdString();
        if (e)
            activar(e);
        return e;
    }

    int id(const QString &tabla, const QString &nombre) { return sx::test::IdDe(empresa, tabla, nombre); }
    db::Valor valor(const QString &consulta) { return sx::test::Leer(empresa, consulta); }

    QString empresa;
};

TEST_F(FlujoMonedero, PolicySetUpInTheWindowsCreditsASaleAndGuardsTheBalance)
{
    // ---- log in and choose the company ----
    auto *login = new Login;
    // The login form deletes itself when closed, so the test never deletes it.
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    activar(login);
    // The company chooser is handled by a callback queued before the click that opens it. The
    // callback selects the DEMO row and presses accept.
    dialogos.encolar([](QDialog &d) {
        auto *grid = d.findChild<Grid *>(QStringLiteral("GridEmpresas"));
        ASSERT_TRUE(grid);
        const int fila = grid->FindRow(QStringLiteral("NOMBRE_CORTO"), QStringLiteral("DEMO"));
        ASSERT_GT(fila, 0);
        grid->SetCurCell(fila, QStringLiteral("NOMBRE_CORTO"));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
    });
    hijo<QLineEdit>(login, QStringLiteral("TxtNombreUsuario"))->setText(QStringLiteral("SYSDBA"));
    hijo<QLineEdit>(login, QStringLiteral("TxtContrasena"))->setText(QStringLiteral("masterkey"));
    clic(login, QStringLiteral("CmdAceptar"));
    // No message box may appear, and exactly one dialog, SelEmpresa, must have run.
    ASSERT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    ASSERT_EQ(dialogos.ejecutados, QStringList{QStringLiteral("SelEmpresa")});
    Principal *p = ventana<Principal>(QStringLiteral("Principal"));
    ASSERT_TRUE(p);
    activar(p);

    // ---- "&Conectar monedero" from its menu ----
    QMenu *config = hijo<QMenu>(p, QStringLiteral("MnuConfiguracion"));
    ASSERT_TRUE(config);
    // Clicks the menu's title in the bar to open it, then clicks the action at its place in the
    // open menu.
    QTest::mouseClick(p->menuBar(), Qt::LeftButton, {}, p->menuBar()->actionGeometry(config->menuAction()).center());
    ASSERT_TRUE(config->isVisible());
    QAction *conectar = p->findChild<QAction *>(QStringLiteral("OpConectarMonedero"));
    ASSERT_TRUE(conectar);
    EXPECT_EQ(conectar->text(), QStringLiteral("&Conectar monedero"));
    QTest::mouseClick(config, Qt::LeftButton, {}, config->actionGeometry(conectar).center());
    // Connecting shows exactly the connected message. Clearing the messages lets later emptiness
    // checks see only new ones.
    ASSERT_EQ(mensajes.textos(), QStringList{test::kConectado});
    mensajes.mostrados.clear();
    activar(p);

    // ---- the wallet payment method ----
    clic(p, QStringLiteral("OpFormasCobro"));
    EditorBase *forma = abrirFila(p, QStringLiteral("Vales de despensa"), QStringLiteral("FormasCobro"));
    ASSERT_TRUE(forma);
    clic(forma, QStringLiteral("BtnModificar"));
    marcar(forma, QStringLiteral("ChkUsarPararMonedero"));
    // F6 saves the editor. The query below reads the saved row.
    QTest::keyClick(forma, Qt::Key_F6);
    ASSERT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    const int vales = id(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Vales de despensa"));
    // LIST joins all rows, so a single "id:S" means this method is the only one marked. An id of
    // 7, for example, gives "7:S".
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(FORMA_COBRO_ID || ':' || USAR_MONEDERO) FROM "
                                   "KVR_FORMA_COBRO_MONEDERO"))
                  .aTexto(),
              QString::number(vales) + QStringLiteral(":S"));

    // ---- the customer type ----
    activar(p);
    clic(p, QStringLiteral("OptTiposClientes"));
    EditorBase *tipo = abrirFila(p, QStringLiteral("Mayoreo"), QStringLiteral("TiposClientes"));
    ASSERT_TRUE(tipo);
    clic(tipo, QStringLiteral("BtnModificar"));
    marcar(tipo, QStringLiteral("ChkUsarParaMonedero"));
    QTest::keyClick(tipo, Qt::Key_F6);
    ASSERT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    const int mayoreo = id(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mayoreo"));
    // Only Mayoreo may be listed as a wallet customer type.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(TIPO_CLIENTE_ID) FROM KVR_TIPOS_CLIENTES")).aTexto(),
              QString::number(mayoreo));

    // ---- the policy: general 2 %, the line Cocina 5 %, one article 10 % ----
    const int cocina = id(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Cocina"));
    // The lowest active article of Cocina gets the 5 % line rate.
    const int deCocina = static_cast<int>(
        valor(QStringLiteral("SELECT FIRST 1 ARTICULO_ID FROM ARTICULOS WHERE ESTATUS = 'A' AND "
                             "LINEA_ARTICULO_ID = %1 ORDER BY ARTICULO_ID")
                  .arg(cocina))
            .aEntero());
    // The first active article outside Cocina that has a key with role 17. Its key is typed into
    // the article grid below, and it gets the 10 % article rate.
    erpsim::Consulta propio = erpsim::Consultar(
        empresa, QStringLiteral("SELECT FIRST 1 CA.CLAVE_ARTICULO, A.ARTICULO_ID, A.NOMBRE FROM ARTICULOS A JOIN "
                                "CLAVES_ARTICULOS CA ON CA.ARTICULO_ID = A.ARTICULO_ID WHERE CA.ROL_CLAVE_ART_ID = 17 "
                                "AND A.ESTATUS = 'A' AND A.LINEA_ARTICULO_ID <> %1 ORDER BY CA.CLAVE_ARTICULO")
                     .arg(cocina));
    ASSERT_TRUE(propio.ok && propio.rs.recordCount() == 1) << propio.error.toStdString();
    const QString clavePropio = propio.rs.campo(0).aTexto();
    const int conPropio = static_cast<int>(propio.rs.campo(1).aEntero());
    // The highest-id active article outside Cocina, other than the keyed one, so only the 2 %
    // general rate applies to it.
    const int general = static_cast<int>(
        valor(QStringLiteral("SELECT FIRST 1 ARTICULO_ID FROM ARTICULOS WHERE ESTATUS = 'A' AND "
                             "LINEA_ARTICULO_ID <> %1 AND ARTICULO_ID <> %2 ORDER BY ARTICULO_ID DESC")
                  .arg(cocina)
                  .arg(conPropio))
            .aEntero());
    // A product above 0 means all three ids were found, since a missing id reads as 0.
    ASSERT_GT(deCocina * conPropio * general, 0);

    activar(p);
    clic(p, QStringLiteral("OpPoliticasMonedero"));
    clic(p, QStringLiteral("BtnComodin"));
    // The click on BtnComodin must leave a new policy editor open, which is found by its form
    // name.
    auto *politica = static_cast<PoliticasMonedero *>(EditorBase::Ventana(PoliticasMonedero::kForma));
    ASSERT_TRUE(politica);
    activar(politica);
    escribir(hijo<QLineEdit>(politica, QStringLiteral("TxtNombrePolitica")), QStringLiteral("Lealtad"));
    escribir(hijo<QLineEdit>(politica, QStringLiteral("TxtMonederoGral")), QStringLiteral("2"));
    marcar(politica, QStringLiteral("ChkActivaMonedero"));
    auto *tab = hijo<QTabWidget>(politica, QStringLiteral("SSTab1"));

    // The line, chosen in its cell list, and its percentage typed.
    QTest::mouseClick(tab->tabBar(), Qt::LeftButton, {}, tab->tabBar()->tabRect(1).center());
    Grid *lineas = politica->GridLineas();
    // The grid must hold focus because teclear and enter send keys to the focused widget.
    ASSERT_TRUE(ConFoco(lineas));
    // F2 opens the line cell's editor as a combo box. Enter commits Cocina, the typed 5 goes into
    // the percentage cell, and a second Enter commits it, as the two checks after show.
    QTest::keyClick(lineas, Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Cocina")));
    enter(lineas);
    teclear(lineas, QStringLiteral("5"));
    enter(lineas);
    EXPECT_EQ(lineas->CellValue(1, QStringLiteral("LINEA_ARTICULO_ID")).toLongLong(), cocina);
    EXPECT_EQ(lineas->CellText(1, QStringLiteral("PCTJE_MONEDERO")), QStringLiteral("5"));

    // The article, by its key, looked up on Enter, then its percentage.
    QTest::mouseClick(tab->tabBar(), Qt::LeftButton, {}, tab->tabBar()->tabRect(2).center());
    Grid *articulos = politica->GridArticulos();
    ASSERT_TRUE(ConFoco(articulos));
    // Enter looks the key up. An empty message list means it was found and the article id filled
    // in. The percentage cell is then chosen explicitly.
    teclear(articulos, clavePropio);
    enter(articulos);
    ASSERT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    EXPECT_EQ(articulos->CellText(1, QStringLiteral("ARTICULO_ID")), QString::number(conPropio));
    articulos->SetCurCell(1, QStringLiteral("PCTJE_MONEDERO"));
    teclear(articulos, QStringLiteral("10"));
    enter(articulos);
    // F6 saves and closes the editor. The new policy then shows as the last row of the main list.
    QTest::keyClick(politica, Qt::Key_F6);
    ASSERT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    EXPECT_FALSE(EditorBase::Abierto(PoliticasMonedero::kForma));
    EXPECT_EQ(p->GridVista()->CellText(p->GridVista()->RowCount(), QStringLiteral("NOMBRE")),
              QStringLiteral("Lealtad"));

    // ---- a sale at the point of sale ----
    const int cliente = static_cast<int>(
        valor(QStringLiteral("SELECT FIRST 1 C.CLIENTE_ID FROM CLIENTES C JOIN LIBRES_CLIENTES L ON L.CLIENTE_ID = "
                             "C.CLIENTE_ID WHERE C.TIPO_CLIENTE_ID = %1 ORDER BY C.CLIENTE_ID")
                  .arg(mayoreo))
            .aEntero());
    ASSERT_GT(cliente, 0);
    const int efectivo = id(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
    erpsim::Documento venta;
    venta.clienteId = cliente;
    // Each line is article, quantity and price: 2 x 100 = 200, 1 x 250 = 250 and 3 x 50 = 150.
    // Together they make the 600 paid in cash.
    venta.lineas = {{deCocina, 2, 100.00}, {conPropio, 1, 250.00}, {general, 3, 50.00}};
    venta.cobros = {{efectivo, 600.00}};
    const erpsim::Resultado doc = erpsim::CrearDocumento(empresa, venta);
    ASSERT_TRUE(doc.ok) << doc.error.toStdString();
    // The sale is created first and then applied. The wallet rows are read only after it is
    // applied.
    const erpsim::Resultado aplicado = erpsim::Aplicar(empresa, doc.id);
    ASSERT_TRUE(aplicado.ok) << aplicado.error.toStdString();

    // One credit per line: 200 x 5 %, 250 x 10 %, 150 x 2 %.
    erpsim::Consulta libro = erpsim::Consultar(
        empresa, QStringLiteral("SELECT D.ARTICULO_ID, M.PCTJE_MONEDERO, M.ENTRADAS_IMPORTE, M.SALIDAS_IMPORTE FROM "
                                "KVR_MONEDERO_PV M JOIN DOCTOS_PV_DET D ON D.DOCTO_PV_DET_ID = M.DOCTO_PV_DET_ID "
                                "WHERE M.DOCTO_PV_ID = %1 AND M.CLIENTE_ID = %2 ORDER BY M.ENTRADAS_IMPORTE")
                     .arg(doc.id)
                     .arg(cliente));
    ASSERT_TRUE(libro.ok) << libro.error.toStdString();
    QStringList movimientos;
    // Rows are ordered by credit and formatted as "id pct% +in -out". The expected order is 150 x
    // 2 % = 3, then 200 x 5 % = 10, then 250 x 10 % = 25.
    for (libro.rs.moveFirst(); !libro.rs.eof(); libro.rs.moveNext())
        movimientos << QStringLiteral("%1 %2% +%3 -%4")
                           .arg(libro.rs.campo(0).aEntero())
                           .arg(libro.rs.campo(1).aTexto(), libro.rs.campo(2).aTexto(), libro.rs.campo(3).aTexto());
    EXPECT_EQ(movimientos, (QStringList{QStringLiteral("%1 2% +3 -0").arg(general),
                                        QStringLiteral("%1 5% +10 -0").arg(deCocina),
                                        QStringLiteral("%1 10% +25 -0").arg(conPropio)}));
    // Exactly three rows in the whole table, so nothing else credited the wallet.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_PV")).aEntero(), 3);
    // The balance is 3 + 10 + 25 = 38.
    EXPECT_EQ(valor(QStringLiteral("SELECT SALDO_MONEDERO FROM LIBRES_CLIENTES WHERE CLIENTE_ID = %1").arg(cliente))
                  .aTexto(),
              QStringLiteral("38"));

    // ---- paying with the wallet: one cent above the balance is refused ----
    erpsim::Documento segunda;
    segunda.clienteId = cliente;
    segunda.lineas = {{general, 1, 100.00}};
    // 38.01 from the wallet plus 61.99 in cash makes the 100 of the sale. The wallet part is one
    // cent above the balance of 38.
    segunda.cobros = {{vales, 38.01}, {efectivo, 61.99}};
    const erpsim::Resultado rechazada = erpsim::CrearDocumento(empresa, segunda);
    EXPECT_FALSE(rechazada.ok);
    EXPECT_TRUE(rechazada.error.contains(kSaldoInsuficiente)) << rechazada.error.toStdString();
    // The refused sale must leave no payment row with the wallet method.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DOCTOS_PV_COBROS WHERE FORMA_COBRO_ID = %1").arg(vales))
                  .aEntero(),
              0);
    // The whole balance is accepted.
    segunda.cobros = {{vales, 38.00}, {efectivo, 62.00}};
    const erpsim::Resultado aceptada = erpsim::CrearDocumento(empresa, segunda);
    EXPECT_TRUE(aceptada.ok) << aceptada.error.toStdString();
    // No message box appeared anywhere since the connect message was cleared.
    EXPECT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
}

} // namespace
} // namespace sx::test
