// SPDX-License-Identifier: Apache-2.0
#include "informes/Papel.h"

#include <clocale>
#if defined(__GLIBC__)
#include <langinfo.h>
#endif

namespace sx {

QPageSize TamanoPapel(Papel papel) { return QPageSize(papel == Papel::Carta ? QPageSize::Letter : QPageSize::A4); }

Papel PapelPredeterminado()
{
#if defined(_NL_PAPER_WIDTH)
    // glibc keeps the paper of the locale in millimetres: 216 x 279 is Letter.
    // Qt has set the locale from the environment by now (QCoreApplication).
    union {
        char *texto;
        unsigned int numero;
    } ancho;
    ancho.texto = nl_langinfo(_NL_PAPER_WIDTH);
    if (ancho.numero == 216)
        return Papel::Carta;
#endif
    return Papel::A4;
}

bool LeerPapel(const QString &texto, Papel &papel)
{
    const QString t = texto.trimmed().toLower();
    if (t == QLatin1String("a4"))
        papel = Papel::A4;
    else if (t == QLatin1String("letter"))
        papel = Papel::Carta;
    else
        return false;
    return true;
}

} // namespace sx
