#pragma once
#include "registers/fields/FieldConfigUnit.h"

// The product member of the configurable fields: SYS_ENDPRODUCT_FIELD_TABLE over the columns
// of BOM_ENDPRODUCT_TABLE, 25 slots (the code in 1, the note in 25, 2 to 24 free). Its
// default rows are the seven rows a register seeds into an empty configuration (code, name,
// standard, sale price, stock, unit, note), none offered for sorting.
const TFieldMember &EndProductFieldMember();
// The same fields in the product picker's edit panel (its own geometry; the code never widens).
const TFieldMember &EndProductPanelFieldMember();
// The same fields in the read-only product card: every placer reaches slot 25 (the note's
// row), numbers slot 1 as well (over the code), and a note row of the typed mode puts the note
// in its slot.
const TFieldMember &EndProductCardFieldMember();

// The program-wide captions of the product columns (ProductCaptions): the code and name
// captions are those read at start-up (ProductIdCaption, ProductNameCaption), the others as a
// register last read them from the configuration. An empty caption means the column is not
// configured.
QString EndProductFieldCaption(const QString &fieldName);
void SetEndProductFieldCaption(const QString &fieldName, const QString &caption);
// "初始" + the stock caption, and "初始" + the second stock caption (set with those captions).
QString EndProductInitCaption();
QString EndProductInitCaptionNew();
// Forgets every caption but the start-up ones (a new run, a test).
void ClearEndProductFieldCaptions();

// A product list's column `field` under `caption`, `width` characters wide, of `type` ("C",
// "N", "D"), found as `find`, with the footer `footer`.
TFieldsData ProductListColumn(const QString &field, const QString &caption, int width,
                                     const char *type, const char *find, const char *footer = "");
// A configured product column in a list: its caption becomes the program-wide one, a row
// offered for sorting adds its caption and term (a date newest first when lists are so sorted)
// to `sortCaptions` and `sortFields`; visible, not required, summed when a number.
TFieldsData ConfiguredProductColumn(const TFieldConfigRow &row, QStringList &sortCaptions,
                                    QStringList &sortFields);
// A stock money column, summed: ledger-style 21 wide under the financial format, else 10.
TFieldsData ProductMoneyColumn(const char *field, const char *caption);
// Who made and who last changed a product, and when.
std::vector<TFieldsData> ProductAuditColumns();
