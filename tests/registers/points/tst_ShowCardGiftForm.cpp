// The gifts of one client driven offscreen: recording a gift (number, date, catalogue, value
// arithmetic), handing it over against the points and back, a hand-over whose points cannot
// be written, and the numbers that must stay unique.
#include "PointsTestSupport.h"

#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "registers/points/GiftEditPanelUnit.h"
#include "registers/points/SelectGiftNameFormUnit.h"
#include "registers/points/ShowCardGiftFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLabel>

using testhelpers::whenModalShown;

namespace {

// Fixture for the gift window, which takes its client from the current row of the shared `clients`
// dataset. Moving that dataset decides whose gifts are shown, and a hand-over is expected to
// update the balance in it as well as in the database.
class ShowCardGiftFormTest : public PointsWindowTest
{
protected:
    std::unique_ptr<TShowCardGiftForm> open(const char *clientRecordId)
    {
        // The row is located before the window is shown, since the window reads its client from
        // there. EXPECT is used because the ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(clients.Locate("CLIENT_RECORD_ID", QString::fromLatin1(clientRecordId)));
        auto form = std::make_unique<TShowCardGiftForm>();
        form->ClientDataSet = &clients;
        showActive(form.get());
        return form;
    }
    QString field(TShowCardGiftForm &form, const char *name)
    {
        // Reads the current row of the window's list, so a test with several gifts has to locate
        // the right one first.
        return form.Query->FieldByName(QString::fromLatin1(name))->AsString();
    }
};

TEST_F(ShowCardGiftFormTest, HandOverTakesThePointsAndWithdrawingGivesThemBack)
{
    gift("G1", "C1", "茶叶", 30);
    gift("G2", "C1", "毛巾", 0);
    // The points become NULL rather than 0, so that the footer and the hand-over also meet a gift
    // without any figure.
    db.exec("UPDATE QX_CLIENT_GIFT_TABLE SET GIFT_INTEGRAL = NULL WHERE GIFT_ID = 'G2'");
    // Belongs to the other client and must not be listed, hence 2 records and not 3.
    gift("G3", "C2", "茶杯", 30);
    auto form = open("C1");
    // Find hidden; the print button shown, with nothing to do here.
    EXPECT_FALSE(form->button_find->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Button_Print->isVisibleTo(form.get()));
    EXPECT_EQ(form->Button_Print->text(), u8s("打印[F11]"));
    // The editor's columns come before the creator's.
    QStringList stamps;
    const QAbstractItemModel *columns = form->DBGrid->model();
    for (int c = 0; c < columns->columnCount(); ++c) {
        const QString title = columns->headerData(c, Qt::Horizontal).toString();
        if (title.startsWith(u8s("修改")) || title.startsWith(u8s("建档")))
            stamps << title;
    }
    EXPECT_EQ(stamps, (QStringList{u8s("修改人员"), u8s("修改日期"), u8s("建档人员"), u8s("建档日期")}));
    EXPECT_EQ(form->ClientIdLabel->text() + '|' + form->ClientNameLabel->text(), u8s("001|甲公司"));
    ASSERT_EQ(form->Query->RecordCount(), 2);
    ASSERT_TRUE(form->Query->Locate("GIFT_ID", "G1"));
    testhelpers::grabToPng(form.get(), QStringLiteral("show_card_gift_form"));
    // The footer skips the NULL points of G2, so the sum is 30, while the count under GIFT_ID
    // still takes in both gifts.
    EXPECT_EQ(form->DBGrid->FooterText(form->DBGrid->VisualIndexOf("GIFT_INTEGRAL")), "30");
    EXPECT_EQ(form->DBGrid->FooterText(form->DBGrid->VisualIndexOf("GIFT_ID")), "2");

    struct Step { const char *status; const char *balance; };
    // The order matters, as the second step starts from the first one's result: 100 - 30 = 70,
    // then 70 + 30 = 100.
    for (const Step &s : {Step{"已赠送", "70.0"}, {"未赠送", "100.0"}}) {
        SCOPED_TRACE(s.status);
        chooseStatus(s.status);
        form->button_Ok->click();
        EXPECT_EQ(one("SELECT STATUS || '|' || VERIFY_NAME FROM QX_CLIENT_GIFT_TABLE WHERE GIFT_ID = 'G1'"),
                  u8s(s.status) + u8s("|张三"));
        // Joining an empty text makes the database return the balance as text with its decimal,
        // which is why the steps expect 70.0 and 100.0.
        EXPECT_EQ(one("SELECT CLIENT_INTEGRAL || '' FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'C1'"), s.balance);
        EXPECT_EQ(field(*form, "STATUS"), u8s(s.status));
        // The register's list shows the new balance without a change of its own to write.
        EXPECT_EQ(clients.FieldByName("CLIENT_INTEGRAL")->AsFloat(), QString(s.balance).toDouble());
        EXPECT_FALSE(clients.UpdatesPending());
    }

    // A gift without points changes its status only; choosing the present status does nothing.
    ASSERT_TRUE(form->Query->Locate("GIFT_ID", "G2"));
    chooseStatus("已赠送");
    form->button_Ok->click();
    EXPECT_EQ(balance("C1"), "100");
    // A marker: a real change of status would write the verifier's name over it, so an X that
    // survives shows that nothing was written.
    db.exec("UPDATE QX_CLIENT_GIFT_TABLE SET VERIFY_NAME = 'X' WHERE GIFT_ID = 'G2'");
    chooseStatus("已赠送");
    form->button_Ok->click();
    EXPECT_EQ(one("SELECT VERIFY_NAME FROM QX_CLIENT_GIFT_TABLE WHERE GIFT_ID = 'G2'"), "X");
    // A handed-over gift is locked.
    form->button_edit->click();
    EXPECT_EQ(form->Query->State(), dsBrowse);
    // The message about the locked gift is the only box of the whole test; the hand-overs before
    // it ran without one.
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(balance("C2"), "10");
}

TEST_F(ShowCardGiftFormTest, AHandOverWhosePointsCannotBeWrittenLeavesStatusAndBalance)
{
    gift("G1", "C1", "茶叶", 30);
    // Only the client table refuses updates. The gift's own row could still be written, so an
    // unchanged status shows that the two writes stand or fall together.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON QX_CLIENT_TABLE BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto form = open("C1");
    chooseStatus("已赠送");
    form->button_Ok->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("修改客户资料里该客户的积分数据发生错误")});
    // IFNULL is needed because joining a NULL makes the whole result NULL in SQL, and the name is
    // still unset here.
    EXPECT_EQ(one("SELECT STATUS || '|' || IFNULL(VERIFY_NAME, '') FROM QX_CLIENT_GIFT_TABLE"), u8s("未赠送|"));
    EXPECT_EQ(balance("C1"), "100");
    EXPECT_EQ(field(*form, "STATUS"), u8s("未赠送"));
    // No leftover edit may stay in the list, or a later save could write the status that was just
    // refused.
    EXPECT_FALSE(form->Query->UpdatesPending());

    // Once the points can be written the same hand-over goes through.
    db.exec("DROP TRIGGER refuse");
    chooseStatus("已赠送");
    form->button_Ok->click();
    EXPECT_EQ(balance("C1"), "70");
    // A balance below the points goes negative: no rule asks for enough points.
    gift("G2", "C2", "茶杯", 30);
    // Both windows point at the same dataset, so opening the second moves it to C2. From here the
    // first window should not be used for C1.
    auto second = open("C2");
    chooseStatus("已赠送");
    second->button_Ok->click();
    // C2 starts with 10 points: 10 - 30 = -20.
    EXPECT_EQ(balance("C2"), "-20");
}

