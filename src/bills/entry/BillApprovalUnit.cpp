#include "bills/entry/BillApprovalUnit.h"

#include "Fun/QXQueryUnit.h"
#include "bills/entry/BillEntryMemberUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"

bool RunBillApproval(QWidget *owner, TQXQuery &header, const TBillApprovalSettings &settings)
{
    if (!header.Active() || header.IsEmpty())
        return false;
    const QString id = header.FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
    const QString current = header.FieldByName(QStringLiteral("STATUS"))->AsString();
    const QString approved = u8("已审核");

    TSetStatusForm dialog(owner);
    dialog.QXComboBox1->addItem(u8("未审核"));
    dialog.QXComboBox1->addItem(approved);
    dialog.CurrentStatus = current;

    struct UpdateObjectBack
    {
        TQXQuery &header;
        TDataSetUpdateObject *full;
        ~UpdateObjectBack()
        {
            if (full)
                header.SetUpdateObject(full);
        }
    } back{header, settings.masterUpdate};
    if (settings.statusUpdate)
        header.SetUpdateObject(settings.statusUpdate);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString chosen = dialog.QXComboBox1->currentText();
    if (chosen == current)
        return false;
    if (!ApproveBill(settings.family, id, chosen == approved, settings.priceDecimals,
                     settings.priceRule, settings.beforeLines))
        return false;
    // The status, approver and date as written: only this bill's row is read again, so the
    // list keeps its place, its filter and its other rows. A bill the list's statement does
    // not give (a new bill filed outside the list's tree node) stays the current row and
    // takes the approval's columns as stored.
    if (!header.RefreshRecord(QStringLiteral("BILL_RECORD_ID"))) {
        const TBillEntryMember &m = settings.family == TBillFamily::Purchase ? PurchaseEntryMember()
                                    : settings.family == TBillFamily::Sale   ? SaleEntryMember()
                                                                             : InOutEntryMember();
        const QStringList columns{QStringLiteral("STATUS"), QStringLiteral("VERIFY_NAME"),
                                  QStringLiteral("VERIFY_DATE")};
        db::Statement st = db::Database::instance().prepare(
            QStringLiteral("SELECT STATUS, VERIFY_NAME, VERIFY_DATE FROM %1 WHERE BILL_RECORD_ID = ?")
                .arg(m.MasterTable));
        st.bind(0, id);
        QVariantList values;
        if (st.step())
            for (int i = 0; i < columns.size(); ++i)
                values << st.value(i);
        st.reset();
        // The approval is written: a row that cannot take the values (a change still cached)
        // keeps what it shows, and the status rules judge it by its stored status.
        if (!values.isEmpty()) {
            try {
                header.ReplaceStoredValues(columns, values);
            } catch (const EDatabaseError &) {
            }
        }
    }
    return true;
}

bool MoveClientPoints(const QString &clientRecordId, double points)
{
    db::Statement st = db::Database::instance().prepare(QStringLiteral(
        "UPDATE QX_CLIENT_TABLE SET CLIENT_INTEGRAL = COALESCE(CLIENT_INTEGRAL, 0) + ? "
        "WHERE CLIENT_RECORD_ID = ?"));
    st.bind(0, points);
    st.bind(1, clientRecordId);
    // A statement the engine refuses is the same failed step as one that reaches no client.
    bool refused = false;
    try {
        st.step();
    } catch (const EDatabaseError &) {
        refused = true;
    }
    const int changed = refused ? 0 : db::Database::instance().changes();
    st.reset();
    if (refused || (changed == 0 && points != 0)) {
        ShowError(u8("修改客户资料单里的客户积分发生错误"));
        return false;
    }
    return true;
}

void RefreshClientPoints(TQXQuery &clients, TDataSetUpdateObject *update)
{
    if (!clients.Active() || clients.IsEmpty())
        return;
    const QString id = clients.FieldByName(QStringLiteral("CLIENT_RECORD_ID"))->AsString();
    const QString points = GetSqlValue(
        QStringLiteral("ZIVavuRiroRizi"),
        QStringLiteral("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = ?"),
        {id});
    TDataSetUpdateObject *before = clients.UpdateObject();
    if (update)
        clients.SetUpdateObject(update);
    try {
        // A program-made edit of the row: its editor and date are set as for any edit, and the
        // update object writes what it covers (the client list's writes the points alone).
        clients.Internal = true;
        clients.ModifyData();
        clients.FieldByName(QStringLiteral("CLIENT_INTEGRAL"))->SetAsFloat(StrToMoney(points));
        clients.PostData();
    } catch (...) {
    }
    clients.Internal = false;
    if (clients.State() == dsEdit)
        clients.CancelData();
    clients.SetUpdateObject(before);
}
