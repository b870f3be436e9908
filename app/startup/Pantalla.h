// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether the windowing system Qt would use is there. Without one Qt ends the
// program with abort(); the program says why and exits 1 instead.
#include <functional>
#include <string>
#include <vector>

namespace sx {

inline constexpr int kSalidaSinPantalla = 1;

// What saldexa prints on stderr when it has no display.
inline constexpr const char *kMensajeSinPantalla =
    "saldexa: no hay pantalla gráfica (DISPLAY y WAYLAND_DISPLAY vacías o inalcanzables); "
    "abra saldexa dentro de una sesión gráfica, o use saldexa-admin para la administración sin pantalla.\n";

// False when Qt would look for X11 or Wayland (no platform chosen with
// QT_QPA_PLATFORM or -platform, or one of those chosen) and the variable that
// names its display is empty. leerEntorno reads one environment variable.
bool HayPantalla(const std::vector<std::string> &argumentos,
                 const std::function<std::string(const char *)> &leerEntorno);

// From here on a fatal message while Qt loads its platform (a display named
// but not reachable) prints kMensajeSinPantalla and exits 1 instead of aborting.
void SalirSinPantallaEnVezDeAbortar();
// Puts Qt's own message handler back once the application exists.
void RestaurarMensajesQt();

} // namespace sx
