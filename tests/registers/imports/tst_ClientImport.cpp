// The client import driven through the client register: the import window and its mapping
// dialog shown by the register's opener, the same sheet imported twice, more than a thousand
// rows within one clock second, the mapping replaced whole or not at all, and the opener's
// refusals.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXExceptionUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "platform/office/SheetWriter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/imports/SelectClientExcelFieldFormUnit.h"
#include "registers/imports/SelectClientExcelIntoFormUnit.h"
#include "registers/imports/members/ImportMembersUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "shell/maintenance/ErrorMsgUnit.h"

#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

using testhelpers::whenModalShown;
using ui::MessageAnswer;

namespace {

// Drives the client import from the register down to the stored rows, with a clock the tests
// control. The fixture fills the database, writes a small sheet and hands its own clock to
// TQXQuery; runImport() arms a timer for each modal window and then calls BatchImport(), which
// blocks while those timers work the dialogs. Results are read back by SQL and from the recorded
// message texts. Some tests open the mapping dialog alone to see how its pairs are saved. Record
// ids are built from this moment as yyMMddhhmmss plus a running suffix, so 2026-01-02 03:04:05
// gives 260102030405 and then 0, 1, 2.
const QDateTime kClock(QDate(2026, 1, 2), QTime(3, 4, 5));

class ClientImportTest : public FormsTest
{
protected:
    ClientImportTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        // Every flag is granted here; the test of the refusals takes the verify right away again
        // on the opened form.
        grant(1, 1, {y, y, y, y, y, y, y});
        // The one region in the tree, so the root's first child in open() is this row.
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '华北', 'G001', 1)");
        // Its number C01 is also in the sheet, which lets the tests see that an import accepts a
        // number already stored.
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                "STATUS) VALUES ('R1', 'C01', '甲公司', '001', '未审核')");
        file = dir.filePath(u8s("客户.xlsx"));
        office::SheetWriter writer;
        // The empty list writes no cells and leaves sheet row 4 blank. The import must pass over
        // it without using up an id suffix.
        const QList<QStringList> rows = {{u8s("编号"), u8s("名称"), u8s("电话"), u8s("邮编")},
                                         {"C01", u8s("甲公司"), "1", "100001"}, // the number exists
                                         {"C10", u8s("丙公司"), "2", "100002"},
                                         {},
                                         {"C11", u8s("丁公司"), "3", "100003"}};
        // Sheet rows and columns count from 1, the lists from 0.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                writer.setText(r + 1, c + 1, rows[r][c]);
        EXPECT_TRUE(writer.save(file));
        // The lambda reads the member at each call, so assigning to clock changes the time for the
        // code under test at once. It holds this and must be taken out again in the destructor.
        TQXQuery::SetClock([this] { return clock; });
    }
    ~ClientImportTest() override
    {
        // Timers remain here when a test uses whenShown() without runImport(), or when it ends
        // early.
        qDeleteAll(timers);
        TQXQuery::SetClock({});
    }

    std::unique_ptr<TClientForm> open(bool selectRegion = true)
    {
        auto form = std::make_unique<TClientForm>();
        // Armed before the form is shown, because a modal dialog opened on the way would hold
        // control in its own event loop and nothing after it would run.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(form.get());
        testhelpers::processEvents();
        // The root is expanded and the events are processed before its child is asked for. Without
        // regions child(0) is null, so a test that deletes them must pass false.
        if (selectRegion) {
            QTreeWidgetItem *root = form->QXTreeView->Root();
            root->setExpanded(true);
            testhelpers::processEvents();
            form->QXTreeView->setCurrentItem(root->child(0));
            testhelpers::processEvents();
        }
        return form;
    }

    // Runs `action` on the modal window of type W once it is shown; the timer goes with the
    // test's run (a dialog that never comes is not waited for).
    template <class W>
    void whenShown(std::function<void(W *)> action)
    {
        auto *timer = new QTimer;
        timers.push_back(timer);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            // The cast picks the window by type, so several of these can be armed at once and each
            // waits for its own dialog, whatever the order of arming.
            if (auto *w = dynamic_cast<W *>(QApplication::activeModalWidget()); w && w->isVisible()) {
                // Stopped before the action runs: the action may open a further modal window,
                // whose event loop would let this timer fire again and repeat it.
                timer->stop();
                action(w);
            }
        });
        timer->start();
    }

    // Runs the register's import on the sheet; `mapping` works the mapping dialog, the
    // message list is read and closed; the clock moves on a second from the row `later` on.
    void runImport(TClientForm &form, const std::function<void(TSelectClientExcelFieldForm *)> &mapping,
                   int later = -1)
    {
        // Cleared first, because the error list need not appear; an empty list afterwards then
        // means that this import reported nothing.
        listed.clear();
        whenShown<TSelectClientExcelIntoForm>([&](TSelectClientExcelIntoForm *w) {
            // Replaces the file dialog. The fixture's file is read when the choice is made, so a
            // test can point it at another sheet beforehand.
            w->ChooseFile = [&] { return file; };
            w->QXComboEdit1ButtonClick();
            // The progress value serves as the row counter. The window is the context object, so
            // the connection ends with it; the lambda copies later and needs no local of this
            // function.
            QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, w, [this, later](int row) {
                if (later >= 0 && row >= later)
                    clock = kClock.addSecs(1);
            });
            // Comes last, since the click leads into the mapping dialog and the import itself; the
            // progress connection has to exist by then.
            testhelpers::clickButton(w, u8s("开始导入"));
        });
        whenShown<TSelectClientExcelFieldForm>([&](TSelectClientExcelFieldForm *m) {
            mapping(m);
            // The question follows once the mapping dialog has closed, and that dialog's loop ends
            // after this callback returns, so the answer is in place in time.
            boxes.answer(MessageAnswer::Yes); // 是否开始导入
        });
        whenShown<TErrorMsgForm>([this](TErrorMsgForm *list) {
            listed = list->Lines();
            list->reject();
        });
        form.BatchImport();
        // The callbacks hold references to this function's arguments. A timer whose dialog never
        // came must not outlive the call or fire during the next import.
        qDeleteAll(timers);
        timers.clear();
    }

    QStringList clients()
    {
        QStringList out;
        // Leaves out the client the fixture stored and sorts by record id. The ids compared this
        // way have equal length, so text order is also the order of their numbers.
        auto q = OpenSql("ZIVavuRiroRizi", "SELECT CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_PHONE, "
                                           "CLIENT_REGION_ID, STATUS, CREATE_NAME FROM QX_CLIENT_TABLE "
                                           "WHERE CLIENT_RECORD_ID <> 'R1' ORDER BY CLIENT_RECORD_ID");
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList row;
            for (int i = 0; i < q->FieldCount(); ++i)
                row << q->Fields(i)->AsString();
            out << row.join('|');
        }
        return out;
    }

    testhelpers::MessageResponder boxes;
    QTemporaryDir dir;
    QString file;
    QDateTime clock = kClock;
    QStringList listed;
    std::vector<QTimer *> timers;
};

