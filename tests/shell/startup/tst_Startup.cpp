#include "StartupFixture.h"

#include "support/TempDataDir.h"
#include "support/WidgetHelpers.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/WebLabel.h"
#include "Fun/QXFileUnit.h"
#include "platform/data/TextFormat.h"
#include "shell/backup/RestoreSwapUnit.h"
#include "shell/startup/AboutFormUnit.h"
#include "shell/startup/DMUnit.h"
#include "platform/data/Query.h"
#include "platform/db/Database.h"
#include "shell/startup/LogonFormUnit.h"
#include "shell/main/MainFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "shell/users/PasswordUnit.h"
#include "shell/startup/ShowFormUnit.h"

#include <QDate>
#include <QDir>
#include <QAbstractFileIconProvider>
#include <QFile>
#include <QTemporaryDir>
#include <QLocale>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

using testhelpers::whenModalShown;

TEST(StartupAlias, AMissingAliasShowsTheHelpOnceAndEnds)
{
    // This test does without StartupTest because it needs an alias file it can spoil before
    // anything is opened.
    TempDataDir dir;
    {
        QFile alias(dir.aliasFile()); // the alias file lost "ViroZoro"
        ASSERT_TRUE(alias.open(QIODevice::WriteOnly | QIODevice::Truncate));
        alias.write("[Other]\nPATH=/nowhere\n");
    }
    testhelpers::MessageResponder responder;
    bool factoryCalled = false;
    SetMainFormFactory([&] {
        factoryCalled = true;
        return nullptr;
    });
    TStartupOptions options;
    options.splashMs = 10;
    const TStartupResult r = RunStartupSequence(options);
    // The factory refers to a local variable of this test, so it must not stay registered after
    // the test ends.
    SetMainFormFactory(nullptr);
    EXPECT_EQ(r.outcome, TStartupOutcome::AliasMissing);
    EXPECT_FALSE(factoryCalled);
    ASSERT_EQ(responder.count(), 1);
    const QString text = responder.last().text;
    EXPECT_EQ(text, MissingAliasMessage());
    // The message separates its two paragraphs by "\n\r", in this order, so the split has to use
    // the same pair.
    const QStringList paragraphs = text.split("\n\r");
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_TRUE(paragraphs[0].startsWith("1.没有找到软件设置的数据库连接参数"));
    EXPECT_TRUE(paragraphs[1].startsWith("2.如果打勾后还提示此信息"));
    EXPECT_TRUE(paragraphs[1].endsWith("安装好后用最新的数据备份恢复数据"));
    EXPECT_TRUE(AliasMissing);
}

TEST_F(StartupTest, TheSplashStaysTheFullThreeSeconds)
{
    addUser("A001", "张三", HashPassword("secret"), true);
    QElapsedTimer clock;
    clock.start();
    // The logon comes only after the three seconds of the splash, so the handler gets a much
    // longer limit than in the tests with a short splash.
    whenModalShown([](QDialog *d) { d->reject(); }, 10000);
    const TStartupResult r = start(3000);
    EXPECT_EQ(r.outcome, TStartupOutcome::DialogRefused);
    EXPECT_GE(r.splashShownMs, 3000);
    // The upper bound leaves a slow machine room, yet still catches a splash that waits its time
    // twice.
    EXPECT_LT(r.splashShownMs, 6000);
    EXPECT_GE(clock.elapsed(), 3000);
}

