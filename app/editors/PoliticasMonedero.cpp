// SPDX-License-Identifier: Apache-2.0
#include "editors/PoliticasMonedero.h"

#include "db/Driver.h"
#include "db/Numeros.h"
#include "db/Sentencias.h"
#include "editors/AbrirDesdeLista.h"
#include "editors/Buscar.h"
#include "editors/EdicionGrids.h"
#include "editors/GridsPolitica.h"
#include "main/Listas.h"
#include "main/Principal.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sx {

namespace {

// Column keys shared by the handlers: kPctje is the cell senalarFalla points at and the column
// whose typing is filtered to numbers, while the two article keys are the columns that trigger
// lookups in the article grid.
const QString kPctje = QStringLiteral("PCTJE_MONEDERO");
const QString kNombreArticulo = QStringLiteral("NOMBRE_ARTICULO");
const QString kClaveArticulo = QStringLiteral("CLAVE_ARTICULO");

// Shown by finEdicion when a typed article key or name finds no article. The cell editor stays
// open so F4 can then search for the text.
const QString kMsgNombreArticulo = QStringLiteral("El nombre del artículo no existe. Por favor pulse F4 para buscar.");
const QString kMsgClaveArticulo = QStringLiteral("La clave del artículo no existe. Por favor pulse F4 para buscar.");

// Builds a page owned by the tab widget, holding one Grid that fills it through a vertical layout,
// and appends the page as a new tab. Tabs therefore get indexes in call order, and the
// constructor's three calls must keep the order 0 groups, 1 lines, 2 articles that GridActual and
// senalarFalla assume.
Grid *nuevaGrid(QTabWidget *tab, const QString &nombre, const QString &titulo)
{
    auto *pagina = new QWidget(tab);
    auto *grid = new Grid(pagina);
    grid->setObjectName(nombre);
    auto *capa = new QVBoxLayout(pagina);
    capa->addWidget(grid);
    tab->addTab(pagina, titulo);
    return grid;
}

} // namespace

// The definition given to EditorBase holds, in order, the form key, the object name of the action
// label, the caption for a new record, the window title and the name of the first field. The
// constructor reads the label name and the caption back through Definicion().
PoliticasMonedero::PoliticasMonedero(QWidget *duenio)
    : EditorBase({kForma, QStringLiteral("LblAccionPoliticaMonedero"), QStringLiteral("Nueva política monedero"),
                  QStringLiteral("Política Saldexa"), QStringLiteral("TxtNombrePolitica")},
                 duenio)
{
    setWindowTitle(QStringLiteral("Política para el Saldexa"));

    auto *accion = new QLabel(Definicion().captionNuevo, this);
    accion->setObjectName(Definicion().etiquetaAccion);
    QFont negrita = accion->font();
    negrita.setBold(true);
    // The caption is bold at 1.3 times the current size, so a 9 point font becomes 11.7 points.
    negrita.setPointSizeF(negrita.pointSizeF() * 1.3);
    accion->setFont(negrita);

    txtNombre_ = new QLineEdit(this);
    txtNombre_->setObjectName(QStringLiteral("TxtNombrePolitica"));
    txtNombre_->setMaxLength(50); // KVR_POLITICAS_MONEDERO.NOMBRE
    txtPctje_ = new QLineEdit(this);
    txtPctje_->setObjectName(QStringLiteral("TxtMonederoGral"));
    txtPctje_->setAlignment(Qt::AlignRight);
    // Only digits reach the general percentage. The text is turned into a number later by
    // PorcentajeDeTexto when the record is read.
    FiltroEntrada::Instalar(txtPctje_, FiltroEntrada::SoloNumeros);
    chkActiva_ = new QCheckBox(QStringLiteral("A&ctivar monedero"), this);
    chkActiva_->setObjectName(QStringLiteral("ChkActivaMonedero"));

    auto *campos = new QFormLayout;
    AgregarCampo(campos, QStringLiteral("&Nombre:"), txtNombre_);
    AgregarCampo(campos, QStringLiteral("&Monedero general (%):"), txtPctje_);
    // An empty label puts the check box in the field column, under the two text boxes.
    campos->addRow(QString(), chkActiva_);

    tab_ = new QTabWidget(this);
    tab_->setObjectName(QStringLiteral("SSTab1"));
    gridGrupos_ = nuevaGrid(tab_, QStringLiteral("GridMonederoGrupos"), QStringLiteral("&Grupos de líneas"));
    gridLineas_ = nuevaGrid(tab_, QStringLiteral("GridMonederoLineas"), QStringLiteral("&Líneas de artículos"));
    gridArticulos_ = nuevaGrid(tab_, QStringLiteral("GridMonederoArticulos"), QStringLiteral("&Artículos"));

    mnuOpciones_ = new QMenu(this);
    mnuOpciones_->setObjectName(QStringLiteral("MnuOpciones"));
    opNuevo_ = mnuOpciones_->addAction(QStringLiteral("&Nuevo renglón"));
    opNuevo_->setObjectName(QStringLiteral("OpNuevoRenglon"));
    opEliminar_ = mnuOpciones_->addAction(QStringLiteral("&Eliminar renglón"));
    opEliminar_->setObjectName(QStringLiteral("OpEliminarRenglon"));
    // Both menu actions act on the grid of the current tab. That is the grid that was
    // right-clicked, because only the visible grid can be clicked.
    connect(opNuevo_, &QAction::triggered, this, [this] { GridActual()->AddRow(); });
    connect(opEliminar_, &QAction::triggered, this, [this] { F_ElimarFila(GridActual()); });

    auto *ventana = new QVBoxLayout(this);
    ventana->addWidget(accion);
    ventana->addLayout(campos);
    // A stretch factor of 1 gives the tabs all the height left over by the label, the fields and
    // the buttons.
    ventana->addWidget(tab_, 1);
    ventana->addLayout(CrearBotones());

    setTabOrder(txtNombre_, txtPctje_);
    setTabOrder(txtPctje_, chkActiva_);
    setTabOrder(chkActiva_, tab_);

    // Every grid gets the same key and mouse wiring with its own list of required columns. Only
    // the article grid also gets finEdicion, which handles article lookups.
    conectarGrid(gridGrupos_, kRequeridosGrupos);
    conectarGrid(gridLineas_, kRequeridosLineas);
    conectarGrid(gridArticulos_, kRequeridosArticulos);
    connect(gridArticulos_, &Grid::finEdicion, this, &PoliticasMonedero::finEdicion);
    connect(tab_, &QTabWidget::currentChanged, this, &PoliticasMonedero::alElegirPestana);
    // The filter lets eventFilter catch the tab bar gaining focus, for example when Tab leaves the
    // check box, and pass focus on into the grid.
    tab_->tabBar()->installEventFilter(this);
    resize(560, 480);
}

