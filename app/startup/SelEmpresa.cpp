// SPDX-License-Identifier: Apache-2.0
#include "startup/SelEmpresa.h"

#include "config/Configuracion.h"
#include "db/EstadoConexion.h"
#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "startup/Empresas.h"

#include <QHBoxLayout>
#include "main/Iconos.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sx {

namespace {
const QString kNombreCorto = QStringLiteral("NOMBRE_CORTO");
}

// The grid is configured and filled by cargar() before it takes the focus, so the current cell
// already exists when the keyboard reaches it.
SelEmpresa::SelEmpresa(QWidget *padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("SelEmpresa"));
    setWindowTitle(QStringLiteral("Seleccionar empresa"));
    setWindowIcon(IconoTema(QStringLiteral("view-list-details")));

    label3_ = new QLabel(QStringLiteral("Seleccione la empresa con la que desee trabajar:"), this);
    label3_->setObjectName(QStringLiteral("Label3"));

    grid_ = new Grid(this);
    grid_->setObjectName(QStringLiteral("GridEmpresas"));
    grid_->SetEditable(false);
    // The chosen row keeps its highlight while the buttons have the focus.
    QPalette pal = grid_->palette();
    // Copying the active highlight colours into the inactive group keeps the chosen row visible
    // when the grid loses the focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    grid_->setPalette(pal);

    btnAceptar_ = new QPushButton(IconoTema(QStringLiteral("dialog-ok"), QStyle::SP_DialogOkButton), QStringLiteral("&Aceptar"), this);
    btnAceptar_->setObjectName(QStringLiteral("BtnAceptar"));
    btnCancelar_ = new QPushButton(IconoTema(QStringLiteral("dialog-cancel"), QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this);
    btnCancelar_->setObjectName(QStringLiteral("BtnCancelar"));
    // Enter belongs to the grid; the buttons only answer to clicks and their keys.
    btnAceptar_->setAutoDefault(false);
    btnCancelar_->setAutoDefault(false);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(btnAceptar_);
    botones->addWidget(btnCancelar_);
    auto *capa = new QVBoxLayout(this);
    capa->addWidget(label3_);
    capa->addWidget(grid_, 1);
    capa->addLayout(botones);
    resize(320, 340);

    connect(btnAceptar_, &QPushButton::clicked, this, &SelEmpresa::Aceptar);
    connect(btnCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    // As in Aceptar, a double-click counts only when both its row and its column are at least 1.
    connect(grid_, &Grid::celdaDobleClic, this, [this](int fila, int columna, bool *) {
        if (fila >= 1 && columna >= 1)
            Aceptar();
    });
    connect(grid_, &Grid::teclaPresionada, this, [this](int *codigo) {
        // 13 is the code CodigoCaracter gives for both Return and Enter; it is set to 0 before the
        // dialog accepts.
        if (*codigo == 13) {
            *codigo = 0;
            Aceptar();
        }
    });
    // The list is read-only.
    connect(grid_, &Grid::solicitudEdicion, this, [](int, int, bool *cancelar) { *cancelar = true; });

    cargar();
    grid_->setFocus();
}

// The columns are set from kListaEmpresas and then filled. When the fill leaves no current row
// (CurRow() is 0) and there is at least one row, the last company is looked up by NOMBRE_CORTO. If
// FindRow gives row 3, that row becomes current; any result below 1, including the 0 used for an
// empty saved name, falls back to row 1.
void SelEmpresa::cargar()
{
    F_ConfigurarGrid(grid_, kListaEmpresas);
    F_LlenarEmpresas(grid_, true);
    if (grid_->CurRow() == 0 && grid_->RowCount() >= 1) {
        const QString ultima = LeerConfig(kAppSaldexa, QStringLiteral("EMPRESA"), QStringLiteral("Default"));
        const int fila = ultima.isEmpty() ? 0 : grid_->FindRow(kNombreCorto, ultima);
        grid_->SetCurCell(fila >= 1 ? fila : 1, kNombreCorto);
    }
}

void SelEmpresa::Aceptar()
{
    // Without a current cell nothing happens and the dialog stays open. Otherwise the shared
    // connection state gets the company's NOMBRE_CORTO, and accept() makes exec() return Accepted.
    const int fila = grid_->CurRow();
    if (fila < 1 || grid_->CurCol() < 1)
        return;
    db::Estado().EmpresaActual = grid_->CellValue(fila, kNombreCorto).toString();
    accept();
}

} // namespace sx
