// The bill window base on a small header/line table pair: new bill, lines, save, cancel,
// delete, and the rule that no line is stored without its header.
#include "Fun/query/QueryTestSupport.h"

#include "Fun/QXFun.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/base/Exceptions.h"
#include "shell/popforms/QXAppPopBillFormUnit.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QProcess>
#include <QTest>
#include <csignal>

namespace {

// The window as a management window opens it: its queries, its rights, the two words.
std::unique_ptr<TQXAppPopBillForm> OpenBillWindow(BillQueries &q, bool withRights = true)
{
    // The window gets plain pointers to queries that q owns, so q must outlive it. The tests
    // declare q before the form, which destroys the form first.
    auto form = std::make_unique<TQXAppPopBillForm>();
    form->MasterQuery = &*q.header;
    form->DetailQuery = &*q.lines;
    form->BillWord = u8s("采购单");
    form->LineWord = u8s("产品");
    // Without this the window keeps its default rights, under which adding is not allowed.
    if (withRights)
        form->Rights = TRightData{true, true, true, true, true, true, false, true};
    form->show();
    // Lets the window finish showing and take the focus before a test sends keys to it.
    testhelpers::processEvents();
    return form;
}

// A function key as the user types it: at the control that has the focus.
void press(QWidget *w, Qt::Key key)
{
    // If the focus is nowhere or in another window, the key goes to the window itself, so it does
    // not get lost or reach a different form.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == w ? focus : w, key);
}

int lineCount() { return rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE"); }
int headerCount() { return rowCount("SELECT COUNT(*) FROM QX_BILL_TABLE"); }
int orphanLines()
{
    // Reads the stored tables, so lines that are only in a query's cache do not count. A line with
    // a null BILL_RECORD_ID would count, since the comparison matches no header.
    return rowCount("SELECT COUNT(*) FROM QX_BILL_DETAIL_TABLE d WHERE NOT EXISTS (SELECT 1 "
                    "FROM QX_BILL_TABLE h WHERE h.BILL_RECORD_ID = d.BILL_RECORD_ID)");
}

// Starts each test with empty bill tables. The boxes member collects the texts of message boxes,
// so a test can check both what was asked and that nothing was.
class BillFormTest : public DbTest
{
protected:
    void SetUp() override
    {
        InstallComponentDialogs();
        createBillTables(db);
    }
    testhelpers::MessageResponder boxes;
};

// A table that already holds one bill with one line.
class BillFormWithBillTest : public BillFormTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it creates the two tables that the inserts below fill.
        BillFormTest::SetUp();
        db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, BILL_ID, STATUS) VALUES "
                "('B1', 'N1', '未审核')");
        db.exec("INSERT INTO QX_BILL_DETAIL_TABLE (BILL_DETAIL_ID, BILL_RECORD_ID, PRODUCT) "
                "VALUES ('D1', 'B1', 'p1')");
    }
};

TEST_F(BillFormTest, NewBillWithTwoLinesIsSavedAndShownWhenReopened)
{
    {
        // The inner block destroys the first window and its queries, so what the second window
        // shows can only come from the database.
        BillQueries q;
        auto form = OpenBillWindow(q);
        press(form.get(), Qt::Key_F3);
        ASSERT_TRUE(form->NewBillMode);
        // F3 starts the header and its first line together, so the line can be typed without
        // pressing F5.
        ASSERT_EQ(q.lines->State(), dsInsert);
        q.header->FieldByName("CLIENT_NAME")->SetAsString(u8s("甲公司"));
        q.lines->FieldByName("PRODUCT")->SetAsString("p1");
        // While the line is typed 增行 and its key do nothing; the save writes the first line
        // with its header, and then 增行 starts the next.
        EXPECT_FALSE(form->button_add->isEnabled());
        press(form.get(), Qt::Key_F5);
        // F5 during typing must neither store the header nor replace the line being typed, which
        // the product below still proves.
        EXPECT_EQ(headerCount(), 0);
        EXPECT_EQ(q.lines->FieldByName("PRODUCT")->AsString(), "p1");
        press(form.get(), Qt::Key_F8);
        EXPECT_TRUE(form->button_add->isEnabled());
        press(form.get(), Qt::Key_F5);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
        EXPECT_EQ(headerCount(), 1);
        EXPECT_EQ(lineCount(), 1);
        // The second line is open but not stored: one line is in the table and the next is in
        // insert state.
        EXPECT_EQ(q.lines->State(), dsInsert);
        q.lines->FieldByName("PRODUCT")->SetAsString("p2");
        press(form.get(), Qt::Key_F8);
        EXPECT_FALSE(form->NewBillMode);
        // Both queries must be back in browse state after the save, so no half-entered record
        // stays open.
        EXPECT_EQ(q.header->State(), dsBrowse);
        EXPECT_EQ(q.lines->State(), dsBrowse);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    }
    EXPECT_EQ(headerCount(), 1);
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT CLIENT_NAME FROM QX_BILL_TABLE", {}),
              u8s("甲公司"));
    EXPECT_EQ(orphanLines(), 0);

    BillQueries again;
    auto form = OpenBillWindow(again);
    ASSERT_EQ(again.header->RecordCount(), 1);
    ASSERT_TRUE(again.lines->Active());
    EXPECT_EQ(again.lines->RecordCount(), 2);
    QStringList products;
    for (again.lines->First(); !again.lines->Eof(); again.lines->Next())
        products << again.lines->FieldByName("PRODUCT")->AsString();
    // Sorted because the test does not rely on the order in which the lines come back.
    products.sort();
    EXPECT_EQ(products, (QStringList{"p1", "p2"}));
}

