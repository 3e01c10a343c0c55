/*
 * Describes the header and line panels of purchase and sale bills, measures a finished panel and
 * keeps the captions of the free text fields. Both builders spell their names the purchase way,
 * pass them through TRename and fill a TFieldMember with a grid, fixed fields and an ordered list
 * of placers. The names given must agree among themselves: Sale picks placers and default rows,
 * while Stem and Partner spell tables and fields. BillPanelHeight works on a layout that is
 * already placed. The captions live in static arrays, so a text stored through one call is seen by
 * later callers with the same kind and number.
 */
#include "bills/entry/BillPanelsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXStockUnit.h"
#include "bills/entry/BillLayoutDefaultsUnit.h"
#include "bills/entry/BillPanelSupportUnit.h"
#include "platform/text/Utf8.h"
#include "registers/fields/FieldLayoutUnit.h"

#include <array>

using namespace billpanels;

namespace {

// The purchase names become the sale ones.
struct TRename
{
    // Held by reference, so the names must outlive the TRename; both builders use it within their
    // own call.
    const TBillPanelNames &n;
    // Replaces every occurrence in its own copy. With a Stem of SELL, NBILL_STOCK_MONEY becomes
    // NBILL_SELL_MONEY. A name with neither word comes back unchanged, so names common to both
    // kinds may pass through as well.
    QString operator()(QString name) const
    {
        name.replace(QStringLiteral("STOCK"), n.Stem);
        name.replace(QStringLiteral("PROVIDER"), n.Partner);
        return name;
    }
    // Keeps the order of the names, which the lists paired by position rely on.
    QStringList operator()(std::initializer_list<const char *> names) const
    {
        QStringList out;
        for (const char *name : names)
            out << (*this)(QString::fromLatin1(name));
        return out;
    }
};

} // namespace

// A field can stand under several placers with different modes: BILL_TEXT_FIELD1 is a value list
// under kChoice and a plain edit under kText. A new field needs a placer for each mode it is to
// support.
TFieldMember BillHeaderFieldMember(const TBillPanelNames &names)
{
    const TRename r{names};
    TFieldMember m;
    m.ConfigTable = r(QStringLiteral("SYS_STOCK_MASTER_FIELD_TABLE"));
    m.Grid = billGrid(2, 3);
    m.ValueListTable = r(QStringLiteral("QX_STOCK_%1_TABLE"));

    m.FixedFields = billpanels::headerFixedFields();

    const QStringList texts{"BILL_TEXT_FIELD1", "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3",
                            "BILL_TEXT_FIELD4"};
    const QStringList details = r({"PROVIDER_PHONE", "PROVIDER_REGION_NAME",
                                   "PROVIDER_RELATION_NAME", "PROVIDER_ADD"});
    const QStringList amounts =
        r({"NBILL_STOCK_MONEY", "NBILL_STOCK_KICKBACK_MONEY", "NBILL_STOCK_SHOULD_MONEY",
           "NBILL_STOCK_TAX_MONEY", "NBILL_STOCK_TAX_SHOULD_MONEY", "NBILL_STOCK_PAY_MONEY",
           "NBILL_STOCK_OWE_MONEY"});

    // In the order the window tries them: date, choice, text, number.
    m.Placers.push_back(placer("PlaceMasterDateField", kDate,
                               {"BILL_DATE", "BILL_DATE_FIELD1", "BILL_DATE_FIELD2"}, K::Date, 1,
                               21));
    m.Placers.push_back(placer("PlaceMasterChoiceField", kChoice, texts, K::ValueList, 2, 21, true));
    m.Placers.push_back(placer("PlaceMasterChoiceField", kChoice, r({"PROVIDER_NAME"}), K::Picker,
                               2, 21, true, true, true));
    m.Placers.push_back(placer("PlaceMasterChoiceField", kChoice, {"BILL_EMPLOYEE_NAME"},
                               K::Picker, 2, 21));
    m.Placers.push_back(placer("PlaceMasterChoiceField", kChoice, r({"PROVIDER_REGION_NAME"}),
                               K::Picker, 2, 21, false, true, true));
    // These partner details end at slot 20, which leaves out slot 21, where the note has its fixed
    // place.
    TFieldPlacer detail = placer("PlaceMasterTextField", kText, details, K::Plain, 1, 20, true,
                                 true, true);
    // The fixed fields put the first two columns at 63 and 264, 201 apart. An even step would
    // start the third at 465; these fields start one pixel further right.
    detail.ThirdColumnLeft = 466;
    m.Placers.push_back(detail);
    m.Placers.push_back(placer("PlaceMasterTextField", kText, texts, K::Plain, 2, 21, true));
    if (names.Sale) {
        // The client's number takes the grid place and may be widened in slots 1 to 20.
        m.Placers.push_back(placer("PlaceMasterTextField", kText, r({"PROVIDER_ID"}), K::Plain,
                                   1, 21, true, true, true));
    } else {
        m.Placers.push_back(placer("PlaceMasterTextField", kText, r({"PROVIDER_ID"}), K::Plain,
                                   2, 21, false, true, true));
    }
    // The same field is also in the fixed fields as a bind-only edit, so a change of its name has
    // to be made in both places.
    TFieldPlacer billId = placer("PlaceMasterTextField", kText, {"BILL_ID"}, K::Plain, 1, 21);
    billId.AtFixedPlace = true;
    m.Placers.push_back(billId);
    m.Placers.push_back(placer("PlaceMasterTextField", kText, {"BILL_TEXT_NOTE"}, K::Plain, 2, 21,
                               true));
    m.Placers.push_back(placer("PlaceMasterNumberField", kText,
                               {"BILL_NUMBER_FIELD1", "BILL_NUMBER_FIELD2"}, K::Number, 1, 21));
    if (names.Sale)
        m.Placers.push_back(placer("PlaceMasterNumberField", kText, {"BILL_SELL_INTEGRAL"},
                                   K::Number, 1, 21));
    TFieldPlacer money = placer("PlaceMasterNumberField", kText, amounts, K::Number, 1, 21, false,
                                true, true);
    // Object names follow the order of the fields and drop the leading N: NBILL_STOCK_MONEY
    // belongs to QXDBEdit_BILL_STOCK_MONEY. The first letter is cut without a test, so a field
    // added to amounts must begin with that N.
    for (const QString &f : amounts)
        money.ObjectNames << QStringLiteral("QXDBEdit_") + f.mid(1);
    m.Placers.push_back(money);
    return m;
}

