// The bill copy and its bill-number dialog over the purchase bill queries: the numbers the
// dialog takes and refuses, what the copy takes over, and a failing line that leaves no copy.
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "bills/lists/BillCopyUnit.h"
#include "bills/lists/SetBillIDFormUnit.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/stock/StockWorld.h"
#include "component/controls/QXEditUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "support/WidgetHelpers.h"

#include <QPushButton>

using testhelpers::whenModalShown;

namespace {

// Runs the copy of a purchase bill against seeded tables and reads the result back. SetUp leaves
// the header query open on B1, copy() bundles that query, the lines query and the two callbacks
// into the request, and typeNumber() arranges the answer to the number dialog. The copy works on
// the header's current record, so a test that has moved the header must locate B1 again before it
// copies.
class BillCopyTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) "
                "VALUES ('V1', 'P01', '甲厂')");
        // B1 is approved, verified and partly paid, so each value the copy must reset starts out
        // different from its reset value. B2 is a return, which leaves N2 free for a bill of type
        // 采购入库.
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                "PROVIDER_RECORD_ID, STATUS, VERIFY_NAME, BILL_STOCK_MONEY, BILL_STTAX_SHOULD_MONEY, "
                "BILL_STOCK_PAY_MONEY, BILL_TEXT_NOTE, BILL_DATE) VALUES "
                "('B1', 'N1', '采购入库', 'V1', '已审核', '李四', 30, 35.1, 20, '急', '2024-01-02'), "
                "('B2', 'N2', '采购退货', 'V1', '未审核', '', 0, 0, 0, '', '2024-01-03')");
        // The lines get record ids 2, 4 and 6 with quantities 1, 2 and 3. The gaps make
        // renumbering visible: a copy that kept the old ids would not give 1, 2, 3.
        for (int i = 1; i <= 3; ++i)
            db.execValues("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                          "ENDPRODUCT_ID, ENDPRODUCT_NAME, DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, "
                          "DETAIL_STOCK_MONEY, CREATE_NAME, CREATE_DATE) "
                          "VALUES ('B1', ?, 'A', '品A', ?, 10, ?, '王五', '2023-12-31')",
                          {i * 2, i, i * 10});
        SetUpPurchaseBillQueries(setup, header, lines, false);
        header.SetCachedUpdates(true);
        lines.SetCachedUpdates(true);
        // The order has to be in the statement before the query opens.
        header.SQL().SetText(header.SQL().Text() + " ORDER BY A.BILL_RECORD_ID");
        header.OpenData();
        ASSERT_TRUE(header.Locate("BILL_RECORD_ID", "B1"));
    }

    // The result points at the fixture's queries and its callbacks capture the fixture, so it must
    // not outlive the test.
    TBillCopy copy(bool autoNumbering = false)
    {
        TBillCopy c;
        c.Family = TBillFamily::Purchase;
        c.Header = &header;
        c.Lines = &lines;
        c.AutoNumbering = autoNumbering;
        // The bill id is read from the header when the callback runs, not when copy() is called.
        // Once the header stands on the new bill, the same callback loads the new bill's lines.
        c.ReloadLines = [this] {
            lines.CloseData();
            lines.SetStatement(TSqlCondition(
                "SELECT * FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = ? ORDER BY DETAIL_RECORD_ID",
                {header.FieldByName("BILL_RECORD_ID")->AsString()}));
            lines.OpenData();
        };
        c.BeforeLineAppend = [this] { ScopeNextLineNumber(setup, header); };
        return c;
    }
    // Answers the number dialog with `number`.
    static void typeNumber(const QString &number)
    {
        // This must be set up before the call that opens the dialog, since that call does not
        // return until the dialog closes. The number is captured by value because the handler runs
        // after typeNumber() has returned.
        whenModalShown([number](QDialog *d) {
            auto *form = static_cast<TSetBillIDForm *>(d);
            form->QXEdit1->setText(number);
            form->Button_ok->click();
        });
    }
    int count(const char *sql) { return db.value(QString::fromUtf8(sql)).toInt(); }

    // Declared before the queries, so it is destroyed after them.
    TBillQuerySetup setup;
    TQXQuery header, lines;
};

