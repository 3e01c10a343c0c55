// The payments of one provider and the receipts of one client opened from the partner
// registers: the register's payments button opens the window over the partner under the
// cursor (its list holds that partner's rows only), holds the button while it is up, and asks
// the payment program's browse right and a partner first.
#include "payments/PaymentFixture.h"

#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "payments/windows/SelectPayMoneyEditFormUnit.h"
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTest>

using testhelpers::whenModalShown;

namespace {

// One row per register: which payment family it covers, the id handed to grant, and the texts the
// program must show. The texts are plain char pointers, so the tests pass them through u8s before
// comparing them with a QString.
struct TRegisterCase
{
    TPaymentFamily Family;
    int ComposeId; // of the register and of the payment program
    const char *Title, *NoPartner, *NoRight;
};

// NoPartner and NoRight are compared with the complete list of box texts, so an extra box, another
// order or one changed character fails the test. Purchase goes with id 2 and Sale with id 1, the
// same ids the constructor grants the registers under.
const TRegisterCase kRegisters[] = {
    {TPaymentFamily::Purchase, 2, "产品采购付款资料录入编辑窗口", "没有厂商记录,不能有采购收付款资料",
     "您没有在程序\"产品采购付款管理\"中的权限"},
    {TPaymentFamily::Sale, 1, "产品销售收款资料录入编辑窗口", "没有客户记录,不能有产品销售收款资料",
     "您没有在程序\"产品销售收款管理\"中的权限"},
};

class PartnerPaymentsTest : public PaymentTest
{
protected:
    // Prepares both families at once, because each test walks kRegisters within one fixture. Both
    // payment modes are set to 1 before any register is opened.
    PartnerPaymentsTest()
    {
        InstallComponentDialogs();
        PurchasePaymentMode = 1;
        SaleReceiptMode = 1;
        const QString y = u8s("是");
        // Full rights for program 1 of ids 2 and 1. The payment program's rights are a separate
        // grant under number 4, made by grantPayments, so a test can refuse the payments while the
        // register itself still opens.
        grant(2, 1, {y, y, y, y, y, y, y});
        grant(1, 1, {y, y, y, y, y, y, y});
        // A second partner of each side, with a payment of its own.
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID) VALUES ('P2', 'V02', '丙厂', '001')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
                "CLIENT_REGION_ID, STATUS) VALUES ('C2', 'K02', '丁公司', '001', '未审核')");
        // Both families give the second partner's payment the same id, X9. The first test can
        // therefore expect X9 for either family, and an X9 among the first partner's rows would
        // show that the list is not limited to one partner.
        db.exec("INSERT INTO QX_STOCK_PAY_MONEY_TABLE (STOCK_PAY_RECORD_ID, PROVIDER_RECORD_ID, "
                "PROVIDER_REGION_ID, STOCK_PAY_MONEY) VALUES ('X9', 'P2', '001', 9)");
        db.exec("INSERT INTO QX_SELL_PAY_MONEY_TABLE (SELL_PAY_RECORD_ID, CLIENT_RECORD_ID, "
                "CLIENT_REGION_ID, SELL_PAY_MONEY) VALUES ('X9', 'C2', '001', 9)");
    }

    std::unique_ptr<TPartnerForm> open(TPaymentFamily f) { return openPartnerRegister(f); }

    // Varies the fourth flag alone and leaves the other six at 是. A refusal seen after browse =
    // false thus comes from the browse right and from no other right of the payment program.
    void grantPayments(const TRegisterCase &c, bool browse)
    {
        const QString y = u8s("是"), n = u8s("否");
        grant(c.ComposeId, 4, {y, y, y, browse ? y : n, y, y, y});
    }

    // A window that comes up anyway is recorded and closed; the watch ends before the next one.
    static void expectNoWindow(bool &opened)
    {
        // The flag is taken by reference, so it must outlive the watch. The watch is given 200 and
        // the callers then wait 300 ms, which lets it run out before the flag is read or the next
        // watch is set.
        whenModalShown([&opened](QDialog *d) { opened = true; d->done(QDialog::Rejected); }, 200);
    }

    // Collects the texts of the message boxes. It gathers across steps, so a test that expects one
    // exact text clears it just before the press.
    testhelpers::MessageResponder boxes;
};

