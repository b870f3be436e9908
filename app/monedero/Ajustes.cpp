// SPDX-License-Identifier: Apache-2.0
#include "monedero/Ajustes.h"
#include "monedero/Movimientos.h"

#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "db/LiteralesSql.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace sx {

namespace {

// One CSV line split into its fields; a quoted field may hold commas and
// doubled quotes. False when a quote is left open.
bool Campos(const QString &linea, QStringList &campos)
{
    // Splits one line only: a newline inside quotes is not handled, since the caller splits the
    // file into lines first. A quote opens a quoted part only while the field holds nothing but
    // blanks, which are then dropped; any text after the closing quote is added to the same field.
    // For example a quoted name with a comma inside, then ",150", gives two fields, the name
    // without its quotes and 150.
    campos.clear();
    QString campo;
    bool entreComillas = false;
    for (int i = 0; i < linea.size(); ++i) {
        const QChar ch = linea.at(i);
        if (entreComillas) {
            if (ch == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one quote character and both are
                // consumed.
                if (i + 1 < linea.size() && linea.at(i + 1) == QLatin1Char('"')) {
                    campo += ch;
                    ++i;
                } else {
                    entreComillas = false;
                }
            } else {
                campo += ch;
            }
        } else if (ch == QLatin1Char('"') && campo.trimmed().isEmpty()) {
            campo.clear();
            entreComillas = true;
        } else if (ch == QLatin1Char(',')) {
            campos << campo;
            campo.clear();
        } else {
            campo += ch;
        }
    }
    // The last field is added after the loop, so a line ending in a comma gives a final empty
    // field and an empty line gives one empty field.
    campos << campo;
    return !entreComillas;
}

// A two-field line "cliente" followed by "importe" or "saldo", in any case and with spaces around
// them, is taken as the header.
bool EsEncabezado(const QStringList &campos)
{
    if (campos.size() != 2)
        return false;
    const QString uno = campos.at(0).trimmed().toLower(), dos = campos.at(1).trimmed().toLower();
    return uno == QLatin1String("cliente") && (dos == QLatin1String("importe") || dos == QLatin1String("saldo"));
}

// EN_MONEDERO is 'S' when the customer's type has a row in KVR_TIPOS_CLIENTES and 'N' otherwise,
// through the left join.
const char *const kClientes =
    "SELECT C.CLIENTE_ID, C.NOMBRE, IIF(T.TIPO_CLIENTE_ID IS NULL, 'N', 'S') AS EN_MONEDERO "
    "FROM CLIENTES C LEFT JOIN KVR_TIPOS_CLIENTES T ON T.TIPO_CLIENTE_ID = C.TIPO_CLIENTE_ID";

ClienteMonedero Cliente(const db::Recordset &rs)
{
    ClienteMonedero c;
    c.id = static_cast<int>(rs.campo(0).aEntero());
    // A null name becomes empty text; names are trimmed, so lookups by name in LeerSaldosIniciales
    // compare trimmed text.
    c.nombre = rs.campo(1).esNulo() ? QString() : rs.campo(1).aTexto().trimmed();
    c.enMonedero = rs.campo(2).aTexto() == QLatin1String("S");
    return c;
}

} // namespace

bool LeerImporteAjuste(const QString &texto, qint64 &centavos, QString &error)
{
    // An optional minus sign, 1 to 11 whole digits, then optionally a point and one or two
    // decimals; "+5", "1,000", ".5" and "3.456" are refused.
    static const QRegularExpression kForma(QStringLiteral("^(-?)(\\d{1,11})(?:\\.(\\d{1,2}))?$"));
    const QString t = texto.trimmed();
    const QRegularExpressionMatch m = kForma.match(t);
    if (!m.hasMatch()) {
        error = QStringLiteral("El importe «%1» no es válido: escriba sólo dígitos, con punto y hasta dos "
                               "decimales (por ejemplo 150.50 o -20).")
                    .arg(t);
        return false;
    }
    const qint64 enteros = m.captured(2).toLongLong();
    // One decimal is padded on the right: "150.5" gives 150 * 100 + 50 = 15050 cents, and "-20"
    // gives -2000.
    const qint64 decimales = m.captured(3).leftJustified(2, QLatin1Char('0')).toLongLong();
    centavos = enteros * 100 + decimales;
    if (!m.captured(1).isEmpty())
        centavos = -centavos;
    // Zero is refused in any form, including "0.00" and "-0".
    if (centavos == 0) {
        error = QStringLiteral("El importe no puede ser cero.");
        return false;
    }
    return true;
}

