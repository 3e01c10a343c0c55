#pragma once
// The client's rules of the partner rows, and the client layout's first-run rows.
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"

// Writes the client member's first-run rows into an empty SYS_CLIENT_FIELD_TABLE (one
// transaction); the rows written.
inline int SeedClientFieldRows()
{
    return SeedDefaultRows(ClientFieldMember());
}
