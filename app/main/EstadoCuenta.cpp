// SPDX-License-Identifier: Apache-2.0
#include "main/EstadoCuenta.h"

#include "main/AjusteSaldo.h"
#include "main/ConfigGrid.h"
#include "main/ExportarGrid.h"
#include "main/Graficas.h"
#include "main/Grid.h"
#include "informes/InformesMonedero.h"
#include "main/Iconos.h"
#include "main/ImprimirInforme.h"
#include "main/Principal.h"
#include "db/EstadoConexion.h"
#include "monedero/LecturaFondo.h"
#include "ui/Mensajes.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineSeries>
#include <QMouseEvent>
#include <QShortcut>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace sx {

// What a worker's read of a statement hands back to the window.
struct RespuestaEstadoCuenta {
    // The connection string used by the read. aplicar compares it with the current one to drop
    // answers from a company that is no longer open.
    QString cadena;
    bool ok = false;
    QString error; // the database's failure; a missing customer is in estado.Error()
    // Copied whole into estado_ by aplicar.
    EstadoCuentaMonedero estado;
};

namespace {

const QString kTitulo = QStringLiteral("Estado de cuenta del monedero");
const QString &kFormatoFecha = kFormatoFechaPantalla;

// An empty label with an object name and the Tahoma-like font; its text is set later by mostrar.
QLabel *etiqueta(const QString &nombre, QWidget *padre, bool negrita = false, qreal puntos = 9)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFont(FuenteTahoma(puntos, negrita));
    return l;
}

} // namespace

