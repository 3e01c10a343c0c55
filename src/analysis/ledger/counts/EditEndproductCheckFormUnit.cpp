/*
 * Edits one stock count of the count window's query, with its product, employee, date and linked
 * figures. The edits are bound to the data source, and the pickers and the arithmetic write into
 * the fields of EditDataSet, which the bound edits show. The opener must set Counts, EditDataSet
 * and Rights before the window is shown, because captions, rounding, pickers and update objects
 * are all taken from the count window. Changes to the row are accepted only while the query is in
 * edit or insert state, whereas approval is accepted only outside it.
 */
#include "analysis/ledger/counts/EditEndproductCheckFormUnit.h"
#include "platform/ui/Controls.h"

#include "analysis/ledger/counts/EndproductCheckFormUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "Fun/SelectDateUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TEditEndproductCheckForm::TEditEndproductCheckForm(QWidget *owner) : TQXBasePopEditShowForm(owner)
{
    setObjectName(QStringLiteral("EditEndproductCheckForm"));
    setWindowTitle(u8("库房产品盘点资料录入编辑窗口"));
    button_Ok->setText(u8("审核[F3]"));
    Button_Print->hide();

    auto *outer = new QVBoxLayout(Panel1);
    TitleBar = new TQX3DLabel(Panel1);
    TitleBar->setObjectName(QStringLiteral("TitleBar"));
    TitleBar->SetAlignment(Qt::AlignCenter);
    TitleBar->setFixedWidth(840);
    outer->addWidget(TitleBar, 0, Qt::AlignCenter);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    StatusBar = new QLabel(Panel1);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setAlignment(Qt::AlignCenter);
    outer->addWidget(StatusBar);

    // Creates one caption and edit pair bound to a field and files both under the field name.
    // FormShow hides pairs and the pickers find their edits through these two maps, so the name
    // passed here must match the names used there.
    auto place = [this, grid](int row, int column, const char *field, const char *caption, bool button,
                              bool readOnly, int maxLength = 0, int span = 1) {
        const QString name = QString::fromLatin1(field);
        QLineEdit *edit;
        if (button) {
            auto *e = new TQXDBComboEdit(Panel1);
            e->SetDataSource(DS.get());
            e->SetDataField(name);
            if (name == QLatin1String("CHECK_DATE"))
                e->OnSelect = [this](QObject *, bool &keepFocus) { CheckDateSelect(keepFocus); };
            // The name is captured by value because the handler runs long after this call has
            // ended. Any button field other than the employee and the date is taken for a product
            // field, and its name then tells PickProduct what to filter by.
            e->OnButtonClick = [this, name](QObject *) {
                if (name == QLatin1String("CHECK_EMPLOYEE_NAME"))
                    PickEmployee();
                else if (name == QLatin1String("CHECK_DATE"))
                    PickCheckDate();
                else
                    PickProduct(name);
            };
            edit = e;
        } else {
            auto *e = new TQXDBEdit(Panel1);
            e->SetDataSource(DS.get());
            e->SetDataField(name);
            // Read-only in every state: the data source's Tag 2 (a plain flag would be
            // lifted by the data source when the count is entered).
            if (readOnly)
                ui::setTag(e, 2);
            edit = e;
        }
        edit->setObjectName(name);
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        QLabel *label = new QLabel(u8(caption), Panel1);
        // Each logical column takes two grid columns: column 3 puts its caption in grid column 6
        // and its edit in 7.
        grid->addWidget(label, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1, 1, span);
        Edits.insert(name, edit);
        Labels.insert(name, label);
        return edit;
    };
    auto *id = place(0, 0, "ENDPRODUCT_CHECK_ID", "盘点编号", false, true);
    id->setFocusPolicy(Qt::ClickFocus);
    place(0, 1, "CHECK_DATE", "盘点时间", true, false);
    // Five characters hold a time such as "08:30", the form in which the count window presets it.
    place(0, 2, "CHECK_TIME", "", false, false, 5);
    place(0, 3, "CHECK_EMPLOYEE_NAME", "盘点人员", true, false);
    place(0, 4, "ENDPRODUCT_TYPE_NAME", "产品类别", false, true)->setFocusPolicy(Qt::ClickFocus);
    place(1, 0, "ENDPRODUCT_ID", "产品编号", true, false);
    place(1, 1, "ENDPRODUCT_NAME", "产品名称", true, false);
    place(1, 2, "ENDPRODUCT_STANDARD", "型号规格", true, false);
    place(1, 3, "ENDPRODUCT_UNIT", "产品单位", false, true);
    using E = TStockTakeEdit;
    // The enum value ties an edit to the arithmetic, the field name ties it to the row.
    // StockTakeFieldName has to give the same field name for each value, or NumberEdited would
    // write to another field than the edit shows.
    const std::tuple<E, int, int, const char *, const char *, int> numbers[] = {
        {E::Behove, 2, 0, "BEHOVE_NUMBER", "应有数量", 12}, {E::Fact, 2, 1, "FACT_NUMBER", "实有数量", 12},
        {E::Check, 2, 2, "CHECK_NUMBER", "盈亏数量", 12},   {E::Price, 2, 3, "CHECK_PRICE", "产品单价", 20},
        {E::BehoveNew, 3, 0, "BEHOVE_NUMBER_NEW", "应有个数", 12}, {E::FactNew, 3, 1, "FACT_NUMBER_NEW", "实有个数", 12},
        {E::CheckNew, 3, 2, "CHECK_NUMBER_NEW", "盈亏个数", 12},   {E::Money, 3, 3, "CHECK_MONEY", "盈亏金额", 12}};
    for (const auto &[which, row, column, field, caption, length] : numbers) {
        QLineEdit *e = place(row, column, field, caption, false, false, length);
        // A leading minus is allowed because a difference can be negative. Unfinished texts such
        // as "-", "." or an empty one pass as well, so the arithmetic has to cope with them on
        // each keystroke.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), e));
        NumberEdits.insert(which, e);
        // textEdited fires for typing only, not for texts set by the program. With textChanged,
        // the linked figures written back by NumberEdited would each start another calculation.
        connect(e, &QLineEdit::textEdited, this, ui::handled(this, [this, w = which] { NumberEdited(w); }));
    }
    // A span of 9 from grid column 1 reaches column 9, the edit column of the fifth pair in the
    // first row.
    place(4, 0, "NOTE", "备注", false, false, 0, 9);
    resize(900, 330);

    // Both events are needed: one covers entering and leaving edit state, the other a move to
    // another row or a changed field such as the product type.
    DS->OnStateChange = [this](TDataSource *) { RefreshBars(); };
    DS->OnDataChange = [this](TDataSource *, TField *) { RefreshBars(); };
}

