#include "bills/entry/SelectStockEndproductDetailFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "bills/entry/BillTotalsUnit.h"
#include "bills/entry/PurchaseLineSaveUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace {

using B = TLineBox;

struct TBoxSpec
{
    const char *name;    // the control
    const char *column;  // the stored column ("" for a calculated one)
    const char *shown;   // the field the box is filled from (shown positive)
    const char *caption;
};
const TBoxSpec kBoxes[LineBoxCount] = {
    {"QXEdit_DETAIL_STOCK_NUMBER", "DETAIL_STOCK_NUMBER", "NDETAIL_STOCK_NUMBER", "产品数量"},
    {"QXDBComboEdit_DETAIL_STOCK_PRICE", "DETAIL_STOCK_PRICE", "DETAIL_STOCK_PRICE", "产品单价"},
    {"QXEdit_DETAIL_STOCK_MONEY", "DETAIL_STOCK_MONEY", "NDETAIL_STOCK_MONEY", "产品金额"},
    {"QXEdit_DETAIL_STOCK_KICKBACK_MONEY", "DETAIL_STKICKBACK_MONEY",
     "NDETAIL_STOCK_KICKBACK_MONEY", "优惠金额"},
    {"QXEdit_DETAIL_STOCK_SHOULD_MONEY", "DETAIL_STOCK_SHOULD_MONEY", "NDETAIL_STOCK_SHOULD_MONEY",
     "实售金额"},
    {"QXDBEdit_DETAIL_STOCK_TAX_RATE", "DETAIL_STOCK_TAX_RATE", "DETAIL_STOCK_TAX_RATE", "税率"},
    {"QXEdit_DETAIL_STOCK_TAX_MONEY", "DETAIL_STOCK_TAX_MONEY", "NDETAIL_STOCK_TAX_MONEY",
     "纳税金额"},
    {"QXEdit_DETAIL_STOCK_TAX_SHOULD_MONEY", "DETAIL_STTAX_SHOULD_MONEY",
     "NDETAIL_STOCK_TAX_SHOULD_MONEY", "应付金额"},
    {"QXEdit_DETAIL_STOCK_NUMBER_NEW", "DETAIL_STOCK_NUMBER_NEW", "NDETAIL_STOCK_NUMBER_NEW", ""},
    {"QXEdit_DETAIL_REAL_STOCK_PRICE", "", "DETAIL_REAL_STOCK_PRICE", ""},
    {"QXEdit_DETAIL_STOCK_KICKBACK_RATE", "", "DETAIL_STOCK_KICKBACK_RATE", ""},
};

// The seven boxes the save copies into their columns.
constexpr B kSaved[] = {B::Quantity, B::TaxShould, B::Money, B::Kickback, B::Should, B::Tax,
                        B::SecondQuantity};

bool editing(const TDataSet *ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

} // namespace

