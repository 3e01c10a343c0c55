/*
 * Passes message boxes through one replaceable responder. showMessage brings the owner forward,
 * packs its arguments into a MessageRequest and returns the answer of the installed responder, or
 * of the built-in one when none is installed. The built-in one runs a QMessageBox in a nested
 * event loop, so the caller waits while other events are still handled. The installed pointer is
 * shared static state without a lock.
 */
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// The real box: a QMessageBox with the buttons' Chinese texts, modal for the application and
// kept on top.
class StandardResponder : public MessageResponder
{
public:
    MessageAnswer respond(const MessageRequest &r) override
    {
        // Indexed by the value of MessageIcon, so the order must follow that enum: Error is 2 and
        // picks Critical.
        static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                                  QMessageBox::Critical, QMessageBox::Question};
        // The owner may be a control; the box hangs on its top-level window. The QPointer is null
        // also when the owner has been destroyed since the request was made.
        QWidget *parent = r.owner ? r.owner->window() : nullptr;
        QMessageBox box(icons[int(r.icon)], r.caption, r.text, QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("ui_messageBox"));
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // Qt would otherwise guess the format and could read a text containing tags as markup.
        box.setTextFormat(Qt::PlainText);

        // Buttons added by text have no standard code that exec() could return, so each is kept
        // beside its answer and compared with clickedButton() afterwards.
        struct Choice { MessageAnswer answer; QPushButton *button; };
        QList<Choice> choices;
        auto add = [&](MessageAnswer a, const QString &text, QMessageBox::ButtonRole role) {
            choices.append({a, box.addButton(text, role)});
        };
        switch (r.buttons) {
        case MessageButtons::Ok:
            add(MessageAnswer::Ok, QStringLiteral("确定"), QMessageBox::AcceptRole);
            break;
        case MessageButtons::OkCancel:
            add(MessageAnswer::Ok, QStringLiteral("确定"), QMessageBox::AcceptRole);
            add(MessageAnswer::Cancel, QStringLiteral("取消"), QMessageBox::RejectRole);
            break;
        case MessageButtons::YesNo:
            add(MessageAnswer::Yes, QStringLiteral("是(&Y)"), QMessageBox::YesRole);
            add(MessageAnswer::No, QStringLiteral("否(&N)"), QMessageBox::NoRole);
            break;
        case MessageButtons::YesNoCancel:
            add(MessageAnswer::Yes, QStringLiteral("是(&Y)"), QMessageBox::YesRole);
            add(MessageAnswer::No, QStringLiteral("否(&N)"), QMessageBox::NoRole);
            add(MessageAnswer::Cancel, QStringLiteral("取消"), QMessageBox::RejectRole);
            break;
        }
        // The affirmative button is added first in each case, so Enter answers Ok or Yes. A new
        // button set must add at least one button, or first() has nothing to return.
        box.setDefaultButton(choices.first().button);
        const MessageAnswer esc = escapeAnswer(r.buttons);
        // Esc and the close box now press the button whose answer escapeAnswer names, which keeps
        // the box and that function in step.
        for (const Choice &c : choices) {
            if (c.answer == esc)
                box.setEscapeButton(c.button);
        }
        box.exec();
        for (const Choice &c : choices) {
            if (box.clickedButton() == c.button)
                return c.answer;
        }
        // Reached when no listed button was clicked, for example when code closes the box.
        return esc;
    }
};

StandardResponder &standardResponder()
{
    static StandardResponder responder;
    return responder;
}

// Returns a reference to the pointer, so setMessageResponder can assign through it. As a
// function-local static it is ready even for calls during static initialisation.
MessageResponder *&installed()
{
    static MessageResponder *responder = nullptr;
    return responder;
}

} // namespace

MessageResponder *setMessageResponder(MessageResponder *responder)
{
    MessageResponder *old = installed();
    installed() = responder;
    return old;
}

MessageResponder *messageResponder()
{
    return installed() ? installed() : &standardResponder();
}

MessageAnswer escapeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        break;
    }
    return MessageAnswer::Cancel;
}

MessageAnswer showMessage(QWidget *owner, const QString &caption, const QString &text,
                          MessageIcon icon, MessageButtons buttons)
{
    // Done before the box exists: a minimised owner is restored first, and the box then opens over
    // a visible window.
    if (owner)
        forceFocus(owner);
    MessageRequest request;
    request.owner = owner;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    return messageResponder()->respond(request);
}

QWidget *activeOwnerWindow()
{
    // The modal widget is asked first because it blocks the windows beneath it, and it can exist
    // while no window of the program is active.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QWidget *forceFocus(QWidget *window)
{
    // Read before the window is activated, since activation can itself move the focus.
    QWidget *before = QApplication::focusWidget();
    if (!window)
        return before;
    QWidget *top = window->window();
    if (top->isMinimized())
        top->showNormal();
    top->raise();
    top->activateWindow();
    // A top-level window is only activated, which leaves the focus with the control inside it that
    // had it.
    if (window != top)
        window->setFocus(Qt::OtherFocusReason);
    return before;
}

} // namespace ui