TEST_F(ClientImportTest, SecondImportOfTheSameSheetInTheSameSecondTakesTheNextFreeSecond)
{
    auto form = open();
    QStringList refusedAdds;
    runImport(*form, [&](TSelectClientExcelFieldForm *m) {
        EXPECT_EQ(m->FieldCombo->findText(u8s("客户区域")), -1) << "the region is the chosen node";
        auto add = [&](const char *title, const char *caption) {
            m->ExcelCombo->setCurrentIndex(m->ExcelCombo->findText(u8s(title)));
            m->FieldCombo->setCurrentIndex(m->FieldCombo->findText(u8s(caption)));
            // A refused pair shows a message, so a growing count tells refusal from success
            // without looking into the dialog's list.
            const int before = int(boxes.texts().size());
            m->Button_Right1Click();
            if (boxes.texts().size() > before)
                refusedAdds << boxes.texts().last();
        };
        add("编号", "客户编号");
        add("名称", "客户名称");
        add("编号", "联系电话"); // a sheet column only once: refused before the caption test
        add("电话", "客户编号"); // a field only once
        add("电话", "联系电话");
        m->Button_okClick();
    });
    EXPECT_EQ(refusedAdds, QStringList({u8s("已有此项EXCEL导入字段"), u8s("已有此项客户资料导入字段")}));
    EXPECT_TRUE(listed.isEmpty());
    const QString first = "260102030405";
    // What the sheet does not supply: the chosen node's region, the status of an unreviewed client
    // and the creator's name.
    const QString tail = u8s("|001|未审核|张三");
    EXPECT_EQ(clients(), QStringList({first + "0|C01|" + u8s("甲公司") + "|1" + tail,
                                      first + "1|C10|" + u8s("丙公司") + "|2" + tail,
                                      first + "2|C11|" + u8s("丁公司") + "|3" + tail}))
        << "an existing client number passes while importing";
    EXPECT_EQ(boxes.texts().last(), u8s("客户资料导入完成"));
    // The import runs with other checks in place of the register's; a pointer left behind would
    // let duplicate numbers through in later manual editing.
    EXPECT_EQ(form->Query->CheckData(), &form->CheckData) << "the register's checks are back";

    // The same sheet again within the same second for its first two rows: the ids of that
    // second are taken, so the clock part moves on to the next second no stored id uses, and
    // every row comes in again (the later row's clock is that second already).
    boxes.clear();
    // The 3 turns the clock to 03:04:06 when the progress reaches it. The ids already stand at
    // 260102030406 by then, so the third row carries on with suffix 2 instead of starting over.
    runImport(*form, [](TSelectClientExcelFieldForm *m) {
        ASSERT_EQ(m->QXListBox1->count(), 3) << "the saved pairs are offered again";
        m->Button_okClick();
    }, 3);
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_EQ(boxes.texts().count(u8s("纪录编号重复")), 0);
    const QStringList all = clients();
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all.mid(3), QStringList({"2601020304060|C01|" + u8s("甲公司") + "|1" + tail,
                                       "2601020304061|C10|" + u8s("丙公司") + "|2" + tail,
                                       "2601020304062|C11|" + u8s("丁公司") + "|3" + tail}));
    // The client from the fixture plus two imports of three rows.
    EXPECT_EQ(form->Query->RecordCount(), 7) << "the list shows the imported clients";

    // A record id the sheet itself gives is the row's own: repeated, the row is refused.
    office::Sheet sheet;
    // Calls the row import directly, without windows. The first id was given to C10 by the second
    // import, so that row is refused with one message; X1 is free and goes in, which shows that a
    // refused row does not stop the ones after it.
    sheet.headers = {u8s("纪录"), u8s("编号")};
    sheet.rows = {{"2601020304061", "C20"}, {"X1", "C21"}};
    boxes.clear();
    const TSheetImportResult own = ImportSheetRows(
        *form->Query, sheet, {{"CLIENT_RECORD_ID", u8s("纪录")}, {"CLIENT_ID", u8s("编号")}}, "001",
        ClientImportMember());
    EXPECT_EQ(own.Imported, 1);
    EXPECT_EQ(own.Failed, 1);
    EXPECT_EQ(boxes.texts().count(u8s("纪录编号重复")), 1);
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT CLIENT_ID FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'X1'"),
              "C21");
}

