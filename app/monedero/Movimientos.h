// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the wallet holds, read from the company database without widgets: the
// customers' balances, one customer's statement with its running balance, the
// home view's figures, and their CSV text. The windows and saldexa-admin both
// use these, so the screen and the command line always agree.
//
// Amounts are kept in cents (qint64): sums stay exact and print with a point
// and two decimals whatever the locale.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <vector>

namespace sx::db {
class Valor;
}

namespace sx {

// An amount of the database (two decimals) in cents.
qint64 Centavos(const db::Valor &v);
// -1250 -> "-12.50".
QString TextoImporte(qint64 centavos);
// What windows show: -123456789 -> "-1,234,567.89". Files and the command line keep TextoImporte.
QString TextoImportePantalla(qint64 centavos);
// The one date form on screen: 29/10/2026.
inline const QString kFormatoFechaPantalla = QStringLiteral("dd/MM/yyyy");
QString TextoFechaPantalla(const QDate &fecha);
// The company's currency symbol: SIMBOLO of its default currency (MONEDAS,
// ES_PREDET = 'S'), read once per company database; empty when there is none
// or it cannot be read (nothing is shown).
QString SimboloMoneda();
// The one money form on screen: the symbol before the grouped amount, the sign
// first: -123456 with "$" -> "-$1,234.56".
QString TextoDinero(qint64 centavos, const QString &simbolo);
QString TextoDinero(qint64 centavos);
// The grid's display format for money columns: the symbol, then "#,##0.00".
QString FormatoDinero();
// One CSV field: quoted (quotes doubled) when it holds a comma, a quote or a line break.
QString CampoCsv(const QString &texto);
// Fields joined by commas, ended by CR LF.
QString LineaCsv(const QStringList &campos);

// Where a read takes its attachment and where its failure goes. The default
// reads the current company (Estado()) and shows a failure through Mensajes
// (avisar), so it belongs to the window's thread. Fondo(cadena) is a worker's
// read: its own attachment from a connection string copied on the window's
// thread, nothing shown and nothing shared written; a failure's text is left
// in error for the window to show.
struct OrigenLectura {
    QString cadena; // empty: the current company of Estado()
    bool avisar = true;
    QString error;
    static OrigenLectura Fondo(const QString &cadena);
};

// ---- Customers' balances ---------------------------------------------------

// The customers that take part in the wallet (type marked) or have ledger rows.
// Columns: CLIENTE_ID, NOMBRE, TIPO_CLIENTE, SALDO, FECHA_ULT_MOVTO (text
// yyyy-mm-dd, so it sorts as a date). Needs install step 10.
QString ConsultaSaldosClientes();

struct SaldoCliente {
    int clienteId = 0;
    QString nombre;
    QString tipo;
    qint64 saldo = 0;
    QDate ultimoMovto; // null: no movement
};

// The same customers and columns with each balance as it stood at the end of
// dia (the last movement up to that day): the monthly totals of the months
// before dia's, plus the ledger rows of dia's month up to dia. Needs install
// step 13 (the ledger's date index).
QString ConsultaSaldosAl(const QDate &dia);

// In name order; with al, the balances at the end of that day. False when the
// database could not be read (the message has been shown).
bool LeerSaldosClientes(QVector<SaldoCliente> &filas, const QDate &al = {});
// How a window orders names: the positions of nombres in its order.
using OrdenNombres = std::function<std::vector<int>(const QStringList &nombres)>;
// porNombre false: in customer number order (the database sorts nothing; a
// window that sorts the rows itself asks for this), or with ordenar in its
// order (today's names are ordered on a thread of their own while the
// balances are read).
bool LeerSaldosClientes(QVector<SaldoCliente> &filas, const QDate &al, OrigenLectura &origen, bool porNombre = true,
                        const OrdenNombres &ordenar = {});
QString CsvSaldos(const QVector<SaldoCliente> &filas);

// ---- One customer's statement ----------------------------------------------

enum class ClaseMovto {
    SaldoAnterior,
    Venta,
    Devolucion,
    PagoMonedero,
    PagoDevuelto, // a wallet payment given back (unposted, lowered or deleted)
    VentaCancelada,
    DevolucionCancelada,
    Ajuste
};
// "venta", "devolución", "pago con monedero", "pago devuelto al monedero", "venta cancelada", ..., "ajuste".
QString TextoClase(ClaseMovto clase);

struct MovimientoMonedero {
    QDate fecha;
    int doctoId = 0;
    QString folio;
    ClaseMovto clase = ClaseMovto::Venta;
    int linea = 0;          // position of the document line; 0 for none
    QString claveArticulo;
    QString articulo;
    QString pctje;          // as stored, e.g. "8"; empty for none
    qint64 abono = 0;       // credit
    qint64 cargo = 0;       // debit
    qint64 saldo = 0;       // running balance after this row
};

struct PuntoSaldo {
    QDate fecha;
    qint64 saldo = 0;
};

class EstadoCuentaMonedero {
public:
    // The movements of [desde, hasta] in date order, with the balance carried
    // in from before desde. A null desde starts at the first movement, a null
    // hasta ends at the last. False when the database could not be read (shown)
    // or the customer does not exist (Error() says so, nothing shown).
    bool Cargar(int clienteId, const QDate &desde = {}, const QDate &hasta = {});
    // The same from origen; a database failure goes where origen says.
    bool Cargar(OrigenLectura &origen, int clienteId, const QDate &desde, const QDate &hasta);

