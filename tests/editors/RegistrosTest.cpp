// The editors' records without any window, on the stand-in company with the
// wallet: the save rules as tables of cases (the wallet rows, the ERP's own
// flags, the audit columns) and the texts staff type, stored and read back
// exactly or refused with a message.
#include "../main/PruebaPrincipal.h"

#include "editors/RegistroFormaCobro.h"
#include "editors/RegistroTipoCliente.h"

namespace sx::test {
namespace {

// Texts as staff type or paste them into a name field.
struct TextoTecleado {
    const char *que;
    QString texto;
    bool cabe; // else refused with the editor's message for a long or empty name
};

const TextoTecleado kTextos[] = {
    {"Apostrofos", QStringLiteral("O'Brien ''doble'' '"), true},
    {"Comillas", QStringLiteral("Caja \"Norte\""), true},
    {"Barras", QStringLiteral("A\\B\\\\C/D"), true},
    {"ComodinesSql", QStringLiteral("50% de_descuento %_"), true},
    {"AcentosYEnie", QStringLiteral("Añejo Peñón Ü É"), true},
    {"Euro", QStringLiteral("Vale de 100 €"), true},
    {"Emoji", QStringLiteral("Clientes 😀🎉"), true},
    {"Cirilico", QStringLiteral("Оптовые клиенты"), true},
    {"DerechaAIzquierda", QStringLiteral("לקוחות קבועים"), true},
    {"BlancosAlosLados", QStringLiteral("  Con blancos  "), true},
    {"PuntoYComa", QStringLiteral("x'); DELETE FROM TIPOS_CLIENTES; --"), true},
    {"LargoMaximo", QString(50, u'n'), true},
    {"LargoMaximoEmoji", QString(50, u'x').replace(0, 1, QStringLiteral("😀")), true},
    {"UnoDeMas", QString(51, u'n'), false},
    {"Vacio", QString(), false},
    {"SoloBlancos", QStringLiteral("   "), false},
};

std::string nombreTexto(const ::testing::TestParamInfo<TextoTecleado> &i) { return i.param.que; }

class PruebaRegistros : public PruebaEmpresa {
protected:
    void SetUp() override
    {
        PruebaEmpresa::SetUp();
        if (HasFatalFailure())
            return;
        db::Estado().UsuarioSesion = QStringLiteral("CAJERO1");
    }

