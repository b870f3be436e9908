#pragma once
// Program-wide connection state: empty at start, filled by the login and the
// company selection, never cleared.
#include <QString>

namespace sx::db {

struct EstadoConexion {
    QString UsuarioBD;
    QString ClaveBD;
    QString CarpetaDatos;
    QString RutaConfiguracion;
    QString EmpresaActual;
    QString UsuarioSesion;
    QString UltimoError;
};

EstadoConexion &Estado();

// Database target: 1 the configuration database, any other value the company's.
enum DestinoBD : short { BD_CONFIGURACION = 1, BD_EMPRESA = 2 };

QString F_CadenaConexion(short destino);

// The separator to add after a data folder: "\" when the folder ends with "\"
// or has no "/" (a Windows path, or no separator at all), "/" otherwise.
QChar F_Separador(const QString &carpeta);
// The configuration database under a data folder: the folder followed by
// "System\Config.fdb", with the separator inside chosen by F_Separador.
QString F_RutaConfiguracion(const QString &carpeta);

} // namespace sx::db
