#pragma once
#include "registers/fields/FieldConfigUnit.h"

class TFieldLayout;

// The header and line panels of the bill entry windows, laid out from the bill field-layout
// rows by the one field-layout engine (registers/fields). A panel is a member of that engine:
// its 21 slots (four columns of five rows and the note row), fixed fields, placement routines
// and controls. The bill kinds differ only in names: a sale panel is the purchase panel with
// "SELL" for "STOCK" and "CLIENT" for "PROVIDER", and the few differences its names table
// gives.
struct TBillPanelNames
{
    QString Stem;    // "STOCK", "SELL"
    QString Partner; // "PROVIDER", "CLIENT"
    bool Sale = false;
};

// Header panel: SYS_<stem>_MASTER_FIELD_TABLE rows, controls on the header's data source.
TFieldMember BillHeaderFieldMember(const TBillPanelNames &names);
// Line panel: SYS_<stem>_DETAIL_FIELD_TABLE rows, controls on the line's data source (Tag
// 500), slot labels Label101 to Label121. Its default rows are those a new layout starts with.
TFieldMember BillLineFieldMember(const TBillPanelNames &names);

// Height of a laid-out panel: the lowest visible slot label from slot 3 on (slot 1 and 2
// captions do not count) plus the panel's margin, or the margin alone (header 25, line 22);
// at least the first row's full height once an edit stands in it.
inline constexpr int kBillPanelFirstRowHeight = 34;
int BillPanelHeight(const TFieldLayout &layout, int margin);

// The program-wide captions of the bill text fields as the bill windows last read them from
// their layouts: the header's BILL_TEXT_FIELD1..4 and the line's text fields 1..2, by bill
// kind (0 purchase, 1 sale, 2 in/out). The value-list choosers and the find pickers of the
// bill lists show them.
QString &BillHeaderTextCaption(int kind, int n);
QString &BillLineTextCaption(int kind, int n);
// The program-wide captions a line layout row of a bill kind sets: the product's code, name
// and specification, and the kind's two line text fields (`textStem` "1" and "2").
void StoreBillLineCaption(int kind, const QString &textStem, const QString &field,
                          const QString &caption);
