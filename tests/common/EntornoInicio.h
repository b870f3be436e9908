// SPDX-License-Identifier: Apache-2.0
#pragma once
// A program folder, a settings folder and an ERP data folder of its own for
// every test, the scripted message and dialog seams, and a recorder for the
// program's "end at once".
#include "config/Configuracion.h"
#include "db/EstadoConexion.h"
#include "erpsim/Erpsim.h"
#include "startup/Inicio.h"
#include "DoblesMensajes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace sx::test {

inline const QString kTituloComunPrueba = QStringLiteral("Telvoro ..::Saldexa::..");

class EntornoInicio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        programa = dir.filePath(QStringLiteral("programa"));
        datos = dir.filePath(QStringLiteral("datos"));
        ASSERT_TRUE(QDir().mkpath(programa));
        ASSERT_TRUE(QDir().mkpath(datos));
        qputenv("SALDEXA_HOME", programa.toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        db::Estado() = db::EstadoConexion();
        InstalarTerminarPrograma([this] { ++terminaciones; });
    }

    void TearDown() override
    {
        // No window of one test may be found by the next.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            w->hide();
            w->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstalarTerminarPrograma(nullptr);
    }

    QString catalogo() const { return programa + QStringLiteral("/Conexiones/Conexiones.txt"); }

    // The stand-in ERP's configuration database with these companies.
    void crearConfiguracion(const QStringList &empresas)
    {
        const erpsim::Resultado r = erpsim::CrearBaseConfiguracion(datos, empresas, true);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    // Writes the catalogue file as given (lines joined by CRLF).
    void escribirCatalogo(const QStringList &lineas)
    {
        ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("/Conexiones")));
        QFile f(catalogo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lineas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
    // A "Local" connection to the data folder.
    void catalogoLocal(const QString &nombre = QStringLiteral("Local"))
    {
        escribirCatalogo({QLatin1Char('[') + nombre + QLatin1Char(']'), QStringLiteral("Tipo de conexion=Local"),
                          QStringLiteral("Nombre=") + nombre, QStringLiteral("Servidor="),
                          QStringLiteral("Protocolo=TCP/IP"), QStringLiteral("Carpeta de datos=") + datos + u'/'});
    }
    QString leerCatalogo() const
    {
        QFile f(catalogo());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(f.readAll());
    }

    static QString config(const QString &seccion, const QString &llave)
    {
        return LeerConfig(kAppSaldexa, seccion, llave);
    }
    static void fijarConfig(const QString &seccion, const QString &llave, const QString &valor)
    {
        GuardarConfig(kAppSaldexa, seccion, llave, valor);
    }

    // A visible top-level window of that object name.
    template <typename T = QWidget>
    static T *ventana(const QString &nombre)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == nombre && w->isVisible())
                if (auto *t = qobject_cast<T *>(w))
                    return t;
        return nullptr;
    }

    QTemporaryDir dir;
    QString programa;
    QString datos;
    int terminaciones = 0;
    test::MensajeroGuion mensajes;
    test::EjecutorGuion dialogos;
};

} // namespace sx::test
