// SPDX-License-Identifier: Apache-2.0
#include "main/Principal.h"

#include <QGuiApplication>
#include <QScreen>

#include "db/EstadoConexion.h"
#include "main/AjusteSaldo.h"
#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "main/Iconos.h"
#include "main/EstadoCuenta.h"
#include "main/Graficas.h"
#include "main/ImprimirInforme.h"
#include "main/Listas.h"
#include "informes/InformesMonedero.h"
#include "monedero/LecturaFondo.h"
#include "monedero/Movimientos.h"
#include "schema/Instalador.h"
#include "ui/Anclaje.h"
#include "ui/Mensajes.h"

#include <QAbstractButton>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCalendarWidget>
#include <QChartView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTimer>
#include <QToolTip>
#include <QCursor>
#include <QDir>
#include <algorithm>
#include <limits>

namespace sx {

namespace {

// The one live main window, or null: the constructor sets it and the destructor clears it, and
// QPointer also turns it null once the window object is gone. F_MANDAOPCION and MostrarPrincipal
// read it.
QPointer<Principal> &instancia()
{
    static QPointer<Principal> p;
    return p;
}

// The record opener passed to EstablecerAbridorRegistros. AbrirFilaActual calls it with the row's
// identifier, the list's table, the grid and this window. While it is empty, rows of the
// non-balance lists do not open.
Principal::AbridorRegistros &abridor()
{
    static Principal::AbridorRegistros f;
    return f;
}

// The new-policy creator passed to EstablecerNuevaPolitica. While it is empty, the toolbar's
// wallet button does nothing.
Principal::NuevaPolitica &nuevaPolitica()
{
    static Principal::NuevaPolitica f;
    return f;
}

// Designed size of the client area; the anchor margins are taken against it.
constexpr int kAnchoDiseno = 1000;
constexpr int kAltoDiseno = 640;
// Heights of the toolbar, title band and status bar. The body between them is 640 - 44 - 34 - 24 =
// 538 pixels high.
constexpr int kAltoBarra = 44;
constexpr int kAltoTitulo = 34;
constexpr int kAltoEstado = 24;
// Width of the navigation panel. The list area starts at 210 + 4 = 214 and is 1000 - 210 - 8 = 782
// wide.
constexpr int kAnchoMenu = 210;
// The navigation panel's heading and its four list buttons.
constexpr int kAltoMenuListas = 30 + 226;

const QString kTituloVentana = QStringLiteral("::. Saldexa para Microsip ver. 3.3 .::");
const QString kTituloInicio = QStringLiteral("Sistema de Saldexa");

// Each band is styled on its own: a style sheet above the list grid would
// override the fonts the grid settings give it.
const char *const kEstiloBarra =
    "#FrameBarraEstandar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdfe, stop:1 #e3e8ef);"
    "  border: none; border-bottom: 1px solid #b4bfcc; }";
// A left-to-right gradient behind the title, with the label drawn in white on top of it.
const char *const kEstiloTitulo =
    "#Picture1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1d4a75, stop:1 #3b7cc0);"
    "  border: none; }"
    "#LblSystem { color: white; }";
const char *const kEstiloMenu =
    "#FrameMenu { background: #f2f5f9; border: none; border-right: 1px solid #b4bfcc; }"
    "#BtnListas { background: #dce4ee; border: none; border-bottom: 1px solid #b4bfcc; font-weight: bold;"
    "  text-align: left; padding-left: 10px; color: #1d4a75; }"
    "#FrameListas { background: transparent; border: none; }"
    "#FrameListas QLabel { color: #1d2b3a; }"
    "#FrameListas QLabel:hover { color: #1d4a75; text-decoration: underline; }";
// Padding keeps the record count and the second panel's text off the bar's edges.
const char *const kEstiloEstado =
    "#StatusBar1 { background: #e9edf2; border-top: 1px solid #b4bfcc; }"
    "#StatusBar1 QLabel { padding-left: 6px; padding-right: 6px; }";

// Stores the edge list as the widget's Tag property, a QString built from Latin-1 text. Each
// anchored control gets its tag in crearControles, before the constructor calls F_AnclarControles.
void ponerTag(QWidget *w, const char *tag)
{
    w->setProperty("Tag", QString::fromLatin1(tag));
}

// The home view's background; its figures and chart are child widgets.
class PanelInicio : public QWidget {
public:
    explicit PanelInicio(QWidget *parent) : QWidget(parent) {}

protected:
    // Fills the whole panel with a vertical gradient, white at the top and blue-grey at the
    // bottom. It then draws a one-pixel frame on a rectangle shrunk by one pixel, so the right and
    // bottom lines fall inside the widget.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient fondo(0, 0, 0, height());
        fondo.setColorAt(0, QColor(0xff, 0xff, 0xff));
        fondo.setColorAt(1, QColor(0xe4, 0xeb, 0xf3));
        p.fillRect(rect(), fondo);
        p.setPen(QColor(0xc3, 0xcc, 0xd8));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};


} // namespace

// The opener is kept in a function-local static, so it can be set before or after the window
// exists.
void Principal::EstablecerAbridorRegistros(AbridorRegistros f)
{
    abridor() = std::move(f);
}

// Replaces any creator set before; the last call wins.
void Principal::EstablecerNuevaPolitica(NuevaPolitica f)
{
    nuevaPolitica() = std::move(f);
}

Principal::Principal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Principal"));
    setWindowTitle(kTituloVentana);
    setWindowIcon(IconoTema(QStringLiteral("kwalletmanager")));
    setFont(FuenteTahoma(9));
    // Registered before anything else, so F_MANDAOPCION already answers while the controls are
    // built.
    instancia() = this;
    // Separate readers for the list and the home figures, so discarding a pending list answer
    // leaves the home figures' read untouched. Both are owned by the window and deleted explicitly
    // in the destructor.
    lecturaLista_ = new LecturaEnFondo(this);
    lecturaInicio_ = new LecturaEnFondo(this);

