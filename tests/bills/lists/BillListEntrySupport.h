#pragma once
// The bill entry windows as the program opens them, for tests in any folder above the bills:
// the management lists from the main window's menu (every right granted), the sale bills of
// one client from the client register, the purchase bills of one provider from the provider
// register the menu opens, and the line boxes typed as the keyboard does.
#include "shell/forms/FormsTestSupport.h"
#include "bills/lists/BillListTestSupport.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "bills/entry/BillEntryFormUnit.h"
#include "bills/entry/BillEntryMemberUnit.h"
#include "bills/lists/BillListFormUnit.h"
#include "bills/lists/members/SelectClientSellFormUnit.h"
#include "bills/lists/members/SelectProviderStockFormUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/data/Field.h"
#include "platform/os/Registry.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/providers/ProviderFormUnit.h"
#include "shell/main/MainFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>


namespace billentrytests {

using B = TLineBox;
using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

enum class TOpener { Purchase, Sale, OneClient, InOut, OneProvider };
// The openers of purchase bills.
inline bool purchase(TOpener o) { return o == TOpener::Purchase || o == TOpener::OneProvider; }
inline const char *name(TOpener o)
{
    switch (o) {
    case TOpener::Purchase: return "purchase list";
    case TOpener::Sale: return "sale list";
    case TOpener::OneClient: return "one client's bills";
    case TOpener::InOut: return "in/out list";
    case TOpener::OneProvider: return "one provider's bills";
    }
    return "";
}

class BillListEntryFixture : public FormsTest
{
protected:
    BillListEntryFixture()
    {
        InstallComponentDialogs();
        InstallProgramWindows();
        os::setRegistryFile(fixture.filePath("registry.ini"));
        QCoreApplication::setApplicationName(
            QStringLiteral("duzazor-bill-entry-test-%1").arg(QCoreApplication::applicationPid()));
        EXPECT_TRUE(SaveSetting(u8s("不自动数据备份"), u8s("是")));
        DataFolder = fixture.path();
        QDir(DataFolder).mkdir("DataFile");
        CurrentWorkingDate = QStringLiteral("2024-03-05");
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME) VALUES ('G001', '晴川商贸')");
        // Every right of every program, so each window opens as its menu item asks.
        db.exec("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
                "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) "
                "SELECT 'U01', COMPOSE_ID, PROGRAM_ID, '是', '是', '是', '是', '是', '是', '是' "
                "FROM SYS_PROGRAM_TABLE");
        db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_TYPE_ID, ENDPRODUCT_COST_PRICE, "
                "ENDPRODUCT_SELL_PRICE, ENDPRODUCT_NUMBER) VALUES ('PA', 'A', '品A', '', '个', '001', 5, 10, 100000)");
        db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('个', 0)");
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID) VALUES ('V1', 'P01', '甲厂', 'G001')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                "CLIENT_PHONE, CLIENT_INTEGRAL, EDIT_NAME, EDIT_DATE, CREATE_NAME) VALUES "
                "('C1', 'K01', '乙店', 'G001', '555', 10, '李四', '2020-01-02', '王五')");
        db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('001', '赠品', 'G001', 1)");
        decimals(DecimalKey::PurchaseAmount, 2, "四舍五入");
        decimals(DecimalKey::SaleAmount, 2, "四舍五入");
        decimals(DecimalKey::InOutAmount, 2, "四舍五入");
    }
    ~BillListEntryFixture() override
    {
        if (main)
            main->close();
        main.reset();
        testhelpers::processEvents();
        DataFolder.clear();
        os::setRegistryFile(QString());
    }

    void decimals(const QString &key, int places, const char *rule, const char *tax = "")
    {
        db.execValues("DELETE FROM QX_DECIMAL_TABLE WHERE FORM_NAME = ?", {key});
        db.execValues("INSERT INTO QX_DECIMAL_TABLE (FORM_NAME, DECIMAL_NUMBER, SET_ABANDON, SELL_TAX) "
                      "VALUES (?, ?, ?, ?)",
                      {key, places, u8s(rule), u8s(tax)});
    }

    static const TBillEntryMember &member(TOpener o)
    {
        return purchase(o)            ? PurchaseEntryMember()
               : o == TOpener::InOut  ? InOutEntryMember()
                                      : SaleEntryMember();
    }

    // A bill of the opener's family with one line of product A (the sale ones of client C1,
    // the in/out ones of type 001): quantity, price, money and actual amount (in/out: the
    // amount with tax).
    void bill(TOpener o, const char *id, QVariant quantity, QVariant should, QVariant price)
    {
        const TBillEntryMember &m = member(o);
        const QString type = m.ReceiptType;
        if (o == TOpener::InOut)
            db.execValues("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                          "INTO_TYPE_ID, STATUS, BILL_DATE) VALUES (?, ?, ?, '001', '未审核', '2024-03-01')",
                          {QString::fromLatin1(id), QString::fromLatin1(id), type});
        else
            db.execValues(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_TYPE, %2, %3, "
                                         "STATUS, BILL_DATE) VALUES (?, ?, ?, ?, 'G001', '未审核', "
                                         "'2024-03-01')")
                              .arg(m.MasterTable, m.PartnerRecordId, m.PartnerRegionId),
                          {QString::fromLatin1(id), QString::fromLatin1(id), type,
                           purchase(o) ? "V1" : "C1"});
        const QString last = o == TOpener::InOut ? m.BoxColumn(B::TaxShould, type) : m.BoxColumn(B::Should, type);
        db.execValues(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                                     "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                                     "ENDPRODUCT_TYPE_ID, %2, %3, %4, %5) VALUES (?, 1, 'A', '品A', '', "
                                     "'个', '001', ?, ?, ?, ?)")
                          .arg(m.DetailTable, m.BoxColumn(B::Quantity, type), m.BoxColumn(B::Price, type),
                               m.BoxColumn(B::Money, type), last),
                      {QString::fromLatin1(id), quantity, price, should, should});
    }

    std::unique_ptr<TMainForm> main;

    // A management list from the main window's menu, every bill listed.
    TBillListForm *openList(const char *menuCaption)
    {
        if (!main) {
            main = std::make_unique<TMainForm>();
            testhelpers::showSized(main.get(), 1024, 768);
        }
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        QAction *item = main->MenuItem(u8s(menuCaption));
        EXPECT_TRUE(item && item->isEnabled()) << menuCaption;
        if (!item)
            return nullptr;
        item->trigger();
        testhelpers::processEvents();
        auto *list = main->findChild<TBillListForm *>();
        EXPECT_TRUE(list) << menuCaption << boxes.texts().join('|').toStdString();
        return list;
    }
    // Whether the list went (a closed list is deleted; one still shown was refused its close).
    bool closeList(TBillListForm *list)
    {
        QPointer<TBillListForm> open(list);
        list->close();
        testhelpers::processEvents();
        return !open || !open->isVisible();
    }

    // The sale bills of client C1 from the client register's link, `work` run on them.
    void inClientBills(const std::function<void(TSelectClientSellForm &)> &work)
    {
        auto clients = std::make_unique<TClientForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(clients.get());
        testhelpers::processEvents();
        ASSERT_TRUE(clients->Query->Locate("CLIENT_RECORD_ID", "C1"));
        bool ran = false;
        whenModalShownAs<TSelectClientSellForm>([&](TSelectClientSellForm *list) {
            testhelpers::processEvents();
            work(*list);
            ran = true;
            list->done(QDialog::Rejected);
        });
        clients->StripButton("SpeedButton2")->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
    }

    // The purchase bills of provider V1 from the provider register's "产品采购资料", the
    // register opened from the main window's menu; `work` run on them.
    void inProviderBills(const std::function<void(TSelectProviderStockForm &)> &work)
    {
        if (!main) {
            main = std::make_unique<TMainForm>();
            testhelpers::showSized(main.get(), 1024, 768);
        }
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        QAction *item = main->MenuItem(u8s("厂商资料录入编辑"));
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        testhelpers::processEvents();
        auto *providers = main->findChild<TProviderForm *>();
        ASSERT_TRUE(providers) << boxes.texts().join('|').toStdString();
        ASSERT_TRUE(providers->Query->Locate("PROVIDER_RECORD_ID", "V1"));
        QPushButton *strip = providers->StripButton("SpeedButton2");
        ASSERT_TRUE(strip && strip->isEnabled());
        bool ran = false;
        whenModalShownAs<TSelectProviderStockForm>([&](TSelectProviderStockForm *list) {
            testhelpers::processEvents();
            work(*list);
            ran = true;
            list->done(QDialog::Rejected);
        });
        strip->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(strip->isEnabled());
        EXPECT_EQ(providers->Query->UpdateObject(), providers->UpdateSQL1);
        providers->close();
        testhelpers::processEvents();
    }

    // `work` in the entry window that `open` brings up; then it closes.
    void inEntryBy(const std::function<void()> &open, const std::function<void(TBillEntryForm &)> &work)
    {
        bool ran = false;
        whenModalShownAs<TBillEntryForm>([&](TBillEntryForm *w) {
            testhelpers::processEvents();
            work(*w);
            ran = true;
            w->done(QDialog::Rejected);
        });
        open();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
    }

    // `work` in the entry window a list's button opens on its current bill; then it closes.
    void inEntry(QAbstractButton *button, const std::function<void(TBillEntryForm &)> &work)
    {
        inEntryBy([button] { button->click(); }, work);
    }

    // The menu command of the management list of a bill kind.
    static const char *managementCaption(TOpener o)
    {
        return o == TOpener::Purchase ? "产品采购单据管理"
               : o == TOpener::Sale   ? "产品销售单据管理"
                                      : "产品入出库单据管理";
    }

    // `work` on the bill list of `o`: its bills, the button that opens the entry window on
    // the current one (a management list's 单据产品明细资料, a partner list's 编辑) and, for a
    // partner's own bills, its grid. The list is closed afterwards; whether it went (a
    // partner's list goes with its register's window).
    using TListWork = std::function<void(TQXQuery &bills, QAbstractButton *entry, TQXNDBGrid *partnerGrid)>;
    bool inBillList(TOpener o, const TListWork &work)
    {
        if (o == TOpener::OneClient) {
            inClientBills([&](TSelectClientSellForm &list) { work(*list.Query, list.button_edit, list.DBGrid); });
            return true;
        }
        if (o == TOpener::OneProvider) {
            inProviderBills(
                [&](TSelectProviderStockForm &list) { work(*list.Query, list.button_edit, list.DBGrid); });
            return true;
        }
        const char *caption = managementCaption(o);
        TBillListForm *list = openList(caption);
        if (!list) {
            ADD_FAILURE() << "no bill list for " << caption;
            return false;
        }
        work(*list->Query, list->SpeedButton2, nullptr);
        return closeList(list);
    }

    // The entry window of `bill` through `opener`, `work` run in it.
    void throughOpener(TOpener o, const char *bill, const std::function<void(TBillEntryForm &)> &work)
    {
        inBillList(o, [&](TQXQuery &bills, QAbstractButton *entry, TQXNDBGrid *) {
            ASSERT_TRUE(bills.Locate("BILL_RECORD_ID", bill)) << bill;
            inEntry(entry, work);
        });
    }

    // Keys typed into a line box the way the keyboard does: focus in, the text, focus out.
    static void type(TBillEntryForm &w, B box, const char *text)
    {
        QLineEdit *edit = w.Box(box);
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &in);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QApplication::sendEvent(edit, &out);
    }

    // A line of product A typed: 2 at 10.
    static void typeLine(TBillEntryForm &w)
    {
        w.DetailQuery->FieldByName("ENDPRODUCT_ID")->SetAsString("A");
        w.DetailQuery->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("品A"));
        w.DetailQuery->FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
        w.DetailQuery->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("个"));
        testhelpers::processEvents();
        type(w, B::Price, "10");
        type(w, B::Quantity, "2");
    }

    // A new in-bill under type 001 entered through the in/out list: product A, 2 at 10, then
    // a line added with 增行, 1 at 5. The state of each line after its save.
    QStringList enterInOutBill(TBillListForm &list)
    {
        billlisttests::selectTreeNode(*list.QXTreeView, "001");
        QStringList states;
        auto product = [](TBillEntryForm &w) {
            w.DetailQuery->FieldByName("ENDPRODUCT_ID")->SetAsString("A");
            w.DetailQuery->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("品A"));
            w.DetailQuery->FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
            w.DetailQuery->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("个"));
            testhelpers::processEvents();
        };
        auto saved = [](TBillEntryForm &w) { return w.DetailQuery->State() == dsBrowse ? "saved" : "not saved"; };
        inEntry(list.SpeedButton2, [&](TBillEntryForm &w) {
            whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
                choice->RadioGroup->SetItemIndex(0); // 入库单据
                choice->Button_ok->click();
            });
            w.Button_New->click();
            testhelpers::processEvents();
            product(w);
            type(w, B::Price, "10");
            type(w, B::Quantity, "2");
            w.button_save->click();
            states << saved(w);
            w.button_add->click();
            product(w);
            type(w, B::Price, "5");
            type(w, B::Quantity, "1");
            boxes.answer(ui::MessageAnswer::Yes); // the product a second time
            w.button_save->click();
            states << saved(w);
        });
        return states;
    }

    testhelpers::MessageResponder boxes;
};

} // namespace billentrytests
