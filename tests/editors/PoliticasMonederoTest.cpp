// SPDX-License-Identifier: Apache-2.0
// The wallet policy editor on the stand-in company: a new policy and an opened
// one, the checks, the save of the policy with its three percentage sets in one
// transaction (at most one active), the list kept right, delete, and the
// toolbar's new-policy button.
#include "PruebaPoliticas.h"
#include "Foco.h"

#include "editors/GridsPolitica.h"

#include <QDateTime>

namespace sx::test {
namespace {

// Object names of the header widgets; the three accessors below find the widgets by these names,
// so they must match the names the editor gives its widgets.
const QString kTxtNombre = QStringLiteral("TxtNombrePolitica");
const QString kTxtPctje = QStringLiteral("TxtMonederoGral");
const QString kChk = QStringLiteral("ChkActivaMonedero");
// Expected warning texts, compared with what the editor shows; esperarMensaje receives each one
// together with the icon it should carry.
const QString kMsgNombre =
    QStringLiteral("El nombre de la Política ha sido indicado. Por favor indíquelo antes de continuar.");
const QString kMsgPorcentaje = QStringLiteral(
    "El porcentaje del monedero debe ser igual o mayor a cero. Por favor corrijalo antes de continuar.");
const QString kMsgNombreRepetido = QStringLiteral(
    "El nombre de la política ya existe en la base de datos. Por favor verifíque antes de continuar.");
const QString kMsgLineaDuplicada =
    QStringLiteral("La línea de artículos está duplicada. Por favor verifíque antes de continuar.");

// Adds accessors for the three header widgets and read-backs of a policy from the table and from
// the list, so tests compare stored and shown values as short "a|b|c" strings.
class PruebaPolitica : public PruebaPoliticas {
protected:
    QLineEdit *nombre(QWidget *e) { return hijo<QLineEdit>(e, kTxtNombre); }
    QLineEdit *pctje(QWidget *e) { return hijo<QLineEdit>(e, kTxtPctje); }
    QCheckBox *activa(QWidget *e) { return hijo<QCheckBox>(e, kChk); }

    // The stored header of a policy: "name|percentage|active".
    QString cabecera(int id)
    {
        // filas joins the columns of each row with '|'. value(0) yields an empty string when the
        // id has no row, so a missing policy simply compares unequal to any expected header.
        const QStringList r = filas(QStringLiteral("SELECT NOMBRE, PCTJE_MONEDERO, ACTIVO FROM KVR_POLITICAS_MONEDERO "
                                                   "WHERE POLITICA_MONEDERO_ID = ")
                                    + QString::number(id));
        return r.value(0);
    }
    QStringList activas()
    {
        // The table stores the flag as 'S' or 'N'. Sorting by name makes the comparison with an
        // expected QStringList independent of storage order.
        return filas(QStringLiteral("SELECT NOMBRE FROM KVR_POLITICAS_MONEDERO WHERE ACTIVO = 'S' ORDER BY 1"));
    }
    // Ticks or clears the check box as the user does from the keyboard.
    static void marcar(QCheckBox *chk)
    {
        // Focus comes first so the Space key reaches the box. Space toggles the box, so calling
        // this twice restores the original state.
        chk->setFocus();
        QTest::keyClick(chk, Qt::Key_Space);
    }
    // Counts every policy in the table, not only the ones a test created, so tests compare a count
    // taken before a save with one taken after.
    int cuantas() { return static_cast<int>(entero(QStringLiteral("SELECT COUNT(*) FROM KVR_POLITICAS_MONEDERO"))); }

    // The list row of a policy: "name|percentage|active".
    QString enLista(int id)
    {
        // List rows are numbered from 1, so 0 means the id is not in the list; a deleted policy
        // therefore yields an empty string here.
        const int f = filaDe(QStringLiteral("POLITICA_MONEDERO_ID"), id);
        if (f == 0)
            return QString();
        // The list shows the active flag as 1 or 0, while the table stores S or N; see the
        // expected values in the tests below.
        return lista()->CellText(f, QStringLiteral("NOMBRE")) + u'|' + lista()->CellText(f, QStringLiteral("PCTJE_MONEDERO"))
            + u'|' + lista()->CellText(f, QStringLiteral("ACTIVO"));
    }
};

// A fresh editor starts in the new state with empty fields, the box unticked, edit and delete
// disabled, and one blank editable row in each grid.
TEST_F(PruebaPolitica, NewPolicyStartsEmptyInactiveWithOneBlankRowPerGrid)
{
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->objectName(), QStringLiteral("PoliticasMonedero"));
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Política para el Saldexa"));
    EXPECT_EQ(e->parentWidget(), principal.data());
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);
    EXPECT_EQ(hijo<QLabel>(e, QStringLiteral("LblAccionPoliticaMonedero"))->text(),
              QStringLiteral("Nueva política monedero"));
    EXPECT_EQ(nombre(e)->text(), QString());
    EXPECT_EQ(pctje(e)->text(), QString());
    EXPECT_FALSE(activa(e)->isChecked());
    EXPECT_EQ(activa(e)->text(), QStringLiteral("A&ctivar monedero"));
    EXPECT_FALSE(hijo<QAbstractButton>(e, QStringLiteral("BtnModificar"))->isEnabled());
    EXPECT_FALSE(hijo<QAbstractButton>(e, QStringLiteral("BtnEliminar"))->isEnabled());

