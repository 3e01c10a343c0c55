/*
 * Exercises the main-window manager TQXMain against real widgets: its hold on one owner window,
 * the list of child windows, the background picture kept in the registry, the browse right and the
 * refusal of a second running copy. The last two tests work as a pair.
 * SecondCopyIsRefusedAndTheFirstComesForward starts this same executable again, filtered down to
 * SecondCopy, and hands it the application name through an environment variable. Without that
 * variable, as in an ordinary run, SecondCopy skips itself.
 */
#include "MainTestSupport.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>

using testhelpers::processEvents;

namespace {
// Carries the application name from the parent test to its child process; an empty or absent value
// tells SecondCopy that nobody started it on purpose.
const char *kSecondCopyEnv = "DUZAZOR_TEST_SECOND_COPY";
} // namespace

TEST(QXMain, ASecondManagerOnOneWindowIsRefused)
{
    QWidget owner;
    TQXMain first(&owner);
    EXPECT_THROW(TQXMain second(&owner), EQXMainError);
}

TEST(QXMain, NotificationsOfListedAndUnlistedWindows)
{
    QWidget owner;
    TQXMain manager(&owner);
    auto *a = new QWidget(&owner, Qt::Window);
    auto *b = new QWidget(&owner, Qt::Window);
    manager.RegisterChild("AForm", a, {}, "A");
    manager.RegisterChild("BForm", b, {}, "B");
    EXPECT_EQ(manager.Children().front().FormKey, QStringLiteral("BForm")); // newest first

    QObject stranger;
    // Neither an object outside the list nor a null pointer may disturb the entries, so the count
    // stays at 2.
    manager.ChildClosed(&stranger);
    manager.ChildHidden(nullptr);
    EXPECT_EQ(manager.Count(), 2);

    // Hiding keeps the entry and changes its Shown state, while closing removes it: two hidden
    // windows still count as 2.
    manager.ChildHidden(a);
    manager.ChildHidden(b);
    EXPECT_FALSE(manager.AnyShown());
    EXPECT_EQ(manager.Count(), 2);
    manager.ChildShown(a);
    EXPECT_TRUE(manager.FindByKey("AForm")->Shown);

    delete b; // freed: its close
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_FALSE(manager.FindByKey("BForm"));
    EXPECT_TRUE(manager.ActivateChild("AForm"));
    EXPECT_FALSE(manager.ActivateChild("BForm"));
    manager.SystemWindowOpen = true;
    delete a;
    EXPECT_FALSE(manager.SystemWindowOpen); // any close clears the system-window flag
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(MainFormTest, BackgroundPictureOfTheRegistry)
{
    QWidget owner;
    TQXMain manager(&owner);
    // ImageFile is the name of the registry value that holds the path, not a path itself; the last
    // check looks the value up by the same name.
    manager.ImageFile = QStringLiteral("DORIzov");
    const QString picture = fixture.filePath("back.jpg");
    {
        // The inner scope closes the file before the manager looks for it. One byte will do, as
        // the path is accepted without a readable picture.
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    manager.ChooseImageFile = [&] { return picture; };
    EXPECT_EQ(manager.ChooseBackgroundImage(), picture);
    EXPECT_EQ(manager.GetBackgroundImage(), picture);
    // A stored path whose file went gives no picture.
    QFile::remove(picture);
    EXPECT_EQ(manager.GetBackgroundImage(), QString());
    manager.ChooseImageFile = [&] { return fixture.filePath("none.bmp"); };
    EXPECT_EQ(manager.ChooseBackgroundImage(), QString());
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("图像文件不存在")});
    manager.ClearBackgroundImage();
    EXPECT_FALSE(os::RegistryKey().hasValue(QStringLiteral("DORIzov")));
}

TEST_F(MainFormTest, UnknownGroupOrProgramInTheBrowseCheck)
{
    QWidget owner;
    TQXMain manager(&owner);
    manager.DataBaseName = QStringLiteral("ZIVavuRiroRizi");
    // The program name here is a valid one, so the message can come from the group alone; the next
    // call turns this round.
    EXPECT_FALSE(manager.CheckRight("没有的组", "客户资料录入编辑", CurrentUserId));
    EXPECT_FALSE(manager.CheckRight("产品销售管理", "没有的程序", CurrentUserId));
    EXPECT_EQ(responder.texts(), (QStringList{QStringLiteral("没有的组程序组找不到"),
                                              QStringLiteral("没有的程序程序找不到")}));
    grant("产品销售管理", "客户资料录入编辑");
    EXPECT_TRUE(manager.CheckRight("产品销售管理", "客户资料录入编辑", CurrentUserId));
    // A name with a quote is a value, not SQL.
    EXPECT_FALSE(manager.CheckRight("产品销售管理' OR '1'='1", "x", CurrentUserId));
}

// The second copy: run by the test below as a process of its own.
TEST(SingleInstanceChild, SecondCopy)
{
    const QByteArray title = qgetenv(kSecondCopyEnv);
    if (title.isEmpty())
        GTEST_SKIP() << "run by SecondCopyIsRefusedAndTheFirstComesForward";
    // Must be set before AttachMainWindow, so that this process goes by the same name as the
    // waiting parent.
    QCoreApplication::setApplicationName(QString::fromUtf8(title));
    testhelpers::MessageResponder responder;
    QWidget window;
    TQXMain manager(&window);
    EXPECT_FALSE(manager.AttachMainWindow("202612"));
    EXPECT_EQ(responder.texts(), QStringList{QStringLiteral("程序已经运行")});
}

TEST(SingleInstance, SecondCopyIsRefusedAndTheFirstComesForward)
{
    // The process id keeps the name apart from other test runs on the same machine, which would
    // otherwise pass for a first copy.
    const QString title = QStringLiteral("duzazor-single-%1").arg(QCoreApplication::applicationPid());
    QCoreApplication::setApplicationName(title);
    QWidget window;
    TQXMain manager(&window);
    ASSERT_TRUE(manager.AttachMainWindow("202612"));
    testhelpers::showSized(&window, 400, 300);
    window.showMinimized();
    processEvents();
    ASSERT_TRUE(window.isMinimized());

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSecondCopyEnv), title);
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 60 seconds if the child hangs; the state check below then fails instead
    // of the test blocking for good.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SingleInstanceChild.SecondCopy")});
    loop.exec(); // the first copy answers the second's request meanwhile
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    const QByteArray output = second.readAll();
    EXPECT_EQ(second.exitCode(), 0) << output.constData();
    // Exit code 0 is not enough: a skipped test or a filter that matches nothing also ends with 0,
    // but neither reports one passed test.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    processEvents();
    EXPECT_FALSE(window.isMinimized());
}