// Follows the same steps as the header builder, with two differences to keep in mind: many edits
// here are named differently from their fields, so object names are listed beside them, and the
// default rows are filled in as well.
TFieldMember BillLineFieldMember(const TBillPanelNames &names)
{
    const TRename r{names};
    TFieldMember m;
    m.ConfigTable = r(QStringLiteral("SYS_STOCK_DETAIL_FIELD_TABLE"));
    m.Grid = billGrid(5, 2);
    m.TagBase = 500;
    m.LabelNumberBase = 100;
    // Not passed through the rename, as it holds neither word. The line's own text fields carry
    // the stem in their names, while the header's do not and have it in the table name.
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
    // Field and edit differ in spelling: STOCK_NOTE is shown in QXDBEdit_STOCK_ENDPRODUCT_NOTE.
    // Both go through the rename, so they stay a pair for either kind.
    TFixedField note{r(QStringLiteral("STOCK_NOTE")), 21, 21, 63, 107, 738,
                     r(QStringLiteral("QXDBEdit_STOCK_ENDPRODUCT_NOTE")), true, true};
    m.FixedFields = {number, product, note};
    for (TFixedField &f : m.FixedFields)
        f.LabelDrop = f.MovedLabelDrop = 5;

    const QStringList texts = r({"STOCK_TEXT_FIELD1", "STOCK_TEXT_FIELD2"});
    // Must keep the order and length of texts, because the names are matched to the fields by
    // position. Both the choice and the text placer below use this list, each with its own prefix.
    const QStringList textNames = r({"STOCK_ENDPRODUCT_TEXT_FIELD1", "STOCK_ENDPRODUCT_TEXT_FIELD2"});

    TFieldPlacer date = placer("PlaceDetailDateField", kDate, r({"STOCK_DATE_FIELD1"}), K::Date, 1,
                               21);
    date.ObjectNames = r({"QXDBComboEdit_STOCK_ENDPRODUCT_DATE_FIELD1"});
    m.Placers.push_back(date);

    TFieldPlacer id = placer("PlaceDetailChoiceField", kChoice, {"ENDPRODUCT_ID"}, K::Picker, 1,
                             21, false, false, false, true);
    id.AtFixedPlace = true;
    m.Placers.push_back(id);
    TFieldPlacer lists = placer("PlaceDetailChoiceField", kChoice, texts, K::ValueList, 2, 21, true);
    lists.ObjectNames = prefixed("QXDBComboEdit_", textNames);
    m.Placers.push_back(lists);
    m.Placers.push_back(placer("PlaceDetailChoiceField", kChoice,
                               {"ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD"}, K::Picker, 2, 21, true,
                               false, false, true));
    // The unit is a plain read-only edit here and again among the text placers, so it looks the
    // same under either mode.
    m.Placers.push_back(placer("PlaceDetailChoiceField", kChoice, {"ENDPRODUCT_UNIT"}, K::Plain, 2,
                               21, false, true, true));

    m.Placers.push_back(placer("PlaceDetailTextField", kText, {"ENDPRODUCT_UNIT"}, K::Plain, 2, 21,
                               false, true, true));
    TFieldPlacer plain = placer("PlaceDetailTextField", kText, texts, K::Plain, 2, 21, true);
    plain.ObjectNames = prefixed("QXDBEdit_", textNames);
    m.Placers.push_back(plain);
    // Takes the name from the fixed field, where it is already renamed, so the two cannot drift
    // apart.
    m.Placers.push_back(placer("PlaceDetailTextField", kText, {note.FieldName}, K::Plain, 2, 21,
                               true));

    TFieldPlacer lineNumber = placer("PlaceDetailNumberField", kText, {"DETAIL_RECORD_ID"},
                                     K::Number, 1, 21, false, false, true);
    lineNumber.AtFixedPlace = true;
    m.Placers.push_back(lineNumber);
    const QStringList numbers =
        r({"DETAIL_STOCK_KICKBACK_RATE", "DETAIL_STOCK_TAX_RATE", "STOCK_NUMBER_FIELD1",
           "STOCK_NUMBER_FIELD2", "NDETAIL_STOCK_NUMBER", "NDETAIL_STOCK_MONEY",
           "NDETAIL_STOCK_KICKBACK_MONEY", "NDETAIL_STOCK_SHOULD_MONEY", "NDETAIL_STOCK_NUMBER_NEW"});
    // Turns a field that is already renamed into the name of its edit. NDETAIL_STOCK_MONEY loses
    // its N and gives QXDBEdit_DETAIL_STOCK_MONEY; STOCK_NUMBER_FIELD1 gives
    // QXDBEdit_STOCK_ENDPRODUCT_NUMBER_FIELD1. Both the STOCK and the SELL spelling are handled
    // because the rename has run before; a name holding neither pattern passes on with the prefix
    // alone.
    auto dataEditName = [](const QString &f) {
        QString name = f;
        if (name.startsWith(QLatin1String("NDETAIL_")))
            name.remove(0, 1);
        name.replace(QStringLiteral("STOCK_NUMBER_FIELD"), QStringLiteral("STOCK_ENDPRODUCT_NUMBER_FIELD"));
        name.replace(QStringLiteral("SELL_NUMBER_FIELD"), QStringLiteral("SELL_ENDPRODUCT_NUMBER_FIELD"));
        return QStringLiteral("QXDBEdit_") + name;
    };
    TFieldPlacer plainNumbers = placer("PlaceDetailNumberField", kText, numbers, K::Number, 1, 21);
    for (const QString &f : numbers)
        plainNumbers.ObjectNames << dataEditName(f);
    m.Placers.push_back(plainNumbers);
    // Kept apart from the plain numbers because it is read-only, while those can be typed into.
    TFieldPlacer real = placer("PlaceDetailNumberField", kText, r({"DETAIL_REAL_STOCK_PRICE"}),
                               K::Number, 1, 21, false, false, true);
    real.ObjectNames << dataEditName(real.Fields[0]);
    m.Placers.push_back(real);
    // A picker, so its edit has the combo prefix and is named here directly; dataEditName would
    // give it the QXDBEdit_ one.
    TFieldPlacer price = placer("PlaceDetailNumberField", kText, r({"DETAIL_STOCK_PRICE"}),
                                K::Picker, 1, 21);
    price.ObjectNames << r(QStringLiteral("QXDBComboEdit_DETAIL_STOCK_PRICE"));
    price.NumberKeys = true; // typed: the cost-price button beside a number
    m.Placers.push_back(price);
    // Blue like the header's amounts but not read-only, which is why these two have a placer of
    // their own.
    TFieldPlacer taxes = placer("PlaceDetailNumberField", kText,
                                r({"NDETAIL_STOCK_TAX_MONEY", "NDETAIL_STOCK_TAX_SHOULD_MONEY"}),
                                K::Number, 1, 21, false, true);
    for (const QString &f : taxes.Fields)
        taxes.ObjectNames << dataEditName(f);
    m.Placers.push_back(taxes);

    // Both rates are also among the plain numbers above; a rate renamed or added there has to be
    // matched here.
    m.RateFields = r({"DETAIL_STOCK_KICKBACK_RATE", "DETAIL_STOCK_TAX_RATE"});

    // The rows a new line layout starts with.
    m.DefaultRows = BillLineDefaultRows(names.Sale ? TBillFamily::Sale : TBillFamily::Purchase);
    return m;
}

