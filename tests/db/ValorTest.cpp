// SPDX-License-Identifier: Apache-2.0
// Typed values: the text a user reads, numbers out of text, rounding.
#include "db/Driver.h"
#include "db/Numeros.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <limits>

namespace sx::db {
namespace {

TEST(Valor, TextoMasCorto)
{
    // A leap day at 07:05:09 in UTC, so the texts below show the stored fields without a zone
    // shift.
    const QDateTime fh(QDate(2024, 2, 29), QTime(7, 5, 9), QTimeZone::utc());
    // aTexto drops trailing fractional zeros: 1250 at scale 2 is 12.50 and reads "12.5". 5000000
    // at scale 6 reads "5". The qint64 extremes at scales 4 and 18 check that the full digit
    // string survives at both limits.
    const struct {
        const char *nombre;
        Valor v;
        QString texto;
    } casos[] = {
        {"decimal con cero final", Valor::decimal(1250, 2), "12.5"},
        {"decimal entero", Valor::decimal(200, 2), "2"},
        {"decimal seis posiciones", Valor::decimal(5000000, 6), "5"},
        {"decimal menor que uno", Valor::decimal(-5, 2), "-0.05"},
        {"decimal cero negativo", Valor::decimal(0, 4), "0"},
        {"decimal sin escala", Valor::decimal(-42, 0), "-42"},
        {"decimal minimo", Valor::decimal(std::numeric_limits<qint64>::min(), 4), "-922337203685477.5808"},
        {"decimal maximo", Valor::decimal(std::numeric_limits<qint64>::max(), 18), "9.223372036854775807"},
        {"entero", Valor::entero(-17), "-17"},
        {"doble", Valor::doble(12.5), "12.5"},
        {"doble grande sin exponente", Valor::doble(1e6), "1000000"},
        {"doble pequeno", Valor::doble(0.001), "0.001"},
        {"doble cero negativo", Valor::doble(-0.0), "0"},
        {"texto", Valor::texto("Política ñ"), "Política ñ"},
        {"nulo", Valor(), ""},
        {"fecha", Valor::fechaHora(fh, Valor::Tipo::Fecha), "29.02.2024"},
        {"hora", Valor::fechaHora(fh, Valor::Tipo::Hora), "07:05:09"},
        {"fecha y hora", Valor::fechaHora(fh), "29.02.2024 07:05:09"},
    };
    // Dates read as dd.MM.yyyy and times as HH:mm:ss, a null reads as empty, and a negative zero
    // double reads "0".
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.v.aTexto(), c.texto);
    }
}

TEST(Valor, NumerosEnteroYDoble)
{
    // aEntero rounds half away from zero: 250 at scale 2 is 2.5 and gives 3, and -250 gives -3.
    // -0.49 gives 0 and -7.5 gives -8. Text rounds its numeric prefix, so "12.6 kg" gives 13.
    // Non-numeric text, a null and a date give 0 from both aEntero and aDoble.
    const struct {
        const char *nombre;
        Valor v;
        qint64 entero;
        double doble;
    } casos[] = {
        {"decimal mitad hacia arriba", Valor::decimal(250, 2), 3, 2.5},
        {"decimal mitad negativa", Valor::decimal(-250, 2), -3, -2.5},
        {"decimal bajo la mitad", Valor::decimal(249, 2), 2, 2.49},
        {"decimal negativo pequeno", Valor::decimal(-49, 2), 0, -0.49},
        {"doble", Valor::doble(-7.5), -8, -7.5},
        {"texto numerico", Valor::texto("12.6 kg"), 13, 12.6},
        {"texto no numerico", Valor::texto("abc"), 0, 0},
        {"nulo", Valor(), 0, 0},
        {"fecha", Valor::fechaHora(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), Valor::Tipo::Fecha), 0, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.v.aEntero(), c.entero);
        EXPECT_DOUBLE_EQ(c.v.aDoble(), c.doble);
    }
}

TEST(Valor, VariantYComparacion)
{
    // A null becomes an invalid QVariant. A whole number becomes LongLong, and a decimal converts
    // to its double value: 125 at scale 1 gives 12.5.
    EXPECT_FALSE(Valor().aVariant().isValid());
    EXPECT_EQ(Valor::entero(5).aVariant().typeId(), QMetaType::LongLong);
    EXPECT_EQ(Valor::decimal(125, 1).aVariant().toDouble(), 12.5);
    const QDateTime fh(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    EXPECT_EQ(Valor::fechaHora(fh, Valor::Tipo::Fecha).aVariant().toDate(), QDate(2024, 1, 2));
    EXPECT_EQ(Valor::fechaHora(fh, Valor::Tipo::Hora).aVariant().toTime(), QTime(3, 4, 5));
    EXPECT_EQ(Valor::fechaHora(fh).aVariant().toDateTime(), fh);

    // Equality compares decimals by value, so 1.50 equals 1.5. It also compares type, so a null
    // differs from empty text and the whole number 1 differs from the text "1".
    EXPECT_EQ(Valor::decimal(150, 2), Valor::decimal(15, 1)); // same number, other scale
    EXPECT_FALSE(Valor::decimal(150, 2) == Valor::decimal(15, 2));
    EXPECT_FALSE(Valor() == Valor::texto(""));
    EXPECT_FALSE(Valor::entero(1) == Valor::texto("1"));
}

TEST(ValorNumerico, PrefijoNumericoDelTexto)
{
    // ValorNumerico reads the numeric prefix after leading spaces. A comma or a space stops it, so
    // "12,5" gives 12 and "7 8" gives 7. An exponent without digits is left out, so "5e" gives 5,
    // and a lone sign or "-." gives 0. ValorEntero rounds that value half away from zero: ".5"
    // gives 1, "-2.5" gives -3 and "0.4999" gives 0.
    const struct {
        QString texto;
        double valor;
        qint64 redondeado;
    } casos[] = {
        {"", 0, 0},
        {"   ", 0, 0},
        {"abc", 0, 0},
        {"12", 12, 12},
        {"  12.5", 12.5, 13},
        {"12.5%", 12.5, 13},
        {"-2.5", -2.5, -3},
        {"+3", 3, 3},
        {".5", 0.5, 1},
        {"5.", 5, 5},
        {"12,5", 12, 12},
        {"1e3x", 1000, 1000},
        {"5e", 5, 5},
        {"-", 0, 0},
        {"-.", 0, 0},
        {"7 8", 7, 7},
        {"0.4999", 0.4999, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_DOUBLE_EQ(ValorNumerico(c.texto), c.valor);
        EXPECT_EQ(ValorEntero(c.texto), c.redondeado);
    }
}

} // namespace
} // namespace sx::db
