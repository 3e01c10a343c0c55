#pragma once
// The client's rules of the partner rows, and the client layout's first-run rows.
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"

// The rows the sale windows (the sale bill lists, the receipts) write into an empty
// SYS_CLIENT_FIELD_TABLE: the register's, the kind stored 50 wide.
inline std::vector<TFieldConfigRow> SaleClientFieldRows()
{
    std::vector<TFieldConfigRow> rows = ClientFieldMember().DefaultRows;
    for (TFieldConfigRow &row : rows)
        if (row.FieldName == QLatin1String("CLIENT_KIND_NAME"))
            row.FieldWidth = 50;
    return rows;
}

// Writes the sale windows' rows into an empty SYS_CLIENT_FIELD_TABLE (one transaction); the
// rows written.
inline int SeedSaleClientFieldRows()
{
    TFieldMember member = ClientFieldMember();
    member.DefaultRows = SaleClientFieldRows();
    return SeedDefaultRows(member);
}
