/*
 * Implements what sets in/out bills apart: a figure is stored in an in-column or an out-column by
 * the bill's type, while the windows work on one calculated value without direction.
 * SetUpInOutBillQueries prepares both queries and attaches the calculations that copy the bill's
 * own side into the shown values; WriteInOutLineColumns goes the other way when a line is saved.
 * They rely on one figure order shared by InOutViewValues and InOutColumns. A line's save check
 * and the choice of the proposed price column complete the rules.
 */
#include "bills/entry/members/InOutBillUnit.h"

#include "bills/entry/BillQuerySupportUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "platform/data/DataSet.h"
#include "platform/text/Utf8.h"
#include "shell/codetables/CodeTableFormsSupport.h"

// There is no third case: every text that is not exactly the in type is treated as an out-bill.
bool IsInBill(const QString &billType) { return billType == u8(InBillType); }

// The order is a contract: the in/out entry member picks figures by index, and the rate has to
// stay last, because ShowInOutLineFigures copies all but the last entry and works that one out.
const std::array<QString, InOutFigureCount> &InOutViewValues()
{
    static const std::array<QString, InOutFigureCount> v{
        "DETAIL_NUMBER", "DETAIL_TAX_SHOULD_MONEY", "DETAIL_MONEY", "DETAIL_TAX_MONEY",
        "DETAIL_NUMBER_NEW", "DETAIL_PRICE", "DETAIL_TAX_RATE"};
    return v;
}

// Must match InOutViewValues position by position: index 2 is DETAIL_INTO_MONEY or
// DETAIL_OUT_MONEY, both shown as DETAIL_MONEY.
const std::array<QString, InOutFigureCount> &InOutColumns(bool inBill)
{
    static const std::array<QString, InOutFigureCount> in{
        "DETAIL_INTO_NUMBER", "DETAIL_I_TAX_SHOULD_MONEY", "DETAIL_INTO_MONEY",
        "DETAIL_INTO_TAX_MONEY", "DETAIL_INTO_NUMBER_NEW", "DETAIL_INTO_PRICE",
        "DETAIL_INTO_TAX_RATE"};
    static const std::array<QString, InOutFigureCount> out{
        "DETAIL_OUT_NUMBER", "DETAIL_O_TAX_SHOULD_MONEY", "DETAIL_OUT_MONEY",
        "DETAIL_OUT_TAX_MONEY", "DETAIL_OUT_NUMBER_NEW", "DETAIL_OUT_PRICE",
        "DETAIL_OUT_TAX_RATE"};
    return inBill ? in : out;
}

// Kept apart from the seven figures, so WriteInOutLineColumns neither writes nor zeroes the cost
// price.
QString InOutCostPriceColumn(bool inBill)
{
    return inBill ? QStringLiteral("DETAIL_INTO_COST_PRICE") : QStringLiteral("DETAIL_OUT_COST_PRICE");
}

using billquery::BillRecordIdInsert;
using billquery::SetUpBillHeaderStatements;
using billquery::SetUpBillLineQuery;
using querysetup::MakeCheck;

