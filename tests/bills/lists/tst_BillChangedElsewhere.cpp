// A bill approved or deleted by another user while its entry window shows it as it was read:
// each command of the window (the line's save, a new line's save, the approval, the delete)
// is judged by the bill as stored, refused with its message, and writes nothing; the window
// then still takes 取消 and closes, and its list browses. Likewise a product renamed by
// another user after a line took it, and 移动 from a list left open over a bill approved since.
#include "bills/lists/BillListEntrySupport.h"

#include "Fun/QXExceptionUnit.h"
#include "Fun/QXStockUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/CodeTreePick.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "platform/ui/Application.h"

#include <QTimer>

namespace {

using namespace billentrytests;

enum class TElsewhere { Approved, Deleted };

const char *const kDeleted = "该记录已被其它用户删除或在其它窗口被删除";

class BillChangedElsewhereTest : public BillListEntryFixture
{
protected:
    BillChangedElsewhereTest() { InstallAppExceptionHandler(); }
    ~BillChangedElsewhereTest() override { ui::Application::setExceptionHandler({}); }

    double stock() { return db.value("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'A'").toDouble(); }
    // What is stored of bill B1: its status (empty: gone), its lines and their quantity.
    QString stored(TOpener o)
    {
        const TBillEntryMember &m = member(o);
        return db.value(QStringLiteral("SELECT COALESCE((SELECT STATUS FROM %1 WHERE BILL_RECORD_ID = 'B1'), '') "
                                       "|| '/' || (SELECT COUNT(*) FROM %2) || '/' || "
                                       "CAST(COALESCE((SELECT SUM(%3) FROM %2), 0) AS INTEGER)")
                            .arg(m.MasterTable, m.DetailTable, m.BoxColumn(B::Quantity, m.ReceiptType)))
            .toString();
    }
    static bool editing(const TDataSet *ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }
    // 取消 when a query of the window is still edited; whether it left both browsing.
    static bool cancelled(TBillEntryForm &w)
    {
        if (editing(w.MasterQuery) || editing(w.DetailQuery))
            w.button_cancel->click();
        testhelpers::processEvents();
        return !editing(w.MasterQuery) && !editing(w.DetailQuery);
    }
};

TEST_F(BillChangedElsewhereTest, EachCommandOfTheEntryWindowFollowsTheBillAsStored)
{
    struct Case
    {
        TElsewhere elsewhere;
        const char *lineSave, *newLine, *approval, *remove;
    } cases[] = {
        // Approved elsewhere: the status rules of the stored row; the approval finds it so
        // already and counts nothing twice, the window then shows it approved.
        {TElsewhere::Approved, "状态为： “ 已审核 ”  的记录不能编辑",
         "主档纪录状态为： “ 已审核 ”的从档不能增加新记录", nullptr, "状态为： “ 已审核 ”   的记录不能删除"},
        {TElsewhere::Deleted, kDeleted, kDeleted, "数据已被其它用户修改,请重新查找刷新该记录,查看其它用户修改后的数据",
         kDeleted},
    };
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut})
        for (const Case &c : cases) {
            const bool approved = c.elsewhere == TElsewhere::Approved;
            SCOPED_TRACE(QString("%1, %2").arg(name(o), approved ? "approved" : "deleted").toStdString());
            const TBillEntryMember &m = member(o);
            db.exec(QStringLiteral("DELETE FROM %1").arg(m.MasterTable));
            db.exec(QStringLiteral("DELETE FROM %1").arg(m.DetailTable));
            db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NUMBER = 100000");
            bill(o, "B1", 2, 20, 10);
            boxes.clear();
            double stockElsewhere = 0;
            QString storedElsewhere;
            const bool went = inBillList(o, [&](TQXQuery &bills, QAbstractButton *entry, TQXNDBGrid *) {
                ASSERT_TRUE(bills.Locate("BILL_RECORD_ID", "B1"));
                inEntry(entry, [&](TBillEntryForm &w) {
                    ASSERT_EQ(w.MasterQuery->FieldByName("STATUS")->AsString(), u8s("未审核"));
                    if (approved) {
                        ASSERT_TRUE(ApproveBill(m.Family, "B1", true, 2, u8s("四舍五入")));
                    } else {
                        db.exec(QStringLiteral("DELETE FROM %1").arg(m.MasterTable));
                        db.exec(QStringLiteral("DELETE FROM %1").arg(m.DetailTable));
                    }
                    stockElsewhere = stock();
                    storedElsewhere = stored(o);

                    w.button_edit->click();
                    testhelpers::processEvents();
                    if (editing(w.DetailQuery)) {
                        type(w, B::Quantity, "5");
                        w.button_save->click();
                        testhelpers::processEvents();
                    }
                    EXPECT_EQ(boxes.texts(), QStringList{u8s(c.lineSave)});
                    EXPECT_TRUE(cancelled(w));
                    boxes.clear();

                    w.button_add->click();
                    testhelpers::processEvents();
                    if (w.DetailQuery->State() == dsInsert) {
                        typeLine(w);
                        w.button_save->click();
                        testhelpers::processEvents();
                    }
                    EXPECT_EQ(boxes.texts(), QStringList{u8s(c.newLine)});
                    EXPECT_TRUE(cancelled(w));
                    boxes.clear();

                    whenModalShownAs<TSetStatusForm>([](TSetStatusForm *d) {
                        d->QXComboBox1->setCurrentText(u8s("已审核"));
                        d->Button_ok->click();
                    });
                    ASSERT_TRUE(w.button_Ok->isEnabled());
                    w.button_Ok->click();
                    testhelpers::processEvents();
                    EXPECT_EQ(boxes.texts(), c.approval ? QStringList{u8s(c.approval)} : QStringList{});
                    if (approved) {
                        EXPECT_EQ(w.MasterQuery->FieldByName("STATUS")->AsString(), u8s("已审核"));
                    }
                    boxes.clear();

                    whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
                        choice->RadioGroup->SetItemIndex(1); // the whole bill
                        choice->Button_ok->click();
                    });
                    boxes.answer(ui::MessageAnswer::Yes);
                    w.button_delete->click();
                    testhelpers::processEvents();
                    EXPECT_EQ(boxes.texts(), QStringList{u8s(c.remove)});
                    boxes.clear();

                    EXPECT_TRUE(cancelled(w));
                    w.button_close->click();
                    testhelpers::processEvents();
                    EXPECT_FALSE(w.isVisible()) << boxes.texts().join('|').toStdString();
                });
                EXPECT_EQ(bills.State(), dsBrowse);
                EXPECT_FALSE(bills.UpdatesPending());
            });
            EXPECT_TRUE(went) << boxes.texts().join('|').toStdString();
            // Nothing written over what the other user left, the stock counted once.
            EXPECT_EQ(stored(o), storedElsewhere);
            EXPECT_EQ(storedElsewhere, approved ? u8s("已审核/1/2")
                                                : QStringLiteral("/0/0"));
            EXPECT_EQ(stock(), stockElsewhere);
            EXPECT_EQ(stockElsewhere, !approved ? 100000 : o == TOpener::Sale ? 99998 : 100002);
        }
}

