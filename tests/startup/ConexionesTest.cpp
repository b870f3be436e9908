// SPDX-License-Identifier: Apache-2.0
// The connection editor: both modes, the type choice, accept, delete, cancel,
// and the login form's list following at once.
#include "EntornoInicio.h"
#include "Foco.h"

#include "config/Catalogo.h"
#include "config/Conexiones.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace sx::test {
namespace {

// Fixture over EntornoInicio, whose programa, catalogo(), leerCatalogo(), escribirCatalogo() and
// mensajes the tests use. It adds a combo box standing in for the login form's list, which each
// editor is built with and updates.
class ConexionesPrueba : public EntornoInicio {
protected:
    void SetUp() override
    {
        EntornoInicio::SetUp();
        lista = new QComboBox; // stands in for the login form's connection box
        lista->setEditable(true);
        lista->setObjectName(QStringLiteral("ListaLogin"));
    }
    Conexiones *abrir(const QString &nombre, const QString &modo)
    {
        // Builds the editor with the list, initializes it with a connection name and a mode
        // ("NUEVO" or "ABRIR" here), and shows it without blocking. The test can then drive its
        // widgets and read result() and isVisible() afterwards.
        auto *c = new Conexiones(lista);
        c->F_InitFormConexiones(nombre, modo);
        c->show();
        return c;
    }
    template <typename T>
    static T *hijo(QWidget *w, const char *nombre)
    {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A missing child records a failure naming it and returns null.
        T *t = w->findChild<T *>(QLatin1String(nombre));
        EXPECT_NE(t, nullptr) << nombre;
        return t;
    }
    static void clic(QWidget *w, const char *boton) { QTest::mouseClick(hijo<QPushButton>(w, boton), Qt::LeftButton); }
    static void llenar(Conexiones *c, const QString &nombre, const QString &carpeta)
    {
        hijo<QLineEdit>(c, "TxtNombre")->setText(nombre);
        hijo<QLineEdit>(c, "TxtCarpetaDatos")->setText(carpeta);
    }
    // The list's texts in order, so tests can compare both contents and order at once.
    QStringList itemsLista() const
    {
        QStringList r;
        for (int i = 0; i < lista->count(); ++i)
            r << lista->itemText(i);
        return r;
    }
    void TearDown() override
    {
        delete lista;
        EntornoInicio::TearDown();
    }
    QComboBox *lista = nullptr;
};

// A new connection starts as Local with server and protocol disabled. TCP/IP is preselected in the
// protocol box, and the folder is the program folder plus '/'.
TEST_F(ConexionesPrueba, NuevaEmpiezaLocalConLaCarpetaDelPrograma)
{
    Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Conexión"));
    EXPECT_EQ(hijo<QComboBox>(c, "CboTipoConexion")->currentText(), QStringLiteral("Local"));
    EXPECT_FALSE(hijo<QComboBox>(c, "CboServidor")->isEnabled());
    EXPECT_FALSE(hijo<QComboBox>(c, "CboProtocolo")->isEnabled());
    EXPECT_EQ(hijo<QComboBox>(c, "CboProtocolo")->currentText(), QStringLiteral("TCP/IP"));
    EXPECT_TRUE(hijo<QLineEdit>(c, "TxtNombre")->isEnabled());
    EXPECT_TRUE(hijo<QLineEdit>(c, "TxtNombre")->text().isEmpty());
    EXPECT_EQ(hijo<QLineEdit>(c, "TxtCarpetaDatos")->text(), programa + u'/');
    EXPECT_EQ(hijo<QPushButton>(c, "CmdCancelar")->text(), QStringLiteral("Ca&ncelar"));
    EXPECT_EQ(hijo<QPushButton>(c, "CmdEliminar")->text(), QStringLiteral("&Eliminar..."));
}

TEST_F(ConexionesPrueba, ElegirLocalVaciaElServidor)
{
    Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
    auto *tipo = hijo<QComboBox>(c, "CboTipoConexion");
    auto *servidor = hijo<QComboBox>(c, "CboServidor");
    // Remota enables server and protocol. Going back to Local disables the server box and also
    // clears the text typed in it, so the saved section holds an empty "Servidor=".
    tipo->setCurrentText(QStringLiteral("Remota"));
    EXPECT_TRUE(servidor->isEnabled());
    EXPECT_TRUE(hijo<QComboBox>(c, "CboProtocolo")->isEnabled());
    servidor->setEditText(QStringLiteral("srv1"));
    tipo->setCurrentText(QStringLiteral("Local"));
    EXPECT_TRUE(servidor->currentText().isEmpty());
    EXPECT_FALSE(servidor->isEnabled());
    llenar(c, QStringLiteral("Caja"), QStringLiteral("/datos/"));
    clic(c, "CmdAceptar");
    // Catalogue lines end in \r\n. A section is "[name]" followed by its keys.
    EXPECT_TRUE(leerCatalogo().contains(QStringLiteral("[Caja]\r\nTipo de conexion=Local\r\nNombre=Caja\r\nServidor=\r\n")))
        << leerCatalogo().toStdString();
}

TEST_F(ConexionesPrueba, AceptarEscribeLaConexionYLaLista)
{
    Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
    hijo<QComboBox>(c, "CboTipoConexion")->setCurrentText(QStringLiteral("Remota"));
    hijo<QComboBox>(c, "CboServidor")->setEditText(QStringLiteral("srv1"));
    // A Windows-style folder without a final separator is saved with '\' appended; compare the
    // expected "Carpeta de datos" line below.
    llenar(c, QStringLiteral("Matriz"), QStringLiteral("D:\\Microsip datos"));
    clic(c, "CmdAceptar");
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->result(), QDialog::Accepted);
    // The whole file must be exactly this one section, with keys in the order Tipo de conexion,
    // Nombre, Servidor, Protocolo, Carpeta de datos.
    EXPECT_EQ(leerCatalogo(), QStringLiteral("[Matriz]\r\nTipo de conexion=Remota\r\nNombre=Matriz\r\nServidor=srv1\r\n"
                                             "Protocolo=TCP/IP\r\nCarpeta de datos=D:\\Microsip datos\\\r\n"));
    EXPECT_EQ(itemsLista(), QStringList{QStringLiteral("Matriz")});
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

// A separator is added only when the folder ends in neither '\' nor '/'. "D:\Datos" gains '\',
// "/srv/datos" gains '/', and folders already ending in one are stored as typed.
TEST_F(ConexionesPrueba, SeparadorFinalDeLaCarpeta)
{
    struct Caso {
        QString tecleada, guardada;
    } casos[] = {
        {QStringLiteral("D:\\Datos"), QStringLiteral("D:\\Datos\\")},
        {QStringLiteral("D:\\Datos\\"), QStringLiteral("D:\\Datos\\")},
        {QStringLiteral("/srv/datos/"), QStringLiteral("/srv/datos/")},
        {QStringLiteral("/srv/datos"), QStringLiteral("/srv/datos/")},
    };
    int n = 0;
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.tecleada.toStdString());
        // Names C1 to C4, so each case writes its own section to the one shared catalogue.
        const QString nombre = QStringLiteral("C") + QString::number(++n);
        Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
        llenar(c, nombre, k.tecleada);
        clic(c, "CmdAceptar");
        EXPECT_TRUE(leerCatalogo().contains(QStringLiteral("[") + nombre + QStringLiteral("]\r\n")));
        EXPECT_TRUE(leerCatalogo().contains(QStringLiteral("Carpeta de datos=") + k.guardada + QStringLiteral("\r\n")))
            << leerCatalogo().toStdString();
    }
}

