// The per-partner sums opened through their registered form keys on generated payments,
// receipts and bills (three levels of regions, months, returns, unapproved rows, rows filed
// under another region than their partner's, a partner never paid): per window a table of tree
// nodes and finds whose rows equal a GROUP BY written here, to the cent, with the footers; the
// drill-downs listing the partner's rows under the find, whatever the region; the
// received-and-owed case; the payment mode; the
// cancelled first find; the find entries the statement can answer.
#include "shell/forms/FormsTestSupport.h"
#include "bills/lists/BillListTestSupport.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "analysis/queries/LineQueryFormUnit.h"
#include "bills/lists/BillCaptionsUnit.h"
#include "bills/movements/ShowIntoOutBillFormUnit.h"
#include "analysis/queries/members/LineQueryFormsUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/windows/ShowPayMoneyFormUnit.h"
#include "platform/data/Field.h"
#include "report/chooser/ChooserExport.h"
#include "registers/partners/ShowPartnerFormUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <map>
#include <random>

using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

namespace {

// Opens the report windows by form key, answers their modal find and sort dialogs from code, and
// compares what the grid's query holds with rows the tests select straight from the database. A
// `Sums` names a window's table and columns, a `Find` is what gets typed, and `answerFind` lines
// up the replies before the click or activation that raises the dialogs. `expected` and `shown`
// return the same map shape, partner number to rounded amounts, so the two sides compare with one
// equality. The fixture sets process-wide globals such as the payment modes, and its destructor
// puts them back for the next test.
const QString kYes = u8s("是");

// One condition as a user enters it; no field: "全部数据"; `pick`: the value from the field's
// picker (its first row).
struct Find
{
    // `value` is a bare pointer and `answerFind` copies only the pointer into its callback, so the
    // text must live until the dialog has been answered. With `pick` set it is not read and may be
    // null.
    const char *field = nullptr, *relation = nullptr, *value = nullptr;
    bool pick = false;
};

// Selects an entry by its exact text. A missing entry fails the test here, but the fatal assertion
// leaves only this helper, so the caller goes on with the box unchanged.
void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
}

// Answers the find dialog with `find` ("全部数据" without a field), then the sort question
// with its first choice (the partner's number).
void answerFind(const Find &find)
{
    // Nothing happens at the call itself: the callback runs once a modal dialog is up. It must
    // therefore be registered before the click or activation that opens the dialog, since that
    // call does not return while the dialog waits. The find is captured by value because the
    // caller's object is often a temporary.
    whenModalShown([find](QDialog *d) {
        // Lined up from inside the find dialog's callback, because the sort question comes after
        // the find is accepted and by then this handler has already returned.
        whenModalShownAs<TSelectItemBase>([](TSelectItemBase *sort) {
            sort->RadioGroup->SetItemIndex(0);
            sort->Button_ok->click();
        });
        if (!find.field) {
            testhelpers::clickButton(d, u8s("全部数据"));
            return;
        }
        auto *f = qobject_cast<TQXFindForm *>(d);
        ASSERT_NE(f, nullptr);
        // Empties the conditions the dialog opens with, so the find consists of the one condition
        // added below. Each pass removes the first item. The button is enabled by hand first, as
        // `click()` on a disabled button does nothing.
        while (f->ListBox1->count() > 0) {
            f->ListBox1->item(0)->setSelected(true);
            f->ClearButton->setEnabled(true);
            f->ClearButton->click();
        }
        choose(f->ComboBox1, u8s(find.field));
        choose(f->ComboBox2, u8s(find.relation));
        // The picker is a further modal dialog inside this one, so its answer has to be in place
        // before `PickDateValue` opens it. Accepting without touching the selection takes the row
        // the picker starts on.
        if (find.pick) {
            whenModalShown([](QDialog *picker) { picker->accept(); });
            // Despite its name the method serves the client kind here, not only dates. The other
            // branches type into whichever editor the chosen field made visible: plain text, date,
            // or the combo box when neither of the two is shown.
            f->PickDateValue();
        } else if (f->TextEdit->isVisibleTo(f))
            f->TextEdit->setText(u8s(find.value));
        else if (f->DateEdit->isVisibleTo(f))
            f->DateEdit->setText(u8s(find.value));
        else
            f->ComboBox3->setEditText(u8s(find.value));
        ASSERT_TRUE(testhelpers::clickButton(f, u8s("增加")));
        // Pressing the add button only puts the condition in the list; on this path the key press
        // is the last input the handler gives the dialog, after which the sort question is
        // expected.
        QTest::keyClick(f->ComboBox1, Qt::Key_F3);
    });
}

// A window's table and columns for the GROUP BY written here.
struct Sums
{
    const char *formKey;
    const char *table, *partners, *partner;
    const char *region;              // the region stored on the summed row
    std::vector<const char *> sums;  // summed columns, checked row by row and in the footer
    const char *total, *paid, *owed; // bill sums only: the owed amount is total less paid
};

// The payment windows have no owed amount, so the last three members are null. `expected` and
// `shown` test `owed` for that, and the random rounds use it to tell bills from payments.
const Sums kPayments{"StockPayMoneySumForm", "QX_STOCK_PAY_MONEY_TABLE", "QX_PROVIDER_TABLE", "PROVIDER",
                     "A.PROVIDER_REGION_ID", {"STOCK_PAY_MONEY"}, nullptr, nullptr, nullptr};
const Sums kReceipts{"SellPayMoneySumForm", "QX_SELL_PAY_MONEY_TABLE", "QX_CLIENT_TABLE", "CLIENT",
                     "A.CLIENT_REGION_ID", {"SELL_PAY_MONEY"}, nullptr, nullptr, nullptr};
// The owed column is named apart from `sums` because it is not stored on the bill: the window
// calculates it, and `expected` derives it from `total` and `paid`. In the result vectors it
// therefore comes last, after the four summed columns.
const Sums kSaleBills{"SellClientSumForm", "QX_SELL_MASTER_TABLE", "QX_CLIENT_TABLE", "CLIENT",
                      "A.CLIENT_REGION_ID",
                      {"BILL_SELL_MONEY", "BILL_SELL_KICKBACK_MONEY", "BILL_SETAX_SHOULD_MONEY", "BILL_SELL_PAY_MONEY"},
                      "BILL_SETAX_SHOULD_MONEY", "BILL_SELL_PAY_MONEY", "BILL_SELL_OWE_MONEY"};
