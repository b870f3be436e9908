// SPDX-License-Identifier: Apache-2.0
// The login form and the login procedure with the start-up sequence behind it.
#include "EntornoInicio.h"
#include "Foco.h"
#include "ServidorPrueba.h"
#include "TextosSistema.h"

#include "config/Catalogo.h"
#include "config/Conexiones.h"
#include "config/ControlPerfilon.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "startup/Login.h"
#include "startup/SelEmpresa.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace sx::test {
namespace {

// Refusal text for any user other than SYSDBA. Several tests compare it both to the shown message
// and to the stored UltimoError.
const QString kSoloSysdba = QStringLiteral("Sólo se puede accesar usando la clave de SYSDBA.");
// Shown once for each key read while the connection name is empty. The tests below expect it three
// times in a row.
const QString kSinLlave = QStringLiteral("No se ha especificado Llave.");

// Adds helpers on top of EntornoInicio that open the Login form, fill and submit it, script the
// company dialog and check the recorded messages.
class LoginPrueba : public EntornoInicio {
protected:
    // The form deletes itself on close, so tests that check closing hold it in a QPointer. Waiting
    // for the window to become active is needed because the focus and key tests depend on a
    // focused window.
    Login *abrirLogin()
    {
        auto *l = new Login;
        l->setAttribute(Qt::WA_DeleteOnClose);
        l->show();
        l->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(l));
        return l;
    }
    static QLineEdit *txt(Login *l, const char *nombre) { return l->findChild<QLineEdit *>(QLatin1String(nombre)); }
    static QPushButton *boton(QWidget *w, const char *nombre)
    {
        return w->findChild<QPushButton *>(QLatin1String(nombre));
    }
    // Types the credentials and clicks CmdAceptar.
    void entrar(Login *l, const QString &usuario, const QString &clave, const QString &conexion = QString())
    {
        txt(l, "TxtNombreUsuario")->setText(usuario);
        txt(l, "TxtContrasena")->setText(clave);
        // A null conexion leaves the combo as the form set it up. An empty but non-null string
        // clears its edit text, which ConexionVaciaLeeSinLlaveYUsaLaCarpetaAnterior relies on.
        if (!conexion.isNull())
            l->cboConexion()->setEditText(conexion);
        QTest::mouseClick(boton(l, "CmdAceptar"), Qt::LeftButton);
    }
    // The company selection, when it comes, picks the row of `empresa` (or cancels).
    void alElegirEmpresa(const QString &empresa, QString *propuesta = nullptr, std::function<void()> antes = {})
    {
        // Queues a handler that the dialog seam runs in place of the SelEmpresa modal loop. antes
        // runs first, so a test can capture state at the moment the company selection appears.
        dialogos.encolar([empresa, propuesta, antes](QDialog &d) {
            if (antes)
                antes();
            auto *grid = d.findChild<Grid *>(QStringLiteral("GridEmpresas"));
            ASSERT_NE(grid, nullptr);
            if (propuesta)
                *propuesta = grid->CurRow() ? grid->CellText(grid->CurRow(), QStringLiteral("NOMBRE_CORTO")) : QString();
            // An empty empresa means the user cancels the company selection.
            if (empresa.isEmpty()) {
                QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BtnCancelar")), Qt::LeftButton);
                return;
            }
            const int fila = grid->FindRow(QStringLiteral("NOMBRE_CORTO"), empresa);
            ASSERT_GE(fila, 1);
            grid->SetCurCell(fila, QStringLiteral("NOMBRE_CORTO"));
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
        });
    }
    // The ASSERT stops the helper before at(i) could go out of range. The title defaults to the
    // common program title.
    void esperarMensaje(int i, const QString &texto, Icono icono, const QString &titulo = kTituloComunPrueba)
    {
        ASSERT_GT(mensajes.mostrados.size(), i) << "no message " << i;
        const Mensaje &m = mensajes.mostrados.at(i);
        EXPECT_EQ(m.texto, texto);
        EXPECT_EQ(m.icono, icono);
        EXPECT_EQ(m.titulo, titulo);
    }
};

// ---- opening the form ----------------------------------------------------

