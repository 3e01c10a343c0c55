/*
 * Supplies the data side of the product lists: stored columns, calculated stock values, update
 * statements and the checks run on saving, importing and counting. The column tables are the
 * common source for the name list and the statements, so their order and length matter to both.
 * The checks come as arrays built from shared pieces, which keeps the duplicate tests the same for
 * saving and importing.
 */
#include "registers/products/ProductListUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QuerySetupUnit.h"

#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "shell/codetables/CodeTableFormsSupport.h"

#include <utility>

// Holds the 23 columns that describe the product itself, with text widths; numbers and dates carry
// 0. The widths of the text fields and the note agree with those of the configurable field kinds.
const std::vector<TProductColumn> &ProductColumns()
{
    static const std::vector<TProductColumn> columns = {
        {"ENDPRODUCT_ID", ftString, 50},          {"ENDPRODUCT_NAME", ftString, 50},
        {"ENDPRODUCT_STANDARD", ftString, 50},    {"ENDPRODUCT_UNIT", ftString, 10},
        {"ENDPRODUCT_COST_PRICE", ftFloat, 0},    {"ENDPRODUCT_SELL_PRICE", ftFloat, 0},
        {"ENDPRODUCT_INIT_NUMBER", ftFloat, 0},   {"ENDPRODUCT_NUMBER", ftFloat, 0},
        {"ENDPRODUCT_MIN_NUMBER", ftFloat, 0},    {"ENDPRODUCT_MAX_NUMBER", ftFloat, 0},
        {"ENDPRODUCT_INI_NUMBER_NEW", ftFloat, 0}, {"ENDPRODUCT_NUMBER_NEW", ftFloat, 0},
        {"ENDPRODUCT_DATE_FIELD1", ftDate, 0},    {"ENDPRODUCT_DATE_FIELD2", ftDate, 0},
        {"ENDPRODUCT_TEXT_FIELD1", ftString, 50}, {"ENDPRODUCT_TEXT_FIELD2", ftString, 50},
        {"ENDPRODUCT_TEXT_FIELD3", ftString, 50}, {"ENDPRODUCT_TEXT_FIELD4", ftString, 50},
        {"ENDPRODUCT_TEXT_FIELD5", ftString, 160}, {"ENDPRODUCT_TEXT_FIELD6", ftString, 160},
        {"ENDPRODUCT_TEXT_NOTE", ftString, 160},  {"ENDPRODUCT_NUMBER_FIELD1", ftFloat, 0},
        {"ENDPRODUCT_NUMBER_FIELD2", ftFloat, 0},
    };
    return columns;
}

// Kept apart from the product's own columns so that the statements can cut it off as a block;
// SetProductStatements relies on it having exactly six entries.
const std::vector<TProductColumn> &ProductTailColumns()
{
    static const std::vector<TProductColumn> columns = {
        {"EDIT_NAME", ftString, 20},          {"EDIT_DATE", ftDate, 0},
        {"CREATE_NAME", ftString, 20},        {"CREATE_DATE", ftDate, 0},
        {"ENDPRODUCT_TYPE_ID", ftString, 16}, {"ENDPRODUCT_RECORD_ID", ftString, 16},
    };
    return columns;
}

// Product columns first, tail columns last. Code that cuts the tail off by count depends on this
// order.
QStringList ProductStoredColumns()
{
    QStringList out;
    for (const TProductColumn &c : ProductColumns())
        out << QString::fromLatin1(c.name);
    for (const TProductColumn &c : ProductTailColumns())
        out << QString::fromLatin1(c.name);
    return out;
}

// The amounts are text fields because Calculate stores them already rounded and formatted. Both
// must be on the list before Calculate looks them up.
void TProductStockValues::AddFields(TDataSet &list)
{
    list.AddField(QStringLiteral("COST_MONEY_STOREROOM"), ftString, 30, fkCalculated);
    list.AddField(QStringLiteral("SELL_MONEY_STOREROOM"), ftString, 30, fkCalculated);
}

TProductStockValues::TProductStockValues()
    : m_stock{QStringLiteral("ENDPRODUCT_NUMBER")}, m_costPrice{QStringLiteral("ENDPRODUCT_COST_PRICE")},
      m_sellPrice{QStringLiteral("ENDPRODUCT_SELL_PRICE")}, m_costMoney{QStringLiteral("COST_MONEY_STOREROOM")},
      m_sellMoney{QStringLiteral("SELL_MONEY_STOREROOM")}
{
    // The decimals and the rounding rule are read once per object; a changed setting takes effect
    // only with a new one.
    GetMoneyDecimals(DecimalKey::StockAmount, m_decimals, m_rule);
}

void TProductStockValues::Calculate(TDataSet &list)
{
    // Each reference carries its field's name and finds the field again only when the list's
    // fields change.
    auto field = [&list](TDataSet::TFieldRef &ref) { return list.FieldByName(ref.name, ref); };
    TField *stock = field(m_stock);
    // Handles the cost and the sale amount alike, each as price times stock: 2.5 * 4 gives 10,
    // then rounded to text. A null stock clears both amounts and a null price only its own, while
    // a stock of zero still gives an amount.
    for (auto [price, money] : {std::pair{&m_costPrice, &m_costMoney}, std::pair{&m_sellPrice, &m_sellMoney}}) {
        TField *amount = field(*money);
        if (TField *p = field(*price); !stock->IsNull() && !p->IsNull())
            amount->SetAsString(RoundToText(m_decimals, m_rule, p->AsFloat() * stock->AsFloat()));
        else
            amount->Clear();
    }
}

