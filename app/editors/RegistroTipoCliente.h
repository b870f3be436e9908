// SPDX-License-Identifier: Apache-2.0
#pragma once
// A customer type as its editor saves it, without the window: the fields, the
// check, the statements and the save in one transaction.
#include "editors/Registro.h"

#include <QString>
#include <QStringList>

namespace sx {

struct TipoCliente {
    int id = 0;          // TIPO_CLIENTE_ID; a new type takes it on saving
    QString nombre;      // as typed
    bool usarMonedero = false;
};

inline const QString kMsgNombreTipoCliente = QStringLiteral(
    "El nombre del tipo de cliente no ha sido indicado. Por favor indíquelo antes de continuar.");

inline const QString kMsgNombreTipoClienteLargo = QStringLiteral(
    "El nombre del tipo de cliente no puede tener más de 50 caracteres. Por favor corríjalo antes de continuar.");

class RegistroTipoCliente {
public:
    TipoCliente datos;
    short estado = ESTADO_NUEVO;
    QString usuario; // the session user, for the audit columns

    // The message of the first check that fails; empty when the record may be saved.
    QString Validar() const;
    // The statements of the save, in order, for the record id held.
    QStringList Sentencias() const;
    // A new type takes its id from the ERP first; then every statement runs in
    // one transaction, committed only when all succeeded (failures shown).
    bool Guardar();
};

} // namespace sx
