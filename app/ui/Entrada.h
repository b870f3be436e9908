// SPDX-License-Identifier: Apache-2.0
#pragma once
// Keyboard and text conveniences shared by every form: Enter as Tab, select on
// focus, completing combo boxes, number-only keys, apostrophes doubled for SQL.
//
// Key codes follow the classic conventions the forms are written against:
// "character codes" (key press) are 13 Enter, 8 Backspace, 46 '.', 48-57
// digits, else the character's code; "key codes" (key release) are the
// virtual keys 8 Backspace, 13 Enter, 37-40 arrows, 46 Delete, 65-90 letters.
// CodigoCaracter / CodigoTecla translate a QKeyEvent into them.
#include <QFlags>
#include <QObject>
#include <QSet>
#include <QString>

class QComboBox;
class QKeyEvent;
class QWidget;

class QLineEdit;

namespace sx {

// The one typed prefix shared by all completing combo boxes (never reset).
QString &PrefijoTecleado();

// Character code of a key press (0 when it carries no character).
int CodigoCaracter(const QKeyEvent &e);
// Virtual key code of a key press or release (0 for keys without one).
int CodigoTecla(const QKeyEvent &e);

// Sends a Tab press and release to the focus widget: focus moves exactly as Tab.
void F_EnviarTab();
// Selects the whole text of a QLineEdit, an editable QComboBox or a spin box.
void F_SeleccionarTexto(QWidget *control);
// Enter (13): closes the list, sends Tab, sets tecla to 0 and returns true.
// Any other key: opens the list and returns false.
bool F_TeclaCombo(QComboBox *combo, int &tecla);
// Completes the combo's text from its list on key release (see Entrada.cpp).
void F_AutocompletarCombo(QComboBox *combo, int codigoTecla);
// A text as type-ahead and search compare it: accents dropped, case folded
// ("Mónica" and "MONICA" give the same key).
QString ClaveBusqueda(const QString &texto);
// Keeps the combo's text only when it is exactly a list item.
void F_ValidarCombo(QComboBox *combo);
// First item whose text equals texto (exact); with an empty texto, the first
// item whose data (Qt::UserRole, missing data counting as 0) equals valor.
// -1 when none.
int F_BuscarEnCombo(qint64 valor, const QComboBox *combo, const QString &texto);
// Digits and Backspace kept, one '.' kept, Enter sends Tab; all else dropped.
// Returns the code kept (0 = dropped) and stores it into tecla.
int F_FiltrarTeclaNumerica(int &tecla, const QString &textoActual);
// Doubles every apostrophe. The argument is left as it is: callers pass
// program-wide texts (the session user) that must not grow on every save.
[[nodiscard]] QString F_DuplicarApostrofos(const QString &texto);

// A text box with a length limit counts UTF-16 units, so a character outside
// the basic plane typed or pasted at the limit keeps only its first half.
// Drops such lone halves from the box (cursor kept), so the box shows no
// broken character and nothing broken is saved.
void QuitarMitadesSueltas(QLineEdit *caja);

// The leading numeric part of a text ("12.5kg" -> 12.5, "abc" or "" -> 0),
// as a user-typed number is read; '.' is the decimal point.
double ValNumerico(const QString &texto);

// Installed on an input widget, gives it the common behaviour without handler
// code in the form. Lives as a child of the widget.
class FiltroEntrada : public QObject {
    Q_OBJECT
public:
    enum Opcion {
        EnterComoTab = 0x1,       // Enter/Return sends Tab and is dropped
        SeleccionarAlEntrar = 0x2, // whole text selected on focus in
        Autocompletar = 0x4,      // completing combo: F_TeclaCombo, F_AutocompletarCombo, F_ValidarCombo
        SoloNumeros = 0x8,        // F_FiltrarTeclaNumerica on every character
    };
    Q_DECLARE_FLAGS(Opciones, Opcion)

    static FiltroEntrada *Instalar(QWidget *control, Opciones opciones);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    FiltroEntrada(QWidget *control, Opciones opciones);
    QWidget *control_;
    Opciones opciones_;
    QSet<int> teclasPulsadas_; // keys pressed in this combo and not yet released
};

} // namespace sx

Q_DECLARE_OPERATORS_FOR_FLAGS(sx::FiltroEntrada::Opciones)
