// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Estado de cuenta del monedero": one customer's wallet movements in a date
// range, their running balance, a step chart of the balance and an export to
// CSV of exactly the rows shown, "Imprimir..." (Ctrl+P) and "Exportar PDF..."
// of the statement shown, and "Ajustar saldo..." (main/AjusteSaldo.h). The reading and the arithmetic are
// EstadoCuentaMonedero's; the window only shows them. Read only, like the
// balances list it is opened from. New dates apply on Enter or on leaving the
// field; Escape closes the window.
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
    ~VentanaEstadoCuenta() override;

    // The customer's last 12 months up to today. False when nothing could be read.
    bool AbrirCliente(int clienteId);
    // Reads the range of the date boxes again ("&Consultar").
    bool Consultar();
    // "&Exportar": asks where through the message seam and writes the rows of
    // the grid as shown (after reading the range of the date boxes, when it
    // is not the one shown).
    bool Exportar();
    // "&Imprimir..." (Ctrl+P): the print preview of the statement shown (after
    // reading the range of the date boxes, as Exportar does).
    bool Imprimir();
    // "Exportar &PDF...": asks where through the message seam and writes the
    // printed statement as a PDF.
    bool ExportarPdf();
    // "&Ajustar saldo...": the adjustment dialog for this customer; after an
    // adjustment the statement is read again and saldoAjustado is emitted.
    bool Ajustar();
    // The date and balance under a point of the chart view's viewport; empty
    // outside the plot. The pointer's moves show it in LblPuntero.
    QString TextoEnPosicion(const QPoint &posicion) const;

    const EstadoCuentaMonedero &Cuenta() const { return estado_; }
    Grid *GridMovimientos() const { return grid_; }
    QChartView *Grafica() const { return grafica_; }

signals:
    void saldoAjustado(int clienteId);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrar();
    void mostrarGrafica();
    // Enter or leaving a date box: the new range is read when it changed.
    void fechaEditada();
    // Reads the range of the date boxes when it is not the one shown.
    void aplicarFechas();

    EstadoCuentaMonedero estado_;
    int clienteId_ = 0;
    QLabel *lblCliente_ = nullptr;
    QLabel *lblTipo_ = nullptr;
    QLabel *lblSaldo_ = nullptr;
    QLabel *lblAnterior_ = nullptr;
    QLabel *lblRegistros_ = nullptr;
    QLabel *lblPuntero_ = nullptr;
    QDateEdit *desde_ = nullptr;
    QDateEdit *hasta_ = nullptr;
    Grid *grid_ = nullptr;
    QChartView *grafica_ = nullptr;
};

// Opens (or brings forward) the statement window of a customer, owned by padre.
VentanaEstadoCuenta *AbrirEstadoCuenta(int clienteId, QWidget *padre);

} // namespace sx
