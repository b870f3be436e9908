// SPDX-License-Identifier: Apache-2.0
// sx::Grid's row order: the stored sort, header clicks, rows that come
// already sorted, and the rows put in all at once.
#include "main/Grid.h"

#include "main/EnParalelo.h"
#include "main/GridModelo.h"
#include "main/TextosConfigGrid.h"

#include <QCollator>
#include <QDate>
#include <QHeaderView>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

namespace sx {

namespace {

// Spanish order: "Álvarez" before "Méndez"; case and accents only break ties.
QCollator nuevoCollator()
{
    QCollator x(QLocale(QLocale::Spanish, QLocale::Mexico));
    x.setCaseSensitivity(Qt::CaseInsensitive);
    return x;
}

// The window's thread's one collator (a collator is not shared across threads).
const QCollator &collator()
{
    static const QCollator c = nuevoCollator();
    return c;
}

// A text cell's sort key: blanks first, then numbers by value, then text.
struct ClaveTexto {
    bool vacia = true;
    bool esNumero = false;
    double numero = 0;
    std::optional<QCollatorSortKey> texto;
};

ClaveTexto claveTexto(const QCollator &c, const QString &t, const QVariant &v)
{
    ClaveTexto k;
    k.vacia = t.isEmpty();
    if (k.vacia)
        return k;
    // "nan" reads as a number but is no value to order by.
    k.esNumero = NumeroGrid(v, &k.numero) && std::isfinite(k.numero);
    k.texto = c.sortKey(t);
    return k;
}

int compararTexto(const ClaveTexto &a, const ClaveTexto &b)
{
    if (a.vacia || b.vacia)
        return a.vacia == b.vacia ? 0 : (a.vacia ? -1 : 1);
    // Numbers before text, so that the order is one order: "9" < "10" by
    // value and "10" < "2x" as text would otherwise put "2x" before "9" and after it.
    if (a.esNumero != b.esNumero)
        return a.esNumero ? -1 : 1;
    if (a.esNumero)
        return a.numero < b.numero ? -1 : (a.numero > b.numero ? 1 : 0);
    return a.texto->compare(*b.texto);
}

} // namespace

bool Grid::SetSortText(const QString &texto)
{
    const auto entradas = LeerTextoOrden(texto);
    if (!entradas)
        return false;
    std::vector<Orden> orden;
    for (const EntradaOrden &e : *entradas) {
        const int col = ColIndex(e.key);
        if (col > 0)
            orden.push_back({col, e.desc});
    }
    orden_ = std::move(orden);
    ordenTexto_ = texto.trimmed();
    if (orden_.empty())
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    else
        horizontalHeader()->setSortIndicator(orden_.front().col - 1,
                                             orden_.front().desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    aplicarOrden();
    return true;
}

void Grid::SortRows(int col, bool desc)
{
    if (!colValida(col))
        return;
    orden_ = {{col, desc}};
    horizontalHeader()->setSortIndicator(col - 1, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    aplicarOrden();
}

void Grid::ReplaceRows(QVector<QVariantList> &&filas, int col, bool desc)
{
    if (editor_)
        CancelEdit();
    std::vector<FilaGrid> nuevas;
    nuevas.reserve(filas.size());
    // Each list itself becomes the row.
    for (QVariantList &valores : filas)
        nuevas.push_back(modelo_->filaDe(std::move(valores)));
    filas.clear();
    modelo_->reemplazarFilas(std::move(nuevas));
    if (colValida(col)) {
        orden_ = {{col, desc}};
        horizontalHeader()->setSortIndicator(col - 1, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    } else {
        aplicarOrden();
    }
}

std::vector<int> OrdenTextos(const QStringList &textos)
{
    const int n = static_cast<int>(textos.size());
    std::vector<ClaveTexto> claves(n);
    std::vector<int> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    const auto menor = [&claves](int a, int b) { return compararTexto(claves[a], claves[b]) < 0; };
    // Each half gets its keys and its order on its own thread (a collator
    // each: one is not shared across threads); merging keeps ties in place.
    const int mitad = EnDosMitades(n, [&](int desde, int hasta) {
        const QCollator c = nuevoCollator();
        for (int i = desde; i < hasta; ++i)
            claves[i] = claveTexto(c, textos[i], textos[i]);
        std::stable_sort(orden.begin() + desde, orden.begin() + hasta, menor);
    });
    std::vector<int> todo(n);
    std::merge(orden.begin(), orden.begin() + mitad, orden.begin() + mitad, orden.end(), todo.begin(), menor);
    return todo;
}

void Grid::SetHeaderSort(bool activo)
{
    ordenEncabezado_ = activo;
    horizontalHeader()->setSectionsClickable(activo);
    horizontalHeader()->setSortIndicatorShown(activo);
}

void Grid::aplicarOrden()
{
    if (orden_.empty() || RowCount() < 2)
        return;
    if (editor_)
        CancelEdit();
    // Each row's keys are made once: a collation key per text, the number,
    // the date; the sort then only compares them.
    struct Clave : ClaveTexto {
        QDate fecha;
    };
    const int n = RowCount();
    std::vector<std::vector<Clave>> claves(orden_.size(), std::vector<Clave>(n));
    for (size_t k = 0; k < orden_.size(); ++k) {
        const int c = orden_[k].col - 1;
        const bool fechas = EsFormatoFecha(modelo_->columnas()[c].formato);
        for (int f = 0; f < n; ++f) {
            Clave &clave = claves[k][f];
            const QVariant &v = modelo_->valor(f, c);
            static_cast<ClaveTexto &>(clave) = claveTexto(collator(), modelo_->texto(f, c), v);
            if (fechas && !clave.vacia)
                clave.fecha = FechaGrid(v);
        }
    }
    modelo_->ordenar([this, &claves](int a, int b) {
        for (size_t k = 0; k < orden_.size(); ++k) {
            const Clave &ca = claves[k][a];
            const Clave &cb = claves[k][b];
            int cmp = 0;
            if (!ca.vacia && !cb.vacia && ca.fecha.isValid() && cb.fecha.isValid())
                cmp = ca.fecha < cb.fecha ? -1 : (cb.fecha < ca.fecha ? 1 : 0);
            else
                cmp = compararTexto(ca, cb);
            if (cmp != 0)
                return orden_[k].desc ? cmp > 0 : cmp < 0;
        }
        return false;
    });
}

} // namespace sx
