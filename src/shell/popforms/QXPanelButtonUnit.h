#pragma once
#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// A button of a pop-up's button panel with its click handler. A click runs the handler with
// the button as sender, its exceptions handed to the application exception handler.
class TQXPanelButton : public QPushButton
{
    Q_OBJECT
public:
    TQXPanelButton(const QString &name, const QString &caption, QWidget *panel);
    std::function<void(QObject *sender)> OnClick;
    // Its function key runs it also while it is hidden (a command with a key and no button).
    bool KeyWhileHidden = false;
};

// Where a window's description places the buttons of its button panel: each button's left
// and top in the panel and its size, and the panel's height. An empty table leaves the panel
// its own row layout; otherwise every button stands at its place and a button of the panel
// the table does not name is hidden (it is not part of that window).
struct TButtonPlace
{
    QWidget *Button = nullptr;
    int Left = 0;
    int Top = 0;
    int Width = 76;
    int Height = 27;
};

struct TButtonPlaces
{
    std::vector<TButtonPlace> Places;
    int PanelHeight = 0;

    bool empty() const { return Places.empty(); }
    // Places `button` (again, where it has a place already).
    void Set(QWidget *button, int left, int top, int width = 76, int height = 27);
    const TButtonPlace *Find(const QWidget *button) const;
    // Puts the buttons of `panel` at their places (nothing while the table is empty).
    void ApplyTo(QWidget *panel) const;
};

// Lays the buttons of `panel` out in rows, each row's buttons side by side from the left (for
// windows that give the rows but no places).
void SetButtonRows(QWidget *panel, std::initializer_list<std::initializer_list<QWidget *>> rows);

// The function keys of a pop-up, each with the button whose handler it runs.
using TPanelKeys = std::vector<std::pair<int, TQXPanelButton *>>;

// Runs the handler of the button `key` names, with `form` as sender, when the button is
// visible (or runs while hidden) and enabled and has a handler; false when nothing ran.
bool RunPanelKey(const TPanelKeys &keys, int key, QWidget *form);
