/*
 * Tells a spreadsheet file's kind by its first bytes, passes it to the matching reader, and holds
 * the helpers that turn cells into texts and rows. readFirstSheet checks existence and size before
 * reading; zip content goes on as bytes to readXlsxSheet, a compound file that is no encrypted
 * package goes on by name to readXlsFile. SheetBuilder gathers cells through setCell, and build
 * then lays out their used range. serialDateText and numberText format values, and failure pairs
 * an error with its message.
 */
#include "platform/office/SheetReader.h"

#include "platform/office/SheetInternal.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace office {

namespace {

constexpr qint64 kMaxFileSize = qint64(512) * 1024 * 1024;

const char kCompoundMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// An encrypted .xlsx is a compound file holding the stream "EncryptedPackage". Its directory
// entry is 128 bytes on a 128-byte boundary (sectors are 512 or 4096 bytes): the name in UTF-16LE,
// at offset 64 the name's byte length with its terminator (34), at 66 the type 2 (a stream).
bool isEncryptedPackage(const QByteArray &bytes)
{
    static const QByteArray name = [] {
        QByteArray n;
        for (char c : QByteArrayLiteral("EncryptedPackage"))
            n.append(c).append('\0');
        return n;
    }();
    // The name can also occur inside ordinary cell data, so a hit that fails the checks does not
    // end the search; it goes on one byte further.
    for (qsizetype at = bytes.indexOf(name); at >= 0; at = bytes.indexOf(name, at + 1)) {
        if (at % 128 == 0 && at + 67 <= bytes.size() && bytes.at(at + 64) == 34
            && bytes.at(at + 65) == 0 && bytes.at(at + 66) == 2)
            return true;
    }
    return false;
}

} // namespace

QString Sheet::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size())
        return {};
    const QStringList &cells = rows.at(row);
    return column >= 0 && column < cells.size() ? cells.at(column) : QString();
}

// Rows outside the sheet and rows without cells count as blank too.
bool Sheet::isBlankRow(int row) const
{
    if (row < 0 || row >= rows.size())
        return true;
    for (const QString &text : rows.at(row)) {
        if (!text.trimmed().isEmpty())
            return false;
    }
    return true;
}

SheetResult readFirstSheet(const QString &fileName)
{
    QFileInfo info(fileName);
    if (!info.exists())
        return detail::failure(SheetError::CannotOpen, fileName, QStringLiteral("文件不存在"));
    if (info.isDir())
        return detail::failure(SheetError::CannotOpen, fileName, QStringLiteral("这是一个目录"));
    if (info.size() > kMaxFileSize)
        return detail::failure(SheetError::NotASpreadsheet, fileName, QStringLiteral("文件太大"));

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return detail::failure(SheetError::CannotOpen, fileName, file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();

    // The second signature is the end record with which an empty zip archive starts; it too is
    // left to the .xlsx reader to judge.
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06"))
        return readXlsxSheet(bytes, fileName);
    if (bytes.startsWith(QByteArray(kCompoundMagic, 8))) {
        if (isEncryptedPackage(bytes))
            return detail::failure(SheetError::PasswordProtected, fileName);
        return detail::readXlsFile(fileName);
    }
    return detail::failure(SheetError::NotASpreadsheet, fileName);
}

QString serialDateText(double serial, bool date1904, bool timeOnly)
{
    // Excel's last day is 9999-12-31 (serial 2958465 in the 1900 system).
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466.0)
        return {};
    // Rounding to whole seconds comes before the split into day and time, so a carry reaches the
    // date: 1.999999 is 172799.91 seconds, rounded to 172800, which is day 2 at 00:00:00. 45000.75
    // gives 2023-03-15 18:00:00.
    qint64 seconds = qint64(std::llround(serial * 86400.0));
    qint64 days = seconds / 86400;
    const int secondOfDay = int(seconds % 86400);
    const QString time = QTime(0, 0).addSecs(secondOfDay).toString(QStringLiteral("HH:mm:ss"));
    if (timeOnly)
        return time;

    QDate date;
    if (date1904) {
        // In the 1900 system 59 gives 1900-02-28 and 61 gives 1900-03-01; in the 1904 system 0 is
        // 1904-01-01 itself.
        date = QDate(1904, 1, 1).addDays(days);
    } else {
        // The 1900 system counts a 29 February 1900 that never was: serials from 61 on are days
        // after 1899-12-30, earlier ones days after 1899-12-31.
        date = days >= 61 ? QDate(1899, 12, 30).addDays(days) : QDate(1899, 12, 31).addDays(days);
    }
    // Still needed after the range check: 2958465.999999 rounds up into the year 10000, and 1904
    // serials above 2957003 pass 9999-12-31.
    if (!date.isValid() || date.year() > 9999)
        return {};
    QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (secondOfDay != 0)
        text += QLatin1Char(' ') + time;
    return text;
}

