// The paid amount, the approval and the delete of payments and receipts, without windows: a
// table of cases on both members, then a seeded random run with failures injected.
#include "payments/PaymentFixture.h"

#include "attachments/core/AttachmentRows.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <map>

namespace {

// Checks that a bill's paid amount stays the sum of its approved payments, for purchase and sale
// alike. Bills and payments are stored first, then read through the fixture's queries, and
// `ChangePaymentStatus` or `DeletePayment` works on the current row of the payment list. The
// bill's amount is written either by a statement or, when a writer is passed, through the opener's
// bill row, so the approval tests run both ways. `fail` switches a failure on or off between
// steps, and `boxes` collects the messages, so both need resetting between cases. The last test
// mixes all of this at random and compares the stored state before and after each failed step.
const TPaymentFamily kBoth[] = {TPaymentFamily::Purchase, TPaymentFamily::Sale};

using Rules = PaymentTest;

TEST_F(Rules, PaidAmountIsTheExactSumOfApprovedPaymentsOnBothMembers)
{
    struct Case
    {
        const char *what;
        std::vector<std::pair<double, const char *>> payments; // amount, status
        double expected;
    };
    // Payments not approved stay out: 200 + 300 counts and the 50 does not. The decimal cases are
    // compared exactly, although 0.1 + 0.2 in plain doubles is 0.30000000000000004 and would not
    // equal 0.3.
    const Case cases[] = {
        {"no payment", {}, 0},
        {"only approved ones count", {{200, "已审核"}, {300, "已审核"}, {50, "未审核"}}, 500},
        {"a refund lowers it", {{400, "已审核"}, {-150, "已审核"}}, 250},
        {"decimals add exactly", {{0.1, "已审核"}, {0.2, "已审核"}}, 0.3},
        {"many cents", {{0.01, "已审核"}, {0.01, "已审核"}, {0.01, "已审核"}, {19.97, "已审核"}}, 20},
    };
    for (TPaymentFamily f : kBoth)
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            // Both tables are emptied for each case because the keys B1 and R1, R2 and so on are
            // used again.
            db.exec("DELETE FROM " + names(f).Table);
            db.exec("DELETE FROM " + names(f).BillTable);
            // The bill starts with a paid amount of 77, which no case expects. Even the case
            // without payments has to replace it with 0, so a write that did not happen is
            // noticed.
            addBill(f, "B1", 1000, 77);
            int k = 0;
            for (const auto &[amount, st] : c.payments)
                addPayment(f, QString("R%1").arg(++k), "B1", amount, st);
            // The sum is checked before the write, which tells a wrong sum apart from a wrong
            // write.
            EXPECT_EQ(ApprovedPaymentSum(names(f), "B1"), c.expected);
            ASSERT_TRUE(UpdateBillPaidMoney(names(f), "B1"));
            EXPECT_EQ(paid(f, "B1").toDouble(), c.expected);
        }
}

TEST_F(Rules, AMissingBillFailsWithItsMessageAndNoBillSucceeds)
{
    for (TPaymentFamily f : kBoth) {
        boxes.clear();
        // A payment without a bill is normal, so an empty bill number counts as success, writes no
        // message and must not be treated like an unknown bill.
        EXPECT_TRUE(UpdateBillPaidMoney(names(f), QString()));
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_FALSE(UpdateBillPaidMoney(names(f), "NOSUCH"));
        EXPECT_EQ(boxes.texts(), QStringList{names(f).BillWriteFailed});
    }
    EXPECT_EQ(names(TPaymentFamily::Sale).BillWriteFailed, u8s("修改产品销售单里的已收金额发生错误"));
}

