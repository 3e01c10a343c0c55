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

const QString kReceipt = QStringLiteral("采购入库");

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

void ShowPurchaseLines(const TSqlCondition &condition, const QString &title, bool printRight)
{
    auto open = [](const char *sql) { return OpenSql(QStringLiteral("ZIVavuRiroRizi"), QString::fromUtf8(sql)); };
    const std::unique_ptr<TQuery> master = open("SELECT  *  FROM  SYS_STOCK_MASTER_FIELD_TABLE  ORDER BY FIELD_ORDER");
    const std::unique_ptr<TQuery> detail = open("SELECT  *  FROM  SYS_STOCK_DETAIL_FIELD_TABLE   ORDER BY FIELD_ORDER");
    const std::unique_ptr<TQuery> regions = open("SELECT  *  FROM  QX_PROVIDER_REGION_TABLE");
    const std::unique_ptr<TQuery> productTypes =
        open("SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE");
    TQXQuery providerFields;
    OpenFieldConfiguration(ProviderFieldMember(), providerFields);
    TShowProviderStockEndproductForm window;
    window.BaseStatement = PurchaseLinesStatement(condition);
    window.ProviderFieldQuery = &providerFields;
    window.MasterFieldQuery = master.get();
    window.DetailFieldQuery = detail.get();
    window.ProviderRegionQuery = regions.get();
    window.ProductTypeQuery = productTypes.get();
    window.QX3DLabel1->SetCaption(title);
    window.Rights.Print = printRight;
    ForceFocus(&window);
    window.exec();
}

TShowProviderStockEndproductForm::TShowProviderStockEndproductForm(QWidget *owner)
    : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("ShowProviderStockEndproductForm"));
    setWindowTitle(u8("产品采购明细显示窗口"));
    setFixedSize(790, 450);
    for (TQXPanelButton *b : {button_find, button_Ok, button_add, button_edit, button_delete, button_save,
                              button_cancel})
        b->hide();
    Button_Print->setText(u8("打印[F11]"));
    button_close->setText(u8("关闭[F12]"));
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };

    // The title band above the grid.
    auto *band = new QWidget(this);
    band->setFixedHeight(41);
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor(0x0C, 0xD2, 0xD8));
    band->setPalette(palette);
    QX3DLabel1 = new TQX3DLabel(band);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAutoSize(false);
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    QX3DLabel1->setGeometry(5, 10, 775, 22);
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(0, band);

    Query->SetCachedUpdates(false);
    for (const char *c : {"PROVIDER_ID", "PROVIDER_NAME", "STATUS", "BILL_TYPE", "BILL_ID"})
        Query->AddField(QString::fromLatin1(c), ftString, 50);
    Query->AddField(QStringLiteral("BILL_DATE"), ftDate, 0);
    for (const char *c : {"PROVIDER_RECORD_ID", "PROVIDER_REGION_ID", "BILL_RECORD_ID"})
        Query->AddField(QString::fromLatin1(c), ftString, 16);
    Query->AddField(QStringLiteral("DETAIL_RECORD_ID"), ftFloat, 0);
    for (const char *c : {"ENDPRODUCT_TYPE_ID", "ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD",
                          "ENDPRODUCT_UNIT"})
        Query->AddField(QString::fromLatin1(c), ftString, 50);
    for (const char *c : {"DETAIL_STOCK_COST_PRICE", "DETAIL_STOCK_NUMBER", "DETAIL_STOCK_PRICE",
                          "DETAIL_STOCK_MONEY", "DETAIL_STKICKBACK_MONEY", "DETAIL_STOCK_SHOULD_MONEY",
                          "DETAIL_STOCK_TAX_RATE", "DETAIL_STOCK_TAX_MONEY", "DETAIL_STTAX_SHOULD_MONEY",
                          "DETAIL_STOCK_NUMBER_NEW"})
        Query->AddField(QString::fromLatin1(c), ftFloat, 0);
    for (const char *c : {"STOCK_TEXT_FIELD1", "STOCK_TEXT_FIELD2", "STOCK_NOTE"})
        Query->AddField(QString::fromLatin1(c), ftString, 160);
    Query->AddField(QStringLiteral("STOCK_DATE_FIELD1"), ftDate, 0);
    Query->AddField(QStringLiteral("STOCK_NUMBER_FIELD1"), ftFloat, 0);
    Query->AddField(QStringLiteral("STOCK_NUMBER_FIELD2"), ftFloat, 0);
    Query->AddField(QStringLiteral("EDIT_NAME"), ftString, 20);
    Query->AddField(QStringLiteral("EDIT_DATE"), ftDate, 0);
    Query->AddField(QStringLiteral("CREATE_NAME"), ftString, 20);
    Query->AddField(QStringLiteral("CREATE_DATE"), ftDate, 0);
    for (const auto &[shown, stored] : LineShownCopies(TBillFamily::Purchase))
        Query->AddField(shown, ftFloat, 0, fkCalculated);
    auto lookup = [this](const char *name, const char *key) {
        TField *f = Query->AddField(QString::fromLatin1(name), ftString, 50, fkLookup);
        f->SetKeyFields(QString::fromLatin1(key));
        f->SetLookupKeyFields(QString::fromLatin1(key));
        f->SetLookupResultField(QString::fromLatin1(name));
        return f;
    };
    lookup("PROVIDER_REGION_NAME", "PROVIDER_REGION_ID");
    lookup("ENDPRODUCT_TYPE_NAME", "ENDPRODUCT_TYPE_ID");
    Query->OnCalcFields = [this](TDataSet *) { QueryCalcFields(); };

    SetUpListGrid(DBGrid, Query, QStringLiteral("ShowProviderStockEndproductForm"),
                  QStringLiteral("SYS_SHOW_STOCK_ENDPRODUCT_TABLE"));
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                     const TGridDrawState &state) { DBGridApplyCellAttr(canvas, state); };
}

