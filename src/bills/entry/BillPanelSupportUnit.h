#pragma once
#include "platform/text/Utf8.h"
#include "registers/fields/FieldConfigUnit.h"

#include <QStringList>
#include <vector>

// The pieces every bill kind's header and line panels are made of.
namespace billpanels {

using K = TFieldControlKind;

inline const QStringList kDate{QStringLiteral("D"), QStringLiteral("BS")};
inline const QStringList kChoice{QStringLiteral("DT"), QStringLiteral("ES")};
inline const QStringList kText{QStringLiteral("T")};

inline TSlotGrid billGrid(int labelDown, int firstFreeSlot)
{
    TSlotGrid g;
    g.Top = 7;
    g.LabelDrop = labelDown;
    g.FirstFreeSlot = firstFreeSlot;
    g.WidenFrom = 2;
    g.WidenOnlyOverEmpty = true;
    // The labels of rows 4 and 5 and of the note end a pixel further left in the first,
    // third and fourth columns.
    g.LabelRights = TSlotGrid::LowerRowLabelRights(true);
    return g;
}

inline TFieldPlacer placer(const char *routine, QStringList modes, QStringList fields, K control,
                           int first, int last, bool recorded = false, bool blue = false,
                           bool readOnly = false, bool red = false)
{
    TFieldPlacer p{QString::fromLatin1(routine), std::move(modes), std::move(fields), control,
                   recorded, blue, readOnly, red};
    p.FirstSlot = first;
    p.LastSlot = last;
    return p;
}

inline QStringList prefixed(const char *prefix, const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields)
        out << QString::fromLatin1(prefix) + f;
    return out;
}

// The header's number, date and note, bound to their edits, labels two pixels lower.
inline std::vector<TFixedField> headerFixedFields()
{
    TFixedField id{QStringLiteral("BILL_ID"), 1, 0, 63, 7, 135, QStringLiteral("QXDBEdit_BILL_ID")};
    id.BindOnly = true;
    id.StartCaption = u8("单据编号");
    TFixedField date{QStringLiteral("BILL_DATE"), 2, 1, 264, 7, 135,
                     QStringLiteral("QXDBComboEdit_BILL_DATE")};
    date.BindOnly = true;
    date.Kind = K::Date;
    TFixedField note{QStringLiteral("BILL_TEXT_NOTE"), 21, 21, 63, 107, 738,
                     QStringLiteral("QXDBEdit_BILL_TEXT_NOTE"), true, true};
    std::vector<TFixedField> fields{id, date, note};
    for (TFixedField &f : fields)
        f.LabelDrop = f.MovedLabelDrop = 2;
    return fields;
}

} // namespace billpanels
