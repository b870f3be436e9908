// SPDX-License-Identifier: Apache-2.0
#pragma once
// The stand-in company of the shared ERP fixture, copied fresh for each test,
// with the helpers the schema tests read it with.
#include "LecturaPrueba.h"
#include "Impresion.h"
#include "ErpFixture.h"
#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "erpsim/Erpsim.h"
#include "db/Sentencias.h"
#include "schema/Instalador.h"
#include "DoblesMensajes.h"
#include "TextosSistema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable QString values in failure messages.

namespace sx::test {

inline const QString kEmpresa = QStringLiteral("DEMO");

// Points the connection state at carpeta/<empresa>.FDB.
inline void ApuntarA(const QString &carpeta, const QString &empresa = kEmpresa)
{
    db::EstadoConexion &e = db::Estado();
    e.UsuarioBD = QStringLiteral("SYSDBA");
    e.ClaveBD = QString();
    e.CarpetaDatos = carpeta + QLatin1Char('/');
    e.RutaConfiguracion = e.CarpetaDatos + QStringLiteral("System/Config.fdb");
    e.EmpresaActual = empresa;
    e.UltimoError.clear();
}

// The text of the first field of the first row ("" for NULL or no row); a
// failed query fails the test.
inline QString Texto(const QString &ruta, const QString &sql)
{
    return test::LeerTexto(ruta, sql);
}

// Every row of a query as text, fields joined by '|'.
inline QStringList Filas(const QString &ruta, const QString &sql)
{
    erpsim::Consulta q = erpsim::Consultar(ruta, sql);
    EXPECT_TRUE(q.ok) << q.error.toStdString() << "\n" << sql.toStdString();
    QStringList filas;
    if (!q.ok)
        return filas;
    for (q.rs.moveFirst(); !q.rs.eof(); q.rs.moveNext()) {
        QStringList campos;
        for (int i = 0; i < q.rs.campos(); ++i) {
            const db::Valor v = q.rs.campo(i);
            campos << (v.esNulo() ? QStringLiteral("<null>") : v.aTexto());
        }
        filas << campos.join(QLatin1Char('|'));
    }
    return filas;
}

inline void Ejecutar(const QString &ruta, const QString &sql)
{
    const erpsim::Resultado r = erpsim::Ejecutar(ruta, sql);
    ASSERT_TRUE(r.ok) << r.error.toStdString() << "\n" << sql.toStdString();
}

// User attachments left open on the database, not counting the one asking.
using test::Adjuntos;

// A fresh copy of the stand-in company (sample data included) without the
// wallet; the connection state points at it while the test runs.
class EmpresaPrueba : public test::ErpFixture {
protected:
    void SetUp() override
    {
        ErpFixture::SetUp();
        carpeta = erp().carpeta();
        ruta = erp().rutaEmpresa();
    }

    // Installs the wallet and checks it got to the end.
    void Instalar()
    {
        test::MensajeroGuion m;
        F_ConectarMonedero();
        ASSERT_EQ(VersionInstalada(), kVersionMonedero);
        ASSERT_EQ(m.textos(), QStringList{test::kConectado});
    }

    // Installs steps 0 to ultimo by hand, each in its own committed transaction
    // after its preparation's.
    void InstalarHasta(int ultimo)
    {
        ASSERT_TRUE(F_CrearTablaVersiones());
        for (int k = 0; k <= ultimo; ++k) {
            db::Conexion c;
            if (!PreparacionDelPaso(k).isEmpty()) {
                ASSERT_TRUE(db::F_ConectarBD(c, db::BD_EMPRESA, true));
                ASSERT_TRUE(F_EjecutarScript(c, PreparacionDelPaso(k))) << k;
                ASSERT_TRUE(db::F_DesconectarBD(c, true));
            }
            ASSERT_TRUE(db::F_ConectarBD(c, db::BD_EMPRESA, true));
            if (k > 0) {
                ASSERT_TRUE(F_EjecutarScript(c, ScriptDelPaso(k))) << k;
            }
            ASSERT_TRUE(F_RegistrarVersion(c, k));
            ASSERT_TRUE(db::F_DesconectarBD(c, true));
        }
    }

    QString carpeta;
    QString ruta;
};

} // namespace sx::test
