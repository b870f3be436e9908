// SPDX-License-Identifier: Apache-2.0
#include "editors/IndiceArticulos.h"

#include "db/Driver.h"
#include "db/LiteralesSql.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <cstring>
#include <string_view>

namespace sx {

namespace {

// Rows per page when Construir reads the tables: each page starts past the last id read, and a
// page shorter than this is the last one.
constexpr int kPagina = 50000;        // rows read per query while building
constexpr int kIdsPorConsulta = 1000; // ids in one IN list (the engine takes 1,500)
// The role stored when ROL_CLAVE_ART_ID is NULL; FilaArticulo also starts with rol at -1.
constexpr int kRolNulo = -1;

// The database's text order: byte order of UTF-8 (code points), the shorter
// text taken as padded with blanks, as the engine compares VARCHAR.
int CompararTexto(std::string_view a, std::string_view b)
{
    // The common bytes decide first; memcmp's own sign is returned, not just -1 or 1.
    const size_t n = std::min(a.size(), b.size());
    if (const int r = std::memcmp(a.data(), b.data(), n); r != 0)
        return r;
    // Only the longer text's tail is read. Each byte is compared against a blank until one
    // differs. Example: "ab" against "ab!" gives -1, since '!' is above a blank. "ab" against
    // "ab\t" gives 1, since a tab is below a blank. "ab" against "ab  " gives 0.
    const std::string_view &largo = a.size() > b.size() ? a : b;
    const int signo = a.size() > b.size() ? 1 : -1;
    for (size_t i = n; i < largo.size(); ++i) {
        const auto c = static_cast<unsigned char>(largo[i]);
        if (c != ' ')
            return c > ' ' ? signo : -signo;
    }
    return 0;
}

// LIKE with every character taken literally: a prefix, or anywhere.
bool Coincide(std::string_view texto, std::string_view patron, bool cualquierPosicion)
{
    // An empty pattern matches every text, as LIKE '%' does.
    if (patron.empty())
        return true;
    if (!cualquierPosicion)
        return texto.size() >= patron.size() && std::memcmp(texto.data(), patron.data(), patron.size()) == 0;
    // The anywhere case searches for the pattern's bytes anywhere in the text; a byte prefix would
    // not be enough.
    return texto.size() >= patron.size() && memmem(texto.data(), texto.size(), patron.data(), patron.size()) != nullptr;
}

QString CondicionLike(const PeticionBusqueda &p)
{
    // One pattern for the whole text, taken literally: a "%" or "_" typed is
    // looked for as that character, not as a wildcard.
    QString literal = p.texto.toLower();
    // Backslashes are escaped first so the backslashes added for % and _ are not doubled. Example:
    // 50%_a becomes 50\%\_a, and with cualquierPosicion 1 the pattern is %50\%\_a%.
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // A trailing % is always added, so without cualquierPosicion 1 the text only has to start with
    // the pattern.
    const QString patron = (p.cualquierPosicion == 1 ? QStringLiteral("%") : QString()) + literal + QLatin1Char('%');
    // The condition ends with a blank so the caller can append ORDER BY directly.
    return QStringLiteral("LIKE ") + db::TextoSql(patron) + QStringLiteral(" ESCAPE '\\' ");
}

// Comma list of ids[desde..hasta), hasta excluded. Example: ids {7,9,12}, 0 to 2 gives "7,9".
QString Lista(const QVector<qint32> &ids, int desde, int hasta)
{
    QString s;
    for (int i = desde; i < hasta; ++i) {
        if (i > desde)
            s += QLatin1Char(',');
        s += QString::number(ids[i]);
    }
    return s;
}

} // namespace

QString ConsultaArticulos(const PeticionBusqueda &p)
{
    const QString condicion = CondicionLike(p);
    // The key search uses an inner join and no FIRST, so it returns every matching key and never
    // an article without keys. Its rows come in key order, then key id.
    if (p.buscarEn == kBuscarArticulosClave)
        return QStringLiteral("SELECT CLAVE_ARTICULO, A.NOMBRE AS NOMBRE_ARTICULO, A.ARTICULO_ID, A.UNIDAD_VENTA, "
                              "CA.ROL_CLAVE_ART_ID, CA.CLAVE_ARTICULO_ID FROM (CLAVES_ARTICULOS CA INNER JOIN "
                              "ARTICULOS A ON CA.ARTICULO_ID=A.ARTICULO_ID) WHERE A.ESTATUS='A' AND "
                              "lower(CLAVE_ARTICULO) ")
            + condicion + QStringLiteral("ORDER BY CLAVE_ARTICULO, CA.CLAVE_ARTICULO_ID");
    // The name search uses a left join, so an article without keys gives one row with NULL key
    // columns. FIRST 50 limits the joined rows, not the articles; Buscar stops at
    // kFilasBusquedaNombre for the same reason.
    return QStringLiteral("SELECT FIRST 50 A.NOMBRE AS NOMBRE_ARTICULO, CLAVE_ARTICULO, A.ARTICULO_ID, "
                          "A.UNIDAD_VENTA, CA.ROL_CLAVE_ART_ID, CA.CLAVE_ARTICULO_ID FROM (ARTICULOS A LEFT OUTER "
                          "JOIN CLAVES_ARTICULOS CA ON A.ARTICULO_ID=CA.ARTICULO_ID) WHERE A.ESTATUS='A' AND "
                          "lower(A.NOMBRE) ")
        + condicion + QStringLiteral("ORDER BY A.NOMBRE, A.ARTICULO_ID, CA.CLAVE_ARTICULO_ID");
}

FilasArticulos BuscarArticulosSql(db::Conexion &c, const PeticionBusqueda &p)
{
    db::Recordset rs;
    // Id, unit, role and key id are read by position, since both queries share columns 2 to 5.
    // Name and key are read by alias because the two queries swap positions 0 and 1.
    c.consultar(ConsultaArticulos(p), rs);
    FilasArticulos filas;
    filas.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        FilaArticulo f;
        f.articuloId = rs.campo(2).aEntero();
        const db::Valor nombre = rs.campo(QStringLiteral("NOMBRE_ARTICULO"));
        f.nombre = nombre.aTexto();
        const db::Valor clave = rs.campo(QStringLiteral("CLAVE_ARTICULO"));
        f.claveNula = clave.esNulo();
        f.clave = clave.aTexto();
        const db::Valor unidad = rs.campo(3);
        f.unidadNula = unidad.esNulo();
        f.unidad = unidad.aTexto();
        const db::Valor rol = rs.campo(4);
        // A NULL role becomes kRolNulo, as the index stores it, so rows from both paths compare
        // equal.
        f.rol = rol.esNulo() ? kRolNulo : static_cast<int>(rol.aEntero());
        f.claveId = rs.campo(5).aEntero();
        filas << f;
    }
    return filas;
}

