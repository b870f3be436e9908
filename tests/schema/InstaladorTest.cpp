// SPDX-License-Identifier: Apache-2.0
// The install driver against a real stand-in company database: the register,
// every step, one transaction per step, and what the user is shown.
#include "EmpresaPrueba.h"
#include "TextosSistema.h"

#include "db/Sentencias.h"

#include <QDateTime>
#include <vector>

namespace sx::test {
namespace {

// The seven tables the tables step creates; Relaciones counts how many of them exist, so 7 means
// the step is fully in place and 0 means nothing of it stayed.
const QStringList kTablasMonedero = {
    QStringLiteral("KVR_FORMA_COBRO_MONEDERO"), QStringLiteral("KVR_POLITICAS_MONEDERO"),
    QStringLiteral("KVR_MONEDERO_PV"),          QStringLiteral("KVR_MONEDERO_ARTS"),
    QStringLiteral("KVR_MONEDERO_ARTS_LINEAS"), QStringLiteral("KVR_MONEDERO_ARTS_GRUPOS"),
    QStringLiteral("KVR_TIPOS_CLIENTES")};

// Each test starts from the fixture's fresh copy of the company, so objects created or register
// rows written in one test never reach another.
class Instalacion : public EmpresaPrueba {
protected:
    // Runs the driver, recording the steps it announces.
    std::vector<int> Conectar()
    {
        // Step numbers in the order the driver announces them. A step is announced before it runs,
        // so a failing step is still the last entry. For example, Rango(1, 2) with the installed
        // version left at 1 means step 2 failed.
        std::vector<int> pasos;
        // The callback is called once per announced step. It checks that the total is the latest
        // version, so progress is always reported against the full count, even when a run resumes
        // part way through.
        F_ConectarMonedero([&](int paso, int total) {
            EXPECT_EQ(total, kVersionMonedero);
            pasos.push_back(paso);
        });
        return pasos;
    }

    // The register's rows in version order, with the creation time included. Comparing two
    // snapshots shows that no row was added, removed or written again with a new time.
    QStringList Registro()
    {
        return Filas(ruta, QStringLiteral("SELECT VERSION_BD, MODULO, DESCRIPCION, FECHA_HORA_CREACION "
                                          "FROM KVR_VERSIONES_BD ORDER BY VERSION_BD"));
    }

