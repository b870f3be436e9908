// SPDX-License-Identifier: Apache-2.0
// The customer type editor on the stand-in company with the wallet: the wallet
// row follows the check box, the ERP's default flag never changes, and a save
// whose wallet row cannot be written is not committed.
#include "PruebaEditores.h"

#include "editors/TiposClientes.h"

namespace sx::test {
namespace {

const QString kTxt = QStringLiteral("TxtNombreTipoCliente");

// Fixture for the customer type editor; the table name and id column passed to PruebaEditores are
// the same pair the helpers below query, so a type is always found by its TIPO_CLIENTE_ID in
// TIPOS_CLIENTES.
class PruebaTiposClientes : public PruebaEditores {
protected:
    PruebaTiposClientes() : PruebaEditores({QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("TIPO_CLIENTE_ID")}) {}

    int tipoId(const QString &nombre) { return idDe(QStringLiteral("TIPOS_CLIENTES"), nombre); }

    // Opens a stored type through the list's own opening routine, then fetches the window by its
    // form key rather than from a return value; when no such window is open it returns null
    // without activating anything, and each caller's ASSERT_TRUE stops the test there.
    TiposClientes *abrir(const QString &nombre)
    {
        F_AbrirDesdeLista(tipoId(nombre), QStringLiteral("TIPOS_CLIENTES"), lista(), principal);
        auto *e = static_cast<TiposClientes *>(EditorBase::Ventana(TiposClientes::kForma));
        if (e)
            activar(e);
        return e;
    }

    TiposClientes *nuevo() { return abrirNuevo<TiposClientes>(); }