TEST_F(ConexionesPrueba, MismoNombreDosVecesSobrescribe)
{
    // "Local" is already in the list. Saving it twice leaves one section holding only the second
    // folder, and no second list entry.
    lista->addItem(QStringLiteral("Local"));
    for (const QString &carpeta : {QStringLiteral("/uno/"), QStringLiteral("/dos/")}) {
        Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
        llenar(c, QStringLiteral("Local"), carpeta);
        clic(c, "CmdAceptar");
    }
    const QString texto = leerCatalogo();
    EXPECT_EQ(texto.count(QStringLiteral("[Local]")), 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Carpeta de datos=/dos/\r\n")));
    EXPECT_FALSE(texto.contains(QStringLiteral("/uno/")));
    EXPECT_EQ(itemsLista(), QStringList{QStringLiteral("Local")});
}

// The name is checked before the folder, so with both empty only the name warning appears. Every
// refusal keeps the dialog open, creates no catalogue and adds nothing to the list.
TEST_F(ConexionesPrueba, CamposVaciosAvisan)
{
    struct Caso {
        QString nombre, carpeta, aviso;
    } casos[] = {
        {QString(), QStringLiteral("/datos/"),
         QStringLiteral("El nombre de la conexión no ha sido indicado. Por favor indíquelo antes de continuar.")},
        {QString(), QString(),
         QStringLiteral("El nombre de la conexión no ha sido indicado. Por favor indíquelo antes de continuar.")},
        {QStringLiteral("Caja"), QString(),
         QStringLiteral("La ruta de la carpeta de datos esta vacía. Por favor indíquela antes de continuar.")},
    };
    for (const Caso &k : casos) {
        // Messages are cleared per case so the count of one covers only this Aceptar.
        mensajes.mostrados.clear();
        Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
        llenar(c, k.nombre, k.carpeta);
        clic(c, "CmdAceptar");
        ASSERT_EQ(mensajes.mostrados.size(), 1);
        EXPECT_EQ(mensajes.mostrados[0].texto, k.aviso);
        EXPECT_EQ(mensajes.mostrados[0].icono, Icono::Advertencia);
        EXPECT_EQ(mensajes.mostrados[0].titulo, kTituloComunPrueba);
        EXPECT_TRUE(c->isVisible());
        EXPECT_FALSE(QFile::exists(catalogo()));
        EXPECT_EQ(lista->count(), 0);
    }
}

TEST_F(ConexionesPrueba, AbrirMuestraLosValoresGuardados)
{
    // A saved remote entry opened with ABRIR shows its values, disables the name box, and keeps a
    // protocol other than the default, SPX here.
    escribirCatalogo({QStringLiteral("[Matriz]"), QStringLiteral("Tipo de conexion=Remota"), QStringLiteral("Nombre=Matriz"),
                      QStringLiteral("Servidor=srv1"), QStringLiteral("Protocolo=SPX"),
                      QStringLiteral("Carpeta de datos=D:\\Datos\\")});
    Conexiones *c = abrir(QStringLiteral("Matriz"), QStringLiteral("ABRIR"));
    EXPECT_FALSE(hijo<QLineEdit>(c, "TxtNombre")->isEnabled());
    EXPECT_EQ(hijo<QLineEdit>(c, "TxtNombre")->text(), QStringLiteral("Matriz"));
    EXPECT_EQ(hijo<QComboBox>(c, "CboTipoConexion")->currentText(), QStringLiteral("Remota"));
    EXPECT_EQ(hijo<QComboBox>(c, "CboServidor")->currentText(), QStringLiteral("srv1"));
    EXPECT_TRUE(hijo<QComboBox>(c, "CboServidor")->isEnabled());
    // An older protocol is shown and kept.
    EXPECT_EQ(hijo<QComboBox>(c, "CboProtocolo")->currentText(), QStringLiteral("SPX"));
    EXPECT_EQ(hijo<QLineEdit>(c, "TxtCarpetaDatos")->text(), QStringLiteral("D:\\Datos\\"));
    // Cancel writes nothing.
    const QString antes = leerCatalogo();
    clic(c, "CmdCancelar");
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(leerCatalogo(), antes);
    EXPECT_EQ(lista->count(), 0);
}

// A section with no "Tipo de conexion" leaves the type box with no selection (index -1). Accepting
// keeps the existing keys in their order and adds "Tipo de conexion=" with an empty value at the
// end.
TEST_F(ConexionesPrueba, TipoGuardadoAusenteQuedaVacio)
{
    escribirCatalogo({QStringLiteral("[Vieja]"), QStringLiteral("Nombre=Vieja"), QStringLiteral("Servidor=srv1"),
                      QStringLiteral("Carpeta de datos=/datos/")});
    lista->addItem(QStringLiteral("Vieja"));
    Conexiones *c = abrir(QStringLiteral("Vieja"), QStringLiteral("ABRIR"));
    EXPECT_EQ(hijo<QComboBox>(c, "CboTipoConexion")->currentIndex(), -1);
    EXPECT_TRUE(hijo<QComboBox>(c, "CboTipoConexion")->currentText().isEmpty());
    clic(c, "CmdAceptar");
    EXPECT_TRUE(leerCatalogo().startsWith(QStringLiteral("[Vieja]\r\nNombre=Vieja\r\nServidor=srv1\r\n"
                                                         "Carpeta de datos=/datos/\r\nTipo de conexion=\r\n")))
        << leerCatalogo().toStdString();
    EXPECT_EQ(itemsLista(), QStringList{QStringLiteral("Vieja")});
}

// Apostrophes are doubled in the header, in Nombre and in the list entry. Reopening "D''Ávila" and
// accepting doubles them again into "D''''Ávila", a separate section, so the list then holds both.
TEST_F(ConexionesPrueba, ApostrofosSeDuplicanCadaVez)
{
    Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
    llenar(c, QStringLiteral("D'Ávila"), QStringLiteral("/datos/"));
    clic(c, "CmdAceptar");
    EXPECT_TRUE(leerCatalogo().startsWith(QStringLiteral("[D''Ávila]\r\nTipo de conexion=Local\r\nNombre=D''Ávila\r\n")))
        << leerCatalogo().toStdString();
    // Listed as the file names it, so it can be logged in with at once.
    EXPECT_EQ(itemsLista(), QStringList{QStringLiteral("D''Ávila")});

    // Opened again: the disabled box holds the stored name, doubled once already,
    // and accepting doubles it once more into a section of its own.
    Conexiones *otra = abrir(QStringLiteral("D''Ávila"), QStringLiteral("ABRIR"));
    EXPECT_EQ(hijo<QLineEdit>(otra, "TxtNombre")->text(), QStringLiteral("D''Ávila"));
    clic(otra, "CmdAceptar");
    EXPECT_TRUE(leerCatalogo().contains(QStringLiteral("[D''''Ávila]\r\nTipo de conexion=Local\r\nNombre=D''''Ávila\r\n")));
    EXPECT_EQ(itemsLista(), (QStringList{QStringLiteral("D''Ávila"), QStringLiteral("D''''Ávila")}));
}

// Texts staff type (or paste) into the editor: each is stored so that the
// catalogue, the login list and a reopened editor give it back, or it is
// refused with a message naming the field and why, with nothing written and
// nothing listed.
struct CasoTexto {
    // Short case label, used as the gtest case name.
    const char *que;
    QString nombre, servidor, carpeta;
    // Compared with startsWith, so a message may carry more after this, such as the offending
    // characters.
    QString aviso;     // start of the refusal; empty when stored
    // Object name of the widget that must have focus after a refusal.
    const char *foco;  // the field the refusal points at
};

// Only the start of these messages is fixed. The character cases append the offending characters
// and a period, for example "№." for "Sucursal №1".
const QString kAvisoNombreCaracteres =
    QStringLiteral("El nombre de la conexión tiene caracteres que el archivo de conexiones no puede guardar: ");
const QString kAvisoNombreBlancos = QStringLiteral("El nombre de la conexión no puede empezar ni terminar con espacios.");
const QString kAvisoNombreCorchetes = QStringLiteral("El nombre de la conexión no puede llevar corchetes ([ o ]).");
const QString kAvisoNombreLargo = QStringLiteral("El nombre de la conexión es demasiado largo");

class TextoConexion : public ConexionesPrueba, public ::testing::WithParamInterface<CasoTexto> {};

TEST_P(TextoConexion, SeGuardaYSeLeeIgualOSeRechazaSinEscribir)
{
    const CasoTexto &k = GetParam();
    // A catalogue that already holds "Local" checks that new sections are appended and the
    // existing text is kept unchanged.
    escribirCatalogo({QStringLiteral("[Local]"), QStringLiteral("Tipo de conexion=Local"),
                      QStringLiteral("Nombre=Local")});
    lista->addItem(QStringLiteral("Local"));
    const QString antes = leerCatalogo();

    Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
    // The window is made active so the focus check on a refusal tests where the editor really put
    // focus.
    c->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c));
    hijo<QComboBox>(c, "CboTipoConexion")->setCurrentText(QStringLiteral("Remota"));
    hijo<QComboBox>(c, "CboServidor")->setEditText(k.servidor);
    llenar(c, k.nombre, k.carpeta);
    clic(c, "CmdAceptar");

    if (!k.aviso.isEmpty()) {
        ASSERT_EQ(mensajes.mostrados.size(), 1);
        EXPECT_TRUE(mensajes.mostrados[0].texto.startsWith(k.aviso)) << mensajes.mostrados[0].texto.toStdString();
        EXPECT_EQ(mensajes.mostrados[0].icono, Icono::Advertencia);
        EXPECT_EQ(mensajes.mostrados[0].titulo, kTituloComunPrueba);
        EXPECT_TRUE(c->isVisible());
        EXPECT_TRUE(ConFoco(c->findChild<QWidget *>(QLatin1String(k.foco)))) << k.foco;
        EXPECT_EQ(leerCatalogo(), antes);
        EXPECT_EQ(itemsLista(), QStringList{QStringLiteral("Local")});
        return;
    }
    ASSERT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    EXPECT_FALSE(c->isVisible());
    // The stored section name is the typed name with each ' doubled, for example "D'Ávila" gives
    // "D''Ávila".
    const QString seccion = QString(k.nombre).replace(u'\'', QStringLiteral("''"));
    EXPECT_EQ(itemsLista(), (QStringList{QStringLiteral("Local"), seccion}));
    EXPECT_EQ(ListarConexiones(), (QStringList{QStringLiteral("Local"), seccion}));
    // The new section is appended after the existing text, which stays byte for byte.
    EXPECT_TRUE(leerCatalogo().startsWith(antes));

    // Saved again with the same texts: the same section, not a new one.
    const QString unaVez = leerCatalogo();
    // On reopening, the server and folder also come back with apostrophes doubled, and a folder
    // ending in neither separator shows a '\' added.
    Conexiones *otra = abrir(seccion, QStringLiteral("ABRIR"));
    EXPECT_EQ(hijo<QLineEdit>(otra, "TxtNombre")->text(), seccion);
    EXPECT_EQ(hijo<QComboBox>(otra, "CboServidor")->currentText(),
              QString(k.servidor).replace(u'\'', QStringLiteral("''")));
    const QString carpeta = QString(k.carpeta).replace(u'\'', QStringLiteral("''"));
    EXPECT_EQ(hijo<QLineEdit>(otra, "TxtCarpetaDatos")->text(),
              carpeta.endsWith(u'\\') || carpeta.endsWith(u'/') ? carpeta : carpeta + u'\\');
    // The texts typed the first time (a reopened name holds its apostrophes doubled).
    hijo<QLineEdit>(otra, "TxtNombre")->setText(k.nombre);
    hijo<QComboBox>(otra, "CboServidor")->setEditText(k.servidor);
    hijo<QLineEdit>(otra, "TxtCarpetaDatos")->setText(k.carpeta);
    clic(otra, "CmdAceptar");
    EXPECT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
    EXPECT_EQ(leerCatalogo(), unaVez);
}

