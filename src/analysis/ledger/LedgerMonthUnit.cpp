/*
 * Keeps the list of ledger months and the separate table of each month in step. The month text is
 * the key throughout: it finds the list row, and CostMonthTableName turns it into the table name,
 * where an empty name means there is no table to work on. Creating a table joins the transaction
 * of the caller, while deleting a month runs its own steps and commits them together. The approved
 * rows of a month block its deletion.
 */
#include "analysis/ledger/LedgerMonthUnit.h"

#include "Fun/QXFun.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/TableUtil.h"
#include "shell/codetables/CodeTableUnit.h"

#include <QDate>

namespace {

QString dateText(const QVariant &value)
{
    // Depending on its type, the value arrives as a date or as text; text is cut to ten
    // characters, so "2008-09-28 00:00:00" gives "2008-09-28".
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString().left(10);
}

} // namespace

QString LedgerMonthText(const QString &year, const QString &month)
{
    return year + QStringLiteral("年") + month + QStringLiteral("月");
}

QList<TLedgerMonth> LedgerMonths()
{
    auto &db = db::Database::instance();
    auto st = db.prepare(QStringLiteral("SELECT ENDPRODUCT_COST_MONTH, BILL_START_DATE, BILL_END_DATE "
                                        "FROM QX_ENDPRODUCT_COST_MONTH_TABLE "
                                        "ORDER BY ENDPRODUCT_COST_MONTH"));
    QList<TLedgerMonth> months;
    while (st.step())
        months.append({st.text(0), dateText(st.value(1)), dateText(st.value(2))});
    return months;
}

bool FindLedgerMonth(const QString &monthText, TLedgerMonth &month)
{
    auto &db = db::Database::instance();
    auto st = db.prepare(QStringLiteral("SELECT ENDPRODUCT_COST_MONTH, BILL_START_DATE, BILL_END_DATE "
                                        "FROM QX_ENDPRODUCT_COST_MONTH_TABLE "
                                        "WHERE ENDPRODUCT_COST_MONTH = :M"));
    st.bind(QStringLiteral("M"), monthText);
    // When nothing is found, the caller's month is left untouched.
    if (!st.step())
        return false;
    month = {st.text(0), dateText(st.value(1)), dateText(st.value(2))};
    return true;
}

bool IsLatestLedgerMonth(const QString &monthText)
{
    // An invalid value means that no later row exists. The comparison is between texts and works
    // because year and month have fixed widths: "2008年10月" sorts after "2008年09月". The month
    // itself need not be listed.
    return !db::Database::instance()
                .value(QStringLiteral("SELECT ENDPRODUCT_COST_MONTH FROM QX_ENDPRODUCT_COST_MONTH_TABLE "
                                      "WHERE ENDPRODUCT_COST_MONTH > :M"),
                       {{QStringLiteral("M"), monthText}})
                .isValid();
}

bool CreateMonthTable(const QString &monthTag)
{
    // The tag "200809" is split into "2008" and "09" and becomes 2008年09月.
    const QString table = CostMonthTableName(monthTag.left(4) + QStringLiteral("年")
                                             + monthTag.mid(4) + QStringLiteral("月"));
    // The length must be checked as well, because mid(4) takes whatever follows the year, be it
    // one digit or three.
    if (table.isEmpty() || monthTag.size() != 6)
        return false;
    auto &db = db::Database::instance();
    try {
        if (!db.tableExists(table))
            db::copyTableStructure(db, kLedgerTemplateTable, table);
        // Also reached when the table was already there, so repeating a run for a month is no
        // failure.
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

int LedgerApprovedRowCount(const QString &monthText)
{
    const QString table = CostMonthTableName(monthText);
    auto &db = db::Database::instance();
    if (table.isEmpty() || !db.tableExists(table))
        return 0;
    // A table name cannot be bound as a parameter, so it is joined into the statement, while
    // status and month are bound.
    return db.value(QStringLiteral("SELECT COUNT(*) FROM ") + table
                        + QStringLiteral(" WHERE STATUS = :S AND ENDPRODUCT_COST_MONTH = :M"),
                    {{QStringLiteral("S"), kLedgerApproved}, {QStringLiteral("M"), monthText}})
        .toInt();
}

bool DeleteLedgerMonth(const QString &monthText)
{
    // Checked here and not just in the dialog, so the rule holds for whoever calls this function.
    const int approved = LedgerApprovedRowCount(monthText);
    if (approved > 0) {
        ShowPrompt(QStringLiteral("该年月台帐数据有 ") + QString::number(approved)
                   + QStringLiteral(" 个状态是已审核,不可以删除"));
        return false;
    }
    const QString table = CostMonthTableName(monthText);
    auto &db = db::Database::instance();
    TTransactionSteps steps;
    // The table goes first: if it cannot be dropped, the function ends before the list row is
    // touched. A missing table is skipped, so a leftover list row can still be removed.
    if (!table.isEmpty() && db.tableExists(table)) {
        if (!steps.Run(QStringLiteral("该年月台帐数据删除过程发生错误"), [&] {
                // The engine's exception is turned into false, the form in which a step reports
                // failure to Run.
                try {
                    db::dropTable(db, table);
                    return true;
                } catch (const EDatabaseError &) {
                    return false;
                }
            }))
            return false;
    }
    if (!steps.Exec(QStringLiteral("该年月台帐数据删除过程发生错误"),
                    QStringLiteral("DELETE FROM QX_ENDPRODUCT_COST_MONTH_TABLE "
                                   "WHERE ENDPRODUCT_COST_MONTH = :M"),
                    {{QStringLiteral("M"), monthText}}))
        return false;
    return steps.Commit();
}
