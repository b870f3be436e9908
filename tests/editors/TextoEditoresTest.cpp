// SPDX-License-Identifier: Apache-2.0
// Texts staff type or paste into each editor's name box, saved with F6: what
// the window shows is what the database and the list hold afterwards, or the
// editor refuses it with its message and writes nothing.
#include "PruebaPoliticas.h"
#include "TextosTecleados.h"

#include "editors/FormasCobro.h"
#include "editors/TiposClientes.h"

namespace sx::test {
namespace {

struct EditorTexto {
    const char *que;
    const char *caja;       // the name box
    const char *tabla;      // and where the name is stored
    const char *columnaId;
    const char *lista;
    const char *mensajeVacio;
};

const EditorTexto kEditores[] = {
    {"Politica", "TxtNombrePolitica", "KVR_POLITICAS_MONEDERO", "POLITICA_MONEDERO_ID", "LISTA_POLITICAS_MONEDERO",
     "El nombre de la Política ha sido indicado. Por favor indíquelo antes de continuar."},
    {"FormaCobro", "TxtNombreFormaCobro", "FORMAS_COBRO", "FORMA_COBRO_ID", "LISTA_FORMAS_COBRO",
     "El nombre de la Forma de cobro no ha sido indicado. Por favor indíquelo antes de continuar."},
    {"TipoCliente", "TxtNombreTipoCliente", "TIPOS_CLIENTES", "TIPO_CLIENTE_ID", "LISTA_TIPOS_CLIENTES",
     "El nombre del tipo de cliente no ha sido indicado. Por favor indíquelo antes de continuar."},
};

class TextoEnEditor : public PruebaPoliticas,
                      public ::testing::WithParamInterface<std::tuple<EditorTexto, TextoTecleado>> {
protected:
    EditorBase *nuevo(const EditorTexto &ed)
    {
        const QString que = QLatin1String(ed.que);
        EditorBase *e = nullptr;
        if (que == QLatin1String("Politica")) {
            principal->NuevaPoliticaMonedero();
            e = editor();
        } else if (que == QLatin1String("FormaCobro")) {
            e = EditorBase::AbrirNuevo<FormasCobro>(lista(), principal);
            if (e)
                hijo<QComboBox>(e, QStringLiteral("CboTipo"))->setCurrentIndex(4);
        } else {
            e = EditorBase::AbrirNuevo<TiposClientes>(lista(), principal);
        }
        if (e)
            activar(e);
        return e;
    }
};

TEST_P(TextoEnEditor, LoQueMuestraLaVentanaEsLoQueSeGuarda)
{
    const auto &[ed, k] = GetParam();
    mostrarLista(QLatin1String(ed.lista));
    const QString consultaMax = QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                                    .arg(QLatin1String(ed.columnaId), QLatin1String(ed.tabla));
    const qint64 ultimo = entero(consultaMax);
    const int filas = lista()->RowCount();
    EditorBase *e = nuevo(ed);
    ASSERT_TRUE(e);
    // Pasted as a whole into the emptied box, as Ctrl+V does.
    QLineEdit *caja = hijo<QLineEdit>(e, QLatin1String(ed.caja));
    caja->setFocus();
    caja->selectAll();
    caja->insert(k.texto);
    const QString mostrado = caja->text();
    QTest::keyClick(caja, Qt::Key_F6);

    if (mostrado.trimmed().isEmpty()) {
        esperarMensaje(QString::fromUtf8(ed.mensajeVacio), Icono::Advertencia);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(entero(consultaMax), ultimo);
        EXPECT_EQ(lista()->RowCount(), filas);
        return;
    }
    ASSERT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    const qint64 id = entero(consultaMax);
    ASSERT_GT(id, ultimo);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > %3")
                         .arg(QLatin1String(ed.tabla), QLatin1String(ed.columnaId))
                         .arg(ultimo)),
              1);
    EXPECT_EQ(valorDe(QLatin1String(ed.tabla), QLatin1String(ed.columnaId), static_cast<int>(id),
                      QStringLiteral("NOMBRE")),
              mostrado);
    // A box cut what did not fit before it was shown; nothing else changed.
    EXPECT_TRUE(k.texto.startsWith(mostrado)) << mostrado.toStdString();
    const int fila = filaDe(QLatin1String(ed.columnaId), static_cast<int>(id));
    ASSERT_GT(fila, 0);
    EXPECT_EQ(lista()->CellText(fila, QStringLiteral("NOMBRE")), mostrado);
    EXPECT_EQ(lista()->RowCount(), filas + 1);
}

INSTANTIATE_TEST_SUITE_P(Textos, TextoEnEditor, ::testing::Combine(::testing::ValuesIn(kEditores),
                                                                  ::testing::ValuesIn(kTextos)),
                         [](const auto &i) {
                             return std::string(std::get<0>(i.param).que) + "_" + std::get<1>(i.param).que;
                         });

} // namespace
} // namespace sx::test
