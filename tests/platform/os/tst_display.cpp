/*
 * Checks the display service against Qt's own screen, against a replacement service and against a
 * real X server. The first tests run inside the test process on its platform without display
 * modes. The X11 test starts Xvfb and then this same program again as a helper with the xcb
 * platform, because a Qt process keeps the platform it started with. The helper prints what the
 * service did, and the parent compares the printed text.
 */
#include "platform/os/Display.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <cstdio>
#include <gtest/gtest.h>

TEST(Display, ScreenSizeIsThePrimaryScreens)
{
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(os::display().screenSize(), QGuiApplication::primaryScreen()->size());
    EXPECT_FALSE(os::display().screenSize().isEmpty());
}

TEST(Display, WithoutXRandRTheModeIsNotReadNorChanged)
{
    // The test platform (offscreen) offers no display modes.
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    const QSize before = os::display().screenSize();
    EXPECT_FALSE(os::display().firstMode().has_value());
    EXPECT_FALSE(os::display().setMode({1024, 768, 24}));
    EXPECT_EQ(os::display().screenSize(), before);
}

TEST(Display, ServiceCanBeReplaced)
{
    struct Narrow : os::DisplayService
    {
        QSize screenSize() const override { return {800, 600}; }
        std::optional<os::DisplayMode> firstMode() const override
        {
            return os::DisplayMode{640, 480, 24};
        }
        bool setMode(const os::DisplayMode &m) override
        {
            set = m;
            return true;
        }
        os::DisplayMode set;
    } narrow;
    // The service keeps a pointer to a local object, so the old one must be put back before the
    // test ends. The checks in between are EXPECTs: an ASSERT that failed would return early and
    // leave the pointer dangling for later tests.
    os::DisplayService *old = os::setDisplayService(&narrow);
    EXPECT_EQ(os::display().screenSize().width(), 800);
    EXPECT_TRUE(os::display().setMode({1024, 768, 24}));
    EXPECT_EQ(narrow.set.width, 1024);
    os::setDisplayService(old);
    EXPECT_NE(&os::display(), &narrow);
}

// Run as a program on a real X server (DUZAZOR_DISPLAY_HELPER set): prints what the standard
// service reads and whether it could switch.
TEST(DisplayHelper, ReportsWhatTheServiceDoes)
{
    // In a normal run the variable is unset and the test skips itself, so setMode is not tried on
    // the user's screen.
    if (qEnvironmentVariableIsEmpty("DUZAZOR_DISPLAY_HELPER"))
        GTEST_SKIP() << "runs only as the helper process";
    os::DisplayService &d = os::display();
    const auto first = d.firstMode();
    std::printf("platform=%s screen=%dx%d first=%s\n", qPrintable(QGuiApplication::platformName()),
                d.screenSize().width(), d.screenSize().height(),
                first ? qPrintable(QString("%1x%2x%3").arg(first->width).arg(first->height)
                                       .arg(first->bitsPerPixel))
                      : "none");
    // C++ leaves the order in which the three setMode calls run open. A missing first mode prints
    // 0 for same and depth16.
    std::printf("same=%d absent=%d depth16=%d\n", first && d.setMode(*first),
                d.setMode({1024, 768, 24}), first && d.setMode({first->width, first->height, 16}));
    std::fflush(stdout);
}

// On an X server with XRandR (Xvfb, when installed) the modes are read through the library
// loaded at run time; a size the server does not offer and another depth are refused.
TEST(Display, OnX11TheModesComeFromXRandR)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess server;
    // With -displayfd 1 the server picks a free display number and writes it to its standard
    // output, so no number has to be guessed.
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted(5000));
    QByteArray number;
    // The number may arrive in pieces, so reading goes on until the newline. Ten seconds without
    // output, or the server's end, leave the loop too.
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    ASSERT_FALSE(number.trimmed().isEmpty()) << "Xvfb gave no display number";

    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DUZAZOR_DISPLAY_HELPER", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // The output "5" and a newline becomes ":5".
    env.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
    helper.setProcessEnvironment(env);
    helper.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=DisplayHelper.ReportsWhatTheServiceDoes"});
    ASSERT_TRUE(helper.waitForFinished(20000));
    const QString out = QString::fromUtf8(helper.readAllStandardOutput());
    // The server has to outlive the helper, whose connection would break otherwise.
    server.terminate();
    server.waitForFinished(5000);

    // contains is used because GoogleTest prints its own lines around those of the helper.
    EXPECT_TRUE(out.contains("platform=xcb screen=800x600 first=800x600x24")) << qPrintable(out);
    // Setting the mode already in use succeeds; 1024x768 is not offered by an 800x600 server, and
    // depth 16 differs from its 24.
    EXPECT_TRUE(out.contains("same=1 absent=0 depth16=0")) << qPrintable(out);
}
