// SPDX-License-Identifier: Apache-2.0
#include "monedero/TotalesEmpresa.h"

#include "db/Conexion.h"
#include "db/DbError.h"
#include "db/LiteralesSql.h"

namespace sx {

QVector<MesMonedero> LeerMesesEmpresa(db::Conexion &c)
{
    db::Instantanea t(c);
    QVector<MesMonedero> meses, doblados;
    // Each row is one month's sums. COUNT(*) tells whether the month is still spread over several
    // rows and needs folding.
    c.recorrer(QStringLiteral("SELECT MES, SUM(ABONOS), SUM(PAGOS), COUNT(*) FROM KVR_MONEDERO_MESES_EMPRESA "
                              "GROUP BY MES ORDER BY MES"),
               [&](const QVector<db::Valor> &v) {
                   const MesMonedero m{v.at(0).aVariant().toDate(), Centavos(v.at(1)), Centavos(v.at(2))};
                   // A month whose credits and payments both sum to zero is left out of the result
                   // but still folded. For example, rows of +500 and -500 credits with no
                   // payments: the rows are deleted and nothing is written back.
                   const bool vacio = m.abonos == 0 && m.pagos == 0;
                   if (!vacio)
                       meses.append(m);
                   if (v.at(3).aEntero() > 1 || vacio)
                       doblados.append(m);
               });
    if (doblados.isEmpty())
        return meses;
    try {
        QStringList lista;
        for (const MesMonedero &m : doblados)
            lista << db::FechaSql(m.mes);
        // One DELETE covers every folded month. The IN list is each month's date as FechaSql
        // writes it.
        c.ejecutar(QStringLiteral("DELETE FROM KVR_MONEDERO_MESES_EMPRESA WHERE MES IN (%1)")
                       .arg(lista.join(QLatin1Char(','))));
        for (const MesMonedero &m : doblados) {
            // Only months with a non-zero sum get their single folded row back, so an empty month
            // ends with no row at all.
            if (m.abonos != 0 || m.pagos != 0)
                c.ejecutar(QStringLiteral("INSERT INTO KVR_MONEDERO_MESES_EMPRESA (MES, ABONOS, PAGOS) "
                                          "VALUES (%1, %2, %3)")
                               .arg(db::FechaSql(m.mes), db::ImporteSql(m.abonos), db::ImporteSql(m.pagos)));
        }
        c.commitTrans();
    } catch (const db::DbError &) {
        // Another reader folded these rows first, or this user cannot write:
        // the figures read are right either way.
    }
    return meses;
}

} // namespace sx
