// The add right alone enables add, edit and delete, and the money right alone shows cost
// prices, in a bill list from the main window's menu, the entry window it opens, its
// document list and the product card behind the entry window; a partner register's bills
// button without the browse right of the bills.
#include "bills/lists/BillListEntrySupport.h"

#include "attachments/windows/AttachmentListForm.h"
#include "component/controls/QXEditUnit.h"
#include "registers/products/ProductDialogsUnit.h"
#include "registers/partners/PartnerFormUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"

#include <QTimer>

namespace {

using namespace billentrytests;
using K = TFieldControlKind;
using ui::MessageAnswer;

class BillRightsTest : public BillListEntryFixture
{
protected:
    // Every program's add, manage, delete and money columns of U01.
    void rights(const char *add, const char *edit, const char *del, const char *money = "是")
    {
        db.execValues("UPDATE SYS_RIGHT_TABLE SET ADD_RIGHT = ?, EDIT_RIGHT = ?, DElETE_RIGHT = ?, "
                      "CURRENCY_RIGHT = ? WHERE USE_ID = 'U01'",
                      {u8s(add), u8s(edit), u8s(del), u8s(money)});
    }
    qint64 count(const QString &sql) { return db.value(sql).toLongLong(); }
    QString quantity(const char *bill)
    {
        const TBillEntryMember &m = PurchaseEntryMember();
        return db.value(QStringLiteral("SELECT %1 FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = :B")
                            .arg(m.BoxColumn(B::Quantity, m.ReceiptType)),
                        {{"B", QString::fromLatin1(bill)}})
            .toString();
    }
    // Presses `button`; with the money right the cost-price dialog it opens is read and closed,
    // without it no dialog may come up. The dialog's price text, or "<none>".
    QString costShown(QAbstractButton *button, bool money)
    {
        QString shown = QStringLiteral("<none>");
        if (money) {
            whenModalShownAs<TCostPriceForm>([&shown](TCostPriceForm *d) {
                shown = d->PriceText;
                d->reject();
            });
        } else {
            // A dialog that should not have come is read and closed all the same.
            QTimer::singleShot(300, button, [&shown] {
                if (auto *d = dynamic_cast<TCostPriceForm *>(QApplication::activeModalWidget())) {
                    shown = d->PriceText;
                    d->reject();
                }
            });
        }
        button->click();
        testhelpers::processEvents();
        if (!money)
            QTest::qWait(350);
        return shown;
    }
};

TEST_F(BillRightsTest, TheAddRightAloneAddsEditsAndDeletesInTheListTheEntryWindowAndTheDocuments)
{
    const struct
    {
        const char *add, *edit, *del;
        bool on;
    } cases[] = {{"是", "否", "否", true}, {"否", "是", "是", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.add) + c.edit + c.del);
        db.exec("DELETE FROM QX_STOCK_MASTER_TABLE");
        db.exec("DELETE FROM QX_STOCK_DETAIL_TABLE");
        bill(TOpener::Purchase, "B1", 2, 20, 10);
        bill(TOpener::Purchase, "B2", 1, 10, 10);
        rights(c.add, c.edit, c.del);
        TBillListForm *list = openList("产品采购单据管理");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->button_add->isEnabled(), c.on);
        EXPECT_EQ(list->button_edit->isEnabled(), c.on);
        EXPECT_EQ(list->button_delete->isEnabled(), c.on);

        // The delete key acts only through its button.
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "B2"));
        boxes.answer({MessageAnswer::Yes, MessageAnswer::Yes});
        pressKey(list, Qt::Key_F7);
        testhelpers::processEvents();
        EXPECT_EQ(count("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = 'B2'"),
                  c.on ? 0 : 1);

        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "B1"));
        inEntry(list->SpeedButton2, [&](TBillEntryForm &w) {
            EXPECT_EQ(w.button_add->isEnabled(), c.on);
            EXPECT_EQ(w.button_edit->isEnabled(), c.on);
            EXPECT_EQ(w.button_delete->isEnabled(), c.on);
            w.button_edit->click();
            if (!c.on) {
                EXPECT_EQ(w.DetailQuery->State(), dsBrowse);
                return;
            }
            type(w, B::Quantity, "3");
            w.button_save->click();
        });
        EXPECT_EQ(quantity("B1"), c.on ? "3" : "2");

        bool seen = false;
        whenModalShownAs<TAttachmentListForm>([&](TAttachmentListForm *documents) {
            seen = true;
            EXPECT_EQ(documents->button_add->isEnabled(), c.on);
            EXPECT_EQ(documents->button_edit->isEnabled(), c.on);
            EXPECT_EQ(documents->button_delete->isEnabled(), c.on);
            documents->done(QDialog::Rejected);
        });
        list->SpeedButton4->click();
        testhelpers::processEvents();
        EXPECT_TRUE(seen);
        EXPECT_TRUE(closeList(list));
        boxes.clear();
    }
}

