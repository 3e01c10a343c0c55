/*
 * Holds the rules for hierarchical code tables and a few flat ones, using the shared database and
 * no window. A TCodeTree names a table and its code column; the helpers build their queries from
 * it to number new nodes, check additions and deletions, and delete a row. Checks and deletes are
 * separate calls: CanDeleteCodeNode comes first, then the matching delete function, which runs in
 * a TTransactionSteps. The batch move uses the same transaction type to rewrite a product type in
 * many tables at once. The rest checks decimals and units and builds the list of value-list tables
 * once.
 */
#include "shell/codetables/CodeTableUnit.h"

#include "Fun/QXFun.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/base/Exceptions.h"
#include "platform/text/Utf8.h"

namespace {

// One table of the delete checks or the batch move, with its message.
struct TTableStep
{
    const char *table;
    const char *message;
};

// Tables that refer to a product type, in the order they are looked at before a delete.
const TTableStep kProductTypeReferences[] = {
    {"QX_SELL_ENDPRODUCT_SUM_TABLE", "产品销售统计数据库中有该产品类别，不能删除该产品类别"},
    {"QX_SELL_DETAIL_TABLE", "产品销售数据库中有该产品类别，不能删除该产品类别"},
    {"QX_CLIENT_ENDPRODUCT_TABLE", "产品报价销售报价数据库中有该产品类别，不能删除该产品类别"},
    {"QX_STOCK_ENDPRODUCT_SUM_TABLE", "产品采购统计数据库中有该产品类别，不能删除该产品类别"},
    {"QX_STOCK_DETAIL_TABLE", "产品采购数据库中有该产品类别，不能删除该产品类别"},
    {"QX_PROVIDER_ENDPRODUCT_TABLE", "产品采购报价数据库中有该产品类别，不能删除该产品类别"},
    {"QX_INTO_OUT_SUM_TABLE", "有该产品类别的统计数据资料，不能删除该产品类别"},
    {"QX_ENDPRODUCT_DETAIL_TABLE", "有该产品类别的物质入出库资料，不能删除该产品类别"},
    {"BOM_ENDPRODUCT_TABLE", "产品数据库中有该产品类别，不能删除该产品类别"},
};

// Each table here must have a column named like the tree's code column, CLIENT_REGION_ID, because
// CanDeleteCodeNode searches by that name. The same holds for the lists of the other trees.
const TTableStep kClientRegionReferences[] = {
    {"QX_CLIENT_TABLE", "客户资料管理窗口里有该客户区域下的客户资料,不能删除该客户区域"},
    {"QX_SELL_MASTER_TABLE",
     "产品销售资料管理窗口里有该客户区域下的产品销售资料,不能删除该客户区域"},
    {"QX_SELL_PAY_MONEY_TABLE",
     "产品销售收款资料管理窗口里有该客户区域下的产品销售收款资料,不能删除该客户区域"},
};

const TTableStep kIntoTypeReferences[] = {
    {"QX_ENDPRODUCT_MASTER_TABLE", "有该产品入出库类别的产品入出库单据资料，不能删除该产品入出库类别"},
};

const TTableStep kProviderRegionReferences[] = {
    {"QX_PROVIDER_TABLE", "厂商资料管理窗口里有该厂商区域下的厂商资料,不能删除该厂商区域"},
    {"QX_STOCK_MASTER_TABLE",
     "产品采购资料管理窗口里有该厂商区域下的产品采购资料,不能删除该厂商区域"},
    {"QX_STOCK_PAY_MONEY_TABLE",
     "产品采购付款资料管理窗口里有该厂商区域下的产品采购付款资料,不能删除该厂商区域"},
};

const TTableStep kDeptReferences[] = {
    {"QX_EMPLOYEE_TABLE", "员工数据库中有对该记录的引用,记录不能删除"},
};

// The tables whose type column the batch move rewrites after the monthly cost tables.
const TTableStep kProductTypeMoves[] = {
    {"QX_STOCK_ENDPRODUCT_SUM_TABLE", "产品采购统计数据库中该产品类别移动发生错误"},
    {"QX_ENDPRODUCT_CHECK_TABLE", "产品盘点数据库中该产品类别移动发生错误"},
    {"QX_STOCK_DETAIL_TABLE", "产品采购数据库中该产品类别移动发生错误"},
    {"QX_PROVIDER_ENDPRODUCT_TABLE", "产品采购报价数据库中该产品类别移动发生错误"},
    {"BOM_ENDPRODUCT_TABLE", "产品数据库中该产品类别移动发生错误"},
    {"QX_SELL_ENDPRODUCT_SUM_TABLE", "产品销售统计数据库中该产品类别移动发生错误"},
    // The sale and in/out lines and the client quotes move with their products too: left
    // behind, they would keep the old type in the type queries and refuse its delete.
    {"QX_SELL_DETAIL_TABLE", "产品销售数据库中该产品类别移动发生错误"},
    {"QX_CLIENT_ENDPRODUCT_TABLE", "产品报价销售报价数据库中该产品类别移动发生错误"},
    {"QX_ENDPRODUCT_DETAIL_TABLE", "物质入出库数据库中该产品类别移动发生错误"},
};

const char kCostMoveMessage[] = "产品成本数据库中该产品类别移动发生错误";

// An empty code and G001 both count as the root; CanAddCodeNode and CanDeleteCodeNode test for the
// empty one separately, as no selection.
bool isRoot(const QString &code) { return code.isEmpty() || code == u8(kCodeRoot); }

// Whether any row of the table has `code` in `column`.
bool hasRowWith(const char *table, const char *column, const QString &code)
{
    const QString sql = FormatSql("SELECT COUNT(*) FROM %s WHERE %s = :CODE",
                                  {SqlName::table(u8(table)), SqlName::column(u8(table), u8(column))});
    return db::Database::instance().value(sql, {{"CODE", code}}).toLongLong() > 0;
}

bool hasChildren(const TCodeTree &tree, const QString &code)
{
    return hasRowWith(tree.table, "PRIOR_ID", code);
}

} // namespace

