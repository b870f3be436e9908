// SPDX-License-Identifier: Apache-2.0
#pragma once
// Set-up of the policy editor, grid and search tests: the editors' fixture with
// the policy editor registered, the policies list shown, and helpers to make
// articles and policies and to read them back from the company database.
#include "PruebaEditores.h"

#include "db/Sentencias.h"
#include "editors/Buscar.h"
#include "editors/PoliticasMonedero.h"

#include <QMenu>
#include <QTabWidget>

namespace sx::test {

inline const QString kMsgNombreArticulo =
    QStringLiteral("El nombre del artículo no existe. Por favor pulse F4 para buscar.");
inline const QString kMsgClaveArticulo =
    QStringLiteral("La clave del artículo no existe. Por favor pulse F4 para buscar.");

class PruebaPoliticas : public PruebaEditores {
protected:
    void SetUp() override
    {
        PruebaEditores::SetUp();
        if (HasFatalFailure())
            return;
        ConectarEditores();
        mostrarLista(kListaPoliticas);
        varios = idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Varios"));
        ASSERT_GT(varios, 0);
    }

    void TearDown() override
    {
        delete EditorBase::Ventana(PoliticasMonedero::kForma);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(EditorBase::Abierto(PoliticasMonedero::kForma));
        PruebaEditores::TearDown();
    }

    PoliticasMonedero *editor()
    {
        return static_cast<PoliticasMonedero *>(EditorBase::Ventana(PoliticasMonedero::kForma));
    }

    // A new policy as the toolbar starts it, its window active.
    PoliticasMonedero *nueva()
    {
        principal->NuevaPoliticaMonedero();
        PoliticasMonedero *e = editor();
        EXPECT_TRUE(e);
        if (e)
            activar(e);
        return e;
    }

    // A stored policy opened from the list, its window active.
    PoliticasMonedero *abrir(int id)
    {
        F_AbrirDesdeLista(id, QStringLiteral("POLITICAS_MONEDERO"), lista(), principal);
        PoliticasMonedero *e = editor();
        EXPECT_TRUE(e);
        if (e)
            activar(e);
        return e;
    }

    // An opened policy unlocked with Modificar.
    PoliticasMonedero *modificar(int id)
    {
        PoliticasMonedero *e = abrir(id);
        if (e)
            clic(e, QStringLiteral("BtnModificar"));
        return e;
    }

    int articulo(const QString &nombre, const QStringList &claves, bool activo = true)
    {
        const erpsim::Resultado r = erpsim::CrearArticulo(erp().rutaEmpresa(), nombre, varios, claves, activo);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.id;
    }

    // A policy written directly, as another session would have saved it.
    int politica(const QString &nombre, const QString &pctje = QStringLiteral("0"), bool activa = false)
    {
        sql(QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, "
                           "ACTIVO) VALUES (-1, '")
            + QString(nombre).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("', ") + pctje
            + QStringLiteral(", '") + (activa ? QStringLiteral("S") : QStringLiteral("N")) + QStringLiteral("')"));
        return idPolitica(nombre);
    }

    int idPolitica(const QString &nombre)
    {
        return static_cast<int>(entero(QStringLiteral("SELECT POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO "
                                                      "WHERE NOMBRE = '")
                                       + QString(nombre).replace(QLatin1Char('\''), QStringLiteral("''"))
                                       + QStringLiteral("'")));
    }

    // The stored percentage sets of a policy, as "name|percentage" in name order.
    QStringList grupos(int id)
    {
        return filas(QStringLiteral("SELECT G.NOMBRE, A.PCTJE_MONEDERO FROM KVR_MONEDERO_ARTS_GRUPOS A JOIN "
                                    "GRUPOS_LINEAS G ON G.GRUPO_LINEA_ID = A.GRUPO_LINEA_ID WHERE "
                                    "A.POLITICA_MONEDERO_ID = ")
                     + QString::number(id) + QStringLiteral(" ORDER BY 1"));
    }
    QStringList lineas(int id)
    {
        return filas(QStringLiteral("SELECT L.NOMBRE, A.PCTJE_MONEDERO FROM KVR_MONEDERO_ARTS_LINEAS A JOIN "
                                    "LINEAS_ARTICULOS L ON L.LINEA_ARTICULO_ID = A.LINEA_ARTICULO_ID WHERE "
                                    "A.POLITICA_MONEDERO_ID = ")
                     + QString::number(id) + QStringLiteral(" ORDER BY 1"));
    }
    // "key|name|percentage" in name order.
    QStringList articulos(int id)
    {
        return filas(QStringLiteral("SELECT A.CLAVE_ARTICULO, R.NOMBRE, A.PCTJE_MONEDERO FROM KVR_MONEDERO_ARTS A "
                                    "JOIN ARTICULOS R ON R.ARTICULO_ID = A.ARTICULO_ID WHERE "
                                    "A.POLITICA_MONEDERO_ID = ")
                     + QString::number(id) + QStringLiteral(" ORDER BY 2"));
    }

    void agregarGrupo(int politicaId, const QString &grupo, const QString &pctje)
    {
        sql(QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS_GRUPOS (MONEDERO_ART_GRUPO_ID, POLITICA_MONEDERO_ID, "
                           "GRUPO_LINEA_ID, PCTJE_MONEDERO) VALUES (-1, %1, %2, %3)")
                .arg(politicaId)
                .arg(idDe(QStringLiteral("GRUPOS_LINEAS"), grupo))
                .arg(pctje));
    }
    void agregarLinea(int politicaId, const QString &linea, const QString &pctje)
    {
        sql(QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS_LINEAS (MONEDERO_ART_LINEA_ID, POLITICA_MONEDERO_ID, "
                           "LINEA_ARTICULO_ID, PCTJE_MONEDERO) VALUES (-1, %1, %2, %3)")
                .arg(politicaId)
                .arg(idDe(QStringLiteral("LINEAS_ARTICULOS"), linea))
                .arg(pctje));
    }
    void agregarArticulo(int politicaId, int articuloId, const QString &clave, const QString &pctje)
    {
        sql(QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS (MONEDERO_ART_ID, POLITICA_MONEDERO_ID, ARTICULO_ID, "
                           "CLAVE_ARTICULO, PCTJE_MONEDERO) VALUES (-1, %1, %2, '%3', %4)")
                .arg(politicaId)
                .arg(articuloId)
                .arg(clave, pctje));
    }

    // The widget of a grid that takes the keys: its cell editor while one is open.
    static QWidget *receptor(Grid *grid)
    {
        QWidget *w = QApplication::focusWidget();
        return (w && (w == grid || grid->isAncestorOf(w))) ? w : grid;
    }
    static void tecla(Grid *grid, Qt::Key k) { QTest::keyClick(receptor(grid), k); }
    // Types a text into a grid one key at a time, as the user does.
    static void teclear(Grid *grid, const QString &texto)
    {
        for (const QChar c : texto)
            QTest::keyClicks(receptor(grid), QString(c));
    }

    int varios = 0;
};

} // namespace sx::test