// Builds the header labels, the date row with its buttons, a splitter holding the movements grid
// and the balance chart, and a footer. Nothing is read until AbrirCliente. WA_DeleteOnClose makes
// closing delete the window, which runs the destructor.
VentanaEstadoCuenta::VentanaEstadoCuenta(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EstadoCuentaMonedero"));
    setWindowTitle(kTitulo);
    setWindowIcon(IconoTema(QStringLiteral("kwalletmanager")));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(FuenteTahoma(9));
    resize(980, 640);
    lectura_ = new LecturaEnFondo(this);
    // Escape closes the window, wherever the focus is (a calendar that is open takes it first).
    auto *cerrar = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(cerrar, &QShortcut::activated, this, &QWidget::close);

    auto *raiz = new QVBoxLayout(this);

    // Who, and what the wallet holds for them now.
    auto *cabecera = new QGridLayout;
    lblCliente_ = etiqueta(QStringLiteral("LblCliente"), this, true, 12);
    lblTipo_ = etiqueta(QStringLiteral("LblTipoCliente"), this);
    // A long name or type wraps rather than widening the window.
    lblCliente_->setWordWrap(true);
    lblTipo_->setWordWrap(true);
    lblSaldo_ = etiqueta(QStringLiteral("LblSaldoActual"), this, true, 11);
    lblSaldo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cabecera->addWidget(lblCliente_, 0, 0);
    cabecera->addWidget(lblSaldo_, 0, 1);
    cabecera->addWidget(lblTipo_, 1, 0);
    raiz->addLayout(cabecera);

    auto *rango = new QHBoxLayout;
    auto crearFecha = [this](const QString &nombre) {
        auto *f = new QDateEdit(this);
        f->setObjectName(nombre);
        f->setCalendarPopup(true);
        f->setDisplayFormat(kFormatoFecha);
        // Enter and leaving the box apply the date; so does a day picked in the calendar.
        connect(f, &QDateEdit::editingFinished, this, &VentanaEstadoCuenta::fechaEditada);
        return f;
    };
    desde_ = crearFecha(QStringLiteral("DtpDesde"));
    hasta_ = crearFecha(QStringLiteral("DtpHasta"));
    // A day picked in the calendar is handled from the event loop, after the click's own handling,
    // so fechaEditada reads the date box then.
    for (QDateEdit *f : {desde_, hasta_})
        if (QCalendarWidget *cal = f->calendarWidget())
            connect(cal, &QCalendarWidget::clicked, this,
                    [this] { QTimer::singleShot(0, this, [this] { fechaEditada(); }); });
    auto *lblDesde = new QLabel(QStringLiteral("&Desde:"), this);
    lblDesde->setBuddy(desde_);
    auto *lblHasta = new QLabel(QStringLiteral("&Hasta:"), this);
    lblHasta->setBuddy(hasta_);
    auto *consultar = new QPushButton(IconoTema(QStringLiteral("view-refresh"), QStyle::SP_BrowserReload),
                                      QStringLiteral("&Consultar"), this);
    consultar->setObjectName(QStringLiteral("CmdConsultar"));
    connect(consultar, &QPushButton::clicked, this, [this] { Consultar(); });
    auto *exportar = new QPushButton(IconoTema(QStringLiteral("document-export"), QStyle::SP_DialogSaveButton),
                                     QStringLiteral("&Exportar CSV..."), this);
    exportar->setObjectName(QStringLiteral("CmdExportar"));
    connect(exportar, &QPushButton::clicked, this, [this] { Exportar(); });
    auto *ajustar = new QPushButton(IconoTema(QStringLiteral("document-edit"), QStyle::SP_FileDialogContentsView),
                                    QStringLiteral("&Ajustar saldo..."), this);
    ajustar->setObjectName(QStringLiteral("CmdAjustarSaldo"));
    connect(ajustar, &QPushButton::clicked, this, [this] { Ajustar(); });
    lblAnterior_ = etiqueta(QStringLiteral("LblSaldoAnterior"), this);
    // Room for the longest balance line, so the window's least width shows it whole.
    lblAnterior_->setMinimumWidth(
        lblAnterior_->fontMetrics().horizontalAdvance(QStringLiteral("Saldo anterior al 00/00/0000: -$0,000,000.00"))
        + 8);
    rango->addWidget(lblDesde);
    rango->addWidget(desde_);
    rango->addWidget(lblHasta);
    rango->addWidget(hasta_);
    rango->addWidget(consultar);
    rango->addSpacing(12);
    rango->addWidget(lblAnterior_, 1);
    rango->addWidget(ajustar);
    rango->addWidget(exportar);
    raiz->addLayout(rango);

    auto *division = new QSplitter(Qt::Vertical, this);
    grid_ = new Grid(division);
    // The object name is set before F_ConfigurarGrid, because it names the settings section that
    // the stored preferences are read from.
    grid_->setObjectName(QStringLiteral("GridMovimientos"));
    F_ConfigurarGrid(grid_, kEstadoCuentaMonedero);
    grid_->SetEditable(false);
    grid_->SetHeaderSort(true);
    // The article takes the width the window gives; the other columns keep theirs.
    if (const int art = grid_->ColIndex(QStringLiteral("ARTICULO")))
        grid_->horizontalHeader()->setSectionResizeMode(art - 1, QHeaderView::Stretch);
    // Typed search follows the column of the current cell; a column below 1 is ignored.
    connect(grid_, &Grid::celdaActualCambiada, this, [this](int, int columna) {
        if (columna >= 1)
            grid_->SetSearchCol(columna);
    });

    auto *grafica = new QChart;
    grafica->setTitle(QStringLiteral("Saldo del monedero"));
    grafica->legend()->hide();
    grafica->setMargins(QMargins(4, 4, 4, 4));
    // The view takes the QChart as its chart.
    grafica_ = new QChartView(grafica, division);
    grafica_->setObjectName(QStringLiteral("GraficaSaldo"));
    grafica_->setRenderHint(QPainter::Antialiasing);
    grafica_->setMinimumHeight(180);
    // Mouse tracking makes mouse moves without a button reach eventFilter, which shows the balance
    // under the pointer.
    grafica_->viewport()->setMouseTracking(true);
    grafica_->viewport()->installEventFilter(this);
    grid_->setMinimumHeight(120);
    division->addWidget(grid_);
    division->addWidget(grafica_);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);
    raiz->addWidget(division, 1);

    auto *pie = new QHBoxLayout;
    lblRegistros_ = etiqueta(QStringLiteral("LblRegistros"), this);
    lblPuntero_ = etiqueta(QStringLiteral("LblPuntero"), this);
    lblPuntero_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pie->addWidget(lblRegistros_);
    pie->addWidget(lblPuntero_, 1);
    auto *imprimir = new QPushButton(IconoTema(QStringLiteral("document-print"), QStyle::SP_DialogSaveButton),
                                     QStringLiteral("&Imprimir..."), this);
    imprimir->setObjectName(QStringLiteral("CmdImprimir"));
    imprimir->setToolTip(QStringLiteral("Imprimir (Ctrl+P)"));
    connect(imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    auto *teclaImprimir = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(teclaImprimir, &QShortcut::activated, this, [this] { Imprimir(); });
    auto *pdf = new QPushButton(IconoTema(QStringLiteral("application-pdf"), QStyle::SP_DialogSaveButton),
                                QStringLiteral("Exportar &PDF..."), this);
    pdf->setObjectName(QStringLiteral("CmdExportarPdf"));
    connect(pdf, &QPushButton::clicked, this, [this] { ExportarPdf(); });
    pie->addWidget(imprimir);
    pie->addWidget(pdf);
    raiz->addLayout(pie);
    // The smallest size at which every control shows whole (fits a 1024x600 screen).
    setMinimumSize(raiz->minimumSize().expandedTo(QSize(760, 480)));
}

