// SPDX-License-Identifier: Apache-2.0
#include "ErpFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <mutex>

namespace sx::test {

namespace {

// Template databases built once per process, kept until it ends.
struct Plantilla {
    std::unique_ptr<QTemporaryDir> dir;
    QString empresa;
    QString configuracion;
    QString error;
};

// Builds each kind of template once per process. The mutex covers both the lookup and the build,
// so a second caller of the same kind waits and then gets the finished entry. A failed build is
// stored with its error and returned as is on later calls, never retried. The returned reference
// stays valid because std::map entries do not move when others are added.
const Plantilla &plantilla(DatosErp::Datos datos)
{
    static std::mutex m;
    static std::map<DatosErp::Datos, Plantilla> hechas;
    std::lock_guard<std::mutex> candado(m);
    auto it = hechas.find(datos);
    if (it != hechas.end())
        return it->second;

    Plantilla p;
    p.dir = std::make_unique<QTemporaryDir>();
    if (!p.dir->isValid()) {
        p.error = QStringLiteral("No se pudo crear la carpeta temporal de la plantilla.");
    } else {
        erpsim::Opciones o;
        o.datosEjemplo = datos == DatosErp::Datos::ConEjemplo;
        o.escriturasAsincronas = true;
        const erpsim::Resultado c = erpsim::CrearBaseConfiguracion(p.dir->path(), {QStringLiteral("DEMO")}, true);
        // The company is created only when the configuration succeeded; otherwise c's failure is
        // passed on as e.
        const erpsim::Resultado e = c ? erpsim::CrearEmpresa(p.dir->path(), QStringLiteral("DEMO"), o) : c;
        if (!e)
            p.error = e.error;
        // Paths are filled even after a failure, but callers read error first and stop there.
        p.configuracion = erpsim::RutaConfiguracion(p.dir->path());
        p.empresa = erpsim::RutaEmpresa(p.dir->path(), QStringLiteral("DEMO"));
    }
    return hechas.emplace(datos, std::move(p)).first->second;
}

// Creates the destination's parent folder first. QFile::copy does not overwrite, so an existing
// destination counts as a failure.
bool copiar(const QString &de, const QString &a, QString &error)
{
    if (!QDir().mkpath(QFileInfo(a).absolutePath()) || !QFile::copy(de, a)) {
        error = QStringLiteral("No se pudo copiar %1 a %2.").arg(de, a);
        return false;
    }
    // Owner and group get read and write on the copy, whatever the template file had; a failed
    // permission change is not reported.
    QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                 | QFileDevice::WriteGroup);
    return true;
}

} // namespace

// anterior_ is taken before any step that can fail, so the destructor restores the same state on
// every path.
DatosErp::DatosErp(Datos datos, const QStringList &empresas) : anterior_(db::Estado())
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("No se pudo crear la carpeta temporal.");
        return;
    }
    const Plantilla &p = plantilla(datos);
    if (!p.error.isEmpty()) {
        error_ = p.error;
        return;
    }
    if (!copiar(p.empresa, rutaEmpresa(), error_))
        return;
    // Only the exact list {"DEMO"} reuses the template configuration; any other list, even
    // {"DEMO", "X"}, builds a fresh one in this folder. The company file copied is DEMO in every
    // case.
    if (empresas == QStringList{QStringLiteral("DEMO")}) {
        if (!copiar(p.configuracion, rutaConfiguracion(), error_))
            return;
    } else {
        const erpsim::Resultado r = erpsim::CrearBaseConfiguracion(carpeta(), empresas, true);
        if (!r) {
            error_ = r.error;
            return;
        }
    }

    // Reached only when all copies succeeded; an early return leaves the connection state
    // untouched.
    db::EstadoConexion &e = db::Estado();
    e.CarpetaDatos = carpeta() + QLatin1Char('/');
    // CarpetaDatos already ends in "/", so a folder "/tmp/a" gives "/tmp/a/System/Config.fdb".
    e.RutaConfiguracion = e.CarpetaDatos + QStringLiteral("System/Config.fdb");
    e.EmpresaActual = QStringLiteral("DEMO");
    e.UsuarioBD = QStringLiteral("SYSDBA");
    e.UsuarioSesion = QStringLiteral("SYSDBA");
    e.ClaveBD = QStringLiteral("masterkey");
    e.UltimoError.clear();
}

DatosErp::~DatosErp()
{
    db::Estado() = anterior_;
}

QString DatosErp::carpeta() const
{
    return dir_.path();
}

QString DatosErp::rutaEmpresa() const
{
    return erpsim::RutaEmpresa(carpeta(), QStringLiteral("DEMO"));
}

QString DatosErp::rutaConfiguracion() const
{
    return erpsim::RutaConfiguracion(carpeta());
}

void ErpFixture::SetUp()
{
    // The subclass picks the kind through datosPedidos(). When the assertion fails, SetUp ends but
    // datos_ is already set, so TearDown still destroys it.
    datos_ = std::make_unique<DatosErp>(datosPedidos());
    ASSERT_TRUE(datos_->valido()) << datos_->error().toStdString();
}

void ErpFixture::TearDown()
{
    // Restores the previous connection state and removes the folder before the next test starts.
    datos_.reset();
}

} // namespace sx::test
