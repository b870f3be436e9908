#include "startup/Senales.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace sx {
namespace {

int g_tuberia[2] = {-1, -1};

void alRecibir(int)
{
    // Only async-signal-safe work here: the event loop does the rest.
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_tuberia[1], &c, 1);
}

} // namespace

void AtenderSenalesDeTerminacion()
{
    if (g_tuberia[0] >= 0 || !QCoreApplication::instance())
        return;
    if (::pipe2(g_tuberia, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_tuberia[0] = g_tuberia[1] = -1;
        return;
    }
    auto *aviso = new QSocketNotifier(g_tuberia[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, QCoreApplication::instance(), [] {
        char c;
        while (::read(g_tuberia[0], &c, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = alRecibir;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

} // namespace sx
