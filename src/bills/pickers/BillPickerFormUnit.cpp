/*
 * Runs one bill picker for two families, purchases and sales, whose differences sit in a
 * TBillPickerMember. The constructor creates the query's fields before the opener has set
 * anything; FormShow then loads the layouts, orders the fields, derives the column descriptions
 * and opens the list. ReloadList puts the bill statement together from BaseStatement, the find
 * condition and the sort clause, and a new search goes through it too. QueryCalcFields fills the
 * computed amounts that the row colours then use. OK leaves the query open, because the opener
 * reads the chosen bill from its current row.
 */
#include "bills/pickers/BillPickerFormUnit.h"
#include "bills/pickers/ShowProviderStockFindFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "report/chooser/ListPrintUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QColor>

namespace {

// The field type is guessed from the column's name, dates first: BILL_DATE gives a date,
// BILL_STOCK_PAY_MONEY a float, and a name without these marks, such as BILL_ID, text.
TFieldType typeOf(const QString &column)
{
    if (column.endsWith(QLatin1String("_DATE")) || column.contains(QLatin1String("_DATE_FIELD")))
        return ftDate;
    if (column.contains(QLatin1String("_MONEY")) || column.contains(QLatin1String("_NUMBER_FIELD")))
        return ftFloat;
    return ftString;
}

} // namespace

const TBillPickerMember &PurchaseBillPickerMember()
{
    // The values are matched to TBillPickerMember by position, so a member added there must be
    // added here at the same place. The object is static because the form keeps a reference to it.
    static const TBillPickerMember m{
        [](bool) -> const TBillListMember & { return PurchaseBillListMember(); },
        QStringLiteral("ShowProviderStockFindForm"),
        u8("产品采购单据显示窗口"),
        QStringLiteral("ShowProviderStockForm"),
        QStringLiteral("SYS_SHOW_STOCK_PROVIDER_TABLE"),
        u8("采购单据"),
        u8("产品采购单据"),
        QStringLiteral("ShowProviderStockFindForm"),
        u8("设置产品采购单据资料(报表模版)"),
        u8("厂商产品采购单据资料"),
        QStringLiteral("SYS_PRINT_STOCK_ENDPRODUCT_TABLE")};
    return m;
}

// The receipt windows' picker neither prints nor keeps the receipt layout.
const TBillPickerMember &SaleBillPickerMember()
{
    // The four empty values are the print settings; the empty PrintKey among them is what turns
    // printing off.
    static const TBillPickerMember m{
        [](bool oneClient) -> const TBillListMember & {
            return oneClient ? ClientSaleBillListMember() : SaleBillListMember();
        },
        QStringLiteral("ShowClientSellFindForm"),
        u8("产品销售单据显示窗口"),
        QStringLiteral("ShowClientStockForm"),
        QStringLiteral("SYS_SHOW_SELL_CLIENT_TABLE"),
        u8("产品销售单据"),
        u8("产品销售单据"),
        {}, {}, {}, {}};
    return m;
}

// The text ends inside the WHERE clause with a blank, so that ReloadList can append a further
// condition or the sort clause. Payable 100 with nothing paid leaves 100 and is offered; 100 paid
// in full leaves 0 and is not; 120 paid leaves -20 and is offered, since the test is for a
// difference and not for a positive rest.
TSqlCondition UnpaidPurchaseBills(const QString &providerRecordId)
{
    // An empty paid amount counts as 0, so a bill never paid is offered as well.
    QString text = QStringLiteral(
        "SELECT A.*,B.PROVIDER_ID,B.PROVIDER_NAME FROM QX_STOCK_MASTER_TABLE A,QX_PROVIDER_TABLE B "
        "WHERE A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID AND "
        "((COALESCE(A.BILL_STTAX_SHOULD_MONEY, 0) - COALESCE(A.BILL_STOCK_PAY_MONEY, 0)) <> 0) ");
    if (providerRecordId.isEmpty())
        return TSqlCondition(text);
    return TSqlCondition(text + QStringLiteral("AND A.PROVIDER_RECORD_ID = ? "), {providerRecordId});
}

