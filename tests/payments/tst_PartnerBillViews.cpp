// The read-only lists of one partner's bills behind a summary row, opened by the routines the
// summaries call (ShowProviderPurchaseBills, ShowClientSaleBills): the paid and owed columns
// and the payments button by the payment mode, the owed amount and its font, the columns of an
// empty header layout, the sort question, the bill display and the payments of the bill.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/display/ShowSellEndproductDetailFormUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "bills/movements/ShowIntoOutBillFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/windows/ShowPayMoneyFormUnit.h"
#include "platform/data/Field.h"
#include "platform/ui/Colors.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QApplication>
#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

namespace {

// Runs `trigger` and, while it runs and for a moment after, every modal window that comes up
// over `below`: `look` runs on it, then it is closed. A window is taken only once its own loop
// runs (one closed before its loop starts would leave that loop waiting for an answer). The
// watch has no time limit of its own: a modal window holds `trigger` until it is closed, so
// the watch lasts as long as the work does, however slow the machine. Returns how many
// windows came (a key that opens its window twice shows as 2).
int closedWhile(const QWidget *below, const std::function<void()> &trigger,
                const std::function<void(QDialog *)> &look)
{
    // Each window counted once; it is asked again to close until it has gone.
    QList<QPointer<QDialog>> taken;
    const int level = QThread::currentThread()->loopLevel();
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || d == below || !d->isVisible() || QThread::currentThread()->loopLevel() <= level)
            return;
        if (!taken.contains(d)) {
            taken << d;
            look(d);
        }
        d->reject();
    });
    watch.start();
    trigger();
    QTest::qWait(100); // a window opened later than the key (none should be) is taken as well
    return int(taken.size());
}

struct Side
{
    bool sale;
    const char *master, *stem, *partnerKey, *receipt, *returned, *due, *paid, *owe, *payTable, *payKey, *payMoney;
};
const Side kSides[] = {
    {false, "QX_STOCK_MASTER_TABLE", "STOCK", "PROVIDER_RECORD_ID", "采购入库", "采购退货", "BILL_STTAX_SHOULD_MONEY",
     "BILL_STOCK_PAY_MONEY", "BILL_STOCK_OWE_MONEY", "QX_STOCK_PAY_MONEY_TABLE", "STOCK_PAY_RECORD_ID",
     "STOCK_PAY_MONEY"},
    {true, "QX_SELL_MASTER_TABLE", "SELL", "CLIENT_RECORD_ID", "销售出库", "销售退货", "BILL_SETAX_SHOULD_MONEY",
     "BILL_SELL_PAY_MONEY", "BILL_SELL_OWE_MONEY", "QX_SELL_PAY_MONEY_TABLE", "SELL_PAY_RECORD_ID", "SELL_PAY_MONEY"},
};

