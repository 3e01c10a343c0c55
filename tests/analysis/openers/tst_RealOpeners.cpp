// Windows reached the way a user reaches them: the main window's menu command, then the
// buttons of the window it opens, with and without the right that the command needs.
//   - the ledger's "采购入库明细资料" shows the purchase lines of the row's month;
//   - the provider register's "设 置" and the client register's "批处理" keep their own rule
//     after the list loads and reloads (the data source's save-button rule is not theirs);
//   - a partner added in the picker of a payment or receipt dialog asks for its region and
//     employee through the dialog's pickers and is saved;
//   - the client edit window's "数据更改" goes with "审核[F3]";
//   - the client picker and the register each seed an empty client layout with their own rows,
//     the sale bill and receipt management windows with theirs (the kind 50 wide);
//   - each partner picker refuses a delete with its own first reason, the register with its own;
//   - the summaries, statistics and line queries print only with the print right, and the keys
//     of their hidden editing buttons do nothing.
#include "shell/main/MainTestSupport.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "analysis/ledger/CostRunUnit.h"
#include "analysis/ledger/EndproductCostMonthFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "analysis/ledger/EditEndproductCostMonthFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/windows/EditPayMoneyFormUnit.h"
#include "payments/windows/PayMoneyFormUnit.h"
#include "platform/data/Field.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/partners/EditPartnerFormUnit.h"
#include "registers/partners/SelectPartnerFormUnit.h"
#include "registers/partners/SetPartnerFieldFormUnit.h"
#include "registers/points/ClientGiftFormUnit.h"
#include "shell/codetables/CodeTreeFormUnit.h"
#include "registers/points/SelectClientGiftShowEditFormUnit.h"
#include "registers/providers/ProviderFormUnit.h"
#include "bills/lists/ShowProviderStockEndproductFormUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "shell/forms/QXBaseFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QAbstractButton>
#include <QPushButton>
#include <QTreeWidgetItem>

using testhelpers::clickButton;
using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;
using testhelpers::whenWindowShownAs;

namespace {

QString u8s(const char *s) { return QString::fromUtf8(s); }

// The answer to the next find dialog: all data, then the sort question with its first choice.
void findAllThenSort()
{
    whenModalShown([](QDialog *find) {
        whenModalShown([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        clickButton(find, u8s("全部数据"));
    });
}

// Chooses the first region under the root of the next region picker.
void pickFirstRegion()
{
    whenModalShownAs<TSelectCodeTreeForm>([](TSelectCodeTreeForm *picker) {
        QTreeWidgetItem *root = picker->QXTreeView->Root();
        root->setExpanded(true);
        testhelpers::processEvents();
        ASSERT_GT(root->childCount(), 0);
        picker->QXTreeView->setCurrentItem(root->child(0));
        picker->Button_ok->click();
    });
}

class RealOpenersTest : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        InstallProgramWindows(); // the program's windows in place of the stand-ins
        InstallComponentDialogs();
        CurrentUserName = u8s("张三");
        db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
                "('U01', '张三', '否', '有效')");
        db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID) "
                "VALUES ('E1', '00001', '李四', 'G001')");
        for (const char *table : {"QX_PROVIDER_REGION_TABLE", "QX_CLIENT_REGION_TABLE"}) {
            const QString prefix = QString::fromLatin1(table).contains("PROVIDER") ? "PROVIDER" : "CLIENT";
            db.exec(QString("INSERT INTO %1 (%2_REGION_ID, %2_REGION_NAME, PRIOR_ID, ORDER_ID) "
                            "VALUES ('001', '华东', 'G001', 1)").arg(table, prefix));
        }
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, STATUS) "
                "VALUES ('C1', 'K01', '甲公司', '001', '未审核')");
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != form.get())
                w->close();
        testhelpers::processEvents();
        if (form)
            form->close();
        form.reset();
        testhelpers::processEvents();
        IsAdministrator = false;
        MainFormTest::TearDown();
    }

    // U01's rights on one program: all seven, less those named in `without` ("add",
    // "print", "verify").
    void grantAll(const char *group, const char *program, const QStringList &without = {})
    {
        auto flag = [&](const char *right) { return without.contains(QString::fromLatin1(right)) ? u8s("否") : u8s("是"); };
        db.execValues("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
                      "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) "
                      "SELECT 'U01', P.COMPOSE_ID, P.PROGRAM_ID, ?, ?, ?, ?, ?, ?, ? FROM SYS_PROGRAM_TABLE P, "
                      "SYS_COMPOSE_TABLE C WHERE C.COMPOSE_ID = P.COMPOSE_ID AND C.COMPOSE_NAME = ? "
                      "AND P.PROGRAM_NAME = ?",
                      {flag("add"), flag("edit"), flag("delete"), u8s("是"), flag("print"), flag("verify"),
                       u8s("是"), u8s(group), u8s(program)});
    }

    // The main window, made after the settings and rights are in.
    TMainForm &mainWindow()
    {
        if (!form) {
            form = makeForm();
            testhelpers::showSized(form.get(), 1024, 768);
        }
        return *form;
    }

    // Runs the menu command; the window it opened (owned by the main window, or by the
    // application like the ledger).
    template <class W>
    W *run(const char *caption)
    {
        QAction *item = mainWindow().MenuItem(u8s(caption));
        EXPECT_NE(item, nullptr) << caption;
        if (!item)
            return nullptr;
        EXPECT_TRUE(item->isEnabled()) << caption;
        item->trigger();
        testhelpers::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<W *>(w); window && window->isVisible())
                return window;
        ADD_FAILURE() << caption << " opened no window";
        return nullptr;
    }

    std::unique_ptr<TMainForm> form;
};

