// SPDX-License-Identifier: Apache-2.0
// The editors' records without any window, on the stand-in company with the
// wallet: the save rules as tables of cases (the wallet rows, the ERP's own
// flags, the audit columns) and the texts staff type, stored and read back
// exactly or refused with a message.
#include "PruebaPrincipal.h"
#include "TextosTecleados.h"

#include "editors/RegistroFormaCobro.h"
#include "editors/RegistroPolitica.h"
#include "editors/RegistroTipoCliente.h"

namespace sx::test {
namespace {

// Every test in this file runs on this fixture, which fixes the session user the base fixture asks
// for as CAJERO1; records whose audit columns are checked still get their own usuario, so the two
// users can be told apart.
class PruebaRegistros : public PruebaEmpresa {
protected:
    QString usuarioSesion() const override { return QStringLiteral("CAJERO1"); }
};

// ---- customer types ---------------------------------------------------------------

struct CasoTipoCliente {
    // Used by the instantiation's name lambda as the test name suffix, so it must stay a valid
    // googletest name: letters, digits and underscores only.
    const char *que;
    bool existente;       // "Mayoreo" (ES_PREDET 'N') or "Mostrador" (the ERP's default) changed, else a new type
    bool predeterminado;  // the existing type is the ERP's default one
    // Only read when existente is set; a new type never gets a wallet row before the save.
    bool marcadoAntes;    // it had a wallet row
    bool usarMonedero;
};

// Each CasoTipoCliente row becomes one run of the test below, named after its que field.
class ReglasTipoCliente : public PruebaRegistros, public ::testing::WithParamInterface<CasoTipoCliente> {};

TEST_P(ReglasTipoCliente, ElMonederoSigueALaCasillaYElPredeterminadoNoCambia)
{
    const CasoTipoCliente &k = GetParam();
    // Picks which stored type a change case edits: Mostrador carries ES_PREDET 'S', Mayoreo 'N'.
    const QString viejo = k.predeterminado ? QStringLiteral("Mostrador") : QStringLiteral("Mayoreo");
    // Empleados gets a wallet row before the save so the test can show the save touches only the
    // saved type's wallet row, never another's.
    const int otro = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Empleados"));
    sql(QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')").arg(otro));
    RegistroTipoCliente r;
    // An apostrophe in the user name checks that quotes are doubled in the SQL and read back as
    // typed.
    r.usuario = QStringLiteral("O'NEIL");
    r.datos.nombre = QStringLiteral("Socios");
    r.datos.usarMonedero = k.usarMonedero;
    // A new-record case leaves estado as constructed; the checks below expect an insert that fills
    // r.datos.id.
    if (k.existente) {
        r.estado = ESTADO_MODIFICAR;
        r.datos.id = idDe(QStringLiteral("TIPOS_CLIENTES"), viejo);
        ASSERT_GT(r.datos.id, 0);
        // Setting the creator to ALTA lets the row check prove a change keeps USUARIO_CREADOR and
        // writes only USUARIO_ULT_MODIF.
        sql(QStringLiteral("UPDATE TIPOS_CLIENTES SET USUARIO_CREADOR='ALTA' WHERE TIPO_CLIENTE_ID=%1").arg(r.datos.id));
        // A stored wallet row gives the unmark cases something to remove, and lets
        // MarcadoSigueConUnaFila show a second save of the mark leaves one row, not two.
        if (k.marcadoAntes)
            sql(QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')")
                    .arg(r.datos.id));
    }
    // Snapshot of every other type's id and flag. For a new record r.datos.id is still 0 here, so
    // no row is left out; after the save the new id is excluded instead, so both lists cover the
    // same rows.
    const QStringList predeterminadosAntes =
        filas(QStringLiteral("SELECT TIPO_CLIENTE_ID, ES_PREDET FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID <> %1 "
                             "ORDER BY 1").arg(r.datos.id));

    // On failure the texts of the messages shown are printed with the assertion.
    ASSERT_TRUE(r.Guardar()) << mensajes->textos().join(u'|').toStdString();
    // A successful save shows no message at all.
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    ASSERT_GT(r.datos.id, 0);
    const QString id = QString::number(r.datos.id);
    // A change keeps ES_PREDET as it was ('S' for Mostrador, 'N' for Mayoreo) and the creator
    // ALTA; a new type gets 'N' and O'NEIL as creator.
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE, ES_PREDET, USUARIO_CREADOR, USUARIO_ULT_MODIF FROM TIPOS_CLIENTES "
                                  "WHERE TIPO_CLIENTE_ID=") + id),
              k.existente ? QStringLiteral("Socios|%1|ALTA|O'NEIL")
                                .arg(k.predeterminado ? QStringLiteral("S") : QStringLiteral("N"))
                          // USUARIO_ULT_MODIF takes the column's default, the database user.
                          : QStringLiteral("Socios|N|O'NEIL|SYSDBA"));
    // Marking leaves exactly one 'S' row; unmarking leaves no row at all rather than an 'N' row.
    EXPECT_EQ(filas(QStringLiteral("SELECT USAR_MONEDERO FROM KVR_TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=") + id),
              k.usarMonedero ? QStringList{QStringLiteral("S")} : QStringList{});
    // The other types keep their wallet rows and their ERP flag.
    EXPECT_EQ(filas(QStringLiteral("SELECT USAR_MONEDERO FROM KVR_TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=%1").arg(otro)),
              QStringList{QStringLiteral("S")});
    // Comparing with the snapshot proves the save sets or clears no other type's ES_PREDET.
    EXPECT_EQ(filas(QStringLiteral("SELECT TIPO_CLIENTE_ID, ES_PREDET FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID <> ")
                    + id + QStringLiteral(" ORDER BY 1")),
              predeterminadosAntes);
}