TEST_F(LoginPrueba, PrimerInicioCreaLocalYOfreceSysdba)
{
    // First start with no catalog. The form writes a single Local entry and proposes SYSDBA as the
    // user without showing any message.
    Login *l = abrirLogin();
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Bienvenido"));
    QComboBox *cbo = l->cboConexion();
    ASSERT_EQ(cbo->count(), 1);
    EXPECT_EQ(cbo->itemText(0), QStringLiteral("Local"));
    EXPECT_EQ(cbo->currentIndex(), 0);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("Local"));
    EXPECT_EQ(txt(l, "TxtNombreUsuario")->text(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(txt(l, "TxtContrasena")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    // The default entry, its keys in their order, the folder with a final separator.
    EXPECT_EQ(leerCatalogo(), QStringLiteral("[Local]\r\nTipo de conexion=Local\r\nNombre=Local\r\nServidor=\r\n"
                                             "Protocolo=TCP/IP\r\nCarpeta de datos=")
                                  + programa + QStringLiteral("/\r\n"));
}

// Maps the saved CONEXION/Default to the combo's selection. The match is case-sensitive. A saved
// name that is missing gives index -1 and empty text, not the first entry.
TEST_F(LoginPrueba, SeleccionSegunLaUltimaConexion)
{
    struct Caso {
        const char *nombre;
        QString ultima;
        int indice;
        QString texto;
    } casos[] = {
        {"ninguna guardada: la primera", QString(), 0, QStringLiteral("Local")},
        {"la guardada", QStringLiteral("Oficina"), 1, QStringLiteral("Oficina")},
        {"la guardada ya no existe: nada", QStringLiteral("Borrada"), -1, QString()},
        {"mayúsculas distintas no cuentan", QStringLiteral("oficina"), -1, QString()},
    };
    // "*Borrada*" is not a section header, so the combo still lists only two entries and the saved
    // name Borrada finds nothing.
    escribirCatalogo({QStringLiteral("[Local]"), QStringLiteral("Tipo de conexion=Local"), QStringLiteral("[Oficina]"),
                      QStringLiteral("Tipo de conexion=Remota"), QStringLiteral("*Borrada*")});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        fijarConfig(QStringLiteral("CONEXION"), QStringLiteral("Default"), c.ultima);
        fijarConfig(QStringLiteral("USUARIO"), QStringLiteral("Default"), QStringLiteral("CAJERO"));
        // Never shown and deleted each pass, so every case reads the configuration afresh in the
        // constructor.
        auto *l = new Login;
        EXPECT_EQ(l->cboConexion()->count(), 2);
        EXPECT_EQ(l->cboConexion()->currentIndex(), c.indice);
        EXPECT_EQ(l->cboConexion()->currentText(), c.texto);
        EXPECT_EQ(txt(l, "TxtNombreUsuario")->text(), QStringLiteral("CAJERO"));
        delete l;
    }
}

// With SALDEXA_HOME on a missing folder, exactly one error appears. The form stays open with an
// empty combo.
TEST_F(LoginPrueba, CarpetaDelProgramaInexistente)
{
    // The program folder itself is gone: the default entry cannot be written.
    qputenv("SALDEXA_HOME", dir.filePath(QStringLiteral("no-existe")).toUtf8());
    Login *l = abrirLogin();
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    esperarMensaje(0, QStringLiteral("La carpeta Conexiones no éxiste en esta ruta. Por favor créela para poder continuar."),
                   Icono::Error);
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->cboConexion()->count(), 0);
}

// ---- keys, focus and closing ----------------------------------------------

TEST_F(LoginPrueba, EnterPasaAlSiguienteYSeleccionaElTexto)
{
    Login *l = abrirLogin();
    QLineEdit *usuario = txt(l, "TxtNombreUsuario");
    QLineEdit *clave = txt(l, "TxtContrasena");
    clave->setText(QStringLiteral("secreto"));
    usuario->setFocus();
    // Enter in the user box moves focus to the password and selects its whole text instead of
    // typing into it.
    QTest::keyClick(usuario, Qt::Key_Return);
    EXPECT_TRUE(ConFoco(clave));
    EXPECT_EQ(clave->selectedText(), QStringLiteral("secreto"));
    EXPECT_EQ(clave->text(), QStringLiteral("secreto")); // the Enter typed nothing
    QTest::keyClick(clave, Qt::Key_Return);
    EXPECT_TRUE(ConFoco(l->cboConexion()));
    // Enter on the combo moves on to CmdAceptar.
    QTest::keyClick(l->cboConexion(), Qt::Key_Return);
    EXPECT_TRUE(ConFoco(boton(l, "CmdAceptar")));
}