bool IndiceArticulos::RegistroDisponible(db::Conexion &c)
{
    db::Recordset rs;
    // Triggers that are listed as inactive are not counted.
    c.consultar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN "
                               "('KVR_ARTICULOS_CAMBIOS_AIUD', 'KVR_CLAVES_ART_CAMBIOS_AIUD') "
                               "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"),
                rs);
    // True only when both named triggers are active: one count row with value 2.
    return rs.recordCount() == 1 && rs.campo(0).aEntero() == 2;
}

IndiceArticulos::Marca IndiceArticulos::LeerMarca(db::Conexion &c)
{
    // Every transaction that can still commit a change is at least the oldest
    // one active now; the record's rows from there on are read again next time.
    db::Recordset rs;
    // OLDEST_ACTIVE is combined with the smallest transaction still listed. The database's
    // creation date serves as its identity.
    c.consultar(QStringLiteral("SELECT D.MON$OLDEST_ACTIVE, (SELECT MIN(T.MON$TRANSACTION_ID) FROM MON$TRANSACTIONS "
                               "T), D.MON$CREATION_DATE FROM MON$DATABASE D"),
                rs);
    Marca m;
    m.frontera = rs.campo(0).aEntero();
    // The subquery is NULL when no transaction is listed; then OLDEST_ACTIVE stands alone.
    // Example: 900 and 880 give a frontier of 880.
    if (!rs.campo(1).esNulo())
        m.frontera = std::min(m.frontera, rs.campo(1).aEntero());
    m.creacion = rs.campo(2).aTexto();
    return m;
}

