/*
 * Drives the report designer window and its dialogs through their widgets, then checks the grid,
 * the database rows and the files that result. Modal dialogs block the call that opens them, so a
 * handler is registered with whenModalShown first and the opening command is called after it.
 * Message boxes work the same way: a MessageResponder lives in the test, receives its answers in
 * advance and records texts for checking. Window tests share a fixture that supplies the database,
 * a storage folder and helpers for drawing and saving. Tests of single dialogs build them
 * directly, without the fixture.
 */
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "report/designer/DesignerDialogs.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/designer/SavePrintTableFormUnit.h"
#include "report/template/ReportControl.h"
#include "report/template/TemplateStream.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"
#include "platform/ui/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using testhelpers::MessageResponder;
using ui::MessageAnswer;

namespace {

// Expected in the PRINT_INDEX column of each row the designer writes; queries filter on it to find
// the template again.
const QString kKey = QStringLiteral("ShowClientSellFindForm");
// Holds the template content in table storage, one PRINT_TABLE value for a PRINT_ID. Titles go to
// SYS_PRINT_NAME_TABLE in both kinds of storage.
const QString kTable = QStringLiteral("SYS_PRINT_SELL_ENDPRODUCT_TABLE");
// Compared literally with the box shown on closing, so a change to the wording or the quotation
// marks fails the tests that close an unsaved window.
const QString kCloseQuestion = QStringLiteral("保存报表按“是”，不保存报表按“否”，取消本次操作按“取消”");

// Base for tests that need a designer window. The helpers register their dialog handlers and
// return at once, so they must be called before the command that opens the dialog.
class DesignerTest : public SchemaDbTest
{
protected:
    // Initialised from the base class's db, which is already constructed at this point. With file
    // storage the template files land in this directory.
    QString folder = db.directory();

    DesignerTest() { InstallComponentDialogs(); }
    // The command line template is shared state that outlives a window, and the constructor of the
    // next TKeslonForm reads it. Without the clearing, a path set by one test would be opened by
    // the windows of the next.
    ~DesignerTest() override { TKeslonForm::CommandLineTemplate().clear(); }

    // Builds a shown window with exactly one storage set: the folder for files or the table name
    // for database content. The caller owns the window, so its grid and TemplateId stay readable
    // after close().
    std::unique_ptr<TKeslonForm> designer(bool fileStorage)
    {
        auto form = std::make_unique<TKeslonForm>();
        form->ReportKey = kKey;
        form->PrintType = "M";
        // The two flags place a field in the master and the detail list. NAME has both and appears
        // in both lists; AMOUNT has just the second, which gives one master entry and two detail
        // entries.
        form->FieldList = {{"NAME", "品名", "D", true, true}, {"AMOUNT", "金额", "D", false, true}};
        if (fileStorage)
            form->TemplateFolder = folder;
        else
            form->TemplateTable = kTable;
        // A fixed size keeps zoom and mouse positions the same from run to run.
        testhelpers::showSized(form.get(), 1100, 800);
        testhelpers::processEvents();
        return form;
    }

    // A 2 x 3 table through the new-table dialog, "abc" typed into its second line's first cell.
    static void drawTable(TKeslonForm &form)
    {
        // Must come before NewTableClick, which does not return until the dialog has been closed
        // by this handler.
        testhelpers::whenModalShown([](QDialog *d) {
            auto *dialog = qobject_cast<TfrmNewTable *>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Edit1->text(), "10");
            QTest::keyClicks(dialog->Edit1, "x"); // letters are not taken
            dialog->Edit1->setText("2");
            dialog->Edit2->setText("3");
            dialog->Button_OK->click();
        });
        form.NewTableClick();
        TReportControl *grid = form.ReportControl1;
        ASSERT_EQ(grid->Template().LineCount(), 2);
        // At 100 % the cell's Bounds serve directly as widget coordinates for the double click
        // below; another zoom would put the click elsewhere. The 6 pixels keep it off the cell's
        // border.
        grid->SetZoom(100);
        const TReportCell *cell = grid->Template().Line(1)->Cell(0);
        QTest::mouseDClick(grid, Qt::LeftButton, {}, QPoint(cell->Bounds.Left + 6, cell->Bounds.Top + 6));
        // The double click is what opens the editor. It is left open on return, yet the typed text
        // is already in the cell; a test that needs the editor gone calls EndCellEdit itself.
        ASSERT_NE(grid->CellEditor(), nullptr);
        QTest::keyClicks(grid->CellEditor(), "abc");
    }

