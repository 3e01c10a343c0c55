// The repair, error text, deletion and year windows driven on the offscreen platform.
#include "MaintenanceData.h"
#include "platform/data/Query.h"
#include "platform/text/Gbk.h"
#include "platform/ui/Application.h"
#include "Fun/QXFun.h"
#include "Fun/QXThreadUnit.h"
#include "shell/maintenance/DataRebuildFormUnit.h"
#include "shell/maintenance/DataRepairUnit.h"
#include "shell/maintenance/DeleteFormUnit.h"
#include "shell/maintenance/ErrorMsgUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/maintenance/SelectYearFormUnit.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace maintdata;
using namespace testhelpers;

namespace {

// Fixture of the window tests: each begins with the filled database and the program's folder
// variables pointing at it. The database must be ready before SetUp runs, as this override does
// not call the one of the base class.
class MaintenanceWindows : public SchemaDbTest
{
protected:
    void SetUp() override
    {
        fill(db, fixture);
        setFolders(fixture);
    }
    // Answers the message boxes, which would otherwise wait for a user, and collects their texts
    // until clear() is called.
    MessageResponder boxes;
};

// The time handed to the form's clock, so that the name of the backup folder is known beforehand.
const QDateTime kNow(QDate(2010, 5, 6), QTime(14, 30, 5));

} // namespace

TEST_F(MaintenanceWindows, RepairCopiesTheFolderFirstThenRebuildsEveryTable)
{
    TDataRebuildForm form;
    const QString bak = fixture.filePath("bak");
    QDir().mkpath(bak);
    // Takes the place of the folder prompt, which no one could answer in a test.
    form.ChooseFolder = [&] { return bak; };
    form.Now = [] { return kNow; };
    // A list some window left open holds its table: the repair closes it first.
    TQuery left;
    left.SQL().SetText("SELECT * FROM QX_SELL_MASTER_TABLE");
    left.Open();
    showSized(&form, 383, 228);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("数据修复管理窗口"));
    EXPECT_TRUE(form.ExplainLabel->isVisible());
    EXPECT_FALSE(form.PBProgressBar->isVisible());
    ASSERT_TRUE(clickButton(&form, "修复"));
    const QString name = TDataRepair::BackupName(bak, kNow);
    // The order matters as much as the texts: the request for a folder, then the finished copy
    // with its path, and the end of the repair last.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("修复前需要备份一下数据库文件,请选择保存备份文件的位置"),
                                          QStringLiteral("数据库文件成功备份到：") + name,
                                          QStringLiteral("数据库文件修复完成")}));
    EXPECT_FALSE(left.Active());
    EXPECT_TRUE(QFileInfo::exists(db::Database::fileNameIn(name)));
    // The bar counts tables from zero, so it stops at the number of tables minus one; it is hidden
    // again but keeps its value.
    EXPECT_EQ(form.PBProgressBar->value(), int(db.tableNames().size()) - 1);
    EXPECT_FALSE(form.PBProgressBar->isVisible());
    EXPECT_TRUE(form.ExplainLabel->isVisible());
    EXPECT_TRUE(form.isVisible());
    grabToPng(&form, "DataRebuildForm");
}

