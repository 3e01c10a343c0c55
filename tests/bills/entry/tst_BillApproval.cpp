// The approval command over ApproveBill and the header totals written with each line save
// or delete, on a purchase bill's header and line queries.
#include "bills/entry/BillApprovalUnit.h"
#include "bills/entry/BillTotalsUnit.h"

#include "Fun/BillSaveUnit.h"
#include "Fun/query/QueryTestSupport.h"
#include "Fun/stock/StockWorld.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "platform/text/Utf8.h"
#include "support/WidgetHelpers.h"

#include <QPushButton>
#include <QTest>

#include <map>
#include <random>
#include <vector>

namespace {

// This one list feeds the SELECT text in SetUp and the column list of the test query, so a column
// added here reaches both.
const QStringList kHeaderColumns{"BILL_RECORD_ID", "BILL_TYPE", "STATUS", "BILL_DATE",
                                 "BILL_STOCK_MONEY", "BILL_STOCK_KICKBACK_MONEY",
                                 "BILL_STOCK_TAX_MONEY", "BILL_STOCK_SHOULD_MONEY",
                                 "BILL_STTAX_SHOULD_MONEY", "VERIFY_NAME", "VERIFY_DATE"};
// Used by SetUp, by the test query and by the per-bill SELECT of the random test, so the three
// stay in step.
const QStringList kLineColumns{"DETAIL_RECORD_ID", "BILL_RECORD_ID", "ENDPRODUCT_ID",
                               "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT",
                               "DETAIL_STOCK_NUMBER", "DETAIL_STOCK_MONEY",
                               "DETAIL_STKICKBACK_MONEY", "DETAIL_STOCK_SHOULD_MONEY",
                               "DETAIL_STOCK_TAX_MONEY", "DETAIL_STTAX_SHOULD_MONEY",
                               "DETAIL_STOCK_NUMBER_NEW"};

// Product A starts at cost 10 with stock 100, B at cost 20 with stock 50, and the assertions below
// count from these numbers. The two queries get their SQL here but stay closed: a test inserts its
// rows first and then calls OpenData, since rows added to the table later are not in an open
// query.
class PurchaseBillTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addProduct("A", 10, 100);
        addProduct("B", 20, 50);
        // The order by record id fixes the row positions, which the single-row refresh test relies
        // on when it expects B2 at row 1.
        header->SQL().SetText("SELECT " + kHeaderColumns.join(", ") +
                              " FROM QX_STOCK_MASTER_TABLE ORDER BY BILL_RECORD_ID");
        lines->SQL().SetText("SELECT " + kLineColumns.join(", ") +
                             " FROM QX_STOCK_DETAIL_TABLE ORDER BY DETAIL_RECORD_ID");
    }

    // Writes straight to the table as an unapproved bill with no totals and no VERIFY_NAME or
    // VERIFY_DATE. The type defaults to the one the filter test selects.
    void addBill(const QString &id, const QString &type = u8("采购入库"))
    {
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_TYPE, STATUS, "
                "BILL_DATE) VALUES (:ID, :TYPE, '未审核', '2024-03-01')",
                {{"ID", id}, {"TYPE", type}});
    }
    // Inserts the line without going through the save path, so the header totals do not move. The
    // one money value fills the stock, actual and tax-inclusive amounts, as for a line with
    // neither discount nor tax.
    void addLine(const QString &bill, int n, const QString &product, double qty, double money)
    {
        db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                "DETAIL_STOCK_NUMBER, DETAIL_STOCK_MONEY, DETAIL_STOCK_SHOULD_MONEY, "
                "DETAIL_STTAX_SHOULD_MONEY) VALUES (:B, :N, :P, :NAME, '', '公斤', :Q, :M, :M, :M)",
                {{"B", bill}, {"N", n}, {"P", product}, {"NAME", "品" + product}, {"Q", qty},
                 {"M", money}});
    }
    // Reads the table and not the open query, so a test can tell what was stored from what the
    // list shows. The column name is pasted into the SQL because a bound parameter can only stand
    // for a value; the id is bound.
    QVariant headerValue(const QString &id, const char *column)
    {
        return db.value(QStringLiteral("SELECT %1 FROM QX_STOCK_MASTER_TABLE WHERE "
                                       "BILL_RECORD_ID = :ID").arg(column), {{"ID", id}});
    }
    // Runs the command with the dialog answered by `choice` ("" closes it).
    bool approve(const QString &choice)
    {
        // The answer has to be registered before the command runs, because the modal dialog holds
        // the call until it is closed. A dialog of another class is rejected as well, so an
        // unexpected one ends the test instead of hanging it.
        testhelpers::whenModalShown([choice](QDialog *d) {
            auto *form = qobject_cast<TSetStatusForm *>(d);
            if (!form || choice.isEmpty()) {
                d->reject();
                return;
            }
            form->QXComboBox1->setCurrentText(choice);
            form->Button_ok->click();
        });
        return RunBillApproval(nullptr, *header, settings);
    }

    TestQuery header{"QX_STOCK_MASTER_TABLE", "BILL_RECORD_ID", kHeaderColumns};
    TestQuery lines{"QX_STOCK_DETAIL_TABLE", "DETAIL_RECORD_ID", kLineColumns};
    TUpdateSQL statusOnly;
    // Declared after the queries and the status update object because it keeps their addresses. It
    // names both update objects, the status-only one and the header's full one, and the tests
    // check that the header holds the full one again after the command, whether that succeeded,
    // did nothing or threw.
    TBillApprovalSettings settings{TBillFamily::Purchase, 2, u8("四舍五入"), {}, &statusOnly,
                                   &header.update};
};

