// SPDX-License-Identifier: Apache-2.0
// What a wallet-paid ticket costs the database does not grow with the shop's
// history: page fetches (the engine's own I/O counter of the attachment, not
// time) per ticket in a company with a long wallet history stay close to
// those in a new one.
#include "MonederoPrueba.h"
#include "TicketPrueba.h"
#include "schema/Scripts.h"

namespace sx::test {
namespace {

class Costo : public Monedero {
protected:
    // Page fetches of a whole ticket as a till writes it (header, line,
    // wallet payment, posting, commit), the mean of kTickets after one that
    // warms the attachment's metadata.
    double FetchesPorTicket(int articulo)
    {
        const int kTickets = 20;
        db::Conexion c;
        c.setConnectionString(QStringLiteral("Dbname=") + ruta + QStringLiteral(";NoWait=Y;Dialect=3;PWD=;UID=SYSDBA"));
        c.abrir();
        const QString contador = QStringLiteral(
            "SELECT I.MON$PAGE_FETCHES FROM MON$IO_STATS I JOIN MON$ATTACHMENTS A ON A.MON$STAT_ID = I.MON$STAT_ID "
            "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        qint64 desde = 0;
        for (int i = 0; i <= kTickets; ++i) {
            if (i == 1)
                desde = EnteroDe(c, contador);
            c.beginTrans();
            const int docto = NuevoTicket(c, 'V', cliente, articulo, 1000, formaMonedero);
            c.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(docto));
            c.commitTrans();
        }
        const qint64 hasta = EnteroDe(c, contador);
        c.cerrar();
        return double(hasta - desde) / kTickets;
    }
};

TEST_F(Costo, AWalletPaidTicketReadsOnlyItsOwnRowsWhateverTheHistory)
{
    // The ERP's own inventory and receivables documents are its business, not the wallet's.
    ASSERT_TRUE(erpsim::FijarIntegracion(ruta, false, false).ok);
    Acreditar(QStringLiteral("10000"));
    const double nueva = FetchesPorTicket(artDiez);

    // A long history: 200,000 wallet-paid tickets of other customers, each
    // with its payment row, its record, its ledger debit and held as posted,
    // written straight in (the ledger's own triggers set off and the figures
    // filled from the ledger afterwards, as the install does).
    const int kHistoria = 200000;
    Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_SALDOS INACTIVE"));
    Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_MESES INACTIVE"));
    Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_EMPRESA INACTIVE"));
    Ejecutar(ruta, QStringLiteral("ALTER TRIGGER DOCTOS_PV_COBROS_AI0 INACTIVE"));
    Ejecutar(ruta,
             QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE D INTEGER; DECLARE C INTEGER; DECLARE P INTEGER; "
                 "BEGIN WHILE (I < %1) DO BEGIN "
                 "D = GEN_ID(ID_DOCTOS, 1); P = GEN_ID(ID_DOCTOS, 1); "
                 "SELECT FIRST 1 SKIP (MOD(:I, 40)) CLIENTE_ID FROM CLIENTES ORDER BY CLIENTE_ID INTO :C; "
                 "INSERT INTO DOCTOS_PV (DOCTO_PV_ID, TIPO_DOCTO, FOLIO, FECHA, CLIENTE_ID, IMPORTE_NETO, "
                 "TOTAL_IMPUESTOS, APLICADO) VALUES (:D, 'V', 'H' || :D, DATEADD(-MOD(:I, 1000) DAY TO DATE "
                 "'2024-01-01'), :C, 10, 0, 'S'); "
                 "INSERT INTO DOCTOS_PV_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, FORMA_COBRO_ID, IMPORTE, "
                 "IMPORTE_MON_DOC) VALUES (:P, :D, %2, 10, 10); "
                 "INSERT INTO KVR_MONEDERO_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, FORMA_COBRO_ID, IMPORTE, "
                 "CLIENTE_ID, DEBITADO) VALUES (:P, :D, %2, 10, :C, 10); "
                 "INSERT INTO KVR_MONEDERO_DOCTOS (DOCTO_PV_ID) VALUES (:D); "
                 "INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, CLIENTE_ID, FECHA, FORMA_COBRO_ID, "
                 "PCTJE_MONEDERO, ENTRADAS_IMPORTE, SALIDAS_IMPORTE) VALUES (:D, 'V', :C, DATE '2023-06-01', %2, 0, "
                 "0, 10); "
                 "I = I + 1; END END")
                 .arg(kHistoria)
                 .arg(formaMonedero));
    Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_SALDOS ACTIVE"));
    Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_MESES ACTIVE"));
    Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_EMPRESA ACTIVE"));
    Ejecutar(ruta, QStringLiteral("ALTER TRIGGER DOCTOS_PV_COBROS_AI0 ACTIVE"));
    for (const QString &sql : schema::SentenciasSaldosDesdeLibro() + schema::SentenciasMesesDesdeLibro()
                                  + schema::SentenciasMesesEmpresaDesdeLibro())
        Ejecutar(ruta, sql);
    ASSERT_GE(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_PV WHERE DOCTO_PV_DET_ID IS NULL")).toInt(),
              kHistoria);

    const double historia = FetchesPorTicket(artDiez);
    std::printf("[          ] page fetches per ticket: %.1f new, %.1f with %d tickets of history (x%.2f)\n", nueva,
                historia, kHistoria, historia / nueva);
    EXPECT_LE(historia, nueva * 1.2);
    Cuadra(Libro());
}

} // namespace
} // namespace sx::test
