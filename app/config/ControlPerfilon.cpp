// SPDX-License-Identifier: Apache-2.0
#include "config/ControlPerfilon.h"

#include "config/Componentes.h"
#include "profile/ComponentesQt.h"
#include "ui/Mensajes.h"

#include <QDialog>
#include <QMetaMethod>
#include <QWidget>

namespace sx {

// Carries the component's requests to the program's seams.
class PuentePerfilon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void mostrarMensaje(const QString &texto, int estilo, const QString &titulo)
    {
        Icono icono = Icono::Informacion;
        // Only bits 0x70 choose the icon, and any other bits in estilo are ignored. An unmatched
        // style shows Informacion, and the box always has just Aceptar.
        switch (estilo & 0x70) {
        case componentes::EstiloError: icono = Icono::Error; break;
        case componentes::EstiloPregunta: icono = Icono::Pregunta; break;
        case componentes::EstiloAdvertencia: icono = Icono::Advertencia; break;
        default: break;
        }
        MsgBox(texto, icono, Botones::Aceptar, titulo);
    }
    void ejecutarModal(QDialog *dialogo)
    {
        // A null dialog is ignored.
        if (dialogo)
            EjecutarModal(*dialogo);
    }
};

namespace {

const QString kProgId = QStringLiteral("CtlIni.Perfilon");

// Only class-info entries whose name starts with the prefix are kept. The rest of the name is
// parsed in base 0, so "0x60030006" and "-552" both parse. Names that do not parse are skipped,
// and a repeated identifier keeps the last value.
QHash<int, QByteArray> tablaDeMiembros(const QMetaObject *mo)
{
    QHash<int, QByteArray> t;
    const QByteArray prefijo(componentes::kPrefijoDispid);
    for (int i = 0; i < mo->classInfoCount(); ++i) {
        const QMetaClassInfo ci = mo->classInfo(i);
        const QByteArray nombre(ci.name());
        if (!nombre.startsWith(prefijo))
            continue;
        bool ok = false;
        const qlonglong id = nombre.mid(prefijo.size()).toLongLong(&ok, 0);
        if (ok)
            t.insert(int(id), QByteArray(ci.value()));
    }
    return t;
}

} // namespace

ControlPerfilon::ControlPerfilon(QWidget *padre)
{
    // On failure objeto_ stays null. From then on every Propiedad, setPropiedad and Invocar
    // returns empty or false.
    QWidget *w = CrearComponente(kProgId, padre, &error_);
    if (!w)
        return;
    w->hide();
    objeto_ = w;
    miembros_ = tablaDeMiembros(w->metaObject());
    // The bridge is a child of the component, so it goes when the component is deleted.
    puente_ = new PuentePerfilon(w);
    // Builds the same string the SIGNAL() macro would: the QSIGNAL_CODE digit followed by the
    // signature. A component without that signal leaves the slot unconnected.
    QObject::connect(w, QByteArray(QByteArray::number(QSIGNAL_CODE) + componentes::kSenalMensaje).constData(),
                     puente_, SLOT(mostrarMensaje(QString,int,QString)));
    QObject::connect(w, QByteArray(QByteArray::number(QSIGNAL_CODE) + componentes::kSenalModal).constData(),
                     puente_, SLOT(ejecutarModal(QDialog*)));
}

ControlPerfilon::~ControlPerfilon()
{
    // Through QPointer, a component already deleted by its parent form gives null here, and
    // deleting null does nothing.
    delete objeto_.data(); // the bridge is its child
}

// Null when the component is not a widget or is gone.
QWidget *ControlPerfilon::widget() const { return qobject_cast<QWidget *>(objeto_.data()); }

QVariant ControlPerfilon::Propiedad(int id) const
{
    if (!objeto_ || !miembros_.contains(id))
        return QVariant();
    // Reads the property by its name. A name the object does not have yields an invalid QVariant.
    return objeto_->property(miembros_.value(id).constData());
}

bool ControlPerfilon::setPropiedad(int id, const QVariant &valor)
{
    if (!objeto_ || !miembros_.contains(id))
        return false;
    const QMetaObject *mo = objeto_->metaObject();
    const int i = mo->indexOfProperty(miembros_.value(id).constData());
    // False when the name is not a declared property or the write is refused.
    return i >= 0 && mo->property(i).write(objeto_.data(), valor);
}

QVariant ControlPerfilon::Invocar(int id)
{
    if (!objeto_ || !miembros_.contains(id))
        return QVariant();
    const QMetaObject *mo = objeto_->metaObject();
    const QByteArray nombre = miembros_.value(id);
    // Only members with no arguments are found, since the signature looked up is the name followed
    // by "()".
    const int i = mo->indexOfMethod(QMetaObject::normalizedSignature(nombre + "()").constData());
    if (i < 0)
        return QVariant();
    const QMetaMethod m = mo->method(i);
    // Only a method returning QVariant passes its result back. Any other method runs with its
    // result dropped, and an invalid QVariant is returned.
    if (m.returnMetaType() == QMetaType::fromType<QVariant>()) {
        QVariant r;
        m.invoke(objeto_.data(), Qt::DirectConnection, Q_RETURN_ARG(QVariant, r));
        return r;
    }
    m.invoke(objeto_.data(), Qt::DirectConnection);
    return QVariant();
}

} // namespace sx

#include "ControlPerfilon.moc"
