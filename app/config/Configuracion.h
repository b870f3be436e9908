// SPDX-License-Identifier: Apache-2.0
#pragma once
// Per-user settings: text values by application key, section and key, kept in
// one INI file per application key under the user's configuration folder
// ($XDG_CONFIG_HOME/Saldexa/<app>.ini). The file may hold the administrator's
// password (config/ClaveAdministrador.h), so it is created readable and
// writable by its owner only.
#include <QString>

class QWidget;

namespace sx {

inline const QString kAppSaldexa = QStringLiteral("Saldexa");
inline const QString kAppVelso = QStringLiteral("VELSO");

// Full path of the settings file of an application key.
QString RutaConfig(const QString &app);

// Empty text when the file, section or key is missing or cannot be read.
QString LeerConfig(const QString &app, const QString &seccion, const QString &llave);
// Reports nothing; a failed write leaves the previous value.
void GuardarConfig(const QString &app, const QString &seccion, const QString &llave,
                   const QString &valor);
// Removes the key (the password, once the desktop's secret store holds it).
void BorrarConfig(const QString &app, const QString &seccion, const QString &llave);

// Twips per pixel of the stored form positions (values are kept in twips).
inline constexpr int kTwipsPorPixel = 15;

// Position and size of a form under section "F_" + objectName, keys
// "Left", "Top", "Width", "Height". Left/top are the window frame's position,
// width/height its client size, so a save followed by a load is stable.
void F_CargarPosicionForma(QWidget *forma);
void F_GuardarPosicionForma(QWidget *forma);

} // namespace sx
