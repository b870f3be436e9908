// SPDX-License-Identifier: Apache-2.0
#pragma once
// A throwaway embedded database per test, and a count of the attachments a
// test may have left behind.
#include "LecturaPrueba.h"

#include "db/Driver.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sx::test {

inline QString CadenaEmbebida(const QString &ruta)
{
    return QStringLiteral("Dbname=") + ruta + QStringLiteral(";NoWait=Y;Dialect=3;PWD=x;UID=SYSDBA");
}

inline void Ejecutar(const QString &ruta, const QStringList &sentencias)
{
    db::Conexion c;
    c.setConnectionString(CadenaEmbebida(ruta));
    c.abrir();
    for (const QString &s : sentencias)
        c.ejecutar(s);
    c.cerrar();
}

inline db::Recordset Consultar(const QString &ruta, const QString &sql)
{
    db::Conexion c;
    c.setConnectionString(CadenaEmbebida(ruta));
    c.abrir();
    db::Recordset rs;
    c.consultar(sql, rs);
    c.cerrar();
    return rs;
}

// User attachments to the database other than the one that counts them.
inline int OtrosAdjuntos(const QString &ruta)
{
    db::Recordset rs = Consultar(ruta, sx::test::kContarOtrosAdjuntos);
    return static_cast<int>(rs.campo(QStringLiteral("N")).aEntero());
}

class BaseTemporal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ruta = dir.filePath(QStringLiteral("PRUEBA.FDB"));
        ASSERT_NO_THROW(db::CrearBaseDatos(ruta));
    }
    void TearDown() override
    {
        // Every test must leave the database without attachments of its own.
        if (QFile::exists(ruta)) {
            EXPECT_EQ(OtrosAdjuntos(ruta), 0);
        }
    }
    QString cadena() const { return CadenaEmbebida(ruta); }

    QTemporaryDir dir;
    QString ruta;
};

} // namespace sx::test
