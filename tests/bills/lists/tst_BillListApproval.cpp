// The commands of the bill lists that change stored bills, through the windows the menu and
// the registers open: 审核 on the management lists (stock and points as the entry window moves
// them, the status dialog, the verify right), an approval of a bill filed outside the list's
// tree node, and the delete beside documents another bill left behind.
#include "bills/lists/BillListEntrySupport.h"

#include "Fun/FileStagingUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace billentrytests;

class BillListApprovalTest : public BillListEntryFixture
{
protected:
    ~BillListApprovalTest() override { TFileStaging::SetMover({}); }

    double stock() { return db.value("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE").toDouble(); }
    double points() { return db.value("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE").toDouble(); }
    // The product's stock and cost price as stored.
    QString product()
    {
        return db.value("SELECT ENDPRODUCT_NUMBER || '/' || ENDPRODUCT_COST_PRICE FROM BOM_ENDPRODUCT_TABLE").toString();
    }
    QString stored(TOpener o, const char *column, const QString &bill)
    {
        return db.value(QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = :B")
                            .arg(QString::fromLatin1(column), member(o).MasterTable),
                        {{"B", bill}})
            .toString();
    }
    // The status dialog answered with `status` (none: OK without a choice, then closed).
    void answerStatus(const char *status)
    {
        whenModalShownAs<TSetStatusForm>([status](TSetStatusForm *d) {
            if (!status) {
                d->QXComboBox1->setCurrentIndex(-1);
                d->Button_ok->click();
                d->reject();
                return;
            }
            d->QXComboBox1->setCurrentText(u8s(status));
            d->Button_ok->click();
        });
    }
    void clearBills(TOpener o)
    {
        db.exec(QStringLiteral("DELETE FROM %1").arg(member(o).DetailTable));
        db.exec(QStringLiteral("DELETE FROM %1").arg(member(o).MasterTable));
    }
};

// 审核 of each management list approves the current bill and withdraws the approval: the
// stock moves by the line (a purchase and an in-bill raise it, a sale lowers it), the sale
// bill's points move onto the client, and the row shows the status as written.
TEST_F(BillListApprovalTest, EachManagementListApprovesAndWithdrawsTheCurrentBill)
{
    struct Case
    {
        TOpener opener;
        double moved;
    };
    for (const Case c : {Case{TOpener::Purchase, 2}, Case{TOpener::Sale, -2}, Case{TOpener::InOut, 2}}) {
        SCOPED_TRACE(name(c.opener));
        bill(c.opener, "B1", 2, 20, 10);
        bill(c.opener, "B2", 1, 10, 10);
        if (c.opener == TOpener::Sale)
            db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_SELL_INTEGRAL = 3 WHERE BILL_RECORD_ID = 'B1'");
        const double stockBefore = stock(), pointsBefore = points();
        boxes.clear();
        TBillListForm *list = openList(managementCaption(c.opener));
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->button_check->isVisible());
        EXPECT_TRUE(list->button_check->isEnabled());
        EXPECT_EQ(list->button_check->text(), u8s("审核"));
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "B1"));

        // OK without a status is refused by the dialog; nothing changes.
        answerStatus(nullptr);
        list->button_check->click();
        testhelpers::processEvents();
        EXPECT_TRUE(boxes.texts().contains(u8s("必须选择状态"))) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(stored(c.opener, "STATUS", "B1"), u8s("未审核"));

        answerStatus("已审核");
        list->button_check->click();
        testhelpers::processEvents();
        EXPECT_EQ(stored(c.opener, "STATUS", "B1"), u8s("已审核"));
        EXPECT_EQ(stored(c.opener, "VERIFY_NAME", "B1"), u8s("张三"));
        EXPECT_EQ(list->Query->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
        EXPECT_EQ(list->Query->FieldByName("STATUS")->AsString(), u8s("已审核"));
        EXPECT_DOUBLE_EQ(stock(), stockBefore + c.moved);
        EXPECT_DOUBLE_EQ(points(), pointsBefore + (c.opener == TOpener::Sale ? 3 : 0));
        EXPECT_EQ(list->Query->UpdateObject(), &list->Setup.full);
        EXPECT_EQ(stored(c.opener, "STATUS", "B2"), u8s("未审核"));

        answerStatus("未审核");
        list->button_check->click();
        testhelpers::processEvents();
        EXPECT_EQ(stored(c.opener, "STATUS", "B1"), u8s("未审核"));
        EXPECT_EQ(list->Query->FieldByName("STATUS")->AsString(), u8s("未审核"));
        EXPECT_DOUBLE_EQ(stock(), stockBefore);
        EXPECT_DOUBLE_EQ(points(), pointsBefore);

        // The entry window's 审核 on the same bill moves stock, cost price and points alike.
        answerStatus("已审核");
        list->button_check->click();
        testhelpers::processEvents();
        const QString byList = product() + '|' + QString::number(points());
        answerStatus("未审核");
        list->button_check->click();
        testhelpers::processEvents();
        inEntry(list->SpeedButton2, [&](TBillEntryForm &w) {
            ASSERT_EQ(w.MasterQuery->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
            answerStatus("已审核");
            w.button_Ok->click();
            testhelpers::processEvents();
        });
        EXPECT_EQ(product() + '|' + QString::number(points()), byList);
        testhelpers::grabToPng(list, QStringLiteral("bill_list_check_%1").arg(int(c.opener)));
        EXPECT_TRUE(closeList(list));
        clearBills(c.opener);
    }
}