    // RDB$RELATION_NAME is padded CHAR, so it is trimmed before the IN test. The names are pasted
    // into the SQL as quoted literals, so they must not contain quotes themselves.
    int Relaciones(const QStringList &nombres)
    {
        return Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) IN ('")
                               + nombres.join(QStringLiteral("','")) + QStringLiteral("')"))
            .toInt();
    }
};

// Both ends are inclusive. Rango(10, 10) is {10}, and a start above the end gives an empty vector.
std::vector<int> Rango(int desde, int hasta)
{
    std::vector<int> v;
    for (int i = desde; i <= hasta; ++i)
        v.push_back(i);
    return v;
}

// From an empty register the driver runs every step, from 1 to the latest, and shows only the
// connected notice.
TEST_F(Instalacion, FromNothingRunsEveryStepAndSaysSo)
{
    test::MensajeroGuion m;
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(Conectar(), Rango(1, kVersionMonedero));
    const QDateTime despues = QDateTime::currentDateTime().addSecs(1);

    // Exactly one message is shown: the connected notice, with the information icon and the
    // product title.
    ASSERT_EQ(m.mostrados.size(), 1);
    EXPECT_EQ(m.mostrados[0].texto, test::kConectado);
    EXPECT_EQ(m.mostrados[0].icono, Icono::Informacion);
    EXPECT_EQ(m.mostrados[0].titulo, QStringLiteral("Telvoro ..::Saldexa::.."));

    // These are indexed by version minus one. The four empty entries expect versions 6 to 9 to
    // read back as empty text. Each entry must match the stored text exactly, accents included.
    const char *descripciones[] = {
        "Creación de la tabla de versiones de la BD de SX",
        "Creacion de indeces de las tablas del SX",
        "Creacion de los triggres de las tablas del SX",
        "Creacion de los procedures de las tablas del SX",
        "Creacion de los permisos de las tablas, trigger y procedures del SX",
        "", "", "", "",
        "Creacion de los saldos por cliente del monedero del SX",
        "Creacion de los totales por mes del monedero del SX",
        "Creacion del registro de cobros con monedero del SX",
        "Creacion de los ajustes de saldo del monedero del SX",
        "Registro de cambios de articulos y claves del SX",
        "Creacion de los totales por mes de la empresa del monedero del SX"};
    erpsim::Consulta q = erpsim::Consultar(
        ruta, QStringLiteral("SELECT VERSION_BD, MODULO, DESCRIPCION, FECHA_HORA_CREACION FROM KVR_VERSIONES_BD "
                             "ORDER BY VERSION_BD"));
    ASSERT_TRUE(q.ok) << q.error.toStdString();
    // Together with the loop's check that VERSION_BD equals the running counter, this proves the
    // register holds exactly versions 1 to the latest, with no gaps and no duplicates.
    ASSERT_EQ(q.rs.recordCount(), kVersionMonedero);
    int version = 1;
    // The counter moves on together with the cursor, so each row is checked against the version it
    // should hold.
    for (q.rs.moveFirst(); !q.rs.eof(); q.rs.moveNext(), ++version) {
        SCOPED_TRACE(version);
        EXPECT_EQ(q.rs.campo(QStringLiteral("VERSION_BD")).aEntero(), version);
        EXPECT_EQ(q.rs.campo(QStringLiteral("MODULO")).aTexto(), QStringLiteral("SX"));
        EXPECT_EQ(q.rs.campo(QStringLiteral("DESCRIPCION")).aTexto(),
                  QString::fromUtf8(descripciones[version - 1]));
        // The text form of the timestamp is parsed with a fixed day-first format. A text that does
        // not parse gives an invalid QDateTime, and the ASSERT then stops this row.
        const QDateTime cuando =
            QDateTime::fromString(q.rs.campo(QStringLiteral("FECHA_HORA_CREACION")).aTexto(),
                                  QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        ASSERT_TRUE(cuando.isValid());
        EXPECT_GE(cuando, antes.addMSecs(-antes.time().msec()));
        EXPECT_LE(cuando, despues);
    }
    EXPECT_EQ(VersionInstalada(), kVersionMonedero);
    // No user attachment is left open, so the driver closes every connection it opened.
    EXPECT_EQ(Adjuntos(ruta), 0);
}

TEST_F(Instalacion, EveryObjectOfTheWalletIsInPlace)
{
    Instalar();
    // All seven tables of the tables step are present.
    EXPECT_EQ(Relaciones(kTablasMonedero), 7);
    // The procedures are matched by their trimmed names, so the count is 5 only if each of the
    // listed procedures exists.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE TRIM(RDB$PROCEDURE_NAME) IN "
                                         "('KVR_CALC_SALDO_MON','GET_KVR_MONEDERO_ART','KVR_ACTUALIZA_SALDO_CLIENTE',"
                                         "'KVR_COMPRUEBA_SALDO','KVR_CALCULA_MONEDERO')")),
              QStringLiteral("5"));
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE TRIM(RDB$TRIGGER_NAME) IN "
                                         "('KVR_POLITICAS_MONEDERO_BEFINS','KVR_MONEDERO_ARTS_BEFINS',"
                                         "'KVR_MONEDERO_ARTS_LINEAS_BEFINS','KVR_MONEDERO_ARTS_GRUPOS_BEFINS',"
                                         "'DOCTOS_PV_COBROS_AI0','DOCTOS_PV_COBROS_AU0','DOCTOS_PV_COBROS_AD0',"
                                         "'KVR_CLIENTES_SALDO')")),
              QStringLiteral("8"));
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE TRIM(RDB$EXCEPTION_NAME) IN "
                                         "('EX_SALDEXA','EX_MONEDERO_DEV')")),
              QStringLiteral("2"));
    // A scale of -2 means the balance column added to the customers' free fields keeps two
    // decimals.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT F.RDB$FIELD_SCALE FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                                         "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = "
                                         "'LIBRES_CLIENTES' AND R.RDB$FIELD_NAME = 'SALDO_MONEDERO'")),
              QStringLiteral("-2"));
    // The replaced posting procedures call the wallet.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM RDB$DEPENDENCIES WHERE RDB$DEPENDENT_NAME IN "
                                         "('APLICA_DOCTO_PV','DESAPLICA_DOCTO_PV') AND RDB$DEPENDED_ON_NAME IN "
                                         "('KVR_CALCULA_MONEDERO','KVR_ACTUALIZA_SALDO_CLIENTE')")),
              QStringLiteral("4"));

    // The ERP's role: all rights on the six catalogue/ledger tables and the
    // customer type flags, execute on the five procedures, nothing on the register.
    const QStringList privilegios = Filas(
        ruta, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), LIST(TRIM(RDB$PRIVILEGE), '') FROM "
                             "(SELECT RDB$RELATION_NAME, RDB$PRIVILEGE FROM RDB$USER_PRIVILEGES "
                             "WHERE RDB$USER = 'USUARIO_MICROSIP' AND (RDB$RELATION_NAME STARTING WITH 'KVR_' "
                             "OR RDB$RELATION_NAME = 'GET_KVR_MONEDERO_ART') ORDER BY RDB$PRIVILEGE) "
                             "GROUP BY 1 ORDER BY 1"));
    // The letters of each object come from the inner query sorted by privilege, which is why the
    // expected strings are alphabetical, for example D, I, R, S and U give DIRSU. X is execute and
    // G is usage of a generator. Objects are listed in name order.
    EXPECT_EQ(
        privilegios,
        (QStringList{"GET_KVR_MONEDERO_ART|X", "KVR_ACTUALIZA_SALDO_CLIENTE|X", "KVR_AJUSTA_SALDO|X",
                     // The record of article changes: its triggers write it for the ERP's users.
                     "KVR_ARTICULOS_CAMBIOS|IS", "KVR_BLOQUEA_SALDO|X", "KVR_CALCULA_MONEDERO|X", "KVR_CALC_SALDO_MON|X", "KVR_COMPRUEBA_SALDO|X",
                     "KVR_DEBITA_COBRO|X", "KVR_FORMA_COBRO_MONEDERO|DIRSU",
                     // Adjustments are written and read, never changed or deleted.
                     "KVR_MONEDERO_AJUSTES|IRS", "KVR_MONEDERO_AJUSTES_GEN|G",
                     "KVR_MONEDERO_ARTS|DIRSU", "KVR_MONEDERO_ARTS_GRUPOS|DIRSU",
                     "KVR_MONEDERO_ARTS_LINEAS|DIRSU", "KVR_MONEDERO_COBROS|DIRSU", "KVR_MONEDERO_DOCTOS|DIRSU",
                     "KVR_MONEDERO_MESES|DIRSU", "KVR_MONEDERO_MESES_EMPRESA|IS", "KVR_MONEDERO_PV|DIRSU", "KVR_MONEDERO_SALDOS|DIRSU",
                     "KVR_POLITICAS_MONEDERO|DIRSU", "KVR_QUITA_COBRO|X", "KVR_SUMA_MES|X",
                     "KVR_TIPOS_CLIENTES|DIRSU"}));

    // The record of article changes: both triggers active, each allowed to
    // write it, and the index its readers take by transaction number.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT TRIM(T.RDB$TRIGGER_NAME), TRIM(T.RDB$RELATION_NAME), "
                                         "T.RDB$TRIGGER_INACTIVE, (SELECT COUNT(*) FROM RDB$USER_PRIVILEGES P "
                                         "WHERE P.RDB$USER = T.RDB$TRIGGER_NAME AND P.RDB$RELATION_NAME = "
                                         "'KVR_ARTICULOS_CAMBIOS' AND P.RDB$PRIVILEGE = 'I') FROM RDB$TRIGGERS T "
                                         "WHERE T.RDB$TRIGGER_NAME IN ('KVR_ARTICULOS_CAMBIOS_AIUD', "
                                         "'KVR_CLAVES_ART_CAMBIOS_AIUD') ORDER BY 1")),
              (QStringList{"KVR_ARTICULOS_CAMBIOS_AIUD|ARTICULOS|0|1",
                           "KVR_CLAVES_ART_CAMBIOS_AIUD|CLAVES_ARTICULOS|0|1"}));
    // The index has exactly one segment, TRANSACCION, so readers that look up changes by
    // transaction number can use it.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE "
                                         "RDB$INDEX_NAME = 'KVR_ARTICULOS_CAMBIOS_TR'")),
              QStringList{QStringLiteral("TRANSACCION")});

    // The running balances, their key and cascade, the trigger that keeps
    // them, and the index a customer's rows are read in date order by.
    EXPECT_EQ(Relaciones({QStringLiteral("KVR_MONEDERO_SALDOS"), QStringLiteral("KVR_MONEDERO_DOCTOS")}), 2);
    // The LEFT JOIN gives a primary key no delete rule, which Filas writes as <null>. Ordering by
    // type puts FOREIGN KEY before PRIMARY KEY.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT TRIM(C.RDB$CONSTRAINT_TYPE), TRIM(R.RDB$DELETE_RULE) "
                                         "FROM RDB$RELATION_CONSTRAINTS C LEFT JOIN RDB$REF_CONSTRAINTS R "
                                         "ON R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
                                         "WHERE C.RDB$RELATION_NAME = 'KVR_MONEDERO_SALDOS' "
                                         "AND C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'FOREIGN KEY') ORDER BY 1")),
              (QStringList{"FOREIGN KEY|CASCADE", "PRIMARY KEY|<null>"}));
    // The trigger counts only when it is active, so an inactive trigger left over from a failed
    // step would fail this check.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = "
                                         "'KVR_MONEDERO_PV_SALDOS' AND RDB$TRIGGER_INACTIVE = 0")),
              QStringLiteral("1"));
    // The segments are listed in field position order, so the expected string checks both columns
    // and their order. With CLIENTE_ID first, one customer's rows are read in date order.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM "
                                         "(SELECT S.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S "
                                         "WHERE S.RDB$INDEX_NAME = 'KVR_MONEDERO_PV_CLIENTE_FECHA' "
                                         "ORDER BY S.RDB$FIELD_POSITION) S")),
              QStringList{QStringLiteral("CLIENTE_ID,FECHA")});

    // The monthly totals: one row per customer and month, gone with the
    // customer, kept by a trigger that runs after the running balance's, and
    // an index on the month for the home view.
    EXPECT_EQ(Filas(ruta,
                    QStringLiteral("SELECT TRIM(C.RDB$CONSTRAINT_TYPE), TRIM(R.RDB$DELETE_RULE), "
                                   "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S.RDB$FIELD_NAME "
                                   "FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                   "ORDER BY S.RDB$FIELD_POSITION) S) "
                                   "FROM RDB$RELATION_CONSTRAINTS C LEFT JOIN RDB$REF_CONSTRAINTS R "
                                   "ON R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
                                   "WHERE C.RDB$RELATION_NAME = 'KVR_MONEDERO_MESES' "
                                   "AND C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'FOREIGN KEY') ORDER BY 1")),
              (QStringList{"FOREIGN KEY|CASCADE|CLIENTE_ID", "PRIMARY KEY|<null>|CLIENTE_ID,MES"}));
    // Only active triggers are listed, ordered by sequence. The exact list shows there are three,
    // with the balance trigger at 0, the month trigger at 1 and the company trigger at 2, and no
    // other active trigger on the ledger.
    EXPECT_EQ(Filas(ruta,
                    QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_SEQUENCE FROM RDB$TRIGGERS "
                                   "WHERE RDB$RELATION_NAME = 'KVR_MONEDERO_PV' AND RDB$TRIGGER_INACTIVE = 0 "
                                   "ORDER BY RDB$TRIGGER_SEQUENCE")),
              (QStringList{"KVR_MONEDERO_PV_SALDOS|0", "KVR_MONEDERO_PV_MESES|1", "KVR_MONEDERO_PV_EMPRESA|2"}));
    // The month index has MES as its only column.
    EXPECT_EQ(Filas(ruta,
                    QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS S "
                                   "WHERE S.RDB$INDEX_NAME = 'KVR_MONEDERO_MESES_MES'")),
              QStringList{QStringLiteral("MES")});
}

