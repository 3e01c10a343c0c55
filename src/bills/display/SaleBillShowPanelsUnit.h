#pragma once
#include "registers/fields/FieldConfigUnit.h"

// The header and line panels of the read-only sale bill window, as members of the bill panel
// engine: the sale entry panels (BillPanelsUnit) with every box a plain bound edit, captions in
// the window's black (the client contact fields keep their blue in the header), and the client
// number in slots 2 to 21 without widening. The window lays them out once from the opener's
// layout rows; BillPanelHeight gives their heights.
TFieldMember SaleBillShowHeaderMember();
TFieldMember SaleBillShowLineMember();
