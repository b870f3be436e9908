#include "LecturaPrueba.h"

#include "erpsim/Erpsim.h"

#include <gtest/gtest.h>

namespace sx::test {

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
    return static_cast<int>(LeerEntero(ruta, kContarOtrosAdjuntos));
}

} // namespace sx::test