TEditEndproductCheckForm::~TEditEndproductCheckForm() = default;

bool TEditEndproductCheckForm::Editing() const
{
    // The null test comes first because the data source events can reach this window before the
    // opener has set the query.
    return EditDataSet && EditDataSet->Active() &&
           (EditDataSet->State() == dsEdit || EditDataSet->State() == dsInsert);
}

void TEditEndproductCheckForm::FormShow()
{
    TQXBasePopEditShowForm::FormShow();
    button_Ok->setEnabled(Rights.Verify);
    auto hide = [this](const char *field) {
        Edits.value(QString::fromLatin1(field))->hide();
        Labels.value(QString::fromLatin1(field))->hide();
    };
    // Without a second quantity caption the three fields are only hidden. Their edits stay in
    // NumberEdits, so NumberEdited still passes their texts on.
    if (Counts->SecondCaption.isEmpty())
        for (const char *f : {"BEHOVE_NUMBER_NEW", "FACT_NUMBER_NEW", "CHECK_NUMBER_NEW"})
            hide(f);
    if (Counts->SpecCaption.isEmpty()) {
        hide("ENDPRODUCT_STANDARD");
        // The product name is widened to fill some of the room left by the hidden standard.
        Edits.value(QStringLiteral("ENDPRODUCT_NAME"))->setMinimumWidth(348);
    }
    // The unit price is the product's cost price: price and money only with the money right.
    if (!Rights.Currency)
        for (const char *f : {"CHECK_PRICE", "CHECK_MONEY"})
            hide(f);
    RefreshBars();
}

void TEditEndproductCheckForm::RefreshBars()
{
    // With no row there is no status or type to read, so both bars are emptied instead of keeping
    // the texts of the previous row.
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty()) {
        StatusBar->clear();
        TitleBar->SetCaption(QString());
        return;
    }
    const QString status = EditDataSet->FieldByName(QStringLiteral("STATUS"))->AsString();
    StatusBar->setText(status);
    StatusBar->setStyleSheet(status == u8("未审核") ? QStringLiteral("color: red") : QString());
    const QString type = EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString();
    TitleBar->SetCaption(type.isEmpty() ? QString() : GetProductTypePathName(type));
}

void TEditEndproductCheckForm::Button_addClick(QObject *sender)
{
    if (!EditDataSet || !EditDataSet->Active())
        return;
    // Consecutive counts keep the counting employee.
    const QString employee = EditDataSet->IsEmpty()
                                 ? QString()
                                 : EditDataSet->FieldByName(QStringLiteral("CHECK_EMPLOYEE_NAME"))->AsString();
    // The employee had to be read before this call: once the insert has begun, the current row is
    // the new one and its name field no longer belongs to the previous count.
    TQXBasePopEditShowForm::Button_addClick(sender);
    // The base method may leave the query in another state; writing the employee then would change
    // an existing count.
    if (EditDataSet->State() != dsInsert)
        return;
    EditDataSet->FieldByName(QStringLiteral("CHECK_EMPLOYEE_NAME"))->SetAsString(employee);
    Edits.value(QStringLiteral("CHECK_DATE"))->setFocus();
}

void TEditEndproductCheckForm::button_editClick(QObject *sender)
{
    TQXBasePopEditShowForm::button_editClick(sender);
    // The focus moves only if the base method really entered edit state.
    if (Editing())
        Edits.value(QStringLiteral("CHECK_DATE"))->setFocus();
}