    auto *tab = hijo<QTabWidget>(e, QStringLiteral("SSTab1"));
    // The tab order is groups, lines, articles; PorcentajeDeRenglon relies on the same index for
    // the tab and for its grid array.
    ASSERT_EQ(tab->count(), 3);
    EXPECT_EQ(tab->tabText(0), QStringLiteral("&Grupos de líneas"));
    EXPECT_EQ(tab->tabText(1), QStringLiteral("&Líneas de artículos"));
    EXPECT_EQ(tab->tabText(2), QStringLiteral("&Artículos"));
    // Each entry pairs a grid with its expected object name and the key of its first column.
    // Columns are numbered from 1, as the loop below shows.
    const struct {
        Grid *grid;
        const char *nombre;
        const char *primera;
    } grids[] = {{e->GridGrupos(), "GridMonederoGrupos", "GRUPO_LINEA_ID"},
                 {e->GridLineas(), "GridMonederoLineas", "LINEA_ARTICULO_ID"},
                 {e->GridArticulos(), "GridMonederoArticulos", "CLAVE_ARTICULO"}};
    for (const auto &g : grids) {
        EXPECT_EQ(g.grid->objectName(), QString::fromLatin1(g.nombre));
        EXPECT_EQ(g.grid->RowCount(), 1) << g.nombre;
        EXPECT_EQ(g.grid->ColKey(1), QString::fromLatin1(g.primera));
        EXPECT_TRUE(g.grid->Editable());
        for (int c = 1; c <= g.grid->ColCount(); ++c)
            EXPECT_EQ(g.grid->CellText(1, c), QString()) << g.nombre << c;
    }
    // The cell lists hold the ERP's groups and lines.
    EXPECT_EQ(e->GridGrupos()->Combo(kComboGrupos)->Count(),
              entero(QStringLiteral("SELECT COUNT(*) FROM GRUPOS_LINEAS")));
    EXPECT_EQ(e->GridLineas()->Combo(kComboLineas)->Count(),
              entero(QStringLiteral("SELECT COUNT(*) FROM LINEAS_ARTICULOS")));
    EXPECT_FALSE(e->Validacion());

    auto *menu = hijo<QMenu>(e, QStringLiteral("MnuOpciones"));
    // The options menu holds exactly two actions, in this order.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->objectName(), QStringLiteral("OpNuevoRenglon"));
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Nuevo renglón"));
    EXPECT_EQ(menu->actions()[1]->objectName(), QStringLiteral("OpEliminarRenglon"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("&Eliminar renglón"));
    // No message box may appear while the editor opens; on failure, the shown texts are printed
    // joined with '|'.
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
}

// The upper bound for any percentage: a value is refused when it is 1000 or more, or when it only
// reaches 1000 after rounding.
const QString kMsgPorcentajeGrande =
    QStringLiteral("El porcentaje del monedero debe ser menor a 1000. Por favor corrijalo antes de continuar.");

// One refused input for the parameterised test: the test name, the two texts to enter and the
// expected warning.
struct CasoValidacion {
    const char *nombre;
    const char *textoNombre;
    const char *textoPctje;
    const QString *mensaje; // the name's message puts the focus on the name, the others on the percentage
};

// Combines the fixture with a CasoValidacion parameter for each refused input.
class ValidacionPolitica : public PruebaPolitica, public ::testing::WithParamInterface<CasoValidacion> {};

TEST_P(ValidacionPolitica, RefusedInputWritesNothing)
{
    const CasoValidacion &c = GetParam();
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    const int antes = cuantas();
    // setText bypasses the key filter shown in TypedPercentageTakesDigitsAndOnePoint, so values
    // such as "-5" or "1e39" still reach the validation.
    nombre(e)->setText(QString::fromUtf8(c.textoNombre));
    pctje(e)->setText(QString::fromUtf8(c.textoPctje)); // pasted: no key filter
    // F6 saves. Here it must stop at the warning and leave the editor open in the new state.
    QTest::keyClick(e, Qt::Key_F6);
    esperarMensaje(*c.mensaje, Icono::Advertencia);
    // The case is chosen by comparing the message pointer: only the name message moves the focus
    // to the name field.
    EXPECT_TRUE(ConFoco((c.mensaje == &kMsgNombre ? nombre(e) : pctje(e))));
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);
    EXPECT_EQ(cuantas(), antes);
    // The list gains no row either; its count is compared with the table count taken before the
    // save.
    EXPECT_EQ(lista()->RowCount(), antes);
}

