// SPDX-License-Identifier: Apache-2.0
#include "startup/Senales.h"

#include "db/Terminacion.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace sx {
namespace {

int g_tuberia[2] = {-1, -1};

void alRecibir(int senal)
{
    // Only async-signal-safe work here: the event loop does the rest.
    const char c = static_cast<char>(senal);
    [[maybe_unused]] const ssize_t n = ::write(g_tuberia[1], &c, 1);
}

[[noreturn]] void terminarPor(int senal)
{
    db::TerminarConexiones(10000);
    std::fflush(nullptr);
    // Dying of the signal itself tells the parent (a shell, systemd) what happened.
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(senal, &sa, nullptr);
    sigset_t desbloquear;
    sigemptyset(&desbloquear);
    sigaddset(&desbloquear, senal);
    ::sigprocmask(SIG_UNBLOCK, &desbloquear, nullptr);
    ::raise(senal);
    ::_exit(128 + senal);
}

} // namespace

void AtenderSenalesDeTerminacion()
{
    if (g_tuberia[0] >= 0 || !QCoreApplication::instance())
        return;
    // Firebird's own handlers would shut the engine down under our feet: ours replace them.
    db::IniciarCliente();
    if (::pipe2(g_tuberia, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_tuberia[0] = g_tuberia[1] = -1;
        return;
    }
    // Not QCoreApplication::quit: in Qt 6 it closes every window first, which
    // runs the editors' close questions.
    auto *aviso = new QSocketNotifier(g_tuberia[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, QCoreApplication::instance(), [] {
        char c = 0;
        if (::read(g_tuberia[0], &c, 1) == 1)
            terminarPor(static_cast<unsigned char>(c));
    });
    struct sigaction sa = {};
    sa.sa_handler = alRecibir;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

} // namespace sx
