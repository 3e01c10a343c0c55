#include "bills/display/SaleBillShowPanelsUnit.h"

#include "bills/display/BillShowPanelsUnit.h"
#include "bills/entry/BillPanelsUnit.h"

namespace {

const TBillPanelNames kSaleNames{QStringLiteral("SELL"), QStringLiteral("CLIENT"), true};

const QStringList kClientContact{QStringLiteral("CLIENT_PHONE"), QStringLiteral("CLIENT_REGION_NAME"),
                                 QStringLiteral("CLIENT_RELATION_NAME"), QStringLiteral("CLIENT_ADD")};

} // namespace

TFieldMember SaleBillShowHeaderMember()
{
    TFieldMember m = BillHeaderFieldMember(kSaleNames);
    ShowOnlyPanel(m, kClientContact);
    for (TFieldPlacer &p : m.Placers)
        if (p.Fields == QStringList{QStringLiteral("CLIENT_ID")}) {
            p.FirstSlot = 2;
            p.Recorded = false;
        }
    return m;
}

TFieldMember SaleBillShowLineMember()
{
    TFieldMember m = BillLineFieldMember(kSaleNames);
    ShowOnlyPanel(m, kClientContact);
    return m;
}