class PartnerBillViewsTest : public FormsTest
{
protected:
    PartnerBillViewsTest()
    {
        InstallComponentDialogs();
        FinancialFormat = false;
        DatabaseFolder = db.directory();
        PurchasePaymentMode = SaleReceiptMode = 1;
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) VALUES ('P1', 'V01', '甲厂')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME) VALUES ('P1', 'K01', '乙店'), "
                "('P2', 'K02', '丙店')");
        for (const Side &s : kSides) {
            // 100 with 30 paid, a return of -60 never paid, 0.004 owed, another partner's bill.
            bill(s, "B1", "P1", s.receipt, "已审核", 100, 30.0);
            bill(s, "B2", "P1", s.returned, "未审核", -60, QVariant());
            bill(s, "B3", "P1", s.receipt, "已审核", 10.004, 10.0);
            bill(s, "B9", "P2", s.receipt, "已审核", 5, QVariant());
            // A header layout without sort choices.
            db.exec(QString("INSERT INTO SYS_%1_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                            "FIELD_FIND_TYPE, FIELD_DISPLAY_WIDTH, FIELD_ORDER, FIELD_ORDER_TYPE) VALUES "
                            "('BILL_ID', 'N', 'String', 'T', 10, 1, 'N'), ('BILL_DATE', 'D', 'Date', 'D', 10, 2, 'N'), "
                            "('BILL_TEXT_NOTE', 'T', 'String', 'T', 10, 21, 'N')")
                        .arg(s.stem));
            db.execValues(QString("INSERT INTO %1 (%2, BILL_RECORD_ID, %3, %4, STATUS) VALUES ('R1', 'B1', 'P1', 30, ?)")
                              .arg(s.payTable, s.payKey, s.partnerKey, s.payMoney),
                          {u8s("已审核")});
        }
    }
    ~PartnerBillViewsTest() override
    {
        PurchasePaymentMode = SaleReceiptMode = 0;
        FinancialFormat = false;
    }
    void bill(const Side &s, const char *record, const char *partner, const char *type, const char *status,
              double due, QVariant paid)
    {
        db.execValues(QString("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, BILL_DATE, %2, %3, %4) "
                              "VALUES (?, ?, ?, ?, '2026-12-01', ?, ?, ?)")
                          .arg(s.master, s.partnerKey, s.due, s.paid),
                      {record, record, u8s(type), u8s(status), partner, due, paid});
    }
    // The list of P1's bills of a side; `sort` answers a sort question (none expected when
    // empty), `look` runs while the list is up.
    void open(const Side &s, const std::function<void(TShowIntoOutBillForm &)> &look, bool printRight = true,
              const TSqlCondition &find = TSqlCondition())
    {
        bool seen = false;
        auto whenUp = [&](TShowIntoOutBillForm *w) {
            testhelpers::DialogClosing closing{w};
            seen = true;
            look(*w);
        };
        auto ready = [](TShowIntoOutBillForm *w) { return w->Query->Active(); };
        if (s.sale)
            testhelpers::whenModalShownAs<TShowClientSellForm>(whenUp, 10000, ready);
        else
            testhelpers::whenModalShownAs<TShowProviderStockForm>(whenUp, 10000, ready);
        const TPartnerBillsRequest request{"P1", s.sale ? "K01" : "V01", s.sale ? u8s("乙店") : u8s("甲厂"), find,
                                           printRight};
        s.sale ? ShowClientSaleBills(request) : ShowProviderPurchaseBills(request);
        EXPECT_TRUE(seen);
    }
    QStringList shownFields(TShowIntoOutBillForm &w)
    {
        QStringList out;
        for (const TFieldsData &d : w.Columns.Fields)
            if (d.Visible)
                out << d.FieldName;
        return out;
    }

    testhelpers::MessageResponder boxes;
};

TEST_F(PartnerBillViewsTest, PaidAndOwedColumnsAndThePaymentsButtonGoWithThePaymentMode)
{
    for (const Side &s : kSides)
        for (int mode : {0, 1}) {
            SCOPED_TRACE(std::string(s.stem) + std::to_string(mode));
            PurchasePaymentMode = SaleReceiptMode = mode;
            open(s, [&](TShowIntoOutBillForm &w) {
                EXPECT_EQ(w.objectName(), s.sale ? "ShowClientSellForm" : "ShowProviderStockForm");
                EXPECT_EQ(w.windowTitle(), s.sale ? u8s("产品销售单据显示窗口") : u8s("产品采购单据显示窗口"));
                EXPECT_EQ(w.QX3DLabel1->Caption(), s.sale ? u8s("客户编号:K01  客户名称:乙店")
                                                          : u8s("厂商编号:V01  厂商名称:甲厂"));
                ASSERT_TRUE(w.Button_Payments);
                EXPECT_EQ(w.Button_Payments->isVisible(), mode == 1);
                EXPECT_EQ(w.Button_Payments->text(), s.sale ? u8s("收款明细") : u8s("付款明细"));
                const QStringList fields = shownFields(w);
                EXPECT_EQ(fields.contains(s.owe), mode == 1) << fields.join(',').toStdString();
                EXPECT_EQ(fields.contains(s.paid), mode == 1);
                // The other partner's bill is not listed.
                EXPECT_EQ(w.Query->RecordCount(), 3);
                // 100 with 30 paid owes 70; the return's amounts negative in the grid, positive
                // in its N fields.
                ASSERT_TRUE(w.Query->Locate("BILL_RECORD_ID", "B1"));
                EXPECT_EQ(w.Query->FieldByName(s.owe)->AsString(), "70");
                ASSERT_TRUE(w.Query->Locate("BILL_RECORD_ID", "B2"));
                EXPECT_EQ(w.Query->FieldByName(s.due)->AsString(), "-60");
                EXPECT_EQ(w.Query->FieldByName(s.owe)->AsString(), "-60");
                EXPECT_EQ(w.Query->FieldByName(QString("N") + s.owe)->AsString(), "60");
                // A client's approved bill still owed in the owed font with receipts per bill
                // (0.004 owed at two decimals is nothing owed); a provider's approved bills
                // keep the window-text font.
                struct Font { const char *bill; QColor font; };
                const QColor owedFont = mode == 1 && s.sale ? QColor(168, 54, 0) : ui::toQColor(ui::clWindowText);
                for (const Font &f : {Font{"B1", owedFont}, Font{"B3", ui::toQColor(ui::clWindowText)}}) {
                    ASSERT_TRUE(w.Query->Locate("BILL_RECORD_ID", f.bill));
                    TCellAttr canvas;
                    w.DBGridApplyCellAttr(canvas, TGridDrawState{w.Query->RecNo() - 1, false, false});
                    EXPECT_EQ(canvas.FontColor, f.font) << f.bill;
                }
                if (s.sale && mode == 1)
                    testhelpers::grabToPng(&w, QStringLiteral("client_sale_bills_receipts"));
            });
        }
}

