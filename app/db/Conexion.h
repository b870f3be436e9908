// SPDX-License-Identifier: Apache-2.0
#pragma once
// One attachment to a Firebird database and its optional explicit transaction.
#include "db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace sx::db {

// What the driver reads out of a connection string (Dbname=, UID=, PWD=,
// Dialect=, NoWait=; keys without regard to case, other keys ignored).
struct ParametrosCadena {
    QString baseDatos;
    QString usuario;
    QString clave;
    int dialecto = 3;
    bool sinEspera = true;
};
ParametrosCadena LeerCadenaConexion(const QString &cadena);

// ADO's adXactRepeatableRead: the isolation level that gives a snapshot.
inline constexpr int kNivelInstantanea = 65536;

class Conexion {
public:
    Conexion();
    ~Conexion(); // rolls back an open transaction and detaches quietly
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;

    void setConnectionString(const QString &cadena);
    QString connectionString() const;
    // Reads Dbname=, PWD=, UID=, Dialect= and NoWait= out of the string; throws DbError.
    void abrir();
    bool abierta() const;         // state 1
    void cerrar();                // rolls back an open transaction first
    void beginTrans();
    // The transactions begun from now on reserve these tables for protected
    // write (others read them but wait or fail to write them) and wait up to
    // segundosEspera for writers already at work; an empty list ends that.
    void setReservas(const QStringList &tablas, int segundosEspera = 0);
    void commitTrans();
    void rollbackTrans();
    bool enTransaccion() const;
    // ADO's levels: repeatable read (65536) and above give snapshot
    // transactions; any other level read committed.
    void setIsolationLevel(int nivel);
    // Runs any statement; inside the open transaction if there is one, else autocommit.
    void ejecutar(const QString &sql);
    // Runs a query and fetches all rows into rs (a procedure with outputs gives
    // one row; a statement that returns no rows leaves rs open and empty).
    void consultar(const QString &sql, Recordset &rs);
    // Runs a query and hands each row's values, in column order, to cadaFila
    // as it is fetched, keeping none: a big read is not held twice. What
    // cadaFila throws ends the read and reaches the caller.
    using LectorFilas = std::function<void(const QVector<Valor> &)>;
    void recorrer(const QString &sql, const LectorFilas &cadaFila);

private:
    struct Impl;
    std::unique_ptr<Impl> p;
};

// A snapshot transaction on c for as long as it lives: begun here, rolled
// back at the end unless the caller committed it, and c left at read
// committed. c must have no transaction open. Throws DbError when it cannot begin.
class Instantanea {
public:
    explicit Instantanea(Conexion &c);
    ~Instantanea();
    Instantanea(const Instantanea &) = delete;
    Instantanea &operator=(const Instantanea &) = delete;

private:
    Conexion &c_;
};

// Creates an empty database file (dialect 3, UTF8 default character set) at a
// plain path (embedded engine) or "host/port:path" (server). Throws DbError.
void CrearBaseDatos(const QString &ruta, const QString &usuario = QStringLiteral("SYSDBA"),
                    const QString &clave = QString());

} // namespace sx::db
