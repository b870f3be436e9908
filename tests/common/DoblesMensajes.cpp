// SPDX-License-Identifier: Apache-2.0
#include "DoblesMensajes.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace sx::test {

// Installing this double hands back the one it displaced, kept so the destructor can reinstall it.
MensajeroGuion::MensajeroGuion() : previo_(InstalarMensajero(this)) {}

MensajeroGuion::~MensajeroGuion()
{
    // Another double still installed here would be left pointing at a dead one.
    if (InstalarMensajero(previo_) != this)
        ADD_FAILURE() << "a message double went while a later one was still installed";
}

Respuesta MensajeroGuion::mostrar(const Mensaje &m)
{
    mostrados.append(m);
    if (alMostrar)
        alMostrar(m);
    // Scripted answers are used in order; once the queue runs out, each message gets its own
    // default answer.
    return respuestas.isEmpty() ? m.predeterminada : respuestas.dequeue();
}

QString MensajeroGuion::archivoGuardar(const PreguntaArchivo &p)
{
    preguntasArchivo.append(p);
    // With no scripted file left, the question gets an empty path.
    return archivos.isEmpty() ? QString() : archivos.dequeue();
}

QStringList MensajeroGuion::textos() const
{
    QStringList t;
    for (const auto &m : mostrados)
        t << m.texto;
    return t;
}

EjecutorGuion::EjecutorGuion() : previo_(InstalarEjecutorDialogos(this)) {}

EjecutorGuion::~EjecutorGuion()
{
    if (InstalarEjecutorDialogos(previo_) != this)
        ADD_FAILURE() << "a dialog double went while a later one was still installed";
}

int EjecutorGuion::ejecutar(QDialog &d)
{
    ejecutados << d.objectName();
    // Preset to Rejected, so an action that neither accepts nor rejects still yields Rejected.
    d.setResult(QDialog::Rejected);
    d.show();
    // Pending events run first, so the dialog is shown before the scripted action touches it.
    QApplication::processEvents();
    if (!acciones.isEmpty())
        acciones.dequeue()(d);
    else
        d.reject();
    const int r = d.result();
    // An action may leave the dialog open; it is hidden here.
    if (d.isVisible())
        d.hide();
    return r;
}

} // namespace sx::test
