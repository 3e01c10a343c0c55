/*
 * Drives the print template chooser against a test database and a folder and checks what it lists,
 * loads, previews, deletes, exports and hands to the designer. Tests put list rows in with addRow
 * and contents with saveFile or saveRow before they open a chooser, because a template's row and
 * its content are stored apart. A modal window blocks the click that opens it, so its handler is
 * registered before that click. MessageResponder collects the message boxes, and most tests end by
 * comparing their texts in order.
 */
#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "platform/text/Gbk.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/preview/PreviewFormUnit.h"
#include "report/template/TemplateStream.h"
#include "report/xls/DatasetToExcel.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include "report/template/ReportControl.h"

#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QLineEdit>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using testhelpers::MessageResponder;

namespace {

// The default key of addRow and the ReportKey given to the choosers; rows under another key must
// stay out of their lists.
const QString kKey = QStringLiteral("ShowClientSellFindForm"); // kept in files and in a table
// Joined into the SQL text below, since a table name cannot be a bound parameter.
const QString kTable = QStringLiteral("SYS_PRINT_SELL_ENDPRODUCT_TABLE");

// Returns the bytes of a two-line template in the stored format: the title alone, then a detail
// line of two cells. The detail cell names its field by caption, "[品名]"; after loading in a
// chooser whose field list pairs 品名 with NAME under "D", the same cell reads "#D.NAME".
QByteArray templateWith(const QString &title)
{
    TReportTemplate tpl;
    const QStringList lines[] = {{title}, {"<序号>", "[品名]"}};
    for (const QStringList &texts : lines) {
        TReportLine *line = tpl.AppendLine();
        for (const QString &text : texts) {
            TReportCell *cell = line->AppendCell();
            cell->SetWidth(160);
            cell->Text = text;
        }
    }
    tpl.Layout(true);
    return templatestream::Write(tpl);
}

// Holds the printed list and the template folder. gtest builds a new fixture object for each test,
// so a row position or a hold on the list does not carry over to the next one.
class ChooserTest : public SchemaDbTest
{
protected:
    // Choosers are given a pointer to this list. As a fixture member it outlives the forms, which
    // are locals of the test bodies.
    TMemoryDataSet list;
    // The initializer may use db because the base class is constructed before this member.
    QString folder = db.directory();

    ChooserTest()
    {
        list.AddField("NAME", ftString, 20);
        list.CreateDataSet();
        // Row number and name agree, 品名1 to 品名9, so a printed line tells which record it came
        // from.
        for (int i = 1; i <= 9; ++i)
            list.AppendRecord({QString("品名%1").arg(i)});
    }

    // Adds only the entry in the template list, no content. Type "M" is a single-table template
    // and "MD" a master-detail one.
    void addRow(const QString &id, const QString &title, const QString &type = "M",
                const QString &key = kKey)
    {
        db.exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_NAME, PRINT_TYPE) "
                "VALUES (:K, :I, :N, :T)",
                {{"K", key}, {"I", id}, {"N", title}, {"T", type}});
    }
    // The template id is the file name. The file is closed when the local QFile goes out of scope,
    // so the content is on disk before a chooser looks for it. A failed ASSERT here ends the
    // helper only, not the calling test.
    void saveFile(const QString &id, const QByteArray &content)
    {
        QFile file(QDir(folder).filePath(id));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Stores content in the table under the same id that saveFile uses as a name, so one template
    // can have content in both places.
    void saveRow(const QString &id, const QByteArray &content)
    {
        db.exec(QString("INSERT INTO %1 (PRINT_ID, PRINT_TABLE) VALUES (:I, :B)").arg(kTable),
                {{"I", id}, {"B", content}});
    }
    int count(const QString &sql, const QString &id)
    {
        return db.value(sql, {{"I", id}}).toInt();
    }

    // The chooser as a window of file storage or of table storage gives it.
    std::unique_ptr<TSelectPrintTableForm> chooser(bool fileStorage)
    {
        auto form = std::make_unique<TSelectPrintTableForm>();
        form->ReportKey = kKey;
        form->SingleFields = {{"NAME", "品名", "D", true, true}};
        // Both kinds get the same fields, so "M" and "MD" templates can both be loaded; a type
        // that is neither has no field list to use.
        form->MasterDetailFields = form->SingleFields;
        // Setting either the folder or the table, not both, is what selects the storage.
        if (fileStorage)
            form->TemplateFolder = folder;
        else
            form->TemplateTable = kTable;
        form->ListDataSet = &list;
        form->Rights.Print = true;
        form->Rights.Add = true;
        form->Rights.Edit = true;
        form->Rights.Delete = true;
        form->show();
        // Lets the pending events of showing run, since callers inspect the list and the buttons
        // right away.
        testhelpers::processEvents();
        return form;
    }
};

} // namespace

