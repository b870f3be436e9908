// SPDX-License-Identifier: Apache-2.0
// Command-line administration: runs the wallet install driver without windows,
// printing every message it would show, so many company databases can be
// brought up to date from a script, checks the customers' wallet balances and
// writes balances and statements as CSV for accounting, or as PDF for people.
#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "db/Sentencias.h"
#include "informes/InformesMonedero.h"
#include "monedero/Ajustes.h"
#include "monedero/Movimientos.h"
#include "schema/Instalador.h"
#include "schema/Verificacion.h"
#include "ui/Mensajes.h"
#include "UsoAdmin.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

// Every message box becomes one line, answered with its default button; on
// stdout, or on stderr for the commands whose stdout is CSV.
class MensajeroConsola : public sx::Mensajero {
public:
    // main switches this to stderr before installing the messenger when the command's stdout is
    // CSV, so messages never mix into the data.
    std::FILE *destino = stdout;

    sx::Respuesta mostrar(const sx::Mensaje &m) override
    {
        // One line per message, such as "[advertencia] title: text". It is flushed at once so it
        // lands in order among the other lines the command prints.
        std::fprintf(destino, "[%s] %s: %s\n", etiqueta(m.icono), qUtf8Printable(m.titulo), qUtf8Printable(m.texto));
        std::fflush(destino);
        return m.predeterminada;
    }

private:
    // Ninguno, and any value outside the listed cases, falls through to the generic "mensaje"
    // label.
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

// Every option is kept as the text given. LeerOpciones checks numbers, dates and paper, and each
// command converts the text again when it runs.
struct Opciones {
    QString orden, carpeta, empresa, servidor, clave;
    // Tells an explicit --password, even an empty one, apart from no --password at all. Without
    // one, LlenarEstado takes the password from ISC_PASSWORD.
    bool conClave = false;
    bool reparar = false;
    bool todas = false;
    QString cliente, desde, hasta;
    QString importe, motivo, archivo;
    QString al;           // balances --at
    QString pdf;          // --pdf: the printed report instead of the CSV
    QString papel;        // --paper
    bool prueba = false;  // --dry-run
};

// Declared ahead so that kOrdenes can point at each command before its body appears below.
int OrdenInstall(const Opciones &o);
int OrdenVersion(const Opciones &o);
int OrdenVerify(const Opciones &o);
int OrdenBalances(const Opciones &o);
int OrdenStatement(const Opciones &o);
int OrdenAdjust(const Opciones &o);
int OrdenImportBalances(const Opciones &o);

// One row per command; a new command is one function and one row here.
struct Orden {
    const char *nombre;
    int (*correr)(const Opciones &);
    bool admiteReparar;   // takes --repair
    bool admiteTodas = false;   // takes --all (then no --company)
    bool admiteCliente = false; // takes --customer, --from and --to
    bool salidaCsv = false;     // stdout is CSV: messages go to stderr
    bool admiteAjuste = false;  // takes --customer, --amount and --reason
    bool admiteArchivo = false; // takes --file and --dry-run
    bool admiteFecha = false;   // takes --at
    bool admitePdf = false;     // takes --pdf and --paper
};

// Rows are filled by position, so the flags follow the field order. For example, balances sets
// salidaCsv, admiteFecha and admitePdf. Statement sets admiteCliente, salidaCsv and admitePdf.
// Install takes only --all, and verify only --repair.
const Orden kOrdenes[] = {
    {"install", OrdenInstall, false, true},
    {"version", OrdenVersion, false},
    {"verify", OrdenVerify, true},
    {"balances", OrdenBalances, false, false, false, true, false, false, true, true},
    {"statement", OrdenStatement, false, false, true, true, false, false, false, true},
    {"adjust", OrdenAdjust, false, false, false, false, true},
    {"import-balances", OrdenImportBalances, false, false, false, false, false, true},
};

// A linear search by exact name. An unknown name gives nullptr, which LeerOpciones turns into
// "orden desconocida".
const Orden *BuscarOrden(const QString &nombre)
{
    for (const Orden &o : kOrdenes)
        if (nombre == QLatin1String(o.nombre))
            return &o;
    return nullptr;
}

// Only a lone "--version" counts. With more arguments, "--version" reaches the command lookup and
// is rejected as an unknown command.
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

// args[0] is the program and args[1] the command name. The rest are flags or option-value pairs.
// Returns the command's row, or nullptr with error set to the line main prints before the usage
// text.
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
    // The value-less flags are matched first and only for commands that take them. A flag a
    // command does not take falls through to the unknown-option check, so "balances --repair"
    // fails there.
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
        if (a == QLatin1String("--dry-run") && orden->admiteArchivo) {
            o.prueba = true;
            continue;
        }
        // --customer is in both groups, so statement (through admiteCliente) and adjust (through
        // admiteAjuste) each accept it.
        const bool deCliente = a == QLatin1String("--customer") || a == QLatin1String("--from")
            || a == QLatin1String("--to");
        const bool deAjuste = a == QLatin1String("--customer") || a == QLatin1String("--amount")
            || a == QLatin1String("--reason");
        // --folder, --company, --server and --password pass for every command. Anything else must
        // belong to a group the command's row allows.
        if (a != QLatin1String("--folder") && a != QLatin1String("--company") && a != QLatin1String("--server")
            && a != QLatin1String("--password") && !(deCliente && orden->admiteCliente)
            && !(deAjuste && orden->admiteAjuste) && !(a == QLatin1String("--file") && orden->admiteArchivo)
            && !(a == QLatin1String("--at") && orden->admiteFecha)
            && !((a == QLatin1String("--pdf") || a == QLatin1String("--paper")) && orden->admitePdf)) {
            error = QStringLiteral("opción desconocida: ") + a;
            return nullptr;
        }
        // Every option that gets this far needs a value, so "--company" as the last argument is
        // reported as missing its value.
        if (i + 1 >= args.size()) {
            error = QStringLiteral("falta el valor de ") + a;
            return nullptr;
        }
        // The next argument is taken as the value whatever it looks like. A repeated option keeps
        // its last value.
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
        else if (a == QLatin1String("--amount"))
            o.importe = v;
        else if (a == QLatin1String("--reason"))
            o.motivo = v;
        else if (a == QLatin1String("--file"))
            o.archivo = v;
        else if (a == QLatin1String("--at"))
            o.al = v;
        else if (a == QLatin1String("--pdf")) {
            // An empty --pdf is refused because an empty pdf is how the commands tell that CSV
            // output was asked for.
            if (v.isEmpty()) {
                error = QStringLiteral("falta el nombre del archivo de --pdf");
                return nullptr;
            }
            o.pdf = v;
        }
        else if (a == QLatin1String("--paper"))
            o.papel = v;
        else {
            // The only option still unmatched here is --password. conClave records that it was
            // given, even when empty.
            o.clave = v;
            o.conClave = true;
        }
    }
    // With --all, the companies come from the configuration database, so only --folder is
    // required. The later checks (amount, dates, paper, file, customer) are skipped; only install
    // accepts --all.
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
    // The amount and reason are parsed now so a bad adjustment fails before any connection.
    // OrdenAdjust parses them again.
    if (orden->admiteAjuste) {
        bool ok = false;
        o.cliente.toInt(&ok);
        qint64 centavos = 0;
        QString motivo;
        // A non-numeric or missing customer fails toInt. A parser's message gets its first letter
        // lowered to read like the other errors printed after "saldexa-admin: ".
        if (!ok)
            error = QStringLiteral("se necesita --customer con el número de cliente (CLIENTE_ID)");
        else if (!sx::LeerImporteAjuste(o.importe, centavos, error) || !sx::LeerMotivo(o.motivo, motivo, error))
            error = error.isEmpty() ? error : error.at(0).toLower() + error.mid(1);
        if (!error.isEmpty())
            return nullptr;
    }
    // Any command that took --at gets its date checked here. o.al stays empty when the option was
    // not given.
    if (!o.al.isEmpty() && !QDate::fromString(o.al, Qt::ISODate).isValid()) {
        error = QStringLiteral("fecha no válida (AAAA-MM-DD): ") + o.al;
        return nullptr;
    }
    // The parsed paper is discarded; only the check matters here, since EscribirPdf reads o.papel
    // again.
    if (!o.papel.isEmpty()) {
        sx::Papel papel;
        if (o.pdf.isEmpty())
            error = QStringLiteral("--paper va con --pdf");
        else if (!sx::LeerPapel(o.papel, papel))
            error = QStringLiteral("papel no válido (a4 o letter): ") + o.papel;
        if (!error.isEmpty())
            return nullptr;
    }
    // Only import-balances has admiteArchivo, and it cannot run without the CSV of initial
    // balances.
    if (orden->admiteArchivo && o.archivo.isEmpty()) {
        error = QStringLiteral("se necesita --file con el archivo CSV de saldos iniciales");
        return nullptr;
    }
    // Statement needs a customer number. --from and --to may be left out, but when given each must
    // be an ISO date (AAAA-MM-DD).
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
    // Fills the shared connection state that the install driver and the wallet reads take their
    // company from. main calls this after parsing and before the command runs.
    sx::db::EstadoConexion &e = sx::db::Estado();
    QString carpeta = o.carpeta;
    // The folder always ends with a separator, the one Separador picks for it. The server prefix
    // goes on afterwards, giving "server:folder" plus the separator.
    if (!carpeta.endsWith(QLatin1Char('\\')) && !carpeta.endsWith(QLatin1Char('/')))
        carpeta += sx::db::Separador(carpeta);
    if (!o.servidor.isEmpty())
        carpeta = o.servidor + QLatin1Char(':') + carpeta;
    e.UsuarioBD = QStringLiteral("SYSDBA");
    // An explicit --password, even an empty one, wins over the ISC_PASSWORD environment variable.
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
    // The connection is only a probe: opened and closed at once, so a failure's description
    // reaches stderr before the command goes further.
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
    // A version above zero means some wallet install step has run in this company.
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
    // Only the number is printed, so a script can read it directly.
    std::printf("%d\n", sx::VersionInstalada());
    return 0;
}