    // Answers the save-as choice with `choice` and then the title dialog with `title`
    // (cancelled when empty).
    static void answerSaveAs(int choice, const QString &title)
    {
        // Choice and title are captured by value because the handler runs after this function has
        // returned.
        testhelpers::whenModalShown([choice, title](QDialog *d) {
            auto *select = qobject_cast<TSelectItemBase *>(d);
            ASSERT_NE(select, nullptr);
            EXPECT_EQ(d->windowTitle(), "操作选择窗口");
            // The title dialog follows just for choice 1, the database. Its handler is registered
            // before Button_ok is clicked, since that click leads to the second dialog.
            if (choice == 1)
                testhelpers::whenModalShown([title](QDialog *t) {
                    auto *dialog = qobject_cast<TSavePrintTableForm *>(t);
                    ASSERT_NE(dialog, nullptr);
                    if (title.isEmpty()) {
                        dialog->Button_Close->click();
                        return;
                    }
                    dialog->QXEdit1->setText(title);
                    dialog->Button_OK->click();
                });
            // Choices count from 1 and the radio group from 0: choice 1 selects index 0, choice 2
            // selects index 1.
            select->RadioGroup->SetItemIndex(choice - 1);
            select->Button_ok->click();
        });
    }

    // Serialises the grid in the same form the storage holds, so two drawings, or a drawing and
    // its stored content, can be compared byte by byte.
    QByteArray gridBytes(TKeslonForm &form)
    {
        QByteArray bytes;
        form.ReportControl1->SaveToStream(bytes);
        return bytes;
    }
};

} // namespace

// SaveTemplate returns true when there is nothing to save, without opening the save-as choice or
// writing a name row.
TEST_F(DesignerTest, ANewWindowSavesNothingAndClosesWithoutAQuestion)
{
    MessageResponder boxes;
    auto form = designer(true);
    EXPECT_EQ(form->windowTitle(), "[无报表]");
    EXPECT_EQ(form->MasterListBox->count(), 1);
    EXPECT_EQ(form->DetailListBox->count(), 2);
    EXPECT_TRUE(form->SaveTemplate());
    EXPECT_TRUE(form->close());
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE").toInt(), 0);
}

// A row count of 0 is raised to 1 while the 3 columns are taken as entered.
TEST_F(DesignerTest, ANewTableOfNoRowsIsOneLineWithoutAMessage)
{
    MessageResponder boxes;
    auto form = designer(true);
    testhelpers::whenModalShown([](QDialog *d) {
        auto *dialog = qobject_cast<TfrmNewTable *>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->Edit1->setText("0");
        dialog->Edit2->setText("3");
        dialog->Button_OK->click();
    });
    form->NewTableClick();
    const TReportTemplate &t = form->ReportControl1->Template();
    ASSERT_EQ(t.LineCount(), 1);
    EXPECT_EQ(t.Line(0)->CellCount(), 3);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DesignerTest, TypingInACellMakesClosingAskAndCancelKeepsTheDrawing)
{
    MessageResponder boxes;
    auto form = designer(true);
    drawTable(*form);
    EXPECT_EQ(form->ReportControl1->Template().Line(1)->Cell(0)->Text, "abc");
    EXPECT_FALSE(form->Saved());
    testhelpers::grabToPng(form.get(), "report_designer");

    // The answer is set before close(), because the question is asked and answered inside that
    // call.
    boxes.answer(MessageAnswer::Cancel);
    EXPECT_FALSE(form->close());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, kCloseQuestion);
    EXPECT_EQ(boxes.last().caption, "注意");
    // Cancel has to refuse the close event; the same window is then closed with No, which drops
    // the drawing and writes no row.
    EXPECT_TRUE(form->isVisible());

    boxes.answer(MessageAnswer::No);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE").toInt(), 0);
}

