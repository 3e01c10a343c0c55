#pragma once
#include "Fun/QXFunRecords.h"
#include "bills/lists/BillListMemberUnit.h"
#include "report/runtime/ReportRunTime.h"

#include <QStringList>
#include <vector>

class TDataSet;

// The columns of a bill list, built from the family's layouts: the field descriptions that
// configure the list's query, grid and find dialog, the printable fields of the list report
// (key "D") and of one bill (key "M", the money under its shown-positive name), and the sort
// choices. One routine for every family; the member says where they differ.
struct TBillListColumns
{
    TFieldsDataArray Fields;
    // Parallel (entry n of one is entry n of the other) but in one partner's list, whose
    // partner columns only the bill prints.
    TPrintFieldsArray ListPrint, BillPrint;
    QStringList SortCaptions, SortItems;
};

// What the build reads besides the member.
struct TBillListLayouts
{
    std::vector<TFieldConfigRow> Master, Detail, Partner;
    bool Payments = true;      // payments (receipts) recorded per bill
    bool LedgerMoney = true;   // money columns drawn ledger-style
    bool DateDescending = true; // a date sort choice newest first
    // The list query's fields: a header layout row naming no field of it is left out, so
    // no stored name reaches the find dialog's statements (empty: every row is taken).
    QStringList QueryFields;
};

// Reads the three layouts of the member as stored (FIELD_ORDER order) and the switches.
TBillListLayouts LoadBillListLayouts(const TBillListMember &member);

// The layouts of a fresh installation: the member's default rows, which SeedBillListLayouts
// writes into the empty tables, and the switches.
TBillListLayouts DefaultBillListLayouts(const TBillListMember &member);

// An empty layout table gets the member's default rows (each of the three apart, in one
// transaction each); a table holding any row is left alone. The rows written in all.
int SeedBillListLayouts(const TBillListMember &member);
// The same, with `partnerRows` for an empty partner layout.
int SeedBillListLayouts(const TBillListMember &member, const std::vector<TFieldConfigRow> &partnerRows);

// The descriptions. Each partner column the header layout lacks is described once, at the
// first of its insertion points; the money columns follow the bill date. Publishes the
// program-wide captions on the way (bill number, date, text fields, partner, paid, unpaid).
TBillListColumns BuildBillListColumns(const TBillListMember &member, const TBillListLayouts &layouts);

// The caption of a field in the partner layout (its built-in caption when the layout has no
// row at all), in the line layout; empty when none.
QString PartnerFieldCaption(const TBillListMember &member, const TBillListLayouts &layouts,
                            const QString &field);
QString DetailFieldCaption(const TBillListLayouts &layouts, const QString &field);

// The default order and visibility of the list's fields: only STATUS and the audit columns
// visible; with a BILL_DATE row the partner's number and name right after the bill date,
// followed by the money columns in their order.
void ArrangeBillListFields(const TBillListMember &member, const TBillListLayouts &layouts,
                           TDataSet &query);