// Seven cases: new with and without the mark, marking and unmarking both an ordinary and the
// default type, and a marked type saved marked again.
INSTANTIATE_TEST_SUITE_P(
    Casos, ReglasTipoCliente,
    ::testing::Values(CasoTipoCliente{"NuevoSinMonedero", false, false, false, false},
                      CasoTipoCliente{"NuevoConMonedero", false, false, false, true},
                      CasoTipoCliente{"MarcarExistente", true, false, false, true},
                      CasoTipoCliente{"MarcarElPredeterminado", true, true, false, true},
                      CasoTipoCliente{"DesmarcarExistente", true, false, true, false},
                      CasoTipoCliente{"DesmarcarElPredeterminado", true, true, true, false},
                      CasoTipoCliente{"MarcadoSigueConUnaFila", true, false, true, true}),
    [](const auto &i) { return std::string(i.param.que); });

// Two checks on one record: in consult state nothing is saved, and the statements for a change
// come out in a fixed order.
TEST_F(PruebaRegistros, TipoClienteSinGuardarEnConsultaYSentenciasEnOrden)
{
    RegistroTipoCliente r;
    r.estado = ESTADO_CONSULTA;
    r.datos.nombre = QStringLiteral("Socios");
    // Guardar refuses in ESTADO_CONSULTA; idDe giving 0 shows no row named Socios was inserted.
    EXPECT_FALSE(r.Guardar());
    EXPECT_EQ(idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Socios")), 0);

    r.estado = ESTADO_MODIFICAR;
    // Sentencias is only compared as text here, so id 77 need not exist in the database.
    r.datos.id = 77;
    r.usuario = QStringLiteral("D'ART");
    r.datos.usarMonedero = true;
    // Update first, then delete the wallet row, then insert it again when marked; deleting before
    // inserting is what keeps at most one wallet row per type, and D'ART shows the quote doubled.
    EXPECT_EQ(r.Sentencias(),
              (QStringList{QStringLiteral("UPDATE TIPOS_CLIENTES SET NOMBRE='Socios', USUARIO_ULT_MODIF='D''ART' "
                                          "WHERE TIPO_CLIENTE_ID=77"),
                           QStringLiteral("DELETE FROM KVR_TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=77"),
                           QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES "
                                          "(77,'S')")}));
}