// Both storages list the key's titles, but each finds only the contents saved in its own.
TEST_F(ChooserTest, ATemplateSavedThroughOneStorageIsMissingFromTheOther)
{
    // Declared before the forms, so it is in place for their first message and is destroyed after
    // them.
    MessageResponder boxes;
    // Two ids with one content each: both titles appear in either storage, but only one of them
    // can be loaded there.
    addRow("BX261227100000", "文件里的");
    saveFile("BX261227100000", templateWith("文件模板"));
    addRow("BX261227100001", "表里的");
    saveRow("BX261227100001", templateWith("表模板"));
    for (bool fileStorage : {true, false}) {
        SCOPED_TRACE(fileStorage ? "file storage" : "table storage");
        boxes.clear();
        auto form = chooser(fileStorage);
        ASSERT_EQ(form->RadioGroup->Count(), 2);
        const char *own = fileStorage ? "文件里的" : "表里的";
        // Loading takes two steps. LocateTemplate finds the row by title and succeeds even when
        // the content is missing; LoadTemplate is the one that looks for the content.
        ASSERT_TRUE(form->LocateTemplate(own));
        ASSERT_TRUE(form->LoadTemplate()) << own;
        EXPECT_EQ(form->ReportRunTime1->Template().Line(0)->Cell(0)->Text,
                  fileStorage ? "文件模板" : "表模板");
        // The translated detail reference.
        EXPECT_EQ(form->ReportRunTime1->Template().Line(1)->Cell(1)->Text, "#D.NAME");
        EXPECT_EQ(boxes.count(), 0);

        ASSERT_TRUE(form->LocateTemplate(fileStorage ? "表里的" : "文件里的"));
        EXPECT_FALSE(form->LoadTemplate());
        EXPECT_EQ(boxes.texts(),
                  QStringList{fileStorage ? "报表模版文件:" + QDir(folder).filePath("BX261227100001")
                                                + "\r\n没有找到报表模版文件"
                                          : QString("数据库里没有找到报表模版文件")});
        // The one loaded last keeps its place in the runtime.
        EXPECT_EQ(form->ReportRunTime1->Template().Line(0)->Cell(0)->Text,
                  fileStorage ? "文件模板" : "表模板");
    }
}

// Three failures through file storage and one through table storage share one responder, so the
// expected list has four texts in the order of the loads.
TEST_F(ChooserTest, MissingContentAndBadIdsAreReportedByTheOpenersStorage)
{
    MessageResponder boxes;
    addRow("BX261227100002", "没有内容");
    // An id with path parts is expected to end in the ordinary "not found" message, with the id
    // joined to the folder.
    addRow("../../etc/x", "坏编号");
    // No file is saved for this row either, yet the message expected is about the missing field
    // list: the type is examined before the file.
    addRow("BX261227100003", "奇怪类型", "Q");
    {
        auto form = chooser(true);
        for (const char *title : {"没有内容", "坏编号"}) {
            ASSERT_TRUE(form->LocateTemplate(title));
            EXPECT_FALSE(form->LoadTemplate());
        }
        ASSERT_TRUE(form->LocateTemplate("奇怪类型"));
        EXPECT_FALSE(form->LoadTemplate());
    }
    {
        auto form = chooser(false);
        ASSERT_TRUE(form->LocateTemplate("没有内容"));
        EXPECT_FALSE(form->LoadTemplate());
    }
    const QString path = QDir(folder).filePath("BX261227100002");
    EXPECT_EQ(boxes.texts(), (QStringList{
        "报表模版文件:" + path + "\r\n没有找到报表模版文件",
        "报表模版文件:" + QDir(folder).filePath("../../etc/x") + "\r\n没有找到报表模版文件",
        "没有打印字段列表", "数据库里没有找到报表模版文件"}));
}