    int ClienteId() const { return clienteId_; }
    QString Nombre() const { return nombre_; }
    QString Tipo() const { return tipo_; }
    qint64 SaldoActual() const { return saldoActual_; }
    QDate Desde() const { return desde_; }
    QDate Hasta() const { return hasta_; }
    qint64 SaldoAnterior() const { return saldoAnterior_; }
    const QVector<MovimientoMonedero> &Movimientos() const { return movtos_; }
    QString Error() const { return error_; }

    // The balance at the end of each day with movements, after the carried-in
    // balance at desde (when there is a desde).
    QVector<PuntoSaldo> PuntosSaldo() const;
    // Oldest first, the running balance in the last column; a desde adds a
    // first row with the carried-in balance.
    QString Csv() const;

private:
    int clienteId_ = 0;
    QString nombre_, tipo_, error_;
    qint64 saldoActual_ = 0;
    qint64 saldoAnterior_ = 0;
    QDate desde_, hasta_;
    QVector<MovimientoMonedero> movtos_;
};

// ---- Home view figures -----------------------------------------------------

struct MesMonedero {
    QDate mes;          // first day of the month
    qint64 abonos = 0;  // credits earned less those taken back
    qint64 pagos = 0;   // spent with the wallet less what was given back
};

struct CifrasMonedero {
    QDate al;                 // the day the total and the count are at the end of
    qint64 totalSaldos = 0;   // owed to customers
    int clientesConSaldo = 0;
    QVector<MesMonedero> meses; // the 12 months ending with hoy's, oldest first
};

// avisar false: a failure shows nothing (the home view simply has no figures).
bool LeerCifrasMonedero(CifrasMonedero &cifras, bool avisar = true, const QDate &hoy = QDate::currentDate());
// The same from origen. With al before hoy the total owed and the customers
// with a balance are those at the end of that day (the monthly totals of the
// months it ends, that month's ledger rows up to it); the months stay hoy's.
bool LeerCifrasMonedero(CifrasMonedero &cifras, OrigenLectura &origen, const QDate &hoy, const QDate &al = {});
// The two ways to the balances at the end of a past day, equal while the
// running balances and the monthly totals agree with the ledger (what
// saldexa-admin verify checks): up through everything before it, or down from
// today's running balances through what came after it. A reader takes the one
// with fewer months to read, so a recent day costs little however long the
// shop's history.
enum class SentidoSaldo { DesdeElInicio, DesdeHoy };
// The total and the count of customers with a balance at the end of dia, from
// the ledger (through the monthly totals when the company keeps them; only
// then may it go DesdeHoy).
QString ConsultaTotalSaldosAl(const QDate &dia, bool conTotalesMes,
                              SentidoSaldo sentido = SentidoSaldo::DesdeElInicio);

} // namespace sx
