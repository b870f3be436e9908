// SPDX-License-Identifier: Apache-2.0
// Many terminals at once on the private server: random wallet-paid sales,
// cash sales, returns, postings again and undoings for a handful of
// customers, each thread on its own attachment, for a few seconds. Every
// refusal must be the wallet's or a lock conflict, no wallet payment may take a
// balance below zero, and afterwards the three figures of every customer agree.
#include "EmpresaPrueba.h"
#include "Proceso.h"
#include "ServidorPrueba.h"
#include "schema/Verificacion.h"

#include <QElapsedTimer>
#include <QMutex>

#include <algorithm>

#include <atomic>
#include <random>
#include <thread>

namespace sx::test {
namespace {

const QString kMensajeSaldo = QStringLiteral("El saldo del cliente es insuficiente");

// How a statement that failed failed.
enum class Rechazo { Saldo, Bloqueo, Otro };

Rechazo Clasificar(const QString &error)
{
    if (error.contains(kMensajeSaldo) || error.contains(QStringLiteral("EX_SALDEXA")))
        return Rechazo::Saldo;
    if (error.contains(QStringLiteral("conflict"), Qt::CaseInsensitive)
        || error.contains(QStringLiteral("deadlock"), Qt::CaseInsensitive))
        return Rechazo::Bloqueo;
    return Rechazo::Otro;
}

struct Cuenta {
    std::atomic<int> exitos{0}, saldo{0}, bloqueo{0}, pagosAplicados{0};
    QMutex mutex;
    QStringList otros;        // failures of any other kind
    QStringList sobregiros;   // wallet payments that left the balance below zero
};

class Concurrencia : public EmpresaPrueba {
protected:
    void SetUp() override
    {
        EmpresaPrueba::SetUp();
        if (HasFatalFailure())
            return;
        SX_EXIGIR_SERVIDOR(srv);
        puerto = srv.puerto;
        clave = srv.clave;
        Instalar();
        if (HasFatalFailure())
            return;
        // Without receivables and inventory documents the ERP's own rows stay out of the way.
        ASSERT_TRUE(erpsim::FijarIntegracion(ruta, false, false).ok);
        Ejecutar(ruta, QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE) VALUES (-1, 'Monedero')"));
        forma = sx::test::IdDe(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Monedero"));
        efectivo = sx::test::IdDe(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (%1, 'S')")
                           .arg(forma));
        const int tipo = Texto(ruta, QStringLiteral("SELECT FIRST 1 TIPO_CLIENTE_ID FROM TIPOS_CLIENTES")).toInt();
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')").arg(tipo));
        Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, "
                                      "ACTIVO) VALUES (-1, 'General', 10, 'S')"));
        articulo = Texto(ruta, QStringLiteral("SELECT FIRST 1 ARTICULO_ID FROM ARTICULOS ORDER BY ARTICULO_ID")).toInt();
        ASSERT_GT(forma, 0);
        ASSERT_GT(efectivo, 0);
        ASSERT_GT(tipo, 0);
        ASSERT_GT(articulo, 0);
        for (int i = 0; i < 5; ++i) {
            const erpsim::Resultado r = erpsim::CrearCliente(ruta, QStringLiteral("Cliente %1").arg(i), tipo);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            clientes.push_back(r.id);
        }
        ASSERT_EQ(Adjuntos(ruta), 0);
    }

    QString Cadena(bool esperar) const
    {
        return QStringLiteral("Dbname=127.0.0.1/%1:%2;NoWait=%3;Dialect=3;PWD=%4;UID=SYSDBA")
            .arg(puerto, ruta, esperar ? QStringLiteral("N") : QStringLiteral("Y"), clave);
    }

    static qint64 Entero(db::Conexion &c, const QString &sql)
    {
        db::Recordset rs;
        c.consultar(sql, rs);
        return rs.eof() ? 0 : rs.campo(0).aEntero();
    }
    static QString Uno(db::Conexion &c, const QString &sql)
    {
        db::Recordset rs;
        c.consultar(sql, rs);
        return rs.eof() || rs.campo(0).esNulo() ? QString() : rs.campo(0).aTexto();
    }

