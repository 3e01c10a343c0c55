/*
 * Deletes old business records by year and area, or all business data, with the attached files
 * handled alongside the rows. Both runs pass a list of named SQL steps to TTransactionSteps and
 * set files aside through TFileStaging. The order matters: rows are deleted first, files are
 * staged next, then the transaction commits, and only after that is the staging finished. Until
 * the commit a failure can still bring the files back with Restore(). The texts of the steps
 * double as the error text that the window shows.
 */
#include "shell/maintenance/OldDataDeletionUnit.h"

#include "Fun/FileStagingUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QVariant>

#include <exception>

namespace {

using Step = QPair<QString, QString>; // step text, statement (":Y" is the year where used)

// With the year 2020 this removes rows dated up to 31 December 2020. A row whose date is NULL does
// not satisfy the comparison and stays.
QString yearDelete(const QString &table, const QString &column)
{
    return QStringLiteral("DELETE FROM %1 WHERE EXTRACT(YEAR FROM %2) <= :Y").arg(table, column);
}

// Finds lines by their missing header, not by a date, so it must run after the headers are
// deleted; it also removes lines that had lost their header earlier. The IS NOT NULL filter is
// essential: a single NULL in the list would make NOT IN unknown for lines without a match, and
// none of them would be deleted.
QString orphanLines(const QString &lines, const QString &headers)
{
    return QStringLiteral("DELETE FROM %1 WHERE BILL_RECORD_ID NOT IN "
                          "(SELECT BILL_RECORD_ID FROM %2 WHERE BILL_RECORD_ID IS NOT NULL)")
        .arg(lines, headers);
}

// Within each area the header step stands before its line step, because orphanLines looks at the
// headers that are left.
QList<Step> yearSteps(TOldDataDeletion::Option option)
{
    switch (option) {
    case TOldDataDeletion::SaleData:
        return {
            {QStringLiteral("删除产品销售单据"), yearDelete(QStringLiteral("QX_SELL_MASTER_TABLE"), QStringLiteral("BILL_DATE"))},
            {QStringLiteral("删除产品销售明细"), orphanLines(QStringLiteral("QX_SELL_DETAIL_TABLE"), QStringLiteral("QX_SELL_MASTER_TABLE"))},
            {QStringLiteral("删除销售收款资料"), yearDelete(QStringLiteral("QX_SELL_PAY_MONEY_TABLE"), QStringLiteral("SELL_PAY_DATE"))},
            {QStringLiteral("删除礼品赠送资料"), yearDelete(QStringLiteral("QX_CLIENT_GIFT_TABLE"), QStringLiteral("GIFT_DATE"))},
        };
    case TOldDataDeletion::PurchaseData:
        return {
            {QStringLiteral("删除产品采购单据"), yearDelete(QStringLiteral("QX_STOCK_MASTER_TABLE"), QStringLiteral("BILL_DATE"))},
            {QStringLiteral("删除产品采购明细"), orphanLines(QStringLiteral("QX_STOCK_DETAIL_TABLE"), QStringLiteral("QX_STOCK_MASTER_TABLE"))},
            {QStringLiteral("删除采购付款资料"), yearDelete(QStringLiteral("QX_STOCK_PAY_MONEY_TABLE"), QStringLiteral("STOCK_PAY_DATE"))},
        };
    case TOldDataDeletion::InOutData:
        return {
            {QStringLiteral("删除产品入出库单据"), yearDelete(QStringLiteral("QX_ENDPRODUCT_MASTER_TABLE"), QStringLiteral("BILL_DATE"))},
            {QStringLiteral("删除产品入出库明细"), orphanLines(QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE"), QStringLiteral("QX_ENDPRODUCT_MASTER_TABLE"))},
        };
    case TOldDataDeletion::StockCounts:
        return {
            {QStringLiteral("删除库房产品盘点资料"), yearDelete(QStringLiteral("QX_ENDPRODUCT_CHECK_TABLE"), QStringLiteral("CHECK_DATE"))},
        };
    // No year steps exist for this option; DeleteAll builds its own list. The empty list makes
    // DeleteUpToYear delete no rows by year if it is called with AllData.
    case TOldDataDeletion::AllData:
        break;
    }
    return {};
}

// Attachment tables and the column naming each row's file.
struct AttachmentTable
{
    const char *table;
    const char *idColumn;
};

// DeleteAll reads these tables to learn which files must stay. A table listed here must not appear
// in AllDataTables, or its files would be kept while its rows are deleted.
const AttachmentTable kAttachmentTables[] = {
    {"QX_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID"},
    {"QX_EMPLOYEE_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID"},
};

const QString kDataFile = QStringLiteral("DataFile");

} // namespace

const QString TOldDataDeletion::kFileStep = QStringLiteral("删除电子文档及图片文件");
const QString TOldDataDeletion::kRefusedStep = QStringLiteral("数据文件夹不是本系统的数据文件夹");

TOldDataDeletion::TOldDataDeletion(db::Database &db, QString dataFolder, QString databaseFolder)
    : m_db(db), m_dataFolder(std::move(dataFolder)), m_databaseFolder(std::move(databaseFolder))
{
}

QString TOldDataDeletion::ClearStep(const QString &table)
{
    return QStringLiteral("清空数据表 ") + table;
}

QStringList TOldDataDeletion::AllDataTables()
{
    // DeleteAll clears the tables in this order and stops at the first failure, whose table name
    // then appears in the failed step. A new attachment table belongs here or in
    // kAttachmentTables: in neither, its rows would stay while its files leave the folder.
    return {
        QStringLiteral("QX_CLIENT_GIFT_TABLE"), QStringLiteral("QX_ENDPRODUCT_CHECK_TABLE"),
        QStringLiteral("QX_CLIENT_TABLE"), QStringLiteral("QX_PROVIDER_TABLE"),
        QStringLiteral("BOM_ENDPRODUCT_TABLE"), QStringLiteral("QX_SELL_MASTER_TABLE"),
        QStringLiteral("QX_SELL_DETAIL_TABLE"), QStringLiteral("QX_SELL_PAY_MONEY_TABLE"),
        QStringLiteral("QX_STOCK_MASTER_TABLE"), QStringLiteral("QX_STOCK_DETAIL_TABLE"),
        QStringLiteral("QX_STOCK_PAY_MONEY_TABLE"), QStringLiteral("QX_ENDPRODUCT_MASTER_TABLE"),
        QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE"), QStringLiteral("QX_CLIENT_MASTER_FILE_TABLE"),
        QStringLiteral("QX_CLIENT_MASTER_PICTURE_TABLE"), QStringLiteral("QX_CLIENT_ENDPRODUCT_TABLE"),
        QStringLiteral("QX_CLIENT_DEMAND_TABLE"), QStringLiteral("QX_CLIENT_TRUCK_TABLE"),
        QStringLiteral("QX_PROVIDER_MASTER_FILE_TABLE"), QStringLiteral("QX_PROVIDER_MASTER_PICTURE_TABLE"),
        QStringLiteral("QX_PROVIDER_ENDPRODUCT_TABLE"), QStringLiteral("QX_PROVIDER_DEMAND_TABLE"),
        QStringLiteral("QX_PROVIDER_TRUCK_TABLE"), QStringLiteral("QX_CPQUOTE_MASTER_FILE_TABLE"),
        QStringLiteral("QX_CTRUCK_MASTER_FILE_TABLE"), QStringLiteral("QX_STOCK_MONEY_MASTER_FILE_TABLE"),
        QStringLiteral("QX_SELL_MONEY_MASTER_FILE_TABLE"), QStringLiteral("QX_PROVIDER_PQUOTE_MASTER_FILE_TABLE"),
        QStringLiteral("QX_PDEMAND_MASTER_FILE_TABLE"), QStringLiteral("QX_PTRUCK_MASTER_FILE_TABLE"),
        QStringLiteral("QX_ENDPRODUCT_MASTER_FILE_TABLE"), QStringLiteral("QX_PROVIDER_PQUOTE_MASTER_PICTURE_TABLE"),
        QStringLiteral("QX_PDEMAND_MASTER_PICTURE_TABLE"), QStringLiteral("QX_PTRUCK_MASTER_PICTURE_TABLE"),
        QStringLiteral("QX_CDEMAND_MASTER_PICTURE_TABLE"), QStringLiteral("QX_CTRUCK_MASTER_PICTURE_TABLE"),
        QStringLiteral("QX_ENDPRODUCT_MASTER_PICTURE_TABLE"), QStringLiteral("QX_CPQUOTE_MASTER_PICTURE_TABLE"),
        QStringLiteral("QX_CLIENT_CHANGE_TABLE"),
        // Attachments whose owners (bills, client affairs) are emptied above: their files go
        // with the folder, so their rows go too.
        QStringLiteral("QX_STOCK_MASTER_FILE_TABLE"), QStringLiteral("QX_SELL_MASTER_FILE_TABLE"),
        QStringLiteral("QX_INTO_OUT_MASTER_FILE_TABLE"), QStringLiteral("QX_CDEMAND_MASTER_FILE_TABLE"),
    };
}

QStringList TOldDataDeletion::KeptAttachmentTables()
{
    QStringList tables;
    for (const AttachmentTable &t : kAttachmentTables)
        tables << QString::fromLatin1(t.table);
    return tables;
}

bool TOldDataDeletion::runSteps(TTransactionSteps &steps, const QList<Step> &list,
                                const QVariant &year)
{
    // The year is bound only where the statement contains ":Y"; the line deletions have no such
    // parameter. The first failing step ends the list.
    for (const Step &step : list) {
        const bool ok = step.second.contains(QLatin1String(":Y"))
                            ? steps.Exec(step.first, step.second, {{QStringLiteral("Y"), year}})
                            : steps.Exec(step.first, step.second);
        if (!ok)
            return false;
    }
    return true;
}

TOldDataDeletion::Outcome TOldDataDeletion::DeleteUpToYear(Option option, const QString &yearText)
{
    Outcome out;
    bool isNumber = false;
    // Spaces around the number are allowed, so " 2020 " gives 2020. Text such as "abc" gives NULL,
    // which matches no date, yet the steps for lines without a header still run.
    const int y = yearText.trimmed().toInt(&isNumber);
    const QVariant year = isNumber ? QVariant(y) : QVariant(); // NULL: no date compares
    TFileStaging staging(QDir(m_dataFolder).filePath(kDataFile));
    TTransactionSteps steps(TTransactionSteps::Quiet, m_db);
    runSteps(steps, yearSteps(option), year);
    // Runs after the year steps, since the sweep looks for attachment rows whose owners those
    // steps have just deleted. It is skipped when none is installed or the data folder is blank,
    // as there is then no "DataFile" to work on.
    if (YearAttachmentSweep() && !m_dataFolder.trimmed().isEmpty())
        steps.Run(kFileStep, [&] { return YearAttachmentSweep()(option, staging); });
    bool committed = false;
    try {
        // Two kinds of failure come out of here: false leads to a failed outcome with the step's
        // message, while an exception is passed on to the caller. The staged files are put back in
        // both cases.
        committed = steps.Commit();
    } catch (...) {
        staging.Restore(); // a commit that fails passes on to the window, the files back in place
        throw;
    }
    if (!committed) {
        staging.Restore();
        out.failedStep = steps.FailedMessage();
        return out;
    }
    // Only after the commit, because from here on the files are no longer needed for a way back.
    staging.Finish();
    out.ok = true;
    return out;
}

TOldDataDeletion::AttachmentSweep &TOldDataDeletion::YearAttachmentSweep()
{
    // One sweep for the whole program, shared by all instances. It is returned by reference so
    // that the attachments layer can assign it, and it is empty until then.
    static AttachmentSweep sweep;
    return sweep;
}

bool TOldDataDeletion::IsOwnDataFolder() const
{
    // Blank paths are refused first, as QDir takes an empty path for the current directory, and
    // DeleteAll would then work on whatever folder that is.
    if (m_dataFolder.trimmed().isEmpty() || m_databaseFolder.trimmed().isEmpty())
        return false;
    // Cleaned first: a folder given with a separator at its end is the same folder.
    const QFileInfo data(QDir::cleanPath(m_dataFolder));
    const QFileInfo base(QDir::cleanPath(m_databaseFolder));
    // A drive or file system root is refused as data folder even if the other conditions hold.
    if (!data.isDir() || !base.isDir() || data.isRoot())
        return false;
    // The parent of the database folder must be the data folder itself. With "D:/App/Data", the
    // database folder "D:/App/Data/DB" passes, and "D:/App/Data/Old/DB" does not, its parent being
    // "D:/App/Data/Old".
    if (QDir::cleanPath(base.absoluteDir().absolutePath()) != QDir::cleanPath(data.absoluteFilePath()))
        return false;
    if (!QFileInfo::exists(db::Database::fileNameIn(m_databaseFolder)))
        return false;
    const QFileInfo files(QDir(m_dataFolder).filePath(kDataFile));
    // A missing "DataFile" is accepted, for then there are no files to remove. The link test is
    // needed on its own, since exists() and isDir() follow a link to its target.
    return !files.isSymLink() && (!files.exists() || files.isDir());
}

TOldDataDeletion::Outcome TOldDataDeletion::DeleteAll()
{
    Outcome out;
    if (!IsOwnDataFolder()) {
        out.failedStep = kRefusedStep;
        return out;
    }
    // The files that stay: those of the attachment rows that stay.
    QSet<QString> keep;
    // Collected before anything is deleted. If one of these tables cannot be read the run ends
    // here, because with an incomplete list files of the remaining rows would be removed.
    try {
        for (const AttachmentTable &t : kAttachmentTables) {
            db::Statement st = m_db.prepare(QStringLiteral("SELECT %1 FROM %2")
                                                .arg(QLatin1String(t.idColumn), QLatin1String(t.table)));
            while (st.step()) {
                const QString id = st.text(0);
                // An id that is refused here protects no file; the others are compared with the
                // entry names of "DataFile" below.
                if (TFileStaging::IsPlainName(id))
                    keep.insert(id);
            }
        }
    } catch (const std::exception &) {
        out.failedStep = kFileStep;
        return out;
    }

    QList<Step> steps;
    for (const QString &table : AllDataTables())
        steps.append({ClearStep(table), QStringLiteral("DELETE FROM ") + table});

    TTransactionSteps tx(TTransactionSteps::Quiet, m_db);
    // The files leave the folder before the commit, so a failure puts everything back.
    const QDir files(QDir(m_dataFolder).filePath(kDataFile));
    TFileStaging staging(files.path());
    // Sets aside every entry of "DataFile", subfolders and hidden ones included, except the kept
    // names. If the rows that stay name "a1" and "b2" and the folder holds "a1" and "c3", only
    // "c3" is moved. A missing folder counts as success.
    const auto stageFiles = [&] {
        if (!files.exists())
            return true;
        const QStringList names = files.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            // The staging folder's own name is passed over, so that it is not staged into itself.
            if (name == TFileStaging::StagingName() || keep.contains(name))
                continue;
            if (!staging.Stage(name)) {
                // Brings back the entries already moved in this loop, so a failed step leaves no
                // half-emptied folder.
                staging.Restore();
                return false;
            }
        }
        return true;
    };
    // The files are touched only when every table has been emptied; a failed statement skips the
    // staging. `kept` stays true on this way out, since nothing was committed.
    if (!runSteps(tx, steps, {}) || !tx.Run(kFileStep, stageFiles)) {
        out.failedStep = tx.FailedMessage();
        return out;
    }
    try {
        tx.Commit();
    } catch (const std::exception &) {
        // The commit failed, so the files go back to match the rows that are still there.
        staging.Restore();
        out.failedStep = kFileStep;
        return out;
    }
    // Finishing comes last because it cannot be undone. When it fails the rows are already
    // deleted, so `kept` has to be false and the window leaves out its words that no data was
    // deleted.
    if (!staging.Finish()) {
        out.failedStep = kFileStep; // rows are gone; the files wait in the staging folder
        out.kept = false;
        return out;
    }
    out.ok = true;
    return out;
}
