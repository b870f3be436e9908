/*
 * Turns the Firebird client API into the driver layer: status vectors become DbError, handle
 * owners release attachments, transactions, statements and blobs, fetched columns become Valor,
 * and rows land in an in-memory Recordset. A call to Conexion::ejecutar or consultar goes to
 * Impl::ejecutar, which uses the open explicit transaction or else a transaction of its own that
 * commits per statement. From there correr prepares, describes, executes and fetches, reading each
 * column through leerValor into a fresh Datos that replaces the recordset's. A Recordset keeps
 * every fetched row plus two index lists, orden for the sort and visibles for the filter, and its
 * cursor indexes visibles. A mutex-guarded global set holds every connection's transaction handle,
 * so TerminarConexiones can roll them back before shutting the engine down.
 */
#include "db/Driver.h"

#include "db/Numeros.h"
#include "db/Terminacion.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <mutex>
#include <set>

#include <ibase.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace sx::db {

DbError::DbError(long n, QString d, QString f)
    : std::runtime_error(d.toStdString()), numero(n), descripcion(std::move(d)), fuente(std::move(f))
{
}

namespace {

// These values fill DbError::fuente, telling engine errors apart from the connection's and the
// recordset's own checks.
const QString kFuenteFirebird = QStringLiteral("Firebird");
const QString kFuenteConexion = QStringLiteral("Conexion");
const QString kFuenteRecordset = QStringLiteral("Recordset");

// The whole status vector as Firebird formats it, one line per message.
QString textoEstado(const ISC_STATUS *estado)
{
    // fb_interpret moves pv past each message it formats and returns 0 after the last one, so the
    // loop covers the whole vector.
    const ISC_STATUS *pv = estado;
    char linea[1024];
    QStringList lineas;
    while (fb_interpret(linea, sizeof linea, &pv) > 0)
        lineas << QString::fromUtf8(linea);
    return lineas.join(u'\n');
}

// An error is a first word of 1 followed by a non-zero code. A zero-filled vector, which every
// call here starts from, counts as success.
bool fallo(const ISC_STATUS *estado) { return estado[0] == 1 && estado[1] != 0; }

void comprobar(const ISC_STATUS *estado)
{
    // The engine's error code becomes numero, so callers can test for a specific ISC number.
    if (fallo(estado))
        throw DbError(static_cast<long>(estado[1]), textoEstado(estado), kFuenteFirebird);
}

// ---- RAII owners of the Firebird handles -----------------------------------

// Move-only owner of one handle; Soltar releases it quietly (destructors never throw).
template <typename H, void (*Soltar)(H &) noexcept>
class Manija {
public:
    Manija() = default;
    Manija(const Manija &) = delete;
    Manija &operator=(const Manija &) = delete;
    // The source is left at 0, so only one object ever releases a given handle.
    Manija(Manija &&o) noexcept : h_(std::exchange(o.h_, 0)) {}
    Manija &operator=(Manija &&o) noexcept
    {
        // A self-move is skipped, so the handle is not released under itself. Otherwise the
        // current handle is released before the new one is taken.
        if (this != &o) {
            soltar();
            h_ = std::exchange(o.h_, 0);
        }
        return *this;
    }
    ~Manija() { soltar(); }

    // The engine writes the new handle through this pointer when attaching, starting, allocating
    // or opening.
    H *handle() { return &h_; }
    bool valido() const { return h_ != 0; }
    void soltar() noexcept
    {
        if (h_) {
            Soltar(h_);
            h_ = 0; // nothing more can be done when the engine refuses
        }
    }

protected:
    H h_ = 0;
};

// Each release function ignores its status, because a destructor has nowhere to report a failure.
void desconectarEnSilencio(isc_db_handle &h) noexcept
{
    ISC_STATUS_ARRAY st{};
    isc_detach_database(st, &h);
}

void deshacerEnSilencio(isc_tr_handle &h) noexcept
{
    ISC_STATUS_ARRAY st{};
    isc_rollback_transaction(st, &h);
}

void liberarSentencia(isc_stmt_handle &h) noexcept
{
    ISC_STATUS_ARRAY st{};
    // DSQL_drop frees the statement entirely, not just its cursor.
    isc_dsql_free_statement(st, &h, DSQL_drop);
}

void cerrarBlob(isc_blob_handle &h) noexcept
{
    ISC_STATUS_ARRAY st{};
    isc_close_blob(st, &h);
}

class Adjunto : public Manija<isc_db_handle, desconectarEnSilencio> {
public:
    // Throws and keeps the handle when the engine refuses to detach.
    void desconectar()
    {
        // An already detached connection returns at once, so cerrar can be called twice.
        if (!h_)
            return;
        ISC_STATUS_ARRAY st{};
        isc_detach_database(st, &h_);
        comprobar(st);
        h_ = 0;
    }
};

// A transaction left open rolls back when its owner goes.
class Transaccion : public Manija<isc_tr_handle, deshacerEnSilencio> {
public:
    void iniciar(isc_db_handle *db, bool sinEspera)
    {
        // Read committed, record version, write; no wait unless the string asks to wait.
        const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                            isc_tpb_rec_version,
                            static_cast<char>(sinEspera ? isc_tpb_nowait : isc_tpb_wait)};
        ISC_STATUS_ARRAY st{};
        // The count 1 and the single db make this a one-database transaction.
        isc_start_transaction(st, &h_, 1, db, static_cast<unsigned short>(sizeof tpb), tpb);
        comprobar(st);
    }
    // On failure the transaction stays open, so the caller can still roll it back.
    void confirmar()
    {
        ISC_STATUS_ARRAY st{};
        isc_commit_transaction(st, &h_);
        comprobar(st);
        // This line runs only after a successful commit. Zeroing the handle keeps the destructor
        // from rolling back.
        h_ = 0;
    }
    void deshacer()
    {
        // As with confirmar, a refused rollback throws and keeps the handle.
        ISC_STATUS_ARRAY st{};
        isc_rollback_transaction(st, &h_);
        comprobar(st);
        h_ = 0;
    }
};