    // A one-line document as the point of sale writes it, in c's transaction:
    // the header, the line and the payment (the wallet's trigger fires here).
    int NuevoDocumento(db::Conexion &c, char tipo, int cliente, int centavos, int formaCobro, int mes = 5)
    {
        const int id = static_cast<int>(Entero(c, QStringLiteral("SELECT GEN_ID(ID_DOCTOS, 1) FROM RDB$DATABASE")));
        const QString importe = QString::number(centavos / 100.0, 'f', 2);
        c.ejecutar(
            QStringLiteral("INSERT INTO DOCTOS_PV (DOCTO_PV_ID, TIPO_DOCTO, FOLIO, FECHA, CLIENTE_ID, MONEDA_ID, "
                           "IMPORTE_NETO, TOTAL_IMPUESTOS) VALUES (%1, '%2', '%3', DATE '2024-%6-02', %4, "
                           "(SELECT FIRST 1 MONEDA_ID FROM MONEDAS WHERE ES_PREDET = 'S'), %5, 0)")
                .arg(id)
                .arg(QLatin1Char(tipo))
                .arg(QLatin1Char(tipo) + QString::number(id).rightJustified(8, u'0'))
                .arg(cliente)
                .arg(importe)
                .arg(mes, 2, 10, QLatin1Char('0')));
        const int det = static_cast<int>(Entero(c, QStringLiteral("SELECT GEN_ID(ID_DOCTOS, 1) FROM RDB$DATABASE")));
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

    // Posts in c's transaction. A first posting with a wallet payment that
    // went through must have found the balance covering it: the customer's row
    // is held until commit, so the running balance less this posting's credits
    // is what was left once the payment was debited.
    void Aplicar(db::Conexion &c, int docto, Cuenta &cuenta)
    {
        const bool yaEstaba = Entero(c, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = %1")
                                            .arg(docto)) > 0;
        c.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(docto));
        const qint64 pago = Entero(c, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_PV WHERE DOCTO_PV_ID = %1 "
                                                     "AND DOCTO_PV_DET_ID IS NULL AND SALIDAS_IMPORTE > ENTRADAS_IMPORTE")
                                          .arg(docto));
        if (yaEstaba || !pago)
            return;
        const QString queda = Uno(c, QStringLiteral("SELECT CAST(S.SALDO - (SELECT COALESCE(SUM(M.ENTRADAS_IMPORTE - M.SALIDAS_IMPORTE), 0) "
                                                    "FROM KVR_MONEDERO_PV M WHERE M.DOCTO_PV_ID = %1 AND M.DOCTO_PV_DET_ID IS NOT NULL) "
                                                    "AS VARCHAR(24)) FROM DOCTOS_PV D JOIN KVR_MONEDERO_SALDOS S "
                                                    "ON S.CLIENTE_ID = D.CLIENTE_ID WHERE D.DOCTO_PV_ID = %1")
                                          .arg(docto));
        if (queda.isEmpty() || queda.toDouble() < 0) {
            QMutexLocker l(&cuenta.mutex);
            cuenta.sobregiros << QStringLiteral("documento %1: quedó %2 tras el pago").arg(docto).arg(queda);
        }
        ++cuenta.pagosAplicados;
    }

