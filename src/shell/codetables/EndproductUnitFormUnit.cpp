/*
 * Describes the product unit list to the generic code list window and adds two guards to it. The
 * constructor adds one edit per column and then lets FormCreate() finish the window. Posting
 * passes through QueryBeforePost(), which stops a bad decimal count or a forbidden rename, and
 * deleting first asks CanDeleteUnit().
 */
#include "shell/codetables/EndproductUnitFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "platform/data/Field.h"
#include "shell/codetables/CodeTableUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QIntValidator>

static const TProgramWindowRegistrar registrar(QStringLiteral("EndproductUnitForm"),
                                               OwnedWindow<TEndproductUnitForm>);

namespace {

// The SELECT text stops at WHERE and is no statement by itself; whoever uses it has to append a
// condition.
const TCodeListFormMember kUnitMember{
    "产品单位资料录入编辑窗口",
    "产品单位资料录入编辑",
    "QX_ENDPRODUCT_UNIT_TABLE",
    "ENDPRODUCT_UNIT",
    "SELECT ENDPRODUCT_UNIT FROM QX_ENDPRODUCT_UNIT_TABLE WHERE ",
    "已有此物资单位,物资单位名称重复",
    {{"ENDPRODUCT_UNIT", "产品单位", "C", "T", true},
     {"DECIMAL_NUMBER", "小数位数", "N", "T", true},
     {"NOTE", "备注", "C", "T"}}};

} // namespace

TEndproductUnitForm::TEndproductUnitForm(QWidget *owner) : TCodeListForm(owner, kUnitMember)
{
    UnitEdit = AddRow("产品单位", "ENDPRODUCT_UNIT", new TQXDBEdit(Panel1));
    DecimalEdit = AddRow("小数位数", "DECIMAL_NUMBER", new TQXDBEdit(Panel1));
    DecimalEdit->setMaxLength(1);
    // One character and the range 0 to 9 limit what can be typed, but an empty edit is still
    // possible, so QueryBeforePost() checks the text again.
    DecimalEdit->setValidator(new QIntValidator(0, 9, DecimalEdit));
    NoteEdit = AddRow("备注", "NOTE", new TQXDBEdit(Panel1));
    FormCreate();
}

void TEndproductUnitForm::QueryBeforePost(TDataSet *dataSet)
{
    if (!CheckUnitDecimals(DecimalEdit->text())) {
        DecimalEdit->setFocus();
        Abort();
    }
    // A unit that products carry keeps its name, or they would name a unit that is gone.
    if (dataSet->State() == dsEdit) {
        // A new unit has no former name, so the rename check is limited to dsEdit and compares the
        // old value with the one about to be written.
        TField *unit = dataSet->FieldByName(QStringLiteral("ENDPRODUCT_UNIT"));
        if (!CanRenameUnit(unit->OldValue().toString(), unit->AsString())) {
            UnitEdit->setFocus();
            Abort();
        }
    }
}

void TEndproductUnitForm::button_deleteClick(QObject *sender)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    if (!CanDeleteUnit(Query->FieldByName(QStringLiteral("ENDPRODUCT_UNIT"))->AsString()))
        return;
    // The call names TQXDForm, so a delete handler put into TCodeListForm would not run from here.
    TQXDForm::button_deleteClick(sender);
}
