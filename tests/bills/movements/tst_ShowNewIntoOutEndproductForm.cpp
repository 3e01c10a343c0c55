// The in/out line lists behind a ledger or statistics figure, driven on the offscreen platform:
// the columns the two layouts give, the in/out figures at the quantity's place, the totals
// line, the colours, the sort question, the print and the ledger's period condition.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "bills/movements/ShowNewIntoOutEndproductFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "registers/products/ProductFieldsUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QColor>
#include <QElapsedTimer>
#include <QLabel>

using testhelpers::whenModalShown;

namespace {

// One layout row: field, caption, type ("String", "Float", "Date"), sortable.
struct TRow
{
    const char *field, *caption, *type;
    // The default lets a row be written with three values; it then counts as not sortable.
    bool sortable = false;
};

// The tests address these rows by position: 0 is the bill number and 2 the employee. A row put in
// between would shift what they change.
const std::vector<TRow> kHeader = {{"BILL_ID", "单据编号", "String"},
                                   {"BILL_DATE", "单据日期", "Date"},
                                   {"BILL_EMPLOYEE_NAME", "经办人员", "String"},
                                   {"BILL_TEXT_NOTE", "备注", "String"}};
// Positions count here too: 3 is the quantity and 4 the price, and the note is the last row. The
// figures carry neutral names such as DETAIL_NUMBER, from which the list makes an in and an out
// column.
const std::vector<TRow> kLines = {{"DETAIL_RECORD_ID", "序号", "Float"},  {"ENDPRODUCT_ID", "产品编号", "String"},
                                  {"ENDPRODUCT_NAME", "产品名称", "String"}, {"DETAIL_NUMBER", "数量", "Float"},
                                  {"DETAIL_PRICE", "单价", "Float"},        {"DETAIL_MONEY", "金额", "Float"},
                                  {"DETAIL_TEXT_NOTE", "备注", "String"}};

// Unlike a plain list test, a test here writes both layouts itself through layouts() and then
// calls show(), which reads them. The queries are members because the window holds only raw
// pointers to them.
class InOutLinesTest : public FormsTest
{
protected:
    InOutLinesTest()
    {
        InstallComponentDialogs();
        ClearEndProductFieldCaptions();
        // The bills are stored with this type's number only; the name has to be there for the list
        // to look it up.
        db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME) VALUES ('001', '盘盈')");
    }
    ~InOutLinesTest() override { ClearEndProductFieldCaptions(); }

    // Replaces the table's rows completely, so nothing of an earlier layout remains. An empty
    // vector therefore gives an empty layout, which one of the cases uses.
    void layout(const char *table, const std::vector<TRow> &rows)
    {
        db.exec(QString("DELETE FROM %1").arg(table));
        // The order is counted up from 1 along the vector, so the position in the vector is the
        // position in the layout.
        int order = 0;
        for (const TRow &r : rows)
            db.execValues(QString("INSERT INTO %1 (FIELD_ORDER, FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                                  "FIELD_FIND_TYPE, FIELD_DISPLAY_WIDTH, FIELD_ORDER_TYPE) VALUES (?, ?, ?, ?, 'T', "
                                  "'10', ?)")
                              .arg(table),
                          {++order, QString(r.field), u8s(r.caption), QString(r.type),
                           r.sortable ? u8s("是") : QString()});
    }
    void layouts(const std::vector<TRow> &header, const std::vector<TRow> &lines)
    {
        layout("SYS_INTO_OUT_MASTER_FIELD_TABLE", header);
        layout("SYS_INTO_OUT_DETAIL_FIELD_TABLE", lines);
    }

