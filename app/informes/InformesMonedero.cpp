// SPDX-License-Identifier: Apache-2.0
#include "informes/InformesMonedero.h"

#include "db/EstadoConexion.h"
#include "db/LiteralesSql.h"
#include "db/Sentencias.h"
#include "informes/GraficaSaldo.h"

namespace sx {

// The short name is quoted through TextoSql before it is joined into the query. The full name is
// used when there is a row with a non-empty NOMBRE. A failed connection, a failed query, no row, a
// DbError or an empty name all fall back to the short name.
QString NombreEmpresa()
{
    const QString corto = db::Estado().EmpresaActual;
    // Silent: a report still prints when the list of companies cannot be read.
    QString nombre;
    db::Conexion c;
    db::Recordset rs;
    if (db::F_ConectarBD(c, db::BD_CONFIGURACION, false)
        && db::F_EjecutarSQL(
            c, QStringLiteral("SELECT NOMBRE FROM EMPRESAS WHERE NOMBRE_CORTO = ") + db::TextoSql(corto), &rs, true)) {
        try {
            rs.moveFirst();
            if (!rs.eof())
                nombre = rs.campo(0).aTexto().trimmed();
        } catch (const db::DbError &) {
            nombre.clear();
        }
    }
    rs.detach();
    return nombre.isEmpty() ? corto : nombre;
}

// Now is taken once here, so every page's footer and the statement's default range share the same
// moment.
DatosImpresion DatosImpresionActuales() { return {NombreEmpresa(), SimboloMoneda(), QDateTime::currentDateTime()}; }

Informe InformeEstadoCuenta(const EstadoCuentaMonedero &estado, const DatosImpresion &datos)
{
    // Every amount is formatted with the company's symbol.
    const auto dinero = [&datos](qint64 c) { return TextoDinero(c, datos.simbolo); };
    const QVector<MovimientoMonedero> &movtos = estado.Movimientos();
    // A statement read without a range runs from its first movement to the day it is printed.
    QDate desde = estado.Desde();
    // For example, with no range, a first movement on 03/02 and printing on 15/03, the period is
    // "del 03/02 al 15/03". With no movements either, both ends are the print date.
    if (!desde.isValid())
        desde = movtos.isEmpty() ? datos.impreso.date() : movtos.first().fecha;
    QDate hasta = estado.Hasta();
    if (!hasta.isValid())
        hasta = std::max(datos.impreso.date(), movtos.isEmpty() ? desde : movtos.last().fecha);

    Informe inf;
    inf.titulo = QStringLiteral("Estado de cuenta del monedero");
    inf.empresa = datos.empresa;
    inf.impreso = datos.impreso;
    inf.encabezado = {
        {QStringLiteral("Cliente:"), estado.Nombre(), true},
        {QStringLiteral("Tipo de cliente:"), estado.Tipo().isEmpty() ? QStringLiteral("(sin tipo)") : estado.Tipo()},
        {QStringLiteral("Periodo:"),
         QStringLiteral("del %1 al %2").arg(TextoFechaPantalla(desde), TextoFechaPantalla(hasta))},
        {QStringLiteral("Saldo anterior al %1:").arg(TextoFechaPantalla(desde)), dinero(estado.SaldoAnterior())},
    };
    inf.continuacion = QStringLiteral("Cliente: %1 · del %2 al %3")
                           .arg(estado.Nombre(), TextoFechaPantalla(desde), TextoFechaPantalla(hasta));
    // Artículo is the only stretching column, so it takes the spare width and wraps long names
    // onto a second line.
    inf.columnas = {
        {QStringLiteral("Fecha"), Qt::AlignHCenter},  {QStringLiteral("Folio"), Qt::AlignLeft},
        {QStringLiteral("Documento"), Qt::AlignLeft}, {QStringLiteral("Artículo"), Qt::AlignLeft, true},
        {QStringLiteral("%"), Qt::AlignRight},        {QStringLiteral("Abono"), Qt::AlignRight},
        {QStringLiteral("Cargo"), Qt::AlignRight},    {QStringLiteral("Saldo"), Qt::AlignRight},
    };
    inf.sinFilas = QStringLiteral("Sin movimientos en el periodo");
    qint64 abonos = 0, cargos = 0;
    inf.filas.reserve(movtos.size());
    for (const MovimientoMonedero &m : movtos) {
        // The article reads "key - name", or whichever of the two is not empty.
        QString articulo = m.claveArticulo;
        if (!m.articulo.isEmpty())
            articulo += (articulo.isEmpty() ? QString() : QStringLiteral(" - ")) + m.articulo;
        abonos += m.abono;
        cargos += m.cargo;
        // A zero credit or charge leaves its cell blank. The balance is always shown, and the
        // percentage is printed as given.
        inf.filas.append({TextoFechaPantalla(m.fecha), m.folio, TextoClase(m.clase), articulo, m.pctje,
                          m.abono ? dinero(m.abono) : QString(), m.cargo ? dinero(m.cargo) : QString(),
                          dinero(m.saldo)});
    }
    // The closing balance is the last running balance, or the carried-in one when the period has
    // no movements.
    const qint64 final = movtos.isEmpty() ? estado.SaldoAnterior() : movtos.last().saldo;
    inf.cierre = {
        {QStringLiteral("Total de abonos:"), dinero(abonos)},
        {QStringLiteral("Total de cargos:"), dinero(cargos)},
        {QStringLiteral("Saldo final al %1:").arg(TextoFechaPantalla(hasta)), dinero(final), true},
    };
    const QVector<PuntoSaldo> puntos = estado.PuntosSaldo();
    const QString simbolo = datos.simbolo;
    // The lambda captures copies, so the report can be painted after estado is gone. The chart is
    // 65 mm high.
    inf.dibujo = [puntos, desde, hasta, simbolo](QPainter &p, const QRectF &marco) {
        DibujarGraficaSaldo(p, marco, puntos, desde, hasta, simbolo);
    };
    inf.altoDibujoMm = 65;
    return inf;
}

// The total is printed as given, not summed from the rows.
Informe InformeSaldos(const QVector<SaldoCliente> &filas, qint64 total, const QDate &al, const DatosImpresion &datos)
{
    Informe inf;
    inf.titulo = QStringLiteral("Saldos de clientes");
    inf.empresa = datos.empresa;
    inf.impreso = datos.impreso;
    const QString saldosAl = QStringLiteral("Saldos al ") + TextoFechaPantalla(al);
    // The date line has no value, so it spans the whole width in bold.
    inf.encabezado = {
        {saldosAl, QString(), true},
        {QStringLiteral("Clientes:"), QString::number(filas.size())},
    };
    inf.continuacion = saldosAl;
    inf.columnas = {
        {QStringLiteral("Cliente"), Qt::AlignLeft, true},
        {QStringLiteral("Tipo de cliente"), Qt::AlignLeft},
        {QStringLiteral("Saldo"), Qt::AlignRight},
        {QStringLiteral("Último movimiento"), Qt::AlignHCenter},
    };
    inf.sinFilas = QStringLiteral("Sin clientes en el monedero");
    inf.filas.reserve(filas.size());
    for (const SaldoCliente &s : filas)
        inf.filas.append({s.nombre, s.tipo, TextoDinero(s.saldo, datos.simbolo), TextoFechaPantalla(s.ultimoMovto)});
    inf.cierre = {{QStringLiteral("Total de saldos:"), TextoDinero(total, datos.simbolo), true}};
    return inf;
}

} // namespace sx
