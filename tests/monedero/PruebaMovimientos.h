// SPDX-License-Identifier: Apache-2.0
#pragma once
// A stand-in company with the wallet installed and one customer whose wallet
// has a movement of every kind, on known dates and with known amounts:
//
//   hoy-40  sale 1: 2 x 100.00                      credit 20.00   balance 20.00
//   hoy-30  return of 1 x 100.00 of sale 1          debit  10.00   balance 10.00
//   hoy-20  sale 2: 1 x 50.00, 8.00 paid by wallet  credit  4.20   balance 14.20
//                                                   payment 8.00   balance  6.20
//   hoy-10  sale 3: 1 x 80.00, then unposted        8.00 / 8.00    balance  6.20
//
// The policy gives 10 per cent on everything; the customer's name carries a
// comma, quotes and accents so every CSV path has to quote it.
#include "PruebaPrincipal.h"

#include "erpsim/Erpsim.h"

#include <QHash>

namespace sx::test {

// ---- The CSV exports as a reader expects them ---------------------------------
// Written apart from the program's CSV code: the format lives here, in one
// place (headers, kinds, how a date and an amount are written, the file's
// bytes), and the fixture's expected rows below are built from it.

inline const QStringList kCabeceraEstadoCsv{"FECHA", "DOCTO_PV_ID", "FOLIO", "TIPO", "LINEA", "CLAVE_ARTICULO",
                                            "ARTICULO", "PCTJE_MONEDERO", "ABONO", "CARGO", "SALDO"};
inline const QStringList kCabeceraSaldosCsv{"CLIENTE_ID", "NOMBRE", "TIPO_CLIENTE", "SALDO", "FECHA_ULT_MOVTO"};
inline const QString kCsvSaldoAnterior = QStringLiteral("saldo anterior");
inline const QString kCsvVenta = QStringLiteral("venta");
inline const QString kCsvDevolucion = QStringLiteral("devolución");
inline const QString kCsvPago = QStringLiteral("pago con monedero");
inline const QString kCsvVentaCancelada = QStringLiteral("venta cancelada");

// A name (customer, type, article) as an export writes it: as stored.
inline QString NombreCsv(const QString &nombre) { return nombre; }
inline QString FechaCsv(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
inline QString ImporteCsv(qint64 centavos)
{
    const qint64 a = centavos < 0 ? -centavos : centavos;
    return QString::asprintf("%s%lld.%02lld", centavos < 0 ? "-" : "", static_cast<long long>(a / 100),
                             static_cast<long long>(a % 100));
}

// A statement row of a movement; linea 0: a row without a line (a payment).
struct MovtoCsv {
    QDate fecha;
    int docto;
    QString folio, tipo;
    int linea;
    QString clave, articulo, pctje;
    qint64 abono, cargo, saldo;
};
inline QStringList FilaEstadoCsv(const MovtoCsv &m)
{
    return {FechaCsv(m.fecha), QString::number(m.docto), m.folio, m.tipo,
            m.linea > 0 ? QString::number(m.linea) : QString(), m.clave, NombreCsv(m.articulo), m.pctje,
            ImporteCsv(m.abono), ImporteCsv(m.cargo), ImporteCsv(m.saldo)};
}
inline QStringList FilaSaldoAnteriorCsv(const QDate &desde, qint64 saldo)
{
    return {FechaCsv(desde), "", "", kCsvSaldoAnterior, "", "", "", "", "", "", ImporteCsv(saldo)};
}
inline QStringList FilaSaldosCsv(int cliente, const QString &nombre, const QString &tipo, qint64 saldo,
                                 const QDate &ultimo)
{
    return {QString::number(cliente), NombreCsv(nombre), NombreCsv(tipo), ImporteCsv(saldo), FechaCsv(ultimo)};
}
// The text of an exported file: UTF-8, no byte order mark.
inline QString TextoArchivoCsv(const QByteArray &bytes)
{
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "the file starts with a byte order mark";
    return QString::fromUtf8(bytes);
}

inline const QString kNombreCliente = QStringLiteral("Núñez, José \"Pepe\" Ibáñez");

class PruebaMovimientos : public PruebaEmpresa {
protected:
    void SetUp() override
    {
        PruebaEmpresa::SetUp();
        if (HasFatalFailure())
            return;
        hoy = QDate::currentDate();
        const QString ruta = erp().rutaEmpresa();
        sql(QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, TIPO) VALUES (-1, 'Monedero', 'O')"));
        formaMonedero = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Monedero"));
        efectivo = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
        sql(QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (%1, 'S')")
                .arg(formaMonedero));
        tipo = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Clientes frecuentes"));
        sql(QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')").arg(tipo));
        sql(QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, ACTIVO) "
                           "VALUES (-1, 'General', 10, 'S')"));
        const erpsim::Resultado c = erpsim::CrearCliente(ruta, kNombreCliente, tipo);
        ASSERT_TRUE(c.ok) << c.error.toStdString();
        cliente = c.id;
        articulo = static_cast<int>(
            entero(QStringLiteral("SELECT FIRST 1 ARTICULO_ID FROM ARTICULOS WHERE ESTATUS = 'A' ORDER BY ARTICULO_ID")));
        ASSERT_GT(articulo, 0);

        venta1 = documento('V', hoy.addDays(-40), 2, 100, {{efectivo, 200}});
        devolucion = documento('D', hoy.addDays(-30), 1, 100, {{efectivo, 100}}, venta1);
        venta2 = documento('V', hoy.addDays(-20), 1, 50, {{formaMonedero, 8}, {efectivo, 42}});
        venta3 = documento('V', hoy.addDays(-10), 1, 80, {{efectivo, 80}});
        const erpsim::Resultado d = erpsim::Desaplicar(ruta, venta3);
        ASSERT_TRUE(d.ok) << d.error.toStdString();
    }

    // A posted document of one line; 0 (and a failed test) when it could not be made.
    int documento(char clase, const QDate &fecha, double unidades, double precio,
                  const QVector<erpsim::CobroDocto> &cobros, int origen = 0)
    {
        erpsim::Documento d;
        d.tipo = clase;
        d.clienteId = cliente;
        d.fecha = fecha;
        d.origenId = origen;
        erpsim::LineaDocto l;
        l.articuloId = articulo;
        l.unidades = unidades;
        l.precioConImpuesto = precio;
        d.lineas << l;
        d.cobros = cobros;
        const erpsim::Resultado r = erpsim::CrearDocumento(erp().rutaEmpresa(), d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (!r.ok)
            return 0;
        const erpsim::Resultado a = erpsim::Aplicar(erp().rutaEmpresa(), r.id);
        EXPECT_TRUE(a.ok) << a.error.toStdString();
        return r.id;
    }

    // The customer's balance as the engine and the ledger give it, in cents; a
    // failed query fails the test (it does not read as 0).
    qint64 saldoMotor()
    {
        return std::llround(Leer(erp().rutaEmpresa(),
                                 QStringLiteral("SELECT SALDO_MONEDERO FROM KVR_CALC_SALDO_MON(%1, 'PV')").arg(cliente))
                                .aDoble()
                            * 100);
    }
    qint64 sumaLibro(const QString &filtro = QString())
    {
        return std::llround(Leer(erp().rutaEmpresa(),
                                 QStringLiteral("SELECT COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0) "
                                                "FROM KVR_MONEDERO_PV WHERE CLIENTE_ID = %1 %2")
                                     .arg(cliente)
                                     .arg(filtro))
                                .aDoble()
                            * 100);
    }

    // The statement's CSV rows (header first) of the customer above, worked
    // out from its movements, not read through the program; folio, key and
    // article are read from the documents. desde adds the carried-in row.
    QList<QStringList> estadoEsperadoCsv(const QDate &desde = QDate(), const QDate &hasta = QDate())
    {
        struct M {
            QDate fecha;
            int docto;
            QString tipo;
            bool conLinea;
            qint64 abono, cargo;
        };
        const M movtos[] = {
            {hoy.addDays(-40), venta1, kCsvVenta, true, 2000, 0},
            {hoy.addDays(-30), devolucion, kCsvDevolucion, true, 0, 1000},
            {hoy.addDays(-20), venta2, kCsvVenta, true, 420, 0},
            {hoy.addDays(-20), venta2, kCsvPago, false, 0, 800},
            {hoy.addDays(-10), venta3, kCsvVentaCancelada, true, 800, 800},
        };
        const QString articuloNombre =
            fila(QStringLiteral("SELECT NOMBRE FROM ARTICULOS WHERE ARTICULO_ID = %1").arg(articulo));
        QList<QStringList> filas{kCabeceraEstadoCsv};
        qint64 saldo = 0;
        for (const M &m : movtos)
            if (desde.isValid() && m.fecha < desde)
                saldo += m.abono - m.cargo;
        if (desde.isValid())
            filas << FilaSaldoAnteriorCsv(desde, saldo);
        for (const M &m : movtos) {
            if ((desde.isValid() && m.fecha < desde) || (hasta.isValid() && m.fecha > hasta))
                continue;
            saldo += m.abono - m.cargo;
            const QString folio = fila(QStringLiteral("SELECT TRIM(FOLIO) FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(m.docto));
            EXPECT_FALSE(folio.isEmpty()) << m.docto;
            const QString clave =
                m.conLinea ? fila(QStringLiteral("SELECT CLAVE_ARTICULO FROM DOCTOS_PV_DET WHERE DOCTO_PV_ID = %1").arg(m.docto))
                           : QString();
            filas << FilaEstadoCsv({m.fecha, m.docto, folio, m.tipo, m.conLinea ? 1 : 0, clave,
                                    m.conLinea ? articuloNombre : QString(), m.conLinea ? QStringLiteral("10") : QString(),
                                    m.abono, m.cargo, saldo});
        }
        return filas;
    }

    // The balances' CSV rows (header first): every customer of the wallet's
    // type and those of otros, in name order; the customer above at 6.20 since
    // hoy-10, the others at what otros says, everyone else at zero and no date.
    struct SaldoCsv {
        int cliente;
        qint64 saldo;
        QDate ultimo;
    };
    QList<QStringList> saldosEsperadosCsv(const QVector<SaldoCsv> &otros = {})
    {
        QHash<int, SaldoCsv> conMovtos{{cliente, {cliente, 620, hoy.addDays(-10)}}};
        QStringList ids{QString::number(cliente)};
        for (const SaldoCsv &o : otros) {
            conMovtos.insert(o.cliente, o);
            ids << QString::number(o.cliente);
        }
        erpsim::Consulta q = erpsim::Consultar(
            erp().rutaEmpresa(),
            QStringLiteral("SELECT C.CLIENTE_ID, C.NOMBRE, T.NOMBRE FROM CLIENTES C JOIN TIPOS_CLIENTES T "
                           "ON T.TIPO_CLIENTE_ID = C.TIPO_CLIENTE_ID WHERE C.TIPO_CLIENTE_ID = %1 OR C.CLIENTE_ID IN (%2) "
                           "ORDER BY C.NOMBRE, C.CLIENTE_ID")
                .arg(tipo)
                .arg(ids.join(u',')));
        EXPECT_TRUE(q.ok) << q.error.toStdString();
        QList<QStringList> filas{kCabeceraSaldosCsv};
        for (q.rs.moveFirst(); q.ok && !q.rs.eof(); q.rs.moveNext()) {
            const int id = static_cast<int>(q.rs.campo(0).aEntero());
            const SaldoCsv s = conMovtos.value(id, SaldoCsv{id, 0, QDate()});
            filas << FilaSaldosCsv(id, q.rs.campo(1).aTexto(), q.rs.campo(2).aTexto(), s.saldo, s.ultimo);
        }
        return filas;
    }

    QDate hoy;
    int formaMonedero = 0, efectivo = 0, tipo = 0, cliente = 0, articulo = 0;
    int venta1 = 0, devolucion = 0, venta2 = 0, venta3 = 0;
};

// Parses CSV text (RFC 4180: quoted fields, doubled quotes, CR LF) into rows of fields.
inline QList<QStringList> LeerCsv(const QString &texto)
{
    QList<QStringList> filas;
    QStringList fila;
    QString campo;
    bool comillas = false, hayCampo = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar ch = texto.at(i);
        if (comillas) {
            if (ch == u'"' && i + 1 < texto.size() && texto.at(i + 1) == u'"') {
                campo += u'"';
                ++i;
            } else if (ch == u'"') {
                comillas = false;
            } else {
                campo += ch;
            }
        } else if (ch == u'"') {
            comillas = true;
            hayCampo = true;
        } else if (ch == u',') {
            fila << campo;
            campo.clear();
            hayCampo = true;
        } else if (ch == u'\r') {
            continue;
        } else if (ch == u'\n') {
            fila << campo;
            filas << fila;
            fila.clear();
            campo.clear();
            hayCampo = false;
        } else {
            campo += ch;
            hayCampo = true;
        }
    }
    if (hayCampo || !fila.isEmpty()) {
        fila << campo;
        filas << fila;
    }
    return filas;
}

} // namespace sx::test
