// SPDX-License-Identifier: Apache-2.0
// What the wallet costs the point of sale, and whether a customer's balance
// stays index-driven as the ledger grows:
//   bench_monedero [documentos] [--sin-libro] [--chico]
// It builds stand-in company databases in a temp folder and prints timings.
// At full size (by hand) it exits 1 when a median ratio misses its goal;
// --chico (CTest) runs a few documents and a small ledger with the checks of
// the work only, no goal.
#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "erpsim/Erpsim.h"
#include "schema/Instalador.h"
#include "schema/Verificacion.h"
#include "ui/Mensajes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <numeric>
#include <vector>

namespace {

using namespace sx;

// Benchmarks the wallet on temporary company databases built with erpsim. It compares posting a
// 10-line sale with and without the wallet against inserting the same ledger rows directly. It
// then compares a customer's balance and whole tickets in a large and a small ledger. Every run is
// timed per transaction, and the interleaved runs keep one open connection per database so the
// engine's per-attachment read and page-fetch counters can be diffed around them. main runs the
// posting part first, then the ledger part, and folds both goal results into the exit code;
// Instalar sets the shared connection state each install needs.
struct Silencio : Mensajero {
    // Only error messages reach stderr, and every message gets its default answer, so installs
    // never wait for input.
    Respuesta mostrar(const Mensaje &m) override
    {
        if (m.icono == Icono::Error)
            std::fprintf(stderr, "mensaje: %s\n", qUtf8Printable(m.texto));
        return m.predeterminada;
    }
};

// A failure of the work exits with 1, the same code as a missed goal.
[[noreturn]] void Fallar(const QString &que)
{
    std::fprintf(stderr, "bench_monedero: %s\n", qUtf8Printable(que));
    std::exit(1);
}

void Exigir(const erpsim::Resultado &r, const char *que)
{
    if (!r.ok)
        Fallar(QString::fromLatin1(que) + QStringLiteral(": ") + r.error);
}

QString Cadena(const QString &ruta)
{
    // Every connection is to a database file path, in dialect 3 and without waiting on locks.
    return QStringLiteral("Dbname=") + ruta + QStringLiteral(";NoWait=Y;Dialect=3;PWD=;UID=SYSDBA");
}

struct Medida {
    double media = 0, mediana = 0, minimo = 0;
};

// The vector is taken by value so it can be sorted here. The median is the element at size / 2,
// the upper one for an even count: {1, 2, 3, 4} gives 3. An empty list gives all zeros.
Medida Resumir(std::vector<double> ms)
{
    Medida m;
    if (ms.empty())
        return m;
    std::sort(ms.begin(), ms.end());
    m.media = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
    m.mediana = ms[ms.size() / 2];
    m.minimo = ms.front();
    return m;
}

// Times trabajo(i) for i in [0, n), each one transaction on one open connection.
Medida Medir(const QString &ruta, int n, const std::function<void(db::Conexion &, int)> &trabajo)
{
    // One connection serves all n transactions, so connecting is never timed.
    db::Conexion c;
    c.setConnectionString(Cadena(ruta));
    c.abrir();
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        c.beginTrans();
        trabajo(c, i);
        c.commitTrans();
        // Each time covers begin, the work and the commit, in milliseconds.
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    c.cerrar();
    return Resumir(ms);
}

// Records read by this attachment, per table: sequential (natural) and
// through an index, from the engine's own monitoring tables. Each call is a
// transaction of its own, since a transaction sees one monitoring snapshot.
struct Lecturas {
    // Both counters are cumulative since the attachment opened, so callers diff two readings with
    // Diferencia.
    qint64 secuenciales = 0, indexadas = 0;
};
using LecturasPorTabla = std::map<QString, Lecturas>;

LecturasPorTabla LeerLecturas(db::Conexion &c)
{
    c.beginTrans();
    db::Recordset rs;
    // TRIM is needed because table names come back padded, and padded names would not match the
    // keys that ImprimirLecturas looks up.
    c.consultar(QStringLiteral("SELECT TRIM(T.MON$TABLE_NAME), R.MON$RECORD_SEQ_READS, R.MON$RECORD_IDX_READS "
                               "FROM MON$ATTACHMENTS A JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID "
                               "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
                               "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
                rs);
    LecturasPorTabla l;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        l[rs.campo(0).aTexto()] = Lecturas{rs.campo(1).aEntero(), rs.campo(2).aEntero()};
    c.commitTrans();
    return l;
}

// A table absent from antes counts from zero. Tables read before but not after are dropped, as are
// tables whose counts did not change, so only the reads of the measured work remain.
LecturasPorTabla Diferencia(const LecturasPorTabla &antes, const LecturasPorTabla &despues)
{
    LecturasPorTabla d;
    for (const auto &[tabla, l] : despues) {
        const auto a = antes.find(tabla);
        const Lecturas previas = a == antes.end() ? Lecturas{} : a->second;
        const Lecturas x{l.secuenciales - previas.secuenciales, l.indexadas - previas.indexadas};
        if (x.secuenciales || x.indexadas)
            d[tabla] = x;
    }
    return d;
}

// Page fetches of this attachment so far (its own monitoring snapshot, in a
// transaction of its own).
qint64 LeerFetches(db::Conexion &c)
{
    c.beginTrans();
    db::Recordset rs;
    c.consultar(QStringLiteral("SELECT I.MON$PAGE_FETCHES FROM MON$IO_STATS I JOIN MON$ATTACHMENTS A "
                               "ON A.MON$STAT_ID = I.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
                rs);
    // An attachment with no row reads as 0 fetches.
    const qint64 f = rs.eof() ? 0 : rs.campo(0).aEntero();
    c.commitTrans();
    return f;
}

// The wallet's tables and the ERP tables it reads, per unit of work.
void ImprimirLecturas(const LecturasPorTabla &l, int veces, const char *unidad)
{
    // A table missing from the map prints as zero reads.
    static const char *const tablas[] = {
        "KVR_MONEDERO_PV", "KVR_MONEDERO_SALDOS", "KVR_MONEDERO_DOCTOS", "KVR_MONEDERO_MESES",
        "DOCTOS_PV",       "DOCTOS_PV_DET",       "DOCTOS_PV_COBROS",    "CLIENTES",
        "LIBRES_CLIENTES"};
    std::printf("    records read per %s (sequential / indexed), from MON$RECORD_STATS of the attachment:\n", unidad);
    for (const char *t : tablas) {
        const auto x = l.find(QString::fromLatin1(t));
        const Lecturas r = x == l.end() ? Lecturas{} : x->second;
        // Counts are divided by veces to give reads per unit; for example, 2000 indexed reads over
        // 100 tickets print as 20.0.
        std::printf("      %-22s %10.1f / %10.1f\n", t, double(r.secuenciales) / veces, double(r.indexadas) / veces);
    }
}

// Times each piece of work for i in [0, n), the pieces taking turns for every
// i, each on its own open connection and in a transaction of its own.
// With lecturas, also what each piece read, per table.
std::vector<Medida> MedirIntercalado(
    const std::vector<std::pair<QString, std::function<void(db::Conexion &, int)>>> &trabajos, int n,
    std::vector<LecturasPorTabla> *lecturas = nullptr, std::vector<double> *fetches = nullptr)
{
    // One connection per piece, kept open for the whole run, so each piece's monitoring counters
    // cover only its own work.
    std::vector<std::unique_ptr<db::Conexion>> conexiones;
    for (const auto &t : trabajos) {
        conexiones.push_back(std::make_unique<db::Conexion>());
        conexiones.back()->setConnectionString(Cadena(t.first));
        conexiones.back()->abrir();
    }
    std::vector<LecturasPorTabla> antes;
    // Baselines are read before any timed work, on the same connections the work will use.
    if (lecturas)
        for (auto &c : conexiones)
            antes.push_back(LeerLecturas(*c));
    std::vector<qint64> fetchesAntes;
    if (fetches)
        for (auto &c : conexiones)
            fetchesAntes.push_back(LeerFetches(*c));
    std::vector<std::vector<double>> ms(trabajos.size());
    // The document index is the outer loop, so piece 0, then 1, then 2 run for document 0 before
    // any runs for document 1.
    for (int i = 0; i < n; ++i)
        for (size_t k = 0; k < trabajos.size(); ++k) {
            db::Conexion &c = *conexiones[k];
            QElapsedTimer t;
            t.start();
            c.beginTrans();
            trabajos[k].second(c, i);
            c.commitTrans();
            ms[k].push_back(t.nsecsElapsed() / 1e6);
        }
    if (fetches) {
        // Less the one reading of the counter itself that falls inside the range.
        fetches->clear();
        for (size_t k = 0; k < trabajos.size(); ++k) {
            const qint64 lectura = LeerFetches(*conexiones[k]);
            // A second reading measures what one reading costs. For example, with a baseline of
            // 1000, a closing reading of 5030 and a second one of 5060, the cost is 30, and the
            // work is (5030 - 1000 - 30) / n fetches per unit.
            const qint64 otra = LeerFetches(*conexiones[k]) - lectura;
            fetches->push_back(double(lectura - fetchesAntes[k] - otra) / n);
        }
    }
    if (lecturas) {
        lecturas->clear();
        for (size_t k = 0; k < trabajos.size(); ++k)
            lecturas->push_back(Diferencia(antes[k], LeerLecturas(*conexiones[k])));
    }
    std::vector<Medida> medidas;
    for (size_t k = 0; k < trabajos.size(); ++k) {
        // Connections are closed only after every counter has been read.
        conexiones[k]->cerrar();
        medidas.push_back(Resumir(ms[k]));
    }
    return medidas;
}

void Instalar(const QString &carpeta, const QString &empresa)
{
    // The install reads the shared connection state, so user, data folder and company must be set
    // before F_ConectarMonedero runs.
    db::EstadoConexion &e = db::Estado();
    e.UsuarioBD = QStringLiteral("SYSDBA");
    e.CarpetaDatos = carpeta + QLatin1Char('/');
    e.EmpresaActual = empresa;
    F_ConectarMonedero();
    // Anything short of kVersionMonedero ends the benchmark, since every later step writes to the
    // wallet's tables.
    if (VersionInstalada() != kVersionMonedero)
        Fallar(QStringLiteral("la instalación no llegó a la versión %1").arg(kVersionMonedero));
}

int Id(const QString &ruta, const QString &sql)
{
    QString error;
    const int id = static_cast<int>(erpsim::LeerValor(ruta, sql, &error).aEntero());
    // Any error text fails the run, whatever value was read.
    if (!error.isEmpty())
        Fallar(error + QStringLiteral(": ") + sql);
    return id;
}

std::vector<int> Ids(const QString &ruta, const QString &sql)
{
    erpsim::Consulta q = erpsim::Consultar(ruta, sql);
    if (!q.ok)
        Fallar(q.error);
    std::vector<int> ids;
    for (q.rs.moveFirst(); !q.rs.eof(); q.rs.moveNext())
        ids.push_back(static_cast<int>(q.rs.campo(0).aEntero()));
    // An empty result fails here, so callers can take the modulo of the list's size without
    // dividing by zero.
    if (ids.empty())
        Fallar(QStringLiteral("sin filas: ") + sql);
    return ids;
}

// ---- Posting a 10-line sale ------------------------------------------------

// The wallet configured as an office would: a method, every customer type,
// one active policy. Returns the method's id.
int ConfigurarMonedero(const QString &ruta)
{
    // The method's id is looked up by name afterwards, so the -1 given here is never used as the
    // id.
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE) VALUES (-1, 'Monedero')")),
           "forma");
    const int monedero = erpsim::IdPorNombre(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Monedero"));
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO VALUES (%1, 'S')").arg(monedero)), "marca");
    // Every existing customer type is enabled, so any customer can take part.
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES SELECT TIPO_CLIENTE_ID, 'S' FROM TIPOS_CLIENTES")),
           "tipos");
    // One active policy of 3% that applies to all articles.
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, "
                                                 "PCTJE_MONEDERO, ACTIVO) VALUES (-1, 'General', 3, 'S')")),
           "política");
    return monedero;
}

