#pragma once
#include "platform/office/SheetReader.h"

#include <map>
#include <utility>
#include <vector>

// Pieces shared by the .xls and .xlsx readers.
namespace office::detail {

// Collects the non-empty cells of a sheet in any order (row and column from 0) and gives the
// sheet's used range as titles and data rows.
class SheetBuilder
{
public:
    SheetBuilder() = default;
    SheetBuilder(const SheetBuilder &) = delete;
    SheetBuilder &operator=(const SheetBuilder &) = delete;

    void setCell(int row, int column, const QString &text);
    Sheet build(const QString &name) const;

private:
    // A row's cells by column, in column order (cells mostly come in that order).
    using Row = std::vector<std::pair<int, QString>>;
    using Rows = std::map<int, Row>;
    Rows m_cells;
    Rows::iterator m_last = m_cells.end(); // the row set last
};

// The result for a failure; the message names the file and the kind of fault.
SheetResult failure(SheetError error, const QString &fileName, const QString &detail = {});

// A number in the general form: up to 15 significant digits, no trailing zeros.
QString numberText(double value);

SheetResult readXlsFile(const QString &fileName);

// The report the .xls reading child writes into its pipe, and the parent's reading of it. A
// report the child could not have written (cut short, trailing bytes, an unknown error, a row
// wider than the title row) is refused: false.
QByteArray writeSheetReport(const SheetResult &result);
bool readSheetReport(const QByteArray &bytes, SheetResult *result);

} // namespace office::detail
