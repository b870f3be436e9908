// SPDX-License-Identifier: Apache-2.0
#include "db/Conexion.h"

#include "db/Decodificacion.h"
#include "db/Manijas.h"
#include "db/Terminacion.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>
#include <string>

#include <ibase.h>

namespace sx::db {

using namespace fb;

// Segments are "KEY=value" separated by ';'. Keys are trimmed and matched without case; unknown
// keys and segments without '=' are skipped; a later key overwrites an earlier one.
ParametrosCadena LeerCadenaConexion(const QString &cadena)
{
    ParametrosCadena p;
    int i = 0;
    const int n = cadena.size();
    while (i < n) {
        int fin = cadena.indexOf(u';', i);
        if (fin < 0)
            fin = n;
        // An '=' beyond the next ';' belongs to a later segment, so this segment has none and is
        // skipped.
        const int igual = cadena.indexOf(u'=', i);
        if (igual < 0 || igual > fin) {
            i = fin + 1;
            continue;
        }
        const QString clave = cadena.mid(i, igual - i).trimmed().toUpper();
        if (clave == u"PWD") {
            // Nothing in the string is escaped, so a password may hold ';': it runs
            // up to the ";UID=" that follows it.
            const int uid = cadena.lastIndexOf(QStringLiteral(";UID="), -1, Qt::CaseInsensitive);
            // The last ";UID=" in the whole string is used. For "DBNAME=x;PWD=a;b;UID=u" the
            // password is "a;b". When UID comes before PWD, the password ends at its first ';'.
            if (uid > igual)
                fin = uid;
        }
        const QString valor = cadena.mid(igual + 1, fin - igual - 1);
        if (clave == u"DBNAME")
            p.baseDatos = valor.trimmed();
        else if (clave == u"UID")
            p.usuario = valor.trimmed();
        else if (clave == u"PWD")
            p.clave = valor;
        else if (clave == u"DIALECT") {
            bool ok = false;
            const int d = valor.trimmed().toInt(&ok);
            // A dialect that does not parse, or falls outside 1..3, becomes 3.
            p.dialecto = ok && d >= 1 && d <= 3 ? d : 3;
        } else if (clave == u"NOWAIT")
            p.sinEspera = valor.trimmed().compare(u"N", Qt::CaseInsensitive) != 0;
        i = fin + 1;
    }
    return p;
}

namespace {

// Each cluster is the item byte, a one-byte length and the bytes. That one-byte length is why
// values over 255 bytes are refused with DbError.
void agregarDpb(std::string &dpb, char item, const QByteArray &valor, const char *que)
{
    if (valor.size() > 255)
        throw DbError(0, QStringLiteral("El valor de %1 es demasiado largo.").arg(QLatin1String(que)), kFuenteConexion);
    dpb += item;
    dpb += static_cast<char>(valor.size());
    dpb.append(valor.constData(), static_cast<size_t>(valor.size()));
}

std::string armarDpb(const QString &usuario, const QString &clave, bool crear)
{
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    // An empty cluster tells the engine that the file name is UTF-8, and abrir passes the path as
    // toUtf8.
    agregarDpb(dpb, isc_dpb_utf8_filename, {}, "");
    // An empty user or password is left out of the buffer entirely.
    if (!usuario.isEmpty())
        agregarDpb(dpb, isc_dpb_user_name, usuario.toUtf8(), "UID");
    if (!clave.isEmpty())
        agregarDpb(dpb, isc_dpb_password, clave.toUtf8(), "PWD");
    agregarDpb(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"), "");
    if (crear) {
        agregarDpb(dpb, isc_dpb_set_db_charset, QByteArrayLiteral("UTF8"), "");
        // The dialect cluster carries length 4 and a 4-byte little-endian 3.
        dpb += static_cast<char>(isc_dpb_sql_dialect);
        dpb += static_cast<char>(4);
        const char tres[4] = {3, 0, 0, 0};
        dpb.append(tres, 4);
    }
    return dpb;
}

} // namespace

namespace {

// The transaction of every live connection, so that a terminated process can
// roll back what is open.
std::mutex g_mutexTransacciones;
// A function-local static set of the addresses of each Impl's tr. Impl adds and removes its tr
// under g_mutexTransacciones.
std::set<Transaccion *> &transaccionesVivas()
{
    static std::set<Transaccion *> vivas;
    return vivas;
}

} // namespace

struct Conexion::Impl {
    Impl()
    {
        const std::lock_guard<std::mutex> cerrojo(g_mutexTransacciones);
        transaccionesVivas().insert(&tr);
    }
    ~Impl()
    {
        const std::lock_guard<std::mutex> cerrojo(g_mutexTransacciones);
        transaccionesVivas().erase(&tr);
    }
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;

    QString cadena;
    int nivel = 0;
    int dialecto = 3;
    bool sinEspera = true;
    QStringList reservas;
    int segundosReserva = 0;
    Adjunto db;
    Transaccion tr; // declared after db so that it ends before its attachment goes

    void exigirAbierta() const
    {
        if (!db.valido())
            throw DbError(0, QStringLiteral("La conexión no está abierta."), kFuenteConexion);
    }

