// The document and picture list and store windows, driven offscreen over small owner rows.
#include "attachments/core/AttachmentRows.h"
#include "attachments/windows/AttachmentDialogs.h"
#include "attachments/windows/AttachmentListForm.h"
#include "attachments/windows/AttachmentStoreForm.h"
#include "../../shell/forms/FormsTestSupport.h"

#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "support/JpegMaker.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// The marker keeps a copy that is absent apart from one that is empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the file, choice, open and picture dialogs with functions that answer from the fields
// below and record what they were given. Message boxes are answered by boxes, so the windows run
// without a user.
class AttachmentWindows : public FormsTest
{
protected:
    AttachmentWindows()
    {
        DataFolder = fixture.path();
        TempFolder = fixture.filePath("tmp") + "/";
        CurrentWorkingDate = "2026-12-27";
        QDir().mkpath(TempFolder);
        QDir().mkpath(fixture.filePath("src"));
        // The fixed clock makes record ids predictable: the first employee document gets
        // F261227110000, and more in the same second count on from there.
        TQXQuery::SetClock([] { return QDateTime(QDate(2026, 12, 27), QTime(11, 0, 0)); });
        AttachmentDialogs().ChooseOpenFile = [this](QWidget *, const QString &) { return nextFile; };
        AttachmentDialogs().ChooseSaveFile = [this](QWidget *, const QString &proposed) {
            proposedName = proposed;
            return saveTo;
        };
        AttachmentDialogs().ChooseAction = [this](const QString &a, const QString &b, const QString &) {
            offered = {a, b};
            return choice;
        };
        // True tells the window that a program took the document. The test for an unopened
        // document replaces this with false.
        AttachmentDialogs().OpenDocument = [this](const QString &path) {
            opened = path;
            return true;
        };
        AttachmentDialogs().ShowPicture = [this](const QString &caption, const QString &path, const QString &) {
            opened = caption + "|" + path;
        };
    }
    // The dialog functions hold a pointer to this object, so they have to be reset before its
    // fields are gone.
    ~AttachmentWindows() override
    {
        ResetAttachmentDialogs();
        attachments::SetFileOps({});
        TQXQuery::SetClock({});
        DataFolder.clear();
        TempFolder.clear();
    }

    // Writing the same name again replaces the content, which lets a test change a source after it
    // was stored.
    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(fixture.filePath("src")).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // Opens the list as its owner window would: key and heading texts are set before show, and the
    // pending events are processed so that tests find a finished window.
    std::unique_ptr<TAttachmentListForm> openList(const char *stem, TAttachmentKind kind, const QString &owner = "E1")
    {
        auto list = std::make_unique<TAttachmentListForm>(AttachmentMember(stem, kind));
        list->OwnerKey = owner;
        list->HeadingText1 = u8s("销售部");
        list->HeadingText2 = u8s("李四");
        list->show();
        testhelpers::processEvents();
        return list;
    }

    // Runs `action` on the store window the next command opens; the action must close it.
    void inStore(std::function<void(TAttachmentStoreForm *)> action)
    {
        // Has to be called before the click that opens the store window. That click does not
        // return until the window is closed, and the zero timer fires inside it; this is also why
        // the action may refer to locals of the test.
        QTimer::singleShot(0, [action] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *s = qobject_cast<TAttachmentStoreForm *>(w); s && s->isVisible()) {
                    action(s);
                    // If the action left the window open, a pending edit is cancelled first,
                    // because the window can refuse to close while one is under way. Hiding it at
                    // the end keeps the test from waiting in an open window.
                    if (s->isVisible() && s->button_cancel->isEnabled())
                        testhelpers::clickButton(s, u8s("取消[F9]"));
                    if (s->isVisible() && !s->close())
                        ADD_FAILURE() << "the store window stays open";
                    s->hide();
                    return;
                }
            // Without this a command that opened nothing would let the checks inside the action go
            // unrun and unnoticed.
            ADD_FAILURE() << "no store window";
        });
    }

    // Adds a row through the store window, storing `file` (empty: the dialog is cancelled).
    void addThroughStore(TAttachmentListForm *list, const QString &file, bool save = true)
    {
        nextFile = file;
        // With save false the action leaves the window open, and inStore cancels and closes it.
        inStore([&, save](TAttachmentStoreForm *s) {
            s->QXDBComboEdit1ButtonClick();
            if (save)
                testhelpers::clickButton(s, u8s("保存[F8]"));
        });
        testhelpers::clickButton(list, u8s("新增[F5]"));
    }

    // Gives one "a|b|c" string per row, sorted by the first column named in cols. The choice of
    // that column therefore fixes the order the test has to expect.
    QStringList rows(const QString &table, const QString &cols)
    {
        QStringList out;
        db::Statement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(cols, table));
        while (st.step()) {
            QStringList r;
            for (int i = 0; i < st.columnCount(); ++i)
                r << st.text(i);
            out << r.join("|");
        }
        return out;
    }

    // Answers the message boxes and keeps their texts, so a test can check both what was asked and
    // that nothing was asked.
    testhelpers::MessageResponder boxes;
    QString nextFile, saveTo, proposedName, opened;
    QStringList offered;
    // 1 takes the first text offered and 2 the second. Documents offer export first and pictures
    // offer viewing first, so the same number means different things.
    int choice = 1;
};