// After the start-up Qt's own dialogs format by the Chinese (China) locale: a file's kind and
// date in the file dialog's model read Chinese. The program's own number and date texts keep
// their formats.
TEST_F(StartupTest, QtsOwnDialogsSpeakChineseAndTheProgramsTextsKeepTheirFormats)
{
    addUser("A001", "张三", HashPassword("secret"), true);
    // Refusing the logon is enough here: the locale and the translations are in place before the
    // dialog appears and remain after start() returns.
    whenModalShown([](QDialog *d) { d->reject(); });
    start();
    EXPECT_EQ(QLocale().name(), "zh_CN");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 28), QLocale::ShortFormat), "2026/12/28");
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Date Modified"), "修改日期");
    QTemporaryDir dir;
    QFile unknown(dir.filePath("data.zzq"));
    ASSERT_TRUE(unknown.open(QIODevice::WriteOnly));
    // Control bytes under an unregistered suffix match neither text nor a known file kind, so Qt
    // falls back to its generic description. In English that is "unknown", hence the check that
    // the text is something else.
    unknown.write(QByteArray(64, '\x01'));
    unknown.close();
    const QString kind = QAbstractFileIconProvider().type(QFileInfo(unknown.fileName()));
    EXPECT_NE(kind, "unknown");
    EXPECT_FALSE(kind.isEmpty());

    // These run while the default locale is zh_CN. Program texts must not follow it: 1234567.5
    // still gives "1,234,567.50", and dates keep the pattern they were asked for.
    EXPECT_EQ(textformat::FormatFloat("#,##0.00", 1234567.5), "1,234,567.50");
    EXPECT_EQ(textformat::FloatToStr(-0.125), "-0.125");
    EXPECT_EQ(textformat::FormatDateTime("yyyy-mm-dd", QDateTime(QDate(2026, 12, 28), QTime(9, 5))),
              "2026-12-28");
    EXPECT_DOUBLE_EQ(textformat::StrToFloat("1234.5"), 1234.5);
    EXPECT_EQ(textformat::StrToDate("2026-12-28"), QDate(2026, 12, 28));
    EXPECT_EQ(QString::number(1234.5), "1234.5");
}

TEST_F(StartupTest, TheSplashGoesAtOnceWhenCreatingTheWindowsTookLonger)
{
    addUser("A001", "张三", HashPassword("secret"), true);
    SetMainFormFactory([] {
        // Creation takes 300 ms against a splash time of 100 ms. The splash is therefore due to go
        // as soon as creation ends, and the limit of 1000 ms below would expose a long extra wait.
        QThread::msleep(300);
        return new ShownCounter;
    });
    whenModalShown([](QDialog *d) { d->reject(); });
    const TStartupResult r = start(100);
    EXPECT_GE(r.splashShownMs, 300);
    EXPECT_LT(r.splashShownMs, 1000);
    EXPECT_EQ(ShownCounter::shows, 0);
}

TEST_F(StartupTest, AMainWindowThatRefusesToStartEndsTheProgram)
{
    addUser("A001", "张三", HashPassword("secret"), true);
    SetMainFormFactory([] { return nullptr; });
    bool dialogShown = false;
    whenModalShown([&](QDialog *d) {
        dialogShown = true;
        d->reject();
    }, 500);
    const TStartupResult r = start();
    EXPECT_EQ(r.outcome, TStartupOutcome::NoMainWindow);
    // Waits beyond the 500 given to whenModalShown, so a dialog that appears late would still be
    // noticed. It also lets that handler run out before the locals it refers to are gone.
    QTest::qWait(600);
    EXPECT_FALSE(dialogShown);
}

TEST_F(StartupTest, ARestoreCutShortIsFinishedBeforeTheDatabaseOpens)
{
    // The restored folder holds one administrator, the live one a second user as well; the
    // restore stood (its mark is made) and was cut short with the live folder moved aside.
    addUser("A001", "张三", HashPassword("secret"), true);
    const TRestoreSwapNames names(fixture.databaseDir());
    const QString databaseName = QFileInfo(db::Database::fileNameIn(names.Live)).fileName();
    // The database is closed before its file is copied, so the copy is not taken from a file in
    // use.
    db::Database::instance().close();
    ASSERT_TRUE(QDir().mkpath(names.Stage));
    // The staged copy is taken while A001 is the only user. B002 is added to the live database
    // afterwards, so the number of users later tells which folder was put in place.
    ASSERT_TRUE(QFile::copy(names.Live + "/" + databaseName, names.Stage + "/" + databaseName));
    addUser("B002", "李四", HashPassword("secret"), false);
    db::Database::instance().close();
    // From here there is no live folder: one user waits in Stage, two are in Old, and the mark
    // says that the restore stands.
    ASSERT_TRUE(QDir().rename(names.Live, names.Old));
    QFile mark(names.Mark);
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    // The mark stays empty; its existence alone carries the meaning.
    mark.close();

    whenModalShown([](QDialog *d) { d->reject(); }, 10000);
    EXPECT_EQ(start().outcome, TStartupOutcome::DialogRefused); // the logon was offered
    // One user means the staged folder became the live one. Moving Old back would give two, and a
    // newly created database none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 1);
    EXPECT_FALSE(QFileInfo::exists(names.Old));
    EXPECT_FALSE(QFileInfo::exists(names.Stage));
    EXPECT_FALSE(QFileInfo::exists(names.Mark));
}

