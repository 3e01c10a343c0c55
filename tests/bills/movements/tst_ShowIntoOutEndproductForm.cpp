// The approved movements of one product in a ledger period, over the three bill families.
#include "bills/movements/ShowIntoOutEndproductFormUnit.h"

#include "Fun/QXQueryUnit.h"
#include "Fun/QXThreadUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "registers/products/ProductFieldsUnit.h"
#include "report/chooser/ChooserExport.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/forms/FormsTestSupport.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QHeaderView>
#include <QLabel>

namespace {

// Runs `action` on the list window once it is the modal window (the progress window shows
// before it while the list is built).
void whenListShown(std::function<void(TShowIntoOutEndproductForm *)> action)
{
    // A watch serves one dialog. When another window such as the progress comes first, a new watch
    // is set with the same action, which is captured by value so that it survives until the list
    // appears.
    testhelpers::whenModalShown([action](QDialog *d) {
        if (auto *w = qobject_cast<TShowIntoOutEndproductForm *>(d))
            action(w);
        else
            whenListShown(action);
    });
}

// The fixture fills three pairs of header and line tables, and open() runs the ledger's opener and
// copies out what the window showed. Tests put their bills in first, because the list is built
// while it opens.
class PeriodMovementsTest : public FormsTest
{
protected:
    PeriodMovementsTest()
    {
        InstallComponentDialogs();
        // The captions are held outside any object and decide which columns the list has, so they
        // are cleared before a test and again after it, to keep one test's second quantity out of
        // the next.
        ClearEndProductFieldCaptions();
    }
    ~PeriodMovementsTest() override { ClearEndProductFieldCaptions(); }

    // A bill of `headers` with one line of `product` in `lines`: quantity, money and second
    // quantity into `columns`.
    void bill(const char *headers, const char *lines, const char *columns, const char *id, const char *type,
              double number, double money, double numberNew = 0, const char *date = "2024-03-10",
              const char *status = "已审核", const QString &product = QStringLiteral("A"),
              const QString &name = QString::fromUtf8("甲"))
    {
        // The counter is static and runs on through the tests, so no key repeats. With one line
        // per bill, the same key serves as bill key and as line key.
        static int key = 0;
        const QString k = QStringLiteral("K%1").arg(++key);
        db.execValues(QString("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_DATE, BILL_TYPE, STATUS) "
                              "VALUES (?, ?, ?, ?, ?)").arg(headers),
                      {k, QString(id), QString(date), u8s(type), u8s(status)});
        // The text must hold exactly three column names, in the order quantity, money, second
        // quantity, since the values are bound in that order below.
        const QStringList c = QString(columns).split(',');
        db.execValues(QString("INSERT INTO %1 (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                              "ENDPRODUCT_STANDARD, %2, %3, %4) VALUES (?, ?, ?, ?, 'S', ?, ?, ?)")
                          .arg(lines, c[0], c[1], c[2]),
                      {k, k, product, name, number, money, numberNew});
    }
    // The sign is left to the caller: a return is stored with negative figures, as in -4 pieces
    // for -14, just as the list expects to read them.
    void stock(const char *id, const char *type, double n, double m, double nn = 0, const char *date = "2024-03-10",
               const char *status = "已审核")
    {
        bill("QX_STOCK_MASTER_TABLE", "QX_STOCK_DETAIL_TABLE",
             "DETAIL_STOCK_NUMBER,DETAIL_STOCK_SHOULD_MONEY,DETAIL_STOCK_NUMBER_NEW", id, type, n, m, nn, date, status);
    }
    // Sales bills have no date or status parameter; they take the defaults of bill(), approved on
    // 10 March and so inside the period of march().
    void sell(const char *id, const char *type, double n, double m, double nn = 0)
    {
        bill("QX_SELL_MASTER_TABLE", "QX_SELL_DETAIL_TABLE",
             "DETAIL_SELL_NUMBER,DETAIL_SELL_SHOULD_MONEY,DETAIL_SELL_NUMBER_NEW", id, type, n, m, nn);
    }
    // The stored kind is 入库单据 or 出库单据, but the list shows 其它入库 or 其它出库. Unlike returns, an issue
    // here is stored positive in its own columns.
    void other(const char *id, bool in, double n, double m)
    {
        bill("QX_ENDPRODUCT_MASTER_TABLE", "QX_ENDPRODUCT_DETAIL_TABLE",
             in ? "DETAIL_INTO_NUMBER,DETAIL_I_TAX_SHOULD_MONEY,DETAIL_INTO_NUMBER_NEW"
                : "DETAIL_OUT_NUMBER,DETAIL_O_TAX_SHOULD_MONEY,DETAIL_OUT_NUMBER_NEW",
             id, in ? "入库单据" : "出库单据", n, m);
    }

