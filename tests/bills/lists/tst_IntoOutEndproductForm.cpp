// The in/out bill management window driven offscreen: the type tree and the find at show,
// a find value with a quote, the default columns, the kinds' amounts and row colours as
// painted, the delete cascade, the move, the approval moving stock and the list print.
#include "shell/forms/FormsTestSupport.h"
#include "component/dialogs/CodeTreePick.h"
#include "bills/lists/BillListTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "bills/entry/SelectIntoOutEndproductDetailFormUnit.h"
#include "bills/lists/members/IntoOutEndproductFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "report/chooser/ChooserExport.h"
#include "report/chooser/SelectPrintTableFormUnit.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

using testhelpers::whenModalShown;
using ui::MessageAnswer;

namespace {

// Every test starts from four bills that cover both kinds in both states: B1 in and B2 out, not
// approved, B3 in and B4 out, approved. The expected lists, sums and colours below are all worked
// out from these, so a change here reaches most tests.
class IntoOutEndproductFormTest : public FormsTest
{
protected:
    IntoOutEndproductFormTest()
    {
        InstallComponentDialogs();
        DataFolder = fixture.path();
        IsAdministrator = true;
        const QString y = u8s("是");
        // Grants all seven rights. The first is the add right, which the last test takes away to
        // see what depends on it.
        grant(3, 1, {y, y, y, y, y, y, y});
        // 001 and 002 hang under the root G001, and 001002 under 001. That last code ends in 002
        // without belonging to it, so a type condition that matched the end of the code would list
        // the wrong bills.
        db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('001', '赠品', 'G001', 1), ('002', '报损', 'G001', 2), "
                "('001002', '样品', '001', 1)");
        bill("B1", "001", "入库单据", "未审核", 100, 13);
        bill("B2", "002", "出库单据", "未审核", 50, 5);
        bill("B3", "001002", "入库单据", "已审核", 30, 0);
        bill("B4", "001002", "出库单据", "已审核", 20, 0);
    }
    // DataFolder is a global, so it is emptied here rather than left pointing at this test's
    // folder for the next one.
    ~IntoOutEndproductFormTest() override { DataFolder.clear(); }

    // A bill with its figures in the columns of its kind and a decoy in the other kind's.
    void bill(const char *id, const char *type, const char *kind, const char *status,
              double money, double tax, const char *note = "")
    {
        // The kind decides which set of columns gets the real figures. An in-bill carries 9 in
        // each out column and an out-bill carries 7 in each in column, so a figure read from the
        // wrong side can be recognised.
        const bool in = QString::fromUtf8(kind) == u8s("入库单据");
        db.execValues("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                      "INTO_TYPE_ID, STATUS, BILL_DATE, BILL_INTO_MONEY, BILL_INTO_TAX_MONEY, "
                      "BILL_INT_TAX_SHOULD_MONEY, BILL_OUT_MONEY, BILL_OUT_TAX_MONEY, "
                      "BILL_OUT_TAX_SHOULD_MONEY, BILL_TEXT_NOTE) "
                      "VALUES (?, ?, ?, ?, ?, '2024-03-05', ?, ?, ?, ?, ?, ?, ?)",
                      {QString::fromLatin1(id), QStringLiteral("N") + QString::fromLatin1(id).mid(1),
                       u8s(kind), QString::fromLatin1(type), u8s(status), in ? money : 7.0,
                       in ? tax : 7.0, in ? money + tax : 7.0, in ? 9.0 : money, in ? 9.0 : tax,
                       in ? 9.0 : money + tax, u8s(note)});
    }

