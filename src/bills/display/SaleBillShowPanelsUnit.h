#pragma once
#include "registers/fields/FieldConfigUnit.h"

// The header and line panels of the read-only sale bill window, as members of the bill panel
// engine: the sale entry panels (BillPanelsUnit) with every box a plain bound edit, captions in
// the window's black (the client contact fields keep their blue in the header), and the client
// number in slots 2 to 21 without widening. The window lays them out once from the opener's
// layout rows; BillPanelHeight gives their heights.
TFieldMember SaleBillShowHeaderMember();
TFieldMember SaleBillShowLineMember();

// The panels of the sale display that reads its own header: the client's and the amounts'
// captions blue as in the entry window, the client details at 466 and 668 in the last two
// columns and never tabbed to, the client number in slots 2 to 21 without widening; the line
// panel takes the unit in list mode only, its rate boxes 21 high.
TFieldMember SaleBillOwnHeaderMember();
TFieldMember SaleBillOwnLineMember();
