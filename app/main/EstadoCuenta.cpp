// SPDX-License-Identifier: Apache-2.0
#include "main/EstadoCuenta.h"

#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "main/Iconos.h"
#include "ui/Mensajes.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace sx {

namespace {

const QString kTitulo = QStringLiteral("Estado de cuenta del monedero");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

QLabel *etiqueta(const QString &nombre, QWidget *padre, bool negrita = false, qreal puntos = 9)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFont(FuenteTahoma(puntos, negrita));
    return l;
}

} // namespace

VentanaEstadoCuenta::VentanaEstadoCuenta(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EstadoCuentaMonedero"));
    setWindowTitle(kTitulo);
    setWindowIcon(IconoTema(QStringLiteral("kwalletmanager")));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(FuenteTahoma(9));
    resize(980, 640);

    auto *raiz = new QVBoxLayout(this);

    // Who, and what the wallet holds for them now.
    auto *cabecera = new QGridLayout;
    lblCliente_ = etiqueta(QStringLiteral("LblCliente"), this, true, 12);
    lblTipo_ = etiqueta(QStringLiteral("LblTipoCliente"), this);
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
        return f;
    };
    desde_ = crearFecha(QStringLiteral("DtpDesde"));
    hasta_ = crearFecha(QStringLiteral("DtpHasta"));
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
    lblAnterior_ = etiqueta(QStringLiteral("LblSaldoAnterior"), this);
    rango->addWidget(lblDesde);
    rango->addWidget(desde_);
    rango->addWidget(lblHasta);
    rango->addWidget(hasta_);
    rango->addWidget(consultar);
    rango->addSpacing(12);
    rango->addWidget(lblAnterior_, 1);
    rango->addWidget(exportar);
    raiz->addLayout(rango);

    auto *division = new QSplitter(Qt::Vertical, this);
    grid_ = new Grid(division);
    grid_->setObjectName(QStringLiteral("GridMovimientos"));
    F_ConfigurarGrid(grid_, kEstadoCuentaMonedero);
    grid_->SetEditable(false);
    connect(grid_, &Grid::celdaActualCambiada, this, [this](int, int columna) {
        if (columna >= 1)
            grid_->SetSearchCol(columna);
    });

    auto *grafica = new QChart;
    grafica->setTitle(QStringLiteral("Saldo del monedero"));
    grafica->legend()->hide();
    grafica->setMargins(QMargins(4, 4, 4, 4));
    grafica_ = new QChartView(grafica, division);
    grafica_->setObjectName(QStringLiteral("GraficaSaldo"));
    grafica_->setRenderHint(QPainter::Antialiasing);
    grafica_->setMinimumHeight(160);
    division->addWidget(grid_);
    division->addWidget(grafica_);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);
    raiz->addWidget(division, 1);

    lblRegistros_ = etiqueta(QStringLiteral("LblRegistros"), this);
    raiz->addWidget(lblRegistros_);
}

bool VentanaEstadoCuenta::AbrirCliente(int clienteId)
{
    clienteId_ = clienteId;
    const QDate hoy = QDate::currentDate();
    desde_->setDate(hoy.addMonths(-12));
    hasta_->setDate(hoy);
    return Consultar();
}

bool VentanaEstadoCuenta::Consultar()
{
    const QDate desde = std::min(desde_->date(), hasta_->date());
    const QDate hasta = std::max(desde_->date(), hasta_->date());
    const bool ok = estado_.Cargar(clienteId_, desde, hasta);
    if (!ok && !estado_.Error().isEmpty())
        MsgBox(estado_.Error(), Icono::Advertencia, Botones::Aceptar, kTituloComun);
    mostrar();
    return ok;
}

