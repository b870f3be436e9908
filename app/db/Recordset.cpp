// SPDX-License-Identifier: Apache-2.0
#include "db/Recordset.h"

#include "db/Manijas.h"

#include <QRegularExpression>

#include <algorithm>

namespace sx::db {

namespace {

using fb::kFuenteRecordset;

// Three-way comparison used by setSort. Nulls come first and are equal to each other. Two numbers
// compare by value, two date kinds compare by date and time, and any other pair compares as
// case-insensitive text.
int compararValores(const Valor &a, const Valor &b)
{
    if (a.esNulo() || b.esNulo())
        return a.esNulo() == b.esNulo() ? 0 : (a.esNulo() ? -1 : 1);
    using T = Valor::Tipo;
    auto esNumero = [](T t) { return t == T::Entero || t == T::Decimal || t == T::Doble; };
    auto esFecha = [](T t) { return t == T::Fecha || t == T::Hora || t == T::FechaHora; };
    if (esNumero(a.tipo()) && esNumero(b.tipo())) {
        // With no Doble on either side, each value is read from its text: the digits without the
        // point, plus the count of decimals as its scale. The side with fewer decimals is
        // multiplied by ten until the scales match. For 1.5 against 1.25, 15 becomes 150 and is
        // compared with 125, so 1.5 is greater.
        if (a.tipo() != T::Doble && b.tipo() != T::Doble) {
            // Exact: both as the same scale in 128 bits.
            auto escalado = [](const Valor &v, int &escala) -> __int128 {
                const QString t = v.aTexto();
                const int punto = t.indexOf(u'.');
                escala = punto < 0 ? 0 : int(t.size() - punto - 1);
                QString digitos = t;
                digitos.remove(u'.');
                return static_cast<__int128>(digitos.toLongLong());
            };
            int ea = 0, eb = 0;
            __int128 x = escalado(a, ea), y = escalado(b, eb);
            for (; ea < eb; ++ea)
                x *= 10;
            for (; eb < ea; ++eb)
                y *= 10;
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // If either side is a Doble, both sides are compared as doubles.
        const double x = a.aDoble(), y = b.aDoble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (esFecha(a.tipo()) && esFecha(b.tipo())) {
        const QDateTime x = a.aVariant().toDateTime(), y = b.aVariant().toDateTime();
        // Two Hora values compare by time of day alone; any other pair of date kinds compares the
        // date-times computed above.
        if (a.tipo() == b.tipo() && a.tipo() == T::Hora) {
            const QTime tx = a.aVariant().toTime(), ty = b.aVariant().toTime();
            return tx < ty ? -1 : (tx > ty ? 1 : 0);
        }
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Mixed kinds, such as a number against text, fall back to text compared without case.
    const int c = QString::compare(a.aTexto(), b.aTexto(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Every cursor, sort and filter error is a DbError with code 0 and source Recordset.
[[noreturn]] void errorRecordset(const QString &texto) { throw DbError(0, texto, kFuenteRecordset); }

} // namespace

struct Recordset::Datos {
    QStringList nombres;
    QVector<QVector<Valor>> filas;
    // Indexes into filas; setSort rebuilds it from the load order.
    QVector<int> orden;     // all rows in the current sort order
    QVector<int> visibles;  // the rows of `orden` that pass the filter
    // Position inside visibles, not inside filas. pos equal to visibles.size() is end of file.
    int pos = 0;
    bool abierto = false;
    // Set by llenar and cleared only by detach.
    bool vinculado = false;

    struct Condicion {
        int columna;
        bool distinto;
        bool numerica;
        QString texto;
        double numero;
    };
    QVector<Condicion> filtro;

    int columna(const QString &nombre) const
    {
        for (int i = 0; i < nombres.size(); ++i)
            if (nombres.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // Every condition must hold. A row fails when the equality result equals distinto: = rejects
    // unequal values and <> rejects equal ones. A numeric test never matches a null, so <> lets
    // nulls through. A text test compares aTexto exactly, with case.
    bool pasa(const QVector<Valor> &fila) const
    {
        for (const Condicion &c : filtro) {
            const Valor &v = fila.at(c.columna);
            bool igual;
            if (c.numerica)
                igual = !v.esNulo() && v.aDoble() == c.numero;
            else
                igual = v.aTexto() == c.texto;
            if (igual == c.distinto)
                return false;
        }
        return true;
    }
    // Rebuilds the visible rows in sort order and puts the cursor back on the first one, so both
    // setSort and setFilter move the cursor to the start.
    void recalcular()
    {
        visibles.clear();
        for (int i : orden)
            if (pasa(filas.at(i)))
                visibles << i;
        pos = 0;
    }
};

Recordset::Recordset() : d(std::make_shared<Datos>()) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

bool Recordset::abierto() const { return d && d->abierto; }

void Recordset::cerrar()
{
    // Swaps in a fresh, unopened Datos instead of clearing the old one.
    d = std::make_shared<Datos>();
}

int Recordset::recordCount() const { return abierto() ? int(d->visibles.size()) : 0; }

bool Recordset::eof() const { return !abierto() || d->pos >= d->visibles.size(); }

// True only when the recordset is closed or no row passes the filter; it does not depend on the
// cursor position.
bool Recordset::bof() const { return !abierto() || d->visibles.isEmpty(); }

void Recordset::moveFirst()
{
    if (abierto())
        d->pos = 0;
}

void Recordset::moveNext()
{
    if (!abierto())
        errorRecordset(QStringLiteral("El recordset está cerrado."));
    // moveNext may step onto end of file, but a step from end of file is an error.
    if (d->pos >= d->visibles.size())
        errorRecordset(QStringLiteral("No hay registro actual: fin del recordset."));
    ++d->pos;
}

int Recordset::campos() const { return abierto() ? int(d->nombres.size()) : 0; }

QStringList Recordset::nombresCampos() const { return abierto() ? d->nombres : QStringList(); }

bool Recordset::tieneCampo(const QString &nombre) const { return abierto() && d->columna(nombre) >= 0; }

Valor Recordset::campo(const QString &nombre) const
{
    if (!abierto())
        errorRecordset(QStringLiteral("El recordset está cerrado."));
    const int c = d->columna(nombre);
    if (c < 0)
        errorRecordset(QStringLiteral("El campo %1 no está en el recordset.").arg(nombre));
    return campo(c);
}

Valor Recordset::campo(int indice) const
{
    if (!abierto())
        errorRecordset(QStringLiteral("El recordset está cerrado."));
    if (indice < 0 || indice >= d->nombres.size())
        errorRecordset(QStringLiteral("El campo %1 no está en el recordset.").arg(indice));
    if (d->pos >= d->visibles.size())
        errorRecordset(QStringLiteral("No hay registro actual: fin del recordset."));
    return d->filas.at(d->visibles.at(d->pos)).at(indice);
}

void Recordset::setSort(const QString &criterio)
{
    if (!abierto())
        errorRecordset(QStringLiteral("El recordset está cerrado."));
    struct Clave {
        int columna;
        bool desc;
    };
    QVector<Clave> claves;
    // The criterion is comma-separated columns, each optionally followed by ASC or DESC, with
    // brackets allowed around the name. Example: [Nombre] DESC, Fecha.
    for (const QString &parte : criterio.split(u',', Qt::SkipEmptyParts)) {
        QStringList pal = parte.simplified().split(u' ');
        if (pal.isEmpty() || pal.first().isEmpty())
            continue;
        QString nombre = pal.first();
        if (nombre.startsWith(u'[') && nombre.endsWith(u']'))
            nombre = nombre.mid(1, nombre.size() - 2);
        const int c = d->columna(nombre);
        // An unknown column, or more than two words, throws before orden is touched, so the
        // previous order stays.
        if (c < 0 || pal.size() > 2)
            errorRecordset(QStringLiteral("Orden no válido: %1").arg(criterio));
        bool desc = false;
        if (pal.size() == 2) {
            const QString dir = pal.at(1).toUpper();
            if (dir == u"DESC")
                desc = true;
            else if (dir != u"ASC")
                errorRecordset(QStringLiteral("Orden no válido: %1").arg(criterio));
        }
        claves << Clave{c, desc};
    }
    // orden always restarts from the load order, so sorts do not build on each other. An empty
    // criterion brings back the load order.
    d->orden.clear();
    for (int i = 0; i < d->filas.size(); ++i)
        d->orden << i;
    if (!claves.isEmpty()) {
        const auto &filas = d->filas;
        // stable_sort keeps the load order among rows whose keys are all equal.
        std::stable_sort(d->orden.begin(), d->orden.end(), [&](int x, int y) {
            for (const Clave &k : claves) {
                const int c = compararValores(filas.at(x).at(k.columna), filas.at(y).at(k.columna));
                if (c != 0)
                    return k.desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    d->recalcular();
}

void Recordset::setFilter(const QString &criterio)
{
    if (!abierto())
        errorRecordset(QStringLiteral("El recordset está cerrado."));
    QVector<Datos::Condicion> condiciones;
    const QString c = criterio.trimmed();
    // Empty text or "0" clears the filter.
    if (!c.isEmpty() && c != u"0") {
        // COL='X' or COL=number, with = or <>, joined by AND; '' inside quotes is one apostrophe.
        static const QRegularExpression re(
            QStringLiteral(R"(\s*\[?([A-Za-z_][A-Za-z0-9_$]*)\]?\s*(=|<>)\s*(?:'((?:[^']|'')*)'|([-+]?[0-9]+(?:\.[0-9]*)?))\s*(?:(AND)\b|$))"),
            QRegularExpression::CaseInsensitiveOption);
        int desde = 0;
        bool fin = false;
        while (!fin) {
            // Each condition must start exactly where the previous match ended, so any text the
            // pattern does not cover fails the whole filter.
            const QRegularExpressionMatch m = re.match(c, desde, QRegularExpression::NormalMatch,
                                                       QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch())
                errorRecordset(QStringLiteral("Filtro no válido: %1").arg(criterio));
            const int col = d->columna(m.captured(1));
            if (col < 0)
                errorRecordset(QStringLiteral("Filtro no válido: %1").arg(criterio));
            // Group 4 is the unquoted number; whether it was captured decides between a numeric
            // and a text condition.
            Datos::Condicion cond{col, m.captured(2) == u"<>", m.capturedStart(4) >= 0, {}, 0};
            if (cond.numerica)
                cond.numero = m.captured(4).toDouble();
            else
                cond.texto = m.captured(3).replace(QStringLiteral("''"), QStringLiteral("'"));
            condiciones << cond;
            desde = m.capturedEnd(0);
            // Without AND the match ended at the end of the text, so the loop stops. A trailing
            // AND with nothing after it is rejected.
            fin = m.capturedStart(5) < 0;
            if (!fin && desde >= c.size())
                errorRecordset(QStringLiteral("Filtro no válido: %1").arg(criterio));
        }
    }
    // The filter is replaced only after the whole criterion has parsed, so a failing filter keeps
    // the previous one.
    d->filtro = condiciones;
    d->recalcular();
}

void Recordset::detach()
{
    if (d)
        d->vinculado = false;
}

bool Recordset::vinculado() const { return d && d->vinculado; }

// Builds a new Datos and swaps it in: the recordset opens and is marked vinculado, every row is
// visible in load order, and the cursor is on the first row.
void Recordset::llenar(QStringList nombres, QVector<QVector<Valor>> filas)
{
    auto datos = std::make_shared<Datos>();
    datos->nombres = std::move(nombres);
    datos->filas = std::move(filas);
    for (int i = 0; i < datos->filas.size(); ++i)
        datos->orden << i;
    datos->visibles = datos->orden;
    datos->abierto = true;
    datos->vinculado = true;
    d = std::move(datos);
}

} // namespace sx::db
