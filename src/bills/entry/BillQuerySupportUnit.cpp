#include "bills/entry/BillQuerySupportUnit.h"

#include "Fun/QXFun.h"
#include "platform/db/Alias.h"
#include "platform/text/Utf8.h"

namespace billquery {

TCheckData MakeCheck(std::initializer_list<std::pair<const char *, const char *>> conditions,
                     TSqlText select, const char *key, bool mustNotExist, const char *message)
{
    TCheckData c;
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

QStringList WithAudit(const QStringList &columns)
{
    return columns + QStringList{"EDIT_NAME", "EDIT_DATE", "CREATE_NAME", "CREATE_DATE"};
}

void SetModifyStatement(TUpdateSQL &update, const QString &table, const QStringList &columns,
                        const QString &where)
{
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = :") + c;
    update.ModifySQL().SetLines({QStringLiteral("UPDATE ") + table,
                                 QStringLiteral("SET ") + sets.join(QStringLiteral(", ")),
                                 QStringLiteral("WHERE ") + where});
}

TInsertData BillRecordIdInsert(const QString &masterTable)
{
    TInsertData key{QStringLiteral("BILL_RECORD_ID"), u8("纪录编号"), {}, 12, QString(),
                    nullptr, QStringLiteral("T"), QStringLiteral("B")};
    const QString stored =
        QStringLiteral("SELECT BILL_RECORD_ID FROM %1 WHERE BILL_RECORD_ID = ?").arg(masterTable);
    key.InUse = [stored](const QString &id) {
        return !GetSqlValue(db::kDatabaseName, stored, {id}).isEmpty();
    };
    return key;
}

} // namespace billquery
