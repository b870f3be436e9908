// SPDX-License-Identifier: Apache-2.0
#include "db/Sentencias.h"

#include "db/Errores.h"
#include "ui/Mensajes.h"

namespace sx::db {

namespace {

const QString kYaAbierta = QStringLiteral("La conexión ya está abierta.");
const QString kSondaEmpresa = QStringLiteral("SELECT ACTIVO_FIJO_ID FROM ACTIVOS_FIJOS WHERE ACTIVO_FIJO_ID=1");

// Any failure as the driver would describe it, so that nothing but DbError is handled below.
template <typename F>
void comoDbError(F &&f)
{
    try {
        f();
    } catch (const DbError &) {
        throw;
    } catch (const std::exception &e) {
        throw DbError(0, QString::fromLocal8Bit(e.what()), QStringLiteral("Saldexa"));
    } catch (...) {
        throw DbError(0, QStringLiteral("Error desconocido."), QStringLiteral("Saldexa"));
    }
}

void mostrarError(const QString &texto) { MsgBox(texto, Icono::Error, Botones::Aceptar, kTituloComun); }

// Before the wallet is installed its tables do not exist; say so instead of the raw error.
bool faltaMonedero(const QString &descripcion)
{
    // The running balances come with the latest install step: a company left
    // at an earlier version is not fully connected either.
    for (const char *tabla : {"KVR_TIPOS_CLIENTES", "KVR_FORMA_COBRO_MONEDERO", "KVR_POLITICAS_MONEDERO",
                              "KVR_MONEDERO_SALDOS", "KVR_MONEDERO_PV"})
        if (descripcion.contains(QLatin1String(tabla), Qt::CaseSensitive))
            return true;
    return false;
}

// What a failed query shows: the wallet's own sentence when its tables are missing.
QString textoFallaConsulta(const DbError &e)
{
    if (faltaMonedero(e.descripcion))
        return QStringLiteral("Aún no se ha conectado el monedero con la empresa de Microsip.");
    return QString::number(e.numero) + QStringLiteral(". ") + e.descripcion + QStringLiteral(". ") + e.fuente;
}

void cerrarEnSilencio(Conexion &c) noexcept
{
    try {
        if (c.enTransaccion())
            c.rollbackTrans();
    } catch (...) {
    }
    try {
        if (c.abierta())
            c.cerrar();
    } catch (...) {
    }
}

QString primerValor(Recordset &rs, const QString &campo) noexcept
{
    try {
        if (rs.abierto() && rs.recordCount() > 0 && rs.tieneCampo(campo)) {
            rs.moveFirst();
            return rs.campo(campo).aTexto();
        }
    } catch (...) {
    }
    return {};
}

// Opens c on cadena, with a transaction when asked. On failure falla holds
// the engine's text and no attachment of ours is left open.
bool abrir(Conexion &c, const QString &cadena, bool conTransaccion, QString &falla)
{
    if (c.abierta()) {
        // Someone else's connection: its target and transaction stay as they are.
        falla = kYaAbierta;
        return false;
    }
    bool abiertaAqui = false;
    try {
        comoDbError([&] {
            c.setConnectionString(cadena);
            c.abrir();
            abiertaAqui = true;
            if (conTransaccion)
                c.beginTrans();
        });
        return true;
    } catch (const DbError &e) {
        falla = e.descripcion;
        if (abiertaAqui)
            cerrarEnSilencio(c); // no attachment left behind when only the transaction failed
        return false;
    }
}

} // namespace

bool F_ConectarBD(Conexion &c, short destino, bool conTransaccion)
{
    QString falla;
    if (abrir(c, F_CadenaConexion(destino), conTransaccion, falla))
        return true;
    F_TraducirError(falla);
    return false;
}

bool F_EjecutarSQL(Conexion &c, const QString &sql, Recordset *rs, bool silencioso)
{
    try {
        comoDbError([&] {
            c.setIsolationLevel(256);
            if (!rs) {
                c.ejecutar(sql);
            } else {
                if (rs->abierto())
                    rs->cerrar();
                c.consultar(sql, *rs);
            }
        });
        return true;
    } catch (const DbError &e) {
        if (silencioso)
            F_TraducirError(e.descripcion);
        else
            mostrarError(textoFallaConsulta(e));
        return false;
    }
}

bool F_DesconectarBD(Conexion &c, bool commit)
{
    try {
        comoDbError([&] {
            if (!c.abierta())
                throw DbError(0, QStringLiteral("La conexión no está abierta."), QStringLiteral("Conexion"));
            // Statements run outside a transaction were committed one by one already.
            if (c.enTransaccion()) {
                if (commit)
                    c.commitTrans();
                else
                    c.rollbackTrans();
            }
            c.cerrar();
        });
        return true;
    } catch (const DbError &e) {
        mostrarError(QStringLiteral("Error ") + QString::number(e.numero) + QStringLiteral(". ") + e.descripcion);
        cerrarEnSilencio(c);
        return false;
    }
}

bool F_ConsultarSQL(Conexion &c, Recordset &rs, const QString &sql, short destino)
{
    // Opening it again would close it, and roll back whatever the caller's
    // transaction holds: refuse and leave it as it is.
    if (c.abierta()) {
        mostrarError(QStringLiteral("Error: ") + kYaAbierta);
        return false;
    }
    bool ok = false;
    try {
        comoDbError([&] {
            if (F_ConectarBD(c, destino, false))
                ok = F_EjecutarSQL(c, sql, &rs, false);
            // The rows are all fetched, so the attachment is not kept.
            if (c.abierta())
                c.cerrar();
            rs.detach();
        });
    } catch (const DbError &e) {
        if (c.abierta())
            F_DesconectarBD(c, true);
        mostrarError(QStringLiteral("Error: ") + e.descripcion);
        cerrarEnSilencio(c);
    }
    return ok;
}

QString F_ObtenerCampo(const QString &sql, Conexion &c, const QString &campo, short destino)
{
    Recordset rs;
    F_ConsultarSQL(c, rs, sql, destino);
    const QString r = primerValor(rs, campo);
    rs.cerrar();
    return r;
}

QString F_ObtenerDato(const QString &sql, const QString &campo)
{
    Conexion c;
    if (!F_ConectarBD(c, BD_EMPRESA, false))
        return {};
    Recordset rs;
    QString r;
    if (F_EjecutarSQL(c, kSondaEmpresa, &rs, false) && F_EjecutarSQL(c, sql, &rs, true))
        r = primerValor(rs, campo);
    rs.cerrar();
    cerrarEnSilencio(c);
    return r;
}

bool ConectarEnSilencio(Conexion &c, const QString &cadena, QString *error)
{
    QString falla;
    if (abrir(c, cadena, false, falla))
        return true;
    if (error) {
        *error = TraducirError(falla);
        if (error->isEmpty())
            *error = QStringLiteral("No se pudo abrir la base de datos de la empresa.");
    }
    return false;
}

namespace {

// Runs consulta read committed on c; a failure leaves in error the text
// F_EjecutarSQL would show.
template <class F>
bool consultarCallado(Conexion &c, QString *error, F &&consulta)
{
    try {
        comoDbError([&] {
            c.setIsolationLevel(256);
            consulta();
        });
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = textoFallaConsulta(e);
        return false;
    }
}

} // namespace

bool ConsultarEnSilencio(Conexion &c, const QString &sql, Recordset &rs, QString *error)
{
    return consultarCallado(c, error, [&] {
        if (rs.abierto())
            rs.cerrar();
        c.consultar(sql, rs);
    });
}

bool RecorrerEnSilencio(Conexion &c, const QString &sql, const Conexion::LectorFilas &cadaFila, QString *error)
{
    return consultarCallado(c, error, [&] { c.recorrer(sql, cadaFila); });
}

} // namespace sx::db
