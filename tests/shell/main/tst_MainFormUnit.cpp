/*
 * Drives the main window the way a user does, through menu items, tool buttons, panel icons and
 * close requests, and checks the windows made, the messages shown and the list of open windows.
 * Most tests grant rights, build the form, trigger a command and then let pending events run,
 * because closing a window and freeing it are separate steps. Several also change program-wide
 * values such as IsAdministrator, SaleReceiptMode or the window registrations. Those registrations
 * outlive the form, so a test that adds a key outside the fixture's own list clears it before it
 * ends.
 */
#include "MainTestSupport.h"

#include "Fun/QXFileUnit.h"
#include "component/controls/QXButtonUnit.h"
#include "shell/forms/QXBaseFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <QToolButton>

using testhelpers::processEvents;

namespace {
const QString kPurchaseBills = QStringLiteral("产品采购单据管理");
const QString kPurchase = QStringLiteral("产品采购管理");
const QString kNoPurchaseRight = QStringLiteral("您没有在程序\"产品采购单据管理\"中的权限");
} // namespace

TEST_F(MainFormTest, OpeningAWindowTwiceBringsTheFirstForwardAndListsItOnce)
{
    grant(kPurchase, kPurchaseBills);
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    form->MenuItem(kPurchaseBills)->trigger();
    // A QPointer is held instead of a plain pointer because the test later checks that the closed
    // window has really been destroyed.
    QPointer<QWidget> first = last.value("StockEndproductForm");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), form.get());
    first->showMinimized();
    processEvents();
    // A minimised window keeps its place in the list and only loses its Shown mark; the
    // notification needs the event loop, hence processEvents before this check.
    EXPECT_FALSE(form->QXMain->Children().front().Shown);

    // The menu again, then the tool button: the same window comes forward.
    form->MenuItem(kPurchaseBills)->trigger();
    form->ToolButton(kPurchaseBills)->click();
    processEvents();
    // The factory count is the proof that the second and third command reused the window: a
    // replacement would raise it to 2 even if the list still held one entry.
    EXPECT_EQ(made.value("StockEndproductForm"), 1);
    EXPECT_FALSE(first->isMinimized());
    ASSERT_EQ(form->QXMain->Count(), 1);
    QMenu *windows = form->QXMain->WindowMenu();
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->title(), QStringLiteral("打开的窗口"));
    EXPECT_TRUE(windows->menuAction()->isVisible());
    ASSERT_EQ(windows->actions().size(), 1);
    EXPECT_EQ(windows->actions().front()->text(), kPurchaseBills);

    // Choosing the window in the list brings it forward too.
    windows->actions().front()->trigger();
    EXPECT_EQ(made.value("StockEndproductForm"), 1);

    // Closed: the list and the window menu are empty; opened again: one entry, not two.
    first->close();
    processEvents();
    // Being null here means that the window was freed, not just hidden, and the list entry must
    // have gone with it.
    EXPECT_FALSE(first);
    EXPECT_EQ(form->QXMain->Count(), 0);
    EXPECT_FALSE(windows->menuAction()->isVisible());
    form->MenuItem(kPurchaseBills)->trigger();
    EXPECT_EQ(made.value("StockEndproductForm"), 2);
    // The menu pointer fetched before the close is used again here, so the test also relies on the
    // window menu being hidden while empty and not rebuilt as a new object.
    EXPECT_EQ(windows->actions().size(), 1);
    EXPECT_EQ(responder.count(), 0) << responder.texts().join("|").toStdString();
    last.value("StockEndproductForm")->close();
    processEvents();
}

