// Printing on a fresh installation without a system printer, one print key after the other:
// each window opened from the main window's command (or a register's button), its print run
// through the first-run template onto the PDF output, and the PDF read back: its rows and
// totals are there, no caption in braces or brackets is left, and the PDF bears the
// template's title.
#include "report/template/FreshInstallation.h"

#include "analysis/ledger/counts/EndproductCheckFormUnit.h"
#include "analysis/queries/members/LineQueryFormsUnit.h"
#include "analysis/summaries/TypeSumFormUnit.h"
#include "bills/entry/BillEntryFormUnit.h"
#include "bills/lists/members/SelectClientSellFormUnit.h"
#include "bills/lists/members/IntoOutEndproductFormUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "bills/lists/members/SelectProviderStockFormUnit.h"
#include "payments/windows/PayMoneyFormUnit.h"
#include "payments/windows/SelectPayMoneyEditFormUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "platform/data/DataSet.h"
#include "registers/clients/ClientFormUnit.h"
#include "subrecords/lists/SubrecordListFormUnit.h"
#include "registers/employees/EmployeeFormUnit.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/points/ClientGiftFormUnit.h"
#include "registers/providers/ProviderFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/preview/PreviewPdf.h"
#include "subrecords/quotes/QuoteFormUnit.h"
#include "subrecords/quotes/SelectQuoteFormUnit.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// The captions and titles here are UTF-8 literals. QLatin1String would turn each Chinese character
// into several wrong ones, so it is used only for the ASCII keys and table names.
QString u(const char *s) { return QString::fromUtf8(s); }

// mkpath also creates missing parent directories and succeeds when the directory is already there,
// so each case can ask for its path without any preparation.
QString outputPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(DUZAZOR_TEST_OUTPUT_DIR));
    return QDir(QStringLiteral(DUZAZOR_TEST_OUTPUT_DIR)).filePath(name);
}

// Declared ahead because TPrintCase::Run names the fixture in its signature, while the fixture's
// definition only follows below. A reference parameter needs no complete type.
class FreshPrintKeysTest;
using TPrintAction = std::function<void(QWidget *)>;

// What a print key's case does: opens its window and runs `print` where the window's print
// button is pressed (the chooser's answer is on its way by then).
struct TPrintCase
{
    // Used for the failure trace and the PDF's file name; it is not compared with anything the
    // window reports. It need not be unique: SelectSellEndproduct appears twice with different
    // titles.
    const char *key;
    // Must match a caption in the chooser exactly. The same string is then expected as the
    // proposed file name (with ".pdf") and as the PDF's own title.
    const char *title; // the first-run template chosen
    using Run = std::function<void(FreshPrintKeysTest &, const TPrintAction &print)>;
    // Has to call `print` before it returns: the action refers to local variables of the test
    // loop's current pass.
    Run run;
    // Each string must occur somewhere in the PDF's text; neither order nor position is checked.
    QStringList texts;
    QStringList totalLine; // empty: no total expected
};

// SetUp fills the database once and all cases print from those rows, so a changed amount there has
// to be followed in the expected sums of kCases.
class FreshPrintKeysTest : public FreshInstallationTest
{
public:
    // Borrowed, not owned: the test loop holds the window in `form`, sets this before a case runs
    // and nulls it once the window is closed. `open` dereferences it, so it works only in between.
    TMainForm *main = nullptr;

