// SPDX-License-Identifier: Apache-2.0
// The driver against a real embedded database: values, recordsets, transactions, failures.
#include "BaseTemporal.h"

#include <QFile>

namespace sx::test {
using namespace sx::db;
namespace {

// Each test works on the database at ruta through BaseTemporal's Ejecutar, Consultar and cadena()
// helpers; this class adds nothing of its own.
class Driver : public BaseTemporal {};

TEST_F(Driver, ValoresTipados)
{
    // One column per engine type; row 1 fills every column and row 2 sets only ID, so its other
    // columns are all NULL.
    Ejecutar(ruta, {
        "CREATE TABLE T (ID INTEGER, IMPORTE NUMERIC(15,2), PCT NUMERIC(18,6), CHICO NUMERIC(4,1), "
        "D DOUBLE PRECISION, F FLOAT, C CHAR(3), V VARCHAR(40), FE DATE, HO TIME, FH TIMESTAMP, "
        "B BLOB SUB_TYPE TEXT, BO BOOLEAN, BI BIGINT)",
        "INSERT INTO T VALUES (1, 12.50, 5.000000, -0.5, 12.5, 12.3, 'S', 'Política ñ', '2024-02-29', "
        "'23:59:58.1234', '2024-02-29 07:05:09', 'línea uno', TRUE, 9000000000)",
        "INSERT INTO T (ID) VALUES (2)",
    });
    Recordset rs = Consultar(ruta, "SELECT * FROM T ORDER BY ID");
    ASSERT_EQ(rs.recordCount(), 2);
    // Expected type and text per column: NUMERIC drops trailing zeros (12.50 gives "12.5",
    // 5.000000 gives "5"), FLOAT reads as "12.3", BOOLEAN comes back as Entero "1", and dates
    // print as dd.MM.yyyy.
    const struct {
        const char *campo;
        Valor::Tipo tipo;
        QString texto;
    } esperados[] = {
        {"ID", Valor::Tipo::Entero, "1"},
        {"IMPORTE", Valor::Tipo::Decimal, "12.5"},
        {"PCT", Valor::Tipo::Decimal, "5"},
        {"CHICO", Valor::Tipo::Decimal, "-0.5"},
        {"D", Valor::Tipo::Doble, "12.5"},
        {"F", Valor::Tipo::Doble, "12.3"},
        {"C", Valor::Tipo::Texto, "S"}, // the blanks that pad a CHAR are not part of the value
        {"V", Valor::Tipo::Texto, "Política ñ"},
        {"FE", Valor::Tipo::Fecha, "29.02.2024"},
        {"HO", Valor::Tipo::Hora, "23:59:58"},
        {"FH", Valor::Tipo::FechaHora, "29.02.2024 07:05:09"},
        {"B", Valor::Tipo::Texto, "línea uno"},
        {"BO", Valor::Tipo::Entero, "1"},
        {"BI", Valor::Tipo::Entero, "9000000000"},
    };
    for (const auto &e : esperados) {
        SCOPED_TRACE(e.campo);
        const Valor v = rs.campo(QString::fromLatin1(e.campo));
        EXPECT_EQ(v.tipo(), e.tipo);
        EXPECT_EQ(v.aTexto(), e.texto);
    }
    // aTexto stops at whole seconds, but the variant keeps milliseconds: the literal's .1234 comes
    // back as 123 ms.
    EXPECT_EQ(rs.campo("HO").aVariant().toTime(), QTime(23, 59, 58, 123));
    // The second row holds NULL in every column but ID.
    rs.moveNext();
    // On the NULL row every type must report esNulo and print as an empty text, not as zero or a
    // default date.
    for (const auto &e : esperados) {
        if (QByteArray(e.campo) == "ID")
            continue;
        SCOPED_TRACE(e.campo);
        EXPECT_TRUE(rs.campo(QString::fromLatin1(e.campo)).esNulo());
        EXPECT_EQ(rs.campo(QString::fromLatin1(e.campo)).aTexto(), "");
    }
    // A second moveNext passes the last of the two rows, so eof turns true.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

TEST_F(Driver, CalculosDecimalesExactos)
{
    // Decimal arithmetic stays exact: 0.1 + 0.2 in NUMERIC(18,2) is "0.3", a 13-digit integer part
    // keeps both decimals, and 2.00 prints as "2".
    Recordset rs = Consultar(ruta,
        "SELECT CAST(0.1 AS NUMERIC(18,2)) + CAST(0.2 AS NUMERIC(18,2)) AS SUMA, "
        "CAST(1234567890123.45 AS NUMERIC(18,2)) AS GRANDE, CAST(2.00 AS NUMERIC(9,2)) AS DOS, "
        "COUNT(*) AS CUANTOS, NULL AS NADA FROM RDB$DATABASE");
    EXPECT_EQ(rs.campo("SUMA").aTexto(), "0.3");
    EXPECT_EQ(rs.campo("GRANDE").aTexto(), "1234567890123.45");
    EXPECT_EQ(rs.campo("DOS").aTexto(), "2");
    EXPECT_EQ(rs.campo("cuantos").aEntero(), 1); // field names without regard to case
    EXPECT_TRUE(rs.campo("NADA").esNulo());
    // Names come back in select-list order, spelled as the aliases were written.
    EXPECT_EQ(rs.nombresCampos(), QStringList({"SUMA", "GRANDE", "DOS", "CUANTOS", "NADA"}));
}

// Five rows chosen for in-memory sorting and filtering: mixed-case and accented names, one with a
// quote, one NULL rate and a single 'S' row; rs is opened in ID order.
class RecordsetOperaciones : public Driver {
protected:
    void SetUp() override
    {
        Driver::SetUp();
        Ejecutar(ruta, {
            "CREATE TABLE M (ID INTEGER, NOMBRE VARCHAR(30), ES_PREDET CHAR(1), TASA NUMERIC(9,2))",
            "INSERT INTO M VALUES (1, 'peso', 'S', 1)",
            "INSERT INTO M VALUES (2, 'Dólar', 'N', 17.25)",
            "INSERT INTO M VALUES (3, 'euro', 'N', 18.5)",
            "INSERT INTO M VALUES (4, 'Yen', 'N', NULL)",
            "INSERT INTO M VALUES (5, 'd''Or', 'N', 3)",
        });
        rs = Consultar(ruta, "SELECT ID, NOMBRE, ES_PREDET, TASA FROM M ORDER BY ID");
    }
    // Walks from moveFirst to eof, so the list reflects the current filter and sort; it leaves rs
    // at eof.
    QStringList ids()
    {
        QStringList r;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            r << rs.campo("ID").aTexto();
        return r;
    }
    Recordset rs;
};

TEST_F(RecordsetOperaciones, OrdenEnMemoria)
{
    const struct {
        QString criterio;
        QStringList ids;
    } casos[] = {
        {"NOMBRE", {"5", "2", "3", "1", "4"}},     // text without regard to case
        {"NOMBRE ASC", {"5", "2", "3", "1", "4"}},
        {"TASA", {"4", "1", "5", "2", "3"}},       // NULL first, numbers as numbers
        {"TASA DESC", {"3", "2", "5", "1", "4"}},
        {"ES_PREDET, ID DESC", {"5", "4", "3", "2", "1"}},
        {"", {"1", "2", "3", "4", "5"}},           // back to the fetched order
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.criterio.toStdString());
        rs.setSort(c.criterio);
        EXPECT_EQ(ids(), c.ids);
        // Sorting only reorders: the count stays at all five rows.
        EXPECT_EQ(rs.recordCount(), 5);
    }
    // An unknown column, or a direction word other than ASC or DESC, is rejected with DbError.
    EXPECT_THROW(rs.setSort("NO_EXISTE"), DbError);
    EXPECT_THROW(rs.setSort("NOMBRE HACIA_ARRIBA"), DbError);
}

TEST_F(RecordsetOperaciones, FiltroEnMemoria)
{
    const struct {
        QString criterio;
        QStringList ids;
    } casos[] = {
        {"ES_PREDET='S'", {"1"}},
        {"ES_PREDET = 'N'", {"2", "3", "4", "5"}},
        {"NOMBRE='d''Or'", {"5"}},
        {"NOMBRE='EURO'", {}},                      // values compare with their case
        {"TASA=17.25", {"2"}},
        {"TASA='17.25'", {"2"}},
        {"ES_PREDET='N' AND TASA<>3", {"2", "3", "4"}},
        {"0", {"1", "2", "3", "4", "5"}},
        {"", {"1", "2", "3", "4", "5"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.criterio.toStdString());
        rs.setFilter(c.criterio);
        EXPECT_EQ(ids(), c.ids);
        // recordCount follows the filter, and eof right after moveFirst is true exactly when no
        // row matched.
        EXPECT_EQ(rs.recordCount(), c.ids.size());
        rs.moveFirst();
        EXPECT_EQ(rs.eof(), c.ids.isEmpty());
    }
    // Rejected criteria: an unknown column, an operator other than those above, a dangling AND and
    // an unclosed quote.
    for (const char *malo : {"NO_EXISTE='S'", "ES_PREDET LIKE 'S'", "ES_PREDET='S' AND", "ES_PREDET='S"}) {
        SCOPED_TRACE(malo);
        EXPECT_THROW(rs.setFilter(malo), DbError);
    }
}

TEST_F(RecordsetOperaciones, FiltroYOrdenJuntos)
{
    rs.setFilter("ES_PREDET='N'");
    rs.setSort("TASA DESC");
    // Among the 'N' rows TASA DESC gives 18.5, 17.25, 3, then the NULL last.
    EXPECT_EQ(ids(), QStringList({"3", "2", "5", "4"}));
    rs.setFilter("0");
    // Clearing the filter keeps the sort: row 1, with rate 1, falls between row 5 (rate 3) and the
    // NULL of row 4.
    EXPECT_EQ(ids(), QStringList({"3", "2", "5", "1", "4"}));
}

TEST_F(RecordsetOperaciones, NavegacionYErrores)
{
    // A freshly opened recordset sits on its first row, not before it.
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.campos(), 4);
    EXPECT_TRUE(rs.tieneCampo("nombre"));
    EXPECT_FALSE(rs.tieneCampo("OTRO"));
    EXPECT_THROW(rs.campo("OTRO"), DbError);
    // Four fields, so index 4 is past the end and throws.
    EXPECT_THROW(rs.campo(4), DbError);
    // Five moves from row 1 go past the last row; at eof both reading a field and moving on throw,
    // and moveFirst brings the first row back.
    for (int i = 0; i < 5; ++i)
        rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.campo("ID"), DbError);
    EXPECT_THROW(rs.moveNext(), DbError);
    rs.moveFirst();
    EXPECT_EQ(rs.campo("ID").aEntero(), 1);

