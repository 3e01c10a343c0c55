// The purchase bill management window driven offscreen: the find at show, the region tree,
// the sort chooser, the calculated and coloured rows, the function keys, the delete cascade
// with its documents, the refused header without a provider, the move and the approval.
#include "shell/forms/FormsTestSupport.h"
#include "component/dialogs/CodeTreePick.h"
#include "bills/lists/BillListTestSupport.h"

#include "Fun/QXExceptionUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "bills/layout/BillLayoutFormsUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"
#include "registers/partners/ShowPartnerFormUnit.h"
#include "platform/ui/Application.h"
#include "platform/data/Field.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>

using testhelpers::whenModalShown;
using ui::MessageAnswer;

namespace {

// Runs `action` on the first modal dialog titled `title` once it is shown.
void whenDialogTitled(const QString &title, std::function<void(QDialog *)> action)
{
    // The timer polls instead of firing once, because another modal dialog, such as the find
    // window, may be active first. Dialogs with a different title are passed over, and the wait
    // lasts until the right one is visible.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, title, action] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (d && d->isVisible() && d->windowTitle() == title) {
            // The timer is stopped before the action runs: an action that spins the event loop
            // would otherwise let it fire again on the same dialog. deleteLater is used because
            // the timer cannot be destroyed inside its own timeout slot.
            timer->stop();
            timer->deleteLater();
            action(d);
        }
    });
    timer->start();
}

// Base fixture: each test gets a new instance, so the regions, the provider and the three bills
// below are seeded again for every test. Tests change rights, fields or bills before calling
// open() when the window has to start with them.
class StockEndproductFormTest : public FormsTest
{
protected:
    StockEndproductFormTest()
    {
        InstallComponentDialogs();
        // DataFolder is a global, so it is pointed at this fixture's own folder here and cleared
        // again in the destructor.
        DataFolder = fixture.path();
        IsAdministrator = true;
        const QString y = u8s("是");
        // All seven rights are granted by default. The function key test grants again with the
        // first and the last flag refused.
        grant(2, 3, {y, y, y, y, y, y, y});
        // 001 and 002 hang below G001, and 001002 hangs below 001. This gives the tree tests a
        // parent, a child and a sibling to tell apart.
        db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, "
                "PRIOR_ID, ORDER_ID) VALUES ('001', '华北', 'G001', 1), ('002', '华南', 'G001', 2), "
                "('001002', '北京', '001', 1)");
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) "
                "VALUES ('V1', 'P01', '甲厂')");
        // One bill per region, with B3 as the only approved one. Several tests count on exactly
        // these three rows, so another bill here changes their expected lists and counts.
        bill("B1", "001", "采购入库", "未审核");
        bill("B2", "002", "采购退货", "未审核");
        bill("B3", "001002", "采购入库", "已审核");
    }
    ~StockEndproductFormTest() override { DataFolder.clear(); }

    // The id is written both as the record id and as the bill number, so the ids a test lists can
    // also be passed to Locate. Provider and date are the same for all bills, which leaves the
    // bill number to decide the default order.
    void bill(const char *id, const char *region, const char *type, const char *status,
              double due = 0, double paid = 0, const char *note = "")
    {
        db.execValues("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                      "PROVIDER_REGION_ID, PROVIDER_RECORD_ID, STATUS, BILL_DATE, "
                      "BILL_STTAX_SHOULD_MONEY, BILL_STOCK_PAY_MONEY, BILL_TEXT_NOTE) "
                      "VALUES (?, ?, ?, ?, 'V1', ?, '2024-03-05', ?, ?, ?)",
                      {QString::fromLatin1(id), QString::fromLatin1(id), u8s(type),
                       QString::fromLatin1(region), u8s(status), due, paid, u8s(note)});
    }

    // The window shown; its find answered by `find` (default: "全部数据").
    std::unique_ptr<TStockEndproductForm> open(std::function<void(QDialog *)> find = {})
    {
        auto form = std::make_unique<TStockEndproductForm>();
        // The answer has to be armed before the window is shown: the find runs modally during the
        // show, and nothing after showActive would be reached while it waits. A find function
        // passed in must therefore close the dialog itself.
        whenModalShown(find ? find : [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        // Runs what the show has queued, so that the caller gets a window whose list has settled.
        testhelpers::processEvents();
        return form;
    }

    // Reads the ids from the query rather than from the grid, so the expected lists also check the
    // row order of the data.
    static QStringList listed(TStockEndproductForm &form) { return billlisttests::listedIds(*form.Query); }

    static void select(TStockEndproductForm &form, const QString &code)
    {
        billlisttests::selectTreeNode(*form.QXTreeView, code);
    }

    // For statements that give a single number. A null result also becomes 0 through
    // QVariant::toInt.
    int count(const char *sql) { return db.value(QString::fromUtf8(sql)).toInt(); }

    // Collects the texts of the message boxes and supplies their answers. An answer must be queued
    // before the click that raises the question, as deleteB1 does.
    testhelpers::MessageResponder boxes;
};

TEST_F(StockEndproductFormTest, TheFindAtShowAndTheRegionTreeDecideWhatIsListed)
{
    {
        // The first window lives in its own block, so it is destroyed before the second one opens.
        // Rejecting the find must leave an empty list and a caption saying that nothing is shown,
        // not a full list.
        auto form = open([](QDialog *d) { d->reject(); });
        EXPECT_TRUE(listed(*form).isEmpty());
        EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
        // A later find lists again.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        // The click returns only after the modal find has been answered by the handler armed just
        // above.
        form->button_find->click();
        EXPECT_EQ(listed(*form), QStringList({"B1", "B2", "B3"}));
    }
    auto form = open();
    EXPECT_EQ(listed(*form), QStringList({"B1", "B2", "B3"}));
    struct Case { const char *code; QStringList bills; };
    // A region lists its own bills and those of the regions below it: 001 gives B1 and also B3,
    // which is stored under 001002, while 001002 gives B3 alone. The root G001 gives all three.
    for (const Case &c : {Case{"001", {"B1", "B3"}}, Case{"001002", {"B3"}}, Case{"002", {"B2"}},
                          Case{"G001", {"B1", "B2", "B3"}}}) {
        SCOPED_TRACE(c.code);
        select(*form, QString::fromLatin1(c.code));
        EXPECT_EQ(listed(*form), c.bills);
    }
    // Moving through the tree must not disturb the order: the default clause still stands after
    // four selections.
    EXPECT_EQ(form->SortClause, " ORDER BY A.BILL_ID,A.BILL_DATE");
    testhelpers::grabToPng(form.get(), "stock_endproduct_form");
}

// The quote in O'Brien would end a plain SQL string literal early, so this case shows that the
// typed value reaches the statement intact. B4 is the only bill with a note, so a condition that
// was dropped would list other bills too.
TEST_F(StockEndproductFormTest, AFindValueWithAQuoteFindsItsBill)
{
    bill("B4", "002", "采购入库", "未审核", 0, 0, "O'Brien");
    auto form = open();
    whenModalShown([&](QDialog *) {
        TQXFindForm *f = form->FindFormDialog->Form();
        // Entries are looked up by their text, so the test does not depend on their position in
        // the lists. The condition must be added before F3 is pressed, since F3 runs the find with
        // the conditions collected so far.
        f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u8s("备注")));
        f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(u8s("等于")));
        f->TextEdit->setText("O'Brien");
        testhelpers::clickButton(f, u8s("增加"));
        QTest::keyClick(f->ComboBox1, Qt::Key_F3);
    });
    form->button_find->click();
    // Any message box texts are added to the failure output, where a database error would show up.
    EXPECT_EQ(listed(*form), QStringList{"B4"}) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(form->QX3DLabel1->Caption().contains("O'Brien"));
}

