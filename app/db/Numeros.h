// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading numbers out of free text the way the program's callers need it.
#include <QString>

namespace sx::db {

// The value of the leading number of a text: blanks before it are skipped,
// then an optional sign, digits with an optional point and an optional
// exponent. Whatever follows is ignored; a text without a leading number
// (empty included) gives 0. "12.5 kg" -> 12.5, "abc" -> 0, "-3" -> -3.
double ValorNumerico(const QString &texto);

// ValorNumerico rounded to the nearest whole number, halves away from zero.
qint64 ValorEntero(const QString &texto);

} // namespace sx::db
