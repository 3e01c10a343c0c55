// The first worksheet of an .xls workbook (BIFF in a compound file), read with libfreexl.
// libfreexl reads out of bounds on some damaged files (found by fuzzing: a string length taken
// from the file makes it convert past its own buffer) and keeps memory on others, so it runs in
// a child process of its own: whatever a hostile file does to it, the program gets an error.
#include "platform/office/SheetInternal.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>

#include <freexl.h>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace office::detail {

namespace {

SheetResult openFailure(int code, const QString &fileName)
{
    const QString detail = QStringLiteral("FreeXL %1").arg(code);
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return failure(SheetError::CannotOpen, fileName);
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: // a compound file of another program (a .doc)
        return failure(SheetError::NotASpreadsheet, fileName);
    default:
        return failure(SheetError::Damaged, fileName, detail);
    }
}

QString cellText(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(value.value.text_value);
    case FREEXL_CELL_DATETIME: {
        // A date-time format on a whole day reads as the date alone, as in .xlsx files.
        QString text = QString::fromUtf8(value.value.text_value);
        if (text.endsWith(QLatin1String(" 00:00:00")))
            text.chop(9);
        return text;
    }
    default:
        return {};
    }
}

// Longest time a workbook may take; the largest .xls sheets read in a few seconds.
constexpr int kChildSeconds = 120;

SheetResult readInProcess(const QString &fileName)
{
    const void *handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(fileName).constData(), &handle);
    // The handle is closed even when the opening failed, as the library asks.
    struct Closer {
        const void *&handle;
        ~Closer()
        {
            if (handle)
                freexl_close(handle);
        }
    } closer{handle};
    if (opened != FREEXL_OK)
        return openFailure(opened, fileName);

    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK
        && info == FREEXL_BIFF_OBFUSCATED)
        return failure(SheetError::PasswordProtected, fileName);
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        return failure(SheetError::NoSheet, fileName);

    int rc = freexl_select_active_worksheet(handle, 0);
    if (rc != FREEXL_OK)
        return openFailure(rc, fileName);
    const char *name = nullptr;
    rc = freexl_get_worksheet_name(handle, 0, &name);
    if (rc != FREEXL_OK)
        return openFailure(rc, fileName);
    unsigned int rows = 0;
    unsigned short columns = 0;
    rc = freexl_worksheet_dimensions(handle, &rows, &columns);
    if (rc != FREEXL_OK)
        return openFailure(rc, fileName);

    SheetBuilder builder;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            rc = freexl_get_cell_value(handle, row, column, &value);
            if (rc != FREEXL_OK)
                return openFailure(rc, fileName);
            builder.setCell(int(row), int(column), cellText(value));
        }
    }
    SheetResult result;
    result.sheet = builder.build(name ? QString::fromUtf8(name) : QString());
    return result;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QByteArray writeSheetReport(const SheetResult &result)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << qint32(result.error) << result.message << result.sheet.name << result.sheet.headers
        << result.sheet.rows;
    return bytes;
}

namespace {

// The report's pieces, read with every length checked against the bytes that are left before
// anything is allocated: a report may come from a child that a hostile file took over.
class ReportReader
{
public:
    explicit ReportReader(const QByteArray &bytes) : m_in(bytes)
    {
        m_in.setVersion(QDataStream::Qt_6_0);
    }

    bool atEnd() const { return m_in.status() == QDataStream::Ok && m_in.atEnd(); }

    bool number(qint32 &value)
    {
        m_in >> value;
        return m_in.status() == QDataStream::Ok;
    }

    // As QDataStream writes a QString: its byte length (0xFFFFFFFF for a null text), then the
    // UTF-16 code units.
    bool text(QString &value)
    {
        quint32 length = 0;
        m_in >> length;
        if (m_in.status() != QDataStream::Ok)
            return false;
        if (length == 0xFFFFFFFFu) {
            value = QString();
            return true;
        }
        if (length % 2 != 0 || length > left())
            return false;
        QByteArray units(qsizetype(length), Qt::Uninitialized);
        if (m_in.readRawData(units.data(), int(length)) != int(length))
            return false;
        value.resize(qsizetype(length / 2));
        for (qsizetype i = 0; i < value.size(); ++i)
            value[i] = QChar(char16_t((uchar(units[2 * i]) << 8) | uchar(units[2 * i + 1])));
        return true;
    }

    // As QDataStream writes a QStringList: the count, then the texts (four bytes at least each).
    bool texts(QStringList &values)
    {
        quint32 count = 0;
        if (!this->count(count, 4))
            return false;
        values.clear();
        values.reserve(qsizetype(count));
        for (quint32 i = 0; i < count; ++i) {
            QString value;
            if (!text(value))
                return false;
            values.append(value);
        }
        return true;
    }

    bool rows(QList<QStringList> &values)
    {
        quint32 count = 0;
        if (!this->count(count, 4))
            return false;
        values.clear();
        for (quint32 i = 0; i < count; ++i) {
            QStringList row;
            if (!texts(row))
                return false;
            values.append(row);
        }
        return true;
    }

private:
    quint64 left() const { return quint64(m_in.device()->bytesAvailable()); }

    bool count(quint32 &count, quint64 leastBytesEach)
    {
        m_in >> count;
        return m_in.status() == QDataStream::Ok && count <= left() / leastBytesEach;
    }

    QDataStream m_in;
};

} // namespace

bool readSheetReport(const QByteArray &bytes, SheetResult *result)
{
    ReportReader in(bytes);
    qint32 error = 0;
    SheetResult read;
    if (!in.number(error) || !in.text(read.message) || !in.text(read.sheet.name)
        || !in.texts(read.sheet.headers) || !in.rows(read.sheet.rows) || !in.atEnd()
        || error < 0 || error > qint32(SheetError::NoSheet))
        return false;
    // The child builds every row within the title row's columns; a report that says otherwise
    // does not come from it.
    for (const QStringList &row : read.sheet.rows)
        if (row.size() > read.sheet.headers.size())
            return false;
    read.error = SheetError(error);
    *result = std::move(read);
    return true;
}

SheetResult readXlsFile(const QString &fileName)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return failure(SheetError::CannotOpen, fileName, QString::fromLocal8Bit(strerror(errno)));
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return failure(SheetError::CannotOpen, fileName, QString::fromLocal8Bit(strerror(error)));
    }
    if (child == 0) {
        // The child only reads and reports: a fault in it ends it quietly, without the parent's
        // crash handling.
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(signal, SIG_DFL);
        ::close(fds[0]);
        const bool written = writeAll(fds[1], writeSheetReport(readInProcess(fileName)));
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);

    QByteArray bytes;
    bool timedOut = false;
    const QDeadlineTimer deadline(kChildSeconds * 1000);
    for (;;) {
        pollfd wait = {fds[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::min<qint64>(deadline.remainingTime(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            if (deadline.hasExpired()) {
                timedOut = true;
                break;
            }
            continue;
        }
        char chunk[65536];
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(chunk, qsizetype(n));
    }
    ::close(fds[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    SheetResult result;
    if (timedOut)
        return failure(SheetError::Damaged, fileName, QStringLiteral("读取超时"));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !readSheetReport(bytes, &result))
        return failure(SheetError::Damaged, fileName, QStringLiteral("读取过程异常终止"));
    return result;
}

} // namespace office::detail
