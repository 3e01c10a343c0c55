#pragma once
#include "Fun/QXFunRecords.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "registers/fields/FieldConfigUnit.h"

#include <QStringList>
#include <functional>
#include <vector>

class TDataSet;

// The columns of a list of bill lines (the line queries, the lines behind a ledger or summary
// figure): the member's fixed entries (bill, partner), one entry per line layout row with the
// product type after the line number, the member's extra entries (costs), the audit columns;
// their printable fields (key "D", detail fields) and sort choices. One routine for every line
// list; the member says where they differ.

// A fixed or extra entry: its description, whether it prints, its sort expression (none: no
// sort choice).
struct TLineQueryEntry
{
    TFieldsData Field;
    bool Printable = true;
    QString SortExpression;
};

struct TLineQueryLayouts
{
    std::vector<TFieldConfigRow> Master, Detail, Partner;
    bool LedgerMoney = true;    // money columns drawn ledger-style
    bool DateDescending = true; // date sort choices descending
    bool MoneyRight = false;    // the cost columns of the sale lines are shown
    bool Specification = false; // products told apart by their specification too
};

struct TLineQueryColumnMember
{
    // The entries before the layout's, from the layouts (captions).
    std::function<std::vector<TLineQueryEntry>(const TLineQueryLayouts &)> FixedEntries;
    // Line fields searched as typed text whatever their layout row says.
    QStringList SearchedAsText;
    // The five shown-positive amounts: ledger columns with a sum footer in ledger form.
    QStringList LedgerAmounts;
    // Every "_MONEY" field gets a sum footer and every "_MONEY" or "_PRICE" field the ledger
    // form (the purchase lines by product type).
    bool LedgerByName = false;
    // The product type entry after the line number: its find code and whether it shows.
    QString TypeFindType;
    bool TypeShown = false;
    int TypeWidth = 0;
    // A line date field offered for sorting sorts descending with the dates.
    bool DescendingDateSorts = true;
    // Entries after the layout's (the sale costs), given the layouts.
    std::function<std::vector<TLineQueryEntry>(const TLineQueryLayouts &)> ExtraEntries;
    // Once, on the last entry made before the audit columns: a "_MONEY" name gets a sum footer
    // (and the ledger form), a "_PRICE" name the ledger form.
    bool LastEntryRules = false;
    // Without line layout rows nothing follows the fixed entries, the audit columns neither.
    bool NothingWithoutLines = false;
    // The program-wide captions of the line's fields (product, text fields).
    void (*PublishLineCaption)(const QString &field, const QString &caption) = nullptr;
    // In/out lines: the in and out figures take the place of the line layout's DETAIL_NUMBER
    // row, each present when the layout names its direction-free row with a caption; that row,
    // the other direction-free rows and the line number add nothing else. With InOutCosts and
    // the money right the two costs follow each side's amount.
    bool InOutBlock = false;
    bool InOutCosts = false;
    // Without header layout rows nothing follows the fixed entries.
    bool NothingWithoutHeader = false;
    // The last entries (set: instead of the audit columns).
    std::function<std::vector<TLineQueryEntry>(const TLineQueryLayouts &)> TailEntries;
};

// The descriptions (Fields), the printable fields (ListPrint) and the sort choices.
TBillListColumns BuildLineQueryColumns(const TLineQueryColumnMember &member,
                                       const TLineQueryLayouts &layouts);

// The default order of a line list's fields: only the first field shown; the header layout's
// fields from position 2 on (behind STATUS and BILL_TYPE), then the line layout's; names the
// data set lacks take no position. STATUS and the audit fields are shown.
void ArrangeLineQueryFields(const TLineQueryLayouts &layouts, TDataSet &query);

// The shown values of a family's lines that the line layouts name (shown, stored): each a copy
// of the stored value, so returns stay negative (purchase or sale).
std::vector<std::pair<QString, QString>> LineShownCopies(TBillFamily family);

// The caption of a field in a layout, empty when none.
QString LayoutCaption(const std::vector<TFieldConfigRow> &rows, const QString &field);

// The members. The purchase lines behind a ledger or summary figure (a provider's code and name
// found through the provider table).
const TLineQueryColumnMember &PurchaseFigureLineColumns();
// The sale lines behind a summary or ledger figure (the client's code and name found through
// the client table).
const TLineQueryColumnMember &SaleFigureLineColumns();
// The line queries: purchase lines under the provider regions and under the product types,
// sale lines under the product types (with the costs where the money right allows) and under
// the client regions.
const TLineQueryColumnMember &PurchaseRegionLineColumns();
const TLineQueryColumnMember &PurchaseTypeLineColumns();
const TLineQueryColumnMember &SaleTypeLineColumns();
const TLineQueryColumnMember &SaleRegionLineColumns();

// The in/out lines: behind a figure of another window (TShowNewIntoOutEndproductForm), and the
// two line queries (under the product types; under the in/out types, with the product type).
const TLineQueryColumnMember &InOutFigureLineColumns();
const TLineQueryColumnMember &InOutProductTypeLineColumns();
const TLineQueryColumnMember &InOutIntoTypeLineColumns();

// The default order of an in/out line list's fields: STATUS and BILL_TYPE, the header layout's
// fields, the line layout's with the in/out figures in their order at the quantity's place and
// the product type before the product code, the employee last but one and the line note last.
void ArrangeInOutLineFields(const TLineQueryLayouts &layouts, TDataSet &query);

// ---- Summaries --------------------------------------------------------------------------------
// The columns of a summary of lines: its product rows and its type rows, each with its printable
// fields, and the product rows' sort choices. The fixed entries serve the find dialog only.
struct TSumColumns
{
    TFieldsDataArray Product, Type;
    TPrintFieldsArray ProductPrint, TypePrint;
    QStringList SortCaptions, SortItems;
};

struct TSumColumnMember
{
    std::function<std::vector<TFieldsData>(const TLineQueryLayouts &)> FindEntries;
    // The shown sums the line layout names, each with the line column it sums: the find dialog
    // searches that column under the row's caption, and the product rows sort on it.
    std::vector<std::pair<QString, QString>> SummedRows;
    // Entries of both row kinds after the layout's (the sale costs), given the layouts.
    std::function<std::vector<TFieldsData>(const TLineQueryLayouts &)> ExtraEntries;
    void (*PublishLineCaption)(const QString &field, const QString &caption) = nullptr;
    // In/out lines: the fixed in/out entries (with IntoTypeEntry the in/out type's, hidden, else
    // the product type's find entry before the line rows), the header rows, the line rows with
    // the in and out sums at the DETAIL_NUMBER row, the bills' audit columns for the find
    // dialog; the direction-free rows give no entry.
    bool InOutSums = false;
    bool IntoTypeEntry = false;
};

TSumColumns BuildSumColumns(const TSumColumnMember &member, const TLineQueryLayouts &layouts);

// The purchase and the sale summaries (the costs where the money right allows).
const TSumColumnMember &PurchaseSumColumns();
const TSumColumnMember &SaleSumColumns();
// The in/out summaries under the product types and under the in/out types.
const TSumColumnMember &InOutProductTypeSumColumns();
const TSumColumnMember &InOutIntoTypeSumColumns();
