// SPDX-License-Identifier: Apache-2.0
// The stand-in ERP's databases hold what the wallet and the program rely on:
// the objects, the domains, the queries run as the program writes them, the
// catalogue writes of the editors, and the sample data.
#include "LecturaPrueba.h"
#include "ErpFixture.h"
#include "erpsim/Erpsim.h"

#include <gtest/gtest.h>

namespace {

using namespace sx::erpsim;
using sx::test::ErpFixture;

// Converts a QString to std::string so gtest can print it in failure messages and compare it with
// C strings in EXPECT_EQ.
std::string s(const QString &t) { return t.toStdString(); }

// Runs the query and returns the first column of the first row as an integer. A failed query is
// reported with its SQL and engine error as a non-fatal expectation, and the test goes on. A
// failed query or an empty result gives -1, so a caller comparing against a count or an id also
// fails instead of reading garbage.
qint64 entero(const QString &ruta, const QString &sql)
{
    const Consulta q = Consultar(ruta, sql);
    EXPECT_TRUE(q.ok) << s(sql) << "\n" << s(q.error);
    // Checks eof before reading campo(0), so an empty result gives -1 instead of reading past the
    // end.
    return q.ok && !q.rs.eof() ? q.rs.campo(0).aEntero() : -1;
}

// Collects the first column of every row, in result order, as trimmed text. Trimming lets
// blank-padded CHAR values compare equal to plain strings such as "ACME" or "1".
QStringList columna(const QString &ruta, const QString &sql)
{
    Consulta q = Consultar(ruta, sql);
    EXPECT_TRUE(q.ok) << s(sql) << "\n" << s(q.error);
    QStringList l;
    // Rewinds to the first row before walking, so the whole result is read whatever the cursor
    // position was.
    for (q.rs.moveFirst(); !q.rs.eof(); q.rs.moveNext())
        l << q.rs.campo(0).aTexto().trimmed();
    return l;
}

// ---- Queries as the program and the wallet write them ----------------------

struct CasoConsulta {
    // Becomes the generated test name through the lambda at the end of the instantiation, so it
    // must be unique and use only letters, digits and underscores.
    const char *nombre;
    // The statement exactly as the program or the wallet sends it, stray spaces included, so the
    // engine is checked against the real text.
    const char *sql;
    // Lower bound on recordCount. A value of 0 only requires the statement to parse and run, which
    // is all the DOCTO_PV_ID = 0 probes can show.
    int filasMinimas;
};

// Combines ErpFixture's company database with one CasoConsulta parameter per generated test.
class ConsultasDelPrograma : public ErpFixture, public ::testing::WithParamInterface<CasoConsulta> {};

// Each case must run without error and return at least filasMinimas rows.
TEST_P(ConsultasDelPrograma, CorrenSobreLaEmpresa)
{
    const CasoConsulta &c = GetParam();
    // Runs against the fixture's company database, converting the UTF-8 literal to QString.
    const Consulta q = Consultar(erp().rutaEmpresa(), QString::fromUtf8(c.sql));
    ASSERT_TRUE(q.ok) << q.error.toStdString();
    EXPECT_GE(q.rs.recordCount(), c.filasMinimas);
}

// The minimum row counts depend on the sample data. For example, GruposLineas needs at least 5
// groups. BuscarPorNombre is capped by FIRST 50, so requiring 50 means at least fifty active
// articles have an 'a' in their lowercased name. ClientesYLineas uses ROWS 1 over a join, so it
// needs one row only.
INSTANTIATE_TEST_SUITE_P(
    Empresa, ConsultasDelPrograma,
    ::testing::Values(
        CasoConsulta{"SondaActivosFijos", "SELECT ACTIVO_FIJO_ID FROM ACTIVOS_FIJOS WHERE ACTIVO_FIJO_ID=1", 0},
        CasoConsulta{"GenCatalogoId", "EXECUTE PROCEDURE GEN_CATALOGO_ID", 1},
        CasoConsulta{"Registro", "EXECUTE PROCEDURE GET_ELEM_REGISTRY 0, 'PreferenciasEmpresa'", 1},
        CasoConsulta{"GruposLineas", "SELECT GRUPO_LINEA_ID, NOMBRE, ES_PREDET FROM GRUPOS_LINEAS ", 5},
        CasoConsulta{"LineasArticulos",
                     "SELECT LINEA_ARTICULO_ID, NOMBRE, GRUPO_LINEA_ID, ES_PREDET, '' AS NOMBRE_GRUPO FROM LINEAS_ARTICULOS ",
                     11},
        CasoConsulta{"Monedas", "SELECT MONEDA_ID, SIMBOLO, ES_PREDET FROM MONEDAS ", 3},
        CasoConsulta{"FormasCobro", "SELECT A.FORMA_COBRO_ID, A.NOMBRE, A.MONEDA_ID, A.TIPO FROM FORMAS_COBRO A", 8},
        CasoConsulta{"TiposClientes", "SELECT NOMBRE, A.TIPO_CLIENTE_ID, ES_PREDET FROM TIPOS_CLIENTES A", 5},
        CasoConsulta{"BuscarPorNombre",
                     "SELECT FIRST 50 A.NOMBRE AS NOMBRE_ARTICULO, CLAVE_ARTICULO, A.ARTICULO_ID, A.UNIDAD_VENTA, "
                     "CA.ROL_CLAVE_ART_ID, CA.CLAVE_ARTICULO_ID FROM (ARTICULOS A LEFT OUTER JOIN CLAVES_ARTICULOS CA "
                     "ON A.ARTICULO_ID=CA.ARTICULO_ID) WHERE A.ESTATUS='A' AND lower(A.NOMBRE) LIKE '%a%' ORDER BY A.NOMBRE",
                     50},
        CasoConsulta{"BuscarPorClave",
                     "SELECT CLAVE_ARTICULO, A.NOMBRE AS NOMBRE_ARTICULO, A.ARTICULO_ID, A.UNIDAD_VENTA, "
                     "CA.ROL_CLAVE_ART_ID, CA.CLAVE_ARTICULO_ID FROM (CLAVES_ARTICULOS CA INNER JOIN ARTICULOS A "
                     "ON CA.ARTICULO_ID=A.ARTICULO_ID) WHERE A.ESTATUS='A' AND lower(CLAVE_ARTICULO) LIKE 'her%' "
                     "ORDER BY CLAVE_ARTICULO",
                     5},
        CasoConsulta{"ArticuloPorClave",
                     "SELECT CA.CLAVE_ARTICULO, A.NOMBRE AS NOMBRE_ARTICULO, A.UNIDAD_VENTA AS UMED, A.ARTICULO_ID, "
                     "A.ES_JUEGO FROM (CLAVES_ARTICULOS CA INNER JOIN ARTICULOS A ON CA.ARTICULO_ID=A.ARTICULO_ID) "
                     "WHERE CLAVE_ARTICULO='HER-00001'",
                     1},
        CasoConsulta{"PosicionAtributos",
                     "SELECT MAX(POSICION) AS POSICION FROM ATRIBUTOS WHERE CLAVE_OBJETO='CLIENTES'", 1},
        CasoConsulta{"DocumentoDelMonedero",
                     "SELECT FECHA, CLIENTE_ID, (IMPORTE_NETO+TOTAL_IMPUESTOS) FROM DOCTOS_PV WHERE DOCTO_PV_ID = 0", 0},
        CasoConsulta{"RenglonesDelMonedero",
                     "SELECT DOCTO_PV_DET_ID, CLAVE_ARTICULO, ARTICULO_ID,PCTJE_DSCTO , (PRECIO_UNITARIO_IMPTO * UNIDADES) "
                     "FROM DOCTOS_PV_DET WHERE DOCTO_PV_ID = 0 ",
                     0},
        CasoConsulta{"CobrosDelMonedero",
                     "SELECT DOCTO_PV_COBRO_ID, FORMA_COBRO_ID, IMPORTE FROM DOCTOS_PV_COBROS WHERE DOCTO_PV_ID = 0", 0},
        CasoConsulta{"ClientesYLineas",
                     "SELECT C.NOMBRE, C.TIPO_CLIENTE_ID, A.LINEA_ARTICULO_ID, L.GRUPO_LINEA_ID, B.CLIENTE_ID "
                     "FROM CLIENTES C, ARTICULOS A, LINEAS_ARTICULOS L, LIBRES_CLIENTES B "
                     "WHERE B.CLIENTE_ID = C.CLIENTE_ID AND A.LINEA_ARTICULO_ID = L.LINEA_ARTICULO_ID ROWS 1",
                     1},
        CasoConsulta{"LigasDelDesaplicar",
                     "SELECT DOCTO_DEST_ID FROM DOCTOS_ENTRE_SIS WHERE CLAVE_SIS_DEST = 'CC' AND CLAVE_SIS_FTE = 'PV' "
                     "AND DOCTO_FTE_ID = 0 ORDER BY TIPO_DOCTO DESC",
                     0},
        CasoConsulta{"LigasPv",
                     "SELECT L.DOCTO_PV_FTE_ID, L.DOCTO_PV_DEST_ID, COUNT(D.DOCTO_PV_LIGA_ID) FROM DOCTOS_PV_LIGAS L "
                     "LEFT JOIN DOCTOS_PV_LIGAS_DET D ON D.DOCTO_PV_LIGA_ID = L.DOCTO_PV_LIGA_ID "
                     "GROUP BY L.DOCTO_PV_FTE_ID, L.DOCTO_PV_DEST_ID",
                     0},
        CasoConsulta{"InventariosYCuentas", "SELECT D.DOCTO_IN_ID, C.DOCTO_CC_ID FROM DOCTOS_IN D, DOCTOS_CC C", 0}),
    [](const ::testing::TestParamInfo<CasoConsulta> &i) { return std::string(i.param.nombre); });

// ---- Objects ------------------------------------------------------------------

class EsquemaEmpresa : public ErpFixture {};

// Reads each domain's row from the Firebird system table RDB$FIELDS and compares type, size,
// default, nullability and check clause with the table below.
TEST_F(EsquemaEmpresa, DominiosComoLosDefineElErp)
{
    // One expected domain definition. Zero in precision or longitud means that value is not
    // compared.
    struct Dominio {
        const char *nombre;
        int tipo;        // RDB$FIELD_TYPE: 8 INTEGER, 16 BIGINT, 14 CHAR, 37 VARCHAR, 35 TIMESTAMP, 12 DATE
        // Zero skips both the precision and the scale comparison (see the check after the type).
        int precision;   // numerics only
        // Stored negative: -6 means six decimal places, -2 means two.
        int escala;
        int longitud;    // characters, text only
        // Compared as the exact source text the engine keeps, e.g. "DEFAULT 0". An empty string
        // means no default, after COALESCE.
        const char *predeterminado;
        // True only when RDB$NULL_FLAG is exactly 1.
        bool noNulo;
        const char *validacion;
    };
    // PORCENTAJE_0 is type 8 with precision 9 and scale -6, a NUMERIC(9,6) held in an INTEGER.
    // IMPORTE_MONETARIO_0 is type 16 with precision 15 and scale -2, a NUMERIC(15,2) held in a
    // BIGINT.
    const Dominio dominios[] = {
        {"ENTERO_ID", 8, 0, 0, 0, "", false, ""},
        {"NOMBRE_MEDIO", 37, 0, 0, 50, "", false, ""},
        {"PORCENTAJE_0", 8, 9, -6, 0, "DEFAULT 0", true, "CHECK (VALUE >= 0)"},
        {"SI_NO_N", 14, 0, 0, 1, "DEFAULT 'N'", false, "CHECK (VALUE IN ('S', 'N'))"},
        {"USUARIO_TYPE", 37, 0, 0, 31, "DEFAULT USER", false, ""},
        {"FECHA_Y_HORA", 35, 0, 0, 0, "DEFAULT 'NOW'", false, ""},
        {"CLAVE_MAESTRO_TYPE", 37, 0, 0, 20, "", false, ""},
        {"FECHA", 12, 0, 0, 0, "", false, ""},
        {"IMPORTE_MONETARIO_0", 16, 15, -2, 0, "DEFAULT 0", true, "CHECK (VALUE >= 0)"},
    };
    for (const Dominio &d : dominios) {
        SCOPED_TRACE(d.nombre);
        // COALESCE turns absent attributes into 0 or '', so they compare with the zeros and empty
        // strings in the table instead of NULL. The domain name is substituted into '%1'.
        Consulta q = Consultar(erp().rutaEmpresa(),
                               QStringLiteral("SELECT RDB$FIELD_TYPE, COALESCE(RDB$FIELD_PRECISION, 0), RDB$FIELD_SCALE, "
                                              "COALESCE(RDB$CHARACTER_LENGTH, 0), COALESCE(RDB$DEFAULT_SOURCE, ''), "
                                              "COALESCE(RDB$NULL_FLAG, 0), COALESCE(RDB$VALIDATION_SOURCE, '') "
                                              "FROM RDB$FIELDS WHERE RDB$FIELD_NAME = '%1'")
                                   .arg(QLatin1String(d.nombre)));
        ASSERT_TRUE(q.ok) << s(q.error);
        // ASSERT inside the loop ends the whole test at the first missing domain, so the domains
        // after it are not checked.
        ASSERT_FALSE(q.rs.eof()) << "falta el dominio";
        EXPECT_EQ(q.rs.campo(0).aEntero(), d.tipo);
        // Only numeric domains carry a nonzero precision, so text and date domains skip the
        // precision and scale checks.
        if (d.precision) {
            EXPECT_EQ(q.rs.campo(1).aEntero(), d.precision);
            EXPECT_EQ(q.rs.campo(2).aEntero(), d.escala);
        }
        if (d.longitud) {
            EXPECT_EQ(q.rs.campo(3).aEntero(), d.longitud);
        }
        EXPECT_EQ(s(q.rs.campo(4).aTexto()), d.predeterminado);
        // The flag was coalesced to 0, so only an explicit 1 counts as NOT NULL.
        EXPECT_EQ(q.rs.campo(5).aEntero() == 1, d.noNulo);
        EXPECT_EQ(s(q.rs.campo(6).aTexto()), d.validacion);
    }
}

// Builds a scratch table typed with the domains and inserts a row that names only ID, so every
// other column takes its domain default.
TEST_F(EsquemaEmpresa, LosDominiosSeComportanComoDicen)
{
    const QString r = erp().rutaEmpresa();
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("CREATE TABLE PRUEBA_DOMINIOS (ID INTEGER, P PORCENTAJE_0, F SI_NO_N, "
                                           "U USUARIO_TYPE, T FECHA_Y_HORA, I IMPORTE_MONETARIO_0)")));
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("INSERT INTO PRUEBA_DOMINIOS (ID) VALUES (1)")));
    Consulta q = Consultar(r, QStringLiteral("SELECT P, F, U, T, I FROM PRUEBA_DOMINIOS"));
    ASSERT_TRUE(q.ok) << s(q.error);
    // The defaults are PORCENTAJE_0 giving 0, SI_NO_N giving 'N', and USUARIO_TYPE's DEFAULT USER
    // giving the connecting user, SYSDBA here. FECHA_Y_HORA's 'NOW' gives a non-null timestamp,
    // and IMPORTE_MONETARIO_0 gives 0.
    EXPECT_EQ(q.rs.campo(0).aDoble(), 0.0);
    EXPECT_EQ(s(q.rs.campo(1).aTexto()), "N");
    EXPECT_EQ(s(q.rs.campo(2).aTexto()), "SYSDBA");
    EXPECT_FALSE(q.rs.campo(3).esNulo());
    EXPECT_EQ(q.rs.campo(4).aDoble(), 0.0);

    // Six decimals kept for a percentage; negatives and other flags refused.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("UPDATE PRUEBA_DOMINIOS SET P = 2.1234567")));
    // With scale 6, 2.1234567 rounds at the seventh decimal: 2.123456|7 becomes 2.123457.
    EXPECT_EQ(s(sx::test::Leer(r, QStringLiteral("SELECT P FROM PRUEBA_DOMINIOS")).aTexto()), "2.123457");
    // Each statement breaks exactly one rule. The smallest negative percentage and -0.01 both fail
    // CHECK (VALUE >= 0), 'X' fails the S/N check, and NULL fails PORCENTAJE_0's NOT NULL.
    for (const char *malo : {"UPDATE PRUEBA_DOMINIOS SET P = -0.000001", "UPDATE PRUEBA_DOMINIOS SET I = -0.01",
                             "UPDATE PRUEBA_DOMINIOS SET F = 'X'", "UPDATE PRUEBA_DOMINIOS SET P = NULL"})
        EXPECT_FALSE(Ejecutar(r, QString::fromUtf8(malo))) << malo;
}