TEST_F(AttachmentWindows, AddingStoresCopiesByRecordIdInOrderAfterTheHighest)
{
    // The first row already holds the id of the fixed second and order 7. The order 20 belongs to
    // another owner and must not count, so the new rows get 8 and 9.
    db.exec("INSERT INTO QX_EMPLOYEE_MASTER_FILE_TABLE (EMPLOYEE_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER) "
            "VALUES ('E1', 'F261227110000', '', 7), ('E2', 'X1', '', 20)");
    auto list = openList("EMPLOYEE", TAttachmentKind::Document);
    EXPECT_EQ(list->windowTitle(), u8s("员工电子文档保存浏览窗口"));
    EXPECT_EQ(list->Label24->Caption(), u8s("销售部 李四"));
    addThroughStore(list.get(), source("a.txt", "first"));
    addThroughStore(list.get(), QDir(fixture.filePath("src")).filePath("a.txt")); // same name again
    // The source changes after both stores. The copies must still read "first", since a stored
    // copy does not depend on its source.
    source("a.txt", "second");
    // The ids move past the one in use in the same second; orders follow the highest, 7.
    // The store takes the working date afresh before it inserts: today's.
    QStringList r = rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER, CREATE_NAME, CREATE_DATE");
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(r, (QStringList{"F261227110000||7||", u8s("F261227110001|a.txt|8|张三|") + today,
                              u8s("F261227110002|a.txt|9|张三|") + today, "X1||20||"}));
    // Both rows carry the title a.txt, yet each has its own file, because copies are named by
    // record id and not by title.
    EXPECT_EQ(readFile(attachments::StoredCopyPath("F261227110001")), "first");
    EXPECT_EQ(readFile(attachments::StoredCopyPath("F261227110002")), "first");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("/").toStdString();
}