// Both passes run in the same database, so the second one finds the row left by the first. Each
// pass saves a new template, then loads and saves it again.
TEST_F(DesignerTest, ClosingWithYesStoresTheTemplateUnderTheKeyInEitherStorage)
{
    for (bool fileStorage : {true, false}) {
        SCOPED_TRACE(fileStorage ? "file storage" : "table storage");
        MessageResponder boxes;
        auto form = designer(fileStorage);
        drawTable(*form);
        const QByteArray drawn = gridBytes(*form);

        // A cancelled title keeps the window open with its drawing.
        boxes.answer(MessageAnswer::Yes);
        // An empty title makes the helper press Close in the title dialog. The save fails after
        // the question was answered with Yes, so a second message follows and close() returns
        // false.
        answerSaveAs(1, QString());
        EXPECT_FALSE(form->close());
        EXPECT_EQ(boxes.texts(), QStringList({kCloseQuestion, "报表模板没有保存到数据库里"}));
        EXPECT_EQ(gridBytes(*form), drawn);

        boxes.answer(MessageAnswer::Yes);
        // The leading blank is deliberate test data: the title has to arrive in PRINT_NAME
        // untrimmed.
        const QString title = fileStorage ? " 销售单" : "销售表";
        answerSaveAs(1, title);
        EXPECT_TRUE(form->close());
        // The id is given during the save and can still be read here, since closing hides the
        // window but does not destroy it.
        const QString id = form->TemplateId;
        EXPECT_TRUE(id.startsWith("BX")) << id.toStdString();
        EXPECT_EQ(db.value("SELECT PRINT_NAME FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = :I AND "
                           "PRINT_INDEX = :K AND PRINT_TYPE = 'M'",
                           {{"I", id}, {"K", kKey}}).toString(),
                  title); // blanks kept
        QByteArray stored;
        if (fileStorage) {
            // In file storage the content file is named by the bare id, with no extension.
            QFile file(QDir(folder).filePath(id));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            stored = file.readAll();
        } else {
            stored = db.value(QString("SELECT PRINT_TABLE FROM %1 WHERE PRINT_ID = :I").arg(kTable), {{"I", id}})
                         .toByteArray();
        }
        EXPECT_EQ(stored, drawn);

        // Opened again for a change, edited and saved: the same row, the new content.
        auto again = designer(fileStorage);
        // LoadStoredTemplate finds the content through TemplateId, so the id is set first.
        again->TemplateId = id;
        ASSERT_TRUE(again->LoadStoredTemplate());
        EXPECT_EQ(gridBytes(*again), drawn);
        EXPECT_TRUE(again->Saved());
        // SetCellText works on the selected cell, hence the selection before it.
        again->ReportControl1->SelectCell(again->ReportControl1->Template().Line(0)->Cell(0));
        again->ReportControl1->SetCellText("改");
        EXPECT_FALSE(again->Saved());
        // No handler is registered here: a template that already has an id is written back without
        // the save-as choice or the title dialog. An unexpected dialog would block the test.
        EXPECT_TRUE(again->SaveTemplate());
        EXPECT_TRUE(again->Saved());
        const QByteArray changed = gridBytes(*again);
        if (fileStorage) {
            QFile file(QDir(folder).filePath(id));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), changed);
        } else {
            EXPECT_EQ(db.value(QString("SELECT PRINT_TABLE FROM %1 WHERE PRINT_ID = :I").arg(kTable), {{"I", id}})
                          .toByteArray(),
                      changed);
        }
        // One row after the file pass, two after the table pass. A save that inserted instead of
        // updating would give 2 and then 4.
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_INDEX = :K", {{"K", kKey}}).toInt(),
                  fileStorage ? 1 : 2);
    }
}

TEST_F(DesignerTest, SavedElsewhereTakesTheOneExtensionAndTheCommandLineOpensIt)
{
    MessageResponder boxes;
    auto form = designer(true);
    drawTable(*form);
    const QString chosen = QDir(folder).filePath("清单");
    // Stands in for the file dialog and is told whether it is asked to save. It returns a path
    // without an extension, so the ".ept" expected below has to be added by the form.
    form->ChooseTemplateFile = [&](bool save, const QString &) { return save ? chosen : QString(); };
    answerSaveAs(2, QString());
    ASSERT_TRUE(form->SaveAs());
    const QString file = chosen + ".ept";
    EXPECT_EQ(form->FileName(), file);
    EXPECT_EQ(form->windowTitle(), file);
    EXPECT_TRUE(QFile::exists(file));
    const QByteArray drawn = gridBytes(*form);

    // Set before the next window is constructed, because the constructor does the opening; that
    // window is never shown.
    TKeslonForm::CommandLineTemplate() = file;
    TKeslonForm opened;
    EXPECT_EQ(opened.DocumentKind(), TKeslonForm::Document::File);
    EXPECT_EQ(opened.windowTitle(), file);
    QByteArray bytes;
    opened.ReportControl1->SaveToStream(bytes);
    EXPECT_EQ(bytes, drawn);

    // A file that is no template leaves the window empty after the grid's message; a missing
    // one shows the file error.
    const QString junk = QDir(folder).filePath("junk.rep");
    {
        // The scope closes the file, which flushes its bytes to disk before a window tries to read
        // it.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a template");
    }
    for (const QString &path : {junk, QDir(folder).filePath("missing.rep")}) {
        // Cleared for each path, so the count of 1 below belongs to this window alone.
        boxes.clear();
        TKeslonForm::CommandLineTemplate() = path;
        TKeslonForm bad;
        EXPECT_EQ(bad.ReportControl1->Template().LineCount(), 0);
        ASSERT_EQ(boxes.count(), 1) << path.toStdString();
        // Just the grid's own message has a fixed text to compare; for the missing file the count
        // is enough.
        if (path == junk) {
            EXPECT_EQ(boxes.last().text, "格式不正确");
        }
    }
}

