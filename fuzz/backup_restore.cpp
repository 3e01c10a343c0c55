// The archive reader on any bytes: a restore must end with true or false, never crash, hang,
// read out of bounds or write outside its target folder.
// Input: an archive read from a stream; or, when it starts with "VOL", volumes in files, the
// parts after "VOL" separated by "|NEXT|" (volume 1, 2, ...).
// Build the libraries with -fsanitize=fuzzer-no-link too, so the reader's branches are seen.
#include "shell/backup/QXbackupUnit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString target = dir.filePath("out");
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    TQXBackupFile restore;
    restore.Threads = 1 + int(size % 2); // both the inline and the threaded inflate
    restore.OnError = [](TQXBackupFile &, int code, const QString &) {
        if (code < 1 || code > 7)
            abort();
    };
    int asked = 0;
    restore.OnNeedDisk = [&](TQXBackupFile &, quint16, bool &cont) { cont = ++asked < 2; };

    QBuffer in(&bytes);
    QString archive = TQXBackupFile::StreamName;
    if (bytes.startsWith("VOL")) {
        archive = dir.filePath("vol.arc");
        QByteArray rest = bytes.mid(3);
        for (int volume = 1;; ++volume) {
            const qsizetype at = rest.indexOf("|NEXT|");
            QFile f(volume == 1 ? archive : TQXBackupFile::VolumeName(archive, volume));
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(at < 0 ? rest : rest.left(at));
            if (at < 0)
                break;
            rest = rest.mid(at + 6);
        }
    } else {
        in.open(QIODevice::ReadOnly);
        restore.ArchiveInStream = &in;
    }
    restore.Restore(archive, target);

    // Whatever was restored lies directly in the target folder, as plain files.
    QDir out(target);
    const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo &fi : out.entryInfoList(all)) {
        if (!fi.isFile() || fi.absolutePath() != out.absolutePath())
            abort();
    }
    out.removeRecursively();
    for (const QFileInfo &fi : QDir(dir.path()).entryInfoList(all)) {
        if (!fi.isFile() || !fi.fileName().startsWith("vol."))
            abort();
        QFile::remove(fi.absoluteFilePath());
    }
    return 0;
}
