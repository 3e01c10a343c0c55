#pragma once
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "platform/db/Database.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

inline QString u8s(const char *s) { return QString::fromUtf8(s); }

// The session is an administrator's while the scope lasts.
struct AdministratorScope
{
    AdministratorScope() { IsAdministrator = true; }
    ~AdministratorScope() { IsAdministrator = false; }
};

// The installed tables, the program variables at their start values and one user "U01"
// whose rights rows the test writes.
class FormsTest : public SchemaDbTest
{
protected:
    FormsTest()
    {
        InitProgramVariables();
        CurrentUserId = QStringLiteral("U01");
        CurrentUserName = QStringLiteral("张三");
        db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
                "('U01', '张三', '否', '有效')");
    }
    ~FormsTest() override { testhelpers::processEvents(); }

    // One rights row of U01 for (group, program): the seven columns in index order.
    void grant(int composeId, int programId, const QStringList &seven)
    {
        db.execValues("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = 'U01' AND COMPOSE_ID = ? "
                      "AND PROGRAM_ID = ?",
                      {composeId, programId});
        QVariantList values{composeId, programId};
        for (const QString &v : seven)
            values << v;
        db.execValues("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, "
                      "EDIT_RIGHT, DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, "
                      "CURRENCY_RIGHT) VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      values);
    }
};

// Sends a key press (and release) to the widget that has the focus in `window`, or to the
// window itself, the way the keyboard does.
inline void pressKey(QWidget *window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != window)
        target = window;
    const QString text = (key == Qt::Key_Return) ? QStringLiteral("\r") : QString();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// Shows a window and makes it the active one, so that focus moves work.
inline void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    testhelpers::processEvents();
}
