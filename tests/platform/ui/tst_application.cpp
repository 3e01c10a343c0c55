/*
 * Checks that exceptions thrown in slots, timers and event handlers end up in one process-wide
 * handler while the event loop keeps running, and that Qt's own file dialog appears in Chinese.
 * The exception tests swap that handler for their own and must put the previous one back, since
 * all tests share the application object. Tests with a modal dialog register a callback first,
 * because the call that opens the dialog returns only after the callback has closed it. The
 * Chinese texts, once installed, stay for the rest of the process, so the check of the English
 * ones comes before the installation.
 */
#include "platform/ui/Application.h"
#include "platform/base/Exceptions.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QEventLoop>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// An exception that escapes a plain slot unwinds through Qt's widget code, which is built
// without exception support and skips its clean-ups: a few bytes of the mouse event are lost.
// That is the cost of the net, not a leak of ours; handlers connected through ui::handled lose
// nothing (checked below without this).
struct UnwindsThroughQt
{
    // Allocations made between the two calls are not reported as leaks. The calls must stay
    // paired, which the scope of the object ensures even when an assertion returns early.
    UnwindsThroughQt() { __lsan_disable(); }
    ~UnwindsThroughQt() { __lsan_enable(); }
};
#else
// Stands in when the address sanitizer is off, so the tests need no conditions of their own. The
// written-out constructor and destructor keep compilers from warning about an unused variable.
struct UnwindsThroughQt
{
    UnwindsThroughQt() {}
    ~UnwindsThroughQt() {}
};
#endif

namespace {

// Holds copies of the texts, because the exception itself is gone once the handler returns. The
// tests only compare `sender` and never follow it.
struct Caught
{
    QObject *sender = nullptr;
    QString className;
    QString message;
};

// Installs a recording handler for one test and puts the previous one back.
class RecordingHandler
{
public:
    // The previous handler is fetched in the initialiser list, before the body replaces it. The
    // new handler captures `this`, so the object has to stay where it was built until its
    // destructor has taken the handler out again.
    RecordingHandler() : m_previous(ui::Application::exceptionHandler())
    {
        ui::Application::setExceptionHandler([this](QObject *sender, const std::exception &e) {
            caught.append({sender, base::exceptionClassName(e), base::exceptionMessage(e)});
        });
    }
    ~RecordingHandler() { ui::Application::setExceptionHandler(m_previous); }
    QList<Caught> caught;

private:
    ui::Application::ExceptionHandler m_previous;
};

} // namespace

TEST(Application, TestProgramsRunOnTheProgramsApplicationObject)
{
    ASSERT_NE(ui::Application::instance(), nullptr);
}

TEST(Application, ExceptionInAClickHandlerReachesTheHandlerAndTheLoopGoesOn)
{
    UnwindsThroughQt unwinds; // from the start: the lost pieces may be older than the click
    RecordingHandler handler;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("保存"));
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks]() {
        ++clicks;
        // Only the first click throws. The second must get through normally, which shows that
        // neither the button nor the loop was left in a broken state.
        if (clicks == 1)
            throw EConvertError(QStringLiteral("'2004-13-45' is not a valid date"));
    });
    testhelpers::showSized(&window, 200, 80);

    // Clicked from inside a running event loop, as a user would.
    QEventLoop loop;
    // The three timers run in order inside the loop: a click at 0 ms, a click at 20 ms and the end
    // at 40 ms. If the first exception ended the loop, the second click would never be counted.
    QTimer::singleShot(0, [&]() { QTest::mouseClick(button, Qt::LeftButton); });
    QTimer::singleShot(20, [&]() { QTest::mouseClick(button, Qt::LeftButton); });
    QTimer::singleShot(40, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_EQ(handler.caught.size(), 1);
    EXPECT_EQ(handler.caught[0].className, "EConvertError");
    EXPECT_EQ(handler.caught[0].message, "'2004-13-45' is not a valid date");
    EXPECT_EQ(handler.caught[0].sender, button);
    EXPECT_EQ(clicks, 2) << "the button works again after the exception";
}