TEST_F(PartnerBillViewsTest, TheSortIsAskedWithTwoSortableRowsAndAnEmptyLayoutGivesTwoColumns)
{
    for (const Side &s : kSides) {
        const QString layout = QString("SYS_%1_MASTER_FIELD_TABLE").arg(s.stem);
        struct Case
        {
            int sortable;
            const char *order;
        };
        for (const Case &c : {Case{0, " ORDER BY A.BILL_DATE,A.BILL_ID"}, Case{1, " ORDER BY A.BILL_DATE,A.BILL_ID"},
                              Case{2, " ORDER BY A.BILL_ID"}}) {
            SCOPED_TRACE(std::string(s.stem) + std::to_string(c.sortable));
            db.exec("DELETE FROM " + layout);
            db.exec("INSERT INTO " + layout + " (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                    "FIELD_DISPLAY_WIDTH, FIELD_ORDER, FIELD_ORDER_TYPE) VALUES "
                    "('BILL_ID', '单据编号', 'String', 'T', 10, 1, :A), ('BILL_DATE', '单据日期', 'Date', 'D', 10, 2, :B)",
                    {{"A", u8s(c.sortable >= 1 ? "是" : "否")}, {"B", u8s(c.sortable >= 2 ? "是" : "否")}});
            int asked = 0;
            if (c.sortable >= 2)
                testhelpers::whenModalShownAs<TSelectItemForm>([&](TSelectItemForm *sort) {
                    ++asked;
                    testhelpers::clickButton(sort, u8s("确定"));
                });
            open(s, [&](TShowIntoOutBillForm &w) { EXPECT_EQ(w.OrderClause, c.order); });
            EXPECT_EQ(asked, c.sortable >= 2 ? 1 : 0);
        }
        // The opening seeds an empty header layout; a window handed one without rows shows only
        // the status and the bill type: no money, no audit columns.
        db.exec("DELETE FROM " + layout);
        const std::unique_ptr<TQuery> none = OpenSql("ZIVavuRiroRizi", "SELECT * FROM " + layout);
        std::unique_ptr<TShowIntoOutBillForm> w;
        if (s.sale)
            w = std::make_unique<TShowClientSellForm>();
        else
            w = std::make_unique<TShowProviderStockForm>();
        w->BillSql = PartnerBillsStatement(w->Bills, {"P1", "", "", TSqlCondition(), false});
        w->MasterFieldTable = none.get();
        showActive(w.get());
        EXPECT_EQ(shownFields(*w), QStringList({"STATUS", "BILL_TYPE"}));
        EXPECT_EQ(w->Query->RecordCount(), 3);
    }
}

