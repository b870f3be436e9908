// SPDX-License-Identifier: Apache-2.0
// Grid settings per list key and the user's stored preferences under "VELSO".
#include "main/ConfigGrid.h"
#include "Impresion.h"

#include "config/Configuracion.h"
#include "db/EstadoConexion.h"
#include "main/Grid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

using sx::Alineacion;
using sx::Grid;
using sx::LineasGrid;
using sx::TipoCelda;

// A private settings folder and a session user for every test.
class PreferenciasTest : public ::testing::Test {
protected:
    // Points XDG_CONFIG_HOME at a private temporary folder and makes SYSDBA the session user,
    // saving both for TearDown. Stored preference keys end in the user name, as in LineasSYSDBA,
    // and the grid's object name GridVista is the section they are read from.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        xdgAnterior = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        usuarioAnterior = sx::db::Estado().UsuarioSesion;
        sx::db::Estado().UsuarioSesion = QStringLiteral("SYSDBA");
        grid = new Grid(&ventana);
        grid->setObjectName(QStringLiteral("GridVista"));
    }
    // Restores the environment variable and the session user so later tests see them as before.
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", xdgAnterior);
        sx::db::Estado().UsuarioSesion = usuarioAnterior;
    }
    // What a user who edits the file by hand writes: values unquoted.
    void escribirIni(const QString &contenido)
    {
        // The folder must exist before the file can be opened. Truncate then makes each call
        // replace the whole file, so no case sees another's entries.
        QDir().mkpath(dir.filePath(QStringLiteral("Saldexa")));
        QFile f(sx::RutaConfig(sx::kAppVelso));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido.toUtf8());
        ASSERT_TRUE(f.flush());
        // Each edit at its own time: QSettings keeps a parsed file while its size
        // and time stay the same, and tests rewrite it faster than the clock ticks.
        static int edicion = 0;
        // The counter is static, so every write in the run gets a later time than the one before,
        // even across tests.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(++edicion),
                                  QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir;
    QByteArray xdgAnterior;
    QString usuarioAnterior;
    // The grid is created with ventana as its Qt parent and is deleted with it.
    QWidget ventana;
    Grid *grid = nullptr;
};

// One expected column; combo is empty for columns that are not drop-down lists.
struct ColEsperada {
    const char *key;
    const char *caption;
    int ancho;
    bool visible;
    Alineacion celda;
    TipoCelda tipo;
    const char *combo;
};

// One list key, the grid lines it should get, and its columns in order.
struct ListaEsperada {
    const char *clave;
    LineasGrid lineas;
    std::vector<ColEsperada> columnas;
};

// One-letter aliases keep each row of the expected table short.
constexpr Alineacion I = Alineacion::Izquierda, C = Alineacion::Centro, D = Alineacion::Derecha;
constexpr TipoCelda T = TipoCelda::Texto, X = TipoCelda::Casilla, L = TipoCelda::Lista;

