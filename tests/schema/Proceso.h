/*
 * Starts a program with its arguments, waits up to a limit for it to end, and returns its exit
 * code with its standard output and standard error read as UTF-8.
 */
#pragma once
// Runs an outside program and gathers what it printed.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace sx::prueba {

struct Salida {
    int codigo = -1;
    QString out;
    QString err;
};

inline Salida Correr(const QString &programa, const QStringList &args, int msEspera = 120000)
{
    QProcess p;
    p.start(programa, args);
    Salida s;
    if (!p.waitForStarted(10000)) {
        s.err = QStringLiteral("no arrancó: ") + programa;
        return s;
    }
    p.waitForFinished(msEspera);
    // A crash leaves codigo at -1, the same value a failed start returns.
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

} // namespace sx::prueba
