#pragma once
#include <QDialog>

class QCheckBox;
class QPushButton;
class TQXComboBox;

// "状态选择窗口": the opener adds the statuses and sets CurrentStatus to the row's present one;
// the window preselects the other status. The answer is the text of QXComboBox1.
class TSetStatusForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetStatusForm(QWidget *parent = nullptr);

    QString CurrentStatus;
    TQXComboBox *QXComboBox1;
    QCheckBox *CheckBox1;
    QPushButton *Button_ok;
    QPushButton *Button_Close;

    void FormCreate();
    void FormShow();
    void Button_okClick();
    void Button_CloseClick();

protected:
    void showEvent(QShowEvent *event) override;
};