VentanaEstadoCuenta::~VentanaEstadoCuenta()
{
    // An answer still to come is dropped before the controls it would fill go.
    delete lectura_;
    lectura_ = nullptr;
    // The date boxes lose the focus while QWidget tears the window down; by then
    // there is no statement left to read into.
    desde_->disconnect(this);
    hasta_->disconnect(this);
}

// Sets a range from twelve months ago to today and reads it. setDate does not emit
// editingFinished, so Consultar is the only read started here.
void VentanaEstadoCuenta::AbrirCliente(int clienteId)
{
    clienteId_ = clienteId;
    const QDate hoy = QDate::currentDate();
    desde_->setDate(hoy.addMonths(-12));
    hasta_->setDate(hoy);
    Consultar();
}

// Reversed dates are swapped: a from-date of 31/12 with a to-date of 01/01 reads 01/01 to 31/12.
// pedidoDesde_ and pedidoHasta_ mark the range being read until aplicar clears them. The first
// lambda runs in the background reader, and the second hands its answer to aplicar.
void VentanaEstadoCuenta::Consultar()
{
    const QDate desde = std::min(desde_->date(), hasta_->date());
    const QDate hasta = std::max(desde_->date(), hasta_->date());
    pedidoDesde_ = desde;
    pedidoHasta_ = hasta;
    // Only values cross to the worker: the connection string, the customer, the range.
    const QString cadena = db::F_CadenaConexion(db::BD_EMPRESA);
    const int cliente = clienteId_;
    lblRegistros_->setText(QStringLiteral("Leyendo los movimientos..."));
    lectura_->Iniciar<RespuestaEstadoCuenta>(
        [cadena, cliente, desde, hasta] {
            RespuestaEstadoCuenta r;
            r.cadena = cadena;
            OrigenLectura origen = OrigenLectura::Fondo(cadena);
            r.ok = r.estado.Cargar(origen, cliente, desde, hasta);
            r.error = origen.error;
            return r;
        },
        [this](const RespuestaEstadoCuenta &r) { aplicar(r); });
}

void VentanaEstadoCuenta::aplicar(const RespuestaEstadoCuenta &r)
{
    // The request counts as finished even when its answer is dropped, so aplicarFechas can start a
    // new read.
    pedidoDesde_ = pedidoHasta_ = QDate();
    // Read from a company no longer open: not this window's to show.
    if (r.cadena != db::F_CadenaConexion(db::BD_EMPRESA))
        return;
    estado_ = r.estado;
    mostrar();
    // The pending action is taken and cleared before the failure messages, so a failed read leaves
    // no export or print waiting for the next read.
    const AlLeer accion = alLeer_;
    alLeer_ = AlLeer::Nada;
    if (!r.ok) {
        // Two kinds of failure. Statement errors such as a missing customer come from
        // estado_.Error() and are shown as a warning; a database failure is shown as an error,
        // with a generic text when the origin gave none.
        if (!estado_.Error().isEmpty())
            MsgBox(estado_.Error(), Icono::Advertencia, Botones::Aceptar, kTituloComun);
        else
            MsgBox(r.error.isEmpty() ? QStringLiteral("No se pudo abrir la base de datos de la empresa.") : r.error,
                   Icono::Error, Botones::Aceptar, kTituloComun);
        return;
    }
    // An export, PDF or print requested while the new range was being read runs now, on that
    // range's data.
    if (accion == AlLeer::Csv)
        Exportar();
    else if (accion == AlLeer::Pdf)
        ExportarPdf();
    else if (accion == AlLeer::Imprimir)
        Imprimir();
}