    // Every row of a query, its fields joined by "|".
    QStringList filas(const QString &consulta)
    {
        erpsim::Consulta c = erpsim::Consultar(erp().rutaEmpresa(), consulta);
        EXPECT_TRUE(c.ok) << consulta.toStdString() << ": " << c.error.toStdString();
        QStringList r;
        for (c.rs.moveFirst(); c.ok && !c.rs.eof(); c.rs.moveNext()) {
            QStringList campos;
            for (int i = 0; i < c.rs.campos(); ++i)
                campos << c.rs.campo(i).aTexto();
            r << campos.join(u'|');
        }
        return r;
    }
    QString fila(const QString &consulta) { return filas(consulta).value(0); }
};

// ---- customer types ---------------------------------------------------------------

struct CasoTipoCliente {
    const char *que;
    bool existente;       // "Mayoreo" (ES_PREDET 'N') or "Mostrador" (the ERP's default) changed, else a new type
    bool predeterminado;  // the existing type is the ERP's default one
    bool marcadoAntes;    // it had a wallet row
    bool usarMonedero;
};

class ReglasTipoCliente : public PruebaRegistros, public ::testing::WithParamInterface<CasoTipoCliente> {};

TEST_P(ReglasTipoCliente, ElMonederoSigueALaCasillaYElPredeterminadoNoCambia)
{
    const CasoTipoCliente &k = GetParam();
    const QString viejo = k.predeterminado ? QStringLiteral("Mostrador") : QStringLiteral("Mayoreo");
    const int otro = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Empleados"));
    sql(QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')").arg(otro));
    RegistroTipoCliente r;
    r.usuario = QStringLiteral("O'NEIL");
    r.datos.nombre = QStringLiteral("Socios");
    r.datos.usarMonedero = k.usarMonedero;
    if (k.existente) {
        r.estado = ESTADO_MODIFICAR;
        r.datos.id = idDe(QStringLiteral("TIPOS_CLIENTES"), viejo);
        ASSERT_GT(r.datos.id, 0);
        sql(QStringLiteral("UPDATE TIPOS_CLIENTES SET USUARIO_CREADOR='ALTA' WHERE TIPO_CLIENTE_ID=%1").arg(r.datos.id));
        if (k.marcadoAntes)
            sql(QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (%1, 'S')")
                    .arg(r.datos.id));
    }
    const QStringList predeterminadosAntes =
        filas(QStringLiteral("SELECT TIPO_CLIENTE_ID, ES_PREDET FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID <> %1 "
                             "ORDER BY 1").arg(r.datos.id));

    ASSERT_TRUE(r.F_Guardar()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    ASSERT_GT(r.datos.id, 0);
    const QString id = QString::number(r.datos.id);
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE, ES_PREDET, USUARIO_CREADOR, USUARIO_ULT_MODIF FROM TIPOS_CLIENTES "
                                  "WHERE TIPO_CLIENTE_ID=") + id),
              k.existente ? QStringLiteral("Socios|%1|ALTA|O'NEIL")
                                .arg(k.predeterminado ? QStringLiteral("S") : QStringLiteral("N"))
                          // USUARIO_ULT_MODIF takes the column's default, the database user.
                          : QStringLiteral("Socios|N|O'NEIL|SYSDBA"));
    EXPECT_EQ(filas(QStringLiteral("SELECT USAR_MONEDERO FROM KVR_TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=") + id),
              k.usarMonedero ? QStringList{QStringLiteral("S")} : QStringList{});
    // The other types keep their wallet rows and their ERP flag.
    EXPECT_EQ(filas(QStringLiteral("SELECT USAR_MONEDERO FROM KVR_TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=%1").arg(otro)),
              QStringList{QStringLiteral("S")});
    EXPECT_EQ(filas(QStringLiteral("SELECT TIPO_CLIENTE_ID, ES_PREDET FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID <> ")
                    + id + QStringLiteral(" ORDER BY 1")),
              predeterminadosAntes);
}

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

TEST_F(PruebaRegistros, TipoClienteSinGuardarEnConsultaYSentenciasEnOrden)
{
    RegistroTipoCliente r;
    r.estado = ESTADO_CONSULTA;
    r.datos.nombre = QStringLiteral("Socios");
    EXPECT_FALSE(r.F_Guardar());
    EXPECT_EQ(idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Socios")), 0);

    r.estado = ESTADO_MODIFICAR;
    r.datos.id = 77;
    r.usuario = QStringLiteral("D'ART");
    r.datos.usarMonedero = true;
    EXPECT_EQ(r.F_Sentencias(),
              (QStringList{QStringLiteral("UPDATE TIPOS_CLIENTES SET NOMBRE='Socios', USUARIO_ULT_MODIF='D''ART' "
                                          "WHERE TIPO_CLIENTE_ID=77"),
                           QStringLiteral("DELETE FROM KVR_TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=77"),
                           QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES "
                                          "(77,'S')")}));
}

// A wallet row that cannot be written takes the type's change with it.
TEST_F(PruebaRegistros, TipoClienteFallaTodoOnada)
{
    sql(QStringLiteral("CREATE EXCEPTION EX_PRUEBA_FALLA 'Falla de prueba'"));
    sql(QStringLiteral("CREATE TRIGGER TRG_PRUEBA_FALLA FOR KVR_TIPOS_CLIENTES BEFORE INSERT AS "
                       "BEGIN EXCEPTION EX_PRUEBA_FALLA; END"));
    RegistroTipoCliente r;
    r.estado = ESTADO_MODIFICAR;
    r.datos.id = idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mayoreo"));
    r.datos.nombre = QStringLiteral("Mayoreo nuevo");
    r.datos.usarMonedero = true;
    EXPECT_FALSE(r.F_Guardar());
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    EXPECT_TRUE(mensajes->mostrados[0].texto.contains(QStringLiteral("Falla de prueba")));
    EXPECT_EQ(idDe(QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("Mayoreo")), r.datos.id);
}

class TextoTipoCliente : public PruebaRegistros, public ::testing::WithParamInterface<TextoTecleado> {};

TEST_P(TextoTipoCliente, SeGuardaExactoOSeRechaza)
{
    const TextoTecleado &k = GetParam();
    const qint64 antes = entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES"));
    RegistroTipoCliente r;
    r.usuario = QStringLiteral("CAJERO1");
    r.datos.nombre = k.texto;
    if (!k.cabe) {
        EXPECT_EQ(r.F_Validar(), k.texto.trimmed().isEmpty() ? kMsgNombreTipoCliente : kMsgNombreTipoClienteLargo);
        return;
    }
    ASSERT_EQ(r.F_Validar(), QString());
    ASSERT_TRUE(r.F_Guardar()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES")), antes + 1);
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=%1").arg(r.datos.id)),
              k.texto);
    // Changed to the same text: still read back exactly, and still one row.
    r.estado = ESTADO_MODIFICAR;
    ASSERT_TRUE(r.F_Guardar());
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE FROM TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=%1").arg(r.datos.id)),
              k.texto);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TIPOS_CLIENTES")), antes + 1);
}

INSTANTIATE_TEST_SUITE_P(Textos, TextoTipoCliente, ::testing::ValuesIn(kTextos), nombreTexto);

// ---- payment methods --------------------------------------------------------------

enum class Marca { Ninguna, Propia, Otra };

struct CasoFormaCobro {
    const char *que;
    bool existente;   // "Cheque" changed, else a new method
    Marca antes;      // who held the wallet mark
    bool usarMonedero;
    Marca despues;    // who holds it afterwards (Propia: the saved method)
};

class ReglasFormaCobro : public PruebaRegistros, public ::testing::WithParamInterface<CasoFormaCobro> {};

