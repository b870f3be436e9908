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

namespace sx::test {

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

    // The customer's balance as the engine and the ledger give it, in cents.
    qint64 saldoMotor()
    {
        return std::llround(erpsim::LeerValor(erp().rutaEmpresa(),
                                              QStringLiteral("SELECT SALDO_MONEDERO FROM KVR_CALC_SALDO_MON(%1, 'PV')")
                                                  .arg(cliente))
                                .aDoble()
                            * 100);
    }
    qint64 sumaLibro(const QString &filtro = QString())
    {
        return std::llround(erpsim::LeerValor(erp().rutaEmpresa(),
                                              QStringLiteral("SELECT COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0) "
                                                             "FROM KVR_MONEDERO_PV WHERE CLIENTE_ID = %1 %2")
                                                  .arg(cliente)
                                                  .arg(filtro))
                                .aDoble()
                            * 100);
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
