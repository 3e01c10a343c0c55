#pragma once
#include "registers/fields/FieldConfigUnit.h"

// A bill display's panel from an entry panel: nothing is picked or typed, so no placer keeps
// a button edit, a read-only picker or a caption colour, but the blue captions of the plain
// boxes of `blueFields` (the sale header's client contact).
void ShowOnlyPanel(TFieldMember &member, const QStringList &blueFields = {});

// The in/out displays' header and line panels: the in/out entry panels (InOutPanelsUnit)
// that only show, every caption black.
TFieldMember InOutBillShowHeaderMember();
TFieldMember InOutBillShowLineMember();
