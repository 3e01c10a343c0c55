// Users' own templates for the purchase bill list, on a fresh installation without a system
// printer: drawn in the designer that the list's print opens through the chooser, stored,
// printed to PDF and read back, opened again for change, and the chooser's commands on the
// template picked.
#include "report/template/FreshInstallation.h"

#include "Fun/QXQueryUnit.h"
#include "bills/entry/SelectStockEndproductDetailFormUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/data/DataSet.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/designer/DesignerDialogs.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/designer/SavePrintTableFormUnit.h"
#include "report/preview/PreviewPdf.h"
#include "report/template/ReportControl.h"
#include "report/template/TemplateStream.h"
#include "support/FileSizeLimit.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// Title of the one template the list has before a test stores its own. It stands at index 0 of the
// chooser, so the first template a test adds is index 1.
const QString kFirstRunTitle = QStringLiteral("产品采购单据");

// The designer's command of that menu or tool-bar caption.
void trigger(TKeslonForm &d, const QString &text)
{
    // The text must match exactly, with the mnemonic where the caption has one, such as "(&N)".
    // The first action with that text is taken. A missing command is a non-fatal failure, so the
    // caller runs on and its own checks may fail as well.
    for (QAction *a : d.actions())
        if (a->text() == text) {
            a->trigger();
            testhelpers::processEvents(1);
            return;
        }
    ADD_FAILURE() << "no command " << text.toStdString();
}

TReportCell *at(TKeslonForm &d, int line, int cell)
{
    return d.ReportControl1->Template().Line(line)->Cell(cell);
}

// A point inside a cell, in the grid's own pixels; a grid at another zoom is first clicked
// back to 100 % (such a click does nothing else).
QPoint inside(TReportControl *grid, const TReportCell *cell)
{
    if (grid->Zoom() != 100)
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(2, 2));
    // The offset from the top left corner keeps the point off the borders, since a press next to a
    // border drags the column's width instead of selecting the cell.
    return QPoint(cell->Bounds.Left + 8, cell->Bounds.Top + 6);
}

void click(TReportControl *grid, const TReportCell *cell)
{
    QTest::mouseClick(grid, Qt::LeftButton, {}, inside(grid, cell));
}

// A selection dragged from one cell to another.
void drag(TReportControl *grid, const TReportCell *from, const TReportCell *to)
{
    // Both points are worked out before the press, because inside() may itself click the grid to
    // reset the zoom, and such a click in mid-drag would break the selection.
    const QPoint start = inside(grid, from), end = inside(grid, to);
    QTest::mousePress(grid, Qt::LeftButton, {}, start);
    QTest::mouseMove(grid, end);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, end);
}

// Types into a cell through its in-place editor, as the input method delivers Chinese text.
void type(TReportControl *grid, const TReportCell *cell, const QString &text)
{
    QTest::mouseDClick(grid, Qt::LeftButton, {}, inside(grid, cell));
    // In a helper an ASSERT returns from the helper alone. The test goes on with the cell
    // unchanged, so a failure here can be followed by others further down.
    ASSERT_NE(grid->CellEditor(), nullptr);
    testhelpers::commitText(grid->CellEditor(), text);
    // Ends the edit before returning, so that the next click or command of a test meets the grid
    // and not an open editor.
    grid->EndCellEdit();
}

void newTable(TKeslonForm &d, int rows, int columns)
{
    // The handler is set before the command is triggered: the dialog is modal, so trigger() does
    // not come back until the handler has filled it in and pressed OK. A handler set afterwards
    // would come too late.
    testhelpers::whenModalShown([rows, columns](QDialog *dialog) {
        auto *table = qobject_cast<TfrmNewTable *>(dialog);
        ASSERT_TRUE(table);
        table->Edit1->setText(QString::number(rows));
        table->Edit2->setText(QString::number(columns));
        table->Button_OK->click();
    });
    trigger(d, u("新建表格(&N)"));
}

