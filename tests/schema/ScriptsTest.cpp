// SPDX-License-Identifier: Apache-2.0
// The install scripts as data: exact statement texts, statement counts and
// the end marker, fetched through the same entry the install driver uses.
#include "schema/Instalador.h"
#include "schema/Scripts.h"

#include <QRegularExpression>
#include <iterator>
#include <gtest/gtest.h>

using sx::F_ObtenerSentenciaScript;

namespace {

// Pairs a script name with how many statements come before its END_SCRIPT marker. With 7, indices
// 0 to 6 hold text, 7 holds the marker and 8 is empty.
struct Conteo {
    const char *script;
    // This count is the marker's own index, not the index of the last statement.
    int sentencias;
};

// Statement counts; the marker follows the last one and nothing follows it.
const Conteo kConteos[] = {
    {"CREAR_TABLAS_SX", 7},        {"CREAR_INDICES_SX", 20},     {"CREAR_TRIGGERS_SX", 4},
    {"CREAR_PROCEDURES_SX", 5},    {"CREAR_PROCEDURES_SX_MS", 2}, {"CREAR_TRIGGERS_MS_SX", 2},
    {"CREAR_PERMISOS_SX", 12},     {"PREPARAR_SALDOS_SX", 2},     {"CREAR_SALDOS_SX", 14},
    {"PREPARAR_MESES_SX", 1},      {"CREAR_MESES_SX", 8},         {"PREPARAR_MESES_EMPRESA_SX", 1},
    {"CREAR_MESES_EMPRESA_SX", 5},
};

// For each listed script, every index below the count must give non-empty text that is not the
// marker. The count itself must give the marker, and any index past it or below zero must give an
// empty string.
TEST(Scripts, EveryScriptEndsWithTheMarkerAndNothingAfterIt)
{
    for (const Conteo &c : kConteos) {
        SCOPED_TRACE(c.script);
        // Script names are plain ASCII, so Latin-1 decoding gives the same name the install driver
        // passes.
        const QString nombre = QString::fromLatin1(c.script);
        for (int n = 0; n < c.sentencias; ++n) {
            const QString s = F_ObtenerSentenciaScript(nombre, n);
            EXPECT_FALSE(s.isEmpty()) << n;
            EXPECT_NE(s, QStringLiteral("END_SCRIPT")) << n;
        }
        // The marker must sit exactly at index sentencias, so a count that is off by one fails
        // either here or in the loop above.
        EXPECT_EQ(F_ObtenerSentenciaScript(nombre, c.sentencias), QStringLiteral("END_SCRIPT"));
        EXPECT_EQ(F_ObtenerSentenciaScript(nombre, c.sentencias + 1), QString());
        // A negative index must come back empty, so the lookup has to bound the index at both ends
        // and not only at the top.
        EXPECT_EQ(F_ObtenerSentenciaScript(nombre, -1), QString());
    }
    // The particular script's statement 1 reads the database, so only its
    // fixed statements and its end are checked here.
    EXPECT_EQ(F_ObtenerSentenciaScript(QStringLiteral("CREAR_PARTICULARES_MS_SX"), 4), QStringLiteral("END_SCRIPT"));
    // This script is checked only at its end: the marker at 4 and nothing at 5 mean it holds four
    // statements, indices 0 to 3.
    EXPECT_EQ(F_ObtenerSentenciaScript(QStringLiteral("CREAR_PARTICULARES_MS_SX"), 5), QString());
}

// Lookup by name is exact. Lower case, a trailing space, a prefix, an empty name and the marker
// text itself all give an empty string, even for statement 0.
TEST(Scripts, NamesMatchExactlyAndCaseSensitively)
{
    for (const char *nombre : {"crear_tablas_sx", "CREAR_TABLAS_SX ", "CREAR_TABLAS", "", "END_SCRIPT"}) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(F_ObtenerSentenciaScript(QString::fromLatin1(nombre), 0), QString());
    }
}

// One statement that must match byte for byte: statement n of the named script.
struct TextoEsperado {
    const char *script;
    int n;
    // Stored as UTF-8 because some exception messages carry accented letters.
    const char *texto;
};

