#pragma once
#include <QDialog>

class QAbstractButton;
class QWidget;

// What the logon and enrolment dialogs share: 宋体 12 pixels, the form sees keys before its
// controls (F3 presses the OK button, F4 the close button wherever the focus is; Enter in a
// box only moves the focus on), and the boxes' edit and focus colours.
class TStartDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TStartDialog(QWidget *parent = nullptr);

protected:
    // Call once every control exists.
    void WireKeys(QAbstractButton *okButton, QAbstractButton *closeButton);
    // Edit colour and focus colour for a TQXEdit or TQXComboBox.
    static void ColourBox(QWidget *box);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *m_ok = nullptr;
    QAbstractButton *m_close = nullptr;
};
