#pragma once
#include "bills/entry/BillEntryFormUnit.h"

class TDataSet;
class TSelectClientRegionForm;

// "产品销售单据录入编辑窗口": the sale member of the bill entry window (sales and sale
// returns of QX_SELL_MASTER_TABLE): client pick, client prices, points.
class TSelectSellEndproductDetailForm : public TBillEntryForm
{
    Q_OBJECT
public:
    explicit TSelectSellEndproductDetailForm(QWidget *owner = nullptr);

    // Handed on to the client picker.
    TDataSet *QyClientFieldName = nullptr;
    TSelectClientRegionForm *ClientRegionPicker = nullptr;

    // The client picker shown for the typed name; on OK the header takes the client.
    bool PickClient(const QString &typedName);
};
