#include "platform/ui/Controls.h"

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
    return w->window() == top && w->isVisible() && w->isEnabled()
        && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}
} // namespace

TDisabledWhile::TDisabledWhile(QWidget *control) : m_control(control)
{
    if (m_control)
        m_control->setEnabled(false);
}

TDisabledWhile::~TDisabledWhile()
{
    if (m_control)
        m_control->setEnabled(true);
}

void setTag(QObject *control, int tag)
{
    if (control)
        control->setProperty(kTagProperty, tag);
}

int tag(const QObject *control)
{
    return control ? control->property(kTagProperty).toInt() : 0;
}

FocusMove focusMoveForKey(const QKeyEvent &event, MoveKeys keys)
{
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
    QWidget *top = from->window();
    QWidget *w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (canTakeFocus(w, top))
            return w;
    }
}

bool moveFocus(QWidget *from, FocusMove move)
{
    if (move == FocusMove::None)
        return false;
    QWidget *to = nextControl(from, move == FocusMove::Next);
    if (!to)
        return false;
    to->setFocus(move == FocusMove::Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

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
    for (QWidget *w = control; w; w = w->parentWidget()) {
        const QVariant v = w->property(kImeProperty);
        if (v.isValid()) {
            activeIme() = v.toString();
            return;
        }
        if (w->isWindow())
            return;
    }
}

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
    if (const qsizetype at = xmods.indexOf(QLatin1String("@im=")); at >= 0)
        add(xmods.mid(at + 4).section(QLatin1Char('@'), 0, 0));
    add(qEnvironmentVariable("GTK_IM_MODULE"));
    return names;
}

} // namespace ui
