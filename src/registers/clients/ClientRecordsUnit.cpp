#include "registers/clients/ClientRecordsUnit.h"

#include "Fun/FileStagingUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "platform/text/Utf8.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"

namespace {

const QString kDatabase = QStringLiteral("ZIVavuRiroRizi");

QString titleOr(const char *key)
{
    const QString value = GetSetting(u8(key));
    return value.isEmpty() ? u8(key) : value;
}

} // namespace

TClientListTitles ClientListTitles()
{
    return {titleOr("客户相关事物"), titleOr("客户联系人员")};
}

const QStringList &ClientColumns()
{
    static const QStringList columns = QString::fromLatin1(
        "CLIENT_RECORD_ID CLIENT_REGION_ID CLIENT_ID CLIENT_NAME CLIENT_RELATION_NAME CLIENT_PHONE "
        "CLIENT_PHONE_NEW CLIENT_ADD CLIENT_EMPLOYEE_NAME CLIENT_KIND_ID CLIENT_INTEGRAL "
        "CLIENT_TEXT_FIELD1 CLIENT_TEXT_FIELD2 CLIENT_TEXT_FIELD3 CLIENT_TEXT_FIELD4 "
        "CLIENT_TEXT_FIELD5 CLIENT_TEXT_FIELD6 CLIENT_TEXT_NOTE CLIENT_DATE_FIELD1 "
        "CLIENT_DATE_FIELD2 CLIENT_DATE_FIELD3 CLIENT_NUMBER_FIELD1 CLIENT_NUMBER_FIELD2 "
        "CLIENT_NUMBER_FIELD3 STATUS VERIFY_NAME VERIFY_DATE").split(QLatin1Char(' '));
    return columns;
}

void SetClientUpdateStatements(TUpdateSQL &row, TUpdateSQL &status)
{
    const QString table = QStringLiteral("QX_CLIENT_TABLE");
    const QString key = QStringLiteral("CLIENT_RECORD_ID");
    SetCodeTableStatements(row, table, ClientColumns(), key);
    QStringList edited = ClientColumns();
    edited.removeAll(QStringLiteral("CLIENT_INTEGRAL"));
    row.ModifySQL().SetLines(CodeTableModifySql(table, edited, key));
    status.ModifySQL().SetLines(
        {QStringLiteral("UPDATE QX_CLIENT_TABLE SET CLIENT_RECORD_ID = :CLIENT_RECORD_ID, "
                        "STATUS = :STATUS, VERIFY_NAME = :VERIFY_NAME, VERIFY_DATE = :VERIFY_DATE"),
         QStringLiteral("WHERE CLIENT_RECORD_ID = :OLD_CLIENT_RECORD_ID")});
    status.InsertSQL().SetLines(row.InsertSQL().Lines());
    status.DeleteSQL().SetLines(row.DeleteSQL().Lines());
}

int SeedClientFieldRows()
{
    return SeedDefaultRows(ClientFieldMember());
}

void ClientBeforePost(TDataSet *clients)
{
    TField *points = clients->FieldByName(QStringLiteral("CLIENT_INTEGRAL"));
    if (points->AsString().trimmed().isEmpty())
        points->SetAsFloat(0);
    clients->FieldByName(QStringLiteral("CLIENT_PHONE_NEW"))
        ->SetAsString(QLatin1Char(' ') +
                      clients->FieldByName(QStringLiteral("CLIENT_PHONE"))->AsString() +
                      QLatin1Char(' '));
}

QString ClientDeleteRefusal(const QString &recordId, const TClientListTitles &titles)
{
    struct Count
    {
        const char *table;
        QString message;
    };
    const Count counts[] = {
        {"QX_SELL_PAY_MONEY_TABLE", u8("有给该客户的收款资料,不能删除该客户资料")},
        {"QX_CLIENT_GIFT_TABLE", u8("有该客户的礼品赠送资料,不能删除该客户资料")},
        {"QX_SELL_MASTER_TABLE", u8("有该客户产品销售单据,不能删除该客户资料")},
        {"QX_CLIENT_DEMAND_TABLE", u8("有该客户的") + titles.Affairs + u8("资料,不能删除该客户资料")},
        {"QX_CLIENT_TRUCK_TABLE", u8("有该客户的") + titles.Contacts + u8("资料,不能删除该客户资料")},
    };
    for (const Count &c : counts) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CLIENT_RECORD_ID = ?")
                                .arg(QString::fromLatin1(c.table));
        if (GetSqlNumber(kDatabase, sql, {recordId}) > 0)
            return c.message;
    }
    return {};
}

