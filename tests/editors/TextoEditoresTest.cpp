// SPDX-License-Identifier: Apache-2.0
// Texts staff type or paste into each editor's name box, saved with F6: the
// database and the list hold the text each case states (the box cuts what
// does not fit), or the editor refuses it with its message and writes nothing.
// Each name box holds as many characters as its column.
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

void PrintTo(const EditorTexto &e, std::ostream *os) { *os << e.que; }

class EditorConNombre : public PruebaPoliticas {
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
    static QString consultaMax(const EditorTexto &ed)
    {
        return QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
            .arg(QLatin1String(ed.columnaId), QLatin1String(ed.tabla));
    }
    QString nombreGuardado(const EditorTexto &ed, qint64 id)
    {
        return valorDe(QLatin1String(ed.tabla), QLatin1String(ed.columnaId), static_cast<int>(id),
                       QStringLiteral("NOMBRE"));
    }
};

class TextoEnEditor : public EditorConNombre,
                      public ::testing::WithParamInterface<std::tuple<EditorTexto, TextoTecleado>> {};

TEST_P(TextoEnEditor, SeGuardaElTextoEsperado)
{
    const auto &[ed, k] = GetParam();
    mostrarLista(QLatin1String(ed.lista));
    const qint64 ultimo = entero(consultaMax(ed));
    const int filas = lista()->RowCount();
    EditorBase *e = nuevo(ed);
    ASSERT_TRUE(e);
    // Pasted as a whole into the emptied box, as Ctrl+V does.
    QLineEdit *caja = hijo<QLineEdit>(e, QLatin1String(ed.caja));
    caja->setFocus();
    caja->selectAll();
    caja->insert(k.texto);
    // The box already shows what will be stored.
    EXPECT_EQ(caja->text(), k.enVentana.isNull() ? k.texto : k.enVentana);
    QTest::keyClick(caja, Qt::Key_F6);

    if (k.enVentana.isNull()) {
        esperarMensaje(QString::fromUtf8(ed.mensajeVacio), Icono::Advertencia);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(entero(consultaMax(ed)), ultimo);
        EXPECT_EQ(lista()->RowCount(), filas);
        return;
    }
    ASSERT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    const qint64 id = entero(consultaMax(ed));
    ASSERT_GT(id, ultimo);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > %3")
                         .arg(QLatin1String(ed.tabla), QLatin1String(ed.columnaId))
                         .arg(ultimo)),
              1);
    EXPECT_EQ(nombreGuardado(ed, id), k.enVentana);
    const int fila = filaDe(QLatin1String(ed.columnaId), static_cast<int>(id));
    ASSERT_GT(fila, 0);
    EXPECT_EQ(lista()->CellText(fila, QStringLiteral("NOMBRE")), k.enVentana);
    EXPECT_EQ(lista()->RowCount(), filas + 1);
}

class LimiteCajaNombre : public EditorConNombre, public ::testing::WithParamInterface<EditorTexto> {};

// Typed key by key past the column's width (capitals, which the box keeps as
// they are): the box takes as many characters as the column holds and the
// record saves them all.
TEST_P(LimiteCajaNombre, TomaLoQueCabeEnLaColumna)
{
    const EditorTexto &ed = GetParam();
    const qint64 ancho = entero(
        QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                       "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                       "WHERE R.RDB$RELATION_NAME = '%1' AND R.RDB$FIELD_NAME = 'NOMBRE'")
            .arg(QLatin1String(ed.tabla)));
    ASSERT_GT(ancho, 0);
    mostrarLista(QLatin1String(ed.lista));
    const qint64 ultimo = entero(consultaMax(ed));
    EditorBase *e = nuevo(ed);
    ASSERT_TRUE(e);
    QLineEdit *caja = hijo<QLineEdit>(e, QLatin1String(ed.caja));
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, QString(static_cast<int>(ancho) + 1, u'M'));
    EXPECT_EQ(caja->text(), QString(static_cast<int>(ancho), u'M'));
    QTest::keyClick(caja, Qt::Key_F6);
    ASSERT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    const qint64 id = entero(consultaMax(ed));
    ASSERT_GT(id, ultimo);
    EXPECT_EQ(nombreGuardado(ed, id), QString(static_cast<int>(ancho), u'M'));
}

INSTANTIATE_TEST_SUITE_P(Cajas, LimiteCajaNombre, ::testing::ValuesIn(kEditores),
                         [](const auto &i) { return std::string(i.param.que); });

INSTANTIATE_TEST_SUITE_P(Textos, TextoEnEditor, ::testing::Combine(::testing::ValuesIn(kEditores),
                                                                  ::testing::ValuesIn(kTextos)),
                         [](const auto &i) {
                             return std::string(std::get<0>(i.param).que) + "_" + std::get<1>(i.param).que;
                         });

} // namespace
} // namespace sx::test