TEST_F(StartupTest, AMissingUserTableIsAnErrorBeforeAnyDialog)
{
    // start() lets the error out as an exception instead of turning it into an outcome, so a
    // caller has to be ready to catch it.
    db::Database::instance().exec("DROP TABLE SYS_USER_TABLE");
    EXPECT_THROW(start(), std::exception);
}

TEST(ShowForm, TheSplashWindow)
{
    TShowForm splash(nullptr, 50);
    // Constructing the splash already sets the working date, before it is shown.
    EXPECT_EQ(CurrentWorkingDate, QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(splash.size(), QSize(370, 229));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.TitleLabel->Caption(), "晴川duzazor");
    EXPECT_EQ(splash.TitleLabel->font().pixelSize(), 29);
    EXPECT_TRUE(splash.TitleLabel->font().bold());
    EXPECT_FALSE(splash.Waiting());
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    // The waiting time starts with showing, not with construction: Waiting() was false just before
    // show() and is true now.
    EXPECT_TRUE(splash.Waiting());
    testhelpers::grabToPng(&splash, QStringLiteral("splash"));
    QElapsedTimer clock;
    clock.start();
    // qWait keeps the event loop running, which the splash needs for its time to end. The limit of
    // 2000 ms keeps a splash that never finishes from hanging the test.
    while (splash.Waiting() && clock.elapsed() < 2000)
        QTest::qWait(10);
    EXPECT_FALSE(splash.Waiting());
}

TEST_F(StartupTest, TheAboutBoxIsAWindowOfTheProgram)
{
    addUser("A001", "张三", HashPassword("secret"), true);
    whenModalShown([](QDialog *d) { d->reject(); });
    // Even a run that ends at the logon leaves the program's window factories registered, and the
    // lookup below relies on that.
    start();
    const TProgramWindowFactory factory = ProgramWindowFactory(SystemFormKey::About);
    ASSERT_TRUE(factory);
    const QString saved = DatabaseFolder;
    QTemporaryDir data;
    const QString folder = data.path();
    // Set before the box is built, because its link is expected to carry the folder known at that
    // moment. The old value is put back at the end.
    DatabaseFolder = folder;
    // The empty context gives the box no owner, so the test owns it. It is declared after the
    // temporary folder and so destroyed before it.
    std::unique_ptr<QWidget> about(factory(TProgramWindowContext{}));
    auto *dialog = qobject_cast<QDialog *>(about.get());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "关于");

    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    testhelpers::grabToPng(dialog, QStringLiteral("about_box"));

    // Its link label opens the data folder when clicked.
    auto *link = dialog->findChild<TWebLabel *>();
    ASSERT_TRUE(link);
    QList<QUrl> opened;
    // Records the address instead of opening a file manager on the test machine. The recorder
    // refers to a local list, so it is removed right after the click.
    TWebLabel::SetOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);
    TWebLabel::SetOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(link->URLAdd()));
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder));
    EXPECT_TRUE(link->text().endsWith(QDir::toNativeSeparators(folder)));
    DatabaseFolder = saved;
}