    crearMenus();
    crearControles();
    // Runs after crearControles, because the home figures go into controls that crearInicio builds
    // there.
    CargarCifrasInicio();

    // The smallest client area at which the home view's boxes, the navigation
    // panel and the toolbar all show whole; it fits a 1024x600 screen.
    const int arribaCuerpo = kAltoBarra + kAltoTitulo;
    // The home layout's least size drives the window's minimum. For a layout at least 500 × 300,
    // the width is max(210 + 8 + 500, 640) = 718 and the height is 78 + 24 + max(300, 256) = 402.
    const QSize inicio = pictureImagen_->layout()->minimumSize();
    centralWidget()->setMinimumSize(std::max(kAnchoMenu + 8 + inicio.width(), 640),
                                    arribaCuerpo + kAltoEstado + std::max(inicio.height(), kAltoMenuListas));

    // Margins are recorded against the designed client area, then kept on every resize.
    centralWidget()->resize(kAnchoDiseno, kAltoDiseno);
    F_AnclarControles(this);
    // Resizes of the central widget reach eventFilter, which re-applies the anchors.
    centralWidget()->installEventFilter(this);
    // The menu bar's height is added so the client area below it is exactly the designed 1000 ×
    // 640.
    resize(kAnchoDiseno, kAltoDiseno + menuBar()->sizeHint().height());
    setWindowState(windowState() | Qt::WindowMaximized);
}

Principal::~Principal()
{
    // The base class closes the window after this body: the focus leaving a
    // date box then emits editingFinished into a window already half gone.
    // (The calendar's pop-up is a window of its own that may already be gone;
    // its clicks only queue work on this window, which its end cancels.)
    saldosAl_->disconnect(this);
    mesTotal_->disconnect(this);
    // Answers still to come are dropped before any control they would fill goes.
    delete lecturaLista_;
    delete lecturaInicio_;
    // Nulled after deletion so no later use reaches a deleted reader.
    lecturaLista_ = lecturaInicio_ = nullptr;
    // Cleared only while it still points here, so an entry for another window is left as it is.
    if (instancia() == this)
        instancia() = nullptr;
}