// The argument of AddFieldClick picks the list: true takes the master list and writes {name},
// false takes the detail list and writes [name].
TEST_F(DesignerTest, FieldsGoIntoTheSelectedCellsBetweenTheirMarks)
{
    MessageResponder boxes;
    auto form = designer(true);
    form->AddFieldClick(true);
    EXPECT_EQ(boxes.last().text, "请先选择单元格!!!");
    drawTable(*form);
    TReportControl *grid = form->ReportControl1;
    grid->SelectCell(grid->Template().Line(0)->Cell(0));
    // The second argument adds this cell to the selection instead of replacing it, so the field
    // goes into both cells.
    grid->SelectCell(grid->Template().Line(0)->Cell(1), true);
    form->AddFieldClick(false);
    EXPECT_EQ(boxes.last().text, "没有选择数据字段");
    form->DetailListBox->setCurrentRow(1);
    form->AddFieldClick(false);
    EXPECT_EQ(grid->Template().Line(0)->Cell(0)->Text, "[金额]");
    EXPECT_EQ(grid->Template().Line(0)->Cell(1)->Text, "[金额]");
    form->MasterListBox->setCurrentRow(0);
    form->AddFieldClick(true);
    // The new field replaces the earlier "[金额]" and is not appended to it.
    EXPECT_EQ(grid->Template().Line(0)->Cell(1)->Text, "{品名}");
}

TEST_F(DesignerTest, ZoomStepsByTenAndStaysInTheGridsBounds)
{
    auto form = designer(true);
    form->SetZoom(100);
    // Each step starts from the zoom the form reports, so a step that was rounded or refused would
    // show in the following ones: 100, 90, 80, 70.
    for (int expected : {90, 80, 70}) {
        form->SetZoom(form->Zoom() - 10);
        EXPECT_EQ(form->Zoom(), expected);
    }
    // A value below the range is raised to the grid's minimum rather than ignored; ignoring it
    // would leave 70.
    form->SetZoom(-40);
    EXPECT_EQ(form->Zoom(), TReportControl::kMinZoom);
    form->FitToWindow();
    EXPECT_LE(form->Zoom(), 100);
}

TEST(DesignerDialogs, SplitBordersDiagonalsAndTitle)
{
    TVSplitForm split;
    split.CountEdit->setValue(1);
    // The edit limits its own value: 1 is raised to 2 and 99 is lowered to 50.
    EXPECT_EQ(split.Count(), 2);
    split.CountEdit->setValue(99);
    EXPECT_EQ(split.Count(), 50);
    TBorderForm border;
    border.Widths[0]->setValue(5);
    EXPECT_EQ(border.Widths[0]->value(), 2);
    border.Button_None->click();
    EXPECT_FALSE(border.Sides[2]->isChecked());
    TDiagonalForm diagonal;
    diagonal.Boxes[0]->setChecked(true);
    diagonal.Boxes[4]->setChecked(true);
    // The mask bits do not follow the box index. Box 0 gives 1, but box 4 gives 512, not 16, so
    // both together make 513.
    EXPECT_EQ(diagonal.Mask(), 1 + 512);

    MessageResponder boxes;
    TSavePrintTableForm title;
    title.show();
    // Blanks alone count as no title and keep the dialog open, while the leading blanks of a real
    // title are kept. The template list further down accepts blanks alone.
    title.QXEdit1->setText("   ");
    title.Button_OK->click();
    EXPECT_EQ(boxes.last().text, "必须输入报表模板标题");
    EXPECT_TRUE(title.isVisible());
    title.QXEdit1->setText("  单");
    title.Button_OK->click();
    EXPECT_EQ(title.result(), QDialog::Accepted);
    EXPECT_EQ(title.Title(), "  单");
}