    // One terminal: random work until the time is up, each piece one transaction.
    void Terminal(int semilla, bool esperar, qint64 ms, Cuenta &cuenta)
    {
        std::mt19937 azar(semilla);
        const auto al = [&](int n) { return static_cast<int>(azar() % static_cast<unsigned>(n)); };
        db::Conexion c;
        try {
            c.setConnectionString(Cadena(esperar));
            c.abrir();
        } catch (const db::DbError &e) {
            QMutexLocker l(&cuenta.mutex);
            cuenta.otros << QStringLiteral("conexión: ") + e.descripcion;
            return;
        }
        std::vector<int> pendientes, aplicados;
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < ms) {
            const int cliente = clientes[al(static_cast<int>(clientes.size()))];
            const int caso = al(100);
            // Three months, so the customers' monthly totals meet too.
            const int mes = 4 + al(3);
            // What the lists become once the transaction commits.
            int docto = 0;
            std::vector<int> *de = nullptr, *a = nullptr;
            try {
                c.beginTrans();
                if (caso < 30) {            // a sale paid with the wallet, posted at once
                    docto = NuevoDocumento(c, 'V', cliente, 100 + al(4000), forma, mes);
                    Aplicar(c, docto, cuenta);
                    a = &aplicados;
                } else if (caso < 40) {     // the same, left to be posted later
                    docto = NuevoDocumento(c, 'V', cliente, 100 + al(4000), forma, mes);
                    a = &pendientes;
                } else if (caso < 50 && !pendientes.empty()) {   // a waiting document posted
                    docto = pendientes[static_cast<size_t>(al(static_cast<int>(pendientes.size())))];
                    Aplicar(c, docto, cuenta);
                    de = &pendientes;
                    a = &aplicados;
                } else if (caso < 75) {     // a cash sale, which earns
                    docto = NuevoDocumento(c, 'V', cliente, 1000 + al(20000), efectivo, mes);
                    Aplicar(c, docto, cuenta);
                    a = &aplicados;
                } else if (caso < 85) {     // a return, which debits
                    docto = NuevoDocumento(c, 'D', cliente, 1000 + al(10000), efectivo, mes);
                    Aplicar(c, docto, cuenta);
                    a = &aplicados;
                } else if (!aplicados.empty()) {
                    docto = aplicados[static_cast<size_t>(al(static_cast<int>(aplicados.size())))];
                    if (caso < 93) {        // undone, and waiting again
                        c.ejecutar(QStringLiteral("EXECUTE PROCEDURE DESAPLICA_DOCTO_PV %1").arg(docto));
                        c.ejecutar(QStringLiteral("UPDATE DOCTOS_PV SET APLICADO = 'N' WHERE DOCTO_PV_ID = %1").arg(docto));
                        de = &aplicados;
                        a = &pendientes;
                    } else {                // posted once more: changes nothing
                        Aplicar(c, docto, cuenta);
                    }
                }
                c.commitTrans();
                ++cuenta.exitos;
                if (de)
                    de->erase(std::find(de->begin(), de->end(), docto));
                if (a)
                    a->push_back(docto);
            } catch (const db::DbError &e) {
                try {
                    c.rollbackTrans();
                } catch (const db::DbError &) {
                }
                switch (Clasificar(e.descripcion)) {
                case Rechazo::Saldo: ++cuenta.saldo; break;
                case Rechazo::Bloqueo: ++cuenta.bloqueo; break;
                case Rechazo::Otro: {
                    QMutexLocker l(&cuenta.mutex);
                    cuenta.otros << e.descripcion;
                    break;
                }
                }
            }
        }
        c.cerrar();
    }

    QString puerto, clave;
    int forma = 0, efectivo = 0, articulo = 0;
    std::vector<int> clientes;
};