    // After cerrar the recordset reports no rows and eof, and reading a field throws.
    rs.cerrar();
    EXPECT_FALSE(rs.abierto());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.campo("ID"), DbError);
}

TEST_F(Driver, DesvinculadoSigueLegibleSinConexion)
{
    Ejecutar(ruta, {"CREATE TABLE T (ID INTEGER)", "INSERT INTO T VALUES (7)", "INSERT INTO T VALUES (8)"});
    // Declared outside the block so the recordset outlives its Conexion.
    Recordset rs;
    {
        Conexion c;
        c.setConnectionString(cadena());
        c.abrir();
        c.consultar("SELECT ID FROM T ORDER BY ID", rs);
        EXPECT_TRUE(rs.vinculado());
        // Only after detach does vinculado turn false; the rows must then survive closing the
        // connection.
        rs.detach();
        c.cerrar();
    }
    QFile::remove(ruta); // not even the file is needed any more
    EXPECT_FALSE(rs.vinculado());
    EXPECT_TRUE(rs.abierto());
    // Both rows are still held and can be navigated.
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveNext();
    EXPECT_EQ(rs.campo("ID").aTexto(), "8");
}

// Without beginTrans every ejecutar is committed at once: a second connection sees the row while c
// is still open, and again after c is gone.
TEST_F(Driver, SinTransaccionCadaSentenciaSeConfirma)
{
    Ejecutar(ruta, {"CREATE TABLE T (ID INTEGER)"});
    {
        Conexion c;
        c.setConnectionString(cadena());
        c.abrir();
        c.ejecutar("INSERT INTO T VALUES (1)");
        EXPECT_FALSE(c.enTransaccion());
        // Another connection sees it at once.
        EXPECT_EQ(Consultar(ruta, "SELECT COUNT(*) AS N FROM T").campo("N").aEntero(), 1);
    }
    EXPECT_EQ(Consultar(ruta, "SELECT COUNT(*) AS N FROM T").campo("N").aEntero(), 1);
}

