#pragma once
#include <QDialog>

class QPushButton;
class TQXEdit;

// "客户区域编辑窗口": the order number and the name of a client region being added or edited
// from the region tree. The opener fills both boxes, shows it modally and, after OK, reads them
// back and writes the region row itself.
class TSetClientRegionForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetClientRegionForm(QWidget *parent = nullptr);

    TQXEdit *QXEdit1; // "排列序号"
    TQXEdit *QXEdit2; // "客户区域"
    QPushButton *Button_ok;
    QPushButton *Button_Close;

    void FormShow();
    void Button_okClick();
    void Button_CloseClick();

protected:
    void showEvent(QShowEvent *event) override;
};