void TEditEndproductCheckForm::button_deleteClick(QObject *sender)
{
    TQXBasePopEditShowForm::button_deleteClick(sender);
    RefreshBars();
}

void TEditEndproductCheckForm::button_cancelClick(QObject *sender)
{
    TQXBasePopEditShowForm::button_cancelClick(sender);
    RefreshBars();
}

void TEditEndproductCheckForm::button_OkClick(QObject *)
{
    // A row still being typed cannot be approved; it has to be saved or cancelled first.
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty() || Editing())
        return;
    // UpdateSQL1 is passed as the object to put back afterwards, so later saves from this window
    // write the full row again. The last argument leaves the status dialog without a preset.
    TEndproductCheckForm::ApproveCount(this, EditDataSet, Counts->UpStatus.get(), Counts->UpdateSQL1, false);
    RefreshBars();
}

void TEditEndproductCheckForm::NumberEdited(TStockTakeEdit edit)
{
    if (!Editing())
        return;
    QHash<QString, QString> values;
    // All the figures are taken from the edits, not from the fields, so the calculation sees the
    // text just typed even if its field does not hold it yet.
    for (auto it = NumberEdits.cbegin(); it != NumberEdits.cend(); ++it)
        values[StockTakeFieldName(it.key())] = it.value()->text();
    const QHash<QString, QString> written = ApplyStockTakeChange(values, edit, edit, Counts->Rounding);
    // The typed field is stored first and the linked ones after it, so a result that the
    // arithmetic returns for the same field would win.
    EditDataSet->FieldByName(StockTakeFieldName(edit))->SetAsString(NumberEdits[edit]->text());
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        EditDataSet->FieldByName(it.key())->SetAsString(it.value());
}

void TEditEndproductCheckForm::PickProduct(const QString &field)
{
    if (!Editing())
        return;
    TSelectEndproductEditForm *picker = Counts->ProductPicker.get();
    // What has been typed so far becomes the picker's filter. The flag is true for the product
    // number only, not for name or standard.
    picker->SetTypedFilter(field, field == QLatin1String("ENDPRODUCT_ID"), Edits.value(field)->text().trimmed());
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    auto copy = [this, picker](const char *to, const char *from) {
        EditDataSet->FieldByName(QString::fromLatin1(to))
            ->SetAsString(picker->Query->FieldByName(QString::fromLatin1(from))->AsString());
    };
    for (const char *f : {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT",
                          "ENDPRODUCT_TYPE_ID"})
        copy(f, f);
    // The count starts as if the stock were right: a product with 12 in stock gets 12 as book and
    // 12 as counted quantity, hence a difference and money of 0. The user then corrects the
    // counted quantity.
    copy("BEHOVE_NUMBER", "ENDPRODUCT_NUMBER");
    copy("FACT_NUMBER", "ENDPRODUCT_NUMBER");
    copy("CHECK_PRICE", "ENDPRODUCT_COST_PRICE");
    EditDataSet->FieldByName(QStringLiteral("CHECK_NUMBER"))->SetAsFloat(0);
    // The zero goes through the money rounding so that it has the same decimals as a calculated
    // amount.
    EditDataSet->FieldByName(QStringLiteral("CHECK_MONEY"))
        ->SetAsString(RoundToText(Counts->Rounding.MoneyDecimals, Counts->Rounding.MoneyRule, 0));
    if (!Counts->SecondCaption.isEmpty()) {
        // The second quantity is taken from the product only where its caption is in use and its
        // edits are therefore shown.
        copy("BEHOVE_NUMBER_NEW", "ENDPRODUCT_NUMBER_NEW");
        copy("FACT_NUMBER_NEW", "ENDPRODUCT_NUMBER_NEW");
    }
    RefreshBars();
}

void TEditEndproductCheckForm::PickEmployee()
{
    if (!Editing())
        return;
    TSelectEmployeeForm *picker = Counts->EmployeePicker.get();
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    // Only the name is kept in the count, not a number of the employee.
    EditDataSet->FieldByName(QStringLiteral("CHECK_EMPLOYEE_NAME"))
        ->SetAsString(picker->Query_Select->FieldByName(QStringLiteral("EMPLOYEE_NAME"))->AsString());
}

bool TEditEndproductCheckForm::PickCheckDate()
{
    if (!Editing())
        return false;
    const QString date = PickDate(Edits.value(QStringLiteral("CHECK_DATE"))->text(), CurrentWorkingDate);
    // An empty text means that no date was chosen; the field then keeps its value and false tells
    // CheckDateSelect to hold the focus.
    if (date.isEmpty())
        return false;
    EditDataSet->FieldByName(QStringLiteral("CHECK_DATE"))->SetAsString(date);
    return true;
}

void TEditEndproductCheckForm::CheckDateSelect(bool &keepFocus)
{
    if (!Editing() || CheckDateText(Edits.value(QStringLiteral("CHECK_DATE"))->text(), u8("错误的日期格式")))
        return;
    // Choosing a date lets the focus go on, cancelling keeps it. A date that is already valid
    // returns above without touching keepFocus.
    keepFocus = !PickCheckDate();
}
