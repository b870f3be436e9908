// SPDX-License-Identifier: Apache-2.0
#include "profile/TextoPerfil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ctlini {
namespace {

// 0x80-0x9F of Windows-1252; the five undefined bytes map to their C1 controls.
constexpr char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes below 0x80 and from 0xA0 to 0xFF match their code points, so those return as they are; the
// 32 values in between are found by a linear search of kAltos, and any other character (for
// example U+4E00) returns -1.
int byteDe(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == c)
            return 0x80 + i;
    return -1;
}

// Shared by every call in the process and atomic, so writes that run at the same time build
// different temporary names.
std::atomic<unsigned> g_contador{0};

} // namespace

QString DecodificarAnsi(QByteArrayView bytes)
{
    // One QChar per byte, so the string is sized once and filled in place; only 0x80 to 0x9F go
    // through the table.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *d = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kAltos[b - 0x80]) : QChar(b);
    }
    return s;
}

QByteArray CodificarAnsi(QStringView texto)
{
    QByteArray r;
    r.reserve(texto.size());
    // Working on UCS-4 makes a surrogate pair one code point, so it becomes a single '?'.
    for (char32_t c : texto.toUcs4()) {
        const int b = byteDe(c);
        r.append(b < 0 ? '?' : char(b));
    }
    return r;
}

bool RepresentableEnAnsi(QStringView texto)
{
    for (char32_t c : texto.toUcs4())
        if (byteDe(c) < 0)
            return false;
    return true;
}

// "\r\n" counts as one line end, and setting i to fin - 1 lets the loop's ++i resume at fin. For
// "a\r\nb" the result is {0,1,3} and {3,1,4}; empty data gives no lines, and a trailing "\n" adds
// no empty line.
QList<Linea> DividirLineas(const QByteArray &datos)
{
    QList<Linea> lineas;
    const qsizetype n = datos.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = datos[i];
        if (c != '\r' && c != '\n')
            continue;
        qsizetype fin = i + 1;
        if (c == '\r' && fin < n && datos[fin] == '\n')
            ++fin;
        lineas.append(Linea{inicio, i - inicio, fin});
        inicio = fin;
        i = fin - 1;
    }
    if (inicio < n)
        lineas.append(Linea{inicio, n - inicio, n});
    return lineas;
}

QByteArrayView RecortarBlancos(QByteArrayView b)
{
    qsizetype i = 0, j = b.size();
    while (i < j && EsBlanco(b[i]))
        ++i;
    while (j > i && EsBlanco(b[j - 1]))
        --j;
    return b.sliced(i, j - i);
}

bool EsEncabezado(QByteArrayView linea)
{
    for (char c : linea) {
        if (EsBlanco(c))
            continue;
        return c == '[';
    }
    return false;
}

// For "  [ Datos ] x" the result is "Datos"; a line without '[' gives an empty view.
QByteArrayView NombreEncabezado(QByteArrayView linea)
{
    const qsizetype a = linea.indexOf('[');
    if (a < 0)
        return {};
    QByteArrayView resto = linea.sliced(a + 1);
    const qsizetype c = resto.indexOf(']');
    return RecortarBlancos(c < 0 ? resto : resto.first(c));
}

bool EscribirArchivo(const QString &ruta, const QByteArray &datos)
{
    QFileInfo info(ruta);
    QString destino = info.absoluteFilePath();
    struct stat previo {};
    bool existe = false;
    if (info.exists() || info.isSymLink()) {
        if (info.isSymLink()) {
            // A dangling link has no canonical path, so it is refused.
            destino = info.canonicalFilePath(); // write through the link, keep it a link
            if (destino.isEmpty())
                return false;
        }
        const QByteArray nativo = QFile::encodeName(destino);
        if (::stat(nativo.constData(), &previo) != 0 || !S_ISREG(previo.st_mode))
            return false;
        // The mode bits are checked on their own as well, because access() can grant writing to a
        // privileged user even when the file has no write bit.
        if ((previo.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(nativo.constData(), W_OK) != 0)
            return false;
        existe = true;
    }
    const QFileInfo infoDestino(destino);
    const QString carpeta = infoDestino.absolutePath();
    if (!QFileInfo(carpeta).isDir())
        return false;

    QByteArray temporal;
    int fd = -1;
    // O_EXCL never reuses an existing name; only EEXIST moves on to the next counter value, and
    // any other error or 100 taken names gives up.
    for (int intento = 0; intento < 100 && fd < 0; ++intento) {
        temporal = QFile::encodeName(carpeta + QLatin1String("/.") + infoDestino.fileName()
                                     + QStringLiteral(".%1.%2.tmp").arg(::getpid()).arg(g_contador++));
        fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = true;
    const char *p = datos.constData();
    qsizetype faltan = datos.size();
    // Partial writes continue from where they stopped and EINTR retries; a zero or negative return
    // ends the loop as a failure.
    while (ok && faltan > 0) {
        const ssize_t n = ::write(fd, p, size_t(faltan));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else {
            p += n;
            faltan -= n;
        }
    }
    if (ok && existe) {
        // The temporary file was created with 0666 & ~umask, so the old file's mode is copied onto
        // it before it takes the file's place.
        ok = ::fchmod(fd, previo.st_mode & 07777) == 0;
        if (ok && ::fchown(fd, previo.st_uid, previo.st_gid) != 0) {
            // Only the owner may be kept as it was; the content matters more.
        }
    }
    // Data reaches the disk before the rename, so the renamed file never shows missing content.
    if (ok)
        ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(temporal.constData(), QFile::encodeName(destino).constData()) == 0;
    // On any failure the temporary file is removed and the original is untouched.
    if (!ok)
        ::unlink(temporal.constData());
    return ok;
}

} // namespace ctlini
