// SPDX-License-Identifier: Apache-2.0
// The three lists: loads, deletes with their messages, row refreshes after a
// save, and F_BuscarFila, on stand-in company databases.
#include "PruebaPrincipal.h"

#include "db/Sentencias.h"
#include "main/ConfigGrid.h"
#include "main/Listas.h"
#include "main/Principal.h"

#include <QLabel>

using namespace sx;
using sx::test::Columna;

namespace {

// The three delete messages are compared word for word with what the message seam recorded, so any
// change in their wording has to be made here too; kCasosEliminar pairs each one with its list and
// table.
const QString kMsgFormaCobro =
    QStringLiteral("Esta forma de cobro no se puede eliminar, debido a que esta asignada a algún elemento.");
const QString kMsgTipoCliente =
    QStringLiteral("Este tipo de cliente no se puede eliminar, debido a que esta asignado a algún documento.");
const QString kMsgPolitica =
    QStringLiteral("Esta política de monedero no se puede eliminar, debido a que esta asignada a algún elemento.");

// Fixture for the list functions. It calls them directly on the window's grid and reads the count
// label, with no clicks. Each insert helper writes the row with id -1 and then reads the stored id
// back by name.
class PruebaListas : public sx::test::ConPrincipal<sx::test::PruebaEmpresa> {
protected:
    // The tests here read grid and Panel1 directly, so the window is not shown.
    bool mostrarVentana() const override { return false; }
    // Shows a list by its key and fails fatally if F_MANDAOPCION does not then report the same
    // key. An ASSERT inside a helper returns only from the helper, so the calling test carries on
    // after the failure.
    void mostrar(const QString &clave)
    {
        ventana->MostrarLista(clave);
        ASSERT_EQ(F_MANDAOPCION(), clave);
    }
    // The record count from the status label Panel1, compared as full text such as "No. de
    // registros: 9".
    QString cuenta() const { return ventana->findChild<QLabel *>(QStringLiteral("Panel1"))->text(); }
    // The lookup after the insert is by name, so names must be unique in KVR_POLITICAS_MONEDERO.
    // pctje goes into the SQL unquoted as a numeric literal such as "12.5", while activo is quoted
    // as 'S' or 'N'.
    int insertarPolitica(const QString &nombre, const QString &pctje, const QString &activo)
    {
        sql(QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, "
                           "ACTIVO) VALUES (-1, '%1', %2, '%3')")
                .arg(nombre, pctje, activo));
        return static_cast<int>(entero(
            QStringLiteral("SELECT POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO WHERE NOMBRE = '%1'").arg(nombre)));
    }
    // Payment methods are inserted with TIPO 'O'. The id comes back through idDe by name, so the
    // name must not clash with a seed name such as "Efectivo".
    int insertarFormaCobro(const QString &nombre)
    {
        sql(QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, TIPO) VALUES (-1, '%1', 'O')").arg(nombre));
        return idDe(QStringLiteral("FORMAS_COBRO"), nombre);
    }
    // Client types need only a name. The id is again found by name, so "Temporal" and "Temporal 2"
    // must not already exist.
    int insertarTipoCliente(const QString &nombre)
    {
        sql(QStringLiteral("INSERT INTO TIPOS_CLIENTES (TIPO_CLIENTE_ID, NOMBRE) VALUES (-1, '%1')").arg(nombre));
        return idDe(QStringLiteral("TIPOS_CLIENTES"), nombre);
    }

};

// The same fixture with conMonedero() overridden to return false.
class PruebaListasSinMonedero : public PruebaListas {
protected:
    bool conMonedero() const override { return false; }
};

// ---------------------------------------------------------------- loads