// Requires exactly one generator, one role and one procedure of each name, and that each
// procedure's parameter names match in declared order.
TEST_F(EsquemaEmpresa, GeneradorRolYProcedimientos)
{
    const QString r = erp().rutaEmpresa();
    // ID_CATALOGOS is the sequence GEN_CATALOGO_ID and the -1 inserts draw from, as the later
    // tests show.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'ID_CATALOGOS'")), 1);
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'USUARIO_MICROSIP'")), 1);

    // Expected input and output parameter names of one procedure. An empty list means it has none
    // of that kind.
    struct Proc {
        const char *nombre;
        QStringList entradas;
        QStringList salidas;
    };
    // For example, GET_ELEM_REGISTRY takes V_PADRE_ID and V_NOMBRE and returns ELEM_ID and VALOR.
    // The APLICA_ and DESAPLICA_ procedures return nothing.
    const Proc procs[] = {
        {"GEN_CATALOGO_ID", {}, {"CATALOGO_ID"}},
        {"GET_ELEM_REGISTRY", {"V_PADRE_ID", "V_NOMBRE"}, {"ELEM_ID", "VALOR"}},
        {"GET_CLAVE_ART", {"V_ARTICULO_ID"}, {"CLAVE_ARTICULO"}},
        {"APLICA_DOCTO_PV", {"V_DOCTO_PV_ID"}, {}},
        {"DESAPLICA_DOCTO_PV", {"V_DOCTO_PV_ID"}, {}},
        {"APLICA_COBRO_CC_PV", {"V_DOCTO_PV_ID"}, {}},
        {"APLICA_OVTA_PV", {"V_DOCTO_PV_ID"}, {}},
        {"APLICA_VTA_PV", {"V_DOCTO_PV_ID", "V_INTEG_IN", "V_METODO_COSTEO", "V_INTEG_CC", "V_CLIENTE_EVENTUAL_ID"}, {}},
        {"APLICA_VTARET_PV", {"V_DOCTO_PV_ID"}, {}},
        {"APLICA_DEVVTA_PV", {"V_DOCTO_PV_ID", "V_INTEG_IN", "V_METODO_COSTEO", "V_INTEG_CC", "V_CLIENTE_EVENTUAL_ID"}, {}},
        {"APLICA_FAC_PV", {"V_DOCTO_PV_ID", "V_INTEG_CC"}, {}},
        {"RECALC_ESTATUS_DOCTO_PV", {"V_DOCTO_PV_ID"}, {}},
        {"DESAPLICA_OVTA_PV", {"V_DOCTO_PV_ID"}, {}},
        {"DESAPLICA_DEV_PV", {"V_DOCTO_PV_ID"}, {}},
        {"DESAPLICA_FAC_PV", {"V_DOCTO_PV_ID", "V_INTEG_CC"}, {}},
    };
    for (const Proc &p : procs) {
        SCOPED_TRACE(p.nombre);
        // Only %1 is filled here; %2 is left for the parameter type, 0 for inputs and 1 for
        // outputs. TRIM drops the CHAR padding of the system names, and ORDER BY puts the list in
        // call order.
        const QString base = QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                            "WHERE RDB$PROCEDURE_NAME = '%1' AND RDB$PARAMETER_TYPE = %2 "
                                            "ORDER BY RDB$PARAMETER_NUMBER")
                                 .arg(QLatin1String(p.nombre));
        EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1'")
                                .arg(QLatin1String(p.nombre))),
                  1);
        // QStringList equality checks both the names and their order, so a reordered or renamed
        // parameter fails.
        EXPECT_EQ(columna(r, base.arg(0)), p.entradas);
        EXPECT_EQ(columna(r, base.arg(1)), p.salidas);
    }
}

