// SPDX-License-Identifier: Apache-2.0
#include "db/EstadoConexion.h"

#include <QRegularExpression>

namespace sx::db {

EstadoConexion &Estado()
{
    static EstadoConexion estado;
    return estado;
}

QChar Separador(const QString &carpeta)
{
    // Windows paths on a Windows server keep "\"; Linux paths take "/".
    const QChar barra(u'/'), invertida(u'\\');
    if (carpeta.endsWith(invertida))
        return invertida;
    if (carpeta.endsWith(barra))
        return barra;
    if (carpeta.contains(invertida) && !carpeta.contains(barra))
        return invertida;
    if (carpeta.contains(barra))
        return barra;
    // No separator at all: nothing, a server prefix ("srv1:") or a bare drive
    // ("D:", "srv1:D:") is the Windows notation; a plain name is a Linux one.
    static const QRegularExpression windows(QStringLiteral("^$|:$"));
    return windows.match(carpeta).hasMatch() ? invertida : barra;
}

QString RutaConfiguracion(const QString &carpeta)
{
    return carpeta + QStringLiteral("System") + Separador(carpeta) + QStringLiteral("Config.fdb");
}

QString F_CadenaConexion(short destino)
{
    const EstadoConexion &e = Estado();
    QString c = QStringLiteral("Provider=MSDASQL.1;Extended Properties=Driver=Firebird/InterBase(r) driver;Dbname=");
    if (destino == BD_CONFIGURACION) {
        c += e.RutaConfiguracion;
        c += QStringLiteral(";JDBCDRIVER=IscDbc;NoWait=Y;Dialect=3;PWD=");
        c += e.ClaveBD;
        c += QStringLiteral(";UID=");
        c += e.UsuarioBD;
    } else {
        c += e.CarpetaDatos;
        c += e.EmpresaActual;
        c += QStringLiteral(".FDB;JDBCDRIVER=IscDbc;NoWait=Y;Dialect=3;PWD=");
        c += e.ClaveBD;
        c += QStringLiteral(";UID=SYSDBA");
    }
    return c;
}

} // namespace sx::db