    // Runs one statement in `t`; fills rs when given (all rows fetched), or
    // hands each row to cadaFila as it is fetched.
    void correr(Transaccion &t, const QString &sql, Recordset *rs, const Conexion::LectorFilas *cadaFila = nullptr)
    {
        Sentencia s(db.handle());
        const QByteArray texto = sql.toUtf8();
        // Room for 20 columns at first. A statement with 25 has sqld 25 > sqln 20, so it gets 25
        // slots and is described again.
        Descriptor salida(20);
        ISC_STATUS_ARRAY st{};
        // Length 0: the text is read up to its terminating zero, so it may exceed 64 KB.
        isc_dsql_prepare(st, t.handle(), s.handle(), 0, texto.constData(),
                         static_cast<unsigned short>(dialecto), salida.da());
        comprobar(st);
        if (salida.da()->sqld > salida.da()->sqln) {
            salida.reservar(salida.da()->sqld);
            isc_dsql_describe(st, s.handle(), static_cast<unsigned short>(dialecto), salida.da());
            comprobar(st);
        }
        // Transaction statements are refused so that tr and the per-statement transaction stay the
        // only control.
        const int tipo = tipoSentencia(s.handle());
        if (tipo == isc_info_sql_stmt_start_trans || tipo == isc_info_sql_stmt_commit
            || tipo == isc_info_sql_stmt_rollback)
            throw DbError(0, QStringLiteral("Las transacciones se controlan con la conexión, no con sentencias."),
                          kFuenteConexion);
        XSQLDA *da = salida.da();
        // The buffers are prepared after the final describe, so they match the real column count.
        salida.prepararBuffers();

        // The fetched row's values, into one buffer that the caller keeps or reuses.
        QVector<Valor> valores;
        // valores is resized on every row because std::exchange leaves it empty after a row is
        // kept.
        const auto leerFila = [&] {
            valores.resize(da->sqld);
            for (int i = 0; i < da->sqld; ++i)
                valores[i] = leerValor(da->sqlvar[i], db.handle(), t.handle());
        };

        QStringList nombres;
        QVector<QVector<Valor>> filas;
        for (int i = 0; i < da->sqld; ++i)
            nombres << QString::fromUtf8(da->sqlvar[i].aliasname, da->sqlvar[i].aliasname_length);

        const bool seleccion = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
        if (seleccion) {
            isc_dsql_execute(st, t.handle(), s.handle(), static_cast<unsigned short>(dialecto), nullptr);
            comprobar(st);
            for (;;) {
                const ISC_STATUS r = isc_dsql_fetch(st, s.handle(), static_cast<unsigned short>(dialecto), da);
                // A fetch result of 100 marks the end of the cursor.
                if (r == 100)
                    break;
                comprobar(st);
                // With neither rs nor a reader, the rows are still fetched, which drains the
                // cursor, but are never read.
                if (!cadaFila && !rs)
                    continue;
                leerFila();
                // Streamed, nothing is kept but what the reader takes.
                if (cadaFila)
                    (*cadaFila)(valores);
                else
                    filas << std::exchange(valores, {});
            }
        } else if (da->sqld > 0) {
            // A procedure with outputs (or DML with RETURNING) gives exactly one row.
            isc_dsql_execute2(st, t.handle(), s.handle(), static_cast<unsigned short>(dialecto), nullptr, da);
            comprobar(st);
            // The single output row is kept only for rs; a reader given to recorrer receives
            // nothing here.
            if (rs) {
                leerFila();
                filas << std::exchange(valores, {});
            }
        } else {
            isc_dsql_execute(st, t.handle(), s.handle(), static_cast<unsigned short>(dialecto), nullptr);
            comprobar(st);
        }
        // rs gets the column names even when there are no rows.
        if (rs)
            rs->llenar(std::move(nombres), std::move(filas));
    }