TEST_F(Driver, TransaccionExplicita)
{
    Ejecutar(ruta, {"CREATE TABLE T (ID INTEGER)"});
    // Each call runs Consultar on a separate connection, so it counts only committed rows.
    auto cuenta = [&] { return Consultar(ruta, "SELECT COUNT(*) AS N FROM T").campo("N").aEntero(); };
    {
        Conexion c;
        c.setConnectionString(cadena());
        c.abrir();
        c.beginTrans();
        // A second beginTrans while one is open throws.
        EXPECT_THROW(c.beginTrans(), DbError);
        c.ejecutar("INSERT INTO T VALUES (1)");
        Recordset rs;
        // Existing comments explain the two counts; the pair shows the row is not visible outside
        // before commit.
        c.consultar("SELECT COUNT(*) AS N FROM T", rs); // inside the transaction: sees its own row
        EXPECT_EQ(rs.campo("N").aEntero(), 1);
        EXPECT_EQ(cuenta(), 0);                         // others do not, yet
        c.rollbackTrans();
        // After rollbackTrans the row from the first transaction is gone for everyone.
        EXPECT_EQ(cuenta(), 0);

        c.beginTrans();
        c.ejecutar("INSERT INTO T VALUES (2)");
        c.commitTrans();
        EXPECT_EQ(cuenta(), 1);
        // With no transaction open, both commitTrans and rollbackTrans throw.
        EXPECT_THROW(c.commitTrans(), DbError);
        EXPECT_THROW(c.rollbackTrans(), DbError);

        c.beginTrans();
        c.ejecutar("INSERT INTO T VALUES (3)");
        // Left open: the owner rolls it back and detaches when it goes.
    }
    // Row 3 from the transaction left open was not kept: only row 2 is counted.
    EXPECT_EQ(cuenta(), 1);

    Conexion c;
    c.setConnectionString(cadena());
    c.abrir();
    c.beginTrans();
    c.ejecutar("INSERT INTO T VALUES (4)");
    c.cerrar(); // closing rolls back too
    EXPECT_FALSE(c.abierta());
    // cerrar also clears enTransaccion.
    EXPECT_FALSE(c.enTransaccion());
    EXPECT_EQ(cuenta(), 1);
}

