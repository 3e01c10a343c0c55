// The product card over an opener's rows: the product laid out and found by code, name and
// standard, the opener's rows stepped through, the opener's pending edit left alone.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "platform/data/Field.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class ShowEndProductFormTest : public FormsTest
{
protected:
    // Code A and name 甲 exist in two standards, and the opener's first row names T. Only a search
    // by code, name and standard together is sure to end on R2; without the standard R1 would fit
    // as well.
    ShowEndProductFormTest()
    {
        ClearEndProductFieldCaptions();
        SetEndProductFieldCaption("ENDPRODUCT_STANDARD", u8s("产品规格"));
        SeedDefaultRows(EndProductFieldMember());
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                "PRIOR_ID, ORDER_ID) VALUES ('001', '电器', 'G001', 1)");
        db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, ENDPRODUCT_NUMBER) VALUES "
                "('R1', 'A', '甲', 'S', '001', 7), ('R2', 'A', '甲', 'T', '001', 9), ('R3', 'B', '乙', 'S', '001', 3)");
        // The opener: stock-take rows naming the products.
        db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, NOTE, STATUS) VALUES "
                "('1', 'A', '甲', 'T', '001', '', '未审核'), ('2', 'B', '乙', 'S', '001', '', '未审核')");
        config = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_ENDPRODUCT_FIELD_TABLE ORDER BY FIELD_ORDER");
        source.SQL().SetText("SELECT * FROM QX_ENDPRODUCT_CHECK_TABLE ORDER BY ENDPRODUCT_CHECK_ID");
        // Set before the data is opened; edits to the opener's rows then stay in the data set
        // instead of going to the table.
        source.SetCachedUpdates(true);
        source.OpenData();
    }

    // The card gets pointers to data sets the fixture owns, and gets them before it is shown, as
    // it finds its product through them.
    std::unique_ptr<TShowEndProductForm> open()
    {
        auto card = std::make_unique<TShowEndProductForm>();
        card->FieldNameQuery = config.get();
        card->SourceQuery = &source;
        showActive(card.get());
        return card;
    }
    QString shown(TShowEndProductForm &card, const char *field)
    {
        auto *edit = qobject_cast<QLineEdit *>(card.FieldControl(field, TFieldControlKind::Plain));
        return edit ? edit->text() : QStringLiteral("<none>");
    }

    std::unique_ptr<TQuery> config;
    TQXQuery source;
    testhelpers::MessageResponder boxes;
};

// The opener's first row leads to R2 (standard T), the second to R3. A move must shift the
// opener's row and the card's product together, while a step back from the first row only prompts
// and leaves the product at R2.
TEST_F(ShowEndProductFormTest, ShowsTheProductOfTheOpenersRowAndFollowsItsMoves)
{
    auto card = open();
    EXPECT_EQ(card->QyMaster->FieldByName("ENDPRODUCT_RECORD_ID")->AsString(), "R2");
    EXPECT_EQ(shown(*card, "ENDPRODUCT_STANDARD"), "T");
    EXPECT_EQ(card->Label240->Caption(), u8s("电器"));
    card->button1_next->click();
    EXPECT_EQ(source.FieldByName("ENDPRODUCT_CHECK_ID")->AsString(), "2");
    EXPECT_EQ(card->QyMaster->FieldByName("ENDPRODUCT_RECORD_ID")->AsString(), "R3");
    card->button1_first->click();
    card->button1_prior->click();
    EXPECT_EQ(boxes.last().text, u8s("已到第一个纪录"));
    EXPECT_EQ(card->QyMaster->FieldByName("ENDPRODUCT_RECORD_ID")->AsString(), "R2");
    // Passes for a button that is either hidden or disabled; what matters is that it cannot be
    // pressed.
    for (TQXPanelButton *b : {card->Button_add, card->button_edit, card->button_delete, card->button_save})
        EXPECT_FALSE(b->isVisible() && b->isEnabled());
    pressKey(card.get(), Qt::Key_F12);
    EXPECT_FALSE(card->isVisible());
}

// Captions 1 and 2 are never hidden: an empty slot 2 still reads "未定义"; from 3 on an empty
// slot's caption goes.
TEST_F(ShowEndProductFormTest, AnEmptySlotTwoKeepsItsCaption)
{
    db.exec("DELETE FROM SYS_ENDPRODUCT_FIELD_TABLE");
    db.exec(u8s("INSERT INTO SYS_ENDPRODUCT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                "FIELD_FIND_TYPE, FIELD_ORDER) VALUES ('ENDPRODUCT_ID', '编号', 'String', 'T', 1), "
                "('ENDPRODUCT_NAME', '名称', 'String', 'T', 3)"));
    // The layout was opened in the constructor, so it is reopened to pick up the rows just
    // replaced.
    config->Close();
    config->Open();
    auto card = open();
    EXPECT_TRUE(card->SlotLabel(2)->isVisible());
    EXPECT_EQ(card->SlotLabel(2)->text(), u8s("未定义"));
    EXPECT_FALSE(card->SlotLabel(4)->isVisible());
    EXPECT_EQ(shown(*card, "ENDPRODUCT_NAME"), u8s("甲"));
    testhelpers::grabToPng(card.get(), QStringLiteral("product_card_slot2_empty"));
}