TEST_F(ShowCardGiftFormTest, ANewGiftTakesNumberDateCatalogueAndValue)
{
    // With this setting on, the gift number is assigned and its field is read-only. It must be
    // saved before the window starts the new gift.
    ASSERT_TRUE(SaveSetting(u8s("客户礼品赠送管理"), u8s("是")));
    db.exec(u8s("INSERT INTO QX_GIFT_NAME_TABLE (GIFT_NAME, GIFT_PRICE) VALUES ('雨伞', 12.5)"));
    auto form = open("C2");
    form->button_add->click();
    ASSERT_EQ(form->Query->State(), dsInsert);
    EXPECT_TRUE(form->Edits->GiftIdEdit->ReadOnly());
    whenModalShown([](QDialog *d) {
        auto *c = static_cast<TSelectGiftNameForm *>(d);
        EXPECT_EQ(c->Query->RecordCount(), 1);
        c->button_Ok->click();
    });
    // Opens the catalogue modally, which is why its handler is armed just before; the picked row
    // fills both name and price.
    form->Edits->NameEdit->DoButtonClick();
    EXPECT_EQ(field(*form, "GIFT_NAME") + '|' + field(*form, "GIFT_PRICE"), u8s("雨伞|12.5"));

    // Each value arrives whole, pasted over the field's text through the context menu: typed
    // key by key, every keystroke of the value would recompute the price.
    const auto paste = [](QLineEdit *edit, const QString &text) {
        QApplication::clipboard()->setText(text);
        edit->setFocus();
        edit->selectAll();
        edit->paste();
    };
    struct Case { QLineEdit *edit; const char *typed, *price, *money; };
    // The cases build on each other. Number or price changes recompute the money: 4 x 12.5 = 50, 4
    // x 2.5 = 10, 3 x 2.5 = 7.5. Typed money recomputes the price instead: 10 / 3 is rounded to
    // 3.33, and the money then becomes 3 x 3.33 = 9.99. With a number of 0 there is nothing to
    // divide by, so the price is emptied and the money goes back to 0.
    const Case cases[] = {{form->Edits->NumberEdit, "4", "12.5", "50"},
                          {form->Edits->PriceEdit, "2.5", "2.5", "10"},
                          {form->Edits->NumberEdit, "3", "2.5", "7.5"},
                          {form->Edits->MoneyEdit, "10", "3.33", "9.99"},
                          {form->Edits->NumberEdit, "0", "3.33", "0"},
                          {form->Edits->MoneyEdit, "5", "", "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        paste(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(form->Edits->PriceEdit->text() + '|' + form->Edits->MoneyEdit->text(),
                  QString::fromLatin1(c.price) + '|' + QString::fromLatin1(c.money));
    }
    // Replaces the empty price and zero number left by the last case; 2 x 6 gives the 12.0 found
    // in the stored row.
    testhelpers::commitText(form->Edits->NumberEdit, "2");
    testhelpers::commitText(form->Edits->PriceEdit, "6");
    testhelpers::commitText(form->Edits->IntegralEdit, "40");
    form->button_save->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    const QString year = QString::number(QDate::currentDate().year());
    // The number is the year followed by an eight-digit counter, here the first in an empty table.
    // The date is the working date, and a new gift starts as not handed over, though nobody typed
    // either.
    EXPECT_EQ(one("SELECT GIFT_ID || '|' || CLIENT_RECORD_ID || '|' || GIFT_DATE || '|' || GIFT_MONEY || '|' "
                  "|| STATUS || '|' || CREATE_NAME FROM QX_CLIENT_GIFT_TABLE"),
              year + u8s("00000001|C2|") + CurrentWorkingDate + u8s("|12.0|未赠送|张三"));
}

