#pragma once
#include "registers/fields/FieldConfigUnit.h"

// The product member of the configurable fields: SYS_ENDPRODUCT_FIELD_TABLE over the columns
// of BOM_ENDPRODUCT_TABLE, 25 slots (the code in 1, the note in 25, 2 to 24 free). Its
// default rows are the seven rows a register seeds into an empty configuration (code, name,
// standard, sale price, stock, unit, note), none offered for sorting.
const TFieldMember &EndProductFieldMember();
// The same fields in the product picker's edit panel (its own geometry; the code never widens).
const TFieldMember &EndProductPanelFieldMember();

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