bool LeerMotivo(const QString &texto, QString &motivo, QString &error)
{
    motivo = texto.trimmed();
    if (motivo.isEmpty()) {
        error = QStringLiteral("Escriba el motivo del ajuste.");
        return false;
    }
    // The length is checked after trimming, so blanks around the reason do not count towards
    // kLargoMotivo.
    if (motivo.size() > kLargoMotivo) {
        error = QStringLiteral("El motivo tiene %1 caracteres; el máximo es %2.").arg(motivo.size()).arg(kLargoMotivo);
        return false;
    }
    return true;
}

bool BuscarCliente(db::Conexion &c, int clienteId, ClienteMonedero &cliente)
{
    db::Recordset rs;
    // The id is put in as a number, so no quoting is needed; only the first row found is used.
    c.consultar(QString::fromLatin1(kClientes) + QStringLiteral(" WHERE C.CLIENTE_ID = ") + QString::number(clienteId),
                rs);
    if (rs.eof())
        return false;
    cliente = Cliente(rs);
    return true;
}

AjusteHecho AjustarSaldo(db::Conexion &c, int clienteId, qint64 centavos, const QString &motivo, const QString &origen)
{
    db::Recordset rs;
    // The amount goes through db::ImporteSql and both texts through db::TextoSql before being put
    // into the call of the KVR_AJUSTA_SALDO procedure.
    c.consultar(QStringLiteral("SELECT AJUSTE_ID, SALDO_MONEDERO FROM KVR_AJUSTA_SALDO(%1, %2, %3, %4)")
                    .arg(clienteId)
                    .arg(db::ImporteSql(centavos))
                    .arg(db::TextoSql(motivo), db::TextoSql(origen)),
                rs);
    AjusteHecho hecho;
    // With no row back the default AjusteHecho is returned.
    if (!rs.eof()) {
        hecho.ajusteId = static_cast<int>(rs.campo(0).aEntero());
        hecho.saldo = Centavos(rs.campo(1));
    }
    return hecho;
}

// Looks for a one-word line starting with "EX_" and returns the line after it, without its dash;
// the loop stops one line early so that a next line always exists. For example "-EX_ALGO" then
// "-Sin saldo" gives "Sin saldo". With no such pair the whole description comes back.
QString TextoRechazo(const QString &descripcion)
{
    // fb_interpret gives one line per status item, with or without a leading
    // '-' by client version: the exception's name, then its message.
    auto sinGuion = [](QString linea) {
        linea = linea.trimmed();
        return linea.startsWith(QLatin1Char('-')) ? linea.mid(1).trimmed() : linea;
    };
    const QStringList lineas = descripcion.split(QLatin1Char('\n'));
    for (int i = 0; i + 1 < lineas.size(); ++i) {
        const QString nombre = sinGuion(lineas.at(i));
        if (nombre.startsWith(QLatin1String("EX_")) && !nombre.contains(QLatin1Char(' ')))
            return sinGuion(lineas.at(i + 1));
    }
    return descripcion;
}

bool EsCarpetaServidor(const QString &carpeta)
{
    // A drive letter's colon is the second character; a server name is longer
    // and never starts a path.
    const int dosPuntos = carpeta.indexOf(QLatin1Char(':'));
    // With no colon indexOf gives -1 and the folder counts as local: "C:\datos" has its colon at 1
    // and is local, "srv:C:\datos" has it at 3 and is a server, and a path starting with a slash
    // or backslash is always local.
    return dosPuntos > 1 && !carpeta.startsWith(QLatin1Char('/')) && !carpeta.startsWith(QLatin1Char('\\'));
}

