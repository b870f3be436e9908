// SPDX-License-Identifier: Apache-2.0
#pragma once
// A PDF read back as poppler-utils reads it, apart from the program: its text
// with the layout kept (pdftotext -layout), its page count and page size
// (pdfinfo), a page as an image (pdftoppm); and money and rows as a reader
// finds them in that text.
#include "PruebaMovimientos.h"
#include "Proceso.h"

#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sx::test {

// The text of one page (from 1), or of every page when pagina is 0.
inline QString TextoPdf(const QString &ruta, int pagina = 0)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    args << ruta << QStringLiteral("-");
    const Salida s = Correr(QStringLiteral("pdftotext"), args);
    EXPECT_EQ(s.codigo, 0) << "pdftotext " << ruta.toStdString() << ": " << s.err.toStdString();
    return s.out;
}

// A field of pdfinfo ("Pages", "Page size"), its value trimmed.
inline QString InfoPdf(const QString &ruta, const QString &campo)
{
    const Salida s = Correr(QStringLiteral("pdfinfo"), {ruta});
    EXPECT_EQ(s.codigo, 0) << "pdfinfo " << ruta.toStdString() << ": " << s.err.toStdString();
    for (const QString &l : s.out.split(u'\n'))
        if (l.startsWith(campo + u':'))
            return l.mid(campo.size() + 1).trimmed();
    ADD_FAILURE() << "pdfinfo gave no " << campo.toStdString() << ":\n" << s.out.toStdString();
    return {};
}

inline int PaginasPdf(const QString &ruta) { return InfoPdf(ruta, QStringLiteral("Pages")).toInt(); }

// The pixels of a page at 50 dpi that are not (nearly) white; -1 when it could not be rendered.
inline qint64 PixelesConTinta(const QString &ruta, int pagina)
{
    QTemporaryDir dir;
    const QString prefijo = dir.filePath(QStringLiteral("pagina"));
    const Salida s = Correr(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                             QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                             QStringLiteral("-singlefile"), ruta, prefijo});
    EXPECT_EQ(s.codigo, 0) << "pdftoppm: " << s.err.toStdString();
    QImage imagen(prefijo + QStringLiteral(".png"));
    EXPECT_FALSE(imagen.isNull()) << "no page image";
    if (imagen.isNull())
        return -1;
    imagen = imagen.convertToFormat(QImage::Format_RGB32);
    qint64 n = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        const auto *fila = reinterpret_cast<const QRgb *>(imagen.constScanLine(y));
        for (int x = 0; x < imagen.width(); ++x)
            if (qGray(fila[x]) < 235)
                ++n;
    }
    return n;
}