// The ledger's purchase drill-down: the approved lines of the row's month, printable with the
// ledger's print right only.
TEST_F(RealOpenersTest, TheLedgersPurchaseDrillDownShowsThePurchaseLines)
{
    CostPriceMethod = 0;
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_UNIT, ENDPRODUCT_COST_PRICE, ENDPRODUCT_NUMBER) "
            "VALUES ('PA', 'G001', 'A', '螺丝', '个', 2, 5)");
    db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, PROVIDER_REGION_ID) "
            "VALUES ('V', 'V01', '甲厂', '001')");
    db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, BILL_DATE, STATUS, "
            "PROVIDER_RECORD_ID) VALUES ('B1', 'N1', '采购入库', '2008-09-03', '已审核', 'V'), "
            "('B2', 'N2', '采购入库', '2008-09-20', '未审核', 'V')");
    db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, "
            "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, DETAIL_STTAX_SHOULD_MONEY) "
            "VALUES ('B1', 1, 'G001', 'A', '螺丝', '个', 4, 8), ('B2', 1, 'G001', 'A', '螺丝', '个', 1, 2)");
    db.exec("UPDATE QX_STOCK_MASTER_TABLE SET STATUS = '已审核'");
    {
        TLedgerCostRun costRun(TLedgerRounding{2, u8s("四舍五入"), 2, u8s("四舍五入")});
        ASSERT_TRUE(costRun.Prepare("2008", "09"));
        ASSERT_TRUE(costRun.Run());
    }
    db.exec("UPDATE QX_STOCK_MASTER_TABLE SET STATUS = '未审核' WHERE BILL_RECORD_ID = 'B2'");

    for (bool printRight : {true, false}) {
        SCOPED_TRACE(printRight ? "with the print right" : "without the print right");
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        grantAll("产品库房管理", "库存产品进出平衡台帐", printRight ? QStringList{} : QStringList{"print"});
        // The month picker, the find and the sort question come as the window opens.
        whenModalShown([](QDialog *months) {
            findAllThenSort();
            clickButton(months, u8s("确定"));
        });
        auto *ledger = run<TEndproductCostMonthForm>("库存产品进出平衡台帐");
        ASSERT_NE(ledger, nullptr);
        ASSERT_EQ(ledger->Query->RecordCount(), 1);
        ASSERT_TRUE(ledger->SpeedButton3->isEnabled());
        QStringList bills;
        QString title;
        bool printable = !printRight;
        whenModalShown([&](QDialog *sort) {
            whenModalShownAs<TShowProviderStockEndproductForm>(
                [&](TShowProviderStockEndproductForm *list) {
                    for (list->Query->First(); !list->Query->Eof(); list->Query->Next())
                        bills << list->Query->FieldByName("BILL_ID")->AsString() + ':' +
                                     list->Query->FieldByName("PROVIDER_NAME")->AsString();
                    title = list->QX3DLabel1->Caption();
                    printable = list->Button_Print->isEnabled();
                    list->button_close->click();
                },
                10000, [](TShowProviderStockEndproductForm *list) { return list->Query->Active(); });
            clickButton(sort, u8s("确定"));
        });
        ledger->SpeedButton3->click();
        EXPECT_EQ(bills, QStringList{u8s("N1:甲厂")});
        EXPECT_EQ(title, u8s("日期范围:2008年09月01日--2008年09月30日"));
        EXPECT_EQ(printable, printRight);
        ledger->close();
        testhelpers::processEvents();
    }
}

