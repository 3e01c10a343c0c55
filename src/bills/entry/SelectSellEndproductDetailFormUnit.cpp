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
    if (TSelectEmployeeForm *employees = EmployeePicker)
        picker.EmployeePicker = [employees](QString &name) {
            QString value = name;
            TSqlCondition condition;
            TSelectEmployeeForm::SelectEmployeeCondition(employees, value, condition);
            const bool chosen = !condition.isEmpty();
            if (chosen)
                name = value;
            return chosen;
        };
    ForceFocus(&picker);
    if (picker.exec() != QDialog::Accepted || !MasterQuery)
        return false;
    for (const char *f : {"CLIENT_RECORD_ID", "CLIENT_ID", "CLIENT_NAME", "CLIENT_RELATION_NAME",
                          "CLIENT_PHONE", "CLIENT_ADD", "CLIENT_REGION_ID", "CLIENT_REGION_NAME"}) {
        const QString name = QString::fromLatin1(f);
        TField *from = picker.Query->FindField(name);
        if (TField *to = MasterQuery->FindField(name); from && to)
            to->SetAsString(from->AsString());
    }
    return true;
}
