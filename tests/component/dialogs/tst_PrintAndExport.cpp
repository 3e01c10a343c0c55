/*
 * Drives the margins dialog, the print preview window and the Excel export the way a user would,
 * then checks what they leave behind: report margins, database rows, registry values and .xlsx
 * files. MessageResponder collects the message boxes, so their texts and order can be compared.
 * Modal dialogs are handled by a callback given to whenModalShown before the click that opens
 * them, because that click returns only once the dialog has closed. The registry file and the
 * workbook opener are process-wide settings, which the fixtures replace in SetUp and put back in
 * TearDown.
 */
#include "Fun/QXFun.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/QXExcelUnit.h"
#include "component/dialogs/SelectItemQueryFormUnit.h"
#include "component/dialogs/SetPrintFormUnit.h"
#include "platform/data/DataSet.h"
#include "platform/office/SheetReader.h"
#include "platform/os/Registry.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportPreview.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>
#include <zip.h>

#include <gtest/gtest.h>

using testhelpers::MessageResponder;

namespace {

// Passed to GetSqlValue and GetSqlRow to read back what the preview window has stored.
const QString kDb = QStringLiteral("ZIVavuRiroRizi");

// ---- Margins dialog -------------------------------------------------------------------------

struct MarginsDialog : ::testing::Test
{
    TSetPrintForm form;
    MessageResponder boxes;

    void SetUp() override
    {
        // The margins go in before show(), and each pair adds up to its total (10 + 10 and 12.5 +
        // 7.5 are both 20), so the fields the dialog computes agree with the given values at the
        // start.
        form.TopMargin = 10;
        form.BottomMargin = 10;
        form.LeftMargin = 12.5;
        form.RightMargin = 7.5;
        form.VerticalTotal = 20;
        form.HorizontalTotal = 20;
        form.show();
        testhelpers::processEvents();
    }

    // Goes through key events, so the edit's own key handling takes part. The Backspace on the
    // selection is what empties the field when text is "", as keyClicks then sends nothing.
    void typeInto(TQXEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
};

TEST_F(MarginsDialog, ShowsTheMarginsAndComputesTheOtherSide)
{
    EXPECT_EQ(form.QXEdit1->text(), "10");
    EXPECT_EQ(form.QXEdit2->text(), "10");
    EXPECT_EQ(form.QXEdit3->text(), "12.5");
    EXPECT_EQ(form.QXEdit4->text(), "7.5");
    EXPECT_TRUE(form.QXEdit2->isReadOnly());
    EXPECT_TRUE(form.QXEdit4->isReadOnly());
    // focusWidget() gives the child that would have the focus, so the check does not need the
    // window to be active.
    EXPECT_EQ(form.focusWidget(), form.QXEdit1);

    // The opposite side is the total less what is typed: 20 - 7 = 13 at the bottom, and below 20 -
    // 3 = 17 on the right.
    typeInto(form.QXEdit1, "7");
    EXPECT_EQ(form.QXEdit2->text(), "13");
    testhelpers::grabToPng(&form, "margins_dialog");
    typeInto(form.QXEdit3, "3");
    EXPECT_EQ(form.QXEdit4->text(), "17");

    form.Button_ok->click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.TopMargin, 7);
    EXPECT_EQ(form.BottomMargin, 13);
    EXPECT_EQ(form.LeftMargin, 3);
    EXPECT_EQ(form.RightMargin, 17);
}

// Each case breaks one rule. The computed sides must be above zero too, so a left margin of 20 is
// refused because it leaves 0 on the right. Bottom and right are read-only, so for them the focus
// goes to the top or left field, where the value can be corrected.
TEST_F(MarginsDialog, RefusalsInOrder)
{
    struct Case
    {
        QString top, left, message;
        // A pointer to member lets the table name an edit of the form; form.*c.focus reads c.focus
        // first and then applies it to the form.
        TQXEdit *TSetPrintForm::*focus;
    };
    const Case cases[] = {
        {"", "5", "必须输入上边距", &TSetPrintForm::QXEdit1},
        {"0", "5", "上边距不能小于等于零", &TSetPrintForm::QXEdit1},
        {"25", "5", "下边距不能小于等于零", &TSetPrintForm::QXEdit1},
        {"5", "", "必须输入左边距", &TSetPrintForm::QXEdit3},
        {"5", "0", "左边距不能小于等于零", &TSetPrintForm::QXEdit3},
        {"5", "20", "右边距不能小于等于零", &TSetPrintForm::QXEdit3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        typeInto(form.QXEdit1, c.top);
        typeInto(form.QXEdit3, c.left);
        if (c.top == "25") {
            // 20 - 25: the computed field shows the negative value as it is, and the refusal comes
            // only with the ok button.
            EXPECT_EQ(form.QXEdit2->text(), "-5");
        }
        boxes.clear();
        form.Button_ok->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, c.message);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.focusWidget(), form.*c.focus);
    }
    EXPECT_EQ(form.TopMargin, 10); // nothing taken over
}