// The bill date picked as the sort sorts ascending, also while the management lists sort
// dates newest first ("日期升序排序" not "是").
TEST_F(PartnerBillViewsTest, APickedDateSortSortsAscending)
{
    const bool was = DateDescending;
    DateDescending = true;
    for (const Side &s : kSides) {
        SCOPED_TRACE(s.stem);
        db.exec(QString("UPDATE %1 SET BILL_DATE = CASE BILL_RECORD_ID WHEN 'B1' THEN '2026-12-03' "
                        "WHEN 'B2' THEN '2026-12-01' ELSE '2026-12-02' END").arg(s.master));
        db.exec(QString("UPDATE SYS_%1_MASTER_FIELD_TABLE SET FIELD_ORDER_TYPE = '是' WHERE FIELD_NAME IN "
                        "('BILL_ID', 'BILL_DATE')").arg(s.stem));
        testhelpers::whenModalShownAs<TSelectItemForm>([](TSelectItemForm *sort) {
            sort->RadioGroup->SetItemIndex(1); // the bill date
            sort->Button_ok->click();
        });
        open(s, [&](TShowIntoOutBillForm &w) {
            EXPECT_EQ(w.OrderClause, " ORDER BY A.BILL_DATE");
            QStringList order;
            for (w.Query->First(); !w.Query->Eof(); w.Query->Next())
                order << w.Query->FieldByName("BILL_RECORD_ID")->AsString();
            EXPECT_EQ(order, QStringList({"B2", "B3", "B1"}));
        });
    }
    DateDescending = was;
}

TEST_F(PartnerBillViewsTest, TheBillAndItsPaymentsOpenOnTheCurrentRowAndPrintUnderTheListsKey)
{
    for (const Side &s : kSides) {
        SCOPED_TRACE(s.stem);
        open(s, [&](TShowIntoOutBillForm &w) {
            ASSERT_TRUE(w.Query->Locate("BILL_RECORD_ID", "B1"));
            // 单据明细: the list-fed display of the side on the list's current bill.
            QString shown, title;
            bool held = false;
            testhelpers::whenModalShownAs<TSelectSellEndproductDetailShowForm>([&](TSelectSellEndproductDetailShowForm *d) {
                testhelpers::DialogClosing closing{d};
                shown = d->objectName() + '/' + d->BillList->FieldByName("BILL_ID")->AsString();
                held = !w.Button_Detail->isEnabled();
                // The title: 楷体_GB2312 of 16 pixels drawn inset, centred over 800 pixels.
                const QFont f = d->Label240->font();
                title = QStringList{f.family(), QString::number(f.pixelSize()),
                                    QString::number(int(d->Label240->DrawType())),
                                    QString::number(d->Label240->width()), d->Label240->Caption()}
                            .join('/');
                if (!s.sale)
                    testhelpers::grabToPng(d, QStringLiteral("partner_purchase_bill_show"));
            });
            w.Button_Detail->click();
            EXPECT_EQ(shown, s.sale ? "SelectSellEndproductDetailShowForm/B1" : "SelectStockEndproductDetailShowForm/B1");
            EXPECT_EQ(title, u8s("楷体_GB2312/16/") + QString::number(int(dtLightInsert)) + "/800/" +
                                 (s.sale ? u8s("销售出库单") : u8s("采购入库单")));
            EXPECT_TRUE(held);
            EXPECT_TRUE(w.Button_Detail->isEnabled());
            // The payments of the bill, under the partner's title.
            QString payments;
            testhelpers::whenModalShownAs<TShowPayMoneyForm>(
                [&](TShowPayMoneyForm *p) {
                    testhelpers::DialogClosing closing{p};
                    payments = QString::number(p->Query->RecordCount()) + '/' + p->TitleLabel->Caption();
                },
                10000, [](TShowPayMoneyForm *p) { return p->Query->Active(); });
            ASSERT_TRUE(w.Button_Payments->isEnabled());
            w.Button_Payments->click();
            EXPECT_EQ(payments, s.sale ? u8s("1/客户编号:K01  客户名称:乙店") : u8s("1/厂商编号:V01  厂商名称:甲厂"));
            // The list prints under the management list's key.
            int chosen = 0;
            testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
                ++chosen;
                EXPECT_EQ(chooser->ReportKey, s.sale ? "SellEndproductForm" : "StockEndproductForm");
                chooser->reject();
            });
            w.Button_Print->click();
            EXPECT_EQ(chosen, 1);
        });
    }
}