TEST_F(PruebaListas, FormasDeCobroEnOrdenDeNombreConLaMarcaDelMonedero)
{
    // The inserted method's id is kept so it can be found on row 1 later, which proves the id
    // column moves with the sorted name.
    const int abono = insertarFormaCobro(QStringLiteral("abono a cuenta"));
    const int cheque = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Cheque"));
    // Only Cheque gets a KVR_FORMA_COBRO_MONEDERO row with 'S'. So only row 2 shows "1" in
    // USAR_MONEDERO and every other row shows "0".
    sql(QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (%1, 'S')")
            .arg(cheque));
    mostrar(kListaFormasCobro);

    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    // Upper and lower case sort together; methods without a wallet row show a clear box.
    EXPECT_EQ(Columna(grid, QStringLiteral("NOMBRE")),
              (QStringList{"abono a cuenta", "Cheque", "Crédito", "Dólares en efectivo", "Efectivo",
                           "Tarjeta de crédito", "Tarjeta de débito", "Transferencia electrónica",
                           "Vales de despensa"}));
    EXPECT_EQ(Columna(grid, QStringLiteral("USAR_MONEDERO")),
              (QStringList{"0", "1", "0", "0", "0", "0", "0", "0", "0"}));
    // Grid rows are numbered from 1. Row 1 holds the inserted method and row 2 holds Cheque.
    EXPECT_EQ(grid->CellText(1, QStringLiteral("FORMA_COBRO_ID")), QString::number(abono));
    EXPECT_EQ(grid->CellText(2, QStringLiteral("FORMA_COBRO_ID")), QString::number(cheque));
    // Nine records: the eight seed payment methods plus the one inserted above.
    EXPECT_EQ(cuenta(), QStringLiteral("No. de registros: 9"));
}