// The ledger's approval goes with the verify right and nothing else: "批处理" stays enabled
// and refuses its batch approval without that right (its deletion does nothing without the
// delete right); the row dialog's "审核[F3]" is disabled without it and F3 writes nothing.
TEST_F(RealOpenersTest, TheLedgersApprovalFollowsTheVerifyRightInTheBatchAndTheRowDialog)
{
    CostPriceMethod = 2;
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, ENDPRODUCT_UNIT, ENDPRODUCT_COST_PRICE, ENDPRODUCT_NUMBER) "
            "VALUES ('PA', 'G001', 'A', '螺丝', '个', 2, 5)");
    {
        TLedgerCostRun costRun(TLedgerRounding{2, u8s("四舍五入"), 2, u8s("四舍五入")});
        ASSERT_TRUE(costRun.Prepare("2008", "09"));
        ASSERT_TRUE(costRun.Run());
    }
    auto ledgerRows = [this] {
        return db.value("SELECT COUNT(*) || '/' || MAX(STATUS) || '/' || COALESCE(MAX(VERIFY_NAME), '') "
                        "FROM QX_ENDPRODUCT_COST200809_TABLE").toString();
    };
    const QString before = ledgerRows();
    ASSERT_EQ(before, u8s("1/未审核/"));
    // Answers the next choice window with item `index` (1 or 2).
    auto chooseNext = [](int index) {
        whenModalShownAs<TSelectItemBase>([index](TSelectItemBase *choice) {
            choice->RadioGroup->SetItemIndex(index - 1);
            choice->Button_ok->click();
        });
    };
    struct Case
    {
        const char *name;
        QStringList without;
    };
    const Case cases[] = {{"neither add nor verify", {"add", "verify"}}, {"add without verify", {"verify"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        grantAll("产品库房管理", "库存产品进出平衡台帐", c.without);
        whenModalShown([](QDialog *months) {
            findAllThenSort();
            clickButton(months, u8s("确定"));
        });
        auto *ledger = run<TEndproductCostMonthForm>("库存产品进出平衡台帐");
        ASSERT_NE(ledger, nullptr);
        ASSERT_EQ(ledger->Query->RecordCount(), 1);
        EXPECT_FALSE(ledger->button_check->isEnabled());
        EXPECT_EQ(ledger->button_delete->isEnabled(), !c.without.contains("add"));
        ASSERT_TRUE(ledger->button_close->isEnabled()) << "批处理";

        responder.clear();
        chooseNext(1);
        ledger->button_close->click();
        testhelpers::processEvents();
        EXPECT_EQ(responder.texts(), QStringList{u8s("您没有审核权限,不能批审核")});
        EXPECT_EQ(ledgerRows(), before);

        if (c.without.contains("add")) {
            // No delete right: the batch deletion neither asks nor deletes.
            responder.clear();
            chooseNext(2);
            ledger->button_close->click();
            testhelpers::processEvents();
            EXPECT_EQ(responder.count(), 0);
            EXPECT_EQ(ledgerRows(), before);
        } else {
            bool seen = false;
            whenWindowShownAs<TEditEndproductCostMonthForm>([&](TEditEndproductCostMonthForm *dialog) {
                seen = true;
                EXPECT_EQ(dialog->button_Ok->text(), u8s("审核[F3]"));
                EXPECT_FALSE(dialog->button_Ok->isEnabled());
                // A status dialog that F3 opened all the same is seen and closed.
                bool statusAsked = false;
                QTimer guard;
                guard.setInterval(10);
                QObject::connect(&guard, &QTimer::timeout, [&statusAsked] {
                    if (auto *status = dynamic_cast<TSetStatusForm *>(QApplication::activeModalWidget())) {
                        statusAsked = true;
                        status->reject();
                    }
                });
                guard.start();
                responder.clear();
                // F3 where the focus is, as the keyboard sends it.
                QWidget *target = QApplication::focusWidget();
                if (!target || target->window() != dialog)
                    target = dialog;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
                QApplication::sendEvent(target, &press);
                testhelpers::processEvents();
                guard.stop();
                EXPECT_FALSE(statusAsked);
                EXPECT_EQ(responder.count(), 0);
                dialog->button_close->click();
            });
            ledger->button_edit->click();
            testhelpers::processEvents();
            EXPECT_TRUE(seen);
            EXPECT_EQ(ledgerRows(), before);
        }
        ledger->close();
        testhelpers::processEvents();
    }
}

// The second tool button of the registers is no save button: the data source's rule (save off
// while browsing) must not switch it when the list loads or reloads. The provider's "设 置"
// is the administrator's and opens the field settings; the client's "批处理" goes with the add
// right.
TEST_F(RealOpenersTest, TheRegistersSecondToolButtonKeepsItsOwnRuleAfterTheListLoads)
{
    struct Case
    {
        const char *menu, *group, *program;
        bool administrator, addRight;
        const char *caption;
        bool shown, enabled;
    };
    const Case cases[] = {
        {"厂商资料录入编辑", "产品采购管理", "厂商资料录入编辑", true, true, "设 置", true, true},
        {"厂商资料录入编辑", "产品采购管理", "厂商资料录入编辑", true, false, "设 置", true, true},
        {"厂商资料录入编辑", "产品采购管理", "厂商资料录入编辑", false, true, "设 置", false, false},
        {"客户资料录入编辑", "产品销售管理", "客户资料录入编辑", false, true, "批处理", true, true},
        {"客户资料录入编辑", "产品销售管理", "客户资料录入编辑", true, false, "批处理", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 administrator %2 add right %3").arg(u8s(c.menu)).arg(c.administrator).arg(c.addRight)
                         .toStdString());
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        grantAll(c.group, c.program, c.addRight ? QStringList{} : QStringList{"add"});
        IsAdministrator = c.administrator;
        whenModalShown([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        auto *window = run<TPartnerForm>(c.menu);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->Query->Active());
        EXPECT_EQ(window->button_save->text(), u8s(c.caption));
        EXPECT_EQ(window->button_save->isVisible(), c.shown);
        EXPECT_EQ(window->button_save->isEnabled(), c.enabled);
        // A reload through 查找F10 leaves it as it was.
        findAllThenSort();
        window->button_find->click();
        testhelpers::processEvents();
        EXPECT_EQ(window->button_save->isEnabled(), c.enabled);
        if (c.enabled && QString::fromUtf8(c.caption) == u8s("设 置")) {
            bool settings = false;
            whenModalShownAs<TSetProviderFieldForm>([&](TSetProviderFieldForm *w) {
                settings = true;
                w->reject();
            });
            window->button_save->click();
            EXPECT_TRUE(settings);
        }
        window->close();
        testhelpers::processEvents();
    }
}

// The partner picker of a payment or receipt dialog (the mode that picks the partner, not the
// bill): a partner added there asks for its region through the dialog's region picker and for
// its employee through its employee picker, is saved, and is the dialog's partner. Without the
// add right of the partner register the picker adds nothing.
TEST_F(RealOpenersTest, APartnerAddedInAPaymentDialogsPickerIsSaved)
{
    ASSERT_TRUE(SaveSetting(u8s("采购付款方式"), "2"));
    ASSERT_TRUE(SaveSetting(u8s("销售收款方式"), "2"));
    struct Case
    {
        const char *menu, *group, *program, *partnerProgram, *table, *prefix;
        bool addRight;
    };
    const Case cases[] = {
        {"产品采购付款管理", "产品采购管理", "产品采购付款管理", "厂商资料录入编辑", "QX_PROVIDER_TABLE", "PROVIDER", true},
        {"产品销售收款管理", "产品销售管理", "产品销售收款管理", "客户资料录入编辑", "QX_CLIENT_TABLE", "CLIENT", true},
        {"产品采购付款管理", "产品采购管理", "产品采购付款管理", "厂商资料录入编辑", "QX_PROVIDER_TABLE", "PROVIDER", false},
    };
    for (const Case &c : cases) {
        const QString prefix = QString::fromLatin1(c.prefix);
        SCOPED_TRACE(QString("%1 add right %2").arg(u8s(c.menu)).arg(c.addRight).toStdString());
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        grantAll(c.group, c.program);
        grantAll(c.group, c.partnerProgram, c.addRight ? QStringList{} : QStringList{"add"});
        whenModalShown([](QDialog *find) { clickButton(find, u8s("全部数据")); });
        auto *payments = run<TPayMoneyForm>(c.menu);
        ASSERT_NE(payments, nullptr);

        bool picked = false, addable = !c.addRight;
        QString partnerId;
        whenModalShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *dialog) {
            findAllThenSort(); // the picker's find: the provider's opener runs it, the client picker itself
            whenModalShownAs<TSelectPartnerForm>([&](TSelectPartnerForm *picker) {
                addable = picker->button_add->isEnabled();
                if (addable) {
                    pickFirstRegion(); // the new partner has no region yet
                    whenModalShownAs<TEditPartnerForm>([&](TEditPartnerForm *edit) {
                        testhelpers::commitText(edit->CodeEdit(), "N09");
                        testhelpers::commitText(edit->NameEdit(), u8s("新伙伴"));
                        whenModalShownAs<TSelectEmployeeForm>([](TSelectEmployeeForm *employees) {
                            employees->QXTreeView->setCurrentItem(employees->QXTreeView->Root());
                            testhelpers::processEvents();
                            employees->Query_Select->First();
                            employees->Button_OK->click();
                        });
                        edit->PickFieldValue(prefix + "_EMPLOYEE_NAME"); // the employee field's button
                        edit->button_save->click();
                        if (edit->button_cancel->isEnabled()) // refused: not left open
                            edit->button_cancel->click();
                        edit->button_close->click();
                    });
                    picker->button_add->click();
                }
                if (addable)
                    picker->button_Ok->click();
                picked = picker->result() == QDialog::Accepted;
                if (picker->isVisible()) // nothing to choose
                    picker->button_close->click();
            });
            dialog->Button_Provider->click();
            partnerId = dialog->EditDataSet->FieldByName(prefix + "_ID")->AsString();
            dialog->button_cancel->click();
            dialog->button_close->click();
        });
        payments->button_add->click();
        EXPECT_EQ(addable, c.addRight);
        EXPECT_EQ(picked, c.addRight);
        if (c.addRight) {
            EXPECT_EQ(partnerId, "N09");
            EXPECT_EQ(db.value(QString("SELECT %2_REGION_ID || '|' || %2_EMPLOYEE_NAME FROM %1 WHERE %2_ID = 'N09'")
                                   .arg(c.table, prefix))
                          .toString(),
                      u8s("001|李四"));
        } else {
            EXPECT_TRUE(partnerId.isEmpty());
        }
        db.exec(QString("DELETE FROM %1 WHERE %2_ID = 'N09'").arg(c.table, prefix));
        payments->close();
        testhelpers::processEvents();
    }
}

