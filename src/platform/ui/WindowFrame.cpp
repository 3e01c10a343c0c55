/*
 * Prepares a window through its Qt flags, its size limits and a placement mark; nothing here shows
 * or centres it. The mark is a dynamic property on the widget, written by placeWindow and read
 * back by windowPlace, so it lasts as long as the widget. A null window is ignored.
 */
#include "platform/ui/WindowFrame.h"

#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
const char *const kPlace = "duzazorWindowPlace";
}

void setWindowBorder(QWidget *window, TWindowBorder border)
{
    if (!window)
        return;
    // The fixed borders start from the window kind and stay-on-top alone, so going from Single to
    // DialogBare drops the minimise and close buttons.
    Qt::WindowFlags flags = window->windowFlags() & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint);
    switch (border) {
    case ui::TWindowBorder::Sizeable:
        // Starts again from the full flags, so the title-bar buttons stay and only the fixed-size
        // hint goes.
        flags = window->windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint;
        break;
    case ui::TWindowBorder::Single:
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint;
        break;
    case ui::TWindowBorder::Dialog:
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
        break;
    case ui::TWindowBorder::DialogBare:
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
        break;
    }
    // Asking again for the border a window already has does not hide it.
    if (flags != window->windowFlags())
        window->setWindowFlags(flags);
}

void holdWindowSize(QWidget *window, QSize least, QSize most)
{
    if (!window)
        return;
    // QSize counts as empty when either side is zero or less, so 300 by 0 also lands here. Without
    // a layout the size hint is taken once and later changes are not followed.
    if (least.isEmpty()) {
        if (QLayout *layout = window->layout())
            layout->setSizeConstraint(QLayout::SetFixedSize);
        else
            window->setFixedSize(window->sizeHint());
        return;
    }
    if (most.isEmpty())
        most = least;
    window->setMinimumSize(least);
    window->setMaximumSize(most);
}

void placeWindow(QWidget *window, TWindowPlace place)
{
    if (window)
        window->setProperty(kPlace, int(place));
}

TWindowPlace windowPlace(const QWidget *window)
{
    // An unmarked window has no such property, and its invalid value converts to 0. OverOwner must
    // therefore stay first in the enum to remain the default.
    return window ? TWindowPlace(window->property(kPlace).toInt()) : TWindowPlace::OverOwner;
}

} // namespace ui