TSelectStockEndproductDetailForm::TSelectStockEndproductDetailForm(QWidget *owner)
    : TQXAppPopBillForm(owner)
{
    setObjectName(QStringLiteral("SelectStockEndproductDetailForm"));
    setWindowTitle(u8("产品采购单据录入编辑窗口"));
    resize(818, 560);
    BillWord = u8("采购单");
    LineWord = u8("产品");
    button_Ok->setText(u8("审核[F3]"));

    auto *grid = new QGridLayout(Panel4);
    auto product = [this, grid](const char *name, const char *field, int column) {
        auto *edit = new TQXDBComboEdit(Panel4);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetDataSource(DSDetail.get());
        edit->SetDataField(QString::fromLatin1(field));
        // The product picker is not available here yet.
        edit->SetButtonEnabled(false);
        ui::setTag(edit, 500); // locked by the line's data source
        grid->addWidget(edit, 0, column);
        return edit;
    };
    QXDBComboEdit_ENDPRODUCT_ID = product("QXDBComboEdit_ENDPRODUCT_ID", "ENDPRODUCT_ID", 0);
    QXDBComboEdit_ENDPRODUCT_NAME = product("QXDBComboEdit_ENDPRODUCT_NAME", "ENDPRODUCT_NAME", 1);
    QXDBComboEdit_ENDPRODUCT_STANDARD =
        product("QXDBComboEdit_ENDPRODUCT_STANDARD", "ENDPRODUCT_STANDARD", 2);
    QXDBEdit_ENDPRODUCT_UNIT = new TQXDBEdit(Panel4);
    QXDBEdit_ENDPRODUCT_UNIT->setObjectName(QStringLiteral("QXDBEdit_ENDPRODUCT_UNIT"));
    QXDBEdit_ENDPRODUCT_UNIT->SetDataSource(DSDetail.get());
    QXDBEdit_ENDPRODUCT_UNIT->SetDataField(QStringLiteral("ENDPRODUCT_UNIT"));
    ui::setTag(QXDBEdit_ENDPRODUCT_UNIT, 500);
    grid->addWidget(QXDBEdit_ENDPRODUCT_UNIT, 0, 3);

    for (int i = 0; i < LineBoxCount; ++i) {
        auto *box = new TQXLComboEdit(Panel4);
        box->setObjectName(QString::fromLatin1(kBoxes[i].name));
        box->SetEditType(etFloat);
        box->installEventFilter(this);
        ui::setTag(box, 500);
        const B which = B(i);
        connect(box, &QLineEdit::textEdited, this, [this, which](const QString &text) {
            m_line.SetEditing(lineEditing());
            m_line.SetText(which, text);
            showBoxes();
        });
        auto *label = new QLabel(u8(kBoxes[i].caption), Panel4);
        grid->addWidget(label, 1 + i / 4 * 2, i % 4);
        grid->addWidget(box, 2 + i / 4 * 2, i % 4);
        Boxes[size_t(i)] = box;
    }
    // The tax and the amount due change only by computation: always read-only.
    ui::setTag(Box(B::Tax), 502);
    ui::setTag(Box(B::TaxShould), 502);

    BillSave().LinesChanged = [this](bool deleted) {
        WriteBillTotals(TBillTotalsColumns::Purchase(), *MasterQuery, MoneyRoundRule,
                        deleted ? TTotalsAfter::Delete : TTotalsAfter::Save);
    };
}

void TSelectStockEndproductDetailForm::FormShow()
{
    m_line = TBillLineArithmetic({MoneyRoundRule, PriceDecimals, PriceRoundRule});
    m_line.columnChanged = [this](B box, TBillLineArithmetic::Column value) {
        const char *column = kBoxes[int(box)].column;
        if (!*column || !editing(DetailQuery))
            return;
        TField *f = DetailQuery->FieldByName(QString::fromLatin1(column));
        value ? f->SetAsFloat(*value) : f->Clear();
    };
    TQXAppPopBillForm::FormShow();
}

bool TSelectStockEndproductDetailForm::receipt() const
{
    return MasterQuery && MasterQuery->Active() && !MasterQuery->IsEmpty() &&
           MasterQuery->FieldByName(QStringLiteral("BILL_TYPE"))->AsString() == u8("采购入库");
}

bool TSelectStockEndproductDetailForm::lineEditing() const { return editing(DetailQuery); }

bool TSelectStockEndproductDetailForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        for (int i = 0; i < LineBoxCount; ++i)
            if (watched == Boxes[size_t(i)]) {
                event->type() == QEvent::FocusIn ? m_line.Enter(B(i)) : m_line.Exit(B(i));
                break;
            }
    return TQXAppPopBillForm::eventFilter(watched, event);
}

void TSelectStockEndproductDetailForm::showBoxes()
{
    for (int i = 0; i < LineBoxCount; ++i)
        if (Boxes[size_t(i)]->text() != m_line.Text(B(i)))
            Boxes[size_t(i)]->setText(m_line.Text(B(i)));
}