// The detail field of that caption into the cell.
void addDetailField(TKeslonForm &d, TReportCell *cell, const QString &caption)
{
    // The cell is selected first because the add button puts the field into the selected cell.
    // There it stands as the caption in brackets, for example "[单据编号]".
    click(d.ReportControl1, cell);
    // An exact match, so that a caption contained in a longer one cannot give two items. Exactly
    // one item is required, as the first is taken.
    const auto items = d.DetailListBox->findItems(caption, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << caption.toStdString();
    d.DetailListBox->setCurrentItem(items.first());
    d.Button_AddDetail->click();
}

// 保存 of a drawing not stored yet: the save-as choice answered "into the database", the
// title typed.
void saveIntoDatabase(TKeslonForm &d, const QString &title)
{
    // Two dialogs follow one another, so the handler of the title dialog is set inside the handler
    // of the choice, before its OK button opens the second one. The title is captured by value at
    // both levels.
    testhelpers::whenModalShown([title](QDialog *dialog) {
        auto *select = qobject_cast<TSelectItemBase *>(dialog);
        ASSERT_TRUE(select);
        // Checks the wording of choice 0, because it is picked by index below: were the choices
        // reordered, the template would be saved somewhere else.
        EXPECT_EQ(select->RadioGroup->Item(0), u("将报表模板保存到数据库里"));
        testhelpers::whenModalShown([title](QDialog *t) {
            auto *titleDialog = qobject_cast<TSavePrintTableForm *>(t);
            ASSERT_TRUE(titleDialog);
            testhelpers::commitText(titleDialog->QXEdit1, title);
            titleDialog->Button_OK->click();
        });
        select->RadioGroup->SetItemIndex(0);
        select->Button_ok->click();
    });
    trigger(d, u("保存"));
}

// Each line's cells as text / width / font height / weight, a slave marked.
QStringList cellsOf(const TReportTemplate &t)
{
    // Gives a template as plain strings, one for each line with its cells joined by "|", so that a
    // drawing, its reopened form and its stored file can be compared with one EXPECT_EQ that shows
    // the difference.
    QStringList out;
    for (int i = 0; i < t.LineCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < t.Line(i)->CellCount(); ++c) {
            // Font heights are negative pixel heights: 12 points give -16 and 16 points give -21
            // (16 * 96 / 72 = 21.3). A weight of 0 is what a cell holds until the bold button has
            // touched it, and 400 is plain, 700 bold.
            const TReportCell *cell = t.Line(i)->Cell(c);
            cells << QStringLiteral("%1/%2/%3/%4%5")
                         .arg(cell->Text)
                         .arg(cell->Width())
                         .arg(cell->Font.Height)
                         .arg(cell->Font.Weight)
                         .arg(cell->Owner ? QStringLiteral("/slave") : QString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so a test
    // comparing contents before and after should first make sure that there was something to read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixture with one provider and 60 bills of known amounts, so that every printed sum can be worked
// out. inChooser() carries a test from the main window through the list to its print chooser and
// closes everything again; the other members act on the chooser or read the stored template rows.
class OwnTemplatesTest : public FreshInstallationTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function. Without the check
        // below, the inserts would run on an installation that was not set up.
        FreshInstallationTest::SetUp();
        if (HasFatalFailure())
            return;
        QDir().mkpath(QStringLiteral(DUZAZOR_TEST_OUTPUT_DIR));
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID, STATUS) VALUES ('V1', 'P01', '江南五金厂', 'G001', '已审核')");
        // Bill n of 60 is worth n: 1830 in all.
        for (int n = 1; n <= 60; ++n)
            db.execValues("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                          "PROVIDER_REGION_ID, PROVIDER_RECORD_ID, STATUS, BILL_DATE, BILL_STOCK_MONEY, "
                          "BILL_STOCK_SHOULD_MONEY, BILL_STTAX_SHOULD_MONEY, BILL_STOCK_PAY_MONEY) "
                          "VALUES (?, ?, '采购入库', 'G001', 'V1', '未审核', '2024-03-06', ?, ?, ?, 0)",
                          {QStringLiteral("R%1").arg(n), billId(n), n, n, n});
    }

    // Pads to four digits: 5 gives CG0005, 60 gives CG0060. With equal lengths no bill number is
    // part of another, so counting one in the PDF text is exact; unpadded, CG1 would also be found
    // in CG10.
    static QString billId(int n) { return QStringLiteral("CG%1").arg(n, 4, 10, QLatin1Char('0')); }
    // Each PDF of these tests has a name of its own in the shared output folder, so that one test
    // does not overwrite what another printed.
    static QString pdfPath(const char *name) { return QDir(QStringLiteral(DUZAZOR_TEST_OUTPUT_DIR)).filePath(name); }

    // 产品采购单据管理 from the main window, every bill listed, the fifth current.
    TStockEndproductForm *openList(TMainForm &main)
    {
        // Opening the list first asks what to find, in a modal dialog, so its answer is set before
        // the command is given.
        testhelpers::whenModalShown([](QDialog *find) { testhelpers::clickButton(find, u("全部数据")); });
        command(main, "产品采购单据管理");
        auto *list = main.findChild<TStockEndproductForm *>();
        // EXPECT and a null check instead of ASSERT, which cannot be used in a function that
        // returns a value. Callers must test the result for null.
        EXPECT_TRUE(list);
        if (list) {
            EXPECT_EQ(list->Query->RecordCount(), 60);
            // Bill R5 is neither the first nor the last, so a print that moves the list's current
            // record is noticed afterwards. The bill template test also hangs its lines on R5.
            EXPECT_TRUE(list->Query->Locate("BILL_RECORD_ID", "R5"));
        }
        return list;
    }

    // The list's print with `inChooser` run in the chooser, which is closed afterwards.
    void inChooser(TMainForm &main, const std::function<void(TSelectPrintTableForm *)> &work)
    {
        TStockEndproductForm *list = openList(main);
        ASSERT_TRUE(list);
        // Set by the handler and checked after the click. If the chooser did not open, `work` and
        // all the checks in it would be skipped, and the test could pass without having tested
        // anything.
        bool shown = false;
        testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
            // A local object, so it also goes out of scope when something returns early. The
            // chooser has to be closed in any case, or the click on the print button would not
            // return.
            const testhelpers::DialogClosing closing{chooser};
            shown = true;
            work(chooser);
        });
        list->button_print->click();
        testhelpers::processEvents();
        EXPECT_TRUE(shown);
        // Printing goes through the list's records, and the bill that was current before must be
        // current again afterwards.
        EXPECT_EQ(list->Query->FieldByName("BILL_RECORD_ID")->AsString(), "R5");
        closeWindows(main, list);
    }

    static void pick(TSelectPrintTableForm *chooser, int index)
    {
        // Stops an index past the last title before Button() is asked for it. Only pick() is left
        // then, and the command that follows acts on the earlier choice.
        ASSERT_LT(index, chooser->RadioGroup->Count());
        chooser->RadioGroup->Button(index)->click();
    }

    static QStringList titles(TSelectPrintTableForm *chooser)
    {
        QStringList out;
        for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
            out << chooser->RadioGroup->Item(i);
        return out;
    }

    // The key's rows as id and title.
    QStringList rows(const QString &key)
    {
        // Reads what is stored under the report key, independent of the titles the chooser shows,
        // and joins id and title so that two templates of the same title can be told apart.
        QStringList out;
        for (const TPrintTemplateRow &r : printtemplates::Rows(key))
            out << r.PrintId + QLatin1Char('/') + r.PrintName;
        return out;
    }
};

