/*
 * Registers the provider window under the name "ProviderForm" at static initialisation and builds
 * it as a partner window set up by ProviderPartner().
 */
#include "registers/providers/ProviderFormUnit.h"

#include "registers/partners/members/PartnerMembers.h"
#include "shell/main/ProgramWindowsUnit.h"

static const TProgramWindowRegistrar registrar(QStringLiteral("ProviderForm"),
                                               OwnedWindow<TProviderForm>);

TProviderForm::TProviderForm(QWidget *owner) : TPartnerForm(ProviderPartner(), owner)
{
    setObjectName(QStringLiteral("ProviderForm"));
}
