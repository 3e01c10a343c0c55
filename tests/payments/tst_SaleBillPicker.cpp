// The sale member of the bill picker, as the receipt windows open it through their hook: the
// bills still to receive (a never-received one among them), the amount proposed, a return in
// blue, and the client's columns shown and searched only when the list is not one client's.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "bills/pickers/ShowProviderStockFindFormUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/core/PaymentFamilyUnit.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "payments/windows/PaymentPickersUnit.h"
#include "platform/data/Field.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QColor>
#include <QComboBox>
#include <QMap>
#include <QRect>
#include <QTest>
#include <QTimer>

namespace {

// Seeds two clients and five sale bills, then opens the unpaid-bill picker through the hook
// UnpaidBillPicker returns and checks what it shows and hands back. The picker is modal, so its
// call comes back once the dialog has closed: a test arms its whenModalShownAs handler first, and
// the handler must end by closing the dialog. Inside it the list is read, buttons are pressed and
// findings are copied into locals, which are compared after the call together with the TBillChoice
// the picker filled. Settings such as SaleReceiptMode and DateDescending are program-wide, not
// part of the fixture.
class SaleBillPickerTest : public FormsTest
{
protected:
    SaleBillPickerTest()
    {
        InstallComponentDialogs();
        SaleReceiptMode = 1;
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                "ORDER_ID) VALUES ('001', '华南', 'G001', 1)");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID) "
                "VALUES ('C1', 'K01', '甲店', '001'), ('C2', 'K02', '乙店', '001')");
        // Owed by C1: S1 100 - 30 = 70, S2 100 - 100 = 0, S3 50 with nothing received, R1 -40. S4
        // is the one bill of C2, which tells a client's list from the full one.
        bill("S1", "C1", "销售出库", 100, 30.0);
        bill("S2", "C1", "销售出库", 100, 100.0); // received in full
        bill("S3", "C1", "销售出库", 50, QVariant()); // never received
        bill("R1", "C1", "销售退货", -40, QVariant());
        bill("S4", "C2", "销售出库", 80, QVariant());
    }
    // Stores an approved bill whose record id doubles as its number. The amount due goes into both
    // money columns, so the total is the same whichever is read; an invalid QVariant as received
    // leaves the paid column NULL.
    void bill(const char *record, const char *client, const char *type, double due, QVariant received)
    {
        db.execValues("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, "
                      "BILL_DATE, CLIENT_RECORD_ID, CLIENT_REGION_ID, BILL_SELL_MONEY, "
                      "BILL_SETAX_SHOULD_MONEY, BILL_SELL_PAY_MONEY) VALUES "
                      "(?, ?, ?, '已审核', '2026-12-01', ?, '001', ?, ?, ?)",
                      {QString::fromLatin1(record), QString::fromLatin1(record), u8s(type),
                       QString::fromLatin1(client), due, due, received});
    }
    testhelpers::MessageResponder boxes;
};

