#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "报表模板标题录入编辑选择窗口": the title of a template saved into the database.
class TSavePrintTableForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSavePrintTableForm(QWidget *parent = nullptr);
    // The title as typed (blanks kept).
    QString Title() const;
    void Button_OKClick();

    QLineEdit *QXEdit1;
    QPushButton *Button_OK, *Button_Close;

protected:
    void showEvent(QShowEvent *event) override;
};
