#pragma once
#include <QPoint>

class QWidget;

// Every top-level window and dialog of the program lies wholly inside the available area of
// its screen (the desktop less its panels): at its show a window that nobody placed is
// centred on its owner's window (or on the screen when it has none), and any window is then
// moved inside the area where it would reach past an edge, at its show and whenever it is
// resized while shown (a layout that settles after the show). A window the rule centred is
// centred again when the program gives it another size (its layout's size at the show, a
// size fixed by its show handler), along each edge where nobody else placed it since. A
// window larger than the area keeps its top left corner (and so its title bar) inside.

// `topLeft` (the frame's corner, as QWidget::move takes it) moved so that the window's frame
// lies inside the available area of the screen of `window` (of its owner's when it has one).
QPoint InsideScreen(const QWidget *window, QPoint topLeft);

// The window moved inside its screen's available area (centred first when `centre` is given).
void PlaceInsideScreen(QWidget *window, bool centre = false);

// The window centred on its screen's available area whoever owns it (a window whose place is
// the middle of the screen), and kept inside; so also when its size changes later.
void CentreOnScreen(QWidget *window);

// A window whose place is the middle of the screen is marked `ui::placeCentredOnScreen`
// (platform/ui/WindowFrame.h); the rule honours the mark.

// The rules for every window: an application-wide filter that places each top-level window at
// its show, and one that gives the activation back, when a modal window closes, to its owner
// (else to the window that was active as it came up). Installed once; later calls do nothing.
void InstallWindowPlacement();