// Enter or Tab through the form, each key released where the focus has gone
// (as the window system delivers it): the restored connection stays chosen.
TEST_F(LoginPrueba, LaConexionRestauradaSigueAlPasarConEnterOTab)
{
    escribirCatalogo({QStringLiteral("[Local]"), QStringLiteral("Tipo de conexion=Local"), QStringLiteral("[Oficina]"),
                      QStringLiteral("Tipo de conexion=Remota")});
    fijarConfig(QStringLiteral("CONEXION"), QStringLiteral("Default"), QStringLiteral("Oficina"));
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
        Login *l = abrirLogin();
        ASSERT_EQ(l->cboConexion()->currentText(), QStringLiteral("Oficina"));
        const QString texto = tecla == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r");
        auto pulsar = [&] {
            // Press and release are each sent to whatever widget has focus at that moment. The
            // release therefore lands on the widget the press just moved to, which must not reset
            // the restored selection.
            QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), tecla, texto, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), tecla, texto, Qt::NoModifier);
        };
        txt(l, "TxtNombreUsuario")->setFocus();
        pulsar();
        // Two keys: user box, then password box, then the combo.
        pulsar();
        ASSERT_TRUE(ConFoco(l->cboConexion()));
        EXPECT_EQ(l->cboConexion()->currentText(), QStringLiteral("Oficina"));
        EXPECT_EQ(l->cboConexion()->currentIndex(), 1);
        pulsar();
        EXPECT_TRUE(ConFoco(boton(l, "CmdAceptar")));
        EXPECT_EQ(l->cboConexion()->currentText(), QStringLiteral("Oficina"));
        // Closing deletes the form (WA_DeleteOnClose) before the next key is tried.
        l->close();
    }
}

// Cancel writes the shown connection name (Local) to CONEXION/Default and closes the form. It does
// not terminate the program.
TEST_F(LoginPrueba, CancelarGuardaLaConexionYCierra)
{
    Login *l = abrirLogin();
    QPointer<Login> vivo(l);
    QTest::mouseClick(boton(l, "CmdCancelar"), Qt::LeftButton);
    EXPECT_FALSE(vivo && vivo->isVisible());
    EXPECT_EQ(config(QStringLiteral("CONEXION"), QStringLiteral("Default")), QStringLiteral("Local"));
    EXPECT_EQ(terminaciones, 0);
}

// ---- the login procedure ----------------------------------------------------

