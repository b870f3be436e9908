// SPDX-License-Identifier: Apache-2.0
// "Ajustar saldo...": the dialog and the administrator's password driven by
// keys through the dialog seam, over the embedded engine; what the ledger,
// the running balance, the statement, the balances list and the home view
// show afterwards. The password check on a real server is at the end.
#include "PruebaMovimientos.h"

#include "ServidorPrueba.h"

#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "main/AjusteSaldo.h"
#include "main/EstadoCuenta.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "monedero/Ajustes.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace sx;
using sx::test::Columna;
using sx::test::EjecutorGuion;
using sx::test::PruebaMovimientos;

namespace {

const QString kClaveBuena = QStringLiteral("masterkey"); // the fixture's login password

template <class T>
T *Hijo(QWidget *w, const char *nombre)
{
    T *h = w->findChild<T *>(QLatin1String(nombre));
    EXPECT_NE(h, nullptr) << nombre;
    return h;
}

// Types a text into w one key at a time (Latin-1 letters have their own keys).
void Teclear(QWidget *w, const QString &texto)
{
    for (QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// What the user types in the adjustment dialog, then Enter.
struct Tecleo {
    QString importe;
    bool cargo;
    QString motivo;
};

// Fills the adjustment dialog by keys and accepts it with Enter.
std::function<void(QDialog &)> LlenarAjuste(const Tecleo &t)
{
    return [t](QDialog &d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("DlgAjusteSaldo"));
        auto *importe = Hijo<QLineEdit>(&d, "TxtImporte");
        auto *motivo = Hijo<QLineEdit>(&d, "TxtMotivo");
        auto *opcion = Hijo<QRadioButton>(&d, t.cargo ? "OptCargo" : "OptAbono");
        if (!importe || !motivo || !opcion)
            return d.reject();
        importe->setFocus();
        importe->selectAll();
        Teclear(importe, t.importe);
        opcion->setFocus();
        QTest::keyClick(opcion, Qt::Key_Space);
        EXPECT_TRUE(opcion->isChecked());
        motivo->setFocus();
        motivo->selectAll();
        Teclear(motivo, t.motivo);
        QTest::keyClick(motivo, Qt::Key_Return);
    };
}

// Types the password and accepts with Enter.
std::function<void(QDialog &)> TeclearClave(const QString &clave)
{
    return [clave](QDialog &d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("DlgClaveAdministrador"));
        auto *txt = Hijo<QLineEdit>(&d, "TxtClave");
        if (!txt)
            return d.reject();
        EXPECT_EQ(txt->echoMode(), QLineEdit::Password);
        txt->setFocus();
        Teclear(txt, clave);
        QTest::keyClick(txt, Qt::Key_Return);
    };
}

// Escape on whatever dialog is asking.
void Escape(QDialog &d)
{
    QWidget *foco = d.focusWidget() ? d.focusWidget() : &d;
    QTest::keyClick(foco, Qt::Key_Escape);
}

class Ajustes : public sx::test::ConPrincipal<PruebaMovimientos> {
protected:
    qint64 renglonesLibro() { return entero(QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_PV")); }
    qint64 ajustes() { return entero(QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_AJUSTES")); }
    QString mensajeSaldexa()
    {
        return fila(
            QStringLiteral("SELECT TRIM(RDB$MESSAGE) FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'EX_SALDEXA'"));
    }
    VentanaEstadoCuenta *abrirEstado()
    {
        VentanaEstadoCuenta *e = AbrirEstadoCuenta(cliente, ventana.get());
        test::EsperarLecturas();
        EXPECT_EQ(e->GridMovimientos()->RowCount(), 5);
        return e;
    }
    // Clicks "Ajustar saldo..." in the statement window.
    void ajustarDesdeEstado(VentanaEstadoCuenta *e)
    {
        auto *boton = Hijo<QPushButton>(e, "CmdAjustarSaldo");
        ASSERT_NE(boton, nullptr);
        EXPECT_EQ(boton->text(), QStringLiteral("&Ajustar saldo..."));
        QTest::mouseClick(boton, Qt::LeftButton);
        test::EsperarLecturas();
    }
    // Nothing written: the ledger, the adjustments and the balance as the fixture made them.
    void nadaEscrito(qint64 libroAntes)
    {
        EXPECT_EQ(renglonesLibro(), libroAntes);
        EXPECT_EQ(ajustes(), 0);
        EXPECT_EQ(saldoMotor(), 620);
        EXPECT_EQ(sumaLibro(), 620);
    }
};

// ---- Good credits and debits --------------------------------------------------

struct CasoBueno {
    const char *nombre;
    Tecleo tecleo;
    qint64 centavos;                   // signed, as recorded
    const char *abono, *cargo, *saldo; // the statement's new row
};

void PrintTo(const CasoBueno &c, std::ostream *os) { *os << c.nombre; }

class AjusteBueno : public Ajustes, public ::testing::WithParamInterface<CasoBueno> {};

TEST_P(AjusteBueno, DesdeElEstadoDeCuentaMueveLibroSaldoYLoQueSeMuestra)
{
    const CasoBueno &c = GetParam();
    VentanaEstadoCuenta *e = abrirEstado();
    const qint64 libroAntes = renglonesLibro();
    EjecutorGuion dialogos;
    dialogos.encolar(LlenarAjuste(c.tecleo));
    dialogos.encolar(TeclearClave(kClaveBuena));
    ajustarDesdeEstado(e);

    EXPECT_EQ(dialogos.ejecutados,
              (QStringList{QStringLiteral("DlgAjusteSaldo"), QStringLiteral("DlgClaveAdministrador")}));
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    // One ledger row of kind 'A' for the amount, the running balance moved by it.
    EXPECT_EQ(renglonesLibro(), libroAntes + 1);
    EXPECT_EQ(fila(QStringLiteral("SELECT CLIENTE_ID, CAST((ENTRADAS_IMPORTE - SALIDAS_IMPORTE) * 100 AS BIGINT) "
                                  "FROM KVR_MONEDERO_PV WHERE AJUSTE_ID IS NOT NULL")),
              QStringLiteral("%1|%2").arg(cliente).arg(c.centavos));
    EXPECT_EQ(fila(QStringLiteral("SELECT CLIENTE_ID, CAST(IMPORTE * 100 AS BIGINT), MOTIVO, TRIM(USUARIO), ORIGEN "
                                  "FROM KVR_MONEDERO_AJUSTES")),
              QStringLiteral("%1|%2|%3|SYSDBA|saldexa").arg(cliente).arg(c.centavos).arg(c.tecleo.motivo));
    EXPECT_EQ(saldoMotor(), 620 + c.centavos);
    EXPECT_EQ(sumaLibro(), 620 + c.centavos);

    // The statement read again: the adjustment last, with its reason and user.
    Grid *movs = e->GridMovimientos();
    ASSERT_EQ(movs->RowCount(), 6);
    EXPECT_EQ(movs->CellText(6, QStringLiteral("TIPO")), QStringLiteral("ajuste"));
    EXPECT_EQ(movs->CellText(6, QStringLiteral("ARTICULO")), c.tecleo.motivo + QStringLiteral(" (SYSDBA)"));
    EXPECT_EQ(movs->CellText(6, QStringLiteral("ABONO")), QString::fromUtf8(c.abono));
    EXPECT_EQ(movs->CellText(6, QStringLiteral("CARGO")), QString::fromUtf8(c.cargo));
    EXPECT_EQ(movs->CellText(6, QStringLiteral("SALDO")), QString::fromUtf8(c.saldo));
    EXPECT_EQ(Hijo<QLabel>(e, "LblSaldoActual")->text(), QStringLiteral("Saldo actual: ") + QString::fromUtf8(c.saldo));
    // The home view's figures follow.
    EXPECT_EQ(Hijo<QLabel>(ventana.get(), "LblTotalSaldos")->text(), QString::fromUtf8(c.saldo));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AjusteBueno,
    ::testing::Values(
        CasoBueno{"Abono",
                  {"12.50", false, "Bonificación por la queja de «Pepe» 'ayer'"},
                  1250,
                  "$12.50",
                  "$0.00",
                  "$18.70"},
        // The whole balance taken out: a debit equal to it is allowed.
        CasoBueno{"CargoDeTodoElSaldo", {"6.2", true, "Devolución mal capturada"}, -620, "$0.00", "$6.20", "$0.00"}),
    [](const ::testing::TestParamInfo<CasoBueno> &i) { return std::string(i.param.nombre); });

// ---- Nothing written ---------------------------------------------------------

struct CasoSinEscribir {
    const char *nombre;
    // The scripted answers, in the order the dialogs come.
    std::vector<std::function<void(QDialog &)>> acciones;
    QStringList dialogos; // the dialogs that ran
    bool rechazoSaldexa;  // the message is EX_SALDEXA's
    const char *mensaje;  // else this message ("" none)
};

void PrintTo(const CasoSinEscribir &c, std::ostream *os) { *os << c.nombre; }

class AjusteSinEscribir : public Ajustes, public ::testing::WithParamInterface<CasoSinEscribir> {};

TEST_P(AjusteSinEscribir, NoEscribeNadaYLoDice)
{
    const CasoSinEscribir &c = GetParam();
    VentanaEstadoCuenta *e = abrirEstado();
    const qint64 libroAntes = renglonesLibro();
    EjecutorGuion dialogos;
    for (const auto &a : c.acciones)
        dialogos.encolar(a);
    ajustarDesdeEstado(e);

    EXPECT_EQ(dialogos.ejecutados, c.dialogos);
    EXPECT_TRUE(dialogos.acciones.isEmpty());
    nadaEscrito(libroAntes);
    EXPECT_EQ(e->GridMovimientos()->RowCount(), 5);
    const QString esperado =
        c.rechazoSaldexa ? QStringLiteral("No se hizo el ajuste: ") + mensajeSaldexa() : QString::fromUtf8(c.mensaje);
    if (esperado.isEmpty())
        EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    else
        esperarMensaje(esperado, Icono::Advertencia);
}

const QString kDlg = QStringLiteral("DlgAjusteSaldo");
const QString kClave = QStringLiteral("DlgClaveAdministrador");

INSTANTIATE_TEST_SUITE_P(
    Casos, AjusteSinEscribir,
    ::testing::Values(
        CasoSinEscribir{"ClaveEquivocada",
                        {LlenarAjuste({"5", false, "Cortesía"}), TeclearClave(QStringLiteral("masterkeY"))},
                        {kDlg, kClave},
                        false,
                        "La contraseña del administrador no es correcta. No se hizo el ajuste."},
        CasoSinEscribir{"ClaveVacia",
                        {LlenarAjuste({"5", false, "Cortesía"}), TeclearClave(QString())},
                        {kDlg, kClave},
                        false,
                        "La contraseña del administrador no es correcta. No se hizo el ajuste."},
        // One cent more than the balance: the engine refuses it with its own words.
        CasoSinEscribir{"CargoMayorQueElSaldo",
                        {LlenarAjuste({"6.21", true, "Corrección"}), TeclearClave(kClaveBuena)},
                        {kDlg, kClave},
                        true,
                        ""},
        CasoSinEscribir{"CancelarElAjuste", {Escape}, {kDlg}, false, ""},
        CasoSinEscribir{"CancelarLaClave", {LlenarAjuste({"5", false, "Cortesía"}), Escape}, {kDlg, kClave}, false, ""},
        // A bad amount is said and the dialog comes back; cancelling it then writes nothing.
        CasoSinEscribir{"ImporteConComaYLuegoCancelar",
                        {LlenarAjuste({"1,5", false, "Cortesía"}), Escape},
                        {kDlg, kDlg},
                        false,
                        "El importe «1,5» no es válido: escriba sólo dígitos, con punto y hasta dos decimales (por "
                        "ejemplo 150.50 o -20)."},
        CasoSinEscribir{"ImporteConSigno",
                        {LlenarAjuste({"-5", true, "Cortesía"}), Escape},
                        {kDlg, kDlg},
                        false,
                        "Escriba el importe sin signo y elija si es abono o cargo."},
        CasoSinEscribir{"ImporteCero",
                        {LlenarAjuste({"0.00", false, "Cortesía"}), Escape},
                        {kDlg, kDlg},
                        false,
                        "El importe no puede ser cero."},
        CasoSinEscribir{"MotivoEnBlanco",
                        {LlenarAjuste({"5", false, "   "}), Escape},
                        {kDlg, kDlg},
                        false,
                        "Escriba el motivo del ajuste."}),
    [](const ::testing::TestParamInfo<CasoSinEscribir> &i) { return std::string(i.param.nombre); });

// A bad amount, then the same dialog corrected: written once, with the corrected values.
TEST_F(Ajustes, UnImporteMaloSeCorrigeEnElMismoDialogo)
{
    VentanaEstadoCuenta *e = abrirEstado();
    EjecutorGuion dialogos;
    dialogos.encolar(LlenarAjuste({"abc", false, "Saldo del programa anterior"}));
    dialogos.encolar([](QDialog &d) {
        // What was typed is still there; only the amount is typed again.
        EXPECT_EQ(Hijo<QLineEdit>(&d, "TxtMotivo")->text(), QStringLiteral("Saldo del programa anterior"));
        auto *importe = Hijo<QLineEdit>(&d, "TxtImporte");
        importe->setFocus();
        importe->selectAll();
        Teclear(importe, QStringLiteral("100"));
        QTest::keyClick(importe, Qt::Key_Return);
    });
    dialogos.encolar(TeclearClave(kClaveBuena));
    ajustarDesdeEstado(e);
    EXPECT_EQ(dialogos.ejecutados, (QStringList{kDlg, kDlg, kClave}));
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    EXPECT_EQ(ajustes(), 1);
    EXPECT_EQ(saldoMotor(), 10620);
    EXPECT_EQ(e->GridMovimientos()->CellText(6, QStringLiteral("SALDO")), QStringLiteral("$106.20"));
}

// From the balances list: Ctrl+J on the customer's row; the row, the total in
// the status bar and an open statement of that customer follow.
TEST_F(Ajustes, DesdeLaListaDeSaldosConCtrlJRefrescaFilaTotalYEstado)
{
    auto *boton = Hijo<QToolButton>(ventana.get(), "OpSaldosClientes");
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
    test::EsperarLecturas();
    VentanaEstadoCuenta *e = abrirEstado();
    // The statement took the focus when it showed; the list takes it back.
    ventana->activateWindow();
    QApplication::setActiveWindow(ventana.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    int f = grid->FindRow(QStringLiteral("CLIENTE_ID"), QString::number(cliente));
    ASSERT_GT(f, 0);
    grid->setFocus();
    grid->SetCurCell(f, QStringLiteral("SALDO"));
    EXPECT_EQ(grid->CellText(f, QStringLiteral("SALDO")), QStringLiteral("$6.20"));

    EjecutorGuion dialogos;
    dialogos.encolar([this](QDialog &d) {
        EXPECT_EQ(Hijo<QLabel>(&d, "LblCliente")->text(), QStringLiteral("Cliente: ") + test::kNombreCliente);
        LlenarAjuste({"3.80", false, "Saldo inicial"})(d);
    });
    dialogos.encolar(TeclearClave(kClaveBuena));
    QTest::keyClick(grid, Qt::Key_J, Qt::ControlModifier);
    test::EsperarLecturas();

    EXPECT_EQ(dialogos.ejecutados, (QStringList{kDlg, kClave}));
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(saldoMotor(), 1000);
    f = grid->FindRow(QStringLiteral("CLIENTE_ID"), QString::number(cliente));
    ASSERT_GT(f, 0);
    EXPECT_EQ(grid->CellText(f, QStringLiteral("SALDO")), QStringLiteral("$10.00"));
    EXPECT_EQ(grid->CellText(f, QStringLiteral("FECHA_ULT_MOVTO")), hoy.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(grid->CurRow(), f);
    EXPECT_EQ(Hijo<QLabel>(ventana.get(), "Panel2")->text(), QStringLiteral("Total de saldos: $10.00"));
    EXPECT_EQ(e->GridMovimientos()->RowCount(), 6);
    EXPECT_EQ(Hijo<QLabel>(e, "LblSaldoActual")->text(), QStringLiteral("Saldo actual: $10.00"));
    EXPECT_EQ(Hijo<QLabel>(ventana.get(), "LblTotalSaldos")->text(), QStringLiteral("$10.00"));
}

// ---- The password on a real server --------------------------------------------

TEST(ClaveAdministrador, CarpetaDeServidorOLocal)
{
    EXPECT_FALSE(EsCarpetaServidor(QStringLiteral("C:\\Datos\\")));
    EXPECT_FALSE(EsCarpetaServidor(QStringLiteral("/srv/datos/")));
    EXPECT_FALSE(EsCarpetaServidor(QString()));
    EXPECT_TRUE(EsCarpetaServidor(QStringLiteral("srv1:D:\\Datos\\")));
    EXPECT_TRUE(EsCarpetaServidor(QStringLiteral("127.0.0.1/3050:/srv/datos/")));
}

// On a server the typed password is what the server accepts, whatever the
// session holds; on the embedded engine it must be the session's own.
TEST(ClaveAdministrador, ElServidorLaCompruebaYElMotorLocalLaComparaConLaDelInicio)
{
    SX_EXIGIR_SERVIDOR(srv);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_THROW(
        db::CrearBaseDatos(srv.ruta(dir.filePath(QStringLiteral("ACME.FDB"))), QStringLiteral("SYSDBA"), srv.clave));
    db::EstadoConexion &e = db::Estado();
    const db::EstadoConexion antes = e;
    e.CarpetaDatos = srv.servidor + QLatin1Char(':') + dir.path() + QLatin1Char('/');
    e.EmpresaActual = QStringLiteral("ACME");
    e.ClaveBD = srv.clave + QStringLiteral("x"); // not what decides on a server
    EXPECT_TRUE(ClaveAdministradorValida(srv.clave));
    EXPECT_FALSE(ClaveAdministradorValida(srv.clave + QStringLiteral("x")));
    EXPECT_FALSE(ClaveAdministradorValida(QString()));

    // The same file through the embedded engine: any password would attach, the session's one decides.
    e.CarpetaDatos = dir.path() + QLatin1Char('/');
    e.ClaveBD = QStringLiteral("laDelInicio");
    EXPECT_TRUE(ClaveAdministradorValida(QStringLiteral("laDelInicio")));
    EXPECT_FALSE(ClaveAdministradorValida(srv.clave));
    e = antes;
}

} // namespace
