// SPDX-License-Identifier: Apache-2.0
#include "monedero/LecturaFondo.h"

#include <atomic>

namespace sx {

namespace {

// Touched on the windows' thread only; atomic so a test's wait reads it safely anyway.
std::atomic<int> g_pendientes{0};

} // namespace

LecturaEnFondo::~LecturaEnFondo()
{
    // Their watchers go with this object: those answers will never be applied.
    g_pendientes -= enCurso_;
}

int LecturaEnFondo::Pendientes() { return g_pendientes.load(); }

void LecturaEnFondo::empezar()
{
    ++enCurso_;
    ++g_pendientes;
}

void LecturaEnFondo::terminar()
{
    --enCurso_;
    --g_pendientes;
}

} // namespace sx