// A second run on a fully installed company announces no step but still shows the connected
// notice.
TEST_F(Instalacion, AgainRunsNoStepWritesNothingAndSaysSo)
{
    Instalar();
    const QStringList antes = Registro();
    // GEN_ID with a step of 0 reads the generator without moving it. The later equal reading shows
    // the second run drew no catalogue id, for example for a second attribute row.
    const QString generador = Texto(ruta, QStringLiteral("SELECT GEN_ID(ID_CATALOGOS, 0) FROM RDB$DATABASE"));

    test::MensajeroGuion m;
    EXPECT_TRUE(Conectar().empty());
    EXPECT_EQ(m.textos(), QStringList{test::kConectado});
    EXPECT_EQ(Registro(), antes);
    // The attribute row for the balance column is still the only one.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM ATRIBUTOS WHERE NOMBRE_COLUMNA = 'SALDO_MONEDERO'")),
              QStringLiteral("1"));
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT GEN_ID(ID_CATALOGOS, 0) FROM RDB$DATABASE")), generador);
}

// With the register at version 4, the driver runs only the steps from 5 on.
TEST_F(Instalacion, FromVersionFourRunsOnlyTheMissingSteps)
{
    // After InstalarHasta(3) the installed version reads 4, and the driver continues from step 5.
    InstalarHasta(3);
    ASSERT_EQ(VersionInstalada(), 4);
    const QStringList primeros = Registro();

    test::MensajeroGuion m;
    EXPECT_EQ(Conectar(), Rango(5, kVersionMonedero));
    EXPECT_EQ(m.textos(), QStringList{test::kConectado});
    const QStringList registro = Registro();
    ASSERT_EQ(registro.size(), kVersionMonedero);
    // The first four register rows, timestamps included, are exactly as before, so rows already
    // present are never written again.
    EXPECT_EQ(registro.mid(0, 4), primeros);
    EXPECT_EQ(VersionInstalada(), kVersionMonedero);
}