    // A bill with one line of `product`: the figures go to the columns of the bill's kind.
    void bill(const char *id, bool in, double number, double money, const char *status = "已审核",
              const char *date = "2024-03-10", const QString &product = "A", const QString &name = u8s("甲"),
              double numberNew = 0)
    {
        // The key is unique over the tests that run in one process. It joins line and header,
        // while the line's own number can stay 1 because a bill has one line.
        static int key = 0;
        const QString k = QString("K%1").arg(++key);
        db.execValues("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_DATE, BILL_TYPE, "
                      "STATUS, INTO_TYPE_ID) VALUES (?, ?, ?, ?, ?, '001')",
                      {k, QString(id), QString(date), u8s(in ? "入库单据" : "出库单据"), u8s(status)});
        // arg() replaces every %1 in the text, so one word picks the four columns of a side. The
        // other side's columns are left unset, and the price is fixed at 2 whatever quantity and
        // money are given.
        const QString side = in ? "INTO" : "OUT";
        db.execValues(QString("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                              "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, DETAIL_%1_NUMBER, "
                              "DETAIL_%1_PRICE, DETAIL_%1_MONEY, DETAIL_%1_NUMBER_NEW) VALUES (?, 1, ?, ?, 'S', ?, "
                              "2, ?, ?)")
                          .arg(side),
                      {k, product, name, number, money, numberNew});
    }

    // The list of the given member over every line of product "A", shown (not modally).
    std::unique_ptr<TShowNewIntoOutEndproductForm> show(bool statistics = false)
    {
        master = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_INTO_OUT_MASTER_FIELD_TABLE ORDER BY FIELD_ORDER");
        detail = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER");
        types = OpenSql("ZIVavuRiroRizi", "SELECT * FROM QX_INTO_TYPE_TABLE");
        std::unique_ptr<TShowNewIntoOutEndproductForm> form;
        // Both members are held through the base type, so a test can run the same steps on the
        // ledger's list and on the statistics' list.
        if (statistics)
            form = std::make_unique<TShownNewIntoOutEndproductForm>();
        else
            form = std::make_unique<TShowNewIntoOutEndproductForm>();
        // In the statement A is the line and B its header. The condition names only the product,
        // so bills of any status and date are listed.
        form->LineSql = InOutLinesStatement(TSqlCondition("A.ENDPRODUCT_ID = ?", {"A"}));
        form->MasterFieldTable = master.get();
        form->DetailFieldTable = detail.get();
        form->IntoTypeTable = types.get();
        showActive(form.get());
        return form;
    }

    // Hidden columns are left out, which lets a test tell a column that is present but hidden from
    // one that is shown.
    static QStringList columns(TShowNewIntoOutEndproductForm &form)
    {
        QStringList out;
        for (int i = 0; i < form.DBGrid->ColumnCount(); ++i)
            if (form.DBGrid->ColumnVisible(i))
                out << form.DBGrid->ColumnField(i)->DisplayLabel();
        return out;
    }

    std::unique_ptr<TQuery> master, detail, types;
    testhelpers::MessageResponder boxes;
};