PoliticasMonedero::~PoliticasMonedero()
{
    for (Grid *grid : {gridGrupos_, gridLineas_, gridArticulos_})
        disconnect(grid, nullptr, this, nullptr);
}

void PoliticasMonedero::conectarGrid(Grid *grid, const QString &requeridos)
{
    // Each lambda captures its grid and its required list by value, so one handler serves all
    // three grids. Handlers that receive the key through a pointer can swallow the key by setting
    // it to 0.
    connect(grid, &Grid::teclaAbajo, this,
            [this, grid, requeridos](int *tecla, Qt::KeyboardModifiers) { teclaAbajo(grid, requeridos, tecla); });
    connect(grid, &Grid::teclaPresionada, this,
            [this, grid, requeridos](int *codigo) { teclaPresionada(grid, requeridos, codigo); });
    connect(grid, &Grid::teclaAbajoEditor, this,
            [this, grid](int fila, int col, int *tecla, Qt::KeyboardModifiers) {
                teclaAbajoEditor(grid, fila, col, tecla);
            });
    connect(grid, &Grid::teclaPresionadaEditor, this,
            [this, grid, requeridos](int, int col, int *codigo) {
                teclaPresionadaEditor(grid, requeridos, col, codigo);
            });
    connect(grid, &Grid::botonMouse, this,
            [this, grid](int fila, int col, Qt::MouseButton boton, const QPoint &pos) {
                botonMouse(grid, fila, col, boton, pos);
            });
}

Grid *PoliticasMonedero::GridActual() const
{
    switch (tab_->currentIndex()) {
    case 0: return gridGrupos_;
    case 1: return gridLineas_;
    default: return gridArticulos_;
    }
}

// ---- lifecycle ----------------------------------------------------------------

void PoliticasMonedero::F_InitFormPoliticaMonedero(short PlEstado, Grid *PlObjeto)
{
    txtNombre_->clear();
    EditorBase::Init(PlEstado, PlObjeto);
}

