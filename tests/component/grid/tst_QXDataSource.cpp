/*
 * Drives a small data-entry window through browse, insert and edit states and checks what the data
 * source does to the controls around it. Each state change of the data set reaches the source,
 * which then enables buttons and grids and locks or colours the edits, going by the rights given
 * and the Tag of the control. That reaction starts with ActivateStateHook, so tests of buttons and
 * colours call it once the controls and settings are in place. A last group covers two sources
 * sharing one window, and finding an edit by its field name.
 */
#include "component/grid/QXDataSourceUnit.h"

#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "support/WidgetHelpers.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The three colours differ from one another, so an edit's colour tells which state painted it.
constexpr ui::TColor kBrowse = 0xE2FCF8;
constexpr ui::TColor kEdit = 0xFFFFFF;
constexpr ui::TColor kFocus = 0x00FFFF;

// Filled by position, and the order is not that of the buttons: delete comes last here but third
// among the buttons. {true, true, false, true, true} therefore withholds print.
struct Rights
{
    bool add, edit, print, check, del;
};

// A plain data-entry window: edits by Tag, two grids, the bit buttons and a tool button.
class Window
{
public:
    Window()
    {
        data.AddField("NAME", ftString, 20);
        data.AddField("CODE", ftString, 10);
        data.CreateDataSet();
        // A single starting record, so one posted append makes the count 2.
        data.AppendRecord({"alpha", "A1"});
        data.First();

        // The layout must be installed before the edits are made, because addEdit and addComboEdit
        // add to widget.layout().
        auto *layout = new QVBoxLayout(&widget);
        edit0 = addEdit(0);
        edit2 = addEdit(2);
        edit4 = addEdit(4);
        // Set before the hook is activated, so a test can tell that the source left this edit's
        // own colour in place.
        edit4->SetColor(ui::clYellow);
        combo6 = addComboEdit(6);
        combo7 = addComboEdit(7);
        // grid0 keeps its default Tag and is disabled during editing; grid1 with Tag 1 stays
        // enabled throughout.
        grid0 = new TQXNDBGrid(&widget);
        grid1 = new TQXNDBGrid(&widget);
        ui::setTag(grid1, 1);
        layout->addWidget(grid0);
        layout->addWidget(grid1);
        // The position in this list is the index used by the assignments below and by the tests,
        // so a new caption belongs at the end.
        for (const char *text : {"增加", "编辑", "删除", "打印", "审核", "保存", "取消", "查找"}) {
            auto *b = new QPushButton(QString::fromUtf8(text), &widget);
            layout->addWidget(b);
            buttons << b;
        }
        toolNew = new QToolButton(&widget);
        layout->addWidget(toolNew);

        source.Button_Add = buttons[0];
        source.Button_Edit = buttons[1];
        source.Button_Delete = buttons[2];
        source.Button_Print = buttons[3];
        source.Button_Check = buttons[4];
        source.Button_Save = buttons[5];
        source.Button_Cancel = buttons[6];
        source.Button_Find = buttons[7];
        source.ButtonNew = toolNew;
        source.BrowseColor = kBrowse;
        source.EditColor = kEdit;
        source.ColorOnFocus = kFocus;
        source.ActiveColor = true;

        // The buttons drive the data set as a window's handlers do.
        auto on = [this](QAbstractButton *b, std::function<void()> f) {
            QObject::connect(b, &QAbstractButton::clicked, ui::handled(b, f));
        };
        // Delete, print, check and find get no handler, as the tests only look at whether they are
        // enabled.
        on(buttons[0], [this] { data.Append(); });
        on(buttons[1], [this] { data.Edit(); });
        on(buttons[5], [this] { data.Post(); });
        on(buttons[6], [this] { data.Cancel(); });
        on(toolNew, [this] { data.Append(); });
    }

    // Only stores the flags. Buttons that were already set by the hook follow after EnableByRights
    // or the next state change.
    void give(const Rights &r)
    {
        source.RightAdd = r.add;
        source.RightEdit = r.edit;
        source.RightPrint = r.print;
        source.RightCheck = r.check;
        source.RightDelete = r.del;
    }

    // These edits all bind to NAME and differ only in Tag, so differences between them in a test
    // come from the Tag.
    TQXDBEdit *addEdit(int tag)
    {
        auto *e = new TQXDBEdit(&widget);
        ui::setTag(e, tag);
        e->SetDataSource(&source);
        e->SetDataField("NAME");
        widget.layout()->addWidget(e);
        return e;
    }

