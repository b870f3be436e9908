// SPDX-License-Identifier: Apache-2.0
// CREAR_TABLAS_SX: the seven wallet tables.
#include "schema/Scripts.h"

namespace sx::schema {

namespace {

// One column definition per entry; the names are padded so the statement
// reads as a table.
QString CrearTabla(const QString &tabla, const QList<QPair<QString, QString>> &columnas)
{
    // The width is the longest column name, and every name is padded to that width plus two spaces
    // so the types line up. For example, if POLITICA_MONEDERO_ID (20 characters) is the longest
    // name, ACTIVO is padded to 22 characters before its type.
    qsizetype ancho = 0;
    for (const auto &c : columnas)
        ancho = qMax(ancho, c.first.size());
    QStringList defs;
    for (const auto &c : columnas)
        defs << c.first.leftJustified(ancho + 2) + c.second;
    // The definitions are joined by a bare comma, so an empty column list would produce "CREATE
    // TABLE X ();", which is not valid SQL.
    return QStringLiteral("CREATE TABLE %1 (%2);").arg(tabla, defs.join(QLatin1Char(',')));
}

// Each type names a domain, and its definition appears only inside an SQL comment that the engine
// ignores. The domain must therefore already exist in the database, or the CREATE TABLE fails.
const QString kEnteroId = QStringLiteral("ENTERO_ID /* ENTERO_ID = INTEGER */");
const QString kEnteroIdNN = QStringLiteral("ENTERO_ID NOT NULL /* ENTERO_ID = INTEGER */");
const QString kPorcentaje =
    QStringLiteral("PORCENTAJE_0 /* PORCENTAJE_0 = NUMERIC(9,6) DEFAULT 0 NOT NULL CHECK (VALUE >= 0) */");
const QString kImporte = QStringLiteral(
    "IMPORTE_MONETARIO_0 /* IMPORTE_MONETARIO_0 = NUMERIC(15,2) DEFAULT 0 NOT NULL CHECK (VALUE >= 0) */");
const QString kUsuario = QStringLiteral("USUARIO_TYPE /* USUARIO_TYPE = VARCHAR(31) DEFAULT USER */");
const QString kFechaHora = QStringLiteral("FECHA_Y_HORA /* FECHA_Y_HORA = TIMESTAMP DEFAULT 'NOW' */");

QStringList Sentencias()
{
    QStringList s;
    // This table is written out by hand rather than through CrearTabla. The payment triggers of
    // CREAR_TRIGGERS_MS_SX compare each payment against the single FORMA_COBRO_ID flagged
    // USAR_MONEDERO = 'S' here.
    s << QStringLiteral("CREATE TABLE KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID  INTEGER NOT NULL,"
                        "USAR_MONEDERO   CHAR(1) NOT NULL);");
    // The ids of this table and of the three article tables below are filled in by the
    // before-insert triggers of CREAR_TRIGGERS_SX whenever a row is inserted with id -1.
    s << CrearTabla(QStringLiteral("KVR_POLITICAS_MONEDERO"),
                    {{QStringLiteral("POLITICA_MONEDERO_ID"), kEnteroIdNN},
                     {QStringLiteral("NOMBRE"),
                      QStringLiteral("NOMBRE_MEDIO NOT NULL /* NOMBRE_MEDIO = VARCHAR(50) */")},
                     {QStringLiteral("PCTJE_MONEDERO"), kPorcentaje},
                     {QStringLiteral("ACTIVO"),
                      QStringLiteral("SI_NO_N /* SI_NO_N = CHAR(1) DEFAULT 'N' CHECK (VALUE IN ('S', 'N')) */")},
                     {QStringLiteral("USUARIO_CREADOR"), kUsuario},
                     {QStringLiteral("FECHA_HORA_CREACION"), kFechaHora},
                     {QStringLiteral("USUARIO_ULT_MODIF"), kUsuario},
                     {QStringLiteral("FECHA_HORA_ULT_MODIF"), kFechaHora}});
    // The ledger date's default: Firebird 3 refuses the literal 'DATE' as a
    // date default, which would stop the install; every insert supplies the
    // date anyway, so the current date is the harmless equivalent.
    s << CrearTabla(QStringLiteral("KVR_MONEDERO_PV"),
                    {{QStringLiteral("DOCTO_PV_ID"), kEnteroIdNN},
                     {QStringLiteral("TIPO_DOCTO"), QStringLiteral("CHAR(1) NOT NULL")},
                     {QStringLiteral("DOCTO_PV_DET_ID"), kEnteroId},
                     {QStringLiteral("CLAVE_CLIENTE"),
                      QStringLiteral("CLAVE_MAESTRO_TYPE /* CLAVE_MAESTRO_TYPE = VARCHAR(20) */")},
                     {QStringLiteral("CLIENTE_ID"), QStringLiteral("INTEGER NOT NULL")},
                     {QStringLiteral("FECHA"),
                      QStringLiteral("FECHA DEFAULT CURRENT_DATE NOT NULL /* FECHA = DATE */")},
                     {QStringLiteral("FORMA_COBRO_ID"), kEnteroId},
                     {QStringLiteral("PCTJE_MONEDERO"), kPorcentaje},
                     {QStringLiteral("ENTRADAS_IMPORTE"), kImporte},
                     {QStringLiteral("SALIDAS_IMPORTE"), kImporte}});
    // Each row holds one wallet percentage for an article under the policy named by
    // POLITICA_MONEDERO_ID; the next two tables do the same by line and by group.
    s << CrearTabla(QStringLiteral("KVR_MONEDERO_ARTS"),
                    {{QStringLiteral("MONEDERO_ART_ID"), kEnteroIdNN},
                     {QStringLiteral("POLITICA_MONEDERO_ID"), kEnteroIdNN},
                     {QStringLiteral("CLAVE_ARTICULO"),
                      QStringLiteral("CLAVE_MAESTRO_TYPE /* CLAVE_MAESTRO_TYPE = VARCHAR(20) */")},
                     {QStringLiteral("ARTICULO_ID"), kEnteroIdNN},
                     {QStringLiteral("PCTJE_MONEDERO"), kPorcentaje}});
    s << CrearTabla(QStringLiteral("KVR_MONEDERO_ARTS_LINEAS"),
                    {{QStringLiteral("MONEDERO_ART_LINEA_ID"), kEnteroIdNN},
                     {QStringLiteral("POLITICA_MONEDERO_ID"), kEnteroIdNN},
                     {QStringLiteral("LINEA_ARTICULO_ID"), kEnteroIdNN},
                     {QStringLiteral("PCTJE_MONEDERO"), kPorcentaje}});
    s << CrearTabla(QStringLiteral("KVR_MONEDERO_ARTS_GRUPOS"),
                    {{QStringLiteral("MONEDERO_ART_GRUPO_ID"), kEnteroIdNN},
                     {QStringLiteral("POLITICA_MONEDERO_ID"), kEnteroIdNN},
                     {QStringLiteral("GRUPO_LINEA_ID"), kEnteroIdNN},
                     {QStringLiteral("PCTJE_MONEDERO"), kPorcentaje}});
    // KVR_CALCULA_MONEDERO joins customers to this table with an inner join, so a customer whose
    // type has no row here earns no credits, whatever USAR_MONEDERO holds.
    s << CrearTabla(QStringLiteral("KVR_TIPOS_CLIENTES"),
                    {{QStringLiteral("TIPO_CLIENTE_ID"), kEnteroIdNN},
                     {QStringLiteral("USAR_MONEDERO"), QStringLiteral("CHAR(1) NOT NULL")}});
    return s;
}

} // namespace

QString ScriptCrearTablas(int n)
{
    // The list is built once, on the first call, as a function-local static that is initialised
    // once even across threads, so every n indexes the same list.
    static const QStringList sentencias = Sentencias();
    return SentenciaDeLista(sentencias, n);
}

} // namespace sx::schema
