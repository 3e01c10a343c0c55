#pragma once
#include "bills/lists/PartnerBillListFormUnit.h"

// "产品销售单据显示窗口": the sale bills of one client, opened by the client register's
// "产品销售资料" on its current client; an approval shows the client's new points in the
// register's row.
class TSelectClientSellForm : public TPartnerBillListForm
{
    Q_OBJECT
public:
    explicit TSelectClientSellForm(QWidget *owner = nullptr);

    // The client register's list standing on the client and its points-only update object.
    TQXQuery *&QyFixedClient = QyFixedPartner;
    TDataSetUpdateObject *&UpFixedClient = UpFixedPartner;
    TQXQuery *&QyClientFieldName = QyPartnerFieldName;
};
