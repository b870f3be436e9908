// SPDX-License-Identifier: Apache-2.0
#include "ui/Entrada.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace sx {

QString &PrefijoTecleado()
{
    static QString prefijo;
    return prefijo;
}

int CodigoCaracter(const QKeyEvent &e)
{
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return 0; // focus moves and deletions are keys, not characters
    default: break;
    }
    const QString t = e.text();
    if (t.isEmpty() || t.at(0).unicode() == 0x7f)
        return 0;
    return t.at(0).unicode();
}

int CodigoTecla(const QKeyEvent &e)
{
    const int k = e.key();
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    // Space, digits and letters share their codes with the virtual keys.
    if (k == Qt::Key_Space || (k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return k;
    return k < 0x100 ? k : 0;
}

void F_EnviarTab()
{
    QWidget *destino = QApplication::focusWidget();
    if (!destino)
        return;
    QKeyEvent baja(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(destino, &baja);
    QWidget *ahora = QApplication::focusWidget();
    QKeyEvent sube(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(ahora ? ahora : destino, &sube);
}

void F_SeleccionarTexto(QWidget *control)
{
    if (auto *le = qobject_cast<QLineEdit *>(control))
        le->setSelection(0, le->text().length());
    else if (auto *cb = qobject_cast<QComboBox *>(control)) {
        if (cb->lineEdit())
            cb->lineEdit()->setSelection(0, cb->lineEdit()->text().length());
    } else if (auto *sb = qobject_cast<QAbstractSpinBox *>(control))
        sb->selectAll();
    else if (auto *pt = qobject_cast<QPlainTextEdit *>(control))
        pt->selectAll();
    else if (auto *te = qobject_cast<QTextEdit *>(control))
        te->selectAll();
}

bool F_TeclaCombo(QComboBox *combo, int &tecla)
{
    if (tecla == 13) {
        if (combo)
            combo->hidePopup();
        F_EnviarTab();
        tecla = 0;
        return true;
    }
    if (combo && combo->count() > 0 && !combo->view()->isVisible()) {
        // Opening the list drops the text's selection; the key must still replace it.
        QLineEdit *texto = combo->lineEdit();
        const int inicio = texto ? texto->selectionStart() : -1;
        const int largo = texto ? static_cast<int>(texto->selectedText().length()) : 0;
        combo->showPopup();
        if (texto && inicio >= 0)
            texto->setSelection(inicio, largo);
    }
    return false;
}

namespace {

bool bloqueado(const QComboBox *combo)
{
    return !combo->isEnabled() || (combo->lineEdit() && combo->lineEdit()->isReadOnly());
}

// Selects item i and shows its text even when i was already the current index
// while the user had typed over it.
void seleccionar(QComboBox *combo, int i)
{
    combo->setCurrentIndex(i);
    // The open list highlights the same item; closing it would otherwise pick
    // the item it highlighted when it opened.
    combo->view()->setCurrentIndex(i >= 0 ? combo->model()->index(i, combo->modelColumn(), combo->rootModelIndex())
                                          : QModelIndex());
    if (!combo->isEditable())
        return;
    const QString texto = i >= 0 ? combo->itemText(i) : QString();
    if (combo->currentText() != texto)
        combo->setEditText(texto);
}

} // namespace

QString ClaveBusqueda(const QString &texto)
{
    // Decomposed, the accents are separate marks that can be dropped.
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (const QChar ch : d)
        if (ch.category() != QChar::Mark_NonSpacing)
            r += ch;
    return r.toCaseFolded();
}

void F_AutocompletarCombo(QComboBox *combo, int codigoTecla)
{
    if (!combo || bloqueado(combo))
        return;
    QString &prefijo = PrefijoTecleado();
    switch (codigoTecla) {
    case 8:
        if (prefijo.isEmpty()) {
            seleccionar(combo, -1);
            return;
        }
        prefijo.chop(1);
        break;
    case 13:
    case 37:
    case 38:
    case 39:
    case 40:
        return;
    default: {
        const QString texto = combo->currentText();
        const int seleccion = combo->lineEdit() ? combo->lineEdit()->selectedText().length() : 0;
        prefijo = texto.left(texto.length() - seleccion);
        break;
    }
    }
    // Accents and case aside: "credito" completes "Crédito".
    const QString buscado = ClaveBusqueda(prefijo);
    for (int i = 0; i < combo->count(); ++i) {
        if (ClaveBusqueda(combo->itemText(i).left(prefijo.length())) == buscado) {
            seleccionar(combo, i);
            break;
        }
    }
    if (QLineEdit *le = combo->lineEdit()) {
        const int largo = le->text().length();
        const int inicio = qMin<int>(prefijo.length(), largo);
        le->setSelection(inicio, largo - inicio);
    }
}

int F_BuscarEnCombo(qint64 valor, const QComboBox *combo, const QString &texto)
{
    if (!combo)
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (!texto.isEmpty()) {
            if (combo->itemText(i) == texto)
                return i;
        } else {
            // Items added without data carry 0, as list item data always did.
            const QVariant dato = combo->itemData(i);
            bool ok = true;
            const qint64 n = dato.isValid() ? dato.toLongLong(&ok) : 0;
            if (ok && n == valor)
                return i;
        }
    }
    return -1;
}

void F_ValidarCombo(QComboBox *combo)
{
    if (!combo)
        return;
    seleccionar(combo, F_BuscarEnCombo(0, combo, combo->currentText()));
}

int F_FiltrarTeclaNumerica(int &tecla, const QString &textoActual)
{
    if ((tecla >= '0' && tecla <= '9') || tecla == 8) {
        // kept
    } else if (tecla == '.') {
        if (textoActual.contains(QLatin1Char('.')))
            tecla = 0;
    } else if (tecla == 13) {
        F_EnviarTab();
        tecla = 0;
    } else {
        tecla = 0;
    }
    return tecla;
}

QString F_DuplicarApostrofos(const QString &texto)
{
    QString copia = texto;
    copia.replace(QLatin1Char('\''), QStringLiteral("''"));
    return copia;
}

void QuitarMitadesSueltas(QLineEdit *caja)
{
    if (!caja)
        return;
    const QString texto = caja->text();
    QString limpio;
    limpio.reserve(texto.size());
    int cursor = caja->cursorPosition();
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        const bool par = c.isHighSurrogate() ? i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()
                       : c.isLowSurrogate()  ? i > 0 && texto.at(i - 1).isHighSurrogate()
                                             : true;
        if (par)
            limpio.append(c);
        else if (i < caja->cursorPosition())
            --cursor;
    }
    if (limpio.size() == texto.size())
        return;
    caja->setText(limpio);
    caja->setCursorPosition(cursor);
}

double ValNumerico(const QString &texto)
{
    QString t = texto;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
    int i = 0;
    const int n = t.length();
    auto digitos = [&] {
        const int desde = i;
        while (i < n && t.at(i).isDigit() && t.at(i).unicode() < 128)
            ++i;
        return i - desde;
    };
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    int cifras = digitos();
    if (i < n && t.at(i) == QLatin1Char('.')) {
        ++i;
        cifras += digitos();
    }
    if (cifras == 0)
        return 0;
    int fin = i;
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        if (digitos() > 0)
            fin = i;
    }
    bool ok = false;
    const double v = t.left(fin).toDouble(&ok);
    return ok ? v : 0;
}

// --- FiltroEntrada ---------------------------------------------------------

namespace {

bool esEnter(const QKeyEvent *k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// The form's flag: F_TeclaCombo's result for the last key pressed in any of
// the form's completing combos. Kept on the window, so Enter in one combo
// holds for the release that reaches the next one.
const char *const kPropUltimaFueEnter = "sxUltimaFueEnter";

void ponerUltimaFueEnter(QWidget *control, bool enter)
{
    control->window()->setProperty(kPropUltimaFueEnter, enter);
}

bool ultimaFueEnter(const QWidget *control)
{
    return control->window()->property(kPropUltimaFueEnter).toBool();
}

// Keys the open list handles itself; everything else is typing for the combo.
bool teclaDeLaLista(const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4: return true;
    default: return false;
    }
}

} // namespace

FiltroEntrada::FiltroEntrada(QWidget *control, Opciones opciones)
    : QObject(control), control_(control), opciones_(opciones)
{
}

FiltroEntrada *FiltroEntrada::Instalar(QWidget *control, Opciones opciones)
{
    auto *f = new FiltroEntrada(control, opciones);
    control->installEventFilter(f);
    if (auto *cb = qobject_cast<QComboBox *>(control)) {
        if (opciones & Autocompletar) {
            // Qt's own completion and item insertion would fight the list completion.
            cb->setCompleter(nullptr);
            cb->setInsertPolicy(QComboBox::NoInsert);
            // While the list is open, key events reach its view; hand typing back.
            cb->view()->installEventFilter(f);
        }
    }
    return f;
}

bool FiltroEntrada::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *combo = qobject_cast<QComboBox *>(control_);
    const QEvent::Type tipo = evento->type();

    if (objeto != control_) {
        // The open list of a completing combo.
        if (combo && (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease)) {
            auto *k = static_cast<QKeyEvent *>(evento);
            // Tab leaves the field as it would with the list closed; it is never typed.
            if (tipo == QEvent::KeyPress && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab))
                combo->hidePopup();
            if (!teclaDeLaLista(k)) {
                QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                                k->count());
                QCoreApplication::sendEvent(combo, &copia);
                return true;
            }
        }
        return false;
    }

    switch (tipo) {
    case QEvent::FocusIn:
        // Keys pressed before the focus came here are not typing in this field
        // (coming back from the combo's own list is not arriving).
        if (static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason)
            teclasPulsadas_.clear();
        if (opciones_ & SeleccionarAlEntrar) {
            F_SeleccionarTexto(control_);
            // A mouse click positions the caret after the focus arrives; select again after it.
            if (static_cast<QFocusEvent *>(evento)->reason() == Qt::MouseFocusReason) {
                QWidget *c = control_;
                QTimer::singleShot(0, c, [c] {
                    if (c->hasFocus())
                        F_SeleccionarTexto(c);
                });
            }
        }
        break;
    case QEvent::FocusOut:
        if ((opciones_ & Autocompletar) && combo) {
            const Qt::FocusReason r = static_cast<QFocusEvent *>(evento)->reason();
            // Opening the list (focus goes to it) or switching windows does not leave the field.
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason && !combo->view()->isVisible())
                F_ValidarCombo(combo);
        }
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(evento);
        int codigo = CodigoCaracter(*k);
        if ((opciones_ & Autocompletar) && combo)
            teclasPulsadas_.insert(k->key());
        if ((opciones_ & Autocompletar) && combo && codigo != 0) {
            ponerUltimaFueEnter(combo, F_TeclaCombo(combo, codigo));
            return codigo == 0;
        }
        if ((opciones_ & SoloNumeros) && codigo != 0) {
            QString actual;
            if (auto *le = qobject_cast<QLineEdit *>(control_))
                actual = le->text();
            else if (combo)
                actual = combo->currentText();
            return F_FiltrarTeclaNumerica(codigo, actual) == 0;
        }
        if ((opciones_ & EnterComoTab) && esEnter(k)) {
            F_EnviarTab();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (!(opciones_ & Autocompletar) || !combo)
            break;
        // The release of a key pressed elsewhere (the Tab or Enter that moved
        // the focus here, a Shift held from the previous field) is not typing.
        if (!teclasPulsadas_.contains(k->key()))
            break;
        if (!k->isAutoRepeat())
            teclasPulsadas_.remove(k->key());
        if (!ultimaFueEnter(combo))
            F_AutocompletarCombo(combo, CodigoTecla(*k));
        break;
    }
    default: break;
    }
    return false;
}

} // namespace sx
