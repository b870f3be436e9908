#include "schema/Verificacion.h"

#include "db/Driver.h"
#include "schema/Scripts.h"

namespace sx {

namespace {

// One pass over the ledger, grouped by customer, then one row per customer.
const char *const kComparacion =
    "SELECT C.CLIENTE_ID, C.NOMBRE, "
    "CAST(COALESCE(M.SALDO, 0) AS VARCHAR(24)), "
    "CAST(S.SALDO AS VARCHAR(24)), "
    "IIF(L.CLIENTE_ID IS NULL, NULL, CAST(COALESCE(L.SALDO_MONEDERO, 0) AS VARCHAR(24))) "
    "FROM CLIENTES C "
    "LEFT JOIN (SELECT CLIENTE_ID, SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE) AS SALDO "
    "FROM KVR_MONEDERO_PV GROUP BY CLIENTE_ID) M ON M.CLIENTE_ID = C.CLIENTE_ID "
    "LEFT JOIN KVR_MONEDERO_SALDOS S ON S.CLIENTE_ID = C.CLIENTE_ID "
    "LEFT JOIN LIBRES_CLIENTES L ON L.CLIENTE_ID = C.CLIENTE_ID "
    // A customer never posted has no running balance row; that agrees with 0.
    "WHERE (S.CLIENTE_ID IS NULL AND COALESCE(M.SALDO, 0) <> 0) "
    "OR (S.CLIENTE_ID IS NOT NULL AND S.SALDO <> COALESCE(M.SALDO, 0)) "
    "OR (L.CLIENTE_ID IS NOT NULL AND COALESCE(L.SALDO_MONEDERO, 0) <> COALESCE(M.SALDO, 0)) "
    "ORDER BY C.CLIENTE_ID";

// The same for one customer, through the indices.
const char *const kComparacionCliente =
    "SELECT C.CLIENTE_ID, C.NOMBRE, "
    "CAST(COALESCE((SELECT SUM(M.ENTRADAS_IMPORTE - M.SALIDAS_IMPORTE) FROM KVR_MONEDERO_PV M "
    "WHERE M.CLIENTE_ID = C.CLIENTE_ID), 0) AS VARCHAR(24)), "
    "CAST(S.SALDO AS VARCHAR(24)), "
    "IIF(L.CLIENTE_ID IS NULL, NULL, CAST(COALESCE(L.SALDO_MONEDERO, 0) AS VARCHAR(24))) "
    "FROM CLIENTES C "
    "LEFT JOIN KVR_MONEDERO_SALDOS S ON S.CLIENTE_ID = C.CLIENTE_ID "
    "LEFT JOIN LIBRES_CLIENTES L ON L.CLIENTE_ID = C.CLIENTE_ID "
    "WHERE C.CLIENTE_ID = %1";

QString Texto(const db::Valor &v) { return v.esNulo() ? QString() : v.aTexto(); }

QVector<SaldoDistinto> Leer(db::Conexion &c, const QString &sql)
{
    db::Recordset rs;
    c.consultar(sql, rs);
    QVector<SaldoDistinto> filas;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        SaldoDistinto d;
        d.clienteId = static_cast<int>(rs.campo(0).aEntero());
        d.nombre = Texto(rs.campo(1));
        d.libro = Texto(rs.campo(2));
        d.corriente = Texto(rs.campo(3));
        d.copia = Texto(rs.campo(4));
        filas << d;
    }
    return filas;
}

bool Cuadra(const SaldoDistinto &d)
{
    const bool corriente = d.corriente.isEmpty() ? d.libro.toDouble() == 0 : d.corriente == d.libro;
    const bool copia = d.copia.isEmpty() || d.copia == d.libro;
    return corriente && copia;
}

} // namespace

QVector<SaldoDistinto> SaldosDistintos(db::Conexion &c)
{
    // A read-committed query over the whole ledger can meet a posting halfway
    // (one figure read before its commit, another after), so every customer
    // it names is read again on its own and kept only when it still differs.
    QVector<SaldoDistinto> distintos;
    for (const SaldoDistinto &candidato : Leer(c, QString::fromLatin1(kComparacion)))
        for (const SaldoDistinto &d : Leer(c, QString::fromLatin1(kComparacionCliente).arg(candidato.clienteId)))
            if (!Cuadra(d))
                distintos << d;
    return distintos;
}

void TomarSaldos(db::Conexion &c)
{
    c.ejecutar(QStringLiteral("UPDATE KVR_MONEDERO_SALDOS SET SALDO = SALDO"));
}

void SaldosDesdeLibro(db::Conexion &c)
{
    for (const QString &sql : schema::SentenciasSaldosDesdeLibro())
        c.ejecutar(sql);
}

} // namespace sx
