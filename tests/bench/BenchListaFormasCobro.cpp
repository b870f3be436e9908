// SPDX-License-Identifier: Apache-2.0
// Benchmark: loading and showing a list of 10,000 payment methods in the main
// window. Prints the time of each run; at full size (run by hand) the median
// must stay under 0.5 s, under CTest (500 methods) only the rows are checked.
#include "Banco.h"
#include "ErpFixture.h"

#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "schema/Instalador.h"
#include "DoblesMensajes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kFormasCobro = sx::test::TamanoBanco(10000, 500);
constexpr int kCorridas = 5;

TEST(BenchListaFormasCobro, DiezMilFormasDeCobro)
{
    sx::test::DatosErp erp(sx::test::DatosErp::Datos::SinEjemplo);
    ASSERT_TRUE(erp.valido()) << erp.error().toStdString();
    sx::test::MensajeroGuion mensajes;
    sx::F_ConectarMonedero();
    ASSERT_EQ(mensajes.textos(), QStringList{QStringLiteral("El Saldexa se ha conectado con Microsip.")});

    // Names in an order other than the ids', so the sort has work to do; every
    // seventh method carries the wallet flag row of the left join.
    const sx::erpsim::Resultado r = sx::erpsim::Ejecutar(
        erp.rutaEmpresa(),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE ID INTEGER; BEGIN "
                       "WHILE (I < %1) DO BEGIN "
                       "  INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, TIPO) "
                       "  VALUES (-1, 'Forma de cobro ' || LPAD(MOD(:I * 7919, %1), 5, '0'), 'O') "
                       "  RETURNING FORMA_COBRO_ID INTO :ID; "
                       "  IF (MOD(I, 7) = 0) THEN INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, "
                       "USAR_MONEDERO) VALUES (:ID, 'N'); "
                       "  I = I + 1; END END")
            .arg(kFormasCobro));
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    sx::Principal ventana;
    ventana.show();
    QApplication::processEvents();
    sx::Grid *grid = ventana.GridVista();

    std::vector<qint64> tiempos;
    for (int i = 0; i < kCorridas; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        ventana.MostrarLista(sx::kListaFormasCobro);
        grid->viewport()->repaint(); // drawn, not only scheduled
        QApplication::processEvents();
        tiempos.push_back(reloj.elapsed());
        ASSERT_EQ(grid->RowCount(), kFormasCobro);
        std::printf("Carga y muestra de %d formas de cobro, corrida %d: %lld ms\n", kFormasCobro, i + 1,
                    static_cast<long long>(tiempos.back()));
    }
    EXPECT_TRUE(mensajes.textos().size() == 1) << mensajes.textos().join(u'|').toStdString();
    EXPECT_EQ(grid->CellText(1, QStringLiteral("NOMBRE")), QStringLiteral("Forma de cobro 00000"));
    EXPECT_EQ(grid->CellText(kFormasCobro, QStringLiteral("NOMBRE")),
              QStringLiteral("Forma de cobro %1").arg(kFormasCobro - 1, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(ventana.findChild<QLabel *>(QStringLiteral("Panel1"))->text(),
              QStringLiteral("No. de registros: %1").arg(kFormasCobro));

    std::sort(tiempos.begin(), tiempos.end());
    std::printf("Mediana: %lld ms (mejor %lld ms, peor %lld ms; objetivo < 500 ms)\n",
                static_cast<long long>(tiempos[tiempos.size() / 2]), static_cast<long long>(tiempos.front()),
                static_cast<long long>(tiempos.back()));
    sx::test::ExigirMeta("Lista de formas de cobro", tiempos[tiempos.size() / 2] / 1000.0, 0.5);
}

} // namespace