TEST_F(ShowCardGiftFormTest, ATypedNumberAnyClientsGiftHasIsRefused)
{
    // The number is taken by a gift of C1 while the window lists C2, so the duplicate cannot be
    // found in the list on screen; the check has to cover the gifts of all clients.
    gift("7", "C1", "茶叶", 30);
    auto form = open("C2");
    form->button_add->click();
    // The numbering setting was not saved in this test, so the number is left for the user to
    // type.
    EXPECT_FALSE(form->Edits->GiftIdEdit->ReadOnly());
    testhelpers::commitText(form->Edits->GiftIdEdit, "7");
    testhelpers::commitText(form->Edits->NameEdit, u8s("毛巾"));
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QLineEdit *e : {static_cast<QLineEdit *>(form->Edits->PriceEdit), static_cast<QLineEdit *>(form->Edits->NumberEdit)})
        testhelpers::commitText(e, "1");
    form->button_save->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("赠送编号重复")});
    EXPECT_EQ(form->Query->State(), dsInsert);
    // The refused insert is still open with its other values, so a free number is enough to save
    // it.
    testhelpers::commitText(form->Edits->GiftIdEdit, "8");
    form->button_save->click();
    EXPECT_EQ(form->Query->State(), dsBrowse);
    // Exactly one row shows that the refused attempt left nothing behind.
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_GIFT_TABLE WHERE CLIENT_RECORD_ID = 'C2'"), "1");
    // A gift not handed over is edited in place.
    form->button_edit->click();
    testhelpers::commitText(form->Edits->NoteEdit, u8s("改过"));
    form->button_save->click();
    EXPECT_EQ(one("SELECT NOTE || '|' || EDIT_NAME FROM QX_CLIENT_GIFT_TABLE WHERE GIFT_ID = '8'"), u8s("改过|张三"));
    // Closing while a gift is edited is refused.
    boxes.clear();
    form->button_edit->click();
    form->button_close->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须先保存或取消新增的数据或修改后的数据")});
    EXPECT_TRUE(form->isVisible());
    // Ends the edit that blocked the close, so the window is not destroyed in the middle of an
    // edit when the test returns.
    form->button_cancel->click();
}

} // namespace
