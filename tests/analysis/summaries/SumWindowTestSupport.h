#pragma once
// What the summary windows' tests share: the main window with the current user "张三", rights
// granted by program name, the window of a menu command with its first find answered, and
// the tree node of a code.
#include "shell/main/MainTestSupport.h"

#include "analysis/summaries/TypeSumFormUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidgetItem>

#include <cmath>
#include <functional>
#include <memory>

namespace sumtests {

inline QString u8s(const char *s) { return QString::fromUtf8(s); }

// Answers the next modal window once its own loop runs (the windows brought to the front
// before their loop would lose an answer given earlier).
inline void answerLater(std::function<void(QDialog *)> action)
{
    testhelpers::whenModalShown([action](QDialog *d) { QTimer::singleShot(30, d, [d, action] { action(d); }); });
}

inline long long cents(double v) { return std::llround(v * 100); }

// The tree node of a code, its ancestors expanded.
inline QTreeWidgetItem *nodeOf(TQXTreeView *tree, const QString &code)
{
    QTreeWidgetItem *at = tree->Root();
    if (code == "G001")
        return at;
    for (int level = 1; at && level * 3 <= code.size(); ++level) {
        at->setExpanded(true);
        testhelpers::processEvents();
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < at->childCount(); ++i)
            if (tree->GetNodeID(at->child(i)) == code.left(level * 3))
                next = at->child(i);
        at = next;
    }
    return at;
}

// The buttons under the grids, in the mode the window is in, centred under them: the lines
// button alone in type mode, the stock product button right beside it in product mode; both
// 137 wide.
inline void expectButtonPlaces(TTypeSumForm *w)
{
    const bool types = w->RadioButton3->isChecked();
    SCOPED_TRACE(types ? "type mode" : "product mode");
    EXPECT_TRUE(w->SpeedButton4->isVisible());
    EXPECT_EQ(w->SpeedButton5->isVisible(), !types);
    for (QWidget *b : {static_cast<QWidget *>(w->SpeedButton4), static_cast<QWidget *>(w->SpeedButton5)})
        EXPECT_EQ(b->width(), 137);
    QWidget *under = w->DBGrid1->parentWidget();
    const int left = w->SpeedButton4->mapTo(under, QPoint()).x();
    const int right = types ? left + 137 : w->SpeedButton5->mapTo(under, QPoint()).x() + 137;
    if (!types) {
        EXPECT_EQ(w->SpeedButton5->x(), w->SpeedButton4->x() + 137);
    }
    EXPECT_LE(std::abs(left + right - under->width()), 2) << left << " " << right << " " << under->width();
}

class SumWindowTest : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        InstallProgramWindows();
        InstallComponentDialogs();
        CurrentUserName = u8s("张三");
        db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
                "('U01', '张三', '否', '有效')");
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != form.get())
                w->close();
        testhelpers::processEvents();
        if (form)
            form->close();
        form.reset();
        testhelpers::processEvents();
        MainFormTest::TearDown();
    }

    void grantAll(const char *group, const char *program)
    {
        db.execValues("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
                      "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) "
                      "SELECT 'U01', P.COMPOSE_ID, P.PROGRAM_ID, '是', '是', '是', '是', '是', '是', '是' "
                      "FROM SYS_PROGRAM_TABLE P, SYS_COMPOSE_TABLE C WHERE C.COMPOSE_ID = P.COMPOSE_ID AND "
                      "C.COMPOSE_NAME = ? AND P.PROGRAM_NAME = ?",
                      {u8s(group), u8s(program)});
    }

    TMainForm &mainWindow()
    {
        if (!form) {
            form = makeForm();
            testhelpers::showSized(form.get(), 1024, 768);
        }
        return *form;
    }

    // The window of a menu command, its first find answered with all data (or cancelled).
    TTypeSumForm *open(const char *caption, bool cancelFind = false)
    {
        answerLater([cancelFind](QDialog *find) {
            if (cancelFind)
                find->reject();
            else
                testhelpers::clickButton(find, u8s("全部数据"));
        });
        QAction *item = mainWindow().MenuItem(u8s(caption));
        EXPECT_NE(item, nullptr) << caption;
        if (!item)
            return nullptr;
        EXPECT_TRUE(item->isEnabled()) << caption;
        item->trigger();
        testhelpers::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<TTypeSumForm *>(w); window && window->isVisible())
                return window;
        ADD_FAILURE() << caption << " opened no window";
        return nullptr;
    }

    std::unique_ptr<TMainForm> form;
};

} // namespace sumtests
