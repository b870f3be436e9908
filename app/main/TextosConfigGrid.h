// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading the stored "Col" and "Sort" texts of a grid (their form is described
// in ConfigGrid.h). Entries are separated by ',' or ';'; blank entries are skipped.
#include <QList>
#include <QString>

#include <optional>

namespace sx {

struct EntradaDiseno {
    QString key;
    int ancho = 0;
    int visible = -1; // 1 or 0; -1 when the entry does not say
};

struct EntradaOrden {
    QString key;
    bool desc = false;
};

// KEY:width[:visible] entries in display order; nothing when any entry cannot be read.
std::optional<QList<EntradaDiseno>> LeerDisenoColumnas(const QString &texto);

// KEY [ASC|DESC] entries; nothing when any entry cannot be read.
std::optional<QList<EntradaOrden>> LeerTextoOrden(const QString &texto);

} // namespace sx
