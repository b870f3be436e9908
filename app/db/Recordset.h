// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rows of a query, kept in memory with a sort and a filter of their own.
#include "db/Valor.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace sx::db {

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

private:
    friend class Conexion;
    // Takes fetched rows in fetch order, linked to the connection; used by Conexion::consultar.
    void llenar(QStringList nombres, QVector<QVector<Valor>> filas);

    struct Datos;
    std::shared_ptr<Datos> d;
};

} // namespace sx::db