// A wallet row that cannot be written takes the type's change with it.
TEST_F(PruebaRegistros, TipoClienteFallaTodoOnada)
{
    // The exception's text is what the shown message is later searched for.
    sql(QStringLiteral("CREATE EXCEPTION EX_PRUEBA_FALLA 'Falla de prueba'"));
    // Any insert into the wallet table now fails, which comes after the type's UPDATE in the
    // statement order checked above.
    sql(QStringLiteral("CREATE TRIGGER TRG_PRUEBA_FALLA FOR KVR_TIPOS_CLIENTES BEFORE INSERT AS "
                       "BEGIN EXCEPTION EX_PRUEBA_FALLA; END"));
    RegistroTipoCliente r;
    r.estado = ESTADO_MODIFICAR;
    r.datos.id = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mayoreo"));
    r.datos.nombre = QStringLiteral("Mayoreo nuevo");
    r.datos.usarMonedero = true;
    // The failed save returns false and shows exactly one message carrying the database's
    // exception text.
    EXPECT_FALSE(r.Guardar());
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    EXPECT_TRUE(mensajes->mostrados[0].texto.contains(QStringLiteral("Falla de prueba")));
    // Mayoreo is still found under its old name, so the rename was undone together with the failed
    // wallet insert.
    EXPECT_EQ(idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mayoreo")), r.datos.id);
}

// Runs once per entry of kTextos; each entry gives a texto and whether it fits (cabe).
class TextoTipoCliente : public PruebaRegistros, public ::testing::WithParamInterface<TextoTecleado> {};

TEST_P(TextoTipoCliente, SeGuardaExactoOSeRechaza)
{
    const TextoTecleado &k = GetParam();
    // Row count before the first save; the checks below expect exactly one more, after both saves.
    const qint64 antes = entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES"));
    RegistroTipoCliente r;
    r.usuario = QStringLiteral("CAJERO1");
    r.datos.nombre = k.texto;
    // A text that does not fit is only validated: blank after trimming gives the missing-name
    // message, anything else rejected gives the too-long one.
    if (!k.cabe) {
        EXPECT_EQ(r.Validar(), k.texto.trimmed().isEmpty() ? kMsgNombreTipoCliente : kMsgNombreTipoClienteLargo);
        return;
    }
    // An empty QString from Validar means the name passes.
    ASSERT_EQ(r.Validar(), QString());
    ASSERT_TRUE(r.Guardar()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES")), antes + 1);
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=%1").arg(r.datos.id)),
              k.texto);
    // Changed to the same text: still read back exactly, and still one row.
    r.estado = ESTADO_MODIFICAR;
    // Same record saved again as a change, with the id the insert filled in; the count check after
    // it shows no second row was made.
    ASSERT_TRUE(r.Guardar());
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=%1").arg(r.datos.id)),
              k.texto);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES")), antes + 1);
}

// nombreTexto names each run after its text entry.
INSTANTIATE_TEST_SUITE_P(Textos, TextoTipoCliente, ::testing::ValuesIn(kTextos), nombreTexto);

// ---- payment methods --------------------------------------------------------------

enum class Marca { Ninguna, Propia, Otra };

// The wallet mark for payment methods is held by at most one method; these fields say which holds
// it before and after the save.
struct CasoFormaCobro {
    const char *que;
    bool existente;   // "Cheque" changed, else a new method
    // Ninguna means no wallet row, Propia the saved method's row, Otra a row for Efectivo.
    Marca antes;      // who held the wallet mark
    bool usarMonedero;
    Marca despues;    // who holds it afterwards (Propia: the saved method)
};

// Each CasoFormaCobro row becomes one named run of the test below.
class ReglasFormaCobro : public PruebaRegistros, public ::testing::WithParamInterface<CasoFormaCobro> {};

TEST_P(ReglasFormaCobro, UnaSolaFormaDeCobroLlevaLaMarcaDelMonedero)
{
    const CasoFormaCobro &k = GetParam();
    // Efectivo is the other method that may hold the mark before the save.
    const int otra = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
    const int dolar = idDe(QStringLiteral("MONEDAS"), QStringLiteral("Dólar estadounidense"));
    RegistroFormaCobro r;
    r.usuario = QStringLiteral("O'NEIL");
    // A fixed moment makes FECHA_HORA_ULT_MODIF predictable; it reads back in day.month.year
    // hours:minutes:seconds form.
    r.cuando = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The aggregate order is id, name, currency id, kind, wallet flag; id 0 with the default
    // estado makes a new method.
    r.datos = {0, QStringLiteral("Monedero"), dolar, QStringLiteral("O"), k.usarMonedero};
    if (k.existente) {
        r.estado = ESTADO_MODIFICAR;
        r.datos.id = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Cheque"));
        // Setting the creator to ALTA lets the audit check prove a change keeps USUARIO_CREADOR.
        sql(QStringLiteral("UPDATE FORMAS_COBRO SET USUARIO_CREADOR='ALTA' WHERE FORMA_COBRO_ID=%1").arg(r.datos.id));
    }
    // Propia is only used with existing methods: for a new one r.datos.id is still 0 here.
    if (k.antes != Marca::Ninguna)
        sql(QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (%1, 'S')")
                .arg(k.antes == Marca::Propia ? r.datos.id : otra));

    ASSERT_TRUE(r.Guardar()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    ASSERT_GT(r.datos.id, 0);
    // The expected content of the whole wallet table, so any extra row, for either method, fails
    // the check.
    const QStringList esperadas = k.despues == Marca::Ninguna ? QStringList{}
        : QStringList{QString::number(k.despues == Marca::Propia ? r.datos.id : otra) + QStringLiteral("|S")};
    EXPECT_EQ(filas(QStringLiteral("SELECT FORMA_COBRO_ID, USAR_MONEDERO FROM KVR_FORMA_COBRO_MONEDERO")), esperadas);
    // The audit columns: who and when on every save, USUARIO_AUT_MODIF written only on a change.
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE, MONEDA_ID, TIPO, USUARIO_CREADOR, USUARIO_ULT_MODIF, "
                                  "FECHA_HORA_ULT_MODIF, USUARIO_AUT_MODIF FROM FORMAS_COBRO WHERE FORMA_COBRO_ID=%1")
                       .arg(r.datos.id)),
              QStringLiteral("Monedero|%1|O|%2|O'NEIL|04.03.2026 05:06:07|%3")
                  .arg(dolar)
                  // A new row's other user columns take their default, the database user.
                  .arg(k.existente ? QStringLiteral("ALTA") : QStringLiteral("SYSDBA"),
                       k.existente ? QStringLiteral("O'NEIL") : QStringLiteral("SYSDBA")));
}