void VentanaEstadoCuenta::mostrar()
{
    lblCliente_->setText(estado_.Nombre());
    lblTipo_->setText(estado_.Tipo().isEmpty() ? QString()
                                               : QStringLiteral("Tipo de cliente: ") + estado_.Tipo());
    lblSaldo_->setText(QStringLiteral("Saldo actual: ") + TextoImportePantalla(estado_.SaldoActual()));
    lblAnterior_->setText(QStringLiteral("Saldo anterior al %1: %2")
                              .arg(estado_.Desde().toString(kFormatoFecha), TextoImportePantalla(estado_.SaldoAnterior())));

    grid_->SuspendDrawing();
    grid_->RemoveAllRows();
    const int ncols = grid_->ColCount();
    QVector<int> colDe(ncols);
    const QStringList claves = {QStringLiteral("FECHA"),         QStringLiteral("FOLIO"),
                                QStringLiteral("TIPO"),          QStringLiteral("LINEA"),
                                QStringLiteral("ARTICULO"),      QStringLiteral("PCTJE_MONEDERO"),
                                QStringLiteral("ABONO"),         QStringLiteral("CARGO"),
                                QStringLiteral("SALDO"),         QStringLiteral("DOCTO_PV_ID")};
    for (int c = 0; c < ncols; ++c)
        colDe[c] = claves.indexOf(grid_->ColKey(c + 1));
    QVector<QVariantList> filas;
    filas.reserve(estado_.Movimientos().size());
    for (const MovimientoMonedero &m : estado_.Movimientos()) {
        QString articulo = m.claveArticulo;
        if (!m.articulo.isEmpty())
            articulo += (articulo.isEmpty() ? QString() : QStringLiteral(" - ")) + m.articulo;
        const QVariant valores[] = {m.fecha.toString(kFormatoFecha),
                                    m.folio,
                                    TextoClase(m.clase),
                                    m.linea > 0 ? QString::number(m.linea) : QString(),
                                    articulo,
                                    m.pctje,
                                    TextoImporte(m.abono),
                                    TextoImporte(m.cargo),
                                    TextoImporte(m.saldo),
                                    QString::number(m.doctoId)};
        QVariantList fila;
        fila.reserve(ncols);
        for (int c = 0; c < ncols; ++c)
            fila << (colDe[c] >= 0 ? valores[colDe[c]] : QVariant());
        filas << fila;
    }
    grid_->AddRows(filas);
    grid_->ResumeDrawing();
    lblRegistros_->setText(QStringLiteral("No. de movimientos: ") + QString::number(grid_->RowCount()));

    // The balance over time, one point per day with movements.
    QChart *grafica = grafica_->chart();
    grafica->removeAllSeries();
    for (QAbstractAxis *eje : grafica->axes())
        grafica->removeAxis(eje);
    auto *serie = new QLineSeries;
    serie->setName(QStringLiteral("Saldo"));
    QList<QPointF> puntos;
    double menor = 0, mayor = 0;
    for (const PuntoSaldo &p : estado_.PuntosSaldo()) {
        const double y = static_cast<double>(p.saldo) / 100.0;
        puntos << QPointF(static_cast<qreal>(p.fecha.startOfDay().toMSecsSinceEpoch()), y);
        menor = std::min(menor, y);
        mayor = std::max(mayor, y);
    }
    serie->replace(puntos);
    grafica->addSeries(serie);
    auto *ejeX = new QDateTimeAxis;
    ejeX->setFormat(QStringLiteral("MMM yyyy"));
    ejeX->setRange(estado_.Desde().startOfDay(), estado_.Hasta().startOfDay());
    auto *ejeY = new QValueAxis;
    ejeY->setRange(menor, mayor > menor ? mayor * 1.05 : menor + 1);
    ejeY->applyNiceNumbers();
    ejeY->setLabelFormat(QStringLiteral("%.2f"));
    grafica->addAxis(ejeX, Qt::AlignBottom);
    grafica->addAxis(ejeY, Qt::AlignLeft);
    serie->attachAxis(ejeX);
    serie->attachAxis(ejeY);
}

bool VentanaEstadoCuenta::Exportar()
{
    const QString sugerido =
        QDir::home().filePath(QStringLiteral("monedero_%1_%2.csv")
                                  .arg(clienteId_)
                                  .arg(estado_.Hasta().toString(QStringLiteral("yyyyMMdd"))));
    const QString ruta = PreguntarArchivoGuardar(QStringLiteral("Exportar estado de cuenta"), sugerido,
                                                 QStringLiteral("Archivos CSV (*.csv)"));
    if (ruta.isEmpty())
        return false;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(estado_.Csv().toUtf8()) < 0 || !f.flush()) {
        MsgBox(QStringLiteral("No se pudo guardar el archivo %1: %2").arg(QDir::toNativeSeparators(ruta), f.errorString()),
               Icono::Error, Botones::Aceptar, kTituloComun);
        return false;
    }
    f.close();
    MsgBox(QStringLiteral("El estado de cuenta se guardó en %1.").arg(QDir::toNativeSeparators(ruta)),
           Icono::Informacion, Botones::Aceptar, kTituloComun);
    return true;
}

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
    v->AbrirCliente(clienteId);
    v->show();
    return v;
}

} // namespace sx
