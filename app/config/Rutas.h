#pragma once
// Where the program keeps its shared files, and the separator rule for data
// folders that may be Windows paths on a server ("srv1:D:\Datos\") or Linux
// paths ("/srv/datos/").
#include <QString>
#include <QStringList>

namespace sx {

// SALDEXA_HOME when set, else the executable's folder; no final separator.
QString CarpetaPrograma();
// <program folder>/Conexiones
QString CarpetaConexiones();
// <program folder>/Conexiones/Conexiones.txt
QString RutaCatalogo();

// The separator that a path of this style uses (db::F_Separador).
QChar SeparadorDe(const QString &carpeta);
// The folder with a final separator: unchanged when it already ends with '\'
// or '/', otherwise followed by SeparadorDe(carpeta).
QString F_AgregarSeparador(const QString &carpeta);
// carpeta + each part joined by the folder's separator:
// UnirRuta("srv1:D:\Datos\", {"System", "Config.fdb"}) -> "srv1:D:\Datos\System\Config.fdb".
// The folder is taken as it stands (no separator is added after it).
QString UnirRuta(const QString &carpeta, const QStringList &partes);

} // namespace sx
