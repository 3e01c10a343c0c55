// Windows opened through their own openers on a 1280 x 900 screen, the program's placement
// rule installed as the start-up installs it: each lies wholly inside the available area.
#include "shell/main/MainTestSupport.h"
#include "shell/main/MenuOpenerSupport.h"

#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/data/DataSet.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/template/ReportControl.h"
#include "report/template/TemplateStream.h"
#include "registers/points/ClientGiftFormUnit.h"
#include "registers/points/SelectClientGiftShowEditFormUnit.h"
#include "registers/points/SetClientDataFormUnit.h"
#include "shell/forms/WindowPlacementUnit.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

using testhelpers::whenModalShown;

namespace {

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The window's frame (its client area when the platform draws no frame) inside the area.
void expectInside(const QWidget *w, const char *name)
{
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(available().contains(frame)) << name << ": frame " << frame.x() << ',' << frame.y() << ' '
                                             << frame.width() << 'x' << frame.height();
}

class WindowsOnTheScreenTest : public ::testing::Test
{
protected:
    DbFixture fixture{DbFixture::WithSchema};
    db::Database &db = fixture.db();
    testhelpers::MessageResponder boxes;
    std::unique_ptr<TMainForm> main;

    void SetUp() override
    {
        ASSERT_EQ(available().size(), QSize(1280, 900));
        os::setRegistryFile(fixture.filePath("registry.ini"));
        QCoreApplication::setApplicationName(
            QStringLiteral("duzazor-screen-test-%1").arg(QCoreApplication::applicationPid()));
        InitProgramVariables();
        LoadWorkingDate();
        CurrentUserId = QStringLiteral("U01");
        CurrentUserName = QStringLiteral("张三");
        IsAdministrator = false;
        db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
                "('U01', '张三', '否', '有效')");
        ASSERT_TRUE(SaveSetting(QStringLiteral("不自动数据备份"), QStringLiteral("是")));
        db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME) VALUES ('G001', '晴川商贸')");
        // Every right on every program.
        db.exec("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
                "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) SELECT 'U01', "
                "COMPOSE_ID, PROGRAM_ID, '是', '是', '是', '是', '是', '是', '是' FROM SYS_PROGRAM_TABLE");
        InstallWindowPlacement();
        InstallComponentDialogs();
        // The program's windows behind the menu commands, as the main window's maker installs them.
        InstallProgramWindows();
        main = std::make_unique<TMainForm>();
        ASSERT_TRUE(main->Created());
        main->show();
        testhelpers::processEvents();
    }

    // The window of a main-window command, once shown.
    template <class W>
    W *openFromMenu(const char *caption, std::function<void(QDialog *)> atShow = {})
    {
        return testhelpers::openFromMenu<W>(*main, boxes, caption, std::move(atShow));
    }

    void TearDown() override
    {
        main.reset();
        testhelpers::processEvents();
        os::setRegistryFile(QString());
    }
};

TEST_F(WindowsOnTheScreenTest, TheReportDesignerFromThePrintChooser)
{
    TReportTemplate tpl;
    TReportLine *line = tpl.AppendLine();
    line->AppendCell()->Text = QStringLiteral("标题");
    tpl.Layout(true);
    {
        QFile file(QDir(db.directory()).filePath("BX261227100050"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(templatestream::Write(tpl));
    }
    db.exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_NAME, PRINT_TYPE) "
            "VALUES ('ScreenTest', 'BX261227100050', '旧模板', 'M')");
    TMemoryDataSet list;
    list.AddField("NAME", ftString, 20);
    list.CreateDataSet();
    TSelectPrintTableForm chooser(main.get());
    chooser.ReportKey = QStringLiteral("ScreenTest");
    chooser.SingleFields = {{"NAME", "品名", "D", true, true}};
    chooser.MasterDetailFields = chooser.SingleFields;
    chooser.TemplateFolder = db.directory();
    chooser.ListDataSet = &list;
    chooser.Rights.Print = chooser.Rights.Add = chooser.Rights.Edit = chooser.Rights.Delete = true;
    bool shown = false;
    whenModalShown([&](QDialog *c) {
        whenModalShown([&](QDialog *d) {
            auto *designer = qobject_cast<TKeslonForm *>(d);
            ASSERT_NE(designer, nullptr);
            shown = true;
            testhelpers::processEvents();
            expectInside(designer, "designer");
            EXPECT_TRUE(designer->isMaximized());
            EXPECT_EQ(designer->frameGeometry().size(), available().size());
            testhelpers::grabToPng(designer, "screen1280_report_designer");
            designer->reject();
        });
        chooser.Button_Change->click();
        c->reject();
    });
    ShowPrintChooser(chooser, &list);
    EXPECT_TRUE(shown);
}

