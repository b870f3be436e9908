// SPDX-License-Identifier: Apache-2.0
// Command-line front of the stand-in ERP: creates the ERP's databases and plays
// its point of sale (sales, returns, posting, unposting, wallet balance).
#include "erpsim/DemoMonedero.h"
#include "erpsim/Erpsim.h"
#include "ui/Entrada.h"
#include "Version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <cmath>

namespace {

using namespace sx::erpsim;

// The exit codes listed here are the ones the functions below return: fallar's default 1, 2 for
// usage errors, 3 from create when files exist.
const char *const kAyuda = R"(Uso: saldexa-erpsim <orden> [opciones]

Órdenes:
  create --folder DIR [--company NOMBRE ...] [--companies A,B] [--articles N]
         [--customers N] [--no-sample] [--no-inventory] [--no-receivables]
         [--skip-existing]
      Crea DIR/System/Config.fdb con la tabla EMPRESAS y una base DIR/<NOMBRE>.FDB
      por empresa (DEMO si no se indica ninguna), con datos de ejemplo en español
      (N artículos y clientes; predeterminados 120 y 40). También acepta la
      carpeta como primer argumento: create DIR.
      Si alguno de los archivos ya existe no crea nada y termina con código 3;
      con --skip-existing deja intactos los que existen y crea los que faltan.
  sale --db ARCHIVO [--customer CLIENTE] --line ART:UNIDADES:PRECIO[:DESCUENTO] ...
       [--pay FORMA:IMPORTE ...] [--type V|v|O|F|C|P|R|I|o] [--post]
      Crea una venta (o el tipo indicado) y escribe su DOCTO_PV_ID. ART es una
      clave de artículo o un ARTICULO_ID; PRECIO incluye impuestos; CLIENTE es un
      CLIENTE_ID o un nombre (sin él, el cliente eventual); FORMA es un
      FORMA_COBRO_ID o un nombre. Sin --pay se cobra el total con la forma de
      cobro predeterminada. Con --post además la aplica.
  return --db ARCHIVO --from VENTA [--customer CLIENTE] --line ... [--pay ...] [--post]
      Crea una devolución ligada a la venta VENTA (renglones por artículo).
  post --db ARCHIVO --doc ID
      Aplica el documento con APLICA_DOCTO_PV; uno ya aplicado se rechaza.
  unpost --db ARCHIVO --doc ID
      Desaplica el documento con DESAPLICA_DOCTO_PV; uno sin aplicar se rechaza.
  balance --db ARCHIVO --customer CLIENTE
      Escribe el saldo del monedero del cliente (KVR_CALC_SALDO_MON) y el que
      muestra su atributo SALDO_MONEDERO.
  wallet-demo --db ARCHIVO [--months N]
      Configura el monedero de ejemplo (forma de cobro "Monedero electrónico",
      tipos de cliente, política activa) y crea N meses (predeterminado 4) de
      ventas aplicadas, devoluciones, pagos con monedero y una venta desaplicada.
      Requiere el monedero instalado (saldexa-admin install).
  integration --db ARCHIVO [--inventory S|N] [--receivables S|N]
      Cambia la integración del punto de venta con inventarios y con cuentas por
      cobrar (registro INTEG_IN_PV / INTEG_CC_PV).

Opciones generales: --user USUARIO --password CLAVE (para bases en un servidor,
"host/puerto:ruta"); --help; --version.
Códigos de salida: 0 bien, 1 falló, 2 uso incorrecto, 3 archivos existentes.
)";

// Created on first use and shared by every caller; output reaches the terminal at each Qt::endl or
// explicit flush.
QTextStream &salida()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &errores()
{
    static QTextStream s(stderr);
    return s;
}

// orden is the first word that is not an option, and later plain words go to posicionales; valores
// keeps every value an option was given, in order, so repeated --line, --pay or --company
// accumulate.
struct Argumentos {
    QString orden;
    QStringList posicionales;
    QHash<QString, QStringList> valores;
    QStringList banderas;

    // Gives the first value only, or an empty string when the option was not given.
    QString uno(const QString &nombre) const { return valores.value(nombre).value(0); }
    QStringList todos(const QString &nombre) const { return valores.value(nombre); }
    // True for a value-less flag and for an option given with a value alike.
    bool tiene(const QString &nombre) const { return banderas.contains(nombre) || valores.contains(nombre); }
};

