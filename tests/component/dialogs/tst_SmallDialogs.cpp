/*
 * Drives the small modal windows through their own widgets and checks both the result code and the
 * answer each leaves behind. A modal exec() blocks the test, so the steps to be taken inside it
 * are handed to whenModalShown() beforehand and run once the window is up. MessageResponder
 * collects the texts of message boxes, which lets a refusal be told from a silent close. The width
 * and picture fitting rules are also checked as plain functions against worked numbers. Tests that
 * install the shared dialog factories put an empty set back at their end.
 */
#include "Fun/QXDialogLinks.h"
#include "Fun/QXSelectUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/ImesFormUnit.h"
#include "component/dialogs/OpenDirDialogUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/controls/QXSetFormUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectClientRegionFormUnit.h"
#include "component/dialogs/SelectEndproductTypeFormUnit.h"
#include "component/dialogs/SelectFindNumberFormUnit.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/dialogs/SelectItemQueryFormUnit.h"
#include "component/dialogs/SelectPhoneFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/dialogs/ShowPictureFormUnit.h"
#include "platform/data/Field.h"
#include "platform/ui/Controls.h"
#include "support/DbFixture.h"
#include "support/JpegMaker.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using testhelpers::MessageResponder;

namespace {

// ---- Status dialog --------------------------------------------------------------------------

TEST(StatusDialog, PreselectsTheOtherStatus)
{
    // One run of the dialog: the status the record has now and the text the combo box must show
    // once the window is up.
    struct Case
    {
        QString current;
        QString selected; // "" : nothing selected
    };
    // Each of the two offered statuses leads to the other one. A status outside the pair, or none,
    // has no opposite, so the box stays without a selection.
    const Case cases[] = {{"未审核", "已审核"}, {"已审核", "未审核"}, {"作废", ""}, {"", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current.toStdString());
        TSetStatusForm form;
        form.QXComboBox1->addItem("未审核");
        form.QXComboBox1->addItem("已审核");
        // The items and the current status are set before show(), because the preselection is
        // already expected when the window has come up.
        form.CurrentStatus = c.current;
        form.show();
        testhelpers::processEvents();
        EXPECT_EQ(form.QXComboBox1->currentText(), c.selected);
        EXPECT_EQ(form.focusWidget(), form.QXComboBox1);
        // Created only after the window is shown, so what it collects comes from the OK click
        // below.
        MessageResponder boxes;
        form.Button_ok->click();
        if (c.selected.isEmpty()) {
            // Without a selection OK gives its message and leaves the window open, so the user can
            // still choose.
            EXPECT_EQ(boxes.texts(), QStringList{"必须选择状态"});
            EXPECT_TRUE(form.isVisible());
        } else {
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
    }
}

// A plain QDialog rejects on Escape. Here Escape must act as OK and return the preselected
// opposite status, so the close button is the way to cancel.
TEST(StatusDialog, EscapePressesOkAndCloseCancels)
{
    TSetStatusForm form;
    form.QXComboBox1->addItem("未赠送");
    form.QXComboBox1->addItem("已赠送");
    form.CurrentStatus = "已赠送";
    // The key goes to the widget that has the focus, not to the dialog, so it also has to get past
    // the combo box before it counts as OK.
    testhelpers::whenModalShown([](QDialog *d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.QXComboBox1->currentText(), "未赠送");
    // The same form runs a second time, which shows that an earlier Accepted does not stick to the
    // next result.
    testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, "关闭"); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_FALSE(form.CheckBox1->isVisible());
}

// ---- Radio windows -------------------------------------------------------------------------

TEST(ChoiceWindows, HeightsFirstItemAndChoice)
{
    // Pairs of item count and expected group height. The steps are uneven (89 to 113 is 24, 113 to
    // 129 is 16), so the heights cannot be replaced by one amount per item.
    const std::pair<int, int> heights[] = {{2, 89}, {3, 113}, {4, 129}};
    for (auto [count, height] : heights) {
        // A fresh form for each count, since AddItem() adds to the items already there.
        TSelectItemForm form;
        for (int i = 0; i < count; ++i)
            form.RadioGroup->AddItem(QString("选项%1").arg(i + 1));
        // The lambda holds references to locals of this loop pass. That works because exec()
        // returns before they go out of scope.
        testhelpers::whenModalShown([&](QDialog *) {
            EXPECT_EQ(form.RadioGroup->height(), height);
            // Nothing has chosen an item yet, so index 0 is the window's own preselection.
            EXPECT_EQ(form.RadioGroup->ItemIndex(), 0);
            form.RadioGroup->SetItemIndex(count - 1);
            QTest::keyClick(&form, Qt::Key_Escape); // Esc presses 确定
        });
        EXPECT_EQ(form.exec(), QDialog::Accepted);
        // Choice counts from 1 while ItemIndex counts from 0: with three items the last has index
        // 2 and gives Choice 3.
        EXPECT_EQ(form.Choice, count);
    }
}

TEST(ChoiceWindows, NoItemIsRefusedAndCloseLeavesChoiceZero)
{
    // With no items there is nothing to preselect, so this is how OK is reached without a chosen
    // item.
    TSelectItemForm empty;
    MessageResponder boxes;
    empty.show();
    empty.Button_ok->click();
    EXPECT_EQ(boxes.texts(), QStringList{"必须选择一个选项"});
    EXPECT_TRUE(empty.isVisible());

    TSelectItemQueryForm query;
    query.RadioGroup->AddItem("A4");
    query.RadioGroup->AddItem("A4横向打印");
    testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, "关闭"); });
    EXPECT_EQ(query.exec(), QDialog::Rejected);
    // Accepted choices start at 1 in the test above, which leaves 0 free to mean that the window
    // was closed without an answer.
    EXPECT_EQ(query.Choice, 0);
}

