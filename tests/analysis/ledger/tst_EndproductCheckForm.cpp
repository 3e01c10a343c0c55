// The stock-count window and its dialog driven offscreen: the opening find, a count entered
// with the linked quantities, consecutive counts keeping the employee, approval changing the
// status only, and the save checks.
#include "LedgerWindows.h"

#include "analysis/ledger/counts/EditEndproductCheckFormUnit.h"
#include "analysis/ledger/counts/EndproductCheckFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "report/chooser/ChooserExport.h"
#include "shell/popforms/QXPanelButtonUnit.h"
#include "Fun/SelectDateUnit.h"

#include <QApplication>
#include <QTest>

namespace {

class CheckFormTest : public LedgerWindowTest
{
protected:
    // Runs before the test body opens a window. Two decimals for money and price let figures such
    // as -12.5 and 2.4 keep their fraction.
    CheckFormTest()
    {
        db.exec("UPDATE QX_DECIMAL_TABLE SET DECIMAL_NUMBER = 2 WHERE FORM_NAME IN ('库存产品金额', '库存产品单价')");
        addProduct("A", 2.5, 100);
        // A is the one product so far, so the update needs no condition; B, added later by a test,
        // gets no type this way.
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_TYPE_ID = '001'");
    }

    // Showing the window opens its find dialog, so the answer is registered beforehand. With
    // findAll the sort dialog follows from the click on 全部数据, which is why its handler is set
    // before that click; otherwise the find is cancelled and no sort dialog is expected. The
    // caller owns the window.
    std::unique_ptr<TEndproductCheckForm> open(bool findAll)
    {
        auto form = std::make_unique<TEndproductCheckForm>();
        whenModalShown([findAll](QDialog *find) {
            if (!findAll) {
                find->reject();
                return;
            }
            whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
            testhelpers::clickButton(find, u8s("全部数据"));
        });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // A new count of product A typed in the dialog (as the picker leaves it), counted `fact`.
    static void typeCount(TEditEndproductCheckForm *dialog, const QString &fact)
    {
        // Comes first because the fields can be set only while a record is being inserted or
        // edited.
        dialog->Button_add->click();
        auto *q = dialog->EditDataSet;
        q->FieldByName("ENDPRODUCT_ID")->SetAsString("A");
        q->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("品A"));
        q->FieldByName("ENDPRODUCT_TYPE_ID")->SetAsString("001");
        q->FieldByName("BEHOVE_NUMBER")->SetAsString("100");
        // The counted quantity starts equal to the book quantity. Typing the real count through
        // its edit then works out the linked figures: 95 - 100 = -5, and -5 x 2.5 = -12.5.
        q->FieldByName("FACT_NUMBER")->SetAsString("100");
        q->FieldByName("CHECK_PRICE")->SetAsString("2.5");
        testhelpers::commitText(dialog->NumberEdits[TStockTakeEdit::Fact], fact);
    }
};

TEST_F(CheckFormTest, CancelledFindShowsNothing)
{
    // The table holds a count, so the empty list below comes from the cancelled find and not from
    // missing data.
    db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_ID, STATUS) "
            "VALUES ('200800000001', 'A', '未审核')");
    auto form = open(false);
    EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
    // After a cancelled find the query is open with no rows, rather than closed.
    EXPECT_TRUE(form->Query->Active());
    EXPECT_EQ(form->Query->RecordCount(), 0);
}

