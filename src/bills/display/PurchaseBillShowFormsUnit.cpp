#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/display/ShowSellEndproductDetailFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "bills/entry/BillLayoutDefaultsUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "bills/lists/BillListRulesUnit.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "shell/forms/QXChildUnit.h"

#include <memory>

namespace {

// The line rows these displays write into an empty line layout: the bill list's, the amount
// with tax captioned "应付金额" on the sale side too.
std::vector<TFieldConfigRow> displayLineRows(const TBillListMember &bills)
{
    std::vector<TFieldConfigRow> rows = bills.DetailDefaults;
    for (TFieldConfigRow &row : rows)
        if (row.FieldName.startsWith(QLatin1String("NDETAIL_")) && row.FieldName.endsWith(QLatin1String("_TAX_SHOULD_MONEY")))
            row.DisplayName = u8("应付金额");
    return rows;
}

// The opening of the displays that read their own header, over the layouts and rights of the
// bill list member of their kind.
template <class Window>
void showBill(const TBillListMember &bills, TQXQuery *list, QWidget *button, TDataSet *productLayout)
{
    if (!list || !list->Active() || list->IsEmpty())
        return;
    const ui::TDisabledWhile held(button);
    // The payment (receipt) layout first, then the header and line layouts; the partner's
    // layout is left as it is.
    SeedBillPaymentLayout(bills.Family);
    SeedBillLayout(bills.MasterLayoutTable, bills.MasterDefaults);
    SeedBillLayout(bills.DetailLayoutTable, displayLineRows(bills));
    TQXQuery header, lines;
    header.SQL().SetText(QStringLiteral("SELECT  *  FROM  %1  ORDER BY FIELD_ORDER").arg(bills.MasterLayoutTable));
    lines.SQL().SetText(QStringLiteral("SELECT  *  FROM  %1   ORDER BY FIELD_ORDER").arg(bills.DetailLayoutTable));
    header.OpenData();
    lines.OpenData();
    Window window;
    window.Rights = window.QXChild->GetWindowRights(bills.ComposeName, bills.ProgramName, CurrentUserId);
    window.BillList = list;
    GetMoneyDecimals(bills.MoneyDecimalsKey, window.MoneyDecimals, window.MoneyRoundRule);
    GetMoneyDecimals(bills.PriceDecimalsKey, window.PriceDecimals, window.PriceRoundRule);
    window.HeaderFieldRows = &header;
    window.LineFieldRows = &lines;
    window.ProductFieldRows = productLayout;
    ForceFocus(&window);
    window.exec();
}

} // namespace

void ShowPurchaseBill(TQXQuery *list, QWidget *button, TDataSet *productLayout)
{
    showBill<TShowStockEndproductDetailForm>(PurchaseBillListMember(), list, button, productLayout);
}

void ShowSaleBill(TQXQuery *list, QWidget *button, TDataSet *productLayout)
{
    showBill<TShowSellEndproductDetailForm>(SaleBillListMember(), list, button, productLayout);
}
