#include "component/dialogs/SmallDialogSupport.h"

#include "Fun/QXFileUnit.h"
#include "component/controls/QXControlSupport.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Controls.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace smalldialogs {

namespace {

class EnterFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                ui::moveFocus(static_cast<QWidget *>(watched), ui::FocusMove::Next);
                return true;
            }
        }
        return false;
    }
};

class EscapeFilter : public QObject
{
public:
    EscapeFilter(QObject *parent, QPushButton *button) : QObject(parent), m_button(button) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            if (m_button && m_button->isVisible() && m_button->isEnabled())
                m_button->click();
            return true;
        }
        return false;
    }

private:
    QPointer<QPushButton> m_button;
};

} // namespace

void enterMovesFocus(QWidget *control)
{
    control->installEventFilter(new EnterFilter(control));
}

void applyProgramColors(qxcontrols::TFocusColors *control, bool editColor)
{
    if (editColor)
        control->SetColor(ui::fromQColor(DefaultEditColor));
    control->SetColorOnFocus(ui::fromQColor(DefaultFocusColor));
}

QPushButton *makeButton(const QString &caption, QWidget *parent, const QString &objectName)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

void escapeClicks(QDialog *dialog, QPushButton *button)
{
    // Installed on the dialog: key events the focused control does not take reach it.
    dialog->installEventFilter(new EscapeFilter(dialog, button));
}

} // namespace smalldialogs