    // Bound to CODE rather than NAME, which lets the field search be tried on a field that has
    // only button edits.
    TQXDBComboEdit *addComboEdit(int tag)
    {
        auto *e = new TQXDBComboEdit(&widget);
        ui::setTag(e, tag);
        e->SetDataSource(&source);
        e->SetDataField("CODE");
        widget.layout()->addWidget(e);
        return e;
    }

    // Clicks a button; false when it is disabled (the click does nothing then).
    bool click(QAbstractButton *b)
    {
        if (!b->isEnabled())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }

    // Declared ahead of source because its initialiser takes the addresses of data and widget.
    // Destruction runs in reverse, so source goes while both still exist.
    TMemoryDataSet data;
    QWidget widget;
    TQXDataSource source{&widget, &data};
    // Plain pointers without a delete: the controls are created with widget as their parent, and a
    // Qt parent destroys its children.
    TQXDBEdit *edit0, *edit2, *edit4;
    TQXDBComboEdit *combo6, *combo7;
    TQXNDBGrid *grid0, *grid1;
    QList<QPushButton *> buttons; // add, edit, delete, print, check, save, cancel, find
    QToolButton *toolNew;
};

// The name becomes the suffix of the test name, so it must be unique and hold only letters, digits
// or underscores.
struct RightsCase
{
    const char *name;
    Rights rights;
};

class DataSourceRights : public ::testing::TestWithParam<RightsCase>
{
};

// Every command button through append, post, edit and cancel: browse buttons while browsing
// and only with their own right, save and cancel while editing.
TEST_P(DataSourceRights, ButtonsByStateAndOwnRight)
{
    Window w;
    const Rights r = GetParam().rights;
    w.give(r);
    testhelpers::showSized(&w.widget, 400, 600);
    w.source.ActivateStateHook();

    // Expects the whole set of controls for one state. With noPrint, browsing leaves buttons[3]
    // disabled and the other browse buttons enabled; while editing just save and cancel are
    // enabled among the buttons, whatever the rights. Find depends on the state but on no right.
    auto expectButtons = [&](bool browsing, const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(w.buttons[0]->isEnabled(), browsing && r.add);
        EXPECT_EQ(w.toolNew->isEnabled(), browsing && r.add);
        EXPECT_EQ(w.buttons[1]->isEnabled(), browsing && r.edit);
        EXPECT_EQ(w.buttons[2]->isEnabled(), browsing && r.del);
        EXPECT_EQ(w.buttons[3]->isEnabled(), browsing && r.print);
        EXPECT_EQ(w.buttons[4]->isEnabled(), browsing && r.check);
        EXPECT_EQ(w.buttons[5]->isEnabled(), !browsing);
        EXPECT_EQ(w.buttons[6]->isEnabled(), !browsing);
        EXPECT_EQ(w.buttons[7]->isEnabled(), browsing);
        EXPECT_EQ(w.grid0->isEnabled(), browsing);
        EXPECT_TRUE(w.grid1->isEnabled());
        // edit2 shows the state by its colour although it never unlocks, while edit0 shows it by
        // its lock.
        EXPECT_EQ(w.edit2->Color(), browsing ? kBrowse : kEdit);
        EXPECT_EQ(w.edit0->ReadOnly(), browsing);
    };
    expectButtons(true, "opened");

    // Append through the add button (or, without the add right, not at all).
    EXPECT_EQ(w.click(w.buttons[0]), r.add);
    if (r.add) {
        EXPECT_EQ(w.data.State(), dsInsert);
        expectButtons(false, "appended");
        EXPECT_TRUE(w.click(w.buttons[5]));
        EXPECT_EQ(w.data.State(), dsBrowse);
        EXPECT_EQ(w.data.RecordCount(), 2);
        expectButtons(true, "posted");
    }
    // The data set is browsing here whether or not the append branch ran, so the edit step starts
    // alike in each case.
    EXPECT_EQ(w.click(w.buttons[1]), r.edit);
    if (r.edit) {
        EXPECT_EQ(w.data.State(), dsEdit);
        expectButtons(false, "editing");
        EXPECT_TRUE(w.click(w.buttons[6]));
        EXPECT_EQ(w.data.State(), dsBrowse);
    }
    // Also runs when the edit right is missing; the refused click must have left the browse state
    // untouched.
    expectButtons(true, "cancelled");
}