TEST_F(MaintenanceWindows, CancelledFolderChooserTouchesNoTable)
{
    TDataRebuildForm form;
    form.ChooseFolder = [] { return QString(); };
    showSized(&form, 383, 228);
    const auto before = snapshot(db);
    // The root page is the witness here: a rebuilt table has the same rows, so the snapshot alone
    // could not tell it from an untouched one.
    const int root = db.value("SELECT rootpage FROM sqlite_master WHERE name = 'QX_SELL_MASTER_TABLE'").toInt();
    ASSERT_TRUE(clickButton(&form, "修复"));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("修复前需要备份一下数据库文件,请选择保存备份文件的位置")}));
    EXPECT_EQ(snapshot(db), before);
    // A rebuilt table would sit on new pages.
    EXPECT_EQ(db.value("SELECT rootpage FROM sqlite_master WHERE name = 'QX_SELL_MASTER_TABLE'").toInt(), root);
    EXPECT_TRUE(form.isVisible());
    ASSERT_TRUE(clickButton(&form, "关闭"));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MaintenanceWindows, FailedCopyStopsTheRepair)
{
    TDataRebuildForm form;
    const QString notWritable = fixture.filePath("a-file");
    writeFile(notWritable, "x"); // the chosen "folder" is a file: nothing can be copied below it
    form.ChooseFolder = [&] { return notWritable; };
    form.Now = [] { return kNow; };
    const int root = db.value("SELECT rootpage FROM sqlite_master WHERE name = 'QX_SELL_MASTER_TABLE'").toInt();
    // Calls the handler directly, so the window need not be shown and no button has to be found.
    form.Button_okClick();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("数据库文件备份失败"));
    // The unchanged root page shows that no rebuild of this table followed the failed copy.
    EXPECT_EQ(db.value("SELECT rootpage FROM sqlite_master WHERE name = 'QX_SELL_MASTER_TABLE'").toInt(), root);
}

TEST_F(MaintenanceWindows, TablesThatCannotBeRebuiltAreShownAndSavedAsText)
{
    TDataRebuildForm form;
    const QString bak = fixture.filePath("bak");
    QDir().mkpath(bak);
    form.ChooseFolder = [&] { return bak; };
    // Held by name, without a data set behind it, so closing the open data sets does not free the
    // table and its rebuild must fail.
    db.holdTable("QX_PROVIDER_TABLE");
    const QString saved = fixture.filePath("errors.txt");
    QStringList shown;
    form.BeforeErrorWindow = [&](TErrorMsgForm *errors) {
        errors->ChooseSaveFile = [&] { return saved; };
        // Arranged before the error window opens, because the window is modal and the repair does
        // not go on until it is closed.
        whenModalShown([&](QDialog *dlg) {
            shown = dlg->findChild<QPlainTextEdit *>()->toPlainText().split('\n');
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("信息显示窗口"));
            EXPECT_TRUE(clickButton(dlg, "保存"));
            // Closing the window is what lets Button_okClick return.
            EXPECT_TRUE(clickButton(dlg, "关闭"));
        });
    };
    form.Button_okClick();
    db.releaseTable("QX_PROVIDER_TABLE");
    const QStringList expected = {QStringLiteral("QX_PROVIDER_TABLE 数据文件修复失败！"), QString(51, '-')};
    // One failed table gives two lines, the message and a rule of 51 dashes.
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("数据库文件修复完成")));
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the bytes themselves are compared: GBK
    // encoding, lines ended by CR LF, the last one included.
    EXPECT_EQ(f.readAll(), gbk::encode(expected.join("\r\n") + "\r\n"));
}

