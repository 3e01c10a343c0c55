/*
 * Lists in/out bill lines together with their bill's header columns, in a modal window that serves
 * several list members. ShowInOutLines opens the layout and type data sets, hands them over with
 * the joined statement and runs the window. The first FormShow then arranges the fields, builds
 * the columns, attaches the lookups and opens the list, in that order, since each step relies on
 * the one before. The same layouts therefore steer field order, grid columns, print fields and
 * sort choices. Net quantities are taken from the grid's footers once the rows are loaded.
 */
#include "bills/movements/ShowNewIntoOutEndproductFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXStockUnit.h"
#include "bills/lists/BillCaptionsUnit.h"
#include "bills/lists/BillListFormUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "bills/lists/LineQueryColumnsUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QBoxLayout>
#include <QLabel>
#include <cmath>
#include <memory>

namespace {

// The fourteen in/out figures in the order the query creates them.
const char *const kValueFields[] = {
    "DETAIL_INTO_NUMBER", "DETAIL_INTO_PRICE", "DETAIL_INTO_MONEY", "DETAIL_INTO_NUMBER_NEW",
    "DETAIL_INTO_TAX_RATE", "DETAIL_INTO_TAX_MONEY", "DETAIL_I_TAX_SHOULD_MONEY",
    "DETAIL_OUT_NUMBER", "DETAIL_OUT_PRICE", "DETAIL_OUT_MONEY", "DETAIL_OUT_NUMBER_NEW",
    "DETAIL_OUT_TAX_RATE", "DETAIL_OUT_TAX_MONEY", "DETAIL_O_TAX_SHOULD_MONEY"};

// Short form for the many ASCII field names below.
QString latin(const char *s)
{
    return QString::fromLatin1(s);
}

// A null data set gives an empty list, so a missing layout simply arranges nothing. A closed one
// is opened and stays open, since both ArrangeLineFields and SetUpLineColumns read it; it still
// belongs to the caller.
std::vector<TFieldConfigRow> rowsOf(TDataSet *rows)
{
    if (!rows)
        return {};
    if (!rows->Active())
        rows->Open();
    return ReadFieldRows(rows);
}

// The general number format: the shortest form, at most 15 significant digits.
QString general(double v)
{
    // Differences of decimals carry binary noise: 1.1 - 1 is 0.10000000000000009 and prints as
    // "0.1".
    return QString::number(v, 'g', 15);
}

} // namespace

// Joins lines (A) to their bills (B). The fixed text ends in AND, so the condition must not be
// empty, and one with an OR at its top level must bring its own brackets. It may not end in an
// ORDER BY either, because OpenLineList appends that. The fixed part has no placeholders, so the
// condition's values pass through unchanged.
TSqlCondition InOutLinesStatement(const TSqlCondition &condition)
{
    // INTO_TYPE_NAME and ENDPRODUCT_TYPE_NAME are not selected, as lookup fields supply them;
    // INTO_TYPE_ID and ENDPRODUCT_TYPE_ID must stay in the list as their keys.
    return TSqlCondition(
        QStringLiteral(
            "SELECT A.BILL_RECORD_ID,B.BILL_ID,B.BILL_TYPE,B.INTO_TYPE_ID,B.STATUS,B.BILL_DATE,"
            "B.BILL_EMPLOYEE_NAME,B.BILL_TEXT_FIELD1,B.BILL_TEXT_FIELD2,B.BILL_TEXT_FIELD3,B.BILL_TEXT_FIELD4,"
            "B.BILL_DATE_FIELD1,B.BILL_DATE_FIELD2,A.ENDPRODUCT_TYPE_ID,A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME,"
            "A.ENDPRODUCT_STANDARD,A.ENDPRODUCT_UNIT,A.DETAIL_INTO_NUMBER,A.DETAIL_INTO_PRICE,A.DETAIL_INTO_MONEY,"
            "A.DETAIL_INTO_NUMBER_NEW,A.DETAIL_INTO_TAX_RATE,A.DETAIL_INTO_TAX_MONEY,A.DETAIL_I_TAX_SHOULD_MONEY,"
            "A.DETAIL_OUT_NUMBER,A.DETAIL_OUT_PRICE,A.DETAIL_OUT_MONEY,A.DETAIL_OUT_NUMBER_NEW,"
            "A.DETAIL_OUT_TAX_RATE,A.DETAIL_OUT_TAX_MONEY,A.DETAIL_O_TAX_SHOULD_MONEY,A.DETAIL_TEXT_FIELD1,"
            "A.DETAIL_TEXT_FIELD2,A.DETAIL_DATE_FIELD1,A.DETAIL_NUMBER_FIELD1,A.DETAIL_NUMBER_FIELD2,"
            "A.DETAIL_TEXT_NOTE FROM QX_ENDPRODUCT_DETAIL_TABLE A,QX_ENDPRODUCT_MASTER_TABLE B "
            "WHERE A.BILL_RECORD_ID = B.BILL_RECORD_ID AND ") +
            condition.sql(),
        condition.values());
}