// Texts that must reach the database exactly as they stand.
const TextoEsperado kTextos[] = {
    {"CREAR_TABLAS_SX", 0,
     "CREATE TABLE KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID  INTEGER NOT NULL,USAR_MONEDERO   CHAR(1) NOT NULL);"},
    {"CREAR_TABLAS_SX", 6,
     "CREATE TABLE KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID  ENTERO_ID NOT NULL /* ENTERO_ID = INTEGER */,"
     "USAR_MONEDERO    CHAR(1) NOT NULL);"},
    {"CREAR_INDICES_SX", 0,
     "ALTER TABLE KVR_FORMA_COBRO_MONEDERO ADD CONSTRAINT FORMAS_COBRO_A_MONEDERO_COBRO FOREIGN KEY (FORMA_COBRO_ID) "
     "REFERENCES FORMAS_COBRO (FORMA_COBRO_ID) ON DELETE CASCADE;"},
    {"CREAR_INDICES_SX", 1,
     "ALTER TABLE KVR_POLITICAS_MONEDERO ADD CONSTRAINT KVR_POLITICAS_MONEDERO_PK PRIMARY KEY (POLITICA_MONEDERO_ID);"},
    {"CREAR_INDICES_SX", 2, "CREATE UNIQUE INDEX KVR_POLITICAS_MONEDERO_AK1 ON KVR_POLITICAS_MONEDERO (NOMBRE);"},
    {"CREAR_INDICES_SX", 3,
     "ALTER TABLE KVR_MONEDERO_PV ADD CONSTRAINT CLIENTES_A_KVR_MONEDERO_PV FOREIGN KEY (CLIENTE_ID) "
     "REFERENCES CLIENTES (CLIENTE_ID);"},
    {"CREAR_INDICES_SX", 19,
     "ALTER TABLE KVR_TIPOS_CLIENTES ADD CONSTRAINT TIPOS_CLIENTES_A_KVR_TC FOREIGN KEY (TIPO_CLIENTE_ID) "
     "REFERENCES TIPOS_CLIENTES (TIPO_CLIENTE_ID) ON DELETE CASCADE;"},
    {"CREAR_TRIGGERS_SX", 0,
     "CREATE OR ALTER TRIGGER KVR_POLITICAS_MONEDERO_BEFINS FOR KVR_POLITICAS_MONEDERO ACTIVE BEFORE INSERT "
     "POSITION 0 AS BEGIN IF (NEW.POLITICA_MONEDERO_ID = -1) THEN NEW.POLITICA_MONEDERO_ID = "
     "GEN_ID(ID_CATALOGOS,1);END"},
    {"CREAR_TRIGGERS_SX", 3,
     "CREATE OR ALTER TRIGGER KVR_MONEDERO_ARTS_GRUPOS_BEFINS FOR KVR_MONEDERO_ARTS_GRUPOS ACTIVE BEFORE INSERT "
     "POSITION 0 AS BEGIN IF (NEW.MONEDERO_ART_GRUPO_ID = -1) THEN NEW.MONEDERO_ART_GRUPO_ID = "
     "GEN_ID(ID_CATALOGOS,1);END"},
    {"CREAR_PARTICULARES_MS_SX", 0, "ALTER TABLE LIBRES_CLIENTES ADD SALDO_MONEDERO NUMERIC(15,2);"},
    {"CREAR_PARTICULARES_MS_SX", 2,
     "CREATE EXCEPTION EX_SALDEXA 'El saldo del cliente es insuficiente para cubrir el pago. Por favor "
     "verifíquelo antes de continuar.'"},
    {"CREAR_PARTICULARES_MS_SX", 3,
     "CREATE EXCEPTION EX_MONEDERO_DEV 'No se puede realizar la devolución debido a que el saldo es insuficiente "
     "para ser aplicado. Por favor consulte a su administrador de sistemas.'"},
    {"CREAR_TRIGGERS_MS_SX", 0,
     "CREATE OR ALTER TRIGGER DOCTOS_PV_COBROS_AI0 FOR DOCTOS_PV_COBROS ACTIVE AFTER INSERT POSITION 0 AS begin "
     "IF (NEW.FORMA_COBRO_ID = (SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO WHERE USAR_MONEDERO='S')) "
     "THEN EXECUTE PROCEDURE KVR_COMPRUEBA_SALDO NEW.DOCTO_PV_ID, 'PV', NEW.DOCTO_PV_COBRO_ID;end"},
    {"CREAR_TRIGGERS_MS_SX", 1,
     "CREATE OR ALTER TRIGGER DOCTOS_PV_COBROS_AU0 FOR DOCTOS_PV_COBROS ACTIVE AFTER UPDATE POSITION 0 AS begin "
     "IF (NEW.FORMA_COBRO_ID = (SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO WHERE USAR_MONEDERO='S')) "
     "THEN EXECUTE PROCEDURE KVR_COMPRUEBA_SALDO NEW.DOCTO_PV_ID, 'PV', NEW.DOCTO_PV_COBRO_ID;end"},
    {"CREAR_PERMISOS_SX", 0, "GRANT ALL ON KVR_FORMA_COBRO_MONEDERO TO USUARIO_MICROSIP;"},
    {"CREAR_PERMISOS_SX", 6, "GRANT EXECUTE ON PROCEDURE KVR_ACTUALIZA_SALDO_CLIENTE TO USUARIO_MICROSIP;"},
    {"CREAR_PERMISOS_SX", 10, "GRANT EXECUTE ON PROCEDURE GET_KVR_MONEDERO_ART TO USUARIO_MICROSIP;"},
    {"CREAR_PERMISOS_SX", 11, "GRANT ALL ON KVR_TIPOS_CLIENTES TO USUARIO_MICROSIP;"},
};