// Runs the press twice on one open register, first on the fixture's partner and then on the second
// one. This shows that the window follows the register's cursor at each press and does not hold on
// to the partner it was first opened with.
TEST_F(PartnerPaymentsTest, ThePaymentsButtonOpensTheWindowOverThePartnerUnderTheCursor)
{
    for (const TRegisterCase &c : kRegisters) {
        SCOPED_TRACE(c.Title);
        const TPaymentNames &n = names(c.Family);
        grantPayments(c, true);
        addPayment(c.Family, "A1", "B1", 40);
        addPayment(c.Family, "A2", "B1", 60);
        auto form = open(c.Family);
        QPushButton *button = form->StripButton(QStringLiteral("SpeedButton1"));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        ASSERT_TRUE(button->isEnabled());
        // The window reads its partner from the register's current row, so the cursor has to be
        // placed before the press.
        ASSERT_TRUE(form->Query->Locate(n.PartnerKey, partnerKey(c.Family)));

        QString title;
        QStringList rows;
        bool held = false, onPartner = false;
        // The watch is set before the click because the click does not return until the modal
        // window is closed. Everything to be checked is copied into locals here, and the
        // expectations follow once the window is gone.
        whenModalShown([&](QDialog *d) {
            title = d->windowTitle();
            // The button is off just while the window is up, so its state has to be read from
            // inside the handler. The check after the click then proves that it came on again.
            held = !button->isEnabled();
            auto *w = qobject_cast<TSelectPayMoneyEditForm *>(d);
            ASSERT_NE(w, nullptr);
            // Two conditions together: the window works in partner mode, and its partner row is
            // the register's own query object, not a second query that happens to hold the same
            // partner.
            onPartner = w->Binding == TPaymentBinding::Partner && w->PartnerRow == form->Query;
            for (w->Query->First(); !w->Query->Eof(); w->Query->Next())
                rows << w->Query->FieldByName(n.RecordKey)->AsString();
            d->done(QDialog::Rejected);
        });
        button->click();
        testhelpers::processEvents();
        EXPECT_EQ(title, u8s(c.Title));
        EXPECT_TRUE(held);
        EXPECT_TRUE(onPartner);
        // The window's sort order is no concern of this test, so the ids are sorted before they
        // are compared with A1, A2.
        rows.sort();
        EXPECT_EQ(rows, QStringList({"A1", "A2"}));
        EXPECT_TRUE(button->isEnabled());
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();

        // On the other partner the window lists its one payment.
        ASSERT_TRUE(form->Query->Locate(n.PartnerKey, c.Family == TPaymentFamily::Purchase ? "P2" : "C2"));
        // The second handler appends to the same list. Without the clear the result would be A1,
        // A2, X9 instead of the single X9.
        rows.clear();
        whenModalShown([&](QDialog *d) {
            auto *w = qobject_cast<TSelectPayMoneyEditForm *>(d);
            ASSERT_NE(w, nullptr);
            for (w->Query->First(); !w->Query->Eof(); w->Query->Next())
                rows << w->Query->FieldByName(n.RecordKey)->AsString();
            d->done(QDialog::Rejected);
        });
        button->click();
        testhelpers::processEvents();
        EXPECT_EQ(rows, QStringList{"X9"});
    }
}

