// The framework component: rights from the tables, one per window, the close guard, focus
// moves, the once-only show handler, placement and the window notifications.
#include "FormsTestSupport.h"

#include "component/controls/QXEditUnit.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Controls.h"
#include "shell/forms/QXChildUnit.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using testhelpers::MessageResponder;

namespace {

const QString kGroup = u8s("产品采购管理");
const QString kProgram = u8s("产品采购单据管理"); // group 2, program 3

struct RightsCase
{
    QStringList columns; // the seven columns, index order; empty: no row
    TRightData expected;
};

TRightData rights(bool add, bool edit, bool del, bool browse, bool print, bool verify,
                  bool currency, bool found)
{
    return TRightData{add, edit, del, browse, print, verify, currency, found};
}

bool sameRights(const TRightData &a, const TRightData &b)
{
    return a.Add == b.Add && a.Edit == b.Edit && a.Delete == b.Delete && a.Browse == b.Browse &&
           a.Print == b.Print && a.Verify == b.Verify && a.Currency == b.Currency &&
           a.Found == b.Found;
}

class QXChildTest : public FormsTest
{
protected:
    QWidget form;
    TQXChild *child = new TQXChild(&form);
    QXChildTest() { child->DataBaseName = QStringLiteral("ZIVavuRiroRizi"); }
};

} // namespace

TEST_F(QXChildTest, RightsFollowTheRowColumnByColumn)
{
    const QString y = u8s("是"), n = u8s("否");
    const QList<RightsCase> cases{
        {{}, rights(false, false, false, false, false, false, false, false)},
        {{n, n, n, n, y, n, n}, rights(false, false, false, false, true, false, false, true)},
        {{y, y, y, y, y, y, y}, rights(true, true, true, true, true, true, true, true)},
        {{y, n, "", QStringLiteral("Y"), QStringLiteral("ok"), QStringLiteral("1"), y},
         rights(true, false, false, false, false, false, true, true)},
        {{n, y, y, n, n, n, n}, rights(false, true, true, false, false, false, false, true)},
    };
    for (const RightsCase &c : cases) {
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        if (!c.columns.isEmpty())
            grant(2, 3, c.columns);
        MessageResponder boxes;
        const TRightData r = child->GetRights(kGroup, kProgram, QStringLiteral("U01"));
        EXPECT_TRUE(sameRights(r, c.expected)) << c.columns.join(',').toStdString();
        EXPECT_EQ(boxes.count(), 0);
    }
}

TEST_F(QXChildTest, RightsAreTheUsersOwnAndOfThatProgram)
{
    const QString y = u8s("是");
    grant(2, 4, {y, y, y, y, y, y, y});
    db.exec("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT) VALUES "
            "('U02', 2, 3, '是')");
    MessageResponder boxes;
    EXPECT_FALSE(child->GetRights(kGroup, kProgram, QStringLiteral("U01")).Found);
    EXPECT_TRUE(child->GetRights(kGroup, kProgram, QStringLiteral("U02")).Add);
}

TEST_F(QXChildTest, UnknownGroupOrProgramTellsAndGivesNothing)
{
    grant(2, 3, {u8s("是"), u8s("是"), u8s("是"), u8s("是"), u8s("是"), u8s("是"), u8s("是")});
    MessageResponder boxes;
    EXPECT_FALSE(child->GetRights(u8s("没有的组"), kProgram, QStringLiteral("U01")).Found);
    EXPECT_EQ(boxes.last().text, u8s("没有的组程序组找不到"));
    // The program must be one of that group.
    EXPECT_FALSE(child->GetRights(u8s("产品销售管理"), kProgram, QStringLiteral("U01")).Add);
    EXPECT_EQ(boxes.last().text, kProgram + u8s("程序找不到"));
    // A name made to look like SQL is only a name.
    EXPECT_FALSE(child->GetRights(u8s("x' OR '1'='1"), kProgram, QStringLiteral("U01")).Found);
    EXPECT_EQ(boxes.count(), 3);
}