TEST_F(CheckFormTest, ACountIsEnteredApprovedAndWithdrawnWithoutTouchingTheProduct)
{
    auto form = open(true);
    whenWindowShown("EditEndproductCheckForm", [this](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCheckForm *>(w);
        typeCount(dialog, "95");
        EXPECT_EQ(dialog->EditDataSet->FieldByName("CHECK_NUMBER")->AsString(), "-5");
        EXPECT_EQ(dialog->EditDataSet->FieldByName("CHECK_MONEY")->AsString(), "-12.5");
        // Money typed with difference -5: the price follows by the price rounding.
        testhelpers::commitText(dialog->NumberEdits[TStockTakeEdit::Money], "-12");
        // -12 / -5 = 2.4; the counted quantity and the difference keep their values, as the saved
        // row below shows.
        EXPECT_EQ(dialog->EditDataSet->FieldByName("CHECK_PRICE")->AsString(), "2.4");
        dialog->EditDataSet->FieldByName("CHECK_EMPLOYEE_NAME")->SetAsString(u8s("李四"));
        dialog->button_save->click();
        EXPECT_EQ(dialog->TitleBar->Caption(), u8s("电器"));
        // The next count keeps the employee and takes the working date.
        dialog->Button_add->click();
        EXPECT_EQ(dialog->EditDataSet->FieldByName("CHECK_EMPLOYEE_NAME")->AsString(), u8s("李四"));
        EXPECT_EQ(dialog->EditDataSet->FieldByName("CHECK_DATE")->AsString(), CurrentWorkingDate);
        EXPECT_EQ(dialog->EditDataSet->FieldByName("CHECK_TIME")->AsString().size(), 5);
        // Cancelling the new count leads back to the saved one, which is the one approved next.
        dialog->button_cancel->click();
        // Approval in the dialog: the status only.
        statusNext(u8s("已审核"));
        dialog->button_Ok->click();
        EXPECT_EQ(dialog->StatusBar->text(), u8s("已审核"));
        dialog->button_close->click();
    });
    form->button_add->click();
    EXPECT_EQ(one("SELECT FACT_NUMBER || '|' || CHECK_NUMBER || '|' || CHECK_MONEY || '|' || CHECK_PRICE || '|' || "
                  "STATUS || '|' || VERIFY_NAME || '|' || LENGTH(ENDPRODUCT_CHECK_ID) FROM QX_ENDPRODUCT_CHECK_TABLE"),
              u8s("95.0|-5.0|-12.0|2.4|已审核|张三|12"));

    // Withdrawn in the window; the product's stock and cost price never moved.
    statusNext(u8s("未审核"));
    form->button_check->click();
    EXPECT_EQ(one("SELECT STATUS FROM QX_ENDPRODUCT_CHECK_TABLE"), u8s("未审核"));
    // With 95 counted against a book stock of 100, the product keeps 100.0 and 2.5 through
    // approval and withdrawal: a count records a difference without booking it.
    EXPECT_EQ(one("SELECT ENDPRODUCT_NUMBER || '|' || ENDPRODUCT_COST_PRICE FROM BOM_ENDPRODUCT_TABLE"), "100.0|2.5");
    EXPECT_EQ(form->RowColour(0), QColor(255, 210, 255));
    testhelpers::grabToPng(form.get(), "stock_count_window");
}

// The count number, the product type and the unit are shown, never typed, also while a
// count is entered.
TEST_F(CheckFormTest, TheDialogsNumberTypeAndUnitTakeNoTypingWhileACountIsEntered)
{
    auto form = open(true);
    // Shows that the handler ran; it is set after the ASSERT, which on failure leaves just the
    // lambda.
    bool seen = false;
    whenWindowShown("EditEndproductCheckForm", [&seen](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCheckForm *>(w);
        dialog->Button_add->click();
        ASSERT_EQ(dialog->EditDataSet->State(), dsInsert);
        expectBoxesTakeNoTyping(dialog->Edits, {"ENDPRODUCT_CHECK_ID", "ENDPRODUCT_TYPE_NAME", "ENDPRODUCT_UNIT"});
        seen = true;
        dialog->button_cancel->click();
        dialog->button_close->click();
    });
    form->button_add->click();
    EXPECT_TRUE(seen);
}

TEST_F(CheckFormTest, ACountOfAnUnregisteredProductIsRefused)
{
    auto form = open(true);
    whenWindowShown("EditEndproductCheckForm", [this](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCheckForm *>(w);
        typeCount(dialog, "95");
        // A is registered, but under the name 品A. Altering the name alone is enough for the
        // refusal, so the save has to match the product by more than its code.
        dialog->EditDataSet->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("别的"));
        boxes.clear();
        dialog->button_save->click();
        EXPECT_EQ(boxes.texts().value(0), u8s("产品资料数据库中没有此产品记录"));
        dialog->button_cancel->click();
        dialog->button_close->click();
    });
    form->button_add->click();
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_CHECK_TABLE"), "0");
}