// Fills the labels and the grid from estado_. Values are matched to columns by key, so columns
// reordered by the stored "Col" preference still get their own values, and a grid column whose key
// is not in claves gets a null value.
void VentanaEstadoCuenta::mostrar()
{
    lblCliente_->setText(estado_.Nombre());
    lblTipo_->setText(estado_.Tipo().isEmpty() ? QString()
                                               : QStringLiteral("Tipo de cliente: ") + estado_.Tipo());
    lblSaldo_->setText(QStringLiteral("Saldo actual: ") + TextoDinero(estado_.SaldoActual()));
    lblAnterior_->setText(QStringLiteral("Saldo anterior al %1: %2")
                              .arg(TextoFechaPantalla(estado_.Desde()), TextoDinero(estado_.SaldoAnterior())));

    grid_->SuspendDrawing();
    grid_->RemoveAllRows();
    const int ncols = grid_->ColCount();
    QVector<int> colDe(ncols);
    const QStringList claves = {QStringLiteral("FECHA"),         QStringLiteral("FOLIO"),
                                QStringLiteral("TIPO"),          QStringLiteral("LINEA"),
                                QStringLiteral("ARTICULO"),      QStringLiteral("PCTJE_MONEDERO"),
                                QStringLiteral("ABONO"),         QStringLiteral("CARGO"),
                                QStringLiteral("SALDO"),         QStringLiteral("DOCTO_PV_ID")};
    // colDe maps each 0-based grid column to its index in claves, or -1. claves must follow the
    // same order as valores below.
    for (int c = 0; c < ncols; ++c)
        colDe[c] = claves.indexOf(grid_->ColKey(c + 1));
    QVector<QVariantList> filas;
    filas.reserve(estado_.Movimientos().size());
    for (const MovimientoMonedero &m : estado_.Movimientos()) {
        QString articulo = m.claveArticulo;
        // Example: code "A100" and name "Tornillo" give "A100 - Tornillo"; when only one is
        // present it stands alone.
        if (!m.articulo.isEmpty())
            articulo += (articulo.isEmpty() ? QString() : QStringLiteral(" - ")) + m.articulo;
        // The date as a date, so the column sorts by it; the grid shows it dd/MM/yyyy.
        const QVariant valores[] = {m.fecha,
                                    m.folio,
                                    TextoClase(m.clase),
                                    m.linea > 0 ? QString::number(m.linea) : QString(),
                                    articulo,
                                    m.pctje,
                                    TextoImporte(m.abono),
                                    TextoImporte(m.cargo),
                                    TextoImporte(m.saldo),
                                    QString::number(m.doctoId)};
        // Each row is built in the grid's column order through colDe.
        QVariantList fila;
        fila.reserve(ncols);
        for (int c = 0; c < ncols; ++c)
            fila << (colDe[c] >= 0 ? valores[colDe[c]] : QVariant());
        filas << fila;
    }
    // All rows are added in a single call while drawing is suspended.
    grid_->AddRows(filas);
    grid_->ResumeDrawing();
    lblRegistros_->setText(QStringLiteral("No. de movimientos: ") + QString::number(grid_->RowCount()));

    mostrarGrafica();
}

