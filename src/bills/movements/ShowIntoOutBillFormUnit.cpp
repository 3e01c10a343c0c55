/*
 * Shows a selected set of bills in a modal list, from which the lines of a bill, its payments or a
 * print can be opened. The Show functions at the end open the layout datasets, hand them to the
 * window with a statement and the print right, and run it. On its first show the window defines
 * the fields, builds the columns and then opens the query. A TBillViewListMember holds what
 * differs between in/out, purchase and sale lists, and the windows for a bill and its payments are
 * reached through openers installed for each family.
 */
#include "bills/movements/ShowIntoOutBillFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "bills/lists/BillListFormUnit.h"
#include "bills/lists/BillListMemberUnit.h"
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

// Reads a layout dataset, opening it first if needed and leaving it open. Null gives no rows, so a
// list without such a layout, as the in/out list is without a partner layout, needs no case of its
// own.
std::vector<TFieldConfigRow> rowsOf(TDataSet *rows)
{
    if (!rows)
        return {};
    if (!rows->Active())
        rows->Open();
    return ReadFieldRows(rows);
}

// The slot for a family's bill window. A local static is built on first use, so an opener can be
// installed while the program loads, whatever order the units start in. The family's value is the
// index and must stay within 0 to 2; a slot nobody filled holds an empty function.
TInOutBillViewOpener &installedOpener(TBillFamily family)
{
    static TInOutBillViewOpener openers[3];
    return openers[int(family)];
}

// Kept apart from the bill openers, so a family can have a bill window and no payments list.
TBillPaymentListOpener &installedPaymentList(TBillFamily family)
{
    static TBillPaymentListOpener openers[3];
    return openers[int(family)];
}

// The settings the purchase and sale lists share. The form name of the bill member serves both as
// object name and as the name for the grid layout.
TBillViewListMember partnerView(const TBillListMember &(*bills)(), const char *payments)
{
    TBillViewListMember m;
    m.Bills = bills;
    m.ObjectName = bills().FormName;
    m.Caption = bills().Caption;
    m.GridFormName = bills().FormName;
    m.GridLayoutTable = bills().GridLayoutTable;
    // The leading space matters, as the clause is joined straight onto the statement. The prefix A
    // is the one PartnerBillsStatement puts before its column; the in/out statement has no alias
    // and its default order no prefix.
    m.DefaultOrder = QStringLiteral(" ORDER BY A.BILL_DATE,A.BILL_ID");
    m.PaymentsCaption = u8(payments);
    m.DetailOnF3 = true;
    m.GridColours = true;
    return m;
}

} // namespace

// The condition must not be empty, as WHERE is written in any case. No order is added here;
// OpenBillList appends it.
TSqlCondition IntoOutBillsStatement(const TSqlCondition &condition)
{
    return TSqlCondition(QStringLiteral("SELECT * FROM QX_ENDPRODUCT_MASTER_TABLE WHERE ") + condition.sql(),
                         condition.values());
}

// A blank find leaves the type condition alone with its single value. Otherwise the find's values
// follow the type id, in the order of the question marks.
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

const TBillViewListMember &InOutBillViewList()
{
    static const TBillViewListMember m = [] {
        TBillViewListMember v;
        v.Bills = &InOutBillListMember;
        v.ObjectName = QStringLiteral("ShowIntoOutBillForm");
        v.Caption = u8("产品入出库单据显示窗口");
        // The grid layout goes under another name than the window's own ObjectName, so changing
        // one does not change the other.
        v.GridFormName = QStringLiteral("ShowProviderStockForm");
        v.GridLayoutTable = QStringLiteral("SYS_SHOW_INTO_OUT_TABLE");
        v.HidesBillType = true;
        v.DefaultOrder = QStringLiteral(" ORDER BY BILL_DATE,BILL_ID");
        v.NumberRows = false;
        return v;
    }();
    return m;
}

const TBillViewListMember &PurchaseBillViewList()
{
    static const TBillViewListMember m = partnerView(&ProviderPurchaseBillViewMember, "付款明细");
    return m;
}

const TBillViewListMember &SaleBillViewList()
{
    static const TBillViewListMember m = partnerView(&ClientSaleBillViewMember, "收款明细");
    return m;
}

void InstallBillViewOpener(TBillFamily family, TInOutBillViewOpener opener)
{
    installedOpener(family) = std::move(opener);
}

// Gives the slot itself, which is empty until an opener is installed; callers test it before the
// call.
const TInOutBillViewOpener &BillViewOpener(TBillFamily family)
{
    return installedOpener(family);
}