// A partner's list sorts by the plain field names: a chosen date sorts oldest first, where the
// management list sorts it newest first.
TEST_F(PartnerPaymentsTest, ADateChosenForSortingIsThePlainFieldName)
{
    // Turned on before the window opens. With this switch the management list adds DESC to the
    // date, and the test shows that the partner list leaves it out under the same setting.
    DateDescending = true;
    for (const TRegisterCase &c : kRegisters) {
        SCOPED_TRACE(c.Title);
        const TPaymentNames &n = names(c.Family);
        grantPayments(c, true);
        addPayment(c.Family, "A1", "B1", 40);
        // The layout is emptied first so that the three rows below are the whole layout, and the
        // sort choices depend on nothing the fixture stored.
        db.exec("DELETE FROM " + n.FieldTable);
        // The number and the date carry 是 as their order type and the amount an empty one. That
        // makes exactly two sort fields, the number at index 0 and the date at index 1, which is
        // what the sort dialog's buttons and SortFields are checked against.
        db.execValues("INSERT INTO " + n.FieldTable +
                          " (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                          "FIELD_DISPLAY_WIDTH, FIELD_ORDER, FIELD_ORDER_TYPE) VALUES "
                          "(?, ?, 'String', 'T', 12, 1, ?), (?, ?, 'Date', 'D', 10, 2, ?), "
                          "(?, ?, 'Float', 'T', 12, 3, '')",
                      {n.Column("_ID"), n.IdCaption, u8s("是"), n.Column("_DATE"), n.DateCaption,
                       u8s("是"), n.Column("_MONEY"), n.MoneyCaption});
        auto form = open(c.Family);
        ASSERT_TRUE(form->Query->Locate(n.PartnerKey, partnerKey(c.Family)));
        // Both this watch and the one for the payments window are set before the single click that
        // brings up both dialogs. Each is bound to its dialog class, so each handler receives the
        // dialog it knows how to answer.
        testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *sort) {
            // Button indexes start at 0 and follow the sort fields: 0 would sort by the number, 1
            // sorts by the date.
            sort->RadioGroup->Button(1)->click(); // "按" + the date caption + "排序"
            testhelpers::clickButton(sort, u8s("确定"));
        });
        QStringList sortFields, managementSort;
        QString clause, statement;
        testhelpers::whenModalShownAs<TSelectPayMoneyEditForm>([&](TSelectPayMoneyEditForm *w) {
            sortFields = w->Descriptions.SortFields;
            clause = w->SortClause;
            statement = w->Query->SQL().Text();
            // Builds the management descriptions from the very rows this window read, so the list
            // kind is the one thing that differs. The DESC found in one result and not in the
            // other can then come from nothing else.
            managementSort = BuildPaymentDescriptions(n, ReadFieldRows(w->QyFieldName.get()),
                                                      TPaymentList::Management, nullptr)
                                 .SortFields;
            w->done(QDialog::Rejected);
        });
        form->StripButton(QStringLiteral("SpeedButton1"))->click();
        testhelpers::processEvents();
        EXPECT_EQ(sortFields, QStringList({n.Column("_ID"), n.Column("_DATE")}));
        EXPECT_EQ(clause, " ORDER BY " + n.Column("_DATE"));
        // The clause must be the end of the statement that was really run. Checking SortClause
        // alone would not show that it reached the query.
        EXPECT_TRUE(statement.endsWith(" ORDER BY " + n.Column("_DATE"))) << statement.toStdString();
        EXPECT_EQ(managementSort, QStringList({n.Column("_ID"), n.Column("_DATE") + " DESC"}));
    }
}

// "设置", "单据明细" and "电子文档" work only while browsing: with a payment being typed they are
// off and pressing them opens nothing, so neither a layout change nor the bill view drops or
// moves past the payment; saved, they are on again.
TEST_F(PartnerPaymentsTest, TheLayoutBillAndDocumentButtonsWaitForTheTypedPayment)
{
    // The administrator state holds for the scope of this object, thus for both families. The
    // settings button has to be visible here as well as enabled to count as on.
    AdministratorScope administrator;
    for (const TRegisterCase &c : kRegisters) {
        SCOPED_TRACE(c.Title);
        const TPaymentNames &n = names(c.Family);
        grantPayments(c, true);
        addPayment(c.Family, "A1", "B1", 40);
        auto form = open(c.Family);
        ASSERT_TRUE(form->Query->Locate(n.PartnerKey, partnerKey(c.Family)));
        bool ran = false;
        whenModalShown([&](QDialog *d) {
            auto *w = qobject_cast<TSelectPayMoneyEditForm *>(d);
            ASSERT_NE(w, nullptr);
            ran = true;
            const std::vector<QPushButton *> buttons{w->Button_Set, w->Button_Bill, w->button_File};
            // Reads the buttons anew at every call, in the order settings, bill, documents. A
            // hidden button counts as off, so the three true values also prove that all of them
            // are in view.
            auto enabled = [&] {
                QList<bool> on;
                for (QPushButton *b : buttons)
                    on << (b->isVisible() && b->isEnabled());
                return on;
            };
            EXPECT_EQ(enabled(), QList<bool>({true, true, true}));
            w->button_edit->click();
            ASSERT_EQ(w->Query->State(), dsEdit);
            // The amount goes straight into the dataset, without a control. The later 75.5 checks
            // then tell whether the record in edit was kept, whatever the edit box does.
            w->Query->FieldByName(n.Column("_MONEY"))->SetAsFloat(75.5);
            EXPECT_EQ(enabled(), QList<bool>({false, false, false}));
            testhelpers::grabToPng(w, c.Family == TPaymentFamily::Purchase ? "partner_payments_typing"
                                                                           : "partner_receipts_typing");
            // A window the press brings up over this one is recorded and closed.
            QStringList opened;
            for (QPushButton *b : buttons) {
                // The timer is set before the press. If the press opens a modal window, the timer
                // fires inside that window's event loop and closes it; if nothing opens, it fires
                // during the 200 ms wait. The payments window is itself modal, hence the test for
                // up != w.
                QTimer::singleShot(100, w, [w, &opened] {
                    if (QWidget *up = QApplication::activeModalWidget(); up && up != w) {
                        opened << up->windowTitle();
                        up->close();
                    }
                });
                b->click();
                QTest::qWait(200);
            }
            EXPECT_EQ(opened, QStringList());
            // Three presses later the record must still be in edit with its typed amount. A press
            // that reloaded the list or moved the cursor would lose one or the other.
            EXPECT_EQ(w->Query->State(), dsEdit);
            EXPECT_EQ(w->Query->FieldByName(n.Column("_MONEY"))->AsFloat(), 75.5);
            w->button_save->click();
            EXPECT_EQ(w->Query->State(), dsBrowse);
            EXPECT_EQ(enabled(), QList<bool>({true, true, true}));
            d->done(QDialog::Rejected);
        });
        form->StripButton(QStringLiteral("SpeedButton1"))->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
        // Read from the database after the window has closed, so it proves the save reached the
        // table and was not just shown in the window.
        EXPECT_EQ(db.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'A1'").arg(n.Column("_MONEY"), n.Table, n.RecordKey))
                      .toDouble(),
                  75.5);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 'A1'").arg(n.Table, n.RecordKey));
    }
}

