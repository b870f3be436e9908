// SPDX-License-Identifier: Apache-2.0
#pragma once
// The development entry: `saldexa --company NAME --folder DIR [--password PWD]`
// skips the login and the company selection and opens the main window on the
// company database DIR/NAME.FDB with the embedded engine.
#include <QString>
#include <QStringList>

namespace sx {

struct EntradaDesarrollo {
    bool pedida = false;   // --company or --folder given
    QString empresa;
    QString carpeta;
    QString clave;         // the embedded engine does not check it
    QString error;         // why the arguments cannot be used; empty when fine
};

// Reads the arguments (argv without the program name is fine too). Unknown
// arguments are left alone (Qt's own, such as -platform).
EntradaDesarrollo LeerEntradaDesarrollo(const QStringList &argumentos);

// Fills the connection state as the login and the company selection would
// (user SYSDBA, the folder with its final separator, the company) and opens
// the main window. False with the reason in *error when the configuration or
// the company database cannot be opened.
bool AbrirEmpresaDirecta(const EntradaDesarrollo &entrada, QString *error);

} // namespace sx
