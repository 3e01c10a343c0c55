#pragma once
#include <QList>
#include <QString>

// Ledger months: QX_ENDPRODUCT_COST_MONTH_TABLE lists the months that were run ("YYYY年MM月"
// with the bill period), and each month keeps its rows in a table of its own,
// QX_ENDPRODUCT_COST<YYYYMM>_TABLE, made with the structure of the empty template
// QX_ENDPRODUCT_COST_TABLE. Month texts sort in time order.

inline const QString kLedgerTemplateTable = QStringLiteral("QX_ENDPRODUCT_COST_TABLE");
inline const QString kLedgerMonthTable = QStringLiteral("QX_ENDPRODUCT_COST_MONTH_TABLE");
inline const QString kLedgerApproved = QStringLiteral("已审核");
inline const QString kLedgerUnapproved = QStringLiteral("未审核");

struct TLedgerMonth
{
    QString month;     // "YYYY年MM月"
    QString startDate; // "yyyy-mm-dd", inclusive
    QString endDate;   // "yyyy-mm-dd", inclusive
};

// "YYYY年MM月" of the year and month texts as they are.
QString LedgerMonthText(const QString &year, const QString &month);

// Every listed month in month order.
QList<TLedgerMonth> LedgerMonths();
// The listed month; false when it has no row.
bool FindLedgerMonth(const QString &monthText, TLedgerMonth &month);
// True when no listed month is later than the month text.
bool IsLatestLedgerMonth(const QString &monthText);

// Makes the table of the month tag YYYYMM from the template when it does not exist yet (an
// existing table is kept with its rows). Works inside the caller's transaction, so a run
// that goes back takes the new table with it. False when the tag is no month or the engine
// refused.
[[nodiscard]] bool CreateMonthTable(const QString &monthTag);

// Rows of the month's table that are "已审核" (0 when the table is missing).
int LedgerApprovedRowCount(const QString &monthText);

// Deletes the month: its table and its list row, in one transaction. A month with approved
// rows is refused with "该年月台帐数据有 n 个状态是已审核,不可以删除"; a table that cannot
// be dropped (a data set holds it) shows "该年月台帐数据删除过程发生错误" and keeps both.
// A month whose table is missing loses its list row only.
[[nodiscard]] bool DeleteLedgerMonth(const QString &monthText);