void InstallInOutBillViewOpener(TInOutBillViewOpener opener)
{
    InstallBillViewOpener(TBillFamily::InOut, std::move(opener));
}

const TInOutBillViewOpener &InOutBillViewOpener()
{
    return BillViewOpener(TBillFamily::InOut);
}

void InstallBillPaymentListOpener(TBillFamily family, TBillPaymentListOpener opener)
{
    installedPaymentList(family) = std::move(opener);
}

const TBillPaymentListOpener &BillPaymentListOpener(TBillFamily family)
{
    return installedPaymentList(family);
}

TShowIntoOutBillForm::TShowIntoOutBillForm(QWidget *owner) : TShowIntoOutBillForm(InOutBillViewList(), owner) {}

// Builds the controls only. The callers attach the datasets, the statement and the print right
// after construction, so work that needs them waits for FormShow.
TShowIntoOutBillForm::TShowIntoOutBillForm(const TBillViewListMember &member, QWidget *owner)
    : TQXAppPopForm(owner), Member(member), Bills(member.Bills())
{
    setObjectName(member.ObjectName);
    setWindowTitle(member.Caption);
    setFixedSize(790, 450);
    for (TQXPanelButton *b : {button_add, button_edit, button_delete, button_save, button_cancel, button_find,
                              button_Ok})
        b->hide();
    Button_Print->setText(u8("打印[F11]"));
    button_close->setText(u8("关闭[F12]"));
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    Button_Detail = AddButton(QStringLiteral("Button_Detail"), u8("单据明细"), true,
                              [this](QObject *s) { button_OkClick(s); });
    // Stays null in a list without a payments caption; the key table below and FormShow both test
    // for that.
    Button_Payments = nullptr;
    if (!member.PaymentsCaption.isEmpty())
        Button_Payments = AddButton(QStringLiteral("Button_Payments"), member.PaymentsCaption, true,
                                    [this](QObject *) { Button_PaymentsClick(); });
    // The keys of the hidden 确定 and 新增 go to the bill detail and the payments (a key
    // runs only a shown, enabled button).
    for (auto &[key, button] : Keys) {
        // The binding is a reference, so the base's key table is changed in place. Without a
        // payments button F5 keeps the button it had.
        if (key == Qt::Key_F3 && member.DetailOnF3)
            button = Button_Detail;
        else if (key == Qt::Key_F5 && Button_Payments)
            button = Button_Payments;
    }
    // The list never looks its rights up: add as the base leaves it, print from the opener.
    Rights.Add = true;

    auto *head = new QVBoxLayout(Panel3);
    head->setContentsMargins(4, 2, 4, 2);
    QX3DLabel1 = new TQX3DLabel(Panel3);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    head->addWidget(QX3DLabel1, 0, Qt::AlignCenter);

    Query->SetCachedUpdates(false);
    SetUpListGrid(DBGrid, Query, member.GridFormName, member.GridLayoutTable);
    if (member.GridColours)
        ApplyBillListGridColours(Bills, *DBGrid);
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        DBGridApplyCellAttr(canvas, state);
    };
}

TShowIntoOutBillForm::~TShowIntoOutBillForm() = default;

// The order of the steps counts: the layout rows are read first, the fields are defined from them,
// the columns are built on the fields, and the query opens last.
void TShowIntoOutBillForm::FormShow()
{
    TQXAppPopForm::FormShow();
    // The rights and openers are applied on every show, after the base has run, so these states
    // have the last word.
    Button_Print->setEnabled(Rights.Print);
    Button_Detail->setEnabled(bool(BillViewOpener(Bills.Family)));
    QX3DLabel1->setFixedWidth(775);
    // A window hidden and shown again keeps its fields, its sort order and its rows.
    if (m_shown)
        return;
    m_shown = true;
    Layouts = TBillListLayouts();
    Layouts.Master = rowsOf(MasterFieldTable);
    Layouts.Detail = rowsOf(DetailFieldTable);
    Layouts.Partner = rowsOf(PartnerFieldTable);
    // PaymentMode may be an empty function, so it is tested before the call; without it the list
    // has no payments.
    Layouts.Payments = Bills.PaymentMode && Bills.PaymentMode() != 0;
    Layouts.LedgerMoney = FinancialFormat;
    Layouts.DateDescending = false; // a sort choice names the field as it is: ascending
    if (Button_Payments) {
        // The button exists by the member's caption but shows only in payment mode, and works only
        // if the family has a payments opener.
        Button_Payments->setVisible(Layouts.Payments);
        Button_Payments->setEnabled(Layouts.Payments && bool(BillPaymentListOpener(Bills.Family)));
    }
    // The tree's names are looked up in the opener's rows; the calculated amounts are
    // calculated as the management window calculates them.
    DefineBillListFields(Bills, *Query, TreeTable, TBillListSettings::Load(Bills), Layouts);
    // Taken after the fields are defined, so the names include those just added. The arranging and
    // the columns below both receive them through Layouts.
    Layouts.QueryFields = Query->FieldNames();
    ArrangeHeaderFields();
    SetUpHeaderColumns();
    OpenBillList();
}