// The client edit window opened by the register's 编辑F6: "数据更改" is enabled exactly when
// "审核[F3]" is: while browsing with the verify right.
TEST_F(RealOpenersTest, TheClientEditWindowsChangeLogGoesWithApproval)
{
    for (bool verify : {true, false}) {
        SCOPED_TRACE(verify ? "with the verify right" : "without the verify right");
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        grantAll("产品销售管理", "客户资料录入编辑", verify ? QStringList{} : QStringList{"verify"});
        whenModalShown([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        auto *clients = run<TClientForm>("客户资料录入编辑");
        ASSERT_NE(clients, nullptr);
        ASSERT_TRUE(clients->Query->Locate("CLIENT_RECORD_ID", QStringLiteral("C1")));
        QList<std::pair<bool, bool>> seen; // (审核[F3], 数据更改) while browsing, editing, browsing
        whenModalShownAs<TEditClientForm>([&](TEditClientForm *edit) {
            auto look = [&] { seen << std::pair{edit->button_Ok->isEnabled(), edit->button_Change->isEnabled()}; };
            look();
            edit->button_edit->click();
            look();
            edit->button_cancel->click();
            look();
            edit->button_close->click();
        });
        clients->button_edit->click();
        const QList<std::pair<bool, bool>> expected{{verify, verify}, {false, false}, {verify, verify}};
        EXPECT_EQ(seen, expected);
        clients->close();
        testhelpers::processEvents();
    }
}

// The client picker of the gift record dialog (menu "客户礼品赠送管理", 新增, "客户选择") and the
// client register each write their own rows into an empty client layout: the picker the first
// spare text field in slot 7, the register the client kind. The one that comes second finds
// rows and leaves them.
TEST_F(RealOpenersTest, ThePickerAndTheRegisterSeedAnEmptyClientLayoutWithTheirOwnRows)
{
    grantAll("产品销售管理", "产品销售收款管理"); // the menu's check before the gift window
    grantAll("产品销售管理", "客户礼品赠送管理"); // the gift window's own rights
    grantAll("产品销售管理", "客户资料录入编辑");
    auto slot7 = [this] {
        return db.value("SELECT FIELD_NAME || '|' || FIELD_DISPLAY_NAME || '|' || FIELD_FIND_TYPE || '|' || "
                        "FIELD_WIDTH || '|' || FIELD_ORDER_TYPE || '|' || (SELECT COUNT(*) FROM "
                        "SYS_CLIENT_FIELD_TABLE) FROM SYS_CLIENT_FIELD_TABLE WHERE FIELD_ORDER = 7")
            .toString();
    };
    bool picked = false;
    auto throughThePicker = [&] {
        findAllThenSort(); // the gift window's own find
        auto *gifts = run<TClientGiftForm>("客户礼品赠送管理");
        ASSERT_NE(gifts, nullptr);
        whenModalShownAs<TSelectClientGiftShowEditForm>([&](TSelectClientGiftShowEditForm *dialog) {
            dialog->Button_add->click();
            findAllThenSort(); // the picker's find as it shows
            whenModalShownAs<TSelectClientForm>([&](TSelectClientForm *picker) {
                picked = true;
                picker->button_close->click();
            });
            dialog->Button_Client->click();
            dialog->button_cancel->click();
            dialog->button_close->click();
        });
        gifts->button_add->click();
        gifts->close();
        testhelpers::processEvents();
    };
    auto throughTheRegister = [&] {
        whenModalShown([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        auto *clients = run<TClientForm>("客户资料录入编辑");
        ASSERT_NE(clients, nullptr);
        clients->close();
        testhelpers::processEvents();
    };
    const QString pickers = u8s("CLIENT_TEXT_FIELD1|客户类别|DT|50|是|10");
    const QString registers = u8s("CLIENT_KIND_NAME|客户类别|DT|20|是|10");
    for (bool pickerFirst : {true, false}) {
        SCOPED_TRACE(pickerFirst ? "the picker first" : "the register first");
        db.exec("DELETE FROM SYS_CLIENT_FIELD_TABLE");
        picked = false;
        pickerFirst ? throughThePicker() : throughTheRegister();
        EXPECT_EQ(slot7(), pickerFirst ? pickers : registers);
        pickerFirst ? throughTheRegister() : throughThePicker();
        EXPECT_EQ(slot7(), pickerFirst ? pickers : registers);
        EXPECT_TRUE(picked);
    }
}

// The menu opens the gift window on the browse right of the sale receipts; the window then
// enables add, edit and delete by the rights of its own program.
TEST_F(RealOpenersTest, TheGiftWindowTakesItsOwnRightsAfterTheMenusReceiptCheck)
{
    db.exec("INSERT INTO QX_CLIENT_GIFT_TABLE (GIFT_ID, CLIENT_RECORD_ID, GIFT_DATE, GIFT_NAME, GIFT_PRICE, "
            "GIFT_NUMBER, GIFT_MONEY, GIFT_INTEGRAL, STATUS) VALUES ('G1', 'C1', '2026-03-01', '茶叶', 5, 2, 10, 30, "
            "'未赠送')");
    struct Case
    {
        const char *what;
        bool receiptsBrowse, giftRights;
    };
    for (const Case &c : {Case{"receipts only", true, false}, Case{"receipts and gifts", true, true},
                          Case{"gifts without browsing the receipts", false, true}}) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        if (c.receiptsBrowse)
            grantAll("产品销售管理", "产品销售收款管理");
        else
            grant(u8s("产品销售管理"), u8s("产品销售收款管理"), "否");
        if (c.giftRights)
            grantAll("产品销售管理", "客户礼品赠送管理");
        responder.clear();
        if (!c.receiptsBrowse) {
            bool opened = false;
            whenModalShown([&opened](QDialog *d) { opened = true; d->reject(); }, 300);
            mainWindow().MenuItem(u8s("客户礼品赠送管理"))->trigger();
            testhelpers::processEvents();
            EXPECT_EQ(responder.texts(), QStringList{u8s("您没有在程序\"产品销售收款管理\"中的权限")});
            EXPECT_FALSE(opened);
            for (QWidget *w : QApplication::topLevelWidgets())
                EXPECT_FALSE(qobject_cast<TClientGiftForm *>(w) && w->isVisible());
            // The watch for a window that must not come ends, and is freed, before the test.
            QTest::qWait(400);
            testhelpers::processEvents();
            continue;
        }
        findAllThenSort();
        auto *gifts = run<TClientGiftForm>("客户礼品赠送管理");
        ASSERT_NE(gifts, nullptr);
        EXPECT_EQ(responder.texts(), QStringList());
        // Its opening find has closed: the keyboard is the window's again (the activation
        // arrives as a window-system event, later on a loaded machine).
        (void)QTest::qWaitFor([gifts] { return QApplication::activeWindow() == gifts; }, 5000);
        EXPECT_EQ(QApplication::activeWindow(), gifts);
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && gifts->isAncestorOf(focus));
        EXPECT_EQ(gifts->button_add->isEnabled(), c.giftRights);
        EXPECT_EQ(gifts->button_edit->isEnabled(), c.giftRights);
        EXPECT_EQ(gifts->button_delete->isEnabled(), c.giftRights);
        gifts->close();
        testhelpers::processEvents();
    }
}

// A code-table window opened from the menu holds the keyboard focus in its tree, the box its
// show names, so a key typed at once reaches it.
TEST_F(RealOpenersTest, ACodeTableWindowOpensWithTheFocusInItsTree)
{
    for (const char *caption : {"客户区域资料录入编辑", "产品类别资料录入编辑"}) {
        SCOPED_TRACE(caption);
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        grantAll("基本数据录入编辑", caption);
        auto *window = run<TCodeTreeForm>(caption);
        ASSERT_NE(window, nullptr);
        testhelpers::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), window);
        EXPECT_EQ(QApplication::focusWidget(), window->QXTreeView);
        window->close();
        testhelpers::processEvents();
    }
}