// A product renamed in its register after a line took it: the approval from the entry window
// finds no product for the line, says so, posts nothing, and the bill stays unapproved in the
// window and in its table.
TEST_F(BillChangedElsewhereTest, AnApprovalOverAProductRenamedElsewhereIsRefusedWhole)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut}) {
        SCOPED_TRACE(name(o));
        const TBillEntryMember &m = member(o);
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.MasterTable));
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.DetailTable));
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NAME = '品A'");
        bill(o, "B1", 2, 20, 10);
        boxes.clear();
        QString shown;
        throughOpener(o, "B1", [&](TBillEntryForm &w) {
            db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_NAME = '品B'");
            whenModalShownAs<TSetStatusForm>([](TSetStatusForm *d) {
                d->QXComboBox1->setCurrentText(u8s("已审核"));
                d->Button_ok->click();
            });
            w.button_Ok->click();
            testhelpers::processEvents();
            shown = w.MasterQuery->FieldByName("STATUS")->AsString();
        });
        EXPECT_EQ(boxes.texts(), QStringList{u8s("产品编号：A\r\n产品名称：品A\r\n修改该产品数据库时发生错误")});
        EXPECT_EQ(shown, u8s("未审核"));
        EXPECT_EQ(stored(o), u8s("未审核/1/2"));
        EXPECT_EQ(stock(), 100000);
    }
}