// Installs into the company of the connection state; true when it ends at the latest version.
bool InstalarEmpresa()
{
    if (!ProbarConexion())
        return false;
    // The driver's own messages go through the console messenger, and each step prints "Paso n de
    // total". Success is judged afterwards by the version it left.
    sx::F_ConectarMonedero([](int paso, int total) {
        std::printf("Paso %d de %d\n", paso, total);
        std::fflush(stdout);
    });
    const int version = sx::VersionInstalada();
    // Any version other than kVersionMonedero, lower or higher, counts as a failed install.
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
        // Each short name is trimmed of surrounding spaces before it is used as a company name.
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
        // Only the company changes between runs. The folder, server and password that LlenarEstado
        // set stay the same for all of them.
        sx::db::Estado().EmpresaActual = empresa;
        std::printf("== %s\n", qUtf8Printable(empresa));
        std::fflush(stdout);
        const bool ok = InstalarEmpresa();
        if (ok)
            std::printf("%s: instalado, versión %d\n", qUtf8Printable(empresa), sx::kVersionMonedero);
        else
            std::printf("%s: NO quedó en la versión %d\n", qUtf8Printable(empresa), sx::kVersionMonedero);
        std::fflush(stdout);
        // For example, five companies with one failure print "4 de 5 empresas" and exit with 1.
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

// The printed report as a PDF file; 1 when it cannot be written.
int EscribirPdf(const sx::Informe &informe, const Opciones &o)
{
    // --paper was already checked in LeerOpciones, so LeerPapel's result is not looked at. Without
    // it, the default paper stands.
    sx::Papel papel = sx::PapelPredeterminado();
    if (!o.papel.isEmpty())
        sx::LeerPapel(o.papel, papel);
    QString error;
    int paginas = 0;
    if (!sx::GuardarPdf(informe, o.pdf, papel, &error, &paginas)) {
        std::fprintf(stderr, "saldexa-admin: no se pudo escribir %s: %s\n", qUtf8Printable(QDir::toNativeSeparators(o.pdf)),
                     qUtf8Printable(error));
        return 1;
    }
    // The page count picks the singular or plural word, so one page prints "(1 página)".
    std::printf("Se escribió %s (%d %s).\n", qUtf8Printable(QDir::toNativeSeparators(o.pdf)), paginas,
                paginas == 1 ? "página" : "páginas");
    return 0;
}

void EscribirCsv(const QString &texto)
{
    // The CSV text is written as raw UTF-8 bytes with fwrite, unchanged, including the CR LF line
    // ends from LineaCsv.
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fflush(stdout);
}

int OrdenBalances(const Opciones &o)
{
    if (!ProbarConexion())
        return 1;
    // Without the wallet the list's own message ("Aún no se ha conectado...") follows.
    const bool instalado = ExigirMonedero();
    QVector<sx::SaldoCliente> filas;
    const QDate al = QDate::fromString(o.al, Qt::ISODate);
    // The list is read even without the wallet so its own message shows. Either failure exits with
    // 1.
    if (!sx::LeerSaldosClientes(filas, al) || !instalado)
        return 1;
    if (!o.pdf.isEmpty()) {
        qint64 total = 0;
        for (const sx::SaldoCliente &s : filas)
            total += s.saldo;
        const sx::DatosImpresion datos = sx::DatosImpresionActuales();
        // The total is summed from the rows read. The report is dated --at when given, otherwise
        // the day it is printed.
        return EscribirPdf(sx::InformeSaldos(filas, total, al.isValid() ? al : datos.impreso.date(), datos), o);
    }
    EscribirCsv(sx::CsvSaldos(filas));
    return 0;
}

int OrdenStatement(const Opciones &o)
{
    if (!ProbarConexion() || !ExigirMonedero())
        return 1;
    sx::EstadoCuentaMonedero estado;
    // A read failure has already been shown through the messenger (on stderr here). A missing
    // customer shows nothing, so only Error() is printed.
    if (!estado.Cargar(o.cliente.toInt(), QDate::fromString(o.desde, Qt::ISODate),
                       QDate::fromString(o.hasta, Qt::ISODate))) {
        if (!estado.Error().isEmpty())
            std::fprintf(stderr, "saldexa-admin: %s\n", qUtf8Printable(estado.Error()));
        return 1;
    }
    if (!o.pdf.isEmpty())
        return EscribirPdf(sx::InformeEstadoCuenta(estado, sx::DatosImpresionActuales()), o);
    EscribirCsv(estado.Csv());
    return 0;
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
        // A repair holds the ledger and every customer's wallet row, so no
        // posting runs while the figures are compared and set.
        if (o.reparar)
            c.setReservas(sx::TablasDeLaReparacion(), 15);
        // Exit codes: 0 when everything balances, or a repair left it so; 1 when differences
        // remain; 2 when the comparison itself failed.
        c.beginTrans();
        if (o.reparar)
            sx::TomarSaldos(c);
        sx::Diferencias d = sx::Diferencias::Leer(c);
        std::fputs(qUtf8Printable(d.texto()), stdout);
        // Each differing document is rebuilt from the ledger, then the customers' balances. The
        // result is read again, and the transaction commits only if nothing differs; otherwise all
        // of it is rolled back.
        if (o.reparar && !d.vacia()) {
            for (const sx::DoctoDistinto &docto : d.doctos)
                sx::DoctoDesdeLibro(c, docto.doctoId);
            sx::SaldosDesdeLibro(c);
            const sx::Diferencias quedan = sx::Diferencias::Leer(c);
            if (quedan.vacia()) {
                c.commitTrans();
                std::printf("Reparados %s.\n", qUtf8Printable(d.cuenta()));
            } else {
                c.rollbackTrans();
                std::printf("La reparación no dejó todo cuadrado; no se guardó nada:\n");
                std::fputs(qUtf8Printable(quedan.texto()), stdout);
            }
            // Everything after this reports what remains. After a successful repair that is
            // nothing, so the run ends with 0.
            d = quedan;
        } else {
            // Without a repair, or with nothing to repair, only reads were made, and the commit
            // just ends the transaction.
            c.commitTrans();
        }
        c.cerrar();
        if (d.vacia()) {
            std::printf("Todos los saldos cuadran.\n");
            return 0;
        }
        // One summary line per kind of difference that is not empty: documents, customers, months.
        if (!d.doctos.isEmpty())
            std::printf("%d documentos con cobros con monedero distintos de lo debitado.\n", int(d.doctos.size()));
        if (!d.clientes.isEmpty())
            std::printf("%d clientes con saldos distintos.\n", int(d.clientes.size()));
        if (!d.meses.isEmpty())
            std::printf("%d meses con totales de la empresa distintos.\n", int(d.meses.size()));
        return 1;
    } catch (const sx::db::DbError &e) {
        std::fprintf(stderr, "saldexa-admin: no se pudieron comparar los saldos: %s\n", qUtf8Printable(e.descripcion));
        return 2;
    }
}

