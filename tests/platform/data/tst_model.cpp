// The item model over a data set and the line-edit binding, driven on the offscreen platform.
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/Application.h"
#include "platform/base/Exceptions.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// Two posted rows, QTY 1200 and 3.5. NOTE is hidden, so the model columns are PRODUCT 0, QTY 1 and
// MONEY 2; the column numbers used in the tests rest on this field order.
struct Lines
{
    TMemoryDataSet ds;
    // Holds a pointer to ds, so it is declared after it and destroyed before it.
    TDataSource src{&ds};
    Lines()
    {
        ds.AddField("PRODUCT", ftString, 20)->SetDisplayLabel(QStringLiteral("产品"));
        ds.AddField("QTY", ftFloat)->SetDisplayFormat("#,##0.00");
        ds.AddField("NOTE", ftString, 20)->SetVisible(false);
        ds.AddField("MONEY", ftFloat, 0, fkCalculated);
        // Makes MONEY depend on another column of the same row: 1200 gives 2400 and 3.5 gives 7. A
        // change of QTY must therefore show in two cells.
        ds.OnCalcFields = [](TDataSet *d) {
            d->FieldByName("MONEY")->SetAsFloat(d->FieldByName("QTY")->AsFloat() * 2);
        };
        ds.CreateDataSet();
        ds.AppendRecord({QStringLiteral("螺丝"), 1200.0, "a"});
        ds.AppendRecord({QStringLiteral("螺母"), 3.5, "b"});
        // The tests count on starting at the first row; the binding test, for one, reads 螺丝 before
        // any move.
        ds.First();
    }
};

// Captures what reaches the application exception handler.
struct HandlerSpy
{
    QStringList seen;
    HandlerSpy()
    {
        // The handler is application-wide and captures this spy by address, so it may not stay
        // installed longer than the spy lives.
        ui::Application::setExceptionHandler([this](QObject *, const std::exception &e) {
            // A platform exception is recorded as "Class: message", which lets a test check the
            // type as well as the text; any other exception leaves only its what() text.
            const auto *ex = dynamic_cast<const Exception *>(&e);
            seen << (ex ? ex->className() + ": " + ex->message() : QString::fromUtf8(e.what()));
        });
    }
    // An empty handler replaces the lambda, which would otherwise be left with a dangling pointer
    // for the next test.
    ~HandlerSpy() { ui::Application::setExceptionHandler({}); }
};

} // namespace

TEST(DataSetModel, PassesTheModelTesterThroughEveryKindOfChange)
{
    Lines l;
    TDataSetModel model(&l.src);
    // The tester listens to the model's signals and checks them against its contents; in Fatal
    // mode an inconsistency aborts the run. It has to be attached before the changes below to see
    // them.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 3); // NOTE is hidden
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("产品"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "1,200.00");
    // The edit role gives the plain number, without the grouping and decimals of the display
    // format.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::EditRole).toString(), "1200");
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "7");
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight);

    // The appended row counts at once, before it is posted.
    l.ds.Append();
    EXPECT_EQ(model.rowCount(), 3);
    l.ds.FieldByName("PRODUCT")->SetAsString(QStringLiteral("垫片"));
    l.ds.FieldByName("QTY")->SetAsFloat(1);
    // The calculated column already follows the unposted row: QTY 1 gives 2.
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), "2");
    l.ds.Post();
    l.ds.First();
    l.ds.Delete();
    EXPECT_EQ(model.rowCount(), 2);
    l.ds.FieldByName("NOTE")->SetVisible(true);
    EXPECT_EQ(model.columnCount(), 4);
    // The order becomes QTY, PRODUCT, NOTE, MONEY, so model column 0 is now QTY.
    l.ds.FieldByName("QTY")->SetIndex(0);
    EXPECT_EQ(model.FieldAt(0)->FieldName(), "QTY");
    // The rows left hold 3.5 and 1, and only 3.5 passes.
    l.ds.SetFilter("QTY > 2");
    l.ds.SetFiltered(true);
    EXPECT_EQ(model.rowCount(), 1);
    l.ds.Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    l.ds.Open(); // an in-memory data set drops its rows when closed
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 4);
    // Two values for four fields: 5.0 lands in QTY and the text in PRODUCT. 5.0 also meets the QTY
    // > 2 set above, so one row is expected whether or not the filter still applies.
    l.ds.AppendRecord({5.0, QStringLiteral("新")}); // fields in their new order
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(DataSetModel, EditsGoThroughTheDataSetAndFollowAutoEdit)
{
    Lines l;
    HandlerSpy handler;
    TDataSetModel model(&l.src);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy moved(&model, &TDataSetModel::currentRowChanged);

    // The cursor is on another row here. Writing a cell first moves the data set to that row and
    // puts it in edit; model row 1 is RecNo 2, as RecNo counts from 1.
    EXPECT_TRUE(model.setData(model.index(1, 1), "8"));
    EXPECT_EQ(l.ds.RecNo(), 2);
    EXPECT_EQ(l.ds.State(), dsEdit);
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "16");
    EXPECT_FALSE(moved.isEmpty());

    // A wrong number is refused and reported; the value stays.
    EXPECT_FALSE(model.setData(model.index(1, 1), "abc"));
    // The conversion error does not leave setData as an exception: the caller gets false and the
    // handler gets the error.
    EXPECT_EQ(handler.seen, QStringList({"EConvertError: 'abc' is not a valid floating point value"}));
    EXPECT_EQ(l.ds.FieldByName("QTY")->AsFloat(), 8);
    // Ends the edit, so that the flags below are read on a row that is only browsed.
    l.ds.Post();

    // Calculated fields are not editable; with AutoEdit off only an editing row is.
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    l.src.SetAutoEdit(false);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), "x"));
    // The cursor still stands on RecNo 2, so it is model row 1 that becomes editable.
    l.ds.Edit();
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
}

