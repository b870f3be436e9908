// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the program keeps its shared files, and the separator rule for data
// folders that may be Windows paths on a server ("srv1:D:\Datos\") or Linux
// paths ("/srv/datos/").
#include <QString>
#include <QStringList>

namespace sx {

// The private library folder of an installation, relative to the folder of the
// executables (bin/../lib/saldexa).
inline const QString kBibliotecasInstaladas = QStringLiteral("../lib/saldexa");
// Where an installation keeps the Perfilon plugin: a folder below the private
// one, which no packaging tool mistakes for a library folder needing ldconfig.
inline const QString kPluginsInstalados = QStringLiteral("../lib/saldexa/plugins");

// Whether the executables in this folder are an installation (the library
// folder beside them exists) rather than a build tree.
bool EsInstalacion(const QString &carpetaEjecutable);

// The program folder for executables in carpetaEjecutable: SALDEXA_HOME when
// set; for an installation, whose folders are not writable, the per-user
// "$XDG_DATA_HOME/Saldexa" (created when missing); else the executable's
// folder. No final separator.
QString CarpetaProgramaDe(const QString &carpetaEjecutable);
// CarpetaProgramaDe(the running executable's folder).
QString CarpetaPrograma();
// <program folder>/Conexiones
QString CarpetaConexiones();
// <program folder>/Conexiones/Conexiones.txt
QString RutaCatalogo();

// The separator that a path of this style uses (db::Separador).
QChar SeparadorDe(const QString &carpeta);
// The folder with a final separator: unchanged when it already ends with '\'
// or '/', otherwise followed by SeparadorDe(carpeta).
QString AgregarSeparador(const QString &carpeta);
// carpeta + each part joined by the folder's separator:
// UnirRuta("srv1:D:\Datos\", {"System", "Config.fdb"}) -> "srv1:D:\Datos\System\Config.fdb".
// The folder is taken as it stands (no separator is added after it).
QString UnirRuta(const QString &carpeta, const QStringList &partes);

} // namespace sx
