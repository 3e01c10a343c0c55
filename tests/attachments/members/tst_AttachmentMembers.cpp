// The member table: 25 members over the 25 installed tables, and their headings.
#include "attachments/members/AttachmentMembers.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXStockUnit.h"
#include "support/DbFixture.h"

#include <QSet>

namespace {

// Turns the UTF-8 literals of the expected headings into QString.
QString u8(const char *s) { return QString::fromUtf8(s); }

TEST_F(SchemaDbTest, EveryMemberNamesAnInstalledTableWithItsColumnsAndOwner)
{
    // A set, so two members that name the same table make the count fall short of 25.
    QSet<QString> tables;
    for (const TAttachmentMember &m : AttachmentMembers()) {
        tables.insert(m.Table());
        // The column list comes from the database itself, so a misspelt name in the member table
        // fails here and not later in a window's SQL.
        const QStringList cols = db.columnNames(m.Table());
        for (const QString &c : {m.Owner().OwnerColumn, m.IdColumn(), m.TitleColumn(), m.OrderColumnName()})
            EXPECT_TRUE(cols.contains(c)) << m.Table().toStdString() << " " << c.toStdString();
        EXPECT_TRUE(db.columnNames(m.Owner().OwnerTable).contains(m.Owner().OwnerTableColumn)) << m.Stem.toStdString();
        EXPECT_TRUE(db.tableExists(m.LayoutTable)) << m.LayoutTable.toStdString();
    }
    EXPECT_EQ(tables.size(), 25);
}

TEST(AttachmentHeadings, AreBuiltFromCaptionsAndTheOpenersTexts)
{
    // The captions are globals that outlive this test, so it starts from the reset state and
    // clears its own texts again at the end.
    ResetOwnerCaptions();
    ProductIdCaption = u8("产品编号");
    ProductNameCaption = u8("产品名称");
    ProviderIdCaption = u8("厂商编号");
    ProviderNameCaption = u8("厂商名称");
    StockPayDateCaption = u8("付款日期");
    ClientIdCaption = u8("客户编号");
    ClientNameCaption = u8("客户名称");
    ClientDemandNameCaption = u8("事务名称");
    const struct {
        const char *stem;
        TAttachmentKind kind;
        // Decides whether the third product text appears: with "规格" the heading ends in "规格:M6",
        // with an empty caption M6 is left out.
        const char *standardCaption;
        // The opener's texts by position. Their meaning depends on the member, for example the
        // provider's name and then the date for a payment.
        QStringList texts;
        const char *list;
        const char *store; // empty: the list's heading
    } cases[] = {
        {"EMPLOYEE", TAttachmentKind::Document, "", {"", u8("李四")}, " 李四", ""},
        {"ENDPRODUCT", TAttachmentKind::Picture, "", {"P01", u8("螺丝"), "M6"}, "产品编号:P01  产品名称:螺丝", ""},
        {"ENDPRODUCT", TAttachmentKind::Document, "规格", {"P01", u8("螺丝"), "M6"},
         "产品编号:P01  产品名称:螺丝  规格:M6", ""},
        {"PROVIDER_PQUOTE", TAttachmentKind::Document, "", {u8("甲厂"), u8("螺丝")}, "厂商名称:甲厂  产品名称:螺丝",
         "厂商名称:甲厂   产品名称:螺丝"},
        // The seeded contact layout: no TRUCK_ID caption, TRUCK_NAME "姓名".
        {"PTRUCK", TAttachmentKind::Document, "", {"V1", u8("甲厂"), "T9", u8("王五")},
         "厂商编号:V1  厂商名称:甲厂  姓名:王五", "厂商编号:V1  厂商名称:甲厂"},
        {"PTRUCK", TAttachmentKind::Picture, "", {"V1", u8("甲厂"), "T9", ""}, "厂商编号:V1  厂商名称:甲厂", ""},
        {"CDEMAND", TAttachmentKind::Picture, "", {"C1", u8("乙公司"), "D1", u8("回访")},
         "客户编号:C1  客户名称:乙公司  事务名称:回访", ""},
        {"CDEMAND", TAttachmentKind::Document, "", {"C1", u8("乙公司"), "D1", u8("回访")},
         ":D1  客户编号:C1  客户名称:乙公司", ""},
        // A payment without provider name shows the date alone.
        {"STOCK_MONEY", TAttachmentKind::Document, "", {"", "2026-12-01"}, "付款日期:2026-12-01", ""},
        {"STOCK_MONEY", TAttachmentKind::Document, "", {u8("甲厂"), "2026-12-01"}, "厂商名称:甲厂  付款日期:2026-12-01", ""},
    };
    for (const auto &c : cases) {
        ProductStandardCaption = u8(c.standardCaption);
        ProviderTruckNameCaption = u8("姓名");
        const TAttachmentMember &m = AttachmentMember(c.stem, c.kind);
        QStringList texts = c.texts;
        // Fills the list up to four texts, so Build gets the same number from members that pass
        // fewer.
        while (texts.size() < 4)
            texts << QString();
        EXPECT_EQ(m.ListHeading.Build(texts), u8(c.list)) << c.stem;
        // An empty store heading means that the store window uses the list's heading.
        const QString store = m.StoreHeading.isEmpty() ? m.ListHeading.Build(texts) : m.StoreHeading.Build(texts);
        // An empty store entry in the table stands for the same text as the list entry, so only
        // "PROVIDER_PQUOTE" and the "PTRUCK" document spell out a different one.
        EXPECT_EQ(store, u8(*c.store ? c.store : c.list)) << c.stem;
    }
    // Captions with a title follow the title.
    ClientTruckTitle = u8("联系人");
    EXPECT_EQ(AttachmentMember("CTRUCK", TAttachmentKind::Document).ListWindowCaption(), u8("联系人电子文档保存浏览窗口"));
    EXPECT_EQ(AttachmentMember("CTRUCK", TAttachmentKind::Document).EditPromptOnEmpty(), u8("没有联系人电子文档资料"));
    ResetOwnerCaptions();
    // These five are cleared by hand in addition to the reset, so the test's texts do not stay for
    // later tests.
    ProductStandardCaption.clear();
    ProviderIdCaption.clear();
    ProviderNameCaption.clear();
    ClientIdCaption.clear();
    ClientNameCaption.clear();
}

} // namespace
