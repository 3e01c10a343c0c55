#include "shell/forms/WindowPlacementUnit.h"

#include "platform/ui/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <QVariant>

#include <algorithm>
#include <climits>

namespace {

// Where the rule last centred a window (INT_MIN along an edge someone else placed since).
const char *const kCentredAt = "duzazorCentredAt";

// The window that owns `window` (a dialog's or a program window's parent), or nullptr.
QWidget *OwnerWindow(const QWidget *window)
{
    QWidget *parent = window->parentWidget();
    return parent ? parent->window() : nullptr;
}

// True when `window` is `owner` or one of the windows it owns, at any depth.
bool OwnedBy(const QWidget *window, const QWidget *owner)
{
    for (const QWidget *w = window; w; w = OwnerWindow(w))
        if (w == owner)
            return true;
    return false;
}

QScreen *ScreenOf(const QWidget *window)
{
    if (const QWidget *owner = OwnerWindow(window); owner && owner->isVisible())
        if (QScreen *s = owner->screen())
            return s;
    if (QScreen *s = window->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

// The frame around the window's client area: its own once the window system told it, else
// its owner's (the same window manager frames both), else none.
QMargins FrameMargins(const QWidget *window)
{
    auto margins = [](const QWidget *w) {
        const QRect frame = w->frameGeometry(), client = w->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    };
    const QMargins own = margins(window);
    if (!own.isNull() || !window->isWindow())
        return own;
    if (const QWidget *owner = OwnerWindow(window))
        return margins(owner);
    return own;
}

QSize FrameSize(const QWidget *window)
{
    const QMargins m = FrameMargins(window);
    return window->size().grownBy(m);
}

bool IsPlacedWindow(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
    case Qt::SplashScreen:
        break;
    default:
        return false; // pop-up menus, lists and tips are placed by the toolkit at their anchor
    }
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The window's place when it is centred: on its owner's window (the owner's own owners' for a
// window placed over the main window), or on the screen when it has none or is one of the
// windows whose place is the middle of the screen.
QPoint CentredPlace(const QWidget *window)
{
    QRect around;
    const ui::TWindowPlace place = ui::windowPlace(window);
    const QWidget *owner = OwnerWindow(window);
    if (place == ui::TWindowPlace::OverMainWindow)
        while (owner && OwnerWindow(owner))
            owner = OwnerWindow(owner);
    if (owner && owner->isVisible() && place != ui::TWindowPlace::OnScreen)
        around = owner->frameGeometry();
    else if (QScreen *screen = ScreenOf(window))
        around = screen->availableGeometry();
    if (!around.isValid())
        return window->frameGeometry().topLeft();
    const QSize size = FrameSize(window);
    return InsideScreen(window, around.center() - QPoint(size.width() / 2, size.height() / 2));
}

// Centres the window and remembers where, so that it can be centred again when its size
// changes before anyone else moved it.
void Centre(QWidget *window)
{
    const QPoint at = CentredPlace(window);
    if (at != window->frameGeometry().topLeft())
        window->move(at);
    window->setProperty(kCentredAt, window->frameGeometry().topLeft());
}

// A window the rule centred that the program has sized since: centred again along each edge
// where it still stands where the rule put it (a show handler that moved it to top 50 keeps
// its top, and keeps its horizontal centre).
void CentreAgain(QWidget *window)
{
    const QVariant centred = window->property(kCentredAt);
    if (!centred.isValid())
        return;
    const QPoint was = centred.toPoint(), now = window->frameGeometry().topLeft();
    if (was.x() != now.x() && was.y() != now.y()) {
        window->setProperty(kCentredAt, QVariant());
        return;
    }
    const QPoint centre = CentredPlace(window);
    QPoint at(was.x() == now.x() ? centre.x() : now.x(), was.y() == now.y() ? centre.y() : now.y());
    at = InsideScreen(window, at);
    if (at != now)
        window->move(at);
    const QPoint placed = window->frameGeometry().topLeft();
    window->setProperty(kCentredAt, QPoint(was.x() == now.x() ? placed.x() : INT_MIN,
                                           was.y() == now.y() ? placed.y() : INT_MIN));
}

class TWindowPlacement : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Centred when it is made ready for its first show (before the window's own show
        // handlers, which may move it along one edge: "move(x(), 50)"), then kept inside at
        // the show, and once more once shown, after those handlers.
        // A window the program sizes after it was centred (its layout giving it its size at
        // the show, a show handler fixing it) is centred again with the size it has now; a
        // size the user drags (a spontaneous resize) only keeps it inside.
        const QEvent::Type type = event->type();
        if ((type == QEvent::Polish || type == QEvent::Show || type == QEvent::ShowToParent ||
             type == QEvent::Resize) &&
            watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (!IsPlacedWindow(w))
                return false;
            if (type == QEvent::Resize) {
                if (!event->spontaneous())
                    CentreAgain(w);
                if (w->isVisible())
                    PlaceInsideScreen(w);
                return false;
            }
            if ((type == QEvent::Polish || type == QEvent::Show) && !w->testAttribute(Qt::WA_Moved))
                Centre(w);
            else if (type == QEvent::Show)
                CentreAgain(w); // the owner may have been placed since the polish
            PlaceInsideScreen(w);
        }
        return false;
    }
};

} // namespace

QPoint InsideScreen(const QWidget *window, QPoint topLeft)
{
    QScreen *screen = ScreenOf(window);
    if (!screen)
        return topLeft;
    const QRect area = screen->availableGeometry();
    const QSize size = FrameSize(window);
    int x = std::min(topLeft.x(), area.right() + 1 - size.width());
    int y = std::min(topLeft.y(), area.bottom() + 1 - size.height());
    x = std::max(x, area.left());
    y = std::max(y, area.top());
    return QPoint(x, y);
}

void PlaceInsideScreen(QWidget *window, bool centre)
{
    if (!window)
        return;
    if (centre)
        Centre(window);
    const QPoint inside = InsideScreen(window, window->frameGeometry().topLeft());
    if (inside != window->frameGeometry().topLeft())
        window->move(inside);
}

void CentreOnScreen(QWidget *window)
{
    if (!window)
        return;
    ui::placeCentredOnScreen(window);
    Centre(window);
}

namespace {

// A modal window that closes hands the activation back to its owner window (without a shown
// owner, to the window that was active when it came up), as a desktop does for an owned
// window: the keyboard focus is then in that window's own focus box again. Without a window
// manager nobody else would.
class TModalReturn : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || w->windowModality() == Qt::NonModal)
            return false;
        if (type == QEvent::Show) {
            QWidget *active = QApplication::activeWindow();
            m_before[w] = active != w ? active : nullptr;
            return false;
        }
        QPointer<QWidget> back = OwnerWindow(w);
        const QPointer<QWidget> before = m_before.take(w);
        if (!back || !back->isVisible())
            back = before;
        // An owner that another modal window still shown blocks (a list window under its
        // find dialog, whose picker it owns) takes no keys: that modal window gets them, as it
        // does when there is no window to go back to.
        if (QWidget *modal = QApplication::activeModalWidget();
            modal && modal != w && modal->windowModality() == Qt::ApplicationModal &&
            (!back || !OwnedBy(back, modal)))
            back = modal;
        QWidget *active = QApplication::activeWindow();
        if (back && back != w && back->isVisible() && (!active || active == w))
            back->activateWindow();
        return false;
    }

private:
    QHash<QWidget *, QPointer<QWidget>> m_before;
};

} // namespace

void InstallWindowPlacement()
{
    static TWindowPlacement *placement = nullptr;
    if (placement || !qApp)
        return;
    placement = new TWindowPlacement(qApp);
    qApp->installEventFilter(placement);
    qApp->installEventFilter(new TModalReturn(qApp));
}