// Takes the lowest used label from slot 3 on and adds the margin: a lowest label at 32 with a
// margin of 10 gives 42. With no such label the result is the margin alone, unless a first-row
// edit raises it.
int BillPanelHeight(const TFieldLayout &layout, int margin)
{
    int lowest = 0;
    // Slots 1 and 2 are left out of the search. A label counts when it is visible and its caption
    // is not the undefined one, so unused slots do not stretch the panel.
    for (int slot = 3; slot <= layout.Member().SlotCount; ++slot)
        if (layout.Label(slot).Visible && layout.Label(slot).Caption != kUndefinedCaption)
            lowest = std::max(lowest, layout.Label(slot).Top);
    // The first row's edits are never cut off, whatever the labels below them.
    const TSlotGrid &grid = layout.Grid();
    // The first row is recognised by an exact match with the grid's top, so an edit shifted by
    // even one pixel no longer secures the minimum height.
    for (const TPlacedControl &c : layout.Controls())
        if (c.InView && c.Top == grid.Top)
            return std::max(lowest + margin, kBillPanelFirstRowHeight);
    return lowest + margin;
}

// Returns a reference the caller may read or assign; a caption is empty until it is stored. Kinds
// run from 0 to 2 and numbers from 1 to 4, so kind 1 with number 3 is entry 6. Values outside are
// pulled to the nearest end: kind 5 reads and writes the captions of kind 2.
QString &BillHeaderTextCaption(int kind, int n)
{
    static std::array<QString, 12> captions;
    return captions.at(std::size_t(std::clamp(kind, 0, 2) * 4 + std::clamp(n, 1, 4) - 1));
}

