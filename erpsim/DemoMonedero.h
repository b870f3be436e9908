// SPDX-License-Identifier: Apache-2.0
#pragma once
// Wallet activity for the demo company: a wallet payment method ("Monedero
// electrónico"), three customer types marked for the wallet, an active policy,
// and some months of posted sales, returns, wallet payments and an unposted
// sale, so the balances list, the statements and the home view show something.
//
// The company must have the wallet installed (the posting procedures do the
// arithmetic) and hold the sample data. The same seed gives the same documents.
#include "erpsim/Erpsim.h"

#include <QDate>

namespace sx::erpsim {

struct ResumenDemo {
    int ventas = 0;
    int devoluciones = 0;
    int pagosMonedero = 0;
    int canceladas = 0;
};

Resultado CrearMovimientosDemo(const QString &rutaEmpresa, int meses = 4, const QDate &hoy = QDate::currentDate(),
                               ResumenDemo *resumen = nullptr);

} // namespace sx::erpsim
