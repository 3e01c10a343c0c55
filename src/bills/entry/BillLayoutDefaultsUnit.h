#pragma once
#include "Fun/QXStockUnit.h"
#include "registers/fields/FieldConfigUnit.h"

#include <vector>

// The rows each bill layout table starts with: the one source of them, used by every window
// that seeds a bill layout (the bill lists and a partner's own bills, the payment windows, the
// ledger's lists, the summaries) and by the entry window's panels when no layout is handed to
// them, so that whichever window opens first, the table starts with the same rows.

// SYS_STOCK_/SYS_SELL_/SYS_INTO_OUT_MASTER_FIELD_TABLE and _DETAIL_FIELD_TABLE of a family.
QString BillHeaderLayoutTable(TBillFamily family);
QString BillLineLayoutTable(TBillFamily family);
std::vector<TFieldConfigRow> BillHeaderDefaultRows(TBillFamily family);
std::vector<TFieldConfigRow> BillLineDefaultRows(TBillFamily family);

// Writes `rows` into `table` when it holds no row (SeedDefaultRows); the rows written.
int SeedBillLayout(const QString &table, const std::vector<TFieldConfigRow> &rows);
// The family's header and line tables seeded with its default rows.
int SeedBillLayouts(TBillFamily family);
