// SPDX-License-Identifier: Apache-2.0
#pragma once
// The system's own message texts that tests in several folders expect.
#include <QString>

namespace sx::test {

inline const QString kUsuarioNoValido = QStringLiteral(
    "El nombre de usuario o contraseña no son válidos para esta conexión. Por favor consulte a su administrador del "
    "Sistema.");
inline const QString kRutaNoValida =
    QStringLiteral("La ruta de la base de datos no es válida. Por favor verifíque su conexión.");
inline const QString kNoConectado = QStringLiteral("Aún no se ha conectado el monedero con la empresa de Microsip.");
inline const QString kConectado = QStringLiteral("El Saldexa se ha conectado con Microsip.");

} // namespace sx::test
