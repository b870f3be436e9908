// SPDX-License-Identifier: Apache-2.0
// The article index against the plain query on the stand-in company: the same
// rows in the same order for every kind of search, and still after articles
// and keys are renamed, deactivated, added, moved or deleted, including by a
// transaction that commits after the index has looked.
#include "PruebaPrincipal.h"

#include "db/Driver.h"
#include "editors/IndiceArticulos.h"

#include <ostream>

namespace sx {

void PrintTo(const FilaArticulo &f, std::ostream *os)
{
    *os << f.articuloId << '|' << f.nombre.toStdString() << '|' << (f.claveNula ? "NULL" : f.clave.toStdString()) << '|'
        << f.claveId << '|' << f.rol << '|' << (f.unidadNula ? "NULL" : f.unidad.toStdString());
}

} // namespace sx

namespace sx::test {
namespace {

class PruebaIndice : public PruebaEmpresa {
protected:
    void SetUp() override
    {
        PruebaEmpresa::SetUp();
        if (HasFatalFailure())
            return;
        linea = idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Varios"));
        rojo = articulo(QStringLiteral("zirconio rojo"),
                        {QStringLiteral("QTZ-001"), QStringLiteral("9990001112223"), QStringLiteral("QTZ-PROV")});
        articulo(QStringLiteral("Zirconio azul"), {QStringLiteral("QTZ-002")});
        viejo = articulo(QStringLiteral("Zirconio viejo"), {QStringLiteral("QTZ-009")}, false);
        articulo(QStringLiteral("Zirconio sin clave"), {});
        articulo(QStringLiteral("ÑANDÚ de peluche"), {QStringLiteral("NAN-1")});
        articulo(QStringLiteral("Llave D'Artagnan"), {QStringLiteral("LL'01")});
        articulo(QStringLiteral("Quórum 50% extra"), {QStringLiteral("QRM_50%")});
        articulo(QStringLiteral("Quórum 50 piezas"), {QStringLiteral("QRMX50Z")});
        articulo(QStringLiteral("Quórum tubo 1\\2 \"largo\""), {QStringLiteral("QRM\\1")});
        articulo(QStringLiteral("Quórum Кофе 😀"), {QStringLiteral("QRM-Ж")});
        // Names the database orders in its own way: blanks and tabs at the
        // end, accents after every ASCII letter, capitals before small
        // letters, and names that tie (taken by id).
        for (const char *n : {"Orden b", "orden a", "Orden\tc", "Orden", "Orden ", "Órden", "Orden", "ORDEN Ω"})
            articulo(QString::fromUtf8(n), {QStringLiteral("ORD-%1").arg(++orden)});
        c.setConnectionString(db::F_CadenaConexion(db::BD_EMPRESA));
        c.abrir();
    }

    int articulo(const QString &nombre, const QStringList &claves, bool activo = true)
    {
        const erpsim::Resultado r = erpsim::CrearArticulo(erp().rutaEmpresa(), nombre, linea, claves, activo);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.id;
    }

    // The index, brought up to date, answers as the plain query does; returns the rows.
    FilasArticulos comparar(const PeticionBusqueda &p)
    {
        indice.Actualizar(c);
        const FilasArticulos esperado = BuscarArticulosSql(c, p);
        const FilasArticulos obtenido = indice.Buscar(p);
        EXPECT_EQ(obtenido, esperado) << p.buscarEn.toStdString() << " '" << p.texto.toStdString() << "' "
                                      << p.cualquierPosicion;
        return obtenido;
    }

    static bool contiene(const FilasArticulos &filas, int id)
    {
        return std::any_of(filas.begin(), filas.end(), [id](const FilaArticulo &f) { return f.articuloId == id; });
    }

