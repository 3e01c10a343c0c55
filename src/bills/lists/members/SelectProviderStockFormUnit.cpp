/*
 * Installs, as the program loads, a factory for the window of one provider's purchase bills;
 * factory and window both name ProviderPurchaseBillListMember.
 */
#include "bills/lists/members/SelectProviderStockFormUnit.h"

namespace {

const bool installed = [] {
    InstallPartnerBillsOpener(ProviderPurchaseBillListMember(), [](QWidget *owner) -> std::unique_ptr<TPartnerBillListForm> {
        return std::make_unique<TSelectProviderStockForm>(owner);
    });
    return true;
}();

} // namespace

TSelectProviderStockForm::TSelectProviderStockForm(QWidget *owner)
    : TPartnerBillListForm(ProviderPurchaseBillListMember(), owner)
{
}