TEST(Application, ExceptionsOfEveryKindAreCaught)
{
    RecordingHandler handler;
    QObject target;
    QTimer::singleShot(0, &target, []() { throw std::runtime_error("plain"); });
    // An int is no std::exception, yet the handler takes only that type. It therefore arrives
    // wrapped, under the class name "Exception". The checks below go by position and rely on the
    // timers firing in the order they were started.
    QTimer::singleShot(0, &target, []() { throw 42; });
    QTimer::singleShot(0, &target, []() { Abort(); });
    testhelpers::processEvents();

    ASSERT_EQ(handler.caught.size(), 3);
    EXPECT_EQ(handler.caught[0].className, "std::runtime_error");
    EXPECT_EQ(handler.caught[0].message, "plain");
    EXPECT_EQ(handler.caught[1].className, "Exception");
    EXPECT_EQ(handler.caught[2].className, "EAbort");
}

TEST(Application, ExceptionInACloseHandlerRefusesTheClose)
{
    RecordingHandler handler;
    struct Refusing : QWidget
    {
        void closeEvent(QCloseEvent *) override { Abort(); }
    } window;
    testhelpers::showSized(&window, 100, 100);
    // close() delivers its event directly, so the exception has already been handled when it
    // returns. The event counts as refused: close() gives false and the window stays open.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(handler.caught.size(), 1);
    EXPECT_EQ(handler.caught[0].className, "EAbort");
}

TEST(Application, DefaultHandlerIsSilentOnAbortAndShowsOtherErrors)
{
    auto previous = ui::Application::exceptionHandler();
    // An empty function selects the built-in handling, which is what this test is about.
    ui::Application::setExceptionHandler({});
    testhelpers::MessageResponder boxes;
    QObject target;
    QTimer::singleShot(0, &target, []() { Abort(); });
    QTimer::singleShot(0, &target, []() { throw ERangeError(QStringLiteral("超出范围")); });
    testhelpers::processEvents();
    // Put back before the first ASSERT, since a failing ASSERT leaves the function at once and the
    // following tests would run with the wrong handler.
    ui::Application::setExceptionHandler(previous);

    // Two exceptions but one box: the EAbort must pass without a message, and only the range error
    // is shown.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "超出范围");
    EXPECT_EQ(boxes.last().icon, ui::MessageIcon::Error);
}

TEST(Application, AHandlerThatRaisesDoesNotStopTheProgram)
{
    auto previous = ui::Application::exceptionHandler();
    int calls = 0;
    ui::Application::setExceptionHandler([&calls](QObject *, const std::exception &) {
        ++calls;
        throw std::logic_error("handler failed");
    });
    QObject target;
    QTimer::singleShot(0, &target, []() { throw EDatabaseError(QStringLiteral("x")); });
    testhelpers::processEvents();
    ui::Application::setExceptionHandler(previous);
    // Exactly one call: the exception thrown by the handler is not passed to the handler again,
    // which could go on without end.
    EXPECT_EQ(calls, 1);
}