// Only these take no value; any other word starting with "--" consumes the next argument, whatever
// it looks like, even another "--" word.
const QStringList kBanderas = {QStringLiteral("--no-sample"),     QStringLiteral("--no-inventory"),
                               QStringLiteral("--no-receivables"), QStringLiteral("--skip-existing"),
                               QStringLiteral("--post"),          QStringLiteral("--help"),
                               QStringLiteral("--version")};

// Starts at 1 to skip the program name; "-h" is stored as "--help".
bool leerArgumentos(const QStringList &args, Argumentos &a, QString &error)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &x = args.at(i);
        if (x == QLatin1String("-h"))
            a.banderas << QStringLiteral("--help");
        else if (kBanderas.contains(x))
            a.banderas << x;
        else if (x.startsWith(QLatin1String("--"))) {
            // An option that needs a value but comes last fails the whole parse.
            if (i + 1 >= args.size()) {
                error = QStringLiteral("Falta el valor de %1.").arg(x);
                return false;
            }
            a.valores[x] << args.at(++i);
        } else if (a.orden.isEmpty())
            a.orden = x;
        else
            a.posicionales << x;
    }
    return true;
}

// valor is written even when the text is not a number (Qt gives 0 then), so callers rely on the
// returned flag, not on valor.
bool entero(const QString &texto, int &valor)
{
    bool ok = false;
    valor = texto.toInt(&ok);
    return ok;
}

bool numero(const QString &texto, double &valor)
{
    bool ok = false;
    valor = texto.toDouble(&ok);
    return ok;
}

// Writes the message to stderr and hands back the exit code, so callers can return its result
// directly.
int fallar(const QString &mensaje, int codigo = 1)
{
    errores() << mensaje << Qt::endl;
    return codigo;
}

// Checks the names, the counts and the existing files before creating anything, so a refused run
// leaves the folder untouched; a failure during creation stops at that file and keeps what was
// already made.
int ordenCreate(const Argumentos &a)
{
    QString carpeta = a.uno(QStringLiteral("--folder"));
    if (carpeta.isEmpty())
        carpeta = a.posicionales.value(0);
    if (carpeta.isEmpty())
        return fallar(QStringLiteral("Falta la carpeta (--folder DIR)."), 2);

    // Repeated --company values and comma lists from --companies are merged: "--company A
    // --companies B,,A" gives A, B, A (the empty piece is skipped), then A, B after duplicates are
    // removed.
    QStringList empresas = a.todos(QStringLiteral("--company"));
    for (const QString &lista : a.todos(QStringLiteral("--companies")))
        empresas += lista.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (empresas.isEmpty())
        empresas << QStringLiteral("DEMO");
    empresas.removeDuplicates();
    for (const QString &e : empresas)
        if (!NombreCortoValido(e))
            return fallar(QStringLiteral("Nombre corto no válido: \"%1\".").arg(e), 2);

    Opciones o;
    o.datosEjemplo = !a.tiene(QStringLiteral("--no-sample"));
    o.integrarInventario = !a.tiene(QStringLiteral("--no-inventory"));
    o.integrarCxC = !a.tiene(QStringLiteral("--no-receivables"));
    // entero writes o.articulos even on bad text, but the command returns at once in that case, so
    // the bad value is never used.
    if (a.tiene(QStringLiteral("--articles")) && (!entero(a.uno(QStringLiteral("--articles")), o.articulos) || o.articulos < 0))
        return fallar(QStringLiteral("--articles necesita un número entero no negativo."), 2);
    if (a.tiene(QStringLiteral("--customers")) && (!entero(a.uno(QStringLiteral("--customers")), o.clientes) || o.clientes < 0))
        return fallar(QStringLiteral("--customers necesita un número entero no negativo."), 2);

    const bool saltar = a.tiene(QStringLiteral("--skip-existing"));
    QStringList existentes;
    if (QFileInfo::exists(RutaConfiguracion(carpeta)))
        existentes << RutaConfiguracion(carpeta);
    for (const QString &e : empresas)
        if (QFileInfo::exists(RutaEmpresa(carpeta, e)))
            existentes << RutaEmpresa(carpeta, e);
    // Without --skip-existing any existing file refuses the whole run with code 3, listing every
    // file found.
    if (!existentes.isEmpty() && !saltar)
        return fallar(QStringLiteral("Ya existen, no se creó nada (use --skip-existing para crear sólo lo que falta):\n  ")
                          + existentes.join(QStringLiteral("\n  ")),
                      3);

    // With --skip-existing an existing Config.fdb is left as it is, and no EMPRESAS rows are added
    // to it here for the companies created now.
    if (existentes.contains(RutaConfiguracion(carpeta)))
        salida() << "Se deja como está: " << RutaConfiguracion(carpeta) << Qt::endl;
    else {
        const Resultado r = CrearBaseConfiguracion(carpeta, empresas);
        if (!r)
            return fallar(r.error);
        salida() << "Creada: " << RutaConfiguracion(carpeta) << Qt::endl;
    }
    // Companies are created in order; the first failure returns 1 and leaves the ones created
    // before it in place.
    for (const QString &e : empresas) {
        const QString ruta = RutaEmpresa(carpeta, e);
        if (existentes.contains(ruta)) {
            salida() << "Se deja como está: " << ruta << Qt::endl;
            continue;
        }
        const Resultado r = CrearEmpresa(carpeta, e, o);
        if (!r)
            return fallar(QStringLiteral("%1: %2").arg(ruta, r.error));
        salida() << "Creada: " << ruta << Qt::endl;
    }
    return 0;
}

