// The start-up stock reminders: each by its setting and the product right, counting only the
// products that have the limit.
#include "StockWorld.h"

namespace {

// Five products placed around the limits. P1 (1, minimum 5) and P2 (5, minimum 5) are low, so
// equality counts; P3 (30, maximum 30) is high; P4 lies between 5 and 10. P5 has stock 0 but no
// limits, so it counts for neither.
class StockRemindersTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // stock, minimum, maximum (invalid: none)
        const struct { const char *id; double number; QVariant min, max; } products[] = {
            {"P1", 1, 5.0, 20.0}, {"P2", 5, 5.0, QVariant()}, {"P3", 30, QVariant(), 30.0},
            {"P4", 9, 5.0, 10.0}, {"P5", 0, QVariant(), QVariant()}};
        for (const auto &p : products)
            db.execValues(QStringLiteral("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, "
                                         "ENDPRODUCT_ID, ENDPRODUCT_NUMBER, ENDPRODUCT_MIN_NUMBER, "
                                         "ENDPRODUCT_MAX_NUMBER) VALUES (?, ?, ?, ?, ?)"),
                          {QString::fromLatin1(p.id), QString::fromLatin1(p.id), p.number, p.min,
                           p.max});
    }
};

TEST_F(StockRemindersTest, EachReminderFollowsItsSettingAndTheRight)
{
    const QString low = QStringLiteral("有 2 个产品库存数量小于等于最小库存");
    const QString high = QStringLiteral("有 1 个产品库存数量大于等于最大库存");
    const struct
    {
        const char *minimum, *maximum;
        bool right;
        QStringList shown;
        // The right is asked once for each reminder that is switched on, even when it is refused:
        // both on gives 2 calls.
        int rightAsked;
    } cases[] = {
        {"是", "是", true, {low, high}, 2},
        {"是", "否", true, {low}, 1},
        {"否", "是", true, {high}, 1},
        {"是", "是", false, {}, 2},
        {"否", "", true, {}, 0}, // the right is not even asked
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.minimum, c.maximum).arg(c.right).toStdString());
        ASSERT_TRUE(SaveSetting(QStringLiteral("启动最小库存提醒"), QString::fromUtf8(c.minimum)));
        ASSERT_TRUE(SaveSetting(QStringLiteral("启动最大库存提醒"), QString::fromUtf8(c.maximum)));
        // Boxes pile up across the rounds, so they are emptied before each comparison.
        boxes.clear();
        int asked = 0;
        ShowStockReminders([&] {
            ++asked;
            return c.right;
        });
        EXPECT_EQ(boxes.texts(), c.shown);
        EXPECT_EQ(asked, c.rightAsked);
    }
}

TEST_F(StockRemindersTest, NothingIsShownForACountOfNone)
{
    // Stock 7 now lies strictly between 5 and 8 for each product. With both settings on and the
    // right granted, only the count of 0 can keep the boxes away.
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NUMBER = 7, ENDPRODUCT_MIN_NUMBER = 5, "
            "ENDPRODUCT_MAX_NUMBER = 8");
    ASSERT_TRUE(SaveSetting(QStringLiteral("启动最小库存提醒"), QStringLiteral("是")));
    ASSERT_TRUE(SaveSetting(QStringLiteral("启动最大库存提醒"), QStringLiteral("是")));
    ShowStockReminders([] { return true; });
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
