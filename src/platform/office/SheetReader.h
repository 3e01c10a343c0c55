#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reading the first worksheet of a spreadsheet file the way the imports use it: the first row of
// the sheet's used range gives the column titles, every later row the texts of its cells.
// .xls (BIFF) goes through libfreexl, .xlsx through libzip and expat; the two are told
// apart by the file's content, not by its extension.
namespace office {

enum class SheetError {
    None,
    CannotOpen,        // the file cannot be read at all
    NotASpreadsheet,   // some other kind of file (a text, a document, a picture)
    Damaged,           // a workbook that is truncated or broken inside
    PasswordProtected, // an encrypted workbook
    NoSheet,           // a workbook without any worksheet
};

// Cells are texts as the imports assign them to fields:
// - text as written; a number in the general form (up to 15 significant digits, no trailing zeros);
// - a number with a date format as "yyyy-mm-dd", followed by " hh:mm:ss" when it has a time of
//   day; with a time-only format as "hh:mm:ss";
// - a boolean as "TRUE" or "FALSE" (in .xls files as "1" or "0", the way libfreexl reads them);
// - an empty or error cell as "".
// Titles are named as the original spreadsheet driver named its columns, which the stored import
// mappings hold: an empty title is "F" + its column number (from 1), and "." becomes "#".
struct Sheet {
    QString name;
    QStringList headers;    // one per column of the used range
    QList<QStringList> rows; // the rows under the title row; a row ends at its last non-empty cell

    int columnCount() const { return int(headers.size()); }
    int rowCount() const { return int(rows.size()); }
    // Text of a data cell (row and column from 0); "" for cells the row does not hold.
    QString cell(int row, int column) const;
    // True when every cell of the row is empty after trimming.
    bool isBlankRow(int row) const;
};

struct SheetResult {
    Sheet sheet;
    SheetError error = SheetError::None;
    QString message; // names the file; empty on success
    bool ok() const { return error == SheetError::None; }
};

// Reads the first worksheet of `fileName` (.xls or .xlsx).
SheetResult readFirstSheet(const QString &fileName);

// The same on the bytes of an .xlsx workbook; `fileName` only names it in messages.
SheetResult readXlsxSheet(const QByteArray &bytes, const QString &fileName);

// Text of an Excel date serial number (1900 or 1904 date system), as described above;
// an empty text when the number is no date Excel can show.
QString serialDateText(double serial, bool date1904, bool timeOnly);

} // namespace office
