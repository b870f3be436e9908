// SPDX-License-Identifier: Apache-2.0
#include "schema/OtrasConexiones.h"

#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "db/Sentencias.h"
#include "ui/Mensajes.h"

namespace sx {

namespace {

// Table statistics of the attachment level name every table it has read or
// written since it attached, so an idle till that posted once still counts.
const char *const kOtras =
    "SELECT A.MON$USER, A.MON$REMOTE_ADDRESS, A.MON$REMOTE_PROCESS, COALESCE(A.MON$REMOTE_PID, A.MON$SERVER_PID) "
    "FROM MON$ATTACHMENTS A "
    "WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND A.MON$SYSTEM_FLAG = 0 "
    "AND EXISTS(SELECT 1 FROM MON$TABLE_STATS T WHERE T.MON$STAT_ID = A.MON$STAT_ID "
    "AND T.MON$STAT_GROUP = 1 AND (T.MON$TABLE_NAME STARTING WITH 'KVR_' "
    "OR T.MON$TABLE_NAME IN ('DOCTOS_PV', 'DOCTOS_PV_DET', 'DOCTOS_PV_COBROS'))) "
    "ORDER BY A.MON$ATTACHMENT_ID";

// Turns a database NULL into an empty string and trims anything else, so the callers below treat a
// missing value and a blank one alike.
QString Texto(const db::Valor &v) { return v.esNulo() ? QString() : v.aTexto().trimmed(); }

} // namespace

QStringList OtrasConexionesDelMonedero()
{
    QStringList lineas;
    try {
        db::Conexion c;
        c.setConnectionString(db::F_CadenaConexion(db::BD_EMPRESA));
        c.abrir();
        db::Recordset rs;
        c.consultar(QString::fromLatin1(kOtras), rs);
        // Columns are read by position in the query's SELECT order: user, remote address, remote
        // process, and the remote PID or, when that is NULL, the server PID.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString direccion = Texto(rs.campo(1));
            const QString programa = Texto(rs.campo(2));
            const QString proceso = Texto(rs.campo(3));
            QString linea = Texto(rs.campo(0))
                + (direccion.isEmpty() ? QStringLiteral(" en este equipo") : QStringLiteral(" desde ") + direccion);
            if (!programa.isEmpty())
                linea += QStringLiteral(", programa ") + programa;
            if (!proceso.isEmpty())
                linea += QStringLiteral(", proceso ") + proceso;
            lineas << linea;
        }
        c.cerrar();
    } catch (const db::DbError &) {
        // Without the monitoring tables there is nothing to name; the step
        // itself reports what goes wrong.
        return {};
    }
    return lineas;
}

QString MensajeOtrasConexiones(const QStringList &conexiones)
{
    // The join only puts "\n- " between names, so the first one gets its own "- ": {"A","B"}
    // becomes "- A\n- B".
    return QStringLiteral("Otras conexiones a la empresa %1 están usando el monedero:\n\n").arg(db::Estado().EmpresaActual)
        + QStringLiteral("- ") + conexiones.join(QStringLiteral("\n- "))
        + QStringLiteral("\n\nCiérrelas y vuelva a conectar el monedero; los pasos que faltan se instalarán entonces.");
}

bool AvisarOtrasConexiones()
{
    const QStringList otras = OtrasConexionesDelMonedero();
    // The message is only built for a non-empty list, so it never shows a lone bullet.
    if (otras.isEmpty())
        return true;
    MsgBox(MensajeOtrasConexiones(otras), Icono::Advertencia);
    // False means the warning was shown and other connections still use the wallet.
    return false;
}

} // namespace sx
