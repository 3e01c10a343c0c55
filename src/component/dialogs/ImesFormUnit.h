#pragma once
#include <QDialog>

class QPushButton;
class TQXComboBox;

// "输入法选择窗口": the input methods the desktop offers, then three empty entries (choosing
// one of them means no input method). The opener reads the text of QXComboBox1 after OK.
class TSelectImesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectImesForm(QWidget *parent = nullptr);
    TQXComboBox *QXComboBox1;
    QPushButton *Button_ok;
    QPushButton *Button_Close;
    void FormCreate();
};
