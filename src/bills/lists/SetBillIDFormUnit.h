#pragma once
#include "Fun/QXStockUnit.h"

#include <QDialog>

class QPushButton;
class TQXEdit;

// "新单据编号输入窗口": the number of a bill copy typed by hand. OK refuses an empty number
// ("必须输入单据编号") and one that a bill of the family's header table with the same type
// already has ("已有此单据编号,单据编号重复"); after OK the trimmed number is Number().
class TSetBillIDForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetBillIDForm(QWidget *parent = nullptr);

    QString BillType;                         // BILL_TYPE of the bill being copied
    TBillFamily Family = TBillFamily::Sale;   // whose header table the number is tested in

    TQXEdit *QXEdit1;
    QPushButton *Button_ok, *Button_Close;

    QString Number() const;
    void Button_okClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// The header table of a family's bills.
QString BillMasterTable(TBillFamily family);