TEST_F(MainFormTest, WithoutTheBrowseRightMenuToolButtonAndIconsRefuseAlike)
{
    // The user has a row for this program whose browse value says no, so the refusal comes from
    // the value and not from a missing row.
    grant(kPurchase, kPurchaseBills, "否");
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    form->MenuItem(kPurchaseBills)->trigger();
    form->ToolButton(kPurchaseBills)->click();
    form->ShowPanel(2);
    QTest::mouseDClick(form->PanelIcon(2, kPurchaseBills), Qt::LeftButton);
    form->ShowPanel(4);
    QTest::mouseDClick(form->PanelIcon(4, kPurchaseBills), Qt::LeftButton);
    // Four attempts were made: menu item, tool button, and one icon each on panels 2 and 4. Each
    // has to give the same single message, which makes four equal texts.
    EXPECT_EQ(responder.texts(), QStringList(4, kNoPurchaseRight));
    EXPECT_EQ(made.value("StockEndproductForm"), 0);
    EXPECT_EQ(form->QXMain->Count(), 0);
}

// The gift window's menu item asks for the browse right of the sale receipts; the gift
// program's own row is not read.
TEST_F(MainFormTest, GiftWindowIsGovernedByTheSaleReceipts)
{
    const QString sale = QStringLiteral("产品销售管理");
    auto form = makeForm();
    grant(sale, QStringLiteral("客户礼品赠送管理"));
    form->MenuItem(QStringLiteral("客户礼品赠送管理"))->trigger();
    EXPECT_EQ(responder.texts(),
              QStringList{QStringLiteral("您没有在程序\"产品销售收款管理\"中的权限")});
    EXPECT_EQ(made.value("ClientGiftForm"), 0);
    // The form already exists when this right is added, so the next trigger passes only if the
    // right is looked up at the time of the command and not remembered from construction.
    grant(sale, QStringLiteral("产品销售收款管理"));
    form->MenuItem(QStringLiteral("客户礼品赠送管理"))->trigger();
    EXPECT_EQ(made.value("ClientGiftForm"), 1);
    last.value("ClientGiftForm")->close();
    processEvents();
}

TEST_F(MainFormTest, ItemsWhoseWindowIsNotPartOfTheProgramAreDisabled)
{
    auto form = makeForm();
    EXPECT_TRUE(form->MenuItem(kPurchaseBills)->isEnabled());
    EXPECT_FALSE(form->MenuItem(QStringLiteral("公司部门资料录入编辑"))->isEnabled());
    // The same missing window has to disable the icon as well as the menu item; the backup button
    // below shows that system commands are not caught by this.
    EXPECT_FALSE(form->PanelIcon(5, QStringLiteral("公司部门资料录入编辑"))->isEnabled());
    EXPECT_FALSE(form->ToolButton(QStringLiteral("产品采购付款管理"))->isEnabled());
    EXPECT_TRUE(form->ToolButton(QStringLiteral("数据备份"))->isEnabled());
    // Pins the number of entries in the window table, so adding or removing a program window means
    // changing this number too.
    EXPECT_EQ(ProgramWindowTable().size(), 41);
}

TEST_F(MainFormTest, ExitIsRefusedWhileAProgramWindowIsOpen)
{
    grant(kPurchase, kPurchaseBills);
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    form->MenuItem(kPurchaseBills)->trigger();
    // QWidget::close returns false when the close event was ignored, so this covers the refusal
    // itself and the next line its visible effect.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(responder.texts(),
              QStringList{QStringLiteral("请先关闭打开的全部子程序后,才能退出系统")});
    // The menu's exit and the tool button are refused the same way.
    form->MenuItem(QStringLiteral("退出[T]"))->trigger();
    form->ToolButton(QStringLiteral("关闭系统"))->click();
    // One message came from close, one from the menu and one from the tool button. The count stays
    // at 3 after the successful close below, which shows that the exit then asks nothing.
    EXPECT_EQ(responder.count(), 3);
    EXPECT_TRUE(form->isVisible());

    last.value("StockEndproductForm")->close();
    processEvents();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(responder.count(), 3);
}

