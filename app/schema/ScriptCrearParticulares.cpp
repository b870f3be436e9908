// SPDX-License-Identifier: Apache-2.0
// CREAR_PARTICULARES_MS_SX: the customer balance column and attribute, and
// the wallet's exceptions.
#include "schema/Scripts.h"

#include "db/LiteralesSql.h"
#include "db/Driver.h"
#include "db/Numeros.h"
#include "db/Sentencias.h"

namespace sx::schema {

namespace {

const QString kMensajeSaldo = QStringLiteral(
    "El saldo del cliente es insuficiente para cubrir el pago. Por favor verifíquelo antes de continuar.");
const QString kMensajeDevolucion = QStringLiteral(
    "No se puede realizar la devolución debido a que el saldo es insuficiente para ser aplicado. "
    "Por favor consulte a su administrador de sistemas.");

// The next free position among the customer attributes, read on a connection
// of its own (outside the step's transaction); a failed read gives 1.
qint64 PosicionAtributo()
{
    db::Conexion c;
    const QString texto = db::F_ObtenerCampo(
        QStringLiteral("SELECT MAX(POSICION) AS POSICION FROM ATRIBUTOS WHERE CLAVE_OBJETO='CLIENTES'"), c,
        QStringLiteral("POSICION"), 0);
    return db::ValorEntero(texto) + 1;
}

} // namespace

QString SentenciaAtributoSaldo(qint64 posicion)
{
    return QStringLiteral("INSERT INTO ATRIBUTOS (ATRIBUTO_ID, NOMBRE, NOMBRE_COLUMNA, CLAVE_OBJETO, POSICION, "
                          "TIPO, LONGITUD, ESCALA, VALOR_MINIMO, VALOR_MAXIMO) VALUES (-1, 'Saldo monedero', "
                          "'SALDO_MONEDERO', 'CLIENTES', ")
        + QString::number(posicion) + QStringLiteral(", 'N', 15, 2, 0, 999999);");
}

QString ScriptCrearParticulares(int n)
{
    switch (n) {
    case 0:
        return QStringLiteral("ALTER TABLE LIBRES_CLIENTES ADD SALDO_MONEDERO NUMERIC(15,2);");
    case 1:
        return SentenciaAtributoSaldo(PosicionAtributo());
    case 2:
        return QStringLiteral("CREATE EXCEPTION EX_SALDEXA ") + db::TextoSql(kMensajeSaldo);
    case 3:
        return QStringLiteral("CREATE EXCEPTION EX_MONEDERO_DEV ") + db::TextoSql(kMensajeDevolucion);
    case 4:
        return kFinScript;
    default:
        return {};
    }
}

} // namespace sx::schema
