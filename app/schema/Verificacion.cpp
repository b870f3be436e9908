// SPDX-License-Identifier: Apache-2.0
#include "schema/Verificacion.h"

#include "db/Driver.h"
#include "schema/Scripts.h"

#include <set>

namespace sx {

namespace {

// The customer and month of every monthly total that differs from the
// ledger's sum, a missing total counting as zero; both sides limited by the
// same condition on CLIENTE_ID. One sort of both tables' rows: a join of the
// grouped ledger would run once per total.
QString MesesDistintos(const QString &filtro = {})
{
    // Each arm yields CLIENTE_ID, MES, ABONOS and PAGOS by position, and the outer query takes its
    // column names from the first arm, so MovimientosPorMes must return those four columns in that
    // order. The stored totals enter negated, so a month survives the grouping only when the two
    // sides disagree. For example, a ledger sum of 150 against a stored 100 leaves 50 and is kept.
    // An empty filter adds no WHERE clause to the table's side.
    return QStringLiteral("SELECT CLIENTE_ID, MES FROM (%1 UNION ALL "
                          "SELECT CLIENTE_ID, MES, -ABONOS, -PAGOS FROM KVR_MONEDERO_MESES%2) "
                          "GROUP BY CLIENTE_ID, MES HAVING SUM(ABONOS) <> 0 OR SUM(PAGOS) <> 0")
        .arg(schema::MovimientosPorMes(filtro), filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro);
}

// One pass over the ledger, grouped by customer, then one row per customer.
const char *const kComparacion =
    "SELECT C.CLIENTE_ID, C.NOMBRE, "
    "CAST(COALESCE(M.SALDO, 0) AS VARCHAR(24)), "
    "CAST(S.SALDO AS VARCHAR(24)), "
    "IIF(L.CLIENTE_ID IS NULL, NULL, CAST(COALESCE(L.SALDO_MONEDERO, 0) AS VARCHAR(24))), "
    "CAST(NULL AS VARCHAR(1)) "
    "FROM CLIENTES C "
    "LEFT JOIN (SELECT CLIENTE_ID, SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE) AS SALDO "
    "FROM KVR_MONEDERO_PV GROUP BY CLIENTE_ID) M ON M.CLIENTE_ID = C.CLIENTE_ID "
    "LEFT JOIN KVR_MONEDERO_SALDOS S ON S.CLIENTE_ID = C.CLIENTE_ID "
    "LEFT JOIN LIBRES_CLIENTES L ON L.CLIENTE_ID = C.CLIENTE_ID "
    // A customer never posted has no running balance row; that agrees with 0.
    "WHERE (S.CLIENTE_ID IS NULL AND COALESCE(M.SALDO, 0) <> 0) "
    "OR (S.CLIENTE_ID IS NOT NULL AND S.SALDO <> COALESCE(M.SALDO, 0)) "
    "OR (L.CLIENTE_ID IS NOT NULL AND COALESCE(L.SALDO_MONEDERO, 0) <> COALESCE(M.SALDO, 0)) "
    "ORDER BY C.CLIENTE_ID";

// The same for one customer, through the indices, with the months that differ.
QString ComparacionCliente(int clienteId)
{
    // The id goes into the SQL as its decimal digits twice: once for the customer row and once as
    // the month filter.
    const QString id = QString::number(clienteId);
    // Both placeholders are filled in one arg call, so a percent sequence inside the generated
    // month query is never taken for a placeholder. LIST over no differing months gives NULL,
    // which leaves the months field empty. The copy column is NULL without a LIBRES_CLIENTES row,
    // but it is the cast of zero when that row holds NULL.
    return QStringLiteral("SELECT C.CLIENTE_ID, C.NOMBRE, "
                          "CAST(COALESCE((SELECT SUM(M.ENTRADAS_IMPORTE - M.SALIDAS_IMPORTE) FROM KVR_MONEDERO_PV M "
                          "WHERE M.CLIENTE_ID = C.CLIENTE_ID), 0) AS VARCHAR(24)), "
                          "CAST(S.SALDO AS VARCHAR(24)), "
                          "IIF(L.CLIENTE_ID IS NULL, NULL, CAST(COALESCE(L.SALDO_MONEDERO, 0) AS VARCHAR(24))), "
                          "(SELECT LIST(LEFT(CAST(D.MES AS VARCHAR(10)), 7), ' ') FROM (%2 ORDER BY 2) D) "
                          "FROM CLIENTES C "
                          "LEFT JOIN KVR_MONEDERO_SALDOS S ON S.CLIENTE_ID = C.CLIENTE_ID "
                          "LEFT JOIN LIBRES_CLIENTES L ON L.CLIENTE_ID = C.CLIENTE_ID "
                          "WHERE C.CLIENTE_ID = %1")
        .arg(id, MesesDistintos(QStringLiteral("CLIENTE_ID = ") + id));
}

// A NULL column becomes an empty string, so emptiness is what marks an absent running balance,
// copy or month list for Cuadra and texto.
QString Texto(const db::Valor &v) { return v.esNulo() ? QString() : v.aTexto(); }

// Runs one query and maps its rows by position: id, name, ledger sum, running balance, copy and
// months. Both kComparacion, whose sixth column is always NULL, and ComparacionCliente have this
// shape.
QVector<SaldoDistinto> Leer(db::Conexion &c, const QString &sql)
{
    db::Recordset rs;
    c.consultar(sql, rs);
    QVector<SaldoDistinto> filas;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        SaldoDistinto d;
        d.clienteId = static_cast<int>(rs.campo(0).aEntero());
        d.nombre = Texto(rs.campo(1));
        d.libro = Texto(rs.campo(2));
        d.corriente = Texto(rs.campo(3));
        d.copia = Texto(rs.campo(4));
        d.meses = Texto(rs.campo(5));
        filas << d;
    }
    return filas;
}

// Decides from the per-customer texts whether the figures agree after all. For example, with a
// ledger of "0.00", no running balance row, no copy row and no months, all three tests pass and
// the customer is dropped.
bool Cuadra(const SaldoDistinto &d)
{
    // Without a running balance row, the customer agrees only when the ledger sums to zero. With a
    // row, the two are compared as the text the query cast, so equal amounts must cast to the same
    // characters.
    const bool corriente = d.corriente.isEmpty() ? d.libro.toDouble() == 0 : d.corriente == d.libro;
    const bool copia = d.copia.isEmpty() || d.copia == d.libro;
    // Any listed month keeps the customer, even when all the balances match.
    return corriente && copia && d.meses.isEmpty();
}

// Per document: its records (each marked when its debit is not what its
// payment row asks) beside its ledger rows. Records are few; the ledger is
// read once.
const char *const kDoctos =
    "SELECT G.DOCTO_PV_ID, D.TIPO_DOCTO, D.CLIENTE_ID, IIF(K.DOCTO_PV_ID IS NULL, 'N', 'S'), "
    "CAST(G.COBROS AS VARCHAR(24)), CAST(G.DEBITADO AS VARCHAR(24)), CAST(G.LIBRO AS VARCHAR(24)) "
    "FROM (SELECT DOCTO_PV_ID, SUM(COBROS) AS COBROS, SUM(DEBITADO) AS DEBITADO, SUM(LIBRO) AS LIBRO, "
    "SUM(NETO) AS NETO, SUM(MAL) AS MAL FROM ("
    "SELECT R.DOCTO_PV_ID, R.IMPORTE AS COBROS, R.DEBITADO, CAST(0 AS NUMERIC(15,2)) AS LIBRO, "
    "CAST(0 AS NUMERIC(15,2)) AS NETO, "
    "IIF(R.DEBITADO <> IIF(EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS A WHERE A.DOCTO_PV_ID = R.DOCTO_PV_ID), "
    "R.IMPORTE, 0) OR NOT EXISTS(SELECT 1 FROM DOCTOS_PV_COBROS P WHERE P.DOCTO_PV_COBRO_ID = R.DOCTO_PV_COBRO_ID "
    "AND P.DOCTO_PV_ID = R.DOCTO_PV_ID AND P.IMPORTE = R.IMPORTE AND P.FORMA_COBRO_ID = R.FORMA_COBRO_ID), 1, 0) AS MAL "
    "FROM KVR_MONEDERO_COBROS R "
    "UNION ALL "
    "SELECT DOCTO_PV_ID, 0, 0, IIF(DOCTO_PV_DET_ID IS NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0), "
    "ENTRADAS_IMPORTE - SALIDAS_IMPORTE, 0 FROM KVR_MONEDERO_PV WHERE DOCTO_PV_ID IS NOT NULL) "
    "GROUP BY DOCTO_PV_ID) G "
    "LEFT JOIN KVR_MONEDERO_DOCTOS K ON K.DOCTO_PV_ID = G.DOCTO_PV_ID "
    "LEFT JOIN DOCTOS_PV D ON D.DOCTO_PV_ID = G.DOCTO_PV_ID "
    "WHERE G.MAL > 0 OR G.DEBITADO <> G.LIBRO OR (G.NETO <> 0 AND K.DOCTO_PV_ID IS NULL) "
    "ORDER BY G.DOCTO_PV_ID";

// The repair of one document (%1), in the order DoctoDesdeLibro states.
// Differences go into the ledger as rows of their own, never as edits, and
// without the balance check: the ledger is made to say what the payment rows
// say, even when that leaves a balance below zero.
const char *const kRepararDocto = R"(
EXECUTE BLOCK AS
declare variable D integer = %1;
declare variable LIBRO numeric(15,2);
declare variable NETO numeric(15,2);
declare variable CLIENTE_LIBRO integer;
declare variable CLIENTE_DOCTO integer;
declare variable CLIENTE_ID integer;
declare variable TIPO_DOCTO char(1);
declare variable FECHA date;
declare variable APLICADO integer;
declare variable COBRO_ID integer;
declare variable IMPORTE numeric(15,2);
declare variable DEBITADO numeric(15,2);
declare variable OBJETIVO numeric(15,2);
declare variable FORMA_COBRO_ID integer;
declare variable ULTIMO integer;
begin
  SELECT TIPO_DOCTO, FECHA, CLIENTE_ID FROM DOCTOS_PV WHERE DOCTO_PV_ID = :D
  INTO :TIPO_DOCTO, :FECHA, :CLIENTE_DOCTO;
  IF (TIPO_DOCTO IS NULL) THEN EXIT;
  SELECT COALESCE(SUM(IIF(DOCTO_PV_DET_ID IS NULL, SALIDAS_IMPORTE - ENTRADAS_IMPORTE, 0)), 0),
  COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0), MAX(IIF(DOCTO_PV_DET_ID IS NULL, CLIENTE_ID, NULL))
  FROM KVR_MONEDERO_PV WHERE DOCTO_PV_ID = :D
  INTO :LIBRO, :NETO, :CLIENTE_LIBRO;
  IF (NETO <> 0 AND NOT EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = :D)) THEN
    INSERT INTO KVR_MONEDERO_DOCTOS (DOCTO_PV_ID) VALUES (:D);
  APLICADO = IIF(EXISTS(SELECT 1 FROM KVR_MONEDERO_DOCTOS WHERE DOCTO_PV_ID = :D), 1, 0);

  /* Records follow their payment rows: amounts changed behind them taken
     over; rows gone or moved to another document or method are no longer
     wallet payments of this document. */
  UPDATE KVR_MONEDERO_COBROS R SET IMPORTE = (SELECT P.IMPORTE FROM DOCTOS_PV_COBROS P
  WHERE P.DOCTO_PV_COBRO_ID = R.DOCTO_PV_COBRO_ID)
  WHERE R.DOCTO_PV_ID = :D AND EXISTS(SELECT 1 FROM DOCTOS_PV_COBROS P WHERE P.DOCTO_PV_COBRO_ID = R.DOCTO_PV_COBRO_ID
  AND P.DOCTO_PV_ID = R.DOCTO_PV_ID AND P.FORMA_COBRO_ID = R.FORMA_COBRO_ID AND P.IMPORTE <> R.IMPORTE);

  /* What each record holds, from the ledger: shared out in order, each up to
     its amount; what is left stays on the last record. */
  IF (LIBRO <> (SELECT COALESCE(SUM(DEBITADO), 0) FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_ID = :D)) THEN
  BEGIN
    INSERT INTO KVR_MONEDERO_COBROS (DOCTO_PV_COBRO_ID, DOCTO_PV_ID, FORMA_COBRO_ID, IMPORTE)
    SELECT P.DOCTO_PV_COBRO_ID, P.DOCTO_PV_ID, P.FORMA_COBRO_ID, P.IMPORTE FROM DOCTOS_PV_COBROS P
    WHERE P.DOCTO_PV_ID = :D
    AND P.FORMA_COBRO_ID = (SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO WHERE USAR_MONEDERO = 'S')
    AND NOT EXISTS(SELECT 1 FROM KVR_MONEDERO_COBROS R WHERE R.DOCTO_PV_COBRO_ID = P.DOCTO_PV_COBRO_ID);
    ULTIMO = NULL;
    FOR SELECT DOCTO_PV_COBRO_ID, IMPORTE FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_ID = :D
    ORDER BY DOCTO_PV_COBRO_ID + 0 INTO :COBRO_ID, :IMPORTE
    DO
    BEGIN
      DEBITADO = 0;
      IF (IMPORTE > 0 AND LIBRO > 0) THEN DEBITADO = MINVALUE(LIBRO, IMPORTE);
      LIBRO = LIBRO - DEBITADO;
      UPDATE KVR_MONEDERO_COBROS SET DEBITADO = :DEBITADO,
      CLIENTE_ID = IIF(:DEBITADO = 0, NULL, COALESCE(:CLIENTE_LIBRO, :CLIENTE_DOCTO))
      WHERE DOCTO_PV_COBRO_ID = :COBRO_ID;
      ULTIMO = COBRO_ID;
    END
    IF (LIBRO <> 0 AND ULTIMO IS NOT NULL) THEN
      UPDATE KVR_MONEDERO_COBROS SET DEBITADO = DEBITADO + :LIBRO,
      CLIENTE_ID = COALESCE(CLIENTE_ID, :CLIENTE_LIBRO, :CLIENTE_DOCTO)
      WHERE DOCTO_PV_COBRO_ID = :ULTIMO;
    ELSE IF (LIBRO <> 0) THEN
      /* A debit with no payment row behind it goes back. */
      INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLAVE_CLIENTE, CLIENTE_ID, FECHA,
      FORMA_COBRO_ID, PCTJE_MONEDERO, ENTRADAS_IMPORTE, SALIDAS_IMPORTE)
      VALUES (:D, :TIPO_DOCTO, NULL, NULL, COALESCE(:CLIENTE_LIBRO, :CLIENTE_DOCTO), :FECHA, NULL, 0,
      IIF(:LIBRO > 0, :LIBRO, 0), IIF(:LIBRO < 0, -:LIBRO, 0));
  END

  /* Each record's debit to what its payment row asks. */
  FOR SELECT R.DOCTO_PV_COBRO_ID, R.IMPORTE, R.DEBITADO, R.FORMA_COBRO_ID, R.CLIENTE_ID,
  IIF(EXISTS(SELECT 1 FROM DOCTOS_PV_COBROS P WHERE P.DOCTO_PV_COBRO_ID = R.DOCTO_PV_COBRO_ID
  AND P.DOCTO_PV_ID = R.DOCTO_PV_ID AND P.FORMA_COBRO_ID = R.FORMA_COBRO_ID), R.IMPORTE, NULL)
  FROM KVR_MONEDERO_COBROS R WHERE R.DOCTO_PV_ID = :D
  INTO :COBRO_ID, :IMPORTE, :DEBITADO, :FORMA_COBRO_ID, :CLIENTE_ID, :OBJETIVO
  DO
  BEGIN
    IF (OBJETIVO IS NULL OR APLICADO = 0) THEN OBJETIVO = 0;
    IF (DEBITADO = 0 OR CLIENTE_ID IS NULL) THEN CLIENTE_ID = CLIENTE_DOCTO;
    IF (OBJETIVO <> DEBITADO) THEN
      INSERT INTO KVR_MONEDERO_PV (DOCTO_PV_ID, TIPO_DOCTO, DOCTO_PV_DET_ID, CLAVE_CLIENTE, CLIENTE_ID, FECHA,
      FORMA_COBRO_ID, PCTJE_MONEDERO, ENTRADAS_IMPORTE, SALIDAS_IMPORTE)
      VALUES (:D, :TIPO_DOCTO, NULL, NULL, :CLIENTE_ID, :FECHA, :FORMA_COBRO_ID, 0,
      IIF(:OBJETIVO < :DEBITADO, :DEBITADO - :OBJETIVO, 0), IIF(:OBJETIVO > :DEBITADO, :OBJETIVO - :DEBITADO, 0));
    IF (EXISTS(SELECT 1 FROM DOCTOS_PV_COBROS P WHERE P.DOCTO_PV_COBRO_ID = :COBRO_ID
        AND P.DOCTO_PV_ID = :D AND P.FORMA_COBRO_ID = :FORMA_COBRO_ID)) THEN
      UPDATE KVR_MONEDERO_COBROS SET DEBITADO = :OBJETIVO, CLIENTE_ID = IIF(:OBJETIVO = 0, NULL, :CLIENTE_ID)
      WHERE DOCTO_PV_COBRO_ID = :COBRO_ID;
    ELSE
      DELETE FROM KVR_MONEDERO_COBROS WHERE DOCTO_PV_COBRO_ID = :COBRO_ID;
  END
