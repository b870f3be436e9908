// SPDX-License-Identifier: Apache-2.0
#include "editors/Buscar.h"

#include "db/Errores.h"
#include "db/EstadoConexion.h"
#include "editors/EditorBase.h"
#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "ui/Entrada.h"
#include "ui/Mensajes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sx {

namespace {

const QString kNombre = QStringLiteral("NOMBRE_ARTICULO");
const QString kClave = QStringLiteral("CLAVE_ARTICULO");
const QString kArticuloId = QStringLiteral("ARTICULO_ID");
const QString kUnidad = QStringLiteral("UNIDAD_VENTA");
const QString kClaveId = QStringLiteral("CLAVE_ARTICULO_ID");
const QString kRol = QStringLiteral("ROL_CLAVE_ART_ID");
constexpr int kRolClavePrincipal = 17; // the ERP's role of an article's main key

} // namespace

Buscar::Buscar(QWidget *parent) : QDialog(parent)
{
    // The search worker is a child of the dialog, so it goes with it; its answers come back on
    // this thread through entregar.
    buscador_ = new BuscadorArticulos([this](const RespuestaBusqueda &r) { entregar(r); }, this);
    setObjectName(QStringLiteral("Buscar"));
    setWindowTitle(QStringLiteral("Buscar"));

    lblTipo_ = new QLabel(QStringLiteral("&Clave:"), this);
    lblTipo_->setObjectName(QStringLiteral("LblTipo"));
    txtDato_ = new QLineEdit(this);
    txtDato_->setObjectName(QStringLiteral("TxtDato"));
    lblTipo_->setBuddy(txtDato_);
    cmdBuscar_ = new QPushButton(QStringLiteral("&Buscar"), this);
    cmdBuscar_->setObjectName(QStringLiteral("CmdBuscar"));
    chkCualquierPosicion_ = new QCheckBox(QStringLiteral("&Palabras en cualquier posicion"), this);
    chkCualquierPosicion_->setObjectName(QStringLiteral("ChkCualquierPosicion"));
    lblLista_ = new QLabel(QStringLiteral("&Lista de artículos encontrados:"), this);
    lblLista_->setObjectName(QStringLiteral("LblLista"));
    grid_ = new Grid(this);
    grid_->setObjectName(QStringLiteral("iGrid"));
    grid_->SetEditable(false);
    lblLista_->setBuddy(grid_);
    cmdAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar_->setObjectName(QStringLiteral("CmdAceptar"));
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar_->setObjectName(QStringLiteral("CmdCancelar"));
    // Enter belongs to the search box and the grid, never to a default button.
    for (QPushButton *b : {cmdBuscar_, cmdAceptar_, cmdCancelar_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *fila = new QHBoxLayout;
    fila->addWidget(lblTipo_);
    fila->addWidget(txtDato_, 1);
    fila->addWidget(cmdBuscar_);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar_);
    botones->addWidget(cmdCancelar_);
    auto *capa = new QVBoxLayout(this);
    capa->addLayout(fila);
    capa->addWidget(chkCualquierPosicion_);
    capa->addWidget(lblLista_);
    capa->addWidget(grid_, 1);
    capa->addLayout(botones);
    resize(560, 420);

    // The filter handles Enter and Down in the search box before the line edit sees them (see
    // eventFilter).
    txtDato_->installEventFilter(this);
    FiltroEntrada::Instalar(txtDato_, FiltroEntrada::SeleccionarAlEntrar);
    connect(cmdBuscar_, &QPushButton::clicked, this, &Buscar::buscarDeNuevo);
    connect(cmdAceptar_, &QPushButton::clicked, this, &Buscar::aceptar);
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    // Rows are counted from 1, so a row below 1 is ignored; setting procesado tells the grid the
    // double click was handled.
    connect(grid_, &Grid::celdaDobleClic, this, [this](int fila, int, bool *procesado) {
        if (fila < 1)
            return;
        *procesado = true;
        F_DevolverSeleccion(fila);
    });
    // Enter (code 13) is consumed by setting the code to 0. It returns the current row, if there
    // is one.
    connect(grid_, &Grid::teclaPresionada, this, [this](int *codigo) {
        if (*codigo != 13)
            return;
        *codigo = 0;
        if (grid_->CurRow() > 0)
            F_DevolverSeleccion(grid_->CurRow());
    });
}

// On a repeated search, origen_, buscarEn_ and filaOrigen_ keep the values from the first call.
// Only the text and the mode are read again from the controls.
void Buscar::F_InitFormBuscar(const QString &TituloFormulario, const QString &TipoDatoaBuscar,
                              const QString &ListaDe, const QString &BuscarEn, const QString &QueBuscar,
                              short CualquierPoscion, Grid *PlOrigen, bool LbMismoForm, int lRow, bool LbAgregar,
                              int PlClienteId, QWidget *PlForm, int PlMonedaId)
{
    Q_UNUSED(PlForm);
    QString texto;
    short modo = 0;
    if (!LbMismoForm) {
        setWindowTitle(TituloFormulario);
        lblTipo_->setText(TipoDatoaBuscar);
        // ListaDe must bring its own trailing space: "artículos " gives "Lista de artículos
        // encontrados:".
        lblLista_->setText(QStringLiteral("Lista de ") + ListaDe + QStringLiteral("encontrados:"));
        origen_ = PlOrigen;
        chkCualquierPosicion_->setChecked(CualquierPoscion == 1);
        txtDato_->setText(QueBuscar);
        txtDato_->selectAll();
        buscarEn_ = BuscarEn;
        filaOrigen_ = lRow;
        texto = QueBuscar;
        modo = CualquierPoscion;
    } else {
        texto = txtDato_->text();
        modo = chkCualquierPosicion_->isChecked() ? 1 : 0;
    }
    agregar_ = LbAgregar;
    clienteId_ = PlClienteId;
    monedaId_ = PlMonedaId;

    // The kind of search also decides the column order. By key, the key column comes before the
    // name.
    const bool porClave = buscarEn_ == kBuscarArticulosClave;
    F_PrepararResultadosArticulos(porClave);
    // The rows come later, from the search's own thread; until then the list
    // stays empty, so nothing of an earlier search can be chosen.
    repetida_ = LbMismoForm;
    PeticionBusqueda peticion;
    peticion.buscarEn = buscarEn_;
    peticion.texto = texto;
    peticion.cualquierPosicion = modo;
    // Pedir numbers ascend, so an answer to any earlier request no longer matches pedido_ and is
    // dropped in entregar.
    pedido_ = buscador_->Pedir(db::F_CadenaConexion(db::BD_EMPRESA), peticion);
}

void Buscar::entregar(const RespuestaBusqueda &r)
{
    // Once an answer is shown, pedido_ is 0. A later answer bearing the same number is then
    // counted as discarded too.
    if (r.numero != pedido_) {
        ++descartadas_; // an answer to a search no longer current
        return;
    }
    // Clearing pedido_ makes Buscando() false before the list fills or an error is shown.
    pedido_ = 0;
    conIndice_ = r.conIndice;
    if (!r.ok) {
        if (r.fallaConexion) {
            // F_TraducirError leaves its text in UltimoError. Nothing is shown when that text
            // stays empty.
            db::F_TraducirError(r.errorDescripcion);
            if (!db::Estado().UltimoError.isEmpty())
                MsgBox(db::Estado().UltimoError, Icono::Error, Botones::Aceptar, kTituloComun);
        } else {
            // Shown as "number. description. source".
            MsgBox(QString::number(r.errorNumero) + QStringLiteral(". ") + r.errorDescripcion + QStringLiteral(". ")
                       + r.errorFuente,
                   Icono::Error, Botones::Aceptar, kTituloComun);
        }
    } else if (!r.filas.isEmpty()) {
        // With no rows, the grid stays as F_PrepararResultadosArticulos left it: columns and no
        // rows.
        llenar(r.filas);
    }

    // A repeated search puts the cursor on row 1, name column, or returns to the box when nothing
    // was found. A first search only grabs focus when the window is already active; otherwise
    // showEvent or changeEvent does it.
    if (repetida_) {
        if (grid_->RowCount() > 0) {
            grid_->setFocus();
            grid_->SetCurCell(1, kNombre);
        } else {
            txtDato_->setFocus();
        }
    } else if (isActiveWindow()) {
        alActivarse();
    }
    emit busquedaTerminada();
}

void Buscar::llenar(const FilasArticulos &filas)
{
    // The values are built in the grid's own column order, so llenar follows whatever layout
    // F_PrepararResultadosArticulos made. An unknown key gets a null value.
    QStringList columnas;
    for (int c = 1; c <= grid_->ColCount(); ++c)
        columnas << grid_->ColKey(c);
    auto valores = [&](const FilaArticulo &f) {
        QVariantList v;
        v.reserve(columnas.size());
        for (const QString &key : columnas) {
            if (key == kNombre)
                v << f.nombre;
            else if (key == kClave)
                v << (f.claveNula ? QVariant() : QVariant(f.clave));
            else if (key == kArticuloId)
                v << QString::number(f.articuloId);
            else if (key == kUnidad)
                v << (f.unidadNula ? QVariant() : QVariant(f.unidad));
            else if (key == kClaveId)
                v << (f.claveNula ? QVariant() : QVariant(QString::number(f.claveId)));
            else
                v << QVariant();
        }
        return v;
    };
    grid_->SuspendDrawing();
    // Articles with their main key first, in the order of the query...
    QVector<QVariantList> principales;
    // Maps each article id to its 1-based position in principales followed by resto.
    QHash<qint64, int> filaDeArticulo;
    for (const FilaArticulo &f : filas) {
        if (f.rol != kRolClavePrincipal)
            continue;
        principales << valores(f);
        // An article with several main-key rows is listed once per row, but the map points at the
        // first of them.
        if (!filaDeArticulo.contains(f.articuloId))
            filaDeArticulo.insert(f.articuloId, principales.size());
    }
    // ...then every other article once; a key of another role stands in
    // for an article that has no main key.
    bool otros = false;
    QVector<QVariantList> resto;
    for (const FilaArticulo &f : filas) {
        if (f.rol == kRolClavePrincipal)
            continue;
        otros = true;
        const auto existente = filaDeArticulo.constFind(f.articuloId);
        if (existente == filaDeArticulo.constEnd()) {
            resto << valores(f);
            // Example: with 3 main rows, the first other-role article goes to resto[0] and is
            // recorded as position 4.
            filaDeArticulo.insert(f.articuloId, principales.size() + resto.size());
        } else if (!f.claveNula) {
            // Example: position 4 with 3 main rows gives indice 3, which lands on resto[0].
            const int indice = *existente - 1;
            QVariantList &fila = indice < principales.size() ? principales[indice] : resto[indice - principales.size()];
            // ColIndex is 1-based, while the value list is 0-based.
            const int col = grid_->ColIndex(kClave) - 1;
            // Only an empty key is filled, so a key already shown is never replaced by a later
            // one.
            if (fila[col].toString().isEmpty())
                fila[col] = f.clave;
        }
    }
    // Rows with a main key come before all the others.
    grid_->AddRows(principales + resto);
    if (otros) {
        // Names taken from other rows may be longer than the designed width.
        const int col = grid_->ColIndex(kNombre);
        // resizeColumnToContents takes the view's 0-based column, and SetColWidth takes the grid's
        // 1-based one.
        grid_->resizeColumnToContents(col - 1);
        grid_->SetColWidth(col, grid_->columnWidth(col - 1));
    }
    grid_->ResumeDrawing();
}

void Buscar::F_PrepararResultadosArticulos(bool porClave)
{
    grid_->SuspendDrawing();
    // The columns are added again on every call, after Clear, so the layout can switch between
    // name-first and key-first.
    grid_->Clear();
    grid_->SetCellFont(FuenteTahoma(8));
    grid_->SetHeaderFont(FuenteTahoma(8));
    if (porClave)
        grid_->AddCol(kClave, QStringLiteral("Clave"), 100);
    grid_->AddCol(kNombre, QStringLiteral("Nombre"), 360);
    if (!porClave)
        grid_->AddCol(kClave, QStringLiteral("Clave"), 100);
    // These columns have no caption and hold the article id, the unit and the key id that llenar
    // fills by key.
    grid_->AddCol(kArticuloId, QString(), -1, Alineacion::Izquierda, false);
    grid_->AddCol(kUnidad, QString(), -1, Alineacion::Izquierda, false);
    grid_->AddCol(kClaveId, QString(), -1, Alineacion::Izquierda, false);
    grid_->SetDefaultRowHeight(AltoFilaGrid());
    grid_->ResumeDrawing();
}

void Buscar::F_DevolverSeleccion(int fila)
{
    // Guards against rows outside 1..RowCount, including 0 when there is no current row.
    if (fila < 1 || fila > grid_->RowCount())
        return;
    // origen_ is a QPointer, so a destroyed origin grid reads as null; then the dialog only closes
    // accepted. The value goes to the origin's current row, not filaOrigen_.
    if (Grid *origen = origen_.data()) {
        const int destino = origen->CurRow();
        origen->SetCellValue(destino, kArticuloId, grid_->CellText(fila, kArticuloId));
        origen->SetCellValue(destino, kNombre, grid_->CellText(fila, kNombre));
        origen->SetCellValue(destino, kClave, grid_->CellText(fila, kClave));
    }
    accept();
}

void Buscar::buscarDeNuevo()
{
    // Passing LbMismoForm true makes F_InitFormBuscar ignore every other argument except
    // LbAgregar, PlClienteId and PlMonedaId. Those are passed back unchanged.
    F_InitFormBuscar(QString(), QString(), QString(), QString(), QString(), 0, nullptr, true, 0, agregar_,
                     clienteId_, nullptr, monedaId_);
}

void Buscar::aceptar()
{
    if (grid_->CurRow() > 0)
        F_DevolverSeleccion(grid_->CurRow());
}

void Buscar::alActivarse()
{
    // Acts only when rows exist and none is current, so a row the user already chose is not moved.
    if (grid_->RowCount() > 0 && grid_->CurRow() == 0) {
        grid_->setFocus();
        grid_->SetCurCell(1, 1);
    }
}

bool Buscar::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == txtDato_ && evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        // Enter in the box runs a new search; it neither closes the dialog nor presses a button.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            buscarDeNuevo();
            return true;
        }
        // Down moves into the list only when it has rows, keeping the row already current.
        if (k->key() == Qt::Key_Down && grid_->RowCount() > 0) {
            grid_->setFocus();
            if (grid_->CurRow() == 0)
                grid_->SetCurCell(1, 1);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Buscar::changeEvent(QEvent *evento)
{
    QDialog::changeEvent(evento);
    // ActivationChange arrives on both gaining and losing activation; only gaining it acts.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        alActivarse();
}

void Buscar::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    alActivarse();
}

Buscar *FormaBuscar(QWidget *duenio)
{
    // The QPointer turns null when the dialog is destroyed along with its owner, so the next call
    // creates a new one.
    static QPointer<Buscar> unica;
    if (!unica) {
        unica = new Buscar(duenio);
    } else if (duenio && unica->parentWidget() != duenio) {
        // Passing the current window flags keeps the dialog a window of its own after reparenting.
        unica->setParent(duenio, unica->windowFlags());
    }
    return unica.data();
}

} // namespace sx
