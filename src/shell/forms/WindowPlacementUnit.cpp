#include "shell/forms/WindowPlacementUnit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The window that owns `window` (a dialog's or a program window's parent), or nullptr.
QWidget *OwnerWindow(const QWidget *window)
{
    QWidget *parent = window->parentWidget();
    return parent ? parent->window() : nullptr;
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
        // A shown window that grows (its layout settling once its show handlers have filled
        // it) is kept inside as well.
        const QEvent::Type type = event->type();
        if ((type == QEvent::Polish || type == QEvent::Show || type == QEvent::ShowToParent ||
             type == QEvent::Resize) &&
            watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (type == QEvent::Resize && !w->isVisible())
                return false;
            if (IsPlacedWindow(w))
                PlaceInsideScreen(w, (type == QEvent::Polish || type == QEvent::Show) &&
                                         !w->testAttribute(Qt::WA_Moved));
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
    QPoint at = window->frameGeometry().topLeft();
    if (centre) {
        QRect around;
        if (const QWidget *owner = OwnerWindow(window); owner && owner->isVisible())
            around = owner->frameGeometry();
        else if (QScreen *screen = ScreenOf(window))
            around = screen->availableGeometry();
        if (around.isValid()) {
            const QSize size = FrameSize(window);
            at = around.center() - QPoint(size.width() / 2, size.height() / 2);
        }
    }
    const QPoint inside = InsideScreen(window, at);
    if (inside != window->frameGeometry().topLeft())
        window->move(inside);
}

void CentreOnScreen(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = ScreenOf(window);
    if (!screen)
        return;
    const QSize size = FrameSize(window);
    window->move(InsideScreen(window, screen->availableGeometry().center() -
                                          QPoint(size.width() / 2, size.height() / 2)));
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
