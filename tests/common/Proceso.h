// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs an outside program and gathers what it printed.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace sx::test {

// The code of a program that did not end within the wait (it is killed), and of
// one that crashed or never started; no program's own exit code.
inline constexpr int kColgado = -2;
inline constexpr int kNoTermino = -1;

struct Salida {
    int codigo = kNoTermino;
    QString out;
    QString err;
};

// How long a command-line run may take before it counts as hung: far more
// than any command of the tests takes on a loaded machine, far less than
// CTest's limit, so a hang fails its own check within the minute.
inline constexpr int kEsperaProceso = 30000;

// entrada, when not null, is written to the program's standard input, which is
// then closed. Every caller checks codigo: a hung program reads as kColgado.
inline Salida Correr(const QString &programa, const QStringList &args, int msEspera = kEsperaProceso,
                     const QString &entrada = QString())
{
    QProcess p;
    p.start(programa, args);
    Salida s;
    if (!p.waitForStarted(10000)) {
        s.err = QStringLiteral("no arrancó: ") + programa;
        return s;
    }
    if (!entrada.isNull()) {
        p.write(entrada.toUtf8());
        p.closeWriteChannel();
    }
    const bool termino = p.waitForFinished(msEspera);
    if (!termino) {
        // A running process reads as a normal exit with code 0: end it and say so.
        p.kill();
        p.waitForFinished(10000);
    }
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    if (!termino) {
        s.codigo = kColgado;
        s.err = QStringLiteral("%1 no terminó en %2 ms y se mató\n").arg(programa).arg(msEspera) + s.err;
    } else
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : kNoTermino;
    return s;
}

} // namespace sx::test
