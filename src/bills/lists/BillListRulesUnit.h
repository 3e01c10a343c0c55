#pragma once
#include "bills/entry/BillApprovalUnit.h"
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "shell/forms/QXChildUnit.h"

#include <functional>
#include <memory>

class QObject;
class QWidget;
class TBillEntryForm;
class TDataSet;
class TFileStaging;
class TQXNDBGrid;
class TQXQuery;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
class TSelectEndproductEditForm;

// The rules every bill list of a family follows, whatever window shows it (the management
// window, the bills of one partner): the list's fields and their calculated values, the
// refusal of a header without its partner, the delete cascade, the approval's settings and
// the list print.

// The settings of the family read when a list window is created.
struct TBillListSettings
{
    bool AutoNumbering = false;
    int MoneyDecimals = 2, PriceDecimals = 2;
    QString MoneyRoundRule, PriceRoundRule, DefaultTaxRate;
    static TBillListSettings Load(const TBillListMember &member);
};

// The list's bill query and the entry window's line query of the family, set up from its
// settings: the unpaid amount by the money decimals and rule, the real price and the discount
// rate by the price decimals and rule, the bill number generated or not.
void SetUpBillListQueries(const TBillListMember &member, const TBillListSettings &settings,
                          TBillQuerySetup &setup, TQXQuery &header, TQXQuery &lines);

// What a bill list hands the entry window it opens on its current bill. Every opener fills
// the window through PrepareBillEntry, so none leaves out a decimal, a rule or the rate.
struct TBillEntryOpening
{
    TQXQuery *Bills = nullptr; // the list's query, standing on the bill
    TQXQuery *Lines = nullptr; // the list's line query
    TRightData Rights;
    const TBillListSettings *Settings = nullptr;
    TBillQuerySetup *Setup = nullptr;
    TQXQuery *HeaderLayout = nullptr, *LineLayout = nullptr; // opened anew here
    QString PrintDataSets;
    TPrintFieldsArray MasterPrintFields;
    QString NewBillRegionId;
    TSelectEmployeeForm *EmployeePicker = nullptr;
    TSelectEndproductEditForm *ProductPicker = nullptr;
    TSelectCodeTreeForm *RegionPicker = nullptr;
};
void PrepareBillEntry(TBillEntryForm &window, const TBillEntryOpening &opening);

// The list's fields in their design order: the stored header and partner columns, the
// unpaid amount and the shown-positive amounts (calculated), the region's name (looked up in
// `regions`); with the calculated values and the before-post rule as the query's events.
void DefineBillListFields(const TBillListMember &member, TQXQuery &query, TDataSet *regions,
                          const TBillListSettings &settings, const TBillListLayouts &layouts);

// Before the header row is deleted (in the deleting transaction): refused when the bill has
// a payment; its document rows (copies set aside in `staging`) and its lines are deleted.
// Raises the silent abort after the step's message.
void DeleteBillDocumentsAndLines(const TBillListMember &member, TQXQuery &query, TFileStaging &staging);

// The delete cascade of a list's bill query, whichever command deletes through it: the
// list's own delete or the whole-bill delete of an entry window opened on the list. Installed
// as the query's before-delete event, it runs DeleteBillDocumentsAndLines in the deleting
// transaction; the copies of the documents go aside and are removed once the delete is over
// (put back when it failed).
class TBillListDeletes
{
public:
    TBillListDeletes(const TBillListMember &member, TQXQuery &query, QObject *owner);
    ~TBillListDeletes();
    // The list's own delete command, the copies settled when it returns.
    void Run(const std::function<void()> &deleteCommand);

private:
    void beforeDelete();
    const TBillListMember &m_member;
    TQXQuery &m_query;
    QObject *m_owner;
    std::unique_ptr<TFileStaging> m_pending; // a delete from another window
    TFileStaging *m_active = nullptr;        // the list's own delete
};

// The approval of the list's current bill: status only while the dialog runs, the full row
// afterwards; a sale bill's points move to its client in the same transaction.
TBillApprovalSettings BillListApproval(const TBillListMember &member, TQXQuery &query,
                                       TBillQuerySetup &setup, const TBillListSettings &settings);

// The list print through the report chooser: the list's printable fields, the "序号" column
// and the member's export columns, with the grid's footer totals under the columns the
// member's marks name. BillListPrint gives the print for a window that differs from it;
// PrintBillList prints it while the list is open and the print right granted.
TListPrint BillListPrint(QWidget *owner, const TBillListMember &member, TQXQuery &query,
                         const TBillListColumns &columns, TQXNDBGrid *grid, const TRightData &rights);
void PrintBillList(QWidget *owner, const TBillListMember &member, TQXQuery &query,
                   const TBillListColumns &columns, TQXNDBGrid *grid, const TRightData &rights);

// The family's own grid colours (background, title row, footer); the grid keeps them over the
// program's look.
void ApplyBillListGridColours(const TBillListMember &member, TQXNDBGrid &grid);

// The list statement: the headers of the family joined with their partner, `where` (bound
// values) and the sort clause.
TSqlCondition BillListStatement(const TBillListMember &member, const TSqlCondition &where,
                                const QString &sortClause);

// The payments (receipts) window of one bill lies in the payments layer, above the bills;
// that layer installs each family's opener here. Without one the lists' buttons stay off.
struct TBillPaymentsOpening
{
    QWidget *Owner = nullptr;
    TQXQuery *Bills = nullptr;          // standing on the bill
    TDataSet *HeaderLayout = nullptr;   // the bill header layout
    TDataSet *Regions = nullptr;        // the partner regions
    TSelectEmployeeForm *EmployeePicker = nullptr;
    TRightData Rights;                  // of the payment program
};
using TBillPaymentsOpener = std::function<void(const TBillPaymentsOpening &opening)>;
void InstallBillPaymentsOpener(TBillFamily family, TBillPaymentsOpener opener);
const TBillPaymentsOpener &BillPaymentsOpener(TBillFamily family);
// The family's payment (receipt) layout gets its first-run rows when empty: the rows lie in
// the payments layer, which installs the seeding here (none installed: nothing is seeded).
void InstallBillPaymentLayoutSeeder(TBillFamily family, std::function<void()> seed);
void SeedBillPaymentLayout(TBillFamily family);

// A title naming one partner: "caption:number  caption:name" under the family's program-wide
// captions of the partner's number and name.
QString PartnerTitle(const TBillListMember &member, const QString &id, const QString &name);

// The payments command of a list: the empty-list prompt, the payment program's browse right,
// the button held and the paid-amount update object on the list while the window is up (its
// full update object back afterwards, also on failure).
void OpenBillPayments(const TBillListMember &member, TBillPaymentsOpening opening, TQXChild *child,
                      QWidget *button, TBillQuerySetup &setup);
