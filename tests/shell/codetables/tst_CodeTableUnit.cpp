/*
 * Calls the code table functions on a test database and checks both what they return and which
 * message boxes they raise. The tree tests insert their nodes directly through `addType` or SQL,
 * while the move tests start from rows seeded by a derived fixture. Two tests install a trigger
 * that aborts a statement halfway, to see that a failed delete or move leaves the data as it was.
 */
#include "shell/codetables/CodeTableUnit.h"

#include "Fun/QXSettingUnit.h"
#include "platform/text/Utf8.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"

#include "ProductTypeMoveRows.h"

#include <gtest/gtest.h>

namespace {

class CodeTableTest : public SchemaDbTest
{
protected:
    // Gathers the box texts of all calls since the last `clear`, so a test that makes several
    // calls clears it in between to tie a message to one call.
    testhelpers::MessageResponder boxes;

    // Inserts the node without going through the functions under test, so a test can choose codes
    // and order numbers freely, gaps included.
    void addType(const QString &code, const QString &prior, int order)
    {
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, PRIOR_ID, "
                "ENDPRODUCT_TYPE_NAME, ORDER_ID) VALUES (:C, :P, :N, :O)",
                {{"C", code}, {"P", prior}, {"N", "T" + code}, {"O", order}});
    }
    qint64 count(const QString &sql) { return db.value(sql).toLongLong(); }
};

// A child code is the parent's code plus three digits, except under the root "G001", whose own
// code is not carried over: its first child is "001", while the first child of "001" is "001001".
TEST_F(CodeTableTest, CodesAndOrderNumbersCountAmongTheParentsChildren)
{
    EXPECT_EQ(NextChildCode(ProductTypeTree, "G001"), "001");
    EXPECT_EQ(NextOrderId(ProductTypeTree, "G001"), 1);
    addType("001", "G001", 1);
    EXPECT_EQ(NextChildCode(ProductTypeTree, "G001"), "002");
    EXPECT_EQ(NextOrderId(ProductTypeTree, "G001"), 2);
    EXPECT_EQ(NextChildCode(ProductTypeTree, "001"), "001001");
    EXPECT_EQ(NextOrderId(ProductTypeTree, "001"), 1);
    // The order number 5 leaves a gap on purpose. The next one must be 6, one above the highest,
    // where counting the children would give 2; the next code is still "001002".
    addType("001001", "001", 5);
    EXPECT_EQ(NextChildCode(ProductTypeTree, "001"), "001002");
    EXPECT_EQ(NextOrderId(ProductTypeTree, "001"), 6);
    // The region tree counts in its own table.
    EXPECT_EQ(NextChildCode(ClientRegionTree, "G001"), "001");
}

// The level follows from the length of the code, three characters each: "001001001" is level three
// and may get a child, "001001001001" is level four and may not. The root does not count as a
// level. The test inserts none of these nodes itself.
TEST_F(CodeTableTest, AddingNeedsANodeAndStopsBelowLevelFour)
{
    struct Case
    {
        QString current;
        bool allowed;
        const char *message;
    } cases[] = {
        {"", false, "必须选择一个节点"},
        {"G001", true, nullptr},
        {"001", true, nullptr},
        {"001001001", true, nullptr},
        {"001001001001", false, "产品类别只能有四级"},
    };
    for (const Case &c : cases) {
        boxes.clear();
        EXPECT_EQ(CanAddCodeNode(ProductTypeTree, c.current), c.allowed) << c.current.toStdString();
        if (c.message)
            EXPECT_EQ(boxes.texts(), QStringList{u8(c.message)});
        else
            EXPECT_EQ(boxes.count(), 0);
    }
    boxes.clear();
    EXPECT_FALSE(CanAddCodeNode(ClientRegionTree, "001002003004"));
    EXPECT_EQ(boxes.texts(), QStringList{u8("客户区域只能有四级")});
}