// Worked rounding example: just below 1000 a float has a step of about 0.000061, so 999.999999,
// one millionth short, rounds up to exactly 1000. "1e39" and forty nines exceed the largest float,
// about 3.4e38. Each test is named after its nombre field.
INSTANTIATE_TEST_SUITE_P(Casos, ValidacionPolitica,
                         ::testing::Values(CasoValidacion{"NombreVacio", "", "5", &kMsgNombre},
                                           CasoValidacion{"NombreDeBlancos", "   ", "5", &kMsgNombre},
                                           // The name is checked first.
                                           CasoValidacion{"AmbosMal", " ", "-1", &kMsgNombre},
                                           CasoValidacion{"PorcentajeNegativo", "Invierno", "-5", &kMsgPorcentaje},
                                           CasoValidacion{"NegativoConTexto", "Invierno", "-0.5 %", &kMsgPorcentaje},
                                           // More than the column holds, and more than single precision.
                                           CasoValidacion{"Mil", "Invierno", "1000", &kMsgPorcentajeGrande},
                                           CasoValidacion{"SeisNuevesRedondeaAMil", "Invierno", "999.999999",
                                                          &kMsgPorcentajeGrande},
                                           CasoValidacion{"CincoMil", "Invierno", "5000", &kMsgPorcentajeGrande},
                                           CasoValidacion{"Exponente", "Invierno", "1e39", &kMsgPorcentajeGrande},
                                           CasoValidacion{"CuarentaNueves", "Invierno",
                                                          "9999999999999999999999999999999999999999",
                                                          &kMsgPorcentajeGrande}),
                         [](const ::testing::TestParamInfo<CasoValidacion> &i) { return std::string(i.param.nombre); });

// Typing goes through the field's key filter. Tracing "1a2-.,5. ": 1 and 2 pass, a and - are
// dropped, the first point passes, the comma is dropped, 5 passes, and the second point and the
// space are dropped, which leaves "12.5".
TEST_F(PruebaPolitica, TypedPercentageTakesDigitsAndOnePoint)
{
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    pctje(e)->setFocus();
    QTest::keyClicks(pctje(e), QStringLiteral("1a2-.,5. "));
    EXPECT_EQ(pctje(e)->text(), QStringLiteral("12.5"));
    // Enter moves on as Tab does.
    QTest::keyClick(pctje(e), Qt::Key_Return);
    // Return moves the focus to the check box, the next widget, and leaves the text unchanged.
    EXPECT_TRUE(ConFoco(activa(e)));
    EXPECT_EQ(pctje(e)->text(), QStringLiteral("12.5"));
}