// The user's day: a template drawn from nothing (a merged title in Chinese at 16 points bold,
// captions, four detail fields, a page sum, a grand total, the page number; a column widened
// by its border, a column and a line inserted and deleted again, the left margin changed),
// stored under a title, printed over 60 bills, opened again for change, edited and left
// without saving.
TEST_F(OwnTemplatesTest, ADrawnTemplatePrintsEveryBillOnceWithItsSumsAndReopensAsSaved)
{
    auto main = mainWindow();
    const QString pdf = pdfPath("own_template_list.pdf");
    // Results are collected here inside the dialog handlers and checked once the dialogs are
    // closed. An ASSERT inside a handler leaves only that handler, so the decisive checks stand in
    // the test body.
    QStringList drawn, reopened, listed;
    QString key, id;
    int pages = 0;
    TPdfDialogSeen seen;
    inChooser(*main, [&](TSelectPrintTableForm *chooser) {
        key = chooser->ReportKey;
        testhelpers::whenModalShownAs<TKeslonForm>([&](TKeslonForm *d) {
            const testhelpers::DialogClosing closing{d};
            TReportControl *grid = d->ReportControl1;
            newTable(*d, 4, 4);
            ASSERT_EQ(grid->Template().LineCount(), 4);
            // Selects the four cells of the first line and merges them. The one cell left is 4 *
            // 160 = 640 wide, the first number checked in `drawn`.
            drag(grid, at(*d, 0, 0), at(*d, 0, 3));
            trigger(*d, u("合并单元格(&C)"));
            ASSERT_EQ(grid->Template().Line(0)->CellCount(), 1);
            type(grid, at(*d, 0, 0), u("采购单据清单（自制）"));
            // Size and weight act on the selected cell, so the title is selected again after its
            // text was typed.
            click(grid, at(*d, 0, 0));
            d->SizeBox->setCurrentText("16");
            d->BoldButton->click();
            const char *captions[] = {"单号", "日期", "厂商", "金额"};
            for (int c = 0; c < 4; ++c)
                type(grid, at(*d, 1, c), u(captions[c]));
            // The tool bar back to 12 points plain (given to the cell selected), for the fields.
            click(grid, at(*d, 1, 0));
            // The bold button toggles, so this second click takes bold off again. It also writes
            // the plain weight 400 into the selected caption, which is why 单号 is expected with 400
            // and the three captions beside it with 0.
            d->BoldButton->click();
            d->SizeBox->setCurrentText("12");
            const char *fields[] = {"单据编号", "单据日期", "厂商名称", "产品金额"};
            for (int c = 0; c < 4; ++c)
                addDetailField(*d, at(*d, 2, c), u(fields[c]));
            type(grid, at(*d, 3, 0), u("本页小计"));
            // The number in a sum counts columns from 1, while at() counts from 0: SumPage(4) adds
            // up the amounts of cell index 3, the column it stands in.
            type(grid, at(*d, 3, 3), u("<SumPage(4)>"));
            click(grid, at(*d, 3, 0));
            trigger(*d, u("添加行(&A)"));
            type(grid, at(*d, 4, 0), u("总计"));
            type(grid, at(*d, 4, 3), u("<Sum(4)>"));
            trigger(*d, u("添加行(&A)"));
            type(grid, at(*d, 5, 0), u("<PageNum/>"));
            click(grid, at(*d, 1, 1));
            trigger(*d, u("插入单元格"));
            EXPECT_EQ(grid->Template().Line(1)->CellCount(), 5);
            // Inserting at cell 1 puts the blank cell there, so deleting cell 1 removes it again.
            // The captions and widths checked in `drawn[1]` show that 日期 was not deleted in its
            // place. The line inserted and deleted below follows the same pattern.
            click(grid, at(*d, 1, 1));
            trigger(*d, u("删除单元格"));
            click(grid, at(*d, 1, 1));
            trigger(*d, u("插入行(&I)"));
            EXPECT_EQ(grid->Template().LineCount(), 7);
            click(grid, at(*d, 1, 1));
            trigger(*d, u("删除行(&D)"));
            ASSERT_EQ(grid->Template().LineCount(), 6);
            // The third column 40 wider, the fourth 40 narrower, on every line.
            grid->ClearSelection();
            const TReportCell *third = at(*d, 1, 2);
            // Taken as numbers before the drag, since the cell's bounds change while the border
            // moves.
            const int y = third->Bounds.Top + 5, right = third->Bounds.Right;
            // The press one pixel inside the right edge takes hold of the border. Released at
            // right + 40, the third column goes from 160 to 200 and the fourth from 160 to 120, so
            // each line stays 640 wide.
            QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(right - 1, y));
            QTest::mouseMove(grid, QPoint(right + 40, y));
            QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(right + 40, y));
            testhelpers::whenModalShown([](QDialog *dialog) {
                auto *margins = qobject_cast<TMarginkForm *>(dialog);
                ASSERT_TRUE(margins);
                margins->Left->setValue(30);
                margins->Button_OK->click();
            });
            trigger(*d, u("报表属性设置(&M)"));
            // The drawing as it stands just before saving. The reopened template and the stored
            // file are both compared with it.
            drawn = cellsOf(grid->Template());
            saveIntoDatabase(*d, u("我的采购清单"));
            EXPECT_TRUE(d->Saved());
            id = d->TemplateId;
            // Nothing has changed since the save, so closing asks nothing. The list of message
            // boxes checked at the end holds just one question, the one from the second close.
            d->close();
            EXPECT_FALSE(d->isVisible());
        });
        chooser->Button_New->click();
        listed = titles(chooser);
        pick(chooser, 1);
        // Like the other handlers, this waits for the preview that the next click opens. `pages`
        // and `seen` are filled by the time the click returns.
        PrintPreviewToPdf(pdf, seen, &pages);
        chooser->Button_Preview->click();

        // Opened again for change: as saved; edited and closed without saving.
        testhelpers::whenModalShownAs<TKeslonForm>([&](TKeslonForm *d) {
            const testhelpers::DialogClosing closing{d};
            reopened = cellsOf(d->ReportControl1->Template());
            EXPECT_EQ(d->ReportControl1->GetMargins()[0], 30);
            // An edit made only so that closing has something to ask about. The answer No is
            // prepared before the close, and the stored file read further down must still hold 单号
            // in this cell.
            type(d->ReportControl1, at(*d, 1, 0), u("编号"));
            boxes.answer(ui::MessageAnswer::No);
            d->close();
            EXPECT_FALSE(d->isVisible());
        });
        pick(chooser, 1);
        chooser->Button_Change->click();
    });
    ASSERT_EQ(drawn.size(), 6);
    EXPECT_EQ(drawn[0], u("采购单据清单（自制）/640/-21/700"));
    EXPECT_EQ(drawn[1], u("单号/160/-16/400|日期/160/-16/0|厂商/200/-16/0|金额/120/-16/0"));
    EXPECT_EQ(drawn[2], u("[单据编号]/160/-16/400|[单据日期]/160/-16/400|[厂商名称]/200/-16/400|[产品金额]/120/-16/400"));
    EXPECT_EQ(reopened, drawn);
    EXPECT_EQ(listed, (QStringList{kFirstRunTitle, u("我的采购清单")}));
    EXPECT_EQ(rows(key), (QStringList{QStringLiteral("200700000036/") + kFirstRunTitle, id + u("/我的采购清单")}));
    // The template's content lies in a file named after its id, in the database folder. It is read
    // directly here, so the comparison does not depend on the designer's own loading.
    const QByteArray stored = fileBytes(QDir(DatabaseFolder).filePath(id));
    TReportTemplate back;
    ASSERT_EQ(templatestream::Read(stored, 0, back), templatestream::ReadError::None);
    EXPECT_EQ(cellsOf(back), drawn) << "the change left unsaved was written";
    EXPECT_EQ(boxes.texts(), QStringList{u("保存报表按“是”，不保存报表按“否”，取消本次操作按“取消”")});

    ASSERT_TRUE(seen.shown);
    // With a single page the page sum and the grand total would be the same number, and the checks
    // below could not tell them apart.
    ASSERT_GE(pages, 2);
    // The checks above do not need the text of the PDF and have already run. Only those below are
    // skipped when the tool is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF written";
    // Exactly once: a bill lost at a page break and a bill repeated on the next page both fail.
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(text.count(billId(n)), 1) << n;
    // A printed bill line: number, the common date, a provider name without blanks, and the amount
    // at the end of the line. The first capture is the bill number, the second the amount.
    static const QRegularExpression billLine(QStringLiteral("(CG\\d{4})\\s+2024-03-06\\s+\\S+\\s+(\\d+)\\s*$"));
    int counted = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString one = PdfPageText(pdf, page);
        EXPECT_TRUE(one.contains(u("采购单据清单（自制）"))) << one.toStdString();
        EXPECT_TRUE(PdfLineHolds(one, {u("单号"), u("日期"), u("厂商"), u("金额")})) << one.toStdString();
        EXPECT_TRUE(one.contains(QStringLiteral("第 %1/%2 页").arg(page).arg(pages))) << one.toStdString();
        // The page sum is worked out again from the bill lines found on that page. A page holding
        // bills 1 to 20, for example, would have to show 210.
        int sum = 0;
        for (const QString &line : one.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = billLine.match(line);
            if (m.hasMatch()) {
                // Bill n is worth n, so amount 5 must stand beside CG0005. This catches fields
                // printed from different records on one line.
                EXPECT_EQ(m.captured(1), billId(m.captured(2).toInt())) << line.toStdString();
                sum += m.captured(2).toInt();
                ++counted;
            }
        }
        EXPECT_TRUE(PdfLineHolds(one, {u("本页小计"), QString::number(sum)})) << one.toStdString();
        // Compares two truth values: the total 1830 must stand on the last page and must be absent
        // from the pages before it.
        EXPECT_EQ(PdfLineHolds(one, {u("总计"), QStringLiteral("1830")}), page == pages) << one.toStdString();
    }
    // Guards the loop itself. If the pattern matched no line, the sums above would be compared
    // with 0 and say nothing about the bills.
    EXPECT_EQ(counted, 60);
}

