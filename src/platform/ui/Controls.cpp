/*
 * Helpers that give widgets a numeric tag, keyboard focus movement and an input-method name. Tags
 * and input-method names live in dynamic properties on the widgets; the tags are mirrored in a
 * hash for quick reading. For focus, a key is first turned into a direction, then the window's
 * focus chain is searched for a control that can take it. The active input-method name is one
 * value for the whole program, replaced directly or as focus enters a control.
 */
#include "platform/ui/Controls.h"

#include <QDynamicPropertyChangeEvent>
#include <QHash>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
const char *const kTagProperty = "Tag";
const char *const kImeProperty = "ImeName";

QString &activeIme()
{
    static QString name;
    return name;
}

bool canTakeFocus(const QWidget *w, const QWidget *top)
{
    // A widget with a focus proxy is passed over, because focus given to it would land on the
    // proxy, which is judged on its own place in the chain.
    return w->window() == top && w->isVisible() && w->isEnabled()
        && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}
} // namespace

TDisabledWhile::TDisabledWhile(QWidget *control) : m_control(control)
{
    if (m_control)
        m_control->setEnabled(false);
}

// Runs at the end of the scope, so an early return or an exception also enables the control again.
TDisabledWhile::~TDisabledWhile()
{
    if (m_control)
        m_control->setEnabled(true);
}

namespace {

// The Tags given by setTag, by control: the data sources read every control's Tag at each
// state change, and reading a dynamic property by name first searches all of the class's own
// properties. A control's entry follows its Tag property however that is set (a filter
// hears the property change) and goes with the control.
class TTagRegister : public QObject
{
public:
    static TTagRegister &instance()
    {
        static TTagRegister r;
        return r;
    }
    void give(QObject *control, int tag)
    {
        // Filter and connection are made on the first tag alone; a second connection would add a
        // needless call when the control goes.
        if (!m_tags.contains(control)) {
            control->installEventFilter(this);
            // The entry must go with the control, since a new object could get the same address
            // and inherit the old tag.
            connect(control, &QObject::destroyed, this, [this, control] { m_tags.remove(control); });
        }
        // Stored before the property is set: setProperty() sends its change event at once, and the
        // filter then finds the entry and writes the same number again.
        m_tags.insert(control, tag);
        control->setProperty(kTagProperty, tag);
    }
    // Null means not registered, which a returned 0 could not tell from a tag of 0. The pointer
    // leads into the hash, so read it before the hash changes.
    const int *find(const QObject *control) const
    {
        const auto it = m_tags.constFind(control);
        return it == m_tags.constEnd() ? nullptr : &*it;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == kTagProperty) {
            const auto it = m_tags.find(watched);
            // Changes to controls without an entry are ignored here. A property that was removed
            // reads as 0.
            if (it != m_tags.end())
                *it = watched->property(kTagProperty).toInt();
        }
        // The event is just watched; false lets it go on to the control.
        return false;
    }

private:
    QHash<const QObject *, int> m_tags;
};

} // namespace

void setTag(QObject *control, int tag)
{
    if (!control)
        return;
    TTagRegister::instance().give(control, tag);
}

int tag(const QObject *control)
{
    if (!control)
        return 0;
    if (const int *known = TTagRegister::instance().find(control))
        return *known;
    // A Tag set as a plain property. A control without one (most of them) is answered from
    // its short list of dynamic names.
    if (!control->dynamicPropertyNames().contains(QByteArrayView(kTagProperty)))
        return 0;
    return control->property(kTagProperty).toInt();
}

FocusMove focusMoveForKey(const QKeyEvent &event, MoveKeys keys)
{
    // Shift and the keypad flag are not in this mask, so Shift+Enter still moves forward and the
    // keypad's Enter works like Return.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return FocusMove::None;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return keys.enter ? FocusMove::Next : FocusMove::None;
    case Qt::Key_Down:
        return keys.upDown ? FocusMove::Next : FocusMove::None;
    case Qt::Key_Up:
        return keys.upDown ? FocusMove::Previous : FocusMove::None;
    case Qt::Key_Right:
        return keys.leftRight ? FocusMove::Next : FocusMove::None;
    case Qt::Key_Left:
        return keys.leftRight ? FocusMove::Previous : FocusMove::None;
    default:
        return FocusMove::None;
    }
}

QWidget *nextControl(QWidget *from, bool forward)
{
    if (!from)
        return nullptr;
    // A control with a focus proxy (a combo box's line edit) takes part through its proxy.
    while (from->focusProxy())
        from = from->focusProxy();
    // The search accepts controls of this window alone, so focus does not jump to another one.
    QWidget *top = from->window();
    QWidget *w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // The focus chain is a ring, so coming back to the start means that no other control can
        // take the focus.
        if (!w || w == from)
            return nullptr;
        if (canTakeFocus(w, top))
            return w;
    }
}

// False means that the focus was not moved, so a key handler can let the key do its usual work.
bool moveFocus(QWidget *from, FocusMove move)
{
    if (move == FocusMove::None)
        return false;
    QWidget *to = nextControl(from, move == FocusMove::Next);
    if (!to)
        return false;
    // The Tab reasons make the control behave as if reached by Tab; a QLineEdit, for example,
    // selects its text.
    to->setFocus(move == FocusMove::Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Stores the name on the control and does not touch the active one, even if the control has the
// focus now.
void setImeName(QWidget *control, const QString &name)
{
    if (control)
        control->setProperty(kImeProperty, name);
}

QString imeName(const QWidget *control)
{
    return control ? control->property(kImeProperty).toString() : QString();
}

QString activeInputMethod()
{
    return activeIme();
}

void setActiveInputMethod(const QString &name)
{
    activeIme() = name;
}

void noteFocusEntered(QWidget *control)
{
    // The nearest widget with a name wins, so a name set on a panel serves the controls inside it.
    // If none is found, or focus left for nothing, the active name stays as it was.
    for (QWidget *w = control; w; w = w->parentWidget()) {
        const QVariant v = w->property(kImeProperty);
        // Validity is tested, not emptiness: an empty name set on purpose ends the search and
        // clears the active one.
        if (v.isValid()) {
            activeIme() = v.toString();
            return;
        }
        // Tested after the property, so a window's own name counts, but a dialog does not take the
        // name of the window that owns it.
        if (w->isWindow())
            return;
    }
}

// Collects names from the environment rather than asking the system, so the list may be empty;
// blanks and repeats are dropped and the order of the lookups is kept.
QStringList installedInputMethods()
{
    QStringList names;
    auto add = [&names](QString name) {
        name = name.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    };
    add(qEnvironmentVariable("QT_IM_MODULE"));
    const QString xmods = qEnvironmentVariable("XMODIFIERS");
    // Skips the four characters of the marker and stops at the next '@': "@im=abc@x=1" gives
    // "abc".
    if (const qsizetype at = xmods.indexOf(QLatin1String("@im=")); at >= 0)
        add(xmods.mid(at + 4).section(QLatin1Char('@'), 0, 0));
    add(qEnvironmentVariable("GTK_IM_MODULE"));
    return names;
}

} // namespace ui