// Return in a dialog normally presses its default button; here it must move the focus on and leave
// the dialog open.
TEST_F(MarginsDialog, EnterMovesOnAndCloseCancels)
{
    form.QXEdit1->setFocus();
    QTest::keyClick(form.QXEdit1, Qt::Key_Return);
    EXPECT_NE(form.focusWidget(), form.QXEdit1);
    EXPECT_TRUE(form.isVisible());
    form.Button_Close->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// ---- Preview window: stored margins, saving, variants ---------------------------------------

struct PreviewWindow : SchemaDbTest
{
    report::Report rep{"RepSumClient"};
    // Closing the window frees it, and QPointer then turns null, so the delete in TearDown does
    // nothing after a test that has closed it.
    QPointer<TPrevForm> window = new TPrevForm;
    MessageResponder boxes;

    void SetUp() override
    {
        os::setRegistryFile(fixture.filePath("registry.ini"));
        rep.setMargins(10, 10, 10, 10);
        rep.addBand(report::BandType::Detail, 5);
    }
    void TearDown() override
    {
        // The window goes while rep still exists, since the fixture's members are destroyed after
        // TearDown.
        delete window.data();
        os::setRegistryFile(QString());
    }
};

// The limits themselves are excluded and each side is judged alone: 15.5 and 19.9 are both taken
// although together they exceed the total of 20, while 25 and 0 leave the report's own 10 in
// place.
TEST_F(PreviewWindow, StoredMarginsApplyOnlyBetweenZeroAndTwenty)
{
    db.execValues("INSERT INTO SYS_PRINT_TABLE (PRINT_NAME, TOP_MARGIN, BUTTOM_MARGIN, "
                  "LEFT_MARGIN, RIGHT_MARGIN) VALUES (?, ?, ?, ?, ?)",
                  {"RepSumClient", 25, 0, 15.5, 19.9});
    EXPECT_FALSE(window->Button_Set->isVisibleTo(window));
    window->SetReport(&rep, 20, 20);
    EXPECT_TRUE(window->Button_Set->isVisibleTo(window));
    EXPECT_EQ(rep.topMargin(), 10);    // 25 ignored
    EXPECT_EQ(rep.bottomMargin(), 10); // 0 ignored
    EXPECT_EQ(rep.leftMargin(), 15.5);
    EXPECT_EQ(rep.rightMargin(), 19.9);
}

// Two rounds, because the first save has to insert the row and the second has to update it. The
// dialog sets only top and left; 16 and 14 are the rest of the totals of 20.
TEST_F(PreviewWindow, MarginsAreSetAndSavedThenUpdated)
{
    window->SetReport(&rep, 20, 20);
    for (const QString top : {"7", "4"}) {
        boxes.clear();
        // top is captured by value, as the callback runs later, inside the click below.
        testhelpers::whenModalShown([top](QDialog *dialog) {
            auto *form = qobject_cast<TSetPrintForm *>(dialog);
            ASSERT_NE(form, nullptr);
            form->QXEdit1->setText(top);
            form->QXEdit3->setText("6");
            form->Button_ok->click();
        });
        window->Button_Set->click();
        EXPECT_EQ(boxes.texts(), QStringList{"请关闭打印预览窗口后，再重新打开"});
    }
    EXPECT_EQ(rep.topMargin(), 4);
    EXPECT_EQ(rep.bottomMargin(), 16);
    EXPECT_EQ(rep.leftMargin(), 6);
    EXPECT_EQ(rep.rightMargin(), 14);
    // A second insert under the same name would make this "2".
    EXPECT_EQ(GetSqlValue(kDb, "SELECT COUNT(*) FROM SYS_PRINT_TABLE"), "1");
    const QVariantList row = GetSqlRow(kDb, "SELECT TOP_MARGIN, BUTTOM_MARGIN, LEFT_MARGIN, "
                                            "RIGHT_MARGIN FROM SYS_PRINT_TABLE WHERE PRINT_NAME = ?",
                                       {"RepSumClient"})
                                 .toList();
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(row[0].toDouble(), 4);
    EXPECT_EQ(row[1].toDouble(), 16);
    EXPECT_EQ(row[2].toDouble(), 6);
    EXPECT_EQ(row[3].toDouble(), 14);

    // A preview opened later takes the stored margins.
    report::Report again("RepSumClient");
    TPrevForm later;
    later.SetReport(&again, 20, 20);
    EXPECT_EQ(again.topMargin(), 4);
    EXPECT_EQ(again.rightMargin(), 14);
}

TEST_F(PreviewWindow, FailedSaveSaysSoAndKeepsTheNewMargins)
{
    window->SetReport(&rep, 20, 20);
    // Dropped after SetReport, so reading the margins has gone through and the save alone fails.
    // The report still takes the new margins, and the prompt to reopen follows the error message.
    db.execValues("DROP TABLE SYS_PRINT_TABLE", {});
    testhelpers::whenModalShown([](QDialog *dialog) {
        auto *form = qobject_cast<TSetPrintForm *>(dialog);
        form->QXEdit1->setText("8");
        form->Button_ok->click();
    });
    window->Button_Set->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"设置参数保存错误", "请关闭打印预览窗口后，再重新打开"}));
    EXPECT_EQ(rep.topMargin(), 8);
}