INSTANTIATE_TEST_SUITE_P(
    Textos, TextoConexion,
    ::testing::Values(
        CasoTexto{"Comillas", QStringLiteral("Caja \"Norte\" 50% a_b"), QStringLiteral("srv-1"),
                  QStringLiteral("D:\\Datos"), {}, ""},
        CasoTexto{"Apostrofo", QStringLiteral("D'Ávila"), QStringLiteral("srv'1"), QStringLiteral("/srv/d'a/"), {}, ""},
        CasoTexto{"AcentosYEuro", QStringLiteral("Añejo Peñón €"), QStringLiteral("ñandú"),
                  QStringLiteral("C:\\Düsseldorf\\"), {}, ""},
        CasoTexto{"Barras", QStringLiteral("A\\B/C=D;E"), QString(), QStringLiteral("\\\\srv\\datos\\"), {}, ""},
        CasoTexto{"LargoMaximo", QString(254, u'x'), QString(), QStringLiteral("/d/"), {}, ""},
        CasoTexto{"UnoDeMas", QString(255, u'x'), QString(), QStringLiteral("/d/"), kAvisoNombreLargo, "TxtNombre"},
        CasoTexto{"ApostrofosCuentanDoble", QString(127, u'\''), QString(), QStringLiteral("/d/"), {}, ""},
        CasoTexto{"ApostrofosDeMas", QString(128, u'\''), QString(), QStringLiteral("/d/"), kAvisoNombreLargo,
                  "TxtNombre"},
        CasoTexto{"Numero", QStringLiteral("Sucursal №1"), QString(), QStringLiteral("/d/"),
                  kAvisoNombreCaracteres + QStringLiteral("№."), "TxtNombre"},
        CasoTexto{"Emoji", QStringLiteral("Caja 😀"), QString(), QStringLiteral("/d/"),
                  kAvisoNombreCaracteres + QStringLiteral("😀."), "TxtNombre"},
        CasoTexto{"Cirilico", QStringLiteral("Касса"), QString(), QStringLiteral("/d/"), kAvisoNombreCaracteres,
                  "TxtNombre"},
        CasoTexto{"DerechaAIzquierda", QStringLiteral("קופה"), QString(), QStringLiteral("/d/"),
                  kAvisoNombreCaracteres, "TxtNombre"},
        CasoTexto{"Corchete", QStringLiteral("Caja]2"), QString(), QStringLiteral("/d/"), kAvisoNombreCorchetes,
                  "TxtNombre"},
        CasoTexto{"CorcheteAbierto", QStringLiteral("[Caja"), QString(), QStringLiteral("/d/"),
                  kAvisoNombreCorchetes, "TxtNombre"},
        CasoTexto{"BlancoDelante", QStringLiteral(" Caja"), QString(), QStringLiteral("/d/"), kAvisoNombreBlancos,
                  "TxtNombre"},
        CasoTexto{"BlancoDetras", QStringLiteral("Caja "), QString(), QStringLiteral("/d/"), kAvisoNombreBlancos,
                  "TxtNombre"},
        CasoTexto{"SoloBlancos", QStringLiteral("   "), QString(), QStringLiteral("/d/"), kAvisoNombreBlancos,
                  "TxtNombre"},
        CasoTexto{"ServidorCirilico", QStringLiteral("Caja"), QStringLiteral("сервер"), QStringLiteral("/d/"),
                  QStringLiteral("El servidor tiene caracteres"), "CboServidor"},
        CasoTexto{"ServidorConBlanco", QStringLiteral("Caja"), QStringLiteral(" srv"), QStringLiteral("/d/"),
                  QStringLiteral("El servidor no puede empezar ni terminar con espacios."), "CboServidor"},
        CasoTexto{"CarpetaConEmoji", QStringLiteral("Caja"), QString(), QStringLiteral("/datos/😀/"),
                  QStringLiteral("La carpeta de datos tiene caracteres"), "TxtCarpetaDatos"},
        CasoTexto{"CarpetaLarga", QStringLiteral("Caja"), QString(), QString(254, u'd'),
                  QStringLiteral("La carpeta de datos es demasiado larga:"), "TxtCarpetaDatos"}),
    [](const ::testing::TestParamInfo<CasoTexto> &i) { return std::string(i.param.que); });

