#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TFileStaging;

class TTransactionSteps;
namespace db {
class Database;
}

// The deletion of old business records, without windows. Each run is one transaction: the
// first statement that fails rolls everything back and names its step. Packing is left to the
// caller (it cannot run inside a transaction).
class TOldDataDeletion
{
public:
    enum Option { SaleData = 0, PurchaseData = 1, InOutData = 2, StockCounts = 3, AllData = 4 };

    struct Outcome
    {
        bool ok = false;
        QString failedStep; // what was being deleted when it failed; empty on success
        bool kept = true;   // on failure: every table and file is as it was before the run
    };

    // `dataFolder` holds "DataFile" (the attached files); `databaseFolder` is the alias's
    // folder, which must lie directly in it and hold the database file.
    TOldDataDeletion(db::Database &db, QString dataFolder, QString databaseFolder);

    // Options 0 to 3: every record of the area dated in the year or earlier, then the lines
    // left without their header. A year text that is no number deletes no dated record.
    Outcome DeleteUpToYear(Option option, const QString &yearText);

    // Option 4: empties the business tables and the attachment tables of every owner but the
    // employees, and removes from "DataFile" every file but the employees' attachments.
    // Refused (nothing touched) unless IsOwnDataFolder().
    Outcome DeleteAll();

    // The data folder is set, the database folder lies directly in it and holds the program's
    // database file, and "DataFile" (when there) is a real folder, not a link.
    bool IsOwnDataFolder() const;

    // Tables emptied by DeleteAll, in order.
    static QStringList AllDataTables();
    // Attachment tables that DeleteAll keeps (their owners stay).
    static QStringList KeptAttachmentTables();

    // The step text of a failure to empty `table`.
    static QString ClearStep(const QString &table);
    static const QString kFileStep;    // moving the attached files out of the folder
    static const QString kRefusedStep; // the data folder is not the program's own

    // The attachments of the records a by-year run deletes: run in its transaction, it deletes
    // the attachment rows left without owner and sets their files aside in the staging (the
    // attachments layer installs it; without it the rows stay).
    using AttachmentSweep = std::function<bool(Option option, TFileStaging &staging)>;
    static AttachmentSweep &YearAttachmentSweep();

private:
    static bool runSteps(TTransactionSteps &steps, const QList<QPair<QString, QString>> &list,
                         const QVariant &year);

    db::Database &m_db;
    QString m_dataFolder;
    QString m_databaseFolder;
};
