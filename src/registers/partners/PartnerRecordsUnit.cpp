#include "registers/partners/PartnerRecordsUnit.h"
#include "Fun/QuerySetupUnit.h"

#include "Fun/FileStagingUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "shell/codetables/CodeTableFormsSupport.h"

namespace {

const QString kDatabase = QStringLiteral("ZIVavuRiroRizi");

QString useMessage(const TPartnerUse &use, const TPartnerListTitles &titles)
{
    QString text = use.Message;
    return text.replace(QStringLiteral("%A"), titles.Affairs).replace(QStringLiteral("%C"), titles.Contacts);
}

bool used(const TPartnerMember &member, const TPartnerUse &use, const QString &recordId)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                            .arg(use.Table, member.RecordKey());
    return GetSqlNumber(kDatabase, sql, {recordId}) > 0;
}

} // namespace

TPartnerListTitles PartnerListTitles(const TPartnerMember &member)
{
    return {*member.AffairsTitle, *member.ContactsTitle};
}

void LoadPartnerListTitles(const TPartnerMember &member)
{
    *member.AffairsTitle = GetSettingTitle(member.AffairsSetting);
    *member.ContactsTitle = GetSettingTitle(member.ContactsSetting);
}

void SetPartnerUpdateStatements(const TPartnerMember &member, TUpdateSQL &row, TUpdateSQL &status)
{
    const QString key = member.RecordKey();
    SetCodeTableStatements(row, member.Table, member.Columns, key);
    QStringList edited = member.Columns;
    edited.removeAll(member.Column("_INTEGRAL"));
    row.ModifySQL().SetLines(CodeTableModifySql(member.Table, edited, key));
    status.ModifySQL().SetLines(
        {QStringLiteral("UPDATE %1 SET %2").arg(member.Table, querysetup::Assignments(querysetup::WithApproval({key}))),
         QStringLiteral("WHERE ") + querysetup::OldKeyCondition({key})});
    status.InsertSQL().SetLines(row.InsertSQL().Lines());
    status.DeleteSQL().SetLines(row.DeleteSQL().Lines());
}

void PartnerBeforePost(const TPartnerMember &member, TDataSet *partners)
{
    if (member.WithPoints) {
        TField *points = partners->FieldByName(member.Column("_INTEGRAL"));
        if (points->AsString().trimmed().isEmpty())
            points->SetAsFloat(0);
    }
    partners->FieldByName(member.Column("_PHONE_NEW"))
        ->SetAsString(QLatin1Char(' ') + partners->FieldByName(member.Column("_PHONE"))->AsString() +
                      QLatin1Char(' '));
}

QString PartnerDeleteRefusal(const TPartnerMember &member, TPartnerWindow window,
                             const QString &recordId, const TPartnerListTitles &titles)
{
    for (const TPartnerUse &use : member.UsesOf(window))
        if (used(member, use, recordId))
            return useMessage(use, titles);
    return {};
}

bool DeletePartnerDependants(const TPartnerMember &member, const QString &recordId,
                             TTransactionSteps &steps, TFileStaging &staging)
{
    const QVariantList key{recordId};
    const QString where = QStringLiteral(" WHERE %1 = ?").arg(member.RecordKey());
    steps.ExecValues(member.QuotesMessage, QStringLiteral("DELETE FROM ") + member.QuotesTable + where, key);
    // The quotes' documents and pictures go with them, their copies after the commit.
    // The kind that failed names an attachment step's message, which the steps then report.
    auto attachmentStep = [&](const std::function<bool(TAttachmentKind *)> &work) {
        if (steps.Failed())
            return;
        TAttachmentKind kind = TAttachmentKind::Document;
        const bool done = work(&kind);
        steps.Run(kind == TAttachmentKind::Picture ? member.PicturesMessage : member.DocumentsMessage,
                  [done] { return done; });
    };
    if (!member.QuotesAttachmentStem.isEmpty())
        attachmentStep([&](TAttachmentKind *kind) {
            return attachments::SweepOrphans(member.QuotesAttachmentStem, staging, kind);
        });
    if (!member.ChangeLogTable.isEmpty())
        steps.ExecValues(member.ChangeLogMessage,
                         QStringLiteral("DELETE FROM ") + member.ChangeLogTable + where, key);
    attachmentStep([&](TAttachmentKind *kind) {
        return attachments::DeleteOwnerAttachments(member.Stem, recordId, staging, kind);
    });
    return !steps.Failed();
}

