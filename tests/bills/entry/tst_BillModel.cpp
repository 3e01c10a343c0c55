// Random line saves, line deletes, approvals and withdrawals on several bills of each bill
// kind, with failures injected by triggers: after every step the products' stock, the header
// totals, the statuses and (sale) the clients' points equal a model replaying what succeeded.
#include "bills/entry/BillApprovalUnit.h"
#include "bills/entry/BillEntryMemberUnit.h"
#include "bills/entry/BillTotalsUnit.h"
#include "bills/entry/members/InOutBillUnit.h"

#include "Fun/BillSaveUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/query/QueryTestSupport.h"
#include "Fun/stock/StockWorld.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "platform/text/Utf8.h"
#include "support/WidgetHelpers.h"

#include <QPushButton>

#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace {

using B = TLineBox;

// Ties a bill kind to a fixed seed, so a failing step comes back at the same place on the next run
// with the same random draws.
struct TKind
{
    const TBillEntryMember *member;
    unsigned seed;
};

// GoogleTest finds this overload by argument lookup and prints the kind's name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const TKind &k, std::ostream *os)
{
    *os << (k.member->Family == TBillFamily::Sale    ? "sale"
            : k.member->Family == TBillFamily::InOut ? "inout"
                                                     : "purchase");
}

class BillModelTest : public StockTest, public ::testing::WithParamInterface<TKind>
{
protected:
    // The initialisers of header and lines further down call headerColumns() and lineColumns(),
    // which read m, sale, inOut and t. Members are initialised in the order of declaration, so
    // these four must stay above the queries.
    const TBillEntryMember &m = *GetParam().member;
    const bool sale = m.Family == TBillFamily::Sale;
    // In/out bills keep positive figures in the in- or out-columns (B2 is the out-bill).
    const bool inOut = m.Family == TBillFamily::InOut;
    const TBillTotalsColumns &t = *m.Totals;
    QString col(B b) const { return m.BoxColumns[size_t(b)]; }
    // The out-bill B2 keeps its totals in the columns of the other kind. The dereference needs
    // otherKind to be set whenever the family is InOut; for the other families it is never
    // touched.
    const TBillTotalsColumns &totalsOf(const QString &bill) const
    {
        return inOut && bill == "B2" ? *t.otherKind : t;
    }
    // A purchase or sale return (B2) is stored with negative figures, while in/out bills stay
    // positive and differ by column. The model holds positive figures, so this factor is applied
    // where it meets the database.
    double signOf(const QString &bill) const { return !inOut && bill == "B2" ? -1 : 1; }

    QStringList headerColumns() const
    {
        QStringList c{"BILL_RECORD_ID", "BILL_TYPE", "STATUS", "BILL_DATE", "VERIFY_NAME",
                      "VERIFY_DATE"};
        // Both sets of totals are listed, because an in/out header has columns for each kind.
        // otherKind may be null, and a total that a kind lacks has an empty name, which would
        // break the SELECT built from this list. pair[0] is the header's column; the line's column
        // sits in pair[1].
        for (const TBillTotalsColumns *k : {&t, t.otherKind})
            if (k)
                for (const QString *pair : {k->money, k->kickback, k->tax, k->should, k->taxShould})
                    if (!pair[0].isEmpty())
                        c << pair[0];
        if (sale)
            c << "CLIENT_RECORD_ID" << t.points;
        return c;
    }
    QStringList lineColumns() const
    {
        // The in- and the out-columns are both needed in the query: saving a line fills one set
        // and zeroes the other.
        if (inOut)
            return QStringList{"DETAIL_RECORD_ID", "BILL_RECORD_ID", "ENDPRODUCT_ID",
                               "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT"} +
                   QStringList(InOutColumns(true).begin(), InOutColumns(true).end()) +
                   QStringList(InOutColumns(false).begin(), InOutColumns(false).end());
        return {"DETAIL_RECORD_ID", "BILL_RECORD_ID", "ENDPRODUCT_ID", "ENDPRODUCT_NAME",
                "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT", col(B::Quantity), col(B::Money),
                col(B::Kickback), col(B::Should), col(B::Tax), col(B::TaxShould),
                col(B::SecondQuantity)};
    }
    // Reads the table itself and not the open query, so the checks see what was stored. A total
    // that was never written is NULL and reads as 0, which fits a model bill without lines.
    double headerValue(const QString &bill, const QString &column)
    {
        return db.value(QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = :B")
                            .arg(column, m.MasterTable),
                        {{"B", bill}})
            .toDouble();
    }