TEST_F(Instalacion, AFailingStatementLeavesNothingOfItsStepAndTheNextRunResumes)
{
    // The ledger exists already, so statement 2 of the tables script fails
    // after statements 0 and 1 have run inside the step's transaction.
    Ejecutar(ruta, QStringLiteral("CREATE TABLE KVR_MONEDERO_PV (X INTEGER)"));

    {
        test::MensajeroGuion m;
        // Step 1 succeeds and step 2 fails. The empty message list shows that a failed step is not
        // reported to the user.
        EXPECT_EQ(Conectar(), Rango(1, 2));
        EXPECT_TRUE(m.mostrados.isEmpty()) << m.textos().join(QLatin1Char('\n')).toStdString();
    }
    // Step 1's register row is kept, because each step commits in its own transaction.
    EXPECT_EQ(VersionInstalada(), 1);
    EXPECT_EQ(Registro().size(), 1);
    // These two tables come from the statements that ran before the failing one. Their absence
    // shows the whole step rolled back.
    EXPECT_EQ(Relaciones({QStringLiteral("KVR_FORMA_COBRO_MONEDERO"), QStringLiteral("KVR_POLITICAS_MONEDERO")}), 0);
    EXPECT_EQ(Adjuntos(ruta), 0);

    // Once the conflicting table is gone, the next run resumes at step 2 and finishes.
    Ejecutar(ruta, QStringLiteral("DROP TABLE KVR_MONEDERO_PV"));
    test::MensajeroGuion m;
    EXPECT_EQ(Conectar(), Rango(2, kVersionMonedero));
    EXPECT_EQ(m.textos(), QStringList{test::kConectado});
    EXPECT_EQ(Relaciones(kTablasMonedero), 7);
}

