#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QFile;
class QIODevice;

// The backup archive: every file as a name record, its DOS time and a data part of
// independently compressed blocks of at most 16384 input bytes behind the magic "EC2".
// The component knows nothing of the database; the backup procedures drive it.

enum TBackupMode { bmAll, bmIncremental };
enum TCompressionLevel { clFastest, clNone, clDefault, clMax };
enum TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
using TPercentage = int;

class TQXBackupFile
{
public:
    using TProgressEvent = std::function<void(TQXBackupFile &sender, const QString &fileName,
                                              TPercentage percent, bool &cont)>;
    using TNeedDiskEvent = std::function<void(TQXBackupFile &sender, quint16 diskId, bool &cont)>;
    using TRestoreFileEvent = std::function<void(TQXBackupFile &sender, QString &fileName, int fa,
                                                 bool &doRestore)>;
    using TFileRestoredEvent = std::function<void(TQXBackupFile &sender, QString &fileName,
                                                  QFile &stream)>;
    using TBackupErrorEvent = std::function<void(TQXBackupFile &sender, int error,
                                                 const QString &errString)>;

    // Error codes; ReportError shows their texts.
    enum ErrorCode {
        errNone = 0,
        errReadFile = 1,       // "不能读文件"
        errOverwrite = 2,      // "覆盖文件失败"
        errReadArchive = 3,    // "不能读备份的文件": never set as a code (see RaisedText)
        errWriteArchive = 4,   // "不能写备份的文件"
        errInvalidArchive = 5, // "无效的备份文件": never set as a code (see RaisedText)
        errCompression = 6,    // "压缩错误"
        errFileIdList = 7,     // "不能建立临时文件去保存文件标示"
    };

    static constexpr int BlockSize = 16384;
    // A volume is closed before a block when fewer than this many bytes are left under MaxSize.
    static constexpr int VolumeReserve = BlockSize + 100;
    static const char Magic[4];
    static const QString StreamName; // ":STREAM"
    static const QByteArray FileListName; // "FILE:LIST"
    static const QByteArray NextDiskName; // "NEXT:DISK"

    TQXBackupFile();
    ~TQXBackupFile();
    TQXBackupFile(const TQXBackupFile &) = delete;
    TQXBackupFile &operator=(const TQXBackupFile &) = delete;

    // Published properties.
    QString Version() const { return QStringLiteral("5.00"); }
    void SetVersion(const QString &) {}
    QString BackupTitle;
    TBackupMode BackupMode() const { return m_backupMode; }
    void SetBackupMode(TBackupMode mode);
    TCompressionLevel CompressionLevel = clFastest;
    TRestoreMode RestoreMode = rmAll;
    int MaxSize = 0; // volume size limit in bytes; 0 = one volume
    bool SetArchiveFlag = false;
    bool RestoreFullPath = false; // kept with the component; nothing reads it
    bool SaveFileID = false;

    TProgressEvent OnProgress;
    TNeedDiskEvent OnNeedDisk;
    TRestoreFileEvent OnRestoreFile;
    TFileRestoredEvent OnFileRestored;
    TBackupErrorEvent OnError;

    // Used instead of a file when the archive name is ":STREAM"; the caller owns them.
    QIODevice *ArchiveOutStream = nullptr;
    QIODevice *ArchiveInStream = nullptr;

    // Worker threads for compressing and inflating blocks; 0 = one per core. The archive is
    // byte for byte the same whatever the count.
    int Threads = 0;

    bool Backup(const QString &source, const QString &archive, bool wholeFolder);
    bool Restore(const QString &archive, const QString &folder);
    void ReportError(int code);
    static QString ErrorText(int code);

    // Run state.
    bool Busy() const { return m_busy; }
    int ErrorCode() const { return m_error; }
    int FilesDone() const { return m_files; }
    qint64 TotalSize() const { return m_totalSize; }
    int FileCount() const { return m_fileCount; }
    QString CurrentFile() const { return m_currentFile; }
    // What made the last restore fail, for the log and the tests (not shown to the user).
    QString LastDetail() const { return m_detail; }
    // The text of the exception that ended the last restore: "不能读备份的文件" when the
    // archive (its header, a name record) cannot be read, "无效的备份文件" when it is not an
    // archive of this format (a data part skipped without its magic, a bad record). No error
    // code is set for it and OnError does not run; the application's exception handler
    // reports it. Inside a restored file's data such a fault is code 1. Empty otherwise.
    QString RaisedText() const { return m_raised; }

    // Helpers of the format, public for the procedures and the tests.
    // Packed DOS date and time (date in the high 16 bits) of a local time, and back.
    static int32_t ToDosTime(const QDateTime &t);
    static QDateTime FromDosTime(int32_t dos);
    // The stored name of a path: GBK bytes, ASCII letters lower-cased, double-byte
    // characters unchanged. Empty when the path cannot be written in GBK.
    static QByteArray StoredName(const QString &path);
    // The last component of a stored name when it is a plain file name (not empty, not "."
    // or "..", no control characters, valid GBK), decoded; empty otherwise.
    static QString PlainRestoreName(const QByteArray &storedName);
    // The file name of volume k (k >= 2) of an archive.
    static QString VolumeName(const QString &archive, int volume);

private:
    struct Entry {
        QString path;       // where the file is read from
        QByteArray stored;  // the name written into the archive
        bool fileList = false;
    };
    class Output;
    class Input;
    class BlockPipeline;
    class Jobs;

    bool collectFiles(const QString &source, bool wholeFolder, const QString &archive,
                      QList<Entry> &list);
    bool writeFileData(Output &out, qint64 &written, BlockPipeline &pipe);
    bool readFileData(Input &in, QFile *target, Jobs &jobs);
    bool nextVolumeOnBackup(Output &out);
    bool askDisk(int volume);
    void progress(const QString &name, qint64 done);
    void progressPercent(const QString &name, TPercentage percent);
    void processMessages();
    void fail(int code, const QString &detail = QString());
    // Ends a restore as by an exception with the text of `kind` (errReadArchive or
    // errInvalidArchive); no code is set.
    void abandon(int kind, const QString &detail);

    TBackupMode m_backupMode = bmAll;
    bool m_busy = false;
    bool m_continue = true;
    int m_error = 0;
    int m_files = 0;
    qint64 m_totalSize = 0;
    int m_fileCount = 0;
    qint64 m_done = 0;
    QString m_currentFile;
    QString m_detail;
    QString m_raised;
    QString m_archive;
    int m_volume = 1;
};