    void SetUp() override
    {
        FreshInstallationTest::SetUp();
        // A fatal failure in the base's SetUp leaves only that function. Without this check the
        // inserts below would still run on a database that may not be ready.
        if (HasFatalFailure())
            return;
        // V1, and K1 below, are the record ids by which payments, bills, contacts and quotes refer
        // to their partner. P01 and C01 are the numbers the printed pages are searched for.
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID, STATUS) VALUES ('V1', 'P01', '江南五金厂', 'G001', '已审核')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
                "CLIENT_REGION_ID, STATUS) VALUES ('K1', 'C01', '南山文具店', 'G001', '已审核')");
        // One statement serves both payment tables: STOCK gives QX_STOCK_PAY_MONEY_TABLE with
        // PROVIDER_RECORD_ID 'V1', SELL gives QX_SELL_PAY_MONEY_TABLE with CLIENT_RECORD_ID 'K1'.
        for (const char *family : {"STOCK", "SELL"}) {
            const bool stock = QLatin1String(family) == QLatin1String("STOCK");
            const QString partner = stock ? QStringLiteral("PROVIDER") : QStringLiteral("CLIENT");
            const QString record = stock ? QStringLiteral("V1") : QStringLiteral("K1");
            int n = 0;
            // Two payments per partner make the total a real sum: 120.50 + 79.50 = 200.00, which
            // equals neither row. They become FK0001 and FK0002 in both families; the record ids
            // differ, as in RSTOCK1 and RSELL1.
            for (const double money : {120.5, 79.5}) {
                ++n;
                // Table and column names cannot be bound as parameters, so they are put into the
                // text through %1 and %2; the values go through the question marks.
                db.execValues(QStringLiteral("INSERT INTO QX_%1_PAY_MONEY_TABLE (%2_RECORD_ID, %1_PAY_RECORD_ID, "
                                             "%1_PAY_ID, %2_REGION_ID, %1_PAY_DATE, %1_PAY_MONEY, "
                                             "%1_PAY_TEXT_FIELD1, %1_PAY_EMPLOYEE_NAME, STATUS) "
                                             "VALUES (?, ?, ?, 'G001', '2024-03-06', ?, '预付货款', '张三', '未审核')")
                                  .arg(QLatin1String(family), partner),
                              {record, QStringLiteral("R%1%2").arg(QLatin1String(family)).arg(n),
                               QStringLiteral("FK000%1").arg(n), money});
            }
        }
        // 2 pieces at 15 give the 30 that the gift case expects as its total 30.00.
        db.exec("INSERT INTO QX_CLIENT_GIFT_TABLE (GIFT_ID, CLIENT_RECORD_ID, GIFT_DATE, GIFT_NAME, "
                "GIFT_PRICE, GIFT_NUMBER, GIFT_MONEY, STATUS) VALUES ('ZS0001', 'K1', '2024-03-07', "
                "'台历', 15, 2, 30, '未赠送')");
        // The header's 96 has to agree with the bill's single line inserted at the end of SetUp, 8
        // at 12. The bill list prints the header's money, the bill itself its lines.
        db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                "CLIENT_REGION_ID, CLIENT_RECORD_ID, STATUS, BILL_DATE, BILL_SELL_MONEY, "
                "BILL_SELL_SHOULD_MONEY, BILL_SETAX_SHOULD_MONEY, BILL_SELL_PAY_MONEY) "
                "VALUES ('S1', 'XS0001', '销售出库', 'G001', 'K1', '未审核', '2024-03-08', 96, 96, 96, 0)");
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                "PROVIDER_REGION_ID, PROVIDER_RECORD_ID, STATUS, BILL_DATE, BILL_STOCK_MONEY, "
                "BILL_STOCK_SHOULD_MONEY, BILL_STTAX_SHOULD_MONEY, BILL_STOCK_PAY_MONEY) "
                "VALUES ('B1', 'CG0001', '采购入库', 'G001', 'V1', '未审核', '2024-03-05', 96, 96, 96, 0)");
        db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, "
                "COMPANY_ID, EMPLOYEE_ORDER_ID) VALUES ('E1', '00001', '李四', 'G001', 1)");
        db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('盒', 0)");
        // The stock of 10 matters for the product register: with the sale price of 15 set further
        // down, its case expects 150.00.
        db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_NUMBER) VALUES ('PA', '202600000001', "
                "'不锈钢螺丝', '十字6mm', '盒', 10)");
        // This '001' is an in/out type and is unrelated to the product type '001' in the detail
        // rows, which analysisRows names. The in/out cases tell them apart by the printed names
        // 赠品入库 and 五金配件.
        db.exec("INSERT INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) "
                "VALUES ('001', '赠品入库', 'G001', 1)");
        db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, INTO_TYPE_ID, "
                "STATUS, BILL_DATE, BILL_INTO_MONEY, BILL_INTO_TAX_MONEY, BILL_INT_TAX_SHOULD_MONEY) "
                "VALUES ('I1', 'RK0001', '入库单据', '001', '未审核', '2024-03-09', 60, 0, 60)");
        // 5 at 12 make 60, the same as the header's BILL_INTO_MONEY, so the list, the bill and the
        // in/out analysis windows all expect 60.00. Unlike the sale and purchase lines, this one
        // gets its product type at once.
        db.exec("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, "
                "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, "
                "DETAIL_INTO_PRICE, DETAIL_INTO_MONEY, DETAIL_I_TAX_SHOULD_MONEY) VALUES ('I1', 1, '001', "
                "'202600000001', '不锈钢螺丝', '十字6mm', '盒', 5, 12, 60, 60)");
        db.exec("INSERT INTO QX_CLIENT_TRUCK_TABLE (CLIENT_RECORD_ID, TRUCK_RECORD_ID, TRUCK_NAME, STATUS) "
                "VALUES ('K1', 'T1', '赵六', '未审核')");
        db.exec("INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID, DEMAND_ID, DEMAND_NAME, "
                "STATUS) VALUES ('K1', 'A1', 'N1', '回访', '未审核')");
        db.exec("INSERT INTO QX_PROVIDER_TRUCK_TABLE (PROVIDER_RECORD_ID, TRUCK_RECORD_ID, TRUCK_NAME, STATUS) "
                "VALUES ('V1', 'T2', '钱七', '未审核')");
        db.exec("INSERT INTO QX_PROVIDER_DEMAND_TABLE (PROVIDER_RECORD_ID, DEMAND_RECORD_ID, DEMAND_ID, "
                "DEMAND_NAME, STATUS) VALUES ('V1', 'A2', 'N2', '送样', '未审核')");
        // The product's sale price, and the partners' price quotes (printed from the quote
        // windows and the partners' lists).
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_SELL_PRICE = 15 WHERE ENDPRODUCT_RECORD_ID = 'PA'");
        // The quote totals add up the price column as well as the quantities: 12.5 + 3.5 = 16.00
        // and 40 + 60 = 100.00.
        db.exec("INSERT INTO QX_CLIENT_ENDPRODUCT_TABLE (CLIENT_QUOTE_ID, CLIENT_RECORD_ID, ENDPRODUCT_QUOTE_DATE, "
                "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_QUOTE_PRICE, "
                "ENDPRODUCT_QUOTE_NUMBER) VALUES ('Q1', 'K1', '2024-03-11', '不锈钢螺丝', '十字6mm', '盒', 12.5, 40), "
                "('Q2', 'K1', '2024-03-12', '铜螺母', 'M6', '盒', 3.5, 60)");
        // Chosen to give sums other than the client's: 9.8 + 2.2 = 12.00 and 100 + 150 = 250.00. A
        // client's quotes printed for a provider would therefore fail.
        db.exec("INSERT INTO QX_PROVIDER_ENDPRODUCT_TABLE (PROVIDER_QUOTE_ID, PROVIDER_RECORD_ID, "
                "ENDPRODUCT_QUOTE_DATE, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                "ENDPRODUCT_QUOTE_PRICE, ENDPRODUCT_QUOTE_NUMBER) VALUES ('Q3', 'V1', '2024-03-04', '不锈钢螺丝', "
                "'十字6mm', '盒', 9.8, 100), ('Q4', 'V1', '2024-03-05', '铜螺母', 'M6', '盒', 2.2, 150)");
        // Counted 8 against 10 expected gives -2, and at 12 each -24, so this case also covers a
        // negative total, -24.00.
        db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, CHECK_DATE, ENDPRODUCT_ID, "
                "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, BEHOVE_NUMBER, FACT_NUMBER, "
                "CHECK_NUMBER, CHECK_MONEY, STATUS) VALUES ('PD0001', '2024-03-10', '202600000001', "
                "'不锈钢螺丝', '十字6mm', '001', 10, 8, -2, -24, '未审核')");
        // A code of twelve digits and a specification of characters, digits and letters.
        for (const char *table : {"SELL", "STOCK"})
            db.execValues(QStringLiteral("INSERT INTO QX_%1_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                                         "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                                         "DETAIL_%1_NUMBER, DETAIL_%1_PRICE, DETAIL_%1_MONEY, "
                                         "DETAIL_%1_SHOULD_MONEY) VALUES (?, 1, '202600000001', "
                                         "'不锈钢螺丝', '十字6mm', '盒', 8, 12, 96, 96)")
                              .arg(QLatin1String(table)),
                          {QLatin1String(table) == QLatin1String("SELL") ? "S1" : "B1"});
    }

    // A window of the main window's command; what it asks at its show (a find, a sort order)
    // is answered with "全部数据" or "确定".
    template <class W>
    W *open(const char *caption)
    {
        // A dialog asked for by the command runs its own event loop inside `command`, which does
        // not return until the dialog is closed. Only a timer firing in that loop can press the
        // button, and it repeats because one command may ask more than once.
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [] {
            // With no modal widget the cast yields null and the tick does nothing. "确定" is tried
            // only if the first click reports failure, so a dialog having both buttons is answered
            // with all data.
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                if (!testhelpers::clickButton(d, u("全部数据")))
                    testhelpers::clickButton(d, u("确定"));
        });
        answer.start();
        command(*main, caption);
        answer.stop();
        // The search finds the first W below the main window. It cannot pick up a window of an
        // earlier case, because each case gets its own main window. The result stays owned by its
        // parent.
        W *w = main->findChild<W *>();
        // A non-fatal check, so null can be returned; callers have to test for it. The message
        // adds the texts of the boxes shown, which often tell why no window came.
        EXPECT_TRUE(w) << caption << " " << boxes.texts().join('/').toStdString();
        return w;
    }

    // The entry window of the list's current bill, its print pressed there.
    static void printBill(QWidget *list, const std::function<void(QWidget *)> &print)
    {
        // Set up before the click on "编辑", since that click returns only after the modal entry
        // window has closed. The last argument reports whether the bill's DetailQuery exists and
        // is open, so that the print is not pressed on a bill still without lines.
        testhelpers::whenModalShownAs<TBillEntryForm>(
            [print](TBillEntryForm *bill) {
                print(bill);
                // Ends the entry window's modal loop; without it the click on "编辑" below would
                // never return.
                bill->reject();
            },
            10000, [](TBillEntryForm *bill) { return bill->DetailQuery && bill->DetailQuery->Active(); });
        EXPECT_TRUE(testhelpers::clickButton(list, u("编辑")));
        testhelpers::processEvents();
    }

    // A register's window of its current partner (payments, contacts, affairs), their print
    // pressed there; what that window asks at its show is answered as `open` does.
    template <class W = TSelectPayMoneyEditForm>
    static void printPartnerWindow(QWidget *partners, const char *button,
                                     const std::function<void(QWidget *)> &print)
    {
        // Has to outlive the callback below, which holds it by reference. It does, because the
        // click that opens W blocks in this function until W is rejected.
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // W is skipped because it becomes the active modal widget itself once shown, and
            // pressing a "确定" of its own could close it before its print is pressed.
            if (d && !qobject_cast<W *>(d) && !testhelpers::clickButton(d, u("全部数据")))
                testhelpers::clickButton(d, u("确定"));
        });
        testhelpers::whenModalShownAs<W>([print, &answer](W *w) {
            // Stopped before printing: the template chooser is also a modal dialog other than W,
            // and a further tick could press a button in it.
            answer.stop();
            testhelpers::processEvents();
            print(w);
            w->reject();
        });
        // Started only when the callback is in place and before the click, since the question may
        // come up before W does.
        answer.start();
        EXPECT_TRUE(testhelpers::clickButton(partners, u(button)));
        testhelpers::processEvents();
        // Covers the run in which W never appeared and its callback could not stop the timer.
        answer.stop();
    }
};