void Principal::crearMenus()
{
    QMenu *archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    archivo->setObjectName(QStringLiteral("MnuArchivo"));
    // The balances list goes on paper or to a PDF; the other lists have no printed form.
    QAction *imprimir = archivo->addAction(IconoTema(QStringLiteral("document-print"), QStyle::SP_FileIcon),
                                          QStringLiteral("&Imprimir..."));
    imprimir->setObjectName(QStringLiteral("OpImprimir"));
    imprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // WindowShortcut: Ctrl+P acts wherever the focus is inside this window.
    imprimir->setShortcutContext(Qt::WindowShortcut);
    connect(imprimir, &QAction::triggered, this, &Principal::ImprimirSaldos);
    QAction *pdf = archivo->addAction(IconoTema(QStringLiteral("application-pdf"), QStyle::SP_DialogSaveButton),
                                     QStringLiteral("Exportar &PDF..."));
    pdf->setObjectName(QStringLiteral("OpExportarPdf"));
    connect(pdf, &QAction::triggered, this, &Principal::ExportarPdfSaldos);
    // Recomputed each time the menu opens, so both entries follow the list being shown at that
    // moment.
    connect(archivo, &QMenu::aboutToShow, this, [this, imprimir, pdf] {
        // The grid is hidden on the home view, so the balances key alone is not enough to enable
        // printing.
        const bool saldos = clave_ == kListaSaldosClientes && grid_->isVisible();
        imprimir->setEnabled(saldos);
        pdf->setEnabled(saldos);
    });
    archivo->addSeparator();
    QAction *salir = archivo->addAction(IconoTema(QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton),
                                        QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("OpSalir"));
    // Closing goes through closeEvent, which first asks each open editor window to close.
    connect(salir, &QAction::triggered, this, &QWidget::close);

    QMenu *config = menuBar()->addMenu(QStringLiteral("&Configuración"));
    config->setObjectName(QStringLiteral("MnuConfiguracion"));
    QAction *conectar = config->addAction(
        IconoTema(QStringLiteral("network-connect"), QStyle::SP_DriveNetIcon), QStringLiteral("&Conectar monedero"));
    conectar->setObjectName(QStringLiteral("OpConectarMonedero"));
    connect(conectar, &QAction::triggered, this, &Principal::ConectarMonedero);
}

