// SPDX-License-Identifier: Apache-2.0
#include "config/Catalogo.h"

#include "config/ControlPerfilon.h"
#include "config/Rutas.h"
#include "profile/TextoPerfil.h"
#include "ui/Entrada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sx {
namespace {

ErrorArchivo errorDe(int numero)
{
    switch (numero) {
    case kErrArchivoNoEncontrado: return {numero, QStringLiteral("No se ha encontrado el archivo")};
    case kErrRutaNoEncontrada: return {numero, QStringLiteral("No se ha encontrado la ruta de acceso")};
    default: return {kErrAccesoRuta, QStringLiteral("Error de acceso a la ruta o el archivo")};
    }
}

void fallar(ErrorArchivo *error, int numero)
{
    if (error)
        *error = errorDe(numero);
}

// Reads the whole catalogue into datos. When the open fails, the error names one of three causes:
// the file's folder is not a directory (76), the file exists but cannot be opened (75), or the
// folder exists and the file does not (53). datos is assigned only after a successful open.
bool leerCatalogo(QByteArray &datos, ErrorArchivo *error)
{
    const QString ruta = RutaCatalogo();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        // The parent of the catalogue path is tested, not the file itself, so a missing Conexiones
        // folder reports "path not found" rather than "file not found".
        if (!QFileInfo(QFileInfo(ruta).absolutePath()).isDir())
            fallar(error, kErrRutaNoEncontrada);
        else
            fallar(error, f.exists() ? kErrAccesoRuta : kErrArchivoNoEncontrado);
        return false;
    }
    datos = f.readAll();
    // readAll gives back whatever it managed to read, so the device's error state is what tells a
    // complete read from a short one.
    if (f.error() != QFileDevice::NoError) {
        fallar(error, kErrAccesoRuta);
        return false;
    }
    return true;
}

} // namespace

// A directory or any other non-file at the catalogue path counts as no catalogue.
bool ExisteCatalogo() { return QFileInfo(RutaCatalogo()).isFile(); }

// Only the last folder level is made: when the program folder itself is missing the result is 76
// and nothing is created.
bool CrearCarpetaConexiones(ErrorArchivo *error)
{
    const QString carpeta = CarpetaConexiones();
    if (QFileInfo(carpeta).isDir())
        return true;
    const QString programa = CarpetaPrograma();
    if (!QFileInfo(programa).isDir()) {
        fallar(error, kErrRutaNoEncontrada);
        return false;
    }
    // mkdir also fails when the folder appeared after the first check, so the folder is tested
    // again and that case counts as success.
    if (!QDir(programa).mkdir(QStringLiteral("Conexiones")) && !QFileInfo(carpeta).isDir()) {
        fallar(error, kErrAccesoRuta);
        return false;
    }
    return true;
}

// An unreadable catalogue and a catalogue with no sections both give an empty list; only *error
// tells them apart.
QStringList ListarConexiones(ErrorArchivo *error)
{
    QStringList nombres;
    QByteArray datos;
    if (!leerCatalogo(datos, error))
        return nombres;
    for (const ctlini::Linea &l : ctlini::DividirLineas(datos)) {
        const QByteArrayView c = ctlini::Contenido(datos, l);
        if (!ctlini::EsEncabezado(c))
            continue;
        // The header is decoded from the file's ANSI code page and every bracket is removed, not
        // only the outer ones, so "[Oficina]" gives "Oficina" and "[a]b]" gives "ab".
        QString nombre = ctlini::DecodificarAnsi(c);
        nombre.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        nombres << nombre;
    }
    return nombres;
}

// The section is set once, and then each key is set and stored with its own GrabaIni. After the
// folder step succeeds the result is true, whatever the writes did.
bool CrearEntradaPredeterminada(ControlPerfilon &control, ErrorArchivo *error)
{
    if (!CrearCarpetaConexiones(error))
        return false;
    control.setArchivo(RutaCatalogo());
    control.setSeccion(kConexionPredeterminada);
    // The pairs hold references to the key constants, which are namespace-scope inline objects and
    // so outlive the array.
    const std::pair<const QString &, QString> valores[] = {
        {kLlaveTipo, kTipoLocal},
        {kLlaveNombre, kConexionPredeterminada},
        {kLlaveServidor, QString()},
        {kLlaveProtocolo, kProtocoloTcpIp},
        {kLlaveCarpeta, AgregarSeparador(CarpetaPrograma())},
    };
    for (const auto &[llave, valor] : valores) {
        control.setLLave(llave);
        control.setValor(valor);
        control.GrabaIni();
    }
    return true;
}