TEST_F(SaleBillPickerTest, TheReceiptsPickerOffersWhatIsStillToReceiveAndHandsTheBillBack)
{
    const TPaymentNames &names = PaymentNames(TPaymentFamily::Sale);
    struct Case
    {
        const char *client; // empty: the receipt dialog's list of every client
        QStringList offered;
        bool clientColumns;
    };
    // S2 owes 0 and stays out of both lists, while the return stays in with its negative amount. A
    // NULL received counts as 0, so S3 gives 50 - 0 = 50.
    const Case cases[] = {
        {"C1", {"R1:-40", "S1:70", "S3:50"}, false},
        {"", {"R1:-40", "S1:70", "S3:50", "S4:80"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.client);
        TBillPickRequest request;
        request.Statement = UnpaidBillStatement(names, QString::fromLatin1(c.client));
        request.OnePartner = *c.client != 0;
        QStringList offered;
        // Both results start at the opposite of what is expected, so a handler that never ran
        // fails the checks below.
        bool columns = !c.clientColumns, blueReturn = false;
        testhelpers::whenModalShownAs<TShowClientSellFindForm>([&](TShowClientSellFindForm *picker) {
            EXPECT_EQ(picker->windowTitle(), u8s("产品销售单据显示窗口"));
            EXPECT_FALSE(picker->Button_Print->isVisible());
            for (picker->Query->First(); !picker->Query->Eof(); picker->Query->Next())
                offered << picker->Query->FieldByName("BILL_RECORD_ID")->AsString() + ":" +
                               QString::number(picker->Query->FieldByName("BILL_SELL_OWE_MONEY")->AsFloat());
            const int name = picker->DBGrid->VisualIndexOf("CLIENT_NAME");
            columns = name >= 0 && picker->DBGrid->ColumnVisible(name);
            // A return is drawn in blue.
            ASSERT_TRUE(picker->Query->Locate("BILL_RECORD_ID", "R1"));
            TCellAttr canvas;
            // RecNo counts from 1 and the drawn row from 0, hence the - 1. The row passed is that
            // of the return just located; the listing loop had left the cursor at the end.
            picker->DBGridApplyCellAttr(canvas, TGridDrawState{picker->Query->RecNo() - 1, false, false});
            blueReturn = canvas.FontColor == QColor(0x00, 0x80, 0xFF);
            // OK hands back the bill under the cursor, so the cursor moves from the return to S1
            // first.
            ASSERT_TRUE(picker->Query->Locate("BILL_RECORD_ID", "S1"));
            picker->button_Ok->click();
        });
        TBillChoice chosen;
        ASSERT_TRUE(UnpaidBillPicker(TPaymentFamily::Sale)(names, request, chosen));
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(columns, c.clientColumns);
        EXPECT_TRUE(blueReturn);
        EXPECT_EQ(chosen.value("BILL_RECORD_ID"), "S1");
        EXPECT_EQ(chosen.value("CLIENT_ID"), "K01");
        EXPECT_EQ(chosen.value("CLIENT_REGION_NAME"), u8s("华南"));
        EXPECT_EQ(ProposedPayment(StrToMoney(chosen.value(names.BillTotal)),
                                  StrToMoney(chosen.value(names.BillPaid)), 2, u8s("四舍五入")),
                  "70.00");
    }
}

// The bill date picked as the sort sorts ascending, also while the management lists sort
// dates newest first ("日期升序排序" not "是").
TEST_F(SaleBillPickerTest, APickedDateSortSortsAscending)
{
    // The setting is program-wide; it is kept here and put back on the last line. The checks in
    // between are EXPECTs, which do not leave the test early, so a mismatch still reaches that
    // line.
    const bool was = DateDescending;
    DateDescending = true;
    // The dates tell the possible orders apart: ascending gives S3, R1, S1, descending S1, R1, S3,
    // and the bill number R1, S1, S3.
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_DATE = CASE BILL_RECORD_ID WHEN 'S1' THEN '2026-12-03' "
            "WHEN 'S3' THEN '2026-12-01' ELSE '2026-12-02' END");
    // These two rows are what the sort dialog offers; FIELD_ORDER puts the bill date second, which
    // is index 1 in the radio group.
    db.exec("INSERT INTO SYS_SELL_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
            "FIELD_DISPLAY_WIDTH, FIELD_ORDER, FIELD_ORDER_TYPE) VALUES ('BILL_ID', '单据编号', 'String', 'T', 10, 1, '是'), "
            "('BILL_DATE', '单据日期', 'Date', 'D', 10, 2, '是')");
    TBillPickRequest request;
    request.Statement = UnpaidBillStatement(PaymentNames(TPaymentFamily::Sale), QStringLiteral("C1"));
    request.OnePartner = true;
    // Two dialogs come up within a single picker call, so both handlers are armed before it. This
    // one answers the sort choice; the picker's own waits until the query is active, as it reads
    // rows at once.
    testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *sort) {
        sort->RadioGroup->SetItemIndex(1); // the bill date
        sort->Button_ok->click();
    });
    QString clause;
    QStringList offered;
    testhelpers::whenModalShownAs<TShowClientSellFindForm>(
        [&](TShowClientSellFindForm *picker) {
            clause = picker->SortClause;
            for (picker->Query->First(); !picker->Query->Eof(); picker->Query->Next())
                offered << picker->Query->FieldByName("BILL_RECORD_ID")->AsString();
            picker->button_close->click();
        },
        10000, [](TShowClientSellFindForm *picker) { return picker->Query->Active(); });
    TBillChoice chosen;
    UnpaidBillPicker(TPaymentFamily::Sale)(PaymentNames(TPaymentFamily::Sale), request, chosen);
    EXPECT_EQ(clause, " ORDER BY A.BILL_DATE");
    EXPECT_EQ(offered, QStringList({"S3", "R1", "S1"}));
    DateDescending = was;
}

