#pragma once
#include "Fun/QXQueryUnit.h"
#include "platform/data/UpdateSQL.h"
#include "shell/forms/QXChildUnit.h"
#include "shell/forms/FormsTestSupport.h"

#include <QDialog>

// The group and program of the installed programs table the rights rows are written for.
inline const QString kPopGroup = u8s("产品采购管理");
inline const QString kPopProgram = u8s("产品采购单据管理"); // group 2, program 3

inline const TRightData kAllRights{true, true, true, true, true, true, true, true};

// The framework tests' user "U01" and a small item table with three rows.
class PopFormsTest : public FormsTest
{
protected:
    PopFormsTest()
    {
        db.exec("CREATE TABLE QX_ITEM_TABLE (ITEM_ID VARCHAR(10) NOT NULL PRIMARY KEY, "
                "ITEM_NAME VARCHAR(20), STATUS VARCHAR(10))");
        db.exec("INSERT INTO QX_ITEM_TABLE VALUES ('A1', '甲', '未审核'), ('A2', '乙', '未审核'), "
                "('A3', '丙', '未审核')");
    }

    // U01's rights row for the group and program: the seven columns in index order.
    void grant(const QStringList &seven) { FormsTest::grant(2, 3, seven); }

    int items()
    {
        return GetSqlValue("ZIVavuRiroRizi", "SELECT COUNT(*) FROM QX_ITEM_TABLE", {}).toInt();
    }
    QString itemName(const QString &id)
    {
        return GetSqlValue("ZIVavuRiroRizi",
                           "SELECT ITEM_NAME FROM QX_ITEM_TABLE WHERE ITEM_ID = ?", {id});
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