TEST_F(WindowsOnTheScreenTest, ThePointsRulesWindow)
{
    auto *rules = openFromMenu<TSetClientDataForm>("客户销售积分设置管理");
    ASSERT_TRUE(rules);
    testhelpers::processEvents();
    expectInside(rules, "points rules");
    // Over the main window by the module windows' rule, from the size it has on the screen.
    EXPECT_EQ(rules->pos(), TQXChild::ChildPosition(main->frameGeometry().height(), main->width(),
                                                    rules->height(), rules->width()));
    // The yes/no box shows its value whole.
    TQXDBComboBox *box = rules->DecimalCombo;
    box->setCurrentText(QString::fromUtf8("是"));
    EXPECT_GE(box->width(), box->sizeHint().width());
    EXPECT_TRUE(rules->rect().contains(QRect(box->mapTo(rules, QPoint(0, 0)), box->size())));
    testhelpers::grabToPng(rules, "screen1280_points_rules");
    rules->close();
}

TEST_F(WindowsOnTheScreenTest, TheGiftRecordDialogFromTheGiftWindow)
{
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, STATUS) VALUES "
            "('C1', '001', '甲公司', '已审核')");
    db.exec("INSERT INTO QX_CLIENT_GIFT_TABLE (GIFT_ID, CLIENT_RECORD_ID, GIFT_DATE, GIFT_NAME, "
            "GIFT_PRICE, GIFT_NUMBER, GIFT_MONEY, GIFT_INTEGRAL, STATUS) VALUES "
            "('G1', 'C1', '2026-03-01', '茶叶', 5, 2, 10, 30, '未赠送')");
    // The find at its show answered with all data, the sort question cancelled (the default order).
    auto *gifts = openFromMenu<TClientGiftForm>("客户礼品赠送管理", [](QDialog *find) {
        testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *sort) {
            EXPECT_EQ(sort->windowTitle(), QString::fromUtf8("排序方式选择"));
            sort->done(QDialog::Rejected);
        });
        testhelpers::clickButton(find, QString::fromUtf8("全部数据"));
    });
    ASSERT_TRUE(gifts);
    expectInside(gifts, "gift window");
    bool shown = false;
    testhelpers::whenModalShownAs<TSelectClientGiftShowEditForm>([&](TSelectClientGiftShowEditForm *dialog) {
        shown = true;
        testhelpers::processEvents();
        expectInside(dialog, "gift record dialog");
        EXPECT_TRUE(testhelpers::buttonPanelFaults(dialog->Panel2).isEmpty())
            << testhelpers::buttonPanelFaults(dialog->Panel2).join('\n').toStdString();
        testhelpers::grabToPng(dialog, "screen1280_gift_record");
        // Editing: the client button reads its other caption.
        dialog->Button_add->click();
        testhelpers::processEvents();
        EXPECT_EQ(dialog->Button_Client->text(), QString::fromUtf8("客户选择"));
        EXPECT_TRUE(testhelpers::buttonPanelFaults(dialog->Panel2).isEmpty())
            << testhelpers::buttonPanelFaults(dialog->Panel2).join('\n').toStdString();
        testhelpers::grabToPng(dialog, "screen1280_gift_record_adding");
        dialog->button_cancel->click();
        dialog->close();
    });
    gifts->button_add->click();
    EXPECT_TRUE(shown) << boxes.texts().join('/').toStdString();
    gifts->close();
}

} // namespace