// The caption of the OK button names F3 as well, so the key has two candidates. The key must start
// the new bill, and only a click on the button closes the window.
TEST_F(BillFormTest, F3StartsANewBillWhileTheOkButtonIsShownToo)
{
    BillQueries q;
    auto form = OpenBillWindow(q);
    ASSERT_NE(testhelpers::findButton(form.get(), u8s("确定[F3]")), nullptr);
    press(form.get(), Qt::Key_F3);
    EXPECT_TRUE(form->NewBillMode);
    EXPECT_TRUE(form->isVisible());
    // Still 0, so the window was not accepted by the key; the click below then sets Accepted.
    EXPECT_EQ(form->result(), 0);
    testhelpers::clickButton(form.get(), u8s("确定[F3]"));
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
}

TEST_F(BillFormTest, TheLineGridHasTheBillTitleAndFooterColours)
{
    BillQueries q;
    auto form = OpenBillWindow(q);
    EXPECT_EQ(form->DBGrid->FixedColor(), ui::TColor(0xF2BF8C));
    EXPECT_EQ(form->DBGrid->FooterColor(), ui::clYellow);
}

// No product is typed. The line that was started with the bill is still stored, so one save gives
// one header and one line.
TEST_F(BillFormTest, NewHeaderAloneIsWrittenBySave)
{
    BillQueries q;
    auto form = OpenBillWindow(q);
    testhelpers::clickButton(form.get(), u8s("新单[F3]"));
    q.header->FieldByName("CLIENT_NAME")->SetAsString("c");
    EXPECT_EQ(headerCount(), 0); // in the cache only
    testhelpers::clickButton(form.get(), u8s("保存[F8]"));
    EXPECT_EQ(headerCount(), 1);
    EXPECT_EQ(lineCount(), 1); // the first line, saved with its header
    EXPECT_EQ(orphanLines(), 0);
}