end)";

} // namespace

// Runs kDoctos, which groups two arms by document. Each payment record gives its amount and its
// debit, plus a flag in two cases: when the debit is not its amount (on a posted document) or not
// zero (on an unposted one), or when no payment row with the same id, document, amount and method
// remains. Each ledger row gives its net, and rows without a detail id also give their debit as
// LIBRO.
QVector<DoctoDistinto> DoctosDistintos(db::Conexion &c)
{
    db::Recordset rs;
    // A document is listed when a flag is set, when the debits differ from LIBRO, or when its
    // ledger nets to non-zero while unposted. For example, take a posted document with a matched
    // record of 100 debited 100 and a ledger row paying out 100: it is not listed. With the debit
    // at 80, it is listed.
    c.consultar(QString::fromLatin1(kDoctos), rs);
    QVector<DoctoDistinto> filas;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        DoctoDistinto d;
        d.doctoId = static_cast<int>(rs.campo(0).aEntero());
        // The type is trimmed of the padding a fixed-width column returns, and it is empty when
        // DOCTOS_PV no longer has the document.
        d.tipo = Texto(rs.campo(1)).trimmed();
        d.clienteId = rs.campo(2).esNulo() ? 0 : static_cast<int>(rs.campo(2).aEntero());
        d.aplicado = Texto(rs.campo(3)) == QLatin1String("S");
        d.cobros = Texto(rs.campo(4));
        d.debitado = Texto(rs.campo(5));
        d.libro = Texto(rs.campo(6));
        filas << d;
    }
    return filas;
}