// 关闭 is off while a payment is typed, so F12 leaves the window up with the payment in edit;
// after 取消 it is on again and F12 closes the window. Nothing is written.
TEST_F(PartnerPaymentsTest, CloseWaitsWhileAPaymentIsTyped)
{
    for (const TRegisterCase &c : kRegisters) {
        SCOPED_TRACE(c.Title);
        const TPaymentNames &n = names(c.Family);
        grantPayments(c, true);
        addPayment(c.Family, "A1", "B1", 40);
        auto form = open(c.Family);
        ASSERT_TRUE(form->Query->Locate(n.PartnerKey, partnerKey(c.Family)));
        // The results are kept as flags and checked after the click has returned. All start false,
        // so a window that did not come up fails the test instead of passing unnoticed.
        bool ran = false, upAfterF12 = false, closedAfterCancel = false;
        whenModalShown([&](QDialog *d) {
            auto *w = qobject_cast<TSelectPayMoneyEditForm *>(d);
            ASSERT_NE(w, nullptr);
            ran = true;
            EXPECT_TRUE(w->button_close->isEnabled());
            // The keys as the keyboard gives them, at the grid of the active window.
            QApplication::setActiveWindow(w);
            w->activateWindow();
            // Keys go to the focus widget, so the grid must hold the focus before the first one is
            // sent. The ASSERT two lines on ends the handler if it does not, since the following
            // keys would then reach some other widget.
            w->DBGrid->setFocus();
            testhelpers::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), w->DBGrid);
            // The focus widget is looked up again for each key, because starting or cancelling an
            // edit may move the focus. Events are processed after each key so that the state is
            // settled when it is checked.
            auto key = [](int k) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
                testhelpers::processEvents();
            };
            key(Qt::Key_F6);
            ASSERT_EQ(w->Query->State(), dsEdit);
            w->Query->FieldByName(n.Column("_MONEY"))->SetAsFloat(75.5);
            EXPECT_FALSE(w->button_close->isEnabled());
            key(Qt::Key_F12);
            // Visible alone would not be enough: the window could stay up and still have dropped
            // the edit. Both have to hold after F12.
            upAfterF12 = w->isVisible() && w->Query->State() == dsEdit;
            key(Qt::Key_F9);
            EXPECT_EQ(w->Query->State(), dsBrowse);
            EXPECT_TRUE(w->button_close->isEnabled());
            key(Qt::Key_F12);
            closedAfterCancel = !w->isVisible();
            // After a working F12 the window has closed itself. If it has not, it is closed here,
            // because otherwise its modal loop would go on and the click below would not return.
            if (!closedAfterCancel)
                d->done(QDialog::Rejected);
        });
        form->StripButton(QStringLiteral("SpeedButton1"))->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(upAfterF12);
        EXPECT_TRUE(closedAfterCancel);
        // 40 is the amount addPayment stored. The 75.5 set during the edit was cancelled with F9,
        // so it must not be in the table.
        EXPECT_EQ(db.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'A1'").arg(n.Column("_MONEY"), n.Table, n.RecordKey))
                      .toDouble(),
                  40);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 'A1'").arg(n.Table, n.RecordKey));
    }
}

