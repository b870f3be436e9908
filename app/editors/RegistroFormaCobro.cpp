// SPDX-License-Identifier: Apache-2.0
#include "editors/RegistroFormaCobro.h"

#include "db/LiteralesSql.h"
#include "db/Numeros.h"
#include "db/Sentencias.h"
#include "ui/Entrada.h"

namespace sx {

RegistroFormaCobro::Falla RegistroFormaCobro::Validar() const
{
    // Emptiness is judged on the trimmed name, but length on the name as typed, so blanks around
    // it count toward the 50.
    if (datos.nombre.trimmed().isEmpty())
        return {Campo::Nombre, kMsgNombreFormaCobro};
    if (Caracteres(datos.nombre) > kLargoNombre)
        return {Campo::Nombre, kMsgNombreFormaCobroLargo};
    if (datos.monedaId <= 0)
        return {Campo::Moneda, kMsgMonedaFormaCobro};
    if (datos.tipo.isEmpty())
        return {Campo::Tipo, kMsgTipoFormaCobro};
    return {};
}

QStringList RegistroFormaCobro::Sentencias(qint64 marcada) const
{
    // Ids go in as plain numbers. Text and time go through the SQL literal helpers of db.
    const QString id = QString::number(datos.id);
    const QString nombre = db::TextoSql(datos.nombre);
    const QString moneda = QString::number(datos.monedaId);
    const QString tipo = db::TextoSql(datos.tipo);
    const QString quien = db::TextoSql(usuario);
    const QString fecha = db::FechaHoraSql(cuando);
    QStringList s;
    if (estado == ESTADO_NUEVO)
        s << QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, MONEDA_ID, TIPO, USUARIO_ULT_MODIF, "
                            "FECHA_HORA_ULT_MODIF) VALUES (")
                + id + QLatin1Char(',') + nombre + QStringLiteral(", ") + moneda + QLatin1Char(',') + tipo
                + QStringLiteral(", ") + quien + QLatin1Char(',') + fecha + QLatin1Char(')');
    else
        s << QStringLiteral("UPDATE FORMAS_COBRO SET NOMBRE=") + nombre + QStringLiteral(", MONEDA_ID = ") + moneda
                + QStringLiteral(", TIPO = ") + tipo + QStringLiteral(", USUARIO_ULT_MODIF=") + quien
                + QStringLiteral(", FECHA_HORA_ULT_MODIF=") + fecha + QStringLiteral(", USUARIO_AUT_MODIF=")
                + quien + QStringLiteral(" WHERE FORMA_COBRO_ID=") + id;
    if (datos.usarMonedero) {
        // One wallet method at most: the previous mark goes.
        s << QStringLiteral("DELETE FROM KVR_FORMA_COBRO_MONEDERO");
        s << QStringLiteral("INSERT INTO KVR_FORMA_COBRO_MONEDERO (FORMA_COBRO_ID, USAR_MONEDERO) VALUES (") + id
                + QStringLiteral(",'S')");
    } else if (marcada == datos.id) {
        s << QStringLiteral("DELETE FROM KVR_FORMA_COBRO_MONEDERO");
    }
    return s;
}

QString RegistroFormaCobro::FormaQuePierdeMarca() const
{
    // An unticked method takes no mark away.
    if (!datos.usarMonedero)
        return {};
    // The committed mark, on a connection of its own, as the save reads it.
    const qint64 marcada = db::ValorEntero(db::F_ObtenerDato(
        QStringLiteral("SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO"), QStringLiteral("FORMA_COBRO_ID")));
    // No committed mark, or this same method already holding it when editing, means nothing is
    // lost. A new method still has id 0, so any existing mark counts.
    if (marcada <= 0 || (estado != ESTADO_NUEVO && marcada == datos.id))
        return {};
    const QString nombre = db::F_ObtenerDato(QStringLiteral("SELECT NOMBRE FROM FORMAS_COBRO WHERE FORMA_COBRO_ID = ")
                                                 + QString::number(marcada),
                                             QStringLiteral("NOMBRE"));
    // Falls back to the id as text when the marked method has no name.
    return nombre.trimmed().isEmpty() ? QString::number(marcada) : nombre.trimmed();
}

QString RegistroFormaCobro::PreguntaCambioMarca(const QString &pierde) const
{
    // %1 appears twice and is filled from the first argument both times.
    return QStringLiteral("«%1» es la forma de cobro del monedero. Si guarda, «%1» dejará de usarse para el "
                          "monedero y los pagos con «%2» gastarán el saldo de los clientes.\n\n¿Desea continuar?")
        .arg(pierde, datos.nombre.trimmed());
}

bool RegistroFormaCobro::Guardar()
{
    if (!PrepararGuardado(estado, datos.id))
        return false;
    // The audit time is set once and kept in cuando for any later call.
    if (!cuando.isValid())
        cuando = QDateTime::currentDateTime();
    qint64 marcada = 0;
    // Read only when unticked, because a ticked method deletes every mark anyway. The result
    // decides in Sentencias whether unticking removes the mark.
    if (!datos.usarMonedero)
        // Read on a connection of its own: the committed mark decides.
        marcada = db::ValorEntero(db::F_ObtenerDato(QStringLiteral("SELECT FORMA_COBRO_ID FROM KVR_FORMA_COBRO_MONEDERO"),
                                                    QStringLiteral("FORMA_COBRO_ID")));
    // datos.id already holds the new catalogue id here, so the inserts use it.
    return EjecutarEnTransaccion(Sentencias(marcada));
}

} // namespace sx
