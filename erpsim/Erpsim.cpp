// SPDX-License-Identifier: Apache-2.0
#include "erpsim/Erpsim.h"

#include "erpsim/DatosEjemplo.h"
#include "erpsim/Guion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <ibase.h>

#include <cmath>
#include <mutex>

// Resources of a static library have to be pulled in by name, outside any namespace.
static void iniciarRecursosErpsim()
{
    // Registers the erpsim resource bundle so the :/erpsim/sql/ paths can be opened.
    // sentenciasRecurso calls this once per process.
    Q_INIT_RESOURCE(erpsim);
}

namespace sx::erpsim {

using detalle::Numero;

// A single process-wide instance, read afresh by every connection string and attachment. Set it
// before any call that opens or creates a database.
Acceso &Credenciales()
{
    static Acceso a;
    return a;
}

namespace {

const QString kFuente = QStringLiteral("erpsim");

// The user and password are read from Credenciales each time, so changing them affects the next
// connection.
QString cadenaConexion(const QString &ruta)
{
    // The same shape the program builds (see db/EstadoConexion.h), for any path.
    return QStringLiteral("Provider=MSDASQL.1;Extended Properties=Driver=Firebird/InterBase(r) driver;Dbname=") + ruta
        + QStringLiteral(";JDBCDRIVER=IscDbc;NoWait=Y;Dialect=3;PWD=") + Credenciales().clave
        + QStringLiteral(";UID=") + Credenciales().usuario;
}

// Each public operation opens its own connection. With conTransaccion, nothing is visible to
// others until the caller runs commitTrans.
void abrir(db::Conexion &c, const QString &ruta, bool conTransaccion)
{
    c.setConnectionString(cadenaConexion(ruta));
    c.abrir();
    if (conTransaccion)
        c.beginTrans();
}

Resultado exito(int id = 0)
{
    Resultado r;
    r.ok = true;
    r.id = id;
    return r;
}

Resultado fallo(const QString &error)
{
    Resultado r;
    r.error = error;
    return r;
}

// Runs trabajo and turns any failure into a Resultado; nothing escapes.
template <typename F>
Resultado proteger(F &&trabajo)
{
    try {
        return trabajo();
    } catch (const db::DbError &e) {
        // Prefers the driver's description and falls back to what() when the description is empty.
        return fallo(e.descripcion.isEmpty() ? QString::fromUtf8(e.what()) : e.descripcion);
    } catch (const std::exception &e) {
        return fallo(QString::fromUtf8(e.what()));
    }
}

// call_once makes the resource registration run once, and thread-safely, before the first read. A
// missing script becomes a DbError, so proteger reports it as a Resultado; the text is split by
// DividirGuion into statements.
QStringList sentenciasRecurso(const QString &nombre)
{
    static std::once_flag una;
    std::call_once(una, iniciarRecursosErpsim);
    QFile f(QStringLiteral(":/erpsim/sql/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(0, QStringLiteral("Falta el guion %1.").arg(nombre), kFuente);
    return DividirGuion(QString::fromUtf8(f.readAll()));
}

// Runs the statements in order inside the caller's transaction; the first one that throws stops
// the rest.
void ejecutarTodas(db::Conexion &c, const QStringList &sentencias)
{
    for (const QString &s : sentencias)
        c.ejecutar(s);
}

// Sets or clears forced writes in the database header. The driver has no such
// option and the engine takes it only at attachment time.
void fijarEscriturasForzadas(const QString &ruta, bool forzadas)
{
    // The DPB holds a version byte and then, for each item, a tag, a one-byte length and the value
    // bytes. For example, a 6-byte user name adds tag, 6 and six bytes, so each value has to fit
    // in a single length byte.
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    auto agregar = [&dpb](char etiqueta, const QByteArray &valor) {
        dpb += etiqueta;
        dpb += static_cast<char>(valor.size());
        dpb.append(valor.constData(), static_cast<size_t>(valor.size()));
    };
    agregar(isc_dpb_user_name, Credenciales().usuario.toUtf8());
    // The password item is left out when the password is empty.
    if (!Credenciales().clave.isEmpty())
        agregar(isc_dpb_password, Credenciales().clave.toUtf8());
    // force_write carries one byte: 1 turns forced writes on and 0 turns them off.
    agregar(isc_dpb_force_write, QByteArray(1, forzadas ? 1 : 0));

    const QByteArray r = ruta.toUtf8();
    ISC_STATUS_ARRAY st{};
    isc_db_handle db = 0;
    // Attaching with this DPB is what changes the flag; the handle is detached right after.
    isc_attach_database(st, static_cast<short>(r.size()), r.constData(), &db, static_cast<short>(dpb.size()),
                        dpb.data());
    // A status vector with st[0] == 1 and a nonzero st[1] means an error. fb_interpret advances p
    // over it one message at a time, and the messages are joined with newlines.
    if (st[0] == 1 && st[1]) {
        char texto[512];
        const ISC_STATUS *p = st;
        QString mensaje;
        while (fb_interpret(texto, sizeof texto, &p))
            mensaje += (mensaje.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromUtf8(texto);
        // Detaches only if the attach produced a handle, then throws with the first error code.
        if (db)
            isc_detach_database(st, &db);
        throw db::DbError(st[1], mensaje, kFuente);
    }
    isc_detach_database(st, &db);
}

// Grants the ERP's role what the ERP's own users need: every table and procedure.
void concederAlRol(db::Conexion &c)
{
    // Lists user tables, excluding system relations and views (views have RDB$VIEW_BLR set), and
    // then user procedures, reusing the same recordset. All grants run together in the caller's
    // transaction.
    db::Recordset rs;
    c.consultar(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                               "ORDER BY RDB$RELATION_NAME"),
                rs);
    QStringList grants;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        grants << QStringLiteral("GRANT ALL ON %1 TO USUARIO_MICROSIP").arg(rs.campo(0).aTexto());
    c.consultar(QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$PROCEDURE_NAME"),
                rs);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        grants << QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO USUARIO_MICROSIP").arg(rs.campo(0).aTexto());
    ejecutarTodas(c, grants);
}

// Accepts up to 100 word characters (Unicode letters, digits and underscore), spaces, dots and
// hyphens. The empty string matches, so callers that need a value check for it separately.
bool valorRegistroValido(const QString &v)
{
    static const QRegularExpression re(QStringLiteral("^[\\w .\\-]{0,100}$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re.match(v).hasMatch();
}

// llround rounds halves away from zero; for example, 19.999 becomes 1999.9 and then 2000 cents.
qint64 centavos(double v)
{
    return std::llround(v * 100.0);
}

// Converts cents back to text with two decimals: 1234 becomes 12.34.
QString deCentavos(qint64 c)
{
    return Numero(static_cast<double>(c) / 100.0, 2);
}

// "host:path" or "host/port:path" names a database on a server; files are made
// only locally, where they can be checked for and removed again.
bool esRutaLocal(const QString &ruta)
{
    // An empty path is also rejected.
    return !ruta.isEmpty() && !ruta.contains(QLatin1Char(':'));
}

Resultado rutaNoLocal(const QString &ruta)
{
    return fallo(QStringLiteral("Las bases se crean en una carpeta local, no en \"%1\".").arg(ruta));
}

// Holds the document's existence, the first letter of TIPO_DOCTO, and whether APLICADO is 'S'.
struct EstadoDocto {
    bool existe = false;
    char tipo = 0;
    bool aplicado = false;
};

// When no row exists, the defaults remain and existe is false.
EstadoDocto leerEstado(db::Conexion &c, int id)
{
    db::Recordset rs;
    c.consultar(QStringLiteral("SELECT TIPO_DOCTO, APLICADO FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(id), rs);
    EstadoDocto e;
    if (rs.eof())
        return e;
    e.existe = true;
    const QString tipo = rs.campo(0).aTexto();
    e.tipo = tipo.isEmpty() ? 0 : tipo.at(0).toLatin1();
    e.aplicado = rs.campo(1).aTexto() == QLatin1String("S");
    return e;
}

// Document headers, detail lines, links and added payments all draw ids from the ID_DOCTOS
// generator. In Firebird, generator increments are not undone by a rollback.
int nuevoIdDocto(db::Conexion &c)
{
    db::Recordset rs;
    c.consultar(QStringLiteral("SELECT GEN_ID(ID_DOCTOS, 1) FROM RDB$DATABASE"), rs);
    return static_cast<int>(rs.campo(0).aEntero());
}

} // namespace

// cleanPath collapses doubled separators; for example, "/datos/" gives "/datos/System/Config.fdb".
QString RutaConfiguracion(const QString &carpeta)
{
    return QDir::cleanPath(carpeta + QStringLiteral("/System/Config.fdb"));
}

// For example, carpeta "/datos" and nombreCorto "DEMO" give "/datos/DEMO.FDB".
QString RutaEmpresa(const QString &carpeta, const QString &nombreCorto)
{
    return QDir::cleanPath(carpeta + QLatin1Char('/') + nombreCorto + QStringLiteral(".FDB"));
}

bool NombreCortoValido(const QString &nombreCorto)
{
    // Allows 1 to 30 ASCII letters, digits, '_' or '-', so no separator or dot can reach the path
    // built by RutaEmpresa.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_\\-]{1,30}$"));
    return re.match(nombreCorto).hasMatch();
}

// Checks names first, then refuses a non-local or existing path before creating anything. After
// the file exists, any failure removes it; a folder made by mkpath stays.
Resultado CrearBaseConfiguracion(const QString &carpeta, const QStringList &empresas, bool escriturasAsincronas)
{
    for (const QString &e : empresas)
        if (!NombreCortoValido(e))
            return fallo(QStringLiteral("Nombre corto no válido: \"%1\" (letras, dígitos, '_' y '-', hasta 30).").arg(e));
    const QString ruta = RutaConfiguracion(carpeta);
    if (!esRutaLocal(ruta))
        return rutaNoLocal(ruta);
    if (QFileInfo::exists(ruta))
        return fallo(QStringLiteral("Ya existe %1; no se cambió.").arg(ruta));
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath()))
        return fallo(QStringLiteral("No se pudo crear la carpeta %1.").arg(QFileInfo(ruta).absolutePath()));

    Resultado r = proteger([&]() {
        db::CrearBaseDatos(ruta, Credenciales().usuario, Credenciales().clave);
        // Forced writes are switched off only on request; otherwise the new file keeps the
        // engine's setting.
        if (escriturasAsincronas)
            fijarEscriturasForzadas(ruta, false);
        db::Conexion c;
        abrir(c, ruta, true);
        // The schema script is committed before the company rows are inserted in a second
        // transaction.
        const QStringList guion = sentenciasRecurso(QStringLiteral("configuracion.sql"));
        ejecutarTodas(c, guion);
        c.commitTrans();
        c.beginTrans();
        for (const QString &e : empresas)
            c.ejecutar(QStringLiteral("INSERT INTO EMPRESAS (EMPRESA_ID, NOMBRE_CORTO, NOMBRE) VALUES (-1, %1, %2)")
                           .arg(db::TextoSql(e), db::TextoSql(QStringLiteral("Empresa ") + e)));
        c.commitTrans();
        c.cerrar();
        return exito();
    });
    if (!r)
        QFile::remove(ruta);
    return r;
}

Resultado CrearEmpresa(const QString &carpeta, const QString &nombreCorto, const Opciones &o)
{
    if (!NombreCortoValido(nombreCorto))
        return fallo(QStringLiteral("Nombre corto no válido: \"%1\" (letras, dígitos, '_' y '-', hasta 30).").arg(nombreCorto));
    if (o.articulos < 0 || o.clientes < 0)
        return fallo(QStringLiteral("Las cantidades de artículos y clientes no pueden ser negativas."));
    // The costing method must pass the registry pattern and have at most one character; an empty
    // value passes.
    if (!valorRegistroValido(o.metodoCosteo) || o.metodoCosteo.size() > 1)
        return fallo(QStringLiteral("Método de costeo no válido: \"%1\".").arg(o.metodoCosteo));
    const QString ruta = RutaEmpresa(carpeta, nombreCorto);
    if (!esRutaLocal(ruta))
        return rutaNoLocal(ruta);
    if (QFileInfo::exists(ruta))
        return fallo(QStringLiteral("Ya existe %1; no se cambió.").arg(ruta));
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath()))
        return fallo(QStringLiteral("No se pudo crear la carpeta %1.").arg(QFileInfo(ruta).absolutePath()));

    Resultado r = proteger([&]() {
        db::CrearBaseDatos(ruta, Credenciales().usuario, Credenciales().clave);
        // Loading is much faster without a disk flush per page; a half-loaded
        // file is removed anyway.
        fijarEscriturasForzadas(ruta, false);
        db::Conexion c;
        abrir(c, ruta, true);
        // Tables must be committed before the procedures that use them are compiled.
        ejecutarTodas(c, sentenciasRecurso(QStringLiteral("empresa_tablas.sql")));
        c.commitTrans();
        c.beginTrans();
        ejecutarTodas(c, sentenciasRecurso(QStringLiteral("empresa_procedimientos.sql")));
        c.commitTrans();
        c.beginTrans();
        // Grants run after both scripts are committed, so every table and procedure exists to be
        // granted.
        concederAlRol(c);
        c.commitTrans();
        c.beginTrans();
        // Base rows are always loaded and sample rows only when datosEjemplo is set, both in one
        // transaction.
        detalle::CargarDatosBase(c, o);
        if (o.datosEjemplo)
            detalle::CargarDatosEjemplo(c, o);
        c.commitTrans();
        c.cerrar();
        // Forced writes are restored only after the connection is closed, because the flag is set
        // through a separate attachment.
        if (!o.escriturasAsincronas)
            fijarEscriturasForzadas(ruta, true);
        return exito();
    });
    if (!r)
        QFile::remove(ruta);
    return r;
}

// The name must be non-empty, and both the name and the value must pass the registry pattern. The
// value is written in one transaction.
Resultado FijarRegistro(const QString &rutaEmpresa, const QString &nombre, const QString &valor)
{
    if (nombre.isEmpty() || !valorRegistroValido(nombre) || !valorRegistroValido(valor))
        return fallo(QStringLiteral("Nombre o valor de registro no válido."));
    return proteger([&]() {
        db::Conexion c;
        abrir(c, rutaEmpresa, true);
        detalle::FijarRegistro(c, nombre, valor);
        c.commitTrans();
        return exito();
    });
}

// Writes both flags as 'S' or 'N' in one transaction, so they are either both written or neither
// is.
Resultado FijarIntegracion(const QString &rutaEmpresa, bool inventario, bool cxc)
{
    return proteger([&]() {
        db::Conexion c;
        abrir(c, rutaEmpresa, true);
        detalle::FijarRegistro(c, QStringLiteral("INTEG_IN_PV"), inventario ? QStringLiteral("S") : QStringLiteral("N"));
        detalle::FijarRegistro(c, QStringLiteral("INTEG_CC_PV"), cxc ? QStringLiteral("S") : QStringLiteral("N"));
        c.commitTrans();
        return exito();
    });
}

// Validates everything before connecting: the type must be one of the listed letters, amounts and
// units must not be negative, and the discount must be between 0 and 100. Then one transaction
// writes the header, lines, payments and optional links, committing only after the last insert.
Resultado CrearDocumento(const QString &rutaEmpresa, const Documento &d)
{
    if (!QByteArrayLiteral("VvDOFCPRIo").contains(d.tipo) || d.tipo == 0)
        return fallo(QStringLiteral("Tipo de documento no válido: '%1'.").arg(QLatin1Char(d.tipo)));
    for (const LineaDocto &l : d.lineas)
        if (l.articuloId <= 0 || l.unidades < 0 || l.precioConImpuesto < 0 || l.pctjeDescuento < 0
            || l.pctjeDescuento > 100 || l.pctjeImpuesto < 0)
            return fallo(QStringLiteral("Renglón no válido: artículo %1, %2 unidades a %3, descuento %4%.")
                             .arg(l.articuloId)
                             .arg(l.unidades)
                             .arg(l.precioConImpuesto)
                             .arg(l.pctjeDescuento));
    for (const CobroDocto &cb : d.cobros)
        if (cb.formaCobroId <= 0 || cb.importe < 0)
            return fallo(QStringLiteral("Cobro no válido: forma %1, importe %2.").arg(cb.formaCobroId).arg(cb.importe));

    return proteger([&]() {
        db::Conexion c;
        abrir(c, rutaEmpresa, true);

        // Without a customer, this takes CLIENTE_EVENTUAL_PV_ID from the root PreferenciasEmpresa
        // registry node. A missing or non-positive value becomes SQL NULL.
        QString cliente = d.clienteId > 0 ? QString::number(d.clienteId) : QString();
        if (cliente.isEmpty()) {
            db::Recordset rs;
            c.consultar(QStringLiteral("SELECT R.VALOR FROM REGISTRY R JOIN REGISTRY P ON P.ELEMENTO_ID = R.PADRE_ID "
                                       "WHERE P.PADRE_ID = 0 AND P.NOMBRE = 'PreferenciasEmpresa' "
                                       "AND R.NOMBRE = 'CLIENTE_EVENTUAL_PV_ID'"),
                        rs);
            const qint64 eventual = rs.eof() ? 0 : rs.campo(0).aTexto().toLongLong();
            cliente = eventual > 0 ? QString::number(eventual) : QStringLiteral("NULL");
        }

        // Amounts in cents so that the totals add up exactly.
        qint64 total = 0;
        double base = 0;
        struct Calculo { qint64 importe; double precioSinImpuesto; };
        QVector<Calculo> calculos;
        for (const LineaDocto &l : d.lineas) {
            // Example: 2 units at 116 with a 10% discount give 208.80, or 20880 cents. At 16% tax,
            // the base is 20880 / 1.16 = 18000.
            const qint64 importe = centavos(l.unidades * l.precioConImpuesto * (1.0 - l.pctjeDescuento / 100.0));
            total += importe;
            base += static_cast<double>(importe) / (1.0 + l.pctjeImpuesto / 100.0);
            calculos << Calculo{importe, l.precioConImpuesto / (1.0 + l.pctjeImpuesto / 100.0)};
        }
        // The net is rounded once from the summed base and the tax is the remainder, so net plus
        // tax equals the total exactly. If only importeNeto is given, the tax is recomputed as the
        // remainder; a given totalImpuestos is used as is.
        qint64 neto = std::llround(base);
        qint64 impuestos = total - neto;
        if (d.importeNeto)
            neto = centavos(*d.importeNeto);
        if (d.totalImpuestos)
            impuestos = centavos(*d.totalImpuestos);
        else if (d.importeNeto)
            impuestos = total - neto;

        // The folio is the type letter followed by the id padded to 8 digits; for example, id 1234
        // of type 'V' gives V00001234.
        const int id = nuevoIdDocto(c);
        const QString folio = QLatin1Char(d.tipo) + QString::number(id).rightJustified(8, u'0');
        // An invalid date, including a null QDate, is replaced by today's date.
        const QString fecha = (d.fecha.isValid() ? d.fecha : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd"));
        c.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV (DOCTO_PV_ID, TIPO_DOCTO, FOLIO, FECHA, CLIENTE_ID, MONEDA_ID, "
                                  "IMPORTE_NETO, TOTAL_IMPUESTOS) VALUES (%1, '%2', '%3', DATE '%4', %5, "
                                  "(SELECT FIRST 1 MONEDA_ID FROM MONEDAS WHERE ES_PREDET = 'S'), %6, %7)")
                       .arg(id)
                       .arg(QLatin1Char(d.tipo))
                       .arg(folio, fecha, cliente, deCentavos(neto), deCentavos(impuestos)));

        QVector<int> detalles;
        for (int i = 0; i < d.lineas.size(); ++i) {
            const LineaDocto &l = d.lineas.at(i);
            const int det = nuevoIdDocto(c);
            detalles << det;
            // The key prefers role 17, then the lowest role and key id; CrearArticulo gives role
            // 17 to the first key. PRECIO_TOTAL_NETO is the discounted, tax-inclusive line amount,
            // and POSICION starts at 1.
            c.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV_DET (DOCTO_PV_DET_ID, DOCTO_PV_ID, CLAVE_ARTICULO, ARTICULO_ID, "
                                      "UNIDADES, PRECIO_UNITARIO, PCTJE_IMPUESTO, PRECIO_UNITARIO_IMPTO, PCTJE_DSCTO, "
                                      "PRECIO_TOTAL_NETO, POSICION) VALUES (%1, %2, "
                                      "(SELECT FIRST 1 CLAVE_ARTICULO FROM CLAVES_ARTICULOS WHERE ARTICULO_ID = %3 "
                                      "ORDER BY IIF(ROL_CLAVE_ART_ID = 17, 0, 1), ROL_CLAVE_ART_ID, CLAVE_ARTICULO_ID), "
                                      "%3, %4, %5, %6, %7, %8, %9, %10)")
                           .arg(det)
                           .arg(id)
                           .arg(l.articuloId)
                           .arg(Numero(l.unidades, 5), Numero(calculos.at(i).precioSinImpuesto, 6),
                                Numero(l.pctjeImpuesto, 6), Numero(l.precioConImpuesto, 6), Numero(l.pctjeDescuento, 6),
                                deCentavos(calculos.at(i).importe))
                           .arg(i + 1));
        }

        // Payments are stored as given and are not compared with the document total.
        for (const CobroDocto &cb : d.cobros)
            c.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, FORMA_COBRO_ID, "
                                      "IMPORTE, IMPORTE_MON_DOC) VALUES (-1, %1, %2, %3, %3)")
                           .arg(id)
                           .arg(cb.formaCobroId)
                           .arg(Numero(cb.importe, 2)));

        // Reads the source lines in position order and writes one link header, then one link row
        // per destination line with its units.
        if (d.origenId > 0) {
            db::Recordset fuente;
            c.consultar(QStringLiteral("SELECT DOCTO_PV_DET_ID, ARTICULO_ID FROM DOCTOS_PV_DET WHERE DOCTO_PV_ID = %1 "
                                       "ORDER BY POSICION, DOCTO_PV_DET_ID")
                            .arg(d.origenId),
                        fuente);
            if (fuente.eof())
                throw db::DbError(0, QStringLiteral("El documento de origen %1 no existe o no tiene renglones.")
                                         .arg(d.origenId),
                                  kFuente);
            struct DetFuente { int det; int articulo; bool usado; };
            QVector<DetFuente> disponibles;
            for (fuente.moveFirst(); !fuente.eof(); fuente.moveNext())
                disponibles << DetFuente{static_cast<int>(fuente.campo(0).aEntero()),
                                         static_cast<int>(fuente.campo(1).aEntero()), false};

            const int liga = nuevoIdDocto(c);
            c.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV_LIGAS (DOCTO_PV_LIGA_ID, DOCTO_PV_FTE_ID, DOCTO_PV_DEST_ID) "
                                      "VALUES (%1, %2, %3)")
                           .arg(liga)
                           .arg(d.origenId)
                           .arg(id));
            for (int i = 0; i < d.lineas.size(); ++i) {
                const LineaDocto &l = d.lineas.at(i);
                int detFuente = 0;
                // A line with detOrigenId takes that exact source line, even if it was already
                // used. Otherwise it takes the first unused source line with the same article; for
                // example, source lines A, B, A matched against A, A pair with the first and
                // third.
                for (DetFuente &f : disponibles) {
                    const bool coincide = l.detOrigenId > 0 ? f.det == l.detOrigenId
                                                            : (!f.usado && f.articulo == l.articuloId);
                    if (coincide) {
                        f.usado = true;
                        detFuente = f.det;
                        break;
                    }
                }
                // A line with no match throws, so nothing of the document is committed.
                if (detFuente == 0)
                    throw db::DbError(0, QStringLiteral("El artículo %1 no está en el documento de origen %2.")
                                             .arg(l.articuloId)
                                             .arg(d.origenId),
                                      kFuente);
                c.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV_LIGAS_DET (DOCTO_PV_LIGA_DET_ID, DOCTO_PV_LIGA_ID, "
                                          "DOCTO_PV_DET_FTE_ID, DOCTO_PV_DET_DEST_ID, UNIDADES) VALUES (-1, %1, %2, %3, %4)")
                               .arg(liga)
                               .arg(detFuente)
                               .arg(detalles.at(i))
                               .arg(Numero(l.unidades, 5)));
            }
        }

        c.commitTrans();
        return exito(id);
    });
}

