#pragma once
#include "registers/fields/FieldConfigUnit.h"

// The header and line panels of the in/out bill entry window on the one field-layout engine:
// SYS_INTO_OUT_MASTER_FIELD_TABLE and SYS_INTO_OUT_DETAIL_FIELD_TABLE rows, the slot grid of
// the bill panels (BillPanelHeight gives their heights), with the in/out fields: the type
// free header with its direction-free totals, the line's direction-free figures and its
// DETAIL_ spare fields.
TFieldMember InOutHeaderFieldMember();
TFieldMember InOutLineFieldMember();