// Two templates of the list under one title: preview, change and delete each act on the one
// picked, not on the first of that title.
TEST_F(OwnTemplatesTest, TwoTemplatesOfOneTitleEachCommandActsOnThePickedOne)
{
    auto main = mainWindow();
    const QString pdf = pdfPath("own_template_same_title.pdf");
    QString key, id, changedId;
    QStringList changed;
    TPdfDialogSeen seen;
    inChooser(*main, [&](TSelectPrintTableForm *chooser) {
        key = chooser->ReportKey;
        testhelpers::whenModalShownAs<TKeslonForm>([&](TKeslonForm *d) {
            const testhelpers::DialogClosing closing{d};
            newTable(*d, 2, 2);
            type(d->ReportControl1, at(*d, 0, 0), u("我的清单"));
            addDetailField(*d, at(*d, 1, 0), u("单据编号"));
            // Stored on purpose under the title the first template already has, so that only the
            // id and the position in the chooser tell the two apart.
            saveIntoDatabase(*d, kFirstRunTitle);
            id = d->TemplateId;
            d->close();
        });
        chooser->Button_New->click();
        EXPECT_EQ(titles(chooser), (QStringList{kFirstRunTitle, kFirstRunTitle}));
        pick(chooser, 1);
        PrintPreviewToPdf(pdf, seen);
        chooser->Button_Preview->click();
        testhelpers::whenModalShownAs<TKeslonForm>([&](TKeslonForm *d) {
            const testhelpers::DialogClosing closing{d};
            changedId = d->TemplateId;
            changed = cellsOf(d->ReportControl1->Template());
            // Closed without an edit, so no question is expected. The only message box of this
            // test is the one confirming the deletion.
            d->close();
        });
        pick(chooser, 1);
        chooser->Button_Change->click();
        pick(chooser, 1);
        boxes.answer(ui::MessageAnswer::Yes);
        chooser->Button_Delete->click();
    });
    EXPECT_EQ(changedId, id);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(changed[0].startsWith(u("我的清单/"))) << changed[0].toStdString();
    // The first-run template must be the one left. A deletion by title would have taken it as
    // well, or in place of the picked one.
    EXPECT_EQ(rows(key), QStringList{QStringLiteral("200700000036/") + kFirstRunTitle});
    EXPECT_EQ(boxes.texts(), QStringList{u("请确认是否删除 ?")});
    ASSERT_TRUE(seen.shown);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u("我的清单"))) << text.toStdString();
    // This text belongs to the first-run template, so finding it would mean that the preview took
    // the first template of that title.
    EXPECT_FALSE(text.contains(u("晴川商贸"))) << "the first template of the title was printed";
}

