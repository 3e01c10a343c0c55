#pragma once
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/UpdateSQL.h"
#include "platform/db/Database.h"
#include "shell/QXChildUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

inline QString u8s(const char *s) { return QString::fromUtf8(s); }

// The group and program of the installed programs table the rights rows are written for.
inline const QString kPopGroup = u8s("产品采购管理");
inline const QString kPopProgram = u8s("产品采购单据管理"); // group 2, program 3

inline const TRightData kAllRights{true, true, true, true, true, true, true, true};

// The installed tables, one user "U01" and a small item table with three rows.
class PopFormsTest : public SchemaDbTest
{
protected:
    PopFormsTest()
    {
        InitProgramVariables();
        CurrentUserId = QStringLiteral("U01");
        CurrentUserName = QStringLiteral("张三");
        db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
                "('U01', '张三', '否', '有效')");
        db.exec("CREATE TABLE QX_ITEM_TABLE (ITEM_ID VARCHAR(10) NOT NULL PRIMARY KEY, "
                "ITEM_NAME VARCHAR(20), STATUS VARCHAR(10))");
        db.exec("INSERT INTO QX_ITEM_TABLE VALUES ('A1', '甲', '未审核'), ('A2', '乙', '未审核'), "
                "('A3', '丙', '未审核')");
    }
    ~PopFormsTest() override { testhelpers::processEvents(); }

    // U01's rights row for the group and program: the seven columns in index order.
    void grant(const QStringList &seven)
    {
        QVariantList values;
        for (const QString &v : seven)
            values << v;
        db.execValues("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, "
                      "EDIT_RIGHT, DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, "
                      "CURRENCY_RIGHT) VALUES ('U01', 2, 3, ?, ?, ?, ?, ?, ?, ?)",
                      values);
    }

    int items() { return itemCount("SELECT COUNT(*) FROM QX_ITEM_TABLE"); }
    QString itemName(const QString &id)
    {
        return GetSqlValue("ZIVavuRiroRizi",
                           "SELECT ITEM_NAME FROM QX_ITEM_TABLE WHERE ITEM_ID = ?", {id});
    }
    static int itemCount(const char *sql)
    {
        db::Statement st = db::Database::instance().prepare(QString::fromUtf8(sql));
        st.step();
        const int n = int(st.toInt64(0));
        st.reset();
        return n;
    }

    testhelpers::MessageResponder boxes;
};

// `query` over QX_ITEM_TABLE, written through `update`.
inline void SetUpItemQuery(TQXQuery *query, TUpdateSQL *update)
{
    query->SetTableName(QStringLiteral("QX_ITEM_TABLE"));
    query->SQL().SetText(QStringLiteral("SELECT * FROM QX_ITEM_TABLE ORDER BY ITEM_ID"));
    update->ModifySQL().SetLines({"UPDATE QX_ITEM_TABLE SET ITEM_ID = :ITEM_ID, ITEM_NAME = "
                                  ":ITEM_NAME, STATUS = :STATUS WHERE ITEM_ID = :OLD_ITEM_ID"});
    update->InsertSQL().SetLines({"INSERT INTO QX_ITEM_TABLE (ITEM_ID, ITEM_NAME, STATUS) "
                                  "VALUES (:ITEM_ID, :ITEM_NAME, :STATUS)"});
    update->DeleteSQL().SetLines({"DELETE FROM QX_ITEM_TABLE WHERE ITEM_ID = :OLD_ITEM_ID"});
    query->SetCachedUpdates(true);
    query->SetUpdateObject(update);
}

// A function key as the user types it: at the control that has the focus, else the window.
inline void press(QWidget *window, Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window, key);
}
