#include "bills/display/PurchaseBillShowFormsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "shell/forms/QXChildUnit.h"

void ShowPurchaseBill(TQXQuery *list, QWidget *button, TDataSet *productLayout)
{
    if (!list || !list->Active() || list->IsEmpty())
        return;
    const ui::TDisabledWhile held(button);
    const TBillListMember &bills = PurchaseBillListMember();
    SeedBillListLayouts(bills);
    TQXQuery header, lines;
    header.SQL().SetText(QStringLiteral("SELECT * FROM %1 ORDER BY FIELD_ORDER").arg(bills.MasterLayoutTable));
    lines.SQL().SetText(QStringLiteral("SELECT * FROM %1 ORDER BY FIELD_ORDER").arg(bills.DetailLayoutTable));
    header.OpenData();
    lines.OpenData();
    TShowStockEndproductDetailForm window;
    window.Rights = window.QXChild->GetRights(u8("产品采购管理"), u8("产品采购单据管理"), CurrentUserId);
    window.BillList = list;
    GetMoneyDecimals(bills.MoneyDecimalsKey, window.MoneyDecimals, window.MoneyRoundRule);
    GetMoneyDecimals(bills.PriceDecimalsKey, window.PriceDecimals, window.PriceRoundRule);
    window.HeaderFieldRows = &header;
    window.LineFieldRows = &lines;
    window.ProductFieldRows = productLayout;
    ForceFocus(&window);
    window.exec();
}
