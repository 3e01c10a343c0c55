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

// The purchase displays' panels: the purchase entry panels that only show; the typed provider
// region is placed like the other provider details but never widened. The display that reads
// its own header (`listFed` false) shows the provider details with black captions at 466 and
// 668 in the last two columns, never tabbed to, and its line panel takes the unit in list mode
// only. The display over a provider's bill list shows them with blue captions as tab stops at
// the grid's lefts; its note rows move only right under the last used row, handing their
// caption to that row's first slot. Both line panels' rate boxes are 21 high.
TFieldMember PurchaseBillShowHeaderMember(bool listFed);
TFieldMember PurchaseBillShowLineMember(bool listFed);
