// SPDX-License-Identifier: Apache-2.0
// The SQL literal helpers read back by Firebird itself: what each one writes
// must mean, to the engine, exactly the value it was given.
#include "BaseTemporal.h"

#include "db/LiteralesSql.h"

namespace sx::test {
using namespace sx::db;
namespace {

class LiteralesSql : public BaseTemporal {
protected:
    Valor leer(const QString &expresion)
    {
        Recordset rs = Consultar(ruta, QStringLiteral("SELECT ") + expresion + QStringLiteral(" AS V FROM RDB$DATABASE"));
        return rs.campo(QStringLiteral("V"));
    }
};

TEST_F(LiteralesSql, TextoVuelveIgual)
{
    for (const QString &texto : {QStringLiteral("O'Brien"), QStringLiteral("''"), QStringLiteral("'; DELETE FROM X; --"),
                                 QStringLiteral("Política ñandú"), QString()}) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(TextoSql(texto).front(), QLatin1Char('\''));
        EXPECT_EQ(leer(QStringLiteral("CAST(") + TextoSql(texto) + QStringLiteral(" AS VARCHAR(60) CHARACTER SET UTF8)"))
                      .aTexto(),
                  texto);
    }
}

TEST_F(LiteralesSql, FechasSeLeenComoSeDieron)
{
    const QDate fecha(2024, 2, 29);
    EXPECT_EQ(leer(QStringLiteral("CAST(") + FechaSql(fecha) + QStringLiteral(" AS DATE)")).aVariant().toDate(), fecha);
    // Day 13 cannot be read as a month: a day/month swap would not pass silently.
    const QDateTime cuando(QDate(2026, 12, 13), QTime(7, 5, 9));
    EXPECT_EQ(leer(QStringLiteral("CAST(") + FechaHoraSql(cuando) + QStringLiteral(" AS TIMESTAMP)")).aTexto(),
              QStringLiteral("13.12.2026 07:05:09"));
}

// The ISO form written by hand is Qt's, padded years and the edges included.
TEST(FechaIso, EsLaDeQt)
{
    for (const QDate &fecha : {QDate(2024, 2, 29), QDate(2026, 12, 13), QDate(1, 1, 1), QDate(999, 9, 9),
                               QDate(1858, 11, 17), QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-5, 3, 4), QDate()}) {
        SCOPED_TRACE(fecha.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(FechaIso(fecha), fecha.toString(Qt::ISODate));
    }
}

TEST_F(LiteralesSql, NumeroConPuntoSinExponente)
{
    const struct {
        float valor;
        const char *guardado; // as NUMERIC(9,6) holds it
    } casos[] = {{0.0005f, "0.0005"}, {12.5f, "12.5"}, {999.9999f, "999.9999"}, {-0.0f, "0"}, {7.0f, "7"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guardado);
        const QString literal = NumeroSql(c.valor);
        EXPECT_FALSE(literal.contains(QLatin1Char('e'), Qt::CaseInsensitive)) << literal.toStdString();
        EXPECT_FALSE(literal.contains(QLatin1Char(',')));
        EXPECT_EQ(leer(QStringLiteral("CAST(") + literal + QStringLiteral(" AS NUMERIC(9,6))")).aTexto(),
                  QString::fromLatin1(c.guardado));
    }
}

} // namespace
} // namespace sx::test
