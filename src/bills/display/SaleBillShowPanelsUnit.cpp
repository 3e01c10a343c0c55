/*
 * Derives the sale displays' show-only header and line panels from the sale entry panels. One pair
 * serves the window over the opener's row, the other the window that reads its own header, whose
 * line panel is the first one's with two changes.
 */
#include "bills/display/SaleBillShowPanelsUnit.h"

#include "bills/display/BillShowPanelsUnit.h"
#include "bills/entry/BillPanelsUnit.h"

namespace {

const TBillPanelNames kSaleNames{QStringLiteral("SELL"), QStringLiteral("CLIENT"), true};

// Compared as a whole list with the placers' fields, so a change of order or an added field here
// stops the match.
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

TFieldMember SaleBillOwnHeaderMember()
{
    TFieldMember m = BillHeaderFieldMember(kSaleNames);
    // Every caption in the window's text colour: the partner's and the amounts' blue is
    // their edits' text (the member's HeaderBlueText).
    for (TFieldPlacer &p : m.Placers) {
        // Done by hand instead of through ShowOnlyPanel, as no caption keeps its blue here, not
        // even the contact fields'.
        p.RedCaption = false;
        p.BlueCaption = false;
        p.ReadOnly = false;
        if (p.Control == TFieldControlKind::Plain && p.Fields == kClientContact) {
            p.FourthColumnLeft = 668;
            p.NoTabStop = true;
        }
        if (p.Fields == QStringList{QStringLiteral("CLIENT_ID")}) {
            p.FirstSlot = 2;
            p.Recorded = false;
        }
    }
    return m;
}

TFieldMember SaleBillOwnLineMember()
{
    TFieldMember m = SaleBillShowLineMember();
    m.RateHeight = 21;
    std::erase_if(m.Placers, [](const TFieldPlacer &p) {
        return p.Name == QLatin1String("PlaceDetailTextField") &&
               p.Fields == QStringList{QStringLiteral("ENDPRODUCT_UNIT")};
    });
    return m;
}

TFieldMember SaleBillShowLineMember()
{
    TFieldMember m = BillLineFieldMember(kSaleNames);
    // Only a plain placer with exactly the four contact fields could keep blue captions; the
    // others lose theirs.
    ShowOnlyPanel(m, kClientContact);
    return m;
}