TEST_F(MaintenanceWindows, ErrorTextWindowOfTheRepairHasAVerticalScrollBarAndWrapsLongLines)
{
    InstallProgramWindows();
    // The window comes from the program's own factory, so it is tested as the main window would
    // get it; the pointer then owns it.
    std::unique_ptr<QWidget> window(ProgramWindowFactory(SystemFormKey::DataRebuild)({}));
    auto *form = dynamic_cast<TDataRebuildForm *>(window.get());
    ASSERT_NE(form, nullptr);
    const QString bak = fixture.filePath("bak");
    QDir().mkpath(bak);
    form->ChooseFolder = [&] { return bak; };
    db.holdTable("QX_PROVIDER_TABLE");
    // At about 13 pixels a character, 120 of them need some 1560 pixels, against a window 613
    // wide.
    const QString longLine = QString(120, QChar(0x8868)); // wider than the memo
    // One property of the error window with its value and the expected one. They are gathered
    // while the window exists and compared after it has closed.
    struct Look
    {
        const char *what;
        QVariant got, expected;
    };
    std::vector<Look> looks;
    form->BeforeErrorWindow = [&](TErrorMsgForm *errors) {
        errors->AddLine(longLine);
        whenModalShown([&](QDialog *dlg) {
            auto *memo = dlg->findChild<QPlainTextEdit *>();
            ASSERT_TRUE(memo);
            looks = {{"caption", dlg->windowTitle(), QStringLiteral("信息显示窗口")},
                     {"size", dlg->size(), QSize(613, 396)},
                     {"font", memo->font().family(), QStringLiteral("SimSun")},
                     {"font pixels", memo->font().pixelSize(), 13},
                     {"read-only", memo->isReadOnly(), true},
                     {"vertical bar", int(memo->verticalScrollBarPolicy()), int(Qt::ScrollBarAlwaysOn)},
                     {"no horizontal bar", int(memo->horizontalScrollBarPolicy()), int(Qt::ScrollBarAlwaysOff)},
                     {"long lines wrap", int(memo->lineWrapMode()), int(QPlainTextEdit::WidgetWidth)},
                     {"nothing to scroll sideways", memo->horizontalScrollBar()->maximum(), 0},
                     {"maximise box", bool(dlg->windowFlags() & Qt::WindowMaximizeButtonHint), true}};
            grabToPng(dlg, "ErrorMsgForm");
            EXPECT_TRUE(clickButton(dlg, "关闭"));
        });
    };
    form->Button_okClick();
    db.releaseTable("QX_PROVIDER_TABLE");
    // An empty list would mean that the modal window never came up, and the loop below would then
    // pass without checking anything.
    ASSERT_FALSE(looks.empty());
    for (const Look &l : looks)
        EXPECT_EQ(l.got, l.expected) << l.what;
}

namespace {

// Refuses every read of the schema table: the list of tables cannot be read.
int refuseSchemaReads(void *, int action, const char *table, const char *, const char *, const char *)
{
    // SQLite asks this while it compiles a statement, and a denied read makes the compilation
    // fail. The name is lowered first, so sqlite_master matches however it is written; reads of
    // ordinary tables go through.
    if (action == SQLITE_READ && table && QByteArray(table).toLower().startsWith("sqlite_"))
        return SQLITE_DENY;
    return SQLITE_OK;
}

// Calls `seen` for every event of one type that reaches `watched`.
class EventSpy : public QObject
{
public:
    EventSpy(QObject *watched, QEvent::Type type, std::function<void()> seen)
        : m_type(type), m_seen(std::move(seen))
    {
        // Qt drops the filter when the spy is destroyed, so a spy on the stack watches until the
        // end of its test.
        watched->installEventFilter(this);
    }
    // The callback runs before the watched object handles the event. Returning false passes the
    // event on, so a spied paint still takes place.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

} // namespace

TEST_F(MaintenanceWindows, UnreadableTableListEndsTheRunBeforeAnyTableWithTheBarShown)
{
    TDataRebuildForm form;
    const QString bak = fixture.filePath("bak");
    QDir().mkpath(bak);
    const QStringList tables = db.tableNames();
    const auto before = snapshot(db);
    // Root pages of all the tables, taken while the schema can still be read; at the end they show
    // that none was rebuilt.
    QMap<QString, int> roots;
    for (const QString &t : tables)
        roots[t] = db.value("SELECT rootpage FROM sqlite_master WHERE name = :n", {{"n", t}}).toInt();
    // The block is put in place at the moment the folder is chosen: the steps before still read
    // the schema, the file copy after it does not need to, and the reading of the table list then
    // fails.
    form.ChooseFolder = [&] {
        sqlite3_set_authorizer(db.handle(), refuseSchemaReads, nullptr);
        return bak;
    };
    form.Now = [] { return kNow; };
    QStringList caught;
    // An error leaving the button's handler ends up here and not in the test, so it is collected
    // and counted.
    ui::Application::setExceptionHandler([&](QObject *, const std::exception &e) { caught << QString::fromUtf8(e.what()); });
    showSized(&form, 383, 228);
    ASSERT_TRUE(clickButton(&form, "修复"));
    ui::Application::setExceptionHandler({});
    // Has to come off before the checks below, since snapshot and the root page queries read the
    // schema themselves.
    sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
    EXPECT_EQ(caught.size(), 1);
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("数据库文件修复完成")));
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("数据库文件成功备份到：") + TDataRepair::BackupName(bak, kNow));
    // The error cut the run short before the window was put back, so the bar and its label are
    // still up and the explanation is hidden.
    EXPECT_TRUE(form.PBProgressBar->isVisible());
    EXPECT_TRUE(form.ProgressLabel->isVisible());
    EXPECT_FALSE(form.ExplainLabel->isVisible());
    EXPECT_EQ(snapshot(db), before);
    for (const QString &t : tables)
        EXPECT_EQ(db.value("SELECT rootpage FROM sqlite_master WHERE name = :n", {{"n", t}}).toInt(), roots[t]) << t.toStdString();
}

