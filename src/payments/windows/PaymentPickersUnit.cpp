/*
 * Supplies the selection and card windows that payment code opens for a bill or a partner, looked
 * up by payment family. Each of the three public functions returns a reference to an entry in a
 * static two-element table, and the entry creates its form, runs it modally and lets it go on
 * return. The pickers copy the chosen row into a TBillChoice as text keyed by column name, and
 * answer false when nothing was chosen.
 */
#include "payments/windows/PaymentPickersUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/Field.h"
#include "platform/ui/WindowFrame.h"
#include "bills/pickers/ShowProviderStockFindFormUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/partners/SelectPartnerFormUnit.h"
#include "registers/partners/ShowPartnerFormUnit.h"

namespace {

// The tables below must list the purchase entry first and the sales entry second to agree with
// this. Any family other than Purchase gives 1.
int index(TPaymentFamily family) { return family == TPaymentFamily::Purchase ? 0 : 1; }

// The partner picker of either member: its find runs first, then it is shown; the chosen
// partner's columns are read from its list.
bool pickPartner(TSelectPartnerForm &picker, const TPaymentNames &names, const TPartnerPickRequest &request,
                 TBillChoice &chosen)
{
    // Without fields in the request the picker keeps the field query it already has.
    if (request.PartnerFields)
        picker.QyFieldName = request.PartnerFields;
    picker.RegionPicker = request.RegionPicker;
    // The lambda keeps the raw pointer, so the employee form must outlive the picker's run. If
    // there is none, the picker's hook is left unset.
    if (TSelectEmployeeForm *employees = request.EmployeePicker)
        picker.EmployeePicker = [employees](QString &name) {
            return TSelectEmployeeForm::PickEmployeeName(employees, name);
        };
    // The cast succeeds for the provider form alone, whose find has to be started from here before
    // it is shown.
    if (auto *provider = dynamic_cast<TSelectProviderForm *>(&picker))
        provider->FindProviders();
    ForceFocus(&picker);
    // Accepting an empty or closed list counts as no choice, and chosen is left untouched.
    if (picker.exec() != QDialog::Accepted || !picker.Query->Active() || picker.Query->IsEmpty())
        return false;
    for (const char *suffix : {"_RECORD_ID", "_ID", "_NAME", "_RELATION_NAME", "_PHONE", "_ADD", "_REGION_ID",
                               "_REGION_NAME"})
        if (TField *field = picker.Query->FindField(names.PartnerColumn(suffix)))
            chosen.insert(names.PartnerColumn(suffix), field->AsString());
    return true;
}

} // namespace

TUnpaidBillPicker &UnpaidBillPicker(TPaymentFamily family)
{
    // One bill picker for both families; the receipts of one client hide its columns.
    static const auto pick = [](TBillPickerForm &picker, const TPaymentNames &names,
                                const TBillPickRequest &request, TBillChoice &chosen) {
        picker.BaseStatement = request.Statement;
        // The cast gives null if the request has no partner fields or holds a dataset of another
        // type, and the picker must then do without them.
        picker.PartnerFieldQuery = dynamic_cast<TQXQuery *>(request.PartnerFields);
        picker.PartnerRegionQuery = request.Regions;
        picker.OnePartner = request.OnePartner;
        // The pick list is larger than the payment dialog that opens it (at top 50): it stands
        // over the main window, as the bill lists' pickers do.
        ui::placeWindow(&picker, ui::TWindowPlace::OverMainWindow);
        ForceFocus(&picker);
        if (picker.exec() != QDialog::Accepted || !picker.Query->Active() || picker.Query->IsEmpty())
            return false;
        // The bill's total and paid amounts are returned as two separate texts; the remaining
        // amount is not worked out here. Columns missing from the list are left out.
        for (const QString &f : {QStringLiteral("BILL_RECORD_ID"), names.PartnerKey, names.PartnerColumn("_ID"),
                                 names.PartnerColumn("_NAME"), names.RegionColumn, names.RegionNameColumn,
                                 names.BillTotal, names.BillPaid})
            if (TField *field = picker.Query->FindField(f))
                chosen.insert(f, field->AsString());
        return true;
    };
    // The entries differ only in the form they create. Each form is local to its call, so the
    // values must be copied into chosen before it returns.
    static TUnpaidBillPicker pickers[2] = {
        [](const TPaymentNames &names, const TBillPickRequest &request, TBillChoice &chosen) {
            TShowProviderStockFindForm picker(request.Owner);
            return pick(picker, names, request, chosen);
        },
        [](const TPaymentNames &names, const TBillPickRequest &request, TBillChoice &chosen) {
            TShowClientSellFindForm picker(request.Owner);
            return pick(picker, names, request, chosen);
        }};
    return pickers[index(family)];
}

TPartnerPicker &PartnerPicker(TPaymentFamily family)
{
    static TPartnerPicker pickers[2] = {
        [](const TPaymentNames &names, const TPartnerPickRequest &request, TBillChoice &chosen) {
            TSelectProviderForm picker(request.Owner);
            return pickPartner(picker, names, request, chosen);
        },
        [](const TPaymentNames &names, const TPartnerPickRequest &request, TBillChoice &chosen) {
            TSelectClientForm picker(request.Owner); // it runs its own find when shown
            return pickPartner(picker, names, request, chosen);
        }};
    return pickers[index(family)];
}

TPartnerCard &PartnerCard(TPaymentFamily family)
{
    // The record key and the field rows are set before ShowModal, which returns only after the
    // card is closed; the card hands nothing back.
    static TPartnerCard cards[2] = {
        [](const TPaymentNames &, QWidget *owner, const QString &key, TDataSet *fields) {
            TShowProviderForm card(owner);
            card.ProviderRecordId = key;
            card.FieldDataSet = fields;
            ForceFocus(&card);
            card.ShowModal();
        },
        [](const TPaymentNames &, QWidget *owner, const QString &key, TDataSet *fields) {
            TShowClientForm card(owner);
            card.ClientRecordId = key;
            card.FieldDataSet = fields;
            ForceFocus(&card);
            card.ShowModal();
        }};
    return cards[index(family)];
}
