#include "payments/windows/PaymentPickersUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/Field.h"
#include "registers/clients/SelectClientFormUnit.h"
#include "registers/clients/ShowClientFormUnit.h"

namespace {

int index(TPaymentFamily family) { return family == TPaymentFamily::Purchase ? 0 : 1; }

} // namespace

TUnpaidBillPicker &UnpaidBillPicker(TPaymentFamily family)
{
    static TUnpaidBillPicker pickers[2];
    return pickers[index(family)];
}

TPartnerPicker &PartnerPicker(TPaymentFamily family)
{
    // The client picker is built; the provider picker comes with the provider register.
    static TPartnerPicker pickers[2] = {
        TPartnerPicker(),
        [](const TPaymentNames &names, QWidget *owner, TDataSet *, TDataSet *, TBillChoice &chosen) {
            TSelectClientForm picker(owner);
            picker.Rights = TRightData{};
            ForceFocus(&picker);
            if (picker.exec() != QDialog::Accepted || !picker.Query->Active() || picker.Query->IsEmpty())
                return false;
            for (const char *f : {"CLIENT_RECORD_ID", "CLIENT_ID", "CLIENT_NAME", "CLIENT_RELATION_NAME",
                                  "CLIENT_PHONE", "CLIENT_ADD", "CLIENT_REGION_ID", "CLIENT_REGION_NAME"})
                if (TField *field = picker.Query->FindField(QString::fromLatin1(f)))
                    chosen.insert(QString::fromLatin1(f), field->AsString());
            (void)names;
            return true;
        }};
    return pickers[index(family)];
}

TPartnerCard &PartnerCard(TPaymentFamily family)
{
    static TPartnerCard cards[2] = {
        TPartnerCard(),
        [](const TPaymentNames &, QWidget *owner, const QString &key, TDataSet *fields) {
            TShowClientForm card(owner);
            card.ClientRecordId = key;
            card.FieldDataSet = fields;
            ForceFocus(&card);
            card.ShowModal();
        }};
    return cards[index(family)];
}
