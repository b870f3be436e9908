// SPDX-License-Identifier: Apache-2.0
#include "db/Errores.h"

#include "db/EstadoConexion.h"

namespace sx::db {

namespace {

// One entry of the translation table: a pattern searched for inside the driver's failure text, and
// the user's message returned when that pattern is found.
struct Traduccion {
    const char16_t *patron;
    const char16_t *mensaje;
};

// Order matters: the first pattern found decides.
constexpr Traduccion kTraducciones[] = {
    {u"Your user name and password are not defined",
     u"El nombre de usuario o contraseña no son válidos para esta conexión. Por favor consulte a su administrador del Sistema."},
    {u"File Database is not found",
     u"La ruta de la base de datos no es válida. Por favor verifíque su conexión."},
    // Firebird's own words for a missing database file.
    {u"I/O error during \"open\" operation for file",
     u"La ruta de la base de datos no es válida. Por favor verifíque su conexión."},
    {u"KVR_MONEDERO_ARTS_GRUPOS_AK1",
     u"El grupo de líneas está duplicado. Por favor verifíque antes de continuar."},
    {u"KVR_MONEDERO_ARTS_LINEAS_AK1",
     u"La línea de artículos está duplicada. Por favor verifíque antes de continuar."},
    {u"KVR_MONEDERO_ARTS_AK1",
     u"Uno de los artículos está duplicado. Por favor verifíque antes de continuar."},
    {u"KVR_POLITICAS_MONEDERO_AK1",
     u"El nombre de la política ya existe en la base de datos. Por favor verifíque antes de continuar."},
};

} // namespace

QString TraducirError(const QString &textoError)
{
    // Patterns are tried in table order and the first one contained in the text wins, so
    // reordering the table can change which message a text gets.
    for (const Traduccion &t : kTraducciones)
        if (textoError.contains(QString::fromUtf16(t.patron), Qt::CaseInsensitive))
            return QString::fromUtf16(t.mensaje);
    // A text that matches no pattern gives empty text, not the original text.
    return {};
}

// Unlike TraducirError this writes the shared state. A text that matches no pattern sets
// UltimoError to empty, so any earlier message is overwritten.
void F_TraducirError(const QString &textoError) { Estado().UltimoError = TraducirError(textoError); }

} // namespace sx::db