void TShowIntoOutBillForm::ArrangeHeaderFields()
{
    ArrangeBillListFields(Bills, Layouts, *Query);
}

void TShowIntoOutBillForm::SetUpHeaderColumns()
{
    Columns = BuildBillListColumns(Bills, Layouts);
    // The kind has a description but no column here.
    if (Member.HidesBillType)
        for (TFieldsData &d : Columns.Fields)
            if (d.FieldName == QLatin1String("BILL_TYPE"))
                d.Visible = false;
    // The query and the grid get the same descriptions, after the hiding above, so both agree on
    // what is visible.
    Query->SetFieldsData(Columns.Fields);
    DBGrid->SetFieldsData(Columns.Fields);
}

// Asks for a sort order if none is set yet and there are at least two to choose from. If the
// clause is still empty after that, the member's default applies. The clause is kept, so a later
// call does not ask again.
void TShowIntoOutBillForm::OpenBillList()
{
    if (OrderClause.isEmpty() && Columns.SortCaptions.size() >= 2)
        SelectSortOrder(Columns.SortCaptions, Columns.SortItems, QString(), OrderClause, u8("排序方式选择"),
                        SortColumns(Columns.Fields));
    if (OrderClause.isEmpty())
        OrderClause = Member.DefaultOrder;
    Query->CloseData();
    // The order is plain text without question marks, so the values of the statement stay as they
    // were.
    Query->SetStatement(TSqlCondition(BillSql.sql() + OrderClause, BillSql.values()));
    Query->OpenData();
}

// The grid can paint while the query is closed or for rows beyond its last one, and such cells
// keep their look. The texts are read by row number, so painting does not depend on the current
// record.
void TShowIntoOutBillForm::DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state)
{
    if (!Query->Active() || state.Row < 0 || state.Row >= Query->ViewRowCount())
        return;
    auto text = [this, &state](const char *f) {
        return Query->RowText(state.Row, Query->FieldByName(QString::fromLatin1(f)), false).trimmed();
    };
    // An in/out bill has no partner and thus no owed field to read, so its amount counts as 0.
    const double owed = Bills.HasPartner() ? StrToMoney(text(qPrintable(Bills.Owe))) : 0;
    ColourBillRow(Bills, text("STATUS"), text("BILL_TYPE"), owed, Layouts.Payments, state.Selected, canvas);
}

void TShowIntoOutBillForm::Button_PrintClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    // The bill list's print with the list's own export: a column per print field, totals
    // under the money and bill-quantity columns.
    TListPrint print = BillListPrint(nullptr, Bills, *Query, Columns, DBGrid, Rights);
    // Set after BillListPrint has filled the print and before PrintList reads it, so the member's
    // choices replace what was there.
    print.NumberRows = Member.NumberRows;
    print.ExportColumnLimit = Member.ExportColumnLimit;
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("BILL_NUMBER")};
    PrintList(print);
}