// F3 runs 单据明细 and F5 the payments of the bill, the latter only while its button shows.
TEST_F(PartnerBillViewsTest, F3OpensTheBillAndF5ItsPaymentsWhileShown)
{
    for (const Side &s : kSides)
        for (int mode : {1, 0}) {
            SCOPED_TRACE(std::string(s.stem) + std::to_string(mode));
            PurchasePaymentMode = SaleReceiptMode = mode;
            open(s, [&](TShowIntoOutBillForm &w) {
                // The opened list leaves the focus on the grid.
                EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(w.DBGrid));
                ASSERT_TRUE(w.Query->Locate("BILL_RECORD_ID", "B3"));
                // Whatever window a key brings up over the list is looked at and closed.
                QStringList shown;
                const int bills = closedWhile(&w, [&] { QTest::keyClick(w.DBGrid, Qt::Key_F3); }, [&](QDialog *d) {
                    auto *bill = qobject_cast<TSelectSellEndproductDetailShowForm *>(d);
                    shown << d->objectName() + '/' + (bill ? bill->BillList->FieldByName("BILL_ID")->AsString() : QString());
                });
                EXPECT_EQ(bills, 1);
                EXPECT_EQ(shown, QStringList{s.sale ? "SelectSellEndproductDetailShowForm/B3"
                                                    : "SelectStockEndproductDetailShowForm/B3"});
                QStringList others;
                const int payments = closedWhile(&w, [&] { QTest::keyClick(w.DBGrid, Qt::Key_F5); }, [&](QDialog *d) {
                    if (!qobject_cast<TShowPayMoneyForm *>(d))
                        others << d->objectName();
                });
                EXPECT_EQ(payments, mode == 1 ? 1 : 0);
                EXPECT_TRUE(others.isEmpty()) << others.join(' ').toStdString();
            });
        }
}

TEST_F(PartnerBillViewsTest, TheSummarysFindConditionIsBoundBesideThePartner)
{
    const Side &s = kSides[1];
    // A quote in the value stays a value.
    for (auto [value, rows] : {std::pair{"B1", 1}, std::pair{"B1' OR '1'='1", 0}}) {
        SCOPED_TRACE(value);
        open(s, [&](TShowIntoOutBillForm &w) { EXPECT_EQ(w.Query->RecordCount(), rows); }, false,
             TSqlCondition("A.BILL_ID = ?", {QString::fromLatin1(value)}));
    }
    const TSqlCondition sql = PartnerBillsStatement(ClientSaleBillViewMember(),
                                                    {"P1", "K01", "", TSqlCondition("A.BILL_ID = ?", {"B1"}), false});
    EXPECT_EQ(sql.values(), QVariantList({"P1", "B1"}));
    EXPECT_TRUE(sql.sql().endsWith("AND A.CLIENT_RECORD_ID = ? AND (A.BILL_ID = ?)")) << sql.sql().toStdString();
}

} // namespace

// The read-only lists of one partner's bills and the bill display windows each find the
// payment (receipt) layout seeded when they open: six first-run rows, written once.
TEST_F(PartnerBillViewsTest, TheViewsAndTheBillDisplaysSeedAnEmptyPaymentLayout)
{
    for (const Side &s : kSides) {
        SCOPED_TRACE(s.stem);
        const QString table = QString("SYS_%1_PAY_MONEY_FIELD_TABLE").arg(s.stem);
        auto rows = [&] { return db.value("SELECT COUNT(*) FROM " + table).toInt(); };
        db.exec("DELETE FROM " + table);
        int whileUp = -1;
        open(s, [&](TShowIntoOutBillForm &) { whileUp = rows(); });
        EXPECT_EQ(whileUp, 6);
        open(s, [](TShowIntoOutBillForm &) {});
        EXPECT_EQ(rows(), 6);

        db.exec("DELETE FROM " + table);
        TQXQuery list;
        list.SQL().SetText(QString("SELECT * FROM %1").arg(s.master));
        list.OpenData();
        const std::unique_ptr<TQuery> products =
            OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_ENDPRODUCT_FIELD_TABLE ORDER BY FIELD_ORDER");
        QPushButton button;
        whileUp = -1;
        testhelpers::whenModalShown([&](QDialog *d) {
            testhelpers::DialogClosing closing{d};
            whileUp = rows();
        });
        s.sale ? ShowSaleBill(&list, &button, products.get()) : ShowPurchaseBill(&list, &button, products.get());
        EXPECT_EQ(whileUp, 6);
        EXPECT_EQ(db.value("SELECT MIN(FIELD_ORDER) || '-' || MAX(FIELD_ORDER) FROM " + table).toString(), "1-21");
    }
}