// Null means `open` has already recorded a failure. Skipping the print also leaves the case's
// `chosen` false, so the case is reported twice but does not crash.
void printList(QWidget *w, const std::function<void(QWidget *)> &print)
{
    if (w)
        print(w);
}


// ---- The analysis windows (line queries, summaries, statistics, partner sums) ----------------

// The lines' product type and the summary's dialogs: what the analysis cases add to the rows
// every case has.
void analysisRows()
{
    // Runs once per analysis case while SetUp runs once for the whole test, so it must be
    // repeatable: the insert ignores an existing row and the update writes the same value again.
    // The rows stay for the cases that follow.
    db::Database &db = db::Database::instance();
    db.exec("INSERT OR IGNORE INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, PRIOR_ID, "
              "ENDPRODUCT_TYPE_NAME, ORDER_ID) VALUES ('001', 'G001', '五金配件', 1)");
    // SetUp leaves the sale and purchase lines without a product type; the sums by type need it to
    // show them under 五金配件.
    for (const char *table : {"QX_SELL_DETAIL_TABLE", "QX_STOCK_DETAIL_TABLE"})
        db.exec(QStringLiteral("UPDATE %1 SET ENDPRODUCT_TYPE_ID = '001'").arg(QLatin1String(table)));
}

// A click whose dialogs (a find, a sort order) are answered as `open` answers them.
void clickAnswered(QWidget *window, const char *button)
{
    // Unlike printPartnerWindow, no window type is left out here. `window` must therefore not be
    // the active modal dialog itself, or the timer would press its buttons too.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            if (!testhelpers::clickButton(d, u("全部数据")))
                testhelpers::clickButton(d, u("确定"));
    });
    answer.start();
    EXPECT_TRUE(testhelpers::clickButton(window, u(button)));
    testhelpers::processEvents();
    answer.stop();
}

