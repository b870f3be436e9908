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
class LecturaEnFondo;
struct RespuestaEstadoCuenta;

class VentanaEstadoCuenta : public QWidget {
    Q_OBJECT
public:
    explicit VentanaEstadoCuenta(QWidget *parent = nullptr);
    ~VentanaEstadoCuenta() override;

    // The customer's last 12 months up to today, read on a worker (Lectura);
    // the rows are shown when the answer comes.
    void AbrirCliente(int clienteId);
    // Reads the range of the date boxes again ("&Consultar"), on a worker; an
    // answer to an earlier range still to come is dropped.
    void Consultar();
    // "&Exportar": asks where through the message seam and writes the rows of
    // the grid as shown. When the date boxes hold a range not yet shown, it is
    // read first and the question comes once its rows are shown (false then).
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
    LecturaEnFondo *Lectura() const { return lectura_; }
    Grid *GridMovimientos() const { return grid_; }
    QChartView *Grafica() const { return grafica_; }

signals:
    void saldoAjustado(int clienteId);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void aplicar(const RespuestaEstadoCuenta &r);
    void mostrar();
    void mostrarGrafica();
    // Enter or leaving a date box: the new range is read when it changed.
    void fechaEditada();
    // Reads the range of the date boxes when it is not the one shown.
    void aplicarFechas();

    EstadoCuentaMonedero estado_;
    int clienteId_ = 0;
    LecturaEnFondo *lectura_ = nullptr;
    // The range of the read in flight (null when none), and an export waiting for it.
    QDate pedidoDesde_, pedidoHasta_;
    // What the user asked for while the range was being read: done when the rows come.
    enum class AlLeer { Nada, Csv, Pdf, Imprimir };
    AlLeer alLeer_ = AlLeer::Nada;
    // A range typed and not yet shown is read first; true when it is shown now
    // (else accion runs when it arrives).
    bool rangoAlDia(AlLeer accion);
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
