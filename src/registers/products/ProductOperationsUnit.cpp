#include "registers/products/ProductOperationsUnit.h"

#include "Fun/FileStagingUnit.h"
#include "Fun/QXFun.h"
#include "Fun/TransactionStepsUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "platform/text/Utf8.h"

namespace {

const QString kProductStem = QStringLiteral("ENDPRODUCT");

// The tables a product's use is looked up in: every bill line, stock count and ledger row.
const char *const kUseTables[] = {"QX_ENDPRODUCT_DETAIL_TABLE", "QX_SELL_DETAIL_TABLE",
                                  "QX_STOCK_DETAIL_TABLE", "QX_ENDPRODUCT_CHECK_TABLE",
                                  "QX_ENDPRODUCT_COST_TABLE"};

QVariantList tripleOf(const TProductKey &p)
{
    return {p.Id, p.Name, p.Standard};
}

} // namespace

const QStringList &ProductTypeCopyTables()
{
    static const QStringList tables{
        QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE"), QStringLiteral("QX_ENDPRODUCT_COST_TABLE"),
        QStringLiteral("QX_SELL_DETAIL_TABLE"), QStringLiteral("QX_ENDPRODUCT_CHECK_TABLE"),
        QStringLiteral("QX_STOCK_DETAIL_TABLE")};
    return tables;
}

bool MoveProductToType(const TProductKey &product, const QString &typeId)
{
    const QString failed = u8("产品类别移动过程发生错误");
    TTransactionSteps steps;
    if (!steps.ExecValues(failed,
                          QStringLiteral("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_TYPE_ID = ? "
                                         "WHERE ENDPRODUCT_RECORD_ID = ?"),
                          {typeId, product.RecordId}))
        return false;
    for (const QString &table : ProductTypeCopyTables()) {
        const QString sql =
            FormatSql("UPDATE %s SET ENDPRODUCT_TYPE_ID = ? WHERE ENDPRODUCT_ID = ? "
                      "AND ENDPRODUCT_NAME = ? AND ENDPRODUCT_STANDARD = ?",
                      {SqlName(table)});
        if (!steps.ExecValues(failed, sql, QVariantList{typeId} + tripleOf(product)))
            return false;
    }
    return steps.Commit();
}

bool ProductInUse(const TProductKey &product)
{
    for (const char *table : kUseTables) {
        const QString sql = FormatSql("SELECT COUNT(*) FROM %s WHERE ENDPRODUCT_ID = ? "
                                      "AND ENDPRODUCT_NAME = ? AND ENDPRODUCT_STANDARD = ?",
                                      {SqlName(QString::fromLatin1(table))});
        if (GetSqlNumber(QStringLiteral("ZIVavuRiroRizi"), sql, tripleOf(product)) > 0)
            return true;
    }
    return false;
}

TProductDeleteResult DeleteProducts(const std::vector<TProductKey> &products, bool keepUsed,
                                    const std::function<void(int)> &progress)
{
    TProductDeleteResult result;
    QStringList deleted;
    TFileStaging staging(attachments::DataFileFolder());
    {
        TTransactionSteps steps;
        int number = 0;
        for (const TProductKey &p : products) {
            if (progress)
                progress(++number);
            if (keepUsed && ProductInUse(p))
                continue;
            const QVariantList id{p.RecordId};
            if (!steps.ExecValues(u8("该产品说明删除过程发生错误"),
                                  QStringLiteral("DELETE FROM QX_ENDPRODUCT_NOTE_TABLE "
                                                 "WHERE ENDPRODUCT_RECORD_ID = ?"),
                                  id))
                break;
            TAttachmentKind kind = TAttachmentKind::Document;
            if (!steps.Run(QString(), [&] {
                    return attachments::DeleteOwnerAttachments(kProductStem, p.RecordId, staging,
                                                               &kind);
                })) {
                // The step above has no message of its own: the kind that failed names it.
                ShowPrompt(kind == TAttachmentKind::Picture ? u8("该产品图片文件记录删除过程发生错误")
                                                            : u8("该产品电子文档记录删除过程发生错误"));
                break;
            }
            if (!steps.ExecValues(u8("该产品删除过程发生错误"),
                                  QStringLiteral("DELETE FROM BOM_ENDPRODUCT_TABLE "
                                                 "WHERE ENDPRODUCT_RECORD_ID = ?"),
                                  id))
                break;
            deleted << p.RecordId;
        }
        if (steps.Failed() || !steps.Commit()) {
            staging.Restore();
            return result;
        }
    }
    staging.Finish();
    result.Ok = true;
    result.Deleted = deleted;
    return result;
}