TEST_F(ClientImportTest, TheWindowHasAMinimiseBoxAndItsGridsAndListsTheEditColour)
{
    auto form = open();
    Qt::WindowFlags flags;
    QSize size;
    QMap<QString, QColor> colours; // control: colour (and focus colour, for the lists)
    // The properties are copied out inside the callbacks, while the windows exist; the checks run
    // after BatchImport() has returned.
    whenShown<TSelectClientExcelIntoForm>([&](TSelectClientExcelIntoForm *w) {
        flags = w->windowFlags();
        size = w->size();
        colours["SheetGrid"] = w->SheetGrid->palette().color(QPalette::Base);
        colours["EmptyGrid"] = w->EmptyGrid->palette().color(QPalette::Base);
        w->ChooseFile = [&] { return file; };
        w->QXComboEdit1ButtonClick();
        testhelpers::grabToPng(w, QStringLiteral("client_import_window"));
        testhelpers::clickButton(w, u8s("开始导入"));
    });
    whenShown<TSelectClientExcelFieldForm>([&](TSelectClientExcelFieldForm *m) {
        // The two combo boxes and the two list boxes share the TFocusColors base, so one loop can
        // read both colours of each.
        const std::pair<const char *, qxcontrols::TFocusColors *> lists[] = {
            {"ExcelCombo", m->ExcelCombo}, {"FieldCombo", m->FieldCombo},
            {"QXListBox1", m->QXListBox1}, {"QXListBox2", m->QXListBox2}};
        for (auto [name, c] : lists) {
            colours[name] = ui::toQColor(c->Color());
            colours[QString::fromLatin1(name) + "Focus"] = ui::toQColor(c->ColorOnFocus());
        }
        testhelpers::grabToPng(m, QStringLiteral("client_import_mapping"));
        // Rejecting the mapping ends the run before a row is imported; here the windows are needed
        // just for their looks.
        m->reject();
    });
    form->BatchImport();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(size, ClientImportMember().WindowSize);
    // Two grids with one colour and four lists with two make ten. Without this count the loop
    // below would pass on an empty map if a window had never come up.
    ASSERT_EQ(colours.size(), 10);
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        EXPECT_EQ(it.value(), DefaultEditColor) << it.key().toStdString();
}

