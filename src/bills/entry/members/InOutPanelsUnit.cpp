/*
 * Builds the two field descriptions the layout engine works from for in/out bills, one for the
 * header panel and one for the line panel. Each function fills a fresh TFieldMember: table and
 * grid first, then the fixed fields, then the placers that tie field names to an input mode, a
 * control kind and a range of slots. Both use direction-free names such as BILL_MONEY and
 * DETAIL_NUMBER, so nothing here asks for the bill's kind. The functions share no state, and the
 * caller owns the value it gets back.
 */
#include "bills/entry/members/InOutPanelsUnit.h"

#include "bills/entry/BillPanelSupportUnit.h"
#include "platform/text/Utf8.h"

using namespace billpanels;


// BILL_EMPLOYEE_NAME, the one picker here, has a placer for the choice mode only, while the date
// and number fields each have a single placer of their own.
TFieldMember InOutHeaderFieldMember()
{
    TFieldMember m;
    m.ConfigTable = QStringLiteral("SYS_INTO_OUT_MASTER_FIELD_TABLE");
    m.Grid = billGrid(2, 3);
    m.ValueListTable = QStringLiteral("QX_%1_TABLE");

    m.FixedFields = billpanels::headerFixedFields();

    // The list serves two placers: in choice mode these fields become value lists, in text mode
    // plain edits. A field added here therefore gets both.
    const QStringList texts{"BILL_TEXT_FIELD1", "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3",
                            "BILL_TEXT_FIELD4"};
    const QStringList amounts{"BILL_MONEY", "BILL_TAX_MONEY", "BILL_TAX_SHOULD_MONEY"};
    m.Placers.push_back(placer("PlaceHeaderDateField", kDate,
                               {"BILL_DATE", "BILL_DATE_FIELD1", "BILL_DATE_FIELD2"}, K::Date, 1, 21));
    m.Placers.push_back(placer("PlaceHeaderListField", kChoice, texts, K::ValueList, 2, 21, true));
    m.Placers.push_back(placer("PlaceHeaderListField", kChoice, {"BILL_EMPLOYEE_NAME"}, K::Picker, 2, 21));
    m.Placers.push_back(placer("PlaceHeaderTextField", kText, texts, K::Plain, 2, 21, true));
    // Kept in a variable because AtFixedPlace is set after the helper has built the placer, and it
    // must be set before push_back copies it.
    TFieldPlacer billId = placer("PlaceHeaderTextField", kText, {"BILL_ID"}, K::Plain, 1, 21);
    billId.AtFixedPlace = true;
    m.Placers.push_back(billId);
    m.Placers.push_back(placer("PlaceHeaderTextField", kText, {"BILL_TEXT_NOTE"}, K::Plain, 2, 21, true));
    m.Placers.push_back(placer("PlaceHeaderNumberField", kText,
                               {"BILL_NUMBER_FIELD1", "BILL_NUMBER_FIELD2"}, K::Number, 1, 21));
    TFieldPlacer money = placer("PlaceHeaderNumberField", kText, amounts, K::Number, 1, 21, false,
                                true, true);
    // Derived from the same list as the placer's fields, so an amount added or reordered above
    // changes the names with it.
    money.ObjectNames = prefixed("QXDBEdit_", amounts);
    m.Placers.push_back(money);
    return m;
}