    void ejecutar(const QString &sql, Recordset *rs, const Conexion::LectorFilas *cadaFila = nullptr)
    {
        exigirAbierta();
        // An explicit transaction is used without committing; that is left to commitTrans.
        if (tr.valido()) {
            correr(tr, sql, rs, cadaFila);
            return;
        }
        // Without an explicit transaction each statement commits on its own.
        Transaccion propia;
        // The per-statement transaction takes only sinEspera: no reserved tables and no snapshot
        // level.
        propia.iniciar(db.handle(), sinEspera);
        Recordset temporal;
        // Rows go to temporal, so the caller's rs changes only once the commit has succeeded. If
        // correr or confirmar throws, rs is left as it was.
        correr(propia, sql, rs ? &temporal : nullptr, cadaFila);
        propia.confirmar();
        if (rs)
            *rs = std::move(temporal);
    }
};

Conexion::Conexion() : p(std::make_unique<Impl>()) {}
Conexion::~Conexion() = default;

void IniciarCliente() noexcept
{
    // The first attach, even one that fails, is what sets the library up.
    ISC_STATUS_ARRAY st{};
    isc_db_handle h = 0;
    // Attaching to an empty name is expected to fail. Its status is ignored.
    isc_attach_database(st, 0, "", &h, 0, nullptr);
    if (h)
        isc_detach_database(st, &h);
}

int TerminarConexiones(int msEspera) noexcept
{
    int deshechas = 0;
    {
        const std::lock_guard<std::mutex> cerrojo(g_mutexTransacciones);
        // Only transactions still valid are counted, but soltar is called on every one.
        for (Transaccion *t : transaccionesVivas()) {
            if (t->valido())
                ++deshechas;
            t->soltar();
        }
    }
    // The engine closes the attachments itself: a detach from here can spin
    // in the embedded engine when the process has been idle.
    fb_shutdown(static_cast<unsigned>(std::max(msEspera, 0)), fb_shutrsn_signal);
    return deshechas;
}

void Conexion::setConnectionString(const QString &cadena) { p->cadena = cadena; }
QString Conexion::connectionString() const { return p->cadena; }

void Conexion::abrir()
{
    // A connection that is already open refuses a second abrir.
    if (p->db.valido())
        throw DbError(0, QStringLiteral("La conexión ya está abierta."), kFuenteConexion);
    const ParametrosCadena par = LeerCadenaConexion(p->cadena);
    const std::string dpb = armarDpb(par.usuario, par.clave, false);
    const QByteArray ruta = par.baseDatos.toUtf8();
    // The attach goes into a local Adjunto, so p->db is replaced only after comprobar has passed.
    Adjunto nuevo;
    ISC_STATUS_ARRAY st{};
    isc_attach_database(st, static_cast<short>(ruta.size()), ruta.constData(), nuevo.handle(),
                        static_cast<short>(dpb.size()), dpb.data());
    comprobar(st);
    p->db = std::move(nuevo);
    // The dialect and wait mode come from the string at open only. A later setConnectionString
    // takes effect at the next abrir.
    p->dialecto = par.dialecto;
    p->sinEspera = par.sinEspera;
}

bool Conexion::abierta() const { return p->db.valido(); }

void Conexion::cerrar()
{
    // The transaction is released before the detach, in the same order as the member declarations.
    p->tr.soltar();
    p->db.desconectar();
}

void Conexion::beginTrans()
{
    p->exigirAbierta();
    // Only one explicit transaction at a time per connection.
    if (p->tr.valido())
        throw DbError(0, QStringLiteral("Ya hay una transacción abierta en esta conexión."), kFuenteConexion);
    // The reserved tables and the wait are read here. A setReservas call after this affects only
    // the next beginTrans.
    p->tr.iniciar(p->db.handle(), p->sinEspera, p->reservas, p->segundosReserva, p->nivel >= kNivelInstantanea);
}

void Conexion::setReservas(const QStringList &tablas, int segundosEspera)
{
    p->reservas = tablas;
    p->segundosReserva = segundosEspera;
}

void Conexion::commitTrans()
{
    p->exigirAbierta();
    if (!p->tr.valido())
        throw DbError(0, QStringLiteral("No hay una transacción abierta."), kFuenteConexion);
    p->tr.confirmar();
}

void Conexion::rollbackTrans()
{
    p->exigirAbierta();
    if (!p->tr.valido())
        throw DbError(0, QStringLiteral("No hay una transacción abierta."), kFuenteConexion);
    p->tr.deshacer();
}

bool Conexion::enTransaccion() const { return p->tr.valido(); }

void Conexion::setIsolationLevel(int nivel) { p->nivel = nivel; }

void Conexion::ejecutar(const QString &sql) { p->ejecutar(sql, nullptr); }

void Conexion::consultar(const QString &sql, Recordset &rs) { p->ejecutar(sql, &rs); }

void Conexion::recorrer(const QString &sql, const LectorFilas &cadaFila) { p->ejecutar(sql, nullptr, &cadaFila); }

Instantanea::Instantanea(Conexion &c) : c_(c)
{
    // If beginTrans throws, the level goes back to 0 and the error is rethrown.
    c_.setIsolationLevel(kNivelInstantanea);
    try {
        c_.beginTrans();
    } catch (...) {
        c_.setIsolationLevel(0);
        throw;
    }
}

Instantanea::~Instantanea()
{
    // Rolls back only a transaction that is still open, swallowing DbError so the destructor never
    // throws. The level is reset to 0, not to whatever it was before.
    try {
        if (c_.enTransaccion())
            c_.rollbackTrans();
    } catch (const DbError &) {
        // The attachment rolls it back when it goes.
    }
    c_.setIsolationLevel(0);
}

void CrearBaseDatos(const QString &ruta, const QString &usuario, const QString &clave)
{
    // crear=true adds a UTF8 default character set and dialect 3.
    const std::string dpb = armarDpb(usuario, clave, true);
    const QByteArray r = ruta.toUtf8();
    Adjunto db;
    ISC_STATUS_ARRAY st{};
    isc_create_database(st, static_cast<unsigned short>(r.size()), r.constData(), db.handle(),
                        static_cast<short>(dpb.size()), dpb.data(), 0);
    comprobar(st);
    // The new database is detached at once. Using it takes a separate Conexion::abrir.
    db.desconectar();
}

} // namespace sx::db
