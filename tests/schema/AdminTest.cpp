// saldexa-admin: the install driver from the command line, on real stand-in
// company databases.
#include "EmpresaPrueba.h"
#include "Proceso.h"

namespace sx::prueba {
namespace {

const QString kAdmin = QStringLiteral(SALDEXA_ADMIN);
const QString kExito = QStringLiteral("El Saldexa se ha conectado con Microsip.");

class Admin : public EmpresaPrueba {
protected:
    Salida Admin_(const QString &orden, const QStringList &mas = {})
    {
        return Correr(kAdmin, QStringList{orden, QStringLiteral("--folder"), carpeta, QStringLiteral("--company"), kEmpresa} + mas);
    }
    QStringList Registro()
    {
        return Filas(ruta, QStringLiteral("SELECT VERSION_BD, MODULO, FECHA_HORA_CREACION FROM KVR_VERSIONES_BD "
                                          "ORDER BY VERSION_BD"));
    }
};

TEST_F(Admin, InstallsToTheLatestVersionAndASecondRunChangesNothing)
{
    Salida s = Admin_(QStringLiteral("install"));
    ASSERT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    for (int paso = 1; paso <= kVersionMonedero; ++paso)
        EXPECT_TRUE(s.out.contains(QStringLiteral("Paso %1 de %2").arg(paso).arg(kVersionMonedero))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("[informacion] Telvoro ..::Saldexa::..: ") + kExito)) << s.out.toStdString();
    const QStringList registro = Registro();
    EXPECT_EQ(registro.size(), kVersionMonedero);

    s = Admin_(QStringLiteral("install"));
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_FALSE(s.out.contains(QStringLiteral("Paso"))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(kExito));
    EXPECT_EQ(Registro(), registro);

    s = Admin_(QStringLiteral("version"));
    EXPECT_EQ(s.codigo, 0);
    EXPECT_EQ(s.out, QStringLiteral("10\n"));
}

TEST_F(Admin, AFailedStepPrintsWhereItStoppedAndExitsNonZero)
{
    Ejecutar(ruta, QStringLiteral("CREATE TABLE KVR_MONEDERO_PV (X INTEGER)"));
    Salida s = Admin_(QStringLiteral("install"));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_FALSE(s.out.contains(kExito));
    EXPECT_TRUE(s.err.contains(QStringLiteral("versión 1 de 10"))) << s.err.toStdString();
    s = Admin_(QStringLiteral("version"));
    EXPECT_EQ(s.out, QStringLiteral("1\n"));
}

TEST_F(Admin, AShownErrorIsPrinted)
{
    ASSERT_TRUE(F_CrearTablaVersiones());
    Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_VERSIONES_BD (VERSION_BD, MODULO) VALUES (1, 'XX')"));
    const Salida s = Admin_(QStringLiteral("install"));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.contains(QStringLiteral("[error] Telvoro ..::Saldexa::..: "))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("KVR_VERSIONES_BD_PK"))) << s.out.toStdString();
}

TEST_F(Admin, BadUsageAndMissingDatabasesAreReported)
{
    const struct {
        QStringList args;
        int codigo;
    } casos[] = {
        {{}, 2},
        {{QStringLiteral("instalar")}, 2},
        {{QStringLiteral("install"), QStringLiteral("--folder"), carpeta}, 2},
        {{QStringLiteral("install"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company")}, 2},
        {{QStringLiteral("install"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company"), kEmpresa,
          QStringLiteral("--otra"), QStringLiteral("x")},
         2},
        {{QStringLiteral("install"), QStringLiteral("--folder"), carpeta, QStringLiteral("--company"),
          QStringLiteral("NO_EXISTE")},
         1},
        {{QStringLiteral("version"), QStringLiteral("--folder"), carpeta + QStringLiteral("/nada"),
          QStringLiteral("--company"), kEmpresa},
         1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Salida s = Correr(kAdmin, c.args);
        EXPECT_EQ(s.codigo, c.codigo);
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("saldexa-admin: "))) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
    }
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/NO_EXISTE.FDB")));
    EXPECT_FALSE(F_ExisteTabla(QStringLiteral("KVR_VERSIONES_BD")));
}

// Through the private server, where the password is checked.
TEST_F(Admin, ThroughAServerThePasswordCounts)
{
    const QString puerto = qEnvironmentVariable("SALDEXA_FB_PORT");
    const QString clave = qEnvironmentVariable("SALDEXA_FB_PASSWORD");
    if (puerto.isEmpty() || clave.isEmpty())
        GTEST_SKIP() << "no private Firebird server (run through scripts/test)";
    const QString servidor = QStringLiteral("127.0.0.1/") + puerto;

    Salida s = Admin_(QStringLiteral("install"), {QStringLiteral("--server"), servidor, QStringLiteral("--password"),
                                                  clave + QStringLiteral("x")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Your user name and password are not defined"))) << s.err.toStdString();

    s = Admin_(QStringLiteral("install"), {QStringLiteral("--server"), servidor, QStringLiteral("--password"), clave});
    EXPECT_EQ(s.codigo, 0) << (s.out + s.err).toStdString();
    EXPECT_TRUE(s.out.contains(kExito));
    EXPECT_EQ(Registro().size(), kVersionMonedero);
}

} // namespace
} // namespace sx::prueba