TBillPickerForm::TBillPickerForm(const TBillPickerMember &member, QWidget *owner)
    : TQXAppPopForm(owner), Member(member)
{
    // Both lists of a family share the bill header's columns.
    const TBillListMember &m = list();
    setObjectName(member.ObjectName);
    setWindowTitle(member.Caption);
    setFixedSize(790, 450);
    for (TQXPanelButton *b : {button_add, button_edit, button_delete, button_save, button_cancel, Button_Print})
        b->hide();
    button_find->setText(u8("查找[F10]"));
    button_Ok->setText(u8("确认[F3]"));
    button_close->setText(u8("关闭[F12]"));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    // A picker that prints answers F11 without a print button (while the print right holds).
    Button_Print->KeyWhileHidden = !member.PrintKey.isEmpty();
    // No title band: the grid fills the window above find, OK and close in a strip of 39 pixels.
    Panel3->hide();
    ButtonPlaces.PanelHeight = 39;
    // The left edges become 277, 353 and 429.
    int left = 277;
    for (QWidget *b : {button_find, button_Ok, button_close}) {
        ButtonPlaces.Set(b, left, 6);
        left += 76;
    }

    // QueryCalcFields rounds the owed amount with these two values, so they have to be read before
    // the list opens.
    GetMoneyDecimals(member.MoneyDecimalsKey, MoneyDecimals, MoneyRoundRule);

    // The bill header's columns, the partner's number and name of the join, the owed amount
    // and the shown-positive amounts computed per row, the region name looked up.
    Query->SetCachedUpdates(false);
    // The statement joins only the partner's number and name.
    for (const QString &c : m.HeaderColumns())
        if (c != m.PartnerRelation() && c != m.PartnerPhone() && c != m.PartnerAddress())
            Query->AddField(c, typeOf(c), typeOf(c) == ftString ? 160 : 0);
    // These fields have no column in the statement; QueryCalcFields must set each of them for
    // every row.
    for (const QString &c : {m.Owe, m.NMoney, m.NKickback, m.NShould, m.NTax, m.NTaxShould})
        Query->AddField(c, ftFloat, 0, fkCalculated);
    // The owed field was added behind the header columns, so taking it out does not shift the paid
    // one: with paid at index 9, owed goes to 10.
    Query->MoveField(Query->FieldByName(m.Owe), Query->FieldByName(m.Paid)->Index() + 1);
    // The lookup has no data set yet, as the opener hands over its region list after construction;
    // FormShow connects it.
    TField *region = Query->AddField(m.PartnerRegionName(), ftString, 50, fkLookup);
    region->SetKeyFields(m.PartnerRegionId());
    region->SetLookupKeyFields(m.PartnerRegionId());
    region->SetLookupResultField(m.PartnerRegionName());
    Query->OnCalcFields = [this](TDataSet *) { QueryCalcFields(); };

    SetUpListGrid(DBGrid, Query, member.GridKey, member.GridTable);
    DBGrid->SetFixedColor(ui::fromQColor(QColor(0x46, 0xC2, 0xFF)));
    DBGrid->SetFooterColor(ui::fromQColor(QColor(0xFF, 0xFF, 0x93)));
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                     const TGridDrawState &state) { DBGridApplyCellAttr(canvas, state); };

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = member.FindCaption;
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
}

TBillPickerForm::~TBillPickerForm() = default;

// The order counts: the field arrangement needs the loaded layouts, the descriptions need the
// arranged fields, and the region lookup needs its data set before ReloadList opens the query.
void TBillPickerForm::FormShow()
{
    TQXAppPopForm::FormShow();
    // The layouts of the family's bills, seeded when empty (the bill lists' own defaults).
    SeedBillListLayouts(list());
    Layouts = LoadBillListLayouts(list());
    Layouts.DateDescending = false; // a sort choice names the field as it is: ascending
    if (PartnerFieldQuery && !PartnerFieldQuery->Active())
        PartnerFieldQuery->OpenData();
    ArrangeListFields();
    BuildFieldDescriptions();
    if (!PartnerRegionQuery) {
        // Without the opener's region list the names are read here.
        m_ownRegions = std::make_unique<TQXQuery>(this);
        m_ownRegions->SQL().SetText(QStringLiteral("SELECT  *  FROM  %1").arg(list().RegionTable));
        m_ownRegions->OpenData();
        // Kept in the member, the query outlives this call, and a second show finds the pointer
        // set and does not create another.
        PartnerRegionQuery = m_ownRegions.get();
    }
    Query->FieldByName(list().PartnerRegionName())->SetLookupDataSet(PartnerRegionQuery);
    ReloadList();
}

void TBillPickerForm::ArrangeListFields()
{
    // The fields are rearranged on a closed query; ReloadList opens it again.
    Query->CloseData();
    ArrangeBillListFields(list(), Layouts, *Query);
}

void TBillPickerForm::BuildFieldDescriptions()
{
    // Cleared first so that a repeated show does not list the fields twice. The names are taken in
    // the query's present order, hence after ArrangeListFields.
    Layouts.QueryFields.clear();
    for (int i = 0; i < Query->FieldCount(); ++i)
        Layouts.QueryFields << Query->Fields(i)->FieldName();
    Columns = BuildBillListColumns(list(), Layouts);
    Query->SetFieldsData(Columns.Fields);
    DBGrid->SetFieldsData(Columns.Fields);
    FindFormDialog->SetFields(Columns.Fields);
}