    // Opens the list and answers its find, by default with all data. The caller owns the window
    // and may pass another answer, such as rejecting the find to get an empty list.
    std::unique_ptr<TIntoOutEndproductForm> open(std::function<void(QDialog *)> find = {})
    {
        auto form = std::make_unique<TIntoOutEndproductForm>();
        form->resize(1000, 560);
        // Armed before the window is shown, because the find comes up modally during the show and
        // would otherwise wait for an answer.
        whenModalShown(find ? find : [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    static QStringList listed(TIntoOutEndproductForm &form) { return billlisttests::listedIds(*form.Query); }

    static void select(TIntoOutEndproductForm &form, const QString &code)
    {
        billlisttests::selectTreeNode(*form.QXTreeView, code);
    }

    // The captions of the grid's shown columns, left to right.
    static QStringList shownColumns(TIntoOutEndproductForm &form)
    {
        QStringList out;
        QHeaderView *h = form.DBGrid1->horizontalHeader();
        // Walks the positions on screen and turns each into the model's column, so the captions
        // come out in the order the user sees even if columns were moved. A column of zero width
        // counts as hidden.
        for (int v = 0; v < h->count(); ++v) {
            const int logical = h->logicalIndex(v);
            if (!h->isSectionHidden(logical) && h->sectionSize(logical) > 0)
                out << form.DBGrid1->model()->headerData(logical, Qt::Horizontal).toString();
        }
        return out;
    }

    int count(const char *sql) { return db.value(QString::fromUtf8(sql)).toInt(); }
    // Reads the stored header straight from the database, not through the window's query, so a
    // value that only changed in the list's buffer does not pass for a saved one. A column name
    // can't be bound and is put into the text; the bill is bound.
    QString header(const char *column, const char *bill)
    {
        return db.value(QStringLiteral("SELECT %1 FROM QX_ENDPRODUCT_MASTER_TABLE WHERE BILL_RECORD_ID = :B")
                            .arg(QString::fromLatin1(column)),
                        {{"B", bill}})
            .toString();
    }

    // Collects the texts of the message boxes over the whole test, including those raised while a
    // window opens. Tests that compare the complete list rely on that, or clear it first.
    testhelpers::MessageResponder boxes;
};

TEST_F(IntoOutEndproductFormTest, TheFindAtShowAndTheTypeTreeDecideWhatIsListed)
{
    {
        // Rejecting the find leaves the list open but empty, and the label says so; the find
        // button can still fill it later without reopening the window.
        auto form = open([](QDialog *d) { d->reject(); });
        EXPECT_TRUE(listed(*form).isEmpty());
        EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        form->button_find->click();
        EXPECT_EQ(listed(*form), QStringList({"B1", "B2", "B3", "B4"}));
    }
    auto form = open();
    EXPECT_EQ(form->windowTitle(), u8s("产品入出库单据管理窗口"));
    EXPECT_EQ(form->QXTreeView->GetNodeName(form->QXTreeView->Root()), u8s("产品入出库类别"));
    // A type lists itself and its subtypes, never its siblings; the root lists every bill.
    struct Case { const char *code; QStringList bills; };
    // 001 brings its own B1 and, through its subtype 001002, B3 and B4. 002 brings B2 alone,
    // although the code 001002 also ends in 002.
    for (const Case &c : {Case{"001", {"B1", "B3", "B4"}}, Case{"001002", {"B3", "B4"}},
                          Case{"002", {"B2"}}, Case{"G001", {"B1", "B2", "B3", "B4"}}}) {
        SCOPED_TRACE(c.code);
        select(*form, QString::fromLatin1(c.code));
        EXPECT_EQ(listed(*form), c.bills);
    }
    // No sortable field in the default layout: the default order, no chooser.
    EXPECT_EQ(form->SortClause, " ORDER BY BILL_ID,BILL_DATE");
    testhelpers::grabToPng(form.get(), "into_out_endproduct_form");
}

TEST_F(IntoOutEndproductFormTest, AChosenSortOrdersTheUnaliasedStatement)
{
    // The layouts seeded, then the bill date made sortable: the chooser is offered once and
    // its clause (no table alias) runs.
    TIntoOutEndproductForm(nullptr).close();
    // This needs the layout rows that creating the window has just stored. On an empty table the
    // update would change nothing and the sort chooser would not be offered.
    db.exec("UPDATE SYS_INTO_OUT_MASTER_FIELD_TABLE SET FIELD_ORDER_TYPE = '是' "
            "WHERE FIELD_NAME = 'BILL_DATE'");
    // Gives each bill its own date from its number, B1 the 1st to B4 the 4th of January, so
    // sorting by date descending is the exact reverse of the default order.
    db.exec("UPDATE QX_ENDPRODUCT_MASTER_TABLE SET BILL_DATE = '2024-01-0' || SUBSTR(BILL_RECORD_ID, 2)");
    int offered = 0;
    // The find at show already has its own handler in open(), so the sort chooser is caught by
    // polling for a modal window with its title. The timer keeps firing inside the event loop of a
    // modal dialog.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&offered, timer] {
        auto *d = qobject_cast<TSelectItemBase *>(QApplication::activeModalWidget());
        if (d && d->isVisible() && d->windowTitle() == u8s("排序方式选择")) {
            // Stopped before the chooser is answered, so that no further tick can handle the same
            // dialog again. The timer is inside its own signal here, so it is released with
            // deleteLater and not deleted directly.
            timer->stop();
            timer->deleteLater();
            ++offered;
            d->RadioGroup->Button(0)->click();
            testhelpers::clickButton(d, u8s("确定"));
        }
    });
    timer->start();
    // DateDescending is a global that other tests share; it is put back as soon as the list has
    // been opened and sorted.
    const bool was = DateDescending;
    DateDescending = true; // "日期升序排序" off: dates sort newest first
    auto form = open();
    DateDescending = was;
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(form->SortClause, " ORDER BY BILL_DATE DESC");
    EXPECT_EQ(listed(*form), QStringList({"B4", "B3", "B2", "B1"})) << boxes.texts().join('|').toStdString();
}

TEST_F(IntoOutEndproductFormTest, ALineLayoutWithoutTheQuantityIsReportedAtCreation)
{
    // Creating the window once stores the default line layout, from which the quantity can then be
    // removed. The messages are cleared after it, so that only those of the second opening are
    // compared.
    TIntoOutEndproductForm(nullptr).close();
    boxes.clear();
    db.exec("DELETE FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE WHERE FIELD_NAME = 'DETAIL_NUMBER'");
    auto form = open();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("产品数量字段必须选择: 1产品数量字段")});
    // Nothing else is refused: the bills are listed.
    EXPECT_EQ(listed(*form).size(), 4);
}

