// SPDX-License-Identifier: Apache-2.0
#include "erpsim/DemoMonedero.h"

#include <QRandomGenerator>
#include <QVector>

#include <cmath>

namespace sx::erpsim {

namespace {

// Failed Resultado carrying only the message, used for checks that fail before or between database
// calls.
Resultado fallo(const QString &texto)
{
    Resultado r;
    r.error = texto;
    return r;
}

// Returns the first column of every row as an int, in query order. A failed query also yields an
// empty vector, so callers cannot tell it from "no rows" and treat both as missing sample data.
QVector<int> ids(const QString &ruta, const QString &sql)
{
    QVector<int> v;
    Consulta c = Consultar(ruta, sql);
    if (!c.ok)
        return v;
    for (c.rs.moveFirst(); !c.rs.eof(); c.rs.moveNext())
        v << static_cast<int>(c.rs.campo(0).aEntero());
    return v;
}

} // namespace

// Writes the wallet configuration first, then one sale every few days from hoy minus meses up to
// hoy, stopping at the first failure and returning it. Each Ejecutar, CrearDocumento, Aplicar and
// Desaplicar call commits its own transaction, so work done before a failure stays in the
// database. The summary is written only when every step succeeded.
Resultado CrearMovimientosDemo(const QString &ruta, int meses, const QDate &hoy, ResumenDemo *resumen)
{
    ResumenDemo r;
    // Configuration, as the editors would leave it.
    Resultado x = Ejecutar(ruta, QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, TIPO) "
                                                "VALUES (GEN_ID(ID_CATALOGOS, 1), 'Monedero electrónico', 'O')"));
    if (!x)
        return x;
    // Ids are looked up by name after the insert. IdPorNombre returns the lowest id among equal
    // names, and 0 is taken as "not there".
    const int formaMonedero = IdPorNombre(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Monedero electrónico"));
    const int efectivo = IdPorNombre(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
    if (formaMonedero == 0 || efectivo == 0)
        return fallo(QStringLiteral("Faltan las formas de cobro de ejemplo."));
    // Order matters: the policy row has to exist before the article-line insert, whose subselect
    // takes the first active policy. The DELETE leaves the new payment method as the only one
    // marked for the wallet.
    const QStringList sentencias = {
        QStringLiteral("DELETE FROM KVR_FORMA_COBRO_MONEDERO"),
        QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (%1, 'S')")
            .arg(formaMonedero),
        QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) SELECT TIPO_CLIENTE_ID, 'S' "
                       "FROM TIPOS_CLIENTES WHERE NOMBRE IN ('Clientes frecuentes', 'Mayoreo', 'Empleados')"),
        QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, ACTIVO) "
                       "VALUES (-1, 'Monedero general', 5, 'S')"),
        QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS_LINEAS (MONEDERO_ART_LINEA_ID, POLITICA_MONEDERO_ID, "
                       "LINEA_ARTICULO_ID, PCTJE_MONEDERO) SELECT FIRST 2 -1, (SELECT FIRST 1 POLITICA_MONEDERO_ID "
                       "FROM KVR_POLITICAS_MONEDERO WHERE ACTIVO = 'S'), LINEA_ARTICULO_ID, 8 "
                       "FROM LINEAS_ARTICULOS ORDER BY LINEA_ARTICULO_ID"),
    };
    for (const QString &s : sentencias)
        if (!(x = Ejecutar(ruta, s)))
            return x;

    // Only customers whose type was just marked for the wallet get sales, lowest id first.
    const QVector<int> clientes =
        ids(ruta, QStringLiteral("SELECT C.CLIENTE_ID FROM CLIENTES C JOIN KVR_TIPOS_CLIENTES K "
                                 "ON (K.TIPO_CLIENTE_ID = C.TIPO_CLIENTE_ID) ORDER BY C.CLIENTE_ID"));
    // At most 40 active articles, lowest ids first; sales pick among them at random.
    const QVector<int> articulos =
        ids(ruta, QStringLiteral("SELECT FIRST 40 ARTICULO_ID FROM ARTICULOS WHERE ESTATUS = 'A' ORDER BY ARTICULO_ID"));
    if (clientes.isEmpty() || articulos.isEmpty())
        return fallo(QStringLiteral("La empresa no tiene clientes o artículos de ejemplo."));

    // A fixed seed makes two runs with the same meses and hoy draw the same customers, articles,
    // amounts and dates.
    QRandomGenerator azar(20261213);
    const QDate inicio = hoy.addMonths(-meses);
    int n = 0;
    // bounded(3) yields 0, 1 or 2, so sales fall 2 to 4 days apart; four months (about 120 days)
    // give roughly 40 sales.
    for (QDate dia = inicio; dia <= hoy; dia = dia.addDays(2 + static_cast<int>(azar.bounded(3)))) {
        ++n;
        const int cliente = clientes[static_cast<int>(azar.bounded(clientes.size()))];
        Documento venta;
        venta.tipo = 'V';
        venta.clienteId = cliente;
        venta.fecha = dia;
        qint64 totalCentavos = 0;
        const int renglones = 1 + static_cast<int>(azar.bounded(3));
        for (int i = 0; i < renglones; ++i) {
            LineaDocto l;
            l.articuloId = articulos[static_cast<int>(azar.bounded(articulos.size()))];
            l.unidades = 1 + azar.bounded(4);
            // Prices run from 25 to 420 in steps of 5 (25 + 5 × 79 = 420), and units from 1 to 4.
            l.precioConImpuesto = 25 + 5 * static_cast<int>(azar.bounded(80));
            // Each line is rounded to cents on its own; for example, 3 units at 45 add 13500
            // cents.
            totalCentavos += std::llround(l.unidades * l.precioConImpuesto * 100);
            venta.lineas << l;
        }
        // Every third sale spends up to half its total from the wallet, when there is one.
        const double saldo = LeerValor(ruta, QStringLiteral("SELECT SALDO FROM KVR_MONEDERO_SALDOS WHERE CLIENTE_ID = %1")
                                                 .arg(cliente))
                                 .aDoble();
        qint64 pagoMonedero = 0;
        // The balance is read before this sale is posted, so it reflects earlier postings only.
        // Example: a balance of 12.34 on a 13500-cent total gives min(1234, 6750) = 1234 cents
        // from the wallet.
        if (n % 3 == 0 && saldo >= 1)
            pagoMonedero = std::min<qint64>(std::llround(saldo * 100), totalCentavos / 2);
        if (pagoMonedero > 0)
            venta.cobros << CobroDocto{formaMonedero, static_cast<double>(pagoMonedero) / 100.0};
        // Cash covers the remainder, so the payments add up exactly to the total in cents.
        venta.cobros << CobroDocto{efectivo, static_cast<double>(totalCentavos - pagoMonedero) / 100.0};
        const Resultado hecha = CrearDocumento(ruta, venta);
        if (!hecha)
            return hecha;
        // Posting is a separate call; the balances read for later sales depend on what the posting
        // procedures do here.
        if (!(x = Aplicar(ruta, hecha.id)))
            return x;
        ++r.ventas;
        r.pagosMonedero += pagoMonedero > 0 ? 1 : 0;

        // Sales numbered as multiples of 7 are returned, and the else branch unposts every 11th
        // sale that has no wallet payment. The return branch is tested first, so sale 77 is
        // returned, not unposted.
        if (n % 7 == 0) {
            // A unit of the first line comes back.
            Documento dev;
            dev.tipo = 'D';
            dev.clienteId = cliente;
            // The return is dated the next day but never after hoy.
            dev.fecha = std::min(hoy, dia.addDays(1));
            dev.origenId = hecha.id;
            // Returns one unit of the first line at its tax-inclusive price, refunded in cash.
            // origenId lets CrearDocumento link the line to the sale's detail line for the same
            // article.
            LineaDocto l = venta.lineas.first();
            l.unidades = 1;
            dev.lineas << l;
            dev.cobros << CobroDocto{efectivo, l.precioConImpuesto};
            const Resultado d = CrearDocumento(ruta, dev);
            if (!d)
                return d;
            if (!(x = Aplicar(ruta, d.id)))
                return x;
            ++r.devoluciones;
        } else if (n % 11 == 0 && pagoMonedero == 0) {
            // A sale taken back at the till: its credits net to zero.
            if (!(x = Desaplicar(ruta, hecha.id)))
                return x;
            ++r.canceladas;
        }
    }
    // The summary pointer is optional; with nullptr only the Resultado tells the outcome.
    if (resumen)
        *resumen = r;
    Resultado ok;
    ok.ok = true;
    return ok;
}

} // namespace sx::erpsim