// The company must be at the wallet's current version before anything is adjusted.
bool MonederoAlDia()
{
    const int version = sx::VersionInstalada();
    // An older and a newer version are both refused.
    if (version == sx::kVersionMonedero)
        return true;
    std::fprintf(stderr, "saldexa-admin: la empresa está en la versión %d del monedero y se necesita la %d; "
                         "ejecute install\n",
                 version, sx::kVersionMonedero);
    return false;
}

int OrdenAdjust(const Opciones &o)
{
    qint64 centavos = 0;
    QString motivo, error;
    // Both values were already checked in LeerOpciones, so only centavos and motivo are kept; the
    // error text is ignored.
    sx::LeerImporteAjuste(o.importe, centavos, error);
    sx::LeerMotivo(o.motivo, motivo, error);
    try {
        sx::db::Conexion c;
        c.setConnectionString(sx::db::F_CadenaConexion(sx::db::BD_EMPRESA));
        c.abrir();
        if (!MonederoAlDia())
            return 1;
        // The lookup and the adjustment share this one transaction. The early returns below leave
        // it uncommitted.
        c.beginTrans();
        sx::ClienteMonedero cliente;
        if (!sx::BuscarCliente(c, o.cliente.toInt(), cliente)) {
            std::fprintf(stderr, "saldexa-admin: no hay cliente con el número %s\n", qUtf8Printable(o.cliente));
            return 1;
        }
        if (!cliente.enMonedero) {
            std::fprintf(stderr, "saldexa-admin: el tipo del cliente %d %s no usa el monedero\n", cliente.id,
                         qUtf8Printable(cliente.nombre));
            return 1;
        }
        sx::AjusteHecho hecho;
        // A rejection by AjustarSaldo exits with 1, its text passed through TextoRechazo.
        // Connection or commit failures reach the outer catch and exit with 2.
        try {
            hecho = sx::AjustarSaldo(c, cliente.id, centavos, motivo, sx::kOrigenAdmin);
        } catch (const sx::db::DbError &e) {
            std::fprintf(stderr, "saldexa-admin: no se hizo el ajuste: %s\n",
                         qUtf8Printable(sx::TextoRechazo(e.descripcion)));
            return 1;
        }
        // Amounts print through TextoImporte, with a point and two decimals: -1250 prints
        // "-12.50".
        c.commitTrans();
        c.cerrar();
        std::printf("Ajuste %d al cliente %d %s: importe %s; saldo nuevo %s.\n", hecho.ajusteId, cliente.id,
                    qUtf8Printable(cliente.nombre), qUtf8Printable(sx::TextoImporte(centavos)),
                    qUtf8Printable(sx::TextoImporte(hecho.saldo)));
        return 0;
    } catch (const sx::db::DbError &e) {
        std::fprintf(stderr, "saldexa-admin: %s\n", qUtf8Printable(e.descripcion));
        return 2;
    }
}