// An analysis window of the main window's command printed as it opens.
template <class W>
TPrintCase::Run analysisWindow(const char *caption, const char *mode = nullptr)
{
    // Only the two pointers are captured, which is enough because string literals live as long as
    // the program. Nothing touches the database or a window until the case runs.
    return [caption, mode](FreshPrintKeysTest &t, const TPrintAction &print) {
        // The rows go in before the window opens, so that whatever it loads at its opening already
        // includes them.
        analysisRows();
        W *w = t.open<W>(caption);
        if (!w)
            return;
        // Without a mode the window is printed as it opens, for the summaries by product type.
        // "按产品名称汇总" switches to sums per product, and the expected row changes from 五金配件 to
        // kProductRow.
        if (mode)
            clickAnswered(w, mode);
        print(w);
    };
}

// These lists must stay above kCases: objects of one source file are initialized in the order of
// their definition, and the table copies them.
const QStringList kPurchaseLine{"CG0001", "2024-03-05", "江南五金厂", "202600000001", "不锈钢螺丝"};
const QStringList kSaleLine{"XS0001", "2024-03-08", "南山文具店", "202600000001", "不锈钢螺丝"};
const QStringList kInOutLine{"RK0001", "2024-03-09", "202600000001", "不锈钢螺丝", "十字6mm"};
const QStringList kProductRow{"202600000001", "不锈钢螺丝"};
// Quantity 8.00 and two money columns of 96.00 each, from the single line of 8 at 12. Purchases
// and sales carry the same figures, so both share this list.
const QStringList kLineSums{"合计", "8.00", "96.00", "96.00"};