TEST_F(PreviewWindow, WithoutReportTheSettingsButtonSaysSo)
{
    // No SetReport has been called to show the button, so the test shows it itself.
    window->Button_Set->setVisible(true);
    window->Button_Set->click();
    EXPECT_EQ(boxes.texts(), QStringList{"没有报表对象"});
}

// In choice mode the settings button offers a list of variants instead of the margins dialog. The
// list in Choices is split at semicolons; the empty part and the marker "设置:" do not appear among
// the items. The chosen index is stored as text under the key with "Set" in front.
TEST_F(PreviewWindow, ChoiceModeCutsTheSettingsMarkerAndWritesTheRegistry)
{
    window->ChoiceMode = true;
    window->ChoiceKey = "RepSumItemMoneyList";
    window->Choices = "A4;;设置:A4横向打印";
    window->ChoiceIndex = 0;
    window->Button_Set->setVisible(true);

    QStringList items;
    // items is filled by reference, which works because the callback runs during the click, before
    // the list is compared.
    testhelpers::whenModalShown([&items](QDialog *dialog) {
        auto *form = qobject_cast<TSelectItemQueryForm *>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "打印设置");
        for (int i = 0; i < form->RadioGroup->Count(); ++i)
            items << form->RadioGroup->Item(i);
        EXPECT_EQ(form->RadioGroup->ItemIndex(), 0);
        form->RadioGroup->SetItemIndex(1);
        form->Button_ok->click();
    });
    window->Button_Set->click();
    EXPECT_EQ(items, (QStringList{"A4", "A4横向打印"}));
    EXPECT_EQ(window->ChoiceIndex, 1);
    EXPECT_EQ(boxes.texts(), QStringList{"请关闭打印预览窗口后，再重新打开"});
    os::RegistryKey key;
    EXPECT_EQ(key.readString("SetRepSumItemMoneyList"), "1");
    EXPECT_FALSE(key.hasValue("RepSumItemMoneyList"));

    // The variant already current: nothing written, no prompt.
    boxes.clear();
    // Confirms without touching the selection, so the index stays at 1 and counts as unchanged.
    testhelpers::whenModalShown([](QDialog *dialog) {
        qobject_cast<TSelectItemQueryForm *>(dialog)->Button_ok->click();
    });
    window->Button_Set->click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(window->ChoiceIndex, 1);
}