TEST_F(InOutLinesTest, TheLayoutsGiveTheColumnsWithTheFiguresAtTheQuantitysPlace)
{
    struct Case
    {
        const char *what;
        std::vector<TRow> header, lines;
        QStringList expected;
        const char *totals;
    };
    // Status and kind lead the list although no layout row names them. Both layouts have a row
    // captioned 备注, yet the expected columns contain it once, at the end.
    const QStringList head = {u8s("状态"), u8s("单据类别"), u8s("单据编号"), u8s("单据日期"), u8s("经办人员")};
    // The line number row 序号 is in the layout but is expected to give no column.
    const QStringList product = {u8s("产品编号"), u8s("产品名称")};
    // The three neutral rows turn into six columns, the in side complete before the out side.
    const QStringList figures = {u8s("入库数量"), u8s("入库单价"), u8s("入库金额"),
                                 u8s("出库数量"), u8s("出库单价"), u8s("出库金额")};
    std::vector<TRow> noNumber = kLines, unnamedPrice = kLines, odd = kLines, taxes = kLines;
    // Position 3 is the quantity row. Price and amount rows remain, but without the quantity they
    // have no place to go and the total falls to 0.
    noNumber.erase(noNumber.begin() + 3);
    unnamedPrice[4].caption = "";
    // The tax row is put before the second quantity here, yet the expected columns show 件数 before
    // 税金: the figures keep an order of their own and do not follow the layout.
    taxes.insert(taxes.begin() + 6, {{"DETAIL_TAX_MONEY", "税金", "Float"}, {"DETAIL_NUMBER_NEW", "件数", "Float"}});
    std::vector<TRow> header = kHeader;
    header.insert(header.begin() + 2, {"BILL_NUMBER_FIELD1", "数字", "Float"}); // a number: no column
    // The cases check which rows open or close groups of columns. With an empty header layout even
    // a full line layout gives just status and kind, and the total is 0.
    const Case cases[] = {
        {"the default layouts", kHeader, kLines, head + product + figures + QStringList{u8s("备注")},
         "入出库合计: 4"},
        {"an empty header layout: no line columns either", {}, kLines, {u8s("状态"), u8s("单据类别")},
         "入出库合计: 0"},
        {"no quantity row: no figures", kHeader, noNumber, head + product + QStringList{u8s("备注")},
         "入出库合计: 0"},
        {"a price row without caption: no prices", header, unnamedPrice,
         head + product +
             QStringList{u8s("入库数量"), u8s("入库金额"), u8s("出库数量"), u8s("出库金额"), u8s("备注")},
         "入出库合计: 4"},
        {"tax and second quantity rows add their figures", kHeader, taxes,
         head + product +
             QStringList{u8s("入库数量"), u8s("入库单价"), u8s("入库金额"), u8s("入库件数"), u8s("入库税金"),
                         u8s("出库数量"), u8s("出库单价"), u8s("出库金额"), u8s("出库件数"), u8s("出库税金"),
                         u8s("备注")},
         "入出库合计: 4"},
    };
    // With 10 in and 6 out the total is 4 wherever the quantity columns exist.
    bill("I1", true, 10, 20);
    bill("O1", false, 6, 12);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The layouts are rewritten before each window is made; the bills stay the same throughout
        // the cases.
        layouts(c.header, c.lines);
        auto form = show();
        EXPECT_EQ(columns(*form), c.expected);
        EXPECT_EQ(form->Panel4->text(), u8s(c.totals));
        // The layout decides the columns, not the rows: both lines are in the query even where the
        // total is 0.
        EXPECT_EQ(form->Query->RecordCount(), 2);
        EXPECT_EQ(form->PrintFields.size(), form->FieldsData.size());
    }
}

TEST_F(InOutLinesTest, KeysAndLookupsAreNeverShownAndTheLineNoteComesLast)
{
    std::vector<TRow> lines = kLines;
    // The note first in the layout still ends up last; the keys and type names have no
    // description.
    std::rotate(lines.begin(), lines.end() - 1, lines.end());
    // After the rotation the note stands first in the layout, before the line number, so only a
    // rule of the list itself can move it to the end.
    layouts(kHeader, lines);
    bill("I1", true, 1, 2);
    auto form = show();
    const QStringList shown = columns(*form);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.back(), u8s("备注"));
    // A key passes if it has no column or a hidden one. The index is tested first, so
    // ColumnVisible is not asked about a negative position.
    for (const char *hidden : {"BILL_RECORD_ID", "INTO_TYPE_ID", "ENDPRODUCT_TYPE_ID", "INTO_TYPE_NAME"})
        EXPECT_EQ(form->DBGrid->VisualIndexOf(hidden) >= 0 &&
                      form->DBGrid->ColumnVisible(form->DBGrid->VisualIndexOf(hidden)),
                  false)
            << hidden;
    // The in/out type's name is looked up all the same.
    EXPECT_EQ(form->Query->FieldByName("INTO_TYPE_NAME")->AsString(), u8s("盘盈"));
}

