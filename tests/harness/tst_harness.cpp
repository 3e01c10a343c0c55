// The shared test support itself: the temporary data folder and the window helpers.
#include "support/TempDataDir.h"
#include "support/WidgetHelpers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(TempDataDir, MakesItsOwnAliasFileAndRemovesEverything)
{
    QString path;
    {
        // The inner scope ends before the last check, so the folder's destructor has already run
        // when the path is tested. That is why the path is copied out first.
        TempDataDir dir;
        path = dir.path();
        EXPECT_TRUE(QFileInfo(dir.databaseDir()).isDir());
        EXPECT_EQ(qgetenv("DUZAZOR_ALIAS_FILE"), QFile::encodeName(dir.aliasFile()));
        QFile f(dir.aliasFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("[ViroZoro]"));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(WidgetHelpers, AnswersAModalDialogAndGrabsAWindow)
{
    QDialog dlg;
    auto *layout = new QVBoxLayout(&dlg);
    auto *ok = new QPushButton("确定[F3]", &dlg);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);

    // This is registered before exec(), which blocks in its own event loop until the click leads
    // to accept(). The caption is given without its "[F3]" suffix and still has to find the
    // button.
    testhelpers::whenModalShown([](QDialog *d) { EXPECT_TRUE(testhelpers::clickButton(d, "确定")); });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);

    testhelpers::showSized(&dlg, 200, 80);
    const QString png = testhelpers::grabToPng(&dlg, "harness_dialog");
    QImage img(png);
    EXPECT_FALSE(img.isNull());
    // A lower bound, so a window laid out wider than the 200 asked for still passes.
    EXPECT_GE(img.width(), 200);
}