TEST_F(Driver, UsoIndebidoDeLaConexion)
{
    Conexion c;
    c.setConnectionString(cadena());
    // ejecutar and beginTrans both need abrir first; a second abrir throws too.
    EXPECT_THROW(c.ejecutar("SELECT 1 FROM RDB$DATABASE"), DbError);
    EXPECT_THROW(c.beginTrans(), DbError);
    c.abrir();
    EXPECT_THROW(c.abrir(), DbError);
    // A bare COMMIT sent through ejecutar is refused, and none of these failures closes the
    // connection.
    EXPECT_THROW(c.ejecutar("COMMIT"), DbError);
    EXPECT_TRUE(c.abierta());
}

TEST_F(Driver, ProcedimientoConSalidaYReturning)
{
    Ejecutar(ruta, {
        "CREATE SEQUENCE ID_CATALOGOS",
        "CREATE PROCEDURE GEN_CATALOGO_ID RETURNS (CATALOGO_ID INTEGER) AS "
        "BEGIN CATALOGO_ID = NEXT VALUE FOR ID_CATALOGOS; END",
        "CREATE TABLE T (ID INTEGER, N VARCHAR(10))",
    });
    // A procedure's output parameters come back as one row named after them; the sequence's first
    // value is 1.
    Recordset rs = Consultar(ruta, "EXECUTE PROCEDURE GEN_CATALOGO_ID");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.campo("CATALOGO_ID").aTexto(), "1");
    // Assigning a new result to rs replaces the previous one; the RETURNING clause yields the
    // inserted values as a row.
    rs = Consultar(ruta, "INSERT INTO T VALUES (5, 'x') RETURNING ID, N");
    EXPECT_EQ(rs.campo("ID").aEntero(), 5);
    // A command run into a recordset leaves it open and empty.
    rs = Consultar(ruta, "UPDATE T SET N = 'y'");
    EXPECT_TRUE(rs.abierto());
    EXPECT_EQ(rs.campos(), 0);
    EXPECT_TRUE(rs.eof());
    // A separate connection sees 'y', so the UPDATE run through Consultar was committed.
    EXPECT_EQ(Consultar(ruta, "SELECT N FROM T").campo("N").aTexto(), "y");
}

