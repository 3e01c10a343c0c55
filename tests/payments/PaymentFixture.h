/*
 * Seeds the rows, opens the lists and switches the failures for payment tests, serving purchase
 * and sale through one TPaymentFamily argument. Table and column names come from PaymentNames, so
 * one helper can write the SQL of either side. Add bills and payments before opening a list,
 * because the openers run their query at once and then position it. Each opener keeps its query in
 * the fixture and returns a reference, which is good until the same opener is called again.
 * Injected failures are looked up when a statement runs, so a test can turn them on and off
 * between two steps.
 */
#pragma once
// Both members on a fresh installed database: one partner of each side in region "001",
// bills of each side, the payment list query of a member with its update objects, a stand-in
// bill list of the member (the bill windows' list: header joined with the partner, the owed
// amount calculated) carrying the paid-amount update object, and failures injected by
// triggers that a flag row switches on.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "attachments/windows/AttachmentListForm.h"
#include "component/controls/QX3DLABELUnit.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "payments/core/PaymentRulesUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "registers/clients/ClientFormUnit.h"
#include "registers/providers/ProviderFormUnit.h"
#include "shell/popforms/BillPaidAmountUnit.h"

#include <QAbstractButton>
#include <QDialog>

#include <memory>

class PaymentTest : public FormsTest
{
protected:
    PaymentTest()
    {
        // The same date that addPayment stores, so seeded payments fall on the working day.
        CurrentWorkingDate = QStringLiteral("2026-05-04");
        DataFolder = fixture.path();
        // The keys P1 here and C1 below are the ones partnerKey returns. Bills and payments refer
        // to them, so a changed key must be changed there too.
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID) VALUES ('P1', 'V01', '甲厂', '001')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
                "CLIENT_REGION_ID, STATUS) VALUES ('C1', 'K01', '乙公司', '001', '未审核')");
        db.exec("CREATE TABLE TEST_FAILS (WHAT VARCHAR(20), ON_ VARCHAR(2))");
        // The flags start empty, which is not 'Y', so the triggers stay quiet until fail() is
        // called. The three rows must exist beforehand because fail() updates and does not insert.
        db.exec("INSERT INTO TEST_FAILS VALUES ('status', ''), ('bill', ''), ('documents', '')");
        for (TPaymentFamily f : {TPaymentFamily::Purchase, TPaymentFamily::Sale}) {
            const TPaymentNames &n = PaymentNames(f);
            // RAISE(ABORT) undoes the failing statement and reports the given text, while earlier
            // statements of an open transaction stay in place. The OF column lists keep the update
            // triggers from firing on updates that do not set that column. %1 becomes STOCK or
            // SELL, which gives the two families separate trigger names such as FAIL_BILL_STOCK
            // and FAIL_BILL_SELL.
            db.execScript(QStringLiteral(
                "CREATE TRIGGER FAIL_STATUS_%1 BEFORE UPDATE OF STATUS ON %2 WHEN (SELECT ON_ FROM "
                "TEST_FAILS WHERE WHAT = 'status') = 'Y' BEGIN SELECT RAISE(ABORT, 'status refused'); END;"
                "CREATE TRIGGER FAIL_BILL_%1 BEFORE UPDATE OF %3 ON %4 WHEN (SELECT ON_ FROM "
                "TEST_FAILS WHERE WHAT = 'bill') = 'Y' BEGIN SELECT RAISE(ABORT, 'bill refused'); END;"
                "CREATE TRIGGER FAIL_DOCS_%1 BEFORE DELETE ON QX_%1_MONEY_MASTER_FILE_TABLE WHEN (SELECT "
                "ON_ FROM TEST_FAILS WHERE WHAT = 'documents') = 'Y' BEGIN SELECT RAISE(ABORT, 'documents refused'); END;")
                              .arg(f == TPaymentFamily::Purchase ? "STOCK" : "SELL", n.Table, n.BillPaid, n.BillTable));
        }
    }

    // A flag acts on both families at once: fail("bill", true) makes the paid-amount update fail
    // on purchase and sale bills alike. A name without a row in TEST_FAILS changes nothing.
    void fail(const char *what, bool on)
    {
        db.execValues("UPDATE TEST_FAILS SET ON_ = ? WHERE WHAT = ?",
                      {on ? QStringLiteral("Y") : QString(), QString::fromLatin1(what)});
    }

    static const TPaymentNames &names(TPaymentFamily f) { return PaymentNames(f); }
    static QString partnerKey(TPaymentFamily f) { return f == TPaymentFamily::Purchase ? "P1" : "C1"; }

    // The id serves as both record key and bill number, and the bill is already approved. An
    // omitted paid amount is passed on as an empty QVariant, not as 0.
    void addBill(TPaymentFamily f, const QString &id, double total, const QVariant &paid = QVariant())
    {
        const TPaymentNames &n = names(f);
        db.execValues(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, %2, %3, %4, %5, STATUS) "
                                     "VALUES (?, ?, ?, '001', ?, ?, '已审核')")
                          .arg(n.BillTable, n.PartnerKey, n.RegionColumn, n.BillTotal, n.BillPaid),
                      {id, id, partnerKey(f), total, paid});
    }

    // Inserts the payment row directly and leaves the bill's paid amount as it was. A test that
    // needs the two to agree gives the amount to addBill as well.
    void addPayment(TPaymentFamily f, const QString &key, const QString &bill, double amount,
                    const char *status = "未审核")
    {
        const TPaymentNames &n = names(f);
        db.execValues(QStringLiteral("INSERT INTO %1 (%2, %3, BILL_RECORD_ID, %4, %5, %6, STATUS) "
                                     "VALUES (?, ?, ?, '001', '2026-05-04', ?, ?)")
                          .arg(n.Table, n.PartnerKey, n.RecordKey, n.RegionColumn, n.Column("_DATE"),
                               n.Column("_MONEY")),
                      {partnerKey(f), key, bill, amount, QString::fromUtf8(status)});
    }

    // Returned as a QVariant so that a test can tell a null paid amount from 0.
    QVariant paid(TPaymentFamily f, const QString &bill)
    {
        const TPaymentNames &n = names(f);
        return db.value(QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = :B").arg(n.BillPaid, n.BillTable),
                        {{"B", bill}});
    }

    QString status(TPaymentFamily f, const QString &key)
    {
        const TPaymentNames &n = names(f);
        return db.value(QStringLiteral("SELECT STATUS FROM %1 WHERE %2 = :K").arg(n.Table, n.RecordKey),
                        {{"K", key}}).toString();
    }

    // The member's payment list over all its payments, positioned on `key` when given.
    TQXQuery &openPayments(TPaymentFamily f, const QString &key = QString())
    {
        const TPaymentNames &n = names(f);
        payments = std::make_unique<TQXQuery>();
        full = std::make_unique<TUpdateSQL>();
        statusUpdate = std::make_unique<TUpdateSQL>();
        // The statements are filled in before the query is prepared with the full update object,
        // and the query is opened last.
        SetPaymentUpdateStatements(n, *full, *statusUpdate);
        PreparePaymentQuery(n, *payments, *full);
        payments->OperatorName = CurrentUserName;
        payments->WorkingDate = CurrentWorkingDate;
        // Ordering by the record key makes the row order independent of the order in which a test
        // added the payments.
        payments->SQL().SetText(PaymentListSql(n) + QStringLiteral(" ORDER BY A.%1").arg(n.RecordKey));
        payments->OpenData();
        // The result of Locate is not checked, so a key that is not in the list raises no error
        // here.
        if (!key.isEmpty())
            payments->Locate(n.RecordKey, key);
        return *payments;
    }

    // The stand-in bill list of a bill window with its paid-amount update object on.
    TQXQuery &openBills(TPaymentFamily f, const QString &bill)
    {
        const TPaymentNames &n = names(f);
        // On a second call the old query is destroyed here, while the update object it points to
        // still exists; that object is replaced on the next line.
        bills = std::make_unique<TQXQuery>();
        upMoney = std::make_unique<TUpdateSQL>();
        SetBillPaidAmountStatements(*upMoney, n.Bills);
        bills->SetTableName(n.BillTable);
        bills->SetCachedUpdates(true);
        bills->SetUpdateObject(upMoney.get());
        // The owed amount has no column in the SELECT, so the field is added by hand, before the
        // query opens.
        bills->AddField(n.BillOwed, ftString, 20, fkCalculated);
        // The names are copied into local strings for [=] to capture, because the handler can run
        // long after this function has returned.
        const QString total = n.BillTotal, paidField = n.BillPaid, owed = n.BillOwed;
        // Owed is total less paid, rounded to 2 decimals: a total of 100 with 30 paid leaves 70.
        bills->OnCalcFields = [=](TDataSet *ds) {
            ds->FieldByName(owed)->SetAsString(RoundToText(
                2, QString(), StrToMoney(ds->FieldByName(total)->AsString()) -
                                  StrToMoney(ds->FieldByName(paidField)->AsString())));
        };
        // This is an inner join, so a bill whose partner key has no partner row is missing from
        // the list.
        bills->SQL().SetText(QStringLiteral("SELECT A.*,B.%1_ID,B.%1_NAME FROM %2 A,%3 B WHERE "
                                            "A.%4 = B.%4 ORDER BY A.BILL_RECORD_ID")
                                 .arg(n.Partner, n.BillTable, n.PartnerTable, n.PartnerKey));
        bills->OpenData();
        bills->Locate(QStringLiteral("BILL_RECORD_ID"), bill);
        return *bills;
    }

    // The partner register of the member, its opening find answered with 确定.
    std::unique_ptr<TPartnerForm> openPartnerRegister(TPaymentFamily f)
    {
        std::unique_ptr<TPartnerForm> form;
        if (f == TPaymentFamily::Purchase)
            form = std::make_unique<TProviderForm>();
        else
            form = std::make_unique<TClientForm>();
        // Registered before the form is shown, because the find dialog waits for an answer as soon
        // as it opens. The caller owns the returned form.
        testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // A document row of a payment (no copy on disk: the list only shows it).
    void addDocument(TPaymentFamily f, const QString &payment, const QString &id, const QString &title)
    {
        db.execValues(QStringLiteral("INSERT INTO QX_%1_MONEY_MASTER_FILE_TABLE (%2, FILE_RECORD_ID, "
                                     "FILE_TITLE_NAME) VALUES (?, ?, ?)")
                          .arg(f == TPaymentFamily::Purchase ? "STOCK" : "SELL", names(f).RecordKey),
                      {payment, id, title});
    }

    // What the documents list showed when `button` opened it; it is closed at once.
    struct DocumentsSeen
    {
        bool opened = false, held = false, add = false, edit = false, del = false;
        QString ownerKey, heading;
        // -1 means that no documents list came up or that its query was not active; 0 means an
        // open list without documents.
        int rows = -1;
    };
    // click() does not return while the modal list is open, so the callback fills the local result
    // before it is returned. The enabled states have to be read inside the callback, since the
    // list is gone afterwards.
    DocumentsSeen pressDocuments(QAbstractButton *button)
    {
        DocumentsSeen seen;
        testhelpers::whenModalShown([&](QDialog *d) {
            auto *list = qobject_cast<TAttachmentListForm *>(d);
            seen.opened = list != nullptr;
            if (list) {
                // Records whether the opening button was disabled while its list was on screen.
                seen.held = !button->isEnabled();
                seen.ownerKey = list->OwnerKey;
                seen.heading = list->Label24->Caption();
                seen.rows = list->Query->Active() ? list->Query->RecordCount() : -1;
                seen.add = list->button_add->isEnabled();
                seen.edit = list->button_edit->isEnabled();
                seen.del = list->button_delete->isEnabled();
            }
            // Outside the check on the type, so that an unexpected dialog is closed too and the
            // click can return.
            d->reject();
        });
        button->click();
        return seen;
    }

    std::unique_ptr<TQXQuery> payments, bills;
    std::unique_ptr<TUpdateSQL> full, statusUpdate, upMoney;
    testhelpers::MessageResponder boxes;
};