TEST_F(ShowEndProductFormTest, OpenersUnsavedEditSurvivesTheCard)
{
    // Leaves the opener's row in the middle of an edit. The card works on the same data set, so it
    // must neither post nor cancel: after it closes, the state is still dsEdit and the text still
    // there.
    source.Edit();
    source.FieldByName("NOTE")->SetAsString(u8s("未保存"));
    auto card = open();
    QApplication::setActiveWindow(card.get());
    testhelpers::processEvents();
    pressKey(card.get(), Qt::Key_F12);
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(source.State(), dsEdit);
    EXPECT_EQ(source.FieldByName("NOTE")->AsString(), u8s("未保存"));
}

TEST_F(ShowEndProductFormTest, WithoutAProductTheButtonsRefuse)
{
    db.exec("DELETE FROM BOM_ENDPRODUCT_TABLE");
    auto card = open();
    EXPECT_TRUE(card->QyMaster->IsEmpty());
    card->SpeedButton2->click();
    EXPECT_EQ(boxes.last().text, u8s("没有产品记录,不能有产品说明资料"));
    card->SpeedButton1->click();
    EXPECT_EQ(boxes.last().text, u8s("没有产品记录,不能有产品图片资料"));
}

} // namespace

#include "component/controls/QXEditUnit.h"
#include "registers/products/ProductDialogsUnit.h"

namespace {

// Only the seventh right changes between the passes. Without it the button is gone and takes no
// width, and the pick must refuse by itself too, as it is called directly and not through the
// button.
TEST_F(ShowEndProductFormTest, CostPriceButtonOnlyWithTheMoneyRight)
{
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_COST_PRICE = 4.25");
    for (bool money : {false, true}) {
        SCOPED_TRACE(money);
        const QString y = u8s("是"), n = u8s("否");
        grant(4, 1, {y, y, y, y, y, y, money ? y : n});
        auto card = open();
        auto *price = qobject_cast<TQXDBComboEdit *>(
            card->FieldControl("ENDPRODUCT_SELL_PRICE", TFieldControlKind::Picker));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->Button()->isVisibleTo(card.get()) && price->ButtonEnabled(), money);
        EXPECT_EQ(price->ButtonWidth(), money ? 19 : 0);
        QString shown = "<none>";
        if (money)
            testhelpers::whenModalShown([&](QDialog *d) {
                shown = static_cast<TCostPriceForm *>(d)->Edit1->text();
                d->reject();
            });
        card->PickFieldValue("ENDPRODUCT_SELL_PRICE");
        EXPECT_EQ(shown, money ? QString("4.25") : QString("<none>"));
    }
}

// The opener's row is there but names no stored product: the dialog opens with no price.
TEST_F(ShowEndProductFormTest, CostPriceOfAnUnknownProductIsAnEmptyDialog)
{
    const QString y = u8s("是");
    grant(4, 1, {y, y, y, y, y, y, y});
    db.exec("DELETE FROM BOM_ENDPRODUCT_TABLE");
    auto card = open();
    ASSERT_TRUE(card->QyMaster->IsEmpty());
    // Starts from a text that is no price, so the empty string expected below proves that the
    // dialog did open.
    QString shown = "<none>";
    testhelpers::whenModalShown([&](QDialog *d) {
        shown = static_cast<TCostPriceForm *>(d)->Edit1->text();
        d->reject();
    });
    card->PickFieldValue("ENDPRODUCT_SELL_PRICE");
    EXPECT_EQ(shown, QString());
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace

#include "Fun/QXTreeUnit.h"

#include <QPushButton>
#include <QTimer>

namespace {

TEST_F(ShowEndProductFormTest, OpenersShowTheCardOnlyWithTheRegistersBrowseRight)
{
    QPushButton button;
    for (bool browse : {false, true}) {
        SCOPED_TRACE(browse);
        const QString y = u8s("是"), n = u8s("否");
        grant(4, 1, {y, y, y, browse ? y : n, y, y, y});
        boxes.clear();
        QString title;
        bool held = false;
        // ShowProductCard returns only after the card has closed, so a timer looks for the card
        // meanwhile and does the reading and closing.
        auto *timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *card = dynamic_cast<TShowEndProductForm *>(w); card && card->isVisible()) {
                    // Stopped before the close, so that no further tick handles the card again.
                    timer->stop();
                    title = card->windowTitle() + '|' + card->Label240->Caption();
                    held = !button.isEnabled();
                    card->close();
                }
        });
        timer->start();
        ShowProductCard(&source, &button);
        // On a refusal no card ever appears and the timer is still running; it holds references to
        // this pass's locals and must go before they do.
        delete timer;
        if (browse) {
            EXPECT_EQ(title, u8s("库存产品资料显示窗口|") + GetProductTypePathName("001"));
            EXPECT_TRUE(held) << "the opener's button waits for the card";
            EXPECT_EQ(boxes.count(), 0);
        } else {
            EXPECT_TRUE(title.isEmpty());
            EXPECT_EQ(boxes.texts(), QStringList({u8s("您没有在程序\"库存产品资料录入编辑\"中的权限")}));
        }
        // Holds for both passes: the button comes back after the card closes and is not left
        // disabled by a refusal.
        EXPECT_TRUE(button.isEnabled());
    }
}

} // namespace