// Checks only that the document exists; the posting arithmetic is done by APLICA_DOCTO_PV. A
// failure returned from inside the lambda skips the commit.
Resultado Aplicar(const QString &rutaEmpresa, int doctoPvId)
{
    return proteger([&]() {
        db::Conexion c;
        abrir(c, rutaEmpresa, true);
        const EstadoDocto e = leerEstado(c, doctoPvId);
        if (!e.existe)
            return fallo(QStringLiteral("El documento %1 no existe.").arg(doctoPvId));
        c.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(doctoPvId));
        c.commitTrans();
        return exito(doctoPvId);
    });
}

Resultado Desaplicar(const QString &rutaEmpresa, int doctoPvId)
{
    return proteger([&]() {
        db::Conexion c;
        abrir(c, rutaEmpresa, true);
        const EstadoDocto e = leerEstado(c, doctoPvId);
        if (!e.existe)
            return fallo(QStringLiteral("El documento %1 no existe.").arg(doctoPvId));
        // After the procedure, APLICADO is set to 'N' in the same transaction.
        c.ejecutar(QStringLiteral("EXECUTE PROCEDURE DESAPLICA_DOCTO_PV %1").arg(doctoPvId));
        c.ejecutar(QStringLiteral("UPDATE DOCTOS_PV SET APLICADO = 'N' WHERE DOCTO_PV_ID = %1").arg(doctoPvId));
        c.commitTrans();
        return exito(doctoPvId);
    });
}

