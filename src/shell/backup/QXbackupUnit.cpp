/*
 * Packs files into an archive, split into numbered volumes when a size limit is set, and unpacks
 * it again. An archive is a header, then for each file a name, a time and a data part of
 * length-prefixed blocks, then a zero where the next name length would stand. Backup lists the
 * files first; BlockPipeline then cuts each one into pieces, which OrderedJobs compresses on
 * worker threads and returns in file order. Restore passes deflated blocks through the same kind
 * of queue to inflate them. One component does one run at a time, and m_continue, m_error and
 * m_raised carry a stop or the first failure to the end of the run.
 */
#include "shell/backup/QXbackupUnit.h"

#include "Fun/QXFun.h"
#include "platform/text/Gbk.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <climits>
#include <deque>
#include <future>
#include <memory>
#include <zlib.h>

// Opens each data part, also one that carries a file on into the next volume. readFileData refuses
// a part that does not begin with these four bytes, the final zero included.
const char TQXBackupFile::Magic[4] = {'E', 'C', '2', '\0'};
// Passed as the archive name, this selects ArchiveOutStream or ArchiveInStream instead of a file
// on disk.
const QString TQXBackupFile::StreamName = QStringLiteral(":STREAM");
// The two reserved record names hold capitals. StoredName lower-cases ASCII letters, so no path
// written by Backup can be mistaken for one of them.
const QByteArray TQXBackupFile::FileListName = QByteArrayLiteral("FILE:LIST");
const QByteArray TQXBackupFile::NextDiskName = QByteArrayLiteral("NEXT:DISK");

