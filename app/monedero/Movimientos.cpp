// SPDX-License-Identifier: Apache-2.0
#include "monedero/Movimientos.h"

#include <algorithm>

#include "db/LiteralesSql.h"
#include "db/Sentencias.h"
#include "monedero/TotalesEmpresa.h"
#include "schema/Instalador.h"
#include "ui/Mensajes.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <future>
#include <numeric>
#include <vector>

namespace sx {

namespace {

// The Julian day of 17/11/1858, the day the database counts dates from.
constexpr qint64 kDiaJulianoBase = 2400001;

// NUMERIC(15,2) values reach us as exact decimals; through a double and back
// they stay exact well beyond any wallet amount.
QDate fechaDe(const db::Valor &v)
{
    if (v.esNulo())
        return {};
    if (v.tipo() == db::Valor::Tipo::Texto)
        return QDate::fromString(v.aTexto().trimmed(), Qt::ISODate);
    return v.aVariant().toDate();
}

// Where a read's failure goes: a worker's read keeps it in origen.error; on
// the window's thread it is shown, as the lists do, unless asked to keep quiet.
bool fallar(OrigenLectura &origen, const QString &error)
{
    if (!origen.cadena.isEmpty())
        origen.error = error;
    else if (origen.avisar)
        MsgBox(error.isEmpty() ? QStringLiteral("No se pudo abrir la base de datos de la empresa.") : error,
               Icono::Error, Botones::Aceptar, kTituloComun);
    return false;
}

// A connection to the company database; a failure goes through fallar (on
// the window's thread its translation is also in UltimoError).
bool conectar(db::Conexion &c, OrigenLectura &origen)
{
    if (!origen.cadena.isEmpty())
        return db::ConectarEnSilencio(c, origen.cadena, &origen.error);
    return db::F_ConectarBD(c, db::BD_EMPRESA, false) || fallar(origen, db::Estado().UltimoError);
}

// Runs a query and hands each row to leer; a row that cannot be read counts
// as a failure too, which goes where conectar's goes.
template <typename F>
bool recorrer(db::Conexion &c, const QString &sql, F leer, OrigenLectura &origen)
{
    const bool enFondo = !origen.cadena.isEmpty();
    db::Recordset rs;
    if (enFondo ? !db::ConsultarEnSilencio(c, sql, rs, &origen.error) : !db::F_EjecutarSQL(c, sql, &rs, !origen.avisar))
        return false;
    try {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            leer(rs);
    } catch (const db::DbError &e) {
        rs.detach();
        return fallar(origen, e.descripcion);
    }
    rs.detach();
    return true;
}

// The wallet version the company is at (which totals it keeps); a register
// that cannot be read counts as none.
qint64 versionMonedero(db::Conexion &c, const OrigenLectura &origen)
{
    OrigenLectura callado = origen;
    callado.avisar = false;
    qint64 version = 0;
    recorrer(
        c, QStringLiteral("SELECT MAX(VERSION_BD) FROM KVR_VERSIONES_BD WHERE MODULO = 'SX'"),
        [&](const db::Recordset &rs) { version = rs.campo(0).aEntero(); }, callado);
    return version;
}

ClaseMovto claseDe(const QString &tipoDocto, bool conLinea, qint64 abono, qint64 cargo)
{
    if (tipoDocto == QLatin1String("A"))
        return ClaseMovto::Ajuste;
    // Unposting nets every row of the document in place (debit = credit).
    if (abono == cargo)
        return tipoDocto == QLatin1String("D") ? ClaseMovto::DevolucionCancelada : ClaseMovto::VentaCancelada;
    if (!conLinea)
        return abono > cargo ? ClaseMovto::PagoDevuelto : ClaseMovto::PagoMonedero;
    return tipoDocto == QLatin1String("D") ? ClaseMovto::Devolucion : ClaseMovto::Venta;
}

// Today's balances of the listed customers from plain scans joined here: at
// a big shop's size the database's join (an index lookup per customer for the
// balance and another for the type's name) cost more than the scans. Cents
// and days come as integers, with nothing to parse. Each scan is a statement
// of its own, the customers first: one added after that scan is not listed
// yet, as it would not be a moment earlier. In number order, or in ordenar's
// order of the names, which runs on a thread of its own while the balances
// are read.
bool leerSaldosHoy(db::Conexion &c, QVector<SaldoCliente> &filas, OrigenLectura &origen, const OrdenNombres &ordenar)
{
    QHash<int, QString> tipos;
    QSet<int> tiposMonedero;
    struct Saldo {
        int id;
        qint64 saldo;
        int dia; // days since 17/11/1858; -1: no movement
    };
    std::vector<Saldo> saldos;
    struct Cliente {
        int id;
        int tipo;
        QString nombre;
    };
    std::vector<Cliente> clientes;
    QStringList nombres; // in number order: equal names stay in that order
    const auto enOrden = [&] {
        std::sort(clientes.begin(), clientes.end(), [](const Cliente &a, const Cliente &b) { return a.id < b.id; });
        nombres.reserve(static_cast<int>(clientes.size()));
        for (const Cliente &k : clientes)
            nombres << k.nombre;
        return true;
    };
    const auto entero = [](const db::Valor &v) { return static_cast<int>(v.aEntero()); };
    QString error;
    std::future<std::vector<int>> orden;
    const bool ok =
        db::RecorrerEnSilencio(
            c,
            QStringLiteral("SELECT T.TIPO_CLIENTE_ID, T.NOMBRE, IIF(K.TIPO_CLIENTE_ID IS NULL, 0, 1) "
                           "FROM TIPOS_CLIENTES T LEFT JOIN KVR_TIPOS_CLIENTES K ON (K.TIPO_CLIENTE_ID = T.TIPO_CLIENTE_ID)"),
            [&](const QVector<db::Valor> &v) {
                tipos.insert(entero(v[0]), v[1].aTexto().trimmed());
                if (v[2].aEntero() == 1)
                    tiposMonedero.insert(entero(v[0]));
            },
            &error)
        && db::RecorrerEnSilencio(
            c, QStringLiteral("SELECT CLIENTE_ID, NOMBRE, COALESCE(TIPO_CLIENTE_ID, 0) FROM CLIENTES"),
            [&](const QVector<db::Valor> &v) {
                clientes.push_back({entero(v[0]), entero(v[2]), v[1].aTexto().trimmed()});
            },
            &error)
        && enOrden() && (!ordenar || (orden = std::async(std::launch::async, [&] { return ordenar(nombres); }), true))
        && db::RecorrerEnSilencio(
            c,
            QStringLiteral("SELECT CLIENTE_ID, CAST(SALDO * 100 AS BIGINT), "
                           "COALESCE(CAST(FECHA_ULT_MOVTO - DATE '1858-11-17' AS INTEGER), -1) FROM KVR_MONEDERO_SALDOS"),
            [&](const QVector<db::Valor> &v) { saldos.push_back({entero(v[0]), v[1].aEntero(), entero(v[2])}); },
            &error);
    std::vector<int> porNombre;
    if (orden.valid())
        porNombre = orden.get(); // its thread reads nombres: it ends before they go
    if (!ok)
        return fallar(origen, error);
    // The scans come in the tables' order (sorting in the database walked an
    // index to every row): the balances are sorted here and looked up.
    std::sort(saldos.begin(), saldos.end(), [](const Saldo &a, const Saldo &b) { return a.id < b.id; });
    if (!ordenar) {
        porNombre.resize(clientes.size());
        std::iota(porNombre.begin(), porNombre.end(), 0);
    }
    // The wallet's customers: a wallet type, or movements of their own.
    filas.reserve(static_cast<int>(clientes.size()));
    for (const int k : porNombre) {
        const auto it = std::lower_bound(saldos.cbegin(), saldos.cend(), clientes[k].id,
                                         [](const Saldo &a, int id) { return a.id < id; });
        const Saldo *saldo = it != saldos.cend() && it->id == clientes[k].id ? &*it : nullptr;
        if (!(saldo && saldo->dia >= 0) && !tiposMonedero.contains(clientes[k].tipo))
            continue;
        SaldoCliente f;
        f.clienteId = clientes[k].id;
        f.nombre = clientes[k].nombre;
        f.tipo = tipos.value(clientes[k].tipo);
        if (saldo) {
            f.saldo = saldo->saldo;
            if (saldo->dia >= 0)
                f.ultimoMovto = QDate::fromJulianDay(kDiaJulianoBase + saldo->dia);
        }
        filas.append(std::move(f));
    }
    return true;
}

} // namespace

qint64 Centavos(const db::Valor &v) { return std::llround(v.aDoble() * 100.0); }

// The plain form is the one SQL takes too.
QString TextoImporte(qint64 c) { return db::ImporteSql(c); }

QString TextoImportePantalla(qint64 c)
{
    QString t = TextoImporte(c);
    // Thousands grouped with commas, as the ERP shows money; the sign stays in front.
    const int inicio = c < 0 ? 1 : 0;
    for (int i = t.indexOf(QLatin1Char('.')) - 3; i > inicio; i -= 3)
        t.insert(i, QLatin1Char(','));
    return t;
}

QString TextoFechaPantalla(const QDate &fecha)
{
    return fecha.isValid() ? fecha.toString(kFormatoFechaPantalla) : QString();
}

QString SimboloMoneda()
{
    // One read per company database: the symbol does not change while it is open.
    static QString clave, simbolo;
    const QString actual = db::F_CadenaConexion(db::BD_EMPRESA);
    if (actual == clave && !clave.isEmpty())
        return simbolo;
    db::Conexion c;
    QString leido;
    OrigenLectura callado;
    callado.avisar = false;
    if (!conectar(c, callado)
        || !recorrer(
            c, QStringLiteral("SELECT FIRST 1 SIMBOLO FROM MONEDAS WHERE ES_PREDET = 'S' ORDER BY MONEDA_ID"),
            [&](const db::Recordset &rs) { leido = rs.campo(0).aTexto().trimmed(); }, callado))
        return {};
    clave = actual;
    simbolo = leido;
    return simbolo;
}

QString TextoDinero(qint64 centavos, const QString &simbolo)
{
    const QString t = TextoImportePantalla(centavos < 0 ? -centavos : centavos);
    return (centavos < 0 ? QStringLiteral("-") : QString()) + simbolo + t;
}

QString TextoDinero(qint64 centavos) { return TextoDinero(centavos, SimboloMoneda()); }

QString FormatoDinero() { return SimboloMoneda() + QStringLiteral("#,##0.00"); }

QString CampoCsv(const QString &texto)
{
    if (!texto.contains(QLatin1Char(',')) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n'))
        && !texto.contains(QLatin1Char('\r')))
        return texto;
    QString t = texto;
    t.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString LineaCsv(const QStringList &campos)
{
    QStringList c;
    c.reserve(campos.size());
    for (const QString &x : campos)
        c << CampoCsv(x);
    return c.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString ConsultaSaldosClientes()
{
    return QStringLiteral(
        "SELECT C.CLIENTE_ID, C.NOMBRE, T.NOMBRE AS TIPO_CLIENTE, COALESCE(S.SALDO, 0) AS SALDO, "
        "CAST(S.FECHA_ULT_MOVTO AS VARCHAR(10)) AS FECHA_ULT_MOVTO "
        "FROM CLIENTES C LEFT JOIN TIPOS_CLIENTES T ON (T.TIPO_CLIENTE_ID = C.TIPO_CLIENTE_ID) "
        "LEFT JOIN KVR_MONEDERO_SALDOS S ON (S.CLIENTE_ID = C.CLIENTE_ID) "
        "WHERE S.FECHA_ULT_MOVTO IS NOT NULL "
        "OR EXISTS(SELECT 1 FROM KVR_TIPOS_CLIENTES K WHERE K.TIPO_CLIENTE_ID = C.TIPO_CLIENTE_ID)");
}

QString ConsultaSaldosAl(const QDate &dia)
{
    const QString mes = db::FechaSql(QDate(dia.year(), dia.month(), 1)), hasta = db::FechaSql(dia);
    return QStringLiteral(
               "SELECT C.CLIENTE_ID, C.NOMBRE, T.NOMBRE AS TIPO_CLIENTE, "
               "COALESCE(M.SALDO, 0) + COALESCE(P.SALDO, 0) AS SALDO, "
               "CAST(COALESCE(P.ULTIMO, (SELECT MAX(L.FECHA) FROM KVR_MONEDERO_PV L "
               "WHERE L.CLIENTE_ID = C.CLIENTE_ID AND L.FECHA < %1)) AS VARCHAR(10)) AS FECHA_ULT_MOVTO "
               "FROM CLIENTES C LEFT JOIN TIPOS_CLIENTES T ON (T.TIPO_CLIENTE_ID = C.TIPO_CLIENTE_ID) "
               "LEFT JOIN (SELECT CLIENTE_ID, SUM(ABONOS - PAGOS) AS SALDO FROM KVR_MONEDERO_MESES "
               "WHERE MES < %1 GROUP BY CLIENTE_ID) M ON (M.CLIENTE_ID = C.CLIENTE_ID) "
               "LEFT JOIN (SELECT CLIENTE_ID, SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE) AS SALDO, MAX(FECHA) AS ULTIMO "
               "FROM KVR_MONEDERO_PV WHERE FECHA >= %1 AND FECHA <= %2 GROUP BY CLIENTE_ID) P "
               "ON (P.CLIENTE_ID = C.CLIENTE_ID) "
               "WHERE M.CLIENTE_ID IS NOT NULL OR P.CLIENTE_ID IS NOT NULL "
               "OR EXISTS(SELECT 1 FROM KVR_TIPOS_CLIENTES K WHERE K.TIPO_CLIENTE_ID = C.TIPO_CLIENTE_ID)")
        .arg(mes, hasta);
}

OrigenLectura OrigenLectura::Fondo(const QString &cadena)
{
    OrigenLectura o;
    o.cadena = cadena;
    o.avisar = false;
    return o;
}

bool LeerSaldosClientes(QVector<SaldoCliente> &filas, const QDate &al)
{
    OrigenLectura pantalla;
    return LeerSaldosClientes(filas, al, pantalla);
}

bool LeerSaldosClientes(QVector<SaldoCliente> &filas, const QDate &al, OrigenLectura &origen, bool porNombre,
                        const OrdenNombres &ordenar)
{
    filas.clear();
    db::Conexion c;
    if (!conectar(c, origen))
        return false;
    if (!al.isValid() && !porNombre)
        return leerSaldosHoy(c, filas, origen, ordenar);
    const bool ok = recorrer(c,
                    (al.isValid() ? ConsultaSaldosAl(al) : ConsultaSaldosClientes())
                        + (porNombre ? QStringLiteral(" ORDER BY C.NOMBRE, C.CLIENTE_ID") : QString()),
                    [&](const db::Recordset &rs) {
                        SaldoCliente s;
                        s.clienteId = static_cast<int>(rs.campo(QStringLiteral("CLIENTE_ID")).aEntero());
                        s.nombre = rs.campo(QStringLiteral("NOMBRE")).aTexto().trimmed();
                        s.tipo = rs.campo(QStringLiteral("TIPO_CLIENTE")).aTexto().trimmed();
                        s.saldo = Centavos(rs.campo(QStringLiteral("SALDO")));
                        s.ultimoMovto = fechaDe(rs.campo(QStringLiteral("FECHA_ULT_MOVTO")));
                        filas.append(s);
                    },
                    origen);
    if (ok && !porNombre)
        std::sort(filas.begin(), filas.end(),
                  [](const SaldoCliente &a, const SaldoCliente &b) { return a.clienteId < b.clienteId; });
    if (ok && !porNombre && ordenar) {
        QStringList nombres;
        for (const SaldoCliente &f : filas)
            nombres << f.nombre;
        QVector<SaldoCliente> enOrden;
        enOrden.reserve(filas.size());
        for (const int i : ordenar(nombres))
            enOrden.append(std::move(filas[i]));
        filas = std::move(enOrden);
    }
    return ok;
}

QString CsvSaldos(const QVector<SaldoCliente> &filas)
{
    QString t = LineaCsv({QStringLiteral("CLIENTE_ID"), QStringLiteral("NOMBRE"), QStringLiteral("TIPO_CLIENTE"),
                          QStringLiteral("SALDO"), QStringLiteral("FECHA_ULT_MOVTO")});
    for (const SaldoCliente &s : filas)
        t += LineaCsv({QString::number(s.clienteId), s.nombre, s.tipo, TextoImporte(s.saldo),
                       s.ultimoMovto.toString(Qt::ISODate)});
    return t;
}

QString TextoClase(ClaseMovto clase)
{
    switch (clase) {
    case ClaseMovto::SaldoAnterior: return QStringLiteral("saldo anterior");
    case ClaseMovto::Venta: return QStringLiteral("venta");
    case ClaseMovto::Devolucion: return QStringLiteral("devolución");
    case ClaseMovto::PagoMonedero: return QStringLiteral("pago con monedero");
    case ClaseMovto::PagoDevuelto: return QStringLiteral("pago devuelto al monedero");
    case ClaseMovto::VentaCancelada: return QStringLiteral("venta cancelada");
    case ClaseMovto::DevolucionCancelada: return QStringLiteral("devolución cancelada");
    case ClaseMovto::Ajuste: return QStringLiteral("ajuste");
    }
    return {};
}

bool EstadoCuentaMonedero::Cargar(int clienteId, const QDate &desde, const QDate &hasta)
{
    OrigenLectura pantalla;
    return Cargar(pantalla, clienteId, desde, hasta);
}

bool EstadoCuentaMonedero::Cargar(OrigenLectura &origen, int clienteId, const QDate &desde, const QDate &hasta)
{
    *this = EstadoCuentaMonedero();
    clienteId_ = clienteId;
    desde_ = desde;
    hasta_ = hasta;
    db::Conexion c;
    if (!conectar(c, origen))
        return false;
    const QString id = QString::number(clienteId);

    bool existe = false;
    if (!recorrer(c,
                  QStringLiteral("SELECT C.NOMBRE, T.NOMBRE AS TIPO_CLIENTE, COALESCE(S.SALDO, 0) AS SALDO "
                                 "FROM CLIENTES C LEFT JOIN TIPOS_CLIENTES T ON (T.TIPO_CLIENTE_ID = C.TIPO_CLIENTE_ID) "
                                 "LEFT JOIN KVR_MONEDERO_SALDOS S ON (S.CLIENTE_ID = C.CLIENTE_ID) "
                                 "WHERE C.CLIENTE_ID = ")
                      + id,
                  [&](const db::Recordset &rs) {
                      existe = true;
                      nombre_ = rs.campo(QStringLiteral("NOMBRE")).aTexto().trimmed();
                      tipo_ = rs.campo(QStringLiteral("TIPO_CLIENTE")).aTexto().trimmed();
                      saldoActual_ = Centavos(rs.campo(QStringLiteral("SALDO")));
                  },
                  origen))
        return false;
    if (!existe) {
        error_ = QStringLiteral("No existe el cliente %1.").arg(clienteId);
        return false;
    }

    if (desde.isValid()
        && !recorrer(c,
                     QStringLiteral("SELECT COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0) AS SALDO "
                                    "FROM KVR_MONEDERO_PV WHERE CLIENTE_ID = %1 AND FECHA < %2")
                         .arg(id, db::FechaSql(desde)),
                     [&](const db::Recordset &rs) { saldoAnterior_ = Centavos(rs.campo(QStringLiteral("SALDO"))); },
                     origen))
        return false;

    // Balance adjustments (their ledger rows have no document) carry a reason
    // and a user, from the version that has them.
    bool conAjustes = false;
    if (!recorrer(c,
                  QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KVR_MONEDERO_PV' "
                                 "AND RDB$FIELD_NAME = 'AJUSTE_ID'"),
                  [&](const db::Recordset &) { conAjustes = true; }, origen))
        return false;

    QString filtro;
    if (desde.isValid())
        filtro += QStringLiteral(" AND M.FECHA >= ") + db::FechaSql(desde);
    if (hasta.isValid())
        filtro += QStringLiteral(" AND M.FECHA <= ") + db::FechaSql(hasta);
    // Within a day, documents in the order they were made; a document's lines
    // before its wallet payments, and those in the order they were written
    // (the record's place: the ledger has no row number), so a payment
    // lowered later follows the payment.
    const QString sql =
        QStringLiteral("SELECT M.FECHA, M.DOCTO_PV_ID, D.FOLIO, M.TIPO_DOCTO, M.DOCTO_PV_DET_ID, "
                       "DET.POSICION, DET.CLAVE_ARTICULO, A.NOMBRE AS ARTICULO, M.PCTJE_MONEDERO, "
                       "M.ENTRADAS_IMPORTE, M.SALIDAS_IMPORTE, %3 "
                       "FROM KVR_MONEDERO_PV M "
                       "LEFT JOIN DOCTOS_PV D ON (D.DOCTO_PV_ID = M.DOCTO_PV_ID) "
                       "LEFT JOIN DOCTOS_PV_DET DET ON (DET.DOCTO_PV_DET_ID = M.DOCTO_PV_DET_ID) "
                       "LEFT JOIN ARTICULOS A ON (A.ARTICULO_ID = DET.ARTICULO_ID) %4"
                       "WHERE M.CLIENTE_ID = %1%2 "
                       "ORDER BY M.FECHA, M.DOCTO_PV_ID, DET.POSICION NULLS LAST, M.DOCTO_PV_DET_ID NULLS LAST, "
                       "M.RDB$DB_KEY")
            .arg(id, filtro,
                 conAjustes ? QStringLiteral("J.MOTIVO, J.USUARIO")
                            : QStringLiteral("CAST(NULL AS VARCHAR(1)) AS MOTIVO, CAST(NULL AS VARCHAR(1)) AS USUARIO"),
                 conAjustes ? QStringLiteral("LEFT JOIN KVR_MONEDERO_AJUSTES J ON (J.AJUSTE_ID = M.AJUSTE_ID) ")
                            : QString());
    qint64 saldo = saldoAnterior_;
    return recorrer(c, sql, [&](const db::Recordset &rs) {
        MovimientoMonedero m;
        m.fecha = fechaDe(rs.campo(QStringLiteral("FECHA")));
        m.doctoId = static_cast<int>(rs.campo(QStringLiteral("DOCTO_PV_ID")).aEntero());
        m.folio = rs.campo(QStringLiteral("FOLIO")).aTexto().trimmed();
        const bool conLinea = !rs.campo(QStringLiteral("DOCTO_PV_DET_ID")).esNulo();
        if (conLinea) {
            m.linea = static_cast<int>(rs.campo(QStringLiteral("POSICION")).aEntero());
            m.claveArticulo = rs.campo(QStringLiteral("CLAVE_ARTICULO")).aTexto().trimmed();
            m.articulo = rs.campo(QStringLiteral("ARTICULO")).aTexto().trimmed();
            m.pctje = rs.campo(QStringLiteral("PCTJE_MONEDERO")).aTexto();
        }
        m.abono = Centavos(rs.campo(QStringLiteral("ENTRADAS_IMPORTE")));
        m.cargo = Centavos(rs.campo(QStringLiteral("SALIDAS_IMPORTE")));
        if (!rs.campo(QStringLiteral("MOTIVO")).esNulo())
            m.articulo = QStringLiteral("%1 (%2)").arg(rs.campo(QStringLiteral("MOTIVO")).aTexto().trimmed(),
                                                   rs.campo(QStringLiteral("USUARIO")).aTexto().trimmed());
        m.clase = claseDe(rs.campo(QStringLiteral("TIPO_DOCTO")).aTexto().trimmed(), conLinea, m.abono, m.cargo);
        saldo += m.abono - m.cargo;
        m.saldo = saldo;
        movtos_.append(m);
    }, origen);
}

QVector<PuntoSaldo> EstadoCuentaMonedero::PuntosSaldo() const
{
    QVector<PuntoSaldo> p;
    if (desde_.isValid())
        p.append({desde_, saldoAnterior_});
    for (const MovimientoMonedero &m : movtos_) {
        if (!p.isEmpty() && p.last().fecha == m.fecha)
            p.last().saldo = m.saldo;
        else
            p.append({m.fecha, m.saldo});
    }
    // A flat line to the end of the range rather than a lone point.
    if (hasta_.isValid() && !p.isEmpty() && p.last().fecha < hasta_)
        p.append({hasta_, p.last().saldo});
    return p;
}

QString EstadoCuentaMonedero::Csv() const
{
    QString t = LineaCsv({QStringLiteral("FECHA"), QStringLiteral("DOCTO_PV_ID"), QStringLiteral("FOLIO"),
                          QStringLiteral("TIPO"), QStringLiteral("LINEA"), QStringLiteral("CLAVE_ARTICULO"),
                          QStringLiteral("ARTICULO"), QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("ABONO"),
                          QStringLiteral("CARGO"), QStringLiteral("SALDO")});
    if (desde_.isValid())
        t += LineaCsv({desde_.toString(Qt::ISODate), QString(), QString(), TextoClase(ClaseMovto::SaldoAnterior),
                       QString(), QString(), QString(), QString(), QString(), QString(),
                       TextoImporte(saldoAnterior_)});
    for (const MovimientoMonedero &m : movtos_)
        t += LineaCsv({m.fecha.toString(Qt::ISODate), m.doctoId ? QString::number(m.doctoId) : QString(), m.folio, TextoClase(m.clase),
                       m.linea > 0 ? QString::number(m.linea) : QString(), m.claveArticulo, m.articulo, m.pctje,
                       TextoImporte(m.abono), TextoImporte(m.cargo), TextoImporte(m.saldo)});
    return t;
}

bool LeerCifrasMonedero(CifrasMonedero &cifras, bool avisar, const QDate &hoy)
{
    OrigenLectura pantalla;
    pantalla.avisar = avisar;
    return LeerCifrasMonedero(cifras, pantalla, hoy);
}

QString ConsultaTotalSaldosAl(const QDate &dia, bool conTotalesMes, SentidoSaldo sentido)
{
    if (conTotalesMes && sentido == SentidoSaldo::DesdeHoy) {
        // Today's running balances less the months after dia's (their totals)
        // and the rest of dia's month (its ledger rows).
        const QDate siguiente = QDate(dia.year(), dia.month(), 1).addMonths(1);
        return QStringLiteral(
                   "SELECT COALESCE(SUM(SALDO), 0) AS TOTAL, COUNT(IIF(SALDO <> 0, 1, NULL)) AS CLIENTES "
                   "FROM (SELECT CLIENTE_ID, SUM(IMPORTE) AS SALDO FROM ("
                   "SELECT CLIENTE_ID, SALDO AS IMPORTE FROM KVR_MONEDERO_SALDOS UNION ALL "
                   "SELECT CLIENTE_ID, PAGOS - ABONOS FROM KVR_MONEDERO_MESES WHERE MES >= %1 UNION ALL "
                   "SELECT CLIENTE_ID, SALIDAS_IMPORTE - ENTRADAS_IMPORTE FROM KVR_MONEDERO_PV "
                   "WHERE FECHA > %2 AND FECHA < %1) GROUP BY CLIENTE_ID)")
            .arg(db::FechaSql(siguiente), db::FechaSql(dia));
    }
    // Whole months come from the monthly totals; only the rows of a month not
    // yet ended by dia are read from the ledger (none when dia ends its month).
    const QDate mes(dia.year(), dia.month(), 1);
    const QDate corte = dia == mes.addMonths(1).addDays(-1) ? mes.addMonths(1) : mes;
    const QString desdeLibro = conTotalesMes ? QStringLiteral("FECHA >= %1 AND ").arg(db::FechaSql(corte)) : QString();
    const QString meses = conTotalesMes ? QStringLiteral("SELECT CLIENTE_ID, ABONOS - PAGOS AS IMPORTE FROM "
                                                         "KVR_MONEDERO_MESES WHERE MES < %1 UNION ALL ")
                                              .arg(db::FechaSql(corte))
                                        : QString();
    return QStringLiteral("SELECT COALESCE(SUM(SALDO), 0) AS TOTAL, COUNT(IIF(SALDO <> 0, 1, NULL)) AS CLIENTES "
                          "FROM (SELECT CLIENTE_ID, SUM(IMPORTE) AS SALDO FROM (%1"
                          "SELECT CLIENTE_ID, ENTRADAS_IMPORTE - SALIDAS_IMPORTE AS IMPORTE FROM KVR_MONEDERO_PV "
                          "WHERE %2FECHA <= %3) GROUP BY CLIENTE_ID)")
        .arg(meses, desdeLibro, db::FechaSql(dia));
}

bool LeerCifrasMonedero(CifrasMonedero &cifras, OrigenLectura &origen, const QDate &hoy, const QDate &al)
{
    cifras = CifrasMonedero();
    db::Conexion c;
    if (!conectar(c, origen))
        return false;
    const qint64 version = versionMonedero(c, origen);
    const bool conTotalesMes = version >= kVersionTotalesMes;
    // Up to today the running balances hold the total; a past day's comes from the ledger.
    const bool pasado = al.isValid() && al < hoy;
    cifras.al = pasado ? al : hoy;
    SentidoSaldo sentido = SentidoSaldo::DesdeElInicio;
    if (pasado && conTotalesMes) {
        // Down from today when fewer months lie after al than before it.
        const auto meses = [](const QDate &a, const QDate &b) { return (b.year() - a.year()) * 12 + b.month() - a.month(); };
        QDate primero;
        if (!recorrer(
                c, QStringLiteral("SELECT MIN(MES) FROM KVR_MONEDERO_MESES"),
                [&](const db::Recordset &rs) { primero = fechaDe(rs.campo(0)); }, origen))
            return false;
        if (primero.isValid() && meses(al, hoy) <= meses(primero, al))
            sentido = SentidoSaldo::DesdeHoy;
    }
    // Today's figures also count, in the same pass, the customers with a
    // movement dated after today: without any, the chart's month needs no
    // correction below.
    qint64 despuesDeHoy = 1;
    if (!recorrer(c,
                  pasado ? ConsultaTotalSaldosAl(al, conTotalesMes, sentido)
                         : QStringLiteral("SELECT COALESCE(SUM(SALDO), 0) AS TOTAL, "
                                          "COUNT(IIF(SALDO <> 0, 1, NULL)) AS CLIENTES, "
                                          "COUNT(IIF(FECHA_ULT_MOVTO > %1, 1, NULL)) AS DESPUES "
                                          "FROM KVR_MONEDERO_SALDOS")
                               .arg(db::FechaSql(hoy)),
                  [&](const db::Recordset &rs) {
                      cifras.totalSaldos = Centavos(rs.campo(QStringLiteral("TOTAL")));
                      cifras.clientesConSaldo = static_cast<int>(rs.campo(QStringLiteral("CLIENTES")).aEntero());
                      if (!pasado)
                          despuesDeHoy = rs.campo(QStringLiteral("DESPUES")).aEntero();
                  },
                  origen))
        return false;

    const QDate primero = QDate(hoy.year(), hoy.month(), 1).addMonths(-11);
    const QDate mesHoy = QDate(hoy.year(), hoy.month(), 1);
    for (int i = 0; i < 12; ++i)
        cifras.meses.append({primero.addMonths(i), 0, 0});
    const auto ponerMes = [&](const QDate &mes, qint64 abonos, qint64 pagos) {
        const int i = (mes.year() - primero.year()) * 12 + mes.month() - primero.month();
        if (i >= 0 && i < cifras.meses.size()) {
            cifras.meses[i].abonos = abonos;
            cifras.meses[i].pagos = pagos;
        }
    };
    const auto ponerFila = [&](const QDate &mes, const db::Recordset &rs) {
        ponerMes(mes, Centavos(rs.campo(QStringLiteral("ABONOS"))), Centavos(rs.campo(QStringLiteral("PAGOS"))));
    };
    if (!conTotalesMes)
        // Lines carry credits (a return's debit takes one back); rows without a
        // line are the wallet payments. Unposted documents net to zero.
        return recorrer(
            c,
            QStringLiteral("SELECT EXTRACT(YEAR FROM FECHA) AS ANIO, EXTRACT(MONTH FROM FECHA) AS MES, "
                           "SUM(IIF(DOCTO_PV_DET_ID IS NULL, 0, ENTRADAS_IMPORTE - SALIDAS_IMPORTE)) AS ABONOS, "
                           "SUM(IIF(DOCTO_PV_DET_ID IS NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)) AS PAGOS "
                           "FROM KVR_MONEDERO_PV WHERE FECHA >= %1 AND FECHA <= %2 GROUP BY 1, 2")
                .arg(db::FechaSql(primero), db::FechaSql(hoy)),
            [&](const db::Recordset &rs) {
                ponerFila(QDate(static_cast<int>(rs.campo(QStringLiteral("ANIO")).aEntero()),
                                static_cast<int>(rs.campo(QStringLiteral("MES")).aEntero()), 1),
                          rs);
            },
            origen);

    // The same figures from the company's monthly totals, or else the
    // customers', which count the ledger rows the same way.
    if (version >= kVersionTotalesEmpresa) {
        try {
            for (const MesMonedero &m : LeerMesesEmpresa(c))
                ponerMes(m.mes, m.abonos, m.pagos);
        } catch (const db::DbError &e) {
            return fallar(origen, e.descripcion);
        }
    } else if (!recorrer(
                   c,
                   QStringLiteral("SELECT MES, SUM(ABONOS) AS ABONOS, SUM(PAGOS) AS PAGOS FROM KVR_MONEDERO_MESES "
                                  "WHERE MES >= %1 AND MES <= %2 GROUP BY MES")
                       .arg(db::FechaSql(primero), db::FechaSql(mesHoy)),
                   [&](const db::Recordset &rs) { ponerFila(fechaDe(rs.campo(QStringLiteral("MES"))), rs); }, origen)) {
        return false;
    }
    if (despuesDeHoy == 0)
        return true;
    // A total holds its whole month, so what the ledger dates after hoy in
    // hoy's month comes off again. Only a customer whose last movement is
    // past hoy can have such rows; the outer join keeps the running balances
    // as the driving table, so the ledger is read through its customer index.
    return recorrer(
        c,
        QStringLiteral("SELECT "
                       "COALESCE(SUM(IIF(M.DOCTO_PV_DET_ID IS NULL, 0, M.ENTRADAS_IMPORTE - M.SALIDAS_IMPORTE)), 0) "
                       "AS ABONOS, "
                       "COALESCE(SUM(IIF(M.DOCTO_PV_DET_ID IS NULL, M.SALIDAS_IMPORTE - M.ENTRADAS_IMPORTE, 0)), 0) "
                       "AS PAGOS "
                       "FROM KVR_MONEDERO_SALDOS S LEFT JOIN KVR_MONEDERO_PV M ON M.CLIENTE_ID = S.CLIENTE_ID "
                       "AND M.FECHA > %1 AND M.FECHA < %2 WHERE S.FECHA_ULT_MOVTO > %1")
            .arg(db::FechaSql(hoy), db::FechaSql(mesHoy.addMonths(1))),
        [&](const db::Recordset &rs) {
            cifras.meses.last().abonos -= Centavos(rs.campo(QStringLiteral("ABONOS")));
            cifras.meses.last().pagos -= Centavos(rs.campo(QStringLiteral("PAGOS")));
        },
        origen);
}

} // namespace sx
