/*
 * Collects the cells and column widths of one worksheet in memory and writes them out as an .xlsx
 * file through libxlsxwriter. The setters check positions, decide the kind of each cell and keep
 * the result in sorted maps; a position out of range is ignored without a report. save() then
 * walks the maps and makes one library call per entry, so nothing reaches the disk before it. A
 * cell's format has to be set before its text, because setText() reads the format to decide
 * whether the text may become a number or a date.
 */
#include "platform/office/SheetWriter.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cmath>
#include <memory>

namespace office {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxTextLength = 32767;
constexpr int kMaxSheetNameLength = 31;

const QString kTextFormat = QStringLiteral("@");
const QString kDateFormat = QStringLiteral("yyyy-mm-dd");

// The result can be one unit shorter than maxLength: when the cut falls between the halves of a
// surrogate pair, the lone first half is dropped too, since it has no valid UTF-8 form.
QString cutText(const QString &text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    QString cut = text.left(maxLength);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// A sheet reads "_xHHHH_" in a text as the character HHHH (that is how it stores control
// characters): the "_" of such a sequence in the text itself is written as "_x005F_", so the
// text reads back as it was.
QString escapeSequencesOf(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    // The lookahead matches the "_" alone, so a closing "_" can also open the next sequence:
    // "_x0041_x0042_" becomes "_x005F_x0041_x005F_x0042_".
    static const QRegularExpression sequence(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    QString out = text;
    return out.replace(sequence, QStringLiteral("_x005F_"));
}

} // namespace

SheetWriter::SheetWriter(const QString &sheetName)
{
    setSheetName(sheetName);
}

void SheetWriter::setSheetName(const QString &name)
{
    QString valid = name;
    for (QChar &c : valid) {
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    while (valid.startsWith(QLatin1Char('\'')))
        valid.remove(0, 1);
    valid = cutText(valid, kMaxSheetNameLength);
    // Runs after the cut, which can leave an apostrophe from the middle of the name at its end.
    while (valid.endsWith(QLatin1Char('\'')))
        valid.chop(1);
    m_sheetName = valid.isEmpty() ? QStringLiteral("Sheet1") : valid;
}

bool SheetWriter::inRange(int row, int column) const
{
    return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

// On a position not used before this creates an Empty cell, which save() writes as a formatted
// blank.
void SheetWriter::setNumberFormat(int row, int column, const QString &format)
{
    if (inRange(row, column))
        m_cells[{row, column}].format = format;
}

void SheetWriter::setText(int row, int column, const QString &text)
{
    if (!inRange(row, column))
        return;
    // An existing cell is reused, so a format set earlier survives the new text.
    Cell &cell = m_cells[{row, column}];
    cell.text = cutText(text, kMaxTextLength);
    cell.kind = text.isEmpty() ? Cell::Empty : Cell::Text;
    if (cell.format == kTextFormat || text.isEmpty())
        return;

    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString trimmed = text.trimmed();
    if (number.match(trimmed).hasMatch()) {
        bool ok = false;
        const double value = trimmed.toDouble(&ok);
        if (ok && std::isfinite(value)) {
            cell.kind = Cell::Number;
            cell.number = value;
        }
    } else if (date.match(trimmed).hasMatch()) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        // "2023-02-30" has the right shape but is no day, and "1899-12-31" is before 1900; both
        // stay texts.
        if (day.isValid() && day.year() >= 1900) {
            cell.kind = Cell::Date;
            // save() parses this text again, so it must be the trimmed form that was checked here.
            cell.text = trimmed;
        }
    }
}

// A NaN or infinite value leaves the cell as it was. Unlike setText(), this makes a number even
// under the "@" format.
void SheetWriter::setNumber(int row, int column, double value)
{
    if (!inRange(row, column) || !std::isfinite(value))
        return;
    Cell &cell = m_cells[{row, column}];
    cell.kind = Cell::Number;
    cell.number = value;
}

void SheetWriter::setColumnWidth(int column, double width)
{
    if (column >= 1 && column <= kMaxColumns && width >= 0)
        m_columnWidths[column] = width;
}

// "123456789" (9 characters, no ".") gives true, "12345.678" (9 with a ".") and "12345678" (8)
// give false. A date such as "2024-01-15" gives true as well.
bool SheetWriter::wantsTextFormat(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.size() > 10 || (trimmed.size() > 8 && !trimmed.contains(QLatin1Char('.')));
}

bool SheetWriter::save(const QString &fileName, QString *error) const
{
    const auto fail = [&](const QString &detail) {
        if (error)
            *error = QStringLiteral("不能写入Excel文件 %1 (%2)").arg(fileName, detail);
        return false;
    };

    lxw_workbook_options options = {};
    options.constant_memory = LXW_FALSE;
    options.use_zip64 = LXW_TRUE;
    const QByteArray path = QFile::encodeName(fileName);
    // Covers the early returns: workbook_close() is what frees the book, with its sheet and
    // formats.
    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook *)> book(
        workbook_new_opt(path.constData(), &options), [](lxw_workbook *b) {
            if (b)
                workbook_close(b);
        });
    if (!book)
        return fail(QStringLiteral("workbook"));
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), m_sheetName.toUtf8().constData());
    if (!sheet)
        return fail(QStringLiteral("sheet name"));