// The previous series and axes are removed before the new ones are built. The title reports that
// there are no movements when the statement has none; with no balance points the chart is left
// empty.
void VentanaEstadoCuenta::mostrarGrafica()
{
    // The balance over time as steps: it holds from one day with movements to the next.
    QChart *grafica = grafica_->chart();
    grafica->removeAllSeries();
    // removeAxis hands the axis back to the caller: it is ours to delete.
    for (QAbstractAxis *eje : grafica->axes()) {
        grafica->removeAxis(eje);
        delete eje;
    }
    lblPuntero_->clear();
    const QVector<PuntoSaldo> puntos = estado_.PuntosSaldo();
    grafica->setTitle(estado_.Movimientos().isEmpty() ? kSinMovimientos : QStringLiteral("Saldo del monedero"));
    if (puntos.isEmpty())
        return;
    auto *serie = new QLineSeries;
    serie->setName(QStringLiteral("Saldo"));
    serie->replace(PuntosEscalonados(puntos));
    // menor and mayor start at 0, so the Y axis always includes zero: balances from 50.00 to
    // 120.00 give 0 to 120. Balances are stored in hundredths and divided by 100 here.
    double menor = 0, mayor = 0;
    for (const PuntoSaldo &p : puntos) {
        menor = std::min(menor, static_cast<double>(p.saldo) / 100.0);
        mayor = std::max(mayor, static_cast<double>(p.saldo) / 100.0);
    }
    grafica->addSeries(serie);
    const QString simbolo = SimboloMoneda();
    // The X axis spans the range that was read; when a bound is invalid, the first or last point's
    // date is used instead.
    QAbstractAxis *ejeX = EjeFechas(estado_.Desde().isValid() ? estado_.Desde() : puntos.first().fecha,
                                    estado_.Hasta().isValid() ? estado_.Hasta() : puntos.last().fecha);
    QAbstractAxis *ejeY = EjeDinero(
        menor, mayor, simbolo.isEmpty() ? QStringLiteral("Saldo") : QStringLiteral("Saldo (%1)").arg(simbolo));
    grafica->addAxis(ejeX, Qt::AlignBottom);
    grafica->addAxis(ejeY, Qt::AlignLeft);
    // The series and both axes are added to the chart before attachAxis, which needs them there.
    serie->attachAxis(ejeX);
    serie->attachAxis(ejeY);
}

// Maps the viewport point to the scene and then to chart coordinates. With no series, or outside
// the plot area, it returns an empty text; otherwise it returns the balance text for the date
// under the X position.
QString VentanaEstadoCuenta::TextoEnPosicion(const QPoint &posicion) const
{
    QChart *grafica = grafica_->chart();
    if (grafica->series().isEmpty())
        return {};
    const QPointF escena = grafica_->mapToScene(posicion);
    const QPointF enGrafica = grafica->mapFromScene(escena);
    if (!grafica->plotArea().contains(enGrafica))
        return {};
    const QPointF valor = grafica->mapToValue(enGrafica, grafica->series().first());
    return TextoSaldoEn(estado_.PuntosSaldo(), FechaDeX(valor.x()), SimboloMoneda());
}

