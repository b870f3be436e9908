// SPDX-License-Identifier: Apache-2.0
#include "LecturaPrueba.h"

#include "erpsim/Erpsim.h"

#include <gtest/gtest.h>

namespace sx::test {

// Failure is detected by a non-empty error, not by the value. ADD_FAILURE does not abort, so the
// test goes on with whatever v holds.
db::Valor Leer(const QString &ruta, const QString &sql)
{
    QString error;
    const db::Valor v = erpsim::LeerValor(ruta, sql, &error);
    if (!error.isEmpty())
        ADD_FAILURE() << "the query failed: " << error.toStdString() << "\n  " << sql.toStdString() << "\n  on "
                      << ruta.toStdString();
    return v;
}

QString LeerTexto(const QString &ruta, const QString &sql)
{
    return Leer(ruta, sql).aTexto();
}

qint64 LeerEntero(const QString &ruta, const QString &sql)
{
    return Leer(ruta, sql).aEntero();
}

QStringList LeerFilas(const QString &ruta, const QString &sql, QChar sep)
{
    erpsim::Consulta c = erpsim::Consultar(ruta, sql);
    if (!c.ok)
        ADD_FAILURE() << "the query failed: " << c.error.toStdString() << "\n  " << sql.toStdString() << "\n  on "
                      << ruta.toStdString();
    QStringList r;
    // Checking c.ok in the loop condition keeps a failed query from walking its result set, so it
    // reads as an empty list.
    for (c.rs.moveFirst(); c.ok && !c.rs.eof(); c.rs.moveNext()) {
        QStringList campos;
        // Each field is converted with aTexto and joined by sep, e.g. 7 and "DEMO" give "7|DEMO".
        for (int i = 0; i < c.rs.campos(); ++i)
            campos << c.rs.campo(i).aTexto();
        r << campos.join(sep);
    }
    return r;
}

int IdDe(const QString &ruta, const QString &tabla, const QString &nombre)
{
    QString error;
    const int id = erpsim::IdPorNombre(ruta, tabla, nombre, &error);
    if (!error.isEmpty())
        ADD_FAILURE() << "looking up " << tabla.toStdString() << " \"" << nombre.toStdString()
                      << "\" failed: " << error.toStdString() << "\n  on " << ruta.toStdString();
    return id;
}

int Adjuntos(const QString &ruta)
{
    // The 64-bit count is narrowed to int.
    return static_cast<int>(LeerEntero(ruta, kContarOtrosAdjuntos));
}

} // namespace sx::test
