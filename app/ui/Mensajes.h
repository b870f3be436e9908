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

// A save-file question: the dialog's title, the suggested path and the file filter.
struct PreguntaArchivo {
    QString titulo;
    QString ruta;
    QString filtro;
};

class Mensajero {
public:
    virtual ~Mensajero() = default;
    virtual Respuesta mostrar(const Mensaje &m) = 0;
    // The chosen path, empty when cancelled. By default the real save dialog.
    virtual QString archivoGuardar(const PreguntaArchivo &p);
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

// Asks for the file to save to through the installed seam; empty when cancelled.
QString PreguntarArchivoGuardar(const QString &titulo, const QString &ruta, const QString &filtro);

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
