/*
 * Joins detail lines to their bill and partner in one SQL statement and shows the result in a
 * modal, read-only grid. ShowPurchaseLines and ShowSaleLines pair a statement with a window class;
 * showLines opens the layout and lookup data sets, hands them to the window and runs it. On show,
 * FormShow attaches the lookups, orders the fields, builds the column descriptions and then loads,
 * in that order because later steps use what earlier ones prepare. The differences between
 * purchase and sale sit in the TFigureLineListMember record and the statement head. The window
 * borrows the data sets it is handed and frees none of them.
 */
#include "bills/lists/ShowProviderStockEndproductFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXStockUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QColor>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Takes the first row whose name matches. A null or closed set, an unknown field and a blank
// caption all come back as an empty string, so the caller cannot tell them apart.
QString rowCaption(TDataSet *rows, const QString &fieldName)
{
    if (!rows || !rows->Active())
        return {};
    for (const TFieldConfigRow &row : ReadFieldRows(rows))
        if (row.FieldName == fieldName)
            return row.DisplayName;
    return {};
}

} // namespace

// The head ends in AND, so the condition must hold at least one term; an empty one leaves
// incomplete SQL. It may use the aliases A for the line, B for the bill and C for the provider.
// The head binds nothing itself, so the condition's values keep their positions. The joins are
// inner: a line whose bill has no matching provider does not appear.
TSqlCondition PurchaseLinesStatement(const TSqlCondition &condition)
{
    return TSqlCondition(
        QStringLiteral("SELECT C.PROVIDER_ID,C.PROVIDER_NAME,B.STATUS,B.BILL_TYPE,B.BILL_ID,B.BILL_DATE,"
                       "B.PROVIDER_RECORD_ID,B.PROVIDER_REGION_ID,A.* FROM QX_STOCK_DETAIL_TABLE A,"
                       "QX_STOCK_MASTER_TABLE B,QX_PROVIDER_TABLE C WHERE A.BILL_RECORD_ID = "
                       "B.BILL_RECORD_ID AND B.PROVIDER_RECORD_ID = C.PROVIDER_RECORD_ID AND ") +
            condition.sql(),
        condition.values());
}

// Keeps the alias scheme of the purchase statement, because ReloadList appends the same default
// ORDER BY over A and B to both kinds.
TSqlCondition SaleLinesStatement(const TSqlCondition &condition)
{
    return TSqlCondition(
        QStringLiteral("SELECT C.CLIENT_ID,C.CLIENT_NAME,B.STATUS,B.BILL_TYPE,B.BILL_ID,B.BILL_DATE,"
                       "B.CLIENT_RECORD_ID,B.CLIENT_REGION_ID,A.* FROM QX_SELL_DETAIL_TABLE A,"
                       "QX_SELL_MASTER_TABLE B,QX_CLIENT_TABLE C WHERE A.BILL_RECORD_ID = "
                       "B.BILL_RECORD_ID AND B.CLIENT_RECORD_ID = C.CLIENT_RECORD_ID AND ") +
            condition.sql(),
        condition.values());
}

namespace {

// The opening both lists share: the stored layouts of the bill kind and the partner, the
// partner's regions and the product types.
template <class Window>
void showLines(const TSqlCondition &statement, const char *stem, const char *partner,
               const TFieldMember &partnerFields, const QString &title, bool printRight)
{
    auto open = [](const QString &sql) { return OpenSql(QStringLiteral("ZIVavuRiroRizi"), sql); };
    // With STOCK and PROVIDER the names become SYS_STOCK_MASTER_FIELD_TABLE,
    // SYS_STOCK_DETAIL_FIELD_TABLE and QX_PROVIDER_REGION_TABLE. They are pasted into the SQL as
    // text, so both arguments have to stay fixed program literals.
    const QString s = QString::fromLatin1(stem), p = QString::fromLatin1(partner);
    const std::unique_ptr<TQuery> master =
        open(QStringLiteral("SELECT  *  FROM  SYS_%1_MASTER_FIELD_TABLE  ORDER BY FIELD_ORDER").arg(s));
    const std::unique_ptr<TQuery> detail =
        open(QStringLiteral("SELECT  *  FROM  SYS_%1_DETAIL_FIELD_TABLE   ORDER BY FIELD_ORDER").arg(s));
    const std::unique_ptr<TQuery> regions = open(QStringLiteral("SELECT  *  FROM  QX_%1_REGION_TABLE").arg(p));
    const std::unique_ptr<TQuery> productTypes =
        open(QStringLiteral("SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE"));
    TQXQuery partnerLayout;
    OpenFieldConfiguration(partnerFields, partnerLayout);
    // Declared after the data sets and so destroyed before them, as it holds plain pointers to
    // them. The assignments come before exec() because FormShow reads them.
    Window window;
    window.BaseStatement = statement;
    window.PartnerFieldQuery = &partnerLayout;
    window.MasterFieldQuery = master.get();
    window.DetailFieldQuery = detail.get();
    window.PartnerRegionQuery = regions.get();
    window.ProductTypeQuery = productTypes.get();
    window.QX3DLabel1->SetCaption(title);
    window.Rights.Print = printRight;
    ForceFocus(&window);
    window.exec();
}

} // namespace