TEST_F(IntoOutEndproductFormTest, AFindValueWithAQuoteFindsItsBill)
{
    // B5 is the only bill with this note. If the quote reached the statement unescaped it would
    // end the text there and break the SQL, and the messages printed with the failure would show
    // it.
    bill("B5", "002", "入库单据", "未审核", 1, 0, "O'Brien");
    auto form = open();
    whenModalShown([&](QDialog *) {
        TQXFindForm *f = form->FindFormDialog->Form();
        f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u8s("备注")));
        f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(u8s("等于")));
        f->TextEdit->setText("O'Brien");
        testhelpers::clickButton(f, u8s("增加"));
        // The condition only counts once it has been added to the find's list, so the add button
        // is clicked before F3 starts the find.
        QTest::keyClick(f->ComboBox1, Qt::Key_F3);
    });
    form->button_find->click();
    EXPECT_EQ(listed(*form), QStringList{"B5"}) << boxes.texts().join('|').toStdString();
    // Found under a type too: the find and the type condition are joined.
    select(*form, "002");
    EXPECT_EQ(listed(*form), QStringList{"B5"});
    // B5 is filed under 002, so under 001 the result must be empty. If the type replaced the find
    // instead of narrowing it, B1, B3 and B4 would appear.
    select(*form, "001");
    EXPECT_TRUE(listed(*form).isEmpty());
}

TEST_F(IntoOutEndproductFormTest, AFirstStartShowsTheDefaultColumnsAndEachKindsAmounts)
{
    auto form = open();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_INTO_OUT_MASTER_FIELD_TABLE"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE"), 9);
    EXPECT_EQ(shownColumns(*form),
              QStringList({u8s("状态"), u8s("单据类别"), u8s("单据编号"), u8s("单据日期"), u8s("入出库类别"),
                           u8s("入库金额"), u8s("出库金额"), u8s("经办人员"), u8s("备注"), u8s("审核人员"),
                           u8s("审核日期"), u8s("修改人员"), u8s("修改日期"), u8s("建档人员"),
                           u8s("建档日期")}));
    // Each row shows its type's name and its own kind's amounts; the decoys never show.
    QStringList rows;
    // Reads the values the list works with, row by row. BILL_MONEY and its two companions must
    // take the side of the bill's kind: B2 is an out-bill and gives 50, 5 and 55, not the 7s in
    // its in columns.
    for (form->Query->First(); !form->Query->Eof(); form->Query->Next()) {
        QStringList cells;
        for (const char *f : {"BILL_RECORD_ID", "INTO_TYPE_NAME", "BILL_MONEY", "BILL_TAX_MONEY",
                              "BILL_TAX_SHOULD_MONEY"})
            cells << form->Query->FieldByName(QString::fromLatin1(f))->AsString();
        rows << cells.join('|');
    }
    EXPECT_EQ(rows, QStringList({u8s("B1|赠品|100|13|113"), u8s("B2|报损|50|5|55"), u8s("B3|样品|30|0|30"),
                                 u8s("B4|样品|20|0|20")}));
    // The first list already has its footer: each kind's column summed over the bills listed.
    EXPECT_EQ(form->DBGrid1->FooterText(0), u8s("合计"));
    // The footer under the bill number is a count of the bills, not a sum.
    EXPECT_EQ(form->DBGrid1->FooterText(form->DBGrid1->VisualIndexOf("BILL_ID")), "4");
    EXPECT_EQ(form->DBGrid1->FooterColor(), ui::fromQColor(QColor(Qt::yellow)));
    const int in = form->DBGrid1->VisualIndexOf("BILL_INTO_MONEY");
    const int out = form->DBGrid1->VisualIndexOf("BILL_OUT_MONEY");
    // The footer adds the raw column over all four bills, so the decoys are part of it: 100 and 30
    // from the in-bills plus 7 from each out-bill make 144. The out column gives 50 + 20 + 9 + 9 =
    // 88 in the same way.
    EXPECT_EQ(StrToMoney(form->DBGrid1->FooterText(in)), 100 + 30 + 7 + 7);
    EXPECT_EQ(StrToMoney(form->DBGrid1->FooterText(out)), 50 + 20 + 9 + 9);
}

