// SPDX-License-Identifier: Apache-2.0
#include "profile/PluginCtlIni.h"

#include "profile/Perfilon.h"

#include <QSettings>
#include <QString>

#include <dlfcn.h>

namespace ctlini {

// The factory offers exactly one programmatic identifier, the one CrearInstancia accepts.
QStringList FabricaCtlIni::IdentificadoresProgramaticos() const { return {kProgIdPerfilon}; }

QWidget *FabricaCtlIni::CrearInstancia(const QString &progId, QWidget *padre)
{
    // Either the ProgID or the CLSID makes a Perfilon, compared without regard to case; any other
    // name gets nullptr and no widget is created.
    if (progId.compare(kProgIdPerfilon, Qt::CaseInsensitive) == 0
        || progId.compare(kClsidPerfilon, Qt::CaseInsensitive) == 0)
        return new Perfilon(padre);
    return nullptr;
}

} // namespace ctlini

// The four entry points of a self-registering component library. They only
// record the library in the per-user registry or hand over to Qt's plugin
// machinery, which plays the component runtime.
extern "C" {

QObject *qt_plugin_instance(); // generated for Q_PLUGIN_METADATA

Q_DECL_EXPORT long DllRegisterServer();
Q_DECL_EXPORT long DllUnregisterServer();
Q_DECL_EXPORT long DllGetClassObject(const char *clsid, const char *iid, void **objeto);
Q_DECL_EXPORT long DllCanUnloadNow();

long DllRegisterServer()
{
    // dladdr on this function's own address gives the path of the loaded library file; without a
    // path nothing is written and E_Fail is returned.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&DllRegisterServer), &info) || !info.dli_fname)
        return componentes::E_Fail;
    // The registry is an INI file with one group per ProgID holding the library path and the
    // CLSID; sync flushes it so that status() reports the outcome of the write itself.
    QSettings registro(componentes::RutaRegistro(), QSettings::IniFormat);
    registro.beginGroup(ctlini::kProgIdPerfilon);
    registro.setValue(componentes::kBiblioteca, QString::fromLocal8Bit(info.dli_fname));
    registro.setValue(componentes::kClsid, ctlini::kClsidPerfilon);
    registro.endGroup();
    registro.sync();
    return registro.status() == QSettings::NoError ? componentes::S_Ok : componentes::E_Fail;
}

long DllUnregisterServer()
{
    QSettings registro(componentes::RutaRegistro(), QSettings::IniFormat);
    // Removing the group deletes both keys written by DllRegisterServer.
    registro.remove(ctlini::kProgIdPerfilon);
    registro.sync();
    return registro.status() == QSettings::NoError ? componentes::S_Ok : componentes::E_Fail;
}

long DllGetClassObject(const char *clsid, const char *iid, void **objeto)
{
    // A null out pointer fails at once; otherwise it is cleared first so that every later failure
    // leaves it null.
    if (!objeto)
        return componentes::E_Fail;
    *objeto = nullptr;
    // A null clsid becomes an empty string, which matches neither name and ends in
    // Class_E_ClassNotAvailable; the ProgID is accepted here as well as the CLSID.
    const QString clase = QString::fromLatin1(clsid ? clsid : "");
    if (clase.compare(ctlini::kClsidPerfilon, Qt::CaseInsensitive) != 0
        && clase.compare(ctlini::kProgIdPerfilon, Qt::CaseInsensitive) != 0)
        return componentes::Class_E_ClassNotAvailable;
    // A null iid is taken as a request for the factory interface.
    if (iid && qstrcmp(iid, CTLINI_FABRICA_IID) != 0)
        return componentes::E_NoInterface;
    *objeto = qobject_cast<FabricaComponentes *>(qt_plugin_instance());
    return *objeto ? componentes::S_Ok : componentes::E_Fail;
}

long DllCanUnloadNow()
{
    // S_False while any Perfilon instance is still alive, so the host keeps the library loaded.
    return ctlini::Perfilon::Vivas() == 0 ? componentes::S_Ok : componentes::S_False;
}

} // extern "C"