// ---- Number and phone inputs ----------------------------------------------------------------

TEST(InputWindows, BlankIsRefusedAndTheTextIsTheAnswer)
{
    MessageResponder boxes;
    TSelectFindNumberForm number;
    number.show();
    testhelpers::processEvents();
    number.Button_ok->click();
    EXPECT_EQ(boxes.texts(), QStringList{"必须输入数据"});
    // After the refusal the focus is in the input box, so the user can type at once.
    EXPECT_EQ(number.focusWidget(), number.YearEdit);
    // Typed as key events rather than set with setText(), so the characters pass through the
    // edit's own key handling, including the decimal point that a float edit must let in.
    QTest::keyClicks(number.YearEdit, "12.5");
    number.Button_ok->click();
    EXPECT_EQ(number.result(), QDialog::Accepted);
    EXPECT_EQ(number.YearEdit->text(), "12.5");
    EXPECT_EQ(number.YearEdit->EditType(), etFloat);
    number.hide();

    // The list is compared as a whole below, so the number window's message has to be removed
    // first.
    boxes.clear();
    TSelectPhoneForm phone;
    phone.show();
    testhelpers::processEvents();
    EXPECT_EQ(phone.focusWidget(), phone.PhoneEdit);
    phone.Button_ok->click();
    EXPECT_EQ(boxes.texts(), QStringList{"必须输入要查找的电话号码"});
    QTest::keyClicks(phone.PhoneEdit, "0571-8888");
    QTest::keyClick(phone.PhoneEdit, Qt::Key_Return); // Enter moves on, no OK
    EXPECT_TRUE(phone.isVisible());
    // Enter in the phone box only passes the focus on. The window is still open and must be
    // accepted with its button.
    EXPECT_NE(phone.focusWidget(), phone.PhoneEdit);
    phone.Button_ok->click();
    EXPECT_EQ(phone.result(), QDialog::Accepted);
}

// ---- Grid pick ------------------------------------------------------------------------------

TEST(SelectWidths, FittedToOneHundredAndTwoCharacters)
{
    // 52 in 5 fields: each grows by round(50 / 5 - 1) = 9.
    EXPECT_EQ(FitSelectWidths({10, 10, 10, 10, 12}), (std::vector<int>{19, 19, 19, 19, 21}));
    // 202 in 4 fields: a = round(100 / 4 - 1) = 24; only fields wider than 3a = 72 shrink.
    EXPECT_EQ(FitSelectWidths({100, 50, 40, 12}), (std::vector<int>{76, 50, 40, 12}));
    // 162 in 10: a = round(60 / 10 - 1) = 5; above 10a: -4a, 8a: -3a, 6a: -2a, 3a: -a.
    EXPECT_EQ(FitSelectWidths({51, 41, 31, 16, 15, 2, 2, 2, 1, 1}),
              (std::vector<int>{31, 26, 21, 11, 15, 2, 2, 2, 1, 1}));
    // Halves to the even neighbour: 92 in 4, round(10 / 4 - 1) = round(1.5) = 2.
    EXPECT_EQ(FitSelectWidths({23, 23, 23, 23}), (std::vector<int>{25, 25, 25, 25}));
    // The share for each field is a division by the number of fields, so the empty list is the
    // case with divisor 0. It must simply give an empty list back.
    EXPECT_TRUE(FitSelectWidths({}).empty());
}