// The payment gets a fresh id from ID_DOCTOS. The document id is not checked here, and the new
// payment's id is returned.
Resultado AgregarCobro(const QString &rutaEmpresa, int doctoPvId, int formaCobroId, double importe)
{
    if (formaCobroId <= 0 || importe < 0)
        return fallo(QStringLiteral("Cobro no válido: forma %1, importe %2.").arg(formaCobroId).arg(importe));
    return proteger([&]() {
        db::Conexion c;
        abrir(c, rutaEmpresa, true);
        const int id = nuevoIdDocto(c);
        c.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, FORMA_COBRO_ID, IMPORTE, "
                                  "IMPORTE_MON_DOC) VALUES (%1, %2, %3, %4, %4)")
                       .arg(id)
                       .arg(doctoPvId)
                       .arg(formaCobroId)
                       .arg(Numero(importe, 2)));
        c.commitTrans();
        return exito(id);
    });
}

Resultado CambiarCobro(const QString &rutaEmpresa, int doctoPvCobroId, int formaCobroId, double importe)
{
    if (formaCobroId <= 0 || importe < 0)
        return fallo(QStringLiteral("Cobro no válido: forma %1, importe %2.").arg(formaCobroId).arg(importe));
    return proteger([&]() {
        db::Conexion c;
        abrir(c, rutaEmpresa, true);
        db::Recordset rs;
        // The count turns a missing payment into a failure instead of an update that changes no
        // rows.
        c.consultar(QStringLiteral("SELECT COUNT(*) FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_COBRO_ID = %1").arg(doctoPvCobroId),
                    rs);
        if (rs.campo(0).aEntero() == 0)
            return fallo(QStringLiteral("El cobro %1 no existe.").arg(doctoPvCobroId));
        c.ejecutar(QStringLiteral("UPDATE DOCTOS_PV_COBROS SET FORMA_COBRO_ID = %1, IMPORTE = %2, IMPORTE_MON_DOC = %2 "
                                  "WHERE DOCTO_PV_COBRO_ID = %3")
                       .arg(formaCobroId)
                       .arg(Numero(importe, 2))
                       .arg(doctoPvCobroId));
        c.commitTrans();
        return exito(doctoPvCobroId);
    });
}

