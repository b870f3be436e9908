// SPDX-License-Identifier: Apache-2.0
#pragma once
// Stand-in ERP databases for tests.
//
// A DatosErp makes a fresh temp folder holding the ERP's configuration database
// (System/Config.fdb, EMPRESAS listing the companies asked for, "DEMO" by
// default) and the company database DEMO.FDB, with the sample data of erpsim
// (what it holds: erpsim/Erpsim.h) or without it. It then points the connection
// state at them:
//   CarpetaDatos      = <folder> + "/"
//   RutaConfiguracion = <folder> + "/System/Config.fdb"
//   EmpresaActual     = "DEMO"
//   UsuarioBD = UsuarioSesion = "SYSDBA", ClaveBD = "masterkey", UltimoError = ""
// so F_ConectarBD, F_ObtenerDato and the other statement helpers reach both
// databases through the embedded engine (plain paths, no server, no password
// check). The point-of-sale helpers of erpsim take rutaEmpresa().
//
// Building a company database takes seconds, so each kind is built once per
// test process and copied for every DatosErp; tests stay independent. When the
// DatosErp goes, its folder is removed and the previous connection state comes back.
//
// As a GoogleTest fixture:
//   class MiPrueba : public sx::test::ErpFixture {};
//   TEST_F(MiPrueba, Algo) { ... erp().rutaEmpresa() ... }
// ErpFixture::SetUp fails the test when the databases could not be made.
#include "db/EstadoConexion.h"
#include "erpsim/Erpsim.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace sx::test {

class DatosErp {
public:
    enum class Datos { ConEjemplo, SinEjemplo };

    explicit DatosErp(Datos datos = Datos::ConEjemplo,
                      const QStringList &empresas = {QStringLiteral("DEMO")});
    ~DatosErp();
    DatosErp(const DatosErp &) = delete;
    DatosErp &operator=(const DatosErp &) = delete;

    bool valido() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    QString carpeta() const;            // without the final "/"
    QString rutaEmpresa() const;        // <folder>/DEMO.FDB
    QString rutaConfiguracion() const;  // <folder>/System/Config.fdb
    // The folder outlives this object (a benchmark's data kept to look at).
    void Conservar() { dir_.setAutoRemove(false); }

private:
    QTemporaryDir dir_;
    QString error_;
    db::EstadoConexion anterior_;
};

class ErpFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    DatosErp &erp() { return *datos_; }

    // Override to ask for the company without sample data.
    virtual DatosErp::Datos datosPedidos() const { return DatosErp::Datos::ConEjemplo; }

private:
    std::unique_ptr<DatosErp> datos_;
};

} // namespace sx::test
