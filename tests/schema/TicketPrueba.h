// SPDX-License-Identifier: Apache-2.0
#pragma once
// A one-line point-of-sale document as a till writes it, in the caller's
// transaction: the header, the line and one payment (the wallet's trigger
// fires on it).
#include "db/Driver.h"

#include <QString>

namespace sx::test {

// Writes a one-line point-of-sale sale through plain inserts. EnteroDe reads the first column of a
// query's first row. NuevoTicket uses it to draw ids from the ID_DOCTOS generator, then inserts
// the header, its single line and one payment, all for the same amount, and leaves the commit to
// the caller.
inline qint64 EnteroDe(db::Conexion &c, const QString &sql)
{
    db::Recordset rs;
    c.consultar(sql, rs);
    // An empty result gives 0 rather than failing.
    return rs.eof() ? 0 : rs.campo(0).aEntero();
}

inline int NuevoTicket(db::Conexion &c, char tipo, int cliente, int articulo, int centavos, int formaCobro,
                       int mes = 5)
{
    const int id = static_cast<int>(EnteroDe(c, QStringLiteral("SELECT GEN_ID(ID_DOCTOS, 1) FROM RDB$DATABASE")));
    // Cents become one two-decimal text used for the net amount, the line price and the payment
    // alike: 1250 gives 12.50.
    const QString importe = QString::number(centavos / 100.0, 'f', 2);
    // arg fills the lowest-numbered placeholder first, so the sixth argument, the month, fills %6:
    // mes 5 gives DATE '2024-05-02'. The folio is the type plus the id padded to eight digits: V
    // and 123 give V00000123.
    c.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV (DOCTO_PV_ID, TIPO_DOCTO, FOLIO, FECHA, CLIENTE_ID, MONEDA_ID, "
                              "IMPORTE_NETO, TOTAL_IMPUESTOS) VALUES (%1, '%2', '%3', DATE '2024-%6-02', %4, "
                              "(SELECT FIRST 1 MONEDA_ID FROM MONEDAS WHERE ES_PREDET = 'S'), %5, 0)")
                   .arg(id)
                   .arg(QLatin1Char(tipo))
                   .arg(QLatin1Char(tipo) + QString::number(id).rightJustified(8, u'0'))
                   .arg(cliente)
                   .arg(importe)
                   .arg(mes, 2, 10, QLatin1Char('0')));
    // The line id comes from the same generator as the header's, so the two never share a value.
    const int det = static_cast<int>(EnteroDe(c, QStringLiteral("SELECT GEN_ID(ID_DOCTOS, 1) FROM RDB$DATABASE")));
    c.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV_DET (DOCTO_PV_DET_ID, DOCTO_PV_ID, CLAVE_ARTICULO, ARTICULO_ID, "
                              "UNIDADES, PRECIO_UNITARIO, PCTJE_IMPUESTO, PRECIO_UNITARIO_IMPTO, PCTJE_DSCTO, "
                              "PRECIO_TOTAL_NETO, POSICION) VALUES (%1, %2, NULL, %3, 1, %4, 0, %4, 0, %4, 1)")
                   .arg(det)
                   .arg(id)
                   .arg(articulo)
                   .arg(importe));
    c.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, FORMA_COBRO_ID, "
                              "IMPORTE, IMPORTE_MON_DOC) VALUES (-1, %1, %2, %3, %3)")
                   .arg(id)
                   .arg(formaCobro)
                   .arg(importe));
    return id;
}

} // namespace sx::test