// Every table the wallet's foreign keys name has its key, with the cascades the
// wallet adds on top working through the ERP's own keys.
TEST_F(EsquemaEmpresa, LasLlavesQueNombraElMonederoExisten)
{
    // For each referenced table and column, creates a scratch table and adds a foreign key with ON
    // DELETE CASCADE. The engine accepts a foreign key only when the referenced column carries a
    // primary key or unique constraint.
    const QString r = erp().rutaEmpresa();
    const char *const referencias[][2] = {
        {"FORMAS_COBRO", "FORMA_COBRO_ID"},       {"CLIENTES", "CLIENTE_ID"},
        {"DOCTOS_PV", "DOCTO_PV_ID"},             {"DOCTOS_PV_DET", "DOCTO_PV_DET_ID"},
        {"ARTICULOS", "ARTICULO_ID"},             {"LINEAS_ARTICULOS", "LINEA_ARTICULO_ID"},
        {"GRUPOS_LINEAS", "GRUPO_LINEA_ID"},      {"TIPOS_CLIENTES", "TIPO_CLIENTE_ID"},
    };
    // Numbers the scratch tables PRUEBA_FK_1 to PRUEBA_FK_8, so each reference gets its own table
    // and constraint name.
    int n = 0;
    for (const auto &ref : referencias) {
        const QString tabla = QStringLiteral("PRUEBA_FK_%1").arg(++n);
        // Typing X with the ENTERO_ID domain matches the INTEGER keys it will reference.
        ASSERT_TRUE(Ejecutar(r, QStringLiteral("CREATE TABLE %1 (X ENTERO_ID /* ENTERO_ID = INTEGER */)").arg(tabla)));
        const Resultado fk = Ejecutar(r, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %1_FK FOREIGN KEY (X) REFERENCES "
                                                        "%2 (%3) ON DELETE CASCADE;")
                                             .arg(tabla, QLatin1String(ref[0]), QLatin1String(ref[1])));
        // EXPECT rather than ASSERT, so one missing key still lets the remaining references be
        // checked. The table name and engine error are reported.
        EXPECT_TRUE(fk) << ref[0] << ": " << s(fk.error);
    }
}