// The running balances' tables are committed before their step (10); the
// step itself (fill, engine, grants) rolls back whole and runs again next time.
TEST_F(Instalacion, AFailedBalanceStepLeavesOnlyItsEmptyTablesAndTheNextRunResumes)
{
    // After InstalarHasta(8) the installed version reads 9, so step 10 comes next.
    InstalarHasta(8);
    ASSERT_EQ(VersionInstalada(), 9);
    // A table holding the name of the step's first procedure stops the step
    // after its fill.
    Ejecutar(ruta, QStringLiteral("CREATE TABLE KVR_BLOQUEA_SALDO (X INTEGER)"));
    // The lowest customer id, so that the ledger row belongs to an existing customer.
    const int cliente = Texto(ruta, QStringLiteral("SELECT MIN(CLIENTE_ID) FROM CLIENTES")).toInt();
    // A real document, so that the ledger row's DOCTO_PV_ID points at something that exists.
    const int docto = erpsim::CrearDocumento(ruta, erpsim::Documento{}).id;
    ASSERT_GT(docto, 0);
    // This ledger row has no document line and an income of 12.5 dated 1 May 2024. Once the step
    // completes, the fill turns it into the figures checked at the end of the test.
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, CLIENTE_ID, FECHA, "
                                  "ENTRADAS_IMPORTE) VALUES (%1, 'V', %2, DATE '2024-05-01', 12.5)")
                       .arg(docto)
                       .arg(cliente));

    // Counts the step's first procedure and the ledger's customer and date index. The result is 0
    // while the step keeps failing and 2 once it has run.
    const auto objetos = [&] {
        return Texto(ruta, QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = "
                                          "'KVR_BLOQUEA_SALDO') + (SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                          "RDB$INDEX_NAME = 'KVR_MONEDERO_PV_CLIENTE_FECHA') FROM RDB$DATABASE"));
    };
    // The run is repeated to show that a second failure leaves the same state: the step's tables
    // exist and are empty, nothing else of the step stays, and the register stays at 9.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        test::MensajeroGuion m;
        // Only step 10 is announced, so the driver stops at the step that failed and runs nothing
        // after it.
        EXPECT_EQ(Conectar(), Rango(10, 10));
        EXPECT_TRUE(m.mostrados.isEmpty()) << m.textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(VersionInstalada(), 9);
        EXPECT_EQ(Relaciones({QStringLiteral("KVR_MONEDERO_SALDOS"), QStringLiteral("KVR_MONEDERO_DOCTOS")}), 2);
        EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_SALDOS")), QStringLiteral("0"));
        EXPECT_EQ(objetos(), QStringLiteral("0"));
        EXPECT_EQ(Adjuntos(ruta), 0);
    }

    Ejecutar(ruta, QStringLiteral("DROP TABLE KVR_BLOQUEA_SALDO"));
    test::MensajeroGuion m;
    // With the blocking table dropped, the run resumes at step 10 and goes on to the latest.
    EXPECT_EQ(Conectar(), Rango(10, kVersionMonedero));
    EXPECT_EQ(m.textos(), QStringList{test::kConectado});
    EXPECT_EQ(VersionInstalada(), kVersionMonedero);
    EXPECT_EQ(objetos(), QStringLiteral("2"));
    // Only the seeded customer has a non-zero balance or a last movement date: 12.50 on
    // 01.05.2024.
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT CLIENTE_ID, CAST(SALDO AS VARCHAR(20)), FECHA_ULT_MOVTO "
                                         "FROM KVR_MONEDERO_SALDOS WHERE SALDO <> 0 OR FECHA_ULT_MOVTO IS NOT NULL")),
              QStringList{QStringLiteral("%1|12.50|01.05.2024").arg(cliente)});
    // Every other customer has its row too, empty.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM CLIENTES C WHERE NOT EXISTS(SELECT 1 FROM "
                                         "KVR_MONEDERO_SALDOS S WHERE S.CLIENTE_ID = C.CLIENTE_ID)")),
              QStringLiteral("0"));
    // The ledger row has no document line: a payment of -12.50 in its month.
    EXPECT_EQ(Filas(ruta,
                    QStringLiteral("SELECT CLIENTE_ID, MES, CAST(ABONOS AS VARCHAR(20)), "
                                   "CAST(PAGOS AS VARCHAR(20)) FROM KVR_MONEDERO_MESES")),
              QStringList{QStringLiteral("%1|01.05.2024|0.00|-12.50").arg(cliente)});
}