TEST_F(Driver, ErroresConCodigoTextoYFuente)
{
    Conexion c;
    c.setConnectionString(cadena());
    c.abrir();
    try {
        c.ejecutar("SELECT * FROM NO_EXISTE");
        FAIL() << "no error";
    } catch (const DbError &e) {
        // numero is the engine's code and fuente names the engine; descripcion is its message
        // lines joined with '\n'.
        EXPECT_EQ(e.numero, 335544569L);
        EXPECT_EQ(e.fuente, "Firebird");
        EXPECT_TRUE(e.descripcion.startsWith("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNO_EXISTE\nAt line 1, column 15"))
            << e.descripcion.toStdString();
    }
    try {
        c.ejecutar("SELEC 1");
        FAIL() << "no error";
    } catch (const DbError &e) {
        // The syntax error carries the same numero as the unknown table, so only descripcion tells
        // them apart.
        EXPECT_EQ(e.numero, 335544569L);
        EXPECT_TRUE(e.descripcion.contains("Token unknown")) << e.descripcion.toStdString();
    }
    // The connection is still usable after a failed statement.
    Recordset rs;
    // After two failures the same connection still runs a query.
    c.consultar("SELECT 1 AS UNO FROM RDB$DATABASE", rs);
    EXPECT_EQ(rs.campo("UNO").aEntero(), 1);
}

