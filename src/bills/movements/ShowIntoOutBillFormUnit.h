#pragma once
#include "bills/lists/BillListColumnsUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <functional>

class TDataSet;
class TQX3DLabel;
struct TCellAttr;
struct TGridDrawState;

// "产品入出库单据显示窗口": the in/out bills behind one row of another window, read only,
// with the columns of the in/out bill list (its member's column builder), coloured by
// status and kind, printed under "IntoOutEndproductForm", and the read-only bill window on
// the current bill.
class TShowIntoOutBillForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TShowIntoOutBillForm(QWidget *owner = nullptr);
    ~TShowIntoOutBillForm() override;

    // Set by the opener before showing: the statement (IntoOutBillsStatement of its condition,
    // values bound), the layouts' and the in/out types' open data sets, the title; the print
    // right goes into Rights. OrderClause, empty, is filled by the window once.
    TSqlCondition BillSql;
    QString &OrderClause = SortClause;
    TDataSet *MasterFieldTable = nullptr;  // SYS_INTO_OUT_MASTER_FIELD_TABLE by FIELD_ORDER
    TDataSet *DetailFieldTable = nullptr;  // SYS_INTO_OUT_DETAIL_FIELD_TABLE by FIELD_ORDER
    TDataSet *ProductFieldTable = nullptr; // SYS_ENDPRODUCT_FIELD_TABLE by FIELD_ORDER
    TDataSet *IntoTypeTable = nullptr;     // QX_INTO_TYPE_TABLE

    TQX3DLabel *QX3DLabel1;
    TQXPanelButton *Button_Detail; // "单据明细"
    TBillListColumns Columns;      // descriptions, the list's and the bill's print fields, sort choices
    TBillListLayouts Layouts;

    void FormShow() override;
    void ArrangeHeaderFields();
    void SetUpHeaderColumns();
    void OpenBillList();
    void Button_PrintClick(QObject *sender);
    // The bill detail: the read-only in/out bill window on the current row.
    void button_OkClick(QObject *sender) override;
    void DBGridDblClick(QObject *) override {}
    void DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state);

private:
    bool m_shown = false;
};

// "SELECT * FROM QX_ENDPRODUCT_MASTER_TABLE WHERE " and the opener's condition (values bound).
TSqlCondition IntoOutBillsStatement(const TSqlCondition &condition);
// The bills of exactly one in/out type (its subtypes not included), and the opener's find
// condition when it has one.
TSqlCondition IntoTypeBillsCondition(const QString &intoTypeId, const TSqlCondition &find);

// The read-only in/out bill window belongs to the bill views; it makes itself known here.
// While none is installed, the list's "单据明细" stays disabled.
struct TInOutBillViewOpening
{
    QWidget *Owner = nullptr;
    TQXQuery *Bills = nullptr; // the list's data set: the bill shown is its current row
    TRightData Rights;         // the list's rights as they are
    TDataSet *DetailFieldTable = nullptr, *MasterFieldTable = nullptr, *ProductFieldTable = nullptr;
    TPrintFieldsArray BillPrintFields;
};
using TInOutBillViewOpener = std::function<void(const TInOutBillViewOpening &)>;
void InstallInOutBillViewOpener(TInOutBillViewOpener opener);
const TInOutBillViewOpener &InOutBillViewOpener();

// What an opener hands over besides the condition.
struct TIntoOutBillsRequest
{
    TSqlCondition Condition;
    QString Title; // the in/out type's name
    bool PrintRight = false;
};
// Opens the list modally on the stored layouts and in/out types and frees it afterwards.
void ShowIntoOutBills(const TIntoOutBillsRequest &request);