// Saving a new active policy inside one transaction sets it to S and every other policy to N,
// stamps the audit columns, and appends it to the list.
TEST_F(PruebaPolitica, SavingAnActiveNewPolicyMakesItTheOnlyActiveOne)
{
    // The third argument creates the policy already active, as the 'S' that cabecera reads back
    // for "Vieja" shows.
    const int vieja = politica(QStringLiteral("Vieja"), QStringLiteral("2"), true);
    const int otra = politica(QStringLiteral("Otra"), QStringLiteral("1"));
    mostrarLista(kListaPoliticas);
    ASSERT_EQ(enLista(vieja), QStringLiteral("Vieja|2|1"));
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    // One second back, because the stored time has whole seconds and drops the milliseconds that
    // currentDateTime carries.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    // Leading blanks stay; an apostrophe is stored once.
    escribir(nombre(e), QStringLiteral("  D'Verano"));
    pctje(e)->setFocus();
    // The percentage is typed key by key, so it passes through the key filter as a user's input
    // would.
    QTest::keyClicks(pctje(e), QStringLiteral("12.5"));
    marcar(activa(e));
    ASSERT_TRUE(activa(e)->isChecked());
    QTest::keyClick(e, Qt::Key_F6);

    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    // The lookup uses the exact name, leading blanks included; a result of 0 means not found.
    const int id = idPolitica(QStringLiteral("  D'Verano"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(cabecera(id), QStringLiteral("  D'Verano|12.5|S"));
    EXPECT_EQ(activas(), QStringList{QStringLiteral("  D'Verano")});
    // The previously active policy was switched off by the same save.
    EXPECT_EQ(cabecera(vieja), QStringLiteral("Vieja|2|N"));
    const QStringList audit = filas(QStringLiteral("SELECT USUARIO_ULT_MODIF, FECHA_HORA_ULT_MODIF FROM "
                                                   "KVR_POLITICAS_MONEDERO WHERE POLITICA_MONEDERO_ID = ")
                                    + QString::number(id))
                                  .value(0)
                                  .split(u'|');
    ASSERT_EQ(audit.size(), 2);
    // The user column holds the user the fixture signs in as.
    EXPECT_EQ(audit[0], QStringLiteral("CAJERO1"));
    // The stored time is parsed in the table's text format; an unparsable value gives an invalid
    // QDateTime, which fails the range check.
    const QDateTime cuando = QDateTime::fromString(audit[1], QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    EXPECT_TRUE(cuando >= antes && cuando <= QDateTime::currentDateTime()) << audit[1].toStdString();

    // The list: the new row last, with the name as typed; the others inactive.
    EXPECT_EQ(filaDe(QStringLiteral("POLITICA_MONEDERO_ID"), id), lista()->RowCount());
    EXPECT_EQ(enLista(id), QStringLiteral("  D'Verano|12.5|1"));
    EXPECT_EQ(enLista(vieja), QStringLiteral("Vieja|2|0"));
    EXPECT_EQ(enLista(otra), QStringLiteral("Otra|1|0"));
    // F6 on a new policy closes the editor after saving; compare F5 in the next test.
    EXPECT_FALSE(EditorBase::Abierto(PoliticasMonedero::kForma));
}

// An inactive save leaves the other policies untouched, and an empty percentage is stored as 0.
TEST_F(PruebaPolitica, InactivePolicyLeavesTheOthersAndEmptyPercentageSavesZero)
{
    const int vieja = politica(QStringLiteral("Vieja"), QStringLiteral("2"), true);
    mostrarLista(kListaPoliticas);
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(nombre(e), QStringLiteral("Sin porcentaje"));
    // F5 saves and keeps the editor open, clearing it for another new policy.
    QTest::keyClick(e, Qt::Key_F5);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    const int id = idPolitica(QStringLiteral("Sin porcentaje"));
    EXPECT_EQ(cabecera(id), QStringLiteral("Sin porcentaje|0|N"));
    EXPECT_EQ(activas(), QStringList{QStringLiteral("Vieja")});
    EXPECT_EQ(enLista(id), QStringLiteral("Sin porcentaje|0|0"));
    EXPECT_EQ(enLista(vieja), QStringLiteral("Vieja|2|1"));
    // F5 goes on with an empty new policy.
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);
    EXPECT_EQ(nombre(e)->text(), QString());
    EXPECT_EQ(e->GridGrupos()->RowCount(), 1);
}

// Opening from the list shows the policy read-only, with its rows sorted by name and one trailing
// blank row per grid.
TEST_F(PruebaPolitica, OpeningShowsThePolicyLockedWithItsRowsAndOneBlankRowEach)
{
    const int id = politica(QStringLiteral("Navidad"), QStringLiteral("4.5"), true);
    const int abanico = articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    const int zapato = articulo(QStringLiteral("Zapato de goma"), {QStringLiteral("ZAP-1")});
    agregarGrupo(id, QStringLiteral("Hogar"), QStringLiteral("3"));
    agregarGrupo(id, QStringLiteral("Abarrotes"), QStringLiteral("1"));
    agregarLinea(id, QStringLiteral("Cocina"), QStringLiteral("2"));
    agregarArticulo(id, zapato, QStringLiteral("ZAP-1"), QStringLiteral("7"));
    agregarArticulo(id, abanico, QStringLiteral("ABA-1"), QStringLiteral("12.5"));
    mostrarLista(kListaPoliticas);
    // Double-clicking the policy's list row opens it in view mode.
    dobleClicFila(filaDe(QStringLiteral("POLITICA_MONEDERO_ID"), id));
    PoliticasMonedero *e = editor();
    ASSERT_TRUE(e);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_CONSULTA);
    EXPECT_EQ(e->RegistroId(), id);
    EXPECT_EQ(hijo<QLabel>(e, QStringLiteral("LblAccionPoliticaMonedero"))->text(), QStringLiteral("Política Saldexa"));
    EXPECT_EQ(nombre(e)->text(), QStringLiteral("Navidad"));
    EXPECT_EQ(pctje(e)->text(), QStringLiteral("4.5"));
    EXPECT_TRUE(activa(e)->isChecked());
    EXPECT_TRUE(nombre(e)->isReadOnly());
    EXPECT_TRUE(pctje(e)->isReadOnly());
    EXPECT_FALSE(activa(e)->isEnabled());
    EXPECT_TRUE(hijo<QAbstractButton>(e, QStringLiteral("BtnModificar"))->isEnabled());
    EXPECT_TRUE(hijo<QAbstractButton>(e, QStringLiteral("BtnEliminar"))->isEnabled());

    // The cells show names rather than ids. Abarrotes comes before Hogar although Hogar was added
    // first, and articles are sorted by name, not by insertion.
    EXPECT_EQ(Columna(e->GridGrupos(), QStringLiteral("GRUPO_LINEA_ID")),
              (QStringList{QStringLiteral("Abarrotes"), QStringLiteral("Hogar"), QString()}));
    EXPECT_EQ(Columna(e->GridLineas(), QStringLiteral("LINEA_ARTICULO_ID")),
              (QStringList{QStringLiteral("Cocina"), QString()}));
    EXPECT_EQ(Columna(e->GridArticulos(), QStringLiteral("NOMBRE_ARTICULO")),
              (QStringList{QStringLiteral("Abanico de mano"), QStringLiteral("Zapato de goma"), QString()}));
    EXPECT_EQ(Columna(e->GridArticulos(), QStringLiteral("PCTJE_MONEDERO")),
              (QStringList{QStringLiteral("12.5"), QStringLiteral("7"), QString()}));
    // In view mode all three grids are locked along with the header fields.
    for (Grid *g : {e->GridGrupos(), e->GridLineas(), e->GridArticulos()})
        EXPECT_FALSE(g->Editable()) << g->objectName().toStdString();

    // F5 and F6 do nothing while the policy is only viewed.
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(e->isVisible());
    // The header is unchanged: F6 neither saved nor closed the editor.
    EXPECT_EQ(cabecera(id), QStringLiteral("Navidad|4.5|S"));
}

// Opening a second policy reuses the same window, replaces the rows of the first, and keeps a
// single combo per grid instead of adding another.
TEST_F(PruebaPolitica, SecondPolicyOpenedReplacesTheFirstWithOnlyItsOwnRows)
{
    const int navidad = politica(QStringLiteral("Navidad"), QStringLiteral("4"));
    agregarLinea(navidad, QStringLiteral("Cocina"), QStringLiteral("2"));
    agregarLinea(navidad, QStringLiteral("Limpieza"), QStringLiteral("3"));
    const int verano = politica(QStringLiteral("Verano"), QStringLiteral("1"));
    agregarGrupo(verano, QStringLiteral("Hogar"), QStringLiteral("6"));
    mostrarLista(kListaPoliticas);
    PoliticasMonedero *e = abrir(navidad);
    ASSERT_TRUE(e);
    // Two lines plus the trailing blank row.
    EXPECT_EQ(e->GridLineas()->RowCount(), 3);
    EXPECT_EQ(abrir(verano), e);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(e->RegistroId(), verano);
    EXPECT_EQ(nombre(e)->text(), QStringLiteral("Verano"));
    EXPECT_EQ(Columna(e->GridLineas(), QStringLiteral("LINEA_ARTICULO_ID")), QStringList{QString()});
    EXPECT_EQ(Columna(e->GridGrupos(), QStringLiteral("GRUPO_LINEA_ID")),
              (QStringList{QStringLiteral("Hogar"), QString()}));
    // Reloading the grids does not add a second combo, which would duplicate the cell lists.
    EXPECT_EQ(e->GridGrupos()->ComboCount(), 1);
    EXPECT_EQ(e->GridLineas()->ComboCount(), 1);
}

// Editing a policy rewrites name, percentage and flag but leaves the user and time columns as they
// were; only new policies stamp them.
TEST_F(PruebaPolitica, ChangingAPolicyKeepsItsAuditColumns)
{
    const int id = politica(QStringLiteral("Navidad"), QStringLiteral("4.5"));
    // Known audit values are set first, so any change to them is detectable.
    sql(QStringLiteral("UPDATE KVR_POLITICAS_MONEDERO SET USUARIO_ULT_MODIF = 'OTRO', FECHA_HORA_ULT_MODIF = "
                       "'01.02.2020 10:20:30' WHERE POLITICA_MONEDERO_ID = ")
        + QString::number(id));
    const int vieja = politica(QStringLiteral("Vieja"), QStringLiteral("2"), true);
    mostrarLista(kListaPoliticas);
    PoliticasMonedero *e = modificar(id);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
    EXPECT_TRUE(e->GridGrupos()->Editable());
    escribir(nombre(e), QStringLiteral("Navidad 2026"));
    escribir(pctje(e), QStringLiteral("6"));
    // "Navidad" was inactive, so this toggle makes it active and should switch off "Vieja".
    marcar(activa(e));
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(cabecera(id), QStringLiteral("Navidad 2026|6|S"));
    EXPECT_EQ(filas(QStringLiteral("SELECT USUARIO_ULT_MODIF, FECHA_HORA_ULT_MODIF FROM KVR_POLITICAS_MONEDERO "
                                   "WHERE POLITICA_MONEDERO_ID = ")
                    + QString::number(id)),
              QStringList{QStringLiteral("OTRO|01.02.2020 10:20:30")});
    EXPECT_EQ(cabecera(vieja), QStringLiteral("Vieja|2|N"));
    // The row refreshed in place, the other unmarked.
    EXPECT_EQ(enLista(id), QStringLiteral("Navidad 2026|6|1"));
    EXPECT_EQ(enLista(vieja), QStringLiteral("Vieja|2|0"));
    // The edited row is refreshed in place, not appended, so the list still has two rows.
    EXPECT_EQ(lista()->RowCount(), 2);
}

// A duplicate line fails the save after earlier statements have run; all of them are undone,
// including the switch-off of the other active policy.
TEST_F(PruebaPolitica, DuplicatedLineRollsBackTheWholeSave)
{
    const int id = politica(QStringLiteral("Navidad"), QStringLiteral("4.5"));
    const int abanico = articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    agregarGrupo(id, QStringLiteral("Hogar"), QStringLiteral("3"));
    agregarLinea(id, QStringLiteral("Cocina"), QStringLiteral("2"));
    agregarArticulo(id, abanico, QStringLiteral("ABA-1"), QStringLiteral("12.5"));
    const int vieja = politica(QStringLiteral("Vieja"), QStringLiteral("2"), true);
    mostrarLista(kListaPoliticas);
    PoliticasMonedero *e = modificar(id);
    ASSERT_TRUE(e);
    escribir(nombre(e), QStringLiteral("Navidad cambiada"));
    marcar(activa(e));
    // The group grid is emptied (its delete runs first), and Cocina entered twice.
    e->GridGrupos()->RemoveAllRows();
    Grid *gridLineas = e->GridLineas();
    // The last row is the trailing blank one, so "Cocina" is entered a second time there, next to
    // the stored row.
    const int f = gridLineas->RowCount();
    gridLineas->SetCellValue(f, QStringLiteral("LINEA_ARTICULO_ID"),
                             idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Cocina")));
    gridLineas->SetCellValue(f, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("9"));
    QTest::keyClick(e, Qt::Key_F6);

    esperarMensaje(kMsgLineaDuplicada, Icono::Informacion);
    // Nothing of the save is committed.
    EXPECT_EQ(cabecera(id), QStringLiteral("Navidad|4.5|N"));
    EXPECT_EQ(cabecera(vieja), QStringLiteral("Vieja|2|S"));
    EXPECT_EQ(grupos(id), QStringList{QStringLiteral("Hogar|3")});
    EXPECT_EQ(lineas(id), QStringList{QStringLiteral("Cocina|2")});
    EXPECT_EQ(articulos(id), QStringList{QStringLiteral("ABA-1|Abanico de mano|12.5")});
    // The window keeps its state and what was typed; the list is unchanged.
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_MODIFICAR);
    EXPECT_EQ(nombre(e)->text(), QStringLiteral("Navidad cambiada"));
    // The grid keeps both Cocina rows, which shows the refused input stays in the window.
    EXPECT_EQ(gridLineas->RowCount(), 2);
    EXPECT_EQ(enLista(id), QStringLiteral("Navidad|4.5|0"));
    EXPECT_EQ(enLista(vieja), QStringLiteral("Vieja|2|1"));
}

// A name that already exists is refused before anything is inserted; the same window can then save
// under another name.
TEST_F(PruebaPolitica, RepeatedNameIsRefusedWithItsMessage)
{
    politica(QStringLiteral("Navidad"));
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(nombre(e), QStringLiteral("Navidad"));
    const int antes = cuantas();
    QTest::keyClick(e, Qt::Key_F6);
    esperarMensaje(kMsgNombreRepetido, Icono::Informacion);
    EXPECT_EQ(cuantas(), antes);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);

    // A second try with another name saves, with a fresh id.
    mensajes->mostrados.clear();
    escribir(nombre(e), QStringLiteral("Año nuevo"));
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(cuantas(), antes + 1);
    EXPECT_GT(idPolitica(QStringLiteral("Año nuevo")), 0);
}

