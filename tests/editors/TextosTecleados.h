// SPDX-License-Identifier: Apache-2.0
#pragma once
// Texts staff type or paste into the name fields, shared by the record tests
// and the window tests of the editors.
#include <QString>

#include <string>

#include <gtest/gtest.h>

namespace sx::test {

// Texts as staff type or paste them into a name field. A name holds 50
// characters; a name box holds 50 UTF-16 units, so a character outside the
// basic plane takes two of them.
struct TextoTecleado {
    const char *que;
    QString texto;
    bool cabe; // the record stores it as it is, else refuses it with the message for a long or empty name
    // What the database holds after it is pasted into an editor's name box and
    // saved; null: refused with the message for an empty name.
    QString enVentana;
};

inline const QString kEmoji = QStringLiteral("😀");

inline const TextoTecleado kTextos[] = {
    {"Apostrofos", QStringLiteral("O'Brien ''doble'' '"), true, QStringLiteral("O'Brien ''doble'' '")},
    {"Comillas", QStringLiteral("Caja \"Norte\""), true, QStringLiteral("Caja \"Norte\"")},
    {"Barras", QStringLiteral("A\\B\\\\C/D"), true, QStringLiteral("A\\B\\\\C/D")},
    {"ComodinesSql", QStringLiteral("50% de_descuento %_"), true, QStringLiteral("50% de_descuento %_")},
    {"AcentosYEnie", QStringLiteral("Añejo Peñón Ü É"), true, QStringLiteral("Añejo Peñón Ü É")},
    {"Euro", QStringLiteral("Vale de 100 €"), true, QStringLiteral("Vale de 100 €")},
    {"Emoji", QStringLiteral("Clientes 😀🎉"), true, QStringLiteral("Clientes 😀🎉")},
    {"Cirilico", QStringLiteral("Оптовые клиенты"), true, QStringLiteral("Оптовые клиенты")},
    {"DerechaAIzquierda", QStringLiteral("לקוחות קבועים"), true, QStringLiteral("לקוחות קבועים")},
    {"BlancosAlosLados", QStringLiteral("  Con blancos  "), true, QStringLiteral("  Con blancos  ")},
    {"PuntoYComa", QStringLiteral("x'); DELETE FROM TIPOS_CLIENTES; --"), true,
     QStringLiteral("x'); DELETE FROM TIPOS_CLIENTES; --")},
    {"LargoMaximo", QString(50, u'n'), true, QString(50, u'n')},
    // 50 characters in 51 units: the box keeps the emoji and 48 letters.
    {"LargoMaximoEmoji", kEmoji + QString(49, u'x'), true, kEmoji + QString(48, u'x')},
    // One unit short of room for the emoji: the box cuts it in half at the
    // limit and drops the half.
    {"EmojiEnElLimite", QString(49, u'x') + kEmoji, true, QString(49, u'x')},
    // One past the limit: the record refuses it, the box keeps the first 50.
    {"UnoDeMas", QString(51, u'n'), false, QString(50, u'n')},
    {"Vacio", QString(), false, QString()},
    {"SoloBlancos", QStringLiteral("   "), false, QString()},
};

inline void PrintTo(const TextoTecleado &t, std::ostream *os) { *os << t.que; }

inline std::string nombreTexto(const ::testing::TestParamInfo<TextoTecleado> &i) { return i.param.que; }

} // namespace sx::test