TShowProviderStockEndproductForm::~TShowProviderStockEndproductForm() = default;

void TShowProviderStockEndproductForm::FormShow()
{
    TQXAppPopForm::FormShow();
    Button_Print->setEnabled(Rights.Print);
    if (ProviderFieldQuery && !ProviderFieldQuery->Active())
        ProviderFieldQuery->OpenData();
    Query->FieldByName(QStringLiteral("PROVIDER_REGION_NAME"))->SetLookupDataSet(ProviderRegionQuery);
    Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_NAME"))->SetLookupDataSet(ProductTypeQuery);
    ArrangeListFields();
    BuildFieldDescriptions();
    ReloadList();
}

QString TShowProviderStockEndproductForm::MasterFieldCaption(const QString &fieldName) const
{
    return rowCaption(MasterFieldQuery, fieldName);
}

QString TShowProviderStockEndproductForm::ProviderFieldCaption(const QString &fieldName) const
{
    return rowCaption(ProviderFieldQuery, fieldName);
}

// The layouts as the window has them (a closed provider layout is opened).
TLineQueryLayouts TShowProviderStockEndproductForm::layouts() const
{
    TLineQueryLayouts l;
    auto rows = [](TDataSet *set) {
        return set && set->Active() ? ReadFieldRows(set) : std::vector<TFieldConfigRow>();
    };
    if (ProviderFieldQuery && !ProviderFieldQuery->Active())
        ProviderFieldQuery->OpenData();
    l.Master = rows(MasterFieldQuery);
    l.Detail = rows(DetailFieldQuery);
    l.Partner = rows(ProviderFieldQuery);
    l.LedgerMoney = FinancialFormat;
    return l;
}

// The header layout's fields first, then the line layout's; only the status and the audit
// fields are shown until the descriptions say otherwise.
void TShowProviderStockEndproductForm::ArrangeListFields()
{
    Query->CloseData();
    ArrangeLineQueryFields(layouts(), *Query);
}

void TShowProviderStockEndproductForm::BuildFieldDescriptions()
{
    TBillListColumns columns = BuildLineQueryColumns(PurchaseFigureLineColumns(), layouts());
    FieldsData = std::move(columns.Fields);
    PrintFields = std::move(columns.ListPrint);
    SortCaptions = columns.SortCaptions;
    SortFields = columns.SortItems;
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
}

void TShowProviderStockEndproductForm::ReloadList()
{
    if (SortClause.isEmpty() && SortCaptions.size() > 1)
        SelectSortOrder(SortCaptions, SortFields, QString(), SortClause, u8("排序方式选择"),
                        SortColumns(FieldsData));
    if (SortClause.isEmpty())
        SortClause = QStringLiteral(" ORDER BY B.BILL_DATE,B.BILL_ID,A.ENDPRODUCT_ID,A.ENDPRODUCT_NAME");
    Query->CloseData();
    Query->SetStatement(TSqlCondition(BaseStatement.sql() + SortClause, BaseStatement.values()));
    Query->OpenData();
    if (Query->Active())
        DBGrid->ApplyColumns();
}

void TShowProviderStockEndproductForm::QueryCalcFields()
{
    static const auto copies = LineShownCopies(TBillFamily::Purchase);
    for (const auto &[shown, stored] : copies)
        Query->FieldByName(shown)->SetAsString(Query->FieldByName(stored)->AsString());
}

void TShowProviderStockEndproductForm::button_OkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("必须选择一个记录"));
        return;
    }
    done(QDialog::Accepted);
}

// Not approved: the font light green when selected, else #FFF3EE for a return and #DDFFE6 for
// a receipt; approved: the font white when selected, else #FFF0FF for a return.
void TShowProviderStockEndproductForm::DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state)
{
    if (!Query->Active() || state.Row < 0 || state.Row >= Query->ViewRowCount())
        return;
    auto text = [this, &state](const char *f) {
        return Query->RowText(state.Row, Query->FieldByName(QString::fromLatin1(f)), false).trimmed();
    };
    const bool receipt = text("BILL_TYPE") == kReceipt;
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
    if (!receipt)
        canvas.Brush = QColor(0xFF, 0xF0, 0xFF);
    canvas.FontColor = ui::toQColor(ui::clWindowText);
}

void TShowProviderStockEndproductForm::Button_PrintClick(QObject *)
{
    if (!Rights.Print || !Query->Active())
        return;
    TListPrint print{QStringLiteral("ShowProviderStockEndproduct"), u8("设置产品采购明细(报表模版)"),
                     QStringLiteral("ShowProviderStockEndproductForm"), u8("产品采购明细"), PrintFields, Rights,
                     Query, DBGrid, RunPrintChooser};
    print.NumberRows = true;
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBER")};
    PrintList(print);
}
