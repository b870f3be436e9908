// SPDX-License-Identifier: Apache-2.0
#pragma once
// Scripted doubles for the message and dialog seam. Each one installs itself
// while alive and, when it goes, puts back whatever seam it replaced, so a
// double made inside another one's life hands the seam back to the outer one.
// Doubles must go in the reverse order of their making.
#include "ui/Mensajes.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

namespace sx::test {

// Records every message and answers from a queue; an empty queue answers with
// the message's default button.
class MensajeroGuion : public Mensajero {
public:
    MensajeroGuion();
    ~MensajeroGuion() override;
    MensajeroGuion(const MensajeroGuion &) = delete;
    MensajeroGuion &operator=(const MensajeroGuion &) = delete;

    Respuesta mostrar(const Mensaje &m) override;
    void responder(Respuesta r) { respuestas.enqueue(r); }
    // Save-file questions are recorded and answered from their own queue;
    // an empty queue answers as a cancel.
    QString archivoGuardar(const PreguntaArchivo &p) override;
    QList<PreguntaArchivo> preguntasArchivo;
    QQueue<QString> archivos;
    // Optional hook run when a message is shown (e.g. to check state mid-flow).
    std::function<void(const Mensaje &)> alMostrar;
    QList<Mensaje> mostrados;
    QQueue<Respuesta> respuestas;
    QStringList textos() const;

private:
    Mensajero *previo_;
};

// Shows the dialog non-modally, runs the next queued action on it (which
// clicks, types, accepts or rejects), then returns the dialog's result. With
// no action queued the dialog is rejected.
class EjecutorGuion : public EjecutorDialogos {
public:
    EjecutorGuion();
    ~EjecutorGuion() override;
    EjecutorGuion(const EjecutorGuion &) = delete;
    EjecutorGuion &operator=(const EjecutorGuion &) = delete;

    int ejecutar(QDialog &dialogo) override;
    void encolar(std::function<void(QDialog &)> accion) { acciones.enqueue(std::move(accion)); }
    QQueue<std::function<void(QDialog &)>> acciones;
    QStringList ejecutados; // objectName of each dialog run

private:
    EjecutorDialogos *previo_;
};

} // namespace sx::test
