#pragma once
// The one seam for message boxes and modal dialogs. Windows and procedures call
// MsgBox / EjecutarModal; tests install a scripted double that records every
// message and answers from a queue.
#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

class QDialog;

namespace sx {

inline const QString kTituloComun = QStringLiteral("Telvoro ..::Saldexa::..");
inline const QString kTituloPrograma = QStringLiteral("Saldexa");

enum class Icono { Ninguno, Informacion, Advertencia, Error, Pregunta };
enum class Botones { Aceptar, AceptarCancelar, SiNo, SiNoCancelar };
enum class Respuesta { Aceptar, Cancelar, Si, No };

struct Mensaje {
    QString texto;
    Icono icono = Icono::Ninguno;
    Botones botones = Botones::Aceptar;
    Respuesta predeterminada = Respuesta::Aceptar;
    QString titulo;
};

class Mensajero {
public:
    virtual ~Mensajero() = default;
    virtual Respuesta mostrar(const Mensaje &m) = 0;
};

class EjecutorDialogos {
public:
    virtual ~EjecutorDialogos() = default;
    // Runs the dialog modally and returns its result code (QDialog::Accepted...).
    virtual int ejecutar(QDialog &dialogo) = 0;
};

// Shows a message through the installed seam. The default button, when not
// given, is the first button of the set.
Respuesta MsgBox(const QString &texto, Icono icono = Icono::Informacion,
                 Botones botones = Botones::Aceptar, const QString &titulo = kTituloComun);
Respuesta MsgBox(const QString &texto, Icono icono, Botones botones, const QString &titulo,
                 Respuesta predeterminada);
Respuesta MostrarMensaje(const Mensaje &m);

// Runs a modal dialog through the installed seam.
int EjecutarModal(QDialog &dialogo);

// nullptr restores the real QMessageBox / QDialog::exec implementation.
void InstalarMensajero(Mensajero *m);
void InstalarEjecutorDialogos(EjecutorDialogos *e);

// Test double: records every message, answers from a queue; an empty queue
// answers with the message's default button. Installs itself while alive.
class MensajeroGuion : public Mensajero {
public:
    MensajeroGuion();
    ~MensajeroGuion() override;
    Respuesta mostrar(const Mensaje &m) override;
    void responder(Respuesta r) { respuestas.enqueue(r); }
    // Optional hook run when a message is shown (e.g. to check state mid-flow).
    std::function<void(const Mensaje &)> alMostrar;
    QList<Mensaje> mostrados;
    QQueue<Respuesta> respuestas;
    QStringList textos() const;
};

// Test double for modal dialogs: shows the dialog non-modally, runs the next
// queued action on it (which clicks, types, accepts or rejects), then returns
// the dialog's result. With no action queued the dialog is rejected.
class EjecutorGuion : public EjecutorDialogos {
public:
    EjecutorGuion();
    ~EjecutorGuion() override;
    int ejecutar(QDialog &dialogo) override;
    void encolar(std::function<void(QDialog &)> accion) { acciones.enqueue(std::move(accion)); }
    QQueue<std::function<void(QDialog &)>> acciones;
    QStringList ejecutados; // objectName of each dialog run
};

} // namespace sx