TEST_F(AttachmentWindows, StoreWindowCasesLeaveRowsAndCopiesAsTheUserExpects)
{
    auto list = openList("EMPLOYEE", TAttachmentKind::Document);
    addThroughStore(list.get(), source("old.txt", "old"));
    const QString id = "F261227110000";
    ASSERT_EQ(readFile(attachments::StoredCopyPath(id)), "old");

    // No to the replacement keeps title and copy.
    nextFile = source("new.txt", "new");
    boxes.answer(ui::MessageAnswer::No);
    // The old title makes the window ask before it replaces, and the No set above ends the store
    // before anything is written.
    inStore([&](TAttachmentStoreForm *s) {
        s->QXDBComboEdit1ButtonClick();
        testhelpers::clickButton(s, u8s("取消[F9]"));
    });
    testhelpers::clickButton(list.get(), u8s("编辑[F6]"));
    EXPECT_EQ(boxes.texts().last(), u8s("以前保存的电子文档\"old.txt\"将被新选的电子文档替换，是否继续 ?"));
    EXPECT_EQ(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_TITLE_NAME"), QStringList{"old.txt"});
    EXPECT_EQ(readFile(attachments::StoredCopyPath(id)), "old");

    // A replacement whose copy fails keeps the earlier attachment whole.
    for (int failing : {0, 1}) {
        // The first pass breaks the copy and the second the rename, the two file steps of a store.
        // The title must stay old in both.
        attachments::TFileOps ops;
        (failing ? ops.Rename : ops.Copy) = [](const QString &, const QString &) { return false; };
        attachments::SetFileOps(ops);
        boxes.answer(ui::MessageAnswer::Yes);
        inStore([&](TAttachmentStoreForm *s) {
            s->QXDBComboEdit1ButtonClick();
            testhelpers::clickButton(s, u8s("取消[F9]"));
        });
        testhelpers::clickButton(list.get(), u8s("编辑[F6]"));
        attachments::SetFileOps({});
        EXPECT_EQ(boxes.texts().last(), u8s("电子文档保存过程发生错误"));
        EXPECT_EQ(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_TITLE_NAME"), QStringList{"old.txt"});
        EXPECT_EQ(readFile(attachments::StoredCopyPath(id)), "old");
    }
    // Hidden entries are listed too, so a temporary copy left by either failed store would show up
    // here.
    EXPECT_EQ(QDir(attachments::DataFileFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{id});

    // Yes replaces under the same record id and order; cancelling is refused until saved.
    boxes.answer(ui::MessageAnswer::Yes);
    // The choice of the file has already replaced the stored copy, so cancelling could no longer
    // bring the old one back. The window therefore disables cancel and refuses to close until the
    // record is saved.
    inStore([&](TAttachmentStoreForm *s) {
        s->QXDBComboEdit1ButtonClick();
        EXPECT_FALSE(s->button_cancel->isEnabled());
        EXPECT_FALSE(s->close());
        testhelpers::clickButton(s, u8s("保存[F8]"));
    });
    testhelpers::clickButton(list.get(), u8s("编辑[F6]"));
    EXPECT_EQ(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER"),
              QStringList{id + "|new.txt|1"});
    EXPECT_EQ(readFile(attachments::StoredCopyPath(id)), "new");

    // A cancelled file dialog leaves the new row with an empty title, which saving refuses.
    boxes.clear();
    // An empty path stands for a file dialog that was cancelled.
    nextFile.clear();
    inStore([&](TAttachmentStoreForm *s) {
        s->QXDBComboEdit1ButtonClick();
        testhelpers::clickButton(s, u8s("保存[F8]"));
        EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择要保存的电子文档")});
        testhelpers::clickButton(s, u8s("取消[F9]"));
    });
    testhelpers::clickButton(list.get(), u8s("新增[F5]"));
    // The refused save and the cancel leave the new row in the table with its empty title. Sorted
    // by title it comes first.
    EXPECT_EQ(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_TITLE_NAME"), (QStringList{"", "new.txt"}));

    // A first store whose copy fails takes its row away.
    attachments::SetFileOps({[](const QString &, const QString &) { return false; }, {}});
    // Called without saving, because the failed store has already removed the row that would be
    // saved.
    addThroughStore(list.get(), source("c.txt", "c"), false);
    attachments::SetFileOps({});
    EXPECT_EQ(boxes.texts().last(), u8s("电子文档保存过程发生错误"));
    // The empty title is still the one row from the step before; the failed first store added
    // none.
    EXPECT_EQ(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_TITLE_NAME"), (QStringList{"", "new.txt"}));
}

// A first store whose copy fails deletes its new row without a question; when that delete
// fails too, the list's next delete of another row still asks, and No keeps it.
TEST_F(AttachmentWindows, ADeleteWithoutTheQuestionThatFailedLeavesTheNextDeleteAsking)
{
    auto list = openList("EMPLOYEE", TAttachmentKind::Document);
    addThroughStore(list.get(), source("a.txt", "a"));
    const QString kept = "F261227110000";
    // Refuses the delete that the window runs by itself after the failed copy, so both the store
    // and its clean-up fail.
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON QX_EMPLOYEE_MASTER_FILE_TABLE BEGIN SELECT "
            "RAISE(ABORT, 'refused'); END");
    attachments::SetFileOps({[](const QString &, const QString &) { return false; }, {}});
    boxes.clear();
    nextFile = source("c.txt", "c");
    // The handler runs inside a timer callback, and an exception must not pass through Qt's event
    // loop, so it is caught here.
    inStore([](TAttachmentStoreForm *s) {
        try {
            s->QXDBComboEdit1ButtonClick();
        } catch (...) {
        }
    });
    testhelpers::clickButton(list.get(), u8s("新增[F5]"));
    attachments::SetFileOps({});
    db.exec("DROP TRIGGER refuse");
    EXPECT_FALSE(boxes.texts().contains(u8s("请确认是否删除 ?"))) << boxes.texts().join('|').toStdString();
    // The flag that suppresses the question has to be switched back even though the delete failed.
    // Left on, it would let the next delete run unasked.
    EXPECT_FALSE(list->Query->NoDeleteConfirm);
    // The kept row and the new one whose delete was refused.
    ASSERT_EQ(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID").size(), 2);

    // The list may still stand on the new row, and the check below is about the other one.
    ASSERT_TRUE(list->Query->Locate("FILE_RECORD_ID", kept));
    boxes.clear();
    boxes.answer(ui::MessageAnswer::No);
    testhelpers::clickButton(list.get(), u8s("删除[F7]"));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
    EXPECT_TRUE(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID").contains(kept));
    EXPECT_EQ(readFile(attachments::StoredCopyPath(kept)), "a");
}

TEST_F(AttachmentWindows, ViewExportAndDeleteFromTheList)
{
    auto list = openList("EMPLOYEE", TAttachmentKind::Document);
    addThroughStore(list.get(), source(u8s("报告.doc"), "report"));
    const QString id = "F261227110000";
    // Export is the first choice; it proposes the title.
    saveTo = fixture.filePath("out.doc");
    choice = 1;
    testhelpers::clickButton(list.get(), u8s("浏览电子文档"));
    // The two texts come in the order of the choice numbers, so 1 exports a document and 2 views
    // it.
    EXPECT_EQ(offered, (QStringList{u8s("导出电子文档"), u8s("浏览电子文档")}));
    EXPECT_EQ(proposedName, u8s("报告.doc"));
    EXPECT_EQ(readFile(saveTo), "report");
    EXPECT_EQ(boxes.texts().last(), u8s("电子文档成功导出到：") + saveTo);
    // View (also by F10 and by a double click) copies to the view folder under the title.
    choice = 2;
    // The key event goes straight to the list, which tests its key handling apart from the button.
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(list.get(), &f10);
    EXPECT_EQ(opened, QDir(attachments::ViewFolder()).filePath(u8s("报告.doc")));
    EXPECT_EQ(readFile(opened), "report");
    // A copy deleted outside the program is reported, nothing copied.
    QFile::remove(attachments::StoredCopyPath(id));
    opened.clear();
    // Calls the handler itself, which covers the double click without depending on where the row
    // is drawn.
    list->DBGridDblClick(list->DBGrid);
    EXPECT_EQ(boxes.texts().last(), u8s("\"报告.doc\"电子文档不存在"));
    // Nothing was handed to a program: the missing copy ends the command before the opening step.
    EXPECT_TRUE(opened.isEmpty());
    // No to the delete question keeps the row; Yes takes row and copy.
    QFile(source("x", "again")).copy(attachments::StoredCopyPath(id));
    boxes.answer(ui::MessageAnswer::No);
    testhelpers::clickButton(list.get(), u8s("删除[F7]"));
    EXPECT_EQ(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID"), QStringList{id});
    boxes.answer(ui::MessageAnswer::Yes);
    testhelpers::clickButton(list.get(), u8s("删除[F7]"));
    EXPECT_TRUE(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID").isEmpty());
    EXPECT_FALSE(QFile::exists(attachments::StoredCopyPath(id)));
    // The empty list: edit prompts, delete does nothing, the document view does nothing.
    boxes.clear();
    testhelpers::clickButton(list.get(), u8s("编辑[F6]"));
    testhelpers::clickButton(list.get(), u8s("删除[F7]"));
    testhelpers::clickButton(list.get(), u8s("浏览电子文档"));
    // Exactly one text for three commands: the prompt comes from the edit, while delete and view
    // stay silent on an empty document list.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有员工电子文档资料")});
}

TEST_F(AttachmentWindows, PicturesTakeBmpAndJpegOnlyAndShowInTheViewer)
{
    auto list = openList("EMPLOYEE", TAttachmentKind::Picture);
    EXPECT_EQ(list->windowTitle(), u8s("员工图片资料保存浏览窗口"));
    // Unlike the document list, an empty picture list answers the view command with a message.
    testhelpers::clickButton(list.get(), u8s("浏览图片"));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有保存的图片")});
    // The extension decides, whatever its case: "PHOTO.Jpg" and "scan.BMP" are taken, "photo.gif"
    // and a name without extension are refused. The content is not looked at, since these files
    // hold just their own names.
    const struct { const char *name; bool taken; } files[] = {
        {"photo.gif", false}, {"PHOTO.Jpg", true}, {"photo.jpeg", true}, {"scan.BMP", true}, {"noext", false}};
    for (const auto &f : files) {
        boxes.clear();
        // Saving is pressed for accepted files alone. A refused file leaves the title empty, so
        // the window is cancelled instead.
        addThroughStore(list.get(), source(f.name, f.name), f.taken);
        const QStringList titles = rows("QX_EMPLOYEE_MASTER_PICTURE_TABLE", "PICTURE_TITLE_NAME");
        EXPECT_EQ(titles.contains(f.name), f.taken) << f.name;
        if (!f.taken) {
            EXPECT_EQ(boxes.texts().value(0), u8s("图片格式必须是: BMP 、JPG 或 JPEG 格式")) << f.name;
        }
    }
    // The refused files left empty-titled rows, with no copy.
    EXPECT_EQ(QDir(attachments::DataFileFolder()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    choice = 1; // viewing comes first for pictures
    // Several rows are in the list by now, so the one to be viewed has to be made current first.
    ASSERT_TRUE(list->Query->Locate("PICTURE_TITLE_NAME", "PHOTO.Jpg"));
    testhelpers::clickButton(list.get(), u8s("浏览图片"));
    EXPECT_EQ(offered, (QStringList{u8s("浏览图片"), u8s("导出图片")}));
    // The viewer gets the copy in the view folder under the title, not the stored file that is
    // named by record id.
    EXPECT_EQ(opened, u8s("图片显示窗口|") + QDir(attachments::ViewFolder()).filePath("PHOTO.Jpg"));
}

// The real viewer shows the picture; its copy is gone once the viewer closes. A document no
// program opens is said so in the window.
TEST_F(AttachmentWindows, ViewedPictureCopyGoesWithTheViewerAndAnUnopenedDocumentIsTold)
{
    InstallComponentDialogs(); // the program's own viewer, as the start-up installs it
    // Removes the fixture's recording functions, so the real viewer runs. The choice and the file
    // dialog are put back right after, because they would wait for a user.
    ResetAttachmentDialogs();
    AttachmentDialogs().ChooseAction = [this](const QString &a, const QString &b, const QString &) {
        offered = {a, b};
        return choice;
    };
    AttachmentDialogs().ChooseOpenFile = [this](QWidget *, const QString &) { return nextFile; };
    auto list = openList("EMPLOYEE", TAttachmentKind::Picture);
    // A real JPEG, since this viewer decodes the file, unlike the recorder used in the other
    // tests.
    addThroughStore(list.get(), source("photo.jpg", testjpeg::makeJpeg(40, 30, 3)));
    choice = 1;
    QString viewerTitle;
    bool copyWhileShown = false;
    const QString copy = QDir(attachments::ViewFolder()).filePath("photo.jpg");
    // Set up before the click, because the viewer is modal and the click returns after it has
    // closed. Whether the copy exists while the picture is shown can be checked only from in here.
    testhelpers::whenModalShown([&](QDialog *viewer) {
        viewerTitle = viewer->windowTitle();
        copyWhileShown = QFile::exists(copy);
        viewer->reject();
    });
    testhelpers::clickButton(list.get(), u8s("浏览图片"));
    EXPECT_EQ(viewerTitle, u8s("图片显示窗口")) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(copyWhileShown);
    // The window takes the copy away as soon as the viewer returns.
    EXPECT_FALSE(QFile::exists(copy));
    // Only the user reaches the folder of the copies.
    EXPECT_EQ(QFileInfo(attachments::ViewFolder()).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());

    auto documents = openList("EMPLOYEE", TAttachmentKind::Document);
    addThroughStore(documents.get(), source(u8s("报告.xyz"), "report"));
    // False means that no program took the document; the window then has to name the title in its
    // message.
    AttachmentDialogs().OpenDocument = [](const QString &) { return false; };
    choice = 2;
    boxes.clear();
    testhelpers::clickButton(documents.get(), u8s("浏览电子文档"));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("系统中没有可以打开该电子文档的程序：报告.xyz")});
}

TEST_F(AttachmentWindows, ABrowseOnlyListStillViewsAndExports)
{
    db.exec("INSERT INTO QX_STOCK_MASTER_FILE_TABLE (BILL_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER) "
            "VALUES ('B1', 'SEF1', 'bill.pdf', 1)");
    // QFile::copy does not create folders, so "DataFile" must exist before the copy is put there
    // by hand.
    QDir(DataFolder).mkdir("DataFile");
    QFile(source("bill.pdf", "pdf")).copy(attachments::StoredCopyPath("SEF1"));
    StockBillIdCaption = u8s("单据编号");
    StockBillDateCaption = u8s("单据日期");
    auto list = std::make_unique<TAttachmentListForm>(AttachmentMember("STOCK", TAttachmentKind::Document));
    list->OwnerKey = "B1";
    list->HeadingText1 = "CG001";
    list->HeadingText2 = "2026-12-01";
    // Set before the window is shown, so the buttons are already disabled when it appears.
    list->SetBrowseOnly();
    list->show();
    testhelpers::processEvents();
    EXPECT_EQ(list->Label24->Caption(), u8s("单据编号:CG001  单据日期:2026-12-01"));
    for (const char *b : {"新增[F5]", "编辑[F6]", "删除[F7]"})
        EXPECT_FALSE(testhelpers::findButton(list.get(), u8s(b))->isEnabled()) << b;
    // The keys could reach the commands without going through the disabled buttons, so they are
    // tested on their own. The row must still be there afterwards.
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7}) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list.get(), &e);
    }
    EXPECT_EQ(rows("QX_STOCK_MASTER_FILE_TABLE", "FILE_RECORD_ID"), QStringList{"SEF1"});
    choice = 2;
    list->DBGridDblClick(list->DBGrid);
    EXPECT_EQ(readFile(opened), "pdf");
    // The bill captions are globals and would otherwise reach the headings of later tests.
    ResetOwnerCaptions();
}

TEST_F(AttachmentWindows, StoredIdsOrTitlesThatLeaveTheFolderTouchNothing)
{
    QDir(DataFolder).mkdir("DataFile");
    // Lies one level above "DataFile", where the record id '../victim' would lead. The two rows
    // split the cases: the first has a bad id, the second a good id with a bad title.
    QFile(source("victim", "keep")).copy(fixture.filePath("victim"));
    db.exec("INSERT INTO QX_EMPLOYEE_MASTER_FILE_TABLE (EMPLOYEE_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER) "
            "VALUES ('E1', '../victim', 'a.txt', 1), ('E1', 'F2', '../../victim', 2)");
    QFile(source("f2", "f2")).copy(attachments::StoredCopyPath("F2"));
    auto list = openList("EMPLOYEE", TAttachmentKind::Document);
    choice = 2;
    // The bad id has no valid copy path, so the list reports the document as absent and reads
    // nothing outside the folder.
    list->ViewOrExport();
    EXPECT_EQ(boxes.texts().last(), u8s("\"a.txt\"电子文档不存在"));
    list->Query->Next();
    // Here the stored copy exists, but the title cannot name a file in the view folder, so the
    // message is the one for a failed copy.
    list->ViewOrExport();
    EXPECT_EQ(boxes.texts().last(), u8s("电子文档复制错误"));
    list->Query->First();
    boxes.answer(ui::MessageAnswer::Yes);
    // A row with a bad id can still be deleted; the file its id points to has to stay.
    testhelpers::clickButton(list.get(), u8s("删除[F7]"));
    EXPECT_EQ(readFile(fixture.filePath("victim")), "keep");
    EXPECT_EQ(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID"), QStringList{"F2"});
}

} // namespace

namespace {

TEST_F(AttachmentWindows, ScreenshotsOfADocumentListAndAPictureStoreWindow)
{
    db.exec("INSERT INTO QX_EMPLOYEE_MASTER_FILE_TABLE (EMPLOYEE_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER, NOTE, CREATE_NAME, CREATE_DATE) "
            "VALUES ('E1', 'F1', '合同.doc', 1, '年度合同', '张三', '2026-12-01'), ('E1', 'F2', '报价单.xls', 2, '', '张三', '2026-12-02')");
    auto list = openList("EMPLOYEE", TAttachmentKind::Document);
    // A fixed size, so the picture does not depend on the window's default.
    testhelpers::showSized(list.get(), 790, 450);
    EXPECT_FALSE(testhelpers::grabToPng(list.get(), "attachment_document_list").isEmpty());
    db.exec("INSERT INTO QX_EMPLOYEE_MASTER_PICTURE_TABLE (EMPLOYEE_RECORD_ID, PICTURE_RECORD_ID, PICTURE_TITLE_NAME, PICTURE_ORDER, NOTE) "
            "VALUES ('E1', 'G1', 'photo.jpg', 1, '工作照')");
    auto pictures = openList("EMPLOYEE", TAttachmentKind::Picture);
    QString shot;
    inStore([&](TAttachmentStoreForm *s) {
        testhelpers::processEvents();
        // Taken inside the action, while the store window is still open, and checked after it has
        // closed.
        shot = testhelpers::grabToPng(s, "attachment_picture_store");
        EXPECT_EQ(s->windowTitle(), u8s("员工图片保存窗口"));
        EXPECT_EQ(s->Label24->Caption(), u8s("销售部 李四"));
        EXPECT_EQ(s->QXDBComboEdit1->text(), "photo.jpg");
        testhelpers::clickButton(s, u8s("取消[F9]"));
    });
    testhelpers::clickButton(pictures.get(), u8s("编辑[F6]"));
    EXPECT_FALSE(shot.isEmpty());
}

// The store window: 807 x 177, its buttons in two rows of the bottom panel, and 160 from the
// top again when it is restored from the minimised state.
TEST_F(AttachmentWindows, TheStoreWindowPlacesItsButtonsInTwoRows)
{
    db.exec("INSERT INTO QX_EMPLOYEE_MASTER_FILE_TABLE (EMPLOYEE_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER) "
            "VALUES ('E1', 'F1', '合同.doc', 1)");
    // The name of a button and its place within the panel. Columns are 76 apart and rows 27, the
    // size of a button, so 214 + 76 = 290 and 6 + 27 = 33 leave no gaps.
    struct Place
    {
        const char *button;
        int left, top;
    };
    const Place places[] = {{"Button_add", 214, 6},    {"button_edit", 290, 6},   {"button_delete", 366, 6},
                            {"button_save", 442, 6},   {"button_cancel", 518, 6}, {"button1_first", 214, 33},
                            {"button1_prior", 290, 33}, {"button1_next", 366, 33}, {"button1_last", 442, 33},
                            {"button_close", 518, 33}};
    auto list = openList("EMPLOYEE", TAttachmentKind::Document);
    bool ran = false;
    inStore([&](TAttachmentStoreForm *s) {
        ran = true;
        testhelpers::processEvents();
        EXPECT_EQ(s->size(), QSize(807, 177));
        EXPECT_EQ(s->QXChild->RestoreTop, 160);
        // The panel fills the lowest 64 pixels of the window: its top is 177 - 64 = 113.
        EXPECT_EQ(s->Panel2->geometry(), QRect(0, 177 - 64, 807, 64));
        for (const Place &p : places) {
            auto *b = s->Panel2->findChild<QPushButton *>(p.button);
            // A missing button ends this action and not the whole test; inStore then closes the
            // window.
            ASSERT_TRUE(b) << p.button;
            EXPECT_TRUE(b->isVisible()) << p.button;
            EXPECT_EQ(b->geometry(), QRect(p.left, p.top, 76, 27)) << p.button;
        }
        EXPECT_FALSE(s->Button_Print->isVisible());
        EXPECT_FALSE(s->button_Ok->isVisible());
        // An empty list means that the helper found nothing wrong with the layout of the panel.
        EXPECT_EQ(testhelpers::buttonPanelFaults(s->Panel2), QStringList());
        // The edits stay above the buttons.
        EXPECT_LE(s->QXDBEdit2->mapTo(s, QPoint(0, s->QXDBEdit2->height())).y(), s->Panel2->y());
        testhelpers::grabToPng(s, "attachment_document_store");
        testhelpers::clickButton(s, u8s("取消[F9]"));
    });
    testhelpers::clickButton(list.get(), u8s("编辑[F6]"));
    EXPECT_TRUE(ran);
}

} // namespace

namespace {

TEST_F(AttachmentWindows, APictureTooLargeToDecodeGivesTheViewersMessages)
{
    // A BMP header claiming 60,000 x 60,000 pixels over a few bytes.
    QByteArray bmp(54, '\0');
    // The bytes not set here stay zero from the constructor, which matters for the upper halves of
    // the width and the height.
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[10] = 54;
    bmp[14] = 40;
    // Writes the same number at both places, low byte first: 60000 is 0xEA60, so 0x60 goes to 18
    // and 0xEA to 19.
    for (int at : {18, 22}) {
        bmp[at] = char(60000 & 0xff);
        bmp[at + 1] = char(60000 >> 8);
    }
    bmp[26] = 1;
    bmp[28] = 24;
    // A few bytes in place of the pixels. The claimed size would need more than 10 GB at 24 bits a
    // pixel, so the load has to fail without such a buffer.
    bmp += QByteArray(64, '\x7f');
    db.exec("INSERT INTO QX_EMPLOYEE_MASTER_PICTURE_TABLE (EMPLOYEE_RECORD_ID, PICTURE_RECORD_ID, PICTURE_TITLE_NAME, PICTURE_ORDER) "
            "VALUES ('E1', 'G1', 'huge.bmp', 1)");
    QDir(DataFolder).mkdir("DataFile");
    QFile(source("huge.bmp", bmp)).copy(attachments::StoredCopyPath("G1"));
    // The real viewer has to run here, because the messages checked below come from its attempt to
    // load the file.
    ResetAttachmentDialogs();
    AttachmentDialogs().ChooseAction = [](const QString &, const QString &, const QString &) { return 1; };
    auto list = openList("EMPLOYEE", TAttachmentKind::Picture);
    testhelpers::clickButton(list.get(), u8s("浏览图片"));
    // Two messages, in this order: first that loading failed, then that the file could not be
    // opened.
    EXPECT_EQ(boxes.texts(), (QStringList{u8s("图形文件装载过程发生错误"), u8s("图片文件打开错误")}));
}

} // namespace

namespace {

TEST_F(AttachmentWindows, ProviderListsFindWithBoundConditionsOverTheirOwnersRows)
{
    db.exec("INSERT INTO QX_PROVIDER_MASTER_FILE_TABLE (PROVIDER_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER) "
            "VALUES ('V1', '1', '合同.doc', 1), ('V1', '2', '报价.xls', 2), ('V2', '3', '合同.doc', 1)");
    // Built by hand and not by openList, since this list belongs to V1 and needs no heading texts.
    auto list = std::make_unique<TAttachmentListForm>(AttachmentMember("PROVIDER", TAttachmentKind::Document));
    list->OwnerKey = "V1";
    list->show();
    testhelpers::processEvents();
    EXPECT_EQ(list->button_find->text(), u8s("查找[F10]"));
    EXPECT_EQ(list->button_View->text(), u8s("浏览电子文档"));
    // Hides the fixture's field of the same name; in this test it holds the fields on offer for a
    // search, as name and type.
    QStringList offered;
    for (const TFieldsData &f : list->FindFields)
        offered << f.DisplayName + "/" + f.FindType;
    EXPECT_EQ(offered, (QStringList{u8s("文档题目/T"), u8s("备注/T"), u8s("建档人员/T"), u8s("建档日期/D"),
                                    u8s("修改人员/T"), u8s("修改日期/D")}));
    // The SQL holds a place for the value, and the value travels apart from it. "%合同%" finds 1 row
    // although V2 has the same title, because the condition is added to that of the owner. An
    // empty condition gives V1's 2 rows.
    const struct { const char *sql; QVariantList values; int rows; } finds[] = {
        {"(FILE_TITLE_NAME LIKE ?)", {u8s("%合同%")}, 1},
        {"(FILE_TITLE_NAME = ?)", {"x' OR '1'='1"}, 0}, // a value is never SQL
        {"", {}, 2},
    };
    for (const auto &f : finds) {
        // The condition is read when the list is opened, so it has to be set before OpenList.
        list->FindCondition = TSqlCondition(QString::fromUtf8(f.sql), f.values);
        list->OpenList();
        EXPECT_EQ(list->Query->RecordCount(), f.rows) << f.sql;
    }
    list->FindCondition = TSqlCondition("(FILE_TITLE_NAME = ?)", {"none"});
    list->OpenList();
    // The owner has rows, but the search found none. The edit command goes by what the list shows
    // and prompts as for an empty list.
    testhelpers::clickButton(list.get(), u8s("编辑[F6]"));
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有电子文档资料")});
}

} // namespace

#include "attachments/windows/AttachmentOpener.h"
#include "platform/data/Query.h"

#include <QPushButton>
#include <QTest>

namespace {

// A small stand-in for a payment window: its list of payments and its document button.
struct PaymentWindow
{
    // Declared before the button, because fields are built in this order and the button takes the
    // window as its parent. The window also destroys the button.
    QWidget window;
    QPushButton *button = new QPushButton(u8s("相关电子文档资料"), &window);
    TQuery payments;
    PaymentWindow()
    {
        // The payment joined with its provider, as the payment window lists it.
        payments.SQL().SetText("SELECT M.*, P.PROVIDER_NAME FROM QX_STOCK_PAY_MONEY_TABLE M LEFT JOIN "
                               "QX_PROVIDER_TABLE P ON P.PROVIDER_RECORD_ID = M.PROVIDER_RECORD_ID "
                               "ORDER BY M.STOCK_PAY_RECORD_ID");
        payments.Open();
    }
    // Describes the opening from the current payment. With no payments the key and the headings
    // stay empty, since there is no current row to read them from.
    TAttachmentOpening opening(bool browseOnly)
    {
        TAttachmentOpening o;
        o.Button = button;
        o.OwnerRows = &payments;
        o.Refusal = u8s("没有产品采购付款记录,不能有产品采购付款相关电子文档");
        o.OwnerKey = payments.IsEmpty() ? QString() : payments.FieldByName("STOCK_PAY_RECORD_ID")->AsString();
        o.HeadingText1 = payments.IsEmpty() ? QString() : payments.FieldByName("PROVIDER_NAME")->AsString();
        o.HeadingText2 = payments.IsEmpty() ? QString() : payments.FieldByName("STOCK_PAY_DATE")->AsString();
        o.Rights.Add = o.Rights.Edit = o.Rights.Delete = true;
        o.BrowseOnly = browseOnly;
        return o;
    }
};

TEST_F(AttachmentWindows, OwnerWindowsOpenTheirListWithTheButtonHeldAndRefuseAnEmptyList)
{
    // Runs on an empty payment table first, then on one payment, opened once with full rights and
    // once for browsing.
    const TAttachmentMember &m = AttachmentMember("STOCK_MONEY", TAttachmentKind::Document);
    {
        PaymentWindow w;
        // The table has no rows yet, so the opening is refused with the owner window's own text,
        // and no list is shown.
        EXPECT_FALSE(OpenAttachmentList(m, w.opening(false)));
        EXPECT_EQ(boxes.texts(), QStringList{u8s("没有产品采购付款记录,不能有产品采购付款相关电子文档")});
    }
    db.exec("INSERT INTO QX_STOCK_PAY_MONEY_TABLE (PROVIDER_RECORD_ID, STOCK_PAY_RECORD_ID, STOCK_PAY_DATE) "
            "VALUES ('V1', 'P1', '2026-12-01')");
    StockPayDateCaption = u8s("付款日期");
    // The window is made anew in each pass, so its query and its button start fresh.
    for (bool browseOnly : {false, true}) {
        PaymentWindow w;
        bool held = false, addable = false;
        QString heading;
        testhelpers::whenModalShown([&](QDialog *d) {
            // Read while the list is open. The button has to be held, so that a second list cannot
            // be opened over the first, and it must be released again after the return.
            held = !w.button->isEnabled();
            auto *list = qobject_cast<TAttachmentListForm *>(d);
            ASSERT_NE(list, nullptr);
            heading = list->Label24->Caption();
            addable = list->button_add->isEnabled();
            d->reject();
        });
        EXPECT_TRUE(OpenAttachmentList(m, w.opening(browseOnly)));
        EXPECT_TRUE(held);
        EXPECT_TRUE(w.button->isEnabled());
        // The rights are the same in both passes, so the browse-only setting alone takes the add
        // command away.
        EXPECT_EQ(addable, !browseOnly);
        // A payment without provider name: the date alone.
        EXPECT_EQ(heading, u8s("付款日期:2026-12-01"));
    }
    ResetOwnerCaptions();
}

} // namespace

namespace {

TEST_F(AttachmentWindows, CopiesLeftAsideByAnInterruptedRunGoBackToTheirRows)
{
    db.exec("INSERT INTO QX_EMPLOYEE_MASTER_FILE_TABLE (EMPLOYEE_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER) "
            "VALUES ('E1', 'F1', 'a.txt', 1)");
    const QDir files(attachments::DataFileFolder());
    // Builds by hand what an interrupted delete leaves: copies in the set-aside folder, one whose
    // row still exists and one whose row is gone.
    QDir().mkpath(files.filePath(".deleting"));
    QFile(source("a", "kept")).copy(files.filePath(".deleting/F1"));
    QFile(source("b", "gone")).copy(files.filePath(".deleting/F9")); // its row was deleted
    // Opening the list is what triggers the recovery; no other call is made before the checks.
    auto list = openList("EMPLOYEE", TAttachmentKind::Document);
    EXPECT_EQ(readFile(attachments::StoredCopyPath("F1")), "kept");
    // F1 is back under its id, F9 is dropped because no row claims it, and the set-aside folder
    // itself has gone too. Hidden has to be in the filter to show that.
    EXPECT_EQ(files.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"F1"});
}

} // namespace

namespace {

TEST_F(AttachmentWindows, TheAddFlagAloneEnablesAddEditAndDelete)
{
    const TAttachmentMember &m = AttachmentMember("STOCK_MONEY", TAttachmentKind::Document);
    db.exec("INSERT INTO QX_STOCK_PAY_MONEY_TABLE (PROVIDER_RECORD_ID, STOCK_PAY_RECORD_ID, STOCK_PAY_DATE) "
            "VALUES ('V1', 'P1', '2026-12-01')");
    // Edit and delete need a row to act on, so the list must not be empty.
    db.exec("INSERT INTO QX_STOCK_MONEY_MASTER_FILE_TABLE (STOCK_PAY_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, "
            "FILE_ORDER) VALUES ('P1', 'SMF1', '', 1)");
    struct Case
    {
        // The rights handed to the opening, followed by whether the three buttons are expected to
        // be enabled.
        bool add, edit, del;
        bool enabled;
    };
    // Edit and delete rights of the opener are not read: the add flag decides all three.
    const Case cases[] = {{false, true, true, false}, {true, false, false, true}};
    for (const Case &c : cases) {
        PaymentWindow w;
        TAttachmentOpening o = w.opening(false);
        // Clears the rights that opening() switches on, so the three flags of the case are the
        // ones that count.
        o.Rights = TRightData{};
        o.Rights.Add = c.add;
        o.Rights.Edit = c.edit;
        o.Rights.Delete = c.del;
        QStringList enabled;
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *list = qobject_cast<TAttachmentListForm *>(d);
            ASSERT_NE(list, nullptr);
            for (QPushButton *b : {list->button_add, list->button_edit, list->button_delete})
                if (b->isEnabled())
                    enabled << b->text();
            // The second case has no delete right, yet the delete must go through. It comes last
            // because it removes the one row that both cases need.
            if (c.enabled) {
                boxes.answer(ui::MessageAnswer::Yes);
                testhelpers::clickButton(list, u8s("删除[F7]"));
            }
            d->reject();
        });
        EXPECT_TRUE(OpenAttachmentList(m, o));
        const QStringList all{u8s("新增[F5]"), u8s("编辑[F6]"), u8s("删除[F7]")};
        EXPECT_EQ(enabled, c.enabled ? all : QStringList()) << c.add;
    }
    // Shows that the enabled button really deletes and is not merely drawn as enabled.
    EXPECT_TRUE(rows("QX_STOCK_MONEY_MASTER_FILE_TABLE", "FILE_RECORD_ID").isEmpty());
}

TEST_F(AttachmentWindows, EachMembersDoubleClickAndStoreWindowPlace)
{
    // The partner and partner sub-record lists leave the double click without effect; the bill and
    // payment store windows are taller and keep their place when restored.
    const QStringList noDoubleClick{"PROVIDER", "PTRUCK", "PDEMAND", "CLIENT", "CTRUCK", "CDEMAND"};
    const QStringList bills{"STOCK", "STOCK_MONEY", "SELL", "SELL_MONEY"};
    // Neither viewing nor exporting is chosen. The test needs to know whether the question was
    // asked, not what follows from it.
    choice = 0;
    for (const TAttachmentMember &m : AttachmentMembers()) {
        const QString name = m.Stem + (m.IsPicture() ? "/picture" : "/document");
        // Gives the member's table one titled row without a stored file, enough for the question
        // and for the edit command.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('O1', 'X1', 'a.jpg', 1)")
                    .arg(m.Table(), m.Owner().OwnerColumn, m.IdColumn(), m.TitleColumn(), m.OrderColumnName()));
        auto list = openList(m.Stem.toLatin1().constData(), m.Kind, "O1");
        offered.clear();
        // The middle of the first cell in viewport coordinates, which is where the mouse events
        // below are sent.
        const QPoint row = list->DBGrid->visualRect(list->DBGrid->model()->index(0, 0)).center();
        QTest::mouseClick(list->DBGrid->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->DBGrid->viewport(), Qt::LeftButton, {}, row);
        // True on both sides for the members in noDoubleClick and false on both for the rest, so
        // one check covers the two groups.
        EXPECT_EQ(offered.isEmpty(), noDoubleClick.contains(m.Stem)) << name.toStdString();
        // The heading: red 楷体 in the design's windows, black 13-pixel 宋体 in the partners' own
        // lists and the sub-record picture lists.
        const QFont font = list->Label24->font();
        const QColor ink = list->Label24->palette().color(QPalette::WindowText);
        if (font.family() == u8s("楷体_GB2312")) {
            EXPECT_EQ(ink, QColor(Qt::red)) << name.toStdString();
        } else if (font.pixelSize() == 13) {
            EXPECT_EQ(ink, QColor(Qt::black)) << name.toStdString();
        }
        // The 13-pixel heading belongs to partner members, in their picture lists and in their
        // document lists that are not short. The equality also demands that other lists do not
        // have it.
        EXPECT_EQ(font.pixelSize() == 13, noDoubleClick.contains(m.Stem) && (m.IsPicture() || !m.ShortList))
            << name.toStdString();
        if (m.Stem == "PROVIDER" && !m.IsPicture())
            testhelpers::grabToPng(list.get(), "attachment_provider_document_list");
        bool ran = false;
        // The action just measures. It leaves the window open, and inStore cancels and closes it.
        inStore([&](TAttachmentStoreForm *s) {
            ran = true;
            // A bill or payment window is 183 high and has a restore top of 0; the others are 177
            // high with 160.
            EXPECT_EQ(s->size(), QSize(807, bills.contains(m.Stem) ? 183 : 177)) << name.toStdString();
            EXPECT_EQ(s->QXChild->RestoreTop, bills.contains(m.Stem) ? 0 : 160) << name.toStdString();
        });
        testhelpers::clickButton(list.get(), u8s("编辑[F6]"));
        EXPECT_TRUE(ran) << name.toStdString();
    }
}

TEST_F(AttachmentWindows, ACopyThatCannotBeSetAsideDoesNotHoldBackTheRowsDelete)
{
    auto list = openList("EMPLOYEE", TAttachmentKind::Document);
    addThroughStore(list.get(), source("a.txt", "a"));
    const QString id = "F261227110000";
    // A file where the folder for set-aside copies would go: the copy cannot be moved there.
    QFile blocker(QDir(attachments::DataFileFolder()).filePath(".deleting"));
    // Opening for writing creates the empty file. A folder of the same name can then not be made,
    // so the move of the copy fails for real, without a hook.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    testhelpers::clickButton(list.get(), u8s("删除[F7]"));
    // Just the usual question: the copy that could not be moved is not reported to the user.
    EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
    EXPECT_TRUE(rows("QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID").isEmpty());
    EXPECT_TRUE(list->Query->IsEmpty());
    // The row is gone and its copy stays behind under the old id. This differs from the delete of
    // an owner, where a copy that cannot be set aside stops the whole delete.
    EXPECT_EQ(readFile(attachments::StoredCopyPath(id)), "a");
}

} // namespace
