// SPDX-License-Identifier: Apache-2.0
#pragma once
// The login form "Login": the program's first window.
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace sx {

class ControlPerfilon;
class Conexiones;

class Login : public QWidget {
    Q_OBJECT
public:
    explicit Login(QWidget *padre = nullptr);
    ~Login() override;

    ControlPerfilon &perfil() { return *perfil_; }
    QComboBox *cboConexion() const { return cboConexion_; }

    // CmdAceptar: the login procedure; its message on failure, else the form closes.
    void Aceptar();
    // BtnConexion: enables the items and pops MnuConexion up under the button.
    void MostrarMenuConexion();
    // "&Nueva": the connection editor, empty, not modal, owned by this form.
    Conexiones *NuevaConexion();
    // "&Abrir": the connection editor on the connection of CboConexion, modal.
    void AbrirConexion();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void cargar();

    std::unique_ptr<ControlPerfilon> perfil_;
    QLabel *label1_;
    QLabel *picImage_;
    QLabel *image1_;
    QLineEdit *txtNombreUsuario_;
    QLineEdit *txtContrasena_;
    QComboBox *cboConexion_;
    QPushButton *btnConexion_;
    QPushButton *cmdAceptar_;
    QPushButton *cmdCancelar_;
    QMenu *mnuConexion_;
    QAction *opNueva_;
    QAction *opAbrir_;
};

} // namespace sx