// Moving over the chart updates the footer label and the tooltip; leaving clears only the label.
// The event is always passed on.
bool VentanaEstadoCuenta::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == grafica_->viewport()) {
        if (evento->type() == QEvent::MouseMove) {
            const QString texto = TextoEnPosicion(static_cast<QMouseEvent *>(evento)->position().toPoint());
            lblPuntero_->setText(texto);
            grafica_->viewport()->setToolTip(texto);
        } else if (evento->type() == QEvent::Leave) {
            lblPuntero_->clear();
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void VentanaEstadoCuenta::fechaEditada()
{
    if (isVisible()) // closing: the focus leaves the box, nothing to show
        aplicarFechas();
}

void VentanaEstadoCuenta::aplicarFechas()
{
    const QDate desde = std::min(desde_->date(), hasta_->date());
    const QDate hasta = std::max(desde_->date(), hasta_->date());
    // The range shown, or the one on its way, needs no read.
    const bool enCamino = lectura_->EnCurso() > 0 && desde == pedidoDesde_ && hasta == pedidoHasta_;
    // Reads only when a customer is set, the range is not already being read, and it differs from
    // the range shown. Editing a date back to the value already shown starts no read.
    if (clienteId_ != 0 && !enCamino && (desde != estado_.Desde() || hasta != estado_.Hasta()))
        Consultar();
}

// Returns true when, after aplicarFechas, no read is pending, so the data matches the fields.
// Otherwise it stores accion for aplicar to run after the read and returns false. Only one action
// is kept: a later request replaces an earlier one.
bool VentanaEstadoCuenta::rangoAlDia(AlLeer accion)
{
    // The file holds what the fields say: a range typed but not yet read is read first.
    aplicarFechas();
    if (pedidoDesde_.isNull())
        return true;
    alLeer_ = accion;
    return false;
}

bool VentanaEstadoCuenta::Exportar()
{
    if (!rangoAlDia(AlLeer::Csv))
        return false;
    // The suggested name holds the customer id and the end of the range as yyyyMMdd, e.g.
    // monedero_42_ followed by those eight digits.
    const QString sugerido =
        QDir::home().filePath(QStringLiteral("monedero_%1_%2.csv")
                                  .arg(clienteId_)
                                  .arg(estado_.Hasta().toString(QStringLiteral("yyyyMMdd"))));
    const QString ruta = PreguntarArchivoGuardar(QStringLiteral("Exportar estado de cuenta"), sugerido,
                                                 QStringLiteral("Archivos CSV (*.csv)"));
    // An empty path means the save was cancelled: it returns false with no message.
    if (ruta.isEmpty())
        return false;
    QString error;
    // Writes the contents of grid_ to the file.
    if (!GuardarCsvPantalla(grid_, ruta, &error)) {
        MsgBox(QStringLiteral("No se pudo guardar el archivo %1: %2").arg(QDir::toNativeSeparators(ruta), error),
               Icono::Error, Botones::Aceptar, kTituloComun);
        return false;
    }
    MsgBox(QStringLiteral("El estado de cuenta se guardó en %1.").arg(QDir::toNativeSeparators(ruta)),
           Icono::Informacion, Botones::Aceptar, kTituloComun);
    return true;
}

bool VentanaEstadoCuenta::Imprimir()
{
    if (!rangoAlDia(AlLeer::Imprimir) || clienteId_ == 0)
        return false;
    return MostrarVistaPrevia(InformeEstadoCuenta(estado_, DatosImpresionActuales()), this);
}

bool VentanaEstadoCuenta::ExportarPdf()
{
    if (!rangoAlDia(AlLeer::Pdf) || clienteId_ == 0)
        return false;
    const QString sugerido =
        QDir::home().filePath(QStringLiteral("monedero_%1_%2.pdf")
                                  .arg(clienteId_)
                                  .arg(estado_.Hasta().toString(QStringLiteral("yyyyMMdd"))));
    return GuardarPdfPreguntando(InformeEstadoCuenta(estado_, DatosImpresionActuales()),
                                 QStringLiteral("Exportar estado de cuenta en PDF"), sugerido,
                                 QStringLiteral("El estado de cuenta se guardó en %1."));
}

bool VentanaEstadoCuenta::Ajustar()
{
    // Only a written adjustment goes on: the same range is read again and saldoAjustado is emitted
    // with the customer id.
    if (clienteId_ == 0 || !PedirAjusteSaldo(clienteId_, estado_.Nombre(), this))
        return false;
    Consultar();
    emit saldoAjustado(clienteId_);
    return true;
}

// Looks only among the direct children of padre that carry the same ClienteId property. With a
// null padre there is no search, and each call opens a new window. The property is set before
// AbrirCliente, so a later call can find the window.
VentanaEstadoCuenta *AbrirEstadoCuenta(int clienteId, QWidget *padre)
{
    // One window per customer: opening the same customer again brings it forward.
    if (padre) {
        for (auto *v : padre->findChildren<VentanaEstadoCuenta *>(Qt::FindDirectChildrenOnly)) {
            if (v->property("ClienteId").toInt() == clienteId) {
                v->show();
                v->raise();
                v->activateWindow();
                return v;
            }
        }
    }
    auto *v = new VentanaEstadoCuenta(padre);
    v->setProperty("ClienteId", clienteId);
    // The main window's list, other statements and home figures follow an adjustment made here.
    if (auto *principal = qobject_cast<Principal *>(padre))
        QObject::connect(v, &VentanaEstadoCuenta::saldoAjustado, principal, &Principal::SaldoAjustado);
    v->AbrirCliente(clienteId);
    v->show();
    return v;
}

} // namespace sx
