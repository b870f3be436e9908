// SPDX-License-Identifier: Apache-2.0
#include "startup/Inicio.h"

#include "config/Catalogo.h"
#include "config/ClaveAdministrador.h"
#include "config/Configuracion.h"
#include "config/ControlPerfilon.h"
#include "db/Sentencias.h"
#include "main/Principal.h"
#include "startup/SelEmpresa.h"
#include "ui/Mensajes.h"

#include <QCoreApplication>

namespace sx {
namespace {

const QString kSysdba = QStringLiteral("SYSDBA");
// The administrator password tried for another user when none is stored.
const QString kClavePredeterminada = QStringLiteral("quorvidal");

// An optional hook that replaces the default exit, and whether termination has been asked for.
struct Terminacion {
    std::function<void()> gancho;
    bool terminado = false;
};

Terminacion &Fin()
{
    static Terminacion t;
    return t;
}

} // namespace

void TerminarPrograma()
{
    Terminacion &t = Fin();
    // The flag is set before the hook runs, so the hook already sees the program as terminated.
    // With no hook, the event loop exits with code 0.
    t.terminado = true;
    if (t.gancho)
        t.gancho();
    else
        QCoreApplication::exit(0);
}

bool ProgramaTerminado() { return Fin().terminado; }

void InstalarTerminarPrograma(std::function<void()> gancho)
{
    // Installing a hook also clears the flag.
    Fin().gancho = std::move(gancho);
    Fin().terminado = false;
}

QWidget *AbrirVentanaPrincipal() { return MostrarPrincipal(); }

bool SecuenciaInicio(ControlPerfilon &perfil, QWidget *padre)
{
    db::EstadoConexion &e = db::Estado();
    {
        // The dialog lives in its own scope, so it is destroyed before the main window opens.
        SelEmpresa sel(padre);
        EjecutarModal(sel);
    }
    // No company chosen ends the program before any main window opens.
    if (e.EmpresaActual.isEmpty()) {
        TerminarPrograma();
        return false;
    }
    // The profile control still points at the catalogue and the chosen connection.
    RegistrarEmpresa(perfil, e.EmpresaActual);
    GuardarConfig(kAppSaldexa, QStringLiteral("EMPRESA"), QStringLiteral("Default"), e.EmpresaActual);
    AbrirVentanaPrincipal();
    return true;
}

QString F_IniciarSesion(ControlPerfilon &perfil, const QString &conexion, const QString &usuario,
                        const QString &clave, QWidget *padre)
{
    QString resultado = kConectado;
    if (!ExisteCatalogo())
        return QStringLiteral("El archivo Conexiones.txt se ha perdido. Por favor reincie la aplicación.");

    const QString tipo = LeerValorConexion(perfil, conexion, kLlaveTipo);
    const QString servidor = LeerValorConexion(perfil, conexion, kLlaveServidor);
    const QString carpeta = LeerValorConexion(perfil, conexion, kLlaveCarpeta);

    db::EstadoConexion &e = db::Estado();
    const QString u = usuario.toUpper();
    // Any other connection type leaves the data folder as it was.
    if (tipo == kTipoLocal)
        e.CarpetaDatos = carpeta;
    else if (tipo == kTipoRemota)
        e.CarpetaDatos = servidor + QLatin1Char(':') + carpeta;
    e.UsuarioSesion = u;
    e.RutaConfiguracion = db::RutaConfiguracion(e.CarpetaDatos);

    // Only SYSDBA uses the typed password. Other users get the stored administrator password or
    // the built-in one, so only an empty SYSDBA password reaches the message below.
    if (u == kSysdba) {
        e.ClaveBD = clave;
    } else {
        const QString guardada = LeerClaveAdministrador();
        e.ClaveBD = guardada.isEmpty() ? kClavePredeterminada : guardada;
    }

    if (e.ClaveBD.isEmpty()) {
        MsgBox(QStringLiteral("Para iniciar la aplicación, primero es necesiario entrar como SYSDBA."),
               Icono::Informacion, Botones::Aceptar, kTituloComun);
        return resultado;
    }

    e.UsuarioBD = kSysdba;
    {
        db::Conexion c;
        // This is a test connection, made as SYSDBA for every user. On failure, the text left in
        // e.UltimoError is the result.
        if (!db::F_ConectarBD(c, db::BD_CONFIGURACION, true))
            return e.UltimoError;
        db::F_DesconectarBD(c, false);
    }
    // The password is stored only after the test connection has accepted it.
    GuardarClaveAdministrador(e.ClaveBD);

    // Other users are refused here, after their password has already been checked and stored.
    if (u != kSysdba) {
        e.UltimoError = QStringLiteral("Sólo se puede accesar usando la clave de SYSDBA.");
        return e.UltimoError;
    }

    GuardarConfig(kAppSaldexa, QStringLiteral("USUARIO"), QStringLiteral("Default"), u);
    // The company selection's result is not passed on.
    SecuenciaInicio(perfil, padre);
    return resultado;
}

} // namespace sx
