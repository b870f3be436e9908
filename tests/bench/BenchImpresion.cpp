// SPDX-License-Identifier: Apache-2.0
// Benchmark: a customer's statement of 10,000 movements written as a PDF
// (the report built from the loaded statement, paginated and painted with
// its chart), goal 3 s; run by hand at full size it fails when the median
// misses it. Under CTest it runs on 500 movements with the checks only: the
// page count and every movement row read back, the closing balance the ledger's.
#include "Banco.h"
#include "DoblesMensajes.h"
#include "ErpFixture.h"
#include "LecturaPrueba.h"
#include "Proceso.h"

#include "informes/InformesMonedero.h"
#include "monedero/Movimientos.h"
#include "schema/Instalador.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Each document writes ten ledger rows (nine credits and one payment), so 1000 documents give
// 10,000 movements and 50 give 500.
const int kDoctos = sx::test::TamanoBanco(1000, 50); // ten ledger rows each
constexpr int kCorridas = 5;

// ASSERT_TRUE inside a helper only returns from the helper; the test goes on. The SQL in the
// message is cut to 200 characters.
void ejecutar(const QString &ruta, const QString &sql)
{
    const sx::erpsim::Resultado r = sx::erpsim::Ejecutar(ruta, sql);
    ASSERT_TRUE(r.ok) << sql.left(200).toStdString() << ": " << r.error.toStdString();
}

// A nonzero exit code is a non-fatal failure, and the output is still returned for the checks that
// follow.
QString salidaDe(const QString &programa, const QStringList &args)
{
    const sx::test::Salida s = sx::test::Correr(programa, args, 120000);
    EXPECT_EQ(s.codigo, 0) << programa.toStdString() << ": " << s.err.toStdString();
    return s.out;
}