// CanDeleteCodeNode recognises a tree by its address, so pass these objects themselves and not
// copies.
const TCodeTree ProductTypeTree = {"BOM_ENDPRODUCT_TYPE_TABLE", "ENDPRODUCT_TYPE_ID",
                                   "ENDPRODUCT_TYPE_NAME", "产品类别", "产品类别只能有四级",
                                   "请先删除该产品类别的下级产品类别"};
const TCodeTree ClientRegionTree = {"QX_CLIENT_REGION_TABLE", "CLIENT_REGION_ID",
                                    "CLIENT_REGION_NAME", "客户区域", "客户区域只能有四级",
                                    "请先删除该客户区域的下级客户区域"};
const TCodeTree IntoTypeTree = {"QX_INTO_TYPE_TABLE", "INTO_TYPE_ID", "INTO_TYPE_NAME",
                                "产品入出库类别", "产品入出库类别只能有四级",
                                "请先删除该产品入出库类别的下级产品入出库类别"};
const TCodeTree ProviderRegionTree = {"QX_PROVIDER_REGION_TABLE", "PROVIDER_REGION_ID",
                                      "PROVIDER_REGION_NAME", "厂商区域", "厂商区域只能有四级",
                                      "请先删除该厂商区域的下级厂商区域"};
const TCodeTree DeptTree = {"SYS_COMPANY_TABLE", "COMPANY_ID", "COMPANY_NAME", "公司名称",
                            "部门只能有四级", "请先删除该部门的下级部门"};

int CodeLevel(const QString &code)
{
    return isRoot(code) ? 0 : int(code.size()) / 3;
}

// Takes the highest code among the direct children and adds one to its last three digits. Below
// 001 with 001007 as the highest, the result is 001008; the first child of the root gets 001. Gaps
// are not filled, but the number of a deleted highest child is given out again.
QString NextChildCode(const TCodeTree &tree, const QString &parent)
{
    // The root's code is no part of its children's codes, yet they carry G001 in PRIOR_ID, so the
    // query below binds it.
    const QString prefix = isRoot(parent) ? QString() : parent;
    const QString sql = FormatSql("SELECT MAX(%s) FROM %s WHERE PRIOR_ID = :PRIOR_ID",
                                  {SqlName(u8(tree.codeColumn)), SqlName(u8(tree.table))});
    // MAX compares text here; siblings have equal length and zero-padded counters, so text order
    // is number order.
    const QString highest = db::Database::instance()
                                .value(sql, {{"PRIOR_ID", isRoot(parent) ? u8(kCodeRoot) : parent}})
                                .toString();
    const int next = highest.isEmpty() ? 1 : highest.right(3).toInt() + 1;
    if (next > 999)
        return {};
    return prefix + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
}

