// The payments of one provider and the receipts of one client, opened from the partner
// registers' payments button: the registers lie below this layer and call the strip openers
// installed here.
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "payments/windows/SelectPayMoneyEditFormUnit.h"
#include "platform/text/Utf8.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/partners/PartnerFormUnit.h"

#include <QPushButton>

namespace {

// The partner under the cursor: the empty-list prompt, the payment program's browse right,
// the button held while the window is up (and on again whatever happens).
TPartnerStripOpener opener(TPaymentFamily family, const char *noPartner)
{
    return [family, noPartner](TPartnerForm &form, QPushButton *button) {
        const TPaymentNames &n = PaymentNames(family);
        if (!form.Query->Active() || form.Query->IsEmpty()) {
            ShowPrompt(u8(noPartner));
            return;
        }
        const TRightData rights = form.QXChild->GetWindowRights(n.RightsGroup, n.RightsProgram, CurrentUserId);
        if (!rights.Browse) {
            ShowPromptFor(nullptr, u8("您没有在程序\"") + n.RightsProgram + u8("\"中的权限"));
            return;
        }
        struct TBack
        {
            QPushButton *button;
            ~TBack() { button->setEnabled(true); }
        } back{button};
        button->setEnabled(false);
        if (!form.EmployeePicker)
            form.EmployeePicker = std::make_unique<TSelectEmployeeForm>(&form);
        TSelectPayMoneyEditForm window(family, TPaymentBinding::Partner, &form);
        window.PartnerRow = form.Query;
        window.PartnerFieldQuery = form.QyFieldName.get();
        window.RegionQuery = form.QyRegion.get();
        window.EmployeePicker = form.EmployeePicker.get();
        window.Rights = rights;
        ForceFocus(&window);
        window.exec();
    };
}

const bool installed = [] {
    InstallPartnerStripOpener(PaymentNames(TPaymentFamily::Purchase).Partner, TPartnerStripKind::Payments,
                              opener(TPaymentFamily::Purchase, "没有厂商记录,不能有采购收付款资料"));
    InstallPartnerStripOpener(PaymentNames(TPaymentFamily::Sale).Partner, TPartnerStripKind::Payments,
                              opener(TPaymentFamily::Sale, "没有客户记录,不能有产品销售收款资料"));
    return true;
}();

} // namespace
