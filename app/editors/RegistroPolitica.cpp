// SPDX-License-Identifier: Apache-2.0
#include "editors/RegistroPolitica.h"

#include "db/LiteralesSql.h"
#include "db/Numeros.h"
#include "db/Sentencias.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <algorithm>
#include <cmath>

namespace sx {

namespace {

// Describes one of the three row tables of a policy and how its inserts are built.
struct DefinicionSet {
    const char *tabla;
    const char *insercion; // up to the values of the row
    // Groups and lines use 1 and articles 0, so a group or line row needs id 2 or more, and an
    // article row 1 or more.
    qint64 idMinimo;       // a row is written when its id is above this
    bool conClave;
};

// Built once on first use. Any set other than Grupos or Lineas maps to the article table.
const DefinicionSet &definicion(SetPolitica set)
{
    static const DefinicionSet grupos{"KVR_MONEDERO_ARTS_GRUPOS",
                                      "INSERT INTO KVR_MONEDERO_ARTS_GRUPOS (MONEDERO_ART_GRUPO_ID, "
                                      "POLITICA_MONEDERO_ID,GRUPO_LINEA_ID, PCTJE_MONEDERO) VALUES ",
                                      1, false};
    static const DefinicionSet lineas{"KVR_MONEDERO_ARTS_LINEAS",
                                      "INSERT INTO KVR_MONEDERO_ARTS_LINEAS (MONEDERO_ART_LINEA_ID, "
                                      "POLITICA_MONEDERO_ID,LINEA_ARTICULO_ID, PCTJE_MONEDERO) VALUES ",
                                      1, false};
    static const DefinicionSet articulos{"KVR_MONEDERO_ARTS",
                                         "INSERT INTO KVR_MONEDERO_ARTS (MONEDERO_ART_ID, POLITICA_MONEDERO_ID,"
                                         "ARTICULO_ID, CLAVE_ARTICULO, PCTJE_MONEDERO) VALUES ",
                                         0, true};
    switch (set) {
    case SetPolitica::Grupos: return grupos;
    case SetPolitica::Lineas: return lineas;
    default: return articulos;
    }
}

QString borrado(SetPolitica set, int politicaId)
{
    // Removes every row of the set for the policy, before its rows are inserted again.
    return QStringLiteral("DELETE FROM ") + QLatin1String(definicion(set).tabla)
        + QStringLiteral(" WHERE POLITICA_MONEDERO_ID = ") + QString::number(politicaId);
}

QString insercion(SetPolitica set, int politicaId, const PorcentajeRenglon &r)
{
    const DefinicionSet &d = definicion(set);
    // The row id column always receives -1, followed by the policy id and the row's own id. An
    // article row adds its key through TextoSql. The percentage goes last through db::NumeroSql.
    QString valores = QStringLiteral("(-1,") + QString::number(politicaId) + QLatin1Char(',') + QString::number(r.id);
    if (d.conClave)
        valores += QLatin1Char(',') + db::TextoSql(r.clave) + QStringLiteral(", ");
    else
        valores += QLatin1Char(',');
    return QLatin1String(d.insercion) + valores + db::NumeroSql(r.pctje) + QLatin1Char(')');
}

QString desactivarOtras(int politicaId)
{
    // Every other policy is marked 'N', and this one keeps the value just written.
    return QStringLiteral("UPDATE KVR_POLITICAS_MONEDERO SET ACTIVO='N' WHERE POLITICA_MONEDERO_ID<>")
        + QString::number(politicaId);
}

} // namespace

// The text goes through db::ValorNumerico as a double and is narrowed to float.
float PorcentajeDeTexto(const QString &texto) { return static_cast<float>(db::ValorNumerico(texto)); }

// Accepted range is 0 up to but not including 1000: 999.9 passes, while 1000, -0.5, NaN and
// infinity fail.
bool PorcentajeCabe(float valor) { return std::isfinite(valor) && valor >= 0.0f && valor < 1000.0f; }

QString MensajePorcentaje(float valor)
{
    if (PorcentajeCabe(valor))
        return {};
    // NaN is not below 0, so it gets the too-large message, the same as 1000 or infinity.
    return valor < 0.0f ? kMsgPorcentajeNegativo : kMsgPorcentajeGrande;
}


// With groups, a row with id 1 is skipped and id 2 is saved. With articles, id 1 is saved.
bool RenglonSeGuarda(SetPolitica set, const PorcentajeRenglon &r) { return r.id > definicion(set).idMinimo; }

QStringList SentenciasSet(SetPolitica set, int politicaId, const QList<PorcentajeRenglon> &renglones)
{
    // The delete comes first, so rows taken out of a grid disappear from the table.
    QStringList s{borrado(set, politicaId)};
    for (const PorcentajeRenglon &r : renglones)
        if (RenglonSeGuarda(set, r))
            s << insercion(set, politicaId, r);
    return s;
}

bool GuardarSet(db::Conexion &c, SetPolitica set, int politicaId, const QList<PorcentajeRenglon> &renglones,
                  bool *insercionFallida)
{
    if (insercionFallida)
        *insercionFallida = false;
    // The delete runs with messages on. A failure here returns false with insercionFallida still
    // false.
    if (!db::F_EjecutarSQL(c, borrado(set, politicaId), nullptr, false))
        return false;
    for (const PorcentajeRenglon &r : renglones) {
        if (!RenglonSeGuarda(set, r))
            continue;
        // Inserts run silently. The flag tells the caller that the failure still has to be shown.
        if (!db::F_EjecutarSQL(c, insercion(set, politicaId, r), nullptr, true)) {
            if (insercionFallida)
                *insercionFallida = true;
            return false;
        }
    }
    return true;
}

RegistroPolitica::Falla RegistroPolitica::Validar() const
{
    // The first failure wins, in this order: name, name length, general percentage, then groups,
    // lines and articles, each in grid order. Only rows carry a row number; the rest use 0.
    if (datos.nombre.trimmed().isEmpty())
        return {Campo::Nombre, 0, kMsgNombrePolitica};
    if (Caracteres(datos.nombre) > kLargoNombre)
        return {Campo::Nombre, 0, kMsgNombrePoliticaLargo};
    // Too big a number would reach the database as 0 or be refused by it.
    if (const QString m = MensajePorcentaje(datos.pctje); !m.isEmpty())
        return {Campo::Porcentaje, 0, m};
    const struct {
        SetPolitica set;
        Campo campo;
        const QList<PorcentajeRenglon> &renglones;
    } sets[] = {{SetPolitica::Grupos, Campo::Grupos, datos.grupos},
                {SetPolitica::Lineas, Campo::Lineas, datos.lineas},
                {SetPolitica::Articulos, Campo::Articulos, datos.articulos}};
    for (const auto &s : sets)
        for (const PorcentajeRenglon &r : s.renglones) {
            // A row the save skips is not checked either.
            if (!RenglonSeGuarda(s.set, r))
                continue;
            // A blank would be saved as 0 % and override the line's and the policy's percentage.
            if (r.vacio)
                return {s.campo, r.fila, kMsgPorcentajeRenglonVacio};
            if (!PorcentajeCabe(r.pctje))
                return {s.campo, r.fila, MensajePorcentaje(r.pctje)};
        }
    return {};
}

// Only the first value above 100 is reported, checking the general percentage first and then only
// rows that would be saved. Exactly 100 passes.
RegistroPolitica::Falla RegistroPolitica::PorcentajeMayorA100() const
{
    const auto pregunta = [](float pctje) {
        return QStringLiteral("El porcentaje del monedero es de %1 %: cada compra daría al cliente más saldo del "
                              "que pagó.\n\n¿Desea guardarlo así?")
            .arg(QString::number(static_cast<double>(pctje)));
    };
    if (datos.pctje > 100.0f)
        return {Campo::Porcentaje, 0, pregunta(datos.pctje)};
    const struct {
        SetPolitica set;
        Campo campo;
        const QList<PorcentajeRenglon> &renglones;
    } sets[] = {{SetPolitica::Grupos, Campo::Grupos, datos.grupos},
                {SetPolitica::Lineas, Campo::Lineas, datos.lineas},
                {SetPolitica::Articulos, Campo::Articulos, datos.articulos}};
    for (const auto &s : sets)
        for (const PorcentajeRenglon &r : s.renglones)
            if (RenglonSeGuarda(s.set, r) && r.pctje > 100.0f)
                return {s.campo, r.fila, pregunta(r.pctje)};
    return {};
}

QString RegistroPolitica::SentenciaCabecera() const
{
    const QString id = QString::number(datos.id);
    const QString nombre = db::TextoSql(datos.nombre);
    const QString activo = db::TextoSql(datos.activa ? QStringLiteral("S") : QStringLiteral("N"));
    if (estado == ESTADO_NUEVO)
        return QStringLiteral("INSERT INTO KVR_POLITICAS_MONEDERO (POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, "
                              "ACTIVO, USUARIO_ULT_MODIF, FECHA_HORA_ULT_MODIF) VALUES (")
            + id + QLatin1Char(',') + nombre + QStringLiteral(", ") + db::NumeroSql(datos.pctje)
            + QLatin1Char(',') + activo + QStringLiteral(", ") + db::TextoSql(usuario) + QLatin1Char(',')
            + db::FechaHoraSql(cuando) + QLatin1Char(')');
    // The audit columns keep who and when the policy was created.
    return QStringLiteral("UPDATE KVR_POLITICAS_MONEDERO SET NOMBRE=") + nombre
        + QStringLiteral(", PCTJE_MONEDERO = ") + db::NumeroSql(datos.pctje) + QStringLiteral(", ACTIVO = ") + activo
        + QStringLiteral(" WHERE POLITICA_MONEDERO_ID=") + id;
}

QStringList RegistroPolitica::Sentencias() const
{
    // The same order Guardar runs: header, the three sets, then the deactivation.
    QStringList s{SentenciaCabecera()};
    s << SentenciasSet(SetPolitica::Grupos, datos.id, datos.grupos)
      << SentenciasSet(SetPolitica::Lineas, datos.id, datos.lineas)
      << SentenciasSet(SetPolitica::Articulos, datos.id, datos.articulos);
    // At most one policy is active.
    if (datos.activa)
        s << desactivarOtras(datos.id);
    return s;
}

bool RegistroPolitica::Guardar()
{
    // A new policy gets its catalogue id first, so the header and every row use it.
    if (!PrepararGuardado(estado, datos.id))
        return false;
    if (!cuando.isValid())
        cuando = QDateTime::currentDateTime();
    db::Conexion c;
    if (!ConectarEmpresa(c, true))
        return false;
    // The policy and its three sets are saved together or not at all: on any
    // failure below the transaction goes uncommitted with the connection.
    db::Estado().UltimoError.clear();
    bool silenciosa = false; // the failure was in a statement run silent
    // The header runs silently, so its failure is flagged for the message below.
    bool ok = db::F_EjecutarSQL(c, SentenciaCabecera(), nullptr, true);
    silenciosa = !ok;
    // A failing set stops the later ones. Each GuardarSet resets the flag first, so it reflects
    // only the statement that failed.
    ok = ok && GuardarSet(c, SetPolitica::Grupos, datos.id, datos.grupos, &silenciosa)
        && GuardarSet(c, SetPolitica::Lineas, datos.id, datos.lineas, &silenciosa)
        && GuardarSet(c, SetPolitica::Articulos, datos.id, datos.articulos, &silenciosa);
    // The deactivation runs with messages on and leaves the flag false.
    if (ok && datos.activa)
        ok = db::F_EjecutarSQL(c, desactivarOtras(datos.id), nullptr, false);
    if (!ok) {
        // Only silent failures are shown here, using UltimoError or the generic message when none
        // was set.
        if (silenciosa) {
            const QString error = db::Estado().UltimoError;
            MsgBox(error.isEmpty() ? kMsgGuardarPoliticaFallo : error, Icono::Informacion, Botones::Aceptar,
                   kTituloComun);
        }
        return false;
    }
    // The commit happens on disconnect, and its result is the result of the save.
    return db::F_DesconectarBD(c, true);
}

} // namespace sx
