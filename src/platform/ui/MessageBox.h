#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ui {

enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// One message box as the program asks for it.
struct MessageRequest
{
    QPointer<QWidget> owner; // the window that owns the box; null: owned by the application
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
};

// Shows message boxes and returns the button pressed. The standard responder runs a real modal
// box; tests install their own to read the boxes and answer them.
class MessageResponder
{
public:
    virtual ~MessageResponder() = default;
    virtual MessageAnswer respond(const MessageRequest &request) = 0;
};

// Installs a responder (nullptr: the standard one again) and returns the one it replaces
// (nullptr when that was the standard one). The responder is not owned.
MessageResponder *setMessageResponder(MessageResponder *responder);
MessageResponder *messageResponder();

// Shows one modal box, above the windows of other applications. When `owner` is given it gets
// the focus first (forceFocus) and the box is owned by its window; without owner the box
// belongs to the application. The answer of a box closed without a button is its escape
// answer: No for Yes/No, Cancel where there is a Cancel, else Ok.
MessageAnswer showMessage(QWidget *owner, const QString &caption, const QString &text,
                          MessageIcon icon, MessageButtons buttons = MessageButtons::Ok);

// The answer a box gives when it is closed without pressing a button.
MessageAnswer escapeAnswer(MessageButtons buttons);

// The window that owns boxes shown "for the active window": the active modal dialog, else the
// active top-level window; nullptr when no window of the program is active.
QWidget *activeOwnerWindow();

// Gives the keyboard focus to `window` (its top-level window is raised and activated; a
// control gets the focus itself). Returns the widget that had the focus before.
QWidget *forceFocus(QWidget *window);

} // namespace ui
