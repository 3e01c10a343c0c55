/*
 * Shows one ledger row for entry and approval, working directly on the ledger window's own
 * dataset. The constructor builds the edits from a table of field names and keeps them in Edits
 * and Labels under those names, which the other methods use to find them again. A typed figure
 * goes from its edit through FigureEdited and LedgerRowChange into the dataset, and the data
 * source brings the linked figures back to the screen. Ledger and EditDataSet must be set before
 * the dialog is shown, because FormShow reads the month and captions from the ledger window.
 */
#include "analysis/ledger/EditEndproductCostMonthFormUnit.h"
#include "platform/ui/Controls.h"

#include "analysis/ledger/EndproductCostMonthFormUnit.h"
#include "analysis/ledger/LedgerRowArithmeticUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectEndproductTypeFormUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/products/ProductFieldActionsUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Decides by a part of the name, so INTO_STOCK_NUMBER1 counts as a figure just like
// INTO_STOCK_NUMBER. The constructor uses it to choose input limits and FigureEdited to collect
// the row, so a new figure column needs one of these name parts to be linked.
bool isNumberField(const QString &f)
{
    return f.contains(QLatin1String("_NUMBER")) || f.contains(QLatin1String("_PRICE")) ||
           f.contains(QLatin1String("_MONEY"));
}

} // namespace