namespace {

const QStringList kHeaderColumns{
    "BILL_RECORD_ID", "INTO_TYPE_ID", "BILL_ID", "BILL_TYPE", "STATUS", "BILL_DATE",
    "BILL_INTO_MONEY", "BILL_INTO_TAX_MONEY", "BILL_INT_TAX_SHOULD_MONEY", "BILL_OUT_MONEY",
    "BILL_OUT_TAX_MONEY", "BILL_OUT_TAX_SHOULD_MONEY", "BILL_EMPLOYEE_NAME", "BILL_TEXT_FIELD1",
    "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3", "BILL_TEXT_FIELD4", "BILL_TEXT_NOTE",
    "BILL_DATE_FIELD1", "BILL_DATE_FIELD2", "BILL_NUMBER_FIELD1", "BILL_NUMBER_FIELD2",
    "VERIFY_NAME", "VERIFY_DATE"};

// Both sides are listed, as saving a line fills one side and sets the other to zero. The
// calculated shown values do not belong here.
const QStringList kLineColumns{
    "DETAIL_RECORD_ID", "BILL_RECORD_ID", "ENDPRODUCT_TYPE_ID", "ENDPRODUCT_ID",
    "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT", "DETAIL_INTO_COST_PRICE",
    "DETAIL_INTO_NUMBER", "DETAIL_INTO_PRICE", "DETAIL_INTO_MONEY", "DETAIL_INTO_NUMBER_NEW",
    "DETAIL_INTO_TAX_RATE", "DETAIL_INTO_TAX_MONEY", "DETAIL_I_TAX_SHOULD_MONEY",
    "DETAIL_OUT_COST_PRICE", "DETAIL_OUT_NUMBER", "DETAIL_OUT_PRICE", "DETAIL_OUT_MONEY",
    "DETAIL_OUT_NUMBER_NEW", "DETAIL_OUT_TAX_RATE", "DETAIL_OUT_TAX_MONEY",
    "DETAIL_O_TAX_SHOULD_MONEY", "ENDPRODUCT_NUMBER_FIELD2", "DETAIL_TEXT_FIELD1",
    "DETAIL_TEXT_FIELD2", "DETAIL_DATE_FIELD1", "DETAIL_NUMBER_FIELD1", "DETAIL_NUMBER_FIELD2",
    "DETAIL_TEXT_NOTE"};

// Header view value: in-column, out-column.
const char *const kHeaderView[][3] = {
    {"BILL_MONEY", "BILL_INTO_MONEY", "BILL_OUT_MONEY"},
    {"BILL_TAX_MONEY", "BILL_INTO_TAX_MONEY", "BILL_OUT_TAX_MONEY"},
    {"BILL_TAX_SHOULD_MONEY", "BILL_INT_TAX_SHOULD_MONEY", "BILL_OUT_TAX_SHOULD_MONEY"},
};


// Null is passed on as null, so a figure that was never entered stays distinct from a zero.
void copyNumber(TField *from, TField *to)
{
    if (from->IsNull())
        to->Clear();
    else
        to->SetAsFloat(from->AsFloat());
}

} // namespace

void SetUpInOutBillQueries(TBillQuerySetup &s, TQXQuery &header, TQXQuery &lines,
                           bool autoNumber)
{
    const QString master = QStringLiteral("QX_ENDPRODUCT_MASTER_TABLE");
    const QString detail = QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE");

    // ---- the header -------------------------------------------------------------------
    header.SetTableName(master);
    header.SQL().SetText(QStringLiteral("SELECT * FROM QX_ENDPRODUCT_MASTER_TABLE"));
    // One counter for in- and out-bills of the year.
    SetUpBillHeaderStatements(s, header, master, detail, kHeaderColumns, autoNumber);

    // The bill number is paired with the bill type, while the record id stands alone.
    s.headerChecks = {
        MakeCheck({{"BILL_ID", "C"}, {"BILL_TYPE", "C"}},
              "SELECT BILL_RECORD_ID FROM QX_ENDPRODUCT_MASTER_TABLE WHERE ", "BILL_ID", true,
              "单据编号重复"),
        MakeCheck({{"BILL_RECORD_ID", "C"}},
              "SELECT BILL_RECORD_ID FROM QX_ENDPRODUCT_MASTER_TABLE WHERE ", "BILL_RECORD_ID",
              true, "纪录编号重复"),
    };
    // Index 1 is the record id check above; keep it in step when checks are added or reordered.
    s.headerChecks[1].CheckAlways = true;
    header.SetCheckData(s.headerChecks);

    // Cleared before the definitions, so setting up the same query again does not define its
    // fields twice. The line query does the same.
    header.ClearFields();
    DefineInOutHeaderFigures(header);

    // ---- the lines ---------------------------------------------------------------------
    SetUpBillLineQuery(
        s, header, lines, detail, kLineColumns,
        "DETAIL_RECORD_ID = :OLD_DETAIL_RECORD_ID AND BILL_RECORD_ID = :OLD_BILL_RECORD_ID AND "
        "ENDPRODUCT_TYPE_ID = :OLD_ENDPRODUCT_TYPE_ID",
        "SELECT DETAIL_RECORD_ID FROM QX_ENDPRODUCT_DETAIL_TABLE WHERE ");

    lines.ClearFields();
    for (const QString &v : InOutViewValues())
        lines.AddField(v, ftFloat, 0, fkCalculated);
    lines.AddField(QStringLiteral("ENDPRODUCT_TYPE_NAME"), ftString, 20, fkCalculated);
    // Holds both queries by reference, so they must outlive the handler. The direction comes from
    // the header's current row, which therefore has to be the bill these lines belong to.
    lines.OnCalcFields = [&header, &lines](TDataSet *) {
        // The product type's name by the line's type code.
        const QString type = lines.FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString();
        // A line without a type code gets an empty name without a database query.
        lines.FieldByName(QStringLiteral("ENDPRODUCT_TYPE_NAME"))
            ->SetAsString(type.isEmpty()
                              ? QString()
                              : GetSqlValue(db::kDatabaseName,
                                            QStringLiteral("SELECT ENDPRODUCT_TYPE_NAME FROM "
                                                           "BOM_ENDPRODUCT_TYPE_TABLE WHERE "
                                                           "ENDPRODUCT_TYPE_ID = ?"),
                                            {type}));
        // The state is tested before BILL_TYPE is read; with a closed or empty header the line
        // shows its out-columns.
        const bool in = header.Active() && !header.IsEmpty() &&
                        IsInBill(header.FieldByName(QStringLiteral("BILL_TYPE"))->AsString());
        ShowInOutLineFigures(lines, in);
    };
}

