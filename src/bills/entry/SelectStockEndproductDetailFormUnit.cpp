/*
 * Supplies the partner step of the shared bill entry window for purchase bills, through
 * PickProvider as the partner callback.
 */
#include "bills/entry/SelectStockEndproductDetailFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/providers/SelectProviderFormUnit.h"

TSelectStockEndproductDetailForm::TSelectStockEndproductDetailForm(QWidget *owner)
    : TBillEntryForm(PurchaseEntryMember(), owner)
{
    PickPartner = [this](TBillEntryForm &, const QString &typed) { return PickProvider(typed); };
}

bool TSelectStockEndproductDetailForm::PickProvider(const QString &)
{
    TSelectProviderForm picker(this);
    if (QyProviderFieldName)
        picker.QyFieldName = QyProviderFieldName;
    picker.RegionPicker = RegionPicker;
    picker.EmployeePicker = EmployeePickerFunction();
    // Runs after the settings above are handed over and before the dialog is shown.
    picker.FindProviders();
    ForceFocus(&picker);
    if (picker.exec() != QDialog::Accepted)
        return false;
    // Reached only on OK; a cancelled pick leaves the header untouched.
    TakePartner(*picker.Query);
    return true;
}