TEST_F(MaintenanceWindows, RepairPaintsTheWindowAsEachTableIsDone)
{
    TDataRebuildForm form;
    const QString bak = fixture.filePath("bak");
    QDir().mkpath(bak);
    form.ChooseFolder = [&] { return bak; };
    showSized(&form, 383, 228);
    // The label beside the bar never changes: it is painted only when the whole window is.
    QList<int> paintedAt; // the bar's value at each paint of the label while the run lasts
    // The value is read at the moment of the paint, so each entry tells how far the run had come
    // when the window was redrawn.
    EventSpy spy(form.ProgressLabel, QEvent::Paint, [&] { paintedAt << form.PBProgressBar->value(); });
    form.Button_okClick();
    const int last = int(db.tableNames().size()) - 1;
    // With fewer tables the loop below would have next to nothing to prove.
    ASSERT_GT(last, 2);
    // Starts at 1, because a paint at 0 would not show that any table was done.
    for (int i = 1; i <= last; ++i)
        EXPECT_TRUE(paintedAt.contains(i)) << i;
}

// The main window behind the repair window gets its paints while the run lasts, so what
// the closed folder prompt left on it goes before the final message.
TEST_F(MaintenanceWindows, RepairLetsTheOtherWindowsRepaintWhileItRuns)
{
    QWidget behind;
    showSized(&behind, 600, 400);
    TDataRebuildForm form;
    const QString bak = fixture.filePath("bak");
    QDir().mkpath(bak);
    form.ChooseFolder = [&] { return bak; };
    showSized(&form, 383, 228);
    int painted = 0;
    // Stays at -1 if the last box never appears, which makes the final check fail.
    int paintedBeforeTheEnd = -1;
    EventSpy spy(&behind, QEvent::Paint, [&] { ++painted; });
    // Each handler installs the one for the next box: the first box asks for the folder, the
    // second reports the copy, the third the end of the repair.
    boxes.onShown([&](const ui::MessageRequest &) {
        // The copy is done: the box that closes now leaves the window behind to repaint.
        boxes.onShown([&](const ui::MessageRequest &) {
            // update() asks for a paint without doing it, and the count restarts at 0. What is
            // counted by the third box was therefore painted during the rebuild.
            behind.update();
            painted = 0;
            boxes.onShown([&](const ui::MessageRequest &last) {
                EXPECT_EQ(last.text, QStringLiteral("数据库文件修复完成"));
                paintedBeforeTheEnd = painted;
            });
        });
    });
    form.Button_okClick();
    EXPECT_EQ(boxes.count(), 3) << boxes.texts().join('|').toStdString();
    EXPECT_GT(paintedBeforeTheEnd, 0);
}

