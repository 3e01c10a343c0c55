/*
 * Gives the start-up dialogs their common frame, font, box colours and keyboard handling. A
 * derived constructor creates its controls and then calls WireKeys, which stores the two buttons
 * and installs this dialog as event filter on itself and its children. From then on eventFilter
 * sees key presses first and either acts on them and consumes them or passes them on to QDialog.
 */
#include "shell/startup/StartDialogUnit.h"

#include "Fun/QXFileUnit.h"
#include "component/controls/QXEditUnit.h"
#include "platform/ui/Colors.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TStartDialog::TStartDialog(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
}

void TStartDialog::WireKeys(QAbstractButton *okButton, QAbstractButton *closeButton)
{
    m_ok = okButton;
    m_close = closeButton;
    installEventFilter(this);
    // The search is recursive and so includes the line edit inside an editable combo box. A widget
    // created after this call gets no filter.
    for (QWidget *w : findChildren<QWidget *>()) {
        w->installEventFilter(this);
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
    }
}

void TStartDialog::ColourBox(QWidget *box)
{
    const ui::TColor edit = ui::fromQColor(DefaultEditColor);
    const ui::TColor focus = ui::fromQColor(DefaultFocusColor);
    // A widget without TFocusColors among its bases is left unchanged.
    if (auto *e = dynamic_cast<qxcontrols::TFocusColors *>(box)) {
        e->SetColor(edit);
        e->SetColorBeforeFocus(edit);
        e->SetColorOnFocus(focus);
        e->SetFocusColorChange(true);
    }
}

bool TStartDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F3 && m_ok) {
        m_ok->click();
        return true;
    }
    // Unlike F3, F4 must come without modifiers, so that Alt+F4 keeps its usual meaning.
    if (key->key() == Qt::Key_F4 && m_close && key->modifiers() == Qt::NoModifier) {
        m_close->click();
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Consuming the key keeps it from QDialog, so Enter in a box never confirms the dialog.
    if (enter && (qobject_cast<QLineEdit *>(watched) || qobject_cast<QComboBox *>(watched))) {
        focusNextChild();
        return true;
    }
    // Enter on a focused button presses it (the buttons are no default buttons, so that Enter
    // in a box only moves on).
    if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto *button = qobject_cast<QAbstractButton *>(watched)) {
            button->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
