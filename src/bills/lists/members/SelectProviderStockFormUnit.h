#pragma once
#include "bills/lists/PartnerBillListFormUnit.h"

// "产品采购单据显示窗口": the purchase bills of one provider, opened by the provider
// register's "产品采购资料" on its current provider.
class TSelectProviderStockForm : public TPartnerBillListForm
{
    Q_OBJECT
public:
    explicit TSelectProviderStockForm(QWidget *owner = nullptr);

    // The provider register's list standing on the provider.
    TQXQuery *&ProviderData = QyFixedPartner;
};