int OrdenImportBalances(const Opciones &o)
{
    // The whole file is read before any connection. A file that cannot be opened exits with 2.
    QFile archivo(o.archivo);
    if (!archivo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "saldexa-admin: no se pudo leer %s: %s\n", qUtf8Printable(o.archivo),
                     qUtf8Printable(archivo.errorString()));
        return 2;
    }
    const QByteArray datos = archivo.readAll();
    const QString nombreArchivo = QFileInfo(o.archivo).fileName();
    try {
        sx::db::Conexion c;
        c.setConnectionString(sx::db::F_CadenaConexion(sx::db::BD_EMPRESA));
        c.abrir();
        if (!MonederoAlDia())
            return 1;
        c.beginTrans();
        // Every line is checked inside the transaction. One error anywhere means all errors are
        // listed and no balance is written.
        const sx::LecturaSaldos lectura = sx::LeerSaldosIniciales(c, datos);
        if (!lectura.errores.isEmpty()) {
            for (const QString &e : lectura.errores)
                std::fprintf(stderr, "%s\n", qUtf8Printable(e));
            std::fprintf(stderr, "saldexa-admin: no se escribió nada.\n");
            return 1;
        }
        qint64 total = 0;
        // Every adjustment carries the file's name in its reason, cut to kLargoMotivo characters.
        const QString motivo = QStringLiteral("Saldo inicial importado de %1").arg(nombreArchivo).left(sx::kLargoMotivo);
        for (const sx::SaldoInicial &s : lectura.saldos) {
            total += s.centavos;
            // A dry run prints each row and adjusts nothing, but still adds up the total. For
            // example, 1000 and -250 cents report 7.50.
            if (o.prueba) {
                std::printf("Renglón %d: cliente %d %s, saldo inicial %s\n", s.linea, s.cliente.id,
                            qUtf8Printable(s.cliente.nombre), qUtf8Printable(sx::TextoImporte(s.centavos)));
                continue;
            }
            // A DbError from any adjustment jumps to the outer catch before the commit, and the
            // run exits with 2.
            sx::AjustarSaldo(c, s.cliente.id, s.centavos, motivo, sx::kOrigenAdmin);
        }
        // A dry run rolls back the transaction it opened, even though nothing was written in it.
        if (o.prueba) {
            c.rollbackTrans();
            std::printf("Se traerían %d saldos iniciales por %s; no se escribió nada (--dry-run).\n",
                        int(lectura.saldos.size()), qUtf8Printable(sx::TextoImporte(total)));
            return 0;
        }
        c.commitTrans();
        c.cerrar();
        std::printf("Se trajeron %d saldos iniciales por %s.\n", int(lectura.saldos.size()),
                    qUtf8Printable(sx::TextoImporte(total)));
        return 0;
    } catch (const sx::db::DbError &e) {
        std::fprintf(stderr, "saldexa-admin: no se escribió nada: %s\n",
                         qUtf8Printable(sx::TextoRechazo(e.descripcion)));
        return 2;
    }
}

} // namespace