// Built once per run; the last key is unknown and must leave the grid with no columns.
const std::vector<ListaEsperada> &listasEsperadas()
{
    static const std::vector<ListaEsperada> l = {
        {"LISTA_POLITICAS_MONEDERO", LineasGrid::Ambas,
         {{"NOMBRE", "Nombre", 200, true, I, T, ""},
          {"PCTJE_MONEDERO", "Pctje Monedero", 110, true, D, T, ""},
          {"ACTIVO", "Activo", 70, true, C, X, ""},
          {"POLITICA_MONEDERO_ID", "", 80, false, I, T, ""}}},
        {"LISTA_FORMAS_COBRO", LineasGrid::Ambas,
         {{"NOMBRE", "Nombre", 250, true, I, T, ""},
          {"FORMA_COBRO_ID", "Forma cobro Id", 80, false, I, T, ""},
          {"USAR_MONEDERO", "Usar para monedero", 130, true, C, X, ""}}},
        {"LISTA_TIPOS_CLIENTES", LineasGrid::Ambas,
         {{"NOMBRE", "Nombre", 250, true, I, T, ""},
          {"USAR_MONEDERO", "Usar para monedero", 130, true, C, X, ""},
          {"TIPO_CLIENTE_ID", "Tipo Cliente Id", 80, false, I, T, ""}}},
        {"LISTA_EMPRESAS", LineasGrid::Ninguna,
         {{"NOMBRE_CORTO", "Nombre", 200, true, I, T, ""}, {"EMPRESA_ID", "ID", 80, false, I, T, ""}}},
        {"MONEDERO_GRUPOS", LineasGrid::Ambas,
         {{"GRUPO_LINEA_ID", "Nombre", 300, true, I, L, "CBOGRUPOS"},
          {"PCTJE_MONEDERO", "Monedero (%)", 100, true, D, T, ""},
          {"MONEDERO_ART_GRUPO_ID", "", 80, false, I, T, ""}}},
        {"MONEDERO_LINEAS", LineasGrid::Ambas,
         {{"LINEA_ARTICULO_ID", "Nombre", 300, true, I, L, "CBOLINEAS"},
          {"PCTJE_MONEDERO", "Monedero (%)", 100, true, D, T, ""},
          {"MONEDERO_ART_LINEA_ID", "", 80, false, I, T, ""}}},
        {"MONEDERO_ARTICULOS", LineasGrid::Ambas,
         {{"CLAVE_ARTICULO", "Clave", 70, true, I, T, ""},
          {"NOMBRE_ARTICULO", "Nombre", 230, true, I, T, ""},
          {"PCTJE_MONEDERO", "Monedero (%)", 100, true, D, T, ""},
          {"MONEDERO_ART_ID", "", 80, false, I, T, ""},
          {"ARTICULO_ID", "", 80, false, I, T, ""}}},
        {"LISTA_QUE_NO_EXISTE", LineasGrid::Ambas, {}},
    };
    return l;
}

// Every key runs on the same grid object, so each must undo whatever the previous key and the
// leftovers below left behind.
TEST_F(PreferenciasTest, ColumnasYAspectoDeCadaClave)
{
    // Leftovers of another key: rows, columns, a sort order, a search column.
    grid->AddCol(QStringLiteral("VIEJA"));
    grid->AddRow();
    grid->SetSortText(QStringLiteral("VIEJA"));
    grid->SetSearchCol(1);
    for (const ListaEsperada &lista : listasEsperadas()) {
        const QString clave = QString::fromLatin1(lista.clave);
        SCOPED_TRACE(lista.clave);
        // Twice in a row: one set of columns, no rows, one combo list.
        sx::F_ConfigurarGrid(grid, clave);
        grid->AddRow();
        sx::F_ConfigurarGrid(grid, clave);
        EXPECT_EQ(grid->RowCount(), 0);
        ASSERT_EQ(grid->ColCount(), static_cast<int>(lista.columnas.size()));
        for (int i = 0; i < grid->ColCount(); ++i) {
            const ColEsperada &e = lista.columnas[i];
            // Grid accessors count columns from 1, while QTableView's isColumnHidden counts from
            // 0, hence col = i + 1 next to i.
            const int col = i + 1;
            SCOPED_TRACE(e.key);
            EXPECT_EQ(grid->ColKey(col), QString::fromLatin1(e.key));
            EXPECT_EQ(grid->ColCaption(col), QString::fromUtf8(e.caption));
            EXPECT_EQ(grid->ColWidth(col), e.ancho);
            EXPECT_EQ(grid->ColVisible(col), e.visible);
            EXPECT_EQ(grid->isColumnHidden(i), !e.visible);
            EXPECT_EQ(grid->ColCellAlign(col), e.celda);
            EXPECT_EQ(grid->ColHeaderAlign(col), Alineacion::Izquierda); // no stored preference
            EXPECT_EQ(grid->ColType(col), e.tipo);
            EXPECT_EQ(grid->ColCombo(col), QString::fromLatin1(e.combo));
            // A list column gets a combo under the name in the table, created empty for the caller
            // to fill.
            if (e.tipo == L) {
                ASSERT_NE(grid->Combo(QString::fromLatin1(e.combo)), nullptr);
                EXPECT_EQ(grid->Combo(QString::fromLatin1(e.combo))->Count(), 0);
            }
        }
        // Only the groups and lines keys have a list column, so only they should own one combo.
        const bool conLista = clave == sx::kMonederoGrupos || clave == sx::kMonederoLineas;
        EXPECT_EQ(grid->ComboCount(), conLista ? 1 : 0);
        EXPECT_EQ(grid->GridLines(), lista.lineas);
        EXPECT_EQ(grid->SortText(), QString());
        EXPECT_EQ(grid->SearchCol(), 0);
        EXPECT_TRUE(grid->updatesEnabled());
        EXPECT_FALSE(grid->isHidden());
        // Cells use the family asked for as Tahoma at 8 pt, not bold; headers use 8 pt bold.
        EXPECT_EQ(grid->CellFont().family(), sx::FuenteTahoma().family());
        EXPECT_EQ(grid->CellFont().pointSize(), 8);
        EXPECT_FALSE(grid->CellFont().bold());
        EXPECT_EQ(grid->HeaderFont().pointSize(), 8);
        EXPECT_TRUE(grid->HeaderFont().bold());
        EXPECT_EQ(grid->DefaultRowHeight(), sx::AltoFilaGrid());
        // Combo lists of other keys are not the business of this key.
        if (conLista)
            grid->RemoveCombo(grid->ComboAt(0)->Nombre());
    }
    // The lines list keeps its empty default cell.
    sx::F_ConfigurarGrid(grid, sx::kMonederoLineas);
    // In the lines list the first column has a valid empty default, so a new row's first cell
    // holds an empty value; the second column has none and its cell stays invalid.
    const int f = grid->AddRow();
    EXPECT_TRUE(grid->CellValue(f, 1).isValid());
    EXPECT_EQ(grid->CellText(f, 1), QString());
    EXPECT_FALSE(grid->CellValue(f, 2).isValid());
}