void DeleteCurrentClient(TQXQuery *query, const TClientListTitles &titles)
{
    if (!query->Active() || query->IsEmpty())
        return;
    TFileStaging staging(attachments::DataFileFolder());
    const auto ownRule = query->BeforeDelete;
    // Runs inside the query's delete, in its transaction, after its status rule and question.
    query->BeforeDelete = [&](TDataSet *ds) {
        if (ownRule)
            ownRule(ds);
        const QString id = ds->FieldByName(QStringLiteral("CLIENT_RECORD_ID"))->AsString();
        const QString refusal = ClientDeleteRefusal(id, titles);
        if (!refusal.isEmpty()) {
            ShowPrompt(refusal);
            Abort();
        }
        TTransactionSteps steps;
        const QVariantList key{id};
        steps.ExecValues(u8("该客户产品报价记录删除过程发生错误"),
                         QStringLiteral("DELETE FROM QX_CLIENT_ENDPRODUCT_TABLE WHERE CLIENT_RECORD_ID = ?"),
                         key);
        steps.ExecValues(u8("该客户数据更改记录删除过程发生错误"),
                         QStringLiteral("DELETE FROM QX_CLIENT_CHANGE_TABLE WHERE CLIENT_RECORD_ID = ?"),
                         key);
        TAttachmentKind kind = TAttachmentKind::Document;
        if (!steps.Failed() &&
            !steps.Run(QString(), [&] {
                return attachments::DeleteOwnerAttachments(QStringLiteral("CLIENT"), id, staging, &kind);
            }))
            ShowPrompt(kind == TAttachmentKind::Picture ? u8("该客户图片文件记录删除过程发生错误")
                                                        : u8("该客户电子文档记录删除过程发生错误"));
        if (steps.Failed() || !steps.Commit())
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

bool MoveCurrentClient(TQXQuery *query, const QString &regionId, const QString &regionName)
{
    const QString id = query->FieldByName(QStringLiteral("CLIENT_RECORD_ID"))->AsString();
    if (regionId == query->FieldByName(QStringLiteral("CLIENT_REGION_ID"))->AsString())
        return false;
    try {
        TTransactionSteps steps(TTransactionSteps::Quiet);
        steps.Run(QString(), [&] {
            query->ModifyData();
            query->FieldByName(QStringLiteral("CLIENT_REGION_ID"))->SetAsString(regionId);
            if (TField *name = query->FindField(QStringLiteral("CLIENT_REGION_NAME")))
                name->SetAsString(regionName);
            query->PostData();
            return query->State() == dsBrowse;
        });
        const QVariantList values{regionId, id};
        steps.ExecValues(QString(), QStringLiteral("UPDATE QX_SELL_PAY_MONEY_TABLE SET CLIENT_REGION_ID = ? "
                                                   "WHERE CLIENT_RECORD_ID = ?"),
                         values);
        steps.ExecValues(QString(), QStringLiteral("UPDATE QX_SELL_MASTER_TABLE SET CLIENT_REGION_ID = ? "
                                                   "WHERE CLIENT_RECORD_ID = ?"),
                         values);
        if (steps.Commit())
            return true;
    } catch (const std::exception &) {
    }
    // The table is as it was: the list shows it again, on the same client.
    if (query->State() == dsEdit || query->State() == dsInsert)
        query->CancelData();
    if (query->FieldByName(QStringLiteral("CLIENT_REGION_ID"))->AsString() == regionId) {
        query->Close();
        query->OpenData();
        query->Locate(QStringLiteral("CLIENT_RECORD_ID"), id);
    }
    return false;
}
