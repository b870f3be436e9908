// SPDX-License-Identifier: Apache-2.0
#pragma once
// The lifecycle every catalogue editor shares: the states new / modify / view,
// the four buttons and F5/F6, the close protocol with its questions, the reuse
// of an open editor when another record is opened, locking and clearing of the
// inputs, the first letter of the name upper-cased and the saved window position.
//
// An editor is a non-modal window (Qt::Window) owned by the main window, one per
// kind. A subclass builds its controls in its constructor, naming them as the
// DefinicionEditor says, and fills the hooks below. Windows are created only
// through Obtener / AbrirExistente / AbrirNuevo, which run the window load after
// the constructor. A window that really closes is deleted (WA_DeleteOnClose).
#include "editors/ControlesVentana.h"
#include "editors/Registro.h"
#include "main/Grid.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QCloseEvent;
class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;

namespace sx {

namespace db {
class Conexion;
class Recordset;
}

inline const QString kPreguntaEliminar = QStringLiteral("Está seguro de eliminar este elemento?");
inline const QString kPreguntaSalirSinGuardar =
    QStringLiteral("El nuevo registro no ha sido guardado.¿Desea salir sin guardarlo?");
inline const QString kPreguntaGuardarCambios =
    QStringLiteral("El registro actual ha sido modificado.¿Desea guardar los cambios?");
// Shown when the record asked for is no longer in the database.
inline const QString kRegistroInexistente =
    QStringLiteral("El registro seleccionado ya no existe en la base de datos.");

// The names that tie a subclass's controls to the lifecycle.
struct DefinicionEditor {
    QString forma;           // objectName of the window; settings section "F_" + forma
    QString etiquetaAccion;  // objectName of the action label
    QString captionNuevo;    // action label for a new record
    QString captionRegistro; // action label for an existing record
    QString cajaNombre;      // objectName of the name box (a QLineEdit)
};

class EditorBase : public QWidget {
    Q_OBJECT
public:
    ~EditorBase() override;

    const DefinicionEditor &Definicion() const { return def_; }
    short EstadoEdicion() const { return estado_; }
    bool Guardado() const { return guardado_; }
    int RegistroId() const { return registroId_; }
    Grid *PlObjeto() const { return lista_; }
    QLineEdit *CajaNombre() const { return cajaNombre_; }

    // The four commands (buttons BtnGuardaryNuevo, BtnGuardaryCerrar,
    // BtnModificar, BtnEliminar; F5 and F6 anywhere in the window).
    void GuardarYNuevo();
    void GuardarYCerrar();
    void Modificar();
    void Eliminar();

    // Validates and saves. False at once in the view state. True only when all
    // was committed; the list has then been updated. A run-time error inside
    // the save is shown ("Error. <number> <description>", title "Saldexa")
    // and counts as a failure.
    bool F_Guardar();
    virtual bool F_ValidarDatos() = 0;
    // Commits every cell editor still open in the window's grids, so a save
    // (F5, F6, a button, the close question) stores what the window shows.
    // False when a grid kept its editor open because it refused the value.
    bool ConfirmarCeldas();

    // Init: state and list grid; state 1 then runs the new-record operation.
    // Subclasses that prepare more (currencies, name, id) override it and call
    // the base first or last as their order requires.
    virtual void Init(short estado, Grid *lista);
    // New record: empties and unlocks the window, runs PrepararNuevo, shows
    // the "new" caption and disables BtnModificar and BtnEliminar.
    void NuevoRegistro();
    // Fill: locks the window, runs CopiarCampos (which sets the record id),
    // shows the record caption and enables BtnModificar and BtnEliminar.
    void LlenarRegistro(db::Recordset &rs);

    // ---- one window per kind ----
    // The open flag of a kind: set while its window exists.
    static bool Abierto(const QString &forma);
    // The window of a kind, or nullptr when none exists.
    static EditorBase *Ventana(const QString &forma);

    // The existing window of E, or a new one (window load: open flag set,
    // position restored).
    template <class E>
    static E *Obtener(QWidget *duenio)
    {
        return static_cast<E *>(ObtenerDe(E::kForma, [](QWidget *d) -> EditorBase * { return new E(d); }, duenio));
    }
    // Opens record id of E, reusing an open window through its close protocol.
    // Returns the window shown, or nullptr when nothing was opened.
    template <class E>
    static E *AbrirExistente(int id, Grid *lista, QWidget *duenio)
    {
        return static_cast<E *>(
            AbrirExistenteDe(E::kForma, [](QWidget *d) -> EditorBase * { return new E(d); }, id, lista, duenio));
    }
    // Opens E empty for a new record; an open window is asked to close first.
    template <class E>
    static E *AbrirNuevo(Grid *lista, QWidget *duenio)
    {
        return static_cast<E *>(
            AbrirNuevoDe(E::kForma, [](QWidget *d) -> EditorBase * { return new E(d); }, lista, duenio));
    }

    using Fabrica = std::function<EditorBase *(QWidget *)>;
    static EditorBase *ObtenerDe(const QString &forma, const Fabrica &crear, QWidget *duenio);
    static EditorBase *AbrirExistenteDe(const QString &forma, const Fabrica &crear, int id, Grid *lista,
                                        QWidget *duenio);
    static EditorBase *AbrirNuevoDe(const QString &forma, const Fabrica &crear, Grid *lista, QWidget *duenio);

protected:
    EditorBase(DefinicionEditor def, QWidget *duenio);

    // ---- hooks ----
    // The editor's own preparation of a new record (after clear and unlock).
    virtual void PrepararNuevo() {}
    // Copies the current row of rs into the controls and sets the record id.
    virtual void CopiarCampos(db::Recordset &rs) = 0;
    // The save proper, called only outside the view state. May throw; F_Guardar
    // catches. True only when committed and the list updated.
    virtual bool GuardarRegistro() = 0;
    // The delete of the list operations with the list grid and the record id.
    virtual bool EliminarRegistro() = 0;
    // The query that reads one record by its id.
    virtual QString ConsultaRegistro(int id) const = 0;

    // The row of the four command buttons, named and captioned as the
    // lifecycle expects; the subclass puts it in its layout.
    QLayout *CrearBotones();
    // The window of the catalogue editors: the action label, the tab "General"
    // (SSTab1) with the frame "Datos generales", and the command buttons. The
    // fields go into the returned form layout (AgregarCampo).
    QFormLayout *CrearVentanaGeneral();
    // A field row whose label (with its mnemonic) moves the focus to the field.
    static void AgregarCampo(QFormLayout *campos, const QString &etiqueta, QWidget *control);

    void setRegistroId(int id) { registroId_ = id; }
    void setGuardado(bool g) { guardado_ = g; }
    QAbstractButton *Boton(const QString &nombre) const;

    void closeEvent(QCloseEvent *e) override;

private:
    void CargarVentana(QWidget *duenio);
    bool PuedeCerrar();
    void MostrarEnFrente(QWidget *duenio);
    void NombreCambiado(const QString &texto);
    // After a successful "Guardar y nuevo" or "Eliminar": an empty new record
    // with the same list grid, the focus in the name box, the saved flag clear.
    void SiguienteNuevo();

    DefinicionEditor def_;
    short estado_ = ESTADO_CONSULTA;
    bool guardado_ = false;
    int registroId_ = 0;
    QPointer<Grid> lista_;
    QLineEdit *cajaNombre_ = nullptr;
    QLabel *etiquetaAccion_ = nullptr;
};

} // namespace sx
