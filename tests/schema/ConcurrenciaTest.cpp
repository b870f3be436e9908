// SPDX-License-Identifier: Apache-2.0
// Many terminals at once on the private server: random wallet-paid sales,
// cash sales, returns, postings again and undoings for a handful of
// customers, each thread on its own attachment, for a few seconds. Every
// refusal must be the wallet's or a lock conflict, no wallet payment may take a
// balance below zero, and afterwards the three figures of every customer agree.
#include "EmpresaPrueba.h"
#include "Proceso.h"
#include "ServidorPrueba.h"
#include "TicketPrueba.h"
#include "monedero/TotalesEmpresa.h"
#include "schema/Verificacion.h"

#include <QElapsedTimer>
#include <QMutex>

#include <algorithm>

#include <atomic>
#include <latch>
#include <memory>
#include <chrono>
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

    // A failed transaction counted by how it failed.
    void Anotar(const QString &error)
    {
        switch (Clasificar(error)) {
        case Rechazo::Saldo: ++saldo; break;
        case Rechazo::Bloqueo: ++bloqueo; break;
        case Rechazo::Otro: {
            QMutexLocker l(&mutex);
            otros << error;
            break;
        }
        }
    }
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
        servidor = srv.servidor;
        InstalarMonedero();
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

    virtual void InstalarMonedero() { Instalar(); }

    QString Cadena(bool esperar) const
    {
        return QStringLiteral("Dbname=127.0.0.1/%1:%2;NoWait=%3;Dialect=3;PWD=%4;UID=SYSDBA")
            .arg(puerto, ruta, esperar ? QStringLiteral("N") : QStringLiteral("Y"), clave);
    }

    static qint64 Entero(db::Conexion &c, const QString &sql) { return EnteroDe(c, sql); }
    static QString Uno(db::Conexion &c, const QString &sql)
    {
        db::Recordset rs;
        c.consultar(sql, rs);
        return rs.eof() || rs.campo(0).esNulo() ? QString() : rs.campo(0).aTexto();
    }

    int NuevoDocumento(db::Conexion &c, char tipo, int cliente, int centavos, int formaCobro, int mes = 5)
    {
        return NuevoTicket(c, tipo, cliente, articulo, centavos, formaCobro, mes);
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
                } else if (caso < 70) {     // a cash sale, which earns
                    docto = NuevoDocumento(c, 'V', cliente, 1000 + al(20000), efectivo, mes);
                    Aplicar(c, docto, cuenta);
                    a = &aplicados;
                } else if (caso < 75) {     // another kind paid with the wallet: a receivables payment or an order
                    docto = NuevoDocumento(c, al(2) ? 'P' : 'O', cliente, 100 + al(3000), forma, mes);
                    Aplicar(c, docto, cuenta);
                    a = &aplicados;
                } else if (caso < 80) {     // a return, which debits
                    docto = NuevoDocumento(c, 'D', cliente, 1000 + al(10000), efectivo, mes);
                    Aplicar(c, docto, cuenta);
                    a = &aplicados;
                } else if (caso < 88 && !aplicados.empty()) {
                    // A posted document's wallet payment changed, deleted, or added to it.
                    docto = aplicados[static_cast<size_t>(al(static_cast<int>(aplicados.size())))];
                    const int cual = al(3);
                    if (cual == 0)
                        c.ejecutar(QStringLiteral("UPDATE DOCTOS_PV_COBROS SET IMPORTE = %1 WHERE DOCTO_PV_ID = %2 "
                                                  "AND FORMA_COBRO_ID = %3")
                                       .arg(QString::number((100 + al(3000)) / 100.0, 'f', 2))
                                       .arg(docto)
                                       .arg(forma));
                    else if (cual == 1)
                        c.ejecutar(QStringLiteral("DELETE FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = %1 AND FORMA_COBRO_ID = %2")
                                       .arg(docto)
                                       .arg(forma));
                    else
                        c.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, "
                                                  "FORMA_COBRO_ID, IMPORTE, IMPORTE_MON_DOC) VALUES (-1, %1, %2, %3, %3)")
                                       .arg(docto)
                                       .arg(forma)
                                       .arg(QString::number((100 + al(2000)) / 100.0, 'f', 2)));
                } else if (caso < 90 && !aplicados.empty()) {   // a posted document moved to another customer
                    docto = aplicados[static_cast<size_t>(al(static_cast<int>(aplicados.size())))];
                    c.ejecutar(QStringLiteral("UPDATE DOCTOS_PV SET CLIENTE_ID = %1 WHERE DOCTO_PV_ID = %2")
                                   .arg(cliente)
                                   .arg(docto));
                } else if (!aplicados.empty()) {
                    docto = aplicados[static_cast<size_t>(al(static_cast<int>(aplicados.size())))];
                    if (caso < 96) {        // undone, and waiting again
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
                cuenta.Anotar(e.descripcion);
            }
        }
        c.cerrar();
    }

    QString puerto, clave, servidor;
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
    // A fifth one at the back office: balance adjustments, credits and debits,
    // the debits often larger than what is left.
    std::atomic<int> ajustes{0};
    hilos.emplace_back([this, ms, &cuenta, &ajustes] {
        std::mt19937 azar(77);
        db::Conexion c;
        c.setConnectionString(Cadena(true));
        c.abrir();
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < ms) {
            const int cliente = clientes[azar() % clientes.size()];
            const int centavos = static_cast<int>(azar() % 6000) - 4000;
            if (centavos == 0)
                continue;
            try {
                c.beginTrans();
                c.ejecutar(QStringLiteral("SELECT AJUSTE_ID FROM KVR_AJUSTA_SALDO(%1, %2, 'Prueba de carga', 'saldexa')")
                               .arg(cliente)
                               .arg(QString::number(centavos / 100.0, 'f', 2)));
                c.commitTrans();
                ++ajustes;
            } catch (const db::DbError &e) {
                try {
                    c.rollbackTrans();
                } catch (const db::DbError &) {
                }
                cuenta.Anotar(e.descripcion);
            }
        }
        c.cerrar();
    });
    // Two home views reading the company's months, each read folding them
    // while the tills add rows; one waits on locks, the other does not.
    std::atomic<int> lecturas{0};
    for (int r = 0; r < 2; ++r)
        hilos.emplace_back([this, r, ms, &cuenta, &lecturas] {
            db::Conexion c;
            c.setConnectionString(Cadena(r == 0));
            c.abrir();
            QElapsedTimer reloj;
            reloj.start();
            while (reloj.elapsed() < ms) {
                try {
                    LeerMesesEmpresa(c);
                    ++lecturas;
                } catch (const db::DbError &e) {
                    QMutexLocker l(&cuenta.mutex);
                    cuenta.otros << QStringLiteral("lectura: ") + e.descripcion;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            c.cerrar();
        });
    for (std::thread &h : hilos)
        h.join();

    EXPECT_GT(ajustes.load(), 0);
    EXPECT_GT(lecturas.load(), 10);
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
    // Every wallet payment row debited at its amount while its document is posted, at nothing otherwise.
    for (const DoctoDistinto &d : DoctosDistintos(c))
        ADD_FAILURE() << "document " << d.doctoId << " (" << d.tipo.toStdString() << "): payments "
                      << d.cobros.toStdString() << ", debited " << d.debitado.toStdString() << ", ledger "
                      << d.libro.toStdString();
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
        "CAST(SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, 0, ENTRADAS_IMPORTE - SALIDAS_IMPORTE)) AS VARCHAR(20)), "
        "CAST(SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)) AS VARCHAR(20)) "
        "FROM KVR_MONEDERO_PV GROUP BY 1, 2 "
        "HAVING SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, 0, ENTRADAS_IMPORTE - SALIDAS_IMPORTE)) <> 0 "
        "OR SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)) <> 0 ORDER BY 1, 2"));
    EXPECT_EQ(filas(QStringLiteral("SELECT CLIENTE_ID, EXTRACT(MONTH FROM MES), CAST(ABONOS AS VARCHAR(20)), "
                                   "CAST(PAGOS AS VARCHAR(20)) FROM KVR_MONEDERO_MESES WHERE ABONOS <> 0 OR PAGOS <> 0 "
                                   "ORDER BY 1, 2")),
              mesesLibro);
    EXPECT_GE(mesesLibro.size(), 10);
    // The company's months, however the readers folded them.
    const QStringList mesesEmpresaLibro = filas(QStringLiteral(
        "SELECT 0, FECHA - EXTRACT(DAY FROM FECHA) + 1, "
        "CAST(SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, 0, ENTRADAS_IMPORTE - SALIDAS_IMPORTE)) AS VARCHAR(20)), "
        "CAST(SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)) AS VARCHAR(20)) "
        "FROM KVR_MONEDERO_PV GROUP BY 2 "
        "HAVING SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, 0, ENTRADAS_IMPORTE - SALIDAS_IMPORTE)) <> 0 "
        "OR SUM(IIF(DOCTO_PV_DET_ID IS NULL AND DOCTO_PV_ID IS NOT NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)) <> 0 "
        "ORDER BY 2"));
    EXPECT_EQ(filas(QStringLiteral("SELECT 0, MES, CAST(SUM(ABONOS) AS VARCHAR(20)), CAST(SUM(PAGOS) AS VARCHAR(20)) "
                                   "FROM KVR_MONEDERO_MESES_EMPRESA GROUP BY 2 HAVING SUM(ABONOS) <> 0 OR SUM(PAGOS) <> 0 "
                                   "ORDER BY 2")),
              mesesEmpresaLibro);
    EXPECT_GE(mesesEmpresaLibro.size(), 3);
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