    // Name and standard match what bill() writes by default, so a request without arguments finds
    // the default lines. Tests change single fields of the result for other cases.
    static TPeriodMovementRequest march(const QString &product = QStringLiteral("A"),
                                        const QString &name = QString::fromUtf8("甲"))
    {
        TPeriodMovementRequest r;
        r.ProductId = product;
        r.ProductName = name;
        r.ProductStandard = QStringLiteral("S");
        r.PeriodStart = QDate(2024, 3, 1);
        r.PeriodEnd = QDate(2024, 3, 31);
        return r;
    }

    // Opens the window through the ledger's opener and reads its rows and totals line.
    struct Seen
    {
        // A row reads as number, kind, quantity in, money in, quantity out, money out. An empty
        // field leaves its place between the bars, so "P1|采购入库|10|35||" has nothing on the out
        // side.
        QStringList rows;
        QString totals, title;
        int printFields = 0;
        bool progressClosed = false;
    };
    Seen open(const TPeriodMovementRequest &request)
    {
        // The opener hands no window back, so the callback fills this while the window is open,
        // and it is complete once ShowPeriodMovements has returned.
        Seen seen;
        whenListShown([&](TShowIntoOutEndproductForm *w) {
            testhelpers::grabToPng(w, "period_movements");
            for (w->Query->First(); !w->Query->Eof(); w->Query->Next()) {
                auto f = [&](const char *name) { return w->Query->FieldByName(name)->AsString(); };
                seen.rows << f("BILL_ID") + '|' + f("BILL_TYPE") + '|' + f("INTO_NUMBER") + '|' + f("INTO_MONEY") +
                                 '|' + f("OUT_NUMBER") + '|' + f("OUT_MONEY");
            }
            seen.totals = w->PanelShow->text();
            seen.title = w->TitleLabel->Caption();
            seen.printFields = int(w->PrintFields().size());
            // By the time the list is shown the progress window has to be gone already, not merely
            // be closed together with the list.
            seen.progressClosed = w->Progress->Window() == nullptr;
            // Without this the modal window would stay open and the opener would not return.
            w->button_close->click();
        });
        ShowPeriodMovements(request);
        return seen;
    }
    qint64 count(const QString &sql) { return db.value(sql).toLongLong(); }
};

TEST_F(PeriodMovementsTest, TheSixKindsOfTheProductInThePeriodWithTheNetQuantity)
{
    // Returns change sides and lose their sign: the purchase return of -4 is shown as 4 out, and
    // the sales return of -3 further down as 3 in.
    stock("P1", "采购入库", 10, 35);
    stock("R1", "采购退货", -4, -14);
    stock("P0", "采购入库", 99, 99, 0, "2024-03-12", "未审核"); // never listed
    // This bill and the next lie one day outside either end of March, so a bound that is off by a
    // day lets one of them in.
    stock("P8", "采购入库", 50, 50, 0, "2024-04-01");            // after the period
    stock("P7", "采购入库", 70, 70, 0, "2024-02-29");            // before it
    sell("S1", "销售出库", 2, 8);
    sell("S2", "销售退货", -3, -12);
    other("I1", true, 6, 18);
    other("O1", false, 1, 3);
    // The full form of bill() is used because stock() offers no way to name another product.
    bill("QX_STOCK_MASTER_TABLE", "QX_STOCK_DETAIL_TABLE",
         "DETAIL_STOCK_NUMBER,DETAIL_STOCK_SHOULD_MONEY,DETAIL_STOCK_NUMBER_NEW", "P9", "采购入库", 5, 5, 0,
         "2024-03-10", "已审核", "B"); // another product
    const Seen seen = open(march());
    // The rows come family by family, purchases, sales, then other bills. They share one date, so
    // the date does not decide this order.
    EXPECT_EQ(seen.rows, QStringList({u8s("P1|采购入库|10|35||"), u8s("R1|采购退货|||4|14"),
                                      u8s("S1|销售出库|||2|8"), u8s("S2|销售退货|3|12||"),
                                      u8s("I1|其它入库|6|18||"), u8s("O1|其它出库|||1|3")}));
    // In 10 + 3 + 6, out 4 + 2 + 1.
    EXPECT_EQ(seen.totals, u8s("入出库数量合计: 12"));
    EXPECT_EQ(seen.title, u8s("日期范围:2024年03月01日--2024年03月31日"));
    // Three bill columns and a quantity and a money column for each direction make 7.
    EXPECT_EQ(seen.printFields, 7); // no second-quantity caption
    EXPECT_TRUE(seen.progressClosed);
    // Building the list must not leave rows in this table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QX_ENDPRODUCT_INTO_OUT_TABLE"), 0);
}

TEST_F(PeriodMovementsTest, ValuesAreBoundSoAQuoteInANameFindsItsOwnLines)
{
    const QString quoted = QStringLiteral("O'Brien");
    // Both purchases are for product A and differ only in the name, so finding Q1 alone shows that
    // the name is part of the condition.
    bill("QX_STOCK_MASTER_TABLE", "QX_STOCK_DETAIL_TABLE",
         "DETAIL_STOCK_NUMBER,DETAIL_STOCK_SHOULD_MONEY,DETAIL_STOCK_NUMBER_NEW", "Q1", "采购入库", 2, 4, 0,
         "2024-03-10", "已审核", "A", quoted);
    stock("P1", "采购入库", 10, 35);
    // A null standard leaves that part out of the condition. The four values are then product,
    // name and the two dates as year-month-day text; with a standard there are five.
    const TSqlCondition c =
        PeriodMovementCondition("A", quoted, nullptr, QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Neither a date nor the name may stand in the statement text; that they are among the values
    // is checked next.
    EXPECT_FALSE(c.sql().contains("2024"));
    EXPECT_FALSE(c.sql().contains("Brien"));
    EXPECT_EQ(c.values(), (QVariantList{"A", quoted, "2024-03-01", "2024-03-31"}));
    // With the standard the products are told apart by it as well.
    const QString standard = QStringLiteral("T");
    EXPECT_EQ(PeriodMovementCondition("A", quoted, &standard, QDate(2024, 3, 1), QDate(2024, 3, 31)).values().size(), 5);

    TPeriodMovementRequest request = march("A", quoted);
    // Without ByStandard the request's standard plays no part; with it, T has to match the stored
    // S, and so no line is found.
    request.ByStandard = false;
    EXPECT_EQ(open(request).rows, QStringList{u8s("Q1|采购入库|2|4||")});
    request.ByStandard = true;
    request.ProductStandard = standard; // the line's standard is "S"
    EXPECT_TRUE(open(request).rows.isEmpty());
}

TEST_F(PeriodMovementsTest, AnEmptyPeriodAndTheSecondQuantityColumns)
{
    // Nothing moved: an empty list and a net of 0.
    Seen seen = open(march());
    // An empty result must still open the window and give a total, not an empty line or an error.
    EXPECT_TRUE(seen.rows.isEmpty());
    EXPECT_EQ(seen.totals, u8s("入出库数量合计: 0"));
    // A receipt of 10 and a return of 4: 10 in, 4 out, a net of 6.
    stock("R10", "采购入库", 10, 30);
    stock("R4", "采购退货", -4, -12);
    seen = open(march());
    EXPECT_EQ(seen.rows, QStringList({u8s("R10|采购入库|10|30||"), u8s("R4|采购退货|||4|12")}));
    EXPECT_EQ(seen.totals, u8s("入出库数量合计: 6"));

    // With a second-quantity caption: its columns, 9 printable fields and two differences.
    SetEndProductFieldCaption(QStringLiteral("ENDPRODUCT_NUMBER_NEW"), u8s("件数"));
    // These add to the two bills above: the quantity is 10 - 4 + 10 - 4 = 12, and the second
    // quantity 2.5 - 1 = 1.5, since the earlier bills were stored with 0.
    stock("P1", "采购入库", 10, 35, 2.5);
    sell("S1", "销售出库", 4, 8, 1);
    seen = open(march());
    EXPECT_EQ(seen.printFields, 9);
    EXPECT_EQ(seen.totals, u8s("入出库数量合计: 12") + QString(10, ' ') + "1.5");
    // The field list depends on the caption and not on an open window, so a form that is not shown
    // is enough. The caption 件数 is put behind 入库 and 出库 to name the two columns.
    TShowIntoOutEndproductForm form;
    QStringList captions;
    for (const TFieldsData &f : form.FieldsData())
        captions << f.DisplayName;
    EXPECT_EQ(captions, QStringList({u8s("单据编号"), u8s("单据日期"), u8s("单据类别"), u8s("入库数量"),
                                     u8s("入库金额"), u8s("入库件数"), u8s("出库数量"), u8s("出库金额"),
                                     u8s("出库件数")}));
}

// A value a bill left empty is copied empty; a return's reversed empty value is 0.
TEST_F(PeriodMovementsTest, AnEmptyStoredValueStaysEmptyButAReturnsBecomes0)
{
    // The second-quantity columns exist only with this caption, and the test reads them below.
    SetEndProductFieldCaption(QStringLiteral("ENDPRODUCT_NUMBER_NEW"), u8s("件数"));
    stock("P1", "采购入库", 10, 35);
    stock("R1", "采购退货", -4, -14);
    other("I1", true, 6, 18);
    // The helper stores 0 when no second quantity is given, so the empty values have to be set
    // afterwards. This reaches the receipt and the return alike, which lets the two be compared.
    db.exec("UPDATE QX_STOCK_DETAIL_TABLE SET DETAIL_STOCK_NUMBER_NEW = NULL");
    db.exec("UPDATE QX_ENDPRODUCT_DETAIL_TABLE SET DETAIL_I_TAX_SHOULD_MONEY = NULL, "
            "DETAIL_INTO_NUMBER_NEW = NULL");
    QStringList rows;
    // open() does not read the second quantities, so this test collects its seven fields itself.
    whenListShown([&](TShowIntoOutEndproductForm *w) {
        for (w->Query->First(); !w->Query->Eof(); w->Query->Next()) {
            QStringList cells;
            for (const char *f : {"BILL_ID", "INTO_NUMBER", "INTO_MONEY", "INTO_NUMBER_NEW", "OUT_NUMBER",
                                  "OUT_MONEY", "OUT_NUMBER_NEW"})
                cells << w->Query->FieldByName(f)->AsString();
            rows << cells.join('|');
        }
        w->button_close->click();
    });
    ShowPeriodMovements(march());
    // P1's empty second quantity stays empty, whereas R1's turns into 0 when its sign is reversed.
    // I1 keeps only its quantity of 6.
    EXPECT_EQ(rows, QStringList({"P1|10|35||||", "R1||||4|14|0", "I1|6|||||"}));
}

// The list keeps the user's column order under the key the in/out line lists share.
TEST_F(PeriodMovementsTest, AMovedColumnKeepsItsPlaceForTheUser)
{
    stock("P1", "采购入库", 10, 35);
    whenListShown([](TShowIntoOutEndproductForm *w) {
        EXPECT_TRUE(w->DBGrid->HasFieldOrder);
        // moveSection takes visual positions, counted from 0, so the column becomes the second
        // from the left.
        w->DBGrid->horizontalHeader()->moveSection(w->DBGrid->VisualIndexOf("OUT_MONEY"), 1);
        // Pending events are handled before the window closes, so that the move is finished by
        // then.
        testhelpers::processEvents();
        w->button_close->click();
    });
    ShowPeriodMovements(march());
    // The stored order is the same zero-based position that the column was moved to.
    EXPECT_EQ(db.value("SELECT FIELD_ORDER FROM SYS_SHOW_INTO_OUT_TABLE WHERE FORM_NAME = "
                       "'ShowIntoOutEndproductForm' AND FIELD_NAME = 'OUT_MONEY'").toString(),
              "1");
    QString second;
    // A second window, built anew, proves that the order is read back and not just kept in the
    // first grid.
    whenListShown([&](TShowIntoOutEndproductForm *w) {
        second = w->DBGrid->ColumnField(1)->FieldName();
        w->button_close->click();
    });
    ShowPeriodMovements(march());
    EXPECT_EQ(second, "OUT_MONEY");
}

TEST_F(PeriodMovementsTest, MoneyColumnsAreLedgerDigitsUnlessTheSettingSaysOtherwise)
{
    const bool saved = FinancialFormat;
    for (bool ledger : {true, false}) {
        // The form is built after the setting changes, within the same pass, because its field
        // data follow the setting.
        FinancialFormat = ledger;
        TShowIntoOutEndproductForm form;
        for (const TFieldsData &f : form.FieldsData()) {
            // Only names ending in _MONEY are amounts; quantities, dates and texts must stay out
            // of the ledger format in both passes.
            const bool money = f.FieldName.endsWith("_MONEY");
            EXPECT_EQ(f.LedgerMoney, ledger && money) << f.FieldName.toStdString();
            if (ledger && money) {
                EXPECT_EQ(f.DigitCount, 11);
                EXPECT_EQ(f.Width, 21);
            }
        }
    }
    FinancialFormat = saved;
}

TEST_F(PeriodMovementsTest, AFailingKindKeepsTheRowsBeforeItAndClosesTheProgress)
{
    stock("P1", "采购入库", 10, 35);
    sell("S1", "销售出库", 2, 8);
    // Purchases are read before sales, so with this table gone the first kind succeeds and a later
    // one fails.
    db.exec("DROP TABLE QX_SELL_DETAIL_TABLE");
    TShowIntoOutEndproductForm form;
    // The form is used without the opener, so the condition is set by hand and the exception
    // reaches the test directly.
    form.MovementCondition = PeriodMovementCondition("A", u8s("甲"), nullptr, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_ANY_THROW(form.BuildMovementList());
    EXPECT_EQ(form.Query->RecordCount(), 1); // the purchase receipt read before
    // The failure must not leave the list in the middle of an insert: the row already read stays,
    // and the query is back in browsing.
    EXPECT_EQ(form.Query->State(), dsBrowse);
    EXPECT_EQ(form.Progress->Window(), nullptr);
    // The totals line stays empty, so a partial list does not show a net quantity that looks
    // final.
    EXPECT_TRUE(form.PanelShow->text().isEmpty());
}

TEST_F(PeriodMovementsTest, PrintNeedsThePrintRightAndOffersTheListsTemplates)
{
    stock("P1", "采购入库", 10, 35);
    for (bool right : {false, true}) {
        TPeriodMovementRequest request = march();
        request.PrintRight = right;
        bool chooser = false;
        whenListShown([&](TShowIntoOutEndproductForm *w) {
            EXPECT_EQ(w->Button_Print->isEnabled(), right);
            EXPECT_FALSE(w->button_add->isVisible());
            EXPECT_FALSE(w->button_find->isVisible());
            // The chooser's watch is set inside the list's callback and only with the right, just
            // before the click handler that opens the chooser.
            if (right)
                testhelpers::whenModalShown([&](QDialog *c) {
                    auto *select = qobject_cast<TSelectPrintTableForm *>(c);
                    ASSERT_NE(select, nullptr);
                    chooser = true;
                    EXPECT_EQ(select->ReportKey, "ShowIntoOutEndproductForm");
                    EXPECT_EQ(select->SingleFields.size(), 7);
                    // The sheet: "序号", the line, and the footer sums under the quantity and
                    // money columns only.
                    const office::Sheet sheet = ExportThroughChooser(select);
                    EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
                    // One bill line and the totals line make 2 rows.
                    ASSERT_EQ(sheet.rowCount(), 2);
                    const struct
                    {
                        // The out columns have no value in the single line and still sum to "0",
                        // whereas columns without a sum get an empty cell.
                        const char *caption, *total;
                    } totals[] = {{"入库数量", "10"}, {"入库金额", "35"}, {"出库数量", "0"},
                                  {"出库金额", "0"},  {"单据编号", ""},   {"单据日期", ""}};
                    for (const auto &t : totals)
                        EXPECT_EQ(LastRowUnder(sheet, u8s(t.caption)), u8s(t.total)) << t.caption;
                    // Rejecting the chooser lets the click handler return, and only then can the
                    // list be closed.
                    c->reject();
                });
            // The handler is called directly, past the disabled button. Without the right it has
            // to return by itself, as no watch is there to close a chooser.
            w->Button_PrintClick(nullptr);
            w->button_close->click();
        });
        ShowPeriodMovements(request);
        EXPECT_EQ(chooser, right);
    }
}

} // namespace
