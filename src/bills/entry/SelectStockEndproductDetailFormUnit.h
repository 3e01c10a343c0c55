#pragma once
#include "bills/entry/BillEntryFormUnit.h"

class TDataSet;

// "产品采购单据录入编辑窗口": the purchase member of the bill entry window (receipts and
// returns of QX_STOCK_MASTER_TABLE), with the provider picker behind the provider button.
class TSelectStockEndproductDetailForm : public TBillEntryForm
{
    Q_OBJECT
public:
    explicit TSelectStockEndproductDetailForm(QWidget *owner = nullptr);

    // Handed on to the provider picker (none: the picker's own layout).
    TDataSet *QyProviderFieldName = nullptr;

    // The provider picker after its find step; on OK the header takes the provider.
    bool PickProvider(const QString &typedName);
};
