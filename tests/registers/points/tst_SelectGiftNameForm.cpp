// The gift catalogue driven offscreen: the name filter, the pick, the unique name, renames
// that leave recorded gifts alone, and the opener's rights.
#include "PointsTestSupport.h"

#include "component/controls/QXEditUnit.h"
#include "registers/points/SelectGiftNameFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

using testhelpers::whenModalShown;

namespace {

// Fixture with a catalogue of three gifts, two of whose names share the character 茶. Tests hand
// their rights to the catalogue directly, through PickGiftFromCatalogue or the Rights field, so
// what a window allows depends on the record passed and not on a grant in the database.
class GiftCatalogueTest : public PointsWindowTest
{
protected:
    GiftCatalogueTest()
    {
        db.exec(u8s("INSERT INTO QX_GIFT_NAME_TABLE (GIFT_NAME, GIFT_PRICE) VALUES "
                    "('茶叶', 20), ('茶杯', 5), ('毛巾', 3.5)"));
        all.Add = all.Edit = all.Delete = all.Browse = all.Print = all.Verify = true;
    }
    TRightData all;
};

TEST_F(GiftCatalogueTest, TypedNameFiltersAndThePickGivesNameAndPrice)
{
    whenModalShown([](QDialog *d) {
        auto *c = static_cast<TSelectGiftNameForm *>(d);
        // The blanks around the typed name are dropped: 茶 matches 茶叶 and 茶杯 but not 毛巾, which
        // leaves 2 of 3.
        EXPECT_EQ(c->Query->RecordCount(), 2);
        ASSERT_TRUE(c->Query->Locate("GIFT_NAME", u8s("茶杯")));
        c->button_Ok->click();
    });
    // Returns only once the dialog has closed, so the handler has to be armed beforehand.
    auto gift = PickGiftFromCatalogue(nullptr, u8s(" 茶 "), all);
    ASSERT_TRUE(gift.has_value());
    EXPECT_EQ(gift->Name + '|' + gift->Price, u8s("茶杯|5"));

    whenModalShown([](QDialog *d) {
        auto *c = static_cast<TSelectGiftNameForm *>(d);
        EXPECT_EQ(c->Query->RecordCount(), 3); // no filter: the whole catalogue
        c->button_close->click();
    });
    // Closing without a pick yields an empty optional, which callers must test before reading a
    // name or price.
    EXPECT_FALSE(PickGiftFromCatalogue(nullptr, QString(), all).has_value());

    whenModalShown([](QDialog *d) {
        auto *c = static_cast<TSelectGiftNameForm *>(d);
        // As SQL wildcards these two characters would match every name. Pressing OK on the empty
        // list gives the message and leaves the dialog open, so the next line still has to close
        // it.
        c->button_Ok->click(); // nothing matches "%_": both are matched as themselves
        c->button_close->click();
    });
    EXPECT_FALSE(PickGiftFromCatalogue(nullptr, QStringLiteral("%_"), all).has_value());
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个记录")});
}

TEST_F(GiftCatalogueTest, NamesAreUniqueAndARenameLeavesRecordedGifts)
{
    gift("1", "C1", "茶叶", 30);
    TSelectGiftNameForm catalogue;
    catalogue.Rights = all;
    // The window is built by hand here, so the test itself sets the rights and loads the list
    // before showing it. An empty name loads all gifts.
    catalogue.OpenGiftNameList(QString());
    showActive(&catalogue);
    catalogue.button_add->click();
    ASSERT_EQ(catalogue.Query->State(), dsInsert);
    // Picking is blocked while a row is being inserted and comes back once the save returns the
    // list to browsing.
    EXPECT_FALSE(catalogue.button_Ok->isEnabled());
    testhelpers::commitText(catalogue.NameEdit, u8s("毛巾"));
    testhelpers::commitText(catalogue.PriceEdit, "4");
    catalogue.button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("已有该名称的礼品,礼品名称重复")});
    // The refused save keeps the insert open with its price, so only the name is typed again; the
    // stored price is still the 4 from the first attempt.
    EXPECT_EQ(catalogue.Query->State(), dsInsert);
    testhelpers::commitText(catalogue.NameEdit, u8s("雨伞"));
    catalogue.button_save->click();
    EXPECT_EQ(catalogue.Query->State(), dsBrowse);
    EXPECT_TRUE(catalogue.button_Ok->isEnabled());
    EXPECT_EQ(one("SELECT GIFT_PRICE || '|' || CREATE_NAME FROM QX_GIFT_NAME_TABLE WHERE GIFT_NAME = '雨伞'"),
              u8s("4.0|张三"));

    ASSERT_TRUE(catalogue.Query->Locate("GIFT_NAME", u8s("茶叶")));
    catalogue.button_edit->click();
    testhelpers::commitText(catalogue.NameEdit, u8s("绿茶"));
    catalogue.button_save->click();
    // The one box is the earlier duplicate message; the rename adds none.
    EXPECT_EQ(boxes.count(), 1) << boxes.texts().join('\n').toStdString();
    // A comparison yields 1 or 0 in SQLite, so SUM counts the matching rows: three gifts plus the
    // umbrella make 4, one with the new name and none with the old.
    EXPECT_EQ(one("SELECT COUNT(*) || '|' || SUM(GIFT_NAME = '绿茶') || '|' || SUM(GIFT_NAME = '茶叶') "
                  "FROM QX_GIFT_NAME_TABLE"),
              "4|1|0");
    // The recorded gift keeps the name it was given under, so a rename must not be carried into
    // the gift table.
    EXPECT_EQ(one("SELECT GIFT_NAME FROM QX_CLIENT_GIFT_TABLE"), u8s("茶叶"));
    catalogue.button_close->click();
}