TEST_F(ClientImportTest, MoreThanAThousandRowsInOneClockSecondAreAllStoredUnderDistinctIds)
{
    // The clock stands still: the suffix comes round within the second and the clock part
    // moves on a second; a second import in the same second starts after the first one.
    office::SheetWriter writer;
    writer.setText(1, 1, u8s("编号"));
    writer.setText(1, 2, u8s("名称"));
    // Row 1 holds the titles, so the data starts at row 2. The numbers are padded to four digits,
    // K0000 to K1199.
    for (int i = 0; i < 1200; ++i) {
        writer.setText(i + 2, 1, QString("K%1").arg(i, 4, 10, QLatin1Char('0')));
        writer.setText(i + 2, 2, u8s("客户%1").arg(i));
    }
    // Replaces the fixture's small sheet before runImport() asks for the file.
    file = dir.filePath("many.xlsx");
    ASSERT_TRUE(writer.save(file));
    auto form = open();
    runImport(*form, [](TSelectClientExcelFieldForm *m) {
        for (auto [title, caption] : {std::pair{"编号", "客户编号"}, std::pair{"名称", "客户名称"}}) {
            m->ExcelCombo->setCurrentIndex(m->ExcelCombo->findText(u8s(title)));
            m->FieldCombo->setCurrentIndex(m->FieldCombo->findText(u8s(caption)));
            m->Button_Right1Click();
        }
        m->Button_okClick();
    });
    EXPECT_TRUE(listed.isEmpty()) << listed.join('\n').left(300).toStdString();
    // The pairs saved by the first run are offered again, so accepting the dialog is enough.
    runImport(*form, [](TSelectClientExcelFieldForm *m) { m->Button_okClick(); });
    EXPECT_TRUE(listed.isEmpty()) << listed.join('\n').left(300).toStdString();

    // Two runs of 1200 rows give 2400 different ids. Their length runs from 13 to 15: twelve
    // digits of clock and a suffix of one to three digits.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(DISTINCT CLIENT_RECORD_ID) || '|' || COUNT(*) || '|' || "
                                            "MIN(LENGTH(CLIENT_RECORD_ID)) || '|' || MAX(LENGTH(CLIENT_RECORD_ID)) "
                                            "FROM QX_CLIENT_TABLE WHERE CLIENT_ID LIKE 'K%'"),
              "2400|2400|13|15");
    // Grouped by clock part: a second holds 1000 ids, suffixes 0 to 999, and the remaining 200 of
    // a run go to the next one. The second run starts at 07 because 05 and 06 are both in use,
    // although 06 is not full.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT GROUP_CONCAT(s || ':' || n, ',') FROM (SELECT "
                                            "SUBSTR(CLIENT_RECORD_ID, 1, 12) AS s, COUNT(*) AS n FROM QX_CLIENT_TABLE "
                                            "WHERE CLIENT_ID LIKE 'K%' GROUP BY s ORDER BY s)"),
              "260102030405:1000,260102030406:200,260102030407:1000,260102030408:200");
    // K1000 is the 1001st row of the first run, so it is the first to get the next second, with
    // suffix 0.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE CLIENT_ID = 'K1000'"),
              "2601020304060");
}