// Esc, in the cell editor or on the page, does not close the designer: the drawing stays and
// only closing asks about it.
TEST_F(OwnTemplatesTest, EscapeInTheDesignerKeepsTheDrawing)
{
    auto main = mainWindow();
    bool afterEditor = false, afterPage = false;
    QString kept;
    inChooser(*main, [&](TSelectPrintTableForm *chooser) {
        testhelpers::whenModalShownAs<TKeslonForm>([&](TKeslonForm *d) {
            const testhelpers::DialogClosing closing{d};
            newTable(*d, 2, 2);
            TReportControl *grid = d->ReportControl1;
            // The editor is opened by hand here because type() ends the edit itself, while Escape
            // has to reach the editor while it is still open.
            QTest::mouseDClick(grid, Qt::LeftButton, {}, inside(grid, at(*d, 0, 0)));
            ASSERT_TRUE(grid->CellEditor());
            testhelpers::commitText(grid->CellEditor(), u("标题"));
            QTest::keyClick(grid->CellEditor(), Qt::Key_Escape);
            testhelpers::processEvents();
            afterEditor = d->isVisible();
            grid->EndCellEdit();
            // Without the focus on the grid, the second Escape would not test the page itself.
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Escape);
            testhelpers::processEvents();
            afterPage = d->isVisible();
            kept = at(*d, 0, 0)->Text;
            // Prepared only now, after both Escape keys. Had one of them tried to close the
            // designer, its question would appear as a second entry in the list of message boxes.
            boxes.answer(ui::MessageAnswer::No);
            d->close();
        });
        chooser->Button_New->click();
    });
    EXPECT_TRUE(afterEditor);
    EXPECT_TRUE(afterPage);
    EXPECT_EQ(kept, u("标题"));
    EXPECT_EQ(boxes.texts(), QStringList{u("保存报表按“是”，不保存报表按“否”，取消本次操作按“取消”")});
}

