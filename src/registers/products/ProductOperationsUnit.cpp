/*
 * Moves a product to another type and deletes products, each operation inside one
 * TTransactionSteps. A product row is addressed by its record id, while the bill and ledger tables
 * are matched on code, name and standard. A refused copy, description or attachment step ends the
 * work with a message, and a refused product row raises. Deleting also stages attachment files,
 * which are restored or finished according to how the transaction ended.
 */
#include "registers/products/ProductOperationsUnit.h"

#include "Fun/FileStagingUnit.h"
#include "Fun/QXFun.h"
#include "Fun/TransactionStepsUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"

namespace {

const QString kProductStem = QStringLiteral("ENDPRODUCT");

// The order must match the placeholders for code, name and standard in each statement that binds
// it.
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
    // Returning before Commit gives up everything done through this object, so the early return
    // below leaves no table half moved.
    TTransactionSteps steps;
    // The engine's refusal of the product row itself passes on to the exception handler; a
    // refused copy says `failed` (the copies would otherwise keep the old code unseen).
    steps.ExecValuesOrRaise(QStringLiteral("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_TYPE_ID = ? "
                                           "WHERE ENDPRODUCT_RECORD_ID = ?"),
                            {typeId, product.RecordId});
    for (const QString &table : ProductTypeCopyTables()) {
        const QString sql =
            FormatSql("UPDATE %s SET ENDPRODUCT_TYPE_ID = ? WHERE ENDPRODUCT_ID = ? "
                      "AND ENDPRODUCT_NAME = ? AND ENDPRODUCT_STANDARD = ?",
                      {SqlName(table)});
        // The new type is bound first because its placeholder stands in SET, ahead of the three in
        // WHERE.
        if (!steps.ExecValues(failed, sql, QVariantList{typeId} + tripleOf(product)))
            return false;
    }
    return steps.Commit();
}

bool ProductHasInOutLines(const TProductKey &product)
{
    return GetSqlNumber(QStringLiteral("ZIVavuRiroRizi"),
                        QStringLiteral("SELECT COUNT(BILL_RECORD_ID) FROM QX_ENDPRODUCT_DETAIL_TABLE "
                                       "WHERE ENDPRODUCT_ID = ? AND ENDPRODUCT_NAME = ? "
                                       "AND ENDPRODUCT_STANDARD = ?"),
                        tripleOf(product)) > 0;
}

TProductDeleteResult DeleteProducts(const std::vector<TProductKey> &products, bool batch,
                                    const std::function<void(int)> &progress)
{
    TProductDeleteResult result;
    QStringList deleted;
    // Declared outside the block that holds the transaction, so it outlives it: files are finally
    // dropped only once the database work is over, and after an exception the transaction is
    // unwound first.
    TFileStaging staging(attachments::DataFileFolder());
    {
        TTransactionSteps steps;
        auto deleteNote = [&steps](const QVariantList &id) {
            return steps.ExecValues(u8("该产品说明删除过程发生错误"),
                                    QStringLiteral("DELETE FROM QX_ENDPRODUCT_NOTE_TABLE "
                                                   "WHERE ENDPRODUCT_RECORD_ID = ?"),
                                    id);
        };
        int number = 0;
        for (const TProductKey &p : products) {
            if (progress)
                progress(++number);
            // A kept product has been counted by `progress` but does not appear in Deleted. With
            // `batch` false this test is not made, so a caller that wants it must ask
            // ProductHasInOutLines first.
            if (batch && ProductHasInOutLines(p))
                continue;
            const QVariantList id{p.RecordId};
            // One product: the description first; the batch: after the attachments.
            if (!batch && !deleteNote(id))
                break;
            TAttachmentKind kind = TAttachmentKind::Document;
            // The deletion runs here, ahead of Run, because its message depends on `kind`, which
            // is known only afterwards. Run then merely turns the finished result into a passed or
            // failed step.
            const bool attachmentsGone =
                attachments::DeleteOwnerAttachments(kProductStem, p.RecordId, staging, &kind);
            // The kind that failed names the step's message.
            if (!steps.Run(kind == TAttachmentKind::Picture ? u8("该产品图片文件记录删除过程发生错误")
                                                            : u8("该产品电子文档记录删除过程发生错误"),
                           [attachmentsGone] { return attachmentsGone; }))
                break;
            if (batch && !deleteNote(id))
                break;
            // The engine's refusal of the row itself passes on to the exception handler; the
            // transaction and the staged copies go back with it.
            steps.ExecValuesOrRaise(QStringLiteral("DELETE FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_RECORD_ID = ?"),
                                    id);
            deleted << p.RecordId;
        }
        // A failed step left the loop by break, so Commit is not tried after it. If every product
        // was skipped, the commit still runs and the result is Ok with an empty Deleted.
        if (steps.Failed() || !steps.Commit()) {
            staging.Restore();
            return result;
        }
    }
    staging.Finish();
    result.Ok = true;
    // Handed over only now, so that no failure path can report ids whose rows are still there.
    result.Deleted = deleted;
    return result;
}