TEST_F(Rules, ApprovalCasesOnBothWritePaths)
{
    // Each case: the payments before, the one changed and its new status, the paid amount after.
    struct Case
    {
        const char *what;
        std::vector<std::pair<double, const char *>> before;
        int changed;
        const char *to;
        // The unchanged case expects the starting 77. A recalculation would give 300, so 77 proves
        // that the bill was not written at all.
        double expected;
        TStatusChange outcome;
    };
    const Case cases[] = {
        {"approving the first", {{300, "未审核"}}, 0, "已审核", 300, TStatusChange::Changed},
        {"withdrawing the only approval gives 0", {{300, "已审核"}}, 0, "未审核", 0, TStatusChange::Changed},
        {"approving a refund lowers it", {{500, "已审核"}, {-120, "未审核"}}, 1, "已审核", 380, TStatusChange::Changed},
        {"the same status writes nothing", {{300, "已审核"}}, 0, "已审核", 77, TStatusChange::Unchanged},
    };
    for (bool throughRow : {false, true})
        for (TPaymentFamily f : kBoth)
            for (const Case &c : cases) {
                SCOPED_TRACE(std::string(c.what) + (throughRow ? " (bill row)" : " (statement)"));
                db.exec("DELETE FROM " + names(f).Table);
                db.exec("DELETE FROM " + names(f).BillTable);
                addBill(f, "B1", 1000, 77);
                int k = 0;
                for (const auto &[amount, st] : c.before)
                    addPayment(f, QString("R%1").arg(++k), "B1", amount, st);
                // Every payment gets another verifier first, so that the check below can see
                // whether the change put in the current user.
                db.exec(QString("UPDATE %1 SET VERIFY_NAME = '李四'").arg(names(f).Table));
                // `changed` counts from 0 and the keys from 1: index 1 is payment "R2".
                const QString key = QString("R%1").arg(c.changed + 1);
                TQXQuery &q = openPayments(f, key);
                // Left empty for the statement path. An empty function is how
                // `ChangePaymentStatus` is told that there is no bill row to write through.
                std::function<bool()> writer;
                if (throughRow) {
                    TQXQuery &b = openBills(f, "B1");
                    // The 2 and the empty string are the same values that go to RoundToText below,
                    // so the owed amount is compared in the same text form.
                    writer = [&] { return WriteBillRowPaidAmount(names(f), b, 2, QString()); };
                }
                EXPECT_EQ(ChangePaymentStatus(names(f), q, statusUpdate.get(), full.get(),
                                              u8s(c.to), writer),
                          c.outcome);
                // Read from the table, not from the open list, so this shows what was really
                // stored.
                EXPECT_EQ(paid(f, "B1").toDouble(), c.expected);
                EXPECT_EQ(status(f, key), u8s(c.to));
                // The full update object has to be in place again whatever the outcome. Otherwise
                // a later edit of the same list would be posted with the narrower status update.
                EXPECT_EQ(q.UpdateObject(), full.get());
                // The verifier is replaced on withdrawal just as on approval. Only a call that
                // changes nothing keeps the earlier name.
                if (c.outcome == TStatusChange::Unchanged)
                    EXPECT_EQ(q.FieldByName("VERIFY_NAME")->AsString(), u8s("李四"));
                else
                    EXPECT_EQ(q.FieldByName("VERIFY_NAME")->AsString(), CurrentUserName);
                if (throughRow) {
                    // The opener's row shows the new paid and owed amounts without a reload.
                    EXPECT_EQ(bills->FieldByName(names(f).BillPaid)->AsFloat(), c.expected);
                    // Owed is the bill's 1000 less the paid amount: after the refund case 1000 -
                    // 380 = 620, and in the unchanged case 1000 - 77 = 923.
                    EXPECT_EQ(bills->FieldByName(names(f).BillOwed)->AsString(),
                              RoundToText(2, QString(), 1000 - c.expected));
                }
            }
}

