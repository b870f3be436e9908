// SPDX-License-Identifier: Apache-2.0
// The company's monthly totals: filled by their install step from the ledger,
// added to by the ledger's trigger, folded by their readers without losing
// what tills add meanwhile. (That every kind of movement keeps them equal to
// the ledger is checked wherever the engine tests call Cuadra.)
#include "BaseTemporal.h"
#include "MonederoPrueba.h"
#include "TicketPrueba.h"
#include "monedero/TotalesEmpresa.h"

namespace sx::test {
namespace {

class MesesEmpresa : public Monedero {
protected:
    void Abrir(db::Conexion &c)
    {
        c.setConnectionString(CadenaEmbebida(ruta));
        c.abrir();
    }
    // What a reader returns, in the form of MesesEmpresaLibro.
    static QStringList Leidos(const QVector<MesMonedero> &meses)
    {
        QStringList filas;
        for (const MesMonedero &m : meses)
            filas << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(m.mes.year())
                         .arg(m.mes.month())
                         .arg(m.mes.day())
                         .arg(TextoImporte(m.abonos), TextoImporte(m.pagos));
        return filas;
    }
    int Filas() { return Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_MESES_EMPRESA")).toInt(); }
    // Sales of 100, 200 and 300 in March and one of 400 in April: four rows.
    void CuatroVentas()
    {
        Acreditar(QStringLiteral("10"));
        Acreditar(QStringLiteral("20"));
        Acreditar(QStringLiteral("30"));
        erpsim::Documento abril = Docto('V', {Linea(artDiez, 1, 400)});
        abril.fecha = QDate(2024, 4, 3);
        CrearYAplicar(abril);
        ASSERT_EQ(MesesEmpresaLibro(), kMesesCuatroVentas);
        ASSERT_EQ(Filas(), 4);
    }
    const QStringList kMesesCuatroVentas{QStringLiteral("2024|3|1|60.00|0.00"), QStringLiteral("2024|4|1|40.00|0.00")};
};

// The reader sums what is committed when it starts, and folds it; a till's
// posting still open then is neither read nor folded away, and counts once
// it commits.
TEST_F(MesesEmpresa, AReaderFoldsTheMonthsItReadAndLeavesAnOpenPostingsRows)
{
    ASSERT_NO_FATAL_FAILURE(CuatroVentas());
    const QStringList &antes = kMesesCuatroVentas;

    db::Conexion caja, lector;
    Abrir(caja);
    Abrir(lector);
    caja.beginTrans();
    const int docto = NuevoTicket(caja, 'V', cliente, artDiez, 50000, efectivo, 3);
    caja.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(docto));

    EXPECT_EQ(Leidos(LeerMesesEmpresa(lector)), antes);
    EXPECT_FALSE(lector.enTransaccion());
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(MesesEmpresaGuardados(), antes);