// Whether posting with the wallet met its goal against the direct inserts.
bool BancoAplicacion(const QString &carpeta, int documentos)
{
    // Both companies are built from the same options, so their articles and customers are meant to
    // match; this is checked below.
    erpsim::Opciones o;
    o.articulos = 2000;
    o.clientes = 300;
    o.escriturasAsincronas = true;
    const QString con = QStringLiteral("CON"), sin = QStringLiteral("SIN");
    Exigir(erpsim::CrearEmpresa(carpeta, con, o), "empresa con monedero");
    Exigir(erpsim::CrearEmpresa(carpeta, sin, o), "empresa sin monedero");
    const QString rutaCon = erpsim::RutaEmpresa(carpeta, con), rutaSin = erpsim::RutaEmpresa(carpeta, sin);
    // Only CON gets the wallet, so SIN keeps the ERP's posting as it was before the install.
    Instalar(carpeta, con);

    // The wallet configured, with line and article percentages on its policy.
    const int monedero = ConfigurarMonedero(rutaCon);
    // Only one policy exists at this point, so this single-value read is unambiguous.
    const int politica = Id(rutaCon, QStringLiteral("SELECT POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO"));
    Exigir(erpsim::Ejecutar(rutaCon, QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS_LINEAS (MONEDERO_ART_LINEA_ID, "
                                                    "POLITICA_MONEDERO_ID, LINEA_ARTICULO_ID, PCTJE_MONEDERO) "
                                                    "SELECT FIRST 5 -1, %1, LINEA_ARTICULO_ID, 4 FROM LINEAS_ARTICULOS")
                                          .arg(politica)),
           "líneas");
    Exigir(erpsim::Ejecutar(rutaCon, QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS (MONEDERO_ART_ID, POLITICA_MONEDERO_ID, "
                                                    "ARTICULO_ID, PCTJE_MONEDERO) SELECT FIRST 300 -1, %1, ARTICULO_ID, 6 "
                                                    "FROM ARTICULOS ORDER BY ARTICULO_ID DESC")
                                          .arg(politica)),
           "artículos");
    // Every customer starts with a balance, so the sales can pay with the wallet.
    const int docSaldo = erpsim::CrearDocumento(rutaCon, erpsim::Documento{}).id;
    // Each customer starts with 100000 in the wallet, which covers the 20 each sale pays from it.
    Exigir(erpsim::Ejecutar(rutaCon, QStringLiteral("INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, CLIENTE_ID, FECHA, "
                                                    "ENTRADAS_IMPORTE) SELECT %1, 'V', CLIENTE_ID, CURRENT_DATE, 100000 "
                                                    "FROM CLIENTES")
                                          .arg(docSaldo)),
           "saldo inicial");

    const int efectivoCon = erpsim::IdPorNombre(rutaCon, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
    const int efectivoSin = erpsim::IdPorNombre(rutaSin, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
    const std::vector<int> articulos = Ids(rutaCon, QStringLiteral("SELECT ARTICULO_ID FROM ARTICULOS ORDER BY 1"));
    const std::vector<int> clientes = Ids(rutaCon, QStringLiteral("SELECT CLIENTE_ID FROM CLIENTES ORDER BY 1"));
    // The same article ids must exist in both companies, or the same document could not be created
    // in both.
    if (articulos != Ids(rutaSin, QStringLiteral("SELECT ARTICULO_ID FROM ARTICULOS ORDER BY 1")))
        Fallar(QStringLiteral("las dos empresas no tienen los mismos artículos"));

    std::vector<int> doctosCon, doctosSin;
    for (int i = 0; i < documentos; ++i) {
        erpsim::Documento d;
        d.tipo = 'V';
        // Customers are spread across the list: with 300 customers, i = 3 picks the 21st.
        d.clienteId = clientes[(i * 7) % clientes.size()];
        double total = 0;
        for (int k = 0; k < 10; ++k) {
            erpsim::LineaDocto l;
            // Articles are spread by document and line: with 2000 articles, i = 1 and k = 2 give
            // 299.
            l.articuloId = articulos[(i * 37 + k * 131) % articulos.size()];
            l.unidades = 1 + (k % 3);
            l.precioConImpuesto = 10 + (i + k * 13) % 90;
            l.pctjeDescuento = (k % 4 == 0) ? 2 : 0;
            total += l.unidades * l.precioConImpuesto * (1 - l.pctjeDescuento / 100);
            d.lineas << l;
        }
        const double deMonedero = 20;
        // SIN pays all in cash. CON pays 20 from the wallet and the rest in cash, so both
        // documents have the same total.
        d.cobros = {{efectivoSin, total}};
        const erpsim::Resultado sinR = erpsim::CrearDocumento(rutaSin, d);
        Exigir(sinR, "documento sin monedero");
        doctosSin.push_back(sinR.id);
        d.cobros = {{efectivoCon, total - deMonedero}, {monedero, deMonedero}};
        const erpsim::Resultado conR = erpsim::CrearDocumento(rutaCon, d);
        Exigir(conR, "documento con monedero");
        doctosCon.push_back(conR.id);
    }
    // The same documents, unposted, for the direct inserts, and once more to
    // learn beforehand which rows the wallet writes.
    const QString rutaDirecta = carpeta + QStringLiteral("/DIRECTA.FDB");
    const QString rutaPrevia = carpeta + QStringLiteral("/PREVIA.FDB");
    // The copies are taken before anything is posted, so DIRECTA and PREVIA hold the same unposted
    // documents as CON.
    if (!QFile::copy(rutaCon, rutaDirecta) || !QFile::copy(rutaCon, rutaPrevia))
        Fallar(QStringLiteral("no se pudo copiar la base"));
    // Posting in PREVIA only produces the wallet rows that become the literal inserts; its times
    // are discarded.
    Medir(rutaPrevia, documentos, [&](db::Conexion &c, int i) {
        c.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(doctosCon[i]));
    });

    // The rows the wallet wrote, as literal inserts.
    std::vector<QStringList> inserciones(documentos);
    for (int i = 0; i < documentos; ++i) {
        erpsim::Consulta q = erpsim::Consultar(
            rutaPrevia, QStringLiteral("SELECT DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLIENTE_ID, FECHA, FORMA_COBRO_ID, "
                                       "PCTJE_MONEDERO, ENTRADAS_IMPORTE, SALIDAS_IMPORTE FROM KVR_MONEDERO_PV "
                                       "WHERE DOCTO_PV_ID = %1").arg(doctosCon[i]));
        if (!q.ok)
            Fallar(q.error);
        for (q.rs.moveFirst(); !q.rs.eof(); q.rs.moveNext()) {
            const auto v = [&](const char *campo) {
                const db::Valor x = q.rs.campo(QString::fromLatin1(campo));
                // Nulls become the NULL literal. The type and date are quoted in the insert
                // template, and every other value is pasted as text.
                return x.esNulo() ? QStringLiteral("NULL") : x.aTexto();
            };
            inserciones[i] << QStringLiteral("INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, "
                                             "CLIENTE_ID, FECHA, FORMA_COBRO_ID, PCTJE_MONEDERO, ENTRADAS_IMPORTE, "
                                             "SALIDAS_IMPORTE) VALUES (%1, '%2', %3, %4, '%5', %6, %7, %8, %9)")
                                  .arg(v("DOCTO_PV_ID"), v("TIPO_DOCTO"), v("DOCTO_PV_DET_ID"), v("CLIENTE_ID"),
                                       v("FECHA"), v("FORMA_COBRO_ID"), v("PCTJE_MONEDERO"), v("ENTRADAS_IMPORTE"),
                                       v("SALIDAS_IMPORTE"));
        }
    }
    // Total rows, used for the rows-per-document figure in the report.
    int filas = 0;
    for (const QStringList &l : inserciones)
        filas += l.size();

    // The three kinds of work take turns, document by document, so a busy
    // machine slows all of them alike and the ratios stay readable.
    const std::vector<Medida> m = MedirIntercalado(
        {{rutaSin,
          [&](db::Conexion &c, int i) {
              c.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(doctosSin[i]));
          }},
         {rutaCon,
          [&](db::Conexion &c, int i) {
              c.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(doctosCon[i]));
          }},
         {rutaDirecta,
          [&](db::Conexion &c, int i) {
              for (const QString &sql : inserciones[i])
                  c.ejecutar(sql);
          }}},
        documentos);
    // erp is the ERP's posting alone, monederoM is posting with the wallet, and directa is the
    // wallet's rows written by plain inserts.
    const Medida &erp = m[0], &monederoM = m[1], &directa = m[2];

    std::printf("Posting a 10-line sale with a wallet payment, %d documents, ms per document "
                "(median / mean / min):\n", documentos);
    std::printf("  ERP posting before the install   %7.3f / %7.3f / %7.3f\n", erp.mediana, erp.media, erp.minimo);
    std::printf("  posting with the wallet          %7.3f / %7.3f / %7.3f\n", monederoM.mediana, monederoM.media,
                monederoM.minimo);
    std::printf("  the same ledger rows inserted    %7.3f / %7.3f / %7.3f  (%.1f rows per document)\n", directa.mediana,
                directa.media, directa.minimo, double(filas) / documentos);
    std::printf("  wallet / ERP before: %.2f   wallet / direct inserts: %.2f (goal <= 1.3)   (medians)\n",
                monederoM.mediana / erp.mediana, monederoM.mediana / directa.mediana);
    std::printf("  wallet / direct inserts by minimum: %.2f\n", monederoM.minimo / directa.minimo);
    // Only the median ratio against the direct inserts decides this part: 2.6 ms against 2.0 ms
    // gives 1.30, which still passes.
    return monederoM.mediana / directa.mediana <= 1.3;
}