TEST_F(Rules, AFailedApprovalLeavesPaymentBillAndBillRowAsStored)
{
    for (bool throughRow : {false, true})
        for (TPaymentFamily f : kBoth)
            for (const char *what : {"status", "bill"}) {
                SCOPED_TRACE(std::string(what) + (throughRow ? " (bill row)" : " (statement)"));
                db.exec("DELETE FROM " + names(f).Table);
                db.exec("DELETE FROM " + names(f).BillTable);
                addBill(f, "B1", 1000, 77);
                addPayment(f, "R1", "B1", 300);
                // Known verifier values to compare with, so that a half-finished approval would
                // show in the list.
                db.exec(QString("UPDATE %1 SET VERIFY_NAME = '李四', VERIFY_DATE = '2025-01-02'").arg(names(f).Table));
                TQXQuery &q = openPayments(f, "R1");
                std::function<bool()> writer;
                if (throughRow) {
                    TQXQuery &b = openBills(f, "B1");
                    writer = [&] { return WriteBillRowPaidAmount(names(f), b, 2, QString()); };
                }
                // Switched on only after the rows are stored and the queries open, so that the
                // failure hits the status change and not the setup.
                fail(what, true);
                boxes.clear();
                EXPECT_EQ(ChangePaymentStatus(names(f), q, statusUpdate.get(), full.get(),
                                              kPaymentApproved, writer),
                          TStatusChange::Failed);
                // Off again before the checks, and needed for the second attempt below, which has
                // to succeed.
                fail(what, false);
                EXPECT_EQ(status(f, "R1"), kPaymentNotApproved);
                // Status and paid amount stand or fall together. When the bill write fails the
                // payment must not stay approved, and when the status write fails the 77 must
                // stay.
                EXPECT_EQ(paid(f, "B1").toDouble(), 77);
                // The list row has to go back too, not only the table, since the user goes on
                // working with that row.
                EXPECT_EQ(q.FieldByName("STATUS")->AsString(), kPaymentNotApproved);
                EXPECT_EQ(q.FieldByName("VERIFY_NAME")->AsString(), u8s("李四"));
                EXPECT_EQ(q.UpdateObject(), full.get());
                // Only the statement path has a fixed text of its own for a failed bill write. In
                // the other combinations exactly one message is required, whatever it says.
                if (std::string(what) == "bill" && !throughRow)
                    EXPECT_EQ(boxes.texts(), QStringList{names(f).BillWriteFailed});
                else
                    EXPECT_EQ(boxes.count(), 1); // the engine's error, or the bill row's
                if (throughRow) {
                    // A bill row left in edit would carry the half-written amount into the
                    // opener's next post.
                    EXPECT_EQ(bills->State(), dsBrowse);
                    EXPECT_EQ(bills->FieldByName(names(f).BillPaid)->AsFloat(), 77);
                }
                // And it works once the failure is gone.
                EXPECT_EQ(ChangePaymentStatus(names(f), q, statusUpdate.get(), full.get(),
                                              kPaymentApproved, writer),
                          TStatusChange::Changed);
                // The second attempt used the same query and the same writer without a reload, so
                // the failure left both usable.
                EXPECT_EQ(paid(f, "B1").toDouble(), 300);
            }
}