TEST_F(CheckFormTest, TheExportPutsTheQuantityAndMoneySumsUnderTheirColumns)
{
    // One count is approved and the other is not: the sums take in both, whatever the status.
    db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, BEHOVE_NUMBER, FACT_NUMBER, CHECK_NUMBER, CHECK_PRICE, CHECK_MONEY, STATUS) VALUES "
            "('200800000001', '001', 'A', '品A', 100, 95, -5, 2.5, -12.5, '未审核'), "
            "('200800000002', '001', 'A', '品A', 20, 22, 2, 2.5, 5, '已审核')");
    auto form = open(true);
    ASSERT_EQ(form->Query->RecordCount(), 2);
    bool seen = false;
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        // The guard closes the chooser when the handler is left, also early, so that a failed step
        // does not leave the modal dialog waiting.
        const testhelpers::DialogClosing closing{chooser};
        seen = true;
        EXPECT_EQ(chooser->ReportKey, "EndproductCheckForm");
        EXPECT_EQ(chooser->QXExcel->ReportName, u8s("库房产品盘点报表"));
        const office::Sheet sheet = ExportThroughChooser(chooser);
        EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
        // Two counts and the row of totals.
        EXPECT_EQ(sheet.rowCount(), 3);
        // 100 + 20 = 120, 95 + 22 = 117, -5 + 2 = -3 and -12.5 + 5 = -7.5. Price and employee are
        // listed with an empty text because no sum belongs under them.
        const struct
        {
            const char *caption, *total;
        } totals[] = {{"应有数量", "120"}, {"实有数量", "117"}, {"盈亏数量", "-3"},
                      {"盈亏金额", "-7.5"}, {"产品单价", ""},   {"盘点人员", ""}};
        for (const auto &t : totals)
            EXPECT_EQ(LastRowUnder(sheet, u8s(t.caption)), u8s(t.total)) << t.caption;
    });
    form->button_print->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

TEST_F(CheckFormTest, TheFindsEmployeePickShowsTheNameAndFindsThatEmployeesCounts)
{
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID) VALUES "
            "('G001', '晴川公司', 'G002'), ('001', '仓库', 'G001')");
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID) "
            "VALUES ('E1', 'E01', '李四', '001')");
    // The two counts differ in the employee, so that the find has one to leave out.
    db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
            "ENDPRODUCT_NAME, CHECK_EMPLOYEE_NAME, STATUS) VALUES "
            "('200800000001', '001', 'A', '品A', '李四', '未审核'), ('200800000002', '001', 'A', '品A', '王五', '未审核')");
    auto form = open(true);
    ASSERT_EQ(form->Query->RecordCount(), 2);
    QString shown;
    // The handlers are nested in the order the dialogs open: the find, the employee picker within
    // it, and the sort dialog after confirming. Each inner one is registered ahead of the click
    // that opens its dialog.
    testhelpers::whenModalShownAs<TQXFindForm>([&](TQXFindForm *find) {
        const testhelpers::DialogClosing closing{find}; // left open only when a step failed
        find->ComboBox1->setCurrentIndex(find->ComboBox1->findText(u8s("盘点人员")));
        find->ComboBox2->setCurrentIndex(find->ComboBox2->findText(u8s("等于")));
        testhelpers::whenModalShownAs<TSelectEmployeeForm>([](TSelectEmployeeForm *picker) {
            EXPECT_FALSE(picker->Query_Select->IsEmpty());
            picker->Button_OK->click();
        });
        // With 盘点人员 chosen as the field, the button of DateEdit opens the employee picker in spite
        // of the edit's name, so the field has to be set first.
        find->DateEdit->DoButtonClick();
        // Taken while the dialog still exists and before the condition is added; the comparison
        // waits until the find has finished.
        shown = find->DateEdit->text();
        testhelpers::clickButton(find, u8s("增加"));
        whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
        testhelpers::clickButton(find, u8s("确认"));
    });
    form->button_find->click();
    EXPECT_EQ(shown, u8s("李四"));
    ASSERT_EQ(form->Query->RecordCount(), 1);
    EXPECT_EQ(form->Query->FieldByName("ENDPRODUCT_CHECK_ID")->AsString(), "200800000001");
    EXPECT_TRUE(form->QX3DLabel1->Caption().contains(u8s("李四"))) << form->QX3DLabel1->Caption().toStdString();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

