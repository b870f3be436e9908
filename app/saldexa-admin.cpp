// Command-line administration: runs the wallet install driver without windows,
// printing every message it would show, so many company databases can be
// brought up to date from a script, and checks the customers' wallet balances.
#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "schema/Instalador.h"
#include "schema/Verificacion.h"
#include "ui/Mensajes.h"
#include "Version.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

const char *const kUso =
    "Uso:\n"
    "  saldexa-admin install --folder CARPETA_DATOS --company EMPRESA [--server SERVIDOR] [--password CLAVE]\n"
    "  saldexa-admin version --folder CARPETA_DATOS --company EMPRESA [--server SERVIDOR] [--password CLAVE]\n"
    "  saldexa-admin verify  --folder CARPETA_DATOS --company EMPRESA [--server SERVIDOR] [--password CLAVE] [--repair]\n"
    "  saldexa-admin --help | --version\n"
    "install lleva la base de datos de la empresa a la versión actual del monedero.\n"
    "version imprime la versión instalada.\n"
    "verify compara por cliente la suma del libro del monedero, el saldo corriente y el\n"
    "atributo SALDO_MONEDERO; imprime los clientes que difieren y termina con 0 si todo\n"
    "cuadra, 1 si algo difiere y 2 ante un error de uso o de conexión. Con --repair fija\n"
    "el saldo corriente y el atributo desde el libro en una sola transacción.\n"
    "La clave se toma de ISC_PASSWORD cuando no se da --password.\n";

// Every message box becomes one line on stdout, answered with its default button.
class MensajeroConsola : public sx::Mensajero {
public:
    sx::Respuesta mostrar(const sx::Mensaje &m) override
    {
        std::printf("[%s] %s: %s\n", etiqueta(m.icono), qUtf8Printable(m.titulo), qUtf8Printable(m.texto));
        std::fflush(stdout);
        return m.predeterminada;
    }

private:
    static const char *etiqueta(sx::Icono i)
    {
        switch (i) {
        case sx::Icono::Informacion: return "informacion";
        case sx::Icono::Advertencia: return "advertencia";
        case sx::Icono::Error: return "error";
        case sx::Icono::Pregunta: return "pregunta";
        case sx::Icono::Ninguno: break;
        }
        return "mensaje";
    }
};

struct Opciones {
    QString orden, carpeta, empresa, servidor, clave;
    bool conClave = false;
    bool reparar = false;
};

int OrdenInstall(const Opciones &o);
int OrdenVersion(const Opciones &o);
int OrdenVerify(const Opciones &o);

// One row per command; a new command is one function and one row here.
struct Orden {
    const char *nombre;
    int (*correr)(const Opciones &);
    bool admiteReparar;   // takes --repair
};

const Orden kOrdenes[] = {
    {"install", OrdenInstall, false},
    {"version", OrdenVersion, false},
    {"verify", OrdenVerify, true},
};

const Orden *BuscarOrden(const QString &nombre)
{
    for (const Orden &o : kOrdenes)
        if (nombre == QLatin1String(o.nombre))
            return &o;
    return nullptr;
}

bool EsVersion(const QStringList &args)
{
    return args.size() == 2 && args.at(1) == QLatin1String("--version");
}

bool EsAyuda(const QStringList &args)
{
    return args.size() == 2
        && (args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h")
            || args.at(1) == QLatin1String("help"));
}

const Orden *LeerOpciones(const QStringList &args, Opciones &o, QString &error)
{
    if (args.size() < 2) {
        error = QStringLiteral("falta la orden");
        return nullptr;
    }
    o.orden = args.at(1);
    const Orden *orden = BuscarOrden(o.orden);
    if (!orden) {
        error = QStringLiteral("orden desconocida: ") + o.orden;
        return nullptr;
    }
    for (int i = 2; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--repair") && orden->admiteReparar) {
            o.reparar = true;
            continue;
        }
        if (a != QLatin1String("--folder") && a != QLatin1String("--company") && a != QLatin1String("--server")
            && a != QLatin1String("--password")) {
            error = QStringLiteral("opción desconocida: ") + a;
            return nullptr;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("falta el valor de ") + a;
            return nullptr;
        }
        const QString v = args.at(++i);
        if (a == QLatin1String("--folder"))
            o.carpeta = v;
        else if (a == QLatin1String("--company"))
            o.empresa = v;
        else if (a == QLatin1String("--server"))
            o.servidor = v;
        else {
            o.clave = v;
            o.conClave = true;
        }
    }
    if (o.carpeta.isEmpty() || o.empresa.isEmpty()) {
        error = QStringLiteral("se necesitan --folder y --company");
        return nullptr;
    }
    return orden;
}

