/*
 * Keeps one operation's statements inside a transaction that opens with the object. The first
 * failure sets m_failed, and each later step tests that flag before it touches the database.
 * Commit tests it too, so a caller may check each step or only the last result.
 */
#include "Fun/TransactionStepsUnit.h"

#include "Fun/QXFun.h"
#include "platform/db/EngineError.h"

// m_db is declared ahead of m_transaction and so is set first; both work on the same database.
TTransactionSteps::TTransactionSteps(Report report, db::Database &db)
    : m_db(db), m_transaction(db), m_report(report)
{
}

TTransactionSteps::~TTransactionSteps() = default;

bool TTransactionSteps::fail(const QString &message)
{
    m_failed = true;
    m_message = message;
    // The rollback comes before the prompt, so the transaction is not held open while the user
    // reads the message.
    m_transaction.rollback();
    if (m_report == Show && !message.isEmpty())
        ShowPrompt(message);
    return false;
}

bool TTransactionSteps::Exec(const QString &message, const QString &sql, const db::Params &params)
{
    if (m_failed)
        return false;
    try {
        m_db.exec(sql, params);
    } catch (const EDatabaseError &) {
        return fail(message);
    }
    return true;
}

bool TTransactionSteps::ExecValues(const QString &message, const QString &sql,
                                   const QVariantList &values)
{
    if (m_failed)
        return false;
    try {
        m_db.execValues(sql, values);
    } catch (const EDatabaseError &) {
        return fail(message);
    }
    return true;
}

bool TTransactionSteps::ExecOrRaise(const QString &sql, const db::Params &params)
{
    if (m_failed)
        return false;
    m_db.exec(sql, params);
    return true;
}

bool TTransactionSteps::ExecValuesOrRaise(const QString &sql, const QVariantList &values)
{
    if (m_failed)
        return false;
    m_db.execValues(sql, values);
    return true;
}

bool TTransactionSteps::Run(const QString &message, const std::function<bool()> &work)
{
    if (m_failed)
        return false;
    // Only a false result reaches fail(); an exception leaves without setting m_failed.
    return work() || fail(message);
}

bool TTransactionSteps::Commit()
{
    if (m_failed)
        return false;
    m_transaction.commit();
    return true;
}
