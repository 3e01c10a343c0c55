/*
 * Binds the shared sheet import field dialog to the product import member.
 */
#include "registers/products/SelectEndproductExcelFieldFormUnit.h"

#include "registers/imports/members/ImportMembersUnit.h"

TSelectEndproductExcelFieldForm::TSelectEndproductExcelFieldForm(QWidget *parent)
    : TSheetImportFieldForm(ProductImportMember(), parent)
{
}
