// SPDX-License-Identifier: Apache-2.0
// The Perfilon component as the program reaches it: created by "CtlIni.Perfilon"
// from the library beside the executable, members by member identifier.
#include "ArchivosPrueba.h"

#include "config/Componentes.h"
#include "config/ControlPerfilon.h"
#include "profile/ComponentesQt.h"
#include "DoblesMensajes.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLibrary>
#include <QMessageBox>
#include <QMetaClassInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

namespace {

using sx::test::Escribir;
using sx::test::Leer;
using sx::ControlPerfilon;

// Tests the Perfilon widget component as the program reaches it: ControlPerfilon creates it from
// the library beside the executable and reads or calls its members by identifier. The Perfilon
// fixture gives each test a scratch folder and a scripted messenger, which takes the messages the
// component hands to its host. The tests cover creation and identifier lookup, the class-info
// table of identifiers and descriptions, reading and writing one INI key with LeeIni and GrabaIni,
// saving and restoring properties, the fixed 34 by 34 look, the about box, the exported entry
// points with registry lookup, and the library's dynamic dependencies.
QString rutaPlugin() { return QCoreApplication::applicationDirPath() + "/libPerfilon.so"; }

// Each test gets its own folder from CarpetasPrueba, and ini() names perfil.ini inside it. The
// tests read mensajes.mostrados to check the text, icon, buttons and title of what the component
// asked its host to show, so no real box opens.
class Perfilon : public sx::test::CarpetasPrueba {
protected:
    QString ini() const { return ruta("perfil.ini"); }
    sx::test::MensajeroGuion mensajes;
};

// A fresh control is hidden and has empty Archivo, Seccion and LLave. Valor holds a short zero
// rather than an empty variant, and the library lookup ignores the case of the identifier.
TEST_F(Perfilon, CreatedByProgIdWithItsInitialValues)
{
    ControlPerfilon c;
    ASSERT_TRUE(c.valido()) << c.error().toStdString();
    EXPECT_EQ(c.widget()->metaObject()->className(), QByteArray("ctlini::Perfilon"));
    EXPECT_FALSE(c.widget()->isVisible());
    EXPECT_EQ(c.Archivo(), "");
    EXPECT_EQ(c.Seccion(), "");
    EXPECT_EQ(c.LLave(), "");
    EXPECT_EQ(c.Valor().typeId(), QMetaType::Short);
    EXPECT_EQ(c.Valor().toInt(), 0);
    EXPECT_EQ(sx::BibliotecaDeComponente("ctlini.perfilon"), rutaPlugin()) << "identifiers ignore case";
}

TEST_F(Perfilon, UnknownProgIdIsReported)
{
    QString error;
    // CrearComponente returns null for an identifier it cannot resolve and puts a message naming
    // that identifier into the error out-parameter.
    EXPECT_EQ(sx::CrearComponente("CtlIni.NoExiste", nullptr, &error), nullptr);
    EXPECT_TRUE(error.contains("CtlIni.NoExiste")) << error.toStdString();
}

TEST_F(Perfilon, MemberIdentifiersInMemberOrder)
{
    ControlPerfilon c;
    ASSERT_TRUE(c.valido());
    const QMetaObject *mo = c.widget()->metaObject();
    QList<std::pair<qlonglong, QByteArray>> tabla;
    QMap<QByteArray, QByteArray> descripciones;
    // Starting at classInfoOffset reads only the entries declared by the component's own class,
    // not those inherited from its base classes.
    for (int i = mo->classInfoOffset(); i < mo->classInfoCount(); ++i) {
        const QByteArray nombre = mo->classInfo(i).name();
        // mid(7) takes the text after a seven-character prefix and parses it with base 0, so a 0x
        // hex form and a negative decimal both parse; for example, 0x60030006 gives 1610809350.
        // mid(12) likewise skips "Descripcion " with its trailing space.
        if (nombre.startsWith(componentes::kPrefijoDispid))
            tabla.append({nombre.mid(7).toLongLong(nullptr, 0), mo->classInfo(i).value()});
        else if (nombre.startsWith("Descripcion "))
            descripciones[nombre.mid(12)] = mo->classInfo(i).value();
    }
    // The lists are compared whole, so the order in which the class declares its entries is
    // checked as well as each number.
    const QList<std::pair<qlonglong, QByteArray>> esperada = {
        {-552, "Acerca"},         {0x60030006, "LeeIni"},  {0x60030007, "GrabaIni"}, {0x68030003, "Archivo"},
        {0x68030002, "Seccion"}, {0x68030001, "Valor"},   {0x68030000, "LLave"},
    };
    EXPECT_EQ(tabla, esperada);
    EXPECT_EQ(descripciones.value("LeeIni"), "Lee valor desde archivo INI");
    EXPECT_EQ(descripciones.value("GrabaIni"), "Graba Valor a archivo");
    EXPECT_EQ(descripciones.value("Archivo"), "Archivo .INI donde se grabaran los datos");
    // This description has an accented letter, so it is decoded as UTF-8 before it is compared
    // with the QString literal.
    EXPECT_EQ(QString::fromUtf8(descripciones.value("Seccion")), "[Sección] donde se agrupan las llaves de archivo ini ");
    EXPECT_EQ(descripciones.value("Valor"), "Valor que se grabara a archivo INI");
    EXPECT_EQ(descripciones.value("LLave"), "LLave = de la cual se leera/grabara Valor");

    // Each property identifier reaches the property of that name, and writing
    // notifies the host.
    const std::pair<int, const char *> propiedades[] = {
        {ControlPerfilon::kIdArchivo, "Archivo"},
        {ControlPerfilon::kIdSeccion, "Seccion"},
        {ControlPerfilon::kIdValor, "Valor"},
        {ControlPerfilon::kIdLLave, "LLave"},
    };
    // The "2" prefix is what Qt's SIGNAL() macro adds, which lets each <name>Changed signature be
    // built at run time for the spy. A write by identifier must land in the Qt property of that
    // name, read back by identifier, and emit its signal exactly once.
    for (const auto &[id, nombre] : propiedades) {
        const QByteArray senal = QByteArray("2") + nombre + "Changed()";
        QSignalSpy aviso(c.widget(), senal.constData());
        ASSERT_TRUE(c.setPropiedad(id, QString("v-%1").arg(nombre))) << nombre;
        EXPECT_EQ(c.widget()->property(nombre).toString(), QString("v-%1").arg(nombre));
        EXPECT_EQ(c.Propiedad(id).toString(), QString("v-%1").arg(nombre));
        EXPECT_EQ(aviso.count(), 1) << nombre;
    }
    // An unknown identifier is refused both ways: setPropiedad returns false and Invocar returns
    // an invalid QVariant.
    EXPECT_FALSE(c.setPropiedad(0x12345, "x")) << "unknown identifier";
    EXPECT_FALSE(c.Invocar(0x12345).isValid());
}

// If any one of Archivo, Seccion or LLave is empty, LeeIni returns an empty string and shows one
// error with only an OK button. The text speaks of the key even when the file or the section is
// the one left empty.
TEST_F(Perfilon, ReadWithoutFileSectionOrKeyShowsTheMessage)
{
    struct Caso {
        QString archivo, seccion, llave;
    };
    const Caso casos[] = {{"", "S", "k"}, {ini(), "", "k"}, {ini(), "S", ""}, {"", "", ""}};
    for (const Caso &k : casos) {
        ControlPerfilon c;
        c.setArchivo(k.archivo);
        c.setSeccion(k.seccion);
        c.setLLave(k.llave);
        // Cleared for each case so the size check counts only this read's message.
        mensajes.mostrados.clear();
        EXPECT_EQ(c.LeeIni(), "");
        ASSERT_EQ(mensajes.mostrados.size(), 1);
        const sx::Mensaje &m = mensajes.mostrados.first();
        EXPECT_EQ(m.texto, "No se ha especificado Llave.");
        EXPECT_EQ(m.icono, sx::Icono::Error);
        EXPECT_EQ(m.botones, sx::Botones::Aceptar);
        EXPECT_EQ(m.titulo, "") << "no title of its own";
    }
    // No case writes perfil.ini, and a refused read must not create it either.
    EXPECT_FALSE(QFile::exists(ini())) << "the file is not touched";
}

// Values of 253 and 254 characters come back whole, and one of 300 characters is cut to its first
// 254. Spaces around a value are dropped, and an empty or missing key reads as an empty string.
TEST_F(Perfilon, ReadEdgeCases)
{
    // v300 is 254 'c' followed by 46 'd', so the cut falls exactly where the c run ends: a correct
    // read returns only c's, and any d means the limit is off.
    const QByteArray v253(253, 'a'), v254(254, 'b'), v300 = QByteArray(254, 'c') + QByteArray(46, 'd');
    Escribir(ini(), "[S]\r\nv253=" + v253 + "\r\nv254=" + v254 + "\r\nv300=" + v300
                        + "\r\nblancos=    con blancos  \r\nvacio=\r\n");
    struct Caso {
        const char *llave;
        QString esperado;
    };
    const Caso casos[] = {
        {"v253", QString::fromLatin1(v253)},
        {"v254", QString::fromLatin1(v254)},
        {"v300", QString::fromLatin1(v300.left(254))},
        {"blancos", "con blancos"},
        {"vacio", ""},
        {"falta", ""},
    };
    ControlPerfilon c;
    c.setArchivo(ini());
    c.setSeccion("S");
    // Valor is set before the reads so the end of the test can show that LeeIni returns the text
    // without storing it into Valor.
    c.setValor(7);
    for (const Caso &k : casos) {
        c.setLLave(k.llave);
        EXPECT_EQ(c.LeeIni(), k.esperado) << k.llave;
    }
    // A missing section, and then a missing file, give an empty string with no message, unlike the
    // empty-name cases above.
    c.setSeccion("Otra");
    EXPECT_EQ(c.LeeIni(), "");
    c.setArchivo(ruta("no-existe.ini"));
    EXPECT_EQ(c.LeeIni(), "");
    EXPECT_TRUE(mensajes.mostrados.isEmpty()) << "missing file, section or key: no message";
    EXPECT_EQ(c.Valor().toInt(), 7) << "a read leaves Valor alone";
}

// GrabaIni writes Valor as text. An invalid variant becomes an empty value, numbers take their
// usual decimal form (1.5 becomes "1.5"), and strings are written as they are, backslashes
// included.
TEST_F(Perfilon, WriteConvertsValorToText)
{
    const std::pair<QVariant, QByteArray> casos[] = {
        {QVariant(), ""},
        {QVariant::fromValue<short>(0), "0"},
        {42, "42"},
        {1.5, "1.5"},
        {QString("Local"), "Local"},
        {QString("D:\\Datos\\"), "D:\\Datos\\"},
    };
    ControlPerfilon c;
    c.setArchivo(ini());
    c.setSeccion("S");
    c.setLLave("k");
    for (const auto &[valor, texto] : casos) {
        c.setValor(valor);
        c.GrabaIni();
        // The whole file is compared after every write, so each write must replace the previous
        // value of k rather than add a second line, and must keep CRLF endings.
        EXPECT_EQ(Leer(ini()), "[S]\r\nk=" + texto + "\r\n") << valor.toString().toStdString();
    }
}

// A key not yet in the section goes after that section's last key, before the [T] header, not at
// the end of the file.
TEST_F(Perfilon, WriteAppendsANewKeyAsTheSectionsLastLine)
{
    Escribir(ini(), "[S]\r\na=1\r\n[T]\r\nb=2\r\n");
    ControlPerfilon c;
    c.setArchivo(ini());
    c.setSeccion("S");
    c.setLLave("nueva");
    c.setValor("x");
    c.GrabaIni();
    EXPECT_EQ(Leer(ini()), "[S]\r\na=1\r\nnueva=x\r\n[T]\r\nb=2\r\n");
}

TEST_F(Perfilon, RefusedWriteReportsNothing)
{
    const QByteArray antes = "[S]\r\nk=1\r\n";
    Escribir(ini(), antes);
    // Only owner read is left, so opening the file for writing is refused.
    ASSERT_TRUE(QFile::setPermissions(ini(), QFile::ReadOwner));
    ControlPerfilon c;
    c.setArchivo(ini());
    c.setSeccion("S");
    c.setLLave("k");
    c.setValor("2");
    c.GrabaIni();
    // The second write targets a folder that does not exist; GrabaIni must neither create the
    // folder nor report anything.
    c.setArchivo(ruta("falta/perfil.ini"));
    c.GrabaIni();
    EXPECT_EQ(Leer(ini()), antes);
    EXPECT_FALSE(QFile::exists(ruta("falta")));
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

// Calls the widget's WriteProperties slot directly and returns its flat list of alternating names
// and values. If the call cannot be made, the list stays empty.
QVariantList escribirPropiedades(QObject *o)
{
    QVariantList bolsa;
    QMetaObject::invokeMethod(o, "WriteProperties", Qt::DirectConnection, Q_RETURN_ARG(QVariantList, bolsa));
    return bolsa;
}

// WriteProperties lists Archivo, Seccion, Valor and LLave in that order and leaves out any that
// equals its default. ReadProperties resets every property missing from its list to its default
// rather than keeping the current value.
TEST_F(Perfilon, PropertiesPersistInOrderWithDefaultsLeftOut)
{
    ControlPerfilon c;
    QObject *o = c.widget();
    EXPECT_EQ(escribirPropiedades(o), QVariantList{}) << "a new instance stores nothing";

    c.setLLave("Servidor");
    c.setValor(5);
    c.setArchivo("/x/Conexiones.txt");
    c.setSeccion("Local");
    EXPECT_EQ(escribirPropiedades(o), (QVariantList{"Archivo", "/x/Conexiones.txt", "Seccion", "Local", "Valor", 5,
                                                    "LLave", "Servidor"}));
    // An int 0 counts as the default even though the default is a short zero, so Valor is judged
    // by value, not by type.
    c.setValor(0);
    c.setSeccion("");
    EXPECT_EQ(escribirPropiedades(o), (QVariantList{"Archivo", "/x/Conexiones.txt", "LLave", "Servidor"}));

    // Read back: what is missing takes its default.
    ControlPerfilon d;
    // These non-default values show that ReadProperties overwrites properties that are absent from
    // its list.
    d.setArchivo("viejo");
    d.setValor("viejo");
    QMetaObject::invokeMethod(d.widget(), "ReadProperties", Qt::DirectConnection,
                              Q_ARG(QVariantList, (QVariantList{"LLave", "BD"})));
    EXPECT_EQ(d.Archivo(), "");
    EXPECT_EQ(d.Seccion(), "");
    EXPECT_EQ(d.LLave(), "BD");
    EXPECT_EQ(d.Valor().typeId(), QMetaType::Short);
    EXPECT_EQ(d.Valor().toInt(), 0);

    // A string Valor checks that a non-numeric value survives the write and read round trip.
    c.setValor("texto");
    QMetaObject::invokeMethod(d.widget(), "ReadProperties", Qt::DirectConnection,
                              Q_ARG(QVariantList, escribirPropiedades(o)));
    EXPECT_EQ(escribirPropiedades(d.widget()), escribirPropiedades(o));
}

TEST_F(Perfilon, FixedSizeAndRaisedBorder)
{
    ControlPerfilon c;
    QWidget *w = c.widget();
    // The widget stays 34 by 34 whatever resize or setGeometry asks for.
    EXPECT_EQ(w->size(), QSize(34, 34));
    w->resize(200, 90);
    EXPECT_EQ(w->size(), QSize(34, 34));
    w->setGeometry(5, 5, 10, 10);
    EXPECT_EQ(w->size(), QSize(34, 34));

    // grab renders the widget off screen, so its pixels can be checked without showing it. The
    // frame is two pixels of palette colours: light then midlight at the top left, shadow then
    // dark at the bottom right.
    const QImage img = w->grab().toImage();
    ASSERT_EQ(img.size(), QSize(34, 34));
    const QPalette &pal = w->palette();
    EXPECT_EQ(img.pixel(0, 0), pal.light().color().rgb()) << "raised: light outer edge top left";
    EXPECT_EQ(img.pixel(33, 33), pal.shadow().color().rgb()) << "raised: dark outer edge bottom right";
    EXPECT_EQ(img.pixel(1, 1), pal.midlight().color().rgb());
    EXPECT_EQ(img.pixel(32, 32), pal.dark().color().rgb());
    // This point lies inside the frame, on the white picture.
    EXPECT_EQ(img.pixel(15, 20), QColor(Qt::white).rgb()) << "the picture inside";
}

TEST_F(Perfilon, AboutBoxGoesThroughTheModalSeam)
{
    // The queued handler receives the dialog that Acerca opens, records its title and accepts it,
    // and the runner lists the dialog as AcercaPerfilon.
    sx::test::EjecutorGuion dialogos;
    QString titulo;
    dialogos.encolar([&](QDialog &d) {
        titulo = d.windowTitle();
        d.accept();
    });
    ControlPerfilon c;
    c.Acerca();
    EXPECT_EQ(dialogos.ejecutados, QStringList{"AcercaPerfilon"});
    EXPECT_EQ(titulo, "Acerca de Perfilon");
}

TEST_F(Perfilon, WithoutAHostTheComponentShowsTheMessageItself)
{
    // Created with a null parent and without ControlPerfilon, so unique_ptr owns the widget and no
    // host takes its messages.
    std::unique_ptr<QWidget> w(sx::CrearComponente("CtlIni.Perfilon", nullptr));
    ASSERT_TRUE(w);
    QString texto;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    // invokeMethod below blocks until the box closes. The zero-delay timer fires inside the box's
    // own event loop, reads its text and icon, and accepts it.
    QTimer::singleShot(0, [&] {
        if (auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            texto = caja->text();
            icono = caja->icon();
            caja->accept();
        }
    });
    QVariant r;
    ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "LeeIni", Qt::DirectConnection, Q_RETURN_ARG(QVariant, r)));
    EXPECT_EQ(r.toString(), "");
    EXPECT_EQ(texto, "No se ha especificado Llave.");
    EXPECT_EQ(icono, QMessageBox::Critical);
    // The message went straight to a QMessageBox, so the scripted messenger recorded nothing.
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(Perfilon, ControlOutlivedByItsFormDoesNotCrash)
{
    auto forma = std::make_unique<QWidget>();
    ControlPerfilon c(forma.get());
    ASSERT_EQ(c.widget()->parentWidget(), forma.get());
    // Deleting the form also deletes its child widget. The control must then report valido false
    // and answer LeeIni with an empty string without touching the freed widget.
    forma.reset();
    EXPECT_FALSE(c.valido());
    EXPECT_EQ(c.LeeIni(), "");
}

using EntradaSimple = long (*)();
using ObtenerClase = long (*)(const char *, const char *, void **);

TEST_F(Perfilon, EntryPointsAndRegistration)
{
    QLibrary lib(rutaPlugin());
    // The four exported entry points are resolved by name, and the ASSERT stops the test if any is
    // missing.
    auto registrar = reinterpret_cast<EntradaSimple>(lib.resolve("DllRegisterServer"));
    auto desregistrar = reinterpret_cast<EntradaSimple>(lib.resolve("DllUnregisterServer"));
    auto obtener = reinterpret_cast<ObtenerClase>(lib.resolve("DllGetClassObject"));
    auto descargable = reinterpret_cast<EntradaSimple>(lib.resolve("DllCanUnloadNow"));
    ASSERT_TRUE(registrar && desregistrar && obtener && descargable) << lib.errorString().toStdString();

    void *fabrica = nullptr;
    // The class is asked for by its brace-enclosed identifier and the factory interface; the
    // factory returned lists CtlIni.Perfilon as its only identifier.
    EXPECT_EQ(obtener("{6F1D2C3A-8B4E-4E57-9A21-3C5D7E9F0B14}", CTLINI_FABRICA_IID, &fabrica), componentes::S_Ok);
    ASSERT_NE(fabrica, nullptr);
    EXPECT_EQ(static_cast<FabricaComponentes *>(fabrica)->IdentificadoresProgramaticos(),
              QStringList{"CtlIni.Perfilon"});
    // An unknown class gives class-not-available and leaves the output null, and a known class
    // with a foreign interface gives no-interface.
    EXPECT_EQ(obtener("CtlIni.Otro", nullptr, &fabrica), componentes::Class_E_ClassNotAvailable);
    EXPECT_EQ(fabrica, nullptr);
    EXPECT_EQ(obtener("CtlIni.Perfilon", "otra.interfaz", &fabrica), componentes::E_NoInterface);

    {
        ControlPerfilon c;
        // DllCanUnloadNow answers S_False while an instance is alive and S_Ok once the scope has
        // destroyed it.
        EXPECT_EQ(descargable(), componentes::S_False) << "an instance is alive";
    }
    EXPECT_EQ(descargable(), componentes::S_Ok);

    // Registered under another path, the registry's library is the one used.
    ASSERT_TRUE(QDir(dir.path()).mkpath("otra"));
    // A copy registered from a second folder takes precedence over the library beside the
    // executable. The registry is an INI file under the test's config folder, with a Biblioteca
    // value in the group of each identifier.
    const QString copia = ruta("otra/libCtlIni.so");
    ASSERT_TRUE(QFile::copy(rutaPlugin(), copia));
    ASSERT_TRUE(sx::RegistrarBiblioteca(copia));
    QSettings registro(componentes::RutaRegistro(), QSettings::IniFormat);
    EXPECT_TRUE(componentes::RutaRegistro().startsWith(ruta("config")));
    EXPECT_EQ(registro.value("CtlIni.Perfilon/Biblioteca").toString(), copia);
    EXPECT_EQ(sx::BibliotecaDeComponente("CtlIni.Perfilon"), copia);

    ASSERT_TRUE(sx::DesregistrarBiblioteca(copia));
    // Once the copy is unregistered, the lookup falls back to the program's folder.
    EXPECT_EQ(sx::BibliotecaDeComponente("CtlIni.Perfilon"), rutaPlugin());

    // A registry entry whose library is gone falls back to the program's folder.
    ASSERT_TRUE(sx::RegistrarBiblioteca(copia));
    // Registering again and then deleting the file shows that an entry whose library is gone is
    // skipped rather than returned.
    ASSERT_TRUE(QFile::remove(copia));
    EXPECT_EQ(sx::BibliotecaDeComponente("CtlIni.Perfilon"), rutaPlugin());
}

// Runs readelf -d on the library and checks every NEEDED entry against a fixed allow-list, so the
// library links only Qt, the C and C++ run-times and sanitizer libraries, never anything of the
// program.
TEST(PerfilonBiblioteca, NeedsNothingOfTheProgram)
{
    QProcess readelf;
    readelf.start("readelf", {"-d", rutaPlugin()});
    // Waits up to 30 seconds; if readelf cannot be started, this wait fails.
    ASSERT_TRUE(readelf.waitForFinished(30000));
    ASSERT_EQ(readelf.exitCode(), 0);
    const QString salida = QString::fromLocal8Bit(readelf.readAllStandardOutput());
    // Captures the name between brackets on each (NEEDED) line, for example libc.so.6 from "Shared
    // library: [libc.so.6]".
    static const QRegularExpression necesita(R"(\(NEEDED\).*\[([^\]]+)\])");
    // Qt, the C and C++ run-times, and what a sanitizer build pulls in (libasan,
    // libubsan, and Qt Gui's OpenGL libraries when --as-needed is off).
    static const QRegularExpression permitida(R"(^(libQt6(Core|Gui|Widgets)\.so\.6|libstdc\+\+\.so\.6|libgcc_s\.so\.1|libc\.so\.6|libm\.so\.6|libasan\.so\.\d+|libubsan\.so\.\d+|libGLX\.so\.0|libOpenGL\.so\.0)$)");
    QStringList bibliotecas;
    for (auto it = necesita.globalMatch(salida); it.hasNext();)
        bibliotecas << it.next().captured(1);
    // An empty list would mean the pattern matched nothing, which would let the loop below pass
    // vacuously.
    ASSERT_FALSE(bibliotecas.isEmpty()) << salida.toStdString();
    for (const QString &b : bibliotecas)
        EXPECT_TRUE(permitida.match(b).hasMatch()) << "unexpected dependency " << b.toStdString();
}

} // namespace