TEST_F(BillCopyTest, TheNumberDialogRefusesEmptyAndTakenNumbers)
{
    struct Case
    {
        const char *typed, *type;
        bool accepted;
        const char *message, *number;
    };
    // Blanks are trimmed before the test: three spaces count as empty, and "  N7 " is accepted as
    // N7. A refused number still comes back from Number(), as N1 shows. A number is taken only
    // within its own bill type.
    const Case cases[] = {
        {"", "采购入库", false, "必须输入单据编号", ""},
        {"   ", "采购入库", false, "必须输入单据编号", ""},
        {"N1", "采购入库", false, "已有此单据编号,单据编号重复", "N1"},
        {"  N7 ", "采购入库", true, "", "N7"},
        {"N2", "采购入库", true, "", "N2"}, // N2 is a return's number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        TSetBillIDForm form;
        form.BillType = u8(c.type);
        form.Family = TBillFamily::Purchase;
        // Shown without exec(), so the click is handled at once and the result can be read on the
        // next line. A refused dialog keeps the initial result, which equals Rejected.
        form.show();
        form.QXEdit1->setText(QString::fromUtf8(c.typed));
        form.Button_ok->click();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted);
        // An empty message in the case means that no box may appear at all.
        EXPECT_EQ(boxes.texts(), c.message[0] ? QStringList{u8(c.message)} : QStringList());
        EXPECT_EQ(form.Number(), QString::fromLatin1(c.number));
    }
}

TEST_F(BillCopyTest, EachFamilyTestsTheNumberInItsOwnHeaderTable)
{
    db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE) "
            "VALUES ('E1', 'N5', '入库单据')");
    struct Case
    {
        TBillFamily family;
        const char *typed, *type;
        bool accepted;
    };
    // The Sale case is the sharpest: N1 with type 采购入库 does exist, but among the purchase headers,
    // so only a lookup in the family's own table accepts it. The last case is its mirror, with N5
    // stored among the in/out headers.
    const Case cases[] = {
        {TBillFamily::InOut, "N5", "入库单据", false},
        {TBillFamily::InOut, "N1", "入库单据", true}, // a purchase bill's number
        {TBillFamily::Sale, "N1", "采购入库", true},
        {TBillFamily::Purchase, "N5", "入库单据", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(int(c.family)));
        TSetBillIDForm form;
        form.BillType = u8(c.type);
        form.Family = c.family;
        form.show();
        form.QXEdit1->setText(QString::fromLatin1(c.typed));
        form.Button_ok->click();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted);
    }
}

TEST_F(BillCopyTest, TheCopyIsANewUnapprovedUnpaidBillWithAllTheLines)
{
    typeNumber(" N9 ");
    ASSERT_TRUE(CopyCurrentBill(copy())) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(boxes.texts(), QStringList{u8("单据数据复制完成")});
    // After a successful copy the header stands on the new bill, and this id selects its rows
    // below.
    const QString id = header.FieldByName("BILL_RECORD_ID")->AsString();
    ASSERT_NE(id, "B1");
    // Read from the tables rather than through the header query, whose updates are cached, so this
    // proves the copy was really written.
    auto head = db.prepare("SELECT BILL_ID, STATUS, VERIFY_NAME, BILL_STOCK_PAY_MONEY, BILL_STOCK_MONEY, "
                           "BILL_STTAX_SHOULD_MONEY, BILL_TEXT_NOTE, BILL_DATE, CREATE_NAME "
                           "FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = :B");
    head.bind("B", id);
    ASSERT_TRUE(head.step());
    QStringList row;
    for (int i = 0; i < 9; ++i)
        row << head.text(i);
    // Status, verifier and paid amount (20 to 0.0) are reset, and date and creator are new. The
    // amounts 30 and 35.1 and the note are carried over.
    EXPECT_EQ(row, QStringList({"N9", u8("未审核"), "", "0.0", "30.0", "35.1", u8("急"), "2024-03-05",
                                u8("张三")}));
    // Lines numbered anew within the copy; purchase lines keep their audit columns.
    auto st = db.prepare("SELECT DETAIL_RECORD_ID, DETAIL_STOCK_NUMBER, CREATE_NAME FROM "
                         "QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = :B ORDER BY DETAIL_RECORD_ID");
    st.bind("B", id);
    QStringList got;
    while (st.step())
        got << st.text(0) + "|" + st.text(1) + "|" + st.text(2);
    // Ids 2, 4 and 6 have become 1, 2 and 3, while 王五 stays as creator of the lines although the
    // new header names 张三.
    EXPECT_EQ(got, QStringList({u8("1|1.0|王五"), u8("2|2.0|王五"), u8("3|3.0|王五")}));
    EXPECT_EQ(lines.RecordCount(), 3);
    // The old bill is as it was.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B1'"), 3);
}