// The id comes from ID_CATALOGOS. A tipoClienteId of 0 or less is stored as NULL, and conLibres
// adds a LIBRES_CLIENTES row holding only the id. Returns the new customer id.
Resultado CrearCliente(const QString &rutaEmpresa, const QString &nombre, int tipoClienteId, bool conLibres)
{
    if (nombre.trimmed().isEmpty())
        return fallo(QStringLiteral("El cliente necesita un nombre."));
    return proteger([&]() {
        db::Conexion c;
        abrir(c, rutaEmpresa, true);
        db::Recordset rs;
        c.consultar(QStringLiteral("SELECT GEN_ID(ID_CATALOGOS, 1) FROM RDB$DATABASE"), rs);
        const int id = static_cast<int>(rs.campo(0).aEntero());
        c.ejecutar(QStringLiteral("INSERT INTO CLIENTES (CLIENTE_ID, NOMBRE, TIPO_CLIENTE_ID, MONEDA_ID) VALUES (%1, %2, %3, "
                                  "(SELECT FIRST 1 MONEDA_ID FROM MONEDAS WHERE ES_PREDET = 'S'))")
                       .arg(id)
                       .arg(db::TextoSql(nombre), tipoClienteId > 0 ? QString::number(tipoClienteId) : QStringLiteral("NULL")));
        if (conLibres)
            c.ejecutar(QStringLiteral("INSERT INTO LIBRES_CLIENTES (CLIENTE_ID) VALUES (%1)").arg(id));
        c.commitTrans();
        return exito(id);
    });
}