TEST(Application, ExceptionInsideAModalDialogKeepsTheDialogRunning)
{
    UnwindsThroughQt unwinds;
    RecordingHandler handler;
    QDialog dialog;
    auto *button = new QPushButton(QStringLiteral("确定"), &dialog);
    QObject::connect(button, &QPushButton::clicked, []() { Abort(); });
    testhelpers::whenModalShown([button](QDialog *dlg) {
        QTest::mouseClick(button, Qt::LeftButton);
        // The accept comes from a timer 10 ms after the failing click, so it can only happen if
        // the dialog's own loop is still running. An exception that ended the dialog early would
        // not give the result Accepted.
        QTimer::singleShot(10, dlg, &QDialog::accept);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(handler.caught.size(), 1);
    EXPECT_EQ(handler.caught[0].className, "EAbort");
}

TEST(Application, HandledSlotsPassTheirExceptionsWithoutUnwindingThroughQt)
{
    RecordingHandler handler;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("删除"));
    auto *check = new QPushButton(QStringLiteral("审核"));
    check->setCheckable(true);
    layout->addWidget(button);
    layout->addWidget(check);
    int after = 0;
    bool seen = false;
    // The wrapper catches inside the slot, so nothing is thrown through Qt's signal code and the
    // leak guard of the earlier tests is not needed. Its first argument is the object reported as
    // sender.
    QObject::connect(button, &QPushButton::clicked,
                     ui::handled(button, []() { throw EDatabaseError(QStringLiteral("x")); }));
    // The handler may take the signal's arguments, or fewer.
    QObject::connect(check, &QPushButton::toggled, ui::handled(check, [&seen](bool on) {
                         seen = on;
                         Abort();
                     }));
    // Connected after the throwing slot, and Qt calls slots in the order of connection. An
    // exception escaping the first would skip this one and leave `after` at 0.
    QObject::connect(button, &QPushButton::clicked, [&after]() { ++after; });
    testhelpers::showSized(&window, 200, 100);

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_EQ(handler.caught.size(), 2);
    EXPECT_EQ(handler.caught[0].className, "EDatabaseError");
    EXPECT_EQ(handler.caught[0].sender, button);
    EXPECT_EQ(handler.caught[1].className, "EAbort");
    EXPECT_TRUE(seen);
    EXPECT_EQ(after, 1) << "the signal's other handlers still run";
}

// ---- Qt's own dialogs in Chinese ------------------------------------------------------------

namespace {

// The texts of a file dialog's buttons and labels, as shown.
QStringList fileDialogTexts(QFileDialog *dialog)
{
    QStringList texts;
    // Needs Qt's own dialog, which contains a button box. Buttons are read whether visible or not,
    // but labels only when visible, so a dialog that was never shown gives just its button texts.
    for (QAbstractButton *b : dialog->findChildren<QDialogButtonBox *>().value(0)->buttons())
        texts << b->text();
    for (QLabel *l : dialog->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty())
            texts << l->text();
    return texts;
}

} // namespace

TEST(QtTexts, FileDialogButtonsReadChineseOnceTheTranslationIsInstalled)
{
    // Without the translation (a folder that has none) Qt's texts stay English, quietly.
    EXPECT_FALSE(ui::installChineseQtTexts(QStringLiteral(DUZAZOR_TEST_DATA_DIR) + "/none"));
    // Native dialogs are switched off even when no translation was found, so the dialog built next
    // is Qt's own in either case.
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    {
        QFileDialog english;
        EXPECT_TRUE(fileDialogTexts(&english).join('|').contains("&Open"));
    }

    ASSERT_TRUE(ui::installChineseQtTexts()) << "qt6-translations-l10n is not installed";
    EXPECT_TRUE(ui::installChineseQtTexts()); // once is enough

    // The dialog the program's open and save commands get: Qt's own, in Chinese.
    QStringList texts;
    testhelpers::whenModalShown([&](QDialog *d) {
        auto *files = qobject_cast<QFileDialog *>(d);
        ASSERT_NE(files, nullptr) << "not Qt's own file dialog";
        files->resize(640, 400);
        // Lets the resize and the layout take effect before the texts are read and the picture is
        // taken.
        QCoreApplication::processEvents();
        texts = fileDialogTexts(files);
        QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
        files->grab().save(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath("file-dialog-zh.png"));
        d->reject();
    });
    // Blocks until the callback rejects the dialog, and a rejected dialog returns an empty name.
    EXPECT_TRUE(QFileDialog::getOpenFileName(nullptr, QString(), QDir::tempPath()).isEmpty());
    const QString all = texts.join('|');
    EXPECT_TRUE(all.contains(QStringLiteral("打开"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("取消"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("查找范围"))) << all.toStdString(); // "Look in"
    EXPECT_TRUE(all.contains(QStringLiteral("文件名称"))) << all.toStdString(); // "File name"
    EXPECT_FALSE(all.contains("Cancel")) << all.toStdString();
    EXPECT_FALSE(all.contains("Look in")) << all.toStdString();
}

// Under a desktop whose locale is not Chinese, the file dialog's list reads as under a Chinese
// one: a folder's kind, a file's size and every modification date; the name column shows a
// backup's whole name.
TEST(QtTexts, FileDialogListReadsChineseWhateverTheDesktopsLocale)
{
    if (QLocale::system().language() == QLocale::Chinese)
        GTEST_SKIP() << "the desktop's own locale is Chinese: run under LANG=C to see the dialog mended";
    ASSERT_TRUE(ui::installChineseQtTexts()) << "qt6-translations-l10n is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A fixed time makes the expected date a constant. The seconds do not appear in the short
    // format, which shows 05:03.
    const QDateTime stamp(QDate(2026, 12, 29), QTime(5, 3, 25));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("旧备份")));
    const QString backup = QStringLiteral("陈记五金批发商行vezevo2026-12-29 05.03备份文件");
    struct Entry
    {
        QString name;
        qint64 bytes;
    } entries[] = {{backup, 195200}, {QStringLiteral("说明.txt"), 512}};
    for (const Entry &e : entries) {
        QFile f(QDir(dir.path()).filePath(e.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(int(e.bytes), 'x'));
        ASSERT_TRUE(f.flush()); // a write at the close would stamp the file again
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    QMap<QString, QStringList> rows; // name -> size, kind, date
    QStringList cut; // texts wider than their column
    bool onScreen = false;
    testhelpers::whenModalShown([&](QDialog *d) {
        auto *files = qobject_cast<QFileDialog *>(d);
        ASSERT_NE(files, nullptr);
        auto *view = files->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel *shown = view->model();
        // The folder is read after the show.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown->rowCount(view->rootIndex()) == 3; }, 5000));
        QTest::qWait(50);
        for (int r = 0; r < shown->rowCount(view->rootIndex()); ++r) {
            QStringList row;
            // Columns 1 to 3 hold size, kind and date; column 0, the name, becomes the key of the
            // map.
            for (int c = 1; c < 4; ++c)
                row << shown->index(r, c, view->rootIndex()).data().toString();
            const QModelIndex name = shown->index(r, 0, view->rootIndex());
            rows[name.data().toString()] = row;
            // Every text of the row whole in its column: the name beside its icon.
            for (int c = 0; c < 4; ++c) {
                const QString text = shown->index(r, c, view->rootIndex()).data().toString();
                // The width is measured with the view's own font. Texts that do not fit are
                // collected instead of failing here, so the comparison with an empty list at the
                // end names all of them.
                const int needed = view->fontMetrics().horizontalAdvance(text)
                                   + (c == 0 ? view->iconSize().width() : 0);
                if (view->columnWidth(c) < needed)
                    cut << text;
            }
        }
        onScreen = QGuiApplication::primaryScreen()->availableGeometry().contains(files->frameGeometry());
        QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
        files->grab().save(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath("file-dialog-list-zh.png"));
        d->reject();
    });
    QFileDialog::getOpenFileName(nullptr, QString(), dir.path());

    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString date = chinese.toString(stamp, QLocale::ShortFormat);
    // The date is pinned as a literal as well, so that a change in Qt's locale data shows here and
    // not as a puzzling mismatch in the rows.
    EXPECT_EQ(date, QStringLiteral("2026/12/29 05:03"));
    ASSERT_EQ(rows.size(), 3);
    // A folder has no size, so its first text is empty. Its date is not compared, because only the
    // two files were given the fixed time.
    EXPECT_EQ(rows.value(QStringLiteral("旧备份")).mid(0, 2), QStringList({QString(), QStringLiteral("文件夹")}));
    EXPECT_EQ(rows.value(backup).value(0), chinese.formattedDataSize(195200));
    EXPECT_EQ(rows.value(backup).value(2), date);
    EXPECT_EQ(rows.value(QStringLiteral("说明.txt")).value(0), QStringLiteral("512 字节"));
    EXPECT_EQ(rows.value(QStringLiteral("说明.txt")).value(2), date);
    EXPECT_EQ(cut, QStringList());
    EXPECT_TRUE(onScreen);
}