// Marking a method takes the mark from Efectivo; unmarking removes only the saved method's own row
// and leaves Efectivo's.
INSTANTIATE_TEST_SUITE_P(
    Casos, ReglasFormaCobro,
    ::testing::Values(CasoFormaCobro{"NuevaMarcadaQuitaLaOtra", false, Marca::Otra, true, Marca::Propia},
                      CasoFormaCobro{"NuevaSinMarcaDejaLaOtra", false, Marca::Otra, false, Marca::Otra},
                      CasoFormaCobro{"NuevaSinMarcaSinNinguna", false, Marca::Ninguna, false, Marca::Ninguna},
                      CasoFormaCobro{"MarcarExistente", true, Marca::Otra, true, Marca::Propia},
                      CasoFormaCobro{"MarcadaSigueConUnaFila", true, Marca::Propia, true, Marca::Propia},
                      CasoFormaCobro{"DesmarcarLaPropia", true, Marca::Propia, false, Marca::Ninguna},
                      CasoFormaCobro{"DesmarcarNoTocaLaOtra", true, Marca::Otra, false, Marca::Otra}),
    [](const auto &i) { return std::string(i.param.que); });

// Validar reports the first failing field, in the order name, currency, kind, with its message.
TEST_F(PruebaRegistros, FormaCobroValidaEnOrdenNombreMonedaTipo)
{
    using Campo = RegistroFormaCobro::Campo;
    // Each row gives the inputs, the field Validar must report and its message; Campo::Ninguno
    // with an empty message means it passes.
    const struct {
        QString nombre;
        qint64 moneda;
        QString tipo;
        Campo campo;
        QString mensaje;
    } casos[] = {
        {QString(), 0, QString(), Campo::Nombre, kMsgNombreFormaCobro},
        {QStringLiteral("  "), 1, QStringLiteral("E"), Campo::Nombre, kMsgNombreFormaCobro},
        {QString(51, u'x'), 1, QStringLiteral("E"), Campo::Nombre, kMsgNombreFormaCobroLargo},
        {QStringLiteral("Bonos"), 0, QString(), Campo::Moneda, kMsgMonedaFormaCobro},
        {QStringLiteral("Bonos"), 1, QString(), Campo::Tipo, kMsgTipoFormaCobro},
        {QString(50, u'x'), 1, QStringLiteral("E"), Campo::Ninguno, QString()},
    };
    // The first row fails on every field yet reports Nombre, which shows the order; spaces count
    // as no name, currency 0 and an empty kind count as missing, and 50 characters pass where 51
    // fail.
    for (const auto &c : casos) {
        RegistroFormaCobro r;
        r.datos.nombre = c.nombre;
        r.datos.monedaId = c.moneda;
        r.datos.tipo = c.tipo;
        // Falla carries the failing field and its message; the name is printed with any mismatch.
        const RegistroFormaCobro::Falla f = r.Validar();
        EXPECT_EQ(f.campo, c.campo) << c.nombre.toStdString();
        EXPECT_EQ(f.mensaje, c.mensaje) << c.nombre.toStdString();
    }
}