TEST_F(BillFormWithBillTest, CancelRightAfterNewBillRestoresThePreviousBill)
{
    BillQueries q;
    auto form = OpenBillWindow(q);
    ASSERT_EQ(q.header->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
    press(form.get(), Qt::Key_F3);
    // The new header has its own id at once, before any save; the comparison after the cancel
    // would prove nothing otherwise.
    ASSERT_NE(q.header->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
    press(form.get(), Qt::Key_F9);
    EXPECT_FALSE(form->NewBillMode);
    EXPECT_EQ(q.header->RecordCount(), 1);
    EXPECT_EQ(q.header->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
    EXPECT_EQ(q.header->State(), dsBrowse);
    // The cancelled header must leave the cache too, or the next save would still write it.
    EXPECT_FALSE(q.header->UpdatesPending());
    ASSERT_TRUE(q.lines->Active());
    EXPECT_EQ(q.lines->RecordCount(), 1); // the previous bill's lines again
    EXPECT_EQ(headerCount(), 1);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(BillFormTest, NewLineWithoutHeaderAsksForANewBill)
{
    BillQueries q;
    auto form = OpenBillWindow(q);
    press(form.get(), Qt::Key_F5);
    // F5 needs a header to attach the line to. The text contains the word the opener gave as
    // BillWord.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("请按[新单F3]按钮增加一个新采购单")});
    EXPECT_EQ(q.lines->State(), dsBrowse);
    EXPECT_EQ(lineCount(), 0);
}

// First the header delete is refused and both tables must be unchanged, then the same key is
// pressed without the trigger and both must be empty. Lines deleted ahead of the refused header
// would show up as a line count of 0 in the first part.
TEST_F(BillFormWithBillTest, DeletingTheWholeBillTakesItsLinesInOneTransaction)
{
    BillQueries q;
    auto form = OpenBillWindow(q);
    // A failure on the header leaves header and lines.
    db.exec("CREATE TRIGGER refuse_header BEFORE DELETE ON QX_BILL_TABLE BEGIN SELECT "
            "RAISE(ABORT, 'refused'); END");
    // Registered before the key is pressed, because F7 opens a modal window and press does not
    // return until that window is closed.
    testhelpers::whenModalShown([](QDialog *d) {
        auto *choice = dynamic_cast<TSelectItemBase *>(d);
        if (!choice) {
            // An unexpected window is closed after the failure is noted; left open, it would hold
            // up the test.
            ADD_FAILURE() << "not a choice window";
            d->reject();
            return;
        }
        EXPECT_EQ(d->windowTitle(), u8s("删除选择窗口"));
        choice->RadioGroup->SetItemIndex(1); // 删除该采购单
        choice->Button_ok->click();
        // Closes the window if the click on OK has not done so, again so that the modal loop ends.
        if (d->isVisible())
            d->accept();
    });
    press(form.get(), Qt::Key_F7);
    testhelpers::processEvents();
    EXPECT_FALSE(form->BillDeleted);
    EXPECT_EQ(boxes.count(), 1) << boxes.texts().join("|").toStdString(); // the engine's refusal
    EXPECT_EQ(headerCount(), 1);
    EXPECT_EQ(lineCount(), 1);
    // The window must still show the bill too, not only the table.
    EXPECT_EQ(q.header->RecordCount(), 1);

    db.exec("DROP TRIGGER refuse_header");
    // Answers Yes to any question box that comes up during the second attempt.
    boxes.answer(ui::MessageAnswer::Yes);
    // Registered anew for the second choice window.
    testhelpers::whenModalShown([](QDialog *d) {
        auto *choice = dynamic_cast<TSelectItemBase *>(d);
        if (!choice) {
            ADD_FAILURE() << "not a choice window";
            d->reject();
            return;
        }
        choice->RadioGroup->SetItemIndex(1);
        choice->Button_ok->click();
        if (d->isVisible())
            d->accept();
    });
    // Moving to the first header brings its lines back. A bill that shows no lines gets a plain
    // yes or no question on F7 instead of the choice window, and the callback above would not be
    // used.
    if (!q.lines->Active() || q.lines->IsEmpty()) // the failed delete closed the lines
        q.header->First();
    press(form.get(), Qt::Key_F7);
    EXPECT_TRUE(form->BillDeleted) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(headerCount(), 0);
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(BillFormWithBillTest, DeletingABillWithoutLinesAsksFirst)
{
    // Deleted before the window opens, so that its queries read the bill without lines.
    db.exec("DELETE FROM QX_BILL_DETAIL_TABLE");
    BillQueries q;
    auto form = OpenBillWindow(q);
    // No must leave the header stored, and Yes on the same bill then deletes it. No callback for a
    // choice window is set, as only the question is expected.
    boxes.answer(ui::MessageAnswer::No);
    press(form.get(), Qt::Key_F7);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("是否删除该采购单 ?")});
    EXPECT_EQ(headerCount(), 1);
    boxes.answer(ui::MessageAnswer::Yes);
    press(form.get(), Qt::Key_F7);
    EXPECT_TRUE(form->BillDeleted);
    EXPECT_EQ(headerCount(), 0);
}

TEST_F(BillFormTest, AFailedSaveStoresNeitherHeaderNorLine)
{
    BillQueries q;
    auto form = OpenBillWindow(q);
    press(form.get(), Qt::Key_F3);
    q.lines->FieldByName("PRODUCT")->SetAsString("p1");
    // Refuses the line and not the header, so a header count of 0 shows that both are written as
    // one unit.
    db.exec("CREATE TRIGGER refuse_line BEFORE INSERT ON QX_BILL_DETAIL_TABLE BEGIN SELECT "
            "RAISE(ABORT, 'refused'); END");
    press(form.get(), Qt::Key_F8);
    EXPECT_EQ(headerCount(), 0);
    EXPECT_EQ(lineCount(), 0);
    // The line stays open with what was typed, so the user can save again without entering it
    // anew.
    EXPECT_EQ(q.lines->State(), dsInsert);
    // The header is written again by the next save once the line can be stored.
    db.exec("DROP TRIGGER refuse_line");
    press(form.get(), Qt::Key_F8);
    EXPECT_EQ(headerCount(), 1);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(orphanLines(), 0);
}

TEST_F(BillFormTest, WithoutTheOpenersRightsNothingCanBeAdded)
{
    BillQueries q;
    auto form = OpenBillWindow(q, false);
    // These are the default rights of a window whose opener set none.
    EXPECT_FALSE(form->Rights.Add);
    EXPECT_FALSE(form->button_add->isEnabled());
    EXPECT_FALSE(form->button_edit->isEnabled());
    EXPECT_FALSE(form->button_delete->isEnabled());
    press(form.get(), Qt::Key_F5);
    // With rights and no header the same key brings up the request for a new bill, so the empty
    // list shows that F5 was not handled at all.
    EXPECT_TRUE(boxes.texts().isEmpty()); // the key does nothing on a disabled button
}

TEST_F(BillFormWithBillTest, NavigationStopsAtBothEnds)
{
    // Added before the window opens, and without lines; only B1 has a line, which is why the
    // selection is checked there.
    db.exec("INSERT INTO QX_BILL_TABLE (BILL_RECORD_ID, STATUS) VALUES ('B2', '未审核')");
    BillQueries q;
    auto form = OpenBillWindow(q);
    // The window opens on the first bill, so one step back already reaches the end and must give
    // the message.
    testhelpers::clickButton(form.get(), u8s("前条"));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("已到第一个纪录")});
    testhelpers::clickButton(form.get(), u8s("末条"));
    EXPECT_EQ(q.header->FieldByName("BILL_RECORD_ID")->AsString(), "B2");
    testhelpers::clickButton(form.get(), u8s("首条"));
    // Pending events are handled first, so the grid has its selection before it is read.
    testhelpers::processEvents();
    // The bill's line shows selected as a whole row.
    const QModelIndexList rows = form->DBGrid->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).row(), 0);
    testhelpers::clickButton(form.get(), u8s("末条"));
    testhelpers::clickButton(form.get(), u8s("下条"));
    // Only the last text is compared, as the message from the first end is still in the list.
    EXPECT_EQ(boxes.texts().last(), u8s("已到最后一个纪录"));
}

