#include "payments/core/PaymentRulesUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/FileStagingUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/data/UpdateSQL.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"

namespace {

// Decimal numbers as an integer count of 10^-15: wide enough for any amount the program
// stores (the sum of 10^6 amounts of 10^15 fits), exact for every decimal of up to 15 places.
using Decimal = __int128;
constexpr int kScale = 15;

Decimal decimalOf(double value)
{
    // The shortest text that reads back as the stored double, at most 15 significant digits:
    // the decimal the user typed, without the binary noise of the double.
    QString text = QString::number(value, 'g', 15);
    bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    int exponent = 0;
    const int e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        exponent = text.mid(e + 1).toInt();
        text.truncate(e);
    }
    QString digits = text;
    int point = digits.indexOf(QLatin1Char('.'));
    int fraction = 0;
    if (point >= 0) {
        fraction = int(digits.size()) - point - 1;
        digits.remove(point, 1);
    }
    // value = digits * 10^(exponent - fraction); scaled by 10^kScale.
    int shift = exponent - fraction + kScale;
    Decimal n = 0;
    for (QChar c : digits)
        n = n * 10 + (c.unicode() - '0');
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i)
            n *= 10;
    } else {
        for (int i = 0; i < -shift && n != 0; ++i)
            n /= 10; // beyond 15 decimal places: nothing the program stores
    }
    return negative ? -n : n;
}

double doubleOf(Decimal n)
{
    const bool negative = n < 0;
    if (negative)
        n = -n;
    QString digits;
    do {
        digits.prepend(QChar(char16_t('0' + int(n % 10))));
        n /= 10;
    } while (n != 0);
    while (digits.size() <= kScale)
        digits.prepend(QLatin1Char('0'));
    const QString text = (negative ? QStringLiteral("-") : QString()) +
                         digits.left(digits.size() - kScale) + QLatin1Char('.') +
                         digits.right(kScale);
    return text.toDouble(); // the nearest double to the exact decimal
}

QString billWriteSql(const TPaymentNames &names)
{
    return QStringLiteral("UPDATE %1 SET %2 = ? WHERE BILL_RECORD_ID = ?")
        .arg(names.BillTable, names.BillPaid);
}

bool isEditing(TQXQuery &q)
{
    return q.State() == dsEdit || q.State() == dsInsert;
}

struct UpdateObjectBack
{
    TQXQuery &query;
    TUpdateSQL *full;
    ~UpdateObjectBack()
    {
        if (full)
            query.SetUpdateObject(full);
    }
};

} // namespace

double ApprovedPaymentSum(const TPaymentNames &names, const QString &billRecordId)
{
    db::Statement st = db::Database::instance().prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE STATUS = ? AND BILL_RECORD_ID = ?")
            .arg(names.Column("_MONEY"), names.Table));
    st.bind(0, kPaymentApproved);
    st.bind(1, billRecordId);
    Decimal sum = 0;
    while (st.step())
        if (!st.isNull(0))
            sum += decimalOf(st.toDouble(0));
    return doubleOf(sum);
}

bool WriteBillPaidAmount(const TPaymentNames &names, const QString &billRecordId)
{
    if (billRecordId.isEmpty())
        return true; // a payment tied to no bill changes no bill
    try {
        db::Database &db = db::Database::instance();
        const double paid = ApprovedPaymentSum(names, billRecordId);
        return db.execValues(billWriteSql(names), {paid, billRecordId}) == 1;
    } catch (const EDatabaseError &) {
        return false;
    }
}

bool UpdateBillPaidMoney(const TPaymentNames &names, const QString &billRecordId)
{
    if (WriteBillPaidAmount(names, billRecordId))
        return true;
    ShowError(names.BillWriteFailed);
    return false;
}

bool WriteBillRowPaidAmount(const TPaymentNames &names, TQXQuery &bills, int moneyDecimals,
                            const QString &moneyRule)
{
    if (!bills.Active() || bills.IsEmpty())
        return false;
    try {
        const QString bill = bills.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
        const double paid = ApprovedPaymentSum(names, bill);
        bills.Internal = true; // an approved bill takes its paid amount like any other
        bills.ModifyData();
        bills.FieldByName(names.BillPaid)->SetAsFloat(paid);
        TField *owed = bills.FindField(names.BillOwed);
        if (owed && owed->FieldKind() == fkData) {
            const double total = StrToMoney(bills.FieldByName(names.BillTotal)->AsString());
            owed->SetAsString(RoundToText(moneyDecimals, moneyRule, total - paid));
        }
        bills.PostData();
        return true;
    } catch (const std::exception &) {
        bills.Internal = false;
        if (isEditing(bills))
            bills.CancelData();
        return false;
    }
}

// The bill the stored payment names: another window may have moved the payment to another
// bill since the list read it. The shown one when the payment is not stored.
static QString storedBillOf(const TPaymentNames &names, const QString &partnerKey, const QString &key,
                     const QString &shown)
{
    db::Statement st = db::Database::instance().prepare(
        QStringLiteral("SELECT BILL_RECORD_ID FROM %1 WHERE %2 = ? AND %3 = ?")
            .arg(names.Table, names.PartnerKey, names.RecordKey));
    st.bind(0, partnerKey);
    st.bind(1, key);
    const QString bill = st.step() ? st.text(0) : shown;
    st.reset();
    return bill;
}

