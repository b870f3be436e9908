// SPDX-License-Identifier: Apache-2.0
#pragma once
// Test helpers for file work: exact bytes in and out, a temp folder per test
// with the per-user folders and the program folder pointed into it.
#include "Impresion.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sx::test {

inline QByteArray Leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

inline void Escribir(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    ASSERT_EQ(f.write(datos), datos.size());
}

// Sets an environment variable for the life of the object.
class Entorno {
public:
    Entorno(const char *nombre, const QByteArray &valor)
        : nombre_(nombre), previo_(qgetenv(nombre)), habia_(qEnvironmentVariableIsSet(nombre))
    {
        qputenv(nombre, valor);
    }
    ~Entorno()
    {
        if (habia_)
            qputenv(nombre_, previo_);
        else
            qunsetenv(nombre_);
    }

private:
    const char *nombre_;
    QByteArray previo_;
    bool habia_;
};

// A temp folder holding the program folder (SALDEXA_HOME) and the user's
// configuration folder (XDG_CONFIG_HOME).
class CarpetasPrueba : public ::testing::Test {
protected:
    QString ruta(const QString &nombre) const { return dir.filePath(nombre); }
    QTemporaryDir dir;
    Entorno programa{"SALDEXA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("programa")))};
    Entorno config{"XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config")))};
    bool creada = QDir(dir.path()).mkdir(QStringLiteral("programa"));
};

} // namespace sx::test