// The repair block runs in order. It stops if the document is gone, then sums the header ledger
// rows as LIBRO and all rows as NETO. It marks the document posted when NETO is non-zero, and lets
// records take over amounts changed on payment rows that still match. If LIBRO differs from the
// debits, it shares LIBRO out again; finally it brings each debit to its target.
void DoctoDesdeLibro(db::Conexion &c, int doctoId)
{
    // LIBRO is shared out in payment-row id order, each record up to its amount, with the rest on
    // the last record. For example, a LIBRO of 150 over records of 100 and 80 gives 100 and 50.
    // The target is the amount on a posted document whose payment row still matches, otherwise 0.
    // So the 50 against its 80 adds a ledger row paying out 30, and a record whose payment row is
    // gone has its debit returned and is then deleted.
    c.ejecutar(QString::fromLatin1(kRepararDocto).arg(doctoId));
}

QStringList TablasDeLaReparacion()
{
    // The ledger that the repair reads and adds to, and the payment rows it takes its targets
    // from.
    return {QStringLiteral("KVR_MONEDERO_PV"), QStringLiteral("DOCTOS_PV_COBROS")};
}

QVector<SaldoDistinto> SaldosDistintos(db::Conexion &c)
{
    // A read-committed query over the whole ledger can meet a posting halfway
    // (one figure read before its commit, another after), so every customer
    // it names is read again on its own and kept only when it still differs.
    std::set<int> candidatos;
    // kComparacion lists a customer in three cases: when the ledger is non-zero without a running
    // balance row, when the running balance differs from the ledger sum, or when an existing copy
    // differs from it. Only the ids are kept here.
    for (const SaldoDistinto &d : Leer(c, QString::fromLatin1(kComparacion)))
        candidatos.insert(d.clienteId);
    db::Recordset rs;
    // Adds customers whose only difference lies in the monthly totals; the empty filter covers
    // every customer.
    c.consultar(QStringLiteral("SELECT DISTINCT CLIENTE_ID FROM (%1)").arg(MesesDistintos()), rs);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        candidatos.insert(static_cast<int>(rs.campo(0).aEntero()));
    // The set holds each id once, in ascending order, so the result comes out by id. A candidate
    // missing from CLIENTES gets no row from ComparacionCliente and is not reported.
    QVector<SaldoDistinto> distintos;
    for (int candidato : candidatos)
        for (const SaldoDistinto &d : Leer(c, ComparacionCliente(candidato)))
            if (!Cuadra(d))
                distintos << d;
    return distintos;
}