// A failing wallet mark leaves the method and the old mark as they were.
TEST_F(PruebaRegistros, FormaCobroFallaTodoOnada)
{
    // Efectivo holds the mark before the save so the test can show the failed save leaves it
    // there.
    const int efectivo = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
    sql(QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (%1, 'S')")
            .arg(efectivo));
    sql(QStringLiteral("CREATE EXCEPTION EX_PRUEBA_FALLA 'Falla de prueba'"));
    // Any insert into the wallet table now raises the test exception.
    sql(QStringLiteral("CREATE TRIGGER TRG_PRUEBA_FALLA FOR KVR_FORMA_COBRO_MONEDERO BEFORE INSERT AS "
                       "BEGIN EXCEPTION EX_PRUEBA_FALLA; END"));
    RegistroFormaCobro r;
    r.estado = ESTADO_MODIFICAR;
    // A full change of Cheque: new name, currency Euro, kind C, and the wallet mark.
    r.datos = {idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Cheque")), QStringLiteral("Cheque nominativo"),
               idDe(QStringLiteral("MONEDAS"), QStringLiteral("Euro")), QStringLiteral("C"), true};
    // The save fails with one message carrying the exception's text.
    EXPECT_FALSE(r.Guardar());
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    EXPECT_TRUE(mensajes->mostrados[0].texto.contains(QStringLiteral("Falla de prueba")));
    // Cheque keeps its old name, so the method's update was undone.
    EXPECT_EQ(idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Cheque")), r.datos.id);
    // Only Efectivo's row remains: taking its mark away was undone with the rest of the save.
    EXPECT_EQ(filas(QStringLiteral("SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO")),
              QStringList{QString::number(efectivo)});
}

// Same text table as the customer types, on the payment method's name.
class TextoFormaCobro : public PruebaRegistros, public ::testing::WithParamInterface<TextoTecleado> {};

TEST_P(TextoFormaCobro, SeGuardaExactoOSeRechaza)
{
    const TextoTecleado &k = GetParam();
    RegistroFormaCobro r;
    r.usuario = QStringLiteral("CAJERO1");
    // A valid currency and kind, so only the name can make Validar fail.
    r.datos = {0, k.texto, idDe(QStringLiteral("MONEDAS"), QStringLiteral("Euro")), QStringLiteral("O"), false};
    if (!k.cabe) {
        // Blank-after-trimming texts give the missing-name message, other rejected ones the
        // too-long one.
        EXPECT_EQ(r.Validar().mensaje,
                  k.texto.trimmed().isEmpty() ? kMsgNombreFormaCobro : kMsgNombreFormaCobroLargo);
        return;
    }
    // A Falla tests false when nothing failed, so ASSERT_FALSE means the record is valid.
    ASSERT_FALSE(r.Validar());
    // Count taken before the insert; after insert plus change it must be one more.
    const qint64 antes = entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO"));
    ASSERT_TRUE(r.Guardar()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE FROM FORMAS_COBRO WHERE FORMA_COBRO_ID=%1").arg(r.datos.id)), k.texto);
    r.estado = ESTADO_MODIFICAR;
    // Saving again as a change must read back the same text and add no row.
    ASSERT_TRUE(r.Guardar());
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE FROM FORMAS_COBRO WHERE FORMA_COBRO_ID=%1").arg(r.datos.id)), k.texto);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO")), antes + 1);
}

// One run per entry of kTextos, named by nombreTexto.
INSTANTIATE_TEST_SUITE_P(Textos, TextoFormaCobro, ::testing::ValuesIn(kTextos), nombreTexto);

// ---- wallet policies --------------------------------------------------------------

class PruebaRegistroPolitica : public PruebaRegistros {
protected:
    // Inserts a policy with percent 1, user ALTA and a fixed time, then reads its id back by name;
    // names go into the SQL as they are, so they must be unique and contain no quote.
    int politica(const QString &nombre, bool activa)
    {
        sql(QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, ACTIVO, "
                           "USUARIO_ULT_MODIF, FECHA_HORA_ULT_MODIF) VALUES (-1, '%1', 1, '%2', 'ALTA', "
                           "'01.02.2025 03:04:05')")
                .arg(nombre, activa ? QStringLiteral("S") : QStringLiteral("N")));
        return static_cast<int>(entero(
            QStringLiteral("SELECT POLITICA_MONEDERO_ID FROM KVR_POLITICAS_MONEDERO WHERE NOMBRE='%1'").arg(nombre)));
    }
    // Names of the active policies, sorted, so cases can compare whole lists.
    QStringList activas()
    {
        return filas(QStringLiteral("SELECT NOMBRE FROM KVR_POLITICAS_MONEDERO WHERE ACTIVO='S' ORDER BY 1"));
    }
};

// A save may activate one policy; the lists name which of Verano and Invierno are active before
// and which policies are active after.
struct CasoActiva {
    const char *que;
    bool existente;     // "Verano" changed, else a new policy "Nueva"
    bool activa;        // saved active
    QStringList antes;  // active before, of "Verano" and "Invierno"
    QStringList despues;
};

// Each CasoActiva row becomes one named run of the test below.
class UnaPoliticaActiva : public PruebaRegistroPolitica, public ::testing::WithParamInterface<CasoActiva> {};