// Runs the catalogue editors' statements, which name only some columns. They succeed only if every
// unnamed column is nullable or has a default.
TEST_F(EsquemaEmpresa, EscriturasDeLosEditoresNombrandoSoloSusColumnas)
{
    const QString r = erp().rutaEmpresa();
    const int peso = sx::test::IdDe(r, QStringLiteral("MONEDAS"), QStringLiteral("Peso mexicano"));
    // Requires the peso currency's id to be above 1 before the payment method refers to it.
    ASSERT_GT(peso, 1);
    // Two fresh ids from GEN_CATALOGO_ID, one for the payment method and one for the customer
    // type, so the inserts cannot collide with sample rows.
    const qint64 idForma = sx::test::Leer(r, QStringLiteral("EXECUTE PROCEDURE GEN_CATALOGO_ID")).aEntero();
    const qint64 idTipo = sx::test::Leer(r, QStringLiteral("EXECUTE PROCEDURE GEN_CATALOGO_ID")).aEntero();
    // The order matters. Each UPDATE needs the row its INSERT created, and the added
    // SALDO_MONEDERO column is what the attribute row below names. The doubled quote in
    // 'cliente''s' is the SQL escape for an apostrophe. Timestamps use the day.month.year literal
    // form.
    const QStringList sentencias = {
        QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, MONEDA_ID, TIPO, USUARIO_ULT_MODIF, "
                       "FECHA_HORA_ULT_MODIF) VALUES (%1,'Vale de cortesía', %2,'O', 'SYSDBA','12.03.2025 14:05:09')")
            .arg(idForma)
            .arg(peso),
        QStringLiteral("UPDATE FORMAS_COBRO SET NOMBRE='Vale del cliente''s', MONEDA_ID = %2, TIPO = 'E', "
                       "USUARIO_ULT_MODIF='SYSDBA', FECHA_HORA_ULT_MODIF='01.02.2025 08:00:00', USUARIO_AUT_MODIF='SYSDBA' "
                       "WHERE FORMA_COBRO_ID=%1")
            .arg(idForma)
            .arg(peso),
        QStringLiteral("INSERT INTO TIPOS_CLIENTES (TIPO_CLIENTE_ID, NOMBRE, ES_PREDET, USUARIO_CREADOR) VALUES (%1,'Socios', "
                       "'N','SYSDBA')")
            .arg(idTipo),
        QStringLiteral("UPDATE TIPOS_CLIENTES SET NOMBRE='Socios oro', USUARIO_ULT_MODIF='SYSDBA' WHERE TIPO_CLIENTE_ID=%1")
            .arg(idTipo),
        QStringLiteral("ALTER TABLE LIBRES_CLIENTES ADD SALDO_MONEDERO NUMERIC(15,2);"),
    };
    // Each statement is checked and reported with its SQL and error. The loop continues after a
    // failure, so later statements still run.
    for (const QString &sql : sentencias) {
        const Resultado res = Ejecutar(r, sql);
        EXPECT_TRUE(res) << s(sql) << "\n" << s(res.error);
    }
    // The value read back must be the UPDATE's literal, so nothing that runs on update may replace
    // FECHA_HORA_ULT_MODIF.
    EXPECT_EQ(s(sx::test::Leer(r, QStringLiteral("SELECT FECHA_HORA_ULT_MODIF FROM FORMAS_COBRO WHERE FORMA_COBRO_ID = %1")
                                 .arg(idForma))
                    .aTexto()),
              "01.02.2025 08:00:00");

    // The wallet's attribute row: id -1 is replaced from ID_CATALOGOS.
    const qint64 antes = sx::test::Leer(r, QStringLiteral("SELECT GEN_ID(ID_CATALOGOS, 0) FROM RDB$DATABASE")).aEntero();
    // GEN_ID(ID_CATALOGOS, 0) read the current value without advancing it. If it was 500, the -1
    // below must become 501, because nothing else draws from the sequence in between.
    const Resultado atributo = Ejecutar(
        r, QStringLiteral("INSERT INTO ATRIBUTOS (ATRIBUTO_ID, NOMBRE, NOMBRE_COLUMNA, CLAVE_OBJETO, POSICION, TIPO, LONGITUD, "
                          "ESCALA, VALOR_MINIMO, VALOR_MAXIMO) VALUES (-1, 'Saldo monedero', 'SALDO_MONEDERO', 'CLIENTES', "
                          "12, 'N', 15, 2, 0, 999999);"));
    ASSERT_TRUE(atributo) << s(atributo.error);
    // Looks the row up by column name, since its id is only known after the insert.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT ATRIBUTO_ID FROM ATRIBUTOS WHERE NOMBRE_COLUMNA = 'SALDO_MONEDERO'")),
              antes + 1);
}