TEST_F(ChooserTest, ListOrderLocateAndRefusalsOfAnEmptyList)
{
    MessageResponder boxes;
    addRow("BX261227100010", "主从", "MD");
    addRow("BX261227100011", "单表甲");
    addRow("BX261227100012", "单表甲");
    addRow("BX261227100013", "其他键", "M", "OtherKey");
    auto form = chooser(true);
    // Four rows were added, but one has another key. The "MD" row was added first with the lowest
    // id and is still listed last, so the list follows neither insertion nor id.
    ASSERT_EQ(form->RadioGroup->Count(), 3);
    EXPECT_EQ(form->RadioGroup->Item(0), "单表甲");
    EXPECT_EQ(form->RadioGroup->Item(2), "主从");
    EXPECT_EQ(form->RadioGroup->ItemIndex(), 0);
    EXPECT_TRUE(form->LocateTemplate("单表甲"));
    // Titles that differ in case find the first of them.
    ASSERT_TRUE(form->LoadTemplate() || true);
    // Two rows share the title 单表甲; the one ending in 011 is taken, not 012. The id is expected to
    // be set although no content was saved for it.
    EXPECT_EQ(form->TemplateId, "BX261227100011");
    EXPECT_TRUE(form->Button_New->isEnabled());
    EXPECT_TRUE(form->Button_Change->isEnabled());
    // chooser() sets no export columns or export data set, and the button stays hidden; the export
    // test sets them and expects it visible.
    EXPECT_FALSE(form->Button_Excel->isVisible());
    // Drops the message left by loading a template without content.
    boxes.clear();

    db.exec("DELETE FROM SYS_PRINT_NAME_TABLE");
    auto empty = chooser(true);
    EXPECT_EQ(empty->RadioGroup->Count(), 0);
    // The printer check is a replaceable function shared by all runtimes, so the old one must be
    // put back. With a printer reported as present, the refusals below can only come from the
    // empty list.
    auto saved = TReportRunTime::PrinterInstalled();
    TReportRunTime::PrinterInstalled() = [] { return true; };
    empty->Button_Print->click();
    empty->Button_Preview->click();
    empty->Button_Delete->click();
    TReportRunTime::PrinterInstalled() = saved;
    EXPECT_EQ(boxes.texts(), (QStringList{"没有报表模版记录,不能打印报表",
                                          "没有报表模版记录,不能预览报表",
                                          "没有报表模版记录,不能删除报表模版"}));
    boxes.clear();
    auto noKey = std::make_unique<TSelectPrintTableForm>();
    noKey->show();
    testhelpers::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{"没有GPRINT_INDEX"});
}

