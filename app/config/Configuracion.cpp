// SPDX-License-Identifier: Apache-2.0
#include "config/Configuracion.h"

#include "config/ClaveAdministrador.h"

#include "ui/Entrada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sx {
namespace {

// Owner read and write only. A folder made here also gets ExeOwner, since a folder without it
// cannot be entered.
constexpr auto kSoloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// QSettings takes "section/key" as one key. For example, section "F_Entrada" and key "Left" become
// "F_Entrada/Left".
QString clave(const QString &seccion, const QString &llave) { return seccion + QLatin1Char('/') + llave; }

// Creates the settings file empty and private before anything is written to it,
// and tightens an existing one, so the password never sits in a readable file.
bool prepararArchivo(const QString &ruta)
{
    // Only a folder created here is narrowed to the owner; an existing parent folder keeps its
    // permissions.
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QFileInfo(carpeta).isDir()) {
        if (!QDir().mkpath(carpeta))
            return false;
        QFile::setPermissions(carpeta, kSoloDueno | QFileDevice::ExeOwner);
    }
    if (!QFileInfo::exists(ruta)) {
        // O_EXCL with mode 0600 makes the file exist as private before QSettings writes anything
        // into it. If another process creates it between the check and the open, the open fails
        // and the setPermissions below still narrows that file.
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    // False when the permissions cannot be set, for instance when the file could not be created.
    // GuardarConfig then skips the write.
    return QFile::setPermissions(ruta, kSoloDueno);
}

} // namespace

QString RutaConfig(const QString &app)
{
    // For example, app "VELSO" gives "<config folder>/Saldexa/VELSO.ini". The folder is not
    // created here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Saldexa/")
           + app + QStringLiteral(".ini");
}

QString LeerConfig(const QString &app, const QString &seccion, const QString &llave)
{
    const QString ruta = RutaConfig(app);
    // A missing file gives empty text without opening QSettings at all.
    if (!QFileInfo::exists(ruta))
        return QString();
    QSettings s(ruta, QSettings::IniFormat);
    const QVariant v = s.value(clave(seccion, llave));
    // An unquoted value with commas, edited by hand, reads back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

void GuardarConfig(const QString &app, const QString &seccion, const QString &llave, const QString &valor)
{
    const QString ruta = RutaConfig(app);
    if (!prepararArchivo(ruta))
        return;
    {
        // The inner scope ends the QSettings object, and sync() flushes it, before the permissions
        // are set again below.
        QSettings s(ruta, QSettings::IniFormat);
        s.setValue(clave(seccion, llave), valor);
        s.sync();
    }
    // Permissions are applied again after the write, in case the save replaced the file.
    QFile::setPermissions(ruta, kSoloDueno);
    // Only the file of kAppSaldexa goes through AjustarNotaClave.
    if (app == kAppSaldexa)
        AjustarNotaClave(ruta);
}

void BorrarConfig(const QString &app, const QString &seccion, const QString &llave)
{
    const QString ruta = RutaConfig(app);
    if (!QFileInfo::exists(ruta))
        return;
    {
        QSettings s(ruta, QSettings::IniFormat);
        // A key that is not there returns before sync(), so the file is left untouched.
        if (!s.contains(clave(seccion, llave)))
            return;
        s.remove(clave(seccion, llave));
        s.sync();
    }
    QFile::setPermissions(ruta, kSoloDueno);
    if (app == kAppSaldexa)
        AjustarNotaClave(ruta);
}

namespace {

// Twips read back: the leading number rounded; unreadable or absurd values count as missing.
long twips(const QString &seccion, const char *llave)
{
    // Rounds to the nearest whole twip. NaN and infinities fail the 1e9 test below and count as 0,
    // that is, missing.
    const double v = std::nearbyint(ValNumerico(LeerConfig(kAppSaldexa, seccion, QLatin1String(llave))));
    return std::fabs(v) < 1e9 ? long(v) : 0;
}

// For example, 1500 twips gives 100 px and 1507 twips gives 100.47, which rounds to 100 px.
int aPixeles(long t) { return int(std::lround(double(t) / kTwipsPorPixel)); }

} // namespace

void F_CargarPosicionForma(QWidget *forma)
{
    if (!forma)
        return;
    const QString seccion = QStringLiteral("F_") + forma->objectName();
    long alto = twips(seccion, "Height");
    long ancho = twips(seccion, "Width");
    long izquierda = twips(seccion, "Left");
    long arriba = twips(seccion, "Top");

    QScreen *pantalla = forma->screen() ? forma->screen() : QGuiApplication::primaryScreen();
    const QRect p = pantalla ? pantalla->geometry() : QRect();
    // The current size in twips. For example, a form 800 px wide gives 12000.
    const long anchoActual = long(forma->width()) * kTwipsPorPixel;
    const long altoActual = long(forma->height()) * kTwipsPorPixel;
    // Zero means missing, so the form is centred. A screen 1920 px wide is 28800 twips; (28800 -
    // 12000) / 2 = 8400 twips, which is 560 px.
    if (izquierda == 0)
        izquierda = std::lround((long(p.width()) * kTwipsPorPixel - anchoActual) / 2.0);
    if (arriba == 0)
        arriba = std::lround((long(p.height()) * kTwipsPorPixel - altoActual) / 2.0);
    if (ancho == 0)
        ancho = anchoActual;
    if (alto == 0)
        alto = altoActual;
    // A form last left at or beyond the screen's left edge, or wider than the
    // screen with nothing stored, stays where it is.
    if (izquierda > 0) {
        // The stored top and size are applied only together with a positive left. A negative
        // stored top is still used as it stands.
        forma->move(aPixeles(izquierda), aPixeles(arriba));
        forma->resize(aPixeles(ancho), aPixeles(alto));
    }
}

void F_GuardarPosicionForma(QWidget *forma)
{
    if (!forma)
        return;
    const QString seccion = QStringLiteral("F_") + forma->objectName();
    const QPoint pos = forma->pos(); // the frame's position, as move() takes it
    // Each value is stored with its own GuardarConfig, so the file is prepared and synced four
    // times. Every value is a multiple of 15, so a later load divides it exactly.
    GuardarConfig(kAppSaldexa, seccion, QStringLiteral("Left"), QString::number(long(pos.x()) * kTwipsPorPixel));
    GuardarConfig(kAppSaldexa, seccion, QStringLiteral("Top"), QString::number(long(pos.y()) * kTwipsPorPixel));
    GuardarConfig(kAppSaldexa, seccion, QStringLiteral("Width"), QString::number(long(forma->width()) * kTwipsPorPixel));
    GuardarConfig(kAppSaldexa, seccion, QStringLiteral("Height"),
                  QString::number(long(forma->height()) * kTwipsPorPixel));
}

} // namespace sx