TEST_F(DesignerTest, TheTemplateListRenamesOneAndDeletesRowAndContentTogether)
{
    MessageResponder boxes;
    // Writes name rows directly, without content, so the test decides which template has a file.
    auto add = [&](const QString &id, const QString &name, const QString &type) {
        db.exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_NAME, PRINT_TYPE) VALUES (:K, :I, :N, :T)",
                {{"K", kKey}, {"I", id}, {"N", name}, {"T", type}});
    };
    add("BX261227110001", "甲", "M");
    add("BX261227110002", "乙", "M");
    add("BX261227110003", "主从", "MD");
    {
        QFile f(QDir(folder).filePath("BX261227110001"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    TSavePrintTableEditForm list;
    list.ReportKey = kKey;
    list.PrintType = "M";
    list.TemplateFolder = folder;
    list.show();
    testhelpers::processEvents();
    ASSERT_EQ(list.DBGrid->rowCount(), 2); // no "MD" template
    // The first row is current after showing, and the edit field follows the current row.
    EXPECT_EQ(list.QXDBEdit1->text(), "甲");

    list.DBGrid->setCurrentCell(1, 0);
    list.Button_Edit->click();
    // While a row is being edited the dialog can be left neither through OK nor by closing; the
    // edit must be saved or cancelled first.
    EXPECT_FALSE(list.Button_OK->isEnabled());
    EXPECT_FALSE(list.close());
    EXPECT_EQ(boxes.last().text, "必须保存或取消新增、修改的数据");
    // An empty title is refused by the list's required field and stays in edit; blanks are a title.
    list.QXDBEdit1->clear();
    list.Button_Save->click();
    EXPECT_EQ(boxes.last().text, "报表名称必须有一个值");
    EXPECT_TRUE(list.Editing());
    list.QXDBEdit1->setText("  ");
    list.Button_Save->click();
    EXPECT_FALSE(list.Editing());
    EXPECT_EQ(db.value("SELECT PRINT_NAME FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = 'BX261227110002'").toString(), "  ");
    list.Button_Edit->click();
    list.QXDBEdit1->setText("乙改");
    list.Button_Save->click();
    EXPECT_FALSE(list.Editing());
    EXPECT_EQ(db.value("SELECT PRINT_NAME FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = 'BX261227110002'").toString(), "乙改");
    // The neighbouring row is checked as well, to show that the update is limited to the edited
    // id.
    EXPECT_EQ(db.value("SELECT PRINT_NAME FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = 'BX261227110001'").toString(), "甲");

    // The first has a file, the second none: both go without a message beyond the question.
    for (int left : {1, 0}) {
        boxes.clear();
        boxes.answer(MessageAnswer::Yes);
        list.DBGrid->setCurrentCell(0, 0);
        list.Button_Delete->click();
        // One box means the question alone: the absence of a content file for the second template
        // is not reported.
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(list.DBGrid->rowCount(), left);
    }
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("BX261227110001")));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE").toInt(), 1); // the "MD" one stays
    boxes.clear();
    // The list is empty by now, so OK has no record to return and says so.
    list.Button_OK->click();
    EXPECT_EQ(boxes.last().text, "必须选择一个记录");
}

TEST_F(DesignerTest, OpeningFromTheDatabaseLoadsThePickedTemplate)
{
    MessageResponder boxes;
    auto first = designer(true);
    drawTable(*first);
    boxes.answer(MessageAnswer::Yes);
    answerSaveAs(1, "存的");
    ASSERT_TRUE(first->close());
    const QByteArray drawn = gridBytes(*first);

    auto form = designer(true);
    // Replaces the modal run of the template list. Returning Accepted with the first row still
    // current picks the template saved above.
    form->OpenTemplateList = [](TSavePrintTableEditForm &list) {
        list.show();
        testhelpers::processEvents();
        EXPECT_EQ(list.DBGrid->rowCount(), 1);
        return int(QDialog::Accepted);
    };
    // The source choice comes first and the list second; index 0 is the database.
    testhelpers::whenModalShown([](QDialog *d) {
        auto *select = qobject_cast<TSelectItemBase *>(d);
        ASSERT_NE(select, nullptr);
        select->RadioGroup->SetItemIndex(0);
        select->Button_ok->click();
    });
    form->OpenClick();
    EXPECT_EQ(form->DocumentKind(), TKeslonForm::Document::Stored);
    EXPECT_EQ(form->TemplateTitle, "存的");
    EXPECT_EQ(gridBytes(*form), drawn);
}

