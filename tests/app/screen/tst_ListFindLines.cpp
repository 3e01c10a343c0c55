// The find line above the grid of every list window, opened from the main window's menu: as
// wide as its panel less 10 from its left 5, its text centred (the employee list's is 782
// wide).
#include "app/screen/ScreenTestSupport.h"
#include "shell/main/MainTestSupport.h"
#include "shell/main/MenuOpenerSupport.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace {

class ListFindLinesTest : public ::testing::Test
{
protected:
    DbFixture fixture{DbFixture::WithSchema};
    db::Database &db = fixture.db();
    testhelpers::MessageResponder boxes;
    std::unique_ptr<TMainForm> main;

    void SetUp() override
    {
        SetUpClerkWithEveryRight(fixture, "find-lines-test");
        if (HasFatalFailure())
            return;
        InstallComponentDialogs();
        InstallProgramWindows();
        openMain();
    }

    void openMain()
    {
        main.reset();
        testhelpers::processEvents();
        main = std::make_unique<TMainForm>();
        ASSERT_TRUE(main->Created());
        testhelpers::showSized(main.get(), 1024, 768);
        testhelpers::processEvents();
    }

    void TearDown() override
    {
        main.reset();
        testhelpers::processEvents();
        os::setRegistryFile(QString());
    }
};

// The `count` dialogs a list asks at its show, one after the other: its find answered with
// all data, a question after it (the sort order) accepted.
void answerAll(int count)
{
    testhelpers::whenModalShown([count](QDialog *d) {
        if (count > 1)
            answerAll(count - 1);
        if (!testhelpers::clickButton(d, QStringLiteral("全部数据")))
            d->accept();
    });
}

TEST_F(ListFindLinesTest, EachListsFindLineSpansItsPanelLessTenWithItsTextCentred)
{
    const struct
    {
        const char *menu;
        int width; // 0: the panel's width less 10
        int asked = 1; // the dialogs it asks at its show
    } cases[] = {
        {"产品采购单据管理", 0},   {"产品销售单据管理", 0},   {"产品入出库单据管理", 0},
        {"客户资料录入编辑", 0},   {"厂商资料录入编辑", 0},   {"库存产品资料录入编辑", 0},
        {"产品采购付款管理", 0},   {"产品销售收款管理", 0},   {"厂商产品报价管理", 0},
        {"销售产品报价管理", 0},   {"客户礼品赠送管理", 0, 2}, {"公司员工资料录入编辑", 782},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menu);
        openMain(); // each list from a main window of its own (no menu lock left by the last)
        answerAll(c.asked);
        auto *list = testhelpers::openFromMenu<TQXBaseForm>(*main, boxes, c.menu);
        ASSERT_TRUE(list);
        testhelpers::processEvents();
        auto *title = list->findChild<TQX3DLabel *>(QStringLiteral("QX3DLabel1"));
        if (!title) // the payment lists name it Label1
            title = list->findChild<TQX3DLabel *>(QStringLiteral("Label1"));
        ASSERT_TRUE(title) << list->objectName().toStdString();
        const int panel = title->parentWidget()->width();
        const int width = c.width > 0 ? c.width : panel - 10;
        EXPECT_EQ(title->width(), width) << panel;
        if (c.width == 0) {
            EXPECT_EQ(title->x(), 5);
        }
        EXPECT_TRUE(title->Alignment() & Qt::AlignHCenter);
        list->close();
        testhelpers::processEvents();
    }
}

} // namespace