// Creates the fields by hand instead of leaving them to the statement, because ArrangeLineFields
// moves them and FormShow attaches lookups before the query is opened. A column added here also
// needs its place in InOutLinesStatement, unless it is a lookup.
TShowNewIntoOutEndproductForm::TShowNewIntoOutEndproductForm(const TInOutLineListMember &member,
                                                             QWidget *owner)
    : TQXAppPopForm(owner), Member(member)
{
    setObjectName(member.Name);
    setWindowTitle(u8("产品入出库明细显示窗口"));
    setFixedSize(790, 450);
    for (TQXPanelButton *b : {button_add, button_edit, button_delete, button_save, button_cancel, button_find,
                              button_Ok})
        b->hide();
    Button_Print->setText(u8("打印[F11]"));
    button_close->setText(u8("关闭[F12]"));
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };

    auto *head = new QVBoxLayout(Panel3);
    head->setContentsMargins(4, 2, 4, 2);
    TitleLabel = new TQX3DLabel(Panel3);
    TitleLabel->setObjectName(QStringLiteral("QX3DLabel1"));
    TitleLabel->SetAlignment(Qt::AlignCenter);
    head->addWidget(TitleLabel, 0, Qt::AlignCenter);
    Panel4 = new QLabel(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(Panel4);

    Query->SetCachedUpdates(false);
    auto text = [this](const char *name, int size) { Query->AddField(latin(name), ftString, size); };
    auto date = [this](const char *name) { Query->AddField(latin(name), ftDate, 0); };
    // Makes a field whose text comes from another data set. The key has the same name on both
    // sides, and so has the result: INTO_TYPE_NAME shows the name from the type row with the
    // line's INTO_TYPE_ID. The data set itself is attached in FormShow.
    auto lookup = [this](const char *name, const char *key) {
        TField *f = Query->AddField(latin(name), ftString, 50, fkLookup);
        f->SetKeyFields(latin(key));
        f->SetLookupKeyFields(latin(key));
        f->SetLookupResultField(latin(name));
    };
    // STATUS and BILL_TYPE must be created first: ArrangeLineFields fills places from 2 onwards
    // and counts on these two holding 0 and 1.
    text("STATUS", 10);
    text("BILL_TYPE", 10);
    text("BILL_ID", 20);
    date("BILL_DATE");
    lookup("INTO_TYPE_NAME", "INTO_TYPE_ID");
    text("BILL_EMPLOYEE_NAME", 20);
    for (const char *f : {"BILL_TEXT_FIELD1", "BILL_TEXT_FIELD2", "BILL_TEXT_FIELD3"})
        text(f, 50);
    text("BILL_TEXT_FIELD4", 160);
    date("BILL_DATE_FIELD1");
    date("BILL_DATE_FIELD2");
    lookup("ENDPRODUCT_TYPE_NAME", "ENDPRODUCT_TYPE_ID");
    for (const char *f : {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD"})
        text(f, 50);
    text("ENDPRODUCT_UNIT", 10);
    // Created in the order of kValueFields, the same order in which ArrangeLineFields later moves
    // them as a block.
    for (const char *f : kValueFields)
        Query->AddField(latin(f), ftFloat, 0);
    text("DETAIL_TEXT_FIELD1", 50);
    text("DETAIL_TEXT_FIELD2", 50);
    date("DETAIL_DATE_FIELD1");
    Query->AddField(QStringLiteral("DETAIL_NUMBER_FIELD1"), ftFloat, 0);
    Query->AddField(QStringLiteral("DETAIL_NUMBER_FIELD2"), ftFloat, 0);
    text("DETAIL_TEXT_NOTE", 160);
    // The record and type ids come last; the two type ids are the keys the lookup fields read.
    for (const char *f : {"BILL_RECORD_ID", "INTO_TYPE_ID", "ENDPRODUCT_TYPE_ID"})
        text(f, 16);

    // The layout key, column order kept, the ledger period's movement list shares.
    SetUpListGrid(DBGrid, Query, QStringLiteral("ShowIntoOutEndproductForm"),
                  QStringLiteral("SYS_SHOW_INTO_OUT_TABLE"));
    DBGrid->HasFieldOrder = true;
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        DBGridApplyCellAttr(canvas, state);
    };
}

TShowNewIntoOutEndproductForm::~TShowNewIntoOutEndproductForm() = default;

// The print button follows the right on each show, while the rest runs once. The flag goes up
// before the work, so a show after a failure does not repeat it.
void TShowNewIntoOutEndproductForm::FormShow()
{
    TQXAppPopForm::FormShow();
    Button_Print->setEnabled(Rights.Print);
    TitleLabel->setFixedWidth(775);
    if (m_shown)
        return;
    m_shown = true;
    ArrangeLineFields();
    SetUpLineColumns();
    // The lookups need their data sets before OpenLineList loads the rows that use them.
    Query->FieldByName(QStringLiteral("INTO_TYPE_NAME"))->SetLookupDataSet(IntoTypeTable);
    Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_NAME"))->SetLookupDataSet(ProductTypeTable);
    OpenLineList();
}

// STATUS and BILL_TYPE first, the header layout's fields, the line layout's with the
// fourteen figures at the quantity's place, the line note last.
void TShowNewIntoOutEndproductForm::ArrangeLineFields()
{
    // The fields are rearranged on a closed data set; OpenLineList opens it again.
    Query->CloseData();
    for (int i = 1; i < Query->FieldCount(); ++i)
        Query->Fields(i)->SetVisible(false);
    const int last = Query->FieldCount() - 1;
    // The next free place. It advances just when a layout row finds its field, so unknown names
    // leave no gap: BILL_ID and BILL_DATE as the first two rows take 2 and 3, and the line fields
    // go on from 4.
    int at = 2;
    for (const TFieldConfigRow &row : rowsOf(MasterFieldTable))
        if (TField *f = Query->FindField(row.FieldName))
            Query->MoveField(f, std::min(at++, last));
    int group = -1;
    for (const TFieldConfigRow &row : rowsOf(DetailFieldTable)) {
        // No field is called DETAIL_NUMBER; the row merely marks where the figures belong. The
        // place before it is remembered, so with 12 as the next free place group becomes 11.
        if (row.FieldName == QLatin1String("DETAIL_NUMBER"))
            group = at - 1;
        for (int i = 0; i < Query->FieldCount(); ++i) {
            TField *f = Query->Fields(i);
            // The walk stops at the note for whichever row is being placed. A row without a field,
            // such as DETAIL_NUMBER, gets this far too, and the note moves to the end without
            // using up a place.
            if (f->FieldName() == QLatin1String("DETAIL_TEXT_NOTE")) {
                Query->MoveField(f, last);
                break;
            }
            if (f->FieldName() == row.FieldName) {
                Query->MoveField(f, std::min(at++, last));
                break;
            }
        }
    }
    // Done after the line fields, so the block pushes back those that took places behind the
    // quantity. With group 11 the fourteen figures land on 12 to 25. Without a DETAIL_NUMBER row
    // group is still -1 and they stay where they are.
    if (group >= 0) {
        int to = group;
        for (const char *name : kValueFields)
            Query->MoveField(Query->FieldByName(latin(name)), std::min(++to, last));
    }
    Query->Fields(0)->SetVisible(true);
}

// Has one builder derive columns, print fields and sort choices from the layouts. It must run
// before OpenLineList, which offers the sort choices and reads footers of these columns.
void TShowNewIntoOutEndproductForm::SetUpLineColumns()
{
    TLineQueryLayouts layouts;
    layouts.Master = rowsOf(MasterFieldTable);
    layouts.Detail = rowsOf(DetailFieldTable);
    layouts.LedgerMoney = FinancialFormat;
    layouts.DateDescending = DateDescending;
    const TBillListColumns columns = BuildLineQueryColumns(InOutFigureLineColumns(), layouts);
    FieldsData = columns.Fields;
    PrintFields = columns.ListPrint;
    SortCaptions = columns.SortCaptions;
    SortFields = columns.SortItems;
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
}

// Settles the order, loads the rows and writes the totals line. An order already present in
// LineOrder is used as it is, without asking.
void TShowNewIntoOutEndproductForm::OpenLineList()
{
    // The choice is offered from two captions up, since a single one leaves nothing to choose.
    if (LineOrder.isEmpty() && SortCaptions.size() >= 2)
        SelectSortOrder(SortCaptions, SortFields, QString(), LineOrder, u8("排序方式选择"),
                        SortColumns(FieldsData));
    // Applies when no choice was offered or none was made. The leading space matters, because the
    // text is joined straight onto the condition.
    if (LineOrder.isEmpty())
        LineOrder = QStringLiteral(" ORDER BY B.BILL_DATE,B.BILL_ID,A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME");
    Query->CloseData();
    Query->SetStatement(TSqlCondition(LineSql.sql() + LineOrder, LineSql.values()));
    Query->OpenData();
    // Reads a column's total back from the grid's footer text, so it has to follow OpenData and
    // depends on the column having a footer.
    auto sum = [this](const char *field) {
        return StrToMoney(GetGridColumnValue(TListGridFooters(DBGrid), latin(field)));
    };
    // Footers of 30 in and 42 out show -12.
    QString totals = u8("入出库合计: ") + general(sum("DETAIL_INTO_NUMBER") - sum("DETAIL_OUT_NUMBER"));
    if (!EndProductFieldCaption(QStringLiteral("ENDPRODUCT_NUMBER_NEW")).isEmpty())
        totals += QString(10, QLatin1Char(' ')) +
                  general(sum("DETAIL_INTO_NUMBER_NEW") - sum("DETAIL_OUT_NUMBER_NEW"));
    Panel4->setText(totals);
}

// Colours a row by its bill's status and kind, with the colours of the in/out bill list.
void TShowNewIntoOutEndproductForm::DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state)
{
    // Painting can ask for a row outside the loaded ones or come while the query is closed; such
    // cells keep their look.
    if (!Query->Active() || state.Row < 0 || state.Row >= Query->ViewRowCount())
        return;
    // Reads the row being painted, which need not be the current one.
    auto text = [this, &state](const char *f) {
        return Query->RowText(state.Row, Query->FieldByName(latin(f)), false);
    };
    ColourBillRow(InOutBillListMember(), text("STATUS").trimmed(), text("BILL_TYPE").trimmed(), 0, false,
                  state.Selected, canvas);
}