// Money as printed: "$" after the sign, thousands grouped with commas, two decimals.
inline QString DineroPdf(qint64 centavos)
{
    const qint64 a = centavos < 0 ? -centavos : centavos;
    QString enteros = QString::number(a / 100);
    for (int i = enteros.size() - 3; i > 0; i -= 3)
        enteros.insert(i, u',');
    return QStringLiteral("%1$%2.%3")
        .arg(centavos < 0 ? QStringLiteral("-") : QString(), enteros,
             QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0')));
}

// The lines of the text that match the pattern.
inline QStringList LineasCon(const QString &texto, const QString &patron)
{
    const QRegularExpression re(patron);
    QStringList lineas;
    for (const QString &l : texto.split(u'\n'))
        if (re.match(l).hasMatch())
            lineas << l;
    return lineas;
}

// A word of a page with its box in points, as pdftotext -bbox gives it.
struct PalabraPdf {
    QString texto;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline QVector<PalabraPdf> PalabrasPdf(const QString &ruta, int pagina)
{
    const Salida s = Correr(QStringLiteral("pdftotext"),
                            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(pagina),
                             QStringLiteral("-l"), QString::number(pagina), ruta, QStringLiteral("-")});
    EXPECT_EQ(s.codigo, 0) << "pdftotext -bbox: " << s.err.toStdString();
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<PalabraPdf> palabras;
    for (auto it = re.globalMatch(s.out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        palabras.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return palabras;
}

// The words of the printed line (same top) that holds every one of the texts given.
inline QVector<PalabraPdf> LineaConPalabras(const QVector<PalabraPdf> &palabras, const QStringList &textos)
{
    QMap<qint64, QVector<PalabraPdf>> lineas;
    for (const PalabraPdf &p : palabras)
        lineas[std::llround(p.y0 * 10)].append(p);
    for (const QVector<PalabraPdf> &l : lineas) {
        bool todas = true;
        for (const QString &t : textos)
            todas = todas && std::any_of(l.begin(), l.end(), [&t](const PalabraPdf &p) { return p.texto == t; });
        if (todas)
            return l;
    }
    return {};
}

// Which column header's right edge the leftmost word of that text in the line
// ends nearest to: amounts are right-aligned under their headers.
inline QString ColumnaDe(const QVector<PalabraPdf> &cabecera, const QStringList &titulos,
                         const QVector<PalabraPdf> &linea, const QString &texto)
{
    double x = 1e9;
    for (const PalabraPdf &p : linea)
        if (p.texto == texto)
            x = std::min(x, p.x1);
    QString mejor;
    double distancia = 1e9;
    for (const PalabraPdf &p : cabecera)
        if (titulos.contains(p.texto) && std::abs(p.x1 - x) < distancia) {
            distancia = std::abs(p.x1 - x);
            mejor = p.texto;
        }
    return mejor;
}

// The statement table's column headers as one line of the text.
inline const QString kPatronCabeceraEstado =
    QStringLiteral("^\\s*Fecha\\s+Folio\\s+Documento\\s+Artículo\\s+%\\s+Abono\\s+Cargo\\s+Saldo\\s*$");

// Each movement of the statement's CSV rows (as PruebaMovimientos works them
// out; the carried-in row skipped) is one line of the one-page PDF's text: its date,
// folio and kind, then its credit and debit when not zero and its running
// balance last, a lone credit or debit under its own column's header.
inline void ExigirMovimientosEnPdf(const QString &ruta, const QList<QStringList> &filasCsv)
{
    ASSERT_EQ(PaginasPdf(ruta), 1) << "a one-page statement";
    const QString texto = TextoPdf(ruta);
    const QVector<PalabraPdf> palabras = PalabrasPdf(ruta, 1);
    const QVector<PalabraPdf> cabecera =
        LineaConPalabras(palabras, {QStringLiteral("Fecha"), QStringLiteral("Abono"), QStringLiteral("Cargo")});
    ASSERT_FALSE(cabecera.isEmpty()) << "no column headers:\n" << texto.toStdString();
    const auto centavos = [](const QString &importe) { return std::llround(importe.toDouble() * 100); };
    for (const QStringList &f : filasCsv.mid(1)) {
        if (f[3] == kCsvSaldoAnterior)
            continue;
        const QString fecha = QDate::fromString(f[0], Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
        const QString patron = QStringLiteral("^\\s*%1\\s+%2\\s+%3\\b")
                                   .arg(QRegularExpression::escape(fecha), QRegularExpression::escape(f[2]),
                                        QRegularExpression::escape(f[3]));
        const QStringList lineas = LineasCon(texto, patron);
        ASSERT_EQ(lineas.size(), 1) << "movement " << f.join(u',').toStdString() << ":\n" << texto.toStdString();
        const qint64 abono = centavos(f[8]), cargo = centavos(f[9]), saldo = centavos(f[10]);
        QStringList cola;
        if (abono)
            cola << QRegularExpression::escape(DineroPdf(abono));
        if (cargo)
            cola << QRegularExpression::escape(DineroPdf(cargo));
        cola << QRegularExpression::escape(DineroPdf(saldo));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("\\s") + cola.join(QStringLiteral("\\s+")) + QStringLiteral("\\s*$"))
                .match(lineas[0])
                .hasMatch())
            << "amounts of " << f.join(u',').toStdString() << " in: " << lineas[0].toStdString();
        if ((abono == 0) != (cargo == 0)) {
            const QString importe = DineroPdf(abono ? abono : cargo);
            const QVector<PalabraPdf> linea =
                LineaConPalabras(palabras, {fecha, f[2], f[3].section(u' ', 0, 0), importe});
            ASSERT_FALSE(linea.isEmpty()) << lineas[0].toStdString();
            EXPECT_EQ(ColumnaDe(cabecera, {QStringLiteral("Abono"), QStringLiteral("Cargo")}, linea, importe),
                      abono ? QStringLiteral("Abono") : QStringLiteral("Cargo"))
                << lineas[0].toStdString();
        }
    }
}

} // namespace sx::test
