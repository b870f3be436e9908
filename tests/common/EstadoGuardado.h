// SPDX-License-Identifier: Apache-2.0
#pragma once
// Keeps what a test does to the connection state from reaching the next test.
#include "db/EstadoConexion.h"

namespace sx::test {

// The connection state as it was when this was made, put back when it goes.
class EstadoGuardado {
public:
    EstadoGuardado() : guardado_(db::Estado()) {}
    ~EstadoGuardado() { db::Estado() = guardado_; }
    EstadoGuardado(const EstadoGuardado &) = delete;
    EstadoGuardado &operator=(const EstadoGuardado &) = delete;

private:
    db::EstadoConexion guardado_;
};

} // namespace sx::test