// Fault mended: the application's quit closes a program window and then the main window in
// one go; the closed window stayed listed until it was freed later, and the main window
// refused with the exit message naming no open window. Only the windows still open count.
TEST_F(MainFormTest, TheExitCountsOnlyTheWindowsStillOpen)
{
    grant(kPurchase, kPurchaseBills);
    grant(QStringLiteral("产品销售管理"), QStringLiteral("产品销售单据管理"));
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    form->MenuItem(kPurchaseBills)->trigger();
    form->MenuItem(QStringLiteral("产品销售单据管理"))->trigger();
    ASSERT_EQ(form->QXMain->Count(), 2);
    // The newest closed, the older one still open: refused.
    last.value("SellEndproductForm")->close();
    // No events are processed after closing the sale window, so it may still be in the list; the
    // refusal must be due to the purchase window alone.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("请先关闭打开的全部子程序后,才能退出系统")});
    // Both closed, neither freed yet: the main window closes.
    last.value("StockEndproductForm")->close();
    // OpenChildren is checked instead of Count because a closed window can stay listed until it is
    // freed, and the exit depends on the former.
    EXPECT_EQ(form->QXMain->OpenChildren(), 0);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(responder.count(), 1);
    processEvents();
}

// Fault mended: destroying the main window with a program window open (the application
// ending without closing its windows) crashed: the window's destructor released its lock on
// the menu of a main window half destroyed. The main window frees its windows first.
TEST_F(MainFormTest, TheMainWindowDestroyedWithAProgramWindowOpenFreesItFirst)
{
    // Replaces the fixture's plain QWidget with a real program form, because the case needs a
    // window that locks the main menu while it lives.
    RegisterProgramWindow(QStringLiteral("ProviderForm"), OwnedWindow<TQXAppForm>);
    grant(kPurchase, QStringLiteral("厂商资料录入编辑"));
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    // The count is taken after the main window is built and before the program window opens, so
    // the test compares with a known starting value and does not assume zero.
    const int locks = MainMenuLockCount;
    form->MenuItem(QStringLiteral("厂商资料录入编辑"))->trigger();
    processEvents();
    ASSERT_EQ(form->QXMain->Count(), 1) << responder.texts().join('/').toStdString();
    QPointer<QWidget> window = form->QXMain->Children().front().Handle;
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_NE(MainMenuLockCount, locks); // the open window locks the menu
    // Destroys the main window without closing anything first. Both checks below matter: the child
    // has to be gone, and its lock has to be given back exactly once.
    form.reset();
    EXPECT_FALSE(window);
    EXPECT_EQ(MainMenuLockCount, locks);
}

// An open sale-side window locks the sale side: the icons of locked items say so and open
// nothing (the sale bill icon asks its tool button, the others their menu item); once the
// window is closed the same icons open their windows.
TEST_F(MainFormTest, IconsOfItemsTheMenuLockDisabledSayCloseTheOthers)
{
    const QString sale = QStringLiteral("产品销售管理");
    const QString clients = QStringLiteral("客户资料录入编辑");
    const QString saleBills = QStringLiteral("产品销售单据管理");
    const QString receipts = QStringLiteral("产品销售收款管理");
    RegisterProgramWindow(QStringLiteral("ClientForm"), OwnedWindow<TQXAppForm>);
    registerWindow(QStringLiteral("SellPayMoneyForm"));
    for (const QString &program : {clients, saleBills, receipts})
        grant(sale, program);
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    form->MenuItem(clients)->trigger();
    processEvents();
    ASSERT_EQ(form->QXMain->Count(), 1) << responder.texts().join('/').toStdString();
    QPointer<QWidget> window = form->QXMain->Children().front().Handle;
    // These two are preconditions: without the lock in force the icons would open their windows
    // and the messages expected below would never be tried.
    ASSERT_FALSE(form->ToolButton(saleBills)->isEnabled());
    ASSERT_FALSE(form->MenuItem(receipts)->isEnabled());

    form->ShowPanel(1);
    for (const QString &icon : {saleBills, receipts}) {
        // Cleared for each icon, so that each one has to produce its own message and a silent icon
        // cannot hide behind the text of the other.
        responder.clear();
        QTest::mouseDClick(form->PanelIcon(1, icon), Qt::LeftButton);
        EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("请先关闭打开的其它窗口")})
            << icon.toStdString();
    }
    EXPECT_EQ(made.value("SellEndproductForm"), 0);
    EXPECT_EQ(made.value("SellPayMoneyForm"), 0);
    EXPECT_EQ(form->QXMain->Count(), 1);

    window->close();
    processEvents();
    // The client window has to be freed before the icons are tried again, since the second half of
    // the test depends on its lock being released.
    ASSERT_FALSE(window);
    responder.clear();
    // Both windows can open one after the other because the factories make plain widgets, which
    // take no menu lock as the client form did.
    for (const QString &icon : {saleBills, receipts})
        QTest::mouseDClick(form->PanelIcon(1, icon), Qt::LeftButton);
    EXPECT_EQ(responder.count(), 0) << responder.texts().join('/').toStdString();
    EXPECT_EQ(made.value("SellEndproductForm"), 1);
    EXPECT_EQ(made.value("SellPayMoneyForm"), 1);
    for (const char *key : {"SellEndproductForm", "SellPayMoneyForm"})
        last.value(QString::fromLatin1(key))->close();
    processEvents();
    // TearDown does not clear these two keys, and the receipts factory captures the fixture, so it
    // must not stay registered after the test.
    RegisterProgramWindow(QStringLiteral("ClientForm"), {});
    RegisterProgramWindow(QStringLiteral("SellPayMoneyForm"), {});
}