// The designer opened for change previews the list it was opened from: its own runtime binds
// the list by the name the list's print gave.
TEST_F(OwnTemplatesTest, TheDesignersPreviewOfAStoredTemplateShowsTheListsBills)
{
    auto main = mainWindow();
    const QString pdf = pdfPath("own_template_designer_preview.pdf");
    int pages = 0;
    TPdfDialogSeen seen;
    inChooser(*main, [&](TSelectPrintTableForm *chooser) {
        testhelpers::whenModalShownAs<TKeslonForm>([&](TKeslonForm *d) {
            const testhelpers::DialogClosing closing{d};
            PrintPreviewToPdf(pdf, seen, &pages);
            d->PreviewAction->trigger();
            testhelpers::processEvents();
            d->close();
        });
        // The list has only its first-run template here, so the chooser's own choice is used and
        // nothing is picked.
        chooser->Button_Change->click();
    });
    // Neither the preview nor the close may raise a box; a preview that marked the template as
    // changed would bring up the question about saving.
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
    ASSERT_TRUE(seen.shown);
    EXPECT_GE(pages, 2);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = PdfText(pdf);
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(text.count(billId(n)), 1) << n;
}

// A bill's own template, drawn from its entry window's print: header fields in braces, line
// fields in brackets and the lines' total. The designer previews the bill it was opened from,
// and the chooser prints it.
TEST_F(OwnTemplatesTest, ABillsOwnTemplateShowsItsHeaderItsLinesAndTheirTotal)
{
    // The lines are worth 100 * 2.5 = 250 and 40 * 1.25 = 50, so the total to be printed is 300.
    // Both are stored under R5, the bill that openList() makes current.
    const struct
    {
        int line;
        const char *id, *name;
        double quantity, price;
    } lines[] = {{1, "A01", "不锈钢螺丝", 100, 2.5}, {2, "A02", "橡胶垫片", 40, 1.25}};
    for (const auto &l : lines)
        db.execValues("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                      "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, "
                      "DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY, DETAIL_STOCK_SHOULD_MONEY, "
                      "DETAIL_STTAX_SHOULD_MONEY) VALUES ('R5', ?, ?, ?, '个', ?, ?, ?, ?, ?)",
                      {l.line, QString::fromLatin1(l.id), u(l.name), l.quantity, l.price,
                       l.quantity * l.price, l.quantity * l.price, l.quantity * l.price});
    auto main = mainWindow();
    TStockEndproductForm *list = openList(*main);
    ASSERT_TRUE(list);
    const QString designed = pdfPath("own_bill_template_designer.pdf");
    const QString printed = pdfPath("own_bill_template.pdf");
    TPdfDialogSeen designerSeen, chooserSeen;
    QStringList listed;
    // Does not use inChooser(), because this chooser is opened from the bill's entry window. Each
    // handler is set inside the one before, in the order the windows open: bill, chooser,
    // designer, preview.
    testhelpers::whenModalShownAs<TSelectStockEndproductDetailForm>(
        [&](TSelectStockEndproductDetailForm *bill) {
            testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
                const testhelpers::DialogClosing closing{chooser};
                testhelpers::whenModalShownAs<TKeslonForm>([&](TKeslonForm *d) {
                    const testhelpers::DialogClosing closingDesigner{d};
                    EXPECT_EQ(d->PrintType, "MD");
                    TReportControl *grid = d->ReportControl1;
                    newTable(*d, 4, 3);
                    const char *header[] = {"单据编号", "厂商名称"};
                    // Header fields come from the master list box. addDetailField() searches only
                    // the detail one, so the steps are written out here.
                    for (int c = 0; c < 2; ++c) {
                        click(grid, at(*d, 0, c));
                        const auto items = d->MasterListBox->findItems(u(header[c]), Qt::MatchExactly);
                        ASSERT_EQ(items.size(), 1) << header[c];
                        d->MasterListBox->setCurrentItem(items.first());
                        d->Button_AddMaster->click();
                    }
                    type(grid, at(*d, 0, 2), u("采购入库单（自制）"));
                    const char *captions[] = {"产品名称", "数量", "金额"};
                    for (int c = 0; c < 3; ++c)
                        type(grid, at(*d, 1, c), u(captions[c]));
                    const char *fields[] = {"产品名称", "产品数量", "产品金额"};
                    for (int c = 0; c < 3; ++c)
                        addDetailField(*d, at(*d, 2, c), u(fields[c]));
                    type(grid, at(*d, 3, 0), u("合计"));
                    type(grid, at(*d, 3, 2), u("<Sum(3)>"));
                    // Previewed before the first save, so the designer has to print the drawing as
                    // it stands on the screen. The chooser later prints the stored one, and both
                    // PDFs must pass the same checks.
                    PrintPreviewToPdf(designed, designerSeen);
                    d->PreviewAction->trigger();
                    saveIntoDatabase(*d, u("我的入库单"));
                    d->close();
                });
                chooser->Button_New->click();
                listed = titles(chooser);
                // Looked up by title, since a bill already has two templates and the new one comes
                // third, at index 2.
                pick(chooser, int(listed.indexOf(u("我的入库单"))));
                PrintPreviewToPdf(printed, chooserSeen);
                chooser->Button_Preview->click();
            });
            bill->Button_Print->click();
            // Closes the entry window, so that the click on the edit button that opened it can
            // return.
            bill->reject();
        },
        10000,
        [](TSelectStockEndproductDetailForm *bill) {
            // The handler waits until the bill's lines are loaded. Printing sooner could give a
            // bill without lines. The query pointer is tested first, as it may still be null while
            // the window is being set up.
            return bill->DetailQuery && bill->DetailQuery->Active() && bill->DetailQuery->RecordCount() == 2;
        });
    list->button_edit->click();
    testhelpers::processEvents();
    closeWindows(*main, list);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
    EXPECT_EQ(listed, (QStringList{u("产品采购入库单"), u("产品采购退货单"), u("我的入库单")}));
    ASSERT_TRUE(designerSeen.shown);
    ASSERT_TRUE(chooserSeen.shown);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const QString &pdf : {designed, printed}) {
        SCOPED_TRACE(pdf.toStdString());
        const QString text = PdfText(pdf);
        ASSERT_FALSE(text.isEmpty()) << "no PDF written";
        EXPECT_TRUE(PdfLineHolds(text, {"CG0005", u("江南五金厂"), u("采购入库单（自制）")})) << text.toStdString();
        EXPECT_TRUE(PdfLineHolds(text, {u("不锈钢螺丝"), "100", "250"})) << text.toStdString();
        EXPECT_TRUE(PdfLineHolds(text, {u("橡胶垫片"), "40", "50"})) << text.toStdString();
        EXPECT_TRUE(PdfLineHolds(text, {u("合计"), "300"})) << text.toStdString();
    }
}