TEST_F(QXChildTest, SetRightAddsTheRowOrChangesOneColumn)
{
    const QString u = QStringLiteral("U01");
    EXPECT_EQ(child->GetRight(u, 2, 3, riPrint), u8s("否"));
    ASSERT_TRUE(child->SetRight(u, 2, 3, u8s("是"), riPrint));
    EXPECT_EQ(child->GetRight(u, 2, 3, riPrint), u8s("是"));
    EXPECT_EQ(child->GetRight(u, 2, 3, riAdd), u8s("否")); // left empty: counts as no
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_RIGHT_TABLE").toInt(), 1);

    ASSERT_TRUE(child->SetRight(u, 2, 3, u8s("是"), riDelete));
    ASSERT_TRUE(child->SetRight(u, 2, 3, u8s("否"), riPrint));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_RIGHT_TABLE").toInt(), 1);
    EXPECT_EQ(db.value("SELECT DElETE_RIGHT FROM SYS_RIGHT_TABLE").toString(), u8s("是"));
    EXPECT_EQ(db.value("SELECT PRINT_RIGHT FROM SYS_RIGHT_TABLE").toString(), u8s("否"));
    MessageResponder boxes;
    const TRightData r = child->GetRights(kGroup, kProgram, u);
    EXPECT_TRUE(r.Delete && r.Found);
    EXPECT_FALSE(r.Print || r.Add);
}

TEST_F(QXChildTest, SetRightWithoutDatabaseNameWritesNothing)
{
    child->DataBaseName.clear();
    MessageResponder boxes;
    EXPECT_FALSE(child->SetRight(QStringLiteral("U01"), 2, 3, u8s("是"), riAdd));
    EXPECT_EQ(boxes.last().text, u8s("DataBaseName必须有一个值"));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_RIGHT_TABLE").toInt(), 0);
}

TEST_F(QXChildTest, OnlyOnePerWindow)
{
    try {
        TQXChild second(&form);
        FAIL() << "a second component was accepted";
    } catch (const EInvalidOperation &e) {
        EXPECT_EQ(e.message(), u8s("TQXChild控件只能有一个"));
    }
    EXPECT_EQ(form.findChildren<TQXChild *>().size(), 1);
}

// ---- close guard ---------------------------------------------------------------------------

namespace {

std::unique_ptr<TMemoryDataSet> memoryDataSet(int tag)
{
    auto ds = std::make_unique<TMemoryDataSet>();
    ds->AddField(QStringLiteral("NAME"), ftString, 20);
    ds->CreateDataSet();
    ds->SetTag(tag);
    return ds;
}

} // namespace

TEST_F(QXChildTest, ClosingRefusedOnlyWhileADataSetOfTagZeroIsEdited)
{
    auto editing = memoryDataSet(1);
    auto browsing = memoryDataSet(0);
    child->AddDataSet(editing.get());
    child->AddDataSet(browsing.get());
    int ownCloseQuery = 0;
    child->OnCloseQuery = [&](QObject *, bool &) { ++ownCloseQuery; };
    child->Setup();
    const qint64 handle = child->FormHandle;
    ASSERT_NE(handle, -1);
    QSignalSpy closed(&TQXFormMessages::instance(), &TQXFormMessages::TQXCloseFormMessage);
    showActive(&form);

    editing->Append();
    MessageResponder boxes;
    // Tag 1: never a reason to refuse.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(ownCloseQuery, 1);
    testhelpers::processEvents();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toLongLong(), handle);
    EXPECT_EQ(child->FormHandle, -1);

    // Tag 0 in edit: refused with the message; the window's own handler is not asked.
    showActive(&form);
    editing->SetTag(0);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes.last().text, u8s("必须先保存或取消新增的数据或修改后的数据"));
    EXPECT_EQ(ownCloseQuery, 1);
    editing->Cancel();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(ownCloseQuery, 2);
}

// ---- focus moves ---------------------------------------------------------------------------

