// SPDX-License-Identifier: Apache-2.0
// The main window's home view: the company's total owed, the customers with
// a balance and the monthly chart of credits and wallet spending.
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
#include "main/Listas.h"
#include "monedero/LecturaFondo.h"
#include "monedero/Movimientos.h"
#include "schema/Instalador.h"
#include "ui/Anclaje.h"

#include <QAbstractButton>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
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
#include <QToolTip>
#include <QCursor>
#include <algorithm>
#include <limits>

namespace sx {

// What a worker's read of the home view's figures hands back to the window.
struct RespuestaCifras {
    // The connection string the read was made for; on arrival it is compared with the current
    // company's, so an answer for a company closed meanwhile is not shown.
    QString cadena;
    // False when the figures could not be read; mostrarCifras then shows dashes and the notice
    // instead of a chart.
    bool ok = false;
    CifrasMonedero cifras;
};

namespace {

// Also the title put back on the chart whenever a read brings movements, after kSinMovimientos may
// have replaced it.
const QString kTituloGraficaMeses = QStringLiteral("Abonos y pagos con monedero de los últimos 12 meses");

// A label with the home view's look: Tahoma at the given size and weight, the given text colour
// and a transparent background so the panel shows through; the object name lets it be found and
// styled by name.
QLabel *textoInicio(QWidget *padre, const QString &nombre, qreal puntos, bool negrita, const char *color)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFont(FuenteTahoma(puntos, negrita));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(color)));
    return l;
}

// One figure of the home view: a caption over a large value.
QLabel *cifraInicio(QWidget *padre, QBoxLayout *fila, const QString &nombre, const QString &titulo)
{
    // The frame's object name gets a "Marco" suffix so the ID selector in its style sheet matches
    // only the frame; a plain type selector would also give the border to the two labels inside
    // it.
    auto *marco = new QFrame(padre);
    marco->setObjectName(nombre + QStringLiteral("Marco"));
    marco->setStyleSheet(QStringLiteral("#%1Marco { background: white; border: 1px solid #c3ccd8; border-radius: 4px; }")
                             .arg(nombre));
    auto *v = new QVBoxLayout(marco);
    QLabel *leyenda = textoInicio(marco, nombre + QStringLiteral("Titulo"), 9, false, "#4a5563");
    leyenda->setText(titulo);
    v->addWidget(leyenda);
    QLabel *valor = textoInicio(marco, nombre, 16, true, "#1d4a75");
    // A dash stands until the first answer of CargarCifrasInicio, and again whenever a read fails.
    valor->setText(QStringLiteral("—"));
    v->addWidget(valor);
    fila->addWidget(marco);
    // Only the value label is handed back: the caption never changes, while the value is set by
    // mostrarCifras.
    return valor;
}

} // namespace

