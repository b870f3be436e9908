// SPDX-License-Identifier: Apache-2.0
// The payment method and customer type editors worked from the keyboard only:
// Enter or Tab through every control, F5 or F6 from the last one, and the
// database row compared field by field with what the window showed.
#include "PruebaEditores.h"
#include "Foco.h"

#include "editors/FormasCobro.h"
#include "editors/TiposClientes.h"

namespace sx::test {
namespace {

// A new or a stored record; Enter or Tab to move on; F5 or F6 to save.
using CasoTeclado = std::tuple<bool, Qt::Key, Qt::Key>;

// Builds the run name from the three parameters, for example stored, Tab, F6 gives GuardadaTabF6.
std::string nombreCaso(const ::testing::TestParamInfo<CasoTeclado> &i)
{
    return std::string(std::get<0>(i.param) ? "Guardada" : "Nueva")
        + (std::get<1>(i.param) == Qt::Key_Tab ? "Tab" : "Enter") + (std::get<2>(i.param) == Qt::Key_F5 ? "F5" : "F6");
}

// Two record kinds, two advance keys and two save keys make eight runs per editor.
const auto kCasosTeclado = ::testing::Combine(::testing::Bool(), ::testing::Values(Qt::Key_Return, Qt::Key_Tab),
                                              ::testing::Values(Qt::Key_F5, Qt::Key_F6));

class TecladoEditor : public PruebaEditores, public ::testing::WithParamInterface<CasoTeclado> {
protected:
    // Base setup first; after a fatal failure there the parameters are not copied.
    void SetUp() override
    {
        PruebaEditores::SetUp();
        if (HasFatalFailure())
            return;
        std::tie(existente, avance, guardar) = GetParam();
    }

