// SPDX-License-Identifier: Apache-2.0
// The six statement operations on real embedded databases: results, messages and UltimoError.
#include "BaseTemporal.h"
#include "EstadoGuardado.h"
#include "db/Errores.h"
#include "db/Numeros.h"
#include "db/Sentencias.h"
#include "DoblesMensajes.h"
#include "TextosSistema.h"


namespace sx::test {
using namespace sx::db;
namespace {

// Seeded into UltimoError so each test can tell "left alone" from "overwritten", even with an
// empty text.
const QString kPrevio = QStringLiteral("texto anterior");

// Builds a local data folder with System/Config.fdb holding EMPRESAS and ACME.FDB holding T with
// two rows, plus a sequence, a procedure, an exception and a commit trigger.
class Sentencias : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Estado() = EstadoConexion();
        // The trailing '/' makes RutaConfiguracion give dir/System/Config.fdb, the same file as
        // config below.
        Estado().CarpetaDatos = dir.path() + u'/';
        Estado().RutaConfiguracion = RutaConfiguracion(Estado().CarpetaDatos);
        Estado().EmpresaActual = QStringLiteral("ACME");
        Estado().UsuarioBD = QStringLiteral("SYSDBA");
        Estado().ClaveBD = QStringLiteral("masterkey");
        Estado().UltimoError = kPrevio;
        empresa = dir.filePath("ACME.FDB");
        config = dir.filePath("System/Config.fdb");
        // The System subfolder must exist before CrearBaseDatos(config) can create the file in it.
        ASSERT_TRUE(QDir(dir.path()).mkpath("System"));
        CrearBaseDatos(config);
        Ejecutar(config, {"CREATE TABLE EMPRESAS (EMPRESA_ID INTEGER, NOMBRE_CORTO VARCHAR(30))",
                          "INSERT INTO EMPRESAS VALUES (1, 'ACME')"});
        CrearBaseDatos(empresa);
        Ejecutar(empresa, {
            "CREATE TABLE ACTIVOS_FIJOS (ACTIVO_FIJO_ID INTEGER)",
            "CREATE SEQUENCE ID_CATALOGOS",
            "CREATE PROCEDURE GEN_CATALOGO_ID RETURNS (CATALOGO_ID INTEGER) AS "
            "BEGIN CATALOGO_ID = NEXT VALUE FOR ID_CATALOGOS; END",
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N VARCHAR(20))",
            "CREATE EXCEPTION EX_PRUEBA 'no se confirma'",
            // A commit fails while the transaction holds a row marked FALLA.
            "CREATE TRIGGER T_AL_CONFIRMAR ON TRANSACTION COMMIT AS BEGIN "
            "IF (EXISTS (SELECT 1 FROM T WHERE N = 'FALLA')) THEN EXCEPTION EX_PRUEBA; END",
            "INSERT INTO T VALUES (1, 'uno')",
            "INSERT INTO T VALUES (2, NULL)",
        });
    }
    // After every test, no other attachment may remain on either file that exists, so any
    // connection kept by a failing path shows up here.
    void TearDown() override
    {
        for (const QString &r : {empresa, config}) {
            if (QFile::exists(r)) {
                EXPECT_EQ(OtrosAdjuntos(r), 0) << r.toStdString();
            }
        }
    }
    // Counts through a separate connection, so only committed rows count; where is appended after
    // the table name.
    qint64 cuenta(const QString &where = {})
    {
        return Consultar(empresa, "SELECT COUNT(*) AS N FROM T " + where).campo("N").aEntero();
    }
    // Every error dialog here must share the error icon, the common title and a single OK button.
    void esError(const Mensaje &m)
    {
        EXPECT_EQ(m.icono, Icono::Error);
        EXPECT_EQ(m.titulo, kTituloComun);
        EXPECT_EQ(m.botones, Botones::Aceptar);
    }

    test::EstadoGuardado estado;
    QTemporaryDir dir;
    QString empresa, config;
    test::MensajeroGuion mensajes;
};

