#pragma once
#include "registers/imports/SheetImportUnit.h"

// The members of the spreadsheet import.

// Products into BOM_ENDPRODUCT_TABLE under a product type; mapping QX_INTO_ENDPRODUCT_FIELD_TABLE.
// The register's own checks stay on, so a row duplicating a product's code, name and
// standard, or naming an unknown unit, is refused and listed.
const TSheetImportMember &ProductImportMember();

// Clients into QX_CLIENT_TABLE under a client region; mapping QX_INTO_CLIENT_FIELD_TABLE.
// While importing, the register's query checks only that the record id is new.
const TSheetImportMember &ClientImportMember();
