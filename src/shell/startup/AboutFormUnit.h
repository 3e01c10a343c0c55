#pragma once
#include <QDialog>

class TWebLabel;

// The about box "关于": the title, a version and a contact block, shown modally by the main
// window.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    TWebLabel *WebLabel1; // the data folder
};
