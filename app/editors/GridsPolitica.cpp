// SPDX-License-Identifier: Apache-2.0
#include "editors/GridsPolitica.h"

#include "db/Driver.h"
#include "db/Numeros.h"
#include "db/Sentencias.h"
#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "ui/Entrada.h"


namespace sx {

namespace {

// Fills the grids that edit a wallet policy's percentages by item group, item line and article,
// and turns their rows back into lists for saving. The group and line lists that feed the grid
// combos come from ERP recordsets cached in statics. The rows a policy has saved come from a
// read-only connection with the policy id appended to the query and sorted by name. Each
// F_Preparar function configures its grid, fills its combo (articles have none) and then loads the
// rows, in that order. The save functions convert the grid with RenglonesDeGrid and hand the rows
// to GuardarSet on the caller's connection.
const QString kPctje = QStringLiteral("PCTJE_MONEDERO");

// The ERP's groups and lines, read once and kept between calls.
db::Recordset &CacheGrupos()
{
    static db::Recordset rs;
    return rs;
}

db::Recordset &CacheLineas()
{
    static db::Recordset rs;
    return rs;
}

bool llenarLista(ListaCombo *destino, bool recargar, db::Recordset &cache, const QString &consulta,
                 const QString &orden, const QString &campoId)
{
    if (recargar)
        cache = db::Recordset();
    bool leidas = false;
    if (!cache.abierto()) {
        db::Conexion c;
        if (db::F_ConectarBD(c, db::BD_EMPRESA, false)) {
            if (db::F_EjecutarSQL(c, consulta, &cache, false)) {
                // Only a read that returned rows counts as success; an empty table returns false
                // and fills nothing.
                leidas = cache.recordCount() > 0;
                if (!orden.isEmpty())
                    cache.setSort(orden);
            }
            // Detached before disconnecting so the cached rows outlive the connection.
            cache.detach();
            db::F_DesconectarBD(c, false);
        }
    }
    if (!leidas || !destino)
        return leidas;
    for (cache.moveFirst(); !cache.eof(); cache.moveNext())
        destino->AddItem(cache.campo(QStringLiteral("NOMBRE")).aTexto(), cache.campo(campoId).aEntero());
    destino->AutoAdjustWidth();
    return true;
}

bool cargarPolitica(Grid *grid, const QString &consulta, int politicaId, const QString &orden)
{
    if (!grid)
        return false;
    db::Conexion c;
    // Only reads: the transaction is never committed and goes with the connection.
    if (!db::F_ConectarBD(c, db::BD_EMPRESA, true))
        return false;
    db::Recordset rs;
    // The query ends with "POLITICA_MONEDERO_ID = ", so the id is appended as a number, for
    // example 7 gives "= 7".
    const bool ok = db::F_EjecutarSQL(c, consulta + QString::number(politicaId), &rs, false);
    rs.detach();
    // An empty result still returns true and leaves the grid as it was.
    if (ok && rs.recordCount() > 0) {
        rs.setSort(orden);
        grid->FillFromRS(rs);
    }
    return ok;
}

} // namespace

bool F_LlenarGrupos(ListaCombo *destino, bool recargar)
{
    return llenarLista(destino, recargar, CacheGrupos(),
                       QStringLiteral("SELECT GRUPO_LINEA_ID, NOMBRE, ES_PREDET FROM GRUPOS_LINEAS "), QString(),
                       QStringLiteral("GRUPO_LINEA_ID"));
}

bool F_LlenarLineas(ListaCombo *destino, bool recargar)
{
    return llenarLista(destino, recargar, CacheLineas(),
                       QStringLiteral("SELECT LINEA_ARTICULO_ID, NOMBRE, GRUPO_LINEA_ID, ES_PREDET, '' AS "
                                      "NOMBRE_GRUPO FROM LINEAS_ARTICULOS "),
                       QStringLiteral("NOMBRE ASC"), QStringLiteral("LINEA_ARTICULO_ID"));
}

bool F_CargarGruposPolitica(Grid *grid, int politicaId)
{
    return cargarPolitica(grid,
                          QStringLiteral("SELECT A.MONEDERO_ART_GRUPO_ID, A.GRUPO_LINEA_ID, A.PCTJE_MONEDERO, "
                                         "B.NOMBRE AS NOMBRE_GRUPO FROM KVR_MONEDERO_ARTS_GRUPOS A INNER JOIN "
                                         "GRUPOS_LINEAS B ON (A.GRUPO_LINEA_ID=B.GRUPO_LINEA_ID) WHERE "
                                         "POLITICA_MONEDERO_ID = "),
                          politicaId, QStringLiteral("NOMBRE_GRUPO ASC"));
}

bool F_CargarLineasPolitica(Grid *grid, int politicaId)
{
    return cargarPolitica(grid,
                          QStringLiteral("SELECT A.MONEDERO_ART_LINEA_ID, A.LINEA_ARTICULO_ID, A.PCTJE_MONEDERO, "
                                         "B.NOMBRE AS NOMBRE_LINEA  FROM KVR_MONEDERO_ARTS_LINEAS A INNER JOIN "
                                         "LINEAS_ARTICULOS B ON (A.LINEA_ARTICULO_ID=B.LINEA_ARTICULO_ID) WHERE "
                                         "POLITICA_MONEDERO_ID = "),
                          politicaId, QStringLiteral("NOMBRE_LINEA ASC"));
}

bool F_CargarArticulosPolitica(Grid *grid, int politicaId)
{
    return cargarPolitica(grid,
                          QStringLiteral("SELECT A.MONEDERO_ART_ID, A.CLAVE_ARTICULO, A.PCTJE_MONEDERO, B.NOMBRE AS "
                                         "NOMBRE_ARTICULO, A.ARTICULO_ID FROM KVR_MONEDERO_ARTS A INNER JOIN "
                                         "ARTICULOS B ON (A.ARTICULO_ID=B.ARTICULO_ID) WHERE POLITICA_MONEDERO_ID = "),
                          politicaId, QStringLiteral("NOMBRE_ARTICULO ASC"));
}

void F_PrepararGridGrupos(Grid *grid, int politicaId)
{
    F_ConfigurarGrid(grid, kMonederoGrupos);
    // The combo is filled with recargar set, so every grid preparation reads the groups again.
    F_LlenarGrupos(grid->Combo(kComboGrupos), true);
    F_CargarGruposPolitica(grid, politicaId);
}

void F_PrepararGridLineas(Grid *grid, int politicaId)
{
    F_ConfigurarGrid(grid, kMonederoLineas);
    F_LlenarLineas(grid->Combo(kComboLineas), true);
    F_CargarLineasPolitica(grid, politicaId);
}

void F_PrepararGridArticulos(Grid *grid, int politicaId)
{
    F_ConfigurarGrid(grid, kMonederoArticulos);
    F_CargarArticulosPolitica(grid, politicaId);
}

QList<PorcentajeRenglon> RenglonesDeGrid(const Grid *grid, SetPolitica set)
{
    QList<PorcentajeRenglon> renglones;
    if (!grid)
        return renglones;
    // The id column follows the set: groups use GRUPO_LINEA_ID, lines LINEA_ARTICULO_ID, and
    // articles ARTICULO_ID.
    const QString columnaId = set == SetPolitica::Grupos ? QStringLiteral("GRUPO_LINEA_ID")
        : set == SetPolitica::Lineas                     ? QStringLiteral("LINEA_ARTICULO_ID")
                                                         : QStringLiteral("ARTICULO_ID");
    // Grid rows are numbered from 1 up to RowCount, and each row keeps its number so a message can
    // point at it.
    for (int f = 1; f <= grid->RowCount(); ++f) {
        PorcentajeRenglon r;
        r.fila = f;
        r.id = db::ValorEntero(grid->CellValue(f, columnaId).toString());
        if (set == SetPolitica::Articulos)
            r.clave = grid->CellText(f, QStringLiteral("CLAVE_ARTICULO"));
        const QString pctje = grid->CellText(f, kPctje);
        r.pctje = PorcentajeDeTexto(pctje);
        // The blank flag separates an empty cell from one that holds a percentage; "  " is blank,
        // while "0" is not.
        r.vacio = pctje.trimmed().isEmpty();
        renglones << r;
    }
    return renglones;
}

bool F_GuardaGruposMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId, bool *insercionFallida)
{
    // The grid is turned into rows here, and the save proper runs in GuardarSet on the caller's
    // connection, which reports a failed insert through insercionFallida.
    return GuardarSet(PcnConexion, SetPolitica::Grupos, politicaId, RenglonesDeGrid(grid, SetPolitica::Grupos),
                        insercionFallida);
}

bool F_GuardaLineasMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId, bool *insercionFallida)
{
    return GuardarSet(PcnConexion, SetPolitica::Lineas, politicaId, RenglonesDeGrid(grid, SetPolitica::Lineas),
                        insercionFallida);
}

bool F_GuardaArticulosMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId,
                               bool *insercionFallida)
{
    return GuardarSet(PcnConexion, SetPolitica::Articulos, politicaId,
                        RenglonesDeGrid(grid, SetPolitica::Articulos), insercionFallida);
}

} // namespace sx
