#pragma once
#include "registers/fields/FieldConfigUnit.h"

// The field members of a provider's sub-records and quotes, as their settings windows lay
// them out (21 slots: 1 to 20 in a grid of four columns, the note row 21).

// A sub-record list of a partner: contacts ("TRUCK") or affairs ("DEMAND").
struct TSubrecordNames
{
    QString Stem;        // the column prefix
    QString ConfigTable; // "SYS_PROVIDER_TRUCK_FIELD_TABLE"
    QString ValueLists;  // "QX_P%1_TABLE": the value list of a spare text column
    // After the slot dialog's OK the settings window moves the field's control into slots
    // FirstPlacedSlot to 20 (its placers take every slot 1 to 20 when the layout loads).
    int FirstPlacedSlot = 3;
    // The spare number columns a row can place (the kinds offer four).
    int NumberFields = 6;
};
TFieldMember MakeSubrecordFieldMember(const TSubrecordNames &names);

// SYS_PROVIDER_TRUCK_FIELD_TABLE, with the list's first-use rows as its default rows.
const TFieldMember &ProviderTruckFieldMember();
// SYS_PROVIDER_DEMAND_FIELD_TABLE.
const TFieldMember &ProviderDemandFieldMember();
// SYS_PENDPRODUCT_FIELD_TABLE: the quote date fixed in slot 1, the product type shown in slot
// 2 (no kind offers it), the note in 21; the eight seeded rows as its default rows.
const TFieldMember &ProviderQuoteFieldMember();
// SYS_CENDPRODUCT_FIELD_TABLE: the client quotes, laid out as the provider's.
const TFieldMember &ClientQuoteFieldMember();