// The sale bill management window and the receipt management window, opened from the menu on
// an empty client layout, write the register's ten rows with the client kind 50 wide.
TEST_F(RealOpenersTest, TheSaleWindowsSeedAnEmptyClientLayoutWithTheKind50Wide)
{
    ASSERT_TRUE(SaveSetting(u8s("销售收款方式"), "1"));
    grantAll("产品销售管理", "产品销售单据管理");
    grantAll("产品销售管理", "产品销售收款管理");
    // FIELD_NAME|caption|type|find|width|display width|order|sortable, in FIELD_ORDER.
    const QStringList expected = {
        u8s("CLIENT_ID|客户编号|String|T|20|13|1|是"),
        u8s("CLIENT_NAME|客户名称|String|T|50|30|2|是"),
        u8s("CLIENT_REGION_NAME|客户区域|String|T|20|20|3|"),
        u8s("CLIENT_RELATION_NAME|联系人员|String|T|20|20|4|"),
        u8s("CLIENT_PHONE|联系电话|String|T|60|20|5|"),
        u8s("CLIENT_TEXT_FIELD4|邮编|String|T|50|10|6|"),
        u8s("CLIENT_KIND_NAME|客户类别|String|DT|50|20|7|是"),
        u8s("CLIENT_EMPLOYEE_NAME|主管员工|String|DT|20|20|8|是"),
        u8s("CLIENT_ADD|客户地址|String|DT|120|60|21|是"),
        u8s("CLIENT_TEXT_NOTE|客户备注|String|T|160|80|26|"),
    };
    auto rows = [this] {
        QStringList out;
        auto q = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_CLIENT_FIELD_TABLE ORDER BY FIELD_ORDER");
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (const char *f : {"FIELD_NAME", "FIELD_DISPLAY_NAME", "FIELD_TYPE", "FIELD_FIND_TYPE", "FIELD_WIDTH",
                                  "FIELD_DISPLAY_WIDTH", "FIELD_ORDER", "FIELD_ORDER_TYPE"})
                cells << q->FieldByName(QString::fromLatin1(f))->AsString();
            out << cells.join('|');
        }
        return out;
    };
    for (const char *menu : {"产品销售单据管理", "产品销售收款管理"}) {
        SCOPED_TRACE(menu);
        db.exec("DELETE FROM SYS_CLIENT_FIELD_TABLE");
        whenModalShown([](QDialog *find) { clickButton(find, u8s("全部数据")); });
        QWidget *window = QString::fromUtf8(menu) == u8s("产品销售收款管理")
                              ? static_cast<QWidget *>(run<TPayMoneyForm>(menu))
                              : static_cast<QWidget *>(run<TSellEndproductForm>(menu));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(rows(), expected);
        window->close();
        testhelpers::processEvents();
    }
}

