// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the record classes of the editors share, without any widget: the
// editor states, the company connection of a save, a new catalogue id from
// the ERP and the statements of a save run together.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace sx {

namespace db {
class Conexion;
}

enum EstadoEditor : short { ESTADO_NUEVO = 1, ESTADO_MODIFICAR = 2, ESTADO_CONSULTA = 3 };

// Opens the company database (with a transaction when asked); when it cannot
// be opened the translated reason, if any, is shown.
bool ConectarEmpresa(db::Conexion &c, bool conTransaccion);

// A new record's id from the ERP (GEN_CATALOGO_ID). 0, with the reason
// shown, when no usable id came back.
int TomarIdCatalogo();

// The start of every save: false in the view state; in the new-record state
// id takes a new catalogue id, false (reason shown) when none came back.
bool PrepararGuardado(short estado, int &id);

// Runs the statements in one transaction on the company database and commits;
// on any failure nothing is committed (the message has been shown).
bool EjecutarEnTransaccion(const QStringList &sentencias);

// Characters as the database counts them (a character outside the basic plane
// is one, not two UTF-16 units).
int Caracteres(const QString &texto);
// The name columns of the ERP's catalogues and of the policies hold 50.
inline constexpr int kLargoNombre = 50;

} // namespace sx