// A field written in the row in edit tells the cells that show something else now: its own
// alone in a row without calculated columns; the whole row where a calculated column is shown,
// the field shown or hidden (the calculated ones read the row).
TEST(DataSetModel, AFieldWrittenInEditTellsTheCellsThatChange)
{
    // With MONEY shown the columns are 0 to 2 and the whole row is expected. With it hidden only
    // PRODUCT and QTY remain, so QTY tells column 1 and NOTE, which has no cell, tells nothing.
    struct Case
    {
        const char *name;
        bool calculatedShown;
        const char *field;
        std::set<int> columns; // the cells of row 1 told
    } cases[] = {{"a shown field, a calculated column shown", true, "QTY", {0, 1, 2}},
                 {"a hidden field, a calculated column shown", true, "NOTE", {0, 1, 2}},
                 {"a shown field, no calculated column", false, "QTY", {1}},
                 {"a hidden field, no calculated column", false, "NOTE", {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Lines l;
        l.ds.FieldByName("MONEY")->SetVisible(c.calculatedShown);
        TDataSetModel model(&l.src);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        l.ds.SetRecNo(2);
        l.ds.Edit();
        std::set<int> told;
        // Connected after the move and the Edit, so that only the write below is collected. A
        // signal carries a rectangle of cells; its columns count when its rows include row 1.
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [&](const QModelIndex &from, const QModelIndex &to) {
                             for (int column = from.column(); column <= to.column(); ++column)
                                 if (from.row() <= 1 && to.row() >= 1)
                                     told.insert(column);
                         });
        if (QString::fromLatin1(c.field) == "QTY")
            l.ds.FieldByName("QTY")->SetAsFloat(8);
        else
            l.ds.FieldByName("NOTE")->SetAsString("x");
        EXPECT_EQ(told, c.columns);
        // Column 2 exists only while MONEY is shown. Writing QTY 8 makes it 16; writing NOTE
        // leaves 3.5 * 2 = 7.
        if (c.calculatedShown) {
            // One side is a std::string so that the text is compared, not the addresses of two
            // char arrays.
            EXPECT_EQ(model.data(model.index(1, 2)).toString(), c.field == std::string("QTY") ? "16" : "7");
        }
    }
}

TEST(DataSetModel, ATableViewShowsTheRowsAndTheCurrentRowFollowsTheCursor)
{
    Lines l;
    TDataSetModel model(&l.src);
    QTableView view;
    view.setModel(&model);
    // The model only signals the row; this connection is what moves the view. With the view as
    // context, it ends when the view is destroyed.
    QObject::connect(&model, &TDataSetModel::currentRowChanged, &view,
                     [&](int row) { view.setCurrentIndex(model.index(row, 0)); });
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    l.ds.Last();
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(view.model()->data(view.model()->index(1, 0)).toString(), QStringLiteral("螺母"));
}

// A grid over many rows must not be reset for a change of one row: the rows posted in place
// are told one by one; a change without rows joining or leaving is told as changed rows; rows
// that join, leave or are read again reset the model. Each case starts on three rows; what the
// model tells is watched over the step that ends the change (the edit before it tells its own
// cells).
TEST(DataSetModel, ChangesThatKeepTheRowsAreToldAsChangedRowsAndTheRestAsAReset)
{
    // Cannot clash with a row number, as those start at 0.
    constexpr int kAll = -1; // one change of every row
    using Step = std::function<void(TDataSet &)>;
    struct Case
    {
        const char *name;
        // "before" runs with the model attached but not yet watched; "step" is the part whose
        // signals are compared.
        Step before, step;
        bool reset;
        std::set<int> rows; // the rows told as changed
    };
    // Leaves the row in edit, so that a case can choose to post or cancel it. recNo counts from 1
    // and the expected rows from 0: record 2 is told as row 1.
    auto editQty = [](TDataSet &ds, int recNo, double qty) {
        ds.SetRecNo(recNo);
        ds.Edit();
        ds.FieldByName("QTY")->SetAsFloat(qty);
    };
    auto postQty = [&](TDataSet &ds, int recNo, double qty) {
        editQty(ds, recNo, qty);
        ds.Post();
    };
    const Step nothing = [](TDataSet &) {};
    const std::vector<Case> cases = {
        {"a row posted in place", [&](TDataSet &ds) { editQty(ds, 2, 9); }, [](TDataSet &ds) { ds.Post(); },
         false, {1}},
        {"rows posted while the controls are off, told once each when they are on again",
         [&](TDataSet &ds) {
             ds.DisableControls();
             postQty(ds, 3, 9);
             postQty(ds, 1, 8);
             postQty(ds, 3, 7);
         },
         [](TDataSet &ds) { ds.EnableControls(); }, false, {2, 0}},
        {"a row posted and another edit cancelled while the controls are off: the cancelled row too",
         [&](TDataSet &ds) {
             ds.DisableControls();
             postQty(ds, 1, 8);
             editQty(ds, 3, 9);
             ds.Cancel();
         },
         [](TDataSet &ds) { ds.EnableControls(); }, false, {0, 2}},
        {"an edit cancelled", [&](TDataSet &ds) { editQty(ds, 2, 9); }, [](TDataSet &ds) { ds.Cancel(); }, false,
         {1, kAll}},
        {"the controls on again with nothing posted", [](TDataSet &ds) { ds.DisableControls(); },
         [](TDataSet &ds) { ds.EnableControls(); }, false, {kAll}},
        {"a row deleted", [](TDataSet &ds) { ds.SetRecNo(2); }, [](TDataSet &ds) { ds.Delete(); }, true, {}},
        {"a row appended", nothing, [](TDataSet &ds) { ds.AppendRecord({QStringLiteral("垫片"), 1.0}); }, true, {}},
        {"a row deleted and another appended while the controls are off (the count stays)",
         [](TDataSet &ds) {
             // One row out and one in keeps the count at three, so comparing counts would miss the
             // change; a reset is still required.
             ds.DisableControls();
             ds.SetRecNo(1);
             ds.Delete();
             ds.AppendRecord({QStringLiteral("垫片"), 1.0});
         },
         [](TDataSet &ds) { ds.EnableControls(); }, true, {}},
        {"a filter that keeps every row", [](TDataSet &ds) { ds.SetFilter("QTY > 0"); },
         [](TDataSet &ds) { ds.SetFiltered(true); }, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Lines l;
        // The third row is added before the model exists, so its arrival is not among the signals.
        l.ds.AppendRecord({QStringLiteral("垫圈"), 2.0});
        l.ds.First();
        TDataSetModel model(&l.src);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        c.before(l.ds);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        std::set<int> told;
        bool wholeRows = true;
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [&](const QModelIndex &from, const QModelIndex &to) {
                             // Gathered over all signals: a single range that does not run from
                             // the first to the last column makes it false for good.
                             wholeRows = wholeRows && from.column() == 0 && to.column() == model.columnCount() - 1;
                             // A range over all three rows is recorded as kAll, a one-row range by
                             // its number. A cancelled edit expects {1, kAll}, so both kinds must
                             // arrive.
                             if (from.row() == 0 && to.row() == model.rowCount() - 1)
                                 told.insert(kAll);
                             // The second condition admits one-row ranges only. A range over rows
                             // 0 and 1 of three would leave no entry in told.
                             for (int row = from.row(); row <= to.row() && from.row() == to.row(); ++row)
                                 told.insert(row);
                         });
        c.step(l.ds);
        if (c.reset) {
            // At least one, since a step may reset the model more than once.
            EXPECT_GE(resets.count(), 1);
        } else {
            EXPECT_EQ(resets.count(), 0);
            EXPECT_EQ(told, c.rows);
            EXPECT_TRUE(wholeRows);
        }
        // Whatever was told, the model shows what the data set holds.
        ASSERT_EQ(model.rowCount(), l.ds.ViewRowCount());
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.data(model.index(row, 1)).toString(),
                      l.ds.RowText(row, l.ds.FieldByName("QTY"), true));
    }
}

