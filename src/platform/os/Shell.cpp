/*
 * Copies, deletes, opens and syncs files, and answers small questions about the system such as its
 * printers and temporary folder. Copying and deleting both start from matchingPaths(), which turns
 * a path or pattern into absolute paths. copyFiles() then totals the bytes and hands the sources
 * to one Copier, which walks folders, passes files to writeCopy() and stops at the first failure.
 * deleteFiles() instead goes on after an entry that could not be removed and reports the failure
 * at the end.
 */
#include "platform/os/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace os {

namespace {

bool hasWildcards(const QString &s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// Every file under a path (the path itself for a file), for the size total.
qint64 totalBytes(const QStringList &paths)
{
    qint64 total = 0;
    for (const QString &p : paths) {
        const QFileInfo fi(p);
        // A link to a folder is not walked, as in copyEntry(), so a link pointing back up the tree
        // cannot send the count in circles.
        if (fi.isDir() && !fi.isSymLink()) {
            QDirIterator it(p, QDir::Files | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                total += it.fileInfo().size();
            }
        } else {
            total += fi.size();
        }
    }
    return total;
}

// A path with its existing part resolved through links, so that it compares with canonical
// paths even when the rest does not exist yet.
QString resolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // Each turn moves the last component from `existing` to the front of `rest`. For /a/link/x/y
    // with x missing, `rest` grows to /y and then /x/y, and only /a/link is resolved. A slash at 0
    // leaves the root, since left(0) would give an empty path.
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        rest.prepend(existing.mid(slash));
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

// Copies a file to a temporary one beside the target and then renames it over the target, so
// that the target is either its old self or the whole new copy, never half of one or missing.
// A link at the target is replaced, not written through.
bool writeCopy(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The temporary file lies in the target's own folder because a rename replaces a file in one
    // step only within one file system.
    QTemporaryFile out(QFileInfo(target).absolutePath() + QLatin1String("/.copy-XXXXXX"));
    if (!out.open())
        return false;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            return false;
    }
    // The bytes must reach the disk before the name changes; otherwise a power cut after the
    // rename could leave the target's name on an incomplete file.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return false;
    // QTemporaryFile makes its file accessible to the owner alone, so the source's permissions are
    // passed on. The result is not tested: a failure here does not fail the copy.
    out.setPermissions(in.permissions());
    std::error_code error;
    // QFile::rename() refuses a target that exists, so the standard library's rename, which
    // replaces it, is used.
    std::filesystem::rename(out.fileName().toStdU16String(), target.toStdU16String(), error);
    if (error)
        return false;
    // Until this point an early return leaves the temporary file to be removed by the destructor
    // of `out`; after the rename there is nothing left under that name to remove.
    out.setAutoRemove(false);
    return true;
}

// Carries one byte count through the whole recursion, so that progress refers to the entire job
// and not to a single folder. It holds the caller's callback by reference and must not outlive it.
class Copier
{
public:
    Copier(const FileProgress &progress, qint64 total) : m_progress(progress), m_total(total) {}

    bool copyEntry(const QString &source, const QString &target)
    {
        const QFileInfo fi(source);
        if (fi.isDir() && !fi.isSymLink())
            return copyFolder(source, target);
        return copyFile(source, target, fi.size());
    }

private:
    bool copyFolder(const QString &source, const QString &target)
    {
        // A folder is never copied into itself.
        const QString src = QFileInfo(source).canonicalFilePath();
        // canonicalFilePath() is empty for a target that does not exist yet, hence resolvedPath().
        // The slash added in the test keeps /a/bc from counting as inside /a/b.
        const QString dst = resolvedPath(target);
        if (dst == src || dst.startsWith(src + QLatin1Char('/')))
            return false;
        if (!QDir().mkpath(target))
            return false;
        const QFileInfoList entries = QDir(source).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &e : entries) {
            if (!copyEntry(e.filePath(), target + QLatin1Char('/') + e.fileName()))
                return false;
        }
        return true;
    }

    bool copyFile(const QString &source, const QString &target, qint64 size)
    {
        // The callback runs before a file with the old count and after it with the new one: a
        // first file of 10 bytes in a job of 30 gives (0, 30) and then (10, 30). A false answer to
        // the second call fails the operation although that file is already in place.
        if (m_progress && !m_progress(m_done, m_total, source))
            return false;
        // Copying a file onto itself is refused, also when the two paths reach it through
        // different links.
        if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
            return false;
        if (!writeCopy(source, target))
            return false;
        m_done += size;
        return !m_progress || m_progress(m_done, m_total, source);
    }