// The lines carry 5 of A and 2 of B, so approval takes the stock from 100 to 105 and from 50 to
// 52, and withdrawal brings both back. Both directions run through the same command; the status
// chosen in the dialog decides which one it is.
TEST_F(PurchaseBillTest, ApprovalAndWithdrawalMoveStockAndTheStatusTogether)
{
    addBill("B1");
    addLine("B1", 1, "A", 5, 60);
    addLine("B1", 2, "B", 2, 50);
    header->OpenData();
    // A global, not part of the settings: the command takes the name it stores in VERIFY_NAME from
    // here.
    CurrentUserName = u8("李四");

    EXPECT_FALSE(approve(""));                 // closed: nothing
    EXPECT_FALSE(approve(u8("未审核")));       // the same status: nothing
    EXPECT_EQ(stock("A"), 100);
    EXPECT_EQ(header->UpdateObject(), &header.update);

    EXPECT_TRUE(approve(u8("已审核")));
    EXPECT_EQ(stock("A"), 105);
    EXPECT_EQ(stock("B"), 52);
    EXPECT_EQ(headerValue("B1", "STATUS").toString(), u8("已审核"));
    EXPECT_EQ(headerValue("B1", "VERIFY_NAME").toString(), u8("李四"));
    // The query shows the row as written and stays on it, with its full update object.
    EXPECT_EQ(header->FieldByName("STATUS")->AsString(), u8("已审核"));
    EXPECT_EQ(header->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
    EXPECT_EQ(header->UpdateObject(), &header.update);

    EXPECT_TRUE(approve(u8("未审核")));
    EXPECT_EQ(stock("A"), 100);
    EXPECT_EQ(stock("B"), 50);
    EXPECT_EQ(header->FieldByName("STATUS")->AsString(), u8("未审核"));
}

TEST_F(PurchaseBillTest, AFailedApprovalLeavesStockCostAndStatusAsTheyWere)
{
    CostPriceMethod = 3;
    addBill("B1");
    // 5 for 60 is 12 each against a cost of 10, so a cost recalculated from this line and not
    // taken back would show in the cost assertion.
    addLine("B1", 1, "A", 5, 60);
    addLine("B1", 2, "NONE", 1, 1); // no such product: the second posting fails
    header->OpenData();
    // Changed after the header was opened, so the query still holds the empty name while the table
    // has 王五. Only a command that leaves the stored row alone keeps that name.
    db.exec("UPDATE QX_STOCK_MASTER_TABLE SET VERIFY_NAME = '王五'");
    CurrentUserName = u8("李四");

    EXPECT_FALSE(approve(u8("已审核")));
    EXPECT_EQ(stock("A"), 100);
    EXPECT_EQ(cost("A"), 10);
    EXPECT_EQ(headerValue("B1", "STATUS").toString(), u8("未审核"));
    // The old status is not written back under the current user's name.
    EXPECT_EQ(headerValue("B1", "VERIFY_NAME").toString(), u8("王五"));
    EXPECT_FALSE(boxes.texts().isEmpty());

    // The status write refused by the engine: the postings go back with it.
    db.exec("DELETE FROM QX_STOCK_DETAIL_TABLE WHERE DETAIL_RECORD_ID = 2");
    // In SQLite, RAISE(ABORT) undoes just the refused statement and leaves the transaction open.
    // The stock is therefore back at 100 only if the command itself rolls back, and the
    // inTransaction check confirms that it ended the transaction.
    db.exec("CREATE TRIGGER NO_STATUS BEFORE UPDATE OF STATUS ON QX_STOCK_MASTER_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(approve(u8("已审核")));
    EXPECT_EQ(stock("A"), 100);
    EXPECT_EQ(cost("A"), 10);
    EXPECT_EQ(headerValue("B1", "VERIFY_NAME").toString(), u8("王五"));
    EXPECT_EQ(header->UpdateObject(), &header.update);
    EXPECT_FALSE(db.inTransaction());
}

// The list after an approval: the approved bill's row shows what was written, its calculated
// value follows, the other rows are not read again (their table rows changed here behind the
// list's back) and the list stays on the same row under its filter.
TEST_F(PurchaseBillTest, ApprovalReadsOnlyTheApprovedBillsRowAgain)
{
    for (const char *id : {"B1", "B2", "B3"})
        addBill(id);
    // Only B2 has a line, so a stock of 105 can come from no other bill.
    addLine("B2", 1, "A", 5, 60);
    header->AddField("VERIFIED", ftString, 40, fkCalculated);
    header->OnCalcFields = [](TDataSet *ds) {
        ds->FieldByName("VERIFIED")->SetAsString(ds->FieldByName("STATUS")->AsString() + "/" +
                                                 ds->FieldByName("VERIFY_NAME")->AsString());
    };
    // The filter matches all three bills, so the view must still count 3 rows after the refresh.
    header->SetFilter(u8("BILL_TYPE = '采购入库'"));
    header->SetFiltered(true);
    header->OpenData();
    ASSERT_TRUE(header->Locate("BILL_RECORD_ID", "B2"));
    // Done after OpenData, so the list does not know the new names. If the command read the whole
    // list again, rows 0 and 2 would show 未审核/王五 and not the 未审核/ expected below.
    db.exec("UPDATE QX_STOCK_MASTER_TABLE SET VERIFY_NAME = '王五' WHERE BILL_RECORD_ID <> 'B2'");
    CurrentUserName = u8("李四");

    ASSERT_TRUE(approve(u8("已审核")));
    EXPECT_EQ(stock("A"), 105);
    // Rows count from 0 here, so B2 of B1, B2, B3 is row 1.
    EXPECT_EQ(header->CurrentRow(), 1);
    ASSERT_EQ(header->ViewRowCount(), 3);
    TField *verified = header->FieldByName("VERIFIED");
    const QStringList expected{u8("未审核/"), u8("已审核/李四"), u8("未审核/")};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(header->RowValue(row, verified).toString(), expected[row]) << row;
    // Two empty dates would compare equal as strings, which is why the null check follows.
    EXPECT_EQ(header->FieldByName("VERIFY_DATE")->AsString(), headerValue("B2", "VERIFY_DATE").toString());
    EXPECT_FALSE(header->FieldByName("VERIFY_DATE")->IsNull());
}

// ---- Totals ---------------------------------------------------------------------------------

class PurchaseTotalsTest : public PurchaseBillTest
{
protected:
    void SetUp() override
    {
        PurchaseBillTest::SetUp();
        // The save object calls this when a line has been saved or deleted, and the flag tells the
        // totals which of the two it was. It runs inside the save's transaction, so an exception
        // from here undoes the line too.
        save.LinesChanged = [this](bool deleted) {
            WriteBillTotals(TBillTotalsColumns::Purchase(), *header, u8("四舍五入"),
                            deleted ? TTotalsAfter::Delete : TTotalsAfter::Save);
        };
    }
    // Appends a line to B1 and saves it together with the header. The dependent amounts are worked
    // out here: 100 with discount 5 and tax 16.15 gives 95 and 111.15. When the save throws, the
    // exception passes through and the line stays in insert.
    void typeLine(int n, double money, double kickback, double tax)
    {
        lines->AppendData();
        lines->FieldByName("BILL_RECORD_ID")->SetAsString("B1");
        lines->FieldByName("DETAIL_RECORD_ID")->SetAsInteger(n);
        lines->FieldByName("ENDPRODUCT_ID")->SetAsString("A");
        lines->FieldByName("DETAIL_STOCK_MONEY")->SetAsFloat(money);
        lines->FieldByName("DETAIL_STKICKBACK_MONEY")->SetAsFloat(kickback);
        lines->FieldByName("DETAIL_STOCK_SHOULD_MONEY")->SetAsFloat(money - kickback);
        lines->FieldByName("DETAIL_STOCK_TAX_MONEY")->SetAsFloat(tax);
        lines->FieldByName("DETAIL_STTAX_SHOULD_MONEY")->SetAsFloat(money - kickback + tax);
        save.PostHeaderAndLine(*header, *lines);
    }
    // The order is money, discount, tax, actual amount, actual amount with tax, and the expected
    // vectors must follow it. The values come from the table; a total never written reads as 0.
    std::vector<double> totals()
    {
        std::vector<double> out;
        for (const char *c : {"BILL_STOCK_MONEY", "BILL_STOCK_KICKBACK_MONEY",
                              "BILL_STOCK_TAX_MONEY", "BILL_STOCK_SHOULD_MONEY",
                              "BILL_STTAX_SHOULD_MONEY"})
            out.push_back(headerValue("B1", c).toDouble());
        return out;
    }
    TBillSave save;
};

// The vectors are compared with exact double equality, so a stored total must be the very double
// its literal stands for. A sum with an error in its last bit would fail.
TEST_F(PurchaseTotalsTest, HeaderTotalsAreTheSumsOfTheStoredLines)
{
    addBill("B1");
    header->OpenData();
    lines->OpenData();
    typeLine(1, 100, 5, 16.15);
    EXPECT_EQ(totals(), (std::vector<double>{100, 5, 16.15, 95, 111.15}));
    // In doubles 0.1 + 0.2 is 0.30000000000000004, so the 0.3 expected after the delete holds only
    // when the amount is rounded on its way to the header.
    typeLine(2, 0.1, 0, 0.2);
    EXPECT_EQ(totals(), (std::vector<double>{100.1, 5, 16.35, 95.1, 111.45}));
    // The open header query must show the new total as well, without being opened again.
    EXPECT_DOUBLE_EQ(header->FieldByName("BILL_STOCK_MONEY")->AsFloat(), 100.1);

    // A line deleted: the remaining line's plain sums, in the delete's transaction.
    lines->First();
    lines->NoDeleteConfirm = true;
    save.DeleteLine(*header, *lines);
    EXPECT_EQ(totals(), (std::vector<double>{0.1, 0, 0.2, 0.1, 0.3}));
    EXPECT_FALSE(db.inTransaction());
}

// The trigger refuses the header total and not the line, so a row count still at 1 shows that both
// writes share one transaction.
TEST_F(PurchaseTotalsTest, ARefusedTotalLeavesTheLineUnwrittenToo)
{
    addBill("B1");
    header->OpenData();
    lines->OpenData();
    typeLine(1, 100, 0, 0);
    db.exec("CREATE TRIGGER NO_TOTAL BEFORE UPDATE OF BILL_STOCK_MONEY ON QX_STOCK_MASTER_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(typeLine(2, 50, 0, 0));
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE"), 1);
    EXPECT_EQ(totals()[0], 100);
    // The header stays in edit with the new totals, the line in insert, for the next save.
    EXPECT_EQ(header->FieldByName("BILL_STOCK_MONEY")->AsFloat(), 150);
    EXPECT_EQ(header->State(), dsEdit);
    EXPECT_EQ(lines->State(), dsInsert);

    // Both cancelled (the window's 取消): the header as stored.
    lines->CancelData();
    header->CancelData();
    EXPECT_EQ(header->FieldByName("BILL_STOCK_MONEY")->AsFloat(), 100);
    EXPECT_EQ(lines->RecordCount(), 1);
    lines->First();
    lines->NoDeleteConfirm = true;
    // The trigger is still there, so the total after the delete is refused too and the deleted
    // line must come back.
    EXPECT_ANY_THROW(save.DeleteLine(*header, *lines));
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE"), 1);
    EXPECT_FALSE(db.inTransaction());
}

// ---- Random saves, deletes, approvals and withdrawals with injected failures ------------------

TEST_F(PurchaseTotalsTest, StockAndTotalsFollowAModelOfWhatSucceeded)
{
    const QStringList bills{"B1", "B2", "B3"};
    const QStringList products{"A", "B"};
    for (const QString &b : bills)
        addBill(b);
    // These settings tie the lines to the status of their bill: once it is 已审核, saving or deleting
    // a line has to fail, which the expected outcome below counts on.
    header->ActiveStatus = true;
    header->SetStatusEditEndValue(u8("已审核"));
    lines->QyMaster = &*header;
    header->OpenData();
    const std::map<QString, double> initialStock{{"A", 100}, {"B", 50}};

    // Holds just what is needed to predict stock and totals. An entry is added or removed only
    // after the database call returned without throwing.
    struct ModelLine { int n; QString product; double qty, money; };
    std::map<QString, std::vector<ModelLine>> model;
    // A bill not yet in the map reads as false, which matches the 未审核 it was inserted with.
    std::map<QString, bool> approved;
    int nextLine = 1;
    // The position in this array is the fault number used in the expected outcome: 0 line insert,
    // 1 line delete, 2 header total, 3 product update, 4 status. The triggers share the name F so
    // that one DROP removes whichever was created.
    const char *failures[] = {
        "CREATE TRIGGER F BEFORE INSERT ON QX_STOCK_DETAIL_TABLE BEGIN SELECT RAISE(ABORT, 'x'); END",
        "CREATE TRIGGER F BEFORE DELETE ON QX_STOCK_DETAIL_TABLE BEGIN SELECT RAISE(ABORT, 'x'); END",
        "CREATE TRIGGER F BEFORE UPDATE OF BILL_STOCK_MONEY ON QX_STOCK_MASTER_TABLE "
        "BEGIN SELECT RAISE(ABORT, 'x'); END",
        "CREATE TRIGGER F BEFORE UPDATE ON BOM_ENDPRODUCT_TABLE BEGIN SELECT RAISE(ABORT, 'x'); END",
        "CREATE TRIGGER F BEFORE UPDATE OF STATUS ON QX_STOCK_MASTER_TABLE "
        "BEGIN SELECT RAISE(ABORT, 'x'); END",
    };
    // A fixed seed repeats the same run each time. The remainder is used because the C++ standard
    // fixes the output of mt19937 but not that of its distributions, which may differ between
    // libraries.
    std::mt19937 random(20261227);
    // Returns 0 to n - 1. n must not be 0, which is why an empty line list is handled before its
    // record count is passed in.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Shows the lines of one bill only, so that the delete picks among the lines of the bill the
    // header stands on.
    auto openLines = [&](const QString &bill) {
        lines->CloseData();
        lines->SQL().SetText("SELECT " + kLineColumns.join(", ") +
                             " FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = '" + bill +
                             "' ORDER BY DETAIL_RECORD_ID");
        lines->OpenData();
    };

    for (int step = 0; step < 120; ++step) {
        const QString bill = bills[pick(3)];
        ASSERT_TRUE(header->Locate("BILL_RECORD_ID", bill));
        openLines(bill);
        // One step in four gets a fault, even one that the operation never touches, such as a
        // delete trigger during an insert. Such a step must succeed.
        const int fault = pick(4) == 0 ? pick(5) : -1; // the failure injected, if any
        if (fault >= 0)
            db.exec(QString::fromUtf8(failures[fault]));
        // 0 to 2 add a line, 3 deletes one, 4 and 5 approve or withdraw, so lines pile up faster
        // than they go.
        const int op = pick(6);
        SCOPED_TRACE(QString("step %1 bill %2 op %3 inject %4").arg(step).arg(bill).arg(op)
                         .arg(fault).toStdString());
        bool failed = false;
        try {
            if (op <= 2) { // a new line
                const QString product = products[pick(2)];
                // Quantities run from 1 to 5 and unit prices from 1 to 20, all whole numbers, so
                // the sums stay exact in doubles.
                const double qty = 1 + pick(5), money = qty * (1 + pick(20));
                lines->AppendData();
                lines->FieldByName("BILL_RECORD_ID")->SetAsString(bill);
                lines->FieldByName("DETAIL_RECORD_ID")->SetAsInteger(nextLine);
                lines->FieldByName("ENDPRODUCT_ID")->SetAsString(product);
                lines->FieldByName("ENDPRODUCT_NAME")->SetAsString("品" + product);
                lines->FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
                lines->FieldByName("ENDPRODUCT_UNIT")->SetAsString("公斤");
                lines->FieldByName("DETAIL_STOCK_NUMBER")->SetAsFloat(qty);
                lines->FieldByName("DETAIL_STOCK_MONEY")->SetAsFloat(money);
                lines->FieldByName("DETAIL_STOCK_SHOULD_MONEY")->SetAsFloat(money);
                lines->FieldByName("DETAIL_STTAX_SHOULD_MONEY")->SetAsFloat(money);
                save.PostHeaderAndLine(*header, *lines);
                // Reached only when the save did not throw. The number advances here too, so a
                // failed insert leaves it for the next attempt.
                model[bill].push_back({nextLine++, product, qty, money});
            } else if (op == 3) { // a line deleted
                if (lines->IsEmpty()) {
                    // The continue skips the common cleanup below; a trigger left behind would
                    // make the next CREATE TRIGGER F fail.
                    if (fault >= 0)
                        db.exec("DROP TRIGGER F");
                    continue;
                }
                // Record numbers start at 1, so a draw of 0 to count - 1 is moved up by one.
                lines->SetRecNo(1 + pick(lines->RecordCount()));
                const int n = int(lines->FieldByName("DETAIL_RECORD_ID")->AsFloat());
                lines->NoDeleteConfirm = true;
                save.DeleteLine(*header, *lines);
                std::erase_if(model[bill], [n](const ModelLine &l) { return l.n == n; });
            } else { // approval or withdrawal
                // Asks for the status the bill does not have, because choosing the same one does
                // nothing and returns false. A false result and an exception both count as a
                // failed step.
                if (approve(approved[bill] ? u8("未审核") : u8("已审核")))
                    approved[bill] = !approved[bill];
                else
                    failed = true;
            }
        } catch (...) {
            failed = true;
        }
        if (fault >= 0)
            db.exec("DROP TRIGGER F");
        // What a failed save leaves in edit is cancelled, as the window's 取消 does.
        for (TQXQuery *q : {&*lines, &*header})
            if (q->State() == dsInsert || q->State() == dsEdit)
                q->CancelData();
        // An approved bill refuses its lines; a refused write fails the step it hits.
        const bool hasLines = !model[bill].empty();
        // Approval and withdrawal both write the status, so fault 4 always stops them. Fault 3
        // stops them only when the bill has lines, since without lines no product row is updated.
        // A failed step leaves the model as it was, so these conditions still see the state before
        // it.
        const bool expectFailure =
            op <= 2   ? approved[bill] || fault == 0 || fault == 2
            : op == 3 ? approved[bill] || fault == 1 || fault == 2
                      : fault == 4 || (fault == 3 && hasLines);
        EXPECT_EQ(failed, expectFailure);
        EXPECT_FALSE(db.inTransaction());

        // Stock is the starting amount plus the quantities on approved bills. With B1 approved
        // holding 3 and 2 of A, and B2 unapproved holding 4, A must be at 105. ASSERT stops at the
        // first mismatch, so later steps do not bury it.
        for (const QString &p : products) {
            double expected = initialStock.at(p);
            for (const QString &b : bills)
                if (approved[b])
                    for (const ModelLine &l : model[b])
                        if (l.product == p)
                            expected += l.qty;
            ASSERT_DOUBLE_EQ(stock(p), expected) << p.toStdString();
            ASSERT_EQ(cost(p), p == "A" ? 10 : 20);
        }
        for (const QString &b : bills) {
            double sum = 0;
            for (const ModelLine &l : model[b])
                sum += l.money;
            ASSERT_EQ(rowCount("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = ?",
                               {b}), int(model[b].size()));
            ASSERT_NEAR(headerValue(b, "BILL_STOCK_MONEY").toDouble(), sum, 1e-9);
            // These lines have no discount and no tax, so the tax-inclusive total has the same sum
            // as the money.
            ASSERT_NEAR(headerValue(b, "BILL_STTAX_SHOULD_MONEY").toDouble(), sum, 1e-9);
            ASSERT_EQ(headerValue(b, "STATUS").toString(), approved[b] ? u8("已审核") : u8("未审核"));
        }
    }
}

} // namespace
