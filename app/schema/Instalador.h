// SPDX-License-Identifier: Apache-2.0
#pragma once
// The wallet install: a version register in the company database and
// kVersionMonedero numbered steps, each one transaction with its register row.
#include <QString>
#include <QStringList>
#include <functional>

namespace sx::db {
class Conexion;
}

namespace sx {

// The schema version this program installs; every caller reads it from here.
inline constexpr int kVersionMonedero = 15;
// From this version on the company keeps each customer's wallet totals per month.
inline constexpr int kVersionTotalesMes = 11;
// From this version on it also keeps the company's totals per month.
inline constexpr int kVersionTotalesEmpresa = 15;

// Brings the company database up to kVersionMonedero, running only the missing
// steps. progreso(paso, total) is called before each step that runs, paso
// counting from 1 to total, so a window can keep painting.
void F_ConectarMonedero(const std::function<void(int paso, int total)> &progreso = {});

// True when "SELECT FIRST 1 * FROM <tabla>" runs on the company database.
bool F_ExisteTabla(const QString &tabla);

// Creates KVR_VERSIONES_BD and its key in a transaction of its own.
bool F_CrearTablaVersiones();

// Writes the register row of step paso (version paso + 1) on an open
// connection, inside its transaction.
bool F_RegistrarVersion(db::Conexion &c, int paso);

// Runs a whole script on an open connection, inside its transaction; true
// only when every statement ran and the end marker was reached.
bool F_EjecutarScript(db::Conexion &c, const QString &nombre);

// Statement n of a script; "END_SCRIPT" right after the last one; empty text
// past it or for an unknown script name.
QString F_ObtenerSentenciaScript(const QString &nombre, int n);

// The installed version of module 'SX' in the register; 0 when nothing is
// installed or it cannot be read.
int VersionInstalada();

// The script run by each step (empty for step 0, which only writes the register).
QString ScriptDelPaso(int paso);
// What the main window's progress shows while step paso runs.
QString EtiquetaPaso(int paso);

// The script a step commits on its own before its transaction (the tables it
// fills); empty when it has none.
QString PreparacionDelPaso(int paso);

// The tables a step's transaction reserves for protected write.
QStringList ReservasDelPaso(int paso);

} // namespace sx