TEST_F(MainFormTest, WhileTheDeletionWindowIsOpenOtherWindowsAreRefused)
{
    grant(kPurchase, kPurchaseBills);
    auto form = makeForm();
    // The flag is set by hand, with no system window open, to test the check alone. The right was
    // granted above, so a refusal can only come from the flag.
    form->QXMain->SystemWindowOpen = true;
    form->MenuItem(kPurchaseBills)->trigger();
    EXPECT_EQ(responder.texts(),
              QStringList{QStringLiteral("当数据备份与恢复窗口打开时,不能打开其它的窗口")});
    EXPECT_EQ(made.value("StockEndproductForm"), 0);
}

TEST_F(MainFormTest, SystemCommandsWithAWindowOpenSayCloseTheOthers)
{
    grant(kPurchase, kPurchaseBills);
    auto form = makeForm();
    form->MenuItem(kPurchaseBills)->trigger();
    struct Case
    {
        // One command run with a window open: the menu caption, whether the user is an
        // administrator, and the messages expected in order.
        const char *item;
        bool admin;
        QStringList texts;
    };
    const QString closeOthers = QStringLiteral("请先关闭其它的窗口");
    const Case cases[] = {
        {"数据备份", false, {closeOthers}},
        {"数据恢复", true, {closeOthers}},
        {"数据恢复", false, {QStringLiteral("只有系统管理员才能有恢复数据库的权限"), closeOthers}},
        {"数据修复", true, {closeOthers}},
        {"单据编号方式和收付款设置", true, {closeOthers}},
    };
    for (const Case &c : cases) {
        responder.clear();
        // Changed while the same form stays open, so the two restore cases differ only if the
        // command reads the value when it runs.
        IsAdministrator = c.admin;
        const QString item = QString::fromUtf8(c.item);
        // Items whose window is not yet part of the program are disabled: run the handler.
        if (item == QStringLiteral("数据修复"))
            form->DataRebuildClick();
        else if (item == QStringLiteral("单据编号方式和收付款设置"))
            form->SetAutoIDClick();
        else
            form->MenuItem(item)->trigger();
        EXPECT_EQ(responder.texts(), c.texts) << c.item << " admin " << c.admin;
    }
    last.value("StockEndproductForm")->close();
    processEvents();
}