    TestQuery header{m.MasterTable, "BILL_RECORD_ID", headerColumns(),
                     "SELECT " + headerColumns().join(", ") + " FROM " + m.MasterTable +
                         " ORDER BY BILL_RECORD_ID"};
    TestQuery lines{m.DetailTable, "DETAIL_RECORD_ID", lineColumns()};
    TUpdateSQL statusOnly;
    TBillSave save;
};

TEST_P(BillModelTest, StockTotalsAndPointsFollowAModelOfWhatSucceeded)
{
    addProduct("A", 10, 100);
    addProduct("B", 20, 50);
    PointsEnabled = sale;
    // Ten of money give one point, without a minimum and in whole points; billPoints below repeats
    // this rule by hand.
    MoneyPerPoint = 10;
    MinPointsAmount = 0;
    PointDecimals = u8("否");
    const QStringList bills{"B1", "B2", "B3"};
    const QStringList clients{"C1", "C2", "C1"}; // two bills of one client
    if (sale)
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
                "CLIENT_INTEGRAL) VALUES ('C1', 'K1', '甲', 0), ('C2', 'K2', '乙', 0)");
    // The bill at index 1, B2, gets the return type (the out-type for in/out bills). signOf,
    // totalsOf and billPoints all rely on B2 being that one.
    for (int i = 0; i < bills.size(); ++i) {
        db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_TYPE, STATUS, BILL_DATE) "
                               "VALUES (:ID, :TYPE, '未审核', '2024-03-01')").arg(m.MasterTable),
                {{"ID", bills[i]}, {"TYPE", i == 1 ? m.ReturnType : m.ReceiptType}});
        if (sale)
            db.exec("UPDATE QX_SELL_MASTER_TABLE SET CLIENT_RECORD_ID = :C WHERE BILL_RECORD_ID = :B",
                    {{"C", clients[i]}, {"B", bills[i]}});
    }
    // Makes the approved status the end of editing. The expectations below count on it: a line
    // save or delete on an approved bill has to fail.
    header->ActiveStatus = true;
    header->SetStatusEditEndValue(u8("已审核"));
    lines->QyMaster = &*header;
    header->OpenData();
    // The save calls this after the lines have changed, and an error in here must undo the line as
    // well; failure 2 tests that. All amounts in this test are whole numbers, so the rounding rule
    // never shifts a figure.
    save.LinesChanged = [this](bool deleted) {
        WriteBillTotals(t, *header, u8("四舍五入"),
                        deleted ? TTotalsAfter::Delete : TTotalsAfter::Save);
    };
    const std::map<QString, double> initialStock{{"A", 100}, {"B", 50}};

    // Holds the positive figures as typed, whatever sign or column the database uses. A line
    // enters or leaves the model only after the call that stored or deleted it has returned
    // without throwing.
    struct ModelLine { int n; QString product; double qty, money; };
    std::map<QString, std::vector<ModelLine>> model;
    std::map<QString, bool> approved;
    std::map<QString, double> movedPoints; // points each approved bill gave its client
    int nextLine = 1;
    // The position in this array is the fault number used in expectFailure: 0 line insert, 1 line
    // delete, 2 header totals, 3 product stock, 4 status change, 5 client points. All carry the
    // name F, so one DROP removes whichever was made. SQLite fires UPDATE OF when the column is
    // named in the statement, changed or not, so fault 2 also counts on an out-bill's totals
    // update naming the in-column. The WHEN on the status lets through header updates that write
    // the same status again.
    const QString failures[] = {
        QStringLiteral("CREATE TRIGGER F BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'x'); END").arg(m.DetailTable),
        QStringLiteral("CREATE TRIGGER F BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'x'); END").arg(m.DetailTable),
        QStringLiteral("CREATE TRIGGER F BEFORE UPDATE OF %1 ON %2 BEGIN SELECT RAISE(ABORT, 'x'); END")
            .arg(t.money[0], m.MasterTable),
        QStringLiteral("CREATE TRIGGER F BEFORE UPDATE ON BOM_ENDPRODUCT_TABLE BEGIN SELECT RAISE(ABORT, 'x'); END"),
        QStringLiteral("CREATE TRIGGER F BEFORE UPDATE OF STATUS ON %1 WHEN NEW.STATUS <> OLD.STATUS "
                       "BEGIN SELECT RAISE(ABORT, 'x'); END")
            .arg(m.MasterTable),
        QStringLiteral("CREATE TRIGGER F BEFORE UPDATE ON QX_CLIENT_TABLE BEGIN SELECT RAISE(ABORT, 'x'); END"),
    };
    std::mt19937 random(GetParam().seed);
    // Gives 0 to n - 1, so n must be above 0. The plain remainder is used with mt19937, whose
    // output is fixed by the standard, so the sequence is the same on every platform.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Reopening at the start of a step shows the lines as stored, with nothing left over from the
    // step before.
    auto openLines = [&](const QString &bill) {
        lines->CloseData();
        lines->SQL().SetText("SELECT " + lineColumns().join(", ") + " FROM " + m.DetailTable +
                             " WHERE BILL_RECORD_ID = '" + bill + "' ORDER BY DETAIL_RECORD_ID");
        lines->OpenData();
    };
    // Lines of 30 and 27 sum to 57, which gives 5 points. The sign comes after the floor, so the
    // same return gives -5; flooring -5.7 would give -6.
    auto billPoints = [&](const QString &bill) {
        double sum = 0;
        for (const ModelLine &l : model[bill])
            sum += l.money;
        const double sign = bill == "B2" ? -1 : 1;
        return sign * std::floor(std::round(sum) / 10);
    };

    for (int step = 0; step < 120; ++step) {
        const QString bill = bills[pick(3)];
        ASSERT_TRUE(header->Locate("BILL_RECORD_ID", bill));
        openLines(bill);
        // About a quarter of the steps get a fault, drawn without regard to the operation. A
        // trigger that the operation does not reach, such as a delete fault during an insert, must
        // leave the step successful. The client fault is drawn for sales alone.
        const int fault = pick(4) == 0 ? pick(sale ? 6 : 5) : -1;
        if (fault >= 0)
            db.exec(failures[fault]);
        // 0 to 2 add a line, 3 deletes one, 4 and 5 switch the approval, so bills tend to gain
        // lines over the run.
        const int op = pick(6);
        SCOPED_TRACE(QString("step %1 bill %2 op %3 inject %4").arg(step).arg(bill).arg(op)
                         .arg(fault).toStdString());
        const double sign = signOf(bill); // the return stores negated
        // Copied before the operation, which may flip the entry; the direction of the points and
        // the expected outcome both depend on the state at the start.
        const bool wasApproved = approved[bill];
        bool failed = false;
        try {
            if (op <= 2) {
                const QString product = QStringList{"A", "B"}[pick(2)];
                const double qty = 1 + pick(5), money = qty * (1 + pick(20));
                lines->AppendData();
                lines->FieldByName("BILL_RECORD_ID")->SetAsString(bill);
                lines->FieldByName("DETAIL_RECORD_ID")->SetAsInteger(nextLine);
                lines->FieldByName("ENDPRODUCT_ID")->SetAsString(product);
                lines->FieldByName("ENDPRODUCT_NAME")->SetAsString("品" + product);
                lines->FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
                lines->FieldByName("ENDPRODUCT_UNIT")->SetAsString("公斤");
                if (inOut) {
                    // No tax is entered, so the amount due equals the money and one text serves
                    // for both.
                    const QString q = QString::number(qty), a = QString::number(money);
                    WriteInOutLineColumns(*lines, bill == "B2" ? u8(OutBillType) : u8(InBillType),
                                          {q, a, a, "0", "", "1", "0"});
                } else {
                    lines->FieldByName(col(B::Quantity))->SetAsFloat(sign * qty);
                    for (B b : {B::Money, B::Should, B::TaxShould})
                        lines->FieldByName(col(b))->SetAsFloat(sign * money);
                }
                save.PostHeaderAndLine(*header, *lines);
                // Reached only when the save did not throw. The number moves on here too, so a
                // line that failed leaves its number to the next one.
                model[bill].push_back({nextLine++, product, qty, money});
            } else if (op == 3) {
                // With nothing to delete the step ends early, but the trigger must go first: the
                // next CREATE TRIGGER F would fail on the name, and until then the fault would hit
                // later steps.
                if (lines->IsEmpty()) {
                    if (fault >= 0)
                        db.exec("DROP TRIGGER F");
                    continue;
                }
                // Record numbers start at 1, hence 1 + pick.
                lines->SetRecNo(1 + pick(lines->RecordCount()));
                const int n = int(lines->FieldByName("DETAIL_RECORD_ID")->AsFloat());
                lines->NoDeleteConfirm = true;
                save.DeleteLine(*header, *lines);
                std::erase_if(model[bill], [n](const ModelLine &l) { return l.n == n; });
            } else {
                TBillApprovalSettings settings{m.Family, 2, u8("四舍五入"), {}, &statusOnly,
                                               &header.update};
                // Read before the approval, as the amount that has to move. A sale return has
                // negative points stored, so approving it takes points from the client. For the
                // other kinds the figure ends in movedPoints and is not compared.
                const double points = headerValue(bill, sale ? t.points : t.money[0]);
                const QString client = sale ? clients[bills.indexOf(bill)] : QString();
                // A withdrawal moves the same points back with the opposite sign. If the stock or
                // the status then fails, the client's balance checked below must be unchanged, so
                // this move has to be undone with the rest.
                if (sale)
                    settings.beforeLines = [=] {
                        return MoveClientPoints(client, wasApproved ? -points : points);
                    };
                const QString choice = wasApproved ? u8("未审核") : u8("已审核");
                // Set up before the approval starts, since the modal dialog blocks the call until
                // it is answered. The choice is the opposite of the current status.
                testhelpers::whenModalShown([choice](QDialog *d) {
                    auto *form = qobject_cast<TSetStatusForm *>(d);
                    ASSERT_TRUE(form);
                    form->QXComboBox1->setCurrentText(choice);
                    form->Button_ok->click();
                });
                // The approval reports a failure by returning false, the line saves by throwing;
                // both end in the same flag.
                if (RunBillApproval(nullptr, *header, settings)) {
                    approved[bill] = !wasApproved;
                    movedPoints[bill] = approved[bill] ? points : 0;
                } else {
                    failed = true;
                }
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
        const bool hasLines = !model[bill].empty();
        // An approved bill refuses line changes. Adding fails on faults 0 and 2, deleting on 1 and
        // 2. An approval fails on 4, on 3 only if there are lines whose stock must move, and for a
        // sale on 5 even when its points are 0. Nothing here depends on the stock level, so a
        // shortage is no ground for refusal.
        const bool expectFailure =
            op <= 2   ? wasApproved || fault == 0 || fault == 2
            : op == 3 ? wasApproved || fault == 1 || fault == 2
                      : fault == 4 || (fault == 3 && hasLines) || (fault == 5 && sale);
        EXPECT_EQ(failed, expectFailure);
        EXPECT_FALSE(db.inTransaction());

        // Worked out from the initial stock each time, so no earlier result is carried along. For
        // a sale, 3 of A on approved B1 give 100 - 3 = 97, and 3 on the approved return B2 give
        // 103; for the other kinds the signs are reversed.
        for (const QString &p : {QStringLiteral("A"), QStringLiteral("B")}) {
            double expected = initialStock.at(p);
            for (const QString &b : bills)
                if (approved[b])
                    for (const ModelLine &l : model[b])
                        if (l.product == p)
                            expected += (sale ? -1 : 1) * (b == "B2" ? -1 : 1) * l.qty;
            ASSERT_DOUBLE_EQ(stock(p), expected) << p.toStdString();
        }
        // All three bills are checked, not just the one of this step, so a write to the wrong bill
        // shows up.
        for (const QString &b : bills) {
            double sum = 0;
            for (const ModelLine &l : model[b])
                sum += l.money;
            const double s = signOf(b);
            ASSERT_NEAR(headerValue(b, totalsOf(b).money[0]), s * sum, 1e-9);
            ASSERT_NEAR(headerValue(b, totalsOf(b).taxShould[0]), s * sum, 1e-9);
            if (inOut) { // the other kind's totals stay 0
                ASSERT_EQ(headerValue(b, (b == "B2" ? t : *t.otherKind).money[0]), 0.0);
            }
            ASSERT_EQ(db.value(QStringLiteral("SELECT STATUS FROM %1 WHERE BILL_RECORD_ID = :B")
                                   .arg(m.MasterTable), {{"B", b}}).toString(),
                      approved[b] ? u8("已审核") : u8("未审核"));
            // The points follow the totals, deletes included (an approved bill's stay put).
            if (sale && !approved[b]) {
                // An empty B2 gives -0.0 here, which compares equal to 0.
                ASSERT_EQ(headerValue(b, t.points), billPoints(b)) << b.toStdString();
            }
        }
        // C1 collects the points of B1 and B3. C2 has only the return, so its balance is 0 or
        // below and must be stored as such.
        if (sale)
            for (const QString &c : {QStringLiteral("C1"), QStringLiteral("C2")}) {
                double expected = 0;
                for (int i = 0; i < bills.size(); ++i)
                    if (clients[i] == c && approved[bills[i]])
                        expected += movedPoints[bills[i]];
                ASSERT_EQ(db.value("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE "
                                   "CLIENT_RECORD_ID = :C", {{"C", c}}).toDouble(), expected)
                    << c.toStdString();
            }
    }
    // These settings are globals shared with the other tests of the program, so they are put back
    // to off.
    PointsEnabled = false;
    MoneyPerPoint = 0;
}

INSTANTIATE_TEST_SUITE_P(Kinds, BillModelTest,
                         ::testing::Values(TKind{&PurchaseEntryMember(), 20261228},
                                           TKind{&SaleEntryMember(), 20261229},
                                           TKind{&InOutEntryMember(), 20261230}));

} // namespace