// Runs from the detail button and, where the member asks for it, from F3. The open query itself is
// handed on, so the bill window works on this list's own rows. Without an installed opener nothing
// happens.
void TShowIntoOutBillForm::button_OkClick(QObject *)
{
    const TInOutBillViewOpener &open = BillViewOpener(Bills.Family);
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

// The payments belong to the current bill, so an empty list has none to show. The id and the
// partner are read from the current row and passed on as text, with a title made from them.
void TShowIntoOutBillForm::Button_PaymentsClick()
{
    const TBillPaymentListOpener &open = BillPaymentListOpener(Bills.Family);
    if (!open || !Query->Active() || Query->IsEmpty())
        return;
    const ui::TDisabledWhile held(Button_Payments);
    TBillPaymentListOpening opening;
    opening.Owner = this;
    opening.BillRecordId = Query->FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
    opening.PartnerId = Query->FieldByName(Bills.PartnerId())->AsString();
    opening.PartnerName = Query->FieldByName(Bills.PartnerName())->AsString();
    opening.Title = PartnerTitle(Bills, opening.PartnerId, opening.PartnerName);
    opening.PrintRight = Rights.Print;
    open(opening);
}

// The layouts and types are owned here while the window holds bare pointers to them. exec returns
// only when the window closes, so they stay alive as long as it is in use.
void ShowIntoOutBills(const TIntoOutBillsRequest &request)
{
    auto open = [](const char *sql) { return OpenSql(QStringLiteral("ZIVavuRiroRizi"), QString::fromUtf8(sql)); };
    const std::unique_ptr<TQuery> master = open("SELECT  *  FROM  SYS_INTO_OUT_MASTER_FIELD_TABLE  ORDER BY FIELD_ORDER");
    const std::unique_ptr<TQuery> detail = open("SELECT  *  FROM  SYS_INTO_OUT_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER");
    const std::unique_ptr<TQuery> product = open("SELECT  *  FROM  SYS_ENDPRODUCT_FIELD_TABLE  ORDER BY FIELD_ORDER");
    // Handed on closed: the bill display's product card opens it, seeding an empty one.
    product->Close();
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

// The parentheses keep an OR in the find from reaching past the partner. With a record id field
// CLIENT_RECORD_ID and the find "STATUS = ? OR BILL_TYPE = ?", the condition is
// "A.CLIENT_RECORD_ID = ? AND (STATUS = ? OR BILL_TYPE = ?)" with three values, the partner's
// first. The order passed on is empty, as OpenBillList adds it.
TSqlCondition PartnerBillsStatement(const TBillListMember &bills, const TPartnerBillsRequest &request)
{
    QString sql = QStringLiteral("A.") + bills.PartnerRecordId() + QStringLiteral(" = ?");
    QVariantList values{request.PartnerRecordId};
    if (!request.Find.sql().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND (") + request.Find.sql() + QStringLiteral(")");
        values += request.Find.values();
    }
    return BillListStatement(bills, TSqlCondition(sql, values), QString());
}

namespace {

// Window must be constructible from an owner alone and bring its own Bills. It is created first
// because that member names the layout and region tables opened below.
template <class Window>
void showPartnerBills(const TPartnerBillsRequest &request)
{
    Window window(nullptr);
    const TBillListMember &bills = window.Bills;
    // The payment (receipt) layout is seeded with the window, for its payments list.
    SeedBillPaymentLayout(bills.Family);
    // Seeding comes before the queries on the layout tables, so that their rows are there to be
    // read on a fresh installation.
    SeedBillListLayouts(bills);
    auto open = [](const QString &sql) { return OpenSql(QStringLiteral("ZIVavuRiroRizi"), sql); };
    auto layout = [&open](const QString &table) {
        return open(QStringLiteral("SELECT  *  FROM  %1 ORDER BY FIELD_ORDER").arg(table));
    };
    const std::unique_ptr<TQuery> master = layout(bills.MasterLayoutTable);
    const std::unique_ptr<TQuery> detail = layout(bills.DetailLayoutTable);
    const std::unique_ptr<TQuery> partner = layout(bills.PartnerLayoutTable);
    const std::unique_ptr<TQuery> product = layout(QStringLiteral("SYS_ENDPRODUCT_FIELD_TABLE"));
    const std::unique_ptr<TQuery> regions = open(QStringLiteral("SELECT  *  FROM  %1").arg(bills.RegionTable));
    // Everything from here to exec must be set before the window shows, as its first FormShow
    // reads the layouts, the regions and the statement.
    window.BillSql = PartnerBillsStatement(bills, request);
    window.MasterFieldTable = master.get();
    window.DetailFieldTable = detail.get();
    window.PartnerFieldTable = partner.get();
    window.ProductFieldTable = product.get();
    window.TreeTable = regions.get();
    window.QX3DLabel1->SetCaption(PartnerTitle(bills, request.PartnerId, request.PartnerName));
    window.Rights.Print = request.PrintRight;
    ForceFocus(&window);
    window.exec();
}

} // namespace

// The window type settles the bill family, so the request carries only the partner, the find and
// the print right.
void ShowProviderPurchaseBills(const TPartnerBillsRequest &request)
{
    showPartnerBills<TShowProviderStockForm>(request);
}

// The partner ids in the request must be those of a client here, as they are compared with the
// sale member's partner field.
void ShowClientSaleBills(const TPartnerBillsRequest &request)
{
    showPartnerBills<TShowClientSellForm>(request);
}