void TBillPickerForm::ReloadList()
{
    // The sort order is asked for while none is set and there is more than one to choose from.
    // Later reloads keep the clause, and without a choice the bills are sorted by date and number.
    if (SortClause.isEmpty() && Columns.SortCaptions.size() > 1)
        SelectSortOrder(Columns.SortCaptions, Columns.SortItems, QString(), SortClause,
                        u8("排序方式选择"), SortColumns(Columns.Fields));
    if (SortClause.isEmpty())
        SortClause = QStringLiteral(" ORDER BY A.BILL_DATE,A.BILL_ID");
    QString text = BaseStatement.sql();
    // Bound values must follow the order of their placeholders: base statement first, find
    // condition second. For one provider's unpaid bills and a search with one value that is the
    // provider's id, then the search value.
    QVariantList values = BaseStatement.values();
    if (!FindCondition.isEmpty()) {
        text += QStringLiteral(" AND ") + FindCondition.sql();
        values += FindCondition.values();
    }
    Query->CloseData();
    Query->SetStatement(TSqlCondition(text + SortClause, values));
    Query->OpenData();
    if (Query->Active())
        DBGrid->ApplyColumns();
    DBGrid->setFocus();
}

void TBillPickerForm::button_findClick(QObject *)
{
    if (!FindFormDialog->Execute())
        return;
    // A new search replaces the previous condition instead of narrowing it, and choosing all data
    // empties it. Cancelling returned above, leaving list and condition as they were.
    FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : FindFormDialog->GetCondition();
    ReloadList();
}

void TBillPickerForm::button_OkClick(QObject *)
{
    // Without a current row the opener would have nothing to read, so the window stays open.
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("必须选择一个记录"));
        return;
    }
    done(QDialog::Accepted);
}

void TBillPickerForm::DBGridDblClick(QObject *sender)
{
    button_OkClick(sender);
}

// The owed amount (payable less paid, an empty paid amount counting 0) rounded with the
// window's decimals, and the amounts shown positive for returns.
void TBillPickerForm::QueryCalcFields()
{
    const TBillListMember &m = list();
    auto number = [this](const QString &f) { return StrToMoney(Query->FieldByName(f)->AsString()); };
    // The owed amount keeps its sign: a return with payable -80 and nothing paid owes -80,
    // although its payable is shown as 80.
    Query->FieldByName(m.Owe)->SetAsString(
        RoundToText(MoneyDecimals, MoneyRoundRule, number(m.TaxShould) - number(m.Paid)));
    const bool receipt = Query->FieldByName(QStringLiteral("BILL_TYPE"))->AsString() == m.ReceiptType;
    const std::pair<const QString *, const QString *> shown[] = {
        {&m.NTaxShould, &m.TaxShould}, {&m.NMoney, &m.Money}, {&m.NKickback, &m.Kickback},
        {&m.NShould, &m.Should},       {&m.NTax, &m.Tax}};
    // Each pair names the target first, then its source. Receipts copy the text unchanged, so an
    // empty amount stays empty; for other bill types the number is negated, -80 becoming 80.
    for (const auto &[to, from] : shown) {
        TField *source = Query->FieldByName(*from);
        TField *target = Query->FieldByName(*to);
        if (receipt)
            target->SetAsString(source->AsString());
        else
            target->SetAsFloat(-StrToMoney(source->AsString()));
    }
}

// Not approved: light green (receipts) or light blue (returns), the font light green when
// selected; approved with an amount owed (payments per bill): pink; returns in a blue font.
void TBillPickerForm::DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state)
{
    // Rows outside the loaded data keep the grid's own colours.
    if (!Query->Active() || state.Row < 0 || state.Row >= Query->ViewRowCount())
        return;
    const TBillListMember &m = list();
    auto text = [this, &state](const QString &f) {
        // Read by row number, because the row being painted need not be the query's current one.
        return Query->RowText(state.Row, Query->FieldByName(f), false).trimmed();
    };
    const bool receipt = text(QStringLiteral("BILL_TYPE")) == m.ReceiptType;
    if (text(QStringLiteral("STATUS")) == u8("未审核")) {
        if (state.Selected) {
            canvas.FontColor = QColor(0xD0, 0xFF, 0xDC);
        } else {
            canvas.Brush = receipt ? QColor(0xD0, 0xFF, 0xDC) : QColor(0xC4, 0xEC, 0xFF);
            canvas.FontColor = ui::toQColor(ui::clWindowText);
        }
    } else if (Layouts.Payments && !state.Selected && StrToMoney(text(m.Owe)) != 0) {
        canvas.Brush = QColor(0xFF, 0xDD, 0xEE);
        canvas.FontColor = ui::toQColor(ui::clWindowText);
    }
    // Set last, this overrides the font colours chosen above, also for a selected row that is not
    // approved.
    if (!receipt)
        canvas.FontColor = QColor(0x00, 0x80, 0xFF);
}

void TBillPickerForm::Button_PrintClick(QObject *)
{
    // F11 can arrive while the button is hidden, so key, right and open query are all checked
    // here.
    if (Member.PrintKey.isEmpty() || !Rights.Print || !Query->Active())
        return;
    TListPrint print{Member.PrintKey, Member.PrintTitle, Member.PrintKey, Member.ExportName,
                     Columns.ListPrint, Rights, Query, DBGrid, RunPrintChooser};
    print.TemplateTable = Member.PrintTemplateTable;
    print.NumberRows = true;
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("BILL_NUMBER")};
    PrintList(print);
}