// A layout that keeps only row 1 (the number and the date): the panel stays high enough for
// both boxes, which stand in view above the grid.
TEST_F(PartnerPaymentsTest, ALayoutOfRowOneAloneKeepsTheNumberAndDateInView)
{
    for (const TRegisterCase &c : kRegisters) {
        SCOPED_TRACE(c.Title);
        const TPaymentNames &n = names(c.Family);
        grantPayments(c, true);
        // The two rows inserted next become the complete layout: the number in slot 1 and the date
        // in slot 2, with nothing that would need a second row of the panel.
        db.exec(QStringLiteral("DELETE FROM %1").arg(n.FieldTable));
        db.execValues(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                                     "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES "
                                     "(?, ?, 'String', 'T', 20, 13, 1), (?, ?, 'Date', 'D', 17, 17, 2)")
                          .arg(n.FieldTable),
                      {n.Column("_ID"), u8s("编号"), n.Column("_DATE"), u8s("日期")});
        addPayment(c.Family, "A1", "B1", 40);
        auto form = open(c.Family);
        ASSERT_TRUE(form->Query->Locate(n.PartnerKey, partnerKey(c.Family)));
        bool ran = false;
        whenModalShown([&](QDialog *d) {
            auto *w = qobject_cast<TSelectPayMoneyEditForm *>(d);
            ASSERT_NE(w, nullptr);
            ran = true;
            // Lets the pending layout and show events run, so the geometry read below is final.
            testhelpers::processEvents();
            // The grid and the boxes have different parents. Both are mapped to window coordinates
            // before they are tested for overlap.
            const QRect grid(w->DBGrid->mapTo(w, QPoint(0, 0)), w->DBGrid->size());
            // FieldControl looks a control up by field and kind, so the date has to be asked for
            // with the Date kind and the number with the Plain one.
            for (auto [field, kind] : {std::pair{n.Column("_ID"), TFieldControlKind::Plain},
                                       std::pair{n.Column("_DATE"), TFieldControlKind::Date}}) {
                SCOPED_TRACE(field.toStdString());
                QWidget *box = w->FieldControl(field, kind);
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->isVisible());
                const QRect at(box->mapTo(w, QPoint(0, 0)), box->size());
                // geometry() is relative to the box's parent, so the panel is taken as a rectangle
                // starting at 0,0. With the height of 27 checked below, a box at y 3 may be at
                // most 24 high.
                EXPECT_TRUE(QRect(QPoint(0, 0), w->PanelRecord->size()).contains(box->geometry()))
                    << box->geometry().y() << "+" << box->height() << " in " << w->PanelRecord->height();
                EXPECT_FALSE(at.intersects(grid));
                // A visible box can still be covered by another widget. childAt at its centre
                // returns what lies on top, which must be the box or a widget inside it.
                QWidget *hit = w->childAt(at.center());
                EXPECT_TRUE(hit == box || box->isAncestorOf(hit));
            }
            EXPECT_EQ(w->PanelRecord->height(), 27);
            testhelpers::grabToPng(w, c.Family == TPaymentFamily::Purchase ? "partner_payments_row_one"
                                                                           : "partner_receipts_row_one");
            d->done(QDialog::Rejected);
        });
        form->StripButton(QStringLiteral("SpeedButton1"))->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 'A1'").arg(n.Table, n.RecordKey));
    }
}