TEST_P(UnaPoliticaActiva, AlGuardarActivaLasDemasSeDesactivan)
{
    const CasoActiva &k = GetParam();
    // Verano's id is kept for the change cases; Invierno is only set up as the other policy.
    const int verano = politica(QStringLiteral("Verano"), k.antes.contains(QStringLiteral("Verano")));
    politica(QStringLiteral("Invierno"), k.antes.contains(QStringLiteral("Invierno")));
    RegistroPolitica r;
    r.usuario = QStringLiteral("O'NEIL");
    r.cuando = QDateTime(QDate(2026, 12, 13), QTime(4, 5, 6));
    r.datos.nombre = k.existente ? QStringLiteral("Verano") : QStringLiteral("Nueva");
    // 2.5 reads back exactly as "2.5" in the row check.
    r.datos.pctje = 2.5f;
    r.datos.activa = k.activa;
    if (k.existente) {
        r.estado = ESTADO_MODIFICAR;
        r.datos.id = verano;
    }
    ASSERT_TRUE(r.Guardar()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    // After saving an active policy it is the only active one; saving an inactive one changes no
    // other policy's flag.
    EXPECT_EQ(activas(), k.despues);
    // A new policy records who and when; a change keeps what was recorded.
    EXPECT_EQ(fila(QStringLiteral("SELECT PCTJE_MONEDERO, USUARIO_ULT_MODIF, FECHA_HORA_ULT_MODIF FROM "
                                  "KVR_POLITICAS_MONEDERO WHERE POLITICA_MONEDERO_ID=%1")
                       .arg(r.datos.id)),
              k.existente ? QStringLiteral("2.5|ALTA|01.02.2025 03:04:05")
                          : QStringLiteral("2.5|O'NEIL|13.12.2026 04:05:06"));
}

// Six cases: new and changed policies, saved active or inactive, with another policy active before
// or none.
INSTANTIATE_TEST_SUITE_P(
    Casos, UnaPoliticaActiva,
    ::testing::Values(
        CasoActiva{"NuevaActivaDesactivaLaOtra", false, true, {QStringLiteral("Invierno")}, {QStringLiteral("Nueva")}},
        CasoActiva{"NuevaInactivaDejaLaOtra", false, false, {QStringLiteral("Invierno")}, {QStringLiteral("Invierno")}},
        CasoActiva{"NuevaInactivaSinNinguna", false, false, {}, {}},
        CasoActiva{"ExistenteActivaDesactivaLaOtra", true, true, {QStringLiteral("Invierno")},
                   {QStringLiteral("Verano")}},
        CasoActiva{"ExistenteSigueActiva", true, true, {QStringLiteral("Verano")}, {QStringLiteral("Verano")}},
        CasoActiva{"ExistenteSeDesactivaYNingunaQueda", true, false, {QStringLiteral("Verano")}, {}}),
    [](const auto &i) { return std::string(i.param.que); });

// Groups and lines need an id above 1, articles above 0; other rows are skipped.
TEST(UmbralesPolitica, QueRenglonesSeGuardan)
{
    // Each row: the set, the row's id and whether it is stored; the set's threshold is checked on
    // both sides of it.
    const struct {
        SetPolitica set;
        qint64 id;
        bool seGuarda;
    } casos[] = {
        {SetPolitica::Grupos, 0, false},    {SetPolitica::Grupos, 1, false},    {SetPolitica::Grupos, 2, true},
        {SetPolitica::Lineas, 0, false},    {SetPolitica::Lineas, 1, false},    {SetPolitica::Lineas, 2, true},
        {SetPolitica::Articulos, 0, false}, {SetPolitica::Articulos, 1, true}, {SetPolitica::Articulos, -5, false},
    };
    // SentenciasSet always starts with one DELETE for the policy and adds one INSERT per stored
    // row, so a single row gives 2 statements or 1.
    for (const auto &c : casos) {
        PorcentajeRenglon r;
        r.id = c.id;
        r.clave = QStringLiteral("K'1");
        r.pctje = 12.5f;
        EXPECT_EQ(RenglonSeGuarda(c.set, r), c.seGuarda) << int(c.set) << " id " << c.id;
        EXPECT_EQ(SentenciasSet(c.set, 9, {r}).size(), c.seGuarda ? 2 : 1) << int(c.set) << " id " << c.id;
    }
    // Article 7 with a quoted key, to see the exact INSERT text.
    PorcentajeRenglon articulo{7, QStringLiteral("K'1"), 12.5f, 1};
    // The key's quote is doubled and MONEDERO_ART_ID is written as -1.
    EXPECT_EQ(SentenciasSet(SetPolitica::Articulos, 9, {articulo}),
              (QStringList{QStringLiteral("DELETE FROM KVR_MONEDERO_ARTS WHERE POLITICA_MONEDERO_ID = 9"),
                           QStringLiteral("INSERT INTO KVR_MONEDERO_ARTS (MONEDERO_ART_ID, POLITICA_MONEDERO_ID,"
                                          "ARTICULO_ID, CLAVE_ARTICULO, PCTJE_MONEDERO) VALUES (-1,9,7,'K''1', "
                                          "12.5)")}));
}

// Saves one policy with all three sets, each holding rows below and above its threshold, then
// saves it again empty.
TEST_F(PruebaRegistroPolitica, LosTresSetsSeGuardanConSusUmbralesYReemplazanLoAnterior)
{
    const int hogar = idDe(QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("Hogar"));
    const int cocina = idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Cocina"));
    const int varios = idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Varios"));
    // A real article is created so its id can be stored in the articles set.
    const erpsim::Resultado art =
        erpsim::CrearArticulo(erp().rutaEmpresa(), QStringLiteral("Abanico"), varios, {QStringLiteral("ABA-1")}, true);
    // art.error explains a failed creation.
    ASSERT_TRUE(art.ok) << art.error.toStdString();
    RegistroPolitica r;
    r.datos.nombre = QStringLiteral("Completa");
    // Groups with id 1 and 0 are skipped, so only Hogar is stored, with percent 3.
    r.datos.grupos = {{1, {}, 9, 1}, {hogar, {}, 3, 2}, {0, {}, 4, 3}};
    // The line with id 1 is skipped; Cocina is stored with 2.25.
    r.datos.lineas = {{cocina, {}, 2.25f, 1}, {1, {}, 5, 2}};
    // The article with id 0 is skipped even with a key; only the created article is stored.
    r.datos.articulos = {{0, QStringLiteral("SIN-ID"), 7, 1}, {art.id, QStringLiteral("ABA-1"), 12.5f, 2}};
    ASSERT_TRUE(r.Guardar()) << mensajes->textos().join(u'|').toStdString();
    const QString id = QString::number(r.datos.id);
    EXPECT_EQ(filas(QStringLiteral("SELECT GRUPO_LINEA_ID, PCTJE_MONEDERO FROM KVR_MONEDERO_ARTS_GRUPOS WHERE "
                                   "POLITICA_MONEDERO_ID=") + id),
              QStringList{QStringLiteral("%1|3").arg(hogar)});
    EXPECT_EQ(filas(QStringLiteral("SELECT LINEA_ARTICULO_ID, PCTJE_MONEDERO FROM KVR_MONEDERO_ARTS_LINEAS WHERE "
                                   "POLITICA_MONEDERO_ID=") + id),
              QStringList{QStringLiteral("%1|2.25").arg(cocina)});
    EXPECT_EQ(filas(QStringLiteral("SELECT ARTICULO_ID, CLAVE_ARTICULO, PCTJE_MONEDERO FROM KVR_MONEDERO_ARTS WHERE "
                                   "POLITICA_MONEDERO_ID=") + id),
              QStringList{QStringLiteral("%1|ABA-1|12.5").arg(art.id)});

    // Saved again with empty sets: every row goes.
    r.estado = ESTADO_MODIFICAR;
    // Empty sets still produce each set's DELETE, so the change removes every stored row.
    r.datos.grupos.clear();
    r.datos.lineas.clear();
    r.datos.articulos.clear();
    ASSERT_TRUE(r.Guardar());
    // None of the three tables keeps a row for this policy.
    for (const char *tabla : {"KVR_MONEDERO_ARTS_GRUPOS", "KVR_MONEDERO_ARTS_LINEAS", "KVR_MONEDERO_ARTS"})
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE POLITICA_MONEDERO_ID=").arg(QLatin1String(tabla))
                         + id),
                  0)
            << tabla;
}

