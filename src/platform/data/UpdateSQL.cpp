#include "platform/data/UpdateSQL.h"

#include "platform/db/Database.h"
#include "platform/base/Exceptions.h"

TSQLStrings &TUpdateSQL::SQL(TUpdateKind kind)
{
    switch (kind) {
    case ukModify:
        return m_modify;
    case ukInsert:
        return m_insert;
    case ukDelete:
        break;
    }
    return m_delete;
}

void TUpdateSQL::Apply(TUpdateKind kind)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("The update object has no data set"));
    Apply(m_dataSet, kind);
}

void TUpdateSQL::Apply(TDataSet *dataSet, TUpdateKind kind)
{
    const QString text = SQL(kind).Text();
    if (text.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("No SQL statement available"));
    db::Database &database = db::Database::instance();
    db::Statement stmt = database.prepare(text);
    for (int i = 0; i < stmt.parameterCount(); ++i) {
        const QString name = stmt.parameterName(i);
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const QString fieldName = old ? name.mid(4) : name;
        TField *field = dataSet->FindField(fieldName);
        if (!field)
            throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(name));
        stmt.bind(name, old ? field->OldValue() : field->NewValue());
    }
    // A savepoint, so that a statement that changed more than one row leaves nothing.
    db::Transaction transaction(database);
    const int changed = stmt.exec();
    if (changed == 0)
        throw db::engineError(db::RecordChanged,
                              QStringLiteral("Record/Key deleted or changed by another user"),
                              text);
    if (changed > 1)
        throw EDatabaseError(QStringLiteral("Update failed"));
    transaction.commit();
}

void TUpdateSQL::StartApply()
{
    db::Database::instance().begin();
}

void TUpdateSQL::FinishApply(bool commit)
{
    if (commit)
        db::Database::instance().commit();
    else
        db::Database::instance().rollback();
}
