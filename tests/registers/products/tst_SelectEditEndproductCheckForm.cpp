// The stock-take window driven offscreen: a new record copied from the product, the counted
// quantity typed, the record saved, approved and its approval withdrawn, the product untouched.
#include "shell/forms/FormsTestSupport.h"

#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "platform/data/Field.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/SelectEditEndproductCheckFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"
#include "Fun/QXQueryUnit.h"

#include <QTest>
#include <QApplication>
#include <QTimer>

using testhelpers::whenModalShown;

namespace {

// Opens the stock-take window on product A for each test and answers its opening dialogs. Tests
// that need another setup drop `form` and build their own window.
class StockTakeFormTest : public FormsTest
{
protected:
    StockTakeFormTest()
    {
        InstallComponentDialogs();
        ClearEndProductFieldCaptions();
        const QString y = u8s("是");
        // Seven yes/no rights. Later tests vary them by position: the first is add, the second and
        // third are edit and delete, the fourth is browse and the sixth is verify.
        grant(4, 3, {y, y, y, y, y, y, y});
        // The stock of 120 and the cost price of 3.5 are the figures the new count copies and the
        // expected differences are worked out from.
        db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, ENDPRODUCT_UNIT, ENDPRODUCT_NUMBER, "
                "ENDPRODUCT_COST_PRICE) VALUES ('R1', 'A', '甲', 'S', '001', '台', 120, 3.5)");
        product.SQL().SetText("SELECT * FROM BOM_ENDPRODUCT_TABLE");
        product.OpenData();
        form = std::make_unique<TSelectEditEndproductCheckForm>();
        // The product query, the condition and the dialog answers must all be in place before the
        // window is shown, since the showing itself runs the find and the sort question.
        form->ProductQuery = &product;
        // The values stand in the order of the question marks: number first, then name. Counts of
        // other products are kept out by this condition.
        form->ProductCondition = TSqlCondition("ENDPRODUCT_ID = ? AND ENDPRODUCT_NAME = ?",
                                               {QString("A"), u8s("甲")});
        answerFindThenSort();
        showActive(form.get());
    }

    // The find dialog at the opening answered with all data, then the sort question with
    // `sortCaption` (its preset when empty); `then` gets the window once it shows.
    static void answerFindThenSort(const QString &sortCaption = QString(),
                                   std::function<void(QDialog *)> then = {})
    {
        // Each answer is registered just before the click that brings up the next dialog, so the
        // nesting follows the order in which they open: find, sort, then the window itself.
        whenModalShown([sortCaption, then](QDialog *find) {
            whenModalShown([sortCaption, then](QDialog *sort) {
                // Registered only when given. An answer set for a window that no caller expects
                // would otherwise be left over.
                if (then)
                    whenModalShown(then);
                if (!sortCaption.isEmpty())
                    testhelpers::clickButton(sort, sortCaption);
                testhelpers::clickButton(sort, u8s("确定"));
            });
            testhelpers::clickButton(find, u8s("全部数据"));
        });
    }

    // Asks the database, so it sees only what was saved. field() reads the window's current row
    // instead, including values not yet saved.
    QString one(const char *sql) { return GetSqlValue("ZIVavuRiroRizi", QString::fromUtf8(sql)); }
    QString field(const char *name) { return form->Query->FieldByName(name)->AsString(); }

    testhelpers::MessageResponder boxes;
    // Declared before `form`, so it is destroyed after it; the window holds a pointer to this
    // query.
    TQXQuery product;
    std::unique_ptr<TSelectEditEndproductCheckForm> form;
};