TEST_F(StockEndproductFormTest, TheSortChooserIsOfferedOnlyForSortableFields)
{
    // Without a sortable header field no chooser is shown: the default order.
    {
        // No answer for a chooser is armed here; the find is the only dialog this block expects.
        auto form = open();
        EXPECT_EQ(form->SortClause, " ORDER BY A.BILL_ID,A.BILL_DATE");
    }
    // Sortable: the bill number; the chosen order stays when another region is selected and
    // is asked again after a find.
    db.exec("DELETE FROM SYS_STOCK_MASTER_FIELD_TABLE");
    // Only BILL_ID carries 是 in FIELD_ORDER_TYPE, while BILL_DATE leaves it empty. The chooser
    // thus has the bill number as its first choice, which Button(0) picks below.
    db.exec("INSERT INTO SYS_STOCK_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) VALUES "
            "('BILL_ID', '单据编号', 'String', 10, 'T', '是', 1), "
            "('BILL_DATE', '单据日期', 'Date', 10, 'D', '', 2)");
    int offered = 0;
    // Each call answers one chooser and counts it, so it has to be called again before every step
    // that should ask. The count proves whether the question was put.
    auto answerSort = [&] {
        whenDialogTitled(u8s("排序方式选择"), [&](QDialog *sort) {
            ++offered;
            static_cast<TSelectItemBase *>(sort)->RadioGroup->Button(0)->click();
            testhelpers::clickButton(sort, u8s("确定"));
        });
    };
    // Armed before open() because the chooser comes up after the find while the window is being
    // shown. Matching by title keeps this handler from taking the find dialog for the chooser.
    answerSort();
    auto form = open();
    EXPECT_EQ(offered, 1);
    // The chosen field replaces the whole default clause, so the date is no longer part of the
    // order.
    EXPECT_EQ(form->SortClause, " ORDER BY A.BILL_ID");
    select(*form, "001");
    // Still 1: selecting a region lists again with the order already chosen and does not ask.
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(listed(*form), QStringList({"B1", "B3"}));
    // Two dialogs follow one click, so both answers are armed first. The find is the first modal
    // dialog shown and takes the general handler; the sort answer goes on waiting for its title.
    answerSort();
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    form->button_find->click();
    // Lets a chooser that opens only after the click has returned still be answered and counted.
    testhelpers::processEvents();
    EXPECT_EQ(offered, 2);
}