    const FileProgress &m_progress;
    qint64 m_total;
    qint64 m_done = 0;
};

// The program writes paths with backslashes as well as slashes; both separate here.
QString normalPath(const QString &path)
{
    QString p = QDir::fromNativeSeparators(path);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace

bool openWithAssociatedProgram(const QString &path)
{
    const QFileInfo fi(normalPath(path));
    if (!fi.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

QStringList matchingPaths(const QString &pathOrPattern)
{
    QString path = normalPath(pathOrPattern);
    // With a trailing slash fileName() would be empty, so "docs/" is cut to "docs"; a lone "/"
    // stays.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        return {};
    const QFileInfo fi(path);
    // Only the last component is read as a pattern; a * in a folder's name is taken literally.
    // isSymLink() keeps a link whose target is gone, for which exists() is false, so that
    // deleteFiles() can still remove it.
    if (!hasWildcards(fi.fileName()))
        return fi.exists() || fi.isSymLink() ? QStringList{fi.absoluteFilePath()} : QStringList{};
    const QDir dir = fi.absoluteDir();
    QStringList found;
    // "*.*" matches every name, with or without a dot, as the shell takes it.
    QStringList filters{fi.fileName()};
    if (fi.fileName() == QLatin1String("*.*"))
        filters = {QStringLiteral("*")};
    const QFileInfoList entries =
        dir.entryInfoList(filters, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                       | QDir::System,
                          QDir::Name);
    for (const QFileInfo &e : entries)
        found.append(e.absoluteFilePath());
    return found;
}

bool copyFiles(const QString &from, const QString &targetFolder, const FileProgress &progress)
{
    const QStringList sources = matchingPaths(from);
    const QString target = normalPath(targetFolder);
    if (sources.isEmpty() || target.isEmpty())
        return false;
    Copier copier(progress, totalBytes(sources));
    const bool single =
        sources.size() == 1 && !hasWildcards(QFileInfo(normalPath(from)).fileName());
    // A single folder goes to the target itself when that does not exist yet.
    if (single && QFileInfo(sources.first()).isDir() && !QFileInfo::exists(target))
        return copier.copyEntry(sources.first(), target);
    if (!QDir().mkpath(target))
        return false;
    for (const QString &s : sources) {
        if (!copier.copyEntry(s, target + QLatin1Char('/') + QFileInfo(s).fileName()))
            return false;
    }
    return true;
}

bool deleteFiles(const QString &pathOrPattern, const FileProgress &progress)
{
    const QStringList paths = matchingPaths(pathOrPattern);
    if (paths.isEmpty())
        return false;
    const qint64 total = paths.size();
    qint64 done = 0;
    bool ok = true;
    for (const QString &p : paths) {
        if (progress && !progress(done, total, p))
            return false;
        const QFileInfo fi(p);
        // A link to a folder is removed as a link, and what it points to stays. The removal stands
        // before `&& ok`, so that it still runs after an earlier entry has failed.
        if (fi.isDir() && !fi.isSymLink())
            ok = QDir(p).removeRecursively() && ok;
        else
            ok = QFile::remove(p) && ok;
        ++done;
    }
    // The closing call has an empty path and `done` equal to `total`; a false answer fails the
    // operation even though the entries have been dealt with.
    if (progress && !progress(done, total, QString()))
        return false;
    return ok;
}

bool syncToDisk(const QString &path)
{
    // Read-only access is enough for fsync() and is the way a folder can be opened at all.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    // close() comes first in the expression, so the descriptor is released even when fsync() has
    // failed.
    return ::close(fd) == 0 && ok;
}

bool commitWhole(QSaveFile &file)
{
    if (file.flush() && file.commit())
        return true;
    file.cancelWriting();
    return false;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // When opening or writing fails, `file` goes out of scope uncommitted and its destructor drops
    // the new content.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && commitWhole(file);
}

QString tempFolder()
{
    QString path = QDir::tempPath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString computerName()
{
    return QSysInfo::machineHostName().left(15);
}

QStringList printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

bool printerInstalled()
{
    return !printerNames().isEmpty();
}

} // namespace os