// The partner pickers of the payment and receipt dialogs refuse a delete with their own words
// and in their own order: a partner with one kind of dependent row is refused with that kind's
// message, one with several with the first of them in the picker's order; a partner with none
// goes; the edit window the picker opens refuses as the picker. The register names its own
// first reason for the same partner.
TEST_F(RealOpenersTest, EachPartnerPickerRefusesADeleteWithItsOwnFirstReason)
{
    ASSERT_TRUE(SaveSetting(u8s("采购付款方式"), "2"));
    ASSERT_TRUE(SaveSetting(u8s("销售收款方式"), "2"));
    struct Use
    {
        const char *table, *key, *message;
    };
    struct Family
    {
        const char *paymentMenu, *group, *registerMenu, *table, *prefix;
        std::vector<Use> uses;     // the picker's, in its order
        const char *registerFirst; // the register's first reason for all uses but the first
    };
    const Family families[] = {
        {"产品采购付款管理", "产品采购管理", "厂商资料录入编辑", "QX_PROVIDER_TABLE", "PROVIDER",
         {{"QX_STOCK_PAY_MONEY_TABLE", "STOCK_PAY_RECORD_ID", "有给该厂商的付款资料,不能删除该厂商资料"},
          {"QX_PROVIDER_DEMAND_TABLE", "DEMAND_RECORD_ID", "有该厂商的厂商相关事物资料,不能删除该厂商资料"},
          {"QX_PROVIDER_TRUCK_TABLE", "TRUCK_RECORD_ID", "有该厂商的厂商联系人员资料,不能删除该厂商资料"},
          {"QX_STOCK_MASTER_TABLE", "BILL_RECORD_ID", "有该厂商的产品采购资料,不能删除该厂商资料"}},
         "有该厂商产品采购单据,不能删除该厂商资料"},
        {"产品销售收款管理", "产品销售管理", "客户资料录入编辑", "QX_CLIENT_TABLE", "CLIENT",
         {{"QX_SELL_PAY_MONEY_TABLE", "SELL_PAY_RECORD_ID", "有给该客户的收款资料,不能删除该客户资料"},
          {"QX_CLIENT_DEMAND_TABLE", "DEMAND_RECORD_ID", "有该客户的客户相关事物资料,不能删除该客户资料"},
          {"QX_CLIENT_TRUCK_TABLE", "TRUCK_RECORD_ID", "有该客户的客户联系人员资料,不能删除该客户资料"},
          {"QX_SELL_MASTER_TABLE", "BILL_RECORD_ID", "有该客户产品销售单据,不能删除该客户资料"},
          {"QX_CLIENT_GIFT_TABLE", "GIFT_ID", "有该客户的礼品赠送资料,不能删除该客户资料"}},
         "有该客户的礼品赠送资料,不能删除该客户资料"},
    };
    const QString question = u8s("请确认是否删除 ?");
    for (const Family &f : families) {
        const QString prefix = QString::fromLatin1(f.prefix);
        SCOPED_TRACE(f.prefix);
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        grantAll(f.group, f.paymentMenu);
        grantAll(f.group, f.registerMenu);
        // One partner per kind of dependent row, one with all kinds but the first, one with
        // all, one with none; `named`: the use the picker names (-1: the partner goes).
        struct Partner
        {
            QString id;
            std::vector<int> uses;
            int named;
        };
        std::vector<Partner> partners;
        const int kinds = int(f.uses.size());
        std::vector<int> all, rest;
        for (int u = 0; u < kinds; ++u) {
            partners.push_back({QStringLiteral("U%1").arg(u), {u}, u});
            all.push_back(u);
            if (u > 0)
                rest.push_back(u);
        }
        partners.push_back({QStringLiteral("UR"), rest, 1});
        partners.push_back({QStringLiteral("UA"), all, 0});
        partners.push_back({QStringLiteral("UF"), {}, -1});
        for (const Partner &p : partners) {
            db.execValues(QString("INSERT INTO %1 (%2_RECORD_ID, %2_ID, %2_NAME, %2_REGION_ID, STATUS) "
                                  "VALUES (?, ?, ?, '001', ?)").arg(f.table, prefix),
                          {p.id, p.id, p.id, u8s("未审核")});
            for (int u : p.uses)
                db.execValues(QString("INSERT INTO %1 (%2_RECORD_ID, %3) VALUES (?, ?)")
                                  .arg(f.uses[std::size_t(u)].table, prefix, f.uses[std::size_t(u)].key),
                              {p.id, p.id + QString::number(u)});
        }

        whenModalShown([](QDialog *find) { clickButton(find, u8s("全部数据")); });
        auto *payments = run<TPayMoneyForm>(f.paymentMenu);
        ASSERT_NE(payments, nullptr);
        QHash<QString, QStringList> said;
        auto deleteCurrent = [&](TQXQuery *list, QAbstractButton *button, const QString &id) {
            if (!list->Locate(prefix + "_RECORD_ID", id))
                return QStringList{QStringLiteral("not listed")};
            const int before = responder.count();
            responder.answer(ui::MessageAnswer::Yes);
            button->click();
            return responder.texts().mid(before);
        };
        whenModalShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *dialog) {
            findAllThenSort(); // the picker's find
            whenModalShownAs<TSelectPartnerForm>([&](TSelectPartnerForm *picker) {
                for (const Partner &p : partners)
                    said[p.id] = deleteCurrent(picker->Query, picker->button_delete, p.id);
                // The edit window the picker opens deletes with the picker's refusals.
                ASSERT_TRUE(picker->Query->Locate(prefix + "_RECORD_ID", QStringLiteral("UR")));
                whenModalShownAs<TEditPartnerForm>([&](TEditPartnerForm *edit) {
                    edit->button_cancel->click(); // 编辑 opens it editing
                    said[QStringLiteral("edit window")] = deleteCurrent(edit->EditDataSet, edit->button_delete,
                                                                       QStringLiteral("UR"));
                    edit->button_close->click();
                });
                picker->button_edit->click();
                picker->button_close->click();
            });
            dialog->Button_Provider->click();
            dialog->button_cancel->click();
            dialog->button_close->click();
        });
        payments->button_add->click();
        for (const Partner &p : partners) {
            QStringList expected{question};
            if (p.named >= 0)
                expected << u8s(f.uses[std::size_t(p.named)].message);
            EXPECT_EQ(said.value(p.id), expected) << p.id.toStdString();
            EXPECT_EQ(db.value(QString("SELECT COUNT(*) FROM %1 WHERE %2_RECORD_ID = :R").arg(f.table, prefix), {{"R", p.id}})
                          .toInt(),
                      p.named < 0 ? 0 : 1)
                << p.id.toStdString();
        }
        EXPECT_EQ(said.value(QStringLiteral("edit window")), (QStringList{question, u8s(f.uses[1].message)}));
        payments->close();
        testhelpers::processEvents();

        whenModalShown([](QDialog *sort) { clickButton(sort, u8s("确定")); });
        auto *partnerRegister = run<TPartnerForm>(f.registerMenu);
        ASSERT_NE(partnerRegister, nullptr);
        EXPECT_EQ(deleteCurrent(partnerRegister->Query, partnerRegister->button_delete, QStringLiteral("UR")),
                  (QStringList{question, u8s(f.registerFirst)}));
        partnerRegister->close();
        testhelpers::processEvents();
    }
}

