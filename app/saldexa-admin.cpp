// SPDX-License-Identifier: Apache-2.0
// Command-line administration: runs the wallet install driver without windows,
// printing every message it would show, so many company databases can be
// brought up to date from a script, checks the customers' wallet balances and
// writes balances and statements as CSV for accounting.
#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "db/Sentencias.h"
#include "monedero/Movimientos.h"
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
    "  saldexa-admin install --all --folder CARPETA_DATOS [--server SERVIDOR] [--password CLAVE]\n"
    "  saldexa-admin version --folder CARPETA_DATOS --company EMPRESA [--server SERVIDOR] [--password CLAVE]\n"
    "  saldexa-admin verify  --folder CARPETA_DATOS --company EMPRESA [--server SERVIDOR] [--password CLAVE] [--repair]\n"
    "  saldexa-admin balances --folder CARPETA_DATOS --company EMPRESA [--server SERVIDOR] [--password CLAVE]\n"
    "  saldexa-admin statement --customer CLIENTE_ID [--from AAAA-MM-DD] [--to AAAA-MM-DD]\n"
    "                --folder CARPETA_DATOS --company EMPRESA [--server SERVIDOR] [--password CLAVE]\n"
    "  saldexa-admin --help | --version\n"
    "install lleva la base de datos de la empresa a la versión actual del monedero; con\n"
    "--all, la de cada empresa de la base de configuración de la carpeta, imprimiendo el\n"
    "resultado de cada una, y termina con 0 sólo si todas quedan en la versión actual.\n"
    "version imprime la versión instalada.\n"
    "verify compara por cliente la suma del libro del monedero, el saldo corriente, el\n"
    "atributo SALDO_MONEDERO y los totales por mes; imprime los clientes que difieren y\n"
    "termina con 0 si todo cuadra, 1 si algo difiere y 2 ante un error de uso o de\n"
    "conexión o si la empresa no tiene el monedero. Con --repair fija el saldo\n"
    "corriente, el atributo y los totales por mes desde el libro en una sola\n"
    "transacción.\n"
    "balances escribe en CSV los saldos del monedero: CLIENTE_ID, NOMBRE, TIPO_CLIENTE,\n"
    "SALDO y FECHA_ULT_MOVTO, un cliente por renglón.\n"
    "statement escribe en CSV el estado de cuenta del cliente, del movimiento más antiguo\n"
    "al más reciente; la última columna es el saldo corrido. Con --from el primer\n"
    "renglón es el saldo anterior a esa fecha.\n"
    "Los importes llevan punto decimal y dos decimales; los mensajes van a stderr.\n"
    "verify, balances y statement dicen \"El monedero no está instalado en la empresa\n"
    "EMPRESA.\" cuando no lo está (balances y statement terminan entonces con 1).\n"
    "La clave se toma de ISC_PASSWORD cuando no se da --password.\n";

// Every message box becomes one line, answered with its default button; on
// stdout, or on stderr for the commands whose stdout is CSV.
class MensajeroConsola : public sx::Mensajero {
public:
    std::FILE *destino = stdout;

