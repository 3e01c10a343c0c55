// The list and edit windows' places, sizes and colours, and the buttons the list's state and
// its "取消[F9]" and "审核" drive.
#include "SubrecordTestSupport.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/ui/Colors.h"
#include "registers/fields/SetFieldFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QTest>

namespace {

// One expected button position. kUpperRow and the lower rows of the list cases give only the left
// edge, so aggregate initialisation leaves top at 0 until rows() sets it; the edit window's table
// gives both values.
struct Place
{
    // Qt object name, matched by findChild with its exact case: the list has "button_add", the
    // edit window "Button_add".
    const char *button;
    int left, top;
};

// Fixture for the look of the windows. GoogleTest builds a new one for each test, so the status
// changes of one test start again from the rows inserted here.
class ListLookTest : public SubrecordTest
{
protected:
    ListLookTest()
    {
        // The mix matters: the colour test needs exactly three contacts with both statuses among
        // them, and the cancel test starts from T1 being 未审核.
        db.exec("INSERT INTO QX_CLIENT_TRUCK_TABLE (CLIENT_RECORD_ID, TRUCK_RECORD_ID, TRUCK_NAME, STATUS) "
                "VALUES ('C1', 'T1', '赵六', '未审核'), ('C1', 'T2', '孙八', '已审核'), ('C1', 'T3', '周九', '已审核')");
        db.exec("INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID, DEMAND_NAME, STATUS, "
                "DEMAND_DATE_FIELD1) VALUES ('C1', 'D1', '送样', '未审核', '2024-03-01')");
    }

    // Every placed button at its left and top, 76 x 27, shown; the panel across the window's
    // left edge; no two visible buttons overlapping.
    static void expectPlaces(QWidget *window, const std::vector<Place> &places, int panelHeight)
    {
        // The ASSERTs in here leave only this helper, not the calling test, so the caller's
        // remaining checks still run after a missing panel or button.
        QWidget *panel = window->findChild<QWidget *>("Panel2");
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->x(), 0);
        EXPECT_EQ(panel->height(), panelHeight);
        // The panel must end at the window's bottom edge: in the 520 high list a 62 high panel
        // starts at 458.
        EXPECT_EQ(panel->y() + panel->height(), window->height());
        for (const Place &p : places) {
            auto *b = panel->findChild<QPushButton *>(QString::fromLatin1(p.button));
            ASSERT_TRUE(b) << p.button;
            // isVisible() is true only while the window itself is shown, so this helper has to be
            // called from inside the callback that has the window open.
            EXPECT_TRUE(b->isVisible()) << p.button;
            EXPECT_EQ(b->geometry(), QRect(p.left, p.top, 76, 27)) << p.button;
        }
        // Counting the visible buttons catches one that the table does not list. An ordinary
        // user's contact list expects 7 + 4 = 11, so a "设置" button left visible would make 12 and
        // fail.
        int shown = 0;
        for (QPushButton *b : panel->findChildren<QPushButton *>())
            shown += b->isVisible();
        EXPECT_EQ(shown, int(places.size()));
        EXPECT_EQ(testhelpers::buttonPanelFaults(panel), QStringList());
    }
};

// Lefts rise by 76, the button width, so neighbours touch without overlapping: 180 + 76 = 256. The
// row runs from 180 to 712.
const std::vector<Place> kUpperRow = {{"button_add", 180},    {"button_edit", 256},  {"button_delete", 332},
                                      {"button_save", 408},   {"button_cancel", 484}, {"Button_Print", 560},
                                      {"button_check", 636}};

// Joins the fixed upper row with the given lower row and fills in the tops. The upper row at 4
// with height 27 ends at 31, where the lower one starts; that one ends at 58, inside the 62 high
// panel. Both loops work on copies, so kUpperRow stays as it is.
std::vector<Place> rows(std::vector<Place> lower)
{
    std::vector<Place> all;
    for (Place p : kUpperRow) {
        p.top = 4;
        all.push_back(p);
    }
    for (Place p : lower) {
        p.top = 31;
        all.push_back(p);
    }
    return all;
}

} // namespace

