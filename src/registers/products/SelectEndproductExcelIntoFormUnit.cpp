/*
 * Runs the shared sheet import for the product import member and answers its request for a mapping
 * dialog with the product one.
 */
#include "registers/products/SelectEndproductExcelIntoFormUnit.h"

#include "registers/imports/members/ImportMembersUnit.h"
#include "registers/products/SelectEndproductExcelFieldFormUnit.h"

TSelectEndproductExcelIntoForm::TSelectEndproductExcelIntoForm(QWidget *parent)
    : TSheetImportForm(ProductImportMember(), parent)
{
}

std::unique_ptr<TSheetImportFieldForm> TSelectEndproductExcelIntoForm::CreateMappingDialog()
{
    return std::make_unique<TSelectEndproductExcelFieldForm>(this);
}