TEST_F(StockTakeFormTest, CountedQuantityGivesDifferenceAndMoneyAndApprovalLeavesTheStock)
{
    form->button_add->click();
    ASSERT_EQ(form->Query->State(), dsInsert);
    // A new count starts with due and counted quantity both at the stock of 120, hence a
    // difference of 0, at the product's cost price and unapproved.
    EXPECT_EQ(field("BEHOVE_NUMBER") + '|' + field("FACT_NUMBER") + '|' + field("CHECK_NUMBER") + '|' +
                  field("CHECK_PRICE") + '|' + field("STATUS"),
              "120|120|0|3.5|" + u8s("未审核"));
    // 118 counted against 120 due gives -2, and -2 times the price of 3.5 gives -7. Both follow
    // from committing the edit, before any save.
    testhelpers::commitText(form->NumberEdits[TStockTakeEdit::Fact], "118");
    EXPECT_EQ(field("CHECK_NUMBER"), "-2");
    EXPECT_EQ(field("CHECK_MONEY"), "-7");
    form->button_save->click();
    // Read back from the table, the figures appear with a decimal part, as in 118.0. The number
    // given to the count is checked by its length of 12, not its value.
    EXPECT_EQ(one("SELECT FACT_NUMBER || '|' || CHECK_NUMBER || '|' || CHECK_MONEY || '|' || ENDPRODUCT_ID "
                  "|| '|' || LENGTH(ENDPRODUCT_CHECK_ID) FROM QX_ENDPRODUCT_CHECK_TABLE"),
              "118.0|-2.0|-7.0|A|12");

    // The first pass approves the record and the second withdraws the approval. The user's name is
    // stored in both, so VERIFY_NAME does not become empty on withdrawal.
    for (const char *status : {"已审核", "未审核"}) {
        SCOPED_TRACE(status);
        // Set again in each pass, because each click on the approval button opens a status dialog
        // of its own.
        whenModalShown([&](QDialog *d) {
            auto *s = static_cast<TSetStatusForm *>(d);
            s->QXComboBox1->setCurrentText(u8s(status));
            s->Button_okClick();
        });
        form->button_Ok->click();
        EXPECT_EQ(one("SELECT STATUS || '|' || VERIFY_NAME FROM QX_ENDPRODUCT_CHECK_TABLE"),
                  u8s(status) + u8s("|张三"));
    }
    EXPECT_EQ(one("SELECT FACT_NUMBER FROM QX_ENDPRODUCT_CHECK_TABLE"), "118.0");
    // The stock stays at 120 although 118 were counted: neither the save nor the approval carries
    // the count over to the product.
    EXPECT_EQ(one("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE"), "120.0");
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

// The count number is given by the window, never typed, also while a count is entered.
TEST_F(StockTakeFormTest, TheCountNumberTakesNoTypingWhileACountIsEntered)
{
    form->button_add->click();
    ASSERT_EQ(form->Query->State(), dsInsert);
    EXPECT_TRUE(form->CheckIdEdit->isReadOnly());
    // The window may already have filled the number in, so the test compares with the text before
    // the key press instead of expecting an empty box.
    const QString before = form->CheckIdEdit->text();
    form->CheckIdEdit->setFocus();
    QTest::keyClicks(form->CheckIdEdit, "7");
    EXPECT_EQ(form->CheckIdEdit->text(), before);
    // Drops the unsaved row so the test does not end in the middle of an insert.
    form->button_cancel->click();
}

TEST_F(StockTakeFormTest, RecordOfAVanishedProductIsRefused)
{
    form->button_add->click();
    // The new row copied the product before this delete, so it is complete in itself and only the
    // lookup made by the save can find the product gone.
    db.exec("DELETE FROM BOM_ENDPRODUCT_TABLE");
    form->button_save->click();
    EXPECT_EQ(boxes.last().text, u8s("产品资料数据库中没有此产品记录"));
    // The refused count stays open for the user and nothing reaches the table.
    EXPECT_EQ(form->Query->State(), dsInsert);
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_CHECK_TABLE"), "0");
}

} // namespace

#include "registers/products/EndProductFormUnit.h"
#include <QPushButton>

namespace {

TEST_F(StockTakeFormTest, RegisterOpensTheRecordsOfItsCurrentProduct)
{
    // Closes the fixture's window, as this test opens one through the register and must not mix
    // the two.
    form.reset();
    // The type number 001 matches the type of the fixture's product, which the register is to
    // show.
    db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
            "PRIOR_ID, ORDER_ID) VALUES ('001', '电器', 'G001', 1)");
    // One count for A and one for B: with A current in the register, a window that ignored the
    // product would list 2 rows instead of 1.
    db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, STATUS) VALUES ('1', 'A', '甲', 'S', '未审核'), ('2', 'B', '乙', 'S', '未审核')");
    TEndProductForm products;
    // The register asks its own find question when shown, so its answer is registered first.
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    showActive(&products);
    testhelpers::processEvents();
    ASSERT_TRUE(products.SpeedButton5->isEnabled());
    QString title;
    // Starts at a value no record count can have, so the check fails if the window never opened.
    int rows = -1;
    answerFindThenSort(QString(), [&](QDialog *d) {
        auto *w = static_cast<TSelectEditEndproductCheckForm *>(d);
        title = d->windowTitle();
        rows = w->Query->RecordCount();
        // Closes the window so that the click on SpeedButton5 can return.
        d->reject();
    });
    products.SpeedButton5->click();
    EXPECT_EQ(title, u8s("库存产品盘点资料录入编辑窗口"));
    EXPECT_EQ(rows, 1);

    // Without the browse right of the stock-take program the window does not open.
    grant(4, 3, {u8s("是"), u8s("是"), u8s("是"), u8s("否"), u8s("是"), u8s("是"), u8s("是")});
    boxes.clear();
    products.SpeedButton5->click();
    EXPECT_EQ(boxes.texts(), QStringList({u8s("您没有在程序\"库存产品盘点资料管理\"中的权限")}));
    EXPECT_EQ(boxes.last().owner, nullptr) << "owned by the application window";
}

} // namespace

