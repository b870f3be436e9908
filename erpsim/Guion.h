// SPDX-License-Identifier: Apache-2.0
#pragma once
// Splits an isql-style script into statements: ';' ends a statement until a
// "SET TERM" changes the terminator; comments are dropped and terminators
// inside quoted text do not count.
#include <QString>
#include <QStringList>

namespace sx::erpsim {

QStringList DividirGuion(const QString &guion);

} // namespace sx::erpsim
