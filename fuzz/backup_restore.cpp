// The archive reader on any bytes: a restore must end with true or false, never crash, hang,
// read out of bounds or write outside its target folder.
// Build the libraries with -fsanitize=fuzzer-no-link too, so the reader's branches are seen.
#include "shell/QXbackupUnit.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString target = dir.filePath("out");
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);

    TQXBackupFile restore;
    restore.Threads = 1 + int(size % 2); // both the inline and the threaded inflate
    restore.ArchiveInStream = &in;
    restore.OnError = [](TQXBackupFile &, int code, const QString &) {
        if (code < 1 || code > 7)
            abort();
    };
    restore.OnNeedDisk = [](TQXBackupFile &, quint16, bool &cont) { cont = false; };
    restore.Restore(TQXBackupFile::StreamName, target);

    // Whatever was restored lies directly in the target folder, as plain files.
    QDir out(target);
    for (const QFileInfo &fi : out.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (!fi.isFile() || fi.absolutePath() != out.absolutePath())
            abort();
    }
    out.removeRecursively();
    const QStringList beside = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (!beside.isEmpty())
        abort();
    return 0;
}
