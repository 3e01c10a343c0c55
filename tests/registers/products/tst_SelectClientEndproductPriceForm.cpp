// The client-kind price window opened from the register: prices of the current product
// cheapest first, the kind chosen from its list, the duplicate and missing-value refusals,
// moving through the products, and the edit right.
#include "ProductWindowsTestSupport.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "registers/products/SelectClientEndproductPriceFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

// Seeds the database in its constructor, before a window exists. Both prices belong to product R1,
// while R2 starts with none, and the tests lean on that contrast.
class ClientPriceTest : public ProductWindowsTest
{
protected:
    ClientPriceTest()
    {
        // The kinds are numbered 1 and 2 so that pickKind can address them by position: row 1 of
        // the kind list is K2.
        db.exec("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID, CLIENT_KIND_NAME, CLIENT_KIND_ORDER) "
                "VALUES ('K1', '批发', 1), ('K2', '零售', 2)");
        product("R1", "A1", "001");
        product("R2", "A2", "001");
        // The dearer price goes in first, so a list merely returned in insertion order would read
        // 9, 5 and fail the check for 5, 9.
        db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_PRICE_TABLE (CLIENT_KIND_ID, ENDPRODUCT_RECORD_ID, "
                "CLIENT_ENDPRODUCT_PRICE) VALUES ('K2', 'R1', 9), ('K1', 'R1', 5)");
    }
    // The window works on the register's own query through a pointer, so `reg` must outlive the
    // returned form. The tests declare the register first, which makes it go last.
    std::unique_ptr<TSelectClientEndproductPriceForm> openPrices(TEndProductForm &reg, bool add = true)
    {
        auto form = std::make_unique<TSelectClientEndproductPriceForm>();
        form->ProductDataSet = reg.Query;
        form->Rights.Add = add;
        showActive(form.get());
        // Lets work queued by the showing finish before the test reads the list or the buttons.
        testhelpers::processEvents();
        return form;
    }
    // Walks the window's own query, so the order returned is the order listed, as in "批发=5". The
    // cursor is left at the end, not where it stood.
    QStringList kinds(TSelectClientEndproductPriceForm &f)
    {
        QStringList out;
        for (f.Query->First(); !f.Query->Eof(); f.Query->Next())
            out << f.Query->FieldByName("CLIENT_KIND_NAME")->AsString() + '=' +
                       f.Query->FieldByName("CLIENT_ENDPRODUCT_PRICE")->AsString();
        return out;
    }
    // Picks the kind of row `row` of the kind list.
    void pickKind(TSelectClientEndproductPriceForm &f, int row)
    {
        // The answer must be registered before the click below, because the kind dialog is modal
        // and DoButtonClick returns only once it is closed.
        testhelpers::whenModalShown([row](QDialog *d) {
            auto *pick = static_cast<TSelectForm *>(d);
            // Starting from First makes `row` absolute: 0 takes the first kind, and 1 steps once
            // to the second.
            pick->Query_Select.First();
            for (int i = 0; i < row; ++i)
                pick->Query_Select.Next();
            pick->Button_OK->click();
        });
        f.QXDBComboEdit1->DoButtonClick();
    }
};

TEST_F(ClientPriceTest, PricesByKindAddedCheckedAndListedPerProduct)
{
    auto reg = openRegister();
    reg->Query->First();
    auto form = openPrices(*reg);
    EXPECT_EQ(kinds(*form), QStringList({u8s("批发=5"), u8s("零售=9")}));
    EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("产品编号:A1 产品名称:品A1 产品规格:S"));

    // A new row: a missing kind, then a kind already priced, are refused; the other kind is saved.
    form->button_add->click();
    // The steps below type into the new row, so the test stops here if none was begun.
    ASSERT_EQ(form->Query->State(), dsInsert);
    // With the price filled in, the kind is the only value missing and the refusal can come from
    // nothing else.
    testhelpers::commitText(form->QXDBEdit3, "7");
    form->button_save->click();
    EXPECT_EQ(boxes.last().text, u8s("客户类别必须有一个值"));
    // Row 0 repeats a kind R1 is already priced for, so either stored price is protected from a
    // second one.
    pickKind(*form, 0);
    form->button_save->click();
    EXPECT_EQ(boxes.last().text, u8s("已有该客户类别的销售价格,销售价格重复"));
    // A refusal leaves the row open with what was typed. Only the cancel ends it, and the table
    // still holds the two seeded prices.
    EXPECT_EQ(form->Query->State(), dsInsert);
    form->button_cancel->click();
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_ENDPRODUCT_PRICE_TABLE"), "2");

    // The next product has none; a price added there is its own.
    form->button1_next->click();
    // The price list follows the product move without being reopened.
    EXPECT_TRUE(form->Query->IsEmpty());
    form->button_add->click();
    pickKind(*form, 1);
    testhelpers::commitText(form->QXDBEdit3, "8");
    // Earlier refusals are still in `boxes`, so a silent save is proved by an unchanged count
    // rather than by zero.
    const int before = boxes.count();
    form->button_save->click();
    EXPECT_EQ(boxes.count(), before) << boxes.texts().join('\n').toStdString();
    // K2 is already priced for R1 and is still accepted here, so a duplicate means the same kind
    // on the same product. The row also carries the name of user U01 as its creator.
    EXPECT_EQ(one("SELECT CLIENT_KIND_ID || ENDPRODUCT_RECORD_ID || CREATE_NAME FROM "
                  "QX_CLIENT_ENDPRODUCT_PRICE_TABLE WHERE ENDPRODUCT_RECORD_ID = 'R2'"),
              QStringLiteral("K2R2") + one("SELECT USE_NAME FROM SYS_USER_TABLE WHERE USE_ID = 'U01'"));
    // R2 is the last of two products, so this move has nowhere to go and only brings the message.
    form->button1_next->click();
    EXPECT_EQ(boxes.last().text, u8s("已到最后一个纪录"));
    form->button1_first->click();
    form->button1_prior->click();
    EXPECT_EQ(boxes.last().text, u8s("已到第一个纪录"));
    // Back on R1 the list is as it was at the start: the 8 saved for R2 does not show.
    EXPECT_EQ(kinds(*form), QStringList({u8s("批发=5"), u8s("零售=9")}));
}

