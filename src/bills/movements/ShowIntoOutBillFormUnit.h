#pragma once
#include "bills/lists/BillListColumnsUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <functional>

class TDataSet;
class TQX3DLabel;
struct TCellAttr;
struct TGridDrawState;

// What the read-only lists of one row's bills differ in: the bill list member whose columns,
// colours and print they take, the window's names, and the payments of the current bill.
struct TBillViewListMember
{
    const TBillListMember &(*Bills)() = nullptr;
    QString ObjectName, Caption;
    QString GridFormName, GridLayoutTable;
    bool GridColours = false; // the bill list member's grid colours
    // The kind described but not shown (in/out).
    bool HidesBillType = false;
    QString DefaultOrder;
    // The export: a "序号" column first, at most this many columns (0: every print field).
    bool NumberRows = true;
    int ExportColumnLimit = 0;
    // The payments of the current bill (empty: none): the button's caption, shown while the
    // family records payments per bill; F5 runs it.
    QString PaymentsCaption;
    // F3 runs the bill detail (otherwise it has no key).
    bool DetailOnF3 = false;
};
const TBillViewListMember &InOutBillViewList();
const TBillViewListMember &PurchaseBillViewList();
const TBillViewListMember &SaleBillViewList();

// "产品入出库单据显示窗口": the in/out bills behind one row of another window, read only,
// with the columns of the in/out bill list (its member's column builder), coloured by
// status and kind, printed under "IntoOutEndproductForm", and the read-only bill window on
// the current bill. The one design of the read-only lists of one row's bills: the purchase
// bills of one provider (TShowProviderStockForm) and the sale bills of one client
// (TShowClientSellForm) are its other members, with the payments of the current bill.
class TShowIntoOutBillForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TShowIntoOutBillForm(QWidget *owner = nullptr);
    ~TShowIntoOutBillForm() override;

    const TBillViewListMember &Member;
    const TBillListMember &Bills;

    // Set by the opener before showing: the statement (values bound), the layouts' and the
    // tree's (the in/out types, the partner regions) open data sets, the title; the print
    // right goes into Rights. OrderClause, empty, is filled by the window once.
    TSqlCondition BillSql;
    QString &OrderClause = SortClause;
    TDataSet *MasterFieldTable = nullptr;  // the header layout by FIELD_ORDER
    TDataSet *DetailFieldTable = nullptr;  // the line layout by FIELD_ORDER
    TDataSet *ProductFieldTable = nullptr; // SYS_ENDPRODUCT_FIELD_TABLE by FIELD_ORDER
    TDataSet *PartnerFieldTable = nullptr; // the partner layout (none for in/out bills)
    TDataSet *TreeTable = nullptr;         // QX_INTO_TYPE_TABLE, the partner regions
    TDataSet *&IntoTypeTable = TreeTable;

    TQX3DLabel *QX3DLabel1;
    TQXPanelButton *Button_Detail;   // "单据明细"
    TQXPanelButton *Button_Payments; // "付款明细" / "收款明细" (none for in/out bills)
    TBillListColumns Columns;        // descriptions, the list's and the bill's print fields, sort choices
    TBillListLayouts Layouts;

    void FormShow() override;
    void ArrangeHeaderFields();
    void SetUpHeaderColumns();
    void OpenBillList();
    void Button_PrintClick(QObject *sender);
    // The bill detail: the read-only bill window of the kind on the current row.
    void button_OkClick(QObject *sender) override;
    // The payments of the current bill.
    void Button_PaymentsClick();
    void DBGridDblClick(QObject *) override {}
    void DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state);

protected:
    TShowIntoOutBillForm(const TBillViewListMember &member, QWidget *owner);

private:
    bool m_shown = false;
};

// "产品采购单据显示窗口": one provider's purchase bills behind a summary row.
class TShowProviderStockForm : public TShowIntoOutBillForm
{
    Q_OBJECT
public:
    explicit TShowProviderStockForm(QWidget *owner = nullptr)
        : TShowIntoOutBillForm(PurchaseBillViewList(), owner)
    {
    }
};

// "产品销售单据显示窗口": one client's sale bills behind a summary row.
class TShowClientSellForm : public TShowIntoOutBillForm
{
    Q_OBJECT
public:
    explicit TShowClientSellForm(QWidget *owner = nullptr)
        : TShowIntoOutBillForm(SaleBillViewList(), owner)
    {
    }
};

// "SELECT * FROM QX_ENDPRODUCT_MASTER_TABLE WHERE " and the opener's condition (values bound).
TSqlCondition IntoOutBillsStatement(const TSqlCondition &condition);
// The bills of exactly one in/out type (its subtypes not included), and the opener's find
// condition when it has one.
TSqlCondition IntoTypeBillsCondition(const QString &intoTypeId, const TSqlCondition &find);

// The read-only bill windows belong to the bill views; they make themselves known here, one
// per family. While none is installed, the list's "单据明细" stays disabled.
struct TInOutBillViewOpening
{
    QWidget *Owner = nullptr;
    TQXQuery *Bills = nullptr; // the list's data set: the bill shown is its current row
    TRightData Rights;         // the list's rights as they are
    TDataSet *DetailFieldTable = nullptr, *MasterFieldTable = nullptr, *ProductFieldTable = nullptr;
    TPrintFieldsArray BillPrintFields;
};
using TInOutBillViewOpener = std::function<void(const TInOutBillViewOpening &)>;
void InstallBillViewOpener(TBillFamily family, TInOutBillViewOpener opener);
const TInOutBillViewOpener &BillViewOpener(TBillFamily family);
// The in/out family's.
void InstallInOutBillViewOpener(TInOutBillViewOpener opener);
const TInOutBillViewOpener &InOutBillViewOpener();

// The payment lists belong to the payments layer, above this one; it installs them here, one
// per family. While none is installed, the payments button stays disabled.
struct TBillPaymentListOpening
{
    QWidget *Owner = nullptr;
    QString BillRecordId;
    QString PartnerId, PartnerName; // of the bill's partner
    QString Title;                  // the partner's number and name under their captions
    bool PrintRight = false;
};
using TBillPaymentListOpener = std::function<void(const TBillPaymentListOpening &)>;
void InstallBillPaymentListOpener(TBillFamily family, TBillPaymentListOpener opener);
const TBillPaymentListOpener &BillPaymentListOpener(TBillFamily family);

// What an opener hands over besides the condition.
struct TIntoOutBillsRequest
{
    TSqlCondition Condition;
    QString Title; // the in/out type's name
    bool PrintRight = false;
};
// Opens the list modally on the stored layouts and in/out types and frees it afterwards.
void ShowIntoOutBills(const TIntoOutBillsRequest &request);

// What a per-partner summary hands over: the partner's record id and its find condition (on
// the header alias A, values bound; empty: none), its print right. The title is the partner's
// number and name under the program-wide captions.
struct TPartnerBillsRequest
{
    QString PartnerRecordId, PartnerId, PartnerName;
    TSqlCondition Find;
    bool PrintRight = false;
};
// The statement of one partner's bills of a family: the bill list's statement (the header rows
// with the partner's columns) of that partner, and the find condition when given.
TSqlCondition PartnerBillsStatement(const TBillListMember &bills, const TPartnerBillsRequest &request);
// Opens the provider's purchase bills or the client's sale bills modally over the stored
// layouts and the partner's regions, and frees the window afterwards.
void ShowProviderPurchaseBills(const TPartnerBillsRequest &request);
void ShowClientSaleBills(const TPartnerBillsRequest &request);
