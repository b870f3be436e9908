// SPDX-License-Identifier: Apache-2.0
#include "main/TextosConfigGrid.h"

#include <QRegularExpression>
#include <QStringList>

namespace sx {

namespace {

// Splits on either separator, trims each piece and drops the blank ones: "A, ,B;" gives A and B,
// and empty text gives an empty list.
QStringList entradas(const QString &texto)
{
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    QStringList r;
    for (const QString &bruta : texto.split(separador)) {
        const QString parte = bruta.trimmed();
        if (!parte.isEmpty())
            r << parte;
    }
    return r;
}

} // namespace

// An empty or all-blank text gives an empty list, not nothing; a single bad entry makes the whole
// text unreadable.
std::optional<QList<EntradaDiseno>> LeerDisenoColumnas(const QString &texto)
{
    QList<EntradaDiseno> r;
    for (const QString &parte : entradas(texto)) {
        const QStringList campos = parte.split(QLatin1Char(':'));
        if (campos.size() < 2 || campos.size() > 3)
            return std::nullopt;
        // Visible starts at -1 and only changes when a third field is present.
        EntradaDiseno e{campos[0].trimmed(), 0, -1};
        bool ok = false;
        e.ancho = campos[1].trimmed().toInt(&ok);
        // The width must be a whole number from 0 to 10000 and the key non-empty: "NOMBRE:120:1"
        // gives key NOMBRE, width 120, visible 1, while "NOMBRE:ancho" or "NOMBRE:-5" fail.
        if (e.key.isEmpty() || !ok || e.ancho < 0 || e.ancho > 10000)
            return std::nullopt;
        if (campos.size() == 3) {
            const QString v = campos[2].trimmed();
            if (v == QLatin1String("1"))
                e.visible = 1;
            else if (v == QLatin1String("0"))
                e.visible = 0;
            else
                return std::nullopt;
        }
        r.append(e);
    }
    return r;
}

std::optional<QList<EntradaOrden>> LeerTextoOrden(const QString &texto)
{
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    QList<EntradaOrden> r;
    for (const QString &parte : entradas(texto)) {
        // Each entry is already trimmed, so splitting on runs of whitespace cannot give an empty
        // first word: "FECHA desc" gives FECHA, descending.
        const QStringList palabras = parte.split(blancos);
        if (palabras.size() > 2)
            return std::nullopt;
        bool desc = false;
        if (palabras.size() == 2) {
            if (palabras[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                desc = true;
            else if (palabras[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                return std::nullopt;
        }
        // One word means ascending; the key itself is taken as written.
        r.append({palabras[0], desc});
    }
    return r;
}

} // namespace sx