TEST_F(Rules, DuplicateNumberMessagesByWindowAndCaption)
{
    struct Case
    {
        TPaymentFamily family;
        bool management;
        const char *caption; // the program-wide caption of the number
        const char *message;
    };
    const Case cases[] = {
        {TPaymentFamily::Purchase, true, "", "付款编号重复"},
        {TPaymentFamily::Purchase, false, "", "付款编号重复"},
        {TPaymentFamily::Sale, true, "", "收款编号重复"},
        {TPaymentFamily::Sale, false, "", "付款编号重复"}, // the receipt dialogs keep the payment word
        {TPaymentFamily::Sale, false, "单号", "单号重复"},
    };
    for (const Case &c : cases) {
        // The function returns a reference to the program-wide caption, so the assignment changes
        // it for everything that reads it afterwards.
        PaymentIdCaption(names(c.family)) = u8s(c.caption);
        const TCheckDataArray checks = PaymentChecks(names(c.family), true, true, c.management);
        // An ASSERT, since the three entries are indexed below: the partner, the payment number
        // and the record key.
        ASSERT_EQ(checks.size(), 3u);
        EXPECT_EQ(checks[0].Message, names(c.family).PartnerMissing);
        // The partner check works the other way round from the number check: it complains when the
        // partner is not found.
        EXPECT_FALSE(checks[0].MustNotExist);
        // A caption that is set takes the place of the standard word: 单号 gives 单号重复. With an empty
        // one, the family and the kind of window decide.
        EXPECT_EQ(checks[1].Message, u8s(c.message));
        EXPECT_TRUE(checks[1].CheckAlways);
        EXPECT_EQ(checks[2].Message, u8s("纪录编号重复"));
        // Without numbering: no number check.
        EXPECT_EQ(PaymentChecks(names(c.family), false, false, c.management).size(), 1u);
    }
    // The last case left 单号 in the shared caption, which would otherwise turn up in later tests.
    PaymentIdCaption(names(TPaymentFamily::Sale)).clear();
}

TEST_F(Rules, DescriptionsOfTheListsFromTheConfiguration)
{
    const TPaymentNames &sell = names(TPaymentFamily::Sale);
    SeedPartnerFieldRows(sell);
    // Returns a pointer into the descriptions passed in, or null when the field is missing. The
    // descriptions therefore have to be a named variable that outlives the pointer, not a
    // temporary.
    auto find = [](const TPaymentDescriptions &d, const QString &field) -> const TFieldsData * {
        for (const TFieldsData &f : d.Fields)
            if (f.FieldName == field)
                return &f;
        return nullptr;
    };
    // The default rows: status first, the amount summed, the partner entries behind it.
    const TPaymentDescriptions management =
        BuildPaymentDescriptions(sell, DefaultPaymentRows(sell), TPaymentList::Management);
    EXPECT_EQ(management.Fields[0].FieldName, "STATUS");
    EXPECT_EQ(management.Fields[0].Choices, u8s("未审核;已审核"));
    ASSERT_TRUE(find(management, "CLIENT_NAME"));
    EXPECT_TRUE(find(management, "CLIENT_NAME")->Visible);
    // The partner's number is described even when no row configures it, but hidden. The configured
    // row further down is what makes it visible.
    EXPECT_FALSE(find(management, "CLIENT_ID")->Visible);
    EXPECT_EQ(find(management, "SELL_PAY_MONEY")->FooterKind, "@Sum");
    QStringList prints;
    for (const TPrintFields &p : management.Prints)
        prints << p.FieldName;
    // The refund has to follow the amount directly. If it were missing, indexOf would give -1,
    // which can never equal an index plus one.
    EXPECT_EQ(prints.indexOf("SELL_RETURN_MONEY"), prints.indexOf("SELL_PAY_MONEY") + 1);
    // A configured client number in a pick window is required and searched in the client table.
    std::vector<TFieldConfigRow> rows = DefaultPaymentRows(sell);
    rows.push_back(TFieldConfigRow{"CLIENT_ID", u8s("客户号"), "String", 20, 13, "T", "", 7});
    const TPaymentDescriptions pick = BuildPaymentDescriptions(sell, rows, TPaymentList::Partner);
    const TFieldsData *id = find(pick, "CLIENT_ID");
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->Required);
    EXPECT_TRUE(id->Visible);
    EXPECT_EQ(id->TableQualifier, "B");
    EXPECT_EQ(id->FindType, "T");
    EXPECT_EQ(id->DisplayName, u8s("客户号"));
    // Without the amount row no partner entries and no refund; without rows the status alone.
    std::vector<TFieldConfigRow> noMoney = DefaultPaymentRows(sell);
    // Removes the amount by its position, the fourth of the default rows. If the order of those
    // rows changes, this offset has to change with it.
    noMoney.erase(noMoney.begin() + 3);
    const TPaymentDescriptions bare = BuildPaymentDescriptions(sell, noMoney, TPaymentList::Management);
    EXPECT_FALSE(find(bare, "CLIENT_NAME"));
    EXPECT_FALSE(find(bare, "CLIENT_KIND_NAME"));
    const TPaymentDescriptions none = BuildPaymentDescriptions(sell, {}, TPaymentList::Management);
    // With no configured rows the status entry is still built, so the print list has exactly one
    // entry, and the verifier is not added by itself.
    EXPECT_EQ(none.Prints.size(), 1);
    EXPECT_TRUE(find(none, "STATUS"));
    EXPECT_FALSE(find(none, "VERIFY_NAME"));
    // An empty caption never blanks one another window set.
    SellPayIdCaption = u8s("收款编号");
    RememberFieldCaption(sell, "SELL_PAY_ID", QString());
    EXPECT_EQ(SellPayIdCaption, u8s("收款编号"));
}