TEST(Scripts, FixedStatementsAreExact)
{
    for (const TextoEsperado &t : kTextos) {
        SCOPED_TRACE(std::string(t.script) + " " + std::to_string(t.n));
        // The whole strings are compared, so any change in spacing, case, inline comments or
        // trailing semicolons fails here. The expected text is decoded from UTF-8 so that accented
        // characters match what the scripts hold.
        EXPECT_EQ(F_ObtenerSentenciaScript(QString::fromLatin1(t.script), t.n), QString::fromUtf8(t.texto));
    }
}

TEST(Scripts, DomainColumnsRepeatTheirDefinitionInAComment)
{
    const QString politicas = F_ObtenerSentenciaScript(QStringLiteral("CREAR_TABLAS_SX"), 1);
    EXPECT_TRUE(politicas.startsWith(QStringLiteral("CREATE TABLE KVR_POLITICAS_MONEDERO (")));
    EXPECT_TRUE(politicas.contains(QStringLiteral(
        "PCTJE_MONEDERO        PORCENTAJE_0 /* PORCENTAJE_0 = NUMERIC(9,6) DEFAULT 0 NOT NULL CHECK (VALUE >= 0) */")));
    EXPECT_TRUE(politicas.endsWith(QStringLiteral(");")));

    // The ledger in column order, no primary key.
    const QString ledger = F_ObtenerSentenciaScript(QStringLiteral("CREAR_TABLAS_SX"), 2);
    // These are the ledger's columns in the order the table must declare them.
    const QStringList columnas = {"DOCTO_PV_ID", "TIPO_DOCTO", "DOCTO_PV_DET_ID", "CLAVE_CLIENTE", "CLIENTE_ID",
                                  "FECHA", "FORMA_COBRO_ID", "PCTJE_MONEDERO", "ENTRADAS_IMPORTE", "SALIDAS_IMPORTE"};
    // Each search starts just past the previous match, which makes the columns required in this
    // order and not merely present.
    qsizetype desde = 0;
    for (const QString &c : columnas) {
        // The column must be preceded by "(" or "," and followed by a space. This way it cannot
        // match as the tail or the head of a longer column name.
        const qsizetype en = ledger.indexOf(QRegularExpression(QStringLiteral("[(,]") + c + QStringLiteral(" ")), desde);
        // The test stops at the first missing column; otherwise desde would reset to 0 and later
        // matches would prove nothing about order.
        ASSERT_GE(en, 0) << c.toStdString();
        desde = en + 1;
    }
    // The ledger's CREATE statement must not declare a primary key.
    EXPECT_FALSE(ledger.contains(QStringLiteral("PRIMARY KEY")));
}

