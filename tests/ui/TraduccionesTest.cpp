// SPDX-License-Identifier: Apache-2.0
// Qt's own texts in Spanish: the buttons of the real message box behind the
// message seam and the context menu of a text field.
#include "ui/Mensajes.h"
#include "Impresion.h"
#include "ui/Traducciones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that Qt's own widget texts come out in Spanish once Qt's translation catalogue is loaded.
// The fixture loads the translator before each test and removes and deletes it afterwards. One
// test drives the message box that sx::MsgBox raises: a polling timer reads the box's button
// labels while it is up, then cancels it. The other test reads the action labels of a line edit's
// standard context menu. Both tests strip the '&' mnemonic marker before comparing, so "&Sí" is
// compared as "Sí".
QString sinMnemonico(QString texto) { return texto.remove(u'&'); }

class TextosDeQt : public ::testing::Test {
protected:
    void SetUp() override
    {
        traductor = sx::CargarTraduccionesQt();
        ASSERT_TRUE(traductor) << "Qt's Spanish catalogue (qt6-translations-l10n) is missing";
    }
    void TearDown() override
    {
        // The translator is removed from the application before it is deleted, so the application
        // never keeps a pointer to a freed translator.
        QCoreApplication::removeTranslator(traductor);
        delete traductor;
    }
    QTranslator *traductor = nullptr;
};

TEST_F(TextosDeQt, BotonesDeLaCajaDeMensajes)
{
    // Each case pairs a button set with the buttons it should contain and their Spanish labels.
    // The list order is also the order in which labels are read and compared.
    struct Caso {
        sx::Botones botones;
        QList<QPair<QMessageBox::StandardButton, QString>> textos;
    } casos[] = {
        {sx::Botones::SiNoCancelar,
         {{QMessageBox::Yes, QStringLiteral("Sí")}, {QMessageBox::No, QStringLiteral("No")},
          {QMessageBox::Cancel, QStringLiteral("Cancelar")}}},
        {sx::Botones::AceptarCancelar,
         {{QMessageBox::Ok, QStringLiteral("Aceptar")}, {QMessageBox::Cancel, QStringLiteral("Cancelar")}}},
    };
    for (const Caso &c : casos) {
        QStringList vistos, esperados;
        for (const auto &t : c.textos)
            esperados << t.second;
        // The real box of the seam: read its buttons while it is up, then cancel it.
        QTimer espia;
        // The timeout is what gets control while the box is up. The lambda ignores ticks that come
        // before a modal box is active.
        espia.setInterval(10);
        QObject::connect(&espia, &QTimer::timeout, [&] {
            auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caja)
                return;
            // The timer stops before the labels are read, so each case reads exactly one box. A
            // button that is absent adds nothing to vistos, and the shorter list then fails the
            // comparison.
            espia.stop();
            for (const auto &t : c.textos)
                if (QAbstractButton *b = caja->button(t.first))
                    vistos << sinMnemonico(b->text());
            // Every case includes Cancel, which is why the expected answer is Cancelar for both
            // button sets.
            caja->button(QMessageBox::Cancel)->click();
        });
        espia.start();
        const sx::Respuesta r = sx::MsgBox(QStringLiteral("¿Desea guardar los cambios?"), sx::Icono::Pregunta,
                                           c.botones, sx::kTituloComun, sx::Respuesta::Cancelar);
        EXPECT_EQ(r, sx::Respuesta::Cancelar);
        // For SiNoCancelar the expected list is ["Sí", "No", "Cancelar"], in that order.
        EXPECT_EQ(vistos, esperados);
    }
}

TEST_F(TextosDeQt, MenuContextualDeUnCampoDeTexto)
{
    QLineEdit campo;
    campo.setText(QStringLiteral("texto"));
    // The caller owns the menu that createStandardContextMenu returns, so unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList textos;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            textos << sinMnemonico(a->text()).section(u'\t', 0, 0);
    EXPECT_TRUE(textos.contains(QStringLiteral("Deshacer"))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Pegar"))) << textos.join(u'|').toStdString();
    // This check catches an English fallback that might appear beside the Spanish entries.
    EXPECT_FALSE(textos.contains(QStringLiteral("Undo"))) << textos.join(u'|').toStdString();
}

} // namespace
