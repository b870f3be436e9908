// SPDX-License-Identifier: Apache-2.0
#include "ui/Mensajes.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include <utility>

namespace sx {
namespace {

// Maps an answer to the button made default in the box; the return after the switch is reached
// only by a value outside the four enumerators.
QMessageBox::StandardButton boton(Respuesta r)
{
    switch (r) {
    case Respuesta::Aceptar: return QMessageBox::Ok;
    case Respuesta::Cancelar: return QMessageBox::Cancel;
    case Respuesta::Si: return QMessageBox::Yes;
    case Respuesta::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The real seam: a QMessageBox parented to the active window, titled kTituloPrograma when the
// message has no title, with icon and button set taken from the message.
class MensajeroReal : public Mensajero {
public:
    Respuesta mostrar(const Mensaje &m) override
    {
        QMessageBox caja(QApplication::activeWindow());
        caja.setText(m.texto);
        caja.setWindowTitle(m.titulo.isEmpty() ? kTituloPrograma : m.titulo);
        switch (m.icono) {
        case Icono::Ninguno: caja.setIcon(QMessageBox::NoIcon); break;
        case Icono::Informacion: caja.setIcon(QMessageBox::Information); break;
        case Icono::Advertencia: caja.setIcon(QMessageBox::Warning); break;
        case Icono::Error: caja.setIcon(QMessageBox::Critical); break;
        case Icono::Pregunta: caja.setIcon(QMessageBox::Question); break;
        }
        QMessageBox::StandardButtons b;
        switch (m.botones) {
        case Botones::Aceptar: b = QMessageBox::Ok; break;
        case Botones::AceptarCancelar: b = QMessageBox::Ok | QMessageBox::Cancel; break;
        case Botones::SiNo: b = QMessageBox::Yes | QMessageBox::No; break;
        case Botones::SiNoCancelar: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        }
        caja.setStandardButtons(b);
        caja.setDefaultButton(boton(m.predeterminada));
        // Ok and every other result code fall to the default branch, which reads as No for a SiNo
        // set and as Aceptar otherwise.
        switch (caja.exec()) {
        case QMessageBox::Cancel: return Respuesta::Cancelar;
        case QMessageBox::Yes: return Respuesta::Si;
        case QMessageBox::No: return Respuesta::No;
        default: return m.botones == Botones::SiNo ? Respuesta::No : Respuesta::Aceptar;
        }
    }
};

class EjecutorReal : public EjecutorDialogos {
public:
    int ejecutar(QDialog &d) override { return d.exec(); }
};

// The installed seams start at these real objects, and a null install points back at them, so
// g_mensajero and g_ejecutor are never null.
MensajeroReal g_real;
EjecutorReal g_ejecutorReal;
Mensajero *g_mensajero = &g_real;
EjecutorDialogos *g_ejecutor = &g_ejecutorReal;

// Default button when MsgBox is called without one: Aceptar for the two Aceptar sets, Si for the
// two SiNo sets.
Respuesta primerBoton(Botones b)
{
    switch (b) {
    case Botones::Aceptar:
    case Botones::AceptarCancelar: return Respuesta::Aceptar;
    case Botones::SiNo:
    case Botones::SiNoCancelar: return Respuesta::Si;
    }
    return Respuesta::Aceptar;
}

} // namespace

// A double that overrides only mostrar still gets this real save dialog, parented to the active
// window.
QString Mensajero::archivoGuardar(const PreguntaArchivo &p)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), p.titulo, p.ruta, p.filtro);
}

Respuesta MostrarMensaje(const Mensaje &m) { return g_mensajero->mostrar(m); }

QString PreguntarArchivoGuardar(const QString &titulo, const QString &ruta, const QString &filtro)
{
    return g_mensajero->archivoGuardar(PreguntaArchivo{titulo, ruta, filtro});
}

// For example, MsgBox(texto, Icono::Pregunta, Botones::SiNo) shows the box with Respuesta::Si as
// its default button.
Respuesta MsgBox(const QString &texto, Icono icono, Botones botones, const QString &titulo)
{
    return MsgBox(texto, icono, botones, titulo, primerBoton(botones));
}

Respuesta MsgBox(const QString &texto, Icono icono, Botones botones, const QString &titulo,
                 Respuesta predeterminada)
{
    return MostrarMensaje(Mensaje{texto, icono, botones, predeterminada, titulo});
}

int EjecutarModal(QDialog &dialogo) { return g_ejecutor->ejecutar(dialogo); }

Mensajero *InstalarMensajero(Mensajero *m)
{
    // std::exchange hands back the seam in place, so a test can install its double and later
    // reinstall the returned pointer.
    return std::exchange(g_mensajero, m ? m : &g_real);
}

EjecutorDialogos *InstalarEjecutorDialogos(EjecutorDialogos *e)
{
    return std::exchange(g_ejecutor, e ? e : &g_ejecutorReal);
}

} // namespace sx
