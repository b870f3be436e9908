// SPDX-License-Identifier: Apache-2.0
#include "config/Componentes.h"

#include "config/Rutas.h"
#include "profile/ComponentesQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QSettings>
#include <QWidget>

#include <map>
#include <memory>

namespace sx {
namespace {

// A library serves progId only when the path is a regular file, its plugin metadata carries the
// factory IID, and its "ProgIds" array holds progId, compared case-insensitively. The decision
// rests on metadata alone; no factory is created.
bool sirve(const QString &ruta, const QString &progId)
{
    if (!QFileInfo(ruta).isFile())
        return false;
    QPluginLoader cargador(ruta);
    const QJsonObject meta = cargador.metaData();
    if (meta.value(QStringLiteral("IID")).toString() != QLatin1String(CTLINI_FABRICA_IID))
        return false;
    const QJsonArray ids = meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("ProgIds")).toArray();
    for (const auto &id : ids)
        if (id.toString().compare(progId, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

using EntradaDll = long (*)();

// The entry point is resolved as a function that takes no arguments and returns long. The result
// is true only when the symbol exists and returns S_Ok.
bool llamar(const QString &ruta, const char *entrada)
{
    QLibrary biblioteca(ruta);
    auto f = reinterpret_cast<EntradaDll>(biblioteca.resolve(entrada));
    return f && f() == componentes::S_Ok;
}

} // namespace

QString BibliotecaDeComponente(const QString &progId)
{
    QSettings registro(componentes::RutaRegistro(), QSettings::IniFormat);
    const QString registrada = registro.value(progId + QLatin1Char('/') + componentes::kBiblioteca).toString();
    // A registered path that no longer serves progId, whether moved, deleted or replaced, is
    // ignored and the folder search runs instead.
    if (!registrada.isEmpty() && sirve(registrada, progId))
        return registrada;
    // Beside the program (a build tree), then the installation's library folder.
    const QDir programa(QCoreApplication::applicationDirPath());
    // The program folder is searched before the installed plugin folder, and files within each are
    // taken in name order, so the first suitable library alphabetically wins.
    for (const QDir &carpeta : {programa, QDir(programa.filePath(kPluginsInstalados))})
        for (const QFileInfo &f : carpeta.entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name))
            if (sirve(f.absoluteFilePath(), progId))
                return f.absoluteFilePath();
    return QString();
}

QWidget *CrearComponente(const QString &progId, QWidget *padre, QString *error)
{
    const QString ruta = BibliotecaDeComponente(progId);
    if (ruta.isEmpty()) {
        if (error)
            *error = QStringLiteral("No se encuentra el componente \"%1\": no está registrado ni está junto al programa.")
                         .arg(progId);
        return nullptr;
    }
    // Libraries stay loaded for the life of the program, as components' code may
    // still run from queued events after an instance is gone. The loaders are
    // owned here; deleting one at exit does not unload its library.
    static std::map<QString, std::unique_ptr<QPluginLoader>> cargadores;
    // There is one loader per library path, so every later instance from the same library reuses
    // the factory already loaded.
    std::unique_ptr<QPluginLoader> &cargador = cargadores[ruta];
    if (!cargador)
        cargador = std::make_unique<QPluginLoader>(ruta);
    // instance() loads the library on its first call. A null result means the load or the cast
    // failed, and errorString then gives the loader's reason.
    auto *fabrica = qobject_cast<FabricaComponentes *>(cargador->instance());
    QWidget *w = fabrica ? fabrica->CrearInstancia(progId, padre) : nullptr;
    if (!w && error)
        *error = QStringLiteral("No se puede crear el componente \"%1\" de %2: %3")
                     .arg(progId, ruta, fabrica ? QStringLiteral("la biblioteca no lo ofrece") : cargador->errorString());
    return w;
}

bool RegistrarBiblioteca(const QString &ruta) { return llamar(ruta, "DllRegisterServer"); }
bool DesregistrarBiblioteca(const QString &ruta) { return llamar(ruta, "DllUnregisterServer"); }

} // namespace sx
