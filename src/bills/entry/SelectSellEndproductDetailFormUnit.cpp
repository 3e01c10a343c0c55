/*
 * Supplies the partner step of the shared bill entry window for sale bills: the constructor
 * installs PickClient as the partner callback, and an accepted pick hands the picker's query to
 * TakePartner.
 */
#include "bills/entry/SelectSellEndproductDetailFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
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
    // Handed on only when set; otherwise the picker keeps its own value.
    if (QyClientFieldName)
        picker.QyFieldName = QyClientFieldName;
    // The bill lists hand over their client region picker as the window's region picker.
    picker.RegionPicker = ClientRegionPicker ? static_cast<TSelectCodeTreeForm *>(ClientRegionPicker)
                                             : RegionPicker;
    picker.EmployeePicker = EmployeePickerFunction();
    ForceFocus(&picker);
    if (picker.exec() != QDialog::Accepted)
        return false;
    // The picker ends with this method, so its row has to be taken here.
    TakePartner(*picker.Query);
    return true;
}