QStringList MesesEmpresaDistintos(db::Conexion &c)
{
    // Grouping by month alone adds every customer's ledger rows of that month together before the
    // company's stored totals are subtracted.
    const QString sql =
        QStringLiteral("SELECT LEFT(CAST(MES AS VARCHAR(10)), 7) FROM ("
                       "SELECT MES, ABONOS, PAGOS FROM (%1) UNION ALL "
                       "SELECT MES, -ABONOS, -PAGOS FROM KVR_MONEDERO_MESES_EMPRESA) "
                       "GROUP BY MES HAVING SUM(ABONOS) <> 0 OR SUM(PAGOS) <> 0 ORDER BY MES")
            .arg(schema::MovimientosPorMes());
    const auto leer = [&] {
        QStringList meses;
        c.recorrer(sql, [&](const QVector<db::Valor> &v) { meses << v.at(0).aTexto(); });
        return meses;
    };
    // A read-committed read can meet a posting halfway (its ledger rows read
    // before its commit, its month's row after), so a month is named only when
    // a second read finds it too.
    const QStringList primera = leer();
    // With nothing found, the second read is skipped, since it could only narrow the list.
    if (primera.isEmpty())
        return primera;
    QStringList distintos;
    // The second read's order is kept. For example, if the first read finds months A and B and the
    // second finds only B, only B is named.
    for (const QString &mes : leer())
        if (primera.contains(mes))
            distintos << mes;
    return distintos;
}

