#pragma once
// The three percentage grids of a wallet policy (line groups, article lines,
// articles): their cell lists, loading a policy's rows into them, and writing
// them back inside the policy's save transaction.
#include <QString>

namespace sx {

class Grid;
class ListaCombo;

namespace db {
class Conexion;
}

inline const QString kComboGrupos = QStringLiteral("CBOGRUPOS");
inline const QString kComboLineas = QStringLiteral("CBOLINEAS");

// The columns a row needs to be complete, one text per grid (F_ValidarRenglones).
inline const QString kRequeridosGrupos = QStringLiteral("GRUPO_LINEA_ID,PCTJE_MONEDERO");
inline const QString kRequeridosLineas = QStringLiteral("LINEA_ARTICULO_ID,PCTJE_MONEDERO");
inline const QString kRequeridosArticulos = QStringLiteral("ARTICULO_ID,NOMBRE_ARTICULO,PCTJE_MONEDERO");

// A percentage as the program holds it: the leading number of the text (empty
// or not a number gives 0) in single precision.
float F_PorcentajeDeTexto(const QString &texto);
// Whether a percentage fits the policy tables' column (NUMERIC(9,6), never
// negative): 0 up to below 1000 as single precision holds it. A value too big
// for single precision (pasted "1e39") does not fit either.
bool F_PorcentajeCabe(float valor);
inline const QString kMsgPorcentajeNegativo = QStringLiteral(
    "El porcentaje del monedero debe ser igual o mayor a cero. Por favor corrijalo antes de continuar.");
inline const QString kMsgPorcentajeGrande =
    QStringLiteral("El porcentaje del monedero debe ser menor a 1000. Por favor corrijalo antes de continuar.");
// The message for a percentage that does not fit; empty when it fits.
QString F_MensajePorcentaje(float valor);

// A single-precision number as a plain SQL literal with a point and at most
// seven significant digits ("12.5", "12.34568"; never an exponent).
QString F_NumeroSql(float valor);

// Fill a cell list with the ERP's line groups (in the order the database gives)
// or article lines (by name): one item per row, text NOMBRE, value the id. The
// rows are read once and kept for the next call; recargar reads them again.
// Items are added only when this call read rows; true then. A failed read has
// shown its message.
bool F_LlenarGrupos(ListaCombo *destino, bool recargar);
bool F_LlenarLineas(ListaCombo *destino, bool recargar);

// Append the stored rows of policy politicaId to the grid, in name order. True
// when the query ran (a failure has shown its message and adds nothing).
bool F_CargarGruposPolitica(Grid *grid, int politicaId);
bool F_CargarLineasPolitica(Grid *grid, int politicaId);
bool F_CargarArticulosPolitica(Grid *grid, int politicaId);

// Grid settings, cell list and stored rows of one grid.
void F_PrepararGridGrupos(Grid *grid, int politicaId);
void F_PrepararGridLineas(Grid *grid, int politicaId);
void F_PrepararGridArticulos(Grid *grid, int politicaId);

enum class SetPolitica { Grupos, Lineas, Articulos };
// The first grid row that the save of that set would write whose percentage
// does not fit (F_PorcentajeCabe); 0 when every such row fits.
int F_RenglonPorcentajeInvalido(const Grid *grid, SetPolitica set);

// Replace the policy's rows of one set by the grid's rows, on the save's open
// connection and transaction. Groups and lines need an id above 1, articles
// above 0; other rows are skipped. A failed delete has shown its message; a
// failed insert (run silent) leaves its translation in UltimoError and sets
// *insercionFallida. False on the first failure.
bool F_GuardaGruposMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId,
                            bool *insercionFallida = nullptr);
bool F_GuardaLineasMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId,
                            bool *insercionFallida = nullptr);
bool F_GuardaArticulosMonedero(db::Conexion &PcnConexion, const Grid *grid, int politicaId,
                               bool *insercionFallida = nullptr);

} // namespace sx
