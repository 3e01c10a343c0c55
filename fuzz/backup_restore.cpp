// The archive reader on any bytes: a restore must end with true or false, never crash, hang,
// read out of bounds or write outside its target folder.
// Input: an archive read from a stream; or, when it starts with "VOL", volumes in files, the
// parts after "VOL" separated by "|NEXT|" (volume 1, 2, ...).
// The fuzz build instruments the libraries too (-fsanitize=fuzzer-no-link), so the reader's
// branches are seen. With DUZAZOR_FUZZ_SEEDS=<folder> the target first writes seed archives
// there, made by the writer: one file, many files, and one split into volumes, each as a stream
// and (the volumes) in the "VOL" form.
#include "FuzzSeeds.h"
#include "platform/ui/Application.h"
#include "shell/backup/QXbackupUnit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

// Bytes that compress a little, as table pages do: runs of text with a counter in them.
QByteArray tableLikeBytes(int size, int seed)
{
    QByteArray bytes;
    quint32 x = quint32(seed) * 2654435761u + 1;
    while (bytes.size() < size) {
        x = x * 1103515245u + 12345u;
        bytes += "ROW" + QByteArray::number(x >> 20) + (x & 0x100 ? "客户资料" : "\x01\x02");
    }
    bytes.truncate(size);
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One folder of `files` backed up with `maxSize` (0: one volume); the volumes' bytes in order.
QList<QByteArray> archiveOf(const QList<QPair<QString, QByteArray>> &files, int maxSize,
                            TCompressionLevel level)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("src");
    QDir().mkpath(folder);
    for (const auto &[name, bytes] : files) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    TQXBackupFile backup;
    backup.MaxSize = maxSize;
    backup.CompressionLevel = level;
    backup.Threads = 1;
    backup.OnNeedDisk = [](TQXBackupFile &, quint16, bool &cont) { cont = true; }; // no dialog
    const QString archive = dir.filePath("seed.arc");
    QList<QByteArray> volumes;
    if (!backup.Backup(folder, archive, true))
        return volumes;
    volumes << readAll(archive);
    for (int v = 2; QFile::exists(TQXBackupFile::VolumeName(archive, v)); ++v)
        volumes << readAll(TQXBackupFile::VolumeName(archive, v));
    return volumes;
}

void writeSeeds(const fuzzseeds::Save &save)
{
    const QList<QByteArray> one =
        archiveOf({{"zivavurirorizi.sqlite3", tableLikeBytes(3000, 1)}}, 0, clFastest);
    if (!one.isEmpty())
        save("one-file.arc", one.first());
    QList<QPair<QString, QByteArray>> many;
    for (int i = 0; i < 12; ++i)
        many.append({QStringLiteral("%1").arg(1001 + i), tableLikeBytes(200 + 150 * i, i)});
    many.append({QStringLiteral("报表模版.qrp"), tableLikeBytes(500, 99)});
    many.append({QStringLiteral("empty"), QByteArray()});
    const QList<QByteArray> several = archiveOf(many, 0, clDefault);
    if (!several.isEmpty())
        save("many-files.arc", several.first());
    const QList<QByteArray> stored = archiveOf(many, 0, clNone);
    if (!stored.isEmpty())
        save("many-files-stored.arc", stored.first());
    // Stored blocks of about 16 KB: three volumes of at most 17,000 bytes.
    const QList<QByteArray> volumes = archiveOf(
        {{"zivavurirorizi.sqlite3", tableLikeBytes(2 * 16384 + 500, 7)}, {"1001", "x"}}, 17000,
        clNone);
    if (volumes.size() > 1) {
        QByteArray joined = "VOL";
        for (int v = 0; v < volumes.size(); ++v)
            joined += (v ? QByteArray("|NEXT|") : QByteArray()) + volumes[v];
        save("volumes.vol", joined);
        save("first-volume.arc", volumes.first());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A restore ends by the text of what it raised, handed to the application's handler: here
    // there is no window to show it in, only the kind to check.
    ui::Application::setExceptionHandler([](QObject *, const std::exception &e) {
        if (!dynamic_cast<const Exception *>(&e))
            abort();
    });
    fuzzseeds::writeIfAsked(writeSeeds);
    return 0;
}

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
    restore.OnNeedDisk = [&](TQXBackupFile &, quint16, bool &cont) { cont = ++asked < 8; };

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
