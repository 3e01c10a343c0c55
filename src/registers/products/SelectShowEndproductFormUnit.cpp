/*
 * Shows, read only, the stock rows that share the product id and name of the current row in a
 * caller's query. ShowProductDetails checks the browse right, lends the window two queries it does
 * not own (the field layout and the caller's rows) and runs it modally. On showing, the window
 * orders its fields by the layout, builds the grid columns from it and then loads the rows. The
 * four navigation buttons move the caller's own cursor and reload, so the caller is left on the
 * row last viewed.
 */
#include "registers/products/SelectShowEndproductFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Controls.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QColor>
#include <QVBoxLayout>

namespace {

const QString kSellPrice = QStringLiteral("ENDPRODUCT_SELL_PRICE");
const QString kCostPrice = QStringLiteral("ENDPRODUCT_COST_PRICE");

} // namespace

// Does nothing without a current row, since the window looks products up by that row's id and
// name. The call blocks until the window closes, which keeps the local layout query and the
// borrowed source valid while it is in use.
void ShowProductDetails(TQXQuery *source, QPushButton *button)
{
    if (!source || !source->Active() || source->IsEmpty())
        return;
    // Built before the rights check because the check goes through the window's own QXChild; a
    // refused user never sees it shown.
    TSelectShowEndproductForm window;
    const QString program = u8("库存产品资料录入编辑");
    if (!window.QXChild->GetRights(u8("产品库房管理"), program, CurrentUserId).Browse) {
        ShowPromptFor(nullptr, u8("您没有在程序\"") + program + u8("\"中的权限"));
        return;
    }
    TQXQuery layout;
    OpenFieldConfiguration(EndProductFieldMember(), layout);
    const ui::TDisabledWhile held(button);
    // Both pointers must be set before exec, as FormShow reads them; when either is null or
    // inactive, the steps that need it return early.
    window.ProductLayout = &layout;
    window.SourceRows = source;
    ForceFocus(&window);
    window.exec();
}