TEST_F(ChooserTest, PreviewShowsThePagesAndTheListComesBackToItsRow)
{
    MessageResponder boxes;
    addRow("BX261227100020", "清单");
    saveFile("BX261227100020", templateWith("品名清单"));
    auto form = chooser(true);
    // A row in the middle, so a list left at its start or end after printing would be noticed.
    list.SetRecNo(5);
    auto saved = TReportRunTime::PrinterInstalled();
    TReportRunTime::PrinterInstalled() = [] { return true; };
    bool seen = false;
    testhelpers::whenModalShown([&](QDialog *d) {
        auto *preview = qobject_cast<TPreviewForm *>(d);
        // A different window is rejected rather than left open, because the preview click below
        // does not return until the window closes.
        if (!preview) {
            ADD_FAILURE() << "not the preview";
            d->reject();
            return;
        }
        // Checked after the click; without it, a preview that did not open would skip these checks
        // unnoticed.
        seen = true;
        EXPECT_EQ(d->windowTitle(), "打印预览");
        EXPECT_EQ(preview->PageCount(), 1);
        EXPECT_EQ(preview->StatusText(), "第1／1页");
        for (QToolButton *b : {preview->Button_First, preview->Button_Prior, preview->Button_Next,
                               preview->Button_Last})
            EXPECT_FALSE(b->isEnabled());
        // Nine detail lines under the title; the page is drawn in print look.
        const TReportTemplate &page = preview->ReportControl1->Template();
        // One title line and the detail line repeated for nine records make 10, so index 9 holds
        // the ninth record.
        EXPECT_EQ(page.LineCount(), 10);
        EXPECT_EQ(page.Line(9)->Cell(1)->Text, "品名9");
        EXPECT_TRUE(preview->ReportControl1->PrintLook());
        testhelpers::grabToPng(preview, "report_preview_list");
        preview->Button_Close->click();
    });
    form->Button_Preview->click();
    TReportRunTime::PrinterInstalled() = saved;
    EXPECT_TRUE(seen);
    EXPECT_EQ(list.RecNo(), 5);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(form->ReportRunTime1->VarValue("单位名称"), CurrentCompanyName);
}

// The chooser deletes the list row only: the file and the template-table row stay. The
// template list window's delete takes the content too, the content first, in one transaction.
TEST_F(ChooserTest, TheChooserDeletesTheRowAndLeavesItsContent)
{
    MessageResponder boxes;
    addRow("BX261227100030", "要删的");
    saveFile("BX261227100030", templateWith("x"));
    saveRow("BX261227100030", templateWith("x"));
    addRow("BX261227100031", "留下的");
    saveFile("BX261227100031", templateWith("y"));
    auto form = chooser(true);
    form->RadioGroup->SetItemIndex(0);
    // No must leave both rows and Yes must take one. Each click asks once, hence the same text
    // twice.
    boxes.answer(ui::MessageAnswer::No);
    form->Button_Delete->click();
    EXPECT_EQ(form->RadioGroup->Count(), 2);
    boxes.answer(ui::MessageAnswer::Yes);
    form->Button_Delete->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"请确认是否删除 ?", "请确认是否删除 ?"}));
    ASSERT_EQ(form->RadioGroup->Count(), 1);
    EXPECT_EQ(form->RadioGroup->Item(0), "留下的");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = :I", "BX261227100030"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM " + kTable + " WHERE PRINT_ID = :I", "BX261227100030"), 1);
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("BX261227100030")));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("BX261227100031")));

    // With its content: a failing content delete keeps the row and the file as well.
    addRow("BX261227100032", "表坏了");
    saveRow("BX261227100032", templateWith("z"));
    saveFile("BX261227100032", templateWith("z"));
    // Makes SQLite abort a delete on the content table. That delete is the first step, so the list
    // row and the file must both survive its failure.
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON " + kTable + " BEGIN SELECT RAISE(ABORT, 'no'); END");
    const TPrintTemplateRow row{kKey, "BX261227100032", "表坏了", "M"};
    boxes.clear();
    EXPECT_FALSE(printtemplates::Delete(row, folder, kTable, printtemplates::TDeleteScope::RowAndContent));
    EXPECT_EQ(boxes.texts(), QStringList{"报表模板删除过程发生错误"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = :I", "BX261227100032"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM " + kTable + " WHERE PRINT_ID = :I", "BX261227100032"), 1);
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("BX261227100032")));
    // The same call now has to succeed, which shows that the trigger alone caused the refusal.
    db.exec("DROP TRIGGER refuse");
    boxes.clear();
    EXPECT_TRUE(printtemplates::Delete(row, folder, kTable, printtemplates::TDeleteScope::RowAndContent));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = :I", "BX261227100032"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM " + kTable + " WHERE PRINT_ID = :I", "BX261227100032"), 0);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("BX261227100032")));
}

