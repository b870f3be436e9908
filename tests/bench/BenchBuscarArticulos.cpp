// SPDX-License-Identifier: Apache-2.0
// Benchmark: the article search dialog over a stand-in company of 1,000,000
// articles with the wallet installed (so the company records article
// changes). Prints the time to build the article index, then for each case
// the median of a few searches from the call to the filled, drawn list (the
// search runs on the dialog's own thread) and the time of the plain query
// for the same rows. At full size (run by hand) the searches the policy
// editor starts must stay under 0.3 s. Every case compares the index's rows
// with the plain query's, row by row, and the dialog's list with them; its
// count is also checked against one worked out by other SQL. Under CTest it
// runs on 2,000 articles with the checks only.
#include "Banco.h"
#include "ErpFixture.h"
#include "LecturaPrueba.h"

#include "editors/Buscar.h"
#include "editors/IndiceArticulos.h"
#include "db/Driver.h"
#include "schema/Instalador.h"
#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "ui/Entrada.h"
#include "DoblesMensajes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kArticulos = sx::test::TamanoBanco(1000000, 2000);
constexpr int kCorridas = 5;

struct Caso {
    const char *descripcion;
    QString buscarEn;
    QString texto;
    short cualquierPosicion;
    bool objetivo; // a search the policy editor starts with F4 (0.3 s target)
    bool encuentra; // the sample data has matching articles
};

constexpr int kFilasNombre = 50; // the search by name reads at most this many rows of the join

// What a search should list, counted without the dialog's query: the text
// matched with CONTAINING / STARTING WITH instead of LIKE, and no row limit.
struct Esperado {
    qint64 articulos = 0;  // active articles matching (by key: with a matching key)
    qint64 filasJoin = 0;  // rows of articles x keys for them (an article without keys: one)
    qint64 clavesMax = 0;  // most rows one of them takes
};

Esperado Contar(const QString &ruta, const Caso &c)
{
    const bool porClave = c.buscarEn == sx::kBuscarArticulosClave;
    const QString columna = porClave ? QStringLiteral("CA.CLAVE_ARTICULO") : QStringLiteral("A.NOMBRE");
    const QString texto = sx::F_DuplicarApostrofos(c.texto.toLower());
    const QString condicion = c.texto.isEmpty() ? QStringLiteral("1 = 1")
                              : c.cualquierPosicion == 1
                                  ? QStringLiteral("lower(%1) CONTAINING '%2'").arg(columna, texto)
                                  : QStringLiteral("lower(%1) STARTING WITH '%2'").arg(columna, texto);
    const QString porArticulo =
        QStringLiteral("SELECT A.ARTICULO_ID, COUNT(*) AS N FROM ARTICULOS A %1 JOIN CLAVES_ARTICULOS CA "
                       "ON CA.ARTICULO_ID = A.ARTICULO_ID WHERE A.ESTATUS = 'A' AND %2 GROUP BY A.ARTICULO_ID")
            .arg(porClave ? QStringLiteral("INNER") : QStringLiteral("LEFT OUTER"), condicion);
    Esperado e;
    e.articulos = sx::test::LeerEntero(ruta, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(porArticulo));
    e.filasJoin = sx::test::LeerEntero(ruta, QStringLiteral("SELECT COALESCE(SUM(N), 0) FROM (%1)").arg(porArticulo));
    e.clavesMax = sx::test::LeerEntero(ruta, QStringLiteral("SELECT COALESCE(MAX(N), 0) FROM (%1)").arg(porArticulo));
    return e;
}

// The rows the dialog must show. By key: every matching article once. By
// name: the articles among the first 50 rows of the join; which articles
// share a name decides the exact figure, so below all of them it is a range:
// at least 50 rows' worth of the article with the most keys, at most 50.
void Comprobar(const Caso &c, const Esperado &e, int filas)
{
    if (c.encuentra) {
        EXPECT_GT(e.articulos, 0) << c.descripcion << ": the sample data no longer has articles for this case";
        EXPECT_GT(filas, 0) << c.descripcion;
    } else {
        EXPECT_EQ(e.articulos, 0) << c.descripcion;
    }
    if (c.buscarEn == sx::kBuscarArticulosClave || e.filasJoin <= kFilasNombre) {
        EXPECT_EQ(filas, e.articulos) << c.descripcion;
        return;
    }
    const qint64 minimo = std::min(e.articulos, (kFilasNombre + e.clavesMax - 1) / std::max<qint64>(e.clavesMax, 1));
    EXPECT_GE(filas, minimo) << c.descripcion;
    EXPECT_LE(filas, std::min<qint64>(e.articulos, kFilasNombre)) << c.descripcion;
}

