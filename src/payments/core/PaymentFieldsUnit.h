#pragma once
#include "Fun/QXFunRecords.h"
#include "payments/core/PaymentFamilyUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "report/runtime/ReportRunTime.h"

#include <QStringList>

#include <vector>

class TDataSet;
class TSelectEmployeeForm;

// The field configuration of payments and receipts and what the windows build from it.

// Program-wide captions of the payment and receipt fields, kept for the run; the duplicate
// number messages, value-list editors, find pickers and caption lines read them. The date
// captions are StockPayDateCaption / SellPayDateCaption (Fun/QXOwnerCaptionsUnit.h), the
// partner captions ProviderIdCaption ... ClientNameCaption (Fun/QXPickUnit.h).
extern QString StockPayIdCaption, StockPayTextCaption1, StockPayTextCaption2,
    StockPayTextCaption3, StockPayTextCaption4;
extern QString SellPayIdCaption, SellPayTextCaption1, SellPayTextCaption2, SellPayTextCaption3,
    SellPayTextCaption4;

QString &PaymentIdCaption(const TPaymentNames &names);
QString &PaymentDateCaption(const TPaymentNames &names);
QString &PaymentTextCaption(const TPaymentNames &names, int n); // 1 to 4
QString &PartnerIdCaption(const TPaymentNames &names);
QString &PartnerNameCaption(const TPaymentNames &names);

// Stores the caption of a payment field (number, date, the four spare texts) program-wide.
// An empty caption leaves the one before: no window blanks a caption another one set.
void RememberFieldCaption(const TPaymentNames &names, const QString &fieldName,
                          const QString &caption);
// The caption of a partner column in a partner (or bill header) layout, an open or closed
// data set over its configuration (opened when closed): the first row naming the field; ''
// when none does. An empty layout answers the built-in number and name captions.
QString PartnerFieldCaption(const TPaymentNames &names, TDataSet *partnerConfig,
                            const QString &fieldName);
// The same over the member's own partner layout table.
QString PartnerFieldCaption(const TPaymentNames &names, const QString &fieldName);

// The six first-run rows of the payment (receipt) configuration: number 1, date 2, summary 3,
// amount 5, employee 6, note 21 (slot 4 stays free).
std::vector<TFieldConfigRow> DefaultPaymentRows(const TPaymentNames &names);
// The member's configuration table with those rows, for SeedDefaultRows / OpenFieldConfiguration.
const TFieldMember &PaymentConfigMember(const TPaymentNames &names);
// Seeds the partner layout when it is empty with its ten rows: the provider register's
// first-run rows, or the sale windows' client rows (SaleClientFieldRows: the seventh row
// CLIENT_KIND_NAME "客户类别" 50 wide).
int SeedPartnerFieldRows(const TPaymentNames &names);
// Seeds the bill header and bill line layouts when empty (the pick windows do so).
int SeedBillFieldRows(const TPaymentNames &names);

// Which list the descriptions are for.
enum class TPaymentList
{
    Management, // all payments: the partner name shown, the partner number hidden
    Partner,    // the payments of one partner or one bill: both partner entries hidden
    ReadOnly,   // the read-only list: no table alias, no partner entries, plain sort names
};

struct TPaymentDescriptions
{
    TFieldsDataArray Fields;    // 48 entries, the unused ones empty
    TPrintFieldsArray Prints;   // the printable fields in order
    QStringList SortCaptions;
    QStringList SortFields;     // " DESC" for a date when dates sort descending
};

// The field descriptions, printable fields and sort choices of a payment list from its
// configuration rows (FIELD_ORDER order). Partner captions come from `partnerConfig` (the
// partner layout the opener hands over; nullptr: the member's own table) and are remembered
// program-wide; the receipt side adds the client-kind search entry while the client layout
// captions CLIENT_KIND_NAME.
TPaymentDescriptions BuildPaymentDescriptions(const TPaymentNames &names,
                                              const std::vector<TFieldConfigRow> &rows,
                                              TPaymentList list, TDataSet *partnerConfig = nullptr);

// The checks before a payment row is written: the partner must exist (`withPartner`), the
// number must not exist (only with `autoId`; `managementWindow` gives the receipt side's own
// word "收款编号重复", the other windows keep "付款编号重复"), the record id must not exist.
TCheckDataArray PaymentChecks(const TPaymentNames &names, bool autoId, bool withPartner,
                              bool managementWindow);
// The values generated on append (record id, creator, dates, status; the number with
// `autoId`) and forced on edit (EDIT_NAME, EDIT_DATE).
TInsertDataArray PaymentInsertValues(const TPaymentNames &names, bool autoId);
TEditDataArray PaymentEditValues();

// The full and the status update objects of a payment list, keyed by the old key pair.
class TUpdateSQL;
void SetPaymentUpdateStatements(const TPaymentNames &names, TUpdateSQL &full, TUpdateSQL &status);
// The stored columns of the record table, in table order.
QStringList PaymentColumns(const TPaymentNames &names);

// The employee pick of the find dialogs of the payment, receipt and summary windows: the
// picker (kept by its caller) is shown modally; on OK `value` and `id` become the chosen
// employee's name (the find dialog binds it as the value of its condition); otherwise both
// stay.
void SelectEmployeeForFind(TSelectEmployeeForm *picker, QString &value, QString &id);

// The list statement of a member without its condition and order: every payment joined with
// its partner row ("SELECT B.PROVIDER_ID,...,A.* FROM QX_STOCK_PAY_MONEY_TABLE A,
// QX_PROVIDER_TABLE B WHERE A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID ").
QString PaymentListSql(const TPaymentNames &names);

// Prepares a payment list query: table name, cached updates, "未审核" as its editable status,
// the full update object, the calculated refund column (the amount when below 0, else 0) and,
// with `regions`, the region name looked up there by the region code.
class TQXQuery;
void PreparePaymentQuery(const TPaymentNames &names, TQXQuery &query, TUpdateSQL &full,
                         TDataSet *regions = nullptr);

// After the list opened: STATUS first, then the described fields in description order, so
// the grid's columns follow the configuration (the user's stored layout applies after).
void ArrangePaymentFields(TQXQuery &query, const TFieldsDataArray &fields);

// The unpaid bills a payment may be made against: the bills (approved or not, returns too) of
// one partner, or of every partner when `partnerKey` is empty, whose total with tax differs
// from the paid amount, or whose paid amount is empty while the total is not 0 (a bill never
// paid). The statement of the bill picker, the partner key bound.
TSqlCondition UnpaidBillStatement(const TPaymentNames &names, const QString &partnerKey);
// The amount proposed for a payment against a bill: total less paid, rounded by the money
// decimals and rule of the member's bill window (an overpaid bill gives a negative amount).
QString ProposedPayment(double total, double paid, int decimals, const QString &rule);