// A return is stored with negative amounts. The owed amount keeps the sign, -117 - (-17) = -100,
// while the columns starting with N show the same figures turned positive: 117, 17 and 100.
TEST_F(StockEndproductFormTest, AReturnShowsItsAmountsSignedAndPositive)
{
    bill("B9", "002", "采购退货", "未审核", -117, -17);
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B9"));
    // Despite its name this helper returns the field as a number, which suits the exact comparison
    // of whole amounts.
    auto text = [&](const char *f) { return form->Query->FieldByName(f)->AsFloat(); };
    EXPECT_EQ(text("BILL_STOCK_OWE_MONEY"), -100);
    EXPECT_EQ(text("NBILL_STOCK_TAX_SHOULD_MONEY"), 117);
    EXPECT_EQ(text("NBILL_STOCK_PAY_MONEY"), 17);
    EXPECT_EQ(text("NBILL_STOCK_OWE_MONEY"), 100);
}

// Calls the colouring function directly, without a window, so each mix of status, type and
// selection can be checked alone. An invalid QColor() in the brush column means that the row sets
// no background and the grid's own colour remains.
TEST_F(StockEndproductFormTest, RowsAreColouredByStatusAndType)
{
    const TBillListMember &m = PurchaseBillListMember();
    const QColor text = ui::toQColor(ui::clWindowText);
    struct Case
    {
        const char *status, *type;
        bool selected;
        QColor brush, font;
    };
    const Case cases[] = {
        {"未审核", "采购入库", false, QColor(221, 255, 230), text},
        {"未审核", "采购退货", false, QColor(255, 243, 238), text},
        {"未审核", "采购入库", true, QColor(), QColor(208, 255, 220)},
        {"已审核", "采购退货", false, QColor(255, 240, 255), text},
        {"已审核", "采购入库", false, QColor(), text},
        {"已审核", "采购入库", true, QColor(), Qt::white},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.status) + c.type + (c.selected ? " selected" : ""));
        // A new cell for every case, so a colour set by an earlier one cannot carry over into a
        // case that expects none.
        TCellAttr cell;
        ColourBillRow(m, u8s(c.status), u8s(c.type), 5, true, c.selected, cell);
        EXPECT_EQ(cell.Brush, c.brush);
        EXPECT_EQ(cell.FontColor, c.font);
    }
    // The sale member draws an approved bill still owed in the owed font.
    TCellAttr owed;
    // Same status and amount as the approved receipt above, but with the sale member: there the
    // font stays the normal text colour, here it becomes the owed colour. The member passed in
    // makes the difference.
    ColourBillRow(SaleBillListMember(), u8s("已审核"), u8s("销售出库"), 5, true, false, owed);
    EXPECT_EQ(owed.FontColor, QColor(168, 54, 0));
}

TEST_F(StockEndproductFormTest, TheFirstListHasItsFooterAndTheGridsOwnColours)
{
    auto form = open();
    EXPECT_EQ(form->DBGrid1->FooterText(0), u8s("合计"));
    EXPECT_EQ(form->DBGrid1->FooterColor(), ui::fromQColor(QColor(Qt::yellow)));
    EXPECT_EQ(form->DBGrid1->FixedColor(), ui::fromQColor(QColor(70, 194, 255)));
    // An approved receipt (B3, not the current row) is drawn on the grid's own colour.
    const QImage image = form->DBGrid1->viewport()->grab().toImage();
    // visualRect works on a model index, whose column is the logical one. The visual position of
    // STATUS is therefore mapped back through the header, or a moved column would give the wrong
    // cell.
    const int column = form->DBGrid1->horizontalHeader()->logicalIndex(
        form->DBGrid1->VisualIndexOf("STATUS"));
    // Row 2 is the third row, which is B3 in the default order B1, B2, B3.
    const QRect cell = form->DBGrid1->visualRect(form->DBGrid1->model()->index(2, column));
    const QPoint blank(cell.right() - 3, cell.center().y()); // right of the status text
    // The cell position is in logical pixels but the grabbed image is in device pixels, so the
    // point is scaled first: at a ratio of 2, (97, 10) is read at (194, 20).
    EXPECT_EQ(QColor(image.pixel(blank * image.devicePixelRatio())), QColor(203, 151, 255));
}