// The field layout window that "设置" opens: a slot whose field is removed reads "未定义" and
// its preview control goes at once; the window opened again shows the same.
TEST_F(PartnerPaymentsTest, ASlotClearedInTheLayoutWindowLeavesNoControlInThePreview)
{
    AdministratorScope administrator;
    for (const TRegisterCase &c : kRegisters) {
        SCOPED_TRACE(c.Title);
        const TPaymentNames &n = names(c.Family);
        grantPayments(c, true);
        auto form = open(c.Family);
        ASSERT_TRUE(form->Query->Locate(n.PartnerKey, partnerKey(c.Family)));
        // The summary of the default rows stands in slot 3.
        const QString summary = n.Column("_TEXT_FIELD1");
        // Opens the payments window, opens its settings, runs work on them and closes both again.
        // The watches are nested: the inner one is set only once the payments window is up and
        // just before 设置 is pressed. Each call is a fresh opening, so a second call shows what was
        // stored, not what the first window remembered.
        auto inSettings = [&](const std::function<void(TSetFieldForm &)> &work) {
            bool ran = false;
            whenModalShown([&](QDialog *d) {
                auto *w = qobject_cast<TSelectPayMoneyEditForm *>(d);
                ASSERT_NE(w, nullptr);
                whenModalShown([&](QDialog *s) {
                    auto *settings = qobject_cast<TSetFieldForm *>(s);
                    ASSERT_NE(settings, nullptr);
                    testhelpers::processEvents();
                    work(*settings);
                    ran = true;
                    settings->Button_Close->click();
                });
                w->Button_Set->click();
                testhelpers::processEvents();
                d->done(QDialog::Rejected);
            });
            form->StripButton(QStringLiteral("SpeedButton1"))->click();
            testhelpers::processEvents();
            EXPECT_TRUE(ran);
        };
        inSettings([&](TSetFieldForm &settings) {
            EXPECT_EQ(settings.SpeedButtons[3]->text(), u8s("摘要"));
            // The control is fetched before the slot is cleared and the same pointer is asked
            // afterwards. The test thus relies on the preview hiding the control and not deleting
            // it.
            QWidget *control = settings.PreviewControl(summary, TFieldControlKind::ValueList);
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(control->isVisible());
            // Third level of nesting: the slot's own dialog. Confirming it with an empty name is
            // the way a field is taken out of the layout.
            whenModalShown([](QDialog *d) {
                auto *dialog = qobject_cast<TSelectFieldForm *>(d);
                ASSERT_NE(dialog, nullptr);
                dialog->QXEdit1->clear();
                dialog->Button_ok->click();
            });
            settings.SpeedButtons[3]->click();
            testhelpers::processEvents();
            EXPECT_EQ(settings.SpeedButtons[3]->text(), u8s("未定义"));
            EXPECT_FALSE(control->isVisible());
            // A point beside the slot's button, 20 pixels right of and 10 below its top right
            // corner, where the slot's preview control would stand. childAt gives null when no
            // child covers it, so any leftover control is found even under another name.
            const QPoint inSlot = settings.SpeedButtons[3]->geometry().topRight() + QPoint(20, 10);
            QWidget *hit = settings.Panel1->childAt(inSlot);
            EXPECT_TRUE(hit == nullptr || hit == settings.Panel1) << (hit ? hit->objectName().toStdString() : "");
            testhelpers::grabToPng(&settings, c.Family == TPaymentFamily::Purchase ? "set_stock_pay_cleared_slot"
                                                                                   : "set_sell_pay_cleared_slot");
        });
        // The field's row is deleted from the layout table, not kept with an empty caption.
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FIELD_NAME = '%2'").arg(n.FieldTable, summary))
                      .toInt(),
                  0);
        inSettings([&](TSetFieldForm &settings) {
            EXPECT_EQ(settings.SpeedButtons[3]->text(), u8s("未定义"));
            EXPECT_FALSE(settings.PreviewControl(summary, TFieldControlKind::ValueList)->isVisible());
        });
    }
}

// Checks the two refusals one after the other, each with its single message and no window. The
// button stays enabled in the first case: the right is asked when the button is pressed, not when
// the register is built.
TEST_F(PartnerPaymentsTest, WithoutTheBrowseRightOrAPartnerNothingOpens)
{
    for (const TRegisterCase &c : kRegisters) {
        SCOPED_TRACE(c.Title);
        const TPaymentNames &n = names(c.Family);
        bool opened = false;
        grantPayments(c, false);
        auto form = open(c.Family);
        QPushButton *button = form->StripButton(QStringLiteral("SpeedButton1"));
        ASSERT_TRUE(button->isEnabled());
        boxes.clear();
        expectNoWindow(opened);
        button->click();
        QTest::qWait(300);
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.NoRight)});
        EXPECT_FALSE(opened);
        EXPECT_TRUE(button->isEnabled());

        // An empty list refuses before the right is asked.
        grantPayments(c, true);
        // With the right granted again, the empty register is the one remaining reason to refuse,
        // and the message must be the one about the partner.
        db.exec(QStringLiteral("DELETE FROM %1").arg(n.PartnerTable));
        // The new register is opened and then the old one is destroyed by the assignment. The
        // button pointer taken above goes with the old one, which is why the button is looked up
        // again for the next press.
        form = open(c.Family);
        ASSERT_TRUE(form->Query->IsEmpty());
        boxes.clear();
        expectNoWindow(opened);
        form->StripButton(QStringLiteral("SpeedButton1"))->click();
        QTest::qWait(300);
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.NoPartner)});
        EXPECT_FALSE(opened);
    }
}

} // namespace
