// SPDX-License-Identifier: Apache-2.0
#pragma once
// The administrator password that last worked. It goes to the desktop's secret
// store (Secret Service, through QtKeychain) when one answers; only when none
// does is it kept as "SYSDBA/Pwd" in the settings file, which then says why in
// one comment line at its top.
#include <QString>

namespace sx {

// The comment line the settings file carries while it holds the password.
inline const QString kNotaClaveEnArchivo = QStringLiteral(
    "; La clave de SYSDBA está en este archivo porque no había ningún almacén de secretos del "
    "escritorio (Secret Service) en marcha al guardarla; con uno en marcha se guarda allí y sale de aquí.");

// The password from the secret store, else from the settings file; empty when neither has one.
QString LeerClaveAdministrador();
// Into the secret store, removing any copy from the settings file; into the
// settings file when no store answers. Reports nothing, as every settings write.
void GuardarClaveAdministrador(const QString &clave);

// The key under which the store holds the password: one per settings file, so a
// program run with another configuration folder never reads or replaces it.
QString LlaveClaveAdministrador();

// Puts the comment line at the top of the settings file while it holds the
// password, and takes it out when it does not (QSettings drops comments on
// every write, so each write of the file calls this).
void AjustarNotaClave(const QString &rutaConfig);

} // namespace sx
