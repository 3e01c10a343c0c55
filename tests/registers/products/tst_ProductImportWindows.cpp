// The import window and its mapping dialog driven offscreen: the start checks, a pair refused
// twice, the mapping saved, the refused rows shown in the message list.
#include "shell/forms/FormsTestSupport.h"

#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "platform/office/SheetWriter.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/SelectEndproductExcelFieldFormUnit.h"
#include "registers/products/SelectEndproductExcelIntoFormUnit.h"
#include "shell/maintenance/ErrorMsgUnit.h"
#include "Fun/QXQueryUnit.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

using testhelpers::whenModalShown;
using ui::MessageAnswer;

namespace {

// Drives the import window, the mapping dialog it opens and the message list of refused rows, and
// checks the stored products, the saved mapping and the messages. The constructor opens a register
// and writes a workbook with the new product B and a repeat of the stored product A. The dialogs
// are modal, so what to do in one is set up before the call that opens it, and for an inner dialog
// inside the handler of the outer one. Results go into variables of the test and are checked once
// the outermost call has returned.
class ProductImportWindowTest : public FormsTest
{
protected:
    ProductImportWindowTest()
    {
        InstallComponentDialogs();
        ClearEndProductFieldCaptions();
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                "PRIOR_ID, ORDER_ID) VALUES ('001', '电器', 'G001', 1)");
        db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('台', 0)");
        db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, ENDPRODUCT_UNIT) VALUES ('R0', 'A', '甲', 'S', '001', '台')");
        form = std::make_unique<TEndProductForm>();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        file = dir.filePath(u8s("物质.xlsx"));
        office::SheetWriter writer;
        // B is new and A repeats R0 in number, name and standard, so a full import of this file
        // stores one row and refuses one.
        const QList<QStringList> rows = {{u8s("编号"), u8s("名称"), u8s("规格"), u8s("单位")},
                                         {"B", u8s("乙"), "S", u8s("台")},
                                         {"A", u8s("甲"), "S", u8s("台")}};
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                writer.setText(r + 1, c + 1, rows[r][c]);
        // EXPECT and not ASSERT, because the fatal form returns from the function in a way a
        // constructor does not allow.
        EXPECT_TRUE(writer.save(file));
    }

    QString one(const char *sql) { return GetSqlValue("ZIVavuRiroRizi", QString::fromUtf8(sql)); }

    // Members are destroyed in reverse order, so the responder outlives the register form declared
    // after it.
    testhelpers::MessageResponder boxes;
    std::unique_ptr<TEndProductForm> form;
    QTemporaryDir dir;
    QString file;
};

