#pragma once
#include <QMap>
#include <QPair>
#include <QString>

// A workbook of one worksheet, written as .xlsx with libxlsxwriter: the stand-in for filling a
// sheet of Excel by automation. Rows and columns count from 1, as on the sheet.
namespace office {

class SheetWriter
{
public:
    explicit SheetWriter(const QString &sheetName = QString());

    // The sheet's name as it is written: characters a sheet name cannot hold ([]:*?/\) become
    // "_", the name is cut to 31 characters, and an empty name is "Sheet1".
    QString sheetName() const { return m_sheetName; }
    void setSheetName(const QString &name);

    // The cell's number format (Excel's format codes); "@" keeps a text that is written later
    // a text even when it reads as a number.
    void setNumberFormat(int row, int column, const QString &format);

    // Writes a text as Excel takes a value assigned as text: a plain decimal number becomes a
    // number cell and "yyyy-mm-dd" a date cell, unless the cell's format is "@"; anything else
    // (a formula among it) stays the text it is. Texts past 32767 characters are cut there.
    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value);

    // Width of a column in characters of the standard font.
    void setColumnWidth(int column, double width);

    // Writes the workbook; false with a message naming the file when it cannot be written.
    bool save(const QString &fileName, QString *error = nullptr) const;

    // The export's rule for cells that keep the text format: a trimmed text longer than 10
    // characters, or longer than 8 with no ".", so that long codes and telephone numbers stay
    // texts while short numbers become numbers.
    static bool wantsTextFormat(const QString &text);

private:
    struct Cell {
        enum Kind { Empty, Text, Number, Date };
        Kind kind = Empty;
        QString format;
        QString text;
        double number = 0;
    };
    bool inRange(int row, int column) const;

    QString m_sheetName;
    QMap<QPair<int, int>, Cell> m_cells;
    QMap<int, double> m_columnWidths;
};

} // namespace office