// Few customers, balances that cover one payment, terminals started together:
// exactly one payment of each round goes through, and the others are stopped
// at the payment check itself (the customer's row is taken there), not later
// when their posting meets the first one's ledger rows.
TEST_F(Concurrencia, PaymentsStartedTogetherMeetAtTheCheck)
{
    const int kRondas = 20;
    const int kTerminales = 4;
    std::atomic<int> alCobrar{0}, pasaron{0};
    QMutex mutex;
    QStringList otros, dobles;
    std::vector<std::unique_ptr<db::Conexion>> terminales;
    for (int t = 0; t < kTerminales; ++t) {
        terminales.push_back(std::make_unique<db::Conexion>());
        terminales.back()->setConnectionString(Cadena(t % 2 == 0));
        terminales.back()->abrir();
    }
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const int cliente = clientes[static_cast<size_t>(ronda % 2)];
        // A balance of exactly 10.00 to spend: the ledger's balance made so.
        {
            db::Conexion c;
            c.setConnectionString(Cadena(true));
            c.abrir();
            c.beginTrans();
            const QString saldo = Uno(c, QStringLiteral("SELECT CAST(SALDO_MONEDERO AS VARCHAR(20)) FROM "
                                                        "KVR_CALC_SALDO_MON(%1, 'PV')")
                                             .arg(cliente));
            const int centavos = 10000 - qRound(saldo.toDouble() * 100) * 10;
            Cuenta inicio;
            Aplicar(c, NuevoDocumento(c, 'V', cliente, std::max(0, centavos), efectivo), inicio);
            c.commitTrans();
            ASSERT_EQ(Uno(c, QStringLiteral("SELECT CAST(SALDO_MONEDERO AS VARCHAR(20)) FROM KVR_CALC_SALDO_MON(%1, 'PV')")
                                 .arg(cliente)),
                      QStringLiteral("10.00"));
            c.cerrar();
        }
        std::latch salida(kTerminales);
        std::atomic<int> enRonda{0};
        std::vector<std::thread> hilos;
        for (int t = 0; t < kTerminales; ++t)
            hilos.emplace_back([&, t] {
                db::Conexion &c = *terminales[static_cast<size_t>(t)];
                bool cobrado = false;
                try {
                    c.beginTrans();
                    salida.arrive_and_wait();
                    const int docto = NuevoDocumento(c, 'V', cliente, 1000, forma);
                    cobrado = true;
                    c.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(docto));
                    c.commitTrans();
                    ++enRonda;
                } catch (const db::DbError &e) {
                    try {
                        c.rollbackTrans();
                    } catch (const db::DbError &) {
                    }
                    const Rechazo r = Clasificar(e.descripcion);
                    if (r == Rechazo::Bloqueo && !cobrado)
                        ++alCobrar;
                    if (r == Rechazo::Otro) {
                        QMutexLocker l(&mutex);
                        otros << e.descripcion;
                    }
                }
            });
        for (std::thread &h : hilos)
            h.join();
        pasaron += enRonda.load();
        if (enRonda.load() > 1) {
            QMutexLocker l(&mutex);
            dobles << QStringLiteral("ronda %1: %2 pagos de todo el saldo").arg(ronda).arg(enRonda.load());
        }
    }
    for (auto &c : terminales)
        c->cerrar();

    EXPECT_TRUE(otros.isEmpty()) << otros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dobles.isEmpty()) << dobles.join(QLatin1Char('\n')).toStdString();
    std::printf("[          ] %d payments of %d rounds went through, %d terminals stopped at the check\n",
                pasaron.load(), kRondas, alCobrar.load());
    EXPECT_GT(pasaron.load(), 0);
    // Terminals that do not wait meet the one holding the customer at the check.
    EXPECT_GT(alCobrar.load(), 0);
    db::Conexion c;
    c.setConnectionString(Cadena(true));
    c.abrir();
    c.beginTrans();
    for (const SaldoDistinto &d : SaldosDistintos(c))
        ADD_FAILURE() << "customer " << d.clienteId << ": ledger " << d.libro.toStdString() << ", running "
                      << d.corriente.toStdString() << ", attribute " << d.copia.toStdString();
    EXPECT_TRUE(DoctosDistintos(c).isEmpty());
    c.commitTrans();
    c.cerrar();
}