TEST_F(MainFormTest, NumberingSettingsAreForAdministratorsOnly)
{
    bool ran = false;
    RegisterProgramWindow(SystemFormKey::SetAutoID, [&](const TProgramWindowContext &) {
        ran = true;
        auto *dialog = new QDialog;
        // The timer fires once the dialog's event loop runs and then accepts it, standing in for
        // the user; without it the command would wait for input. Using the dialog as context drops
        // the call if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [dialog] {
            SaleReceiptMode = 0;
            dialog->accept();
        });
        return dialog;
    });
    auto form = makeForm();
    form->MenuItem(QStringLiteral("单据编号方式和收付款设置"))->trigger();
    EXPECT_FALSE(ran);
    EXPECT_EQ(responder.texts(),
              QStringList{QStringLiteral("您没有在程序\"单据编号方式和收付款设置\"中的权限")});
    IsAdministrator = true;
    form->MenuItem(QStringLiteral("单据编号方式和收付款设置"))->trigger();
    EXPECT_TRUE(ran);
    // The changed receipt mode is applied when the window has closed.
    EXPECT_FALSE(form->MenuItem(QStringLiteral("产品销售收款管理"))->isVisible());
    // The factory refers to the local variable ran, so it has to be unregistered before the test
    // returns.
    RegisterProgramWindow(SystemFormKey::SetAutoID, {});
}

// One pair of stored modes and what should be visible under it. A null pointer leaves the setting
// unsaved, whereas an empty string saves it with an empty value; these are different inputs.
struct PaymentModeCase
{
    const char *sale;     // nullptr: no row
    const char *purchase;
    bool saleShown;
    bool purchaseShown;
};

class PaymentModeTest : public MainFormTest,
                        public ::testing::WithParamInterface<PaymentModeCase>
{
};

TEST_P(PaymentModeTest, ReceiptAndPaymentItemsFollowTheirModes)
{
    const PaymentModeCase c = GetParam();
    // The settings are saved before makeForm, so the main window finds them when it is built.
    if (c.sale) {
        ASSERT_TRUE(SaveSetting(QStringLiteral("销售收款方式"), QString::fromUtf8(c.sale)));
    }
    if (c.purchase) {
        ASSERT_TRUE(SaveSetting(QStringLiteral("采购付款方式"), QString::fromUtf8(c.purchase)));
    }
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    EXPECT_EQ(SaleReceiptMode != 0, c.saleShown);
    const QString receipts = QStringLiteral("产品销售收款管理");
    const QString payments = QStringLiteral("产品采购付款管理");
    // isVisible is true only when all parents are shown too, so the form is shown and the panel
    // brought forward before its icons and links are checked.
    form->ShowPanel(1);
    EXPECT_EQ(form->MenuItem(receipts)->isVisible(), c.saleShown);
    EXPECT_EQ(form->MenuItem(QStringLiteral("产品销售收款统计报表"))->isVisible(), c.saleShown);
    EXPECT_EQ(form->ToolButton(receipts)->isVisible(), c.saleShown);
    EXPECT_EQ(form->PanelIcon(1, receipts)->isVisible(), c.saleShown);
    EXPECT_EQ(form->PanelLink(1, QStringLiteral("产品销售收款统计报表"))->isVisible(), c.saleShown);
    // The gift link and icon stay visible in both modes. They show that a hidden receipts item was
    // hidden by its mode and not because the whole panel was out of sight.
    EXPECT_TRUE(form->PanelLink(1, QStringLiteral("客户礼品赠送统计报表"))->isVisible());
    EXPECT_TRUE(form->PanelIcon(1, QStringLiteral("客户礼品赠送管理"))->isVisible());
    form->ShowPanel(2);
    EXPECT_EQ(form->MenuItem(payments)->isVisible(), c.purchaseShown);
    EXPECT_EQ(form->MenuItem(QStringLiteral("产品采购付款统计报表"))->isVisible(), c.purchaseShown);
    EXPECT_EQ(form->ToolButton(payments)->isVisible(), c.purchaseShown);
    EXPECT_EQ(form->PanelIcon(2, payments)->isVisible(), c.purchaseShown);
    EXPECT_EQ(form->PanelLink(2, QStringLiteral("产品采购付款统计报表"))->isVisible(),
              c.purchaseShown);
}