// Checks which catalogue deletions the ERP refuses while rows still use them, and which child rows
// a deleted document or article takes with it.
TEST_F(EsquemaEmpresa, BorradosQueElErpRechazaYLosQueArrastra)
{
    const QString r = erp().rutaEmpresa();
    const int efectivo = sx::test::IdDe(r, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
    const int cheque = sx::test::IdDe(r, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Cheque"));
    const int mostrador = sx::test::IdDe(r, QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mostrador"));
    const int empleados = sx::test::IdDe(r, QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Empleados"));
    // FIRST 1 keeps the lookup to one row even if the key appeared more than once.
    const int articulo = static_cast<int>(
        entero(r, QStringLiteral("SELECT FIRST 1 ARTICULO_ID FROM CLAVES_ARTICULOS WHERE CLAVE_ARTICULO = 'HER-00001'")));

    // A sale of the article paid with the cash method, so that payment method is in use.
    Documento d;
    d.lineas = {LineaDocto{articulo, 1, 100}};
    d.cobros = {CobroDocto{efectivo, 100}};
    const Resultado venta = CrearDocumento(r, d);
    ASSERT_TRUE(venta) << s(venta.error);
    // A return (tipo 'D') tied to the sale through origenId. It keeps the article referenced after
    // the sale is gone.
    Documento dev;
    dev.tipo = 'D';
    dev.lineas = {LineaDocto{articulo, 1, 100}};
    dev.origenId = venta.id;
    const Resultado devolucion = CrearDocumento(r, dev);
    ASSERT_TRUE(devolucion) << s(devolucion.error);

    // Used by a payment or by customers: refused; unused: gone.
    EXPECT_FALSE(Ejecutar(r, QStringLiteral("DELETE FROM FORMAS_COBRO WHERE FORMA_COBRO_ID = %1").arg(efectivo)));
    // The Mostrador customer type is still used by customers, so its deletion must fail.
    EXPECT_FALSE(Ejecutar(r, QStringLiteral("DELETE FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=%1").arg(mostrador)));
    // Cheque is not used by any payment created here, so it can be deleted.
    EXPECT_TRUE(Ejecutar(r, QStringLiteral("DELETE FROM FORMAS_COBRO WHERE FORMA_COBRO_ID = %1").arg(cheque)));
    // Moves the Empleados customers to Mostrador first. Without this step, the Empleados deletion
    // below would be refused like Mostrador's.
    EXPECT_TRUE(Ejecutar(r, QStringLiteral("UPDATE CLIENTES SET TIPO_CLIENTE_ID = %1 WHERE TIPO_CLIENTE_ID = %2")
                                .arg(mostrador)
                                .arg(empleados)));
    EXPECT_TRUE(Ejecutar(r, QStringLiteral("DELETE FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=%1").arg(empleados)));

    // A document takes its lines, payments and links with it.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("DELETE FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(venta.id)));
    // After the sale is deleted, none of its lines or payments may remain.
    for (const char *t : {"DOCTOS_PV_DET", "DOCTOS_PV_COBROS"})
        EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DOCTO_PV_ID = %2").arg(QLatin1String(t)).arg(venta.id)),
                  0)
            << t;
    // Counts the whole link tables, so no link row may survive from any document.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM DOCTOS_PV_LIGAS")), 0);
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM DOCTOS_PV_LIGAS_DET")), 0);

    // An article still on a document stays; once free, its keys go with it.
    EXPECT_FALSE(Ejecutar(r, QStringLiteral("DELETE FROM ARTICULOS WHERE ARTICULO_ID = %1").arg(articulo)));
    // The return still references the article, which is why the article deletion just before had
    // to fail. Once the return is gone, the article can be deleted.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("DELETE FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(devolucion.id)));
    EXPECT_TRUE(Ejecutar(r, QStringLiteral("DELETE FROM ARTICULOS WHERE ARTICULO_ID = %1").arg(articulo)));
    // Deleting the article must also remove its keys.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM CLAVES_ARTICULOS WHERE ARTICULO_ID = %1").arg(articulo)), 0);
}

// ---- Procedures -------------------------------------------------------------------

TEST_F(EsquemaEmpresa, GenCatalogoIdDaIdsCrecientesPorEncimaDeLosCatalogos)
{
    // Collects the highest id used across the catalogue tables, so the generator must already be
    // above every one of them.
    const QString r = erp().rutaEmpresa();
    qint64 maximo = 0;
    for (const char *sql : {"SELECT MAX(MONEDA_ID) FROM MONEDAS", "SELECT MAX(FORMA_COBRO_ID) FROM FORMAS_COBRO",
                            "SELECT MAX(TIPO_CLIENTE_ID) FROM TIPOS_CLIENTES", "SELECT MAX(CLIENTE_ID) FROM CLIENTES",
                            "SELECT MAX(ARTICULO_ID) FROM ARTICULOS", "SELECT MAX(CLAVE_ARTICULO_ID) FROM CLAVES_ARTICULOS",
                            "SELECT MAX(ATRIBUTO_ID) FROM ATRIBUTOS"})
        maximo = std::max(maximo, entero(r, QString::fromUtf8(sql)));
    qint64 anterior = maximo;
    // Three calls in a row. Each id must be strictly greater than the one before, and the first
    // must exceed every existing catalogue id.
    for (int i = 0; i < 3; ++i) {
        const Consulta q = Consultar(r, QStringLiteral("EXECUTE PROCEDURE GEN_CATALOGO_ID"));
        ASSERT_TRUE(q.ok) << s(q.error);
        // Confirms the output column is named CATALOGO_ID before reading it by that name.
        ASSERT_TRUE(q.rs.tieneCampo(QStringLiteral("CATALOGO_ID")));
        const qint64 id = q.rs.campo(QStringLiteral("CATALOGO_ID")).aEntero();
        EXPECT_GT(id, anterior);
        anterior = id;
    }
    // A catalogue row inserted with -1 draws from the same sequence.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("INSERT INTO GRUPOS_LINEAS (GRUPO_LINEA_ID, NOMBRE) VALUES (-1, 'Jardinería')")));
    // Exactly anterior + 1 means the -1 insert drew the very next value from the same sequence,
    // with step 1 and no other draw in between.
    EXPECT_EQ(sx::test::IdDe(r, QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Jardinería")), anterior + 1);
}

TEST_F(EsquemaEmpresa, GetClaveArtDaLaClavePrincipal)
{
    const QString r = erp().rutaEmpresa();
    // All three articles go in the "Varios" line found by name.
    const int linea = sx::test::IdDe(r, QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Varios"));
    // The first article gets two keys and is expected to report BRU-01. The other two are created
    // without keys.
    const Resultado conVarias = CrearArticulo(r, QStringLiteral("Brújula de bolsillo"), linea,
                                              {QStringLiteral("BRU-01"), QStringLiteral("7501111111111")});
    const Resultado sinPrincipal = CrearArticulo(r, QStringLiteral("Silbato"), linea, {});
    const Resultado sinClaves = CrearArticulo(r, QStringLiteral("Globo"), linea, {});
    ASSERT_TRUE(conVarias && sinPrincipal && sinClaves);
    // The bar code was inserted before a main key given later: the main key still wins.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, "
                                           "ROL_CLAVE_ART_ID) VALUES (-1, '7502222222222', %1, 18)")
                                .arg(sinPrincipal.id)));

    // The expected result for each article. nula marks a NULL result, which also reads back as
    // empty text.
    const struct {
        int articulo;
        const char *clave;
        bool nula;
    } casos[] = {{conVarias.id, "BRU-01", false}, {sinPrincipal.id, "7502222222222", false}, {sinClaves.id, "", true}};
    // With only the role-18 key added above, that key is what sinPrincipal returns. The article
    // with no keys returns NULL.
    for (const auto &c : casos) {
        const Consulta q = Consultar(r, QStringLiteral("EXECUTE PROCEDURE GET_CLAVE_ART (%1)").arg(c.articulo));
        ASSERT_TRUE(q.ok) << s(q.error);
        // Text and nullness are checked separately, because NULL and an empty string both give ""
        // here.
        EXPECT_EQ(s(q.rs.campo(QStringLiteral("CLAVE_ARTICULO")).aTexto()), c.clave);
        EXPECT_EQ(q.rs.campo(QStringLiteral("CLAVE_ARTICULO")).esNulo(), c.nula);
    }
    // Adds a role-17 key after the role-18 one. The main key must then win regardless of insertion
    // order.
    ASSERT_TRUE(Ejecutar(r, QStringLiteral("INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, "
                                           "ROL_CLAVE_ART_ID) VALUES (-1, 'SIL-01', %1, 17)")
                                .arg(sinPrincipal.id)));
    // The procedure is called a second time for the same article, now expecting the role-17 key.
    EXPECT_EQ(s(sx::test::Leer(r, QStringLiteral("EXECUTE PROCEDURE GET_CLAVE_ART (%1)").arg(sinPrincipal.id)).aTexto()), "SIL-01");
}

TEST_F(EsquemaEmpresa, RegistroLeidoPorGetElemRegistry)
{
    const QString r = erp().rutaEmpresa();
    // Reads a child of the root PreferenciasEmpresa entry straight from REGISTRY, joining child to
    // parent. This bypasses the procedure, so it shows what the setters below actually stored.
    auto valor = [&](const QString &nombre) {
        return sx::test::Leer(r, QStringLiteral("SELECT R.VALOR FROM REGISTRY P JOIN REGISTRY R ON R.PADRE_ID = P.ELEMENTO_ID "
                                           "WHERE P.PADRE_ID = 0 AND P.NOMBRE = 'PreferenciasEmpresa' AND R.NOMBRE = '%1'")
                                .arg(nombre))
            .aTexto();
    };
    // The root entry is found with parent 0 and its name, and its ELEM_ID becomes the parent for
    // the lookups below.
    Consulta raiz = Consultar(r, QStringLiteral("EXECUTE PROCEDURE GET_ELEM_REGISTRY 0, 'PreferenciasEmpresa'"));
    ASSERT_TRUE(raiz.ok) << s(raiz.error);
    const qint64 padre = raiz.rs.campo(QStringLiteral("ELEM_ID")).aEntero();
    ASSERT_GT(padre, 0);

    // Looks up one child of the preferences entry by name through the procedure.
    auto leer = [&](const char *nombre) {
        return Consultar(r, QStringLiteral("EXECUTE PROCEDURE GET_ELEM_REGISTRY %1, '%2'").arg(padre).arg(QLatin1String(nombre)));
    };
    // The walk-in customer setting must hold that customer's id as decimal text.
    const int eventual = sx::test::IdDe(r, QStringLiteral("CLIENTES"), QStringLiteral("Público en general"));
    const struct {
        const char *nombre;
        QString valor;
    } esperados[] = {{"INTEG_IN_PV", QStringLiteral("S")},
                     {"METODO_COSTEO", QStringLiteral("P")},
                     {"INTEG_CC_PV", QStringLiteral("S")},
                     {"CLIENTE_EVENTUAL_PV_ID", QString::number(eventual)}};
    for (const auto &e : esperados) {
        Consulta q = leer(e.nombre);
        ASSERT_TRUE(q.ok) << s(q.error);
        // Each child's id must exceed its parent's, as the ERP's sequential ids would give.
        EXPECT_GT(q.rs.campo(QStringLiteral("ELEM_ID")).aEntero(), padre) << e.nombre;
        EXPECT_EQ(q.rs.campo(QStringLiteral("VALOR")).aTexto(), e.valor) << e.nombre;
    }
    // An unknown name is not an error. The procedure still returns a row, with both ELEM_ID and
    // VALOR NULL.
    Consulta falta = leer("NO_EXISTE");
    ASSERT_TRUE(falta.ok);
    EXPECT_TRUE(falta.rs.campo(0).esNulo());
    EXPECT_TRUE(falta.rs.campo(1).esNulo());

    // Going by the checks that follow, the first flag sets INTEG_IN_PV to "N" and the second keeps
    // INTEG_CC_PV at "S".
    ASSERT_TRUE(FijarIntegracion(r, false, true));
    EXPECT_EQ(s(valor(QStringLiteral("INTEG_IN_PV"))), "N");
    EXPECT_EQ(s(valor(QStringLiteral("INTEG_CC_PV"))), "S");
    ASSERT_TRUE(FijarRegistro(r, QStringLiteral("METODO_COSTEO"), QStringLiteral("U")));
    EXPECT_EQ(s(valor(QStringLiteral("METODO_COSTEO"))), "U");
    // The setter overwrites the existing row, so exactly one METODO_COSTEO row exists afterwards.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM REGISTRY WHERE NOMBRE = 'METODO_COSTEO'")), 1);
    // A value containing a quote and a further statement must be refused, with the setter
    // returning false.
    EXPECT_FALSE(FijarRegistro(r, QStringLiteral("METODO_COSTEO"), QStringLiteral("x'); DROP TABLE CLIENTES; --")));
}

// ---- Sample data ---------------------------------------------------------------------

TEST_F(EsquemaEmpresa, DatosDeEjemploRealistas)
{
    const QString r = erp().rutaEmpresa();
    // A one-element list means exactly one default currency and exactly one default customer type.
    EXPECT_EQ(columna(r, QStringLiteral("SELECT SIMBOLO FROM MONEDAS WHERE ES_PREDET = 'S'")), QStringList{"$"});
    EXPECT_EQ(columna(r, QStringLiteral("SELECT NOMBRE FROM TIPOS_CLIENTES WHERE ES_PREDET = 'S'")),
              QStringList{"Mostrador"});
    const QStringList formas = columna(r, QStringLiteral("SELECT NOMBRE FROM FORMAS_COBRO"));
    // Membership only, so other payment methods may also exist.
    for (const char *f : {"Efectivo", "Tarjeta de crédito", "Cheque", "Crédito"})
        EXPECT_TRUE(formas.contains(QString::fromUtf8(f))) << f;

    // Eleven customer attributes at 1..11, each a column of LIBRES_CLIENTES.
    EXPECT_EQ(columna(r, QStringLiteral("SELECT POSICION FROM ATRIBUTOS WHERE CLAVE_OBJETO = 'CLIENTES' ORDER BY POSICION")),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    // Every customer attribute's NOMBRE_COLUMNA must be an actual column of LIBRES_CLIENTES. TRIM
    // drops the CHAR padding of RDB$FIELD_NAME before comparing.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM ATRIBUTOS A WHERE A.CLAVE_OBJETO = 'CLIENTES' AND NOT EXISTS "
                                       "(SELECT 1 FROM RDB$RELATION_FIELDS F WHERE F.RDB$RELATION_NAME = 'LIBRES_CLIENTES' "
                                       "AND TRIM(F.RDB$FIELD_NAME) = A.NOMBRE_COLUMNA)")),
              0);
    // Other objects' attributes reach positions above 11, so any position lookup must filter by
    // CLAVE_OBJETO, as PosicionAtributos does.
    EXPECT_GT(entero(r, QStringLiteral("SELECT MAX(POSICION) FROM ATRIBUTOS WHERE CLAVE_OBJETO <> 'CLIENTES'")), 11);

    // Customers: the default sample size plus the walk-in one, each with its attribute row and a type.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), Opciones{}.clientes + 1);
    // No customer may lack a type or a LIBRES_CLIENTES row.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM CLIENTES C WHERE TIPO_CLIENTE_ID IS NULL OR NOT EXISTS "
                                       "(SELECT 1 FROM LIBRES_CLIENTES L WHERE L.CLIENTE_ID = C.CLIENTE_ID)")),
              0);
    // The customers use exactly five distinct types.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(DISTINCT TIPO_CLIENTE_ID) FROM CLIENTES")), 5);

    // Articles: the requested number, with every case the searches care about.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM ARTICULOS")), Opciones{}.articulos);
    // No article name appears twice, so a search by name can identify one article.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM (SELECT NOMBRE FROM ARTICULOS GROUP BY NOMBRE HAVING COUNT(*) > 1)")), 0);
    // Each query must count at least one row, so the sample data contains every case the searches
    // and editors must handle.
    const struct {
        const char *que;
        const char *sql;
    } hay[] = {
        {"inactivos", "SELECT COUNT(*) FROM ARTICULOS WHERE ESTATUS <> 'A'"},
        {"sin línea", "SELECT COUNT(*) FROM ARTICULOS WHERE LINEA_ARTICULO_ID IS NULL"},
        {"clave principal y otras",
         "SELECT COUNT(*) FROM ARTICULOS A WHERE (SELECT COUNT(DISTINCT ROL_CLAVE_ART_ID) FROM CLAVES_ARTICULOS C "
         "WHERE C.ARTICULO_ID = A.ARTICULO_ID) >= 2 AND EXISTS (SELECT 1 FROM CLAVES_ARTICULOS C WHERE "
         "C.ARTICULO_ID = A.ARTICULO_ID AND C.ROL_CLAVE_ART_ID = 17)"},
        {"sin clave", "SELECT COUNT(*) FROM ARTICULOS A WHERE NOT EXISTS (SELECT 1 FROM CLAVES_ARTICULOS C WHERE C.ARTICULO_ID = A.ARTICULO_ID)"},
        {"línea sin grupo", "SELECT COUNT(*) FROM LINEAS_ARTICULOS WHERE GRUPO_LINEA_ID IS NULL"},
        {"grupo sin líneas", "SELECT COUNT(*) FROM GRUPOS_LINEAS G WHERE NOT EXISTS (SELECT 1 FROM LINEAS_ARTICULOS L WHERE L.GRUPO_LINEA_ID = G.GRUPO_LINEA_ID)"},
    };
    // The label is reported on failure so the missing case can be identified.
    for (const auto &h : hay)
        EXPECT_GT(entero(r, QString::fromUtf8(h.sql)), 0) << h.que;
    // Line and group ids above 1 (the policy grids skip ids up to 1).
    EXPECT_GT(entero(r, QStringLiteral("SELECT MIN(GRUPO_LINEA_ID) FROM GRUPOS_LINEAS")), 1);
    // Both minimum ids must be above 1, so no line or group falls in the range the grids skip.
    EXPECT_GT(entero(r, QStringLiteral("SELECT MIN(LINEA_ARTICULO_ID) FROM LINEAS_ARTICULOS")), 1);
}