void TSelectStockEndproductDetailForm::loadBoxes(bool adding)
{
    m_line.SetEditing(false);
    m_line.SetReceipt(receipt());
    for (int i = 0; i < LineBoxCount; ++i) {
        TField *f = DetailQuery->FindField(QString::fromLatin1(kBoxes[i].shown));
        const QString text = f && !adding ? f->AsString() : QString();
        m_line.Load(B(i), text);
        if (*kBoxes[i].column)
            m_line.LoadColumn(B(i), text.isEmpty() ? TBillLineArithmetic::Column()
                                                   : TBillLineArithmetic::Column(
                                                         StrToMoney(text) * (receipt() ? 1 : -1)));
    }
    if (adding) {
        m_line.LoadColumn(B::Price, {});
        if (!DefaultTaxRate.isEmpty()) {
            m_line.LoadColumn(B::TaxRate, StrToMoney(DefaultTaxRate));
            DetailQuery->FieldByName(QStringLiteral("DETAIL_STOCK_TAX_RATE"))
                ->SetAsFloat(StrToMoney(DefaultTaxRate));
        } else {
            m_line.LoadColumn(B::TaxRate, {});
        }
    } else {
        // Price and rate hold their columns unsigned.
        m_line.LoadColumn(B::Price, DetailQuery->FieldByName("DETAIL_STOCK_PRICE")->IsNull()
                                        ? TBillLineArithmetic::Column()
                                        : DetailQuery->FieldByName("DETAIL_STOCK_PRICE")->AsFloat());
        m_line.LoadColumn(B::TaxRate,
                          DetailQuery->FieldByName("DETAIL_STOCK_TAX_RATE")->IsNull()
                              ? TBillLineArithmetic::Column()
                              : DetailQuery->FieldByName("DETAIL_STOCK_TAX_RATE")->AsFloat());
    }
    m_line.SetEditing(lineEditing());
    showBoxes();
}

void TSelectStockEndproductDetailForm::button_addClick(QObject *sender)
{
    TQXAppPopBillForm::button_addClick(sender);
    if (lineEditing())
        loadBoxes(DetailQuery->State() == dsInsert);
}

void TSelectStockEndproductDetailForm::button_editClick(QObject *sender)
{
    TQXAppPopBillForm::button_editClick(sender);
    if (lineEditing())
        loadBoxes(DetailQuery->State() == dsInsert);
}

void TSelectStockEndproductDetailForm::button_saveClick(QObject *sender)
{
    if (!lineEditing())
        return;
    auto headerText = [this](const char *f) {
        TField *field = MasterQuery->FindField(QString::fromLatin1(f));
        return field ? field->AsString() : QString();
    };
    const QString refusal = PurchaseLineSaveRefusal(
        {headerText("PROVIDER_NAME"), headerText("PROVIDER_RECORD_ID"),
         QXDBComboEdit_ENDPRODUCT_ID->text(), QXDBComboEdit_ENDPRODUCT_NAME->text(),
         QXDBEdit_ENDPRODUCT_UNIT->text()});
    if (!refusal.isEmpty()) {
        ShowPrompt(refusal);
        return;
    }
    // The boxes reach their columns with the sign of the bill type.
    for (B b : kSaved) {
        TField *f = DetailQuery->FieldByName(QString::fromLatin1(kBoxes[int(b)].column));
        const QString text = Box(b)->text();
        if (!receipt())
            f->SetAsFloat(-StrToMoney(text));
        else if (text.trimmed().isEmpty())
            f->Clear();
        else
            f->SetAsFloat(StrToMoney(text));
    }
    if (!PreparePurchaseLinePost(*DetailQuery, headerText("BILL_TYPE"),
                                 Box(B::Quantity)->text(), m_line, AskStockShortage))
        return;
    TQXAppPopBillForm::button_saveClick(sender);
}

void TSelectStockEndproductDetailForm::button_deleteClick(QObject *sender)
{
    try {
        TQXAppPopBillForm::button_deleteClick(sender);
    } catch (...) {
        // The lines as stored: a refused delete left its line in its table.
        ReloadLines();
        throw;
    }
    ReloadLines();
}

void TSelectStockEndproductDetailForm::ReloadLines()
{
    if (!DetailQuery || !MasterQuery || !MasterQuery->Active())
        return;
    const QString id = MasterQuery->IsEmpty()
                           ? QString()
                           : MasterQuery->FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
    DetailQuery->CloseData();
    DetailQuery->SQL().SetText(
        QStringLiteral("SELECT * FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = :BILL_RECORD_ID "
                       "ORDER BY DETAIL_RECORD_ID"));
    DetailQuery->ParamByName(QStringLiteral("BILL_RECORD_ID")).SetAsString(id);
    DetailQuery->OpenData();
}

void TSelectStockEndproductDetailForm::button_OkClick(QObject *)
{
    if (!MasterQuery)
        return;
    TBillApprovalSettings settings;
    settings.family = TBillFamily::Purchase;
    settings.priceDecimals = PriceDecimals;
    settings.priceRule = PriceRoundRule;
    settings.statusUpdate = UpStatus;
    settings.masterUpdate = UpMaster;
    RunBillApproval(this, *MasterQuery, settings);
    DBGrid->viewport()->update();
}
