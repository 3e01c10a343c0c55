// The colours of the windows, panels, controls and row states, one row each, every window
// opened as a user opens it: from the main window's command, a register's button or a list's
// button on a fresh installation. A row names what it looks at and the colour it must show.
#include "report/template/FreshInstallation.h"

#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/display/ShowSellEndproductDetailFormUnit.h"
#include "Fun/QXQueryUnit.h"
#include "bills/entry/BillEntryFormUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/windows/SelectPayMoneyEditFormUnit.h"
#include "platform/ui/Colors.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/providers/ProviderFormUnit.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QToolBar>

namespace {

// The captions, names and status texts here are Chinese literals, so they have to be decoded as
// UTF-8 before they are compared with widget texts or stored.
QString u(const char *s) { return QString::fromUtf8(s); }

// Declared ahead because the probe in TColourRow takes the fixture by reference, while the fixture
// itself is defined further down.
class WindowColoursTest;

// One colour a user sees: `probe` opens the window through its opener and reads the colour.
struct TColourRow
{
    // Both texts serve only to name the row in a failure message; the probe alone decides which
    // window is opened.
    const char *window;
    const char *what;
    // Returns the colour by value, since the window it was read from is closed again before the
    // comparison. An invalid QColor means that nothing could be read.
    std::function<QColor(WindowColoursTest &)> probe;
    QColor expected;
};

// The colours a grid's window gives a row of its grid (as its drawing asks for them).
TCellAttr rowColours(TQXNDBGrid *grid, int row, bool selected)
{
    // Starts from the default attributes, so whatever ApplyCellAttr leaves untouched comes back as
    // the default. The approved payment row relies on this: it expects an invalid brush colour.
    TCellAttr canvas;
    TGridDrawState state;
    // Rows count from 0, so with the payments made in SetUp row 0 is the unapproved one and row 1
    // the approved one.
    state.Row = row;
    state.Selected = selected;
    grid->ApplyCellAttr(nullptr, canvas, state);
    return canvas;
}

// Base is the palette role an edit fills its text area with. A control that was not found gives an
// invalid colour, which differs from every valid expected colour, so the row fails instead of
// crashing on a null pointer.
QColor background(QWidget *w) { return w ? w->palette().color(QPalette::Base) : QColor(); }

// A dialog a window asks at its show (a find, a sort order) answered with "全部数据" or "确定",
// while `run` runs; a dialog of class Keep is left alone.
template <class Keep = QDialog>
void answeringAsked(const std::function<void()> &run)
{
    // A modal dialog blocks run() in its own event loop, so the answer has to come from a timer
    // firing inside that loop. The timer repeats, which lets it answer several questions that come
    // one after another.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // With the default Keep every QDialog is answered. With another class, dialogs of that
        // class or derived from it are skipped, so the window under test is not confirmed by this
        // timer.
        if (!d || (!std::is_same_v<Keep, QDialog> && qobject_cast<Keep *>(d)))
            return;
        // The "确定" button is tried only when the dialog has no "全部数据" button to click, so a find
        // dialog is answered with all data and a sort dialog is simply confirmed.
        if (!testhelpers::clickButton(d, u("全部数据")))
            testhelpers::clickButton(d, u("确定"));
    });
    answer.start();
    run();
    answer.stop();
}

class WindowColoursTest : public FreshInstallationTest
{
public:
    // Empty until the end of SetUp; TearDown has to cope with that when SetUp stopped early.
    std::unique_ptr<TMainForm> main;