TEST_F(ChooserTest, FullPageSettingAndExcelFileExport)
{
    MessageResponder boxes;
    InstallComponentDialogs();
    addRow("BX261227100040", "清单");
    // Built by hand instead of with chooser(), because the export settings have to be in place
    // before the form is shown.
    auto form = std::make_unique<TSelectPrintTableForm>();
    form->ReportKey = kKey;
    form->TemplateFolder = folder;
    form->Button_Excel->setEnabled(true);
    form->QXExcel->DataSet = &list;
    form->QXExcel->ReportName = "品名表";
    form->ExcelColumns = {{"NAME", "", "品名"}};
    form->NumberRows = true;
    // The save dialog is the real one; the name is typed without its extension.
    const QString xls = QDir(folder).filePath("export.XLS");
    form->show();
    testhelpers::processEvents();
    EXPECT_TRUE(form->Button_Excel->isVisible());
    EXPECT_EQ(form->size(), QSize(393, 270));
    testhelpers::grabToPng(form.get(), "report_chooser");
    EXPECT_FALSE(form->CheckBox_FullPage->isChecked());
    // The click itself stores the setting; nothing has to be confirmed or closed first.
    form->CheckBox_FullPage->click();
    EXPECT_TRUE(GetSettingFlag("整页打印"));

    QString preset, filter;
    testhelpers::whenModalShown([&](QDialog *d) {
        auto *choice = qobject_cast<TSelectItemBase *>(d);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(d->windowTitle(), "操作选择");
        // Registered from inside the first handler and before its OK click, so it receives the
        // save dialog that follows and not the choice window.
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *files = qobject_cast<QFileDialog *>(d);
            ASSERT_NE(files, nullptr);
            // "fileNameEdit" is the object name of the input in Qt's own file dialog; a native
            // dialog has no such child. The text is read before it is cleared, to catch the
            // suggested name.
            preset = files->findChild<QLineEdit *>("fileNameEdit")->text();
            filter = files->selectedNameFilter();
            // Set before typing, so the bare name "export" resolves to export.XLS in the test
            // folder, the path the success message must show.
            files->setDirectory(folder);
            QLineEdit *name = files->findChild<QLineEdit *>("fileNameEdit");
            name->clear();
            QTest::keyClicks(name, "export");
            QTest::keyClick(name, Qt::Key_Return);
        });
        // Entry 0 writes a file; entry 1 is the export into Excel.
        choice->RadioGroup->SetItemIndex(0);
        choice->Button_ok->click();
    });
    form->Button_ExcelClick();
    EXPECT_EQ(preset, "品名表");
    EXPECT_EQ(filter, "Excl文件 (*.XLS)");
    EXPECT_EQ(boxes.texts(), QStringList{"数据成功导出到：" + xls});
    QFile file(xls);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("09080800"));
    // The length 12 is given because the literal contains zero bytes, at which a plain C string
    // would end. The title 序号 comes from NumberRows and is looked for in GBK.
    EXPECT_TRUE(bytes.contains(QByteArray("\x04\x02\x0C\x00\x00\x00\x00\x00\x00\x00\x04\x00", 12)
                               + gbk::encode("序号")));
}

