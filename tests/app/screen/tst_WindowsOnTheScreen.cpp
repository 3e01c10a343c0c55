// Windows opened through their own openers on a 1280 x 900 screen, the program's placement
// rule installed as the start-up installs it: each lies wholly inside the available area, and
// each takes the size, border and place its description gives it.
#include "app/screen/ScreenTestSupport.h"
#include "shell/main/MainTestSupport.h"
#include "shell/main/MenuOpenerSupport.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "bills/pickers/ShowProviderStockFindFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "fieldlayout/titles/SetListTitleFormUnit.h"
#include "fieldlayout/windows/ProviderLayoutFormsUnit.h"
#include "payments/windows/EditPayMoneyFormUnit.h"
#include "payments/windows/PayMoneyFormUnit.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/employees/DeptFormUnit.h"
#include "registers/employees/EditEmployeeFormUnit.h"
#include "registers/employees/EmployeeFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"
#include "registers/points/ShowCardGiftFormUnit.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/products/ProductDialogsUnit.h"
#include "shell/codetables/DecimalFormUnit.h"
#include "shell/codetables/EndproductTypeFormUnit.h"
#include "shell/codetables/EndproductUnitFormUnit.h"
#include "shell/codetables/IntoTypeFormUnit.h"
#include "shell/codetables/RegionFormUnit.h"
#include "shell/maintenance/DeleteFormUnit.h"
#include "shell/maintenance/SelectYearFormUnit.h"
#include "shell/popforms/SelectDeptFormUnit.h"
#include "shell/users/PasswordChangeFormUnit.h"
#include "shell/users/SetAutoIDFormUnit.h"
#include "shell/users/UserFormUnit.h"
#include "subrecords/lists/SubrecordListFormUnit.h"
#include "subrecords/quotes/SelectQuoteFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/data/DataSet.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/designer/DesignerDialogs.h"
#include "report/designer/SavePrintTableFormUnit.h"
#include "report/preview/MarginFormUnit.h"
#include "report/preview/PreviewFormUnit.h"
#include "report/runtime/REPmessformUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/dialogs/SetPrintFormUnit.h"
#include "registers/points/CardGiftQueryFormUnit.h"
#include "registers/products/SetEndProductNoteFormUnit.h"
#include "report/designer/KeslonFormUnit.h"
#include "report/template/ReportControl.h"
#include "report/template/TemplateStream.h"
#include "registers/points/ClientGiftFormUnit.h"
#include "registers/points/SelectClientGiftShowEditFormUnit.h"
#include "registers/points/SetClientDataFormUnit.h"
#include "shell/forms/WindowPlacementUnit.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;
using testhelpers::whenWindowShownAs;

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
        SetUpClerkWithEveryRight(fixture, "screen-test");
        if (HasFatalFailure())
            return;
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

    // The report designer, opened from the print chooser's "修改" on a stored template; `work`
    // runs in it once shown, then it closes.
    void inDesigner(const std::function<void(TKeslonForm *)> &work)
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
        db.exec("INSERT OR REPLACE INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_NAME, PRINT_TYPE) "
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
                work(designer);
                designer->reject();
            });
            chooser.Button_Change->click();
            c->reject();
        });
        ShowPrintChooser(chooser, &list);
        EXPECT_TRUE(shown);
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
    bool shown = false;
    inDesigner([&](TKeslonForm *designer) {
        shown = true;
        expectInside(designer, "designer");
        EXPECT_TRUE(designer->isMaximized());
        EXPECT_EQ(designer->frameGeometry().size(), available().size());
        testhelpers::grabToPng(designer, "screen1280_report_designer");
    });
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

// ---- The size, border and place of each window ------------------------------------------------

// The border a row asks for: one the user cannot drag with the title-bar buttons of the kind,
// a size held in its range only, or the platform form's own border (a window whose
// description names neither its border nor its size).
enum class TBorder { Single, Dialog, DialogBare, HeldOnly, Sizeable };
// Where it stands: centred on the screen, over its owner, over the main window (its owner's
// own owner), or where the module windows stand over the main window (`ChildPosition`).
enum class TPlace { OnScreen, OverOwner, OverMainWindow, AsModule };