void SetProductStatements(TUpdateSQL &update)
{
    // Of the 29 stored columns the last six are dropped, leaving 23, and the type and record id
    // are put back, making 25. The four columns for who created or changed the product, and when,
    // thus stay out of these statements. Adding a tail column means changing the 6 as well.
    const QStringList columns = ProductStoredColumns();
    SetCodeTableStatements(update, QStringLiteral("BOM_ENDPRODUCT_TABLE"),
                           columns.mid(0, columns.size() - 6) +
                               QStringList{QStringLiteral("ENDPRODUCT_TYPE_ID"),
                                           QStringLiteral("ENDPRODUCT_RECORD_ID")},
                           QStringLiteral("ENDPRODUCT_RECORD_ID"));
}

namespace {

// A product is the same when code, name and standard all agree, so one code may occur with
// different names or standards. The true goes with a message about a record that exists already;
// the checks passing false complain of a missing one.
TCheckData ProductIdentityCheck()
{
    return querysetup::MakeCheck({{"ENDPRODUCT_ID", "C"}, {"ENDPRODUCT_NAME", "C"}, {"ENDPRODUCT_STANDARD", "C"}},
                                 "SELECT ENDPRODUCT_RECORD_ID FROM BOM_ENDPRODUCT_TABLE WHERE ", "ENDPRODUCT_ID",
                                 true, "产品重复,已有该产品记录");
}

TCheckData ProductRecordIdCheck()
{
    TCheckData check = querysetup::MakeCheck({{"ENDPRODUCT_RECORD_ID", "C"}},
                                             "SELECT ENDPRODUCT_RECORD_ID FROM BOM_ENDPRODUCT_TABLE WHERE ",
                                             "ENDPRODUCT_RECORD_ID", true, "纪录编号重复");
    check.CheckAlways = true;
    return check;
}

} // namespace

// Refuses a repeated product, a unit absent from the unit table and a repeated record id.
TCheckDataArray ProductSaveChecks()
{
    return {ProductIdentityCheck(),
            querysetup::MakeCheck({{"ENDPRODUCT_UNIT", "C"}},
                                  "SELECT ENDPRODUCT_UNIT FROM QX_ENDPRODUCT_UNIT_TABLE WHERE ",
                                  "ENDPRODUCT_UNIT", false, "产品单位数据库中没有该单位记录"),
            ProductRecordIdCheck()};
}

bool ProductTypeChosen(const QString &type)
{
    // An empty type and G001 are turned down without a query. Any other type must still be in the
    // type table, so one deleted meanwhile counts as not chosen.
    if (type.isEmpty() || type == QLatin1String("G001"))
        return false;
    return !GetSqlValue(QStringLiteral("ZIVavuRiroRizi"),
                        QStringLiteral("SELECT ENDPRODUCT_TYPE_ID FROM BOM_ENDPRODUCT_TYPE_TABLE "
                                       "WHERE ENDPRODUCT_TYPE_ID = ?"),
                        {type})
                .isEmpty();
}

// Differs from ProductSaveChecks by leaving out the unit check, so these checks let through a row
// whose unit is not in the unit table.
TCheckDataArray ProductImportChecks()
{
    return {ProductIdentityCheck(), ProductRecordIdCheck()};
}

TCheckDataArray ProductCountChecks()
{
    // The reverse of the identity check: the same three columns, but here the product has to exist
    // already. The count number, in contrast, must be new.
    const TCheckData product = querysetup::MakeCheck(
        {{"ENDPRODUCT_ID", "C"}, {"ENDPRODUCT_NAME", "C"}, {"ENDPRODUCT_STANDARD", "C"}},
        "SELECT ENDPRODUCT_ID FROM BOM_ENDPRODUCT_TABLE WHERE ", "ENDPRODUCT_ID", false,
        "产品资料数据库中没有此产品记录");
    TCheckData number = querysetup::MakeCheck(
        {{"ENDPRODUCT_CHECK_ID", "C"}}, "SELECT ENDPRODUCT_CHECK_ID FROM QX_ENDPRODUCT_CHECK_TABLE WHERE ",
        "ENDPRODUCT_CHECK_ID", true, "盘点编号重复");
    number.CheckAlways = true;
    return {product, number};
}

// Gives status an update limited to the count number and the approval columns, so a status change
// leaves the other columns of the count alone. The row is found by the old key value.
void SetProductCountStatusStatements(TUpdateSQL &status, TUpdateSQL &row)
{
    const QString key = QStringLiteral("ENDPRODUCT_CHECK_ID");
    status.ModifySQL().SetLines(
        {QStringLiteral("UPDATE QX_ENDPRODUCT_CHECK_TABLE SET ") +
             querysetup::Assignments(querysetup::WithApproval({key})),
         QStringLiteral("WHERE ") + querysetup::OldKeyCondition({key})});
    // Insert and delete are taken over from row as they are now, so row must have its statements
    // before this call.
    status.InsertSQL().SetLines(row.InsertSQL().Lines());
    status.DeleteSQL().SetLines(row.DeleteSQL().Lines());
}