class Sentencia : public Manija<isc_stmt_handle, liberarSentencia> {
public:
    explicit Sentencia(isc_db_handle *db)
    {
        ISC_STATUS_ARRAY st{};
        isc_dsql_allocate_statement(st, db, &h_);
        comprobar(st);
    }
};

class BlobAbierto : public Manija<isc_blob_handle, cerrarBlob> {
public:
    BlobAbierto(isc_db_handle *db, isc_tr_handle *tr, ISC_QUAD *id)
    {
        ISC_STATUS_ARRAY st{};
        // The blob is opened by id inside tr, so reading it needs that transaction still open.
        isc_open_blob2(st, db, tr, &h_, id, 0, nullptr);
        comprobar(st);
    }
    QByteArray leerTodo()
    {
        QByteArray datos;
        // Pieces are 32768 bytes, which fits the unsigned short length that isc_get_segment takes.
        char trozo[32768];
        for (;;) {
            ISC_STATUS_ARRAY st{};
            unsigned short leido = 0;
            const ISC_STATUS r = isc_get_segment(st, &h_, &leido, sizeof trozo, trozo);
            // isc_segment means the segment was larger than the buffer, so this piece is partial.
            // Both cases append the piece and keep reading.
            if (r == 0 || r == isc_segment) {
                datos.append(trozo, leido);
                continue;
            }
            // isc_segstr_eof ends the blob. Any other result goes to comprobar, which throws.
            if (r == isc_segstr_eof)
                break;
            comprobar(st);
            break;
        }
        return datos;
    }
};

// An output descriptor with a buffer for every column.
class Descriptor {
public:
    // The descriptor starts with room for n column entries. When the statement has more, correr
    // calls reservar with the real count and describes again.
    explicit Descriptor(int n) { reservar(n); }
    XSQLDA *da() { return reinterpret_cast<XSQLDA *>(mem_.data()); }
    void reservar(int n)
    {
        // At least one entry is kept, so a statement with no columns still gets a usable
        // descriptor.
        n = std::max(n, 1);
        // The memory is zero-filled, so sqld reads 0 until the engine describes the statement.
        mem_.assign(XSQLDA_LENGTH(n), 0);
        da()->version = SQLDA_VERSION1;
        da()->sqln = static_cast<ISC_SHORT>(n);
    }
    // Call this after the final describe. Each column gets a buffer of its sqllen (plus 2 for a
    // varying length prefix) and an indicator. sqldata and sqlind point into vectors owned here,
    // so the Descriptor must outlive every fetch into it.
    void prepararBuffers()
    {
        XSQLDA *d = da();
        datos_.assign(d->sqld, {});
        nulos_.assign(d->sqld, 0);
        for (int i = 0; i < d->sqld; ++i) {
            XSQLVAR &v = d->sqlvar[i];
            int largo = v.sqllen;
            if ((v.sqltype & ~1) == SQL_VARYING)
                largo += 2;
            datos_[i].assign(std::max(largo, 1) + 8, 0);
            v.sqldata = datos_[i].data();
            v.sqlind = &nulos_[i];
        }
    }

private:
    // This is raw storage for the XSQLDA header and its sqlvar array, sized by XSQLDA_LENGTH.
    std::vector<char> mem_;
    std::vector<std::vector<char>> datos_;
    std::vector<ISC_SHORT> nulos_;
};

// Firebird counts dates from 17 November 1858 (modified Julian day 0).
constexpr qint64 kDiaJulianoBase = 2400001;

QDate fechaDe(ISC_DATE d) { return QDate::fromJulianDay(kDiaJulianoBase + d); }
// ISC_TIME counts ten-thousandths of a second, so /10 gives milliseconds. For example, 123456789
// becomes 12345678 ms, which is 03:25:45.678.
QTime horaDe(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10)); }

