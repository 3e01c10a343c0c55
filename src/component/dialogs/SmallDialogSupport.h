#pragma once
#include <QString>

class QDialog;
class QPushButton;
class QWidget;
namespace qxcontrols { class TFocusColors; }

// What the small modal windows share.
namespace smalldialogs {

// Enter in `control` moves the focus to the next control of its window.
void enterMovesFocus(QWidget *control);

// The program-wide colours on a control: DefaultFocusColor on focus and, with `editColor`,
// DefaultEditColor as its colour.
void applyProgramColors(qxcontrols::TFocusColors *control, bool editColor);

// A push button that is no automatic default button (Enter goes where the window says).
QPushButton *makeButton(const QString &caption, QWidget *parent, const QString &objectName);

// Esc in `dialog` clicks `button` instead of rejecting.
void escapeClicks(QDialog *dialog, QPushButton *button);

} // namespace smalldialogs