// ---- A process killed while a bill is being entered ---------------------------------------

const char *const kChildEnv = "DUZAZOR_POPFORMS_CHILD";

// Run only as the child of KilledProcessLeavesNoOrphanLine: enters a new bill on the
// parent's database and is killed before saving.
TEST(PopBillChild, EntersABillAndIsKilled)
{
    // In a normal test run the variable is not set and the test skips itself; otherwise it would
    // kill the whole run.
    const QByteArray mode = qgetenv(kChildEnv);
    if (mode.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    // There is no fixture here, so the child opens the database itself, through the alias file
    // named in the environment by the parent.
    db::Database::instance().open(db::kAliasName);
    testhelpers::MessageResponder boxes;
    BillQueries q;
    auto form = OpenBillWindow(q);
    press(form.get(), Qt::Key_F3);
    q.lines->FieldByName("PRODUCT")->SetAsString("p1");
    // In this mode F8 stores the header with the first line, and the second line is typed but not
    // saved. In the other mode nothing has been saved when the process dies.
    if (mode == "after-line") {
        press(form.get(), Qt::Key_F8);
        press(form.get(), Qt::Key_F5);
        q.lines->FieldByName("PRODUCT")->SetAsString("p2");
    }
    // SIGKILL cannot be caught, so no destructor runs and neither the queries nor the connection
    // are closed in order.
    std::raise(SIGKILL);
}

TEST_F(BillFormTest, KilledProcessLeavesNoOrphanLine)
{
    // The order matters, as both rounds use the same tables: the first leaves them empty, so the
    // single header and line counted in the second come from that round.
    for (const char *mode : {"before-line", "after-line"}) {
        SCOPED_TRACE(mode);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildEnv, mode);
        // Points the child at this test's own database.
        env.insert("DUZAZOR_ALIAS_FILE", fixture.aliasFile());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        // Starts this same test program again, limited to the one child test.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=PopBillChild.EntersABillAndIsKilled"});
        ASSERT_TRUE(child.waitForFinished(60000));
        // A child that skipped, or failed before reaching the kill, would end normally and leave
        // empty tables, which would look right in the first mode. The crash exit proves that it
        // got there.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
        // Reopened so that the counts are read through a fresh connection after the child's death.
        db::Database::instance().close();
        db::Database::instance().open(db::kAliasName);
        EXPECT_EQ(orphanLines(), 0);
        if (QByteArray(mode) == "after-line") {
            EXPECT_EQ(headerCount(), 1); // the first line went in with its header
            EXPECT_EQ(lineCount(), 1);
        } else {
            EXPECT_EQ(headerCount(), 0);
            EXPECT_EQ(lineCount(), 0);
        }
    }
}

} // namespace