// A line entered twice breaks its unique index: nothing of the save stays,
// and the translated reason is shown as information.
TEST_F(PruebaRegistroPolitica, UnDuplicadoDeshaceTodoElGuardado)
{
    // Verano starts inactive and Invierno active, so the save would have to deactivate Invierno.
    const int verano = politica(QStringLiteral("Verano"), false);
    const int invierno = politica(QStringLiteral("Invierno"), true);
    const int cocina = idDe(QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("Cocina"));
    RegistroPolitica r;
    r.estado = ESTADO_MODIFICAR;
    r.datos.id = verano;
    r.datos.nombre = QStringLiteral("Verano cambiada");
    r.datos.activa = true;
    // Cocina twice in the lines set breaks the unique index on the second insert.
    r.datos.lineas = {{cocina, {}, 1, 1}, {cocina, {}, 2, 2}};
    // The save fails with one information message carrying the translated reason.
    EXPECT_FALSE(r.Guardar());
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    EXPECT_EQ(mensajes->mostrados[0].texto,
              QStringLiteral("La línea de artículos está duplicada. Por favor verifíque antes de continuar."));
    EXPECT_EQ(mensajes->mostrados[0].icono, Icono::Informacion);
    // Verano keeps its old name and stays inactive.
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE, ACTIVO FROM KVR_POLITICAS_MONEDERO WHERE POLITICA_MONEDERO_ID=%1")
                       .arg(verano)),
              QStringLiteral("Verano|N"));
    // Invierno is still active, so its deactivation was undone too.
    EXPECT_EQ(activas(), QStringList{QStringLiteral("Invierno")});
    // No line row survives, not even the first Cocina row.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM KVR_MONEDERO_ARTS_LINEAS")), 0);
    // invierno's id is not needed; activas() already names it.
    Q_UNUSED(invierno);
}

