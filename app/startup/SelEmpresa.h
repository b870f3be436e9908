// SPDX-License-Identifier: Apache-2.0
#pragma once
// The company selection form "SelEmpresa": lists the companies of the
// configuration database and, on accept, sets EmpresaActual.
#include <QDialog>

class QLabel;
class QPushButton;

namespace sx {

class Grid;

class SelEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit SelEmpresa(QWidget *padre = nullptr);

    Grid *grid() const { return grid_; }

    // Only with a current cell: sets EmpresaActual to its NOMBRE_CORTO and closes.
    void Aceptar();

private:
    void cargar();

    QLabel *label3_;
    Grid *grid_;
    QPushButton *btnAceptar_;
    QPushButton *btnCancelar_;
};

} // namespace sx
