// SPDX-License-Identifier: Apache-2.0
#include "schema/Instalador.h"

#include "db/LiteralesSql.h"
#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "db/Numeros.h"
#include "db/Sentencias.h"
#include "schema/OtrasConexiones.h"
#include "schema/Scripts.h"
#include "ui/Mensajes.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace sx {

namespace {

struct Paso {
    const char *script;
    // What the main window's progress shows while the step runs.
    const char *etiqueta;
    // Written into the register row; only informative.
    const char *descripcion;
    // Statements committed on their own before the step's transaction (tables
    // the step fills); written so that running them again changes nothing.
    const char *preparacion = "";
    // Tables the step's transaction reserves for protected write (comma
    // separated): a step that fills from the ledger holds it still, so no
    // posting by the engine it replaces commits between the fill and the
    // triggers that take over.
    const char *reservas = "";
};

// Step k writes version k + 1.
const Paso kPasos[kVersionMonedero] = {
    {"", "Tabla de versiones", "Creación de la tabla de versiones de la BD de SX"},
    {"CREAR_TABLAS_SX", "Tablas del monedero", "Creacion de indeces de las tablas del SX"},
    {"CREAR_INDICES_SX", "Llaves e índices", "Creacion de los triggres de las tablas del SX"},
    {"CREAR_TRIGGERS_SX", "Disparadores de las tablas", "Creacion de los procedures de las tablas del SX"},
    {"CREAR_PARTICULARES_MS_SX", "Atributo del cliente y excepciones",
     "Creacion de los permisos de las tablas, trigger y procedures del SX"},
    {"CREAR_PROCEDURES_SX", "Procedimientos del monedero", ""},
    {"CREAR_PROCEDURES_SX_MS", "Procedimientos del punto de venta", ""},
    {"CREAR_TRIGGERS_MS_SX", "Disparadores de los cobros", ""},
    {"CREAR_PERMISOS_SX", "Permisos", ""},
    {"CREAR_SALDOS_SX", "Saldos por cliente", "Creacion de los saldos por cliente del monedero del SX",
     "PREPARAR_SALDOS_SX", "KVR_MONEDERO_PV,DOCTOS_PV_COBROS"},
    {"CREAR_MESES_SX", "Totales por mes", "Creacion de los totales por mes del monedero del SX",
     "PREPARAR_MESES_SX", "KVR_MONEDERO_PV,DOCTOS_PV_COBROS"},
    {"CREAR_COBROS_SX", "Cobros con monedero", "Creacion del registro de cobros con monedero del SX",
     "PREPARAR_COBROS_SX", "KVR_MONEDERO_PV,DOCTOS_PV_COBROS,CLIENTES"},
    {"CREAR_AJUSTES_SX", "Ajustes de saldo", "Creacion de los ajustes de saldo del monedero del SX",
     "PREPARAR_AJUSTES_SX"},
    // Articles written while the step runs would reach neither the record nor
    // an article index built before it.
    {"CREAR_CAMBIOS_ARTICULOS_SX", "Cambios de artículos", "Registro de cambios de articulos y claves del SX", "",
     "ARTICULOS,CLAVES_ARTICULOS"},
    {"CREAR_MESES_EMPRESA_SX", "Totales de la empresa por mes",
     "Creacion de los totales por mes de la empresa del monedero del SX", "PREPARAR_MESES_EMPRESA_SX",
     "KVR_MONEDERO_PV,DOCTOS_PV_COBROS"},
};

// How long a step waits for the postings already at work before it holds the ledger.
constexpr int kSegundosReserva = 15;

struct Script {
    const char *nombre;
    QString (*sentencia)(int n);
};

const Script kScripts[] = {
    {"CREAR_TABLAS_SX", schema::ScriptCrearTablas},
    {"CREAR_INDICES_SX", schema::ScriptCrearIndices},
    {"CREAR_TRIGGERS_SX", schema::ScriptCrearTriggers},
    {"CREAR_PARTICULARES_MS_SX", schema::ScriptCrearParticulares},
    {"CREAR_PROCEDURES_SX", schema::ScriptCrearProcedures},
    {"CREAR_PROCEDURES_SX_MS", schema::ScriptCrearProceduresMs},
    {"CREAR_TRIGGERS_MS_SX", schema::ScriptCrearTriggersMs},
    {"CREAR_PERMISOS_SX", schema::ScriptCrearPermisos},
    {"PREPARAR_SALDOS_SX", schema::ScriptPrepararSaldos},
    {"CREAR_SALDOS_SX", schema::ScriptCrearSaldos},
    {"PREPARAR_MESES_SX", schema::ScriptPrepararMeses},
    {"CREAR_MESES_SX", schema::ScriptCrearMeses},
    {"PREPARAR_COBROS_SX", schema::ScriptPrepararCobros},
    {"CREAR_COBROS_SX", schema::ScriptCrearCobros},
    {"PREPARAR_AJUSTES_SX", schema::ScriptPrepararAjustes},
    {"CREAR_AJUSTES_SX", schema::ScriptCrearAjustes},
    {"CREAR_CAMBIOS_ARTICULOS_SX", schema::ScriptCrearCambiosArticulos},
    {"PREPARAR_MESES_EMPRESA_SX", schema::ScriptPrepararMesesEmpresa},
    {"CREAR_MESES_EMPRESA_SX", schema::ScriptCrearMesesEmpresa},
};

// After a failed step: its transaction rolled back and the connection closed
// (so it is not named itself), then the connections that may have caused it.
void SoltarYAvisar(db::Conexion &c)
{
    try {
        if (c.abierta())
            c.cerrar();
    } catch (const db::DbError &) {
        // Closing rolls back; a failure there leaves nothing to keep.
    }
    AvisarOtrasConexiones();
}

// Step paso of the table; outside it, a step with every text empty.
const Paso &pasoNumero(int paso)
{
    static const Paso kNinguno{"", "", ""};
    return (paso >= 0 && paso < kVersionMonedero) ? kPasos[paso] : kNinguno;
}

} // namespace