TEST_F(PruebaListas, TiposDeClientesNoSonExclusivosYNoMuestranEsPredet)
{
    // Two client types are flagged at the same time and both keep "1". This is why kCasosRefresco
    // marks this list as not exclusive.
    for (const char *nombre : {"Mayoreo", "Empleados"})
        sql(QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')")
                .arg(idDe(QStringLiteral("TIPOS_CLIENTES"), QLatin1String(nombre))));
    mostrar(kListaTiposClientes);

    EXPECT_TRUE(mensajes->mostrados.isEmpty());
    EXPECT_EQ(Columna(grid, QStringLiteral("NOMBRE")),
              (QStringList{"Clientes frecuentes", "Distribuidores", "Empleados", "Mayoreo", "Mostrador"}));
    EXPECT_EQ(Columna(grid, QStringLiteral("USAR_MONEDERO")), (QStringList{"0", "0", "1", "1", "0"}));
    // ColIndex returns 0 for a column the configured grid does not have, so ES_PREDET is not part
    // of this list.
    EXPECT_EQ(grid->ColIndex(QStringLiteral("ES_PREDET")), 0);
    // Row 5 is the last of the five names in order, "Mostrador". Its id must match the table's.
    EXPECT_EQ(grid->CellText(5, QStringLiteral("TIPO_CLIENTE_ID")),
              QString::number(idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mostrador"))));
}

TEST_F(PruebaListas, PoliticasVaciasYLuegoConSusPorcentajes)
{
    // The policy table starts empty, so this first load checks an empty result.
    mostrar(kListaPoliticas);
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(grid->ColCount(), 4); // the headers are there
    EXPECT_EQ(cuenta(), QStringLiteral("No. de registros: 0"));

    // Percentages are inserted as numeric literals. The grid is expected to show "12.5" and "3" as
    // written, with no trailing zeros.
    const int verano = insertarPolitica(QStringLiteral("Verano"), QStringLiteral("12.5"), QStringLiteral("S"));
    insertarPolitica(QStringLiteral("Básica"), QStringLiteral("3"), QStringLiteral("N"));
    mostrar(kListaPoliticas);
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
    EXPECT_EQ(Columna(grid, QStringLiteral("NOMBRE")), (QStringList{"Básica", "Verano"}));
    EXPECT_EQ(Columna(grid, QStringLiteral("PCTJE_MONEDERO")), (QStringList{"3", "12.5"}));
    // ACTIVO is stored as 'S' or 'N' and shown in the check column as "1" or "0".
    EXPECT_EQ(Columna(grid, QStringLiteral("ACTIVO")), (QStringList{"0", "1"}));
    // "Verano" sorts after "Básica", so its id must be on row 2.
    EXPECT_EQ(grid->CellText(2, QStringLiteral("POLITICA_MONEDERO_ID")), QString::number(verano));
    EXPECT_EQ(cuenta(), QStringLiteral("No. de registros: 2"));
}

TEST_F(PruebaListas, BaseDeDatosQueNoAbreLoDiceYDejaLaListaVacia)
{
    // Removing the company file makes the next load fail to connect. The list must show
    // kRutaNoValida with an error icon, load no rows and still set the count to zero.
    ASSERT_TRUE(QFile::remove(erp().rutaEmpresa()));
    mostrar(kListaFormasCobro);
    esperarMensaje(sx::test::kRutaNoValida,
                   Icono::Error);
    EXPECT_EQ(grid->RowCount(), 0);
    // The three configured columns of the payment list are still present even though the load
    // failed.
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(cuenta(), QStringLiteral("No. de registros: 0"));
}

// ---------------------------------------------------------------- refreshes

// One list with its refresh operation, the flag column and whether the flag is
// held by one row at most.
struct CasoRefresco {
    // Suffix used to name each parameterised instance.
    const char *nombre;
    QString clave;
    QString columnaId;
    // Column whose check box the refresh sets from the bandera argument, "S" for 1 and "N" for 0.
    QString marca;
    // True when flagging one row is expected to clear the flag on every other row.
    bool exclusiva;
    // One signature shared by the three refresh functions, so a single parameterised test covers
    // them all. In these tests, modo 1 appends a row and modo 2 updates the row with the given id.
    void (*actualizar)(Grid *, int id, const QString &nombre, const QString &bandera, int modo);
};

void refrescarFormaCobro(Grid *g, int id, const QString &n, const QString &b, int modo)
{
    F_ActualizaFormaCobroLista(g, id, n, b, modo);
}
void refrescarTipoCliente(Grid *g, int id, const QString &n, const QString &b, int modo)
{
    F_ActualizaTipoClienteLista(g, id, n, b, modo);
}
void refrescarPolitica(Grid *g, int id, const QString &n, const QString &b, int modo)
{
    // The policy refresh also takes a percentage. A fixed 7.25 fills it, and these parameterised
    // tests never read it back.
    F_ActualizaPoliticaLista(g, id, n, 7.25f, b, modo);
}

// exclusiva is true for payment methods and policies and false for client types, which matches
// TiposDeClientesNoSonExclusivosYNoMuestranEsPredet.
const CasoRefresco kCasosRefresco[] = {
    {"FormasCobro", kListaFormasCobro, QStringLiteral("FORMA_COBRO_ID"), QStringLiteral("USAR_MONEDERO"), true,
     refrescarFormaCobro},
    {"TiposClientes", kListaTiposClientes, QStringLiteral("TIPO_CLIENTE_ID"), QStringLiteral("USAR_MONEDERO"),
     false, refrescarTipoCliente},
    {"Politicas", kListaPoliticas, QStringLiteral("POLITICA_MONEDERO_ID"), QStringLiteral("ACTIVO"), true,
     refrescarPolitica},
};

class Refresco : public PruebaListas, public ::testing::WithParamInterface<CasoRefresco> {
protected:
    // The base SetUp runs first. After a fatal failure the inserts are skipped, so they never run
    // on a fixture that failed to build.
    void SetUp() override
    {
        PruebaListas::SetUp();
        if (HasFatalFailure())
            return;
        // Policies have no sample rows.
        insertarPolitica(QStringLiteral("Invierno"), QStringLiteral("1"), QStringLiteral("N"));
        // Three policies guarantee that every case has at least the three rows
        // ModosUnoYDosConSuMarca asserts.
        insertarPolitica(QStringLiteral("Otoño"), QStringLiteral("2"), QStringLiteral("N"));
        insertarPolitica(QStringLiteral("Primavera"), QStringLiteral("3"), QStringLiteral("N"));
    }
};

TEST_P(Refresco, ModosUnoYDosConSuMarca)
{
    const CasoRefresco &c = GetParam();
    mostrar(c.clave);
    const int filas = grid->RowCount();
    ASSERT_GE(filas, 3);
    const QString cuentaAntes = cuenta();
    // Row 1 is flagged first, so the next step can show whether flagging row 2 clears it.
    grid->SetCellValue(1, c.marca, 1);
    // id2 is read from the id column so that the refresh calls target row 2 by id, not by
    // position.
    const int id2 = grid->CellValue(2, c.columnaId).toInt();
    // The name on row 3 is kept to prove that mode 2 changes only the row with the given id.
    const QString nombre3 = grid->CellText(3, QStringLiteral("NOMBRE"));

    // Mode 2 marked: row 2 takes the mark; row 1 loses it only when the mark is exclusive.
    c.actualizar(grid, id2, QStringLiteral("Renombrada"), QStringLiteral("S"), 2);
    EXPECT_EQ(grid->RowCount(), filas);
    EXPECT_EQ(grid->CellText(2, QStringLiteral("NOMBRE")), QStringLiteral("Renombrada"));
    EXPECT_EQ(grid->CellText(2, c.marca), QStringLiteral("1"));
    EXPECT_EQ(grid->CellText(1, c.marca), c.exclusiva ? QStringLiteral("0") : QStringLiteral("1"));

    // Mode 2 not marked changes only its own row.
    grid->SetCellValue(1, c.marca, 1);
    c.actualizar(grid, id2, QStringLiteral("Otra vez"), QStringLiteral("N"), 2);
    EXPECT_EQ(grid->CellText(2, c.marca), QStringLiteral("0"));
    EXPECT_EQ(grid->CellText(1, c.marca), QStringLiteral("1"));
    EXPECT_EQ(grid->CellText(3, QStringLiteral("NOMBRE")), nombre3);

    // An identifier no longer listed changes no row, not even the other marks.
    c.actualizar(grid, 987654, QStringLiteral("Fantasma"), QStringLiteral("S"), 2);
    EXPECT_EQ(grid->RowCount(), filas);
    EXPECT_EQ(grid->CellText(1, c.marca), QStringLiteral("1"));
    EXPECT_EQ(grid->FindRow(QStringLiteral("NOMBRE"), QStringLiteral("Fantasma")), 0);

    // Mode 2 never adds or removes rows, so the count label still shows its text from before the
    // updates.
    EXPECT_EQ(cuenta(), cuentaAntes);

    // Mode 1 appends at the end, out of name order, and the count follows the rows.
    c.actualizar(grid, 4242, QStringLiteral("AAA primero por nombre"), QStringLiteral("S"), 1);
    // ASSERT here, because the reads below use row filas + 1, which exists only if the append
    // happened.
    ASSERT_EQ(grid->RowCount(), filas + 1);
    EXPECT_EQ(grid->CellText(filas + 1, QStringLiteral("NOMBRE")), QStringLiteral("AAA primero por nombre"));
    EXPECT_EQ(grid->CellText(filas + 1, c.columnaId), QStringLiteral("4242"));
    EXPECT_EQ(grid->CellText(filas + 1, c.marca), QStringLiteral("1"));
    // An appended row flagged "S" also clears row 1 when the flag is exclusive, exactly as mode 2
    // did.
    EXPECT_EQ(grid->CellText(1, c.marca), c.exclusiva ? QStringLiteral("0") : QStringLiteral("1"));
    // Mode 1 refreshes the count. For example, a list of 8 rows plus the new one reads "No. de
    // registros: 9".
    EXPECT_EQ(cuenta(), QStringLiteral("No. de registros: ") + QString::number(filas + 1));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

TEST_P(Refresco, OtraListaMostradaNoSeToca)
{
    const CasoRefresco &c = GetParam();
    // Shows a list other than the case's own. The client-types case uses payment methods, and the
    // other two cases use client types.
    const QString otra = c.clave == kListaTiposClientes ? kListaFormasCobro : kListaTiposClientes;
    mostrar(otra);
    const int filas = grid->RowCount();
    const QStringList nombres = Columna(grid, QStringLiteral("NOMBRE"));
    const QStringList marcas = Columna(grid, QStringLiteral("USAR_MONEDERO"));
    // ListaPorClave gives the id column of the list being shown, so idOtra is a real id in the
    // grid but belongs to another list.
    const int idOtra = grid->CellValue(1, ListaPorClave(otra)->columnaId).toInt();

    // Each call targets the case's list while another list is shown. None may add, rename or
    // re-flag a row, and a null grid must be accepted.
    c.actualizar(grid, 4242, QStringLiteral("Nueva"), QStringLiteral("S"), 1);
    c.actualizar(grid, idOtra, QStringLiteral("Cambiada"), QStringLiteral("S"), 2);
    c.actualizar(nullptr, idOtra, QStringLiteral("Sin grid"), QStringLiteral("S"), 1);
    EXPECT_EQ(grid->RowCount(), filas);
    EXPECT_EQ(Columna(grid, QStringLiteral("NOMBRE")), nombres);
    EXPECT_EQ(Columna(grid, QStringLiteral("USAR_MONEDERO")), marcas);
}

TEST_P(Refresco, LaVistaDeInicioConservaLaClaveYLaGridOcultaSeActualiza)
{
    const CasoRefresco &c = GetParam();
    mostrar(c.clave);
    // The home view empties the grid but keeps the list key. A refresh for that key must then
    // still append to the hidden grid.
    ventana->MostrarInicio();
    ASSERT_EQ(grid->RowCount(), 0);
    c.actualizar(grid, 4242, QStringLiteral("Nueva"), QStringLiteral("N"), 1);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->CellText(1, c.columnaId), QStringLiteral("4242"));
}

// Each instance is named from CasoRefresco::nombre, for example
// Listas/Refresco.ModosUnoYDosConSuMarca/Politicas.
INSTANTIATE_TEST_SUITE_P(Listas, Refresco, ::testing::ValuesIn(kCasosRefresco),
                         [](const auto &i) { return std::string(i.param.nombre); });

TEST_F(PruebaListas, PorcentajeDeLaPoliticaComoSeGuardo)
{
    mostrar(kListaPoliticas);
    // Floats are passed in, yet the grid must show the short form the user typed. For example,
    // 0.1f must show as "0.1" and not as the float's longer decimal expansion.
    F_ActualizaPoliticaLista(grid, 10, QStringLiteral("Doce y media"), 12.5f, QStringLiteral("N"), 1);
    F_ActualizaPoliticaLista(grid, 11, QStringLiteral("Décima"), 0.1f, QStringLiteral("N"), 1);
    F_ActualizaPoliticaLista(grid, 12, QStringLiteral("Cero"), 0.0f, QStringLiteral("N"), 1);
    // Mode 1 appends in call order, so the rows stay in insertion order and are not sorted by
    // name.
    EXPECT_EQ(Columna(grid, QStringLiteral("PCTJE_MONEDERO")), (QStringList{"12.5", "0.1", "0"}));
    EXPECT_EQ(Columna(grid, QStringLiteral("NOMBRE")), (QStringList{"Doce y media", "Décima", "Cero"}));
}

// A row refreshed after a save reads as the same row loaded from the database.
TEST_F(PruebaListas, PorcentajeRefrescadoSeMuestraComoElCargado)
{
    // Small, repeating and whole percentages. For each one, the text loaded from the database must
    // survive a refresh that carries the same value as a float.
    const char *const valores[] = {"0.0005", "0.00001", "12.5", "0.1", "100", "33.33333", "999.25", "0.000001", "0"};
    for (const char *v : valores)
        insertarPolitica(QStringLiteral("P") + QLatin1String(v), QLatin1String(v), QStringLiteral("N"));
    mostrar(kListaPoliticas);
    for (const char *v : valores) {
        SCOPED_TRACE(v);
        const QString nombre = QStringLiteral("P") + QLatin1String(v);
        const int fila = grid->FindRow(QStringLiteral("NOMBRE"), nombre);
        ASSERT_GT(fila, 0);
        const QString cargado = grid->CellText(fila, QStringLiteral("PCTJE_MONEDERO"));
        const int id = grid->CellValue(fila, QStringLiteral("POLITICA_MONEDERO_ID")).toInt();
        // Refreshes the row in place with mode 2, using the float parsed from the same text that
        // was inserted.
        F_ActualizaPoliticaLista(grid, id, nombre, QString::fromLatin1(v).toFloat(), QStringLiteral("N"), 2);
        EXPECT_EQ(grid->CellText(fila, QStringLiteral("PCTJE_MONEDERO")), cargado);
    }
    // One value is also pinned to literal text, so the check does not rest only on the loaded text
    // matching itself.
    EXPECT_EQ(grid->CellText(grid->FindRow(QStringLiteral("NOMBRE"), QStringLiteral("P0.0005")),
                             QStringLiteral("PCTJE_MONEDERO")),
              QStringLiteral("0.0005"));
}

// ---------------------------------------------------------------- deletes

struct CasoEliminar {
    const char *nombre;
    QString clave;
    QString tabla;     // where the record lives
    QString columnaId;
    // Error text expected from the message seam when the delete fails.
    QString mensaje;
    // Returns true when the record was deleted and false otherwise. It may also remove the row
    // from the grid it is given.
    bool (*eliminar)(Grid *, int);
};

// Each case pairs its list key with the table that existe() queries and with the message its
// failure must show.
const CasoEliminar kCasosEliminar[] = {
    {"FormasCobro", kListaFormasCobro, QStringLiteral("FORMAS_COBRO"), QStringLiteral("FORMA_COBRO_ID"),
     kMsgFormaCobro, F_EliminarFormaCobro},
    {"TiposClientes", kListaTiposClientes, QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("TIPO_CLIENTE_ID"),
     kMsgTipoCliente, F_EliminarTipoCliente},
    {"Politicas", kListaPoliticas, QStringLiteral("KVR_POLITICAS_MONEDERO"),
     QStringLiteral("POLITICA_MONEDERO_ID"), kMsgPolitica, F_EliminarPolitica},
};

class Eliminar : public PruebaListas, public ::testing::WithParamInterface<CasoEliminar> {
protected:
    // A record nothing refers to, named "Temporal".
    int nuevoRegistro()
    {
        const CasoEliminar &c = GetParam();
        // Dispatch by list key. Any other key falls through to policies.
        if (c.clave == kListaFormasCobro)
            return insertarFormaCobro(QStringLiteral("Temporal"));
        if (c.clave == kListaTiposClientes)
            return insertarTipoCliente(QStringLiteral("Temporal"));
        // Its percentage rows go with it.
        const int id = insertarPolitica(QStringLiteral("Temporal"), QStringLiteral("4"), QStringLiteral("S"));
        // Adds one KVR_MONEDERO_ARTS_GRUPOS row for the group "Ferretería", so the delete test can
        // check that removing the policy also removes this row.
        sql(QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS_GRUPOS (MONEDERO_ART_GRUPO_ID, POLITICA_MONEDERO_ID, "
                           "GRUPO_LINEA_ID, PCTJE_MONEDERO) VALUES (-1, %1, %2, 5)")
                .arg(id)
                .arg(idDe(QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Ferretería"))));
        return id;
    }
    // Counts rows in the case's table with the given id: 1 while the record exists and 0 after a
    // delete.
    qint64 existe(int id)
    {
        const CasoEliminar &c = GetParam();
        // Table and column names come from the case and are substituted into the SQL as text. The
        // id is substituted as a number.
        return entero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(c.tabla, c.columnaId).arg(id));
    }
};

TEST_P(Eliminar, QuitaElRegistroYSuFila)
{
    const CasoEliminar &c = GetParam();
    const int id = nuevoRegistro();
    mostrar(c.clave);
    const int filas = grid->RowCount();
    const QString cuentaAntes = cuenta();
    // Confirms the record is listed before the delete. F_BuscarFila returns a row number, or 0
    // when nothing matches.
    ASSERT_GT(F_BuscarFila(grid, c.columnaId, QString::number(id)), 0);

    EXPECT_TRUE(c.eliminar(grid, id));
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(existe(id), 0);
    // One row fewer, and the label rebuilt to match. For example, 9 rows before gives "No. de
    // registros: 8".
    EXPECT_EQ(grid->RowCount(), filas - 1);
    EXPECT_EQ(F_BuscarFila(grid, c.columnaId, QString::number(id)), 0);
    EXPECT_NE(cuenta(), cuentaAntes);
    EXPECT_EQ(cuenta(), QStringLiteral("No. de registros: ") + QString::number(filas - 1));
    // Only policies have dependent percentage rows, and the delete must take these with it.
    if (c.clave == kListaPoliticas) {
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_ARTS_GRUPOS WHERE POLITICA_MONEDERO_ID = %1")
                             .arg(id)),
                  0);
    }
}

TEST_P(Eliminar, ConOtraListaOSinGridSoloBorraEnLaBase)
{
    const CasoEliminar &c = GetParam();
    const int id = nuevoRegistro();
    // A second record, made the same way but named "Temporal 2", is deleted below with a null
    // grid.
    const int otroId = [&] {
        if (c.clave == kListaFormasCobro)
            return insertarFormaCobro(QStringLiteral("Temporal 2"));
        if (c.clave == kListaTiposClientes)
            return insertarTipoCliente(QStringLiteral("Temporal 2"));
        return insertarPolitica(QStringLiteral("Temporal 2"), QStringLiteral("1"), QStringLiteral("N"));
    }();
    // The first delete gets a grid that shows another list. The names in that grid must not
    // change.
    mostrar(c.clave == kListaTiposClientes ? kListaFormasCobro : kListaTiposClientes);
    const QStringList antes = Columna(grid, QStringLiteral("NOMBRE"));

    EXPECT_TRUE(c.eliminar(grid, id));
    // A null grid is accepted, and the record is still removed from the database.
    EXPECT_TRUE(c.eliminar(nullptr, otroId));
    EXPECT_EQ(existe(id), 0);
    EXPECT_EQ(existe(otroId), 0);
    EXPECT_EQ(Columna(grid, QStringLiteral("NOMBRE")), antes);
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
}

// Any failure of the statement gives the table's message: here the record is
// locked by another transaction that has not finished.
TEST_P(Eliminar, RegistroBloqueadoSeNiegaConSuMensaje)
{
    const CasoEliminar &c = GetParam();
    const int id = nuevoRegistro();
    mostrar(c.clave);
    const int filas = grid->RowCount();

    // A second connection updates the record and does not commit. The row stays locked until
    // rollbackTrans below.
    db::Conexion otra;
    ASSERT_TRUE(db::F_ConectarBD(otra, db::BD_EMPRESA, true));
    otra.ejecutar(QStringLiteral("UPDATE %1 SET NOMBRE = NOMBRE WHERE %2 = %3").arg(c.tabla, c.columnaId).arg(id));

    // While the lock holds, the delete fails, shows the case's message with an error icon, and
    // leaves the grid row in place.
    EXPECT_FALSE(c.eliminar(grid, id));
    esperarMensaje(c.mensaje, Icono::Error);
    EXPECT_EQ(grid->RowCount(), filas);
    EXPECT_GT(F_BuscarFila(grid, c.columnaId, QString::number(id)), 0);
    // Rolling back and closing releases the lock. The record still exists afterwards, so nothing
    // was removed.
    otra.rollbackTrans();
    otra.cerrar();
    EXPECT_EQ(existe(id), 1);
}

TEST_P(Eliminar, SinBaseDeDatosDevuelveFalsoSinMensaje)
{
    const CasoEliminar &c = GetParam();
    const int id = nuevoRegistro();
    // With no company file, even the connection fails. The delete returns false and shows no
    // message itself.
    ASSERT_TRUE(QFile::remove(erp().rutaEmpresa()));
    EXPECT_FALSE(c.eliminar(nullptr, id));
    EXPECT_TRUE(mensajes->mostrados.isEmpty());
    EXPECT_FALSE(db::Estado().UltimoError.isEmpty()); // the translation is left for the caller
}

INSTANTIATE_TEST_SUITE_P(Listas, Eliminar, ::testing::ValuesIn(kCasosEliminar),
                         [](const auto &i) { return std::string(i.param.nombre); });

TEST_F(PruebaListas, FormaDeCobroUsadaEnUnaVentaNoSeElimina)
{
    const int efectivo = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
    erpsim::Documento d;
    // The document has one line for the lowest ARTICULO_ID and one CobroDocto for Efectivo, so
    // that payment method is now in use.
    d.lineas << erpsim::LineaDocto{static_cast<int>(entero(QStringLiteral("SELECT MIN(ARTICULO_ID) FROM ARTICULOS"))),
                                   1, 116};
    d.cobros << erpsim::CobroDocto{efectivo, 116};
    // CrearDocumento writes to the same company file. Its error text is printed if it fails.
    const erpsim::Resultado venta = erpsim::CrearDocumento(erp().rutaEmpresa(), d);
    ASSERT_TRUE(venta.ok) << venta.error.toStdString();
    mostrar(kListaFormasCobro);
    const int filas = grid->RowCount();

    // Efectivo is now referenced by a document, so the delete fails with kMsgFormaCobro and both
    // the grid and the table keep it.
    EXPECT_FALSE(F_EliminarFormaCobro(grid, efectivo));
    esperarMensaje(kMsgFormaCobro, Icono::Error);
    EXPECT_EQ(grid->RowCount(), filas);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO WHERE FORMA_COBRO_ID = %1").arg(efectivo)), 1);
}

TEST_F(PruebaListas, TipoDeClienteConClientesNoSeElimina)
{
    // The test relies on the seed data assigning clients to Mostrador, which makes the delete
    // fail.
    const int mostrador = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mostrador"));
    mostrar(kListaTiposClientes);
    EXPECT_FALSE(F_EliminarTipoCliente(grid, mostrador));
    esperarMensaje(kMsgTipoCliente, Icono::Error);
    EXPECT_GT(F_BuscarFila(grid, QStringLiteral("TIPO_CLIENTE_ID"), QString::number(mostrador)), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID = %1").arg(mostrador)),
              1);
}

// ---------------------------------------------------------------- finding rows

TEST(BuscarFila, ComparaElTextoMostradoExactamente)
{
    // A bare Grid outside any window, configured for the payment list and filled by hand. Its
    // object name is set to GridVista before configuration.
    Grid grid;
    grid.setObjectName(QStringLiteral("GridVista"));
    F_ConfigurarGrid(&grid, kListaFormasCobro);
    // The grid is configured but has no rows, so even an empty text finds nothing.
    EXPECT_EQ(F_BuscarFila(&grid, QStringLiteral("NOMBRE"), QString()), 0); // empty grid
    EXPECT_EQ(F_BuscarFila(nullptr, QStringLiteral("NOMBRE"), QStringLiteral("Efectivo")), 0);

    const struct {
        const char *nombre;
        int id;
    } filas[] = {{"Efectivo", 7}, {"Cheque", 17}, {"Efectivo", 27}, {"Efectivo ", 37}};
    for (const auto &f : filas) {
        const int n = grid.AddRow();
        grid.SetCellValue(n, QStringLiteral("NOMBRE"), QString::fromUtf8(f.nombre));
        // Ids are stored as text, so the search compares the displayed text.
        grid.SetCellValue(n, QStringLiteral("FORMA_COBRO_ID"), QString::number(f.id));
    }
    const struct {
        const char *columna;
        const char *texto;
        int fila;
    } casos[] = {
        {"NOMBRE", "Efectivo", 1},  // two equal rows: the first
        {"NOMBRE", "efectivo", 0},  // case counts
        {"NOMBRE", "Efectivo ", 4}, // blanks count
        {"NOMBRE", "Efec", 0},      // no prefix match
        {"FORMA_COBRO_ID", "27", 3},
        {"FORMA_COBRO_ID", "2", 0},
        {"NO_EXISTE", "Cheque", 0},
    };
    // An unknown column returns 0, just like a value that is not found. "2" does not match "27"
    // because the whole text must be equal.
    for (const auto &c : casos)
        EXPECT_EQ(F_BuscarFila(&grid, QLatin1String(c.columna), QString::fromUtf8(c.texto)), c.fila)
            << c.columna << " = '" << c.texto << "'";
}

TEST(MandaOpcion, SinVentanaPrincipalEsTextoVacio)
{
    // With no Principal alive, F_MANDAOPCION returns an empty string. This holds before any window
    // exists, for a fresh window, and after the window is destroyed.
    EXPECT_EQ(F_MANDAOPCION(), QString());
    {
        Principal ventana;
        EXPECT_EQ(F_MANDAOPCION(), QString()); // no list chosen yet
    }
    EXPECT_EQ(F_MANDAOPCION(), QString());
}

} // namespace
