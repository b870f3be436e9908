// SPDX-License-Identifier: Apache-2.0
#pragma once
// Text of profile files: the Windows-1252 code page both ways, line splitting
// that accepts CRLF, LF and CR, section header lines, and an all-or-nothing
// file write. Shared by the Perfilon component and by the program's catalogue
// code that works on the file's text directly; it depends on Qt Core only.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace ctlini {

// Every byte maps to one character and back, so undefined 1252 bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) survive a round trip as U+0081...
QString DecodificarAnsi(QByteArrayView bytes);
// Characters outside the code page become '?' (one per code point).
QByteArray CodificarAnsi(QStringView texto);
bool RepresentableEnAnsi(QStringView texto);

struct Linea {
    qsizetype inicio = 0; // first byte of the line
    qsizetype largo = 0;  // bytes of content, without the line end
    qsizetype fin = 0;    // first byte after the line end
    bool terminada() const { return fin > inicio + largo; }
};
// Lines of a file; a final line without a line end is included when not empty.
QList<Linea> DividirLineas(const QByteArray &datos);
inline QByteArrayView Contenido(const QByteArray &datos, const Linea &l)
{
    return QByteArrayView(datos).sliced(l.inicio, l.largo);
}

inline bool EsBlanco(char c) { return c == ' ' || c == '\t'; }
QByteArrayView RecortarBlancos(QByteArrayView b);
// A section header line: its first non-blank character is '['.
bool EsEncabezado(QByteArrayView linea);
// The name inside a header line: from after '[' to the first ']' (or the end),
// without surrounding blanks.
QByteArrayView NombreEncabezado(QByteArrayView linea);

// Replaces the file's content with datos or leaves it exactly as it was: the
// bytes go to a temporary file in the same folder that is then renamed over
// the file. Refuses a missing folder, a file that is not a regular file and a
// file marked read-only (no write permission bit, whoever the user is). The
// file keeps its permissions; a new file gets the usual ones (0666 & ~umask).
bool EscribirArchivo(const QString &ruta, const QByteArray &datos);

} // namespace ctlini