// Builds sample data with three companies given out of order. Reading them back sorted must list
// all three, each with its own non-null EMPRESA_ID.
TEST(ConfiguracionErp, ListaLasEmpresas)
{
    sx::test::DatosErp datos(sx::test::DatosErp::Datos::ConEjemplo,
                             {QStringLiteral("ZETA"), QStringLiteral("ACME"), QStringLiteral("DEMO")});
    ASSERT_TRUE(datos.valido()) << s(datos.error());
    EXPECT_EQ(columna(datos.rutaConfiguracion(), QStringLiteral("SELECT NOMBRE_CORTO FROM EMPRESAS ORDER BY NOMBRE_CORTO")),
              (QStringList{"ACME", "DEMO", "ZETA"}));
    // Three distinct non-null ids for three companies, so no two companies share an id.
    EXPECT_EQ(entero(datos.rutaConfiguracion(),
                     QStringLiteral("SELECT COUNT(DISTINCT EMPRESA_ID) FROM EMPRESAS WHERE EMPRESA_ID IS NOT NULL")),
              3);
}

// Bad names, server paths and occupied files must all be refused with a specific message, leaving
// the folder as it was.
TEST(CrearEmpresa, RechazaNombresYArchivosExistentesSinTocarNada)
{
    // A temporary folder that is removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Rejected cases are empty, containing a space, a path step, containing a quote, and too long.
    // Each error must start with the same prefix.
    for (const char *malo : {"", "DE MO", "../X", "A'B", "NOMBRE_DEMASIADO_LARGO_PARA_UNA_EMPRESA"}) {
        const Resultado r = CrearEmpresa(dir.path(), QString::fromUtf8(malo));
        EXPECT_FALSE(r) << malo;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Nombre corto no válido"))) << s(r.error);
    }
    // One bad name fails the whole call, and no configuration file is left behind for the valid
    // one either.
    EXPECT_FALSE(CrearBaseConfiguracion(dir.path(), {QStringLiteral("OK"), QStringLiteral("MAL NOMBRE")}));
    EXPECT_FALSE(QFileInfo::exists(RutaConfiguracion(dir.path())));

    // A server path is not created (and no local folder named after it appears).
    const QString servidor = QStringLiteral("localhost/3050:") + dir.path() + QStringLiteral("/remota");
    // A host/port:path target is refused before anything is created.
    const Resultado remota = CrearEmpresa(servidor, QStringLiteral("DEMO"));
    EXPECT_FALSE(remota);
    EXPECT_TRUE(remota.error.startsWith(QStringLiteral("Las bases se crean en una carpeta local"))) << s(remota.error);
    EXPECT_FALSE(CrearBaseConfiguracion(servidor, {QStringLiteral("DEMO")}));
    // Checked relative to the working directory: no folder named after the host may appear.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("localhost")));
    // No attempt so far may have left any file in the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // Puts a non-database file where the company's database would go.
    QFile f(RutaEmpresa(dir.path(), QStringLiteral("OCUPADA")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una base");
    f.close();
    // Creation must stop with "Ya existe" instead of overwriting the file.
    const Resultado r = CrearEmpresa(dir.path(), QStringLiteral("OCUPADA"));
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Ya existe"))) << s(r.error);
    // Reopened read-only after close to prove the original bytes are untouched.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("no es una base"));
}

// Without sample data, the catalogue tables are empty, but the ERP's fixed rows must still be
// there.
TEST(CrearEmpresa, SinDatosDeEjemploTraeSoloLoDelErp)
{
    sx::test::DatosErp datos(sx::test::DatosErp::Datos::SinEjemplo);
    ASSERT_TRUE(datos.valido()) << s(datos.error());
    const QString r = datos.rutaEmpresa();
    for (const char *t : {"MONEDAS", "FORMAS_COBRO", "TIPOS_CLIENTES", "CLIENTES", "ARTICULOS", "LINEAS_ARTICULOS",
                          "GRUPOS_LINEAS", "DOCTOS_PV"})
        EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
    // The eleven customer attributes exist even without sample customers.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM ATRIBUTOS WHERE CLAVE_OBJETO = 'CLIENTES'")), 11);
    // The role-17 key role is present even though there are no articles.
    EXPECT_EQ(entero(r, QStringLiteral("SELECT COUNT(*) FROM ROLES_CLAVES_ARTICULOS WHERE ROL_CLAVE_ART_ID = 17")), 1);
    // The preferences entry is found by name directly, not through the procedure.
    const qint64 padre = entero(r, QStringLiteral("SELECT ELEMENTO_ID FROM REGISTRY WHERE NOMBRE = 'PreferenciasEmpresa'"));
    const Consulta q =
        Consultar(r, QStringLiteral("EXECUTE PROCEDURE GET_ELEM_REGISTRY %1, 'CLIENTE_EVENTUAL_PV_ID'").arg(padre));
    ASSERT_TRUE(q.ok) << s(q.error);
    // The walk-in customer entry exists, with a positive ELEM_ID. Its VALOR is NULL because no
    // customer was created.
    EXPECT_GT(q.rs.campo(0).aEntero(), 0);
    EXPECT_TRUE(q.rs.campo(1).esNulo());
}

} // namespace