#include "report/chooser/ChooserExport.h"

namespace {

// The two counts differ in status for the colouring, and in their figures so that each footer sum
// is distinct.
TEST_F(StockTakeFormTest, UnapprovedRowsAreColouredAndPrintExportsTheListWithItsSums)
{
    db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, STATUS, BEHOVE_NUMBER, FACT_NUMBER, CHECK_NUMBER, CHECK_PRICE, CHECK_MONEY) "
            "VALUES ('1', 'A', '甲', 'S', '未审核', 120, 118, -2, 3.5, -7), "
            "('2', 'A', '甲', 'S', '已审核', 50, 53, 3, 3.5, 10.5)");
    // The rows were written past the window by plain SQL, so it must read its list again to see
    // them.
    form->RefreshCheckList();
    ASSERT_EQ(form->Query->RecordCount(), 2);
    EXPECT_EQ(form->RowColour(0), QColor(255, 210, 255));
    // An invalid QColor means the row has no colour of its own, which is the case for the approved
    // count.
    EXPECT_FALSE(form->RowColour(1).isValid());
    QString key, exportName;
    QStringList fields;
    office::Sheet sheet;
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        // Closes the chooser when this scope is left, by whichever way, so the click on the print
        // button can return.
        const testhelpers::DialogClosing closing{chooser};
        key = chooser->ReportKey;
        exportName = chooser->QXExcel->ReportName;
        for (const TPrintFields &f : chooser->SingleFields)
            fields << f.FieldName + '=' + f.DisplayName;
        // The export runs while the chooser is open; the sheet is kept outside the lambda to be
        // checked after it has closed.
        sheet = ExportThroughChooser(chooser);
    });
    form->Button_Print->click();
    EXPECT_EQ(key, "SelectEditEndproductCheck");
    EXPECT_EQ(exportName, u8s("产品库存盘点报表"));
    EXPECT_TRUE(fields.contains(u8s("CHECK_DATE=盘点日期")));
    // Joining the list first makes this a search inside the texts, so the time field is found
    // under whatever caption it might carry.
    EXPECT_FALSE(fields.join(',').contains("CHECK_TIME"));
    // Rows and, under the quantity and money columns only, the footer sums.
    EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
    // Two counts plus the footer row, which is why the totals are read from the last row.
    EXPECT_EQ(sheet.rowCount(), 3);
    const struct
    {
        const char *caption, *total;
    } totals[] = {{"应有数量", "170"}, {"实有数量", "171"}, {"盈亏数量", "1"},
                  {"盈亏金额", "3.5"}, {"产品单价", ""},    {"状态", ""}};
    for (const auto &t : totals)
        EXPECT_EQ(LastRowUnder(sheet, u8s(t.caption)), u8s(t.total)) << t.caption;
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace

#include "Fun/SelectDateUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "shell/forms/QXChildUnit.h"

#include "component/grid/QXNDBGridUnit.h"

#include <QCalendarWidget>