struct TGeometryRow
{
    const char *window;
    QSize least; // empty: fixed at the size its contents give
    QSize most;  // empty: fixed at `least`
    TBorder border;
    TPlace place;
    // Opens the window through its opener and runs the check on it once shown; closes it.
    std::function<void(const std::function<void(QWidget *)> &check)> open;
};

QRect frameOf(const QWidget *w) { return w->frameGeometry(); }

// The row's size, border and place on `w`.
void expectGeometry(const TGeometryRow &row, QWidget *w, const QWidget *main)
{
    SCOPED_TRACE(row.window);
    testhelpers::processEvents();
    ASSERT_TRUE(w->isVisible());
    // Size: held from least to most, fixed (minimum = maximum) where no range is given; a
    // sizeable frame is held by nothing but its contents.
    if (row.border == TBorder::Sizeable) {
        EXPECT_NE(w->minimumSize(), w->maximumSize()) << "fixed";
    } else if (row.least.isEmpty()) {
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "not fixed";
        EXPECT_EQ(w->size(), w->minimumSize());
    } else {
        const QSize most = row.most.isEmpty() ? row.least : row.most;
        EXPECT_EQ(w->minimumSize(), row.least);
        EXPECT_EQ(w->maximumSize(), most);
    }
    EXPECT_GE(w->width(), w->minimumWidth());
    EXPECT_LE(w->width(), w->maximumWidth());
    EXPECT_GE(w->height(), w->minimumHeight());
    EXPECT_LE(w->height(), w->maximumHeight());
    // Border: no maximise box on any of them; a fixed frame for the fixed borders.
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    if (row.border == TBorder::Sizeable) {
        EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    }
    if (row.border != TBorder::HeldOnly && row.border != TBorder::Sizeable) {
        EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), row.border == TBorder::Single);
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), row.border != TBorder::DialogBare);
        EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), row.border != TBorder::DialogBare);
    }
    // Place.
    const QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    const QSize size = frameOf(w).size();
    auto centredOn = [&](const QRect &around) {
        return InsideScreen(w, around.center() - QPoint(size.width() / 2, size.height() / 2));
    };
    QPoint expected;
    switch (row.place) {
    case TPlace::OnScreen:
        expected = centredOn(available());
        break;
    case TPlace::OverOwner:
        ASSERT_TRUE(owner);
        expected = centredOn(frameOf(owner));
        break;
    case TPlace::OverMainWindow:
        expected = centredOn(frameOf(main));
        break;
    case TPlace::AsModule:
        expected = TQXChild::ChildPosition(frameOf(main).height(), main->width(), w->height(), w->width());
        break;
    }
    EXPECT_LE((frameOf(w).topLeft() - expected).manhattanLength(), 1)
        << "at " << frameOf(w).x() << ',' << frameOf(w).y() << ", expected " << expected.x() << ','
        << expected.y() << " (" << size.width() << 'x' << size.height() << ')';
    expectInside(w, row.window);
}

// The designer's command captioned `text`.
QAction *designerAction(TKeslonForm *designer, const char *text)
{
    for (QAction *a : designer->findChildren<QAction *>())
        if (a->text() == QString::fromUtf8(text))
            return a;
    ADD_FAILURE() << "no command " << text;
    return nullptr;
}

// Tells of every widget shown while it is installed on the application.
class TShowWatch : public QObject
{
public:
    explicit TShowWatch(std::function<void(QWidget *)> onShow) : m_onShow(std::move(onShow)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            m_onShow(static_cast<QWidget *>(watched));
        return false;
    }

private:
    std::function<void(QWidget *)> m_onShow;
};

// Answers the dialogs on the way to a modal window of kind D (a find: "全部数据"; a sort
// question: "确定"), then runs `action` on it.
template <class D>
void throughTo(std::function<void(D *)> action)
{
    whenModalShown([action](QDialog *d) {
        if (auto *w = dynamic_cast<D *>(d)) {
            action(w);
            return;
        }
        throughTo<D>(action);
        if (!testhelpers::clickButton(d, QString::fromUtf8("全部数据")) &&
            !testhelpers::clickButton(d, QString::fromUtf8("确定"))) {
            ADD_FAILURE() << "an unexpected window on the way: " << d->windowTitle().toStdString();
            d->reject();
        }
    });
}

