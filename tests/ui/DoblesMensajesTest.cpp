// SPDX-License-Identifier: Apache-2.0
// The scripted message and dialog doubles hand the seam back to the one they
// replaced, so a double made inside another one's life leaves the outer one
// answering again.
#include "DoblesMensajes.h"
#include "Impresion.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace sx::test {
namespace {

// The seam installed now, read by swapping it out and back.
Mensajero *MensajeroInstalado()
{
    Mensajero *actual = InstalarMensajero(nullptr);
    InstalarMensajero(actual);
    return actual;
}

EjecutorDialogos *EjecutorInstalado()
{
    EjecutorDialogos *actual = InstalarEjecutorDialogos(nullptr);
    InstalarEjecutorDialogos(actual);
    return actual;
}

TEST(DoblesMensajes, ElDeFueraVuelveAResponderCuandoSeVaElDeDentro)
{
    Mensajero *antes = MensajeroInstalado();
    {
        MensajeroGuion fuera;
        fuera.responder(Respuesta::No);
        {
            MensajeroGuion dentro;
            dentro.responder(Respuesta::Cancelar);
            ASSERT_EQ(MensajeroInstalado(), &dentro);
            EXPECT_EQ(MsgBox(QStringLiteral("uno"), Icono::Pregunta, Botones::SiNoCancelar), Respuesta::Cancelar);
            EXPECT_EQ(dentro.textos(), QStringList{QStringLiteral("uno")});
        }
        // Checked before the next message: the real box would wait for a click.
        ASSERT_EQ(MensajeroInstalado(), &fuera);
        EXPECT_EQ(MsgBox(QStringLiteral("dos"), Icono::Pregunta, Botones::SiNo), Respuesta::No);
        EXPECT_EQ(fuera.textos(), QStringList{QStringLiteral("dos")});
    }
    EXPECT_EQ(MensajeroInstalado(), antes);
}

TEST(DoblesMensajes, ElEjecutorDeFueraVuelveAEjecutarCuandoSeVaElDeDentro)
{
    EjecutorDialogos *antes = EjecutorInstalado();
    QDialog uno, dos;
    uno.setObjectName(QStringLiteral("Uno"));
    dos.setObjectName(QStringLiteral("Dos"));
    {
        EjecutorGuion fuera;
        fuera.encolar([](QDialog &d) { d.accept(); });
        {
            EjecutorGuion dentro;
            ASSERT_EQ(EjecutorInstalado(), &dentro);
            EXPECT_EQ(EjecutarModal(uno), QDialog::Rejected);
            EXPECT_EQ(dentro.ejecutados, QStringList{QStringLiteral("Uno")});
        }
        ASSERT_EQ(EjecutorInstalado(), &fuera);
        EXPECT_EQ(EjecutarModal(dos), QDialog::Accepted);
        EXPECT_EQ(fuera.ejecutados, QStringList{QStringLiteral("Dos")});
    }
    EXPECT_EQ(EjecutorInstalado(), antes);
}

} // namespace
} // namespace sx::test