// ---- A customer's balance as the ledger grows ------------------------------

// tiempos, when given, gets the seconds the fill of the running balances and
// monthly totals and one verification took.
QString LlenarLedger(const QString &carpeta, const QString &empresa, int otrosClientes, int filasPorCliente,
                     int &clienteMedido, std::pair<double, double> *tiempos = nullptr)
{
    erpsim::Opciones o;
    o.articulos = 20;
    // The one extra customer is the measured one. It has the highest id, read below.
    o.clientes = otrosClientes + 1;
    o.escriturasAsincronas = true;
    Exigir(erpsim::CrearEmpresa(carpeta, empresa, o), "empresa del libro");
    const QString ruta = erpsim::RutaEmpresa(carpeta, empresa);
    Instalar(carpeta, empresa);
    ConfigurarMonedero(ruta);
    clienteMedido = Id(ruta, QStringLiteral("SELECT MAX(CLIENTE_ID) FROM CLIENTES"));
    // One document per customer holds that customer's rows; the rows of all
    // customers are written interleaved, as days of sales would leave them.
    erpsim::Consulta q = erpsim::Consultar(ruta, QStringLiteral("SELECT CLIENTE_ID FROM CLIENTES ORDER BY CLIENTE_ID DESC"));
    int llenos = 0;
    // The loop stops after otrosClientes + 1 documents, one per customer created.
    for (q.rs.moveFirst(); !q.rs.eof() && llenos <= otrosClientes; q.rs.moveNext(), ++llenos) {
        erpsim::Documento d;
        d.clienteId = static_cast<int>(q.rs.campo(0).aEntero());
        Exigir(erpsim::CrearDocumento(ruta, d), "documento del libro");
    }
    // In bulk, without the ledger's triggers, whose balances and monthly totals
    // are then filled from the ledger the way install steps 10, 11 and 15 fill them.
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_SALDOS INACTIVE")), "trigger inactivo");
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_MESES INACTIVE")), "trigger inactivo");
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_EMPRESA INACTIVE")), "trigger inactivo");
    // Each round inserts one row for every document, so each customer gets filasPorCliente rows
    // interleaved with all the others. For example, 99 other customers at 10000 rows give
    // 1,000,000 rows.
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE D INTEGER; "
                                                 "DECLARE C INTEGER; BEGIN WHILE (I < %1) DO BEGIN "
                                                 "FOR SELECT DOCTO_PV_ID, CLIENTE_ID FROM DOCTOS_PV INTO :D, :C DO "
                                                 "INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, CLIENTE_ID, "
                                                 "FECHA, PCTJE_MONEDERO, ENTRADAS_IMPORTE, SALIDAS_IMPORTE) VALUES "
                                                 "(:D, 'V', :C, CURRENT_DATE, 5, 1.25, 0.25); I = I + 1; END END")
                                       .arg(filasPorCliente)),
           "filas del libro");
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_SALDOS ACTIVE")), "trigger activo");
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_MESES ACTIVE")), "trigger activo");
    Exigir(erpsim::Ejecutar(ruta, QStringLiteral("ALTER TRIGGER KVR_MONEDERO_PV_EMPRESA ACTIVE")), "trigger activo");
    db::Conexion c;
    c.setConnectionString(Cadena(ruta));
    c.abrir();
    QElapsedTimer t;
    t.start();
    c.beginTrans();
    // The fill runs in one transaction, and its time is what tiempos->first reports.
    SaldosDesdeLibro(c);
    c.commitTrans();
    const double llenado = t.nsecsElapsed() / 1e9;
    t.restart();
    c.beginTrans();
    // Any customer whose running balance differs from the ledger fails the run, so the timings
    // always come from consistent data.
    if (!SaldosDistintos(c).isEmpty())
        Fallar(QStringLiteral("los saldos corrientes no cuadran con el libro en ") + empresa);
    c.commitTrans();
    if (tiempos)
        *tiempos = {llenado, t.nsecsElapsed() / 1e9};
    c.cerrar();
    return ruta;
}