TEST_F(Driver, ArchivosQueNoSonBasesDeDatos)
{
    // 40000 bytes of 'x' make a file that exists but is not a database.
    QFile basura(dir.filePath("BASURA.FDB"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write(QByteArray(40000, 'x'));
    basura.close();
    const struct {
        const char *nombre;
        QString dbname;
        // An empty texto makes the contains check pass on any description, so for those cases only
        // a non-zero numero is required.
        QString texto;
    } casos[] = {
        {"no existe", dir.filePath("NADA.FDB"), "I/O error during \"open\" operation for file"},
        {"no es base de datos", basura.fileName(), ""},
        {"carpeta", dir.path(), ""},
    };
    for (const auto &cs : casos) {
        SCOPED_TRACE(cs.nombre);
        Conexion c;
        c.setConnectionString(CadenaEmbebida(cs.dbname));
        try {
            c.abrir();
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            EXPECT_NE(e.numero, 0);
            EXPECT_TRUE(e.descripcion.contains(cs.texto)) << e.descripcion.toStdString();
        }
        // A failed abrir leaves the connection closed.
        EXPECT_FALSE(c.abierta());
    }
}

TEST_F(Driver, ConflictoDeBloqueoFallaAlInstante)
{
    Ejecutar(ruta, {"CREATE TABLE T (ID INTEGER, N INTEGER)", "INSERT INTO T VALUES (1, 0)"});
    Conexion a, b;
    a.setConnectionString(cadena());
    b.setConnectionString(cadena());
    a.abrir();
    b.abrir();
    a.beginTrans();
    a.ejecutar("UPDATE T SET N = 1 WHERE ID = 1");
    // A waiting transaction would block here for good: check b does not wait
    // (lock timeout 0) before it meets the lock.
    b.beginTrans();
    Recordset espera;
    // Reads b's own lock timeout from the monitoring tables.
    b.consultar("SELECT MON$LOCK_TIMEOUT FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION",
                espera);
    // ASSERT stops the test here if b would wait, so a wrong setup fails rather than hangs on the
    // update below.
    ASSERT_EQ(espera.campo("MON$LOCK_TIMEOUT").aEntero(), 0);
    try {
        b.ejecutar("UPDATE T SET N = 2 WHERE ID = 1");
        FAIL() << "no conflict";
    } catch (const DbError &e) {
        EXPECT_EQ(e.numero, 335544336L); // deadlock: update conflicts with concurrent update
        EXPECT_TRUE(e.descripcion.contains("update conflicts with concurrent update")) << e.descripcion.toStdString();
    }
    // a's change is the one committed: N is 1, not 2.
    a.commitTrans();
    EXPECT_EQ(Consultar(ruta, "SELECT N FROM T").campo("N").aEntero(), 1);
}

TEST_F(Driver, TextosGrandes)
{
    Ejecutar(ruta, {"CREATE TABLE T (ID INTEGER, B BLOB SUB_TYPE TEXT)"});
    // 1 MB built inside the engine (multi-byte text on purpose), read back whole.
    Ejecutar(ruta, {"EXECUTE BLOCK AS DECLARE S BLOB SUB_TYPE TEXT = ''; DECLARE I INTEGER = 0; "
                    "BEGIN WHILE (I < 2) DO BEGIN S = S || LPAD('', 8192, 'ñ'); I = I + 1; END "
                    "S = S || S || S || S; S = S || S || S || S; S = S || S || S || S; "
                    "INSERT INTO T VALUES (1, :S); END"});
    const QString leido = Consultar(ruta, "SELECT B FROM T").campo("B").aTexto();
    // The loop builds 2 × 8192 = 16384 characters, and three rounds of fourfold concatenation make
    // 16384 × 64 = 1048576, all of them 'ñ'.
    EXPECT_EQ(leido.size(), 1024 * 1024);
    EXPECT_EQ(leido.count(QChar(u'ñ')), leido.size());

    // A statement longer than 64 KB is sent whole.
    const QString relleno(100000, u'x');
    // A 100000-character comment makes the statement longer than 64 KB.
    Recordset rs = Consultar(ruta, "SELECT 'fin' AS F /* " + relleno + " */ FROM RDB$DATABASE");
    EXPECT_EQ(rs.campo("F").aTexto(), "fin");

    // A 1 MB literal is beyond what the engine accepts in a statement: a clean error.
    Conexion c;
    c.setConnectionString(cadena());
    c.abrir();
    // All 'a', so the byte count in the expected error equals the character count, 1048576.
    const QString literal(1024 * 1024, u'a');
    try {
        c.ejecutar("INSERT INTO T VALUES (2, '" + literal + "')");
        ADD_FAILURE() << "accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.descripcion.contains("String literal with 1048576 bytes exceeds the maximum length"))
            << e.descripcion.toStdString();
    }
    // The refused insert added nothing: only row 1 is there.
    EXPECT_EQ(Consultar(ruta, "SELECT COUNT(*) AS N FROM T").campo("N").aEntero(), 1);
}

TEST_F(Driver, CrearBaseDatosExistenteFalla)
{
    // CrearBaseDatos on a file that already exists throws and leaves the database usable, still in
    // dialect 3 and UTF8.
    EXPECT_THROW(CrearBaseDatos(ruta), DbError);
    EXPECT_EQ(Consultar(ruta, "SELECT MON$SQL_DIALECT AS D FROM MON$DATABASE").campo("D").aEntero(), 3);
    EXPECT_EQ(Consultar(ruta, "SELECT TRIM(RDB$CHARACTER_SET_NAME) AS CS FROM RDB$DATABASE").campo("CS").aTexto(),
              "UTF8");
}

} // namespace
} // namespace sx::test
