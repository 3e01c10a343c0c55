#pragma once
#include <QPushButton>
#include <functional>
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

// The function keys of a pop-up, each with the button whose handler it runs.
using TPanelKeys = std::vector<std::pair<int, TQXPanelButton *>>;

// Runs the handler of the button `key` names, with `form` as sender, when the button is
// visible (or runs while hidden) and enabled and has a handler; false when nothing ran.
bool RunPanelKey(const TPanelKeys &keys, int key, QWidget *form);