void IndiceArticulos::Vaciar()
{
    // construido_ is cleared along with every container, so later ponerArticulo and ponerClave
    // calls append without keeping order until ordenarTodo. marca_ and releidos_ are kept.
    construido_ = false;
    articulos_.clear();
    claves_.clear();
    clavesDe_.clear();
    porNombre_.clear();
    porClave_.clear();
    minNombre_.clear();
    minClave_.clear();
    bloqueNombres_.clear();
    bloqueClaves_.clear();
    unidades_.clear();
    unidadId_.clear();
}

void IndiceArticulos::Construir(db::Conexion &c, const std::atomic<bool> *cancelar)
{
    // Checked before each page; cancelling throws the same DbError type as a failed query, so
    // callers handle both in one place.
    auto seguir = [cancelar] {
        if (cancelar && cancelar->load())
            throw db::DbError(0, QStringLiteral("Construcción cancelada."), QStringLiteral("Saldexa"));
    };
    Vaciar();
    // The mark is read before the snapshot opens. Any transaction that commits after the snapshot
    // is at or above the frontier, so the next Actualizar reads its changes again. Reading a row
    // twice only replaces it.
    const Marca marca = LeerMarca(c);
    // One snapshot: the articles and the keys as of one moment.
    db::Instantanea instantanea(c);
    try {
        db::Recordset rs;
        // Starting at the smallest qint32 makes the first page begin at the lowest id.
        qint64 ultimo = std::numeric_limits<qint32>::min();
        for (;;) {
            seguir();
            c.consultar(
                QStringLiteral("SELECT FIRST %1 ARTICULO_ID, NOMBRE, lower(NOMBRE), UNIDAD_VENTA FROM ARTICULOS "
                               "WHERE ESTATUS = 'A' AND ARTICULO_ID > %2 ORDER BY ARTICULO_ID")
                    .arg(kPagina)
                    .arg(ultimo),
                rs);
            articulos_.reserve(articulos_.size() + rs.recordCount());
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                // The last id read becomes the lower bound of the next page. When a page is empty,
                // ultimo keeps its value and the loop ends.
                ultimo = rs.campo(0).aEntero();
                const db::Valor unidad = rs.campo(3);
                ponerArticulo(static_cast<qint32>(ultimo), rs.campo(1).aTexto(), rs.campo(2).aTexto(), unidad.aTexto(),
                              unidad.esNulo());
            }
            // A final page of exactly kPagina rows costs one more query, which returns no rows.
            if (rs.recordCount() < kPagina)
                break;
        }
        ultimo = std::numeric_limits<qint32>::min();
        for (;;) {
            seguir();
            c.consultar(QStringLiteral("SELECT FIRST %1 CLAVE_ARTICULO_ID, ARTICULO_ID, ROL_CLAVE_ART_ID, "
                                       "CLAVE_ARTICULO, lower(CLAVE_ARTICULO) FROM CLAVES_ARTICULOS WHERE "
                                       "CLAVE_ARTICULO_ID > %2 ORDER BY CLAVE_ARTICULO_ID")
                            .arg(kPagina)
                            .arg(ultimo),
                        rs);
            claves_.reserve(claves_.size() + rs.recordCount());
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                ultimo = rs.campo(0).aEntero();
                const db::Valor rol = rs.campo(2);
                ponerClave(static_cast<qint32>(ultimo), static_cast<qint32>(rs.campo(1).aEntero()),
                           rol.esNulo() ? kRolNulo : static_cast<qint32>(rol.aEntero()), rs.campo(3).aTexto(),
                           rs.campo(4).aTexto());
            }
            if (rs.recordCount() < kPagina)
                break;
        }
        // Reached only after both tables were read in full, so the snapshot ends here on success.
        c.commitTrans();
    } catch (...) {
        // A failed or cancelled build leaves the index empty and unbuilt, never half-filled, and
        // rethrows the error.
        Vaciar();
        throw;
    }
    // Ordering runs once at the end, instead of a sorted insert for each row.
    ordenarTodo();
    // The mark and the built flag are set only after success, so Actualizar rebuilds after a
    // failed Construir.
    marca_ = marca;
    construido_ = true;
}