TEST(DesignerDialogs, CustomPaperConvertsMillimetresAndRefusesEmptySizes)
{
    struct Case { QSize mm, px; };
    // The scale differs by direction, about 3.61 pixels per millimetre across and 3.49 down, so
    // swapped arguments would fail. Converting back must give the starting millimetres in spite of
    // the rounding.
    for (const Case &c : {Case{{210, 297}, {758, 1037}}, Case{{100, 50}, {361, 175}}}) {
        EXPECT_EQ(papersize::ToPixels(c.mm.width(), c.mm.height()), c.px);
        EXPECT_EQ(papersize::ToMillimetres(c.px.width(), c.px.height()), c.mm);
    }
    MessageResponder boxes;
    TSetPrintPaperForm paper;
    paper.show();
    QTest::keyClicks(paper.QXEdit1, "2a1");
    EXPECT_EQ(paper.QXEdit1->text(), "21");
    // Both fields are empty at this click and the width message appears, so the width is checked
    // before the height.
    paper.QXEdit1->clear();
    paper.Button_OK->click();
    EXPECT_EQ(boxes.last().text, "必须输入纸张宽度");
    paper.QXEdit1->setText("210");
    paper.Button_OK->click();
    EXPECT_EQ(boxes.last().text, "必须输入纸张高度");
    paper.QXEdit2->setText("297");
    paper.Button_OK->click();
    EXPECT_EQ(paper.result(), QDialog::Accepted);
}

TEST_F(DesignerTest, CustomPaperThroughThePropertyDialogAndCancelGivesItBack)
{
    MessageResponder boxes;
    auto form = designer(true);
    TReportControl *grid = form->ReportControl1;
    // Taken before the dialogs run, as the size that cancelling must restore.
    const QSize page(grid->Template().PageWidth, grid->Template().PageHeight);
    // Cancel goes first: the page still has its original size then, so the comparison with the
    // saved one is meaningful.
    for (bool confirm : {false, true}) {
        testhelpers::whenModalShown([confirm](QDialog *margins) {
            // Three dialogs are nested: the properties, the choice, the paper size. Each handler
            // registers the next one before it clicks the button that opens it.
            testhelpers::whenModalShown([margins, confirm](QDialog *select) {
                testhelpers::whenModalShown([margins, confirm](QDialog *d) {
                    auto *paper = qobject_cast<TSetPrintPaperForm *>(d);
                    ASSERT_NE(paper, nullptr);
                    paper->QXEdit1->setText("100");
                    paper->QXEdit2->setText("50");
                    paper->Button_OK->click();
                    // Queued, so the property dialog is ended later from the event loop and not
                    // from within the handler of a dialog nested inside it.
                    QMetaObject::invokeMethod(margins, confirm ? "accept" : "reject", Qt::QueuedConnection);
                });
                auto *choice = qobject_cast<TSelectItemBase *>(select);
                ASSERT_NE(choice, nullptr);
                EXPECT_EQ(select->windowTitle(), "设置选择窗口");
                choice->RadioGroup->SetItemIndex(0);
                choice->Button_ok->click();
            });
            ASSERT_TRUE(testhelpers::clickButton(margins, "Setup"));
        });
        form->PageSetupClick();
        if (!confirm) {
            EXPECT_EQ(QSize(grid->Template().PageWidth, grid->Template().PageHeight), page);
        } else {
            // 100 x 50 mm comes to 361 x 175 pixels, the pair also checked in the conversion test.
            EXPECT_EQ(QSize(grid->Template().PageWidth, grid->Template().PageHeight), QSize(361, 175));
            EXPECT_EQ(grid->Template().PaperSize, 256);
            EXPECT_EQ(grid->Template().Orientation, 1);
        }
    }
}

TEST_F(DesignerTest, FittingSizesThePageToTheWindowAndCentresIt)
{
    auto form = designer(true);
    TReportControl *grid = form->ReportControl1;
    grid->SetPageSize(758, 1037);
    // The zoom division drops the fraction: 64000 / 1037 is 61.7 and gives 61.
    struct Case { QSize window; int zoom; };
    // 800 high: (800 - 160) * 100 / 1037 = 61; 1600 wide leaves room across. 1000 x 1400: the
    // page fits down at 100, across (1000 - 171) * 100 / 758 = 109, so 100.
    for (const Case &c : {Case{{1600, 800}, 61}, Case{{1000, 1400}, 100}}) {
        form->resize(c.window);
        // Lets the resize reach the layout before the fit reads the window's size; the second call
        // lets the page be placed before its position is checked.
        testhelpers::processEvents();
        form->FitToWindow();
        testhelpers::processEvents();
        EXPECT_EQ(form->Zoom(), c.zoom) << c.window.width();
        EXPECT_EQ(grid->size(), QSize(reportmodel::RoundHalfUp(758 * c.zoom / 100.0),
                                      reportmodel::RoundHalfUp(1037 * c.zoom / 100.0)));
        // A page narrower than the window less 20 is centred in the scroll box, at least 5 from
        // the edge; a wider one starts at 5.
        const int left = grid->width() < form->width() - 20
                             ? std::max(5, (form->ScrollBox1->width() - grid->width() - 20) / 2)
                             : 5;
        // Traced for 1600 x 800: the page is 1037 * 0.61 = 633 high, half is (800 - 633 - 150) / 2
        // = 8, and the top lies at 13. For 1000 x 1400 half is 106 and the top 111.
        const int half = (form->height() - grid->height() - 150) / 2;
        EXPECT_EQ(grid->pos(), QPoint(left, half > 0 ? half + 5 : 5)) << c.window.width();
        EXPECT_GT(grid->x(), 5);
    }
    // The grid returns to 100 % by itself (a click at another zoom): the window follows and
    // places the page again.
    form->resize(1600, 800);
    testhelpers::processEvents();
    form->FitToWindow();
    ASSERT_EQ(form->Zoom(), 61);
    // Set on the grid and not on the form, to show that the form hears of the change.
    grid->SetZoom(100);
    testhelpers::processEvents();
    EXPECT_EQ(form->Zoom(), 100);
    // The page is now taller than the window: (800 - 1037 - 150) / 2 is negative, so the top falls
    // back to 5.
    const int half = (form->height() - grid->height() - 150) / 2;
    EXPECT_EQ(grid->pos(), QPoint(std::max(5, (form->ScrollBox1->width() - grid->width() - 20) / 2),
                                  half > 0 ? half + 5 : 5));
}