// A catalogue that cannot be written: "Aceptar" says so, lists nothing and
// keeps the dialog open.
TEST_F(ConexionesPrueba, CatalogoDeSoloLecturaNoSeReportaComoGuardado)
{
    // The catalogue is made read-only (read for owner and group only) so the write on Aceptar
    // fails. That must show an error, keep the dialog open, list nothing and leave the file as it
    // was.
    escribirCatalogo({QStringLiteral("[Local]"), QStringLiteral("Tipo de conexion=Local")});
    lista->addItem(QStringLiteral("Local"));
    const QString antes = leerCatalogo();
    ASSERT_TRUE(QFile::setPermissions(catalogo(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
    llenar(c, QStringLiteral("Matriz"), QStringLiteral("/datos/"));
    clic(c, "CmdAceptar");
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_EQ(mensajes.mostrados[0].texto,
              QStringLiteral("No se pudo guardar la conexión en el archivo Conexiones.txt. Verifique que el archivo y "
                             "su carpeta se puedan modificar."));
    EXPECT_EQ(mensajes.mostrados[0].icono, Icono::Error);
    EXPECT_EQ(mensajes.mostrados[0].titulo, kTituloComunPrueba);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(itemsLista(), QStringList{QStringLiteral("Local")});
    EXPECT_EQ(leerCatalogo(), antes);
    // Write permission is restored for the owner at the end of the test.
    QFile::setPermissions(catalogo(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Deleting asks first. A No answer changes nothing. A Yes answer rewrites the header "[Matriz]" as
// "*Matriz*", keeps the section's lines, removes the list entry and closes the dialog.
TEST_F(ConexionesPrueba, EliminarPreguntaYMarcaLaSeccion)
{
    escribirCatalogo({QStringLiteral("[Local]"), QStringLiteral("Tipo de conexion=Local"), QStringLiteral("[Matriz]"),
                      QStringLiteral("Tipo de conexion=Remota"), QStringLiteral("Nombre=Matriz")});
    lista->addItems({QStringLiteral("Local"), QStringLiteral("Matriz")});
    const QString antes = leerCatalogo();

    // No: nothing happens.
    Conexiones *c = abrir(QStringLiteral("Matriz"), QStringLiteral("ABRIR"));
    // Sets the answer the recorded message box gives to the next question.
    mensajes.responder(Respuesta::No);
    clic(c, "CmdEliminar");
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    const Mensaje &m = mensajes.mostrados[0];
    EXPECT_EQ(m.texto, QStringLiteral("¿Desea eliminar permanentemente la conexión Matriz?"));
    EXPECT_EQ(m.icono, Icono::Advertencia);
    // The question offers Yes and No with No as the default answer.
    EXPECT_EQ(m.botones, Botones::SiNo);
    EXPECT_EQ(m.predeterminada, Respuesta::No);
    EXPECT_EQ(m.titulo, kTituloComunPrueba);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(leerCatalogo(), antes);
    EXPECT_EQ(lista->count(), 2);

    // Yes: the header is marked, the list entry goes, the dialog closes.
    mensajes.responder(Respuesta::Si);
    clic(c, "CmdEliminar");
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(leerCatalogo(), QStringLiteral("[Local]\r\nTipo de conexion=Local\r\n*Matriz*\r\nTipo de conexion=Remota\r\n"
                                             "Nombre=Matriz\r\n"));
    EXPECT_EQ(itemsLista(), QStringList{QStringLiteral("Local")});
}

// Opening creates the Conexiones folder under the program folder but not the catalogue. With no
// catalogue, Yes deletes nothing, the dialog stays open and the list keeps its entry.
TEST_F(ConexionesPrueba, EliminarSinCatalogoNoHaceNada)
{
    lista->addItem(QStringLiteral("Matriz"));
    Conexiones *c = abrir(QStringLiteral("Matriz"), QStringLiteral("ABRIR"));
    ASSERT_TRUE(QFile::exists(programa + QStringLiteral("/Conexiones"))); // made on opening
    mensajes.responder(Respuesta::Si);
    clic(c, "CmdEliminar");
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(QFile::exists(catalogo()));
    EXPECT_EQ(lista->count(), 1);
}

// In NUEVO mode the catalogue is keyed by the name given at opening, which is empty, so no section
// is marked. The list entry matching the typed "Caja" is still removed and the dialog closes.
TEST_F(ConexionesPrueba, EliminarEnModoNuevoSoloQuitaDeLaLista)
{
    escribirCatalogo({QStringLiteral("[Local]"), QStringLiteral("Tipo de conexion=Local"), QStringLiteral("[Caja]"),
                      QStringLiteral("Nombre=Caja")});
    lista->addItems({QStringLiteral("Local"), QStringLiteral("Caja")});
    const QString antes = leerCatalogo();
    Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
    hijo<QLineEdit>(c, "TxtNombre")->setText(QStringLiteral("Caja"));
    mensajes.responder(Respuesta::Si);
    clic(c, "CmdEliminar");
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(leerCatalogo(), antes); // the opening name is empty: no section marked
    EXPECT_EQ(itemsLista(), QStringList{QStringLiteral("Local")});

    // With an empty name no entry matches (an empty text is not "the first item").
    Conexiones *vacia = abrir(QString(), QStringLiteral("NUEVO"));
    mensajes.responder(Respuesta::Si);
    clic(vacia, "CmdEliminar");
    EXPECT_EQ(itemsLista(), QStringList{QStringLiteral("Local")});
}

// Enter in a field moves focus to the next enabled field and selects its text, with Remota keeping
// the server box in the chain. It never accepts the dialog, so no catalogue is written.
TEST_F(ConexionesPrueba, EnterPasaDeCampoEnCampo)
{
    Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
    c->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c));
    auto *tipo = hijo<QComboBox>(c, "CboTipoConexion");
    tipo->setCurrentText(QStringLiteral("Remota"));
    auto *nombre = hijo<QLineEdit>(c, "TxtNombre");
    nombre->setText(QStringLiteral("Caja"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Return);
    EXPECT_TRUE(ConFoco(nombre));
    EXPECT_EQ(nombre->selectedText(), QStringLiteral("Caja"));
    QTest::keyClick(nombre, Qt::Key_Return);
    EXPECT_TRUE(ConFoco(hijo<QComboBox>(c, "CboServidor")));
    EXPECT_TRUE(c->isVisible()); // Enter did not accept the dialog
    EXPECT_FALSE(QFile::exists(catalogo()));
}

// ---- keyboard only ------------------------------------------------------------

struct CasoTecladoConexion {
    const char *nombre;
    bool abrirGuardada;  // ABRIR an entry stored as Remota "Matriz", else NUEVO
    const char *tipo;    // letter typed in the type box, "" keeps it
    const char *nombreConexion; // typed in the name box (NUEVO only)
    const char *servidor;       // typed in the server box when it is enabled
    const char *carpeta;        // typed in the folder box
    Qt::Key avance;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoTecladoConexion &c, std::ostream *os) { *os << c.nombre; }

class TecladoConexion : public ConexionesPrueba, public ::testing::WithParamInterface<CasoTecladoConexion> {};

// Enter or Tab through every control, Space on Aceptar: the stored section
// reads back as the window showed it.
TEST_P(TecladoConexion, LoQueMostroLaVentanaEsLoQueSeGuarda)
{
    const CasoTecladoConexion &k = GetParam();
    // The key text matches the key, tab or carriage return, as a real key press would carry.
    const QString textoAvance = k.avance == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r");
    // Both events go to whichever widget has focus at that moment, so every keystroke follows the
    // focus changes the editor makes.
    auto pulsar = [](Qt::Key tecla, const QString &texto) {
        QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), tecla, texto, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), tecla, texto, Qt::NoModifier);
    };
    auto avanzar = [&] { pulsar(k.avance, textoAvance); };
    // Key code from the upper-cased character, so 'r' becomes Qt::Key_R with text "r" and '/'
    // becomes Qt::Key_Slash.
    auto teclear = [&](const QString &texto) {
        for (QChar ch : texto)
            pulsar(Qt::Key(ch.toUpper().unicode()), QString(ch));
    };

    // ABRIR cases first store a Remota "Matriz" with server srv1 through the editor itself.
    if (k.abrirGuardada) {
        Conexiones *primera = abrir(QString(), QStringLiteral("NUEVO"));
        hijo<QComboBox>(primera, "CboTipoConexion")->setCurrentText(QStringLiteral("Remota"));
        hijo<QComboBox>(primera, "CboServidor")->setEditText(QStringLiteral("srv1"));
        llenar(primera, QStringLiteral("Matriz"), QStringLiteral("/datos/matriz/"));
        clic(primera, "CmdAceptar");
        ASSERT_EQ(primera->result(), QDialog::Accepted);
    }
    Conexiones *c = abrir(k.abrirGuardada ? QStringLiteral("Matriz") : QString(),
                          k.abrirGuardada ? QStringLiteral("ABRIR") : QStringLiteral("NUEVO"));
    c->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c));
    auto *tipo = hijo<QComboBox>(c, "CboTipoConexion");
    auto *nombre = hijo<QLineEdit>(c, "TxtNombre");
    auto *servidor = hijo<QComboBox>(c, "CboServidor");
    auto *protocolo = hijo<QComboBox>(c, "CboProtocolo");
    auto *carpeta = hijo<QLineEdit>(c, "TxtCarpetaDatos");

    tipo->setFocus();
    // Typing "r" in the type box selects Remota. An empty string keeps Local for a new entry and
    // the stored Remota for an opened one.
    teclear(QString::fromUtf8(k.tipo));
    avanzar();
    // The name box is enabled only in NUEVO mode and the server box only for Remota, so the focus
    // chain asserted here changes with the case.
    if (nombre->isEnabled()) {
        ASSERT_TRUE(ConFoco(nombre));
        teclear(QString::fromUtf8(k.nombreConexion));
        avanzar();
    }
    if (servidor->isEnabled()) {
        ASSERT_TRUE(ConFoco(servidor));
        teclear(QString::fromUtf8(k.servidor));
        avanzar();
        // The protocol box is passed over without typing, so it keeps whatever it showed.
        ASSERT_TRUE(ConFoco(protocolo));
        avanzar();
    }
    ASSERT_TRUE(ConFoco(carpeta));
    teclear(QString::fromUtf8(k.carpeta));
    avanzar();
    ASSERT_TRUE(ConFoco(hijo<QPushButton>(c, "CmdAceptar")));

    // The expected section is built from what the widgets show just before Space. The check is
    // therefore that the window matches the file, not that the typed input does.
    const QString seccion = QLatin1Char('[') + nombre->text() + QStringLiteral("]\r\nTipo de conexion=")
        + tipo->currentText() + QStringLiteral("\r\nNombre=") + nombre->text() + QStringLiteral("\r\nServidor=")
        + servidor->currentText() + QStringLiteral("\r\nProtocolo=") + protocolo->currentText()
        + QStringLiteral("\r\nCarpeta de datos=") + carpeta->text() + QStringLiteral("\r\n");
    // Space on the focused Aceptar button accepts, not Enter, which only moves focus between
    // fields.
    pulsar(Qt::Key_Space, QStringLiteral(" "));

    EXPECT_TRUE(mensajes.mostrados.isEmpty());
    EXPECT_EQ(c->result(), QDialog::Accepted);
    const QString archivo = leerCatalogo();
    EXPECT_TRUE(archivo.contains(seccion)) << archivo.toStdString() << "\nexpected: " << seccion.toStdString();
    // Exactly one header for this name, so reopening "Matriz" overwrote its section instead of
    // adding one, and one list entry.
    EXPECT_EQ(archivo.count(QLatin1Char('[') + nombre->text() + QLatin1Char(']')), 1);
    EXPECT_EQ(itemsLista().count(nombre->text()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Conexiones, TecladoConexion,
    ::testing::Values(
        CasoTecladoConexion{"NuevaLocalEnter", false, "", "Caja dos", "", "/datos/caja/", Qt::Key_Return},
        CasoTecladoConexion{"NuevaLocalTab", false, "", "Caja dos", "", "/datos/caja/", Qt::Key_Tab},
        CasoTecladoConexion{"NuevaRemotaEnter", false, "r", "Sucursal", "srv2", "/datos/suc/", Qt::Key_Return},
        CasoTecladoConexion{"NuevaRemotaTab", false, "r", "Sucursal", "srv2", "/datos/suc/", Qt::Key_Tab},
        CasoTecladoConexion{"GuardadaEnter", true, "", "", "srv9", "/datos/otra/", Qt::Key_Return},
        CasoTecladoConexion{"GuardadaTab", true, "", "", "srv9", "/datos/otra/", Qt::Key_Tab}),
    [](const ::testing::TestParamInfo<CasoTecladoConexion> &i) { return std::string(i.param.nombre); });

} // namespace
} // namespace sx::test