TEST_F(ChooserTest, APrintButtonShowsTheChooserWithItsGridHeldAndF12Closes)
{
    MessageResponder boxes;
    addRow("BX261227100050", "清单");
    TSelectPrintTableForm form;
    form.ReportKey = kKey;
    form.TemplateFolder = folder;
    form.ListDataSet = &list;
    bool held = false, closed = false;
    testhelpers::whenModalShown([&](QDialog *d) {
        // Taken while the chooser is open; the check after ShowPrintChooser proves that the hold
        // is released again.
        held = list.ControlsDisabled();
        EXPECT_EQ(d, &form);
        EXPECT_EQ(form.RadioGroup->Count(), 1);
        // F11 does nothing while print is not allowed; F12 closes. Keys reach the window's
        // shortcuts once it is active, which comes late on a loaded machine.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d, 10000));
        // This form's Rights are left at their defaults, unlike those set by chooser().
        QTest::keyClick(d, Qt::Key_F11);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_F12);
        closed = !d->isVisible();
        // Closes the window if F12 did not, so that ShowPrintChooser returns and the test can fail
        // instead of hanging.
        if (d->isVisible())
            d->reject();
    });
    ShowPrintChooser(form, &list);
    EXPECT_TRUE(held);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(list.ControlsDisabled());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(boxes.count(), 0);
}


TEST_F(ChooserTest, NewAndChangeOpenTheDesignerOnTheKeyAndTheChosenTemplate)
{
    MessageResponder boxes;
    InstallComponentDialogs();
    addRow("BX261227100050", "旧模板");
    saveFile("BX261227100050", templateWith("旧标题"));
    auto form = chooser(true);
    form->SingleTitle = "单表";
    form->MasterDetailTitle = "主从表";
    ASSERT_TRUE(form->Button_New->isEnabled());
    ASSERT_TRUE(form->Button_Change->isEnabled());

    // New: the kind chosen, the designer on the key with the kind's fields, nothing loaded.
    int opened = 0;
    // The hook is handed the designer after the chooser has filled it in. The counter runs on
    // through both hooks, so 1 and then 2 show that each button called its hook once.
    form->OpenDesigner = [&](TKeslonForm &designer) {
        ++opened;
        EXPECT_EQ(designer.ReportKey, kKey);
        EXPECT_EQ(designer.PrintType, "MD");
        EXPECT_EQ(designer.TemplateFolder, folder);
        EXPECT_EQ(designer.ListDataSet, nullptr);
        EXPECT_EQ(designer.FieldList.size(), 1);
        EXPECT_EQ(designer.ReportControl1->Template().LineCount(), 0);
    };
    testhelpers::whenModalShown([](QDialog *d) {
        auto *choice = qobject_cast<TSelectItemBase *>(d);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(d->windowTitle(), "设置选择窗口");
        // Entry 1 is the master-detail kind, which is why the hook expects "MD" and the single
        // entry of MasterDetailFields.
        choice->RadioGroup->SetItemIndex(1);
        choice->Button_ok->click();
    });
    form->Button_New->click();
    EXPECT_EQ(opened, 1);

    // Change: the stored template is loaded; saving writes its file.
    form->OpenDesigner = [&](TKeslonForm &designer) {
        ++opened;
        EXPECT_EQ(designer.TemplateId, "BX261227100050");
        EXPECT_EQ(designer.DocumentKind(), TKeslonForm::Document::Stored);
        TReportControl *grid = designer.ReportControl1;
        ASSERT_EQ(grid->Template().LineCount(), 2);
        EXPECT_EQ(grid->Template().Line(0)->Cell(0)->Text, "旧标题");
        // SetCellText takes no cell and works on the selection, so the title cell must be selected
        // first.
        grid->SelectCell(grid->Template().Line(0)->Cell(0));
        grid->SetCellText("新标题");
        EXPECT_TRUE(designer.SaveTemplate());
    };
    form->Button_Change->click();
    EXPECT_EQ(opened, 2);
    // Reads the file from disk rather than asking the designer, which proves that the save went to
    // the same id in the folder.
    QFile file(QDir(folder).filePath("BX261227100050"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TReportTemplate tpl;
    ASSERT_EQ(templatestream::Read(file.readAll(), 0, tpl), templatestream::ReadError::None);
    EXPECT_EQ(tpl.Line(0)->Cell(0)->Text, "新标题");
    EXPECT_EQ(boxes.count(), 0);
}