void PoliticasMonedero::F_AbrirPoliticaMonedero(db::Recordset &RsTemp, QWidget *PlForm)
{
    Q_UNUSED(PlForm);
    LlenarRegistro(RsTemp);
}

void PoliticasMonedero::F_CargarGrids()
{
    // All three grids are loaded for the current RegistroId(). CopiarCampos therefore sets the id
    // before calling this.
    F_PrepararGridGrupos(gridGrupos_, RegistroId());
    F_PrepararGridLineas(gridLineas_, RegistroId());
    F_PrepararGridArticulos(gridArticulos_, RegistroId());
}

void PoliticasMonedero::PrepararNuevo()
{
    F_CargarGrids();
    // Rows loaded for a record id held from an earlier policy do not belong here.
    for (Grid *g : {gridGrupos_, gridLineas_, gridArticulos_}) {
        g->RemoveAllRows();
        g->AddRow();
    }
}

QString PoliticasMonedero::ConsultaRegistro(int id) const
{
    // The id is an integer, so it is appended without quoting. CopiarCampos reads the four columns
    // back by name.
    return QStringLiteral("SELECT POLITICA_MONEDERO_ID, NOMBRE, PCTJE_MONEDERO, ACTIVO FROM KVR_POLITICAS_MONEDERO "
                          "WHERE POLITICA_MONEDERO_ID = ")
        + QString::number(id);
}

void PoliticasMonedero::CopiarCampos(db::Recordset &rs)
{
    // The id comes back as a 64-bit value and is narrowed to int, the type the editor keeps.
    setRegistroId(static_cast<int>(rs.campo(QStringLiteral("POLITICA_MONEDERO_ID")).aEntero()));
    txtNombre_->setText(rs.campo(QStringLiteral("NOMBRE")).aTexto());
    txtPctje_->setText(rs.campo(QStringLiteral("PCTJE_MONEDERO")).aTexto());
    // Only 'S' ticks the box. 'N', an empty value or any other text leaves it unticked.
    chkActiva_->setChecked(rs.campo(QStringLiteral("ACTIVO")).aTexto() == QLatin1String("S"));
    // Loaded after setRegistroId so each grid reads the rows of the policy just opened.
    F_CargarGrids();
    // Room for new entries once the policy is unlocked.
    for (Grid *g : {gridArticulos_, gridGrupos_, gridLineas_})
        g->AddRow();
}

RegistroPolitica PoliticasMonedero::LeerRegistro() const
{
    RegistroPolitica r;
    r.estado = EstadoEdicion();
    r.usuario = db::Estado().UsuarioSesion;
    r.datos.id = RegistroId();
    r.datos.nombre = txtNombre_->text(); // as typed, blanks included
    // Converted with PorcentajeDeTexto. The range is not checked here: RegistroPolitica::Validar
    // refuses values outside 0 to below 1000.
    r.datos.pctje = PorcentajeDeTexto(txtPctje_->text());
    r.datos.activa = chkActiva_->isChecked();
    // The set each grid is read as decides later which rows are saved (idMinimo) and whether an
    // article key goes into the insert.
    r.datos.grupos = RenglonesDeGrid(gridGrupos_, SetPolitica::Grupos);
    r.datos.lineas = RenglonesDeGrid(gridLineas_, SetPolitica::Lineas);
    r.datos.articulos = RenglonesDeGrid(gridArticulos_, SetPolitica::Articulos);
    return r;
}

bool PoliticasMonedero::F_ValidarDatos()
{
    const RegistroPolitica r = LeerRegistro();
    // Hard failures stop the save with a warning. The check order is name, length, general
    // percentage, then each grid's rows.
    if (const RegistroPolitica::Falla falla = r.Validar()) {
        MsgBox(falla.mensaje, Icono::Advertencia, Botones::Aceptar, kTituloComun);
        senalarFalla(falla.campo, falla.fila);
        return false;
    }
    // A percentage above 100 gives more than was paid: saved only when confirmed.
    if (const RegistroPolitica::Falla alto = r.PorcentajeMayorA100();
        alto && MsgBox(alto.mensaje, Icono::Pregunta, Botones::SiNo, kTituloComun, Respuesta::No) != Respuesta::Si) {
        senalarFalla(alto.campo, alto.fila);
        return false;
    }
    return true;
}