TEST_F(Sentencias, ConectarAmbosDestinos)
{
    // EMPRESAS exists only in the configuration database, so the count is 1 for destino 1 and 0
    // for both 2 and 0, which shows 0 opens the company file.
    for (short destino : {short(1), short(2), short(0)}) {
        SCOPED_TRACE(destino);
        Conexion c;
        ASSERT_TRUE(F_ConectarBD(c, destino, false));
        EXPECT_TRUE(c.abierta());
        EXPECT_FALSE(c.enTransaccion());
        EXPECT_EQ(c.connectionString(), F_CadenaConexion(destino));
        Recordset rs;
        ASSERT_TRUE(F_EjecutarSQL(c, "SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                     "'EMPRESAS'", &rs, false));
        EXPECT_EQ(rs.campo("N").aEntero(), destino == 1 ? 1 : 0);
        EXPECT_TRUE(F_DesconectarBD(c, true));
        EXPECT_FALSE(c.abierta());
    }
    Conexion c;
    // With the transaction flag on, the connection starts inside a transaction; disconnecting with
    // false rolls it back.
    ASSERT_TRUE(F_ConectarBD(c, 2, true));
    EXPECT_TRUE(c.enTransaccion());
    EXPECT_TRUE(F_DesconectarBD(c, false));
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
    EXPECT_EQ(Estado().UltimoError, kPrevio); // success leaves it alone
}

TEST_F(Sentencias, ConectarFallaEnSilencioConTraduccion)
{
    const struct {
        const char *nombre;
        QString empresa;
        QString ultimoError;
    } casos[] = {
        {"archivo inexistente", "NO_EXISTE", test::kRutaNoValida},
        {"empresa sin elegir", "", test::kRutaNoValida},
    };
    for (const auto &cs : casos) {
        SCOPED_TRACE(cs.nombre);
        Estado().EmpresaActual = cs.empresa;
        Estado().UltimoError = kPrevio;
        for (bool conTransaccion : {false, true}) {
            Conexion c;
            EXPECT_FALSE(F_ConectarBD(c, 2, conTransaccion));
            EXPECT_FALSE(c.abierta());
            EXPECT_EQ(Estado().UltimoError, cs.ultimoError);
        }
    }
    // A file that is not a database matches no pattern: the translation is empty.
    QFile basura(dir.filePath("BASURA.FDB"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    // 20000 bytes of junk make a file that opens as a file but not as a database.
    basura.write(QByteArray(20000, '\x7f'));
    basura.close();
    Estado().EmpresaActual = "BASURA";
    Estado().UltimoError = kPrevio;
    Conexion c;
    EXPECT_FALSE(F_ConectarBD(c, 2, false));
    EXPECT_EQ(Estado().UltimoError, "");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(Sentencias, EjecutarSinSilencioMuestraElError)
{
    const struct {
        const char *nombre;
        QString sql;
        QString inicio; // the message starts with it
        QString contiene;
    } casos[] = {
        {"tabla del monedero", "SELECT * FROM KVR_TIPOS_CLIENTES", test::kNoConectado, ""},
        {"otra tabla del monedero", "UPDATE KVR_FORMA_COBRO_MONEDERO SET X = 1", test::kNoConectado, ""},
        {"politicas", "DELETE FROM KVR_POLITICAS_MONEDERO", test::kNoConectado, ""},
        // Exact case only: a lower-case name reaches the user as the raw error.
        {"nombre en minusculas entre comillas", "SELECT * FROM \"kvr_tipos_clientes\"",
         "335544569. Dynamic SQL Error\nSQL error code = -204\nTable unknown\nkvr_tipos_clientes\nAt line 1, column 15. Firebird", ""},
        {"tabla desconocida", "SELECT * FROM NO_EXISTE",
         "335544569. Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNO_EXISTE\nAt line 1, column 15. Firebird", ""},
        {"sintaxis", "SELEC 1", "335544569. Dynamic SQL Error\nSQL error code = -104\nToken unknown - line 1, column 1\nSELEC. Firebird", ""},
        {"clave primaria", "INSERT INTO T VALUES (1, 'x')", "335544665. violation of PRIMARY or UNIQUE KEY constraint",
         "on table \"T\""},
    };
    for (const auto &cs : casos) {
        SCOPED_TRACE(cs.nombre);
        // Each attempt, with and without a recordset, must add one message, two per case.
        mensajes.mostrados.clear();
        for (bool conRecordset : {false, true}) {
            Conexion c;
            ASSERT_TRUE(F_ConectarBD(c, 2, false));
            Recordset rs;
            EXPECT_FALSE(F_EjecutarSQL(c, cs.sql, conRecordset ? &rs : nullptr, false));
            // A failed statement leaves the connection open.
            EXPECT_TRUE(c.abierta());
        }
        ASSERT_EQ(mensajes.mostrados.size(), 2);
        for (const Mensaje &m : mensajes.mostrados) {
            esError(m);
            EXPECT_TRUE(m.texto.startsWith(cs.inicio)) << m.texto.toStdString();
            EXPECT_TRUE(m.texto.contains(cs.contiene)) << m.texto.toStdString();
            if (cs.inicio != test::kNoConectado)
                EXPECT_TRUE(m.texto.endsWith(". Firebird")) << m.texto.toStdString();
            else
                EXPECT_EQ(m.texto, test::kNoConectado);
        }
        // Shown errors do not touch UltimoError.
        EXPECT_EQ(Estado().UltimoError, kPrevio);
    }
}

TEST_F(Sentencias, EjecutarEnSilencioSoloTraduce)
{
    Conexion c;
    ASSERT_TRUE(F_ConectarBD(c, 2, false));
    Recordset rs;
    // Silent mode shows nothing and writes the translation to UltimoError, even when the
    // translation is empty.
    EXPECT_FALSE(F_EjecutarSQL(c, "SELECT * FROM KVR_TIPOS_CLIENTES", &rs, true));
    EXPECT_EQ(Estado().UltimoError, ""); // no pattern for an unknown table; the old text is replaced
    // The failed query leaves the recordset closed.
    EXPECT_FALSE(rs.abierto());

    // A unique index under the policy name makes the duplicate insert below hit a known pattern.
    Ejecutar(empresa, {"CREATE TABLE KVR_POLITICAS_MONEDERO (NOMBRE VARCHAR(30))",
                       "CREATE UNIQUE INDEX KVR_POLITICAS_MONEDERO_AK1 ON KVR_POLITICAS_MONEDERO (NOMBRE)",
                       "INSERT INTO KVR_POLITICAS_MONEDERO VALUES ('General')"});
    EXPECT_FALSE(F_EjecutarSQL(c, "INSERT INTO KVR_POLITICAS_MONEDERO VALUES ('General')", nullptr, true));
    EXPECT_EQ(Estado().UltimoError,
              "El nombre de la política ya existe en la base de datos. Por favor verifíque antes de continuar.");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());

    // Success leaves the last translation in place.
    EXPECT_TRUE(F_EjecutarSQL(c, "SELECT 1 AS X FROM RDB$DATABASE", &rs, true));
    // The policy text from the failure above is still there.
    EXPECT_FALSE(Estado().UltimoError.isEmpty());
}

TEST_F(Sentencias, EjecutarReemplazaElRecordsetAbierto)
{
    Conexion c;
    ASSERT_TRUE(F_ConectarBD(c, 2, false));
    Recordset rs;
    ASSERT_TRUE(F_EjecutarSQL(c, "SELECT ID FROM T ORDER BY ID", &rs, false));
    EXPECT_EQ(rs.recordCount(), 2);
    rs.setFilter("ID=2");
    // Passing an open recordset gives a fresh result: the earlier ID=2 filter would have left zero
    // rows.
    ASSERT_TRUE(F_EjecutarSQL(c, "SELECT N FROM T WHERE ID = 1", &rs, false));
    EXPECT_EQ(rs.recordCount(), 1); // a fresh result: the old filter is gone
    EXPECT_EQ(rs.campo("N").aTexto(), "uno");
    // A failing query leaves the recordset closed, not holding the old rows.
    EXPECT_FALSE(F_EjecutarSQL(c, "SELECT * FROM NO_EXISTE", &rs, true));
    EXPECT_FALSE(rs.abierto());
}

TEST_F(Sentencias, SecuenciaDeCambioConfirmadaODeshecha)
{
    {
        Conexion c;
        ASSERT_TRUE(F_ConectarBD(c, 2, true));
        ASSERT_TRUE(F_EjecutarSQL(c, "INSERT INTO T VALUES (10, 'a')", nullptr, false));
        ASSERT_TRUE(F_EjecutarSQL(c, "INSERT INTO T VALUES (11, 'b')", nullptr, false));
        EXPECT_EQ(cuenta(), 2); // not visible before the commit
        EXPECT_TRUE(F_DesconectarBD(c, true));
        EXPECT_FALSE(c.abierta());
    }
    // The two committed rows join the two from setup: 4.
    EXPECT_EQ(cuenta(), 4);
    {
        Conexion c;
        ASSERT_TRUE(F_ConectarBD(c, 2, true));
        ASSERT_TRUE(F_EjecutarSQL(c, "DELETE FROM T", nullptr, false));
        // Disconnecting with false discards the DELETE.
        EXPECT_TRUE(F_DesconectarBD(c, false));
    }
    EXPECT_EQ(cuenta(), 4);
    {
        // A caller that gives up after a failed statement just lets the connection go.
        Conexion c;
        ASSERT_TRUE(F_ConectarBD(c, 2, true));
        ASSERT_TRUE(F_EjecutarSQL(c, "INSERT INTO T VALUES (12, 'c')", nullptr, false));
        // The duplicate key fails silently; leaving the block then drops row 12 as well, so the
        // count stays at 4.
        EXPECT_FALSE(F_EjecutarSQL(c, "INSERT INTO T VALUES (1, 'repetido')", nullptr, true));
    }
    EXPECT_EQ(cuenta(), 4);
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
}

TEST_F(Sentencias, ConfirmacionFallidaMuestraErrorYCierra)
{
    Conexion c;
    ASSERT_TRUE(F_ConectarBD(c, 2, true));
    ASSERT_TRUE(F_EjecutarSQL(c, "INSERT INTO T VALUES (20, 'FALLA')", nullptr, false));
    bool abiertaAlMostrar = false;
    // alMostrar runs while the message is displayed, so it records whether the connection was
    // still open at that moment.
    mensajes.alMostrar = [&](const Mensaje &) { abiertaAlMostrar = c.abierta(); };
    EXPECT_FALSE(F_DesconectarBD(c, true));
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    const Mensaje &m = mensajes.mostrados.first();
    esError(m);
    // The commit trigger raises EX_PRUEBA because the transaction holds a row marked FALLA.
    EXPECT_TRUE(m.texto.startsWith("Error 335544517. exception 1\nEX_PRUEBA\nno se confirma\nAt trigger 'T_AL_CONFIRMAR'")) << m.texto.toStdString();
    EXPECT_FALSE(m.texto.endsWith("Firebird")); // no source in this one
    EXPECT_TRUE(abiertaAlMostrar);
    EXPECT_FALSE(c.abierta());
    EXPECT_FALSE(c.enTransaccion());
    EXPECT_EQ(cuenta("WHERE ID = 20"), 0); // rolled back, not half-kept
    EXPECT_EQ(Estado().UltimoError, kPrevio);
}

TEST_F(Sentencias, DesconectarSinTransaccionOCerrada)
{
    Conexion c;
    ASSERT_TRUE(F_ConectarBD(c, 2, false));
    ASSERT_TRUE(F_EjecutarSQL(c, "INSERT INTO T VALUES (30, 'x')", nullptr, false));
    // With no transaction, asking to commit still succeeds and the row stays.
    EXPECT_TRUE(F_DesconectarBD(c, true)); // each statement was already committed
    EXPECT_FALSE(c.abierta());
    EXPECT_EQ(cuenta("WHERE ID = 30"), 1);
    EXPECT_TRUE(mensajes.mostrados.isEmpty());

    // Asking to commit on a connection that is not open is a failure, not a silent success.
    EXPECT_FALSE(F_DesconectarBD(c, true));
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    esError(mensajes.mostrados.first());
    EXPECT_EQ(mensajes.mostrados.first().texto, "Error 0. La conexión no está abierta.");
}

TEST_F(Sentencias, ConsultarDejaFilasYCierraLaConexion)
{
    Conexion c;
    Recordset rs;
    // F_ConsultarSQL opens its own connection, fetches and closes it; the rows stay readable
    // afterwards.
    EXPECT_TRUE(F_ConsultarSQL(c, rs, "SELECT ID, N FROM T ORDER BY ID", 2));
    EXPECT_FALSE(c.abierta());
    ASSERT_TRUE(rs.abierto());
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.campo("N").aTexto(), "uno");

    Conexion c2;
    Recordset rs2;
    EXPECT_TRUE(F_ConsultarSQL(c2, rs2, "SELECT NOMBRE_CORTO FROM EMPRESAS", 1));
    EXPECT_EQ(rs2.campo("NOMBRE_CORTO").aTexto(), "ACME");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());

    // A failing query is shown; a failing connection is not (only translated).
    Conexion c3;
    Recordset rs3;
    // The monedero table name shows kNoConectado as the single message so far.
    EXPECT_FALSE(F_ConsultarSQL(c3, rs3, "SELECT * FROM KVR_TIPOS_CLIENTES", 2));
    EXPECT_FALSE(c3.abierta());
    EXPECT_FALSE(rs3.abierto());
    ASSERT_EQ(mensajes.textos(), QStringList({test::kNoConectado}));

    Estado().EmpresaActual = "OTRA";
    Conexion c4;
    Recordset rs4;
    // A missing company file is only translated: the message count stays at 1 and UltimoError gets
    // the path text.
    EXPECT_FALSE(F_ConsultarSQL(c4, rs4, "SELECT ID FROM T", 2));
    EXPECT_FALSE(rs4.abierto());
    EXPECT_EQ(mensajes.mostrados.size(), 1);
    EXPECT_EQ(Estado().UltimoError, test::kRutaNoValida);
}

// A caller's open connection handed to the shortcuts is refused, and its
// transaction carries on: the row it inserted is still committed afterwards.
TEST_F(Sentencias, ConsultarConConexionAbiertaNoLaToca)
{
    Conexion c;
    ASSERT_TRUE(F_ConectarBD(c, 2, true));
    ASSERT_TRUE(F_EjecutarSQL(c, "INSERT INTO T VALUES (20, 'pendiente')", nullptr, false));
    const QString cadena = c.connectionString();

    Recordset rs;
    // Handed an open connection, F_ConsultarSQL refuses with its own message and leaves rs closed.
    EXPECT_FALSE(F_ConsultarSQL(c, rs, "SELECT NOMBRE_CORTO FROM EMPRESAS", 1));
    EXPECT_FALSE(rs.abierto());
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    esError(mensajes.mostrados.at(0));
    EXPECT_EQ(mensajes.mostrados.at(0).texto, "Error: La conexión ya está abierta.");

    // F_ObtenerCampo refuses as well and adds a second message; F_ConectarBD on the open
    // connection just returns false.
    EXPECT_EQ(F_ObtenerCampo("SELECT NOMBRE_CORTO FROM EMPRESAS", c, "NOMBRE_CORTO", 1), "");
    EXPECT_EQ(mensajes.mostrados.size(), 2);
    EXPECT_FALSE(F_ConectarBD(c, 1, false));

    // The refusals did not close the connection, end its transaction or change its string, so the
    // pending row is committed below.
    EXPECT_TRUE(c.abierta());
    EXPECT_TRUE(c.enTransaccion());
    EXPECT_EQ(c.connectionString(), cadena);
    EXPECT_TRUE(F_DesconectarBD(c, true));
    EXPECT_EQ(cuenta("WHERE ID = 20"), 1);
}

TEST_F(Sentencias, ObtenerCampo)
{
    const struct {
        const char *nombre;
        QString sql, campo;
        short destino;
        QString resultado;
        int mensajes;
    } casos[] = {
        {"primer renglon", "SELECT N FROM T ORDER BY ID", "N", 2, "uno", 0},
        {"campo sin distinguir mayusculas", "SELECT N FROM T ORDER BY ID", "n", 2, "uno", 0},
        {"nulo", "SELECT N FROM T WHERE ID = 2", "N", 2, "", 0},
        {"sin renglones", "SELECT N FROM T WHERE ID = 99", "N", 2, "", 0},
        {"campo ausente", "SELECT N FROM T", "OTRO", 2, "", 0},
        {"numero", "SELECT CAST(12.50 AS NUMERIC(15,2)) AS X FROM RDB$DATABASE", "X", 2, "12.5", 0},
        {"configuracion", "SELECT EMPRESA_ID FROM EMPRESAS", "EMPRESA_ID", 1, "1", 0},
        {"consulta fallida", "SELECT * FROM NO_EXISTE", "X", 2, "", 1},
    };
    for (const auto &cs : casos) {
        SCOPED_TRACE(cs.nombre);
        mensajes.mostrados.clear();
        Conexion c;
        EXPECT_EQ(F_ObtenerCampo(cs.sql, c, cs.campo, cs.destino), cs.resultado);
        EXPECT_EQ(mensajes.mostrados.size(), cs.mensajes);
        // F_ObtenerCampo always leaves the connection closed, success or failure.
        EXPECT_FALSE(c.abierta());
    }
}

TEST_F(Sentencias, ObtenerDato)
{
    // Each call advances the sequence and keeps that change, so the second call reads 2.
    EXPECT_EQ(F_ObtenerDato("EXECUTE PROCEDURE GEN_CATALOGO_ID", "CATALOGO_ID"), "1");
    EXPECT_EQ(F_ObtenerDato("EXECUTE PROCEDURE GEN_CATALOGO_ID", "CATALOGO_ID"), "2");
    EXPECT_EQ(F_ObtenerDato("SELECT N FROM T WHERE ID = 99", "N"), "");
    // The empty result of a row-less query converts to 0.
    EXPECT_EQ(ValorNumerico(F_ObtenerDato("SELECT N FROM T WHERE ID = 99", "N")), 0);
    EXPECT_EQ(F_ObtenerDato("SELECT N FROM T ORDER BY ID", "N"), "uno");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
    EXPECT_EQ(Estado().UltimoError, kPrevio);

    // The query itself runs silent: nothing shown, the translation kept.
    EXPECT_EQ(F_ObtenerDato("SELECT * FROM KVR_VERSIONES_BD", "VERSION"), "");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
    // UltimoError is overwritten with the empty translation of the unknown-table error.
    EXPECT_EQ(Estado().UltimoError, "");
}

TEST_F(Sentencias, ObtenerDatoEnBaseInutilizable)
{
    // A database without ACTIVOS_FIJOS fails the probe, with its message shown.
    Ejecutar(empresa, {"DROP TABLE ACTIVOS_FIJOS"});
    // The result is empty and the error naming ACTIVOS_FIJOS is shown once.
    EXPECT_EQ(F_ObtenerDato("EXECUTE PROCEDURE GEN_CATALOGO_ID", "CATALOGO_ID"), "");
    ASSERT_EQ(mensajes.mostrados.size(), 1);
    esError(mensajes.mostrados.first());
    EXPECT_TRUE(mensajes.mostrados.first().texto.startsWith("335544569. Dynamic SQL Error\nSQL error code = -204\nTable unknown\nACTIVOS_FIJOS\n")) << mensajes.textos().join('|').toStdString();
    // The probe stopped it before the generator moved.
    EXPECT_EQ(Consultar(empresa, "SELECT GEN_ID(ID_CATALOGOS, 0) AS G FROM RDB$DATABASE").campo("G").aEntero(), 0);

    // No database at all: nothing shown, the translation kept.
    mensajes.mostrados.clear();
    Estado().EmpresaActual = "OTRA";
    // With no company file, nothing is shown and UltimoError holds the path text.
    EXPECT_EQ(F_ObtenerDato("EXECUTE PROCEDURE GEN_CATALOGO_ID", "CATALOGO_ID"), "");
    EXPECT_TRUE(mensajes.mostrados.isEmpty());
    EXPECT_EQ(Estado().UltimoError, test::kRutaNoValida);
}

TEST_F(Sentencias, BloqueoEnSilencioFallaAlInstante)
{
    Conexion a;
    ASSERT_TRUE(F_ConectarBD(a, 2, true));
    ASSERT_TRUE(F_EjecutarSQL(a, "UPDATE T SET N = 'a' WHERE ID = 1", nullptr, false));
    Conexion b;
    ASSERT_TRUE(F_ConectarBD(b, 2, true));
    // A waiting transaction would block below for good: check b does not wait
    // (lock timeout 0) before it meets the lock.
    Recordset espera;
    // Silent here, so a failure would show no message; ASSERT stops the test before the update if
    // b would wait.
    ASSERT_TRUE(F_EjecutarSQL(b, "SELECT MON$LOCK_TIMEOUT AS ESPERA FROM MON$TRANSACTIONS "
                                 "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION", &espera, true));
    ASSERT_EQ(espera.campo("ESPERA").aEntero(), 0);
    // b fails at once and silently; a lock conflict matches no pattern, so UltimoError becomes
    // empty.
    EXPECT_FALSE(F_EjecutarSQL(b, "UPDATE T SET N = 'b' WHERE ID = 1", nullptr, true));
    EXPECT_EQ(Estado().UltimoError, "");
    EXPECT_TRUE(F_DesconectarBD(b, false));
    EXPECT_TRUE(F_DesconectarBD(a, true));
    // Only a's change is committed: N is 'a'.
    EXPECT_EQ(Consultar(empresa, "SELECT N FROM T WHERE ID = 1").campo("N").aTexto(), "a");
}

} // namespace
} // namespace sx::test
