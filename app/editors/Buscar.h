// SPDX-License-Identifier: Apache-2.0
#pragma once
// The article search dialog: finds active ERP articles by part of their name
// or key, lists every match once (with its main key when it has one) and
// writes the one the user picks into the current row of the grid the search
// was started from. It is shown modal by its caller (sx::EjecutarModal).
// Searches run on a thread of their own (BuscadorArticulos): the list fills
// when the answer comes, and only the answer to the latest search is shown.
#include "editors/BuscadorArticulos.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sx {

class Grid;

class Buscar : public QDialog {
    Q_OBJECT
public:
    explicit Buscar(QWidget *parent = nullptr);

    // First call (LbMismoForm false): sets the captions, the text and the mode
    // and remembers the origin grid, the kind of search and the row; then
    // searches. Repeated search (LbMismoForm true): searches the box's text
    // with the check box's mode; of the other arguments only LbAgregar,
    // PlClienteId and PlMonedaId are taken.
    void F_InitFormBuscar(const QString &TituloFormulario, const QString &TipoDatoaBuscar, const QString &ListaDe,
                          const QString &BuscarEn, const QString &QueBuscar, short CualquierPoscion,
                          Grid *PlOrigen, bool LbMismoForm, int lRow, bool LbAgregar, int PlClienteId,
                          QWidget *PlForm, int PlMonedaId);
    // Empties the result grid and gives it the columns of an article search
    // (the key first when searching by key).
    void F_PrepararResultadosArticulos(bool porClave);
    // Writes the match of result row `fila` into the origin's current row
    // (ARTICULO_ID, NOMBRE_ARTICULO, CLAVE_ARTICULO) and closes accepted.
    void F_DevolverSeleccion(int fila);

    Grid *Resultados() const { return grid_; }
    Grid *Origen() const { return origen_; }
    QString BuscarEn() const { return buscarEn_; }
    int FilaOrigen() const { return filaOrigen_; }
    bool Agregar() const { return agregar_; }
    // A search was asked for and its answer has not been shown yet.
    bool Buscando() const { return pedido_ != 0; }
    // Answers that came after a newer search was asked for, and were dropped.
    int Descartadas() const { return descartadas_; }
    // The last answer shown came from the article index (not the plain query).
    bool ConIndice() const { return conIndice_; }
    BuscadorArticulos *Buscador() const { return buscador_; }

signals:
    // The answer of the current search is in the list (or was shown as an error).
    void busquedaTerminada();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void buscarDeNuevo();
    void alActivarse();
    void aceptar();
    void entregar(const RespuestaBusqueda &r);
    void llenar(const FilasArticulos &filas);

    QLabel *lblTipo_;
    QLineEdit *txtDato_;
    QCheckBox *chkCualquierPosicion_;
    QPushButton *cmdBuscar_;
    QLabel *lblLista_;
    Grid *grid_;
    QPushButton *cmdAceptar_;
    QPushButton *cmdCancelar_;

    QPointer<Grid> origen_;
    QString buscarEn_;
    int filaOrigen_ = 0;
    bool agregar_ = false;
    int clienteId_ = 0;
    int monedaId_ = 0;

    BuscadorArticulos *buscador_ = nullptr;
    int pedido_ = 0; // number of the search whose answer is awaited, 0 none
    bool repetida_ = false;
    int descartadas_ = 0;
    bool conIndice_ = false;
};

// The one search dialog of the program, created on first use. It belongs to
// duenio (moved there when another window asks for it) and goes with it.
Buscar *FormaBuscar(QWidget *duenio);

} // namespace sx