// The fixed entries and the audit entries: the status is 8 wide, the bill type and the audit
// columns keep the fields' own widths; only the status and the bill type are required.
TEST_F(IntoOutEndproductFormTest, TheFixedAndAuditEntriesKeepTheirWidthsAndOnlyTheFixedTwoAreRequired)
{
    auto form = open();
    // A width of 0 does not mean an invisible column: it leaves the field at its own width, which
    // the display width check at the end confirms.
    const struct
    {
        const char *field;
        int width;
        bool required;
    } cases[] = {{"STATUS", 8, true},       {"BILL_TYPE", 0, true},    {"VERIFY_NAME", 0, false},
                 {"VERIFY_DATE", 0, false}, {"CREATE_NAME", 0, false}, {"CREATE_DATE", 0, false},
                 {"EDIT_NAME", 0, false},   {"EDIT_DATE", 0, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.field);
        const TFieldsData *d = nullptr;
        // Keeps a pointer into the window's own list of entries, which stays valid because nothing
        // adds or removes entries while it is used.
        for (const TFieldsData &f : form->Columns.Fields)
            if (f.FieldName == QLatin1String(k.field))
                d = &f;
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Width, k.width);
        EXPECT_EQ(d->Required, k.required);
    }
    // Goes over every entry, not only the eight above, so a further entry marked as required by
    // mistake is found as well.
    for (const TFieldsData &f : form->Columns.Fields)
        EXPECT_TRUE(f.Required == (f.FieldName == "STATUS" || f.FieldName == "BILL_TYPE"))
            << f.FieldName.toStdString();
    // The list's fields show so: the bill type and the audit names as wide as the list's own
    // fields are.
    for (const char *f : {"BILL_TYPE", "VERIFY_NAME", "EDIT_NAME"}) {
        const TField *field = form->Query->FieldByName(QString::fromLatin1(f));
        EXPECT_EQ(field->DisplayWidth(), field->Size()) << f;
    }
    EXPECT_EQ(form->Query->FieldByName("STATUS")->DisplayWidth(), 8);
}

TEST_F(IntoOutEndproductFormTest, RowsArePaintedByStatusAndKind)
{
    auto form = open();
    // The current row is painted with the highlight, so it is moved to the last row to leave the
    // first three in their own colours.
    form->Query->Last(); // the current (highlighted) row is B4
    testhelpers::processEvents();
    const QImage image = form->DBGrid1->viewport()->grab().toImage();
    const QColor own = form->DBGrid1->viewport()->palette().color(QPalette::Base);
    // None of the bills fills in this column, so the middle of its cells shows plain background
    // and no text. VisualIndexOf gives the position on screen, while the model index below needs
    // the logical column.
    const int column = form->DBGrid1->horizontalHeader()->logicalIndex(
        form->DBGrid1->VisualIndexOf("BILL_EMPLOYEE_NAME"));
    struct Case
    {
        int row;
        QColor background;
    };
    // Row 0 is the open in-bill and row 1 the open out-bill, each with its own colour. Row 2, the
    // approved in-bill, keeps the grid's normal background.
    for (const Case &c : {Case{0, QColor(222, 252, 218)}, Case{1, QColor(255, 217, 255)}, Case{2, own}}) {
        SCOPED_TRACE(c.row);
        const QRect cell = form->DBGrid1->visualRect(form->DBGrid1->model()->index(c.row, column));
        // The cell is measured in logical units but the grabbed image in device pixels. At a ratio
        // of 2 the centre (50, 10) lies at pixel (100, 20); without the factor the probe would hit
        // another cell.
        const qreal dpr = image.devicePixelRatio();
        const QPoint probe = cell.center() * dpr;
        EXPECT_EQ(QColor(image.pixel(probe)), c.background);
    }
    // The approved out-bill is coloured too; asked through the window's own colour rule for
    // the row as it is drawn unselected and selected.
    TCellAttr plain, selected;
    // B4 is the highlighted row, so its normal colour can't be read from the image. Unselected,
    // its kind shows in the brush; selected, it shows in the font colour.
    form->DBGrid1ApplyCellAttr(nullptr, plain, TGridDrawState{3, false, false});
    form->DBGrid1ApplyCellAttr(nullptr, selected, TGridDrawState{3, true, true});
    EXPECT_EQ(plain.Brush, QColor(221, 221, 255));
    EXPECT_EQ(selected.FontColor, QColor(255, 217, 255));
}