// Each listed procedure or trigger must begin with its exact create-or-alter header followed by
// CRLF, and must span more than five line breaks. Several names recur across scripts, for example
// KVR_CALC_SALDO_MON in CREAR_PROCEDURES_SX and CREAR_SALDOS_SX, so a later script replaces an
// earlier body without a drop.
TEST(Scripts, ProceduresAreCreateOrAlterWithCrLfLines)
{
    const struct {
        const char *script;
        int n;
        const char *inicio;
    } procs[] = {
        {"CREAR_PROCEDURES_SX", 0, "create or alter procedure KVR_CALC_SALDO_MON ("},
        {"CREAR_PROCEDURES_SX", 1, "create or alter procedure GET_KVR_MONEDERO_ART ("},
        {"CREAR_PROCEDURES_SX", 2, "create or alter procedure KVR_ACTUALIZA_SALDO_CLIENTE ("},
        {"CREAR_PROCEDURES_SX", 3, "create or alter procedure KVR_COMPRUEBA_SALDO ("},
        {"CREAR_PROCEDURES_SX", 4, "create or alter procedure KVR_CALCULA_MONEDERO ("},
        {"CREAR_PROCEDURES_SX_MS", 0, "create or alter procedure APLICA_DOCTO_PV ("},
        {"CREAR_PROCEDURES_SX_MS", 1, "create or alter procedure DESAPLICA_DOCTO_PV ("},
        {"CREAR_SALDOS_SX", 5, "create or alter procedure KVR_BLOQUEA_SALDO ("},
        {"CREAR_SALDOS_SX", 6, "CREATE OR ALTER TRIGGER KVR_MONEDERO_PV_SALDOS FOR KVR_MONEDERO_PV"},
        {"CREAR_SALDOS_SX", 7, "create or alter procedure KVR_CALC_SALDO_MON ("},
        {"CREAR_SALDOS_SX", 8, "create or alter procedure KVR_COMPRUEBA_SALDO ("},
        {"CREAR_SALDOS_SX", 9, "create or alter procedure KVR_CALCULA_MONEDERO ("},
        {"CREAR_SALDOS_SX", 10, "create or alter procedure DESAPLICA_DOCTO_PV ("},
        {"CREAR_MESES_SX", 4, "create or alter procedure KVR_SUMA_MES ("},
        {"CREAR_MESES_SX", 5, "CREATE OR ALTER TRIGGER KVR_MONEDERO_PV_MESES FOR KVR_MONEDERO_PV"},
        {"CREAR_COBROS_SX", 3, "CREATE OR ALTER TRIGGER KVR_CLIENTES_SALDO FOR CLIENTES"},
        {"CREAR_COBROS_SX", 5, "create or alter procedure KVR_BLOQUEA_SALDO ("},
        {"CREAR_COBROS_SX", 6, "create or alter procedure KVR_DEBITA_COBRO ("},
        {"CREAR_COBROS_SX", 7, "create or alter procedure KVR_ACTUALIZA_SALDO_CLIENTE ("},
        {"CREAR_COBROS_SX", 8, "create or alter procedure KVR_QUITA_COBRO ("},
        {"CREAR_COBROS_SX", 9, "create or alter procedure KVR_COMPRUEBA_SALDO ("},
        {"CREAR_COBROS_SX", 10, "create or alter procedure KVR_CALCULA_MONEDERO ("},
        {"CREAR_COBROS_SX", 13, "create or alter procedure APLICA_DOCTO_PV ("},
        {"CREAR_COBROS_SX", 14, "create or alter procedure DESAPLICA_DOCTO_PV ("},
        {"CREAR_AJUSTES_SX", 0, "create or alter procedure KVR_SUMA_MES ("},
        {"CREAR_AJUSTES_SX", 1, "CREATE OR ALTER TRIGGER KVR_MONEDERO_PV_MESES FOR KVR_MONEDERO_PV"},
        {"CREAR_AJUSTES_SX", 3, "create or alter procedure KVR_AJUSTA_SALDO ("},
        {"CREAR_MESES_EMPRESA_SX", 2, "CREATE OR ALTER TRIGGER KVR_MONEDERO_PV_EMPRESA FOR KVR_MONEDERO_PV"},
    };
    for (const auto &p : procs) {
        SCOPED_TRACE(p.inicio);
        const QString s = F_ObtenerSentenciaScript(QString::fromLatin1(p.script), p.n);
        // The header must end its line at once, so nothing may follow the opening parenthesis or
        // the table name on the first line.
        EXPECT_TRUE(s.startsWith(QString::fromLatin1(p.inicio) + QStringLiteral("\r\n")));
        // More than five CRLF pairs rules out a body collapsed onto one line.
        EXPECT_GT(s.count(QStringLiteral("\r\n")), 5);
        // Equal counts of LF and CRLF mean every LF has a CR before it. The next check gives the
        // converse, so together every line break is exactly CRLF.
        EXPECT_EQ(s.count(QLatin1Char('\n')), s.count(QStringLiteral("\r\n"))) << "a bare line feed";
        EXPECT_EQ(s.count(QLatin1Char('\r')), s.count(QStringLiteral("\r\n"))) << "a bare carriage return";
    }
}