// The partner's name is left out because purchases and sales share this list. The payment
// management cases append it; the windows opened from a partner's register use the list as it is.
const QStringList kPayments{"FK0001", "2024-03-06", "预付货款", "120.50", "79.50", "张三"};

// Each entry gives key, title, run, texts and total line. Cases with the same key differ in the
// template chosen or in the window that prints it.
const TPrintCase kCases[] = {
    {"StockPayMoneyForm", "产品采购付款明细",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         // Purchases and sales use the same window class, so only the caption of the command
         // decides which payments are shown. The partner's name in the expected texts proves the
         // right one opened.
         printList(t.open<TPayMoneyForm>("产品采购付款管理"), print);
     },
     kPayments + QStringList{"江南五金厂"}, {"合计", "200.00"}},
    {"SellPayMoneyForm", "产品销售收款明细",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TPayMoneyForm>("产品销售收款管理"), print);
     },
     kPayments + QStringList{"南山文具店"}, {"合计", "200.00"}},
    {"SelectProviderStockMney", "厂商产品采购付款报表",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *w = t.open<TProviderForm>("厂商资料录入编辑"))
             FreshPrintKeysTest::printPartnerWindow(w, "采购付款资料", print);
     },
     kPayments, {"合计", "200.00"}},
    {"SelectClientSellMneyEdit", "客户产品销售收款报表",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *w = t.open<TClientForm>("客户资料录入编辑"))
             FreshPrintKeysTest::printPartnerWindow(w, "销售收款资料", print);
     },
     kPayments, {"合计", "200.00"}},
    {"ClientFormMaster", "客户资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TClientForm>("客户资料录入编辑"), print);
     },
     {"客户编号", "客户名称", "C01", "南山文具店"}, {}},
    {"ProviderFormMaster", "厂商资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TProviderForm>("厂商资料录入编辑"), print);
     },
     {"厂商编号", "厂商名称", "P01", "江南五金厂"}, {}},
    {"ClientGiftForm", "客户礼品赠送资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TClientGiftForm>("客户礼品赠送管理"), print);
     },
     {"客户编号", "客户名称", "ZS0001", "C01", "南山文具店", "台历"}, {"合计", "30.00"}},
    // A sale bill from the client's own sale bills prints the client.
    {"SelectSellEndproduct", "产品销售出货单",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         auto *clients = t.open<TClientForm>("客户资料录入编辑");
         if (!clients)
             return;
         // Three modal windows nest here: the client's bill list, the bill and the template
         // chooser. They close from the inside out, the bill in printBill and then the list,
         // before the click on "产品销售资料" can return.
         testhelpers::whenModalShownAs<TSelectClientSellForm>([print](TSelectClientSellForm *own) {
             FreshPrintKeysTest::printBill(own, print);
             own->reject();
         });
         EXPECT_TRUE(testhelpers::clickButton(clients, u("产品销售资料")));
         testhelpers::processEvents();
     },
     {"XS0001", "南山文具店", "202600000001", "十字6mm", "不锈钢螺丝"}, {"合计", "96.00"}},
    // The purchase bill's cells hold the whole code and specification.
    {"SelectStockEndproduct", "产品采购入库单",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *list = t.open<TStockEndproductForm>("产品采购单据管理"))
             FreshPrintKeysTest::printBill(list, print);
     },
     {"CG0001", "江南五金厂", "202600000001", "十字6mm", "不锈钢螺丝"}, {"合计", "96.00"}},
    // The return templates of the same keys, chosen for the same bills.
    {"SelectSellEndproduct", "产品销售退货单",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *list = t.open<TSellEndproductForm>("产品销售单据管理"))
             FreshPrintKeysTest::printBill(list, print);
     },
     {"XS0001", "南山文具店", "202600000001", "十字6mm", "不锈钢螺丝"}, {"合计", "96.00"}},
    {"SelectStockEndproduct", "产品采购退货单",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *list = t.open<TStockEndproductForm>("产品采购单据管理"))
             FreshPrintKeysTest::printBill(list, print);
     },
     {"CG0001", "江南五金厂", "202600000001", "十字6mm", "不锈钢螺丝"}, {"合计", "96.00"}},
    // The bill lists print their bills' headers and the money summed.
    {"StockEndproductForm", "产品采购单据",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TStockEndproductForm>("产品采购单据管理"), print);
     },
     {"CG0001", "2024-03-05", "江南五金厂"}, {"合计", "96.00"}},
    {"SellEndproductForm", "产品销售单据",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TSellEndproductForm>("产品销售单据管理"), print);
     },
     {"XS0001", "2024-03-08", "南山文具店"}, {"合计", "96.00"}},
    {"EmployeeFormMaster", "员工资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TEmployeeForm>("公司员工资料录入编辑"), print);
     },
     {"00001", "李四"}, {}},
    {"IntoOutEndproductForm", "产品入出库单据资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TIntoOutEndproductForm>("产品入出库单据管理"), print);
     },
     {"RK0001", "2024-03-09", "赠品入库"}, {"合计", "60.00"}},
    {"SelectIntoOutEndproduct", "产品入库单",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *list = t.open<TIntoOutEndproductForm>("产品入出库单据管理"))
             FreshPrintKeysTest::printBill(list, print);
     },
     {"RK0001", "202600000001", "十字6mm", "不锈钢螺丝"}, {"合计", "60.00"}},
    {"SelectIntoOutEndproduct", "产品出库单",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         // The bill is the incoming RK0001, put through the outgoing template. Only its number and
         // product texts are checked, with no total.
         if (auto *list = t.open<TIntoOutEndproductForm>("产品入出库单据管理"))
             FreshPrintKeysTest::printBill(list, print);
     },
     {"RK0001", "202600000001", "十字6mm", "不锈钢螺丝"}, {}},
    // The partner's contacts and affairs under the partner's number and name.
    {"SelectClientTruckForm", "客户联系人员资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         // Contacts and affairs share TSubrecordListForm; the button pressed decides which of them
         // it lists, and the name 赵六 or 回访 shows which one came.
         if (auto *w = t.open<TClientForm>("客户资料录入编辑"))
             FreshPrintKeysTest::printPartnerWindow<TSubrecordListForm>(w, "客户联系人员", print);
     },
     {"C01", "南山文具店", "赵六"}, {}},
    {"SelectClientDemandForm", "客户相关事物资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *w = t.open<TClientForm>("客户资料录入编辑"))
             FreshPrintKeysTest::printPartnerWindow<TSubrecordListForm>(w, "客户相关事物", print);
     },
     {"C01", "南山文具店", "回访"}, {}},
    {"SelectProviderTruckForm", "供货厂商联系人员资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *w = t.open<TProviderForm>("厂商资料录入编辑"))
             FreshPrintKeysTest::printPartnerWindow<TSubrecordListForm>(w, "厂商联系人员", print);
     },
     {"P01", "江南五金厂", "钱七"}, {}},
    {"SelectProviderDemandForm", "供货厂商相关事物资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *w = t.open<TProviderForm>("厂商资料录入编辑"))
             FreshPrintKeysTest::printPartnerWindow<TSubrecordListForm>(w, "厂商相关事物", print);
     },
     {"P01", "江南五金厂", "送样"}, {}},
    // A client's own sale bills.
    {"ShowClientSellFindForm", "客户产品销售单据资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         // The same window as in the first SelectSellEndproduct case, but here the list of bills
         // itself is printed and no bill is opened.
         if (auto *w = t.open<TClientForm>("客户资料录入编辑"))
             FreshPrintKeysTest::printPartnerWindow<TSelectClientSellForm>(w, "产品销售资料", print);
     },
     {"销售出库", "XS0001", "2024-03-08"}, {"合计", "96.00"}},
    // ---- The analysis windows' keys: lines, sums of the product types and of the products,
    // sums per partner and per in/out type; each row and the sums of its amounts and quantities.
    {"StockProviderRegion", "产品采购明细", analysisWindow<TLineQueryForm>("产品采购分区查询管理"),
     kPurchaseLine, {"合计", "8.00", "96.00", "96.00"}},
    {"StockEndproductTypeQuery", "产品采购明细", analysisWindow<TLineQueryForm>("产品采购分类查询管理"),
     kPurchaseLine, {"合计", "8.00", "96.00", "96.00"}},
    {"SellEndproductTypeQuery", "产品销售明细", analysisWindow<TLineQueryForm>("产品销售分类查询管理"),
     kSaleLine, {"合计", "8.00", "96.00", "96.00"}},
    {"SellClientRegionQuery", "产品销售明细", analysisWindow<TLineQueryForm>("产品销售分区查询管理"),
     {"XS0001", "2024-03-08", "南山文具店", "五金配件", "202600000001"}, {"合计", "8.00", "96.00", "96.00"}},
    {"IntoOutEndproductQuery", "产品入出库明细", analysisWindow<TLineQueryForm>("产品入出库明细查询管理"),
     kInOutLine + QStringList{"赠品入库"}, {"合计", "5.00", "60.00"}},
    {"IntoOutTypeQueryForm", "产品入出库明细报表", analysisWindow<TLineQueryForm>("产品入出库分类查询管理"),
     kInOutLine + QStringList{"五金配件"}, {"合计", "5.00", "60.00"}},
    {"StockPayMoneySumForm", "产品采购付款统计报表", analysisWindow<TLineQueryForm>("产品采购付款统计报表"),
     {"P01", "江南五金厂", "200.00"}, {"合计", "200.00"}},
    {"SellPayMoneySumForm", "产品销售收款统计报表", analysisWindow<TLineQueryForm>("产品销售收款统计报表"),
     {"C01", "南山文具店", "200.00"}, {"合计", "200.00"}},
    {"SellClientSumForm", "产品销售单据统计报表", analysisWindow<TLineQueryForm>("产品销售单据统计报表"),
     {"C01", "南山文具店", "96.00"}, {"合计", "96.00", "96.00"}},
    {"IntOutBillSumForm", "产品入出库单据统计报表", analysisWindow<TLineQueryForm>("产品入出库单据统计报表"),
     {"赠品入库", "60.00"}, {"合计", "60.00"}},
    {"1StockEndproductTypeSum", "产品采购分类统计", analysisWindow<TTypeSumForm>("产品采购分类统计报表"),
     {"五金配件"}, kLineSums},
    {"2StockEndproductTypeSum", "产品采购数据统计报表",
     analysisWindow<TTypeSumForm>("产品采购分类统计报表", "按产品名称汇总"), kProductRow, kLineSums},
    {"1StockEndproductTypeSum", "产品采购分类统计报表", analysisWindow<TTypeSumForm>("产品采购分区统计报表"),
     {"五金配件"}, kLineSums},
    {"2StockEndproductTypeSum", "产品采购数据统计报表",
     analysisWindow<TTypeSumForm>("产品采购分区统计报表", "按产品名称汇总"), kProductRow, kLineSums},
    {"1SellEndproductTypeSum", "产品销售分类统计", analysisWindow<TTypeSumForm>("产品销售分类统计报表"),
     {"五金配件"}, kLineSums},
    {"2SellEndproductTypeSum", "产品销售数据统计报表",
     analysisWindow<TTypeSumForm>("产品销售分类统计报表", "按产品名称汇总"), kProductRow, kLineSums},
    {"1SellClientRegionSum", "产品销售分类统计报表", analysisWindow<TTypeSumForm>("产品销售分区统计报表"),
     {"五金配件"}, kLineSums},
    {"2SellClientRegionSum", "产品销售数据统计报表",
     analysisWindow<TTypeSumForm>("产品销售分区统计报表", "按产品名称汇总"), kProductRow, kLineSums},
    {"IntOutSumForm1", "产品入出库明细统计报表", analysisWindow<TTypeSumForm>("产品入出库明细统计报表"),
     {"五金配件"}, {"合计", "5.00", "60.00"}},
    {"IntOutSumForm2", "产品入出库统计报表",
     analysisWindow<TTypeSumForm>("产品入出库明细统计报表", "按产品名称汇总"), kProductRow, {"合计", "5.00", "60.00"}},
    {"IntOutTypeSumForm1", "产品入出库分类统计报表", analysisWindow<TTypeSumForm>("产品入出库分类统计报表"),
     {"五金配件"}, {"合计", "5.00", "60.00"}},
    {"IntOutTypeSumForm2", "产品入出库统计报表",
     analysisWindow<TTypeSumForm>("产品入出库分类统计报表", "按产品名称汇总"), kProductRow, {"合计", "5.00", "60.00"}},
    // ---- The end of the analysis windows' keys.
    {"EndproductCheckForm", "库房产品盘点报表",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TEndproductCheckForm>("库存产品盘点资料管理"), print);
     },
     {"PD0001", "202600000001", "不锈钢螺丝", "十字6mm"}, {"合计", "-24.00"}},
    // The product register, the partners' price quotes and a provider's own purchase bills.
    {"EndProductForm", "产品资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         // 150.00 is the stock of 10 at the sale price of 15. It is checked as a text in the row,
         // since this case expects no total line.
         printList(t.open<TEndProductForm>("库存产品资料录入编辑"), print);
     },
     {"202600000001", "不锈钢螺丝", "十字6mm", "盒", "15", "150.00"}, {}},
    {"ClientEndproductForm", "产品销售报价资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TClientEndproductForm>("销售产品报价管理"), print);
     },
     {"2024-03-11", "C01", "南山文具店", "不锈钢螺丝", "十字6mm", "铜螺母", "12.50", "40.00"}, {"合计", "16.00", "100.00"}},
    {"ProviderEndproduct", "厂商产品报价资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         printList(t.open<TProviderEndproductForm>("厂商产品报价管理"), print);
     },
     {"2024-03-04", "P01", "江南五金厂", "不锈钢螺丝", "铜螺母", "9.80", "100.00"}, {"合计", "12.00", "250.00"}},
    {"SelectClientEndProduct", "产品销售报价资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *w = t.open<TClientForm>("客户资料录入编辑"))
             FreshPrintKeysTest::printPartnerWindow<TSelectClientEndProductForm>(w, "产品销售报价", print);
     },
     {"C01", "南山文具店", "2024-03-11", "不锈钢螺丝", "铜螺母", "12.50"}, {"合计", "16.00", "100.00"}},
    {"SelectProviderEndProd", "供货厂商产品报价资料",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *w = t.open<TProviderForm>("厂商资料录入编辑"))
             FreshPrintKeysTest::printPartnerWindow<TSelectProviderEndProductForm>(w, "厂商产品报价", print);
     },
     {"P01", "江南五金厂", "2024-03-04", "不锈钢螺丝", "铜螺母", "9.80"}, {"合计", "12.00", "250.00"}},
    {"ShowProviderStockFindForm", "厂商产品采购单据",
     [](FreshPrintKeysTest &t, const TPrintAction &print) {
         if (auto *w = t.open<TProviderForm>("厂商资料录入编辑"))
             FreshPrintKeysTest::printPartnerWindow<TSelectProviderStockForm>(w, "产品采购资料", print);
     },
     {"采购入库", "CG0001", "2024-03-05"}, {"合计", "96.00"}},
};