TEST_F(LoginPrueba, SysdbaEnMinusculasEntraYElegirEmpresaTerminaElInicio)
{
    // Two companies in the configuration. The lowercase sysdba typed here is stored as SYSDBA both
    // in the configuration and in the session state.
    crearConfiguracion({QStringLiteral("ZETA"), QStringLiteral("ACME")});
    catalogoLocal();
    Login *l = abrirLogin();
    QPointer<Login> vivo(l);
    alElegirEmpresa(QStringLiteral("ZETA"));
    entrar(l, QStringLiteral("sysdba"), QStringLiteral("clave1"));

    EXPECT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    // Only the company selection ran, and ZETA was saved as the default company.
    EXPECT_EQ(dialogos.ejecutados, QStringList{QStringLiteral("SelEmpresa")});
    EXPECT_EQ(config(QStringLiteral("USUARIO"), QStringLiteral("Default")), QStringLiteral("SYSDBA"));
    EXPECT_EQ(config(QStringLiteral("SYSDBA"), QStringLiteral("Pwd")), QStringLiteral("clave1"));
    EXPECT_EQ(config(QStringLiteral("EMPRESA"), QStringLiteral("Default")), QStringLiteral("ZETA"));
    EXPECT_EQ(config(QStringLiteral("CONEXION"), QStringLiteral("Default")), QStringLiteral("Local"));
    // The chosen company is appended to the end of the catalog as a BD line.
    EXPECT_TRUE(leerCatalogo().endsWith(QStringLiteral("\r\nBD=ZETA\r\n"))) << leerCatalogo().toStdString();
    const db::EstadoConexion &e = db::Estado();
    EXPECT_EQ(e.EmpresaActual, QStringLiteral("ZETA"));
    EXPECT_EQ(e.UsuarioSesion, QStringLiteral("SYSDBA"));
    EXPECT_EQ(e.UsuarioBD, QStringLiteral("SYSDBA"));
    EXPECT_EQ(e.CarpetaDatos, datos + u'/');
    EXPECT_EQ(e.RutaConfiguracion, datos + QStringLiteral("/System/Config.fdb"));
    // The main window is open, the login form closed, the program goes on.
    EXPECT_NE(ventana<Principal>(QStringLiteral("Principal")), nullptr);
    EXPECT_FALSE(vivo && vivo->isVisible());
    EXPECT_EQ(terminaciones, 0);

    // The next start proposes the company chosen now.
    db::Estado() = db::EstadoConexion();
    // A second login after resetting the connection state. The dialog is cancelled and propuesta
    // records the preselected row, which must be the company saved by the first login.
    Login *otro = abrirLogin();
    EXPECT_EQ(otro->cboConexion()->currentText(), QStringLiteral("Local"));
    QString propuesta;
    alElegirEmpresa(QString(), &propuesta);
    entrar(otro, QStringLiteral("SYSDBA"), QStringLiteral("clave1"));
    EXPECT_EQ(propuesta, QStringLiteral("ZETA"));
}

TEST_F(LoginPrueba, CancelarLaEmpresaTerminaSinGuardarLaConexion)
{
    crearConfiguracion({QStringLiteral("ACME")});
    catalogoLocal();
    Login *l = abrirLogin();
    alElegirEmpresa(QString());
    entrar(l, QStringLiteral("SYSDBA"), QStringLiteral("clave1"));

    // Cancelling the company selection terminates the program once, with no company set.
    EXPECT_EQ(terminaciones, 1);
    EXPECT_TRUE(ProgramaTerminado());
    EXPECT_TRUE(db::Estado().EmpresaActual.isEmpty());
    // Password and user were saved before the company selection; the connection is not.
    EXPECT_EQ(config(QStringLiteral("SYSDBA"), QStringLiteral("Pwd")), QStringLiteral("clave1"));
    EXPECT_EQ(config(QStringLiteral("USUARIO"), QStringLiteral("Default")), QStringLiteral("SYSDBA"));
    EXPECT_EQ(config(QStringLiteral("CONEXION"), QStringLiteral("Default")), QString());
    EXPECT_EQ(config(QStringLiteral("EMPRESA"), QStringLiteral("Default")), QString());
    EXPECT_FALSE(leerCatalogo().contains(QStringLiteral("BD=")));
    EXPECT_EQ(ventana(QStringLiteral("Principal")), nullptr);
    // Whatever happens to the form on the way out, it saves nothing.
    l->close();
    // Closing the form afterwards still leaves CONEXION/Default empty.
    EXPECT_EQ(config(QStringLiteral("CONEXION"), QStringLiteral("Default")), QString());
    EXPECT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
}

// SYSDBA with an empty password gets an informational message and the form closes. No dialog runs,
// and neither password nor user is saved.
TEST_F(LoginPrueba, SysdbaSinContrasenaAvisaYCierra)
{
    crearConfiguracion({QStringLiteral("ACME")});
    catalogoLocal();
    Login *l = abrirLogin();
    QPointer<Login> vivo(l);
    entrar(l, QStringLiteral("SYSDBA"), QString());

    ASSERT_EQ(mensajes.mostrados.size(), 1);
    esperarMensaje(0, QStringLiteral("Para iniciar la aplicación, primero es necesiario entrar como SYSDBA."),
                   Icono::Informacion);
    EXPECT_TRUE(dialogos.ejecutados.isEmpty());
    EXPECT_FALSE(vivo && vivo->isVisible());
    EXPECT_EQ(config(QStringLiteral("SYSDBA"), QStringLiteral("Pwd")), QString());
    EXPECT_EQ(config(QStringLiteral("USUARIO"), QStringLiteral("Default")), QString());
    // The form closed the ordinary way, so it saved its connection.
    EXPECT_EQ(config(QStringLiteral("CONEXION"), QStringLiteral("Default")), QStringLiteral("Local"));
}