TEST_P(ReglasFormaCobro, UnaSolaFormaDeCobroLlevaLaMarcaDelMonedero)
{
    const CasoFormaCobro &k = GetParam();
    const int otra = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
    const int dolar = idDe(QStringLiteral("MONEDAS"), QStringLiteral("Dólar estadounidense"));
    RegistroFormaCobro r;
    r.usuario = QStringLiteral("O'NEIL");
    r.cuando = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    r.datos = {0, QStringLiteral("Monedero"), dolar, QStringLiteral("O"), k.usarMonedero};
    if (k.existente) {
        r.estado = ESTADO_MODIFICAR;
        r.datos.id = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Cheque"));
        sql(QStringLiteral("UPDATE FORMAS_COBRO SET USUARIO_CREADOR='ALTA' WHERE FORMA_COBRO_ID=%1").arg(r.datos.id));
    }
    if (k.antes != Marca::Ninguna)
        sql(QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (%1, 'S')")
                .arg(k.antes == Marca::Propia ? r.datos.id : otra));

    ASSERT_TRUE(r.F_Guardar()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_TRUE(mensajes->mostrados.isEmpty()) << mensajes->textos().join(u'|').toStdString();
    ASSERT_GT(r.datos.id, 0);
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

TEST_F(PruebaRegistros, FormaCobroValidaEnOrdenNombreMonedaTipo)
{
    using Campo = RegistroFormaCobro::Campo;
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
    for (const auto &c : casos) {
        RegistroFormaCobro r;
        r.datos.nombre = c.nombre;
        r.datos.monedaId = c.moneda;
        r.datos.tipo = c.tipo;
        const RegistroFormaCobro::Falla f = r.F_Validar();
        EXPECT_EQ(f.campo, c.campo) << c.nombre.toStdString();
        EXPECT_EQ(f.mensaje, c.mensaje) << c.nombre.toStdString();
    }
}

// A failing wallet mark leaves the method and the old mark as they were.
TEST_F(PruebaRegistros, FormaCobroFallaTodoOnada)
{
    const int efectivo = idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Efectivo"));
    sql(QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (%1, 'S')")
            .arg(efectivo));
    sql(QStringLiteral("CREATE EXCEPTION EX_PRUEBA_FALLA 'Falla de prueba'"));
    sql(QStringLiteral("CREATE TRIGGER TRG_PRUEBA_FALLA FOR KVR_FORMA_COBRO_MONEDERO BEFORE INSERT AS "
                       "BEGIN EXCEPTION EX_PRUEBA_FALLA; END"));
    RegistroFormaCobro r;
    r.estado = ESTADO_MODIFICAR;
    r.datos = {idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Cheque")), QStringLiteral("Cheque nominativo"),
               idDe(QStringLiteral("MONEDAS"), QStringLiteral("Euro")), QStringLiteral("C"), true};
    EXPECT_FALSE(r.F_Guardar());
    ASSERT_EQ(mensajes->mostrados.size(), 1);
    EXPECT_TRUE(mensajes->mostrados[0].texto.contains(QStringLiteral("Falla de prueba")));
    EXPECT_EQ(idDe(QStringLiteral("FORMAS_COBRO"), QStringLiteral("Cheque")), r.datos.id);
    EXPECT_EQ(filas(QStringLiteral("SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO")),
              QStringList{QString::number(efectivo)});
}

class TextoFormaCobro : public PruebaRegistros, public ::testing::WithParamInterface<TextoTecleado> {};

TEST_P(TextoFormaCobro, SeGuardaExactoOSeRechaza)
{
    const TextoTecleado &k = GetParam();
    RegistroFormaCobro r;
    r.usuario = QStringLiteral("CAJERO1");
    r.datos = {0, k.texto, idDe(QStringLiteral("MONEDAS"), QStringLiteral("Euro")), QStringLiteral("O"), false};
    if (!k.cabe) {
        EXPECT_EQ(r.F_Validar().mensaje,
                  k.texto.trimmed().isEmpty() ? kMsgNombreFormaCobro : kMsgNombreFormaCobroLargo);
        return;
    }
    ASSERT_FALSE(r.F_Validar());
    const qint64 antes = entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO"));
    ASSERT_TRUE(r.F_Guardar()) << mensajes->textos().join(u'|').toStdString();
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE FROM FORMAS_COBRO WHERE FORMA_COBRO_ID=%1").arg(r.datos.id)), k.texto);
    r.estado = ESTADO_MODIFICAR;
    ASSERT_TRUE(r.F_Guardar());
    EXPECT_EQ(fila(QStringLiteral("SELECT NOMBRE FROM FORMAS_COBRO WHERE FORMA_COBRO_ID=%1").arg(r.datos.id)), k.texto);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM FORMAS_COBRO")), antes + 1);
}

INSTANTIATE_TEST_SUITE_P(Textos, TextoFormaCobro, ::testing::ValuesIn(kTextos), nombreTexto);

} // namespace
} // namespace sx::test