// Two rows at the bottom; without "设置" the contact list closes the gap, the affair list keeps it.
TEST_F(ListLookTest, TheListsPlaceTheirButtonsInTwoRows)
{
    // One list as one kind of user sees it. The upper row is the same in each case, so only the
    // lower row is given.
    struct Case
    {
        const char *strip;
        bool administrator;
        std::vector<Place> lower;
        const char *screenshot;
    };
    // Closing the gap means centring again: the contact row runs from 256 to 636 with "设置" and
    // from 294 to 598 without it, both around 446. The affair row without it still starts at 332,
    // leaving 256 to 332 empty.
    const Case cases[] = {
        {"SpeedButton5", false,
         {{"button_File", 294}, {"button_Picture", 370}, {"button_find", 446}, {"button_close", 522}},
         "client_contact_list_user"},
        {"SpeedButton5", true,
         {{"button_Ok", 256}, {"button_File", 332}, {"button_Picture", 408}, {"button_find", 484}, {"button_close", 560}},
         "client_contact_list_administrator"},
        {"SpeedButton7", false,
         {{"button_File", 332}, {"button_Picture", 408}, {"button_find", 484}, {"button_close", 560}},
         "client_affair_list_user"},
        {"SpeedButton7", true,
         {{"button_Ok", 256}, {"button_File", 332}, {"button_Picture", 408}, {"button_find", 484}, {"button_close", 560}},
         "client_affair_list_administrator"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.strip) + (c.administrator ? " administrator" : " user"));
        // Set before the list opens and on each pass, so the value of the pass before does not
        // carry over.
        IsAdministrator = c.administrator;
        inList(clients(), c.strip, [&](TSubrecordListForm &list) {
            EXPECT_EQ(list.size(), QSize(900, 520));
            expectPlaces(&list, rows(c.lower), 62);
            // Checked for the ordinary user too: the button object exists there as well and is
            // merely not visible, so the pointer can be used in both cases.
            EXPECT_EQ(list.button_Ok->text(), u8s("设置"));
            EXPECT_EQ(list.Label24->height(), 28);
            EXPECT_EQ(list.Label24->Color(), ui::TColor(13815051));
            testhelpers::grabToPng(&list, c.screenshot);
        });
    }
}

// The grid's even rows and the unapproved rows; the busy panel of a layout change.
TEST_F(ListLookTest, TheListsColoursFollowEvenRowsAndStatus)
{
    // The layout change at the end goes through "设置", which the placement test expects to see only
    // for an administrator.
    IsAdministrator = true;
    inList(clients(), "SpeedButton5", [&](TSubrecordListForm &list) {
        ASSERT_EQ(list.Query->RecordCount(), 3);
        // The statuses are read by displayed row, so the expectations below hold whatever order
        // the list puts the three contacts in.
        const QStringList order = {list.Query->RowText(0, list.Query->FieldByName("STATUS"), false),
                                   list.Query->RowText(1, list.Query->FieldByName("STATUS"), false),
                                   list.Query->RowText(2, list.Query->FieldByName("STATUS"), false)};
        // One colour serves two purposes: background of a marked row, and font of an unapproved
        // row while it is selected.
        const QColor even = ui::toQColor(16765695);
        for (int row = 0; row < 3; ++row) {
            const bool unapproved = order[row].trimmed() == u8s("未审核");
            for (const bool selected : {false, true}) {
                // A fresh cell for each call, so an attribute the handler leaves alone keeps its
                // default and compares equal to an invalid QColor(). Calling the handler directly
                // needs no painting.
                TCellAttr cell;
                list.DBGrid->OnApplyCellAttr(list.DBGrid, nullptr, cell, TGridDrawState{row, selected, false});
                SCOPED_TRACE(row);
                if (selected) {
                    // A selected row gets no brush from the handler, so its status can show only
                    // in the font colour.
                    EXPECT_FALSE(cell.Brush.isValid());
                    EXPECT_EQ(cell.FontColor, unapproved ? even : QColor());
                } else {
                    // The condition reads as (unapproved || odd) ? even : none. Rows count from 0,
                    // so row 1 is the second, "even" row on screen. An approved row 0 or 2 stays
                    // without a brush; an unapproved one is coloured wherever it stands.
                    EXPECT_EQ(cell.Brush, unapproved || row % 2 == 1 ? even : QColor());
                }
            }
        }
        // The busy panel of a layout change.
        whenModalShown([](QDialog *d) {
            // The dialog is marked as changed and then rejected, so the busy panel is expected to
            // follow Changed even though the dialog was not accepted.
            auto *settings = qobject_cast<TSetFieldForm *>(d);
            if (settings)
                settings->Changed = true;
            d->reject();
        });
        list.button_Ok->click();
        testhelpers::processEvents();
        ASSERT_TRUE(list.PanelShow);
        EXPECT_EQ(list.PanelShow->font().family(), u8s("隶书"));
        EXPECT_EQ(list.PanelShow->font().pixelSize(), 35);
        EXPECT_TRUE(list.PanelShow->font().bold());
        EXPECT_EQ(list.PanelShow->palette().color(QPalette::Window), ui::toQColor(15851885));
    });
}