// Another user with a saved SYSDBA password: the typed password is ignored and the saved one goes
// into ClaveBD. The user is upper-cased to CAJERO, then refused with kSoloSysdba. The form stays
// open with focus on the password.
TEST_F(LoginPrueba, OtroUsuarioUsaLaClaveGuardadaYEsRechazado)
{
    crearConfiguracion({QStringLiteral("ACME")});
    catalogoLocal();
    fijarConfig(QStringLiteral("SYSDBA"), QStringLiteral("Pwd"), QStringLiteral("guardada"));
    Login *l = abrirLogin();
    QLineEdit *clave = txt(l, "TxtContrasena");
    entrar(l, QStringLiteral("cajero"), QStringLiteral("lo-que-sea"));

    ASSERT_EQ(mensajes.mostrados.size(), 1);
    esperarMensaje(0, kSoloSysdba, Icono::Error);
    EXPECT_EQ(db::Estado().UltimoError, kSoloSysdba);
    EXPECT_EQ(db::Estado().ClaveBD, QStringLiteral("guardada"));
    EXPECT_EQ(db::Estado().UsuarioSesion, QStringLiteral("CAJERO"));
    EXPECT_TRUE(dialogos.ejecutados.isEmpty());
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(ConFoco(clave));
    // The test connection worked, so its password was saved again; the user was not.
    EXPECT_EQ(config(QStringLiteral("SYSDBA"), QStringLiteral("Pwd")), QStringLiteral("guardada"));
    EXPECT_EQ(config(QStringLiteral("USUARIO"), QStringLiteral("Default")), QString());
}

// Calls F_IniciarSesion directly, which returns the error text. With no saved password for another
// user, a fixed default password is used and written to SYSDBA/Pwd.
TEST_F(LoginPrueba, OtroUsuarioSinClaveGuardadaUsaLaPredeterminada)
{
    crearConfiguracion({QStringLiteral("ACME")});
    catalogoLocal();
    ControlPerfilon perfil;
    EXPECT_EQ(F_IniciarSesion(perfil, QStringLiteral("Local"), QStringLiteral("Cajero"), QString()), kSoloSysdba);
    EXPECT_EQ(db::Estado().ClaveBD, QStringLiteral("quorvidal"));
    EXPECT_EQ(config(QStringLiteral("SYSDBA"), QStringLiteral("Pwd")), QStringLiteral("quorvidal"));
}

// The catalog vanishes after the form opened. Login shows one error, sets no session user and
// returns focus to the password.
TEST_F(LoginPrueba, CatalogoPerdidoDetieneElInicio)
{
    catalogoLocal();
    Login *l = abrirLogin();
    ASSERT_TRUE(QFile::remove(catalogo()));
    entrar(l, QStringLiteral("SYSDBA"), QStringLiteral("x"));
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    esperarMensaje(0, QStringLiteral("El archivo Conexiones.txt se ha perdido. Por favor reincie la aplicación."),
                   Icono::Error);
    EXPECT_TRUE(db::Estado().UsuarioSesion.isEmpty());
    EXPECT_TRUE(ConFoco(txt(l, "TxtContrasena")));
}

