/*
 * Copies the database folder and checks the copy by file sizes, then verifies and rebuilds tables
 * one at a time, noting each one that did not come back whole. The copy functions are static and
 * share nothing with the repair, and RepairTables does not check that a copy was made, so the
 * caller has to keep that order. A failing table is caught inside the loop and the run goes on
 * with the next. The messages stay in m_errorLines until the next run clears them.
 */
#include "shell/maintenance/DataRepairUnit.h"

#include "Fun/QXFun.h"
#include "platform/db/Database.h"
#include "platform/db/TableUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <exception>
#include <optional>

const QString TDataRepair::kSeparator = QString(51, QLatin1Char('-'));

TDataRepair::TDataRepair(db::Database &db) : m_db(db) {}

QString TDataRepair::BackupName(const QString &chosenFolder, const QDateTime &now)
{
    // Either separator at the end is accepted, so "D:/bak" and "D:/bak/" give the same name. On 5
    // March 2024 at 09:07 the result ends in "2024-03-05 09.07备份文件"; the dot stands in for the
    // colon, which Windows file names cannot hold.
    QString folder = chosenFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("duzazor") + QStringLiteral("数据修复前")
        + now.toString(QStringLiteral("yyyy-MM-dd hh.mm")) + QStringLiteral("备份文件");
}

namespace {

// Relative path -> size of every file below `folder`.
QMap<QString, qint64> filesBelow(const QString &folder)
{
    QMap<QString, qint64> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(root.relativeFilePath(it.filePath()), it.fileInfo().size());
    }
    return files;
}

} // namespace

bool TDataRepair::CopyDatabaseFolder(const QString &databaseFolder, const QString &target,
                                     QString *copiedTo)
{
    if (!IsFolder(databaseFolder))
        return false;
    const QFileInfo existing(target);
    if (existing.isFile() || existing.isSymLink())
        QFile::remove(target);
    // An existing folder of that name gets the copy inside it, under the folder's own name.
    const QString where = QFileInfo(target).isDir()
        ? QDir(target).filePath(QFileInfo(QDir::cleanPath(databaseFolder)).fileName())
        : target;
    // `where` had to be worked out before this call: once the copy exists, `target` is a folder in
    // both cases and they could no longer be told apart.
    if (!CopyFiles(databaseFolder, target))
        return false;
    // Set before the sizes are compared, so the caller learns the place of an incomplete copy too.
    if (copiedTo)
        *copiedTo = where;
    const QMap<QString, qint64> source = filesBelow(databaseFolder);
    const QMap<QString, qint64> copy = filesBelow(where);
    // Only the source's files are looked up; extra files in the copy do no harm. A missing file
    // counts as -1, which differs even from the size 0 of an empty one.
    for (auto it = source.cbegin(); it != source.cend(); ++it) {
        if (copy.value(it.key(), -1) != it.value())
            return false;
    }
    return true;
}

QStringList TDataRepair::TableNames()
{
    return m_db.tableNames();
}

QList<TDataRepair::TableResult> TDataRepair::RepairTables(const std::function<void(int, int)> &progress)
{
    // The table names are read outside the loop's try blocks, so an error there ends the call
    // before the old error lines are cleared.
    return RepairTables(TableNames(), progress);
}

QList<TDataRepair::TableResult> TDataRepair::RepairTables(const QStringList &tables,
                                                          const std::function<void(int, int)> &progress)
{
    m_errorLines.clear();
    QList<TableResult> results;
    // The last index, not the count: three tables report (0, 2), (1, 2) and (2, 2), and an empty
    // list reports nothing.
    const int last = int(tables.size()) - 1;
    for (int i = 0; i < int(tables.size()); ++i) {
        TableResult result;
        result.table = tables[i];
        // A failed verification is only noted as a problem; the rebuild below is tried all the
        // same.
        try {
            const db::VerifyReport verified = db::verifyTable(m_db, result.table);
            result.problems = verified.problems;
        } catch (const std::exception &) {
            result.problems << QStringLiteral("verification failed");
        }
        // The structure first: a table whose structure cannot be read is not rebuilt.
        std::optional<db::TableStructure> structure;
        // `structure` tells the two failures apart afterwards: it is still empty when reading the
        // structure threw, and filled when the rebuild did.
        try {
            structure = db::readTableStructure(m_db, result.table);
            const db::RebuildReport rebuilt = db::rebuildTable(m_db, *structure);
            result.rebuilt = true;
            result.rowsLost = rebuilt.readFailed ? -1 : rebuilt.rowsRefused;
        } catch (const std::exception &) {
            result.rebuilt = false;
        }
        if (!structure) {
            m_errorLines << result.table + QStringLiteral(" 数据文件数据结构错误，不能修复！") << kSeparator;
        } else if (!result.rebuilt) {
            m_errorLines << result.table + QStringLiteral(" 数据文件修复失败！") << kSeparator;
        } else if (result.rowsLost != 0) {
            // Rebuilt, but not every row came back: the user has to know before going on.
            const QString lost = result.rowsLost < 0
                ? QStringLiteral("部分记录无法读出")
                : QStringLiteral("%1条记录无法恢复").arg(result.rowsLost);
            m_errorLines << result.table + QStringLiteral(" 数据文件已修复，") + lost << kSeparator;
        }
        results << result;
        if (progress)
            progress(i, last);
    }
    return results;
}