namespace detail {

void SheetBuilder::setCell(int row, int column, const QString &text)
{
    // Cells mostly arrive row by row, so the row set last is tried before the map is searched. Map
    // iterators survive the insertion and removal of other rows, which keeps m_last valid.
    auto found = m_last != m_cells.end() && m_last->first == row ? m_last : m_cells.find(row);
    const auto byColumn = [](const std::pair<int, QString> &cell, int c) { return cell.first < c; };
    // An empty text removes a cell set earlier. A row left without cells is removed as well,
    // because build calls front and back on each row unchecked.
    if (text.isEmpty()) {
        if (found == m_cells.end())
            return;
        Row &cells = found->second;
        const auto at = std::lower_bound(cells.begin(), cells.end(), column, byColumn);
        if (at != cells.end() && at->first == column)
            cells.erase(at);
        if (cells.empty()) {
            // Must come before the erase, which makes the iterator invalid.
            if (found == m_last)
                m_last = m_cells.end();
            m_cells.erase(found);
        }
        return;
    }
    if (found == m_cells.end())
        found = m_cells.emplace_hint(m_cells.end(), row, Row());
    m_last = found;
    Row &cells = found->second;
    // Ascending columns are simply appended; the binary search below serves late or repeated
    // columns, where the last text set wins.
    if (cells.empty() || cells.back().first < column) {
        cells.emplace_back(column, text);
        return;
    }
    const auto at = std::lower_bound(cells.begin(), cells.end(), column, byColumn);
    if (at != cells.end() && at->first == column)
        at->second = text;
    else
        cells.emplace(at, column, text);
}

Sheet SheetBuilder::build(const QString &name) const
{
    Sheet sheet;
    sheet.name = name;
    if (m_cells.empty())
        return sheet;

    const int firstRow = m_cells.begin()->first;
    const int lastRow = m_cells.rbegin()->first;
    int firstColumn = INT_MAX;
    int lastColumn = -1;
    // The column range spans all rows, so a data row can reach further left or right than the
    // titles.
    for (const auto &[row, cells] : m_cells) {
        firstColumn = std::min(firstColumn, cells.front().first);
        lastColumn = std::max(lastColumn, cells.back().first);
    }

    const Row &titleRow = m_cells.begin()->second;
    auto title = titleRow.begin();
    for (int column = firstColumn; column <= lastColumn; ++column) {
        while (title != titleRow.end() && title->first < column)
            ++title;
        // Columns are numbered from the range's first one: with cells in columns 2 to 4 and no
        // title in column 3, that title is F2.
        QString header = title != titleRow.end() && title->first == column
                             ? title->second
                             : QStringLiteral("F%1").arg(column - firstColumn + 1);
        sheet.headers.append(header.replace(QLatin1Char('.'), QLatin1Char('#')));
    }

    sheet.rows.reserve(lastRow - firstRow);
    auto found = std::next(m_cells.begin());
    // Counts through row numbers rather than stored rows, so a gap in the sheet becomes an empty
    // list and later rows keep their distance from the title row.
    for (int row = firstRow + 1; row <= lastRow; ++row) {
        QStringList cells;
        if (found != m_cells.end() && found->first == row) {
            cells.reserve(found->second.back().first - firstColumn + 1);
            for (const auto &[column, text] : found->second) {
                // Fills gaps with empty texts so that list positions match the headers: with
                // firstColumn 1, cells in columns 2 and 4 give four entries, the first and third
                // empty.
                while (cells.size() < column - firstColumn)
                    cells.append(QString());
                cells.append(text);
            }
            ++found;
        }
        sheet.rows.append(cells);
    }
    return sheet;
}

SheetResult failure(SheetError error, const QString &fileName, const QString &detail)
{
    SheetResult result;
    result.error = error;
    const QString &name = fileName;
    switch (error) {
    case SheetError::None:
        // Success carries no message, even when a detail was passed.
        return result;
    case SheetError::CannotOpen:
        result.message = QStringLiteral("不能打开文件 %1").arg(name);
        break;
    case SheetError::NotASpreadsheet:
        result.message = QStringLiteral("文件 %1 不是Excel文件").arg(name);
        break;
    case SheetError::Damaged:
        result.message = QStringLiteral("Excel文件 %1 已损坏或不完整").arg(name);
        break;
    case SheetError::PasswordProtected:
        result.message = QStringLiteral("Excel文件 %1 有密码保护,不能读取").arg(name);
        break;
    case SheetError::NoSheet:
        result.message = QStringLiteral("Excel文件 %1 里没有工作表").arg(name);
        break;
    }
    if (!detail.isEmpty())
        result.message += QStringLiteral(" (%1)").arg(detail);
    return result;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // The C++ library writes the same 15 digits as Qt, but rounds an exact tie to even where
    // Qt rounds it away from zero. A number whose 15 digits read back as itself has no tie
    // in them (a tie lies farther from the number than half its last binary digit); any
    // other number is left to Qt.
    char buffer[32];
    // to_chars writes no terminator, so the text's length comes from written.ptr.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    // 0.1 reads back as itself and is kept; 0.1 + 0.2 is written as 0.3, reads back as a different
    // number and goes to Qt. Starting from 0, which value cannot be here, also sends a text too
    // large to read back to Qt.
    double back = 0;
    std::from_chars(buffer, written.ptr, back);
    if (back != value)
        return QString::number(value, 'g', 15);
    return QString::fromLatin1(buffer, qsizetype(written.ptr - buffer));
}

} // namespace detail
} // namespace office