TEST_F(MaintenanceWindows, YearDialogChecksTheYearAndKeepsTheLastOne)
{
    TDeleteDataForm form;
    form.HasAddRight = [] { return true; };
    showSized(&form, 520, 260);
    // The form keeps a single year window; the last line of the test checks that the same pointer
    // comes back, which is why the typed year survives.
    TYearForm *year = form.YearForm();
    EXPECT_EQ(year->windowTitle(), QStringLiteral("删除年份输入窗口"));
    EXPECT_EQ(year->YearEdit->maxLength(), 4);
    // The letter and the inner minus are refused while the digits pass, so "2a0-0" leaves "200". A
    // minus in first place is taken, as the next entry shows.
    QTest::keyClicks(year->YearEdit, "2a0-0");
    EXPECT_EQ(year->YearEdit->text(), QStringLiteral("200"));
    year->YearEdit->clear();
    QTest::keyClicks(year->YearEdit, "-999");
    EXPECT_EQ(year->YearEdit->text(), QStringLiteral("-999"));

    // Blanks alone count as no year, and three digits as a wrong one.
    const struct { QString text; QString message; } cases[] = {
        {"  ", QStringLiteral("必须输入删除数据的年份")},
        {"204", QStringLiteral("错误的年份,正确的年份如2000年是:\"2000\"")},
    };
    int result = -1;
    // Set up before exec(), which does not return until the dialog is closed.
    whenModalShown([&](QDialog *dlg) {
        for (const auto &c : cases) {
            year->YearEdit->setText(c.text);
            boxes.clear();
            clickButton(dlg, "确定");
            EXPECT_EQ(boxes.texts(), QStringList({c.message}));
            // A refused year leaves the dialog open for another try.
            EXPECT_TRUE(dlg->isVisible());
        }
        year->YearEdit->setText("2004");
        clickButton(dlg, "确定");
    });
    result = year->exec();
    EXPECT_EQ(result, QDialog::Accepted);
    // The second opening finds 2004 still in the field, although the dialog was confirmed and
    // closed in between.
    whenModalShown([&](QDialog *dlg) {
        EXPECT_EQ(year->YearEdit->text(), QStringLiteral("2004"));
        clickButton(dlg, "关闭");
    });
    EXPECT_EQ(year->exec(), QDialog::Rejected);
    EXPECT_EQ(form.YearForm(), year);
}

// The year, Enter, and Enter again on the focused "确定" confirms it.
TEST_F(MaintenanceWindows, YearDialogEnterOnTheFocusedButtonPressesIt)
{
    TYearForm year;
    whenModalShown([&](QDialog *) {
        year.YearEdit->setFocus();
        QTest::keyClicks(year.YearEdit, "2004");
        // The first Enter moves the focus to the button and must not confirm yet, so the dialog is
        // still visible.
        QTest::keyClick(year.YearEdit, Qt::Key_Return);
        ASSERT_TRUE(testhelpers::holdsFocus(year.Button_ok));
        EXPECT_TRUE(year.isVisible());
        QTest::keyClick(year.Button_ok, Qt::Key_Return);
        // A way out: if the second Enter pressed nothing, the dialog is closed with -1, and the
        // test fails instead of hanging in exec().
        if (year.isVisible())
            year.done(-1);
    });
    EXPECT_EQ(year.exec(), QDialog::Accepted);
    EXPECT_EQ(year.YearText(), QStringLiteral("2004"));
}