double flotanteCorto(float f)
{
    // The shortest text of the single keeps 12.3 from reading as 12.300000190734863.
    char buf[64];
    // to_chars writes the shortest digits that round-trip the float, and strtod reads that text as
    // a double.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

Valor leerValor(XSQLVAR &v, isc_db_handle *db, isc_tr_handle *tr)
{
    // The indicator counts only when sqltype's low bit marks the column nullable. A negative
    // indicator is NULL.
    if ((v.sqltype & 1) && *v.sqlind < 0)
        return Valor();
    const char *p = v.sqldata;
    // A negative sqlscale is the number of decimals: 12345 at -2 becomes Decimal 123.45. A
    // positive one multiplies: 5 at 2 becomes Entero 500.
    auto numero = [&](qint64 x) {
        if (v.sqlscale < 0)
            return Valor::decimal(x, -v.sqlscale);
        for (int i = 0; i < v.sqlscale; ++i)
            x *= 10;
        return Valor::entero(x);
    };
    // Masking the low bit sends nullable and non-nullable columns down the same branch.
    switch (v.sqltype & ~1) {
    case SQL_TEXT: {
        // Fixed-length text comes padded with blanks; the value is what precedes them.
        const int charset = v.sqlsubtype & 0xFF;
        // Character set id 1 is read as Latin-1, and any other id as UTF-8. The full declared
        // length is decoded, then the trailing blanks are trimmed.
        QString s = charset == 1 ? QString::fromLatin1(p, v.sqllen) : QString::fromUtf8(p, v.sqllen);
        int fin = s.size();
        while (fin > 0 && s.at(fin - 1) == u' ')
            --fin;
        s.truncate(fin);
        return Valor::texto(s);
    }
    case SQL_VARYING: {
        // The buffer starts with a 2-byte length, and that many bytes of text follow it.
        ISC_SHORT largo;
        std::memcpy(&largo, p, sizeof largo);
        const int charset = v.sqlsubtype & 0xFF;
        return Valor::texto(charset == 1 ? QString::fromLatin1(p + 2, largo) : QString::fromUtf8(p + 2, largo));
    }
    case SQL_SHORT: {
        ISC_SHORT x;
        std::memcpy(&x, p, sizeof x);
        return numero(x);
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, p, sizeof x);
        return numero(x);
    }
    case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, p, sizeof x);
        return numero(x);
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, sizeof x);
        return Valor::doble(flotanteCorto(x));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, p, sizeof x);
        return Valor::doble(x);
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, p, sizeof d);
        return Valor::fechaHora(QDateTime(fechaDe(d), QTime(0, 0), QTimeZone::utc()), Valor::Tipo::Fecha);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, sizeof t);
        // The time is anchored on Firebird's day zero so that the QDateTime is valid. aTexto
        // prints only its time part.
        return Valor::fechaHora(QDateTime(QDate(1858, 11, 17), horaDe(t), QTimeZone::utc()), Valor::Tipo::Hora);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        return Valor::fechaHora(QDateTime(fechaDe(ts.timestamp_date), horaDe(ts.timestamp_time), QTimeZone::utc()));
    }
    case SQL_BOOLEAN:
        // Any non-zero byte is true, and the value comes out as Entero 1 or 0.
        return Valor::entero(*reinterpret_cast<const unsigned char *>(p) ? 1 : 0);
    case SQL_NULL:
        return Valor();
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        // Only the blob id sits in the row. The content is read now, through tr, while the
        // fetching transaction is open.
        BlobAbierto blob(db, tr, &id);
        const QByteArray b = blob.leerTodo();
        // Subtype 1 is decoded as UTF-8 and any other as Latin-1, so binary content keeps one
        // character per byte.
        return Valor::texto(v.sqlsubtype == 1 ? QString::fromUtf8(b) : QString::fromLatin1(b));
    }
    default:
        // An unhandled type stops the whole read and reports the column's alias and type number.
        throw DbError(0, QStringLiteral("Tipo de dato no soportado en la columna %1 (%2).")
                             .arg(QString::fromUtf8(v.aliasname, v.aliasname_length))
                             .arg(v.sqltype & ~1),
                      kFuenteRecordset);
    }
}

int tipoSentencia(isc_stmt_handle *stmt)
{
    // Only the statement type is requested. The reply is the item byte, a 2-byte little-endian
    // length, and then the value.
    const char pedido[] = {isc_info_sql_stmt_type};
    char resp[16] = {};
    ISC_STATUS_ARRAY st{};
    isc_dsql_sql_info(st, stmt, sizeof pedido, pedido, sizeof resp, resp);
    comprobar(st);
    // Any other first byte means the engine gave no type, and the result is 0.
    if (resp[0] != isc_info_sql_stmt_type)
        return 0;
    const short largo = static_cast<short>(isc_vax_integer(resp + 1, 2));
    return static_cast<int>(isc_vax_integer(resp + 3, largo));
}

// ---- recordset operations ---------------------------------------------------

