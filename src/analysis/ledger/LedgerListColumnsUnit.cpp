/*
 * Gathers the product captions for the ledger lists from either the stored field layout or the
 * built-in default rows. Both functions fill the same structure, so code that builds columns can
 * take either one.
 */
#include "analysis/ledger/LedgerListColumnsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXStockUnit.h"
#include "platform/text/Utf8.h"
#include "registers/products/ProductFieldsUnit.h"

TLedgerProductCaptions StoredLedgerProductCaptions()
{
    // Code and name with their defaults, the standard and the second quantity only when
    // configured.
    TLedgerProductCaptions c;
    c.Id = ledgercolumns::ProductCaption("ENDPRODUCT_ID");
    c.Name = ledgercolumns::ProductCaption("ENDPRODUCT_NAME");
    if (c.Id.isEmpty())
        c.Id = u8("产品编号");
    if (c.Name.isEmpty())
        c.Name = u8("产品名称");
    // No fallback for these two: an empty caption is how a list learns that the column is not
    // configured.
    c.Spec = ledgercolumns::ProductCaption("ENDPRODUCT_STANDARD");
    c.Second = ledgercolumns::ProductCaption("ENDPRODUCT_NUMBER_NEW");
    c.Unit = EndProductFieldCaption(QStringLiteral("ENDPRODUCT_UNIT"));
    if (c.Unit.isEmpty())
        c.Unit = u8("单位");
    // Taken from the program-wide caption, so it can differ from Spec.
    c.Standard = ProductStandardCaption;
    return c;
}

TLedgerProductCaptions DefaultLedgerProductCaptions()
{
    auto caption = [](const char *field, const char *fallback) {
        // The first row with the field name wins, even if its caption is empty; the fallback
        // serves only a field without a row.
        for (const TFieldConfigRow &row : EndProductFieldMember().DefaultRows)
            if (row.FieldName == QLatin1String(field))
                return row.DisplayName;
        return fallback ? u8(fallback) : QString();
    };
    TLedgerProductCaptions c;
    c.Id = caption("ENDPRODUCT_ID", "产品编号");
    c.Name = caption("ENDPRODUCT_NAME", "产品名称");
    c.Spec = c.Standard = caption("ENDPRODUCT_STANDARD", nullptr);
    c.Second = caption("ENDPRODUCT_NUMBER_NEW", nullptr);
    c.Unit = caption("ENDPRODUCT_UNIT", "单位");
    return c;
}

