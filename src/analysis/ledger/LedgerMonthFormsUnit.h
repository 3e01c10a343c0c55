#pragma once
#include "Fun/QXFunRecords.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QDialog>

class TQXComboBox;
class QPushButton;

// "产品进出平衡台帐年月日期设置窗口": the company-wide closing day GENDPRODUCT_MONTH_DATE of the
// ledger months ("1号" to "31号"; an empty choice stores 0, the calendar month).
class TSetEndproductMonthDateForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetEndproductMonthDateForm(QWidget *parent = nullptr);

    TQXComboBox *ComboBox1;
    QPushButton *Button_ok, *Button_Close;

    void Button_okClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// "产品台帐年月选择窗口": the months that were run with their bill periods. 确定 hands back
// the chosen month; 删除[F7] deletes a month (its table and list row together) unless it has
// approved rows. The opener closes every data set on a month table before showing it, so
// that the month it shows can be dropped.
class TSelectEditEndproductCostMonthForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TSelectEditEndproductCostMonthForm(QWidget *owner = nullptr);
    ~TSelectEditEndproductCostMonthForm() override;

    // After 确定: the month text, its table and its period ("yyyy-mm-dd").
    QString MonthText, MonthTable, StartDate, EndDate;
    // A month was deleted while the window was open.
    bool MonthDeleted = false;

    void FormShow() override;
    void button_deleteClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override;
    void DBGridDblClick(QObject *sender) override;

private:
    void OpenMonths();
    TFieldsDataArray FieldsData;
};
