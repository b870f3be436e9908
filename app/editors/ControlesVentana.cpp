// SPDX-License-Identifier: Apache-2.0
#include "editors/ControlesVentana.h"

#include "main/Grid.h"
#include "ui/Entrada.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace sx {

namespace {

const char *const kPropBloqueado = "sxBloqueado";
const QString kNombreFiltroBloqueo = QStringLiteral("sxFiltroBloqueo");

// Controls that belong to a composite (a grid's cell editor, a combo's line
// edit, a spin box's text, a tab bar's scroll buttons) follow their owner.
// Controls of another window owned by this one (the search dialog) are that
// window's own business.
bool dentroDeCompuesto(const QWidget *w, const QWidget *raiz)
{
    if (w->isWindow())
        return true;
    for (const QWidget *p = w->parentWidget(); p && p != raiz; p = p->parentWidget()) {
        if (p->isWindow() || qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractItemView *>(p)
            || qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QTabBar *>(p))
            return true;
    }
    return false;
}

// Keeps a locked combo from changing: no list, no wheel, no keys that move the
// selection. Tab, Enter and the function keys still pass, so the focus moves
// and F5/F6 keep working.
class FiltroBloqueoCombo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *combo = qobject_cast<QComboBox *>(o);
        if (!combo || !combo->property(kPropBloqueado).toBool())
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return true;
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(e);
            const int t = k->key();
            if (t == Qt::Key_Tab || t == Qt::Key_Backtab || t == Qt::Key_Return || t == Qt::Key_Enter
                || (t >= Qt::Key_F1 && t <= Qt::Key_F35 && t != Qt::Key_F4) || k->matches(QKeySequence::Copy))
                return false;
            return true;
        }
        default: return false;
        }
    }
};

void bloquearCombo(QComboBox *combo, bool bloquear)
{
    combo->setProperty(kPropBloqueado, bloquear);
    if (combo->lineEdit())
        combo->lineEdit()->setReadOnly(bloquear);
    if (bloquear) {
        combo->hidePopup();
        QObject *f = combo->findChild<QObject *>(kNombreFiltroBloqueo, Qt::FindDirectChildrenOnly);
        if (!f) {
            f = new FiltroBloqueoCombo(combo);
            f->setObjectName(kNombreFiltroBloqueo);
        }
        // Installed last, so it sees the keys before the completing-combo filter.
        combo->removeEventFilter(f);
        combo->installEventFilter(f);
    }
}

// Calls f with each of the window's own controls (none inside a composite).
template <class F>
void paraCadaControl(QWidget *ventana, F f)
{
    if (!ventana)
        return;
    const auto hijos = ventana->findChildren<QWidget *>();
    for (QWidget *w : hijos)
        if (!dentroDeCompuesto(w, ventana))
            f(w);
}

} // namespace

void F_LimpiarControles(QWidget *ventana)
{
    paraCadaControl(ventana, [](QWidget *w) {
        if (auto *g = qobject_cast<Grid *>(w)) {
            g->RemoveAllRows();
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            cb->setCurrentIndex(-1);
            if (cb->isEditable())
                cb->setEditText(QString());
        } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
            le->clear();
        } else if (auto *ch = qobject_cast<QCheckBox *>(w)) {
            ch->setChecked(false);
        } else if (auto *lw = qobject_cast<QListWidget *>(w)) {
            lw->clear();
        } else if (auto *tw = qobject_cast<QTreeWidget *>(w)) {
            tw->clear();
        } else if (auto *tbl = qobject_cast<QTableWidget *>(w)) {
            tbl->setRowCount(0);
        } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
            pt->clear();
        } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
            te->clear();
        }
    });
}

void F_BloquearControles(QWidget *ventana, bool bloquear)
{
    paraCadaControl(ventana, [bloquear](QWidget *w) {
        if (auto *g = qobject_cast<Grid *>(w)) {
            if (bloquear && g->Editing())
                g->CancelEdit();
            g->SetEditable(!bloquear);
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            bloquearCombo(cb, bloquear);
        } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
            le->setReadOnly(bloquear);
        } else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w)) {
            sb->setReadOnly(bloquear);
        } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
            pt->setReadOnly(bloquear);
        } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
            te->setReadOnly(bloquear);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            b->setEnabled(!bloquear);
        }
    });
}

bool ComboBloqueado(const QWidget *combo) { return combo && combo->property(kPropBloqueado).toBool(); }

} // namespace sx