    // Gives a type its wallet row straight in the database, without the editor, so a test can
    // start from a type that already takes part; the id goes into the statement as a number, so a
    // name tipoId cannot find would insert a row for id 0.
    void marcar(int id)
    {
        sql(QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (")
            + QString::number(id) + QStringLiteral(", 'S')"));
    }

    // Every wallet row as "id:flag".
    QStringList filasMonedero()
    {
        // Ordered by id so two snapshots match whenever the rows match; with two types marked, the
        // rows come smallest id first, which is why the expectations below are built with min and
        // then max.
        return filas(QStringLiteral("SELECT TIPO_CLIENTE_ID, USAR_MONEDERO FROM KVR_TIPOS_CLIENTES ORDER BY 1"), u':');
    }

    // Every type as "name=ES_PREDET", in name order.
    QStringList predeterminados()
    {
        // Taken before and after each save to show that no save, new or modified, changes the
        // default flag of any type.
        return filas(QStringLiteral("SELECT NOMBRE, ES_PREDET FROM TIPOS_CLIENTES ORDER BY NOMBRE"), u'=');
    }

    static QCheckBox *casilla(QWidget *e) { return hijo<QCheckBox>(e, QStringLiteral("ChkUsarParaMonedero")); }
};

class NuevoTipo : public PruebaTiposClientes, public ::testing::WithParamInterface<bool> {};

// Runs once with the box left clear and once ticked. The name is typed in lower case but looked up
// as "Socios d'Oro", so the capital first letter comes from the editor; the apostrophe checks that
// the insert quotes the name.
TEST_P(NuevoTipo, NuncaEsElPredeterminadoYLaFilaDelMonederoSigueALaCasilla)
{
    const bool marcado = GetParam();
    mostrarLista(kListaTiposClientes);
    const QStringList antes = predeterminados();
    const int filas = lista()->RowCount();
    TiposClientes *e = nuevo();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Tipo de cliente"));
    hijo<QLineEdit>(e, kTxt)->setFocus();
    teclear(QStringLiteral("socios d'Oro"));
    if (marcado)
        clicCasilla(casilla(e));
    pulsar(Qt::Key_F6);

    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    const int id = tipoId(QStringLiteral("Socios d'Oro"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(campo(id, QStringLiteral("ES_PREDET")), QStringLiteral("N"));
    EXPECT_EQ(campo(id, QStringLiteral("USUARIO_CREADOR")), QStringLiteral("CAJERO1"));
    // Only a ticked box leaves a wallet row, and nothing else in this test marks a type, so a
    // clear box must leave the wallet table empty.
    EXPECT_EQ(filasMonedero(), marcado ? QStringList{QString::number(id) + QStringLiteral(":S")} : QStringList{});
    // Both lists are sorted in Qt before comparing, so the database's ORDER BY NOMBRE collation
    // cannot make equal sets differ in order.
    QStringList esperados = antes;
    esperados << QStringLiteral("Socios d'Oro=N");
    esperados.sort();
    QStringList despues = predeterminados();
    despues.sort();
    EXPECT_EQ(despues, esperados);

    // The new type is appended as the list's last row, so row filas + 1 is the one just saved.
    ASSERT_EQ(lista()->RowCount(), filas + 1);
    EXPECT_EQ(lista()->CellText(filas + 1, QStringLiteral("NOMBRE")), QStringLiteral("Socios d'Oro"));
    // The list shows the wallet flag as 1 or 0, not as the S stored in the wallet row.
    EXPECT_EQ(lista()->CellText(filas + 1, QStringLiteral("USAR_MONEDERO")), marcado ? QStringLiteral("1") : QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(ConYSinMonedero, NuevoTipo, ::testing::Bool());

TEST_F(PruebaTiposClientes, MarcarYDesmarcarUnTipoExistenteNoTocaEsPredet)
{
    // Mostrador is the ERP's default type; Mayoreo already takes part in the wallet.
    const int mostrador = tipoId(QStringLiteral("Mostrador")), mayoreo = tipoId(QStringLiteral("Mayoreo"));
    marcar(mayoreo);
    mostrarLista(kListaTiposClientes);
    const QStringList antes = predeterminados();

    TiposClientes *e = abrir(QStringLiteral("Mostrador"));
    ASSERT_TRUE(e);
    // Mostrador starts without a wallet row, so the box opens clear and ticking it must insert one
    // next to Mayoreo's.
    EXPECT_FALSE(casilla(e)->isChecked());
    clic(e, QStringLiteral("BtnModificar"));
    clicCasilla(casilla(e));
    pulsar(Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(filasMonedero(), (QStringList{QString::number(std::min(mostrador, mayoreo)) + QStringLiteral(":S"),
                                            QString::number(std::max(mostrador, mayoreo)) + QStringLiteral(":S")}));
    EXPECT_EQ(predeterminados(), antes);
    EXPECT_EQ(campo(mostrador, QStringLiteral("USUARIO_ULT_MODIF")), QStringLiteral("CAJERO1"));
    EXPECT_EQ(marcaEnLista(mostrador), QStringLiteral("1"));
    EXPECT_EQ(marcaEnLista(mayoreo), QStringLiteral("1"));

    // Reopened to show the box is read back from the wallet row; this time it is saved with
    // BtnGuardaryCerrar instead of F6, and unticking must delete only Mostrador's row and leave
    // Mayoreo's.
    e = abrir(QStringLiteral("Mostrador"));
    ASSERT_TRUE(e);
    EXPECT_TRUE(casilla(e)->isChecked());
    clic(e, QStringLiteral("BtnModificar"));
    clicCasilla(casilla(e));
    clic(e, QStringLiteral("BtnGuardaryCerrar"));
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(filasMonedero(), QStringList{QString::number(mayoreo) + QStringLiteral(":S")});
    EXPECT_EQ(predeterminados(), antes);
    EXPECT_EQ(marcaEnLista(mostrador), QStringLiteral("0"));
    EXPECT_EQ(marcaEnLista(mayoreo), QStringLiteral("1"));
}

struct CasoApertura {
    const char *tipo;
    bool conFila;
};

class AbrirTipo : public PruebaTiposClientes, public ::testing::WithParamInterface<CasoApertura> {};

// The four cases cross the default type and an ordinary one with and without a wallet row; the box
// must match conFila in each, whatever the type's ES_PREDET.
TEST_P(AbrirTipo, LaCasillaSoloDependeDeLaFilaDelMonedero)
{
    const QString nombre = QString::fromUtf8(GetParam().tipo);
    if (GetParam().conFila)
        marcar(tipoId(nombre));
    mostrarLista(kListaTiposClientes);
    TiposClientes *e = abrir(nombre);
    ASSERT_TRUE(e);
    EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), nombre);
    EXPECT_EQ(e->NombreCargado(), nombre);
    EXPECT_EQ(e->RegistroId(), tipoId(nombre));
    EXPECT_EQ(casilla(e)->isChecked(), GetParam().conFila);
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, AbrirTipo,
                         ::testing::Values(CasoApertura{"Mostrador", true}, CasoApertura{"Mostrador", false},
                                           CasoApertura{"Mayoreo", true}, CasoApertura{"Mayoreo", false}),
                         [](const auto &i) {
                             return std::string(i.param.tipo) + (i.param.conFila ? "ConFila" : "SinFila");
                         });

TEST_F(PruebaTiposClientes, RenombrarConApostrofo)
{
    const int id = tipoId(QStringLiteral("Distribuidores"));
    mostrarLista(kListaTiposClientes);
    // The row is found before the rename; the same row must show the new name afterwards, so the
    // list is updated in place, not re-sorted.
    const int fila = filaDe(QStringLiteral("TIPO_CLIENTE_ID"), id);
    TiposClientes *e = abrir(QStringLiteral("Distribuidores"));
    ASSERT_TRUE(e);
    clic(e, QStringLiteral("BtnModificar"));
    escribir(hijo<QLineEdit>(e, kTxt), QStringLiteral("L'Étoile 'n' Co"));
    pulsar(Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(campo(id, QStringLiteral("NOMBRE")), QStringLiteral("L'Étoile 'n' Co"));
    EXPECT_EQ(lista()->CellText(fila, QStringLiteral("NOMBRE")), QStringLiteral("L'Étoile 'n' Co"));
}

// The wallet row is part of the save: when it cannot be written the type is
// not saved either, the failure is shown and the save reports failure.
struct CasoFallo {
    // ESTADO_NUEVO saves a new type; ESTADO_MODIFICAR renames Mayoreo.
    short estado;
    bool marcadoAntes; // the type already had its wallet row
    // Placed after "FOR KVR_TIPOS_CLIENTES" in the trigger, so it must be a trigger timing clause
    // such as BEFORE INSERT.
    const char *cuando;  // the statement the test trigger refuses
};

class FalloDelMonedero : public PruebaTiposClientes, public ::testing::WithParamInterface<CasoFallo> {};

TEST_P(FalloDelMonedero, NoSeGuardaNadaYElGuardadoFalla)
{
    const CasoFallo &c = GetParam();
    const int mayoreo = tipoId(QStringLiteral("Mayoreo"));
    if (c.marcadoAntes)
        marcar(mayoreo);
    // The exception and trigger make every statement of the chosen kind on the wallet table fail
    // with "Falla de prueba", while TIPOS_CLIENTES itself still accepts writes.
    sql(QStringLiteral("CREATE EXCEPTION EX_PRUEBA_FALLA 'Falla de prueba'"));
    sql(QStringLiteral("CREATE TRIGGER TRG_PRUEBA_FALLA FOR KVR_TIPOS_CLIENTES ") + QLatin1String(c.cuando)
        + QStringLiteral(" AS BEGIN EXCEPTION EX_PRUEBA_FALLA; END"));
    mostrarLista(kListaTiposClientes);
    // Snapshots of the list, the wallet rows and the default flags, taken before the editor opens,
    // are compared after the failed save to show nothing changed.
    const QStringList nombres = Columna(lista(), QStringLiteral("NOMBRE"));
    const QStringList marcasLista = Columna(lista(), QStringLiteral("USAR_MONEDERO"));
    const QStringList monedero = filasMonedero();
    const QStringList antes = predeterminados();

    TiposClientes *e = nullptr;
    if (c.estado == ESTADO_NUEVO) {
        e = nuevo();
        ASSERT_TRUE(e);
        hijo<QLineEdit>(e, kTxt)->setText(QStringLiteral("Socios"));
        clicCasilla(casilla(e));
    } else {
        e = abrir(QStringLiteral("Mayoreo"));
        ASSERT_TRUE(e);
        clic(e, QStringLiteral("BtnModificar"));
        escribir(hijo<QLineEdit>(e, kTxt), QStringLiteral("Mayoreo norte"));
        // Ticked only when the type had no row yet, so in every case the box is ticked when
        // saving, as the next assertion checks.
        if (!c.marcadoAntes)
            clicCasilla(casilla(e));
    }
    ASSERT_TRUE(casilla(e)->isChecked());
    // QPointer becomes null once the window is deleted, which tells a window kept open by the
    // failure apart from one closed by a successful save.
    QPointer<TiposClientes> ventana = e;
    clic(e, QStringLiteral("BtnGuardaryCerrar"));
    // Deferred deletes are run now so that a window closed with deleteLater is already gone when
    // ventana is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_NO_FATAL_FAILURE(esperarExcepcion(QStringLiteral("Falla de prueba")));

    // The window stays with what the user typed, in its state.
    ASSERT_TRUE(ventana);
    // The failed save leaves the editor in the state it had, still unsaved and visible.
    EXPECT_EQ(e->EstadoEdicion(), c.estado);
    EXPECT_FALSE(e->Guardado());
    EXPECT_TRUE(e->isVisible());
    // Nothing of the save reached the database or the list.
    EXPECT_EQ(tipoId(QStringLiteral("Socios")), 0);
    EXPECT_EQ(campo(mayoreo, QStringLiteral("NOMBRE")), QStringLiteral("Mayoreo"));
    EXPECT_EQ(filasMonedero(), monedero);
    EXPECT_EQ(predeterminados(), antes);
    EXPECT_EQ(Columna(lista(), QStringLiteral("NOMBRE")), nombres);
    EXPECT_EQ(Columna(lista(), QStringLiteral("USAR_MONEDERO")), marcasLista);

    // Once the database takes it, the same save goes through.
    sql(QStringLiteral("DROP TRIGGER TRG_PRUEBA_FALLA"));
    mensajes->mostrados.clear();
    clic(e, QStringLiteral("BtnGuardaryCerrar"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_FALSE(ventana);
    const int guardado = c.estado == ESTADO_NUEVO ? tipoId(QStringLiteral("Socios")) : tipoId(QStringLiteral("Mayoreo norte"));
    ASSERT_GT(guardado, 0);
    EXPECT_TRUE(filasMonedero().contains(QString::number(guardado) + QStringLiteral(":S")));
    EXPECT_EQ(marcaEnLista(guardado), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalloDelMonedero,
    ::testing::Values(CasoFallo{ESTADO_NUEVO, false, "BEFORE INSERT"},
                      CasoFallo{ESTADO_MODIFICAR, false, "BEFORE INSERT"},
                      CasoFallo{ESTADO_MODIFICAR, true, "BEFORE INSERT"},
                      CasoFallo{ESTADO_MODIFICAR, true, "BEFORE DELETE"}),
    [](const auto &i) {
        // Test names come from the three fields; for example, {ESTADO_MODIFICAR, true, "BEFORE
        // DELETE"} gives ExistenteMarcadoFallaBorrado.
        return std::string(i.param.estado == ESTADO_NUEVO ? "Nuevo" : "Existente")
            + (i.param.marcadoAntes ? "Marcado" : "SinMarca")
            + (QByteArray(i.param.cuando).contains("DELETE") ? "FallaBorrado" : "FallaAlta");
    });

// Without an id from the ERP nothing is inserted (never a row with id 0).
TEST_F(PruebaTiposClientes, SinIdDelErpNoSeInsertaNada)
{
    // Redefines GEN_CATALOGO_ID so it yields a NULL id; the save must then stop with an error
    // message, add no row to TIPOS_CLIENTES and keep the typed name.
    sql(QStringLiteral("CREATE OR ALTER PROCEDURE GEN_CATALOGO_ID RETURNS (CATALOGO_ID INTEGER) AS "
                       "BEGIN CATALOGO_ID = NULL; SUSPEND; END"));
    mostrarLista(kListaTiposClientes);
    const qint64 tipos = entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES"));
    TiposClientes *e = nuevo();
    ASSERT_TRUE(e);
    hijo<QLineEdit>(e, kTxt)->setText(QStringLiteral("Socios"));
    // BtnGuardaryNuevo would clear the form for another record after a save, so a name still in
    // the box and a state still ESTADO_NUEVO show the save was refused.
    clic(e, QStringLiteral("BtnGuardaryNuevo"));
    esperarMensaje(QStringLiteral("No se pudo obtener el identificador del nuevo registro."), Icono::Error);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES")), tipos);
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);
    EXPECT_EQ(hijo<QLineEdit>(e, kTxt)->text(), QStringLiteral("Socios"));
}

} // namespace
} // namespace sx::test
