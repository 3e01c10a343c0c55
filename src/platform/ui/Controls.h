#pragma once
#include <QString>
#include <QStringList>

class QKeyEvent;
class QObject;
class QWidget;

namespace ui {

// ---- A control held disabled for a scope: disabled at once, enabled again when the scope
// ends, also by a throw (a button while the window it opened is up). A null control: nothing.
class TDisabledWhile
{
public:
    explicit TDisabledWhile(QWidget *control);
    ~TDisabledWhile();
    TDisabledWhile(const TDisabledWhile &) = delete;
    TDisabledWhile &operator=(const TDisabledWhile &) = delete;

private:
    QWidget *m_control;
};

// ---- Tag: a free integer on every control, menu item and action (0 until set).
void setTag(QObject *control, int tag);
int tag(const QObject *control);

// ---- Moving the focus between controls with Enter and the arrow keys.
enum class FocusMove { None, Next, Previous };

struct MoveKeys
{
    bool enter = true;      // Enter (either key): next control
    bool upDown = true;     // Down: next, Up: previous
    bool leftRight = false; // Right: next, Left: previous
};

// The move a key asks for under `keys`; None for any other key or with Ctrl, Alt or Meta held.
FocusMove focusMoveForKey(const QKeyEvent &event, MoveKeys keys = {});

// The next (or previous) control in tab order inside the window of `from` that can take the
// focus (visible, enabled, accepting Tab focus); wraps round; nullptr when there is none.
QWidget *nextControl(QWidget *from, bool forward = true);

// Moves the focus from `from` as `move` says; true when the focus moved.
bool moveFocus(QWidget *from, FocusMove move);

// ---- Input methods. The platform has no way to switch input methods for a control, so this
// only records the name a control asks for; when such a control takes the focus, its name
// becomes the active input method (an empty name: none, the default keyboard layout).
void setImeName(QWidget *control, const QString &name);
QString imeName(const QWidget *control);
// The input method active now: the name of the last control that took the focus with a name
// set, or the one noted by setActiveInputMethod.
QString activeInputMethod();
void setActiveInputMethod(const QString &name);
// Called by the application object when the focus changes.
void noteFocusEntered(QWidget *control);
// The input methods the desktop names (QT_IM_MODULE, XMODIFIERS, GTK_IM_MODULE), without
// repeats; empty when none is configured.
QStringList installedInputMethods();

} // namespace ui
