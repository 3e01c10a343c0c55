#pragma once
#include <QSize>

class QWidget;

// The frame of a window as its description gives it: its border, the size it is held at and
// whether its place is the middle of the screen. The program's placement rule (an
// application-wide filter above this layer) reads the mark.
namespace ui {

// Every border but `Sizeable` is one the user cannot drag: the window keeps the size the
// program holds it at (`holdWindowSize`).
enum class TWindowBorder {
    Sizeable,  // a frame the user drags, with the title-bar buttons the window has
    Single,    // a fixed frame; title bar with system menu, minimise box and close box
    Dialog,    // a fixed dialog frame; title bar with the close box only
    DialogBare // a fixed dialog frame; title bar without buttons
};

// Gives the window the frame and title-bar buttons of `border`, keeping its kind (window or
// dialog) and its stay-on-top. Called while the window is made (a change of flags hides it).
void setWindowBorder(QWidget *window, TWindowBorder border);

// Holds the window's size (its geometry, the area inside the frame the window system draws)
// from `least` to `most`; a size outside is brought inside. `most` empty: fixed at `least`
// (minimum = maximum). `least` empty: fixed at the size its layout gives it, following its
// contents. A size a description gives as the outer size is held as given.
void holdWindowSize(QWidget *window, QSize least = {}, QSize most = {});

// Where a window is centred at its show (and again as the program sizes it): over its owner
// (the default), in the middle of the screen wherever its owner stands, or over the program's
// main window (the window its owners are owned by) when its owner is a small dialog.
enum class TWindowPlace { OverOwner, OnScreen, OverMainWindow };
void placeWindow(QWidget *window, TWindowPlace place);
TWindowPlace windowPlace(const QWidget *window);
inline void placeCentredOnScreen(QWidget *window) { placeWindow(window, TWindowPlace::OnScreen); }

} // namespace ui