    // Cells with the same code share one format object, owned by the book; an empty code gives
    // nullptr, the default format.
    QHash<QString, lxw_format *> formats;
    const auto formatFor = [&](const QString &code) -> lxw_format * {
        if (code.isEmpty())
            return nullptr;
        auto found = formats.constFind(code);
        if (found != formats.constEnd())
            return *found;
        lxw_format *format = workbook_add_format(book.get());
        format_set_num_format(format, code.toUtf8().constData());
        formats.insert(code, format);
        return format;
    };

    for (auto it = m_columnWidths.cbegin(); it != m_columnWidths.cend(); ++it) {
        // The library counts from 0, so column 1 here is 0 there; rows below shift the same way.
        const lxw_col_t column = lxw_col_t(it.key() - 1);
        worksheet_set_column(sheet, column, column, it.value(), nullptr);
    }

    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const lxw_row_t row = lxw_row_t(it.key().first - 1);
        const lxw_col_t column = lxw_col_t(it.key().second - 1);
        const Cell &cell = it.value();
        lxw_error written = LXW_NO_ERROR;
        switch (cell.kind) {
        case Cell::Empty:
            written = worksheet_write_blank(sheet, row, column, formatFor(cell.format));
            break;
        case Cell::Text:
            // Escaping adds six characters per sequence, so a text already cut in setText() can
            // pass the limit again and is cut once more.
            written = worksheet_write_string(sheet, row, column,
                                             cutText(escapeSequencesOf(cell.text), kMaxTextLength)
                                                 .toUtf8()
                                                 .constData(),
                                             formatFor(cell.format));
            break;
        case Cell::Number:
            written = worksheet_write_number(sheet, row, column, cell.number,
                                             formatFor(cell.format));
            break;
        case Cell::Date: {
            const QDate day = QDate::fromString(cell.text, Qt::ISODate);
            lxw_datetime stamp = {day.year(), day.month(), day.day(), 0, 0, 0};
            // A date is stored as a serial number, so without a date format it would show as a
            // plain number.
            written = worksheet_write_datetime(
                sheet, row, column, &stamp,
                formatFor(cell.format.isEmpty() ? kDateFormat : cell.format));
            break;
        }
        }
        if (written != LXW_NO_ERROR)
            return fail(QString::fromUtf8(lxw_strerror(written)));
    }

    // The file is written here, so its errors show only now. release() keeps the deleter from
    // closing the book a second time.
    const lxw_error closed = workbook_close(book.release());
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));
    return true;
}

} // namespace office
