// SPDX-License-Identifier: Apache-2.0
#pragma once
// A wallet policy as its editor saves it, without the window: the header
// fields and the rows of its three percentage sets, the checks, the
// statements (header, each set replaced, the other policies deactivated) and
// the save in one transaction. Also how percentages are read and written.
#include "editors/Registro.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace sx {

namespace db {
class Conexion;
}

// A percentage as the program holds it: the leading number of the text (empty
// or not a number gives 0) in single precision.
float PorcentajeDeTexto(const QString &texto);

// Whether a percentage fits the policy tables' column (NUMERIC(9,6), never
// negative): 0 up to below 1000 as single precision holds it. A value too big
// for single precision (pasted "1e39") does not fit either.
bool PorcentajeCabe(float valor);
inline const QString kMsgPorcentajeNegativo = QStringLiteral(
    "El porcentaje del monedero debe ser igual o mayor a cero. Por favor corrijalo antes de continuar.");
inline const QString kMsgPorcentajeGrande =
    QStringLiteral("El porcentaje del monedero debe ser menor a 1000. Por favor corrijalo antes de continuar.");
// The message for a percentage that does not fit; empty when it fits.
QString MensajePorcentaje(float valor);

inline const QString kMsgNombrePolitica =
    QStringLiteral("El nombre de la Política ha sido indicado. Por favor indíquelo antes de continuar.");
inline const QString kMsgNombrePoliticaLargo = QStringLiteral(
    "El nombre de la Política no puede tener más de 50 caracteres. Por favor corríjalo antes de continuar.");
// A row the save would write has a blank percentage.
inline const QString kMsgPorcentajeRenglonVacio =
    QStringLiteral("El porcentaje del monedero del renglón está en blanco. Escriba el porcentaje (0 si el renglón "
                   "no debe dar monedero) antes de continuar.");
// A silent statement of the save failed with no translation of its own.
inline const QString kMsgGuardarPoliticaFallo =
    QStringLiteral("No se pudo guardar la política. Por favor verifíque los datos antes de continuar.");

enum class SetPolitica { Grupos, Lineas, Articulos };

// One row of a percentage set as the grid holds it.
struct PorcentajeRenglon {
    qint64 id = 0;  // the line group, article line or article (0: none)
    QString clave;  // the article key (articles only)
    float pctje = 0;
    int fila = 0;   // the grid row it came from, to point at it
    bool vacio = false; // the percentage cell is blank (a typed 0 is not)
};

// Whether the save writes the row: groups and lines need an id above 1,
// articles above 0.
bool RenglonSeGuarda(SetPolitica set, const PorcentajeRenglon &r);

// The delete of the policy's rows of one set, then one insert per row written.
QStringList SentenciasSet(SetPolitica set, int politicaId, const QList<PorcentajeRenglon> &renglones);

// Replaces the policy's rows of one set on the save's open connection and
// transaction. A failed delete has shown its message; a failed insert (run
// silent) leaves its translation in UltimoError and sets *insercionFallida.
// False on the first failure.
bool GuardarSet(db::Conexion &c, SetPolitica set, int politicaId, const QList<PorcentajeRenglon> &renglones,
                  bool *insercionFallida = nullptr);

struct Politica {
    int id = 0;        // POLITICA_MONEDERO_ID; a new policy takes it on saving
    QString nombre;    // as typed, blanks included
    float pctje = 0;   // the general percentage
    bool activa = false;
    QList<PorcentajeRenglon> grupos, lineas, articulos;
};

class RegistroPolitica {
public:
    enum class Campo { Ninguno, Nombre, Porcentaje, Grupos, Lineas, Articulos };
    struct Falla {
        Campo campo = Campo::Ninguno;
        int fila = 0; // the grid row at fault, for the three sets
        QString mensaje;
        explicit operator bool() const { return campo != Campo::Ninguno; }
    };

    Politica datos;
    short estado = ESTADO_NUEVO;
    QString usuario;   // the session user, for a new policy's audit columns
    QDateTime cuando;  // the audit time; the save takes the current time when it is not set

    // The first check that fails: the name, the general percentage, then the
    // percentage of every row the save would write, set by set (blank or out
    // of range).
    Falla Validar() const;
    // The first percentage above 100 (the general one, then the rows the save
    // would write), with the question the window asks before saving it; no
    // Falla when there is none.
    Falla PorcentajeMayorA100() const;
    // The insert of a new policy or the update of an existing one (which
    // leaves the audit columns as they are).
    QString SentenciaCabecera() const;
    // Every statement of the save, in order: the header, the three sets, and
    // for an active policy the deactivation of all the others.
    QStringList Sentencias() const;
    // A new policy takes its id from the ERP first; then the header and the
    // inserts run silent, the deletes and the deactivation not, all in one
    // transaction committed only when everything succeeded. A silent failure
    // is shown with its translation (information icon).
    bool Guardar();
};

} // namespace sx