// The printed line shows which family the system really gave for the requested Tahoma, since the
// row-height checks must hold for whatever font stands in.
TEST_F(PreferenciasTest, FuenteLegibleYAltoDeFila)
{
    const QFont f = sx::FuenteTahoma(8);
    const int alto = sx::AltoFilaGrid();
    std::printf("[ font   ] %s %d pt (Tahoma asked), line height %d px, row height %d px\n",
                qPrintable(QFontInfo(f).family()), f.pointSize(), QFontMetrics(f).height(), alto);
    // The row fits the regular font with 2 px to spare and fits the bold header font, and is never
    // under 16 px.
    EXPECT_GE(alto, 16);
    EXPECT_GE(alto, QFontMetrics(f).height() + 2);
    EXPECT_GE(alto, QFontMetrics(sx::FuenteTahoma(8, true)).height());
}

TEST_F(PreferenciasTest, CombosDelEditorSinDuplicar)
{
    // A cell holding 5 shows the list item whose data is 5. This shows the combo is wired to the
    // column before reconfiguring empties it.
    Grid grupos(&ventana);
    grupos.setObjectName(QStringLiteral("GridMonederoGrupos"));
    sx::F_ConfigurarGrid(&grupos, sx::kMonederoGrupos);
    grupos.Combo(QStringLiteral("CBOGRUPOS"))->AddItem(QStringLiteral("Herramientas"), 5);
    const int f = grupos.AddRow();
    grupos.SetCellValue(f, 1, 5);
    EXPECT_EQ(grupos.CellText(f, 1), QStringLiteral("Herramientas"));
    // Reopening the editor prepares the grid again: one list, empty, to be refilled.
    sx::F_ConfigurarGrid(&grupos, sx::kMonederoGrupos);
    EXPECT_EQ(grupos.ComboCount(), 1);
    EXPECT_EQ(grupos.Combo(QStringLiteral("CBOGRUPOS"))->Count(), 0);
    EXPECT_EQ(grupos.RowCount(), 0);
}

struct CasoLineas {
    const char *nombre;
    const char *ini;
    const char *clave;
    LineasGrid esperadas;
};