TEST_F(CodeTableTest, ATypeReferencedByABillLineCannotBeDeleted)
{
    // Three nodes for the different outcomes: "001" is used by a bill line, "002" has a child, and
    // "002001" has neither, so it is the one that may go.
    addType("001", "G001", 1);
    addType("002", "G001", 2);
    addType("002001", "002", 1);
    db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
            "ENDPRODUCT_TYPE_ID) VALUES ('B1', 1, '001')");
    EXPECT_FALSE(CanDeleteCodeNode(ProductTypeTree, "001"));
    EXPECT_EQ(boxes.texts(), QStringList{u8("产品销售数据库中有该产品类别，不能删除该产品类别")});

    boxes.clear();
    EXPECT_FALSE(CanDeleteCodeNode(ProductTypeTree, "002"));
    EXPECT_EQ(boxes.texts(), QStringList{u8("请先删除该产品类别的下级产品类别")});
    boxes.clear();
    EXPECT_FALSE(CanDeleteCodeNode(ProductTypeTree, "G001"));
    EXPECT_EQ(boxes.texts(), QStringList{u8("根节点不能删除")});
    boxes.clear();
    EXPECT_TRUE(CanDeleteCodeNode(ProductTypeTree, "002001"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(CodeTableTest, ARegionWithClientsCannotBeDeleted)
{
    db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, PRIOR_ID, CLIENT_REGION_NAME, "
            "ORDER_ID) VALUES ('001', 'G001', 'R', 1)");
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_REGION_ID) VALUES ('C1', '001')");
    EXPECT_FALSE(CanDeleteCodeNode(ClientRegionTree, "001"));
    EXPECT_EQ(boxes.texts(),
              QStringList{u8("客户资料管理窗口里有该客户区域下的客户资料,不能删除该客户区域")});
    // With the client gone the same region can be deleted, so it was the client that blocked it.
    db.exec("DELETE FROM QX_CLIENT_TABLE");
    EXPECT_TRUE(CanDeleteCodeNode(ClientRegionTree, "001"));
    EXPECT_TRUE(DeleteClientRegion("001"));
    // Zero rows also means that the root "G001" has no row of its own in this table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_REGION_TABLE"), 0);
}