// Gives B1 everything a bill can leave behind here: two lines, a document record and the
// document's file on disk. The other bills have only their headers.
class IntoOutDeleteTest : public IntoOutEndproductFormTest
{
protected:
    void SetUp() override
    {
        QDir(DataFolder).mkdir("DataFile");
        for (int i = 1; i <= 2; ++i)
            db.execValues("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                          "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID) VALUES ('B1', ?, '001', 'A')",
                          {i});
        // The file on disk is named after the record id IOF1, not after the title, so copy() below
        // has to use the same id.
        db.exec("INSERT INTO QX_INTO_OUT_MASTER_FILE_TABLE (BILL_RECORD_ID, FILE_RECORD_ID, "
                "FILE_TITLE_NAME, FILE_ORDER) VALUES ('B1', 'IOF1', '合同.pdf', 1)");
        QFile f(copy());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString copy() { return QDir(DataFolder + "/DataFile").filePath("IOF1"); }
    // Adds up the bill's rows in the three tables. B1 starts with 1 header + 2 lines + 1 document
    // = 4, and B3 with 1, so a partly done delete shows as a number in between.
    int rowsOf(const char *bill)
    {
        return db.value("SELECT (SELECT COUNT(*) FROM QX_ENDPRODUCT_MASTER_TABLE WHERE BILL_RECORD_ID = :B) + "
                        "(SELECT COUNT(*) FROM QX_ENDPRODUCT_DETAIL_TABLE WHERE BILL_RECORD_ID = :B) + "
                        "(SELECT COUNT(*) FROM QX_INTO_OUT_MASTER_FILE_TABLE WHERE BILL_RECORD_ID = :B)",
                        {{"B", bill}})
            .toInt();
    }
    void remove(TIntoOutEndproductForm &form, const char *bill)
    {
        ASSERT_TRUE(form.Query->Locate("BILL_RECORD_ID", bill));
        // The answer is set before the click, as the confirmation is asked while the click is
        // still running.
        boxes.answer(MessageAnswer::Yes); // 请确认是否删除
        form.button_delete->click();
        testhelpers::processEvents();
    }
};

TEST_F(IntoOutDeleteTest, ABillGoesWithItsLinesAndDocumentsInOneStep)
{
    auto form = open();
    remove(*form, "B1");
    EXPECT_EQ(rowsOf("B1"), 0) << boxes.texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(copy()));
    EXPECT_EQ(listed(*form), QStringList({"B2", "B3", "B4"}));
}

TEST_F(IntoOutDeleteTest, AFailingStepOrAnApprovedBillLeavesEverything)
{
    struct Case
    {
        const char *name, *bill, *setup, *message;
        int rows;
    };
    // rows is what must be left afterwards. In the second case the lines go before the header is
    // refused, so finding all 4 shows that they were rolled back. A null message means that the
    // wording is not checked, and the approved bill needs no setup, so it runs a harmless SELECT.
    const Case cases[] = {
        {"a failing line delete", "B1",
         "CREATE TRIGGER refuse BEFORE DELETE ON QX_ENDPRODUCT_DETAIL_TABLE "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "该单据的产品明细删除过程发生错误", 1 + 2 + 1},
        {"a failing header delete after the lines", "B1",
         "CREATE TRIGGER refuse BEFORE DELETE ON QX_ENDPRODUCT_MASTER_TABLE "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         nullptr, 1 + 2 + 1},
        {"an approved bill", "B3", "SELECT 1", "状态为： “ 已审核 ”   的记录不能删除", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QString::fromUtf8(c.setup));
        auto form = open();
        boxes.clear();
        // A refused statement may surface as an exception instead of a message. Either way the
        // checks below look only at what is left.
        try {
            remove(*form, c.bill);
        } catch (...) {
        }
        EXPECT_EQ(rowsOf(c.bill), c.rows);
        // This is B1's file, so the case of the approved B3 also shows that another bill's
        // document stays.
        EXPECT_TRUE(QFile::exists(copy()));
        if (c.message) {
            EXPECT_TRUE(boxes.texts().contains(u8s(c.message))) << boxes.texts().join('|').toStdString();
        }
        EXPECT_TRUE(listed(*form).contains(c.bill));
        // All cases share one database, so the trigger must go before the next pass: it would
        // still refuse there, and creating the next one under the same name would fail.
        db.exec("DROP TRIGGER IF EXISTS refuse");
    }
}

TEST_F(IntoOutEndproductFormTest, MovingRefusesApprovedBillsAndFilesUnderTheChosenType)
{
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B3"));
    // No handler is armed for the type picker, because an approved bill must be refused before the
    // picker is shown.
    form->Button_Other->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("只有产品入出库单据状态是“未审核”产品入出库单据才能被移动")});

    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B1"));
    // Prepares the choice of one type for the next move. It serves a single picker, so it is
    // called again before each click.
    auto pick = [](const char *code) {
        whenModalShown([code](QDialog *d) { testhelpers::pickCodeTreeNode(d, QLatin1String(code)); });
    };
    pick("002");
    form->Button_Other->click();
    EXPECT_EQ(header("INTO_TYPE_ID", "B1"), "002");
    EXPECT_EQ(header("EDIT_NAME", "B1"), u8s("张三"));
    // The name comes from the type table, so this shows that the row in the list was refreshed
    // after the move and does not just carry the new code.
    EXPECT_EQ(form->Query->FieldByName("INTO_TYPE_NAME")->AsString(), u8s("报损"));
    // To the type it has: nothing is written.
    db.exec("UPDATE QX_ENDPRODUCT_MASTER_TABLE SET EDIT_NAME = '' WHERE BILL_RECORD_ID = 'B1'");
    // B1 is already filed under 002. The editor's name was blanked beforehand, so any write by the
    // move would fill it in again and give itself away.
    pick("002");
    form->Button_Other->click();
    EXPECT_EQ(header("EDIT_NAME", "B1"), "");
}

