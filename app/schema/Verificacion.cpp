// SPDX-License-Identifier: Apache-2.0
#include "schema/Verificacion.h"

#include "db/Driver.h"
#include "schema/Scripts.h"

#include <set>

namespace sx {

namespace {

// The customer and month of every monthly total that differs from the
// ledger's sum, a missing total counting as zero; both sides limited by the
// same condition on CLIENTE_ID. One sort of both tables' rows: a join of the
// grouped ledger would run once per total.
QString MesesDistintos(const QString &filtro = {})
{
    return QStringLiteral("SELECT CLIENTE_ID, MES FROM (%1 UNION ALL "
                          "SELECT CLIENTE_ID, MES, -ABONOS, -PAGOS FROM KVR_MONEDERO_MESES%2) "
                          "GROUP BY CLIENTE_ID, MES HAVING SUM(ABONOS) <> 0 OR SUM(PAGOS) <> 0")
        .arg(schema::MovimientosPorMes(filtro), filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro);
}

// One pass over the ledger, grouped by customer, then one row per customer.
const char *const kComparacion =
    "SELECT C.CLIENTE_ID, C.NOMBRE, "
    "CAST(COALESCE(M.SALDO, 0) AS VARCHAR(24)), "
    "CAST(S.SALDO AS VARCHAR(24)), "
    "IIF(L.CLIENTE_ID IS NULL, NULL, CAST(COALESCE(L.SALDO_MONEDERO, 0) AS VARCHAR(24))), "
    "CAST(NULL AS VARCHAR(1)) "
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

// The same for one customer, through the indices, with the months that differ.
QString ComparacionCliente(int clienteId)
{
    const QString id = QString::number(clienteId);
    return QStringLiteral("SELECT C.CLIENTE_ID, C.NOMBRE, "
                          "CAST(COALESCE((SELECT SUM(M.ENTRADAS_IMPORTE - M.SALIDAS_IMPORTE) FROM KVR_MONEDERO_PV M "
                          "WHERE M.CLIENTE_ID = C.CLIENTE_ID), 0) AS VARCHAR(24)), "
                          "CAST(S.SALDO AS VARCHAR(24)), "
                          "IIF(L.CLIENTE_ID IS NULL, NULL, CAST(COALESCE(L.SALDO_MONEDERO, 0) AS VARCHAR(24))), "
                          "(SELECT LIST(LEFT(CAST(D.MES AS VARCHAR(10)), 7), ' ') FROM (%2 ORDER BY 2) D) "
                          "FROM CLIENTES C "
                          "LEFT JOIN KVR_MONEDERO_SALDOS S ON S.CLIENTE_ID = C.CLIENTE_ID "
                          "LEFT JOIN LIBRES_CLIENTES L ON L.CLIENTE_ID = C.CLIENTE_ID "
                          "WHERE C.CLIENTE_ID = %1")
        .arg(id, MesesDistintos(QStringLiteral("CLIENTE_ID = ") + id));
}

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
        d.meses = Texto(rs.campo(5));
        filas << d;
    }
    return filas;
}

bool Cuadra(const SaldoDistinto &d)
{
    const bool corriente = d.corriente.isEmpty() ? d.libro.toDouble() == 0 : d.corriente == d.libro;
    const bool copia = d.copia.isEmpty() || d.copia == d.libro;
    return corriente && copia && d.meses.isEmpty();
}

} // namespace

QVector<SaldoDistinto> SaldosDistintos(db::Conexion &c)
{
    // A read-committed query over the whole ledger can meet a posting halfway
    // (one figure read before its commit, another after), so every customer
    // it names is read again on its own and kept only when it still differs.
    std::set<int> candidatos;
    for (const SaldoDistinto &d : Leer(c, QString::fromLatin1(kComparacion)))
        candidatos.insert(d.clienteId);
    db::Recordset rs;
    c.consultar(QStringLiteral("SELECT DISTINCT CLIENTE_ID FROM (%1)").arg(MesesDistintos()), rs);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        candidatos.insert(static_cast<int>(rs.campo(0).aEntero()));
    QVector<SaldoDistinto> distintos;
    for (int candidato : candidatos)
        for (const SaldoDistinto &d : Leer(c, ComparacionCliente(candidato)))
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
    for (const QString &sql : schema::SentenciasSaldosDesdeLibro() + schema::SentenciasMesesDesdeLibro())
        c.ejecutar(sql);
}

} // namespace sx
