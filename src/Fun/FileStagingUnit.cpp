/*
 * Sets files aside by renaming them into a subfolder of their own folder, so a delete can be taken
 * back until the caller decides. Stage adds each moved name to m_staged; RestoreTo and Finish work
 * through that list, then try to remove the subfolder once no name is left. RecoverLeftovers needs
 * no object: it sorts out a subfolder found on disk, asking its caller about each file.
 */
#include "Fun/FileStagingUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

TFileStaging::Mover &mover()
{
    static TFileStaging::Mover m;
    return m;
}

bool move(const QString &from, const QString &to)
{
    // An empty std::function tests false, so without SetMover the standard rename runs. Only Stage
    // comes through here; the ways back call QFile::rename directly.
    if (mover())
        return mover()(from, to);
    return QFile::rename(from, to);
}

} // namespace

TFileStaging::TFileStaging(QString folder) : m_folder(std::move(folder)) {}

TFileStaging::~TFileStaging()
{
    // After a complete Restore or Finish the list is empty and nothing happens; names that an
    // earlier Restore could not move are tried once more.
    if (!m_staged.isEmpty())
        Restore();
}

QString TFileStaging::StagingName() { return QStringLiteral(".deleting"); }

void TFileStaging::SetMover(Mover m) { mover() = std::move(m); }

bool TFileStaging::IsPlainName(const QString &name)
{
    // The name is joined to the folder's path, so a separator or ".." could lead out of it. Any
    // ".." counts: "a..b.jpg" is refused too.
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String(".."))
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QChar(0)) && name != StagingName();
}

bool TFileStaging::Stage(const QString &name)
{
    if (!IsPlainName(name))
        return false;
    const QDir folder(m_folder);
    const QFileInfo file(folder.filePath(name));
    // exists() follows a link and reports false when its target is gone; isSymLink() still finds
    // such a link, so it is staged like a file.
    if (!file.exists() && !file.isSymLink())
        return true;
    if (m_staged.contains(name))
        return true;
    if (!folder.exists(StagingName()) && !folder.mkdir(StagingName()))
        return false;
    const QDir staging(folder.filePath(StagingName()));
    // QFile::rename does not overwrite, so an old file of this name would make the move below
    // fail.
    QFile::remove(staging.filePath(name)); // a leftover of an earlier run
    if (!move(folder.filePath(name), staging.filePath(name)))
        return false;
    // Noted only after the move, so a name in the list has its file in the staging folder.
    m_staged << name;
    return true;
}

bool TFileStaging::Restore() { return RestoreTo(0); }

// With a, b, c staged and mark 1, a stays staged while b and c go back; if b cannot be moved, the
// list ends as a, b. Mark 0 takes them all.
bool TFileStaging::RestoreTo(int mark)
{
    const QDir folder(m_folder);
    const QDir staging(folder.filePath(StagingName()));
    QStringList kept = m_staged.mid(0, mark);
    bool ok = true;
    for (const QString &name : m_staged.mid(mark)) {
        if (!QFile::rename(staging.filePath(name), folder.filePath(name))) {
            kept << name;
            ok = false;
        }
    }
    m_staged = kept;
    // rmdir removes only an empty folder, so files that are not in the list are not lost with it.
    if (m_staged.isEmpty())
        folder.rmdir(StagingName());
    return ok;
}

bool TFileStaging::Finish()
{
    const QDir folder(m_folder);
    const QDir staging(folder.filePath(StagingName()));
    QStringList left;
    for (const QString &name : std::as_const(m_staged)) {
        const QFileInfo f(staging.filePath(name));
        // A folder goes with its contents, but a link to a folder is removed as a link, leaving
        // its target untouched.
        const bool gone = f.isDir() && !f.isSymLink() ? QDir(f.filePath()).removeRecursively()
                                                      : QFile::remove(f.filePath());
        if (!gone)
            left << name;
    }
    // Whatever stays is no longer counted as staged: the commit is done.
    m_staged.clear();
    if (left.isEmpty())
        folder.rmdir(StagingName());
    return left.isEmpty();
}

void TFileStaging::RecoverLeftovers(const QString &folderPath,
                                    const std::function<bool(const QString &)> &inUse)
{
    const QDir folder(folderPath);
    if (!folder.exists(StagingName()))
        return;
    const QDir staging(folder.filePath(StagingName()));
    for (const QString &name : staging.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // A file in use goes back only where its name is free; otherwise the copy in the folder
        // wins and the staged one is removed. With an empty inUse no file counts as in use.
        if (inUse && inUse(name) && !folder.exists(name))
            QFile::rename(staging.filePath(name), folder.filePath(name));
        else
            QFile::remove(staging.filePath(name));
    }
    folder.rmdir(StagingName());
}