// With an empty connection name, each of the three key reads complains with an empty title. The
// folder already in the state is reused, and login still reaches ACME.
TEST_F(LoginPrueba, ConexionVaciaLeeSinLlaveYUsaLaCarpetaAnterior)
{
    crearConfiguracion({QStringLiteral("ACME")});
    catalogoLocal();
    // A data folder left by an earlier attempt of this run.
    db::Estado().CarpetaDatos = datos + u'/';
    Login *l = abrirLogin();
    QStringList antesDeLaPrueba;
    // antes captures the messages as SelEmpresa appears, proving all three complaints came before
    // the company choice.
    alElegirEmpresa(QStringLiteral("ACME"), nullptr, [&] { antesDeLaPrueba = mensajes.textos(); });
    l->cboConexion()->setCurrentIndex(-1);
    entrar(l, QStringLiteral("SYSDBA"), QStringLiteral("x"), QString());

    // Each of the three reads complains, with no title of its own.
    ASSERT_EQ(antesDeLaPrueba, (QStringList{kSinLlave, kSinLlave, kSinLlave}));
    for (int i = 0; i < 3; ++i)
        esperarMensaje(i, kSinLlave, Icono::Error, QString());
    EXPECT_EQ(db::Estado().RutaConfiguracion, datos + QStringLiteral("/System/Config.fdb"));
    EXPECT_EQ(db::Estado().EmpresaActual, QStringLiteral("ACME"));
}