namespace {

class MoveForm : public QWidget
{
public:
    TQXChild *child = new TQXChild(this);
    TQXEdit *edit1 = new TQXEdit(this);
    TQXDBMemo *dbMemo = new TQXDBMemo(this);
    QPlainTextEdit *plainMemo = new QPlainTextEdit(this);
    TQXEdit *edit2 = new TQXEdit(this);
    QList<int> ownKeys;

    MoveForm()
    {
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : {static_cast<QWidget *>(edit1), static_cast<QWidget *>(dbMemo),
                           static_cast<QWidget *>(plainMemo), static_cast<QWidget *>(edit2)})
            layout->addWidget(w);
        child->OnKeyDown = [this](QObject *, QKeyEvent *k) { ownKeys << k->key(); };
        child->Setup();
    }
};

} // namespace

TEST_F(FormsTest, EnterMovesToTheNextControlButStaysInADataMemo)
{
    MoveForm form;
    showActive(&form);
    form.edit1->setFocus();
    pressKey(&form, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.dbMemo);
    pressKey(&form, Qt::Key_Return); // a data memo keeps Enter for its own new line
    EXPECT_EQ(QApplication::focusWidget(), form.dbMemo);

    form.plainMemo->setFocus();
    pressKey(&form, Qt::Key_Return); // a plain memo hands the focus on, untouched
    EXPECT_EQ(QApplication::focusWidget(), form.edit2);
    EXPECT_TRUE(form.plainMemo->toPlainText().isEmpty());
    EXPECT_EQ(form.ownKeys.count(Qt::Key_Return), 3); // the window's own handler saw each
}

// A function key that its control ignores travels on to the window; when the window's
// handler took the focus away meanwhile (a modal window came and went), the key must not
// run the handler a second time on its way up.
TEST_F(FormsTest, FunctionKeyRunsTheHandlerOnceWhenItsHandlerMovesTheFocus)
{
    MoveForm form;
    showActive(&form);
    form.edit1->setFocus();
    form.child->OnKeyDown = [&form](QObject *, QKeyEvent *k) {
        form.ownKeys << k->key();
        form.edit1->clearFocus();
    };
    pressKey(&form, Qt::Key_F7);
    EXPECT_EQ(form.ownKeys, QList<int>{Qt::Key_F7});
    pressKey(&form, Qt::Key_F7); // the next press, now at the window itself
    EXPECT_EQ(form.ownKeys, (QList<int>{Qt::Key_F7, Qt::Key_F7}));
}

// A key whose handler opens a modal window that is then closed by a key of its own (pressed
// and released there): the window's key, still on its way up, runs its handler only once.
// Keys of the window over it are that window's alone.
TEST_F(FormsTest, AKeyPressedInTheModalWindowOverTheWindowIsNotTheWindowsKey)
{
    MoveForm form;
    showActive(&form);
    form.edit1->setFocus();
    int dialogs = 0;
    form.child->OnKeyDown = [&](QObject *, QKeyEvent *k) {
        form.ownKeys << k->key();
        if (k->key() != Qt::Key_F10)
            return;
        ++dialogs;
        QDialog dialog;
        auto *box = new TQXEdit(&dialog);
        dialog.setFocusProxy(box);
        testhelpers::whenModalShown([box](QDialog *d) {
            box->setFocus();
            pressKey(d, Qt::Key_F3);
            d->accept();
        });
        dialog.exec();
        // The window's control lost the focus while the dialog was up.
        form.edit1->clearFocus();
    };
    pressKey(&form, Qt::Key_F10);
    testhelpers::processEvents();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(form.ownKeys, QList<int>{Qt::Key_F10});
}