// Gives each test an empty two-column table. Rows are left to the test, because the first half of
// it needs a query that finds nothing.
struct SelectFormTest : DbTest
{
    void SetUp() override
    {
        db.exec("CREATE TABLE T (A VARCHAR(10), B VARCHAR(10))");
    }
};

TEST_F(SelectFormTest, KeysAndDoubleClick)
{
    {
        // The form and its open query live in a block of their own, so both are gone before the
        // rows are inserted and the second form is created.
        TSelectForm form;
        form.Query_Select.SQL().SetText("SELECT A, B FROM T");
        form.Query_Select.Open();
        testhelpers::whenModalShown([&form](QDialog *) {
            EXPECT_TRUE(form.DBGrid->ShowEmptyRows());
            EXPECT_EQ(form.focusWidget(), form.DBGrid);
            // Double click on an empty query does nothing; Enter closes with OK anyway.
            form.DBGridDblClick();
            // There is no row to pick, so the double click must not accept. Return on the same
            // empty grid does accept, so a caller can get Accepted without a current row.
            EXPECT_TRUE(form.isVisible());
            QTest::keyClick(form.DBGrid, Qt::Key_Return);
        });
        EXPECT_EQ(form.exec(), QDialog::Accepted);
    }
    db.exec("INSERT INTO T VALUES ('x1', 'y1')");
    db.exec("INSERT INTO T VALUES ('x2', 'y2')");
    TSelectForm form;
    form.Query_Select.SQL().SetText("SELECT A, B FROM T ORDER BY A");
    form.Query_Select.Open();
    // Worked out before exec(), because showing the form writes the fitted widths back into the
    // fields. Computed later, the function would start from widths that are already fitted.
    const std::vector<int> fitted = FitSelectWidths(
        {form.Query_Select.FieldByName("A")->DisplayWidth(),
         form.Query_Select.FieldByName("B")->DisplayWidth()});
    testhelpers::whenModalShown([&form, fitted](QDialog *) {
        EXPECT_EQ(form.Query_Select.FieldByName("A")->DisplayWidth(), fitted[0]);
        EXPECT_EQ(form.Query_Select.FieldByName("B")->DisplayWidth(), fitted[1]);
        // Down moves the query from x1 to x2. F12 then closes the window as a cancel, but leaves
        // the query on that row.
        QTest::keyClick(form.DBGrid, Qt::Key_Down);
        QTest::keyClick(form.DBGrid, Qt::Key_F12);
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    // The second run starts where the cancelled one ended: the double click finds a current row,
    // accepts it, and x2 is still the record to read.
    testhelpers::whenModalShown([&form](QDialog *) { form.DBGridDblClick(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.Query_Select.FieldByName("A")->AsString(), "x2");
}

// ---- Tree pickers ---------------------------------------------------------------------------

struct TreePicker : SchemaDbTest
{
    // Adds one node under the node whose id is prior; order is its place among its siblings.
    // "G001" as prior puts it directly below the root, which has no row here.
    void addRegion(const QString &id, const QString &prior, const QString &name, int order)
    {
        db.execValues("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, PRIOR_ID, "
                      "CLIENT_REGION_NAME, ORDER_ID) VALUES (?, ?, ?, ?)",
                      {id, prior, name, order});
    }
};

TEST_F(TreePicker, RefusesTheRootAndAnswersTheChosenNode)
{
    // Gives the root two children, 华东 and 华南, and 华东 one child, 上海. The root's child count of 2
    // below therefore also shows that the grandchild is not hung on the root.
    addRegion("001", "G001", "华东", 1);
    addRegion("001001", "001", "上海", 1);
    addRegion("002", "G001", "华南", 2);
    TSelectClientRegionForm form;
    EXPECT_EQ(form.windowTitle(), "客户区域选择窗口");
    EXPECT_EQ(form.QXTreeView->topLevelItemCount(), 0); // built on first show
    // Before there is a tree, the answer already names the root, so NodeID and NodeName are never
    // empty for a caller that reads them early.
    EXPECT_EQ(form.NodeID, "G001");
    EXPECT_EQ(form.NodeName, "客户区域");

    MessageResponder boxes;
    testhelpers::whenModalShown([&](QDialog *) {
        TTreeNode *root = form.QXTreeView->Root();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(form.QXTreeView->Selected(), root);
        EXPECT_EQ(form.NodeID, "G001"); // the automatic selection of the root is swallowed
        // The root stands for no region of its own, so OK on it is refused and the window stays
        // open for a second try within the same run.
        form.Button_ok->click();
        EXPECT_EQ(boxes.texts(), QStringList{"必须选择一个客户区域节点"});
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(root->childCount(), 2);
        TTreeNode *east = root->child(0);
        east->setExpanded(true);
        ASSERT_EQ(east->childCount(), 1);
        form.QXTreeView->setCurrentItem(east->child(0));
        form.Button_ok->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.NodeID, "001001");
    EXPECT_EQ(form.NodeName, "上海");
    // The level counts from the root as 0: 华东 is 1 and 上海 is 2.
    EXPECT_EQ(form.SelectedLevel(), 2);

    // Shown again, the tree stays as the user left it.
    testhelpers::whenModalShown([&](QDialog *) {
        // The first run opened on the root. Finding 上海 selected now shows that the second show
        // does not build the tree anew.
        EXPECT_EQ(form.QXTreeView->Selected()->text(0), "上海");
        form.Button_Close->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

TEST_F(TreePicker, ProductTypesAreBuiltAtCreation)
{
    // The row has to exist before the form is created, because this form reads its tree in the
    // constructor and not on first show as the region window does.
    db.execValues("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, PRIOR_ID, "
                  "ENDPRODUCT_TYPE_NAME, ORDER_ID) VALUES (?, ?, ?, ?)",
                  {"01", "G001", "电器", 1});
    TSelectEndproductTypeForm form;
    // Checked without any show(), which is the point of this test.
    ASSERT_NE(form.QXTreeView->Root(), nullptr);
    EXPECT_EQ(form.QXTreeView->Root()->text(0), "产品类别");
    ASSERT_EQ(form.QXTreeView->Root()->childCount(), 1);
    testhelpers::whenModalShown([&](QDialog *) {
        // A double click on a node presses 确定.
        TTreeNode *node = form.QXTreeView->Root()->child(0);
        // Emitting the signal by hand moves no selection, unlike a real double click, so the node
        // is made current first.
        form.QXTreeView->setCurrentItem(node);
        emit form.QXTreeView->itemDoubleClicked(node, 0);
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.NodeID, "01");
    EXPECT_EQ(form.NodeName, "电器");
}

// ---- Picture viewer -------------------------------------------------------------------------

TEST(PictureFit, Rules)
{
    // The lowest 30 pixels of the panel stay free: 630 - 30 = 600 is the height the picture may
    // use, and also the height it is centred in.
    const QSize panel(800, 630); // H = 600
    // A picture's own size and the rectangle it must get, in the panel's coordinates.
    struct Case
    {
        QSize picture;
        QRect expected;
    };
    // Two of them traced. 800 x 601 shrinks to height 600, its width 800 * 600 / 601 = 798.7
    // becomes 799, and the left edge (800 - 799) / 2 = 0.5 goes to the even 0. 1000 x 1500 at
    // width 800 would be 1200 high, over 600, so height decides: width 1000 * 600 / 1500 = 400,
    // left (800 - 400) / 2 = 200.
    const Case cases[] = {
        // Exactly the panel's width and H + 1 high: scaled to height H.
        {{800, 601}, QRect(0, 0, 799, 600)},
        // Four times as wide and twice as high: the width rules, half of H.
        {{3200, 1200}, QRect(0, 150, 800, 300)},
        // Too high only.
        {{400, 1200}, QRect(300, 0, 200, 600)},
        // Too wide only.
        {{1600, 200}, QRect(0, 250, 800, 100)},
        // Too wide and too high, the width candidate still too high.
        {{1000, 1500}, QRect(200, 0, 400, 600)},
        // Small: own size, centred (halves to even: (800 - 101) / 2 = 349.5 -> 350).
        {{101, 100}, QRect(350, 250, 101, 100)},
        // Height difference of exactly 30: top 0.
        {{100, 600}, QRect(350, 0, 100, 600)},
    };
    for (const Case &c : cases) {
        // The cases have no titles, so a failure is named by the picture's size, such as
        // "3200x1200".
        SCOPED_TRACE(QString("%1x%2").arg(c.picture.width()).arg(c.picture.height()).toStdString());
        EXPECT_EQ(FitPictureRect(panel, c.picture), c.expected);
    }
}

TEST(PictureViewer, LoadsBmpAndJpegFitsAndDrags)
{
    QTemporaryDir dir;
    QImage big(3000, 2000, QImage::Format_RGB32);
    big.fill(Qt::red);
    // The file name says nothing about the picture type. LoadPicture() has to take it from the
    // extension of the title passed beside the path.
    const QString bmp = dir.filePath("a.tmp");
    // The format is named outright, since QImage cannot derive one from ".tmp".
    ASSERT_TRUE(big.save(bmp, "BMP"));
    const QString jpg = dir.filePath("b.tmp");
    {
        // The block ends before the viewer reads the file: QFile's destructor flushes and closes
        // it, so all the bytes are on disk.
        QFile f(jpg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testjpeg::makeJpeg(64, 48, 3));
    }
    MessageResponder boxes;

    TShowPictureForm jpeg;
    EXPECT_TRUE(jpeg.LoadPicture(jpg, "照片.JPEG"));
    EXPECT_EQ(jpeg.Picture().size(), QSize(64, 48));

    TShowPictureForm form;
    EXPECT_EQ(form.windowTitle(), "图片浏览");
    ASSERT_TRUE(form.LoadPicture(bmp, "图.bmp"));
    testhelpers::showSized(&form, 1000, 730);
    // Called once the window has its final size, so the picture is fitted to the same panel that
    // is measured on the next line.
    form.FormShow();
    const QSize panel = form.Panel2->size();
    const QRect fitted = FitPictureRect(panel, QSize(3000, 2000));
    EXPECT_EQ(form.Image1->geometry(), fitted);
    EXPECT_TRUE(form.Image1->isVisible());
    // The picture is far larger than the panel, so this shows that the 30 free pixels are kept
    // when scaling down too.
    EXPECT_LE(fitted.height(), panel.height() - 30);

    // Drag: down inside the picture, move by (-40, 25), up.
    const QPoint start = fitted.center();
    // The mouse goes to Label1, not to Image1, with a point taken from the picture's rectangle in
    // the panel.
    QTest::mousePress(form.Label1, Qt::LeftButton, {}, start);
    EXPECT_TRUE(form.Dragging());
    // Built by hand to look like a drag: a move has no button of its own (NoButton), while the set
    // of held buttons contains the left one.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(-40, 25)),
                     form.Label1->mapToGlobal(QPointF(start + QPoint(-40, 25))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.Label1, &move);
    // The picture moves by the distance from the press point, so its corner shifts by (-40, 25)
    // and does not jump to the mouse.
    EXPECT_EQ(form.Image1->pos(), fitted.topLeft() + QPoint(-40, 25));
    QTest::mouseRelease(form.Label1, Qt::LeftButton, {}, start + QPoint(-40, 25));
    EXPECT_FALSE(form.Dragging());
    // A press outside the picture starts nothing.
    QTest::mousePress(form.Label1, Qt::LeftButton, {}, QPoint(panel.width() - 1, panel.height() - 1));
    // The corner is still free after the drag: the picture ended at least 30 pixels above the
    // panel's lower edge and moved down by 25, which leaves 5 or more.
    EXPECT_FALSE(form.Dragging());
    EXPECT_EQ(boxes.count(), 0);
}

// The viewer as its opener shows it: on the screen (maximised over the free area, with a size
// of its own, so the window system puts it up and its modal run blocks the other windows),
// the picture at its own size in the middle, closed by its close box or Esc, and gone after.
TEST(PictureViewer, ShownByItsOpenerOnTheScreenAndClosedByItsBoxOrEsc)
{
    QTemporaryDir dir;
    QImage bmpPicture(120, 80, QImage::Format_RGB32);
    bmpPicture.fill(Qt::darkGreen);
    // These paths have no extension at all. The type comes from the titles below, where ".BMP" in
    // capitals must count as well.
    const QString bmp = dir.filePath("G0001");
    ASSERT_TRUE(bmpPicture.save(bmp, "BMP"));
    const QString jpg = dir.filePath("G0002");
    {
        QFile f(jpg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testjpeg::makeJpeg(64, 48, 3));
    }
    // Fills the process-wide DialogFactories(), which the last line of the test empties again.
    InstallComponentDialogs();
    MessageResponder boxes;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // One picture to open and the way to close it: by Esc, or by close() as the close box does it.
    struct Case
    {
        QString path, title;
        QSize size;
        bool byEsc;
    };
    const Case cases[] = {{bmp, "绿色.BMP", {120, 80}, false}, {jpg, "照片.jpg", {64, 48}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The checks sit in a timer callback. Without this flag a viewer that never appeared would
        // skip them all and the test would still pass.
        bool shown = false;
        // Looked for among the windows, not as the active modal one: a viewer that the window
        // system never got is no active window, and its run must still be ended.
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            TShowPictureForm *viewer = nullptr;
            // topLevelWidgets() lists hidden windows too, hence the test for visibility.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *v = qobject_cast<TShowPictureForm *>(top); v && v->isVisible())
                    viewer = v;
            if (!viewer)
                return;
            // Stopped before processEvents(), which would otherwise let the timer fire again and
            // enter these checks a second time.
            watch.stop();
            shown = true;
            testhelpers::processEvents();
            EXPECT_EQ(viewer->windowTitle(), QStringLiteral("图片显示窗口"));
            EXPECT_TRUE(viewer->windowHandle() && viewer->windowHandle()->isExposed());
            // Qt sets this attribute on a window whose size or place the window system cannot
            // take, such as one without any extent, and does not put it on the screen.
            EXPECT_FALSE(viewer->testAttribute(Qt::WA_OutsideWSRange));
            EXPECT_TRUE(viewer->windowState() & Qt::WindowMaximized);
            EXPECT_TRUE(area.contains(viewer->geometry()));
            // Leaves a tenth of the width for a window frame, which geometry() does not include.
            // With an area 1920 wide the viewer must have at least 1728.
            EXPECT_GE(viewer->width(), area.width() * 9 / 10);
            EXPECT_EQ(QApplication::activeModalWidget(), viewer);
            // Small pictures keep their size, in the middle of the panel above its 30 pixels.
            EXPECT_TRUE(viewer->Image1->isVisible());
            EXPECT_EQ(viewer->Image1->geometry(), FitPictureRect(viewer->Panel2->size(), c.size));
            EXPECT_EQ(viewer->Image1->size(), c.size);
            // What the screen shows, not what the window would paint.
            viewer->screen()->grabWindow(0).save(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath(
                QStringLiteral("picture-viewer-%1.png").arg(QFileInfo(c.title).suffix())));
            if (c.byEsc)
                QTest::keyClick(viewer, Qt::Key_Escape);
            else
                viewer->close();
            // If the window ignored the request, reject() ends its modal loop. Otherwise
            // ShowPictureFile() would not return and the test would hang instead of failing.
            if (viewer->isVisible()) {
                ADD_FAILURE() << "the viewer stays open";
                viewer->reject();
            }
        });
        // Started before the blocking call. The timeouts are delivered by the event loop of the
        // viewer's modal run, so the folder made on the next line is there before an image is
        // saved.
        watch.start();
        QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
        ShowPictureFile(QStringLiteral("图片显示窗口"), c.path, c.title);
        EXPECT_TRUE(shown);
        EXPECT_EQ(boxes.count(), 0);
        // Hidden windows are listed here as well, so the viewer must have been deleted and not
        // just closed.
        for (QWidget *top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<TShowPictureForm *>(top)) << "a viewer is left behind";
    }
    DialogFactories() = TDialogFactories{};
}

TEST(PictureViewer, OtherTypesLoadNothingAndBrokenFilesAreRefused)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("c.jpg");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the first 200 bytes of the JPEG are kept, so it starts like a picture but cannot be
        // read to its end.
        f.write(testjpeg::makeJpeg(32, 32, 3).left(200));
    }
    MessageResponder boxes;
    TShowPictureForm gif;
    // The title's extension is not one the viewer loads, so the file is not decoded although its
    // path ends in ".jpg". That counts as success: true, no picture and no message.
    EXPECT_TRUE(gif.LoadPicture(broken, "动画.gif"));
    EXPECT_TRUE(gif.Picture().isNull());
    // The window was never shown, so isVisible() would be false in any case. isVisibleTo() asks
    // whether the image would appear if the window did.
    EXPECT_FALSE(gif.Image1->isVisibleTo(&gif));
    EXPECT_EQ(boxes.count(), 0);

    TShowPictureForm bad;
    EXPECT_FALSE(bad.LoadPicture(broken, "c.jpg"));
    EXPECT_EQ(boxes.texts(), QStringList{"图形文件装载过程发生错误"});
}

// ---- Input methods, folder chooser, form settings -------------------------------------------

TEST(InputMethodWindow, ListsTheDesktopsMethodsThenThreeEmptyEntries)
{
    TSelectImesForm form;
    const QStringList installed = ui::installedInputMethods();
    // The number of methods depends on the desktop, so it is asked for and not fixed. With two
    // installed there are five entries, and entries 2 to 4 are empty.
    ASSERT_EQ(form.QXComboBox1->count(), installed.size() + 3);
    for (int i = 0; i < installed.size(); ++i)
        EXPECT_EQ(form.QXComboBox1->itemText(i), installed[i]);
    for (int i = installed.size(); i < form.QXComboBox1->count(); ++i)
        EXPECT_TRUE(form.QXComboBox1->itemText(i).isEmpty());
    testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, "关闭"); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

TEST(FolderChooser, TrailingSeparatorAndRefusal)
{
    EXPECT_EQ(WithTrailingSeparator("/data/backup"), "/data/backup/");
    EXPECT_EQ(WithTrailingSeparator("/"), "/");
    // A backslash at the end counts as a separator too, so no slash is added after it.
    EXPECT_EQ(WithTrailingSeparator("C:\\"), "C:\\");
    // An empty path becomes "/", which is what GetDirectory() returns at the end of this test.
    EXPECT_EQ(WithTrailingSeparator(""), "/");

    QTemporaryDir dir;
    QDir(dir.path()).mkdir("sub");
    TOpenDirDialog chooser;
    // The dialog type chooses the window title that is checked below, so it is set before
    // Execute().
    chooser.DialogType = TDialogType::Save;
    chooser.DirOpenForm()->SetDirectory(dir.path());
    testhelpers::whenModalShown([&](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), "选择要存放的目录");
        TDirOpenForm *form = chooser.DirOpenForm();
        EXPECT_EQ(form->Edit1->text(), QDir(dir.path()).absolutePath());
        // One level up, then back down into the sub-folder by the list.
        form->SpeedButton1Click();
        // absolutePath() resolves the "..", so this is the parent folder written without dots.
        EXPECT_EQ(form->Edit1->text(), QDir(dir.path() + "/..").absolutePath());
        QListWidget *list = form->DirectoryListBox1;
        // The last row still stands for "sub" after the step up, and selecting it puts the full
        // path of that folder into the box.
        list->setCurrentRow(list->count() - 1);
        EXPECT_EQ(form->Edit1->text(), QDir(dir.path()).absoluteFilePath("sub"));
        form->button_ok->click();
    });
    ASSERT_TRUE(chooser.Execute());
    QString chosen;
    chooser.GetDirectory(chosen);
    // The box holds the path without a trailing separator; GetDirectory() adds it.
    EXPECT_EQ(chosen, QDir(dir.path()).absoluteFilePath("sub") + "/");

    MessageResponder boxes;
    // The OK handler is called directly on the closed form, so only the refusal is tested and no
    // modal run is needed.
    chooser.DirOpenForm()->Edit1->clear();
    chooser.DirOpenForm()->button_okClick();
    EXPECT_EQ(boxes.texts(), QStringList{"必须选择一个目录"});
    // GetDirectory() reads the box as it is now. It does not remember the folder accepted earlier.
    chooser.GetDirectory(chosen);
    EXPECT_EQ(chosen, "/");
}

// The name box is read-only and out of the tab order: keys typed at it change nothing, and
// 确定 takes the folder highlighted in the list.
TEST(FolderChooser, TheNameBoxShowsTheListsFolderAndTakesNoTyping)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("bak");
    TOpenDirDialog chooser;
    chooser.DirOpenForm()->SetDirectory(dir.path());
    MessageResponder boxes;
    testhelpers::whenModalShown([&](QDialog *d) {
        TDirOpenForm *form = chooser.DirOpenForm();
        EXPECT_TRUE(form->Edit1->isReadOnly());
        EXPECT_FALSE(form->Edit1->focusPolicy() & Qt::TabFocus);
        QListWidget *list = form->DirectoryListBox1;
        list->setCurrentRow(list->count() - 1); // the sub-folder "bak"
        // The click comes first, so the box has had its chance to take the focus before the keys
        // are sent. Being read-only must be enough to keep them out.
        QTest::mouseClick(form->Edit1, Qt::LeftButton);
        QTest::keyClicks(form->Edit1, "other");
        EXPECT_EQ(form->Edit1->text(), QDir(dir.path()).absoluteFilePath("bak"));
        // Taken while the window is still open, since the OK click on the next line closes it.
        testhelpers::grabToPng(d, "folder_chooser");
        form->button_ok->click();
    });
    ASSERT_TRUE(chooser.Execute());
    QString chosen;
    chooser.GetDirectory(chosen);
    EXPECT_EQ(chosen, QDir(dir.path()).absoluteFilePath("bak") + "/");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Clearing affects the data controls on the form, except one tagged 100, which keeps its input
// method.
TEST(FormSettings, ClearsInputMethodsButTag100)
{
    QWidget form;
    auto *edit = new TQXEdit(&form);
    auto *kept = new TQXEdit(&form);
    auto *combo = new TQXComboBox(&form);
    auto *plain = new QLineEdit(&form);
    ui::setTag(kept, 100);
    // The casts give the braced list a single element type, which the range loop cannot deduce
    // from three different widget classes.
    for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(kept),
                       static_cast<QWidget *>(combo), static_cast<QWidget *>(plain)})
        ui::setImeName(w, "fcitx");
    TQXSetForm settings(&form);
    settings.ClearImeNames("ignored");
    EXPECT_EQ(ui::imeName(edit), "");
    EXPECT_EQ(ui::imeName(combo), "");
    EXPECT_EQ(ui::imeName(kept), "fcitx");
    EXPECT_EQ(ui::imeName(plain), "fcitx"); // not a data control
}

// ---- The common functions reach these windows -------------------------------------------------

TEST(Factories, CommonFunctionsOpenTheseWindows)
{
    InstallComponentDialogs();
    testhelpers::whenModalShown([](QDialog *d) {
        auto *form = qobject_cast<TSelectItemBase *>(d);
        if (!form) {
            ADD_FAILURE() << "not a choice window";
            // Ends the modal run before leaving, so that SelectOneOfTwo() returns and the test
            // fails instead of hanging.
            d->reject();
            return;
        }
        form->RadioGroup->SetItemIndex(1);
        form->Button_ok->click();
    });
    // Index 1 was chosen, so the answer is 2: the common function passes on the count from 1.
    EXPECT_EQ(SelectOneOfTwo("甲", "乙", "选择"), 2);

    std::unique_ptr<TTextAnswerLink> status = DialogFactories().StatusForm();
    status->AddItem("未审核");
    EXPECT_TRUE(qobject_cast<TSetStatusForm *>(status->Dialog()));
    // The window is never shown here. The only item added is already the answer.
    EXPECT_EQ(status->Text(), "未审核");
    std::unique_ptr<TShowPictureLink> picture = DialogFactories().ShowPictureForm();
    QImage image(10, 10, QImage::Format_RGB32);
    picture->SetPicture(image);
    // The picture was handed over as an image, so neither a file nor a title is involved, and it
    // keeps its own size in the form.
    EXPECT_EQ(qobject_cast<TShowPictureForm *>(picture->Dialog())->Picture().size(), QSize(10, 10));
    // The factories are global, so they are emptied for the tests that run later in the same
    // process.
    DialogFactories() = TDialogFactories{};
}

} // namespace
