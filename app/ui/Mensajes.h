// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one seam for message boxes and modal dialogs. Windows and procedures call
// MsgBox / EjecutarModal; tests install scripted doubles in their place.
#include <QString>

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

// Installs a seam and returns the one it replaces, so a caller can put that
// one back. nullptr installs the real QMessageBox / QDialog::exec implementation.
Mensajero *InstalarMensajero(Mensajero *m);
EjecutorDialogos *InstalarEjecutorDialogos(EjecutorDialogos *e);

} // namespace sx