void IndiceArticulos::Actualizar(db::Conexion &c)
{
    // Reset on every call; a rebuild leaves it at 0.
    releidos_ = 0;
    if (!construido_) {
        Construir(c);
        return;
    }
    const Marca marca = LeerMarca(c);
    if (marca.creacion != marca_.creacion) {
        // Another database under the same name (a restore): its transaction
        // numbers started again.
        Construir(c);
        return;
    }
    db::Recordset rs;
    // Every change at or after the stored frontier is read again, including those already taken
    // in. The sets below merge duplicates.
    c.consultar(
        QStringLiteral("SELECT ARTICULO_ID, CLAVE_ARTICULO_ID FROM KVR_ARTICULOS_CAMBIOS WHERE TRANSACCION >= %1")
            .arg(marca_.frontera),
        rs);
    QSet<qint32> articulos, claves;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const db::Valor clave = rs.campo(1);
        // A change row with a NULL key id names an article; any other names a key, by its key id.
        if (clave.esNulo())
            articulos.insert(static_cast<qint32>(rs.campo(0).aEntero()));
        else
            claves.insert(static_cast<qint32>(clave.aEntero()));
    }
    const QVector<qint32> ids(articulos.begin(), articulos.end());
    // Ids go in batches of kIdsPorConsulta. Example: 2,500 changed articles give three queries of
    // 1000, 1000 and 500 ids.
    for (int i = 0; i < ids.size(); i += kIdsPorConsulta) {
        const int hasta = std::min<int>(ids.size(), i + kIdsPorConsulta);
        c.consultar(QStringLiteral("SELECT ARTICULO_ID, NOMBRE, lower(NOMBRE), UNIDAD_VENTA FROM ARTICULOS WHERE "
                                   "ESTATUS = 'A' AND ARTICULO_ID IN (%1)")
                        .arg(Lista(ids, i, hasta)),
                    rs);
        QSet<qint32> activos;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const auto id = static_cast<qint32>(rs.campo(0).aEntero());
            const db::Valor unidad = rs.campo(3);
            ponerArticulo(id, rs.campo(1).aTexto(), rs.campo(2).aTexto(), unidad.aTexto(), unidad.esNulo());
            activos.insert(id);
        }
        // An asked id that did not come back is inactive or deleted, so it leaves the index. Its
        // keys stay in claves_; Buscar skips keys whose article is gone.
        for (int k = i; k < hasta; ++k)
            if (!activos.contains(ids[k]))
                quitarArticulo(ids[k]);
    }
    const QVector<qint32> idsClaves(claves.begin(), claves.end());
    for (int i = 0; i < idsClaves.size(); i += kIdsPorConsulta) {
        const int hasta = std::min<int>(idsClaves.size(), i + kIdsPorConsulta);
        c.consultar(QStringLiteral("SELECT CLAVE_ARTICULO_ID, ARTICULO_ID, ROL_CLAVE_ART_ID, CLAVE_ARTICULO, "
                                   "lower(CLAVE_ARTICULO) FROM CLAVES_ARTICULOS WHERE CLAVE_ARTICULO_ID IN (%1)")
                        .arg(Lista(idsClaves, i, hasta)),
                    rs);
        QSet<qint32> vistas;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const auto id = static_cast<qint32>(rs.campo(0).aEntero());
            const db::Valor rol = rs.campo(2);
            ponerClave(id, static_cast<qint32>(rs.campo(1).aEntero()),
                       rol.esNulo() ? kRolNulo : static_cast<qint32>(rol.aEntero()), rs.campo(3).aTexto(),
                       rs.campo(4).aTexto());
            vistas.insert(id);
        }
        // A key id that did not come back was deleted.
        for (int k = i; k < hasta; ++k)
            if (!vistas.contains(idsClaves[k]))
                quitarClave(idsClaves[k]);
    }
    // Counts distinct changed ids asked for, whether they were re-read or removed.
    releidos_ = ids.size() + idsClaves.size();
    // Set only after every batch; if a query throws, the old frontier stays and the next call
    // reads the same changes again.
    marca_ = marca;
}