TEditEndproductCostMonthForm::TEditEndproductCostMonthForm(QWidget *owner)
    : TQXBasePopEditShowForm(owner)
{
    setObjectName(QStringLiteral("EditEndproductCostMonthForm"));
    setWindowTitle(u8("库存产品进出平衡台帐录入编辑窗口"));
    button_Ok->setText(u8("审核[F3]"));
    // Approval is the ledger window's: usable while browsing, with the verify right.
    DS->Button_Check = button_Ok;
    Button_Print->hide();

    auto *outer = new QVBoxLayout(Panel1);
    TitleBar = new TQX3DLabel(Panel1);
    TitleBar->setObjectName(QStringLiteral("TitleBar"));
    TitleBar->SetAlignment(Qt::AlignCenter);
    outer->addWidget(TitleBar);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    StatusBar = new QLabel(Panel1);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setAlignment(Qt::AlignCenter);
    StatusBar->setAutoFillBackground(true);
    StatusBar->setFixedHeight(24);
    outer->addWidget(StatusBar);

    // Each field takes two grid columns, the label at column * 2 and the edit right after it:
    // ENDPRODUCT_STANDARD at column 2 gets its label in grid column 4 and its edit in 5. The span
    // applies to the edit alone, so NOTE with span 7 fills grid columns 1 to 7.
    auto place = [this, grid](int row, int column, const char *field, const char *caption,
                              bool button, bool readOnly, int span = 1) {
        const QString name = QString::fromLatin1(field);
        QLineEdit *edit;
        if (button) {
            auto *e = new TQXDBComboEdit(Panel1);
            e->SetDataSource(DS.get());
            e->SetDataField(name);
            if (readOnly)
                ui::setTag(e, 2); // read-only in every state, by the data source
            e->OnButtonClick = [this, name](QObject *) {
                if (name == QLatin1String("ENDPRODUCT_UNIT"))
                    PickUnit();
                else if (name == QLatin1String("ENDPRODUCT_TYPE_NAME"))
                    PickType();
                else
                    PickProduct(name);
            };
            edit = e;
        } else {
            auto *e = new TQXDBEdit(Panel1);
            e->SetDataSource(DS.get());
            e->SetDataField(name);
            if (readOnly)
                ui::setTag(e, 2); // read-only in every state, by the data source
            edit = e;
        }
        edit->setObjectName(name);
        if (isNumberField(name)) {
            edit->setMaxLength(name.contains(QLatin1String("_PRICE")) ? 20 : 12);
            // The pattern also accepts an empty text, a lone minus and a lone point, so that a
            // number such as -0.5 can be typed character by character. Code reading these edits
            // has to cope with such unfinished texts.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), edit));
            // textEdited is sent for the user's typing but not for setText. Linked figures written
            // back into the edits therefore do not start another calculation.
            connect(edit, &QLineEdit::textEdited, this,
                    ui::handled(this, [this, name] { FigureEdited(name); }));
        }
        auto *label = new QLabel(u8(caption), Panel1);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1, 1, span);
        Edits.insert(name, edit);
        Labels.insert(name, label);
    };
    place(0, 0, "ENDPRODUCT_ID", "产品编号", true, false);
    place(0, 1, "ENDPRODUCT_NAME", "产品名称", true, false);
    place(0, 2, "ENDPRODUCT_STANDARD", "型号规格", true, false);
    place(0, 3, "ENDPRODUCT_UNIT", "产品单位", true, true);
    place(1, 0, "PRIOR_ENDPRODUCT_NUMBER", "期初数量", false, false);
    place(1, 1, "PRIOR_ENDPRODUCT_PRICE", "期初成本价", false, false);
    place(1, 2, "PRIOR_ENDPRODUCT_MONEY", "期初金额", false, false);
    place(1, 3, "PRIOR_ENDPRODUCT_NUMBER1", "", false, false);
    // The four movements fill grid rows 2 to 5. The closing figures, note and type below use the
    // fixed rows 6, 7 and 8, so a further movement would mean moving those as well.
    int row = 2;
    for (auto [movement, caption, money] :
         {std::tuple{"INTO_STOCK", "采购入库", "入库金额"}, std::tuple{"OUT_SELL", "销售出库", "出库金额"},
          std::tuple{"INTO_OTHER", "其它入库", "入库金额"}, std::tuple{"OUT_OTHER", "其它出库", "出库金额"}}) {
        const QByteArray m(movement);
        const QByteArray priceCaption = QByteArray(caption) + "价";
        // The joined field name is a temporary that lives until place returns; place turns it into
        // a QString first, and its handlers capture that copy.
        place(row, 0, (m + "_NUMBER").constData(), caption, false, false);
        place(row, 1, (m + "_PRICE").constData(), priceCaption.constData(), false, true);
        place(row, 2, (m + "_MONEY").constData(), money, false, false);
        place(row, 3, (m + "_NUMBER1").constData(), caption, false, false);
        ++row;
    }
    place(6, 0, "TODAY_ENDPRODUCT_NUMBER", "期末数量", false, true);
    place(6, 1, "TODAY_ENDPRODUCT_PRICE", "期末成本价", false, false);
    place(6, 2, "TODAY_ENDPRODUCT_MONEY", "期末金额", false, false);
    place(6, 3, "TODAY_ENDPRODUCT_NUMBER1", "期末", false, false);
    place(7, 0, "NOTE", "备注", false, false, 7);
    place(8, 0, "ENDPRODUCT_TYPE_NAME", "产品类别", true, true);
    // Takes the type edit out of the Tab order while a mouse click still reaches it.
    Edits.value(QStringLiteral("ENDPRODUCT_TYPE_NAME"))->setFocusPolicy(Qt::ClickFocus);
    resize(900, 420);

    DS->OnStateChange = [this](TDataSource *) { RefreshStatusBar(); };
    DS->OnDataChange = [this](TDataSource *, TField *) {
        RefreshStatusBar();
        // The type name and the movement prices follow the row: their edits show them anew.
        if (!EditDataSet || !EditDataSet->Active())
            return;
        for (const char *f : {"ENDPRODUCT_TYPE_NAME", "INTO_STOCK_PRICE", "OUT_SELL_PRICE", "INTO_OTHER_PRICE",
                              "OUT_OTHER_PRICE"})
            if (TField *field = EditDataSet->FindField(QString::fromLatin1(f)))
                Edits.value(QString::fromLatin1(f))->setText(field->AsString());
    };
}

TEditEndproductCostMonthForm::~TEditEndproductCostMonthForm() = default;

