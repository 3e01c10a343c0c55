#pragma once
#include "Fun/QXFun.h"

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
