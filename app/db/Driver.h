#pragma once
// Thin driver layer over libfbclient. Operations here may throw DbError; the
// statement helpers above catch and report as the program's conventions say.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <stdexcept>

namespace sx::db {

struct DbError : std::runtime_error {
    DbError(long numero, QString descripcion, QString fuente);
    long numero;          // Firebird error code (ISC number), or 0 for our own
    QString descripcion;  // the whole formatted status text
    QString fuente;       // where it came from, e.g. "Firebird" or "Recordset"
};

// A typed value of one field. NULL is kept; decimals are exact (scaled integer).
class Valor {
public:
    enum class Tipo { Nulo, Entero, Decimal, Doble, Texto, Fecha, Hora, FechaHora };
    Valor() = default;
    static Valor entero(qint64 v);
    static Valor decimal(qint64 escalado, int escala); // 1250, 2 -> 12.50
    static Valor doble(double v);
    static Valor texto(const QString &v);
    static Valor fechaHora(const QDateTime &v, Tipo t = Tipo::FechaHora);

    Tipo tipo() const { return t_; }
    bool esNulo() const { return t_ == Tipo::Nulo; }
    // Shortest text form as a user reads it: 12.5 not 12.500000; NULL gives "".
    // Dates "dd.MM.yyyy", times "hh:mm:ss", timestamps "dd.MM.yyyy hh:mm:ss".
    QString aTexto() const;
    double aDoble() const;    // NULL and non-numeric text give 0
    qint64 aEntero() const;   // rounded; NULL gives 0
    // For the grid: qint64, double, QString, QDate, QTime or QDateTime; NULL invalid.
    QVariant aVariant() const;
    bool operator==(const Valor &o) const;

private:
    Tipo t_ = Tipo::Nulo;
    qint64 i_ = 0;
    int escala_ = 0;
    double d_ = 0;
    QString s_;
    QDateTime dt_;
};

// A fully fetched query result. Stays readable after its connection is gone.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;

    bool abierto() const;          // state non-zero
    void cerrar();
    int recordCount() const;       // rows visible under the current filter
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();
    int campos() const;
    QStringList nombresCampos() const;
    bool tieneCampo(const QString &nombre) const;   // case-insensitive
    Valor campo(const QString &nombre) const;       // current row; throws DbError if no field/row
    Valor campo(int indice) const;
    // "COL" or "COL ASC" (also "COL DESC", and several joined by commas); empty
    // keeps the fetched order. Stable; NULL first; text without regard to case.
    void setSort(const QString &criterio);
    // "" or "0" for none, or "COL='X'" (exact, case-sensitive on the value);
    // also COL=number, <> for "not equal", and clauses joined by AND. Moves to
    // the first visible row; a criterion it cannot read throws DbError.
    void setFilter(const QString &criterio);
    // Drops the link to the connection; rows stay.
    void detach();
    bool vinculado() const;        // still linked to the connection that filled it

    // Filled by Conexion::consultar.
    struct Datos;
    std::shared_ptr<Datos> d;
};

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
    void commitTrans();
    void rollbackTrans();
    bool enTransaccion() const;
    void setIsolationLevel(int nivel); // accepted and kept; transactions are read committed
    // Runs any statement; inside the open transaction if there is one, else autocommit.
    void ejecutar(const QString &sql);
    // Runs a query and fetches all rows into rs (a procedure with outputs gives
    // one row; a statement that returns no rows leaves rs open and empty).
    void consultar(const QString &sql, Recordset &rs);

private:
    struct Impl;
    std::unique_ptr<Impl> p;
};

// Creates an empty database file (dialect 3, UTF8 default character set) at a
// plain path (embedded engine) or "host/port:path" (server). Throws DbError.
void CrearBaseDatos(const QString &ruta, const QString &usuario = QStringLiteral("SYSDBA"),
                    const QString &clave = QString());

} // namespace sx::db
