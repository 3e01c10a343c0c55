// The old-data deletion's by-year runs take the attachments of the records they delete: the
// orphan sweep of those owner kinds runs in their transaction.
#include "attachments/core/AttachmentRows.h"
#include "shell/maintenance/OldDataDeletionUnit.h"

namespace {

const bool installed = [] {
    TOldDataDeletion::YearAttachmentSweep() = [](TOldDataDeletion::Option option, TFileStaging &staging) {
        QStringList stems;
        switch (option) {
        case TOldDataDeletion::SaleData: stems = {"SELL", "SELL_MONEY"}; break;
        case TOldDataDeletion::PurchaseData: stems = {"STOCK", "STOCK_MONEY"}; break;
        case TOldDataDeletion::InOutData: stems = {"INTO_OUT"}; break;
        default: break;
        }
        for (const QString &stem : stems)
            if (!attachments::SweepOrphans(stem, staging))
                return false;
        return true;
    };
    return true;
}();

} // namespace
