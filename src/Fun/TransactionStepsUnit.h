#pragma once
#include "platform/db/Database.h"

#include <QString>
#include <QVariantList>

#include <functional>

// The statements of one operation, run as steps of one transaction. Every step names the
// message of its failure. The first step that fails rolls the whole transaction back at once
// and shows its message; the steps after it do not run (they return false) and Commit()
// writes nothing. A quiet run only keeps the message, for a routine whose window shows it.
//
//     TTransactionSteps steps;
//     if (!steps.Exec(u("删除折扣记录发生错误"), deleteKickbacks, {{"CODE", code}}))
//         return false;
//     if (!steps.Run(QString(), [&] { return PostStockMovement(movement); })) // shows its own
//         return false;
//     return steps.Commit();
//
// An exception raised in a step's work (other than the engine's refusal of an Exec statement)
// passes on; the transaction goes back with the object. Inside another transaction the steps
// are a savepoint of it.
class TTransactionSteps
{
public:
    enum Report { Show, Quiet };

    explicit TTransactionSteps(Report report = Show, db::Database &db = db::Database::instance());
    ~TTransactionSteps(); // rolls back what was not committed
    TTransactionSteps(const TTransactionSteps &) = delete;
    TTransactionSteps &operator=(const TTransactionSteps &) = delete;

    // A statement as one step (named parameters / markers bound in order): it fails when the
    // engine refuses it.
    bool Exec(const QString &message, const QString &sql, const db::Params &params = {});
    bool ExecValues(const QString &message, const QString &sql, const QVariantList &values);
    // The same where the engine's refusal has no message of its own: its error passes on to
    // the caller, the transaction going back with the object. False when a step before failed.
    bool ExecOrRaise(const QString &sql, const db::Params &params = {});
    bool ExecValuesOrRaise(const QString &sql, const QVariantList &values);
    // Any work as one step: it fails when it returns false. A work that shows its own message
    // names an empty one.
    bool Run(const QString &message, const std::function<bool()> &work);

    // Writes everything when no step failed (true); false after a failed step. A refused
    // commit raises the engine's error and the transaction goes back with the object.
    bool Commit();

    bool Failed() const { return m_failed; }
    // The message of the failed step; empty while none failed.
    const QString &FailedMessage() const { return m_message; }

private:
    bool fail(const QString &message);

    db::Database &m_db;
    db::Transaction m_transaction;
    Report m_report;
    bool m_failed = false;
    QString m_message;
};