QString ScriptDelPaso(int paso) { return QString::fromLatin1(pasoNumero(paso).script); }

QString EtiquetaPaso(int paso) { return QString::fromUtf8(pasoNumero(paso).etiqueta); }

QString PreparacionDelPaso(int paso) { return QString::fromLatin1(pasoNumero(paso).preparacion); }

QStringList ReservasDelPaso(int paso)
{
    return QString::fromLatin1(pasoNumero(paso).reservas).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool F_ExisteTabla(const QString &tabla)
{
    db::Conexion c;
    if (!db::F_ConectarBD(c, db::BD_EMPRESA, false))
        return false;
    db::Recordset rs;
    return db::F_EjecutarSQL(c, QStringLiteral("SELECT FIRST 1 * FROM ") + tabla, &rs, true);
}

bool F_CrearTablaVersiones()
{
    db::Conexion c;
    if (!db::F_ConectarBD(c, db::BD_EMPRESA, true))
        return false;
    if (!db::F_EjecutarSQL(c,
                           QStringLiteral("CREATE TABLE KVR_VERSIONES_BD (")
                               + QStringLiteral("VERSION_BD           INTEGER NOT NULL,")
                               + QStringLiteral("MODULO               CHAR(2),")
                               + QStringLiteral("FECHA_HORA_CREACION  TIMESTAMP,")
                               + QStringLiteral("DESCRIPCION          VARCHAR (500));"),
                           nullptr, false))
        return false;
    if (!db::F_EjecutarSQL(
            c, QStringLiteral("ALTER TABLE KVR_VERSIONES_BD ADD CONSTRAINT KVR_VERSIONES_BD_PK PRIMARY KEY (VERSION_BD);"),
            nullptr, false))
        return false;
    return db::F_DesconectarBD(c, true);
}

bool F_RegistrarVersion(db::Conexion &c, int paso)
{
    const QString descripcion = QString::fromUtf8(pasoNumero(paso).descripcion);
    const QString sql = QStringLiteral("INSERT INTO KVR_VERSIONES_BD (VERSION_BD, MODULO, FECHA_HORA_CREACION, "
                                       "DESCRIPCION) VALUES (")
        + QString::number(paso + 1) + QStringLiteral(",'SX',") + db::FechaHoraSql(QDateTime::currentDateTime())
        + QLatin1Char(',') + db::TextoSql(descripcion) + QLatin1Char(')');
    return db::F_EjecutarSQL(c, sql, nullptr, false);
}

bool F_EjecutarScript(db::Conexion &c, const QString &nombre)
{
    // The marker goes to the database like any statement: its rejection is
    // what ends a complete script.
    QString sentencia;
    int n = 0;
    do {
        sentencia = F_ObtenerSentenciaScript(nombre, n++);
    } while (db::F_EjecutarSQL(c, sentencia, nullptr, true));
    return sentencia == schema::kFinScript;
}

QString F_ObtenerSentenciaScript(const QString &nombre, int n)
{
    for (const Script &s : kScripts) {
        if (nombre == QLatin1String(s.nombre))
            return s.sentencia(n);
    }
    return {};
}

int VersionInstalada()
{
    const QString texto =
        db::F_ObtenerDato(QStringLiteral("SELECT MAX(VERSION_BD) AS VERSION_BD FROM KVR_VERSIONES_BD WHERE MODULO = 'SX'"),
                          QStringLiteral("VERSION_BD"));
    const qint64 v = db::ValorEntero(texto);
    return static_cast<int>(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void F_ConectarMonedero(const std::function<void(int paso, int total)> &progreso)
{
    if (!F_ExisteTabla(QStringLiteral("KVR_VERSIONES_BD")) && !F_CrearTablaVersiones())
        return;

    int version = VersionInstalada();
    // Another connection that has used the wallet would make a step fail at
    // commit ("object ... in use") or post with the engine being replaced:
    // nothing is changed while there is one.
    if (version >= 0 && version < kVersionMonedero && !AvisarOtrasConexiones())
        return;
    // One connection for all steps; a step that fails leaves its transaction
    // open here, and it is rolled back when the connection goes.
    db::Conexion c;
    for (int paso = 0; paso < kVersionMonedero; ++paso) {
        if (version != paso)
            continue;
        if (progreso)
            progreso(paso + 1, kVersionMonedero);
        const QString preparacion = PreparacionDelPaso(paso);
        if (!preparacion.isEmpty()) {
            if (!db::F_ConectarBD(c, db::BD_EMPRESA, true))
                break;
            if (!F_EjecutarScript(c, preparacion))
                break;
            if (!db::F_DesconectarBD(c, true))
                break;
        }
        c.setReservas(ReservasDelPaso(paso), kSegundosReserva);
        const bool conectada = db::F_ConectarBD(c, db::BD_EMPRESA, true);
        c.setReservas({});
        if (!conectada) {
            AvisarOtrasConexiones();
            break;
        }
        const QString script = ScriptDelPaso(paso);
        if (!script.isEmpty() && !F_EjecutarScript(c, script)) {
            SoltarYAvisar(c);
            break;
        }
        if (!F_RegistrarVersion(c, paso))
            break;
        if (!db::F_DesconectarBD(c, true)) {
            SoltarYAvisar(c);
            break;
        }
        version = paso + 1;
    }

    if (version == kVersionMonedero)
        MsgBox(QStringLiteral("El Saldexa se ha conectado con Microsip."), Icono::Informacion);
}

} // namespace sx