// The control is left pointed at the catalogue, this section and this key, and RegistrarEmpresa
// depends on that state.
QString LeerValorConexion(ControlPerfilon &control, const QString &conexion, const QString &llave)
{
    control.setArchivo(RutaCatalogo());
    control.setSeccion(conexion);
    control.setLLave(llave);
    return control.LeeIni();
}

// Each of the five reads points the control at the file and section again, so the order of reads
// has no effect on the result.
DatosConexion LeerConexion(ControlPerfilon &control, const QString &conexion)
{
    DatosConexion d;
    d.tipo = LeerValorConexion(control, conexion, kLlaveTipo);
    d.nombre = LeerValorConexion(control, conexion, kLlaveNombre);
    d.servidor = LeerValorConexion(control, conexion, kLlaveServidor);
    d.protocolo = LeerValorConexion(control, conexion, kLlaveProtocolo);
    d.carpeta = LeerValorConexion(control, conexion, kLlaveCarpeta);
    return d;
}

// Checks are made per field in the order name, server, folder, and within a field as follows:
// unstorable characters, blanks at either end, brackets (name only), then length. Only the first
// problem found is returned, so the user sees one message at a time.
ProblemaConexion RevisarConexion(const DatosConexion &datos)
{
    const struct {
        CampoConexion campo;
        QString texto;     // as it would be stored
        const char *sujeto;
        const char *pronombre; // "corríjalo" / "corríjala"
    } campos[] = {
        {CampoConexion::Nombre, F_DuplicarApostrofos(datos.nombre), "El nombre de la conexión", "lo"},
        {CampoConexion::Servidor, F_DuplicarApostrofos(datos.servidor), "El servidor", "lo"},
        {CampoConexion::Carpeta, AgregarSeparador(F_DuplicarApostrofos(datos.carpeta)), "La carpeta de datos",
         "la"},
    };
    for (const auto &c : campos) {
        const QString sujeto = QString::fromUtf8(c.sujeto);
        const QString cierre =
            QStringLiteral(" Por favor corríja") + QLatin1String(c.pronombre) + QStringLiteral(" antes de continuar.");
        const QString &t = c.texto;
        QString fuera; // characters the code page does not hold, each once
        // The loop walks by code point so that a surrogate pair is tested as one character. A high
        // surrogate in the last position is taken alone.
        for (qsizetype i = 0; i < t.size();) {
            const char32_t cp = t.at(i).isHighSurrogate() && i + 1 < t.size()
                ? QChar::surrogateToUcs4(t.at(i), t.at(i + 1))
                : t.at(i).unicode();
            // A code point above 0xFFFF, such as U+1F600, takes two UTF-16 units, so caracter
            // holds both and i advances by 2.
            const QString caracter = t.mid(i, cp > 0xFFFF ? 2 : 1);
            i += caracter.size();
            // Characters below 0x20 (tab, line feed and the like) are refused even when the code
            // page holds them. fuera keeps each refused character once, in order of first
            // appearance.
            if ((!ctlini::RepresentableEnAnsi(caracter) || cp < 0x20) && !fuera.contains(caracter))
                fuera += caracter;
        }
        if (!fuera.isEmpty()) {
            // Control characters are named by code; the others shown as they are.
            QStringList muestra;
            // The iteration is over UTF-16 units, so a refused surrogate pair stays among the
            // visible characters. Only true control codes are named by number, for example a tab
            // as "(código 9)".
            for (const QChar ch : fuera)
                if (ch.unicode() < 0x20)
                    muestra << QStringLiteral("(código %1)").arg(ch.unicode());
            QString visibles = fuera;
            visibles.removeIf([](QChar ch) { return ch.unicode() < 0x20; });
            // The visible characters come first as one run, followed by the control codes. A
            // refused letter X plus a line feed reads "X (código 10)".
            if (!visibles.isEmpty())
                muestra.prepend(visibles);
            return {c.campo, sujeto + QStringLiteral(" tiene caracteres que el archivo de conexiones no puede guardar: ")
                                 + muestra.join(QLatin1Char(' ')) + QLatin1Char('.') + cierre};
        }
        const auto blanco = [](QChar ch) { return ch == QLatin1Char(' ') || ch == QLatin1Char('\t'); };
        // Only space and tab are tested here, because line breaks have already been refused as
        // control characters.
        if (!t.isEmpty() && (blanco(t.front()) || blanco(t.back())))
            return {c.campo, sujeto + QStringLiteral(" no puede empezar ni terminar con espacios.") + cierre};
        if (c.campo == CampoConexion::Nombre && (t.contains(QLatin1Char('[')) || t.contains(QLatin1Char(']'))))
            return {c.campo, sujeto + QStringLiteral(" no puede llevar corchetes ([ o ]).") + cierre};
        // The length is measured on the stored form, so "O'Brien" counts 8. c.pronombre[1] is 'o'
        // or 'a', which gives "largo" or "larga".
        if (t.size() > kLargoMaximoValor)
            return {c.campo, sujeto + QStringLiteral(" es demasiado larg") + QLatin1Char(c.pronombre[1])
                                 + QStringLiteral(": el archivo de conexiones guarda hasta ")
                                 + QString::number(kLargoMaximoValor)
                                 + QStringLiteral(" caracteres (cada apóstrofo cuenta dos veces).") + cierre};
    }
    // A default ProblemaConexion has campo Ninguno, which converts to false, so callers read it as
    // "nothing wrong".
    return {};
}