// The same for the monthly totals' step (11): its table stays, empty, and the
// step runs whole the next time.
TEST_F(Instalacion, AFailedMonthStepLeavesOnlyItsEmptyTableAndTheNextRunResumes)
{
    // After InstalarHasta(9) the installed version reads 10, so the month step, 11, comes next.
    InstalarHasta(9);
    ASSERT_EQ(VersionInstalada(), 10);
    // A table named after the step's procedure stops step 11, in the same way as in the balance
    // test above.
    Ejecutar(ruta, QStringLiteral("CREATE TABLE KVR_SUMA_MES (X INTEGER)"));
    const int cliente = Texto(ruta, QStringLiteral("SELECT MIN(CLIENTE_ID) FROM CLIENTES")).toInt();
    const int docto = erpsim::CrearDocumento(ruta, erpsim::Documento{}).id;
    ASSERT_GT(docto, 0);
    // An income of 4 on 31 May 2024. The month total is filed under the first day of its month,
    // 01.05.2024.
    Ejecutar(ruta,
             QStringLiteral("INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLIENTE_ID, "
                            "FECHA, ENTRADAS_IMPORTE) VALUES (%1, 'V', NULL, %2, DATE '2024-05-31', 4)")
                 .arg(docto)
                 .arg(cliente));

    const auto objetos = [&] {
        return Texto(ruta,
                     QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = "
                                    "'KVR_MONEDERO_PV_MESES') + (SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                    "RDB$INDEX_NAME = 'KVR_MONEDERO_MESES_MES') FROM RDB$DATABASE"));
    };
    test::MensajeroGuion fallo;
    EXPECT_EQ(Conectar(), Rango(11, 11));
    EXPECT_TRUE(fallo.mostrados.isEmpty()) << fallo.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(VersionInstalada(), 10);
    // The month table was committed before its step, so it stays after the failure, with no rows.
    EXPECT_EQ(Relaciones({QStringLiteral("KVR_MONEDERO_MESES")}), 1);
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_MESES")), QStringLiteral("0"));
    // Neither the month trigger nor the month index exists after the failed run.
    EXPECT_EQ(objetos(), QStringLiteral("0"));
    EXPECT_EQ(Adjuntos(ruta), 0);

    Ejecutar(ruta, QStringLiteral("DROP TABLE KVR_SUMA_MES"));
    test::MensajeroGuion m;
    // With the blocking table dropped, the next run starts at step 11 and finishes.
    EXPECT_EQ(Conectar(), Rango(11, kVersionMonedero));
    EXPECT_EQ(m.textos(), QStringList{test::kConectado});
    EXPECT_EQ(VersionInstalada(), kVersionMonedero);
    EXPECT_EQ(objetos(), QStringLiteral("2"));
    EXPECT_EQ(Filas(ruta,
                    QStringLiteral("SELECT CLIENTE_ID, MES, CAST(ABONOS AS VARCHAR(20)), "
                                   "CAST(PAGOS AS VARCHAR(20)) FROM KVR_MONEDERO_MESES")),
              QStringList{QStringLiteral("%1|01.05.2024|0.00|-4.00").arg(cliente)});
}

// A balance column that already exists on the customers' free fields makes the install stop.
TEST_F(Instalacion, TheBalanceColumnAlreadyThereStopsTheInstallAtVersionFour)
{
    Ejecutar(ruta, QStringLiteral("ALTER TABLE LIBRES_CLIENTES ADD SALDO_MONEDERO NUMERIC(15,2)"));
    test::MensajeroGuion m;
    // Steps 1 to 5 are announced and the fifth fails, so the installed version stays at 4. No
    // message is shown.
    EXPECT_EQ(Conectar(), Rango(1, 5));
    EXPECT_TRUE(m.mostrados.isEmpty());
    EXPECT_EQ(VersionInstalada(), 4);
    // Nothing of step 4 stayed: no attribute row, no exception.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM ATRIBUTOS WHERE NOMBRE_COLUMNA = 'SALDO_MONEDERO'")),
              QStringLiteral("0"));
    // The step's exception was rolled back along with the attribute row.
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'EX_SALDEXA'")),
              QStringLiteral("0"));
}

// Another module's row already holds version 1, so writing step 1's register row breaks the
// register's primary key.
TEST_F(Instalacion, AnotherModuleHoldingVersionOneStopsItWithTheKeyError)
{
    ASSERT_TRUE(F_CrearTablaVersiones());
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_VERSIONES_BD (VERSION_BD, MODULO) VALUES (1, 'XX')"));

    test::MensajeroGuion m;
    // The install stops at step 1 and shows the database's key error, with the error icon and the
    // common title.
    EXPECT_EQ(Conectar(), Rango(1, 1));
    ASSERT_EQ(m.mostrados.size(), 1);
    EXPECT_EQ(m.mostrados[0].icono, Icono::Error);
    EXPECT_EQ(m.mostrados[0].titulo, kTituloComun);
    EXPECT_TRUE(m.mostrados[0].texto.contains(QStringLiteral("KVR_VERSIONES_BD_PK")))
        << m.mostrados[0].texto.toStdString();
    // The register holds only the other module's row.
    EXPECT_EQ(Registro().size(), 1);
    // VersionInstalada reads 0 even though a row for version 1 exists, so it ignores rows
    // belonging to other modules.
    EXPECT_EQ(VersionInstalada(), 0);
    EXPECT_EQ(Relaciones(kTablasMonedero), 0);
}

