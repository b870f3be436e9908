// SPDX-License-Identifier: Apache-2.0
#pragma once
// The stand-in ERP: builds the ERP's configuration and company databases the
// way the wallet finds them before it is installed, fills them with sample
// data, and plays the point of sale (documents, payments, posting).
//
// Databases are reached by file path with the embedded engine, or as
// "host/port:path" through a server with the credentials of Credenciales().
// No function throws: each returns a Resultado whose error holds the
// database's text (or our own) when ok is false.
//
// Sample data (Opciones::datosEjemplo), all in Spanish:
//   MONEDAS         "Peso mexicano" ($, ES_PREDET 'S'), "Dólar estadounidense", "Euro"
//   FORMAS_COBRO    "Efectivo" (E), "Tarjeta de crédito" (T), "Tarjeta de débito" (T),
//                   "Cheque" (C), "Crédito" (R), "Vales de despensa" (O),
//                   "Transferencia electrónica" (O), "Dólares en efectivo" (E, in USD)
//   TIPOS_CLIENTES  "Mostrador" (ES_PREDET 'S'), "Mayoreo", "Distribuidores",
//                   "Empleados", "Clientes frecuentes"
//   CLIENTES        "Público en general" (the walk-in customer of the registry, type
//                   Mostrador) and Opciones::clientes more, types in turn; each
//                   with its LIBRES_CLIENTES row
//   GRUPOS_LINEAS   "Ferretería", "Abarrotes", "Papelería", "Hogar", "Temporada" (no lines)
//   LINEAS_ARTICULOS eleven lines under the first four groups, and "Varios"
//                   without a group
//   ARTICULOS       Opciones::articulos, spread over the lines; most with a main
//                   key (role 17, e.g. "HER-00001"), every third with a bar code
//                   (role 18), every seventh with a supplier key (role 19); some
//                   inactive (ESTATUS 'B'), some without a line, a few without keys
//                   or with a bar code only
//   ACTIVOS_FIJOS   three fixed assets
// Always, with or without sample data: the registry (PreferenciasEmpresa with
// INTEG_IN_PV, METODO_COSTEO, INTEG_CC_PV, CLIENTE_EVENTUAL_PV_ID), the key roles
// 17/18/19 and the attribute catalogue (eleven CLIENTES attributes at positions
// 1 to 11, twelve ARTICULOS attributes).
#include "db/Driver.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace sx::erpsim {

struct Resultado {
    bool ok = false;
    QString error;   // why it failed; empty on success
    int id = 0;      // the new row's id, for the functions that create one
    explicit operator bool() const { return ok; }
};

// User and password for the databases opened (and created) here.
struct Acceso {
    QString usuario = QStringLiteral("SYSDBA");
    QString clave;
};
Acceso &Credenciales();

struct Opciones {
    bool datosEjemplo = true;
    int articulos = 120;
    int clientes = 40;
    bool integrarInventario = true;   // registry INTEG_IN_PV
    bool integrarCxC = true;          // registry INTEG_CC_PV
    QString metodoCosteo = QStringLiteral("P");
    // Leaves the file with forced writes off (commits do not wait for the disk):
    // for throwaway test databases. The loading itself always runs that way.
    bool escriturasAsincronas = false;
};

// Paths: carpeta + "/System/Config.fdb" and carpeta + "/" + nombreCorto + ".FDB".
QString RutaConfiguracion(const QString &carpeta);
QString RutaEmpresa(const QString &carpeta, const QString &nombreCorto);

// Short names are letters, digits, '_' and '-' (they name a file).
bool NombreCortoValido(const QString &nombreCorto);

// Creates carpeta/System/Config.fdb with one EMPRESAS row per short name.
// Refuses when the file exists. Databases are created in local folders only
// (a server reaches them there by "host/port:path").
Resultado CrearBaseConfiguracion(const QString &carpeta, const QStringList &empresas,
                                 bool escriturasAsincronas = false);

// Creates carpeta/<nombreCorto>.FDB with every object and, when asked, the sample
// data. Refuses when the file exists; on failure no file is left behind.
Resultado CrearEmpresa(const QString &carpeta, const QString &nombreCorto, const Opciones &o = {});

