/*
 * Builds the records and SQL text that a code table's query works with: field descriptions, values
 * for new and edited rows, and the UPDATE, INSERT and DELETE statements. SetCodeTableStatements
 * puts all three statements into one update object. The functions keep no state of their own.
 */
#include "shell/codetables/CodeTableFormsSupport.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "platform/data/UpdateSQL.h"

// Captions are read as UTF-8 because they hold Chinese text, while names and type codes are
// Latin-1. Width and visibility keep the record's defaults, and callers change them afterwards.
TFieldsData CodeTableField(const char *name, const char *caption, const char *type,
                           const char *findType, bool required, QWidget *control)
{
    TFieldsData f;
    f.FieldName = QString::fromLatin1(name);
    f.DisplayName = QString::fromUtf8(caption);
    f.FieldType = QString::fromLatin1(type);
    f.FindType = QString::fromLatin1(findType);
    f.Required = required;
    f.Control = control;
    return f;
}

TFieldsDataArray WithAuditFields(TFieldsDataArray head, std::initializer_list<TFieldsData> tail)
{
    head.push_back(CodeTableField("CREATE_NAME", "建档人员", "C"));
    head.push_back(CodeTableField("CREATE_DATE", "建档日期", "D"));
    head.push_back(CodeTableField("EDIT_NAME", "修改人员", "C"));
    head.push_back(CodeTableField("EDIT_DATE", "修改日期", "D"));
    head.insert(head.end(), tail);
    return head;
}

TInsertData GivenValue(const char *field, const QString &value)
{
    TInsertData d;
    d.FieldName = QString::fromLatin1(field);
    d.Kind = QStringLiteral("A");
    d.Value = value;
    return d;
}

TInsertData NumberedValue(const QString &field, const QString &caption, int width)
{
    TInsertData d;
    d.FieldName = field;
    d.DisplayName = caption;
    d.Width = width;
    d.Kind = QStringLiteral("Y");
    return d;
}

// Assigns both arrays anew, so entries a caller put in earlier are gone. User and date are those
// of the moment of the call.
void SetAuditValues(TInsertDataArray &insert, TEditDataArray &edit)
{
    insert = {GivenValue("CREATE_NAME", CurrentUserName),
              GivenValue("CREATE_DATE", CurrentWorkingDate)};
    edit = {{QStringLiteral("EDIT_NAME"), {}, CurrentUserName},
            {QStringLiteral("EDIT_DATE"), {}, CurrentWorkingDate}};
}

namespace {

// Keeps the order of the columns, as the VALUES list is matched to the column list by position.
QStringList parameters(const QStringList &columns)
{
    QStringList out;
    for (const QString &column : columns)
        out << QLatin1Char(':') + column;
    return out;
}

} // namespace

QStringList CodeTableModifySql(const QString &table, const QStringList &columns, const QString &key)
{
    return querysetup::ModifyLines(table, querysetup::WithAudit(columns),
                                   querysetup::OldKeyCondition({key}));
}

// For columns A and B the lists begin (A, B and VALUES (:A, :B, with the audit columns following
// in both.
QStringList CodeTableInsertSql(const QString &table, const QStringList &columns)
{
    const QStringList all = querysetup::WithAudit(columns);
    return {QStringLiteral("INSERT INTO ") + table,
            QLatin1Char('(') + all.join(QStringLiteral(", ")) + QLatin1Char(')'),
            QStringLiteral("VALUES (") + parameters(all).join(QStringLiteral(", ")) + QLatin1Char(')')};
}

// Table, column and key names go into the text as they are, so pass fixed identifiers. With key
// UNIT the delete condition reads WHERE UNIT = :OLD_UNIT.
void SetCodeTableStatements(TUpdateSQL &update, const QString &table, const QStringList &columns,
                            const QString &key)
{
    update.ModifySQL().SetLines(CodeTableModifySql(table, columns, key));
    update.InsertSQL().SetLines(CodeTableInsertSql(table, columns));
    update.DeleteSQL().SetLines({QStringLiteral("DELETE FROM ") + table,
                                 QStringLiteral("WHERE ") + key + QStringLiteral(" = :OLD_") + key});
}
