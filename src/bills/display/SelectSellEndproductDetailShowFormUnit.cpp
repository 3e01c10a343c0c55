#include "bills/display/SelectSellEndproductDetailShowFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXStockUnit.h"
#include "bills/display/SaleBillShowPanelsUnit.h"
#include "bills/entry/BillEntryMemberUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "bills/entry/BillPanelsUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Colors.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/fields/FieldWidgetsUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using B = TLineBox;
using K = TFieldControlKind;

// The seven figures shown without the sign a return stores, in the order they are set.
constexpr B kSigned[] = {B::Quantity, B::TaxShould, B::Money, B::Kickback, B::Should, B::Tax,
                         B::SecondQuantity};
// The figures whose bound edit has an unbound twin on the same slot (the last two stay hidden).
constexpr B kTwinned[] = {B::Quantity, B::TaxShould, B::Money,        B::Kickback,   B::Should,
                          B::Tax,      B::SecondQuantity, B::KickbackRate, B::RealPrice};

const TBillEntryMember &sale() { return SaleEntryMember(); }
const QString &column(B b) { return sale().BoxColumns[size_t(b)]; }
const QString &shown(B b) { return sale().BoxShown[size_t(b)]; }

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

void paint(QWidget *w, const QColor &colour)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

} // namespace

TSelectSellEndproductDetailShowForm::TSelectSellEndproductDetailShowForm(QWidget *owner)
    : TQXAppPopBillForm(owner), Query(std::make_unique<TQXQuery>()),
      m_headerMember(SaleBillShowHeaderMember()), m_lineMember(SaleBillShowLineMember())
{
    setObjectName(QStringLiteral("SelectSellEndproductDetailShowForm"));
    setWindowTitle(u8("产品销售单据显示窗口"));
    setFixedSize(818, 560);

    // Only the navigation, the product card and closing are offered: the command keys of the
    // hidden buttons do nothing.
    for (QWidget *b : std::initializer_list<QWidget *>{Button_New, button_Ok, button_add, button_edit,
                                                       button_delete, button_save, button_cancel,
                                                       Button_Print})
        b->hide();
    button1_first->setText(u8("首单"));
    button1_prior->setText(u8("前单"));
    button1_next->setText(u8("下单"));
    button1_last->setText(u8("末单"));
    SpeedButton5 = AddButton(QStringLiteral("SpeedButton5"), u8("产品库存资料"), true,
                             [this](QObject *) { SpeedButton5Click(); });
    delete Panel2->layout();
    Panel2->setFixedHeight(70);
    SpeedButton5->setGeometry(332, 8, 147, 27);
    int left = 215;
    for (QWidget *b : {static_cast<QWidget *>(button1_first), static_cast<QWidget *>(button1_prior),
                       static_cast<QWidget *>(button1_next), static_cast<QWidget *>(button1_last),
                       static_cast<QWidget *>(button_close)}) {
        b->setGeometry(left, 35, 76, 27);
        left += 76;
    }

    // Title strip, header panel, line grid, line panel.
    auto *clientLayout = static_cast<QVBoxLayout *>(ClientPanel->layout());
    for (QWidget *w : {Panel3, Panel4, static_cast<QWidget *>(DBGrid)})
        clientLayout->removeWidget(w);
    Panel5 = new QWidget(ClientPanel);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel4->setFixedHeight(33);
    Panel5->setFixedHeight(168);
    Panel3->setFixedHeight(223);
    clientLayout->setSpacing(0);
    clientLayout->addWidget(Panel4);
    clientLayout->addWidget(Panel5);
    clientLayout->addWidget(DBGrid, 1);
    clientLayout->addWidget(Panel3);
    paint(Panel4, rgb(70, 194, 255));
    paint(Panel3, rgb(132, 215, 255));
    Label240 = new TQX3DLabel(Panel4);
    Label240->setObjectName(QStringLiteral("Label240"));
    Label240->SetAlignment(Qt::AlignCenter);
    Label240->setGeometry(0, 4, 800, 26);

    m_headerLayout = std::make_unique<TFieldLayout>(m_headerMember);
    m_headerWidgets = std::make_unique<TFieldWidgets>(Panel5, *m_headerLayout, true, true);
    m_lineLayout = std::make_unique<TFieldLayout>(m_lineMember);
    m_lineWidgets = std::make_unique<TFieldWidgets>(Panel3, *m_lineLayout, true, true);
    m_headerWidgets->Apply(*m_headerLayout, nullptr, true);
    m_lineWidgets->Apply(*m_lineLayout, nullptr, true);
    for (std::size_t i = 0; i < std::size(kTwinned); ++i) {
        auto *twin = new TQXLComboEdit(Panel3);
        twin->setObjectName(sale().BoxNames[size_t(kTwinned[i])]);
        twin->SetEditType(etFloat);
        twin->SetButtonWidth(0);
        twin->hide();
        m_twins[i] = twin;
    }

    // The shown-positive figures, the real price and the discount rate of every line.
    for (B b : kSigned)
        Query->AddField(shown(b), ftFloat, 0, fkCalculated);
    Query->AddField(shown(B::RealPrice), ftFloat, 0, fkCalculated);
    Query->AddField(shown(B::KickbackRate), ftFloat, 0, fkCalculated);
    Query->OnCalcFields = [this](TDataSet *) { QueryCalcFields(); };
    QXChild->AddDataSet(Query.get());

    // The bill list is never edited here: no box starts an edit.
    DSMaster->SetAutoEdit(false);
    DSDetail->SetAutoEdit(false);
    DSDetail->OnStateChange = [this](TDataSource *) { DSDetailStateChange(); };

    // The lines query lays the grid out (captions, footers, the user's stored layout, kept
    // under the entry window's name so the columns look alike in both); the right mouse
    // button offers the default columns back.
    SetUpListGrid(DBGrid, Query.get(), QStringLiteral("SelectStockEndproductDetailForm"),
                  QStringLiteral("SYS_SELL_ENDPRODUCT_DETAIL_TABLE"));
    DBGrid->HasFieldOrder = true;
    DBGrid->SetFixedColor(ui::fromQColor(rgb(70, 194, 255)));
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                     const TGridDrawState &state) {
        if (!BillList || !BillList->Active() || BillList->IsEmpty())
            return;
        // Lines of an unapproved bill on green.
        if (billText(QStringLiteral("STATUS")) == u8("未审核"))
            PaintRowColour(canvas, state, QColor(208, 255, 220));
        if (!saleOut())
            canvas.FontColor = Qt::red;
    };
}

