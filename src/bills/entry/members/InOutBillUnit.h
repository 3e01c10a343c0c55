#pragma once
#include "bills/entry/PurchaseBillQueriesUnit.h"

#include <QString>

#include <array>

class TDataSet;
class TQXQuery;

// The in/out bills' own rules, beside their entry member: both kinds store positive figures,
// an in-bill ("入库单据") in the in-columns and every other bill in the out-columns, and the
// windows show one direction-free set of values read from the columns of the bill's kind.

inline const char *const InBillType = "入库单据";
inline const char *const OutBillType = "出库单据";
bool IsInBill(const QString &billType); // an empty or unknown kind is an out-bill

// The seven figures of a line in save order: quantity, amount with tax, amount, tax, second
// quantity, unit price, tax rate; their view values and their columns of each kind.
inline constexpr int InOutFigureCount = 7;
const std::array<QString, InOutFigureCount> &InOutViewValues();
const std::array<QString, InOutFigureCount> &InOutColumns(bool inBill);
QString InOutCostPriceColumn(bool inBill);

// The in/out bill list (QX_ENDPRODUCT_MASTER_TABLE) and its lines: update objects, generated
// values (one year counter for both kinds), the header and line checks and the view values.
// The header's BILL_MONEY, BILL_TAX_MONEY and BILL_TAX_SHOULD_MONEY and the lines'
// DETAIL_NUMBER ... DETAIL_TAX_SHOULD_MONEY are read from the columns of the bill's kind;
// the line's DETAIL_TAX_RATE is the whole-number rate of tax over amount (empty for amount 0)
// and its ENDPRODUCT_TYPE_NAME the name of its product type.
void SetUpInOutBillQueries(TBillQuerySetup &setup, TQXQuery &header, TQXQuery &lines,
                           bool autoNumber);

// The header's BILL_MONEY, BILL_TAX_MONEY, BILL_TAX_SHOULD_MONEY (from the columns of its
// kind) and INTO_TYPE_NAME (its type's name), as calculated fields of `header`.
void DefineInOutHeaderFigures(TDataSet &header);
// The line's view values DETAIL_NUMBER ... DETAIL_TAX_MONEY copied from the columns of the
// bill's kind, and DETAIL_TAX_RATE derived: tax over amount in whole percent, empty for 0.
void ShowInOutLineFigures(TDataSet &lines, bool inBill);

// The line's typed figures (save order) written into the columns of the bill's kind, the
// other kind's seven figures set to 0; an empty text leaves its column empty.
void WriteInOutLineColumns(TDataSet &line, const QString &billType,
                           const std::array<QString, InOutFigureCount> &texts);

// The first save check of an in/out line that fails, as its message; empty when all pass.
// The type is checked only while the header is edited or inserted.
struct TInOutLineEntry
{
    bool headerEditing = false;
    QString intoTypeId, productId, productName, productUnit;
};
QString InOutLineSaveRefusal(const TInOutLineEntry &entry);

// The product price an in/out line proposes: the setting "入库价格方式" (in-bill) or
// "出库价格方式" (others) 0 gives the cost price column, any other value the sale price.
QString InOutProposedPriceColumn(const QString &billType);
