// SPDX-License-Identifier: Apache-2.0
#include "config/Rutas.h"
#include "db/EstadoConexion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sx {

bool EsInstalacion(const QString &carpetaEjecutable)
{
    // Relative to the executable folder. For example, "/usr/bin" is checked as
    // "/usr/bin/../lib/saldexa".
    return QFileInfo(QDir(carpetaEjecutable).filePath(kBibliotecasInstaladas)).isDir();
}

QString CarpetaProgramaDe(const QString &carpetaEjecutable)
{
    // A non-empty SALDEXA_HOME is made absolute against the current directory. It is not checked
    // or created.
    const QString home = qEnvironmentVariable("SALDEXA_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    if (!EsInstalacion(carpetaEjecutable))
        return QDir::cleanPath(carpetaEjecutable);
    const QString propia =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Saldexa"));
    // The result of mkpath is not checked, so the path is returned even when the folder could not
    // be made.
    QDir().mkpath(propia);
    return QDir::cleanPath(propia);
}

QString CarpetaPrograma() { return CarpetaProgramaDe(QCoreApplication::applicationDirPath()); }

QString CarpetaConexiones() { return QDir(CarpetaPrograma()).filePath(QStringLiteral("Conexiones")); }

QString RutaCatalogo() { return QDir(CarpetaConexiones()).filePath(QStringLiteral("Conexiones.txt")); }

QChar SeparadorDe(const QString &carpeta) { return db::Separador(carpeta); }

QString AgregarSeparador(const QString &carpeta)
{
    // Either separator counts as final, whatever the folder's style.
    if (carpeta.endsWith(QLatin1Char('\\')) || carpeta.endsWith(QLatin1Char('/')))
        return carpeta;
    return carpeta + SeparadorDe(carpeta);
}

QString UnirRuta(const QString &carpeta, const QStringList &partes)
{
    // No separator is put between carpeta and the first part. An empty partes returns carpeta
    // unchanged.
    return carpeta + partes.join(SeparadorDe(carpeta));
}

} // namespace sx
