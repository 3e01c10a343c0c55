#pragma once
#include <QDialog>

class QPushButton;
class TQXEdit;

// The text-input windows: a number ("数据输入窗口", YearEdit) and a telephone number
// ("电话号码输入窗口", PhoneEdit). The opener reads the trimmed text after OK.
class TSingleInputForm : public QDialog
{
    Q_OBJECT
public:
    QPushButton *Button_ok;
    QPushButton *Button_Close;
    void Button_okClick();
    void Button_CloseClick();

protected:
    TSingleInputForm(QWidget *parent, const QString &label, const QString &refusal);
    TQXEdit *m_edit;
    QString m_refusal;
};

class TSelectFindNumberForm : public TSingleInputForm
{
    Q_OBJECT
public:
    explicit TSelectFindNumberForm(QWidget *parent = nullptr);
    TQXEdit *YearEdit;
};
