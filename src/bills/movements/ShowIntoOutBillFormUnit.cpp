#include "bills/movements/ShowIntoOutBillFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "bills/lists/BillListFormUnit.h"
#include "bills/lists/BillListRulesUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "registers/fields/FieldConfigUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QBoxLayout>
#include <memory>

namespace {

const TBillListMember &member()
{
    return InOutBillListMember();
}

std::vector<TFieldConfigRow> rowsOf(TDataSet *rows)
{
    if (!rows)
        return {};
    if (!rows->Active())
        rows->Open();
    return ReadFieldRows(rows);
}

TInOutBillViewOpener &installedOpener()
{
    static TInOutBillViewOpener opener;
    return opener;
}

} // namespace

TSqlCondition IntoOutBillsStatement(const TSqlCondition &condition)
{
    return TSqlCondition(QStringLiteral("SELECT * FROM QX_ENDPRODUCT_MASTER_TABLE WHERE ") + condition.sql(),
                         condition.values());
}

TSqlCondition IntoTypeBillsCondition(const QString &intoTypeId, const TSqlCondition &find)
{
    QString sql = QStringLiteral("INTO_TYPE_ID = ?");
    QVariantList values{intoTypeId};
    if (!find.sql().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + find.sql();
        values += find.values();
    }
    return TSqlCondition(sql, values);
}

void InstallInOutBillViewOpener(TInOutBillViewOpener opener)
{
    installedOpener() = std::move(opener);
}

const TInOutBillViewOpener &InOutBillViewOpener()
{
    return installedOpener();
}

TShowIntoOutBillForm::TShowIntoOutBillForm(QWidget *owner) : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("ShowIntoOutBillForm"));
    setWindowTitle(u8("产品入出库单据显示窗口"));
    setFixedSize(790, 450);
    for (TQXPanelButton *b : {button_add, button_edit, button_delete, button_save, button_cancel, button_find,
                              button_Ok})
        b->hide();
    Button_Print->setText(u8("打印[F11]"));
    button_close->setText(u8("关闭[F12]"));
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    // The bill detail has no key of its own (F3 stays with the hidden 确定).
    Button_Detail = AddButton(QStringLiteral("Button_Detail"), u8("单据明细"), true,
                              [this](QObject *s) { button_OkClick(s); });
    // The list never looks its rights up: add as the base leaves it, print from the opener.
    Rights.Add = true;

    auto *head = new QVBoxLayout(Panel3);
    head->setContentsMargins(4, 2, 4, 2);
    QX3DLabel1 = new TQX3DLabel(Panel3);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    head->addWidget(QX3DLabel1, 0, Qt::AlignCenter);

    Query->SetCachedUpdates(false);
    SetUpListGrid(DBGrid, Query, QStringLiteral("ShowProviderStockForm"), QStringLiteral("SYS_SHOW_INTO_OUT_TABLE"));
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        DBGridApplyCellAttr(canvas, state);
    };
}

TShowIntoOutBillForm::~TShowIntoOutBillForm() = default;

void TShowIntoOutBillForm::FormShow()
{
    TQXAppPopForm::FormShow();
    Button_Print->setEnabled(Rights.Print);
    Button_Detail->setEnabled(bool(InOutBillViewOpener()));
    QX3DLabel1->setFixedWidth(775);
    if (m_shown)
        return;
    m_shown = true;
    Layouts = TBillListLayouts();
    Layouts.Master = rowsOf(MasterFieldTable);
    Layouts.Detail = rowsOf(DetailFieldTable);
    Layouts.Payments = false;
    Layouts.LedgerMoney = FinancialFormat;
    Layouts.DateDescending = false; // a sort choice names the field as it is
    // The in/out types' names are looked up in the opener's rows; the kind's amounts are
    // calculated as the management window calculates them.
    DefineBillListFields(member(), *Query, IntoTypeTable, TBillListSettings::Load(member()), Layouts);
    Layouts.QueryFields = Query->FieldNames();
    ArrangeHeaderFields();
    SetUpHeaderColumns();
    OpenBillList();
}