    void SetUp() override
    {
        FreshInstallationTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it must be checked here
        // before the inserts use the database.
        if (HasFatalFailure())
            return;
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID, STATUS) VALUES ('V1', 'P01', '江南五金厂', 'G001', '已审核')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_PHONE, "
                "CLIENT_REGION_ID, STATUS) VALUES ('K1', 'C01', '南山文具店', '0571-1234', 'G001', '已审核')");
        // The bill's 96 matches its one line below, 8 pieces at 12 each. K1 ties it to the client
        // above, and the client's payments refer to it as S1.
        db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, CLIENT_REGION_ID, "
                "CLIENT_RECORD_ID, STATUS, BILL_DATE, BILL_SELL_MONEY, BILL_SELL_SHOULD_MONEY, "
                "BILL_SETAX_SHOULD_MONEY, BILL_SELL_PAY_MONEY) VALUES ('S1', 'XS0001', '销售出库', 'G001', "
                "'K1', '已审核', '2024-03-08', 96, 96, 96, 0)");
        db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                "ENDPRODUCT_NAME, DETAIL_SELL_NUMBER, DETAIL_SELL_PRICE, DETAIL_SELL_MONEY) VALUES "
                "('S1', 1, '202600000001', '不锈钢螺丝', 8, 12, 96)");
        // The only purchase bill inserted here, so it is the one the purchase list offers for
        // editing; the provider's payments refer to it as B1.
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, PROVIDER_REGION_ID, "
                "PROVIDER_RECORD_ID, STATUS, BILL_DATE, BILL_STOCK_MONEY, BILL_STOCK_SHOULD_MONEY, "
                "BILL_STTAX_SHOULD_MONEY, BILL_STOCK_PAY_MONEY) VALUES ('B1', 'CG0001', '采购入库', 'G001', "
                "'V1', '未审核', '2024-03-05', 96, 96, 96, 0)");
        db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                "ENDPRODUCT_NAME, DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY) VALUES "
                "('B1', 1, '202600000001', '不锈钢螺丝', 8, 12, 96)");
        // Per partner an unapproved payment (first) and an approved one; the receipts name the
        // sale bill.
        for (const char *family : {"STOCK", "SELL"}) {
            // Picks the partner and bill that belong to the family: STOCK goes with provider V1
            // and bill B1, SELL with client K1 and bill S1.
            const bool stock = QLatin1String(family) == QLatin1String("STOCK");
            int n = 0;
            for (const char *status : {"未审核", "已审核"}) {
                ++n;
                // The first pass for STOCK writes to QX_STOCK_PAY_MONEY_TABLE with
                // PROVIDER_RECORD_ID V1, record RSTOCK1, number FK0001, date 2024-03-01 and the
                // unapproved status; the second writes RSTOCK2, FK0002 and 2024-03-02 as approved.
                // The row colour probes depend on this order.
                db.execValues(QStringLiteral("INSERT INTO QX_%1_PAY_MONEY_TABLE (%2_RECORD_ID, %1_PAY_RECORD_ID, "
                                             "%1_PAY_ID, %2_REGION_ID, %1_PAY_DATE, %1_PAY_MONEY, BILL_RECORD_ID, "
                                             "STATUS) VALUES (?, ?, ?, 'G001', ?, 10, ?, ?)")
                                  .arg(QLatin1String(family), stock ? "PROVIDER" : "CLIENT"),
                              {stock ? "V1" : "K1", QStringLiteral("R%1%2").arg(QLatin1String(family)).arg(n),
                               QStringLiteral("FK000%1").arg(n), QStringLiteral("2024-03-0%1").arg(n),
                               stock ? "B1" : "S1", u(status)});
            }
        }
        // The bill headers' first-run layout with the partner's phone in slot 6, so the white
        // edit is in view.
        for (const char *family : {"SELL", "STOCK"}) {
            const QString partner = QLatin1String(family) == QLatin1String("SELL") ? "CLIENT" : "PROVIDER";
            // Each entry holds the values in the order of the insert's placeholders: field name,
            // caption, find type and position. Display type and width are the same for all and
            // stand in the statement.
            const QVariantList rows[] = {
                {"BILL_ID", u("单据编号"), "T", 1},       {"BILL_DATE", u("单据日期"), "D", 2},
                {partner + "_NAME", u("名称"), "DT", 3},  {"BILL_EMPLOYEE_NAME", u("经办人员"), "DT", 5},
                {partner + "_PHONE", u("电话"), "T", 6}, {"BILL_TEXT_NOTE", u("备注"), "T", 21}};
            for (const QVariantList &row : rows)
                db.execValues(QStringLiteral("INSERT INTO SYS_%1_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, "
                                             "FIELD_TYPE, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) "
                                             "VALUES (?, ?, 'String', 10, ?, ?)")
                                  .arg(QLatin1String(family)),
                              row);
        }
        // Created last, so the partners, bills, payments and header layout are already in the
        // database when the main window starts.
        main = mainWindow();
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, when there may be no main
        // window yet.
        if (main)
            closeWindows(*main, nullptr);
        // The main window is destroyed before the base class tears down the installation it was
        // running on.
        main.reset();
        FreshInstallationTest::TearDown();
    }

    // Closes a module window as the user does; its command is offered again once it is gone.
    static void closeWindow(QWidget *w)
    {
        // Accepts null because open returns null when its window did not appear.
        if (!w)
            return;
        w->close();
        // Deferred deletions are sent explicitly, as processEvents alone need not deliver them;
        // otherwise the closed window could still exist when the next row opens the same one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testhelpers::processEvents();
    }

    // The window of a main-window command, its questions at the show answered.
    template <class W>
    W *open(const char *caption)
    {
        // The command runs inside answeringAsked because a question at the show would otherwise
        // block this call.
        answeringAsked([&] { command(*main, caption); });
        W *w = nullptr;
        // A hidden window of the same class may also be a child of the main window, so only
        // visible ones count; if there are several, the last one found is taken.
        for (W *shown : main->findChildren<W *>())
            if (shown->isVisible())
                w = shown;
        // A non-fatal check, since GoogleTest's fatal assertions cannot be used in a function that
        // returns a value. The message adds the texts of the message boxes, and callers must be
        // ready for null.
        EXPECT_TRUE(w) << caption << " " << boxes.texts().join('/').toStdString();
        return w;
    }

    // What `look` reads in the window of type W that `button` of `window` shows modally.
    template <class W>
    QColor fromModal(QWidget *window, const char *button, const std::function<QColor(W *)> &look)
    {
        // Stays invalid if the window never appears, so a row that expects a valid colour fails.
        QColor seen;
        if (!window)
            return seen;
        // Must be set up before the click, because the click does not return until the modal
        // window is closed. The captured references stay valid for that reason too.
        testhelpers::whenModalShownAs<W>([&](W *w) {
            testhelpers::processEvents();
            seen = look(w);
            // Ends the modal loop without confirming anything, which lets the click below return.
            w->reject();
        });
        answeringAsked<W>([&] { EXPECT_TRUE(testhelpers::clickButton(window, u(button))) << button; });
        testhelpers::processEvents();
        return seen;
    }

    // What `look` reads in a partner's payment window (a provider's or a client's).
    QColor paymentWindow(bool provider, const std::function<QColor(TSelectPayMoneyEditForm *)> &look)
    {
        // The casts give both branches of the conditional a common type, as the two form classes
        // are different pointer types.
        QWidget *partners = provider ? static_cast<QWidget *>(open<TProviderForm>("厂商资料录入编辑"))
                                     : static_cast<QWidget *>(open<TClientForm>("客户资料录入编辑"));
        const QColor seen = fromModal<TSelectPayMoneyEditForm>(
            partners, provider ? "采购付款资料" : "销售收款资料", [&](TSelectPayMoneyEditForm *w) {
                // Both payments must be loaded, or rows 0 and 1 would not be the unapproved and
                // the approved one.
                EXPECT_EQ(w->Query->RecordCount(), 2);
                testhelpers::grabToPng(w, provider ? "colours_provider_payments" : "colours_client_receipts");
                return look(w);
            });
        closeWindow(partners);
        return seen;
    }

    // What `look` reads in the bill a partner's payment names (its 单据明细): the sale bill of
    // a client's receipt, the purchase bill of a provider's payment.
    QColor paymentsBill(bool provider, const std::function<QColor(TSelectSellEndproductDetailShowForm *)> &look)
    {
        // The bill is opened from inside the payment window's look, so two modal windows are
        // stacked. The bill closes first and its colour is passed out through both fromModal
        // calls.
        return paymentWindow(provider, [&](TSelectPayMoneyEditForm *payments) {
            // Takes the common base class, so the same lambda serves the purchase bill and the
            // sale bill window.
            auto seen = [&](TSelectSellEndproductDetailShowForm *bill) {
                testhelpers::grabToPng(bill, provider ? "colours_payment_bill" : "colours_receipt_bill");
                return look(bill);
            };
            return provider ? fromModal<TShowStockEndproductDetailForm>(payments, "单据明细", seen)
                            : fromModal<TShowSellEndproductDetailForm>(payments, "单据明细", seen);
        });
    }

    // What `look` reads in the entry window of the purchase bill list's current bill.
    QColor purchaseBill(const std::function<QColor(TBillEntryForm *)> &look)
    {
        auto *list = open<TStockEndproductForm>("产品采购单据管理");
        const QColor seen = fromModal<TBillEntryForm>(list, "编辑", look);
        closeWindow(list);
        return seen;
    }
};

