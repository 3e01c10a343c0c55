/*
 * Turns the entry windows' panel configurations into show-only ones for the in/out and purchase
 * displays. Each function takes its own copy of an entry panel, strips the pickers and caption
 * colours from its placers, and returns the copy, so the entry windows keep theirs.
 */
#include "bills/display/BillShowPanelsUnit.h"

#include "bills/entry/BillPanelsUnit.h"
#include "bills/entry/members/InOutPanelsUnit.h"

#include <vector>

void ShowOnlyPanel(TFieldMember &m, const QStringList &blueFields)
{
    for (TFieldPlacer &p : m.Placers) {
        p.RedCaption = false;
        p.ReadOnly = false;
        // The blue survives only where it was already set and the placer's list equals
        // `blueFields` in the same order; with the default empty list it is cleared everywhere.
        p.BlueCaption = p.BlueCaption && !blueFields.isEmpty() &&
                        p.Control == TFieldControlKind::Plain && p.Fields == blueFields;
    }
}

TFieldMember InOutBillShowHeaderMember()
{
    TFieldMember m = InOutHeaderFieldMember();
    ShowOnlyPanel(m);
    return m;
}

TFieldMember InOutBillShowLineMember()
{
    TFieldMember m = InOutLineFieldMember();
    ShowOnlyPanel(m);
    return m;
}

namespace {

const TBillPanelNames kPurchaseNames{QStringLiteral("STOCK"), QStringLiteral("PROVIDER"), false};
const QString kProviderRegion = QStringLiteral("PROVIDER_REGION_NAME");

// The note row moves right under the last used row and captions that row's first slot.
void noteUnderLastRow(TFieldMember &m)
{
    for (TFixedField &f : m.FixedFields)
        if (f.WideRow)
            f.UnderLastUsedRow = f.IntoGrid = true;
}

} // namespace

TFieldMember PurchaseBillShowHeaderMember(bool listFed)
{
    TFieldMember m = BillHeaderFieldMember(kPurchaseNames);
    // Built as a new list, since one placer can become two and adding to the list being walked
    // would break the loop.
    std::vector<TFieldPlacer> placers;
    for (TFieldPlacer p : m.Placers) {
        p.RedCaption = false;
        p.ReadOnly = false;
        const bool details = p.Control == TFieldControlKind::Plain && p.Fields.contains(kProviderRegion);
        p.BlueCaption = listFed && details;
        if (!details) {
            placers.push_back(p);
            continue;
        }
        if (!listFed) {
            p.FourthColumnLeft = 668;
            p.NoTabStop = true;
        }
        // Copied after the flags above are set, so both halves share colour, fourth column and tab
        // rule. Fields {X, PROVIDER_REGION_NAME, Y} become {X, Y}, then {PROVIDER_REGION_NAME}.
        TFieldPlacer region = p;
        region.Fields = {kProviderRegion};
        region.Recorded = false;
        p.Fields.removeAll(kProviderRegion);
        placers.push_back(p);
        placers.push_back(region);
    }
    m.Placers = placers;
    if (listFed)
        noteUnderLastRow(m);
    return m;
}

TFieldMember PurchaseBillShowLineMember(bool listFed)
{
    TFieldMember m = BillLineFieldMember(kPurchaseNames);
    ShowOnlyPanel(m);
    m.RateHeight = 21;
    if (listFed) {
        noteUnderLastRow(m);
        return m;
    }
    // The unit is placed from a list-mode row only.
    std::erase_if(m.Placers, [](const TFieldPlacer &p) {
        // Name and list must both match, so a placer holding the unit among other fields stays.
        return p.Name == QLatin1String("PlaceDetailTextField") &&
               p.Fields == QStringList{QStringLiteral("ENDPRODUCT_UNIT")};
    });
    return m;
}