// Validar checks the name, then the policy's percent, then groups before articles, reporting the
// row's fourth value as fila.
TEST(ValidacionPolitica, PrimeroElNombreLuegoElPorcentajeLuegoLosRenglones)
{
    using Campo = RegistroPolitica::Campo;
    // grupoMalo's percent is too large; grupoSaltado has id 1, below the groups' threshold, so its
    // negative percent is never checked; articuloMalo's is negative.
    const PorcentajeRenglon grupoMalo{5, {}, 1e30f, 3}, grupoSaltado{1, {}, -1, 1}, articuloMalo{8, {}, -2, 2};
    const struct {
        const char *que;
        QString nombre;
        float pctje;
        QList<PorcentajeRenglon> grupos, articulos;
        Campo campo;
        int fila;
        QString mensaje;
    } casos[] = {
        {"SinNombre", QStringLiteral(" "), -1, {grupoMalo}, {}, Campo::Nombre, 0, kMsgNombrePolitica},
        {"NombreLargo", QString(51, u'p'), 0, {}, {}, Campo::Nombre, 0, kMsgNombrePoliticaLargo},
        {"Negativo", QStringLiteral("P"), -1, {grupoMalo}, {}, Campo::Porcentaje, 0, kMsgPorcentajeNegativo},
        {"Grande", QStringLiteral("P"), 1000, {}, {}, Campo::Porcentaje, 0, kMsgPorcentajeGrande},
        {"GrupoGrande", QStringLiteral("P"), 5, {grupoSaltado, grupoMalo}, {articuloMalo}, Campo::Grupos, 3,
         kMsgPorcentajeGrande},
        {"ArticuloNegativo", QStringLiteral("P"), 5, {grupoSaltado}, {articuloMalo}, Campo::Articulos, 2,
         kMsgPorcentajeNegativo},
        {"RenglonSaltadoNoCuenta", QString(50, u'p'), 999.99f, {grupoSaltado}, {}, Campo::Ninguno, 0, QString()},
    };
    // SinNombre shows a blank name wins over a negative percent; GrupoGrande shows groups are
    // checked before articles and reports fila 3; 999.99 passes while 1000 does not.
    for (const auto &c : casos) {
        RegistroPolitica r;
        r.datos.nombre = c.nombre;
        r.datos.pctje = c.pctje;
        r.datos.grupos = c.grupos;
        r.datos.articulos = c.articulos;
        const RegistroPolitica::Falla f = r.Validar();
        EXPECT_EQ(f.campo, c.campo) << c.que;
        EXPECT_EQ(f.fila, c.fila) << c.que;
        EXPECT_EQ(f.mensaje, c.mensaje) << c.que;
    }
}

// Same text table, on the policy's name.
class TextoPolitica : public PruebaRegistroPolitica, public ::testing::WithParamInterface<TextoTecleado> {};

TEST_P(TextoPolitica, SeGuardaExactoOSeRechaza)
{
    const TextoTecleado &k = GetParam();
    RegistroPolitica r;
    r.datos.nombre = k.texto;
    if (!k.cabe) {
        EXPECT_EQ(r.Validar().mensaje,
                  k.texto.trimmed().isEmpty() ? kMsgNombrePolitica : kMsgNombrePoliticaLargo);
        return;
    }
    // Falla tests false when the record is valid.
    ASSERT_FALSE(r.Validar());
    ASSERT_TRUE(r.Guardar()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE FROM KVR_POLITICAS_MONEDERO WHERE POLITICA_MONEDERO_ID=%1")
                       .arg(r.datos.id)),
              k.texto);
    r.estado = ESTADO_MODIFICAR;
    ASSERT_TRUE(r.Guardar());
    // The fixture starts with no policies, so one row after insert and change shows the change
    // added none.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM KVR_POLITICAS_MONEDERO")), 1);
}

INSTANTIATE_TEST_SUITE_P(Textos, TextoPolitica, ::testing::ValuesIn(kTextos), nombreTexto);

} // namespace
} // namespace sx::test