TEST_F(StockEndproductFormTest, FunctionKeysActOnlyThroughEnabledButtons)
{
    const QString y = u8s("是"), n = u8s("否");
    // The manage and delete columns do not stand in for the add right.
    grant(2, 3, {n, y, y, y, y, y, n});
    auto form = open();
    // With the first and last flags refused, all five editing buttons must be off although the
    // five flags between them are granted.
    EXPECT_FALSE(form->button_add->isEnabled());
    EXPECT_FALSE(form->button_edit->isEnabled());
    EXPECT_FALSE(form->button_delete->isEnabled());
    EXPECT_FALSE(form->button_save->isEnabled());
    EXPECT_FALSE(form->button_cancel->isEnabled());
    // "移动" changes the bill: without the add right it stays off.
    EXPECT_FALSE(form->Button_Other->isEnabled());
    // The keys are sent to the window itself. If one of them bypassed its disabled button, a
    // message box or a changed number of bills would show it below.
    for (const int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
        pressKey(form.get(), key);
    testhelpers::processEvents();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE"), 3);
}

// Gives B1 everything a delete has to take along: two lines and two document rows, each with a
// file on disk. Together with the header that makes five rows, the number rowsOfB1 returns while
// nothing has been deleted.
class StockDeleteTest : public StockEndproductFormTest
{
protected:
    void SetUp() override
    {
        // The folder must exist before document() writes into it, since opening a QFile for
        // writing does not create directories.
        QDir(DataFolder).mkdir("DataFile");
        for (int i = 1; i <= 2; ++i)
            db.execValues("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                          "ENDPRODUCT_ID) VALUES ('B1', ?, 'A')",
                          {i});
        document("SEF1", "合同.pdf");
        document("SEF2", ""); // untitled: no copy of its own
    }
    // Adds a document row and a one-byte file for it. The file is named after the record id and
    // not after the title, which is why the same id is passed to copy() later.
    void document(const char *id, const char *title)
    {
        db.execValues("INSERT INTO QX_STOCK_MASTER_FILE_TABLE (BILL_RECORD_ID, FILE_RECORD_ID, "
                      "FILE_TITLE_NAME, FILE_ORDER) VALUES ('B1', ?, ?, 1)",
                      {QString::fromLatin1(id), u8s(title)});
        QFile f(copy(id));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString copy(const char *id) { return QDir(DataFolder + "/DataFile").filePath(QString::fromLatin1(id)); }
    // The delete works on the current row, so B1 is located first, and the Yes is queued before
    // the click that asks for it. A failed ASSERT leaves only this helper, not the calling test.
    void deleteB1(TStockEndproductForm &form)
    {
        ASSERT_TRUE(form.Query->Locate("BILL_RECORD_ID", "B1"));
        boxes.answer(MessageAnswer::Yes); // 请确认是否删除
        form.button_delete->click();
        testhelpers::processEvents();
    }
    // Adds up three tables in one number: 5 means untouched, 0 means wholly deleted, and anything
    // between means that a part was left behind.
    int rowsOfB1()
    {
        return count("SELECT (SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = 'B1') + "
                     "(SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B1') + "
                     "(SELECT COUNT(*) FROM QX_STOCK_MASTER_FILE_TABLE WHERE BILL_RECORD_ID = 'B1')");
    }
};

TEST_F(StockDeleteTest, ABillGoesWithItsLinesDocumentsAndTheTitledCopy)
{
    auto form = open();
    deleteB1(*form);
    EXPECT_EQ(rowsOfB1(), 0) << boxes.texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(copy("SEF1")));
    // The untitled row's file is no copy of it: it stays.
    EXPECT_TRUE(QFile::exists(copy("SEF2")));
    // Neither the other bills nor the listing suffer: the deleted row is gone from the query
    // without a new find.
    EXPECT_EQ(listed(*form), QStringList({"B2", "B3"}));
}

// The two cases stop the delete at different points. A payment row makes it refuse, while the
// trigger makes the database fail when the lines are being deleted. In both, header, lines,
// documents and the file on disk must survive.
TEST_F(StockDeleteTest, APaymentRowOrAFailingLineDeleteLeavesEverything)
{
    struct Case
    {
        const char *name, *setup, *message;
    };
    const Case cases[] = {
        {"a payment row", "INSERT INTO QX_STOCK_PAY_MONEY_TABLE (STOCK_PAY_RECORD_ID, BILL_RECORD_ID) "
                          "VALUES ('PAY1', 'B1')",
         "有该单据的付款资料,不能删除该单据资料"},
        {"a failing line delete", "CREATE TRIGGER refuse BEFORE DELETE ON QX_STOCK_DETAIL_TABLE "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "该单据的产品明细删除过程发生错误"},
    };
    for (const Case &c : cases) {
        // The second case relies on the first having left B1 whole, since the bill is seeded only
        // once for both.
        SCOPED_TRACE(c.name);
        db.exec(QString::fromUtf8(c.setup));
        auto form = open();
        // Cleared after opening, so the message found below can only come from this delete.
        boxes.clear();
        deleteB1(*form);
        EXPECT_EQ(rowsOfB1(), 1 + 2 + 2);
        EXPECT_TRUE(QFile::exists(copy("SEF1")));
        EXPECT_TRUE(boxes.texts().contains(u8s(c.message))) << boxes.texts().join('|').toStdString();
        EXPECT_TRUE(listed(*form).contains("B1"));
        // Both obstacles are removed after each case, or the payment row would still be there to
        // refuse the second delete before it reached the trigger. IF EXISTS is needed because the
        // first case creates no trigger.
        db.exec("DELETE FROM QX_STOCK_PAY_MONEY_TABLE");
        db.exec("DROP TRIGGER IF EXISTS refuse");
    }
}