bool ClaveAdministradorValida(const QString &clave)
{
    const db::EstadoConexion &e = db::Estado();
    // An empty password is refused before any connection is tried.
    if (clave.isEmpty())
        return false;
    // The embedded engine would take any password: only the login's one counts there.
    if (!EsCarpetaServidor(e.CarpetaDatos) && clave != e.ClaveBD)
        return false;
    try {
        db::Conexion c;
        // The password is proved by opening and closing a SYSDBA connection to the current
        // company's file; any db::DbError, a wrong password included, gives false.
        c.setConnectionString(QStringLiteral("Dbname=%1%2.FDB;NoWait=Y;Dialect=3;PWD=%3;UID=SYSDBA")
                                  .arg(e.CarpetaDatos, e.EmpresaActual, clave));
        c.abrir();
        c.cerrar();
        return true;
    } catch (const db::DbError &) {
        return false;
    }
}

bool AjusteSaldo::Preparar(const QString &importe, bool cargo, const QString &motivo)
{
    error_.clear();
    const QString t = importe.trimmed();
    // The sign is chosen apart (credit or debit): the box holds the amount alone.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        error_ = QStringLiteral("Escriba el importe sin signo y elija si es abono o cargo.");
        return false;
    }
    qint64 centavos = 0;
    if (!LeerImporteAjuste(t, centavos, error_) || !LeerMotivo(motivo, motivo_, error_))
        return false;
    // A debit is stored as a negative amount and a credit as a positive one.
    centavos_ = cargo ? -centavos : centavos;
    return true;
}

bool AjusteSaldo::VerificarClave(const QString &clave)
{
    // Aplicar checks the stored result, so VerificarClave must run and succeed before it.
    claveBuena_ = ClaveAdministradorValida(clave);
    error_ = claveBuena_ ? QString() : kClaveIncorrecta;
    return claveBuena_;
}

bool AjusteSaldo::Aplicar()
{
    // Nothing is written without a good amount, reason and password first.
    if (!claveBuena_ || centavos_ == 0 || motivo_.isEmpty()) {
        // Keeps an earlier, more precise message if there is one; otherwise the password message
        // stands.
        if (error_.isEmpty())
            error_ = kClaveIncorrecta;
        return false;
    }
    try {
        db::Conexion c;
        c.setConnectionString(db::F_CadenaConexion(db::BD_EMPRESA));
        c.abrir();
        // The adjustment runs in its own transaction on a connection of its own; a db::DbError
        // before commitTrans skips the commit and the rest.
        c.beginTrans();
        hecho_ = AjustarSaldo(c, clienteId_, centavos_, motivo_, kOrigenVentanas);
        c.commitTrans();
        c.cerrar();
        error_.clear();
        return true;
    } catch (const db::DbError &e) {
        // The engine's description is cut down to the procedure's own message by TextoRechazo.
        error_ = QStringLiteral("No se hizo el ajuste: ") + TextoRechazo(e.descripcion);
        return false;
    }
}