TEST_F(ClientPriceTest, WithoutTheEditRightTheListIsReadOnly)
{
    auto reg = openRegister();
    // Only Rights.Add is turned off, yet the edit and delete buttons go with it: one right governs
    // all three.
    auto form = openPrices(*reg, false);
    EXPECT_FALSE(form->button_add->isEnabled());
    EXPECT_FALSE(form->button_edit->isEnabled());
    EXPECT_FALSE(form->button_delete->isEnabled());
    // These two are hidden altogether, unlike the three above, which are only checked for being
    // disabled.
    EXPECT_FALSE(form->button_find->isVisible());
    EXPECT_FALSE(form->button_Ok->isVisible());
}

TEST_F(ClientPriceTest, RegisterOpensItForTheCurrentProduct)
{
    auto reg = openRegister();
    QStringList seen;
    // Each shown button with its caption, row and column: the commands and the close above,
    // the moves through the products under them.
    struct Place
    {
        QString caption;
        int row, column;
        // Lets std::find compare whole places, so a button with the right caption in the wrong row
        // or column does not match.
        bool operator==(const Place &) const = default;
    };
    std::vector<Place> places;
    QSize size;
    // The lambda fills the locals by reference. That is sound because the click on SpeedButton6
    // returns only after the window has closed.
    testhelpers::whenModalShown([&](QDialog *d) {
        auto *form = static_cast<TSelectClientEndproductPriceForm *>(d);
        seen = kinds(*form);
        size = form->size();
        testhelpers::grabToPng(form, QStringLiteral("client_kind_prices"));
        std::vector<TQXPanelButton *> shown;
        for (TQXPanelButton *b : form->Panel2->findChildren<TQXPanelButton *>())
            if (b->isVisible())
                shown.push_back(b);
        std::vector<int> tops, lefts;
        for (TQXPanelButton *b : shown) {
            tops.push_back(b->y());
            lefts.push_back(b->x());
        }
        // Reduces the y positions to one sorted entry per row, so a button's index in `tops` is
        // its row. Buttons at y 4, 4 and 40 leave 4 and 40, and the last one gets row 1.
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        for (TQXPanelButton *b : shown) {
            int column = 0;
            for (TQXPanelButton *o : shown)
                column += o->y() == b->y() && o->x() < b->x();
            places.push_back({b->text(), int(std::find(tops.begin(), tops.end(), b->y()) - tops.begin()), column});
        }
        // Ends the modal loop; without it the click that opened the window would not return.
        form->button_close->click();
    });
    reg->findChild<QPushButton *>("SpeedButton6")->click();
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(size, QSize(700, 400));
    const std::vector<Place> expected = {
        {u8s("新增[F5]"), 0, 0}, {u8s("编辑[F6]"), 0, 1}, {u8s("删除[F7]"), 0, 2}, {u8s("保存[F8]"), 0, 3},
        {u8s("取消[F9]"), 0, 4}, {u8s("关闭[F12]"), 0, 5}, {u8s("首条"), 1, 0},    {u8s("前条"), 1, 1},
        {u8s("下条"), 1, 2},     {u8s("末条"), 1, 3}};
    // The expected places all differ, so equal counts plus finding each one below also rules out
    // any extra button. The order of `places` does not matter.
    ASSERT_EQ(places.size(), expected.size());
    for (const Place &e : expected) {
        SCOPED_TRACE(e.caption.toStdString());
        EXPECT_NE(std::find(places.begin(), places.end(), e), places.end());
    }
}

} // namespace