// Keys as a user presses them: F10 on the picker opens its find dialog, F3 there confirms it
// (the key is the dialog's alone: the find runs once and the dialog does not come again), the
// list narrows to the client searched, and F3 on the picker takes the bill.
TEST_F(SaleBillPickerTest, F3ConfirmsTheFindDialogOverThePickerAndThenThePicker)
{
    const TPaymentNames &names = PaymentNames(TPaymentFamily::Sale);
    TBillPickRequest request;
    request.Statement = UnpaidBillStatement(names, QString());
    // Counts the find dialog's showings; a second one is closed at once.
    struct Showings : QObject
    {
        int count = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // The counter moves for show events alone, since && evaluates ++count after the type
            // test. The reject is queued with a zero timer because the dialog is still inside its
            // own show event here.
            if (event->type() == QEvent::Show && ++count > 1)
                QTimer::singleShot(0, qobject_cast<QDialog *>(watched), &QDialog::reject);
            return false;
        }
    } finds;
    QStringList found;
    testhelpers::whenModalShownAs<TShowClientSellFindForm>(
        [&](TShowClientSellFindForm *picker) {
            // Armed inside the picker's handler because the find dialog opens from there: the F10
            // key click returns after this inner handler has confirmed the dialog.
            testhelpers::whenModalShownAs<TQXFindForm>([&](TQXFindForm *f) {
                // The filter goes on when the dialog is already up, so its first showing is
                // counted by hand; another one would make 2 and be rejected.
                finds.count = 1;
                f->installEventFilter(&finds);
                for (auto [box, text] : {std::pair{f->ComboBox1, "客户名称"}, std::pair{f->ComboBox2, "等于"}})
                    box->setCurrentIndex(box->findText(u8s(text)));
                f->TextEdit->setText(u8s("乙店"));
                ASSERT_TRUE(testhelpers::clickButton(f, u8s("增加")));
                QTest::keyClick(f->ComboBox1, Qt::Key_F3);
                EXPECT_FALSE(f->isVisible());
            });
            picker->DBGrid->setFocus();
            QTest::keyClick(picker->DBGrid, Qt::Key_F10);
            testhelpers::processEvents();
            for (picker->Query->First(); !picker->Query->Eof(); picker->Query->Next())
                found << picker->Query->FieldByName("BILL_RECORD_ID")->AsString();
            // The loop above ended past the last row; F3 takes the current bill, so the cursor
            // goes back to S4.
            picker->Query->First();
            QTest::keyClick(picker->DBGrid, Qt::Key_F3);
            // If F3 did nothing, the modal call would never return; the reject ends it and the
            // failure is reported.
            if (picker->isVisible()) {
                ADD_FAILURE() << "F3 left the picker waiting";
                picker->reject();
            }
        },
        10000, [](TShowClientSellFindForm *picker) { return picker->Query->Active(); });
    TBillChoice chosen;
    ASSERT_TRUE(UnpaidBillPicker(TPaymentFamily::Sale)(names, request, chosen));
    EXPECT_EQ(finds.count, 1);
    EXPECT_EQ(found, QStringList{"S4"});
    EXPECT_EQ(chosen.value("BILL_RECORD_ID"), "S4");
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
}