// Report name, caption and binding key equal those of the ledger period's list; the template table
// comes from the member, so members can keep their templates apart.
void TShowNewIntoOutEndproductForm::Button_PrintClick(QObject *)
{
    if (!Rights.Print || !Query->Active())
        return;
    TListPrint print{QStringLiteral("ShowIntoOutEndproductForm"), u8("设置产品入出库明细(报表模版)"),
                     objectName(), u8("产品入出库明细"), PrintFields, Rights, Query, DBGrid, RunPrintChooser};
    print.BindingKey = QStringLiteral("D");
    print.TemplateTable = Member.TemplateTable;
    print.NumberRows = true;
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBER")};
    PrintList(print);
}

// The four data sets are declared before the window on purpose: locals are destroyed in reverse
// order, so the window, which holds plain pointers to them, goes first.
void ShowInOutLines(const TInOutLineListMember &member, const TInOutLinesRequest &request)
{
    auto open = [](const char *sql) { return OpenSql(QStringLiteral("ZIVavuRiroRizi"), QString::fromUtf8(sql)); };
    const std::unique_ptr<TQuery> master = open("SELECT  *  FROM  SYS_INTO_OUT_MASTER_FIELD_TABLE  ORDER BY FIELD_ORDER");
    const std::unique_ptr<TQuery> detail = open("SELECT  *  FROM  SYS_INTO_OUT_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER");
    const std::unique_ptr<TQuery> productTypes =
        open("SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE");
    const std::unique_ptr<TQuery> intoTypes = open("SELECT  *  FROM  QX_INTO_TYPE_TABLE");
    TShowNewIntoOutEndproductForm window(member, nullptr);
    // Everything from here to exec must be in place beforehand, as the first show reads it.
    window.LineSql = InOutLinesStatement(request.Condition);
    window.MasterFieldTable = master.get();
    window.DetailFieldTable = detail.get();
    window.ProductTypeTable = productTypes.get();
    window.IntoTypeTable = intoTypes.get();
    window.TitleLabel->SetCaption(request.Title);
    window.Rights.Print = request.PrintRight;
    window.raise();
    window.exec();
}
