// SPDX-License-Identifier: Apache-2.0
#pragma once
// The connection editor "Conexiones": creates (mode "NUEVO"), changes or
// deletes (mode "ABRIR") a connection of the catalogue, and keeps the login
// form's connection list in step.
#include <QDialog>
#include <QPointer>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sx {

class ControlPerfilon;

inline const QString kModoNuevo = QStringLiteral("NUEVO");
inline const QString kModoAbrir = QStringLiteral("ABRIR");

class Conexiones : public QDialog {
    Q_OBJECT
public:
    // listaLogin: the login form's connection box, updated on accept and delete.
    explicit Conexiones(QComboBox *listaLogin, QWidget *padre = nullptr);
    ~Conexiones() override;

    // Must be called before the form is shown: the connection it opens and the mode.
    void F_InitFormConexiones(const QString &nombre, const QString &modo);

    QString nombreApertura() const { return nombre_; }
    QString modo() const { return modo_; }

    // CmdAceptar, CmdEliminar: each closes the dialog when it has done its work.
    void Aceptar();
    void Eliminar();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void abrir();
    void elegirTipo();

    std::unique_ptr<ControlPerfilon> perfil_;
    QPointer<QComboBox> listaLogin_;
    QString nombre_;
    QString modo_;
    bool abierto_ = false;

    QComboBox *cboTipoConexion_;
    QLineEdit *txtNombre_;
    QComboBox *cboServidor_;
    QComboBox *cboProtocolo_;
    QLineEdit *txtCarpetaDatos_;
    QPushButton *cmdAceptar_;
    QPushButton *cmdCancelar_;
    QPushButton *cmdEliminar_;
    QLabel *picFrm_;
};

} // namespace sx