void DeleteCurrentPartner(const TPartnerMember &member, TPartnerWindow window, TQXQuery *query)
{
    if (!query->Active() || query->IsEmpty())
        return;
    const TPartnerListTitles titles = PartnerListTitles(member);
    TFileStaging staging(attachments::DataFileFolder());
    const auto ownRule = query->BeforeDelete;
    // Runs inside the query's delete, in its transaction, after its status rule and question.
    query->BeforeDelete = [&](TDataSet *ds) {
        if (ownRule)
            ownRule(ds);
        const QString id = ds->FieldByName(member.RecordKey())->AsString();
        const QString refusal = PartnerDeleteRefusal(member, window, id, titles);
        if (!refusal.isEmpty()) {
            ShowPrompt(refusal);
            Abort();
        }
        TTransactionSteps steps;
        if (!DeletePartnerDependants(member, id, steps, staging) || !steps.Commit())
            Abort();
    };
    try {
        query->DeleteData();
    } catch (...) {
        query->BeforeDelete = ownRule;
        staging.Restore();
        throw;
    }
    query->BeforeDelete = ownRule;
    staging.Finish();
}

bool MoveCurrentPartner(const TPartnerMember &member, TQXQuery *query, const QString &regionId,
                        const QString &regionName, bool always, bool raise)
{
    const QString id = query->FieldByName(member.RecordKey())->AsString();
    if (!always && regionId == query->FieldByName(member.RegionKey())->AsString())
        return false;
    // The table is as it was after a failure: the list shows it again, on the same partner.
    auto restore = [&] {
        if (query->State() == dsEdit || query->State() == dsInsert)
            query->CancelData();
        if (query->FieldByName(member.RegionKey())->AsString() == regionId) {
            query->Close();
            query->OpenData();
            query->Locate(member.RecordKey(), id);
        }
    };
    try {
        TTransactionSteps steps(TTransactionSteps::Quiet);
        steps.Run(QString(), [&] {
            query->ModifyData();
            query->FieldByName(member.RegionKey())->SetAsString(regionId);
            if (TField *name = query->FindField(member.RegionName()))
                name->SetAsString(regionName);
            query->PostData();
            return query->State() == dsBrowse;
        });
        const QVariantList values{regionId, id};
        // An engine error of these statements passes on as it is, for the caller that raises.
        for (const QString &table : member.RegionCopies)
            steps.ExecValuesOrRaise(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                        .arg(table, member.RegionKey(), member.RecordKey()),
                                    values);
        if (steps.Commit())
            return true;
    } catch (const std::exception &) {
        restore();
        if (raise)
            throw;
        return false;
    }
    restore();
    return false;
}

bool ApproveCurrentPartner(TQXQuery *query, TDataSetUpdateObject *status, TDataSetUpdateObject *row,
                           QWidget *owner)
{
    if (!query || !query->Active() || query->IsEmpty())
        return false;
    TSetStatusForm dialog(owner);
    dialog.QXComboBox1->addItem(u8("未审核"));
    dialog.QXComboBox1->addItem(u8("已审核"));
    const QString current = query->FieldByName(QStringLiteral("STATUS"))->AsString();
    dialog.CurrentStatus = current;
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.QXComboBox1->currentText() == current)
        return false;
    if (status)
        query->SetUpdateObject(status);
    try {
        query->SetBillStatus(dialog.QXComboBox1->currentText());
    } catch (...) {
        if (row)
            query->SetUpdateObject(row);
        throw;
    }
    if (row)
        query->SetUpdateObject(row);
    return true;
}