LecturaSaldos LeerSaldosIniciales(db::Conexion &c, const QByteArray &datos)
{
    LecturaSaldos r;
    QByteArray bytes = datos;
    // A UTF-8 byte order mark at the start is removed before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    // Invalid UTF-8 is refused, and so is any zero byte, which also catches UTF-16 files whose
    // ASCII text would otherwise decode.
    if (utf8.hasError() || bytes.contains('\0')) {
        r.errores << QStringLiteral("El archivo no es texto UTF-8; guárdelo como CSV en UTF-8.");
        return r;
    }

    // Every customer is read once into a map by id and a multi-map by name, so two customers with
    // one name can be told apart and reported.
    QHash<int, ClienteMonedero> porId;
    QMultiHash<QString, ClienteMonedero> porNombre;
    db::Recordset rs;
    c.consultar(QString::fromLatin1(kClientes), rs);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const ClienteMonedero cl = Cliente(rs);
        porId.insert(cl.id, cl);
        porNombre.insert(cl.nombre, cl);
    }

    // A customer given as 1 to 9 digits is looked up by number, which keeps it within int;
    // anything else is taken as a name.
    static const QRegularExpression kDigitos(QStringLiteral("^\\d{1,9}$"));
    QHash<int, int> lineaDeCliente;
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    bool algunRenglon = false;
    for (int i = 0; i < lineas.size(); ++i) {
        QString linea = lineas.at(i);
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        if (linea.trimmed().isEmpty())
            continue;
        // Reported line numbers are 1-based and count blank lines too, so they match the file as
        // opened in an editor.
        const int numero = i + 1;
        const QString prefijo = QStringLiteral("Renglón %1: ").arg(numero);
        QStringList campos;
        if (!Campos(linea, campos)) {
            r.errores << prefijo + QStringLiteral("tiene una comilla sin cerrar.");
            continue;
        }
        // Only the first non-blank, readable line may be the header; a header-like line further
        // down is read as data and fails as one.
        if (!algunRenglon && EsEncabezado(campos)) {
            algunRenglon = true;
            continue;
        }
        algunRenglon = true;
        if (campos.size() != 2) {
            r.errores << prefijo + QStringLiteral("se esperaban dos campos (cliente,importe) y hay %1.").arg(campos.size());
            continue;
        }
        const QString quien = campos.at(0).trimmed();
        QString error;
        qint64 centavos = 0;
        const bool importeBueno = LeerImporteAjuste(campos.at(1), centavos, error);
        // Negative amounts are refused; zero has already been refused by LeerImporteAjuste.
        if (importeBueno && centavos < 0)
            error = QStringLiteral("el saldo inicial debe ser mayor que cero.");

        ClienteMonedero cliente;
        QString errorCliente;
        if (kDigitos.match(quien).hasMatch()) {
            if (porId.contains(quien.toInt()))
                cliente = porId.value(quien.toInt());
            else
                errorCliente = QStringLiteral("no hay cliente con el número %1.").arg(quien);
        } else {
            const QList<ClienteMonedero> conNombre = porNombre.values(quien);
            if (quien.isEmpty())
                errorCliente = QStringLiteral("falta el cliente.");
            else if (conNombre.isEmpty())
                errorCliente = QStringLiteral("no hay cliente con el nombre «%1».").arg(quien);
            else if (conNombre.size() > 1)
                errorCliente = QStringLiteral("hay %1 clientes con el nombre «%2»; use su número.")
                                   .arg(conNombre.size())
                                   .arg(quien);
            else
                cliente = conNombre.first();
        }
        // A customer whose type does not use the wallet is refused.
        if (errorCliente.isEmpty() && cliente.id && !cliente.enMonedero)
            errorCliente = QStringLiteral("el tipo del cliente %1 %2 no usa el monedero.").arg(cliente.id).arg(cliente.nombre);
        if (errorCliente.isEmpty() && cliente.id && lineaDeCliente.contains(cliente.id))
            errorCliente = QStringLiteral("el cliente %1 %2 ya está en el renglón %3.")
                               .arg(cliente.id)
                               .arg(cliente.nombre)
                               .arg(lineaDeCliente.value(cliente.id));
        if (!errorCliente.isEmpty()) {
            r.errores << prefijo + errorCliente;
            continue;
        }
        // The customer is marked as seen even when its amount is bad, so a later line for the same
        // customer is still reported as repeated.
        lineaDeCliente.insert(cliente.id, numero);
        if (!importeBueno || centavos < 0) {
            // The amount's message follows the line prefix, so its first letter is lowered: "El
            // importe..." becomes "el importe...".
            r.errores << prefijo + (error.isEmpty() ? QString() : error.at(0).toLower() + error.mid(1));
            continue;
        }
        r.saldos.append({numero, cliente, centavos});
    }
    // Errors and good rows are returned together; only a file with neither gets this message.
    if (r.errores.isEmpty() && r.saldos.isEmpty())
        r.errores << QStringLiteral("El archivo no tiene saldos que traer.");
    return r;
}

} // namespace sx
