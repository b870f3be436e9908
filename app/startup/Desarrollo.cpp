// SPDX-License-Identifier: Apache-2.0
#include "startup/Desarrollo.h"

#include "config/Rutas.h"
#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "startup/Inicio.h"

#include <QFileInfo>

namespace sx {

// Only --company and --folder mark the entry as requested. A repeated option keeps its last value.
EntradaDesarrollo LeerEntradaDesarrollo(const QStringList &argumentos)
{
    EntradaDesarrollo r;
    auto valor = [&](qsizetype &i, const QString &nombre, QString &destino) {
        // An option with nothing after it, or followed by another option, is an error. For
        // example, "--company --folder X" reports that --company needs a value.
        if (i + 1 >= argumentos.size() || argumentos.at(i + 1).startsWith(QLatin1String("--"))) {
            r.error = nombre + QStringLiteral(" necesita un valor.");
            return;
        }
        destino = argumentos.at(++i);
    };
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos.at(i);
        if (a == QLatin1String("--company")) {
            r.pedida = true;
            valor(i, a, r.empresa);
        } else if (a == QLatin1String("--folder")) {
            r.pedida = true;
            valor(i, a, r.carpeta);
        } else if (a == QLatin1String("--password")) {
            valor(i, a, r.clave);
        }
        // The first error ends the scan.
        if (!r.error.isEmpty())
            return r;
    }
    // Without either option there is no error, even when --password was given.
    if (!r.pedida)
        return r;
    if (r.empresa.isEmpty() || r.carpeta.isEmpty())
        r.error = QStringLiteral("use --company NOMBRE y --folder CARPETA juntos.");
    return r;
}

bool AbrirEmpresaDirecta(const EntradaDesarrollo &entrada, QString *error)
{
    auto falla = [&](const QString &t) {
        if (error)
            *error = t;
        return false;
    };
    if (!entrada.error.isEmpty())
        return falla(entrada.error);
    if (entrada.empresa.isEmpty() || entrada.carpeta.isEmpty())
        return falla(QStringLiteral("use --company NOMBRE y --folder CARPETA juntos."));

    // A relative folder is resolved against the working directory.
    const QString carpeta = AgregarSeparador(QFileInfo(entrada.carpeta).absoluteFilePath());
    db::EstadoConexion &e = db::Estado();
    e.UsuarioBD = QStringLiteral("SYSDBA");
    e.UsuarioSesion = QStringLiteral("SYSDBA");
    // The embedded engine does not check it, but the string always carries one.
    e.ClaveBD = entrada.clave.isEmpty() ? QStringLiteral("masterkey") : entrada.clave;
    e.CarpetaDatos = carpeta;
    e.RutaConfiguracion = db::RutaConfiguracion(carpeta);
    e.EmpresaActual = entrada.empresa;

    // Refuse at once, with the driver's own words, rather than open a main
    // window whose every list fails.
    try {
        // Opens and closes the company database only to prove that it opens.
        db::Conexion c;
        c.setConnectionString(db::F_CadenaConexion(db::BD_EMPRESA));
        c.abrir();
        c.cerrar();
    } catch (const db::DbError &ex) {
        return falla(QStringLiteral("no se pudo abrir la base de datos de la empresa: ") + ex.descripcion);
    }
    // The state filled above stays as it is even when this step or the probe fails.
    if (!AbrirVentanaPrincipal())
        return falla(QStringLiteral("no se pudo abrir la ventana principal."));
    return true;
}

} // namespace sx
