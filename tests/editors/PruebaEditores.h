#pragma once
// Set-up of the editor tests: the stand-in company with the wallet installed,
// the scripted message seam, the main window showing a list (its rows open
// through F_AbrirDesdeLista), private per-user settings, and small helpers to
// drive an editor with real key and mouse events.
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

QT_BEGIN_NAMESPACE
QT_END_NAMESPACE

namespace sx::test {

class PruebaEditores : public PruebaEmpresa {
protected:
    inline static const QStringList kFormas = {QStringLiteral("FormasCobro"), QStringLiteral("TiposClientes"),
                                               QStringLiteral("PoliticasMonedero")};

    void SetUp() override
    {
        PruebaEmpresa::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(config.isValid());
        anteriorConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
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
        for (const QString &forma : kFormas)
            EXPECT_FALSE(EditorBase::Abierto(forma)) << forma.toStdString();
        qputenv("XDG_CONFIG_HOME", anteriorConfig);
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

    // Every row of a query, its fields joined by sep, in the query's order.
    QStringList filas(const QString &consulta, QChar sep = u':')
    {
        erpsim::Consulta c = erpsim::Consultar(erp().rutaEmpresa(), consulta);
        EXPECT_TRUE(c.ok) << c.error.toStdString();
        QStringList r;
        for (c.rs.moveFirst(); c.ok && !c.rs.eof(); c.rs.moveNext()) {
            QStringList campos;
            for (int i = 0; i < c.rs.campos(); ++i)
                campos << c.rs.campo(i).aTexto();
            r << campos.join(sep);
        }
        return r;
    }

    // One column of the row of a catalogue whose id column holds id.
    QString valorDe(const QString &tabla, const QString &columnaId, int id, const QString &columna)
    {
        return sx::test::Leer(erp().rutaEmpresa(), QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ")
                                                          + tabla + QStringLiteral(" WHERE ") + columnaId
                                                          + QLatin1Char('=') + QString::number(id))
            .aTexto();
    }

    Grid *lista() { return principal->GridVista(); }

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
        const QRect celda = lista()->CellRect(fila, lista()->ColIndex(QStringLiteral("NOMBRE")));
        QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, celda.center());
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
    static void teclear(const QString &texto)
    {
        for (QChar c : texto)
            pulsar(Qt::Key(c.toUpper().unicode()), QString(c));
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

    QTemporaryDir config;
    QByteArray anteriorConfig;
    QPointer<Principal> principal;
};

} // namespace sx::test