TEST_F(StockDeleteTest, AStoredNameOutsideTheFolderDeletesNoFile)
{
    // This file lies one level above DataFile, exactly where ../x leads from there. One row gets
    // the name with a backslash and the other with a slash, so both separators are covered.
    const QString outside = QDir(DataFolder).filePath("x");
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    db.exec("UPDATE QX_STOCK_MASTER_FILE_TABLE SET FILE_RECORD_ID = '..\\x' WHERE FILE_RECORD_ID = 'SEF1'");
    db.exec("UPDATE QX_STOCK_MASTER_FILE_TABLE SET FILE_RECORD_ID = '../x' WHERE FILE_RECORD_ID = 'SEF2'");
    // Both rows get a title, because an untitled row's file is left alone anyway and would prove
    // nothing here.
    db.exec("UPDATE QX_STOCK_MASTER_FILE_TABLE SET FILE_TITLE_NAME = 't'");
    auto form = open();
    deleteB1(*form);
    // The odd names do not block the delete: the bill and its rows still go, only the outside file
    // stays.
    EXPECT_EQ(rowsOfB1(), 0);
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(StockEndproductFormTest, AHeaderWithoutAProviderIsRefusedAndWritesNothing)
{
    auto form = open();
    // The caption becomes part of the expected message, so it is set before the post that raises
    // it.
    ProviderNameCaption = u8s("供货厂商");
    form->Query->Internal = true;
    form->Query->AppendData();
    form->Query->FieldByName("BILL_TYPE")->SetAsString(u8s("采购入库"));
    form->Query->FieldByName("BILL_ID")->SetAsString("N1");
    // The post must throw, not merely show a message, so that its caller cannot go on as if the
    // row were saved. The exact list comparison below also demands that the user is told just
    // once.
    EXPECT_ANY_THROW(form->Query->PostData());
    EXPECT_EQ(boxes.texts(), QStringList{u8s("必须有供货厂商,请从弹出的窗口里选择一个供货的厂商")});
    // Drops the refused row from the query, after which the table must still hold just the three
    // seeded bills.
    form->Query->CancelData();
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE"), 3);
}

TEST_F(StockEndproductFormTest, MovingRefusesApprovedBillsAndWritesOnlyANewRegion)
{
    auto form = open();
    // Reads the region from the database and not from the query, so a change made only in memory
    // would not pass.
    auto region = [&](const char *id) {
        return db.value("SELECT PROVIDER_REGION_ID FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = :B",
                        {{"B", id}}).toString();
    };
    // B3 is approved, so the move must stop at the message. No answer for a region tree is armed,
    // because none should open.
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B3"));
    form->Button_Other->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("只有产品采购单据状态是“未审核”产品采购单据才能被移动")});

    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B1"));
    // Answers one region tree and must be called before each click. Capturing the bare pointer is
    // fine because the codes are string literals, which live as long as the program.
    auto pick = [](const char *code) {
        whenModalShown([code](QDialog *d) { testhelpers::pickCodeTreeNode(d, QLatin1String(code)); });
    };
    pick("002");
    form->Button_Other->click();
    // B1 was seeded in 001, so 002 shows a real write. The move also records the editing user in
    // EDIT_NAME.
    EXPECT_EQ(region("B1"), "002");
    EXPECT_EQ(db.value("SELECT EDIT_NAME FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = 'B1'").toString(),
              u8s("张三"));
    // To the region it has: nothing is written.
    db.exec("UPDATE QX_STOCK_MASTER_TABLE SET EDIT_NAME = '' WHERE BILL_RECORD_ID = 'B1'");
    // The emptied EDIT_NAME serves as a marker: B1 already lies in 002, and any write by the move
    // would fill the name again.
    pick("002");
    form->Button_Other->click();
    EXPECT_EQ(db.value("SELECT EDIT_NAME FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = 'B1'").toString(), "");
}

TEST_F(StockEndproductFormTest, ApprovalWritesTheChosenStatusThroughTheOneCommand)
{
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B1"));
    // Confirms the status dialog without touching its choice, so the preselected status is the one
    // written: 已审核 for an unapproved bill.
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    form->button_check->click();
    testhelpers::processEvents();
    EXPECT_EQ(db.value("SELECT STATUS FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = 'B1'").toString(),
              u8s("已审核"));
    // The current row of the query must show the new status as well, not only the table.
    EXPECT_EQ(form->Query->FieldByName("STATUS")->AsString(), u8s("已审核"));
    // After the approval the query must hold Setup.full as its update object, so that later edits
    // of the bill are written through that one.
    EXPECT_EQ(form->Query->UpdateObject(), &form->Setup.full);
}