// The first key gets role 17 and the rest get 18, which is the order CrearDocumento's key lookup
// prefers. activo stores 'A'; otherwise 'B' is stored.
Resultado CrearArticulo(const QString &rutaEmpresa, const QString &nombre, int lineaArticuloId,
                        const QStringList &claves, bool activo)
{
    if (nombre.trimmed().isEmpty())
        return fallo(QStringLiteral("El artículo necesita un nombre."));
    return proteger([&]() {
        db::Conexion c;
        abrir(c, rutaEmpresa, true);
        db::Recordset rs;
        c.consultar(QStringLiteral("SELECT GEN_ID(ID_CATALOGOS, 1) FROM RDB$DATABASE"), rs);
        const int id = static_cast<int>(rs.campo(0).aEntero());
        c.ejecutar(QStringLiteral("INSERT INTO ARTICULOS (ARTICULO_ID, NOMBRE, LINEA_ARTICULO_ID, ESTATUS) "
                                  "VALUES (%1, %2, %3, '%4')")
                       .arg(id)
                       .arg(db::TextoSql(nombre),
                            lineaArticuloId > 0 ? QString::number(lineaArticuloId) : QStringLiteral("NULL"),
                            activo ? QStringLiteral("A") : QStringLiteral("B")));
        for (int i = 0; i < claves.size(); ++i)
            c.ejecutar(QStringLiteral("INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, "
                                      "ROL_CLAVE_ART_ID) VALUES (-1, %1, %2, %3)")
                           .arg(db::TextoSql(claves.at(i)), QString::number(id),
                                QString::number(i == 0 ? 17 : 18)));
        c.commitTrans();
        return exito(id);
    });
}