void PoliticasMonedero::senalarFalla(RegistroPolitica::Campo campo, int fila)
{
    using Campo = RegistroPolitica::Campo;
    switch (campo) {
    case Campo::Nombre: txtNombre_->setFocus(); break;
    case Campo::Porcentaje: txtPctje_->setFocus(); break;
    default: {
        // The row at fault, on its own tab.
        const int pestana = campo == Campo::Grupos ? 0 : campo == Campo::Lineas ? 1 : 2;
        Grid *grid = pestana == 0 ? gridGrupos_ : pestana == 1 ? gridLineas_ : gridArticulos_;
        tab_->setCurrentIndex(pestana);
        // The cursor goes to the row's percentage column, fila being the row number Validar took
        // from the grid.
        grid->SetCurCell(fila, kPctje);
        grid->setFocus();
        break;
    }
    }
}

bool PoliticasMonedero::GuardarRegistro()
{
    // F_ValidarDatos reads the controls itself. They are read again here, and the validated values
    // are the ones saved.
    if (!F_ValidarDatos())
        return false;
    RegistroPolitica r = LeerRegistro();
    const bool guardado = r.Guardar();
    // Guardar puts a newly taken catalogue id into r.datos.id. The id is copied back whenever it
    // is positive, even when a later statement failed, so the editor holds that id afterwards.
    if (r.datos.id > 0)
        setRegistroId(r.datos.id);
    if (!guardado)
        return false;
    setGuardado(true);
    // The list grid gets the saved values, with the active flag as the database stores it, 'S' or
    // 'N'.
    F_ActualizaPoliticaLista(PlObjeto(), r.datos.id, r.datos.nombre, r.datos.pctje,
                             r.datos.activa ? QStringLiteral("S") : QStringLiteral("N"), EstadoEdicion());
    return true;
}

bool PoliticasMonedero::EliminarRegistro() { return F_EliminarPolitica(PlObjeto(), RegistroId()); }

// ---- grid editing ---------------------------------------------------------------

int PoliticasMonedero::columnaPorcentaje(const Grid *grid) const
{
    // The percentage is the last visible column: two hidden ids follow it in
    // the article grid, one in the others.
    return grid == gridArticulos_ ? grid->ColCount() - 2 : grid->ColCount() - 1;
}

// Nothing happens in the view state. Up validates the current row and keeps the cursor in place
// when the result is "E". Down validates the row without ever blocking the move.
void PoliticasMonedero::teclaAbajo(Grid *grid, const QString &requeridos, int *tecla)
{
    if (EstadoEdicion() == ESTADO_CONSULTA)
        return;
    if (*tecla == Qt::Key_Up) {
        if (F_ValidarRenglones(grid, grid->CurRow(), requeridos, false, true) == QLatin1String("E"))
            *tecla = 0;
    } else if (*tecla == Qt::Key_Down) {
        F_ValidarRenglones(grid, grid->CurRow(), requeridos, true, false);
    }
}

// Leaving the percentage column, which is the last one shown, validates the row. In every case
// Enter then acts as Tab and moves to the next cell.
void PoliticasMonedero::enter(Grid *grid, const QString &requeridos)
{
    if (grid->CurCol() == columnaPorcentaje(grid))
        F_ValidarRenglones(grid, grid->CurRow(), requeridos, true, false);
    F_EnviarTab();
}

void PoliticasMonedero::teclaPresionada(Grid *grid, const QString &requeridos, int *codigo)
{
    // 13 is Enter. It is consumed here so the grid does no default handling after enter().
    if (*codigo == 13) {
        enter(grid, requeridos);
        *codigo = 0;
        return;
    }
    // Typing into the percentage starts its editor: the same filter applies.
    if (grid->ColKey(grid->CurCol()) == kPctje && *codigo != 27)
        F_FiltrarTeclaNumerica(*codigo, grid->CellText(grid->CurRow(), grid->CurCol()));
}

void PoliticasMonedero::teclaAbajoEditor(Grid *grid, int fila, int col, int *tecla)
{
    // Only the article grid has F4 lookups.
    if (grid != gridArticulos_)
        return;
    // Any key other than F4 turns validation on, so the next commit of a key or name is looked up
    // in finEdicion.
    if (*tecla != Qt::Key_F4) {
        validar_ = true;
        return;
    }
    // F4 turns validation off. On the key or name column it is swallowed and starts a search with
    // the text in the editor. On any other column it only turns validation off.
    validar_ = false;
    const QString columna = grid->ColKey(col);
    if (columna == kClaveArticulo || columna == kNombreArticulo) {
        *tecla = 0;
        const QString texto = grid->EditorText();
        if (columna == kClaveArticulo)
            F_BuscarArticuloPorClave(grid, texto, fila);
        else
            F_BuscarArticuloPorNombre(grid, texto, fila);
    }
}