TEST_F(Concurrencia, ManyTerminalsNeitherOverspendNorLoseStep)
{
    // Some balance to spend from the start.
    {
        Cuenta inicio;
        db::Conexion c;
        c.setConnectionString(Cadena(true));
        c.abrir();
        for (int cliente : clientes) {
            c.beginTrans();
            Aplicar(c, NuevoDocumento(c, 'V', cliente, 50000, efectivo), inicio);
            c.commitTrans();
        }
        c.cerrar();
    }

    // Three seconds in the suite; SALDEXA_ESTRES_SEGUNDOS asks for a longer run by hand.
    const qint64 ms = 1000 * std::max(3, qEnvironmentVariableIntValue("SALDEXA_ESTRES_SEGUNDOS"));
    const int kTerminales = 4;
    Cuenta cuenta;
    std::vector<std::thread> hilos;
    for (int t = 0; t < kTerminales; ++t)
        hilos.emplace_back([this, t, ms, &cuenta] { Terminal(1000 + t, t % 2 == 0, ms, cuenta); });
    for (std::thread &h : hilos)
        h.join();

    EXPECT_TRUE(cuenta.otros.isEmpty()) << cuenta.otros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cuenta.sobregiros.isEmpty()) << cuenta.sobregiros.join(QLatin1Char('\n')).toStdString();
    std::printf("[          ] %d committed, %d refused by the balance, %d lock conflicts, %d wallet-paid postings\n",
                cuenta.exitos.load(), cuenta.saldo.load(), cuenta.bloqueo.load(), cuenta.pagosAplicados.load());
    // The run did what it is for: work got through, the wallet refused some and
    // the terminals met on the same customers.
    EXPECT_GT(cuenta.exitos.load(), 50);
    EXPECT_GT(cuenta.pagosAplicados.load(), 0);
    EXPECT_GT(cuenta.saldo.load(), 0);
    EXPECT_GT(cuenta.bloqueo.load(), 0);

    db::Conexion c;
    c.setConnectionString(Cadena(true));
    c.abrir();
    c.beginTrans();
    // Ledger sum, running balance, attribute and monthly totals agree for every customer.
    const QVector<SaldoDistinto> distintos = SaldosDistintos(c);
    for (const SaldoDistinto &d : distintos)
        ADD_FAILURE() << "customer " << d.clienteId << ": ledger " << d.libro.toStdString() << ", running "
                      << d.corriente.toStdString() << ", attribute " << d.copia.toStdString() << ", months "
                      << d.meses.toStdString();
    // The same for the totals, counted here row by row: customer, month,
    // credits, payments; a month that nets to nothing may have a row or not.
    const auto filas = [&](const QString &sql) {
        db::Recordset r;
        c.consultar(sql, r);
        QStringList f;
        for (r.moveFirst(); !r.eof(); r.moveNext())
            f << QStringList{r.campo(0).aTexto(), r.campo(1).aTexto(), r.campo(2).aTexto(), r.campo(3).aTexto()}.join(
                u'|');
        return f;
    };
    const QStringList mesesLibro = filas(QStringLiteral(
        "SELECT CLIENTE_ID, EXTRACT(MONTH FROM FECHA), "
        "CAST(SUM(IIF(DOCTO_PV_DET_ID IS NULL, 0, ENTRADAS_IMPORTE - SALIDAS_IMPORTE)) AS VARCHAR(20)), "
        "CAST(SUM(IIF(DOCTO_PV_DET_ID IS NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)) AS VARCHAR(20)) "
        "FROM KVR_MONEDERO_PV GROUP BY 1, 2 "
        "HAVING SUM(IIF(DOCTO_PV_DET_ID IS NULL, 0, ENTRADAS_IMPORTE - SALIDAS_IMPORTE)) <> 0 "
        "OR SUM(IIF(DOCTO_PV_DET_ID IS NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)) <> 0 ORDER BY 1, 2"));
    EXPECT_EQ(filas(QStringLiteral("SELECT CLIENTE_ID, EXTRACT(MONTH FROM MES), CAST(ABONOS AS VARCHAR(20)), "
                                   "CAST(PAGOS AS VARCHAR(20)) FROM KVR_MONEDERO_MESES WHERE ABONOS <> 0 OR PAGOS <> 0 "
                                   "ORDER BY 1, 2")),
              mesesLibro);
    EXPECT_GE(mesesLibro.size(), 10);
    // A posted document's wallet payments are debited once; an unposted one's rows net to zero.
    db::Recordset rs;
    c.consultar(QStringLiteral(
                    "SELECT D.DOCTO_PV_ID, D.APLICADO, "
                    "CAST((SELECT COALESCE(SUM(P.IMPORTE), 0) FROM DOCTOS_PV_COBROS P "
                    "WHERE P.DOCTO_PV_ID = D.DOCTO_PV_ID AND P.FORMA_COBRO_ID = %1) AS VARCHAR(20)), "
                    "CAST((SELECT COALESCE(SUM(M.SALIDAS_IMPORTE - M.ENTRADAS_IMPORTE), 0) FROM KVR_MONEDERO_PV M "
                    "WHERE M.DOCTO_PV_ID = D.DOCTO_PV_ID AND M.DOCTO_PV_DET_ID IS NULL) AS VARCHAR(20)), "
                    "CAST((SELECT COALESCE(SUM(M.SALIDAS_IMPORTE - M.ENTRADAS_IMPORTE), 0) FROM KVR_MONEDERO_PV M "
                    "WHERE M.DOCTO_PV_ID = D.DOCTO_PV_ID) AS VARCHAR(20)) "
                    "FROM DOCTOS_PV D WHERE D.CLIENTE_ID IN (%2)")
                    .arg(forma)
                    .arg(QString::number(clientes[0]) + QStringLiteral(",") + QString::number(clientes[1]) + QStringLiteral(",")
                         + QString::number(clientes[2]) + QStringLiteral(",") + QString::number(clientes[3])
                         + QStringLiteral(",") + QString::number(clientes[4])),
                rs);
    int revisados = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++revisados;
        const QString docto = rs.campo(0).aTexto();
        if (rs.campo(1).aTexto() == QLatin1String("S"))
            EXPECT_EQ(rs.campo(3).aTexto(), rs.campo(2).aTexto()) << "posted document " << docto.toStdString();
        else
            EXPECT_EQ(rs.campo(4).aTexto(), QStringLiteral("0.00")) << "unposted document " << docto.toStdString();
    }
    EXPECT_GT(revisados, cuenta.exitos.load() / 2);
    c.commitTrans();
    c.cerrar();

    const Salida s = Correr(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                                     QStringLiteral("SYSDBA"), QStringLiteral("-password"), clave,
                                                     QStringLiteral("127.0.0.1/%1:%2").arg(puerto, ruta)});
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_EQ(s.out + s.err, QString());
}

} // namespace
} // namespace sx::test