TEST_F(ClientImportTest, MappingIsReplacedWholeOrNotAtAll)
{
    // The second pair names the region column, which the dialog does not offer because the region
    // comes from the chosen node.
    db.exec("INSERT INTO QX_INTO_CLIENT_FIELD_TABLE VALUES ('CLIENT_NAME', '名称', 0), "
            "('CLIENT_REGION_NAME', '区域', 1)");
    // Makes one particular insert fail, after the old pairs have been deleted and others written,
    // so a save that is not undone as a whole would show in the table.
    db.exec("CREATE TRIGGER REFUSE_BAD BEFORE INSERT ON QX_INTO_CLIENT_FIELD_TABLE "
            "WHEN NEW.EXCEL_FIELD_NAME = '邮编' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Puts the table into one text in stored order, so columns, titles and order are compared
    // together.
    auto stored = [this] {
        return GetSqlValue("ZIVavuRiroRizi",
                           "SELECT GROUP_CONCAT(TABLE_FIELD_NAME || '=' || EXCEL_FIELD_NAME || '@' || FIELD_ORDER, ',') "
                           "FROM (SELECT * FROM QX_INTO_CLIENT_FIELD_TABLE ORDER BY FIELD_ORDER)");
    };
    SeedDefaultRows(ClientFieldMember()); // as the register does when it opens
    const QString before = stored();
    TSelectClientExcelFieldForm m;
    // The titles are normally read from the sheet; here they are given before the dialog is shown,
    // when its lists are filled.
    m.SheetTitles = {u8s("编号"), u8s("名称"), "Phone", u8s("邮编")};
    showActive(&m);
    ASSERT_EQ(m.QXListBox1->count(), 1) << "a pair of a field no longer offered is not shown";
    auto add = [&](const QString &title, const char *caption) {
        m.ExcelCombo->setCurrentIndex(m.ExcelCombo->findText(title));
        m.FieldCombo->setCurrentIndex(m.FieldCombo->findText(u8s(caption)));
        m.Button_Right1Click();
    };
    add(u8s("编号"), "客户编号");
    add("Phone", "联系电话");
    add(u8s("邮编"), "邮编");
    InstallAppExceptionHandler();
    m.Button_ok->click(); // the third insert is refused: the engine's error reaches the handler
    // The handler applies to the whole application, so it is removed before other tests run.
    ui::Application::setExceptionHandler({});
    EXPECT_EQ(boxes.texts().value(0), u8s("数据库操作错误"));
    // The delete itself succeeded, so its own message must not appear; the failure lies in the
    // insert.
    EXPECT_FALSE(boxes.texts().contains(u8s("旧的要导入的字段设置删除过程发生错误")));
    EXPECT_EQ(stored(), before) << "the old pairs are kept whole";
    EXPECT_TRUE(m.isVisible());

    // The list holds 名称, 编号, Phone and 邮编. Removing row 0 moves the others up, which puts 邮编, the
    // pair the trigger refuses, at row 2.
    m.QXListBox1->setCurrentRow(0);
    m.SpeedButton1Click();
    m.QXListBox1->setCurrentRow(2);
    m.SpeedButton1Click();
    m.Button_okClick();
    // The order is numbered afresh from 0 by list position, not carried over from the old pairs.
    // The column yields real numbers, hence 0.0 and 1.0.
    EXPECT_EQ(stored(), "CLIENT_ID=" + u8s("编号") + "@0.0,CLIENT_PHONE=Phone@1.0");
    EXPECT_EQ(m.result(), QDialog::Accepted);
}

// The old mapping that cannot be emptied says so; nothing of the new pairs is written and the
// dialog stays.
TEST_F(ClientImportTest, AMappingThatCannotBeEmptiedSaysSoAndStays)
{
    db.exec("INSERT INTO QX_INTO_CLIENT_FIELD_TABLE VALUES ('CLIENT_NAME', '名称', 0)");
    // Fails the first step of the save, the emptying of the table, where the test before this one
    // fails a later insert.
    db.exec("CREATE TRIGGER REFUSE_DELETE BEFORE DELETE ON QX_INTO_CLIENT_FIELD_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    SeedDefaultRows(ClientFieldMember());
    TSelectClientExcelFieldForm m;
    m.SheetTitles = {u8s("编号"), u8s("名称")};
    showActive(&m);
    m.ExcelCombo->setCurrentIndex(m.ExcelCombo->findText(u8s("编号")));
    m.FieldCombo->setCurrentIndex(m.FieldCombo->findText(u8s("客户编号")));
    m.Button_Right1Click();
    boxes.clear();
    m.Button_ok->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("旧的要导入的字段设置删除过程发生错误")});
    // Only the old pair is left: 客户编号, added in the dialog, was not written beside it.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi",
                          "SELECT GROUP_CONCAT(TABLE_FIELD_NAME, ',') FROM QX_INTO_CLIENT_FIELD_TABLE"),
              "CLIENT_NAME");
    EXPECT_TRUE(m.isVisible());
}