int compararValores(const Valor &a, const Valor &b)
{
    // NULL sorts before any value and compares equal to another NULL.
    if (a.esNulo() || b.esNulo())
        return a.esNulo() == b.esNulo() ? 0 : (a.esNulo() ? -1 : 1);
    using T = Valor::Tipo;
    auto esNumero = [](T t) { return t == T::Entero || t == T::Decimal || t == T::Doble; };
    auto esFecha = [](T t) { return t == T::Fecha || t == T::Hora || t == T::FechaHora; };
    // Numbers that are not Doble compare exactly. If either side is Doble, both are compared as
    // doubles.
    if (esNumero(a.tipo()) && esNumero(b.tipo())) {
        if (a.tipo() != T::Doble && b.tipo() != T::Doble) {
            // Exact: both as the same scale in 128 bits.
            auto escalado = [](const Valor &v, int &escala) -> __int128 {
                // The value is read back from its printed text: "12.5" gives digits 125 at scale
                // 1, and an Entero has scale 0.
                const QString t = v.aTexto();
                const int punto = t.indexOf(u'.');
                escala = punto < 0 ? 0 : int(t.size() - punto - 1);
                QString digitos = t;
                digitos.remove(u'.');
                return static_cast<__int128>(digitos.toLongLong());
            };
            int ea = 0, eb = 0;
            __int128 x = escalado(a, ea), y = escalado(b, eb);
            // The smaller scale is raised to the larger one, so 1.5 against 1.25 becomes 150
            // against 125 and 1.5 sorts after 1.25.
            for (; ea < eb; ++ea)
                x *= 10;
            for (; eb < ea; ++eb)
                y *= 10;
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.aDoble(), y = b.aDoble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (esFecha(a.tipo()) && esFecha(b.tipo())) {
        const QDateTime x = a.aVariant().toDateTime(), y = b.aVariant().toDateTime();
        // Two Hora values compare by time of day alone. Any other pair of date types compares as
        // date-times.
        if (a.tipo() == b.tipo() && a.tipo() == T::Hora) {
            const QTime tx = a.aVariant().toTime(), ty = b.aVariant().toTime();
            return tx < ty ? -1 : (tx > ty ? 1 : 0);
        }
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Everything else, including text against a number, compares as text with case ignored.
    const int c = QString::compare(a.aTexto(), b.aTexto(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Recordset errors carry code 0 and fuente Recordset.
[[noreturn]] void errorRecordset(const QString &texto) { throw DbError(0, texto, kFuenteRecordset); }

} // namespace

// ---- Valor ------------------------------------------------------------------

Valor Valor::entero(qint64 v)
{
    Valor r;
    r.t_ = Tipo::Entero;
    r.i_ = v;
    return r;
}

Valor Valor::decimal(qint64 escalado, int escala)
{
    Valor r;
    r.t_ = Tipo::Decimal;
    r.i_ = escalado;
    // The scale is clamped to 0..18 so that 10^escala fits in 64 bits in aTexto and aEntero.
    r.escala_ = std::clamp(escala, 0, 18);
    return r;
}

Valor Valor::doble(double v)
{
    Valor r;
    r.t_ = Tipo::Doble;
    r.d_ = v;
    return r;
}

Valor Valor::texto(const QString &v)
{
    Valor r;
    r.t_ = Tipo::Texto;
    r.s_ = v;
    return r;
}

Valor Valor::fechaHora(const QDateTime &v, Tipo t)
{
    Valor r;
    // Only Fecha and Hora are kept as given; any other tipo becomes FechaHora.
    r.t_ = (t == Tipo::Fecha || t == Tipo::Hora) ? t : Tipo::FechaHora;
    r.dt_ = v;
    return r;
}

QString Valor::aTexto() const
{
    switch (t_) {
    case Tipo::Nulo:
        return {};
    case Tipo::Entero:
        return QString::number(i_);
    // Worked example: i_ = -1050 at escala 3 gives magnitude 1050 and potencia 1000. The fraction
    // "050" is trimmed to "05" and the whole part is 1, so the text is "-1.05".
    case Tipo::Decimal: {
        if (escala_ == 0)
            return QString::number(i_);
        const bool negativo = i_ < 0;
        // Unsigned so that the smallest 64-bit value has a magnitude too.
        const quint64 magnitud = negativo ? 0 - static_cast<quint64>(i_) : static_cast<quint64>(i_);
        quint64 potencia = 1;
        for (int k = 0; k < escala_; ++k)
            potencia *= 10;
        QString fraccion = QString::number(magnitud % potencia).rightJustified(escala_, u'0');
        // Trailing zeros are dropped, so 1.50 prints as 1.5 and 2.00 prints as 2.
        while (fraccion.endsWith(u'0'))
            fraccion.chop(1);
        QString r = QString::number(magnitud / potencia);
        if (!fraccion.isEmpty())
            r += u'.' + fraccion;
        // A zero magnitude gets no sign.
        if (negativo && magnitud != 0)
            r.prepend(u'-');
        return r;
    }
    case Tipo::Doble:
        // Negative zero prints as 0. Other values print in fixed notation with the shortest digits
        // that round-trip.
        return QString::number(d_ == 0 ? 0.0 : d_, 'f', QLocale::FloatingPointShortest);
    case Tipo::Texto:
        return s_;
    case Tipo::Fecha:
        // Dates print as dd.MM.yyyy and times as 24-hour hh:mm:ss, with no time zone shown.
        return dt_.date().toString(QStringLiteral("dd.MM.yyyy"));
    case Tipo::Hora:
        return dt_.time().toString(QStringLiteral("hh:mm:ss"));
    case Tipo::FechaHora:
        return dt_.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    return {};
}

double Valor::aDoble() const
{
    switch (t_) {
    case Tipo::Entero:
        return static_cast<double>(i_);
    case Tipo::Decimal:
        return aTexto().toDouble();
    case Tipo::Doble:
        return d_;
    case Tipo::Texto:
        return ValorNumerico(s_);
    default:
        return 0;
    }
}

qint64 Valor::aEntero() const
{
    switch (t_) {
    case Tipo::Entero:
        return i_;
    case Tipo::Decimal: {
        qint64 potencia = 1;
        for (int k = 0; k < escala_; ++k)
            potencia *= 10;
        // Worked example: i_ = -250 at escala 2 gives entero -2 and resto -50. Since 2*50 >= 100,
        // the result is -3.
        const qint64 entero = i_ / potencia;
        const qint64 resto = i_ % potencia;
        // Halves away from zero, exactly.
        if (2 * (resto < 0 ? -resto : resto) >= potencia)
            return entero + (i_ < 0 ? -1 : 1);
        return entero;
    }
    case Tipo::Doble:
        // NaN and infinities give 0. Finite values round half away from zero, as llround does.
        return std::isfinite(d_) ? static_cast<qint64>(std::llround(d_)) : 0;
    case Tipo::Texto:
        return ValorEntero(s_);
    default:
        return 0;
    }
}

QVariant Valor::aVariant() const
{
    switch (t_) {
    case Tipo::Nulo:
        return {};
    case Tipo::Entero:
        return QVariant::fromValue<qint64>(i_);
    case Tipo::Decimal:
        // Code reading the variant receives a Decimal as a double.
        return aDoble();
    case Tipo::Doble:
        return d_;
    case Tipo::Texto:
        return s_;
    case Tipo::Fecha:
        return dt_.date();
    case Tipo::Hora:
        return dt_.time();
    case Tipo::FechaHora:
        return dt_;
    }
    return {};
}

bool Valor::operator==(const Valor &o) const
{
    // Values of different types never compare equal, so Entero 1 and Decimal 1.0 differ.
    if (t_ != o.t_)
        return false;
    switch (t_) {
    case Tipo::Nulo:
        return true;
    case Tipo::Entero:
        return i_ == o.i_;
    case Tipo::Decimal:
        // Decimals compare by text, so (150, scale 2) equals (15, scale 1) because both print as
        // 1.5.
        return aTexto() == o.aTexto();
    case Tipo::Doble:
        return d_ == o.d_;
    case Tipo::Texto:
        return s_ == o.s_;
    default:
        // Fecha, Hora and FechaHora compare their full QDateTime.
        return dt_ == o.dt_;
    }
}

// ---- Recordset --------------------------------------------------------------

struct Recordset::Datos {
    // These are the column aliases as the engine described them. Lookups ignore case.
    QStringList nombres;
    // Rows are held in fetch order. Every index in orden and visibles points into this list.
    QVector<QVector<Valor>> filas;
    QVector<int> orden;     // all rows in the current sort order
    QVector<int> visibles;  // the rows of `orden` that pass the filter
    // This indexes visibles, not filas. A value of visibles.size() means past the end.
    int pos = 0;
    bool abierto = false;
    // Set when correr fills the recordset and cleared by detach.
    bool vinculado = false;

    // One COL=value or COL<>value test. numerica decides whether numero or texto applies.
    struct Condicion {
        int columna;
        bool distinto;
        bool numerica;
        QString texto;
        double numero;
    };
    QVector<Condicion> filtro;

    // Returns the first column whose name matches with case ignored, or -1 when none does.
    int columna(const QString &nombre) const
    {
        for (int i = 0; i < nombres.size(); ++i)
            if (nombres.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // Every condition must hold. An empty filter passes every row.
    bool pasa(const QVector<Valor> &fila) const
    {
        for (const Condicion &c : filtro) {
            const Valor &v = fila.at(c.columna);
            bool igual;
            // A NULL never equals a number, so COL<>5 passes NULL rows. Text tests compare the
            // printed value exactly, case included, and a NULL prints as empty.
            if (c.numerica)
                igual = !v.esNulo() && v.aDoble() == c.numero;
            else
                igual = v.aTexto() == c.texto;
            // igual equals distinto exactly when the test fails: equal under <>, or unequal under
            // =.
            if (igual == c.distinto)
                return false;
        }
        return true;
    }
    // visibles is rebuilt from orden, so the filter keeps the sort. The cursor goes back to the
    // first row.
    void recalcular()
    {
        visibles.clear();
        for (int i : orden)
            if (pasa(filas.at(i)))
                visibles << i;
        pos = 0;
    }
};

Recordset::Recordset() : d(std::make_shared<Datos>()) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

// A moved-from recordset has no Datos, so it reads as closed.
bool Recordset::abierto() const { return d && d->abierto; }

void Recordset::cerrar()
{
    // A fresh Datos drops the rows, names, sort and filter together and leaves the recordset
    // closed.
    d = std::make_shared<Datos>();
}

// Counts only the rows that pass the filter, and 0 when the recordset is closed.
int Recordset::recordCount() const { return abierto() ? int(d->visibles.size()) : 0; }

bool Recordset::eof() const { return !abierto() || d->pos >= d->visibles.size(); }

// This reports only whether the filtered set is empty, not where the cursor is.
bool Recordset::bof() const { return !abierto() || d->visibles.isEmpty(); }

void Recordset::moveFirst()
{
    if (abierto())
        d->pos = 0;
}

void Recordset::moveNext()
{
    if (!abierto())
        errorRecordset(QStringLiteral("El recordset está cerrado."));
    // From the last row, a move steps to EOF. A further call throws.
    if (d->pos >= d->visibles.size())
        errorRecordset(QStringLiteral("No hay registro actual: fin del recordset."));
    ++d->pos;
}

int Recordset::campos() const { return abierto() ? int(d->nombres.size()) : 0; }

QStringList Recordset::nombresCampos() const { return abierto() ? d->nombres : QStringList(); }

bool Recordset::tieneCampo(const QString &nombre) const { return abierto() && d->columna(nombre) >= 0; }

Valor Recordset::campo(const QString &nombre) const
{
    if (!abierto())
        errorRecordset(QStringLiteral("El recordset está cerrado."));
    // With duplicate names, the first column that matches wins.
    const int c = d->columna(nombre);
    if (c < 0)
        errorRecordset(QStringLiteral("El campo %1 no está en el recordset.").arg(nombre));
    return campo(c);
}

Valor Recordset::campo(int indice) const
{
    if (!abierto())
        errorRecordset(QStringLiteral("El recordset está cerrado."));
    if (indice < 0 || indice >= d->nombres.size())
        errorRecordset(QStringLiteral("El campo %1 no está en el recordset.").arg(indice));
    if (d->pos >= d->visibles.size())
        errorRecordset(QStringLiteral("No hay registro actual: fin del recordset."));
    // pos maps through visibles to the row in filas, so the value follows both the sort and the
    // filter.
    return d->filas.at(d->visibles.at(d->pos)).at(indice);
}

// criterio is a comma list of column names, each optionally in brackets and followed by ASC or
// DESC. For example, "[NOMBRE] DESC, ID" sorts by NOMBRE downward, then by ID upward.
void Recordset::setSort(const QString &criterio)
{
    if (!abierto())
        errorRecordset(QStringLiteral("El recordset está cerrado."));
    struct Clave {
        int columna;
        bool desc;
    };
    QVector<Clave> claves;
    for (const QString &parte : criterio.split(u',', Qt::SkipEmptyParts)) {
        // simplified collapses runs of blanks, so "ID   DESC" splits into exactly two words.
        QStringList pal = parte.simplified().split(u' ');
        if (pal.isEmpty() || pal.first().isEmpty())
            continue;
        QString nombre = pal.first();
        if (nombre.startsWith(u'[') && nombre.endsWith(u']'))
            nombre = nombre.mid(1, nombre.size() - 2);
        const int c = d->columna(nombre);
        // An unknown column or more than two words rejects the whole criterio. The current order
        // is untouched, because it is rebuilt only after parsing.
        if (c < 0 || pal.size() > 2)
            errorRecordset(QStringLiteral("Orden no válido: %1").arg(criterio));
        bool desc = false;
        if (pal.size() == 2) {
            const QString dir = pal.at(1).toUpper();
            if (dir == u"DESC")
                desc = true;
            else if (dir != u"ASC")
                errorRecordset(QStringLiteral("Orden no válido: %1").arg(criterio));
        }
        claves << Clave{c, desc};
    }
    // orden restarts from fetch order, so an empty criterio undoes any earlier sort.
    d->orden.clear();
    for (int i = 0; i < d->filas.size(); ++i)
        d->orden << i;
    if (!claves.isEmpty()) {
        const auto &filas = d->filas;
        // stable_sort keeps fetch order among rows equal on every key. NULLs come first ascending
        // and last descending.
        std::stable_sort(d->orden.begin(), d->orden.end(), [&](int x, int y) {
            for (const Clave &k : claves) {
                const int c = compararValores(filas.at(x).at(k.columna), filas.at(y).at(k.columna));
                if (c != 0)
                    return k.desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // The current filter is applied again over the new order, and the cursor returns to the first
    // row.
    d->recalcular();
}

void Recordset::setFilter(const QString &criterio)
{
    if (!abierto())
        errorRecordset(QStringLiteral("El recordset está cerrado."));
    QVector<Datos::Condicion> condiciones;
    const QString c = criterio.trimmed();
    // An empty criterio or "0" clears the filter.
    if (!c.isEmpty() && c != u"0") {
        // COL='X' or COL=number, with = or <>, joined by AND; '' inside quotes is one apostrophe.
        static const QRegularExpression re(
            QStringLiteral(R"(\s*\[?([A-Za-z_][A-Za-z0-9_$]*)\]?\s*(=|<>)\s*(?:'((?:[^']|'')*)'|([-+]?[0-9]+(?:\.[0-9]*)?))\s*(?:(AND)\b|$))"),
            QRegularExpression::CaseInsensitiveOption);
        // Each match is anchored at desde, so no text may lie between conditions. "A='x' AND B=2"
        // yields two conditions, while "A='x' B=2" fails.
        int desde = 0;
        bool fin = false;
        while (!fin) {
            const QRegularExpressionMatch m = re.match(c, desde, QRegularExpression::NormalMatch,
                                                       QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch())
                errorRecordset(QStringLiteral("Filtro no válido: %1").arg(criterio));
            const int col = d->columna(m.captured(1));
            if (col < 0)
                errorRecordset(QStringLiteral("Filtro no válido: %1").arg(criterio));
            // Group 4 is the unquoted number, so its presence marks a numeric test. An operator of
            // <> sets distinto.
            Datos::Condicion cond{col, m.captured(2) == u"<>", m.capturedStart(4) >= 0, {}, 0};
            if (cond.numerica)
                cond.numero = m.captured(4).toDouble();
            else
                cond.texto = m.captured(3).replace(QStringLiteral("''"), QStringLiteral("'"));
            condiciones << cond;
            desde = m.capturedEnd(0);
            // Group 5 is the AND. Without it, the match ended at the end of the text.
            fin = m.capturedStart(5) < 0;
            // An AND with nothing after it is rejected.
            if (!fin && desde >= c.size())
                errorRecordset(QStringLiteral("Filtro no válido: %1").arg(criterio));
        }
    }
    // The conditions are installed only once all of them parse, so a bad criterio leaves the old
    // filter in force.
    d->filtro = condiciones;
    d->recalcular();
}

void Recordset::detach()
{
    // Only the vinculado flag changes; the rows stay readable.
    if (d)
        d->vinculado = false;
}

bool Recordset::vinculado() const { return d && d->vinculado; }

// ---- connection string ------------------------------------------------------

ParametrosCadena LeerCadenaConexion(const QString &cadena)
{
    ParametrosCadena p;
    int i = 0;
    const int n = cadena.size();
    // Parts are separated by ';'. A part without '=', or whose '=' lies past its ';', is skipped.
    while (i < n) {
        int fin = cadena.indexOf(u';', i);
        if (fin < 0)
            fin = n;
        const int igual = cadena.indexOf(u'=', i);
        if (igual < 0 || igual > fin) {
            i = fin + 1;
            continue;
        }
        // Keys are trimmed and upper-cased, so " dbname " matches DBNAME.
        const QString clave = cadena.mid(i, igual - i).trimmed().toUpper();
        if (clave == u"PWD") {
            // Nothing in the string is escaped, so a password may hold ';': it runs
            // up to the ";UID=" that follows it.
            const int uid = cadena.lastIndexOf(QStringLiteral(";UID="), -1, Qt::CaseInsensitive);
            // Only a ";UID=" after PWD's '=' moves the end, and lastIndexOf picks the last one.
            // For example, "Dbname=x;PWD=a;b;UID=u" yields the password "a;b".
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
            // A dialect that is not a number from 1 to 3 falls back to 3.
            p.dialecto = ok && d >= 1 && d <= 3 ? d : 3;
        } else if (clave == u"NOWAIT")
            p.sinEspera = valor.trimmed().compare(u"N", Qt::CaseInsensitive) != 0;
        i = fin + 1;
    }
    return p;
}

namespace {

void agregarDpb(std::string &dpb, char item, const QByteArray &valor, const char *que)
{
    // A DPB item is a tag, a one-byte length and the bytes, so a value over 255 bytes cannot be
    // encoded.
    if (valor.size() > 255)
        throw DbError(0, QStringLiteral("El valor de %1 es demasiado largo.").arg(QLatin1String(que)), kFuenteConexion);
    dpb += item;
    dpb += static_cast<char>(valor.size());
    dpb.append(valor.constData(), static_cast<size_t>(valor.size()));
}

std::string armarDpb(const QString &usuario, const QString &clave, bool crear)
{
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    // This empty item tells the engine the path is UTF-8, matching the toUtf8 used on it.
    agregarDpb(dpb, isc_dpb_utf8_filename, {}, "");
    // An empty user or password adds no item at all.
    if (!usuario.isEmpty())
        agregarDpb(dpb, isc_dpb_user_name, usuario.toUtf8(), "UID");
    if (!clave.isEmpty())
        agregarDpb(dpb, isc_dpb_password, clave.toUtf8(), "PWD");
    // The attachment's character set is UTF8, matching the fromUtf8 used on names and text.
    agregarDpb(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"), "");
    if (crear) {
        agregarDpb(dpb, isc_dpb_set_db_charset, QByteArrayLiteral("UTF8"), "");
        // The dialect item carries a 4-byte little-endian value, here 3.
        dpb += static_cast<char>(isc_dpb_sql_dialect);
        dpb += static_cast<char>(4);
        const char tres[4] = {3, 0, 0, 0};
        dpb.append(tres, 4);
    }
    return dpb;
}

} // namespace

// ---- Conexion ---------------------------------------------------------------

namespace {

// The transaction of every live connection, so that a terminated process can
// roll back what is open.
std::mutex g_mutexTransacciones;
std::set<Transaccion *> &transaccionesVivas()
{
    // A function-local static is built on first use, so registration does not depend on the order
    // of static initialisation.
    static std::set<Transaccion *> vivas;
    return vivas;
}

} // namespace

struct Conexion::Impl {
    // Registers &tr, which stays valid for as long as this Impl lives. Impl cannot be copied, so
    // no two entries share an owner.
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
    // Both values are read from the string at each abrir. The dialect is passed to every prepare,
    // execute and fetch, and sinEspera to each transaction start.
    int dialecto = 3;
    bool sinEspera = true;
    Adjunto db;
    Transaccion tr; // declared after db so that it ends before its attachment goes

    void exigirAbierta() const
    {
        if (!db.valido())
            throw DbError(0, QStringLiteral("La conexión no está abierta."), kFuenteConexion);
    }

    // Runs one statement in `t`; fills rs when given (all rows fetched).
    void correr(Transaccion &t, const QString &sql, Recordset *rs)
    {
        // The statement is freed when s leaves scope, even if a later step throws.
        Sentencia s(db.handle());
        const QByteArray texto = sql.toUtf8();
        // Room for 20 columns at first. The prepare sets sqld to the real count.
        Descriptor salida(20);
        ISC_STATUS_ARRAY st{};
        // Length 0: the text is read up to its terminating zero, so it may exceed 64 KB.
        isc_dsql_prepare(st, t.handle(), s.handle(), 0, texto.constData(),
                         static_cast<unsigned short>(dialecto), salida.da());
        comprobar(st);
        // The engine filled only the first sqln entries, so the descriptor is regrown and
        // described again.
        if (salida.da()->sqld > salida.da()->sqln) {
            salida.reservar(salida.da()->sqld);
            isc_dsql_describe(st, s.handle(), static_cast<unsigned short>(dialecto), salida.da());
            comprobar(st);
        }
        const int tipo = tipoSentencia(s.handle());
        // COMMIT, ROLLBACK and SET TRANSACTION text are rejected, so transactions change only
        // through Conexion's methods.
        if (tipo == isc_info_sql_stmt_start_trans || tipo == isc_info_sql_stmt_commit
            || tipo == isc_info_sql_stmt_rollback)
            throw DbError(0, QStringLiteral("Las transacciones se controlan con la conexión, no con sentencias."),
                          kFuenteConexion);
        XSQLDA *da = salida.da();
        // Buffers are bound after the final describe, so each sqldata points at storage sized for
        // its column.
        salida.prepararBuffers();

        // Reads the current row. Blobs are opened here, through t, while the row is current.
        auto fila = [&]() {
            QVector<Valor> valores;
            valores.reserve(da->sqld);
            for (int i = 0; i < da->sqld; ++i)
                valores << leerValor(da->sqlvar[i], db.handle(), t.handle());
            return valores;
        };

        auto datos = std::make_shared<Recordset::Datos>();
        for (int i = 0; i < da->sqld; ++i)
            datos->nombres << QString::fromUtf8(da->sqlvar[i].aliasname, da->sqlvar[i].aliasname_length);

        const bool seleccion = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
        if (seleccion) {
            isc_dsql_execute(st, t.handle(), s.handle(), static_cast<unsigned short>(dialecto), nullptr);
            comprobar(st);
            for (;;) {
                // isc_dsql_fetch returns 100 when no rows remain. Rows are fetched to the end even
                // when rs is null.
                const ISC_STATUS r = isc_dsql_fetch(st, s.handle(), static_cast<unsigned short>(dialecto), da);
                if (r == 100)
                    break;
                comprobar(st);
                if (rs)
                    datos->filas << fila();
            }
        } else if (da->sqld > 0) {
            // A procedure with outputs (or DML with RETURNING) gives exactly one row.
            isc_dsql_execute2(st, t.handle(), s.handle(), static_cast<unsigned short>(dialecto), nullptr, da);
            comprobar(st);
            if (rs)
                datos->filas << fila();
        } else {
            isc_dsql_execute(st, t.handle(), s.handle(), static_cast<unsigned short>(dialecto), nullptr);
            comprobar(st);
        }
        // orden and visibles start in fetch order, unfiltered. rs is replaced only after every
        // step has succeeded.
        if (rs) {
            for (int i = 0; i < datos->filas.size(); ++i)
                datos->orden << i;
            datos->visibles = datos->orden;
            datos->abierto = true;
            datos->vinculado = true;
            // rs now owns the new Datos. Its previous rows, sort and filter are gone.
            rs->d = std::move(datos);
        }
    }

    void ejecutar(const QString &sql, Recordset *rs)
    {
        exigirAbierta();
        // With an explicit transaction open, the statement joins it and nothing is committed here.
        if (tr.valido()) {
            correr(tr, sql, rs);
            return;
        }
        // Without an explicit transaction each statement commits on its own.
        Transaccion propia;
        propia.iniciar(db.handle(), sinEspera);
        // Rows go to a temporary first, so rs changes only after the commit succeeds. If anything
        // throws, propia rolls back as it leaves scope and rs keeps what it had.
        Recordset temporal;
        correr(propia, sql, rs ? &temporal : nullptr);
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
    isc_attach_database(st, 0, "", &h, 0, nullptr);
    if (h)
        isc_detach_database(st, &h);
}

// Rolls back every registered open transaction, then asks the engine to shut down within msEspera
// milliseconds. Returns how many transactions were open.
int TerminarConexiones(int msEspera) noexcept
{
    int deshechas = 0;
    {
        const std::lock_guard<std::mutex> cerrojo(g_mutexTransacciones);
        for (Transaccion *t : transaccionesVivas()) {
            if (t->valido())
                ++deshechas;
            // soltar on an empty handle does nothing, so connections without a transaction are
            // passed over.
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
    // A second abrir throws rather than replacing the current attachment.
    if (p->db.valido())
        throw DbError(0, QStringLiteral("La conexión ya está abierta."), kFuenteConexion);
    const ParametrosCadena par = LeerCadenaConexion(p->cadena);
    const std::string dpb = armarDpb(par.usuario, par.clave, false);
    const QByteArray ruta = par.baseDatos.toUtf8();
    // The handle reaches p->db only after the attach succeeds. On failure, nuevo is discarded and
    // the connection stays closed.
    Adjunto nuevo;
    ISC_STATUS_ARRAY st{};
    isc_attach_database(st, static_cast<short>(ruta.size()), ruta.constData(), nuevo.handle(),
                        static_cast<short>(dpb.size()), dpb.data());
    comprobar(st);
    p->db = std::move(nuevo);
    // Dialect and wait mode are fixed at abrir. Changing the string later affects only the next
    // abrir.
    p->dialecto = par.dialecto;
    p->sinEspera = par.sinEspera;
}

bool Conexion::abierta() const { return p->db.valido(); }

void Conexion::cerrar()
{
    // The transaction is rolled back quietly first, because the engine refuses to detach while a
    // transaction is open.
    p->tr.soltar();
    // A refused detach throws and keeps the attachment, so abierta stays true.
    p->db.desconectar();
}

void Conexion::beginTrans()
{
    p->exigirAbierta();
    if (p->tr.valido())
        throw DbError(0, QStringLiteral("Ya hay una transacción abierta en esta conexión."), kFuenteConexion);
    // Uses the wait mode read at abrir.
    p->tr.iniciar(p->db.handle(), p->sinEspera);
}

void Conexion::commitTrans()
{
    p->exigirAbierta();
    if (!p->tr.valido())
        throw DbError(0, QStringLiteral("No hay una transacción abierta."), kFuenteConexion);
    // A failed commit throws and leaves the transaction open for rollbackTrans.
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

// On any error, rs keeps whatever it held before the call.
void Conexion::consultar(const QString &sql, Recordset &rs) { p->ejecutar(sql, &rs); }

void CrearBaseDatos(const QString &ruta, const QString &usuario, const QString &clave)
{
    // With crear set, the DPB also gives the database UTF8 as its default character set and
    // dialect 3.
    const std::string dpb = armarDpb(usuario, clave, true);
    const QByteArray r = ruta.toUtf8();
    Adjunto db;
    ISC_STATUS_ARRAY st{};
    // The new database comes back attached and is detached at once. A refused detach throws.
    isc_create_database(st, static_cast<unsigned short>(r.size()), r.constData(), db.handle(),
                        static_cast<short>(dpb.size()), dpb.data(), 0);
    comprobar(st);
    db.desconectar();
}

} // namespace sx::db