// Only "0" hides the items; a missing setting and an empty one both show them. The first case
// stores "0" for sales and nothing for purchases, so receipts disappear and payments stay. The
// last case checks that both sides can be hidden together.
INSTANTIATE_TEST_SUITE_P(Modes, PaymentModeTest,
                         ::testing::Values(PaymentModeCase{"0", nullptr, false, true},
                                           PaymentModeCase{"1", "0", true, false},
                                           PaymentModeCase{"", "", true, true},
                                           PaymentModeCase{"0", "0", false, false}));

TEST_F(MainFormTest, ShowTimeCaptionPanelAndStockReminders)
{
    ASSERT_TRUE(SaveSetting(QStringLiteral("启动最小库存提醒"), QStringLiteral("是")));
    // P1 (1 against 5), P2 (5 against 5) and P3 (0 against 2) are at or below their minimum. P4 (9
    // against 5) is above it, and P5 has a stock of 0 but a null minimum, so it is not counted.
    // That leaves 3.
    for (const auto &[id, number, minimum] :
         std::initializer_list<std::tuple<const char *, double, QVariant>>{
             {"P1", 1, 5.0}, {"P2", 5, 5.0}, {"P3", 0, 2.0}, {"P4", 9, 5.0}, {"P5", 0, QVariant()}})
        db.execValues(QStringLiteral("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, "
                                     "ENDPRODUCT_ID, ENDPRODUCT_NUMBER, ENDPRODUCT_MIN_NUMBER) "
                                     "VALUES (?, ?, ?, ?)"),
                      {QString::fromLatin1(id), QString::fromLatin1(id), number, minimum});

    // A clerk without the browse right on the product register: the sale panel, no reminder.
    {
        auto form = makeForm();
        testhelpers::showSized(form.get(), 1024, 768);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("晴川商贸duzazor"));
        EXPECT_EQ(form->CurrentPanel(), 1);
        EXPECT_EQ(responder.count(), 0);
        form->close();
    }
    // With the right: the reminder counts the three products at or below their minimum.
    grant(QStringLiteral("产品库房管理"), QStringLiteral("库存产品资料录入编辑"));
    // The user also becomes an administrator here, which is why the second form opens on panel 5
    // instead of panel 1.
    IsAdministrator = true;
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    EXPECT_EQ(form->CurrentPanel(), 5);
    EXPECT_EQ(responder.texts(),
              QStringList{QStringLiteral("有 3 个产品库存数量小于等于最小库存")});
}

TEST_F(MainFormTest, EmptyFieldCaptionsFallBackToTheirDefaults)
{
    // An existing row with an empty caption must act like no caption at all, while the row for the
    // name below must win over its default. The captions are program-wide values, read here after
    // makeForm has loaded them.
    db.exec("INSERT INTO SYS_ENDPRODUCT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME) "
            "VALUES ('ENDPRODUCT_ID', '')");
    db.exec("INSERT INTO SYS_ENDPRODUCT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME) "
            "VALUES ('ENDPRODUCT_NAME', '货品名称')");
    auto form = makeForm();
    EXPECT_EQ(ProductIdCaption, QStringLiteral("产品编号"));
    EXPECT_EQ(ProductNameCaption, QStringLiteral("货品名称"));
    EXPECT_EQ(EmployeeIdCaption, QStringLiteral("员工编号"));
}

TEST_F(MainFormTest, BigButtonsBringTheirPanelsToTheFront)
{
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    for (int n = 1; n <= 5; ++n) {
        form->BigButtons.at(n - 1)->click();
        EXPECT_EQ(form->CurrentPanel(), n);
        EXPECT_EQ(form->BigButtons.at(n - 1)->BevelStyle(), bbLowered);
        // The index n % 5 is the next button, wrapping round at the end: for n = 1 it is index 1,
        // the second button, and for n = 5 it is index 0, the first. That neighbour must not look
        // pressed.
        EXPECT_EQ(form->BigButtons.at(n % 5)->BevelStyle(), bbRaised);
        // The front panel is the last child of the panel they lie on.
        const auto panels = form->PanelShow->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_EQ(panels.back(), form->IconPanels.at(n - 1));
        // Centred in the white panel.
        const QWidget *p = form->IconPanels.at(n - 1);
        // Twice the left edge plus the panel's width equals the parent's width when the margins
        // match. An odd remainder cannot be halved: a 600 wide panel in 801 sits at x = 100,
        // giving 800, so a difference of 1 is allowed.
        EXPECT_LE(std::abs(p->x() * 2 + p->width() - form->PanelShow->width()), 1);
    }
}

