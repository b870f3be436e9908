// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rows of an article search, by the plain SQL or from an index in memory
// of the active articles' names and keys. Both give the same rows in the same
// order: the index holds each text as the ERP has it and as the database
// lowers it, and matches and orders them the way the database does. It stays
// equal to the tables through the record of changes the install adds
// (KVR_ARTICULOS_CAMBIOS): each search first reads the articles and keys that
// changed since it last looked. Runs without a display, on any one thread.
#include <QHash>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace sx::db {
class Conexion;
}

namespace sx {

inline const QString kBuscarArticulosNombre = QStringLiteral("ARTICULOS_NOMBRE");
inline const QString kBuscarArticulosClave = QStringLiteral("ARTICULOS_CLAVE");

struct PeticionBusqueda {
    QString buscarEn;            // kBuscarArticulosNombre or kBuscarArticulosClave
    QString texto;               // as typed; lowered and taken literally
    short cualquierPosicion = 0; // 1: anywhere; else at the start
};

// One row of the search's join: an article with one of its keys, or with none.
struct FilaArticulo {
    qint64 articuloId = 0;
    QString nombre;
    QString unidad;
    bool unidadNula = true;
    QString clave;
    bool claveNula = true; // the article has no key (search by name only)
    qint64 claveId = 0;
    int rol = -1;
    bool operator==(const FilaArticulo &o) const = default;
};
using FilasArticulos = QVector<FilaArticulo>;

// The search by name reads at most this many rows of the join.
inline constexpr int kFilasBusquedaNombre = 50;

// The plain query of a search. Rows tied on the name (an article's keys, or
// articles of one name) come by article and key id, so the first 50 rows are
// always the same ones.
QString ConsultaArticulos(const PeticionBusqueda &p);
// Runs it on an open connection; throws DbError.
FilasArticulos BuscarArticulosSql(db::Conexion &c, const PeticionBusqueda &p);

class IndiceArticulos {
public:
    // True when the company records article changes (the install step's
    // triggers exist and are active); without it no index can stay exact.
    static bool RegistroDisponible(db::Conexion &c);

    // Reads every active article and every key in one snapshot. Throws
    // DbError, also when cancelar turns true (checked between pages).
    void Construir(db::Conexion &c, const std::atomic<bool> *cancelar = nullptr);
    // Takes in what changed since the last look (built first when empty, or
    // again when the database was replaced by a restore). Throws DbError.
    void Actualizar(db::Conexion &c);
    void Vaciar();
    bool Construido() const { return construido_; }

    FilasArticulos Buscar(const PeticionBusqueda &p) const;

    int Articulos() const { return static_cast<int>(articulos_.size()); }
    int Claves() const { return static_cast<int>(claves_.size()); }
    // Articles and keys read again by the last Actualizar.
    int Releidos() const { return releidos_; }

private:
    // The ERP's text and, after a zero, the database's lower() of it.
    struct Texto {
        std::string datos;
        std::uint32_t corte = 0;
        std::string_view original() const { return {datos.data(), corte}; }
        std::string_view minusculas() const { return {datos.data() + corte + 1, datos.size() - corte - 1}; }
        void Poner(const QString &texto, const QString &minusculas);
    };
    struct Articulo {
        qint32 id = 0;
        qint32 unidad = -1; // into unidades_, -1 NULL
        Texto nombre;
    };
    struct Clave {
        qint32 id = 0;
        qint32 articuloId = 0;
        qint32 rol = 0;
        Texto clave;
    };

    // Frontier and identity of the database, read before any table is.
    struct Marca {
        qint64 frontera = 0;
        QString creacion;
    };
    static Marca LeerMarca(db::Conexion &c);

    static bool antesPorNombre(const Articulo *x, const Articulo *y);
    static bool antesPorClave(const Clave *x, const Clave *y);
    void ponerArticulo(qint32 id, const QString &nombre, const QString &minusculas, const QString &unidad,
                       bool unidadNula);
    void quitarArticulo(qint32 id);
    void ponerClave(qint32 id, qint32 articuloId, qint32 rol, const QString &clave, const QString &minusculas);
    void quitarClave(qint32 id);
    void ordenarTodo();
    FilaArticulo fila(const Articulo &a, const Clave *k) const;

    bool construido_ = false;
    Marca marca_;
    int releidos_ = 0;
    std::unordered_map<qint32, Articulo> articulos_;           // active articles only
    std::unordered_map<qint32, Clave> claves_;                 // every key
    std::unordered_map<qint32, std::vector<qint32>> clavesDe_; // article -> key ids, ascending
    std::vector<const Articulo *> porNombre_;                  // name order, then id
    std::vector<const Clave *> porClave_;                      // key order, then id
    // The lowered texts beside porNombre_ and porClave_, index for index: a
    // search reads them in order, mostly from one block laid out in that order
    // when the index was built (later changes point into their own texts).
    std::vector<std::string_view> minNombre_, minClave_;
    std::string bloqueNombres_, bloqueClaves_;
    QVector<QString> unidades_;
    QHash<QString, int> unidadId_;
};

} // namespace sx