TEST(BenchBuscarArticulos, UnMillonDeArticulos)
{
    sx::test::DatosErp erp(sx::test::DatosErp::Datos::SinEjemplo);
    ASSERT_TRUE(erp.valido()) << erp.error().toStdString();
    // The company of the fixture, made again with the stand-in's size option.
    ASSERT_TRUE(QFile::remove(erp.rutaEmpresa()));
    sx::erpsim::Opciones o;
    o.articulos = kArticulos;
    o.clientes = 10;
    o.escriturasAsincronas = true;
    QElapsedTimer creacion;
    creacion.start();
    const sx::erpsim::Resultado r = sx::erpsim::CrearEmpresa(erp.carpeta(), QStringLiteral("DEMO"), o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    std::printf("Empresa de %d artículos creada en %lld ms\n", kArticulos,
                static_cast<long long>(creacion.elapsed()));
    sx::test::MensajeroGuion mensajes;
    QElapsedTimer instalacion;
    instalacion.start();
    sx::F_ConectarMonedero();
    ASSERT_EQ(sx::VersionInstalada(), sx::kVersionMonedero) << mensajes.textos().join(u'|').toStdString();
    std::printf("Monedero instalado en %lld ms\n", static_cast<long long>(instalacion.elapsed()));
    mensajes.mostrados.clear();

    // The index as the dialog's thread builds it, built here once to time it.
    sx::db::Conexion conexion;
    conexion.setConnectionString(sx::db::F_CadenaConexion(sx::db::BD_EMPRESA));
    conexion.abrir();
    sx::IndiceArticulos indice;
    QElapsedTimer construccion;
    construccion.start();
    indice.Construir(conexion);
    std::printf("Índice construido en %lld ms: %d artículos activos, %d claves\n",
                static_cast<long long>(construccion.elapsed()), indice.Articulos(), indice.Claves());
    QWidget ventana;
    sx::Grid *origen = new sx::Grid(&ventana);
    sx::F_ConfigurarGrid(origen, sx::kMonederoArticulos);
    origen->AddRow();
    origen->SetCurCell(1, 1);
    sx::Buscar *dialogo = sx::FormaBuscar(&ventana);
    dialogo->show();
    QApplication::processEvents();
    sx::Grid *grid = dialogo->Resultados();

    // The first searches: the plain query answers while the dialog's thread
    // builds the index; from then on the index does.
    auto buscarYEsperar = [&](const QString &buscarEn, const QString &texto, short modo) {
        dialogo->F_InitFormBuscar(QStringLiteral("Buscar"), QStringLiteral("Nombre:"), QStringLiteral("artículos "),
                                  buscarEn, texto, modo, origen, false, 1, true, 0, nullptr, 0);
        while (dialogo->Buscando())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        grid->viewport()->repaint(); // drawn, not only scheduled
        QApplication::processEvents();
    };
    QElapsedTimer hastaIndice;
    hastaIndice.start();
    buscarYEsperar(sx::kBuscarArticulosNombre, QStringLiteral("zzzz"), 1);
    const qint64 msPrimera = hastaIndice.elapsed();
    int planas = 1;
    while (!dialogo->ConIndice()) {
        QThread::msleep(250);
        buscarYEsperar(sx::kBuscarArticulosNombre, QStringLiteral("zzzz"), 1);
        ++planas;
    }
    std::printf("Primera búsqueda (consulta plana, el índice se construye en otro hilo): %lld ms; el índice "
                "contesta desde %lld ms después (%d búsquedas antes, con la consulta plana)\n",
                static_cast<long long>(msPrimera), static_cast<long long>(hastaIndice.elapsed()), planas - 1);

    // One article's whole name: found in it and in the few longer names that hold it.
    const QString unNombre = sx::test::LeerTexto(erp.rutaEmpresa(),
                                                 QStringLiteral("SELECT FIRST 1 lower(NOMBRE) FROM ARTICULOS WHERE "
                                                                "ESTATUS = 'A' ORDER BY ARTICULO_ID DESC"));
    ASSERT_FALSE(unNombre.isEmpty());
    const Caso casos[] = {
        {"nombre, en cualquier posición", sx::kBuscarArticulosNombre, QStringLiteral("martillo"), 1, true, true},
        {"nombre, sin coincidencias", sx::kBuscarArticulosNombre, QStringLiteral("zzzz"), 1, true, false},
        {"nombre, al principio", sx::kBuscarArticulosNombre, QStringLiteral("tuerca"), 0, true, true},
        {"nombre completo (pocas coincidencias)", sx::kBuscarArticulosNombre, unNombre, 1, true, true},
        {"clave, en cualquier posición", sx::kBuscarArticulosClave, QStringLiteral("her-0001"), 1, true, true},
        {"clave, al principio", sx::kBuscarArticulosClave, QStringLiteral("her-0001"), 0, true, true},
        {"clave, sin coincidencias", sx::kBuscarArticulosClave, QStringLiteral("zzzz"), 1, true, false},
        {"nombre, texto vacío", sx::kBuscarArticulosNombre, QString(), 1, true, true},
        {"clave, texto vacío (todas las claves)", sx::kBuscarArticulosClave, QString(), 1, false, true},
    };
    for (const Caso &c : casos) {
        std::vector<qint64> tiempos;
        int filas = -1;
        for (int i = 0; i < kCorridas; ++i) {
            QElapsedTimer reloj;
            reloj.start();
            buscarYEsperar(c.buscarEn, c.texto, c.cualquierPosicion);
            tiempos.push_back(reloj.elapsed());
            EXPECT_TRUE(dialogo->ConIndice()) << c.descripcion;
            filas = grid->RowCount();
        }
        // Every article once, and only what was asked for.
        QStringList ids;
        for (int f = 1; f <= grid->RowCount(); ++f)
            ids << grid->CellText(f, QStringLiteral("ARTICULO_ID"));
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << c.descripcion;
        const QString columna = c.buscarEn == sx::kBuscarArticulosClave ? QStringLiteral("CLAVE_ARTICULO")
                                                                          : QStringLiteral("NOMBRE_ARTICULO");
        for (int f = 1; f <= grid->RowCount() && !c.texto.isEmpty(); ++f) {
            const QString t = grid->CellText(f, columna).toLower();
            EXPECT_TRUE(c.cualquierPosicion == 1 ? t.contains(c.texto) : t.startsWith(c.texto))
                << c.descripcion << ": " << t.toStdString();
        }
        const Esperado e = Contar(erp.rutaEmpresa(), c);
        Comprobar(c, e, filas);

        std::sort(tiempos.begin(), tiempos.end());
        std::printf("Búsqueda por %-40s %6d filas (%lld artículos coinciden): mediana %4lld ms (mejor %lld, peor "
                    "%lld)%s\n",
                    c.descripcion, filas, static_cast<long long>(e.articulos),
                    static_cast<long long>(tiempos[tiempos.size() / 2]),
                    static_cast<long long>(tiempos.front()), static_cast<long long>(tiempos.back()),
                    c.objetivo ? " objetivo < 300 ms" : "");
        if (c.objetivo)
            sx::test::ExigirMeta(c.descripcion, tiempos[tiempos.size() / 2] / 1000.0, 0.3);

        // The rows themselves: the index's against the plain query's, and the
        // dialog's list made of them (every article once, in their order).
        const sx::PeticionBusqueda peticion{c.buscarEn, c.texto, c.cualquierPosicion};
        indice.Actualizar(conexion);
        QElapsedTimer plano;
        plano.start();
        const sx::FilasArticulos porSql = sx::BuscarArticulosSql(conexion, peticion);
        const qint64 msSql = plano.elapsed();
        const sx::FilasArticulos porIndice = indice.Buscar(peticion);
        EXPECT_EQ(porIndice.size(), porSql.size()) << c.descripcion;
        qint64 distintas = 0;
        for (qsizetype i = 0; i < std::min(porIndice.size(), porSql.size()); ++i)
            distintas += porIndice[i] == porSql[i] ? 0 : 1;
        EXPECT_EQ(distintas, 0) << c.descripcion << ": rows that differ from the plain query's";
        QSet<QString> deFilas;
        for (const sx::FilaArticulo &f : porSql)
            deFilas.insert(QString::number(f.articuloId));
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()), deFilas) << c.descripcion;
        std::printf("  consulta plana: %lld ms, %lld filas comparadas una a una con las del índice (%lld distintas)\n",
                    static_cast<long long>(msSql), static_cast<long long>(porSql.size()),
                    static_cast<long long>(distintas));
    }

    // A change made elsewhere: the next search reads it from the record of
    // changes and shows it.
    buscarYEsperar(sx::kBuscarArticulosNombre, QStringLiteral("zzzz"), 1); // the long list of keys goes first
    conexion.ejecutar(QStringLiteral("UPDATE ARTICULOS SET NOMBRE = 'Pieza renombrada ' || ARTICULO_ID WHERE "
                                     "ARTICULO_ID = (SELECT FIRST 1 ARTICULO_ID FROM ARTICULOS WHERE ESTATUS = 'A')"));
    QElapsedTimer reloj;
    reloj.start();
    buscarYEsperar(sx::kBuscarArticulosNombre, QStringLiteral("renombrada"), 1);
    const qint64 msCambio = reloj.elapsed();
    EXPECT_EQ(grid->RowCount(), 1);
    const sx::PeticionBusqueda renombrada{sx::kBuscarArticulosNombre, QStringLiteral("renombrada"), 1};
    indice.Actualizar(conexion);
    EXPECT_EQ(indice.Releidos(), 1);
    EXPECT_EQ(indice.Buscar(renombrada), sx::BuscarArticulosSql(conexion, renombrada));
    std::printf("Búsqueda tras renombrar un artículo: %lld ms, %d fila\n", static_cast<long long>(msCambio),
                grid->RowCount());
    EXPECT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
}

} // namespace