// The cost-price button of the line price (purchase, sale and in/out entry windows) and of the
// product card: there with the money right (the card's 19 wide), gone without it.
TEST_F(BillRightsTest, CostPricesOfTheEntryWindowsAndTheProductCardOnlyWithTheMoneyRight)
{
    db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_COST_PRICE = 4.25");
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut})
    for (const bool money : {false, true}) {
        SCOPED_TRACE(std::string(name(o)) + (money ? " with" : " without"));
        const TBillEntryMember &m = member(o);
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.MasterTable));
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.DetailTable));
        bill(o, "B1", 2, 20, 10);
        db.exec(QStringLiteral("UPDATE %1 SET %2 = 4.25").arg(m.DetailTable, m.CostColumn(m.ReceiptType)));
        rights("是", "是", "是", money ? "是" : "否");
        TBillListForm *list = openList(managementCaption(o));
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "B1"));
        inEntry(list->SpeedButton2, [&](TBillEntryForm &w) {
            auto *price = qobject_cast<TQXCustomComboEdit *>(
                w.LineControl(m.BoxShown[size_t(B::Price)], K::Picker));
            ASSERT_NE(price, nullptr);
            // Without the right the button is gone while browsing and while a line is typed;
            // with it the line being typed opens the cost price.
            if (!money) {
                EXPECT_FALSE(price->Button()->isVisibleTo(&w) && price->ButtonEnabled());
                EXPECT_EQ(costShown(price->Button(), money), "<none>");
            }
            w.button_edit->click();
            auto *typed = qobject_cast<TQXCustomComboEdit *>(w.Box(B::Price));
            ASSERT_NE(typed, nullptr);
            EXPECT_EQ(typed->Button()->isVisibleTo(&w) && typed->ButtonEnabled(), money);
            EXPECT_EQ(costShown(typed->Button(), money), money ? QString("4.25") : QString("<none>"));
            w.button_cancel->click();

            // The product card behind the entry window.
            bool seen = false;
            whenModalShownAs<TShowEndProductForm>([&](TShowEndProductForm *card) {
                seen = true;
                testhelpers::processEvents();
                auto *sale = qobject_cast<TQXDBComboEdit *>(
                    card->FieldControl("ENDPRODUCT_SELL_PRICE", K::Picker));
                ASSERT_NE(sale, nullptr);
                EXPECT_EQ(sale->Button()->isVisibleTo(card) && sale->ButtonEnabled(), money);
                EXPECT_EQ(sale->ButtonWidth(), money ? 19 : 0);
                EXPECT_EQ(costShown(sale->Button(), money), money ? QString("4.25") : QString("<none>"));
                if (money && o == TOpener::Purchase)
                    testhelpers::grabToPng(card, "product_card_money_right");
                card->close();
            });
            w.SpeedButton5->click();
            testhelpers::processEvents();
            EXPECT_TRUE(seen);
        });
        EXPECT_TRUE(closeList(list));
        boxes.clear();
    }
}

// A partner register's bills button without the browse right of its bill program: the message
// naming that program, no list opened, the button enabled again. Each register is opened from
// the main window's menu.
TEST_F(BillRightsTest, ARegistersBillsButtonWithoutTheBillProgramsBrowseRightOpensNothing)
{
    struct Case
    {
        const char *registerCaption, *group, *program, *record;
    } cases[] = {{"厂商资料录入编辑", "产品采购管理", "产品采购单据管理", "V1"},
                 {"客户资料录入编辑", "产品销售管理", "产品销售单据管理", "C1"}};
    if (!main) {
        main = std::make_unique<TMainForm>();
        testhelpers::showSized(main.get(), 1024, 768);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        db.execValues("UPDATE SYS_RIGHT_TABLE SET BROWSE_RIGHT = '否' WHERE USE_ID = 'U01' AND "
                      "EXISTS (SELECT 1 FROM SYS_PROGRAM_TABLE P, SYS_COMPOSE_TABLE G WHERE "
                      "P.COMPOSE_ID = G.COMPOSE_ID AND P.COMPOSE_ID = SYS_RIGHT_TABLE.COMPOSE_ID AND "
                      "P.PROGRAM_ID = SYS_RIGHT_TABLE.PROGRAM_ID AND G.COMPOSE_NAME = ? AND P.PROGRAM_NAME = ?)",
                      {u8s(c.group), u8s(c.program)});
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        QAction *item = main->MenuItem(u8s(c.registerCaption));
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        testhelpers::processEvents();
        auto *partners = main->findChild<TPartnerForm *>();
        ASSERT_TRUE(partners) << boxes.texts().join('|').toStdString();
        ASSERT_TRUE(partners->Query->Locate(partners->objectName().contains("Provider") ? "PROVIDER_RECORD_ID"
                                                                                         : "CLIENT_RECORD_ID",
                                            c.record));
        QPushButton *bills = partners->StripButton("SpeedButton2");
        ASSERT_TRUE(bills && bills->isEnabled());
        boxes.clear();
        bool opened = false;
        QTimer::singleShot(300, bills, [&opened] {
            if (auto *list = dynamic_cast<TPartnerBillListForm *>(QApplication::activeModalWidget())) {
                opened = true;
                list->done(QDialog::Rejected);
            }
        });
        bills->click();
        testhelpers::processEvents();
        QTest::qWait(350);
        EXPECT_FALSE(opened);
        EXPECT_EQ(boxes.texts(), QStringList{u8s("您没有在程序\"") + u8s(c.program) + u8s("\"中的权限")});
        EXPECT_TRUE(bills->isEnabled());
        EXPECT_EQ(main->findChildren<TPartnerBillListForm *>().size(), 0);
        partners->close();
        testhelpers::processEvents();
    }
}

} // namespace
