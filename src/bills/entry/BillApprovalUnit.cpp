#include "bills/entry/BillApprovalUnit.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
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
    // The status, approver and date as written.
    header.Refresh();
    header.Locate(QStringLiteral("BILL_RECORD_ID"), id);
    return true;
}
