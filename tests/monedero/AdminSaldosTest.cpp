// SPDX-License-Identifier: Apache-2.0
// saldexa-admin balances, statement and install --all, run as the program and
// their CSV parsed back.
#include "PruebaMovimientos.h"

#include "Proceso.h"
#include "schema/Instalador.h"

using namespace sx;
using sx::test::Correr;
using sx::test::Salida;
using sx::test::LeerCsv;
using sx::test::PruebaMovimientos;

namespace {

// Path of the program every test here runs, taken from the SALDEXA_ADMIN macro.
const QString kAdmin = QStringLiteral(SALDEXA_ADMIN);

class AdminSaldos : public PruebaMovimientos {
protected:
    Salida admin(const QStringList &args)
    {
        // The subcommand and its own flags come first; --folder with the fixture's data folder and
        // --company DEMO are always appended after them.
        return Correr(kAdmin, args + QStringList{QStringLiteral("--folder"), erp().carpeta(), QStringLiteral("--company"),
                                                 QStringLiteral("DEMO")});
    }
};

TEST_F(AdminSaldos, BalancesEnCsvConNombresCitados)
{
    const Salida s = admin({QStringLiteral("balances")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();
    const QList<QStringList> filas = LeerCsv(s.out);
    EXPECT_EQ(filas, saldosEsperadosCsv()) << s.out.toStdString();
    // The first CSV row is not a customer, so the rows minus one must equal the number of
    // customers of the fixture's type tipo.
    EXPECT_EQ(filas.size() - 1, entero(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE TIPO_CLIENTE_ID = %1").arg(tipo)));
}

TEST_F(AdminSaldos, StatementDelMasAntiguoAlMasRecienteConElSaldoAlFinal)
{
    Salida s = admin({QStringLiteral("statement"), QStringLiteral("--customer"), QString::number(cliente)});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    QList<QStringList> filas = LeerCsv(s.out);
    // With no dates the whole statement comes back: six CSV rows, compared in full with
    // estadoEsperadoCsv().
    ASSERT_EQ(filas.size(), 6) << s.out.toStdString();
    EXPECT_EQ(filas, estadoEsperadoCsv()) << s.out.toStdString();

    // Dates go as ISO yyyy-MM-dd; the window runs from 25 days ago to 15 days ago and leaves four
    // rows.
    s = admin({QStringLiteral("statement"), QStringLiteral("--customer"), QString::number(cliente), QStringLiteral("--from"),
               hoy.addDays(-25).toString(Qt::ISODate), QStringLiteral("--to"), hoy.addDays(-15).toString(Qt::ISODate)});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    filas = LeerCsv(s.out);
    ASSERT_EQ(filas.size(), 4);
    EXPECT_EQ(filas, estadoEsperadoCsv(hoy.addDays(-25), hoy.addDays(-15))) << s.out.toStdString();
}

TEST_F(AdminSaldos, ErroresDeUsoYClienteInexistente)
{
    // Exit code 2 marks a usage error, here statement without the --customer it needs.
    Salida s = admin({QStringLiteral("statement")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("--customer"))) << s.err.toStdString();
    // A day/month/year date is refused as a usage error, unlike the ISO dates accepted above.
    s = admin({QStringLiteral("statement"), QStringLiteral("--customer"), QStringLiteral("7"), QStringLiteral("--from"),
               QStringLiteral("13/12/2026")});
    EXPECT_EQ(s.codigo, 2);
    // A well-formed request for a customer that does not exist exits with 1, writes nothing to
    // stdout and names the customer on stderr.
    s = admin({QStringLiteral("statement"), QStringLiteral("--customer"), QStringLiteral("999999")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.isEmpty());
    EXPECT_TRUE(s.err.contains(QStringLiteral("No existe el cliente 999999."))) << s.err.toStdString();
    // balances does not take --customer, so this is also a usage error.
    s = admin({QStringLiteral("balances"), QStringLiteral("--customer"), QStringLiteral("7")});
    EXPECT_EQ(s.codigo, 2);
}

class AdminSinMonedero : public sx::test::PruebaEmpresaSinMonedero {};

TEST_F(AdminSinMonedero, BalancesSinMonederoFallaConElMensajeEnStderr)
{
    // Correr is called directly because this fixture is not AdminSaldos and has no admin() helper;
    // the flags are the same.
    const Salida s = Correr(kAdmin, {QStringLiteral("balances"), QStringLiteral("--folder"), erp().carpeta(),
                                     QStringLiteral("--company"), QStringLiteral("DEMO")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
    EXPECT_TRUE(s.err.contains(sx::test::kNoConectado)) << s.err.toStdString();
}

TEST(AdminTodas, InstalaCadaEmpresaYFallaSiAlgunaNoQueda)
{
    // EMPRESAS lists DEMO and OTRA; only DEMO has its database at first.
    sx::test::DatosErp datos(sx::test::DatosErp::Datos::SinEjemplo, {QStringLiteral("DEMO"), QStringLiteral("OTRA")});
    ASSERT_TRUE(datos.valido()) << datos.error().toStdString();
    const QStringList args{QStringLiteral("install"), QStringLiteral("--all"), QStringLiteral("--folder"), datos.carpeta()};

    // First run: DEMO installs, OTRA has no database file, so the whole command exits with 1 after
    // reporting each company and the 1-of-2 count.
    Salida s = Correr(kAdmin, args);
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.contains(QStringLiteral("DEMO: instalado, versión %1").arg(kVersionMonedero))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("OTRA: NO quedó en la versión %1").arg(kVersionMonedero)));
    EXPECT_TRUE(s.out.contains(QStringLiteral("1 de 2 empresas"))) << s.out.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("OTRA.FDB"))) << s.err.toStdString();

    // OTRA's database is created empty, without sample data, so the second run can reach it.
    erpsim::Opciones sinEjemplo;
    sinEjemplo.datosEjemplo = false;
    const erpsim::Resultado otra = erpsim::CrearEmpresa(datos.carpeta(), QStringLiteral("OTRA"), sinEjemplo);
    ASSERT_TRUE(otra.ok) << otra.error.toStdString();
    // The same arguments again, with DEMO already at kVersionMonedero: both companies now report
    // installed and the exit code is 0.
    s = Correr(kAdmin, args);
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("OTRA: instalado, versión %1").arg(kVersionMonedero))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("2 de 2 empresas"))) << s.out.toStdString();
    // Each company's own database file must record kVersionMonedero as its highest VERSION_BD.
    for (const QString &e : {QStringLiteral("DEMO"), QStringLiteral("OTRA")})
        EXPECT_EQ(sx::test::LeerEntero(erpsim::RutaEmpresa(datos.carpeta(), e),
                                       QStringLiteral("SELECT MAX(VERSION_BD) FROM KVR_VERSIONES_BD")),
                  kVersionMonedero);

    // --all together with --company is refused as a usage error.
    s = Correr(kAdmin, args + QStringList{QStringLiteral("--company"), QStringLiteral("DEMO")});
    EXPECT_EQ(s.codigo, 2);
}

} // namespace
