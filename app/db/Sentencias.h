// SPDX-License-Identifier: Apache-2.0
#pragma once
// The six operations that carry every statement the program sends. None of
// them lets an exception out: failures are shown or translated into
// Estado().UltimoError, as each one says.
#include "db/Driver.h"
#include "db/EstadoConexion.h"

#include <QString>

namespace sx::db {

// Opens the target database (and a transaction when asked). On failure the
// translation goes to UltimoError, nothing is shown and the connection stays closed.
bool F_ConectarBD(Conexion &c, short destino, bool conTransaccion);

// Runs a command (rs null) or a query into rs. Silent: failures only set
// UltimoError. Not silent: failures are shown and UltimoError is left alone.
bool F_EjecutarSQL(Conexion &c, const QString &sql, Recordset *rs, bool silencioso);

// Commits (or rolls back) and closes. A failure is shown and the connection
// still ends closed, its work rolled back.
bool F_DesconectarBD(Conexion &c, bool commit);

// Opens the target without a transaction and runs the query into rs (failures
// shown). The rows stay in rs; the connection is closed before returning.
bool F_ConsultarSQL(Conexion &c, Recordset &rs, const QString &sql, short destino);

// The named field of the first row as text; empty when there is no row, no such
// field or the query failed.
QString F_ObtenerCampo(const QString &sql, Conexion &c, const QString &campo, short destino);

// Like F_ObtenerCampo on the company database, after checking that the database
// is usable; the query itself runs silent (its failure only sets UltimoError).
QString F_ObtenerDato(const QString &sql, const QString &campo);

// ---- For a worker thread -----------------------------------------------------
// These show nothing and write nothing shared (no Mensajes, no Estado()): the
// caller copies the connection string on the window's thread and gets the
// failure's text back, for the window to show on its own thread.

// Opens c on the database of the connection string, without a transaction. On
// failure error holds the user's message.
bool ConectarEnSilencio(Conexion &c, const QString &cadena, QString *error);
// Runs a query into rs. On failure error holds the text F_EjecutarSQL would show.
bool ConsultarEnSilencio(Conexion &c, const QString &sql, Recordset &rs, QString *error);
// The same, each row handed to cadaFila as it is fetched (Conexion::recorrer);
// a DbError cadaFila throws is a failure too.
bool RecorrerEnSilencio(Conexion &c, const QString &sql, const Conexion::LectorFilas &cadaFila, QString *error);

} // namespace sx::db