TEST(FieldEditBinding, ShowsTheRowFollowsTheStateAndWritesBackOnExit)
{
    Lines l;
    HandlerSpy handler;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *name = new QLineEdit;
    auto *qty = new QLineEdit;
    // Bound to no field; it gives the focus somewhere to go, so that the bound edits see an exit.
    auto *other = new QLineEdit;
    layout->addWidget(name);
    layout->addWidget(qty);
    layout->addWidget(other);
    // With AutoEdit off the edits stay read-only until the data set itself is put in edit.
    l.src.SetAutoEdit(false);
    new TFieldEditBinding(name, &l.src, "PRODUCT");
    new TFieldEditBinding(qty, &l.src, "QTY");
    window.resize(300, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(name->text(), QStringLiteral("螺丝"));
    EXPECT_EQ(qty->text(), "1,200.00");
    EXPECT_TRUE(name->isReadOnly());
    // The limit comes from the size of the PRODUCT field.
    EXPECT_EQ(name->maxLength(), 20);
    l.ds.Next();
    EXPECT_EQ(name->text(), QStringLiteral("螺母"));

    l.ds.Edit();
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_EQ(qty->text(), "3.5"); // the edit text while editing
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "M8");
    other->setFocus(); // exit writes back
    // The value is in the field before any post; losing the focus was enough.
    EXPECT_EQ(l.ds.FieldByName("PRODUCT")->AsString(), "M8");

    // A wrong number typed: exit reports it, the post stops with it too.
    qty->setFocus();
    qty->selectAll();
    QTest::keyClicks(qty, "x");
    other->setFocus();
    ASSERT_EQ(handler.seen.size(), 1);
    EXPECT_TRUE(handler.seen[0].startsWith("EConvertError"));
    // The refused "x" is still pending in the edit, so the post tries to write it again, fails and
    // leaves the row in edit.
    EXPECT_THROW(l.ds.Post(), EConvertError);
    EXPECT_EQ(l.ds.State(), dsEdit);
    qty->setFocus();
    qty->selectAll();
    QTest::keyClicks(qty, "4");
    // The focus is still in the edit, so no exit has written the "4" yet.
    l.ds.Post(); // the pending text is written by the post
    EXPECT_EQ(l.ds.FieldByName("QTY")->AsFloat(), 4.0);
    // Back in browse state, the edit shows the display format again and is locked.
    EXPECT_EQ(qty->text(), "4.00");
    EXPECT_TRUE(qty->isReadOnly());
}

TEST(FieldEditBinding, TypingStartsEditWhenTheDataSourceEditsAutomatically)
{
    Lines l;
    QLineEdit edit;
    new TFieldEditBinding(&edit, &l.src, "PRODUCT");
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    EXPECT_FALSE(edit.isReadOnly());
    edit.setFocus();
    // The typed key replaces the selected text, so the edit must hold "K" alone.
    edit.selectAll();
    QTest::keyClicks(&edit, "K");
    // The first key put the data set in edit, and that change of state must not overwrite the key
    // just typed.
    EXPECT_EQ(l.ds.State(), dsEdit);
    EXPECT_EQ(edit.text(), "K");
    l.ds.Cancel();
    // After the cancel the edit reads the field again and the typed text is gone.
    EXPECT_EQ(edit.text(), QStringLiteral("螺丝"));
}