// The connection state as a login followed by a company choice would leave it.
void LlenarEstado(const Opciones &o)
{
    sx::db::EstadoConexion &e = sx::db::Estado();
    QString carpeta = o.carpeta;
    if (!carpeta.endsWith(QLatin1Char('\\')) && !carpeta.endsWith(QLatin1Char('/')))
        carpeta += sx::db::F_Separador(carpeta);
    if (!o.servidor.isEmpty())
        carpeta = o.servidor + QLatin1Char(':') + carpeta;
    e.UsuarioBD = QStringLiteral("SYSDBA");
    e.ClaveBD = o.conClave ? o.clave : qEnvironmentVariable("ISC_PASSWORD");
    e.CarpetaDatos = carpeta;
    e.RutaConfiguracion = sx::db::F_RutaConfiguracion(carpeta);
    e.EmpresaActual = o.empresa;
    e.UsuarioSesion = QStringLiteral("SYSDBA");
}

// The install driver says nothing when the database cannot be opened; an
// administrator running a script needs the reason.
bool ProbarConexion()
{
    try {
        sx::db::Conexion c;
        c.setConnectionString(sx::db::F_CadenaConexion(sx::db::BD_EMPRESA));
        c.abrir();
        c.cerrar();
        return true;
    } catch (const sx::db::DbError &e) {
        std::fprintf(stderr, "saldexa-admin: no se pudo abrir la base de datos de la empresa: %s\n",
                     qUtf8Printable(e.descripcion));
        return false;
    }
}

int OrdenVersion(const Opciones &)
{
    if (!ProbarConexion())
        return 1;
    std::printf("%d\n", sx::F_VersionInstalada());
    return 0;
}

int OrdenInstall(const Opciones &)
{
    if (!ProbarConexion())
        return 1;
    sx::F_ConectarMonedero([](int paso, int total) {
        std::printf("Paso %d de %d\n", paso, total);
        std::fflush(stdout);
    });
    const int version = sx::F_VersionInstalada();
    if (version != sx::kVersionMonedero) {
        std::fprintf(stderr, "saldexa-admin: la base de datos quedó en la versión %d de %d\n", version,
                     sx::kVersionMonedero);
        return 1;
    }
    return 0;
}

void ImprimirDistintos(const QVector<sx::SaldoDistinto> &distintos)
{
    const auto cifra = [](const QString &s) { return s.isEmpty() ? QStringLiteral("-") : s; };
    for (const sx::SaldoDistinto &d : distintos)
        std::printf("Cliente %d %s: libro %s, saldo corriente %s, atributo %s\n", d.clienteId,
                    qUtf8Printable(d.nombre), qUtf8Printable(cifra(d.libro)), qUtf8Printable(cifra(d.corriente)),
                    qUtf8Printable(cifra(d.copia)));
}

// Compares (and with --repair sets) in one transaction of its own; a
// connection or query failure is an error of the run, exit 2.
int OrdenVerify(const Opciones &o)
{
    try {
        sx::db::Conexion c;
        c.setConnectionString(sx::db::F_CadenaConexion(sx::db::BD_EMPRESA));
        c.abrir();
        c.beginTrans();
        // Holding every customer's wallet row keeps postings out while the
        // figures are compared and set.
        if (o.reparar)
            sx::F_TomarSaldos(c);
        QVector<sx::SaldoDistinto> distintos = sx::F_SaldosDistintos(c);
        ImprimirDistintos(distintos);
        if (o.reparar && !distintos.isEmpty()) {
            sx::F_SaldosDesdeLibro(c);
            const QVector<sx::SaldoDistinto> quedan = sx::F_SaldosDistintos(c);
            if (quedan.isEmpty()) {
                c.commitTrans();
                std::printf("Reparados %d clientes.\n", int(distintos.size()));
            } else {
                c.rollbackTrans();
                std::printf("La reparación no dejó todo cuadrado; no se guardó nada:\n");
                ImprimirDistintos(quedan);
            }
            distintos = quedan;
        } else {
            c.commitTrans();
        }
        c.cerrar();
        if (distintos.isEmpty()) {
            std::printf("Todos los saldos cuadran.\n");
            return 0;
        }
        std::printf("%d clientes con saldos distintos.\n", int(distintos.size()));
        return 1;
    } catch (const sx::db::DbError &e) {
        std::fprintf(stderr, "saldexa-admin: no se pudieron comparar los saldos: %s\n", qUtf8Printable(e.descripcion));
        return 2;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (EsAyuda(app.arguments())) {
        std::fputs(kUso, stdout);
        return 0;
    }
    if (EsVersion(app.arguments())) {
        std::puts("saldexa-admin " SALDEXA_VERSION);
        return 0;
    }
    Opciones o;
    QString error;
    const Orden *orden = LeerOpciones(app.arguments(), o, error);
    if (!orden) {
        std::fprintf(stderr, "saldexa-admin: %s\n%s", qUtf8Printable(error), kUso);
        return 2;
    }
    MensajeroConsola consola;
    sx::InstalarMensajero(&consola);
    LlenarEstado(o);
    return orden->correr(o);
}