namespace {

template <class T>
bool AntesQue(const T *a, const T *b, std::string_view ta, std::string_view tb)
{
    const int r = CompararTexto(ta, tb);
    // Ids are unique, so the order is strict and lower_bound finds an element's exact slot.
    return r != 0 ? r < 0 : a->id < b->id;
}

// The first eight bytes of a text padded with blanks, as one number: most
// comparisons of the sort end on it without touching the texts.
quint64 Prefijo(std::string_view t)
{
    // Bytes go in most significant first, so numeric order equals byte order. Short texts are
    // padded with blanks, matching CompararTexto. Example: "ab" gives 0x6162202020202020.
    quint64 p = 0;
    for (size_t i = 0; i < 8; ++i)
        p = (p << 8) | (i < t.size() ? static_cast<unsigned char>(t[i]) : static_cast<unsigned char>(' '));
    return p;
}

template <class T, class Texto>
void OrdenarPorTexto(std::vector<const T *> &v, Texto texto)
{
    std::vector<std::pair<quint64, const T *>> conPrefijo;
    conPrefijo.reserve(v.size());
    for (const T *x : v)
        conPrefijo.emplace_back(Prefijo(texto(x)), x);
    // Different prefixes already decide the order; equal ones fall back to the full text and then
    // the id.
    std::sort(conPrefijo.begin(), conPrefijo.end(), [&texto](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return AntesQue(a.second, b.second, texto(a.second), texto(b.second));
    });
    // The sorted pointers are written back in place of the input order.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = conPrefijo[i].second;
}

// Copies the texts in the given order into one block and points at them there.
template <class T, class Texto>
void Bloque(const std::vector<const T *> &v, Texto texto, std::string &bloque, std::vector<std::string_view> &vistas)
{
    size_t total = 0;
    for (const T *x : v)
        total += texto(x).size();
    bloque.clear();
    // Reserving first keeps appends in one allocation. Views are taken only after the block is
    // complete, and they stay valid only while the block is left unchanged.
    bloque.reserve(total);
    for (const T *x : v)
        bloque.append(texto(x));
    vistas.clear();
    vistas.reserve(v.size());
    // The offsets follow the same order used to append, so view i is the text of v[i].
    size_t desde = 0;
    for (const T *x : v) {
        const size_t n = texto(x).size();
        vistas.emplace_back(bloque.data() + desde, n);
        desde += n;
    }
}

} // namespace

void IndiceArticulos::Texto::Poner(const QString &texto, const QString &minusculas)
{
    // Both texts are stored as UTF-8, so byte comparisons match the database's code point order.
    const QByteArray o = texto.toUtf8(), m = minusculas.toUtf8();
    datos.assign(o.constData(), static_cast<size_t>(o.size()));
    // Layout is original, a zero, lowered. Example: "Café" and "café" are 5 UTF-8 bytes each,
    // giving datos of 11 bytes and corte 5; the lowered text starts at byte 6.
    datos.push_back('\0');
    datos.append(m.constData(), static_cast<size_t>(m.size()));
    corte = static_cast<std::uint32_t>(o.size());
}

// The orders of the name and key lists: the database's text order, ties by id.
bool IndiceArticulos::antesPorNombre(const Articulo *x, const Articulo *y)
{
    return AntesQue(x, y, x->nombre.original(), y->nombre.original());
}