void PoliticasMonedero::teclaPresionadaEditor(Grid *grid, const QString &requeridos, int col, int *codigo)
{
    if (*codigo == 13) {
        *codigo = 0;
        // If finEdicion refuses the text it keeps the editor open, Editing() stays true, and the
        // cursor does not move on.
        grid->CommitEdit();
        // A refused key or name keeps its editor open: nothing moves on.
        if (!grid->Editing())
            enter(grid, requeridos);
        return;
    }
    if (*codigo == 27)
        return; // Esc still cancels the edit
    // In the article grid only the percentage column is filtered. In the other grids every
    // text-type column is filtered, since their editable cell is the percentage.
    const bool filtrar = grid == gridArticulos_ ? grid->ColKey(col) == kPctje : grid->ColType(col) == TipoCelda::Texto;
    if (filtrar)
        F_FiltrarTeclaNumerica(*codigo, grid->EditorText());
}

void PoliticasMonedero::finEdicion(int fila, int col, const QString &texto, ResultadoEdicion *resultado)
{
    // Connected only to the article grid, so the grid is fixed. Columns other than the key and the
    // name are accepted without any check.
    Grid *grid = gridArticulos_;
    const QString columna = grid->ColKey(col);
    const bool porNombre = columna == kNombreArticulo;
    if (!porNombre && columna != kClaveArticulo)
        return;
    // With validation off the typed text is not looked up. A changed value is discarded and the
    // cell keeps its article, while unchanged text simply stands.
    if (!validar_) {
        // A key or name that was not looked up never replaces the article's own.
        if (texto != grid->CellText(fila, col))
            *resultado = ResultadoEdicion::Descartar;
        return;
    }
    // A successful lookup leaves the result as the grid set it, and the edit goes through.
    if (F_BuscarArticulo(texto, porNombre ? kBuscarArticulosNombre : kBuscarArticulosClave, grid, fila))
        return;
    *resultado = ResultadoEdicion::MantenerAbierto; // so F4 can search for the text typed
    // Validation stays off until the next key in the editor turns it back on in teclaAbajoEditor.
    validar_ = false;
    MsgBox(porNombre ? kMsgNombreArticulo : kMsgClaveArticulo, Icono::Informacion, Botones::Aceptar, kTituloComun);
}

void PoliticasMonedero::botonMouse(Grid *grid, int fila, int col, Qt::MouseButton boton, const QPoint &pos)
{
    // The menu opens only on a right click, outside the view state, and not on column 0.
    if (boton != Qt::RightButton || EstadoEdicion() == ESTADO_CONSULTA || col < 1)
        return;
    // New row is always offered. Delete row is offered only for rows above 0, and the cursor first
    // moves to the clicked cell, which is the row F_ElimarFila then gets.
    opEliminar_->setEnabled(false);
    opNuevo_->setEnabled(true);
    if (fila > 0) {
        grid->SetCurCell(fila, col);
        opEliminar_->setEnabled(true);
    }
    mnuOpciones_->popup(pos);
}

void PoliticasMonedero::alElegirPestana(int indice)
{
    // The index is not needed: GridActual reads the current tab itself.
    Q_UNUSED(indice);
    Grid *grid = GridActual();
    // Every tab change puts the cursor on row 1, column 1, and gives the grid focus.
    grid->SetCurCell(1, 1);
    grid->setFocus();
}

bool PoliticasMonedero::eventFilter(QObject *objeto, QEvent *evento)
{
    // The event still goes on to the base class, so the tab bar keeps its normal focus handling.
    if (objeto == tab_->tabBar() && evento->type() == QEvent::FocusIn)
        alElegirPestana(tab_->currentIndex());
    return EditorBase::eventFilter(objeto, evento);
}

// ---- openers ----------------------------------------------------------------------

void F_AbrirDatosPolitica(int id, Grid *PlObjeto, QWidget *duenio)
{
    EditorBase::AbrirExistente<PoliticasMonedero>(id, PlObjeto, duenio);
}

void AbrirNuevaPoliticaMonedero(Grid *lista, QWidget *principal)
{
    EditorBase::AbrirNuevo<PoliticasMonedero>(lista, principal);
}

} // namespace sx