TEST_F(IntoOutEndproductFormTest, AMoveRunsTheHeaderChecksAndARefusalWritesNothing)
{
    // A bill without its required kind.
    db.exec("UPDATE QX_ENDPRODUCT_MASTER_TABLE SET BILL_TYPE = '', EDIT_NAME = '' "
            "WHERE BILL_RECORD_ID = 'B1'");
    // Opened only after the bill's kind has been emptied, so that the list holds the incomplete
    // header. The move touches just the type, yet it must be stopped by the missing kind.
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B1"));
    boxes.clear();
    whenModalShown([](QDialog *d) { testhelpers::pickCodeTreeNode(d, QLatin1String("002")); });
    form->Button_Other->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u8s("单据类别必须有一个值"));
    EXPECT_EQ(header("INTO_TYPE_ID", "B1"), "001");
    EXPECT_EQ(header("EDIT_NAME", "B1"), "");
    // The refused move must also end the edit: the query is back in browse state and its row shows
    // the old type, so nothing is left pending for a later save.
    EXPECT_EQ(form->Query->State(), dsBrowse);
    EXPECT_EQ(form->Query->FieldByName("INTO_TYPE_ID")->AsString(), "001");
}

TEST_F(IntoOutEndproductFormTest, ApprovalMovesStockWithdrawalPutsItBackAndAFailedStatusWriteKeepsIt)
{
    // The product starts with 3 in stock. B1 brings in 5 and B2 takes out 2, and every stock
    // figure below follows from these three numbers.
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_COST_PRICE, ENDPRODUCT_NUMBER, "
            "ENDPRODUCT_NUMBER_NEW) VALUES ('PA', 'A', '品A', '', '个', 10, 3, 0)");
    db.exec("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
            "ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
            "DETAIL_INTO_NUMBER, DETAIL_INTO_MONEY, DETAIL_OUT_NUMBER, DETAIL_OUT_MONEY) VALUES "
            "('B1', 1, 'G001', 'A', '品A', '', '个', 5, 50, 0, 0), "
            "('B2', 1, 'G001', 'A', '品A', '', '个', 0, 0, 2, 20)");
    std::unique_ptr<TIntoOutEndproductForm> form_;
    auto stock = [&] { return db.value("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE").toDouble(); };
    // Sets the status chosen in the dialog, so the same steps serve for approving and for
    // withdrawing. The handler is armed before the button opens the dialog.
    auto approve = [&](const char *bill, const char *to) {
        ASSERT_TRUE(form_->Query->Locate("BILL_RECORD_ID", bill));
        whenModalShown([to](QDialog *d) {
            auto *box = d->findChild<QComboBox *>();
            if (box)
                box->setCurrentIndex(box->findText(u8s(to)));
            testhelpers::clickButton(d, u8s("确定"));
        });
        form_->button_check->click();
        testhelpers::processEvents();
    };
    form_ = open();
    approve("B1", "已审核"); // in 5
    // 3 + 5 = 8 after B1 and 8 − 2 = 6 after B2. Withdrawing both gives 6 − 5 + 2 = 3 again, so
    // each withdrawal must post the opposite of its approval.
    EXPECT_DOUBLE_EQ(stock(), 8);
    approve("B2", "已审核"); // out 2
    EXPECT_DOUBLE_EQ(stock(), 6);
    EXPECT_EQ(header("STATUS", "B2"), u8s("已审核"));
    EXPECT_EQ(header("VERIFY_NAME", "B2"), u8s("张三"));
    // The list's query has to be on its full update object once the status is written, and the
    // same is checked after the failed write below, so that later edits still go through it.
    EXPECT_EQ(form_->Query->UpdateObject(), &form_->Setup.full);
    approve("B1", "未审核");
    approve("B2", "未审核");
    EXPECT_DOUBLE_EQ(stock(), 3);
    EXPECT_EQ(header("STATUS", "B1"), u8s("未审核"));

    // A status write that fails takes the stock posting back with it.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE OF STATUS ON QX_ENDPRODUCT_MASTER_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The trigger refuses only the change of status on the header, not the stock update. The
    // unchanged stock of 3 therefore shows that both belong to one transaction, and the list's row
    // must show the old status as well.
    approve("B1", "已审核");
    EXPECT_DOUBLE_EQ(stock(), 3);
    EXPECT_EQ(header("STATUS", "B1"), u8s("未审核"));
    EXPECT_EQ(form_->Query->FieldByName("STATUS")->AsString(), u8s("未审核"));
    EXPECT_EQ(form_->Query->UpdateObject(), &form_->Setup.full);
    form_.reset();
}