// Does not clear existing fields, so the caller does that first. It also takes over OnCalcFields,
// and the handler refers to the data set it is attached to.
void DefineInOutHeaderFigures(TDataSet &header)
{
    for (const auto &v : kHeaderView)
        header.AddField(QString::fromLatin1(v[0]), ftFloat, 0, fkCalculated);
    header.AddField(QStringLiteral("INTO_TYPE_NAME"), ftString, 20, fkCalculated);
    header.OnCalcFields = [&header](TDataSet *) {
        const bool in = IsInBill(header.FieldByName(QStringLiteral("BILL_TYPE"))->AsString());
        // Only the bill's own side is read: an in-bill with BILL_INTO_MONEY 100 shows BILL_MONEY
        // 100, whatever BILL_OUT_MONEY holds.
        for (const auto &v : kHeaderView)
            copyNumber(header.FieldByName(QString::fromLatin1(in ? v[1] : v[2])),
                       header.FieldByName(QString::fromLatin1(v[0])));
        header.FieldByName(QStringLiteral("INTO_TYPE_NAME"))
            ->SetAsString(GetSqlValue(db::kDatabaseName,
                                      QStringLiteral("SELECT INTO_TYPE_NAME FROM QX_INTO_TYPE_TABLE "
                                                     "WHERE INTO_TYPE_ID = ?"),
                                      {header.FieldByName(QStringLiteral("INTO_TYPE_ID"))->AsString()}));
    };
}

namespace {

// The fields ShowInOutLineFigures reads and sets, looked up once for the fields of a data set
// (it runs for every line a grid or a total reads). A field missing is asked for by name
// where it is needed, which raises as ever.
struct TInOutFigureFields
{
    // The FieldsStamp the pointers below were taken under; they are valid only while the data set
    // still reports it.
    quint64 stamp = 0;
    // Borrowed from the data set, not owned; null where a field was not found.
    std::array<TField *, InOutFigureCount> in{}, out{}, view{};
    TField *money = nullptr, *taxMoney = nullptr;

    void lookUp(TDataSet &lines)
    {
        for (int i = 0; i < InOutFigureCount; ++i) {
            in[size_t(i)] = lines.FindField(InOutColumns(true)[size_t(i)]);
            out[size_t(i)] = lines.FindField(InOutColumns(false)[size_t(i)]);
            view[size_t(i)] = lines.FindField(InOutViewValues()[size_t(i)]);
        }
        money = lines.FindField(QStringLiteral("DETAIL_MONEY"));
        taxMoney = lines.FindField(QStringLiteral("DETAIL_TAX_MONEY"));
        // Set last, so a lookup that is broken off by an exception is not taken for a finished
        // one.
        stamp = lines.FieldsStamp();
    }
};

TField *found(TDataSet &lines, TField *field, const QString &name)
{
    return field ? field : lines.FieldByName(name);
}

} // namespace