TEST_F(DesignerTest, ThePropertyDialogIsMadeThroughCreateDialogAndSetsTheMargins)
{
    auto form = designer(true);
    TReportControl *grid = form->ReportControl1;
    // The dialog has the form as parent and a unique_ptr as owner. Declared after the form, it is
    // destroyed first and leaves the parent's child list, so it is not deleted twice.
    std::unique_ptr<TMarginkForm> dialog(TMarginkForm::CreateDialog(form.get(), grid));
    EXPECT_EQ(dialog->windowTitle(), "报表属性设置");
    EXPECT_EQ(dialog->parent(), form.get());
    EXPECT_EQ(dialog->Left->value(), 20);
    EXPECT_EQ(dialog->Bottom->value(), 15);
    dialog->Left->setValue(25);
    dialog->Top->setValue(12);
    dialog->Apply();
    // The order is left, top, right, bottom. Right and bottom keep their starting values, since
    // just the first two were changed.
    EXPECT_EQ(grid->GetMargins(), (std::array<int32_t, 4>{25, 12, 10, 15}));
    // Through the menu command: cancel keeps the margins, OK takes them.
    for (bool confirm : {false, true}) {
        testhelpers::whenModalShown([confirm](QDialog *d) {
            auto *margins = qobject_cast<TMarginkForm *>(d);
            ASSERT_NE(margins, nullptr);
            margins->Right->setValue(30);
            (confirm ? margins->Button_OK : margins->Button_Cancel)->click();
        });
        form->PageSetupClick();
        EXPECT_EQ(grid->GetMargins()[2], confirm ? 30 : 10);
    }
}

TEST_F(DesignerTest, TheFontDialogOpensOnTheCellsFaceAndPointsAndGivesItsFontAndColour)
{
    MessageResponder boxes;
    auto form = designer(true);
    int asked = 0;
    QString face;
    int points = 0;
    QColor colour;
    QFont chosen = form->font();
    chosen.setPointSize(20);
    chosen.setBold(true);
    chosen.setUnderline(true);
    bool confirm = true;
    // Replaces the font dialog. Font and colour are passed in as the cell's current values and
    // changed in place; false means cancelled. The captures are references, so flipping confirm
    // changes the next answer.
    form->ChooseFont = [&](QFont &font, QColor &color) {
        ++asked;
        face = font.family();
        points = font.pointSize();
        colour = color;
        if (!confirm)
            return false;
        font = chosen;
        color = QColor(255, 0, 0);
        return true;
    };
    form->FontClick();
    // Without a selected cell the message comes instead of the dialog, so the hook is not reached.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(boxes.texts(), QStringList{"请选择单元格!!!"});
    EXPECT_EQ(boxes.captions(), QStringList{"提示信息"});

    drawTable(*form);
    TReportControl *grid = form->ReportControl1;
    // drawTable leaves its cell editor open; it is ended before another cell is selected.
    grid->EndCellEdit();
    TReportCell *cell = grid->Template().Line(0)->Cell(1);
    grid->SelectCell(cell);
    const TLogFont before = cell->Font;
    confirm = false;
    form->FontClick();
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(face, "宋体");
    EXPECT_EQ(points, 12); // 16 pixels at 96 dots per inch
    EXPECT_EQ(colour, QColor(Qt::black));
    EXPECT_EQ(cell->Font, before);

    confirm = true;
    form->FontClick();
    EXPECT_EQ(cell->Font.Face(), chosen.family());
    // 20 points at 96 dots per inch are 20 * 96 / 72 = 26.7 pixels, rounded to 27. The negative
    // sign marks a character height, as in a Windows LOGFONT.
    EXPECT_EQ(cell->Font.Height, -27); // 20 points
    EXPECT_EQ(cell->Font.Weight, 700);
    EXPECT_EQ(cell->Font.Underline, 1);
    // Red sits in the lowest byte, the reverse of the usual RRGGBB notation, so QColor(255, 0, 0)
    // becomes 0x0000FF.
    EXPECT_EQ(cell->TextColor, 0x0000FFu);
    EXPECT_FALSE(form->Saved());
}

