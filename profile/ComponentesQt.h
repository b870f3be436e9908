// SPDX-License-Identifier: Apache-2.0
#pragma once
// The contract between a component library and its host, header only so that
// neither side links the other: the factory interface a component library
// exports as a Qt plugin, the per-user component registry, the table of
// member identifiers a component carries, and how it asks its host to show a
// message or run a modal dialog.
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QWidget;

// A library of components: creates them by programmatic identifier.
class FabricaComponentes {
public:
    virtual ~FabricaComponentes() = default;
    virtual QStringList IdentificadoresProgramaticos() const = 0;
    // nullptr when the identifier is not one of this library's.
    virtual QWidget *CrearInstancia(const QString &progId, QWidget *padre) = 0;
};

#define CTLINI_FABRICA_IID "mx.telvoro.ComponentesQt.FabricaComponentes/1.0"
Q_DECLARE_INTERFACE(FabricaComponentes, CTLINI_FABRICA_IID)

namespace componentes {

// Per-user registry: one group per programmatic identifier with the keys
// kBiblioteca (full path of the library) and kClsid.
inline QString RutaRegistro()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/ComponentesQt/Registro.ini");
}
inline const QString kBiblioteca = QStringLiteral("Biblioteca");
inline const QString kClsid = QStringLiteral("Clsid");

// Class info entries "DISPID <identifier>" -> member name; the identifier is
// decimal or 0x-hexadecimal.
inline constexpr char kPrefijoDispid[] = "DISPID ";
// Class info "ProgID" -> the programmatic identifier of the class.
inline constexpr char kProgId[] = "ProgID";

// Message box styles a component passes with its message (classic values).
enum Estilo { EstiloError = 16, EstiloPregunta = 32, EstiloAdvertencia = 48, EstiloInformacion = 64 };

// Signals a component emits when a host is connected; without one it shows
// the message or runs the dialog itself:
//   MensajeSolicitado(QString texto, int estilo, QString titulo)
//   EjecucionModalSolicitada(QDialog *dialogo)
inline constexpr char kSenalMensaje[] = "MensajeSolicitado(QString,int,QString)";
inline constexpr char kSenalModal[] = "EjecucionModalSolicitada(QDialog*)";

// Results of the exported entry points.
inline constexpr long S_Ok = 0;
inline constexpr long S_False = 1;
inline constexpr long E_Fail = long(0x80004005);
inline constexpr long E_NoInterface = long(0x80004002);
inline constexpr long Class_E_ClassNotAvailable = long(0x80040111);

} // namespace componentes