// A register already above the latest version matches no step. The driver runs nothing, shows
// nothing (not even the connected notice) and leaves the register as it was.
TEST_F(Instalacion, ARegisterAboveTheLatestMatchesNoStep)
{
    ASSERT_TRUE(F_CrearTablaVersiones());
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_VERSIONES_BD (VERSION_BD, MODULO) VALUES (%1, 'SX')")
                       .arg(kVersionMonedero + 1));
    test::MensajeroGuion m;
    EXPECT_TRUE(Conectar().empty());
    EXPECT_TRUE(m.mostrados.isEmpty());
    EXPECT_EQ(Registro().size(), 1);
}

// Script names are looked up case-sensitively: the lowercase name fails just like an unknown one.
// A failing script shows no message.
TEST_F(Instalacion, ScriptsRunWholeOrFailAndUnknownNamesFail)
{
    test::MensajeroGuion m;
    db::Conexion c;
    ASSERT_TRUE(db::F_ConectarBD(c, db::BD_EMPRESA, true));
    EXPECT_FALSE(F_EjecutarScript(c, QStringLiteral("NO_EXISTE")));
    EXPECT_FALSE(F_EjecutarScript(c, QStringLiteral("crear_tablas_sx")));
    EXPECT_TRUE(F_EjecutarScript(c, QStringLiteral("CREAR_TABLAS_SX")));
    // A script run twice fails on its first statement.
    EXPECT_FALSE(F_EjecutarScript(c, QStringLiteral("CREAR_TABLAS_SX")));
    EXPECT_TRUE(m.mostrados.isEmpty());
    // Without the commit nothing stays.
    ASSERT_TRUE(db::F_DesconectarBD(c, false));
    EXPECT_EQ(Relaciones(kTablasMonedero), 0);
}

// The register table counts as existing once it is created, even with no rows, and an empty
// register reads as version 0.
TEST_F(Instalacion, TheRegisterTableIsSeenOnceCreatedEvenEmpty)
{
    test::MensajeroGuion m;
    EXPECT_FALSE(F_ExisteTabla(QStringLiteral("KVR_VERSIONES_BD")));
    EXPECT_TRUE(m.mostrados.isEmpty());
    ASSERT_TRUE(F_CrearTablaVersiones());
    EXPECT_TRUE(F_ExisteTabla(QStringLiteral("KVR_VERSIONES_BD")));
    EXPECT_EQ(VersionInstalada(), 0);
    // Created twice: the database's error is shown.
    EXPECT_FALSE(F_CrearTablaVersiones());
    // The second creation fails, and this time the database's error is shown once, with the error
    // icon.
    ASSERT_EQ(m.mostrados.size(), 1);
    EXPECT_EQ(m.mostrados[0].icono, Icono::Error);
    EXPECT_EQ(Adjuntos(ruta), 0);
}

// With the connection state pointed at a company that has no database file, nothing is installed
// or shown, and no file is created.
TEST_F(Instalacion, AMissingDatabaseShowsNothingAndCreatesNothing)
{
    ApuntarA(carpeta, QStringLiteral("NO_EXISTE"));
    test::MensajeroGuion m;
    EXPECT_FALSE(F_ExisteTabla(QStringLiteral("KVR_VERSIONES_BD")));
    EXPECT_TRUE(Conectar().empty());
    EXPECT_TRUE(m.mostrados.isEmpty());
    EXPECT_EQ(VersionInstalada(), 0);
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/NO_EXISTE.FDB")));
}

