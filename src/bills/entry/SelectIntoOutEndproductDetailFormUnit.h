#pragma once
#include "bills/entry/BillEntryFormUnit.h"

#include <memory>

class TSelectIntoTypeForm;

// "产品入出库单据录入编辑窗口": the in/out member of the bill entry window (in-bills and
// out-bills of QX_ENDPRODUCT_MASTER_TABLE), with the type button in place of a partner.
//
// The in/out bill list opens it as the other bill lists open theirs (TBillEntryForm), with
// the queries of SetUpInOutBillQueries, the decimals of "产品入出库单据" and "产品入出库单价",
// the default tax rate of "产品入出库金额", PrintDataSets "M,IntoOutEndproductForm.Query" and
// its header print fields, NewBillRegionId set to the type node its tree stands on ("G001"
// at the root; a new bill takes it as INTO_TYPE_ID) and IntoTypePicker its type picker.
class TSelectIntoOutEndproductDetailForm : public TBillEntryForm
{
    Q_OBJECT
public:
    explicit TSelectIntoOutEndproductDetailForm(QWidget *owner = nullptr);
    ~TSelectIntoOutEndproductDetailForm() override;

    // The opener's type picker; none: the window makes its own.
    TSelectIntoTypeForm *IntoTypePicker = nullptr;

    // "物质入出库类别选择", usable while the header is edited or inserted.
    TQXPanelButton *Button_Type;
    // The type picker; on OK the header takes the type, which is also the type of the next
    // new bill, and the captions follow.
    void Button_TypeClick();

private:
    std::unique_ptr<TSelectIntoTypeForm> m_ownTypePicker;
};
