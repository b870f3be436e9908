// SPDX-License-Identifier: Apache-2.0
#include "editors/RegistroTipoCliente.h"

#include "db/LiteralesSql.h"
#include "db/Sentencias.h"
#include "ui/Entrada.h"

namespace sx {

QString RegistroTipoCliente::Validar() const
{
    if (datos.nombre.trimmed().isEmpty())
        return kMsgNombreTipoCliente;
    if (Caracteres(datos.nombre) > kLargoNombre)
        return kMsgNombreTipoClienteLargo;
    return {};
}

QStringList RegistroTipoCliente::Sentencias() const
{
    const QString id = QString::number(datos.id);
    const QString nombre = db::TextoSql(datos.nombre);
    const QString quien = db::TextoSql(usuario);
    QStringList s;
    if (estado == ESTADO_NUEVO)
        // A new type is never the ERP's default type.
        s << QStringLiteral("INSERT INTO TIPOS_CLIENTES (TIPO_CLIENTE_ID, NOMBRE, ES_PREDET, USUARIO_CREADOR) VALUES (")
                + id + QLatin1Char(',') + nombre + QStringLiteral(", ") + db::TextoSql(QStringLiteral("N"))
                + QLatin1Char(',') + quien + QLatin1Char(')');
    else
        // ES_PREDET is the ERP's own flag and keeps its value.
        s << QStringLiteral("UPDATE TIPOS_CLIENTES SET NOMBRE=") + nombre + QStringLiteral(", USUARIO_ULT_MODIF=")
                + quien + QStringLiteral(" WHERE TIPO_CLIENTE_ID=") + id;
    s << QStringLiteral("DELETE FROM KVR_TIPOS_CLIENTES WHERE TIPO_CLIENTE_ID=") + id;
    if (datos.usarMonedero)
        s << QStringLiteral("INSERT INTO KVR_TIPOS_CLIENTES (TIPO_CLIENTE_ID, USAR_MONEDERO) VALUES (") + id
                + QStringLiteral(",'S')");
    return s;
}

bool RegistroTipoCliente::Guardar()
{
    if (!PrepararGuardado(estado, datos.id))
        return false;
    // The type and its wallet row are saved together or not at all.
    return EjecutarEnTransaccion(Sentencias());
}

} // namespace sx