void Principal::crearControles()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("AreaPrincipal"));
    setCentralWidget(central);

    // Toolbar.
    auto *barra = new QFrame(central);
    barra->setObjectName(QStringLiteral("FrameBarraEstandar"));
    // Placed at the designed width; the anchoring stretches it with the window.
    barra->setGeometry(0, 0, kAnchoDiseno, kAltoBarra);
    barra->setStyleSheet(QLatin1String(kEstiloBarra));
    ponerTag(barra, "<top><left><right>");

    auto *abrir = new QToolButton(barra);
    abrir->setObjectName(QStringLiteral("CmdAbrir"));
    abrir->setToolTip(QStringLiteral("Abrir"));
    abrir->setIcon(IconoTema(QStringLiteral("document-open"), QStyle::SP_DialogOpenButton));
    abrir->setIconSize(QSize(24, 24));
    abrir->setAutoRaise(true);
    abrir->setGeometry(6, 4, 36, 36);
    connect(abrir, &QToolButton::clicked, this, &Principal::AbrirFilaActual);

    auto *comodin = new QPushButton(QStringLiteral("KVR Monedero"), barra);
    comodin->setObjectName(QStringLiteral("BtnComodin"));
    comodin->setIcon(IconoTema(QStringLiteral("wallet-open"), QStyle::SP_FileDialogNewFolder));
    comodin->setIconSize(QSize(22, 22));
    comodin->setToolTip(QStringLiteral("Nueva política de monedero"));
    comodin->setGeometry(48, 5, 150, 34);
    // Acts only while the policies list is shown; see NuevaPoliticaMonedero.
    connect(comodin, &QPushButton::clicked, this, &Principal::NuevaPoliticaMonedero);

    auto *home = new QToolButton(barra);
    home->setObjectName(QStringLiteral("CmdHome"));
    home->setToolTip(QStringLiteral("Home"));
    home->setIcon(IconoTema(QStringLiteral("go-home"), QStyle::SP_DirHomeIcon));
    home->setIconSize(QSize(24, 24));
    home->setAutoRaise(true);
    home->setGeometry(204, 4, 36, 36);
    connect(home, &QToolButton::clicked, this, &Principal::MostrarInicio);

    // The day of the balances list, shown with that list only.
    lblSaldosAl_ = new QLabel(QStringLiteral("Saldos al"), barra);
    lblSaldosAl_->setObjectName(QStringLiteral("LblSaldosAl"));
    lblSaldosAl_->setGeometry(256, 4, 64, 36);
    lblSaldosAl_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starts at today's date and stays hidden until the balances list is shown.
    saldosAl_ = new QDateEdit(QDate::currentDate(), barra);
    saldosAl_->setObjectName(QStringLiteral("DtpSaldosAl"));
    saldosAl_->setCalendarPopup(true);
    saldosAl_->setDisplayFormat(kFormatoFechaPantalla);
    saldosAl_->setGeometry(326, 9, 120, 26);
    lblSaldosAl_->setBuddy(saldosAl_);
    lblSaldosAl_->hide();
    saldosAl_->hide();
    // Enter, leaving the box or a day picked in the calendar reads the list at that day.
    const auto aplicarDia = [this] {
        if (clave_ == kListaSaldosClientes && saldosAl_->isVisible() && !pictureImagen_->isVisible()
            && saldosAl_->date() != diaSaldos_)
            cargarSaldos();
    };
    connect(saldosAl_, &QDateEdit::editingFinished, this, aplicarDia);
    // The calendar's click is deferred to the event loop, so the check runs after the pop-up has
    // finished its own handling of that click.
    if (QCalendarWidget *cal = saldosAl_->calendarWidget())
        connect(cal, &QCalendarWidget::clicked, this, [this, aplicarDia] { QTimer::singleShot(0, this, aplicarDia); });

    // Title band.
    auto *banda = new QFrame(central);
    banda->setObjectName(QStringLiteral("Picture1"));
    banda->setGeometry(0, kAltoBarra, kAnchoDiseno, kAltoTitulo);
    banda->setStyleSheet(QLatin1String(kEstiloTitulo));
    ponerTag(banda, "<top><left><right>");
    lblSystem_ = new QLabel(kTituloInicio, banda);
    lblSystem_->setObjectName(QStringLiteral("LblSystem"));
    lblSystem_->setFont(FuenteTahoma(13, true));
    // Within the title band at the window's least width.
    lblSystem_->setGeometry(14, 0, 600, kAltoTitulo);
    lblSystem_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const int arribaCuerpo = kAltoBarra + kAltoTitulo;
    // 640 - 78 - 24 = 538: the space the navigation panel, list and home panel share.
    const int altoCuerpo = kAltoDiseno - arribaCuerpo - kAltoEstado;

    // Navigation panel.
    auto *menu = new QFrame(central);
    menu->setObjectName(QStringLiteral("FrameMenu"));
    menu->setGeometry(0, arribaCuerpo, kAnchoMenu, altoCuerpo);
    menu->setStyleSheet(QString::fromUtf8(kEstiloMenu));
    ponerTag(menu, "<BOTTOM><TOP>");

    auto *listas = new QPushButton(QStringLiteral("Listas"), menu);
    listas->setObjectName(QStringLiteral("BtnListas"));
    listas->setIcon(IconoTema(QStringLiteral("view-list-details"), QStyle::SP_FileDialogListView));
    listas->setIconSize(QSize(16, 16));
    listas->setFocusPolicy(Qt::NoFocus);
    // The 30-pixel heading plus the 226-pixel frame below it give kAltoMenuListas.
    listas->setGeometry(0, 0, kAnchoMenu - 1, 30);

    auto *marco = new QFrame(menu);
    marco->setObjectName(QStringLiteral("FrameListas"));
    marco->setGeometry(0, 30, kAnchoMenu - 1, 226);

    // One entry per list: the button's and label's object names, the text with its mnemonic
    // ampersand, a theme icon name with a standard-pixmap fallback, and the list key.
    struct Opcion {
        const char *boton;
        const char *etiqueta;
        const char *texto;
        const char *icono;
        QStyle::StandardPixmap alterno;
        QString clave;
    };
    const Opcion opciones[] = {
        {"OpPoliticasMonedero", "LblPolitcasMonedero", "&Políticas de Saldexa", "format-number-percent",
         QStyle::SP_FileDialogDetailedView, kListaPoliticas},
        {"OpFormasCobro", "LblFormasCobro", "&Formas de cobro", "view-bank", QStyle::SP_DriveHDIcon,
         kListaFormasCobro},
        {"OptTiposClientes", "Label1", "&Tipos clientes", "group", QStyle::SP_DirHomeIcon,
         kListaTiposClientes},
        {"OpSaldosClientes", "LblSaldosClientes", "&Saldos de clientes", "wallet-open",
         QStyle::SP_FileDialogInfoView, kListaSaldosClientes},
    };
    // Buttons sit at y = 8, 62, 116 and 170. The last one ends at 216, inside the 226-pixel frame.
    int y = 8;
    for (const Opcion &o : opciones) {
        auto *boton = new QToolButton(marco);
        boton->setObjectName(QLatin1String(o.boton));
        boton->setIcon(IconoTema(QLatin1String(o.icono), o.alterno));
        boton->setIconSize(QSize(32, 32));
        boton->setAutoRaise(true);
        // The tooltip drops the ampersand that marks the mnemonic in the label.
        boton->setToolTip(QString::fromUtf8(o.texto).remove(QLatin1Char('&')));
        boton->setGeometry(10, y, 46, 46);
        // A copy of the key, so each lambda captures its own QString.
        const QString clave = o.clave;
        connect(boton, &QToolButton::clicked, this, [this, clave] { MostrarLista(clave); });

        auto *etiqueta = new QLabel(QString::fromUtf8(o.texto), marco);
        etiqueta->setObjectName(QLatin1String(o.etiqueta));
        // With the buddy set, the label's mnemonic reaches the button, and eventFilter can find
        // the button when the label is clicked.
        etiqueta->setBuddy(boton);
        etiqueta->setCursor(Qt::PointingHandCursor);
        etiqueta->setGeometry(62, y, kAnchoMenu - 70, 46);
        etiqueta->installEventFilter(this);
        y += 54;
    }

    // The list, and the home panel in the same place.
    const QRect areaLista(kAnchoMenu + 4, arribaCuerpo, kAnchoDiseno - kAnchoMenu - 8, altoCuerpo);
    pictureImagen_ = new PanelInicio(central);
    pictureImagen_->setObjectName(QStringLiteral("PictureImagen"));
    pictureImagen_->setGeometry(areaLista);
    ponerTag(pictureImagen_, "<top><left><right><bottom>");
    // Built after pictureImagen_ exists, because the home figures and chart are its children.
    crearInicio();

    grid_ = new Grid(central);
    grid_->setObjectName(QStringLiteral("GridVista"));
    grid_->setGeometry(areaLista);
    ponerTag(grid_, "<top><left><right><bottom>");
    // Kept hidden until a list is chosen; F_CargarLista shows the list and hides the home panel.
    grid_->hide();
    // The list is read-only: rows open in their editors instead.
    connect(grid_, &Grid::solicitudEdicion, this, [](int, int, bool *cancelar) { *cancelar = true; });
    connect(grid_, &Grid::celdaActualCambiada, this, [this](int, int columna) {
        // The grid's search column follows the current column, except column 0.
        if (columna >= 1)
            grid_->SetSearchCol(columna);
    });
    // A customer of the balances list is adjusted from its context menu or with Ctrl+J.
    auto *ajustar = new QAction(IconoTema(QStringLiteral("document-edit")), QStringLiteral("&Ajustar saldo..."), this);
    ajustar->setObjectName(QStringLiteral("OpAjustarSaldo"));
    ajustar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    ajustar->setShortcutContext(Qt::WindowShortcut);
    addAction(ajustar);
    connect(ajustar, &QAction::triggered, this, &Principal::AjustarSaldoFilaActual);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this, ajustar](const QPoint &posicion) {
        // Row 0 means no current row, so the menu appears only on a data row of the balances list.
        if (clave_ != kListaSaldosClientes || grid_->CurRow() == 0)
            return;
        QMenu menu(this);
        menu.addAction(ajustar);
        menu.exec(grid_->viewport()->mapToGlobal(posicion));
    });
    // A double click on row 0 is ignored; any row from 1 on opens like the Open button.
    connect(grid_, &Grid::celdaDobleClic, this, [this](int fila, int, bool *) {
        if (fila >= 1)
            AbrirFilaActual();
    });
    connect(grid_, &Grid::teclaPresionada, this, [this](int *codigo) {
        // Key code 13, Enter, opens the current row.
        if (*codigo == 13)
            AbrirFilaActual();
    });

    // Status bar: panel 1 the record count, panel 2 free.
    statusBar_ = new QStatusBar(central);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setStyleSheet(QLatin1String(kEstiloEstado));
    // Leaves 28 pixels at the right for the icon placed at x = 976.
    statusBar_->setGeometry(0, kAltoDiseno - kAltoEstado, kAnchoDiseno - 28, kAltoEstado);
    ponerTag(statusBar_, "<left><right><bottom>");
    panel1_ = new QLabel(statusBar_);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setMinimumWidth(180);
    panel2_ = new QLabel(statusBar_);
    panel2_->setObjectName(QStringLiteral("Panel2"));
    statusBar_->addWidget(panel1_);
    statusBar_->addWidget(panel2_, 1);
    // Rows added or removed by an editor's save or delete keep the count right.
    auto contar = [this] {
        // Updates only while the home panel is hidden, so the home view keeps an empty count.
        if (pictureImagen_->isHidden())
            panel1_->setText(kTextoRegistros + QString::number(grid_->RowCount()));
    };
    // Inserts and removals made through the Listas functions keep the count without a reload.
    connect(grid_->model(), &QAbstractItemModel::rowsInserted, this, contar);
    connect(grid_->model(), &QAbstractItemModel::rowsRemoved, this, contar);

    auto *imagen = new QLabel(central);
    imagen->setObjectName(QStringLiteral("Image1"));
    imagen->setPixmap(IconoTema(QStringLiteral("kwalletmanager"), QStyle::SP_DriveHDIcon).pixmap(20, 20));
    // Bottom-right corner at the designed size: x = 1000 - 24 = 976, y = 640 - 24 + 2 = 618.
    imagen->setGeometry(kAnchoDiseno - 24, kAltoDiseno - kAltoEstado + 2, 20, 20);
    ponerTag(imagen, "<right><bottom>");
}