bool EscribirConexion(ControlPerfilon &control, const DatosConexion &datos)
{
    // Such a text would leave a section that reads back as something else.
    if (datos.nombre.isEmpty() || RevisarConexion(datos))
        return false;
    // The result is ignored: a folder that could not be made shows up as a value that does not
    // read back.
    CrearCarpetaConexiones();
    // The section name is the name with apostrophes doubled, the same text stored under "Nombre".
    // ListarConexiones returns this same form.
    const QString seccion = F_DuplicarApostrofos(datos.nombre);
    control.setArchivo(RutaCatalogo());
    control.setSeccion(seccion);
    const std::pair<const QString &, QString> valores[] = {
        {kLlaveTipo, datos.tipo},
        {kLlaveNombre, F_DuplicarApostrofos(datos.nombre)},
        {kLlaveServidor, F_DuplicarApostrofos(datos.servidor)},
        {kLlaveProtocolo, datos.protocolo},
        {kLlaveCarpeta, AgregarSeparador(F_DuplicarApostrofos(datos.carpeta))},
    };
    for (const auto &[llave, valor] : valores) {
        control.setLLave(llave);
        control.setValor(valor);
        control.GrabaIni();
    }
    // The control reports nothing: what reads back is what was stored.
    for (const auto &[llave, valor] : valores)
        if (LeerValorConexion(control, seccion, llave) != valor)
            return false;
    // Reached only when all five values read back exactly as written.
    return true;
}

// Only the key and the value are set. File and section are whatever the last call left, so this
// must follow a read or write of the chosen connection on the same control.
void RegistrarEmpresa(ControlPerfilon &control, const QString &nombreCorto)
{
    control.setLLave(kLlaveBD);
    control.setValor(nombreCorto);
    control.GrabaIni();
}

bool EliminarConexion(const QString &nombre)
{
    if (!ExisteCatalogo() || nombre.isEmpty())
        return true;
    // A name the file's code page cannot hold cannot stand in it either.
    if (!ctlini::RepresentableEnAnsi(nombre))
        return true;
    QByteArray datos;
    if (!leerCatalogo(datos, nullptr))
        return false;
    // buscado and marcado differ only in their first and last bytes. In the single-byte code page
    // both have the same length, so the line offsets from DividirLineas remain valid after each
    // replacement.
    const QByteArray buscado = ctlini::CodificarAnsi(QString(QLatin1Char('[') + nombre + QLatin1Char(']')));
    const QByteArray marcado = ctlini::CodificarAnsi(QString(QLatin1Char('*') + nombre + QLatin1Char('*')));
    bool cambio = false;
    for (const ctlini::Linea &l : ctlini::DividirLineas(datos)) {
        if (!ctlini::EsEncabezado(ctlini::Contenido(datos, l)))
            continue;
        // Same length, so line offsets stay valid while replacing.
        qsizetype i = l.inicio;
        const qsizetype fin = l.inicio + l.largo;
        // indexOf searches the whole buffer from i. The bound fin keeps each replacement inside
        // this header line, and the first match found beyond the line ends the search for that
        // line.
        while ((i = datos.indexOf(buscado, i)) >= 0 && i + buscado.size() <= fin) {
            datos.replace(i, buscado.size(), marcado);
            // The search skips past the replaced text, so the marked bytes are never searched
            // again.
            i += buscado.size();
            cambio = true;
        }
    }
    // The file is rewritten only when some header changed, so an unknown name returns true and
    // leaves the file untouched.
    return !cambio || ctlini::EscribirArchivo(RutaCatalogo(), datos);
}

} // namespace sx
