/*
 * Builds a list body and checks how its helpers run work, paint rows and reload data. The body
 * tests look at which page of the stacked layout is in front before, during and after the work,
 * also when the work throws. The reload test runs a good and a failing statement through the same
 * grid and query, and counts the callbacks to pin their order against the grid being disabled and
 * enabled again.
 */
#include "component/grid/ListGridUnit.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/SqlConditionUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "platform/ui/Colors.h"

#include <QStackedLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Needs a body that was built with a busy panel: Busy is dereferenced, and the cast takes for
// granted that its parent carries a QStackedLayout.
QWidget *currentOf(const TListBody &body)
{
    return static_cast<QStackedLayout *>(body.Busy->parentWidget()->layout())->currentWidget();
}

} // namespace

TEST(ListBody, BusyPanelStandsInForTheGridOnlyWhileTheWorkRuns)
{
    QWidget host;
    const TListBody body = BuildListBody(&host);
    ASSERT_NE(body.Busy, nullptr);
    ASSERT_EQ(currentOf(body), body.Grid);

    // The front page has to be recorded from inside the work, since the grid is back in front by
    // the time WhileListBusy returns.
    QWidget *during = nullptr;
    WhileListBusy(body.Busy, [&] { during = currentOf(body); });
    EXPECT_EQ(during, body.Busy);
    EXPECT_EQ(currentOf(body), body.Grid);

    // A failing reload leaves the grid in front, not the busy panel.
    EXPECT_THROW(WhileListBusy(body.Busy, [] { throw std::runtime_error("reload"); }),
                 std::runtime_error);
    EXPECT_EQ(currentOf(body), body.Grid);
}

TEST(ListBody, WithoutABusyPanelTheWorkStillRuns)
{
    QWidget host;
    TListBodyStyle look;
    look.BusyPanel = false;
    const TListBody body = BuildListBody(&host, look);
    EXPECT_EQ(body.Busy, nullptr);
    // With no panel to switch to, the grid sits under the same parent as the title, and
    // WhileListBusy accepts the null panel.
    EXPECT_EQ(body.Grid->parentWidget(), body.Title->parentWidget());
    bool ran = false;
    WhileListBusy(body.Busy, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(ListGrid, RowColourGoesBehindAnUnselectedRowAndIntoTheTextOfTheSelectedOne)
{
    const QColor pink(255, 210, 255), keptBrush(1, 2, 3), keptText(4, 5, 6);
    // An unselected pink row gets a pink brush and the window text colour, so the kept text is
    // replaced too. A selected one keeps its brush and gets pink text. An invalid QColor() changes
    // neither.
    struct Case
    {
        bool selected;
        QColor colour;
        QColor brush, text;
    } cases[] = {
        {false, pink, pink, ui::toQColor(ui::clWindowText)},
        {true, pink, keptBrush, pink},
        {false, QColor(), keptBrush, keptText},
        {true, QColor(), keptBrush, keptText},
    };
    for (const Case &c : cases) {
        TCellAttr canvas;
        canvas.Brush = keptBrush;
        canvas.FontColor = keptText;
        TGridDrawState state;
        state.Selected = c.selected;
        PaintRowColour(canvas, state, c.colour);
        EXPECT_EQ(canvas.Brush, c.brush) << c.selected << c.colour.name().toStdString();
        EXPECT_EQ(canvas.FontColor, c.text) << c.selected << c.colour.name().toStdString();
    }
}

class ListReloadTest : public SchemaDbTest
{
protected:
    testhelpers::MessageResponder boxes; // the engine's error on the failing statement
};

TEST_F(ListReloadTest, TheGridIsOffWhileTheQueryOpensAndTheTitleFollowsEitherWay)
{
    // Both rows have PRIOR_ID G001, the value bound to the parameter below, which is why the good
    // case expects 2 records.
    ASSERT_TRUE(db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, "
                        "PRIOR_ID, ORDER_ID) VALUES ('001', 'A', 'G001', 1), ('002', 'B', 'G001', 2)"));
    QWidget host;
    const TListBody body = BuildListBody(&host);
    TQXQuery query(&host);
    struct Case
    {
        const char *sql;
        bool fails;
        int rows;
    } cases[] = {
        {"SELECT * FROM QX_PROVIDER_REGION_TABLE WHERE PRIOR_ID = ?", false, 2},
        {"SELECT * FROM NO_SUCH_TABLE WHERE PRIOR_ID = ?", true, 0},
    };
    for (const Case &c : cases) {
        int opened = 0, done = 0;
        // Starts as true so that the check after the reload passes only if the callback really saw
        // a disabled grid.
        bool enabledWhileOpened = true;
        const auto reload = [&] {
            ReloadListGrid(body.Grid, &query,
                           TSqlCondition(QString::fromLatin1(c.sql), {QStringLiteral("G001")}),
                           [&] {
                               ++opened;
                               enabledWhileOpened = body.Grid->isEnabled();
                           },
                           [&] { ++done; });
        };
        if (c.fails) {
            EXPECT_ANY_THROW(reload()) << c.sql;
        } else {
            EXPECT_NO_THROW(reload()) << c.sql;
            EXPECT_EQ(query.RecordCount(), c.rows) << c.sql;
        }
        EXPECT_EQ(opened, c.fails ? 0 : 1) << c.sql;
        if (!c.fails) {
            EXPECT_FALSE(enabledWhileOpened) << c.sql;
        }
        EXPECT_TRUE(body.Grid->isEnabled()) << c.sql;
        // The done callback runs once in both cases: after a good open opened and done are 1 and
        // 1, after the throwing one 0 and 1.
        EXPECT_EQ(done, 1) << c.sql;
    }
}
