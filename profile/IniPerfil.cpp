// SPDX-License-Identifier: Apache-2.0
#include "profile/IniPerfil.h"

#include "profile/TextoPerfil.h"

#include <QFile>
#include <QFileInfo>

namespace ctlini {
namespace {

// Compares a name read from the file with a wanted name, ignoring case. An empty view, which is
// what a line without '=' yields, never matches, because callers reject empty names before they
// get here.
bool mismoNombre(QByteArrayView enArchivo, const QString &buscado)
{
    return DecodificarAnsi(enArchivo).compare(buscado, Qt::CaseInsensitive) == 0;
}

// Strips only spaces and tabs from both ends, so " \tKey " becomes "Key" while other whitespace
// stays. An all-blank name becomes empty, which both callers refuse.
QString recortar(const QString &s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    while (j > i && (s[j - 1] == QLatin1Char(' ') || s[j - 1] == QLatin1Char('\t')))
        --j;
    return s.mid(i, j - i);
}

// Key line "key=value": the key without blanks, or empty when there is no '='.
QByteArrayView llaveDe(QByteArrayView linea, qsizetype *igual)
{
    // The split is at the first '=', so "a=b=c" has the key "a" and the value "b=c". *igual is set
    // only when '=' is found, which is why callers start it at -1 and check igual >= 0.
    const qsizetype i = linea.indexOf('=');
    if (i < 0)
        return {};
    *igual = i;
    return RecortarBlancos(linea.first(i));
}

// A missing file is kept apart from an unreadable one: a write creates the first and refuses the
// second.
enum class Lectura { Leido, NoExiste, Fallo };

Lectura leerArchivo(const QString &ruta, QByteArray &datos)
{
    QFile f(ruta);
    if (!f.exists())
        return Lectura::NoExiste;
    if (!f.open(QIODevice::ReadOnly))
        return Lectura::Fallo;
    datos = f.readAll();
    // A read error after a successful open still counts as a failure, so a partly read file is
    // never rewritten.
    return f.error() == QFileDevice::NoError ? Lectura::Leido : Lectura::Fallo;
}

bool tieneSaltos(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

} // namespace

QString LeerPerfil(const QString &archivo, const QString &seccion, const QString &llave,
                   const QString &predeterminado)
{
    const QString sec = recortar(seccion), key = recortar(llave);
    QByteArray datos;
    if (sec.isEmpty() || key.isEmpty() || leerArchivo(archivo, datos) != Lectura::Leido)
        return predeterminado;
    // Stays true only while the lines belong to the first section whose name matches.
    bool dentro = false;
    for (const Linea &l : DividirLineas(datos)) {
        const QByteArrayView c = Contenido(datos, l);
        if (EsEncabezado(c)) {
            if (dentro)
                break; // only the first section of the name counts
            dentro = mismoNombre(NombreEncabezado(c), sec);
            continue;
        }
        qsizetype igual = -1;
        if (dentro && mismoNombre(llaveDe(c, &igual), key) && igual >= 0)
            return DecodificarAnsi(RecortarBlancos(c.sliced(igual + 1)));
    }
    return predeterminado;
}

bool EscribirPerfil(const QString &archivo, const QString &seccion, const QString &llave,
                    const QString &valor)
{
    const QString sec = recortar(seccion), key = recortar(llave);
    // Each refused name is one that the matching code could not find again on a later read.
    // Returning here happens before any file access.
    if (sec.isEmpty() || key.isEmpty() || tieneSaltos(sec) || tieneSaltos(key)
        || sec.contains(QLatin1Char(']')) || key.contains(QLatin1Char('='))
        || key.startsWith(QLatin1Char('[')))
        return false;
    QString v = valor;
    // "\r\n" is replaced before the lone characters, so a pair becomes one blank rather than two:
    // "a\r\nb" becomes "a b".
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    QByteArray datos;
    const Lectura lectura = leerArchivo(archivo, datos);
    // A missing file is not a failure. It goes on with empty data, so the section and key are
    // created from scratch.
    if (lectura == Lectura::Fallo)
        return false;

    const QByteArray crlf("\r\n");
    const QByteArray lineaNueva = CodificarAnsi(key) + '=' + CodificarAnsi(v) + crlf;
    const QList<Linea> lineas = DividirLineas(datos);

    qsizetype encabezado = -1; // index of the section's header line
    qsizetype ultimaOcupada = -1; // last non-blank line of the section
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QByteArrayView c = Contenido(datos, lineas[i]);
        if (EsEncabezado(c)) {
            // The next header after the matched section ends the search, so writes touch the same
            // first section that LeerPerfil reads.
            if (encabezado >= 0)
                break;
            if (mismoNombre(NombreEncabezado(c), sec)) {
                encabezado = i;
                ultimaOcupada = i;
            }
            continue;
        }
        if (encabezado < 0)
            continue;
        qsizetype igual = -1;
        if (mismoNombre(llaveDe(c, &igual), key) && igual >= 0) {
            // Replace the value only: the key keeps its spelling and its line end.
            const Linea &l = lineas[i];
            const QByteArray nuevo = CodificarAnsi(v);
            const qsizetype desde = l.inicio + igual + 1;
            const qsizetype hasta = l.inicio + l.largo;
            // An identical value returns true without writing, which leaves the file's bytes and
            // timestamp untouched.
            if (QByteArrayView(datos).sliced(desde, hasta - desde) == nuevo)
                return true; // nothing to change
            datos.replace(desde, hasta - desde, nuevo);
            return EscribirArchivo(archivo, datos);
        }
        // Blank lines do not move ultimaOcupada, so a new key lands before any blank lines that
        // trail the section.
        if (!RecortarBlancos(c).isEmpty())
            ultimaOcupada = i;
    }

    if (encabezado >= 0) {
        // Starts at the header itself, so an empty section gets its new key right after the header
        // line.
        const Linea &l = lineas[ultimaOcupada];
        QByteArray insercion = lineaNueva;
        if (!l.terminada())
            insercion.prepend(crlf); // the last line of the file had no line end
        datos.insert(l.fin, insercion);
    } else {
        // Without this line end, a file whose last line lacks one would have the new header glued
        // onto that line.
        if (!datos.isEmpty() && !datos.endsWith('\n') && !datos.endsWith('\r'))
            datos.append(crlf);
        datos.append('[' + CodificarAnsi(sec) + ']' + crlf + lineaNueva);
    }
    return EscribirArchivo(archivo, datos);
}

} // namespace ctlini
