#include "platform/os/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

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
        const QString dst = QFileInfo(target).absoluteFilePath();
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
        if (m_progress && !m_progress(m_done, m_total, source))
            return false;
        if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
            return false;
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteUser);
            if (!QFile::remove(target))
                return false;
        }
        if (!QFile::copy(source, target))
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
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        return {};
    const QFileInfo fi(path);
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
        if (fi.isDir() && !fi.isSymLink())
            ok = QDir(p).removeRecursively() && ok;
        else
            ok = QFile::remove(p) && ok;
        ++done;
    }
    if (progress && !progress(done, total, QString()))
        return false;
    return ok;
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