TEST_F(StartupTest, TheRealMainWindowIsShownOnlyAfterLogon)
{
    addUser("A001", "张三", HashPassword("secret"), true);
    SetMainFormFactory(CreateMainForm);
    // Starts as true, so that false at the end also proves that the logon handler ran.
    bool mainVisibleDuringLogon = true;
    whenModalShown([&](QDialog *d) {
        mainVisibleDuringLogon = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TMainForm *>(w) && w->isVisible())
                mainVisibleDuringLogon = true;
        auto *f = qobject_cast<TLogonForm *>(d);
        ASSERT_TRUE(f);
        f->UserIDBox->setEditText("A001");
        f->PasswordEdit->setText("secret");
        f->ButtonOK->click();
        // Closes the main window once it is shown, however late that is on a loaded machine.
        auto *closer = new QTimer(QApplication::instance());
        // Looks again at every tick until the main window is visible, since it appears only after
        // the dialog's handler has returned. The timer is released with deleteLater because this
        // code runs inside its own signal.
        QObject::connect(closer, &QTimer::timeout, [closer] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *m = qobject_cast<TMainForm *>(w); m && m->isVisible()) {
                    closer->deleteLater();
                    m->close();
                    return;
                }
        });
        closer->start(50);
    });
    const TStartupResult r = start();
    EXPECT_FALSE(mainVisibleDuringLogon);
    EXPECT_EQ(r.outcome, TStartupOutcome::MainWindowClosed);
}

// The about box is made once, after the main window and owned by it: "关于" shows that one box
// each time and it stays after it closes.
TEST_F(StartupTest, TheAboutBoxIsMadeOnceWithTheMainWindowAndKept)
{
    addUser("A001", "张三", HashPassword("secret"), true);
    SetMainFormFactory(CreateMainForm);
    QList<int> boxesAtShow;
    QList<QDialog *> shownBoxes;
    bool keptAfterClose = false;
    bool aboutKind = false;
    whenModalShown([&](QDialog *d) {
        auto *f = qobject_cast<TLogonForm *>(d);
        ASSERT_TRUE(f);
        f->UserIDBox->setEditText("A001");
        f->PasswordEdit->setText("secret");
        f->ButtonOK->click();
        auto *driver = new QTimer(QApplication::instance());
        // The timer pointer is captured by value because it is local to the outer handler, which
        // has returned by the time of the first tick. The lists and flags belong to the test
        // itself and outlive the run, so references to them are fine.
        QObject::connect(driver, &QTimer::timeout, [&, driver] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *m = qobject_cast<TMainForm *>(w);
                if (!m || !m->isVisible())
                    continue;
                driver->deleteLater();
                // Counted before "关于" is triggered for the first time, so the expected single box
                // must have come with the main window.
                boxesAtShow << int(m->findChildren<TAboutForm *>().size());
                for (int i = 0; i < 2; ++i) {
                    // trigger() does not return while the box is open, so the handler that closes
                    // the box has to be set up before each of the two calls.
                    whenModalShown([&](QDialog *about) {
                        shownBoxes << about;
                        aboutKind = qobject_cast<TAboutForm *>(about) != nullptr;
                        about->reject();
                    });
                    m->MenuItem(QStringLiteral("关于"))->trigger();
                }
                keptAfterClose = m->findChildren<TAboutForm *>().size() == 1;
                m->close();
                return;
            }
        });
        driver->start(50);
    });
    const TStartupResult r = start();
    EXPECT_EQ(r.outcome, TStartupOutcome::MainWindowClosed);
    EXPECT_EQ(boxesAtShow, QList<int>{1});
    ASSERT_EQ(shownBoxes.size(), 2);
    // The same pointer twice shows that the second trigger reused the box.
    EXPECT_EQ(shownBoxes[0], shownBoxes[1]);
    EXPECT_TRUE(aboutKind);
    EXPECT_TRUE(keptAfterClose);
}

// A clerk without any right is offered the backup too when the main window shows.
TEST_F(StartupTest, AClerkIsOfferedTheBackupWhenTheMainWindowShows)
{
    addUser("A001", "张三", HashPassword("boss"), true);
    addUser("B001", "李四", HashPassword("secret"), false);
    SetMainFormFactory(CreateMainForm);
    JustEnrolled = false;
    // The offer is declined, so the run goes on without a backup and the test needs to see just
    // the question itself.
    responder.answer(ui::MessageAnswer::No); // "是否备份数据"
    whenModalShown([](QDialog *d) {
        auto *f = qobject_cast<TLogonForm *>(d);
        ASSERT_TRUE(f);
        f->UserIDBox->setEditText("B001");
        f->PasswordEdit->setText("secret");
        f->ButtonOK->click();
        auto *closer = new QTimer(QApplication::instance());
        // The main window is closed only when no modal dialog is open, so a question still on
        // screen is left to be answered first.
        QObject::connect(closer, &QTimer::timeout, [closer] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *m = qobject_cast<TMainForm *>(w); m && m->isVisible() && !QApplication::activeModalWidget()) {
                    closer->deleteLater();
                    // stop() ends the ticks at once, whereas deleteLater() takes effect only when
                    // control is back in the event loop.
                    closer->stop();
                    m->close();
                    return;
                }
        });
        closer->start(20);
    });
    const TStartupResult r = start();
    EXPECT_EQ(r.outcome, TStartupOutcome::MainWindowClosed);
    EXPECT_TRUE(responder.texts().contains(QStringLiteral("是否备份数据 ?"))) << responder.texts().join('|').toStdString();
}