TEST_F(InOutLinesTest, TheSecondQuantityCaptionAddsTheSecondDifference)
{
    layouts(kHeader, kLines); // no second-quantity row: its columns are not shown
    // The second quantities are 3 in and 1 out, stored from the start; whether they are counted
    // depends on the layout alone.
    bill("I1", true, 10, 20, "已审核", "2024-03-10", "A", u8s("甲"), 3);
    bill("O1", false, 4, 8, "已审核", "2024-03-11", "A", u8s("甲"), 1);
    SetEndProductFieldCaption("ENDPRODUCT_NUMBER_NEW", u8s("件数"));
    auto form = show();
    // The caption adds the second difference to the line, ten spaces after the first, but without
    // a layout row for it the figure is 0.
    EXPECT_EQ(form->Panel4->text(), u8s("入出库合计: 6") + QString(10, ' ') + "0");
    std::vector<TRow> lines = kLines;
    lines.push_back({"DETAIL_NUMBER_NEW", "件数", "Float"});
    layouts(kHeader, lines);
    form = show();
    // With the row in the layout the same bills give 10 - 4 = 6 and 3 - 1 = 2.
    EXPECT_EQ(form->Panel4->text(), u8s("入出库合计: 6") + QString(10, ' ') + "2");
}

TEST_F(InOutLinesTest, MoneyFiguresAreLedgerDigitsUnlessTheSettingSaysOtherwise)
{
    std::vector<TRow> lines = kLines;
    // The tax rate is a number but not an amount, so it must keep out of the ledger format; the
    // amount with tax next to it must get it.
    lines.push_back({"DETAIL_TAX_RATE", "税率", "Float"});
    lines.push_back({"DETAIL_TAX_SHOULD_MONEY", "含税金额", "Float"});
    layouts(kHeader, lines);
    // The global setting is restored at the end. The loop uses EXPECTs only, so a failed check
    // does not skip that.
    const bool saved = FinancialFormat;
    for (bool ledger : {true, false}) {
        FinancialFormat = ledger;
        auto form = show();
        // Counting the amounts keeps the loop from passing on a list that has no money fields.
        int money = 0;
        for (const TFieldsData &d : form->FieldsData) {
            const bool isMoney = d.FieldName.endsWith("_MONEY");
            money += isMoney;
            EXPECT_EQ(d.LedgerMoney, ledger && isMoney) << d.FieldName.toStdString();
            if (ledger && isMoney) {
                EXPECT_EQ(d.DigitCount, 11);
                EXPECT_EQ(d.Width, 21);
            }
        }
        EXPECT_EQ(money, 4); // amount and amount with tax, in and out
    }
    FinancialFormat = saved;
}

TEST_F(InOutLinesTest, RowsAreColouredByStatusAndKind)
{
    layouts(kHeader, kLines);
    // The list has no sortable field and falls back to the bill date, so the four dates make N1 to
    // N4 the rows 0 to 3.
    bill("N1", true, 1, 1, "未审核", "2024-03-01");
    bill("N2", false, 1, 1, "未审核", "2024-03-02");
    bill("N3", true, 1, 1, "已审核", "2024-03-03");
    bill("N4", false, 1, 1, "已审核", "2024-03-04");
    auto form = show();
    testhelpers::grabToPng(form.get(), "inout_lines");
    struct Case
    {
        int row;
        bool selected;
        QColor brush, font;
    };
    const QColor none;
    const QColor text = ui::toQColor(ui::clWindowText);
    // Selected rows have no brush and show their state in the text colour. An approved issue
    // differs from the others: its background is (221, 221, 255), but selected its text takes
    // (255, 217, 255), the colour of an unapproved issue.
    const Case cases[] = {
        {0, false, QColor(222, 252, 218), text}, {1, false, QColor(255, 217, 255), text},
        {2, false, none, text},                  {3, false, QColor(221, 221, 255), text},
        {0, true, none, QColor(222, 252, 218)},  {1, true, none, QColor(255, 217, 255)},
        {2, true, none, none},                   {3, true, none, QColor(255, 217, 255)},
    };
    // The cases address rows by number, so the test stops here if one is absent.
    ASSERT_EQ(form->Query->RecordCount(), 4);
    for (const Case &c : cases) {
        TCellAttr canvas;
        TGridDrawState state;
        state.Row = c.row;
        state.Selected = c.selected;
        form->DBGridApplyCellAttr(canvas, state);
        EXPECT_EQ(canvas.Brush, c.brush) << c.row << c.selected;
        EXPECT_EQ(canvas.FontColor, c.font) << c.row << c.selected;
    }
}

