// SPDX-License-Identifier: Apache-2.0
// Saldexa: the login form, or with --company/--folder the main window of that
// company at once (development and tests).
#include "main/Principal.h"
#include "startup/Aplicacion.h"
#include "startup/Desarrollo.h"
#include "startup/Login.h"
#include "startup/Pantalla.h"
#include "startup/Senales.h"
#include "Version.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *const kUso =
    "Uso:\n"
    "  saldexa                  abre la ventana de inicio de sesión\n"
    "  saldexa --company EMPRESA --folder CARPETA_DATOS [--password CLAVE]\n"
    "                           abre la ventana principal de EMPRESA (CARPETA_DATOS/EMPRESA.FDB)\n"
    "                           con el motor embebido, sin inicio de sesión (desarrollo y pruebas)\n"
    "  saldexa --help | --version\n"
    "SALDEXA_HOME cambia la carpeta del programa (catálogo de conexiones y datos de la\n"
    "conexión \"Local\"). Las opciones de Qt (-platform, -display...) también se aceptan.\n"
    "Sin pantalla gráfica (DISPLAY o WAYLAND_DISPLAY) lo dice y termina con 1.\n";

} // namespace

int main(int argc, char **argv)
{
    // Answered before the application exists, so they need no display.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUso, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("saldexa " SALDEXA_VERSION);
        return 0;
    }
    const std::vector<std::string> argumentos(argv, argv + argc);
    if (!sx::HayPantalla(argumentos, [](const char *v) {
            const char *valor = std::getenv(v);
            return std::string(valor ? valor : "");
        })) {
        std::fputs(sx::kMensajeSinPantalla, stderr);
        return sx::kSalidaSinPantalla;
    }
    // A display that is named but cannot be reached shows up only here.
    sx::SalirSinPantallaEnVezDeAbortar();
    QApplication app(argc, argv);
    sx::RestaurarMensajesQt();
    sx::AtenderSenalesDeTerminacion();
    sx::PrepararAplicacion();

    const sx::EntradaDesarrollo desarrollo = sx::LeerEntradaDesarrollo(QApplication::arguments().mid(1));
    QPointer<sx::Login> login;
    if (desarrollo.pedida || !desarrollo.error.isEmpty()) {
        QString error;
        if (!sx::AbrirEmpresaDirecta(desarrollo, &error)) {
            std::fprintf(stderr, "saldexa: %s\n", qUtf8Printable(error));
            return 2;
        }
    } else {
        login = new sx::Login;
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
    }
    const int codigo = QApplication::exec();
    // Ended at company selection: the form goes without its closing step.
    delete login.data();
    return codigo;
}
