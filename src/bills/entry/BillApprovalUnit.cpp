#include "bills/entry/BillApprovalUnit.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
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
    // list keeps its place, its filter and its other rows. A bill the list's statement no
    // longer gives is left to a full read.
    if (!header.RefreshRecord(QStringLiteral("BILL_RECORD_ID"))) {
        header.Refresh();
        header.Locate(QStringLiteral("BILL_RECORD_ID"), id);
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
    st.step();
    const int changed = db::Database::instance().changes();
    st.reset();
    if (changed == 0 && points != 0) {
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
        // The shown row keeps its editor: only the points change.
        clients.Internal = true;
        clients.NotEdit = true;
        clients.ModifyData();
        clients.FieldByName(QStringLiteral("CLIENT_INTEGRAL"))->SetAsFloat(StrToMoney(points));
        clients.PostData();
    } catch (...) {
    }
    clients.NotEdit = false;
    if (clients.State() == dsEdit)
        clients.CancelData();
    clients.SetUpdateObject(before);
}