// A handler that opens a window of the framework (its filter joins the application's filters,
// at their front) runs once for its key or its close; the next key or close runs it again.
TEST_F(FormsTest, AKeyOrACloseRunsItsHandlerOnceWhenTheHandlerOpensAFrameworkWindow)
{
    std::vector<std::unique_ptr<QWidget>> opened;
    // A window of the framework that the handler opens and leaves open (a few at most: a
    // handler run again by each window it opens would open them without end).
    const auto openWindow = [&opened] {
        if (opened.size() >= 4)
            return;
        opened.push_back(std::make_unique<QWidget>());
        (new TQXChild(opened.back().get()))->Setup();
        opened.back()->show();
    };
    const struct
    {
        const char *what;
        std::function<void(MoveForm &, int &)> handle; // installs the handler, counting its runs
        std::function<void(MoveForm &)> trigger;
    } rows[] = {
        {"key",
         [&](MoveForm &form, int &runs) {
             form.child->OnKeyDown = [&form, &runs, openWindow](QObject *, QKeyEvent *) {
                 ++runs;
                 openWindow();
                 // Back in the window's control, as after a modal window that came and went.
                 showActive(&form);
                 form.edit1->setFocus();
             };
         },
         [](MoveForm &form) { pressKey(&form, Qt::Key_F3); }},
        {"close",
         [&](MoveForm &form, int &runs) {
             form.child->OnCloseQuery = [&runs, openWindow](QObject *, bool &canClose) {
                 ++runs;
                 openWindow();
                 canClose = false; // kept open for the next close
             };
         },
         [](MoveForm &form) { form.close(); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        MoveForm form;
        int runs = 0;
        row.handle(form, runs);
        for (int expected : {1, 2}) {
            showActive(&form);
            form.edit1->setFocus();
            // Its filter the application's latest, as a window's is once it is active.
            qApp->installEventFilter(form.child);
            row.trigger(form);
            testhelpers::processEvents();
            EXPECT_EQ(runs, expected);
        }
        form.child->OnCloseQuery = nullptr;
        opened.clear();
    }
}

TEST_F(FormsTest, ArrowKeysMoveButNotOutOfMemos)
{
    MoveForm form;
    showActive(&form);
    form.edit2->setFocus();
    pressKey(&form, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form.plainMemo);
    pressKey(&form, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), form.plainMemo);
    pressKey(&form, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form.plainMemo);
    form.edit1->setFocus();
    pressKey(&form, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), form.dbMemo);

    form.child->Options = moEnter; // arrows off
    form.edit2->setFocus();
    pressKey(&form, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form.edit2);
    form.child->EnterMove = false;
    pressKey(&form, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.edit2);
}

TEST_F(FormsTest, EnterKeepsTheFocusWhenTheSelectHandlerSaysSo)
{
    MoveForm form;
    bool keep = true;
    int calls = 0;
    form.edit1->OnSelect = [&](QObject *sender, bool &keepFocus) {
        EXPECT_EQ(sender, form.edit1);
        EXPECT_FALSE(keepFocus);
        ++calls;
        keepFocus = keep;
    };
    showActive(&form);
    form.edit1->setFocus();
    pressKey(&form, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.edit1);
    keep = false;
    pressKey(&form, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.dbMemo);
    EXPECT_EQ(calls, 2);
}

// ---- show, placement, notifications ---------------------------------------------------------

TEST_F(QXChildTest, OnShowRunsOnTheFirstShowOnly)
{
    int shows = 0;
    child->OnShow = [&](QObject *sender) {
        EXPECT_EQ(sender, &form);
        ++shows;
    };
    child->Setup();
    form.show();
    form.hide();
    form.show();
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(child->ShownOnce());
}

TEST(QXChildPlacement, TopAtMostNinetyLeftAtLeastTwoHalvesToEven)
{
    EXPECT_EQ(TQXChild::ChildPosition(1000, 1000, 600, 400).y(), 90); // computed 205
    EXPECT_EQ(TQXChild::ChildPosition(1000, 300, 600, 400).x(), 2);   // wider than the client
    EXPECT_EQ(TQXChild::ChildPosition(201, 1001, 100, 200), QPoint(400, 56)); // 399.5, 55.5
    EXPECT_EQ(TQXChild::ChildPosition(203, 1003, 100, 200), QPoint(400, 56)); // 400.5, 56.5
}