// Catalogue ids given as -1 are replaced with the next value of ID_CATALOGOS, while a positive id
// is kept as given.
TEST_F(Instalacion, TheIdsOfWalletCataloguesComeFromIdCatalogos)
{
    Instalar();
    // The current value, read without moving the generator. The first insert then gets this value
    // plus one.
    const qint64 antes = Texto(ruta, QStringLiteral("SELECT GEN_ID(ID_CATALOGOS, 0) FROM RDB$DATABASE")).toLongLong();
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE) VALUES (-1, 'A')"));
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE) VALUES (777, 'B')"));
    const int politica = Texto(ruta, QStringLiteral("SELECT POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO "
                                                    "WHERE NOMBRE = 'A'")).toInt();
    EXPECT_EQ(politica, antes + 1);
    EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT COUNT(*) FROM KVR_POLITICAS_MONEDERO WHERE POLITICA_MONEDERO_ID = 777")),
              QStringLiteral("1"));

    const int articulo = Texto(ruta, QStringLiteral("SELECT MIN(ARTICULO_ID) FROM ARTICULOS")).toInt();
    const int linea = Texto(ruta, QStringLiteral("SELECT MIN(LINEA_ARTICULO_ID) FROM LINEAS_ARTICULOS")).toInt();
    const int grupo = Texto(ruta, QStringLiteral("SELECT MIN(GRUPO_LINEA_ID) FROM GRUPOS_LINEAS")).toInt();
    const QString pol = QString::number(politica);
    // For each catalogue table: the table, its id column, the column that ties it to an article,
    // line or group, and an existing value for that column.
    const struct {
        const char *tabla;
        const char *id;
        const char *columna;
        int valor;
    } tablas[] = {{"KVR_MONEDERO_ARTS", "MONEDERO_ART_ID", "ARTICULO_ID", articulo},
                  {"KVR_MONEDERO_ARTS_LINEAS", "MONEDERO_ART_LINEA_ID", "LINEA_ARTICULO_ID", linea},
                  {"KVR_MONEDERO_ARTS_GRUPOS", "MONEDERO_ART_GRUPO_ID", "GRUPO_LINEA_ID", grupo}};
    // The ids follow on from the policy's id. The articles table should get antes + 2, the lines
    // table antes + 3 and the groups table antes + 4.
    qint64 esperado = antes + 1;
    for (const auto &t : tablas) {
        SCOPED_TRACE(t.tabla);
        const QString tabla = QString::fromLatin1(t.tabla), id = QString::fromLatin1(t.id),
                      columna = QString::fromLatin1(t.columna);
        Ejecutar(ruta, QStringLiteral("INSERT INTO %1 (%2, POLITICA_MONEDERO_ID, %3, PCTJE_MONEDERO) VALUES (-1, %4, %5, 1)")
                           .arg(tabla, id, columna, pol, QString::number(t.valor)));
        // Each table is empty before its insert, so the first row read is the one just written.
        EXPECT_EQ(Texto(ruta, QStringLiteral("SELECT %1 FROM %2").arg(id, tabla)).toLongLong(), ++esperado);
        // No id at all is refused.
        EXPECT_FALSE(erpsim::Ejecutar(ruta, QStringLiteral("INSERT INTO %1 (%2, POLITICA_MONEDERO_ID, %3) "
                                                           "VALUES (NULL, 777, %4)")
                                                 .arg(tabla, id, columna, QString::number(t.valor)))
                         .ok);
    }
}

// The attribute row's position is one past the customers' highest, whatever
// the articles' attributes hold.
struct CasoPosicion {
    // Used by the name generator at the end of the file as the test's name, so it must be a valid
    // identifier.
    const char *nombre;
    const char *preparacion;   // run before the install; may be empty
    // The POSICION expected on the balance attribute row.
    int posicion;
};

// Runs the install once for each position case, each on a fresh copy of the company.
class PosicionAtributo : public EmpresaPrueba, public ::testing::WithParamInterface<CasoPosicion> {};

TEST_P(PosicionAtributo, IsOnePastTheCustomersHighest)
{
    const CasoPosicion &c = GetParam();
    // An empty preparation is detected by its first character and skipped.
    if (*c.preparacion)
        Ejecutar(ruta, QString::fromUtf8(c.preparacion));
    Instalar();
    const QStringList fila = Filas(
        ruta, QStringLiteral("SELECT ATRIBUTO_ID, NOMBRE, CLAVE_OBJETO, POSICION, TIPO, LONGITUD, ESCALA, "
                             "CAST(VALOR_MINIMO AS INTEGER), CAST(VALOR_MAXIMO AS INTEGER) FROM ATRIBUTOS "
                             "WHERE NOMBRE_COLUMNA = 'SALDO_MONEDERO'"));
    // The install writes exactly one attribute row for the balance column.
    ASSERT_EQ(fila.size(), 1);
    const QStringList campos = fila[0].split(QLatin1Char('|'));
    // The id came from ID_CATALOGOS through the ERP's trigger.
    EXPECT_GT(campos[0].toInt(), 0);
    // The fields after the id: name, object, position, numeric type, length 15, scale 2, minimum 0
    // and maximum 999999.
    EXPECT_EQ(campos.mid(1), (QStringList{QStringLiteral("Saldo monedero"), QStringLiteral("CLIENTES"),
                                           QString::number(c.posicion), QStringLiteral("N"), QStringLiteral("15"),
                                           QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("999999")}));
}

// The sample company has eleven customer attributes, so the new row goes to 12. With none it goes
// to 1. Moving position 5 to 20 gives 21, which shows the position comes from the highest value
// and not from the number of rows.
INSTANTIATE_TEST_SUITE_P(
    Casos, PosicionAtributo,
    ::testing::Values(CasoPosicion{"ElevenCustomerAttributes", "", 12},
                      CasoPosicion{"NoCustomerAttributes", "DELETE FROM ATRIBUTOS WHERE CLAVE_OBJETO = 'CLIENTES'", 1},
                      CasoPosicion{"AGapUpToTwenty",
                                   "UPDATE ATRIBUTOS SET POSICION = 20 WHERE CLAVE_OBJETO = 'CLIENTES' AND POSICION = 5",
                                   21}),
    [](const auto &info) { return std::string(info.param.nombre); });

} // namespace
} // namespace sx::test