// The summary, statistics and line query windows of the sales, purchases and in/out menus,
// each run from its menu command with and without the print right: 打印F11 is enabled exactly
// with the right, and without it F11 opens no chooser; the keys of the editing commands
// (F5 to F9), whose buttons these read-only windows hide, open nothing and start no edit. F10
// opens the find dialog, so the keys do reach the window.
TEST_F(RealOpenersTest, TheAnalysisWindowsPrintOnlyWithThePrintRightAndTheirHiddenKeysDoNothing)
{
    struct TWindowCase
    {
        const char *Group, *Program, *FormKey;
    };
    const TWindowCase windows[] = {
        {"产品销售管理", "产品销售分类统计报表", "SellEndproductTypeSumForm"},
        {"产品销售管理", "产品销售分区统计报表", "SellClientRegionSumForm"},
        {"产品采购管理", "产品采购单据统计报表", "StockProviderSumForm"},
        {"其它入出库管理", "产品入出库明细查询管理", "IntoOutEndproductQueryForm"},
        {"其它入出库管理", "产品入出库分类查询管理", "IntoOutTypeQueryForm"},
        {"其它入出库管理", "产品入出库明细统计报表", "IntOutSumForm"},
        {"其它入出库管理", "产品入出库分类统计报表", "IntOutTypeSumForm"},
        {"其它入出库管理", "产品入出库单据统计报表", "IntOutBillSumForm"},
    };
    // Every modal window that comes up meanwhile is answered: the find with all data, any other
    // (the sort question) with 确定.
    auto answerAll = [] {
        auto *timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [] {
            QWidget *up = QApplication::activeModalWidget();
            if (!up || !up->isVisible())
                return;
            if (!clickButton(up, u8s("全部数据")))
                clickButton(up, u8s("确定"));
        });
        timer->start();
        return timer;
    };
    // Whether a key at the window's grid brings up a modal window (closed at once).
    auto keyOpens = [](QWidget *window, QWidget *grid, int key) {
        bool opened = false;
        whenModalShown([&opened](QDialog *d) { opened = true; d->done(QDialog::Rejected); }, 100);
        QApplication::setActiveWindow(window);
        window->activateWindow();
        grid->setFocus();
        testhelpers::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key(key));
        QTest::qWait(150);
        testhelpers::processEvents();
        return opened;
    };
    for (bool printRight : {true, false})
        for (const TWindowCase &c : windows) {
            SCOPED_TRACE(std::string(c.Program) + (printRight ? " with the print right" : " without it"));
            db.exec("DELETE FROM SYS_RIGHT_TABLE");
            grantAll(c.Group, c.Program, printRight ? QStringList{} : QStringList{"print"});
            if (form) {
                form->close();
                form.reset();
                testhelpers::processEvents();
            }
            QTimer *answers = answerAll();
            QAction *item = mainWindow().MenuItem(u8s(c.Program));
            ASSERT_NE(item, nullptr);
            item->trigger();
            testhelpers::processEvents();
            QWidget *window = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String(c.FormKey))
                    window = w;
            answers->stop();
            delete answers;
            testhelpers::processEvents();
            ASSERT_NE(window, nullptr);
            auto *print = window->findChild<QAbstractButton *>(QStringLiteral("button_print"));
            ASSERT_NE(print, nullptr);
            EXPECT_TRUE(print->isVisible());
            EXPECT_EQ(print->isEnabled(), printRight);
            QWidget *grid = nullptr;
            for (TQXNDBGrid *g : window->findChildren<TQXNDBGrid *>())
                if (g->isVisible())
                    grid = g;
            ASSERT_NE(grid, nullptr);
            // The list the grid shows.
            TDataSet *query = nullptr;
            if (auto *base = dynamic_cast<TQXDForm *>(window))
                query = base->Query;
            else if (auto *analyze = dynamic_cast<TQXAnalyzeForm *>(window))
                query = analyze->Query;
            ASSERT_NE(query, nullptr);
            const TDataSetState before = query->State();
            EXPECT_TRUE(keyOpens(window, grid, Qt::Key_F10));
            for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9}) {
                SCOPED_TRACE(key);
                EXPECT_FALSE(keyOpens(window, grid, key));
                EXPECT_EQ(query->State(), before);
            }
            if (!printRight) {
                EXPECT_FALSE(keyOpens(window, grid, Qt::Key_F11));
            }
            window->close();
            testhelpers::processEvents();
        }
}

} // namespace