TEST(DesignerDialogs, TheFontDialogOffersTheSixteenColoursAndKeepsOneOfItsOwn)
{
    ui::TFontDialog dialog;
    ASSERT_EQ(dialog.Colors->count(), 16);
    EXPECT_EQ(dialog.Colors->itemText(0), "黑色");
    EXPECT_EQ(dialog.Colors->itemText(9), "红色");
    EXPECT_EQ(dialog.Colors->itemText(15), "白色");
    EXPECT_TRUE(dialog.Fonts->testOption(QFontDialog::ScalableFonts));
    dialog.SetColor(QColor(255, 0, 0));
    EXPECT_EQ(dialog.Colors->currentIndex(), 9);
    // A colour outside the sixteen is added as a seventeenth entry, so it is returned exactly and
    // not replaced by a near one.
    dialog.SetColor(QColor(1, 2, 3));
    EXPECT_EQ(dialog.Colors->count(), 17);
    EXPECT_EQ(dialog.Color(), QColor(1, 2, 3));
    // font() is the widget's own QWidget font, used here as a starting value; Font() returns the
    // font picked in the dialog.
    QFont font = dialog.font();
    font.setPointSize(14);
    dialog.SetFont(font);
    EXPECT_EQ(dialog.Font().pointSize(), 14);
    dialog.SetColor(QColor(0, 0, 128));
    testhelpers::showSized(&dialog, 520, 460);
    testhelpers::grabToPng(&dialog, "designer_font_dialog");
}

// Neither loading nor closing a document sets the saved flag back to true, so unsaved work before
// either step still leads to the question when the window closes.
TEST_F(DesignerTest, LoadingATableTemplateOrClosingTheDocumentLeavesTheSavedFlagAsItWas)
{
    MessageResponder boxes;
    auto first = designer(false);
    drawTable(*first);
    boxes.answer(MessageAnswer::Yes);
    answerSaveAs(1, "表里的");
    ASSERT_TRUE(first->close());
    const QString id = first->TemplateId;
    ASSERT_FALSE(id.isEmpty());

    // Drawn and unsaved, then the stored template loaded from its table row: still unsaved.
    auto form = designer(false);
    drawTable(*form);
    ASSERT_FALSE(form->Saved());
    form->TemplateId = id;
    ASSERT_TRUE(form->LoadStoredTemplate());
    EXPECT_EQ(form->DocumentKind(), TKeslonForm::Document::Stored);
    EXPECT_FALSE(form->Saved());

    // Closing the document saves nothing and leaves the flag: closing the window asks.
    boxes.clear();
    // Answers the confirmation of closing the document; the question on closing the window needs
    // its own answer further down.
    boxes.answer(MessageAnswer::Ok);
    form->CloseDocumentClick();
    EXPECT_EQ(form->ReportControl1->Template().LineCount(), 0);
    EXPECT_EQ(form->windowTitle(), "[无报表]");
    EXPECT_FALSE(form->Saved());
    // The grid is already empty, yet the window asks, because the question depends on the flag and
    // not on the content.
    boxes.answer(MessageAnswer::No);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(boxes.texts(), (QStringList{"确实要关闭报表吗？", kCloseQuestion}));
}

TEST_F(DesignerTest, AConfirmedPropertyDialogKeepsTheZoom)
{
    auto form = designer(true);
    form->SetZoom(70);
    testhelpers::whenModalShown([](QDialog *d) {
        auto *margins = qobject_cast<TMarginkForm *>(d);
        ASSERT_NE(margins, nullptr);
        margins->Left->setValue(30);
        margins->Button_OK->click();
    });
    form->PageSetupClick();
    EXPECT_EQ(form->ReportControl1->GetMargins()[0], 30);
    EXPECT_FALSE(form->Saved());
    // The form and the grid each report a zoom, and both are checked so that they cannot drift
    // apart when the new margins are applied.
    EXPECT_EQ(form->Zoom(), 70);
    EXPECT_EQ(form->ReportControl1->Zoom(), 70);
}