TSelectSellEndproductDetailShowForm::~TSelectSellEndproductDetailShowForm()
{
    // The lines query is the window's own and goes before the base's destructor runs the
    // framework's hook: the hook runs here, while it lives (the lines close, the user's line
    // columns are kept, the opener's data sets stay open); the base's call then does nothing.
    QXChild->FormDestroyHook();
    // The grid and the data sources let go of the lines before they go.
    DBGrid->SetDataSource(nullptr);
    DSDetail->SetDataSet(nullptr);
    DSMaster->SetDataSet(nullptr);
}

QString TSelectSellEndproductDetailShowForm::billText(const QString &field) const
{
    if (!BillList || !BillList->Active() || BillList->IsEmpty())
        return QString();
    TField *f = BillList->FindField(field);
    return f ? f->AsString() : QString();
}

bool TSelectSellEndproductDetailShowForm::saleOut() const
{
    return billText(QStringLiteral("BILL_TYPE")) == sale().ReceiptType;
}

QWidget *TSelectSellEndproductDetailShowForm::HeaderControl(const QString &field, K kind) const
{
    return m_headerWidgets->Widget(*m_headerLayout, field, kind);
}

QWidget *TSelectSellEndproductDetailShowForm::LineControl(const QString &field, K kind) const
{
    return m_lineWidgets->Widget(*m_lineLayout, field, kind);
}

QLabel *TSelectSellEndproductDetailShowForm::HeaderLabel(int slot) const { return m_headerWidgets->Label(slot); }
QLabel *TSelectSellEndproductDetailShowForm::LineLabel(int slot) const { return m_lineWidgets->Label(slot); }

QLineEdit *TSelectSellEndproductDetailShowForm::EntryTwin(const QString &name) const
{
    for (QLineEdit *twin : m_twins)
        if (twin->objectName() == name)
            return twin;
    return nullptr;
}

// ---- show --------------------------------------------------------------------------------

void TSelectSellEndproductDetailShowForm::FormShow()
{
    MasterQuery = BillList;
    DetailQuery = Query.get();
    TQXAppPopBillForm::FormShow();
    if (!m_laidOut) {
        m_laidOut = true;
        SetBillTypeCaptions();
        LayoutHeader();
        LayoutLines();
    }
    // The line fields exist once the query has been open: then they take the layout's order.
    if (Query->FieldCount() <= int(std::size(kSigned)) + 2)
        OpenBillLines();
    OrderLineFields();
    BuildLineColumns();
    OpenBillLines();
}

void TSelectSellEndproductDetailShowForm::LayoutHeader()
{
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(HeaderFieldRows);
    m_headerLayout->LayoutFields(rows);
    if (rows.empty())
        m_headerLayout->TidyLayout();
    // Without a third field the note keeps to the width of the first two.
    if (m_headerLayout->SlotEmpty(3))
        if (TPlacedControl *note = m_headerLayout->FixedControl(QStringLiteral("BILL_TEXT_NOTE")))
            note->Width = 336;
    m_headerWidgets->Apply(*m_headerLayout, DSMaster.get(), true);
    Panel5->setFixedHeight(BillPanelHeight(*m_headerLayout, 25));
}