    // The key is sent with its text, a tab or a carriage return, as a real keypress would carry.
    void avanzar() { pulsar(avance, avance == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r")); }

    // The save key pressed in the focused control; then the window is closed
    // (F6) or shows an empty new record (F5).
    void guardarYComprobarVentana(EditorBase *e)
    {
        // QPointer is cleared if the window is destroyed, which F6 can cause, so the next step
        // never gets a dangling pointer.
        QPointer<EditorBase> ventana(e);
        pulsar(guardar);
        EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
        esperarTrasGuardar(ventana, guardar);
    }

    // The list row of the record and the count of the status bar.
    void comprobarLista(const QString &columnaId, int id, const QString &nombre, const QString &marca)
    {
        // The record's row in the list must exist; rows are counted from 1.
        const int fila = filaDe(columnaId, id);
        ASSERT_GT(fila, 0);
        EXPECT_EQ(lista()->CellText(fila, QStringLiteral("NOMBRE")), nombre);
        EXPECT_EQ(lista()->CellText(fila, QStringLiteral("USAR_MONEDERO")), marca);
        // The status bar must show the list's current row count.
        EXPECT_EQ(hijo<QLabel>(principal, QStringLiteral("Panel1"))->text(),
                  QStringLiteral("No. de registros: ") + QString::number(lista()->RowCount()));
    }

    // Defaults only; SetUp overwrites all three from the parameters.
    bool existente = false;
    Qt::Key avance = Qt::Key_Return;
    Qt::Key guardar = Qt::Key_F5;
};

// ---------------------------------------------------------------- payment methods

class TecladoFormaCobro : public TecladoEditor {};

// Types through the payment method editor by keyboard, saves, then compares the stored row and the
// list with what the window showed.
TEST_P(TecladoFormaCobro, WhatTheWindowShowedIsWhatIsStored)
{
    const int dolar = idDe(QStringLiteral("MONEDAS"), QStringLiteral("Dólar estadounidense"));
    const int peso = idDe(QStringLiteral("MONEDAS"), QStringLiteral("Peso mexicano"));
    ASSERT_GT(dolar, 0);
    int id = 0;
    mostrarLista(kListaFormasCobro);
    FormasCobro *e = nullptr;
    if (existente) {
        // A card in dollars: neither its kind nor its currency is the first of its list.
        id = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Tarjeta de débito"));
        // The stored method is set to kind T in dollars before opening it.
        sql(QStringLiteral("UPDATE FORMAS_COBRO SET TIPO='T', MONEDA_ID=%1 WHERE FORMA_COBRO_ID=%2").arg(dolar).arg(id));
        F_AbrirDesdeLista(id, QStringLiteral("FORMAS_COBROS"), lista(), principal);
        e = static_cast<FormasCobro *>(EditorBase::Ventana(FormasCobro::kForma));
        ASSERT_TRUE(e);
        activar(e);
        // Its Alt+M is shared with the currency's label: the button is clicked.
        clic(e, QStringLiteral("BtnModificar"));
    } else {
        e = EditorBase::AbrirNuevo<FormasCobro>(lista(), principal);
        ASSERT_TRUE(e);
        activar(e);
        // A new record starts with the focus on the name box.
        e->CajaNombre()->setFocus();
    }
    auto *tipo = hijo<QComboBox>(e, QStringLiteral("CboTipo"));
    auto *moneda = hijo<QComboBox>(e, QStringLiteral("CboMoneadas"));
    auto *casilla = hijo<QCheckBox>(e, QStringLiteral("ChkUsarPararMonedero"));
    ASSERT_TRUE(ConFoco(e->CajaNombre()));
    // Typed in lowercase; the stored name is compared with the box's text after typing.
    teclear(existente ? QStringLiteral("débito en dólares") : QStringLiteral("vale de tienda"));
    avanzar();
    ASSERT_TRUE(ConFoco(tipo));
    // A stored method keeps its kind; a new one takes Cheque typed in.
    if (!existente)
        teclear(QStringLiteral("ch"));
    avanzar();
    ASSERT_TRUE(ConFoco(moneda));
    // Both keep their currency: the stored one's, the default of a new one.
    avanzar();
    ASSERT_TRUE(ConFoco(casilla));
    // Space ticks the box; both cases start unmarked and the check expects it ticked.
    pulsar(Qt::Key_Space, QStringLiteral(" "));

    const QString nombre = e->CajaNombre()->text();
    const QString tipoMostrado = tipo->currentText();
    const QString monedaMostrada = moneda->currentText();
    const bool marcada = casilla->isChecked();
    // Kind T shows as Tarjeta de crédito.
    EXPECT_EQ(tipoMostrado, existente ? QStringLiteral("Tarjeta de crédito") : QStringLiteral("Cheque"));
    EXPECT_EQ(moneda->currentData().toInt(), existente ? dolar : peso);
    EXPECT_TRUE(marcada);
    guardarYComprobarVentana(e);

    if (!existente)
        id = idDe(QStringLiteral("FORMAS_COBRO"), nombre);
    ASSERT_GT(id, 0);
    // COALESCE turns a missing wallet row into N, so marked and unmarked both give one row.
    const QStringList fila = filas(QStringLiteral("SELECT F.NOMBRE, F.TIPO, M.SIMBOLO, COALESCE(K.USAR_MONEDERO, 'N') "
                                                  "FROM FORMAS_COBRO F JOIN MONEDAS M ON M.MONEDA_ID = F.MONEDA_ID "
                                                  "LEFT JOIN KVR_FORMA_COBRO_MONEDERO K ON K.FORMA_COBRO_ID = "
                                                  "F.FORMA_COBRO_ID WHERE F.FORMA_COBRO_ID = ")
                                   + QString::number(id),
                                   u'|');
    // Maps each kind shown in the box to the code stored in TIPO.
    const QHash<QString, QString> codigos = {{QStringLiteral("Efectivo"), QStringLiteral("E")},
                                             {QStringLiteral("Cheque"), QStringLiteral("C")},
                                             {QStringLiteral("Tarjeta de crédito"), QStringLiteral("T")},
                                             {QStringLiteral("Crédito"), QStringLiteral("R")},
                                             {QStringLiteral("Otra"), QStringLiteral("O")}};
    EXPECT_EQ(fila, QStringList{nombre + QLatin1Char('|') + codigos.value(tipoMostrado) + QLatin1Char('|')
                                + monedaMostrada + QLatin1Char('|') + (marcada ? QStringLiteral("S") : QStringLiteral("N"))});
    // The list shows the wallet flag as 1 or 0.
    comprobarLista(QStringLiteral("FORMA_COBRO_ID"), id, nombre, marcada ? QStringLiteral("1") : QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(FormasCobro, TecladoFormaCobro, kCasosTeclado, nombreCaso);

// ---------------------------------------------------------------- customer types

class TecladoTipoCliente : public TecladoEditor {};

// Same keyboard run for the customer type editor, whose name box is followed directly by the
// wallet box.
TEST_P(TecladoTipoCliente, WhatTheWindowShowedIsWhatIsStored)
{
    int id = 0;
    mostrarLista(kListaTiposClientes);
    TiposClientes *e = nullptr;
    if (existente) {
        id = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mayoreo"));
        ASSERT_GT(id, 0);
        F_AbrirDesdeLista(id, QStringLiteral("TIPOS_CLIENTES"), lista(), principal);
        e = static_cast<TiposClientes *>(EditorBase::Ventana(TiposClientes::kForma));
        ASSERT_TRUE(e);
        activar(e);
        clic(e, QStringLiteral("BtnModificar"));
        // The Modify button must have put the editor into change state before typing.
        ASSERT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
    } else {
        e = EditorBase::AbrirNuevo<TiposClientes>(lista(), principal);
        ASSERT_TRUE(e);
        activar(e);
        e->CajaNombre()->setFocus();
    }
    auto *casilla = hijo<QCheckBox>(e, QStringLiteral("ChkUsarParaMonedero"));
    ASSERT_TRUE(ConFoco(e->CajaNombre()));
    // Typed in lowercase; the check below expects the first letter stored capitalised.
    teclear(existente ? QStringLiteral("mayoreo frecuente") : QStringLiteral("socio"));
    avanzar();
    ASSERT_TRUE(ConFoco(casilla));
    // Space ticks the wallet box.
    pulsar(Qt::Key_Space, QStringLiteral(" "));

    const QString nombre = e->CajaNombre()->text();
    const bool marcada = casilla->isChecked();
    EXPECT_EQ(nombre, existente ? QStringLiteral("Mayoreo frecuente") : QStringLiteral("Socio"));
    guardarYComprobarVentana(e);

    if (!existente)
        id = idDe(QStringLiteral("TIPOS_CLIENTES"), nombre);
    ASSERT_GT(id, 0);
    // One row joined with '|': name and S or N, a missing wallet row counting as N.
    EXPECT_EQ(filas(QStringLiteral("SELECT T.NOMBRE, COALESCE(K.USAR_MONEDERO, 'N') FROM TIPOS_CLIENTES T LEFT JOIN "
                                   "KVR_TIPOS_CLIENTES K ON K.TIPO_CLIENTE_ID = T.TIPO_CLIENTE_ID WHERE "
                                   "T.TIPO_CLIENTE_ID = ")
                        + QString::number(id),
                    u'|'),
              QStringList{nombre + QLatin1Char('|') + (marcada ? QStringLiteral("S") : QStringLiteral("N"))});
    // The list row and the status bar count are checked as for payment methods.
    comprobarLista(QStringLiteral("TIPO_CLIENTE_ID"), id, nombre, marcada ? QStringLiteral("1") : QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(TiposClientes, TecladoTipoCliente, kCasosTeclado, nombreCaso);

} // namespace
} // namespace sx::test