// "取消[F9]" and "审核" both drop a pending edit and then ask for the status; the contact list's
// "设置", "电子文档" and "图片资料" wait while a row is typed, the affair list's "图片资料" does not.
TEST_F(ListLookTest, CancelAsksForTheStatusAndTheBrowseButtonsWaitForTheTypedRow)
{
    IsAdministrator = true;
    for (const char *strip : {"SpeedButton5", "SpeedButton7"}) {
        SCOPED_TRACE(strip);
        // Wrapping the name in QByteArray makes == compare the text; two plain char pointers would
        // compare addresses.
        const bool contacts = QByteArray(strip) == "SpeedButton5";
        inList(clients(), strip, [&](TSubrecordListForm &list) {
            // Both rows are seeded 未审核, so the switch to 已审核 below is a real change in either
            // list.
            ASSERT_TRUE(list.Query->Locate(contacts ? "TRUCK_RECORD_ID" : "DEMAND_RECORD_ID", contacts ? "T1" : "D1"));
            // Puts the list's own query into edit state without opening the edit window; the
            // button states below follow from that alone.
            list.Query->ModifyData();
            ASSERT_EQ(list.Query->State(), dsEdit);
            EXPECT_FALSE(list.button_Ok->isEnabled());
            EXPECT_FALSE(list.button_File->isEnabled());
            EXPECT_EQ(list.button_Picture->isEnabled(), !contacts);
            EXPECT_FALSE(list.button_check->isEnabled());
            EXPECT_TRUE(list.button_cancel->isEnabled());
            // F9: the edit goes, the status dialog comes, the chosen status is written.
            chooseStatus("已审核");
            // The key needs a receiver: the window is activated, the grid focused and the events
            // processed before the focus widget is read.
            list.activateWindow();
            list.DBGrid->setFocus();
            testhelpers::processEvents();
            // The focus may be null or lie in another window, for instance when the platform does
            // not activate the list. The key then goes to the list itself.
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == &list ? focus : static_cast<QWidget *>(&list), Qt::Key_F9);
            testhelpers::processEvents();
            EXPECT_EQ(list.Query->State(), dsBrowse);
            EXPECT_EQ(list.Query->FieldByName("STATUS")->AsString(), u8s("已审核"));
            EXPECT_TRUE(list.button_Ok->isEnabled());
            EXPECT_TRUE(list.button_File->isEnabled());
            EXPECT_TRUE(list.button_Picture->isEnabled());
            // 审核 the same way: back to 未审核.
            chooseStatus("未审核");
            list.button_check->click();
            testhelpers::processEvents();
            EXPECT_EQ(list.Query->FieldByName("STATUS")->AsString(), u8s("未审核"));
        });
    }
    // Read from the database after the lists have closed, so it proves the last status was stored.
    // The rows began as 未审核 too, so this belongs together with the 已审核 check inside the loop.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_TRUCK_TABLE WHERE TRUCK_RECORD_ID = 'T1' AND STATUS = '未审核'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_CLIENT_DEMAND_TABLE WHERE DEMAND_RECORD_ID = 'D1' AND STATUS = '未审核'"), 1);
}