// Fault mended: 移动 judged the bill by the status the list read, so a bill approved in
// another window since (the provider's own bills, another user) was moved. It is judged by
// its stored status: refused with the list's message, nothing written, and the list shows
// the bill approved.
TEST_F(BillChangedElsewhereTest, AMoveFromAListLeftOpenRefusesABillApprovedSince)
{
    db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001', '华北', 'G001', 1)");
    db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001', '华北', 'G001', 1)");
    db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('002', '调拨', 'G001', 2)");
    struct Case
    {
        TOpener opener;
        const char *tree, *to, *refusal;
    } cases[] = {
        {TOpener::Purchase, "PROVIDER_REGION_ID", "001", "只有产品采购单据状态是“未审核”产品采购单据才能被移动"},
        {TOpener::Sale, "CLIENT_REGION_ID", "001", "只有产品销售单据状态是“未审核”产品销售单据才能被移动"},
        {TOpener::InOut, "INTO_TYPE_ID", "002", "只有产品入出库单据状态是“未审核”产品入出库单据才能被移动"},
    };
    for (const Case &c : cases) {
        const TOpener o = c.opener;
        SCOPED_TRACE(name(o));
        const TBillEntryMember &m = member(o);
        bill(o, "B1", 2, 20, 10);
        const QString treeSql = QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = 'B1'").arg(c.tree, m.MasterTable);
        const QString before = db.value(treeSql).toString();
        TBillListForm *list = openList(managementCaption(o));
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "B1"));
        ASSERT_EQ(list->Query->FieldByName("STATUS")->AsString(), u8s("未审核"));
        if (o == TOpener::Purchase) {
            // Approved in the provider's own bills, the list left open meanwhile.
            inProviderBills([&](TSelectProviderStockForm &bills) {
                ASSERT_TRUE(bills.Query->Locate("BILL_RECORD_ID", "B1"));
                whenModalShownAs<TSetStatusForm>([](TSetStatusForm *d) {
                    d->QXComboBox1->setCurrentText(u8s("已审核"));
                    d->Button_ok->click();
                });
                bills.button_Ok->click();
                testhelpers::processEvents();
            });
        } else {
            ASSERT_TRUE(ApproveBill(m.Family, "B1", true, 2, u8s("四舍五入"))); // by another user
        }
        ASSERT_EQ(stored(o), u8s("已审核/1/2"));
        boxes.clear();
        // The node picker is not to come: should it, it is answered, and the move shows.
        bool picked = false;
        const QString to = QString::fromLatin1(c.to);
        QTimer::singleShot(300, [&picked, to] {
            if (QDialog *d = testhelpers::activeModalDialog(); dynamic_cast<TSelectCodeTreeForm *>(d)) {
                picked = true;
                testhelpers::pickCodeTreeNode(d, to);
            }
        });
        list->Button_Other->click();
        QTest::qWait(400);
        EXPECT_FALSE(picked);
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.refusal)});
        EXPECT_EQ(db.value(treeSql).toString(), before);
        EXPECT_EQ(list->Query->State(), dsBrowse);
        EXPECT_EQ(list->Query->FieldByName("STATUS")->AsString(), u8s("已审核"));
        EXPECT_TRUE(closeList(list)) << boxes.texts().join('|').toStdString();
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.MasterTable));
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.DetailTable));
    }
}

} // namespace
