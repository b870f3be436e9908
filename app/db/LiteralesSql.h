// SPDX-License-Identifier: Apache-2.0
#pragma once
// The literals the program writes into SQL text, each in its one form: text
// quoted with its apostrophes doubled, dates and timestamps as Firebird reads
// them whatever the locale, numbers with a point and never an exponent.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace sx::db {

// 'O''Brien'
QString TextoSql(const QString &texto);
// '2026-12-13'
QString FechaSql(const QDate &fecha);
// 2026-12-13, as QDate::toString(Qt::ISODate) gives it (empty for an invalid
// date), written digit by digit: a big list writes one per row.
QString FechaIso(const QDate &fecha);
// '13.12.2026 14:05:09'
QString FechaHoraSql(const QDateTime &cuando);
// Seven significant digits, as single precision holds them: 0.0005, 12.5, 0.
QString NumeroSql(float valor);
// An amount in cents as exact decimal text: -1250 -> -12.50.
QString ImporteSql(qint64 centavos);

} // namespace sx::db
