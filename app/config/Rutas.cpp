#include "config/Rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace sx {

QString CarpetaPrograma()
{
    const QString home = qEnvironmentVariable("SALDEXA_HOME");
    return QDir::cleanPath(home.isEmpty() ? QCoreApplication::applicationDirPath() : QDir(home).absolutePath());
}

QString CarpetaConexiones() { return QDir(CarpetaPrograma()).filePath(QStringLiteral("Conexiones")); }

QString RutaCatalogo() { return QDir(CarpetaConexiones()).filePath(QStringLiteral("Conexiones.txt")); }

QChar SeparadorDe(const QString &carpeta)
{
    const QChar barra(QLatin1Char('/')), invertida(QLatin1Char('\\'));
    if (carpeta.endsWith(invertida))
        return invertida;
    if (carpeta.endsWith(barra))
        return barra;
    if (carpeta.contains(invertida) && !carpeta.contains(barra))
        return invertida;
    // A bare drive, alone or after a server name: "D:", "srv1:D:".
    static const QRegularExpression unidad(QStringLiteral("(^|:)[A-Za-z]:$"));
    if (unidad.match(carpeta).hasMatch())
        return invertida;
    return barra;
}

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
