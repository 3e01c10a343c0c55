#pragma once
#include "platform/office/SheetReader.h"

#include <map>

// Pieces shared by the .xls and .xlsx readers.
namespace office::detail {

// Collects the non-empty cells of a sheet in any order (row and column from 0) and gives the
// sheet's used range as titles and data rows.
class SheetBuilder
{
public:
    void setCell(int row, int column, const QString &text);
    Sheet build(const QString &name) const;

private:
    std::map<int, std::map<int, QString>> m_cells;
};

// The result for a failure; the message names the file and the kind of fault.
SheetResult failure(SheetError error, const QString &fileName, const QString &detail = {});

// A number in the general form: up to 15 significant digits, no trailing zeros.
QString numberText(double value);

SheetResult readXlsFile(const QString &fileName);

} // namespace office::detail