void ShowPurchaseLines(const TSqlCondition &condition, const QString &title, bool printRight)
{
    // Window class, statement, stems and layout must belong to one kind: FormShow feeds the
    // regions given here to a field named after the window's own partner prefix.
    showLines<TShowProviderStockEndproductForm>(PurchaseLinesStatement(condition), "STOCK", "PROVIDER",
                                                ProviderFieldMember(), title, printRight);
}

void ShowSaleLines(const TSqlCondition &condition, const QString &title, bool printRight)
{
    showLines<TShowClientSellEndproductForm>(SaleLinesStatement(condition), "SELL", "CLIENT",
                                             ClientFieldMember(), title, printRight);
}

TShowProviderStockEndproductForm::TShowProviderStockEndproductForm(QWidget *owner)
    : TShowProviderStockEndproductForm(PurchaseFigureLineList(), owner)
{
}

// Member is stored as a reference, so the record passed in must outlive the window.
TShowProviderStockEndproductForm::TShowProviderStockEndproductForm(const TFigureLineListMember &member,
                                                                   QWidget *owner)
    : TQXAppPopForm(owner), Member(member)
{
    setObjectName(member.ObjectName);
    setWindowTitle(member.Caption);
    setFixedSize(790, 450);
    for (TQXPanelButton *b : {button_find, button_Ok, button_add, button_edit, button_delete, button_save,
                              button_cancel})
        b->hide();
    Button_Print->setText(u8("打印[F11]"));
    button_close->setText(u8("关闭[F12]"));
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    // The button was hidden just above; where the member asks for it, its key still leads to
    // button_OkClick.
    button_Ok->KeyWhileHidden = member.OkKeyWhileHidden;
    // Print and close side by side in a strip of 39 pixels.
    ButtonPlaces.PanelHeight = 39;
    ButtonPlaces.Set(Button_Print, 313, 7);
    ButtonPlaces.Set(button_close, 393, 7);

    // The title band above the grid.
    auto *band = new QWidget(this);
    // The label takes 10 + 22 = 32 of these 41 pixels in height and ends at 5 + 775 = 780 of the
    // fixed width of 790, so no resize handling is needed.
    band->setFixedHeight(41);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // band's colour would not show.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor(0x0C, 0xD2, 0xD8));
    band->setPalette(palette);
    QX3DLabel1 = new TQX3DLabel(band);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAutoSize(false);
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    QX3DLabel1->setGeometry(5, 10, 775, 22);
    QFont titleFont = QX3DLabel1->font();
    titleFont.setFamily(QStringLiteral("隶书"));
    titleFont.setPixelSize(16);
    QX3DLabel1->setFont(titleFont);
    QX3DLabel1->SetDrawType(dtLightInsert);
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(0, band);

    Query->SetCachedUpdates(false);
    // The fields must exist before FormShow, which looks some of them up by name ahead of the
    // first load.
    member.DefineFields(*Query);
    Query->OnCalcFields = [this](TDataSet *) { QueryCalcFields(); };

    SetUpListGrid(DBGrid, Query, member.ObjectName, member.GridLayoutTable);
    DBGrid->SetFixedColor(ui::fromQColor(QColor(0x46, 0xC2, 0xFF)));
    DBGrid->SetFooterColor(ui::fromQColor(QColor(0xFF, 0xFF, 0x93)));
    // The grid and field arguments are dropped: the colours depend on the row alone, so its cells
    // match.
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                     const TGridDrawState &state) { DBGridApplyCellAttr(canvas, state); };
}

TShowProviderStockEndproductForm::~TShowProviderStockEndproductForm() = default;

void TShowProviderStockEndproductForm::FormShow()
{
    TQXAppPopForm::FormShow();
    Button_Print->setEnabled(Rights.Print);
    if (PartnerFieldQuery && !PartnerFieldQuery->Active())
        PartnerFieldQuery->OpenData();
    // For PROVIDER the name is PROVIDER_REGION_NAME; DefineFields has to create a field of that
    // name for the member's partner.
    Query->FieldByName(Member.Partner + QStringLiteral("_REGION_NAME"))->SetLookupDataSet(PartnerRegionQuery);
    Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_NAME"))->SetLookupDataSet(ProductTypeQuery);
    ArrangeListFields();
    BuildFieldDescriptions();
    ReloadList();
}

QString TShowProviderStockEndproductForm::MasterFieldCaption(const QString &fieldName) const
{
    return rowCaption(MasterFieldQuery, fieldName);
}

// Unlike layouts(), this does not open the partner layout, so the caption is empty until FormShow
// has opened it.
QString TShowProviderStockEndproductForm::PartnerFieldCaption(const QString &fieldName) const
{
    return rowCaption(PartnerFieldQuery, fieldName);
}