void TSelectSellEndproductDetailShowForm::LayoutLines()
{
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(LineFieldRows);
    m_lineLayout->LayoutFields(rows);
    if (rows.empty())
        m_lineLayout->TidyLayout();
    m_lineWidgets->Apply(*m_lineLayout, DSDetail.get(), true);
    // The real price is shown, never tabbed to.
    if (QWidget *real = LineControl(shown(B::RealPrice), K::Number))
        real->setFocusPolicy(Qt::NoFocus);
    // The twins lie on their bound edits' slots, next to them in the tab order.
    for (std::size_t i = 0; i < std::size(kTwinned); ++i)
        if (QWidget *bound = LineControl(shown(kTwinned[i]), K::Number)) {
            m_twins[i]->setGeometry(bound->geometry());
            QWidget::setTabOrder(bound, m_twins[i]);
        }
    Panel3->setFixedHeight(BillPanelHeight(*m_lineLayout, 22));
    DSDetailStateChange();
}

void TSelectSellEndproductDetailShowForm::OrderLineFields()
{
    Query->CloseData();
    for (int i = 1; i < Query->FieldCount(); ++i)
        Query->Fields(i)->SetVisible(false);
    int at = 1;
    for (const TFieldConfigRow &row : ReadFieldRows(LineFieldRows))
        if (TField *f = Query->FindField(row.FieldName))
            Query->MoveField(f, at++);
    for (const char *f : {"CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
        if (TField *field = Query->FindField(QString::fromLatin1(f)))
            field->SetVisible(true);
}

void TSelectSellEndproductDetailShowForm::BuildLineColumns()
{
    LineFieldsData.clear();
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(LineFieldRows);
    const QStringList money{shown(B::Money), shown(B::Kickback), shown(B::Should), shown(B::Tax),
                            shown(B::TaxShould)};
    for (const TFieldConfigRow &row : rows) {
        TFieldsData d;
        d.FieldName = row.FieldName;
        d.DisplayName = row.DisplayName;
        d.Width = row.DisplayWidth;
        d.FieldType = FieldTypeLetter(row.FieldType);
        StoreSharedCaption(row.FieldName, row.DisplayName);
        d.FooterKind = d.FieldType == QLatin1String("N") ? QStringLiteral("@Sum") : QString();
        if (row.FieldName == QLatin1String("DETAIL_RECORD_ID"))
            d.FooterKind = u8("合计");
        else if (row.FieldName == QLatin1String("ENDPRODUCT_ID"))
            d.FooterKind = QStringLiteral("@Count");
        if (money.contains(row.FieldName)) {
            d.Decimals = QString::number(MoneyDecimals);
            d.RoundRule = MoneyRoundRule;
            if (FinancialFormat) {
                d.FooterKind = QStringLiteral("@Sum");
                d.LedgerMoney = true;
                d.DigitCount = 11;
                d.Width = 21;
            }
        }
        LineFieldsData.push_back(d);
    }
    if (!rows.empty()) {
        const std::pair<const char *, const char *> audit[] = {{"CREATE_NAME", "建档人员"},
                                                               {"CREATE_DATE", "建档日期"},
                                                               {"EDIT_NAME", "修改人员"},
                                                               {"EDIT_DATE", "修改日期"}};
        for (const auto &[field, caption] : audit) {
            TFieldsData d;
            d.FieldName = QString::fromLatin1(field);
            d.DisplayName = u8(caption);
            d.FieldType = d.FieldName.endsWith(QLatin1String("DATE")) ? QStringLiteral("D")
                                                                      : QStringLiteral("C");
            LineFieldsData.push_back(d);
        }
    }
    Query->SetFieldsData(LineFieldsData);
    DBGrid->SetFieldsData(LineFieldsData);
}

void TSelectSellEndproductDetailShowForm::OpenBillLines()
{
    Query->CloseData();
    Query->SQL().SetText(QStringLiteral("SELECT * FROM QX_SELL_DETAIL_TABLE WHERE BILL_RECORD_ID = "
                                        ":BILL_RECORD_ID ORDER BY DETAIL_RECORD_ID"));
    Query->ParamByName(QStringLiteral("BILL_RECORD_ID"))
        .SetAsString(billText(QStringLiteral("BILL_RECORD_ID")));
    Query->OpenData();
    colourForBill();
}

void TSelectSellEndproductDetailShowForm::colourForBill()
{
    DBGrid->SetFooterFontColor(saleOut() || billText(QStringLiteral("BILL_TYPE")).isEmpty()
                                   ? ui::clBlack
                                   : ui::clRed);
    DBGrid->viewport()->update();
}

void TSelectSellEndproductDetailShowForm::SetBillTypeCaptions()
{
    const QString type = billText(QStringLiteral("BILL_TYPE"));
    Label240->SetCaption(type.isEmpty() || type == sale().ReceiptType ? sale().ReceiptTitle
                                                                       : sale().ReturnTitle);
    Label240->setGeometry(0, 4, 800, 26);
}

void TSelectSellEndproductDetailShowForm::StoreSharedCaption(const QString &fieldName,
                                                             const QString &caption)
{
    if (fieldName == QLatin1String("ENDPRODUCT_ID"))
        ProductIdCaption = caption;
    else if (fieldName == QLatin1String("ENDPRODUCT_NAME"))
        ProductNameCaption = caption;
    else if (fieldName == QLatin1String("ENDPRODUCT_STANDARD"))
        ProductStandardCaption = caption;
    else if (fieldName == QLatin1String("SELL_TEXT_FIELD1"))
        BillLineTextCaption(true, 1) = caption;
    else if (fieldName == QLatin1String("SELL_TEXT_FIELD2"))
        BillLineTextCaption(true, 2) = caption;
}

// ---- figures -----------------------------------------------------------------------------

void TSelectSellEndproductDetailShowForm::QueryCalcFields()
{
    const bool out = saleOut();
    auto value = [this](const QString &field) { return StrToMoney(Query->FieldByName(field)->AsString()); };
    for (B b : kSigned) {
        TField *from = Query->FieldByName(column(b));
        TField *to = Query->FieldByName(shown(b));
        if (!out)
            to->SetAsFloat(-value(column(b)));
        else if (from->IsNull())
            to->Clear();
        else
            to->SetAsFloat(from->AsFloat());
    }
    // Real price: the actual amount per unit, by the price decimals and rule; the list price
    // when nothing was charged; none without a quantity.
    const TBillLineArithmetic rounding(TBillLineRounding{QString(), PriceDecimals, PriceRoundRule});
    TField *price = Query->FieldByName(column(B::Price));
    const TBillLineArithmetic::Column listPrice =
        price->IsNull() ? TBillLineArithmetic::Column() : TBillLineArithmetic::Column(price->AsFloat());
    const auto real = rounding.RealPriceOf(value(column(B::Quantity)), value(column(B::Should)), listPrice);
    TField *realField = Query->FieldByName(shown(B::RealPrice));
    real ? realField->SetAsFloat(*real) : realField->Clear();
    // Discount rate: the real price as a percentage of the list price, two decimals by the
    // ordinary rule; an empty real price counts as 0.
    const auto rate = TBillLineArithmetic::KickbackRateOf(real.value_or(0), value(column(B::Price)));
    TField *rateField = Query->FieldByName(shown(B::KickbackRate));
    rate ? rateField->SetAsFloat(*rate) : rateField->Clear();
}

void TSelectSellEndproductDetailShowForm::DSDetailStateChange()
{
    const TDataSet *lines = DSDetail->DataSet();
    const bool typing = lines && (lines->State() == dsEdit || lines->State() == dsInsert);
    for (std::size_t i = 0; i < std::size(kSigned); ++i) {
        QWidget *bound = LineControl(shown(kTwinned[i]), K::Number);
        const bool inView = bound && m_lineLayout->Control(shown(kTwinned[i]), K::Number)->InView;
        if (bound)
            bound->setVisible(inView && !typing);
        m_twins[i]->setVisible(inView && typing);
    }
}

// ---- commands ------------------------------------------------------------------------------

void TSelectSellEndproductDetailShowForm::button1_firstClick(QObject *sender)
{
    TQXAppPopBillForm::button1_firstClick(sender);
    SetBillTypeCaptions();
    OpenBillLines();
}

void TSelectSellEndproductDetailShowForm::button1_priorClick(QObject *sender)
{
    TQXAppPopBillForm::button1_priorClick(sender);
    SetBillTypeCaptions();
    OpenBillLines();
}

void TSelectSellEndproductDetailShowForm::button1_nextClick(QObject *sender)
{
    TQXAppPopBillForm::button1_nextClick(sender);
    SetBillTypeCaptions();
    OpenBillLines();
}

void TSelectSellEndproductDetailShowForm::button1_lastClick(QObject *sender)
{
    TQXAppPopBillForm::button1_lastClick(sender);
    SetBillTypeCaptions();
    OpenBillLines();
}

void TSelectSellEndproductDetailShowForm::SpeedButton5Click()
{
    // Refused without the product register's browse right; an empty product layout gets its
    // default rows first.
    ShowProductCard(Query.get(), SpeedButton5);
    if (ProductFieldRows && ProductFieldRows->Active())
        ProductFieldRows->Refresh();
}