// A company still at version 9 (the engine before the running balances),
// upgraded through the server while a till keeps posting wallet-paid sales.
class ActualizacionViva : public Concurrencia {
protected:
    void InstalarMonedero() override { InstalarHasta(8); }

    // The installer through the server, as the back office runs it.
    void ApuntarAlServidor()
    {
        ApuntarA(servidor + QLatin1Char(':') + carpeta);
        db::Estado().ClaveBD = clave;
    }
};

TEST_F(ActualizacionViva, NoPostingIsLostWhileTheStepsFillFromTheLedger)
{
    ASSERT_EQ(VersionInstalada(), 9);
    {
        // A ledger long enough for the fills to take a while, and some money to spend.
        db::Conexion c;
        c.setConnectionString(Cadena(true));
        c.abrir();
        Cuenta inicio;
        for (int cliente : clientes) {
            c.beginTrans();
            c.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1")
                           .arg(NuevoDocumento(c, 'V', cliente, 500000, efectivo)));
            c.commitTrans();
        }
        c.beginTrans();
        const int relleno = NuevoDocumento(c, 'V', clientes[0], 100, efectivo);
        c.ejecutar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100000) DO BEGIN "
                                  "INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, CLIENTE_ID, FECHA, "
                                  "PCTJE_MONEDERO, ENTRADAS_IMPORTE, SALIDAS_IMPORTE) VALUES (%1, 'V', %2, "
                                  "DATE '2024-01-10', 0, 1, 1); I = I + 1; END END")
                       .arg(relleno)
                       .arg(clientes[0]));
        c.commitTrans();
        c.cerrar();
    }

    // Two tills: one attachment per sale, as a point of sale that connects for each ticket.
    std::atomic<bool> parar{false};
    std::atomic<int> duranteLaInstalacion{0};
    std::atomic<bool> instalando{false};
    QMutex mutex;
    std::vector<int> vendidas;
    QStringList otros;
    const auto caja = [&](unsigned semilla) {
        std::mt19937 azar(semilla);
        while (!parar) {
            db::Conexion c;
            try {
                c.setConnectionString(Cadena(false));
                c.abrir();
                c.beginTrans();
                const int cliente = clientes[azar() % clientes.size()];
                const int docto = NuevoDocumento(c, 'V', cliente, 100 + static_cast<int>(azar() % 400), forma);
                c.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(docto));
                c.commitTrans();
                QMutexLocker l(&mutex);
                vendidas.push_back(docto);
                if (instalando)
                    ++duranteLaInstalacion;
            } catch (const db::DbError &e) {
                // The steps hold the ledger: a till that does not wait is refused
                // until they end, which loses nothing.
                if (Clasificar(e.descripcion) == Rechazo::Otro
                    && !e.descripcion.contains(QStringLiteral("in use"), Qt::CaseInsensitive)) {
                    QMutexLocker l(&mutex);
                    otros << e.descripcion;
                }
            }
        }
    };
    std::thread caja1(caja, 7u), caja2(caja, 8u);
    // The tills are selling before the install starts.
    for (;;) {
        QMutexLocker l(&mutex);
        if (vendidas.size() >= 5 || !otros.isEmpty())
            break;
        l.unlock();
        std::this_thread::yield();
    }

    ApuntarAlServidor();
    instalando = true;
    int intentos = 0;
    while (VersionInstalada() != kVersionMonedero && intentos < 300) {
        MensajeroGuion m;
        F_ConectarMonedero();
        ++intentos;
    }
    instalando = false;
    // Some more sales on the new engine, then the tills stop.
    const size_t alTerminar = [&] { QMutexLocker l(&mutex); return vendidas.size(); }();
    for (;;) {
        QMutexLocker l(&mutex);
        if (vendidas.size() >= alTerminar + 5 || !otros.isEmpty())
            break;
        l.unlock();
        std::this_thread::yield();
    }
    parar = true;
    caja1.join();
    caja2.join();

    ASSERT_EQ(VersionInstalada(), kVersionMonedero) << intentos << " attempts";
    EXPECT_TRUE(otros.isEmpty()) << otros.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(duranteLaInstalacion.load(), 0) << "no sale committed while the install ran";
    std::printf("[          ] %d attempts, %d sales in all, %d while installing\n", intentos, int(vendidas.size()),
                duranteLaInstalacion.load());

    db::Conexion c;
    c.setConnectionString(Cadena(true));
    c.abrir();
    c.beginTrans();
    for (const SaldoDistinto &d : SaldosDistintos(c))
        ADD_FAILURE() << "customer " << d.clienteId << ": ledger " << d.libro.toStdString() << ", running "
                      << d.corriente.toStdString() << ", attribute " << d.copia.toStdString() << ", months "
                      << d.meses.toStdString();
    EXPECT_EQ(MesesEmpresaDistintos(c), QStringList());
    // Every committed sale is held as posted with its payment debited once, on record.
    for (int docto : vendidas) {
        EXPECT_EQ(Entero(c, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = %1").arg(docto)),
                  1)
            << "sale " << docto;
        EXPECT_EQ(Uno(c, QStringLiteral("SELECT CAST(SUM(SALIDAS_IMPORTE - ENTRADAS_IMPORTE) AS VARCHAR(20)) "
                                        "FROM KVR_MONEDERO_PV WHERE DOCTO_PV_ID = %1 AND DOCTO_PV_DET_ID IS NULL")
                         .arg(docto)),
                  Uno(c, QStringLiteral("SELECT CAST(IMPORTE AS VARCHAR(20)) FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = %1")
                             .arg(docto)))
            << "sale " << docto;
        EXPECT_EQ(Uno(c, QStringLiteral("SELECT CAST(DEBITADO - IMPORTE AS VARCHAR(20)) FROM KVR_MONEDERO_COBROS "
                                        "WHERE DOCTO_PV_ID = %1")
                             .arg(docto)),
                  QStringLiteral("0.00"))
            << "sale " << docto;
    }
    c.commitTrans();
    c.cerrar();
}