TEST_F(StockEndproductFormTest, TheEntryWindowOpensOnTheListAndItsButtonsComeBack)
{
    auto form = open();
    // B2 is not the first row, so finding it current at the end shows that the position was kept
    // and not just reset to the top.
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B2"));
    QString title;
    bool addDisabled = false;
    whenModalShown([&](QDialog *d) {
        title = d->windowTitle();
        // Sampled while the entry window is open, because the button is enabled again by the time
        // the click returns. The locals captured by reference are still alive, as the dialog runs
        // inside that click.
        addDisabled = !form->button_add->isEnabled();
        d->reject();
    });
    form->button_add->click();
    testhelpers::processEvents();
    EXPECT_EQ(title, u8s("产品采购单据录入编辑窗口"));
    EXPECT_TRUE(addDisabled);
    EXPECT_TRUE(form->button_add->isEnabled());
    EXPECT_EQ(form->Query->FieldByName("BILL_RECORD_ID")->AsString(), "B2");
}

TEST_F(StockEndproductFormTest, AChangedHeaderLayoutClearsEveryUsersColumnsAndShowsTheNewOnes)
{
    auto form = open();
    // Stored columns for two users, so the count of 0 below shows that the reset reaches everyone
    // and not only the current user.
    db.exec("INSERT INTO SYS_STOCK_ENDPRODUCT_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
            "FIELD_WIDTH, FIELD_ORDER) VALUES ('U01', 'StockEndproductForm', 'DBGrid1', 'BILL_ID', 90, 1), "
            "('U02', 'StockEndproductForm', 'DBGrid1', 'BILL_ID', 80, 1)");
    db.exec("INSERT INTO SYS_STOCK_ENDPRODUCT_DETAIL_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME) "
            "VALUES ('U02', 'SelectStockEndproductDetailForm', 'DBGrid', 'ENDPRODUCT_ID')");
    db.exec("INSERT INTO SYS_STOCK_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES "
            "('BILL_TEXT_FIELD1', '合同号', 'String', 10, 'T', 6)");
    // Called directly, without going through the settings dialogs, after the new field has been
    // put in the table. The window then has to read its columns anew, keep the new field visible
    // and still list all three bills.
    form->HeaderLayoutChanged();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_STOCK_ENDPRODUCT_TABLE"), 0);
    EXPECT_TRUE(std::any_of(form->Columns.Fields.begin(), form->Columns.Fields.end(),
                            [](const TFieldsData &f) { return f.DisplayName == u8s("合同号"); }));
    EXPECT_TRUE(form->Query->FieldByName("BILL_TEXT_FIELD1")->Visible());
    EXPECT_EQ(listed(*form).size(), 3);
    // The line layout changed: the entry windows' stored line columns go, for every user.
    form->LineLayoutChanged();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_STOCK_ENDPRODUCT_DETAIL_TABLE"), 0);
}

TEST_F(StockEndproductFormTest, OnlyAdministratorsSeeAndUseTheSettings)
{
    // Set before the window opens, since the visibility of the button is checked right after the
    // show.
    IsAdministrator = false;
    auto form = open();
    EXPECT_FALSE(form->Button_Set->isVisibleTo(form.get()));
    // The handler is called directly because the button is hidden. It has to check the right by
    // itself and not rely on the button being out of reach.
    form->Button_SetClick(form.get());
    EXPECT_EQ(boxes.texts(), QStringList{u8s("只有系统管理员才能设置")});
}

TEST_F(StockEndproductFormTest, WithoutAPaymentWindowThePaymentButtonStaysOff)
{
    PurchasePaymentMode = 1;
    auto form = open();
    EXPECT_TRUE(form->SpeedButton3->isVisibleTo(form.get()));
    // Compares the button with whether an opener for purchase payments is registered, so the test
    // holds with and without a payment window linked in.
    EXPECT_EQ(form->SpeedButton3->isEnabled(), bool(BillPaymentsOpener(TBillFamily::Purchase)));
}

TEST_F(StockEndproductFormTest, ThePartnerCardShowsTheBillsProvider)
{
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B2"));
    QString title;
    // This wait goes through the top level widgets and looks for the card's type, so it finds the
    // card whether or not it is shown as a modal dialog.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&title, timer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *card = qobject_cast<TShowPartnerForm *>(w); card && card->isVisible()) {
                // Stopped before the card is closed, so events handled during the close cannot
                // start the search again.
                timer->stop();
                timer->deleteLater();
                title = card->windowTitle();
                card->close();
                return;
            }
    });
    timer->start();
    form->SpeedButton1->click();
    testhelpers::processEvents();
    EXPECT_EQ(title, u8s("厂商资料显示窗口"));
    // The button must be usable again once the card has been closed.
    EXPECT_TRUE(form->SpeedButton1->isEnabled());
}
} // namespace