TEST_F(BillCopyTest, AutomaticNumbersNeedNoDialogAndACancelledDialogCopiesNothing)
{
    header.CloseData();
    // This sets the statement anew, so the order has to be appended again and B1 located again.
    SetUpPurchaseBillQueries(setup, header, lines, true);
    header.SQL().SetText(header.SQL().Text() + " ORDER BY A.BILL_RECORD_ID");
    header.OpenData();
    ASSERT_TRUE(header.Locate("BILL_RECORD_ID", "B1"));
    ASSERT_TRUE(CopyCurrentBill(copy(true))) << boxes.texts().join('|').toStdString();
    // The year counter's number, not the old bill's.
    EXPECT_NE(header.FieldByName("BILL_ID")->AsString(), "N1");
    EXPECT_TRUE(header.FieldByName("BILL_ID")->AsString().endsWith("1"));

    whenModalShown([](QDialog *d) { static_cast<TSetBillIDForm *>(d)->Button_Close->click(); });
    // The automatic copy left the header on the new bill.
    ASSERT_TRUE(header.Locate("BILL_RECORD_ID", "B1"));
    EXPECT_FALSE(CopyCurrentBill(copy(false)));
    // The two seeded bills and the automatic copy; the cancelled one added nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE"), 3);
}

TEST_F(BillCopyTest, AFailingThirdLineLeavesNoPartOfTheCopy)
{
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON QX_STOCK_DETAIL_TABLE "
            "WHEN NEW.BILL_RECORD_ID <> 'B1' AND NEW.DETAIL_RECORD_ID = 3 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    typeNumber("N9");
    EXPECT_FALSE(CopyCurrentBill(copy()));
    EXPECT_TRUE(boxes.texts().contains(u8("数据复制过程发生错误"))) << boxes.texts().join('|').toStdString();
    EXPECT_FALSE(boxes.texts().contains(u8("单据数据复制完成")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE"), 3);
    // The open queries must be restored as well as the tables: the header is back on B1 without
    // the failed copy's row, and the lines are B1's three.
    EXPECT_EQ(header.FieldByName("BILL_RECORD_ID")->AsString(), "B1");
    EXPECT_EQ(header.RecordCount(), 2);
    EXPECT_EQ(lines.RecordCount(), 3);
}

TEST_F(BillCopyTest, NoCurrentBillIsRefused)
{
    header.CloseData();
    // The condition 1 = 0 gives an open query with the usual columns and no record, though both
    // bills are still stored.
    header.SQL().SetText("SELECT A.*, B.PROVIDER_ID, B.PROVIDER_NAME, B.PROVIDER_RELATION_NAME, "
                         "B.PROVIDER_PHONE, B.PROVIDER_ADD FROM QX_STOCK_MASTER_TABLE A INNER JOIN "
                         "QX_PROVIDER_TABLE B ON A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID WHERE 1 = 0");
    header.OpenData();
    // No answer to the number dialog is prepared, because the refusal comes before a number is
    // asked for.
    EXPECT_FALSE(CopyCurrentBill(copy()));
    EXPECT_EQ(boxes.texts(), QStringList{u8("没有当前单据，不能进行复制")});
}

} // namespace