// Both members of the picker, opened by their payment windows' hook: a fixed 790 x 450 window
// without a title band, the grid down to a 39-pixel strip holding 查找, 确认 and 关闭 in
// their places.
TEST_F(SaleBillPickerTest, ThePickersLook)
{
    PurchasePaymentMode = 1;
    struct Case
    {
        TPaymentFamily family;
        const char *png;
    };
    for (const Case &c : {Case{TPaymentFamily::Sale, "sale_bill_picker"},
                          Case{TPaymentFamily::Purchase, "purchase_bill_picker"}}) {
        SCOPED_TRACE(c.png);
        TBillPickRequest request;
        request.Statement = UnpaidBillStatement(PaymentNames(c.family), QString());
        QList<QRect> places;
        QStringList captions;
        QSize size;
        int strip = 0, gridBottom = 0, gridTop = -1;
        bool title = true;
        testhelpers::whenModalShownAs<TBillPickerForm>(
            [&](TBillPickerForm *picker) {
                testhelpers::grabToPng(picker, QString::fromLatin1(c.png));
                size = picker->size();
                strip = picker->Panel2->height();
                title = picker->Panel3->isVisible();
                // mapTo gives the position inside the picker, whatever panels lie between it and
                // the grid.
                gridTop = picker->DBGrid->mapTo(picker, QPoint(0, 0)).y();
                gridBottom = picker->DBGrid->mapTo(picker, QPoint(0, picker->DBGrid->height())).y();
                for (QWidget *b : picker->Panel2->findChildren<TQXPanelButton *>())
                    if (b->isVisible()) {
                        places << b->geometry();
                        captions << static_cast<QPushButton *>(b)->text();
                    }
                picker->button_close->click();
            },
            10000, [](TBillPickerForm *picker) { return picker->Query->Active(); });
        TBillChoice chosen;
        UnpaidBillPicker(c.family)(PaymentNames(c.family), request, chosen);
        EXPECT_EQ(size, QSize(790, 450));
        EXPECT_FALSE(title);
        EXPECT_EQ(strip, 39);
        EXPECT_LE(gridTop, 4);
        EXPECT_GE(gridBottom, 450 - 39 - 4);
        // Keyed by caption, the places compare without depending on the order in which
        // findChildren lists the buttons.
        QMap<QString, QRect> byCaption;
        for (int i = 0; i < captions.size(); ++i)
            byCaption[captions[i]] = places[i];
        EXPECT_EQ(byCaption, (QMap<QString, QRect>{{u8s("查找[F10]"), QRect(277, 6, 76, 27)},
                                                   {u8s("确认[F3]"), QRect(353, 6, 76, 27)},
                                                   {u8s("关闭[F12]"), QRect(429, 6, 76, 27)}}));
    }
}

TEST_F(SaleBillPickerTest, NothingToReceiveRefusesTheChoice)
{
    db.exec("DELETE FROM QX_SELL_MASTER_TABLE");
    TBillPickRequest request;
    request.Statement = UnpaidBillStatement(PaymentNames(TPaymentFamily::Sale), QString());
    testhelpers::whenModalShownAs<TShowClientSellFindForm>([&](TShowClientSellFindForm *picker) {
        // With no row to take, OK raises a message and leaves the picker open. The box is answered
        // during the click, so its text can be read on the next line; the close button then ends
        // the modal call with no choice made.
        picker->button_Ok->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个记录")});
        EXPECT_TRUE(picker->isVisible());
        picker->button_close->click();
    });
    TBillChoice chosen;
    EXPECT_FALSE(UnpaidBillPicker(TPaymentFamily::Sale)(PaymentNames(TPaymentFamily::Sale), request, chosen));
}

} // namespace
