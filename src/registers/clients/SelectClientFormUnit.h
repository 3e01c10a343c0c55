#pragma once
// The client members of the partner windows.
#include "registers/partners/SelectPartnerFormUnit.h"