namespace {

TEST_F(StockTakeFormTest, SortIsAskedOnceAndTheChoiceOrdersTheList)
{
    // The fixture accepted the sort dialog's preset, which orders by the count's number.
    EXPECT_EQ(form->SortClause, " ORDER BY ENDPRODUCT_CHECK_ID");
    // The money values run against the numbers: by number the first row is 1, by money it is 2,
    // since -3 comes before 5. The check on the first row can therefore tell the two orders apart.
    db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "STATUS, CHECK_MONEY) VALUES ('1', 'A', '甲', '未审核', 5), ('2', 'A', '甲', '未审核', -3)");
    // A second window is needed because the sort is asked at the opening, and the fixture's window
    // is already past it.
    TSelectEditEndproductCheckForm sorted;
    sorted.ProductQuery = &product;
    sorted.ProductCondition = form->ProductCondition;
    answerFindThenSort(u8s("按盈亏金额排序"));
    showActive(&sorted);
    EXPECT_EQ(sorted.SortClause, " ORDER BY CHECK_MONEY");
    ASSERT_EQ(sorted.Query->RecordCount(), 2);
    EXPECT_EQ(sorted.Query->FieldByName("ENDPRODUCT_CHECK_ID")->AsString(), "2");
    // No dialog answer is registered for this call. The refresh keeps the earlier choice.
    sorted.RefreshCheckList(); // asked no more
    EXPECT_EQ(sorted.SortClause, " ORDER BY CHECK_MONEY");
}

TEST_F(StockTakeFormTest, ListShowsDateWithTimeAndTheTypeName)
{
    db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, PRIOR_ID, "
            "ORDER_ID) VALUES ('001', '电器', 'G001', 1)");
    db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, STATUS, CHECK_DATE, CHECK_TIME) VALUES ('1', '001', 'A', '甲', '未审核', "
            "'2026-03-01', '09:30')");
    // Serves as the window's lookup of type names: the count stores only 001 and the list shows
    // the name found here.
    TQXQuery types;
    types.SQL().SetText("SELECT ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME FROM BOM_ENDPRODUCT_TYPE_TABLE");
    types.OpenData();
    // The lookup has to be set before the showing, so the fixture's window is replaced by one not
    // yet opened.
    form.reset();
    form = std::make_unique<TSelectEditEndproductCheckForm>();
    form->ProductQuery = &product;
    form->TypeLookup = &types;
    answerFindThenSort();
    showActive(form.get());
    ASSERT_EQ(form->Query->RecordCount(), 1);
    // A field built from two stored ones, the date and the time joined by a space.
    EXPECT_EQ(field("CHECK_DATE_TIME"), "2026-03-01 09:30");
    EXPECT_EQ(field("ENDPRODUCT_TYPE_NAME"), u8s("电器"));
    // A negative index means the column is not shown: the joined column takes the place of the
    // bare time.
    EXPECT_GE(form->DBGrid->VisualIndexOf("CHECK_DATE_TIME"), 0);
    EXPECT_LT(form->DBGrid->VisualIndexOf("CHECK_TIME"), 0);

    // The right mouse button offers the default columns back.
    emit form->DBGrid->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(boxes.last().text.startsWith(u8s("是否恢复默认显示设置")));
}

TEST_F(StockTakeFormTest, DateAndCheckerComeFromTheirPickers)
{
    // The employee below belongs to department 001, which hangs under company G001, so both rows
    // are needed for a complete chain.
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID) VALUES "
            "('G001', '晴川公司', 'G002'), ('001', '仓库', 'G001')");
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID) "
            "VALUES ('E1', 'E01', '李四', '001')");
    TSelectEmployeeForm picker;
    // The window does not create this picker itself; it is handed in before the checker's button
    // is pressed.
    form->EmployeePicker = &picker;
    form->button_add->click();
    ASSERT_EQ(form->Query->State(), dsInsert);

    // Enter on a text that is no date: its prompt, then the calendar; the picked date is kept.
    testhelpers::commitText(form->DateEdit, "2026-13-45");
    whenModalShown([](QDialog *d) {
        auto *calendar = dynamic_cast<TDateForm *>(d);
        // The wrong kind of dialog gives a null pointer here, and the assertion stops the lambda
        // before it is used.
        ASSERT_NE(calendar, nullptr);
        calendar->SetDate(QDate(2026, 4, 2));
        calendar->button_ok->click();
    });
    bool keep = false;
    // Calls the handler directly. It first reports the bad text, month 13, and then opens the
    // calendar, whose date replaces that text in the record.
    form->DateEditSelect(keep);
    EXPECT_FALSE(keep);
    EXPECT_TRUE(boxes.last().text.contains(u8s("错误的日期格式")));
    EXPECT_EQ(field("CHECK_DATE"), "2026-04-02");

    whenModalShown([](QDialog *d) {
        auto *p = qobject_cast<TSelectEmployeeForm *>(d);
        ASSERT_NE(p, nullptr);
        // Without an employee in the list, accepting would pick nothing and the failure would only
        // show up later.
        ASSERT_FALSE(p->Query_Select->IsEmpty());
        p->Button_OK->click();
    });
    form->EmployeeEdit->DoButtonClick();
    EXPECT_EQ(field("CHECK_EMPLOYEE_NAME"), u8s("李四"));
    // After the pick the focus moves on to the due quantity, so entry can go on from the keyboard.
    EXPECT_TRUE(testhelpers::holdsFocus(form->NumberEdits[TStockTakeEdit::Behove]));
    form->button_save->click();
    // Confirms that both picked values reach the table and not only the window's row.
    EXPECT_EQ(one("SELECT CHECK_DATE || '|' || CHECK_EMPLOYEE_NAME FROM QX_ENDPRODUCT_CHECK_TABLE"),
              u8s("2026-04-02|李四"));
}