// The count dialog's pickers: a product picked by part of its name brings its stock as book
// and counted quantity and its cost as price; the counted 95 then gives -5 and -12.5; the
// employee comes from the employee picker.
TEST_F(CheckFormTest, TheDialogsProductAndEmployeePickersFillTheCount)
{
    // B is there to be left out: the picker must list A alone for the typed 品A.
    addProduct("B", 9, 9);
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID) VALUES "
            "('G001', '晴川公司', 'G002'), ('001', '仓库', 'G001')");
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID) "
            "VALUES ('E1', 'E01', '李四', '001')");
    auto form = open(true);
    QStringList listed;
    whenWindowShown("EditEndproductCheckForm", [&](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCheckForm *>(w);
        auto text = [dialog](const char *f) { return dialog->EditDataSet->FieldByName(f)->AsString(); };
        auto button = [dialog](const char *f) { return dynamic_cast<TQXDBComboEdit *>(dialog->Edits.value(f)); };
        dialog->Button_add->click();
        testhelpers::commitText(dialog->Edits.value("ENDPRODUCT_NAME"), u8s("品A"));
        testhelpers::whenModalShownAs<TSelectEndproductEditForm>([&listed](TSelectEndproductEditForm *picker) {
            for (picker->Query->First(); !picker->Query->Eof(); picker->Query->Next())
                listed << picker->Query->FieldByName("ENDPRODUCT_ID")->AsString();
            picker->Query->First();
            picker->button_Ok->click();
        });
        button("ENDPRODUCT_NAME")->DoButtonClick();
        // The counted quantity starts as the book quantity, so the difference is 0 until another
        // count is typed.
        EXPECT_EQ(text("ENDPRODUCT_ID") + '|' + text("BEHOVE_NUMBER") + '|' + text("FACT_NUMBER") + '|' +
                      text("CHECK_NUMBER") + '|' + text("CHECK_PRICE") + '|' + text("ENDPRODUCT_TYPE_ID"),
                  "A|100|100|0|2.5|001");
        // Compared as a number, so that the text used for zero does not matter.
        EXPECT_EQ(StrToMoney(text("CHECK_MONEY")), 0);
        EXPECT_EQ(dialog->TitleBar->Caption(), u8s("电器"));
        testhelpers::commitText(dialog->NumberEdits[TStockTakeEdit::Fact], "95");
        EXPECT_EQ(text("CHECK_NUMBER") + '|' + text("CHECK_MONEY"), "-5|-12.5");

        testhelpers::whenModalShownAs<TSelectEmployeeForm>([](TSelectEmployeeForm *picker) {
            EXPECT_FALSE(picker->Query_Select->IsEmpty());
            picker->Button_OK->click();
        });
        button("CHECK_EMPLOYEE_NAME")->DoButtonClick();
        EXPECT_EQ(text("CHECK_EMPLOYEE_NAME"), u8s("李四"));
        dialog->button_save->click();
        dialog->button_close->click();
    });
    form->button_add->click();
    EXPECT_EQ(listed, QStringList{"A"});
    EXPECT_EQ(one("SELECT ENDPRODUCT_ID || '|' || BEHOVE_NUMBER || '|' || FACT_NUMBER || '|' || CHECK_NUMBER || '|' "
                  "|| CHECK_MONEY || '|' || CHECK_EMPLOYEE_NAME FROM QX_ENDPRODUCT_CHECK_TABLE"),
              u8s("A|100.0|95.0|-5.0|-12.5|李四"));
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace

// Enter on the count date while adding: an empty text or one that is no date opens the date
// picker ("错误的日期格式" said first for the latter); a date opens nothing. A cancelled
// picker keeps the text.
TEST_F(CheckFormTest, EnterOnTheCountDateOpensTheDatePickerForAnEmptyOrWrongDate)
{
    struct Case
    {
        const char *typed;
        bool prompt, picker;
        bool choose; // the picker's OK (else cancelled)
        // Not read where no picker is expected, which is why the last case leaves it empty.
        const char *date; // the edit's text after the picker
    };
    // 2026-13-45 has the shape of a date but no such month or day, so a check of the pattern alone
    // would let it pass.
    const Case cases[] = {
        {"", false, true, true, "2026-04-02"},
        {"2026-13-45", true, true, true, "2026-04-02"},
        {"2026-13-45", true, true, false, "2026-13-45"},
        {"2026-04-09", false, false, false, ""},
    };
    auto form = open(true);
    whenWindowShown("EditEndproductCheckForm", [&](QWidget *w) {
        auto *dialog = static_cast<TEditEndproductCheckForm *>(w);
        auto *edit = dialog->Edits.value("CHECK_DATE");
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed);
            // Each round enters a new count and cancels it at the end, so the cases do not build
            // on each other and nothing is saved.
            typeCount(dialog, "95");
            bool opened = false;
            whenModalShown([&](QDialog *d) {
                auto *calendar = dynamic_cast<TDateForm *>(d);
                // Another kind of dialog leaves the flag false and is rejected, so it fails a case
                // that expects the picker without blocking it.
                opened = calendar != nullptr;
                if (calendar && c.choose) {
                    calendar->SetDate(QDate(2026, 4, 2));
                    calendar->button_ok->click();
                } else {
                    d->reject();
                }
            }, 400);
            boxes.clear();
            // A key press reaches the edit only when its window is active and the edit has the
            // focus, which an offscreen run has to arrange itself.
            QApplication::setActiveWindow(dialog);
            edit->setFocus();
            testhelpers::processEvents();
            edit->setText(u8s(c.typed)); // typed into the focused edit
            pressKey(dialog, Qt::Key_Return);
            // The watch of 400 ms refers to a local of this round and must be over before the
            // round ends, or it could answer a dialog of the next one. Waiting 450 ms sees to
            // that; where a picker came, the watch has already done its work.
            if (!c.picker)
                QTest::qWait(450); // no picker comes: the watch ends first
            EXPECT_EQ(opened, c.picker);
            // The emptiness test comes first because an empty list must not be indexed.
            EXPECT_EQ(!boxes.texts().isEmpty() && boxes.texts()[0].contains(u8s("错误的日期格式")), c.prompt)
                << boxes.texts().join('|').toStdString();
            if (c.picker) {
                EXPECT_EQ(edit->text(), u8s(c.date));
            }
            dialog->button_cancel->click();
        }
        dialog->button_close->click();
    });
    form->button_add->click();
}

namespace {

// The unit price of a count is the product's cost price: price and money show only with the
// money right, in the list, its sort and print fields, and in the count dialog.
TEST_F(CheckFormTest, PriceAndMoneyShowOnlyWithTheMoneyRight)
{
    db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_TYPE_ID, CHECK_PRICE, CHECK_MONEY, STATUS) VALUES "
            "('200800000001', 'A', '品A', '001', 2.5, -12.5, '未审核')");
    // Both passes use the same count. The window is built anew each time, after the rights are
    // set, so what it shows depends on the grant.
    for (const bool money : {false, true}) {
        SCOPED_TRACE(money);
        const QString y = u8s("是"), n = u8s("否");
        // The six rights before the last stay granted, so a difference between the passes comes
        // from the money right.
        grant(4, 3, {y, y, y, y, y, y, money ? y : n});
        auto form = open(true);
        ASSERT_EQ(form->Query->RecordCount(), 1);
        for (const char *f : {"CHECK_PRICE", "CHECK_MONEY"}) {
            const int at = form->DBGrid1->VisualIndexOf(QString::fromLatin1(f));
            // A column that is absent and one that is hidden both count as not shown; the index is
            // tested first so that ColumnVisible is not asked about a missing column.
            EXPECT_EQ(at >= 0 && form->DBGrid1->ColumnVisible(at), money) << f;
            bool printed = false;
            for (const TPrintFields &p : form->PrintFields)
                printed = printed || p.FieldName == QLatin1String(f);
            EXPECT_EQ(printed, money) << f;
        }
        // Sort fields and their captions are separate lists, so both are checked: neither may keep
        // the entry when the right is missing.
        EXPECT_EQ(form->SortFields.contains("CHECK_MONEY"), money);
        EXPECT_EQ(form->SortCaptions.contains(u8s("盈亏金额")), money);
        bool seen = false;
        whenWindowShown("EditEndproductCheckForm", [&](QWidget *w) {
            auto *dialog = static_cast<TEditEndproductCheckForm *>(w);
            seen = true;
            EXPECT_EQ(dialog->NumberEdits[TStockTakeEdit::Price]->isVisible(), money);
            EXPECT_EQ(dialog->NumberEdits[TStockTakeEdit::Money]->isVisible(), money);
            // The counted quantity stays visible in both passes: the right hides price and money,
            // not the quantity.
            EXPECT_TRUE(dialog->NumberEdits[TStockTakeEdit::Fact]->isVisible());
            if (!money)
                testhelpers::grabToPng(dialog, "stock_count_dialog_without_money");
            dialog->button_close->click();
        });
        form->button_edit->click();
        testhelpers::processEvents();
        EXPECT_TRUE(seen);
    }
}

} // namespace
