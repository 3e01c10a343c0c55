#pragma once
#include "registers/partners/PartnerMemberUnit.h"

// The two partners: the clients (sale side) and the providers (purchase side).
const TPartnerMember &ClientPartner();
const TPartnerMember &ProviderPartner();
