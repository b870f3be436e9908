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

bool leerCatalogo(QByteArray &datos, ErrorArchivo *error)
{
    const QString ruta = RutaCatalogo();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!QFileInfo(QFileInfo(ruta).absolutePath()).isDir())
            fallar(error, kErrRutaNoEncontrada);
        else
            fallar(error, f.exists() ? kErrAccesoRuta : kErrArchivoNoEncontrado);
        return false;
    }
    datos = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        fallar(error, kErrAccesoRuta);
        return false;
    }
    return true;
}

} // namespace

bool ExisteCatalogo() { return QFileInfo(RutaCatalogo()).isFile(); }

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
    if (!QDir(programa).mkdir(QStringLiteral("Conexiones")) && !QFileInfo(carpeta).isDir()) {
        fallar(error, kErrAccesoRuta);
        return false;
    }
    return true;
}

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
        QString nombre = ctlini::DecodificarAnsi(c);
        nombre.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        nombres << nombre;
    }
    return nombres;
}

bool CrearEntradaPredeterminada(ControlPerfilon &control, ErrorArchivo *error)
{
    if (!CrearCarpetaConexiones(error))
        return false;
    control.setArchivo(RutaCatalogo());
    control.setSeccion(kConexionPredeterminada);
    const std::pair<const QString &, QString> valores[] = {
        {kLlaveTipo, kTipoLocal},
        {kLlaveNombre, kConexionPredeterminada},
        {kLlaveServidor, QString()},
        {kLlaveProtocolo, kProtocoloTcpIp},
        {kLlaveCarpeta, F_AgregarSeparador(CarpetaPrograma())},
    };
    for (const auto &[llave, valor] : valores) {
        control.setLLave(llave);
        control.setValor(valor);
        control.GrabaIni();
    }
    return true;
}

QString LeerValorConexion(ControlPerfilon &control, const QString &conexion, const QString &llave)
{
    control.setArchivo(RutaCatalogo());
    control.setSeccion(conexion);
    control.setLLave(llave);
    return control.LeeIni();
}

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

void EscribirConexion(ControlPerfilon &control, const DatosConexion &datos)
{
    CrearCarpetaConexiones();
    control.setArchivo(RutaCatalogo());
    control.setSeccion(F_DuplicarApostrofos(datos.nombre));
    const std::pair<const QString &, QString> valores[] = {
        {kLlaveTipo, datos.tipo},
        {kLlaveNombre, F_DuplicarApostrofos(datos.nombre)},
        {kLlaveServidor, F_DuplicarApostrofos(datos.servidor)},
        {kLlaveProtocolo, datos.protocolo},
        {kLlaveCarpeta, F_AgregarSeparador(F_DuplicarApostrofos(datos.carpeta))},
    };
    for (const auto &[llave, valor] : valores) {
        control.setLLave(llave);
        control.setValor(valor);
        control.GrabaIni();
    }
}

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
    const QByteArray buscado = ctlini::CodificarAnsi(QString(QLatin1Char('[') + nombre + QLatin1Char(']')));
    const QByteArray marcado = ctlini::CodificarAnsi(QString(QLatin1Char('*') + nombre + QLatin1Char('*')));
    bool cambio = false;
    for (const ctlini::Linea &l : ctlini::DividirLineas(datos)) {
        if (!ctlini::EsEncabezado(ctlini::Contenido(datos, l)))
            continue;
        // Same length, so line offsets stay valid while replacing.
        qsizetype i = l.inicio;
        const qsizetype fin = l.inicio + l.largo;
        while ((i = datos.indexOf(buscado, i)) >= 0 && i + buscado.size() <= fin) {
            datos.replace(i, buscado.size(), marcado);
            i += buscado.size();
            cambio = true;
        }
    }
    return !cambio || ctlini::EscribirArchivo(RutaCatalogo(), datos);
}

} // namespace sx