TEST_F(ProductImportWindowTest, StartChecksComeInTheirOrder)
{
    TSelectEndproductExcelIntoForm w;
    // The window imports into the query and under the type it is given, so both are set before the
    // start.
    w.TargetQuery = form->Query;
    w.TargetId = "001";
    w.Button_okClick();
    EXPECT_EQ(boxes.last().text, u8s("必须选择要导入物质资料的Excel文件"));
    // The name ends in .xls but the content is plain text, so the file can be chosen and fails
    // when it is opened.
    const QString text = dir.filePath("note.xls");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just a text");
    f.close();
    w.ChooseFile = [&] { return text; };
    w.QXComboEdit1ButtonClick();
    EXPECT_EQ(boxes.last().text, u8s("Excel文件:") + text + "\r\n" + u8s("该文件打开过程发生错误,数据不能导入"));
    // The path stays in the edit although the file did not open. The next start therefore passes
    // the check for a chosen file and stops at the one for an opened file.
    EXPECT_EQ(w.QXComboEdit1->text(), text);
    w.Button_okClick();
    EXPECT_EQ(boxes.last().text, u8s("没有打开Excel文件"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE"), "1");
}

TEST_F(ProductImportWindowTest, MappingIsSavedAndTheDuplicateRowIsListed)
{
    // The second pair names a field the mapping dialog does not know. It must not be shown, nor be
    // written back on saving.
    db.exec("INSERT INTO QX_INTO_ENDPRODUCT_FIELD_TABLE VALUES ('ENDPRODUCT_ID', '编号', 0), "
            "('ENDPRODUCT_GONE', 'x', 1)");
    TSelectEndproductExcelIntoForm w;
    w.TargetQuery = form->Query;
    w.TargetId = "001";
    ASSERT_TRUE(w.OpenFile(file));
    QStringList listed, mappedAtShow;
    whenModalShown([&](QDialog *d) {
        auto *m = static_cast<TSelectEndproductExcelFieldForm *>(d);
        // Entry i of the left list is a column title and entry i of the right list its field
        // caption. They are read before a pair is added, so just the stored mapping appears.
        for (int i = 0; i < m->QXListBox1->count(); ++i)
            mappedAtShow << m->QXListBox1->item(i)->text() + '>' + m->QXListBox2->item(i)->text();
        auto add = [&](const QString &title, const QString &caption) {
            m->ExcelCombo->setCurrentText(title);
            m->FieldCombo->setCurrentIndex(m->FieldCombo->findText(caption));
            m->Button_Right1Click();
        };
        add(u8s("编号"), u8s("产品编号"));   // already mapped: refused
        add(u8s("名称"), u8s("产品名称"));
        add(u8s("规格"), u8s("产品规格"));
        add(u8s("单位"), u8s("单位"));
        add(u8s("单位"), u8s("备注"));       // one column may feed two fields
        // Positions count from zero and the refused pair took none: 编号, 名称, 规格, 单位 and the second
        // 单位 are 0 to 4. Position 4 is the pair with 备注, which is removed again and so is missing
        // from the saved mapping.
        m->QXListBox1->setCurrentRow(4);
        m->SpeedButton1Click();
        // Set up before the mapping is confirmed, because the import and its message list run
        // before the outer click returns.
        whenModalShown([&](QDialog *list) {
            listed = static_cast<TErrorMsgForm *>(list)->Lines();
            list->reject();
        });
        boxes.answer(MessageAnswer::Yes); // 是否开始导入
        m->Button_okClick();
    });
    w.Button_okClick();

    EXPECT_EQ(mappedAtShow, QStringList({u8s("编号>产品编号")}));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The saved mapping replaces the stored one: ENDPRODUCT_GONE has left and the order numbers
    // run from 0 to 3. The inner select sorts the rows before they are joined, and the order
    // column turns into text as 0.0.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(TABLE_FIELD_NAME || '=' || EXCEL_FIELD_NAME || '@' || FIELD_ORDER, ',') "
                  "FROM (SELECT * FROM QX_INTO_ENDPRODUCT_FIELD_TABLE ORDER BY FIELD_ORDER)"),
              u8s("ENDPRODUCT_ID=编号@0.0,ENDPRODUCT_NAME=名称@1.0,ENDPRODUCT_STANDARD=规格@2.0,"
                  "ENDPRODUCT_UNIT=单位@3.0"));
    // The sheet has no type column; 001 is the TargetId given to the window.
    EXPECT_EQ(one("SELECT ENDPRODUCT_NAME || ENDPRODUCT_TYPE_ID FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'B'"),
              u8s("乙001"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'A'"), "1");
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].startsWith(u8s("物质资料:A\r\n甲\r\nS\r\n")));
    EXPECT_TRUE(listed[0].endsWith(u8s("没能导入到物质资料库中")));
    const QStringList texts = boxes.texts();
    EXPECT_TRUE(texts.contains(u8s("已有此项客户资料导入字段")));
    EXPECT_TRUE(texts.contains(u8s("产品重复,已有该产品记录"))) << "the check tells its own refusal";
    EXPECT_EQ(texts.last(), u8s("物质资料导入完成"));
}