TEST_F(MaintenanceWindows, DeletingSaleDataThroughTheWindow)
{
    TDeleteDataForm form;
    form.HasAddRight = [] { return true; };
    showSized(&form, 520, 260);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("数据删除选择窗口"));
    // Without a chosen option the run ends at the message, before the year is asked for.
    ASSERT_TRUE(clickButton(&form, "确定"));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("必须选择一个删除选项")}));
    boxes.clear();

    ASSERT_TRUE(clickButton(&form, "删除小于等于指定年份的产品销售"));
    EXPECT_EQ(form.ItemIndex(), 0);
    whenModalShown([&](QDialog *dlg) {
        form.YearForm()->YearEdit->setText("2004");
        clickButton(dlg, "确定");
    });
    ASSERT_TRUE(clickButton(&form, "确定"));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("数据成功删除")}));
    // S03, S04 and SEMPTY lie in or before 2004 and are gone; S05 of 2005-01-01 is the first date
    // to be kept.
    EXPECT_EQ(keys(db, "QX_SELL_MASTER_TABLE", "BILL_RECORD_ID"), QStringList({"S05"}));
    // Deleted rows leave free pages in the file; a count of 0 means that the file was packed and
    // gave them back.
    EXPECT_EQ(db.value("PRAGMA freelist_count").toInt(), 0); // packed after
    grabToPng(&form, "DeleteDataForm");
}

// Data sets left open on the tables the run deletes from are closed when the window shows, and
// one opened while it is up is closed again before the tables are packed.
TEST_F(MaintenanceWindows, DataSetsLeftOpenAreClosedBeforeTheDeletionPacks)
{
    TQuery before, meanwhile;
    before.SQL().SetText("SELECT * FROM QX_SELL_MASTER_TABLE");
    before.Open();
    TDeleteDataForm form;
    form.HasAddRight = [] { return true; };
    showSized(&form, 520, 260);
    EXPECT_FALSE(before.Active());
    EXPECT_FALSE(db.isTableHeld("QX_SELL_MASTER_TABLE"));
    // Opened after the window had closed the others, so it has to be caught by the run itself.
    meanwhile.SQL().SetText("SELECT * FROM QX_SELL_DETAIL_TABLE");
    meanwhile.Open();
    form.SetItemIndex(0);
    whenModalShown([&](QDialog *dlg) {
        form.YearForm()->YearEdit->setText("2004");
        clickButton(dlg, "确定");
    });
    form.Button_okClick();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("数据成功删除")}));
    EXPECT_FALSE(meanwhile.Active());
    EXPECT_EQ(db.value("PRAGMA freelist_count").toInt(), 0);

    // A table held by no data set cannot be closed for the pack: the run says so.
    boxes.clear();
    db.holdTable("QX_SELL_DETAIL_TABLE");
    // The year need not be typed again: the dialog still holds 2004 from the first run.
    whenModalShown([&](QDialog *dlg) { clickButton(dlg, "确定"); });
    form.Button_okClick();
    db.releaseTable("QX_SELL_DETAIL_TABLE");
    // This is the bare message, without the words that nothing was deleted which a failing
    // deletion step adds.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("数据删除过程发生错误")}));
}