using K = TFieldControlKind;

// The $ values in these rows are written blue, green, red, while QColor takes red, green, blue:
// $DCFFD0 is blue 220, green 255, red 208.
const QColor kUnapprovedGreen(208, 255, 220); // $DCFFD0

// The rows (made once the application runs: the window-text colour is the palette's).
std::vector<TColourRow> colourRows()
{
    // Each probe opens its own window and closes it again, so a row does not need an earlier one
    // to have run.
    return {
    {"主窗口", "client area Panel1 ($C08000)",
     [](WindowColoursTest &t) { return t.main->Panel1->palette().color(QPalette::Window); }, QColor(0, 128, 192)},
    {"主窗口", "tool bar ($458A00), drawn right of its buttons",
     [](WindowColoursTest &t) {
         // Reads a pixel as painted instead of a palette entry. For a bar 800 wide and 40 high
         // that is the point (797, 20), which must stay clear of buttons.
         QToolBar *bar = t.main->ToolBar1;
         return QColor(bar->grab().toImage().pixel(bar->width() - 3, bar->height() / 2));
     },
     QColor(0, 138, 69)},
    {"厂商 采购付款资料", "unapproved payment row: background ($DCFFD0)",
     [](WindowColoursTest &t) {
         return t.paymentWindow(true, [](TSelectPayMoneyEditForm *w) { return rowColours(w->DBGrid, 0, false).Brush; });
     },
     kUnapprovedGreen},
    {"厂商 采购付款资料", "unapproved payment row: its text in the window-text colour",
     [](WindowColoursTest &t) {
         return t.paymentWindow(true, [](TSelectPayMoneyEditForm *w) { return rowColours(w->DBGrid, 0, false).FontColor; });
     },
     ui::toQColor(ui::clWindowText)},
    {"厂商 采购付款资料", "unapproved payment row, selected: text ($DCFFD0)",
     [](WindowColoursTest &t) {
         // On a selected row the green moves from the background to the text, so FontColor is read
         // here instead of Brush.
         return t.paymentWindow(true, [](TSelectPayMoneyEditForm *w) { return rowColours(w->DBGrid, 0, true).FontColor; });
     },
     kUnapprovedGreen},
    {"厂商 采购付款资料", "approved payment row: the grid's own background",
     [](WindowColoursTest &t) {
         return t.paymentWindow(true, [](TSelectPayMoneyEditForm *w) { return rowColours(w->DBGrid, 1, false).Brush; });
     },
     QColor()},
    {"厂商 采购付款资料", "busy panel \"正在处理数据......\" ($F1E16D), shown while busy",
     [](WindowColoursTest &t) {
         return t.paymentWindow(true, [](TSelectPayMoneyEditForm *w) {
             if (!w->PanelShow)
                 return QColor();
             // The events are processed while the panel is up so that it is painted before the
             // picture is taken. The palette can be read afterwards, as it does not depend on the
             // panel being visible.
             WhileListBusy(w->PanelShow, [w] {
                 testhelpers::processEvents();
                 testhelpers::grabToPng(w, "colours_busy_panel");
             });
             return w->PanelShow->palette().color(QPalette::Window);
         });
     },
     QColor(109, 225, 241)},
    {"客户 销售收款资料", "unapproved receipt row: background ($DCFFD0)",
     [](WindowColoursTest &t) {
         return t.paymentWindow(false, [](TSelectPayMoneyEditForm *w) { return rowColours(w->DBGrid, 0, false).Brush; });
     },
     kUnapprovedGreen},
    {"客户 销售收款资料 单据明细", "header: client phone edit stays white",
     [](WindowColoursTest &t) {
         // The phone edit is found by its field name and control kind; it is in the header because
         // SetUp gave that field position 6.
         return t.paymentsBill(false, [](TSelectSellEndproductDetailShowForm *w) { return background(w->HeaderControl("CLIENT_PHONE", K::Plain)); });
     },
     QColor(255, 255, 255)},
    {"客户 销售收款资料 单据明细", "header: client number edit stays white",
     [](WindowColoursTest &t) {
         return t.paymentsBill(false, [](TSelectSellEndproductDetailShowForm *w) { return background(w->HeaderControl("CLIENT_ID", K::Plain)); });
     },
     QColor(255, 255, 255)},
    {"客户 销售收款资料 单据明细", "header: sale amount edit stays white",
     [](WindowColoursTest &t) {
         return t.paymentsBill(false, [](TSelectSellEndproductDetailShowForm *w) { return background(w->HeaderControl("NBILL_SELL_MONEY", K::Number)); });
     },
     QColor(255, 255, 255)},
    {"客户 销售收款资料 单据明细", "header: bill number edit in the program's browse colour ($F1FAFE)",
     [](WindowColoursTest &t) {
         return t.paymentsBill(false, [](TSelectSellEndproductDetailShowForm *w) { return background(w->HeaderControl("BILL_ID", K::Plain)); });
     },
     QColor(254, 250, 241)},
    {"客户 销售收款资料 单据明细", "line grid ($FF97CB)",
     [](WindowColoursTest &t) {
         return t.paymentsBill(false, [](TSelectSellEndproductDetailShowForm *w) { return ui::toQColor(w->DBGrid->Color()); });
     },
     QColor(203, 151, 255)},
    {"厂商 采购付款资料 单据明细", "header: provider phone edit stays white",
     [](WindowColoursTest &t) {
         return t.paymentsBill(true, [](TSelectSellEndproductDetailShowForm *w) { return background(w->HeaderControl("PROVIDER_PHONE", K::Plain)); });
     },
     QColor(255, 255, 255)},
    {"厂商 采购付款资料 单据明细", "header: paid amount edit stays white",
     [](WindowColoursTest &t) {
         return t.paymentsBill(true, [](TSelectSellEndproductDetailShowForm *w) { return background(w->HeaderControl("NBILL_STOCK_PAY_MONEY", K::Number)); });
     },
     QColor(255, 255, 255)},
    {"厂商 采购付款资料 单据明细", "header: bill number edit in the program's browse colour ($F1FAFE)",
     [](WindowColoursTest &t) {
         return t.paymentsBill(true, [](TSelectSellEndproductDetailShowForm *w) { return background(w->HeaderControl("BILL_ID", K::Plain)); });
     },
     QColor(254, 250, 241)},
    {"产品采购单据管理 编辑", "line grid ($FF97CB)",
     [](WindowColoursTest &t) {
         return t.purchaseBill([](TBillEntryForm *w) { return ui::toQColor(w->DBGrid->Color()); });
     },
     QColor(203, 151, 255)},
    };
}

TEST_F(WindowColoursTest, EachWindowShowsItsColours)
{
    // All rows share one SetUp, and so one main window and one database.
    for (const TColourRow &row : colourRows()) {
        // Names the row in failures raised inside the probe as well, such as a button that was not
        // found.
        SCOPED_TRACE(std::string(row.window) + ": " + row.what);
        const QColor seen = row.probe(*this);
        // Non-fatal, so the remaining rows still run. The comparison is exact; an invalid colour
        // prints as #000000 yet is not equal to black.
        EXPECT_EQ(seen, row.expected) << seen.name().toStdString() << " for " << row.expected.name().toStdString();
        // A modal window left open would block the main window for the next row.
        EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);
    }
}

} // namespace
