// SPDX-License-Identifier: Apache-2.0
#pragma once
// The windows read the balances list, the statement and the home view on a
// worker and show the rows when the answer comes back to the event loop.
// A test that acts and then checks what is shown waits here in between.
#include "monedero/LecturaFondo.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace sx::test {

// Runs the event loop until every read started has had its answer applied or dropped.
inline void EsperarLecturas()
{
    while (LecturaEnFondo::Pendientes() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace sx::test
