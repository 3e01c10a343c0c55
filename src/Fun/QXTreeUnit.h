#pragma once
#include "Fun/SqlConditionUnit.h"

#include <QString>

// Shared computations on the hierarchical code tables (codes of 3 characters per level below
// the root "G001", at most four levels, the parent in PRIOR_ID), the ledger month and field
// type letters. Reads raise the engine's error to the caller.

// ---- Subtree conditions -------------------------------------------------------------------
// The condition that holds for the node `code` and every node below it: the first 3 x level
// characters of the code column equal the code, the code bound as a value. Level 0 (the root)
// gives the empty condition (no restriction). The text begins with a blank, for joining to
// the caller's own conditions; `alias` (a plain name, or empty) qualifies the column.
// An alias that is not a plain name raises EConvertError.
TSqlCondition ProductTypeLevelCondition(const QString &code, int level, const QString &alias);
TSqlCondition CompanyLevelCondition(const QString &code, int level, const QString &alias);
TSqlCondition ClientRegionLevelCondition(const QString &code, int level, const QString &alias);
TSqlCondition ProviderRegionLevelCondition(const QString &code, int level, const QString &alias);
TSqlCondition IntoTypeLevelCondition(const QString &code, int level, const QString &alias);
// ProductTypeLevelCondition at the level of the code's length / 3, rounded.
TSqlCondition ProductTypeCodeCondition(const QString &code, const QString &alias);

// ---- Path names ---------------------------------------------------------------------------
// The names from the top-level node down to the node, joined without a separator; the root's
// own name is never part of it. A code with no row gives the empty text. The walk reads at
// most four levels, so a broken parent chain cannot loop.
QString GetProductTypePathName(const QString &code);
QString GetCompanyPathName(const QString &code);
QString GetClientRegionPathName(const QString &code);
QString GetProviderRegionPathName(const QString &code);

// The top-level product type above (or equal to) the type; empty for "G001", a missing type
// or a broken parent chain (at most four levels are walked).
QString TopLevelProductType(const QString &typeCode);

// ---- Ledger month -------------------------------------------------------------------------
// The period of the ledger month `year`-`month` ("YYYY", "MM") for the closing day:
// day <= 0 or >= 32 gives the calendar month; otherwise it ends on that day (the month's last
// day when the month is shorter) and starts the day after the closing day of the month
// before (the first of the month when that month has no such day). Dates "YYYY-MM-DD".
// Always true.
bool GetMonthRange(int closingDay, const QString &year, const QString &month, QString &endDate,
                   QString &startDate);

// ---- Field types --------------------------------------------------------------------------
// "String" -> "C", "Integer" and "Float" -> "N", "Date" -> "D", anything else -> "C".
QString FieldTypeToLetter(const QString &fieldType);
