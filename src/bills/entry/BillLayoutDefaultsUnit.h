#pragma once
#include "Fun/QXStockUnit.h"
#include "registers/fields/FieldConfigUnit.h"

#include <vector>

// The rows each bill layout table starts with: the one source of them, used by every window
// that seeds a bill layout (the bill lists, the payment windows, the ledger's lists) and by
// the entry window's panels when no layout is handed to them.

// SYS_STOCK_/SYS_SELL_/SYS_INTO_OUT_MASTER_FIELD_TABLE and _DETAIL_FIELD_TABLE of a family.
QString BillHeaderLayoutTable(TBillFamily family);
QString BillLineLayoutTable(TBillFamily family);
std::vector<TFieldConfigRow> BillHeaderDefaultRows(TBillFamily family);
std::vector<TFieldConfigRow> BillLineDefaultRows(TBillFamily family);

// The sale layouts as the sale bills of one client start them when they are opened first:
// the client name found by its text alone and eleven line rows, no tax rows.
std::vector<TFieldConfigRow> ClientSaleHeaderDefaultRows();
std::vector<TFieldConfigRow> ClientSaleLineDefaultRows();

// Writes `rows` into `table` when it holds no row (SeedDefaultRows); the rows written.
int SeedBillLayout(const QString &table, const std::vector<TFieldConfigRow> &rows);
// The family's header and line tables seeded with its default rows.
int SeedBillLayouts(TBillFamily family);