const Sums kPurchaseBills{"StockProviderSumForm", "QX_STOCK_MASTER_TABLE", "QX_PROVIDER_TABLE", "PROVIDER",
                          "A.PROVIDER_REGION_ID",
                          {"BILL_STOCK_MONEY", "BILL_STOCK_TAX_MONEY", "BILL_STTAX_SHOULD_MONEY", "BILL_STOCK_PAY_MONEY"},
                          "BILL_STTAX_SHOULD_MONEY", "BILL_STOCK_PAY_MONEY", "BILL_STOCK_OWE_MONEY"};

// Rounds to the cent, halves away from zero. Both sides of a comparison go through it, so sums
// that differ only in the last bits of a double, because the rows were added in another order,
// become equal and can be compared exactly.
double cents(double v) { return std::round(v * 100) / 100; }

class PartnerSumsTest : public FormsTest
{
protected:
    // Registers the windows and dialogs the form keys resolve to, points the data folder at the
    // fixture's own directory and grants the test user seven rights on the five report programs.
    // The ids are looked up by program name, so the grants follow whatever numbers the program
    // table holds.
    PartnerSumsTest()
    {
        InstallProgramWindows();
        InstallComponentDialogs();
        DataFolder = fixture.path();
        QDir(fixture.path()).mkpath("DataFile");
        // Mode 1 is the state with paid and owed columns that most tests here read. The column
        // test sets mode 0 for some of its windows.
        PurchasePaymentMode = SaleReceiptMode = 1;
        for (const char *program : {"产品采购付款统计报表", "产品采购单据统计报表", "产品销售收款统计报表",
                                    "产品销售单据统计报表", "产品入出库单据统计报表"}) {
            const QVariant compose = db.value("SELECT COMPOSE_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = :P",
                                              {{"P", u8s(program)}});
            const QVariant id = db.value("SELECT PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = :P",
                                         {{"P", u8s(program)}});
            grant(compose.toInt(), id.toInt(), {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
        }
    }
    ~PartnerSumsTest() override
    {
        // These are globals that outlive the fixture. Resetting them in the destructor also covers
        // a test that stopped at a fatal assertion while the mode was 0.
        DataFolder.clear();
        PurchasePaymentMode = SaleReceiptMode = 1;
    }

    // Regions on three levels; four partners a side (P3 is never paid); 30 payments and 24 bills
    // a side over six months, every fifth bill a return (stored negated), every other row
    // unapproved, some rows filed under another region than their partner's.
    void generate()
    {
        // Indexed by partner: P0 sits three levels deep, P1 at the top of the first branch, P2 in
        // the other branch, P3 on the second level. A region id starts with its parent's id, and
        // so a prefix comparison selects a whole branch.
        const char *regions[] = {"001001001", "001", "002", "001001"};
        for (const char *stem : {"PROVIDER", "CLIENT"}) {
            db.exec(QStringLiteral("INSERT INTO QX_%1_REGION_TABLE (%1_REGION_ID, %1_REGION_NAME, PRIOR_ID, ORDER_ID) "
                                   "VALUES ('001', '华东', 'G001', 1), ('001001', '江苏', '001', 1), "
                                   "('001001001', '南京', '001001', 1), ('002', '华北', 'G001', 2)")
                        .arg(stem));
            // The record id (P0) and the number (V0) differ on purpose: rows refer to the partner
            // by record id, while the windows and the result maps show the number, so mixing up
            // the two is noticed.
            for (int k = 0; k < 4; ++k)
                db.execValues(QStringLiteral("INSERT INTO QX_%1_TABLE (%1_RECORD_ID, %1_ID, %1_NAME, %1_REGION_ID) "
                                             "VALUES (?, ?, ?, ?)")
                                  .arg(stem),
                              {QStringLiteral("P%1").arg(k), QStringLiteral("V%1").arg(k),
                               u8s("伙伴") + QString::number(k), QString::fromLatin1(regions[k])});
        }
        db.exec("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID, CLIENT_KIND_NAME, CLIENT_KIND_ORDER) VALUES "
                "('K1', '批发', 1), ('K2', '零售', 2)");
        // P0 and P2 share the first kind, but P2's rows are all filed under 002. A find for that
        // kind on node 001 must therefore leave V0 alone, which needs both the kind and the region
        // to be applied.
        db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_KIND_ID = CASE WHEN CLIENT_RECORD_ID IN ('P0', 'P2') "
                "THEN 'K1' ELSE 'K2' END");
        // Month and day are padded to two digits so that comparing the dates as text gives
        // calendar order. Row 24 falls on 2026-01-25: month 1 + 24 % 6, day 1 + 24 % 28.
        auto date = [](int i) {
            return QStringLiteral("2026-%1-%2").arg(1 + i % 6, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'));
        };
        for (const char *stem : {"STOCK", "SELL"}) {
            const QString p = QString::fromLatin1(stem) == QLatin1String("STOCK") ? "PROVIDER" : "CLIENT";
            for (int i = 0; i < 30; ++i) {
                // Payments go round three partners only, which is what leaves P3 without a payment
                // and so without a row in the payment windows.
                const int partner = i % 3;
                // Moves rows 3, 10, 17 and 24 to 002. Row 17 belongs to P2, whose region that is
                // anyway, so the strays are R3 and R24 of P0 and R10 of P1.
                const QString region = QString::fromLatin1(i % 7 == 3 ? "002" : regions[partner]);
                // Rows 8, 17 and 26 are negative, and all three are P2's. Its sum still stays
                // above zero: 57 x 10.25 = 584.25. The test of the red rows counts on that.
                const double money = (i % 9 == 8 ? -1 : 1) * 10.25 * (i + 1);
                db.execValues(QStringLiteral("INSERT INTO QX_%1_PAY_MONEY_TABLE (%1_PAY_RECORD_ID, %1_PAY_ID, "
                                             "%2_RECORD_ID, %2_REGION_ID, %1_PAY_DATE, %1_PAY_MONEY, "
                                             "%1_PAY_NUMBER_FIELD1, STATUS, BILL_RECORD_ID) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'X')")
                                  .arg(stem, p),
                              {QStringLiteral("R%1").arg(i), QStringLiteral("F%1").arg(i), QStringLiteral("P%1").arg(partner),
                               region, date(i), money, i % 4 ? QVariant(0.5 * i) : QVariant(),
                               u8s(i % 2 ? "未审核" : "已审核")});
            }
        }
        for (const Sums *s : {&kSaleBills, &kPurchaseBills}) {
            const bool sale = s == &kSaleBills;
            const QString p = QString::fromLatin1(s->partner);
            const QString st = sale ? "SELL" : "STOCK";
            for (int i = 0; i < 24; ++i) {
                // The returns are bills 4, 9, 14 and 19, one for each of the four partners, so a
                // find for returns still shows four rows.
                const bool ret = i % 5 == 4;
                const double sign = ret ? -1 : 1, money = sign * (100 + 3.33 * i), tax = sign * 0.17 * (100 + 3.33 * i);
                const int partner = i % 4;
                // B7 is the single stray bill. It belongs to P3 and is dated 2026-02-08, before
                // the March finds begin; the bill list test uses both facts.
                const QString region = QString::fromLatin1(i == 7 ? "002" : regions[partner]);
                // P3 never paid: its paid amounts are blank.
                const QVariant paid = partner == 3 ? QVariant() : QVariant(ret ? 0.0 : 40 + i);
                // The total is the amount less the 1.5 kickback plus 17% tax, the signs turned for
                // a return. For B4, a return, that is -113.32 + 1.5 - 19.2644 = -131.0844. Such
                // parts of a cent are why the sums are rounded before they are compared. The list
                // of arguments goes in with one `arg` call, in the order of the placeholders.
                db.execValues(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, BILL_DATE, "
                                             "%2_RECORD_ID, %2_REGION_ID, BILL_%3_MONEY, BILL_%3_KICKBACK_MONEY, "
                                             "BILL_%3_SHOULD_MONEY, BILL_%3_TAX_MONEY, %4, BILL_%3_PAY_MONEY, "
                                             "BILL_NUMBER_FIELD1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                  .arg(s->table, p, st, s->total),
                              {QStringLiteral("B%1").arg(i), QStringLiteral("B%1").arg(i),
                               u8s(ret ? (sale ? "销售退货" : "采购退货") : (sale ? "销售出库" : "采购入库")),
                               u8s(i % 2 ? "未审核" : "已审核"), date(i), QStringLiteral("P%1").arg(partner), region,
                               money, sign * 1.5, money - sign * 1.5, tax, money - sign * 1.5 + tax, paid, i});
            }
        }
    }

    // Creates the window the registered factory gives for the key, answers its first find and
    // returns it ready to read. An unknown key gives null after a recorded failure, so callers
    // assert on the result. The caller owns the window.
    std::unique_ptr<TLineQueryForm> open(const char *formKey, const Find &find = {})
    {
        const TProgramWindowFactory factory = ProgramWindowFactory(QString::fromLatin1(formKey));
        EXPECT_TRUE(bool(factory)) << formKey;
        if (!factory)
            return nullptr;
        std::unique_ptr<TLineQueryForm> form(qobject_cast<TLineQueryForm *>(factory({})));
        EXPECT_NE(form, nullptr);
        // The first find is asked when the window becomes active, so the answer has to be
        // registered before `showActive`; the events are then processed so that the rows are there
        // on return.
        answerFind(find);
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // The sums per partner number of the GROUP BY written here, rounded to the cent; the owed
    // amount counts a blank paid sum as 0.
    std::map<QString, std::vector<double>> expected(const Sums &s, const QString &where)
    {
        // Each summed column is appended with its own leading comma, directly after the partner
        // number, so the value at index 0 is the number and the amounts start at 1.
        QString columns;
        for (const char *c : s.sums)
            columns += QStringLiteral(", TOTAL(A.%1)").arg(c);
        // `TOTAL` gives 0 for a group with only blanks, where `SUM` would give NULL and make the
        // whole difference NULL. P3's bills, whose paid amounts are blank, thus come out as owed
        // in full.
        if (s.owed)
            columns += QStringLiteral(", TOTAL(A.%1) - TOTAL(A.%2)").arg(s.total, s.paid);
        // The inner join drops partners without a row, just as the windows are expected to list
        // only partners with something to sum. `where` can use A for the summed row and B for the
        // partner.
        db::Statement st = db.prepare(QStringLiteral("SELECT B.%1_ID%2 FROM %3 A JOIN %4 B ON A.%1_RECORD_ID = "
                                                     "B.%1_RECORD_ID WHERE %5 GROUP BY B.%1_ID")
                                          .arg(s.partner, columns, s.table, s.partners, where));
        std::map<QString, std::vector<double>> out;
        while (st.step()) {
            std::vector<double> v;
            for (int i = 1; i <= int(s.sums.size()) + (s.owed ? 1 : 0); ++i)
                v.push_back(cents(st.value(i).toDouble()));
            out[st.value(0).toString()] = v;
        }
        return out;
    }

    // Reads the window's own query into the same shape as `expected`: the summed columns in order,
    // then the owed amount if there is one. It leaves the query at its end, so a test that needs a
    // certain row must locate it afterwards.
    std::map<QString, std::vector<double>> shown(const Sums &s, TLineQueryForm &form)
    {
        std::map<QString, std::vector<double>> out;
        TQXQuery &q = *form.Query;
        for (q.First(); !q.Eof(); q.Next()) {
            std::vector<double> v;
            for (const char *c : s.sums)
                v.push_back(cents(q.FieldByName(QString::fromLatin1(c))->AsFloat()));
            if (s.owed)
                v.push_back(cents(q.FieldByName(QString::fromLatin1(s.owed))->AsFloat()));
            out[q.FieldByName(QString::fromLatin1(s.partner) + "_ID")->AsString()] = v;
        }
        return out;
    }

    // Gives the number shown in the footer under a field. A field without a column is recorded as
    // a failure, but not a fatal one, because a function that returns a value cannot use the fatal
    // assertions.
    double footer(TLineQueryForm &form, const QString &field)
    {
        const int column = form.DBGrid1->VisualIndexOf(field);
        EXPECT_GE(column, 0) << field.toStdString();
        return StrToMoney(form.DBGrid1->FooterText(column));
    }

    // Collects the message boxes raised during a test. Several tests end by asserting that there
    // were none, and the texts are put into failure messages, where they can tell why a query did
    // not open.
    testhelpers::MessageResponder boxes;
};

// One step on an open window: the node to select, the find to enter and the condition that should
// give the same rows. `where` leaves out the region, which the test adds from the node.
struct SumCase
{
    const char *node; // G001: the root
    Find find;
    const char *where; // the same rows, by hand
};

struct WindowCases
{
    const Sums *sums;
    std::vector<SumCase> cases;
};

class PartnerSumCaseTest : public PartnerSumsTest, public ::testing::WithParamInterface<WindowCases>
{
};

// One window stays open through all its cases, so every find also has to replace the one before
// it. Fixed cases come first, with footers, then six rounds of random nodes and dates that compare
// the rows only.
TEST_P(PartnerSumCaseTest, EachNodeAndFindShowsTheGroupBySumsToTheCent)
{
    generate();
    const WindowCases &w = GetParam();
    const Sums &s = *w.sums;
    auto form = open(s.formKey);
    ASSERT_TRUE(form);
    for (const SumCase &c : w.cases) {
        const QString node = QString::fromLatin1(c.node);
        SCOPED_TRACE(std::string(c.node) + " " + (c.find.field ? c.find.field : "all"));
        // The node is selected before the find is made, so the last query run, the one read below,
        // has both the new node and the new find.
        billlisttests::selectTreeNode(*form->QXTreeView, node);
        answerFind(c.find);
        form->button_find->click();
        testhelpers::processEvents();
        ASSERT_TRUE(form->Query->Active()) << boxes.texts().join(" | ").toStdString();
        QString where = QString::fromUtf8(c.where);
        // Filters on the region stored on the summed row, not on the partner's. On node 002 the
        // payments therefore show V0 with 297.25 (R3 and R24) and V1 with 112.75 (R10) next to V2,
        // although those two partners live under 001. The root takes no filter.
        if (node != QLatin1String("G001"))
            where += QStringLiteral(" AND SUBSTR(%1, 1, %2) = '%3'").arg(s.region).arg(node.size()).arg(node);
        const auto e = expected(s, where);
        // Two empty maps would be equal, so this makes sure the fixed case really selects
        // something.
        EXPECT_FALSE(e.empty());
        EXPECT_EQ(shown(s, *form), e) << form->Statement().sql().toStdString();
        // The footers: the partners counted, each sum the total of the rows.
        EXPECT_EQ(footer(*form, QString::fromLatin1(s.partner) + "_NAME"), double(e.size()));
        // Runs over the stored sums only. The owed amount sits one place further in the vector and
        // is not reached here; its footer is checked in the test with the sale and the return.
        for (std::size_t i = 0; i < s.sums.size(); ++i) {
            double total = 0;
            for (const auto &[id, v] : e)
                total += v[i];
            EXPECT_NEAR(footer(*form, QString::fromLatin1(s.sums[i])), total, 0.005) << s.sums[i];
        }
    }
    // Seeded random nodes and dates.
    std::mt19937 random(60);
    const char *nodes[] = {"G001", "001", "001001", "001001001", "002"};
    const bool bills = s.owed != nullptr;
    for (int round = 0; round < 6; ++round) {
        const QString node = QString::fromLatin1(nodes[random() % 5]);
        const QString day = QStringLiteral("2026-%1-%2").arg(1 + random() % 6, 2, 10, QChar(u'0')).arg(1 + random() % 28, 2, 10, QChar(u'0'));
        // A named string, because the find keeps only `value.c_str()` and the dialog reads it
        // later, during the click below. It has to stay in scope until then.
        const std::string value = day.toStdString();
        SCOPED_TRACE(node.toStdString() + " " + value);
        billlisttests::selectTreeNode(*form->QXTreeView, node);
        const bool purchase = QString::fromLatin1(s.partner) == QLatin1String("PROVIDER");
        // The date field has its own caption per window: the bill date for both bill windows, the
        // payment date for purchases, the receipt date for sales. The column names chosen for
        // `where` follow the same split.
        answerFind({bills ? "单据日期" : (purchase ? "付款日期" : "收款日期"), "小于等于", value.c_str()});
        form->button_find->click();
        testhelpers::processEvents();
        ASSERT_TRUE(form->Query->Active());
        QString where = QStringLiteral("A.%1 <= '%2'")
                            .arg(bills ? QStringLiteral("BILL_DATE") : (purchase ? QStringLiteral("STOCK_PAY_DATE")
                                                                                  : QStringLiteral("SELL_PAY_DATE")),
                                 day);
        if (node != QLatin1String("G001"))
            where += QStringLiteral(" AND SUBSTR(%1, 1, %2) = '%3'").arg(s.region).arg(node.size()).arg(node);
        // An early date on a deep node may select nothing. That is allowed here: both sides must
        // then be empty.
        EXPECT_EQ(shown(s, *form), expected(s, where)) << form->Statement().sql().toStdString();
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

// The steps shared by the two payment windows, which differ only in the date's caption and column.
// In the date step on node 001001 only V0 remains, with R9, R15, R21 and R27: 76 x 10.25 = 779.00.
// R3 also falls in that period but is filed under 002, and V1's region 001 is above the node.
std::vector<SumCase> paymentCases(const char *dateCaption)
{
    // The cases hold bare pointers and are run long after this function has returned, so the
    // condition built here is kept in static storage.
    static std::vector<std::string> keep;
    keep.push_back(std::string("A.") + (std::string(dateCaption) == "付款日期" ? "STOCK" : "SELL") +
                   "_PAY_DATE >= '2026-03-01'");
    return {{"G001", {}, "1 = 1"},
            {"001001001", {}, "1 = 1"},
            {"001", {"状态", "等于", "已审核"}, "A.STATUS = '已审核'"},
            {"001001", {dateCaption, "大于等于", "2026-03-01"}, keep.back().c_str()},
            {"002", {}, "1 = 1"}};
}

// The bill windows' steps. `returned` is the name of the return type on that side, used both as
// the value entered and inside the condition. In that step the paid amounts are 0 or blank, so
// each partner's owed amount equals its negative total.
std::vector<SumCase> billCases(const char *returned)
{
    static std::vector<std::string> keep;
    keep.push_back(std::string("A.BILL_TYPE = '") + returned + "'");
    return {{"G001", {}, "1 = 1"},
            {"001001001", {}, "1 = 1"},
            {"001", {"状态", "等于", "已审核"}, "A.STATUS = '已审核'"},
            {"G001", {"单据类别", "等于", returned}, keep.back().c_str()},
            {"001001", {"单据日期", "大于等于", "2026-03-01"}, "A.BILL_DATE >= '2026-03-01'"},
            {"002", {}, "1 = 1"}};
}

// The sale side finds a client kind too.
std::vector<SumCase> withClientKind(std::vector<SumCase> cases)
{
    // The value is taken from the picker, hence the null text and `pick`. The picker's first row
    // has to be K1, which has the lowest order number of the two kinds. The condition is on B, as
    // the kind is stored on the client and not on the bill or receipt.
    cases.push_back({"001", {"客户类别", "等于", nullptr, true}, "B.CLIENT_KIND_ID = 'K1'"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Windows, PartnerSumCaseTest,
                         ::testing::Values(WindowCases{&kPayments, paymentCases("付款日期")},
                                           WindowCases{&kReceipts, withClientKind(paymentCases("收款日期"))},
                                           WindowCases{&kSaleBills, withClientKind(billCases("销售退货"))},
                                           WindowCases{&kPurchaseBills, billCases("采购退货")}),
                         [](const ::testing::TestParamInfo<WindowCases> &i) {
                             // Names each instance after its form key without the final "Form",
                             // for example `StockPayMoneySum`. Test names must be unique and made
                             // of letters and digits, which these keys meet.
                             const std::string key = i.param.sums->formKey;
                             return key.substr(0, key.size() - 4);
                         });

// The payment (receipt) rows of a partner's row are its payments under the find, whatever
// region is selected: under "001" with the approved ones found, V0's approved payment filed
// under "002" is listed although the row leaves it out. The partner card opens on the row's
// partner; an empty list opens nothing.
TEST_F(PartnerSumsTest, ThePaymentRowsOfAPartnerAreItsPaymentsUnderTheFindWhateverTheRegion)
{
    generate();
    for (const Sums *s : {&kPayments, &kReceipts}) {
        SCOPED_TRACE(s->formKey);
        const QString p = QString::fromLatin1(s->partner);
        // Takes the part before the first underscore, so `STOCK_PAY_MONEY` gives `STOCK`, the
        // prefix of the payment table's own columns.
        const QString stem = QString::fromLatin1(s->sums[0]).section('_', 0, 0); // STOCK / SELL
        auto form = open(s->formKey);
        ASSERT_TRUE(form);
        billlisttests::selectTreeNode(*form->QXTreeView, "001");
        answerFind({"状态", "等于", "已审核"});
        form->button_find->click();
        testhelpers::processEvents();
        ASSERT_TRUE(form->Query->Locate(p + "_ID", "V0"));
        // Read before the drill-down opens, while the query stands on the located row.
        const double row = form->Query->FieldByName(s->sums[0])->AsFloat();
        QStringList listed;
        double total = 0;
        QString title;
        // Runs while the click further down is still waiting in the modal window, so the locals it
        // captures by reference are alive. It has to close the window itself, otherwise the click
        // would not return.
        whenModalShownAs<TShowPayMoneyForm>([&](TShowPayMoneyForm *w) {
            for (w->Query->First(); !w->Query->Eof(); w->Query->Next()) {
                listed << w->Query->FieldByName(stem + "_PAY_RECORD_ID")->AsString();
                total += w->Query->FieldByName(s->sums[0])->AsFloat();
            }
            title = w->TitleText;
            w->reject();
        });
        form->SpeedButton2->click();
        QStringList expected;
        db::Statement q = db.prepare(QStringLiteral("SELECT %1_PAY_RECORD_ID FROM %2 WHERE %3_RECORD_ID = 'P0' "
                                                    "AND STATUS = '已审核'")
                                         .arg(stem, s->table, p));
        while (q.step())
            expected << q.value(0).toString();
        listed.sort();
        expected.sort();
        EXPECT_EQ(listed, expected);
        EXPECT_TRUE(listed.contains("R24")); // filed under 002
        // The difference between list and row must be exactly R24. Any other payment missing or
        // added on either side would change it.
        EXPECT_NEAR(total - row, 10.25 * 25, 0.005);
        EXPECT_TRUE(title.contains(u8s(":V0  ")) && title.endsWith(u8s(":伙伴0"))) << title.toStdString();
        EXPECT_TRUE(form->SpeedButton2->isEnabled());
        // The partner card of the row.
        QString card;
        // The card is identified by the partner's record id, so P0 is expected here and not the
        // number V0.
        whenModalShownAs<TShowPartnerForm>([&card](TShowPartnerForm *w) {
            card = w->RecordId;
            w->close();
        });
        form->SpeedButton1->click();
        EXPECT_EQ(card, "P0");
        EXPECT_TRUE(form->SpeedButton1->isEnabled());
        // An empty list opens nothing.
        billlisttests::selectTreeNode(*form->QXTreeView, "001001001");
        // No row has this status, so the list is empty whatever the node.
        answerFind({"状态", "等于", "无此状态"});
        form->button_find->click();
        testhelpers::processEvents();
        ASSERT_TRUE(form->Query->IsEmpty());
        // No answer is lined up for these two clicks, since neither is to open a window.
        form->SpeedButton2->click();
        form->SpeedButton1->click();
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

// The bill list of a partner's row lists the partner's bills under the find, whatever region
// is selected: under "001", V3's bill B7 filed under "002" is listed although the row leaves
// it out; with bills from March found, only the partner's bills from March.
TEST_F(PartnerSumsTest, TheBillListOfAPartnerListsItsBillsUnderTheFindWhateverTheRegion)
{
    generate();
    const struct
    {
        // `find` is what the user enters and `where` the same condition for a select on the bill
        // table alone, hence without the alias A that the grouped statements use.
        Find find;
        const char *where;
        bool withB7;
    } finds[] = {{{}, "1 = 1", true}, {{"单据日期", "大于等于", "2026-03-01"}, "BILL_DATE >= '2026-03-01'", false}};
    for (const Sums *s : {&kPurchaseBills, &kSaleBills}) {
        const QString p = QString::fromLatin1(s->partner);
        auto form = open(s->formKey);
        ASSERT_TRUE(form);
        for (const auto &f : finds) {
            SCOPED_TRACE(std::string(s->formKey) + " " + f.where);
            billlisttests::selectTreeNode(*form->QXTreeView, "001");
            answerFind(f.find);
            form->button_find->click();
            testhelpers::processEvents();
            // Finding V3 again here is needed on each pass, because the find has just run the
            // query anew.
            ASSERT_TRUE(form->Query->Locate(p + "_ID", "V3"));
            ASSERT_TRUE(form->SpeedButton2->isEnabled());
            QStringList listed;
            double total = 0;
            QString title;
            whenModalShownAs<TShowIntoOutBillForm>([&](TShowIntoOutBillForm *w) {
                for (w->Query->First(); !w->Query->Eof(); w->Query->Next()) {
                    listed << w->Query->FieldByName("BILL_RECORD_ID")->AsString();
                    total += w->Query->FieldByName(s->total)->AsFloat();
                }
                title = w->QX3DLabel1->Caption();
                w->close();
            });
            form->SpeedButton2->click();
            testhelpers::processEvents();
            QStringList expected;
            // Deliberately has no region in the condition: the list is expected to ignore the
            // selected node.
            db::Statement q = db.prepare(
                QStringLiteral("SELECT BILL_RECORD_ID FROM %1 WHERE %2_RECORD_ID = 'P3' AND %3").arg(s->table, p, f.where));
            while (q.step())
                expected << q.value(0).toString();
            listed.sort();
            expected.sort();
            EXPECT_EQ(listed, expected);
            EXPECT_EQ(listed.contains("B7"), f.withB7);
            // Read after the bill list was closed, so it also relies on the window still standing
            // on V3's row.
            const double row = form->Query->FieldByName(s->total)->AsFloat();
            // The row leaves out B7 only.
            EXPECT_EQ(std::abs(total - row) > 0.005, f.withB7) << total << " " << row;
            EXPECT_TRUE(title.contains(":V3  ")) << title.toStdString();
            EXPECT_TRUE(form->SpeedButton2->isEnabled());
        }
    }
}

// Uses its own three bills instead of the generated data, with amounts simple enough to follow by
// hand. K01: 117 - 23.4 = 93.6 receivable, 50 received, 43.6 owed. K02 has a blank paid amount and
// owes its 80 in full.
TEST_F(PartnerSumsTest, ASaleAndAReturnGiveReceivableReceivedAndOwedAndANeverPaidClientOwesAll)
{
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME) VALUES "
            "('C1', 'K01', '甲'), ('C2', 'K02', '乙')");
    db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, CLIENT_RECORD_ID, "
            "BILL_SETAX_SHOULD_MONEY, BILL_SELL_PAY_MONEY) VALUES "
            "('S1', 'S1', '销售出库', '已审核', 'C1', 117, 50), ('S2', 'S2', '销售退货', '已审核', 'C1', -23.4, 0), "
            "('S3', 'S3', '销售出库', '未审核', 'C2', 80, NULL)");
    // Neither the clients nor the bills have a region, so finding them also shows that the root
    // node does not filter on it.
    auto form = open("SellClientSumForm");
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->Query->Locate("CLIENT_ID", "K01"));
    EXPECT_DOUBLE_EQ(cents(form->Query->FieldByName("BILL_SETAX_SHOULD_MONEY")->AsFloat()), 93.6);
    EXPECT_DOUBLE_EQ(cents(form->Query->FieldByName("BILL_SELL_PAY_MONEY")->AsFloat()), 50);
    EXPECT_DOUBLE_EQ(cents(form->Query->FieldByName("BILL_SELL_OWE_MONEY")->AsFloat()), 43.6);
    ASSERT_TRUE(form->Query->Locate("CLIENT_ID", "K02"));
    EXPECT_DOUBLE_EQ(form->Query->FieldByName("BILL_SELL_OWE_MONEY")->AsFloat(), 80);
    // 43.6 + 80: the footer sums the calculated column as well, a blank paid amount counting as 0.
    EXPECT_NEAR(footer(*form, "BILL_SELL_OWE_MONEY"), 123.6, 0.005);
}

// Opens a new window for each mode, because the global is set before the window is built and
// decides which columns it gets. Screen and print are checked separately, as the grid's columns
// and the list of print fields are two different things.
TEST_F(PartnerSumsTest, PaymentModeZeroLeavesOutThePaidAndOwedColumns)
{
    generate();
    for (const Sums *s : {&kPurchaseBills, &kSaleBills}) {
        SCOPED_TRACE(s->formKey);
        for (int mode : {0, 1}) {
            PurchasePaymentMode = SaleReceiptMode = mode;
            // A marker text in the global captions: if it is still there after opening, the window
            // did not write them. Only the purchase window in mode 1 is expected to replace it.
            StockPaidCaption = StockUnpaidCaption = "-";
            auto form = open(s->formKey);
            ASSERT_TRUE(form);
            // The purchase bills' paid and owed captions are the program's whenever they are built.
            const bool built = mode == 1 && s == &kPurchaseBills;
            EXPECT_EQ(StockPaidCaption + '/' + StockUnpaidCaption, built ? u8s("已付金额/未付金额") : "-/-");
            for (const char *f : {s->paid, s->owed}) {
                // A column may be missing altogether or be present but hidden, and both count as
                // left out. Visibility is asked only for a valid index.
                const int column = form->DBGrid1->VisualIndexOf(QString::fromLatin1(f));
                EXPECT_EQ(column >= 0 && form->DBGrid1->ColumnVisible(column), mode == 1) << f;
                bool printed = false;
                for (const TPrintFields &p : form->Columns.ListPrint)
                    printed = printed || p.FieldName == QLatin1String(f);
                EXPECT_EQ(printed, mode == 1) << f;
            }
        }
    }
}

// Rejecting the first find must leave an open query without rows, not a closed one, and choosing a
// node must not fill it. Only a find that is accepted brings rows.
TEST_F(PartnerSumsTest, ACancelledFirstFindListsNothingUntilTheNextFind)
{
    generate();
    for (const auto &[s, sort] : {std::pair{&kPayments, " ORDER BY STOCK_PAY_MONEY"},
                                  std::pair{&kReceipts, " ORDER BY SELL_PAY_MONEY"},
                                  std::pair{&kSaleBills, " ORDER BY B.CLIENT_ID"},
                                  std::pair{&kPurchaseBills, " ORDER BY B.PROVIDER_ID"}}) {
        SCOPED_TRACE(s->formKey);
        // The window is created directly here, because `open` would answer the first find instead
        // of cancelling it.
        whenModalShown([](QDialog *d) { d->reject(); });
        std::unique_ptr<TLineQueryForm> w(qobject_cast<TLineQueryForm *>(ProgramWindowFactory(s->formKey)({})));
        showActive(w.get());
        testhelpers::processEvents();
        EXPECT_EQ(w->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
        // With the find cancelled the sort question is not answered either, so this is the
        // window's own default order: by amount for the payments and receipts, by partner number
        // for the bills.
        EXPECT_EQ(w->SortClause, sort);
        ASSERT_TRUE(w->Query->Active());
        EXPECT_EQ(w->Query->RecordCount(), 0);
        // The node change asks for the rows again, and the cancelled find has to hold through
        // that.
        billlisttests::selectTreeNode(*w->QXTreeView, "001");
        EXPECT_EQ(w->Query->RecordCount(), 0);
        answerFind({});
        w->button_find->click();
        testhelpers::processEvents();
        EXPECT_GT(w->Query->RecordCount(), 0);
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

// The purchase bills per provider: the find text on a strip 22 high over the grid, the tree
// 220 wide, the two buttons under the grid on a strip 22 high. The in/out bills per type keep
// that bottom strip.
TEST_F(PartnerSumsTest, TheProviderBillSumsWindowIsLaidOutAsDesigned)
{
    generate();
    auto form = open("StockProviderSumForm");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), u8s("产品采购单据统计报表窗口"));
    EXPECT_EQ(form->QX3DLabel1->height(), 22);
    EXPECT_EQ(form->QXTreeView->width(), 220);
    EXPECT_EQ(form->SpeedButton2->text(), u8s("采购单明细资料"));
    EXPECT_EQ(form->SpeedButton1->text(), u8s("相关厂商资料"));
    EXPECT_LT(form->QX3DLabel1->mapTo(form.get(), QPoint()).y(), form->DBGrid1->mapTo(form.get(), QPoint()).y());
    // Saves a picture of the window under this name for looking at; nothing is compared with it.
    testhelpers::grabToPng(form.get(), QStringLiteral("provider_bill_sums"));
    for (const char *key : {"StockProviderSumForm", "IntOutBillSumForm"}) {
        SCOPED_TRACE(key);
        auto w = open(key);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Panel6->height(), 22);
        EXPECT_EQ(w->SpeedButton2->height(), 22);
        EXPECT_EQ(w->SpeedButton2->mapTo(w.get(), QPoint()).y(), w->Panel6->mapTo(w.get(), QPoint()).y());
        // The strip begins at or below the grid's bottom edge, its top plus its height.
        EXPECT_GE(w->Panel6->mapTo(w.get(), QPoint()).y(),
                  w->DBGrid1->mapTo(w.get(), QPoint()).y() + w->DBGrid1->height());
    }
}

TEST_F(PartnerSumsTest, TheFindOffersOnlyEntriesTheStatementsTablesHave)
{
    generate();
    // A header row naming a provider column the bill header lacks.
    db.exec("INSERT INTO SYS_STOCK_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_FIND_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES "
            "('BILL_ID', '单据编号', 'String', 'T', 20, 10, 1), ('BILL_DATE', '单据日期', 'Date', 'D', 0, 10, 2), "
            "('PROVIDER_PHONE', '联系电话', 'String', 'T', 60, 20, 3)");
    // Opened only after the field rows are stored, so the window sees them when it puts its find
    // entries together.
    auto form = open("StockProviderSumForm");
    ASSERT_TRUE(form);
    // Returns an empty string both for a field that is not listed and for one listed without a
    // find type. To the user the two are the same: there is nothing to search by.
    auto findType = [&form](const char *field) {
        for (const TFieldsData &f : form->FindFields)
            if (f.FieldName == QLatin1String(field) && !f.FindType.isEmpty())
                return f.FindType;
        return QString();
    };
    EXPECT_EQ(findType("PROVIDER_PHONE"), QString());
    EXPECT_EQ(findType("BILL_STOCK_OWE_MONEY"), QString()); // computed by the grouping
    // The paid amount is stored on the bill header, so unlike the owed amount a condition can be
    // placed on it.
    EXPECT_EQ(findType("BILL_STOCK_PAY_MONEY"), "T");
    EXPECT_EQ(findType("BILL_DATE"), "D");
    EXPECT_EQ(findType("PROVIDER_NAME"), "T");
}

// Follows the print button to the exported sheet for one bill window and one payment window,
// without showing the chooser.
TEST_F(PartnerSumsTest, PrintingHandsTheKeyTheTitleAndTheFootersAsTotals)
{
    generate();
    for (const auto &[sums, key, title, exported, total] :
         {std::tuple{&kPurchaseBills, "StockProviderSumForm", "设置产品采购统计报表(报表模版)", "产品采购统计报表",
                     "应付金额"},
          std::tuple{&kReceipts, "SellPayMoneySumForm", "设置产品销售收款统计报表(报表模版)",
                     "产品销售收款统计报表", "收款金额"}}) {
        SCOPED_TRACE(key);
        auto form = open(sums->formKey);
        ASSERT_TRUE(form);
        QString gotKey, gotTitle, gotName;
        office::Sheet sheet;
        // Stands in for showing the chooser. The sheet is exported inside the callback, while the
        // chooser it receives still exists, and only plain copies are kept for the checks below.
        form->RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
            gotKey = chooser.ReportKey;
            gotTitle = chooser.SingleTitle;
            gotName = chooser.QXExcel->ReportName;
            sheet = ExportThroughChooser(&chooser);
        };
        form->button_print->click();
        EXPECT_EQ(gotKey, key);
        EXPECT_EQ(gotTitle, u8s(title));
        EXPECT_EQ(gotName, u8s(exported));
        EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
        // One row per partner, then the footer's total under the money column.
        EXPECT_EQ(sheet.rowCount(), form->Query->RecordCount() + 1);
        // Picks the column that belongs to the caption given above: index 0 is the receipts' only
        // sum, index 2 the purchase bills' amount due, the third of their four sums.
        const double expectedTotal = footer(*form, QString::fromLatin1(sums->sums[sums == &kReceipts ? 0 : 2]));
        EXPECT_NEAR(StrToMoney(LastRowUnder(sheet, u8s(total))), expectedTotal, 0.005);
    }
}

// The payments per provider and the receipts per client draw a partner whose amounts sum
// below zero in red, the others in the grid's font.
TEST_F(PartnerSumsTest, APartnerWhoseAmountsSumBelowZeroIsDrawnRed)
{
    generate();
    for (const Sums *s : {&kPayments, &kReceipts}) {
        SCOPED_TRACE(s->formKey);
        const QString stem = s == &kPayments ? "STOCK" : "SELL";
        const QString p = s == &kPayments ? "PROVIDER" : "CLIENT";
        // P3 has paid back more than it paid.
        db.execValues(QStringLiteral("INSERT INTO QX_%1_PAY_MONEY_TABLE (%1_PAY_RECORD_ID, %1_PAY_ID, %2_RECORD_ID, "
                                     "%2_REGION_ID, %1_PAY_DATE, %1_PAY_MONEY, STATUS, BILL_RECORD_ID) "
                                     "VALUES ('RN', 'FN', 'P3', '001001', '2026-02-02', -20, ?, 'X')")
                          .arg(stem, p),
                      {u8s("已审核")});
        auto form = open(s->formKey);
        ASSERT_TRUE(form);
        const QString money = stem + "_PAY_MONEY";
        int red = 0;
        TQXQuery &q = *form->Query;
        for (q.First(); !q.Eof(); q.Next()) {
            TCellAttr canvas;
            // The grid counts rows from 0 and `RecNo` from 1, hence the subtraction. The
            // attributes start from a default object for each row, so no colour is carried over
            // from the row before.
            form->DBGrid1->ApplyCellAttr(nullptr, canvas, TGridDrawState{q.RecNo() - 1, false, false});
            const bool below = q.FieldByName(money)->AsFloat() < 0;
            EXPECT_EQ(canvas.FontColor == QColor(Qt::red), below) << q.RecNo();
            red += below;
        }
        // Without this count the loop would also pass if no row were below zero.
        EXPECT_EQ(red, 1);
    }
}

// Print on an empty list (a cancelled first find) opens no report chooser in the per-partner
// sums; the in/out bills per type still open it.
TEST_F(PartnerSumsTest, PrintOnAnEmptyListDoesNothingInThePerPartnerSums)
{
    generate();
    for (const auto &[key, chooses] : {std::pair{kPayments.formKey, false}, std::pair{kReceipts.formKey, false},
                                       std::pair{kSaleBills.formKey, false}, std::pair{kPurchaseBills.formKey, false},
                                       std::pair{"IntOutBillSumForm", true}}) {
        SCOPED_TRACE(key);
        whenModalShown([](QDialog *d) { d->reject(); });
        std::unique_ptr<TLineQueryForm> w(qobject_cast<TLineQueryForm *>(ProgramWindowFactory(key)({})));
        ASSERT_TRUE(w);
        showActive(w.get());
        testhelpers::processEvents();
        ASSERT_TRUE(w->Query->Active());
        ASSERT_EQ(w->Query->RecordCount(), 0);
        // A click on a disabled button does nothing, so without this check a count of 0 would not
        // show that the print handler itself turned the empty list away.
        ASSERT_TRUE(w->button_print->isEnabled());
        int chosen = 0;
        w->RunPrintChooser = [&chosen](TSelectPrintTableForm &) { ++chosen; };
        w->button_print->click();
        EXPECT_EQ(chosen, chooses ? 1 : 0);
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

// The in/out bill headers per in/out type: each type code found has its own row (nothing rolled
// up into the node), in and out sums side by side, and its bills behind it.
TEST_F(PartnerSumsTest, InOutBillsPerTypeSumEachTypeOfTheNodeAndOpenItsBills)
{
    db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) VALUES "
            "('001', '领料', 'G001', 1), ('001001', '车间领料', '001', 1), ('002', '报废', 'G001', 2)");
    db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, BILL_DATE, "
            "INTO_TYPE_ID, BILL_INTO_MONEY, BILL_OUT_MONEY, BILL_NUMBER_FIELD1) VALUES "
            "('M1', 'M1', '入库单据', '未审核', '2026-01-05', '001', 10, NULL, NULL), "
            "('M2', 'M2', '出库单据', '未审核', '2026-01-06', '001001', NULL, 7.25, NULL), "
            "('M3', 'M3', '出库单据', '已审核', '2026-02-01', '001001', NULL, 3, NULL), "
            "('M4', 'M4', '入库单据', '已审核', '2026-02-02', '002', 5.5, NULL, 2)");
    {
        // A cancelled first find lists nothing, on any node.
        whenModalShown([](QDialog *d) { d->reject(); });
        std::unique_ptr<TLineQueryForm> form(
            qobject_cast<TLineQueryForm *>(ProgramWindowFactory(QStringLiteral("IntOutBillSumForm"))({})));
        ASSERT_TRUE(form);
        showActive(form.get());
        testhelpers::processEvents();
        EXPECT_TRUE(form->Query->IsEmpty());
        EXPECT_EQ(form->QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
        EXPECT_EQ(form->SortClause, " ORDER BY INTO_TYPE_ID");
        billlisttests::selectTreeNode(*form->QXTreeView, "001");
        EXPECT_TRUE(form->Query->IsEmpty());
        // Nothing is listed, so the button should open no bill window, and no answer is registered
        // for one.
        form->LinkButton("SpeedButton2")->click();
    }
    auto form = open("IntOutBillSumForm");
    ASSERT_TRUE(form);
    // Writes the rows as `type:name:in:out`, sorted, so that a whole list compares with one string
    // whatever order the window uses. It leaves the query at its end.
    auto rows = [&form] {
        QStringList out;
        for (form->Query->First(); !form->Query->Eof(); form->Query->Next())
            out << form->Query->FieldByName("INTO_TYPE_ID")->AsString() + ":" +
                       form->Query->FieldByName("INTO_TYPE_NAME")->AsString() + ":" +
                       form->Query->FieldByName("BILL_INTO_MONEY")->AsString() + ":" +
                       form->Query->FieldByName("BILL_OUT_MONEY")->AsString();
        out.sort();
        return out.join(' ');
    };
    // 001001 stands before 001 because the digit 0 sorts ahead of the colon. An amount with
    // nothing to sum shows as blank and not as 0, as the empty places between the colons show.
    EXPECT_EQ(rows(), u8s("001001:车间领料::10.25 001:领料:10: 002:报废:5.5:"));
    // The default line layout has amounts only; no header row names the spare numbers.
    EXPECT_GE(form->DBGrid1->VisualIndexOf("BILL_INTO_MONEY"), 0);
    EXPECT_GE(form->DBGrid1->VisualIndexOf("BILL_OUT_MONEY"), 0);
    for (const char *hidden : {"BILL_INTO_TAX_MONEY", "BILL_OUT_TAX_SHOULD_MONEY", "BILL_NUMBER_FIELD1", "INTO_TYPE_ID"})
        EXPECT_LT(form->DBGrid1->VisualIndexOf(QString::fromLatin1(hidden)), 0) << hidden;

    billlisttests::selectTreeNode(*form->QXTreeView, "001");
    EXPECT_EQ(rows(), u8s("001001:车间领料::10.25 001:领料:10:"));
    // `rows` has just run through the query, so the row for the bill list has to be located anew.
    ASSERT_TRUE(form->Query->Locate("INTO_TYPE_ID", "001001"));
    QStringList bills;
    QString title;
    whenModalShownAs<TShowIntoOutBillForm>([&](TShowIntoOutBillForm *w) {
        for (w->Query->First(); !w->Query->Eof(); w->Query->Next())
            bills << w->Query->FieldByName("BILL_ID")->AsString();
        title = w->QX3DLabel1->Caption();
        w->close();
    });
    form->LinkButton("SpeedButton2")->click();
    testhelpers::processEvents();
    bills.sort();
    EXPECT_EQ(bills.join(','), "M2,M3");
    EXPECT_EQ(title, u8s("车间领料"));

    // A find narrows rows and bills alike.
    answerFind({"状态", "等于", "已审核"});
    form->button_find->click();
    testhelpers::processEvents();
    // Node 001 is still selected: M3 is the one approved bill left in it, as M1 and M2 are not
    // approved and M4 is of type 002. The row of type 001 disappears instead of showing blanks.
    EXPECT_EQ(rows(), u8s("001001:车间领料::3"));
    bills.clear();
    whenModalShownAs<TShowIntoOutBillForm>([&](TShowIntoOutBillForm *w) {
        for (w->Query->First(); !w->Query->Eof(); w->Query->Next())
            bills << w->Query->FieldByName("BILL_ID")->AsString();
        w->close();
    });
    // With one row listed there is nothing to choose, so no `Locate` comes first. The same find
    // now leaves M2 out of the bill list.
    form->LinkButton("SpeedButton2")->click();
    testhelpers::processEvents();
    EXPECT_EQ(bills.join(','), "M3");
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

} // namespace
