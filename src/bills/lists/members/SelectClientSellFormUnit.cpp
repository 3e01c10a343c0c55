/*
 * Installs, as the program loads, the opener that creates this window for
 * ClientSaleBillListMember, the same member the window's constructor uses.
 */
#include "bills/lists/members/SelectClientSellFormUnit.h"

namespace {

const bool installed = [] {
    InstallPartnerBillsOpener(ClientSaleBillListMember(), [](QWidget *owner) -> std::unique_ptr<TPartnerBillListForm> {
        return std::make_unique<TSelectClientSellForm>(owner);
    });
    return true;
}();

} // namespace

TSelectClientSellForm::TSelectClientSellForm(QWidget *owner)
    : TPartnerBillListForm(ClientSaleBillListMember(), owner)
{
}