Diferencias Diferencias::Leer(db::Conexion &c)
{
    // A braced list is evaluated left to right, so documents are read before customers, and
    // customers before company months.
    return {DoctosDistintos(c), SaldosDistintos(c), MesesEmpresaDistintos(c)};
}

bool Diferencias::vacia() const { return doctos.isEmpty() && clientes.isEmpty() && meses.isEmpty(); }

QString Diferencias::texto() const
{
    QString t;
    // An absent figure prints as a dash.
    const auto cifra = [](const QString &s) { return s.isEmpty() ? QStringLiteral("-") : s; };
    // A document gone from DOCTOS_PV prints a dash for its type and 0 for its customer.
    for (const DoctoDistinto &d : doctos)
        t += QStringLiteral("Documento %1 (%2) del cliente %3, %4: cobros con monedero %5, debitado %6, en el libro %7\n")
                 .arg(d.doctoId)
                 .arg(d.tipo.isEmpty() ? QStringLiteral("-") : d.tipo)
                 .arg(d.clienteId)
                 .arg(d.aplicado ? QStringLiteral("aplicado") : QStringLiteral("sin aplicar"), d.cobros, d.debitado,
                      d.libro);
    for (const SaldoDistinto &d : clientes)
        t += QStringLiteral("Cliente %1 %2: libro %3, saldo corriente %4, atributo %5%6\n")
                 .arg(d.clienteId)
                 .arg(d.nombre, cifra(d.libro), cifra(d.corriente), cifra(d.copia),
                      d.meses.isEmpty() ? QString() : QStringLiteral(", meses distintos ") + d.meses);
    if (!meses.isEmpty())
        t += QStringLiteral("Totales de la empresa distintos del libro en los meses %1\n").arg(meses.join(u' '));
    return t;
}

