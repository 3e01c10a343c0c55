#include "platform/os/Display.h"

#include <QGuiApplication>
#include <QScreen>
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
    os::DisplayService *old = os::setDisplayService(&narrow);
    EXPECT_EQ(os::display().screenSize().width(), 800);
    EXPECT_TRUE(os::display().setMode({1024, 768, 24}));
    EXPECT_EQ(narrow.set.width, 1024);
    os::setDisplayService(old);
    EXPECT_NE(&os::display(), &narrow);
}
