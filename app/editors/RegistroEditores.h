// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which editor window of each kind is open: shared by the lifecycle and the
// openers of EditorBase, not part of its interface.
#include "editors/EditorBase.h"

#include <QPointer>
#include <QString>

namespace sx::detalle {

struct RegistroEditor {
    QPointer<EditorBase> ventana;
    bool abierto = false;
};

RegistroEditor &RegistroDe(const QString &forma);

} // namespace sx::detalle
