// SPDX-License-Identifier: Apache-2.0
#pragma once
// Texts staff type or paste into the name fields, shared by the record tests
// and the window tests of the editors.
#include <QString>

#include <string>

#include <gtest/gtest.h>

namespace sx::test {

// Texts as staff type or paste them into a name field.
struct TextoTecleado {
    const char *que;
    QString texto;
    bool cabe; // else refused with the editor's message for a long or empty name
};

inline const TextoTecleado kTextos[] = {
    {"Apostrofos", QStringLiteral("O'Brien ''doble'' '"), true},
    {"Comillas", QStringLiteral("Caja \"Norte\""), true},
    {"Barras", QStringLiteral("A\\B\\\\C/D"), true},
    {"ComodinesSql", QStringLiteral("50% de_descuento %_"), true},
    {"AcentosYEnie", QStringLiteral("Añejo Peñón Ü É"), true},
    {"Euro", QStringLiteral("Vale de 100 €"), true},
    {"Emoji", QStringLiteral("Clientes 😀🎉"), true},
    {"Cirilico", QStringLiteral("Оптовые клиенты"), true},
    {"DerechaAIzquierda", QStringLiteral("לקוחות קבועים"), true},
    {"BlancosAlosLados", QStringLiteral("  Con blancos  "), true},
    {"PuntoYComa", QStringLiteral("x'); DELETE FROM TIPOS_CLIENTES; --"), true},
    {"LargoMaximo", QString(50, u'n'), true},
    {"LargoMaximoEmoji", QString(50, u'x').replace(0, 1, QStringLiteral("😀")), true},
    // One unit short of room for the emoji: a box cuts it in half at the limit.
    {"EmojiEnElLimite", QString(49, u'x') + QStringLiteral("😀"), true},
    {"UnoDeMas", QString(51, u'n'), false},
    {"Vacio", QString(), false},
    {"SoloBlancos", QStringLiteral("   "), false},
};

inline std::string nombreTexto(const ::testing::TestParamInfo<TextoTecleado> &i) { return i.param.que; }

} // namespace sx::test