// An unknown key is ignored, leaving clave_ and the view as they were. The table holds references
// to the key constants and is built once.
void Principal::MostrarLista(const QString &clave)
{
    static const struct {
        const QString &clave;
        const char *titulo;
    } kTitulos[] = {
        {kListaPoliticas, "Políticas del Saldexa"},
        {kListaFormasCobro, "Formas de cobro"},
        {kListaTiposClientes, "Tipos de clientes"},
        {kListaSaldosClientes, "Saldos de clientes"},
    };
    for (const auto &t : kTitulos) {
        if (t.clave == clave) {
            clave_ = clave;
            lblSystem_->setText(QString::fromUtf8(t.titulo));
            F_CargarLista();
            return;
        }
    }
}

void Principal::F_CargarLista()
{
    // An answer still to come belongs to the list shown before.
    lecturaLista_->Descartar();
    // Each branch below ends with ResumeDrawing, so every SuspendDrawing here is paired.
    grid_->SuspendDrawing();
    F_ConfigurarGrid(grid_, clave_);
    // The lists are read only: a header click sorts them.
    grid_->SetHeaderSort(true);
    pictureImagen_->hide();
    const bool saldos = clave_ == kListaSaldosClientes;
    lblSaldosAl_->setVisible(saldos);
    saldosAl_->setVisible(saldos);
    if (saldos) {
        // Marks the list as fresh, so its first rows go in by name.
        saldosNuevos_ = true;
        grid_->RemoveAllRows();
        grid_->ResumeDrawing();
        // The rows are cleared and drawing resumed before cargarSaldos. The panels are not set on
        // this branch.
        cargarSaldos();
        return;
    }
    if (clave_ == kListaPoliticas)
        F_CargarListaPoliticas(grid_);
    else if (clave_ == kListaFormasCobro)
        F_CargarListaFormasCobro(grid_);
    else if (clave_ == kListaTiposClientes)
        F_CargarListaTiposClientes(grid_);
    // These lists have no total, so any total left from the balances list is cleared.
    panel2_->clear();
    panel1_->setText(kTextoRegistros + QString::number(grid_->RowCount()));
    grid_->ResumeDrawing();
}