    int linea = 0, rojo = 0, viejo = 0, orden = 0;
    db::Conexion c;
    IndiceArticulos indice;
};

struct CasoIndice {
    const char *nombre;
    const char *buscarEn;
    const char *texto;
    short modo;
    int minimo; // rows the case must find, so that equal is not trivially empty
};

class IndiceTabla : public PruebaIndice, public ::testing::WithParamInterface<CasoIndice> {};

TEST_P(IndiceTabla, AnswersExactlyAsThePlainQuery)
{
    const CasoIndice &k = GetParam();
    const FilasArticulos filas = comparar({QString::fromLatin1(k.buscarEn), QString::fromUtf8(k.texto), k.modo});
    EXPECT_GE(filas.size(), k.minimo);
    if (k.minimo == 0)
        EXPECT_TRUE(filas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, IndiceTabla,
    ::testing::Values(CasoIndice{"NombreEnCualquierPosicion", "ARTICULOS_NOMBRE", "ZiRcOnIo", 1, 5},
                      CasoIndice{"NombreAlPrincipio", "ARTICULOS_NOMBRE", "zirconio", 0, 5},
                      CasoIndice{"NombreSinCoincidencias", "ARTICULOS_NOMBRE", "zzzz inexistente", 1, 0},
                      CasoIndice{"AcentosYMayusculas", "ARTICULOS_NOMBRE", "ñandú", 1, 1},
                      CasoIndice{"AcentoNoEsLetraSinAcento", "ARTICULOS_NOMBRE", "nandu", 1, 0},
                      CasoIndice{"CirilicoYEmoji", "ARTICULOS_NOMBRE", "КОФЕ 😀", 1, 1},
                      CasoIndice{"PorcentajeLiteral", "ARTICULOS_NOMBRE", "50%", 1, 1},
                      CasoIndice{"GuionBajoLiteral", "ARTICULOS_NOMBRE", "quórum_50", 1, 0},
                      CasoIndice{"BarraInvertida", "ARTICULOS_NOMBRE", "1\\2 \"", 1, 1},
                      CasoIndice{"Apostrofo", "ARTICULOS_NOMBRE", "'", 1, 1},
                      // Ties, trailing blanks and tabs: the order of the whole group.
                      CasoIndice{"OrdenDeLaBase", "ARTICULOS_NOMBRE", "orden", 0, 7},
                      CasoIndice{"BlancoFinalCuenta", "ARTICULOS_NOMBRE", "orden ", 0, 3},
                      // The first 50 rows of the join in name order, cut inside an article's keys or not.
                      CasoIndice{"NombreTextoVacio", "ARTICULOS_NOMBRE", "", 1, 50},
                      CasoIndice{"NombreUnaLetra", "ARTICULOS_NOMBRE", "a", 1, 50},
                      CasoIndice{"ClaveEnCualquierPosicion", "ARTICULOS_CLAVE", "qtz", 1, 3},
                      CasoIndice{"ClaveAlPrincipio", "ARTICULOS_CLAVE", "99900011", 0, 1},
                      CasoIndice{"ClaveAlPrincipioNoEnMedio", "ARTICULOS_CLAVE", "tz-", 0, 0},
                      CasoIndice{"ClaveGuionBajoYPorcentaje", "ARTICULOS_CLAVE", "qrm_50%", 0, 1},
                      CasoIndice{"ClaveCirilica", "ARTICULOS_CLAVE", "qrm-ж", 0, 1},
                      CasoIndice{"ClaveTextoVacio", "ARTICULOS_CLAVE", "", 1, 100}),
    [](const ::testing::TestParamInfo<CasoIndice> &i) { return std::string(i.param.nombre); });

struct Cambio {
    const char *que;
    QStringList sentencias;
    PeticionBusqueda busqueda;
    bool encontrado; // whether the changed article is found afterwards
};

TEST_F(PruebaIndice, FollowsEveryChangeOfArticlesAndKeys)
{
    const QString nombre = kBuscarArticulosNombre, clave = kBuscarArticulosClave;
    const int zafiro = articulo(QStringLiteral("Piedra pulida"), {QStringLiteral("PIE-1"), QStringLiteral("PIE-2")});
    indice.Construir(c);
    ASSERT_TRUE(indice.Construido());
    const QString id = QString::number(zafiro);
    const QString sinTexto;
    const Cambio cambios[] = {
        {"renamed into a match",
         {QStringLiteral("UPDATE ARTICULOS SET NOMBRE = 'Zafiro pulido' WHERE ARTICULO_ID = ") + id},
         {nombre, QStringLiteral("zafiro"), 1},
         true},
        {"renamed out of it",
         {QStringLiteral("UPDATE ARTICULOS SET NOMBRE = 'Piedra otra vez' WHERE ARTICULO_ID = ") + id},
         {nombre, QStringLiteral("zafiro"), 1},
         false},
        {"deactivated",
         {QStringLiteral("UPDATE ARTICULOS SET ESTATUS = 'B' WHERE ARTICULO_ID = ") + id},
         {nombre, QStringLiteral("piedra otra"), 0},
         false},
        {"reactivated",
         {QStringLiteral("UPDATE ARTICULOS SET ESTATUS = 'A' WHERE ARTICULO_ID = ") + id},
         {clave, QStringLiteral("pie-"), 0},
         true},
        {"a key added",
         {QStringLiteral("INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, "
                         "ROL_CLAVE_ART_ID) VALUES (-1, 'GEMA-77', %1, 18)")
              .arg(id)},
         {clave, QStringLiteral("gema"), 1},
         true},
        {"the main key deleted",
         {QStringLiteral("DELETE FROM CLAVES_ARTICULOS WHERE CLAVE_ARTICULO = 'PIE-1'")},
         {nombre, QStringLiteral("piedra otra"), 0},
         true},
        {"a key renamed",
         {QStringLiteral("UPDATE CLAVES_ARTICULOS SET CLAVE_ARTICULO = 'GEMA-78' WHERE CLAVE_ARTICULO = 'PIE-2'")},
         {clave, QStringLiteral("gema-7"), 0},
         true},
        {"a key made the main one",
         {QStringLiteral("UPDATE CLAVES_ARTICULOS SET ROL_CLAVE_ART_ID = 17 WHERE CLAVE_ARTICULO = 'GEMA-77'")},
         {nombre, QStringLiteral("piedra"), 1},
         true},
        {"a key moved to another article",
         {QStringLiteral("UPDATE CLAVES_ARTICULOS SET ARTICULO_ID = %1 WHERE CLAVE_ARTICULO = 'GEMA-78'").arg(rojo)},
         {clave, QStringLiteral("gema"), 0},
         true},
        {"a new article",
         {QStringLiteral("INSERT INTO ARTICULOS (ARTICULO_ID, NOMBRE, ESTATUS) VALUES (-1, 'Zafiro nuevo', 'A')")},
         {nombre, QStringLiteral("zafiro"), 1},
         false},
        {"the article and its keys deleted",
         {QStringLiteral("DELETE FROM CLAVES_ARTICULOS WHERE ARTICULO_ID = ") + id,
          QStringLiteral("DELETE FROM ARTICULOS WHERE ARTICULO_ID = ") + id},
         {nombre, sinTexto, 1},
         false},
    };
    for (const Cambio &k : cambios) {
        SCOPED_TRACE(k.que);
        for (const QString &s : k.sentencias)
            sql(s);
        const FilasArticulos filas = comparar(k.busqueda);
        EXPECT_EQ(contiene(filas, zafiro), k.encontrado);
        EXPECT_GT(indice.Releidos(), 0); // read again, not rebuilt
        // Every other kind of search agrees too.
        comparar({nombre, QStringLiteral("o"), 1});
        comparar({clave, sinTexto, 1});
    }
    // The new article (not the changed one) is found by its name.
    EXPECT_FALSE(comparar({nombre, QStringLiteral("zafiro nuevo"), 0}).isEmpty());
}

TEST_F(PruebaIndice, ChangeCommittedAfterTheIndexLookedIsStillTakenIn)
{
    indice.Construir(c);
    const int azul = idDe(QStringLiteral("ARTICULOS"), QStringLiteral("Zirconio azul"));
    // Another user renames an article and keeps the transaction open.
    db::Conexion lenta;
    lenta.setConnectionString(db::F_CadenaConexion(db::BD_EMPRESA));
    lenta.abrir();
    lenta.beginTrans();
    lenta.ejecutar(QStringLiteral("UPDATE ARTICULOS SET NOMBRE = 'Turquesa tardía' WHERE ARTICULO_ID = %1").arg(azul));
    const PeticionBusqueda turquesa{kBuscarArticulosNombre, QStringLiteral("turquesa"), 1};
    EXPECT_TRUE(comparar(turquesa).isEmpty());
    // A later transaction commits first, and the index looks again.
    sql(QStringLiteral("UPDATE ARTICULOS SET NOMBRE = 'Turquesa pronta' WHERE ARTICULO_ID = %1").arg(rojo));
    EXPECT_EQ(comparar(turquesa).size(), 3); // three keys
    // The older one commits now: the next look must not have passed it by.
    lenta.commitTrans();
    const FilasArticulos filas = comparar(turquesa);
    EXPECT_TRUE(contiene(filas, azul));
    EXPECT_TRUE(contiene(filas, rojo));
}

TEST_F(PruebaIndice, WithoutTheRecordOfChangesThereIsNoIndex)
{
    EXPECT_TRUE(IndiceArticulos::RegistroDisponible(c));
    sql(QStringLiteral("ALTER TRIGGER KVR_CLAVES_ART_CAMBIOS_AIUD INACTIVE"));
    EXPECT_FALSE(IndiceArticulos::RegistroDisponible(c));
    sql(QStringLiteral("ALTER TRIGGER KVR_CLAVES_ART_CAMBIOS_AIUD ACTIVE"));
    sql(QStringLiteral("DROP TRIGGER KVR_ARTICULOS_CAMBIOS_AIUD"));
    EXPECT_FALSE(IndiceArticulos::RegistroDisponible(c));
}

} // namespace
} // namespace sx::test