int NextOrderId(const TCodeTree &tree, const QString &parent)
{
    const QString sql = FormatSql("SELECT MAX(ORDER_ID) FROM %s WHERE PRIOR_ID = :PRIOR_ID",
                                  {SqlName(u8(tree.table))});
    const QVariant highest = db::Database::instance().value(
        sql, {{"PRIOR_ID", isRoot(parent) ? u8(kCodeRoot) : parent}});
    // Without children there is no highest value and numbering starts at 1; with 1, 2 and 5
    // present the next is 6.
    return highest.isValid() ? int(highest.toLongLong()) + 1 : 1;
}

bool CanAddCodeNode(const TCodeTree &tree, const QString &current)
{
    if (current.isEmpty()) {
        ShowPrompt(u8("必须选择一个节点"));
        return false;
    }
    // A parent of nine characters is level 3 and may get a child; one of twelve is level 4 and may
    // not.
    if (CodeLevel(current) >= kCodeMaxLevel) {
        ShowPrompt(u8(tree.levelMessage));
        return false;
    }
    return true;
}

bool CanDeleteCodeNode(const TCodeTree &tree, const QString &code)
{
    if (code.isEmpty()) {
        ShowPrompt(u8("必须选择一个节点"));
        return false;
    }
    if (code == u8(kCodeRoot)) {
        ShowPrompt(u8("根节点不能删除"));
        return false;
    }
    // Children are refused before the references are searched, so the searches below can match
    // this exact code alone; there are no lower nodes whose rows would matter.
    if (hasChildren(tree, code)) {
        ShowPrompt(u8(tree.childMessage));
        return false;
    }
    // The client region list is the default. A tree added later needs its own branch, or its code
    // column would be looked up in the client region's tables.
    const TTableStep *begin = std::begin(kClientRegionReferences);
    const TTableStep *end = std::end(kClientRegionReferences);
    if (&tree == &ProductTypeTree) {
        begin = std::begin(kProductTypeReferences);
        end = std::end(kProductTypeReferences);
    } else if (&tree == &ProviderRegionTree) {
        begin = std::begin(kProviderRegionReferences);
        end = std::end(kProviderRegionReferences);
    } else if (&tree == &DeptTree) {
        begin = std::begin(kDeptReferences);
        end = std::end(kDeptReferences);
    } else if (&tree == &IntoTypeTree) {
        begin = std::begin(kIntoTypeReferences);
        end = std::end(kIntoTypeReferences);
    }
    for (const TTableStep *step = begin; step != end; ++step) {
        if (hasRowWith(step->table, tree.codeColumn, code)) {
            ShowPrompt(u8(step->message));
            return false;
        }
    }
    return true;
}

namespace {

// Expects that CanDeleteCodeNode has accepted the code and does not repeat its checks. `before`
// may be empty; when it returns false the function leaves without Commit and the node's row is not
// touched.
bool deleteCodeRow(const TCodeTree &tree, const QString &code,
                   const std::function<bool(TTransactionSteps &)> &before)
{
    const QString sql = FormatSql("DELETE FROM %s WHERE %s = :CODE",
                                  {SqlName(u8(tree.table)), SqlName(u8(tree.codeColumn))});
    TTransactionSteps steps;
    if (before && !before(steps))
        return false;
    // The engine's refusal of the row itself passes on to the exception handler; what went
    // before it goes back with the transaction.
    steps.ExecOrRaise(sql, {{"CODE", code}});
    return steps.Commit();
}

} // namespace

bool DeleteProductType(const QString &code)
{
    // Dependent rows go first and the type row last. The && stops at the first failed step, so the
    // second delete is then not tried and deleteCodeRow returns false.
    return deleteCodeRow(ProductTypeTree, code, [&](TTransactionSteps &steps) {
        return steps.Exec(u8("删除该产品类别下的客户优惠折扣记录发生错误"),
                          u8("DELETE FROM QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE WHERE "
                            "ENDPRODUCT_TYPE_ID = :CODE"),
                          {{"CODE", code}})
            && steps.Exec(u8("删除该产品类别下的税率记录发生错误"),
                          u8("DELETE FROM QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE WHERE "
                            "ENDPRODUCT_TYPE_ID = :CODE"),
                          {{"CODE", code}});
    });
}

