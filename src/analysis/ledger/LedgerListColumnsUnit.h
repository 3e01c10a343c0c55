#pragma once
#include "Fun/QXFun.h"
#include "Fun/QXFunRecords.h"
#include "report/runtime/ReportRunTime.h"

#include <QStringList>

#include <QString>

// What the ledger month list and the stock-count list share in their column set-ups.
namespace ledgercolumns {

// The text size of a list column, by its name.
inline int TextSize(const char *column)
{
    const QString c = QString::fromLatin1(column);
    if (c == QLatin1String("NOTE"))
        return 160;
    if (c == QLatin1String("ENDPRODUCT_ID") || c == QLatin1String("ENDPRODUCT_NAME") ||
        c == QLatin1String("ENDPRODUCT_STANDARD"))
        return 50;
    if (c.endsWith(QLatin1String("_NAME")))
        return 20;
    if (c == QLatin1String("ENDPRODUCT_COST_MONTH"))
        return 12;
    if (c.endsWith(QLatin1String("_ID")))
        return 16;
    return 10;
}

// The stored caption of a product column in the product field layout (empty when not
// configured).
inline QString ProductCaption(const char *field)
{
    return GetSqlValue(QStringLiteral("ZIVavuRiroRizi"),
                       QStringLiteral("SELECT FIELD_DISPLAY_NAME FROM SYS_ENDPRODUCT_FIELD_TABLE "
                                      "WHERE FIELD_NAME = ?"),
                       {QString::fromLatin1(field)})
        .trimmed();
}

} // namespace ledgercolumns

// The product captions over the product columns of the ledger month and stock-count lists.
struct TLedgerProductCaptions
{
    QString Id, Name, Spec, Second, Unit;
    QString Standard; // the printed caption of the standard (empty: Spec)
};
// As configured: the product field layout's stored captions, code and name with their
// defaults, the standard and the second quantity only when configured.
TLedgerProductCaptions StoredLedgerProductCaptions();
// As a fresh installation's product field layout gives them (its default rows, which the
// product register writes when it first opens).
TLedgerProductCaptions DefaultLedgerProductCaptions();

// A list's descriptions, its printable fields and its sort choices.
struct TLedgerListColumns
{
    TFieldsDataArray Fields;
    TPrintFieldsArray Print;
    QStringList SortCaptions, SortFields;
};
