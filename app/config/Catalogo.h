// SPDX-License-Identifier: Apache-2.0
#pragma once
// The connection catalogue: <program folder>/Conexiones/Conexiones.txt, one
// section per connection, shared by all users. Values are read and written
// through a Perfilon control; listing and deleting work on the file's text.
#include <QString>
#include <QStringList>

namespace sx {

class ControlPerfilon;

inline const QString kLlaveTipo = QStringLiteral("Tipo de conexion");
inline const QString kLlaveNombre = QStringLiteral("Nombre");
inline const QString kLlaveServidor = QStringLiteral("Servidor");
inline const QString kLlaveProtocolo = QStringLiteral("Protocolo");
inline const QString kLlaveCarpeta = QStringLiteral("Carpeta de datos");
inline const QString kLlaveBD = QStringLiteral("BD");
inline const QString kConexionPredeterminada = QStringLiteral("Local");
inline const QString kTipoLocal = QStringLiteral("Local");
inline const QString kTipoRemota = QStringLiteral("Remota");
inline const QString kProtocoloTcpIp = QStringLiteral("TCP/IP");

// A failure of the file work done while the login form opens, numbered as the
// program's run-time errors are: 76 path not found, 53 file not found,
// 75 path/file access error.
struct ErrorArchivo {
    int numero = 0;
    QString descripcion;
    explicit operator bool() const { return numero != 0; }
};
inline constexpr int kErrArchivoNoEncontrado = 53;
inline constexpr int kErrAccesoRuta = 75;
inline constexpr int kErrRutaNoEncontrada = 76;

// The catalogue counts as existing when it is a regular file.
bool ExisteCatalogo();
// Creates <program folder>/Conexiones when missing; false (and *error) when it
// still does not exist afterwards.
bool CrearCarpetaConexiones(ErrorArchivo *error = nullptr);

// 1. The connection names in file order, duplicates kept: every section header
//    line (first non-blank character "[") with all "[" and "]" removed, the rest
//    of the line unchanged. Other lines, values holding "[" among them, are not names.
QStringList ListarConexiones(ErrorArchivo *error = nullptr);

// 2. Creates the folder when missing and writes the default entry "Local"
//    (type "Local", name "Local", no server, "TCP/IP", the program folder with
//    a final separator). The caller then lists kConexionPredeterminada.
//    false (and *error) only when the folder could not be made.
bool CrearEntradaPredeterminada(ControlPerfilon &control, ErrorArchivo *error = nullptr);

// 3. One value of a connection (empty when the section or key is missing).
//    Points the control at the catalogue and the connection's section.
QString LeerValorConexion(ControlPerfilon &control, const QString &conexion, const QString &llave);

struct DatosConexion {
    QString tipo;
    QString nombre;
    QString servidor;
    QString protocolo;
    QString carpeta;
};
// The five values the connection editor shows, read in the order of the table.
DatosConexion LeerConexion(ControlPerfilon &control, const QString &conexion);

// A text the catalogue cannot store so that it reads back the same, found
// before anything is written: the field at fault and a message saying why.
enum class CampoConexion { Ninguno, Nombre, Servidor, Carpeta };
struct ProblemaConexion {
    CampoConexion campo = CampoConexion::Ninguno;
    QString mensaje;
    explicit operator bool() const { return campo != CampoConexion::Ninguno; }
};
// The longest value a read gives back whole.
inline constexpr int kLargoMaximoValor = 254;
// Checks the name, server and folder as they would be stored (apostrophes
// doubled, the folder's final separator): characters outside Windows-1252,
// line breaks, blanks at either end, more than kLargoMaximoValor characters,
// and in the name "[" or "]", which would break its section header.
ProblemaConexion RevisarConexion(const DatosConexion &datos);

// 4. Writes a connection from the editor's texts as typed: section and "Nombre"
//    with apostrophes doubled, server and folder too, the folder with its final
//    separator. Creates the folder first. True only when every value then
//    reads back as written (false for a read-only file, a missing folder, or a
//    name RevisarConexion refuses).
bool EscribirConexion(ControlPerfilon &control, const DatosConexion &datos);

// 5. "BD" = the company's short name, on the control still pointed at the
//    chosen connection.
void RegistrarEmpresa(ControlPerfilon &control, const QString &nombreCorto);

// 6. Marks connection `nombre` deleted: its header line "[nombre]" becomes
//    "*nombre*" (exact, case-sensitive); only header lines are rewritten and
//    every other byte stays. Nothing happens for a missing file or an empty
//    name. false when the file could not be read or rewritten (it is then
//    left exactly as it was).
bool EliminarConexion(const QString &nombre);

} // namespace sx