// Painting a PDF needs Qt's fonts, hence a GUI application; it never shows a
// window, so it runs on the offscreen platform, with or without a display.
std::unique_ptr<QCoreApplication> CrearAplicacion(int &argc, char **argv)
{
    // argv is scanned raw, before Qt parses it. Any "--pdf" argument picks the GUI application,
    // and the platform variable is set before that application is built.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--pdf") == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int main(int argc, char **argv)
{
    // The application is built first because the arguments are read through it.
    const std::unique_ptr<QCoreApplication> aplicacion = CrearAplicacion(argc, argv);
    QCoreApplication &app = *aplicacion;
    // Help and version are answered before option parsing, so they need no --folder or --company.
    if (EsAyuda(app.arguments())) {
        std::fputs(sx::kUsoAdmin, stdout);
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
        // A bad command line prints the reason and the usage text on stderr, then exits with 2.
        std::fprintf(stderr, "saldexa-admin: %s\n%s", qUtf8Printable(error), sx::kUsoAdmin);
        return 2;
    }
    MensajeroConsola consola;
    // The destination must be chosen before the messenger is installed, because the first message
    // can come from the command itself.
    if (orden->salidaCsv)
        consola.destino = stderr;
    sx::InstalarMensajero(&consola);
    // Runs after the messenger is installed and before the command, which reads its company from
    // this state.
    LlenarEstado(o);
    return orden->correr(o);
}
