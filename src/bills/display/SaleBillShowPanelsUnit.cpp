#include "bills/display/SaleBillShowPanelsUnit.h"

#include "bills/entry/BillPanelsUnit.h"

namespace {

const TBillPanelNames kSaleNames{QStringLiteral("SELL"), QStringLiteral("CLIENT"), true};

const QStringList kClientContact{QStringLiteral("CLIENT_PHONE"), QStringLiteral("CLIENT_REGION_NAME"),
                                 QStringLiteral("CLIENT_RELATION_NAME"), QStringLiteral("CLIENT_ADD")};

// Nothing is picked or typed here: no placer keeps a button edit or a caption colour.
void showOnly(TFieldMember &m)
{
    for (TFieldPlacer &p : m.Placers) {
        p.RedCaption = false;
        p.ReadOnly = false;
        p.BlueCaption = p.BlueCaption && p.Control == TFieldControlKind::Plain &&
                        p.Fields == kClientContact;
    }
}

} // namespace

TFieldMember SaleBillShowHeaderMember()
{
    TFieldMember m = BillHeaderFieldMember(kSaleNames);
    showOnly(m);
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
    showOnly(m);
    return m;
}