// A till that has used the wallet and sits idle keeps the install from
// starting, and the message names it.
TEST_F(ActualizacionViva, AnIdleTillThatUsedTheWalletStopsTheInstallBeforeAnyChange)
{
    db::Conexion caja;
    caja.setConnectionString(Cadena(false));
    caja.abrir();
    caja.beginTrans();
    caja.ejecutar(
        QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(NuevoDocumento(caja, 'V', clientes[0], 5000, efectivo)));
    caja.commitTrans();

    ApuntarAlServidor();
    {
        MensajeroGuion m;
        F_ConectarMonedero();
        ASSERT_EQ(m.mostrados.size(), 1) << m.textos().join(QLatin1Char('\n')).toStdString();
        const Mensaje &aviso = m.mostrados.first();
        EXPECT_TRUE(aviso.texto.startsWith(QStringLiteral("Otras conexiones a la empresa DEMO están usando el monedero:")))
            << aviso.texto.toStdString();
        EXPECT_TRUE(aviso.texto.contains(QStringLiteral("SYSDBA desde 127.0.0.1"))) << aviso.texto.toStdString();
        EXPECT_TRUE(aviso.texto.contains(QStringLiteral("schema_tests"))) << aviso.texto.toStdString();
        EXPECT_EQ(aviso.icono, Icono::Advertencia);
    }
    EXPECT_EQ(VersionInstalada(), 9);

    caja.cerrar();
    MensajeroGuion m;
    F_ConectarMonedero();
    EXPECT_EQ(m.textos(), QStringList{kConectado});
    EXPECT_EQ(VersionInstalada(), kVersionMonedero);
}

} // namespace
} // namespace sx::test