// However many templates a list holds, every title is readable in the chooser's fixed size,
// and the last one, scrolled to and clicked, is the one printed.
TEST_F(OwnTemplatesTest, EveryTitleOfAListWithManyTemplatesCanBeReadAndChosen)
{
    auto main = mainWindow();
    const QString pdf = pdfPath("own_template_many.pdf");
    TPdfDialogSeen seen;
    QStringList listed;
    QString last;
    bool allReadable = true, lastInSight = false;
    inChooser(*main, [&](TSelectPrintTableForm *chooser) {
        // Twelve templates of the list, each drawn and stored from the designer.
        for (int i = 1; i <= 12; ++i) {
            testhelpers::whenModalShownAs<TKeslonForm>([&, i](TKeslonForm *d) {
                const testhelpers::DialogClosing closing{d};
                newTable(*d, 2, 1);
                type(d->ReportControl1, at(*d, 0, 0), QStringLiteral("第%1号清单").arg(i));
                addDetailField(*d, at(*d, 1, 0), u("单据编号"));
                saveIntoDatabase(*d, QStringLiteral("模板%1").arg(i));
                d->close();
            });
            chooser->Button_New->click();
        }
        listed = titles(chooser);
        testhelpers::processEvents();
        for (int i = 0; i < chooser->RadioGroup->Count(); ++i) {
            // A button lower than its size hint has its title cut off, which is what squeezing 13
            // titles into a fixed height would lead to.
            QRadioButton *b = chooser->RadioGroup->Button(i);
            allReadable = allReadable && b->height() >= b->sizeHint().height();
        }
        testhelpers::grabToPng(chooser, "own_templates_chooser_many");
        // Scrolled to the end, the last title is in sight and clicked.
        auto *area = chooser->findChild<QScrollArea *>(QStringLiteral("TitleList"));
        ASSERT_TRUE(area);
        // Lets the layout settle first, because the scroll bar's maximum depends on the final
        // height of the titles.
        testhelpers::processEvents();
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        testhelpers::processEvents();
        QRadioButton *lastButton = chooser->RadioGroup->Button(chooser->RadioGroup->Count() - 1);
        // The button's rectangle in the coordinates of the viewport. The whole of it must lie
        // inside, so a title that is only partly scrolled into view counts as out of sight.
        const QRect shown(lastButton->mapTo(area->viewport(), QPoint(0, 0)), lastButton->size());
        lastInSight = area->viewport()->rect().contains(shown);
        // A mouse click on the button, near its left edge at half height, instead of a call to
        // click(), so that the test chooses the title the way a user does.
        QTest::mouseClick(lastButton, Qt::LeftButton, {}, QPoint(10, lastButton->height() / 2));
        // Stays empty when the click did not check the button, so the comparison with 模板12 covers
        // both the click and the title.
        last = lastButton->isChecked() ? lastButton->text() : QString();
        PrintPreviewToPdf(pdf, seen);
        chooser->Button_Preview->click();
    });
    ASSERT_EQ(listed.size(), 13);
    EXPECT_TRUE(allReadable);
    EXPECT_EQ(last, u("模板12"));
    EXPECT_TRUE(lastInSight);
    ASSERT_TRUE(seen.shown);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u("第12号清单"))) << text.toStdString();
}

