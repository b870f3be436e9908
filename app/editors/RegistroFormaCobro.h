// SPDX-License-Identifier: Apache-2.0
#pragma once
// A payment method as its editor saves it, without the window: the fields,
// the checks, the statements (the method and the one wallet mark) and the
// save in one transaction.
#include "editors/Registro.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace sx {

struct FormaCobro {
    int id = 0;          // FORMA_COBRO_ID; a new method takes it on saving
    QString nombre;      // as typed
    qint64 monedaId = 0; // 0: no currency chosen
    QString tipo;        // TIPO code ('E', 'C', 'T', 'R', 'O'); empty: no kind chosen
    bool usarMonedero = false;
};

inline const QString kMsgNombreFormaCobro =
    QStringLiteral("El nombre de la Forma de cobro no ha sido indicado. Por favor indíquelo antes de continuar.");
inline const QString kMsgNombreFormaCobroLargo = QStringLiteral(
    "El nombre de la Forma de cobro no puede tener más de 50 caracteres. Por favor corríjalo antes de continuar.");
inline const QString kMsgMonedaFormaCobro =
    QStringLiteral("La moneda no ha sido indicado. Por favor indíquelo antes de continuar.");
inline const QString kMsgTipoFormaCobro =
    QStringLiteral("El tipo de cobro no ha sido indicado. Por favor indíquelo antes de continuar.");

class RegistroFormaCobro {
public:
    enum class Campo { Ninguno, Nombre, Moneda, Tipo };
    struct Falla {
        Campo campo = Campo::Ninguno;
        QString mensaje;
        explicit operator bool() const { return campo != Campo::Ninguno; }
    };

    FormaCobro datos;
    short estado = ESTADO_NUEVO;
    QString usuario;    // the session user, for the audit columns
    QDateTime cuando;   // the audit time; the save takes the current time when it is not set

    // The first check that fails, in the order name, currency, kind.
    Falla Validar() const;
    // The statements of the save, in order. marcada: the method that holds the
    // committed wallet mark (0 none); unchecking removes the mark only when it
    // is this method's own.
    QStringList Sentencias(qint64 marcada) const;
    // The name of the method that holds the committed wallet mark when saving
    // this one would take it away (this one ticked, another marked); empty
    // otherwise. The window asks before such a save.
    QString FormaQuePierdeMarca() const;
    // The question asked then: it names the method that loses the mark.
    QString PreguntaCambioMarca(const QString &pierde) const;
    // A new method takes its id from the ERP first; the committed mark is
    // read on a connection of its own; then every statement runs in one
    // transaction, committed only when all succeeded (failures shown).
    bool Guardar();
};

} // namespace sx