void Principal::MostrarInicio()
{
    // The home view has its own banner; the last list's count and total go.
    lblSystem_->setText(kTituloInicio);
    // A list answer still pending is dropped so it cannot fill the grid under the home view.
    lecturaLista_->Descartar();
    lblSaldosAl_->hide();
    saldosAl_->hide();
    panel1_->clear();
    panel2_->clear();
    // Shown before RemoveAllRows, so the rowsRemoved count handler sees the home panel and leaves
    // panel 1 empty.
    pictureImagen_->show();
    grid_->RemoveAllRows();
    grid_->hide();
    CargarCifrasInicio();
}

void Principal::AbrirFilaActual()
{
    const int fila = grid_->CurRow();
    if (fila == 0)
        return;
    const DatosLista *lista = ListaPorClave(clave_);
    if (!lista)
        return;
    bool ok = false;
    // Read as a 64-bit number and range-checked before narrowing. A value such as 3000000000 is
    // rejected rather than wrapped.
    const qlonglong id = grid_->CellValue(fila, lista->columnaId).toLongLong(&ok);
    if (!ok || id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        return;
    // The balances are read only: a customer opens in the statement, not an editor.
    if (clave_ == kListaSaldosClientes) {
        // The statement opens for the customer's identifier even when no opener is registered.
        AbrirEstadoCuenta(static_cast<int>(id), this);
        return;
    }
    if (abridor())
        abridor()(static_cast<int>(id), lista->tabla, grid_, this);
}

void Principal::AjustarSaldoFilaActual()
{
    const int fila = grid_->CurRow();
    // Guarded here because Ctrl+J works anywhere in the window, including the home view and the
    // other lists.
    if (clave_ != kListaSaldosClientes || !grid_->isVisible() || fila == 0)
        return;
    bool ok = false;
    const int id = grid_->CellValue(fila, QStringLiteral("CLIENTE_ID")).toInt(&ok);
    // The list is refreshed only when PedirAjusteSaldo reports a confirmed adjustment.
    if (ok && PedirAjusteSaldo(id, grid_->CellText(fila, QStringLiteral("NOMBRE")), this))
        SaldoAjustado(id);
}

void Principal::SaldoAjustado(int clienteId)
{
    if (clave_ == kListaSaldosClientes && grid_->isVisible()) {
        // The list read again, the cursor back on the customer it was on when the rows come.
        columnaVolver_ = std::max(1, grid_->CurCol());
        // The current row's customer, or the adjusted one when no row is current.
        clienteVolver_ = grid_->CurRow() ? grid_->CellText(grid_->CurRow(), QStringLiteral("CLIENTE_ID"))
                                         : QString::number(clienteId);
        F_CargarLista();
    }
    // Open statements of the same customer are queried again, except the one that sent the signal
    // when this runs as a slot.
    for (auto *v : findChildren<VentanaEstadoCuenta *>(Qt::FindDirectChildrenOnly))
        if (v != sender() && v->property("ClienteId").toInt() == clienteId)
            v->Consultar();
    // The home figures are refreshed even when the balances list is not shown.
    CargarCifrasInicio();
}

void Principal::NuevaPoliticaMonedero()
{
    if (clave_ == kListaPoliticas && nuevaPolitica())
        nuevaPolitica()(grid_, this);
}

void Principal::ConectarMonedero()
{
    // processEvents below keeps the event loop turning, so a second request during an install is
    // refused by this flag.
    if (instalando_)
        return;
    instalando_ = true;

    QProgressDialog progreso(this);
    progreso.setObjectName(QStringLiteral("DlgProgresoMonedero"));
    progreso.setWindowTitle(QStringLiteral("Conectar monedero"));
    // No cancel button, and neither auto-close nor auto-reset, so the dialog stays until the
    // explicit close below.
    progreso.setCancelButton(nullptr);
    progreso.setAutoClose(false);
    progreso.setAutoReset(false);
    progreso.setMinimumDuration(0);
    progreso.setMinimumWidth(380);
    // The first range is only a placeholder; each step's callback sets the maximum to the total it
    // reports.
    progreso.setRange(0, kVersionMonedero);
    progreso.setValue(0);
    progreso.setLabelText(QStringLiteral("Revisando la versión instalada del monedero..."));
    progreso.show();
    // Paint, but take no clicks or keys while the install holds the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    F_ConectarMonedero([&](int paso, int total) {
        progreso.setMaximum(total);
        // Steps are counted from 1, so the bar shows the steps already done. At step 3 of 5 the
        // bar is at 2 and the label reads "Paso 3 de 5".
        progreso.setValue(paso - 1);
        progreso.setLabelText(QStringLiteral("Conectando el monedero con la empresa...\nPaso %1 de %2: %3")
                                  .arg(paso)
                                  .arg(total)
                                  .arg(EtiquetaPaso(paso - 1)));
        emit pasoMonedero(paso, total);
        // Repaints the dialog between steps while still ignoring user input.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });

    progreso.close();
    instalando_ = false;
    // The home figures are read again only while the home view is shown.
    if (pictureImagen_->isVisible())
        CargarCifrasInicio();
}

bool Principal::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == centralWidget() && evento->type() == QEvent::Resize) {
        // Keeps the recorded margins each time the central widget is resized.
        F_AjustarControles(this);
    } else if (evento->type() == QEvent::MouseButtonRelease) {
        // A list's label acts like its button.
        if (auto *etiqueta = qobject_cast<QLabel *>(objeto))
            if (auto *boton = qobject_cast<QAbstractButton *>(etiqueta->buddy()))
                boton->click();
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void Principal::changeEvent(QEvent *evento)
{
    QMainWindow::changeEvent(evento);
    // A size that changed while minimised is caught up on restore.
    if (evento->type() == QEvent::WindowStateChange && !isMinimized())
        F_AjustarControles(this);
}

void Principal::closeEvent(QCloseEvent *evento)
{
    // Editors are owned by this window: each gets its own close, so none loses work silently.
    const QList<QWidget *> hijas = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : hijas) {
        // Only visible top-level children are asked. The first one that refuses to close cancels
        // the main window's close, and the remaining children are not asked.
        if (w->isWindow() && w->isVisible() && !w->close()) {
            evento->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(evento);
}

QString F_MANDAOPCION()
{
    // The key of the list on screen, or an empty QString when no main window exists.
    const Principal *p = instancia();
    return p ? p->ClaveLista() : QString();
}

Principal *MostrarPrincipal()
{
    // An existing window is reused and brought to the front, so at most one exists through this
    // function.
    if (Principal *p = instancia()) {
        p->show();
        p->raise();
        p->activateWindow();
        return p;
    }
    auto *p = new Principal;
    // Deleted on close; its destructor then clears instancia, so the next call builds a fresh
    // window.
    p->setAttribute(Qt::WA_DeleteOnClose);
    // Without a window manager (a bare X server) the maximized state is not
    // honoured, so start from the screen's whole available area.
    if (QScreen *pantalla = QGuiApplication::primaryScreen())
        p->setGeometry(pantalla->availableGeometry());
    p->setWindowState(p->windowState() | Qt::WindowMaximized);
    p->show();
    return p;
}

} // namespace sx