TEST_F(CodeTableTest, DeletingATypeTakesItsTaxAndDiscountRowsInOneTransaction)
{
    addType("001", "G001", 1);
    db.exec("INSERT INTO QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE (ENDPRODUCT_TYPE_ID, "
            "ENDPRODUCT_TAX_RATE) VALUES ('001', 17)");
    db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE (CLIENT_KIND_ID, ENDPRODUCT_TYPE_ID, "
            "CLIENT_KICKBACK_RATE) VALUES ('K1', '001', 5)");

    // A refused tax-row delete keeps the discount rows and the type.
    db.execScript("CREATE TRIGGER keep_tax BEFORE DELETE ON QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE "
                  "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // RAISE(ABORT) undoes just the statement that failed. Rows deleted by earlier statements of
    // the same call come back only if the function rolls its transaction back.
    EXPECT_FALSE(DeleteProductType("001"));
    EXPECT_EQ(boxes.texts(), QStringList{u8("删除该产品类别下的税率记录发生错误")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TYPE_TABLE"), 1);

    db.execScript("DROP TRIGGER keep_tax");
    // The same call on the same data now succeeds, so the refused attempt left nothing behind that
    // blocks a second one.
    EXPECT_TRUE(DeleteProductType("001"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_ENDPRODUCT_KICKBACK_TABLE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_ENDPRODUCT_TYPE_TAX_RATE_TABLE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TYPE_TABLE"), 0);
}

TEST(CostMonthTableName, ReadsTheMonthTextByCharacters)
{
    EXPECT_EQ(CostMonthTableName(u8("2008年09月")), "QX_ENDPRODUCT_COST200809_TABLE");
    // "20a8年09月" and "2008年0;月" have the same eight characters' length as a valid month, so a
    // length check alone would let them through. The digits must be checked too, since the result
    // is used as a table name in SQL. Anything malformed gives an empty name.
    for (const char *bad : {"2008-09", "2008年9月", "20a8年09月", "2008年09月x", "", "2008年0;月"})
        EXPECT_EQ(CostMonthTableName(u8(bad)), QString()) << bad;
}

// Rows of type "001" (and of its subtype "001001", which stays) in every table the move
// rewrites, and one month table.
class ProductTypeMoveTest : public CodeTableTest
{
protected:
    ProductTypeMoveRows moveRows;
    // Refers to the list inside `moveRows`, which therefore has to be declared first.
    const QStringList &tables = moveRows.tables;

    // Runs after the fixture is constructed, so `db` can already be used here.
    void SetUp() override
    {
        moveRows.seed(db);
    }
    qint64 rowsOf(const QString &table, const char *type)
    {
        return ProductTypeMoveRows::rowsOf(db, table, type);
    }
};

TEST_F(ProductTypeMoveTest, RewritesEveryTableButLeavesTheSubtypes)
{
    int steps = 0;
    EXPECT_TRUE(MoveProductTypeProducts("001", "002", [&] { ++steps; }));
    // The step callback must run exactly as often as `ProductTypeMoveSteps` announces; a table
    // added to the move has to be counted there as well.
    EXPECT_EQ(steps, ProductTypeMoveSteps());
    EXPECT_EQ(boxes.texts(), QStringList{u8("批处理完成")});
    for (const QString &table : tables) {
        EXPECT_EQ(rowsOf(table, "001"), 0) << table.toStdString();
        EXPECT_EQ(rowsOf(table, "002"), 1) << table.toStdString();
        // The move matches the type exactly. A match by prefix would take the "001001" rows along
        // and make this count 0.
        EXPECT_EQ(rowsOf(table, "001001"), 1) << table.toStdString();
    }
}

TEST_F(ProductTypeMoveTest, AFailureInTheMiddleLeavesEveryTableAsItWas)
{
    // Refuses the update of one table among the ten. Tables rewritten before it must get their
    // "001" rows back, which the loop below checks for each table.
    db.execScript("CREATE TRIGGER refuse_move BEFORE UPDATE ON BOM_ENDPRODUCT_TABLE "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(MoveProductTypeProducts("001", "002"));
    EXPECT_EQ(boxes.texts(), QStringList{u8("产品数据库中该产品类别移动发生错误")});
    for (const QString &table : tables) {
        EXPECT_EQ(rowsOf(table, "001"), 1) << table.toStdString();
        EXPECT_EQ(rowsOf(table, "002"), 0) << table.toStdString();
    }
}

TEST_F(ProductTypeMoveTest, AMonthRowNamingNoTableStopsTheMove)
{
    // The first month is well formed but its table, `QX_ENDPRODUCT_COST200810_TABLE`, does not
    // exist; the second cannot be turned into a table name at all. Both must end in the same
    // message.
    for (const char *month : {"2008年10月", "2008;1x月"}) {
        boxes.clear();
        // Removes the month of the previous round but keeps "2008年09月", so that the move has a
        // real month table to leave unchanged beside the bad one.
        db.exec("DELETE FROM QX_ENDPRODUCT_COST_MONTH_TABLE WHERE ENDPRODUCT_COST_MONTH <> :M",
                {{"M", u8("2008年09月")}});
        db.exec("INSERT INTO QX_ENDPRODUCT_COST_MONTH_TABLE (ENDPRODUCT_COST_MONTH) VALUES (:M)",
                {{"M", u8(month)}});
        EXPECT_FALSE(MoveProductTypeProducts("001", "002"));
        EXPECT_EQ(boxes.texts(), QStringList{u8("产品成本数据库中该产品类别移动发生错误")});
        EXPECT_EQ(rowsOf("QX_ENDPRODUCT_COST200809_TABLE", "001"), 1);
    }
}

// Units take 0 to 4 decimals and money 0 to 8, both ends included. The values 5 and 8 tell the two
// limits apart: they are refused for units and accepted for money.
TEST_F(CodeTableTest, DecimalsOfUnitsAndMoneyHaveTheirLimits)
{
    struct Case
    {
        const char *text;
        bool unit;
        bool money;
        const char *unitMessage;
        const char *moneyMessage;
    } cases[] = {
        {"0", true, true, nullptr, nullptr},
        {"4", true, true, nullptr, nullptr},
        {"5", false, true, "单位小数位数不能大于四", nullptr},
        {"8", false, true, "单位小数位数不能大于四", nullptr},
        {"9", false, false, "单位小数位数不能大于四", "金额小数位数不能大于八"},
        {"-1", false, false, "单位小数位数不能小于零", "金额小数位数不能小于零"},
    };
    for (const Case &c : cases) {
        boxes.clear();
        EXPECT_EQ(CheckUnitDecimals(c.text), c.unit) << c.text;
        // Compares the whole list, so an accepted value must raise no box and a refused one
        // exactly one.
        EXPECT_EQ(boxes.texts(), c.unitMessage ? QStringList{u8(c.unitMessage)} : QStringList{});
        boxes.clear();
        EXPECT_EQ(CheckMoneyDecimals(c.text), c.money) << c.text;
        EXPECT_EQ(boxes.texts(), c.moneyMessage ? QStringList{u8(c.moneyMessage)} : QStringList{});
    }
}

TEST_F(CodeTableTest, AUnitUsedByProductsIsNeitherDeletedNorRenamed)
{
    db.exec(u8("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_UNIT) "
              "VALUES ('P1', '箱')"));
    EXPECT_FALSE(CanDeleteUnit(u8("箱")));
    EXPECT_FALSE(CanRenameUnit(u8("箱"), u8("盒")));
    // One box for each of the two refusals; `boxes` was not cleared between them.
    EXPECT_EQ(boxes.count(), 2);
    boxes.clear();
    // Renaming a unit to its own name passes even though a product uses it, as no product would
    // lose its unit.
    EXPECT_TRUE(CanRenameUnit(u8("箱"), u8("箱")));
    EXPECT_TRUE(CanDeleteUnit(u8("个")));
    EXPECT_TRUE(CanRenameUnit(u8("个"), u8("只")));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(CodeTableTest, ValueListTablesAreTheInstalledOnes)
{
    // The number is fixed, so a change to the list needs a change here. The loop then checks that
    // the lookup finds each entry by its own table and field.
    EXPECT_EQ(ValueListTables().size(), 110);
    for (const TValueListTable &entry : ValueListTables())
        EXPECT_NE(FindValueListTable(entry.table, entry.field), nullptr) << entry.table.toStdString();
    const TValueListTable *bill = FindValueListTable("QX_SELL_BILL_TEXT_FIELD2_TABLE",
                                                     "BILL_TEXT_FIELD2");
    ASSERT_NE(bill, nullptr);
    EXPECT_TRUE(bill->editable);
    // The client quotes' lists are edited from the quote windows like every other list.
    EXPECT_TRUE(FindValueListTable("QX_CENDPRODUCT_TEXT_FIELD1_TABLE", "ENDPRODUCT_TEXT_FIELD1")
                    ->editable);
    // Table and field must belong together: a listed table with another field is not found.
    EXPECT_EQ(FindValueListTable("QX_SELL_BILL_TEXT_FIELD2_TABLE", "SELL_TEXT_FIELD2"), nullptr);
    EXPECT_EQ(FindValueListTable("SYS_ID_TABLE", "NAME_ID"), nullptr);
    EXPECT_EQ(FindValueListTable("QX_CLIENT_TEXT_FIELD1_TABLE;DROP", "CLIENT_TEXT_FIELD1"),
              nullptr);
}

TEST_F(CodeTableTest, TheSwitchesHoldAfterARestart)
{
    ASSERT_TRUE(SaveSetting(u8("税率按产品类别"), u8("是")));
    ASSERT_TRUE(SaveSetting(u8("客户产品类别折扣"), u8("否")));
    // Both switches are set to the opposite of what was saved, so the checks pass only if
    // `LoadProgramSwitches` really reads the stored settings.
    TaxRateByProductType = false;
    KindDiscountByProductType = true;
    LoadProgramSwitches(); // what the start-up runs
    EXPECT_TRUE(TaxRateByProductType);
    EXPECT_FALSE(KindDiscountByProductType);
}

} // namespace
