/*
 * Prepares the gift query and the find dialog of a gift window and runs the dialogs that work on
 * the current gift. SetUpGiftQuery supplies checks, statements and the edit condition, and
 * SetGiftInsertData the values for new and edited rows. AskGiftStatus only returns the choice and
 * writes nothing, so the hand-over itself is left to its caller.
 */
#include "registers/points/GiftWindowsUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "registers/clients/ShowClientFormUnit.h"
#include "registers/points/ClientPointsUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"

#include <QDialog>

void SetUpGiftQuery(TQXQuery *gifts, TCheckDataArray &checks, TUpdateSQL &row, TUpdateSQL &status)
{
    gifts->SetCheckData(checks);
    gifts->SetTableName(QStringLiteral("QX_CLIENT_GIFT_TABLE"));
    gifts->SetStatusEditValue(kGiftNotGiven);
    gifts->ActiveStatus = true;
    SetGiftUpdateStatements(row, status);
    gifts->BeforeInsert = [](TDataSet *) { LoadWorkingDate(); };
    gifts->BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };
}

void SetGiftInsertData(TQXQuery *gifts, bool autoNumbering, TInsertDataArray &insert,
                       TEditDataArray &edit)
{
    TInsertDataArray audit;
    SetAuditValues(audit, edit);
    // Replaces the window's array instead of adding to it, so a second call with other numbering
    // leaves no number entry from the first.
    insert = audit;
    if (autoNumbering)
        insert.push_back(NumberedValue(QStringLiteral("GIFT_ID"), u8("赠送编号")));
    insert.push_back(GivenValue("GIFT_DATE", CurrentWorkingDate));
    insert.push_back(GivenValue("STATUS", kGiftNotGiven));
    gifts->SetInsertData(insert);
    gifts->SetEditData(edit);
}

std::optional<QString> AskGiftStatus(QWidget *owner, TQXQuery *gifts)
{
    TSetStatusForm dialog(owner);
    dialog.QXComboBox1->addItem(kGiftNotGiven);
    dialog.QXComboBox1->addItem(kGiftGiven);
    // Kept as a copy, so the choice is compared with the status the dialog was opened on.
    const QString current = gifts->FieldByName(QStringLiteral("STATUS"))->AsString();
    dialog.CurrentStatus = current;
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.QXComboBox1->currentText() == current)
        return std::nullopt;
    return dialog.QXComboBox1->currentText();
}

void ShowGiftClient(QWidget *owner, TQXQuery *gifts, TQXQuery *fieldSet, QWidget *button,
                    const QString &refusal)
{
    if (!gifts->Active() || gifts->IsEmpty()) {
        ShowPrompt(refusal);
        return;
    }
    // Tied to the scope: the button comes back on return and also when opening or showing the card
    // throws.
    const ui::TDisabledWhile held(button);
    // The configuration is opened at the first card and left open for the next ones.
    if (!fieldSet->Active())
        fieldSet->OpenData();
    TShowClientForm card(owner);
    card.ClientRecordId = gifts->FieldByName(QStringLiteral("CLIENT_RECORD_ID"))->AsString();
    card.FieldDataSet = fieldSet;
    ForceFocus(&card);
    card.ShowModal();
}

void SetUpGiftFind(TFindFormDialog &dialog, const QString &caption, const TFieldsDataArray &fields)
{
    dialog.Caption = caption;
    dialog.AllDataText = u8("全部数据");
    dialog.SetFields(fields);
    // The gift name is picked as value and id, while the phone picker also receives the condition
    // to fill. For other fields the four references stay untouched.
    dialog.PopupWindow = [](QString &value, QString &id, QString &field, TSqlCondition &condition) {
        if (field == QLatin1String("GIFT_NAME"))
            PickGiftName(value, id);
        else if (field == QLatin1String("CLIENT_PHONE"))
            AskClientPhoneCondition(value, condition, QStringLiteral("B"));
    };
}