bool TEditEndproductCostMonthForm::Editing() const
{
    return EditDataSet && EditDataSet->Active() &&
           (EditDataSet->State() == dsEdit || EditDataSet->State() == dsInsert);
}

// Fits the dialog to the captions of the ledger window. Without a second-quantity caption the six
// _NUMBER1 edits are hidden; with one, it is appended to each heading, so "件数" gives "期初件数". The
// row for AddAtOnce is started after the layout is settled.
void TEditEndproductCostMonthForm::FormShow()
{
    TQXBasePopEditShowForm::FormShow();
    TitleBar->SetCaption(u8("产品台帐年月: ") + Ledger->MonthText);
    const QString second = Ledger->SecondCaption;
    auto hide = [this](const char *field) {
        Edits.value(QString::fromLatin1(field))->hide();
        Labels.value(QString::fromLatin1(field))->hide();
    };
    if (second.isEmpty()) {
        for (const char *f : {"PRIOR_ENDPRODUCT_NUMBER1", "INTO_STOCK_NUMBER1", "OUT_SELL_NUMBER1",
                              "INTO_OTHER_NUMBER1", "OUT_OTHER_NUMBER1", "TODAY_ENDPRODUCT_NUMBER1"})
            hide(f);
    } else {
        Labels.value(QStringLiteral("PRIOR_ENDPRODUCT_NUMBER1"))->setText(u8("期初") + second);
        for (auto [f, c] : {std::pair{"INTO_STOCK_NUMBER1", "采购入库"}, std::pair{"OUT_SELL_NUMBER1", "销售出库"},
                            std::pair{"INTO_OTHER_NUMBER1", "其它入库"}, std::pair{"OUT_OTHER_NUMBER1", "其它出库"},
                            std::pair{"TODAY_ENDPRODUCT_NUMBER1", "期末"}})
            Labels.value(QString::fromLatin1(f))->setText(u8(c) + second);
    }
    if (Ledger->SpecCaption.isEmpty()) {
        hide("ENDPRODUCT_STANDARD");
        // The name takes the standard's place, 347 wide; the column below keeps its width.
        QWidget *name = Edits.value(QStringLiteral("ENDPRODUCT_NAME"));
        // itemAt(1) is the field grid because the constructor adds the title bar first, the grid
        // second and the status bar last; another widget put before the grid would break this
        // cast. Grid column 3 is the name's own edit column, and the span of 3 runs over the
        // hidden standard's label and edit.
        auto *grid = static_cast<QGridLayout *>(name->parentWidget()->layout()->itemAt(1)->layout());
        grid->removeWidget(name);
        grid->addWidget(name, 0, 3, 1, 3, Qt::AlignLeft);
        name->setFixedWidth(347);
    }
    if (AddAtOnce)
        Button_addClick(this);
    RefreshStatusBar();
}

void TEditEndproductCostMonthForm::RefreshStatusBar()
{
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty()) {
        StatusBar->clear();
        return;
    }
    const QString status = EditDataSet->FieldByName(QStringLiteral("STATUS"))->AsString();
    StatusBar->setText(status);
    QPalette p = StatusBar->palette();
    // The normal colour comes from the form's palette, since the bar's own palette may still hold
    // the red of the row shown before.
    p.setColor(QPalette::Window, status == u8("未审核") ? QColor(Qt::red) : palette().color(QPalette::Button));
    StatusBar->setPalette(p);
}

// The update statements are pointed at the month's table before the base class starts the insert.
// The month is filled in only if the dataset really reached dsInsert; it is part of the key by
// which later updates and deletes find the row.
void TEditEndproductCostMonthForm::Button_addClick(QObject *sender)
{
    if (!EditDataSet || !EditDataSet->Active())
        return;
    Ledger->PointUpdateSqlAtMonthTable();
    TQXBasePopEditShowForm::Button_addClick(sender);
    if (EditDataSet->State() == dsInsert)
        EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_COST_MONTH"))->SetAsString(Ledger->MonthText);
    RefreshStatusBar();
}

