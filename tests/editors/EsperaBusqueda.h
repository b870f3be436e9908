// SPDX-License-Identifier: Apache-2.0
#pragma once
// The search dialog answers on its own thread: wait, with the event loop
// running, until the answer of the current search is in the list.
#include "editors/Buscar.h"

#include <QCoreApplication>

namespace sx::test {

inline void EsperarBusqueda(Buscar *b)
{
    while (b->Buscando())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace sx::test
