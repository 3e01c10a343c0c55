#pragma once
#include "bills/display/SelectSellEndproductDetailShowFormUnit.h"

// "产品入出库单据显示窗口" over a list of in/out lines (one row per line, joined with its
// header): the in/out member of the bill display that reads the header itself (QyNewMaster,
// by the current line's BILL_RECORD_ID, with the kind's amounts and the type's name) and its
// lines; stepping goes line by line, so one bill can come up again. 打印 binds QyNewMaster
// ("M,ShowIntoOutEndproductDetailForm.QyNewMaster"), templates as files in the database
// folder under "SelectIntoOutEndproduct".
class TShowIntoOutEndproductDetailForm : public TSelectSellEndproductDetailShowForm
{
    Q_OBJECT
public:
    explicit TShowIntoOutEndproductDetailForm(QWidget *owner = nullptr);
};

// What a list of in/out lines hands over to show the bill of its current line.
struct TInOutLineBillOpening
{
    TQXQuery *Lines = nullptr; // the opener's line list, standing on the line to show
    TRightData Rights;         // the opener's rights
    TDataSet *MasterFieldTable = nullptr;  // SYS_INTO_OUT_MASTER_FIELD_TABLE by FIELD_ORDER
    TDataSet *DetailFieldTable = nullptr;  // SYS_INTO_OUT_DETAIL_FIELD_TABLE by FIELD_ORDER
    TDataSet *ProductFieldTable = nullptr; // SYS_ENDPRODUCT_FIELD_TABLE by FIELD_ORDER
};
// Shows the window modally with the money decimals of "产品入出库单据" and frees it.
void ShowInOutBillOfLine(const TInOutLineBillOpening &opening);