// The find and print buttons are hidden; F10 still finds. The width may change, the height not.
TEST_F(GiftCatalogueTest, F10FindsWithoutAVisibleButtonAndOnlyTheHeightIsFixed)
{
    QString findTitle;
    // Both start as true, the opposite of what is expected, so a handler that never ran cannot
    // pass.
    bool findShown = true, printShown = true;
    QSize size, minimum, maximum;
    whenModalShown([&](QDialog *d) {
        auto *c = static_cast<TSelectGiftNameForm *>(d);
        findShown = c->button_find->isVisibleTo(c);
        printShown = c->Button_Print->isVisibleTo(c);
        size = c->size();
        minimum = c->minimumSize();
        maximum = c->maximumSize();
        testhelpers::grabToPng(c, QStringLiteral("gift_catalogue"));
        // The inner handler is armed before F10 is pressed, as the key opens the find window
        // modally.
        whenModalShown([&](QDialog *find) {
            findTitle = find->windowTitle();
            find->reject();
        });
        pressKey(d, Qt::Key_F10);
        c->button_close->click();
    });
    PickGiftFromCatalogue(nullptr, QString(), all);
    EXPECT_FALSE(findShown);
    EXPECT_FALSE(printShown);
    EXPECT_EQ(findTitle, u8s("礼品资料查找窗口"));
    EXPECT_EQ(size, QSize(689, 400));
    EXPECT_EQ(minimum.height(), 400);
    EXPECT_EQ(maximum.height(), 400);
    EXPECT_NE(minimum.width(), maximum.width());
}

TEST_F(GiftCatalogueTest, WithoutTheOpenersAddRightTheCatalogueIsOnlyPickedFrom)
{
    TRightData browse;
    browse.Browse = true;
    whenModalShown([](QDialog *d) {
        auto *c = static_cast<TSelectGiftNameForm *>(d);
        EXPECT_FALSE(c->button_add->isEnabled());
        EXPECT_FALSE(c->button_edit->isEnabled());
        EXPECT_FALSE(c->button_delete->isEnabled());
        // The keyboard is tried as well as the disabled buttons: a shortcut must not start an
        // insert either.
        pressKey(d, Qt::Key_F5);
        EXPECT_EQ(c->Query->State(), dsBrowse);
        ASSERT_TRUE(c->Query->Locate("GIFT_NAME", u8s("毛巾")));
        // Picking stays possible with the browse right alone, and F3 does it without the button.
        pressKey(d, Qt::Key_F3);
    });
    auto gift = PickGiftFromCatalogue(nullptr, QString(), browse);
    ASSERT_TRUE(gift.has_value());
    EXPECT_EQ(gift->Name + '|' + gift->Price, u8s("毛巾|3.5"));
}

} // namespace