// Registry values under PreferenciasEmpresa (created when missing). The value
// must be short plain text (letters, digits, blanks, '_', '-', '.').
Resultado FijarRegistro(const QString &rutaEmpresa, const QString &nombre, const QString &valor);
Resultado FijarIntegracion(const QString &rutaEmpresa, bool inventario, bool cxc);

// ---- The point of sale ------------------------------------------------------

struct LineaDocto {
    int articuloId = 0;
    double unidades = 1;
    double precioConImpuesto = 0;  // unit price including tax (PRECIO_UNITARIO_IMPTO)
    double pctjeDescuento = 0;     // PCTJE_DSCTO
    double pctjeImpuesto = 16;
    int detOrigenId = 0;           // line of the source document; 0: the first with the same article
};

struct CobroDocto {
    int formaCobroId = 0;
    double importe = 0;
};

struct Documento {
    char tipo = 'V';        // DOCTOS_PV.TIPO_DOCTO: 'V','v','D','O','F','C','P','R','I','o'
    int clienteId = 0;      // 0: the walk-in customer of the registry
    QDate fecha;            // null: today
    QVector<LineaDocto> lineas;
    QVector<CobroDocto> cobros;
    int origenId = 0;       // source document (the sale a return comes from): linked with its lines
    // Totals as given instead of those worked out from the lines.
    std::optional<double> importeNeto;
    std::optional<double> totalImpuestos;
};

// Inserts the document with its lines, payments and links in one transaction and
// returns its id. Totals from the lines: each line's amount is units times price
// less its discount, rounded to cents; the total is their sum; IMPORTE_NETO is
// the sum of the amounts without tax, TOTAL_IMPUESTOS the rest. The payments go
// through any trigger on DOCTOS_PV_COBROS (the wallet's balance check included).
Resultado CrearDocumento(const QString &rutaEmpresa, const Documento &d);

// Posts through EXECUTE PROCEDURE APLICA_DOCTO_PV in one transaction, posted
// already or not: what a second posting does is the procedure's business.
// Refused only when the document does not exist.
Resultado Aplicar(const QString &rutaEmpresa, int doctoPvId);
// Unposts through EXECUTE PROCEDURE DESAPLICA_DOCTO_PV and then marks the
// document not posted (APLICADO 'N'), as the point of sale does, posted or not.
// Refused only when the document does not exist.
Resultado Desaplicar(const QString &rutaEmpresa, int doctoPvId);

// A payment row added to a document, or an existing one changed.
Resultado AgregarCobro(const QString &rutaEmpresa, int doctoPvId, int formaCobroId, double importe);
Resultado CambiarCobro(const QString &rutaEmpresa, int doctoPvCobroId, int formaCobroId, double importe);

// A customer (with its LIBRES_CLIENTES row when asked) and an article with its
// keys (the first is the main key, role 17; the others role 18). The name is
// written through F_DuplicarApostrofos, so any text is fine.
Resultado CrearCliente(const QString &rutaEmpresa, const QString &nombre, int tipoClienteId,
                       bool conLibres = true);
Resultado CrearArticulo(const QString &rutaEmpresa, const QString &nombre, int lineaArticuloId,
                        const QStringList &claves, bool activo = true);

// ---- Small readers ----------------------------------------------------------

// Runs one statement (in its own transaction, committed on success).
Resultado Ejecutar(const QString &ruta, const QString &sql);

struct Consulta {
    bool ok = false;
    QString error;
    db::Recordset rs;  // every row, readable after the connection is gone
};
Consulta Consultar(const QString &ruta, const QString &sql);

// The first field of the first row; NULL when there is no row. A failed query
// also reads as NULL, so a caller that must not take a failure for "nothing
// there" passes error: it is set to the database's text on failure, cleared
// otherwise.
db::Valor LeerValor(const QString &ruta, const QString &sql, QString *error = nullptr);

// Id of the first row of tabla whose NOMBRE equals nombre (0 when none), for the
// catalogues: MONEDAS, FORMAS_COBRO, TIPOS_CLIENTES, CLIENTES, GRUPOS_LINEAS,
// LINEAS_ARTICULOS, ARTICULOS. 0 also when the query failed or the table is not
// one of those; error, when given, tells which.
int IdPorNombre(const QString &rutaEmpresa, const QString &tabla, const QString &nombre,
                QString *error = nullptr);

} // namespace sx::erpsim