TEST_F(FormsTest, ShowChildPlacesOverTheMainWindowAndNotifies)
{
    QWidget main;
    main.resize(1000, 700);
    auto *form = new QWidget(&main, Qt::Window);
    form->resize(300, 200);
    auto *child = new TQXChild(form);
    child->NotTopShow = true;
    child->Setup();
    QSignalSpy shown(&TQXFormMessages::instance(), &TQXFormMessages::TQXShowFormMessage);
    main.show();
    EXPECT_EQ(child->ShowChild(ChildShowMode), child->FormHandle);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(child->ShowMode, ChildShowMode);
    const QPoint expected =
        TQXChild::ChildPosition(main.frameGeometry().height(), main.width(), 200, 300);
    EXPECT_EQ(form->pos(), expected);
    EXPECT_EQ(shown.count(), 0); // posted: the main window hears it after this event
    testhelpers::processEvents();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toLongLong(), child->FormHandle);
}

TEST_F(QXChildTest, MinimiseAndRestoreNotifyTheMainWindow)
{
    child->RestoreTop = 160;
    child->Setup();
    QSignalSpy hidden(&TQXFormMessages::instance(), &TQXFormMessages::TQXHideFormMessage);
    QSignalSpy shown(&TQXFormMessages::instance(), &TQXFormMessages::TQXShowFormMessage);
    form.show();
    form.setWindowState(Qt::WindowMinimized);
    testhelpers::processEvents();
    EXPECT_EQ(hidden.count(), 1);
    form.setWindowState(Qt::WindowNoState);
    testhelpers::processEvents();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(form.y(), 160);
}

// ---- look ------------------------------------------------------------------------------------

TEST_F(FormsTest, LookByClassAndTagOnTheFirstShow)
{
    QWidget form;
    auto *child = new TQXChild(&form);
    child->Color = ui::rgbColor(1, 2, 3);
    child->LabelColor = ui::rgbColor(4, 5, 6);
    child->EditColor = ui::rgbColor(7, 8, 9);
    child->ColorOnFocus = ui::rgbColor(10, 11, 12);
    child->Language = QStringLiteral("GB");
    child->Setup();
    // Made after Setup, as a descendant's controls are.
    auto *layout = new QVBoxLayout(&form);
    auto *plain = new TQXEdit(&form);
    auto *label = new TQXEdit(&form);
    auto *always = new TQXEdit(&form);
    auto *dbLabel = new TQXDBEdit(&form);
    auto *dbAlways = new TQXDBEdit(&form); // Tag 100 means nothing for a data edit
    ui::setTag(label, 3);
    ui::setTag(always, 100);
    ui::setTag(dbLabel, 3);
    ui::setTag(dbAlways, 100);
    for (QWidget *w : {static_cast<QWidget *>(plain), static_cast<QWidget *>(label),
                       static_cast<QWidget *>(always), static_cast<QWidget *>(dbLabel),
                       static_cast<QWidget *>(dbAlways)})
        layout->addWidget(w);
    form.show();

    EXPECT_EQ(plain->Color(), child->Color);
    EXPECT_EQ(plain->ColorOnFocus(), child->Color);
    EXPECT_EQ(label->Color(), child->LabelColor);
    EXPECT_EQ(dbLabel->Color(), child->LabelColor);
    EXPECT_EQ(always->Color(), child->EditColor);
    EXPECT_EQ(always->ColorBeforeFocus(), child->EditColor);
    EXPECT_EQ(always->ColorOnFocus(), child->ColorOnFocus);
    EXPECT_EQ(dbAlways->Color(), child->Color);
    EXPECT_EQ(plain->font().family(), LanguageFont(QStringLiteral("GB")).family());
}

TEST_F(FormsTest, DestroyHookClosesTheDataSetsOnceThenRunsTheWindowsOwn)
{
    auto ds = memoryDataSet(0);
    auto *form = new QWidget;
    auto *child = new TQXChild(form);
    child->AddDataSet(ds.get());
    int own = 0;
    child->OnDestroy = [&](QObject *) {
        EXPECT_FALSE(ds->Active());
        ++own;
    };
    child->Setup();
    ASSERT_TRUE(ds->Active());
    child->FormDestroyHook();
    child->FormDestroyHook();
    delete form;
    EXPECT_EQ(own, 1);
    EXPECT_FALSE(ds->Active());
}