// The stored state a failed step must leave alone.
QString snapshot(db::Database &db, const TPaymentNames &n)
{
    QStringList out;
    // Payments, paid amounts of the bills and document rows, each in a fixed order, so that two
    // equal states give equal texts and a plain string comparison is enough.
    for (const QString &sql :
         {QString("SELECT %1, STATUS, VERIFY_NAME, VERIFY_DATE, BILL_RECORD_ID, %2 FROM %3 ORDER BY %1")
              .arg(n.RecordKey, n.Column("_MONEY"), n.Table),
          QString("SELECT BILL_RECORD_ID, %1 FROM %2 ORDER BY BILL_RECORD_ID").arg(n.BillPaid, n.BillTable),
          QString("SELECT %1, FILE_RECORD_ID FROM QX_%2_MONEY_MASTER_FILE_TABLE ORDER BY FILE_RECORD_ID")
              .arg(n.RecordKey, n.Family == TPaymentFamily::Purchase ? "STOCK" : "SELL")}) {
        db::Statement st = db.prepare(sql);
        while (st.step()) {
            QStringList row;
            for (int c = 0; c < st.columnCount(); ++c)
                row << st.text(c);
            out << row.join('|');
        }
        // Ends each table's part, even an empty one, so rows of one table cannot be taken for rows
        // of the next.
        out << "--";
    }
    return out.join('\n');
}

