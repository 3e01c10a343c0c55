#include "bills/display/BillShowPanelsUnit.h"

#include "bills/entry/members/InOutPanelsUnit.h"

void ShowOnlyPanel(TFieldMember &m, const QStringList &blueFields)
{
    for (TFieldPlacer &p : m.Placers) {
        p.RedCaption = false;
        p.ReadOnly = false;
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
