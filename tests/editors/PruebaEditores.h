// SPDX-License-Identifier: Apache-2.0
#pragma once
// Set-up of the editor tests: the stand-in company with the wallet installed,
// the scripted message seam, private per-user settings, a cashier's session,
// the main window showing a list (its rows open through F_AbrirDesdeLista),
// and small helpers to drive an editor with real key and mouse events.
#include "LecturaPrueba.h"
#include "Impresion.h"
#include "Teclado.h"
#include "PruebaPrincipal.h"

#include "editors/AbrirDesdeLista.h"
#include "editors/EditorBase.h"
#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "main/Principal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace sx::test {

// The session user the editors' audit columns record.
inline const QString kCajero = QStringLiteral("CAJERO1");

// A catalogue an editor works on: its table and id column.
struct Catalogo {
    QString tabla;
    QString columnaId;
};

class PruebaEditores : public PruebaEmpresa {
protected:
    PruebaEditores() = default;
    explicit PruebaEditores(Catalogo catalogo) : catalogo_(std::move(catalogo)) {}

    QString usuarioSesion() const override { return kCajero; }

    inline static const QStringList kFormas = {QStringLiteral("FormasCobro"), QStringLiteral("TiposClientes"),
                                               QStringLiteral("PoliticasMonedero")};

    void SetUp() override
    {
        PruebaEmpresa::SetUp();
        if (HasFatalFailure())
            return;
        Principal::EstablecerAbridorRegistros(&F_AbrirDesdeLista);
        principal = new Principal;
        principal->show();
    }

    void TearDown() override
    {
        // Editors go with their owner; an editor opened without one goes here.
        for (const QString &forma : kFormas)
            delete EditorBase::Ventana(forma);
        delete principal.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A worker's read closes its own attachment when it ends.
        QThreadPool::globalInstance()->waitForDone();
        for (const QString &forma : kFormas)
            EXPECT_FALSE(EditorBase::Abierto(forma)) << forma.toStdString();
        if (!HasFailure() && QFile::exists(erp().rutaEmpresa())) {
            EXPECT_EQ(adjuntos(), 0) << "an editor left a connection open";
        }
        PruebaEmpresa::TearDown();
    }

    // Attachments to the company database other than the one counting them.
    int adjuntos()
    {
        return Adjuntos(erp().rutaEmpresa());
    }

    // One column of the row of a catalogue whose id column holds id.
    QString valorDe(const QString &tabla, const QString &columnaId, int id, const QString &columna)
    {
        return sx::test::Leer(erp().rutaEmpresa(), QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ")
                                                          + tabla + QStringLiteral(" WHERE ") + columnaId
                                                          + QLatin1Char('=') + QString::number(id))
            .aTexto();
    }

    // One column of the catalogue's row with that id.
    QString campo(int id, const QString &columna) { return valorDe(catalogo_.tabla, catalogo_.columnaId, id, columna); }

    Grid *lista() { return principal->GridVista(); }

    // The wallet mark the list shows for the catalogue's row with that id.
    QString marcaEnLista(int id)
    {
        return lista()->CellText(filaDe(catalogo_.columnaId, id), QStringLiteral("USAR_MONEDERO"));
    }

    // A new record of the editor E, its window active.
    template <class E>
    E *abrirNuevo()
    {
        E *e = EditorBase::AbrirNuevo<E>(lista(), principal);
        if (e)
            activar(e);
        return e;
    }

    void mostrarLista(const QString &clave)
    {
        principal->MostrarLista(clave);
        mensajes->mostrados.clear();
    }

    // The row of the list whose column holds the id (0 when none).
    int filaDe(const QString &columna, int id) { return lista()->FindRow(columna, QString::number(id)); }

    // Opens a list row as the user does: a double click on its name.
    void dobleClicFila(int fila)
    {
        DobleClic(lista()->viewport(), lista()->CellRect(fila, lista()->ColIndex(QStringLiteral("NOMBRE"))).center());
    }

    template <class W>
    static W *hijo(QWidget *ventana, const QString &nombre)
    {
        W *w = ventana ? ventana->findChild<W *>(nombre) : nullptr;
        EXPECT_TRUE(w) << "no " << nombre.toStdString();
        return w;
    }

    static void activar(QWidget *ventana)
    {
        ventana->activateWindow();
        QApplication::setActiveWindow(ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(ventana));
    }

    static void clic(QWidget *ventana, const QString &boton)
    {
        auto *b = hijo<QAbstractButton>(ventana, boton);
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
    }

    // A click on the box of a check box (its caption may not reach the middle).
    static void clicCasilla(QCheckBox *casilla)
    {
        QTest::mouseClick(casilla, Qt::LeftButton, {}, QPoint(6, casilla->height() / 2));
    }

    // Types a text into a text box that has been emptied first.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        teclear(texto);
    }

    static void pulsar(Qt::Key tecla, const QString &texto = QString(), Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        Pulsar(tecla, texto, mod);
    }

    // Types a text one key press at a time (Latin-1 characters have their own keys).
    static void teclear(const QString &texto) { Teclear(texto); }

    // After the save key: F6 has closed the window, F5 leaves it showing an
    // empty new record.
    static void esperarTrasGuardar(const QPointer<EditorBase> &ventana, Qt::Key guardar)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (guardar == Qt::Key_F6) {
            EXPECT_FALSE(ventana);
        } else {
            ASSERT_TRUE(ventana);
            EXPECT_EQ(ventana->EstadoEdicion(), ESTADO_NUEVO);
            EXPECT_TRUE(ventana->CajaNombre()->text().isEmpty());
        }
    }

    // One error message: the engine's number of a raised exception, then its text.
    void esperarExcepcion(const QString &texto)
    {
        ASSERT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
        const Mensaje &m = mensajes->mostrados[0];
        EXPECT_TRUE(m.texto.startsWith(QStringLiteral("335544517. "))) << m.texto.toStdString();
        EXPECT_TRUE(m.texto.contains(texto)) << m.texto.toStdString();
        EXPECT_EQ(m.icono, Icono::Error);
        EXPECT_EQ(m.titulo, kTituloComun);
        EXPECT_EQ(m.botones, Botones::Aceptar);
    }

    // A question, exactly as asked.
    static void esperarPregunta(const Mensaje &m, const QString &texto, Botones botones, Respuesta predeterminada)
    {
        EXPECT_EQ(m.texto, texto);
        EXPECT_EQ(m.icono, Icono::Error);
        EXPECT_EQ(m.titulo, kTituloComun);
        EXPECT_EQ(m.botones, botones);
        EXPECT_EQ(m.predeterminada, predeterminada);
    }

    QPointer<Principal> principal;

private:
    Catalogo catalogo_;
};

} // namespace sx::test
