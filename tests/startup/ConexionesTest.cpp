// The connection editor: both modes, the type choice, accept, delete, cancel,
// and the login form's list following at once.
#include "EntornoInicio.h"

#include "config/Conexiones.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace sx::prueba {
namespace {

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
        auto *c = new Conexiones(lista);
        c->F_InitFormConexiones(nombre, modo);
        c->show();
        return c;
    }
    template <typename T>
    static T *hijo(QWidget *w, const char *nombre)
    {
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
    tipo->setCurrentText(QStringLiteral("Remota"));
    EXPECT_TRUE(servidor->isEnabled());
    EXPECT_TRUE(hijo<QComboBox>(c, "CboProtocolo")->isEnabled());
    servidor->setEditText(QStringLiteral("srv1"));
    tipo->setCurrentText(QStringLiteral("Local"));
    EXPECT_TRUE(servidor->currentText().isEmpty());
    EXPECT_FALSE(servidor->isEnabled());
    llenar(c, QStringLiteral("Caja"), QStringLiteral("/datos/"));
    clic(c, "CmdAceptar");
    EXPECT_TRUE(leerCatalogo().contains(QStringLiteral("[Caja]\r\nTipo de conexion=Local\r\nNombre=Caja\r\nServidor=\r\n")))
        << leerCatalogo().toStdString();
}

TEST_F(ConexionesPrueba, AceptarEscribeLaConexionYLaLista)
{
    Conexiones *c = abrir(QString(), QStringLiteral("NUEVO"));
    hijo<QComboBox>(c, "CboTipoConexion")->setCurrentText(QStringLiteral("Remota"));
    hijo<QComboBox>(c, "CboServidor")->setEditText(QStringLiteral("srv1"));
    llenar(c, QStringLiteral("Matriz"), QStringLiteral("D:\\Microsip datos"));
    clic(c, "CmdAceptar");
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->result(), QDialog::Accepted);
    EXPECT_EQ(leerCatalogo(), QStringLiteral("[Matriz]\r\nTipo de conexion=Remota\r\nNombre=Matriz\r\nServidor=srv1\r\n"
                                             "Protocolo=TCP/IP\r\nCarpeta de datos=D:\\Microsip datos\\\r\n"));
    EXPECT_EQ(itemsLista(), QStringList{QStringLiteral("Matriz")});
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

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

TEST_F(ConexionesPrueba, EliminarPreguntaYMarcaLaSeccion)
{
    escribirCatalogo({QStringLiteral("[Local]"), QStringLiteral("Tipo de conexion=Local"), QStringLiteral("[Matriz]"),
                      QStringLiteral("Tipo de conexion=Remota"), QStringLiteral("Nombre=Matriz")});
    lista->addItems({QStringLiteral("Local"), QStringLiteral("Matriz")});
    const QString antes = leerCatalogo();

    // No: nothing happens.
    Conexiones *c = abrir(QStringLiteral("Matriz"), QStringLiteral("ABRIR"));
    mensajes.responder(Respuesta::No);
    clic(c, "CmdEliminar");
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    const Mensaje &m = mensajes.mostrados[0];
    EXPECT_EQ(m.texto, QStringLiteral("¿Desea eliminar permanentemente la conexión Matriz?"));
    EXPECT_EQ(m.icono, Icono::Advertencia);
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
    EXPECT_TRUE(nombre->hasFocus());
    EXPECT_EQ(nombre->selectedText(), QStringLiteral("Caja"));
    QTest::keyClick(nombre, Qt::Key_Return);
    EXPECT_TRUE(hijo<QComboBox>(c, "CboServidor")->hasFocus());
    EXPECT_TRUE(c->isVisible()); // Enter did not accept the dialog
    EXPECT_FALSE(QFile::exists(catalogo()));
}

} // namespace
} // namespace sx::prueba