TEST_F(PreferenciasTest, LineasGuardadasPorUsuario)
{
    // Only upper-case V, H and A change the lines. Any other value, lower case included, and any
    // entry for another user or another section leaves the key's own default: Ambas for most
    // lists, Ninguna for the companies list.
    const CasoLineas casos[] = {
        {"V para politicas", "[GridVista]\nLineasSYSDBA=V\n", "LISTA_POLITICAS_MONEDERO", LineasGrid::Verticales},
        {"V para formas de cobro", "[GridVista]\nLineasSYSDBA=V\n", "LISTA_FORMAS_COBRO", LineasGrid::Verticales},
        {"V para tipos de clientes", "[GridVista]\nLineasSYSDBA=V\n", "LISTA_TIPOS_CLIENTES", LineasGrid::Verticales},
        {"H", "[GridVista]\nLineasSYSDBA=H\n", "LISTA_FORMAS_COBRO", LineasGrid::Horizontales},
        {"A sobre la lista de empresas", "[GridVista]\nLineasSYSDBA=A\n", "LISTA_EMPRESAS", LineasGrid::Ambas},
        {"otro valor deja las lineas", "[GridVista]\nLineasSYSDBA=X\n", "LISTA_FORMAS_COBRO", LineasGrid::Ambas},
        {"otro valor en empresas", "[GridVista]\nLineasSYSDBA=v\n", "LISTA_EMPRESAS", LineasGrid::Ninguna},
        {"de otro usuario", "[GridVista]\nLineasOTRO=V\n", "LISTA_FORMAS_COBRO", LineasGrid::Ambas},
        {"de otra cuadricula", "[GridEmpresas]\nLineasSYSDBA=V\n", "LISTA_FORMAS_COBRO", LineasGrid::Ambas},
        {"sin preferencias", "", "LISTA_EMPRESAS", LineasGrid::Ninguna},
    };
    for (const CasoLineas &c : casos) {
        // Each case writes its own file, so the result depends on that case alone.
        escribirIni(QString::fromLatin1(c.ini));
        sx::F_ConfigurarGrid(grid, QString::fromLatin1(c.clave));
        EXPECT_EQ(grid->GridLines(), c.esperadas) << c.nombre;
    }
}

TEST_F(PreferenciasTest, AlineacionDeColumnas)
{
    struct Caso {
        const char *valor;
        Alineacion esperada;
    };
    // Only an upper-case C centres the headers; lower case, D and an empty value all give left.
    for (const Caso &c : {Caso{"C", Alineacion::Centro}, Caso{"c", Alineacion::Izquierda},
                          Caso{"D", Alineacion::Izquierda}, Caso{"", Alineacion::Izquierda}}) {
        sx::GuardarConfig(sx::kAppVelso, QStringLiteral("GridVista"), QStringLiteral("AlineacionColumnasSYSDBA"),
                          QString::fromLatin1(c.valor));
        sx::F_ConfigurarGrid(grid, sx::kListaFormasCobro);
        for (int col = 1; col <= grid->ColCount(); ++col)
            EXPECT_EQ(grid->ColHeaderAlign(col), c.esperada) << c.valor << " col " << col;
        // Cells keep their own alignment: the check boxes stay centred.
        EXPECT_EQ(grid->ColCellAlign(3), Alineacion::Centro) << c.valor;
        // Reading the model's header data checks that the alignment reaches what Qt draws, not
        // just the grid's own record.
        const auto h = grid->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(h & Qt::AlignHorizontal_Mask, c.esperada == Alineacion::Centro ? Qt::AlignHCenter : Qt::AlignLeft);
    }
}