void ShowInOutLineFigures(TDataSet &lines, bool inBill)
{
    // One cache per thread, for the data set used last; taking turns between two data sets looks
    // the fields up each time. This needs stamps that differ between data sets too, or pointers of
    // one would be used for another.
    static thread_local TInOutFigureFields f;
    if (f.stamp != lines.FieldsStamp())
        f.lookUp(lines);
    const auto &view = InOutViewValues();
    const auto &from = InOutColumns(inBill);
    const auto &fromFields = inBill ? f.in : f.out;
    for (int i = 0; i < InOutFigureCount - 1; ++i) // all but the rate
        copyNumber(found(lines, fromFields[size_t(i)], from[size_t(i)]),
                   found(lines, f.view[size_t(i)], view[size_t(i)]));
    // The shown rate is derived from the amounts, in whole percent.
    const double money = found(lines, f.money, QStringLiteral("DETAIL_MONEY"))->AsFloat();
    // The loop above has to run first, as the rate uses the shown money and tax it has just set.
    // Money 200 with tax 26 gives 13; 300 with 40 gives 13.33, shown as 13.
    TField *rate = found(lines, f.view[InOutFigureCount - 1], QStringLiteral("DETAIL_TAX_RATE"));
    // Without money there is nothing to divide by, so the rate is left blank.
    if (money == 0)
        rate->Clear();
    else
        rate->SetAsString(RoundToText(
            0, QString(), found(lines, f.taxMoney, QStringLiteral("DETAIL_TAX_MONEY"))->AsFloat() / money * 100));
}

// Stores the texts, given in figure order, on the side of the bill type. A quantity of 12.5 on an
// in-bill sets DETAIL_INTO_NUMBER to 12.5 and DETAIL_OUT_NUMBER to 0.
void WriteInOutLineColumns(TDataSet &line, const QString &billType,
                           const std::array<QString, InOutFigureCount> &texts)
{
    const bool in = IsInBill(billType);
    const auto &own = InOutColumns(in);
    const auto &other = InOutColumns(!in);
    for (int i = 0; i < InOutFigureCount; ++i) {
        TField *f = line.FieldByName(own[size_t(i)]);
        // A blank text is stored as null, not as zero, and copyNumber keeps that difference when
        // the line is shown.
        if (texts[size_t(i)].trimmed().isEmpty())
            f->Clear();
        else
            f->SetAsFloat(StrToMoney(texts[size_t(i)]));
        // Zeroed on each save, so a line saved under the other type before keeps no figures on its
        // former side.
        line.FieldByName(other[size_t(i)])->SetAsFloat(0);
    }
}

QString InOutLineSaveRefusal(const TInOutLineEntry &e)
{
    // The tree's root G001 counts as no choice, just like a blank type.
    if (e.headerEditing &&
        (e.intoTypeId.trimmed().isEmpty() || e.intoTypeId == QLatin1String("G001")))
        return u8("必须选择一个产品入出库类别");
    if (e.productId.isEmpty())
        return u8("必须有") + ProductIdCaption + u8(",请从弹出的窗口里选择采购的产品");
    if (e.productName.isEmpty())
        return u8("必须有") + ProductNameCaption + u8(",请从弹出的窗口里选择采购的产品");
    if (e.productUnit.isEmpty())
        return u8("必须从弹出的窗口里选择产品,不然没有产品单位");
    return QString();
}

// Reads the setting at each call, so a change applies to the next proposal. Mode 0 proposes the
// cost price, any other value the sell price.
QString InOutProposedPriceColumn(const QString &billType)
{
    const int mode = GetSettingNumber(IsInBill(billType) ? u8("入库价格方式") : u8("出库价格方式"));
    return mode == 0 ? QStringLiteral("ENDPRODUCT_COST_PRICE") : QStringLiteral("ENDPRODUCT_SELL_PRICE");
}