// A header longer than the mapping column's 30 bytes is stored cut to them; with nothing chosen
// in a list nothing is added.
TEST_F(ClientImportTest, LongHeadersAreStoredCutAndAnEmptyChoiceAddsNothing)
{
    SeedDefaultRows(ClientFieldMember());
    const QString longTitle = u8s("这是一个很长很长的客户电子表格列标题名称超过三十字节");
    TSelectClientExcelFieldForm m;
    m.SheetTitles = {u8s("编号"), longTitle};
    showActive(&m);
    // Index -1 clears the choice. Each list is left empty once while the other has a valid entry,
    // so both halves of the condition are tried.
    m.ExcelCombo->setCurrentIndex(-1);
    m.FieldCombo->setCurrentIndex(m.FieldCombo->findText(u8s("客户编号")));
    m.Button_Right1Click();
    m.ExcelCombo->setCurrentIndex(m.ExcelCombo->findText(longTitle));
    m.FieldCombo->setCurrentIndex(-1);
    m.Button_Right1Click();
    EXPECT_EQ(m.QXListBox1->count(), 0) << "an empty choice adds nothing";
    m.FieldCombo->setCurrentIndex(m.FieldCombo->findText(u8s("联系电话")));
    m.Button_Right1Click();
    ASSERT_EQ(m.QXListBox1->count(), 1);
    m.Button_okClick();
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(m.result(), QDialog::Accepted);
    // These characters count two bytes each, so 30 bytes hold the first 15 of them. The cut is
    // silent: no message was shown and the dialog was accepted.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT EXCEL_FIELD_NAME FROM QX_INTO_CLIENT_FIELD_TABLE "
                                            "WHERE TABLE_FIELD_NAME = 'CLIENT_PHONE'"),
              longTitle.left(15));
}

TEST_F(ClientImportTest, RegisterRefusesTheImportWithoutTheRightARegionOrAChosenNode)
{
    struct Case
    {
        const char *name;
        bool verify, noRegions, selectRegion;
        const char *message;
    };
    // In this order: the last case deletes the regions.
    for (const Case &c : {Case{"no verify right", false, false, true, "有审核权限才能导入客户资料"},
                          Case{"the root chosen", true, false, false, "必须选择一个客户区域节点"},
                          Case{"no region", true, true, false,
                               "必须先关闭这个窗口，然后打开“客户区域录入编辑”窗口输入客户区域资料"}}) {
        SCOPED_TRACE(c.name);
        // Deleted before the form opens, so that its tree is built without regions.
        if (c.noRegions)
            db.exec("DELETE FROM QX_CLIENT_REGION_TABLE");
        auto form = open(c.selectRegion);
        // Set on the opened form, since the fixture has granted the right in the database.
        form->Rights.Verify = c.verify;
        // Drops whatever was shown while opening, so the comparison below sees the refusal alone.
        boxes.clear();
        // Called without the timers of runImport(): a refusal comes before the import window, so
        // there is no modal loop to serve.
        form->BatchImport();
        EXPECT_EQ(boxes.texts(), QStringList({u8s(c.message)}));
    }
}

} // namespace