TEST_F(WindowsOnTheScreenTest, EachWindowTakesTheSizeBorderAndPlaceOfItsDescription)
{
    IsAdministrator = true;
    SaleReceiptMode = 1;
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, STATUS) "
            "VALUES ('C1', 'K01', '乙店', 'G001', '已审核')");
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
            "EMPLOYEE_ORDER_ID) VALUES ('E1', '00001', '李四', 'G001', 1)");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, BILL_DATE, "
            "CLIENT_RECORD_ID, CLIENT_REGION_ID, BILL_SELL_MONEY, BILL_SETAX_SHOULD_MONEY, BILL_SELL_PAY_MONEY) "
            "VALUES ('S1', 'XS0001', '销售出库', '已审核', '2026-12-01', 'C1', 'G001', 100, 100, 0)");

    // A module window of a menu command; `atShow` answers what it asks at its show.
    auto module = [this](auto *type, const char *caption, std::function<void(QDialog *)> atShow = {}) {
        using W = std::remove_pointer_t<decltype(type)>;
        return [this, caption, atShow](const std::function<void(QWidget *)> &check) {
            W *w = openFromMenu<W>(caption, atShow);
            if (!w)
                return;
            check(w);
            w->close();
            testhelpers::processEvents();
        };
    };
    // A modal dialog of kind D that `trigger` opens (on the way through a find or a sort).
    auto modal = [](auto *type, std::function<void()> trigger) {
        using D = std::remove_pointer_t<decltype(type)>;
        return [trigger](const std::function<void(QWidget *)> &check) {
            bool shown = false;
            throughTo<D>([&](D *d) {
                shown = true;
                testhelpers::processEvents();
                check(d);
                static_cast<QDialog *>(d)->done(QDialog::Rejected);
            });
            trigger();
            testhelpers::processEvents();
            EXPECT_TRUE(shown);
        };
    };
    auto openClients = [this] {
        return openFromMenu<TClientForm>("客户资料录入编辑", [](QDialog *d) {
            testhelpers::clickButton(d, QString::fromUtf8("确定"));
        });
    };
    // A strip button of the client register; `inside` runs in the list it opens.
    auto clientList = [openClients](const char *button, std::function<void(QDialog *)> inside) {
        TClientForm *clients = openClients();
        ASSERT_TRUE(clients);
        ASSERT_TRUE(clients->Query->Locate("CLIENT_RECORD_ID", "C1"));
        QPushButton *strip = clients->StripButton(QString::fromLatin1(button));
        ASSERT_TRUE(strip && strip->isEnabled()) << button;
        bool ran = false;
        whenModalShown([&](QDialog *list) {
            testhelpers::processEvents();
            inside(list);
            ran = true;
            list->done(QDialog::Rejected);
        });
        strip->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran) << button;
        clients->close();
        testhelpers::processEvents();
    };
    // The layout window behind "设置" of a client list (`inside` runs in it).
    auto layoutOf = [clientList](const char *button, std::function<void(TSetFieldForm *)> inside,
                                 bool moveList = false) {
        clientList(button, [&](QDialog *list) {
            if (moveList) {
                // Its owner moved aside: the layout window stands in the middle of the screen still.
                list->move(20, 30);
                testhelpers::processEvents();
            }
            bool shown = false;
            whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *settings) {
                shown = true;
                inside(settings);
                settings->reject();
            });
            ASSERT_TRUE(testhelpers::clickButton(list, QString::fromUtf8("设置")) ||
                        testhelpers::clickButton(list, QString::fromUtf8("设置[F3]")));
            testhelpers::processEvents();
            EXPECT_TRUE(shown);
        });
    };

    // The dialog of kind D that a designer command opens, the template's first cell chosen.
    auto designerDialog = [this, modal](auto *type, const char *command) {
        return [this, modal, type, command](const std::function<void(QWidget *)> &check) {
            inDesigner([&](TKeslonForm *designer) {
                TReportControl *grid = designer->ReportControl1;
                grid->SelectCell(grid->Template().Line(0)->Cell(0));
                QAction *action = designerAction(designer, command);
                ASSERT_TRUE(action);
                modal(type, [action] { action->trigger(); })(check);
            });
        };
    };
    // A record pop-up of kind W (a window with a modal loop of its own) that `trigger` opens.
    auto popUp = [](auto *type, std::function<void()> trigger) {
        using W = std::remove_pointer_t<decltype(type)>;
        return [trigger](const std::function<void(QWidget *)> &check) {
            bool shown = false;
            whenModalShownAs<W>([&](W *w) {
                shown = true;
                testhelpers::processEvents();
                check(w);
                if (w->button_cancel->isEnabled())
                    w->button_cancel->click();
                w->button_close->click();
            });
            trigger();
            testhelpers::processEvents();
            EXPECT_TRUE(shown);
        };
    };

    const std::vector<TGeometryRow> rows = {
        // The list windows of the base: 758 to 760 wide, 500 to 505 high, a single border.
        {"用户管理", {758, 458}, {760, 462}, TBorder::Single, TPlace::AsModule,
         module((TUserForm *)nullptr, "用户管理")},
        {"产品类别资料录入编辑", {758, 500}, {760, 505}, TBorder::Single, TPlace::AsModule,
         module((TEndproductTypeForm *)nullptr, "产品类别资料录入编辑")},
        {"客户区域资料录入编辑", {758, 500}, {760, 505}, TBorder::Single, TPlace::AsModule,
         module((TClientRegionForm *)nullptr, "客户区域资料录入编辑")},
        {"厂商区域资料录入编辑", {758, 500}, {760, 505}, TBorder::Single, TPlace::AsModule,
         module((TProviderRegionForm *)nullptr, "厂商区域资料录入编辑")},
        {"产品入出库类别录入编辑", {758, 500}, {760, 505}, TBorder::Single, TPlace::AsModule,
         module((TIntoTypeForm *)nullptr, "产品入出库类别录入编辑")},
        {"产品单位资料录入编辑", {758, 500}, {760, 505}, TBorder::Single, TPlace::AsModule,
         module((TEndproductUnitForm *)nullptr, "产品单位资料录入编辑")},
        {"金额小数位数及进位方式设置", {758, 500}, {760, 505}, TBorder::Single, TPlace::AsModule,
         module((TDecimalForm *)nullptr, "金额小数位数及进位方式设置")},
        {"公司部门资料录入编辑", {758, 500}, {760, 505}, TBorder::Single, TPlace::AsModule,
         module((TDeptForm *)nullptr, "公司部门资料录入编辑")},
        // Other windows of the base: the single border holds them at their size.
        {"客户销售积分设置管理", {}, {}, TBorder::Single, TPlace::AsModule,
         module((TSetClientDataForm *)nullptr, "客户销售积分设置管理")},
        {"过时数据删除", {}, {}, TBorder::Single, TPlace::AsModule,
         module((TDeleteDataForm *)nullptr, "过时数据删除")},
        {"用户口令修改", {194, 129}, {286, 185}, TBorder::Single, TPlace::AsModule,
         module((TPasswordChangeForm *)nullptr, "用户口令修改")},
        // Dialogs.
        {"单据编号方式和收付款设置", {}, {}, TBorder::DialogBare, TPlace::OnScreen,
         modal((TSetAutoIDForm *)nullptr, [this] { main->MenuItem(QString::fromUtf8("单据编号方式和收付款设置"))->trigger(); })},
        {"删除年份输入窗口", {}, {}, TBorder::DialogBare, TPlace::OverOwner,
         [this, modal](const std::function<void(QWidget *)> &check) {
             auto *deletion = openFromMenu<TDeleteDataForm>("过时数据删除");
             ASSERT_TRUE(deletion);
             deletion->Options->buttons().first()->click();
             modal((TYearForm *)nullptr, [deletion] { deletion->Button_ok->click(); })(check);
             deletion->close();
             testhelpers::processEvents();
         }},
        // Made without an owner: centred on the screen.
        {"查找窗口", {520, 360}, {}, TBorder::DialogBare, TPlace::OnScreen,
         [this](const std::function<void(QWidget *)> &check) {
             auto *gifts = openFromMenu<TClientGiftForm>("客户礼品赠送管理", [&check](QDialog *find) {
                 testhelpers::processEvents();
                 EXPECT_TRUE(qobject_cast<TQXFindForm *>(find));
                 check(find);
                 testhelpers::whenModalShown([](QDialog *sort) { sort->done(QDialog::Rejected); });
                 testhelpers::clickButton(find, QString::fromUtf8("全部数据"));
             });
             if (gifts)
                 gifts->close();
             testhelpers::processEvents();
         }},
        {"部门选择窗口", {412, 489}, {412, 491}, TBorder::HeldOnly, TPlace::OnScreen,
         [this, modal](const std::function<void(QWidget *)> &check) {
             auto *employees = openFromMenu<TEmployeeForm>("公司员工资料录入编辑", [](QDialog *d) {
                 if (!testhelpers::clickButton(d, QString::fromUtf8("全部数据")))
                     testhelpers::clickButton(d, QString::fromUtf8("确定"));
             });
             ASSERT_TRUE(employees);
             modal((TSelectDeptForm *)nullptr, [employees] { employees->button_check->OnClick(employees); })(check);
             employees->close();
             testhelpers::processEvents();
         }},
        // Its owner, the product register, moved aside: still in the middle of the screen.
        {"产品库存提醒设置窗口", {311, 139}, {}, TBorder::DialogBare, TPlace::OnScreen,
         [this, modal](const std::function<void(QWidget *)> &check) {
             IsAdministrator = false; // "设 置" goes straight to the reminders
             auto *products = openFromMenu<TEndProductForm>("库存产品资料录入编辑", [](QDialog *d) {
                 if (!testhelpers::clickButton(d, QString::fromUtf8("全部数据")))
                     testhelpers::clickButton(d, QString::fromUtf8("确定"));
             });
             IsAdministrator = true;
             ASSERT_TRUE(products);
             products->move(10, 20);
             testhelpers::processEvents();
             ASSERT_NE(frameOf(products).center(), available().center());
             IsAdministrator = false;
             modal((TSetEndproductMaxMinNumberForm *)nullptr, [products] { products->Button_Other->OnClick(products); })(check);
             IsAdministrator = true;
             products->close();
             testhelpers::processEvents();
         }},
        {"客户礼品赠送管理窗口", {553, 360}, {598, 360}, TBorder::HeldOnly, TPlace::OverOwner,
         [clientList](const std::function<void(QWidget *)> &check) {
             clientList("SpeedButton6", [&](QDialog *gifts) {
                 EXPECT_TRUE(qobject_cast<TShowCardGiftForm *>(gifts));
                 check(gifts);
             });
         }},
        // The contact list's layout window, its owner moved aside, and its title dialog (made
        // without an owner).
        {"联系人员资料字段设置窗口", {809, 227}, {}, TBorder::Single, TPlace::OnScreen,
         [layoutOf](const std::function<void(QWidget *)> &check) {
             layoutOf("SpeedButton5", [&](TSetFieldForm *settings) { check(settings); }, true);
         }},
        {"标题编辑修改窗口", {301, 153}, {}, TBorder::Single, TPlace::OnScreen,
         [layoutOf](const std::function<void(QWidget *)> &check) {
             layoutOf("SpeedButton5", [&](TSetFieldForm *settings) {
                 bool shown = false;
                 whenModalShownAs<TSetListTitleForm>([&](TSetListTitleForm *title) {
                     shown = true;
                     testhelpers::processEvents();
                     EXPECT_EQ(title->parentWidget(), nullptr);
                     check(title);
                     title->reject();
                 });
                 static_cast<TSetTitledFieldForm *>(settings)->BitBtn1->click();
                 EXPECT_TRUE(shown);
             });
         }},
        {"销售产品报价字段设置窗口", {809, 244}, {}, TBorder::Single, TPlace::OnScreen,
         [layoutOf](const std::function<void(QWidget *)> &check) {
             layoutOf("SpeedButton8", [&](TSetFieldForm *settings) { check(settings); });
         }},
        // The report designer's new-table dialog: a fixed dialog frame at its layout's size,
        // centred on the screen.
        {"请输入表格的行列的数目", {}, {}, TBorder::Dialog, TPlace::OnScreen,
         [this, modal](const std::function<void(QWidget *)> &check) {
             inDesigner([&](TKeslonForm *designer) {
                 QAction *newTable = nullptr;
                 for (QAction *a : designer->findChildren<QAction *>())
                     if (a->text() == QString::fromUtf8("新建表格(&N)"))
                         newTable = a;
                 ASSERT_TRUE(newTable);
                 modal((TfrmNewTable *)nullptr, [newTable] { newTable->trigger(); })(check);
             });
         }},
        // The sale-bill picker of the receipt dialog (receipts by bill), larger than the dialog
        // at top 50 that opens it: over the main window.
        {"产品销售单据显示窗口", {790, 450}, {}, TBorder::HeldOnly, TPlace::OverMainWindow,
         [this](const std::function<void(QWidget *)> &check) {
             auto *receipts = openFromMenu<TPayMoneyForm>("产品销售收款管理", [](QDialog *d) {
                 testhelpers::clickButton(d, QString::fromUtf8("全部数据"));
             });
             ASSERT_TRUE(receipts);
             bool picked = false;
             whenWindowShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *w) {
                 throughTo<TShowClientSellFindForm>([&](TShowClientSellFindForm *picker) {
                     picked = true;
                     testhelpers::processEvents();
                     check(picker);
                     picker->reject();
                 });
                 testhelpers::clickButton(w, QString::fromUtf8("客户选择"));
                 testhelpers::processEvents();
                 testhelpers::clickButton(w, QString::fromUtf8("取消"));
                 testhelpers::clickButton(w, QString::fromUtf8("关闭"));
             });
             ASSERT_TRUE(testhelpers::clickButton(receipts, QString::fromUtf8("增加")));
             testhelpers::processEvents();
             EXPECT_TRUE(picked);
             receipts->close();
             testhelpers::processEvents();
         }},
        // The margins dialog of the band-report preview: stays on top, in the middle of the
        // screen (the preview stands at the screen's top left).
        {"报表边距设置窗口", {}, {}, TBorder::Sizeable, TPlace::OnScreen,
         [this](const std::function<void(QWidget *)> &check) {
             db.exec("INSERT OR IGNORE INTO QX_CLIENT_GIFT_TABLE (GIFT_ID, CLIENT_RECORD_ID, GIFT_DATE, GIFT_NAME, "
                     "GIFT_PRICE, GIFT_NUMBER, GIFT_MONEY, GIFT_INTEGRAL, STATUS) VALUES "
                     "('G1', 'C1', '2026-03-01', '茶叶', 5, 2, 10, 30, '未赠送')");
             auto *query = openFromMenu<TCardGiftQueryForm>("客户礼品赠送统计报表", [](QDialog *find) {
                 whenModalShownAs<TSelectItemBase>([](TSelectItemBase *order) { order->Button_ok->click(); });
                 testhelpers::clickButton(find, QString::fromUtf8("全部数据"));
             });
             ASSERT_TRUE(query);
             query->button_print->click();
             testhelpers::processEvents();
             QPointer<TPrevForm> preview = PrevForm.data();
             ASSERT_TRUE(preview && preview->isVisible());
             ASSERT_TRUE(preview->Button_Set->isVisibleTo(preview));
             ASSERT_NE(frameOf(preview).center(), available().center());
             bool shown = false;
             whenModalShownAs<TSetPrintForm>([&](TSetPrintForm *margins) {
                 shown = true;
                 testhelpers::processEvents();
                 EXPECT_TRUE(margins->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                 check(margins);
                 margins->Button_Close->click();
             });
             preview->Button_Set->click();
             EXPECT_TRUE(shown);
             if (preview)
                 preview->close();
             query->close();
             testhelpers::processEvents();
         }},
        // The designer's dialogs: fixed dialog frames at their contents' size; all but the
        // diagonal and split dialogs in the middle of the screen, the custom paper dialog with
        // a single border.
        {"报表属性设置", {}, {}, TBorder::Dialog, TPlace::OnScreen,
         designerDialog((TMarginkForm *)nullptr, "报表属性设置(&M)")},
        {"边框线", {}, {}, TBorder::Dialog, TPlace::OnScreen, designerDialog((TBorderForm *)nullptr, "边框线")},
        {"斜线设置", {}, {}, TBorder::Dialog, TPlace::OverOwner, designerDialog((TDiagonalForm *)nullptr, "斜线")},
        {"颜色设置", {}, {}, TBorder::Dialog, TPlace::OnScreen, designerDialog((TColorForm *)nullptr, "颜色...")},
        {"横向拆分单元格", {}, {}, TBorder::Dialog, TPlace::OverOwner,
         designerDialog((TVSplitForm *)nullptr, "纵向拆分单元格")},
        {"自定义纸张大小设置窗口", {}, {}, TBorder::Single, TPlace::OnScreen,
         [this, modal](const std::function<void(QWidget *)> &check) {
             inDesigner([&](TKeslonForm *designer) {
                 QAction *setup = designerAction(designer, "报表属性设置(&M)");
                 ASSERT_TRUE(setup);
                 bool shown = false;
                 whenModalShownAs<TMarginkForm>([&](TMarginkForm *properties) {
                     shown = true;
                     // "Setup", the custom paper size chosen.
                     modal((TSetPrintPaperForm *)nullptr, [properties] { properties->Button_Setup->click(); })(check);
                     properties->reject();
                 });
                 setup->trigger();
                 EXPECT_TRUE(shown);
             });
         }},
        // The template title dialog of the designer's save into the database, and its list
        // of stored templates.
        {"报表模板标题录入编辑选择窗口", {373, 176}, {}, TBorder::HeldOnly, TPlace::OverOwner,
         [this, modal](const std::function<void(QWidget *)> &check) {
             inDesigner([&](TKeslonForm *designer) {
                 QAction *saveAs = designerAction(designer, "另存为(&S)");
                 ASSERT_TRUE(saveAs);
                 modal((TSavePrintTableForm *)nullptr, [saveAs] { saveAs->trigger(); })(check);
             });
         }},
        {"报表模板资料录入编辑窗口", {}, {}, TBorder::Sizeable, TPlace::OverOwner,
         [this, modal](const std::function<void(QWidget *)> &check) {
             inDesigner([&](TKeslonForm *designer) {
                 QAction *open = designerAction(designer, "打开(&O)");
                 ASSERT_TRUE(open);
                 modal((TSavePrintTableEditForm *)nullptr, [open] { open->trigger(); })(check);
             });
         }},
        // The report settings of the template preview (its "打印设置"), made without an owner.
        {"报表属性设置 (预览)", {}, {}, TBorder::Dialog, TPlace::OnScreen,
         [this, modal](const std::function<void(QWidget *)> &check) {
             inDesigner([&](TKeslonForm *designer) {
                 QAction *preview = designerAction(designer, "打印预览");
                 ASSERT_TRUE(preview);
                 bool shown = false;
                 whenModalShownAs<TPreviewForm>([&](TPreviewForm *pages) {
                     shown = true;
                     modal((TMarginForm *)nullptr, [pages] { pages->Button_PrintSetup->click(); })(check);
                     pages->reject();
                 });
                 preview->trigger();
                 EXPECT_TRUE(shown);
             });
         }},
        // The page builder's progress window, looked at while the preview's pages are built
        // (the builder lets events through at each page).
        {"提示", {}, {}, TBorder::DialogBare, TPlace::OnScreen,
         [this](const std::function<void(QWidget *)> &check) {
             inDesigner([&](TKeslonForm *designer) {
                 QAction *preview = designerAction(designer, "打印预览");
                 ASSERT_TRUE(preview);
                 bool seen = false;
                 TShowWatch watch([&](QWidget *w) {
                     if (seen || !qobject_cast<TREPmessform *>(w))
                         return;
                     seen = true;
                     QTimer::singleShot(0, w, [&check, w] {
                         if (w->isVisible())
                             check(w);
                     });
                 });
                 qApp->installEventFilter(&watch);
                 whenModalShownAs<TPreviewForm>([](TPreviewForm *pages) { pages->reject(); });
                 preview->trigger();
                 qApp->removeEventFilter(&watch);
                 EXPECT_TRUE(seen);
             });
         }},
        // The product description window of the register's "产品说明".
        {"产品说明录入编辑窗口", {759, 409}, {}, TBorder::Single, TPlace::OverOwner,
         [this, popUp](const std::function<void(QWidget *)> &check) {
             db.exec("INSERT OR IGNORE INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, "
                     "ENDPRODUCT_NAME, ENDPRODUCT_TYPE_ID) VALUES ('P1', 'A01', '台灯', 'G001')");
             auto *products = openFromMenu<TEndProductForm>("库存产品资料录入编辑", [](QDialog *d) {
                 if (!testhelpers::clickButton(d, QString::fromUtf8("全部数据")))
                     testhelpers::clickButton(d, QString::fromUtf8("确定"));
             });
             ASSERT_TRUE(products);
             ASSERT_FALSE(products->Query->IsEmpty());
             popUp((TSetEndProductNoteForm *)nullptr, [products] { products->SpeedButton2->click(); })(check);
             products->close();
             testhelpers::processEvents();
         }},
        // The employee window of the list's "编辑": the record pop-up's system menu only, its
        // client area as its description gives it, over the main window.
        {"员工资料录入编辑窗口", {807, 250}, {}, TBorder::Dialog, TPlace::OverMainWindow,
         [this, popUp](const std::function<void(QWidget *)> &check) {
             auto *employees = openFromMenu<TEmployeeForm>("公司员工资料录入编辑", [](QDialog *d) {
                 if (!testhelpers::clickButton(d, QString::fromUtf8("全部数据")))
                     testhelpers::clickButton(d, QString::fromUtf8("确定"));
             });
             ASSERT_TRUE(employees);
             ASSERT_TRUE(employees->Query->Locate("EMPLOYEE_RECORD_ID", "E1"));
             popUp((TEditEmployeeForm *)nullptr, [employees] { employees->button_edit->click(); })(check);
             employees->close();
             testhelpers::processEvents();
         }},
        // The gift record dialog of the gift window's add: the record pop-up's system menu only.
        {"客户礼品赠送资料编辑显示窗口", {}, {}, TBorder::Dialog, TPlace::OverOwner,
         [this, popUp](const std::function<void(QWidget *)> &check) {
             auto *gifts = openFromMenu<TClientGiftForm>("客户礼品赠送管理", [](QDialog *find) {
                 whenModalShown([](QDialog *sort) { sort->done(QDialog::Rejected); });
                 testhelpers::clickButton(find, QString::fromUtf8("全部数据"));
             });
             ASSERT_TRUE(gifts);
             popUp((TSelectClientGiftShowEditForm *)nullptr, [gifts] { gifts->button_add->click(); })(check);
             gifts->close();
             testhelpers::processEvents();
         }},
    };
    for (const TGeometryRow &row : rows) {
        SCOPED_TRACE(row.window);
        bool checked = false;
        row.open([&](QWidget *w) {
            checked = true;
            expectGeometry(row, w, main.get());
            testhelpers::grabToPng(w, QStringLiteral("geometry_") + QString::fromUtf8(row.window));
        });
        EXPECT_TRUE(checked) << boxes.texts().join('/').toStdString();
    }
    IsAdministrator = false;
    SaleReceiptMode = 0;
}

} // namespace

