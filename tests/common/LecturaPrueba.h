// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading values for a check. A failed query (a missing table, a procedure that
// raised an error, a database that cannot be opened) is not "nothing there": it
// fails the test that asked, with the database's text and the statement, and
// then reads as NULL, 0 or "".
#include "db/Driver.h"

#include <QString>
#include <QStringList>

namespace sx::test {

// The first field of the first row; NULL when there is no row.
db::Valor Leer(const QString &ruta, const QString &sql);
// The same as text ("" for NULL) and as a whole number (0 for NULL).
QString LeerTexto(const QString &ruta, const QString &sql);
qint64 LeerEntero(const QString &ruta, const QString &sql);

// Every row of a query, its fields joined by sep, in the query's order.
QStringList LeerFilas(const QString &ruta, const QString &sql, QChar sep = u'|');

// erpsim::IdPorNombre (0 when no row has that name).
int IdDe(const QString &ruta, const QString &tabla, const QString &nombre);

// Counts (as N) the user attachments to the database other than the one counting them.
inline const QString kContarOtrosAdjuntos =
    QStringLiteral("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS "
                   "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");

// The count of kContarOtrosAdjuntos.
int Adjuntos(const QString &ruta);

} // namespace sx::test