// Same empty name on a first attempt with no earlier folder. The configuration path becomes the
// bare relative "System\\Config.fdb" and the result is kRutaNoValida.
TEST_F(LoginPrueba, ConexionVaciaEnElPrimerIntentoNoEncuentraLaBase)
{
    catalogoLocal();
    ControlPerfilon perfil;
    const QString r = F_IniciarSesion(perfil, QString(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    EXPECT_EQ(mensajes.textos(), (QStringList{kSinLlave, kSinLlave, kSinLlave}));
    EXPECT_EQ(db::Estado().RutaConfiguracion, QStringLiteral("System\\Config.fdb"));
    EXPECT_EQ(r, test::kRutaNoValida);
}

// An unknown connection type ignores the catalog's server and folder. It keeps the earlier folder
// and builds the path from it: "/antes/" plus "System/Config.fdb".
TEST_F(LoginPrueba, TipoDesconocidoConservaLaCarpetaAnterior)
{
    escribirCatalogo({QStringLiteral("[Rara]"), QStringLiteral("Tipo de conexion=Otra"),
                      QStringLiteral("Servidor=srv1"), QStringLiteral("Carpeta de datos=D:\\Datos\\")});
    ControlPerfilon perfil;
    db::Estado().CarpetaDatos = QStringLiteral("/antes/");
    F_IniciarSesion(perfil, QStringLiteral("Rara"), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    EXPECT_EQ(db::Estado().CarpetaDatos, QStringLiteral("/antes/"));
    EXPECT_EQ(db::Estado().RutaConfiguracion, QStringLiteral("/antes/System/Config.fdb"));
}

TEST_F(LoginPrueba, CarpetaDeDatosSegunElTipo)
{
    escribirCatalogo({QStringLiteral("[Win]"), QStringLiteral("Tipo de conexion=Remota"),
                      QStringLiteral("Servidor=srv1"), QStringLiteral("Carpeta de datos=D:\\Datos\\"),
                      QStringLiteral("[SinServidor]"), QStringLiteral("Tipo de conexion=Remota"),
                      QStringLiteral("Carpeta de datos=/srv/datos/")});
    ControlPerfilon perfil;
    // Nothing answers at these paths; only the state filled before the test matters here.
    F_IniciarSesion(perfil, QStringLiteral("Win"), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    EXPECT_EQ(db::Estado().CarpetaDatos, QStringLiteral("srv1:D:\\Datos\\"));
    EXPECT_EQ(db::Estado().RutaConfiguracion, QStringLiteral("srv1:D:\\Datos\\System\\Config.fdb"));
    F_IniciarSesion(perfil, QStringLiteral("SinServidor"), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    EXPECT_EQ(db::Estado().CarpetaDatos, QStringLiteral(":/srv/datos/"));
}

// A local data folder with no Config.fdb gives kRutaNoValida. The form stays open with focus on
// the password, and the password is not saved.
TEST_F(LoginPrueba, BaseInexistenteEnLocal)
{
    catalogoLocal(); // no Config.fdb in the data folder
    Login *l = abrirLogin();
    entrar(l, QStringLiteral("SYSDBA"), QStringLiteral("x"));
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    esperarMensaje(0, test::kRutaNoValida, Icono::Error);
    EXPECT_TRUE(ConFoco(txt(l, "TxtContrasena")));
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(config(QStringLiteral("SYSDBA"), QStringLiteral("Pwd")), QString());
}

// ---- through the private server: passwords are checked --------------------

class LoginServidor : public LoginPrueba {
protected:
    // The server details come from leido after SX_EXIGIR_SERVIDOR. "Servidor" points at the data
    // folder holding ACME, and "Perdida" at an empty folder where no database exists.
    void SetUp() override
    {
        LoginPrueba::SetUp();
        SX_EXIGIR_SERVIDOR(leido);
        srv = leido;
        crearConfiguracion({QStringLiteral("ACME")});
        escribirCatalogo({QStringLiteral("[Servidor]"), QStringLiteral("Tipo de conexion=Remota"),
                          QStringLiteral("Nombre=Servidor"), QStringLiteral("Servidor=") + srv.servidor,
                          QStringLiteral("Protocolo=TCP/IP"), QStringLiteral("Carpeta de datos=") + datos + u'/',
                          QStringLiteral("[Perdida]"), QStringLiteral("Tipo de conexion=Remota"),
                          QStringLiteral("Servidor=") + srv.servidor,
                          QStringLiteral("Carpeta de datos=") + dir.filePath(QStringLiteral("vacia")) + u'/'});
    }
    // Server address and SYSDBA password used by the tests of this fixture.
    test::ServidorPrueba srv;
};

// Real server refusals. Each shows one translated error, stores it as UltimoError, keeps focus on
// the password and runs no dialog. The saved password and user stay as before.
TEST_F(LoginServidor, FallasTraducidasDejanElFocoEnLaContrasena)
{
    struct Caso {
        const char *nombre;
        QString conexion, usuario, clave, claveGuardada, mensaje;
    } casos[] = {
        {"contraseña rechazada", QStringLiteral("Servidor"), QStringLiteral("SYSDBA"), QStringLiteral("mala"), QString(),
         test::kUsuarioNoValido},
        {"otro usuario con una clave guardada equivocada", QStringLiteral("Servidor"), QStringLiteral("cajero"),
         QStringLiteral("no-cuenta"), QStringLiteral("vieja"), test::kUsuarioNoValido},
        {"base inexistente", QStringLiteral("Perdida"), QStringLiteral("SYSDBA"), srv.clave, QString(), test::kRutaNoValida},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Messages are cleared per case so index 0 is this case's message. The form is deleted
        // because it never closes on failure.
        mensajes.mostrados.clear();
        fijarConfig(QStringLiteral("SYSDBA"), QStringLiteral("Pwd"), c.claveGuardada);
        Login *l = abrirLogin();
        entrar(l, c.usuario, c.clave, c.conexion);
        ASSERT_EQ(mensajes.mostrados.size(), 1);
        esperarMensaje(0, c.mensaje, Icono::Error);
        EXPECT_EQ(db::Estado().UltimoError, c.mensaje);
        EXPECT_TRUE(ConFoco(txt(l, "TxtContrasena")));
        EXPECT_TRUE(l->isVisible());
        EXPECT_TRUE(dialogos.ejecutados.isEmpty());
        // Nothing that failed is remembered.
        EXPECT_EQ(config(QStringLiteral("SYSDBA"), QStringLiteral("Pwd")), c.claveGuardada);
        EXPECT_EQ(config(QStringLiteral("USUARIO"), QStringLiteral("Default")), QString());
        delete l;
    }
}

// Even with the correct saved SYSDBA password, a non-SYSDBA user is refused with kSoloSysdba.
TEST_F(LoginServidor, OtroUsuarioConLaClaveGuardadaCorrecta)
{
    fijarConfig(QStringLiteral("SYSDBA"), QStringLiteral("Pwd"), srv.clave);
    Login *l = abrirLogin();
    entrar(l, QStringLiteral("cajero"), QString(), QStringLiteral("Servidor"));
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    esperarMensaje(0, kSoloSysdba, Icono::Error);
    EXPECT_TRUE(ConFoco(txt(l, "TxtContrasena")));
}

// A successful remote login prefixes the folder with the server name and saves the password that
// worked.
TEST_F(LoginServidor, SysdbaConLaClaveCorrectaLlegaALaEmpresa)
{
    Login *l = abrirLogin();
    alElegirEmpresa(QStringLiteral("ACME"));
    entrar(l, QStringLiteral("SYSDBA"), srv.clave, QStringLiteral("Servidor"));
    EXPECT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    EXPECT_EQ(db::Estado().EmpresaActual, QStringLiteral("ACME"));
    EXPECT_EQ(db::Estado().CarpetaDatos, srv.servidor + u':' + datos + u'/');
    EXPECT_EQ(config(QStringLiteral("SYSDBA"), QStringLiteral("Pwd")), srv.clave);
    EXPECT_NE(ventana<Principal>(QStringLiteral("Principal")), nullptr);
}

// ---- the connection menu ----------------------------------------------------

TEST_F(LoginPrueba, MenuDeConexion)
{
    // The connection button's menu. Abrir is enabled only when the combo shows a connection. It
    // opens a modal editor through the dialog seam; Nueva opens a modeless one owned by the form.
    Login *l = abrirLogin();
    auto *menu = l->findChild<QMenu *>(QStringLiteral("MnuConexion"));
    ASSERT_NE(menu, nullptr);
    QAction *nueva = menu->findChild<QAction *>(QStringLiteral("OpNuevaConexion"));
    QAction *abrir = menu->findChild<QAction *>(QStringLiteral("OpAbrirConexion"));
    ASSERT_NE(nueva, nullptr);
    ASSERT_NE(abrir, nullptr);
    EXPECT_EQ(nueva->text(), QStringLiteral("&Nueva"));
    EXPECT_EQ(abrir->text(), QStringLiteral("&Abrir"));
    QPushButton *btn = boton(l, "BtnConexion");

    // An empty connection box: only "&Nueva".
    l->cboConexion()->setEditText(QString());
    QTest::mouseClick(btn, Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    // The menu opens just below the button, at its bottom-left corner in global coordinates.
    EXPECT_EQ(menu->pos(), btn->mapToGlobal(QPoint(0, btn->height())));
    EXPECT_TRUE(nueva->isEnabled());
    EXPECT_FALSE(abrir->isEnabled());
    menu->hide();

    // Choosing the first entry enables "&Abrir".
    l->cboConexion()->setCurrentIndex(0);
    QTest::mouseClick(btn, Qt::LeftButton);
    EXPECT_TRUE(abrir->isEnabled());
    menu->hide();

    // "&Abrir": modal, through the dialog seam, on the connection of the box.
    QString nombre, modo;
    // The handler checks the editor's parent and prefilled name, reads its mode, then rejects it
    // so nothing is saved.
    dialogos.encolar([&](QDialog &d) {
        auto &c = static_cast<Conexiones &>(d);
        nombre = c.nombreApertura();
        modo = c.modo();
        EXPECT_EQ(d.parent(), l);
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("TxtNombre"))->text(), QStringLiteral("Local"));
        d.reject();
    });
    abrir->trigger();
    EXPECT_EQ(dialogos.ejecutados, QStringList{QStringLiteral("Conexiones")});
    EXPECT_EQ(nombre, QStringLiteral("Local"));
    EXPECT_EQ(modo, QStringLiteral("ABRIR"));

    // "&Nueva": not modal, owned by the login form, which stays usable.
    nueva->trigger();
    // "&Nueva" does not go through the seam, so the count of run dialogs stays 1.
    EXPECT_EQ(dialogos.ejecutados.size(), 1);
    auto *editor = l->findChild<Conexiones *>(QStringLiteral("Conexiones"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isModal());
    EXPECT_EQ(editor->modo(), QStringLiteral("NUEVO"));
    EXPECT_TRUE(editor->nombreApertura().isEmpty());
    // Saving there lists the new connection in the login form at once.
    editor->findChild<QLineEdit *>(QStringLiteral("TxtNombre"))->setText(QStringLiteral("Sucursal"));
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("CmdAceptar")), Qt::LeftButton);
    // Accepting the new editor adds Sucursal to the combo at once, after Local.
    EXPECT_EQ(l->cboConexion()->count(), 2);
    EXPECT_EQ(l->cboConexion()->itemText(1), QStringLiteral("Sucursal"));
}

} // namespace
} // namespace sx::test
