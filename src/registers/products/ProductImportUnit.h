#pragma once
#include "platform/office/SheetReader.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TQXQuery;

// Appending products from the rows of a spreadsheet through the register's product query, so
// that every row gets the generated values and the checks of a product added by hand.

// One stored pair of the import mapping: the product column and the sheet title feeding it.
struct TProductImportPair
{
    QString TableField, ExcelField;
};

// The stored mapping (QX_INTO_ENDPRODUCT_FIELD_TABLE) in its order.
std::vector<TProductImportPair> LoadProductImportPairs();

struct TProductImportResult
{
    int Imported = 0;
    int Failed = 0;
    int BlankRows = 0;
    // The message list: per refused row its first cells and the failure, then a line of "-".
    QStringList Messages;
};

// Appends a product under `typeId` for each data row of `sheet`, its mapped cells assigned as
// texts (each converted to its column's type). A row that a conversion, a check of the query or
// the engine refuses is cancelled and listed; the rest go on. The loop stops at the 100th
// blank row met. `progress` is told the row counter before each row.
TProductImportResult ImportProductRows(TQXQuery &products, const office::Sheet &sheet,
                                       const std::vector<TProductImportPair> &pairs,
                                       const QString &typeId,
                                       const std::function<void(int)> &progress = {});