// A box its window shows read-only in every state: the row is put into edit through the
// window's own "编辑F6", and the box still takes no typing.
TEST_F(WindowsOnTheScreenTest, EachFixedReadOnlyBoxTakesNoTypingWhileItsRowIsEdited)
{
    struct TRow
    {
        const char *caption;
        std::function<QLineEdit *(QWidget *&)> open;
    };
    const TRow rows[] = {
        {"金额小数位数及进位方式设置",
         [this](QWidget *&window) -> QLineEdit * {
             auto *w = openFromMenu<TDecimalForm>("金额小数位数及进位方式设置");
             window = w;
             return w ? w->FormNameEdit : nullptr;
         }},
        {"用户管理",
         [this](QWidget *&window) -> QLineEdit * {
             IsAdministrator = true; // the users window is the administrators'
             auto *w = openFromMenu<TUserForm>("用户管理");
             IsAdministrator = false;
             window = w;
             return w ? w->QXDBEdit1 : nullptr;
         }},
    };
    for (const TRow &row : rows) {
        SCOPED_TRACE(row.caption);
        QWidget *window = nullptr;
        QLineEdit *box = row.open(window);
        ASSERT_TRUE(box);
        auto *form = static_cast<TQXDForm *>(window);
        ASSERT_FALSE(form->Query->IsEmpty());
        form->button_edit->click();
        testhelpers::processEvents();
        ASSERT_EQ(form->Query->State(), dsEdit);
        const QString before = box->text();
        EXPECT_TRUE(box->isReadOnly());
        box->setFocus();
        QTest::keyClicks(box, "X");
        EXPECT_EQ(box->text(), before);
        form->button_cancel->click();
        window->close();
        testhelpers::processEvents();
    }
}
