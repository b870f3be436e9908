// SPDX-License-Identifier: Apache-2.0
#include "main/ConfigGrid.h"

#include "config/Configuracion.h"
#include "db/EstadoConexion.h"
#include "main/Grid.h"
#include "monedero/Movimientos.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace sx {

namespace {

// One column's definition. Rows in kListas give the first nine fields, and only money and date
// columns add formato. F_DefinirColumnas applies the optional parts only when they differ from the
// defaults: tipo when it is not Texto, combo only with that tipo, an empty default when
// defectoVacio is set, and formato when it is not "".
struct DefColumna {
    const char *key;
    const char *caption;
    int ancho; // -1: the grid's default
    bool visible;
    Alineacion encabezado;
    Alineacion celda;
    TipoCelda tipo;
    // Name of a list registered with AddCombo. It is passed to SetColType only for columns whose
    // tipo is not Texto, and it is "" everywhere else.
    const char *combo;
    bool defectoVacio; // default value "" (empty text)
    const char *formato = ""; // numeric display format
};

// A list key with its columns, in the order AddCol creates them.
struct DefLista {
    const char *clave;
    std::initializer_list<DefColumna> columnas;
};

// Short aliases so each row of kListas fits on one line; nothing else uses them.
constexpr Alineacion I = Alineacion::Izquierda;
constexpr Alineacion C = Alineacion::Centro;
constexpr Alineacion D = Alineacion::Derecha;
constexpr TipoCelda T = TipoCelda::Texto;
constexpr TipoCelda X = TipoCelda::Casilla;
constexpr TipoCelda L = TipoCelda::Lista;
// The screen's one date form, and money with the company's currency symbol
// (the mark is replaced by the symbol when the columns are made).
constexpr const char *kFecha = "dd/MM/yyyy";
// The first character is U+00A4, the generic currency sign. F_DefinirColumnas replaces it with
// SimboloMoneda(), so a symbol "$" gives "$#,##0.00", and an empty symbol leaves "#,##0.00".
constexpr const char *kDinero = "\u00a4#,##0.00";

// The keys here must equal the k... constants of ConfigGrid.h character for character, because
// F_DefinirColumnas compares the strings. Rows with an empty caption, width -1 and visible false
// are hidden id columns that travel with each row.
const DefLista kListas[] = {
    {"LISTA_POLITICAS_MONEDERO",
     {{"NOMBRE", "Nombre", 200, true, I, I, T, "", false},
      {"PCTJE_MONEDERO", "Pctje Monedero", 110, true, I, D, T, "", false},
      {"ACTIVO", "Activo", 70, true, I, C, X, "", false},
      {"POLITICA_MONEDERO_ID", "", -1, false, I, I, T, "", false}}},
    {"LISTA_FORMAS_COBRO",
     {{"NOMBRE", "Nombre", 250, true, I, I, T, "", false},
      {"FORMA_COBRO_ID", "Forma cobro Id", -1, false, I, I, T, "", false},
      {"USAR_MONEDERO", "Usar para monedero", 130, true, C, C, X, "", false}}},
    {"LISTA_TIPOS_CLIENTES",
     {{"NOMBRE", "Nombre", 250, true, I, I, T, "", false},
      {"USAR_MONEDERO", "Usar para monedero", 130, true, C, C, X, "", false},
      {"TIPO_CLIENTE_ID", "Tipo Cliente Id", -1, false, I, I, T, "", false}}},
    {"LISTA_SALDOS_CLIENTES",
     {{"NOMBRE", "Nombre", 280, true, I, I, T, "", false},
      {"TIPO_CLIENTE", "Tipo de cliente", 170, true, I, I, T, "", false},
      {"SALDO", "Saldo", 110, true, D, D, T, "", false, kDinero},
      {"FECHA_ULT_MOVTO", "Último movimiento", 130, true, C, C, T, "", false, kFecha},
      {"CLIENTE_ID", "", -1, false, I, I, T, "", false}}},
    {"ESTADO_CUENTA_MONEDERO",
     {{"FECHA", "Fecha", 90, true, C, C, T, "", false, kFecha},
      {"FOLIO", "Folio", 90, true, I, I, T, "", false},
      {"TIPO", "Documento", 130, true, I, I, T, "", false},
      {"LINEA", "Renglón", 60, true, D, D, T, "", false},
      {"ARTICULO", "Artículo", 230, true, I, I, T, "", false},
      {"PCTJE_MONEDERO", "Pctje", 60, true, D, D, T, "", false},
      {"ABONO", "Abono", 90, true, D, D, T, "", false, kDinero},
      {"CARGO", "Cargo", 90, true, D, D, T, "", false, kDinero},
      {"SALDO", "Saldo", 100, true, D, D, T, "", false, kDinero},
      {"DOCTO_PV_ID", "", -1, false, I, I, T, "", false}}},
    {"LISTA_EMPRESAS",
     {{"NOMBRE_CORTO", "Nombre", 200, true, I, I, T, "", false}, {"EMPRESA_ID", "ID", -1, false, I, I, T, "", false}}},
    {"MONEDERO_GRUPOS",
     {{"GRUPO_LINEA_ID", "Nombre", 300, true, I, I, L, "CBOGRUPOS", false},
      {"PCTJE_MONEDERO", "Monedero (%)", 100, true, D, D, T, "", false},
      {"MONEDERO_ART_GRUPO_ID", "", -1, false, I, I, T, "", false}}},
    {"MONEDERO_LINEAS",
     {{"LINEA_ARTICULO_ID", "Nombre", 300, true, I, I, L, "CBOLINEAS", true},
      {"PCTJE_MONEDERO", "Monedero (%)", 100, true, D, D, T, "", false},
      {"MONEDERO_ART_LINEA_ID", "", -1, false, I, I, T, "", false}}},
    {"MONEDERO_ARTICULOS",
     {{"CLAVE_ARTICULO", "Clave", 70, true, I, I, T, "", false},
      {"NOMBRE_ARTICULO", "Nombre", 230, true, I, I, T, "", false},
      {"PCTJE_MONEDERO", "Monedero (%)", 100, true, D, D, T, "", false},
      {"MONEDERO_ART_ID", "", -1, false, I, I, T, "", false},
      {"ARTICULO_ID", "", -1, false, I, I, T, "", false}}},
};

// Chosen once per process: a function-local static is initialised on the first call, so fonts
// installed later are not seen. The first candidate present (case-insensitive) wins, and if none
// is present the system's general font family is used.
QString familiaTahoma()
{
    static const QString familia = [] {
        const QStringList disponibles = QFontDatabase::families();
        // Verdana and DejaVu Sans share Tahoma's humanist design and x-height.
        for (const char *f : {"Tahoma", "Verdana", "DejaVu Sans", "Liberation Sans", "Noto Sans"})
            if (disponibles.contains(QLatin1String(f), Qt::CaseInsensitive))
                return QString::fromLatin1(f);
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return familia;
}

} // namespace

// A new QFont on each call. The size is in points and may be fractional.
QFont FuenteTahoma(qreal puntos, bool negrita)
{
    QFont f(familiaTahoma());
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

// Example: a fallback font 15 px high gives 19, and one 11 px high gives the minimum of 16.
int AltoFilaGrid()
{
    // 16 px fits Tahoma 8; a fallback font with a taller line gets room for it.
    const QFontMetrics fm(FuenteTahoma(8));
    return std::max(16, fm.height() + 4);
}

// Adds the columns defined in kListas for clave to the grid, after its extra settings. A null grid
// does nothing, and a key with no entry in kListas gets no columns. The combo lists are registered
// before the columns that name them in SetColType.
void F_DefinirColumnas(Grid *grid, const QString &clave)
{
    if (!grid)
        return;
    // The company list starts with no grid lines. A stored "Lineas" preference, applied later by
    // F_AplicarPreferenciasGrid, can still replace this.
    if (clave == kListaEmpresas)
        grid->SetGridLines(LineasGrid::Ninguna);
    if (clave == kMonederoGrupos)
        grid->AddCombo(QStringLiteral("CBOGRUPOS")); // replaces one of that name: never two
    else if (clave == kMonederoLineas)
        grid->AddCombo(QStringLiteral("CBOLINEAS"));

    // Linear search. The first list whose key matches is built, and the return after it stops the
    // scan.
    for (const DefLista &lista : kListas) {
        if (clave != QLatin1String(lista.clave))
            continue;
        for (const DefColumna &d : lista.columnas) {
            // AddCol returns the column number that the Set... calls below use. The caption is
            // read as UTF-8 because captions carry accented letters; keys are plain ASCII.
            const int col = grid->AddCol(QString::fromLatin1(d.key), QString::fromUtf8(d.caption), d.ancho,
                                         d.encabezado, d.visible);
            grid->SetColCellAlign(col, d.celda);
            if (d.tipo != TipoCelda::Texto)
                grid->SetColType(col, d.tipo, QString::fromLatin1(d.combo));
            // Set only for the MONEDERO_LINEAS list column. The default is an empty text rather
            // than a null QString.
            if (d.defectoVacio)
                grid->SetColDefault(col, QString(QLatin1String("")));
            // A non-empty C string means a display format was given.
            if (*d.formato) {
                QString formato = QString::fromUtf8(d.formato);
                // Example: kDinero "¤#,##0.00" loses the sign with mid(1) and gets the symbol in
                // front. Date formats do not start with the sign and pass unchanged.
                if (formato.startsWith(QChar(0xa4)))
                    formato = SimboloMoneda() + formato.mid(1);
                grid->SetColFormat(col, formato);
            }
        }
        return;
    }
}

// Applies the preferences described in ConfigGrid.h. With an empty objectName every read returns
// an empty text, so only the header alignment step has an effect, aligning all headers left.
// Example: user "caja1" reads the key "ColCAJA1".
void F_AplicarPreferenciasGrid(Grid *grid)
{
    if (!grid)
        return;
    const QString seccion = grid->objectName();
    const QString usuario = sx::db::Estado().UsuarioSesion.toUpper();
    auto leer = [&](const char *palabra) {
        if (seccion.isEmpty())
            return QString();
        return LeerConfig(kAppVelso, seccion, QLatin1String(palabra) + usuario).trimmed();
    };

    grid->SetColLayout(leer("Col"));
    grid->SetSortText(leer("Sort"));

    const QString lineas = leer("Lineas");
    // Any other value, empty included, leaves the lines as they already are: Ambas from
    // F_ConfigurarGrid, or none for the company list.
    if (lineas == QLatin1String("H"))
        grid->SetGridLines(LineasGrid::Horizontales);
    else if (lineas == QLatin1String("V"))
        grid->SetGridLines(LineasGrid::Verticales);
    else if (lineas == QLatin1String("A"))
        grid->SetGridLines(LineasGrid::Ambas);

    // Only an exact "C" (after trimming, case-sensitive) centres the headers.
    const Alineacion a = leer("AlineacionColumnas") == QLatin1String("C") ? Alineacion::Centro
                                                                          : Alineacion::Izquierda;
    // Column numbers are 1-based, so the loop runs 1..ColCount.
    for (int col = 1; col <= grid->ColCount(); ++col)
        grid->SetColHeaderAlign(col, a);
}

// Drawing is suspended and the grid hidden while it is rebuilt. Clear runs first, so columns of an
// earlier key do not remain. The common lines and fonts come before the columns and preferences,
// so a stored "Lineas" value overrides them, and the row height is set after the fonts.
void F_ConfigurarGrid(Grid *grid, const QString &clave)
{
    if (!grid)
        return;
    grid->SuspendDrawing();
    grid->setVisible(false);
    grid->Clear();
    grid->SetGridLines(LineasGrid::Ambas);
    grid->SetCellFont(FuenteTahoma(8, false));
    grid->SetHeaderFont(FuenteTahoma(8, true));
    F_DefinirColumnas(grid, clave);
    F_AplicarPreferenciasGrid(grid);
    grid->SetDefaultRowHeight(AltoFilaGrid());
    grid->ResumeDrawing();
    grid->setVisible(true);
}

} // namespace sx
