/*
 * Sets up the shared code list window for QX_DECIMAL_TABLE, with one row per window key. The
 * constructor creates the bound edits, adds them as labelled rows and calls FormCreate last, which
 * attaches the state handler. Before a row is posted QueryBeforePost checks the decimals, and each
 * state change decides which keys move between the controls.
 */
#include "shell/codetables/DecimalFormUnit.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/Controls.h"
#include "shell/codetables/CodeTableUnit.h"
#include "shell/forms/QXChildUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QIntValidator>

static const TProgramWindowRegistrar registrar(QStringLiteral("DecimalForm"), OwnedWindow<TDecimalForm>);

namespace {

const TCodeListFormMember kDecimalMember{
    "税率、金额小数位数及进位方式设置窗口",
    "金额小数位数及进位方式设置",
    "QX_DECIMAL_TABLE",
    "FORM_NAME",
    "SELECT FORM_NAME FROM QX_DECIMAL_TABLE WHERE ",
    "窗口名称重复",
    {{"FORM_NAME", "窗口名称", "C", "", true},
     {"SELL_TAX", "税率", "N"},
     {"DECIMAL_NUMBER", "小数位数", "N", "", true},
     {"SET_ABANDON", "进位方式", "C", "", true}},
    true,
    false};

} // namespace

TDecimalForm::TDecimalForm(QWidget *owner) : TCodeListForm(owner, kDecimalMember)
{
    FormNameEdit = new TQXDBEdit(Panel1);
    // The window key is shown, never typed: read-only in every state (the data source's Tag 2).
    ui::setTag(FormNameEdit, 2);
    DecimalEdit = new TQXDBEdit(Panel1);
    DecimalEdit->setMaxLength(1);
    // Together with the length of 1 this leaves a single digit; CheckMoneyDecimals decides at
    // posting whether that digit is accepted.
    DecimalEdit->setValidator(new QIntValidator(0, 9, DecimalEdit));
    RoundCombo = new TQXDBComboBox(Panel1);
    // The data-bound combo box works through its line edit, so it stays editable; its edit
    // takes no typing, which makes it a list to pick from.
    RoundCombo->addItems({QStringLiteral("四舍五入"), QStringLiteral("五舍六入")});
    RoundCombo->SetListOnly();
    TaxEdit = new TQXLDBComboEdit(Panel1);
    TaxEdit->SetEditType(etFloat);
    TaxEdit->SetButtonCaption(QStringLiteral("%"));
    TaxEdit->SetButtonWidth(12);
    AddRow("窗口名称", "FORM_NAME", FormNameEdit);
    AddRow("金额小数位数", "DECIMAL_NUMBER", DecimalEdit);
    AddRow("进位方式", "SET_ABANDON", RoundCombo);
    AddRow("开票税率", "SELL_TAX", TaxEdit);
    FormCreate();
}

void TDecimalForm::FormCreate()
{
    TCodeListForm::FormCreate();
    // Assigned after the base has run, so that this handler is the one that stays in place.
    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };
}

void TDecimalForm::QueryBeforePost(TDataSet *)
{
    if (!CheckMoneyDecimals(DecimalEdit->text())) {
        // The focus is moved before Abort, which breaks off the post, so the user lands on the
        // refused value.
        DecimalEdit->setFocus();
        Abort();
    }
}

void TDecimalForm::DSStateChange()
{
    const bool editing = Query->State() == dsEdit || Query->State() == dsInsert;
    // Posting or cancelling changes the state again and brings the arrow keys back.
    QXChild->Options = editing ? TMoveOptions(moEnter) : TMoveOptions(moEnter | moUpDn);
}
