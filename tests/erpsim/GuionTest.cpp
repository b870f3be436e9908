// SPDX-License-Identifier: Apache-2.0
// Splitting the isql-style scripts the stand-in ERP is built from.
#include "erpsim/Guion.h"

#include <gtest/gtest.h>

namespace {

// Runs DividirGuion over a table of scripts and compares the list of statements it returns, in
// order. The cases cover semicolons inside quoted text and doubled quotes, block and line
// comments, and a last statement with no terminator. They also cover SET TERM switching the
// terminator for procedure bodies, and input holding only comments and empty statements, which
// yields an empty list.
struct CasoGuion {
    const char *nombre;
    const char *guion;
    QStringList esperado;
};

class DividirGuionTest : public ::testing::TestWithParam<CasoGuion> {};

TEST_P(DividirGuionTest, SeparaSentencias)
{
    const CasoGuion &c = GetParam();
    // The script goes in as UTF-8, and the whole list must match, order included.
    EXPECT_EQ(sx::erpsim::DividirGuion(QString::fromUtf8(c.guion)), c.esperado);
}

// Each case is named from its nombre field, so a failure shows which script broke. The expected
// lists show that statements come back trimmed and without their terminator, and that SET TERM
// lines are not returned.
INSTANTIATE_TEST_SUITE_P(
    Casos, DividirGuionTest,
    ::testing::Values(
        CasoGuion{"Simples", "CREATE TABLE A (X INTEGER);\nCREATE TABLE B (Y INTEGER);",
                  {"CREATE TABLE A (X INTEGER)", "CREATE TABLE B (Y INTEGER)"}},
        CasoGuion{"UltimaSinTerminador", "SELECT 1 FROM RDB$DATABASE;\n  SELECT 2 FROM RDB$DATABASE  \n",
                  {"SELECT 1 FROM RDB$DATABASE", "SELECT 2 FROM RDB$DATABASE"}},
        CasoGuion{"PuntoYComaEnTexto", "INSERT INTO T VALUES ('a;b');INSERT INTO T VALUES ('it''s;');",
                  {"INSERT INTO T VALUES ('a;b')", "INSERT INTO T VALUES ('it''s;')"}},
        CasoGuion{"ComentariosFuera", "/* encabezado; con punto y coma */\nSELECT 1 FROM X; -- fin; nada\n",
                  {"SELECT 1 FROM X"}},
        CasoGuion{"GuionesDentroDeTexto", "INSERT INTO T VALUES ('--no es comentario');",
                  {"INSERT INTO T VALUES ('--no es comentario')"}},
        CasoGuion{"SetTerm",
                  "CREATE TABLE A (X INTEGER);\nSET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; Y = 2; END^\n"
                  "CREATE PROCEDURE Q AS BEGIN EXIT; END^\nSET TERM ; ^\nCOMMIT;",
                  {"CREATE TABLE A (X INTEGER)", "CREATE PROCEDURE P AS BEGIN X = 1; Y = 2; END",
                   "CREATE PROCEDURE Q AS BEGIN EXIT; END", "COMMIT"}},
        CasoGuion{"SoloComentariosYVacios", "  ;\n/* nada */ ; -- tampoco\n", {}}),
    [](const ::testing::TestParamInfo<CasoGuion> &i) { return std::string(i.param.nombre); });

} // namespace