bool DeleteClientRegion(const QString &code)
{
    return deleteCodeRow(ClientRegionTree, code, {});
}

bool DeleteProviderRegion(const QString &code)
{
    return deleteCodeRow(ProviderRegionTree, code, {});
}

bool DeleteDepartment(const QString &code)
{
    return deleteCodeRow(DeptTree, code, {});
}

bool DeleteIntoType(const QString &code)
{
    return deleteCodeRow(IntoTypeTree, code, {});
}

// Accepts four digits, 年, two digits and 月, eight characters in all after trimming: 2024年05月 gives
// QX_ENDPRODUCT_COST202405_TABLE. The month's range is not tested, and whether the table exists is
// left to the caller.
QString CostMonthTableName(const QString &monthText)
{
    const QString text = monthText.trimmed();
    if (text.size() != 8 || text.at(4) != QChar(0x5E74) || text.at(7) != QChar(0x6708))
        return {};
    const QString year = text.left(4);
    const QString month = text.mid(5, 2);
    for (const QChar c : year + month)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    return QStringLiteral("QX_ENDPRODUCT_COST") + year + month + QStringLiteral("_TABLE");
}

int ProductTypeMoveSteps()
{
    // The monthly tables count as one step however many months there are; with the nine tables of
    // the list that makes ten.
    return 1 + int(std::size(kProductTypeMoves));
}

// Works in three stages inside one transaction: collect an UPDATE for each ledger month, run them,
// then run the fixed list. Leaving early skips Commit. Rows match on the exact old code, and the
// type's own row in the tree table is not changed.
bool MoveProductTypeProducts(const QString &oldCode, const QString &newCode,
                             const std::function<void()> &onStep)
{
    auto &db = db::Database::instance();
    const db::Params params{{"NEW_CODE", newCode}, {"OLD_CODE", oldCode}};
    TTransactionSteps steps;
    // The month tables are named by the ledger's month rows; each name is read by characters
    // and must be a table of the database before it goes into a statement.
    QStringList monthUpdates;
    steps.Run(u8(kCostMoveMessage), [&] {
        try {
            QStringList months;
            auto st = db.prepare(u8("SELECT ENDPRODUCT_COST_MONTH FROM "
                                   "QX_ENDPRODUCT_COST_MONTH_TABLE ORDER BY ENDPRODUCT_COST_MONTH"));
            while (st.step())
                months << st.text(0);
            for (const QString &month : months) {
                const QString table = CostMonthTableName(month);
                // One malformed month fails the whole move; skipping it would leave that month's
                // costs under the old type.
                if (table.isEmpty())
                    return false;
                monthUpdates << FormatSql("UPDATE %s SET ENDPRODUCT_TYPE_ID = :NEW_CODE "
                                          "WHERE ENDPRODUCT_TYPE_ID = :OLD_CODE",
                                          {SqlName::table(table)});
            }
            return true;
        } catch (const EDatabaseError &) {
            return false;
        } catch (const EConvertError &) {
            return false;
        }
    });
    for (const QString &sql : std::as_const(monthUpdates))
        steps.Exec(u8(kCostMoveMessage), sql, params);
    // The results in the loop are not looked at singly; this test covers them and the collecting
    // step.
    if (steps.Failed())
        return false;
    if (onStep)
        onStep();
    for (const TTableStep &step : kProductTypeMoves) {
        if (!steps.Exec(u8(step.message),
                        FormatSql("UPDATE %s SET ENDPRODUCT_TYPE_ID = :NEW_CODE "
                                  "WHERE ENDPRODUCT_TYPE_ID = :OLD_CODE",
                                  {SqlName(u8(step.table))}),
                        params))
            return false;
        // The last call comes before Commit, so a full progress bar does not yet mean the move is
        // stored.
        if (onStep)
            onStep();
    }
    const bool moved = steps.Commit();
    if (moved)
        ShowPrompt(u8("批处理完成"));
    return moved;
}

// ---- Units and decimals -------------------------------------------------------------------

