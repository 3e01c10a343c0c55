/*
 * Runs the modal dialogs behind a product row's unit, cost-price and initial-quantity buttons.
 * Each function first turns back with a message when it has nothing to show, then fills a dialog
 * from the row or the unit table and runs it. The answer goes into the row's field without
 * posting, and only if the data set is still in edit or insert state once the dialog has closed.
 */
#include "registers/products/ProductFieldActionsUnit.h"

#include "Fun/QXFun.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/products/ProductDialogsUnit.h"
#include "registers/products/ProductFieldsUnit.h"

#include <QLabel>

namespace {

// Asked after a dialog closes, because events handled while it was open may have posted or
// cancelled the row. A null data set counts as not editing.
bool stillEditing(TDataSet *dataSet)
{
    return dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
}

// The order of the tests matters: IsEmpty is asked only of a data set that exists and is open.
bool emptySet(TDataSet *dataSet)
{
    return !dataSet || !dataSet->Active() || dataSet->IsEmpty();
}

} // namespace

bool ChooseProductUnit(QWidget *parent, TDataSet *dataSet)
{
    TSelectForm pick(parent);
    pick.DBGrid->SetColor(ui::fromQColor(DefaultEditColor));
    pick.Query_Select.SQL().SetText(QStringLiteral(
        "SELECT ENDPRODUCT_UNIT,DECIMAL_NUMBER FROM QX_ENDPRODUCT_UNIT_TABLE ORDER BY ENDPRODUCT_UNIT"));
    pick.Query_Select.Open();
    if (pick.Query_Select.IsEmpty()) {
        ShowPrompt(u8("产品单位数据库中找不到符合查找条件的产品单位"));
        return false;
    }
    QString caption = EndProductFieldCaption(QStringLiteral("ENDPRODUCT_UNIT"));
    if (caption.isEmpty())
        caption = u8("单位");
    pick.Query_Select.FieldByName(QStringLiteral("ENDPRODUCT_UNIT"))->SetDisplayLabel(caption);
    pick.Query_Select.FieldByName(QStringLiteral("DECIMAL_NUMBER"))->SetDisplayLabel(u8("小数位数"));
    ForceFocus(&pick);
    if (pick.exec() != QDialog::Accepted || pick.Query_Select.IsEmpty() || !stillEditing(dataSet))
        return false;
    dataSet->FieldByName(QStringLiteral("ENDPRODUCT_UNIT"))
        ->SetAsString(pick.Query_Select.FieldByName(QStringLiteral("ENDPRODUCT_UNIT"))->AsString());
    return true;
}

void ShowProductCostPrice(QWidget *parent, TDataSet *dataSet, bool editing, TDataSet *rowOf)
{
    if (emptySet(rowOf ? rowOf : dataSet)) {
        ShowPrompt(u8("没有产品纪录，不能显示成本价格"));
        return;
    }
    TCostPriceForm dialog(parent);
    // An empty dataSet gets this far only when rowOf has rows; the price text then keeps the
    // dialog's initial value.
    if (!emptySet(dataSet))
        dialog.PriceText = dataSet->FieldByName(QStringLiteral("ENDPRODUCT_COST_PRICE"))->AsString();
    dialog.CanEdit = editing;
    ForceFocus(&dialog);
    // An accepted price is written even when unchanged, while ShowProductInitNumber compares
    // first.
    if (dialog.exec() == QDialog::Accepted && editing && stillEditing(dataSet))
        dataSet->FieldByName(QStringLiteral("ENDPRODUCT_COST_PRICE"))->SetAsString(dialog.PriceText);
}

void ShowProductInitNumber(QWidget *parent, TDataSet *dataSet, bool second, bool editing,
                           bool currency)
{
    const QString caption = second ? EndProductInitCaptionNew() : EndProductInitCaption();
    if (emptySet(dataSet)) {
        ShowPrompt(second ? u8("没有产品纪录，不能显示") + caption
                          : u8("没有产品纪录，不能显示初始库存数量"));
        return;
    }
    const QString column = second ? QStringLiteral("ENDPRODUCT_INI_NUMBER_NEW")
                                  : QStringLiteral("ENDPRODUCT_INIT_NUMBER");
    TEndproduceInitNumberForm dialog(parent);
    if (!caption.isEmpty())
        dialog.Label1->setText(caption);
    // Kept for the comparison after the dialog, which is made on texts: 5 retyped as 5.0 counts as
    // a change.
    const QString before = dataSet->FieldByName(column)->AsString();
    dialog.NumberText = before;
    dialog.CanEdit = editing && currency;
    ForceFocus(&dialog);
    // A read-only dialog writes nothing back.
    if (dialog.exec() == QDialog::Accepted && dialog.CanEdit && dialog.NumberText != before &&
        stillEditing(dataSet))
        dataSet->FieldByName(column)->SetAsString(dialog.NumberText);
}