// A row typed in the edit window that the list's "编辑[F6]" opens: the contact lists' "设置",
// "电子文档" and "图片资料" are off until it is saved; the affair lists' "图片资料" stays on.
TEST_F(ListLookTest, TheBrowseButtonsOfEveryListWaitForTheRowTypedInItsEditWindow)
{
    // The fixture seeds only client rows; the provider lists need a contact and an affair of their
    // own before "编辑[F6]" has something to edit.
    db.exec("INSERT INTO QX_PROVIDER_TRUCK_TABLE (PROVIDER_RECORD_ID, TRUCK_RECORD_ID, TRUCK_NAME, STATUS) "
            "VALUES ('V1', 'T1', '钱七', '未审核')");
    db.exec("INSERT INTO QX_PROVIDER_DEMAND_TABLE (PROVIDER_RECORD_ID, DEMAND_RECORD_ID, DEMAND_NAME, STATUS, "
            "DEMAND_DATE_FIELD1) VALUES ('V1', 'D1', '看样', '未审核', '2024-03-02')");
    IsAdministrator = true;
    struct Case
    {
        const char *what;
        bool provider;
        const char *strip;
        // True where "图片资料" must go off together with the other two buttons during the edit.
        bool pictureWaits;
    };
    const Case cases[] = {
        {"provider contacts", true, "SpeedButton5", true},
        {"provider affairs", true, "SpeedButton7", false},
        {"client contacts", false, "SpeedButton5", true},
        {"client affairs", false, "SpeedButton7", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        inList(c.provider ? providers() : clients(), c.strip, [&](TSubrecordListForm &list) {
            ASSERT_FALSE(list.Query->IsEmpty());
            // Reads the buttons anew at each call, in the order "设置", "电子文档", "图片资料", so the same
            // lambda serves before, during and after the edit.
            auto on = [&] {
                return QList<bool>{list.button_Ok->isEnabled(), list.button_File->isEnabled(),
                                   list.button_Picture->isEnabled()};
            };
            EXPECT_EQ(on(), QList<bool>({true, true, true}));
            inEdit(list, list.button_edit, [&](TSubrecordEditForm &edit) {
                // The edit window works on the list's own query: opening it puts that query into
                // edit state, and this is what the list's buttons react to.
                ASSERT_EQ(list.Query->State(), dsEdit);
                // Contacts expect {false, false, false}, affairs {false, false, true}.
                EXPECT_EQ(on(), QList<bool>({false, false, !c.pictureWaits}));
                edit.button_save->click();
                testhelpers::processEvents();
                // Saving returns the shared query to browsing while the edit window is still open,
                // so the list's buttons must come back before it closes.
                EXPECT_EQ(list.Query->State(), dsBrowse);
                EXPECT_EQ(on(), QList<bool>({true, true, true}));
            });
            EXPECT_EQ(on(), QList<bool>({true, true, true}));
        });
    }
    // Nothing clears the collected boxes in this test, so a message from any of the four passes
    // fails here, and its text is printed.
    EXPECT_EQ(boxes.texts(), QStringList()) << boxes.texts().join('|').toStdString();
}

// The edit window: 807 x 264, the heading strip, the slot area with its status bar, and the two
// button rows, the affair window's bar 76 high and the contact window's 72.
TEST_F(ListLookTest, TheEditWindowsPlaceTheirPartsAndButtons)
{
    struct Case
    {
        const char *strip;
        // Heights of the button bar and the slot area. With the 32 high heading they fill the
        // window: 32 + 156 + 76 = 264 and 32 + 160 + 72 = 264.
        int bar, slotArea;
        const char *screenshot;
    };
    const Case cases[] = {{"SpeedButton7", 76, 156, "client_affair_edit"},
                          {"SpeedButton5", 72, 160, "client_contact_edit"}};
    // Both windows share these places, since only the bar's height differs. The rows touch, 9 + 27
    // = 36, and the lower one ends at 63, inside even the 72 high bar.
    const std::vector<Place> places = {
        {"Button_add", 176, 9},    {"button_edit", 252, 9},   {"button_delete", 328, 9},
        {"button_save", 404, 9},   {"button_cancel", 480, 9}, {"button_Ok", 556, 9},
        {"button1_first", 213, 36}, {"button1_prior", 289, 36}, {"button1_next", 365, 36},
        {"button1_last", 441, 36},  {"button_close", 517, 36}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.strip);
        inList(clients(), c.strip, [&](TSubrecordListForm &list) {
            inEdit(list, list.button_edit, [&](TSubrecordEditForm &w) {
                EXPECT_EQ(w.size(), QSize(807, 264));
                QWidget *strip = w.findChild<QWidget *>("Panel4");
                auto *panel = w.findChild<TQXPanel *>("QXPanel1");
                // Both pointers are checked together before use; either one missing ends the
                // callback here.
                ASSERT_TRUE(strip && panel);
                EXPECT_EQ(strip->geometry(), QRect(0, 0, 807, 32));
                EXPECT_EQ(panel->geometry(), QRect(0, 0, 807, 32));
                EXPECT_EQ(panel->FaceColor(), ui::TColor(16761414));
                EXPECT_EQ(panel->ShadowColor(), ui::TColor(4194368));
                EXPECT_EQ(panel->ShadowWidth(), 0);
                EXPECT_EQ(w.Label24->geometry().topLeft(), QPoint(3, 9));
                EXPECT_EQ(w.Label24->width(), 777);
                EXPECT_TRUE(w.Label24->Caption().contains(u8s("乙店")));
                EXPECT_EQ(w.Panel1->geometry(), QRect(0, 32, 807, c.slotArea));
                // The status bar ends one pixel above the bottom of the slot area: for 156 it runs
                // from 131 to 155.
                EXPECT_EQ(w.StatusBar->geometry(), QRect(0, c.slotArea - 25, 807, 24));
                expectPlaces(&w, places, c.bar);
                // The same member name carries another command here: button_Ok is "审核[F3]" in the
                // edit window but "设置" in the list.
                EXPECT_EQ(w.button_Ok->text(), u8s("审核[F3]"));
                // While the row is edited the window cannot be closed; browsing it can.
                ASSERT_EQ(w.EditDataSet->State(), dsEdit);
                EXPECT_FALSE(w.button_close->isEnabled());
                EXPECT_TRUE(w.button_save->isEnabled());
                testhelpers::grabToPng(&w, c.screenshot);
            });
        });
    }
}
