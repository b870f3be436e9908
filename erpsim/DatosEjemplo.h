// SPDX-License-Identifier: Apache-2.0
#pragma once
// Sample data of a company database, loaded inside the caller's transaction.
// Throws db::DbError; the caller rolls back.
#include "db/Driver.h"
#include "db/LiteralesSql.h"
#include "erpsim/Erpsim.h"

namespace sx::erpsim::detalle {

// The ERP's fixed catalogue rows: key roles, registry and attribute catalogue.
void CargarDatosBase(db::Conexion &c, const Opciones &o);
// Currencies, payment methods, customer types, customers, lines, articles, assets.
void CargarDatosEjemplo(db::Conexion &c, const Opciones &o);

// Sets a value under PreferenciasEmpresa, creating the element when missing.
void FijarRegistro(db::Conexion &c, const QString &nombre, const QString &valor);

QString Numero(double v, int decimales); // plain decimal with a point

} // namespace sx::erpsim::detalle