// A program window like the others: their font, Enter moving on, rights by its own names, and
// closing frees it.
TEST_F(MaintenanceWindows, DeletionWindowIsABaseFormOfItsOwnProgram)
{
    // The guarded pointer turns null when the form is destroyed, which is how the end of the test
    // sees that closing freed it.
    QPointer<TDeleteDataForm> form = new TDeleteDataForm;
    EXPECT_NE(dynamic_cast<TQXBaseForm *>(form.data()), nullptr);
    EXPECT_EQ(form->ComposeName, QStringLiteral("系统管理"));
    EXPECT_EQ(form->ProgramName, QStringLiteral("过时数据删除"));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    form->HasAddRight = [] { return true; };
    showSized(form, 520, 260);
    EXPECT_EQ(form->font().family(), LanguageFont(QStringLiteral("GB")).family());
    EXPECT_EQ(form->RadioGroup->font().family(), form->font().family());

    // The last option, so Enter has no further one to go to and must reach the button.
    QAbstractButton *last = form->Options->button(4);
    last->setChecked(true);
    last->setFocus();
    ASSERT_TRUE(holdsFocus(last));
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_TRUE(holdsFocus(form->Button_ok));
    EXPECT_EQ(boxes.count(), 0); // Enter moved on and ran nothing

    ASSERT_TRUE(clickButton(form, "关闭"));
    // An object released with deleteLater goes when its event is delivered; no event loop runs
    // here, so the event is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(MaintenanceWindows, CancelledYearDialogDeletesNothing)
{
    TDeleteDataForm form;
    form.HasAddRight = [] { return true; };
    showSized(&form, 520, 260);
    const auto before = snapshot(db);
    form.SetItemIndex(3);
    whenModalShown([&](QDialog *dlg) { clickButton(dlg, "关闭"); });
    form.Button_okClick();
    // Closing the year dialog is a quiet way out: no message about success or failure.
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(snapshot(db), before);
}

TEST_F(MaintenanceWindows, AFailingStepIsNamedAndNoSuccessIsReported)
{
    TDeleteDataForm form;
    form.HasAddRight = [] { return true; };
    showSized(&form, 520, 260);
    // The trigger fires per deleted row, and gift G03 of 2003 falls under the year limit, so the
    // deletion of the gifts is sure to fail.
    raw(db, "CREATE TRIGGER NO_GIFT_DELETE BEFORE DELETE ON QX_CLIENT_GIFT_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const auto before = snapshot(db);
    form.SetItemIndex(0);
    whenModalShown([&](QDialog *dlg) {
        form.YearForm()->YearEdit->setText("2004");
        clickButton(dlg, "确定");
    });
    form.Button_okClick();
    // The message names the step that failed; the snapshot below confirms its second half, that
    // the steps done before it were taken back.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("数据删除过程发生错误：删除礼品赠送资料，没有删除任何数据")}));
    EXPECT_EQ(boxes.last().icon, ui::MessageIcon::Error);
    EXPECT_EQ(snapshot(db), before);
}

TEST_F(MaintenanceWindows, AllDataAsksFirstAndRemovesTheAttachmentsWithTheirRows)
{
    TDeleteDataForm form;
    form.HasAddRight = [] { return true; };
    showSized(&form, 520, 260);
    form.SetItemIndex(4);
    const auto before = snapshot(db);
    // The answer is laid down before the run, as the question box appears inside Button_okClick.
    boxes.answer(ui::MessageAnswer::No);
    form.Button_okClick();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("是否删除全部数据库资料(包括客户资料) ?")}));
    EXPECT_EQ(snapshot(db), before);

    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    form.Button_okClick();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("数据成功删除"));
    EXPECT_EQ(count(db, "QX_CLIENT_TABLE"), 0);
    // Equal sets mean that no remaining row lost its file and no file is without a row; the stray
    // F9999 must be gone too.
    EXPECT_EQ(filesIn(dataFileFolder(fixture)), attachmentRowIds(db));
}

TEST_F(MaintenanceWindows, AllDataRefusedOutsideTheProgramsFolder)
{
    TDeleteDataForm form;
    form.HasAddRight = [] { return true; };
    showSized(&form, 520, 260);
    // With the variable empty, the data folder no longer counts as the program's own, and the run
    // must stop before it touches files.
    DataFolder.clear();
    form.SetItemIndex(4);
    const auto before = snapshot(db);
    boxes.answer(ui::MessageAnswer::Yes);
    form.Button_okClick();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("数据删除过程发生错误：数据文件夹不是本系统的数据文件夹，没有删除任何数据"));
    EXPECT_EQ(snapshot(db), before);
    // Seven attachments and the stray file, all still there.
    EXPECT_EQ(filesIn(dataFileFolder(fixture)).size(), 8);
}