// Runs the SQL text unchanged as one statement in its own transaction.
Resultado Ejecutar(const QString &ruta, const QString &sql)
{
    return proteger([&]() {
        db::Conexion c;
        abrir(c, ruta, true);
        c.ejecutar(sql);
        c.commitTrans();
        return exito();
    });
}

// Opens without a transaction. rs.detach() runs while the connection is still open, before c is
// destroyed at the end of the try block. On a DbError, the error text may be empty.
Consulta Consultar(const QString &ruta, const QString &sql)
{
    Consulta q;
    try {
        db::Conexion c;
        abrir(c, ruta, false);
        c.consultar(sql, q.rs);
        q.rs.detach();
        q.ok = true;
    } catch (const db::DbError &e) {
        q.error = e.descripcion;
    } catch (const std::exception &e) {
        q.error = QString::fromUtf8(e.what());
    }
    return q;
}

// Returns the first column of the first row. A failure, no rows or no columns give an empty Valor,
// and error is cleared on success.
db::Valor LeerValor(const QString &ruta, const QString &sql, QString *error)
{
    Consulta q = Consultar(ruta, sql);
    if (error)
        *error = q.ok ? QString() : (q.error.isEmpty() ? QStringLiteral("La consulta falló.") : q.error);
    if (!q.ok || q.rs.eof() || q.rs.campos() == 0)
        return {};
    return q.rs.campo(0);
}