TStatusChange ChangePaymentStatus(const TPaymentNames &names, TQXQuery &payments,
                                  TUpdateSQL *statusUpdate, TUpdateSQL *fullUpdate,
                                  const QString &newStatus, const std::function<bool()> &writeBill)
{
    UpdateObjectBack back{payments, fullUpdate};
    if (!payments.Active() || payments.IsEmpty())
        return TStatusChange::Unchanged;
    auto text = [&](const QString &field) { return payments.FieldByName(field)->AsString(); };
    if (newStatus == text(QStringLiteral("STATUS")))
        return TStatusChange::Unchanged;
    const QString shownBill = text(QStringLiteral("BILL_RECORD_ID"));
    const QString partner = text(names.PartnerKey), key = text(names.RecordKey);
    if (statusUpdate)
        payments.SetUpdateObject(statusUpdate);

    payments.OperatorName = CurrentUserName;
    payments.WorkingDate = CurrentWorkingDate;
    bool statusWritten = false, done = false, statementFailed = false, commitFailed = false;
    std::exception_ptr statusError;
    {
        TTransactionSteps steps(TTransactionSteps::Quiet);
        // The status is written over the stored one only (the query refuses a row whose status
        // changed underneath, with its status rule's message).
        steps.Run(QString(), [&] {
            try {
                payments.SetBillStatus(newStatus);
                statusWritten = true;
            } catch (const EAbort &) {
            } catch (const std::exception &) {
                statusError = std::current_exception();
            }
            return statusWritten;
        });
        // Then the paid amount of the bill the stored payment names; the opener's bill row
        // writes its own bill, and a payment moved off that bill elsewhere has its own bill
        // written as well.
        const bool billWritten = statusWritten && steps.Run(QString(), [&] {
            const QString bill = storedBillOf(names, partner, key, shownBill);
            if (writeBill && !writeBill())
                return false;
            if (!writeBill || bill != shownBill) {
                statementFailed = !WriteBillPaidAmount(names, bill);
                return !statementFailed;
            }
            return true;
        });
        if (billWritten) {
            try {
                done = steps.Commit();
            } catch (const std::exception &) {
                commitFailed = true;
            }
        }
    } // not committed: rolled back here, before any message
    // The list shows the row as stored: its new status, or after a failure the status, approver
    // and date it has kept (nothing is written back).
    payments.RereadRow();
    if (done)
        return TStatusChange::Changed;
    // The bill row of an opener reports its own failure (the data layer's message).
    if (statementFailed)
        ShowError(names.BillWriteFailed);
    else if (commitFailed)
        ShowPrompt(u8("数据库操作过程发生错误"));
    else if (statusError) {
        try {
            std::rethrow_exception(statusError);
        } catch (const std::exception &e) {
            ui::Application::handleException(payments.Owner(), e);
        }
    }
    return TStatusChange::Failed;
}

TStatusChange AskPaymentStatus(QWidget *owner, const TPaymentNames &names, TQXQuery &payments,
                               TUpdateSQL *statusUpdate, TUpdateSQL *fullUpdate,
                               const std::function<bool()> &writeBill)
{
    if (!payments.Active() || payments.IsEmpty())
        return TStatusChange::Unchanged;
    TSetStatusForm dialog(owner);
    dialog.QXComboBox1->addItem(kPaymentNotApproved);
    dialog.QXComboBox1->addItem(kPaymentApproved);
    dialog.CurrentStatus = payments.FieldByName(QStringLiteral("STATUS"))->AsString();
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return TStatusChange::Unchanged;
    return ChangePaymentStatus(names, payments, statusUpdate, fullUpdate,
                               dialog.QXComboBox1->currentText(), writeBill);
}

bool DeletePayment(const TPaymentNames &names, TQXQuery &payments)
{
    if (!payments.Active() || payments.IsEmpty())
        return false;
    const QString key = payments.FieldByName(names.RecordKey)->AsString();
    TFileStaging staging(attachments::DataFileFolder());
    const auto ownRule = payments.BeforeDelete;
    // Runs inside the query's delete, in its transaction, after its status rule and question:
    // the payment's documents and the copies of those whose payment is gone, then the row.
    payments.BeforeDelete = [&](TDataSet *ds) {
        if (ownRule)
            ownRule(ds);
        TTransactionSteps steps(TTransactionSteps::Quiet);
        steps.Run(QString(), [&] {
            return attachments::DeleteOwnerAttachments(names.AttachmentStem, key, staging) &&
                   attachments::SweepOrphans(names.AttachmentStem, staging, nullptr,
                                             attachments::TOrphanSweep::CopiesOnly);
        });
        if (!steps.Commit()) {
            ShowPrompt(names.DocumentsFailed);
            Abort();
        }
    };
    std::exception_ptr error;
    try {
        payments.DeleteData();
    } catch (const EAbort &) {
        // refused, answered No, or its documents not deleted: each said so
    } catch (const std::exception &) {
        error = std::current_exception();
    }
    payments.BeforeDelete = ownRule;
    if (payments.Posted && !error) {
        staging.Finish();
        return true;
    }
    staging.Restore();
    if (!error)
        return false;
    // The rows are as stored again; the list reads them back, the payment among them.
    try {
        payments.DisableControls();
        payments.Refresh();
        payments.Locate(names.RecordKey, key);
        payments.EnableControls();
    } catch (const std::exception &) {
        payments.EnableControls();
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        ui::Application::handleException(payments.Owner(), e);
    }
    return false;
}