namespace {

// The read of a slot's own row fails as its dialog's OK is pressed: the header layout passes the
// engine's error to the exception handler, the line layout says "数据库打开错误"; nothing is
// written and the dialog stays open.
TEST_F(StockEndproductFormTest, AFailedReadOfTheSlotsRowWritesNothingAndIsReportedAsEachLayoutSays)
{
    // Routes exceptions that reach the application into message boxes. The handler belongs to the
    // whole process, so it is taken out again at the end of the test.
    InstallAppExceptionHandler();
    IsAdministrator = true;
    const struct
    {
        // The choice is the position in the settings dialog: 0 leads to the header layout, 1 to
        // the line layout. Each case names that layout's table and its own expected message.
        int choice;
        const char *table, *field, *kind;
        const char *message;
    } cases[] = {
        {0, "SYS_STOCK_MASTER_FIELD_TABLE", "BILL_TEXT_FIELD1", "1附加字符字段", "数据库操作错误"},
        {1, "SYS_STOCK_DETAIL_FIELD_TABLE", "STOCK_TEXT_FIELD1", "1附加字符字段", "数据库打开错误"},
    };
    auto form = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        // Whatever holds order 12 is cleared first, so the inserted row is the one that
        // SpeedButtons[12] opens.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE FIELD_ORDER = 12").arg(table));
        db.execValues(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_WIDTH, "
                                     "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) "
                                     "VALUES (?, ?, 'String', 50, 20, 'T', 12)")
                          .arg(table),
                      {QString::fromLatin1(c.field), u8s("合同号")});
        // Turns the table into one comparable string of name, display name and order, sorted by
        // field name. The slot's row appears in it as BILL_TEXT_FIELD1:合同号:12, so a changed, added
        // or lost row alters the result.
        auto rows = [&] {
            return db.value(QStringLiteral("SELECT group_concat(FIELD_NAME || ':' || FIELD_DISPLAY_NAME || ':' || "
                                           "FIELD_ORDER, ',') FROM (SELECT * FROM %1 ORDER BY FIELD_NAME)")
                                .arg(table))
                .toString();
        };
        const QString before = rows();
        bool stayedOpen = false;
        QString caption;
        // Three dialogs open inside one another. Each handler is armed inside the previous one,
        // before the click that opens the next dialog, because that click does not return until
        // the inner dialog is closed.
        testhelpers::whenModalShown([&](QDialog *choice) {
            testhelpers::whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *layout) {
                testhelpers::whenModalShownAs<TSelectFieldForm>([&](TSelectFieldForm *dialog) {
                    EXPECT_EQ(dialog->FieldName, QString::fromLatin1(c.field));
                    // A column that cannot be worked out on the slot's row: reading it fails.
                    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN UNREADABLE TEXT GENERATED ALWAYS AS "
                                           "(CASE WHEN FIELD_NAME = '%2' THEN json('x') END) VIRTUAL")
                                .arg(table, QString::fromLatin1(c.field)));
                    // The generated column is virtual, so it is computed only when read, and
                    // json('x') raises an error there because x is not valid JSON. It is added
                    // after the dialog has opened, so the opening read succeeds and only the one
                    // behind OK fails.
                    boxes.clear();
                    // A name other than the stored 合同号, so a write that slipped through would
                    // change both the caption and the table string.
                    dialog->QXEdit1->setText(u8s("订单号"));
                    dialog->Button_ok->click();
                    stayedOpen = dialog->isVisible();
                    // The column is dropped before anything else reads the table, since the layout
                    // window and rows() must work normally again.
                    db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN UNREADABLE").arg(table));
                    // A dialog that had closed itself would not need this click. One that stayed
                    // open has to be closed here, or the layout behind it could not go on.
                    if (stayedOpen)
                        dialog->Button_Close->click();
                });
                layout->SpeedButtons[12]->click();
                caption = layout->SpeedButtons[12]->text();
                layout->Button_Close->click();
            });
            auto *pick = qobject_cast<TSelectItemBase *>(choice);
            ASSERT_TRUE(pick);
            pick->RadioGroup->SetItemIndex(c.choice);
            pick->Button_ok->click();
        });
        form->Button_Set->click();
        testhelpers::processEvents();
        // value(0) gives an empty text when no box was shown, so that case fails the comparison
        // instead of reading past the end of the list.
        EXPECT_EQ(boxes.texts().value(0), u8s(c.message));
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(caption, u8s("合同号"));
        EXPECT_EQ(rows(), before);
    }
    ui::Application::setExceptionHandler({});
    IsAdministrator = false;
}