// The layouts as the window has them (a closed provider layout is opened).
TLineQueryLayouts TShowProviderStockEndproductForm::layouts() const
{
    TLineQueryLayouts l;
    auto rows = [](TDataSet *set) {
        return set && set->Active() ? ReadFieldRows(set) : std::vector<TFieldConfigRow>();
    };
    // FormShow opens the layout as well; the check here covers ArrangeListFields or
    // BuildFieldDescriptions being called on their own.
    if (PartnerFieldQuery && !PartnerFieldQuery->Active())
        PartnerFieldQuery->OpenData();
    l.Master = rows(MasterFieldQuery);
    l.Detail = rows(DetailFieldQuery);
    l.Partner = rows(PartnerFieldQuery);
    l.LedgerMoney = FinancialFormat;
    return l;
}

// The header layout's fields first, then the line layout's; only the status and the audit
// fields are shown until the descriptions say otherwise.
void TShowProviderStockEndproductForm::ArrangeListFields()
{
    // The query is closed while its fields are rearranged; ReloadList opens it again.
    Query->CloseData();
    ArrangeLineQueryFields(layouts(), *Query);
}

void TShowProviderStockEndproductForm::BuildFieldDescriptions()
{
    // SortCaptions and SortFields are parallel lists, so they are replaced together. Query and
    // grid receive the same descriptions, and PrintFields is kept for Button_PrintClick.
    TBillListColumns columns = BuildLineQueryColumns(Member.Columns(), layouts());
    FieldsData = std::move(columns.Fields);
    PrintFields = std::move(columns.ListPrint);
    SortCaptions = columns.SortCaptions;
    SortFields = columns.SortItems;
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
}

void TShowProviderStockEndproductForm::ReloadList()
{
    // The user is asked while no sort is set and there are at least two to choose from; a later
    // reload keeps the clause and does not ask again.
    if (SortClause.isEmpty() && SortCaptions.size() > 1)
        SelectSortOrder(SortCaptions, SortFields, QString(), SortClause, u8("排序方式选择"),
                        SortColumns(FieldsData));
    // Reached with nothing chosen or nothing to choose. The leading blank is needed, as the clause
    // is appended directly to the statement.
    if (SortClause.isEmpty())
        SortClause = QStringLiteral(" ORDER BY B.BILL_DATE,B.BILL_ID,A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME");
    Query->CloseData();
    // The clause goes into a new statement and BaseStatement stays as it was, so repeated reloads
    // do not stack ORDER BY clauses.
    Query->SetStatement(TSqlCondition(BaseStatement.sql() + SortClause, BaseStatement.values()));
    Query->OpenData();
    if (Query->Active())
        DBGrid->ApplyColumns();
}

void TShowProviderStockEndproductForm::QueryCalcFields()
{
    // The first name of a pair is the target and the second the source.
    for (const auto &[shown, stored] : Member.Shown)
        Query->FieldByName(shown)->SetAsString(Query->FieldByName(stored)->AsString());
}

void TShowProviderStockEndproductForm::button_OkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("必须选择一个记录"));
        return;
    }
    // showLines ignores the result of exec(), so for its callers accepting merely closes the
    // window.
    done(QDialog::Accepted);
}

// Not approved: the font light green when selected, else #FFF3EE for a return and #DDFFE6 for
// a receipt; approved: the font white when selected, else #FFF0FF for a return.
void TShowProviderStockEndproductForm::DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state)
{
    // Rows outside the view have no text to read and keep the grid's own colours.
    if (!Query->Active() || state.Row < 0 || state.Row >= Query->ViewRowCount())
        return;
    auto text = [this, &state](const char *f) {
        return Query->RowText(state.Row, Query->FieldByName(QString::fromLatin1(f)), false).trimmed();
    };
    const bool receipt = text("BILL_TYPE") == Member.ReceiptType;
    // Any other status text counts as approved, just as any type but the receipt type counts as a
    // return.
    if (text("STATUS") == u8("未审核")) {
        if (state.Selected) {
            canvas.FontColor = QColor(0xD0, 0xFF, 0xDC);
        } else {
            canvas.Brush = receipt ? QColor(0xDD, 0xFF, 0xE6) : QColor(0xFF, 0xF3, 0xEE);
            canvas.FontColor = ui::toQColor(ui::clWindowText);
        }
        return;
    }
    if (state.Selected) {
        canvas.FontColor = Qt::white;
        return;
    }
    // An approved receipt keeps the grid's own background.
    if (!receipt)
        canvas.Brush = QColor(0xFF, 0xF0, 0xFF);
    canvas.FontColor = ui::toQColor(ui::clWindowText);
}

void TShowProviderStockEndproductForm::Button_PrintClick(QObject *)
{
    // The right is tested here as well as on the button, so a direct call prints nothing without
    // it.
    if (!Rights.Print || !Query->Active())
        return;
    // The values are matched by position, so their order must follow the members of TListPrint.
    TListPrint print{Member.PrintKey, Member.PrintTitle, Member.ObjectName, Member.ExportName, PrintFields, Rights,
                     Query, DBGrid, RunPrintChooser};
    print.NumberRows = true;
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBER")};
    PrintList(print);
}
