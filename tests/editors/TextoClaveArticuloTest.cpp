// SPDX-License-Identifier: Apache-2.0
// Article keys staff type into the key cell of the policy's article grid:
// each is looked up as typed (never as a pattern) and, saved with F6, stored
// exactly; a key no article has is refused with the key message.
#include "PruebaPoliticas.h"

namespace sx::test {
namespace {

struct CasoClave {
    const char *que;
    QString tecleada;
    QString delArticulo; // the key the stand-in article carries; empty: the typed key
    bool existe;
};

class ClaveTecleada : public PruebaPoliticas, public ::testing::WithParamInterface<CasoClave> {
protected:
    // Types a text into the grid one character at a time, each with its own
    // text (so characters without a key of their own arrive as typed).
    static void escribirEn(Grid *grid, const QString &texto)
    {
        for (const uint cp : texto.toUcs4()) {
            const QString c = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
            QWidget *w = QApplication::focusWidget();
            QWidget *destino = (w && (w == grid || grid->isAncestorOf(w))) ? w : grid;
            const Qt::Key k = cp < 128 ? Qt::Key(QChar(cp).toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, destino, k, c, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, destino, k, c, Qt::NoModifier);
        }
    }
};

TEST_P(ClaveTecleada, SeBuscaTalCualYSeGuardaExacta)
{
    const CasoClave &k = GetParam();
    const QString clave = k.delArticulo.isEmpty() ? k.tecleada : k.delArticulo;
    const int art = articulo(QStringLiteral("Artículo de prueba"), {clave});
    ASSERT_GT(art, 0);
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(hijo<QLineEdit>(e, QStringLiteral("TxtNombrePolitica")), QStringLiteral("Claves"));
    hijo<QTabWidget>(e, QStringLiteral("SSTab1"))->setCurrentIndex(2);
    Grid *g = e->GridArticulos();
    g->setFocus();
    g->SetCurCell(1, QStringLiteral("CLAVE_ARTICULO"));
    escribirEn(g, k.tecleada);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    if (!k.existe) {
        esperarMensaje(kMsgClaveArticulo, Icono::Informacion);
        EXPECT_EQ(g->CellText(1, QStringLiteral("ARTICULO_ID")), QString());
        return;
    }
    ASSERT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(g->CellText(1, QStringLiteral("ARTICULO_ID")), QString::number(art));
    EXPECT_EQ(g->CellText(1, QStringLiteral("CLAVE_ARTICULO")), clave);
    g->SetCellValue(1, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("3"));
    QTest::keyClick(e, Qt::Key_F6);
    ASSERT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT A.CLAVE_ARTICULO, A.ARTICULO_ID FROM KVR_MONEDERO_ARTS A JOIN "
                                   "KVR_POLITICAS_MONEDERO P ON P.POLITICA_MONEDERO_ID = A.POLITICA_MONEDERO_ID "
                                   "WHERE P.NOMBRE = 'Claves'")),
              QStringList{clave + QLatin1Char('|') + QString::number(art)});
}

INSTANTIATE_TEST_SUITE_P(
    Claves, ClaveTecleada,
    ::testing::Values(CasoClave{"Apostrofo", QStringLiteral("K'0'1"), {}, true},
                      CasoClave{"Comillas", QStringLiteral("K\"1\""), {}, true},
                      CasoClave{"Porcentaje", QStringLiteral("K%A"), {}, true},
                      CasoClave{"PorcentajeYCifra", QStringLiteral("K%2"), {}, true},
                      CasoClave{"GuionBajo", QStringLiteral("K_1"), {}, true},
                      CasoClave{"BarraInvertida", QStringLiteral("K\\1"), {}, true},
                      CasoClave{"AcentosYEnie", QStringLiteral("CLÁVE-Ñ"), {}, true},
                      CasoClave{"Euro", QStringLiteral("K€1"), {}, true},
                      CasoClave{"Cirilico", QStringLiteral("КЛЮЧ-1"), {}, true},
                      CasoClave{"DerechaAIzquierda", QStringLiteral("מפתח1"), {}, true},
                      CasoClave{"Emoji", QStringLiteral("K😀1"), {}, true},
                      CasoClave{"Largo20", QStringLiteral("K234567890123456789Z"), {}, true},
                      // A pattern character typed is not a wildcard.
                      CasoClave{"GuionBajoNoEsComodin", QStringLiteral("Q_9"), QStringLiteral("QX9"), false},
                      CasoClave{"PorcentajeNoEsComodin", QStringLiteral("Q%"), QStringLiteral("QX9"), false},
                      // Upper and lower case are different keys.
                      CasoClave{"OtraCaja", QStringLiteral("qx9"), QStringLiteral("QX9"), false},
                      CasoClave{"Largo21", QStringLiteral("K234567890123456789ZY"), QStringLiteral("K2345"), false}),
    [](const ::testing::TestParamInfo<CasoClave> &i) { return std::string(i.param.que); });

} // namespace
} // namespace sx::test
