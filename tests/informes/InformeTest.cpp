// SPDX-License-Identifier: Apache-2.0
// The paged report and the chart's money axis, without a database: a long
// table broken across pages on both papers, read back with poppler-utils.
#include "PruebaPdf.h"

#include "informes/GraficaSaldo.h"
#include "informes/Informe.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

using namespace sx;
using namespace sx::test;

namespace {

struct CasoEscala {
    double menor, mayor;
};

void PrintTo(const CasoEscala &c, std::ostream *os) { *os << "[" << c.menor << ", " << c.mayor << "]"; }

class Escala : public ::testing::TestWithParam<CasoEscala> {};

TEST_P(Escala, PasoRedondoQueCubreElRangoYElCero)
{
    const CasoEscala c = GetParam();
    const EscalaDinero e = EscalaDe(c.menor, c.mayor);
    // 1, 2 or 5 times a power of ten, never below one unit.
    ASSERT_GE(e.paso, 1.0);
    const double potencia = std::pow(10.0, std::floor(std::log10(e.paso) + 1e-9));
    const double m = e.paso / potencia;
    EXPECT_TRUE(std::abs(m - 1) < 1e-9 || std::abs(m - 2) < 1e-9 || std::abs(m - 5) < 1e-9) << e.paso;
    EXPECT_LE(e.menor, std::min(c.menor, 0.0));
    EXPECT_GE(e.mayor, std::max(c.mayor, 0.0));
    // The ends on a step, a few steps between them.
    EXPECT_NEAR(std::remainder(e.menor, e.paso), 0, 1e-6);
    EXPECT_NEAR(std::remainder(e.mayor, e.paso), 0, 1e-6);
    const double pasos = (e.mayor - e.menor) / e.paso;
    EXPECT_GE(pasos, 1 - 1e-9);
    EXPECT_LE(pasos, 7 + 1e-9) << e.menor << " " << e.mayor << " " << e.paso;
}

INSTANTIATE_TEST_SUITE_P(Rangos, Escala,
                         ::testing::Values(CasoEscala{0, 0}, CasoEscala{0, 6.2}, CasoEscala{0, 20},
                                           CasoEscala{-3.5, 12}, CasoEscala{0, 999.99}, CasoEscala{0, 12345.67},
                                           CasoEscala{-500, -20}, CasoEscala{2, 3}, CasoEscala{-0.4, 0.3}));

// The balance line's top edge in each pixel column (-1 where the column has
// none): pixels near the line's dark blue, apart from the light fill under it.
QVector<int> alturasDeLaLinea(const QImage &imagen)
{
    QVector<int> alto(imagen.width(), -1);
    for (int x = 0; x < imagen.width(); ++x)
        for (int y = 0; y < imagen.height(); ++y) {
            const QColor c = imagen.pixelColor(x, y);
            if (c.blue() - c.red() > 60 && c.blue() < 160) {
                alto[x] = y;
                break;
            }
        }
    return alto;
}

TEST(Grafica, ElSaldoEnEscalonesQueSeSostienenHastaElSiguienteMovimiento)
{
    // 0 for ten days, then 100 for ten, then 50 to the end of the range.
    const QDate d0(2026, 1, 1);
    const QVector<PuntoSaldo> puntos{{d0, 0}, {d0.addDays(10), 10000}, {d0.addDays(20), 5000}, {d0.addDays(30), 5000}};
    QImage imagen(900, 420, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    {
        QPainter p(&imagen);
        DibujarGraficaSaldo(p, QRectF(0, 0, imagen.width(), imagen.height()), puntos, d0, d0.addDays(30),
                            QStringLiteral("$"));
    }
    const QVector<int> alto = alturasDeLaLinea(imagen);
    int primera = 0, ultima = alto.size() - 1;
    while (primera < alto.size() && alto[primera] < 0)
        ++primera;
    while (ultima > primera && alto[ultima] < 0)
        --ultima;
    ASSERT_GT(ultima - primera, 300) << "no balance line drawn";
    // Each third of the line's span is one step: flat inside, the highest in the middle.
    const auto tercio = [&](int n) {
        const int ancho = ultima - primera;
        int menor = 1 << 20, mayor = -1;
        for (int x = primera + ancho * n / 3 + ancho / 30; x < primera + ancho * (n + 1) / 3 - ancho / 30; ++x) {
            if (alto[x] < 0)
                continue;
            menor = std::min(menor, alto[x]);
            mayor = std::max(mayor, alto[x]);
        }
        EXPECT_LE(mayor - menor, 3) << "step " << n << " is not flat";
        return (menor + mayor) / 2;
    };
    const int cero = tercio(0), cien = tercio(1), cincuenta = tercio(2);
    EXPECT_LT(cien, cincuenta);
    EXPECT_LT(cincuenta, cero);
    // 50 stands halfway between 0 and 100.
    EXPECT_NEAR(cincuenta, (cero + cien) / 2.0, 4);
}

// One day of movements in a longer range: its balance is drawn to the range's
// end, not as a dot on that day.
TEST(Grafica, ElUltimoSaldoSeSostieneHastaElFinDelRango)
{
    const QDate d0(2026, 1, 1);
    QImage imagen(900, 420, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    {
        QPainter p(&imagen);
        DibujarGraficaSaldo(p, QRectF(0, 0, imagen.width(), imagen.height()), {{d0, 10820}}, {}, d0.addDays(14),
                            QStringLiteral("$"));
    }
    const QVector<int> alto = alturasDeLaLinea(imagen);
    int columnas = 0, menor = 1 << 20, mayor = -1;
    for (const int a : alto)
        if (a >= 0) {
            ++columnas;
            menor = std::min(menor, a);
            mayor = std::max(mayor, a);
        }
    EXPECT_GT(columnas, 600) << "the balance is not drawn across the range";
    EXPECT_LE(mayor - menor, 3) << "one balance, one level";
}

TEST(Grafica, SinPuntosNoHayLinea)
{
    QImage imagen(600, 300, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    {
        QPainter p(&imagen);
        DibujarGraficaSaldo(p, QRectF(0, 0, 600, 300), {}, QDate(2026, 1, 1), QDate(2026, 2, 1), QStringLiteral("$"));
    }
    const QVector<int> alto = alturasDeLaLinea(imagen);
    EXPECT_TRUE(std::all_of(alto.begin(), alto.end(), [](int y) { return y < 0; }));
}

const QString kLarga =
    QStringLiteral("Descripción muy larga que no cabe en su columna ").repeated(8) + QStringLiteral("FIN");

Informe informeDePrueba(int filas)
{
    Informe inf;
    inf.titulo = QStringLiteral("Informe de prueba");
    inf.empresa = QStringLiteral("Empresa de prueba");
    inf.encabezado = {{QStringLiteral("Filas:"), QString::number(filas)}};
    inf.continuacion = QStringLiteral("Continuación del informe");
    inf.columnas = {{QStringLiteral("Clave")},
                    {QStringLiteral("Descripción"), Qt::AlignLeft, true},
                    {QStringLiteral("Importe"), Qt::AlignRight}};
    inf.sinFilas = QStringLiteral("Sin filas");
    for (int i = 1; i <= filas; ++i)
        inf.filas.append({QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')),
                          i == 7       ? kLarga
                              : i == 9 ? QStringLiteral("Palabra ").repeated(15) + QStringLiteral("FINAL9")
                                       : QStringLiteral("Fila número %1").arg(i),
                          DineroPdf(i * 100)});
    inf.cierre = {{QStringLiteral("Total:"), DineroPdf(qint64(filas) * (filas + 1) / 2 * 100), true}};
    inf.impreso = QDateTime(QDate(2026, 3, 4), QTime(9, 5));
    return inf;
}

void PrintTo(Papel p, std::ostream *os) { *os << (p == Papel::Carta ? "Carta" : "A4"); }

class Paginado : public ::testing::TestWithParam<Papel> {
protected:
    QTemporaryDir dir;
};

TEST_P(Paginado, CadaFilaUnaVezYLasCabecerasEnCadaPagina)
{
    const Informe inf = informeDePrueba(180);
    const QString f = dir.filePath(QStringLiteral("prueba.pdf"));
    QString error;
    int paginas = 0;
    ASSERT_TRUE(GuardarPdf(inf, f, GetParam(), &error, &paginas)) << error.toStdString();
    ASSERT_GE(paginas, 3);
    EXPECT_EQ(PaginasPdf(f), paginas);
    EXPECT_EQ(InfoPdf(f, QStringLiteral("Page size")),
              GetParam() == Papel::Carta ? QStringLiteral("612 x 792 pts (letter)")
                                         : QStringLiteral("595 x 842 pts (A4)"));
    EXPECT_EQ(InfoPdf(f, QStringLiteral("Title")), QStringLiteral("Informe de prueba"));

    QStringList claves;
    for (int p = 1; p <= paginas; ++p) {
        const QString texto = TextoPdf(f, p);
        EXPECT_EQ(LineasCon(texto, QStringLiteral("^\\s*Clave\\s+Descripción\\s+Importe\\s*$")).size(), 1)
            << "page " << p << ":\n"
            << texto.toStdString();
        EXPECT_EQ(
            LineasCon(texto, QStringLiteral("^Impreso el 04/03/2026 09:05\\s+Página %1 de %2$").arg(p).arg(paginas))
                .size(),
            1)
            << texto.toStdString();
        // The first page opens with the company and the title, the next ones with the short heading.
        EXPECT_EQ(LineasCon(texto, QStringLiteral("^Empresa de prueba$")).size(), p == 1 ? 1 : 0);
        EXPECT_EQ(LineasCon(texto, QStringLiteral("^Continuación del informe$")).size(), p == 1 ? 0 : 1);
        for (const QString &l : LineasCon(texto, QStringLiteral("^\\s*R\\d{4}\\s")))
            claves << l.trimmed().left(5);
        EXPECT_GT(PixelesConTinta(f, p), 1000) << "page " << p;
    }
    QStringList esperadas;
    for (int i = 1; i <= 180; ++i)
        esperadas << QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
    EXPECT_EQ(claves, esperadas);

    // A text too long for its column takes a second line, the other cells on
    // its first; one too long even for two is shortened there. The widest cell
    // of every other column shows whole.
    const QStringList lineas = TextoPdf(f).split(u'\n');
    const auto siguiente = [&lineas](const QString &clave) {
        for (int i = 0; i + 1 < lineas.size(); ++i)
            if (QRegularExpression(QStringLiteral("^\\s*%1\\s").arg(clave)).match(lineas[i]).hasMatch())
                return QStringList{lineas[i], lineas[i + 1]};
        ADD_FAILURE() << "no row " << clave.toStdString();
        return QStringList{QString(), QString()};
    };
    const QStringList mediana = siguiente(QStringLiteral("R0009"));
    EXPECT_TRUE(mediana[0].trimmed().endsWith(QStringLiteral(" $9.00"))) << mediana[0].toStdString();
    EXPECT_EQ(mediana[1].trimmed().right(6), QStringLiteral("FINAL9")) << mediana[1].toStdString();
    // The next row starts below the second line.
    const QVector<PalabraPdf> palabras = PalabrasPdf(f, 1);
    const auto palabra = [&palabras](const QString &t) {
        for (const PalabraPdf &p : palabras)
            if (p.texto == t)
                return p;
        ADD_FAILURE() << "no word " << t.toStdString();
        return PalabraPdf();
    };
    EXPECT_LE(palabra(QStringLiteral("FINAL9")).y1, palabra(QStringLiteral("R0010")).y0);
    const QStringList larga = siguiente(QStringLiteral("R0007"));
    EXPECT_TRUE(larga[0].trimmed().endsWith(QStringLiteral(" $7.00"))) << larga[0].toStdString();
    EXPECT_TRUE(larga[1].trimmed().endsWith(QStringLiteral("…"))) << larga[1].toStdString();
    const QString todo = lineas.join(u'\n');
    EXPECT_EQ(todo.count(QStringLiteral("…")), 1) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QStringLiteral("FIN ")) || todo.contains(QStringLiteral("FIN\n")));
    EXPECT_EQ(LineasCon(TextoPdf(f, paginas), QStringLiteral("Total:\\s+\\$16,290\\.00\\s*$")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Papeles, Paginado, ::testing::Values(Papel::A4, Papel::Carta));

TEST(Informe, LasPaginasContadasSonLasDibujadas)
{
    // The count drawn on every page ("de m") comes from a pass that paints nothing.
    for (const int filas : {0, 1, 60, 61, 62, 400}) {
        const Informe inf = informeDePrueba(filas);
        QTemporaryDir dir;
        const QString f = dir.filePath(QStringLiteral("p.pdf"));
        QString error;
        int paginas = 0;
        ASSERT_TRUE(GuardarPdf(inf, f, Papel::A4, &error, &paginas)) << error.toStdString();
        EXPECT_EQ(PaginasPdf(f), paginas) << filas;
        EXPECT_EQ(LineasCon(TextoPdf(f, paginas), QStringLiteral("Página %1 de %1$").arg(paginas)).size(), 1) << filas;
        if (filas == 0) {
            EXPECT_EQ(LineasCon(TextoPdf(f), QStringLiteral("^\\s*Sin filas\\s*$")).size(), 1);
        }
    }
}

} // namespace
