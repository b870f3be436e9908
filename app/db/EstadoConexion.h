// SPDX-License-Identifier: Apache-2.0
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

// The separator a data folder uses: "\" when it ends with "\", uses only "\",
// or has no separator and is empty or ends with ":" (a server prefix or a
// bare drive); "/" otherwise. The one rule wherever a separator is added.
QChar Separador(const QString &carpeta);
// The configuration database under a data folder: the folder followed by
// "System\Config.fdb", with the separator inside chosen by Separador.
QString RutaConfiguracion(const QString &carpeta);

} // namespace sx::db
