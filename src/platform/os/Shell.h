#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class QSaveFile;

namespace os {

// Paths given to these functions may separate folders with '/' or '\\'.

// Opens a file with the program associated with its kind (the desktop's "open"). False when
// the file does not exist or no program takes it.
bool openWithAssociatedProgram(const QString &path);

// Progress of a copy or delete: bytes (copy) or entries (delete) done of the total, and the
// path being worked on. Returning false stops the operation, which then fails.
using FileProgress = std::function<bool(qint64 done, qint64 total, const QString &current)>;

// The paths a source names: the path itself when it exists, or the entries of its folder that
// match its last component when that holds wildcards (* and ?, letter case ignored).
QStringList matchingPaths(const QString &pathOrPattern);

// Copies silently, overwriting, creating folders as needed; folders are copied with all they
// hold. A pattern's matches and a single file go into `targetFolder`; a folder goes to
// `targetFolder` itself when that does not exist yet (the folder's copy under that name),
// else into it. A file is replaced only by its complete copy. True when everything was
// copied; false when nothing matched or something failed.
bool copyFiles(const QString &from, const QString &targetFolder,
               const FileProgress &progress = {});

// Deletes what a path or pattern names, folders with all they hold, silently and for good.
// True when everything named is gone; false when nothing matched or something stayed.
bool deleteFiles(const QString &pathOrPattern, const FileProgress &progress = {});

// Writes what the system still holds in memory of a file, or of a folder's list of entries, to
// the disk, so that it survives a power cut. False when the path cannot be opened or synced.
bool syncToDisk(const QString &path);

// Puts a file written through `file` in its place, only when every byte reached the disk: the
// buffer is flushed first, since a short write at the commit itself goes unnoticed by it. On
// false the file that was there stays.
bool commitWhole(QSaveFile &file);

// Writes `bytes` as the file `path`, replacing an earlier one only once all of them are
// written. False (the earlier file kept) when the file cannot be made or written whole.
bool writeWholeFile(const QString &path, const QByteArray &bytes);

// The system's folder for temporary files, ending with a separator.
QString tempFolder();

// The name of this computer, at most 15 characters; empty when it cannot be read.
QString computerName();

// Names of the installed printers, and the default one (empty when there is none).
QStringList printerNames();
QString defaultPrinterName();
bool printerInstalled();

} // namespace os