TEST_F(MainFormTest, ScreenshotsAfterLogonAsAdministratorAndAsClerk)
{
    for (bool admin : {true, false}) {
        IsAdministrator = admin;
        auto form = makeForm();
        testhelpers::showSized(form.get(), 1280, 800);
        processEvents();
        const QString file = testhelpers::grabToPng(
            form.get(), admin ? QStringLiteral("main_window_administrator")
                              : QStringLiteral("main_window_clerk"));
        // Loading the file again proves that a readable picture was written, not just that a path
        // came back.
        EXPECT_FALSE(QImage(file).isNull());
        EXPECT_EQ(form->CurrentPanel(), admin ? 5 : 1);
        form->close();
    }
}

TEST_F(MainFormTest, TheDeletionWindowBarsOtherWindowsUntilItCloses)
{
    IsAdministrator = true;
    grant(QStringLiteral("系统管理"), QStringLiteral("过时数据删除"));
    grant(kPurchase, kPurchaseBills);
    // Uses the counting factory, so the deletion window stays open until the test closes it,
    // unlike the repair dialog below, which accepts itself.
    registerWindow(SystemFormKey::DeleteData);
    bool repaired = false;
    RegisterProgramWindow(SystemFormKey::DataRebuild, [&](const TProgramWindowContext &) {
        repaired = true;
        auto *dialog = new QDialog;
        QTimer::singleShot(0, dialog, &QDialog::accept);
        return dialog;
    });
    auto form = makeForm();
    form->MenuItem(QStringLiteral("过时数据删除"))->trigger();
    ASSERT_EQ(made.value(SystemFormKey::DeleteData), 1);
    EXPECT_TRUE(form->QXMain->SystemWindowOpen);
    form->MenuItem(kPurchaseBills)->trigger();
    EXPECT_EQ(responder.texts(),
              QStringList{QStringLiteral("当数据备份与恢复窗口打开时,不能打开其它的窗口")});
    // The repair window is still allowed for an administrator.
    form->MenuItem(QStringLiteral("数据修复"))->trigger();
    EXPECT_TRUE(repaired);
    last.value(SystemFormKey::DeleteData)->close();
    processEvents();
    // The bar is lifted only after the close has been processed; the purchase command that was
    // refused before now opens its window with the same form and rights.
    EXPECT_FALSE(form->QXMain->SystemWindowOpen);
    form->MenuItem(kPurchaseBills)->trigger();
    EXPECT_EQ(made.value("StockEndproductForm"), 1);
    last.value("StockEndproductForm")->close();
    processEvents();
    // Neither system key is cleared by TearDown, and the factories hold the fixture and the local
    // variable repaired.
    RegisterProgramWindow(SystemFormKey::DeleteData, {});
    RegisterProgramWindow(SystemFormKey::DataRebuild, {});
}

TEST_F(MainFormTest, HiddenColourItemStoresTheColourNumber)
{
    auto form = makeForm();
    EXPECT_FALSE(form->MenuItem(QStringLiteral("改变主窗口颜色"))->isVisible());
    // Replaces the colour dialog with a fixed answer, so the command runs without waiting for a
    // user.
    form->ChooseColor = [](const QColor &) { return QColor(0, 128, 192); };
    form->N44Click();
    EXPECT_EQ(responder.count(), 1);
    EXPECT_EQ(form->Panel1->palette().color(QPalette::Window), QColor(0, 128, 192));
    // The colour is stored as a decimal number with blue in the highest byte and red in the
    // lowest: blue 192 is C0, green 128 is 80 and red 0 is 00, giving 0xC08000, or 12615680 as
    // text.
    EXPECT_EQ(os::RegistryKey().readString(QStringLiteral("VAZiviColor")),
              QString::number(0xC08000));
    // The next main window takes the stored colour.
    form.reset();
    auto next = makeForm();
    EXPECT_EQ(next->Panel1->palette().color(QPalette::Window), QColor(0, 128, 192));
}

