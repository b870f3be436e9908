// SPDX-License-Identifier: Apache-2.0
#pragma once
// Shared set-up of the main window and list tests: a stand-in company database
// with or without the wallet installed, the scripted message seam, and small
// readers of the list grid.
#include "EsperaLecturas.h"
#include "LecturaPrueba.h"
#include "ErpFixture.h"
#include "TextosSistema.h"

#include "db/Driver.h"
#include "erpsim/Erpsim.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "schema/Instalador.h"
#include "DoblesMensajes.h"

#include <QFile>
#include <QStringList>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace sx::test {

// A company database with the wallet installed (version 9), made once per
// process with the install driver and copied for every test.
inline QString PlantillaConMonedero(QString *error)
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString ruta, fallo;
    if (ruta.isEmpty() && fallo.isEmpty()) {
        DatosErp datos;
        if (!datos.valido()) {
            fallo = datos.error();
        } else {
            MensajeroGuion mensajes;
            F_ConectarMonedero();
            if (mensajes.textos() != QStringList{kConectado}) {
                fallo = QStringLiteral("La instalación del monedero falló: ") + mensajes.textos().join(u'|');
            } else {
                dir = std::make_unique<QTemporaryDir>();
                const QString destino = dir->filePath(QStringLiteral("DEMO.FDB"));
                if (QFile::copy(datos.rutaEmpresa(), destino))
                    ruta = destino;
                else
                    fallo = QStringLiteral("No se pudo copiar la base con el monedero.");
            }
        }
    }
    *error = fallo;
    return ruta;
}

// The stand-in company (sample data), with the wallet when conMonedero(), and
// a scripted message seam that records every message.
class PruebaEmpresa : public ErpFixture {
protected:
    virtual bool conMonedero() const { return true; }
    // The session user the test works as; empty keeps the fixture's SYSDBA.
    virtual QString usuarioSesion() const { return QString(); }

    void SetUp() override
    {
        QString plantilla, error;
        if (conMonedero()) {
            plantilla = PlantillaConMonedero(&error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        }
        ErpFixture::SetUp();
        if (conMonedero()) {
            ASSERT_TRUE(QFile::remove(erp().rutaEmpresa()));
            ASSERT_TRUE(QFile::copy(plantilla, erp().rutaEmpresa()));
        }
        // Grid preferences are read from the user's settings: keep them out of the tests.
        configAnterior_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        mensajes = std::make_unique<MensajeroGuion>();
        if (!usuarioSesion().isEmpty())
            db::Estado().UsuarioSesion = usuarioSesion();
    }

    void TearDown() override
    {
        mensajes.reset();
        if (configAnterior_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configAnterior_);
        ErpFixture::TearDown();
    }

    // Runs a statement on the company database; fails the test when it fails.
    void sql(const QString &sentencia)
    {
        const erpsim::Resultado r = erpsim::Ejecutar(erp().rutaEmpresa(), sentencia);
        ASSERT_TRUE(r.ok) << sentencia.toStdString() << ": " << r.error.toStdString();
    }
    qint64 entero(const QString &consulta) { return sx::test::Leer(erp().rutaEmpresa(), consulta).aEntero(); }
    int idDe(const QString &tabla, const QString &nombre)
    {
        return sx::test::IdDe(erp().rutaEmpresa(), tabla, nombre);
    }
    // Every row of a query on the company database, its fields joined by sep.
    QStringList filas(const QString &consulta, QChar sep = u'|')
    {
        return LeerFilas(erp().rutaEmpresa(), consulta, sep);
    }
    QString fila(const QString &consulta) { return filas(consulta).value(0); }

    // One message, exactly as shown.
    void esperarMensaje(const QString &texto, Icono icono, const QString &titulo = kTituloComun)
    {
        ASSERT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
        const Mensaje &m = mensajes->mostrados.first();
        EXPECT_EQ(m.texto, texto);
        EXPECT_EQ(m.icono, icono);
        EXPECT_EQ(m.titulo, titulo);
        EXPECT_EQ(m.botones, Botones::Aceptar);
    }

    std::unique_ptr<MensajeroGuion> mensajes;

private:
    QTemporaryDir config_;
    QByteArray configAnterior_;
};

class PruebaEmpresaSinMonedero : public PruebaEmpresa {
protected:
    bool conMonedero() const override { return false; }
};

// The main window over the base fixture's company: made once that is set up,
// gone before it is taken down; shown unless mostrarVentana() says not.
template <class Base>
class ConPrincipal : public Base {
protected:
    virtual bool mostrarVentana() const { return true; }

    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        ventana = std::make_unique<Principal>();
        if (mostrarVentana())
            ventana->show();
        grid = ventana->GridVista();
        // The home view's figures are read on a worker: the window starts with them shown.
        EsperarLecturas();
    }
    void TearDown() override
    {
        ventana.reset();
        // A read of a window closed mid-way ends before its database goes.
        QThreadPool::globalInstance()->waitForDone();
        Base::TearDown();
    }

    std::unique_ptr<Principal> ventana;
    Grid *grid = nullptr;
};

// The displayed texts of a column, row 1 first.
inline QStringList Columna(const Grid *grid, const QString &clave)
{
    QStringList t;
    for (int f = 1; f <= grid->RowCount(); ++f)
        t << grid->CellText(f, clave);
    return t;
}

} // namespace sx::test