Medida MedirSaldo(const QString &ruta, int cliente, int veces, QString &saldo, LecturasPorTabla *lecturas = nullptr)
{
    db::Conexion c;
    c.setConnectionString(Cadena(ruta));
    c.abrir();
    // Counters are read only when asked, so the warm-up calls skip them.
    const LecturasPorTabla antes = lecturas ? LeerLecturas(c) : LecturasPorTabla{};
    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer t;
        t.start();
        db::Recordset rs;
        c.consultar(QStringLiteral("SELECT SALDO_MONEDERO FROM KVR_CALC_SALDO_MON(%1, 'PV')").arg(cliente), rs);
        // Only the last call's balance is kept for the check.
        saldo = rs.campo(0).aTexto();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    if (lecturas)
        *lecturas = Diferencia(antes, LeerLecturas(c));
    c.cerrar();
    return Resumir(ms);
}

// The sizes of the ledger part: the full one, or a small one for CTest.
struct TamanoLibro {
    // In order: customers besides the measured one, ledger rows per customer, balance calls timed,
    // tickets timed, and warm-up tickets not counted.
    int otrosClientes, filasPorCliente, llamadas, ventas, previas;
};

// Whether posting in the large ledger met its goal against the small one.
bool BancoSaldo(const QString &carpeta, const TamanoLibro &n)
{
    int clienteGrande = 0, clienteChico = 0;
    QElapsedTimer t;
    t.start();
    std::pair<double, double> tiempos;
    const QString grande =
        LlenarLedger(carpeta, QStringLiteral("GRANDE"), n.otrosClientes, n.filasPorCliente, clienteGrande, &tiempos);
    // This time covers all of building GRANDE, including company creation, install, ledger and
    // verification.
    const double llenado = t.elapsed() / 1000.0;
    // CHICO has only the measured customer, with the same number of rows, so its balance must
    // match GRANDE's.
    const QString chico = LlenarLedger(carpeta, QStringLiteral("CHICO"), 0, n.filasPorCliente, clienteChico);
    const QString totalGrande = QString::number(Id(grande, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_PV")));
    const QString totalChico = QString::number(Id(chico, QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_PV")));

    QString saldoGrande, saldoChico;
    // The warm-up results are overwritten by the measured runs that follow.
    MedirSaldo(grande, clienteGrande, 5, saldoGrande);   // warm the cache
    MedirSaldo(chico, clienteChico, 5, saldoChico);
    LecturasPorTabla lecturasSaldo;
    const Medida g = MedirSaldo(grande, clienteGrande, n.llamadas, saldoGrande, &lecturasSaldo);
    const Medida c = MedirSaldo(chico, clienteChico, n.llamadas, saldoChico);
    // Each ledger row of the customer adds 1.25 - 0.25.
    for (const QString &saldo : {saldoGrande, saldoChico})
        if (std::llround(saldo.toDouble() * 100) != qint64(n.filasPorCliente) * 100)
            Fallar(QStringLiteral("saldo %1, no %2").arg(saldo).arg(n.filasPorCliente));

    std::printf("\nBalance of a customer with 10,000 ledger rows, 200 calls, ms per call (median / mean / min):\n");
    std::printf("  ledger of %s rows   %7.3f / %7.3f / %7.3f  (balance %s; filled in %.1f s)\n", qPrintable(totalGrande),
                g.mediana, g.media, g.minimo, qPrintable(saldoGrande), llenado);
    std::printf("  ledger of %s rows     %7.3f / %7.3f / %7.3f  (balance %s)\n", qPrintable(totalChico), c.mediana,
                c.media, c.minimo, qPrintable(saldoChico));
    std::printf("  large / small: %.2f (medians)\n", g.mediana / c.mediana);
    std::printf(
        "  in the large ledger the running balances and monthly totals filled as install steps 10 and 11 do in %.2f s, "
        "verified as saldexa-admin verify does in %.2f s\n",
        tiempos.first, tiempos.second);
    std::printf("  KVR_CALC_SALDO_MON in the large ledger:\n");
    ImprimirLecturas(lecturasSaldo, n.llamadas, "call");

    // Whole tickets as a till writes them, each one transaction: the header,
    // three lines, a cash and a wallet payment (the wallet's check fires
    // there), the posting and the commit. Ten more each first, not counted,
    // warm the caches.
    const int ventas = n.ventas, previas = n.previas;
    // Method and article ids are looked up once per company, and the returned work captures them
    // by value.
    const auto ticket = [](const QString &ruta, int cliente) {
        const int monedero = erpsim::IdPorNombre(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Monedero"));
        const int efectivo = erpsim::IdPorNombre(ruta, QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
        const std::vector<int> articulos = Ids(ruta, QStringLiteral("SELECT ARTICULO_ID FROM ARTICULOS ORDER BY 1"));
        return [=](db::Conexion &con, int i) {
            const auto id = [&con] {
                db::Recordset rs;
                con.consultar(QStringLiteral("SELECT GEN_ID(ID_DOCTOS, 1) FROM RDB$DATABASE"), rs);
                return static_cast<int>(rs.campo(0).aEntero());
            };
            const int docto = id();
            // The folio is B followed by the id, so every ticket's folio is unique.
            con.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV (DOCTO_PV_ID, TIPO_DOCTO, FOLIO, FECHA, CLIENTE_ID, "
                                        "IMPORTE_NETO, TOTAL_IMPUESTOS) VALUES (%1, 'V', 'B%1', CURRENT_DATE, %2, 0, 0)")
                             .arg(docto)
                             .arg(cliente));
            double total = 0;
            for (int k = 0; k < 3; ++k) {
                const int unidades = 1 + k;
                // Prices run from 20 to 79. For i = 0 they are 20, 33 and 46, for a total of 1*20
                // + 2*33 + 3*46 = 224, of which 209 is paid in cash and 15 from the wallet.
                const int precio = 20 + (i + k * 13) % 60;
                total += unidades * precio;
                con.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV_DET (DOCTO_PV_DET_ID, DOCTO_PV_ID, ARTICULO_ID, "
                                            "UNIDADES, PRECIO_UNITARIO, PCTJE_IMPUESTO, PRECIO_UNITARIO_IMPTO, "
                                            "PCTJE_DSCTO, PRECIO_TOTAL_NETO, POSICION) VALUES (%1, %2, %3, %4, %5, 0, "
                                            "%5, 0, %6, %7)")
                                 .arg(id())
                                 .arg(docto)
                                 .arg(articulos[(i * 7 + k * 5) % articulos.size()])
                                 .arg(unidades)
                                 .arg(precio)
                                 .arg(unidades * precio)
                                 .arg(k + 1));
            }
            // The net amount is known only after the lines, so the header is updated before the
            // payments are written.
            con.ejecutar(QStringLiteral("UPDATE DOCTOS_PV SET IMPORTE_NETO = %1 WHERE DOCTO_PV_ID = %2").arg(total).arg(docto));
            for (const auto &[forma, importe] : {std::pair<int, double>{efectivo, total - 15}, {monedero, 15.0}})
                con.ejecutar(QStringLiteral("INSERT INTO DOCTOS_PV_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, "
                                            "FORMA_COBRO_ID, IMPORTE, IMPORTE_MON_DOC) VALUES (-1, %1, %2, %3, %3)")
                                     .arg(docto)
                                     .arg(forma)
                                     .arg(importe, 0, 'f', 2));
            // The posting runs in the ticket's own transaction, which MedirIntercalado commits.
            con.ejecutar(QStringLiteral("EXECUTE PROCEDURE APLICA_DOCTO_PV %1").arg(docto));
        };
    };
    const auto tg = ticket(grande, clienteGrande), tc = ticket(chico, clienteChico);
    // The warm-up tickets use connections of their own and are discarded. They still draw on the
    // measured customer's balance.
    MedirIntercalado({{grande, tg}, {chico, tc}}, previas);
    std::vector<LecturasPorTabla> lecturas;
    std::vector<double> fetches;
    // Reads and fetches come from the same run as the times, so the three describe the same
    // tickets.
    const std::vector<Medida> m = MedirIntercalado({{grande, tg}, {chico, tc}}, ventas, &lecturas, &fetches);
    struct {
        Medida medida;
        LecturasPorTabla lecturas;
    } pg{m[0], lecturas[0]}, pc{m[1], lecturas[1]};
    // A ratio above 1 means the large ledger costs more per ticket than the small one.
    const double tiempo = pg.medida.mediana / pc.medida.mediana, paginas = fetches[0] / fetches[1];
    std::printf("\nWhole tickets (header, 3 lines, 2 payments, posting, commit) of a customer with 10,000 ledger "
                "rows, %d tickets, ms per ticket (median / mean / min) and page fetches per ticket:\n", ventas);
    std::printf("  ledger of %s rows   %7.3f / %7.3f / %7.3f   %8.1f fetches\n", qPrintable(totalGrande),
                pg.medida.mediana, pg.medida.media, pg.medida.minimo, fetches[0]);
    std::printf("  ledger of %s rows     %7.3f / %7.3f / %7.3f   %8.1f fetches\n", qPrintable(totalChico),
                pc.medida.mediana, pc.medida.media, pc.medida.minimo, fetches[1]);
    std::printf("  large / small: time %.2f (medians; goal <= 1.1), page fetches %.2f (goal <= 1.1)   "
                "time by minimum: %.2f\n",
                tiempo, paginas, pg.medida.minimo / pc.medida.minimo);
    std::printf("  a whole ticket in the large ledger:\n");
    ImprimirLecturas(pg.lecturas, ventas, "ticket");
    std::printf("  a whole ticket in the small ledger:\n");
    ImprimirLecturas(pc.lecturas, ventas, "ticket");
    // Both time and page fetches must stay within 10% of the small ledger's.
    return tiempo <= 1.1 && paginas <= 1.1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Line buffering shows each line of the report as soon as it is printed, even when stdout is a
    // pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool chico = app.arguments().contains(QStringLiteral("--chico"));
    // Only a positive first argument sets the count. A first argument of --chico reads as 0, so
    // the default of 5 applies; without --chico the default is 200.
    const int documentos = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : chico ? 5 : 200;
    Silencio silencio;
    // Silencio stays installed for both parts and is removed before it goes out of scope.
    InstalarMensajero(&silencio);
    QTemporaryDir dir;
    if (!dir.isValid())
        Fallar(QStringLiteral("sin carpeta temporal"));
    bool metas = BancoAplicacion(dir.path(), documentos);
    // --sin-libro skips the large ledger, which takes a minute or two to build.
    if (!app.arguments().contains(QStringLiteral("--sin-libro")))
        metas = BancoSaldo(dir.path(), chico ? TamanoLibro{9, 100, 20, 5, 2} : TamanoLibro{99, 10000, 200, 100, 10})
                && metas;
    InstalarMensajero(nullptr);
    // At small size a missed goal still exits 0; only a failed check, through Fallar, exits 1.
    if (chico) {
        std::printf("\nSmall size: the work checked, the goals not.\n");
        return 0;
    }
    if (!metas) {
        std::fprintf(stderr, "bench_monedero: a median ratio missed its goal (see above)\n");
        return 1;
    }
    return 0;
}