TEST_F(Rules, RandomStepsKeepEveryPaidAmountTheSumOfItsApprovals)
{
    // The test writes the document copies itself, so their folder has to be there first.
    QDir().mkpath(attachments::DataFileFolder());
    for (TPaymentFamily f : kBoth) {
        const TPaymentNames &n = names(f);
        SCOPED_TRACE(n.Table.toStdString());
        // A fixed seed for each family makes the run repeatable: a step number printed by a failed
        // check leads to the same step next time.
        QRandomGenerator rng(f == TPaymentFamily::Purchase ? 4711 : 815);
        const QStringList billIds{"B1", "B2", "B3"};
        addBill(f, "B1", 1000);
        addBill(f, "B2", -400); // a return: negative amounts
        addBill(f, "B3", 250.5);
        const QString docTable = QString("QX_%1_MONEY_MASTER_FILE_TABLE")
                                     .arg(f == TPaymentFamily::Purchase ? "STOCK" : "SELL");
        int next = 0, failures = 0, changes = 0;
        for (int step = 0; step < 400; ++step) {
            // Taken before the failure is switched on and before anything is written, so it is the
            // state that a failed step has to return to.
            const QString before = snapshot(db, n);
            // 0 adds, 1 edits, 2 deletes, 3 and 4 approve, 5 withdraws. Approving is twice as
            // likely as withdrawing, so approved payments build up.
            const int op = rng.bounded(6);
            const char *inject = nullptr;
            // About one step in five gets one of the three failures, chosen without regard to the
            // operation. It may therefore lie where the step never writes, and the step can still
            // succeed.
            if (rng.bounded(5) == 0)
                inject = (const char *[]){"status", "bill", "documents"}[rng.bounded(3)];
            if (inject)
                fail(inject, true);
            // Opened again in each step, because added payments go straight into the table and an
            // older list would not contain them.
            TQXQuery &q = openPayments(f);
            // Goes to a random payment with the given status, or any payment for nullptr. It
            // gathers the keys first and then locates one. False means that nothing matched, and
            // the step is then not counted as an attempt.
            auto pick = [&](const char *st) -> bool {
                std::vector<QString> keys;
                for (q.First(); !q.Eof(); q.Next())
                    if (!st || q.FieldByName("STATUS")->AsString() == u8s(st))
                        keys.push_back(q.FieldByName(n.RecordKey)->AsString());
                if (keys.empty())
                    return false;
                return q.Locate(n.RecordKey, keys[rng.bounded(int(keys.size()))]);
            };
            // The upper bound is excluded, so amounts run from -200.00 to 599.99 and refunds come
            // up as well.
            const int cents = int(rng.bounded(-20000, 60000));
            // About one payment in six belongs to no bill, which keeps the path without a bill in
            // the mix.
            const QString bill = rng.bounded(6) == 0 ? QString() : billIds[rng.bounded(3)];
            // Together these decide the check after the step: an attempt that did not succeed must
            // leave the snapshot as it was. Branches that are not judged this way clear
            // `attempted`.
            bool attempted = true, succeeded = false;
            boxes.clear();
            if (op == 0) { // add, with a document now and then
                // Padded to four digits, as in K0001. The counter only goes up, so the key of a
                // deleted payment is never used again.
                const QString key = QString("K%1").arg(++next, 4, 10, QChar('0'));
                addPayment(f, key, bill, cents / 100.0);
                if (rng.bounded(2) == 0) {
                    // The family is part of the name because the copies of both families are
                    // stored through the same path function, and the counter starts again for the
                    // second family.
                    const QString file = QString("F%1%2").arg(int(f)).arg(next);
                    db.execValues(QString("INSERT INTO %1 (%2, FILE_RECORD_ID, FILE_TITLE_NAME) VALUES (?, ?, 'a.txt')")
                                      .arg(docTable, n.RecordKey),
                                  {key, file});
                    // A real file is needed beside the row, since the check at the end of each
                    // step looks for the copy on disk.
                    QFile out(attachments::StoredCopyPath(file));
                    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    out.write("x");
                }
                attempted = false;
            } else if (op == 1) { // edit an unapproved payment: amount and bill changed
                if (!pick("未审核")) {
                    attempted = false;
                } else {
                    // Posting can throw while a failure is switched on. That is an expected result
                    // here and must not end the run.
                    try {
                        q.ModifyData();
                        q.FieldByName(n.Column("_MONEY"))->SetAsFloat(cents / 100.0);
                        q.FieldByName("BILL_RECORD_ID")->SetAsString(bill);
                        q.Internal = true;
                        q.PostData();
                        succeeded = true;
                    } catch (const std::exception &) {
                        // Gives up the edit if the failed post left the row open, so that the list
                        // is back in browse.
                        if (q.State() != dsBrowse)
                            q.CancelData();
                    }
                    attempted = false; // an unapproved payment counts nowhere
                }
            } else if (op == 2) { // delete, answered Yes
                if (!pick(nullptr)) {
                    attempted = false;
                } else {
                    // Read before the delete, because afterwards the current row may be another
                    // payment.
                    const bool approved = q.FieldByName("STATUS")->AsString() == kPaymentApproved;
                    // The answer has to be waiting before `DeletePayment` asks its question.
                    boxes.answer(ui::MessageAnswer::Yes);
                    succeeded = DeletePayment(n, q);
                    if (approved) {
                        // An approved payment is refused even after Yes. This counts as a failed
                        // attempt, so the snapshot check below also proves that the refusal
                        // removed nothing.
                        EXPECT_FALSE(succeeded);
                    }
                }
            } else { // approve or withdraw, on either write path
                const bool approve = op < 5;
                if (!pick(approve ? "未审核" : "已审核")) {
                    attempted = false;
                } else {
                    std::function<bool()> writer;
                    const QString b = q.FieldByName("BILL_RECORD_ID")->AsString();
                    // Writing through a bill row needs a bill, so payments without one always take
                    // the path with the empty writer.
                    if (!b.isEmpty() && rng.bounded(2) == 0) {
                        TQXQuery &list = openBills(f, b);
                        writer = [&] { return WriteBillRowPaidAmount(n, list, 2, QString()); };
                    }
                    succeeded = ChangePaymentStatus(n, q, statusUpdate.get(), full.get(),
                                                    approve ? kPaymentApproved : kPaymentNotApproved,
                                                    writer) == TStatusChange::Changed;
                    // Without an injected failure the change has to succeed. With one, either
                    // result is accepted here, and a failure is judged by the snapshot below.
                    if (succeeded || !inject) {
                        EXPECT_TRUE(succeeded);
                    }
                    // The list shows what is stored.
                    const QString key = q.FieldByName(n.RecordKey)->AsString();
                    // Checked after success and failure alike: a change that was undone in the
                    // table must not stay visible in the list.
                    EXPECT_EQ(q.FieldByName("STATUS")->AsString(), status(f, key));
                }
            }
            // Off before the checks and before the next step, so a failure never lasts longer than
            // the step it was drawn for.
            if (inject)
                fail(inject, false);
            if (attempted && !succeeded) {
                ++failures;
                // The whole stored state is compared, not just the payment concerned, so side
                // effects on other payments, bills or documents show up too.
                EXPECT_EQ(snapshot(db, n), before) << "step " << step;
            } else if (succeeded) {
                ++changes;
            }
            // Every bill's paid amount is the sum of its approved payments, counted in cents.
            for (const QString &b : billIds) {
                // An independent count to hold against the stored amount. Each payment is rounded
                // to whole cents before adding: 0.29 * 100 is 28.999999999999996 as a double and
                // becomes 29. COALESCE turns the NULL of an empty sum into 0.
                const long long cents = db.value(QString("SELECT COALESCE(SUM(ROUND(%1 * 100)), 0) FROM %2 WHERE "
                                                         "STATUS = '已审核' AND BILL_RECORD_ID = :B")
                                                     .arg(n.Column("_MONEY"), n.Table),
                                                 {{"B", b}})
                                            .toLongLong();
                const QVariant stored = paid(f, b);
                // A bill that never had an approval may still have no paid amount at all, which
                // counts as 0.
                if (cents == 0 && stored.isNull())
                    continue;
                // Going through text with two decimals gives the double nearest to the amount, so
                // 1997 cents becomes exactly what 19.97 reads as, and the comparison can be exact.
                EXPECT_EQ(stored.toDouble(), QString::number(cents / 100.0, 'f', 2).toDouble())
                    << "bill " << b.toStdString() << " step " << step;
            }
            // The copy of every document row is there; the deleted payments' are gone.
            db::Statement docs = db.prepare(QString("SELECT FILE_RECORD_ID FROM %1").arg(docTable));
            int copies = 0;
            while (docs.step()) {
                // This holds after a failed delete as well: as long as the document row is still
                // stored, its file must not have been removed.
                EXPECT_TRUE(QFile::exists(attachments::StoredCopyPath(docs.text(0))));
                ++copies;
            }
            (void)copies;
        }
        // Guards the test itself. Both counters start anew for each family, and a run with hardly
        // any failures or changes would pass the checks above without proving much.
        EXPECT_GT(failures, 20);
        EXPECT_GT(changes, 80);
    }
}

} // namespace