// Without the verify right 审核 shows disabled and its command changes nothing.
TEST_F(BillListApprovalTest, WithoutTheVerifyRightTheCommandIsDisabled)
{
    db.exec("UPDATE SYS_RIGHT_TABLE SET VERIFY_RIGHT = '否'");
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut}) {
        SCOPED_TRACE(name(o));
        bill(o, "B1", 2, 20, 10);
        TBillListForm *list = openList(managementCaption(o));
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->button_check->isVisible());
        EXPECT_FALSE(list->button_check->isEnabled());
        // The list's other commands stay as their rights have them.
        EXPECT_TRUE(list->button_delete->isEnabled());
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "B1"));
        list->button_checkClick(list->button_check);
        testhelpers::processEvents();
        EXPECT_EQ(stored(o, "STATUS", "B1"), u8s("未审核"));
        EXPECT_TRUE(closeList(list));
        clearBills(o);
    }
}

// Fault mended: a new in/out bill of another type than the list's tree node, approved in its
// entry window, left the header on another bill of the list above the new bill's lines (the
// list's statement does not give the new bill). The window keeps showing the bill it approved.
TEST_F(BillListApprovalTest, AnApprovedBillOutsideTheListsTreeNodeStaysTheEntryWindowsBill)
{
    db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('002', '领用出库', 'G001', 2)");
    bill(TOpener::InOut, "B1", 1, 10, 10);
    const double before = stock();
    TBillListForm *list = openList(managementCaption(TOpener::InOut));
    ASSERT_TRUE(list);
    billlisttests::selectTreeNode(*list->QXTreeView, "001");
    QString approved;
    inEntry(list->SpeedButton2, [&](TBillEntryForm &w) {
        whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
            choice->RadioGroup->SetItemIndex(1); // 出库单据
            choice->Button_ok->click();
        });
        w.Button_New->click();
        testhelpers::processEvents();
        w.MasterQuery->FieldByName("INTO_TYPE_ID")->SetAsString("002");
        typeLine(w);
        w.button_save->click();
        testhelpers::processEvents();
        ASSERT_EQ(w.DetailQuery->State(), dsBrowse) << boxes.texts().join('|').toStdString();
        approved = w.MasterQuery->FieldByName("BILL_RECORD_ID")->AsString();
        ASSERT_NE(approved, "B1");
        ASSERT_EQ(stored(TOpener::InOut, "INTO_TYPE_ID", approved), "002");

        answerStatus("已审核");
        w.button_Ok->click();
        testhelpers::processEvents();
        EXPECT_EQ(stored(TOpener::InOut, "STATUS", approved), u8s("已审核"));
        EXPECT_EQ(w.MasterQuery->FieldByName("BILL_RECORD_ID")->AsString(), approved);
        EXPECT_EQ(w.MasterQuery->FieldByName("STATUS")->AsString(), u8s("已审核"));
        EXPECT_EQ(w.MasterQuery->FieldByName("VERIFY_NAME")->AsString(), u8s("张三"));
        ASSERT_EQ(w.DetailQuery->RecordCount(), 1);
        EXPECT_EQ(w.DetailQuery->FieldByName("BILL_RECORD_ID")->AsString(), approved);
        testhelpers::grabToPng(&w, QStringLiteral("into_out_entry_after_approval_outside_node"));
    });
    EXPECT_DOUBLE_EQ(stock(), before - 2);
    // The list holds the node's bill and the approved one.
    QStringList ids = billlisttests::listedIds(*list->Query);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"B1", approved}));
    EXPECT_TRUE(closeList(list));
}

