// Benchmark: the article search dialog over a stand-in company of 100,000
// articles. Times each search from the call to the filled, drawn list and
// prints the median of a few runs; the target is under 0.3 s for the searches
// the policy editor starts. Only the rows found are checked, never the time,
// so a slow or loaded machine does not fail.
#include "LecturaPrueba.h"
#include "ErpFixture.h"

#include "editors/Buscar.h"
#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "ui/Mensajes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kArticulos = 100000;
constexpr int kCorridas = 5;

struct Caso {
    const char *descripcion;
    QString buscarEn;
    QString texto;
    short cualquierPosicion;
    bool objetivo; // a search the policy editor starts with F4 (0.3 s target)
};

TEST(BenchBuscarArticulos, CienMilArticulos)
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
    const qint64 activosConClave =
        sx::test::Leer(erp.rutaEmpresa(),
                              QStringLiteral("SELECT COUNT(DISTINCT A.ARTICULO_ID) FROM CLAVES_ARTICULOS CA JOIN "
                                             "ARTICULOS A ON A.ARTICULO_ID = CA.ARTICULO_ID WHERE A.ESTATUS = 'A'"))
            .aEntero();

    sx::MensajeroGuion mensajes;
    QWidget ventana;
    sx::Grid *origen = new sx::Grid(&ventana);
    sx::F_ConfigurarGrid(origen, sx::kMonederoArticulos);
    origen->AddRow();
    origen->SetCurCell(1, 1);
    sx::Buscar *dialogo = sx::F_FormaBuscar(&ventana);
    dialogo->show();
    QApplication::processEvents();
    sx::Grid *grid = dialogo->Resultados();

    const Caso casos[] = {
        {"nombre, en cualquier posición", sx::kBuscarArticulosNombre, QStringLiteral("martillo"), 1, true},
        {"nombre, sin coincidencias", sx::kBuscarArticulosNombre, QStringLiteral("zzzz"), 1, true},
        {"nombre, al principio", sx::kBuscarArticulosNombre, QStringLiteral("tuerca"), 0, true},
        {"clave, en cualquier posición", sx::kBuscarArticulosClave, QStringLiteral("her-0001"), 1, true},
        {"clave, al principio", sx::kBuscarArticulosClave, QStringLiteral("her-0001"), 0, true},
        {"nombre, texto vacío", sx::kBuscarArticulosNombre, QString(), 1, true},
        {"clave, texto vacío (todas las claves)", sx::kBuscarArticulosClave, QString(), 1, false},
    };
    for (const Caso &c : casos) {
        std::vector<qint64> tiempos;
        int filas = -1;
        for (int i = 0; i < kCorridas; ++i) {
            QElapsedTimer reloj;
            reloj.start();
            dialogo->F_InitFormBuscar(QStringLiteral("Buscar"), QStringLiteral("Nombre:"), QStringLiteral("artículos "),
                                      c.buscarEn, c.texto, c.cualquierPosicion, origen, false, 1, true, 0, nullptr, 0);
            grid->viewport()->repaint(); // drawn, not only scheduled
            QApplication::processEvents();
            tiempos.push_back(reloj.elapsed());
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
        if (c.buscarEn == sx::kBuscarArticulosClave && c.texto.isEmpty()) {
            EXPECT_EQ(filas, activosConClave);
        }
        std::sort(tiempos.begin(), tiempos.end());
        std::printf("Búsqueda por %-40s %6d filas: mediana %4lld ms (mejor %lld, peor %lld)%s\n", c.descripcion,
                    filas, static_cast<long long>(tiempos[tiempos.size() / 2]),
                    static_cast<long long>(tiempos.front()), static_cast<long long>(tiempos.back()),
                    c.objetivo ? " objetivo < 300 ms" : "");
    }
    EXPECT_TRUE(mensajes.mostrados.isEmpty()) << mensajes.textos().join(u'|').toStdString();
}

} // namespace