TSelectShowEndproductForm::TSelectShowEndproductForm(QWidget *owner) : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("SelectShowEndproductForm"));
    setWindowTitle(u8("库存产品明细显示窗口"));
    setFixedSize(790, 450);
    // The inherited editing, find, print and OK buttons are disabled as well as hidden, which
    // leaves closing and the four navigation buttons.
    for (TQXPanelButton *b : {button_add, button_edit, button_delete, button_save, button_cancel, button_find,
                              Button_Print, button_Ok}) {
        b->hide();
        b->setEnabled(false);
    }
    DS->Button_Find = nullptr;
    DS->Button_Print = nullptr;
    button_close->setText(u8("关闭[F12]"));

    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("Panel1"));
    band->setFixedHeight(37);
    // Qt paints the palette's window colour on a plain child widget only when it fills its own
    // background.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, ui::toQColor(0xD8D20C));
    band->setPalette(palette);
    QX3DLabel1 = new TQX3DLabel(band);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAutoSize(false);
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    // As wide as the fixed window, so the centred caption sits in the middle of it.
    QX3DLabel1->setGeometry(0, 8, 790, 20);
    // Index 0 puts the band above whatever the client panel already holds.
    if (auto *column = qobject_cast<QVBoxLayout *>(ClientPanel->layout()))
        column->insertWidget(0, band);

    button1_first = AddButton(QStringLiteral("button1_first"), u8("首条"), true, [this](QObject *) { button1_firstClick(); });
    button1_prior = AddButton(QStringLiteral("button1_prior"), u8("前条"), true, [this](QObject *) { button1_priorClick(); });
    button1_next = AddButton(QStringLiteral("button1_next"), u8("下条"), true, [this](QObject *) { button1_nextClick(); });
    button1_last = AddButton(QStringLiteral("button1_last"), u8("末条"), true, [this](QObject *) { button1_lastClick(); });

    // The products, read only.
    Query->SetCachedUpdates(false);
    Query->SetUpdateObject(nullptr);
    Query->AddField(QStringLiteral("ENDPRODUCT_RECORD_ID"), ftString, 16);
    Query->AddField(QStringLiteral("ENDPRODUCT_TYPE_ID"), ftString, 16);
    for (const char *f : {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD"})
        Query->AddField(QString::fromLatin1(f), ftString, 50);
    Query->AddField(QStringLiteral("ENDPRODUCT_UNIT"), ftString, 10);
    for (const char *f : {"ENDPRODUCT_COST_PRICE", "ENDPRODUCT_SELL_PRICE", "ENDPRODUCT_NUMBER",
                          "ENDPRODUCT_MIN_NUMBER", "ENDPRODUCT_MAX_NUMBER", "ENDPRODUCT_NUMBER_NEW"})
        Query->AddField(QString::fromLatin1(f), ftFloat);
    Query->AddField(QStringLiteral("ENDPRODUCT_DATE_FIELD1"), ftDate);
    Query->AddField(QStringLiteral("ENDPRODUCT_DATE_FIELD2"), ftDate);
    // Text fields 1 to 4 hold 50 characters, 5 and 6 hold 160.
    for (int n = 1; n <= 6; ++n)
        Query->AddField(QStringLiteral("ENDPRODUCT_TEXT_FIELD%1").arg(n), ftString, n <= 4 ? 50 : 160);
    Query->AddField(QStringLiteral("ENDPRODUCT_NUMBER_FIELD1"), ftFloat);
    Query->AddField(QStringLiteral("ENDPRODUCT_NUMBER_FIELD2"), ftFloat);
    TProductStockValues::AddFields(*Query);
    Query->AddField(QStringLiteral("ENDPRODUCT_TEXT_NOTE"), ftString, 160);
    Query->AddField(QStringLiteral("EDIT_NAME"), ftString, 20);
    Query->AddField(QStringLiteral("EDIT_DATE"), ftDate);
    Query->AddField(QStringLiteral("CREATE_NAME"), ftString, 20);
    Query->AddField(QStringLiteral("CREATE_DATE"), ftDate);
    // The stock values as the product register computes them.
    Query->OnCalcFields = [this](TDataSet *) { StockValues.Calculate(*Query); };

    SetUpListGrid(DBGrid, Query, QStringLiteral("SelectShowEndproductForm"), QStringLiteral("SYS_SHOW_INTO_OUT_TABLE"));
    DBGrid->SetFixedColor(0xFFC246);
    DBGrid->SetFooterColor(0x93FFFF);
}

TSelectShowEndproductForm::~TSelectShowEndproductForm() = default;

void TSelectShowEndproductForm::FormShow()
{
    // The order matters: ArrangeFields closes the query, the columns are then set on query and
    // grid, and the rows are loaded last.
    TQXAppPopForm::FormShow();
    ArrangeFields();
    BuildColumns();
    OpenProductList();
}

// The layout's fields from position 1 on in layout order; the cost price takes the sale
// price's place with the sale price behind it.
void TSelectShowEndproductForm::ArrangeFields()
{
    Query->CloseData();
    // Field 0 keeps its place and visibility; the moves below start at 1 for the same reason.
    for (int i = 1; i < Query->FieldCount(); ++i)
        Query->Fields(i)->SetVisible(false);
    // Without a layout, the fields hidden above stay hidden.
    if (!ProductLayout || !ProductLayout->Active())
        return;
    int at = 1;
    auto move = [this](const QString &name, int to) {
        // The target is capped at the last index, because the sale price step can ask for a
        // position one past its own.
        if (TField *f = Query->FindField(name))
            Query->MoveField(f, std::min(to, Query->FieldCount() - 1));
    };
    for (const TFieldConfigRow &row : ReadFieldRows(ProductLayout)) {
        // A configured field the query lacks uses up no position, so the ones after it close up.
        if (!Query->FindField(row.FieldName))
            continue;
        // With at = 3, the cost price goes to 3, the sale price to 4, and the next row continues
        // at 5.
        if (row.FieldName == kSellPrice) {
            move(kCostPrice, at);
            move(kSellPrice, at + 1);
            at += 2;
        } else {
            move(row.FieldName, at++);
        }
    }
    for (const char *f : {"ENDPRODUCT_ID", "CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
        if (TField *field = Query->FindField(QString::fromLatin1(f)))
            field->SetVisible(true);
}

void TSelectShowEndproductForm::BuildColumns()
{
    // Emptied first so that showing the window again does not double the columns.
    FieldsData.clear();
    // The product type heads the footer's "合计"; the list has no such field.
    FieldsData.push_back(ProductListColumn(QStringLiteral("ENDPRODUCT_TYPE_NAME"), u8("产品类别"), 8, "C", "", "合计"));
    QStringList sortCaptions, sortFields; // this window offers no sort
    if (ProductLayout && ProductLayout->Active())
        for (const TFieldConfigRow &row : ReadFieldRows(ProductLayout)) {
            // The view shows no cost prices, whoever looks at it.
            if (row.FieldName.contains(QLatin1String("COST")))
                continue;
            TFieldsData d = ConfiguredProductColumn(row, sortCaptions, sortFields);
            // Columns of type N keep the footer they were configured with. Of the others, the id
            // carries the total's caption, the name a row count, and the rest nothing.
            if (d.FieldType != QLatin1String("N")) {
                if (row.FieldName == QLatin1String("ENDPRODUCT_ID"))
                    d.FooterKind = u8("合计");
                else if (row.FieldName == QLatin1String("ENDPRODUCT_NAME"))
                    d.FooterKind = QStringLiteral("@Count");
                else
                    d.FooterKind.clear();
            }
            // The find button is hidden here, so no configured column keeps a find type.
            d.FindType.clear();
            FieldsData.push_back(d);
            // The sale amount directly follows the sale price, and is left out when the layout has
            // no sale price row.
            if (row.FieldName == kSellPrice)
                FieldsData.push_back(ProductMoneyColumn("SELL_MONEY_STOREROOM", "售价金额"));
        }
    // Each column is taken by value, so forcing it visible changes only this window's copy.
    for (TFieldsData d : ProductAuditColumns()) {
        d.Visible = true;
        FieldsData.push_back(d);
    }
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
}

void TSelectShowEndproductForm::OpenProductList()
{
    if (!SourceRows || !SourceRows->Active())
        return;
    // Read afresh on each call, so the caption and the list follow wherever the source's cursor
    // now stands.
    const QString id = SourceRows->FieldByName(QStringLiteral("ENDPRODUCT_ID"))->AsString();
    const QString name = SourceRows->FieldByName(QStringLiteral("ENDPRODUCT_NAME"))->AsString();
    QX3DLabel1->SetCaption(ProductIdCaption + QLatin1Char(':') + id + QStringLiteral("  ") + ProductNameCaption +
                           QLatin1Char(':') + name);
    // Id and name are bound as parameters, so quotes in a product name cannot break the statement.
    // Several rows may match, for instance one per standard.
    ReloadListGrid(DBGrid, Query,
                   TSqlCondition(QStringLiteral("SELECT * FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = ? AND "
                                                "ENDPRODUCT_NAME = ? ORDER BY ENDPRODUCT_ID,ENDPRODUCT_NAME,"
                                                "ENDPRODUCT_STANDARD"),
                                 {id, name}),
                   {}, {});
}

void TSelectShowEndproductForm::button1_firstClick()
{
    // OpenProductList does not test for an empty source itself, so each navigation handler does so
    // before moving.
    if (!SourceRows || !SourceRows->Active() || SourceRows->IsEmpty())
        return;
    SourceRows->First();
    OpenProductList();
}

void TSelectShowEndproductForm::button1_priorClick()
{
    if (!SourceRows || !SourceRows->Active() || SourceRows->IsEmpty())
        return;
    SourceRows->Prior();
    // Reloaded before the message, so the list already matches the source's row when the user is
    // told the start was reached.
    OpenProductList();
    if (SourceRows->Bof())
        ShowPrompt(u8("已到第一个纪录"));
}

void TSelectShowEndproductForm::button1_nextClick()
{
    if (!SourceRows || !SourceRows->Active() || SourceRows->IsEmpty())
        return;
    SourceRows->Next();
    OpenProductList();
    // Tested after the move and reload; at the end the current product stays listed.
    if (SourceRows->Eof())
        ShowPrompt(u8("已到最后一个纪录"));
}

void TSelectShowEndproductForm::button1_lastClick()
{
    if (!SourceRows || !SourceRows->Active() || SourceRows->IsEmpty())
        return;
    SourceRows->Last();
    OpenProductList();
}