// Through the register's batch import: the bar follows the rows as they are imported and
// stands full when "物质资料导入完成" is shown.
TEST_F(ProductImportWindowTest, TheProgressBarFollowsTheRowsAndIsEmptiedBeforeTheClosingMessage)
{
    const QString y = u8s("是");
    // The fixture's register was built before this grant, so the test builds a second one after it
    // and works with that.
    grant(4, 1, {y, y, y, y, y, y, y});
    auto register_ = std::make_unique<TEndProductForm>();
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    showActive(register_.get());
    testhelpers::processEvents();
    TTreeNode *root = register_->QXTreeView->Root();
    root->setExpanded(true);
    // Selects the first type below the root and lets queued events run, so that the selection has
    // been handled when the batch import starts.
    register_->QXTreeView->setCurrentItem(root->child(0));
    testhelpers::processEvents();

    const QString sheet = dir.filePath(u8s("五行.xlsx"));
    office::SheetWriter writer;
    writer.setText(1, 1, u8s("编号"));
    writer.setText(1, 2, u8s("名称"));
    // Rows 2 to 6 below the titles hold N2 to N6: five data rows, the maximum expected of the bar.
    for (int r = 2; r <= 6; ++r) {
        writer.setText(r, 1, QStringLiteral("N%1").arg(r));
        writer.setText(r, 2, u8s("产品") + QString::number(r));
    }
    ASSERT_TRUE(writer.save(sheet));
    // With the mapping stored beforehand, the mapping dialog can be confirmed at once.
    db.exec("INSERT INTO QX_INTO_ENDPRODUCT_FIELD_TABLE VALUES ('ENDPRODUCT_ID', '编号', 0), "
            "('ENDPRODUCT_NAME', '名称', 1)");

    QList<int> values;
    // The checks do not expect -1, so they fail if the message handler did not run.
    int atEnd = -1, maximum = -1;
    QString endText;
    whenModalShown([&](QDialog *d) {
        auto *w = dynamic_cast<TSelectEndproductExcelIntoForm *>(d);
        ASSERT_NE(w, nullptr);
        w->ChooseFile = [&] { return sheet; };
        w->QXComboEdit1ButtonClick();
        QProgressBar *bar = w->ProgressBar1;
        // Connected after the file is loaded, so what loading does to the bar is not recorded.
        // valueChanged is sent when the value changes; setting the same value again adds nothing.
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int v) { values << v; });
        whenModalShown([&, bar](QDialog *m) {
            boxes.answer(MessageAnswer::Yes); // 是否开始导入
            // The first message is the question whether to start. Its handler puts another in its
            // place, which reads the bar at the moment the closing message is shown; no row is
            // refused, so no message comes between.
            boxes.onShown([&, bar](const ui::MessageRequest &) {
                boxes.onShown([&, bar](const ui::MessageRequest &request) {
                    endText = request.text;
                    atEnd = bar->value();
                    maximum = bar->maximum();
                });
            });
            static_cast<TSelectEndproductExcelFieldForm *>(m)->Button_okClick();
        });
        w->Button_okClick();
    });
    register_->BatchImport();

    EXPECT_EQ(endText, u8s("物质资料导入完成"));
    EXPECT_EQ(maximum, 5);
    EXPECT_EQ(atEnd, 0);
    // The bar goes from 1 to 4 of 5 with the rows and is back at 0 for the closing message.
    EXPECT_EQ(values, QList<int>({1, 2, 3, 4, 0}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID LIKE 'N%'"), "5");
}

// Through the register's batch import: rows whose unit the unit table lacks are stored, the
// duplicates of a stored product are refused and read once in the message list, and no row
// asks in a message of its own.
TEST_F(ProductImportWindowTest, UnknownUnitsAreStoredAndDuplicatesAreListedWithoutAMessagePerRow)
{
    const QString y = u8s("是");
    grant(4, 1, {y, y, y, y, y, y, y});
    auto register_ = std::make_unique<TEndProductForm>();
    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    showActive(register_.get());
    testhelpers::processEvents();
    TTreeNode *root = register_->QXTreeView->Root();
    root->setExpanded(true);
    register_->QXTreeView->setCurrentItem(root->child(0));
    testhelpers::processEvents();

    // Forty rows of a unit not yet in the unit table, the stored product twice, two good rows.
    const QString sheet = dir.filePath(u8s("混合.xlsx"));
    office::SheetWriter writer;
    const QStringList titles = {u8s("编号"), u8s("名称"), u8s("规格"), u8s("单位")};
    QList<QStringList> rows;
    for (int i = 0; i < 40; ++i)
        rows << QStringList{QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), u8s("螺丝"), "M3", u8s("盒")};
    // The duplicates sit among the K rows, at positions 10 and 25 of the growing list, and the two
    // good rows come last, so the loop has to go on after a refusal.
    rows.insert(10, {"A", u8s("甲"), "S", u8s("台")});
    // Differs from R0 in its unit and is a duplicate all the same, as number, name and standard
    // agree.
    rows.insert(25, {"A", u8s("甲"), "S", u8s("件")});
    rows << QStringList{"G1", u8s("好"), "S", u8s("台")} << QStringList{"G2", u8s("好"), "S", u8s("台")};
    for (int c = 0; c < titles.size(); ++c)
        writer.setText(1, c + 1, titles[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            writer.setText(r + 2, c + 1, rows[r][c]);
    ASSERT_TRUE(writer.save(sheet));
    db.exec("INSERT INTO QX_INTO_ENDPRODUCT_FIELD_TABLE VALUES ('ENDPRODUCT_ID', '编号', 0), "
            "('ENDPRODUCT_NAME', '名称', 1), ('ENDPRODUCT_STANDARD', '规格', 2), ('ENDPRODUCT_UNIT', '单位', 3)");

    QStringList listed;
    whenModalShown([&](QDialog *d) {
        auto *w = dynamic_cast<TSelectEndproductExcelIntoForm *>(d);
        ASSERT_NE(w, nullptr);
        w->ChooseFile = [&] { return sheet; };
        w->QXComboEdit1ButtonClick();
        whenModalShown([&](QDialog *m) {
            boxes.answer(MessageAnswer::Yes); // 是否开始导入
            whenModalShown([&](QDialog *list) {
                listed = static_cast<TErrorMsgForm *>(list)->Lines();
                // Closes the list, or the import would wait in it.
                list->reject();
            });
            static_cast<TSelectEndproductExcelFieldForm *>(m)->Button_okClick();
        });
        w->Button_okClick();
    });
    register_->BatchImport();

    // The whole sequence is compared: the start question, one refusal per duplicate and the
    // closing message. The forty rows with unit 盒 add no text.
    EXPECT_EQ(boxes.texts(), QStringList({u8s("是否开始导入 ?"), u8s("产品重复,已有该产品记录"),
                                          u8s("产品重复,已有该产品记录"), u8s("物质资料导入完成")}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID LIKE 'K%' AND ENDPRODUCT_UNIT = '盒'"),
              "40");
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID LIKE 'G%'"), "2");
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'A'"), "1");
    const QString entry = u8s("物质资料:A\r\n甲\r\nS\r\n该物质资料导入过程发生错误，没能导入到物质资料库中");
    // An entry names number, name and standard but not the unit, so the two refused rows read
    // alike.
    EXPECT_EQ(listed, QStringList({entry, QString(50, '-'), entry, QString(50, '-')}));

    // The register's own checks are in force again: a product added by hand with an unknown
    // unit is refused.
    EXPECT_EQ(register_->Query->CheckData(), &register_->CheckData);
    // Drops the import's messages, so the last check sees just the one for the product added by
    // hand.
    boxes.clear();
    register_->Query->AppendData();
    register_->Query->FieldByName("ENDPRODUCT_ID")->SetAsString("H");
    register_->Query->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("手"));
    register_->Query->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("包"));
    EXPECT_ANY_THROW(register_->Query->PostData());
    register_->Query->CancelData();
    EXPECT_EQ(boxes.texts(), QStringList({u8s("产品单位数据库中没有该单位记录")}));
}

TEST_F(ProductImportWindowTest, NoToTheStartKeepsTheWindowAndCancelledMappingClosesIt)
{
    // In the first run the mapping is confirmed and the start question answered with No, which
    // leaves the window as it is. In the second the mapping dialog itself is rejected, which
    // closes the window. Neither run stores a product.
    for (bool cancelMapping : {false, true}) {
        SCOPED_TRACE(cancelMapping);
        // A new window per run, because a fresh dialog's result is Rejected. The first run must
        // still find that value, and the second must find it changed to Accepted.
        TSelectEndproductExcelIntoForm w;
        w.TargetQuery = form->Query;
        w.TargetId = "001";
        ASSERT_TRUE(w.OpenFile(file));
        whenModalShown([&](QDialog *d) {
            auto *m = static_cast<TSelectEndproductExcelFieldForm *>(d);
            if (cancelMapping) {
                m->reject();
                return;
            }
            m->ExcelCombo->setCurrentText(u8s("编号"));
            m->FieldCombo->setCurrentIndex(0);
            m->Button_Right1Click();
            m->Button_okClick();
        });
        boxes.answer(MessageAnswer::No);
        w.Button_okClick();
        EXPECT_EQ(w.result(), cancelMapping ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE"), "1");
        boxes.clear();
    }
}

} // namespace
