#pragma once
// The provider members of the partner windows.
#include "registers/partners/ShowPartnerFormUnit.h"
