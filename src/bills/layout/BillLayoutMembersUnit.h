#pragma once
#include "bills/entry/BillPanelsUnit.h"

// The field members of the purchase and sale bill layout windows: the header and line panels
// of the entry window (BillHeaderFieldMember, BillLineFieldMember), configured for the
// settings window's preview, with the kinds, input-mode rules and slot defaults of their
// slot dialogs. Purchase and sale differ only in their names.

// SYS_<stem>_MASTER_FIELD_TABLE: the bill number in slot 1, the date in 2, the note in 21.
TFieldMember BillHeaderSettingsMember(const TBillPanelNames &names);
// SYS_<stem>_DETAIL_FIELD_TABLE: only the note is bound to its slot (21).
TFieldMember BillLineSettingsMember(const TBillPanelNames &names);

const TFieldMember &StockMasterSettingsMember();
const TFieldMember &SellMasterSettingsMember();
const TFieldMember &StockDetailSettingsMember();
const TFieldMember &SellDetailSettingsMember();