TEST_F(PreferenciasTest, DisposicionYOrdenGuardados)
{
    // Hand-written, unquoted: the entries separated by commas.
    escribirIni(QStringLiteral("[GridVista]\n"
                               "ColSYSDBA=USAR_MONEDERO:90:1, NOMBRE:300:1\n"
                               "SortSYSDBA=USAR_MONEDERO DESC, NOMBRE\n"
                               "ColOTRO=NOMBRE:10:0\n"));
    // QSettings reads an unquoted value with commas as a list, so the layout and the sort both
    // arrive split into entries. Each layout entry is key, width and visibility; ColOTRO belongs
    // to another user and is ignored.
    sx::F_ConfigurarGrid(grid, sx::kListaFormasCobro);
    EXPECT_EQ(grid->ColWidth(1), 300);
    EXPECT_EQ(grid->ColWidth(3), 90);
    // Moving a column changes only where it is drawn: USAR_MONEDERO is shown first yet stays
    // logical column 3.
    EXPECT_EQ(grid->horizontalHeader()->visualIndex(2), 0); // USAR_MONEDERO shown first
    EXPECT_EQ(grid->ColIndex(QStringLiteral("USAR_MONEDERO")), 3);
    EXPECT_EQ(grid->SortText(), QStringLiteral("USAR_MONEDERO DESC, NOMBRE"));

    // Rows that the next fill brings are sorted by it.
    for (const auto &[nombre, usar] : {std::pair{"B", 0}, std::pair{"C", 1}, std::pair{"A", 0}}) {
        const int f = grid->AddRow();
        grid->SetCellValue(f, QStringLiteral("NOMBRE"), QString::fromLatin1(nombre));
        grid->SetCellValue(f, QStringLiteral("USAR_MONEDERO"), usar);
    }
    // Setting the same sort text again sorts the new rows. USAR_MONEDERO DESC puts C (1) first,
    // then NOMBRE orders A and B (0), giving CAB.
    grid->SetSortText(grid->SortText());
    EXPECT_EQ(grid->CellText(1, 1) + grid->CellText(2, 1) + grid->CellText(3, 1), QStringLiteral("CAB"));

    // Written by the program's own settings writer (quoted, so ';' is fine).
    sx::GuardarConfig(sx::kAppVelso, QStringLiteral("GridVista"), QStringLiteral("ColSYSDBA"),
                      QStringLiteral("NOMBRE:260:1;USAR_MONEDERO:95:0"));
    sx::F_ConfigurarGrid(grid, sx::kListaFormasCobro);
    // Semicolons separate the entries in this quoted form; width 260 applies and visibility 0
    // hides the third column.
    EXPECT_EQ(grid->ColWidth(1), 260);
    EXPECT_FALSE(grid->ColVisible(3));

    // A lower-case login reads the upper-case key.
    sx::db::Estado().UsuarioSesion = QStringLiteral("sysdba");
    sx::F_ConfigurarGrid(grid, sx::kListaFormasCobro);
    EXPECT_EQ(grid->ColWidth(1), 260);
}

TEST_F(PreferenciasTest, TextosIlegiblesSeIgnoran)
{
    // Each value lacks a field, has a non-numeric or negative number, or has the wrong field
    // count. Any of them drops the stored layout, the default layout comes back, and the sort with
    // an unknown direction word is dropped too.
    const char *basura[] = {"NOMBRE", "NOMBRE:ancho", "NOMBRE:10:si", "::::", "NOMBRE:-1:1", "\xc3\xb1:1:1:1"};
    for (const char *b : basura) {
        escribirIni(QStringLiteral("[GridVista]\nColSYSDBA=%1\nSortSYSDBA=%1 HACIA_ARRIBA\n").arg(QString::fromUtf8(b)));
        sx::F_ConfigurarGrid(grid, sx::kListaTiposClientes);
        ASSERT_EQ(grid->ColCount(), 3) << b;
        // ColLayout gives the layout in the same key:width:visible form, comma separated, so the
        // defaults compare as one string.
        EXPECT_EQ(grid->ColLayout(), QStringLiteral("NOMBRE:250:1,USAR_MONEDERO:130:1,TIPO_CLIENTE_ID:80:0")) << b;
        EXPECT_EQ(grid->SortText(), QString()) << b;
    }
    // A file that is not an INI file at all.
    escribirIni(QString::fromLatin1(QByteArray("\x00\x01\xff[[[=\n=\n", 11)));
    sx::F_ConfigurarGrid(grid, sx::kListaTiposClientes);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->GridLines(), LineasGrid::Ambas);
}

TEST_F(PreferenciasTest, SinNombreNoLeePreferencias)
{
    // The value sits under General, and a grid with no object name has no section of its own, so
    // it keeps the key's default lines.
    escribirIni(QStringLiteral("[General]\nLineasSYSDBA=V\n"));
    Grid anonimo(&ventana);
    sx::F_ConfigurarGrid(&anonimo, sx::kListaFormasCobro);
    EXPECT_EQ(anonimo.GridLines(), LineasGrid::Ambas);
    sx::F_ConfigurarGrid(nullptr, sx::kListaFormasCobro); // no grid, no crash
}

} // namespace