TEST_F(InOutLinesTest, TheSortIsAskedOnlyWithTwoSortableFields)
{
    // Date and number contradict each other: by date B2 comes first, by number B1, so the result
    // shows which order was used.
    bill("B2", true, 1, 1, "已审核", "2024-03-01");
    bill("B1", true, 1, 1, "已审核", "2024-03-02");
    auto ids = [](TShowNewIntoOutEndproductForm &f) {
        QStringList out;
        for (f.Query->First(); !f.Query->Eof(); f.Query->Next())
            out << f.Query->FieldByName("BILL_ID")->AsString();
        return out;
    };
    std::vector<TRow> one = kHeader;
    one[0].sortable = true;
    layouts(one, kLines);
    bool asked = false;
    // With one sortable field no question may come. If one does, the watch notes it and closes it,
    // so that show() would not hang.
    whenModalShown([&](QDialog *d) { asked = true; d->done(QDialog::Rejected); }, 300);
    auto form = show();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 400) // the watch above gives up
        testhelpers::processEvents();
    EXPECT_FALSE(asked);
    // One sortable field is not enough to sort by it: the default order by date, number and
    // product stays.
    EXPECT_EQ(form->LineOrder, " ORDER BY B.BILL_DATE,B.BILL_ID,A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME");
    EXPECT_EQ(ids(*form), QStringList({"B2", "B1"}));

    std::vector<TRow> two = one;
    // Position 2 is the employee, the second sortable field, and with it there is something to
    // choose between.
    two[2].sortable = true;
    layouts(two, kLines);
    // The watch has to be set before show(), because the question comes while the window opens.
    // Confirming without a selection takes the first field, the bill number.
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); }); // the first choice
    form = show();
    EXPECT_EQ(form->LineOrder, " ORDER BY B.BILL_ID");
    EXPECT_EQ(ids(*form), QStringList({"B1", "B2"}));
    // Closed without a choice: the default order.
    whenModalShown([](QDialog *d) { d->done(QDialog::Rejected); });
    // Rejecting the question does not cancel the list; it opens in the order it has without a
    // question.
    form = show();
    EXPECT_EQ(ids(*form), QStringList({"B2", "B1"}));
}

TEST_F(InOutLinesTest, PrintByTheOpenersRightFromEachMembersTemplateStore)
{
    layouts(kHeader, kLines);
    bill("I1", true, 10, 20);
    for (bool statistics : {false, true}) {
        SCOPED_TRACE(statistics);
        auto form = show(statistics);
        EXPECT_FALSE(form->Button_Print->isEnabled());
        bool ran = false;
        // The hook takes the place of running the chooser, so the test looks at the prepared
        // chooser without a modal window.
        form->RunPrintChooser = [&](TSelectPrintTableForm &) { ran = true; };
        // The key must be refused like the button: without the right the hook is not reached.
        pressKey(form.get(), Qt::Key_F11);
        EXPECT_FALSE(ran);

        form->Rights.Print = true;
        // The right is changed on a window that is already shown, so FormShow() is run again to
        // apply it to the button.
        form->FormShow();
        // Afterwards this is compared with null only. The totals are copied inside the hook, while
        // the chooser is sure to exist.
        TSelectPrintTableForm *seen = nullptr;
        QStringList totals;
        form->RunPrintChooser = [&](TSelectPrintTableForm &c) {
            seen = &c;
            EXPECT_EQ(c.ReportKey, "ShowIntoOutEndproductForm");
            // The report key is the same for both members, but the templates come from different
            // places: the ledger's list names a table, the statistics' list names no table and
            // gives the database folder.
            EXPECT_EQ(c.TemplateTable, statistics ? "" : "SYS_PRINT_SHOW_INTO_OUT_TABLE");
            EXPECT_EQ(c.TemplateFolder, statistics ? DatabaseFolder : QString());
            EXPECT_TRUE(c.NumberRows);
            EXPECT_EQ(c.SingleFields.size(), form->PrintFields.size());
            EXPECT_EQ(c.SingleFields[0].DataSetKey, "D");
            EXPECT_FALSE(form->DBGrid->isEnabled()); // the grid held while the chooser is up
            for (const TExcelFieldName &t : c.ExcelTotals)
                totals << t.FieldName;
        };
        pressKey(form.get(), Qt::Key_F11);
        ASSERT_NE(seen, nullptr);
        EXPECT_TRUE(form->DBGrid->isEnabled());
        // One footer entry per column: the quantity's under its own column.
        ASSERT_EQ(totals.size(), form->PrintFields.size());
        for (int i = 0; i < totals.size(); ++i) {
            const QString name = form->PrintFields[i].FieldName;
            if (name == "DETAIL_INTO_NUMBER")
                EXPECT_EQ(StrToMoney(totals[i]), 10);
            else if (!name.contains("_NUMBER") && !name.contains("_MONEY")) {
                EXPECT_TRUE(totals[i].isEmpty()) << name.toStdString();
            }
        }
    }
}

