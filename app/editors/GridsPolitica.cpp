#include "editors/GridsPolitica.h"

#include "db/Driver.h"
#include "db/Numeros.h"
#include "db/Sentencias.h"
#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "ui/Entrada.h"

#include <algorithm>
#include <cmath>

namespace sx {

namespace {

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
                leidas = cache.recordCount() > 0;
                if (!orden.isEmpty())
                    cache.setSort(orden);
            }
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
    const bool ok = db::F_EjecutarSQL(c, consulta + QString::number(politicaId), &rs, false);
    rs.detach();
    if (ok && rs.recordCount() > 0) {
        rs.setSort(orden);
        grid->FillFromRS(rs);
    }
    return ok;
}

struct DefinicionSet {
    const char *tabla;
    const char *columnaId; // the grid column holding the group, line or article id
    const char *insercion; // up to the values of the row
    qint64 idMinimo;       // a row is written when its id is above this
    bool conClave;
};

bool guardar(db::Conexion &c, const Grid *grid, int politicaId, const DefinicionSet &d, bool *insercionFallida)
{
    if (insercionFallida)
        *insercionFallida = false;
    const QString politica = QString::number(politicaId);
    if (!db::F_EjecutarSQL(c,
                           QStringLiteral("DELETE FROM ") + QLatin1String(d.tabla)
                               + QStringLiteral(" WHERE POLITICA_MONEDERO_ID = ") + politica,
                           nullptr, false))
        return false;
    if (!grid)
        return true;
    const QString columnaId = QLatin1String(d.columnaId);
    for (int f = 1; f <= grid->RowCount(); ++f) {
        const qint64 id = db::ValorEntero(grid->CellValue(f, columnaId).toString());
        if (id <= d.idMinimo)
            continue;
        const QString pctje = F_NumeroSql(F_PorcentajeDeTexto(grid->CellText(f, kPctje)));
        QString valores = QStringLiteral("(-1,") + politica + QLatin1Char(',') + QString::number(id);
        if (d.conClave)
            valores += QStringLiteral(",'") + F_DuplicarApostrofos(grid->CellText(f, QStringLiteral("CLAVE_ARTICULO")))
                + QStringLiteral("', ") + pctje + QLatin1Char(')');
        else
            valores += QLatin1Char(',') + pctje + QLatin1Char(')');
        if (!db::F_EjecutarSQL(c, QLatin1String(d.insercion) + valores, nullptr, true)) {
            if (insercionFallida)
                *insercionFallida = true;
            return false;
        }
    }
    return true;
}

const DefinicionSet kGrupos{"KVR_MONEDERO_ARTS_GRUPOS", "GRUPO_LINEA_ID",
                            "INSERT INTO KVR_MONEDERO_ARTS_GRUPOS (MONEDERO_ART_GRUPO_ID, "
                            "POLITICA_MONEDERO_ID,GRUPO_LINEA_ID, PCTJE_MONEDERO) VALUES ",
                            1, false};
const DefinicionSet kLineas{"KVR_MONEDERO_ARTS_LINEAS", "LINEA_ARTICULO_ID",
                            "INSERT INTO KVR_MONEDERO_ARTS_LINEAS (MONEDERO_ART_LINEA_ID, "
                            "POLITICA_MONEDERO_ID,LINEA_ARTICULO_ID, PCTJE_MONEDERO) VALUES ",
                            1, false};
const DefinicionSet kArticulos{"KVR_MONEDERO_ARTS", "ARTICULO_ID",
                               "INSERT INTO KVR_MONEDERO_ARTS (MONEDERO_ART_ID, POLITICA_MONEDERO_ID,ARTICULO_ID, "
                               "CLAVE_ARTICULO, PCTJE_MONEDERO) VALUES ",
                               0, true};

const DefinicionSet &definicion(SetPolitica set)
{
    switch (set) {
    case SetPolitica::Grupos: return kGrupos;
    case SetPolitica::Lineas: return kLineas;
    default: return kArticulos;
    }
}

} // namespace

int F_RenglonPorcentajeInvalido(const Grid *grid, SetPolitica set)
{
    if (!grid)
        return 0;
    const DefinicionSet &d = definicion(set);
    const QString columnaId = QLatin1String(d.columnaId);
    for (int f = 1; f <= grid->RowCount(); ++f) {
        if (db::ValorEntero(grid->CellValue(f, columnaId).toString()) <= d.idMinimo)
            continue; // not written, so not checked
        if (!F_PorcentajeCabe(F_PorcentajeDeTexto(grid->CellText(f, kPctje))))
            return f;
    }
    return 0;
}

float F_PorcentajeDeTexto(const QString &texto)
{
    return static_cast<float>(db::ValorNumerico(texto));
}

bool F_PorcentajeCabe(float valor) { return std::isfinite(valor) && valor >= 0.0f && valor < 1000.0f; }

QString F_MensajePorcentaje(float valor)
{
    if (F_PorcentajeCabe(valor))
        return {};
    return valor < 0.0f ? kMsgPorcentajeNegativo : kMsgPorcentajeGrande;
}

QString F_NumeroSql(float valor)
{
    if (valor == 0.0f || !std::isfinite(valor))
        return QStringLiteral("0"); // also for -0
    // Seven significant digits, as single precision holds them, never an exponent.
    const double v = valor;
    const int decimales = std::max(0, 6 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    QString texto = QString::number(v, 'f', decimales);
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    return texto;
}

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

bool F_GuardaGruposMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId, bool *insercionFallida)
{
    return guardar(PcnConexion, grid, politicaId, kGrupos, insercionFallida);
}

bool F_GuardaLineasMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId, bool *insercionFallida)
{
    return guardar(PcnConexion, grid, politicaId, kLineas, insercionFallida);
}

bool F_GuardaArticulosMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId,
                               bool *insercionFallida)
{
    return guardar(PcnConexion, grid, politicaId, kArticulos, insercionFallida);
}

} // namespace sx