// Fills pictureImagen_ top to bottom: header, the two figures, the month box, the chart (which
// takes the spare height through its stretch of 1) and the notice. It must run before
// CargarCifrasInicio or mostrarCifras, which write to the labels and the chart view made here.
void Principal::crearInicio()
{
    auto *v = new QVBoxLayout(pictureImagen_);
    v->setContentsMargins(24, 18, 24, 18);
    auto *cabeza = new QHBoxLayout;
    auto *icono = new QLabel(pictureImagen_);
    // IconoTema takes a theme icon with a standard style icon to fall back on; it is drawn at 48
    // by 48.
    icono->setPixmap(IconoTema(QStringLiteral("kwalletmanager"), QStyle::SP_DriveHDIcon).pixmap(48, 48));
    cabeza->addWidget(icono);
    auto *titulos = new QVBoxLayout;
    QLabel *titulo = textoInicio(pictureImagen_, QStringLiteral("LblTituloInicio"), 18, true, "#1d4a75");
    titulo->setText(QStringLiteral("Saldexa para Microsip"));
    titulos->addWidget(titulo);
    lblEmpresaInicio_ = textoInicio(pictureImagen_, QStringLiteral("LblEmpresaInicio"), 10, false, "#4a5563");
    titulos->addWidget(lblEmpresaInicio_);
    cabeza->addLayout(titulos, 1);
    v->addLayout(cabeza);

    auto *cifras = new QHBoxLayout;
    lblTotalSaldos_ = cifraInicio(pictureImagen_, cifras, QStringLiteral("LblTotalSaldos"),
                                  QStringLiteral("Total adeudado a clientes"));
    lblClientesConSaldo_ = cifraInicio(pictureImagen_, cifras, QStringLiteral("LblClientesConSaldo"),
                                       QStringLiteral("Clientes con saldo"));
    // The month the total owed and the count are at the end of: this month is today.
    auto *mes = new QHBoxLayout;
    QLabel *lblMes = textoInicio(pictureImagen_, QStringLiteral("LblMesTotal"), 9, false, "#4a5563");
    lblMes->setText(QStringLiteral("Al cierre de"));
    // The box starts at today and cannot go past today's month, since a month still to come has no
    // total yet.
    mesTotal_ = new QDateEdit(QDate::currentDate(), pictureImagen_);
    mesTotal_->setObjectName(QStringLiteral("DtpMesTotal"));
    mesTotal_->setDisplayFormat(QStringLiteral("MMMM yyyy"));
    mesTotal_->setCurrentSection(QDateTimeEdit::MonthSection);
    mesTotal_->setMaximumDate(QDate::currentDate());
    mesTotal_->setToolTip(QStringLiteral("El mes en curso muestra lo adeudado hoy."));
    lblMes->setBuddy(mesTotal_);
    mes->addWidget(lblMes);
    mes->addWidget(mesTotal_);
    mes->addStretch(1);
    v->addLayout(cifras);
    v->addLayout(mes);
    // Each month picked is read at once; an answer overtaken by a newer pick is dropped.
    connect(mesTotal_, &QDateEdit::dateChanged, this, [this] {
        // Changing the month while a list is shown starts no read; the figures are read when the
        // home panel is shown again.
        if (pictureImagen_->isVisible())
            CargarCifrasInicio();
    });

    // The chart starts empty; mostrarCifras puts in its series and axes on every answer.
    auto *grafica = new QChart;
    grafica->setTitle(kTituloGraficaMeses);
    grafica->setBackgroundRoundness(4);
    grafica->legend()->setAlignment(Qt::AlignBottom);
    graficaMeses_ = new QChartView(grafica, pictureImagen_);
    graficaMeses_->setObjectName(QStringLiteral("GraficaMeses"));
    graficaMeses_->setRenderHint(QPainter::Antialiasing);
    graficaMeses_->setStyleSheet(QStringLiteral("background: transparent;"));
    // Room for twelve slanted month labels and a few bars.
    graficaMeses_->setMinimumSize(380, 200);
    v->addWidget(graficaMeses_, 1);

    lblAvisoInicio_ = textoInicio(pictureImagen_, QStringLiteral("LblAvisoInicio"), 9, false, "#6b7684");
    lblAvisoInicio_->setText(QStringLiteral("Elija una lista en el panel de la izquierda."));
    v->addWidget(lblAvisoInicio_);
}

// The connection string, today and the month's closing day are taken on the window's thread before
// the read starts; the answer comes back through the second lambda.
void Principal::CargarCifrasInicio()
{
    const QString empresa = db::Estado().EmpresaActual;
    lblEmpresaInicio_->setText(empresa.isEmpty() ? QStringLiteral("Monedero electrónico para los clientes del punto de venta")
                                                 : QStringLiteral("Empresa: ") + empresa);
    // With no company open the empty, not-ok answer is shown at once, clearing the figures and the
    // chart, and lecturaInicio_ is told to drop its read (Descartar).
    if (empresa.isEmpty()) {
        lecturaInicio_->Descartar();
        RespuestaCifras nada;
        mostrarCifras(nada);
        return;
    }
    // Only values cross to the worker: the connection string, today, the month's last day.
    const QString cadena = db::F_CadenaConexion(db::BD_EMPRESA);
    const QDate hoy = QDate::currentDate();
    // Raised again on each load, so a window left open into a new day lets the new month be
    // picked.
    mesTotal_->setMaximumDate(hoy);
    const QDate mes(mesTotal_->date().year(), mesTotal_->date().month(), 1);
    // The last day of the chosen month, but never after today: a past month reads up to its final
    // day, the current month only up to today, because its last day is still to come.
    const QDate al = std::min(hoy, mes.addMonths(1).addDays(-1));
    lecturaInicio_->Iniciar<RespuestaCifras>(
        [cadena, hoy, al] {
            RespuestaCifras r;
            r.cadena = cadena;
            // Quiet: before the wallet is installed the home view simply has no figures.
            OrigenLectura origen = OrigenLectura::Fondo(cadena);
            r.ok = LeerCifrasMonedero(r.cifras, origen, hoy, al);
            return r;
        },
        [this](const RespuestaCifras &r) {
            // The company may have changed while the worker read; only an answer for the company
            // open now reaches the labels and the chart.
            if (r.cadena == db::F_CadenaConexion(db::BD_EMPRESA))
                mostrarCifras(r);
        });
}