TEST_F(InOutLinesTest, AQuotedNameFindsExactlyItsApprovedLinesOfThePeriod)
{
    const QString quoted = QStringLiteral("O'Brien");
    // This bill and the next lie on the first and the last day of March, so both bounds have to
    // include their day.
    bill("I1", true, 10, 20, "已审核", "2024-03-01", "A", quoted);
    bill("O1", false, 3, 6, "已审核", "2024-03-31", "A", quoted);
    bill("U1", true, 7, 7, "未审核", "2024-03-15", "A", quoted); // not approved
    bill("L1", true, 5, 5, "已审核", "2024-04-01", "A", quoted); // after the period
    bill("X1", true, 9, 9, "已审核", "2024-03-15", "A", u8s("甲"));   // another product
    layouts(kHeader, kLines);
    TInOutLinesRequest request;
    // The five values are bound in the order of the placeholders, the product from the line and
    // status and dates from the header. The quote in the name therefore needs no escaping.
    request.Condition = TSqlCondition("A.ENDPRODUCT_ID = ? AND A.ENDPRODUCT_NAME = ? AND B.STATUS = ? AND "
                                      "B.BILL_DATE >= ? AND B.BILL_DATE <= ?",
                                      {"A", quoted, u8s("已审核"), "2024-03-01", "2024-03-31"});
    request.Title = u8s("日期范围:2024年03月01日--2024年03月31日");
    QStringList seen;
    QString title, totals;
    // The opener makes and closes the window itself, so rows, title and total are copied here for
    // the checks after it returns.
    whenModalShown([&](QDialog *d) {
        auto *w = qobject_cast<TShowNewIntoOutEndproductForm *>(d);
        ASSERT_NE(w, nullptr);
        for (w->Query->First(); !w->Query->Eof(); w->Query->Next())
            seen << w->Query->FieldByName("BILL_ID")->AsString();
        title = w->TitleLabel->Caption();
        totals = w->Panel4->text();
        // The request was given no print right, so the button has to be off.
        EXPECT_FALSE(w->Button_Print->isEnabled());
        testhelpers::grabToPng(w, "inout_lines_period");
        w->button_close->click();
    });
    // The first argument chooses the ledger's member of the two lists; the request brings the
    // condition and the title.
    ShowInOutLines(LedgerInOutLineList(), request);
    EXPECT_EQ(seen, QStringList({"I1", "O1"}));
    EXPECT_EQ(title, request.Title);
    // Of the quantities only 10 in and 3 out belong to the period, which leaves 7.
    EXPECT_EQ(totals, u8s("入出库合计: 7"));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_ENDPRODUCT_DETAIL_TABLE").toInt(), 5); // nothing written
}

} // namespace
