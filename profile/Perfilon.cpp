// SPDX-License-Identifier: Apache-2.0
#include "profile/Perfilon.h"

#include "profile/ComponentesQt.h"
#include "profile/IniPerfil.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPainter>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <atomic>

namespace ctlini {
namespace {

// Counts live Perfilon objects. The constructor raises it, the destructor lowers it, and Vivas()
// reads it.
std::atomic<int> g_vivas{0};

// The read buffer holds 255 characters including its terminating NUL.
constexpr int kLargoMaximo = 254;

// Returns the same static short 0 every time, so InitProperties and esValorInicial agree on what
// an untouched Valor is.
const QVariant &valorInicial()
{
    static const QVariant v = QVariant::fromValue<short>(0);
    return v;
}

// An invalid or null value, or any numeric zero such as int 0 or 0.0, counts as initial. A string
// "0" does not, because string types fall to the default case.
bool esValorInicial(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return v.toDouble() == 0;
    default:
        return false;
    }
}

} // namespace

Perfilon::Perfilon(QWidget *padre) : QWidget(padre)
{
    // Fixed at kLado square; resizeEvent also snaps any later resize back to this size.
    setFixedSize(kLado, kLado);
    setToolTip(QStringLiteral("Perfilon"));
    InitProperties();
    ++g_vivas;
}

Perfilon::~Perfilon() { --g_vivas; }

int Perfilon::Vivas() { return g_vivas; }

void Perfilon::setArchivo(const QString &v)
{
    archivo_ = v;
    emit ArchivoChanged();
}

void Perfilon::setSeccion(const QString &v)
{
    seccion_ = v;
    emit SeccionChanged();
}

void Perfilon::setValor(const QVariant &v)
{
    valor_ = v;
    emit ValorChanged();
}

void Perfilon::setLLave(const QString &v)
{
    llave_ = v;
    emit LLaveChanged();
}

QVariant Perfilon::LeeIni()
{
    // If any one of the three names is empty, the file is never read: an error message is shown
    // and an empty string comes back.
    if (archivo_.isEmpty() || seccion_.isEmpty() || llave_.isEmpty()) {
        mostrarMensaje(QStringLiteral("No se ha especificado Llave."), componentes::EstiloError);
        return QString();
    }
    // Values longer than kLargoMaximo are cut, so a 300-character value comes back as its first
    // 254 characters.
    return LeerPerfil(archivo_, seccion_, llave_).left(kLargoMaximo);
}

void Perfilon::GrabaIni()
{
    // An invalid or null Valor is written as an empty string.
    const QString texto = (valor_.isValid() && !valor_.isNull()) ? valor_.toString() : QString();
    // A refused write is not reported: callers cannot tell, by contract.
    EscribirPerfil(archivo_, seccion_, llave_, texto);
}

void Perfilon::Acerca()
{
    // The dialog lives on the stack, so a host given the pointer must run it before the emission
    // returns.
    QDialog caja(window());
    caja.setObjectName(QStringLiteral("AcercaPerfilon"));
    caja.setWindowTitle(QStringLiteral("Acerca de Perfilon"));
    auto *l = new QVBoxLayout(&caja);
    auto *texto = new QLabel(QStringLiteral("<b>Perfilon</b><br>Biblioteca CtlIni<br><br>"
                                            "Lee y graba un valor de un archivo INI."));
    texto->setObjectName(QStringLiteral("LblAcerca"));
    l->addWidget(texto);
    auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(botones, &QDialogButtonBox::accepted, &caja, &QDialog::accept);
    l->addWidget(botones);
    // A connected host runs the dialog; otherwise the component runs it modally itself.
    if (isSignalConnected(QMetaMethod::fromSignal(&Perfilon::EjecucionModalSolicitada)))
        emit EjecucionModalSolicitada(&caja);
    else
        caja.exec();
}

void Perfilon::mostrarMensaje(const QString &texto, int estilo)
{
    // The title is left empty so that the host chooses it.
    if (isSignalConnected(QMetaMethod::fromSignal(&Perfilon::MensajeSolicitado))) {
        emit MensajeSolicitado(texto, estilo, QString());
        return;
    }
    // No host listening: show it ourselves, titled as the running program.
    QMessageBox caja(estilo == componentes::EstiloError ? QMessageBox::Critical : QMessageBox::Information,
                     QGuiApplication::applicationDisplayName(), texto, QMessageBox::Ok, window());
    caja.setObjectName(QStringLiteral("MensajePerfilon"));
    caja.exec();
}

void Perfilon::InitProperties()
{
    archivo_.clear();
    seccion_.clear();
    // Valor starts as a short 0 rather than an invalid QVariant.
    valor_ = valorInicial();
    llave_.clear();
}

void Perfilon::ReadProperties(const QVariantList &bolsa)
{
    // Resetting first means a property that is absent from the bag gets its initial value instead
    // of keeping the old one.
    InitProperties();
    // The bag holds name/value pairs in turn. An odd trailing element and unknown names are
    // skipped, and a repeated name keeps its last value.
    for (qsizetype i = 0; i + 1 < bolsa.size(); i += 2) {
        const QString nombre = bolsa[i].toString();
        const QVariant &v = bolsa[i + 1];
        if (nombre == QLatin1String("Archivo"))
            archivo_ = v.toString();
        else if (nombre == QLatin1String("Seccion"))
            seccion_ = v.toString();
        else if (nombre == QLatin1String("Valor"))
            valor_ = v;
        else if (nombre == QLatin1String("LLave"))
            llave_ = v.toString();
    }
}

QVariantList Perfilon::WriteProperties() const
{
    // Only properties that differ from their initial values are stored, and ReadProperties
    // rebuilds the same state from this list.
    QVariantList bolsa;
    if (!archivo_.isEmpty())
        bolsa << QStringLiteral("Archivo") << archivo_;
    if (!seccion_.isEmpty())
        bolsa << QStringLiteral("Seccion") << seccion_;
    if (!esValorInicial(valor_))
        bolsa << QStringLiteral("Valor") << valor_;
    if (!llave_.isEmpty())
        bolsa << QStringLiteral("LLave") << llave_;
    return bolsa;
}

void Perfilon::resizeEvent(QResizeEvent *)
{
    // Resizing only when the size differs keeps the resize from triggering itself again.
    if (size() != QSize(kLado, kLado))
        resize(kLado, kLado);
}

void Perfilon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.button());
    // A page with a folded corner and a few lines of "key=value".
    const QRect hoja(9, 6, 16, 22);
    const int doblez = 5;
    QPolygon contorno;
    contorno << hoja.topLeft() << QPoint(hoja.right() - doblez, hoja.top())
             << QPoint(hoja.right(), hoja.top() + doblez) << hoja.bottomRight() << hoja.bottomLeft();
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawPolygon(contorno);
    p.drawPolyline(QPolygon({QPoint(hoja.right() - doblez, hoja.top()),
                             QPoint(hoja.right() - doblez, hoja.top() + doblez),
                             QPoint(hoja.right(), hoja.top() + doblez)}));
    p.setPen(QColor(0, 0, 160));
    p.drawLine(hoja.left() + 3, hoja.top() + 4, hoja.left() + 7, hoja.top() + 4);
    p.setPen(QColor(128, 128, 128));
    for (int y = hoja.top() + 9; y < hoja.bottom() - 2; y += 4)
        p.drawLine(hoja.left() + 3, y, hoja.right() - 3, y);
    // Raised, soft-edged border along the client rectangle.
    qDrawWinPanel(&p, rect(), pal, false);
}

} // namespace ctlini
