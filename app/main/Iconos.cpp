// SPDX-License-Identifier: Apache-2.0
#include "main/Iconos.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace sx {

namespace {

const QString kTema = QStringLiteral("breeze");

// Points Qt at the Breeze theme once, unless the desktop already chose a theme
// that has icons of its own.
void prepararTema()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    QStringList rutas = QIcon::themeSearchPaths();
    if (!rutas.contains(QStringLiteral("/usr/share/icons")))
        rutas << QStringLiteral("/usr/share/icons");
    QIcon::setThemeSearchPaths(rutas);
    const QString actual = QIcon::themeName();
    if (actual.isEmpty() || actual == QLatin1String("hicolor")) {
        for (const QString &r : rutas) {
            if (QFileInfo::exists(QDir(r).filePath(kTema + QStringLiteral("/index.theme")))) {
                QIcon::setThemeName(kTema);
                break;
            }
        }
    }
    QIcon::setFallbackThemeName(kTema);
}

} // namespace

QIcon IconoTema(const QString &nombre, QStyle::StandardPixmap alterno)
{
    prepararTema();
    QIcon icono = QIcon::fromTheme(nombre);
    // A theme entry whose SVG cannot be drawn gives no pixmap at all.
    if (!icono.isNull() && !icono.pixmap(16, 16).isNull())
        return icono;
    if (alterno != QStyle::SP_CustomBase && qApp)
        return QApplication::style()->standardIcon(alterno);
    return QIcon();
}

} // namespace sx
