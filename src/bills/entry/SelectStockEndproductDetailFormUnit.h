#pragma once
#include "bills/entry/BillApprovalUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "shell/popforms/QXAppPopBillFormUnit.h"

#include <array>

class TQXDBComboEdit;
class TQXDBEdit;
class TQXLComboEdit;

// "产品采购单据录入编辑窗口": one purchase bill (receipt or return) over its lines, on the bill
// list's own query. The line boxes hold the current line shown positive and recompute it
// while it is typed (TBillLineArithmetic); saving checks provider and product, copies the
// boxes into the line with the sign of the bill type and lets the base write header and line,
// with the header's totals brought up to the stored lines in the same transaction.
class TSelectStockEndproductDetailForm : public TQXAppPopBillForm
{
    Q_OBJECT
public:
    explicit TSelectStockEndproductDetailForm(QWidget *owner = nullptr);

    // Set by the opener before showing.
    QString MoneyRoundRule;
    int PriceDecimals = 2;
    QString PriceRoundRule;
    QString DefaultTaxRate;
    bool AskStockShortage = false; // the setting "启动出库大于库存提醒"
    TDataSetUpdateObject *UpStatus = nullptr;
    TDataSetUpdateObject *UpMaster = nullptr;

    std::array<TQXLComboEdit *, LineBoxCount> Boxes{};
    TQXDBComboEdit *QXDBComboEdit_ENDPRODUCT_ID, *QXDBComboEdit_ENDPRODUCT_NAME,
        *QXDBComboEdit_ENDPRODUCT_STANDARD;
    TQXDBEdit *QXDBEdit_ENDPRODUCT_UNIT;
    TQXLComboEdit *Box(TLineBox box) const { return Boxes[size_t(box)]; }

    void FormShow() override;
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override;
    // Opens the lines of the current header again, in line order.
    void ReloadLines();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool receipt() const;
    bool lineEditing() const;
    void loadBoxes(bool adding);
    void showBoxes();
    TBillLineArithmetic m_line;
};
