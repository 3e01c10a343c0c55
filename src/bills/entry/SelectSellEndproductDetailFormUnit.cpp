#include "bills/entry/SelectSellEndproductDetailFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "registers/clients/SelectClientFormUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"

TSelectSellEndproductDetailForm::TSelectSellEndproductDetailForm(QWidget *owner)
    : TBillEntryForm(SaleEntryMember(), owner)
{
    PickPartner = [this](TBillEntryForm &, const QString &typed) { return PickClient(typed); };
}

bool TSelectSellEndproductDetailForm::PickClient(const QString &)
{
    TSelectClientForm picker(this);
    if (QyClientFieldName)
        picker.QyFieldName = QyClientFieldName;
    picker.RegionPicker = ClientRegionPicker;
    picker.EmployeePicker = EmployeePickerFunction();
    ForceFocus(&picker);
    if (picker.exec() != QDialog::Accepted)
        return false;
    TakePartner(*picker.Query);
    return true;
}