TEST(SelectReportForm, OkNeedsAVisibleOptionAndEscapePressesIt)
{
    testhelpers::MessageResponder responder;
    TSelectReportForm form;
    form.RadioButton3->setChecked(true);
    form.Button_okClick();
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("必须选择一个选项")});
    // Rejected is also the result of a dialog that was never finished, so this only says that the
    // refused OK did not accept it.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    form.RadioButton2->setChecked(true);
    testhelpers::showSized(&form, 260, 120);
    // A plain QDialog rejects on Escape. Here the key has to act as OK, so with a valid option
    // chosen the result is Accepted.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(MainFormTest, WindowsWithTheirFrameworkComponentAreShownAndFollowedThroughIt)
{
    grant(kPurchase, kPurchaseBills);
    QPointer<TQXChild> child;
    // Replaces the fixture's factory for this key with one whose window carries a TQXChild. It has
    // to count its calls itself, as the check for a single window below reads the same counter.
    RegisterProgramWindow("StockEndproductForm", [&](const TProgramWindowContext &context) {
        auto *w = new QWidget(context.Owner, Qt::Window);
        w->resize(300, 200);
        child = new TQXChild(w);
        child->Setup();
        ++made["StockEndproductForm"];
        return w;
    });
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    form->MenuItem(kPurchaseBills)->trigger();
    ASSERT_TRUE(child);
    QWidget *window = child->Owner();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(child->NotTopShow); // shown by the rule: not on top of the main window
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The component's posted hide and close notifications reach the list.
    TQXFormMessages::instance().Post(TQXFormMessages::Hide, child->FormHandle, window);
    processEvents();
    EXPECT_FALSE(form->QXMain->Children().front().Shown);
    form->MenuItem(kPurchaseBills)->trigger();
    processEvents();
    EXPECT_TRUE(form->QXMain->Children().front().Shown);
    EXPECT_EQ(made.value("StockEndproductForm"), 1);
    window->close();
    processEvents();
    EXPECT_EQ(form->QXMain->Count(), 0);
    EXPECT_TRUE(form->close());
}

TEST_F(MainFormTest, ModuleWindowsSizeFromTheClientAreaOnceTheWindowIsLaidOut)
{
    auto form = makeForm();
    testhelpers::showSized(form.get(), 1024, 768);
    // A module window opened now takes the laid-out client area, not the unshown default.
    EXPECT_EQ(MainClientWidth, form->Panel1->width());
    EXPECT_EQ(MainClientHeight, form->Panel1->height());
    // Equality with the panel alone would also hold for a small size from before the layout, so
    // lower bounds are added: a 1024 by 768 window has to leave more than 700 by 400.
    EXPECT_GT(MainClientWidth, 700);
    EXPECT_GT(MainClientHeight, 400);
    form->resize(900, 700);
    processEvents();
    // The width has to follow a later resize too, not just the first layout.
    EXPECT_EQ(MainClientWidth, form->Panel1->width());
}

// The main window takes the screen's work area: no part of it lies past the screen's edges,
// also where the desktop does not maximise it.
TEST_F(MainFormTest, TheMainWindowFitsTheScreen)
{
    auto form = makeForm();
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect area = screen->availableGeometry();
    // Checked before show, so the geometry has to be set while the form is built.
    EXPECT_EQ(form->geometry(), area);
    form->show();
    processEvents();
    // Once shown, the window only has to lie within the whole screen, a looser demand than
    // matching the work area exactly.
    EXPECT_TRUE(screen->geometry().contains(form->geometry())) << form->geometry().width();
    EXPECT_LE(form->width(), screen->geometry().width());
}