TEST_F(IntoOutEndproductFormTest, ThePrintExportsTheListsFieldsWithEachFooterTotalUnderItsColumn)
{
    auto form = open();
    bool seen = false;
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        const testhelpers::DialogClosing closing{chooser};
        seen = true;
        EXPECT_EQ(chooser->ReportKey, "IntoOutEndproductForm");
        QStringList columns;
        for (const auto &c : chooser->ExcelColumns)
            columns << c.FieldName;
        // The export follows the shown columns in their order, named by field and not by caption,
        // with both the in and the out amounts.
        EXPECT_EQ(columns, QStringList({"STATUS", "BILL_TYPE", "BILL_ID", "BILL_DATE", "INTO_TYPE_NAME",
                                        "BILL_INTO_MONEY", "BILL_OUT_MONEY", "BILL_EMPLOYEE_NAME",
                                        "BILL_TEXT_NOTE", "VERIFY_NAME", "VERIFY_DATE", "CREATE_NAME",
                                        "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"}));
        // The sheet: "序号", a line per bill, and the grid's footer sums (in-columns 100 + 30 and
        // the decoys) under the money columns only; the counted and the text columns get none.
        const office::Sheet sheet = ExportThroughChooser(chooser);
        EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
        // One row per bill and one more for the totals, so 5 for the four bills.
        ASSERT_EQ(sheet.rowCount(), form->Query->RecordCount() + 1);
        // The totals are those of the grid's footer: 100 + 30 + 7 + 7 = 144 and 50 + 20 + 9 + 9 =
        // 88. The grid also shows a label and a count there, which must not reach the sheet.
        const struct
        {
            const char *caption, *total;
        } totals[] = {{"入库金额", "144"}, {"出库金额", "88"}, {"状态", ""}, {"单据类别", ""},
                      {"单据编号", ""},     {"序号", ""}};
        for (const auto &t : totals)
            EXPECT_EQ(LastRowUnder(sheet, u8s(t.caption)), u8s(t.total)) << t.caption;
    });
    form->button_print->click();
    testhelpers::processEvents();
    // The checks above run inside the handler. If the chooser never came up they would all be
    // passed over silently, and only this line would fail.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(form->DBGrid1->isEnabled());
}

TEST_F(IntoOutEndproductFormTest, TheEntryWindowOpensOnTheListUnderTheSelectedType)
{
    auto form = open();
    select(*form, "002");
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B2"));
    struct Seen
    {
        QString title, newType, bill;
        bool sameList = false, typePicker = false, addHeld = false;
    } seen;
    // Arms the handler for one opening, so it is called before each way of opening the window. It
    // only notes what it sees, and the comparison follows once the window is closed.
    auto watch = [&] {
        whenModalShown([&](QDialog *d) {
            auto *w = qobject_cast<TSelectIntoOutEndproductDetailForm *>(d);
            seen.title = d->windowTitle();
            if (w) {
                seen.newType = w->NewBillRegionId;
                // Compares the objects themselves: the entry window must work on the list's own
                // query, which is why the bill located in the list is the current one there.
                seen.sameList = w->MasterQuery == form->Query;
                // The first half rules out two null pointers, which would compare as equal.
                seen.typePicker = w->IntoTypePicker && w->IntoTypePicker == form->RegionPicker.get();
                seen.bill = w->MasterQuery->FieldByName("BILL_RECORD_ID")->AsString();
            }
            seen.addHeld = !form->button_add->isEnabled();
            testhelpers::processEvents();
            testhelpers::grabToPng(d, "into_out_entry_from_list");
            d->reject();
        });
    };
    watch();
    pressKey(form.get(), Qt::Key_F5);
    testhelpers::processEvents();
    EXPECT_EQ(seen.title, u8s("产品入出库单据录入编辑窗口"));
    EXPECT_EQ(seen.newType, "002");
    EXPECT_TRUE(seen.sameList);
    EXPECT_TRUE(seen.typePicker);
    EXPECT_EQ(seen.bill, "B2");
    EXPECT_TRUE(seen.addHeld);
    EXPECT_TRUE(form->button_add->isEnabled());
    // The line button opens it the same way and comes back enabled.
    seen = Seen{};
    watch();
    form->SpeedButton2->click();
    testhelpers::processEvents();
    EXPECT_EQ(seen.title, u8s("产品入出库单据录入编辑窗口"));
    EXPECT_TRUE(form->SpeedButton2->isEnabled());
}

