/*
 * Seeds two clients and opens a cached query over them, so that a derived test starts with C1 at
 * 100 points and C2 at 10. The base constructor runs before that of a derived fixture, which can
 * therefore add gifts that refer to these clients. Answers to modal dialogs are queued before the
 * click that opens them, and results are read back from the database rather than from the window
 * under test.
 */
#pragma once
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "platform/data/Field.h"

// Two clients with points and a cached client list over them, as the client register holds it.
class PointsWindowTest : public FormsTest
{
protected:
    PointsWindowTest()
    {
        const QString y = u8s("是");
        grant(1, 4, {y, y, y, y, y, y, y}); // 产品销售收款管理: the gift window
        grant(1, 5, {y, y, y, y, y, y, y}); // 客户礼品赠送管理: the gifts of one client
        db.exec(u8s("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_REGION_ID, CLIENT_ID, "
                    "CLIENT_NAME, CLIENT_INTEGRAL, STATUS) VALUES "
                    "('C1', '001', '001', '甲公司', 100, '已审核'), ('C2', '001002', '002', '乙公司', 10, '未审核')"));
        // The rows are inserted above before the query opens, so the cached list starts with both
        // clients.
        clients.SQL().SetText(QStringLiteral("SELECT * FROM QX_CLIENT_TABLE ORDER BY CLIENT_ID"));
        clients.SetCachedUpdates(true);
        clients.OpenData();
    }
    QString one(const QString &sql) { return db.value(sql).toString(); }
    QString one(const char *sql) { return one(u8s(sql)); }
    // Reads the table and not the cached list, so a change of points made by a window is seen at
    // once.
    QString balance(const char *recordId)
    {
        return db.value("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = :R",
                        {{"R", QString::fromLatin1(recordId)}})
            .toString();
    }
    // Price, number and money are fixed at 5, 2 and 10, so sums follow from the gift count: two
    // gifts make number 4 and money 20.
    void gift(const char *id, const char *client, const char *name, double points,
              const char *status = "未赠送")
    {
        db.execValues(QStringLiteral("INSERT INTO QX_CLIENT_GIFT_TABLE (GIFT_ID, CLIENT_RECORD_ID, GIFT_DATE, "
                                     "GIFT_NAME, GIFT_PRICE, GIFT_NUMBER, GIFT_MONEY, GIFT_INTEGRAL, STATUS) "
                                     "VALUES (?, ?, '2026-03-01', ?, 5, 2, 10, ?, ?)"),
                      {QString::fromLatin1(id), QString::fromLatin1(client), u8s(name), points, u8s(status)});
    }
    // Answers the next status dialog with `status`.
    static void chooseStatus(const char *status)
    {
        // Only queues the answer, so it is called before the click. The lambda keeps the pointer
        // and not the text, which a string literal outlives.
        testhelpers::whenModalShown([status](QDialog *d) {
            auto *s = static_cast<TSetStatusForm *>(d);
            s->QXComboBox1->setCurrentText(u8s(status));
            s->Button_okClick();
        });
    }

    testhelpers::MessageResponder boxes;
    TQXQuery clients;
};
