#pragma once
#include "registers/fields/FieldConfigUnit.h"

// The partner member of the configurable fields, shared by the client and provider windows:
// 22 slots (number in 1, name in 2, a grid of slots 3 to 20, the address row 21 and the note
// row 22), the spare text, date and number columns, contact, phone, the employee in charge
// and, for clients, the client kind. The names differ only in their stem.
struct TPartnerNames
{
    QString Stem;        // "CLIENT" or "PROVIDER": the column prefix
    QString Word;        // "客户" or "厂商": the no-rows captions
    bool WithKind;       // the client kind (clients only)
    QString (*FieldCaption)(const QString &fieldName);
};

TFieldMember MakePartnerFieldMember(const TPartnerNames &names);

// The client member over SYS_CLIENT_FIELD_TABLE and the provider member over
// SYS_PROVIDER_FIELD_TABLE (registers/partners/members).
const TFieldMember &ClientFieldMember();
const TFieldMember &ProviderFieldMember();

// The program-wide captions of the client columns (number, name, the six spare text fields,
// contact, phone, address), as the register or the picker last read them from the
// configuration; empty for a column none was read for.
QString ClientFieldCaption(const QString &fieldName);
void SetClientFieldCaption(const QString &fieldName, const QString &caption);

// The provider's (number, name, spare fields, phone, contact, address and note).
QString ProviderFieldCaption(const QString &fieldName);
void SetProviderFieldCaption(const QString &fieldName, const QString &caption);
