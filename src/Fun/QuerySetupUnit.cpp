#include "Fun/QuerySetupUnit.h"

#include "Fun/QXFun.h"
#include "platform/text/Utf8.h"
#include "platform/base/Exceptions.h"

namespace querysetup {

namespace {

QString joined(const QStringList &names, const QString &format, const QString &separator)
{
    QStringList parts;
    for (const QString &name : names)
        parts << format.arg(SqlName(name).text());
    return parts.join(separator);
}

} // namespace

QString Assignments(const QStringList &columns)
{
    return joined(columns, QStringLiteral("%1 = :%1"), QStringLiteral(", "));
}

QString OldKeyCondition(const QStringList &keys)
{
    return joined(keys, QStringLiteral("%1 = :OLD_%1"), QStringLiteral(" AND "));
}

QStringList WithAudit(const QStringList &columns)
{
    return columns + QStringList{QStringLiteral("EDIT_NAME"), QStringLiteral("EDIT_DATE"),
                                 QStringLiteral("CREATE_NAME"), QStringLiteral("CREATE_DATE")};
}

QStringList WithApproval(const QStringList &keys)
{
    return keys + QStringList{QStringLiteral("STATUS"), QStringLiteral("VERIFY_NAME"),
                              QStringLiteral("VERIFY_DATE")};
}

QStringList ModifyLines(const QString &table, const QStringList &columns, const QString &where)
{
    return {QStringLiteral("UPDATE ") + SqlName(table).text(),
            QStringLiteral("SET ") + Assignments(columns), QStringLiteral("WHERE ") + where};
}

void SetModifyStatement(TUpdateSQL &update, const QString &table, const QStringList &columns,
                        const QString &where)
{
    update.ModifySQL().SetLines(ModifyLines(table, columns, where));
}

TCheckData MakeCheck(const std::vector<std::pair<const char *, const char *>> &conditions,
                     TSqlText select, const char *key, bool mustNotExist, const char *message)
{
    TCheckData c;
    if (conditions.size() > c.Conditions.size())
        throw EConvertError(QStringLiteral("A save check holds at most %1 conditions")
                                .arg(c.Conditions.size()));
    size_t i = 0;
    for (const auto &[field, type] : conditions)
        c.Conditions[i++] = {QString::fromLatin1(field), QString::fromLatin1(field), {}, {},
                             QString::fromLatin1(type)};
    c.SelectSql = select;
    c.KeyField = QString::fromLatin1(key);
    c.MustNotExist = mustNotExist;
    c.Message = u8(message);
    return c;
}

} // namespace querysetup
