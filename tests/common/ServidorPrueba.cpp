// SPDX-License-Identifier: Apache-2.0
#include "ServidorPrueba.h"

#include <QStringList>
#include <QtGlobal>

namespace sx::test {

ServidorPrueba ServidorPrueba::Leer()
{
    ServidorPrueba s;
    // The environment is read on every call.
    s.puerto = qEnvironmentVariable("SALDEXA_FB_PORT");
    s.clave = qEnvironmentVariable("SALDEXA_FB_PASSWORD");
    s.raiz = qEnvironmentVariable("SALDEXA_FB_ROOT");
    if (!s.puerto.isEmpty())
        s.servidor = QStringLiteral("127.0.0.1/") + s.puerto;
    return s;
}

bool ServidorPrueba::Obligatorio()
{
    const QString v = qEnvironmentVariable("SALDEXA_REQUIRE_FBSERVER").trimmed();
    // After trimming, " 0 " does not require the server, while any other text, "false" included,
    // does.
    return !v.isEmpty() && v != QLatin1String("0");
}

std::string ServidorPrueba::faltante() const
{
    QStringList f;
    // Only the port and password are checked; with both missing the result is "SALDEXA_FB_PORT /
    // SALDEXA_FB_PASSWORD".
    if (puerto.isEmpty())
        f << QStringLiteral("SALDEXA_FB_PORT");
    if (clave.isEmpty())
        f << QStringLiteral("SALDEXA_FB_PASSWORD");
    return f.join(QStringLiteral(" / ")).toStdString();
}

} // namespace sx::test