// Only these seven tables are accepted, compared in upper case, so the table and column names in
// the SQL come from this map; the name is quoted with TextoSql. With duplicate names, the lowest
// id wins. An unknown table returns 0 with an error text.
int IdPorNombre(const QString &rutaEmpresa, const QString &tabla, const QString &nombre, QString *error)
{
    static const QHash<QString, QString> ids = {
        {QStringLiteral("MONEDAS"), QStringLiteral("MONEDA_ID")},
        {QStringLiteral("FORMAS_COBRO"), QStringLiteral("FORMA_COBRO_ID")},
        {QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("TIPO_CLIENTE_ID")},
        {QStringLiteral("CLIENTES"), QStringLiteral("CLIENTE_ID")},
        {QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("GRUPO_LINEA_ID")},
        {QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("LINEA_ARTICULO_ID")},
        {QStringLiteral("ARTICULOS"), QStringLiteral("ARTICULO_ID")},
    };
    const QString columna = ids.value(tabla.toUpper());
    if (columna.isEmpty()) {
        if (error)
            *error = QStringLiteral("La tabla %1 no es un catálogo con nombre.").arg(tabla);
        return 0;
    }
    return static_cast<int>(LeerValor(rutaEmpresa, QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE NOMBRE = %3 ORDER BY %1")
                                                       .arg(columna, tabla.toUpper(), db::TextoSql(nombre)),
                                      error)
                                .aEntero());
}

} // namespace sx::erpsim