bool IndiceArticulos::antesPorClave(const Clave *x, const Clave *y)
{
    return AntesQue(x, y, x->clave.original(), y->clave.original());
}

void IndiceArticulos::ordenarTodo()
{
    porNombre_.clear();
    porNombre_.reserve(articulos_.size());
    // Pointers into unordered_map elements stay valid across rehashing, so porNombre_ and
    // porClave_ survive later inserts into other ids.
    for (const auto &[id, a] : articulos_)
        porNombre_.push_back(&a);
    OrdenarPorTexto(porNombre_, [](const Articulo *a) { return a->nombre.original(); });
    porClave_.clear();
    porClave_.reserve(claves_.size());
    for (const auto &[id, k] : claves_)
        porClave_.push_back(&k);
    OrdenarPorTexto(porClave_, [](const Clave *k) { return k->clave.original(); });
    Bloque(
        porNombre_, [](const Articulo *a) { return a->nombre.minusculas(); }, bloqueNombres_, minNombre_);
    Bloque(
        porClave_, [](const Clave *k) { return k->clave.minusculas(); }, bloqueClaves_, minClave_);
    // Key lists were appended unsorted during the build. Buscar needs them in ascending id to
    // match the SQL's CLAVE_ARTICULO_ID order.
    for (auto &[id, lista] : clavesDe_)
        std::sort(lista.begin(), lista.end());
}

void IndiceArticulos::ponerArticulo(qint32 id, const QString &nombre, const QString &minusculas, const QString &unidad,
                                    bool unidadNula)
{
    // Only an index already built keeps porNombre_ and minNombre_ ordered on each change. During
    // Construir both are filled by ordenarTodo.
    const bool enOrden = construido_;
    // The old entry is removed first, so its stale position and lowered text leave both ordered
    // lists before the new ones go in.
    if (enOrden)
        quitarArticulo(id);
    Articulo &a = articulos_[id];
    a.id = id;
    a.nombre.Poner(nombre, minusculas);
    if (unidadNula) {
        a.unidad = -1;
    } else {
        // Units are interned: each distinct text gets the next index and is never removed.
        // Example: PZA, KG, PZA map to 0, 1, 0.
        auto u = unidadId_.constFind(unidad);
        if (u == unidadId_.constEnd()) {
            u = unidadId_.insert(unidad, unidades_.size());
            unidades_ << unidad;
        }
        a.unidad = *u;
    }
    if (enOrden) {
        // The same position is used in both vectors, so minNombre_ stays index for index with
        // porNombre_.
        const auto donde = std::upper_bound(porNombre_.begin(), porNombre_.end(), &a, antesPorNombre);
        minNombre_.insert(minNombre_.begin() + (donde - porNombre_.begin()), a.nombre.minusculas());
        porNombre_.insert(donde, &a);
    }
}

void IndiceArticulos::quitarArticulo(qint32 id)
{
    const auto it = articulos_.find(id);
    if (it == articulos_.end())
        return;
    const Articulo *a = &it->second;
    // The vectors are searched before the map erase, because the pointer compared is the map
    // element's address.
    auto donde = std::lower_bound(porNombre_.begin(), porNombre_.end(), a, antesPorNombre);
    // The pointer check skips the vector erase when the article is not in the ordered list, which
    // is the case during a build.
    if (donde != porNombre_.end() && *donde == a) {
        minNombre_.erase(minNombre_.begin() + (donde - porNombre_.begin()));
        porNombre_.erase(donde);
    }
    articulos_.erase(it);
}

void IndiceArticulos::ponerClave(qint32 id, qint32 articuloId, qint32 rol, const QString &clave,
                                 const QString &minusculas)
{
    const bool enOrden = construido_;
    if (enOrden)
        quitarClave(id);
    Clave &k = claves_[id];
    k.id = id;
    k.articuloId = articuloId;
    k.rol = rol;
    k.clave.Poner(clave, minusculas);
    // Taken after quitarClave, which may have erased this article's list when it became empty.
    std::vector<qint32> &lista = clavesDe_[articuloId];
    if (enOrden) {
        lista.insert(std::lower_bound(lista.begin(), lista.end(), id), id);
        const auto donde = std::upper_bound(porClave_.begin(), porClave_.end(), &k, antesPorClave);
        minClave_.insert(minClave_.begin() + (donde - porClave_.begin()), k.clave.minusculas());
        porClave_.insert(donde, &k);
    } else {
        lista.push_back(id); // sorted once the build ends
    }
}

