// The shared fixture: fresh, independent databases reached through the
// connection state by the program's own statement helpers.
#include "ErpFixture.h"
#include "db/Numeros.h"
#include "db/Sentencias.h"
#include "erpsim/Erpsim.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace sx;

class Fixture : public test::ErpFixture {};

TEST_F(Fixture, EstadoDeConexionApuntaALasBases)
{
    const db::EstadoConexion &e = db::Estado();
    EXPECT_EQ(e.CarpetaDatos, erp().carpeta() + QStringLiteral("/"));
    EXPECT_EQ(e.RutaConfiguracion, erp().carpeta() + QStringLiteral("/System/Config.fdb"));
    EXPECT_EQ(e.EmpresaActual, QStringLiteral("DEMO"));
    EXPECT_EQ(e.UsuarioBD, QStringLiteral("SYSDBA"));
    EXPECT_EQ(e.UsuarioSesion, QStringLiteral("SYSDBA"));
    EXPECT_FALSE(e.ClaveBD.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(erp().rutaEmpresa()));
    EXPECT_TRUE(QFileInfo::exists(erp().rutaConfiguracion()));

    for (short destino : {db::BD_CONFIGURACION, db::BD_EMPRESA}) {
        db::Conexion c;
        EXPECT_TRUE(db::F_ConectarBD(c, destino, true)) << destino << " " << e.UltimoError.toStdString();
        EXPECT_TRUE(db::F_DesconectarBD(c, false));
    }
    db::Conexion c;
    EXPECT_EQ(db::F_ObtenerCampo(QStringLiteral("SELECT NOMBRE_CORTO FROM EMPRESAS"), c, QStringLiteral("NOMBRE_CORTO"),
                                 db::BD_CONFIGURACION),
              QStringLiteral("DEMO"));
    EXPECT_GT(db::ValorEntero(db::F_ObtenerDato(QStringLiteral("EXECUTE PROCEDURE GEN_CATALOGO_ID"), QStringLiteral("CATALOGO_ID"))), 1);
}

TEST(DatosErp, CadaUnoEsIndependienteYDevuelveElEstado)
{
    db::Estado().CarpetaDatos = QStringLiteral("/antes/");
    db::Estado().EmpresaActual = QStringLiteral("ANTES");
    QString carpetaA;
    {
        test::DatosErp a;
        test::DatosErp b;
        ASSERT_TRUE(a.valido() && b.valido()) << a.error().toStdString() << b.error().toStdString();
        carpetaA = a.carpeta();
        EXPECT_NE(a.carpeta(), b.carpeta());
        ASSERT_TRUE(erpsim::Ejecutar(a.rutaEmpresa(), QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'Cambiado'")));
        EXPECT_GT(erpsim::IdPorNombre(a.rutaEmpresa(), QStringLiteral("CLIENTES"), QStringLiteral("Cambiado")), 0);
        EXPECT_EQ(erpsim::IdPorNombre(b.rutaEmpresa(), QStringLiteral("CLIENTES"), QStringLiteral("Cambiado")), 0);
        EXPECT_EQ(db::Estado().CarpetaDatos, b.carpeta() + QStringLiteral("/"));
    }
    EXPECT_FALSE(QFileInfo::exists(carpetaA));
    EXPECT_EQ(db::Estado().CarpetaDatos, QStringLiteral("/antes/"));
    EXPECT_EQ(db::Estado().EmpresaActual, QStringLiteral("ANTES"));
    db::Estado() = db::EstadoConexion{};
}

} // namespace