QString Diferencias::cuenta() const
{
    QStringList partes;
    // The parts are counted in the order customers, documents, months, which differs from the
    // order texto prints them in.
    if (!clientes.isEmpty())
        partes << QStringLiteral("%1 clientes").arg(clientes.size());
    if (!doctos.isEmpty())
        partes << QStringLiteral("%1 documentos").arg(doctos.size());
    if (!meses.isEmpty())
        partes << QStringLiteral("%1 meses de la empresa").arg(meses.size());
    if (partes.isEmpty())
        return {};
    // For example, with the parts "5 clientes" and "1 documentos", takeLast leaves one part,
    // giving "5 clientes y 1 documentos". With a single part, partes is left empty and that part
    // is returned as it is.
    const QString ultima = partes.takeLast();
    return partes.isEmpty() ? ultima : partes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultima;
}

void TomarSaldos(db::Conexion &c)
{
    // Setting SALDO to itself writes every row without changing a value, and that write holds each
    // row until the transaction ends. A customer with no row is not held.
    c.ejecutar(QStringLiteral("UPDATE KVR_MONEDERO_SALDOS SET SALDO = SALDO"));
}

void SaldosDesdeLibro(db::Conexion &c)
{
    // The statements run one by one: balances, then customers' months, then the company's months.
    // A throw stops at the failing statement, leaving the earlier ones in the open transaction.
    for (const QString &sql : schema::SentenciasSaldosDesdeLibro() + schema::SentenciasMesesDesdeLibro()
                                  + schema::SentenciasMesesEmpresaDesdeLibro())
        c.ejecutar(sql);
}

} // namespace sx