TEST_F(IntoOutEndproductFormTest, ALineSavedInTheEntryWindowShowsInTheListsAmounts)
{
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_COST_PRICE, ENDPRODUCT_NUMBER) "
            "VALUES ('PA', 'A', '品A', '', '公斤', 10, 3)");
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B2")); // an out-bill
    // The focus events are sent directly, so entering and leaving a box are handled without the
    // widget holding the real focus offscreen. The old text is selected first, so that the typed
    // value replaces it instead of being added to it.
    auto type = [](TBillEntryForm &w, TLineBox box, const char *text) {
        QWidget *edit = w.Box(box);
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &in);
        w.Box(box)->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QApplication::sendEvent(edit, &out);
    };
    QString lineState;
    whenModalShown([&](QDialog *d) {
        // The cast is unchecked; it holds because the edit button clicked below opens the bill
        // entry window.
        auto &w = *static_cast<TBillEntryForm *>(d);
        testhelpers::processEvents();
        w.button_add->click();
        // The product's fields are written straight into the list's line query, without going
        // through a product picker. The add button must have started the new line before that.
        TQXQuery &lines = *form->QyLines;
        lines.FieldByName("ENDPRODUCT_ID")->SetAsString("A");
        lines.FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("品A"));
        lines.FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
        lines.FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("公斤"));
        testhelpers::processEvents();
        // Two pieces at 10 make 20, and 17 percent tax adds 3.4, which gives the 23.4 expected
        // below.
        type(w, TLineBox::Price, "10");
        type(w, TLineBox::TaxRate, "17");
        type(w, TLineBox::Quantity, "2");
        w.button_save->click();
        // Read before the window is rejected, so the state is the one the save left behind and not
        // an effect of closing.
        lineState = lines.State() == dsBrowse ? "saved" : "not saved";
        d->reject();
    });
    form->button_edit->click();
    testhelpers::processEvents();
    EXPECT_EQ(lineState, "saved") << boxes.texts().join('|').toStdString();
    EXPECT_EQ(db.value("SELECT BILL_OUT_TAX_SHOULD_MONEY FROM QX_ENDPRODUCT_MASTER_TABLE "
                       "WHERE BILL_RECORD_ID = 'B2'").toDouble(), 23.4);
    // The list's own row carries the new totals, its kind's amounts and its type's name.
    ASSERT_EQ(form->Query->FieldByName("BILL_RECORD_ID")->AsString(), "B2");
    // B2 was created with 50 and no lines. The 20 shows that the totals are worked out anew from
    // the lines and not added to the old figure, and that the list's row took them over.
    EXPECT_DOUBLE_EQ(form->Query->FieldByName("BILL_MONEY")->AsFloat(), 20);
    EXPECT_DOUBLE_EQ(form->Query->FieldByName("BILL_TAX_SHOULD_MONEY")->AsFloat(), 23.4);
    EXPECT_EQ(form->Query->FieldByName("INTO_TYPE_NAME")->AsString(), u8s("报损"));
}

TEST_F(IntoOutEndproductFormTest, TheDocumentsOfTheCurrentBillOrTheRefusalOfAnEmptyList)
{
    {
        auto empty = open([](QDialog *d) { d->reject(); });
        // With no current bill the button must answer with a message and open nothing, so no
        // handler is armed for a window.
        empty->SpeedButton4->click();
        testhelpers::processEvents();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("没有产品入出库单据记录,不能有物入出库相关单据电子文档")});
    }
    auto form = open();
    ASSERT_TRUE(form->Query->Locate("BILL_RECORD_ID", "B2"));
    QString title;
    bool held = false;
    whenModalShown([&](QDialog *d) {
        title = d->windowTitle();
        // The button is noted while the window is open and again after it has closed, since it has
        // to be locked for that time and then released.
        held = !form->SpeedButton4->isEnabled();
        d->reject();
    });
    form->SpeedButton4->click();
    testhelpers::processEvents();
    EXPECT_EQ(title, u8s("产品入出库单据相关电子文档保存浏览窗口"));
    EXPECT_TRUE(held);
    EXPECT_TRUE(form->SpeedButton4->isEnabled());
}

TEST_F(IntoOutEndproductFormTest, NoPartnerButtonsAndTheSettingsOfferTheLayoutWindows)
{
    auto form = open();
    EXPECT_TRUE(form->Button_Set->isEnabled());
    EXPECT_FALSE(form->SpeedButton1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->SpeedButton3->isVisibleTo(form.get()));
    // Without the add right (the manage and delete columns do not stand in) the move is off,
    // adding, editing and deleting too, and F7 does nothing.
    const QString y = u8s("是"), n = u8s("否");
    // Only the first right is taken away. The second window is opened after this, so it is built
    // with the reduced rights, while the first one stays as it was.
    grant(3, 1, {n, y, y, y, y, y, y});
    auto limited = open();
    EXPECT_FALSE(limited->Button_Other->isEnabled());
    EXPECT_FALSE(limited->button_delete->isEnabled());
    EXPECT_FALSE(limited->button_add->isEnabled());
    EXPECT_FALSE(limited->button_edit->isEnabled());
    // A delete that got through would ask for confirmation or remove a bill; no message and still
    // four bills rule out both.
    pressKey(limited.get(), Qt::Key_F7);
    testhelpers::processEvents();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_ENDPRODUCT_MASTER_TABLE"), 4);
}

} // namespace
