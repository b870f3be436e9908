// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window: a toolbar, a navigation panel with the three lists, the list
// grid GridVista (or the home panel in its place) and a status bar with the
// record count. Controls sit at designed positions and follow the window's size
// through their "Tag" anchor marks.
//
// The editors are built on top of this library, so the window reaches them only
// through two program-wide hooks that the program sets at start-up.
#include <QDate>
#include <QMainWindow>
#include <QString>
#include <functional>

class QChartView;
class QDateEdit;
class QLabel;
class QStatusBar;

namespace sx {

class Grid;
class LecturaEnFondo;
struct RespuestaCifras;
struct RespuestaSaldos;

// The status panel's count of a list's rows.
inline const QString kTextoRegistros = QStringLiteral("No. de registros: ");

class Principal : public QMainWindow {
    Q_OBJECT
public:
    // Opens a record of a list in its editor (F_AbrirDesdeLista).
    using AbridorRegistros = std::function<void(int id, const QString &tabla, Grid *grid, QWidget *ventana)>;
    // Starts a new wallet policy with the list grid, owned by the window.
    using NuevaPolitica = std::function<void(Grid *grid, QWidget *ventana)>;

    static void EstablecerAbridorRegistros(AbridorRegistros abridor);
    static void EstablecerNuevaPolitica(NuevaPolitica nueva);

    explicit Principal(QWidget *parent = nullptr);
    ~Principal() override;

    // The current list key: empty until a list is first chosen (F_MANDAOPCION).
    QString ClaveLista() const { return clave_; }
    Grid *GridVista() const { return grid_; }

    // What the list buttons do: choose the list, title it and load it afresh.
    void MostrarLista(const QString &clave);
    // Shows the list of the current key in GridVista and its count in the status bar.
    // "Saldos de clientes" is read on a worker (LecturaLista) at the day of
    // its "Saldos al" box and shown when the answer comes; the other lists at once.
    void F_CargarLista();
    // CmdHome: the grid is emptied and hidden behind the home panel; the key stays.
    // The home panel's wallet figures and monthly chart are read afresh, on a
    // worker (LecturaInicio); the total owed at the end of the month of its month box.
    void MostrarInicio();
    void CargarCifrasInicio();
    QChartView *GraficaMeses() const { return graficaMeses_; }
    // "Saldos al" of the balances list and the home view's month of the total owed.
    QDateEdit *FechaSaldos() const { return saldosAl_; }
    QDateEdit *MesTotal() const { return mesTotal_; }
    LecturaEnFondo *LecturaLista() const { return lecturaLista_; }
    LecturaEnFondo *LecturaInicio() const { return lecturaInicio_; }
    // Double click, Enter or CmdAbrir: the current row of GridVista in its editor.
    void AbrirFilaActual();
    // "&Ajustar saldo..." (context menu of the balances list, Ctrl+J): the
    // current customer's adjustment dialog.
    void AjustarSaldoFilaActual();
    // After an adjustment of a customer: the balances list (its row and the
    // total), the customer's open statements and the home figures read again.
    void SaldoAjustado(int clienteId);
    // "&Imprimir..." (Archivo menu, Ctrl+P) and "Exportar &PDF...": the
    // balances list as shown (its rows in their order and its total) on
    // paper or as a PDF; only while the balances list is shown.
    bool ImprimirSaldos();
    bool ExportarPdfSaldos();
    // The day the balances list's figures stand at ("Saldos al").
    QDate FechaSaldosLista() const;
    // BtnComodin: a new policy, only while the policies are the current list.
    void NuevaPoliticaMonedero();
    // "&Conectar monedero": the wallet install, with its progress shown.
    void ConectarMonedero();

signals:
    // After the progress dialog shows step `paso` of `total` of the install.
    void pasoMonedero(int paso, int total);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    void crearMenus();
    void crearControles();
    void crearInicio();
    void cargarSaldos();
    void mostrarSaldos(RespuestaSaldos &r);
    void mostrarCifras(const RespuestaCifras &r);

    Grid *grid_ = nullptr;
    QWidget *pictureImagen_ = nullptr;
    QLabel *lblSystem_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
    QLabel *panel1_ = nullptr;
    QLabel *panel2_ = nullptr;
    QLabel *lblEmpresaInicio_ = nullptr;
    QLabel *lblTotalSaldos_ = nullptr;
    QLabel *lblClientesConSaldo_ = nullptr;
    QLabel *lblAvisoInicio_ = nullptr;
    QChartView *graficaMeses_ = nullptr;
    QLabel *lblSaldosAl_ = nullptr;
    QDateEdit *saldosAl_ = nullptr;
    QDateEdit *mesTotal_ = nullptr;
    LecturaEnFondo *lecturaLista_ = nullptr;
    LecturaEnFondo *lecturaInicio_ = nullptr;
    // The customer and column the cursor goes back to when the balances come.
    QString clienteVolver_;
    QDate diaSaldos_;   // the day of the last read of the balances list
    QDate diaMostrado_; // the day of the rows the list shows
    bool saldosNuevos_ = false; // the balances list was just chosen: its rows go in name order
    int columnaVolver_ = 0;
    QString clave_;
    bool instalando_ = false;
};

// The current list key of the main window; empty text when there is no main
// window or no list has been chosen yet.
QString F_MANDAOPCION();

// Creates the main window (deleted when closed) and shows it maximized; when it
// already exists it is brought to the front instead.
Principal *MostrarPrincipal();

} // namespace sx