// The fixed fields are completed and copied into the member before the placers are added.
// DETAIL_NUMBER_NEW and the spare fields have placers but no default row, so a new layout starts
// without them.
TFieldMember InOutLineFieldMember()
{
    TFieldMember m;
    m.ConfigTable = QStringLiteral("SYS_INTO_OUT_DETAIL_FIELD_TABLE");
    m.Grid = billGrid(5, 2);
    m.TagBase = 500;
    m.LabelNumberBase = 100;
    m.ValueListTable = QStringLiteral("QX_%1_TABLE");

    TFixedField number{QStringLiteral("DETAIL_RECORD_ID"), 1, 1, 63, 7, 135,
                       QStringLiteral("QXDBEdit_DETAIL_RECORD_ID")};
    number.BindOnly = true;
    number.Kind = K::Number;
    number.StartCaption = u8("产品名称");
    TFixedField product{QStringLiteral("ENDPRODUCT_ID"), 2, 2, 264, 7, 135,
                        QStringLiteral("QXDBComboEdit_ENDPRODUCT_ID")};
    product.BindOnly = true;
    product.Kind = K::Picker;
    TFixedField note{QStringLiteral("DETAIL_TEXT_NOTE"), 21, 21, 63, 107, 738,
                     QStringLiteral("QXDBEdit_DETAIL_TEXT_NOTE"), true, true};
    // The list holds copies: later changes to number, product or note would not reach the member.
    // The loop below therefore goes over the list itself, by reference.
    m.FixedFields = {number, product, note};
    for (TFixedField &f : m.FixedFields)
        f.LabelDrop = f.MovedLabelDrop = 5;

    const QStringList texts{"DETAIL_TEXT_FIELD1", "DETAIL_TEXT_FIELD2"};
    m.Placers.push_back(placer("PlaceLineDateField", kDate, {"DETAIL_DATE_FIELD1"}, K::Date, 1, 21));
    TFieldPlacer id = placer("PlaceLineListField", kChoice, {"ENDPRODUCT_ID"}, K::Picker, 1, 21,
                             false, false, false, true);
    id.AtFixedPlace = true;
    m.Placers.push_back(id);
    m.Placers.push_back(placer("PlaceLineListField", kChoice, texts, K::ValueList, 2, 21, true));
    // Name and specification have a placer for the choice mode only, as ENDPRODUCT_ID above has;
    // no text placer takes any of the three.
    m.Placers.push_back(placer("PlaceLineListField", kChoice,
                               {"ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD"}, K::Picker, 2, 21, true,
                               false, false, true));
    // The unit is placed in choice mode like the pickers, yet as a plain control.
    m.Placers.push_back(placer("PlaceLineListField", kChoice, {"ENDPRODUCT_UNIT"}, K::Plain, 2, 21,
                               false, true, true));
    m.Placers.push_back(placer("PlaceLineTextField", kText, texts, K::Plain, 2, 21, true));
    m.Placers.push_back(placer("PlaceLineTextField", kText, {note.FieldName}, K::Plain, 2, 21, true));
    TFieldPlacer lineNumber = placer("PlaceLineNumberField", kText, {"DETAIL_RECORD_ID"},
                                     K::Number, 1, 21, false, false, true);
    lineNumber.AtFixedPlace = true;
    m.Placers.push_back(lineNumber);
    const QStringList numbers{"DETAIL_NUMBER", "DETAIL_MONEY", "DETAIL_NUMBER_NEW",
                              "DETAIL_TAX_RATE", "DETAIL_NUMBER_FIELD1", "DETAIL_NUMBER_FIELD2"};
    TFieldPlacer plain = placer("PlaceLineNumberField", kText, numbers, K::Number, 1, 21);
    plain.ObjectNames = prefixed("QXDBEdit_", numbers);
    m.Placers.push_back(plain);
    // The price stands apart from the other figures because it is a picker with number keys and
    // its object name begins with QXDBComboEdit_ instead of QXDBEdit_.
    TFieldPlacer price = placer("PlaceLineNumberField", kText, {"DETAIL_PRICE"}, K::Picker, 1, 21);
    price.ObjectNames << QStringLiteral("QXDBComboEdit_DETAIL_PRICE");
    price.NumberKeys = true;
    m.Placers.push_back(price);
    const QStringList taxes{"DETAIL_TAX_MONEY", "DETAIL_TAX_SHOULD_MONEY"};
    TFieldPlacer blue = placer("PlaceLineNumberField", kText, taxes, K::Number, 1, 21, false, true);
    blue.ObjectNames = prefixed("QXDBEdit_", taxes);
    m.Placers.push_back(blue);

    // The rows a new line layout starts with.
    struct Row { const char *field, *caption, *type, *find; int width, display, order; };
    // The last number is the row's order: 1 to 11 for the ordinary fields and 21 for the note, the
    // slot its fixed field has. DETAIL_NUMBER, for example, gets width 0, display width 8 and
    // order 6. Only the String rows carry a width other than 0.
    const Row rows[] = {
        {"DETAIL_RECORD_ID", "序号", "Integer", "T", 0, 4, 1},
        {"ENDPRODUCT_ID", "产品编号", "String", "DT", 50, 12, 2},
        {"ENDPRODUCT_NAME", "产品名称", "String", "DT", 50, 16, 3},
        {"ENDPRODUCT_STANDARD", "产品规格", "String", "DT", 50, 12, 4},
        {"ENDPRODUCT_UNIT", "单位", "String", "DT", 10, 4, 5},
        {"DETAIL_NUMBER", "产品数量", "Float", "T", 0, 8, 6},
        {"DETAIL_PRICE", "产品单价", "Float", "T", 0, 8, 7},
        {"DETAIL_MONEY", "产品金额", "Float", "T", 0, 10, 8},
        {"DETAIL_TAX_RATE", "税率", "Float", "T", 0, 6, 9},
        {"DETAIL_TAX_MONEY", "纳税金额", "Float", "T", 0, 10, 10},
        {"DETAIL_TAX_SHOULD_MONEY", "价税合计", "Float", "T", 0, 10, 11},
        {"DETAIL_TEXT_NOTE", "备注", "String", "T", 160, 30, 21},
    };
    // Captions go through u8 because they hold Chinese text, which fromLatin1 would turn into one
    // wrong character per byte; the other texts are plain ASCII. The order is cast because a brace
    // list does not accept an int variable for a double.
    for (const Row &row : rows)
        m.DefaultRows.push_back({QString::fromLatin1(row.field), u8(row.caption),
                                 QString::fromLatin1(row.type), row.width, row.display,
                                 QString::fromLatin1(row.find), QString(), double(row.order)});
    // The rate also stays in the general number list above, which places it; this entry only marks
    // it for the separate height.
    m.RateFields = {QStringLiteral("DETAIL_TAX_RATE")};
    // The rate boxes, bound and typed, are a pixel higher than the other edits.
    m.RateHeight = 21;
    return m;
}