TEST(Scripts, AttributeRowCarriesTheGivenPosition)
{
    // The given position, 12 here, must appear verbatim as POSICION. The rest of the row is fixed:
    // ATRIBUTO_ID -1, the CLIENTES object, type 'N', length 15, scale 2 and the range 0 to 999999.
    EXPECT_EQ(sx::schema::SentenciaAtributoSaldo(12),
              QStringLiteral("INSERT INTO ATRIBUTOS (ATRIBUTO_ID, NOMBRE, NOMBRE_COLUMNA, CLAVE_OBJETO, POSICION, TIPO, "
                             "LONGITUD, ESCALA, VALOR_MINIMO, VALOR_MAXIMO) VALUES (-1, 'Saldo monedero', "
                             "'SALDO_MONEDERO', 'CLIENTES', 12, 'N', 15, 2, 0, 999999);"));
}

// Install step k runs the script named by ScriptDelPaso(k). Step 0 has no script and gives an
// empty name; steps 1 to 14 follow this order.
TEST(Scripts, StepsRunTheirScriptsInOrder)
{
    const char *esperados[] = {"",
                               "CREAR_TABLAS_SX",
                               "CREAR_INDICES_SX",
                               "CREAR_TRIGGERS_SX",
                               "CREAR_PARTICULARES_MS_SX",
                               "CREAR_PROCEDURES_SX",
                               "CREAR_PROCEDURES_SX_MS",
                               "CREAR_TRIGGERS_MS_SX",
                               "CREAR_PERMISOS_SX",
                               "CREAR_SALDOS_SX",
                               "CREAR_MESES_SX",
                               "CREAR_COBROS_SX",
                               "CREAR_AJUSTES_SX",
                               "CREAR_CAMBIOS_ARTICULOS_SX",
                               "CREAR_MESES_EMPRESA_SX"};
    // Ties this table's length to kVersionMonedero at compile time, so adding a step without
    // listing its script breaks the build.
    static_assert(std::size(esperados) == sx::kVersionMonedero);
    // The steps are checked one by one in order, so a swap of two scripts shows up at the first
    // index where they differ.
    for (int k = 0; k < sx::kVersionMonedero; ++k)
        EXPECT_EQ(sx::ScriptDelPaso(k), QString::fromLatin1(esperados[k])) << k;
    // kVersionMonedero is one past the last step, so asking for it must give an empty name.
    EXPECT_EQ(sx::ScriptDelPaso(sx::kVersionMonedero), QString());
}

} // namespace