// One case withholds each right on its own, which would expose a button tied to the wrong right;
// all and none mark the two ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSourceRights,
    ::testing::Values(RightsCase{"all", {true, true, true, true, true}},
                      RightsCase{"noAdd", {false, true, true, true, true}},
                      RightsCase{"noEdit", {true, false, true, true, true}},
                      RightsCase{"noPrint", {true, true, false, true, true}},
                      RightsCase{"noCheck", {true, true, true, false, true}},
                      RightsCase{"noDelete", {true, true, true, true, false}},
                      RightsCase{"none", {false, false, false, false, false}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DataSource, NoRightsUntilTheWindowGivesThem)
{
    Window w;
    w.source.ActivateStateHook();
    // Indexes 0 to 4 are the buttons governed by a right. Find, at 7, is enabled without one.
    for (int i : {0, 1, 2, 3, 4})
        EXPECT_FALSE(w.buttons[i]->isEnabled()) << i;
    EXPECT_TRUE(w.buttons[7]->isEnabled());
    w.give({true, true, true, true, true});
    // The state has not changed since the hook ran, so the new rights must be applied explicitly.
    w.source.EnableByRights();
    for (int i : {0, 1, 2, 3, 4})
        EXPECT_TRUE(w.buttons[i]->isEnabled()) << i;
}

TEST(DataSource, TagsLockAndColourTheEdits)
{
    Window w;
    w.give({true, true, true, true, true});
    w.source.ActivateStateHook();
    // Tag 2: always read-only, but coloured. Tag 4: read-only, out of the tab order, its own
    // colour kept.
    EXPECT_TRUE(w.edit2->ReadOnly());
    EXPECT_EQ(w.edit2->Color(), kBrowse);
    EXPECT_TRUE(w.edit4->ReadOnly());
    // Qt::ClickFocus leaves out focus by the Tab key but still lets a mouse click enter the edit.
    EXPECT_EQ(w.edit4->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(w.edit4->Color(), ui::clYellow);
    // Tag 6: the button works while browsing only; Tag 7: the text is read-only too.
    EXPECT_TRUE(w.combo6->ButtonEnabled());
    EXPECT_TRUE(w.combo6->ReadOnly());
    // Called on the data set directly, without a button: the controls follow its state and not the
    // click.
    w.data.Edit();
    EXPECT_FALSE(w.edit0->ReadOnly());
    EXPECT_TRUE(w.edit2->ReadOnly());
    EXPECT_EQ(w.edit2->Color(), kEdit);
    EXPECT_EQ(w.edit2->ColorOnFocus(), kFocus);
    EXPECT_TRUE(w.edit4->ReadOnly());
    EXPECT_EQ(w.edit4->Color(), ui::clYellow);
    EXPECT_FALSE(w.combo6->ButtonEnabled());
    // While editing, the text of Tag 6 opens as its button shuts; Tag 7 has both closed.
    EXPECT_FALSE(w.combo6->ReadOnly());
    EXPECT_FALSE(w.combo7->ButtonEnabled());
    EXPECT_TRUE(w.combo7->ReadOnly());
    w.data.Cancel();
    EXPECT_TRUE(w.edit0->ReadOnly());
    EXPECT_EQ(w.edit0->Color(), kBrowse);
}

TEST(DataSource, FocusedEditShowsTheFocusColourOnlyWhileEditing)
{
    Window w;
    w.give({true, true, true, true, true});
    testhelpers::showSized(&w.widget, 400, 600);
    // Keyboard focus is given only within an active window, so activation comes before the
    // setFocus calls.
    w.widget.activateWindow();
    (void)QTest::qWaitForWindowActive(&w.widget);
    w.source.ActivateStateHook();
    w.edit0->setFocus();
    testhelpers::processEvents();
    EXPECT_EQ(w.edit0->Color(), kBrowse);
    // Focus moves away before editing starts, because setFocus on an edit that already has it
    // would bring no new focus event.
    w.edit2->setFocus();
    w.data.Edit();
    w.edit0->setFocus();
    testhelpers::processEvents();
    EXPECT_EQ(w.edit0->Color(), kFocus);
    w.edit2->setFocus();
    testhelpers::processEvents();
    // Leaving the edit restores the editing colour, not the browse colour, as the data set is
    // still being edited.
    EXPECT_EQ(w.edit0->Color(), kEdit);
}

TEST(DataSource, InactiveColouringLeavesEverythingAlone)
{
    Window w;
    // With no rights at all, a button that is still enabled shows that the rights were not applied
    // either.
    w.give({false, false, false, false, false});
    w.source.ActiveColor = false;
    int windowHandler = 0;
    w.source.OnStateChange = [&](TDataSource *) { ++windowHandler; };
    w.source.ActivateStateHook();
    // Activating the hook runs the handler once by itself, so the following Edit makes the count
    // 2.
    EXPECT_EQ(windowHandler, 1);
    w.data.Edit();
    EXPECT_EQ(windowHandler, 2); // the window's own handler still runs
    EXPECT_TRUE(w.buttons[0]->isEnabled());
    EXPECT_TRUE(w.grid0->isEnabled());
    EXPECT_EQ(w.edit0->Color(), ui::clWindow);
}

TEST(DataSource, SilentOperationsColourNothingUntilResumed)
{
    Window w;
    w.give({true, true, true, true, true});
    w.source.ActivateStateHook();
    w.source.SetColoring(false);
    w.data.Edit();
    // The data set is already editing, but colour and buttons still show the browse state.
    EXPECT_EQ(w.edit0->Color(), kBrowse);
    EXPECT_TRUE(w.buttons[0]->isEnabled());
    // Resuming brings the controls up to date at once, without waiting for another state change.
    w.source.SetColoring(true);
    EXPECT_EQ(w.edit0->Color(), kEdit);
    EXPECT_FALSE(w.buttons[0]->isEnabled());
}

TEST(DataSource, BillLinesFollowTheDetailSourceOnly)
{
    QWidget window;
    TMemoryDataSet header, lines;
    header.AddField("BILL_ID", ftString, 10);
    header.CreateDataSet();
    header.AppendRecord({"B1"});
    lines.AddField("QTY", ftString, 10);
    lines.CreateDataSet();
    lines.AppendRecord({"1"});
    TQXDataSource master(&window, &header), detail(&window, &lines);
    // The flags split one window between two sources: the untagged header edit answers to master,
    // and the controls with Tags 500 and 507 answer to detail.
    master.IS_MASTER_CHANGE = true;
    detail.IS_DETAIL_CHANGE = true;
    for (TQXDataSource *s : {&master, &detail})
        s->ActiveColor = true;
    auto *headEdit = new TQXDBEdit(&window);
    headEdit->SetDataSource(&master);
    headEdit->SetDataField("BILL_ID");
    auto *lineEdit = new TQXDBEdit(&window);
    ui::setTag(lineEdit, 500);
    lineEdit->SetDataSource(&detail);
    lineEdit->SetDataField("QTY");
    auto *lineCombo = new TQXDBComboEdit(&window);
    ui::setTag(lineCombo, 507);
    lineCombo->SetDataSource(&detail);
    lineCombo->SetDataField("QTY");
    master.ActivateStateHook();
    detail.ActivateStateHook();

    EXPECT_TRUE(lineEdit->ReadOnly());
    lines.Edit(); // the lines are edited, whatever the header does
    EXPECT_FALSE(lineEdit->ReadOnly());
    // No colours are assigned in this test, so the comparison is with the value the source starts
    // with.
    EXPECT_EQ(lineEdit->Color(), master.EditColor);
    EXPECT_TRUE(headEdit->ReadOnly());
    // 507 in the detail pass: the button works while browsing only, the text stays editable.
    EXPECT_FALSE(lineCombo->ButtonEnabled());
    EXPECT_FALSE(lineCombo->ReadOnly());
    // The header goes into editing and back to browsing while the lines stay in edit. A master
    // pass that touched the line controls would lock lineEdit here.
    header.Edit();
    header.Post(); // the master's pass leaves the line controls alone
    EXPECT_FALSE(lineEdit->ReadOnly());
    EXPECT_TRUE(headEdit->ReadOnly());
    lines.Post();
    EXPECT_TRUE(lineEdit->ReadOnly());
}

TEST(DataSource, FocusFieldFindsTheBoundEdit)
{
    Window w;
    testhelpers::showSized(&w.widget, 400, 600);
    w.widget.activateWindow();
    (void)QTest::qWaitForWindowActive(&w.widget);
    // The button edits of CODE have Tags 6 and 7, which a failed check never focuses.
    EXPECT_FALSE(w.source.FocusField("code"));
    // The lower-case name matches the field NAME, so case is ignored. Three edits are bound to
    // that field, and the focus goes to edit0.
    EXPECT_TRUE(w.source.FocusField("name"));
    testhelpers::processEvents();
    EXPECT_TRUE(w.edit0->hasFocus());
    // A name that no edit is bound to gives false.
    EXPECT_FALSE(w.source.FocusField("MISSING"));
}

} // namespace