TEST_F(FreshPrintKeysTest, EveryPrintKeyPrintsItsRowsAndTotalsToAPdfNamedAfterItsReport)
{
    // Both tools are needed only to read the PDF back. Without them each case still runs up to the
    // checks of the chooser, the file name and the message boxes.
    const bool tools = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
                       !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
    for (const TPrintCase &c : kCases) {
        SCOPED_TRACE(c.key);
        // A new main window for each case keeps windows of earlier cases out of `open`'s search;
        // the database rows are shared.
        auto form = mainWindow();
        main = form.get();
        // The boxes are counted per case, so those of an earlier case must not carry over.
        boxes.clear();
        const QString pdf = outputPath(QStringLiteral("fresh_key_%1.pdf").arg(QLatin1String(c.key)));
        // Repeated keys lead to the same path, and an earlier run may have left a file there.
        // Without removing it, an old PDF could be read as this case's output.
        QFile::remove(pdf);
        TPdfDialogSeen seen;
        QStringList titles;
        bool chosen = false;
        c.run(*this, [&](QWidget *window) {
            // Set up before "打印" is clicked, as the chooser is modal. Capturing by reference is
            // fine, because the click returns only after the chooser has closed, while the locals
            // still exist.
            testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
                // Created ahead of the early return, so that it covers that way out as well. A
                // chooser left open would keep the click on "打印" from ever returning.
                const testhelpers::DialogClosing closing{chooser};
                // Filled in item order, so a title's position in the list is also the index of its
                // radio button. The full list serves the failure message when the title is not
                // offered.
                for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
                    titles << chooser->RadioGroup->Item(i);
                const int index = int(titles.indexOf(u(c.title)));
                if (index < 0)
                    return;
                chosen = true;
                chooser->RadioGroup->Button(index)->click();
                // Has to come before the click on Button_Preview, which starts the preview that
                // this call prepares for.
                PrintPreviewToPdf(pdf, seen);
                chooser->Button_Preview->click();
            });
            EXPECT_TRUE(testhelpers::clickButton(window, u("打印")));
            testhelpers::processEvents();
        });
        // Closes the windows the case left open. isWindow passes over widgets embedded in the main
        // window, and findChildren returns a list of its own, so closing does not disturb the
        // loop.
        for (QWidget *open : main->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (open->isWindow() && open->isVisible())
                open->close();
        testhelpers::processEvents();
        main->close();
        testhelpers::processEvents();
        // `form` keeps the window alive to the end of this pass, but nothing below may use it any
        // more.
        main = nullptr;
        EXPECT_TRUE(chosen) << titles.join('|').toStdString();
        EXPECT_TRUE(seen.shown);
        // Only the end is compared, as the proposed name may carry a directory in front.
        EXPECT_TRUE(seen.presetFile.endsWith(u(c.title) + QStringLiteral(".pdf"))) << seen.presetFile.toStdString();
        // A message box of any kind fails the case, even if a PDF was written.
        EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
        if (!tools)
            continue;
        const QString text = PdfText(pdf);
        // A fatal check: with no text to read the whole test ends here and the remaining cases do
        // not run, unlike the EXPECT checks, which let the loop go on.
        ASSERT_FALSE(text.isEmpty()) << "no PDF written";
        for (const QString &part : c.texts)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        if (!c.totalLine.isEmpty()) {
            EXPECT_TRUE(PdfLineHolds(text, c.totalLine)) << text.toStdString();
        }
        // Matches a complete pair such as {x} or [x], even across line breaks, but not a lone
        // brace. Rows added to SetUp must therefore contain no bracketed text, or they would be
        // taken for unfilled captions.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\{[^}]*\\}|\\[[^\\]]*\\]"))))
            << text.toStdString();
        EXPECT_EQ(PdfTitle(pdf), u(c.title));
    }
    // Comes after the loop, so the checks that need no tools have all been made and their failures
    // still count. The skip only tells that the PDFs' contents were not read.
    if (!tools)
        GTEST_SKIP() << "pdftotext or pdfinfo (poppler-utils) is not installed";
}

} // namespace
