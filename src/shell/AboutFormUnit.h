#pragma once
#include <QDialog>

// The about box "关于": the title, a version and a contact block. Created once at start and
// shown modally by the main window.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);
};

// The about box of the run, or nullptr before start-up created it.
extern TAboutForm *AboutForm;
