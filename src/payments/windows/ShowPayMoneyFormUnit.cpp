/*
 * Builds a fixed-size window that lists and prints payments for one of two families, purchase or
 * sale, the family choosing titles, tables and column names. The constructor sets up the look and
 * the grid; the opener then fills in the condition, title and print right before FormShow runs.
 * FormShow turns the field configuration into descriptions, gives them to the query and the grid,
 * and calls LoadPayments, which puts the statement together and opens the query. Printing works on
 * the same open query and descriptions.
 */
#include "payments/windows/ShowPayMoneyFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/windows/PaymentPrintUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"

#include <QHBoxLayout>
#include <QPalette>

TShowPayMoneyForm::TShowPayMoneyForm(TPaymentFamily family, QWidget *owner)
    : TQXAppPopForm(owner), Names(PaymentNames(family))
{
    const bool purchase = family == TPaymentFamily::Purchase;
    setObjectName(purchase ? QStringLiteral("ShowProviderStockMoneyForm") : QStringLiteral("ShowClientSellMoneyForm"));
    setWindowTitle(purchase ? u8("产品采购付款明细显示窗口") : u8("产品销售收款明细显示窗口"));
    setFixedSize(790, 450);
    // The title panel: 41 high in $D8D20C, the title line drawn light-inset, 775 wide, centred.
    Panel3->setFixedHeight(41);
    Panel3->setAutoFillBackground(true);
    QPalette panel = Panel3->palette();
    panel.setColor(QPalette::Window, ui::toQColor(0xD8D20C));
    Panel3->setPalette(panel);
    auto *titleLayout = new QHBoxLayout(Panel3);
    titleLayout->setContentsMargins(2, 2, 2, 2);
    TitleLabel = new TQX3DLabel(Panel3);
    TitleLabel->setObjectName(QStringLiteral("QX3DLabel1"));
    TitleLabel->SetAlignment(Qt::AlignCenter);
    TitleLabel->setFixedWidth(775);
    QFont font = TitleLabel->font();
    font.setFamily(QStringLiteral("隶书"));
    font.setPixelSize(16);
    TitleLabel->setFont(font);
    TitleLabel->SetDrawType(dtLightInsert);
    TitleLabel->SetLightColor(ui::clWhite);
    TitleLabel->SetDarkColor(ui::clBlack);
    TitleLabel->SetTransparent(true);
    titleLayout->addWidget(TitleLabel, 0, Qt::AlignCenter);
    for (QWidget *b : {static_cast<QWidget *>(button_add), static_cast<QWidget *>(button_edit),
                       static_cast<QWidget *>(button_delete), static_cast<QWidget *>(button_save),
                       static_cast<QWidget *>(button_cancel), static_cast<QWidget *>(button_find),
                       static_cast<QWidget *>(button_Ok)})
        b->hide();
    Button_Print->OnClick = [this](QObject *) { Button_PrintClick(); };
    Panel2->setFixedHeight(39);
    DBGrid->FormName = objectName();
    DBGrid->LayoutTable = purchase ? QStringLiteral("SYS_SHOW_STOCK_MONEY_TABLE") : QStringLiteral("SYS_SHOW_SELL_MONEY_TABLE");
    DBGrid->DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    DBGrid->UserID = CurrentUserId;
    DBGrid->HasFieldOrder = !purchase; // the receipt list keeps the user's column order
    DBGrid->SetFixedColor(0xFFC246);
    DBGrid->SetFooterColor(0x93FFFF);
    Query->DBNGride = DBGrid;
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click opens no menu here; it puts the default column layout back at once.
    connect(DBGrid, &QWidget::customContextMenuRequested, this, [this] { DBGrid->RestoreDefaultLayout(); });
    // The grid asks for each cell while painting, so the status is read by the painted row's
    // number with RowValue and the query's cursor stays where it is.
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        if (Query->RowValue(state.Row, Query->FieldByName(QStringLiteral("STATUS"))).toString() != kPaymentNotApproved)
            return;
        const QColor green(222, 252, 218); // $DAFCDE
        // A selected cell takes the green as its font colour, so the brush that marks the
        // selection is left alone.
        if (state.Selected)
            canvas.FontColor = green;
        else
            canvas.Brush = green;
    };
}

TShowPayMoneyForm::~TShowPayMoneyForm() = default;

void TShowPayMoneyForm::FormShow()
{
    // The opener's print right is the only one: nothing else is done here.
    Rights = TRightData{};
    // Set before the base FormShow, so that it already finds every right but printing cleared.
    Rights.Print = PrintRight;
    TQXAppPopForm::FormShow();
    TitleLabel->SetCaption(TitleText);
    std::vector<TFieldConfigRow> rows;
    // Without a configuration the rows stay empty and the descriptions are built from Names alone.
    if (FieldConfig) {
        if (!FieldConfig->Active())
            FieldConfig->Open();
        rows = ReadFieldRows(FieldConfig);
    }
    Descriptions = BuildPaymentDescriptions(Names, rows, TPaymentList::ReadOnly);
    Query->SetFieldsData(Descriptions.Fields);
    DBGrid->SetFieldsData(Descriptions.Fields);
    LoadPayments();
}

void TShowPayMoneyForm::LoadPayments()
{
    // The user is asked only when there is a choice of at least two orders and none is set yet; a
    // later load keeps the order picked. If the clause is still empty afterwards, the list is
    // sorted by date, then by id.
    if (SortClause.isEmpty() && Descriptions.SortCaptions.size() > 1)
        SelectSortOrder(Descriptions.SortCaptions, Descriptions.SortFields, QString(), SortClause, u8("排序方式选择"),
                        SortColumns(Descriptions.Fields));
    if (SortClause.isEmpty())
        SortClause = QStringLiteral(" ORDER BY %1,%2").arg(Names.Column("_DATE"), Names.Column("_ID"));
    Query->CloseData();
    // The join drops payments whose partner row does not exist. %1 and %4 each stand twice in the
    // text and get the same name both times.
    const QString head = QStringLiteral("SELECT A.*,B.%1_ID,B.%1_NAME FROM %2 A,%3 B WHERE A.%4 = B.%4 ")
                             .arg(Names.Partner, Names.Table, Names.PartnerTable, Names.PartnerKey);
    // The condition goes in before ORDER BY, and its values travel beside the text for the "?"
    // markers, so nothing else with a marker may be added in front of it.
    Query->SetStatement(TSqlCondition(head + (Condition.isEmpty() ? QString() : QStringLiteral("AND ") + Condition.sql()) +
                                          SortClause,
                                      Condition.values()));
    Query->OpenData();
    // Done after opening, when the query has its fields; the grid then takes its columns from the
    // arranged fields.
    ArrangePaymentFields(*Query, Descriptions.Fields);
    if (Query->Active())
        DBGrid->ApplyColumns();
}

void TShowPayMoneyForm::Button_PrintClick()
{
    if (!Query->Active() || !PrintRight)
        return; // also with an empty list
    const bool p = Names.Family == TPaymentFamily::Purchase;
    TPaymentPrint print;
    print.ReportKey = objectName();
    // The receipt list keeps the payment words in its print texts.
    print.Title = p ? u8("设置产品采购付款资料(报表模版)") : u8("设置产品销售付款资料(报表模版)");
    print.ExportName = PartnerId + QStringLiteral("  ") + PartnerName + (p ? u8("采购付款资料") : u8("销售付款资料"));
    print.Binding = objectName() + QStringLiteral(".Query");
    print.TotalledOnly = Names.Stem + QStringLiteral("_MONEY");
    RunPaymentPrint(print, Descriptions.Prints, *Query, DBGrid, Rights);
}