// A document another bill left behind whose stored copy cannot be moved aside keeps neither
// the sale list's nor one provider's list from deleting a bill: the bill goes with its lines,
// its own document and that document's copy; the leftover stays as it was, and no message
// speaks of documents.
TEST_F(BillListApprovalTest, AnUnmovableLeftoverDocumentDoesNotStopTheDelete)
{
    const QString folder = attachments::DataFileFolder();
    for (const TOpener o : {TOpener::OneProvider, TOpener::Sale}) {
        SCOPED_TRACE(name(o));
        const TAttachmentMember &docs =
            AttachmentMember(purchase(o) ? "STOCK" : "SELL", TAttachmentKind::Document);
        bill(o, "B1", 2, 20, 10);
        auto addDocument = [&](const char *owner, const char *id) {
            db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (:O, :I, 'a.txt', 1)")
                        .arg(docs.Table(), docs.Owner().OwnerColumn, docs.IdColumn(), docs.TitleColumn(),
                             docs.OrderColumnName()),
                    {{"O", owner}, {"I", id}});
            QFile f(QDir(folder).filePath(id));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(id);
        };
        addDocument("B1", "F1");
        addDocument("GONE", "F9");
        TFileStaging::SetMover([](const QString &from, const QString &to) {
            return !from.endsWith(QLatin1String("/F9")) && QFile::rename(from, to);
        });
        boxes.clear();
        inBillList(o, [&](TQXQuery &bills, QAbstractButton *, TQXNDBGrid *grid) {
            ASSERT_TRUE(bills.Locate("BILL_RECORD_ID", "B1"));
            boxes.answer(ui::MessageAnswer::Yes); // 请确认是否删除
            QWidget *window = grid ? grid->window() : nullptr;
            if (auto *partner = qobject_cast<TPartnerBillListForm *>(window))
                partner->button_delete->click();
            else if (TBillListForm *management = main->findChild<TBillListForm *>())
                management->button_delete->click();
            testhelpers::processEvents();
            EXPECT_FALSE(bills.Locate("BILL_RECORD_ID", "B1"));
        });
        const QString texts = boxes.texts().join('|');
        EXPECT_FALSE(texts.contains(u8s("电子文档"))) << texts.toStdString();
        EXPECT_EQ(stored(o, "BILL_ID", "B1"), QString());
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + member(o).DetailTable).toInt(), 0);
        EXPECT_EQ(db.value("SELECT GROUP_CONCAT(" + docs.IdColumn() + ") FROM " + docs.Table()).toString(), "F9");
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("F1")));
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("F9")));
        TFileStaging::SetMover({});
        db.exec("DELETE FROM " + docs.Table());
        QFile::remove(QDir(folder).filePath("F9"));
        clearBills(o);
    }
}

} // namespace
