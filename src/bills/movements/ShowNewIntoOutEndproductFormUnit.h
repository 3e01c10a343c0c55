#pragma once
#include "Fun/QXFunRecords.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QStringList>
#include <functional>

class QLabel;
class TDataSet;
class TQX3DLabel;
class TSelectPrintTableForm;
struct TCellAttr;
struct TGridDrawState;

// Where the two in/out line lists differ: who opens them and where the print templates of
// their common report key are kept. (Owned by the application or by none is the same here:
// the window is made without a parent either way.)
struct TInOutLineListMember
{
    QString Name;
    QString TemplateTable; // template rows in this table; empty: files in the database folder
};
// The monthly cost ledger's list of one product's approved lines in a ledger period.
const TInOutLineListMember &LedgerInOutLineList();
// The in/out statistics' list of the lines behind one summary row.
const TInOutLineListMember &StatisticsInOutLineList();

// "产品入出库明细显示窗口": the in/out bill lines behind one figure of another window, joined
// with their bills, one row per line with the in and the out figures side by side, the columns
// laid out from the in/out header and line layouts. Changes no data.
class TShowNewIntoOutEndproductForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TShowNewIntoOutEndproductForm(QWidget *owner = nullptr)
        : TShowNewIntoOutEndproductForm(LedgerInOutLineList(), owner)
    {
    }
    TShowNewIntoOutEndproductForm(const TInOutLineListMember &member, QWidget *owner);
    ~TShowNewIntoOutEndproductForm() override;

    const TInOutLineListMember &Member;

    // Set by the opener before showing: the statement (InOutLinesStatement of its condition,
    // values bound), the layouts' and lookups' open data sets, the title; the print right
    // goes into Rights. LineOrder, empty, is filled by the window.
    TSqlCondition LineSql;
    QString &LineOrder = SortClause;
    TDataSet *MasterFieldTable = nullptr; // SYS_INTO_OUT_MASTER_FIELD_TABLE by FIELD_ORDER
    TDataSet *DetailFieldTable = nullptr; // SYS_INTO_OUT_DETAIL_FIELD_TABLE by FIELD_ORDER
    TDataSet *ProductTypeTable = nullptr; // ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME
    TDataSet *IntoTypeTable = nullptr;    // QX_INTO_TYPE_TABLE
    // Runs the print chooser (tests drive it); empty: shown modally.
    std::function<void(TSelectPrintTableForm &)> RunPrintChooser;

    TQX3DLabel *TitleLabel;
    QLabel *Panel4; // the totals line
    TFieldsDataArray FieldsData;
    TPrintFieldsArray PrintFields;
    QStringList SortCaptions, SortFields;

    void FormShow() override;
    void ArrangeLineFields();
    void SetUpLineColumns();
    void OpenLineList();
    void Button_PrintClick(QObject *sender);
    void DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state);
    void DBGridDblClick(QObject *) override {}

private:
    bool m_shown = false;
};

// The statistics' member: the same window under the other member.
class TShownNewIntoOutEndproductForm : public TShowNewIntoOutEndproductForm
{
    Q_OBJECT
public:
    explicit TShownNewIntoOutEndproductForm(QWidget *owner = nullptr)
        : TShowNewIntoOutEndproductForm(StatisticsInOutLineList(), owner)
    {
    }
};

// The lists' statement: every stored field of the window's query, the lines (A) with their
// bills (B), then " AND " and the opener's condition (its values bound).
TSqlCondition InOutLinesStatement(const TSqlCondition &condition);

// What an opener hands over besides the condition.
struct TInOutLinesRequest
{
    TSqlCondition Condition; // on the lines (A) and bills (B), values bound
    QString Title;
    bool PrintRight = false;
};
// Opens the member's list modally on the stored layouts and lookups (the product types, the
// in/out types) and frees it afterwards.
void ShowInOutLines(const TInOutLineListMember &member, const TInOutLinesRequest &request);