    sx::Respuesta mostrar(const sx::Mensaje &m) override
    {
        std::fprintf(destino, "[%s] %s: %s\n", etiqueta(m.icono), qUtf8Printable(m.titulo), qUtf8Printable(m.texto));
        std::fflush(destino);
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
    bool todas = false;
    QString cliente, desde, hasta;
};

int OrdenInstall(const Opciones &o);
int OrdenVersion(const Opciones &o);
int OrdenVerify(const Opciones &o);
int OrdenBalances(const Opciones &o);
int OrdenStatement(const Opciones &o);

// One row per command; a new command is one function and one row here.
struct Orden {
    const char *nombre;
    int (*correr)(const Opciones &);
    bool admiteReparar;   // takes --repair
    bool admiteTodas = false;   // takes --all (then no --company)
    bool admiteCliente = false; // takes --customer, --from and --to
    bool salidaCsv = false;     // stdout is CSV: messages go to stderr
};

const Orden kOrdenes[] = {
    {"install", OrdenInstall, false, true},
    {"version", OrdenVersion, false},
    {"verify", OrdenVerify, true},
    {"balances", OrdenBalances, false, false, false, true},
    {"statement", OrdenStatement, false, false, true, true},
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
        if (a == QLatin1String("--all") && orden->admiteTodas) {
            o.todas = true;
            continue;
        }
        const bool deCliente = a == QLatin1String("--customer") || a == QLatin1String("--from")
            || a == QLatin1String("--to");
        if (a != QLatin1String("--folder") && a != QLatin1String("--company") && a != QLatin1String("--server")
            && a != QLatin1String("--password") && !(deCliente && orden->admiteCliente)) {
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
        else if (a == QLatin1String("--customer"))
            o.cliente = v;
        else if (a == QLatin1String("--from"))
            o.desde = v;
        else if (a == QLatin1String("--to"))
            o.hasta = v;
        else {
            o.clave = v;
            o.conClave = true;
        }
    }
    if (o.todas) {
        if (!o.empresa.isEmpty()) {
            error = QStringLiteral("--all y --company no van juntos");
            return nullptr;
        }
        if (o.carpeta.isEmpty()) {
            error = QStringLiteral("se necesita --folder");
            return nullptr;
        }
        return orden;
    }
    if (o.carpeta.isEmpty() || o.empresa.isEmpty()) {
        error = QStringLiteral("se necesitan --folder y --company");
        return nullptr;
    }
    if (orden->admiteCliente) {
        bool ok = false;
        o.cliente.toInt(&ok);
        if (!ok) {
            error = QStringLiteral("se necesita --customer con el número de cliente (CLIENTE_ID)");
            return nullptr;
        }
        for (const QString &f : {o.desde, o.hasta}) {
            if (!f.isEmpty() && !QDate::fromString(f, Qt::ISODate).isValid()) {
                error = QStringLiteral("fecha no válida (AAAA-MM-DD): ") + f;
                return nullptr;
            }
        }
    }
    return orden;
}

// The connection state as a login followed by a company choice would leave it.
void LlenarEstado(const Opciones &o)
{
    sx::db::EstadoConexion &e = sx::db::Estado();
    QString carpeta = o.carpeta;
    if (!carpeta.endsWith(QLatin1Char('\\')) && !carpeta.endsWith(QLatin1Char('/')))
        carpeta += sx::db::Separador(carpeta);
    if (!o.servidor.isEmpty())
        carpeta = o.servidor + QLatin1Char(':') + carpeta;
    e.UsuarioBD = QStringLiteral("SYSDBA");
    e.ClaveBD = o.conClave ? o.clave : qEnvironmentVariable("ISC_PASSWORD");
    e.CarpetaDatos = carpeta;
    e.RutaConfiguracion = sx::db::RutaConfiguracion(carpeta);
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

// The wallet commands read its tables: a company where it was never installed
// gets one line that says so instead of the engine's "Table unknown".
bool ExigirMonedero()
{
    if (sx::VersionInstalada() > 0)
        return true;
    std::fprintf(stderr, "saldexa-admin: El monedero no está instalado en la empresa %s.\n",
                 qUtf8Printable(sx::db::Estado().EmpresaActual));
    return false;
}

int OrdenVersion(const Opciones &)
{
    if (!ProbarConexion())
        return 1;
    std::printf("%d\n", sx::VersionInstalada());
    return 0;
}

// Installs into the company of the connection state; true when it ends at the latest version.
bool InstalarEmpresa()
{
    if (!ProbarConexion())
        return false;
    sx::F_ConectarMonedero([](int paso, int total) {
        std::printf("Paso %d de %d\n", paso, total);
        std::fflush(stdout);
    });
    const int version = sx::VersionInstalada();
    if (version != sx::kVersionMonedero) {
        std::fprintf(stderr, "saldexa-admin: la base de datos quedó en la versión %d de %d\n", version,
                     sx::kVersionMonedero);
        return false;
    }
    return true;
}

// The short names of the companies listed in the folder's configuration database.
bool LeerEmpresas(QStringList &empresas)
{
    try {
        sx::db::Conexion c;
        c.setConnectionString(sx::db::F_CadenaConexion(sx::db::BD_CONFIGURACION));
        c.abrir();
        sx::db::Recordset rs;
        c.consultar(QStringLiteral("SELECT NOMBRE_CORTO FROM EMPRESAS ORDER BY NOMBRE_CORTO"), rs);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            empresas << rs.campo(0).aTexto().trimmed();
        rs.detach();
        c.cerrar();
        return true;
    } catch (const sx::db::DbError &e) {
        std::fprintf(stderr, "saldexa-admin: no se pudo leer la lista de empresas: %s\n", qUtf8Printable(e.descripcion));
        return false;
    }
}

// One company after another; a failed one does not stop the rest.
int InstalarTodas()
{
    QStringList empresas;
    if (!LeerEmpresas(empresas))
        return 1;
    if (empresas.isEmpty()) {
        std::fprintf(stderr, "saldexa-admin: la base de configuración no lista ninguna empresa\n");
        return 1;
    }
    int fallidas = 0;
    for (const QString &empresa : empresas) {
        sx::db::Estado().EmpresaActual = empresa;
        std::printf("== %s\n", qUtf8Printable(empresa));
        std::fflush(stdout);
        const bool ok = InstalarEmpresa();
        if (ok)
            std::printf("%s: instalado, versión %d\n", qUtf8Printable(empresa), sx::kVersionMonedero);
        else
            std::printf("%s: NO quedó en la versión %d\n", qUtf8Printable(empresa), sx::kVersionMonedero);
        std::fflush(stdout);
        fallidas += ok ? 0 : 1;
    }
    std::printf("%d de %d empresas en la versión %d\n", int(empresas.size()) - fallidas, int(empresas.size()),
                sx::kVersionMonedero);
    return fallidas == 0 ? 0 : 1;
}

int OrdenInstall(const Opciones &o)
{
    if (o.todas)
        return InstalarTodas();
    return InstalarEmpresa() ? 0 : 1;
}

void EscribirCsv(const QString &texto)
{
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fflush(stdout);
}

int OrdenBalances(const Opciones &)
{
    if (!ProbarConexion())
        return 1;
    // Without the wallet the list's own message ("Aún no se ha conectado...") follows.
    const bool instalado = ExigirMonedero();
    QVector<sx::SaldoCliente> filas;
    if (!sx::LeerSaldosClientes(filas) || !instalado)
        return 1;
    EscribirCsv(sx::CsvSaldos(filas));
    return 0;
}

int OrdenStatement(const Opciones &o)
{
    if (!ProbarConexion() || !ExigirMonedero())
        return 1;
    sx::EstadoCuentaMonedero estado;
    if (!estado.Cargar(o.cliente.toInt(), QDate::fromString(o.desde, Qt::ISODate),
                       QDate::fromString(o.hasta, Qt::ISODate))) {
        if (!estado.Error().isEmpty())
            std::fprintf(stderr, "saldexa-admin: %s\n", qUtf8Printable(estado.Error()));
        return 1;
    }
    EscribirCsv(estado.Csv());
    return 0;
}

void ImprimirDistintos(const QVector<sx::SaldoDistinto> &distintos)
{
    const auto cifra = [](const QString &s) { return s.isEmpty() ? QStringLiteral("-") : s; };
    for (const sx::SaldoDistinto &d : distintos)
        std::printf("Cliente %d %s: libro %s, saldo corriente %s, atributo %s%s\n", d.clienteId,
                    qUtf8Printable(d.nombre), qUtf8Printable(cifra(d.libro)), qUtf8Printable(cifra(d.corriente)),
                    qUtf8Printable(cifra(d.copia)),
                    d.meses.isEmpty() ? "" : qUtf8Printable(QStringLiteral(", meses distintos ") + d.meses));
}

// Compares (and with --repair sets) in one transaction of its own; a
// connection or query failure is an error of the run, exit 2.
int OrdenVerify(const Opciones &o)
{
    if (!ProbarConexion() || !ExigirMonedero())
        return 2;
    try {
        sx::db::Conexion c;
        c.setConnectionString(sx::db::F_CadenaConexion(sx::db::BD_EMPRESA));
        c.abrir();
        c.beginTrans();
        // Holding every customer's wallet row keeps postings out while the
        // figures are compared and set.
        if (o.reparar)
            sx::TomarSaldos(c);
        QVector<sx::SaldoDistinto> distintos = sx::SaldosDistintos(c);
        ImprimirDistintos(distintos);
        if (o.reparar && !distintos.isEmpty()) {
            sx::SaldosDesdeLibro(c);
            const QVector<sx::SaldoDistinto> quedan = sx::SaldosDistintos(c);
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
    if (orden->salidaCsv)
        consola.destino = stderr;
    sx::InstalarMensajero(&consola);
    LlenarEstado(o);
    return orden->correr(o);
}
