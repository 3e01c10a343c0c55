#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The year dialog "删除年份输入窗口" of the deletion of old data: at most four characters of
// a whole number.
class TYearForm : public QDialog
{
public:
    explicit TYearForm(QWidget *parent = nullptr);

    QString YearText() const;

    void Button_okClick();
    void Button_CloseClick();

    QLineEdit *YearEdit = nullptr;
    QPushButton *Button_ok = nullptr;
    QPushButton *Button_Close = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
