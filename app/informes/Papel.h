// SPDX-License-Identifier: Apache-2.0
#pragma once
// The two paper sizes a report is printed on, portrait: A4, and Letter
// ("carta"), the size most Mexican shops load.
#include <QPageSize>
#include <QString>

namespace sx {

enum class Papel { A4, Carta };

QPageSize TamanoPapel(Papel papel);
// Letter when the system's paper locale (LC_PAPER) is Letter-sized, as es_MX
// and en_US are; A4 otherwise.
Papel PapelPredeterminado();
// "a4" or "letter" (case ignored); false for anything else.
bool LeerPapel(const QString &texto, Papel &papel);

} // namespace sx