void IndiceArticulos::quitarClave(qint32 id)
{
    const auto it = claves_.find(id);
    if (it == claves_.end())
        return;
    const Clave *k = &it->second;
    auto donde = std::lower_bound(porClave_.begin(), porClave_.end(), k, antesPorClave);
    if (donde != porClave_.end() && *donde == k) {
        minClave_.erase(minClave_.begin() + (donde - porClave_.begin()));
        porClave_.erase(donde);
    }
    // When the last key goes, the article's list is dropped. Buscar then gives the article one row
    // without a key, like the left join.
    const auto lista = clavesDe_.find(k->articuloId);
    if (lista != clavesDe_.end()) {
        std::erase(lista->second, id);
        if (lista->second.empty())
            clavesDe_.erase(lista);
    }
    claves_.erase(it);
}

FilaArticulo IndiceArticulos::fila(const Articulo &a, const Clave *k) const
{
    FilaArticulo f;
    f.articuloId = a.id;
    const std::string_view n = a.nombre.original();
    f.nombre = QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
    // A unit index of -1 marks NULL; any other value indexes unidades_.
    f.unidadNula = a.unidad < 0;
    if (!f.unidadNula)
        f.unidad = unidades_[a.unidad];
    // Without a key, claveNula stays true, claveId 0 and rol -1, as a left join row with NULL key
    // columns.
    if (k) {
        const std::string_view c = k->clave.original();
        f.clave = QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size()));
        f.claveNula = false;
        f.claveId = k->id;
        f.rol = k->rol;
    }
    return f;
}

FilasArticulos IndiceArticulos::Buscar(const PeticionBusqueda &p) const
{
    // Qt's toLower is applied to the pattern. The stored texts were lowered by the database, so
    // both sides are lowered before comparing.
    const QByteArray patronUtf8 = p.texto.toLower().toUtf8();
    const std::string_view patron(patronUtf8.constData(), static_cast<size_t>(patronUtf8.size()));
    const bool cualquiera = p.cualquierPosicion == 1;
    FilasArticulos filas;
    if (p.buscarEn == kBuscarArticulosClave) {
        // Every matching key is returned in key order, with no row limit, as in the key query.
        for (size_t i = 0; i < porClave_.size(); ++i) {
            if (!Coincide(minClave_[i], patron, cualquiera))
                continue;
            const Clave *k = porClave_[i];
            // Keys whose article is not active are skipped, as the inner join with ESTATUS 'A'
            // does.
            const auto a = articulos_.find(k->articuloId);
            if (a != articulos_.end())
                filas << fila(a->second, k);
        }
        return filas;
    }
    // Articles are visited in name order, then id. Each gives one row per key by ascending key id,
    // or one row when it has none.
    for (size_t i = 0; i < porNombre_.size(); ++i) {
        if (!Coincide(minNombre_[i], patron, cualquiera))
            continue;
        const Articulo *a = porNombre_[i];
        const auto lista = clavesDe_.find(a->id);
        if (lista == clavesDe_.end()) {
            filas << fila(*a, nullptr);
        } else {
            // The lists in clavesDe_ and claves_ are kept in step by ponerClave and quitarClave.
            // The limit can cut an article's keys short: with 48 rows taken, a third key of the
            // next article is not added.
            for (const qint32 id : lista->second) {
                filas << fila(*a, &claves_.at(id));
                if (filas.size() == kFilasBusquedaNombre)
                    break;
            }
        }
        // Leaves the outer loop once the inner loop reached the limit.
        if (filas.size() == kFilasBusquedaNombre)
            break;
    }
    return filas;
}

} // namespace sx