TEST(BenchImpresion, EstadoDeDiezMilMovimientosEnPdf)
{
    sx::test::DatosErp erp(sx::test::DatosErp::Datos::SinEjemplo);
    ASSERT_TRUE(erp.valido()) << erp.error().toStdString();
    const QString ruta = erp.rutaEmpresa();
    {
        // The messenger lives only for the installation, so the messages of later steps are not
        // collected with it.
        sx::test::MensajeroGuion mensajes;
        sx::F_ConectarMonedero();
        ASSERT_EQ(sx::VersionInstalada(), sx::kVersionMonedero) << mensajes.textos().join(u'|').toStdString();
    }
    ejecutar(ruta, QStringLiteral("INSERT INTO TIPOS_CLIENTES (TIPO_CLIENTE_ID, NOMBRE) VALUES (-1, 'Frecuentes')"));
    // The id actually stored is read back by name rather than taken from the insert.
    const int tipo = sx::test::IdDe(ruta, QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Frecuentes"));
    ejecutar(
        ruta,
        QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')").arg(tipo));
    ejecutar(ruta,
             QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, TIPO) VALUES (-1, 'Monedero', 'O')"));
    const int forma = sx::test::IdDe(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Monedero"));
    // The key TOR-1 is the one each document's detail line names in CLAVE_ARTICULO.
    const sx::erpsim::Resultado art = sx::erpsim::CrearArticulo(
        ruta, QStringLiteral("Tornillo de cabeza hexagonal 1/4 x 2 pulg"), 0, {QStringLiteral("TOR-1")});
    ASSERT_TRUE(art.ok) << art.error.toStdString();
    const sx::erpsim::Resultado cli = sx::erpsim::CrearCliente(ruta, QStringLiteral("Ferretería La Escuadra"), tipo);
    ASSERT_TRUE(cli.ok) << cli.error.toStdString();

    // Each document: nine credits of 1.25 on its line and a wallet payment of
    // 5.00, on days over the last year.
    QElapsedTimer carga;
    carga.start();
    // For document J, D from the generator serves as document id, detail id and folio 'B' || D;
    // the date steps back 7 days per document modulo 365 (J = 0 today, J = 53 six days ago), so
    // every row falls inside the range loaded below. The payment row has no detail line and uses
    // the wallet payment form.
    ejecutar(ruta,
             QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE J INTEGER = 0; DECLARE K INTEGER; DECLARE D INTEGER; DECLARE F DATE; "
                 "BEGIN WHILE (J < %1) DO BEGIN "
                 "  D = GEN_ID(ID_CATALOGOS, 1); F = CURRENT_DATE - MOD(J * 7, 365); "
                 "  INSERT INTO DOCTOS_PV (DOCTO_PV_ID, TIPO_DOCTO, FOLIO, FECHA, CLIENTE_ID, IMPORTE_NETO, "
                 "    TOTAL_IMPUESTOS, APLICADO) VALUES (:D, 'V', 'B' || :D, :F, %2, 100, 16, 'S'); "
                 "  INSERT INTO DOCTOS_PV_DET (DOCTO_PV_DET_ID, DOCTO_PV_ID, CLAVE_ARTICULO, ARTICULO_ID, UNIDADES, "
                 "    PRECIO_UNITARIO_IMPTO, POSICION) VALUES (:D, :D, 'TOR-1', %3, 1, 116, 1); "
                 "  K = 0; WHILE (K < 9) DO BEGIN "
                 "    INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLIENTE_ID, FECHA, "
                 "      PCTJE_MONEDERO, ENTRADAS_IMPORTE, SALIDAS_IMPORTE) VALUES (:D, 'V', :D, %2, :F, 5, 1.25, 0); "
                 "    K = K + 1; END "
                 "  INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLIENTE_ID, FECHA, "
                 "    FORMA_COBRO_ID, PCTJE_MONEDERO, ENTRADAS_IMPORTE, SALIDAS_IMPORTE) "
                 "    VALUES (:D, 'V', NULL, %2, :F, %4, 0, 0, 5); "
                 "  J = J + 1; END END")
                 .arg(kDoctos)
                 .arg(cli.id)
                 .arg(art.id)
                 .arg(forma));
    const QDate hoy = QDate::currentDate(), desde = hoy.addDays(-365);
    sx::EstadoCuentaMonedero estado;
    {
        sx::test::MensajeroGuion mensajes;
        // The range reaches 365 days back, and MOD 365 puts no row further back than 364 days.
        ASSERT_TRUE(estado.Cargar(cli.id, desde, hoy)) << mensajes.textos().join(u'|').toStdString();
    }
    ASSERT_EQ(estado.Movimientos().size(), kDoctos * 10);
    std::printf("Statement of %d movements made and read in %.1f s\n", int(estado.Movimientos().size()),
                carga.elapsed() / 1000.0);
    // The printing time is fixed at noon today.
    const sx::DatosImpresion datos{QStringLiteral("Empresa de prueba"), QStringLiteral("$"),
                                   QDateTime(hoy, QTime(12, 0))};

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("estado.pdf"));
    std::vector<double> s;
    int paginas = 0;
    // Every run overwrites the same file, and paginas keeps the count from the last run.
    for (int i = 0; i < kCorridas; ++i) {
        QElapsedTimer t;
        t.start();
        QString error;
        ASSERT_TRUE(sx::GuardarPdf(sx::InformeEstadoCuenta(estado, datos), pdf, sx::Papel::Carta, &error, &paginas))
            << error.toStdString();
        s.push_back(t.elapsed() / 1000.0);
    }
    std::sort(s.begin(), s.end());
    std::printf("%d movements to PDF: %d pages, %.1f MB; best %.3f s\n", kDoctos * 10, paginas,
                QFileInfo(pdf).size() / 1e6, s.front());
    // The times are sorted, so the middle element is the median (index 2 of 5 runs).
    sx::test::ExigirMeta("Statement of 10,000 movements to PDF", s[s.size() / 2], 3.0);

    // The file as a reader gets it: every page, every movement row, the ledger's closing balance.
    const QString info = salidaDe(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo must report the same page count that GuardarPdf returned.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas))))
        << info.toStdString();
    const QString texto = salidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    int filas = 0;
    // A movement row starts with a dd/mm/yyyy date followed by a folio of 'B' and digits, the
    // folio format of the insert.
    for (const QString &l : texto.split(u'\n'))
        if (QRegularExpression(QStringLiteral("^\\s*\\d\\d/\\d\\d/\\d{4}\\s+B\\d+\\s")).match(l).hasMatch())
            ++filas;
    EXPECT_EQ(filas, kDoctos * 10);
    // The balance is taken in cents and rounded with llround so that floating-point error cannot
    // change the comparison.
    const qint64 libro = std::llround(
        sx::test::Leer(ruta,
                       QStringLiteral("SELECT SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE) FROM KVR_MONEDERO_PV "
                                      "WHERE CLIENTE_ID = %1")
                           .arg(cli.id))
            .aDoble()
        * 100);
    // Each document adds nine credits of 125 cents and takes one payment of 500, a net 625, so 50
    // documents give 31,250 cents.
    EXPECT_EQ(libro, qint64(kDoctos) * (9 * 125 - 500));
    // The regular expression puts commas between groups of three digits: 625,000 cents read as
    // "$6,250.00" and 31,250 as "$312.50", with the cents padded to two digits.
    EXPECT_TRUE(texto.contains(QRegularExpression(
        QStringLiteral("Saldo final al %1:\\s+\\$%2\\.%3\\s*\\n")
            .arg(hoy.toString(QStringLiteral("dd/MM/yyyy")),
                 QString::number(libro / 100)
                     .replace(QRegularExpression(QStringLiteral("\\B(?=(\\d{3})+$)")), QStringLiteral(",")))
            .arg(libro % 100, 2, 10, QLatin1Char('0')))))
        << "closing balance " << libro;
    // The last page's footer must name the total page count.
    EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas)));
}

} // namespace
