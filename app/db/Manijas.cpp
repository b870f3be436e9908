// SPDX-License-Identifier: Apache-2.0
#include "db/Manijas.h"

#include <QStringList>

namespace sx::db::fb {

namespace {

// The whole status vector as Firebird formats it, one line per message.
QString textoEstado(const ISC_STATUS *estado)
{
    const ISC_STATUS *pv = estado;
    char linea[1024];
    QStringList lineas;
    while (fb_interpret(linea, sizeof linea, &pv) > 0)
        lineas << QString::fromUtf8(linea);
    return lineas.join(u'\n');
}

bool fallo(const ISC_STATUS *estado) { return estado[0] == 1 && estado[1] != 0; }

} // namespace

void comprobar(const ISC_STATUS *estado)
{
    if (fallo(estado))
        throw DbError(static_cast<long>(estado[1]), textoEstado(estado), kFuenteFirebird);
}

} // namespace sx::db::fb