// A data set still open when the program ends is closed before the connection goes.
TEST(StartupDataModule, DestroyClosesOpenDataSetsThenDisconnects)
{
    TempDataDir dir;
    // Declared outside the block so that it outlives the data module and its state can still be
    // read after the module is destroyed.
    TQuery left;
    {
        TDM dm;
        dm.MainDatabase.Open();
        // A query without a table, so the test depends on no data in the database.
        left.SQL().SetText("SELECT 1 AS ONE");
        left.Open();
        ASSERT_TRUE(left.Active());
    }
    EXPECT_FALSE(left.Active());
    EXPECT_FALSE(db::Database::instance().isOpen());
}

// The real program's own small windows are there from the start: an administrator whose backup
// folder is not chosen yet gets the folder chooser when the offer at show time is accepted.
TEST_F(StartupTest, TheFolderChooserOfTheBackupOfferIsAWindowOfTheProgram)
{
    addUser("A001", "张三", HashPassword("secret"), true);
    // Gives the administrator the browse right for "数据备份", looking up both ids by name. If a name
    // matched nothing, the statement would insert no row and raise no error, and the test would
    // fail only later, at the chooser.
    db::Database::instance().exec(
        "INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, BROWSE_RIGHT) "
        "SELECT 'A001', P.COMPOSE_ID, P.PROGRAM_ID, '是' FROM SYS_PROGRAM_TABLE P, "
        "SYS_COMPOSE_TABLE C WHERE C.COMPOSE_ID = P.COMPOSE_ID AND C.COMPOSE_NAME = '系统管理' "
        "AND P.PROGRAM_NAME = '数据备份'");
    SetMainFormFactory(CreateMainForm);
    JustEnrolled = false; // as at the start of a run; enrolment tests before this one set it
    responder.answer(ui::MessageAnswer::Yes); // "是否备份数据"
    QString chooser;
    auto *watch = new QTimer(QApplication::instance());
    // The chooser opens after the logon, while start() is still running, so this timer watches for
    // it from the beginning. It passes over the logon form, which has its own handler. A tick that
    // finds another modal window notes its class, cancels it and returns; a later tick without a
    // modal window closes the main window.
    QObject::connect(watch, &QTimer::timeout, [&chooser, watch] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && !qobject_cast<TLogonForm *>(modal)) {
            // The chooser: cancelled.
            chooser = QString::fromLatin1(modal->metaObject()->className());
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            return;
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<TMainForm *>(w); m && m->isVisible() && !modal) {
                watch->deleteLater();
                watch->stop();
                m->close();
                return;
            }
    });
    whenModalShown([](QDialog *d) {
        auto *f = qobject_cast<TLogonForm *>(d);
        ASSERT_TRUE(f);
        f->UserIDBox->setEditText("A001");
        f->PasswordEdit->setText("secret");
        f->ButtonOK->click();
    });
    watch->start(20);
    const TStartupResult r = start();
    EXPECT_EQ(r.outcome, TStartupOutcome::MainWindowClosed);
    EXPECT_EQ(chooser, "TDirOpenForm");
    // The three messages appear in this order: the offer is accepted, the user is told to choose a
    // folder, and cancelling the chooser ends in the refusal to back up.
    EXPECT_EQ(responder.texts().join('|').toStdString(),
              "是否备份数据 ?|必须选择数据备份保存位置|没有指定保存备份文件的位置,不能备份数据");
}
