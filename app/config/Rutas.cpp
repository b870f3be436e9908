#include "config/Rutas.h"
#include "db/EstadoConexion.h"

#include <QCoreApplication>
#include <QDir>

namespace sx {

QString CarpetaPrograma()
{
    const QString home = qEnvironmentVariable("SALDEXA_HOME");
    return QDir::cleanPath(home.isEmpty() ? QCoreApplication::applicationDirPath() : QDir(home).absolutePath());
}

QString CarpetaConexiones() { return QDir(CarpetaPrograma()).filePath(QStringLiteral("Conexiones")); }

QString RutaCatalogo() { return QDir(CarpetaConexiones()).filePath(QStringLiteral("Conexiones.txt")); }

QChar SeparadorDe(const QString &carpeta) { return db::F_Separador(carpeta); }

QString F_AgregarSeparador(const QString &carpeta)
{
    if (carpeta.endsWith(QLatin1Char('\\')) || carpeta.endsWith(QLatin1Char('/')))
        return carpeta;
    return carpeta + SeparadorDe(carpeta);
}

QString UnirRuta(const QString &carpeta, const QStringList &partes)
{
    return carpeta + partes.join(SeparadorDe(carpeta));
}

} // namespace sx