// Laid out like the header captions but with two texts per kind: kind 2 with number 1 is entry 4.
// Out-of-range values are clamped in the same way.
QString &BillLineTextCaption(int kind, int n)
{
    static std::array<QString, 6> captions;
    return captions.at(std::size_t(std::clamp(kind, 0, 2) * 2 + std::clamp(n, 1, 2) - 1));
}

// The three product captions are stored without regard to kind, so the last caller's text holds
// for all kinds, while the two text captions are kept per kind. The stem comes without its number:
// STOCK_TEXT_FIELD matches STOCK_TEXT_FIELD1 and STOCK_TEXT_FIELD2. Other fields are ignored, so a
// caller may pass every field of a layout.
void StoreBillLineCaption(int kind, const QString &textStem, const QString &field,
                          const QString &caption)
{
    if (field == QLatin1String("ENDPRODUCT_ID"))
        ProductIdCaption = caption;
    else if (field == QLatin1String("ENDPRODUCT_NAME"))
        ProductNameCaption = caption;
    else if (field == QLatin1String("ENDPRODUCT_STANDARD"))
        ProductStandardCaption = caption;
    else if (field == textStem + QLatin1Char('1'))
        BillLineTextCaption(kind, 1) = caption;
    else if (field == textStem + QLatin1Char('2'))
        BillLineTextCaption(kind, 2) = caption;
}
