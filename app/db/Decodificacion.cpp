// SPDX-License-Identifier: Apache-2.0
#include "db/Decodificacion.h"

#include "db/Manijas.h"

#include <QTimeZone>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sx::db::fb {

namespace {

// Firebird counts dates from 17 November 1858 (modified Julian day 0).
constexpr qint64 kDiaJulianoBase = 2400001;

// Day numbers are offsets from that base, so d = 1 gives Julian day 2400002, the day after
// Firebird's day zero.
QDate fechaDe(ISC_DATE d) { return QDate::fromJulianDay(kDiaJulianoBase + d); }
// ISC_TIME counts ten-thousandths of a second, and dividing by 10 gives milliseconds. For example,
// 123456789 (03:25:45.6789) becomes 12345678 ms, and the last digit is dropped.
QTime horaDe(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10)); }

double flotanteCorto(float f)
{
    // The shortest text of the single keeps 12.3 from reading as 12.300000190734863.
    char buf[64];
    // With no precision given, to_chars writes the fewest digits that read back as the same float.
    // strtod then reads that text as a double.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

// A value of the buffer's type from wherever the engine placed it (alignment not assumed).
template <class T>
T leer(const char *p)
{
    // Copying instead of casting lets p sit at any address inside the column buffer.
    T x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

} // namespace

Valor leerValor(XSQLVAR &v, isc_db_handle *db, isc_tr_handle *tr)
{
    // Only a nullable column, marked by sqltype's low bit, has a meaningful indicator. A negative
    // indicator means NULL.
    if ((v.sqltype & 1) && *v.sqlind < 0)
        return Valor();
    const char *p = v.sqldata;
    // A negative scale counts decimals, so 12345 at scale -2 becomes Decimal 123.45. A positive
    // scale multiplies, so 5 at scale 2 becomes Entero 500.
    auto numero = [&](qint64 x) {
        if (v.sqlscale < 0)
            return Valor::decimal(x, -v.sqlscale);
        for (int i = 0; i < v.sqlscale; ++i)
            x *= 10;
        return Valor::entero(x);
    };
    switch (v.sqltype & ~1) {
    case SQL_TEXT: {
        // Fixed-length text comes padded with blanks; the value is what precedes them.
        const int charset = v.sqlsubtype & 0xFF;
        // Character set id 1 is taken byte for byte as Latin-1, and any other id as UTF-8. The
        // whole declared length is read before trimming.
        QString s = charset == 1 ? QString::fromLatin1(p, v.sqllen) : QString::fromUtf8(p, v.sqllen);
        int fin = s.size();
        while (fin > 0 && s.at(fin - 1) == u' ')
            --fin;
        s.truncate(fin);
        return Valor::texto(s);
    }
    case SQL_VARYING: {
        // A varying buffer holds a 2-byte length followed by that many bytes.
        const ISC_SHORT largo = leer<ISC_SHORT>(p);
        const int charset = v.sqlsubtype & 0xFF;
        return Valor::texto(charset == 1 ? QString::fromLatin1(p + 2, largo) : QString::fromUtf8(p + 2, largo));
    }
    case SQL_SHORT:
        return numero(leer<ISC_SHORT>(p));
    case SQL_LONG:
        return numero(leer<ISC_LONG>(p));
    case SQL_INT64:
        return numero(leer<ISC_INT64>(p));
    case SQL_FLOAT:
        return Valor::doble(flotanteCorto(leer<float>(p)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Valor::doble(leer<double>(p));
    case SQL_TYPE_DATE:
        return Valor::fechaHora(QDateTime(fechaDe(leer<ISC_DATE>(p)), QTime(0, 0), QTimeZone::utc()),
                                Valor::Tipo::Fecha);
    case SQL_TYPE_TIME:
        // A bare time is pinned to Firebird's day zero so that the QDateTime is valid. Only its
        // time part carries the value.
        return Valor::fechaHora(QDateTime(QDate(1858, 11, 17), horaDe(leer<ISC_TIME>(p)), QTimeZone::utc()),
                                Valor::Tipo::Hora);
    case SQL_TIMESTAMP: {
        const auto ts = leer<ISC_TIMESTAMP>(p);
        return Valor::fechaHora(QDateTime(fechaDe(ts.timestamp_date), horaDe(ts.timestamp_time), QTimeZone::utc()));
    }
    case SQL_BOOLEAN:
        // Any non-zero byte reads as true, so booleans come out as Entero 1 or 0.
        return Valor::entero(*reinterpret_cast<const unsigned char *>(p) ? 1 : 0);
    case SQL_NULL:
        return Valor();
    case SQL_BLOB: {
        ISC_QUAD id = leer<ISC_QUAD>(p);
        // The column holds only the blob's id. The content is fetched now through db and tr, while
        // the fetching transaction is still open.
        BlobAbierto blob(db, tr, &id);
        const QByteArray b = blob.leerTodo();
        // Blob subtype 1 is decoded as UTF-8. Any other subtype is decoded as Latin-1, which keeps
        // one character per byte.
        return Valor::texto(v.sqlsubtype == 1 ? QString::fromUtf8(b) : QString::fromLatin1(b));
    }
    default:
        throw DbError(0, QStringLiteral("Tipo de dato no soportado en la columna %1 (%2).")
                             .arg(QString::fromUtf8(v.aliasname, v.aliasname_length))
                             .arg(v.sqltype & ~1),
                      kFuenteRecordset);
    }
}

int tipoSentencia(isc_stmt_handle *stmt)
{
    const char pedido[] = {isc_info_sql_stmt_type};
    char resp[16] = {};
    ISC_STATUS_ARRAY st{};
    isc_dsql_sql_info(st, stmt, sizeof pedido, pedido, sizeof resp, resp);
    comprobar(st);
    // The reply is the item byte, a 2-byte little-endian length, and then the value. Any other
    // first byte yields 0.
    if (resp[0] != isc_info_sql_stmt_type)
        return 0;
    const short largo = static_cast<short>(isc_vax_integer(resp + 1, 2));
    return static_cast<int>(isc_vax_integer(resp + 3, largo));
}

} // namespace sx::db::fb