// The slot dialog's kind list drops down as a kind is typed into it, and the typing goes on in
// the box: the typed kind then sets the input mode.
TEST_F(StockEndproductFormTest, TheSlotDialogsKindListDropsDownAsAKindIsTyped)
{
    IsAdministrator = true;
    auto form = open();
    QStringList offered;
    bool dropped = false;
    QString typed, mode;
    bool modeOpen = true;
    testhelpers::whenModalShown([&](QDialog *choice) {
        testhelpers::whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *layout) {
            testhelpers::whenModalShownAs<TSelectFieldForm>([&](TSelectFieldForm *dialog) {
                QLineEdit *box = dialog->QXComboBox1->lineEdit();
                ASSERT_TRUE(box);
                box->setFocus();
                // A real key press and not setText, because the completer reacts to typing.
                QTest::keyClicks(box, QStringLiteral("1"));
                testhelpers::processEvents();
                QCompleter *list = dialog->QXComboBox1->completer();
                ASSERT_TRUE(list);
                dropped = list->popup()->isVisible();
                // The completer gives its matches one at a time, so each row is made current and
                // then read. The three kinds starting with 1 are expected, in this order.
                for (int i = 0; i < list->completionCount(); ++i) {
                    list->setCurrentRow(i);
                    offered << list->currentCompletion();
                }
                // The rest comes in through the input method, as Chinese text does.
                QInputMethodEvent composed;
                // The committed text is added at the cursor after the 1 already typed, giving
                // 1附加日期字段. This also proves that the open list has not taken the input away from
                // the box.
                composed.setCommitString(u8s("附加日期字段"));
                QApplication::sendEvent(box, &composed);
                testhelpers::processEvents();
                typed = box->text();
                // The date kind fixes the input mode to 选择输入 and locks the box, so both the text
                // and the enabled state are read before the dialog closes.
                mode = dialog->QXComboBox2->currentText();
                modeOpen = dialog->QXComboBox2->isEnabled();
                // The list is a popup of its own and is hidden before the dialog under it is
                // closed.
                list->popup()->hide();
                dialog->Button_Close->click();
            });
            layout->SpeedButtons[12]->click();
            layout->Button_Close->click();
        });
        // Confirmed without picking an entry, so the preselected choice opens the layout.
        ASSERT_TRUE(testhelpers::clickButton(choice, u8s("确定")));
    });
    form->Button_Set->click();
    EXPECT_TRUE(dropped);
    EXPECT_EQ(offered, (QStringList{u8s("1附加字符字段"), u8s("1附加日期字段"), u8s("1附加数据字段")}));
    EXPECT_EQ(typed, u8s("1附加日期字段"));
    EXPECT_EQ(mode, u8s("选择输入"));
    EXPECT_FALSE(modeOpen);
    IsAdministrator = false;
}

// "设置" opens the header or the line layout window; a slot saved there shows in the list.
TEST_F(StockEndproductFormTest, TheSettingsButtonOpensTheHeaderAndLineLayouts)
{
    IsAdministrator = true;
    auto form = open();
    ASSERT_TRUE(form->Button_Set->isEnabled());
    bool header = false;
    testhelpers::whenModalShown([&](QDialog *choice) {
        testhelpers::whenModalShown([&](QDialog *w) {
            auto *layout = qobject_cast<TSetStockMasterFieldForm *>(w);
            // Adds the class of the dialog that did open to the failure text. The ASSERT leaves
            // only this handler, not the test.
            ASSERT_NE(layout, nullptr) << w->metaObject()->className();
            header = layout->windowTitle() == u8s("产品采购单据表头字段设置窗口");
            testhelpers::whenModalShown([](QDialog *slot) {
                auto *dialog = qobject_cast<TSelectStockMasterFieldForm *>(slot);
                ASSERT_NE(dialog, nullptr);
                dialog->QXEdit1->setText(u8s("合同号"));
                dialog->QXComboBox1->setCurrentText(u8s("1附加字符字段"));
                dialog->Button_ok->click();
            });
            // Opens slot 12, which the innermost handler fills in and confirms. The layout is
            // closed only after that, and the list then takes up the change.
            layout->SpeedButtons[12]->click();
            layout->Button_Close->click();
        });
        ASSERT_TRUE(testhelpers::clickButton(choice, u8s("确定")));
    });
    form->Button_Set->click();
    EXPECT_TRUE(header);
    // Name and order are joined into one value: 合同号 and 12 give 合同号12. It shows that the slot's
    // number was saved as the field's order.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT FIELD_DISPLAY_NAME || FIELD_ORDER FROM "
                                            "SYS_STOCK_MASTER_FIELD_TABLE WHERE FIELD_NAME = 'BILL_TEXT_FIELD1'"),
              u8s("合同号12"));
    // The saved field must also have reached the columns of the window that is still open, without
    // opening it again.
    EXPECT_TRUE(std::any_of(form->Columns.Fields.begin(), form->Columns.Fields.end(),
                            [](const TFieldsData &f) { return f.DisplayName == u8s("合同号"); }));
    IsAdministrator = false;
}

} // namespace
