// SPDX-License-Identifier: Apache-2.0
#pragma once
// The wallet's two printed reports, built from what the windows and
// saldexa-admin have loaded: a customer's statement ("Estado de cuenta del
// monedero") and the customers' balances at a date ("Saldos de clientes").
// Money in the screen's form, dates dd/MM/yyyy, Spanish only.
#include "informes/Informe.h"
#include "monedero/Movimientos.h"

namespace sx {

struct DatosImpresion {
    QString empresa; // the company as the ERP names it
    QString simbolo; // the company's currency symbol
    QDateTime impreso;
};

// The company's name: NOMBRE in the ERP's list of companies (EMPRESAS of the
// configuration database) for the current company, its short name when that
// is empty or cannot be read.
QString NombreEmpresa();
// The company's name, its currency symbol and now.
DatosImpresion DatosImpresionActuales();

// The statement as loaded: the range, the carried-in balance, every movement
// in date order with its running balance, the totals, the closing balance and
// the balance chart.
Informe InformeEstadoCuenta(const EstadoCuentaMonedero &estado, const DatosImpresion &datos);
// The rows in the order given (the list's), their total as given (the list's).
Informe InformeSaldos(const QVector<SaldoCliente> &filas, qint64 total, const QDate &al, const DatosImpresion &datos);

} // namespace sx