namespace {

// Both bounds are included: with `highest` 4, the values 0 and 4 pass and 5 is refused.
bool checkDecimals(const QString &text, int highest, const char *belowZero, const char *above)
{
    const double value = StrToMoney(text);
    if (value < 0) {
        ShowPrompt(u8(belowZero));
        return false;
    }
    if (value > highest) {
        ShowPrompt(u8(above));
        return false;
    }
    return true;
}

bool unitInUse(const QString &unit)
{
    return db::Database::instance()
               .value(u8("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_UNIT = :UNIT"),
                      {{"UNIT", unit}})
               .toLongLong() > 0;
}

} // namespace

bool CheckUnitDecimals(const QString &text)
{
    return checkDecimals(text, 4, "单位小数位数不能小于零", "单位小数位数不能大于四");
}

bool CheckMoneyDecimals(const QString &text)
{
    return checkDecimals(text, 8, "金额小数位数不能小于零", "金额小数位数不能大于八");
}

bool CanDeleteUnit(const QString &unit)
{
    if (unitInUse(unit)) {
        ShowPrompt(u8("产品数据库中有对该纪录的引用，记录不能删除"));
        return false;
    }
    return true;
}

bool CanRenameUnit(const QString &oldUnit, const QString &newUnit)
{
    // A row without an old unit, an unchanged name and an unused unit need no refusal. The cheap
    // tests come first and spare the query.
    if (oldUnit.isEmpty() || oldUnit == newUnit || !unitInUse(oldUnit))
        return true;
    ShowPrompt(u8("产品数据库中有对该纪录的引用，记录不能修改"));
    return false;
}

// ---- Value-list tables --------------------------------------------------------------------

const QList<TValueListTable> &ValueListTables()
{
    // Built on the first call and kept for the program's life, which lets FindValueListTable
    // return pointers into it.
    static const QList<TValueListTable> tables = [] {
        struct Family
        {
            const char *stem;
            int count;
            const char *fieldStem;
        };
        // Table and field stems differ in some families: STOCK_BILL with n = 3 gives
        // QX_STOCK_BILL_TEXT_FIELD3_TABLE with BILL_TEXT_FIELD3. SELL_BILL and BILL give the same
        // field name, so a field alone does not identify its list.
        const Family families[] = {
            {"EMPLOYEE", 12, "EMPLOYEE"}, {"ENDPRODUCT", 6, "ENDPRODUCT"},
            {"CLIENT", 6, "CLIENT"},      {"PROVIDER", 6, "PROVIDER"},
            {"STOCK_BILL", 4, "BILL"},    {"STOCK", 2, "STOCK"},
            {"SELL_BILL", 4, "BILL"},     {"SELL", 2, "SELL"},
            {"BILL", 4, "BILL"},          {"DETAIL", 2, "DETAIL"},
            {"STOCK_PAY", 4, "STOCK_PAY"}, {"SELL_PAY", 4, "SELL_PAY"},
            {"PTRUCK", 12, "TRUCK"},      {"PDEMAND", 12, "DEMAND"},
            {"CTRUCK", 12, "TRUCK"},      {"CDEMAND", 12, "DEMAND"},
            {"PENDPRODUCT", 3, "ENDPRODUCT"}, {"CENDPRODUCT", 3, "ENDPRODUCT"},
        };
        QList<TValueListTable> list;
        for (const Family &f : families)
            for (int n = 1; n <= f.count; ++n)
                list.append({QStringLiteral("QX_%1_TEXT_FIELD%2_TABLE").arg(u8(f.stem)).arg(n),
                             QStringLiteral("%1_TEXT_FIELD%2").arg(u8(f.fieldStem)).arg(n), true});
        return list;
    }();
    return tables;
}

// Compares both names without regard to case and returns the entry with the list's own spelling.
// The pointer belongs to the static list; do not free it.
const TValueListTable *FindValueListTable(const QString &table, const QString &field)
{
    for (const TValueListTable &entry : ValueListTables()) {
        if (entry.table.compare(table, Qt::CaseInsensitive) == 0
            && entry.field.compare(field, Qt::CaseInsensitive) == 0) {
            try {
                // Built only for its check and then dropped; when it throws, the list counts as
                // not found.
                SqlName::column(entry.table, entry.field);
            } catch (const EDatabaseError &) {
                return nullptr;
            }
            return &entry;
        }
    }
    return nullptr;
}
