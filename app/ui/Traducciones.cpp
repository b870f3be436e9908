// SPDX-License-Identifier: Apache-2.0
#include "ui/Traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sx {

QTranslator *CargarTraduccionesQt()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    auto *traductor = new QTranslator(app);
    // The program speaks Spanish whatever the desktop's language is.
    if (!traductor->load(QStringLiteral("qt_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(traductor)) {
        delete traductor;
        return nullptr;
    }
    return traductor;
}

void FijarIdiomaEspanol()
{
    // Widgets and charts take the default locale when they are made, so this
    // runs before the first window.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
}

} // namespace sx