TEST_F(PreviewWindow, ChoiceThatCannotBeStoredWarnsAndPromptsNothing)
{
    window->ChoiceMode = true;
    window->ChoiceKey = "RepSumItemMoneyList";
    window->Choices = "A4;A4横向打印";
    window->ChoiceIndex = 0;
    window->Button_Set->setVisible(true);
    // The settings file sits below a plain file: nothing can be written there.
    {
        // A plain file takes the name that the path below uses as a folder, so the settings file
        // cannot be created there. The inner scope closes it before the path is used.
        QFile blocker(fixture.filePath("blocker"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    os::setRegistryFile(fixture.filePath("blocker/registry.ini"));
    testhelpers::whenModalShown([](QDialog *dialog) {
        auto *form = qobject_cast<TSelectItemQueryForm *>(dialog);
        form->RadioGroup->SetItemIndex(1);
        form->Button_ok->click();
    });
    window->Button_Set->click();
    EXPECT_EQ(boxes.texts(), QStringList{"注册表打开错误"});
    // The index moves only after a successful write, so the window stays in step with what is
    // stored.
    EXPECT_EQ(window->ChoiceIndex, 0);
    os::setRegistryFile(fixture.filePath("registry.ini"));
    EXPECT_FALSE(os::RegistryKey().hasValue("RepSumItemMoneyList"));
}

TEST_F(PreviewWindow, PagesZoomAndKeys)
{
    TDataSet rows;
    rows.AddField("N", ftInteger);
    rows.CreateDataSet();
    for (int i = 0; i < 3; ++i)
        rows.AppendRecord({i});
    report::DataSetSource source(&rows);
    report::Report pages("RepPages");
    // One line a page turns the three rows into three pages to move through.
    pages.setLinesPerPage(1);
    report::Band *detail = pages.addBand(report::BandType::Detail, 12);
    detail->addLabel(QStringLiteral("客户清单"), QRectF(10, 2, 80, 8));
    detail->addDataText("N", QRectF(100, 2, 30, 8));
    pages.setDataSource(&source);
    window->ShowReport(&pages);
    window->show();
    testhelpers::processEvents();
    // The text shown at first has no space after the comma, while the texts after a page button
    // do; the comparisons are exact.
    EXPECT_EQ(window->StatusText(), "总共3页,第1页");
    window->Button_Excel->setVisible(true);
    window->resize(900, 575);
    testhelpers::processEvents();
    testhelpers::grabToPng(window, "preview_window");
    window->sbtnEnd->click();
    EXPECT_EQ(window->StatusText(), "总共3页, 第3页");
    window->sbtnPre->click();
    EXPECT_EQ(window->StatusText(), "总共3页, 第2页");
    window->sbtnFirst->click();
    // Already on page 1, so going back must stay there.
    window->sbtnPre->click();
    EXPECT_EQ(window->StatusText(), "总共3页, 第1页");
    // The zoom moves in steps of 1: from 100 to 101, then two steps down to 99.
    window->N5->trigger();
    EXPECT_EQ(window->OwnQRPre->zoom(), 101);
    window->N6->trigger();
    window->N6->trigger();
    EXPECT_EQ(window->OwnQRPre->zoom(), 99);
    window->sbtn100->click();
    EXPECT_EQ(window->OwnQRPre->zoom(), 100);
    // Zooming must leave the window's height as set by the resize above.
    EXPECT_EQ(window->height(), 575);

    QTest::keyClick(window, Qt::Key_Escape);
    // The window is freed through the event loop, so events have to run before the pointer is
    // checked. It is then also gone before the local report it was showing.
    testhelpers::processEvents();
    EXPECT_TRUE(window.isNull()); // closed and freed
}

// ---- Export ---------------------------------------------------------------------------------

// The cells of the first sheet of an .xlsx: reference -> type attribute ("" for a number).
QMap<QString, QString> cellKinds(const QString &file)
{
    QMap<QString, QString> out;
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    // A file that cannot be opened gives an empty map, which isNumber in the export test then
    // reports as "not a number".
    if (!z)
        return out;
    zip_stat_t st;
    if (zip_stat(z, "xl/worksheets/sheet1.xml", 0, &st) == 0) {
        // zip_stat gives the unpacked size, so one read fetches the whole sheet.
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        QXmlStreamReader xml(bytes);
        // The loop also ends on malformed XML, since atEnd() turns true after an error. A cell
        // without a "t" attribute yields "", the mark of a number.
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"c")
                out[xml.attributes().value("r").toString()] = xml.attributes().value("t").toString();
    }
    zip_close(z);
    return out;
}

// Gives each export test an open two-row data set and an opener that notes the file name instead
// of starting a program.
struct Export : ::testing::Test
{
    TDataSet data;
    TQXExcel excel;
    MessageResponder boxes;
    QStringList opened;

    void SetUp() override
    {
        data.AddField("NAME", ftString, 20);
        data.AddField("PHONE", ftString, 20);
        data.AddField("CODE", ftString, 20);
        data.AddField("AMOUNT", ftFloat);
        data.CreateDataSet();
        // The values sit on both sides of the conversion rules: blanks around a name to be
        // trimmed, 11- and 9-digit strings that stay text, and in the next row "0571" and a
        // 6-digit code that become numbers.
        data.AppendRecord({" 甲 ", "13912345678", "123456789", 9876.5432});
        data.AppendRecord({"乙", "0571", "123456", 12.5});
        excel.DataSet = &data;
        excel.ReportName = "客户清单";
        TQXExcel::SetOpener([this](const QString &file) {
            opened << file;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener set above captures this fixture, so it must not outlive the test.
        TQXExcel::SetOpener({});
        if (!excel.FileName().isEmpty())
            QFile::remove(excel.FileName());
    }

    // As columns, the first string is the field and the third the caption. "备注" has no field: it
    // gets a title and empty cells.
    TExcelFieldArray fields{{"NAME", "", "名称"}, {"PHONE", "", "电话"}, {"", "", "备注"},
                            {"CODE", "", "编号"}, {"AMOUNT", "", "金额"}};
};

TEST_F(Export, CellsFormatsNumberColumnAndFooter)
{
    excel.ID = true;
    // In header and footer the first string is the text itself and the third its label. An item's
    // place in the array sets its column, so empty items skip columns.
    const TExcelFieldArray header{{"客户清单", "", "报表"}, {}, {"2026-12-21", "", ""}};
    // The sum is 9876.5432 + 12.5. With a sequence column in front, footer items move one column
    // to the right, but header items do not.
    const TExcelFieldArray footer{{}, {"合计：", "", ""}, {"9889.0432", "", "金额"}};
    ASSERT_TRUE(excel.ExportToExcel(fields, header, footer));
    EXPECT_EQ(boxes.count(), 0);
    ASSERT_EQ(opened, QStringList{excel.FileName()});
    EXPECT_TRUE(excel.FileName().endsWith(".xlsx"));
    // Written in the shared temporary folder, readable by its owner only.
    EXPECT_EQ(QFileInfo(excel.FileName()).permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                     | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    const office::SheetResult read = office::readFirstSheet(excel.FileName());
    ASSERT_TRUE(read.ok()) << read.message.toStdString();
    EXPECT_EQ(read.sheet.name, "客户清单");
    // Header: label over text in column 1, a lone text in column 3 (the last written item had
    // none, yet one with a label came before it: the titles follow the last item, row 2).
    EXPECT_EQ(read.sheet.headers.value(0), "报表");
    EXPECT_EQ(read.sheet.headers.value(2), "2026-12-21");
    // headers is sheet row 1 and rows[0] is row 2, so cell(3, 2) is row 5, column 3. Titles, two
    // data rows and two footer rows make the five.
    ASSERT_GE(read.sheet.rowCount(), 5);
    // Row 2: the titles, "序号" written over the header text of column 1.
    EXPECT_EQ(read.sheet.rows[0],
              (QStringList{"序号", "名称", "电话", "备注", "编号", "金额"}));
    EXPECT_EQ(read.sheet.rows[1],
              (QStringList{"1", "甲", "13912345678", "", "123456789", "9876.5432"}));
    // A short code with a leading zero becomes a number, as a sheet takes such a value.
    EXPECT_EQ(read.sheet.rows[2], (QStringList{"2", "乙", "571", "", "123456", "12.5"}));
    // Footer: "合计：" under the second field column (column 3), the labelled sum under the
    // third (column 4), label above text.
    EXPECT_EQ(read.sheet.cell(3, 2), "合计：");
    EXPECT_EQ(read.sheet.cell(3, 3), "金额");
    EXPECT_EQ(read.sheet.cell(4, 3), "9889.0432");

    // Long digit strings are text cells; short numbers and 9876.5432 are numbers.
    const auto kinds = cellKinds(excel.FileName());
    // The test for presence matters: value() returns "" for a missing cell too, which would
    // otherwise pass as a number.
    auto isNumber = [&](const char *ref) { return kinds.contains(ref) && kinds.value(ref).isEmpty(); };
    EXPECT_FALSE(isNumber("C3")); // 13912345678
    EXPECT_FALSE(isNumber("E3")); // 9-digit code
    EXPECT_TRUE(isNumber("F3"));  // 9876.5432
    EXPECT_TRUE(isNumber("F4"));  // 12.5
    EXPECT_TRUE(isNumber("E4"));  // 6-digit number
    EXPECT_TRUE(isNumber("A3"));  // sequence number
    EXPECT_FALSE(kinds.contains("D3")); // a column without a field stays empty
}

// The last header item that has a text decides: a lone text takes row 1 and puts the titles in row
// 2, a label over a text takes two rows and puts them in row 3. A label without text is skipped,
// so the titles stay in row 1.
TEST_F(Export, TitleRowFollowsTheLastHeaderItem)
{
    struct Case
    {
        TExcelFieldArray header;
        int titleRow;
    };
    const Case cases[] = {
        {{}, 1},
        {{{"", "", "skipped"}}, 1},
        {{{"清单", "", ""}}, 2},
        {{{"清单", "", ""}, {"甲方", "", "客户"}}, 3},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(excel.ExportToExcel(fields, c.header, {}));
        const office::SheetResult read = office::readFirstSheet(excel.FileName());
        ASSERT_TRUE(read.ok());
        // The title row is the row whose first cell is the first caption.
        int row = read.sheet.headers.value(0) == "名称" ? 1 : 0;
        for (int r = 0; !row && r < read.sheet.rowCount(); ++r)
            if (read.sheet.cell(r, 0) == "名称")
                row = r + 2;
        // A title row that was not found leaves row at 0, which no case expects.
        EXPECT_EQ(row, c.titleRow);
        // TearDown removes only the file named last, so each pass clears its own.
        QFile::remove(excel.FileName());
    }
}

TEST_F(Export, FooterColumnsWithoutNumberColumn)
{
    const TExcelFieldArray footer{{}, {"合计：", "", ""}, {"9889.0432", "", ""}};
    ASSERT_TRUE(excel.ExportToExcel(fields, {}, footer));
    const office::SheetResult read = office::readFirstSheet(excel.FileName());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.sheet.headers.value(0), "名称"); // titles in row 1 without a header
    EXPECT_EQ(read.sheet.cell(2, 1), "合计：");      // column 2
    EXPECT_EQ(read.sheet.cell(2, 2), "9889.0432");   // column 3
}

// A name of blanks counts as no name, and a data set that was never created is refused like a
// missing one. After a refusal the file name stays empty and the opener has not been called.
TEST_F(Export, RefusalsStartNothing)
{
    TDataSet empty;
    empty.AddField("NAME", ftString, 20);
    empty.CreateDataSet();
    TDataSet closed;
    struct Case
    {
        TDataSet *data;
        QString name, message;
    };
    const Case cases[] = {{nullptr, "清单", "没有数据源"},
                          {&closed, "清单", "没有数据源"},
                          {&data, "  ", "没有报表名称"},
                          {&empty, "清单", "没有数据"}};
    for (const Case &c : cases) {
        boxes.clear();
        excel.DataSet = c.data;
        excel.ReportName = c.name;
        EXPECT_FALSE(excel.ExportToExcel(fields, {}, {}));
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(excel.FileName().isEmpty());
}

TEST_F(Export, LeavesTheDataSetOnTheRowTheWindowHadChosen)
{
    // The data set is the window's own: an export from the preview must not move the row that
    // the window's edit and delete buttons act on.
    data.AppendRecord({"丙", "", "", 1.0});
    data.First();
    data.Next();
    ASSERT_EQ(data.FieldByName("NAME")->AsString(), "乙");
    ASSERT_TRUE(excel.ExportToExcel(fields, {}, {}));
    EXPECT_EQ(data.FieldByName("NAME")->AsString(), "乙");
    EXPECT_EQ(data.RecNo(), 2);
    const office::SheetResult read = office::readFirstSheet(excel.FileName());
    ASSERT_TRUE(read.ok());
    // Without a header the titles are sheet row 1, so rowCount() counts the data rows alone.
    EXPECT_EQ(read.sheet.rowCount(), 3); // every row exported all the same
}

TEST_F(Export, NoProgramToOpenTheWorkbook)
{
    // Replaces the fixture's opener with one that reports failure; the export then returns false
    // even though the data was in order.
    TQXExcel::SetOpener([](const QString &) { return false; });
    EXPECT_FALSE(excel.ExportToExcel(fields, {}, {}));
    EXPECT_EQ(boxes.texts(), QStringList{"必须安装Microsoft Excel才能将数据导出到Excel中 "});
}

// The window exports with its own QXExcel, not the fixture's excel. The opener is shared by both,
// so opened still gets the name, but TearDown does not know this file and the test removes it
// itself.
TEST_F(Export, PreviewButtonExportsWithItsArrays)
{
    auto *window = new TPrevForm;
    window->QXExcel->DataSet = &data;
    window->QXExcel->ReportName = "清单";
    window->ExcelFields = fields;
    window->ExcelNumbered = true;
    window->Button_Excel->setVisible(true);
    window->Button_Excel->click();
    ASSERT_EQ(opened.size(), 1);
    const office::SheetResult read = office::readFirstSheet(opened[0]);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.sheet.headers.value(0), "序号");
    QFile::remove(opened[0]);
    delete window;
}

} // namespace
