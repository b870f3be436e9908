// SPDX-License-Identifier: Apache-2.0
#include "config/ClaveAdministrador.h"

#include "config/Configuracion.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace sx {
namespace {

const QString kServicio = QStringLiteral("Saldexa");
const QString kSeccion = QStringLiteral("SYSDBA");
const QString kLlave = QStringLiteral("Pwd");

// A store that asks the user to unlock it may never answer on a machine
// without a screen; past this the store counts as absent.
constexpr int kEsperaAlmacenMs = 15000;

struct Respuesta {
    bool termino = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString texto;
};

// Runs a job to its end in a local event loop; the job deletes itself.
Respuesta Correr(QKeychain::Job *job)
{
    auto r = std::make_shared<Respuesta>();
    QEventLoop bucle;
    QObject::connect(job, &QKeychain::Job::finished, &bucle, [r, &bucle](QKeychain::Job *j) {
        r->termino = true;
        r->error = j->error();
        if (auto *lectura = qobject_cast<QKeychain::ReadPasswordJob *>(j))
            r->texto = lectura->textData();
        bucle.quit();
    });
    QTimer::singleShot(kEsperaAlmacenMs, &bucle, &QEventLoop::quit);
    job->start();
    if (!r->termino)
        bucle.exec();
    return *r;
}

// The jobs need an event loop; without an application there is no store.
bool HayAplicacion() { return QCoreApplication::instance() != nullptr; }

} // namespace

QString LlaveClaveAdministrador() { return kSeccion + QLatin1Char('@') + RutaConfig(kAppSaldexa); }

QString LeerClaveAdministrador()
{
    if (HayAplicacion()) {
        auto *job = new QKeychain::ReadPasswordJob(kServicio);
        job->setKey(LlaveClaveAdministrador());
        const Respuesta r = Correr(job);
        if (r.termino && r.error == QKeychain::NoError)
            return r.texto;
    }
    // Saved while no store was running, or by an older version.
    return LeerConfig(kAppSaldexa, kSeccion, kLlave);
}

void GuardarClaveAdministrador(const QString &clave)
{
    if (HayAplicacion()) {
        auto *job = new QKeychain::WritePasswordJob(kServicio);
        job->setKey(LlaveClaveAdministrador());
        job->setTextData(clave);
        const Respuesta r = Correr(job);
        if (r.termino && r.error == QKeychain::NoError) {
            BorrarConfig(kAppSaldexa, kSeccion, kLlave);
            return;
        }
    }
    GuardarConfig(kAppSaldexa, kSeccion, kLlave, clave);
}

void AjustarNotaClave(const QString &rutaConfig)
{
    QFile f(rutaConfig);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray nota = kNotaClaveEnArchivo.toUtf8();
    QByteArray resto = f.readAll();
    f.close();
    const QByteArray antes = resto;
    while (resto.startsWith(nota + '\n'))
        resto.remove(0, nota.size() + 1);
    const bool conClave = QSettings(rutaConfig, QSettings::IniFormat).contains(kSeccion + QLatin1Char('/') + kLlave);
    const QByteArray ahora = conClave ? nota + '\n' + resto : resto;
    if (ahora == antes)
        return;
    // Rewritten in place, so the file keeps its owner-only mode.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(ahora);
}

} // namespace sx