// A line query's tree picker belongs to the query window, which its find dialog blocks while
// it is up: after the pick the keys go back to the find dialog, its value box holds the focus,
// and F3 typed there runs the find over the picked node.
TEST_F(RealOpenersTest, AfterAFindsTreePickerClosesTheKeysGoBackToTheFindDialog)
{
    db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('002', '华南', 'G001', 2)");
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, STATUS) "
            "VALUES ('C2', 'K02', '乙公司', '002', '未审核')");
    db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001', '五金', 'G001', 1), ('002', '电器', 'G001', 2)");
    db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001', '赠品入库', 'G001', 1), ('002', '报损出库', 'G001', 2)");
    db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, PROVIDER_REGION_ID) "
            "VALUES ('V', 'V01', '甲厂', '001')");
    // Two bills of each family, one under the first node of each tree and one under the second.
    for (int i = 1; i <= 2; ++i) {
        const QString n = QString::number(i), node = QStringLiteral("00%1").arg(i);
        db.execValues("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, BILL_DATE, STATUS, "
                      "CLIENT_RECORD_ID, CLIENT_REGION_ID) VALUES (?, ?, '销售出库', '2026-03-01', '未审核', ?, ?)",
                      {"S" + n, "XS" + n, "C" + n, node});
        db.execValues("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, BILL_DATE, STATUS, "
                      "PROVIDER_RECORD_ID, PROVIDER_REGION_ID) VALUES (?, ?, '采购入库', '2026-03-01', '未审核', "
                      "'V', '001')",
                      {"B" + n, "CG" + n});
        db.execValues("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, INTO_TYPE_ID, "
                      "BILL_DATE, STATUS) VALUES (?, ?, '入库单据', ?, '2026-03-01', '未审核')",
                      {"I" + n, "RK" + n, node});
        for (const char *stem : {"SELL", "STOCK"})
            db.execValues(QStringLiteral("INSERT INTO QX_%1_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                                         "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, "
                                         "DETAIL_%1_NUMBER) VALUES (?, 1, ?, 'A', '螺丝', '个', 2)")
                              .arg(QLatin1String(stem)),
                          {QString::fromLatin1(stem == QLatin1String("SELL") ? "S" : "B") + n, node});
        db.execValues("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, "
                      "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER) "
                      "VALUES (?, 1, '001', 'A', '螺丝', '个', 2)",
                      {"I" + n});
    }
    struct Case
    {
        const char *caption, *field, *picked, *bill;
    };
    const Case cases[] = {
        {"产品销售分类查询管理", "客户区域", "华东", "XS1"},
        {"产品采购分区查询管理", "产品类别", "五金", "CG1"},
        {"产品入出库明细查询管理", "入出库类别", "赠品入库", "RK1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        const TProgramWindowInfo *info = FindProgramWindow(u8s(c.caption));
        ASSERT_NE(info, nullptr);
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        grantAll(info->ComposeName.toUtf8().constData(), c.caption);
        findAllThenSort();
        auto *window = run<TQXDForm>(c.caption);
        ASSERT_NE(window, nullptr);
        responder.clear();
        bool confirmed = false;
        whenModalShownAs<TQXFindForm>([&](TQXFindForm *f) {
            testhelpers::DialogClosing closing{f};
            f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u8s(c.field)));
            ASSERT_TRUE(f->DateEdit->isVisible());
            pickFirstRegion();
            QTest::mouseClick(f->DateEdit->Button(), Qt::LeftButton);
            EXPECT_EQ(f->DateEdit->text(), u8s(c.picked));
            // The activation comes back as a window-system event, later on a loaded machine.
            (void)QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }, 5000);
            EXPECT_EQ(QApplication::activeWindow(), f);
            EXPECT_EQ(QApplication::focusWidget(), f->DateEdit);
            ASSERT_TRUE(clickButton(f, u8s("增加")));
            // The sort question that follows the find.
            whenModalShownAs<TSelectItemForm>([](TSelectItemForm *sort) { clickButton(sort, u8s("确定")); });
            if (QWidget *focus = QApplication::focusWidget(); focus && focus->window() == f)
                QTest::keyClick(focus, Qt::Key_F3);
            confirmed = !f->isVisible();
        });
        window->button_find->click();
        testhelpers::processEvents();
        EXPECT_TRUE(confirmed);
        EXPECT_EQ(responder.texts(), QStringList());
        ASSERT_EQ(window->Query->RecordCount(), 1);
        EXPECT_EQ(window->Query->FieldByName("BILL_ID")->AsString(), u8s(c.bill));
        window->close();
        testhelpers::processEvents();
    }
}