void TEditEndproductCostMonthForm::button_editClick(QObject *sender)
{
    Ledger->PointUpdateSqlAtMonthTable();
    TQXBasePopEditShowForm::button_editClick(sender);
}

void TEditEndproductCostMonthForm::button_deleteClick(QObject *sender)
{
    Ledger->PointUpdateSqlAtMonthTable();
    TQXBasePopEditShowForm::button_deleteClick(sender);
    RefreshStatusBar();
}

// A row in edit or insert is refused, because ApproveCurrentLedgerRow works on the stored row and
// then closes and reopens the dataset. It returns false when cancelled or when the same status is
// chosen, and the status bar then needs no refresh.
void TEditEndproductCostMonthForm::button_OkClick(QObject *)
{
    if (!Rights.Verify || !EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty() || Editing())
        return;
    if (ApproveCurrentLedgerRow(this, EditDataSet, Ledger->MonthText, true,
                                [this] { Ledger->ApprovalPrompts(true); }))
        RefreshStatusBar();
}

// Carries one typed figure through the row. The typed text is stored first, then LedgerRowChange
// gets the texts of the figure edits, the name of the changed field and the rounding, and returns
// the fields to be written. Quantity decimals come from the row's unit, money decimals and rule
// from the ledger window.
void TEditEndproductCostMonthForm::FigureEdited(const QString &field)
{
    if (!Editing())
        return;
    QHash<QString, QString> values;
    // The texts are collected before the first write to the dataset, as each write can fire
    // OnDataChange, which sets the price edits anew.
    for (auto it = Edits.cbegin(); it != Edits.cend(); ++it)
        if (isNumberField(it.key()))
            values[it.key()] = it.value()->text();
    EditDataSet->FieldByName(field)->SetAsString(values.value(field));
    TLedgerRowRounding rounding{Ledger->Rounding.moneyDecimals, Ledger->Rounding.moneyRule,
                                GetUnitDecimals(EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_UNIT"))->AsString())};
    const QHash<QString, QString> written = LedgerRowChange(values, field, rounding);
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        if (TField *f = EditDataSet->FindField(it.key())) {
            if (f->FieldKind() == fkCalculated)
                continue; // the movement prices follow from the row by themselves
            f->SetAsString(it.value());
        }
}

void TEditEndproductCostMonthForm::PickProduct(const QString &field)
{
    if (!Editing())
        return;
    TSelectEndproductEditForm *picker = Ledger->ProductPicker.get();
    const QString typed = Edits.value(field)->text().trimmed();
    // The code is matched as it stands, name and standard by containing the text (its
    // "%" and "_" taken as themselves).
    picker->SetTypedFilter(field, field == QLatin1String("ENDPRODUCT_ID"), typed,
                           TitleBar->width() - 10); // centred over this dialog's title bar less 10
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    // The picked product replaces these five fields together, so code, name, standard, unit and
    // type stay those of one product. The type name is not copied: it is calculated from
    // ENDPRODUCT_TYPE_ID.
    for (const char *f : {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT",
                          "ENDPRODUCT_TYPE_ID"})
        EditDataSet->FieldByName(QString::fromLatin1(f))
            ->SetAsString(picker->Query->FieldByName(QString::fromLatin1(f))->AsString());
}

void TEditEndproductCostMonthForm::PickUnit()
{
    if (Editing())
        ChooseProductUnit(this, EditDataSet);
}

void TEditEndproductCostMonthForm::PickType()
{
    if (!Editing())
        return;
    TSelectEndproductTypeForm *picker = Ledger->TypePicker.get();
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    // Only the id is stored; the ledger window's QueryCalcFields looks up the name that is shown.
    // Focus then goes to the product code.
    EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->SetAsString(picker->NodeID);
    Edits.value(QStringLiteral("ENDPRODUCT_ID"))->setFocus();
}