namespace {

// Longest stored name a restore accepts; the writer's names are full paths.
constexpr int MaxNameLength = 4096;

// ASCII letters lower-cased; the second byte of a double-byte character is left alone even
// when it falls in the ASCII letter range.
QByteArray lowerGbk(const QByteArray &in)
{
    // Example: a lone byte 0x41 ('A') becomes 0x61, but in the pair 0x81 0x41 it is half of one
    // character and stays, since changing it would turn the name into another one.
    QByteArray out = in;
    for (qsizetype i = 0; i < out.size(); ++i) {
        unsigned char c = uchar(out[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < out.size())
            ++i;
        else if (c >= 'A' && c <= 'Z')
            out[i] = char(c - 'A' + 'a');
    }
    return out;
}

QByteArray int32Bytes(int32_t v)
{
    // The archive's integers are little-endian whatever the host's own byte order is.
    QByteArray b(4, Qt::Uninitialized);
    qToLittleEndian<int32_t>(v, b.data());
    return b;
}

int zlibLevel(TCompressionLevel level)
{
    // The result lies between -1 (zlib's default) and 9; deflatePiece uses it to index its
    // streams, so a new level must stay in that range.
    switch (level) {
    case clNone: return 0;
    case clDefault: return Z_DEFAULT_COMPRESSION;
    case clMax: return 9;
    case clFastest: break;
    }
    return 1;
}

// One zlib stream per thread and level, reset between blocks: a reset stream writes exactly
// what a fresh one writes, without the cost of setting one up for every block.
struct Deflater
{
    z_stream zs{};
    // Set once deflateInit has succeeded; the destructor must not end a stream that was never set
    // up.
    bool ready = false;
    ~Deflater()
    {
        if (ready)
            deflateEnd(&zs);
    }
};

struct Inflater
{
    z_stream zs{};
    bool ready = false;
    ~Inflater()
    {
        if (ready)
            inflateEnd(&zs);
    }
};

struct Block
{
    // Stored and Deflated are the two good results. Failed means zlib reported an error. TooLarge
    // comes only from inflateBlock, for a block that is not exactly one complete stream within the
    // output limit.
    enum Status { Stored, Deflated, Failed, TooLarge };
    QByteArray data; // what goes into the archive (backup) or into the file (restore)
    // Bytes taken in. Backup advances its progress by this and not by data.size(), because the
    // total it is measured against counts uncompressed bytes.
    int inputLength = 0;
    Status status = Stored;
};

Block deflatePiece(const QByteArray &piece, int level)
{
    thread_local Deflater streams[11]; // levels -1 to 9
    // The default level is -1, hence the shift by one: -1 uses slot 0 and 9 uses slot 10. The
    // slots are thread-local, so workers share no zlib state and need no lock.
    Deflater &d = streams[level + 1];
    Block b;
    b.inputLength = int(piece.size());
    if (!d.ready) {
        if (deflateInit(&d.zs, level) != Z_OK) {
            b.status = Block::Failed;
            return b;
        }
        d.ready = true;
    } else if (deflateReset(&d.zs) != Z_OK) {
        b.status = Block::Failed;
        return b;
    }
    // The output buffer is no larger than a full piece. That keeps each block within the length
    // readFileData accepts, and makes deflate run out of room when compression does not pay. At
    // level 0 a full piece of 16384 bytes plus zlib's own framing does not fit, so it ends up
    // stored.
    QByteArray out(TQXBackupFile::BlockSize, Qt::Uninitialized);
    d.zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
    d.zs.avail_in = uInt(piece.size());
    d.zs.next_out = reinterpret_cast<Bytef *>(out.data());
    d.zs.avail_out = uInt(out.size());
    int r = deflate(&d.zs, Z_FINISH);
    if (r == Z_STREAM_END) {
        // total_out counts from the last reset, so it is the length of this block alone.
        out.resize(qsizetype(d.zs.total_out));
        b.data = out;
        b.status = Block::Deflated;
    } else if (r == Z_OK || r == Z_BUF_ERROR) {
        b.data = piece; // the stream does not fit: the piece is stored as it is
        b.status = Block::Stored;
    } else {
        b.status = Block::Failed;
    }
    return b;
}

// Inflates one block; the whole stream must end inside the block and give at most 16384 bytes.
Block inflateBlock(const QByteArray &in)
{
    thread_local Inflater i;
    Block b;
    b.inputLength = int(in.size());
    if (!i.ready) {
        if (inflateInit(&i.zs) != Z_OK) {
            b.status = Block::Failed;
            return b;
        }
        i.ready = true;
    } else if (inflateReset(&i.zs) != Z_OK) {
        b.status = Block::Failed;
        return b;
    }
    QByteArray out(TQXBackupFile::BlockSize, Qt::Uninitialized);
    i.zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    i.zs.avail_in = uInt(in.size());
    i.zs.next_out = reinterpret_cast<Bytef *>(out.data());
    i.zs.avail_out = uInt(out.size());
    int r = inflate(&i.zs, Z_FINISH);
    // Z_STREAM_END alone is not enough: avail_in must be 0 too, or bytes behind the stream would
    // be dropped unnoticed.
    if (r == Z_STREAM_END && i.zs.avail_in == 0) {
        out.resize(qsizetype(i.zs.total_out));
        b.data = out;
        b.status = Block::Deflated;
    } else if (r == Z_STREAM_END || r == Z_BUF_ERROR || r == Z_OK) {
        // Bytes after the stream's end, more than one piece of output, or no end at all.
        b.status = Block::TooLarge;
    } else {
        b.status = Block::Failed;
    }
    return b;
}

// Runs jobs on a few threads and hands their results back in the order they were given.
// Jobs go to the threads in batches, so that handing over costs little against a block's work.
class OrderedJobs
{
public:
    explicit OrderedJobs(int threads) : m_threads(threads)
    {
        // With one thread the pool is never used: push runs the job at once in the caller's
        // thread.
        if (m_threads > 1)
            m_pool.setMaxThreadCount(m_threads);
    }
    ~OrderedJobs()
    {
        clear();
        m_pool.waitForDone();
    }
    // How many results may wait at once; bounds the memory whatever the file size.
    size_t depth() const { return m_threads > 1 ? size_t(m_threads) * kBatch * 2 : 1; }
    size_t size() const { return m_queue.size(); }
    bool empty() const { return m_queue.empty(); }
    void push(std::function<Block()> job)
    {
        if (m_threads <= 1) {
            pushReady(job());
            return;
        }
        // The future enters the queue before the job runs, so the queue keeps the order of the
        // push calls whichever worker finishes first. The promise is shared because the batch that
        // owns it moves to another thread.
        auto promise = std::make_shared<std::promise<Block>>();
        m_queue.push_back(promise->get_future());
        m_batch.push_back({std::move(job), std::move(promise)});
        if (m_batch.size() >= kBatch)
            flush();
    }
    // Queues a result that needs no work, such as a stored block, so that it keeps its place among
    // blocks still being inflated.
    void pushReady(Block b)
    {
        std::promise<Block> p;
        p.set_value(std::move(b));
        m_queue.push_back(p.get_future());
    }
    // The queue must not be empty. If the front result is not ready, its job may still sit in the
    // unsent batch; without the flush, get() would then wait for ever.
    Block pop()
    {
        if (m_queue.front().wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            flush();
        Block b = m_queue.front().get();
        m_queue.pop_front();
        return b;
    }
    void clear()
    {
        // Unsent jobs have to go out first, or the waits below would never end. Waiting before
        // dropping the futures means that no job of the old run is still working when clear
        // returns.
        flush();
        for (auto &f : m_queue)
            f.wait();
        m_queue.clear();
    }

private:
    static constexpr size_t kBatch = 8;
    struct Pending
    {
        std::function<Block()> job;
        std::shared_ptr<std::promise<Block>> promise;
    };
    void flush()
    {
        if (m_batch.empty())
            return;
        auto batch = std::make_shared<std::vector<Pending>>(std::move(m_batch));
        // A moved-from vector is valid but its content is not specified, so it is emptied
        // explicitly before it is used again.
        m_batch.clear();
        m_pool.start([batch] {
            for (Pending &p : *batch)
                p.promise->set_value(p.job());
        });
    }

    int m_threads;
    QThreadPool m_pool;
    std::deque<std::future<Block>> m_queue;
    std::vector<Pending> m_batch;
};

int threadCount(int wanted)
{
    // A count set by the caller is taken as it is; only the automatic one is held to 1 to 16, and
    // idealThreadCount may return less than 1.
    if (wanted > 0)
        return wanted;
    return qBound(1, QThread::idealThreadCount(), 16);
}

} // namespace

// The archive being written: the current volume and how long it has grown.
class TQXBackupFile::Output
{
public:
    bool open(QIODevice *stream, const QString &name)
    {
        // Counted anew for each volume, since writeFileData compares it with the size limit of a
        // single volume.
        length = 0;
        if (stream) {
            dev = stream;
            ok = stream->isWritable();
            return ok;
        }
        file = std::make_unique<QFile>(name);
        ok = file->open(QIODevice::WriteOnly | QIODevice::Truncate);
        dev = file.get();
        return ok;
    }
    void write(const char *data, qint64 n)
    {
        // Once a write has failed, ok stays false and later writes do nothing. Callers can
        // therefore issue several writes in a row and test ok once afterwards.
        if (ok && n > 0) {
            ok = dev->write(data, n) == n;
            length += n;
        }
    }
    void write(const QByteArray &b) { write(b.constData(), b.size()); }
    void writeInt(int32_t v) { write(int32Bytes(v)); }
    void close()
    {
        // Only a file opened here is flushed and closed; a caller's stream is merely let go. The
        // flush can be the first to show a full disk, so ok must be read again after close, which
        // leaves it in place.
        if (file) {
            if (ok)
                ok = file->flush();
            file->close();
            file.reset();
        }
        dev = nullptr;
    }

    QIODevice *dev = nullptr;
    std::unique_ptr<QFile> file;
    qint64 length = 0;
    bool ok = false;
};

// The archive being read: the current volume, read with every length checked.
class TQXBackupFile::Input
{
public:
    bool open(QIODevice *stream, const QString &name)
    {
        if (stream) {
            dev = stream;
            return stream->isReadable();
        }
        file = std::make_unique<QFile>(name);
        dev = file.get();
        return file->open(QIODevice::ReadOnly);
    }
    void close()
    {
        if (file) {
            file->close();
            file.reset();
        }
        dev = nullptr;
    }
    // Bytes left in this volume, or -1 when the stream cannot tell.
    qint64 remaining() const { return dev->isSequential() ? -1 : dev->size() - dev->pos(); }
    bool fits(qint64 n) const
    {
        // A negative length never fits. When the device cannot tell its size, any other length
        // passes here and read finds out by running short.
        qint64 r = remaining();
        return n >= 0 && (r < 0 || n <= r);
    }
    bool read(char *data, qint64 n)
    {
        if (!fits(n))
            return false;
        // A sequential device may deliver less than was asked for, so reading goes on until n
        // bytes are there. A read of 0 bytes counts as the end of the data.
        while (n > 0) {
            qint64 got = dev->read(data, n);
            if (got <= 0)
                return false;
            data += got;
            n -= got;
        }
        return true;
    }
    bool read(QByteArray &b, qint64 n)
    {
        // Checked before the resize, so that a damaged length cannot make the program allocate
        // more than the volume still holds. For sequential streams the callers' own limits on
        // names and blocks do this.
        if (!fits(n))
            return false;
        b.resize(n);
        return read(b.data(), n);
    }
    bool readInt(int32_t &v)
    {
        char b[4];
        if (!read(b, 4))
            return false;
        v = qFromLittleEndian<int32_t>(b);
        return true;
    }
    bool skip(qint64 n)
    {
        if (!fits(n))
            return false;
        if (!dev->isSequential())
            return dev->seek(dev->pos() + n);
        // A sequential stream cannot seek, so the bytes are read and thrown away.
        char scratch[4096];
        while (n > 0) {
            qint64 step = qMin<qint64>(n, sizeof scratch);
            if (!read(scratch, step))
                return false;
            n -= step;
        }
        return true;
    }

    QIODevice *dev = nullptr;
    std::unique_ptr<QFile> file;
};

// The pieces of one file, read in order and compressed ahead on worker threads.
class TQXBackupFile::BlockPipeline
{
public:
    // One pipeline serves all files of a backup. When a volume fills up, blocks already compressed
    // stay queued and go into the next volume, so start must be called once for each file and not
    // once for each volume.
    BlockPipeline(int threads, int level) : m_jobs(threads), m_level(level) {}
    void start(QIODevice *file)
    {
        m_jobs.clear();
        m_file = file;
        // An empty file is at its end at once, so hasMore is false and its data part is just the
        // magic and the closing zero.
        m_eof = file->atEnd();
        m_readError = false;
    }
    // Blocks already queued still count after a read error, so they are written before the loop
    // ends. The error then looks like a normal end here, which is why writeFileData asks readError
    // as well.
    bool hasMore() const { return !m_jobs.empty() || (!m_eof && !m_readError); }
    // The next block in file order; false when the file could not be read.
    bool next(Block &b)
    {
        fill();
        if (m_jobs.empty())
            return false;
        b = m_jobs.pop();
        // Refilling straight after the pop keeps the workers busy while the caller writes this
        // block.
        fill();
        return true;
    }
    bool readError() const { return m_readError; }

private:
    void fill()
    {
        // Bounded by depth, so a file of any size is held in memory only a few blocks at a time.
        while (!m_eof && !m_readError && m_jobs.size() < m_jobs.depth()) {
            QByteArray piece(BlockSize, Qt::Uninitialized);
            qint64 n = m_file->read(piece.data(), BlockSize);
            if (n < 0) {
                m_readError = true;
                return;
            }
            if (n == 0) {
                m_eof = true;
                return;
            }
            // The last piece is usually short. Empty pieces are never queued, since a block length
            // of 0 would read as the end of the data part.
            piece.resize(n);
            int level = m_level;
            // The job holds its own reference to the piece, so it depends neither on this loop nor
            // on the file staying open.
            m_jobs.push([piece, level] { return deflatePiece(piece, level); });
            m_eof = m_file->atEnd();
        }
    }

    OrderedJobs m_jobs;
    int m_level;
    QIODevice *m_file = nullptr;
    bool m_eof = true;
    bool m_readError = false;
};

TQXBackupFile::TQXBackupFile() = default;
TQXBackupFile::~TQXBackupFile() = default;

void TQXBackupFile::SetBackupMode(TBackupMode mode)
{
    // Incremental mode turns SetArchiveFlag on; the other modes leave the flag as it was and do
    // not turn it off.
    m_backupMode = mode;
    if (mode == bmIncremental)
        SetArchiveFlag = true;
}

QString TQXBackupFile::ErrorText(int code)
{
    switch (code) {
    case errReadFile: return QStringLiteral("不能读文件");
    case errOverwrite: return QStringLiteral("覆盖文件失败");
    case errReadArchive: return QStringLiteral("不能读备份的文件");
    case errWriteArchive: return QStringLiteral("不能写备份的文件");
    case errInvalidArchive: return QStringLiteral("无效的备份文件");
    case errCompression: return QStringLiteral("压缩错误");
    case errFileIdList: return QStringLiteral("不能建立临时文件去保存文件标示");
    default: return QString();
    }
}

void TQXBackupFile::ReportError(int code)
{
    const QString text = ErrorText(code);
    if (OnError)
        OnError(*this, code, text);
    else
        ShowError(text);
}

void TQXBackupFile::fail(int code, const QString &detail)
{
    // The first failure wins: later ones, often just its consequences, do not replace the code or
    // the detail. Errors kept here reach the user through ReportError at the end of the run.
    if (m_error == 0 && m_raised.isEmpty()) {
        m_error = code;
        m_detail = detail;
    }
    m_continue = false;
}

void TQXBackupFile::abandon(int kind, const QString &detail)
{
    // The counterpart of fail for errors that Restore hands to the application's exception handler
    // instead of ReportError. The kind must be a code for which ErrorText has a text, because an
    // empty m_raised means that nothing was raised.
    if (m_error == 0 && m_raised.isEmpty()) {
        m_raised = ErrorText(kind);
        m_detail = detail;
    }
    m_continue = false;
}

// Packs local time as DOS does, the date in the high 16 bits and the time in the low ones.
// Example: 2024-03-05 14:30:10 gives the date 44<<9 | 3<<5 | 5 = 0x5865 and the time 14<<11 |
// 30<<5 | 5 = 0x73C5, together 0x586573C5.
int32_t TQXBackupFile::ToDosTime(const QDateTime &when)
{
    const QDateTime t = when.toLocalTime();
    QDate d = t.date();
    QTime tm = t.time();
    if (!t.isValid() || d.year() < 1980)
        return int32_t(((1u << 5) | 1u) << 16); // 1980-01-01 00:00:00, the first DOS time
    // The year has seven bits, 0 to 127 counted from 1980, so 2107 is the last one that fits;
    // later times become the last moment of that year.
    if (d.year() > 2107) {
        d = QDate(2107, 12, 31);
        tm = QTime(23, 59, 58);
    }
    const uint32_t date = (uint32_t(d.year() - 1980) << 9) | (uint32_t(d.month()) << 5)
                          | uint32_t(d.day());
    // Five bits are left for the seconds, so they are kept in steps of two and an odd second is
    // rounded down.
    const uint32_t time = (uint32_t(tm.hour()) << 11) | (uint32_t(tm.minute()) << 5)
                          | uint32_t(tm.second() / 2);
    return int32_t((date << 16) | time);
}

QDateTime TQXBackupFile::FromDosTime(int32_t dos)
{
    // Converted to unsigned first: from 2044 on the top bit is set, and shifting a negative value
    // would smear its sign into the year.
    const uint32_t u = uint32_t(dos);
    const uint32_t date = u >> 16, time = u & 0xFFFF;
    const QDate d(int(1980 + (date >> 9)), int((date >> 5) & 15), int(date & 31));
    const QTime t(int(time >> 11), int((time >> 5) & 63), int((time & 31) * 2));
    // Damaged values can give a month 0 or 62 seconds. The invalid result tells Restore to leave
    // the file's time alone.
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

// Gives the name as it stands in the archive. It is empty when the path has no GBK form, which
// collectFiles treats as a failure. Restore also uses it as the key for finding double names.
QByteArray TQXBackupFile::StoredName(const QString &path)
{
    bool ok = false;
    const QByteArray bytes = gbk::encode(path, &ok);
    return ok ? lowerGbk(bytes) : QByteArray();
}

// Reduces a stored path to a bare file name, so that a restore cannot land outside the target
// folder. Example: c:\data\a.db has its last separator at index 7 and gives a.db. An empty result
// means that the name must be refused.
QString TQXBackupFile::PlainRestoreName(const QByteArray &stored)
{
    // The last component after any separator the name may carry: '/', '\' or a drive's ':'.
    qsizetype cut = -1;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        unsigned char c = uchar(stored[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < stored.size()) {
            ++i; // the second byte of a double-byte character is never a separator
            continue;
        }
        if (c == '/' || c == '\\' || c == ':')
            cut = i;
    }
    const QByteArray name = stored.mid(cut + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return QString();
    // Checked on the bytes before decoding: control characters have no place in a file name.
    for (char ch : name) {
        unsigned char c = uchar(ch);
        if (c < 0x20 || c == 0x7F)
            return QString();
    }
    bool ok = false;
    const QString decoded = gbk::decode(name, &ok);
    return ok ? decoded : QString();
}

// Replaces the extension with three digits: D:/b.v1/data.bak gives D:/b.v1/data.002 for volume 2.
// Numbers wrap at 1000, as they do in the volume record.
QString TQXBackupFile::VolumeName(const QString &archive, int volume)
{
    const qsizetype slash = qMax(archive.lastIndexOf(u'/'), archive.lastIndexOf(u'\\'));
    const qsizetype dot = archive.lastIndexOf(u'.');
    // A dot counts only behind the last separator, so D:/b.v1/data without an extension keeps its
    // folder name whole and gives D:/b.v1/data.002.
    const QString base = dot > slash ? archive.left(dot) : archive;
    return base + u'.' + QStringLiteral("%1").arg(volume % 1000, 3, 10, QLatin1Char('0'));
}

void TQXBackupFile::processMessages()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Events are handled only in the application's own thread. A user action handled here can call
    // Backup or Restore again while a run is on; m_busy turns such a call away.
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents();
}

void TQXBackupFile::progress(const QString &name, qint64 done)
{
    TPercentage percent = 0;
    // A total of 0 reports 0 percent and avoids the division. The bounds matter in a restore,
    // where the header's total has only 32 bits and the bytes done can exceed it.
    if (m_totalSize > 0)
        percent = TPercentage(qBound(qint64(0), done * 100 / m_totalSize, qint64(100)));
    progressPercent(name, percent);
}

void TQXBackupFile::progressPercent(const QString &name, TPercentage percent)
{
    if (!OnProgress)
        return;
    bool cont = m_continue;
    OnProgress(*this, name, percent, cont);
    // A handler can stop the run but cannot restart one that is already stopping.
    if (!cont)
        m_continue = false;
}

bool TQXBackupFile::askDisk(int volume)
{
    bool cont = true;
    if (OnNeedDisk)
        OnNeedDisk(*this, quint16(volume), cont);
    else
        cont = ui::showMessage(ui::activeOwnerWindow(), QStringLiteral("提示信息"),
                               QStringLiteral("请插入一个空白的磁盘%1并且按《确定》按钮继续。")
                                   .arg(volume),
                               ui::MessageIcon::Information, ui::MessageButtons::OkCancel)
               == ui::MessageAnswer::Ok;
    // Declining stops the run without recording an error, so Backup and Restore then return false
    // with no message.
    if (!cont)
        m_continue = false;
    return cont;
}

bool TQXBackupFile::collectFiles(const QString &source, bool wholeFolder, const QString &archive,
                                 QList<Entry> &list)
{
    // The archive may lie in the folder being backed up; without this comparison it would be read
    // into itself.
    const QString archivePath = QFileInfo(archive).absoluteFilePath();
    QSet<QByteArray> seen;
    auto add = [&](const QFileInfo &fi) {
        if (!fi.isFile())
            return true;
        const QString path = fi.absoluteFilePath();
        if (path == archivePath)
            return true;
        // The full native path is stored, although Restore uses only its last component.
        const QByteArray stored = StoredName(QDir::toNativeSeparators(path));
        if (stored.isEmpty()) {
            fail(errReadFile, QStringLiteral("file name has no GBK form: ") + path);
            return false;
        }
        // The key is the lower-cased stored name; a path that gives a key already seen is passed
        // over without an error.
        if (seen.contains(stored))
            return true;
        seen.insert(stored);
        list.append(Entry{path, stored, false});
        return true;
    };
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    // Takes only the files directly in the folder, hidden and system ones included. Otherwise the
    // source is a file or a wildcard pattern.
    if (wholeFolder) {
        QDir dir(source);
        for (const QFileInfo &fi : dir.entryInfoList(filters, QDir::Name))
            if (!add(fi))
                return false;
        return true;
    }
    QString pattern = source;
    bool recursive = false;
    if (pattern.endsWith(QLatin1String(" /s"), Qt::CaseInsensitive)) {
        pattern.chop(3);
        recursive = true;
    }
    const QFileInfo whole(pattern);
    // An existing file is taken directly, so that characters such as [ in its name are not read as
    // wildcards.
    if (!recursive && whole.isFile())
        return add(whole);
    const QString folder = whole.path();
    const QString name = whole.fileName();
    QDirIterator it(folder, QStringList{name}, filters,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    QList<QFileInfo> found;
    while (it.hasNext()) {
        it.next();
        found.append(it.fileInfo());
    }
    // The iterator promises no order; sorting makes the order of the files in the archive
    // repeatable.
    std::sort(found.begin(), found.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.absoluteFilePath() < b.absoluteFilePath();
    });
    for (const QFileInfo &fi : found)
        if (!add(fi))
            return false;
    return true;
}

// Writes one data part: the magic, then blocks until the file or the volume is done, then a zero.
// It returns true after a user's stop as well, so the caller has to test m_continue too. A return
// with pipe.hasMore() still true and no stop means that the volume is full.
bool TQXBackupFile::writeFileData(Output &out, qint64 &written, BlockPipeline &pipe)
{
    out.write(Magic, 4);
    while (m_continue && pipe.hasMore()) {
        // Tested between blocks, so a block is never split over two volumes. VolumeReserve is held
        // back for what may still follow: a last block, the closing zero and the volume record.
        if (MaxSize != 0 && out.length >= qint64(MaxSize) - VolumeReserve)
            break;
        Block b;
        if (!pipe.next(b)) {
            fail(errReadFile, QStringLiteral("cannot read ") + m_currentFile);
            break;
        }
        if (b.status == Block::Failed) {
            fail(errCompression);
            break;
        }
        // The sign of the length tells the two kinds apart: 5000 is a deflated block of 5000
        // bytes, -5000 is 5000 bytes stored as they are.
        if (b.status == Block::Deflated)
            out.writeInt(int32_t(b.data.size()));
        else
            out.writeInt(-int32_t(b.data.size()));
        out.write(b.data);
        if (!out.ok) {
            fail(errWriteArchive);
            break;
        }
        written += b.inputLength;
        m_done += b.inputLength;
        processMessages();
        progress(m_currentFile, m_done);
    }
    if (pipe.readError())
        fail(errReadFile, QStringLiteral("cannot read ") + m_currentFile);
    out.writeInt(0);
    if (!out.ok)
        fail(errWriteArchive);
    return m_error == 0;
}

// Ends the current volume with a record in the place of a file name, for volume 2 the length 12
// and NEXT:DISK002. The new volume gets no header and no name: it begins directly with the next
// data part of the same file, which is how Restore reads it.
bool TQXBackupFile::nextVolumeOnBackup(Output &out)
{
    ++m_volume;
    QByteArray record = NextDiskName
                        + QByteArray::number(m_volume % 1000).rightJustified(3, '0');
    out.writeInt(int32_t(record.size()));
    out.write(record);
    out.close();
    // Tested after close, so that a failed flush of the finished volume is caught before the next
    // one is begun.
    if (!out.ok) {
        fail(errWriteArchive);
        return false;
    }
    if (!askDisk(m_volume))
        return false;
    if (!out.open(nullptr, VolumeName(m_archive, m_volume))) {
        fail(errWriteArchive, QStringLiteral("cannot create volume ")
                                  + VolumeName(m_archive, m_volume));
        return false;
    }
    return true;
}

bool TQXBackupFile::Backup(const QString &source, const QString &archive, bool wholeFolder)
{
    if (m_busy)
        return false;
    m_error = 0;
    m_files = 0;
    m_done = 0;
    m_totalSize = 0;
    m_fileCount = 0;
    m_detail.clear();
    m_currentFile.clear();
    m_archive = archive;
    m_volume = 1;
    m_busy = true;
    m_continue = true;
    bool result = false;
    const bool toStream = archive == StreamName;
    Output out;
    std::unique_ptr<QTemporaryFile> fileList;

    // The work runs in a lambda so that each early return still reaches the common end below,
    // which closes the archive, removes the temporary list and reports the error.
    [&] {
        // Each volume must hold at least one block after its records, or volumes never end.
        if (MaxSize < 0 || (MaxSize > 0 && !toStream && MaxSize <= VolumeReserve)) {
            fail(errWriteArchive, QStringLiteral("volume size too small"));
            return;
        }
        QList<Entry> list;
        if (!collectFiles(source, wholeFolder, archive, list))
            return;
        progress(QString(), 0);

        QByteArray idText;
        for (const Entry &e : list) {
            const QFileInfo fi(e.path);
            // A file may vanish between the listing and this point; it is left out here and again
            // in the writing loop.
            if (!fi.exists())
                continue;
            m_totalSize += fi.size();
            if (SaveFileID)
                idText += e.stored + '\t' + QByteArray::number(ToDosTime(fi.lastModified()))
                          + '=' + QByteArray::number(fi.size()) + "\r\n";
        }
        // Taken before the list record is put in front, because Restore does not count that record
        // either. It is an upper limit: files that vanish before their turn still count, and
        // Restore accepts fewer files than this.
        m_fileCount = int(list.size());
        if (SaveFileID) {
            fileList = std::make_unique<QTemporaryFile>(QDir::temp().filePath("FIDXXXXXX"));
            if (!fileList->open() || fileList->write(idText) != idText.size()
                || !fileList->flush()) {
                fail(errFileIdList);
                return;
            }
            // Closed but not yet removed: the loop below opens it by its path like any other file,
            // and the object deletes it when it is reset after the loop.
            fileList->close();
            list.prepend(Entry{fileList->fileName(), FileListName, true});
            m_totalSize += idText.size();
        }

        const bool opened = toStream ? ArchiveOutStream && out.open(ArchiveOutStream, archive)
                                     : out.open(nullptr, archive);
        if (!opened) {
            fail(errWriteArchive, QStringLiteral("cannot create ") + archive);
            return;
        }
        const QByteArray title = gbk::encode(BackupTitle);
        out.writeInt(int32_t(title.size()));
        out.write(title);
        // Only the low 32 bits are kept: 5 GiB is written as 1 GiB. The value serves progress
        // alone, so a large backup still restores whole.
        out.writeInt(int32_t(uint32_t(quint64(m_totalSize))));
        out.writeInt(int32_t(m_fileCount));
        if (!out.ok) {
            fail(errWriteArchive);
            return;
        }

        BlockPipeline pipe(threadCount(Threads), zlibLevel(CompressionLevel));
        // MaxSize is the caller's setting and is put back after the loop. The loop must therefore
        // be left with break; a return inside it would skip that.
        const int savedMax = MaxSize;
        if (toStream)
            MaxSize = 0; // a caller's stream is one volume
        for (const Entry &e : list) {
            if (!m_continue)
                break;
            const QFileInfo fi(e.path);
            if (!fi.exists())
                continue;
            QFile file(e.path);
            if (!file.open(QIODevice::ReadOnly)) {
                fail(errReadFile, QStringLiteral("cannot open ") + e.path);
                break;
            }
            m_currentFile = e.fileList ? QString::fromLatin1(FileListName) : e.path;
            out.writeInt(int32_t(e.stored.size()));
            out.write(e.stored);
            out.writeInt(ToDosTime(fi.lastModified()));
            if (!out.ok) {
                fail(errWriteArchive);
                break;
            }
            pipe.start(&file);
            qint64 written = 0;
            // Runs once for each volume the file touches. More data after a clean return means
            // that the volume is full, so the next one is begun and the file carries on there.
            while (writeFileData(out, written, pipe) && m_continue && pipe.hasMore())
                if (!nextVolumeOnBackup(out))
                    break;
            if (m_error != 0 || !m_continue)
                break;
            if (!e.fileList)
                ++m_files;
        }
        MaxSize = savedMax;
        if (m_continue && m_error == 0) {
            // A name length of 0 is the end mark; without it, Restore treats the archive as cut
            // off.
            out.writeInt(0);
            if (out.ok)
                result = true;
            else
                fail(errWriteArchive);
        }
    }();

    if (!toStream) {
        out.close();
        // The flush in close can fail after all else went well, and an archive that is not wholly
        // on the disk must not count as a success.
        if (!out.ok && result) {
            result = false;
            fail(errWriteArchive);
        }
    }
    fileList.reset();
    // Sent after failures and stops too, so a handler must not take 100 percent for success. The
    // result is already settled and a stop given here does not change it.
    progressPercent(QString(), 100);
    // Cleared before the error is reported, so that an error handler may start a new run.
    m_busy = false;
    if (m_error != 0) {
        result = false;
        ReportError(m_error);
    }
    return result;
}

// Gives the file-local OrderedJobs a name inside the class, for use in the signature of
// readFileData.
class TQXBackupFile::Jobs : public OrderedJobs
{
public:
    using OrderedJobs::OrderedJobs;
};

// Reads one data part, into target or, when target is null, past it. Like writeFileData it returns
// true after a user's stop, so callers go by m_continue as well. The queue is empty on return, so
// one Jobs object can serve all files.
bool TQXBackupFile::readFileData(Input &in, QFile *target, Jobs &jobs)
{
    // A damaged or short data part: the restored file's data cannot be read (code 1); while
    // skipping, the exception with the text of `kind` ends the restore.
    auto bad = [&](int kind, const QString &detail) {
        if (target)
            fail(errReadFile, detail);
        else
            abandon(kind, detail);
    };
    char magic[4];
    if (!in.read(magic, 4) || memcmp(magic, Magic, 4) != 0) {
        bad(errInvalidArchive, QStringLiteral("data part without its magic"));
        return false;
    }
    bool writeFailed = false;
    auto writeOne = [&] {
        Block b = jobs.pop();
        // After a failure the remaining results are still taken off the queue but not written, so
        // that the drain at the end finishes.
        if (writeFailed)
            return;
        if (b.status == Block::Failed) {
            fail(errCompression, QStringLiteral("block does not inflate"));
            writeFailed = true;
        } else if (b.status == Block::TooLarge) {
            fail(errReadFile, QStringLiteral("block is not one stream of at most 16384 bytes"));
            writeFailed = true;
        } else if (target->write(b.data) != b.data.size()) {
            fail(errReadFile, QStringLiteral("cannot write ") + m_currentFile);
            writeFailed = true;
        } else {
            m_done += b.data.size();
            processMessages();
            progress(m_currentFile, m_done);
        }
    };
    while (m_continue) {
        int32_t n;
        if (!in.readInt(n)) {
            bad(errReadArchive, QStringLiteral("archive ends inside a file"));
            break;
        }
        if (n == 0)
            break;
        // Must come before the sign is removed: the most negative 32-bit value has no positive
        // counterpart. It also bounds the buffer for a block on streams that cannot tell their
        // length.
        if (n < -BlockSize || n > BlockSize) {
            bad(errInvalidArchive, QStringLiteral("block length %1").arg(n));
            break;
        }
        const int len = n < 0 ? -n : n;
        if (!target) {
            if (!in.skip(len)) {
                bad(errReadArchive, QStringLiteral("archive ends inside a block"));
                break;
            }
            processMessages();
            continue;
        }
        QByteArray data;
        if (!in.read(data, len)) {
            bad(errReadArchive, QStringLiteral("archive ends inside a block"));
            break;
        }
        if (n > 0) {
            jobs.push([data] { return inflateBlock(data); });
        } else {
            // A new Block has the status Stored, so writeOne writes its data unchanged.
            Block b;
            b.data = data;
            b.inputLength = len;
            jobs.pushReady(std::move(b));
        }
        // Writes the oldest blocks until there is room for the next. With one thread the depth is
        // 1, so each block is written as soon as it has been read.
        while (jobs.size() >= jobs.depth() && !writeFailed)
            writeOne();
        if (writeFailed)
            break;
    }
    // Blocks read before a stop or a read error are still written, as the format reads.
    while (!jobs.empty())
        writeOne();
    return m_error == 0 && m_raised.isEmpty();
}

bool TQXBackupFile::Restore(const QString &archive, const QString &folder)
{
    if (m_busy)
        return false;
    m_error = 0;
    m_files = 0;
    m_done = 0;
    m_totalSize = 0;
    m_fileCount = 0;
    m_detail.clear();
    m_raised.clear();
    m_currentFile.clear();
    m_archive = archive;
    m_volume = 1;
    m_continue = true;
    const bool fromStream = archive == StreamName;
    // A missing archive gives false with no report. This comes before m_busy is set, so the early
    // return leaves nothing to undo.
    if (!fromStream && !QFileInfo(archive).isFile())
        return false;
    m_busy = true;
    // Set only when the end mark is read. The result depends on it, so a run that stops earlier
    // for any reason does not count as restored.
    bool ended = false;
    Input in;

    [&] {
        // Files land in the folder the caller names, under the last component of their stored
        // names only; a restore to the stored full paths is not offered.
        if (folder.isEmpty()) {
            fail(errReadFile, QStringLiteral("no target folder"));
            return;
        }
        QString dir = folder;
        if (!dir.endsWith(u'/') && !dir.endsWith(u'\\'))
            dir += u'/';
        const bool opened = fromStream ? ArchiveInStream && in.open(ArchiveInStream, archive)
                                       : in.open(nullptr, archive);
        if (!opened) {
            abandon(errReadArchive, QStringLiteral("cannot open ") + archive);
            return;
        }
        int32_t titleLength = 0, total = 0, count = 0;
        // The reads run from left to right and stop at the first failure. The title is passed over
        // unread; the total and the file count follow it.
        if (!in.readInt(titleLength) || titleLength < 0 || !in.skip(titleLength)
            || !in.readInt(total) || !in.readInt(count)) {
            abandon(errReadArchive, QStringLiteral("header cannot be read"));
            return;
        }
        if (count < 0) {
            abandon(errInvalidArchive, QStringLiteral("file count %1").arg(count));
            return;
        }
        // Through unsigned first, so that totals from 2 GiB up do not turn negative.
        m_totalSize = qint64(uint32_t(total));
        m_fileCount = count;

        Jobs jobs(threadCount(Threads));
        QSet<QByteArray> names;
        int records = 0;
        bool afterData = false;   // a data part was just read, so a volume record may follow
        bool restoring = false;   // the file of that data part is being written
        // The target and its time outlive one turn of the loop because the next volume carries
        // neither: its data part belongs to the file that was being read when the last volume
        // ended.
        QString target;
        int32_t fileTime = 0;

        // The handler runs while the file is still open, and the time is set after the flush,
        // since a later write would change it again. For a file split over volumes this runs after
        // each part, so the handler is called more than once for that file.
        auto finish = [&](QFile &f) {
            if (OnFileRestored)
                OnFileRestored(*this, target, f);
            bool ok = f.flush();
            const QDateTime when = FromDosTime(fileTime);
            if (when.isValid())
                f.setFileTime(when, QFileDevice::FileModificationTime);
            f.close();
            if (!ok || f.error() != QFileDevice::NoError)
                fail(errReadFile, QStringLiteral("cannot write ") + target);
        };

        while (m_continue) {
            int32_t nameLength;
            if (!in.readInt(nameLength)) {
                abandon(errReadArchive, QStringLiteral("archive ends before its end mark"));
                return;
            }
            if (nameLength == 0) {
                ended = true;
                return;
            }
            // Bounds the allocation below; a negative length would be damage.
            if (nameLength < 0 || nameLength > MaxNameLength) {
                abandon(errInvalidArchive, QStringLiteral("name length %1").arg(nameLength));
                return;
            }
            QByteArray name;
            if (!in.read(name, nameLength)) {
                abandon(errReadArchive, QStringLiteral("archive ends inside a name"));
                return;
            }
            if (name.startsWith(NextDiskName)) {
                const QByteArray digits = name.mid(NextDiskName.size());
                bool digitsOk = digits.size() == 3;
                for (char c : digits)
                    digitsOk = digitsOk && c >= '0' && c <= '9';
                const int number = digits.toInt();
                // The record must carry exactly the next number: after volume 1 only 002 is
                // accepted, after 999 only 000. A stream is a single volume, so there the record
                // is an error.
                if (!digitsOk || !afterData || fromStream || number != (m_volume + 1) % 1000) {
                    abandon(errInvalidArchive, QStringLiteral("bad volume record"));
                    return;
                }
                in.close();
                ++m_volume;
                const QString next = VolumeName(archive, number);
                // Asks again until the volume can be found or the user gives up; giving up ends
                // the restore without an error message.
                while (!QFileInfo(next).isFile())
                    if (!askDisk(number))
                        return;
                if (!in.open(nullptr, next)) {
                    abandon(errReadArchive, QStringLiteral("cannot open ") + next);
                    return;
                }
                // The file was skipped in the last volume, so its continuation has to be skipped
                // as well.
                if (!restoring) {
                    if (!readFileData(in, nullptr, jobs))
                        return;
                    continue;
                }
                QFile f(target);
                // Append, since the earlier volumes' part is already in the file. m_files is not
                // raised again, as the file was counted with its first part.
                if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
                    fail(errReadFile, QStringLiteral("cannot reopen ") + target);
                    return;
                }
                const bool ok = readFileData(in, &f, jobs);
                if (!ok) {
                    f.close();
                    return;
                }
                finish(f);
                continue;
            }

            if (!in.readInt(fileTime)) {
                abandon(errReadArchive, QStringLiteral("archive ends inside a file record"));
                return;
            }
            afterData = true;
            restoring = false;
            // The list of file identities is for information only; it is passed over before the
            // count and name checks, which concern real files.
            if (name == FileListName) {
                if (!readFileData(in, nullptr, jobs))
                    return;
                continue;
            }
            if (++records > count) {
                abandon(errInvalidArchive, QStringLiteral("more files than the header holds"));
                return;
            }
            const QString plain = PlainRestoreName(name);
            if (plain.isEmpty()) {
                abandon(errInvalidArchive, QStringLiteral("stored name is no plain file name"));
                return;
            }
            const QByteArray key = StoredName(plain);
            // Only the last component is used, so a\x.db and b\x.db would both become x.db and the
            // second would overwrite the first. The key is lower-cased, so names that differ only
            // in ASCII case clash too.
            if (names.contains(key)) {
                abandon(errInvalidArchive, QStringLiteral("file name twice in the archive: ") + plain);
                return;
            }
            names.insert(key);

            target = dir + plain;
            const QFileInfo ti(target);
            const bool exists = ti.exists();
            // Put into the same two-second steps as the stored time; otherwise a file changed at
            // 10:00:05 and stored as 10:00:04 would seem newer than its own copy. Equal times do
            // not count as newer in the modes below.
            const int32_t targetTime = exists ? ToDosTime(ti.lastModified()) : 0;
            bool doRestore = true;
            switch (RestoreMode) {
            case rmAll: doRestore = true; break;
            case rmNoOverwrite: doRestore = !exists; break;
            case rmNewer: doRestore = !exists || targetTime < fileTime; break;
            case rmExisting: doRestore = exists; break;
            case rmExistingNewer: doRestore = exists && targetTime < fileTime; break;
            }
            // The mode is applied first, so the handler is told what it decided.
            if (OnRestoreFile)
                OnRestoreFile(*this, target, fileTime, doRestore);
            m_currentFile = target;
            if (doRestore) {
                const QString parent = QFileInfo(target).absolutePath();
                QDir().mkpath(parent);
                doRestore = QFileInfo(parent).isDir();
            }
            if (!doRestore) {
                // A skipped file's data must still be read past, or its blocks would be taken for
                // the next record.
                if (!readFileData(in, nullptr, jobs))
                    return;
                continue;
            }
            // A link in the target folder is replaced, never written through.
            if (QFileInfo(target).isSymLink())
                QFile::remove(target);
            QFile f(target);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                fail(errReadFile, QStringLiteral("cannot create ") + target);
                return;
            }
            // Set only once the file is open: a volume record that follows then appends to the
            // target instead of skipping.
            restoring = true;
            if (!readFileData(in, &f, jobs)) {
                f.close();
                return;
            }
            ++m_files;
            finish(f);
        }
    }();

    in.close();
    // Each part is needed: a user's stop sets neither an error nor an exception text, and only the
    // end mark shows that the archive was read to its end.
    const bool result = m_error == 0 && m_raised.isEmpty() && m_continue && ended;
    progressPercent(QString(), 100);
    m_busy = false;
    // At most one of the two is set, because fail and abandon each give way to a failure already
    // recorded; the user therefore sees one message for a run.
    if (m_error != 0)
        ReportError(m_error);
    else if (!m_raised.isEmpty())
        ui::Application::handleException(nullptr, Exception(m_raised));
    return result;
}
