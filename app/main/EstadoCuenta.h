// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Estado de cuenta del monedero": one customer's wallet movements in a date
// range, their running balance, a line chart of the balance and an export to
// CSV. The reading and the arithmetic are EstadoCuentaMonedero's; the window
// only shows them. Read only, like the balances list it is opened from.
#include "monedero/Movimientos.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;

QT_BEGIN_NAMESPACE
class QChartView;
class QLineSeries;
QT_END_NAMESPACE

namespace sx {

class Grid;

class VentanaEstadoCuenta : public QWidget {
    Q_OBJECT
public:
    explicit VentanaEstadoCuenta(QWidget *parent = nullptr);

    // The customer's last 12 months up to today. False when nothing could be read.
    bool AbrirCliente(int clienteId);
    // Reads the range of the date boxes again ("&Consultar").
    bool Consultar();
    // "&Exportar": asks where through the message seam and writes what is shown.
    bool Exportar();

    const EstadoCuentaMonedero &Cuenta() const { return estado_; }
    Grid *GridMovimientos() const { return grid_; }
    QChartView *Grafica() const { return grafica_; }

private:
    void mostrar();

    EstadoCuentaMonedero estado_;
    int clienteId_ = 0;
    QLabel *lblCliente_ = nullptr;
    QLabel *lblTipo_ = nullptr;
    QLabel *lblSaldo_ = nullptr;
    QLabel *lblAnterior_ = nullptr;
    QLabel *lblRegistros_ = nullptr;
    QDateEdit *desde_ = nullptr;
    QDateEdit *hasta_ = nullptr;
    Grid *grid_ = nullptr;
    QChartView *grafica_ = nullptr;
};

// Opens (or brings forward) the statement window of a customer, owned by padre.
VentanaEstadoCuenta *AbrirEstadoCuenta(int clienteId, QWidget *padre);

} // namespace sx
