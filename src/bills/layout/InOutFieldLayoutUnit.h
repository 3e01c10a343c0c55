#pragma once
#include "registers/fields/FieldConfigUnit.h"

class QWidget;
class TQXQuery;

// The field layouts of the in/out bills as members of the field engine's settings window and
// one-field dialog: the header's (SYS_INTO_OUT_MASTER_FIELD_TABLE, 15 kinds) and the line's
// (SYS_INTO_OUT_DETAIL_FIELD_TABLE, 18 kinds). Each is the in/out entry panel
// (InOutHeaderFieldMember, InOutLineFieldMember) with the dialog's kinds, their show states
// and input-mode rules, the fixed slots' defaults, and a preview laid on the settings
// window's grid, so that what the window previews is what the entry window lays out.
TFieldMember InOutHeaderLayoutMember();
TFieldMember InOutLineLayoutMember();
const TFieldMember &InOutHeaderLayout();
const TFieldMember &InOutLineLayout();

// The openers of the in/out bill management window's "设置": the settings window shown
// modally over the open layout query; true when a slot dialog was used.
bool EditInOutHeaderLayout(QWidget *owner, TQXQuery &layout);
bool EditInOutLineLayout(QWidget *owner, TQXQuery &layout);