void Principal::mostrarCifras(const RespuestaCifras &r)
{
    QChart *grafica = graficaMeses_->chart();
    // Old series and axes are removed first so that repeated answers do not stack bars or axes;
    // this also runs when the answer failed, leaving an empty chart.
    grafica->removeAllSeries();
    // removeAxis hands the axis back to the caller: it is ours to delete.
    for (QAbstractAxis *eje : grafica->axes()) {
        grafica->removeAxis(eje);
        delete eje;
    }
    // On failure the figures go back to dashes and the notice says when they will appear; the
    // chart stays empty.
    if (!r.ok) {
        lblTotalSaldos_->setText(QStringLiteral("—"));
        lblClientesConSaldo_->setText(QStringLiteral("—"));
        lblAvisoInicio_->setText(QStringLiteral("Las cifras aparecen cuando el monedero está conectado con la "
                                                "empresa. Elija una lista en el panel de la izquierda."));
        return;
    }
    const CifrasMonedero &cifras = r.cifras;
    lblTotalSaldos_->setText(TextoDinero(cifras.totalSaldos));
    lblClientesConSaldo_->setText(QString::number(cifras.clientesConSaldo));
    lblAvisoInicio_->setText(QStringLiteral("Elija una lista en el panel de la izquierda."));

    bool hayMovimientos = false;
    // True as soon as any month has credits or payments different from zero; with no months at all
    // it stays false, and only the "no movements" title is shown.
    for (const MesMonedero &m : cifras.meses)
        hayMovimientos = hayMovimientos || m.abonos != 0 || m.pagos != 0;
    grafica->setTitle(hayMovimientos ? kTituloGraficaMeses : kSinMovimientos);
    if (!hayMovimientos)
        return;

    auto *abonos = new QBarSet(QStringLiteral("Abonos ganados"));
    auto *pagos = new QBarSet(QStringLiteral("Pagos con monedero"));
    abonos->setColor(QColor(0x3b, 0x7c, 0xc0));
    pagos->setColor(QColor(0xe0, 0x8a, 0x2e));
    QStringList meses;
    // Both bounds start at zero so the money axis always takes in zero; a negative month only
    // pushes the lower bound down.
    double mayor = 0, menor = 0;
    const QLocale idioma;
    for (const MesMonedero &m : cifras.meses) {
        // The amounts arrive in cents and are shown in currency units: 12345 cents gives a bar of
        // 123.45.
        const double a = static_cast<double>(m.abonos) / 100.0;
        const double p = static_cast<double>(m.pagos) / 100.0;
        *abonos << a;
        *pagos << p;
        mayor = std::max({mayor, a, p});
        menor = std::min({menor, a, p});
        // Month labels follow the default locale; the same list is captured by the tooltip lambda
        // so a bar's index finds its month.
        meses << idioma.toString(m.mes, QStringLiteral("MMM yy"));
    }
    auto *serie = new QBarSeries;
    serie->append(abonos);
    serie->append(pagos);
    grafica->addSeries(serie);
    auto *ejeX = new QBarCategoryAxis;
    ejeX->append(meses);
    const QString simbolo = SimboloMoneda();
    // With no currency symbol the money axis gets no title.
    QValueAxis *ejeY =
        EjeDinero(menor, mayor, simbolo.isEmpty() ? QString() : QStringLiteral("Importe (%1)").arg(simbolo));
    // Twelve month labels fit a narrow window only on a slant.
    ejeX->setLabelsAngle(-45);
    grafica->addAxis(ejeX, Qt::AlignBottom);
    grafica->addAxis(ejeY, Qt::AlignLeft);
    serie->attachAxis(ejeX);
    serie->attachAxis(ejeY);
    // The month and the amount of the bar under the pointer.
    connect(serie, &QBarSeries::hovered, graficaMeses_, [this, meses, simbolo](bool dentro, int i, QBarSet *set) {
        // An index outside the month labels, or the pointer leaving a bar, gives empty text, which
        // clears and hides the tooltip.
        const QString texto = dentro && i >= 0 && i < meses.size()
            ? QStringLiteral("%1 · %2: %3")
                  .arg(meses[i], set->label(), TextoDinero(std::llround(set->at(i) * 100.0), simbolo))
            : QString();
        graficaMeses_->setToolTip(texto);
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), texto, graficaMeses_);
    });
}

} // namespace sx