// The find's employee pick shows the picked name in the dialog, and a find of conditions
// joined by "or" lists the counts of this window's product only.
TEST_F(StockTakeFormTest, TheFindsEmployeePickAndAnOrStayWithinTheProduct)
{
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID) VALUES "
            "('G001', '晴川公司', 'G002'), ('001', '仓库', 'G001')");
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID) "
            "VALUES ('E1', 'E01', '李四', '001')");
    // Product A has a count for each of three checkers, and B repeats the two that are searched
    // for. The "or" alone matches 1, 2, 4 and 5; bound to product A it must leave 1 and 2. Count 3
    // shows that the conditions filter at all.
    db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "CHECK_EMPLOYEE_NAME, STATUS) VALUES ('1', 'A', '甲', '李四', '未审核'), "
            "('2', 'A', '甲', '王五', '未审核'), ('3', 'A', '甲', '赵六', '未审核'), "
            "('4', 'B', '乙', '王五', '未审核'), ('5', 'B', '乙', '李四', '未审核')");
    TSelectEmployeeForm picker;
    form->EmployeePicker = &picker;
    QString shown;
    testhelpers::whenModalShownAs<TQXFindForm>([&](TQXFindForm *find) {
        const testhelpers::DialogClosing closing{find}; // left open only when a step failed
        // Chooses by the visible caption, so the test does not depend on the order of the entries.
        auto choose = [](QComboBox *box, const char *text) { box->setCurrentIndex(box->findText(u8s(text))); };
        choose(find->ComboBox1, "盘点人员");
        choose(find->ComboBox2, "等于");
        testhelpers::whenModalShownAs<TSelectEmployeeForm>([](TSelectEmployeeForm *p) {
            EXPECT_FALSE(p->Query_Select->IsEmpty());
            p->Button_OK->click();
        });
        // Once the checker field is chosen, this edit's button opens the employee list instead of
        // a calendar.
        find->DateEdit->DoButtonClick();
        // Read before the text is overwritten for the second condition, and checked once the
        // dialog has closed.
        shown = find->DateEdit->text();
        testhelpers::clickButton(find, u8s("增加"));
        find->DateEdit->setText(u8s("王五"));
        // Set before the second condition is added, so that it is joined to the first by "or".
        // Joined by "and", no count could have both names.
        find->OrButton->setChecked(true);
        testhelpers::clickButton(find, u8s("增加"));
        testhelpers::clickButton(find, u8s("确认"));
    });
    form->button_find->click();
    EXPECT_EQ(shown, u8s("李四"));
    QStringList ids;
    for (form->Query->First(); !form->Query->Eof(); form->Query->Next())
        ids << field("ENDPRODUCT_CHECK_ID");
    // Precedence is what is tested: "product and 李四 or 王五" without brackets would also let in
    // count 4, which belongs to B.
    EXPECT_EQ(ids, QStringList({"1", "2"}));
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace

namespace {

// Shows which right governs which button, with a fresh window for each set of rights.
TEST_F(StockTakeFormTest, AddRightStandsForEditAndDeleteAndApprovalTakesTheVerifyRight)
{
    db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "STATUS) VALUES ('1', 'A', '甲', '未审核')");
    struct Case
    {
        bool add, edit, verify;
    };
    // The two cases are opposites. In the second, edit and delete are granted but add is not, and
    // both buttons must still be disabled, which proves that they follow the add right.
    for (const Case &c : {Case{true, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(c.add);
        auto yes = [](bool on) { return on ? u8s("是") : u8s("否"); };
        // Granted before the window is built. Browse stays on in both cases, as the window could
        // not be examined otherwise.
        grant(4, 3, {yes(c.add), yes(c.edit), yes(c.edit), u8s("是"), u8s("是"), yes(c.verify), u8s("是")});
        TSelectEditEndproductCheckForm w;
        w.ProductQuery = &product;
        answerFindThenSort();
        showActive(&w);
        ASSERT_EQ(w.Query->RecordCount(), 1);
        EXPECT_EQ(w.button_edit->isEnabled(), c.add);
        EXPECT_EQ(w.button_delete->isEnabled(), c.add);
        EXPECT_EQ(w.button_Ok->isEnabled(), c.verify);
        bool asked = false;
        if (c.verify) // a dialog that does not come is not waited for
            whenModalShown([&](QDialog *d) {
                asked = true;
                d->reject();
            });
        // Calling the handler passes by the disabled button, so this tests the check inside the
        // handler and not only the state of the button.
        w.button_OkClick(nullptr); // the status dialog only with the verify right
        EXPECT_EQ(asked, c.verify);
        // Holds in both cases: without the right no dialog comes, and with it the dialog is
        // rejected, which must leave the status alone.
        EXPECT_EQ(w.Query->FieldByName("STATUS")->AsString(), u8s("未审核"));
        testhelpers::processEvents();
    }
}

} // namespace

namespace {

// 审核[F3] is the data source's check button: enabled while browsing with the verify right,
// disabled while a count is entered, so that F3 cannot write the status of a row being typed.
TEST_F(StockTakeFormTest, ApprovalWaitsWhileACountIsEnteredAndNeedsTheVerifyRight)
{
    // The window is opened through the register here, since the fixture's own was opened before
    // the rights of each case were granted.
    form.reset();
    db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
            "PRIOR_ID, ORDER_ID) VALUES ('001', '电器', 'G001', 1)");
    TEndProductForm products;
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    showActive(&products);
    testhelpers::processEvents();
    const struct
    {
        bool verify;
        // The counted quantity differs per case so that the final query can find the record of its
        // own case; both records stay in the table.
        const char *fact;
    } cases[] = {{true, "118"}, {false, "117"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.verify);
        const QString y = u8s("是");
        grant(4, 3, {y, y, y, y, y, c.verify ? y : u8s("否"), y});
        // `typing` starts at the opposite of the expected value, so a window that never opened
        // cannot pass.
        bool browsing = false, typing = true, saved = false, asked = false;
        answerFindThenSort(QString(), [&](QDialog *d) {
            auto *w = static_cast<TSelectEditEndproductCheckForm *>(d);
            browsing = w->button_Ok->isEnabled();
            w->button_add->click();
            testhelpers::commitText(w->NumberEdits[TStockTakeEdit::Fact], QString::fromLatin1(c.fact));
            // Taken during the insert: even with the verify right the button must be off here.
            typing = w->button_Ok->isEnabled();
            // A status dialog that F3 would bring up is answered "已审核".
            QTimer watch;
            // A status dialog would be modal and hold up the key press below. The timer still
            // fires inside that dialog's loop and can answer it, so the test fails on `asked`
            // instead of hanging.
            watch.setInterval(10);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (auto *s = qobject_cast<TSetStatusForm *>(QApplication::activeModalWidget())) {
                    asked = true;
                    s->QXComboBox1->setCurrentText(u8s("已审核"));
                    s->Button_okClick();
                }
            });
            watch.start();
            // Sends the real key rather than calling the handler, so the shortcut itself is tested
            // while the row is open.
            pressKey(w, Qt::Key_F3);
            testhelpers::processEvents();
            watch.stop();
            // The key has neither saved nor cancelled the row being typed.
            EXPECT_EQ(w->Query->State(), dsInsert);
            w->button_save->click();
            // Saving returns the window to browsing, so the button is on again, but only with the
            // verify right.
            saved = w->button_Ok->isEnabled();
            d->reject();
        });
        products.SpeedButton5->click();
        EXPECT_EQ(browsing, c.verify);
        EXPECT_FALSE(typing);
        EXPECT_FALSE(asked);
        EXPECT_EQ(saved, c.verify);
        // COALESCE is needed because joining a NULL makes the whole result NULL in SQL. The
        // expected text reads as one record, still unapproved, with an empty verifier.
        EXPECT_EQ(one(("SELECT COUNT(*) || '|' || MAX(STATUS) || '|' || COALESCE(MAX(VERIFY_NAME), '') "
                       "FROM QX_ENDPRODUCT_CHECK_TABLE WHERE FACT_NUMBER = " +
                       std::string(c.fact))
                          .c_str()),
                  "1|" + u8s("未审核") + '|');
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace
