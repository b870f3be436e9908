// SPDX-License-Identifier: Apache-2.0
#include "startup/Pantalla.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace sx {
namespace {

// rfind with start position 0 can only match at index 0, so this is true only when `texto` begins
// with `prefijo`; for example "xcb" matches "xcb".
bool empiezaCon(const std::string &texto, const char *prefijo) { return texto.rfind(prefijo, 0) == 0; }

QtMessageHandler g_anterior = nullptr;

// A fatal message prints the notice and Qt's text, then leaves through _Exit with
// kSalidaSinPantalla, which runs no atexit handlers or static destructors. Every other message
// goes on to the handler that was installed before, if there was one.
void alMensaje(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    if (tipo == QtFatalMsg) {
        std::fputs(kMensajeSinPantalla, stderr);
        std::fprintf(stderr, "saldexa: %s\n", qUtf8Printable(texto));
        std::fflush(stderr);
        std::_Exit(kSalidaSinPantalla);
    }
    if (g_anterior)
        g_anterior(tipo, contexto, texto);
}

} // namespace

bool HayPantalla(const std::vector<std::string> &argumentos,
                 const std::function<std::string(const char *)> &leerEntorno)
{
    std::string plataforma = leerEntorno("QT_QPA_PLATFORM");
    // The bound i + 1 < size guarantees the flag has a value. The last -platform given overrides
    // QT_QPA_PLATFORM.
    for (size_t i = 0; i + 1 < argumentos.size(); ++i)
        if (argumentos[i] == "-platform" || argumentos[i] == "--platform")
            plataforma = argumentos[i + 1];
    const bool x11 = !leerEntorno("DISPLAY").empty();
    const bool wayland = !leerEntorno("WAYLAND_DISPLAY").empty();
    if (plataforma.empty())
        return x11 || wayland;
    if (empiezaCon(plataforma, "xcb"))
        return x11;
    if (empiezaCon(plataforma, "wayland"))
        return wayland;
    // offscreen, minimal, vnc, eglfs...: nothing to look for here.
    return true;
}

// The previous handler is kept both for chaining in alMensaje and for RestaurarMensajesQt.
void SalirSinPantallaEnVezDeAbortar() { g_anterior = qInstallMessageHandler(alMensaje); }

void RestaurarMensajesQt()
{
    qInstallMessageHandler(g_anterior);
    g_anterior = nullptr;
}

} // namespace sx