TEST_F(MaintenanceWindows, WithoutTheAddRightNoOptionCanBeChosen)
{
    TDeleteDataForm form;
    form.HasAddRight = [] { return false; };
    showSized(&form, 520, 260);
    EXPECT_FALSE(form.RadioGroup->isEnabled());
    // A disabled option cannot be clicked, which clickButton reports as false.
    EXPECT_FALSE(clickButton(&form, "删除包括客户资料"));
    form.SetItemIndex(4); // even set from code, the run is refused
    const auto before = snapshot(db);
    // The refusal reads like a missing choice, and the question about deleting all data does not
    // even come up.
    form.Button_okClick();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("必须选择一个删除选项")}));
    EXPECT_EQ(snapshot(db), before);
}

TEST(MaintenanceWindowRegistry, TheMainWindowFindsBothWindowsByTheirKeys)
{
    InstallProgramWindows();
    QWidget owner;
    TProgramWindowContext context;
    context.Owner = &owner;
    // The window has both a parent and this pointer. That works because the pointer is declared
    // after the owner and so destroys the window first, which takes it off the owner's list of
    // children.
    std::unique_ptr<QWidget> deletion(ProgramWindowFactory(SystemFormKey::DeleteData)(context));
    ASSERT_NE(dynamic_cast<TDeleteDataForm *>(deletion.get()), nullptr);
    EXPECT_EQ(deletion->parentWidget(), &owner);
    EXPECT_TRUE(deletion->windowFlags() & Qt::WindowStaysOnTopHint);
    std::unique_ptr<QWidget> repair(ProgramWindowFactory(SystemFormKey::DataRebuild)({}));
    ASSERT_NE(qobject_cast<QDialog *>(repair.get()), nullptr);
    EXPECT_NE(dynamic_cast<TDataRebuildForm *>(repair.get()), nullptr);
}

TEST_F(MaintenanceWindows, ByDefaultTheAddRightComesFromTheRightsTables)
{
    // HasAddRight is left as the form sets it, unlike in the other tests, so the answer comes from
    // the database.
    TDeleteDataForm form;
    // The installed rights tables give the user no right for the program.
    CurrentUserId = QStringLiteral("NOBODY");
    showSized(&form, 520, 260);
    EXPECT_FALSE(form.RadioGroup->isEnabled());
}

TEST_F(MaintenanceWindows, AFailureAtTheEndStopsTheProgressAndDeletesNothing)
{
    // A row that must go with its bill, checked only when the deletion is committed: the
    // commit fails after every statement has run.
    raw(db, "CREATE TABLE QX_ZZ_BILL_NOTE_TABLE (BILL_RECORD_ID VARCHAR(16) REFERENCES "
            "QX_SELL_MASTER_TABLE (BILL_RECORD_ID) DEFERRABLE INITIALLY DEFERRED)");
    // Bill S04 falls under the year limit, so its deletion leaves this row pointing at nothing;
    // the deferred check notices that at the commit.
    raw(db, "INSERT INTO QX_ZZ_BILL_NOTE_TABLE VALUES ('S04')");
    TDeleteDataForm form;
    form.HasAddRight = [] { return true; };
    showSized(&form, 520, 260);
    const auto before = snapshot(db);
    form.SetItemIndex(0);
    whenModalShown([&](QDialog *dlg) {
        form.YearForm()->YearEdit->setText("2004");
        clickButton(dlg, "确定");
    });
    ASSERT_TRUE(clickButton(&form, "确定"));
    // No single step failed, so the message names none.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("数据删除过程发生错误")}));
    EXPECT_EQ(boxes.last().icon, ui::MessageIcon::Error);
    // The progress window, which takes every input while it shows, is gone.
    TQXThread *progress = nullptr;
    // The progress object is a child of the form and outlives the run, so it can be looked up here
    // and asked for its state.
    for (QObject *child : form.children())
        if (auto *t = dynamic_cast<TQXThread *>(child))
            progress = t;
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->Active);
    EXPECT_EQ(progress->Window(), nullptr);
    // The failed commit must leave all tables as they were, although the deletions had already
    // run.
    EXPECT_EQ(snapshot(db), before);
}