// A customer, article or payment method given as an id or by name/key; 0 when
// none matches. A failed look-up leaves its text in error and gives 0.
int resolver(const QString &db, const QString &tabla, const QString &texto, QString &error)
{
    int id = 0;
    // For articles the text is first tried as a key, so a key made of digits, say "12345", wins
    // over ARTICULO_ID 12345; apostrophes are doubled to keep the text inside the quoted literal.
    if (tabla == QLatin1String("ARTICULOS")) {
        const int porClave = static_cast<int>(
            LeerValor(db, QStringLiteral("SELECT ARTICULO_ID FROM CLAVES_ARTICULOS WHERE CLAVE_ARTICULO = '%1'")
                              .arg(sx::F_DuplicarApostrofos(texto)),
                      &error)
                .aEntero());
        // Returns on a hit or on a failed query (error is set); only a clean miss goes on to the
        // id and name checks.
        if (porClave > 0 || !error.isEmpty())
            return porClave;
    }
    // Numeric text is returned as the id without checking that such a row exists.
    if (entero(texto, id))
        return id;
    // Otherwise an exact NOMBRE match; IdPorNombre sets error if the look-up fails.
    return IdPorNombre(db, tabla, texto, &error);
}

int ordenDocumento(const Argumentos &a, bool devolucion)
{
    const QString db = a.uno(QStringLiteral("--db"));
    if (db.isEmpty())
        return fallar(QStringLiteral("Falta --db ARCHIVO."), 2);
    Documento d;
    // A return is always 'D'; --type is read only for other documents.
    d.tipo = devolucion ? 'D' : 'V';
    if (!devolucion && a.tiene(QStringLiteral("--type"))) {
        const QString t = a.uno(QStringLiteral("--type"));
        if (t.size() != 1)
            return fallar(QStringLiteral("--type necesita una letra."), 2);
        // A character outside Latin-1 becomes 0 here and is passed on as the type.
        d.tipo = t.at(0).toLatin1();
    }
    // A missing --from reads as an empty string, which entero refuses.
    if (devolucion && !entero(a.uno(QStringLiteral("--from")), d.origenId))
        return fallar(QStringLiteral("Falta --from VENTA."), 2);
    QString error;
    // A given customer wins; a return without one takes the customer of its sale; a sale without
    // one keeps 0, the walk-in customer of the registry.
    if (a.tiene(QStringLiteral("--customer"))) {
        d.clienteId = resolver(db, QStringLiteral("CLIENTES"), a.uno(QStringLiteral("--customer")), error);
        if (!error.isEmpty())
            return fallar(error);
        if (d.clienteId <= 0)
            return fallar(QStringLiteral("No existe el cliente \"%1\".").arg(a.uno(QStringLiteral("--customer"))));
    } else if (devolucion) {
        d.clienteId = static_cast<int>(
            LeerValor(db, QStringLiteral("SELECT CLIENTE_ID FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(d.origenId), &error)
                .aEntero());
        if (!error.isEmpty())
            return fallar(error);
    }

    double total = 0;
    for (const QString &l : a.todos(QStringLiteral("--line"))) {
        // Fields are split on every ':', so an article key that contains ':' gives too many parts
        // and the line is refused.
        const QStringList p = l.split(QLatin1Char(':'));
        LineaDocto linea;
        if (p.size() < 3 || p.size() > 4 || !numero(p.at(1), linea.unidades) || !numero(p.at(2), linea.precioConImpuesto)
            || (p.size() == 4 && !numero(p.at(3), linea.pctjeDescuento)))
            return fallar(QStringLiteral("Renglón no válido \"%1\" (ART:UNIDADES:PRECIO[:DESCUENTO]).").arg(l), 2);
        linea.articuloId = resolver(db, QStringLiteral("ARTICULOS"), p.at(0), error);
        if (!error.isEmpty())
            return fallar(error);
        if (linea.articuloId <= 0)
            return fallar(QStringLiteral("No existe el artículo \"%1\".").arg(p.at(0)));
        // Used only to size the default payment: 2 units at 116.00 with 10 off gives 2 × 116 ×
        // 0.90 = 208.80; rounding to cents happens once on the sum, not per line.
        total += linea.unidades * linea.precioConImpuesto * (1.0 - linea.pctjeDescuento / 100.0);
        d.lineas << linea;
    }
    // Only type 'P' may be created with no lines.
    if (d.lineas.isEmpty() && d.tipo != 'P')
        return fallar(QStringLiteral("Falta al menos un --line."), 2);

    for (const QString &c : a.todos(QStringLiteral("--pay"))) {
        // The last ':' splits, so a payment name containing ':' still works: "Caja: chica:50"
        // gives "Caja: chica" and 50; no colon, or one at the very start, is refused.
        const int dosPuntos = c.lastIndexOf(QLatin1Char(':'));
        CobroDocto cobro;
        if (dosPuntos <= 0 || !numero(c.mid(dosPuntos + 1), cobro.importe))
            return fallar(QStringLiteral("Cobro no válido \"%1\" (FORMA:IMPORTE).").arg(c), 2);
        cobro.formaCobroId = resolver(db, QStringLiteral("FORMAS_COBRO"), c.left(dosPuntos), error);
        if (!error.isEmpty())
            return fallar(error);
        if (cobro.formaCobroId <= 0)
            return fallar(QStringLiteral("No existe la forma de cobro \"%1\".").arg(c.left(dosPuntos)));
        d.cobros << cobro;
    }
    // The default payment is added only when no --pay was given and the lines add up to more than
    // zero; the method marked ES_PREDET 'S' comes first, then the lowest id, and if FORMAS_COBRO
    // is empty no payment is added.
    if (d.cobros.isEmpty() && total > 0) {
        const int predet = static_cast<int>(
            LeerValor(db, QStringLiteral("SELECT FIRST 1 FORMA_COBRO_ID FROM FORMAS_COBRO ORDER BY IIF(ES_PREDET = 'S', 0, 1), "
                                         "FORMA_COBRO_ID"),
                      &error)
                .aEntero());
        if (!error.isEmpty())
            return fallar(error);
        if (predet > 0)
            d.cobros << CobroDocto{predet, std::round(total * 100.0) / 100.0};
    }

    const Resultado r = CrearDocumento(db, d);
    if (!r)
        return fallar(r.error);
    // If posting fails the document still exists, so its id is printed on stdout before exiting
    // with 1, letting a script post it later.
    if (a.tiene(QStringLiteral("--post"))) {
        const Resultado p = Aplicar(db, r.id);
        if (!p) {
            salida() << r.id << Qt::endl;
            return fallar(QStringLiteral("Documento %1 creado pero no aplicado: %2").arg(r.id).arg(p.error));
        }
    }
    salida() << r.id << Qt::endl;
    return 0;
}

// Reads the type and the mark first; when no row matches, the checks are skipped and Aplicar or
// Desaplicar reports the missing document.
int ordenAplicar(const Argumentos &a, bool aplicar)
{
    const QString db = a.uno(QStringLiteral("--db"));
    int id = 0;
    if (db.isEmpty() || !entero(a.uno(QStringLiteral("--doc")), id))
        return fallar(QStringLiteral("Se necesitan --db ARCHIVO y --doc ID."), 2);
    // As the point of sale's own buttons do, the tool posts only what is not
    // posted and unposts only what is; the procedures themselves take either.
    // The kinds without the mark (R, I, o) stay 'N' and go through.
    Consulta q = Consultar(db, QStringLiteral("SELECT TIPO_DOCTO, APLICADO FROM DOCTOS_PV WHERE DOCTO_PV_ID = %1").arg(id));
    if (!q.ok)
        return fallar(q.error);
    if (!q.rs.eof()) {
        const QString tipo = q.rs.campo(0).aTexto();
        // Only single-letter types in "VvDOFCP" are checked; for example type 'R' is never refused
        // here, whatever its APLICADO says.
        const bool conMarca = tipo.size() == 1 && QStringLiteral("VvDOFCP").contains(tipo);
        const bool aplicado = q.rs.campo(1).aTexto() == QLatin1String("S");
        if (conMarca && aplicar && aplicado)
            return fallar(QStringLiteral("El documento %1 ya está aplicado.").arg(id));
        if (conMarca && !aplicar && !aplicado)
            return fallar(QStringLiteral("El documento %1 no está aplicado.").arg(id));
    }
    const Resultado r = aplicar ? Aplicar(db, id) : Desaplicar(db, id);
    if (!r)
        return fallar(r.error);
    salida() << (aplicar ? "Aplicado: " : "Desaplicado: ") << id << Qt::endl;
    return 0;
}

// Resolves the customer like sale does, then prints the procedure's balance next to the attribute
// text.
int ordenSaldo(const Argumentos &a)
{
    const QString db = a.uno(QStringLiteral("--db"));
    if (db.isEmpty() || !a.tiene(QStringLiteral("--customer")))
        return fallar(QStringLiteral("Se necesitan --db ARCHIVO y --customer CLIENTE."), 2);
    QString error;
    const int cliente = resolver(db, QStringLiteral("CLIENTES"), a.uno(QStringLiteral("--customer")), error);
    if (!error.isEmpty())
        return fallar(error);
    if (cliente <= 0)
        return fallar(QStringLiteral("No existe el cliente \"%1\".").arg(a.uno(QStringLiteral("--customer"))));
    Consulta q = Consultar(db, QStringLiteral("SELECT SALDO_MONEDERO, NOMBRE_CLIENTE FROM KVR_CALC_SALDO_MON(%1, 'PV')").arg(cliente));
    // Any failure of the procedure's query is reported as the wallet not being installed, showing
    // only the first line of the database's text.
    if (!q.ok)
        return fallar(QStringLiteral("El monedero no está instalado en esta empresa (%1).").arg(q.error.section(QLatin1Char('\n'), 0, 0)));
    // An empty text, also when the customer has no LIBRES_CLIENTES row, is shown as "(vacío)"; a
    // failed read exits with 1.
    const QString atributo = LeerValor(db, QStringLiteral("SELECT SALDO_MONEDERO FROM LIBRES_CLIENTES WHERE CLIENTE_ID = %1")
                                               .arg(cliente),
                                       &error)
                                 .aTexto();
    if (!error.isEmpty())
        return fallar(error);
    salida() << "Cliente " << cliente << " (" << q.rs.campo(QStringLiteral("NOMBRE_CLIENTE")).aTexto() << ")\n"
             << "Saldo del monedero: " << q.rs.campo(QStringLiteral("SALDO_MONEDERO")).aTexto() << "\n"
             << "Atributo SALDO_MONEDERO: " << (atributo.isEmpty() ? QStringLiteral("(vacío)") : atributo) << Qt::endl;
    return 0;
}

// N defaults to 4 and must be at least 1; today's date is the reference passed to
// CrearMovimientosDemo, and its summary counts are printed on success.
int ordenDemo(const Argumentos &a)
{
    const QString db = a.uno(QStringLiteral("--db"));
    int meses = 4;
    if (db.isEmpty() || (a.tiene(QStringLiteral("--months")) && (!entero(a.uno(QStringLiteral("--months")), meses) || meses < 1)))
        return fallar(QStringLiteral("Se necesitan --db ARCHIVO y, si se da, --months N (N >= 1)."), 2);
    ResumenDemo r;
    const Resultado x = CrearMovimientosDemo(db, meses, QDate::currentDate(), &r);
    if (!x)
        return fallar(x.error);
    salida() << "Ventas: " << r.ventas << ", devoluciones: " << r.devoluciones << ", pagos con monedero: "
             << r.pagosMonedero << ", ventas desaplicadas: " << r.canceladas << Qt::endl;
    return 0;
}

int ordenIntegracion(const Argumentos &a)
{
    const QString db = a.uno(QStringLiteral("--db"));
    if (db.isEmpty())
        return fallar(QStringLiteral("Falta --db ARCHIVO."), 2);
    // Maps each option to its registry name; QHash gives no fixed order, so which of the two is
    // written first is not set.
    const QHash<QString, QString> opciones = {{QStringLiteral("--inventory"), QStringLiteral("INTEG_IN_PV")},
                                              {QStringLiteral("--receivables"), QStringLiteral("INTEG_CC_PV")}};
    bool alguno = false;
    for (auto it = opciones.cbegin(); it != opciones.cend(); ++it) {
        if (!a.tiene(it.key()))
            continue;
        // The value is uppercased, so "s" and "n" are accepted.
        const QString v = a.uno(it.key()).toUpper();
        if (v != QLatin1String("S") && v != QLatin1String("N"))
            return fallar(QStringLiteral("%1 necesita S o N.").arg(it.key()), 2);
        // Each value is written as soon as it is checked, so a bad second value exits with 2 after
        // the first has already been stored.
        const Resultado r = FijarRegistro(db, it.value(), v);
        if (!r)
            return fallar(r.error);
        alguno = true;
    }
    // At least one of the two options must be given.
    if (!alguno)
        return fallar(QStringLiteral("Indique --inventory S|N o --receivables S|N."), 2);
    return 0;
}

} // namespace

// Parse errors come first, then --help and --version (both exit before any database is touched),
// then the credentials, then the command.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Argumentos a;
    QString error;
    if (!leerArgumentos(QCoreApplication::arguments(), a, error))
        return fallar(error + QStringLiteral("\n\n") + QString::fromUtf8(kAyuda), 2);
    if (a.tiene(QStringLiteral("--help")) || a.orden == QLatin1String("help")) {
        salida() << QString::fromUtf8(kAyuda);
        salida().flush();
        return 0;
    }
    if (a.tiene(QStringLiteral("--version"))) {
        salida() << QStringLiteral("saldexa-erpsim " SALDEXA_VERSION "\n");
        salida().flush();
        return 0;
    }
    // Set before dispatch because every database opened by the commands uses Credenciales().
    if (a.tiene(QStringLiteral("--user")))
        Credenciales().usuario = a.uno(QStringLiteral("--user"));
    if (a.tiene(QStringLiteral("--password")))
        Credenciales().clave = a.uno(QStringLiteral("--password"));

    if (a.orden == QLatin1String("create"))
        return ordenCreate(a);
    if (a.orden == QLatin1String("sale"))
        return ordenDocumento(a, false);
    if (a.orden == QLatin1String("return"))
        return ordenDocumento(a, true);
    if (a.orden == QLatin1String("post"))
        return ordenAplicar(a, true);
    if (a.orden == QLatin1String("unpost"))
        return ordenAplicar(a, false);
    if (a.orden == QLatin1String("balance"))
        return ordenSaldo(a);
    if (a.orden == QLatin1String("integration"))
        return ordenIntegracion(a);
    if (a.orden == QLatin1String("wallet-demo"))
        return ordenDemo(a);
    // No command, or an unknown one, prints the message followed by the help text and exits with
    // 2.
    return fallar((a.orden.isEmpty() ? QStringLiteral("Falta la orden.")
                                     : QStringLiteral("Orden desconocida: %1").arg(a.orden))
                      + QStringLiteral("\n\n") + QString::fromUtf8(kAyuda),
                  2);
}
