#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The files a transaction deletes, set aside until it ends: Stage moves a file of the folder
// into the staging folder ".deleting" beside it before the commit; Restore puts every staged
// file back (the transaction was rolled back); Finish removes them for good (it committed).
// An object that goes without either puts the files back, like a transaction that goes
// without commit. So a row is never without its file, and a file never without its row.
class TFileStaging
{
public:
    // How a file is moved (replaceable in tests to make a move fail).
    using Mover = std::function<bool(const QString &from, const QString &to)>;

    explicit TFileStaging(QString folder);
    ~TFileStaging();
    TFileStaging(const TFileStaging &) = delete;
    TFileStaging &operator=(const TFileStaging &) = delete;

    QString Folder() const { return m_folder; }
    static QString StagingName(); // ".deleting"

    // Moves `name` (a plain name in the folder) aside. A name that is no file of the folder
    // has nothing to stage: true. False when the move fails (the file stays where it was) or
    // the name is not a plain name.
    bool Stage(const QString &name);
    // Files staged and not yet restored or removed.
    QStringList Staged() const { return m_staged; }
    // Puts back every staged file; false when one could not be moved back (it stays staged).
    bool Restore();
    // The count of files staged so far, and the return of those staged after such a mark.
    int Mark() const { return int(m_staged.size()); }
    bool RestoreTo(int mark);
    // Removes the staged files and the staging folder; false when one stayed (it stays in the
    // staging folder, out of the way of the folder's own files).
    bool Finish();

    // A staging folder left by a run that ended before Restore or Finish: a file whose row is
    // still there (`inUse`) goes back, any other is removed.
    static void RecoverLeftovers(const QString &folder, const std::function<bool(const QString &)> &inUse);

    static void SetMover(Mover mover); // empty: the standard rename
    static bool IsPlainName(const QString &name);

private:
    QString m_folder;
    QStringList m_staged;
};