// A stored template changed and saved onto a full disk: the save says so, the template's file
// is the one it was, and closing asks again.
TEST_F(OwnTemplatesTest, AStoredTemplateWhoseSaveFailsKeepsItsContent)
{
    auto main = mainWindow();
    const QString path = QDir(DatabaseFolder).filePath(QStringLiteral("200700000036"));
    const QByteArray before = fileBytes(path);
    // The template must be larger than the limit of 1000 set below; a smaller file could be
    // written in full and the save would not fail.
    ASSERT_GT(before.size(), 1000);
    bool savedAfter = true;
    inChooser(*main, [&](TSelectPrintTableForm *chooser) {
        testhelpers::whenModalShownAs<TKeslonForm>([&](TKeslonForm *d) {
            const testhelpers::DialogClosing closing{d};
            type(d->ReportControl1, at(*d, 0, 0), u("改过的标题"));
            {
                // The block confines the limit to this one save. Closing the designer and the rest
                // of the test run without it.
                const testhelpers::FileSizeLimit full(1000);
                trigger(*d, u("保存"));
            }
            savedAfter = d->Saved();
            boxes.answer(ui::MessageAnswer::No);
            d->close();
        });
        chooser->Button_Change->click();
    });
    EXPECT_FALSE(savedAfter);
    EXPECT_EQ(boxes.texts(), (QStringList{u("报表模板保存过程发生错误"),
                                          u("保存报表按“是”，不保存报表按“否”，取消本次操作按“取消”")}));
    // The old content must survive whole: a save that wrote straight into this file would have
    // left it cut off at the limit.
    EXPECT_EQ(fileBytes(path), before);
    // The filter takes every file whose name contains the id, so a partly written file with an
    // added ending would show up here too.
    EXPECT_EQ(QDir(DatabaseFolder).entryList(QDir::Files).filter(QStringLiteral("200700000036")),
              QStringList{QStringLiteral("200700000036")}) << "a file left beside it";
}

// A second drawing in the same designer window, saved under its own title, is a template of its
// own: the one saved before keeps its title and content, whether the second came after closing
// the document or after opening another template.
TEST_F(OwnTemplatesTest, ASecondDrawingSavedFromTheSameDesignerKeepsTheFirstTemplate)
{
    enum class Then { CloseAndDrawAgain, OpenAnotherTemplate };
    for (Then then : {Then::CloseAndDrawAgain, Then::OpenAnotherTemplate}) {
        SCOPED_TRACE(int(then));
        auto main = mainWindow();
        QString key, firstId;
        QByteArray firstContent;
        inChooser(*main, [&](TSelectPrintTableForm *chooser) {
            key = chooser->ReportKey;
            testhelpers::whenModalShownAs<TKeslonForm>([&](TKeslonForm *d) {
                const testhelpers::DialogClosing closing{d};
                newTable(*d, 2, 1);
                type(d->ReportControl1, at(*d, 0, 0), u("清单甲"));
                saveIntoDatabase(*d, u("模板甲"));
                firstId = d->TemplateId;
                // Read right after the first save, before the second drawing begins, and compared
                // at the end to show that the second save went elsewhere.
                firstContent = fileBytes(QDir(DatabaseFolder).filePath(firstId));
                if (then == Then::CloseAndDrawAgain) {
                    boxes.answer(ui::MessageAnswer::Ok);
                    // Closes the document but not the designer window: the next table is drawn in
                    // the same window. The answer to the question this raises is prepared on the
                    // line before.
                    trigger(*d, u("关闭(&C)"));
                    newTable(*d, 2, 1);
                    type(d->ReportControl1, at(*d, 0, 0), u("清单乙"));
                    saveIntoDatabase(*d, u("模板乙"));
                } else {
                    // The first-run template opened from the database, then saved as another.
                    testhelpers::whenModalShown([](QDialog *dialog) {
                        auto *select = qobject_cast<TSelectItemBase *>(dialog);
                        ASSERT_TRUE(select);
                        testhelpers::whenModalShownAs<TSavePrintTableEditForm>([](TSavePrintTableEditForm *l) {
                            l->DBGrid->setCurrentCell(0, 0);
                            l->Button_OK->click();
                        });
                        select->RadioGroup->SetItemIndex(0);
                        select->Button_ok->click();
                    });
                    trigger(*d, u("打开(&O)"));
                    // Makes sure the window has really moved on to the first-run template;
                    // otherwise the save-as below would start from the template just stored.
                    EXPECT_EQ(d->TemplateId, QStringLiteral("200700000036"));
                    // The same two dialogs as in saveIntoDatabase(), which cannot be used here
                    // because it triggers 保存. For a template that is already stored, the save-as
                    // command is the one that asks for a new title.
                    testhelpers::whenModalShown([](QDialog *dialog) {
                        auto *select = qobject_cast<TSelectItemBase *>(dialog);
                        ASSERT_TRUE(select);
                        testhelpers::whenModalShown([](QDialog *t) {
                            auto *title = qobject_cast<TSavePrintTableForm *>(t);
                            ASSERT_TRUE(title);
                            testhelpers::commitText(title->QXEdit1, u("模板乙"));
                            title->Button_OK->click();
                        });
                        select->RadioGroup->SetItemIndex(0);
                        select->Button_ok->click();
                    });
                    trigger(*d, u("另存为(&S)"));
                }
                // A second save that kept the first id would replace the template stored before.
                EXPECT_NE(d->TemplateId, firstId);
                d->close();
            });
            chooser->Button_New->click();
        });
        const QStringList listed = rows(key);
        ASSERT_EQ(listed.size(), 3) << listed.join(' ').toStdString();
        EXPECT_EQ(listed[1], firstId + u("/模板甲"));
        EXPECT_TRUE(listed[2].endsWith(u("/模板乙")));
        EXPECT_EQ(fileBytes(QDir(DatabaseFolder).filePath(firstId)), firstContent);
        // Both passes share one database. Removing the templates stored here, whose ids begin with
        // BX, leaves the first-run one, so the second pass again expects three rows and not five.
        db.exec("DELETE FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID LIKE 'BX%'");
        boxes.clear();
    }
}

} // namespace
