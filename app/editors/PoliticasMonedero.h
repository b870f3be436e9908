// SPDX-License-Identifier: Apache-2.0
#pragma once
// The wallet policy editor: a policy's name, general percentage and active
// flag, and its three percentage grids (line groups, article lines, articles),
// edited in place and saved with the policy in one transaction.
#include "editors/EditorBase.h"
#include "editors/RegistroPolitica.h"

class QAction;
class QCheckBox;
class QMenu;
class QTabWidget;

namespace sx {

class PoliticasMonedero : public EditorBase {
    Q_OBJECT
public:
    static inline const QString kForma = QStringLiteral("PoliticasMonedero");

    explicit PoliticasMonedero(QWidget *duenio = nullptr);
    // The grids outlive this part of the window by a moment: an open cell they
    // commit while the base class tears down must not reach these handlers.
    ~PoliticasMonedero() override;

    // Init: empties the name box, then state and list grid (state 1 runs
    // F_NuevaFormaCobro).
    void F_InitFormPoliticaMonedero(short PlEstado, Grid *PlObjeto);
    void Init(short estado, Grid *lista) override { F_InitFormPoliticaMonedero(estado, lista); }
    // A new, empty policy: each grid with one empty row.
    void F_NuevaFormaCobro() { NuevoRegistro(); }
    // Fill from a row of the opening query (the grids are read afresh and get
    // one empty row at the end); PlForm is not used.
    void F_AbrirPoliticaMonedero(db::Recordset &RsTemp, QWidget *PlForm);
    bool F_ValidarDatos() override;
    // Grid settings, cell lists and the stored rows of the record id.
    void F_CargarGrids();
    // The record as the controls and the grids hold it, with the state and the session user.
    RegistroPolitica LeerRegistro() const;

    Grid *GridGrupos() const { return gridGrupos_; }
    Grid *GridLineas() const { return gridLineas_; }
    Grid *GridArticulos() const { return gridArticulos_; }
    // The grid of the current tab (0 groups, 1 lines, any other articles).
    Grid *GridActual() const;
    // The article grid's validation switch: on, a committed key or name is looked up.
    bool Validacion() const { return validar_; }

protected:
    void PrepararNuevo() override;
    void CopiarCampos(db::Recordset &rs) override;
    bool GuardarRegistro() override;
    bool EliminarRegistro() override;
    QString ConsultaRegistro(int id) const override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // Focus on the field or grid row a check pointed at.
    void senalarFalla(RegistroPolitica::Campo campo, int fila);
    void conectarGrid(Grid *grid, const QString &requeridos);
    int columnaPorcentaje(const Grid *grid) const;
    void teclaAbajo(Grid *grid, const QString &requeridos, int *tecla);
    void enter(Grid *grid, const QString &requeridos);
    void teclaPresionada(Grid *grid, const QString &requeridos, int *codigo);
    void teclaAbajoEditor(Grid *grid, int fila, int col, int *tecla);
    void teclaPresionadaEditor(Grid *grid, const QString &requeridos, int col, int *codigo);
    void finEdicion(int fila, int col, const QString &texto, ResultadoEdicion *resultado);
    void botonMouse(Grid *grid, int fila, int col, Qt::MouseButton boton, const QPoint &pos);
    void alElegirPestana(int indice);

    QLineEdit *txtNombre_;
    QLineEdit *txtPctje_;
    QCheckBox *chkActiva_;
    QTabWidget *tab_;
    Grid *gridGrupos_;
    Grid *gridLineas_;
    Grid *gridArticulos_;
    QMenu *mnuOpciones_;
    QAction *opNuevo_;
    QAction *opEliminar_;
    bool validar_ = false;
};

// Opens policy id in its editor (table name "POLITICAS_MONEDERO").
void F_AbrirDatosPolitica(int id, Grid *PlObjeto, QWidget *duenio);

// The main window's new-policy button: an empty policy with the list grid,
// owned by the main window (an open editor is asked to close first).
void AbrirNuevaPoliticaMonedero(Grid *lista, QWidget *principal);

} // namespace sx