// Worked example: 999.9999 is 0.0001 below 1000, more than the float step of about 0.000061, so it
// stays below the bound and is stored unchanged.
TEST_F(PruebaPolitica, LargestPercentageThatFitsIsStored)
{
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(nombre(e), QStringLiteral("Tope"));
    pctje(e)->setFocus();
    QTest::keyClicks(pctje(e), QStringLiteral("999.9999"));
    // Above 100 % the save asks first.
    mensajes->responder(Respuesta::Si);
    QTest::keyClick(e, Qt::Key_F6);
    // Exactly one message appears, the question; no warning about the bound.
    ASSERT_EQ(mensajes->mostrados.size(), 1) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(mensajes->mostrados[0].icono, Icono::Pregunta);
    EXPECT_EQ(cabecera(idPolitica(QStringLiteral("Tope"))), QStringLiteral("Tope|999.9999|N"));
}

// A row percentage that does not fit is refused before anything is written,
// with its tab and cell shown; a row the save skips (no group, line or
// article) is not checked.
class PorcentajeDeRenglon : public PruebaPolitica, public ::testing::WithParamInterface<int> {};

// The parameter is both the tab index and the index into grids below.
TEST_P(PorcentajeDeRenglon, QueNoCabeSeRechazaEnSuPestana)
{
    const int pestana = GetParam();
    const int abanico = articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(nombre(e), QStringLiteral("Renglones"));
    Grid *grids[] = {e->GridGrupos(), e->GridLineas(), e->GridArticulos()};
    // Every grid: a skipped row with an absurd percentage, then a good row.
    for (Grid *g : grids) {
        // Row 1 gets only a percentage, with no group, line or article, so the save skips it and
        // must not validate its 1e39.
        g->SetCellValue(1, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("1e39"));
        // AddRow appends row 2, which becomes the valid row of each grid.
        g->AddRow();
    }
    grids[0]->SetCellValue(2, QStringLiteral("GRUPO_LINEA_ID"),
                           idDe(QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Hogar")));
    grids[1]->SetCellValue(2, QStringLiteral("LINEA_ARTICULO_ID"),
                           idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Cocina")));
    // The article row needs its id, code and name set directly, since no article search runs here.
    grids[2]->SetCellValue(2, QStringLiteral("ARTICULO_ID"), QString::number(abanico));
    grids[2]->SetCellValue(2, QStringLiteral("CLAVE_ARTICULO"), QStringLiteral("ABA-1"));
    grids[2]->SetCellValue(2, QStringLiteral("NOMBRE_ARTICULO"), QStringLiteral("Abanico de mano"));
    for (Grid *g : grids)
        g->SetCellValue(2, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("4"));
    // Twenty nines in the row of the tested tab, far above the bound.
    grids[pestana]->SetCellValue(2, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("99999999999999999999"));
    // Another tab is shown first, so the switch back to the offending tab is proved by the check
    // below.
    hijo<QTabWidget>(e, QStringLiteral("SSTab1"))->setCurrentIndex(pestana == 0 ? 2 : 0);
    // The focus starts on the name, so any focus found on the grid afterwards comes from the
    // validation.
    nombre(e)->setFocus();

    QTest::keyClick(e, Qt::Key_F6);
    esperarMensaje(kMsgPorcentajeGrande, Icono::Advertencia);
    EXPECT_EQ(hijo<QTabWidget>(e, QStringLiteral("SSTab1"))->currentIndex(), pestana);
    EXPECT_EQ(grids[pestana]->CurRow(), 2);
    EXPECT_EQ(grids[pestana]->ColKey(grids[pestana]->CurCol()), QStringLiteral("PCTJE_MONEDERO"));
    EXPECT_TRUE(ConFoco(grids[pestana]));
    // The policy was not inserted, so the name lookup returns 0.
    EXPECT_EQ(idPolitica(QStringLiteral("Renglones")), 0);
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);

    // Corrected, the policy saves with the good rows only.
    mensajes->mostrados.clear();
    // After the correction only row 2 of each grid is saved; the skipped row 1 leaves no trace.
    grids[pestana]->SetCellValue(2, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("4"));
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    const int id = idPolitica(QStringLiteral("Renglones"));
    EXPECT_EQ(grupos(id), QStringList{QStringLiteral("Hogar|4")});
    EXPECT_EQ(lineas(id), QStringList{QStringLiteral("Cocina|4")});
    EXPECT_EQ(articulos(id), QStringList{QStringLiteral("ABA-1|Abanico de mano|4")});
}

// One run per tab: groups, lines, articles.
INSTANTIATE_TEST_SUITE_P(Pestanas, PorcentajeDeRenglon, ::testing::Values(0, 1, 2));

TEST_F(PruebaPolitica, SavingTheThreeSetsWithThePolicy)
{
    const int abanico = articulo(QStringLiteral("Abanico de mano"), {QStringLiteral("ABA-1")});
    PoliticasMonedero *e = nueva();
    ASSERT_TRUE(e);
    escribir(nombre(e), QStringLiteral("Completa"));
    Grid *g = e->GridGrupos();
    // idDe gives the id of the named catalogue row, which is what the cell stores.
    g->SetCellValue(1, QStringLiteral("GRUPO_LINEA_ID"), idDe(QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Hogar")));
    g->SetCellValue(1, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("3"));
    Grid *l = e->GridLineas();
    l->SetCellValue(1, QStringLiteral("LINEA_ARTICULO_ID"),
                    idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Cocina")));
    l->SetCellValue(1, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("2.25"));
    Grid *a = e->GridArticulos();
    a->SetCellValue(1, QStringLiteral("ARTICULO_ID"), QString::number(abanico));
    a->SetCellValue(1, QStringLiteral("CLAVE_ARTICULO"), QStringLiteral("ABA-1"));
    a->SetCellValue(1, QStringLiteral("NOMBRE_ARTICULO"), QStringLiteral("Abanico de mano"));
    a->SetCellValue(1, QStringLiteral("PCTJE_MONEDERO"), QStringLiteral("12.5"));
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    const int id = idPolitica(QStringLiteral("Completa"));
    EXPECT_EQ(grupos(id), QStringList{QStringLiteral("Hogar|3")});
    EXPECT_EQ(lineas(id), QStringList{QStringLiteral("Cocina|2.25")});
    EXPECT_EQ(articulos(id), QStringList{QStringLiteral("ABA-1|Abanico de mano|12.5")});

    // Opened again and saved with its grids emptied: the sets go.
    e = modificar(id);
    ASSERT_TRUE(e);
    for (Grid *grid : {e->GridGrupos(), e->GridLineas(), e->GridArticulos()}) {
        // Each grid holds its saved row plus the trailing blank row.
        EXPECT_EQ(grid->RowCount(), 2);
        // Saving with empty grids deletes every stored row of the three sets.
        grid->RemoveAllRows();
    }
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_TRUE(grupos(id).isEmpty());
    EXPECT_TRUE(lineas(id).isEmpty());
    EXPECT_TRUE(articulos(id).isEmpty());
}

// A confirmed delete removes the header and its set rows, drops the list row, and leaves the
// editor as an empty new policy.
TEST_F(PruebaPolitica, DeletingRemovesThePolicyItsRowsAndItsListRow)
{
    const int id = politica(QStringLiteral("Navidad"));
    agregarLinea(id, QStringLiteral("Cocina"), QStringLiteral("2"));
    mostrarLista(kListaPoliticas);
    PoliticasMonedero *e = abrir(id);
    ASSERT_TRUE(e);
    // "Yes" is queued for the delete confirmation before the click.
    mensajes->responder(Respuesta::Si);
    clic(e, QStringLiteral("BtnEliminar"));
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    // esperarPregunta checks the recorded question's text, its buttons and the answer it received.
    esperarPregunta(mensajes->mostrados[0], kPreguntaEliminar, Botones::SiNo, Respuesta::Si);
    EXPECT_EQ(cuantas(), 0);
    // The line table is empty overall because this policy owned the only line row.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_ARTS_LINEAS")), 0);
    EXPECT_EQ(filaDe(QStringLiteral("POLITICA_MONEDERO_ID"), id), 0);
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);
    EXPECT_EQ(e->GridLineas()->RowCount(), 1);
    EXPECT_EQ(e->GridLineas()->CellText(1, QStringLiteral("LINEA_ARTICULO_ID")), QString());
}

// The toolbar button opens a new policy only when the last list shown is the policy list.
TEST_F(PruebaPolitica, NewPolicyButtonActsOnlyForThePolicyList)
{
    auto *boton = hijo<QAbstractButton>(principal, QStringLiteral("BtnComodin"));
    ASSERT_TRUE(boton);
    // For the other lists a click opens no policy editor.
    for (const QString &otra : {kListaFormasCobro, kListaTiposClientes}) {
        mostrarLista(otra);
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_EQ(editor(), nullptr) << otra.toStdString();
    }
    // After the home view the last list shown still decides.
    mostrarLista(kListaPoliticas);
    // The home view does not reset this; the button still follows the last list shown.
    principal->MostrarInicio();
    QTest::mouseClick(boton, Qt::LeftButton);
    PoliticasMonedero *e = editor();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->EstadoEdicion(), ESTADO_NUEVO);
    // The editor is tied to the list, which is the object its saves refresh.
    EXPECT_EQ(e->PlObjeto(), lista());

    // With an unsaved new policy open: No keeps it, Yes starts afresh.
    nombre(e)->setText(QStringLiteral("A medias"));
    mensajes->responder(Respuesta::No);
    QTest::mouseClick(boton, Qt::LeftButton);
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    esperarPregunta(mensajes->mostrados[0], kPreguntaSalirSinGuardar, Botones::SiNo, Respuesta::No);
    EXPECT_EQ(editor(), e);
    EXPECT_EQ(nombre(e)->text(), QStringLiteral("A medias"));
    mensajes->responder(Respuesta::Si);
    QTest::mouseClick(boton, Qt::LeftButton);
    // Runs any deferred deletions the click queued before editor() is looked up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(editor());
    EXPECT_EQ(nombre(editor())->text(), QString());
}

// Opening a policy whose row was deleted after the list loaded shows a warning and opens no
// editor.
TEST_F(PruebaPolitica, PolicyGoneFromTheDatabaseIsNotShown)
{
    const int id = politica(QStringLiteral("Fugaz"));
    mostrarLista(kListaPoliticas);
    // The list still holds the stale row, since it was loaded before this delete.
    sql(QStringLiteral("DELETE FROM KVR_POLITICAS_MONEDERO"));
    F_AbrirDesdeLista(id, QStringLiteral("POLITICAS_MONEDERO"), lista(), principal);
    EXPECT_EQ(editor(), nullptr);
    esperarMensaje(kRegistroInexistente, Icono::Advertencia);
}

} // namespace
} // namespace sx::test