void TShowIntoOutBillForm::ArrangeHeaderFields()
{
    ArrangeBillListFields(member(), Layouts, *Query);
}

void TShowIntoOutBillForm::SetUpHeaderColumns()
{
    Columns = BuildBillListColumns(member(), Layouts);
    // The kind has a description but no column here.
    for (TFieldsData &d : Columns.Fields)
        if (d.FieldName == QLatin1String("BILL_TYPE"))
            d.Visible = false;
    Query->SetFieldsData(Columns.Fields);
    DBGrid->SetFieldsData(Columns.Fields);
}

void TShowIntoOutBillForm::OpenBillList()
{
    if (OrderClause.isEmpty() && Columns.SortCaptions.size() >= 2)
        SelectSortOrder(Columns.SortCaptions, Columns.SortItems, QString(), OrderClause, u8("排序方式选择"),
                        SortColumns(Columns.Fields));
    if (OrderClause.isEmpty())
        OrderClause = QStringLiteral(" ORDER BY BILL_DATE,BILL_ID");
    Query->CloseData();
    Query->SetStatement(TSqlCondition(BillSql.sql() + OrderClause, BillSql.values()));
    Query->OpenData();
}

void TShowIntoOutBillForm::DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state)
{
    if (!Query->Active() || state.Row < 0 || state.Row >= Query->ViewRowCount())
        return;
    auto text = [this, &state](const char *f) {
        return Query->RowText(state.Row, Query->FieldByName(QString::fromLatin1(f)), false).trimmed();
    };
    ColourBillRow(member(), text("STATUS"), text("BILL_TYPE"), 0, false, state.Selected, canvas);
}

void TShowIntoOutBillForm::Button_PrintClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    // The in/out bill list's print with its own export: no "序号" column, a column per print
    // field, totals under the money and bill-quantity columns.
    TListPrint print = BillListPrint(nullptr, member(), *Query, Columns, DBGrid, Rights);
    print.NumberRows = false;
    print.ExportColumnLimit = 0;
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("BILL_NUMBER")};
    PrintList(print);
}

void TShowIntoOutBillForm::button_OkClick(QObject *)
{
    const TInOutBillViewOpener &open = InOutBillViewOpener();
    if (!open || !Query->Active())
        return;
    // The button stays disabled while the bill is shown, also when the window fails.
    const ui::TDisabledWhile held(Button_Detail);
    TInOutBillViewOpening opening;
    opening.Owner = this;
    opening.Bills = Query;
    opening.Rights = Rights;
    opening.DetailFieldTable = DetailFieldTable;
    opening.MasterFieldTable = MasterFieldTable;
    opening.ProductFieldTable = ProductFieldTable;
    opening.BillPrintFields = Columns.BillPrint;
    open(opening);
}

void ShowIntoOutBills(const TIntoOutBillsRequest &request)
{
    auto open = [](const char *sql) { return OpenSql(QStringLiteral("ZIVavuRiroRizi"), QString::fromUtf8(sql)); };
    const std::unique_ptr<TQuery> master = open("SELECT  *  FROM  SYS_INTO_OUT_MASTER_FIELD_TABLE  ORDER BY FIELD_ORDER");
    const std::unique_ptr<TQuery> detail = open("SELECT  *  FROM  SYS_INTO_OUT_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER");
    const std::unique_ptr<TQuery> product = open("SELECT  *  FROM  SYS_ENDPRODUCT_FIELD_TABLE  ORDER BY FIELD_ORDER");
    const std::unique_ptr<TQuery> types = open("SELECT  *  FROM  QX_INTO_TYPE_TABLE");
    TShowIntoOutBillForm window(nullptr);
    window.BillSql = IntoOutBillsStatement(request.Condition);
    window.MasterFieldTable = master.get();
    window.DetailFieldTable = detail.get();
    window.ProductFieldTable = product.get();
    window.IntoTypeTable = types.get();
    window.QX3DLabel1->SetCaption(request.Title);
    window.Rights.Print = request.PrintRight;
    ForceFocus(&window);
    window.exec();
}