    caja.commitTrans();
    const QStringList despues{QStringLiteral("2024|3|1|110.00|0.00"), QStringLiteral("2024|4|1|40.00|0.00")};
    EXPECT_EQ(MesesEmpresaLibro(), despues);
    EXPECT_EQ(MesesEmpresaGuardados(), despues);
    EXPECT_EQ(Leidos(LeerMesesEmpresa(lector)), despues);
    EXPECT_EQ(Filas(), 2);
    caja.cerrar();
    lector.cerrar();
}

// A row committed after the reader began (here by a trigger of the test, in
// an autonomous transaction, just as the fold starts deleting) is not among
// the rows it deletes.
TEST_F(MesesEmpresa, ARowCommittedWhileAReaderFoldsIsKept)
{
    ASSERT_NO_FATAL_FAILURE(CuatroVentas());
    Ejecutar(
        ruta,
        QStringLiteral("CREATE TRIGGER PRUEBA_INTERCALA FOR KVR_MONEDERO_MESES_EMPRESA BEFORE DELETE POSITION 0 AS "
                       "DECLARE X INTEGER; BEGIN "
                       "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'INTERCALADA') IS NULL) THEN BEGIN "
                       "X = RDB$SET_CONTEXT('USER_TRANSACTION', 'INTERCALADA', '1'); "
                       "IN AUTONOMOUS TRANSACTION DO "
                       "INSERT INTO KVR_MONEDERO_MESES_EMPRESA (MES, ABONOS, PAGOS) VALUES (DATE '2024-03-01', 1, 0); "
                       "END END"));
    db::Conexion lector;
    Abrir(lector);
    EXPECT_EQ(Leidos(LeerMesesEmpresa(lector)), kMesesCuatroVentas);
    lector.cerrar();
    EXPECT_EQ(MesesEmpresaGuardados(),
              (QStringList{QStringLiteral("2024|3|1|61.00|0.00"), QStringLiteral("2024|4|1|40.00|0.00")}));
    EXPECT_EQ(Filas(), 3);
}

// Two readers folding at once: the one that meets the other's deletes gives
// up its fold, not its figures.
TEST_F(MesesEmpresa, AFoldThatMeetsAnotherIsUndoneAndTheFiguresStand)
{
    ASSERT_NO_FATAL_FAILURE(CuatroVentas());
    const QStringList &meses = kMesesCuatroVentas;
    db::Conexion otro, lector;
    Abrir(otro);
    Abrir(lector);
    otro.beginTrans();
    otro.ejecutar(QStringLiteral("DELETE FROM KVR_MONEDERO_MESES_EMPRESA WHERE MES = DATE '2024-03-01'"));
    EXPECT_EQ(Leidos(LeerMesesEmpresa(lector)), meses);
    EXPECT_FALSE(lector.enTransaccion());
    otro.rollbackTrans();
    EXPECT_EQ(Filas(), 4);
    EXPECT_EQ(MesesEmpresaGuardados(), meses);
    // The next read folds.
    EXPECT_EQ(Leidos(LeerMesesEmpresa(lector)), meses);
    EXPECT_EQ(Filas(), 2);
    otro.cerrar();
    lector.cerrar();
}

// A company at version 14 upgrades: the totals come from its ledger, one row
// per month, and the step run again over totals gone wrong sets them right.
class MesesEmpresaDesde14 : public MesesEmpresa {
protected:
    void InstalarMonedero() override { InstalarHasta(13); }
};

TEST_F(MesesEmpresaDesde14, TheUpgradeFillsTheMonthsFromTheLedger)
{
    ASSERT_EQ(VersionInstalada(), 14);
    Acreditar(QStringLiteral("100"));
    CrearYAplicar(EjemploResuelto());
    OtroCliente o;
    ASSERT_NO_FATAL_FAILURE(CrearOtroCliente(&o));
    // 100 earned, 9.75 earned and 50 paid; the other customer's 30 in December.
    const QStringList meses{QStringLiteral("2023|12|1|30.00|0.00"), QStringLiteral("2024|3|1|109.75|50.00")};
    ASSERT_NO_FATAL_FAILURE(Instalar());
    EXPECT_EQ(MesesEmpresaGuardados(), meses);
    EXPECT_EQ(MesesEmpresaLibro(), meses);
    EXPECT_EQ(Filas(), 2);

    Ejecutar(ruta, QStringLiteral("DELETE FROM KVR_MONEDERO_MESES_EMPRESA WHERE MES = DATE '2023-12-01'"));
    Ejecutar(ruta,
             QStringLiteral("INSERT INTO KVR_MONEDERO_MESES_EMPRESA (MES, ABONOS, PAGOS) "
                            "VALUES (DATE '2024-03-01', 5, 0)"));
    Ejecutar(ruta, QStringLiteral("DELETE FROM KVR_VERSIONES_BD WHERE VERSION_BD >= %1").arg(kVersionTotalesEmpresa));
    ASSERT_NO_FATAL_FAILURE(Instalar());
    EXPECT_EQ(MesesEmpresaGuardados(), meses);
    EXPECT_EQ(Filas(), 2);

    // What is posted after the upgrade adds to them.
    ASSERT_TRUE(erpsim::Aplicar(ruta, o.deshecha).ok);
    Cuadra(QStringLiteral("40.00"), o.id);
    EXPECT_EQ(MesesEmpresaGuardados(),
              (QStringList{QStringLiteral("2023|12|1|30.00|0.00"), QStringLiteral("2024|3|1|119.75|50.00")}));
}

} // namespace
} // namespace sx::test
