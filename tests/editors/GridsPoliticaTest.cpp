// SPDX-License-Identifier: Apache-2.0
// The policy's percentage grids without their window: cell lists, loading a
// policy's rows in name order, the three save routines with their thresholds,
// the row completeness check, deleting a row and the article lookup.
#include "LecturaPrueba.h"
#include "PruebaPoliticas.h"

#include "db/LiteralesSql.h"
#include "editors/EdicionGrids.h"
#include "editors/GridsPolitica.h"
#include "main/ConfigGrid.h"

namespace sx::test {
namespace {

// ---- numbers as the grids and the policy write them ----------------------------

TEST(NumerosPolitica, PercentagesAreSinglePrecisionPlainDecimals)
{
    // Each case pairs the typed text with what db::NumeroSql writes for the float
    // PorcentajeDeTexto returns. Empty or non-numeric text gives 0, and a leading number followed
    // by text keeps only the number ("12.5kg" gives 12.5). Because the value is single precision,
    // "999.999999" already reads as 1000 before it is written.
    const struct {
        const char *texto;
        const char *sql;
    } casos[] = {
        {"", "0"},           {"abc", "0"},          {"0", "0"},           {"5", "5"},
        {"12.5", "12.5"},    {"12.5kg", "12.5"},    {"0.1", "0.1"},       {"100", "100"},
        {".75", "0.75"},     {"3.333333", "3.333333"}, {"0.000001", "0.000001"},
        // Seven significant digits at most reach the database.
        {"12.3456789", "12.34568"}, {"999.999999", "1000"}, {"1234567", "1234567"}, {"0.000012345678", "0.00001234568"},
    };
    // The failing text is streamed into each expectation, so a failure shows which case broke.
    for (const auto &c : casos)
        EXPECT_EQ(db::NumeroSql(PorcentajeDeTexto(QString::fromLatin1(c.texto))), QString::fromLatin1(c.sql))
            << c.texto;
    // A negative text stays negative; it is not clamped to zero here, which leaves
    // MensajePorcentaje to reject it.
    EXPECT_EQ(PorcentajeDeTexto(QStringLiteral("-3")), -3.0f);
}

TEST(NumerosPolitica, OnlyPercentagesTheColumnHoldsFit)
{
    // MensajePorcentaje returns an empty string when the value fits, kMsgPorcentajeNegativo below
    // zero and kMsgPorcentajeGrande above the column's range.
    const QString grande = kMsgPorcentajeGrande, negativo = kMsgPorcentajeNegativo;
    // The border is traced on the float: "999.99994" still fits, while "999.999999" rounds to 1000
    // and is too large.
    const struct {
        const char *texto;
        QString mensaje;
    } casos[] = {
        {"", ""}, {"0", ""}, {"999.9999", ""}, {"999.99994", ""},
        {"-0.5", negativo}, {"-1e39", negativo},
        // 999.999999 is 1000 in single precision, which NUMERIC(9,6) cannot hold.
        {"999.999999", grande}, {"1000", grande}, {"3.4e38", grande}, {"1e39", grande},
        {"9999999999999999999999999999999999999999", grande},
    };
    // The value is parsed once and given to both checks, so MensajePorcentaje and PorcentajeCabe
    // must agree on every case: fitting exactly when the message is empty.
    for (const auto &c : casos) {
        const float v = PorcentajeDeTexto(QString::fromLatin1(c.texto));
        EXPECT_EQ(MensajePorcentaje(v), c.mensaje) << c.texto;
        EXPECT_EQ(PorcentajeCabe(v), c.mensaje.isEmpty()) << c.texto;
    }
}

// ---- grids on the stand-in company -------------------------------------------------

class PruebaGrids : public PruebaPoliticas {
protected:
    // The fixture builds three empty grids and looks up one policy and four catalogue ids that the
    // tests below rely on.
    void SetUp() override
    {
        PruebaPoliticas::SetUp();
        // If the base fixture failed fatally, the company database is not usable, so the lookups
        // below are skipped.
        if (HasFatalFailure())
            return;
        // TearDown deletes only ventana, so the three grids rely on being created as its children
        // to be freed with it.
        ventana = new QWidget;
        grupos_ = new Grid(ventana);
        lineas_ = new Grid(ventana);
        articulos_ = new Grid(ventana);
        grupos_->setObjectName(QStringLiteral("GridMonederoGrupos"));
        lineas_->setObjectName(QStringLiteral("GridMonederoLineas"));
        articulos_->setObjectName(QStringLiteral("GridMonederoArticulos"));
        pol = politica(QStringLiteral("Temporada alta"), QStringLiteral("3"));
        ferreteria = idDe(QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Ferretería"));
        hogar = idDe(QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Hogar"));
        cocina = idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Cocina"));
        limpieza = idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Limpieza"));
        // A zero from any of the four lookups makes the product zero and stops every test of this
        // fixture before it starts.
        ASSERT_GT(ferreteria * hogar * cocina * limpieza, 0);
    }

    void TearDown() override
    {
        // Deleting the parent window also frees the grids, before the base fixture tears down the
        // company.
        delete ventana;
        PruebaPoliticas::TearDown();
    }

    // Runs one save routine in its own transaction, committed when it succeeds.
    bool guardar(bool (*rutina)(db::Conexion &, const Grid *, int, bool *), const Grid *grid, int id,
                 bool *insercionFallida = nullptr)
    {
        // The connection is opened with true, and the same flag is passed when closing after
        // success.
        db::Conexion c;
        EXPECT_TRUE(db::F_ConectarBD(c, db::BD_EMPRESA, true));
        // On failure F_DesconectarBD(c, true) is never reached, so the routine's work is not
        // committed through this path and false is returned as is.
        if (!rutina(c, grid, id, insercionFallida))
            return false;
        return db::F_DesconectarBD(c, true);
    }

    // Parent of the three grids; owning it is what lets TearDown free them all.
    QWidget *ventana = nullptr;
    Grid *grupos_ = nullptr;
    Grid *lineas_ = nullptr;
    Grid *articulos_ = nullptr;
    // Ids found in SetUp: the policy under test, two groups and two lines of the catalogue.
    int pol = 0, ferreteria = 0, hogar = 0, cocina = 0, limpieza = 0;
};

// The cell lists belong to the configured grids: F_ConfigurarGrid has to run before Combo can
// return them.
TEST_F(PruebaGrids, CellListsHoldTheErpGroupsAndLinesWithTheirIds)
{
    F_ConfigurarGrid(grupos_, kMonederoGrupos);
    F_ConfigurarGrid(lineas_, kMonederoLineas);
    ListaCombo *cboGrupos = grupos_->Combo(kComboGrupos);
    ListaCombo *cboLineas = lineas_->Combo(kComboLineas);
    ASSERT_TRUE(cboGrupos && cboLineas);

    EXPECT_TRUE(F_LlenarGrupos(cboGrupos, true));
    // Groups are expected in the order the plain query returns them, with no ORDER BY, unlike the
    // lines below.
    const QStringList esperadosGrupos = filas(QStringLiteral("SELECT NOMBRE FROM GRUPOS_LINEAS"));
    ASSERT_EQ(cboGrupos->Count(), esperadosGrupos.size());
    for (int i = 0; i < cboGrupos->Count(); ++i) {
        EXPECT_EQ(cboGrupos->ItemText(i), esperadosGrupos[i]);
        // Each item's value is the id of the group whose name it shows.
        EXPECT_EQ(cboGrupos->ItemValue(i).toLongLong(), idDe(QStringLiteral("GRUPOS_LINEAS"), esperadosGrupos[i]));
    }
    // After filling, the list reports a positive width.
    EXPECT_GT(cboGrupos->Ancho(), 0);

    // Lines by name.
    EXPECT_TRUE(F_LlenarLineas(cboLineas, true));
    QStringList textos;
    for (int i = 0; i < cboLineas->Count(); ++i)
        textos << cboLineas->ItemText(i);
    EXPECT_EQ(textos, filas(QStringLiteral("SELECT NOMBRE FROM LINEAS_ARTICULOS ORDER BY NOMBRE")));
    // The value of the "Cocina" item is its line id, found through its position in the sorted
    // texts.
    EXPECT_EQ(cboLineas->ItemValue(textos.indexOf(QStringLiteral("Cocina"))).toLongLong(), cocina);

    // The rows are kept: without a reload nothing is read and nothing added;
    // a reload sees a group added since.
    sql(QStringLiteral("INSERT INTO GRUPOS_LINEAS (GRUPO_LINEA_ID, NOMBRE) VALUES (-1, 'Jardinería')"));
    // Clearing the list and filling it again without a reload returns false and leaves it empty,
    // even though a group was just inserted.
    cboGrupos->Clear();
    EXPECT_FALSE(F_LlenarGrupos(cboGrupos, false));
    EXPECT_EQ(cboGrupos->Count(), 0);
    // With reload set, the inserted group shows up as one extra item.
    EXPECT_TRUE(F_LlenarGrupos(cboGrupos, true));
    EXPECT_EQ(cboGrupos->Count(), esperadosGrupos.size() + 1);
    // No message box was shown during the whole test.
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

TEST_F(PruebaGrids, PreparingLoadsThePolicysRowsInNameOrder)
{
    // tuerca is the first article, in name order, whose name starts with "Tuerca"; its key is
    // TOR-X only on the policy row.
    const int tuerca = idDe(QStringLiteral("ARTICULOS"),
                            sx::test::Leer(erp().rutaEmpresa(),
                                              QStringLiteral("SELECT FIRST 1 NOMBRE FROM ARTICULOS WHERE NOMBRE "
                                                             "STARTING WITH 'Tuerca' ORDER BY NOMBRE"))
                                .aTexto());
    const int zeta = articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    // Rows are added in reverse name order, so the order checked below can only come from sorting
    // by name.
    agregarGrupo(pol, QStringLiteral("Hogar"), QStringLiteral("4"));
    agregarGrupo(pol, QStringLiteral("Ferretería"), QStringLiteral("2.5"));
    agregarLinea(pol, QStringLiteral("Limpieza"), QStringLiteral("1.25"));
    agregarLinea(pol, QStringLiteral("Cocina"), QStringLiteral("7"));
    agregarArticulo(pol, tuerca, QStringLiteral("TOR-X"), QStringLiteral("10"));
    agregarArticulo(pol, zeta, QStringLiteral("ABA-1"), QStringLiteral("12.5"));
    // Another policy's rows are not shown.
    const int otra = politica(QStringLiteral("Otra"));
    // A row of another policy must not appear in pol's grids.
    agregarGrupo(otra, QStringLiteral("Abarrotes"), QStringLiteral("9"));

    F_PrepararGridGrupos(grupos_, pol);
    F_PrepararGridLineas(lineas_, pol);
    F_PrepararGridArticulos(articulos_, pol);

    // The group column shows names, while the cell value of row 1 holds Ferretería's id.
    EXPECT_EQ(Columna(grupos_, QStringLiteral("GRUPO_LINEA_ID")),
              (QStringList{QStringLiteral("Ferretería"), QStringLiteral("Hogar")}));
    EXPECT_EQ(grupos_->CellValue(1, QStringLiteral("GRUPO_LINEA_ID")).toLongLong(), ferreteria);
    EXPECT_EQ(Columna(grupos_, QStringLiteral("PCTJE_MONEDERO")),
              (QStringList{QStringLiteral("2.5"), QStringLiteral("4")}));
    // Each loaded row carries its own row id in MONEDERO_ART_GRUPO_ID.
    EXPECT_NE(grupos_->CellText(1, QStringLiteral("MONEDERO_ART_GRUPO_ID")), QString());

    EXPECT_EQ(Columna(lineas_, QStringLiteral("LINEA_ARTICULO_ID")),
              (QStringList{QStringLiteral("Cocina"), QStringLiteral("Limpieza")}));
    // Percentages follow their lines into name order: Cocina 7, Limpieza 1.25.
    EXPECT_EQ(Columna(lineas_, QStringLiteral("PCTJE_MONEDERO")),
              (QStringList{QStringLiteral("7"), QStringLiteral("1.25")}));

    EXPECT_EQ(Columna(articulos_, QStringLiteral("NOMBRE_ARTICULO")).first(), QStringLiteral("Abanico de mano"));
    // Article rows sort by article name, so Abanico comes first, and each shows the key stored on
    // its policy row.
    EXPECT_EQ(Columna(articulos_, QStringLiteral("CLAVE_ARTICULO")),
              (QStringList{QStringLiteral("ABA-1"), QStringLiteral("TOR-X")}));
    EXPECT_EQ(Columna(articulos_, QStringLiteral("ARTICULO_ID")),
              (QStringList{QString::number(zeta), QString::number(tuerca)}));
    EXPECT_EQ(Columna(articulos_, QStringLiteral("PCTJE_MONEDERO")),
              (QStringList{QStringLiteral("12.5"), QStringLiteral("10")}));

    // Preparing again rebuilds: one cell list, the same rows.
    F_PrepararGridGrupos(grupos_, pol);
    // Preparing twice leaves one cell list and two rows, not duplicates.
    EXPECT_EQ(grupos_->ComboCount(), 1);
    EXPECT_EQ(grupos_->RowCount(), 2);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

TEST_F(PruebaGrids, SavingReplacesTheSetsAndSkipsRowsWithoutAValidId)
{
    // Group and line id 1 do exist in the catalogue, yet rows pointing at them are still skipped
    // by the save.
    sql(QStringLiteral("INSERT INTO GRUPOS_LINEAS (GRUPO_LINEA_ID, NOMBRE) VALUES (1, 'Grupo uno')"));
    sql(QStringLiteral("INSERT INTO LINEAS_ARTICULOS (LINEA_ARTICULO_ID, NOMBRE) VALUES (1, 'Línea uno')"));
    const int abanico = articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    // Apostrophes in both the name and the key must survive the save.
    const int llave = articulo(QStringLiteral("Llave D'Artagnan"), {QStringLiteral("LL'01")});
    agregarGrupo(pol, QStringLiteral("Abarrotes"), QStringLiteral("9")); // replaced by the save

    // Prepared for policy 0, the grids start without pol's rows, so only the rows added below get
    // saved.
    F_PrepararGridGrupos(grupos_, 0);
    F_PrepararGridLineas(lineas_, 0);
    F_PrepararGridArticulos(articulos_, 0);
    // Adds a row, sets the id cell only when the id is not null, then sets the percentage, and
    // returns the new row's number.
    auto fila = [](Grid *g, const QString &id, const QString &idCol, const QString &pctje) {
        const int f = g->AddRow();
        if (!id.isNull())
            g->SetCellValue(f, idCol, id);
        g->SetCellValue(f, QStringLiteral("PCTJE_MONEDERO"), pctje);
        return f;
    };
    const QString grupo = QStringLiteral("GRUPO_LINEA_ID"), linea = QStringLiteral("LINEA_ARTICULO_ID");
    fila(grupos_, QString::number(ferreteria), grupo, QStringLiteral("2.5"));
    fila(grupos_, QStringLiteral("1"), grupo, QStringLiteral("8"));          // id 1: not saved
    fila(grupos_, QString(), grupo, QStringLiteral("8"));                    // no group: not saved
    // A row without a percentage is still saved, with 0.
    fila(grupos_, QString::number(hogar), grupo, QString());                 // no percentage: 0
    fila(lineas_, QString::number(cocina), linea, QStringLiteral("12.5"));
    fila(lineas_, QStringLiteral("1"), linea, QStringLiteral("3"));          // id 1: not saved
    const QString art = QStringLiteral("ARTICULO_ID");
    int f = fila(articulos_, QString::number(abanico), art, QStringLiteral("0.75"));
    articulos_->SetCellValue(f, QStringLiteral("CLAVE_ARTICULO"), QStringLiteral("ABA-1"));
    f = fila(articulos_, QString::number(llave), art, QStringLiteral("5"));
    articulos_->SetCellValue(f, QStringLiteral("CLAVE_ARTICULO"), QStringLiteral("LL'01"));
    // A name typed but never looked up has no article id: not saved.
    f = fila(articulos_, QString(), art, QStringLiteral("4"));
    articulos_->SetCellValue(f, QStringLiteral("NOMBRE_ARTICULO"), QStringLiteral("Sin buscar"));

    // Each routine runs in its own transaction and replaces pol's whole set.
    EXPECT_TRUE(guardar(&F_GuardaGruposMonedero, grupos_, pol));
    EXPECT_TRUE(guardar(&F_GuardaLineasMonedero, lineas_, pol));
    EXPECT_TRUE(guardar(&F_GuardaArticulosMonedero, articulos_, pol));
    // Abarrotes is gone, and the rows with id 1 or no group were dropped: Ferretería 2.5 and Hogar
    // 0 remain.
    EXPECT_EQ(grupos(pol), (QStringList{QStringLiteral("Ferretería|2.5"), QStringLiteral("Hogar|0")}));
    EXPECT_EQ(lineas(pol), QStringList{QStringLiteral("Cocina|12.5")});
    EXPECT_EQ(articulos(pol),
              (QStringList{QStringLiteral("ABA-1|Abanico de mano|0.75"), QStringLiteral("LL'01|Llave D'Artagnan|5")}));
    // New rows take their ids from the catalogue generator.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_ARTS WHERE MONEDERO_ART_ID <= 0")), 0);

    // Empty grids remove every row of the policy.
    grupos_->RemoveAllRows();
    lineas_->RemoveAllRows();
    articulos_->RemoveAllRows();
    EXPECT_TRUE(guardar(&F_GuardaGruposMonedero, grupos_, pol));
    EXPECT_TRUE(guardar(&F_GuardaLineasMonedero, lineas_, pol));
    EXPECT_TRUE(guardar(&F_GuardaArticulosMonedero, articulos_, pol));
    EXPECT_TRUE(grupos(pol).isEmpty());
    EXPECT_TRUE(lineas(pol).isEmpty());
    EXPECT_TRUE(articulos(pol).isEmpty());
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

// set selects, from parallel arrays in the test, the grid, id column, id and save routine.
struct CasoDuplicado {
    const char *nombre;
    int set; // 0 groups, 1 lines, 2 articles
    // Exact text expected in db::Estado().UltimoError after the failed insert.
    const char *mensaje;
};

class GridsDuplicados : public PruebaGrids, public ::testing::WithParamInterface<CasoDuplicado> {};

TEST_P(GridsDuplicados, TwiceTheSameIdFailsSilentlyWithTheTranslation)
{
    const CasoDuplicado &c = GetParam();
    const int abanico = articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    F_PrepararGridGrupos(grupos_, 0);
    F_PrepararGridLineas(lineas_, 0);
    F_PrepararGridArticulos(articulos_, 0);
    // Three parallel arrays indexed by c.set; their order must match the routines array below.
    Grid *grids[] = {grupos_, lineas_, articulos_};
    const QString columnas[] = {QStringLiteral("GRUPO_LINEA_ID"), QStringLiteral("LINEA_ARTICULO_ID"),
                                QStringLiteral("ARTICULO_ID")};
    const int ids[] = {hogar, cocina, abanico};
    Grid *g = grids[c.set];
    // The same id goes on three rows with different percentages, so the insert has to fail on a
    // duplicate.
    for (const char *pctje : {"1", "2", "3"}) {
        const int f = g->AddRow();
        g->SetCellValue(f, columnas[c.set], QString::number(ids[c.set]));
        g->SetCellValue(f, QStringLiteral("PCTJE_MONEDERO"), QString::fromLatin1(pctje));
    }
    bool (*rutinas[])(db::Conexion &, const Grid *, int, bool *) = {&F_GuardaGruposMonedero, &F_GuardaLineasMonedero,
                                                                     &F_GuardaArticulosMonedero};
    // Starts false; the routine must set it to report that an insert failed.
    bool insercion = false;
    // Cleared so the message checked can only come from this call.
    db::Estado().UltimoError.clear();
    db::Conexion con;
    // This connection is never closed with a commit, so the failed attempt is not kept.
    ASSERT_TRUE(db::F_ConectarBD(con, db::BD_EMPRESA, true));
    EXPECT_FALSE(rutinas[c.set](con, g, pol, &insercion));
    EXPECT_TRUE(insercion);
    // The failure is reported only through UltimoError, never with a message box.
    EXPECT_EQ(db::Estado().UltimoError, QString::fromUtf8(c.mensaje));
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

// Each case's name becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    Sets, GridsDuplicados,
    ::testing::Values(
        CasoDuplicado{"Grupos", 0, "El grupo de líneas está duplicado. Por favor verifíque antes de continuar."},
        CasoDuplicado{"Lineas", 1, "La línea de artículos está duplicada. Por favor verifíque antes de continuar."},
        CasoDuplicado{"Articulos", 2, "Uno de los artículos está duplicado. Por favor verifíque antes de continuar."}),
    [](const ::testing::TestParamInfo<CasoDuplicado> &i) { return std::string(i.param.nombre); });

// ---- row completeness and row deletion --------------------------------------------

// A grid of three text columns A, B, C; "" is an empty cell.
class Renglones : public ::testing::Test {
protected:
    // Columns are added in order, so A, B and C are columns 1, 2 and 3.
    void SetUp() override
    {
        for (const char *k : {"A", "B", "C"})
            grid.AddCol(QString::fromLatin1(k));
    }
    // Each row is split on '|'; "1||" leaves B and C empty, and "||x" fills only C.
    void llenar(const QStringList &filas)
    {
        grid.RemoveAllRows();
        for (const QString &fila : filas) {
            const int f = grid.AddRow();
            const QStringList celdas = fila.split(u'|');
            // Grid columns are numbered from 1, hence c + 1.
            for (int c = 0; c < celdas.size(); ++c)
                grid.SetCellValue(f, c + 1, celdas[c]);
        }
    }
    // Rebuilds every row in the same "A|B|C" form llenar takes, so input and result compare
    // directly.
    QStringList contenido() const
    {
        QStringList r;
        for (int f = 1; f <= grid.RowCount(); ++f)
            r << grid.CellText(f, 1) + u'|' + grid.CellText(f, 2) + u'|' + grid.CellText(f, 3);
        return r;
    }
    Grid grid;
};

struct CasoRenglones {
    const char *nombre;
    QStringList filas;
    int actual; // current row; 0 none
    // agregar asks for a new row after a complete table; quitarBlanco allows removing a row whose
    // required cells are empty.
    bool agregar, quitarBlanco;
    // Code returned: "" when nothing was done, "N" when an empty row was added, "X" when some row
    // is incomplete, "E" when a blank row was removed.
    const char *resultado;
    QStringList despues;
    int columnaDespues = 2; // current column afterwards, checked for "E"
};

class RenglonesTabla : public Renglones, public ::testing::WithParamInterface<CasoRenglones> {};

TEST_P(RenglonesTabla, ChecksTheRequiredCellsOfEveryRow)
{
    const CasoRenglones &c = GetParam();
    llenar(c.filas);
    // Column 2 is set so the "E" case can tell a kept column from a reset to column 1.
    grid.SetCurCell(c.actual, 2);
    // Only A and B are required; C may hold anything.
    EXPECT_EQ(F_ValidarRenglones(&grid, c.actual, QStringLiteral("A,B"), c.agregar, c.quitarBlanco),
              QString::fromLatin1(c.resultado));
    EXPECT_EQ(contenido(), c.despues);
    if (QString::fromLatin1(c.resultado) == QLatin1String("E")) {
        // The cursor on the new last row, same column (column 1 when the
        // current row went with the removal).
        EXPECT_EQ(grid.CurRow(), grid.RowCount());
        EXPECT_EQ(grid.CurCol(), c.columnaDespues);
    }
}

// Traced cases: with current row 0 nothing is checked, even though row 2 lacks A. In
// IncompletoNoAgrega row 1 is complete but row 2 is not, so every row is checked and "X" is
// returned. In BlancoSeQuita "||x" counts as blank because only C is filled.
INSTANTIATE_TEST_SUITE_P(
    Casos, RenglonesTabla,
    ::testing::Values(
        CasoRenglones{"SinRenglonActual", {"1|2|", "|2|"}, 0, false, true, "", {"1|2|", "|2|"}},
        CasoRenglones{"CompletoAgrega", {"1|2|", "3|4|"}, 2, true, false, "N", {"1|2|", "3|4|", "||"}},
        CasoRenglones{"CompletoSinAgregar", {"1|2|"}, 1, false, true, "", {"1|2|"}},
        // C is not required.
        CasoRenglones{"ColumnaNoRequerida", {"1|2|"}, 1, true, false, "N", {"1|2|", "||"}},
        CasoRenglones{"IncompletoNoAgrega", {"1|2|", "1||"}, 1, true, false, "X", {"1|2|", "1||"}},
        CasoRenglones{"BlancoSeQuita", {"1|2|", "3|4|", "||x"}, 3, false, true, "E", {"1|2|", "3|4|"}},
        CasoRenglones{"BlancoSinQuitar", {"1|2|", "||"}, 2, false, false, "X", {"1|2|", "||"}},
        CasoRenglones{"IncompletoNoEsBlanco", {"1|2|", "1||"}, 2, false, true, "X", {"1|2|", "1||"}},
        // Only the blank row goes, never a filled row below it.
        CasoRenglones{"BlancoEnMedio", {"1|2|", "||", "5|6|"}, 3, false, true, "E", {"1|2|", "5|6|"}},
        // The only row blank: the grid keeps one empty row.
        CasoRenglones{"UnicoBlanco", {"||"}, 1, false, true, "E", {"||"}, 1},
        // Adding does not look for blank rows.
        CasoRenglones{"AgregarIgnoraBlancos", {"||"}, 1, true, true, "X", {"||"}}),
    [](const ::testing::TestParamInfo<CasoRenglones> &i) { return std::string(i.param.nombre); });

TEST_F(Renglones, DeletingTheCurrentRowKeepsAtLeastOneRow)
{
    // Removing the middle of three rows keeps the cursor on row 2, now "3|c|", in column 3.
    llenar({QStringLiteral("1|a|"), QStringLiteral("2|b|"), QStringLiteral("3|c|")});
    grid.SetCurCell(2, 3);
    F_ElimarFila(&grid);
    EXPECT_EQ(contenido(), (QStringList{QStringLiteral("1|a|"), QStringLiteral("3|c|")}));
    EXPECT_EQ(grid.CurRow(), 2);
    EXPECT_EQ(grid.CurCol(), 3);

    // Removing the only row leaves one empty row, with the cursor at row 1, column 1.
    llenar({QStringLiteral("1|a|")});
    grid.SetCurCell(1, 2);
    F_ElimarFila(&grid);
    EXPECT_EQ(contenido(), QStringList{QStringLiteral("||")});
    EXPECT_EQ(grid.CurRow(), 1);
    EXPECT_EQ(grid.CurCol(), 1);

    // No current row: nothing is removed; the cursor goes to the last row, column 1.
    llenar({QStringLiteral("1|a|"), QStringLiteral("2|b|")});
    // Row and column 0 mean no current cell.
    grid.SetCurCell(0, 0);
    F_ElimarFila(&grid);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.CurRow(), 2);
    EXPECT_EQ(grid.CurCol(), 1);
}

// ---- article lookup -----------------------------------------------------------------

class PruebaArticulo : public PruebaGrids {
protected:
    void SetUp() override
    {
        PruebaGrids::SetUp();
        if (HasFatalFailure())
            return;
        // Abanico has two keys, so a lookup by the second one can show which key is kept.
        abanico = articulo(QStringLiteral("Abanico de mano"),
                           {QStringLiteral("ABA-1"), QStringLiteral("7500000000001")});
        llave = articulo(QStringLiteral("Llave D'Artagnan"), {QStringLiteral("LL'01")});
        // Policy 0 gives an empty article grid; two rows are added and row 2 is made current.
        F_PrepararGridArticulos(articulos_, 0);
        articulos_->AddRow();
        articulos_->AddRow();
        articulos_->SetCurCell(2, 1);
        // Every cell of row 2 is set red and bold, so the lookup can be seen to clear both.
        for (int col = 1; col <= articulos_->ColCount(); ++col) {
            articulos_->SetCellForeColor(2, col, Qt::red);
            articulos_->SetCellBold(2, col, true);
        }
    }
    // Reads a cell of the article grid by column name.
    QString celda(int fila, const char *col) { return articulos_->CellText(fila, QString::fromLatin1(col)); }
    int abanico = 0, llave = 0;
};

TEST_F(PruebaArticulo, ExactKeyOrNameFillsTheRow)
{
    // By a key of any role: the key typed is kept.
    EXPECT_TRUE(F_BuscarArticulo(QStringLiteral("7500000000001"), kBuscarArticulosClave, articulos_, 2));
    EXPECT_EQ(celda(2, "ARTICULO_ID"), QString::number(abanico));
    EXPECT_EQ(celda(2, "NOMBRE_ARTICULO"), QStringLiteral("Abanico de mano"));
    EXPECT_EQ(celda(2, "CLAVE_ARTICULO"), QStringLiteral("7500000000001"));
    // A successful lookup leaves row 2 with no fore colour and no bold.
    for (int col = 1; col <= articulos_->ColCount(); ++col) {
        EXPECT_FALSE(articulos_->CellForeColor(2, col).isValid()) << col;
        EXPECT_FALSE(articulos_->CellBold(2, col)) << col;
    }
    // Only the row given is filled; row 1 stays without an id.
    EXPECT_EQ(celda(1, "ARTICULO_ID"), QString());

    // By name: the main key from GET_CLAVE_ART; apostrophes are fine.
    EXPECT_TRUE(F_BuscarArticulo(QStringLiteral("Llave D'Artagnan"), kBuscarArticulosNombre, articulos_, 2));
    EXPECT_EQ(celda(2, "ARTICULO_ID"), QString::number(llave));
    EXPECT_EQ(celda(2, "CLAVE_ARTICULO"), QStringLiteral("LL'01"));
    // Found by name, Abanico's row gets ABA-1, replacing the key typed in the first lookup.
    EXPECT_TRUE(F_BuscarArticulo(QStringLiteral("Abanico de mano"), kBuscarArticulosNombre, articulos_, 2));
    EXPECT_EQ(celda(2, "CLAVE_ARTICULO"), QStringLiteral("ABA-1"));
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

TEST_F(PruebaArticulo, OnlyAnExactMatchIsFound)
{
    // A different case, a prefix and a text with quotes each match nothing, so the search is
    // neither case-insensitive nor a partial match.
    for (const auto &[dato, buscarEn] :
         {std::pair{QStringLiteral("aba-1"), kBuscarArticulosClave}, std::pair{QStringLiteral("ABA"), kBuscarArticulosClave},
          std::pair{QStringLiteral("abanico de mano"), kBuscarArticulosNombre},
          std::pair{QStringLiteral("Abanico"), kBuscarArticulosNombre},
          std::pair{QStringLiteral("x' OR ''='"), kBuscarArticulosNombre}}) {
        EXPECT_FALSE(F_BuscarArticulo(dato, buscarEn, articulos_, 2)) << dato.toStdString();
        // After each failed lookup the row still has no id and no name.
        EXPECT_EQ(celda(2, "ARTICULO_ID"), QString());
        EXPECT_EQ(celda(2, "NOMBRE_ARTICULO"), QString());
    }
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

TEST_F(PruebaArticulo, ColumnExistsOnlyInAGridWithRows)
{
    // A column that exists is reported, and an unknown one is not.
    EXPECT_TRUE(F_ExisteColumna(articulos_, QStringLiteral("CLAVE_ARTICULO")));
    EXPECT_FALSE(F_ExisteColumna(articulos_, QStringLiteral("NO_HAY")));
    articulos_->RemoveAllRows();
    // With no rows left, even an existing column is reported as missing.
    EXPECT_FALSE(F_ExisteColumna(articulos_, QStringLiteral("CLAVE_ARTICULO")));
}

} // namespace
} // namespace sx::test
