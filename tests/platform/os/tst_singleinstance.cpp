#include "platform/os/SingleInstance.h"
#include "support/WidgetHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

// The other copy of the program: this test program run again with the environment variable
// DUZAZOR_SINGLE_INSTANCE_HELPER set to "<mode>:<name>". It prints what it found.
//   second: tries the guard; when refused, asks the running copy to come forward.
//   crash:  takes the guard and dies without releasing it.
TEST(SingleInstanceHelper, ActsAsTheOtherCopy)
{
    const QString spec = qEnvironmentVariable("DUZAZOR_SINGLE_INSTANCE_HELPER");
    if (spec.isEmpty())
        GTEST_SKIP() << "runs only as the helper process";
    const QString mode = spec.section(':', 0, 0);
    const QString name = spec.section(':', 1);
    os::SingleInstanceGuard guard(name);
    if (!guard.tryAcquire()) {
        const bool forwarded = guard.requestBringForward();
        std::printf("refused %s\n", forwarded ? "forwarded" : "not-forwarded");
    } else {
        std::printf("acquired\n");
    }
    std::fflush(stdout);
    if (mode == "crash")
        _exit(3);
}

namespace {

QString uniqueName()
{
    return QStringLiteral("QX晴川duzazor-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// Runs the helper and returns its first printed line; events keep being processed meanwhile,
// so the guard of this process can answer.
QString runOtherCopy(const QString &mode, const QString &name, int *exitCode = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DUZAZOR_SINGLE_INSTANCE_HELPER", mode + ":" + name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=SingleInstanceHelper.ActsAsTheOtherCopy"});
    if (!p.waitForStarted(5000))
        return "<not started>";
    QSignalSpy finished(&p, &QProcess::finished);
    if (!finished.wait(20000))
        return "<timeout>";
    if (exitCode)
        *exitCode = p.exitCode();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (const QString &l : lines) {
        if (l.startsWith("refused") || l.startsWith("acquired"))
            return l.trimmed();
    }
    return "<no answer>";
}

} // namespace

TEST(SingleInstance, SecondCopyInAnotherProcessIsRefusedAndBringsTheFirstForward)
{
    const QString name = uniqueName();
    os::SingleInstanceGuard guard(name);
    ASSERT_TRUE(guard.tryAcquire());
    QSignalSpy requests(&guard, &os::SingleInstanceGuard::bringForwardRequested);

    EXPECT_EQ(runOtherCopy("second", name), "refused forwarded");
    EXPECT_EQ(requests.count(), 1);
    EXPECT_TRUE(guard.isAcquired());
}

// A temporary folder whose path alone is longer than a socket file's path may be: both copies
// run with it, and the second still reaches the first.
TEST(SingleInstance, SecondCopyReachesTheFirstWhateverTheTemporaryFolderLength)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    QString longTemp = base.path();
    while (longTemp.size() < 120)
        longTemp += QStringLiteral("/long-temporary-folder");
    ASSERT_TRUE(QDir().mkpath(longTemp));
    const QByteArray before = qgetenv("TMPDIR");
    const bool had = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(longTemp));
    struct Restore
    {
        QByteArray value;
        bool had;
        ~Restore() { had ? qputenv("TMPDIR", value) : qunsetenv("TMPDIR"); }
    } restore{before, had};
    ASSERT_EQ(QDir::tempPath(), longTemp);

    const QString name = uniqueName();
    os::SingleInstanceGuard guard(name);
    ASSERT_TRUE(guard.tryAcquire());
    QSignalSpy requests(&guard, &os::SingleInstanceGuard::bringForwardRequested);
    EXPECT_EQ(runOtherCopy("second", name), "refused forwarded") << "the helper runs with the same TMPDIR";
    EXPECT_EQ(requests.count(), 1);
}

TEST(SingleInstance, SecondGuardInTheSameProcessIsRefused)
{
    const QString name = uniqueName();
    os::SingleInstanceGuard first(name);
    ASSERT_TRUE(first.tryAcquire());
    os::SingleInstanceGuard second(name);
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_FALSE(second.isAcquired());
    os::SingleInstanceGuard other(uniqueName());
    EXPECT_TRUE(other.tryAcquire()) << "another title is another program";
}

TEST(SingleInstance, NameIsFreeAgainWhenTheFirstCopyEnds)
{
    const QString name = uniqueName();
    {
        os::SingleInstanceGuard guard(name);
        ASSERT_TRUE(guard.tryAcquire());
    }
    EXPECT_EQ(runOtherCopy("second", name), "acquired");
}

TEST(SingleInstance, LockOfACopyThatDiedIsTakenOver)
{
    const QString name = uniqueName();
    int exitCode = 0;
    ASSERT_EQ(runOtherCopy("crash", name, &exitCode), "acquired");
    EXPECT_EQ(exitCode, 3);
    os::SingleInstanceGuard probe(name);
    EXPECT_TRUE(QFile::exists(probe.lockFilePath())) << "the dead copy left its lock behind";

    os::SingleInstanceGuard guard(name);
    ASSERT_TRUE(guard.tryAcquire());
    QSignalSpy requests(&guard, &os::SingleInstanceGuard::bringForwardRequested);
    EXPECT_EQ(runOtherCopy("second", name), "refused forwarded");
    EXPECT_EQ(requests.count(), 1);
}

TEST(SingleInstance, BringingForwardRestoresAMinimisedWindow)
{
    QWidget window;
    testhelpers::showSized(&window, 200, 100);
    window.showMinimized();
    testhelpers::processEvents();
    ASSERT_TRUE(window.isMinimized());
    os::SingleInstanceGuard::bringWindowForward(&window);
    testhelpers::processEvents();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}
